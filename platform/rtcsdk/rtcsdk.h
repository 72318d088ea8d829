#pragma once

// Our RTC engine stand-in: the engine, its callback interface, parameter
// helper, device managers and records, as the media bridge calls them. The
// engine runs its own threads (callbacks, capture, rendering, audio) and has
// no transport: remote users, devices and link results come from the test
// control (rtcsdk_testcontrol.h) or from fixed defaults.
//
// Every call returns 0 on success or a negated KT_ERROR_CODE (rtcsdk_codes.h).
#include <cstddef>
#include <cstdio>
#include <string>

#include "rtcsdk_codes.h"
#include "rtcsdk_global.h"
#include "rtcsdk_media.h"

namespace agora {
namespace rtc {

typedef unsigned int uid_t;
typedef void* view_t;  // a native window handle (a Qt WId on this platform)

enum { MAX_DEVICE_ID_LENGTH = 512 };

enum INTERFACE_ID_TYPE {
    AGORA_IID_AUDIO_DEVICE_MANAGER = 1,
    AGORA_IID_VIDEO_DEVICE_MANAGER = 2,
    AGORA_IID_MEDIA_ENGINE = 4,
};

enum QUALITY_TYPE {
    QUALITY_UNKNOWN = 0,
    QUALITY_EXCELLENT = 1,
    QUALITY_GOOD = 2,
    QUALITY_POOR = 3,
    QUALITY_BAD = 4,
    QUALITY_VBAD = 5,
    QUALITY_DOWN = 6,
    QUALITY_UNSUPPORTED = 7,
    QUALITY_DETECTING = 8,
};

enum CHANNEL_PROFILE_TYPE {
    CHANNEL_PROFILE_LIVE_BROADCASTING = 1,
};

enum CLIENT_ROLE_TYPE {
    CLIENT_ROLE_BROADCASTER = 1,
    CLIENT_ROLE_AUDIENCE = 2,
};

enum CONNECTION_STATE_TYPE {
    CONNECTION_STATE_FAILED = 5,
};

enum CONNECTION_CHANGED_REASON_TYPE {
    CONNECTION_CHANGED_JOIN_FAILED = 4,
    CONNECTION_CHANGED_INVALID_TOKEN = 8,
    CONNECTION_CHANGED_TOKEN_EXPIRED = 9,
};

enum LOCAL_AUDIO_STREAM_STATE {
    LOCAL_AUDIO_STREAM_STATE_RECORDING = 1,
    LOCAL_AUDIO_STREAM_STATE_ENCODING = 2,
    LOCAL_AUDIO_STREAM_STATE_FAILED = 3,
};

enum LOCAL_VIDEO_STREAM_STATE {
    LOCAL_VIDEO_STREAM_STATE_CAPTURING = 1,
    LOCAL_VIDEO_STREAM_STATE_ENCODING = 2,
    LOCAL_VIDEO_STREAM_STATE_FAILED = 3,
};

enum REMOTE_AUDIO_STATE {
    REMOTE_AUDIO_STATE_STARTING = 1,
    REMOTE_AUDIO_STATE_FAILED = 4,
};

enum REMOTE_VIDEO_STATE {
    REMOTE_VIDEO_STATE_STARTING = 1,
    REMOTE_VIDEO_STATE_FAILED = 4,
};

enum LASTMILE_PROBE_RESULT_STATE {
    LASTMILE_PROBE_RESULT_UNAVAILABLE = 3,
};

enum MEDIA_DEVICE_TYPE {
    AUDIO_PLAYOUT_DEVICE = 0,
    AUDIO_RECORDING_DEVICE = 1,
};

enum NETWORK_TYPE {
    NETWORK_TYPE_UNKNOWN = -1,
    NETWORK_TYPE_DISCONNECTED = 0,
};

enum AUDIO_MIXING_STATE_TYPE {
    AUDIO_MIXING_STATE_PLAYING = 710,
    AUDIO_MIXING_STATE_PAUSED = 711,
    AUDIO_MIXING_STATE_STOPPED = 713,
    AUDIO_MIXING_STATE_FAILED = 714,
};

enum RENDER_MODE_TYPE {
    RENDER_MODE_HIDDEN = 1,  // fill the window, cropping the picture
    RENDER_MODE_FIT = 2,     // the whole picture, bars around it
};

enum VIDEO_MIRROR_MODE_TYPE {
    VIDEO_MIRROR_MODE_AUTO = 0,
    VIDEO_MIRROR_MODE_ENABLED = 1,
    VIDEO_MIRROR_MODE_DISABLED = 2,
};

enum ORIENTATION_MODE {
    ORIENTATION_MODE_ADAPTIVE = 0,
};

enum DEGRADATION_PREFERENCE {
    MAINTAIN_QUALITY = 0,
};

enum CAPTURER_OUTPUT_PREFERENCE {
    CAPTURER_OUTPUT_PREFERENCE_PERFORMANCE = 1,
};

enum VideoContentHint {
    CONTENT_HINT_DETAILS = 2,
};

enum FRAME_RATE {
    FRAME_RATE_FPS_7 = 7,
    FRAME_RATE_FPS_15 = 15,
};

enum {
    STANDARD_BITRATE = 0,
    DEFAULT_MIN_BITRATE = -1,
};

// ---- Records ------------------------------------------------------------------

struct RtcStats {
    unsigned int duration = 0;  // seconds in the channel
    unsigned int txBytes = 0;
    unsigned int rxBytes = 0;
    int txKBitRate = 0;
    int rxKBitRate = 0;     // receive bit rate
    int lastmileDelay = 0;  // ms
    unsigned int userCount = 0;
    double cpuAppUsage = 0.0;
    double cpuTotalUsage = 0.0;
};

struct LastmileProbeOneWayResult {
    unsigned int packetLossRate = 0;      // percent
    unsigned int jitter = 0;              // ms
    unsigned int availableBandwidth = 0;  // bit/s
};

struct LastmileProbeResult {
    int state = 0;
    LastmileProbeOneWayResult uplinkReport;
    LastmileProbeOneWayResult downlinkReport;
    unsigned int rtt = 0;  // ms
};

struct LastmileProbeConfig {
    bool probeUplink = false;
    bool probeDownlink = false;
    unsigned int expectedUplinkBitrate = 0;
    unsigned int expectedDownlinkBitrate = 0;
};

struct AudioVolumeInfo {
    uid_t uid = 0;            // 0: the own user
    unsigned int volume = 0;  // 0 to 255
    unsigned int vad = 0;
};

struct VideoCanvas {
    view_t view = nullptr;
    int renderMode = RENDER_MODE_HIDDEN;
    uid_t uid = 0;
    void* priv = nullptr;

