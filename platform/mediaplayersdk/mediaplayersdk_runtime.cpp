// Process-wide records of the stand-in (knobs, journal, live players) and the
// event thread.
#include <QLoggingCategory>

#include <pthread.h>
#include <algorithm>
#include <chrono>
#include <deque>

#include "mediaplayersdk_internal.h"

Q_LOGGING_CATEGORY(lcMediaPlayerSdk, "ktvo.mediaplayer")

namespace KtMediaPlayerInternal {

namespace {

constexpr size_t kJournalLimit = 50000;

// Every field is used under mutex. It is not recursive, so code holding it must not call another
// function here that takes it.
struct Records {
    std::mutex mutex;
    KtMediaPlayerTest::Knobs knobs;
    std::deque<KtMediaPlayerTest::JournalEntry> journal;
    // Clearing the journal or resetting leaves this running, so numbers keep rising and never
    // repeat within a process.
    uint64_t seq = 0;
    std::vector<MediaPlayer*> live;
};

Records& records() {
    static Records* r = new Records;  // outlives players released at exit
    return *r;
}

// Kept outside Records because threads change it without taking that mutex.
std::atomic<int> g_eventThreads{0};

}  // namespace

KtMediaPlayerTest::Knobs currentKnobs() {
    Records& r = records();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.knobs;
}

void journal(int player, bool callback, const std::string& name, std::vector<std::string> args,
             int result) {
    Records& r = records();
    std::lock_guard<std::mutex> lock(r.mutex);
    KtMediaPlayerTest::JournalEntry e;
    // Numbering and appending happen under one lock, so the order in the deque is the order of
    // seq.
    e.seq = ++r.seq;
    e.player = player;
    e.callback = callback;
    e.name = name;
    e.args = std::move(args);
    e.result = result;
    // At the limit the oldest entry makes room: adding entry 50001 drops entry 1.
    r.journal.push_back(std::move(e));
    while (r.journal.size() > kJournalLimit) r.journal.pop_front();
}

void eventThreadStarted() {
    g_eventThreads.fetch_add(1);
}
void eventThreadEnded() {
    g_eventThreads.fetch_sub(1);
}
int eventThreads() {
    return g_eventThreads.load();
}

void addLive(MediaPlayer* player) {
    Records& r = records();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.live.push_back(player);
}

void removeLive(MediaPlayer* player) {
    Records& r = records();
    std::lock_guard<std::mutex> lock(r.mutex);
    // A player that is not in the list leaves it unchanged.
    r.live.erase(std::remove(r.live.begin(), r.live.end(), player), r.live.end());
}

// The given pointer is only compared, never followed, so asking about a player that has left the
// list just yields null.
MediaPlayer* findLive(KtMediaPlayer::IMediaPlayer* player) {
    Records& r = records();
    std::lock_guard<std::mutex> lock(r.mutex);
    for (MediaPlayer* p : r.live)
        if (static_cast<KtMediaPlayer::IMediaPlayer*>(p) == player) return p;
    return nullptr;
}

int liveCount() {
    Records& r = records();
    std::lock_guard<std::mutex> lock(r.mutex);
    return int(r.live.size());
}

// ---- Event thread ---------------------------------------------------------------------

EventThread::EventThread() {
    // Counted here rather than inside the new thread, so the thread shows in the count before it
    // is first scheduled.
    eventThreadStarted();
    m_thread = std::thread([this] {
        m_id = std::this_thread::get_id();
        // Linux takes at most 15 characters here; a longer name is refused and the thread keeps
        // its old one.
        pthread_setname_np(pthread_self(), "ktvo-mp-event");
        run();
        // Comes after the loop has ended, so a thread that stop() could not join still counts
        // until its last task is done.
        eventThreadEnded();
    });
}

EventThread::~EventThread() {
    stop();
}

void EventThread::post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Tested under the mutex that stop() holds while clearing the queue, so no task can slip in
    // afterwards.
    if (m_stopping) return;
    m_tasks.push_back(std::move(task));
    m_wake.notify_one();
}

// Tasks still queued are discarded, while one already running finishes. A second call finds
// nothing left to join.
void EventThread::stop() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_tasks.clear();
        m_wake.notify_all();
        // Callers blocked in waitIdle() would otherwise sleep out their time, as the discarded
        // tasks never run.
        m_idle.notify_all();
    }
    // The mutex is released by now, because run() needs it to see m_stopping. A task that calls
    // stop() is on the event thread itself and must not join it.
    if (m_thread.joinable() && !isCurrent()) m_thread.join();
}

// True once nothing is queued or running, or when the thread is stopping; false on time-out.
// Called from a task it cannot see idleness, since that task itself keeps m_busy set.
bool EventThread::waitIdle(int timeoutMs) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_idle.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [this] { return m_stopping || (m_tasks.empty() && !m_busy); });
}

