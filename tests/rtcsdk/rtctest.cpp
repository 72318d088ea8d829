#include "rtctest.h"

#include <QFile>
#include <QProcess>

#include "ktvotest.h"

namespace RtcTest {

int scaled(int ms) { return KtVoTest::scaledMs(ms); }

bool waitFor(const std::function<bool()>& done, int ceilingMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(scaled(ceilingMs));
    while (!done()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// ---- RecordingHandler ------------------------------------------------------------------

void RecordingHandler::add(Call call) {
    call.thread = std::this_thread::get_id();
    call.at = Clock::now();
    if (blockMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(blockMs));
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(std::move(call));
    }
    m_changed.notify_all();
}

void RecordingHandler::add(const char* name, std::vector<long long> ints, const char* text) {
    add(name, [&](Call& c) {
        c.ints = std::move(ints);
        if (text) c.text = text;
    });
}

void RecordingHandler::add(const char* name, const std::function<void(Call&)>& fill) {
    Call c;
    c.name = name;
    fill(c);
    add(std::move(c));
}

void RecordingHandler::onLeaveChannel(const agora::rtc::RtcStats& stats) {
    add("onLeaveChannel", [&](Call& c) { c.stats = stats; });
}

void RecordingHandler::onLastmileProbeResult(const agora::rtc::LastmileProbeResult& r) {
    add("onLastmileProbeResult", [&](Call& c) { c.probe = r; });
}

void RecordingHandler::onRtcStats(const agora::rtc::RtcStats& stats) {
    add("onRtcStats", [&](Call& c) { c.stats = stats; });
}

void RecordingHandler::onAudioVolumeIndication(const agora::rtc::AudioVolumeInfo* speakers,
                                               unsigned int n, int total) {
    add("onAudioVolumeIndication", [&](Call& c) {
        c.ints = {n, total};
        if (speakers) c.speakers.assign(speakers, speakers + n);
    });
}

std::vector<Call> RecordingHandler::calls() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

std::vector<Call> RecordingHandler::calls(const std::string& name) const {
    std::vector<Call> out;
    for (const Call& c : calls())
        if (c.name == name) out.push_back(c);
    return out;
}

bool RecordingHandler::waitFor(const std::string& name, size_t n, int ceilingMs) const {
    return RtcTest::waitFor([&] { return count(name) >= n; }, ceilingMs);
}

void RecordingHandler::clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.clear();
}

// ---- Observers -------------------------------------------------------------------------

bool RecordingVideoObserver::onCaptureVideoFrame(VideoFrame& frame) {
    if (edit) edit(frame);
    add(true, 0, frame);
    return true;
}

bool RecordingVideoObserver::onRenderVideoFrame(unsigned int uid, VideoFrame& frame) {
    add(false, uid, frame);
    return true;
}

void RecordingVideoObserver::add(bool capture, uid_t uid, const VideoFrame& f) {
    FrameCall c;
    c.capture = capture;
    c.uid = uid;
    c.thread = std::this_thread::get_id();
    c.at = Clock::now();
    c.type = f.type;
    c.width = f.width;
    c.height = f.height;
    c.rotation = f.rotation;
    c.yStride = f.yStride;
    c.uStride = f.uStride;
    c.vStride = f.vStride;
    c.pattern = KtRtcTest::framePattern(f);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_frames.push_back(c);
}

std::vector<FrameCall> RecordingVideoObserver::frames() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_frames;
}

std::vector<FrameCall> RecordingVideoObserver::frames(bool capture, uid_t uid) const {
    std::vector<FrameCall> out;
    for (const FrameCall& f : frames())
        if (f.capture == capture && (capture || f.uid == uid)) out.push_back(f);
    return out;
}

void RecordingVideoObserver::clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_frames.clear();
}

bool RecordingAudioObserver::onMixedAudioFrame(AudioFrame& frame) {
    AudioCall c{std::this_thread::get_id(), Clock::now(),   frame.samples,
                frame.bytesPerSample,       frame.channels, frame.samplesPerSec};
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mixed.push_back(c);
    return true;
}

std::vector<AudioCall> RecordingAudioObserver::mixed() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_mixed;
}

// ---- EngineTest ------------------------------------------------------------------------

void EngineTest::SetUp() {
    KtRtcTest::reset();
    KtRtcTest::changeKnobs([](KtRtcTest::Knobs& k) { k.statsIntervalMs = 0; });
    engine = createAgoraRtcEngine();
    ASSERT_NE(engine, nullptr);
}

void EngineTest::TearDown() {
    releaseEngine(true);
    EXPECT_TRUE(KtRtcTest::waitForEngineThreads(scaled(10000)));
    KtRtcTest::reset();
}

void EngineTest::initialize(bool observers) {
    agora::rtc::RtcEngineContext context;
    context.eventHandler = &handler;
    context.appId = "0123456789abcdef0123456789abcdef";
    ASSERT_EQ(engine->initialize(context), 0);
    if (!observers) return;
    ASSERT_NE(mediaEngine(), nullptr);
    ASSERT_EQ(m_media->registerVideoFrameObserver(&video), 0);
    ASSERT_EQ(m_media->registerAudioFrameObserver(&audio), 0);
}

agora::media::IMediaEngine* EngineTest::mediaEngine() {
    if (!m_media) {
        void* p = nullptr;
        if (engine->queryInterface(agora::rtc::AGORA_IID_MEDIA_ENGINE, &p) == 0)
            m_media = static_cast<agora::media::IMediaEngine*>(p);
    }
    return m_media;
}

void EngineTest::joinAndWait(const char* channel, uid_t uid) {
    ASSERT_EQ(engine->joinChannel("token-secret", channel, "", uid), 0);
    ASSERT_TRUE(handler.waitFor("onJoinChannelSuccess"));
}

void EngineTest::releaseEngine(bool sync) {
    if (m_media) {
        m_media->release();
        m_media = nullptr;
    }
    if (engine) {
        engine->release(sync);
        engine = nullptr;
    }
}

// ---- Files -----------------------------------------------------------------------------

std::string tempPath(const std::string& name) {
    return (KtVoTest::tempRoot() + "/" + QString::fromStdString(name)).toStdString();
}

std::string makeAudio(const std::string& name, double seconds, const std::string& codecArgs) {
    const std::string path = tempPath(name);
    QStringList args{
        "-hide_banner", "-loglevel",
        "error",        "-y",
        "-f",           "lavfi",
        "-i",           QString("sine=frequency=440:sample_rate=44100:duration=%1").arg(seconds)};
    if (!codecArgs.empty())
        args += QString::fromStdString(codecArgs).split(' ', Qt::SkipEmptyParts);
    args << QString::fromStdString(path);
    const KtVoTest::ChildResult r = KtVoTest::runProgram("ffmpeg", args);
    if (!r.finished || r.exitCode != 0) {
        ADD_FAILURE() << "ffmpeg failed: " << r.err.toStdString();
        return std::string();
    }
    return path;
}

std::string writeFile(const std::string& name, const std::string& content) {
    const std::string path = tempPath(name);
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::WriteOnly)) return std::string();
    f.write(content.data(), static_cast<qint64>(content.size()));
    return path;
}

}  // namespace RtcTest
