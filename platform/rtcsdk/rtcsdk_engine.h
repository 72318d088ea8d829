#pragma once

// The state and threads of one engine. The IRtcEngine object and every
// interface queried from it share one EngineCore; the core outlives the engine
// object until the last interface is released. All state is guarded by `m`;
// no callback is made while it is held.
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "rtcsdk.h"
#include "rtcsdk_runtime.h"

namespace KtRtcInternal {

using agora::rtc::uid_t;

class CameraCapture;
class CanvasHub;
class JournalingHandler;
class MicrophoneFeed;
class SpeakerPlayer;

// An observer the frame threads call without holding the engine lock. Setting
// another one waits for calls under way, unless the setter runs on an engine
// thread (it may be inside such a call).
template <class T>
class ObserverSlot {
public:
    void set(T* observer, bool wait) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_observer = observer;
        if (wait) m_idle.wait(lock, [this] { return m_inFlight == 0; });
    }
    bool isSet() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_observer != nullptr;
    }
    template <class F>
    bool call(F&& f) {
        T* o;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!(o = m_observer)) return false;
            ++m_inFlight;
        }
        f(*o);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            --m_inFlight;
        }
        m_idle.notify_all();
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_idle;
    T* m_observer = nullptr;
    int m_inFlight = 0;
};

// Reception of one remote user's streams as last reported to the handler.
struct Reception {
    bool audio = false;
    bool video = false;
    uint64_t videoGen = 0;  // renders of an earlier reception stop
    uint32_t frames = 0;
    int renderThread = 0;
};

struct MixingRun {
    int state = 0;  // 0 or the last state code
    std::string file;
    int durationMs = 0;
    int cyclesLeft = 0;  // -1: endless
    int basePos = 0;     // position at baseTime
    Clock::time_point baseTime;
    uint64_t gen = 0;
    int playoutVolume = 100;
    int publishVolume = 100;
};

struct Effect {
    std::string file;
    uint64_t gen = 0;
};

// The first frame time at or after `t` on the steady clock's grid for a frame
// rate: every stream of one rate delivers at the same instants, so a window
// showing several of them repaints once per frame for all.
Clock::time_point frameGridDue(Clock::time_point t, int fps);

class EngineCore : public std::enable_shared_from_this<EngineCore> {
public:
    explicit EngineCore(int id);
    ~EngineCore();

    const int id;
    std::mutex m;

    // ---- Lifecycle (rtcsdk_linux.cpp) ----
    void start();
    // Stops every thread; with join true (and not on an engine thread) waits for them.
    // Returns whether the threads were joined.
    bool shutdown(bool join);
    void joinThreads();
    bool onOwnThread() const { return TimedQueue::currentOwner() == this; }
    bool usable() const { return initialized && !released; }  // under m

    // Journal and log of one call; `secret` marks argument indexes the log leaves out.
    void record(const char* name, std::vector<std::string> args, unsigned secret = 0);
    void log(const std::string& line);
    void openLog(const std::string& path);  // under m

    // A handler callback on the callback thread, journaled and logged there.
    void postEvent(std::function<void(agora::rtc::IRtcEngineEventHandler&)> call,
                   Clock::time_point due = Clock::now());
    // Engine work on the callback thread (timers); skipped once shutting down.
    void postTask(std::function<void()> task, Clock::time_point due = Clock::now());

    // ---- Re-evaluation after a change (all under m) ----
    enum class Why { Joined, Left, LocalMute, LocalUnmute, RemoteChange, Other };
    void refresh(Why why = Why::Other);
    void refreshCapture();
    void refreshLocalAudio();
    // Starts or stops one own stream (capture or recording); a start without a
    // current device reports the failure once. True when it has just started.
    bool switchLocalStream(bool want, int& state, int running, int failed,
                           KtRtcTest::DeviceKind device,
                           void (agora::rtc::IRtcEngineEventHandler::*report)(int, int));
    void endViewTest(bool& running, agora::rtc::view_t& view);  // a camera or echo test
    void refreshRemote(Why why);
    void refreshVolumeTimer();
    void refreshMixedAudio();
    void refreshStatsTimer();
    bool connected() const { return connectionState == agora::rtc::KT_CONNECTION_STATE_CONNECTED; }
    bool audioMuted(uid_t uid) const;
    bool videoMuted(uid_t uid) const;
    int elapsedSinceJoin() const;
    int ownLevel() const;  // the own microphone level now, 0 to 255
    bool viewInUse(agora::rtc::view_t view) const;
    void releaseView(agora::rtc::view_t view);  // drops its picture unless another canvas uses it
    void joinOutcome(uint64_t gen, bool fail, Clock::time_point calledAt);
    // A canned link-test result after the knob's delay, unless the test (its
    // generation `gen` and flag `running`) has ended or started again by then.
    void afterLinkTestDelay(uint64_t& gen, const bool& running,
                            std::function<void(agora::rtc::IRtcEngineEventHandler&)> report);
    void statsTick(uint64_t gen, Clock::time_point due);
    agora::rtc::RtcStats currentStats() const;

