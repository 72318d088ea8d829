// The interfaces queried from an engine: device managers and their
// collections, the media engine and the parameter interface. Each holds the
// engine's core, so a call after the engine's release answers "not initialised".
#include <cstring>
#include <type_traits>

#include "rtcsdk_engine.h"
#include "rtcsdk_mediafile.h"

using namespace agora::rtc;
using KtRtcTest::DeviceKind;

namespace KtRtcInternal {

namespace {

// Error codes are returned negated throughout, which leaves 0 for success.
constexpr int kNotInitialized = -KT_ERR_NOT_INITIALIZED;

// Cuts the text to MAX_DEVICE_ID_LENGTH - 1 bytes, so the last byte stays zero and the result is
// terminated whatever the length. The buffer must really have the full size, because all of it is
// written even for a short text.
void copyText(char out[MAX_DEVICE_ID_LENGTH], const std::string& text) {
    std::memset(out, 0, MAX_DEVICE_ID_LENGTH);
    std::strncpy(out, text.c_str(), MAX_DEVICE_ID_LENGTH - 1);
}

// Reads at most MAX_DEVICE_ID_LENGTH bytes, so an id that fills its buffer without a terminator is
// still handled. A null pointer becomes an empty string.
std::string textOf(const char* in) {
    return in ? std::string(in, strnlen(in, MAX_DEVICE_ID_LENGTH)) : std::string();
}

// Shared base of the objects handed out to the application. The shared pointer keeps the core in
// memory after the engine object is deleted, so a late call still has a mutex and flags to look
// at.
class CoreUser {
public:
    explicit CoreUser(std::shared_ptr<EngineCore> core) : m_core(std::move(core)) {}

protected:
    // Locks the core just for the check and lets go before returning. Callers must therefore not
    // hold the core's mutex already, since std::mutex is not recursive; they are then free to take
    // the machine's mutex on its own.
    bool usable() {
        std::lock_guard<std::mutex> lock(m_core->m);
        return m_core->usable();
    }
    std::shared_ptr<EngineCore> m_core;
};

// A snapshot of one kind's devices, taken when enumerated. The playback
// collection also carries this program's volume and mute.
class DeviceCollection final : public IAudioDeviceCollection,
                               public IVideoDeviceCollection,
                               CoreUser {
public:
    DeviceCollection(std::shared_ptr<EngineCore> core, DeviceKind kind)
        : CoreUser(std::move(core)), m_kind(kind) {
        // Both lists are copied under one lock, so the failing indexes belong to the same device
        // list they are checked against. Devices that come or go later do not shift the indexes of
        // this snapshot.
        Machine& machine = Machine::instance();
        std::lock_guard<std::mutex> lock(machine.mutex);
        m_devices = machine.list(kind).devices;
        m_failing = machine.list(kind).failingIndexes;
    }

    int getCount() override { return static_cast<int>(m_devices.size()); }
    // Answers from the snapshot and needs no lock. An index listed as failing is a valid one that
    // gives KT_ERR_FAILED, so callers must handle an error in the middle of a list; neither buffer
    // is written when the call fails.
    int getDevice(int index, char name[MAX_DEVICE_ID_LENGTH],
                  char id[MAX_DEVICE_ID_LENGTH]) override {
        if (index < 0 || index >= getCount() || !name || !id) return -KT_ERR_INVALID_ARGUMENT;
        if (m_failing.count(index)) return -KT_ERR_FAILED;
        copyText(name, m_devices[index].name);
        copyText(id, m_devices[index].id);
        return 0;
    }
    int setApplicationVolume(unsigned int volume) override {
        // Recorded before any check, so refused calls appear in the journal too. The range comes
        // next: 255 is accepted and 256 is refused, even on an engine that has been released.
        m_core->record("setApplicationVolume", args(volume));
        if (volume > 255) return -KT_ERR_INVALID_ARGUMENT;
        return withMachine([volume](Machine& machine) { machine.applicationVolume = volume; });
    }
    int getApplicationVolume(unsigned int& volume) override {
        // The output is written inside the callback, so it keeps its earlier value when the engine
        // is not usable or the collection is not the playback one.
        return withMachine([&volume](Machine& machine) { volume = machine.applicationVolume; });
    }
    int setApplicationMute(bool mute) override {
        m_core->record("setApplicationMute", args(mute));
        return withMachine([mute](Machine& machine) { machine.applicationMute = mute; });
    }
    int isApplicationMute(bool& mute) override {
        return withMachine([&mute](Machine& machine) { mute = machine.applicationMute; });
    }
    // The private destructors leave this as the way to free the object; the caller's pointer is
    // dead afterwards.
    void release() override { delete this; }

private:
    ~DeviceCollection() override = default;

    // Runs f on the machine with its mutex held, for the playback collection only; recording and
    // video collections get KT_ERR_INVALID_ARGUMENT. f must not lock the machine again.
    template <class F>
    int withMachine(F&& f) {
        if (!usable()) return kNotInitialized;
        if (m_kind != DeviceKind::Playback) return -KT_ERR_INVALID_ARGUMENT;
        Machine& machine = Machine::instance();
        std::lock_guard<std::mutex> lock(machine.mutex);
        f(machine);
        return 0;
    }

    const DeviceKind m_kind;
    std::vector<KtRtcTest::Device> m_devices;
    // Positions in m_devices for which getDevice reports a failure.
    std::set<int> m_failing;
};

// Calls on the machine's list of one device kind, for an initialised engine.
class DeviceAccess : protected CoreUser {
public:
    using CoreUser::CoreUser;

protected:
    // Runs f on the list of one kind while the machine's mutex is held and returns f's result. The
    // core's mutex is already released by then, so f must take neither the machine's mutex again
    // nor the core's.
    template <class F>
    int onList(DeviceKind kind, F&& f) {
        if (!usable()) return kNotInitialized;
        Machine& machine = Machine::instance();
        std::lock_guard<std::mutex> lock(machine.mutex);
        return f(machine.list(kind));
    }
    // Makes a device the current one of its kind in two stages: the machine's list is changed
    // first, then the engine's own streams follow. A refusal set by the test control comes before
    // the lookup, so even an unknown id gets that result. On any failure the earlier selection
    // stays.
    int select(const char* name, DeviceKind kind, const char id[MAX_DEVICE_ID_LENGTH]) {
        const std::string wanted = textOf(id);
        m_core->record(name, args(wanted));
        const int refused = knobs().deviceSelectResult;
        const int r = onList(kind, [&wanted, refused, kind](DeviceList& l) {
            if (refused != 0) return refused;
            if (!Machine::contains(l, wanted)) return -KT_ERR_NOT_FOUND;
            l.current = wanted;
            // The volume kept in the list still belongs to the device chosen before, so it is read
            // again for the new one.
            if (l.real()) Machine::instance().pullVolume(kind);
            return 0;
        });
        // onList has released the machine's mutex by now. Stream switching takes the core's mutex
        // first and the machine's second; locking the core inside the callback above would reverse
        // that order and could deadlock.
        if (r == 0) {
            // Streams on the old device move to the new one.
            std::lock_guard<std::mutex> lock(m_core->m);
            if (kind == DeviceKind::Video) {
                // switchLocalStream does not open a current device whose id equals the remembered
                // failed one. Forgetting it first gives the device a new try, even if the same id
                // was chosen again.
                m_core->cameraFailedDevice.clear();
                m_core->restartCamera();
            } else if (kind == DeviceKind::Recording) {
                m_core->microphoneFailedDevice.clear();
                m_core->refreshMicrophone();
            }
        }
        return r;
    }
    // Copies the current id and, if name is not null, the name that goes with it. A current id
    // that is no longer in the list is still returned, with an empty name; if two devices share
    // the id, the first one gives the name.
    int current(DeviceKind kind, char id[MAX_DEVICE_ID_LENGTH], char name[MAX_DEVICE_ID_LENGTH]) {
        if (!id) return -KT_ERR_INVALID_ARGUMENT;
        return onList(kind, [&](DeviceList& l) {
            copyText(id, l.current);
            if (name) {
                std::string found;
                for (const auto& d : l.devices)
                    if (!l.current.empty() && d.id == l.current) {
                        found = d.name;
                        break;
                    }
                copyText(name, found);
            }
            return 0;
        });
    }
    // A volume (0 to 255) or a mute of the kind's device.
    template <class T>
    int setField(const char* name, DeviceKind kind, T DeviceList::*field, T value) {
        m_core->record(name, args(value));
        // The range check is compiled for volumes only: 0 and 255 pass, -1 and 256 are refused.
        // The bool version has no range to check.
        if constexpr (std::is_same<T, int>::value) {
            if (value < 0 || value > 255) return -KT_ERR_INVALID_ARGUMENT;
        }
        return onList(kind, [field, value, kind](DeviceList& l) {
            // Stored before the push, because pushVolume and pushMute are given only the kind and
            // not the value. A list that is not real ends with the stored value.
            l.*field = value;
            if (!l.real()) return 0;
            Machine& machine = Machine::instance();
            if constexpr (std::is_same<T, int>::value)
                machine.pushVolume(kind);
            else
                machine.pushMute(kind);
            return 0;
        });
    }
    // Reads a volume or mute under the machine's lock. A null out is refused before anything else,
    // and out is left untouched if the engine is not usable.
    template <class T>
    int getField(DeviceKind kind, T DeviceList::*field, T* out) {
        if (!out) return -KT_ERR_INVALID_ARGUMENT;
        return onList(kind, [field, out, kind](DeviceList& l) {
            // The system's own value: a person may have moved it meanwhile.
            if (l.real()) Machine::instance().pullVolume(kind);
            *out = l.*field;
            return 0;
        });
    }
    // Returns a new collection, or null if the engine is not usable. The collection has two
    // interface bases at different addresses, so the pointer is converted to the wanted interface
    // before it becomes void*, and the caller must cast it back to exactly that interface.
    void* enumerate(const char* name, DeviceKind kind, bool video) {
        m_core->record(name, {});
        if (!usable()) return nullptr;
        auto* c = new DeviceCollection(m_core, kind);
        return video ? static_cast<void*>(static_cast<IVideoDeviceCollection*>(c))
                     : static_cast<void*>(static_cast<IAudioDeviceCollection*>(c));
    }
    // Starts or stops one of the engine's device tests.
    template <class F>
    int test(const char* name, std::vector<std::string> a, F&& f) {
        // The call is recorded before the core is locked. f then runs with the core's mutex held,
        // so it may change the test fields directly but must not call anything that locks the core
        // again.
        m_core->record(name, std::move(a));
        EngineCore& c = *m_core;
        std::lock_guard<std::mutex> lock(c.m);
        if (!c.usable()) return kNotInitialized;
        const int r = f(c);
        // Runs after a refusal as well; that costs little, since a re-evaluation acts on
        // differences between wanted and present state.
        c.refresh();
        return r;
    }
};

// Binds each call to the playback or recording list and leaves the work to DeviceAccess. The get
// calls are not recorded, while the set, enumerate and test calls are.
class AudioDeviceManager final : public IAudioDeviceManager, DeviceAccess {
public:
    using DeviceAccess::DeviceAccess;

