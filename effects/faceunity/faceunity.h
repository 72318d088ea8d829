#pragma once

// The beauty library: beauty, stickers and virtual background on the own
// camera frames. SDK work runs on a render thread of its own; the capture
// thread hands each frame over and waits at most a second for it. Nothing here
// reports an error to its caller or throws.

#include "faceunity_global.h"
#include "faceunityparams.h"
#include "rtcsdk_media.h"

#include <QImage>
#include <QString>

namespace FaceUnity {

// Main thread.
KTVOFACEUNITY_EXPORT void Create();
KTVOFACEUNITY_EXPORT void Release();

// Capture thread; frames are processed in place, or left unchanged.
KTVOFACEUNITY_EXPORT void RenderRGBAData(void* rgba, int width, int height);
KTVOFACEUNITY_EXPORT void RenderYUV420Data(agora::media::IVideoFrameObserver::VideoFrame& frame);
KTVOFACEUNITY_EXPORT bool RenderVirtualBackgroundRGBAData(QImage& out, void* rgba, int width, int height);
KTVOFACEUNITY_EXPORT bool isSelfDevelopedVirtualBackground();

// Beauty panel, main thread.
KTVOFACEUNITY_EXPORT void SetBeautyParam(const QString& name, double value);
KTVOFACEUNITY_EXPORT void SetBeautyParam(const QString& name, const QString& value);
KTVOFACEUNITY_EXPORT void SetSticker(const QString& name);
KTVOFACEUNITY_EXPORT void SetBackground(const QString& name);
KTVOFACEUNITY_EXPORT void changeVirtualBackgroundMode(BackgroundMode mode);

}  // namespace FaceUnity
