/*
 * Plays media by driving a KtMedia::Player from one engine thread per AVPlayer, while the public
 * methods belong to the owner's thread. Calls store their setting and queue a task; the engine
 * thread opens, steers and ends the core in queue order. Reports come back through a Listener,
 * which updates atomics at once and sends most signals through a second queue to the owner's
 * thread. Each play or stop raises a generation number, so late reports of an earlier open are
 * dropped. The signals stopped and stopFinished are the exception: they are emitted on the engine
 * thread itself.
 */
#include "qtav_avplayer.h"

#include <QLoggingCategory>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <pthread.h>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "mediacore.h"
#include "qtav_testcontrol.h"
#include "qtav_videodecoder.h"
#include "qtav_videorenderer.h"

Q_LOGGING_CATEGORY(lcQtAV, "ktvo.qtav.player")

namespace QtAV {

namespace {

// A blocking read this long makes the status "stalled".
constexpr int kStallNoticeMs = 500;
constexpr int kDefaultNotifyMs = 100;
constexpr qint64 kDefaultSeekIntervalMs = 10000;
constexpr qreal kDefaultStepFps = 25.0;

// Shared by the whole process: each AudioOutput answers isAvailable() from it.
std::atomic<bool> g_audioAvailable{true};

std::atomic<int> g_rendererFailure{int(TestControl::RendererFailure::None)};

// A timeout is the one error whose code depends on progress: before the first Playing report it
// counts as an open timeout, afterwards as a read timeout.
AVError::ErrorCode errorCode(KtMedia::MediaError e, bool started) {
    using E = KtMedia::MediaError;
    switch (e) {
        case E::None:
            return AVError::NoError;
        case E::TimedOut:
            return started ? AVError::ReadTimedout : AVError::OpenTimedout;
        case E::InvalidUrl:
        case E::ProtocolNotAllowed:
        case E::NotFound:
        case E::OpenFailed:
            return AVError::OpenError;
        case E::NoStream:
            return AVError::StreamNotFound;
        case E::DecoderFailed:
            return AVError::CodecError;
        case E::ReadFailed:
            return AVError::ReadError;
    }
    return AVError::UnknowError;
}

// QHash has no fixed order, so the keys are sorted to give equal options equal journal text: b=2
// and a=1 give "a=1,b=2".
QString hashText(const QVariantHash& hash) {
    QStringList keys = hash.keys();
    keys.sort();
    QStringList parts;
    for (const QString& k : keys) parts << k + "=" + hash.value(k).toString();
    return parts.join(',');
}

}  // namespace

// ---- Private ------------------------------------------------------------------------

class AVPlayer::Private {
public:
    // The core's listener of one open; `gen` tells its reports from later ones.
    class Listener : public KtMedia::PlayerListener {
    public:
        Listener(Private* d, int gen) : m_d(d), m_gen(gen) {}
        void onStateChanged(KtMedia::PlayerState state, KtMedia::MediaError error) override;
        void onOpened(const KtMedia::MediaInfo& info) override;
        void onVideoFrame(const KtMedia::VideoFrame& frame) override;
        // Only the atomic changes here. The owner's notify timer turns it into positionChanged, so
        // frequent reports don't flood the owner's queue.
        void onPosition(int64_t ms) override { m_d->position = ms; }
        void onSeekFinished(int64_t ms, bool ok) override;
        void onRepeat(int round) override;
        void onStalled(bool stalled) override;

    private:
        Private* m_d;
        int m_gen;
        // Set at the first Playing report. It separates a start from a resume, and a failed open
        // from a failure during playback.
        bool m_started = false;
        bool m_firstFrame = false;
    };

    explicit Private(AVPlayer* player) : q(player) {}

    AVPlayer* q;

    // Owner's thread.
    QString file;
    SeekType seekType = AccurateSeek;
    int repeat = 0;
    qreal frameRate = 0;
    qreal speed = 1.0;
    bool interruptOnTimeout = true;
    qint64 interruptTimeout = 30000;
    BufferMode bufferMode = BufferTime;
    qint64 bufferValue = -1;
    QVariantHash formatOptions;
    QVector<VideoDecoderId> priority = VideoDecoder::registered();
    qint64 startPosition = 0;
    // -1 means no stop position was set; it is handed to the core unchanged.
    qint64 stopPosition = -1;
    int notifyInterval = kDefaultNotifyMs;
    AVClock* clock = nullptr;
    AudioOutput* audio = nullptr;
    VideoCapture* capture = nullptr;
    qint64 seekInterval = kDefaultSeekIntervalMs;
    int brightness = 0;
    int contrast = 0;
    int hue = 0;
    int saturation = 0;
    QTimer* notifyTimer = nullptr;
    // -1 can't equal a real position, so the first tick after play() reports even position 0.
    qint64 lastNotified = -1;
    QStringList journal;