    IAudioDeviceCollection* enumeratePlaybackDevices() override {
        // A null from enumerate stays null through this cast, so callers must check for it.
        return static_cast<IAudioDeviceCollection*>(
            enumerate("enumeratePlaybackDevices", DeviceKind::Playback, false));
    }
    IAudioDeviceCollection* enumerateRecordingDevices() override {
        return static_cast<IAudioDeviceCollection*>(
            enumerate("enumerateRecordingDevices", DeviceKind::Recording, false));
    }
    int setPlaybackDevice(const char id[MAX_DEVICE_ID_LENGTH]) override {
        return select("setPlaybackDevice", DeviceKind::Playback, id);
    }
    int setRecordingDevice(const char id[MAX_DEVICE_ID_LENGTH]) override {
        return select("setRecordingDevice", DeviceKind::Recording, id);
    }
    int getPlaybackDevice(char id[MAX_DEVICE_ID_LENGTH]) override {
        return current(DeviceKind::Playback, id, nullptr);
    }
    int getRecordingDevice(char id[MAX_DEVICE_ID_LENGTH]) override {
        return current(DeviceKind::Recording, id, nullptr);
    }
    int getPlaybackDeviceInfo(char id[MAX_DEVICE_ID_LENGTH],
                              char name[MAX_DEVICE_ID_LENGTH]) override {
        return current(DeviceKind::Playback, id, name);
    }
    int getRecordingDeviceInfo(char id[MAX_DEVICE_ID_LENGTH],
                               char name[MAX_DEVICE_ID_LENGTH]) override {
        return current(DeviceKind::Recording, id, name);
    }
    int setPlaybackDeviceVolume(int v) override {
        return setField("setPlaybackDeviceVolume", DeviceKind::Playback, &DeviceList::volume, v);
    }
    int getPlaybackDeviceVolume(int* v) override {
        return getField(DeviceKind::Playback, &DeviceList::volume, v);
    }
    int setRecordingDeviceVolume(int v) override {
        return setField("setRecordingDeviceVolume", DeviceKind::Recording, &DeviceList::volume, v);
    }
    int getRecordingDeviceVolume(int* v) override {
        return getField(DeviceKind::Recording, &DeviceList::volume, v);
    }
    int setPlaybackDeviceMute(bool b) override {
        return setField("setPlaybackDeviceMute", DeviceKind::Playback, &DeviceList::mute, b);
    }
    int getPlaybackDeviceMute(bool* b) override {
        return getField(DeviceKind::Playback, &DeviceList::mute, b);
    }
    int setRecordingDeviceMute(bool b) override {
        return setField("setRecordingDeviceMute", DeviceKind::Recording, &DeviceList::mute, b);
    }
    int getRecordingDeviceMute(bool* b) override {
        return getField(DeviceKind::Recording, &DeviceList::mute, b);
    }

