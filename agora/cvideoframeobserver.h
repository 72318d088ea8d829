#pragma once

#include "ktvoagora_global.h"
#include "pvyuv2image.h"
#include "rtcsdk_media.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QString>

#include <atomic>
#include <mutex>

class CAgoraMediaManager;

// Sees every captured own frame before it is encoded and every decoded remote
// frame before it is rendered. Captured frames get beauty and background in
// place; own and remote frames become images that own their pixels. The
// flags are written on the main thread and read by the capture and render
// threads.
class KTVOAGORA_INTERNAL_EXPORT CVideoFrameObserver : public agora::media::IVideoFrameObserver {
public:
    CVideoFrameObserver();
    ~CVideoFrameObserver() override;

    bool onCaptureVideoFrame(VideoFrame& videoFrame) override;
    bool onRenderVideoFrame(unsigned int uid, VideoFrame& videoFrame) override;
    VIDEO_FRAME_TYPE getVideoFormatPreference() override;

    void setMediaManager(CAgoraMediaManager* manager);
    void setSelfUid(unsigned int uid);
    void resetFrameCount();
    void setPreviewSelf(bool preview);

private:
    CVideoFrameObserver(const CVideoFrameObserver&) = delete;
    CVideoFrameObserver& operator=(const CVideoFrameObserver&) = delete;

    // The manager writes the mirror, processing and on-stage flags.
    friend class CAgoraMediaManager;
    friend struct AgoraManagerTestAccess;
    friend struct AgoraFrameTestAccess;

    // Capture thread: background, beauty and back to I420 into the frame;
    // true when the frame now carries it and its picture went out.
    bool renderBackground(VideoFrame& frame);
    void recordFrame(const VideoFrame& frame);
    void previewFrame(const VideoFrame& frame);
    // Render threads: null when the frame was dropped.
    QImage convertRemote(const VideoFrame& frame);
    static QImage rotateImage(const QImage& image, int rotation);
    static ConvertData describe(const VideoFrame& frame);

    std::atomic<bool> m_bSelfVideoOn{false};
    std::atomic<bool> m_bMirror{false};
    std::atomic<bool> m_bEncoderMirror{false};
    std::atomic<bool> m_bProcessFrames{false};
    std::atomic<bool> m_bPreviewSelf{false};
    std::atomic<int> m_nCaptureFrameCount{0};
    std::atomic<unsigned int> m_uid{0};
    std::atomic<CAgoraMediaManager*> m_pMediaManager{nullptr};
    ConvertData m_captureData;
    ConvertData m_processedData;
    PvYuv2Image m_captureToImage;
    PvYuv2Image m_smallFrameConverters[3];
    PvYuv2Image m_imageToYuv;
    QMap<QString, QList<PvYuv2Image*>> m_converterPool;
    // Serialises the pool's lookups and inserts; never held while converting.
    std::mutex m_poolMutex;
};