    // ---- Video (rtcsdk_video.cpp) ----
    void captureTick(uint64_t gen, Clock::time_point due);
    void renderTick(uid_t uid, uint64_t gen, Clock::time_point due);

    // ---- Audio (rtcsdk_audio.cpp) ----
    void volumeTick(uint64_t gen, Clock::time_point due);
    void mixedAudioTick(uint64_t gen, Clock::time_point start, uint64_t index);
    int mixingPosition(Clock::time_point now) const;                                   // under m
    void setMixingState(int state, int error = agora::rtc::KT_AUDIO_MIXING_ERROR_OK);  // under m
    void scheduleMixingEnd();                                                          // under m
    void mixingEndCheck(uint64_t gen);
    int startAudioMixing(const char* filePath, bool loopback, bool replace, int cycle,
                         int startPos);
    int stopAudioMixing();
    int pauseAudioMixing();
    int resumeAudioMixing();
    int setAudioMixingPosition(int pos);
    int mixingVolume(bool publish, int volume);
    int mixingQuery(const char* name);
    int playEffect(int soundId, const char* filePath, int loopCount, double pitch, double pan,
                   int gain, bool publish, int startPos);
    int stopEffect(int soundId);
    int stopAllEffects();
    int signalVolume(bool recording, int volume);
    int setMuteAllRemoteAudio(bool mute);

    // ---- Parameters (rtcsdk_params.cpp) ----
    int setParameters(const char* text);

    // ---- Devices (rtcsdk_devices.cpp) ----
    void stopDeviceTestEffects();  // the knob that moves devices after a test; under m

    // ---- The machine's camera, microphone and speaker (rtcsdk_streams.cpp), under m ----
    void startCamera();
    void stopCamera();
    void restartCamera();  // another camera chosen, or another size asked
    void refreshMicrophone();
    int ownReportLevel();  // the own level of a volume report, real or not
    bool startSpeakerTest(const std::string& file);
    void stopSpeakerTest();
    // A file played on the machine's speaker (null where it has none).
    std::unique_ptr<SpeakerPlayer> playOnSpeaker(const std::string& file, int plays, double gain);
    // A sound effect heard on the machine's speaker while it is in `effects`.
    void playEffectSound(int soundId, uint64_t effectGen, const std::string& file, int loopCount,
                         int gain);
    void pruneEffectSounds();  // ends the sounds of effects that ended
    // A device that could not be opened or went away, from its thread.
    void deviceFailed(KtRtcTest::DeviceKind kind, uint64_t gen, int error, const std::string& why);
    // Ends a device's object off the engine lock, on `queue` (its users' thread).
    template <class T>
    void retire(std::unique_ptr<T>& object, TimedQueue* queue);
    void endStreams();  // at release, off the lock

    // ---- State ----
    bool initialized = false;
    bool released = false;
    std::atomic<bool> closing{false};
    std::unique_ptr<JournalingHandler> handler;

    std::unique_ptr<TimedQueue> events;
    std::unique_ptr<TimedQueue> capture;
    std::unique_ptr<TimedQueue> audio;
    std::vector<std::unique_ptr<TimedQueue>> render;
    std::shared_ptr<CanvasHub> canvases;

    ObserverSlot<agora::media::IVideoFrameObserver> videoObserver;
    ObserverSlot<agora::media::IAudioFrameObserver> audioObserver;

