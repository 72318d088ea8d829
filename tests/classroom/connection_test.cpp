// Construction by network and test mode, the connection events against the
// state and the network, the reconnect counter, and the wait for an old
// socket to close.
#include "classroomtest.h"

#include "core/csocketcontrol.h"
#include "core/socketquittype.h"
#include "messagetip.h"
#include "session/ktvocore.h"
#include "winsystemmonitor.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QSettings>

using namespace ClassroomTest;

namespace {

// The name gives these cases a suite of their own, and with it one server that is reset between
// cases. The checks on serverConnections() rely on that reset: they expect 1 for a case's first
// connection, whatever ran before.
class ClassroomConnection : public ClassroomFixture {};

}  // namespace

TEST_F(ClassroomConnection, NetworkDownCoversAndDoesNotConnect) {
    makeWindow(Role::Student, Lesson::Small, /*network=*/false);
    EXPECT_EQ(window()->socketState(), SOCKET_CLOSED);
    EXPECT_EQ(cover()->type(), CCoveredMsgWidget::COVERED_NO_NETWORK);
    // That no connection comes can only be shown by letting time pass, so this check holds when
    // the wait runs out with the count still at 0.
    EXPECT_FALSE(KtVoTest::waitFor([&] { return serverConnections() > 0; }, 1000));
}

TEST_F(ClassroomConnection, NetworkUpCoversConnectsOnceThenAsksForGroups) {
    makeWindow(Role::Teacher, Lesson::Small, /*network=*/true);
    // makeWindow was not asked to wait for the connection, so the state and the cover are read
    // while the connect is still under way. After waitConnected() the state would have moved on.
    EXPECT_EQ(window()->socketState(), SOCKET_CONNECTING);
    EXPECT_EQ(cover()->type(), CCoveredMsgWidget::COVERED_ENTERING_CLASS);
    ASSERT_TRUE(waitConnected());
    // Measured from the window's own connect time: the test may see the
    // connection late on a loaded machine, never early.
    const qint64 connectedMs = CKtVoCore::instance()->m_trackInfo.socketConnectedMs;
    ASSERT_TRUE(waitServerEvent("group_allocate_status"));
    // Only a lower bound is checked, in epoch milliseconds on both sides: a request seen 600 ms
    // after the connect passes, one seen after 300 ms fails. An upper bound would make the case
    // depend on the machine's load.
    EXPECT_GE(QDateTime::currentMSecsSinceEpoch() - connectedMs, 475);
    EXPECT_EQ(serverConnections(), 1);
    EXPECT_EQ(trackedCount(QStringLiteral("lscsuccess")), 1);
    const QStringList ids = trackedIds();
    EXPECT_TRUE(ids.contains(QStringLiteral("lstart")));
    EXPECT_TRUE(ids.contains(QStringLiteral("screnres")));
    EXPECT_TRUE(
        trackedParams(QStringLiteral("socket_connect")).contains(QStringLiteral("interval")));
    EXPECT_EQ(CKtVoCore::instance()->m_groupStudentCapacity, 6);
    EXPECT_EQ(CKtVoCore::instance()->mainWindow(), window());
}

TEST_F(ClassroomConnection, TestModeTakesTheSettingsAndDoesNotConnect) {
    CKtVoCore* core = CKtVoCore::instance();
    const QString file = core->getLocalSettingsFilePath();
    {
        // The block ends the writer before the window is built, and sync() puts the values in the
        // file, so the window's own reading of the same path finds them.
        QSettings s(file, QSettings::IniFormat);
        s.setValue(QStringLiteral("login/test_class_id"), 31);
        s.setValue(QStringLiteral("login/test_lesson_id"), 32);
        s.setValue(QStringLiteral("login/test_user_id"), QStringLiteral("u-test"));
        s.setValue(QStringLiteral("login/test_access_token"), QStringLiteral("tok-test"));
        s.setValue(QStringLiteral("login/test_tutor_name"), QStringLiteral("Tutor T"));
        s.sync();
    }
    setSession(Role::Teacher, Lesson::Small);
    setNetwork(true);
    // The flag must stand before the constructor runs, since the settings are taken during
    // construction. That is why the session, the network and the window are set up here step by
    // step.
    core->m_loginInfo.useConfigLoginForTest = true;
    // Capturing starts before the window is made, so that whatever construction logs is covered by
    // the check that the access token does not appear in the log.
    KtVoTest::LogCapture log;
    m_window = std::make_unique<CAulinMainWindow>();
    EXPECT_EQ(core->m_courseInfo.classId, 31);
    EXPECT_EQ(core->m_courseInfo.lessonId, 32);
    EXPECT_EQ(core->m_loginInfo.selfUser.userId, QStringLiteral("u-test"));
    EXPECT_EQ(core->m_loginInfo.accessToken, QStringLiteral("tok-test"));
    EXPECT_EQ(core->m_courseInfo.tutor.name, QStringLiteral("Tutor T"));
    EXPECT_EQ(core->m_courseInfo.tutor.userId, QString());  // absent: empty
    // A teacher's own record then becomes the lesson's teacher.
    EXPECT_EQ(core->m_courseInfo.teacher.userId, QStringLiteral("u-test"));
    // Absent, so 0, then raised to the online count of the test mode's groups.
    EXPECT_EQ(core->m_courseInfo.stuCount, core->m_courseInfo.userListState);
    EXPECT_EQ(core->m_courseInfo.progress, QStringLiteral("IN_LESSON"));
    EXPECT_EQ(core->m_courseInfo.realmStage, QStringLiteral("LESSON_STARTED"));
    EXPECT_EQ(coverKind(), -1);
    EXPECT_FALSE(KtVoTest::waitFor([&] { return serverConnections() > 0; }, 1000));
    EXPECT_FALSE(log.contains(QStringLiteral("tok-test")));
    // The flag lives in the shared core and the file on disk, so both would outlast this case and
    // turn a later window to the test login. The checks above are all EXPECT, which lets a failed
    // one still reach this clean-up.
    core->m_loginInfo.useConfigLoginForTest = false;
    QFile::remove(file);
}

