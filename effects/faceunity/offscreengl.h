#pragma once

// The render thread's OpenGL context: an offscreen surface, which Qt makes
// only on the main thread, and a context made current on the render thread.

namespace FaceUnity {

// Main thread; needs a Qt GUI application, does nothing without one.
void ensureOffscreenSurface();

// Render thread: a context on the surface, made current. False without a
// surface or when no context can be made.
bool initOpenGL();

}  // namespace FaceUnity
