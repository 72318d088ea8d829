// The machine's own devices: cameras from the camera folder's V4L2 nodes,
// microphones and speakers from the sound layer; a device that comes or goes
// raises the engine's device events.
#include <algorithm>
#include <cstdlib>

#include "rtcsdk_camera.h"
#include "rtcsdk_engine.h"
#include "rtcsdk_sound.h"

using namespace agora::rtc;
using KtRtcTest::DeviceKind;

namespace KtRtcInternal {

namespace {

std::string defaultCameraFolder() {
    const char* env = std::getenv("KTVO_RTC_CAMERA_DIR");
    return env && *env ? env : "/dev";
}

KtSound::Direction directionOf(DeviceKind kind) {
    return kind == DeviceKind::Recording ? KtSound::Direction::Capture
                                         : KtSound::Direction::Playback;
}

const char* kindName(DeviceKind kind) {
    return kind == DeviceKind::Playback ? "speaker" : kind == DeviceKind::Recording ? "microphone"
                                                                                   : "camera";
}

struct Listed {
    std::vector<KtRtcTest::Device> devices;
    std::string defaultId;
    std::string source;
    std::vector<std::string> notes;
};

Listed listKind(Machine& machine, DeviceKind kind, const std::string& folder,
                const KtRtcTest::CameraProbe& probe) {
    Listed out;
    if (kind == DeviceKind::Video) {
        out.devices = listCameras(folder, probe, &out.notes);
        out.source = "v4l2";
    } else if (machine.sound) {
        const KtSound::DeviceList l = machine.sound->list(directionOf(kind));
        for (const auto& d : l.devices) out.devices.push_back({d.id, d.name, "", ""});
        out.defaultId = l.defaultId;
        out.source = machine.sound->backend();
    }
    if (out.devices.empty()) {
        out.notes.push_back(std::string("no ") + kindName(kind) + " on this machine: the stand-in");
        out.devices = {standInDevice(kind)};
        out.source = "stand-in";
        out.defaultId.clear();
    }
    if (out.defaultId.empty()) out.defaultId = out.devices.front().id;
    return out;
}

// Under the machine's lock: the kind takes the new list; the current device
// stays where it is still there, else moves to the system's default.
void apply(Machine& machine, DeviceKind kind, const Listed& listed) {
    DeviceList& l = machine.list(kind);
    const std::string current = l.current;
    l.devices = listed.devices;
    l.source = listed.source;
    l.failingIndexes.clear();
    if (!Machine::contains(l, current)) l.current = listed.defaultId;
    if (l.real()) machine.pullVolume(kind);
}

}  // namespace

void raiseDeviceState(DeviceKind kind, const std::string& id, int state, bool refresh) {
    const std::shared_ptr<EngineCore> core = liveEngine();
    if (!core) return;
    std::lock_guard<std::mutex> lock(core->m);
    core->postEvent([kind, id, state](IRtcEngineEventHandler& h) {
        if (kind == DeviceKind::Video)
            h.onVideoDeviceStateChanged(id.c_str(), KT_VIDEO_CAPTURE_DEVICE, state);
        else
            h.onAudioDeviceStateChanged(
                id.c_str(), kind == DeviceKind::Playback ? AUDIO_PLAYOUT_DEVICE : AUDIO_RECORDING_DEVICE,
                state);
    });
    // A stream on a device that went away starts again on the new current one.
    if (refresh) core->refresh();
}

void Machine::loadReal() {
    std::string folder;
    KtRtcTest::CameraProbe probe;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!sound) sound = KtSound::SoundSystem::open(&soundNote).release();  // lives with the process
        if (cameraFolder.empty()) cameraFolder = defaultCameraFolder();
        folder = cameraFolder;
        probe = cameraProbe;
    }
    Listed listed[3];
    for (DeviceKind kind : {DeviceKind::Playback, DeviceKind::Recording, DeviceKind::Video})
        listed[int(kind)] = listKind(*this, kind, folder, probe);
    // An old watch ends off the lock: its thread may be waiting for it.
    std::unique_ptr<FolderWatch> oldWatch;
    std::lock_guard<std::mutex> lock(mutex);
    notes.clear();
    if (!soundNote.empty()) notes.push_back(soundNote);
    for (DeviceKind kind : {DeviceKind::Playback, DeviceKind::Recording, DeviceKind::Video}) {
        list(kind) = DeviceList();
        apply(*this, kind, listed[int(kind)]);
        notes.insert(notes.end(), listed[int(kind)].notes.begin(), listed[int(kind)].notes.end());
    }
    applicationVolume = 255;
    applicationMute = false;
    static bool soundWatched = false;
    if (!soundWatched) {
        soundWatched = true;
        Machine* self = this;
        sound->watch([self] {
            self->relist(DeviceKind::Playback);
            self->relist(DeviceKind::Recording);
        });
    }
    if (m_watchedFolder != folder) {
        oldWatch = std::move(m_cameraWatch);
        Machine* self = this;
        m_cameraWatch =
            std::make_unique<FolderWatch>(folder, [self] { self->relist(DeviceKind::Video); });
        m_watchedFolder = folder;
    }
}