    VideoCanvas() = default;
    VideoCanvas(view_t v, int mode, uid_t u) : view(v), renderMode(mode), uid(u) {}
};

struct VideoDimensions {
    int width = 640;
    int height = 480;
};

struct VideoEncoderConfiguration {
    VideoDimensions dimensions;
    int frameRate = FRAME_RATE_FPS_15;
    int minFrameRate = -1;
    int bitrate = STANDARD_BITRATE;
    int minBitrate = DEFAULT_MIN_BITRATE;
    ORIENTATION_MODE orientationMode = ORIENTATION_MODE_ADAPTIVE;
    DEGRADATION_PREFERENCE degradationPreference = MAINTAIN_QUALITY;
    VIDEO_MIRROR_MODE_TYPE mirrorMode = VIDEO_MIRROR_MODE_AUTO;
};

struct CameraCapturerConfiguration {
    CAPTURER_OUTPUT_PREFERENCE preference = CAPTURER_OUTPUT_PREFERENCE_PERFORMANCE;
};

struct Rectangle {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct ScreenCaptureParameters {
    VideoDimensions dimensions{1920, 1080};
    int frameRate = 5;
    int bitrate = STANDARD_BITRATE;
    bool captureMouseCursor = true;
};

struct EchoTestConfiguration {
    view_t view = nullptr;
    bool enabled = true;
    const char* token = nullptr;
    const char* channelId = nullptr;
};

class IRtcEngineEventHandler;

struct RtcEngineContext {
    IRtcEngineEventHandler* eventHandler = nullptr;
    const char* appId = nullptr;
    void* context = nullptr;
};

// ---- Callbacks ----------------------------------------------------------------

// Called on the engine's callback thread, never on a caller's thread; one
// callback at a time, in the order the engine raised them.
class IRtcEngineEventHandler {
public:
    virtual ~IRtcEngineEventHandler() = default;
    virtual void onError(int err, const char* msg) {}
    virtual void onJoinChannelSuccess(const char* channel, uid_t uid, int elapsed) {}
    virtual void onRejoinChannelSuccess(const char* channel, uid_t uid, int elapsed) {}
    virtual void onLeaveChannel(const RtcStats& stats) {}
    virtual void onLastmileQuality(int quality) {}
    virtual void onLastmileProbeResult(const LastmileProbeResult& result) {}
    virtual void onRtcStats(const RtcStats& stats) {}
    virtual void onNetworkQuality(uid_t uid, int txQuality, int rxQuality) {}
    virtual void onLocalAudioStateChanged(int state, int error) {}
    virtual void onRemoteAudioStateChanged(uid_t uid, int state, int reason, int elapsed) {}
    virtual void onAudioVolumeIndication(const AudioVolumeInfo* speakers,
                                         unsigned int speakerNumber, int totalVolume) {}
    virtual void onFirstLocalVideoFrame(int width, int height, int elapsed) {}
    virtual void onUserMuteVideo(uid_t uid, bool muted) {}
    virtual void onAudioDeviceStateChanged(const char* deviceId, int deviceType, int deviceState) {}
    virtual void onAudioMixingStateChanged(int state, int errorCode) {}
    virtual void onVideoDeviceStateChanged(const char* deviceId, int deviceType, int deviceState) {}
    virtual void onLocalVideoStateChanged(int localVideoState, int error) {}
    virtual void onRemoteVideoStateChanged(uid_t uid, int state, int reason, int elapsed) {}
    virtual void onFirstLocalAudioFrame(int elapsed) {}
    virtual void onConnectionStateChanged(int state, int reason) {}
    virtual void onNetworkTypeChanged(int type) {}
};

// ---- Devices ------------------------------------------------------------------

class IAudioDeviceCollection {
public:
    virtual int getCount() = 0;
    virtual int getDevice(int index, char deviceName[MAX_DEVICE_ID_LENGTH],
                          char deviceId[MAX_DEVICE_ID_LENGTH]) = 0;
    // This program's own volume (0 to 255) and mute on the playback devices.
    virtual int setApplicationVolume(unsigned int volume) = 0;
    virtual int getApplicationVolume(unsigned int& volume) = 0;
    virtual int setApplicationMute(bool mute) = 0;
    virtual int isApplicationMute(bool& mute) = 0;
    virtual void release() = 0;

protected:
    virtual ~IAudioDeviceCollection() = default;
};

// Device volumes run from 0 to 255.
class IAudioDeviceManager {
public:
    virtual IAudioDeviceCollection* enumeratePlaybackDevices() = 0;
    virtual IAudioDeviceCollection* enumerateRecordingDevices() = 0;
    virtual int setPlaybackDevice(const char deviceId[MAX_DEVICE_ID_LENGTH]) = 0;
    virtual int setRecordingDevice(const char deviceId[MAX_DEVICE_ID_LENGTH]) = 0;
    virtual int getPlaybackDevice(char deviceId[MAX_DEVICE_ID_LENGTH]) = 0;
    virtual int getRecordingDevice(char deviceId[MAX_DEVICE_ID_LENGTH]) = 0;
    virtual int getPlaybackDeviceInfo(char deviceId[MAX_DEVICE_ID_LENGTH],
                                      char deviceName[MAX_DEVICE_ID_LENGTH]) = 0;
    virtual int getRecordingDeviceInfo(char deviceId[MAX_DEVICE_ID_LENGTH],
                                       char deviceName[MAX_DEVICE_ID_LENGTH]) = 0;
    virtual int setPlaybackDeviceVolume(int volume) = 0;
    virtual int getPlaybackDeviceVolume(int* volume) = 0;
    virtual int setRecordingDeviceVolume(int volume) = 0;
    virtual int getRecordingDeviceVolume(int* volume) = 0;
    virtual int setPlaybackDeviceMute(bool mute) = 0;
    virtual int getPlaybackDeviceMute(bool* mute) = 0;
    virtual int setRecordingDeviceMute(bool mute) = 0;
    virtual int getRecordingDeviceMute(bool* mute) = 0;
    // Plays a local sound file on the current playback device until stopped.
    virtual int startPlaybackDeviceTest(const char* testAudioFilePath) = 0;
    virtual int stopPlaybackDeviceTest() = 0;
    // Reports the microphone level as the own entry of onAudioVolumeIndication
    // every indicationInterval ms until stopped.
    virtual int startRecordingDeviceTest(int indicationInterval) = 0;
    virtual int stopRecordingDeviceTest() = 0;
    virtual void release() = 0;

protected:
    virtual ~IAudioDeviceManager() = default;
};

class IVideoDeviceCollection {
public:
    virtual int getCount() = 0;
    virtual int getDevice(int index, char deviceName[MAX_DEVICE_ID_LENGTH],
                          char deviceId[MAX_DEVICE_ID_LENGTH]) = 0;
    virtual void release() = 0;

protected:
    virtual ~IVideoDeviceCollection() = default;
};

class IVideoDeviceManager {
public:
    virtual IVideoDeviceCollection* enumerateVideoDevices() = 0;
    // Captures the current camera and paints it into hwnd (may be null) until stopped.
    virtual int startDeviceTest(view_t hwnd) = 0;
    virtual int stopDeviceTest() = 0;
    virtual int setDevice(const char deviceId[MAX_DEVICE_ID_LENGTH]) = 0;
    virtual int getDevice(char deviceId[MAX_DEVICE_ID_LENGTH]) = 0;
    virtual void release() = 0;

protected:
    virtual ~IVideoDeviceManager() = default;
};

// ---- Parameter interface -------------------------------------------------------

// Reached through RtcEngineParameters or AParameter. Parameter texts are JSON
// objects; a text that is not one is refused as a whole.
class IRtcEngineParameter {
public:
    virtual void release() = 0;
    virtual int setParameters(const char* parameters) = 0;