    // Read anywhere.
    std::atomic<int> status{NoMedia};
    std::atomic<int> state{StoppedState};
    // -1 while nothing is open, 0 during the first run, then one more for each repeat.
    std::atomic<int> currentRepeat{-1};
    // Raised by play() and stop() on the owner's thread. A report carries the number of its open
    // and counts only while the two match.
    std::atomic<int> gen{0};
    std::atomic<int64_t> position{0};
    std::atomic<int64_t> duration{0};
    std::atomic<bool> seekable{false};
    std::atomic<bool> loaded{false};

    std::mutex rendererMutex;  // held while a frame is handed over
    VideoRenderer* renderer = nullptr;

    // The engine's thread and its queue.
    std::thread thread;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> tasks;
    // Guarded by mutex, like tasks. Once it is set, no further task is accepted or started.
    bool quit = false;
    // Set by the destructor to hold back stopped() and stopFinished() while the player is going
    // away.
    std::atomic<bool> silent{false};

    // Engine's thread only.
    std::unique_ptr<KtMedia::Player> core;
    // The core is given a raw pointer to this, so it must outlive the core; endCore() resets them
    // in that order.
    std::unique_ptr<Listener> listener;
    int liveGen = -1;  // the open the core holds; -1: none

    void start() {
        thread = std::thread([this] {
            // Linux allows 15 characters for a thread name; a longer one is refused and not cut
            // short.
            pthread_setname_np(pthread_self(), "ktvo-qtav");
            run();
        });
    }
    void run() {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return quit || !tasks.empty(); });
                // Quitting wins over waiting tasks: those still in the queue are dropped, so
                // destruction doesn't first work through pending opens and seeks.
                if (quit) break;
                task = std::move(tasks.front());
                tasks.pop_front();
            }
            // Runs with the mutex released. A task may emit signals whose slots call back into the
            // player and post again, which would deadlock on this non-recursive mutex.
            task();
        }
        // The core is torn down on the thread that created it, and without stop notices.
        endCore(false);
    }
    // Callable from any thread. Tasks run one at a time in the order posted, which is what lets a
    // setter called after play() reach the newly opened core.
    void post(std::function<void()> task) {
        std::lock_guard<std::mutex> lock(mutex);
        if (quit) return;
        tasks.push_back(std::move(task));
        wake.notify_one();
    }
    // Runs f on the owner's thread unless a later play or stop came meanwhile.
    // The hand-over is our own locked queue; Qt only carries the wake-up.
    void toOwner(int g, std::function<void()> f) {
        {
            std::lock_guard<std::mutex> lock(ownerMutex);
            ownerTasks.emplace_back(g, std::move(f));
            // One wake-up serves the whole batch: while one is under way, later tasks just join
            // the queue.
            if (ownerWoken) return;
            ownerWoken = true;
        }
        // Called outside the lock. The queued connection makes the drain run in the event loop of
        // the player's thread, so that thread needs a running loop to get any of these notices.
        QMetaObject::invokeMethod(q, "drainOwnerQueue", Qt::QueuedConnection);
    }
    std::mutex ownerMutex;
    std::deque<std::pair<int, std::function<void()>>> ownerTasks;
    bool ownerWoken = false;

    // Engine's thread: ends the open the core holds.
    void endCore(bool notify) {
        // Makes a second call harmless. After the media has ended by itself, the task of a later
        // stop() finds -1 here and sends no second pair of notices.
        if (liveGen < 0) return;
        liveGen = -1;
        state = StoppedState;
        currentRepeat = -1;
        notify = notify && !silent.load();
        // Emitted on the engine thread before the core is gone. A directly connected slot runs
        // here and delays the teardown, and it must not touch widgets.
        if (notify) emit q->stopped();
        // The worker may still be calling the listener until this join returns, so the listener
        // goes second. The join is also why no listener callback may call endCore() itself: it
        // would wait for its own thread.
        core.reset();  // joins the core's worker
        listener.reset();
        loaded = false;
        if (notify) emit q->stopFinished();
    }

    // Replaces whatever is open. Playing a second file over a first therefore gives stopped() and
    // stopFinished() for the first before the second begins to open.
    void open(int g, const std::string& url, const KtMedia::OpenOptions& options) {
        endCore(true);
        listener = std::make_unique<Listener>(this, g);
        core = std::make_unique<KtMedia::Player>(listener.get());
        liveGen = g;
        currentRepeat = 0;
        core->open(url, options);
        core->play();
    }

    // Runs on the owner's thread inside play() and copies the settings into one value, so the
    // engine thread never reads the owner's plain fields. Settings that have no withCore() call of
    // their own take effect here, at the next play().
    KtMedia::OpenOptions options() const {
        KtMedia::OpenOptions o;
        for (auto it = formatOptions.cbegin(); it != formatOptions.cend(); ++it)
            o.formatOptions[it.key().toStdString()] = it.value().toString().toStdString();
        // One limit serves both opening and reading. It is 0 when interruption is off, and a
        // negative limit also becomes 0.
        const int timeout = interruptOnTimeout ? int(std::max<qint64>(0, interruptTimeout)) : 0;
        o.openTimeoutMs = timeout;
        o.readTimeoutMs = timeout;
        o.startPositionMs = std::max<qint64>(0, startPosition);
        o.stopPositionMs = stopPosition;
        o.repeat = repeat;
        o.speed = speed;
        o.muted = audio->isMute();
        // Scales 0..1 to 0..100 with rounding. A volume of 0.29 times 100 is 28.999... in floating
        // point; adding 0.5 before the cut gives 29, where plain truncation would give 28.
        o.volume = int(audio->volume() * 100 + 0.5);
        // Auto covers both the automatic choice and an explicit audio clock; a manual choice of
        // another clock type gives Steady.
        o.clock = clock->isClockAuto() || clock->clockType() == AVClock::AudioClock
                      ? KtMedia::ClockMode::Auto
                      : KtMedia::ClockMode::Steady;
        o.positionIntervalMs = 50;
        o.stallNoticeMs = kStallNoticeMs;
        return o;
    }

    // The core is looked up when the task runs, not when it is posted. With nothing open the call
    // is dropped, so a setting that must last also needs its field, which options() reads at the
    // next play().
    void withCore(std::function<void(KtMedia::Player&)> f) {
        post([this, f] {
            if (core && liveGen >= 0) f(*core);
        });
    }
};