    int startPlaybackDeviceTest(const char* path) override {
        // The sound file is opened before the engine is locked.
        const MediaProbe probe = path && *path ? probeMediaFile(path) : MediaProbe();
        return test("startPlaybackDeviceTest", args(path), [&](EngineCore& c) {
            // A running test is reported before a bad path: a second start answers KT_ERR_REFUSED
            // even when its path is empty.
            if (c.playbackTest) return -KT_ERR_REFUSED;
            if (!path || !*path) return -KT_ERR_INVALID_ARGUMENT;
            // The probe was made before the lock, and its result is used only once the other
            // checks have passed.
            if (!probe.ok) {
                c.log("playback device test: " + probe.error);
                return -KT_ERR_FILE_OPEN;
            }
            c.playbackTest = true;
            c.startSpeakerTest(path);  // heard where the speaker is the machine's
            return 0;
        });
    }
    int stopPlaybackDeviceTest() override {
        return stopTest("stopPlaybackDeviceTest", &EngineCore::playbackTest);
    }
    // The interval must be positive. A second start is refused and leaves the interval of the
    // running test as it was.
    int startRecordingDeviceTest(int interval) override {
        return test("startRecordingDeviceTest", args(interval), [interval](EngineCore& c) {
            if (c.recordingTest) return -KT_ERR_REFUSED;
            if (interval <= 0) return -KT_ERR_INVALID_ARGUMENT;
            c.recordingTest = true;
            c.recordingTestInterval = interval;
            return 0;
        });
    }
    int stopRecordingDeviceTest() override {
        return stopTest("stopRecordingDeviceTest", &EngineCore::recordingTest);
    }
    void release() override { delete this; }

private:
    ~AudioDeviceManager() override = default;

