// The recorded-class plug-in: what reaches the recording and when, its
// start and stop through the manager, and start/stop cycles while the
// capture and audio threads hand frames over.
#include "frametest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>

#include <thread>

#include "livora_testcontrol.h"
#include "logcapture.h"
#include "../rtcsdk/soundcheck.h"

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
    QString path() const { return m_dir.filePath(QStringLiteral("2023-05-01_10-00-00.flv")); }
    // ffprobe's view of the file: container, and per stream its codec and
    // the frames it counted.
    struct Probe {
        QString format;
        double duration = 0;
        QString videoCodec, audioCodec;
        int videoFrames = 0;
        int width = 0, height = 0;
    };
    Probe probe() const {
        QProcess p;
        p.start("ffprobe", {"-v", "error", "-count_frames", "-show_entries",
                            "format=format_name,duration:stream=codec_type,codec_name,nb_read_frames,width,height",
                            "-of", "json", path()});
        Probe r;
        if (!p.waitForFinished(60000) || p.exitCode() != 0) return r;
        const QJsonObject root = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
        r.format = root["format"].toObject()["format_name"].toString();
        r.duration = root["format"].toObject()["duration"].toString().toDouble();
        for (const QJsonValue& v : root["streams"].toArray()) {
            const QJsonObject st = v.toObject();
            if (st["codec_type"].toString() == "video") {
                r.videoCodec = st["codec_name"].toString();
                r.videoFrames = st["nb_read_frames"].toString().toInt();
                r.width = st["width"].toInt();
                r.height = st["height"].toInt();
            } else if (st["codec_type"].toString() == "audio") {
                r.audioCodec = st["codec_name"].toString();
            }
        }
        return r;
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
    EXPECT_EQ(probe().videoFrames, 1);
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
    // Not one picture: the file is there, empty (the client names the next one after it).
    EXPECT_TRUE(QFile::exists(path()));
    EXPECT_EQ(QFileInfo(path()).size(), 0);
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
    const Probe p = probe();
    EXPECT_EQ(p.videoCodec, "h264");
    EXPECT_EQ(p.audioCodec, "aac");
    EXPECT_EQ(p.width, 32);  // the first picture's size
    EXPECT_EQ(p.height, 16);
}

// A second of the own video and the channel's sound, read back with FFmpeg.
TEST_F(Recording, TheRecordingIsAPlayableVideoOfThePicturesAndTheSound) {
    CAgoraMediaManager* m = &AgoraFrameTestAccess::manager();
    AgoraFrameTestAccess::video().setMediaManager(m);
    AgoraFrameTestAccess::audio().setMediaManager(m);
    facade()->startLivora(path());
    constexpr int kFrames = 15, kRate = 44100, kHz = 440;
    int64_t sample = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) {
        I420Buffer b(64, 48);
        b.paintCentre(uint8_t(20 + i * 10), 30);
        ASSERT_TRUE(AgoraFrameTestAccess::video().onCaptureVideoFrame(b.frame));
        // The sound of this frame's span, in the engine's 1024-sample frames.
        const auto due = start + std::chrono::milliseconds((i + 1) * 1000 / kFrames);
        while (sample * 1000 / kRate < (i + 1) * 1000 / kFrames) {
            std::vector<int16_t> pcm(1024);
            for (int16_t& s : pcm)
                s = int16_t(8000 * std::sin(2 * M_PI * kHz * double(sample++) / kRate));
            CLivoraFramePlugin::AudioFrame a = audio(pcm);
            ASSERT_TRUE(AgoraFrameTestAccess::audio().onMixedAudioFrame(a));
        }
        std::this_thread::sleep_until(due);
    }
    facade()->stopLivora();
    const Probe p = probe();
    EXPECT_EQ(p.format, "flv") << p.format.toStdString();
    EXPECT_EQ(p.videoCodec, "h264");
    EXPECT_EQ(p.videoFrames, kFrames);
    EXPECT_EQ(p.width, 64);
    EXPECT_EQ(p.audioCodec, "aac");
    EXPECT_NEAR(p.duration, 1.0, 0.25);
    const std::vector<int16_t> heard = SoundCheck::decodeAudio(path(), kRate);
    ASSERT_GT(heard.size(), size_t(kRate / 2));
    EXPECT_NEAR(SoundCheck::toneHz(heard, kRate), kHz, kHz * 0.02);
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
