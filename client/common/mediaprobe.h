#pragma once

#include <cstddef>

struct AVFrame;

// Reads media files with the FFmpeg libraries: whether a file's container is
// one of a page's allowed formats, and the first key frame at or after 3 s of
// a recorded lesson as a small JPEG picture. Main thread.
class CMediaProbe {
public:
    // Made on first use (which sets up the media library's network layer),
    // kept for the process.
    static CMediaProbe* instance();

    // 1 when the container's short names contain one of the names of the JSON
    // array `formatsJson` (any case), 0 when none does (or it is no array), -1
    // for JSON that does not parse, a negative media-library code when the
    // file cannot be opened.
    int checkMediaFormat(const char* url, const char* formatsJson);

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
