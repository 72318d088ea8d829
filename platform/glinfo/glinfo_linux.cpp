// EGL body: a surfaceless (or 1 x 1 pixel-buffer) context of the desktop
// OpenGL API on the default display, made current just long enough to read
// its version.
#include "glinfo.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <cstring>

namespace KtVoPlatform {
namespace GlInfo {

namespace {

// Matches whole words in a space-separated list. A longer name that merely begins with the wanted
// one is passed over and the search goes on behind it. A null list holds nothing.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t length = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)); p += length)
        if ((p == list || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0')) return true;
    return false;
}

// Mesa's surfaceless platform needs no display server; other drivers get the
// default display.
EGLDisplay openDisplay() {
    // Without a display this asks for the client extensions; an EGL that has none answers null,
    // which hasExtension takes as an empty list.
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (hasExtension(client, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay display =
                getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (display != EGL_NO_DISPLAY) return display;
        }
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

// Needs an initialized display. Each failure gives an empty text, and whatever was created by then
// is destroyed before the return.
QByteArray versionOn(EGLDisplay display) {
    // EGL starts with OpenGL ES as the bound API, so without this the context would be an ES one.
    if (!eglBindAPI(EGL_OPENGL_API)) return QByteArray();
    const bool surfaceless =
        hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
    // A surface type of 0 demands nothing. Leaving the attribute out would ask for window support,
    // EGL's default, which a surfaceless display may not offer.
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE,
                                    surfaceless ? 0 : EGL_PBUFFER_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1)
        return QByteArray();
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT) return QByteArray();
    EGLSurface surface = EGL_NO_SURFACE;
    if (!surfaceless) {
        const EGLint pbufferAttribs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        surface = eglCreatePbufferSurface(display, config, pbufferAttribs);
    }
    QByteArray version;
    if ((surfaceless || surface != EGL_NO_SURFACE) &&
        eglMakeCurrent(display, surface, surface, context)) {
        const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        // The text belongs to the driver, so it is copied while the context is still current.
        if (text) version = QByteArray(text);
        // A context that is still current would only be marked for deletion by eglDestroyContext.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
    eglDestroyContext(display, context);
    return version;
}

}  // namespace

QByteArray openGLVersion() {
    QByteArray forced;
    // An override wins even when its text is empty, and EGL is then not touched.
    if (versionOverride(&forced)) return forced;
    EGLDisplay display = openDisplay();
    if (display == EGL_NO_DISPLAY) return QByteArray();
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) return QByteArray();
    const QByteArray version = versionOn(display);
    eglTerminate(display);
    // Drops the thread's EGL state, including the API bound in versionOn.
    eglReleaseThread();
    return version;
}

}  // namespace GlInfo
}  // namespace KtVoPlatform