void AVPlayer::Private::Listener::onStateChanged(KtMedia::PlayerState state,
                                                 KtMedia::MediaError error) {
    Private* d = m_d;
    const int g = m_gen;
    using S = KtMedia::PlayerState;
    switch (state) {
        case S::Opening:
            d->toOwner(g, [d] { d->q->setStatus(LoadingMedia); });
            break;
        case S::Playing:
            // The core reports Playing for a start and for a resume alike. The first report of an
            // open gives started() and starts the notify timer; later ones give paused(false). The
            // timer is touched only in the owner's task because a QTimer must be started from its
            // own thread.
            if (!m_started) {
                m_started = true;
                d->toOwner(g, [d] {
                    d->state = PlayingState;
                    emit d->q->started();
                    d->q->setStatus(BufferedMedia);
                    d->notifyTimer->start();
                });
            } else {
                d->toOwner(g, [d] {
                    d->state = PlayingState;
                    emit d->q->paused(false);
                });
            }
            break;
        case S::Paused:
            d->toOwner(g, [d] {
                d->state = PausedState;
                emit d->q->paused(true);
            });
            break;
        case S::Ended:
            // Posted because ending the core joins the thread that may be making this call.
            d->post([d, g] {
                // A newer open may have replaced this one while the task waited; ending the core
                // now would stop the wrong media.
                if (d->liveGen != g) return;
                d->toOwner(g, [d] { d->q->setStatus(EndOfMedia); });
                d->endCore(true);
            });
            break;
        case S::Failed: {
            // The text joins the code's own phrase and the core's error name, so a timeout before
            // the start reads "Open timed out (...)" and one during playback "Read timed out
            // (...)".
            const AVError e(
                errorCode(error, m_started),
                QStringLiteral("%1 (%2)").arg(AVError(errorCode(error, m_started)).string(),
                                              QString::fromLatin1(KtMedia::errorName(error))));
            // Copied into the tasks because the listener may be destroyed before they run.
            const bool started = m_started;
            d->toOwner(g, [d, e, started] {
                qCWarning(lcQtAV) << "engine error:" << e.string();
                emit d->q->error(e);
                // A failure during playback is reported by error() alone; the status turns invalid
                // only if the media never started.
                if (!started) d->q->setStatus(InvalidMedia);
            });
            // A media that never started ends without stop notices.
            d->post([d, g, started] {
                if (d->liveGen == g) d->endCore(started);
            });
            break;
        }
        case S::Idle:
        case S::Ready:
            break;
    }
}

