/*
 * Checks whether a local file holds playable audio and how long it lasts. The probe opens the
 * container, picks the best audio stream, opens its decoder and takes the length from the headers
 * where they state one. It then decodes: a single frame as proof when the length is known, or the
 * whole stream, counting samples, when it is not. Owning pointers release the FFmpeg objects on
 * each early return, and the result carries either a length or an error text.
 */
#include "rtcsdk_mediafile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

#include <memory>

namespace KtRtcInternal {

namespace {

// These deleters take the pointer by value because the FFmpeg functions want its address and set
// it to null; here they clear just the local copy.
struct InputCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecFreer {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct PacketFreer {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameFreer {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};

// Decodes packets of the stream until one frame comes out; also counts every
// decoded sample when `countAll`, for containers that state no duration.
bool decodeAudio(AVFormatContext* input, int streamIndex, AVCodecContext* codec, bool countAll,
                 int64_t& samples) {
    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    if (!packet || !frame) return false;
    bool decoded = false;
    bool draining = false;
    // Without countAll the search gives up after 64 rounds, and packets of other streams count
    // towards that. With it, the loop runs to the end of the file.
    for (int packets = 0; countAll || packets < 64; ++packets) {
        if (!draining) {
            const int r = av_read_frame(input, packet.get());
            if (r < 0) {
                draining = true;
                avcodec_send_packet(codec, nullptr);
            } else {
                if (packet->stream_index == streamIndex) avcodec_send_packet(codec, packet.get());
                av_packet_unref(packet.get());
            }
        }
        int r;
        while ((r = avcodec_receive_frame(codec, frame.get())) == 0) {
            decoded = true;
            // nb_samples is per channel, so the sum divided by the sample rate is a time whatever
            // the channel count.
            samples += frame->nb_samples;
            av_frame_unref(frame.get());
            if (!countAll) return true;
        }
        // EAGAIN asks for more input, which cannot come while draining; any other result then
        // means the decoder has given its last frame.
        if (draining && r != AVERROR(EAGAIN)) break;
    }
    return decoded;
}

}  // namespace

MediaProbe probeMediaFile(const std::string& path) {
    MediaProbe probe;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* raw = nullptr;
    const int opened = avformat_open_input(&raw, path.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) {
        probe.error = "cannot open " + path;
        return probe;
    }
    // Ownership starts here, after the check: a failed open has already freed the context.
    std::unique_ptr<AVFormatContext, InputCloser> input(raw);
    if (avformat_find_stream_info(input.get(), nullptr) < 0) {
        probe.error = "no stream information in " + path;
        return probe;
    }
    const AVCodec* decoder = nullptr;
    const int index = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    // The index alone is not enough, as an audio stream may be found with no decoder present for
    // it.
    if (index < 0 || !decoder) {
        probe.error = "no audio in " + path;
        return probe;
    }
    AVStream* stream = input->streams[index];
    std::unique_ptr<AVCodecContext, CodecFreer> codec(avcodec_alloc_context3(decoder));
    if (!codec || avcodec_parameters_to_context(codec.get(), stream->codecpar) < 0 ||
        avcodec_open2(codec.get(), decoder, nullptr) < 0) {
        probe.error = "cannot open the decoder for " + path;
        return probe;
    }

    int64_t durationMs = -1;
    // The container's duration is in microseconds, and adding 500 rounds to the nearest
    // millisecond: 1,234,567 becomes 1235. The stream's own duration, in its time base, is the
    // second choice.
    if (input->duration != AV_NOPTS_VALUE && input->duration > 0)
        durationMs = (input->duration + 500) / 1000;
    else if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        durationMs = av_rescale_q(stream->duration, stream->time_base, AVRational{1, 1000});

    int64_t samples = 0;
    const bool countAll = durationMs < 0;
    if (!decodeAudio(input.get(), index, codec.get(), countAll, samples)) {
        probe.error = "cannot decode " + path;
        return probe;
    }
    // 96000 samples at 48000 Hz give 2000 ms. The rate is read after decoding, when the decoder
    // knows it.
    if (countAll && codec->sample_rate > 0) durationMs = samples * 1000 / codec->sample_rate;
    // Also refuses a stated duration that rounds to 0, and one that would not fit the int it is
    // stored in.
    if (durationMs <= 0 || durationMs > INT32_MAX) {
        probe.error = "no playable length in " + path;
        return probe;
    }
    probe.ok = true;
    probe.durationMs = static_cast<int>(durationMs);
    return probe;
}

}  // namespace KtRtcInternal
