// FFmpeg pieces of the worker. No log callback is installed here: the
// client's FFmpeg log belongs to the client.
#include "mediacore_ffmpeg.h"
#include "packedscale.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cctype>
#include <cmath>

extern "C" {
#include <libavutil/imgutils.h>
}

Q_LOGGING_CATEGORY(lcMediaFfmpeg, "ktvo.mediacore")

#if defined(__SANITIZE_THREAD__)
#define KTVO_MEDIA_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KTVO_MEDIA_TSAN 1
#endif
#endif

namespace KtMedia {

namespace {

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

bool protocolAllowed(const std::string& url, const std::string& whitelist) {
    // A scheme is a letter and then letters, digits, '+', '-' or '.'; one letter
    // before the colon is a drive, so that is a file path.
    std::string scheme = "file";
    const size_t colon = url.find(':');
    if (colon != std::string::npos && colon >= 2 && std::isalpha((unsigned char)url[0])) {
        bool valid = true;
        for (size_t i = 1; i < colon && valid; ++i) {
            const unsigned char c = (unsigned char)url[i];
            valid = std::isalnum(c) || c == '+' || c == '-' || c == '.';
        }
        if (valid) scheme = lower(url.substr(0, colon));
    }
    size_t start = 0;
    while (start <= whitelist.size()) {
        size_t comma = whitelist.find(',', start);
        if (comma == std::string::npos) comma = whitelist.size();
        if (lower(trimmed(whitelist.substr(start, comma - start))) == scheme) return true;
        start = comma + 1;
    }
    return false;
}

std::string loggableUrl(const std::string& url) {
    std::string out = url.substr(0, url.find_first_of("?#"));
    const size_t scheme = out.find("://");
    if (scheme != std::string::npos) {
        const size_t hostStart = scheme + 3;
        const size_t pathStart = out.find('/', hostStart);
        const size_t at = out.rfind('@', pathStart == std::string::npos ? out.size() : pathStart);
        if (at != std::string::npos && at >= hostStart) out.erase(hostStart, at + 1 - hostStart);
    }
    if (out.size() < url.size() && url.find('?') != std::string::npos) out += "?…";
    return out;
}

namespace Internal {

namespace {
int64_t nowNs() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
}
}  // namespace

void Interrupt::arm(int timeoutMs) {
    timedOut.store(false);
    const int64_t now = nowNs();
    stallAtNs.store(stallNoticeMs > 0 ? now + int64_t(stallNoticeMs) * 1000000 : 0);
    deadlineNs.store(timeoutMs > 0 ? now + int64_t(timeoutMs) * 1000000 : 0);
}

void Interrupt::disarm() {
    deadlineNs.store(0);
    stallAtNs.store(0);
    if (stalled.exchange(false) && stallHook && !abort.load()) stallHook(stallOpaque, false);
}

int Interrupt::callback(void* opaque) {
    Interrupt* self = static_cast<Interrupt*>(opaque);
    if (self->abort.load()) return 1;
    const int64_t stallAt = self->stallAtNs.load();
    const int64_t deadline = self->deadlineNs.load();
    if (stallAt == 0 && deadline == 0) return 0;
    const int64_t now = nowNs();
    if (stallAt != 0 && now >= stallAt && !self->stalled.exchange(true) && self->stallHook)
        self->stallHook(self->stallOpaque, true);
    if (deadline == 0 || now < deadline) return 0;
    self->timedOut.store(true);
    return 1;
}

std::string avErrorText(int err) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(err, text, sizeof text);
    return text;
}

namespace {

MediaError openError(int ret, const Interrupt& interrupt) {
    if (interrupt.timedOut.load()) return MediaError::TimedOut;
    if (ret == AVERROR(ENOENT) || ret == AVERROR_HTTP_NOT_FOUND) return MediaError::NotFound;
    if (ret == AVERROR_PROTOCOL_NOT_FOUND) return MediaError::ProtocolNotAllowed;
    return MediaError::OpenFailed;
}

}  // namespace

MediaError openInput(const std::string& url, const OpenOptions& options, Interrupt& interrupt,
                     AVFormatContext** ctx, std::string* detail) {
    *ctx = nullptr;
    if (url.empty()) {
        *detail = "empty url";
        return MediaError::InvalidUrl;
    }
    if (!protocolAllowed(url, options.protocolWhitelist)) {
        *detail = "protocol not in \"" + options.protocolWhitelist + "\"";
        return MediaError::ProtocolNotAllowed;
    }
    AVFormatContext* fmt = avformat_alloc_context();
    if (!fmt) {
        *detail = "out of memory";
        return MediaError::OpenFailed;
    }
    fmt->interrupt_callback.callback = &Interrupt::callback;
    fmt->interrupt_callback.opaque = &interrupt;

    AVDictionary* dict = nullptr;
    for (const auto& option : options.formatOptions) {
        // The whitelist is ours to set; nothing from the caller widens it.
        const std::string key = lower(option.first);
        if (key == "protocol_whitelist" || key == "protocol_blacklist") continue;
        av_dict_set(&dict, option.first.c_str(), option.second.c_str(), 0);
    }
    av_dict_set(&dict, "protocol_whitelist", options.protocolWhitelist.c_str(), 0);

    interrupt.arm(options.openTimeoutMs);
    int ret = avformat_open_input(&fmt, url.c_str(), nullptr, &dict);
    if (ret >= 0) {
        const AVDictionaryEntry* unused = nullptr;
        while ((unused = av_dict_get(dict, "", unused, AV_DICT_IGNORE_SUFFIX)))
            qCInfo(lcMediaFfmpeg) << "demuxer option not used:" << unused->key;
    }
    av_dict_free(&dict);
    if (ret < 0) {
        interrupt.disarm();
        *detail = avErrorText(ret);
        return openError(ret, interrupt);  // avformat_open_input freed the context
    }
    ret = avformat_find_stream_info(fmt, nullptr);
    interrupt.disarm();
    if (ret < 0) {
        *detail = avErrorText(ret);
        const MediaError error = openError(ret, interrupt);
        avformat_close_input(&fmt);
        return error;
    }
    *ctx = fmt;
    return MediaError::None;
}

AVCodecContext* openDecoder(AVStream* stream, int threads) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) {
        qCWarning(lcMediaFfmpeg) << "no decoder for codec"
                                 << avcodec_get_name(stream->codecpar->codec_id);
        return nullptr;
    }
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    if (!ctx) return nullptr;
    if (avcodec_parameters_to_context(ctx, stream->codecpar) < 0) {
        avcodec_free_context(&ctx);
        return nullptr;
    }
    ctx->pkt_timebase = stream->time_base;