// Duration and seekability are readable at once, from any thread. The loaded flag waits for the
// owner's task, so it is not set for an open that has since been stopped or replaced.
void AVPlayer::Private::Listener::onOpened(const KtMedia::MediaInfo& info) {
    Private* d = m_d;
    d->duration = info.durationMs;
    d->seekable = info.seekable;
    const qint64 duration = info.durationMs;
    d->toOwner(m_gen, [d, duration] {
        d->loaded = true;
        emit d->q->loaded();
        emit d->q->durationChanged(duration);
        d->q->setStatus(LoadedMedia);
    });
}

void AVPlayer::Private::Listener::onVideoFrame(const KtMedia::VideoFrame& frame) {
    {
        // Holding the lock during receive() keeps the renderer attached until it has taken the
        // frame: setRenderer(), rendererGone() and the destructor wait for it. For the same reason
        // receive() must not call setRenderer() or renderer() on this player.
        std::lock_guard<std::mutex> lock(m_d->rendererMutex);
        if (m_d->renderer) m_d->renderer->receive(frame);
    }
    // A listener lives for one open, so this fires once per play() and not again after a repeat or
    // a seek.
    if (!m_firstFrame) {
        m_firstFrame = true;
        Private* d = m_d;
        d->toOwner(m_gen, [d] { emit d->q->renderer_show_first_image(); });
    }
}

// The reported position is kept whether or not the seek worked, but seekFinished() is emitted only
// for one that did.
void AVPlayer::Private::Listener::onSeekFinished(int64_t ms, bool ok) {
    m_d->position = ms;
    if (!ok) {
        qCInfo(lcQtAV) << "seek not carried out; position stays" << ms;
        return;
    }
    Private* d = m_d;
    const qint64 position = ms;
    d->toOwner(m_gen, [d, position] { emit d->q->seekFinished(position); });
}

void AVPlayer::Private::Listener::onRepeat(int round) {
    Private* d = m_d;
    const int g = m_gen;
    // Every run ends with stopped() on the engine's thread; the next starts again.
    d->post([d, g, round] {
        // The open may have ended or been replaced since the report; its repeat must not change
        // the count of the new one.
        if (d->liveGen != g) return;
        // Counts from zero, in line with open(), which sets 0 for the first run: round 2 gives 1.
        d->currentRepeat = round - 1;
        if (!d->silent.load()) emit d->q->stopped();
        d->toOwner(g, [d] { emit d->q->started(); });
    });
}

void AVPlayer::Private::Listener::onStalled(bool stalled) {
    Private* d = m_d;
    // When a stall ends, the status returns to where it was: buffered if playback had begun,
    // loading if the stall came while opening.
    const bool started = m_started;
    d->toOwner(m_gen, [d, stalled, started] {
        d->q->setStatus(stalled ? StalledMedia : started ? BufferedMedia : LoadingMedia);
    });
}

// ---- AVPlayer -----------------------------------------------------------------------

AVPlayer::AVPlayer(QObject* parent) : QObject(parent), d(std::make_unique<Private>(this)) {
    // Registration lets these types travel as arguments of queued signals between the engine's and
    // the owner's threads.
    qRegisterMetaType<QtAV::MediaStatus>("QtAV::MediaStatus");
    qRegisterMetaType<QtAV::AVError>("QtAV::AVError");
    // The helpers and the timer are children of the player, so QObject deletes them after the
    // destructor's body has run. The engine thread is joined by then.
    d->clock = new AVClock(this);
    d->audio = new AudioOutput(this);
    d->capture = new VideoCapture(this);
    d->notifyTimer = new QTimer(this);
    d->notifyTimer->setInterval(d->notifyInterval);
    connect(d->notifyTimer, &QTimer::timeout, this, [this] {
        const qint64 now = position();
        // A tick with an unchanged position, as during a pause, emits nothing.
        if (now == d->lastNotified) return;
        d->lastNotified = now;
        emit positionChanged(now);
    });
    // Last, so the engine thread starts only when the helpers and the timer exist.
    d->start();
}

