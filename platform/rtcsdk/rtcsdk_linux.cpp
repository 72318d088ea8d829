// The engine object: channel, roles, mutes, video switches, tests and the
// release of the engine's threads.
#include <QDateTime>

#include <algorithm>
#include <cstring>
#include <type_traits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "rtcsdk_canvas.h"
#include "rtcsdk_demo.h"
#include "rtcsdk_engine.h"
#include "rtcsdk_handler.h"
#include "rtcsdk_mediafile.h"

using namespace agora::rtc;

namespace KtRtcInternal {

namespace {

// Guards the weak pointer below, which may be read, replaced and cleared from different threads.
std::mutex g_liveMutex;
// Weak, so that registering an engine does not keep it alive. The pointer object itself is not
// deleted, so threads that still run while the process exits can use it.
std::weak_ptr<EngineCore>* g_live = new std::weak_ptr<EngineCore>;  // lives with the process
// Numbers the engines from 1 on; the number marks an engine's lines in the log and its journal
// entries.
std::atomic<int> g_engineCount{0};
// Counts the user ids given out for joins with uid 0. It is shared by the engines of the process,
// so two of them do not get the same number.
std::atomic<uint32_t> g_assignedUid{0};

constexpr int kMaxChannelIdBytes = 64;
constexpr size_t kMaxPendingLogLines = 500;

// Accepts 1 to 64 bytes of printable ASCII, space included. Bytes of 0x80 and above are refused
// whether char is signed (they are below 0x20) or unsigned (they are above 0x7e), so UTF-8 names
// with other letters do not pass.
bool validChannelId(const char* id) {
    if (!id || !*id) return false;
    const size_t n = std::strlen(id);
    if (n > kMaxChannelIdBytes) return false;
    for (size_t i = 0; i < n; ++i)
        if (id[i] < 0x20 || id[i] > 0x7e) return false;
    return true;
}

}  // namespace

// Returns a shared pointer, so the engine cannot vanish while the caller uses it. It is null
// before the first engine and after the registered one has been shut down.
std::shared_ptr<EngineCore> liveEngine() {
    std::lock_guard<std::mutex> lock(g_liveMutex);
    return g_live->lock();
}

void setLiveEngine(const std::shared_ptr<EngineCore>& core) {
    std::lock_guard<std::mutex> lock(g_liveMutex);
    *g_live = core;
}

void clearLiveEngine(const EngineCore* core) {
    std::lock_guard<std::mutex> lock(g_liveMutex);
    // Compared first, because a newer engine may have registered meanwhile; shutting down the
    // older one must not remove it.
    if (g_live->lock().get() == core) g_live->reset();
}

// ---- EngineCore lifecycle ----------------------------------------------------------

EngineCore::EngineCore(int number) : id(number), canvases(std::make_shared<CanvasHub>()) {}

// Queued tasks hold a plain this pointer, so the threads must have ended before the members go
// away. For the same reason the last reference must not be dropped on one of the engine's own
// threads, which would then have to join itself.
EngineCore::~EngineCore() {
    shutdown(false);
    joinThreads();
    endStreams();
    std::lock_guard<std::mutex> lock(logMutex);
    if (logFile) std::fclose(logFile);
}

// Creates the queues; it must run once before the engine is used, since postEvent and postTask
// drop their work without an event queue.
void EngineCore::start() {
    const void* owner = this;
    events = std::make_unique<TimedQueue>("rtc-event", owner);
    capture = std::make_unique<TimedQueue>("rtc-capture", owner);
    audio = std::make_unique<TimedQueue>("rtc-audio", owner);
    // At least one render queue is needed: refreshRemote picks a queue with a remainder by their
    // number, and zero would divide by zero.
    const int n = std::max(1, knobs().renderThreads);
    for (int i = 0; i < n; ++i)
        render.push_back(std::make_unique<TimedQueue>("rtc-render-" + std::to_string(i), owner));
    std::vector<std::string> notes;
    {
        // The notes are copied under the lock and logged after it, so no file is written while the
        // machine is locked.
        Machine& machine = Machine::instance();
        std::lock_guard<std::mutex> lock(machine.mutex);
        notes = machine.notes;
    }
    for (const std::string& note : notes) log("devices: " + note);
}

// Ends the engine's work and returns true only if its threads have been joined here. With join
// false, or when called on an engine thread, it just asks the queues to stop and the caller has to
// see to the joining.
bool EngineCore::shutdown(bool join) {
    {
        // The flags come first, so that new calls are refused and queued callbacks are skipped.
        // The lock is dropped again before the joins below, because a running task such as
        // statsTick may be waiting for it.
        std::lock_guard<std::mutex> lock(m);
        released = true;
        closing = true;
    }
    canvases->removeAll();
    clearLiveEngine(this);
    // The null checks cover a core whose start has not run; the render list is empty in that case.
    for (TimedQueue* q : {events.get(), capture.get(), audio.get()})
        if (q) q->stop();
    for (auto& q : render) q->stop();
    if (join && !onOwnThread()) {
        joinThreads();
        endStreams();
        return true;
    }
    return false;
}

void EngineCore::joinThreads() {
    for (TimedQueue* q : {events.get(), capture.get(), audio.get()})
        if (q) q->join();
    for (auto& q : render) q->join();
}

// Bit i of secret hides argument i in the log line. With the arguments abc, room, an empty text
// and 7 and secret 1, the line reads call joinChannel(<hidden>,room,,7).
void EngineCore::record(const char* name, std::vector<std::string> a, unsigned secret) {
    std::string line = std::string("call ") + name + "(";
    for (size_t i = 0; i < a.size(); ++i) {
        if (i) line += ",";
        // Empty and null values are shown as they are, so the log still tells a missing value from
        // a given one.
        line += (secret & (1u << i)) ? (a[i].empty() || a[i] == "null" ? a[i] : "<hidden>") : a[i];
    }
    log(line + ")");
    // Last, because the arguments are moved away here and the line above still needed them.
    journalAdd(id, false, name, std::move(a));
}

void EngineCore::log(const std::string& line) {
    // UTC: the local time zone is not safe to read from several threads at once.
    const std::string text =
        QDateTime::currentDateTimeUtc().toString("yyyy-MM-dd hh:mm:ss.zzzZ").toStdString() + " [" +
        std::to_string(id) + "] " + line + "\n";
    // This is the innermost lock: log is called with the core's mutex held, and in places with the
    // machine's as well, so nothing here may take either of them.
    std::lock_guard<std::mutex> lock(logMutex);
    if (logFile) {
        std::fputs(text.c_str(), logFile);
        // Flushed line by line, so what was logged last is in the file even if the process then
        // dies.
        std::fflush(logFile);
    } else if (logPath.empty() && pendingLog.size() < kMaxPendingLogLines) {
        pendingLog.push_back(text);
    }
}

void EngineCore::openLog(const std::string& path) {
    std::lock_guard<std::mutex> lock(logMutex);
    // The same path with an open file is left alone. After a failed open there is no file, so
    // naming the same path again makes a new attempt.
    if (path == logPath && logFile) return;
    if (logFile) std::fclose(logFile);
    logPath = path;
    // Room and user ids are in it: created for the owner only, and only ever
    // a regular file of ours, never one reached through a planted link.
    logFile = nullptr;
    // O_NOFOLLOW makes the open fail if the last part of the path is a symbolic link, and
    // O_NONBLOCK keeps it from hanging on a pipe that nobody reads. The flag is taken off again
    // once the file is known to be a regular one.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
                          0600);
    struct stat state {};
    // Checked on the open descriptor and not on the path, so the file that was examined is the one
    // that will be written.
    if (fd >= 0 && ::fstat(fd, &state) == 0 && S_ISREG(state.st_mode) && state.st_uid == ::geteuid()) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        // The mode given to open counts only for a new file. An existing one with mode 0644 has
        // 044 left after the mask and is narrowed to 0600.
        if (state.st_mode & 077) ::fchmod(fd, 0600);
        logFile = ::fdopen(fd, "a");
    }
    // After a successful fdopen the descriptor belongs to logFile and fclose closes it; it is
    // closed here only if a check or fdopen failed.
    if (!logFile && fd >= 0) ::close(fd);
    if (!logFile) {
        std::fprintf(stderr, "rtc engine: cannot open its log file %s\n", path.c_str());
        pendingLog.clear();
        return;
    }
    // The kept lines go in before any new one, since logMutex is still held, so the file stays in
    // order.
    for (const std::string& l : pendingLog) std::fputs(l.c_str(), logFile);
    pendingLog.clear();
    std::fflush(logFile);
}

