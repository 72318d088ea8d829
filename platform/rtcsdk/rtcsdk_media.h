#pragma once

// Raw media records of our RTC engine stand-in. The frame observers of the
// media bridge and the beauty library read these by field name.
#include <cstdint>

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
};

}  // namespace media
}  // namespace agora