AVPlayer::~AVPlayer() {
    // Set before quit, so a task already ending the core on the engine thread can still see it and
    // keep quiet.
    d->silent = true;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->quit = true;
        d->wake.notify_all();
    }
    // The thread works on the Private object, so it must be finished before that is freed. This
    // blocks until the running task and the core's teardown are done.
    if (d->thread.joinable()) d->thread.join();
    std::lock_guard<std::mutex> lock(d->rendererMutex);
    // Clears the renderer's back pointer, which would otherwise point at a destroyed player.
    if (d->renderer) d->renderer->m_player = nullptr;
    d->renderer = nullptr;
}

void AVPlayer::drainOwnerQueue() {
    std::deque<std::pair<int, std::function<void()>>> tasks;
    {
        std::lock_guard<std::mutex> lock(d->ownerMutex);
        // Takes the whole batch and clears the wake flag under one lock, so a task added
        // afterwards asks for a new drain and is not left waiting. The tasks then run unlocked, as
        // their slots may call the player again.
        tasks.swap(d->ownerTasks);
        d->ownerWoken = false;
    }
    // The number is compared before each task, not once per batch. If a slot run by the first task
    // of generation 3 calls stop(), the number becomes 4 and the rest of that batch is skipped.
    for (auto& task : tasks)
        if (task.first == d->gen.load()) task.second();
}

// Keeps the calls in order for the test control. The list has no lock, so it belongs to the
// owner's thread.
void AVPlayer::note(const QString& call) {
    d->journal.append(call);
}

void AVPlayer::setStatus(MediaStatus status) {
    // The exchange stores the new value and returns the old one, so setting the same status twice
    // gives one signal.
    if (d->status.exchange(status) == status) return;
    emit mediaStatusChanged(status);
}

void AVPlayer::setFile(const QString& path) {
    note("setFile(" + path + ")");
    // Media already playing is not affected; the path is read by the next play().
    d->file = path;
}
QString AVPlayer::file() const {
    return d->file;
}
bool AVPlayer::isLoaded() const {
    return d->loaded.load();
}
// True during a pause as well: anything but stopped counts.
bool AVPlayer::isPlaying() const {
    return d->state.load() != StoppedState;
}
bool AVPlayer::isPaused() const {
    return d->state.load() == PausedState;
}
AVPlayer::State AVPlayer::state() const {
    return State(d->state.load());
}
MediaStatus AVPlayer::mediaStatus() const {
    return MediaStatus(d->status.load());
}
bool AVPlayer::isSeekable() const {
    return d->seekable.load();
}
qint64 AVPlayer::position() const {
    return d->position.load();
}
qint64 AVPlayer::duration() const {
    return d->duration.load();
}

void AVPlayer::setSeekType(SeekType type) {
    note(QString("setSeekType(%1)").arg(int(type)));
    d->seekType = type;
}
SeekType AVPlayer::seekType() const {
    return d->seekType;
}

void AVPlayer::setRepeat(int max) {
    note(QString("setRepeat(%1)").arg(max));
    d->repeat = max;
    // The field serves later opens, the task the one now playing. The same pair of steps is used
    // for start and stop position, speed, mute and volume.
    d->withCore([max](KtMedia::Player& core) { core.setRepeat(max); });
}
int AVPlayer::repeat() const {
    return d->repeat;
}
int AVPlayer::currentRepeat() const {
    return d->currentRepeat.load();
}

void AVPlayer::setFrameRate(qreal fps) {
    note(QString("setFrameRate(%1)").arg(fps));
    d->frameRate = fps;
}
qreal AVPlayer::forcedFrameRate() const {
    return d->frameRate;
}
qreal AVPlayer::speed() const {
    return d->speed;
}

void AVPlayer::setInterruptOnTimeout(bool on) {
    note(QString("setInterruptOnTimeout(%1)").arg(on ? "true" : "false"));
    d->interruptOnTimeout = on;
}
bool AVPlayer::isInterruptOnTimeout() const {
    return d->interruptOnTimeout;
}
void AVPlayer::setInterruptTimeout(qint64 ms) {
    note(QString("setInterruptTimeout(%1)").arg(ms));
    d->interruptTimeout = ms;
}
qint64 AVPlayer::interruptTimeout() const {
    return d->interruptTimeout;
}

void AVPlayer::setBufferMode(BufferMode mode) {
    note(QString("setBufferMode(%1)").arg(int(mode)));
    d->bufferMode = mode;
}
BufferMode AVPlayer::bufferMode() const {
    return d->bufferMode;
}
void AVPlayer::setBufferValue(qint64 value) {
    note(QString("setBufferValue(%1)").arg(value));
    d->bufferValue = value;
}
qint64 AVPlayer::bufferValue() const {
    return d->bufferValue;
}