// Queues a callback for the application. It may be called with the core's mutex held, as it only
// posts; the callback runs later on the event thread without that mutex, so a handler may call the
// engine again.
void EngineCore::postEvent(std::function<void(IRtcEngineEventHandler&)> call,
                           Clock::time_point due) {
    if (!events) return;
    events->post(
        [this, call = std::move(call)] {
            // Tested when the task runs and not when it is posted, so callbacks still queued at
            // shutdown are dropped. Without a handler, before initialize has succeeded, they are
            // dropped as well.
            if (!closing && handler) call(*handler);
        },
        due);
}

// Like postEvent, but for the engine's own work, so it needs no handler. The task runs without the
// core's mutex and has to lock it itself, as joinOutcome and statsTick do.
void EngineCore::postTask(std::function<void()> task, Clock::time_point due) {
    if (!events) return;
    events->post(
        [this, task = std::move(task)] {
            if (!closing) task();
        },
        due);
}

// ---- Re-evaluation -------------------------------------------------------------------

bool EngineCore::audioMuted(uid_t u) const {
    // Muting everyone wins over the rest; below that, a user's own entry wins over the default.
    // With the default muted and user 7 set to false, only 7 is heard.
    if (muteAllRemoteAudio) return true;
    const auto it = audioMutes.find(u);
    return it != audioMutes.end() ? it->second : defaultMuteAudio;
}

// The same order as for audio, but without a switch that overrides the entries of single users.
bool EngineCore::videoMuted(uid_t u) const {
    const auto it = videoMutes.find(u);
    return it != videoMutes.end() ? it->second : defaultMuteVideo;
}

// Milliseconds since the join succeeded, or 0 outside a channel, where joinedAt is unset or
// belongs to an earlier stay.
int EngineCore::elapsedSinceJoin() const {
    if (!connected()) return 0;
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - joinedAt).count());
}

// Brings the running streams and timers in line with the fields, and must be called with the
// core's mutex held. The steps compare what is wanted with what runs, so a call after no change
// does nothing more. why is used for the reason given in remote stream reports.
void EngineCore::refresh(Why why) {
    refreshCapture();
    refreshLocalAudio();
    refreshMicrophone();
    refreshRemote(why);
    refreshVolumeTimer();
    refreshMixedAudio();
    refreshStatsTimer();
}

bool EngineCore::switchLocalStream(bool want, int& state, int running, int failed,
                                   KtRtcTest::DeviceKind device,
                                   void (IRtcEngineEventHandler::*report)(int, int)) {
    // Returns true only when the stream has just begun to run, which tells the caller to start its
    // work. A stream that already runs is not checked again here, even if its device has gone.
    if (want && state != running) {
        bool present;
        {
            Machine& machine = Machine::instance();
            std::lock_guard<std::mutex> lock(machine.mutex);
            const DeviceList& l = machine.list(device);
            // A device that failed to open is tried again only once chosen again.
            const std::string& failedId = device == KtRtcTest::DeviceKind::Video
                                              ? cameraFailedDevice
                                              : microphoneFailedDevice;
            // Playback is exempt from the failed-device test, because failedId holds the
            // microphone's id for every kind other than video.
            present = Machine::contains(l, l.current) &&
                      (device == KtRtcTest::DeviceKind::Playback || l.current != failedId);
        }
        const int next = present ? running : failed;
        // Reached while a failed stream still has no device. Without this return, each refresh
        // would report the same failure again.
        if (next == state) return false;
        state = next;
        if (!present) log("local stream: no current device of kind " + std::to_string(int(device)));
        const int error = present ? KT_LOCAL_STREAM_ERROR_OK : KT_LOCAL_STREAM_ERROR_NO_DEVICE;
        postEvent([report, next, error](IRtcEngineEventHandler& h) { (h.*report)(next, error); });
        return present;
    }
    if (!want && state != KT_LOCAL_STREAM_STATE_STOPPED) {
        // A stream that had only failed goes back to stopped without a report; the application
        // hears of a stop only for a stream that was running.
        const bool wasRunning = state == running;
        state = KT_LOCAL_STREAM_STATE_STOPPED;
        if (wasRunning)
            postEvent([report](IRtcEngineEventHandler& h) {
                (h.*report)(KT_LOCAL_STREAM_STATE_STOPPED, KT_LOCAL_STREAM_ERROR_OK);
            });
    }
    return false;
}

