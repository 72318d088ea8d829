#pragma once

// The beauty library's operations the capture path and the frame-processing
// set-up use, as one table. It holds the library's own functions; the
// bridge's tests put recorders in their place, since the library keeps one
// render thread per process.
#include "ktvoagora_global.h"
#include "rtcsdk_media.h"

#include <QImage>
#include <QString>

struct KTVOAGORA_INTERNAL_EXPORT BeautyCalls {
    void (*create)();
    void (*renderYuv)(agora::media::IVideoFrameObserver::VideoFrame& frame);
    void (*renderRgba)(void* rgba, int width, int height);
    bool (*renderBackground)(QImage& out, void* rgba, int width, int height);
    bool (*selfDevelopedBackground)();
    // The current background's name; empty without a parameters record.
    QString (*backgroundName)();

    static BeautyCalls library();
};

// Set on the main thread before frames flow.
KTVOAGORA_INTERNAL_EXPORT BeautyCalls& beautyCalls();
