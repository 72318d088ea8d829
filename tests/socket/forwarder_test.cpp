// The whiteboard forwarder: order, no acknowledgements, start and stop.
#include "forward/csocketforwardemitter.h"
#include "socket_testutil.h"

#include <QElapsedTimer>

using namespace KtVoSocketTest;
using KtVoSioTest::Record;

namespace {

class SocketForwarder : public SocketSessionTest {
protected:
    void TearDown() override {
        CSocketForwardEmitter::instance()->stop();
        SocketSessionTest::TearDown();
    }
    std::vector<Record> rows(size_t from) const { return serverEvents("whiteboard_data", from); }
};

}  // namespace

TEST_F(SocketForwarder, RowsGoOutInOrderWithoutAcknowledgement) {
    CSocketForwardEmitter* fwd = CSocketForwardEmitter::instance();
    connectTo();
    const size_t records = server.recordCount();

    // Queued while stopped, sent after the start.
    fwd->add(QStringLiteral("whiteboard_data"), QStringLiteral(R"([0,"A"])"), QStringLiteral("t"));
    fwd->add(QStringLiteral("whiteboard_data"), QStringLiteral(R"([0,"B"])"), QStringLiteral("t"));
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(rows(records).empty());
    EXPECT_FALSE(fwd->is_running());
    fwd->start();
    EXPECT_TRUE(fwd->is_running());
    fwd->start();  // already running: nothing
    for (const char* id : {"C", "D"})
        fwd->add(QStringLiteral("whiteboard_data"), QStringLiteral(R"([0,"%1"])").arg(id),
                 QStringLiteral("t"));
    // Not JSON: the event goes without arguments.
    fwd->add(QStringLiteral("whiteboard_data"), QStringLiteral("not json"), QStringLiteral("t"));
    ASSERT_TRUE(eventually([&] { return rows(records).size() == 5; }, 3000ms));
    const auto got = rows(records);
    const char* want[] = {R"("args":[0,"A"])", R"("args":[0,"B"])", R"("args":[0,"C"])",
                          R"("args":[0,"D"])", R"("args":[])"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NE(got[i].line.find(want[i]), std::string::npos) << got[i].line;
        EXPECT_FALSE(got[i].flag("ack")) << got[i].line;
    }
}

TEST_F(SocketForwarder, StopReturnsAtOnceAndRowsWaitForTheNextStart) {
    CSocketForwardEmitter* fwd = CSocketForwardEmitter::instance();
    connectTo();
    fwd->stop();  // not running: nothing
    fwd->start();
    std::this_thread::sleep_for(100ms);  // the worker is waiting now
    QElapsedTimer t;
    t.start();
    fwd->stop();
    EXPECT_LT(t.elapsed(), 500);
    EXPECT_FALSE(fwd->is_running());

    const size_t records = server.recordCount();
    fwd->add(QStringLiteral("whiteboard_data"), QStringLiteral(R"(["late"])"), QString());
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(rows(records).empty());
    fwd->start();  // a new worker
    ASSERT_TRUE(eventually([&] { return rows(records).size() == 1; }, 3000ms));

    // Many rows from several threads all arrive, each thread's in its order.
    std::vector<std::thread> pages;
    for (int p = 0; p < 3; ++p)
        pages.emplace_back([fwd, p] {
            for (int i = 0; i < 50; ++i)
                fwd->add(QStringLiteral("whiteboard_data"), QStringLiteral("[%1,%2]").arg(p).arg(i),
                         QString());
        });
    for (auto& th : pages) th.join();
    ASSERT_TRUE(eventually([&] { return rows(records).size() == 151; }, 5000ms));
    int next[3] = {0, 0, 0};
    for (const auto& r : rows(records)) {
        const rapidjson::Value* args = r.get("args");
        ASSERT_TRUE(args && args->IsArray());
        if (args->Size() != 2 || !(*args)[0].IsInt()) continue;
        const int p = (*args)[0].GetInt();
        EXPECT_EQ((*args)[1].GetInt(), next[p]++);
    }
    EXPECT_EQ(next[0] + next[1] + next[2], 150);
    fwd->stop();
    fwd->stop();
}
