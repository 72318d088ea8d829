// The container check and the key-frame picture of a media file, straight on
// the FFmpeg libraries. Every call opens and releases its own objects.
#include "mediaprobe.h"

#include "log/logexcerpt.h"
#include "session/ktvocore.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QUrl>

#include <cstring>
#include <functional>
#include <limits>
#include <memory>

namespace {

QString errorText(int code) {
    char buffer[1024] = {};
    av_strerror(code, buffer, sizeof buffer);
    return QString::fromUtf8(buffer);
}

// Runs its clean-up when the scope ends, however it ends.
class ScopeExit {
public:
    explicit ScopeExit(std::function<void()> f) : m_f(std::move(f)) {}
    ~ScopeExit() { m_f(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    std::function<void()> m_f;
};

// Asked by the media library while it waits for a peer: a cancel or a passed
// deadline ends the wait.
struct Interrupt {
    const std::atomic<bool>* cancelled = nullptr;
    QElapsedTimer clock;
    qint64 deadlineMs = -1;  // from the clock's start; -1: none
};

int interrupted(void* opaque) {
    const auto* interrupt = static_cast<const Interrupt*>(opaque);
    if (interrupt->cancelled && interrupt->cancelled->load()) return 1;
    return interrupt->deadlineMs >= 0 && interrupt->clock.elapsed() > interrupt->deadlineMs ? 1 : 0;
}

const char kFrameFolder[] = "./resources/frame";
const int kPathLimit = 1023;  // bytes of a picture path without its terminating zero

// The page names what is checked: the media library may read a local file
// (its "file" protocol alone) or a web address (http and https over tcp and
// tls), never "concat:", "pipe:", a bare "tcp:" to any host, nor another
// protocol through a playlist it reads. Anything else is refused.
// `caFile` (null: not asked) opens a web address with its peer verified
// against that trust file (empty: the system's), name included. A web peer
// gets the I/O time-out; `interrupt` is asked throughout the input's life.
int openInput(AVFormatContext** input, const char* url, Interrupt* interrupt,
              const char* caFile = nullptr) {
    const QString text = QString::fromUtf8(url ? url : "");
    const QUrl parsed(text, QUrl::TolerantMode);
    const QString scheme = parsed.scheme().toLower();
    QByteArray target;
    const char* whitelist = nullptr;
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        target = text.toUtf8();
        whitelist = "http,https,tcp,tls";
    } else {
        QString path;
        if (scheme == QLatin1String("file"))
            path = parsed.toLocalFile();
        else if (scheme.isEmpty())
            path = text;
        // A regular file only: a device, a pipe or a folder is no media file.
        const QFileInfo info(path);
        if (!path.isEmpty() && !info.exists() && !info.isSymLink()) return AVERROR(ENOENT);
        if (!path.isEmpty() && info.isFile()) {
            target = "file:" + QFile::encodeName(path);
            whitelist = "file";
        }
    }
    if (!whitelist) {
        qWarning().noquote() << "media probe: refused" << KtVoCore::logExcerpt(text)
                             << "(only a local file or a web address is read)";
        return AVERROR(EPERM);
    }
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", whitelist, 0);
    if (!target.startsWith("file:")) {
        // Microseconds: every read and write of the link, and the link's own.
        const QByteArray timeout = QByteArray::number(qint64(CMediaProbe::kWebIoTimeoutMs) * 1000);
        av_dict_set(&options, "rw_timeout", timeout.constData(), 0);
        av_dict_set(&options, "timeout", timeout.constData(), 0);
    }
    if (caFile && scheme == QLatin1String("https")) {
        av_dict_set(&options, "tls_verify", "1", 0);
        if (*caFile) av_dict_set(&options, "ca_file", caFile, 0);
    }
    AVFormatContext* context = avformat_alloc_context();
    if (!context) {
        av_dict_free(&options);
        return AVERROR(ENOMEM);
    }
    context->interrupt_callback.callback = &interrupted;
    context->interrupt_callback.opaque = interrupt;
    *input = context;
    const int opened = avformat_open_input(input, target.constData(), nullptr, &options);
    av_dict_free(&options);
    if (opened == AVERROR_EXIT)
        qWarning().noquote() << "media probe: gave up waiting for" << KtVoCore::logExcerpt(text);
    return opened;
}

bool isFullRange(const AVFrame* frame) {
    return frame->color_range == AVCOL_RANGE_JPEG || frame->format == AV_PIX_FMT_YUVJ420P ||
           frame->format == AV_PIX_FMT_YUVJ422P || frame->format == AV_PIX_FMT_YUVJ444P;
}

}  // namespace

CMediaProbe* CMediaProbe::instance() {
    static CMediaProbe* probe = new CMediaProbe;
    return probe;
}

CMediaProbe::CMediaProbe() {
    avformat_network_init();
}

CMediaProbe::~CMediaProbe() = default;

int CMediaProbe::checkMediaFormat(const char* url, const char* formatsJson,
                                  const std::atomic<bool>* cancelled) {
    const QByteArray json(formatsJson ? formatsJson : "");
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        qCritical().noquote() << parseError.errorString() << "while parsing" << KtVoCore::logExcerpt(json);
        return -1;
    }
    AVFormatContext* input = nullptr;
    Interrupt interrupt;
    interrupt.cancelled = cancelled;
    interrupt.deadlineMs = kOpenDeadlineMs;
    interrupt.clock.start();
    const int opened = openInput(&input, url, &interrupt);
    if (opened < 0) {
        qWarning().noquote() << "Failed on avformat_open_input(" << KtVoCore::logExcerpt(QString::fromUtf8(url))
                             << ") for " << errorText(opened);
        return opened;
    }
    const char* shortName = input->iformat->name ? input->iformat->name : "";
    qInfo().noquote() << QString::asprintf(
        "got format %s (%s) from media %s", shortName,
        input->iformat->long_name ? input->iformat->long_name : "",
        KtVoCore::logExcerpt(QString::fromUtf8(url)).toUtf8().constData());
    int result = 0;
    const QString names = QString::fromUtf8(shortName);
    const QJsonArray allowed = doc.isArray() ? doc.array() : QJsonArray();
    for (const QJsonValue& value : allowed) {
        const QString name = value.toString();
        // An empty name (or one that is no text) is contained in every format.
        if (name.isEmpty()) continue;
        if (names.contains(name, Qt::CaseInsensitive)) {
            qInfo().noquote() << name << "matched";
            result = 1;
            break;
        }
    }
    if (result == 0) qInfo().noquote() << "NOT matched with" << KtVoCore::logExcerpt(json);
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVCodecParameters* par = input->streams[i]->codecpar;
        const char* type = av_get_media_type_string(par->codec_type);
        qDebug().noquote() << QString::asprintf("streams[%d]->codec type: %s, id: 0x%x (%s)", int(i),
                                                type ? type : "unknown", unsigned(par->codec_id),
                                                avcodec_get_name(par->codec_id));
    }
    avformat_close_input(&input);
    return result;
}

