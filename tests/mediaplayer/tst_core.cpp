// The media core on its own: open, pacing, seeks, end, speed, repeat,
// start and stop positions, failures, and its threads.
#include <QFile>

#include "httpservice.h"
#include "mediatest.h"

using namespace MediaTest;
using KtMedia::MediaError;
using KtMedia::PlayerState;

namespace {

class Core : public ::testing::Test {
protected:
    void SetUp() override {
        media();
        player = std::make_unique<KtMedia::Player>(&rec);
    }
    void TearDown() override {
        player.reset();
        EXPECT_EQ(KtMedia::liveThreads(), 0);
    }
    bool waitState(PlayerState state, int ceilingMs = 10000) {
        return rec.waitForValue("state", int64_t(state), ceilingMs);
    }
    std::vector<int64_t> stateList() const { return rec.firstValues("state"); }
    bool open(const std::string& url, KtMedia::OpenOptions options = KtMedia::OpenOptions()) {
        player->open(url, options);
        return waitState(PlayerState::Ready);
    }

    CoreRecorder rec;
    std::unique_ptr<KtMedia::Player> player;
};

TEST_F(Core, PlaysToTheEndPacedByTheClock) {
    KtMedia::OpenOptions options;
    options.positionIntervalMs = 250;
    ASSERT_TRUE(open(media().mp4, options));
    const KtMedia::MediaInfo info = rec.info();
    EXPECT_EQ(info.durationMs, 3000);
    EXPECT_TRUE(info.hasVideo);
    EXPECT_TRUE(info.hasAudio);
    EXPECT_EQ(info.width, 320);
    EXPECT_EQ(info.height, 240);
    EXPECT_NEAR(info.frameRate, 25.0, 0.01);
    // The first picture is shown while not playing.
    ASSERT_TRUE(rec.waitFor([](const Recorder& r) { return r.count("frame") == 1; }));

    const Clock::time_point start = Clock::now();
    player->play();
    ASSERT_TRUE(waitState(PlayerState::Ended, 20000));
    const int64_t tookMs = msSince(start);
    EXPECT_GE(tookMs, 2800) << "frames were not paced";

    EXPECT_EQ(stateList(),
              (std::vector<int64_t>{int64_t(PlayerState::Opening), int64_t(PlayerState::Ready),
                                    int64_t(PlayerState::Playing), int64_t(PlayerState::Ended)}));
    const KtMedia::PlayerStats stats = player->stats();
    EXPECT_EQ(stats.decodedFrames, kFrames);
    EXPECT_EQ(stats.deliveredFrames + stats.droppedFrames, kFrames);
    EXPECT_EQ(stats.deliveredFrames, int64_t(rec.count("frame")));
    EXPECT_GT(stats.audioSamples, 44100 * 29 / 10) << "the null sink did not take the audio";

    // Every callback on one worker thread, never the caller's; pictures in order.
    const std::thread::id worker = rec.events()[0].thread;
    EXPECT_NE(worker, std::this_thread::get_id());
    int64_t last = -1;
    for (const Event& e : rec.events()) {
        EXPECT_EQ(e.thread, worker) << e.name;
        if (e.name != "frame") continue;
        EXPECT_GT(e.values[0], last);
        last = e.values[0];
        EXPECT_EQ(e.values[1], 320);
        EXPECT_EQ(e.values[2], 240);
        EXPECT_EQ(e.values[3], 0) << "yuv420p pictures pass by reference";
    }
    EXPECT_GE(last, 2900);
    // Positions about every 250 ms while playing.
    const std::vector<Event> positions = rec.events("position");
    EXPECT_GE(positions.size(), 9u);
    EXPECT_EQ(player->positionMs(), 3000);
}

TEST_F(Core, LatePicturesAreDroppedAndCounted) {
    // A consumer that is slow at times makes the following pictures late.
    rec.onFrame = [](const KtMedia::VideoFrame& f) {
        if (f.index % 10 == 5) std::this_thread::sleep_for(std::chrono::milliseconds(150));
    };
    ASSERT_TRUE(open(media().mp4));
    player->play();
    ASSERT_TRUE(waitState(PlayerState::Ended, 20000));
    const KtMedia::PlayerStats stats = player->stats();
    EXPECT_GT(stats.droppedFrames, 0);
    EXPECT_EQ(stats.deliveredFrames + stats.droppedFrames, kFrames);
    EXPECT_EQ(stats.deliveredFrames, int64_t(rec.count("frame")));
}

TEST_F(Core, UnpacedDeliversEveryFrame) {
    KtMedia::OpenOptions options;
    options.pacing = KtMedia::Pacing::None;
    ASSERT_TRUE(open(media().mp4, options));
    const Clock::time_point start = Clock::now();
    player->play();
    ASSERT_TRUE(waitState(PlayerState::Ended, 20000));
    EXPECT_LT(msSince(start), scaled(2800)) << "unpaced took longer than the clock would";
    EXPECT_EQ(rec.count("frame"), size_t(kFrames));
    EXPECT_EQ(player->stats().droppedFrames, 0);
    EXPECT_EQ(player->stats().audioSamples, 0);
}

TEST_F(Core, OtherPixelFormatsGoThroughTheScaler) {
    KtMedia::OpenOptions options;
    options.pacing = KtMedia::Pacing::None;
    ASSERT_TRUE(open(media().mjpeg, options));
    player->play();
    ASSERT_TRUE(waitState(PlayerState::Ended));
    const std::vector<Event> frames = rec.events("frame");
    ASSERT_EQ(frames.size(), 25u);
    for (const Event& f : frames) EXPECT_EQ(f.values[3], 1);
}

TEST_F(Core, AudioOnlyPlaysToTheEndOnTheNullSink) {
    ASSERT_TRUE(open(media().wav));
    EXPECT_FALSE(rec.info().hasVideo);
    const Clock::time_point start = Clock::now();
    player->play();
    ASSERT_TRUE(waitState(PlayerState::Ended, 20000));
    EXPECT_GE(msSince(start), 2800) << "the null sink drained faster than real time";
    EXPECT_GE(player->stats().audioSamples, 44100 * 3 - 2048);
    EXPECT_EQ(rec.count("frame"), 0u);
}

TEST_F(Core, PauseHoldsTheClock) {
    ASSERT_TRUE(open(media().mp4));
    player->play();
    ASSERT_TRUE(waitFor([&] { return player->positionMs() >= 500; }));
    player->pause();
    ASSERT_TRUE(waitState(PlayerState::Paused));
    const int64_t held = player->positionMs();
    const size_t frames = rec.count("frame");
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(player->positionMs(), held);
    EXPECT_EQ(rec.count("frame"), frames);
    player->play();
    ASSERT_TRUE(waitState(PlayerState::Ended, 20000));
    EXPECT_EQ(player->stats().deliveredFrames + player->stats().droppedFrames, kFrames);
}

struct SeekRow {
    const char* name;
    KtMedia::SeekMode mode;
    int64_t target;
    bool ok;
    int64_t low;  // the reached position lies in [low, high]
    int64_t high;
};

void PrintTo(const SeekRow& row, std::ostream* out) {
    *out << row.name;
}

class CoreSeek : public Core, public ::testing::WithParamInterface<SeekRow> {};

TEST_P(CoreSeek, WhilePaused) {
    const SeekRow row = GetParam();
    ASSERT_TRUE(open(media().mp4));
    ASSERT_TRUE(rec.waitFor([](const Recorder& r) { return r.count("frame") == 1; }));
    player->seek(row.target, row.mode);
    ASSERT_TRUE(rec.waitFor([](const Recorder& r) { return r.count("seek") == 1; }));
    const Event seek = rec.events("seek")[0];
    EXPECT_EQ(seek.values[1], row.ok ? 1 : 0);
    EXPECT_GE(seek.values[0], row.low);
    EXPECT_LE(seek.values[0], row.high);
    EXPECT_EQ(player->positionMs(), seek.values[0]);
    if (row.ok) {
        // The picture at the new place is shown at once.
        ASSERT_TRUE(rec.waitFor([](const Recorder& r) { return r.count("frame") == 2; }));
        const int64_t pts = rec.events("frame")[1].values[0];
        EXPECT_LE(pts, seek.values[0]);
        EXPECT_GE(pts + 40, seek.values[0]);
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(rec.count("frame"), 1u);
    }
    EXPECT_EQ(stateList().back(), int64_t(PlayerState::Ready));
}

INSTANTIATE_TEST_SUITE_P(
    Table, CoreSeek,
    ::testing::Values(SeekRow{"Accurate", KtMedia::SeekMode::Accurate, 1500, true, 1500, 1500},
                      SeekRow{"AccurateToTheEnd", KtMedia::SeekMode::Accurate, 3000, true, 3000,
                              3000},
                      // Key frames of the test media come every 12 pictures (480 ms).
                      SeekRow{"KeyFrame", KtMedia::SeekMode::KeyFrame, 1500, true, 1440, 1440},
                      SeekRow{"PastTheEnd", KtMedia::SeekMode::Accurate, 5000, false, 0, 0}),
    [](const ::testing::TestParamInfo<SeekRow>& info) { return std::string(info.param.name); });

TEST_F(Core, SeekWhilePlayingGoesOnFromThere) {
    ASSERT_TRUE(open(media().mp4));
    player->play();
    ASSERT_TRUE(waitState(PlayerState::Playing));
    player->seek(2000);
    ASSERT_TRUE(rec.waitFor([](const Recorder& r) { return r.count("seek") == 1; }));
    EXPECT_EQ(rec.events("seek")[0].values[0], 2000);
    const Clock::time_point from = Clock::now();
    ASSERT_TRUE(waitState(PlayerState::Ended, 10000));
    EXPECT_GE(msSince(from), 900);
    EXPECT_LT(msSince(from), scaled(2500));
    // The pictures after the seek start at its target.
    bool after = false;
    for (const Event& e : rec.events()) {
        if (e.name == "seek") after = true;
        if (after && e.name == "frame") {
            EXPECT_GE(e.values[0], 1960);
            break;
        }
    }
}

TEST_F(Core, SpeedTwoTakesHalfTheTime) {
    KtMedia::OpenOptions options;
    options.speed = 2.0;
    ASSERT_TRUE(open(media().mp4, options));
    const Clock::time_point start = Clock::now();
    player->play();
    ASSERT_TRUE(waitState(PlayerState::Ended, 20000));
    const int64_t took = msSince(start);
    EXPECT_GE(took, 1350);
    EXPECT_LT(took, scaled(2800));
    EXPECT_EQ(player->stats().deliveredFrames + player->stats().droppedFrames, kFrames);
}

TEST_F(Core, RepeatPlaysAgainFromTheStart) {
    KtMedia::OpenOptions options;
    options.repeat = 1;
    options.speed = 4.0;
    ASSERT_TRUE(open(media().mp4, options));
    player->play();
    ASSERT_TRUE(waitState(PlayerState::Ended, 20000));
    EXPECT_EQ(rec.firstValues("repeat"), std::vector<int64_t>{1});
    EXPECT_EQ(player->currentRepeat(), 1);
    const KtMedia::PlayerStats stats = player->stats();
    EXPECT_EQ(stats.deliveredFrames + stats.droppedFrames, 2 * kFrames);
    // Play after the end starts the runs again.
    rec.clear();
    player->play();
    ASSERT_TRUE(waitState(PlayerState::Ended, 20000));
    EXPECT_EQ(rec.firstValues("repeat"), std::vector<int64_t>{1});
}

TEST_F(Core, StartAndStopPositionsBoundThePlayback) {
    KtMedia::OpenOptions options;
    options.startPositionMs = 1000;
    options.stopPositionMs = 2000;
    ASSERT_TRUE(open(media().mp4, options));
    EXPECT_EQ(player->positionMs(), 1000);
    player->play();
    ASSERT_TRUE(waitState(PlayerState::Ended, 20000));
    const std::vector<Event> frames = rec.events("frame");
    ASSERT_FALSE(frames.empty());
    EXPECT_GE(frames.front().values[0], 960);
    EXPECT_LT(frames.front().values[0], 1040);
    EXPECT_LT(frames.back().values[0], 2000);
    EXPECT_GE(frames.back().values[0], 1900);
    EXPECT_EQ(player->positionMs(), 2000);
}

struct FailRow {
    const char* name;
    std::string url;
    MediaError error;
};

class CoreFails : public Core, public ::testing::WithParamInterface<int> {};

TEST_P(CoreFails, OpenEndsInFailed) {
    const FailRow rows[] = {
        {"Missing", media().missing, MediaError::NotFound},
        {"Truncated", media().truncated, MediaError::OpenFailed},
        {"NotMedia", media().text, MediaError::OpenFailed},
        {"Ftp", "ftp://127.0.0.1/bars.mp4", MediaError::ProtocolNotAllowed},
        {"DataUri", "data:video/mp4;base64,AAAA", MediaError::ProtocolNotAllowed},
        {"Concat", "concat:" + media().mp4 + "|" + media().mp4, MediaError::ProtocolNotAllowed},
        {"Empty", "", MediaError::InvalidUrl},
    };
    const FailRow& row = rows[GetParam()];
    SCOPED_TRACE(row.name);
    player->open(row.url);
    ASSERT_TRUE(waitState(PlayerState::Failed));
    EXPECT_EQ(player->error(), row.error);
    EXPECT_EQ(rec.events("state").back().values[1], int64_t(row.error));
    EXPECT_EQ(rec.count("opened"), 0u);
    // Commands after a failure change nothing.
    player->play();
    player->seek(100);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(player->state(), PlayerState::Failed);
    EXPECT_EQ(rec.count("seek"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, CoreFails, ::testing::Range(0, 7));

TEST_F(Core, DemuxerOptionsCannotWidenTheWhitelist) {
    KtMedia::OpenOptions options;
    options.formatOptions["protocol_whitelist"] = "file,ftp,data";
    player->open("ftp://127.0.0.1/bars.mp4", options);
    ASSERT_TRUE(waitState(PlayerState::Failed));
    EXPECT_EQ(player->error(), MediaError::ProtocolNotAllowed);
}

TEST(CoreProtocol, Whitelist) {
    const std::string list = KtMedia::kDefaultProtocolWhitelist;
    const struct {
        const char* url;
        bool allowed;
    } rows[] = {
        {"/tmp/a.mp4", true},        {"a.mp4", true},
        {"C:/lessons/a.mp4", true},  {"file:///tmp/a.mp4", true},
        {"HTTP://host/a.mp4", true}, {"https://host/a.mp4", true},
        {"tcp://host:1", true},      {"tls://host:1", true},
        {"ftp://host/a.mp4", false}, {"rtmp://host/live", false},
        {"concat:a|b", false},       {"subfile,,start,0,end,0,,:a", true},
        {"crypto:a", false},         {"pipe:0", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(KtMedia::protocolAllowed(row.url, list), row.allowed) << row.url;
    EXPECT_FALSE(KtMedia::protocolAllowed("http://host/a", "file"));
    EXPECT_TRUE(KtMedia::protocolAllowed("http://host/a", " file , http "));
}

TEST(CoreLog, UrlsLoseTheirCredentials) {
    const struct {
        const char* url;
        const char* logged;
    } rows[] = {
        {"/tmp/a.mp4", "/tmp/a.mp4"},
        {"https://oss.example/v/a.mp4?Expires=1&Signature=abc", "https://oss.example/v/a.mp4?…"},
        {"http://user:secret@host:80/a.mp4", "http://host:80/a.mp4"},
        {"http://host/a.mp4#t=10", "http://host/a.mp4"},
        {"http://host/p@th/a.mp4", "http://host/p@th/a.mp4"},
    };
    for (const auto& row : rows) EXPECT_EQ(KtMedia::loggableUrl(row.url), row.logged) << row.url;
}

// ---- Over the loopback HTTP service -----------------------------------------------------

class CoreHttp : public Core {
protected:
    void SetUp() override {
        Core::SetUp();
        ASSERT_TRUE(service.start()) << service.errorString().toStdString();
    }
    KtVoTest::HttpService service;
};

TEST_F(CoreHttp, PlaysAUrl) {
    service.addRule(
        KtVoTest::HttpMatch().path("/bars.mp4"),
        KtVoTest::HttpReply(200).body(readFile(media().faststart)).contentType("video/mp4"));
    KtMedia::OpenOptions options;
    options.speed = 4.0;
    ASSERT_TRUE(open(service.url("/bars.mp4").toStdString(), options));
    player->play();
    ASSERT_TRUE(waitState(PlayerState::Ended, 20000));
    EXPECT_EQ(player->stats().deliveredFrames + player->stats().droppedFrames, kFrames);
}

TEST_F(CoreHttp, NotFoundFails) {
    service.addRule(KtVoTest::HttpMatch().path("/gone.mp4"), KtVoTest::HttpReply(404).body("gone"));
    player->open(service.url("/gone.mp4").toStdString());
    ASSERT_TRUE(waitState(PlayerState::Failed));
    EXPECT_EQ(player->error(), MediaError::NotFound);
}

TEST_F(CoreHttp, StalledReadTimesOut) {
    service.addRule(KtVoTest::HttpMatch().path("/stall.mp4"), KtVoTest::HttpReply(200).hold(60000));
    KtMedia::OpenOptions options;
    options.openTimeoutMs = 400;
    options.readTimeoutMs = 400;
    const Clock::time_point start = Clock::now();
    player->open(service.url("/stall.mp4").toStdString(), options);
    ASSERT_TRUE(waitState(PlayerState::Failed));
    EXPECT_EQ(player->error(), MediaError::TimedOut);
    EXPECT_GE(msSince(start), 380);
}

TEST_F(CoreHttp, AStalledCallIsNoticedBeforeItTimesOut) {
    service.addRule(KtVoTest::HttpMatch().path("/stall.mp4"), KtVoTest::HttpReply(200).hold(60000));
    KtMedia::OpenOptions options;
    options.openTimeoutMs = 800;
    options.stallNoticeMs = 150;
    const Clock::time_point start = Clock::now();
    player->open(service.url("/stall.mp4").toStdString(), options);
    ASSERT_TRUE(waitState(PlayerState::Failed));
    EXPECT_EQ(rec.firstValues("stalled"), (std::vector<int64_t>{1, 0}));
    const std::vector<Event> stalls = rec.events("stalled");
    const std::vector<Event> states = rec.events("state");
    ASSERT_EQ(stalls.size(), 2u);
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(stalls[0].at - start).count(),
              140);
    EXPECT_LT(stalls[0].at, states.back().at) << "noticed while the call still waited";
    EXPECT_NE(stalls[0].thread, std::this_thread::get_id()) << "on the worker";
}

TEST_F(CoreHttp, ACallThatReturnsInTimeIsNoStall) {
    service.addRule(
        KtVoTest::HttpMatch().path("/bars.mp4"),
        KtVoTest::HttpReply(200).body(readFile(media().faststart)).contentType("video/mp4"));
    KtMedia::OpenOptions options;
    options.stallNoticeMs = 2000;
    options.pacing = KtMedia::Pacing::None;
    player->open(service.url("/bars.mp4").toStdString(), options);
    player->play();
    ASSERT_TRUE(waitState(PlayerState::Ended));
    EXPECT_EQ(rec.count("stalled"), 0u);
}

TEST_F(CoreHttp, StopAbortsAStalledOpenAtOnce) {
    service.addRule(KtVoTest::HttpMatch().path("/stall.mp4"), KtVoTest::HttpReply(200).hold(60000));
    KtMedia::OpenOptions options;
    options.openTimeoutMs = 0;  // no time-out: only the abort ends it
    player->open(service.url("/stall.mp4").toStdString(), options);
    ASSERT_TRUE(service.waitForRequests(1));
    const Clock::time_point start = Clock::now();
    player->stop();
    EXPECT_LT(msSince(start), scaled(2000));
    EXPECT_EQ(player->state(), PlayerState::Idle);
    EXPECT_EQ(KtMedia::liveThreads(), 0);
}

// ---- Threads ---------------------------------------------------------------------------------

TEST_F(Core, StopJoinsAndNoCallbackFollows) {
    for (int round = 0; round < 5; ++round) {
        rec.clear();
        KtMedia::OpenOptions options;
        options.positionIntervalMs = 20;
        player->open(media().mp4, options);
        player->play();
        if (round % 2) {
            ASSERT_TRUE(waitState(PlayerState::Playing));
        }
        player->stop();
        EXPECT_EQ(KtMedia::liveThreads(), 0);
        EXPECT_EQ(player->state(), PlayerState::Idle);
        const size_t seen = rec.events().size();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(rec.events().size(), seen);
    }
}

TEST_F(Core, CommandsFromACallbackAreTaken) {
    // Pausing from inside the frame callback, and stop asked from the worker.
    std::atomic<bool> paused{false};
    rec.onFrame = [&](const KtMedia::VideoFrame& f) {
        if (f.ptsMs >= 1000 && !paused.exchange(true)) player->pause();
    };
    ASSERT_TRUE(open(media().mp4));
    player->play();
    ASSERT_TRUE(waitState(PlayerState::Paused));
    // The play clock may trail the frame just shown by up to one frame (40 ms).
    EXPECT_GE(player->positionMs(), 960);
    EXPECT_LT(player->positionMs(), 1400);
}

}  // namespace