void EngineCore::refreshCapture() {
    // The camera is wanted when all three switches are on and at least one user needs it: the
    // channel, a direct request, the camera test or the echo test.
    const bool want = videoEnabled && flagCapture && flagLocalCapture &&
                      (connected() || captureRequested || cameraTest || echoTest);
    const int before = captureState;
    if (switchLocalStream(want, captureState, LOCAL_VIDEO_STREAM_STATE_CAPTURING,
                          LOCAL_VIDEO_STREAM_STATE_FAILED, KtRtcTest::DeviceKind::Video,
                          &IRtcEngineEventHandler::onLocalVideoStateChanged)) {
        // A new number for each capture; the tick posted below carries it, so a tick left over
        // from an earlier capture can be told apart.
        const uint64_t gen = ++captureGen;
        captureFrames = 0;
        captureStartedAt = Clock::now();
        const Clock::time_point due = frameGridDue(captureStartedAt, encoder.frameRate);
        capture->post([this, gen, due] { captureTick(gen, due); }, due);
        // Only on this path, after the state and the frame counters have been reset for the new
        // capture.
        startCamera();
    } else if (captureState != before) {
        ++captureGen;  // the frames of the earlier capture end
        stopCamera();
    }
    // Stopping forgets the failed camera, so the next start tries it again without a new
    // selection.
    if (captureState == KT_LOCAL_STREAM_STATE_STOPPED) cameraFailedDevice.clear();
}

void EngineCore::refreshLocalAudio() {
    // Only a broadcaster in a channel sends audio. A change to audience stops the stream, and a
    // change back starts it and reports a first audio frame once more.
    const bool want = connected() && role == CLIENT_ROLE_BROADCASTER;
    if (switchLocalStream(want, localAudioState, LOCAL_AUDIO_STREAM_STATE_RECORDING,
                          LOCAL_AUDIO_STREAM_STATE_FAILED, KtRtcTest::DeviceKind::Recording,
                          &IRtcEngineEventHandler::onLocalAudioStateChanged)) {
        const int elapsed = elapsedSinceJoin();
        postEvent([elapsed](IRtcEngineEventHandler& h) { h.onFirstLocalAudioFrame(elapsed); });
    }
}

void EngineCore::endViewTest(bool& running, view_t& view) {
    const view_t old = view;
    // Flag and view must be cleared before releaseView: viewInUse would otherwise still find this
    // test using the view and keep it.
    running = false;
    view = nullptr;
    releaseView(old);
}

void EngineCore::refreshRemote(Why why) {
    // Turns the cause of the refresh into the reason reported to the application. With
    // RemoteChange, a stream that comes on is reported as unmuted by the remote side; causes
    // without a case of their own count as a local mute or unmute.
    const auto reasonFor = [why](bool on) -> int {
        switch (why) {
            case Why::Joined:
                return KT_REMOTE_REASON_JOINED;
            case Why::Left:
                return KT_REMOTE_REASON_LEFT;
            case Why::RemoteChange:
                return on ? KT_REMOTE_REASON_REMOTE_UNMUTED : KT_REMOTE_REASON_REMOTE_MUTED;
            default:
                return on ? KT_REMOTE_REASON_LOCAL_UNMUTED : KT_REMOTE_REASON_LOCAL_MUTED;
        }
    };
    const int elapsed = elapsedSinceJoin();
    // One report per change: starting then decoding, or stopped.
    const auto report = [this, elapsed](uid_t u, bool isVideo, bool on, int reason) {
        postEvent([=](IRtcEngineEventHandler& h) {
            if (isVideo) {
                if (on) {
                    h.onRemoteVideoStateChanged(u, REMOTE_VIDEO_STATE_STARTING, reason, elapsed);
                    h.onRemoteVideoStateChanged(u, KT_REMOTE_STATE_DECODING, reason, elapsed);
                } else {
                    h.onRemoteVideoStateChanged(u, KT_REMOTE_STATE_STOPPED, reason, elapsed);
                }
            } else if (on) {
                h.onRemoteAudioStateChanged(u, REMOTE_AUDIO_STATE_STARTING, reason, elapsed);
                h.onRemoteAudioStateChanged(u, KT_REMOTE_STATE_DECODING, reason, elapsed);
            } else {
                h.onRemoteAudioStateChanged(u, KT_REMOTE_STATE_STOPPED, reason, elapsed);
            }
        });
    };

    // Taken once, so the loop over present users and the removal below work on the same list.
    const std::vector<KtRtcTest::RemoteUser> users = remoteUsers();
    std::set<uid_t> present;
    for (const auto& user : users) {
        present.insert(user.uid);
        // A stream is received only if we are in a channel, the user sends it and no mute applies.
        // After leaving, both values are false for each user and the streams still running are
        // reported as stopped.
        const bool wantAudio = connected() && user.audio && !audioMuted(user.uid);
        const bool wantVideo = connected() && user.video && !videoMuted(user.uid);
        Reception& r = reception[user.uid];
        if (wantAudio != r.audio) {
            r.audio = wantAudio;
            report(user.uid, false, wantAudio, reasonFor(wantAudio));
        }
        if (wantVideo != r.video) {
            r.video = wantVideo;
            // Raised when the video stops as well as when it starts, so a tick posted for an
            // earlier run no longer matches.
            const uint64_t gen = ++r.videoGen;
            report(user.uid, true, wantVideo, reasonFor(wantVideo));
            if (wantVideo) {
                r.frames = 0;
                // Videos are dealt out in turn as they start: with three queues they go to 0, 1, 2
                // and then 0 again.
                r.renderThread = nextRenderThread++ % static_cast<int>(render.size());
                const Clock::time_point due = frameGridDue(Clock::now(), user.fps);
                const uid_t u = user.uid;
                render[r.renderThread]->post([this, u, gen, due] { renderTick(u, gen, due); }, due);
            }
        }
    }
    // Users no longer in the list get a stop report with the offline reason, whatever caused this
    // refresh, and only for streams that were on. erase returns the next iterator, so the loop
    // must not advance it itself.
    for (auto it = reception.begin(); it != reception.end();) {
        if (present.count(it->first)) {
            ++it;
            continue;
        }
        if (it->second.audio) report(it->first, false, false, KT_REMOTE_REASON_REMOTE_OFFLINE);
        if (it->second.video) report(it->first, true, false, KT_REMOTE_REASON_REMOTE_OFFLINE);
        it = reception.erase(it);
    }
}

