#include "caudioframeobserver.h"

#include "cagoramediamanager.h"
#include "clivoraframeplugin.h"

#include <mutex>

CAudioFrameObserver::CAudioFrameObserver() = default;

CAudioFrameObserver::~CAudioFrameObserver() = default;

bool CAudioFrameObserver::onRecordAudioFrame(AudioFrame& audioFrame) {
    return true;
}

bool CAudioFrameObserver::onPlaybackAudioFrame(AudioFrame& audioFrame) {
    return true;
}

// The channel's mixed audio goes to the recording while one runs.
bool CAudioFrameObserver::onMixedAudioFrame(AudioFrame& audioFrame) {
    CAgoraMediaManager* manager = m_pMediaManager.load(std::memory_order_acquire);
    if (!manager) return true;
    std::lock_guard<std::mutex> lock(manager->m_livoraMutex);
    CLivoraFramePlugin* plugin = manager->m_pLivoraPlugin;
    if (!plugin || !plugin->audioFrame()) return true;
    *plugin->audioFrame() = audioFrame;
    plugin->updateAudioData();
    return true;
}

bool CAudioFrameObserver::onPlaybackAudioFrameBeforeMixing(unsigned int uid,
                                                           AudioFrame& audioFrame) {
    return true;
}

void CAudioFrameObserver::setMediaManager(CAgoraMediaManager* manager) {
    m_pMediaManager.store(manager, std::memory_order_release);
}