    // Mixing of a local audio file into the channel; positions in ms.
    virtual int startAudioMixing(const char* filePath, bool loopback, bool replace, int cycle,
                                 int startPos) = 0;
    virtual int stopAudioMixing() = 0;
    virtual int pauseAudioMixing() = 0;
    virtual int resumeAudioMixing() = 0;
    virtual int setAudioMixingPosition(int pos) = 0;
    virtual int adjustAudioMixingPlayoutVolume(int volume) = 0;  // 0 to 100
    virtual int adjustAudioMixingPublishVolume(int volume) = 0;
    virtual int getAudioMixingPlayoutVolume() = 0;
    virtual int getAudioMixingPublishVolume() = 0;
    virtual int getAudioMixingDuration() = 0;
    virtual int getAudioMixingCurrentPosition() = 0;

    virtual int adjustPlaybackSignalVolume(int volume) = 0;   // 0 to 400
    virtual int adjustRecordingSignalVolume(int volume) = 0;  // 0 to 400
    virtual int muteAllRemoteAudioStreams(bool mute) = 0;

    virtual int playEffect(int soundId, const char* filePath, int loopCount, double pitch,
                           double pan, int gain, bool publish, int startPos) = 0;
    virtual int stopEffect(int soundId) = 0;
    virtual int stopAllEffects() = 0;

protected:
    virtual ~IRtcEngineParameter() = default;
};

// ---- Engine -------------------------------------------------------------------

class IRtcEngine {
public:
    virtual int initialize(const RtcEngineContext& context) = 0;
    // Ends the engine and deletes it. sync true: returns once every engine
    // thread has ended, and no callback follows. sync false: returns at once;
    // a callback already under way may still finish, none starts afterwards.
    virtual void release(bool sync = false) = 0;

