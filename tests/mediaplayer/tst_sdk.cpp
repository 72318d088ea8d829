// The media player stand-in through its interface: the codes on their
// threads, failures, seeks, the player options, and the journal.
#include "httpservice.h"
#include "mediatest.h"

using namespace MediaTest;
using namespace KtMediaPlayer;
namespace TC = KtMediaPlayerTest;

namespace {

class Sdk : public ::testing::Test {
protected:
    void SetUp() override {
        media();
        TC::reset();
    }
    void TearDown() override {
        p.release();
        EXPECT_TRUE(TC::waitForThreads(scaled(5000)));
        EXPECT_EQ(TC::livePlayers(), 0);
        TC::reset();
    }
    bool waitState(int state, int ceilingMs = 10000) {
        return p.observer.waitForValue("state", state, ceilingMs);
    }
    std::vector<TC::JournalEntry> calls(const std::string& name) const {
        std::vector<TC::JournalEntry> out;
        for (const TC::JournalEntry& e : TC::journal())
            if (!e.callback && e.name == name) out.push_back(e);
        return out;
    }

    SdkPlayer p;
};

TEST_F(Sdk, OpenPlayEndOnTheirThreads) {
    EXPECT_EQ(p->getState(), PLAYER_STATE_IDLE);
    EXPECT_EQ(p->setPlayerOption(kOptionVideoDecoderType, 1), 0);
    EXPECT_EQ(p->setPlayerOption(kOptionEnableReadTimeout, 1), 0);
    EXPECT_EQ(p->open(media().mp4.c_str(), 0), 0);
    EXPECT_EQ(p->getState(), PLAYER_STATE_OPENING);
    ASSERT_TRUE(waitState(PLAYER_STATE_OPEN_COMPLETED));
    int64_t duration = 0;
    EXPECT_EQ(p->getDuration(duration), 0);
    EXPECT_EQ(duration, 3000);
    EXPECT_EQ(p->play(), 0);
    ASSERT_TRUE(waitState(PLAYER_STATE_PLAYBACK_COMPLETED, 20000));
    EXPECT_EQ(states(p.observer),
              (std::vector<int64_t>{PLAYER_STATE_OPENING, PLAYER_STATE_OPEN_COMPLETED,
                                    PLAYER_STATE_PLAYING, PLAYER_STATE_PLAYBACK_COMPLETED}));
    EXPECT_EQ(p->getState(), PLAYER_STATE_PLAYBACK_COMPLETED);

    // Observer callbacks on one event thread; pictures on another, the decode thread.
    const std::vector<Event> events = p.observer.events();
    const std::thread::id eventThread = events.front().thread;
    for (const Event& e : events) EXPECT_EQ(e.thread, eventThread) << e.name;
    const std::vector<Event> frames = p.frames.events("frame");
    ASSERT_FALSE(frames.empty());
    const std::thread::id decodeThread = frames.front().thread;
    EXPECT_NE(decodeThread, eventThread);
    EXPECT_NE(decodeThread, std::this_thread::get_id());
    EXPECT_NE(eventThread, std::this_thread::get_id());
    for (const Event& f : frames) {
        EXPECT_EQ(f.thread, decodeThread);
        EXPECT_EQ(f.values[0], agora::media::base::VIDEO_PIXEL_I420);
        EXPECT_EQ(f.values[1], 320);
        EXPECT_EQ(f.values[2], 240);
        EXPECT_GE(f.values[3], 320);
        EXPECT_GE(f.values[4], 160);
        EXPECT_GE(f.values[5], 160);
    }
    const TC::FrameCounts counts = TC::frameCounts(p.get());
    EXPECT_EQ(counts.decoded, kFrames);
    EXPECT_EQ(counts.delivered + counts.dropped, kFrames);
    EXPECT_EQ(counts.delivered, int64_t(frames.size()));

    // Positions about every 250 ms while playing.
    const std::vector<Event> positions = p.observer.events("position");
    ASSERT_GE(positions.size(), 9u);
    for (size_t i = 1; i < positions.size(); ++i) {
        EXPECT_GE(positions[i].values[0], positions[i - 1].values[0]);
        const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(positions[i].at -
                                                                               positions[i - 1].at)
                             .count();
        EXPECT_LT(gap, scaled(600)) << "position " << i;
    }
    // The decoder type is noted; decoding stays software.
    ASSERT_EQ(calls("setPlayerOption").size(), 2u);
    EXPECT_EQ(calls("setPlayerOption")[0].text(), "setPlayerOption(video_decoder_type,1)");
    EXPECT_EQ(calls("open")[0].args[1], "0");
}

TEST_F(Sdk, AudioPlaysToTheEndOnTheNullSink) {
    ASSERT_EQ(p->open(media().wav.c_str(), 0), 0);
    ASSERT_TRUE(waitState(PLAYER_STATE_OPEN_COMPLETED));
    const Clock::time_point start = Clock::now();
    ASSERT_EQ(p->play(), 0);
    ASSERT_TRUE(waitState(PLAYER_STATE_PLAYBACK_COMPLETED, 20000));
    EXPECT_GE(msSince(start), 2800);
    EXPECT_EQ(states(p.observer),
              (std::vector<int64_t>{PLAYER_STATE_OPENING, PLAYER_STATE_OPEN_COMPLETED,
                                    PLAYER_STATE_PLAYING, PLAYER_STATE_PLAYBACK_COMPLETED}));
    EXPECT_EQ(p.frames.count("frame"), 0u);
    EXPECT_GE(p.observer.count("position"), 9u);
}

TEST_F(Sdk, PauseAndStop) {
    ASSERT_EQ(p->open(media().mp4.c_str(), 0), 0);
    ASSERT_TRUE(waitState(PLAYER_STATE_OPEN_COMPLETED));
    ASSERT_EQ(p->play(), 0);
    ASSERT_TRUE(waitState(PLAYER_STATE_PLAYING));
    ASSERT_EQ(p->pause(), 0);
    ASSERT_TRUE(waitState(PLAYER_STATE_PAUSED));
    int64_t at = -1;
    EXPECT_EQ(p->getPlayPosition(at), 0);
    EXPECT_GE(at, 0);
    EXPECT_EQ(p->stop(), 0);
    EXPECT_EQ(p->getState(), PLAYER_STATE_IDLE);
    ASSERT_TRUE(waitState(PLAYER_STATE_IDLE));
    EXPECT_EQ(states(p.observer).back(), PLAYER_STATE_IDLE);
    // Nothing is open after a stop.
    EXPECT_EQ(p->play(), PLAYER_ERR_INVALID_STATE);
    EXPECT_EQ(p->seek(100), PLAYER_ERR_INVALID_STATE);
    EXPECT_EQ(p->getPlayPosition(at), PLAYER_ERR_INVALID_STATE);
}

TEST_F(Sdk, SeekEndsInAnEvent) {
    ASSERT_EQ(p->open(media().mp4.c_str(), 0), 0);
    ASSERT_TRUE(waitState(PLAYER_STATE_OPEN_COMPLETED));
    EXPECT_EQ(p->seek(-300), PLAYER_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(p->seek(1500), 0);
    ASSERT_TRUE(p.observer.waitForValue("event", PLAYER_EVENT_SEEK_COMPLETE));
    int64_t at = 0;
    EXPECT_EQ(p->getPlayPosition(at), 0);
    EXPECT_EQ(at, 1500);
    EXPECT_TRUE(p.observer.waitForValue("position", 1500));
    EXPECT_EQ(p->seek(9000), 0);
    ASSERT_TRUE(p.observer.waitForValue("event", PLAYER_EVENT_SEEK_ERROR));
    EXPECT_EQ(p->getPlayPosition(at), 0);
    EXPECT_EQ(at, 1500);
    EXPECT_EQ(p.observer.firstValues("event"),
              (std::vector<int64_t>{PLAYER_EVENT_SEEK_COMPLETE, PLAYER_EVENT_SEEK_ERROR}));
}

TEST_F(Sdk, OpenAtAStartPosition) {
    ASSERT_EQ(p->open(media().mp4.c_str(), 2000), 0);
    ASSERT_TRUE(waitState(PLAYER_STATE_OPEN_COMPLETED));
    int64_t at = 0;
    EXPECT_EQ(p->getPlayPosition(at), 0);
    EXPECT_EQ(at, 2000);
    const Clock::time_point start = Clock::now();
    ASSERT_EQ(p->play(), 0);
    ASSERT_TRUE(waitState(PLAYER_STATE_PLAYBACK_COMPLETED));
    EXPECT_GE(msSince(start), 900);
}

struct SdkFailRow {
    const char* name;
    std::string url;
    int reason;
};

class SdkFails : public Sdk, public ::testing::WithParamInterface<int> {};

TEST_P(SdkFails, EndInStateFailed) {
    const SdkFailRow rows[] = {
        {"Missing", media().missing, PLAYER_REASON_NOT_FOUND},
        {"Truncated", media().truncated, PLAYER_REASON_OPEN_FAILED},
        {"Ftp", "ftp://127.0.0.1/bars.mp4", PLAYER_REASON_PROTOCOL_NOT_ALLOWED},
    };
    const SdkFailRow& row = rows[GetParam()];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(p->open(row.url.c_str(), 0), 0);
    ASSERT_TRUE(waitState(PLAYER_STATE_FAILED));
    EXPECT_EQ(states(p.observer),
              (std::vector<int64_t>{PLAYER_STATE_OPENING, PLAYER_STATE_FAILED}));
    EXPECT_EQ(p.observer.events("state").back().values[1], row.reason);
    int64_t duration = 0;
    EXPECT_EQ(p->getDuration(duration), PLAYER_ERR_INVALID_STATE);
    EXPECT_EQ(p->play(), PLAYER_ERR_INVALID_STATE);
}

INSTANTIATE_TEST_SUITE_P(Table, SdkFails, ::testing::Range(0, 3));

TEST_F(Sdk, CallsThatNeedAnOpenOrArguments) {
    KtMediaPlayer::IMediaPlayer* raw = createAgoraMediaPlayer();
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->open(media().mp4.c_str(), 0), PLAYER_ERR_NOT_INITIALIZED);
    EXPECT_EQ(raw->initialize(PlayerContext()), 0);
    EXPECT_EQ(raw->open(nullptr, 0), PLAYER_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(raw->open("", 0), PLAYER_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(raw->setPlayerOption(nullptr, 1), PLAYER_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(raw->registerPlayerObserver(nullptr), PLAYER_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(raw->registerVideoFrameObserver(nullptr), PLAYER_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(raw->unregisterVideoFrameObserver(&p.frames), PLAYER_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(raw->adjustPlayoutVolume(101), PLAYER_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(raw->play(), PLAYER_ERR_INVALID_STATE);
    EXPECT_EQ(raw->pause(), PLAYER_ERR_INVALID_STATE);
    EXPECT_EQ(raw->stop(), 0);
    int64_t value = 7;
    EXPECT_EQ(raw->getDuration(value), PLAYER_ERR_INVALID_STATE);
    EXPECT_EQ(value, 7);
    // Mute and volume are kept before any open and apply to the next.
    EXPECT_EQ(raw->mute(true), 0);
    EXPECT_EQ(raw->adjustPlayoutVolume(40), 0);
    bool muted = false;
    int volume = 0;
    EXPECT_EQ(raw->getMute(muted), 0);
    EXPECT_EQ(raw->getPlayoutVolume(volume), 0);
    EXPECT_TRUE(muted);
    EXPECT_EQ(volume, 40);
    EXPECT_EQ(raw->release(true), 0);
}

// ---- Test control -------------------------------------------------------------------------

TEST_F(Sdk, NullFactory) {
    TC::changeKnobs([](TC::Knobs& k) { k.nullFactory = true; });
    EXPECT_EQ(createAgoraMediaPlayer(), nullptr);
    TC::changeKnobs([](TC::Knobs& k) { k.nullFactory = false; });
    KtMediaPlayer::IMediaPlayer* raw = createAgoraMediaPlayer();
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->release(true), 0);
}

TEST_F(Sdk, RefusedCallsAndGetters) {
    ASSERT_EQ(p->open(media().mp4.c_str(), 0), 0);
    ASSERT_TRUE(waitState(PLAYER_STATE_OPEN_COMPLETED));
    TC::changeKnobs([](TC::Knobs& k) {
        k.refused = {"play",
                     "pause",
                     "stop",
                     "seek",
                     "getMute",
                     "getPlayoutVolume",
                     "getPlayPosition",
                     "getDuration",
                     "registerVideoFrameObserver",
                     "setView"};
    });
    EXPECT_EQ(p->play(), PLAYER_ERR_REFUSED);
    EXPECT_EQ(p->pause(), PLAYER_ERR_REFUSED);
    EXPECT_EQ(p->stop(), PLAYER_ERR_REFUSED);
    EXPECT_EQ(p->seek(100), PLAYER_ERR_REFUSED);
    bool muted = true;
    int volume = -1;
    int64_t position = -1;
    int64_t duration = -1;
    EXPECT_EQ(p->getMute(muted), PLAYER_ERR_REFUSED);
    EXPECT_EQ(p->getPlayoutVolume(volume), PLAYER_ERR_REFUSED);
    EXPECT_EQ(p->getPlayPosition(position), PLAYER_ERR_REFUSED);
    EXPECT_EQ(p->getDuration(duration), PLAYER_ERR_REFUSED);
    EXPECT_TRUE(muted);
    EXPECT_EQ(volume, -1);
    EXPECT_EQ(position, -1);
    EXPECT_EQ(duration, -1);
    FrameObserver other;
    EXPECT_EQ(p->registerVideoFrameObserver(&other), PLAYER_ERR_REFUSED);
    EXPECT_EQ(p->setView(5), PLAYER_ERR_REFUSED);
    // A refused command changed nothing.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(p->getState(), PLAYER_STATE_OPEN_COMPLETED);
    EXPECT_EQ(p.observer.count("event"), 0u);
    for (const char* name : {"play", "getDuration", "setView"}) {
        ASSERT_EQ(calls(name).size(), 1u) << name;
        EXPECT_EQ(calls(name)[0].result, PLAYER_ERR_REFUSED);
    }
}

TEST_F(Sdk, SeekErrorAndHeldSeeks) {
    ASSERT_EQ(p->open(media().mp4.c_str(), 0), 0);
    ASSERT_TRUE(waitState(PLAYER_STATE_OPEN_COMPLETED));
    TC::changeKnobs([](TC::Knobs& k) { k.seekError = true; });
    EXPECT_EQ(p->seek(1000), 0);
    ASSERT_TRUE(p.observer.waitForValue("event", PLAYER_EVENT_SEEK_ERROR));
    TC::changeKnobs([](TC::Knobs& k) {
        k.seekError = false;
        k.holdSeekEvents = true;
    });
    EXPECT_EQ(p->seek(2000), 0);
    ASSERT_TRUE(waitFor([&] {
        int64_t at = 0;
        return p->getPlayPosition(at) == 0 && at == 2000;
    }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(p.observer.count("event"), 1u);
    // The test raises the held event itself.
    ASSERT_TRUE(TC::firePlayerEvent(p.get(), PLAYER_EVENT_SEEK_COMPLETE));
    ASSERT_TRUE(p.observer.waitForValue("event", PLAYER_EVENT_SEEK_COMPLETE));
}

TEST_F(Sdk, DelayedOpen) {
    TC::changeKnobs([](TC::Knobs& k) { k.openDelayMs = 400; });
    const Clock::time_point start = Clock::now();
    ASSERT_EQ(p->open(media().mp4.c_str(), 0), 0);
    // Commands given meanwhile wait for the open.
    EXPECT_EQ(p->play(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(p->getState(), PLAYER_STATE_OPENING);
    EXPECT_EQ(p->seek(500), PLAYER_ERR_INVALID_STATE);
    ASSERT_TRUE(waitState(PLAYER_STATE_OPEN_COMPLETED));
    EXPECT_GE(msSince(start), 400);
    ASSERT_TRUE(waitState(PLAYER_STATE_PLAYING));
    // A stop ends a delayed open without its report.
    p.observer.clear();
    ASSERT_EQ(p->open(media().mp4.c_str(), 0), 0);
    EXPECT_EQ(p->stop(), 0);
    ASSERT_TRUE(waitState(PLAYER_STATE_IDLE));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(states(p.observer), (std::vector<int64_t>{PLAYER_STATE_OPENING, PLAYER_STATE_IDLE}));
}

struct FormatRow {
    const char* name;
    int format;
    int padding;
};

void PrintTo(const FormatRow& row, std::ostream* out) {
    *out << row.name;
}

class SdkFrames : public Sdk, public ::testing::WithParamInterface<FormatRow> {};

TEST_P(SdkFrames, ShapedByTheKnobs) {
    const FormatRow row = GetParam();
    ASSERT_EQ(p->open(media().mp4.c_str(), 0), 0);
    ASSERT_TRUE(waitState(PLAYER_STATE_OPEN_COMPLETED));
    ASSERT_TRUE(p.frames.waitFor([](const Recorder& r) { return r.count("frame") == 1; }));
    const std::vector<uint8_t> plain = p.frames.lastY();
    TC::changeKnobs([&](TC::Knobs& k) {
        k.frameFormat = row.format;
        k.stridePadding = row.padding;
    });
    // The same picture again, shaped this time.
    ASSERT_EQ(p->seek(0), 0);
    ASSERT_TRUE(p.frames.waitFor([](const Recorder& r) { return r.count("frame") == 2; }));
    const Event f = p.frames.events("frame")[1];
    EXPECT_EQ(f.values[0], row.format);
    if (row.padding) {
        EXPECT_EQ(f.values[3], 320 + row.padding);
        EXPECT_EQ(f.values[4], 160 + row.padding);
        EXPECT_EQ(f.values[5], 160 + row.padding);
    }
    EXPECT_EQ(p.frames.lastY(), plain);
}

INSTANTIATE_TEST_SUITE_P(Table, SdkFrames,
                         ::testing::Values(FormatRow{"Format16", 16, 0},
                                           FormatRow{"UnknownFormat", 99, 0},
                                           FormatRow{"PaddedStrides", 1, 64}),
                         [](const ::testing::TestParamInfo<FormatRow>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(Sdk, FiresAnyCallbackOnTheEventThread) {
    ASSERT_TRUE(TC::fireStateChanged(p.get(), 7, 3));
    ASSERT_TRUE(TC::firePositionChanged(p.get(), 1234));
    ASSERT_TRUE(TC::firePlayerEvent(p.get(), 9));
    ASSERT_TRUE(TC::fireCallback(p.get(), "onMetaData", [](agora::rtc::IMediaPlayerObserver& o) {
        o.onMetaData(1, "x", 1);
    }));
    ASSERT_TRUE(
        TC::fireCallback(p.get(), "onBufferUpdated",
                         [](agora::rtc::IMediaPlayerObserver& o) { o.onBufferUpdated(500, 50); }));
    ASSERT_TRUE(TC::fireCallback(p.get(), "onPlayerInfo", [](agora::rtc::IMediaPlayerObserver& o) {
        o.onPlayerInfo(4, 5);
    }));
    ASSERT_TRUE(
        TC::fireCallback(p.get(), "onPreloadCompleted",
                         [](agora::rtc::IMediaPlayerObserver& o) { o.onPreloadCompleted(); }));
    ASSERT_TRUE(TC::waitForEvents(p.get(), scaled(5000)));
    const std::vector<Event> events = p.observer.events();
    ASSERT_EQ(events.size(), 7u);
    const std::vector<std::string> names{"state",  "position", "event",  "metadata",
                                         "buffer", "info",     "preload"};
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(events[i].name, names[i]);
        EXPECT_NE(events[i].thread, std::this_thread::get_id());
    }
    EXPECT_EQ(events[0].values, (std::vector<int64_t>{7, 3}));
    EXPECT_EQ(events[1].values, std::vector<int64_t>{1234});
    // Not live: nothing to fire at.
    int notAPlayer = 0;
    EXPECT_FALSE(
        TC::firePlayerEvent(reinterpret_cast<KtMediaPlayer::IMediaPlayer*>(&notAPlayer), 1));
    bool journaled = false;
    for (const TC::JournalEntry& e : TC::journal())
        journaled = journaled || (e.callback && e.text() == "onPlayerStateChanged(7,3)");
    EXPECT_TRUE(journaled);
}

// ---- URLs --------------------------------------------------------------------------------

class SdkHttp : public Sdk {
protected:
    void SetUp() override {
        Sdk::SetUp();
        ASSERT_TRUE(service.start()) << service.errorString().toStdString();
    }
    KtVoTest::HttpService service;
};

TEST_F(SdkHttp, PlaysAUrl) {
    service.addRule(
        KtVoTest::HttpMatch().path("/lesson/bars.mp4"),
        KtVoTest::HttpReply(200).body(readFile(media().faststart)).contentType("video/mp4"));
    ASSERT_EQ(p->setPlayerOption(kOptionEnableReadTimeout, 1), 0);
    ASSERT_EQ(p->open(service.url("/lesson/bars.mp4").toUtf8().constData(), 0), 0);
    ASSERT_TRUE(waitState(PLAYER_STATE_OPEN_COMPLETED));
    ASSERT_EQ(p->play(), 0);
    ASSERT_TRUE(waitState(PLAYER_STATE_PLAYBACK_COMPLETED, 20000));
    const TC::FrameCounts counts = TC::frameCounts(p.get());
    EXPECT_EQ(counts.delivered + counts.dropped, kFrames);
}

TEST_F(SdkHttp, ReadTimeoutEndsAStalledRead) {
    service.addRule(KtVoTest::HttpMatch().path("/stall.mp4"), KtVoTest::HttpReply(200).hold(60000));
    TC::changeKnobs([](TC::Knobs& k) { k.readTimeoutMs = 500; });
    ASSERT_EQ(p->setPlayerOption(kOptionEnableReadTimeout, 1), 0);
    const Clock::time_point start = Clock::now();
    ASSERT_EQ(p->open(service.url("/stall.mp4").toUtf8().constData(), 0), 0);
    ASSERT_TRUE(waitState(PLAYER_STATE_FAILED));
    EXPECT_GE(msSince(start), 480);
    EXPECT_EQ(p.observer.events("state").back().values[1], PLAYER_REASON_TIMED_OUT);
}

TEST_F(SdkHttp, WithoutTheReadTimeoutASlowServerIsWaitedFor) {
    service.addRule(KtVoTest::HttpMatch().path("/slow.mp4"),
                    KtVoTest::HttpReply(200).body(readFile(media().faststart)).delay(1000));
    TC::changeKnobs([](TC::Knobs& k) { k.readTimeoutMs = 300; });
    ASSERT_EQ(p->open(service.url("/slow.mp4").toUtf8().constData(), 0), 0);
    ASSERT_TRUE(waitState(PLAYER_STATE_OPEN_COMPLETED));
}

}  // namespace
