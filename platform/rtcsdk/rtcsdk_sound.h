#pragma once

// The machine's sound devices: microphones and speakers of the PulseAudio
// server (PipeWire's Pulse server too), or of ALSA's sound cards where no
// server answers. Ids, names and the default devices are the system's own.
// Used by the engine and by the recorder program.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace KtSound {

enum class Direction { Capture, Playback };

struct Device {
    std::string id;    // the server's name of the source or sink, or ALSA's PCM name
    std::string name;  // what a person reads
};

struct DeviceList {
    std::vector<Device> devices;
    std::string defaultId;
};

// Samples as they come, interleaved signed 16-bit, on the stream's own thread.
using SampleSink = std::function<void(const int16_t* samples, int frames)>;
// A stream that stopped by itself (device gone, server gone), once, on its thread.
using StreamEnd = std::function<void(const std::string& why)>;

class CaptureStream {
public:
    virtual ~CaptureStream() = default;  // stops and waits for its thread
};

class PlaybackStream {
public:
    virtual ~PlaybackStream() = default;
    // Blocks until the device took the samples; false with the reason once
    // the device is gone.
    virtual bool write(const int16_t* samples, int frames, std::string* why) = 0;
};

class SoundSystem {
public:
    virtual ~SoundSystem() = default;

    // The sound server (never one started for us), else ALSA's cards, with
    // the reason in `note`. Never null.
    static std::unique_ptr<SoundSystem> open(std::string* note = nullptr);

    virtual const char* backend() const = 0;  // "pulse" or "alsa"
    virtual DeviceList list(Direction direction) = 0;
    // Called on the layer's thread whenever devices come or go (nothing where
    // the layer cannot tell). Set once, before any change matters.
    virtual void watch(std::function<void()> changed) = 0;

    // Device volume 0 to 255 and mute; false where the device has none.
    virtual bool volume(Direction direction, const std::string& id, int* volume, bool* mute) = 0;
    virtual bool setVolume(Direction direction, const std::string& id, int volume) = 0;
    virtual bool setMute(Direction direction, const std::string& id, bool mute) = 0;

    // Null with the reason when the device cannot be opened (busy, gone, no right).
    virtual std::unique_ptr<CaptureStream> capture(const std::string& id, int rate, int channels,
                                                   SampleSink sink, StreamEnd end,
                                                   std::string* why) = 0;
    virtual std::unique_ptr<PlaybackStream> playback(const std::string& id, int rate,
                                                     int channels, std::string* why) = 0;
};

// The ALSA layer alone, for machines without a server (and its tests).
std::unique_ptr<SoundSystem> openAlsa();
// The Pulse layer, or null with the reason when no server answers.
std::unique_ptr<SoundSystem> openPulse(std::string* why);

// Peak of interleaved samples, 0 to 255.
int peakLevel(const int16_t* samples, int count);

}  // namespace KtSound
