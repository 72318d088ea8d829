/*
 * Draws I420 frames with OpenGL. onFrame() copies the planes on the SDK's thread and queues a
 * repaint, and paintGL() renders the copies on the GUI thread. Both hold m_frameLock throughout,
 * so a frame cannot be overwritten while it is being drawn. GL calls need a current context: Qt
 * provides it for the three GL overrides, and the destructor makes it current itself.
 */
#include "cvideoplayerviewgl.h"

#include "framegeometry.h"
#include "letterbox.h"

#include <QMetaObject>

#include <cstring>

using agora::media::base::VideoFrame;

CVideoPlayerViewGL::CVideoPlayerViewGL(QWidget* parent) : QOpenGLWidget(parent) {}

CVideoPlayerViewGL::~CVideoPlayerViewGL() {
    // The textures and the program belong to our context.
    makeCurrent();
    if (m_texY) {
        const GLuint textures[3] = {m_texY, m_texU, m_texV};
        glDeleteTextures(3, textures);
    }
    m_program.removeAllShaders();
    doneCurrent();
}

void CVideoPlayerViewGL::setFirstFramePending(bool pending) {
    m_firstFramePending = pending;
}

void CVideoPlayerViewGL::onFrame(const VideoFrame* frame) {
    // Test and clear are one atomic step, since the flag can be armed from another thread; each
    // arming gives one signal.
    if (m_firstFramePending.exchange(false)) emit sigHasUpdateFrameImage();
    if (frame &&
        (frame->type == agora::media::base::VIDEO_PIXEL_I420 ||
         frame->type == agora::media::base::VIDEO_PIXEL_I420_ALT) &&
        frame->width > 0 && frame->height > 0 && frameStridesFit(*frame)) {
        std::lock_guard<std::mutex> lock(m_frameLock);
        // A buffer's size is stride × rows, so any change of layout drops all three. Without this,
        // memcpy could run past the end of a buffer made for a smaller frame.
        if (frame->width != m_frameWidth || frame->height != m_frameHeight ||
            frame->yStride != m_yStride || frame->uStride != m_uStride ||
            frame->vStride != m_vStride) {
            m_yPlane.reset();
            m_uPlane.reset();
            m_vPlane.reset();
        }
        m_frameFormat = frame->type;
        m_frameWidth = frame->width;
        m_frameHeight = frame->height;
        m_yStride = frame->yStride;
        m_uStride = frame->uStride;
        m_vStride = frame->vStride;
        struct Plane {
            // A reference to the member pointer, so a buffer allocated in the loop lands in the
            // view itself.
            std::unique_ptr<uint8_t[]>& copy;
            const uint8_t* data;
            int stride;
            int rows;
        };
        Plane planes[] = {{m_yPlane, frame->yBuffer, frame->yStride, frame->height},
                          {m_uPlane, frame->uBuffer, frame->uStride, frame->height / 2},
                          {m_vPlane, frame->vBuffer, frame->vStride, frame->height / 2}};
        for (Plane& plane : planes) {
            if (!plane.data || plane.stride <= 0) continue;
            // Whole strides are copied, padding included: stride 704 with 480 rows takes 337920
            // bytes. The strides are kept for the renderer. Casting before multiplying avoids int
            // overflow.
            const size_t bytes = size_t(plane.stride) * size_t(plane.rows);
            if (!plane.copy) {
                plane.copy.reset(new uint8_t[bytes]);
                ++m_allocations;
            }
            std::memcpy(plane.copy.get(), plane.data, bytes);
        }
    }
    // update() must run on the GUI thread. With `this` as context, Qt drops the queued call if the
    // view is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { update(); }, Qt::QueuedConnection);
}

// The plane pointers still belong to the view and go stale once a frame of another layout arrives.
CVideoPlayerViewGL::Copies CVideoPlayerViewGL::copies() const {
    std::lock_guard<std::mutex> lock(m_frameLock);
    Copies c;
    c.format = m_frameFormat;
    c.width = m_frameWidth;
    c.height = m_frameHeight;
    c.yStride = m_yStride;
    c.uStride = m_uStride;
    c.vStride = m_vStride;
    c.y = m_yPlane.get();
    c.u = m_uPlane.get();
    c.v = m_vPlane.get();
    c.allocations = m_allocations;
    return c;
}

void CVideoPlayerViewGL::initializeGL() {
    initialize();
}

void CVideoPlayerViewGL::resizeGL(int width, int height) {
    const qreal ratio = devicePixelRatioF();
    glViewport(0, 0, int(width * ratio), int(height * ratio));
}

void CVideoPlayerViewGL::paintGL() {
    std::lock_guard<std::mutex> lock(m_frameLock);
    // Before the first usable frame there is nothing to draw.
    if (m_frameWidth == 0 || m_frameHeight == 0) return;
    const QRect box = letterBoxRect(QSizeF(size()), QSizeF(m_frameWidth, m_frameHeight));
    const qreal ratio = devicePixelRatioF();
    // GL counts rows from the bottom; equal bars make the flip a no-op but
    // keep it exact for odd margins.
    const int bottom = height() - box.bottom() - 1;
    // The box is in logical pixels and GL wants device pixels: at a ratio of 1.5, a width of 800
    // becomes 1200.
    glViewport(int(box.x() * ratio), int(bottom * ratio), int(box.width() * ratio),
               int(box.height() * ratio));
    YUV420P_Render::render(m_yPlane.get(), m_uPlane.get(), m_vPlane.get(), m_frameWidth,
                           m_frameHeight, m_yStride, m_uStride, m_vStride);
}
