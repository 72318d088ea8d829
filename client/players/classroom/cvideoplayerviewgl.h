#pragma once

#include "mediaplayersdk_media.h"
#include "yuv420p_render.h"

#include <QOpenGLWidget>
#include <mutex>

#include <atomic>
#include <memory>

// OpenGL picture area: the SDK's planes are copied on its thread and drawn by
// the shader on the GUI thread.
class CVideoPlayerViewGL : public QOpenGLWidget,
                           public YUV420P_Render,
                           public agora::media::base::IVideoFrameObserver {
    Q_OBJECT

public:
    explicit CVideoPlayerViewGL(QWidget* parent = nullptr);
    ~CVideoPlayerViewGL() override;

    // SDK thread.
    void onFrame(const agora::media::base::VideoFrame* frame) override;

    void setFirstFramePending(bool pending);

    // For tests: the frame header and plane copies now, and how often the
    // copies were made anew.
    struct Copies {
        int format = 0, width = 0, height = 0;
        int yStride = 0, uStride = 0, vStride = 0;
        const uint8_t* y = nullptr;
        const uint8_t* u = nullptr;
        const uint8_t* v = nullptr;
        int allocations = 0;
    };
    Copies copies() const;

signals:
    void sigHasUpdateFrameImage();

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;

private:
    int m_frameFormat = 0;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    int m_yStride = 0;
    int m_uStride = 0;
    int m_vStride = 0;
    std::unique_ptr<uint8_t[]> m_yPlane;
    std::unique_ptr<uint8_t[]> m_uPlane;
    std::unique_ptr<uint8_t[]> m_vPlane;
    std::atomic<bool> m_firstFramePending{true};
    mutable std::mutex m_frameLock;  // the header and the plane copies
    int m_allocations = 0;
};