    virtual int setChannelProfile(CHANNEL_PROFILE_TYPE profile) = 0;
    virtual int setClientRole(CLIENT_ROLE_TYPE role) = 0;
    virtual int joinChannel(const char* token, const char* channelId, const char* info,
                            uid_t uid) = 0;
    virtual int leaveChannel() = 0;

    // Own video is captured while video is enabled, the local switches are on
    // and the engine is in a channel, previews (the parameter text
    // "rtc.video.capture" set to true, also through
    // RtcEngineParameters::enableLocalVideo) or runs a camera or echo test.
    virtual int enableVideo() = 0;
    // The local capture, render and send switches together (starts no preview).
    virtual int enableLocalVideo(bool enabled) = 0;
    virtual int setVideoEncoderConfiguration(const VideoEncoderConfiguration& config) = 0;
    virtual int setCameraCapturerConfiguration(const CameraCapturerConfiguration& config) = 0;
    virtual int setupLocalVideo(const VideoCanvas& canvas) = 0;
    virtual int setupRemoteVideo(const VideoCanvas& canvas) = 0;

    // Remote streams of every user without a mute of its own in this channel.
    virtual int setDefaultMuteAllRemoteAudioStreams(bool mute) = 0;
    virtual int setDefaultMuteAllRemoteVideoStreams(bool mute) = 0;
    virtual int muteRemoteAudioStream(uid_t uid, bool mute) = 0;
    virtual int muteRemoteVideoStream(uid_t uid, bool mute) = 0;
    virtual int adjustPlaybackSignalVolume(int volume) = 0;
    virtual int setMixedAudioFrameParameters(int sampleRate, int samplesPerCall) = 0;
    // Duration in ms of a local audio file, or a negative error.
    virtual int getAudioMixingDuration(const char* filePath) = 0;