TEST_F(ClassroomConnection, EventsAgainstStateAndNetwork) {
    // How far the window is brought before the event. Connecting skips the wait for the
    // connection; Closed connects and then stops the class; ClosedLesson stays connected and
    // changes only the lesson's progress.
    enum Prep { Connecting, Connected, Reconnecting, Closed, ClosedLesson };
    struct Row {
        Prep prep;
        // The window is always built online; false means the network is reported lost afterwards,
        // once the preparation is done.
        bool network;
        SignalEventType code;
        const char* text;
        int value;
        int state;
        int cover;
        const char* reason;   // sent by the client, or null
        const char* trackId;  // tracked, or null
        // Null here leaves the reason unchecked, whereas a null quit reason above demands that
        // none was sent.
        const char* trackReason;
    } rows[] = {
        {Connecting, true, SignalEventType::SERVER_CONNECTED, "", 0, 2, 9, nullptr, "lscsuccess",
         nullptr},
        {Connected, true, SignalEventType::SERVER_CLOSED, "", 0, 0, 7, nullptr, "socket_disconnect",
         "eventType:4"},
        {Connected, true, SignalEventType::SERVER_FAILED, "", 0, 0, 7, nullptr, "socket_disconnect",
         "eventType:5"},
        {Connected, true, SignalEventType::SERVER_ERROR, "", 0, 0, 7, nullptr, "socket_disconnect",
         "eventType:7"},
        {ClosedLesson, true, SignalEventType::SERVER_CLOSED, "", 0, 0, 3, nullptr,
         "socket_disconnect", "eventType:4"},
        // Offline: the network handling has already stopped the class and
        // covered it; the socket's own reports change nothing.
        {Connected, false, SignalEventType::SERVER_CLOSED, "", 0, 0, 6, nullptr, nullptr, nullptr},
        {Closed, true, SignalEventType::SERVER_FAILED, "", 0, 0, 9, nullptr, nullptr, nullptr},
        {Connected, true, SignalEventType::SERVER_RECONNECTING, "", 0, 3, 8, nullptr,
         "socket_connectAlert", nullptr},
        {Connecting, true, SignalEventType::SERVER_RECONNECTING, "", 0, 1, 9, nullptr, nullptr,
         nullptr},
        {Connected, false, SignalEventType::SERVER_RECONNECTING, "", 0, 0, 6, nullptr, nullptr,
         nullptr},
        {Connected, true, SignalEventType::TOKEN_ERROR, "", 0, 0, 2, "TOKEN_ERROR", nullptr,
         nullptr},
        {Connected, true, SignalEventType::LESSON_COMPLETED, "", 0, 0, 3, "LESSON_COMPLETED",
         nullptr, nullptr},
        {Connected, true, SignalEventType::LESSON_UNOPENED, "", 0, 0, 1, "LESSON_UNOPENED", nullptr,
         nullptr},
        {Connected, true, SignalEventType::CONNECT_ERROR, "bad", 0, 0, 7, "CONNECT_PARAM_ERROR",
         "socket_disconnect", "连接出错:bad"},
        {Connected, true, SignalEventType::CONNECT_ERROR, "", 0, 0, 7, "CONNECT_PARAM_ERROR",
         "socket_disconnect", "连接出错"},
        {Connected, true, SignalEventType::PUSH_ADDR_ACK, "no", 1, 2, 9, nullptr, nullptr, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "code " << static_cast<int>(r.code) << " prep " << r.prep
                                        << " network " << r.network);
        // Each row gets a new window, which replaces the previous row's, so state, cover and retry
        // counters do not carry over from row to row.
        makeWindow(Role::Teacher, Lesson::Small, true, r.prep != Connecting);
        if (r.prep == Reconnecting) inject(SignalEventType::SERVER_RECONNECTING);
        if (r.prep == Closed) window()->stopClass(SocketQuitType::NETWORK_OFFLINE);
        if (r.prep == ClosedLesson)
            CKtVoCore::instance()->m_courseInfo.progress = QStringLiteral("CLOSE_LESSON");
        if (!r.network) window()->onNetworkStatusChanged(false);
        // Stopping the class or losing the network can itself track events and send a quit reason.
        // Clearing and marking after those steps leaves only what the injected event causes.
        clearTracked();
        const size_t mark = serverMark();
        inject(r.code, QString::fromUtf8(r.text), r.value);
        EXPECT_EQ(window()->socketState(), r.state);
        EXPECT_EQ(cover()->type(), r.cover);
        const auto reasons = quitReasons(mark);
        if (r.reason) {
            ASSERT_EQ(reasons.size(), 1u);
            EXPECT_EQ(reasons[0], r.reason);
        } else {
            EXPECT_TRUE(reasons.empty());
        }
        if (r.trackId) {
            EXPECT_EQ(trackedCount(QString::fromLatin1(r.trackId)), 1)
                << qPrintable(trackedIds().join(','));
            if (r.trackReason)
                EXPECT_EQ(
                    trackedParams(QString::fromLatin1(r.trackId)).value(QStringLiteral("reason")),
                    QString::fromUtf8(r.trackReason));
        } else if (r.code != SignalEventType::PUSH_ADDR_ACK) {
            // A row without a track id expects that nothing at all was tracked. PUSH_ADDR_ACK is
            // left out of this check, so its row says nothing about tracking.
            EXPECT_EQ(trackedIds(), QStringList());
        }
        if (r.code == SignalEventType::CONNECT_ERROR) {
            EXPECT_TRUE(window()->messageTip()->isVisible());
            // The tip shows the same text that is tracked as the reason: the event text "bad"
            // gives "连接出错:bad", and an empty text gives "连接出错" without the colon.
            EXPECT_EQ(window()->messageTip()->textLabel()->text(),
                      QString::fromUtf8(r.trackReason));
        }
        if (r.code == SignalEventType::PUSH_ADDR_ACK) {
            EXPECT_TRUE(window()->messageTip()->textLabel()->text().startsWith(
                QStringLiteral("获取推流地址失败,影响录制功能，请重新进入课堂")));
        }
        if (r.code == SignalEventType::LESSON_COMPLETED) {
            EXPECT_TRUE(window()->lessonCompleted());
        }
    }
}