#if defined(KTVO_MEDIA_TSAN)
    // FFmpeg's frame threads hand pictures over through atomics of the
    // uninstrumented library, which ThreadSanitizer cannot see: under it the
    // worker decodes alone, so what it reports is ours.
    threads = 1;
#endif
    ctx->thread_count = std::max(1, threads);
    const int ret = avcodec_open2(ctx, codec, nullptr);
    if (ret < 0) {
        qCWarning(lcMediaFfmpeg) << "decoder" << codec->name
                                 << "did not open:" << avErrorText(ret).c_str();
        avcodec_free_context(&ctx);
        return nullptr;
    }
    return ctx;
}

// ---- I420 ------------------------------------------------------------------------

I420Converter::I420Converter() = default;

I420Converter::~I420Converter() {
    sws_freeContext(m_sws);
    av_frame_free(&m_buffer);
}

bool I420Converter::convert(const AVFrame* frame, VideoFrame& out) {
    out.width = frame->width;
    out.height = frame->height;
    if (frame->format == AV_PIX_FMT_YUV420P) {
        for (int i = 0; i < 3; ++i) {
            out.data[i] = frame->data[i];
            out.stride[i] = frame->linesize[i];
        }
        out.converted = false;
        return true;
    }
    m_sws = sws_getCachedContext(m_sws, frame->width, frame->height, AVPixelFormat(frame->format),
                                 frame->width, frame->height, AV_PIX_FMT_YUV420P, SWS_BILINEAR,
                                 nullptr, nullptr, nullptr);
    if (!m_sws) {
        qCWarning(lcMediaFfmpeg) << "no scaler from"
                                 << av_get_pix_fmt_name(AVPixelFormat(frame->format)) << "to I420";
        return false;
    }
    if (!m_buffer || m_buffer->width != frame->width || m_buffer->height != frame->height) {
        av_frame_free(&m_buffer);
        m_buffer = av_frame_alloc();
        if (!m_buffer) return false;
        m_buffer->format = AV_PIX_FMT_YUV420P;
        m_buffer->width = frame->width;
        m_buffer->height = frame->height;
        if (av_frame_get_buffer(m_buffer, 32) < 0) {
            av_frame_free(&m_buffer);
            return false;
        }
    }
    sws_scale(m_sws, frame->data, frame->linesize, 0, frame->height, m_buffer->data,
              m_buffer->linesize);
    for (int i = 0; i < 3; ++i) {
        out.data[i] = m_buffer->data[i];
        out.stride[i] = m_buffer->linesize[i];
    }
    out.converted = true;
    return true;
}

// ---- Audio -----------------------------------------------------------------------

AudioConverter::~AudioConverter() {
    swr_free(&m_swr);
    av_channel_layout_uninit(&m_inLayout);
}

void AudioConverter::setTarget(int sampleRate, int channels) {
    if (sampleRate == m_outRate && channels == m_outChannels) return;
    m_outRate = sampleRate;
    m_outChannels = channels;
    swr_free(&m_swr);
}

void AudioConverter::setSpeed(double speed) {
    if (speed == m_speed) return;
    m_speed = speed;
    swr_free(&m_swr);
}