void AVPlayer::setOptionsForFormat(const QVariantHash& options) {
    note("setOptionsForFormat(" + hashText(options) + ")");
    d->formatOptions = options;
}
QVariantHash AVPlayer::optionsForFormat() const {
    return d->formatOptions;
}

void AVPlayer::setPriority(const QVector<VideoDecoderId>& ids) {
    QStringList names;
    for (VideoDecoderId id : ids) names << QString::number(id);
    note("setPriority(" + names.join(',') + ")");
    d->priority = ids;
}
QVector<VideoDecoderId> AVPlayer::videoDecoderPriority() const {
    return d->priority;
}

void AVPlayer::setStartPosition(qint64 ms) {
    note(QString("setStartPosition(%1)").arg(ms));
    d->startPosition = ms;
    d->withCore([ms](KtMedia::Player& core) { core.setStartPosition(ms); });
}
qint64 AVPlayer::startPosition() const {
    return d->startPosition;
}
void AVPlayer::setStopPosition(qint64 ms) {
    note(QString("setStopPosition(%1)").arg(ms));
    d->stopPosition = ms;
    d->withCore([ms](KtMedia::Player& core) { core.setStopPosition(ms); });
}
qint64 AVPlayer::stopPosition() const {
    return d->stopPosition;
}

void AVPlayer::setNotifyInterval(int ms) {
    note(QString("setNotifyInterval(%1)").arg(ms));
    // Zero or less restores the default of 100 ms; a QTimer at 0 would fire on every pass of the
    // event loop.
    d->notifyInterval = ms > 0 ? ms : kDefaultNotifyMs;
    d->notifyTimer->setInterval(d->notifyInterval);
}
int AVPlayer::notifyInterval() const {
    return d->notifyInterval;
}

void AVPlayer::setSeekInterval(qint64 ms) {
    note(QString("setSeekInterval(%1)").arg(ms));
    // Zero or less restores the default of 10 seconds, so a forward or backward jump can't stand
    // still or change direction.
    d->seekInterval = ms > 0 ? ms : kDefaultSeekIntervalMs;
}
qint64 AVPlayer::seekInterval() const {
    return d->seekInterval;
}

void AVPlayer::setBrightness(int value) {
    note(QString("setBrightness(%1)").arg(value));
    d->brightness = value;
}
void AVPlayer::setContrast(int value) {
    note(QString("setContrast(%1)").arg(value));
    d->contrast = value;
}
void AVPlayer::setHue(int value) {
    note(QString("setHue(%1)").arg(value));
    d->hue = value;
}
void AVPlayer::setSaturation(int value) {
    note(QString("setSaturation(%1)").arg(value));
    d->saturation = value;
}
int AVPlayer::brightness() const {
    return d->brightness;
}
int AVPlayer::contrast() const {
    return d->contrast;
}
int AVPlayer::hue() const {
    return d->hue;
}
int AVPlayer::saturation() const {
    return d->saturation;
}

VideoCapture* AVPlayer::videoCapture() const {
    return d->capture;
}

AVClock* AVPlayer::masterClock() const {
    return d->clock;
}
AudioOutput* AVPlayer::audio() const {
    return d->audio;
}

void AVPlayer::setRenderer(VideoRenderer* renderer) {
    note(QString("setRenderer(%1)").arg(renderer ? renderer->id() : 0));
    // A renderer serves one player at a time, so it is taken from its former player first. This
    // happens before our own lock is taken: the two players' locks are never held together, and
    // two opposite moves can't deadlock.
    if (renderer && renderer->m_player && renderer->m_player != this)
        renderer->m_player->setRenderer(nullptr);
    std::lock_guard<std::mutex> lock(d->rendererMutex);
    // The replaced renderer loses its back pointer; setting the same one again leaves it attached.
    // Null detaches the present renderer.
    if (d->renderer && d->renderer != renderer) d->renderer->m_player = nullptr;
    d->renderer = renderer;
    if (renderer) renderer->m_player = this;
}

VideoRenderer* AVPlayer::renderer() const {
    std::lock_guard<std::mutex> lock(d->rendererMutex);
    return d->renderer;
}

// Forgets the renderer only if it is still the attached one, so a late call can't remove its
// successor. Once this returns, no frame is being handed to it.
void AVPlayer::rendererGone(VideoRenderer* renderer) {
    std::lock_guard<std::mutex> lock(d->rendererMutex);
    if (d->renderer == renderer) d->renderer = nullptr;
}

void AVPlayer::play(const QString& path) {
    note("play(" + path + ")");
    d->file = path;
    play();
}

