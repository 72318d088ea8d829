#pragma once

// Test control of the AI-lesson recording library: what it was handed, and a
// knob that makes it refuse frames. Tests only.
//
// The recording file (FLV or MP4, by its name): H.264 video (the first picture's size, later
// ones scaled to it) and AAC sound (silence until the first sound comes),
// written from start until stop or release; with no picture at all the file
// is left empty. Checksums are FNV-1a over the tight planes (Y, U, V or RGBA rows)
// or the samples.
#include <cstdint>
#include <string>

#include "livora.h"

namespace KtLivoraTest {

struct Counts {
    int plugins = 0;  // objects alive
    int created = 0;
    int released = 0;
    int starts = 0;
    int stops = 0;
    int videoFrames = 0;  // taken
    int audioFrames = 0;
    int refused = 0;
    int lastWidth = 0;
    int lastHeight = 0;
    uint64_t lastVideoChecksum = 0;
    uint64_t lastAudioChecksum = 0;
    std::string lastPath;
};

KTVO_LIVORA_API Counts counts();
// Every frame offered from now on is refused (false) and not written.
KTVO_LIVORA_API void setRefuseFrames(bool refuse);
// The factory answers null.
KTVO_LIVORA_API void setCreateFails(bool fails);
// Zero counts, knobs off. Objects alive stay alive.
KTVO_LIVORA_API void reset();

// The checksum the stand-in writes for a frame.
KTVO_LIVORA_API uint64_t videoChecksum(const LivoraVideoFrame& frame);

}  // namespace KtLivoraTest
