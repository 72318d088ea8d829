#pragma once

// Test control of the QtAV-shaped layer: renderers that fail, statuses and
// errors raised as the engine would raise them, and a journal of the calls an
// engine received.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

#include "qtav_global.h"

namespace QtAV {

class AVPlayer;
class VideoDecoder;
class VideoRenderer;

namespace TestControl {

enum class RendererFailure {
    None,
    CreateFails,  // VideoRenderer::create returns null
    NoWidget,     // it returns a renderer without a widget
};
void setRendererFailure(RendererFailure failure);
RendererFailure rendererFailure();

// Emitted by the engine as its own, queued to the engine's thread of birth.
void raiseStatus(AVPlayer* player, MediaStatus status);
void raiseError(AVPlayer* player, const QString& text);

// Every call the engine took, as "name(args)", e.g. "setBufferMode(2)".
QStringList journal(const AVPlayer* player);
void clearJournal(AVPlayer* player);

// Every picture call a renderer took, e.g. "setBrightness(0.5)".
QStringList journal(const VideoRenderer* renderer);
// Whether renderers take brightness, contrast, hue and saturation (no by default).
void setPictureAccepted(bool accepted);
// A raster renderer with a widget that reports another id (e.g. VideoRendererId_X11).
VideoRenderer* createWidgetRenderer(VideoRendererId reportedId);

// Whether engines' audio outputs report themselves available (yes by default).
void setAudioAvailable(bool available);

// A decoder added after the built-in ones, for the settings pages; 0 for a
// name already registered. `create` may return null.
VideoDecoderId registerDecoder(const QByteArray& name, std::function<VideoDecoder*()> create);
void unregisterExtraDecoders();

// Back to no failure, no extra decoder, the default picture and audio answers.
void reset();

}  // namespace TestControl
}  // namespace QtAV