void AVPlayer::play() {
    // Checked before the number is raised, so an ignored call leaves the current playback and its
    // pending reports intact.
    if (d->file.isEmpty()) {
        qCInfo(lcQtAV) << "play without a file ignored";
        return;
    }
    // fetch_add returns the old value, hence the + 1: from 4 the number becomes 5 and this open is
    // 5. From here on, queued reports of open 4 are discarded.
    const int g = d->gen.fetch_add(1) + 1;
    d->position = 0;
    d->lastNotified = -1;
    const std::string url = d->file.toStdString();
    const KtMedia::OpenOptions options = d->options();
    qCInfo(lcQtAV) << "open" << KtMedia::loggableUrl(url).c_str();
    // The URL and options are captured by value, so setters called before the task runs don't
    // alter this open's options.
    d->post([this, g, url, options] { d->open(g, url, options); });
}

void AVPlayer::pause(bool p, bool second) {
    note(QString("pause(%1,%2)").arg(p ? "true" : "false", second ? "true" : "false"));
    // Only asks the core. The state and paused() follow when the core reports the change, so
    // isPaused() still gives the old answer right after this call.
    d->withCore([p](KtMedia::Player& core) {
        if (p)
            core.pause();
        else
            core.play();
    });
}

void AVPlayer::togglePause() {
    // Decides by the last state the core reported, not by the last request made.
    pause(!isPaused());
}

void AVPlayer::stop() {
    note("stop()");
    // Cuts off reports still queued for the owner, so no started() or status change of the stopped
    // media arrives after this call.
    d->gen.fetch_add(1);
    d->notifyTimer->stop();
    const MediaStatus now = mediaStatus();
    // End of media and invalid media are kept, since they tell how playback came to its end; a
    // stop of running or loading media sets NoMedia.
    if (now != NoMedia && now != EndOfMedia && now != InvalidMedia && now != UnknownMediaStatus)
        setStatus(NoMedia);
    // The owner sees the stopped state at once. The core ends later on the engine thread, and
    // stopped() follows from there if something was still open.
    d->state = StoppedState;
    d->post([this] { d->endCore(true); });
}

void AVPlayer::seek(qint64 ms) {
    note(QString("seek(%1)").arg(ms));
    // The mode is fixed at the time of the call, not when the task runs. The step methods depend
    // on this when they switch the seek type for one call.
    const KtMedia::SeekMode mode =
        d->seekType == AccurateSeek ? KtMedia::SeekMode::Accurate : KtMedia::SeekMode::KeyFrame;
    d->withCore([ms, mode](KtMedia::Player& core) { core.seek(ms, mode); });
}

void AVPlayer::setSpeed(qreal speed) {
    note(QString("setSpeed(%1)").arg(speed));
    d->speed = speed;
    d->withCore([speed](KtMedia::Player& core) { core.setSpeed(speed); });
}

void AVPlayer::seekForward() {
    note("seekForward()");
    qint64 target = position() + d->seekInterval;
    // Capped only when the duration is known: from 55000 with a 10000 interval in media of 60000,
    // the target is 60000 and not 65000.
    if (duration() > 0) target = std::min<qint64>(target, duration());
    seek(target);
}

void AVPlayer::seekBackward() {
    note("seekBackward()");
    // Stops at the beginning: from 4000 with an interval of 10000 the target is 0.
    seek(std::max<qint64>(0, position() - d->seekInterval));
}

namespace {
// One frame's length in whole milliseconds, rounded: 25 fps gives 40, 30 fps gives 33. The minimum
// of 1 keeps a step from vanishing at extreme rates: 2500 fps would round to 0.
qint64 frameStepMs(qreal forcedFps) {
    const qreal fps = forcedFps > 0 ? forcedFps : kDefaultStepFps;
    return std::max<qint64>(1, qint64(1000.0 / fps + 0.5));
}
}  // namespace

// The core has no frame stepping of its own: a pause, then an accurate seek by one frame.
void AVPlayer::stepForward() {
    note("stepForward()");
    // The pause is queued ahead of the seek, so the core gets them in that order.
    if (!isPaused()) pause(true);
    const qint64 step = frameStepMs(d->frameRate);
    qint64 target = position() + step;
    if (duration() > 0) target = std::min<qint64>(target, duration());
    // A key-frame seek could land far from the next frame, so accurate mode is forced for this one
    // call and the owner's choice is put back.
    const SeekType kept = d->seekType;
    d->seekType = AccurateSeek;
    seek(target);
    d->seekType = kept;
}