void Machine::relist(DeviceKind kind) {
    std::string folder;
    KtRtcTest::CameraProbe probe;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // A device file in use: its devices do not follow the machine's.
        if (list(kind).source == "ini") return;
        folder = cameraFolder;
        probe = cameraProbe;
    }
    const Listed listed = listKind(*this, kind, folder, probe);
    std::vector<std::string> added, removed;
    {
        std::lock_guard<std::mutex> lock(mutex);
        DeviceList& l = list(kind);
        if (l.source == "ini") return;
        for (const auto& d : listed.devices)
            if (!contains(l, d.id)) added.push_back(d.id);
        for (const auto& d : l.devices) {
            const bool kept = std::any_of(listed.devices.begin(), listed.devices.end(),
                                          [&d](const KtRtcTest::Device& n) { return n.id == d.id; });
            if (!kept) removed.push_back(d.id);
        }
        apply(*this, kind, listed);
    }
    for (const auto& id : removed) raiseDeviceState(kind, id, KT_MEDIA_DEVICE_STATE_UNPLUGGED, true);
    for (const auto& id : added) raiseDeviceState(kind, id, KT_MEDIA_DEVICE_STATE_ACTIVE, true);
}

void Machine::pushVolume(DeviceKind kind) {
    DeviceList& l = list(kind);
    if (l.real() && sound) sound->setVolume(directionOf(kind), l.current, l.volume);
}

void Machine::pushMute(DeviceKind kind) {
    DeviceList& l = list(kind);
    if (l.real() && sound) sound->setMute(directionOf(kind), l.current, l.mute);
}

void Machine::pullVolume(DeviceKind kind) {
    DeviceList& l = list(kind);
    int volume = 0;
    bool mute = false;
    if (l.real() && sound && sound->volume(directionOf(kind), l.current, &volume, &mute)) {
        l.volume = volume;
        l.mute = mute;
    }
}

}  // namespace KtRtcInternal

namespace KtRtcTest {

using namespace KtRtcInternal;

void setCameraFolder(const std::string& dir) {
    Machine& machine = Machine::instance();
    {
        std::lock_guard<std::mutex> lock(machine.mutex);
        machine.cameraFolder = dir.empty() ? defaultCameraFolder() : dir;
    }
    machine.loadConfigured();
}

void setCameraProbe(CameraProbe probe) {
    Machine& machine = Machine::instance();
    {
        std::lock_guard<std::mutex> lock(machine.mutex);
        machine.cameraProbe = std::move(probe);
    }
    machine.loadConfigured();
}

std::vector<Device> listCameras(const std::string& dir, std::vector<std::string>* skipped) {
    CameraProbe probe;
    {
        Machine& machine = Machine::instance();
        std::lock_guard<std::mutex> lock(machine.mutex);
        probe = machine.cameraProbe;
    }
    return KtRtcInternal::listCameras(dir, probe, skipped);
}

std::string deviceSource(DeviceKind kind) {
    Machine& machine = Machine::instance();
    std::lock_guard<std::mutex> lock(machine.mutex);
    return machine.list(kind).source;
}

}  // namespace KtRtcTest
