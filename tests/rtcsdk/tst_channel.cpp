// Channel, roles, mutes, knobs, parameter texts, the journal and the log.
#include <QFile>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

#include "rtctest.h"

using namespace RtcTest;
using namespace agora::rtc;

namespace {

// Takes the engine through joining and leaving, refused calls, forced failures, parameter texts,
// the journal of calls, its log file and its statistics. A call answers at once with a code, while
// its outcome comes later as a callback, so the tests check the code first and wait on the handler
// before they judge the outcome. Where many cases share one course, a table holds a row for each;
// some tables run on one engine, whose state carries over from row to row, while the forced
// failures create a new engine per row. Knobs are set before the call they are to influence, and
// the log is read only after the engine has been released.
class EngineChannel : public EngineTest {};

// Keeps only the integer arguments, in the order of the callbacks, so one comparison with a nested
// list catches a missing, an extra and a swapped callback alike.
std::vector<std::vector<long long>> intsOf(const std::vector<Call>& calls) {
    std::vector<std::vector<long long>> out;
    for (const Call& c : calls) out.push_back(c.ints);
    return out;
}

TEST_F(EngineChannel, JoinThenLeave) {
    initialize();
    ASSERT_EQ(engine->joinChannel("token-secret", "1001", "", 7), 0);
    // Read without waiting: the state has turned by the time joinChannel() returns.
    EXPECT_EQ(KtRtcTest::state().connectionState, KT_CONNECTION_STATE_CONNECTING);
    ASSERT_TRUE(handler.waitFor("onJoinChannelSuccess"));
    const Call join = handler.calls("onJoinChannelSuccess").front();
    EXPECT_EQ(join.text, "1001");
    // The integers of this callback are the uid and then the elapsed time, which varies and is
    // only checked not to be negative.
    EXPECT_EQ(join.ints[0], 7);
    EXPECT_GE(join.ints[1], 0);
    EXPECT_EQ(KtRtcTest::state().connectionState, KT_CONNECTION_STATE_CONNECTED);
    EXPECT_EQ(KtRtcTest::state().uid, 7u);

    ASSERT_EQ(engine->leaveChannel(), 0);
    ASSERT_TRUE(handler.waitFor("onLeaveChannel"));
    // Compares the whole list, so exactly these three changes may have come, in this order.
    EXPECT_EQ(intsOf(handler.calls("onConnectionStateChanged")),
              (std::vector<std::vector<long long>>{
                  {KT_CONNECTION_STATE_CONNECTING, KT_CONNECTION_CHANGED_CONNECTING},
                  {KT_CONNECTION_STATE_CONNECTED, KT_CONNECTION_CHANGED_JOIN_SUCCESS},
                  {KT_CONNECTION_STATE_DISCONNECTED, KT_CONNECTION_CHANGED_LEAVE_CHANNEL}}));
    EXPECT_EQ(KtRtcTest::state().connectionState, KT_CONNECTION_STATE_DISCONNECTED);
    // Leaving again is no change and raises nothing.
    EXPECT_EQ(engine->leaveChannel(), 0);
    // Gives a wrong second callback time to arrive before the count is taken.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(handler.count("onLeaveChannel"), 1u);
}

// One call and the code it must answer. initialized says whether the engine has to be initialized
// before the call, and what names the row when it fails.
struct Refusal {
    const char* what;
    bool initialized;
    std::function<int(IRtcEngine*)> call;
    int expected;
};

TEST_F(EngineChannel, RefusedCallsAnswerTheirCode) {
    // Its row captures a copy, so the pointer from c_str() is valid when the call is made later.
    const std::string longId(65, 'a');
    const std::vector<Refusal> rows = {
        {"join before initialize", false,
         [](IRtcEngine* e) { return e->joinChannel("", "1", "", 1); }, -KT_ERR_NOT_INITIALIZED},
        {"role before initialize", false,
         [](IRtcEngine* e) { return e->setClientRole(CLIENT_ROLE_AUDIENCE); },
         -KT_ERR_NOT_INITIALIZED},
        {"interface before initialize", false,
         [](IRtcEngine* e) {
             void* p = nullptr;
             return e->queryInterface(AGORA_IID_MEDIA_ENGINE, &p);
         },
         -KT_ERR_NOT_INITIALIZED},
        {"parameters before initialize", false,
         [](IRtcEngine* e) { return RtcEngineParameters(e).enableLocalVideo(true); },
         -KT_ERR_NOT_INITIALIZED},
        {"parameters without an engine", false,
         [](IRtcEngine*) { return RtcEngineParameters(nullptr).enableLocalVideo(true); },
         -KT_ERR_NOT_INITIALIZED},
        {"empty channel id", true, [](IRtcEngine* e) { return e->joinChannel("", "", "", 1); },
         -KT_ERR_INVALID_ARGUMENT},
        {"channel id too long", true,
         [longId](IRtcEngine* e) { return e->joinChannel("", longId.c_str(), "", 1); },
         -KT_ERR_INVALID_ARGUMENT},
        {"unknown role", true,
         [](IRtcEngine* e) { return e->setClientRole(static_cast<CLIENT_ROLE_TYPE>(3)); },
         -KT_ERR_INVALID_ARGUMENT},
        {"second initialize", true,
         [](IRtcEngine* e) {
             RtcEngineContext c;
             c.appId = "again";
             return e->initialize(c);
         },
         -KT_ERR_REFUSED},
        {"frame rate 0", true,
         [](IRtcEngine* e) {
             // Only the frame rate differs from the defaults, so the refusal can be put down to
             // it.
             VideoEncoderConfiguration c;
             c.frameRate = 0;
             return e->setVideoEncoderConfiguration(c);
         },
         -KT_ERR_INVALID_ARGUMENT},
        {"remote canvas for uid 0", true,
         [](IRtcEngine* e) {
             // Uid 0 stands for the own user, so it cannot name a remote view.
             return e->setupRemoteVideo(VideoCanvas(nullptr, RENDER_MODE_FIT, 0));
         },
         -KT_ERR_INVALID_ARGUMENT},
        {"mixed audio at 44000 Hz", true,
         [](IRtcEngine* e) { return e->setMixedAudioFrameParameters(44000, 1024); },
         -KT_ERR_INVALID_ARGUMENT},
        {"unknown interface", true,
         [](IRtcEngine* e) {
             void* p = nullptr;
             return e->queryInterface(static_cast<INTERFACE_ID_TYPE>(7), &p);
         },
         -KT_ERR_NO_INTERFACE},
        {"probe of nothing", true,
         [](IRtcEngine* e) { return e->startLastmileProbeTest(LastmileProbeConfig()); },
         -KT_ERR_INVALID_ARGUMENT},
        {"second join", true,
         [](IRtcEngine* e) {
             // The first join leaves the engine in a channel or on its way there, which is why the
             // second is refused. A row that needs an engine outside a channel has to stand before
             // this one.
             e->joinChannel("", "1", "", 1);
             return e->joinChannel("", "1", "", 1);
         },
         -KT_ERR_REFUSED},
    };
    // The engine is initialized once, at the first row that asks for it, and stays so. Rows with
    // false must therefore come before those with true; one placed later would meet an initialized
    // engine.
    bool initialized = false;
    for (const Refusal& row : rows) {
        if (row.initialized && !initialized) {
            initialize(false);
            initialized = true;
        }
        EXPECT_EQ(row.call(engine), row.expected) << row.what;
    }
}

TEST_F(EngineChannel, KnobsMakeSetUpAndJoinFail) {
    struct Row {
        const char* what;
        std::function<void(KtRtcTest::Knobs&)> knob;
        // The expected codes of initialize, of registering the video and the audio observer, and
        // of joinChannel.
        int initialize, video, audio, join;
    };
    const std::vector<Row> rows = {
        {"initialize", [](KtRtcTest::Knobs& k) { k.initializeResult = 7; }, 7,
         -KT_ERR_NOT_INITIALIZED, -KT_ERR_NOT_INITIALIZED, -KT_ERR_NOT_INITIALIZED},
        {"observers",
         [](KtRtcTest::Knobs& k) { k.videoObserverResult = 5, k.audioObserverResult = 6; }, 0, 5, 6,
         0},
        {"join", [](KtRtcTest::Knobs& k) { k.joinResult = -17; }, 0, 0, 0, -17},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The reset comes before the knob, so that a row starts without the knobs of the row
        // before it; after the knob it would undo this row's own setting.
        KtRtcTest::reset();
        KtRtcTest::changeKnobs(row.knob);
        // A handler and an engine of the row's own, so the count below holds the callbacks of this
        // row alone.
        RecordingHandler h;
        IRtcEngine* e = createAgoraRtcEngine();
        RtcEngineContext context;
        context.eventHandler = &h;
        context.appId = "app";
        EXPECT_EQ(e->initialize(context), row.initialize);
        void* p = nullptr;
        e->queryInterface(AGORA_IID_MEDIA_ENGINE, &p);
        auto* media = static_cast<agora::media::IMediaEngine*>(p);
        // After a failed initialize there is no media interface and p stays null. The test then
        // supplies the code itself, so that the first row matches only if no interface was handed
        // out.
        EXPECT_EQ(media ? media->registerVideoFrameObserver(&video) : -KT_ERR_NOT_INITIALIZED,
                  row.video);
        EXPECT_EQ(media ? media->registerAudioFrameObserver(&audio) : -KT_ERR_NOT_INITIALIZED,
                  row.audio);
        EXPECT_EQ(e->joinChannel("", "1", "", 1), row.join);
        // A successful join reports later, so this wait serves both ways: the callback has time to
        // come, and after a refused join the count must still be 0.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(h.count("onJoinChannelSuccess"), row.join == 0 ? 1u : 0u);
        if (media) media->release();
        e->release(true);
    }
}

TEST_F(EngineChannel, ConnectionFailureEndsTheJoinAndAJoinAfterItSucceeds) {
    // One failure only: the first join fails and the next one gets through.
    KtRtcTest::changeKnobs([](KtRtcTest::Knobs& k) { k.joinConnectionFailures = 1; });
    initialize();
    ASSERT_EQ(engine->joinChannel("t", "1001", "", 7), 0);
    // The engine's state turns before its callback reaches the handler: wait
    // for the callback itself.
    const std::vector<long long> failed{CONNECTION_STATE_FAILED, CONNECTION_CHANGED_JOIN_FAILED};
    // The list is tested for being empty first, since back() needs an element and the first
    // callback may not have come yet.
    ASSERT_TRUE(waitFor([&] {
        const auto states = intsOf(handler.calls("onConnectionStateChanged"));
        return !states.empty() && states.back() == failed;
    }));
    EXPECT_EQ(KtRtcTest::state().connectionState, CONNECTION_STATE_FAILED);
    EXPECT_EQ(handler.count("onJoinChannelSuccess"), 0u);
    // Joins straight from the failed state, without leaving first; a failed join does not block
    // the next one as a running one does.
    joinAndWait("1001", 7);
}

TEST_F(EngineChannel, KeepsRolesAndMutes) {
    initialize();
    // The role of a new engine, before any is set.
    EXPECT_EQ(KtRtcTest::state().role, CLIENT_ROLE_AUDIENCE);
    engine->setChannelProfile(CHANNEL_PROFILE_LIVE_BROADCASTING);
    engine->setClientRole(CLIENT_ROLE_BROADCASTER);
    engine->setDefaultMuteAllRemoteAudioStreams(true);
    engine->setDefaultMuteAllRemoteVideoStreams(true);
    joinAndWait();
    // Unmuting a single user is kept as an entry of its own with the value false, as an exception
    // from the default mute set above, and is not dropped.
    engine->muteRemoteAudioStream(5, false);
    engine->muteRemoteVideoStream(6, true);
    KtRtcTest::EngineState s = KtRtcTest::state();
    EXPECT_EQ(s.channelProfile, CHANNEL_PROFILE_LIVE_BROADCASTING);
    EXPECT_EQ(s.role, CLIENT_ROLE_BROADCASTER);
    EXPECT_TRUE(s.defaultMuteAudio && s.defaultMuteVideo);
    EXPECT_EQ(s.audioMutes, (std::map<uid_t, bool>{{5, false}}));
    EXPECT_EQ(s.videoMutes, (std::map<uid_t, bool>{{6, true}}));
    // Refused while in the channel, although the profile would stay the same.
    EXPECT_EQ(engine->setChannelProfile(CHANNEL_PROFILE_LIVE_BROADCASTING), -KT_ERR_REFUSED);
    // Per-user mutes belong to the channel; the defaults and the role stay.
    engine->leaveChannel();
    // The earlier copy does not follow the engine, so the state is fetched again after leaving.
    s = KtRtcTest::state();
    EXPECT_TRUE(s.audioMutes.empty() && s.videoMutes.empty());
    EXPECT_TRUE(s.defaultMuteAudio && s.defaultMuteVideo);
    EXPECT_EQ(s.role, CLIENT_ROLE_BROADCASTER);
}

TEST_F(EngineChannel, ParameterTextsAreParsedWhole) {
    initialize(false);
    // An empty key means that there is nothing to look up. An empty value with a key means that
    // the parameter is not held, as for loopback recording after its refused text.
    struct Row {
        std::string text;
        int result;
        std::string key, value;  // what the parameter holds afterwards
    };
    // The rows share one engine and build on each other: the third sets che.audio.enable.agc to
    // false, and a later refused text asks for true. Reading false after it shows that not even
    // the valid half of that text was applied.
    const std::vector<Row> rows = {
        {R"({"rtc.video.capture":false,"che.video.local.capture":false,"che.video.local.render":false,"che.video.local.send":false})",
         0, "che.video.local.send", "false"},
        {R"({"che.video.localViewMirrorSetting":"disableMirror"})", 0,
         "che.video.localViewMirrorSetting", R"("disableMirror")"},
        {R"({"che.audio.enable.agc":false})", 0, "che.audio.enable.agc", "false"},
        {R"({"che.audio.volume_indication":{"interval":50,"smooth":5,"vad":0}})", 0,
         "che.audio.volume_indication", R"({"interval":50,"smooth":5,"vad":0})"},
        {R"({"some.other.key":[1,2]})", 0, "some.other.key", "[1,2]"},
        {"{", -KT_ERR_INVALID_ARGUMENT, "", ""},
        {"[1]", -KT_ERR_INVALID_ARGUMENT, "", ""},
        {R"({"che.audio.loopback.recording":"yes"})", -KT_ERR_INVALID_ARGUMENT,
         "che.audio.loopback.recording", ""},
        // One bad value refuses the whole text.
        {R"({"che.audio.enable.agc":true,"che.video.localViewMirrorSetting":"sideways"})",
         -KT_ERR_INVALID_ARGUMENT, "che.audio.enable.agc", "false"},
        {R"({"che.audio.volume_indication":{"smooth":5}})", -KT_ERR_INVALID_ARGUMENT, "", ""},
    };
    AParameter parameter(engine);
    ASSERT_TRUE(parameter);
    for (const Row& row : rows) {
        EXPECT_EQ(parameter->setParameters(row.text.c_str()), row.result) << row.text;
        if (!row.key.empty()) {
            // Values come back as JSON text, so a string keeps its quotation marks while false and
            // numbers have none.
            EXPECT_EQ(KtRtcTest::parameter(row.key), row.value) << row.text;
        }
    }
    // The typed helpers write the same texts.
    RtcEngineParameters typed(engine);
    EXPECT_EQ(typed.setLocalVideoMirrorMode(VIDEO_MIRROR_MODE_ENABLED), 0);
    EXPECT_EQ(KtRtcTest::parameter("che.video.localViewMirrorSetting"), R"("forceMirror")");
    EXPECT_EQ(typed.enableLoopbackRecording(true), 0);
    EXPECT_EQ(KtRtcTest::parameter("che.audio.loopback.recording"), "true");
    // The path contains a quotation mark, which must be escaped in the JSON text; without that the
    // text would end early and be refused.
    EXPECT_EQ(typed.setLogFile("/tmp/quote\"d.log"), 0);
    EXPECT_EQ(KtRtcTest::parameter("rtc.log_file"), R"("/tmp/quote\"d.log")");
}

TEST_F(EngineChannel, JournalHoldsCallsAndCallbacksInOrder) {
    initialize(false);
    // Cleared after initialize, so the journal starts with the role change.
    KtRtcTest::clearJournal();
    engine->setClientRole(CLIENT_ROLE_BROADCASTER);
    joinAndWait("1001", 7);
    std::vector<std::string> texts;
    // Leaves out three callbacks that joining and the broadcaster role also raise, so the rest can
    // be compared by position. Callbacks get an arrow in front to tell them from calls.
    for (const auto& e : KtRtcTest::journal())
        if (e.name != "onConnectionStateChanged" && e.name != "onLocalAudioStateChanged" &&
            e.name != "onFirstLocalAudioFrame")
            texts.push_back((e.callback ? "-> " : "") + e.text());
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "setClientRole(1)");
    EXPECT_EQ(texts[1], "joinChannel(token-secret,1001,,7)");
    // Only the beginning is compared, because the elapsed time that follows the uid differs from
    // run to run.
    EXPECT_EQ(texts[2].rfind("-> onJoinChannelSuccess(1001,7,", 0), 0u) << texts[2];
}

