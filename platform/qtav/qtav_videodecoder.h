#pragma once

// The video decoder registry. Only the core's software decoder, "FFmpeg",
// is registered: the names the settings know but this build lacks have no id.
#include <QVector>

#include "qtav_global.h"

namespace QtAV {

extern const VideoDecoderId VideoDecoderId_FFmpeg;

class VideoDecoder {
public:
    virtual ~VideoDecoder() = default;

    // 0 for a name that is not registered (or null).
    static VideoDecoderId id(const char* name);
    // Null for an id that is not registered.
    static const char* name(VideoDecoderId id);
    static QVector<VideoDecoderId> registered();
    // Null for an id that is not registered; the caller owns the decoder.
    static VideoDecoder* create(VideoDecoderId id);

    virtual VideoDecoderId id() const = 0;
    virtual QString name() const = 0;
    virtual QString description() const = 0;
};

}  // namespace QtAV
