#pragma once

// Test control of the QtAV-shaped layer: renderers that fail, statuses and
// errors raised as the engine would raise them, and a journal of the calls an
// engine received.
#include <QString>
#include <QStringList>

#include "qtav_global.h"

namespace QtAV {

class AVPlayer;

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

// Back to no failure.
void reset();

}  // namespace TestControl
}  // namespace QtAV
