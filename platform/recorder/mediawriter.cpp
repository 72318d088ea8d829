/*
 * Encodes pictures to H.264 and sound to AAC once, and writes the same packets to the recording
 * file and, when one is open, to a push. openFile and openPush only open the containers; the first
 * picture starts the encoders and writes the headers, because its size fixes the video's. After
 * that a picture goes through the scaler and sound through the resampler, then both take the path
 * encoder, drain, write. finish flushes the encoders and closes the outputs. A failed push leaves
 * the file running; an encoder failure ends both. Failure texts wait in members until the owner
 * takes them.
 */
#include "mediawriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libavutil/time.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <QDebug>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cstdarg>

namespace KtVoRecorder {

namespace {

// Sound of other rates is resampled to this one, and m_soundSamples counts in it: 44100 samples
// are one second of track.
constexpr int kSoundRate = 44100;

QString avError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

void libraryLine(void* object, int level, const char* format, va_list args) {
    // FFmpeg hands its callback messages of all levels, so the level set in routeLibraryLog has to
    // be applied here.
    if (level > av_log_get_level()) return;
    char line[1024];
    int prefix = 1;
    av_log_format_line(object, level, format, args, line, sizeof line, &prefix);
    QString text = QString::fromUtf8(line).trimmed();
    // A failed connection's text names its address: never with its query.
    static const QRegularExpression query(QStringLiteral("\\?\\S*"));
    // The match runs to the next blank: "a?k=1 failed" becomes "a?(query) failed".
    text.replace(query, QStringLiteral("?(query)"));
    qWarning().noquote() << "ffmpeg:" << text;
}

}  // namespace

void MediaWriter::routeLibraryLog() {
    av_log_set_level(AV_LOG_WARNING);
    av_log_set_callback(&libraryLine);
}

// One container being written. ctx is null until openOutput succeeds and again after closeOutput.
// There is no destructor: whoever drops an Output has to have its context freed first.
struct MediaWriter::Output {
    AVFormatContext* ctx = nullptr;
    AVStream* video = nullptr;
    AVStream* audio = nullptr;
    bool push = false;
    // A muxer takes neither packets nor a trailer before its header, so write and finish both look
    // at this.
    bool headerWritten = false;
    // Once set, write skips the output and finish closes it without a trailer.
    bool failed = false;
    QString name;  // path, or the address's log form
};

MediaWriter::MediaWriter() = default;

// Closes, without trailers, what finish has not closed; after finish both calls return at once
// because ctx is null. The encoder and frame pointers may still be null here when no picture ever
// came.
MediaWriter::~MediaWriter() {
    if (m_file) closeOutput(m_file.get(), false);
    if (m_push) closeOutput(m_push.get(), false);
    avcodec_free_context(&m_video);
    avcodec_free_context(&m_audio);
    av_frame_free(&m_picture);
    av_frame_free(&m_sound);
    av_packet_free(&m_packet);
    sws_freeContext(m_scaler);
    swr_free(&m_resampler);
    if (m_fifo) av_audio_fifo_free(m_fifo);
}

// User name, password and fragment go as well as the query. A text that does not parse is replaced
// whole and not echoed.
QString MediaWriter::loggable(const QString& url) {
    const QUrl parsed(url);
    if (!parsed.isValid()) return QStringLiteral("(an address that does not parse)");
    return parsed.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
}

// FFmpeg polls this during blocking network calls, and 1 makes the call give up. A deadline of 0
// means no limit. m_abort stays set, so later network calls of this writer end too.
int MediaWriter::interrupted(void* self) {
    auto* writer = static_cast<MediaWriter*>(self);
    if (writer->m_abort) return 1;
    const int64_t deadline = writer->m_deadlineMs;
    return deadline > 0 && av_gettime_relative() / 1000 > deadline ? 1 : 0;
}

// Opens `out` as `format` at `target`, through the listed protocols only;
// a push's connection gives up at the network time-out.
bool MediaWriter::openOutput(Output* out, const char* format, const QByteArray& target,
                             const char* protocols, QString* error) {
    int r = avformat_alloc_output_context2(&out->ctx, nullptr, format, target.constData());
    if (r < 0 || !out->ctx) {
        *error = QStringLiteral("no %1 writer: %2").arg(QLatin1String(format), avError(r));
        return false;
    }
    const AVIOInterruptCB callback{&MediaWriter::interrupted, this};
    // Only a push gets the callback, here and in avio_open2; neither the deadline nor m_abort can
    // cut short a write to the file.
    if (out->push) out->ctx->interrupt_callback = callback;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", protocols, 0);
    armDeadline(out);
    r = avio_open2(&out->ctx->pb, target.constData(), AVIO_FLAG_WRITE,
                   out->push ? &callback : nullptr, &options);
    m_deadlineMs = 0;
    av_dict_free(&options);
    if (r < 0) {
        *error = QStringLiteral("cannot write to %1: %2").arg(out->name, avError(r));
        // The Output would not free the context itself when the caller drops it.
        avformat_free_context(out->ctx);
        out->ctx = nullptr;
        return false;
    }
    return true;
}

// Sets the time limit for the next blocking call on the monotonic clock: at 10000 ms with a
// time-out of 5000 it is 15000. Callers set it back to 0 after the call, so that a stale limit
// does not break off a later one.
void MediaWriter::armDeadline(const Output* out) {
    m_deadlineMs = out->push ? av_gettime_relative() / 1000 + m_networkTimeoutMs : 0;
}

// Opens the container but writes no header, as the picture size is not known yet. m_file is set
// only on success, so a failed try can be repeated with another path.
bool MediaWriter::openFile(const QString& path, QString* error) {
    if (m_file) {
        *error = QStringLiteral("a file is open already");
        return false;
    }
    auto out = std::make_unique<Output>();
    out->name = path;
    // The container follows the name: the AI lessons' recordings are named
    // ".flv", the recorder's ".mp4". As a file whatever the text looks like:
    // no other protocol opens it.
    const char* format = path.endsWith(QLatin1String(".flv"), Qt::CaseInsensitive) ? "flv" : "mp4";
    if (!openOutput(out.get(), format, "file:" + QFile::encodeName(path), "file", error))
        return false;
    m_file = std::move(out);
    return true;
}

bool MediaWriter::openPush(const QString& url, int timeoutMs, QString* error) {
    const QString scheme = QUrl(url).scheme().toLower();
    if (scheme != QLatin1String("rtmp") && scheme != QLatin1String("file")) {
        *error = QStringLiteral("an address of scheme \"%1\" is not pushed").arg(scheme);
        return false;
    }
    if (m_push) {
        *error = QStringLiteral("a push is open already");
        return false;
    }
    auto out = std::make_unique<Output>();
    out->push = true;
    out->name = loggable(url);
    // Has to be stored before openOutput, whose armDeadline reads it.
    m_networkTimeoutMs = timeoutMs;
    // The RTMP protocol opens a TCP connection underneath, so the list needs both names.
    if (!openOutput(out.get(), "flv", url.toUtf8(), "file,rtmp,tcp", error)) return false;
    m_push = std::move(out);
    return true;
}

// Runs on the first picture. After a failure the objects made so far stay in the members, and the
// destructor frees them.
bool MediaWriter::startEncoders(int width, int height, int fps, QString* error) {
    // YUV 4:2:0 keeps one colour sample for two by two pixels, so both sides must be even: 1365 x
    // 767 becomes 1364 x 766, and a side of 1 becomes 2.
    m_width = qMax(2, width & ~1);
    m_height = qMax(2, height & ~1);
    // libx264 comes first because the preset and tune below are its own options; another H.264
    // encoder runs without them.
    const AVCodec* h264 = avcodec_find_encoder_by_name("libx264");
    if (!h264) h264 = avcodec_find_encoder(AV_CODEC_ID_H264);
    const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!h264 || !aac) {
        *error = QStringLiteral("no H.264 or AAC encoder");
        return false;
    }
    m_video = avcodec_alloc_context3(h264);
    m_audio = avcodec_alloc_context3(aac);
    m_picture = av_frame_alloc();
    m_sound = av_frame_alloc();
    m_packet = av_packet_alloc();
    if (!m_video || !m_audio || !m_picture || !m_sound || !m_packet) {
        *error = QStringLiteral("out of memory for the encoders");
        return false;
    }
    m_video->width = m_width;
    m_video->height = m_height;
    // Counting in milliseconds lets addPicture use its ms as the timestamp unchanged, so pictures
    // may come at uneven intervals whatever framerate says.
    m_video->time_base = AVRational{1, 1000};
    m_video->framerate = AVRational{fps, 1};
    m_video->pix_fmt = AV_PIX_FMT_YUV420P;
    // Counted in pictures, not time: at 30 pictures a second a key frame comes at the latest after
    // 60.
    m_video->gop_size = fps * 2;
    // Without B-frames the packets leave the encoder in the order the pictures are shown.
    m_video->max_b_frames = 0;
    m_video->thread_count = 2;
    // MP4 and FLV carry the codec setup in their header data. With this flag it is ready once the
    // encoder is open, in time for startOutput to copy it.
    m_video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    if (qstrcmp(h264->name, "libx264") == 0) {
        av_dict_set(&options, "preset", "ultrafast", 0);
        av_dict_set(&options, "tune", "zerolatency", 0);
    }
    int r = avcodec_open2(m_video, h264, &options);
    av_dict_free(&options);
    if (r < 0) {
        *error = QStringLiteral("H.264 encoder for %1 x %2: %3").arg(m_width).arg(m_height).arg(avError(r));
        return false;
    }
    m_audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
    m_audio->sample_rate = kSoundRate;
    av_channel_layout_default(&m_audio->ch_layout, 2);
    m_audio->bit_rate = 96000;
    m_audio->time_base = AVRational{1, kSoundRate};
    m_audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    r = avcodec_open2(m_audio, aac, nullptr);
    if (r < 0) {
        *error = QStringLiteral("AAC encoder: %1").arg(avError(r));
        return false;
    }
    m_picture->format = AV_PIX_FMT_YUV420P;
    m_picture->width = m_width;
    m_picture->height = m_height;
    m_sound->format = AV_SAMPLE_FMT_FLTP;
    m_sound->sample_rate = kSoundRate;
    // The AAC encoder wants frames of one fixed size; encodeQueuedAudio and fillSilence both cut
    // the sound to this length.
    m_sound->nb_samples = m_audio->frame_size > 0 ? m_audio->frame_size : 1024;
    av_channel_layout_copy(&m_sound->ch_layout, &m_audio->ch_layout);
    // A starting size only: av_audio_fifo_write enlarges the queue when more comes in.
    m_fifo = av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, 2, m_sound->nb_samples * 4);
    if (av_frame_get_buffer(m_picture, 0) < 0 || av_frame_get_buffer(m_sound, 0) < 0 || !m_fifo) {
        *error = QStringLiteral("out of memory for the frames");
        return false;
    }
    return true;
}

