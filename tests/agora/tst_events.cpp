// The engine's callbacks, fired on the stand-in's callback thread into a
// fresh handler: the facade signals, codes and texts each one gives, and the
// threads they are emitted and received on.
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSettings>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "agoratest.h"
#include "ktvotest.h"
#include "logcapture.h"
#include "session/ktvocore.h"

using namespace AgoraTest;
using namespace agora::rtc;
using Handler = IRtcEngineEventHandler;

namespace {

// Turns engine callbacks into rows of expected signals and log texts. runRows hands each row to
// runRow, which resets the engine, builds a handler, lets fireInto run the row's callbacks and
// compares what was recorded. The recorders must exist before the callbacks fire, and the main
// thread's queue must be drained before results are read. Manager, facade and core are shared by
// all rows, hence the preparation before a row and the quit after it. The tests without a table
// look at moments a row cannot show, such as the state before the queue has run.
class Events : public BridgeTest {};

constexpr uid_t kOwnUid = 7;

// Rows are brace-initialised in field order, so a new field belongs at the end. Trailing fields
// may be left out, and {} leaves prepare or check empty, which runRow tests before calling them.
struct EventRow {
    std::string what;
    bool withManager = true;
    std::function<void()> prepare;  // main thread, before the engine exists
    std::function<void(Handler&)> fire;
    QStringList expected;
    QStringList logged;     // log texts that must appear
    QStringList notLogged;  // and must not
    std::function<void()> check;
};

RtcStats stats(int delay, double cpu, int rx) {
    RtcStats s;
    s.lastmileDelay = delay;
    s.cpuTotalUsage = cpu;
    s.rxKBitRate = rx;
    return s;
}

// n reports of the same statistics.
std::function<void(Handler&)> repeatStats(std::vector<std::pair<int, RtcStats>> runs) {
    // The runs are captured by value, because the function is called later, on the callback
    // thread. {{4, a}, {2, b}} reports a four times and then b twice to the same handler, so its
    // counters carry on from run to run.
    return [runs](Handler& h) {
        for (const auto& run : runs)
            for (int i = 0; i < run.first; ++i) h.onRtcStats(run.second);
    };
}

void statsSwitch(bool on) {
    // The core keeps this after the row, so a row that depends on the switch sets it in its own
    // prepare.
    CKtVoCore::instance()->m_appConfig.serverConfig.netJudgeUseRtcStatsV2 = on;
}

void volumes(Handler& h, std::vector<AudioVolumeInfo> speakers, std::vector<int> totals) {
    for (int total : totals)
        h.onAudioVolumeIndication(speakers.data(), static_cast<unsigned>(speakers.size()), total);
}

// An engine of its own for the handler; the callbacks run on its callback
// thread, and whatever they queued has reached the main thread afterwards.
void fireInto(CAgoraMediaEventHandler& handler, const std::function<void(Handler&)>& fire) {
    IRtcEngine* engine = createAgoraRtcEngine();
    RtcEngineContext context;
    context.eventHandler = &handler;
    context.appId = "events";
    ASSERT_EQ(engine->initialize(context), 0);
    // Set on the callback thread and read here, hence atomic. The callback refers to this variable
    // and to fire, so the function has to wait for it.
    std::atomic<bool> done{false};
    EXPECT_TRUE(KtRtcTest::fireEvent([&](Handler& h) {
        fire(h);
        done = true;
    }));
    EXPECT_TRUE(waitFor([&] { return done.load(); }));
    drainEvents();
    // A synchronous release: the handler is on the caller's stack, so no callback may reach it
    // once this returns.
    engine->release(true);
    drainEvents();
}

void connectLikeTheManager(CAgoraMediaEventHandler& handler) {
    CAgoraMediaManager* manager = CAgoraMediaManager::instance();
    // Queued, so the slots run from the main thread's event loop and not on the emitting callback
    // thread. They wait until fireInto handles events. Rows without a manager get these
    // connections too; only setMediaManager is left out.
    QObject::connect(&handler, &CAgoraMediaEventHandler::sigJoinChannelAgain, manager,
                     &CAgoraMediaManager::onJoinChannelAgain, Qt::QueuedConnection);
    QObject::connect(&handler, &CAgoraMediaEventHandler::sigLeaveChannel, manager,
                     &CAgoraMediaManager::onLeaveChannel, Qt::QueuedConnection);
}

// Every row runs against its own handler and engine, so the handler's
// counters start from their initial values.
void runRow(const EventRow& row) {
    SCOPED_TRACE(row.what);
    KtRtcTest::reset();
    CAgoraMediaManager& manager = *CAgoraMediaManager::instance();
    AgoraManagerTestAccess::setUid(kOwnUid);
    if (row.prepare) row.prepare();

    KtVoTest::LogCapture logs;
    SignalLog log;
    CAgoraMediaEventHandler handler;
    connectLikeTheManager(handler);
    if (row.withManager) handler.setMediaManager(&manager);
    handler.setSelfUid(kOwnUid);

    fireInto(handler, row.fire);

    EXPECT_EQ(log.texts(), row.expected);
    EXPECT_TRUE(log.allReceivedOnMainThread());
    // The signals leave directly on the engine's callback thread, which goes by this name; only
    // their receiver is on the main thread.
    for (const QString& t : log.emitters()) EXPECT_EQ(t, "rtc-event");
    for (const QString& t : row.logged) EXPECT_TRUE(logs.contains(t)) << t.toStdString();
    for (const QString& t : row.notLogged) EXPECT_FALSE(logs.contains(t)) << t.toStdString();
    if (row.check) row.check();
    // Back out of the channel for the next row.
    manager.quit(false);
    drainEvents();
}

void runRows(const std::vector<EventRow>& rows) {
    for (const EventRow& row : rows) runRow(row);
}

TEST_F(Events, ErrorsRaiseStateAndTrackCodes) {
    std::vector<EventRow> rows;
    // These codes raise state 0 in addition to the track, the device errors below state 3, and a
    // code from neither group, such as 17, the track alone. The code is captured by value because
    // the callback runs after the loop has ended.
    for (int err : {3, 21, 101, 102, 119})
        rows.push_back({"engine error " + std::to_string(err), true, {},
                        [err](Handler& h) { h.onError(err, "boom"); },
                        {"state(0,)", QString("track(8,%1|boom)").arg(err)},
                        {QString("********Agora:onError: %1 : boom").arg(err)}});
    for (int err : {1008, 1011, 1601})
        rows.push_back({"device error " + std::to_string(err), true, {},
                        [err](Handler& h) { h.onError(err, "boom"); },
                        {"state(3,)", QString("track(8,%1|boom)").arg(err)}});
    rows.push_back({"other error", true, {}, [](Handler& h) { h.onError(17, "boom"); },
                    {"track(8,17|boom)"}});
    // A null text has to become an empty one; the separator after the code stays.
    rows.push_back({"error without text", true, {}, [](Handler& h) { h.onError(17, nullptr); },
                    {"track(8,17|)"}});
    runRows(rows);
}

TEST_F(Events, JoinRejoinAndLeave) {
    // The core holds the user id as text. With "7" set, uid 7 is the own join and 9 is another
    // user's.
    auto ownLogin = [] { CKtVoCore::instance()->m_loginInfo.selfUser.userId = "7"; };
    // Builds a row's check. It runs after the queue is drained, since a leave reaches the manager
    // through a queued slot.
    auto inChannel = [](bool expected) {
        return [expected] { EXPECT_EQ(CKtAgoraControl::instance()->isInChannel(), expected); };
    };
    // A sign that the device refresh was tried. fireInto gives an engine to the handler only and
    // the manager has none, so the attempt ends in this log line. Where it is listed under
    // notLogged, no refresh may take place.
    const QString refresh = "Agora setCurDevice m_lpAgoraEngine is null";
    // The manager keeps the channel state, so without one a join raises its signals but
    // isInChannel stays false. A rejoin without a manager raises nothing at all, while a leave
    // still raises its signal.
    runRows({
        {"own join", true, ownLogin,
         [](Handler& h) { h.onJoinChannelSuccess("1001", kOwnUid, 30); },
         {"track(0,7|30)", "join()"}, {"********Agora:onJoinChannelSuccess: 1001 : 7", refresh}, {},
         inChannel(true)},
        // Another uid: in the channel all the same, but no device names.
        {"join for another uid", true, ownLogin,
         [](Handler& h) { h.onJoinChannelSuccess("1001", 9, 30); }, {"track(0,9|30)", "join()"},
         {}, {refresh}, inChannel(true)},
        {"join without a manager", false, ownLogin,
         [](Handler& h) { h.onJoinChannelSuccess("1001", kOwnUid, 30); },
         {"track(0,7|30)", "join()"}, {}, {refresh}, inChannel(false)},
        {"rejoin", true, {}, [](Handler& h) { h.onRejoinChannelSuccess("1001", kOwnUid, 5); },
         {"join()"}, {"********Agora:onRejoinChannelSuccess: 1001 : 7"}, {}, inChannel(true)},
        {"rejoin without a manager", false, {},
         [](Handler& h) { h.onRejoinChannelSuccess("1001", kOwnUid, 5); }, {}, {}, {},
         inChannel(false)},
        {"leave", true, {},
         [](Handler& h) {
             h.onRejoinChannelSuccess("1001", kOwnUid, 5);
             h.onLeaveChannel(RtcStats());
         },
         {"join()", "leave()"}, {"********Agora:onLeaveChannel:"}, {}, inChannel(false)},
        {"leave without a manager", false, {}, [](Handler& h) { h.onLeaveChannel(RtcStats()); },
         {"leave()"}},
    });
}

TEST_F(Events, ConnectionStates) {
    const QString rejoin = "### onJoinChannelAgain";
    // Reason 4 (join failed) on a failed connection asks for a rejoin and raises no signal.
    // Reasons 8 and 9 concern the token: they raise state 2 and must not rejoin. The third row has
    // the failed state as well, so the state alone does not trigger a rejoin.
    runRows({
        {"failed join asks for a rejoin", true, {},
         [](Handler& h) {
             h.onConnectionStateChanged(CONNECTION_STATE_FAILED, CONNECTION_CHANGED_JOIN_FAILED);
         },
         {}, {"********Agora:onConnectionStateChanged state: 5  reason: 4", rejoin}},
        {"invalid token", true, {}, [](Handler& h) { h.onConnectionStateChanged(1, 8); },
         {"state(2,)"}, {}, {rejoin}},
        {"expired token on a failed connection", true, {},
         [](Handler& h) { h.onConnectionStateChanged(CONNECTION_STATE_FAILED, 9); }, {"state(2,)"},
         {}, {rejoin}},
        {"connected", true, {}, [](Handler& h) { h.onConnectionStateChanged(3, 1); }, {}, {},
         {rejoin}},
    });
}

TEST_F(Events, LastmileQualityMapsToNetworkStates) {
    // Indexed by the engine's quality. 1 to 3 give 3 (good), 4 gives 2, 5 and 6 give 1, and both 0
    // and 7 give 0. 8, a detection still running, counts as good.
    const int expected[] = {0, 3, 3, 3, 2, 1, 1, 0, 3};
    std::vector<EventRow> rows;
    for (int quality = 0; quality <= 8; ++quality) {
        rows.push_back({"quality " + std::to_string(quality), true, {},
                        [quality](Handler& h) { h.onLastmileQuality(quality); },
                        {QString("lastmile(%1)").arg(expected[quality])}});
        EXPECT_EQ(static_cast<int>(CAgoraMediaEventHandler::toNetworkState(quality)),
                  expected[quality]);
    }
    runRows(rows);
}

TEST_F(Events, ProbeResults) {
    LastmileProbeResult unavailable;
    unavailable.state = LASTMILE_PROBE_RESULT_UNAVAILABLE;
    // Filled in to show that the state decides: an unavailable result raises nothing even with a
    // round-trip time.
    unavailable.rtt = 40;
    LastmileProbeResult complete = KtRtcTest::Knobs::defaultProbeResult();
    runRows({
        {"unavailable", true, {}, [unavailable](Handler& h) { h.onLastmileProbeResult(unavailable); },
         {}},
        {"complete", true, {}, [complete](Handler& h) { h.onLastmileProbeResult(complete); },
         {"probe(40,2)"}},
    });
}

TEST_F(Events, Statistics) {
    // Four and two silent reports make six: the fifth takes the link down and the sixth must not
    // report it again. Of the three reports with 400 the last brings it up.
    const std::vector<std::pair<int, RtcStats>> downThenUp = {
        {4, stats(0, 0, 0)}, {2, stats(0, 0, 0)}, {2, stats(0, 0, 400)}, {1, stats(0, 0, 400)}};
    // After a CPU value of 0.9 was raised, 1.75 differs by 0.85 and is dropped, while 1.81 differs
    // by 0.91 and is raised, although it is only 0.06 above the report before it. A delay of 61
    // counts as high, 60 does not. Rows about delay and CPU keep the receive rate at 400, so that
    // the link is not judged to be down.
    runRows({
        {"delay changes are raised once each", true, {},
         repeatStats({{2, stats(20, 0, 400)}, {1, stats(25, 0, 400)}}), {"delay(20)", "delay(25)"}},
        {"CPU change of 0.9 is raised", true, {}, repeatStats({{1, stats(0, 0.9, 400)}}),
         {"cpu(0.9)"}},
        {"CPU change of 0.85 is not", true, {}, repeatStats({{1, stats(0, 0.85, 400)}}), {}},
        {"CPU compared with the last value raised", true, {},
         repeatStats({{1, stats(0, 0.9, 400)}, {1, stats(0, 1.75, 400)}, {1, stats(0, 1.81, 400)}}),
         {"cpu(0.9)", "cpu(1.81)"}},
        {"three high delays raise nothing", true, {}, repeatStats({{3, stats(61, 0, 400)}}),
         {"delay(61)"}},
        {"the fourth high delay raises state 8 once, the first low one state 9", true, {},
         repeatStats({{8, stats(61, 0, 400)}, {1, stats(60, 0, 400)}, {1, stats(60, 0, 400)}}),
         {"delay(61)", "state(8,)", "delay(60)", "state(9,)"}},
        {"with the switch on, five reports without receiving take the link down and three "
         "receiving bring it up",
         true, [] { statsSwitch(true); }, repeatStats(downThenUp),
         {"online(false)", "track(10,0|5)", "online(true)", "track(10,1)"}},
        {"with the switch off the receive rate is not judged", true, [] { statsSwitch(false); },
         repeatStats(downThenUp), {}},
    });
}

TEST_F(Events, NetworkTypes) {
    const RtcStats silent = stats(0, 0, 0);
    // With the switch off the network type alone decides about the link. With it on, a connection
    // still brings the link up at once, but only silent statistics take it down.
    runRows({
        {"switch off: disconnected", true, [] { statsSwitch(false); },
         [](Handler& h) { h.onNetworkTypeChanged(0); }, {"online(false)", "track(10,0|0)"},
         {"Agora onNetworkTypeChanged: 0"}},
        // Unknown counts as down but is tracked with 1.
        {"switch off: unknown", true, [] { statsSwitch(false); },
         [](Handler& h) { h.onNetworkTypeChanged(-1); }, {"online(false)", "track(10,1|-1)"}},
        {"switch off: a connection", true, [] { statsSwitch(false); },
         [](Handler& h) { h.onNetworkTypeChanged(2); }, {"online(true)", "track(10,1|2)"}},
        {"switch on: disconnected and unknown are left to the statistics", true,
         [] { statsSwitch(true); },
         [](Handler& h) {
             h.onNetworkTypeChanged(0);
             h.onNetworkTypeChanged(-1);
         },
         {}},
        {"switch on: a connection", true, [] { statsSwitch(true); },
         [](Handler& h) { h.onNetworkTypeChanged(1); }, {"online(true)", "track(10,1|1)"}},
        {"switch on: a connection brings the link up and starts the count again", true,
         [] { statsSwitch(true); },
         [silent](Handler& h) {
             for (int i = 0; i < 5; ++i) h.onRtcStats(silent);
             h.onNetworkTypeChanged(2);
             // Four silent reports are not enough after the new start. The fifth, below, takes the
             // link down, and the track shows 5 again.
             for (int i = 0; i < 4; ++i) h.onRtcStats(silent);
             h.onRtcStats(silent);
         },
         {"online(false)", "track(10,0|5)", "online(true)", "track(10,1|2)", "online(false)",
          "track(10,0|5)"}},
    });
}

TEST_F(Events, OwnNetworkQuality) {
    // A handler starts out as good (3), so a good first report is no change. Unknown raises
    // nothing either, although the mapping gives 0 for it.
    runRows({
        {"own quality bad", true, {},
         [](Handler& h) {
             // Uid 0 stands for the own user. The sending quality, BAD = 4, gives state 2, and the
             // track holds both directions, 4|2. The second call changes only the receiving side
             // and raises nothing.
             h.onNetworkQuality(0, QUALITY_BAD, QUALITY_GOOD);
             h.onNetworkQuality(0, QUALITY_BAD, QUALITY_POOR);
         },
         {"network(2)", "track(6,4|2)"}},
        {"own quality good as before", true, {},
         [](Handler& h) { h.onNetworkQuality(0, QUALITY_EXCELLENT, QUALITY_GOOD); }, {}},
        {"own quality unknown", true, {},
         [](Handler& h) { h.onNetworkQuality(0, QUALITY_UNKNOWN, QUALITY_GOOD); }, {}},
        {"remote quality", true, {},
         [](Handler& h) { h.onNetworkQuality(9, QUALITY_BAD, QUALITY_BAD); }, {}},
        {"down then very bad", true, {},
         [](Handler& h) {
             // DOWN (6) and VBAD (5) both map to 1, so the second call is no change. GOOD then
             // gives 3 although receiving is still down.
             h.onNetworkQuality(0, QUALITY_DOWN, QUALITY_DOWN);
             h.onNetworkQuality(0, QUALITY_VBAD, QUALITY_DOWN);
             h.onNetworkQuality(0, QUALITY_GOOD, QUALITY_DOWN);
         },
         {"network(1)", "track(6,6|6)", "network(3)", "track(6,2|6)"}},
    });
}

TEST_F(Events, LocalAndRemoteStreamStates) {
    runRows({
        {"own audio failed", true, {}, [](Handler& h) { h.onLocalAudioStateChanged(3, 1); },
         {"state(4,1)", "track(3,3|1)"}, {"Agora onLocalAudioStateChanged: 3 1"}},
        {"own audio recording and encoding", true, {},
         [](Handler& h) {
             h.onLocalAudioStateChanged(1, 0);
             h.onLocalAudioStateChanged(2, 0);
             h.onLocalAudioStateChanged(0, 0);
         },
         {"state(5,)", "state(5,)"}},
        {"own video failed", true, {}, [](Handler& h) { h.onLocalVideoStateChanged(3, 1); },
         {"state(6,1)", "track(2,3|1)"}, {"Agora onLocalVideoStateChanged: 3 1"}},
        {"own video capturing and encoding", true, {},
         [](Handler& h) {
             h.onLocalVideoStateChanged(1, 0);
             h.onLocalVideoStateChanged(2, 0);
             h.onLocalVideoStateChanged(0, 0);
         },
         {"state(7,)", "state(7,)"}},
        {"remote audio failed", true, {},
         [](Handler& h) { h.onRemoteAudioStateChanged(9, 4, 3, 10); },
         {"state(11,uid:9,agora reason:3)", "track(5,4|3)"}},
        {"remote audio starting and decoding", true, {},
         [](Handler& h) {
             // The event's second number tells audio, 2, from video, 3, here as for the own first
             // frames.
             h.onRemoteAudioStateChanged(9, 1, 6, 10);
             h.onRemoteAudioStateChanged(9, 2, 6, 10);
         },
         {"state(12,)", "event(9,2)"}},
        {"remote video failed", true, {},
         [](Handler& h) { h.onRemoteVideoStateChanged(9, 4, 5, 10); },
         {"state(13,uid:9,agora reason:5)", "track(4,4|5)"}},
        {"remote video starting and decoding", true, {},
         [](Handler& h) {
             h.onRemoteVideoStateChanged(9, 1, 6, 10);
             h.onRemoteVideoStateChanged(9, 2, 6, 10);
         },
         {"state(14,)", "event(9,3)"}},
        {"remote video muted", true, {}, [](Handler& h) { h.onUserMuteVideo(9, true); }, {},
         {"******CAgoraMediaEventHandler::onUserMuteVideo 9 true"}},
    });
}

TEST_F(Events, FirstOwnFramesSetTheCoreFlags) {
    // The core outlives the row, so both flags are cleared; a flag found set then comes from this
    // row's callback.
    auto clearFlags = [] {
        DeviceState& d = CKtVoCore::instance()->m_courseInfo.deviceState;
        d.audio = false;
        d.video = false;
    };
    auto flags = [](bool audio, bool video) {
        return [audio, video] {
            const DeviceState& d = CKtVoCore::instance()->m_courseInfo.deviceState;
            EXPECT_EQ(d.audio, audio);
            EXPECT_EQ(d.video, video);
        };
    };
    // The flag and state 10 do not need the manager; the display and event signals do. The
    // callbacks carry no uid, so the 7 comes from what runRow set beforehand.
    runRows({
        {"first video frame", true, clearFlags,
         [](Handler& h) { h.onFirstLocalVideoFrame(320, 240, 100); },
         {"state(10,)", "display(7,true)", "event(7,3)"}, {}, {}, flags(false, true)},
        {"first video frame without a manager", false, clearFlags,
         [](Handler& h) { h.onFirstLocalVideoFrame(320, 240, 100); }, {"state(10,)"}, {}, {},
         flags(false, true)},
        {"first audio frame", true, clearFlags, [](Handler& h) { h.onFirstLocalAudioFrame(50); },
         {"state(10,)", "event(7,2)"}, {}, {}, flags(true, false)},
        {"first audio frame without a manager", false, clearFlags,
         [](Handler& h) { h.onFirstLocalAudioFrame(50); }, {"state(10,)"}, {}, {},
         flags(true, false)},
    });
}

// The core is written on its own thread only: the engine's thread hands the
// two flags over, and the signals raised after them find them set.
TEST_F(Events, CoreDeviceFlagsAreSetOnTheCoresThread) {
    DeviceState& flags = CKtVoCore::instance()->m_courseInfo.deviceState;
    flags.audio = false;
    flags.video = false;
    ASSERT_TRUE(facade()->initAgoraSDK(QString::fromLatin1(kAppId), true));
    // What a receiver of each notice finds: (audio, video).
    std::vector<std::pair<bool, bool>> seen;
    // As the connection's context it makes the lambda run on this thread, through the queue.
    // Declared after seen, it is destroyed first, so the lambda cannot write to a vector that is
    // gone.
    QObject receiver;
    QObject::connect(facade(), &CKtAgoraControl::sigAgoraEventNotify, &receiver,
                     [&](int, int) { seen.emplace_back(flags.audio, flags.video); });
    // waitFor handles events and would deliver the queue too early. A condition variable blocks
    // this thread without handling any, so the state in between can be looked at.
    std::mutex mutex;
    std::condition_variable done;
    bool called = false;
    ASSERT_TRUE(KtRtcTest::fireEvent([&](Handler& h) {
        h.onFirstLocalAudioFrame(10);
        h.onFirstLocalVideoFrame(320, 240, 10);
        std::lock_guard<std::mutex> lock(mutex);
        called = true;
        done.notify_all();
    }));
    {
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(done.wait_for(lock, std::chrono::seconds(10), [&] { return called; }));
    }
    // The engine's thread is through, and this thread has not yet run its queue.
    EXPECT_FALSE(flags.audio);
    EXPECT_FALSE(flags.video);
    EXPECT_TRUE(waitFor([&flags] { return flags.audio && flags.video; }));
    ASSERT_TRUE(waitFor([&] { return seen.size() >= 2; }));
    EXPECT_TRUE(seen[0].first) << "the audio notice comes after the audio flag";
    EXPECT_TRUE(seen[1].second) << "the video notice comes after the video flag";
}

TEST_F(Events, VolumeReportsAreThinned) {
    // Uid 0 is the own user, raised as 7. The speaker's 120 does not show up: the signal carries
    // the highest total of four reports, so 10, 40, 20, 30 give 40, and 5, 6, 5, 5 give 6.
    const std::vector<AudioVolumeInfo> own = {{0, 120, 0}};
    const std::vector<AudioVolumeInfo> remote = {{9, 10, 0}, {10, 20, 0}, {11, 30, 0}};
    runRows({
        {"three own reports raise nothing", true, {},
         [own](Handler& h) { volumes(h, own, {10, 40, 20}); }, {}},
        {"the fourth own report raises the peak, then the peak starts again", true, {},
         [own](Handler& h) { volumes(h, own, {10, 40, 20, 30, 5, 6, 5, 5}); },
         {"volume(7,40,true)", "volume(7,6,true)"}},
        {"own reports without a manager", false, {},
         [own](Handler& h) { volumes(h, own, {10, 40, 20, 30}); }, {}},
        {"every fourth remote report raises its entries in order", true, {},
         [remote](Handler& h) { volumes(h, remote, {0, 0, 0, 0, 0, 0, 0}); },
         {"volume(9,10,false)", "volume(10,20,false)", "volume(11,30,false)"}},
        {"no speakers", true, {},
         [](Handler& h) {
             // A null array with a count of 3 must not be read. Four reports are sent because
             // three would raise nothing in any case.
             for (int i = 0; i < 4; ++i) h.onAudioVolumeIndication(nullptr, 3, 50);
         },
         {}},
    });
}

TEST_F(Events, DeviceAndMixingStates) {
    // The signal's code is not the engine's device type: recording, type 1, gives 2, playout gives
    // 4 and the camera, type 3, gives 1. The same 3 raises nothing when it arrives through the
    // audio callback.
    runRows({
        {"recording device", true, {},
         [](Handler& h) { h.onAudioDeviceStateChanged("mic-1", AUDIO_RECORDING_DEVICE, 8); },
         {"device(2)"}, {"onAudioDeviceStateChanged: mic-1 1 8"}},
        {"playout device", true, {},
         [](Handler& h) { h.onAudioDeviceStateChanged("spk-1", AUDIO_PLAYOUT_DEVICE, 1); },
         {"device(4)"}},
        {"other audio device", true, {}, [](Handler& h) { h.onAudioDeviceStateChanged("x", 3, 1); },
         {}},
        {"video device", true, {},
         [](Handler& h) { h.onVideoDeviceStateChanged("cam-1", KT_VIDEO_CAPTURE_DEVICE, 4); },
         {"device(1)"}, {"onVideoDeviceStateChanged: cam-1 3 4"}},
        {"mixing states", true, {},
         [](Handler& h) {
             h.onAudioMixingStateChanged(AUDIO_MIXING_STATE_PLAYING, 0);
             h.onAudioMixingStateChanged(AUDIO_MIXING_STATE_FAILED, 1);
         },
         {"mixing(710)", "mixing(714)"}},
    });
}

// The manager's follow-up work runs on the main thread, queued; the facade's
// signals leave on the engine's thread.
TEST_F(Events, ManagerSlotsRunOnTheMainThread) {
    struct Line {
        QString text;
        bool main;
    };
    // Static because the message handler must be a plain function pointer, so its lambda cannot
    // capture. The list would keep its lines between runs and is therefore cleared.
    static QMutex mutex;
    static QList<Line> lines;
    lines.clear();
    SignalLog log;
    CAgoraMediaEventHandler handler;
    connectLikeTheManager(handler);
    handler.setMediaManager(CAgoraMediaManager::instance());
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            QMutexLocker lock(&mutex);
            lines.append({text, onMainThread()});
        });
    fireInto(handler, [](Handler& h) {
        h.onConnectionStateChanged(CONNECTION_STATE_FAILED, CONNECTION_CHANGED_JOIN_FAILED);
        h.onJoinChannelSuccess("1001", kOwnUid, 3);
    });
    // Restored before the lock is taken below: if the final quit logged through the lambda, this
    // thread would wait for a mutex it already holds.
    qInstallMessageHandler(previous);
    EXPECT_EQ(log.texts(), (QStringList{"track(0,7|3)", "join()"}));
    EXPECT_EQ(log.emitters(), (QStringList{"rtc-event", "rtc-event"}));
    EXPECT_TRUE(log.allReceivedOnMainThread());
    QMutexLocker lock(&mutex);
    int callbacks = 0, slotRuns = 0;
    for (const Line& l : lines) {
        if (l.text.startsWith("********Agora:")) {
            EXPECT_FALSE(l.main) << l.text.toStdString();
            ++callbacks;
        }
        if (l.text.startsWith("### onJoinChannelAgain")) {
            EXPECT_TRUE(l.main);
            ++slotRuns;
        }
    }
    // Without the counts a missing log line would pass, since the loop checks only the lines it
    // finds.
    EXPECT_EQ(callbacks, 2);
    EXPECT_EQ(slotRuns, 1);
    CAgoraMediaManager::instance()->quit(false);
}

TEST_F(Events, SavedAudioDevicesAreReadForTheRecovery) {
    QDir().mkpath(QFileInfo(CKtVoCore::instance()->getUserInfoFilePath()).path());
    QSettings user(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
    user.setValue("device/audioindevice", "mic-2");
    user.setValue("device/audiooutdevice", "spk-3");
    user.sync();
    KtVoTest::LogCapture logs;
    CAgoraMediaEventHandler handler;
    handler.setMediaManager(CAgoraMediaManager::instance());
    handler.AudioDevRecoeryAftAgoraJoin();
    // The log line is the evidence that both ids were read from the settings file: the input
    // device comes first, then the output.
    EXPECT_TRUE(logs.contains("in AudioDevRecoeryAftAgoraJoin, get device info: mic-2 spk-3"));
}

}  // namespace