void EngineCore::refreshStatsTimer() {
    const int interval = knobs().statsIntervalMs;
    // Statistics also run during an echo test without a channel. An interval of 0 or less turns
    // them off.
    const bool want = (connected() || echoTest) && interval > 0;
    // Leaves a running timer untouched, so frequent refreshes do not keep pushing the next report
    // back.
    if (want == statsRunning) return;
    statsRunning = want;
    // Raised on stop too: a tick already queued then finds another number and ends its chain.
    const uint64_t gen = ++statsGen;
    if (!want) return;
    const Clock::time_point due = Clock::now() + std::chrono::milliseconds(interval);
    postTask([this, gen, due] { statsTick(gen, due); }, due);
}

// Takes the base values from the test control and fills in two real ones. With three remote users
// in a connected channel userCount is 4, since we count as well; users whose streams are muted are
// included.
RtcStats EngineCore::currentStats() const {
    RtcStats s = knobs().stats;
    s.duration = static_cast<unsigned>(elapsedSinceJoin() / 1000);
    s.userCount = static_cast<unsigned>(reception.size() + (connected() ? 1 : 0));
    return s;
}

void EngineCore::statsTick(uint64_t gen, Clock::time_point due) {
    std::lock_guard<std::mutex> lock(m);
    // Ends the chain quietly if the timer was stopped or started anew since this tick was posted;
    // a new timer has its own chain.
    if (gen != statsGen || !statsRunning) return;
    const KtRtcTest::Knobs k = knobs();
    const RtcStats s = currentStats();
    const int tx = k.txQuality, rx = k.rxQuality;
    postEvent([s, tx, rx](IRtcEngineEventHandler& h) {
        h.onRtcStats(s);
        h.onNetworkQuality(0, tx, rx);
    });
    // Counted from the planned time and not from now, so delays do not add up: with an interval of
    // 2000 ms, a tick due at 2000 that runs at 2015 plans the next for 4000. The minimum of 1
    // keeps the time moving forward if the interval is set to 0 meanwhile.
    const Clock::time_point next = due + std::chrono::milliseconds(std::max(1, k.statsIntervalMs));
    postTask([this, gen, next] { statsTick(gen, next); }, next);
}

// One view may serve several purposes at once, so the local canvas, the two tests and the remote
// canvases are all asked.
bool EngineCore::viewInUse(view_t view) const {
    if (!view) return false;
    if (localCanvas.view == view || (cameraTest && cameraTestView == view) ||
        (echoTest && echoView == view))
        return true;
    for (const auto& c : remoteCanvases)
        if (c.second.view == view) return true;
    return false;
}

// Call it after the old user of the view has been cleared or replaced; a view that is still
// recorded somewhere is kept.
void EngineCore::releaseView(view_t view) {
    if (view && !viewInUse(view)) canvases->remove(view);
}

// Sends report after the delay unless the test was stopped or started again. Starting gives number
// 1, stopping 2 and starting again 3, so of two queued answers only the one with 3 gets through.
// gen and running must be members of the core, since their addresses are read when the task runs.
void EngineCore::afterLinkTestDelay(uint64_t& gen, const bool& running,
                                    std::function<void(IRtcEngineEventHandler&)> report) {
    const uint64_t mine = ++gen;
    const uint64_t* current = &gen;
    const bool* on = &running;
    postTask(
        [this, mine, current, on, report = std::move(report)] {
            std::lock_guard<std::mutex> lock(m);
            if (mine == *current && *on) postEvent(report);
        },
        Clock::now() + std::chrono::milliseconds(std::max(0, knobs().linkTestDelayMs)));
}

