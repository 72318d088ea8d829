/*
 * Runs timed tasks on named threads and keeps the process-wide state around them: a capped
 * journal, the knobs, the remote users, a count of live threads and the machine's devices. A
 * TimedQueue counts its thread in before starting it and out once its leftover tasks are freed,
 * and waitForEngineThreads waits on that count. The records sit behind one mutex and the devices
 * behind another, and the code here does not hold both at once. Setting knobs that name another
 * device file reloads the devices, from an ini file or from defaults that the machine's real
 * devices then follow.
 */
#include "rtcsdk_runtime.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>

namespace KtRtcInternal {

namespace {

// Set by run() at the start of a queue's thread; on a thread that no queue started it stays null.
thread_local const void* t_owner = nullptr;

// The journal is for tests, but a program linking the engine must not grow without end.
constexpr size_t kJournalCap = 50000;

// Process-wide records live for the whole process: a released engine's
// threads may still be ending while the program exits.
struct Records {
    std::mutex mutex;
    std::condition_variable threadsDone;
    int liveThreads = 0;
    KtRtcTest::Knobs knobs;
    std::deque<KtRtcTest::JournalEntry> journal;  // the newest kJournalCap entries
    uint64_t journalSeq = 0;
    std::vector<KtRtcTest::RemoteUser> users;
};

Records& records() {
    static Records* r = new Records;
    return *r;
}

std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return std::string();
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

}  // namespace

// ---- TimedQueue ---------------------------------------------------------------------

TimedQueue::TimedQueue(std::string name, const void* owner)
    : m_name(std::move(name)), m_owner(owner) {
    // Counted here and not in run(), so a waiter cannot see zero between the creation of the
    // thread and its first step. The thread starts in the body, when the members run() uses are
    // built.
    threadStarted();
    m_thread = std::thread([this] { run(); });
}

TimedQueue::~TimedQueue() {
    stop();
    if (m_thread.joinable()) {
        if (isCurrent())
            m_thread.detach();
        else
            m_thread.join();
    }
}

void TimedQueue::post(std::function<void()> task, Clock::time_point due) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A task posted after stop() is dropped without a word to the caller. Among accepted
        // tasks, m_seq keeps those with equal due times in posting order.
        if (m_stopping) return;
        m_tasks.push(Task{due, m_seq++, std::move(task)});
    }
    m_cv.notify_one();
}

void TimedQueue::stop() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_cv.notify_all();
}

void TimedQueue::join() {
    // A thread cannot join itself, so a call from one of the queue's own tasks returns at once.
    if (m_thread.joinable() && !isCurrent()) m_thread.join();
}

const void* TimedQueue::currentOwner() {
    return t_owner;
}

void TimedQueue::run() {
    // Linux takes at most 15 characters and the terminating null for a thread name; a longer one
    // would be refused whole, hence the cut.
    pthread_setname_np(pthread_self(), m_name.substr(0, 15).c_str());
    t_owner = m_owner;
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopping) {
        if (m_tasks.empty()) {
            m_cv.wait(lock);
            continue;
        }
        const Clock::time_point due = m_tasks.top().due;
        if (Clock::now() < due) {
            // Waking proves nothing: an earlier task may have been posted or stop() called, so the
            // loop looks at the flag and the top task afresh.
            m_cv.wait_until(lock, due);
            continue;
        }
        // top() gives only const access, and copying the function would copy its captures. Moving
        // fn out leaves due and seq alone, so the order pop() relies on still holds.
        std::function<void()> fn = std::move(const_cast<Task&>(m_tasks.top()).fn);
        m_tasks.pop();
        // The task runs unlocked, so it may post to this queue or stop it without deadlock.
        lock.unlock();
        fn();
        fn = nullptr;  // captured values go before the lock is taken again
        lock.lock();
    }
    // Tasks left behind may hold values whose owners wait for us; free them here.
    decltype(m_tasks) left;
    left.swap(m_tasks);
    lock.unlock();
    while (!left.empty()) left.pop();
    // Comes after the leftover tasks are destroyed, so a count of zero also means that their
    // captured values are gone.
    threadEnded();
}

void threadStarted() {
    std::lock_guard<std::mutex> lock(records().mutex);
    ++records().liveThreads;
}

void threadEnded() {
    Records& r = records();
    std::lock_guard<std::mutex> lock(r.mutex);
    --r.liveThreads;
    r.threadsDone.notify_all();
}

std::string argText(const void* p) {
    if (!p) return "null";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%p", p);
    return buf;
}

