// The AI-lesson recording library: takes frames while started and writes
// them into a video file; counts everything for the tests.
extern "C" {
#include <libavutil/pixfmt.h>
}

#include <QDebug>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "livora_testcontrol.h"
#include "mediawriter.h"

namespace {

std::mutex g_mutex;
KtLivoraTest::Counts g_counts;
bool g_refuse = false;
bool g_createFails = false;

constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

uint64_t fnv(uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * kFnvPrime;
    return h;
}

// Rows of a plane without their padding.
uint64_t planeSum(uint64_t h, const void* plane, int stride, int rowBytes, int rows) {
    if (!plane || stride < rowBytes) return h;
    const auto* p = static_cast<const uint8_t*>(plane);
    for (int r = 0; r < rows; ++r) h = fnv(h, p + static_cast<size_t>(r) * stride, rowBytes);
    return h;
}

// One frame handed over, copied: the caller's buffers live only for the call.
struct Job {
    bool video = false;
    int64_t ms = 0;
    int width = 0;
    int height = 0;
    int format = 0;  // AVPixelFormat of the planes
    int strides[3] = {0, 0, 0};
    std::vector<uint8_t> planes[3];
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;
};

// More waiting than this (two seconds of each): the encoder cannot keep up,
// the oldest go.
constexpr size_t kMaxWaitingPictures = 30;
constexpr size_t kMaxWaitingSounds = 90;

// Copies a plane's rows without their padding.
std::vector<uint8_t> tightRows(const void* plane, int stride, int rowBytes, int rows) {
    std::vector<uint8_t> out(size_t(rowBytes) * size_t(rows));
    const auto* p = static_cast<const uint8_t*>(plane);
    for (int r = 0; r < rows; ++r)
        std::memcpy(out.data() + size_t(r) * rowBytes, p + size_t(r) * stride, size_t(rowBytes));
    return out;
}

// Records the own video and the channel's sound (H.264 and AAC; FLV under the
// client's ".flv" name, else MP4) through the recorder's writer, encoding on
// a thread of its own so the engine's capture and audio threads only copy.
class Recorder final : public IAVFramePlugin {
public:
    bool updateVideoData(LivoraVideoFrame* frame) override {
        std::unique_lock<std::mutex> lock(g_mutex);
        if (!frame || g_refuse || !m_running || frame->width < 1 || frame->height < 1 ||
            frame->width > 8192 || frame->height > 8192 || !frame->yBuffer) {
            ++g_counts.refused;
            return false;
        }
        Job job;
        job.video = true;
        job.width = frame->width;
        job.height = frame->height;
        job.ms = msSinceStart();
        if (frame->type == agora::media::IVideoFrameObserver::FRAME_TYPE_RGBA) {
            if (frame->yStride < frame->width * 4) return refuse();
            job.format = AV_PIX_FMT_RGBA;
            job.strides[0] = frame->width * 4;
            job.planes[0] = tightRows(frame->yBuffer, frame->yStride, frame->width * 4, frame->height);
        } else {
            const int cw = (frame->width + 1) / 2, ch = (frame->height + 1) / 2;
            if (!frame->uBuffer || !frame->vBuffer || frame->yStride < frame->width ||
                frame->uStride < cw || frame->vStride < cw)
                return refuse();
            job.format = AV_PIX_FMT_YUV420P;
            job.strides[0] = frame->width;
            job.strides[1] = job.strides[2] = cw;
            job.planes[0] = tightRows(frame->yBuffer, frame->yStride, frame->width, frame->height);
            job.planes[1] = tightRows(frame->uBuffer, frame->uStride, cw, ch);
            job.planes[2] = tightRows(frame->vBuffer, frame->vStride, cw, ch);
        }
        const uint64_t sum = KtLivoraTest::videoChecksum(*frame);
        ++g_counts.videoFrames;
        g_counts.lastWidth = frame->width;
        g_counts.lastHeight = frame->height;
        g_counts.lastVideoChecksum = sum;
        if (++m_waitingPictures > kMaxWaitingPictures) dropOldest(true);
        m_jobs.push_back(std::move(job));
        lock.unlock();
        m_wake.notify_one();
        return true;
    }
    bool updateAudioData(LivoraAudioFrame* frame) override {
        std::unique_lock<std::mutex> lock(g_mutex);
        if (!frame || g_refuse || !m_running || frame->samples < 0 || frame->channels < 1 ||
            frame->channels > 8 || frame->bytesPerSample != 2 || frame->samplesPerSec < 1 ||
            frame->samples > frame->samplesPerSec * 10) {
            ++g_counts.refused;
            return false;
        }
        const size_t count = static_cast<size_t>(frame->samples) * frame->channels;
        const uint64_t sum = frame->buffer ? fnv(kFnvOffset, frame->buffer, count * 2) : kFnvOffset;
        ++g_counts.audioFrames;
        g_counts.lastAudioChecksum = sum;
        Job job;
        job.rate = frame->samplesPerSec;
        job.channels = frame->channels;
        job.samples.assign(count, 0);
        if (frame->buffer) std::memcpy(job.samples.data(), frame->buffer, count * 2);
        if (++m_waitingSounds > kMaxWaitingSounds) dropOldest(false);
        m_jobs.push_back(std::move(job));
        lock.unlock();
        m_wake.notify_one();
        return true;
    }
    void start() override {
        std::lock_guard<std::mutex> lock(g_mutex);
        ++g_counts.starts;
        if (m_running || m_path.empty()) return;
        auto writer = std::make_unique<KtVoRecorder::MediaWriter>();
        // The client names its next recording after the files that are there.
        writer->setKeepEmptyFile(true);
        QString why;
        if (!writer->openFile(QString::fromStdString(m_path), &why)) {
            qWarning().noquote() << "livora: no recording:" << why;
            return;
        }
        m_writer = std::move(writer);
        m_running = true;
        m_quit = false;
        m_startedAt = std::chrono::steady_clock::now();
        m_thread = std::thread([this] { run(); });
    }
    void stop() override {
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            ++g_counts.stops;
        }
        finish();
    }
    void init(const char* path) override {
        std::lock_guard<std::mutex> lock(g_mutex);
        m_path = path ? path : "";
        g_counts.lastPath = m_path;
    }
    void release() override {
        finish();
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            ++g_counts.released;
            --g_counts.plugins;
        }
        delete this;
    }

