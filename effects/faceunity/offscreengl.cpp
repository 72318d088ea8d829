/*
 * Gives the render thread a current OpenGL context in steps split over two threads. The main
 * thread first makes the surface, kept in g_offscreenSurface; the render thread then makes a
 * context current on it and later detaches it. Both are requested with one format, so that the
 * context fits the surface.
 */
#include "offscreengl.h"

#include "faceunitystate.h"

#include <QDebug>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QThread>

namespace FaceUnity {

namespace {

// RGBA with 8 alpha bits, 24 depth and 8 stencil bits, double buffered.
QSurfaceFormat renderFormat() {
    QSurfaceFormat f;
    f.setRenderableType(QSurfaceFormat::OpenGL);
    f.setRedBufferSize(8);
    f.setGreenBufferSize(8);
    f.setBlueBufferSize(8);
    f.setAlphaBufferSize(8);
    f.setDepthBufferSize(24);
    f.setStencilBufferSize(8);
    f.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    return f;
}

// Gives r8g8b8a8d24s8 for the requested sizes; the log shows what the context really got, which
// may differ.
QString formatText(const QSurfaceFormat& f) {
    return QStringLiteral("r%1g%2b%3a%4d%5s%6")
        .arg(f.redBufferSize()).arg(f.greenBufferSize()).arg(f.blueBufferSize())
        .arg(f.alphaBufferSize()).arg(f.depthBufferSize()).arg(f.stencilBufferSize());
}

// The context ends with the process, like the surface.
QOpenGLContext* g_glContext = nullptr;

}  // namespace

void ensureOffscreenSurface() {
    // A second call keeps the first surface, which the render thread may be using.
    if (g_offscreenSurface) return;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread()) return;
    auto* surface = new QOffscreenSurface;
    surface->setFormat(renderFormat());
    surface->create();
    g_offscreenSurface = surface;
}

bool initOpenGL() {
    QOffscreenSurface* surface = g_offscreenSurface;
    if (!surface || !surface->isValid()) return false;
    auto* context = new QOpenGLContext;
    context->setFormat(renderFormat());
    if (!context->create()) {
        delete context;
        return false;
    }
    if (!context->makeCurrent(surface)) {
        qWarning() << "catch:initOpenGL fail " << "makeCurrent";
        delete context;
        return false;
    }
    // Stored only on success, so doneOpenGL finds null after a failure and does nothing.
    g_glContext = context;
    qInfo() << "initOpenGL tid:" << QThread::currentThreadId();
    qInfo().noquote().nospace() << "initOpenGL hw=" << static_cast<const void*>(surface) << " hgldc=" << surface->nativeHandle()
                      << " spf=" << formatText(context->format()) << " hglrc=" << static_cast<const void*>(context);
    return true;
}

void doneOpenGL() {
    if (!g_glContext || g_glContext->thread() != QThread::currentThread()) return;
    // Qt wants the context released before it changes threads, and moveToThread has to be called
    // from the thread that owns it.
    g_glContext->doneCurrent();
    if (QCoreApplication* app = QCoreApplication::instance()) g_glContext->moveToThread(app->thread());
}

}  // namespace FaceUnity
