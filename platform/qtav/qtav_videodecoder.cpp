#include "qtav_videodecoder.h"

#include <cstring>

namespace QtAV {

// A fixed id, so ids kept by callers stay valid between builds.
const VideoDecoderId VideoDecoderId_FFmpeg = 0x31D2FD;

namespace {

class FFmpegDecoder : public VideoDecoder {
public:
    VideoDecoderId id() const override { return VideoDecoderId_FFmpeg; }
    QString name() const override { return QStringLiteral("FFmpeg"); }
    QString description() const override {
        return QStringLiteral("FFmpeg software decoding of the media core");
    }
};

struct Entry {
    VideoDecoderId id;
    const char* name;
    VideoDecoder* (*create)();
};

const Entry kDecoders[] = {
    {VideoDecoderId_FFmpeg, "FFmpeg", []() -> VideoDecoder* { return new FFmpegDecoder; }},
};

}  // namespace

VideoDecoderId VideoDecoder::id(const char* name) {
    if (!name) return 0;
    for (const Entry& e : kDecoders)
        if (std::strcmp(e.name, name) == 0) return e.id;
    return 0;
}

const char* VideoDecoder::name(VideoDecoderId id) {
    for (const Entry& e : kDecoders)
        if (e.id == id) return e.name;
    return nullptr;
}

QVector<VideoDecoderId> VideoDecoder::registered() {
    QVector<VideoDecoderId> ids;
    for (const Entry& e : kDecoders) ids.append(e.id);
    return ids;
}

VideoDecoder* VideoDecoder::create(VideoDecoderId id) {
    for (const Entry& e : kDecoders)
        if (e.id == id) return e.create();
    return nullptr;
}

}  // namespace QtAV
