#pragma once

// The video decoder registry. Only the core's software decoder, "FFmpeg",
// is built in: the names the settings know but this build lacks have no id.
// Decoders are QObjects so their settings can be read as Qt properties; a
// property P may be described by a property "detail_P".
#include <QObject>
#include <QString>
#include <QVector>

#include "qtav_global.h"

namespace QtAV {

extern const VideoDecoderId VideoDecoderId_FFmpeg;

class VideoDecoder : public QObject {
    Q_OBJECT
public:
    ~VideoDecoder() override = default;

    // 0 for a name that is not registered (or null).
    static VideoDecoderId id(const char* name);
    // Null for an id that is not registered.
    static const char* name(VideoDecoderId id);
    // In registration order, the built-in decoder first.
    static QVector<VideoDecoderId> registered();
    // Null for an id that is not registered, or whose factory makes none; the caller owns it.
    static VideoDecoder* create(VideoDecoderId id);

    virtual VideoDecoderId id() const = 0;
    virtual QString name() const = 0;
    virtual QString description() const = 0;

protected:
    VideoDecoder() = default;
};

}  // namespace QtAV
