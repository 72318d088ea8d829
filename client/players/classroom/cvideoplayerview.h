#pragma once

#include "mediaplayersdk_media.h"
#include "pvyuv2image.h"

#include <QImage>
#include <QRect>
#include <QSizeF>
#include <QWidget>
#include <mutex>

// Raster picture area: frames are converted to images on the SDK's thread and
// painted letter-boxed on the GUI thread.
class CVideoPlayerView : public QWidget, public agora::media::base::IVideoFrameObserver {
    Q_OBJECT

public:
    explicit CVideoPlayerView(QWidget* parent = nullptr);
    ~CVideoPlayerView() override;

    // SDK thread.
    void onFrame(const agora::media::base::VideoFrame* frame) override;

    // Armed at every open: the next picture shown is reported once.
    void setFirstFramePending(bool pending);

    // For tests.
    QRect targetRect() const;
    QImage image() const { return m_image; }
    bool dumpNextFrame() const { return m_dumpNextFrame; }

    // The folder whose marker entry "saveyuvdata" asks for one frame dump per view.
    static QString dumpFolder();
    // Writes the frame's planes as tightly packed I420 to
    // "yuvData_<width>_<height>.yuv" in `folder`.
    static bool dumpFrame(const agora::media::base::VideoFrame& frame, const QString& folder);

signals:
    void sigUpdateFrameImage(QImage frameImage);
    void sigHasUpdateFrameImage();

public slots:
    void onUpdateFrameImage(QImage frameImage);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The one place a frame becomes an image.
    bool convertFrame(const agora::media::base::VideoFrame& frame, QImage& out);

    PvYuv2Image m_converter;  // callback thread only
    QRect m_targetRect;
    QImage m_image;
    QSizeF m_frameSize{0, 0};
    bool m_dumpNextFrame = false;
    bool m_firstFramePending = true;
    mutable std::mutex m_frameLock;  // m_frameSize, m_targetRect and m_widgetSize
    QSize m_widgetSize;              // the GUI thread's size, for the callback thread
};
