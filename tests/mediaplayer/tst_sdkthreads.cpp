// The stand-in's threads: observers unregistered while their callback runs,
// open/release loops, calls from callbacks, and no thread after release.
#include <algorithm>

#include "httpservice.h"
#include "mediatest.h"

using namespace MediaTest;
using namespace KtMediaPlayer;
namespace TC = KtMediaPlayerTest;

namespace {

// Gives the number of open/release rounds. The variable counts only when it parses as an integer
// above zero; unset, "abc", "0" and "-3" all end in 12.
int stressRounds() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("KTVO_MP_STRESS_ROUNDS", &ok);
    return ok && n > 0 ? n : 12;
}

// Each test keeps its SdkPlayer inside the test body, so the player is destroyed before TearDown
// runs and the count of live players can be expected to be 0 there.
class SdkThreads : public ::testing::Test {
protected:
    void SetUp() override {
        media();
        TC::reset();
    }
    void TearDown() override {
        EXPECT_TRUE(TC::waitForThreads(scaled(5000)));
        EXPECT_EQ(TC::livePlayers(), 0);
        TC::reset();
    }
};

TEST_F(SdkThreads, UnregisteringAFrameObserverWaitsOutItsCallback) {
    SdkPlayer p;
    FrameObserver slow;
    // Holding each callback for 30 ms gives the loop below time to catch the observer while it is
    // inside one.
    slow.blockMs = 30;
    ASSERT_EQ(p->registerVideoFrameObserver(&slow), 0);
    ASSERT_EQ(p->open(media().mp4.c_str(), 0), 0);
    ASSERT_TRUE(p.observer.waitForValue("state", PLAYER_STATE_OPEN_COMPLETED));
    ASSERT_EQ(p->play(), 0);
    for (int round = 0; round < 5; ++round) {
        // Unregistering has to start while a callback is running, otherwise the round would prove
        // nothing about waiting.
        ASSERT_TRUE(waitFor([&] { return slow.inside.load(); })) << round;
        ASSERT_EQ(p->unregisterVideoFrameObserver(&slow), 0);
        EXPECT_FALSE(slow.inside.load()) << "unregister returned during the callback";
        const size_t seen = slow.count("frame");
        // 80 ms is more than two blocked callbacks of 30 ms, so a picture still on its way would
        // show up in the count.
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        EXPECT_EQ(slow.count("frame"), seen) << "a frame after unregistering";
        ASSERT_EQ(p->registerVideoFrameObserver(&slow), 0);
    }
    // The other observer went on getting every picture.
    EXPECT_GT(p.frames.count("frame"), slow.count("frame"));
    // The last round registered the observer again. It is declared after the player and so
    // destroyed before it, which means it must be taken off here.
    ASSERT_EQ(p->unregisterVideoFrameObserver(&slow), 0);
}

TEST_F(SdkThreads, UnregisteringAPlayerObserverWaitsOutItsCallback) {
    SdkPlayer p;
    PlayerObserver slow;
    slow.blockMs = 200;
    ASSERT_EQ(p->registerPlayerObserver(&slow), 0);
    ASSERT_TRUE(TC::firePositionChanged(p.get(), 1));
    // Fired while the first callback is still blocked for its 200 ms. Unregistering then waits for
    // value 1 to finish, and value 2 must reach only the player's other observer.
    ASSERT_TRUE(TC::firePositionChanged(p.get(), 2));
    ASSERT_TRUE(waitFor([&] { return slow.inside.load(); }));
    ASSERT_EQ(p->unregisterPlayerObserver(&slow), 0);
    EXPECT_FALSE(slow.inside.load());
    ASSERT_TRUE(TC::waitForEvents(p.get(), scaled(5000)));
    EXPECT_EQ(slow.firstValues("position"), std::vector<int64_t>{1});
    EXPECT_EQ(p.observer.firstValues("position"), (std::vector<int64_t>{1, 2}));
}

// Calls an observer makes from inside its own callbacks.
class SelfObserver : public PlayerObserver {
public:
    // Not owned; the test sets it before registering, as the callback uses it without a check.
    KtMediaPlayer::IMediaPlayer* player = nullptr;
    std::atomic<int> releaseResult{1};
    // Starts at 1 so that a call that was never made cannot pass for the expected 0. Both results
    // are atomic because a callback writes them and the test body reads them.
    std::atomic<int> unregisterResult{1};
    void onPlayerEvent(KtMediaPlayer::MEDIA_PLAYER_EVENT event) override {
        // Recording comes first, so event 2 is still listed although its handling unregisters the
        // observer.
        PlayerObserver::onPlayerEvent(event);
        if (event == 1) releaseResult = player->release(true);
        // Unregistering normally waits for a running callback; from inside that very callback such
        // a wait would never end, so the call has to return without it.
        if (event == 2) unregisterResult = player->unregisterPlayerObserver(this);
    }
};