// Needs open encoders, since the stream parameters are copied from them.
bool MediaWriter::startOutput(Output* out, QString* error) {
    out->video = avformat_new_stream(out->ctx, nullptr);
    out->audio = avformat_new_stream(out->ctx, nullptr);
    if (!out->video || !out->audio ||
        avcodec_parameters_from_context(out->video->codecpar, m_video) < 0 ||
        avcodec_parameters_from_context(out->audio->codecpar, m_audio) < 0) {
        *error = QStringLiteral("%1: no streams").arg(out->name);
        return false;
    }
    // This is a request: avformat_write_header may choose another time base, which is why write
    // rescales to the stream's own.
    out->video->time_base = m_video->time_base;
    out->audio->time_base = m_audio->time_base;
    armDeadline(out);
    const int r = avformat_write_header(out->ctx, nullptr);
    m_deadlineMs = 0;
    if (r < 0) {
        *error = QStringLiteral("%1: %2").arg(out->name, avError(r));
        return false;
    }
    out->headerWritten = true;
    return true;
}

void MediaWriter::addFrame(const Frame& frame, int64_t ms, int fps) {
    if (frame.empty()) return;
    const uint8_t* planes[1] = {frame.pixels.data()};
    const int strides[1] = {frame.stride()};
    addPicture(planes, strides, AV_PIX_FMT_BGR0, frame.width, frame.height, ms, fps);
}

