#pragma once

// The recording library of recorded-class lessons, as the media bridge sees
// it: one factory and the frame plug-in it returns. The frame records are the
// RTC engine's own layouts; the buffers they point to are the caller's and
// valid only during the call.
#include "rtcsdk_media.h"

#if defined(KTVO_LIVORA_BUILDING)
#define KTVO_LIVORA_API __attribute__((visibility("default")))
#else
#define KTVO_LIVORA_API
#endif

using LivoraVideoFrame = agora::media::IVideoFrameObserver::VideoFrame;
using LivoraAudioFrame = agora::media::IAudioFrameObserver::AudioFrame;

class IAVFramePlugin {
public:
    // False: the frame was not taken.
    virtual bool updateVideoData(LivoraVideoFrame* frame) = 0;
    virtual bool updateAudioData(LivoraAudioFrame* frame) = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    // The recording's file, UTF-8.
    virtual void init(const char* path) = 0;
    // Ends the recording and frees the object.
    virtual void release() = 0;

protected:
    virtual ~IAVFramePlugin() = default;
};

extern "C" KTVO_LIVORA_API IAVFramePlugin* createAVFramePlugin();
