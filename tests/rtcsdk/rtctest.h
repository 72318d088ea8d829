#pragma once

// Shared pieces of the engine stand-in's tests: a handler and frame observers
// that record every call with its thread and time, bounded waits, media files
// made with the ffmpeg CLI and device INI files.
#include <gtest/gtest.h>

#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "rtcsdk.h"
#include "rtcsdk_testcontrol.h"

namespace RtcTest {

using Clock = std::chrono::steady_clock;
using agora::rtc::uid_t;
using VideoFrame = agora::media::IVideoFrameObserver::VideoFrame;
using AudioFrame = agora::media::IAudioFrameObserver::AudioFrame;

// Waits are bounded by a generous ceiling, scaled by KTVO_TEST_TIME_SCALE.
int scaled(int ms);
bool waitFor(const std::function<bool()>& done, int ceilingMs = 5000);

struct Call {
    std::string name;
    std::vector<long long> ints;
    std::string text;  // the first text argument, if any
    std::thread::id thread;
    Clock::time_point at;
    std::vector<agora::rtc::AudioVolumeInfo> speakers;
    agora::rtc::RtcStats stats;
    agora::rtc::LastmileProbeResult probe;
};

// Records every callback. A callback may be held up by `blockMs`.
class RecordingHandler : public agora::rtc::IRtcEngineEventHandler {
public:
    std::vector<Call> calls() const;
    std::vector<Call> calls(const std::string& name) const;
    size_t count(const std::string& name) const { return calls(name).size(); }
    bool waitFor(const std::string& name, size_t n = 1, int ceilingMs = 5000) const;
    void clear();
    int blockMs = 0;

    void onError(int err, const char* msg) override { add("onError", {err}, msg); }
    void onJoinChannelSuccess(const char* channel, uid_t uid, int elapsed) override {
        add("onJoinChannelSuccess", {uid, elapsed}, channel);
    }
    void onRejoinChannelSuccess(const char* channel, uid_t uid, int elapsed) override {
        add("onRejoinChannelSuccess", {uid, elapsed}, channel);
    }
    void onLeaveChannel(const agora::rtc::RtcStats& stats) override;
    void onLastmileQuality(int quality) override { add("onLastmileQuality", {quality}); }
    void onLastmileProbeResult(const agora::rtc::LastmileProbeResult& r) override;
    void onRtcStats(const agora::rtc::RtcStats& stats) override;
    void onNetworkQuality(uid_t uid, int tx, int rx) override {
        add("onNetworkQuality", {uid, tx, rx});
    }
    void onLocalAudioStateChanged(int state, int error) override {
        add("onLocalAudioStateChanged", {state, error});
    }
    void onRemoteAudioStateChanged(uid_t uid, int state, int reason, int elapsed) override {
        add("onRemoteAudioStateChanged", {uid, state, reason, elapsed});
    }
    void onAudioVolumeIndication(const agora::rtc::AudioVolumeInfo* speakers, unsigned int n,
                                 int total) override;
    void onFirstLocalVideoFrame(int w, int h, int elapsed) override {
        add("onFirstLocalVideoFrame", {w, h, elapsed});
    }
    void onUserMuteVideo(uid_t uid, bool muted) override { add("onUserMuteVideo", {uid, muted}); }
    void onAudioDeviceStateChanged(const char* id, int type, int state) override {
        add("onAudioDeviceStateChanged", {type, state}, id);
    }
    void onAudioMixingStateChanged(int state, int error) override {
        add("onAudioMixingStateChanged", {state, error});
    }
    void onVideoDeviceStateChanged(const char* id, int type, int state) override {
        add("onVideoDeviceStateChanged", {type, state}, id);
    }
    void onLocalVideoStateChanged(int state, int error) override {
        add("onLocalVideoStateChanged", {state, error});
    }
    void onRemoteVideoStateChanged(uid_t uid, int state, int reason, int elapsed) override {
        add("onRemoteVideoStateChanged", {uid, state, reason, elapsed});
    }
    void onFirstLocalAudioFrame(int elapsed) override { add("onFirstLocalAudioFrame", {elapsed}); }
    void onConnectionStateChanged(int state, int reason) override {
        add("onConnectionStateChanged", {state, reason});
    }
    void onNetworkTypeChanged(int type) override { add("onNetworkTypeChanged", {type}); }

private:
    void add(const char* name, std::vector<long long> ints, const char* text = nullptr);
    void add(const char* name, const std::function<void(Call&)>& fill);
    void add(Call call);
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<Call> m_calls;
};

struct FrameCall {
    bool capture = false;
    uid_t uid = 0;
    std::thread::id thread;
    Clock::time_point at;
    int type = 0, width = 0, height = 0, rotation = 0;
    int yStride = 0, uStride = 0, vStride = 0;
    uint32_t pattern = 0;
};

// Records frames; `edit` may change a captured frame in place.
class RecordingVideoObserver : public agora::media::IVideoFrameObserver {
public:
    bool onCaptureVideoFrame(VideoFrame& frame) override;
    bool onRenderVideoFrame(unsigned int uid, VideoFrame& frame) override;
    std::vector<FrameCall> frames() const;
    std::vector<FrameCall> frames(bool capture, uid_t uid = 0) const;
    void clear();
    std::function<void(VideoFrame&)> edit;

private:
    void add(bool capture, uid_t uid, const VideoFrame& f);
    mutable std::mutex m_mutex;
    std::vector<FrameCall> m_frames;
};

struct AudioCall {
    std::thread::id thread;
    Clock::time_point at;
    int samples = 0, bytesPerSample = 0, channels = 0, samplesPerSec = 0;
};

class RecordingAudioObserver : public agora::media::IAudioFrameObserver {
public:
    bool onRecordAudioFrame(AudioFrame&) override { return true; }
    bool onPlaybackAudioFrame(AudioFrame&) override { return true; }
    bool onMixedAudioFrame(AudioFrame& frame) override;
    bool onPlaybackAudioFrameBeforeMixing(unsigned int, AudioFrame&) override { return true; }
    std::vector<AudioCall> mixed() const;

private:
    mutable std::mutex m_mutex;
    std::vector<AudioCall> m_mixed;
};

// An engine per test, initialised with a recording handler; released (and its
// threads awaited) at the end, the test control back to its defaults.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Initialises with an app id; the frame observers are registered.
    void initialize(bool observers = true);
    // Joins and waits for the join callback.
    void joinAndWait(const char* channel = "1001", uid_t uid = 7);
    agora::media::IMediaEngine* mediaEngine();
    void releaseEngine(bool sync = true);

    agora::rtc::IRtcEngine* engine = nullptr;
    RecordingHandler handler;
    RecordingVideoObserver video;
    RecordingAudioObserver audio;
    std::thread::id testThread = std::this_thread::get_id();

private:
    agora::media::IMediaEngine* m_media = nullptr;
};

// A file in the test's temporary root.
std::string tempPath(const std::string& name);
// Sine audio made with the ffmpeg CLI; empty when ffmpeg fails.
std::string makeAudio(const std::string& name, double seconds, const std::string& codecArgs = "");
std::string writeFile(const std::string& name, const std::string& content);

}  // namespace RtcTest
