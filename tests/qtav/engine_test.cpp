// The QtAV-shaped engine over the media core: playback into both renderers,
// the two seek kinds, a stalled HTTP open, pause, the threads its signals
// arrive on, and start/stop loops that must leave no thread behind.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QWidget>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "httpservice.h"
#include "mediacore.h"
#include "mediatest.h"
#include "qtav_avplayer.h"
#include "qtav_testcontrol.h"
#include "qtav_videorenderer.h"

using MediaTest::media;
using MediaTest::waitFor;

namespace {

// The engine's signals as they came, with the thread each came on.
struct Watch {
    // Direct connections run the lambda on whichever thread emits, so the id stored for started,
    // stopped and stopFinished is the emitter's own. The connections below use the default type
    // with m_context as receiver. A signal emitted on another thread is therefore queued to the
    // thread that built the Watch and arrives only while that thread runs its event loop.
    explicit Watch(QtAV::AVPlayer* p) {
        auto on = [this](const char* name) {
            return [this, name] {
                // A direct slot can run on the engine's thread while the test reads the counts, so
                // every access to the vectors takes this lock.
                std::lock_guard<std::mutex> lock(m_mutex);
                m_events.push_back({name, std::this_thread::get_id()});
            };
        };
        QObject* c = &m_context;
        QObject::connect(p, &QtAV::AVPlayer::started, c, on("started"), Qt::DirectConnection);
        QObject::connect(p, &QtAV::AVPlayer::stopped, c, on("stopped"), Qt::DirectConnection);
        QObject::connect(p, &QtAV::AVPlayer::stopFinished, c, on("stopFinished"),
                         Qt::DirectConnection);
        QObject::connect(p, &QtAV::AVPlayer::renderer_show_first_image, c, on("first"));
        QObject::connect(p, &QtAV::AVPlayer::mediaStatusChanged, c, [this](QtAV::MediaStatus s) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_statuses.push_back(int(s));
        });
        QObject::connect(p, &QtAV::AVPlayer::seekFinished, c, [this](qint64 ms) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_seeks.push_back(ms);
        });
    }
    int count(const std::string& name) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        int n = 0;
        for (const auto& e : m_events) n += e.first == name;
        return n;
    }
    // Gives the thread of the first event with that name. Without one it gives a default id, which
    // equals no running thread, so callers wait for the event before they compare.
    std::thread::id threadOf(const std::string& name) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& e : m_events)
            if (e.first == name) return e.second;
        return std::thread::id();
    }
    // Returns a copy made under the lock, so the caller can compare it while events still arrive.
    std::vector<int> statuses() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_statuses;
    }
    std::vector<qint64> seeks() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_seeks;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::pair<std::string, std::thread::id>> m_events;
    std::vector<int> m_statuses;
    std::vector<qint64> m_seeks;
    QObject m_context;  // last, so its connections go first
};

QString path(const std::string& p) {
    return QString::fromStdString(p);
}

class Engine : public ::testing::Test {
protected:
    // Runs after the test body has returned, when its local players are already destroyed. Threads
    // still ending get the time that waitFor() allows before the count must be zero.
    void TearDown() override {
        QtAV::TestControl::reset();
        EXPECT_TRUE(waitFor([] { return KtMedia::liveThreads() == 0; }));
    }
};

}  // namespace

