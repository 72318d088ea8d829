#pragma once

#include <QByteArray>
#include <QVector>

#include <atomic>
#include <cstddef>
#include <functional>

class QObject;
struct AVFrame;

// One file of a format check: the path or address and the JSON array text of
// the allowed format names.
struct MediaFormatQuery {
    QByteArray url;
    QByteArray formatsJson;
};

// Reads media files with the FFmpeg libraries: whether a file's container is
// one of a page's allowed formats, and the first key frame at or after 3 s of
// a recorded lesson as a small JPEG picture. Any thread; a web address is
// given up when it sends nothing for kWebIoTimeoutMs.
class CMediaProbe {
public:
    // Made on first use (which sets up the media library's network layer),
    // kept for the process.
    static CMediaProbe* instance();

    // A web peer that accepts and then sends nothing holds a read no longer
    // than this; a format check gives up its opening after kOpenDeadlineMs.
    static constexpr int kWebIoTimeoutMs = 5000;
    static constexpr int kOpenDeadlineMs = 10000;

    // 1 when the container's short names contain one of the names of the JSON
    // array `formatsJson` (any case), 0 when none does (or it is no array), -1
    // for JSON that does not parse, a negative media-library code when the
    // file cannot be opened. `cancelled` (may be null) ends an opening that
    // is under way as soon as it turns true (AVERROR_EXIT).
    int checkMediaFormat(const char* url, const char* formatsJson,
                         const std::atomic<bool>* cancelled = nullptr);

    // checkMediaFormat of each query in turn on a thread of its own, so a
    // slow or silent web peer holds no window: `done` gets the answers in the
    // queries' order on `context`'s thread once all are read. When `context`
    // goes first, the reading stops at its next chance and `done` is never
    // called.
    void checkMediaFormatsLater(QObject* context, QVector<MediaFormatQuery> queries,
                                std::function<void(const QVector<int>&)> done);

    // Writes the first key frame at or after 3 s as a width x height JPEG in
    // "resources/frame" under the working folder, the path into `pathOut`
    // (bounded by `pathOutSize`, always terminated). 0 on success and also
    // when the file has no such frame (nothing written then); -1 or a negative
    // media-library code on failure. `durationOut` (may be null) gets the
    // duration in whole seconds. With `caFile` an https address is read only
    // from a peer that file (empty: the system's trust) vouches for.
    int extractKeyFrame(const char* url, int width, int height, int* durationOut, char* pathOut,
                        size_t pathOutSize = 1024, const char* caFile = nullptr);

    // Scales `source` into `target` (its own size and format); 0 or -1.
    int scaleFrame(const AVFrame* source, AVFrame* target);
    // Encodes one picture as a JPEG file; 0, -1 or a negative media-library code.
    int writeJpeg(const AVFrame* picture, const char* path);

private:
    CMediaProbe();
    ~CMediaProbe();
    CMediaProbe(const CMediaProbe&) = delete;
    CMediaProbe& operator=(const CMediaProbe&) = delete;
};