void MediaWriter::addPicture(const uint8_t* const planes[], const int strides[], int pixelFormat,
                             int width, int height, int64_t ms, int fps) {
    // m_encoderFailed is never cleared, so after an encoder failure all further pictures are
    // dropped here.
    if (m_encoderFailed || !m_file || width < 1 || height < 1) return;
    if (!m_started) {
        QString error;
        if (!startEncoders(width, height, qBound(1, fps, 60), &error) ||
            !startOutput(m_file.get(), &error)) {
            // A failed start is not tried again with the next picture. Marking the file as failed
            // too keeps finish from writing a trailer.
            m_encoderFailed = true;
            m_file->failed = true;
            m_recordFailure = error;
            return;
        }
        // A push whose header fails is closed, and the recording starts without it.
        if (m_push && !startOutput(m_push.get(), &error)) failOutput(m_push.get(), error);
        m_started = true;
    }
    // Encoder and muxers need rising times. Pictures at 40, 40 and 41 ms give two encoded ones;
    // the initial -1 lets a first picture at 0 through.
    if (ms <= m_lastVideoMs) return;
    m_lastVideoMs = ms;
    // The encoder may still hold the last picture's buffer; scaling into it would change that
    // picture.
    if (av_frame_make_writable(m_picture) < 0) return;
    // The scaler is reused while the source keeps its size and format and is made anew when they
    // change; the output size stays that of the first picture.
    m_scaler = sws_getCachedContext(m_scaler, width, height, AVPixelFormat(pixelFormat), m_width,
                                    m_height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr,
                                    nullptr);
    if (!m_scaler) return;
    sws_scale(m_scaler, planes, strides, 0, height, m_picture->data, m_picture->linesize);
    m_picture->pts = ms;
    encodeVideo(m_picture);
    encodeQueuedAudio(false);
    if (m_silentFill) fillSilence(ms);
}

