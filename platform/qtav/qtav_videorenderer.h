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
#include <QStringList>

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
    void forcePreferredPixelFormat(bool force);
    bool isPreferredPixelFormatForced() const { return m_forcePreferred; }
    // A pixel-format value asked of the decoder side; kept and reported only:
    // the renderers convert every frame to their own format.
    void setPreferredPixelFormat(int format);
    int requestedPixelFormat() const { return m_requestedFormat; }

    // Picture adjustment, -1 to 1. A renderer that does not take them
    // returns false and keeps 0; none of ours changes the picture yet.
    bool setBrightness(qreal value);
    bool setContrast(qreal value);
    bool setHue(qreal value);
    bool setSaturation(qreal value);
    qreal brightness() const { return m_brightness; }
    qreal contrast() const { return m_contrast; }
    qreal hue() const { return m_hue; }
    qreal saturation() const { return m_saturation; }

    enum OutAspectRatioMode { RendererAspectRatio = 0, VideoAspectRatio = 1 };
    void setOutAspectRatioMode(OutAspectRatioMode mode);
    OutAspectRatioMode outAspectRatioMode() const { return m_aspectMode; }
    // Degrees, kept as given; reported, not yet applied to the picture.
    void setOrientation(int degrees);
    int orientation() const { return m_orientation; }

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
    friend struct RendererJournal;
    bool takePicture(const char* call, qreal value, qreal* slot);
    AVPlayer* m_player = nullptr;  // set while attached to an engine
    QStringList m_journal;
    int m_requestedFormat = 0;
    qreal m_brightness = 0;
    qreal m_contrast = 0;
    qreal m_hue = 0;
    qreal m_saturation = 0;
    OutAspectRatioMode m_aspectMode = VideoAspectRatio;
    int m_orientation = 0;
    QRectF m_roi;
    bool m_forcePreferred = false;
    QList<QPointer<GLSLFilter>> m_filters;
    std::atomic<int> m_frameW{0};
    std::atomic<int> m_frameH{0};
    std::atomic<int64_t> m_received{0};
};

}  // namespace QtAV