    virtual int startEchoTest(const EchoTestConfiguration& config) = 0;
    virtual int stopEchoTest() = 0;
    virtual int enableLastmileTest() = 0;
    virtual int disableLastmileTest() = 0;
    virtual int startLastmileProbeTest(const LastmileProbeConfig& config) = 0;
    virtual int stopLastmileProbeTest() = 0;

    virtual int startScreenCaptureByScreenRect(const Rectangle& screenRect,
                                               const Rectangle& regionRect,
                                               const ScreenCaptureParameters& captureParams) = 0;
    virtual int setScreenCaptureContentHint(VideoContentHint contentHint) = 0;
    virtual int stopScreenCapture() = 0;

    virtual const char* getVersion(int* build) = 0;
    // Interfaces by id; each one found is given back with its release().
    virtual int queryInterface(INTERFACE_ID_TYPE iid, void** inter) = 0;

protected:
    virtual ~IRtcEngine() = default;
};

// Owns an interface queried from the engine and releases it.
template <class T>
class AutoPtr {
public:
    AutoPtr() = default;
    ~AutoPtr() { reset(); }
    AutoPtr(const AutoPtr&) = delete;
    AutoPtr& operator=(const AutoPtr&) = delete;

    bool queryInterface(IRtcEngine* engine, INTERFACE_ID_TYPE iid) {
        reset();
        void* p = nullptr;
        if (engine && engine->queryInterface(iid, &p) == 0) m_ptr = static_cast<T*>(p);
        return m_ptr != nullptr;
    }
    void reset(T* p = nullptr) {
        if (m_ptr) m_ptr->release();
        m_ptr = p;
    }
    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }

private:
    T* m_ptr = nullptr;
};

class AAudioDeviceManager : public AutoPtr<IAudioDeviceManager> {
public:
    explicit AAudioDeviceManager(IRtcEngine* engine) {
        queryInterface(engine, AGORA_IID_AUDIO_DEVICE_MANAGER);
    }
};

class AVideoDeviceManager : public AutoPtr<IVideoDeviceManager> {
public:
    explicit AVideoDeviceManager(IRtcEngine* engine) {
        queryInterface(engine, AGORA_IID_VIDEO_DEVICE_MANAGER);
    }
};

class AParameter : public AutoPtr<IRtcEngineParameter> {
public:
    explicit AParameter(IRtcEngine* engine) {
        queryInterface(engine, static_cast<INTERFACE_ID_TYPE>(KT_IID_RTC_ENGINE_PARAMETER));
    }
    explicit AParameter(IRtcEngine& engine) : AParameter(&engine) {}
};

// Typed parameter operations over the engine's parameter interface. Without an
// engine (or before initialize) every operation answers -KT_ERR_NOT_INITIALIZED.
class RtcEngineParameters {
public:
    explicit RtcEngineParameters(IRtcEngine* engine) : m_parameter(engine) {}
    explicit RtcEngineParameters(IRtcEngine& engine) : m_parameter(&engine) {}

    int setParameters(const char* text) {
        return m_parameter ? m_parameter->setParameters(text) : notReady();
    }
    // The four local video switches together: capture, local capture, local render, send.
    int enableLocalVideo(bool enabled) {
        const char* b = enabled ? "true" : "false";
        return setParameters(
            ("{\"rtc.video.capture\":" + std::string(b) + ",\"che.video.local.capture\":" + b +
             ",\"che.video.local.render\":" + b + ",\"che.video.local.send\":" + b + "}")
                .c_str());
    }
    int setLocalVideoMirrorMode(VIDEO_MIRROR_MODE_TYPE mode) {
        const char* text = mode == VIDEO_MIRROR_MODE_AUTO       ? "default"
                           : mode == VIDEO_MIRROR_MODE_ENABLED  ? "forceMirror"
                           : mode == VIDEO_MIRROR_MODE_DISABLED ? "disableMirror"
                                                                : nullptr;
        if (!text) return -KT_ERR_INVALID_ARGUMENT;
        return setParameters(
            ("{\"che.video.localViewMirrorSetting\":\"" + std::string(text) + "\"}").c_str());
    }
    int setLogFile(const char* filePath) {
        if (!filePath) return -KT_ERR_INVALID_ARGUMENT;
        return setParameters(("{\"rtc.log_file\":\"" + jsonEscaped(filePath) + "\"}").c_str());
    }
    // interval in ms, 0 or less switches the indication off.
    int enableAudioVolumeIndication(int interval, int smooth, bool reportVad) {
        return setParameters(
            ("{\"che.audio.volume_indication\":{\"interval\":" + std::to_string(interval) +
             ",\"smooth\":" + std::to_string(smooth) + ",\"vad\":" + (reportVad ? "1" : "0") + "}}")
                .c_str());
    }
    int enableLoopbackRecording(bool enabled) {
        return setParameters(
            (std::string("{\"che.audio.loopback.recording\":") + (enabled ? "true" : "false") + "}")
                .c_str());
    }