// Sound is placed by counting samples, not by a clock. A gap has to be handed in as silence, or
// all later sound moves forward against the picture.
void MediaWriter::addAudio(const int16_t* samples, int frames, int rate, int channels) {
    if (!m_started || m_encoderFailed || !samples || frames < 1 || rate < 1 || channels < 1 ||
        channels > 8)
        return;
    if (!m_resampler || rate != m_inRate || channels != m_inChannels) {
        swr_free(&m_resampler);
        AVChannelLayout in;
        av_channel_layout_default(&in, channels);
        if (swr_alloc_set_opts2(&m_resampler, &m_audio->ch_layout, AV_SAMPLE_FMT_FLTP, kSoundRate,
                                &in, AV_SAMPLE_FMT_S16, rate, 0, nullptr) < 0 ||
            swr_init(m_resampler) < 0) {
            // Leaves the pointer null, so the next call tries to set up the resampler again.
            swr_free(&m_resampler);
            return;
        }
        m_inRate = rate;
        m_inChannels = channels;
    }
    // An upper bound that includes samples the resampler still holds from earlier calls.
    const int room = swr_get_out_samples(m_resampler, frames);
    if (room <= 0) return;
    uint8_t* out[2] = {nullptr, nullptr};
    if (av_samples_alloc(out, nullptr, 2, room, AV_SAMPLE_FMT_FLTP, 0) < 0) return;
    const uint8_t* in[1] = {reinterpret_cast<const uint8_t*>(samples)};
    const int n = swr_convert(m_resampler, out, room, in, frames);
    if (n > 0) av_audio_fifo_write(m_fifo, reinterpret_cast<void**>(out), n);
    // av_samples_alloc puts both planes into one block, so freeing the first frees the second.
    av_freep(&out[0]);
    encodeQueuedAudio(false);
}

