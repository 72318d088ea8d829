#pragma once

#include "ktvoagora_global.h"
#include "rtcsdk_media.h"

#include <QString>

#include <atomic>

class IAVFramePlugin;

// Hands the own video and the channel's mixed audio of a recorded-class
// lesson to the outside recording library. Created, started, stopped and
// deleted on the main thread; the frame observers fill a record and call the
// matching update on the capture or audio thread, under the manager's lock
// that also covers the wrapper's deletion.
class KTVOAGORA_INTERNAL_EXPORT CLivoraFramePlugin {
public:
    using AudioFrame = agora::media::IAudioFrameObserver::AudioFrame;
    using VideoFrame = agora::media::IVideoFrameObserver::VideoFrame;

    CLivoraFramePlugin();
    ~CLivoraFramePlugin();

    void init(const QString& path);
    void start();
    void stop();
    void release();
    void updateAudioData();
    void updateVideoData();

    // The records the observers fill before each update; null after release.
    AudioFrame* audioFrame() const { return m_pAudioFrame; }
    VideoFrame* videoFrame() const { return m_pVideoFrame; }

private:
    CLivoraFramePlugin(const CLivoraFramePlugin&) = delete;
    CLivoraFramePlugin& operator=(const CLivoraFramePlugin&) = delete;

    AudioFrame* m_pAudioFrame = nullptr;
    VideoFrame* m_pVideoFrame = nullptr;
    std::atomic<bool> m_bRunning{false};
    IAVFramePlugin* m_pPlugin = nullptr;
};
