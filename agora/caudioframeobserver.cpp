#include "caudioframeobserver.h"

CAudioFrameObserver::CAudioFrameObserver() = default;

CAudioFrameObserver::~CAudioFrameObserver() = default;

bool CAudioFrameObserver::onRecordAudioFrame(AudioFrame& audioFrame) {
    return true;
}

bool CAudioFrameObserver::onPlaybackAudioFrame(AudioFrame& audioFrame) {
    return true;
}

bool CAudioFrameObserver::onMixedAudioFrame(AudioFrame& audioFrame) {
    return true;
}

bool CAudioFrameObserver::onPlaybackAudioFrameBeforeMixing(unsigned int uid, AudioFrame& audioFrame) {
    return true;
}

void CAudioFrameObserver::setMediaManager(CAgoraMediaManager* manager) {
    m_pMediaManager.store(manager, std::memory_order_release);
}