TEST_F(ClassroomConnection, EveryFifthReconnectSendsCsa) {
    makeWindow(Role::Teacher, Lesson::Small, true, true);
    clearTracked();
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        inject(SignalEventType::SERVER_RECONNECTING);
        inject(SignalEventType::SERVER_RECONNECTING);  // already reconnecting: not counted
        EXPECT_EQ(CKtVoCore::instance()->m_trackInfo.eventCount, n);
        // Integer division gives the expected total: 0 up to n = 4, 1 from 5 to 9, and 2 at 10.
        EXPECT_EQ(trackedCount(QStringLiteral("csa")), n / 5);
        EXPECT_EQ(trackedCount(QStringLiteral("socket_connectAlert")), n);
        // Takes the state out of reconnecting again; without it the next round's first event would
        // be ignored like the repeated one, and the count would stay at 1.
        inject(SignalEventType::SERVER_CONNECTED);
    }
    int serverReconnect = 0;
    for (const Tracked& t : tracked())
        if (t.id == QLatin1String("socket_disconnect") &&
            t.params.value(QStringLiteral("reason")) == QLatin1String("server reconnect"))
            ++serverReconnect;
    // Ten rounds give two of these, as with csa. Only the total is checked, not the rounds they
    // came in, and disconnects with another reason are passed over.
    EXPECT_EQ(serverReconnect, 2);
}

