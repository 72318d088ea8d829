#pragma once

#include "ktvoagora_global.h"
#include "rtcsdk_media.h"

#include <atomic>

class CAgoraMediaManager;

// Sees every captured own frame before it is encoded and every decoded remote
// frame before it is rendered. The flags are written on the main thread and
// read by the capture and render threads.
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

    std::atomic<bool> m_bSelfVideoOn{false};
    std::atomic<bool> m_bMirror{false};
    std::atomic<bool> m_bEncoderMirror{false};
    std::atomic<bool> m_bProcessFrames{false};
    std::atomic<bool> m_bPreviewSelf{false};
    std::atomic<int> m_nCaptureFrameCount{0};
    std::atomic<unsigned int> m_uid{0};
    std::atomic<CAgoraMediaManager*> m_pMediaManager{nullptr};
};