private:
    bool refuse() {
        ++g_counts.refused;
        return false;
    }
    int64_t msSinceStart() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - m_startedAt)
            .count();
    }
    void dropOldest(bool video) {
        for (auto it = m_jobs.begin(); it != m_jobs.end(); ++it)
            if (it->video == video) {
                m_jobs.erase(it);
                --(video ? m_waitingPictures : m_waitingSounds);
                return;
            }
    }
    // Ends the recording: what was handed over is written, then the file closed.
    void finish() {
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            if (!m_running) return;
            m_running = false;
            m_quit = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable()) m_thread.join();
        QString why;
        if (m_writer && !m_writer->finish(&why))
            qWarning().noquote() << "livora: the recording" << QString::fromStdString(m_path)
                                 << "is not whole:" << why;
        m_writer.reset();
    }
    void run() {
        bool heard = false;
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(g_mutex);
                m_wake.wait(lock, [this] { return m_quit || !m_jobs.empty(); });
                if (m_jobs.empty()) return;  // quitting, all written
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
                --(job.video ? m_waitingPictures : m_waitingSounds);
            }
            if (job.video) {
                const uint8_t* planes[3] = {job.planes[0].data(), job.planes[1].data(),
                                            job.planes[2].data()};
                // Silence until the channel's sound first comes.
                m_writer->setSilentUntilPicture(!heard);
                m_writer->addPicture(planes, job.strides, job.format, job.width, job.height,
                                     job.ms, 15);
            } else {
                heard = true;
                m_writer->addAudio(job.samples.data(), int(job.samples.size()) / job.channels,
                                   job.rate, job.channels);
            }
            QString why;
            if (m_writer->takeRecordFailure(&why))
                qWarning().noquote() << "livora: recording failed:" << why;
        }
    }

    std::string m_path;
    // Under g_mutex.
    bool m_running = false;
    bool m_quit = false;
    std::deque<Job> m_jobs;
    size_t m_waitingPictures = 0;
    size_t m_waitingSounds = 0;
    std::chrono::steady_clock::time_point m_startedAt;
    std::condition_variable m_wake;
    // Used by the writing thread while it runs, by start and finish otherwise.
    std::unique_ptr<KtVoRecorder::MediaWriter> m_writer;
    std::thread m_thread;
};

}  // namespace

extern "C" IAVFramePlugin* createAVFramePlugin() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_createFails) return nullptr;
    ++g_counts.created;
    ++g_counts.plugins;
    return new Recorder;
}

namespace KtLivoraTest {

Counts counts() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_counts;
}

void setRefuseFrames(bool refuse) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_refuse = refuse;
}

void setCreateFails(bool fails) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_createFails = fails;
}

void reset() {
    std::lock_guard<std::mutex> lock(g_mutex);
    const int alive = g_counts.plugins;
    g_counts = Counts();
    g_counts.plugins = alive;
    g_refuse = false;
    g_createFails = false;
}

uint64_t videoChecksum(const LivoraVideoFrame& f) {
    uint64_t h = kFnvOffset;
    if (f.type == agora::media::IVideoFrameObserver::FRAME_TYPE_RGBA)
        return planeSum(h, f.yBuffer, f.yStride, f.width * 4, f.height);
    const int cw = (f.width + 1) / 2;
    const int ch = (f.height + 1) / 2;
    h = planeSum(h, f.yBuffer, f.yStride, f.width, f.height);
    h = planeSum(h, f.uBuffer, f.uStride, cw, ch);
    return planeSum(h, f.vBuffer, f.vStride, cw, ch);
}

}  // namespace KtLivoraTest