    // Stopping a test that does not run changes nothing.
    int stopTest(const char* name, bool EngineCore::*running) {
        return test(name, {}, [running](EngineCore& c) {
            // The flag is read before it is cleared, so the moved devices and volumes happen once
            // per test that really ran and not on a repeated stop.
            if (c.*running) c.stopDeviceTestEffects();
            c.*running = false;
            // The member pointer tells the two tests apart: the recording test has no speaker
            // sound to end.
            if (running == &EngineCore::playbackTest) c.stopSpeakerTest();
            return 0;
        });
    }
};

class VideoDeviceManager final : public IVideoDeviceManager, DeviceAccess {
public:
    using DeviceAccess::DeviceAccess;

    IVideoDeviceCollection* enumerateVideoDevices() override {
        return static_cast<IVideoDeviceCollection*>(
            enumerate("enumerateVideoDevices", DeviceKind::Video, true));
    }
    // Setting the flag makes the refresh after it want the camera even outside a channel, provided
    // video and the capture flags are on. A null view is accepted.
    int startDeviceTest(view_t hwnd) override {
        return test("startDeviceTest", args(hwnd), [hwnd](EngineCore& c) {
            if (c.cameraTest) return -KT_ERR_REFUSED;
            c.cameraTest = true;
            c.cameraTestView = hwnd;
            return 0;
        });
    }
    int stopDeviceTest() override {
        return test("stopDeviceTest", {}, [](EngineCore& c) {
            // Clears the flag and the view together, and frees the view only if no canvas or other
            // test still shows it.
            c.endViewTest(c.cameraTest, c.cameraTestView);
            return 0;
        });
    }
    int setDevice(const char id[MAX_DEVICE_ID_LENGTH]) override {
        return select("setDevice", DeviceKind::Video, id);
    }
    int getDevice(char id[MAX_DEVICE_ID_LENGTH]) override {
        return current(DeviceKind::Video, id, nullptr);
    }
    void release() override { delete this; }

private:
    ~VideoDeviceManager() override = default;
};

// Registers the application's raw frame observers with the slots of the core. This object holds no
// observer itself, so releasing it leaves a registration in place.
class MediaEngine final : public agora::media::IMediaEngine, CoreUser {
public:
    using CoreUser::CoreUser;

