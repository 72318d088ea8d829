#include "cvideoframeobserver.h"

CVideoFrameObserver::CVideoFrameObserver() = default;

CVideoFrameObserver::~CVideoFrameObserver() = default;

bool CVideoFrameObserver::onCaptureVideoFrame(VideoFrame& videoFrame) {
    return true;
}

bool CVideoFrameObserver::onRenderVideoFrame(unsigned int uid, VideoFrame& videoFrame) {
    return true;
}

agora::media::IVideoFrameObserver::VIDEO_FRAME_TYPE CVideoFrameObserver::getVideoFormatPreference() {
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