// Second half of joinChannel, run on the event thread when the join delay is over. A leave in
// between has raised joinGen, and the outcome is then ignored.
void EngineCore::joinOutcome(uint64_t gen, bool fail, Clock::time_point calledAt) {
    std::lock_guard<std::mutex> lock(m);
    if (gen != joinGen || connectionState != KT_CONNECTION_STATE_CONNECTING) return;
    if (fail) {
        // The failed state stays until the application acts: joinChannel accepts a new attempt
        // from here, and leaveChannel goes back to disconnected.
        connectionState = CONNECTION_STATE_FAILED;
        log("join: the connection failed");
        postEvent([](IRtcEngineEventHandler& h) {
            h.onConnectionStateChanged(CONNECTION_STATE_FAILED, CONNECTION_CHANGED_JOIN_FAILED);
        });
        return;
    }
    connectionState = KT_CONNECTION_STATE_CONNECTED;
    joinedAt = Clock::now();
    // Measured from the joinChannel call, unlike the elapsed value of stream reports, which counts
    // from joinedAt.
    const int elapsed = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(joinedAt - calledAt).count());
    // Copied into the callback, because leaveChannel may clear channelId before the callback runs.
    const std::string channel = channelId;
    const uid_t self = uid;
    // Posted before the refresh below, which posts the stream reports that belong to the new
    // channel.
    postEvent([channel, self, elapsed](IRtcEngineEventHandler& h) {
        h.onConnectionStateChanged(KT_CONNECTION_STATE_CONNECTED,
                                   KT_CONNECTION_CHANGED_JOIN_SUCCESS);
        h.onJoinChannelSuccess(channel.c_str(), self, elapsed);
    });
    // Demo users come in after the own user, each at its time.
    const std::vector<DemoUser> demo = demoUsers();
    // Demo users left in the list are taken out before the refresh, so that it does not report
    // them at once; each comes back through its own task.
    removeDemoUsers();
    refresh(Why::Joined);
    for (const DemoUser& d : demo) {
        const KtRtcTest::RemoteUser user = d.user;
        postTask(
            [this, gen, user] {
                std::lock_guard<std::mutex> lock(m);
                // Skips users planned for a channel that has been left, even if another has been
                // joined since.
                if (gen != joinGen || !connected()) return;
                replaceRemoteUsers([&](std::vector<KtRtcTest::RemoteUser>& users) {
                    // A user with the same uid is replaced and not added twice, as reception keeps
                    // one entry per uid.
                    for (auto& u : users)
                        if (u.uid == user.uid) {
                            u = user;
                            return;
                        }
                    users.push_back(user);
                });
                log("demo user " + std::to_string(user.uid) + " joins");
                refresh(Why::RemoteChange);
            },
            joinedAt + std::chrono::milliseconds(d.joinAfterMs));
    }
}

// ---- The engine object ---------------------------------------------------------------

namespace {

// The object the application holds. Its state lives in the shared core, so the interfaces it hands
// out can go on using the core after this object is deleted. Most calls go through change, which
// records, locks, applies and refreshes.
class RtcEngine final : public IRtcEngine {
public:
    explicit RtcEngine(std::shared_ptr<EngineCore> core) : m_core(std::move(core)) {}

    int initialize(const RtcEngineContext& context) override {
        EngineCore& c = *m_core;
        // The second argument, the app id, is hidden in the log line.
        c.record("initialize", args(static_cast<const void*>(context.eventHandler), context.appId),
                 1u << 1);
        std::lock_guard<std::mutex> lock(c.m);
        // A released engine cannot be started again, and a second initialize is refused. A failed
        // attempt leaves initialized false, so the application may try again.
        if (c.released) return -KT_ERR_NOT_INITIALIZED;
        if (c.initialized) return -KT_ERR_REFUSED;
        if (!context.appId || !*context.appId) return -KT_ERR_INVALID_ARGUMENT;
        const int knob = knobs().initializeResult;
        if (knob != 0) {
            c.log("initialize: refused by the test control");
            return knob;
        }
        // The proxy is created even for a null event handler, so callbacks are still journaled.
        c.handler = std::make_unique<JournalingHandler>(c, context.eventHandler);
        c.initialized = true;
        return 0;
    }

    void release(bool sync) override {
        // Moved to a local first, because the object deletes itself below and m_core would go with
        // it.
        std::shared_ptr<EngineCore> core = std::move(m_core);
        core->record("release", args(sync));
        // False if sync is false or if the call comes from one of the engine's own threads, such
        // as a callback; the helper thread then does the joining.
        const bool joined = core->shutdown(sync);
        delete this;
        if (joined) {
            core->log("released");
            return;
        }
        // The threads end on their own; a helper waits for them, so that the
        // caller never waits and no thread joins itself.
        threadStarted();
        // The helper owns a reference, so the core stays alive until its threads have ended.
        std::thread([core]() mutable {
            core->joinThreads();
            core->log("released");
            // Given up before threadEnded, so that if this was the last reference the core's
            // destructor has finished by then.
            core.reset();
            threadEnded();
        }).detach();
    }

    int setChannelProfile(CHANNEL_PROFILE_TYPE profile) override {
        return change("setChannelProfile", args(profile), [profile](EngineCore& c) {
            if (profile != CHANNEL_PROFILE_LIVE_BROADCASTING &&
                static_cast<int>(profile) != KT_CHANNEL_PROFILE_COMMUNICATION)
                return -KT_ERR_INVALID_ARGUMENT;
            // The profile can change only outside a channel; a failed join counts as outside.
            if (c.connectionState != KT_CONNECTION_STATE_DISCONNECTED &&
                c.connectionState != CONNECTION_STATE_FAILED)
                return -KT_ERR_REFUSED;
            c.channelProfile = profile;
            return 0;
        });
    }

    int setClientRole(CLIENT_ROLE_TYPE role) override {
        return change("setClientRole", args(role), [role](EngineCore& c) {
            if (role != CLIENT_ROLE_BROADCASTER && role != CLIENT_ROLE_AUDIENCE)
                return -KT_ERR_INVALID_ARGUMENT;
            // Allowed inside a channel too: the refresh that follows starts or stops the local
            // audio for the new role.
            c.role = role;
            return 0;
        });
    }

