#include "cvideoframeobserver.h"

#include "cagoramediamanager.h"
#include "cbeautycalls.h"
#include "cktagoracontrol.h"
#include "clivoraframeplugin.h"
#include "session/ktvocore.h"

#include <QDebug>
#include <QThread>
#include <QTransform>

#include <cstring>
#include <mutex>

namespace {

// Every remote frame of the default student capture size shares the three
// fixed converters, whatever the capture settings say.
constexpr int kSmallWidth = 176;
constexpr int kSmallHeight = 132;
constexpr int kSmallRounds = 2;
constexpr int kSmallRetryMs = 50;
constexpr int kCheckMainThreadEvery = 45;
// An on-stage camera shows its first frames after a reset even without the preview.
constexpr int kOnStagePreviewFrames = 75;

bool backgroundOn() {
    return CKtVoCore::instance()->m_appConfig.virtualBackgroundEnabled &&
           beautyCalls().selfDevelopedBackground();
}

// Pictures from the beauty library are read as packed 32-bit RGBA rows.
QImage asRgba(const QImage& image) {
    return image.format() == QImage::Format_RGBA8888
               ? image
               : image.convertToFormat(QImage::Format_RGBA8888);
}

}  // namespace

CVideoFrameObserver::CVideoFrameObserver() = default;

CVideoFrameObserver::~CVideoFrameObserver() {
    for (const QList<PvYuv2Image*>& converters : qAsConst(m_converterPool)) qDeleteAll(converters);
    m_converterPool.clear();
}

ConvertData CVideoFrameObserver::describe(const VideoFrame& f) {
    ConvertData d;
    d.data[0] = static_cast<uint8_t*>(f.yBuffer);
    d.data[1] = static_cast<uint8_t*>(f.uBuffer);
    d.data[2] = static_cast<uint8_t*>(f.vBuffer);
    d.linesize[0] = f.yStride;
    d.linesize[1] = f.uStride;
    d.linesize[2] = f.vStride;
    d.width = f.width;
    d.height = f.height;
    return d;
}

bool CVideoFrameObserver::onCaptureVideoFrame(VideoFrame& f) {
    if (f.width <= 0 || f.height <= 0 || !f.yBuffer) return true;
    const int count = ++m_nCaptureFrameCount;
    bool handled = false;

    if (m_bProcessFrames && CKtVoCore::instance()->m_videoFrameProcessing == 1) {
        if (f.type == FRAME_TYPE_YUV420) {
            if (backgroundOn()) handled = renderBackground(f);
            if (!handled) beautyCalls().renderYuv(f);
        } else if (f.type == FRAME_TYPE_RGBA) {
            if (backgroundOn()) {
                QImage q;
                if (beautyCalls().renderBackground(q, f.yBuffer, f.width, f.height) &&
                    q.width() == f.width && q.height() == f.height) {
                    q = asRgba(q);
                    std::memcpy(f.yBuffer, q.constBits(),
                                static_cast<size_t>(f.width) * f.height * 4);
                }
            }
            beautyCalls().renderRgba(f.yBuffer, f.width, f.height);
        }
    }

    recordFrame(f);
    if (count % kCheckMainThreadEvery == 0)
        emit CKtAgoraControl::instance()->sigCheckMainThreadRun();
    if (handled) return true;
    if ((m_bSelfVideoOn && count < kOnStagePreviewFrames) || m_bPreviewSelf) previewFrame(f);
    return true;
}

bool CVideoFrameObserver::renderBackground(VideoFrame& f) {
    m_captureData = describe(f);
    QImage p;
    if (!m_captureToImage.convertYuvData(m_captureData, p, 0, 0)) return false;
    if (m_bMirror) p = p.mirrored(true, false);
    QImage q;
    if (!beautyCalls().renderBackground(q, p.bits(), p.width(), p.height())) return false;
    if (q.isNull() || !q.constBits() || q.width() <= 0 || q.height() <= 0) return false;
    q = asRgba(q);
    beautyCalls().renderRgba(q.bits(), q.width(), q.height());
    if (!m_imageToYuv.convertRgbaData(q.bits(), q.width(), q.height(), m_processedData))
        return false;
    const ConvertData& d = m_processedData;
    if (f.width != d.width || f.height != d.height || f.yStride != d.linesize[0] ||
        f.uStride != d.linesize[1] || f.vStride != d.linesize[2] || !d.data[0] || !d.data[1] ||
        !d.data[2] || !f.uBuffer || !f.vBuffer)
        return false;
    std::memcpy(f.yBuffer, d.data[0], static_cast<size_t>(f.yStride) * f.height);
    std::memcpy(f.uBuffer, d.data[1], static_cast<size_t>(f.uStride) * f.height / 2);
    std::memcpy(f.vBuffer, d.data[2], static_cast<size_t>(f.vStride) * f.height / 2);
    emit CKtAgoraControl::instance()->sigAgoraImageRender(m_uid, q);
    // The frame already carries the mirrored picture.
    CAgoraMediaManager* manager = m_pMediaManager.load(std::memory_order_acquire);
    if (m_bMirror && m_bEncoderMirror && manager) manager->setEncoderMirror(false);
    return true;
}

