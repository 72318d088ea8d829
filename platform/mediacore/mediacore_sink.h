#pragma once

// Audio sinks of the core. The worker writes 16-bit interleaved samples and
// reads back how much is still queued, which is the audio clock. A sink is
// used by one worker only.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "mediacore.h"

namespace KtMedia {
namespace Internal {

struct AudioFormat {
    int sampleRate = 48000;
    int channels = 2;
    int bytesPerSecond() const { return sampleRate * channels * 2; }
};

class AudioSink {
public:
    virtual ~AudioSink() = default;
    // May change `format` to one the device takes; false: the sink cannot play.
    virtual bool start(AudioFormat& format) = 0;
    // Bytes taken (whole frames), never more than there is room for.
    virtual size_t write(const uint8_t* data, size_t bytes) = 0;
    // Written but not yet played, in microseconds of output.
    virtual int64_t queuedUs() = 0;
    virtual int64_t capacityUs() const = 0;
    virtual void setPaused(bool paused) = 0;
    // Drops everything queued (a seek).
    virtual void flush() = 0;
    virtual const char* name() const = 0;
};

// Plays nothing: what is written drains in real time while not paused, so the
// clock runs as it would on a device.
std::unique_ptr<AudioSink> createNullSink();
// QAudioOutput on a thread of its own; null when there is no output device or
// no application object.
std::unique_ptr<AudioSink> createQtSink();
// Auto picks the Qt sink when a device exists and KTVO_AUDIO_SINK is not "null".
std::unique_ptr<AudioSink> createAudioSink(AudioSinkKind kind);

// Counts a thread of the core for liveThreads().
void threadStarted();
void threadEnded();

}  // namespace Internal
}  // namespace KtMedia
