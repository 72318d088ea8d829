#pragma once

#include <QByteArray>

// The OpenGL version text of the default driver, read through a temporary
// context made with EGL, so it works before any Qt application object exists
// and without a display server.
namespace KtVoPlatform {
namespace GlInfo {

// glGetString(GL_VERSION) of a temporary context, e.g. "4.5 (Compatibility
// Profile) Mesa 22.3.6"; empty when no context can be made. Every call makes
// and destroys its own context.
QByteArray openGLVersion();

// Test seam (glinfo_fake.cpp): a fixed answer in place of the driver's; null
// returns to the driver. Nothing sets it in the client.
void setVersionOverride(const QByteArray* version);
bool versionOverride(QByteArray* version);

}  // namespace GlInfo
}  // namespace KtVoPlatform
