/*
 * Converts the SDK's YUV frames to images and paints them letter-boxed on black. onFrame() checks
 * and converts a frame on the SDK's thread, and a queued signal carries the image to the GUI
 * thread, where it is stored and painted. The frame size, widget size and target rectangle are
 * used by both threads and are touched under m_frameLock.
 */
#include "cvideoplayerview.h"

#include "framegeometry.h"
#include "letterbox.h"

#include "session/ktvocore.h"
#include "session/ktvopaths.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QPainter>

using agora::media::base::VideoFrame;

CVideoPlayerView::CVideoPlayerView(QWidget* parent) : QWidget(parent) {
    // The explicit queued connection makes the slot run on the widget's own thread, whichever
    // thread emits; widgets must not be updated from the SDK's.
    connect(this, &CVideoPlayerView::sigUpdateFrameImage, this,
            &CVideoPlayerView::onUpdateFrameImage, Qt::QueuedConnection);
    m_widgetSize = size();
    // Looked up once per view, so a marker created later affects only views built after it.
    m_dumpNextFrame = QFileInfo::exists(dumpFolder() + QStringLiteral("/saveyuvdata"));
}

CVideoPlayerView::~CVideoPlayerView() = default;

QString CVideoPlayerView::dumpFolder() {
    return KtVoCore::joinPath(CKtVoCore::instance()->getDataPath(),
                              QStringLiteral("./../logs/saveyuvdata"));
}

bool CVideoPlayerView::dumpFrame(const VideoFrame& frame, const QString& folder) {
    const QString path =
        folder + QStringLiteral("/yuvData_%1_%2.yuv").arg(frame.width).arg(frame.height);
    QFile file(path);
    // The folder is not created here, and a dump of the same frame size overwrites the earlier
    // one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qWarning() << "CVideoPlayerView: cannot write the frame dump" << path;
        return false;
    }
    // I420 chroma has half the width and height: a 640 × 480 frame writes 307200 bytes of Y and
    // 76800 each of U and V, 460800 in all.
    const int chromaWidth = frame.width / 2;
    const int chromaHeight = frame.height / 2;
    struct Plane {
        const uint8_t* data;
        int stride;
        int width;
        int rows;
    };
    const Plane planes[] = {{frame.yBuffer, frame.yStride, frame.width, frame.height},
                            {frame.uBuffer, frame.uStride, chromaWidth, chromaHeight},
                            {frame.vBuffer, frame.vStride, chromaWidth, chromaHeight}};
    for (const Plane& plane : planes) {
        if (!plane.data) continue;
        // Written row by row because a stride may exceed the width; the padding at each row's end
        // is left out.
        for (int row = 0; row < plane.rows; ++row)
            file.write(reinterpret_cast<const char*>(plane.data) + qint64(row) * plane.stride,
                       plane.width);
    }
    return true;
}

// The planes point straight into the frame's buffers, so this must run while the SDK's frame is
// still valid, that is, inside the callback.
bool CVideoPlayerView::convertFrame(const VideoFrame& frame, QImage& out) {
    ConvertData planes;
    planes.data[0] = frame.yBuffer;
    planes.data[1] = frame.uBuffer;
    planes.data[2] = frame.vBuffer;
    planes.linesize[0] = frame.yStride;
    planes.linesize[1] = frame.uStride;
    planes.linesize[2] = frame.vStride;
    planes.width = frame.width;
    planes.height = frame.height;
    // Output size 0 × 0: the image takes the frame's own size.
    return m_converter.convertYuvData(planes, out, 0, 0);
}

void CVideoPlayerView::onFrame(const VideoFrame* frame) {
    if (!frame || frame->width <= 0 || frame->height <= 0) return;
    if (!frameStridesFit(*frame)) {
        qWarning() << "CVideoPlayerView: frame ignored, strides" << frame->yStride << frame->uStride
                   << frame->vStride << "below its width" << frame->width;
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_frameLock);
        m_frameSize = QSizeF(frame->width, frame->height);
        // resizeEvent() cannot work out the rectangle before a frame size is known, so the first
        // frame does it.
        if (m_targetRect.isNull()) m_targetRect = letterBoxRect(QSizeF(m_widgetSize), m_frameSize);
    }
    // One attempt per view: the flag is cleared even if the dump fails.
    if (m_dumpNextFrame) {
        dumpFrame(*frame, dumpFolder());
        m_dumpNextFrame = false;
    }
    QImage image;
    if (convertFrame(*frame, image)) emit sigUpdateFrameImage(image);
}

void CVideoPlayerView::onUpdateFrameImage(QImage frameImage) {
    m_image = frameImage;
    // The flag is a plain bool, so it belongs to the GUI thread. The signal goes out after m_image
    // is set, so a listener already finds the picture.
    if (m_firstFramePending) {
        m_firstFramePending = false;
        emit sigHasUpdateFrameImage();
    }
    update();
}

void CVideoPlayerView::setFirstFramePending(bool pending) {
    m_firstFramePending = pending;
}

QRect CVideoPlayerView::targetRect() const {
    std::lock_guard<std::mutex> lock(m_frameLock);
    return m_targetRect;
}

void CVideoPlayerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Gives the black bars around the picture, and an all-black area before the first image.
    painter.fillRect(rect(), Qt::black);
    const QRect target = targetRect();
    if (!m_image.isNull()) painter.drawImage(target, m_image);
}

void CVideoPlayerView::resizeEvent(QResizeEvent* event) {
    {
        std::lock_guard<std::mutex> lock(m_frameLock);
        // Stored under the lock because onFrame() must not ask the widget for its size from the
        // SDK's thread.
        m_widgetSize = size();
        if (!m_frameSize.isEmpty()) m_targetRect = letterBoxRect(QSizeF(m_widgetSize), m_frameSize);
    }
    QWidget::resizeEvent(event);
}