    int registerVideoFrameObserver(agora::media::IVideoFrameObserver* observer) override {
        m_core->record("registerVideoFrameObserver", args(static_cast<const void*>(observer)));
        return registerWith(m_core->videoObserver, observer, knobs().videoObserverResult);
    }
    int registerAudioFrameObserver(agora::media::IAudioFrameObserver* observer) override {
        m_core->record("registerAudioFrameObserver", args(static_cast<const void*>(observer)));
        return registerWith(m_core->audioObserver, observer, knobs().audioObserverResult);
    }
    void release() override { delete this; }

private:
    ~MediaEngine() override = default;

    // The engine must be usable and the test control must not refuse; in both failing cases the
    // slot keeps its earlier observer.
    template <class T>
    int registerWith(ObserverSlot<T>& slot, T* observer, int knob) {
        if (!usable()) return kNotInitialized;
        if (knob != 0) {
            m_core->log("observer registration refused by the test control");
            return knob;
        }
        // The second argument is false when the call comes from one of the engine's own threads,
        // for example from inside a callback. shutdown makes the same distinction before it joins
        // threads.
        slot.set(observer, !m_core->onOwnThread());
        return 0;
    }
};

// A thin front for the core: arguments are passed on unchanged and the checks are left to the
// core. Its methods keep no state here, so several of these objects on one engine act on the same
// settings.
class Parameter final : public IRtcEngineParameter, CoreUser {
public:
    using CoreUser::CoreUser;