TEST_F(SdkThreads, CallsFromInsideACallback) {
    SdkPlayer p;
    SelfObserver self;
    self.player = p.get();
    ASSERT_EQ(p->registerPlayerObserver(&self), 0);
    ASSERT_TRUE(TC::firePlayerEvent(p.get(), 1));
    ASSERT_TRUE(TC::firePlayerEvent(p.get(), 2));
    // Comes after the event that unregisters the observer, so it must be missing from the recorded
    // list.
    ASSERT_TRUE(TC::firePlayerEvent(p.get(), 3));
    ASSERT_TRUE(TC::waitForEvents(p.get(), scaled(5000)));
    // Release is refused inside a callback, and event 2 arriving afterwards shows that the player
    // went on working.
    EXPECT_EQ(self.releaseResult.load(), PLAYER_ERR_INVALID_STATE);
    EXPECT_EQ(self.unregisterResult.load(), 0);
    EXPECT_EQ(self.firstValues("event"), (std::vector<int64_t>{1, 2}));
    // Commands from the event thread are taken.
    ASSERT_EQ(p->open(media().mp4.c_str(), 0), 0);
    ASSERT_TRUE(p.observer.waitForValue("state", PLAYER_STATE_OPEN_COMPLETED));
    ASSERT_TRUE(TC::fireCallback(
        p.get(), "play", [&](agora::rtc::IMediaPlayerObserver&) { EXPECT_EQ(p->play(), 0); }));
    ASSERT_TRUE(p.observer.waitForValue("state", PLAYER_STATE_PLAYING));
}

// Four addresses are combined with three moments of release. As 4 and 3 share no factor, the
// default 12 rounds meet each pair once: round 5 is address 1 at moment 2, round 7 is address 3 at
// moment 1.
TEST_F(SdkThreads, OpenReleaseLoopsLeaveNoThread) {
    KtVoTest::HttpService service;
    ASSERT_TRUE(service.start()) << service.errorString().toStdString();
    service.addRule(
        KtVoTest::HttpMatch().path("/bars.mp4"),
        KtVoTest::HttpReply(200).body(readFile(media().faststart)).contentType("video/mp4"));
    service.addRule(KtVoTest::HttpMatch().path("/stall.mp4"), KtVoTest::HttpReply(200).hold(60000));
    const std::string urls[] = {media().mp4, service.url("/bars.mp4").toStdString(),
                                service.url("/stall.mp4").toStdString(), media().missing};
    // The stalled address holds its reply for 60 s, far longer than a round should last, so the
    // rounds that wait for a failure need a short read timeout.
    TC::changeKnobs([](TC::Knobs& k) { k.readTimeoutMs = 1000; });
    // Counted after the HTTP service has started, so threads it already has are not mistaken for
    // leaked ones.
    const int baseline = processThreads();
    const int rounds = stressRounds();
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        auto player = std::make_unique<SdkPlayer>();
        const std::string& url = urls[round % 4];
        ASSERT_EQ((*player)->setPlayerOption(kOptionEnableReadTimeout, 1), 0);
        ASSERT_EQ((*player)->open(url.c_str(), round % 3 == 0 ? 500 : 0), 0);
        (*player)->play();
        switch (round % 3) {
            case 0:
                break;  // at once, mid-open
            case 1:
                // The result is not checked: if two states do not arrive in time, the round simply
                // releases the player in whatever state it is.
                player->observer.waitFor([](const Recorder& r) { return r.count("state") >= 2; });
                break;
            case 2:  // while playing, or once failed
                waitFor([&] {
                    const std::vector<int64_t> seen = states(player->observer);
                    return player->frames.count("frame") >= 3 ||
                           std::count(seen.begin(), seen.end(), PLAYER_STATE_FAILED) > 0;
                });
                break;
        }
        player->release();
        // Checked without waiting, since the threads must have ended by the time release returns.
        EXPECT_EQ(TC::liveThreads(), 0) << "a thread outlived release";
        const size_t events = player->observer.events().size();
        const size_t pictures = player->frames.events().size();
        // Gives a late callback time to appear. The recorders are still alive here because the
        // player object goes only at the end of the round.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_EQ(player->observer.events().size(), events) << "a callback after release";
        EXPECT_EQ(player->frames.events().size(), pictures) << "a picture after release";
    }
    EXPECT_EQ(TC::livePlayers(), 0);
    // FFmpeg's and the sinks' threads are gone too.
    EXPECT_TRUE(waitFor([&] { return processThreads() <= baseline; }, 3000))
        << processThreads() << " threads, " << baseline << " before";
}

}  // namespace