void journalAdd(int engine, bool callback, const std::string& name, std::vector<std::string> args) {
    Records& r = records();
    std::lock_guard<std::mutex> lock(r.mutex);
    KtRtcTest::JournalEntry e;
    e.seq = ++r.journalSeq;
    e.engine = engine;
    e.callback = callback;
    e.name = name;
    e.args = std::move(args);
    r.journal.push_back(std::move(e));
    // Only one entry is added per call, so dropping one is enough: the 50001st entry pushes out
    // the first. Sequence numbers are not reused, so a reader can tell that entries were dropped.
    if (r.journal.size() > kJournalCap) r.journal.pop_front();
}

KtRtcTest::Knobs knobs() {
    std::lock_guard<std::mutex> lock(records().mutex);
    return records().knobs;
}

// Test and decrement share one lock, so two threads cannot both take the last failure. A count of
// 2 gives true, true, then false.
bool takeJoinFailure() {
    std::lock_guard<std::mutex> lock(records().mutex);
    if (records().knobs.joinConnectionFailures <= 0) return false;
    --records().knobs.joinConnectionFailures;
    return true;
}

std::vector<KtRtcTest::RemoteUser> remoteUsers() {
    std::lock_guard<std::mutex> lock(records().mutex);
    return records().users;
}

// The edit works on the live list with the records locked. It must not call anything here that
// takes that lock again, such as journalAdd() or remoteUsers(), or it would deadlock.
void replaceRemoteUsers(const std::function<void(std::vector<KtRtcTest::RemoteUser>&)>& edit) {
    std::lock_guard<std::mutex> lock(records().mutex);
    edit(records().users);
}

// ---- Machine ------------------------------------------------------------------------

Machine& Machine::instance() {
    // The devices are loaded inside the static's initialisation, so threads that arrive during the
    // first call wait and then see a loaded machine.
    static Machine* machine = [] {
        auto* m = new Machine;
        m->loadConfigured();
        return m;
    }();
    return *machine;
}

void Machine::loadConfigured() {
    // The knob's file wins over the environment's, and an empty variable counts as unset. The
    // knobs are read before the device mutex is taken, which keeps the two locks apart.
    const std::string file = knobs().deviceFile;
    const char* env = std::getenv("KTVO_RTC_DEVICE_FILE");
    std::lock_guard<std::mutex> lock(mutex);
    if (!file.empty())
        load(file);
    else if (env && *env)
        load(env);
    else
        loadDefaults();
    if (!file.empty() || (env && *env)) return;
    // Listing asks the sound server: not under the lock.
    mutex.unlock();
    loadReal();
    // The guard above will unlock once more on return, so the mutex must be held again by then.
    mutex.lock();
}

// The result points into the list's vector, so it is good only until that list changes; keep the
// mutex held while using it. An empty id finds nothing.
const KtRtcTest::Device* Machine::find(KtRtcTest::DeviceKind kind, const std::string& id) {
    for (const auto& d : list(kind).devices)
        if (!id.empty() && d.id == id) return &d;
    return nullptr;
}

KtRtcTest::Device standInDevice(KtRtcTest::DeviceKind kind) {
    switch (kind) {
        case KtRtcTest::DeviceKind::Playback:
            return {"playback-1", "Stand-in Speakers", "", ""};
        case KtRtcTest::DeviceKind::Recording:
            return {"recording-1", "Stand-in Microphone", "", ""};
        default:
            return {"video-1", "Stand-in Camera", "", ""};
    }
}

void Machine::loadDefaults() {
    for (auto& l : lists) l = DeviceList();
    for (auto kind : {KtRtcTest::DeviceKind::Playback, KtRtcTest::DeviceKind::Recording,
                      KtRtcTest::DeviceKind::Video})
        list(kind).devices = {standInDevice(kind)};
    for (auto& l : lists) l.current = l.devices.front().id;
    applicationVolume = 255;
    applicationMute = false;
}

bool Machine::contains(const DeviceList& list, const std::string& id) {
    if (id.empty()) return false;
    for (const auto& d : list.devices)
        if (d.id == id) return true;
    return false;
}

