// Ending the session: what the server hears for each quit type, whether quit
// waits for the network loop, which closes the classroom hears of, and quits
// while not connected.
#include "socket_testutil.h"

#include <QElapsedTimer>

#include <atomic>
#include <mutex>

using namespace KtVoSocketTest;
using KtVoSioTest::Record;
using KtVoSioTest::TcpProxy;

namespace {

class SocketQuit : public SocketSessionTest {
protected:
    // The reason packets the server received at engine level from record `from` on.
    std::vector<std::string> reasonPackets(size_t from) const {
        std::vector<std::string> out;
        const auto all = server.records();
        for (size_t i = from; i < all.size(); ++i) {
            if (!all[i].isPacket("in", "message")) continue;
            const std::string data = all[i].str("data");
            const auto at = data.find("[\"normal_disconnect\",");
            if (at != std::string::npos) out.push_back(data.substr(at));
        }
        return out;
    }
};

}  // namespace

TEST_F(SocketQuit, EachTypeAsTheServerAndTheClassroomSeeIt) {
    // A slow reply shows whether quit waited for it.
    ASSERT_TRUE(server.command(
        R"({"cmd":"ack","event":"normal_disconnect","args":[{"success":true}],"delayMs":300})"));
    struct Row {
        int type;
        const char* reason;  // the packet's argument list, or null: nothing sent
        bool waitsForReply;
        bool returnsBeforeLoopEnds;
        bool serverClosed;
    } rows[] = {
        {SocketQuitType::MANUAL, R"(["normal_disconnect","MANUAL"])", true, false, true},
        {SocketQuitType::NETWORK_OFFLINE, nullptr, false, false, true},
        {SocketQuitType::KICKOUT, R"(["normal_disconnect","KICKOUT"])", true, false, true},
        {SocketQuitType::CONNECT_TIMEOUT, R"(["normal_disconnect","CONNECT_TIMEOUT"])", true, false,
         true},
        {SocketQuitType::QUIT_CLASSROOM, R"(["normal_disconnect","QUIT_CLASSROOM"])", false, true,
         true},
        {SocketQuitType::QUIT_NET_RECOVER, nullptr, false, false, false},
        {12, R"(["normal_disconnect",""])", true, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        connectTo();
        const size_t records = server.recordCount();
        const size_t mark = recorder->size();
        QElapsedTimer t;
        t.start();
        control()->quit(r.type);
        const qint64 took = t.elapsed();
        const bool loopRunning = impl()->networkLoopRunning();
        // An asynchronous close ends the namespace a moment later.
        EXPECT_TRUE(eventually([&] { return !control()->isSocketOpened(); },
                               r.returnsBeforeLoopEnds ? 5000ms : 0ms));

        if (r.waitsForReply) {
            EXPECT_GE(took, 250);
        } else {
            EXPECT_LT(took, 250);
        }
        if (!r.returnsBeforeLoopEnds) {
            EXPECT_FALSE(loopRunning);
        }

        // The server sees the connection end.
        ASSERT_TRUE(server.waitFor([](const Record& rec) { return rec.ev() == "engine_close"; },
                                   5000ms, records));
        if (r.reason) {
            EXPECT_EQ(reasonPackets(records), std::vector<std::string>{r.reason});
            // Waiting for the reply let the reason through to the socket layer too.
            if (r.waitsForReply) {
                EXPECT_EQ(serverEvents("normal_disconnect", records).size(), 1u);
            }
        } else {
            EXPECT_TRUE(reasonPackets(records).empty());
        }

        if (r.serverClosed) {
            EXPECT_GE(recorder->waitFor(SignalEventType::SERVER_CLOSED, 5000ms, mark), 0);
        } else {
            pumpFor(300ms);
            EXPECT_TRUE(log->contains(QStringLiteral("Signal server closed with no notify")));
        }
        EXPECT_TRUE(eventually([&] { return !impl()->networkLoopRunning(); }, 5000ms));
        EXPECT_EQ(recorder->count(SignalEventType::SERVER_CLOSED, mark), r.serverClosed ? 1u : 0u)
            << qPrintable(SignalRecorder::describe(recorder->codes(mark)));
    }
}

TEST_F(SocketQuit, WithoutAReplyASynchronousQuitWaitsOnlyBriefly) {
    ASSERT_TRUE(server.command(R"({"cmd":"ack","event":"normal_disconnect","remove":true})"));
    connectTo();
    QElapsedTimer t;
    t.start();
    control()->quit(SocketQuitType::MANUAL);
    EXPECT_GE(t.elapsed(), 450);
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_FALSE(impl()->networkLoopRunning());
}

TEST_F(SocketQuit, WhileReconnectingSendsNothingAndStopsTheReconnection) {
    TcpProxy proxy(server.port());
    connectTo(QString::fromStdString(proxy.url()));
    size_t mark = recorder->size();
    proxy.setMode(TcpProxy::Mode::Cut);
    ASSERT_GE(recorder->waitFor(SignalEventType::SERVER_RECONNECTING, 10000ms, mark), 0);
    const size_t records = server.recordCount();
    const int accepted = proxy.acceptedCount();
    control()->quit(SocketQuitType::MANUAL);
    EXPECT_FALSE(impl()->networkLoopRunning());
    proxy.setMode(TcpProxy::Mode::Pass);
    // Nothing is left to retry: the waiting attempt is gone with the loop.
    pumpFor(400ms);
    EXPECT_EQ(proxy.acceptedCount(), accepted);
    EXPECT_TRUE(reasonPackets(records).empty());
    EXPECT_EQ(recorder->count(SignalEventType::SERVER_OPENED, mark), 0u);
    EXPECT_FALSE(control()->isSocketOpened());
}

TEST_F(SocketQuit, BeforeAnyConnectionOrAfterAFailedOneNothingHappens) {
    TcpProxy proxy(server.port());
    proxy.setMode(TcpProxy::Mode::Refuse);
    lesson.url = QString::fromStdString(proxy.url());
    applyLesson(lesson);

    control()->quit(SocketQuitType::QUIT_CLASSROOM);
    control()->quit(SocketQuitType::MANUAL);
    EXPECT_FALSE(control()->isSocketOpened());

    const size_t mark = recorder->size();
    control()->connectServer();
    ASSERT_GE(recorder->waitFor(SignalEventType::SERVER_RECONNECTING, 10000ms, mark), 0);
    control()->quit(SocketQuitType::QUIT_NET_RECOVER);
    EXPECT_FALSE(impl()->networkLoopRunning());
    proxy.setMode(TcpProxy::Mode::Pass);
    pumpFor(300ms);
    EXPECT_EQ(recorder->count(SignalEventType::SERVER_OPENED, mark), 0u);
    EXPECT_EQ(recorder->count(SignalEventType::SERVER_CLOSED, mark), 0u);  // silent
    EXPECT_TRUE(recordsOf("engine_open").empty());

    // The session comes back normally afterwards, with its listeners restored.
    connectTo();
    control()->quit(SocketQuitType::MANUAL);
    EXPECT_GE(recorder->waitFor(SignalEventType::SERVER_CLOSED, 5000ms, mark), 0);
}

TEST_F(SocketQuit, FromAReceiverOnTheNetworkThreadNothingBlocks) {
    // Some receivers in the client are connected directly and run on the
    // network thread; quitting or reconnecting there must not wait for it.
    std::atomic<int> quitMs{-1};
    std::atomic<int> connectMs{-1};
    std::atomic<int> stage{0};
    // Orders every call of the receiver before its removal: the first
    // client's thread is let go, never joined.
    std::mutex calls;
    QMetaObject::Connection c = QObject::connect(
        control(), &CSocketControl::sigSignalResponse, control(),
        [&](SignalEventType code, QString, int, void*) {
            std::lock_guard<std::mutex> lock(calls);
            if (code == SignalEventType::SERVER_CONNECTED && stage == 0) {
                stage = 1;
                QElapsedTimer t;
                t.start();
                control()->quit(SocketQuitType::MANUAL);
                quitMs = int(t.elapsed());
            } else if (code == SignalEventType::SERVER_CLOSED && stage == 1) {
                stage = 2;
                QElapsedTimer t;
                t.start();
                control()->connectServer();
                connectMs = int(t.elapsed());
            }
        },
        Qt::DirectConnection);
    const size_t mark = recorder->size();
    control()->connectServer();
    ASSERT_GE(recorder->waitFor(SignalEventType::SERVER_CLOSED, 10000ms, mark), 0)
        << qPrintable(SignalRecorder::describe(recorder->codes(mark)));
    const int again =
        recorder->waitFor(SignalEventType::SERVER_CONNECTED, 10000ms,
                          size_t(recorder->waitFor(SignalEventType::SERVER_CLOSED, 0ms, mark)));
    // Disconnected once the network thread is gone, so no call is still running.
    control()->quit(SocketQuitType::MANUAL);
    {
        std::lock_guard<std::mutex> lock(calls);
        QObject::disconnect(c);
    }
    EXPECT_GE(again, 0) << qPrintable(SignalRecorder::describe(recorder->codes(mark)));
    EXPECT_GE(quitMs.load(), 0);
    EXPECT_LT(quitMs.load(), 200);
    EXPECT_GE(connectMs.load(), 0);
    EXPECT_LT(connectMs.load(), 200);
    // The reason still went out.
    EXPECT_TRUE(eventually([&] { return !reasonPackets(0).empty(); }, 2000ms));
}
