/*
 * Client calls enter MediaPlayer on the caller's thread, are journalled and are passed to the
 * media core, whose reports return through the private listener overrides. State, position and
 * seek reports are posted to the EventThread, whose task journals them and walks the player
 * ObserverSet; pictures skip that queue and reach the frame ObserverSet straight from the core's
 * worker. Settings shared between these threads are atomics, while m_controlMutex puts open, stop
 * and release in sequence. Ending a player means stopping the core, then the event thread, then
 * clearing both sets.
 */
#pragma once

// Inner machinery of the media player stand-in: observer sets that wait out a
// running callback, the event thread, the process-wide records (knobs,
// journal, live players) and the player itself.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "mediacore.h"
#include "mediaplayersdk.h"
#include "mediaplayersdk_testcontrol.h"

namespace KtMediaPlayerInternal {

// Observers called from several threads. remove() returns only when no other
// thread runs a callback of that observer; a callback may remove its own
// observer (it is not waited for then).
template <class Observer>
class ObserverSet {
public:
    // An observer is held once: a second add of the same pointer returns false and changes
    // nothing, so one remove() is enough to take it out.
    bool add(Observer* observer) {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (Observer* o : m_observers)
            if (o == observer) return false;
        m_observers.push_back(observer);
        return true;
    }
    bool remove(Observer* observer) {
        std::unique_lock<std::mutex> lock(m_mutex);
        bool found = false;
        for (auto it = m_observers.begin(); it != m_observers.end(); ++it) {
            if (*it == observer) {
                // Erased before the wait: forEach() tests membership under this mutex before each
                // call, so no new callback of this observer starts while remove() waits for the
                // running one.
                m_observers.erase(it);
                found = true;
                break;
            }
        }
        // Waits even when the observer was not in the set, as another thread may have erased it
        // while its callback still runs. The caller must hold no lock that this callback needs, or
        // the two wait for each other.
        m_idle.wait(lock, [&] { return !runningElsewhere(observer); });
        return found;
    }
    void clear() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_observers.clear();
        m_idle.wait(lock, [&] { return !runningElsewhere(nullptr); });
    }
    bool empty() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_observers.empty();
    }
    // Calls `call` for each observer still registered when its turn comes, with
    // no lock held during the call.
    template <class Call>
    void forEach(Call&& call) {
        std::vector<Observer*> snapshot;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Walking a copy lets a callback add or remove observers without breaking the loop.
            // One added during the round is first called in the next round.
            snapshot = m_observers;
        }
        const std::thread::id self = std::this_thread::get_id();
        for (Observer* o : snapshot) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                // With a snapshot of A and B, a callback of A that removes B makes this test skip
                // B.
                if (!contains(o)) continue;
                // Entered under the same lock as the membership test, so remove() either prevents
                // the call or finds it here and waits.
                m_running.emplace_back(o, self);
            }
            call(o);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                for (auto it = m_running.begin(); it != m_running.end(); ++it) {
                    // Takes out one entry only: a callback that leads to a nested forEach() on
                    // this thread has a second, equal entry for the outer call.
                    if (it->first == o && it->second == self) {
                        m_running.erase(it);
                        break;
                    }
                }
            }
            m_idle.notify_all();
        }
    }

private:
    bool contains(Observer* observer) const {
        for (Observer* o : m_observers)
            if (o == observer) return true;
        return false;
    }
    // Any observer when `observer` is null.
    bool runningElsewhere(Observer* observer) const {
        const std::thread::id self = std::this_thread::get_id();
        // Calls on the current thread do not count; otherwise a callback removing its own observer
        // would wait for itself forever.
        for (const auto& r : m_running)
            if ((!observer || r.first == observer) && r.second != self) return true;
        return false;
    }

    std::mutex m_mutex;
    std::condition_variable m_idle;
    std::vector<Observer*> m_observers;
    // Pairs, because one observer can be running on several threads at once.
    std::vector<std::pair<Observer*, std::thread::id>> m_running;
};

// One player's event thread: runs posted tasks in order. stop() drops what is
// still queued, lets the running task finish and joins (never from itself).
class EventThread {
public:
    EventThread();
    ~EventThread();
    EventThread(const EventThread&) = delete;
    EventThread& operator=(const EventThread&) = delete;

    void post(std::function<void()> task);
    void stop();
    bool isCurrent() const { return std::this_thread::get_id() == m_id.load(); }
    // Until everything posted before the call has run.
    bool waitIdle(int timeoutMs);

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_tasks;
    bool m_stopping = false;
    bool m_busy = false;
    std::thread m_thread;
    // A default id stands for no thread, so isCurrent() is false for every caller until an id is
    // stored. Atomic, as isCurrent() reads it without the mutex.
    std::atomic<std::thread::id> m_id{std::thread::id()};
};

// ---- Process-wide records -----------------------------------------------------------

KtMediaPlayerTest::Knobs currentKnobs();
// `callback` is true for a report raised to observers and false for a client's call; callback
// entries leave `result` at 0.
void journal(int player, bool callback, const std::string& name, std::vector<std::string> args,
             int result = 0);
