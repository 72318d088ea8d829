// The recorded-class plug-in: what reaches the recording and when, its
// start and stop through the manager, and start/stop cycles while the
// capture and audio threads hand frames over.
#include "frametest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <thread>

#include "livora_testcontrol.h"
#include "logcapture.h"

using namespace AgoraTest;

namespace {

class Recording : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        KtLivoraTest::reset();
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override {
        facade()->stopLivora();
        BridgeTest::TearDown();
        AgoraFrameTestAccess::resetObserver();
        EXPECT_EQ(KtLivoraTest::counts().plugins, 0);
        KtLivoraTest::reset();
    }
    QString path() const { return m_dir.filePath(QStringLiteral("lesson.rec")); }
    QStringList fileLines() const {
        QFile f(path());
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    static CLivoraFramePlugin::AudioFrame audio(std::vector<int16_t>& samples) {
        CLivoraFramePlugin::AudioFrame a;
        a.samples = static_cast<int>(samples.size());
        a.bytesPerSample = 2;
        a.channels = 1;
        a.samplesPerSec = 44100;
        a.buffer = samples.data();
        return a;
    }
    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(Recording, FramesOutsideStartAndStopAreNotPassed) {
    KtVoTest::LogCapture log;
    CLivoraFramePlugin plugin;
    I420Buffer b(16, 8);
    *plugin.videoFrame() = b.frame;
    plugin.updateVideoData();
    plugin.updateAudioData();
    plugin.init(path());
    plugin.start();
    plugin.updateVideoData();
    EXPECT_EQ(KtLivoraTest::counts().videoFrames, 1);
    EXPECT_EQ(KtLivoraTest::counts().lastVideoChecksum, KtLivoraTest::videoChecksum(b.frame));
    plugin.stop();
    plugin.updateVideoData();
    plugin.updateAudioData();
    plugin.release();
    EXPECT_EQ(plugin.videoFrame(), nullptr);
    plugin.updateVideoData();
    plugin.start();

    const KtLivoraTest::Counts c = KtLivoraTest::counts();
    EXPECT_EQ(c.videoFrames, 1);
    EXPECT_EQ(c.audioFrames, 0);
    EXPECT_EQ(c.refused, 0);
    EXPECT_EQ(c.starts, 1);
    EXPECT_EQ(c.released, 1);
    EXPECT_FALSE(log.contains(QStringLiteral("failed")));
    EXPECT_EQ(fileLines().size(), 2) << fileLines().join('|').toStdString();
}

TEST_F(Recording, ARefusedFrameLogsOncePerFrame) {
    KtVoTest::LogCapture log;
    CLivoraFramePlugin plugin;
    plugin.init(path());
    plugin.start();
    std::vector<int16_t> samples(1024, 3);
    *plugin.audioFrame() = audio(samples);
    I420Buffer b(16, 8);
    *plugin.videoFrame() = b.frame;
    KtLivoraTest::setRefuseFrames(true);
    for (int i = 0; i < 3; ++i) {
        plugin.updateVideoData();
        plugin.updateAudioData();
    }
    EXPECT_EQ(log.count(QStringLiteral("updateVideoData failed")), 3);
    EXPECT_EQ(log.count(QStringLiteral("updateAudioData failed")), 3);
    KtLivoraTest::setRefuseFrames(false);
    plugin.updateVideoData();
    plugin.updateAudioData();
    EXPECT_EQ(KtLivoraTest::counts().videoFrames, 1);
    EXPECT_EQ(KtLivoraTest::counts().audioFrames, 1);
    EXPECT_EQ(log.count(QStringLiteral("failed")), 6);
}

TEST_F(Recording, ANullPluginIsSilent) {
    KtVoTest::LogCapture log;
    KtLivoraTest::setCreateFails(true);
    facade()->startLivora(path());
    ASSERT_NE(AgoraFrameTestAccess::plugin(), nullptr);
    I420Buffer b(16, 8);
    AgoraFrameTestAccess::video().setMediaManager(&AgoraFrameTestAccess::manager());
    AgoraFrameTestAccess::video().onCaptureVideoFrame(b.frame);
    facade()->stopLivora();
    EXPECT_EQ(AgoraFrameTestAccess::plugin(), nullptr);
    EXPECT_FALSE(log.contains(QStringLiteral("failed")));
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(Recording, StartAndStopTwiceActOnce) {
    facade()->startLivora(path());
    facade()->startLivora(m_dir.filePath(QStringLiteral("other.rec")));
    KtLivoraTest::Counts c = KtLivoraTest::counts();
    EXPECT_EQ(c.created, 1);
    EXPECT_EQ(c.starts, 1);
    EXPECT_EQ(c.lastPath, path().toStdString());
    EXPECT_TRUE(QFile::exists(path()));
    facade()->stopLivora();
    facade()->stopLivora();
    EXPECT_EQ(fileLines(), QStringList{QStringLiteral("KTLIVORA 1")});
    c = KtLivoraTest::counts();
    EXPECT_EQ(c.stops, 1);
    EXPECT_EQ(c.released, 1);
    EXPECT_EQ(AgoraFrameTestAccess::plugin(), nullptr);
}

TEST_F(Recording, ObserversHandOverVideoAndMixedAudio) {
    CAgoraMediaManager* m = &AgoraFrameTestAccess::manager();
    AgoraFrameTestAccess::video().setMediaManager(m);
    AgoraFrameTestAccess::audio().setMediaManager(m);
    facade()->startLivora(path());

    I420Buffer b(32, 16);
    b.paintCentre(200, 30);
    b.frame.renderTimeMs = 1234;
    ASSERT_TRUE(AgoraFrameTestAccess::video().onCaptureVideoFrame(b.frame));
    KtLivoraTest::Counts c = KtLivoraTest::counts();
    EXPECT_EQ(c.videoFrames, 1);
    EXPECT_EQ(c.lastVideoChecksum, KtLivoraTest::videoChecksum(b.frame));
    EXPECT_EQ(AgoraFrameTestAccess::plugin()->videoFrame()->renderTimeMs, 1234);

    // RGBA goes over as I420 of the same size.
    RgbaBuffer r(24, 10);
    r.frame.rotation = 90;
    ASSERT_TRUE(AgoraFrameTestAccess::video().onCaptureVideoFrame(r.frame));
    c = KtLivoraTest::counts();
    EXPECT_EQ(c.videoFrames, 2);
    EXPECT_EQ(c.lastWidth, 24);
    EXPECT_EQ(c.lastHeight, 10);
    const CLivoraFramePlugin::VideoFrame* sent = AgoraFrameTestAccess::plugin()->videoFrame();
    EXPECT_EQ(sent->type, agora::media::IVideoFrameObserver::FRAME_TYPE_YUV420);
    EXPECT_EQ(sent->yStride, 24);
    EXPECT_EQ(sent->uStride, 12);
    EXPECT_EQ(sent->rotation, 90);

    std::vector<int16_t> samples(1024, 5);
    CLivoraFramePlugin::AudioFrame a = audio(samples);
    ASSERT_TRUE(AgoraFrameTestAccess::audio().onMixedAudioFrame(a));
    EXPECT_EQ(KtLivoraTest::counts().audioFrames, 1);
    facade()->stopLivora();
    ASSERT_TRUE(AgoraFrameTestAccess::audio().onMixedAudioFrame(a));
    EXPECT_EQ(KtLivoraTest::counts().audioFrames, 1);
    const QStringList lines = fileLines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("V 32 16 ")));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("A 1024 1 44100 ")));
}

