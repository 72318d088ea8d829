// The clock-only sink: no device, no thread. What is written drains at the
// output rate while not paused; an empty sink stops its clock like a device
// that runs dry.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "mediacore_sink.h"

namespace KtMedia {
namespace Internal {
namespace {

using Clock = std::chrono::steady_clock;

class NullSink final : public AudioSink {
public:
    // Takes the format unchanged and starts the clock here. The later divisions by frame size and
    // byte rate need a nonzero rate and channel count.
    bool start(AudioFormat& format) override {
        m_format = format;
        m_last = Clock::now();
        return true;
    }
    size_t write(const uint8_t*, size_t bytes) override {
        advance();
        const int frameBytes = m_format.channels * 2;
        // Played bytes are settled first, so this is the room right now. At 48000 Hz stereo the
        // capacity is 96000 bytes; with 95990 queued, the 10 left are cut to 8, two whole frames.
        const int64_t room = std::max<int64_t>(0, bytesFor(kCapacityUs) - (m_written - m_played));
        const int64_t take = std::min<int64_t>(int64_t(bytes), room) / frameBytes * frameBytes;
        m_written += take;
        return size_t(take);
    }
    int64_t queuedUs() override {
        advance();
        return (m_written - m_played) * 1000000 / m_format.bytesPerSecond();
    }
    int64_t capacityUs() const override { return kCapacityUs; }
    void setPaused(bool paused) override {
        // Time up to now is charged under the old state before the flag changes.
        advance();
        m_paused = paused;
    }
    void flush() override {
        advance();
        m_written = m_played;
    }
    const char* name() const override { return "null"; }

private:
    static constexpr int64_t kCapacityUs = 500000;

    int64_t bytesFor(int64_t us) const { return us * m_format.bytesPerSecond() / 1000000; }
    void advance() {
        const Clock::time_point now = Clock::now();
        if (!m_paused) {
            const int64_t us =
                std::chrono::duration_cast<std::chrono::microseconds>(now - m_last).count();
            // Whole bytes only; the remainder stays in m_last.
            const int64_t bytes = bytesFor(us);
            m_played = std::min(m_written, m_played + bytes);
            // Nothing is left to play, so the idle time is dropped; otherwise the next write would
            // seem partly played on arrival.
            if (m_played == m_written) {
                m_last = now;
                return;
            }
            // At 192000 bytes per second, 7 us give 1 byte; m_last moves 5 us and the other 2
            // count next time.
            m_last += std::chrono::microseconds(bytes * 1000000 / m_format.bytesPerSecond());
            return;
        }
        m_last = now;
    }

    AudioFormat m_format;
    Clock::time_point m_last;
    int64_t m_written = 0;
    int64_t m_played = 0;
    bool m_paused = false;
};

}  // namespace

std::unique_ptr<AudioSink> createNullSink() {
    return std::make_unique<NullSink>();
}

// A null result means no audio at all, while a missing device under Auto still gives a running
// clock. A Qt sink that later fails in start() is not replaced here.
std::unique_ptr<AudioSink> createAudioSink(AudioSinkKind kind) {
    if (kind == AudioSinkKind::None) return nullptr;
    const char* env = std::getenv("KTVO_AUDIO_SINK");
    if (kind == AudioSinkKind::Auto && !(env && std::strcmp(env, "null") == 0)) {
        if (std::unique_ptr<AudioSink> qt = createQtSink()) return qt;
    }
    return createNullSink();
}

}  // namespace Internal
}  // namespace KtMedia
