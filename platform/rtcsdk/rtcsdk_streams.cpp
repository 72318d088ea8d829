// The machine's camera, microphone and speaker as the engine uses them: each
// opened on its own thread when the engine's state wants it, ended off the
// engine lock, and a device that fails told once with the error the bridge
// turns into its device message.
#include <algorithm>

#include "rtcsdk_camera.h"
#include "rtcsdk_engine.h"
#include "rtcsdk_machineaudio.h"

using namespace agora::rtc;
using KtRtcTest::DeviceKind;

namespace KtRtcInternal {

namespace {

// Used as long as no mixed rate has been set.
constexpr int kMicrophoneRate = 48000;

}  // namespace

// Empties `object` at once, so the caller can put a new one in its place, while the old one is let
// go by the queue's task. The shared_ptr lets that task be copied, and lets `retired` hold
// differing types, each with its own deleter.
template <class T>
void EngineCore::retire(std::unique_ptr<T>& object, TimedQueue* queue) {
    if (!object) return;
    std::shared_ptr<T> ending(object.release());
    // Once closing, the queues take nothing: the engine's end frees it.
    if (closing || !queue) {
        retired.push_back(std::move(ending));
        return;
    }
    queue->post([ending]() mutable { ending.reset(); });
}

// Starts afresh each time, so changed encoder settings take effect. If the current device is
// missing or has no format, the engine is left without a camera.
void EngineCore::startCamera() {
    stopCamera();
    KtRtcTest::Device device;
    {
        Machine& machine = Machine::instance();
        std::lock_guard<std::mutex> lock(machine.mutex);
        const DeviceList& l = machine.list(DeviceKind::Video);
        const KtRtcTest::Device* d = machine.find(DeviceKind::Video, l.current);
        if (!d || d->format.empty()) return;  // the test pattern
        // Copied, because the list may change as soon as the machine's lock is released.
        device = *d;
    }
    // The number goes into the failure callback and is compared in deviceFailed(). If this camera
    // has 7 and a stop makes it 8, a failure still on its way with 7 is dropped.
    const uint64_t gen = ++cameraGen;
    cameraDevice = device.id;
    log("camera: " + device.id + " from " + device.format + " " + device.address + " at " +
        std::to_string(encoder.dimensions.width) + "x" + std::to_string(encoder.dimensions.height));
    camera = std::make_unique<CameraCapture>(
        device.format, device.address, encoder.dimensions.width, encoder.dimensions.height,
        encoder.frameRate, [this, gen](int error, const std::string& why) {
            // Handed on as a task, since deviceFailed() takes the engine lock and retires the very
            // camera that is calling.
            postTask([this, gen, error, why] { deviceFailed(DeviceKind::Video, gen, error, why); });
        });
}

void EngineCore::stopCamera() {
    ++cameraGen;
    cameraDevice.clear();
    retire(camera, capture.get());
}

void EngineCore::restartCamera() {
    if (captureState == LOCAL_VIDEO_STREAM_STATE_CAPTURING) startCamera();
}

// Brings the microphone into line with the engine's state, and may be called after any change: it
// does nothing if the right device is already open at the right rate.
void EngineCore::refreshMicrophone() {
    const bool want =
        recordingTest || echoTest || (connected() && role == CLIENT_ROLE_BROADCASTER);
    std::string id;
    bool real = false;
    KtSound::SoundSystem* sound = nullptr;
    {
        Machine& machine = Machine::instance();
        std::lock_guard<std::mutex> lock(machine.mutex);
        const DeviceList& l = machine.list(DeviceKind::Recording);
        real = l.real() && Machine::contains(l, l.current);
        id = l.current;
        sound = machine.sound;
    }
    // A failed device is not tried again at each refresh while the microphone stays wanted. Once
    // it is not wanted, the mark goes, and the next start tries it anew; choosing another device
    // gets past it too.
    if (!want) microphoneFailedDevice.clear();
    const int rate = mixedRate > 0 ? mixedRate : kMicrophoneRate;
    if (!want || !real || !sound || id == microphoneFailedDevice) {
        if (microphone) ++microphoneGen;
        retire(microphone, audio.get());
        return;
    }
    if (microphone && microphone->id() == id && microphone->rate() == rate) return;
    retire(microphone, audio.get());
    const uint64_t gen = ++microphoneGen;
    log("microphone: " + id + " at " + std::to_string(rate) + " Hz");
    microphone = std::make_unique<MicrophoneFeed>(
        sound, id, rate, [this, gen](int error, const std::string& why) {
            postTask(
                [this, gen, error, why] { deviceFailed(DeviceKind::Recording, gen, error, why); });
        });
}

int EngineCore::ownReportLevel() {
    if (!microphone) {
        // A real microphone chosen but not opened gives no level of its own.
        Machine& machine = Machine::instance();
        std::lock_guard<std::mutex> lock(machine.mutex);
        if (machine.list(DeviceKind::Recording).real()) return 0;
    } else {
        // The period is raised to at least 1. With a peak of 200 and a signal volume of 150, the
        // sum gives 300 and is cut to 255.
        const int peak = microphone->takePeak(std::max(1, volumePeriod));
        return std::min(255, peak * recordingSignal / 100);
    }
    return ownLevel();
}

// Null when no real speaker is current; callers store that as it is.
std::unique_ptr<SpeakerPlayer> EngineCore::playOnSpeaker(const std::string& file, int plays,
                                                         double gain) {
    std::string id;
    KtSound::SoundSystem* sound = nullptr;
    {
        Machine& machine = Machine::instance();
        std::lock_guard<std::mutex> lock(machine.mutex);
        const DeviceList& l = machine.list(DeviceKind::Playback);
        if (!l.real() || !Machine::contains(l, l.current)) return nullptr;
        id = l.current;
        sound = machine.sound;
    }
    if (!sound) return nullptr;
    // One counter serves the speaker test and the effect sounds, so only the newest player's
    // failure passes the test in deviceFailed().
    const uint64_t gen = ++speakerGen;
    log("speaker: " + file + " on " + id);
    // This program's own volume and mute, as the playback collection sets them.
    const auto volume = [gain] {
        Machine& machine = Machine::instance();
        std::lock_guard<std::mutex> lock(machine.mutex);
        // Worked out at each call, so a changed volume or mute reaches a sound already playing. A
        // gain of 0.5 at volume 128 gives about 0.25. It takes the machine's lock, so a caller
        // must not hold it.
        return machine.applicationMute ? 0.0 : gain * machine.applicationVolume / 255.0;
    };
    return std::make_unique<SpeakerPlayer>(
        sound, id, file, plays, volume, [this, gen](int error, const std::string& why) {
            postTask([this, gen, error, why] { deviceFailed(DeviceKind::Playback, gen, error, why); });
        });
}

bool EngineCore::startSpeakerTest(const std::string& file) {
    // Retired first, because assigning over a live player would destroy it right here.
    retire(speaker, audio.get());
    speaker = playOnSpeaker(file, -1, 1.0);
    return speaker != nullptr;
}

void EngineCore::playEffectSound(int soundId, uint64_t effectGen, const std::string& file,
                                 int loopCount, int gain) {
    pruneEffectSounds();
    auto& slot = effectSounds[soundId];
    retire(slot.second, audio.get());
    // The loop count is of repeats, the player's of plays: 0 becomes 1, 2 becomes 3, and a
    // negative one is passed as -1. The effect's generation is kept beside the player for
    // pruneEffectSounds().
    slot = {effectGen, playOnSpeaker(file, loopCount < 0 ? -1 : loopCount + 1, gain / 100.0)};
}

void EngineCore::pruneEffectSounds() {
    for (auto it = effectSounds.begin(); it != effectSounds.end();) {
        const auto e = effects.find(it->first);
        // The id alone isn't enough: an effect played again under the same id has a newer
        // generation, and the older player must go.
        if (e != effects.end() && e->second.gen == it->second.first) {
            ++it;
            continue;
        }
        retire(it->second.second, audio.get());
        it = effectSounds.erase(it);
    }
}

void EngineCore::stopSpeakerTest() {
    ++speakerGen;
    retire(speaker, audio.get());
}

// Takes the engine lock itself, so it runs as a task and never from code holding `m`.
void EngineCore::deviceFailed(DeviceKind kind, uint64_t gen, int error, const std::string& why) {
    std::lock_guard<std::mutex> lock(m);
    if (kind == DeviceKind::Video) {
        if (gen != cameraGen || !camera) return;
        log("camera failed: " + why);
        // Saved before stopCamera() clears the name. That call also raises the generation, so a
        // second report from the same camera is ignored.
        cameraFailedDevice = cameraDevice;
        stopCamera();
        if (captureState == LOCAL_VIDEO_STREAM_STATE_CAPTURING) {
            captureState = LOCAL_VIDEO_STREAM_STATE_FAILED;
            ++captureGen;
            postEvent([error](IRtcEngineEventHandler& h) {
                h.onLocalVideoStateChanged(LOCAL_VIDEO_STREAM_STATE_FAILED, error);
            });
        }
        postEvent([why](IRtcEngineEventHandler& h) { h.onError(KT_ERR_START_CAMERA, why.c_str()); });
    } else if (kind == DeviceKind::Recording) {
        if (gen != microphoneGen || !microphone) return;
        log("microphone failed: " + why);
        // The id has to be read before retire() empties the pointer; refreshMicrophone() compares
        // against it.
        microphoneFailedDevice = microphone->id();
        retire(microphone, audio.get());
        if (localAudioState == LOCAL_AUDIO_STREAM_STATE_RECORDING) {
            localAudioState = LOCAL_AUDIO_STREAM_STATE_FAILED;
            postEvent([error](IRtcEngineEventHandler& h) {
                h.onLocalAudioStateChanged(LOCAL_AUDIO_STREAM_STATE_FAILED, error);
            });
        }
        postEvent(
            [why](IRtcEngineEventHandler& h) { h.onError(KT_ERR_START_RECORDING, why.c_str()); });
    } else {
        // The player is only reported here, and stays where it is until it is stopped, replaced or
        // pruned.
        if (gen != speakerGen) return;
        log("speaker failed: " + why);
        postEvent([why](IRtcEngineEventHandler& h) { h.onError(KT_ERR_START_PLAYOUT, why.c_str()); });
    }
}

// Everything is moved out under the lock into locals declared outside the block, so the
// destructors run after the lock is released. Must be called without holding `m`.
void EngineCore::endStreams() {
    std::unique_ptr<CameraCapture> c;
    std::unique_ptr<MicrophoneFeed> mic;
    std::unique_ptr<SpeakerPlayer> s;
    std::map<int, std::pair<uint64_t, std::unique_ptr<SpeakerPlayer>>> sounds;
    std::vector<std::shared_ptr<void>> r;
    {
        std::lock_guard<std::mutex> lock(m);
        c = std::move(camera);
        mic = std::move(microphone);
        s = std::move(speaker);
        sounds.swap(effectSounds);
        r.swap(retired);
    }
}

}  // namespace KtRtcInternal
