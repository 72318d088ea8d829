// Losing the connection: the codes of a reconnection, handlers bound once
// after it, requests of the outage kept in order, and the reconnection delays
// of the session's clients.
#include "socket_testutil.h"

#include <QLoggingCategory>

using namespace KtVoSocketTest;
using KtVoSioTest::Record;
using KtVoSioTest::TcpProxy;

namespace {

class SocketReconnect : public SocketSessionTest {
protected:
    void SetUp() override {
        SocketSessionTest::SetUp();
        proxy = std::make_unique<TcpProxy>(server.port());
        lesson.url = QString::fromStdString(proxy->url());
        applyLesson(lesson);
    }
    void TearDown() override {
        SocketSessionTest::TearDown();
        proxy.reset();
    }
    std::unique_ptr<TcpProxy> proxy;
};

}  // namespace

TEST_F(SocketReconnect, ACutConnectionComesBackWithEventsBoundOnceAndTheOutagesRequests) {
    connectTo();
    size_t mark = recorder->size();
    proxy->setMode(TcpProxy::Mode::Cut);
    ASSERT_GE(recorder->waitFor(SignalEventType::SERVER_RECONNECTING, 10000ms, mark), 0);
    EXPECT_FALSE(control()->isSocketOpened());

    // Sent while the connection is down: queued until the namespace is back.
    const size_t records = server.recordCount();
    for (int i = 1; i <= 3; ++i)
        control()->whiteboardDataNoCallback(QStringLiteral("outage_request"),
                                            QStringLiteral("[%1]").arg(i), QStringLiteral("tag"));
    proxy->setMode(TcpProxy::Mode::Pass);

    // The first attempt waits 5000 ms.
    ASSERT_GE(recorder->waitFor(SignalEventType::SERVER_CONNECTED, 15000ms, mark), 0)
        << qPrintable(SignalRecorder::describe(recorder->codes(mark)));
    EXPECT_EQ(recorder->codes(mark),
              (std::vector<int>{SignalEventType::SERVER_RECONNECTING,
                                SignalEventType::SERVER_OPENED, SignalEventType::SERVER_CONNECTED}))
        << qPrintable(SignalRecorder::describe(recorder->codes(mark)));
    EXPECT_TRUE(control()->isSocketOpened());

    ASSERT_TRUE(
        eventually([&] { return serverEvents("outage_request", records).size() == 3; }, 5000ms));
    const auto sent = serverEvents("outage_request", records);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(
            sent[i].line.find("\"args\":[" + std::to_string(i + 1) + "]") != std::string::npos,
            true)
            << sent[i].line;

    // One handler per event after the registration ran again.
    QLoggingCategory::setFilterRules(QStringLiteral("ktvo.socket.events.debug=true"));
    const int before = log->count(QStringLiteral("socket event: \"user_connect\""));
    ASSERT_TRUE(serverEmit("user_connect", R"({"userId":"u1"})"));
    ASSERT_TRUE(log->waitFor(QStringLiteral("socket event: \"user_connect\""), before + 1));
    pumpFor(300ms);
    EXPECT_EQ(log->count(QStringLiteral("socket event: \"user_connect\"")), before + 1);
}

TEST_F(SocketReconnect, DelaysOfTheFirstClientAReplacementAndAfterOpen) {
    if (!sessionIsFresh()) GTEST_SKIP() << "needs the session as the process made it (run alone)";

    // The client made with the session, failing its first connection: 5000 ms.
    proxy->setMode(TcpProxy::Mode::Refuse);
    size_t mark = recorder->size();
    control()->connectServer();
    ASSERT_GE(recorder->waitFor(SignalEventType::SERVER_RECONNECTING, 10000ms, mark), 0);
    EXPECT_EQ(impl()->lastReconnectDelay(), 5000u);

    // Still the same client (it never shook hands): it connects at once.
    proxy->setMode(TcpProxy::Mode::Pass);
    mark = recorder->size();
    control()->connectServer();
    ASSERT_GE(recorder->waitFor(SignalEventType::SERVER_CONNECTED, 10000ms, mark), 0)
        << qPrintable(SignalRecorder::describe(recorder->codes(mark)));

    // A used client is replaced by one that retries after 2500 ms, also when
    // its link dropped first and it is already retrying on its own.
    mark = recorder->size();
    proxy->setMode(TcpProxy::Mode::Refuse);
    ASSERT_GE(recorder->waitFor(SignalEventType::SERVER_RECONNECTING, 10000ms, mark), 0);
    mark = recorder->size();
    control()->connectServer();
    ASSERT_GE(recorder->waitFor(SignalEventType::SERVER_RECONNECTING, 10000ms, mark), 0);
    EXPECT_EQ(impl()->lastReconnectDelay(), 2500u);

    // Once it has opened, 5000 ms again.
    proxy->setMode(TcpProxy::Mode::Pass);
    mark = recorder->size();
    ASSERT_GE(recorder->waitFor(SignalEventType::SERVER_CONNECTED, 10000ms, mark), 0)
        << qPrintable(SignalRecorder::describe(recorder->codes(mark)));
    mark = recorder->size();
    proxy->setMode(TcpProxy::Mode::Cut);
    ASSERT_GE(recorder->waitFor(SignalEventType::SERVER_RECONNECTING, 10000ms, mark), 0);
    EXPECT_EQ(impl()->lastReconnectDelay(), 5000u);
}
