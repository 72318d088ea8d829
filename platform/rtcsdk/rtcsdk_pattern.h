#pragma once

// The test pattern of the engine's video: eight colour bars under a strip
// that carries the frame counter as 24 black or white cells (most significant
// first), in I420 or RGBA.
#include <QImage>

#include <cstdint>
#include <vector>

#include "rtcsdk_media.h"
#include "rtcsdk_testcontrol.h"

namespace KtRtcInternal {

using VideoFrame = agora::media::IVideoFrameObserver::VideoFrame;

// A pattern frame that owns its pixels; `frame` points into them.
class PatternFrame {
public:
    // `padding` bytes are added to each plane's stride of an I420 frame.
    PatternFrame(int type, int width, int height, int padding, uint32_t counter);
    PatternFrame(const PatternFrame&) = delete;
    PatternFrame& operator=(const PatternFrame&) = delete;

    VideoFrame frame;

private:
    std::vector<uint8_t> m_pixels;
};

uint32_t readPattern(const VideoFrame& frame);

// The picture of a frame as it would be shown, rotated by the frame's rotation.
QImage frameImage(const VideoFrame& frame, bool mirror);

// A tight copy of a frame as the engine sends it, mirrored when asked.
KtRtcTest::SentFrame sentCopy(const VideoFrame& frame, bool mirror);

}  // namespace KtRtcInternal
