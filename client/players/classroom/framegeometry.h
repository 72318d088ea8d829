#pragma once

#include "mediaplayersdk_media.h"

// Whether every row stride of the frame holds its plane's width: a shorter
// stride would make row reads run past the planes the SDK hands over.
inline bool frameStridesFit(const agora::media::base::VideoFrame& frame) {
    const int chroma = (frame.width + 1) / 2;
    return frame.yStride >= frame.width && frame.uStride >= chroma && frame.vStride >= chroma;
}
