#pragma once

// Raw media records of our RTC engine stand-in. The frame observers of the
// media bridge and the beauty library read these by field name.
#include <cstdint>

#include "rtcsdk_codes.h"

namespace agora {
namespace media {

class IVideoFrameObserver {
public:
    enum VIDEO_FRAME_TYPE {
        FRAME_TYPE_YUV420 = 0,
        FRAME_TYPE_RGBA = 2,
    };
    struct VideoFrame {
        VIDEO_FRAME_TYPE type = FRAME_TYPE_YUV420;
        int width = 0;
        int height = 0;
        int yStride = 0;
        int uStride = 0;
        int vStride = 0;
        void* yBuffer = nullptr;
        void* uBuffer = nullptr;
        void* vBuffer = nullptr;
        int rotation = 0;
        int64_t renderTimeMs = 0;
        int avsync_type = 0;
    };

    // A captured own frame, before it is encoded; the observer may change it in place.
    virtual bool onCaptureVideoFrame(VideoFrame& videoFrame) = 0;
    virtual bool onPreEncodeVideoFrame(VideoFrame& videoFrame) { return true; }
    // A decoded frame of a remote user, before it is rendered.
    virtual bool onRenderVideoFrame(unsigned int uid, VideoFrame& videoFrame) = 0;
    virtual bool getSmoothRenderingEnabled() { return false; }
    // Where the engine shows frames to the observer: KT_POSITION_* bits.
    virtual uint32_t getObservedFramePosition() {
        return KT_POSITION_POST_CAPTURER | KT_POSITION_PRE_RENDERER;
    }
    // True: remote frames come through onRenderVideoFrameEx with their channel.
    virtual bool isMultipleChannelFrameWanted() { return false; }
    virtual bool onRenderVideoFrameEx(const char* channelId, unsigned int uid,
                                      VideoFrame& videoFrame) {
        return true;
    }
    virtual VIDEO_FRAME_TYPE getVideoFormatPreference() { return FRAME_TYPE_YUV420; }
    virtual ~IVideoFrameObserver() = default;
};

class IAudioFrameObserver {
public:
    enum AUDIO_FRAME_TYPE {
        FRAME_TYPE_PCM16 = 0,
    };
    struct AudioFrame {
        AUDIO_FRAME_TYPE type = FRAME_TYPE_PCM16;
        int samples = 0;
        int bytesPerSample = 0;
        int channels = 0;
        int samplesPerSec = 0;
        void* buffer = nullptr;
        int64_t renderTimeMs = 0;
        int avsync_type = 0;
    };

    virtual bool onRecordAudioFrame(AudioFrame& audioFrame) = 0;
    virtual bool onPlaybackAudioFrame(AudioFrame& audioFrame) = 0;
    // The channel's audio, own and remote voices mixed, in the format given to
    // IRtcEngine::setMixedAudioFrameParameters.
    virtual bool onMixedAudioFrame(AudioFrame& audioFrame) = 0;
    virtual bool onPlaybackAudioFrameBeforeMixing(unsigned int uid, AudioFrame& audioFrame) = 0;
    virtual bool isMultipleChannelFrameWanted() { return false; }
    virtual bool onPlaybackAudioFrameBeforeMixingEx(const char* channelId, unsigned int uid,
                                                    AudioFrame& audioFrame) {
        return true;
    }
    virtual ~IAudioFrameObserver() = default;
};

// The raw media side of the engine, reached through IRtcEngine::queryInterface
// with AGORA_IID_MEDIA_ENGINE. A null observer unregisters. Called off the
// engine's threads, the call returns once the old observer's calls under way
// have ended; on an engine thread it does not wait.
class IMediaEngine {
public:
    virtual void release() = 0;
    virtual int registerVideoFrameObserver(IVideoFrameObserver* observer) = 0;
    virtual int registerAudioFrameObserver(IAudioFrameObserver* observer) = 0;

protected:
    virtual ~IMediaEngine() = default;
};

}  // namespace media
}  // namespace agora
