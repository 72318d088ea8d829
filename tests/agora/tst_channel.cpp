// Joining, leaving, rejoining and quitting; the echo test, the temporary
// broadcaster and the small forwards of the manager.
#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <QSettings>

#include "agoratest.h"
#include "ktvotest.h"
#include "logcapture.h"
#include "session/ktvocore.h"

using namespace AgoraTest;

namespace {

// Drives the CKtAgoraControl facade against a test engine that journals its calls as text, and
// compares the journal and the recorded signals with expected lists. A step is prepared first,
// then the journal is cleared, then the step runs, so the lists hold only what the step caused.
// The facade and the CKtVoCore course data outlive a test, so the join and rejoin tables quit,
// wait for the engine's threads, drain queued events and reset the test engine after each row.
// Results arrive from the engine's thread, hence the waits before the comparisons.
class Channel : public BridgeTest {};

// "initialize" is among the names so that a row also shows whether the join had to set up the
// engine itself.
const QStringList kChannelCalls = {"initialize", "leaveChannel", "joinChannel"};

// The join results the facade reports, without the join event's own track.
QStringList joinSignals(const SignalLog& log) {
    QStringList out;
    // The order of the signals is kept, so a row checks it too. "track(1,1001|7)" passes by its
    // prefix, while "join()" and "leave()" drop out.
    for (const QString& t : log.texts())
        if (t == "mediaPlayer()" || t.startsWith("state(1,") || t.startsWith("track(1,") ||
            t.startsWith("track(9,"))
            out << t;
    return out;
}

// One arg() call fills every %1, so the four switches always carry the same value:
// localVideo(false) expects capture, local capture, render and send all false in a single
// setParameters call.
QString localVideo(bool on) {
    const QString b = on ? "true" : "false";
    return QString(R"(setParameters({"rtc.video.capture":%1,"che.video.local.capture":%1,)"
                   R"("che.video.local.render":%1,"che.video.local.send":%1}))")
        .arg(b);
}

// The journal's text for a join: room(1002, 8, "token-2") gives "joinChannel(token-2,1002,,8)",
// with the third argument empty. The cast prints the uid as an unsigned number.
QString joinText(const RtcRoomInfo& r) {
    return QString("joinChannel(%1,%2,,%3)").arg(r.token).arg(r.roomId).arg(static_cast<uint>(r.uid));
}

TEST_F(Channel, JoinChannelTable) {
    CKtVoCore* core = CKtVoCore::instance();
    const RtcRoomInfo first = room(1001, 7);
    const RtcRoomInfo second = room(1002, 8, "token-2");
    // The journaled initialize call contains the address of the event handler, which differs from
    // run to run, so the expected text has to be built here.
    const QString handler = pointerText(AgoraManagerTestAccess::handler());
    struct Row {
        const char* what;
        std::function<void(Channel&)> prepare;
        RtcRoomInfo join;
        QStringList names;  // engine calls looked at
        QStringList calls;
        QStringList signalTexts;
        size_t joins;  // joinChannel calls to wait for
    };
    // An ASSERT in a lambda leaves only the lambda: when the set-up fails, the row is marked as
    // failed but still runs on to its own teardown.
    auto engine = [](Channel&) {
        ASSERT_TRUE(CKtAgoraControl::instance()->initAgoraSDK(QString::fromLatin1(kAppId), true));
    };
    auto joined = [first](Channel& t) { t.joinAndWait(first); };
    const std::vector<Row> rows = {
        {"an AI lesson with a flexible room joins nothing",
         [&](Channel& t) {
             // The engine is set up first, so that the empty call list is the work of the two
             // course fields below and not of a missing engine.
             engine(t);
             core->m_courseInfo.playType = 1;
             core->m_courseInfo.flexibleRoom = true;
         },
         first, kChannelCalls, {}, {"mediaPlayer()"}, 0},
        {"room and uid 0 join nothing", engine, room(0, 0), kChannelCalls, {}, {"mediaPlayer()"}, 0},
        {"the same room again does nothing", joined, first, kChannelCalls, {}, {"mediaPlayer()"}, 0},
        {"another room leaves once and joins it", joined, second, kChannelCalls,
         {"leaveChannel()", joinText(second)}, {"mediaPlayer()", "track(1,1002|8)"}, 1},
        {"without an engine the course's id sets one up",
         [&](Channel&) { core->m_courseInfo.rtcRoom.appId = "fedcba9876543210fedcba9876543210"; },
         first, kChannelCalls,
         {"initialize(" + handler + ",fedcba9876543210fedcba9876543210)", joinText(first)},
         {"track(1,1001|7)", "mediaPlayer()"}, 1},
        // Strict: no fallback id for a lesson.
        {"without an engine and a course id nothing happens", [](Channel&) {}, first, kChannelCalls,
         {}, {"mediaPlayer()"}, 0},
        {"remote streams are muted by default before the join", engine, first,
         {"setDefaultMuteAllRemoteAudioStreams", "setDefaultMuteAllRemoteVideoStreams", "joinChannel"},
         {"setDefaultMuteAllRemoteAudioStreams(true)", "setDefaultMuteAllRemoteVideoStreams(true)",
          joinText(first)},
         {"track(1,1001|7)", "mediaPlayer()"}, 1},
        {"a refused join reports its code",
         [&](Channel& t) {
             // The knob is turned after the set-up and before the join. The refused call is still
             // journaled, so this row waits for one join like the successful ones, and its code
             // -17 comes back in "track(9,-17)".
             engine(t);
             KtRtcTest::changeKnobs([](KtRtcTest::Knobs& k) { k.joinResult = -17; });
         },
         first, kChannelCalls, {joinText(first)},
         {"state(1,)", "track(9,-17)", "track(1,1001|7)", "mediaPlayer()"}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Preparation comes before both the cleared journal and the new SignalLog. In the rows
        // that start out joined, the first join would otherwise be counted with the calls looked
        // at.
        row.prepare(*this);
        KtRtcTest::clearJournal();
        SignalLog log;
        facade()->joinChannel(row.join);
        EXPECT_TRUE(waitForCall("joinChannel", row.joins));
        // Anything that would follow has time to show.
        waitFor([] { return false; }, 200);
        EXPECT_EQ(engineCalls(row.names), row.calls);
        EXPECT_EQ(joinSignals(log), row.signalTexts);

        // The order matters: quit() does not wait for the release, so the engine's threads have to
        // end first. Then the events they queued are delivered, and only then is the test engine
        // reset, which also takes back knobs such as joinResult.
        facade()->quit();
        ASSERT_TRUE(KtRtcTest::waitForEngineThreads(scaled(10000)));
        drainEvents();
        KtRtcTest::reset();
        // The course data lives in the singleton core. Left as it was, the flexible room of the
        // first row would keep the later rows from joining.
        core->m_courseInfo = CourseInfo();
    }
}

// Here `act` both prepares and triggers, and clears the journal itself between the two. Every row
// ends with the rejoining flag down, whether or not a second join took place.
TEST_F(Channel, RejoinTable) {
    const RtcRoomInfo first = room(1001, 7);
    struct Row {
        const char* what;
        std::function<void(Channel&)> act;
        QStringList calls;
        bool inChannelAfter;
    };
    const std::vector<Row> rows = {
        {"a failed connection in the channel leaves, then joins the stored room",
         [first](Channel& t) {
             t.joinAndWait(first);
             KtRtcTest::clearJournal();
             // Raises the engine's own callback while the channel is joined. The facade gets no
             // room with it, so the expected second join can only use the room stored by the
             // first.
             KtRtcTest::fireEvent([](agora::rtc::IRtcEngineEventHandler& h) {
                 h.onConnectionStateChanged(agora::rtc::CONNECTION_STATE_FAILED,
                                            agora::rtc::CONNECTION_CHANGED_JOIN_FAILED);
             });
         },
         {"leaveChannel()", joinText(first)}, true},
        {"a failed join out of the channel joins again at once",
         [first](Channel& t) {
             // Only the first connection fails. The channel was never entered, so no leaveChannel
             // is expected, just the same join text twice.
             KtRtcTest::changeKnobs([](KtRtcTest::Knobs& k) { k.joinConnectionFailures = 1; });
             ASSERT_TRUE(t.facade()->initAgoraSDK(QString::fromLatin1(kAppId), true));
             KtRtcTest::clearJournal();
             t.facade()->joinChannel(first);
         },
         {joinText(first), joinText(first)}, true},
        {"a leave the classroom asked for joins nothing",
         [first](Channel& t) {
             t.joinAndWait(first);
             KtRtcTest::clearJournal();
             t.facade()->leaveChannel();
         },
         {"leaveChannel()"}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The log has to exist before `act` runs, because the "leave()" waited for below is caused
        // inside it.
        SignalLog log;
        row.act(*this);
        // The number of joins to wait for is read off the expected calls: 1, 2 and 0 for the three
        // rows.
        const size_t joins = static_cast<size_t>(row.calls.count(joinText(first)));
        EXPECT_TRUE(waitForCall("joinChannel", joins));
        if (row.inChannelAfter) {
            EXPECT_TRUE(waitFor([] { return CKtAgoraControl::instance()->isInChannel(); }));
        } else {
            EXPECT_TRUE(log.waitForText("leave()"));
        }
        // The condition is never true, so this always takes the full time. A surplus join, above
        // all after the requested leave, would show up in it.
        waitFor([] { return false; }, 200);
        EXPECT_EQ(engineCalls({"leaveChannel", "joinChannel"}), row.calls);
        EXPECT_EQ(facade()->isInChannel(), row.inChannelAfter);
        EXPECT_FALSE(AgoraManagerTestAccess::rejoining());
        facade()->quit();
        ASSERT_TRUE(KtRtcTest::waitForEngineThreads(scaled(10000)));
        drainEvents();
        KtRtcTest::reset();
    }
}

TEST_F(Channel, QuitDropsTheManagersAndReleasesWithoutWaiting) {
    ASSERT_TRUE(facade()->initAgoraSDK(QString::fromLatin1(kAppId), true));
    // Gives quit() something to undo: the loopback parameter has to be switched off before the
    // release, as the expected list shows.
    facade()->setLoopbackEnable(true);
    EXPECT_TRUE(facade()->isLoopbackEnable());
    KtRtcTest::clearJournal();
    KtVoTest::LogCapture logs;
    facade()->quit();
    EXPECT_EQ(engineCalls(), (QStringList{R"(setParameters({"che.audio.loopback.recording":false}))",
                                          "release(false)"}));
    EXPECT_TRUE(logs.contains("******CAgoraMediaManager::quit(): false"));
    EXPECT_FALSE(facade()->isInitialized());
    EXPECT_FALSE(facade()->isLoopbackEnable());
    EXPECT_FALSE(AgoraManagerTestAccess::anySpecialisedManager());
    // The mixing manager saved its settings as it went.
    QSettings user(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
    // A missing key would read as 0, so 204 proves that the value had been written to the file.
    EXPECT_EQ(user.value("device/agorasoundvolume").toInt(), 204);
    EXPECT_EQ(user.value("device/agorasoundmute").toBool(), false);
    // A second quit finds nothing to release.
    KtRtcTest::clearJournal();
    facade()->quit();
    EXPECT_TRUE(engineCalls().isEmpty());
}

// The released engine raises no leave event; the next join must still join.
TEST_F(Channel, AJoinAfterQuittingInTheChannelJoinsAfresh) {
    const RtcRoomInfo first = room(1001, 7);
    joinAndWait(first);
    facade()->quit();
    // The release goes on after quit() returns, so the old engine's threads are waited for before
    // a new engine is set up.
    ASSERT_TRUE(KtRtcTest::waitForEngineThreads(scaled(10000)));
    EXPECT_FALSE(facade()->isInChannel());
    ASSERT_TRUE(facade()->initAgoraSDK(QString::fromLatin1(kAppId), true));
    KtRtcTest::clearJournal();
    facade()->joinChannel(first);
    EXPECT_TRUE(waitFor([] { return CKtAgoraControl::instance()->isInChannel(); }));
    // Had the facade still believed itself in the channel, this join would count as the same room
    // again and do nothing. A single join without a leave shows that quit() cleared that state.
    EXPECT_EQ(engineCalls({"leaveChannel", "joinChannel"}), QStringList{joinText(first)});
}

TEST_F(Channel, RoleSwitchesTouchOnlyAnAudienceMember) {
    struct Row {
        bool engine;
        bool broadcaster;
        bool temporary;  // tempSwitchBroadcaster, else recoveryBeforeRole
        QStringList calls;
    };
    // The engine's role 1 is the broadcaster and 2 the audience. A call is expected only when
    // there is an engine and the stored role is audience.
    const std::vector<Row> rows = {
        {true, false, true, {"setClientRole(1)"}},  {true, false, false, {"setClientRole(2)"}},
        {true, true, true, {}},                     {true, true, false, {}},
        {false, false, true, {}},                   {false, false, false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(QString("engine %1, broadcaster %2, temporary %3")
                         .arg(row.engine)
                         .arg(row.broadcaster)
                         .arg(row.temporary)
                         .toStdString());
        if (row.engine) {
            ASSERT_TRUE(facade()->initAgoraSDK(QString::fromLatin1(kAppId), true));
        }
        // Setting the role may reach the engine as well, so the journal is cleared after it and
        // not before.
        manager().setBroadCastRole(row.broadcaster);
        KtRtcTest::clearJournal();
        if (row.temporary)
            facade()->tempSwitchBroadcaster();
        else
            facade()->recoveryBeforeRole();
        EXPECT_EQ(engineCalls({"setClientRole"}), row.calls);
        // The flag keeps the classroom's role.
        EXPECT_EQ(facade()->isBroadCastRole(), row.broadcaster);
        // Takes the engine down again, since the rows without one depend on none being left over.
        manager().quit(true);
    }
}

// The rows share one engine, so state carries over from row to row and their order counts. The row
// that mutes the camera stands last because nothing unmutes it: ahead of the local video rows it
// would leave them without calls.
TEST_F(Channel, SmallForwardsNeedTheEngine) {
    struct Row {
        const char* what;
        std::function<void()> act;
        QStringList calls;
    };
    const std::vector<Row> rows = {
        {"echo test", [] { EXPECT_TRUE(CKtAgoraControl::instance()->startVideoEchoTest("tok", "echo-1")); },
         {R"(setParameters({"che.audio.volume_indication":{"interval":50,"smooth":5,"vad":0}}))",
          "startEchoTest(null,true,tok,echo-1)"}},
        {"echo test stop", [] { CKtAgoraControl::instance()->stopVideoEchoTest(); }, {"stopEchoTest()"}},
        {"volume indication off",
         [] { EXPECT_TRUE(CAgoraMediaManager::instance()->enableAudioVolumeIndication(false)); },
         {R"(setParameters({"che.audio.volume_indication":{"interval":0,"smooth":5,"vad":0}}))"}},
        {"playback signal volume", [] { CKtAgoraControl::instance()->adjustPlaybackSignalVolume(150); },
         {"adjustPlaybackSignalVolume(150)"}},
        {"audio mixing from the start",
         [] { CKtAgoraControl::instance()->startAudioMixing("/tmp/lesson.mp3", -1); },
         {"startAudioMixing(/tmp/lesson.mp3,false,false,-1,0)"}},
        {"local view", [] { CKtAgoraControl::instance()->setLocalVideoView(nullptr); },
         {"setupLocalVideo(null,2,0)"}},
        {"remote view", [] { CKtAgoraControl::instance()->setRemoteVideoView(9, nullptr); },
         {"setupRemoteVideo(null,2,9)"}},
        {"screen capture",
         [] { CKtAgoraControl::instance()->onOpenScreenCapture(10, 20, 800, 600); },
         {"startScreenCaptureByScreenRect(10,20,800,600,0,0,0,0,1920,1080,5,0,true)",
          "setScreenCaptureContentHint(2)"}},
        {"mirror off",
         [] { CKtAgoraControl::instance()->setVideoMirror(false); },
         {"setVideoEncoderConfiguration(320,240,7,-1,0,-1,0,0,2)"}},
        // Local video goes off before it is switched again.
        {"local video on", [] { CKtAgoraControl::instance()->enableLocalVideo(true); },
         {localVideo(false), localVideo(true)}},
        {"local video off", [] { CKtAgoraControl::instance()->enableLocalVideo(false); },
         {localVideo(false), localVideo(false)}},
        {"local video with the camera off",
         [] {
             // Muting may call the engine too. The journal is cleared again so that the empty list
             // speaks for enableLocalVideo alone.
             CAgoraMediaManager::instance()->setDeviceMute(KtGlobal::MediaType::VIDEO, true);
             KtRtcTest::clearJournal();
             CKtAgoraControl::instance()->enableLocalVideo(true);
         },
         {}},
    };
    ASSERT_TRUE(facade()->initAgoraSDK(QString::fromLatin1(kAppId), true));
    // Fixes the own uid at 0, whatever an earlier join left behind. The expected canvas texts end
    // in a uid, as "setupRemoteVideo(null,2,9)" does for user 9.
    AgoraManagerTestAccess::setUid(0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        KtRtcTest::clearJournal();
        row.act();
        // No names are given, so the whole journal is compared and any additional call fails the
        // row.
        EXPECT_EQ(engineCalls(), row.calls);
    }
    // A second echo test while one runs is refused by the engine.
    EXPECT_TRUE(facade()->startVideoEchoTest("tok", "echo-1"));
    // The table's second row stopped the echo test of the first, so the call above starts a fresh
    // one, and that one is what makes this call fail.
    EXPECT_FALSE(facade()->startVideoEchoTest("tok", "echo-1"));
}

// The own join puts back the microphone volume saved before it, a second later.
TEST_F(Channel, OwnJoinRestoresTheMicrophoneVolumeAfterOneSecond) {
    // Timed from the join event on the engine's thread, raised just after the
    // slot that starts the timer is queued (and however late the main thread
    // gets to it).
    using Clock = std::chrono::steady_clock;
    // Written on the engine's thread and read on the main one, hence atomic. Being static, it
    // needs no capture in the lambda.
    static std::atomic<Clock::rep> joinedAt{0};
    // A direct connection runs the lambda on the thread that emits. A queued one would take the
    // time only once the main thread got round to it, and the measured second would come out too
    // short.
    QObject::connect(
        facade(), &CKtAgoraControl::sigAgoraJoinChannel, &recorded,
        [] { joinedAt = Clock::now().time_since_epoch().count(); }, Qt::DirectConnection);
    joinAndWait(room(1001, 7));
    ASSERT_TRUE(recorded.waitForText("join()"));
    // Something lowers the microphone meanwhile.
    KtRtcTest::setDeviceVolume(KtRtcTest::DeviceKind::Recording, 26);
    // The saved volume 217 differs from the 26 set above, so reading it again can only mean that
    // the restore has run.
    ASSERT_TRUE(waitFor(
        [] { return KtRtcTest::deviceState(KtRtcTest::DeviceKind::Recording).volume == 217; }, 5000));
    const auto elapsed = Clock::now() - Clock::time_point(Clock::duration(joinedAt.load()));
    // The bound is 900 ms rather than 1000, which leaves room for the small gap between the queued
    // slot and the event that is timed. The upper limit is the wait above.
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), 900);
}

}  // namespace