    int joinChannel(const char* token, const char* channelId, const char* info,
                    uid_t uid) override {
        EngineCore& c = *m_core;
        // The first argument, the token, is hidden in the log line.
        c.record("joinChannel", args(token, channelId, info, uid), 1u << 0);
        // Taken before waiting for the lock, so the join delay and the reported time count from
        // the application's call.
        const Clock::time_point calledAt = Clock::now();
        std::lock_guard<std::mutex> lock(c.m);
        if (!c.usable()) return -KT_ERR_NOT_INITIALIZED;
        if (!validChannelId(channelId)) return -KT_ERR_INVALID_ARGUMENT;
        if (c.connectionState == KT_CONNECTION_STATE_CONNECTING || c.connected())
            return -KT_ERR_REFUSED;
        // The whole set is copied once, so the result and the delay used below come from the same
        // settings.
        const KtRtcTest::Knobs k = knobs();
        if (k.joinResult != 0) {
            c.log("join: refused by the test control");
            return k.joinResult;
        }
        c.channelId = channelId;
        // A uid of 0 asks for an assigned one; the first in the process is 100001.
        c.uid = uid ? uid : 100000 + ++g_assignedUid;
        c.connectionState = KT_CONNECTION_STATE_CONNECTING;
        // Marks this attempt. joinOutcome and the demo users' tasks compare it later, and
        // leaveChannel makes it stale.
        const uint64_t gen = ++c.joinGen;
        c.postEvent([](IRtcEngineEventHandler& h) {
            h.onConnectionStateChanged(KT_CONNECTION_STATE_CONNECTING,
                                       KT_CONNECTION_CHANGED_CONNECTING);
        });
        // Asked for only after the checks above, so a call refused there does not reach it.
        const bool fail = takeJoinFailure();
        EngineCore* core = &c;
        c.postTask([core, gen, fail, calledAt] { core->joinOutcome(gen, fail, calledAt); },
                   calledAt + std::chrono::milliseconds(std::max(0, k.joinDelayMs)));
        return 0;
    }

    int leaveChannel() override {
        EngineCore& c = *m_core;
        c.record("leaveChannel", {});
        std::lock_guard<std::mutex> lock(c.m);
        if (!c.usable()) return -KT_ERR_NOT_INITIALIZED;
        // Leaving while disconnected succeeds without a callback. Leaving during a pending or
        // failed join goes through the full path, with onLeaveChannel at the end.
        if (c.connectionState == KT_CONNECTION_STATE_DISCONNECTED) return 0;
        // Must be read while still connected: afterwards the duration would be 0 and we would no
        // longer be counted.
        const RtcStats stats = c.currentStats();
        // Cancels a join still under way and the demo users who have not come in yet.
        ++c.joinGen;
        c.connectionState = KT_CONNECTION_STATE_DISCONNECTED;
        // Per-user mutes belong to the channel left.
        c.audioMutes.clear();
        c.videoMutes.clear();
        c.postEvent([](IRtcEngineEventHandler& h) {
            h.onConnectionStateChanged(KT_CONNECTION_STATE_DISCONNECTED,
                                       KT_CONNECTION_CHANGED_LEAVE_CHANNEL);
        });
        // Run while the demo users are still listed, so their streams stop with the reason for
        // leaving; removed first, they would be reported as gone offline.
        c.refresh(EngineCore::Why::Left);
        removeDemoUsers();  // they join again after the next own join
        c.postEvent([stats](IRtcEngineEventHandler& h) { h.onLeaveChannel(stats); });
        c.channelId.clear();
        return 0;
    }

    int enableVideo() override {
        return change("enableVideo", {}, [](EngineCore& c) { c.videoEnabled = true; });
    }

    int enableLocalVideo(bool enabled) override {
        return change("enableLocalVideo", args(enabled), [enabled](EngineCore& c) {
            // All four switches follow the one value. enableVideo sets a separate one, and capture
            // needs both.
            c.flagCapture = c.flagLocalCapture = c.flagLocalRender = c.flagLocalSend = enabled;
        });
    }

    int setVideoEncoderConfiguration(const VideoEncoderConfiguration& v) override {
        return change(
            "setVideoEncoderConfiguration",
            args(v.dimensions.width, v.dimensions.height, v.frameRate, v.minFrameRate, v.bitrate,
                 v.minBitrate, v.orientationMode, v.degradationPreference, v.mirrorMode),
            [&v](EngineCore& c) {
                // Sizes from 1 to 4096 and rates from 1 to 60 are accepted. A refused
                // configuration leaves the present one in place.
                if (v.dimensions.width < 1 || v.dimensions.width > 4096 ||
                    v.dimensions.height < 1 || v.dimensions.height > 4096 || v.frameRate < 1 ||
                    v.frameRate > 60 || v.mirrorMode < 0 ||
                    v.mirrorMode > VIDEO_MIRROR_MODE_DISABLED)
                    return -KT_ERR_INVALID_ARGUMENT;
                // Compared before the new values are stored. A change of bitrate or mirroring
                // alone does not restart the camera.
                const bool resized = v.dimensions.width != c.encoder.dimensions.width ||
                                     v.dimensions.height != c.encoder.dimensions.height ||
                                     v.frameRate != c.encoder.frameRate;
                c.encoder = v;
                if (resized) c.restartCamera();  // the camera is asked the new size
                return 0;
            });
    }

    int setCameraCapturerConfiguration(const CameraCapturerConfiguration& config) override {
        return change("setCameraCapturerConfiguration", args(config.preference),
                      [&config](EngineCore& c) {
                          if (config.preference < 0 || config.preference > 2)
                              return -KT_ERR_INVALID_ARGUMENT;
                          c.capturer = config;
                          return 0;
                      });
    }

    int setupLocalVideo(const VideoCanvas& canvas) override {
        return change("setupLocalVideo", args(canvas.view, canvas.renderMode, canvas.uid),
                      [&canvas](EngineCore& c) {
                          // The new canvas is stored before the old view is released, because
                          // releaseView keeps any view that is still recorded. Passing the same
                          // view again, for example with another render mode, releases nothing.
                          const view_t old = c.localCanvas.view;
                          c.localCanvas = canvas;
                          if (old != canvas.view) c.releaseView(old);
                      });
    }

    int setupRemoteVideo(const VideoCanvas& canvas) override {
        return change("setupRemoteVideo", args(canvas.view, canvas.renderMode, canvas.uid),
                      [&canvas](EngineCore& c) {
                          if (canvas.uid == 0) return -KT_ERR_INVALID_ARGUMENT;
                          const auto it = c.remoteCanvases.find(canvas.uid);
                          // Read before the map changes, since erasing the entry would make it
                          // invalid.
                          const view_t old =
                              it != c.remoteCanvases.end() ? it->second.view : nullptr;
                          // A null view removes the user's canvas. The user need not be in the
                          // channel yet; the canvas is kept under the uid.
                          if (canvas.view)
                              c.remoteCanvases[canvas.uid] = canvas;
                          else if (it != c.remoteCanvases.end())
                              c.remoteCanvases.erase(it);
                          if (old != canvas.view) c.releaseView(old);
                          return 0;
                      });
    }