TEST_F(Engine, PlaysIntoBothRenderers) {
    for (QtAV::VideoRendererId id :
         {QtAV::VideoRendererId_Widget, QtAV::VideoRendererId_OpenGLWidget}) {
        // Declared before the player, so at the end of each pass the player is destroyed first and
        // its renderer is still there.
        std::unique_ptr<QtAV::VideoRenderer> renderer(QtAV::VideoRenderer::create(id));
        ASSERT_TRUE(renderer);
        ASSERT_NE(renderer->widget(), nullptr);
        EXPECT_EQ(renderer->id(), id);
        EXPECT_EQ(renderer->opengl() != nullptr, id == QtAV::VideoRendererId_OpenGLWidget);
        QtAV::AVPlayer player;
        Watch watch(&player);
        player.setRenderer(renderer.get());
        player.play(path(media().mp4));
        // At 25 fps, 25 frames are about one second of a 3000 ms clip, so the player is still in
        // mid-play when isPlaying() is checked below.
        ASSERT_TRUE(waitFor([&] { return renderer->receivedFrames() >= 25; })) << id;
        EXPECT_EQ(watch.count("first"), 1);
        EXPECT_EQ(watch.count("started"), 1);
        EXPECT_EQ(renderer->videoFrameSize(), QSize(320, 240));
        EXPECT_TRUE(player.isPlaying());
        EXPECT_EQ(player.duration(), 3000);
        EXPECT_TRUE(player.isSeekable());
        player.stop();
        ASSERT_TRUE(waitFor([&] { return watch.count("stopFinished") == 1; }));
        EXPECT_FALSE(player.isPlaying());
        const int frames = int(renderer->receivedFrames());
        // The predicate is always false, so waitFor() just spends 200 ms and returns false. The
        // right-hand side then decides: no frame may arrive after stopFinished.
        EXPECT_TRUE(waitFor([&] { return false; }, 200) || renderer->receivedFrames() == frames);
    }
}

TEST_F(Engine, StatusesSignalsAndTheirThreads) {
    QtAV::AVPlayer player;
    Watch watch(&player);
    QSignalSpy durations(&player, &QtAV::AVPlayer::durationChanged);
    QSignalSpy positions(&player, &QtAV::AVPlayer::positionChanged);
    player.play(path(media().mjpeg));  // 1 s, no audio: it ends by itself
    // The end's status is queued to us, the stop notices come on the engine's thread.
    ASSERT_TRUE(waitFor(
        [&] {
            return watch.count("stopFinished") == 1 && player.mediaStatus() == QtAV::EndOfMedia;
        },
        15000));
    // The whole list is compared, so a repeated or missing status fails the test just as a wrong
    // order does.
    EXPECT_EQ(watch.statuses(), (std::vector<int>{QtAV::LoadingMedia, QtAV::LoadedMedia,
                                                  QtAV::BufferedMedia, QtAV::EndOfMedia}));
    EXPECT_EQ(durations.count(), 1);
    EXPECT_EQ(durations.at(0).at(0).toLongLong(), 1000);
    EXPECT_GE(positions.count(), 3);
    const std::thread::id here = std::this_thread::get_id();
    EXPECT_EQ(watch.threadOf("started"), here);
    EXPECT_EQ(watch.threadOf("first"), here);
    // The stop notices are emitted away from the test's thread, and both from the same one. A slot
    // connected directly to them must not touch objects that belong to the receiver's thread
    // without locking.
    EXPECT_NE(watch.threadOf("stopped"), here);
    EXPECT_EQ(watch.threadOf("stopped"), watch.threadOf("stopFinished"));
    EXPECT_EQ(player.currentRepeat(), -1);
    EXPECT_EQ(player.mediaStatus(), QtAV::EndOfMedia);
}