// Whole encoder frames of the queued sound; with `flush` the rest too.
void MediaWriter::encodeQueuedAudio(bool flush) {
    const int frameSize = m_sound->nb_samples;
    // With frames of 1024 and 2500 samples queued, two frames go out and 452 samples wait; with
    // flush a third frame carries those 452 and 572 zeros.
    while (!m_encoderFailed && (av_audio_fifo_size(m_fifo) >= frameSize ||
                                (flush && av_audio_fifo_size(m_fifo) > 0))) {
        if (av_frame_make_writable(m_sound) < 0) return;
        const int n = av_audio_fifo_read(m_fifo, reinterpret_cast<void**>(m_sound->data), frameSize);
        for (int c = 0; c < 2 && n < frameSize; ++c)
            std::fill(reinterpret_cast<float*>(m_sound->data[c]) + n,
                      reinterpret_cast<float*>(m_sound->data[c]) + frameSize, 0.0f);
        m_sound->pts = m_soundSamples;
        encodeAudio(m_sound);
        m_soundSamples += frameSize;
    }
}

// Silence up to `untilMs`, for a recording that has no sound source.
void MediaWriter::fillSilence(int64_t untilMs) {
    const int frameSize = m_sound->nb_samples;
    // Multiplied out to stay in whole numbers. Up to 100 ms, with frames of 1024, four frames fit
    // (4096 samples of 4410); the rest waits for a later picture. Silence thus never runs past the
    // picture.
    while ((m_soundSamples + frameSize) * 1000 <= untilMs * kSoundRate && !m_encoderFailed) {
        if (av_frame_make_writable(m_sound) < 0) return;
        for (int c = 0; c < 2; ++c)
            std::fill(reinterpret_cast<float*>(m_sound->data[c]),
                      reinterpret_cast<float*>(m_sound->data[c]) + frameSize, 0.0f);
        m_sound->pts = m_soundSamples;
        encodeAudio(m_sound);
        m_soundSamples += frameSize;
    }
}

// A null frame tells the encoder that no more follow, and drain then collects what it held back.
void MediaWriter::encodeVideo(AVFrame* frame) {
    const int r = avcodec_send_frame(m_video, frame);
    // AVERROR_EOF only says that the encoder has been flushed already, so it is no failure.
    if (r < 0 && r != AVERROR_EOF) {
        m_encoderFailed = true;
        m_recordFailure = QStringLiteral("H.264 encoder: %1").arg(avError(r));
        return;
    }
    drain(m_video, true);
}

void MediaWriter::encodeAudio(AVFrame* frame) {
    const int r = avcodec_send_frame(m_audio, frame);
    if (r < 0 && r != AVERROR_EOF) {
        m_encoderFailed = true;
        m_recordFailure = QStringLiteral("AAC encoder: %1").arg(avError(r));
        return;
    }
    drain(m_audio, false);
}

// Has to empty the encoder after each send: with packets left inside, the next avcodec_send_frame
// could refuse its frame, which the callers count as an encoder failure.
void MediaWriter::drain(AVCodecContext* codec, bool video) {
    while (avcodec_receive_packet(codec, m_packet) >= 0) {
        write(m_packet, video);
        av_packet_unref(m_packet);
    }
}