    int startAudioMixing(const char* filePath, bool loopback, bool replace, int cycle,
                         int startPos = 0) {
        return m_parameter
                   ? m_parameter->startAudioMixing(filePath, loopback, replace, cycle, startPos)
                   : notReady();
    }
    int stopAudioMixing() { return m_parameter ? m_parameter->stopAudioMixing() : notReady(); }
    int pauseAudioMixing() { return m_parameter ? m_parameter->pauseAudioMixing() : notReady(); }
    int resumeAudioMixing() { return m_parameter ? m_parameter->resumeAudioMixing() : notReady(); }
    int setAudioMixingPosition(int pos) {
        return m_parameter ? m_parameter->setAudioMixingPosition(pos) : notReady();
    }
    // The local playout volume of the mixed file, then (only when that was
    // accepted) its published volume.
    int adjustAudioMixingVolume(int volume) {
        const int r = adjustAudioMixingPlayoutVolume(volume);
        if (r == 0) adjustAudioMixingPublishVolume(volume);
        return r;
    }
    int adjustAudioMixingPlayoutVolume(int volume) {
        return m_parameter ? m_parameter->adjustAudioMixingPlayoutVolume(volume) : notReady();
    }
    int adjustAudioMixingPublishVolume(int volume) {
        return m_parameter ? m_parameter->adjustAudioMixingPublishVolume(volume) : notReady();
    }
    int getAudioMixingPlayoutVolume() {
        return m_parameter ? m_parameter->getAudioMixingPlayoutVolume() : notReady();
    }
    int getAudioMixingPublishVolume() {
        return m_parameter ? m_parameter->getAudioMixingPublishVolume() : notReady();
    }
    int getAudioMixingDuration() {
        return m_parameter ? m_parameter->getAudioMixingDuration() : notReady();
    }
    int getAudioMixingCurrentPosition() {
        return m_parameter ? m_parameter->getAudioMixingCurrentPosition() : notReady();
    }
    int adjustPlaybackSignalVolume(int volume) {
        return m_parameter ? m_parameter->adjustPlaybackSignalVolume(volume) : notReady();
    }
    int adjustRecordingSignalVolume(int volume) {
        return m_parameter ? m_parameter->adjustRecordingSignalVolume(volume) : notReady();
    }
    int muteAllRemoteAudioStreams(bool mute) {
        return m_parameter ? m_parameter->muteAllRemoteAudioStreams(mute) : notReady();
    }
    int playEffect(int soundId, const char* filePath, int loopCount, double pitch, double pan,
                   int gain, bool publish = false, int startPos = 0) {
        return m_parameter ? m_parameter->playEffect(soundId, filePath, loopCount, pitch, pan, gain,
                                                     publish, startPos)
                           : notReady();
    }
    int stopEffect(int soundId) {
        return m_parameter ? m_parameter->stopEffect(soundId) : notReady();
    }
    int stopAllEffects() { return m_parameter ? m_parameter->stopAllEffects() : notReady(); }

private:
    static int notReady() { return -KT_ERR_NOT_INITIALIZED; }
    static std::string jsonEscaped(const char* s) {
        std::string out;
        for (; *s; ++s) {
            const unsigned char c = static_cast<unsigned char>(*s);
            if (c == '"' || c == '\\') {
                out += '\\';
                out += static_cast<char>(c);
            } else if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
        return out;
    }

    AParameter m_parameter;
};

}  // namespace rtc
}  // namespace agora

// The engine factory; the engine is released with IRtcEngine::release.
extern "C" KTVO_RTCSDK_API agora::rtc::IRtcEngine* createAgoraRtcEngine();