// The engine's log names rooms and users: it is its owner's alone, and no
// planted link or pipe at its path is written through.
TEST_F(EngineChannel, OwnLogIsPrivateAndNeverALink) {
    // With an umask of 0 no permission bits are taken away, so the mode 0600 checked below must
    // come from the engine itself. The umask belongs to the whole process and is put back at the
    // end.
    const mode_t saved = ::umask(0);
    const std::string victim = tempPath("victim.txt");
    struct Row {
        const char* what;
        std::string path;
        std::function<void(const std::string&)> plant;
        // Whether a log is expected at the path. Where it is false, the row ends after the check
        // that the victim file is unchanged.
        bool written;
    } rows[] = {
        {"new file", tempPath("agora_a.log"), [](const std::string&) {}, true},
        {"link", tempPath("agora_b.log"),
         [&](const std::string& p) { ASSERT_EQ(::symlink(victim.c_str(), p.c_str()), 0); }, false},
        {"pipe", tempPath("agora_c.log"),
         [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0666), 0); }, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        {
            // Written afresh for every row. The block closes the file, and so flushes it, before
            // the engine starts.
            QFile f(QString::fromStdString(victim));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("untouched");
        }
        r.plant(r.path);
        // The first row can use the fixture's engine; a row that follows a release needs a new
        // one.
        if (!engine) engine = createAgoraRtcEngine();
        initialize(false);
        ASSERT_EQ(RtcEngineParameters(engine).setLogFile(r.path.c_str()), 0);
        releaseEngine(true);
        // The file is read only once the engine's threads have ended, so no late write is missed.
        // For the pipe this also shows that nothing hangs: opening a pipe for writing normally
        // blocks until somebody reads.
        ASSERT_TRUE(KtRtcTest::waitForEngineThreads(scaled(10000)));
        QFile v(QString::fromStdString(victim));
        ASSERT_TRUE(v.open(QIODevice::ReadOnly));
        EXPECT_EQ(v.readAll(), QByteArray("untouched"));
        if (!r.written) continue;
        struct stat st {};
        // lstat looks at the path itself and does not follow a link, so the check for a regular
        // file would fail on one.
        ASSERT_EQ(::lstat(r.path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        // The mask includes the set-id and sticky bits, so the mode has to be exactly 0600.
        EXPECT_EQ(st.st_mode & 07777, 0600u);
    }
    ::umask(saved);
}

TEST_F(EngineChannel, OwnLogAtTheLogFileParameterWithoutTokenOrAppId) {
    initialize(false);
    engine->joinChannel("token-secret", "1001", "", 7);  // before the log file: kept for it
    const std::string path = tempPath("rtc.log");
    ASSERT_EQ(RtcEngineParameters(engine).setLogFile(path.c_str()), 0);
    EXPECT_EQ(KtRtcTest::state().logFile, path);
    ASSERT_TRUE(handler.waitFor("onJoinChannelSuccess"));
    EchoTestConfiguration echo;
    // This value contains the join token's text, so the one search below covers both tokens.
    echo.token = "echo-token-secret";
    echo.channelId = "echo";
    engine->startEchoTest(echo);
    RtcEngineParameters(engine).setParameters(R"({"private.key":"hidden-value"})");
    // Releasing comes before reading, so the log already holds its closing entry.
    releaseEngine(true);

    QFile log(QString::fromStdString(path));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_TRUE(text.contains("call initialize(")) << text.toStdString();
    EXPECT_TRUE(text.contains("call joinChannel(<hidden>,1001,,7)"));
    EXPECT_TRUE(text.contains("callback onJoinChannelSuccess(1001,7,"));
    EXPECT_TRUE(text.contains("released"));
    for (const char* secret : {"token-secret", "0123456789abcdef0123456789abcdef", "hidden-value"})
        EXPECT_FALSE(text.contains(secret)) << secret;
}

TEST_F(EngineChannel, StatisticsAndOwnQualityWhileInTheChannel) {
    // The short interval brings the three awaited reports soon, and the values set here must
    // appear unchanged in the very first one.
    KtRtcTest::changeKnobs([](KtRtcTest::Knobs& k) {
        k.statsIntervalMs = 40;
        k.stats.lastmileDelay = 61;
        k.stats.cpuTotalUsage = 33.5;
        k.txQuality = QUALITY_BAD;
    });
    KtRtcTest::addRemoteUser({9});
    initialize(false);
    joinAndWait();
    ASSERT_TRUE(handler.waitFor("onRtcStats", 3));
    const Call stats = handler.calls("onRtcStats").front();
    EXPECT_EQ(stats.stats.lastmileDelay, 61);
    EXPECT_DOUBLE_EQ(stats.stats.cpuTotalUsage, 33.5);
    // Two users: the remote one added above and the own one.
    EXPECT_EQ(stats.stats.userCount, 2u);
    // Uid 0 is the own user, followed by the sending and the receiving quality. Only the sending
    // one was set, so the other shows its default.
    EXPECT_EQ(handler.calls("onNetworkQuality").front().ints,
              (std::vector<long long>{0, QUALITY_BAD, QUALITY_EXCELLENT}));
    engine->leaveChannel();
    ASSERT_TRUE(handler.waitFor("onLeaveChannel"));
    // Counted after the leave was reported. The sleep covers more than three intervals of 40 ms,
    // so reports that went on would show.
    const size_t n = handler.count("onRtcStats");
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(handler.count("onRtcStats"), n);
}

}  // namespace
