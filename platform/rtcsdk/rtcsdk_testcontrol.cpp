// The test control's view into the engines and the machine.
#include "rtcsdk_testcontrol.h"

#include <algorithm>

#include "rtcsdk_demo.h"
#include "rtcsdk_engine.h"
#include "rtcsdk_pattern.h"

using namespace agora::rtc;
using namespace KtRtcInternal;

namespace KtRtcTest {

namespace {

// Runs `f` on the live engine under its lock; false without one.
template <class F>
bool onLive(F&& f) {
    // The shared pointer keeps the engine alive until `f` is done, even if it is replaced
    // meanwhile. `f` must not lock `m` again, so the calls here never nest.
    const std::shared_ptr<EngineCore> core = liveEngine();
    if (!core) return false;
    std::lock_guard<std::mutex> lock(core->m);
    f(*core);
    return true;
}

// The plain `auto` result drops references, so what leaves the lock is a copy. The functions below
// raise device events only after this has returned.
template <class F>
auto onMachine(F&& f) {
    Machine& machine = Machine::instance();
    std::lock_guard<std::mutex> lock(machine.mutex);
    return f(machine);
}

}  // namespace

void reset() {
    setKnobs(Knobs());
    // Clears the list in one go, without the refresh that removeRemoteUser() asks for with each
    // user.
    replaceRemoteUsers([](std::vector<RemoteUser>& users) { users.clear(); });
    Machine::instance().loadConfigured();
    clearJournal();
    KtRtcInternal::resetDemoUsers();
}

bool loadDemoUsers(const std::string& path, std::string* error) {
    return KtRtcInternal::loadDemoFile(path, error);
}

void addRemoteUser(const RemoteUser& user) {
    if (user.uid == 0) return;  // uid 0 stands for the own user in the engine's reports
    bool videoChanged = false;
    replaceRemoteUsers([&](std::vector<RemoteUser>& users) {
        for (auto& u : users)
            if (u.uid == user.uid) {
                // Compared before the old entry is overwritten. It stays false for a user who is
                // new, so adding one posts no mute event from here.
                videoChanged = u.video != user.video;
                u = user;
                return;
            }
        users.push_back(user);
    });
    // A second step, after the list has been changed, so the refresh finds the new user in it.
    // Video switched off (`video` false) is told as muted true, and the event is posted ahead of
    // the refresh. Without a live engine only the list changes.
    onLive([&](EngineCore& c) {
        if (videoChanged && c.connected()) {
            const uid_t uid = user.uid;
            const bool muted = !user.video;
            c.postEvent([uid, muted](IRtcEngineEventHandler& h) { h.onUserMuteVideo(uid, muted); });
        }
        c.refresh(EngineCore::Why::RemoteChange);
    });
}

void removeRemoteUser(uid_t uid) {
    replaceRemoteUsers([uid](std::vector<RemoteUser>& users) {
        users.erase(std::remove_if(users.begin(), users.end(),
                                   [uid](const RemoteUser& u) { return u.uid == uid; }),
                    users.end());
    });
    // Asked for even if the uid was not in the list.
    onLive([](EngineCore& c) { c.refresh(EngineCore::Why::RemoteChange); });
}

bool loadDevices(const std::string& iniPath) {
    return onMachine([&](Machine& machine) { return machine.load(iniPath); });
}

std::vector<Device> devices(DeviceKind kind) {
    return onMachine([kind](Machine& machine) { return machine.list(kind).devices; });
}

void addDevice(DeviceKind kind, const Device& device) {
    onMachine([&](Machine& machine) {
        DeviceList& l = machine.list(kind);
        l.devices.push_back(device);
        // The first device of a kind becomes the current one; later ones leave the choice alone.
        // An id already in the list is not looked for, so a second entry with it can stand beside
        // the first.
        if (l.current.empty()) l.current = device.id;
        return 0;
    });
    raiseDeviceState(kind, device.id, KT_MEDIA_DEVICE_STATE_ACTIVE, false);
}

void removeDevice(DeviceKind kind, const std::string& id) {
    onMachine([&](Machine& machine) {
        DeviceList& l = machine.list(kind);
        l.devices.erase(std::remove_if(l.devices.begin(), l.devices.end(),
                                       [&id](const Device& d) { return d.id == id; }),
                        l.devices.end());
        // If the current device goes, the first one left with an id takes over: with a and b,
        // removing a makes b current. If none is left, `current` stays empty.
        if (l.current == id) {
            l.current.clear();
            for (const auto& d : l.devices)
                if (!d.id.empty()) {
                    l.current = d.id;
                    break;
                }
        }
        return 0;
    });
    // Raised even if no device had this id.
    raiseDeviceState(kind, id, KT_MEDIA_DEVICE_STATE_UNPLUGGED, false);
}

void injectDeviceState(DeviceKind kind, const std::string& id, int state) {
    raiseDeviceState(kind, id, state, false);
}

// Marks a position, not a device: after a removal the mark stays on the index and so falls to
// whatever device has moved there. The index isn't checked against the list.
void setDeviceQueryFails(DeviceKind kind, int index, bool fails) {
    onMachine([&](Machine& machine) {
        auto& failing = machine.list(kind).failingIndexes;
        if (fails)
            failing.insert(index);
        else
            failing.erase(index);
        return 0;
    });
}

// Takes any id, listed or not, and raises no event. The engine code tests for itself that the
// current device is in the list.
void setCurrentDevice(DeviceKind kind, const std::string& id) {
    onMachine([&](Machine& machine) {
        machine.list(kind).current = id;
        return 0;
    });
}

void setDeviceVolume(DeviceKind kind, int volume) {
    onMachine([&](Machine& machine) {
        // Holds the range of 0 to 255: 300 becomes 255 and -5 becomes 0.
        machine.list(kind).volume = std::min(255, std::max(0, volume));
        return 0;
    });
}

DeviceState deviceState(DeviceKind kind) {
    return onMachine([kind](Machine& machine) {
        const DeviceList& l = machine.list(kind);
        return DeviceState{l.current, l.volume, l.mute};
    });
}

unsigned int applicationVolume() {
    return onMachine([](Machine& machine) { return machine.applicationVolume; });
}

bool applicationMute() {
    return onMachine([](Machine& machine) { return machine.applicationMute; });
}

// True means that the event was posted, not that the handler has run. False without a live engine,
// with one that isn't usable, or with no handler set. `call` can be moved because onLive() runs
// its function at most once.
bool fireEvent(std::function<void(IRtcEngineEventHandler&)> call) {
    bool fired = false;
    onLive([&](EngineCore& c) {
        if (!c.usable() || !c.handler) return;
        c.postEvent(std::move(call));
        fired = true;
    });
    return fired;
}

// An unset key and a missing engine give the same result; state() tells whether an engine is live.
std::string parameter(const std::string& key) {
    std::string value;
    onLive([&](EngineCore& c) {
        const auto it = c.parameters.find(key);
        if (it != c.parameters.end()) value = it->second;
    });
    return value;
}

uint64_t sentFrameCount() {
    uint64_t n = 0;
    onLive([&](EngineCore& c) { n = c.sentFrames; });
    return n;
}

// `frame` is left as it was when false is returned, be it for lack of an engine or because nothing
// has been sent yet.
bool lastSentFrame(SentFrame& frame) {
    bool found = false;
    onLive([&](EngineCore& c) {
        if (c.sentFrames == 0) return;
        frame = c.lastSent;
        found = true;
    });
    return found;
}

// All fields are copied in one hold of the engine lock, so they fit together. Without an engine
// they keep their defaults, and `live` is not set.
EngineState state() {
    EngineState s;
    onLive([&](EngineCore& c) {
        s.live = true;
        s.initialized = c.initialized;
        s.connectionState = c.connectionState;
        s.channelId = c.channelId;
        s.uid = c.uid;
        s.role = c.role;
        s.channelProfile = c.channelProfile;
        s.defaultMuteAudio = c.defaultMuteAudio;
        s.defaultMuteVideo = c.defaultMuteVideo;
        s.muteAllRemoteAudio = c.muteAllRemoteAudio;
        s.audioMutes = c.audioMutes;
        s.videoMutes = c.videoMutes;
        s.videoEnabled = c.videoEnabled;
        s.capturing = c.captureState == LOCAL_VIDEO_STREAM_STATE_CAPTURING;
        s.encoder = c.encoder;
        s.echoTest = c.echoTest;
        s.cameraTest = c.cameraTest;
        s.playbackTest = c.playbackTest;
        s.recordingTest = c.recordingTest;
        s.lastmileTest = c.lastmileTest;
        s.probeTest = c.probeTest;
        s.screenCapture = c.screenCapture;
        s.mixingState = c.mixing.state;
        s.mixingFile = c.mixing.file;
        // Worked out for this moment, so two calls while mixing may differ.
        s.mixingPosition = c.mixingPosition(Clock::now());
        s.mixingPlayoutVolume = c.mixing.playoutVolume;
        s.mixingPublishVolume = c.mixing.publishVolume;
        for (const auto& e : c.effects) s.effects[e.first] = e.second.file;
        s.playbackSignalVolume = c.playbackSignal;
        s.recordingSignalVolume = c.recordingSignal;
        s.mixedSampleRate = c.mixedRate;
        s.mixedSamplesPerCall = c.mixedSamples;
        // The log's lock is taken inside the engine's. Code that holds logMutex must therefore not
        // ask for `m`, or the two could wait for each other.
        std::lock_guard<std::mutex> logLock(c.logMutex);
        s.logFile = c.logPath;
    });
    return s;
}

uint32_t framePattern(const agora::media::IVideoFrameObserver::VideoFrame& frame) {
    return readPattern(frame);
}

}  // namespace KtRtcTest