TEST_F(Recording, StartStopCyclesWhileFramesFlow) {
    CAgoraMediaManager* m = &AgoraFrameTestAccess::manager();
    AgoraFrameTestAccess::video().setMediaManager(m);
    AgoraFrameTestAccess::audio().setMediaManager(m);
    std::atomic<bool> stop{false};
    std::atomic<int> videoCalls{0}, audioCalls{0};
    // Stand-ins for the engine's capture and audio threads.
    std::thread capture([&] {
        while (!stop) {
            I420Buffer b(32, 16);
            AgoraFrameTestAccess::video().onCaptureVideoFrame(b.frame);
            RgbaBuffer r(8, 4);
            AgoraFrameTestAccess::video().onCaptureVideoFrame(r.frame);
            ++videoCalls;
        }
    });
    std::thread mixed([&] {
        std::vector<int16_t> samples(1024, 1);
        while (!stop) {
            CLivoraFramePlugin::AudioFrame a = audio(samples);
            AgoraFrameTestAccess::audio().onMixedAudioFrame(a);
            ++audioCalls;
        }
    });
    for (int i = 0; i < 200; ++i) {
        facade()->startLivora(path());
        // Let a few frames in before stopping again.
        const int v = videoCalls, a = audioCalls;
        waitFor([&] { return videoCalls > v + 1 && audioCalls > a + 1; }, 2000);
        facade()->stopLivora();
    }
    stop = true;
    capture.join();
    mixed.join();
    const KtLivoraTest::Counts c = KtLivoraTest::counts();
    EXPECT_EQ(c.created, 200);
    EXPECT_EQ(c.released, 200);
    EXPECT_EQ(c.plugins, 0);
    EXPECT_GT(c.videoFrames, 200);
    EXPECT_GT(c.audioFrames, 200);
    EXPECT_EQ(c.refused, 0);
}