void EventThread::run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
        if (m_stopping) break;
        std::function<void()> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        // Set before the mutex is released: the queue may already be empty while its last task
        // still runs, and waitIdle() must not take that for idle.
        m_busy = true;
        // Tasks run unlocked so that they can call post() themselves.
        lock.unlock();
        task();
        // Destroys what the task captured while still unlocked and busy, so destructors may post,
        // and the captures are gone when waitIdle() returns.
        task = nullptr;
        lock.lock();
        m_busy = false;
        if (m_tasks.empty()) m_idle.notify_all();
    }
    m_busy = false;
}

}  // namespace KtMediaPlayerInternal

// ---- Test control ----------------------------------------------------------------------

namespace KtMediaPlayerTest {

using namespace KtMediaPlayerInternal;

Knobs knobs() {
    return currentKnobs();
}

void setKnobs(const Knobs& k) {
    Records& r = records();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.knobs = k;
}

// The edit runs under the lock, which makes reading and changing one step. It must not call
// knobs(), journal() or anything else that takes the same mutex.
void changeKnobs(const std::function<void(Knobs&)>& edit) {
    Records& r = records();
    std::lock_guard<std::mutex> lock(r.mutex);
    edit(r.knobs);
}

void reset() {
    Records& r = records();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.knobs = Knobs();
    r.journal.clear();
}

bool fireCallback(KtMediaPlayer::IMediaPlayer* player, const std::string& name,
                  std::function<void(agora::rtc::IMediaPlayerObserver&)> call) {
    MediaPlayer* p = findLive(player);
    if (!p) return false;
    p->fire(name, {}, std::move(call));
    return true;
}

namespace {

// Common path of the typed fire functions: args is the text for the journal, call is what the
// observers get.
bool fire(KtMediaPlayer::IMediaPlayer* player, const char* name, std::vector<std::string> args,
          std::function<void(agora::rtc::IMediaPlayerObserver&)> call) {
    MediaPlayer* p = findLive(player);
    if (!p) return false;
    p->fire(name, std::move(args), std::move(call));
    return true;
}

}  // namespace

bool fireStateChanged(KtMediaPlayer::IMediaPlayer* player, int state, int reason) {
    // The lambda holds copies of the values because it runs on the event thread, possibly after
    // this function has returned.
    return fire(player, "onPlayerStateChanged", {arg(state), arg(reason)},
                [state, reason](agora::rtc::IMediaPlayerObserver& o) {
                    o.onPlayerStateChanged(KtMediaPlayer::MEDIA_PLAYER_STATE(state),
                                           KtMediaPlayer::MEDIA_PLAYER_REASON(reason));
                });
}

bool firePositionChanged(KtMediaPlayer::IMediaPlayer* player, int64_t position) {
    return fire(player, "onPositionChanged", {arg(position)},
                [position](agora::rtc::IMediaPlayerObserver& o) { o.onPositionChanged(position); });
}

bool firePlayerEvent(KtMediaPlayer::IMediaPlayer* player, int event) {
    return fire(player, "onPlayerEvent", {arg(event)},
                [event](agora::rtc::IMediaPlayerObserver& o) {
                    o.onPlayerEvent(KtMediaPlayer::MEDIA_PLAYER_EVENT(event));
                });
}

bool deliverFrame(KtMediaPlayer::IMediaPlayer* player,
                  const agora::media::base::VideoFrame& frame) {
    MediaPlayer* p = findLive(player);
    if (!p) return false;
    p->deliverForTest(frame);
    return true;
}

bool waitForEvents(KtMediaPlayer::IMediaPlayer* player, int timeoutMs) {
    MediaPlayer* p = findLive(player);
    // False stands for a player that is not live as well as for a time-out.
    return p && p->waitForEvents(timeoutMs);
}

std::vector<JournalEntry> journal() {
    Records& r = records();
    std::lock_guard<std::mutex> lock(r.mutex);
    // A copy, so entries added later do not disturb a caller going through it.
    return std::vector<JournalEntry>(r.journal.begin(), r.journal.end());
}

void clearJournal() {
    Records& r = records();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.journal.clear();
}

int playerNumber(KtMediaPlayer::IMediaPlayer* player) {
    MediaPlayer* p = findLive(player);
    return p ? p->number() : 0;
}

int livePlayers() {
    return liveCount();
}

FrameCounts frameCounts(KtMediaPlayer::IMediaPlayer* player) {
    MediaPlayer* p = findLive(player);
    return p ? p->frameCounts() : FrameCounts();
}

int liveThreads() {
    return eventThreads() + KtMedia::liveThreads();
}

bool waitForThreads(int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The count is tested before the clock, so a timeout of 0 still answers true when no thread is
    // left. With 12 ms it looks at about 0, 5, 10 and 15 ms, then gives up.
    while (liveThreads() > 0) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace KtMediaPlayerTest