TEST_F(ClassroomConnection, ClosedAfterStopClassNothing) {
    makeWindow(Role::Teacher, Lesson::Small, true, true);
    window()->stopClass(SocketQuitType::NETWORK_OFFLINE);
    clearTracked();
    inject(SignalEventType::SERVER_CLOSED);
    EXPECT_EQ(window()->socketState(), SOCKET_CLOSED);
    // Stopping with the offline reason does not by itself bring up the no-network cover; the cover
    // stays as it was while entering, and the late close report does not change it either.
    EXPECT_EQ(cover()->type(), CCoveredMsgWidget::COVERED_ENTERING_CLASS);
    EXPECT_EQ(trackedIds(), QStringList());
}

TEST_F(ClassroomConnection, OpenSocketReplacedAtTheTenthTickClosingOneAtTheNext) {
    makeWindow(Role::Teacher, Lesson::Small, true, true);
    ASSERT_EQ(serverConnections(), 1);
    // With the first socket still open, this does not connect at once but starts the retry timer,
    // whose ticks decide when the old socket is replaced.
    window()->onConnectSocketServer();
    QTimer* retry = window()->connectRetryTimer();
    ASSERT_NE(retry, nullptr);
    EXPECT_TRUE(retry->isActive());
    EXPECT_EQ(retry->interval(), 1000);
    retry->stop();  // the ticks come from the test
    for (int tick = 1; tick < 10; ++tick) {
        window()->onSocketConnectTimeout();
        EXPECT_EQ(window()->connectRetryCount(), tick);
    }
    EXPECT_EQ(serverConnections(), 1);
    // The tenth tick: the count, 9 by now, goes back to 0 instead of to 10, and a second
    // connection is opened although the first was never closed.
    window()->onSocketConnectTimeout();
    EXPECT_EQ(window()->connectRetryCount(), 0);
    EXPECT_TRUE(KtVoTest::waitFor([&] { return serverConnections() == 2; }, 10000));

    // A socket that closes while we wait is replaced at the next tick.
    ASSERT_TRUE(
        KtVoTest::waitFor([] { return CSocketControl::instance()->isSocketOpened(); }, 10000));
    window()->onConnectSocketServer();
    window()->connectRetryTimer()->stop();
    window()->onSocketConnectTimeout();
    EXPECT_EQ(window()->connectRetryCount(), 1);
    // Returns only once the session is closed, so the next tick finds a closed socket and connects
    // on the second tick, with the count at 1, rather than on the tenth.
    closeSession();
    window()->onSocketConnectTimeout();
    EXPECT_EQ(window()->connectRetryCount(), 0);
    EXPECT_TRUE(KtVoTest::waitFor([&] { return serverConnections() == 3; }, 10000));
}

TEST_F(ClassroomConnection, SleepEndsTheSessionWakeConnectsAgain) {
    makeWindow(Role::Teacher, Lesson::Small, true, true);
    auto* monitor = window()->findChild<WINSystemMonitor*>();
    ASSERT_NE(monitor, nullptr);
    const size_t mark = serverMark();
    // The handler is called directly in place of a real sleep. Code 4 ends the session with
    // SYSTEM_SLEEP, and code 18 below connects again, making the server's second connection.
    monitor->handlePowerEvent(4);
    EXPECT_EQ(quitReasons(mark), std::vector<std::string>{"SYSTEM_SLEEP"});
    monitor->handlePowerEvent(18);
    EXPECT_TRUE(KtVoTest::waitFor([&] { return serverConnections() == 2; }, 10000));
}

TEST_F(ClassroomConnection, ServerEventsReachTheChain) {
    struct Row {
        const char* event;
        int cover;
        const char* reason;
        bool completed;
    } rows[] = {
        {"lesson_completed", 3, "LESSON_COMPLETED", true},
        {"token_error", 2, "TOKEN_ERROR", false},
        {"lesson_unopened", 1, "LESSON_UNOPENED", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.event);
        makeWindow(Role::Student, Lesson::Small, true, true);
        // Marked before the server emits, so that the quit reason sent in answer cannot fall
        // before the mark and be missed.
        const size_t mark = serverMark();
        ASSERT_TRUE(serverEmit(r.event));
        ASSERT_TRUE(KtVoTest::waitFor([&] { return cover()->type() == r.cover; }, 10000))
            << cover()->type();
        EXPECT_EQ(window()->socketState(), SOCKET_CLOSED);
        EXPECT_EQ(window()->lessonCompleted(), r.completed);
        // The cover changes in the client first, while the quit reason still has to travel to the
        // server, so it needs a wait of its own. The comparison after it then demands exactly one
        // reason.
        ASSERT_TRUE(KtVoTest::waitFor([&] { return !quitReasons(mark).empty(); }, 5000));
        EXPECT_EQ(quitReasons(mark), std::vector<std::string>{r.reason});
    }
}