void AudioConverter::reset() {
    swr_free(&m_swr);
}

bool AudioConverter::rebuild(const AVFrame* frame) {
    swr_free(&m_swr);
    av_channel_layout_uninit(&m_inLayout);
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame->ch_layout.nb_channels <= 0)
        av_channel_layout_default(&m_inLayout, std::max(1, frame->ch_layout.nb_channels));
    else
        av_channel_layout_copy(&m_inLayout, &frame->ch_layout);
    m_inRate = frame->sample_rate;
    m_inFormat = frame->format;
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, m_outChannels);
    // Claiming a faster input rate makes fewer output samples: playback at speed.
    const int declaredRate = std::max(1, int(std::lround(frame->sample_rate * m_speed)));
    int ret = swr_alloc_set_opts2(&m_swr, &outLayout, AV_SAMPLE_FMT_S16, m_outRate, &m_inLayout,
                                  AVSampleFormat(frame->format), declaredRate, 0, nullptr);
    av_channel_layout_uninit(&outLayout);
    if (ret >= 0) ret = swr_init(m_swr);
    if (ret < 0) {
        qCWarning(lcMediaFfmpeg) << "no resampler for" << frame->sample_rate << "Hz"
                                 << av_get_sample_fmt_name(AVSampleFormat(frame->format)) << ":"
                                 << avErrorText(ret).c_str();
        swr_free(&m_swr);
        return false;
    }
    return true;
}

bool AudioConverter::convert(const AVFrame* frame, std::vector<uint8_t>& out) {
    if (frame->sample_rate <= 0 || frame->nb_samples <= 0) return true;
    if (!m_swr || frame->sample_rate != m_inRate || frame->format != m_inFormat ||
        av_channel_layout_compare(&frame->ch_layout, &m_inLayout) != 0) {
        if (!rebuild(frame)) return false;
    }
    const int room = swr_get_out_samples(m_swr, frame->nb_samples);
    if (room <= 0) return true;
    const size_t frameBytes = size_t(m_outChannels) * 2;
    const size_t old = out.size();
    out.resize(old + size_t(room) * frameBytes);
    uint8_t* dst = out.data() + old;
    const int got = swr_convert(
        m_swr, &dst, room, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    out.resize(old + size_t(std::max(0, got)) * frameBytes);
    return got >= 0;
}

}  // namespace Internal

// ---- RGBA for painting stand-ins ---------------------------------------------------

RgbaConverter::RgbaConverter() : m_scaler(std::make_unique<PackedScaler>()) {}

RgbaConverter::~RgbaConverter() {
    sws_freeContext(m_sws);
}

bool RgbaConverter::convert(const VideoFrame& frame, uint8_t* dst, int dstStride) {
    if (frame.width <= 0 || frame.height <= 0 || !frame.data[0] || !frame.data[1] || !frame.data[2])
        return false;
    m_sws = sws_getCachedContext(m_sws, frame.width, frame.height, AV_PIX_FMT_YUV420P, frame.width,
                                 frame.height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr,
                                 nullptr);
    if (!m_sws) return false;
    // The scaler reads four plane entries, whatever the format.
    const uint8_t* srcPlanes[4] = {frame.data[0], frame.data[1], frame.data[2], nullptr};
    const int srcStrides[4] = {frame.stride[0], frame.stride[1], frame.stride[2], 0};
    uint8_t* dstPlanes[4] = {dst, nullptr, nullptr, nullptr};
    const int dstStrides[4] = {dstStride, 0, 0, 0};
    return m_scaler->scale(m_sws, srcPlanes, srcStrides, frame.height, AV_PIX_FMT_RGBA, frame.width,
                           frame.height, dstPlanes, dstStrides) > 0;
}

const char* stateName(PlayerState state) {
    switch (state) {
        case PlayerState::Idle:
            return "idle";
        case PlayerState::Opening:
            return "opening";
        case PlayerState::Ready:
            return "ready";
        case PlayerState::Playing:
            return "playing";
        case PlayerState::Paused:
            return "paused";
        case PlayerState::Ended:
            return "ended";
        case PlayerState::Failed:
            return "failed";
    }
    return "unknown";
}

const char* errorName(MediaError error) {
    switch (error) {
        case MediaError::None:
            return "none";
        case MediaError::InvalidUrl:
            return "invalid_url";
        case MediaError::ProtocolNotAllowed:
            return "protocol_not_allowed";
        case MediaError::NotFound:
            return "not_found";
        case MediaError::TimedOut:
            return "timed_out";
        case MediaError::OpenFailed:
            return "open_failed";
        case MediaError::NoStream:
            return "no_stream";
        case MediaError::DecoderFailed:
            return "decoder_failed";
        case MediaError::ReadFailed:
            return "read_failed";
    }
    return "unknown";
}

}  // namespace KtMedia
