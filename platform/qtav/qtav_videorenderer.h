#pragma once

// Video renderers of the engine: a raster widget and an OpenGL widget whose
// fragment shader takes the user's hooks. The engine hands frames over on its
// decoding thread; the widgets paint on their own thread.
#include <atomic>
#include <cstdint>

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QSize>

#include "qtav_global.h"

class QWidget;

namespace KtMedia {
struct VideoFrame;
}

namespace QtAV {

class AVPlayer;
class GLSLFilter;
class VideoShader;

// The OpenGL side of a renderer that has one.
class OpenGLVideo {
public:
    virtual ~OpenGLVideo() = default;
    // Null clears it; the shader object must outlive its use here.
    virtual void setUserShader(VideoShader* shader) = 0;
    virtual VideoShader* userShader() const = 0;
};

class VideoRenderer {
public:
    virtual ~VideoRenderer();
    VideoRenderer(const VideoRenderer&) = delete;
    VideoRenderer& operator=(const VideoRenderer&) = delete;

    // A new renderer of that id, or null for an id this build does not make.
    static VideoRenderer* create(VideoRendererId id);

    virtual VideoRendererId id() const = 0;
    // The widget that shows the picture; null for a renderer without one.
    virtual QWidget* widget() { return nullptr; }
    virtual bool isAvailable() const { return true; }
    virtual OpenGLVideo* opengl() { return nullptr; }

    // In frame pixels; an empty rectangle is the whole frame.
    void setRegionOfInterest(const QRectF& roi);
    QRectF regionOfInterestRect() const { return m_roi; }
    virtual PixelFormat preferredPixelFormat() const = 0;
    void forcePreferredPixelFormat(bool force) { m_forcePreferred = force; }
    bool isPreferredPixelFormatForced() const { return m_forcePreferred; }

    bool installFilter(GLSLFilter* filter);
    bool uninstallFilter(GLSLFilter* filter);
    QList<GLSLFilter*> filters() const;

    QSize videoFrameSize() const { return QSize(m_frameW.load(), m_frameH.load()); }
    // Frames handed over so far (decoding thread).
    int64_t receivedFrames() const { return m_received; }

    // The engine's side, on its decoding thread.
    void receive(const KtMedia::VideoFrame& frame);

protected:
    VideoRenderer() = default;
    // Each renderer stores the frame its own way and schedules a paint.
    virtual void frameReceived(const KtMedia::VideoFrame& frame) = 0;
    virtual void changed() {}
    // Concrete renderers call this first in their destructor: no frame arrives afterwards.
    void detach();
    // The part of a w×h frame to show.
    QRectF sourceRect(int w, int h) const;

private:
    friend class AVPlayer;
    AVPlayer* m_player = nullptr;  // set while attached to an engine
    QRectF m_roi;
    bool m_forcePreferred = false;
    QList<QPointer<GLSLFilter>> m_filters;
    std::atomic<int> m_frameW{0};
    std::atomic<int> m_frameH{0};
    std::atomic<int64_t> m_received{0};
};

}  // namespace QtAV
