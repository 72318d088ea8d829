#pragma once

// Inner machinery of the engine stand-in: the timed task queue every engine
// thread runs, argument formatting for the journal and the log, and the
// process-wide records (knobs, journal, remote users, devices).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <queue>
#include <set>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "rtcsdk_testcontrol.h"

namespace KtSound {
class SoundSystem;
}

namespace KtRtcInternal {

class FolderWatch;

using Clock = std::chrono::steady_clock;

// One engine thread: runs posted tasks in order of due time (then of posting).
// stop() lets the task under way finish and starts no other; join() waits.
class TimedQueue {
public:
    TimedQueue(std::string name, const void* owner);
    ~TimedQueue();
    TimedQueue(const TimedQueue&) = delete;
    TimedQueue& operator=(const TimedQueue&) = delete;

    void post(std::function<void()> task, Clock::time_point due = Clock::now());
    void stop();
    void join();
    bool isCurrent() const { return std::this_thread::get_id() == m_thread.get_id(); }

    // The engine whose thread the caller runs on, or null.
    static const void* currentOwner();

private:
    struct Task {
        Clock::time_point due;
        uint64_t seq;
        std::function<void()> fn;
        bool operator>(const Task& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    void run();

    const std::string m_name;
    const void* const m_owner;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::priority_queue<Task, std::vector<Task>, std::greater<Task>> m_tasks;
    uint64_t m_seq = 0;
    bool m_stopping = false;
    std::thread m_thread;
};

// Engine threads started and not yet ended, of every engine.
void threadStarted();
void threadEnded();

// ---- Argument texts ---------------------------------------------------------------

inline std::string argText(const std::string& s) {
    return s;
}
inline std::string argText(const char* s) {
    return s ? std::string(s) : std::string("null");
}
inline std::string argText(bool b) {
    return b ? "true" : "false";
}
inline std::string argText(double d) {
    std::string t = std::to_string(d);
    while (t.size() > 1 && t.back() == '0') t.pop_back();
    if (!t.empty() && t.back() == '.') t.pop_back();
    return t;
}
std::string argText(const void* p);
std::string argText(const agora::rtc::RtcStats& s);
std::string argText(const agora::rtc::LastmileProbeResult& r);
template <class T, class = std::enable_if_t<std::is_integral<T>::value || std::is_enum<T>::value>>
std::string argText(T v) {
    return std::to_string(static_cast<long long>(v));
}
template <class... A>
std::vector<std::string> args(const A&... a) {
    return {argText(a)...};
}

// ---- Process-wide records -----------------------------------------------------------

void journalAdd(int engine, bool callback, const std::string& name, std::vector<std::string> args);

KtRtcTest::Knobs knobs();
// Takes one join failure of the knob's count; true when one was left.
bool takeJoinFailure();

std::vector<KtRtcTest::RemoteUser> remoteUsers();
void replaceRemoteUsers(const std::function<void(std::vector<KtRtcTest::RemoteUser>&)>& edit);

// The machine's devices: lists, current devices, volumes and mutes.
struct DeviceList {
    std::vector<KtRtcTest::Device> devices;
    std::string current;
    int volume = 200;
    bool mute = false;
    std::set<int> failingIndexes;
    std::string source = "stand-in";  // see KtRtcTest::deviceSource
    // The devices are the machine's: volume and mute live in its sound layer.
    bool real() const { return source == "pulse" || source == "alsa"; }
};

// The one device of a kind the machine has none of.
KtRtcTest::Device standInDevice(KtRtcTest::DeviceKind kind);

class Machine {
public:
    static Machine& instance();
    std::mutex mutex;
    DeviceList lists[3];  // by DeviceKind
    unsigned int applicationVolume = 255;
    bool applicationMute = false;

    DeviceList& list(KtRtcTest::DeviceKind kind) { return lists[static_cast<int>(kind)]; }
    // All three under `mutex`.
    void loadDefaults();
    bool load(const std::string& iniPath);
    static bool contains(const DeviceList& list, const std::string& id);
    const KtRtcTest::Device* find(KtRtcTest::DeviceKind kind, const std::string& id);

    // The machine's own devices (rtcsdk_machine.cpp), a stand-in for each kind
    // it has none of. Not under `mutex`: it lists first, then takes it.
    void loadReal();
    // Lists one kind again and raises the device events of what came or went.
    void relist(KtRtcTest::DeviceKind kind);
    // The device file of the knobs or of the environment, else the machine's own.
    void loadConfigured();
    // Under `mutex`: the volume and mute of a real device to and from its layer.
    void pushVolume(KtRtcTest::DeviceKind kind);
    void pushMute(KtRtcTest::DeviceKind kind);
    void pullVolume(KtRtcTest::DeviceKind kind);

    KtSound::SoundSystem* sound = nullptr;  // opened once, with the first real load
    std::string cameraFolder;               // of the last real load
    KtRtcTest::CameraProbe cameraProbe;
    std::vector<std::string> notes;  // what the last real load left out, for the engine's log
    std::string soundNote;           // why the sound server is not used

private:
    std::unique_ptr<FolderWatch> m_cameraWatch;
    std::string m_watchedFolder;
};

}  // namespace KtRtcInternal
