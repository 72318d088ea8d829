#pragma once

// Opening of the local audio files the engine mixes, plays as effects or
// tests with: only the "file" protocol is allowed, so a URL never leaves the
// machine.
#include <string>

namespace KtRtcInternal {

struct MediaProbe {
    bool ok = false;
    int durationMs = 0;
    std::string error;  // what failed, for the engine's log
};

// The file must hold an audio stream whose first frame decodes and whose
// duration is above 0.
MediaProbe probeMediaFile(const std::string& path);

}  // namespace KtRtcInternal