// Reads the groups playback, recording, video, current, input and volume; other groups are
// ignored. An unreadable file gives the defaults and false. Choices of current device and camera
// inputs are collected first and applied after the last line, so groups may come in any order.
bool Machine::load(const std::string& iniPath) {
    std::ifstream in(iniPath);
    if (!in) {
        loadDefaults();
        return false;
    }
    for (auto& l : lists) l = DeviceList();
    for (auto& l : lists) l.source = "ini";
    applicationVolume = 255;
    applicationMute = false;
    std::map<std::string, std::string> current;
    std::map<std::string, std::string> inputs;
    std::string group, line;
    while (std::getline(in, line)) {
        line = trimmed(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            group = trimmed(line.substr(1, line.size() - 2));
            continue;
        }
        // The first equals sign splits the line, so a device name may contain one but an id may
        // not.
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = trimmed(line.substr(0, eq));
        const std::string value = trimmed(line.substr(eq + 1));
        if (group == "playback" || group == "recording" || group == "video") {
            const auto kind = group == "playback"    ? KtRtcTest::DeviceKind::Playback
                              : group == "recording" ? KtRtcTest::DeviceKind::Recording
                                                     : KtRtcTest::DeviceKind::Video;
            list(kind).devices.push_back({key, value, "", ""});
        } else if (group == "current") {
            current[key] = value;
        } else if (group == "input") {
            inputs[key] = value;
        } else if (group == "volume") {
            const int v = std::atoi(value.c_str());
            if (v < 0 || v > 255) continue;
            if (key == "playback") list(KtRtcTest::DeviceKind::Playback).volume = v;
            if (key == "recording") list(KtRtcTest::DeviceKind::Recording).volume = v;
            if (key == "application") applicationVolume = static_cast<unsigned>(v);
        }
    }
    for (auto& camera : list(KtRtcTest::DeviceKind::Video).devices) {
        const auto it = inputs.find(camera.id);
        if (it == inputs.end()) continue;
        // The format ends at the first space and the rest is the address, which may hold spaces
        // itself: "fmt some place" gives "fmt" and "some place". Without a space the address stays
        // empty.
        const auto blank = it->second.find(' ');
        camera.format = trimmed(it->second.substr(0, blank));
        camera.address = blank == std::string::npos ? "" : trimmed(it->second.substr(blank + 1));
    }
    // The order must match the indexes of lists, which go by DeviceKind.
    const char* names[3] = {"playback", "recording", "video"};
    for (int k = 0; k < 3; ++k) {
        DeviceList& l = lists[k];
        const auto it = current.find(names[k]);
        if (it != current.end() && contains(l, it->second)) {
            l.current = it->second;
            continue;
        }
        // No valid choice was named, so the first device with an id becomes current; with none,
        // current stays empty.
        for (const auto& d : l.devices)
            if (!d.id.empty()) {
                l.current = d.id;
                break;
            }
    }
    return true;
}

}  // namespace KtRtcInternal

namespace KtRtcTest {

using namespace KtRtcInternal;

Knobs knobs() {
    // The qualification is needed: a plain knobs() would find this function itself and recurse.
    return KtRtcInternal::knobs();
}

void setKnobs(const Knobs& k) {
    bool reload;
    {
        std::lock_guard<std::mutex> lock(records().mutex);
        reload = records().knobs.deviceFile != k.deviceFile;
        records().knobs = k;
    }
    // Done after the records lock is released, because loadConfigured() reads the knobs through
    // that same lock.
    if (reload) Machine::instance().loadConfigured();
}

// The edit gets a copy and runs without the lock, so unlike the edit of replaceRemoteUsers() it
// may call the functions here.
void changeKnobs(const std::function<void(Knobs&)>& edit) {
    Knobs k = knobs();
    edit(k);
    setKnobs(k);
}

std::vector<JournalEntry> journal() {
    std::lock_guard<std::mutex> lock(records().mutex);
    return {records().journal.begin(), records().journal.end()};
}

// The sequence counter is kept, so entries added later continue the old numbering.
void clearJournal() {
    std::lock_guard<std::mutex> lock(records().mutex);
    records().journal.clear();
}

int liveThreads() {
    std::lock_guard<std::mutex> lock(records().mutex);
    return records().liveThreads;
}

// Returns true at once when no thread is alive, and false if some remain at the timeout. A queue's
// own thread counts itself, so calling from there can only time out.
bool waitForEngineThreads(int timeoutMs) {
    Records& r = records();
    std::unique_lock<std::mutex> lock(r.mutex);
    return r.threadsDone.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                  [&] { return r.liveThreads == 0; });
}

std::vector<RemoteUser> remoteUsers() {
    return KtRtcInternal::remoteUsers();
}

}  // namespace KtRtcTest

namespace KtRtcInternal {

std::string argText(const agora::rtc::RtcStats& s) {
    return "duration=" + std::to_string(s.duration) + " rx=" + std::to_string(s.rxKBitRate) +
           " tx=" + std::to_string(s.txKBitRate) +
           " lastmileDelay=" + std::to_string(s.lastmileDelay) +
           " users=" + std::to_string(s.userCount) + " cpuTotal=" + argText(s.cpuTotalUsage);
}

std::string argText(const agora::rtc::LastmileProbeResult& r) {
    return "state=" + std::to_string(r.state) + " rtt=" + std::to_string(r.rtt) +
           " uplinkLoss=" + std::to_string(r.uplinkReport.packetLossRate) +
           " downlinkLoss=" + std::to_string(r.downlinkReport.packetLossRate);
}

}  // namespace KtRtcInternal