TEST_F(Engine, SeeksLandAsTold) {
    // mpeg4 at 25 fps with a key frame every 12 pictures: 1100 ms lies
    // between the key frames at 960 and 1440.
    struct Row {
        QtAV::SeekType type;
        qint64 low, high;
    };
    // At 25 fps pictures are 40 ms apart, so 1080 and 1120 are the two that enclose 1100, and an
    // accurate seek may land on either. Key frames are 12 * 40 = 480 ms apart, so 900 to 1000
    // admits only the one at 960.
    const Row rows[] = {{QtAV::AccurateSeek, 1080, 1120}, {QtAV::KeyFrameSeek, 900, 1000}};
    for (const Row& row : rows) {
        QtAV::AVPlayer player;
        Watch watch(&player);
        QSignalSpy paused(&player, &QtAV::AVPlayer::paused);
        player.play(path(media().mp4));
        ASSERT_TRUE(waitFor([&] { return watch.count("started") == 1; }));
        // Paused before the seek, so that playback does not move the position on between
        // seekFinished and the comparison with position().
        player.pause(true);
        ASSERT_TRUE(waitFor([&] { return player.isPaused(); }));
        // The type is set on the player before seek(), which takes only the target time.
        player.setSeekType(row.type);
        player.seek(1100);
        ASSERT_TRUE(waitFor([&] { return watch.seeks().size() == 1; }));
        EXPECT_GE(watch.seeks()[0], row.low) << row.type;
        EXPECT_LE(watch.seeks()[0], row.high) << row.type;
        EXPECT_EQ(player.position(), watch.seeks()[0]);
        player.pause(false);
        ASSERT_TRUE(waitFor([&] { return !player.isPaused(); }));
        // One signal for each change, carrying the new state: true for the pause, then false for
        // the resume.
        EXPECT_EQ(paused.count(), 2);
        EXPECT_TRUE(paused.at(0).at(0).toBool());
        EXPECT_FALSE(paused.at(1).at(0).toBool());
    }
}

TEST_F(Engine, AStalledHttpOpenIsStalledThenTimesOut) {
    KtVoTest::HttpService service;
    ASSERT_TRUE(service.start()) << service.errorString().toStdString();
    // The hold of 60000 ms is far longer than the 2000 ms timeout set below, so the reply cannot
    // end the open before the timeout does.
    service.addRule(KtVoTest::HttpMatch().path("/stall.mp4"), KtVoTest::HttpReply(200).hold(60000));
    QtAV::AVPlayer player;
    Watch watch(&player);
    QSignalSpy errors(&player, &QtAV::AVPlayer::error);
    player.setInterruptOnTimeout(true);
    player.setInterruptTimeout(2000);
    const auto start = MediaTest::Clock::now();
    player.play(service.url("/stall.mp4"));
    ASSERT_TRUE(waitFor([&] { return player.mediaStatus() == QtAV::StalledMedia; }));
    const int64_t stalledAt = MediaTest::msSince(start);
    // Stalling is only a status. The error has to come later, when the timeout runs out.
    EXPECT_EQ(errors.count(), 0);
    ASSERT_TRUE(waitFor([&] { return errors.count() == 1; }));
    // The bound lies 100 ms under the 2000 ms timeout to leave room for timer slack. The stall
    // must have been seen before that same mark.
    EXPECT_GE(MediaTest::msSince(start), 1900);
    EXPECT_LT(stalledAt, 1900);
    const QtAV::AVError e = errors.at(0).at(0).value<QtAV::AVError>();
    EXPECT_EQ(e.error(), QtAV::AVError::OpenTimedout);
    EXPECT_FALSE(e.string().isEmpty());
    EXPECT_EQ(watch.statuses().front(), QtAV::LoadingMedia);
    EXPECT_EQ(player.mediaStatus(), QtAV::InvalidMedia);
    // It never started, so there is nothing to report stopping.
    EXPECT_EQ(watch.count("stopped"), 0);
}

TEST_F(Engine, WithoutTheInterruptAStalledOpenWaitsUntilStopped) {
    KtVoTest::HttpService service;
    ASSERT_TRUE(service.start()) << service.errorString().toStdString();
    service.addRule(KtVoTest::HttpMatch().path("/stall.mp4"), KtVoTest::HttpReply(200).hold(60000));
    QtAV::AVPlayer player;
    QSignalSpy errors(&player, &QtAV::AVPlayer::error);
    player.setInterruptOnTimeout(false);
    player.setInterruptTimeout(300);
    player.play(service.url("/stall.mp4"));
    ASSERT_TRUE(waitFor([&] { return player.mediaStatus() == QtAV::StalledMedia; }));
    // The wait of 1000 ms is over three times the 300 ms timeout, which must have no effect while
    // the interrupt is off.
    EXPECT_FALSE(waitFor([&] { return errors.count() > 0; }, 1000));
    player.stop();
    // The player still exists here, so it is stop() that has to break off the open and end the
    // threads, not the destructor.
    EXPECT_TRUE(waitFor([] { return KtMedia::liveThreads() == 0; }));
}