    int setDefaultMuteAllRemoteAudioStreams(bool mute) override {
        return change(
            "setDefaultMuteAllRemoteAudioStreams", args(mute),
            [mute](EngineCore& c) { c.defaultMuteAudio = mute; }, muteWhy(mute));
    }
    int setDefaultMuteAllRemoteVideoStreams(bool mute) override {
        return change(
            "setDefaultMuteAllRemoteVideoStreams", args(mute),
            [mute](EngineCore& c) { c.defaultMuteVideo = mute; }, muteWhy(mute));
    }
    int muteRemoteAudioStream(uid_t uid, bool mute) override {
        // Stored even for a user who is not there yet, and applied when that user appears. The
        // entry lasts until the channel is left.
        return change(
            "muteRemoteAudioStream", args(uid, mute),
            [uid, mute](EngineCore& c) { c.audioMutes[uid] = mute; }, muteWhy(mute));
    }
    int muteRemoteVideoStream(uid_t uid, bool mute) override {
        return change(
            "muteRemoteVideoStream", args(uid, mute),
            [uid, mute](EngineCore& c) { c.videoMutes[uid] = mute; }, muteWhy(mute));
    }

    int adjustPlaybackSignalVolume(int volume) override {
        m_core->record("adjustPlaybackSignalVolume", args(volume));
        return m_core->signalVolume(false, volume);
    }

    int setMixedAudioFrameParameters(int sampleRate, int samplesPerCall) override {
        return change("setMixedAudioFrameParameters", args(sampleRate, samplesPerCall),
                      [=](EngineCore& c) {
                          // One call may cover at most a second of sound: at 48000, 480 samples
                          // are 10 ms and 48001 are refused.
                          static const int kRates[] = {8000, 16000, 32000, 44100, 48000};
                          if (std::find(std::begin(kRates), std::end(kRates), sampleRate) ==
                                  std::end(kRates) ||
                              samplesPerCall < 1 || samplesPerCall > sampleRate)
                              return -KT_ERR_INVALID_ARGUMENT;
                          c.mixedRate = sampleRate;
                          c.mixedSamples = samplesPerCall;
                          c.mixedRunning = false;  // starts again in the new format
                          ++c.mixedGen;
                          return 0;
                      });
    }

    int getAudioMixingDuration(const char* filePath) override {
        EngineCore& c = *m_core;
        c.record("getAudioMixingDuration", args(filePath));
        {
            std::lock_guard<std::mutex> lock(c.m);
            if (!c.usable()) return -KT_ERR_NOT_INITIALIZED;
        }
        if (!filePath || !*filePath) return -KT_ERR_INVALID_ARGUMENT;
        const MediaProbe probe = probeMediaFile(filePath);
        if (!probe.ok) {
            c.log("audio file duration: " + probe.error);
            return -KT_ERR_FILE_OPEN;
        }
        // Milliseconds on success; failures are negative codes, so callers must look at the sign.
        return probe.durationMs;
    }

    int startEchoTest(const EchoTestConfiguration& config) override {
        return change(
            "startEchoTest", args(config.view, config.enabled, config.token, config.channelId),
            [&config](EngineCore& c) {
                // A second start is refused, so the view of the running test is not lost. While
                // the test runs, the refresh also wants the camera and the statistics timer, even
                // without a channel.
                if (c.echoTest) return -KT_ERR_REFUSED;
                if (!validChannelId(config.channelId)) return -KT_ERR_INVALID_ARGUMENT;
                c.echoTest = true;
                c.echoView = config.view;
                return 0;
            },
            EngineCore::Why::Other, 1u << 2);
    }

    int stopEchoTest() override {
        return change("stopEchoTest", {},
                      [](EngineCore& c) { c.endViewTest(c.echoTest, c.echoView); });
    }

    int enableLastmileTest() override {
        return change("enableLastmileTest", {}, [](EngineCore& c) {
            // Set before afterLinkTestDelay, whose task looks at the flag when the delay is over.
            // Calling this again while the test runs replaces the pending answer with a later one.
            c.lastmileTest = true;
            const int quality = knobs().lastmileQuality;
            c.afterLinkTestDelay(
                c.lastmileGen, c.lastmileTest,
                [quality](IRtcEngineEventHandler& h) { h.onLastmileQuality(quality); });
        });
    }

    int disableLastmileTest() override {
        return change("disableLastmileTest", {}, [](EngineCore& c) {
            c.lastmileTest = false;
            // The flag alone would not do: after a quick restart it is true again, and the answer
            // of the first test would come through.
            ++c.lastmileGen;
        });
    }

    int startLastmileProbeTest(const LastmileProbeConfig& config) override {
        return change("startLastmileProbeTest",
                      args(config.probeUplink, config.probeDownlink, config.expectedUplinkBitrate,
                           config.expectedDownlinkBitrate),
                      [&config](EngineCore& c) {
                          // At least one direction must be probed, and each probed direction needs
                          // an expected bitrate above 0. The bitrate of a direction that is not
                          // probed is ignored.
                          if ((!config.probeUplink && !config.probeDownlink) ||
                              (config.probeUplink && config.expectedUplinkBitrate == 0) ||
                              (config.probeDownlink && config.expectedDownlinkBitrate == 0))
                              return -KT_ERR_INVALID_ARGUMENT;
                          c.probeTest = true;
                          const LastmileProbeResult result = knobs().probeResult;
                          c.afterLinkTestDelay(c.probeGen, c.probeTest,
                                               [result](IRtcEngineEventHandler& h) {
                                                   h.onLastmileProbeResult(result);
                                               });
                          return 0;
                      });
    }

