#pragma once

#include "ktvoagora_global.h"

#include <cstdint>

// The converter's own loops for the two same-size conversions of every video
// frame, RGBA to I420 and I420 to RGBA. They compute what FFmpeg's point
// scaler computes for these formats, bit for bit (its fixed-point BT.601
// arithmetic, and chroma from the horizontal pair of each odd row), with
// vector code. Each is used only where that holds: even sizes (I420 to RGBA
// also a width of a multiple of 8, where the scaler takes its vector path),
// a processor with AVX2, and a first conversion of a probe picture through
// both that came out the same. Otherwise the caller scales as before.
namespace FrameKernels {

// I420 planes (strides in bytes) to packed RGBA, alpha 255. False, touching
// nothing, when the size or the machine is not one they serve.
bool i420ToRgba(const uint8_t* const planes[3], const int strides[3], int width, int height,
                uint8_t* rgba, int rgbaStride);

// Packed RGBA (alpha ignored) to I420 planes. False as above.
bool rgbaToI420(const uint8_t* rgba, int rgbaStride, int width, int height,
                uint8_t* const planes[3], const int strides[3]);

// Tests: whether the loops are in use on this machine, and the same loops
// without the size and probe checks (the plain C form of the arithmetic
// when `vector` is false).
KTVOAGORA_INTERNAL_EXPORT bool enabled();
KTVOAGORA_INTERNAL_EXPORT void i420ToRgbaUnchecked(const uint8_t* const planes[3], const int strides[3],
                                                   int width, int height, uint8_t* rgba, int rgbaStride,
                                                   bool vector);
KTVOAGORA_INTERNAL_EXPORT void rgbaToI420Unchecked(const uint8_t* rgba, int rgbaStride, int width, int height,
                                                   uint8_t* const planes[3], const int strides[3], bool vector);

}  // namespace FrameKernels
