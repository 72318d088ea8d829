// The recording stand-in: takes frames while started and writes one line per
// frame to its file; counts everything for the tests.
#include <cinttypes>
#include <cstdio>
#include <mutex>
#include <string>

#include "livora_testcontrol.h"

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

class Recorder final : public IAVFramePlugin {
public:
    bool updateVideoData(LivoraVideoFrame* frame) override {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!frame || g_refuse || !m_file || frame->width < 1 || frame->height < 1) {
            ++g_counts.refused;
            return false;
        }
        const uint64_t sum = KtLivoraTest::videoChecksum(*frame);
        std::fprintf(m_file, "V %d %d %016" PRIx64 "\n", frame->width, frame->height, sum);
        ++g_counts.videoFrames;
        g_counts.lastWidth = frame->width;
        g_counts.lastHeight = frame->height;
        g_counts.lastVideoChecksum = sum;
        return true;
    }
    bool updateAudioData(LivoraAudioFrame* frame) override {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!frame || g_refuse || !m_file || frame->samples < 0 || frame->channels < 0 ||
            frame->bytesPerSample < 0) {
            ++g_counts.refused;
            return false;
        }
        const size_t bytes =
            static_cast<size_t>(frame->samples) * frame->channels * frame->bytesPerSample;
        const uint64_t sum = frame->buffer ? fnv(kFnvOffset, frame->buffer, bytes) : kFnvOffset;
        std::fprintf(m_file, "A %d %d %d %016" PRIx64 "\n", frame->samples, frame->channels,
                     frame->samplesPerSec, sum);
        ++g_counts.audioFrames;
        g_counts.lastAudioChecksum = sum;
        return true;
    }
    void start() override {
        std::lock_guard<std::mutex> lock(g_mutex);
        ++g_counts.starts;
        if (m_file || m_path.empty()) return;
        m_file = std::fopen(m_path.c_str(), "w");
        if (m_file) std::fputs("KTLIVORA 1\n", m_file);
    }
    void stop() override {
        std::lock_guard<std::mutex> lock(g_mutex);
        ++g_counts.stops;
        close();
    }
    void init(const char* path) override {
        std::lock_guard<std::mutex> lock(g_mutex);
        m_path = path ? path : "";
        g_counts.lastPath = m_path;
    }
    void release() override {
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            close();
            ++g_counts.released;
            --g_counts.plugins;
        }
        delete this;
    }

private:
    void close() {
        if (!m_file) return;
        std::fclose(m_file);
        m_file = nullptr;
    }

    std::string m_path;
    FILE* m_file = nullptr;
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