    // Channel.
    int channelProfile = agora::rtc::KT_CHANNEL_PROFILE_COMMUNICATION;
    int role = agora::rtc::CLIENT_ROLE_AUDIENCE;
    int connectionState = agora::rtc::KT_CONNECTION_STATE_DISCONNECTED;
    std::string channelId;
    uid_t uid = 0;
    uint64_t joinGen = 0;
    Clock::time_point joinedAt;
    bool defaultMuteAudio = false;
    bool defaultMuteVideo = false;
    bool muteAllRemoteAudio = false;
    std::map<uid_t, bool> audioMutes;
    std::map<uid_t, bool> videoMutes;
    std::map<uid_t, Reception> reception;
    int nextRenderThread = 0;

    // Local video.
    bool videoEnabled = false;
    bool flagCapture = true;        // "rtc.video.capture"
    bool flagLocalCapture = true;   // "che.video.local.capture"
    bool flagLocalRender = true;    // "che.video.local.render"
    bool flagLocalSend = true;      // "che.video.local.send"
    bool captureRequested = false;  // capture switched on explicitly: previews outside a channel
    agora::rtc::VideoEncoderConfiguration encoder;
    agora::rtc::CameraCapturerConfiguration capturer;
    agora::rtc::VideoCanvas localCanvas;
    std::map<uid_t, agora::rtc::VideoCanvas> remoteCanvases;
    std::string localViewMirror = "default";
    bool cameraTest = false;
    agora::rtc::view_t cameraTestView = nullptr;
    bool echoTest = false;
    agora::rtc::view_t echoView = nullptr;
    int captureState = agora::rtc::KT_LOCAL_STREAM_STATE_STOPPED;
    uint64_t captureGen = 0;
    uint32_t captureFrames = 0;
    Clock::time_point captureStartedAt;
    bool screenCapture = false;
    int screenContentHint = 0;

    // Sent video.
    uint64_t sentFrames = 0;
    KtRtcTest::SentFrame lastSent;

    // Audio.
    int volumeInterval = 0;
    int volumeSmooth = 0;
    bool volumeVad = false;
    int volumePeriod = 0;  // of the running volume timer, 0: none
    uint64_t volumeGen = 0;
    bool recordingTest = false;
    int recordingTestInterval = 0;
    bool playbackTest = false;
    bool localAudioOn = false;
    int localAudioState = agora::rtc::KT_LOCAL_STREAM_STATE_STOPPED;
    int playbackSignal = 100;
    int recordingSignal = 100;
    int mixedRate = 0;
    int mixedSamples = 0;
    bool mixedRunning = false;
    uint64_t mixedGen = 0;
    MixingRun mixing;
    std::map<int, Effect> effects;
    uint64_t effectGen = 0;

    // Link tests and statistics.
    bool lastmileTest = false;
    bool probeTest = false;
    uint64_t lastmileGen = 0;
    uint64_t probeGen = 0;
    bool statsRunning = false;
    uint64_t statsGen = 0;

    // Parameters as set, key -> compact JSON of the value.
    std::map<std::string, std::string> parameters;

    // Own log ("rtc.log_file"); lines wait in `pendingLog` until it is named.
    std::mutex logMutex;
    std::FILE* logFile = nullptr;
    std::string logPath;
    std::vector<std::string> pendingLog;

    // The machine's devices in use; last, so they end before the queues they post to.
    std::unique_ptr<CameraCapture> camera;
    std::string cameraDevice;
    uint64_t cameraGen = 0;
    std::string cameraFailedDevice;  // not opened again until chosen again
    std::unique_ptr<MicrophoneFeed> microphone;
    uint64_t microphoneGen = 0;
    std::string microphoneFailedDevice;
    std::unique_ptr<SpeakerPlayer> speaker;
    uint64_t speakerGen = 0;
    std::map<int, std::pair<uint64_t, std::unique_ptr<SpeakerPlayer>>> effectSounds;
    std::vector<std::shared_ptr<void>> retired;  // ended at the engine's end
};

void raiseDeviceState(KtRtcTest::DeviceKind kind, const std::string& id, int state, bool refresh);

// The live engine (created last, not yet released), or null.
std::shared_ptr<EngineCore> liveEngine();
void setLiveEngine(const std::shared_ptr<EngineCore>& core);
void clearLiveEngine(const EngineCore* core);

// Interfaces queried from an engine.
void* newAudioDeviceManager(std::shared_ptr<EngineCore> core);
void* newVideoDeviceManager(std::shared_ptr<EngineCore> core);
void* newMediaEngine(std::shared_ptr<EngineCore> core);
void* newParameter(std::shared_ptr<EngineCore> core);

}  // namespace KtRtcInternal