void MediaWriter::write(AVPacket* packet, bool video) {
    for (Output* out : {m_file.get(), m_push.get()}) {
        if (!out || !out->headerWritten || out->failed) continue;
        // Stream index and times differ between outputs, so each changes its own packet; the
        // encoded data behind them is shared.
        AVPacket* copy = av_packet_clone(packet);
        if (!copy) continue;
        AVStream* stream = video ? out->video : out->audio;
        copy->stream_index = stream->index;
        // A picture lasts a frame: an MP4's last one would otherwise last nothing and be lost.
        if (video && copy->duration <= 0 && m_video->framerate.num > 0)
            copy->duration = std::max<int64_t>(1, 1000 * m_video->framerate.den / m_video->framerate.num);
        av_packet_rescale_ts(copy, video ? m_video->time_base : m_audio->time_base,
                             stream->time_base);
        armDeadline(out);
        // Takes over the packet's data and leaves the packet blank, so the free below releases
        // only the shell.
        const int r = av_interleaved_write_frame(out->ctx, copy);
        m_deadlineMs = 0;
        av_packet_free(&copy);
        if (r < 0) failOutput(out, QStringLiteral("%1: %2").arg(out->name, avError(r)));
    }
}

// A failed file stays open until finish closes it. A failed push is closed here, but m_push stays
// set, so openPush on this writer keeps refusing a second one.
void MediaWriter::failOutput(Output* out, const QString& why) {
    out->failed = true;
    if (out->push) {
        m_pushFailure = why;
        // The far end is gone: let the connection go now.
        closeOutput(out, false);
    } else {
        m_recordFailure = why;
    }
}

// A second call does nothing. The trailer may be asked for only after a written header; an MP4
// gets its index there, without which players cannot read it.
void MediaWriter::closeOutput(Output* out, bool trailer) {
    if (!out->ctx) return;
    if (trailer) {
        armDeadline(out);
        const int r = av_write_trailer(out->ctx);
        m_deadlineMs = 0;
        if (r < 0) {
            out->failed = true;
            if (!out->push) m_recordFailure = QStringLiteral("%1: %2").arg(out->name, avError(r));
        }
    }
    avio_closep(&out->ctx->pb);
    avformat_free_context(out->ctx);
    out->ctx = nullptr;
}

bool MediaWriter::finish(QString* error) {
    // Queued sound has to go first, since an encoder takes no more frames after the null one.
    if (m_started && !m_encoderFailed) {
        encodeQueuedAudio(true);
        encodeVideo(nullptr);
        if (!m_encoderFailed) encodeAudio(nullptr);
    }
    if (m_push) closeOutput(m_push.get(), m_push->headerWritten && !m_push->failed);
    if (!m_file) {
        *error = QStringLiteral("no file was open");
        return false;
    }
    closeOutput(m_file.get(), m_file->headerWritten && !m_file->failed);
    if (!m_started && !m_encoderFailed) {
        // Not one frame: no recording, and no empty file left behind unless asked.
        if (!m_keepEmpty) QFile::remove(m_file->name);
        *error = QStringLiteral("no frame was recorded");
        return false;
    }
    // A reason already handed out by takeRecordFailure is gone from m_recordFailure, hence the
    // general text.
    if (m_file->failed || m_encoderFailed) {
        *error = m_recordFailure.isEmpty() ? QStringLiteral("the recording failed before its end")
                                           : m_recordFailure;
        return false;
    }
    return true;
}

bool MediaWriter::takeRecordFailure(QString* error) {
    if (m_recordFailure.isEmpty()) return false;
    *error = m_recordFailure;
    m_recordFailure.clear();
    return true;
}

bool MediaWriter::takePushFailure(QString* error) {
    if (m_pushFailure.isEmpty()) return false;
    *error = m_pushFailure;
    m_pushFailure.clear();
    return true;
}

}  // namespace KtVoRecorder