void CVideoFrameObserver::recordFrame(const VideoFrame& f) {
    CAgoraMediaManager* manager = m_pMediaManager.load(std::memory_order_acquire);
    if (!manager) return;
    std::lock_guard<std::mutex> lock(manager->m_livoraMutex);
    CLivoraFramePlugin* plugin = manager->m_pLivoraPlugin;
    if (!plugin || !plugin->videoFrame()) return;
    if (f.type == FRAME_TYPE_YUV420) {
        *plugin->videoFrame() = f;
        plugin->updateVideoData();
    } else if (f.type == FRAME_TYPE_RGBA) {
        if (!m_imageToYuv.convertRgbaData(static_cast<uint8_t*>(f.yBuffer), f.width, f.height,
                                          m_processedData))
            return;
        VideoFrame& r = *plugin->videoFrame();
        r.type = FRAME_TYPE_YUV420;
        r.width = m_processedData.width;
        r.height = m_processedData.height;
        r.yStride = m_processedData.linesize[0];
        r.uStride = m_processedData.linesize[1];
        r.vStride = m_processedData.linesize[2];
        r.yBuffer = m_processedData.data[0];
        r.uBuffer = m_processedData.data[1];
        r.vBuffer = m_processedData.data[2];
        r.rotation = f.rotation;
        r.renderTimeMs = f.renderTimeMs;
        r.avsync_type = f.avsync_type;
        plugin->updateVideoData();
    }
}

void CVideoFrameObserver::previewFrame(const VideoFrame& f) {
    CAgoraMediaManager* manager = m_pMediaManager.load(std::memory_order_acquire);
    if (m_bMirror && !m_bEncoderMirror && manager) manager->setEncoderMirror(true);
    QImage picture;
    if (f.type == FRAME_TYPE_RGBA) {
        picture = QImage(f.width, f.height, QImage::Format_RGBA8888);
        if (picture.isNull()) return;
        std::memcpy(picture.bits(), f.yBuffer, static_cast<size_t>(f.width) * f.height * 4);
    } else {
        m_captureData = describe(f);
        if (!m_captureToImage.convertYuvData(m_captureData, picture, 0, 0)) return;
    }
    if (m_bMirror) picture = picture.mirrored(true, false);
    emit CKtAgoraControl::instance()->sigAgoraImageRender(m_uid, picture);
}

bool CVideoFrameObserver::onRenderVideoFrame(unsigned int uid, VideoFrame& f) {
    if (f.width <= 0 || f.height <= 0 || !f.yBuffer) return true;
    QImage picture;
    if (f.type == FRAME_TYPE_RGBA) {
        picture = QImage(f.width, f.height, QImage::Format_RGBA8888);
        if (picture.isNull()) return true;
        std::memcpy(picture.bits(), f.yBuffer, static_cast<size_t>(f.width) * f.height * 4);
    } else if (f.type == FRAME_TYPE_YUV420) {
        picture = convertRemote(f);
    } else {
        return true;
    }
    if (picture.isNull()) return true;
    if (f.rotation > 0) picture = rotateImage(picture, f.rotation);
    emit CKtAgoraControl::instance()->sigAgoraImageRender(uid, picture);
    return true;
}

QImage CVideoFrameObserver::convertRemote(const VideoFrame& f) {
    const ConvertData in = describe(f);
    QImage picture;
    if (f.width == kSmallWidth && f.height == kSmallHeight) {
        for (int round = 0; round < kSmallRounds; ++round) {
            for (PvYuv2Image& converter : m_smallFrameConverters) {
                if (!converter.tryLock()) continue;
                converter.convertYuvData(in, picture, 0, 0);
                converter.unlock();
                return picture;
            }
            QThread::msleep(kSmallRetryMs);
        }
        return QImage();
    }

    const QString key = QString::number(f.width) + QString::number(f.height);
    QList<PvYuv2Image*> converters;
    {
        std::lock_guard<std::mutex> lock(m_poolMutex);
        const auto it = m_converterPool.constFind(key);
        if (it == m_converterPool.constEnd()) {
            qDebug().noquote() << "convert image:" << f.width << f.height;
            m_converterPool.insert(key, {new PvYuv2Image, new PvYuv2Image});
            return QImage();
        }
        converters = *it;
    }
    // Pool entries live as long as the observer, so the pointers stay valid.
    for (PvYuv2Image* converter : qAsConst(converters)) {
        if (converters.size() < 2) break;
        if (!converter->tryLock()) continue;
        converter->convertYuvData(in, picture, 0, 0);
        converter->unlock();
        return picture;
    }
    return QImage();
}

QImage CVideoFrameObserver::rotateImage(const QImage& image, int rotation) {
    if (rotation != 90 && rotation != 180 && rotation != 270) return image;
    return image.transformed(QTransform().rotate(rotation), Qt::FastTransformation);
}

agora::media::IVideoFrameObserver::VIDEO_FRAME_TYPE
CVideoFrameObserver::getVideoFormatPreference() {
    return FRAME_TYPE_YUV420;
}

void CVideoFrameObserver::setMediaManager(CAgoraMediaManager* manager) {
    m_pMediaManager.store(manager, std::memory_order_release);
}

void CVideoFrameObserver::setSelfUid(unsigned int uid) {
    m_uid.store(uid);
}

void CVideoFrameObserver::resetFrameCount() {
    m_nCaptureFrameCount.store(0);
}

void CVideoFrameObserver::setPreviewSelf(bool preview) {
    m_bPreviewSelf.store(preview);
}
