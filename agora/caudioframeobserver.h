#pragma once

#include "ktvoagora_global.h"
#include "rtcsdk_media.h"

#include <atomic>

class CAgoraMediaManager;

// Sees the channel's audio on the engine's audio thread; the mixed audio
// feeds the recorded-class plug-in.
class KTVOAGORA_INTERNAL_EXPORT CAudioFrameObserver : public agora::media::IAudioFrameObserver {
public:
    CAudioFrameObserver();
    ~CAudioFrameObserver() override;

    bool onRecordAudioFrame(AudioFrame& audioFrame) override;
    bool onPlaybackAudioFrame(AudioFrame& audioFrame) override;
    bool onMixedAudioFrame(AudioFrame& audioFrame) override;
    bool onPlaybackAudioFrameBeforeMixing(unsigned int uid, AudioFrame& audioFrame) override;

    void setMediaManager(CAgoraMediaManager* manager);

private:
    CAudioFrameObserver(const CAudioFrameObserver&) = delete;
    CAudioFrameObserver& operator=(const CAudioFrameObserver&) = delete;

    std::atomic<CAgoraMediaManager*> m_pMediaManager{nullptr};
};
