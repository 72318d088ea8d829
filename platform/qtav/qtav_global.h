#pragma once

// Names shared by the QtAV-shaped layer: statuses, seek and buffer kinds and
// the renderer and decoder ids. The playback itself is the media core's.
#include <QMetaType>
#include <QObject>

namespace QtAV {
Q_NAMESPACE

enum MediaStatus {
    UnknownMediaStatus = 0,
    NoMedia = 1,
    LoadingMedia = 2,
    LoadedMedia = 3,
    StalledMedia = 4,
    BufferingMedia = 5,
    BufferedMedia = 6,
    EndOfMedia = 7,
    InvalidMedia = 8,
};
Q_ENUM_NS(MediaStatus)

enum SeekType {
    AccurateSeek = 0,
    KeyFrameSeek = 1,
    AnyFrameSeek = 2,  // taken as a key-frame seek
};

enum BufferMode {
    BufferTime = 0,
    BufferBytes = 1,
    BufferPackets = 2,
};

typedef int VideoRendererId;
// Only the first two make a renderer; the others are known names that create nothing.
const VideoRendererId VideoRendererId_Widget = 1;
const VideoRendererId VideoRendererId_OpenGLWidget = 2;
const VideoRendererId VideoRendererId_GLWidget = 3;
const VideoRendererId VideoRendererId_GLWidget2 = 4;
const VideoRendererId VideoRendererId_XV = 5;
const VideoRendererId VideoRendererId_X11 = 6;
const VideoRendererId VideoRendererId_GraphicsItem = 7;
const VideoRendererId VideoRendererId_OpenGLWindow = 8;
const VideoRendererId VideoRendererId_Direct2D = 9;
const VideoRendererId VideoRendererId_GDI = 10;

typedef int VideoDecoderId;

enum class PixelFormat {
    Invalid,
    RGB32,
    YUV420P,
};

}  // namespace QtAV

Q_DECLARE_METATYPE(QtAV::MediaStatus)
