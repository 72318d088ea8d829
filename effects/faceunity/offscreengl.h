#pragma once

// The render thread's OpenGL context: an offscreen surface, which Qt makes
// only on the main thread, and a context made current on the render thread.

namespace FaceUnity {

// Main thread; needs a Qt GUI application, does nothing without one.
void ensureOffscreenSurface();

// Render thread: a context on the surface, made current. False without a
// surface or when no context can be made.
bool initOpenGL();

// Render thread, before it ends: the context is kept for the process but no
// longer current, and belongs to the main thread, whose screens it follows.
void doneOpenGL();

}  // namespace FaceUnity
