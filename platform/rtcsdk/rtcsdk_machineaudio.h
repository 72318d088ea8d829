#pragma once

// The engine's use of a real microphone and speaker: a feed that keeps the
// microphone's level and its newest samples, and a player that sends a
// sound file to the speaker until stopped. Both open their device on a
// thread of their own, so no engine call waits for the sound server.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "rtcsdk_sound.h"

namespace KtRtcInternal {

// Told once, on the device's thread, when it cannot be opened or stops.
using DeviceFailed = std::function<void(int error, const std::string& why)>;

class MicrophoneFeed {
public:
    MicrophoneFeed(KtSound::SoundSystem* sound, std::string id, int rate, DeviceFailed failed);
    ~MicrophoneFeed();
    MicrophoneFeed(const MicrophoneFeed&) = delete;
    MicrophoneFeed& operator=(const MicrophoneFeed&) = delete;

    // The peak level (0 to 255) of the next `ms` of sound. Taken at the pace
    // of time, so a source that sends seconds at once still reads as steady.
    int takePeak(int ms);
    // `count` samples at the feed's rate, oldest first; silence where none came.
    void read(int16_t* out, int count);
    int rate() const { return m_rate; }
    const std::string& id() const { return m_id; }

private:
    void samples(const int16_t* pcm, int frames);

    KtSound::SoundSystem* const m_sound;
    const std::string m_id;
    const int m_rate;
    DeviceFailed m_failed;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::deque<int16_t> m_fifo;   // for read()
    std::deque<int16_t> m_meter;  // for takePeak()
    std::unique_ptr<KtSound::CaptureStream> m_stream;  // under m_mutex
    std::thread m_opener;
};

class SpeakerPlayer {
public:
    // `plays` times through the file (-1: until ended); `gain` is asked before
    // each chunk: 0.0 (silent) to 1.0.
    SpeakerPlayer(KtSound::SoundSystem* sound, std::string id, std::string file, int plays,
                  std::function<double()> gain, DeviceFailed failed);
    ~SpeakerPlayer();
    SpeakerPlayer(const SpeakerPlayer&) = delete;
    SpeakerPlayer& operator=(const SpeakerPlayer&) = delete;

    bool finished() const { return m_finished; }

private:
    void run();

    KtSound::SoundSystem* const m_sound;
    const std::string m_id;
    const std::string m_file;
    const int m_plays;
    std::function<double()> m_gain;
    DeviceFailed m_failed;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_finished{false};
    std::thread m_thread;
};

}  // namespace KtRtcInternal
