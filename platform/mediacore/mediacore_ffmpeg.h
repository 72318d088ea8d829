#pragma once

// FFmpeg pieces of the worker: the interrupt every blocking call watches, the
// demuxer open, video frames to I420 and audio frames to the sink's format.
// Each object belongs to one worker thread.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "mediacore.h"

namespace KtMedia {
namespace Internal {

// Read by FFmpeg's interrupt callback on the worker; abort is set from the
// controlling thread. A deadline of 0 means none. A blocking call that lasts
// stallNoticeMs calls the stall hook once (on the worker, from inside the call);
// its end after such a notice calls it again with false.
struct Interrupt {
    std::atomic<bool> abort{false};
    std::atomic<int64_t> deadlineNs{0};
    std::atomic<bool> timedOut{false};
    std::atomic<int64_t> stallAtNs{0};
    std::atomic<bool> stalled{false};
    int stallNoticeMs = 0;  // set by the worker before its first call
    void (*stallHook)(void* opaque, bool stalled) = nullptr;
    void* stallOpaque = nullptr;

    void arm(int timeoutMs);
    void disarm();
    static int callback(void* opaque);
};

// avformat_open_input and avformat_find_stream_info under the interrupt, with
// the options and the whitelist. On failure *ctx stays null.
MediaError openInput(const std::string& url, const OpenOptions& options, Interrupt& interrupt,
                     AVFormatContext** ctx, std::string* detail);

std::string avErrorText(int err);

// Decoder of one stream with the thread count asked for.
AVCodecContext* openDecoder(AVStream* stream, int threads);

// Video frames as I420: yuv420p frames pass by reference, every other format
// goes through one scaler kept for as long as the size and format stay.
class I420Converter {
public:
    I420Converter();
    ~I420Converter();
    I420Converter(const I420Converter&) = delete;
    I420Converter& operator=(const I420Converter&) = delete;
    // Fills the planes of `out`; false when the frame cannot be converted.
    bool convert(const AVFrame* frame, VideoFrame& out);

private:
    SwsContext* m_sws = nullptr;
    AVFrame* m_buffer = nullptr;
};

// Audio frames to 16-bit interleaved samples at the sink's rate and channel
// count; a speed other than 1 resamples (the pitch follows the speed).
class AudioConverter {
public:
    AudioConverter() = default;
    ~AudioConverter();
    AudioConverter(const AudioConverter&) = delete;
    AudioConverter& operator=(const AudioConverter&) = delete;
    void setTarget(int sampleRate, int channels);
    void setSpeed(double speed);
    void reset();  // after a seek: no samples of the old place come out
    // Appends the converted samples to `out`; false when no resampler can be made.
    bool convert(const AVFrame* frame, std::vector<uint8_t>& out);

private:
    bool rebuild(const AVFrame* frame);

    SwrContext* m_swr = nullptr;
    int m_outRate = 48000;
    int m_outChannels = 2;
    double m_speed = 1.0;
    int m_inRate = 0;
    int m_inFormat = -1;
    AVChannelLayout m_inLayout{};
};

}  // namespace Internal
}  // namespace KtMedia