TEST_F(Engine, StartStopLoopsLeaveNothingBehind) {
    std::unique_ptr<QtAV::VideoRenderer> renderer(
        QtAV::VideoRenderer::create(QtAV::VideoRendererId_Widget));
    // The renderer outlives all three players, so each round also checks that it can be handed to
    // a new player after the last one is gone.
    for (int round = 0; round < 3; ++round) {
        auto player = std::make_unique<QtAV::AVPlayer>();
        Watch watch(player.get());
        player->setRenderer(renderer.get());
        for (int i = 0; i < 8; ++i) {
            player->play(path(i % 2 ? media().mp4 : media().mjpeg));
            // Passes 0, 3 and 6 wait up to 2 s for a frame count above zero; the others go
            // straight on, so pause, seek and stop may meet an open that is still under way. The
            // result is ignored because a late frame is no failure here.
            if (i % 3 == 0) waitFor([&] { return renderer->receivedFrames() > 0; }, 2000);
            player->pause(true);
            player->seek(500);
            player->stop();
        }
        player->play(path(media().mp4));
        ASSERT_TRUE(waitFor([&] { return watch.count("started") >= 1; }));
        // Destroyed while playing: stops and joins, emits nothing more.
        const int stops = watch.count("stopped");
        // Destroyed by hand, before the Watch that is still needed to count what the destructor
        // emits.
        player.reset();
        EXPECT_EQ(watch.count("stopped"), stops);
        // Checked at once, without waitFor(): the destructor must have joined its threads before
        // it returned.
        EXPECT_EQ(KtMedia::liveThreads(), 0);
    }
}

TEST_F(Engine, ARendererDestroyedWhileAttachedDetachesItself) {
    QtAV::AVPlayer player;
    Watch watch(&player);
    auto renderer = std::unique_ptr<QtAV::VideoRenderer>(
        QtAV::VideoRenderer::create(QtAV::VideoRendererId_Widget));
    player.setRenderer(renderer.get());
    player.play(path(media().mp4));
    ASSERT_TRUE(waitFor([&] { return renderer->receivedFrames() > 3; }));
    // Nobody calls setRenderer(nullptr) here. The player must drop its pointer by itself, or it
    // would go on handing frames to a deleted object.
    renderer.reset();
    EXPECT_EQ(player.renderer(), nullptr);
    // Losing the renderer does not end playback: no stop may come within 300 ms, and the 3 s clip
    // is too long to have run out by then.
    EXPECT_FALSE(waitFor([&] { return watch.count("stopped") > 0; }, 300));
    player.stop();
    EXPECT_TRUE(waitFor([&] { return watch.count("stopFinished") == 1; }));
}

TEST_F(Engine, RepeatsEndEachRunWithStopped) {
    QtAV::AVPlayer player;
    Watch watch(&player);
    // The start value is -2 because -1 is what currentRepeat() gives once playback is over. The
    // atomic is needed since the slot below writes it on another thread.
    std::atomic<int> repeatAtStop{-2};
    // Connected without a receiver object, so it runs directly on the emitting thread. Only the
    // first stop is stored, as the value is then no longer -2.
    QObject::connect(&player, &QtAV::AVPlayer::stopped, [&] {
        if (repeatAtStop.load() == -2) repeatAtStop = player.currentRepeat();
    });
    player.setRepeat(1);
    player.play(path(media().mjpeg));
    ASSERT_TRUE(waitFor([&] { return watch.count("stopFinished") == 1; }, 15000));
    // One repeat makes two runs: started and stopped come twice, stopFinished once at the very
    // end. The first stop still sees repeat 0, and afterwards the value is back at -1.
    EXPECT_EQ(watch.count("started"), 2);
    EXPECT_EQ(watch.count("stopped"), 2);
    EXPECT_EQ(repeatAtStop.load(), 0);
    EXPECT_EQ(player.currentRepeat(), -1);
}
