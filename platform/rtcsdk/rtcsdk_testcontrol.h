#pragma once

// Test control of the RTC engine stand-in: the knobs that make calls fail or
// shape frames, the remote users and devices the engine sees, callbacks fired
// with given values, and what the engine was asked (the journal) and sent.
// Tests only; the client never includes this header.
//
// "The live engine" is the engine created last and not yet released. Knobs,
// remote users and devices belong to the process and outlive engines.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "rtcsdk.h"

namespace KtRtcTest {

using agora::rtc::uid_t;

struct Knobs {
    // Device lists from this INI file (see loadDevices); empty: one device of each kind.
    std::string deviceFile;
    int initializeResult = 0;        // non-zero: initialize answers it and stays uninitialised
    int videoObserverResult = 0;     // non-zero: registerVideoFrameObserver answers it
    int audioObserverResult = 0;     // non-zero: registerAudioFrameObserver answers it
    int joinResult = 0;              // non-zero: joinChannel answers it and joins nothing
    int joinConnectionFailures = 0;  // the next n accepted joins end in state 5, reason 4
    int joinDelayMs = 30;            // from joinChannel to onJoinChannelSuccess
    int captureStridePadding = 0;    // bytes added to each plane's stride of captured frames
    bool captureRgba = false;        // captured frames come as RGBA (type 2)
    int renderThreads = 2;           // render threads of engines created afterwards
    int localAudioLevel = 0;         // own microphone level, 0 to 255
    bool silentRecordingTest = false;  // a recording device test reports no own level
    bool deviceTestsDisturbSelection = false;  // a stopped device test moves devices and volumes
    int deviceSelectResult = 0;  // non-zero: device selections (audio and camera) answer it
    int linkTestDelayMs = 100;   // last-mile quality and probe results after this delay
    int lastmileQuality = agora::rtc::QUALITY_GOOD;
    agora::rtc::LastmileProbeResult probeResult = defaultProbeResult();
    int statsIntervalMs = 2000;  // onRtcStats and own onNetworkQuality while in a channel; 0: none
    agora::rtc::RtcStats stats = defaultStats();
    int txQuality = agora::rtc::QUALITY_EXCELLENT;
    int rxQuality = agora::rtc::QUALITY_EXCELLENT;