void eventThreadStarted();
void eventThreadEnded();
int eventThreads();

template <class T>
std::string arg(const T& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}
inline std::string arg(bool value) {
    return value ? "true" : "false";
}
// Streaming a null char pointer is undefined, and open() and setPlayerOption() format their
// arguments before they test them for null.
inline std::string arg(const char* value) {
    return value ? value : "(null)";
}
inline std::string arg(const void* value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

class ViewTarget;

// ---- The player -------------------------------------------------------------------------

class MediaPlayer final : public KtMediaPlayer::IMediaPlayer, private KtMedia::PlayerListener {
public:
    explicit MediaPlayer(int number);
    int number() const { return m_number; }

    int initialize(const KtMediaPlayer::PlayerContext& context) override;
    int registerPlayerObserver(agora::rtc::IMediaPlayerObserver* observer) override;
    int unregisterPlayerObserver(agora::rtc::IMediaPlayerObserver* observer) override;
    int setPlayerOption(const char* key, int value) override;
    int open(const char* url, int64_t startPos) override;
    int play() override;
    int pause() override;
    int stop() override;
    int seek(int64_t position) override;
    int mute(bool muted) override;
    int getMute(bool& muted) override;
    int adjustPlayoutVolume(int volume) override;
    int getPlayoutVolume(int& volume) override;
    int getPlayPosition(int64_t& position) override;
    int getDuration(int64_t& duration) override;
    KtMediaPlayer::MEDIA_PLAYER_STATE getState() override;
    int registerVideoFrameObserver(agora::media::base::IVideoFrameObserver* observer) override;
    int unregisterVideoFrameObserver(agora::media::base::IVideoFrameObserver* observer) override;
    int setView(int view) override;
    int setRenderMode(int mode) override;
    int release(bool sync) override;

    // Test control.
    void fire(const std::string& name, std::vector<std::string> args,
              std::function<void(agora::rtc::IMediaPlayerObserver&)> call);
    void deliverForTest(const agora::media::base::VideoFrame& frame);
    bool waitForEvents(int timeoutMs) { return m_events.waitIdle(timeoutMs); }
    KtMediaPlayerTest::FrameCounts frameCounts() const;

private:
    // Private, so a player ends through release(), which stops the threads before it deletes the
    // object.
    ~MediaPlayer() override;

    // The core's reports, on its worker.
    void onStateChanged(KtMedia::PlayerState state, KtMedia::MediaError error) override;
    void onOpened(const KtMedia::MediaInfo& info) override;
    void onVideoFrame(const KtMedia::VideoFrame& frame) override;
    void onPosition(int64_t positionMs) override;
    void onSeekFinished(int64_t positionMs, bool ok) override;

    int done(const char* name, std::vector<std::string> args, int result);
    bool refused(const char* name, const KtMediaPlayerTest::Knobs& knobs) const;
    bool opened() const;
    void setState(KtMediaPlayer::MEDIA_PLAYER_STATE state,
                  KtMediaPlayer::MEDIA_PLAYER_REASON reason);
    void stopCore();
    void deliver(agora::media::base::VideoFrame frame, const KtMediaPlayerTest::Knobs& knobs);
    void updateView();
    bool onOwnThread() const;

    const int m_number;
    // Changed when a state is set, before the queued callback runs, so getState() can be ahead of
    // what the observers have heard.
    std::atomic<int> m_state{KtMediaPlayer::PLAYER_STATE_IDLE};
    std::atomic<bool> m_initialized{false};
    std::atomic<bool> m_readTimeout{false};
    std::atomic<int> m_decoderType{0};
    // Volume and mute are kept here as well as in the core, so that each open() can hand them to
    // the new media.
    std::atomic<int> m_volume{100};
    std::atomic<bool> m_muted{false};
    std::atomic<int64_t> m_duration{0};
    std::atomic<int> m_view{0};
    std::atomic<int> m_renderMode{0};

    std::mutex m_controlMutex;  // open, stop and release one at a time
    std::mutex m_delayMutex;    // the delayed open's wait
    std::condition_variable m_delayWake;
    // Guarded by m_delayMutex; true only while stopCore() is stopping the core.
    bool m_cancelDelay = false;

    // By declaration order the queue and both observer sets are built before m_core and destroyed
    // after it, so they exist for as long as the core can report.
    EventThread m_events;
    ObserverSet<agora::rtc::IMediaPlayerObserver> m_playerObservers;
    ObserverSet<agora::media::base::IVideoFrameObserver> m_frameObservers;
    std::unique_ptr<KtMedia::Player> m_core;
    std::mutex m_viewMutex;
    // Shared, so a worker painting a picture keeps its target alive while updateView() swaps in
    // another.
    std::shared_ptr<ViewTarget> m_viewTarget;
};

// Live players, by their interface pointer.
void addLive(MediaPlayer* player);
void removeLive(MediaPlayer* player);
MediaPlayer* findLive(KtMediaPlayer::IMediaPlayer* player);
int liveCount();

}  // namespace KtMediaPlayerInternal