void AVPlayer::stepBackward() {
    note("stepBackward()");
    if (!isPaused()) pause(true);
    const qint64 step = frameStepMs(d->frameRate);
    const SeekType kept = d->seekType;
    d->seekType = AccurateSeek;
    // The same one-frame step as forward, held at 0 at the start of the media.
    seek(std::max<qint64>(0, position() - step));
    d->seekType = kept;
}

void AVPlayer::startNotifyTimer() {
    note("startNotifyTimer()");
    d->notifyTimer->start();
}

void AVPlayer::stopNotifyTimer() {
    note("stopNotifyTimer()");
    d->notifyTimer->stop();
}

// ---- Clock and audio ----------------------------------------------------------------

AVClock::AVClock(AVPlayer* player) : QObject(player), m_player(player) {}

void AVClock::setClockAuto(bool on) {
    m_player->note(QString("masterClock.setClockAuto(%1)").arg(on ? "true" : "false"));
    // Read by options() at the next play(); the core now open keeps the clock mode it was opened
    // with.
    m_auto = on;
}

void AVClock::setClockType(ClockType type) {
    m_player->note(QString("masterClock.setClockType(%1)").arg(int(type)));
    m_type = type;
}

AudioOutput::AudioOutput(AVPlayer* player) : QObject(player), m_player(player) {}

void AudioOutput::setMute(bool mute) {
    m_player->note(QString("audio.setMute(%1)").arg(mute ? "true" : "false"));
    m_mute = mute;
    m_player->d->withCore([mute](KtMedia::Player& core) { core.setMuted(mute); });
}

void AudioOutput::setVolume(qreal volume) {
    // Out-of-range values are clamped before they are journaled, stored or sent: 1.7 becomes 1.0,
    // which reaches the core as level 100.
    const qreal v = std::min<qreal>(1.0, std::max<qreal>(0.0, volume));
    m_player->note(QString("audio.setVolume(%1)").arg(v));
    m_volume = v;
    const int level = int(v * 100 + 0.5);
    m_player->d->withCore([level](KtMedia::Player& core) { core.setVolume(level); });
}

bool AudioOutput::isAvailable() const {
    return g_audioAvailable.load();
}

VideoCapture::VideoCapture(AVPlayer* player) : QObject(player), m_player(player) {}

void VideoCapture::capture() {
    m_player->note("videoCapture.capture()");
    ++m_requests;
}

// ---- Test control -------------------------------------------------------------------

struct TestControlAccess {
    // Queued with the player as context, so the change comes from its event loop like a real one
    // and is dropped if the player is destroyed first. It bypasses the generation check, so a
    // play() or stop() in between doesn't cancel it.
    static void raiseStatus(AVPlayer* p, MediaStatus s) {
        QMetaObject::invokeMethod(
            p, [p, s] { p->setStatus(s); }, Qt::QueuedConnection);
    }
    static void raiseError(AVPlayer* p, const QString& text) {
        // The text becomes the error's detail, so string() returns it in place of the phrase for
        // the code. The player's status is left as it is.
        const AVError e(AVError::ResourceError, text);
        QMetaObject::invokeMethod(
            p, [p, e] { emit p->error(e); }, Qt::QueuedConnection);
    }
    static QStringList journal(const AVPlayer* p) { return p->d->journal; }
    static void clearJournal(AVPlayer* p) { p->d->journal.clear(); }
};

namespace TestControl {

void setRendererFailure(RendererFailure failure) {
    g_rendererFailure = int(failure);
}
RendererFailure rendererFailure() {
    return RendererFailure(g_rendererFailure.load());
}
void raiseStatus(AVPlayer* player, MediaStatus status) {
    TestControlAccess::raiseStatus(player, status);
}
void raiseError(AVPlayer* player, const QString& text) {
    TestControlAccess::raiseError(player, text);
}
QStringList journal(const AVPlayer* player) {
    // A null player gives an empty list, and clearJournal() likewise ignores null.
    return player ? TestControlAccess::journal(player) : QStringList();
}
void clearJournal(AVPlayer* player) {
    if (player) TestControlAccess::clearJournal(player);
}
void setAudioAvailable(bool available) {
    g_audioAvailable = available;
}
// Restores the process-wide switches only. A player's journal is its own and needs clearJournal().
void reset() {
    setRendererFailure(RendererFailure::None);
    setPictureAccepted(false);
    setAudioAvailable(true);
    unregisterExtraDecoders();
}

}  // namespace TestControl
}  // namespace QtAV