    static agora::rtc::LastmileProbeResult defaultProbeResult() {
        agora::rtc::LastmileProbeResult r;
        r.state = agora::rtc::KT_LASTMILE_PROBE_RESULT_COMPLETE;
        r.uplinkReport = {2, 10, 2000000};
        r.downlinkReport = {1, 8, 4000000};
        r.rtt = 40;
        return r;
    }
    static agora::rtc::RtcStats defaultStats() {
        agora::rtc::RtcStats s;
        s.txKBitRate = 400;
        s.rxKBitRate = 400;
        s.lastmileDelay = 20;
        s.cpuAppUsage = 2.5;
        s.cpuTotalUsage = 12.0;
        return s;
    }
};

KTVO_RTCSDK_API Knobs knobs();
KTVO_RTCSDK_API void setKnobs(const Knobs& knobs);
KTVO_RTCSDK_API void changeKnobs(const std::function<void(Knobs&)>& edit);

// Back to a fresh process: default knobs, no remote users, the default devices
// (or those of $KTVO_RTC_DEVICE_FILE), an empty journal. Releases no engine.
KTVO_RTCSDK_API void reset();

// ---- Remote users ---------------------------------------------------------------

struct RemoteUser {
    uid_t uid = 0;
    bool audio = true;  // publishes audio
    bool video = true;  // publishes video
    int width = 176;
    int height = 132;
    int fps = 15;
    int rotation = 0;
    int frameType = agora::media::IVideoFrameObserver::FRAME_TYPE_YUV420;
    int audioLevel = 0;     // 0 to 255
    int levelPeriodMs = 0;  // > 0: the level sways as a sine of this period
};

// Users are in the channel any engine is in. Adding an existing uid updates it
// (a change of `video` raises onUserMuteVideo while in the channel); uid 0,
// the own user's id in the engine's reports, is not taken.
KTVO_RTCSDK_API void addRemoteUser(const RemoteUser& user);
KTVO_RTCSDK_API void removeRemoteUser(uid_t uid);
KTVO_RTCSDK_API std::vector<RemoteUser> remoteUsers();

// The demo file (what $KTVO_RTC_DEMO_FILE names): {"users": [{"uid", and
// optionally "joinAfterMs", "audio", "video", "width", "height", "fps",
// "level", "levelPeriodMs"}]}, and optionally "self": {"level",
// "levelPeriodMs"}, the own microphone's level while no knob sets one. Each
// user joins that long after every own join and leaves with the own leave.
// False, and no demo users, when the file cannot be read or holds a bad
// user or self. reset() goes back to the environment's file.
KTVO_RTCSDK_API bool loadDemoUsers(const std::string& path, std::string* error = nullptr);

// ---- Devices ----------------------------------------------------------------------

enum class DeviceKind { Playback, Recording, Video };

struct Device {
    std::string id;
    std::string name;
    // An FFmpeg input a camera's pictures come from ("v4l2" and a node,
    // "lavfi" and a graph); none: the test pattern.
    std::string format;
    std::string address;
};

// The INI file names the devices of each kind in order, "id = name" a line
// (either side may be empty), in the groups [playback], [recording] and
// [video]; optional [current] (playback, recording, video: an id), [volume]
// (playback, recording, application: 0 to 255) and [input] (a camera's id =
// FFmpeg format, a blank, its address). False when it cannot be read.
//
// Without a device file the devices are the machine's own: cameras from the
// V4L2 nodes of the camera folder, microphones and speakers from the sound
// server (or ALSA's cards); a kind the machine has none of gets the one
// stand-in device of that kind.
KTVO_RTCSDK_API bool loadDevices(const std::string& iniPath);
KTVO_RTCSDK_API std::vector<Device> devices(DeviceKind kind);
// Adds or removes a device and raises the device-state callback on the live engine.
KTVO_RTCSDK_API void addDevice(DeviceKind kind, const Device& device);
KTVO_RTCSDK_API void removeDevice(DeviceKind kind, const std::string& id);
// Only the callback: onAudioDeviceStateChanged (playback type 0, recording type 1)
// or onVideoDeviceStateChanged with the given state.
KTVO_RTCSDK_API void injectDeviceState(DeviceKind kind, const std::string& id, int state);
// getDevice of the collection fails for this index.
KTVO_RTCSDK_API void setDeviceQueryFails(DeviceKind kind, int index, bool fails);
KTVO_RTCSDK_API void setCurrentDevice(DeviceKind kind, const std::string& id);
KTVO_RTCSDK_API void setDeviceVolume(DeviceKind kind,
                                     int volume);  // playback or recording, 0 to 255

// What the V4L2 probe found at a node: opened and asked, its card name and
// whether it captures video; else the reason.
struct CameraProbeResult {
    bool ok = false;
    bool capture = false;
    std::string card;
    std::string why;
};
using CameraProbe = std::function<CameraProbeResult(const std::string& path)>;

// The folder whose "video*" nodes are the machine's cameras ($KTVO_RTC_CAMERA_DIR,
// else /dev); setting it lists again. An empty probe is the real one.
KTVO_RTCSDK_API void setCameraFolder(const std::string& dir);
KTVO_RTCSDK_API void setCameraProbe(CameraProbe probe);
// The cameras of a folder as the engine lists them, and the nodes left out with why.
KTVO_RTCSDK_API std::vector<Device> listCameras(const std::string& dir,
                                                std::vector<std::string>* skipped = nullptr);
// Which layer gave each kind's devices: "ini", "stand-in", "v4l2", "pulse" or "alsa".
KTVO_RTCSDK_API std::string deviceSource(DeviceKind kind);

// ---- Callbacks --------------------------------------------------------------------

// Runs `call` on the live engine's callback thread with its handler (after
// every callback already raised). False when no live engine has a handler.
KTVO_RTCSDK_API bool fireEvent(std::function<void(agora::rtc::IRtcEngineEventHandler&)> call);

// ---- What the engine was asked and did ----------------------------------------------

struct JournalEntry {
    uint64_t seq = 0;
    int engine = 0;         // engines are numbered from 1 in creation order
    bool callback = false;  // true: a callback the engine raised; false: a call into it
    std::string name;       // "joinChannel", "onJoinChannelSuccess", ...
    std::vector<std::string> args;
    std::string text() const {  // name(arg,arg,...)
        std::string t = name + "(";
        for (size_t i = 0; i < args.size(); ++i) t += (i ? "," : "") + args[i];
        return t + ")";
    }
};

// The newest 50000 entries.
KTVO_RTCSDK_API std::vector<JournalEntry> journal();
KTVO_RTCSDK_API void clearJournal();

// The compact JSON text of a parameter's value last set on the live engine, or
// empty when none was set.
KTVO_RTCSDK_API std::string parameter(const std::string& key);

struct SentFrame {
    int type = 0;
    int width = 0;
    int height = 0;
    int rotation = 0;
    uint32_t pattern = 0;       // the frame counter read from the picture
    uint64_t checksum = 0;      // FNV-1a of `data`
    std::vector<uint8_t> data;  // tight planes: Y, U, V (type 0) or RGBA rows (type 2)
};

KTVO_RTCSDK_API uint64_t sentFrameCount();
KTVO_RTCSDK_API bool lastSentFrame(SentFrame& frame);

struct EngineState {
    bool live = false;
    bool initialized = false;
    int connectionState = 0;
    std::string channelId;
    uid_t uid = 0;
    int role = 0;
    int channelProfile = 0;
    bool defaultMuteAudio = false;
    bool defaultMuteVideo = false;
    bool muteAllRemoteAudio = false;
    std::map<uid_t, bool> audioMutes;  // per-user mutes set in this channel
    std::map<uid_t, bool> videoMutes;
    bool videoEnabled = false;
    bool capturing = false;
    agora::rtc::VideoEncoderConfiguration encoder;
    bool echoTest = false;
    bool cameraTest = false;
    bool playbackTest = false;
    bool recordingTest = false;
    bool lastmileTest = false;
    bool probeTest = false;
    bool screenCapture = false;
    int mixingState = 0;  // 0 (never started) or the last mixing state code
    std::string mixingFile;
    int mixingPosition = 0;
    int mixingPlayoutVolume = 0;
    int mixingPublishVolume = 0;
    std::map<int, std::string> effects;  // sound id -> file, while playing
    int playbackSignalVolume = 0;
    int recordingSignalVolume = 0;
    int mixedSampleRate = 0;
    int mixedSamplesPerCall = 0;
    std::string logFile;
};

KTVO_RTCSDK_API EngineState state();

struct DeviceState {
    std::string current;
    int volume = 0;  // 0 to 255 (application volume for DeviceKind::Video is unused)
    bool mute = false;
};
KTVO_RTCSDK_API DeviceState deviceState(DeviceKind kind);
KTVO_RTCSDK_API unsigned int applicationVolume();
KTVO_RTCSDK_API bool applicationMute();

// Engine threads not yet ended, of every engine; and a wait until none is left.
KTVO_RTCSDK_API int liveThreads();
KTVO_RTCSDK_API bool waitForEngineThreads(int timeoutMs);

// The frame counter drawn into a test-pattern frame (captured or remote), or
// UINT32_MAX when the frame holds no pattern.
KTVO_RTCSDK_API uint32_t framePattern(const agora::media::IVideoFrameObserver::VideoFrame& frame);

}  // namespace KtRtcTest