    int setParameters(const char* text) override { return m_core->setParameters(text); }
    int startAudioMixing(const char* file, bool loopback, bool replace, int cycle,
                         int startPos) override {
        return m_core->startAudioMixing(file, loopback, replace, cycle, startPos);
    }
    int stopAudioMixing() override { return m_core->stopAudioMixing(); }
    int pauseAudioMixing() override { return m_core->pauseAudioMixing(); }
    int resumeAudioMixing() override { return m_core->resumeAudioMixing(); }
    int setAudioMixingPosition(int pos) override { return m_core->setAudioMixingPosition(pos); }
    // The flag picks the side: false is the volume heard locally, true the volume sent to the
    // channel.
    int adjustAudioMixingPlayoutVolume(int v) override { return m_core->mixingVolume(false, v); }
    int adjustAudioMixingPublishVolume(int v) override { return m_core->mixingVolume(true, v); }
    int getAudioMixingPlayoutVolume() override {
        return m_core->mixingQuery("getAudioMixingPlayoutVolume");
    }
    int getAudioMixingPublishVolume() override {
        return m_core->mixingQuery("getAudioMixingPublishVolume");
    }
    int getAudioMixingDuration() override { return m_core->mixingQuery("getAudioMixingDuration"); }
    int getAudioMixingCurrentPosition() override {
        return m_core->mixingQuery("getAudioMixingCurrentPosition");
    }
    int adjustPlaybackSignalVolume(int v) override {
        // signalVolume is given no call name, so both signal volume calls are recorded here. The
        // engine object's adjustPlaybackSignalVolume ends in the same core method.
        m_core->record("adjustPlaybackSignalVolume", args(v));
        return m_core->signalVolume(false, v);
    }
    int adjustRecordingSignalVolume(int v) override {
        m_core->record("adjustRecordingSignalVolume", args(v));
        return m_core->signalVolume(true, v);
    }
    int muteAllRemoteAudioStreams(bool mute) override {
        return m_core->setMuteAllRemoteAudio(mute);
    }
    int playEffect(int id, const char* file, int loops, double pitch, double pan, int gain,
                   bool publish, int startPos) override {
        return m_core->playEffect(id, file, loops, pitch, pan, gain, publish, startPos);
    }
    int stopEffect(int id) override { return m_core->stopEffect(id); }
    int stopAllEffects() override { return m_core->stopAllEffects(); }
    void release() override { delete this; }

private:
    ~Parameter() override = default;
};

}  // namespace

// Runs inside a stopping device test, with the core's mutex already held, and does nothing unless
// the test control asks for it. The machine's mutex is taken second, as in switchLocalStream.
void EngineCore::stopDeviceTestEffects() {
    if (!knobs().deviceTestsDisturbSelection) return;
    // Like a real device stack after a test: other devices selected, other volumes.
    Machine& machine = Machine::instance();
    std::lock_guard<std::mutex> lock(machine.mutex);
    for (DeviceKind kind : {DeviceKind::Playback, DeviceKind::Recording}) {
        DeviceList& l = machine.list(kind);
        // Mirrors the volume within 0 to 255: 100 becomes 155, and a second stopped test brings it
        // back to 100.
        l.volume = 255 - l.volume;
        const auto n = l.devices.size();
        // Finds the current device and selects the next one with another, non-empty id, wrapping
        // at the end: with A, B and C and C current, A is chosen. A single device stays selected,
        // because the inner loop then has no step to take.
        for (size_t i = 0; i < n; ++i) {
            if (l.devices[i].id != l.current) continue;
            for (size_t step = 1; step < n; ++step) {
                const auto& next = l.devices[(i + step) % n];
                if (!next.id.empty() && next.id != l.current) {
                    l.current = next.id;
                    break;
                }
            }
            // Needed because current has just changed: going on from A to B would match B in the
            // next round and move the selection again.
            break;
        }
    }
    log("device test stopped: devices and volumes moved by the test control");
}

// The pointer is converted to the interface before it becomes void*, because the class has a
// second base and the addresses may differ. queryInterface hands it out, and the caller casts it
// back to the same interface and frees it with release().
void* newAudioDeviceManager(std::shared_ptr<EngineCore> core) {
    return static_cast<IAudioDeviceManager*>(new AudioDeviceManager(std::move(core)));
}
void* newVideoDeviceManager(std::shared_ptr<EngineCore> core) {
    return static_cast<IVideoDeviceManager*>(new VideoDeviceManager(std::move(core)));
}
void* newMediaEngine(std::shared_ptr<EngineCore> core) {
    return static_cast<agora::media::IMediaEngine*>(new MediaEngine(std::move(core)));
}
void* newParameter(std::shared_ptr<EngineCore> core) {
    return static_cast<IRtcEngineParameter*>(new Parameter(std::move(core)));
}

}  // namespace KtRtcInternal