    int stopLastmileProbeTest() override {
        return change("stopLastmileProbeTest", {}, [](EngineCore& c) {
            c.probeTest = false;
            ++c.probeGen;
        });
    }

    int startScreenCaptureByScreenRect(const Rectangle& screen, const Rectangle& region,
                                       const ScreenCaptureParameters& p) override {
        return change("startScreenCaptureByScreenRect",
                      args(screen.x, screen.y, screen.width, screen.height, region.x, region.y,
                           region.width, region.height, p.dimensions.width, p.dimensions.height,
                           p.frameRate, p.bitrate, p.captureMouseCursor),
                      [&](EngineCore& c) {
                          // The screen and the output size must be positive, while a region with
                          // width or height 0 is accepted.
                          if (screen.width <= 0 || screen.height <= 0 || region.width < 0 ||
                              region.height < 0 || p.dimensions.width <= 0 ||
                              p.dimensions.height <= 0 || p.frameRate <= 0)
                              return -KT_ERR_INVALID_ARGUMENT;
                          c.screenCapture = true;
                          return 0;
                      });
    }

    int setScreenCaptureContentHint(VideoContentHint hint) override {
        return change("setScreenCaptureContentHint", args(hint), [hint](EngineCore& c) {
            if (hint < 0 || hint > CONTENT_HINT_DETAILS) return -KT_ERR_INVALID_ARGUMENT;
            c.screenContentHint = hint;
            return 0;
        });
    }

    int stopScreenCapture() override {
        return change("stopScreenCapture", {}, [](EngineCore& c) { c.screenCapture = false; });
    }

    // Works without an initialised engine. The text is a literal, so the returned pointer stays
    // valid and must not be freed.
    const char* getVersion(int* build) override {
        m_core->record("getVersion", {});
        if (build) *build = 1;
        return "1.0.0 (KtVo stand-in)";
    }

    int queryInterface(INTERFACE_ID_TYPE iid, void** inter) override {
        EngineCore& c = *m_core;
        c.record("queryInterface", args(iid));
        // A null output pointer is refused; otherwise the output is set to null at once, so it
        // does not keep an old pointer when the call fails.
        if (!inter) return -KT_ERR_INVALID_ARGUMENT;
        *inter = nullptr;
        {
            // Released before the interface is built. Each success gives a new object with its own
            // reference to the core, which the caller frees with release().
            std::lock_guard<std::mutex> lock(c.m);
            if (!c.usable()) return -KT_ERR_NOT_INITIALIZED;
        }
        switch (static_cast<int>(iid)) {
            case AGORA_IID_AUDIO_DEVICE_MANAGER:
                *inter = newAudioDeviceManager(m_core);
                break;
            case AGORA_IID_VIDEO_DEVICE_MANAGER:
                *inter = newVideoDeviceManager(m_core);
                break;
            case AGORA_IID_MEDIA_ENGINE:
                *inter = newMediaEngine(m_core);
                break;
            case KT_IID_RTC_ENGINE_PARAMETER:
                *inter = newParameter(m_core);
                break;
            default:
                return -KT_ERR_NO_INTERFACE;
        }
        return 0;
    }

private:
    ~RtcEngine() override = default;

    static EngineCore::Why muteWhy(bool mute) {
        return mute ? EngineCore::Why::LocalMute : EngineCore::Why::LocalUnmute;
    }

    // A call that needs an initialised engine, changes its state and
    // re-evaluates. `apply` answers nothing (success) or the call's result.
    template <class F>
    int change(const char* name, std::vector<std::string> a, F&& apply,
               EngineCore::Why why = EngineCore::Why::Other, unsigned secret = 0) {
        // apply runs with the core's mutex held and must not lock it again. It should check its
        // arguments before it changes anything, because a non-zero result returns without the
        // refresh.
        EngineCore& c = *m_core;
        c.record(name, std::move(a), secret);
        std::lock_guard<std::mutex> lock(c.m);
        if (!c.usable()) return -KT_ERR_NOT_INITIALIZED;
        // Decided when compiled: an apply that returns nothing cannot fail and goes straight on to
        // the refresh.
        if constexpr (std::is_void_v<decltype(apply(c))>) {
            apply(c);
        } else {
            const int result = apply(c);
            if (result != 0) return result;
        }
        c.refresh(why);
        return 0;
    }

    std::shared_ptr<EngineCore> m_core;
};

}  // namespace

}  // namespace KtRtcInternal

// C linkage keeps the exported name plain, so it can be looked up by that name. The engine comes
// back uninitialised; until initialize succeeds, calls that need it are refused.
extern "C" KTVO_RTCSDK_API IRtcEngine* createAgoraRtcEngine() {
    using namespace KtRtcInternal;
    auto core = std::make_shared<EngineCore>(++g_engineCount);
    core->start();
    core->record("createAgoraRtcEngine", {});
    // Registered only after start, so whoever asks for the live engine finds its queues in place.
    // A new engine takes the place of an earlier one in this registration.
    setLiveEngine(core);
    return new RtcEngine(core);
}

namespace KtRtcInternal {

std::string speakersText(const AudioVolumeInfo* speakers, unsigned int count) {
    if (!speakers) return "null";
    std::string t;
    // The separator goes before each entry but the first, so a count of 0 gives an empty text.
    for (unsigned i = 0; i < count; ++i)
        t += (i ? ";" : "") + std::to_string(speakers[i].uid) + ":" +
             std::to_string(speakers[i].volume);
    return t;
}

void JournalingHandler::note(const char* name, std::vector<std::string> a) {
    // Volume reports come every few tens of ms: journaled, not logged.
    if (std::strcmp(name, "onAudioVolumeIndication") != 0) {
        std::string line = std::string("callback ") + name + "(";
        for (size_t i = 0; i < a.size(); ++i) line += (i ? "," : "") + a[i];
        m_core.log(line + ")");
    }
    // The flag true marks a callback, where record passes false for a call. The texts are moved
    // away here, so the log line has to be built first.
    journalAdd(m_core.id, true, name, std::move(a));
}

}  // namespace KtRtcInternal