void CMediaProbe::checkMediaFormatsLater(QObject* context, QVector<MediaFormatQuery> queries,
                                         std::function<void(const QVector<int>&)> done) {
    struct Job {
        std::atomic<bool> cancelled{false};
        QVector<int> answers;
    };
    auto job = std::make_shared<Job>();
    // Runs in the destroyer's thread while the context still is a QObject.
    QObject::connect(context, &QObject::destroyed, [job] { job->cancelled = true; });
    QThread* thread = QThread::create([this, job, queries = std::move(queries)] {
        for (const MediaFormatQuery& query : queries) {
            if (job->cancelled) break;
            job->answers.append(checkMediaFormat(query.url.constData(), query.formatsJson.constData(),
                                                 &job->cancelled));
        }
    });
    thread->setObjectName(QStringLiteral("media format check"));
    // Queued to the context, so never delivered once it is gone.
    QObject::connect(thread, &QThread::finished, context, [job, done = std::move(done)] {
        if (!job->cancelled) done(job->answers);
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

int CMediaProbe::extractKeyFrame(const char* url, int width, int height, int* durationOut,
                                 char* pathOut, size_t pathOutSize, const char* caFile) {
    AVFormatContext* input = nullptr;
    Interrupt interrupt;
    interrupt.clock.start();
    int ret = openInput(&input, url, &interrupt, caFile);
    if (ret < 0) {
        qWarning().noquote() << "Failed to avformat_open_input(" << KtVoCore::logExcerpt(QString::fromUtf8(url))
                             << ") for " << errorText(ret);
        return ret;
    }
    AVCodecContext* decoder = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    ScopeExit release([&] {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&decoder);
        avformat_close_input(&input);
    });

    qint64 seconds = input->duration == AV_NOPTS_VALUE ? 0 : input->duration / AV_TIME_BASE;
    seconds = qBound<qint64>(std::numeric_limits<int>::min(), seconds, std::numeric_limits<int>::max());
    if (durationOut) *durationOut = static_cast<int>(seconds);
    qDebug().noquote() << "video(" << KtVoCore::logExcerpt(QString::fromUtf8(url)) << ") duration: "
                       << seconds;

    decoder = avcodec_alloc_context3(nullptr);
    if (!decoder) {
        qWarning() << "Could not allocate codec context";
        return -1;
    }
    int videoIndex = -1;
    double timeBase = 0.0;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream* stream = input->streams[i];
        if (stream->codecpar->codec_type != AVMEDIA_TYPE_VIDEO) continue;
        videoIndex = static_cast<int>(i);
        timeBase = av_q2d(stream->time_base);
        const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
        if (!codec) {
            const AVCodecDescriptor* d = avcodec_descriptor_get(stream->codecpar->codec_id);
            qWarning().noquote() << "Could not find decoder for " << (d ? d->name : "?");
            return -1;
        }
        ret = avcodec_parameters_to_context(decoder, stream->codecpar);
        if (ret < 0) {
            qWarning().noquote() << "Failed to copy " << "video" << " parameters to codec context for "
                                 << errorText(ret);
            return ret;
        }
        ret = avcodec_open2(decoder, codec, nullptr);
        if (ret < 0) {
            qWarning().noquote() << "Failed to open codec context for " << errorText(ret);
            return ret;
        }
        break;
    }

    frame = av_frame_alloc();
    if (!frame) {
        qWarning() << "Could not allocate frame";
        return -1;
    }
    packet = av_packet_alloc();
    if (!packet) {
        qWarning() << "Could not allocate packet";
        return -1;
    }

    int result = 0;
    int videoPackets = 0;
    int keyPackets = 0;
    bool decoding = false;
    bool decoded = false;
    bool ended = false;
    while (!decoded && !ended) {
        if (av_read_frame(input, packet) < 0) {
            // The decoder may still hold the picture of the last packets.
            ended = true;
            if (!decoding) break;
            avcodec_send_packet(decoder, nullptr);
        } else {
            if (packet->stream_index != videoIndex) {
                av_packet_unref(packet);
                continue;
            }
            ++videoPackets;
            const bool key = packet->flags & AV_PKT_FLAG_KEY;
            if (key) ++keyPackets;
            if (!decoding) {
                const double at = packet->pts == AV_NOPTS_VALUE ? -1.0 : packet->pts * timeBase;
                if (!key || at < 3.0) {
                    av_packet_unref(packet);
                    continue;
                }
                decoding = true;
                qDebug().noquote() << "video frame (num:" << videoPackets << ", flags:" << packet->flags
                                   << ") to be handled.";
            }
            ret = avcodec_send_packet(decoder, packet);
            av_packet_unref(packet);
            if (ret < 0) {
                qWarning().noquote() << "Failed to send packet for " << errorText(ret);
                result = ret;
                break;
            }
        }
        ret = avcodec_receive_frame(decoder, frame);
        if (ret == AVERROR(EAGAIN)) {
            qDebug() << "avcodec_receive_frame return AVERROR(EAGAIN), send more packet into codec context";
            continue;
        }
        if (ret < 0) {
            qWarning().noquote() << "Failed to receive frame for " << errorText(ret);
            result = ret;
            break;
        }
        decoded = true;

        QDir().mkpath(QLatin1String(kFrameFolder));
        const QByteArray path =
            QString::asprintf("%s/%d-%s.jpg", kFrameFolder, CKtVoCore::instance()->m_courseInfo.lessonId,
                              qPrintable(QDateTime::currentDateTime().toString(
                                  QStringLiteral("yyyy-MM-dd-hh-mm-ss-zzz"))))
                .toUtf8();
        const double at = frame->best_effort_timestamp == AV_NOPTS_VALUE
                              ? 0.0
                              : frame->best_effort_timestamp * timeBase;
        qDebug().noquote() << "Succeed to decode IDR" << keyPackets << "at timestamp" << at << "s";
        if (path.size() > kPathLimit) {
            qWarning().noquote() << "picture path too long:" << path.size() << "bytes";
            result = -1;
            break;
        }

        AVFrame* picture = av_frame_alloc();
        if (!picture) {
            qWarning() << "Could not allocate frame";
            result = -1;
            break;
        }
        const int size = av_image_get_buffer_size(AV_PIX_FMT_YUV420P, width, height, 1);
        uint8_t* buffer = size > 0 ? static_cast<uint8_t*>(av_malloc(size_t(size) * 3)) : nullptr;
        if (!buffer) {
            qWarning() << "Could not allocate frame";
            av_frame_free(&picture);
            result = -1;
            break;
        }
        av_image_fill_arrays(picture->data, picture->linesize, buffer, AV_PIX_FMT_YUV420P, width,
                             height, 1);
        picture->width = width;
        picture->height = height;
        picture->format = AV_PIX_FMT_YUVJ420P;
        result = scaleFrame(frame, picture);
        if (result == 0) result = writeJpeg(picture, path.constData());
        av_frame_free(&picture);
        av_free(buffer);
        if (result != 0) break;
        if (pathOut && pathOutSize > 0) {
            const size_t n = std::min(pathOutSize - 1, static_cast<size_t>(path.size()));
            std::memcpy(pathOut, path.constData(), n);
            pathOut[n] = '\0';
        }
    }
    return result;
}

int CMediaProbe::scaleFrame(const AVFrame* source, AVFrame* target) {
    // The decoder's own format; a frame that names none is read as 4:2:0.
    const AVPixelFormat from =
        source->format >= 0 ? static_cast<AVPixelFormat>(source->format) : AV_PIX_FMT_YUV420P;
    SwsContext* context = sws_getContext(source->width, source->height, from, target->width,
                                         target->height, AV_PIX_FMT_YUV420P, SWS_FAST_BILINEAR,
                                         nullptr, nullptr, nullptr);
    if (!context) {
        qWarning() << "Could not allocate sws context";
        return -1;
    }
    // The picture is written as a full-range JPEG.
    const int* coefficients = sws_getCoefficients(SWS_CS_DEFAULT);
    sws_setColorspaceDetails(context, coefficients, isFullRange(source) ? 1 : 0, coefficients, 1, 0,
                             1 << 16, 1 << 16);
    const int rows = sws_scale(context, source->data, source->linesize, 0, source->height,
                               target->data, target->linesize);
    sws_freeContext(context);
    if (rows <= 0) {
        qWarning() << "Invalid height of the output slice";
        return -1;
    }
    return 0;
}

int CMediaProbe::writeJpeg(const AVFrame* picture, const char* path) {
    if (!picture) return -1;
    AVFormatContext* output = nullptr;
    AVCodecContext* encoder = nullptr;
    AVPacket* packet = nullptr;
    ScopeExit release([&] {
        av_packet_free(&packet);
        avcodec_free_context(&encoder);
        if (output) {
            avio_closep(&output->pb);
            avformat_free_context(output);
        }
    });

    const AVOutputFormat* format = av_guess_format("mjpeg", nullptr, nullptr);
    if (!format || avformat_alloc_output_context2(&output, format, nullptr, path) < 0 || !output) {
        qWarning() << "Could not allocate format context";
        return -1;
    }
    int ret = avio_open(&output->pb, path, AVIO_FLAG_READ_WRITE);
    if (ret < 0) {
        qWarning().noquote() << "Failed to avio_open(" << path << ") for " << errorText(ret);
        return ret;
    }
    AVStream* stream = avformat_new_stream(output, nullptr);
    if (!stream) {
        qWarning().noquote() << "Could not create stream " << path;
        return -1;
    }
    AVCodecParameters* par = stream->codecpar;
    par->codec_id = output->oformat->video_codec;
    par->codec_type = AVMEDIA_TYPE_VIDEO;
    par->format = AV_PIX_FMT_YUVJ420P;
    par->width = picture->width;
    par->height = picture->height;

    const AVCodec* codec = avcodec_find_encoder(par->codec_id);
    if (!codec) {
        const AVCodecDescriptor* d = avcodec_descriptor_get(par->codec_id);
        qWarning().noquote() << "Could not find decoder for " << (d ? d->name : "?");
        return -1;
    }
    encoder = avcodec_alloc_context3(codec);
    if (!encoder) {
        qWarning() << "Could not allocate codec context";
        return -1;
    }
    ret = avcodec_parameters_to_context(encoder, par);
    if (ret < 0) {
        qWarning().noquote() << "Failed to copy " << "video" << " parameters to codec context for "
                             << errorText(ret);
        return ret;
    }
    encoder->time_base = AVRational{1, 25};
    ret = avcodec_open2(encoder, codec, nullptr);
    if (ret < 0) {
        qWarning().noquote() << "Could not open codec context for " << errorText(ret);
        return ret;
    }
    const auto failed = [](const char* what, int code) {
        qWarning().noquote() << what << errorText(code);
        return code;
    };
    if ((ret = avformat_write_header(output, nullptr)) < 0) return failed("Failed to write header for ", ret);
    if ((ret = avcodec_send_frame(encoder, picture)) < 0) return failed("Failed to send frame for ", ret);
    packet = av_packet_alloc();
    if (!packet) return -1;
    if ((ret = avcodec_receive_packet(encoder, packet)) < 0)
        return failed("Failed to receive packet for ", ret);
    packet->stream_index = stream->index;
    if ((ret = av_write_frame(output, packet)) < 0) return failed("Failed to write frame for ", ret);
    if ((ret = av_write_trailer(output)) < 0) return failed("Failed to write trailer for ", ret);
    return 0;
}
