#pragma once

// Decoded pictures of the media player stand-in and the observer that gets
// them. The client's video views implement the observer.
#include <cstdint>

namespace agora {
namespace media {
namespace base {

// Pixel format codes of VideoFrame::type. A fixed underlying type, so any
// code a player sends (also one unknown here) is a valid value.
enum VIDEO_PIXEL_FORMAT : int {
    VIDEO_PIXEL_UNKNOWN = 0,
    VIDEO_PIXEL_I420 = 1,       // planar 4:2:0: Y, then U and V at half width and height
    VIDEO_PIXEL_I420_ALT = 16,  // the same planes under a second code
};

struct VideoFrame {
    VIDEO_PIXEL_FORMAT type = VIDEO_PIXEL_I420;
    int width = 0;
    int height = 0;
    int yStride = 0;  // bytes from one row to the next
    int uStride = 0;
    int vStride = 0;
    uint8_t* yBuffer = nullptr;
    uint8_t* uBuffer = nullptr;
    uint8_t* vBuffer = nullptr;
    int rotation = 0;          // degrees clockwise; the stand-in sends 0
    int64_t renderTimeMs = 0;  // the picture's media time
    int avsync_type = 0;
};

class IVideoFrameObserver {
public:
    // On the player's decode thread. The planes are valid during the call only.
    virtual void onFrame(const VideoFrame* frame) = 0;
    virtual ~IVideoFrameObserver() = default;
};

}  // namespace base
}  // namespace media
}  // namespace agora
