// The media player stand-in over the media core. The core's worker is the
// decode thread: pictures go from it straight to the frame observers; every
// other report is queued to the event thread, which raises the observer
// callbacks in order.
#include <QLoggingCategory>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "mediaplayersdk_internal.h"
#include "mediaplayersdk_view.h"

Q_DECLARE_LOGGING_CATEGORY(lcMediaPlayerSdk)

using namespace KtMediaPlayer;

namespace KtMediaPlayerInternal {

namespace {

// The factory adds 1 to the fetched value, so players count from 1; number 0 stands in the journal
// for a factory call that made none.
std::atomic<int> g_nextNumber{0};

MEDIA_PLAYER_REASON reasonFor(KtMedia::MediaError error) {
    switch (error) {
        case KtMedia::MediaError::None:
            return PLAYER_REASON_NONE;
        case KtMedia::MediaError::InvalidUrl:
            return PLAYER_REASON_INVALID_URL;
        case KtMedia::MediaError::ProtocolNotAllowed:
            return PLAYER_REASON_PROTOCOL_NOT_ALLOWED;
        case KtMedia::MediaError::NotFound:
            return PLAYER_REASON_NOT_FOUND;
        case KtMedia::MediaError::TimedOut:
            return PLAYER_REASON_TIMED_OUT;
        case KtMedia::MediaError::OpenFailed:
            return PLAYER_REASON_OPEN_FAILED;
        case KtMedia::MediaError::NoStream:
            return PLAYER_REASON_NO_STREAM;
        case KtMedia::MediaError::DecoderFailed:
            return PLAYER_REASON_DECODER_FAILED;
        case KtMedia::MediaError::ReadFailed:
            return PLAYER_REASON_READ_FAILED;
    }
    // The switch has no default, which lets the compiler warn about an enumerator without a case;
    // a value outside the enumeration ends up here.
    return PLAYER_REASON_OPEN_FAILED;
}

// A fresh open drops the rest of an earlier one: opens within 30 s of connecting.
constexpr int kDefaultOpenTimeoutMs = 30000;

}  // namespace

// PlayerListener is a private base, so the cast has to be made here, inside a member, where the
// conversion is allowed; make_unique could not do it itself. The core gets the pointer while this
// object is still being built.
MediaPlayer::MediaPlayer(int number)
    : m_number(number),
      m_core(std::make_unique<KtMedia::Player>(static_cast<KtMedia::PlayerListener*>(this))) {
    addLive(this);
}

MediaPlayer::~MediaPlayer() {
    removeLive(this);
}

// Gives every exit of a call one journal entry. The entry is written when the call's work is over,
// so a callback it caused may be journalled first: open() posts the OPENING state before its own
// entry is made.
int MediaPlayer::done(const char* name, std::vector<std::string> args, int result) {
    journal(m_number, false, name, std::move(args), result);
    return result;
}

bool MediaPlayer::refused(const char* name, const KtMediaPlayerTest::Knobs& knobs) const {
    return knobs.refused.count(name) != 0;
}

// True for states 2 to 5. Idle, opening and failed do not count, so a seek after state 100 returns
// PLAYER_ERR_INVALID_STATE.
bool MediaPlayer::opened() const {
    const int s = m_state.load();
    return s == PLAYER_STATE_OPEN_COMPLETED || s == PLAYER_STATE_PLAYING ||
           s == PLAYER_STATE_PAUSED || s == PLAYER_STATE_PLAYBACK_COMPLETED;
}

// The player has two threads that run client code: the event thread for player observers and the
// core's worker for frame observers.
bool MediaPlayer::onOwnThread() const {
    return m_events.isCurrent() || m_core->isWorkerThread();
}

// Stores the state on the calling thread and queues the callback, with the values captured, so
// observers hear each state even if m_state has moved on by then.
void MediaPlayer::setState(MEDIA_PLAYER_STATE state, MEDIA_PLAYER_REASON reason) {
    m_state = state;
    fire("onPlayerStateChanged", {arg(int(state)), arg(int(reason))},
         [state, reason](agora::rtc::IMediaPlayerObserver& o) {
             o.onPlayerStateChanged(state, reason);
         });
}

void MediaPlayer::fire(const std::string& name, std::vector<std::string> args,
                       std::function<void(agora::rtc::IMediaPlayerObserver&)> call) {
    // The task captures `this`, so it must not outlive the player; release() stops the event
    // thread before the delete. The observers are looked up when the task runs: one registered
    // after the post still gets the report, one removed meanwhile does not. The journal entry is
    // made even with no observer registered.
    m_events.post([this, name, args = std::move(args), call = std::move(call)] {
        journal(m_number, true, name, args);
        m_playerObservers.forEach([&](agora::rtc::IMediaPlayerObserver* o) { call(*o); });
    });
}

// ---- Calls ---------------------------------------------------------------------------

int MediaPlayer::initialize(const PlayerContext& context) {
    const KtMediaPlayerTest::Knobs knobs = currentKnobs();
    const std::vector<std::string> args{arg(context.reserved1), arg(context.reserved2)};
    if (refused("initialize", knobs)) return done("initialize", args, PLAYER_ERR_REFUSED);
    // Never cleared again, so one initialize() serves every later open().
    m_initialized = true;
    return done("initialize", args, PLAYER_OK);
}

int MediaPlayer::registerPlayerObserver(agora::rtc::IMediaPlayerObserver* observer) {
    const std::vector<std::string> args{arg(static_cast<const void*>(observer))};
    if (!observer) return done("registerPlayerObserver", args, PLAYER_ERR_INVALID_ARGUMENT);
    if (refused("registerPlayerObserver", currentKnobs()))
        return done("registerPlayerObserver", args, PLAYER_ERR_REFUSED);
    // A repeated registration adds nothing and still returns PLAYER_OK.
    m_playerObservers.add(observer);
    return done("registerPlayerObserver", args, PLAYER_OK);
}

int MediaPlayer::unregisterPlayerObserver(agora::rtc::IMediaPlayerObserver* observer) {
    const std::vector<std::string> args{arg(static_cast<const void*>(observer))};
    if (refused("unregisterPlayerObserver", currentKnobs()))
        return done("unregisterPlayerObserver", args, PLAYER_ERR_REFUSED);
    const bool found = m_playerObservers.remove(observer);
    return done("unregisterPlayerObserver", args, found ? PLAYER_OK : PLAYER_ERR_INVALID_ARGUMENT);
}

int MediaPlayer::setPlayerOption(const char* key, int value) {
    const std::vector<std::string> args{arg(key), arg(value)};
    if (!key) return done("setPlayerOption", args, PLAYER_ERR_INVALID_ARGUMENT);
    if (refused("setPlayerOption", currentKnobs()))
        return done("setPlayerOption", args, PLAYER_ERR_REFUSED);
    if (std::strcmp(key, kOptionEnableReadTimeout) == 0) {
        // Only 1 turns the time-out on; 0, 2 or any other value turns it off.
        m_readTimeout = value == 1;
    } else if (std::strcmp(key, kOptionVideoDecoderType) == 0) {
        // Noted only: this player always decodes in software.
        m_decoderType = value;
    } else {
        // An unknown key is logged and the call still succeeds.
        qCInfo(lcMediaPlayerSdk) << "player option" << key << "=" << value << "not known; ignored";
    }
    return done("setPlayerOption", args, PLAYER_OK);
}

// Callers hold m_controlMutex; otherwise one call could clear m_cancelDelay while another still
// needs it.
void MediaPlayer::stopCore() {
    {
        // The flag is set under the mutex of the wait: a worker that has just tested it but is not
        // yet asleep would otherwise miss the wake-up. It is set before the core is stopped, so a
        // worker held in the delayed open leaves at once instead of sitting out the delay.
        std::lock_guard<std::mutex> lock(m_delayMutex);
        m_cancelDelay = true;
    }
    m_delayWake.notify_all();
    m_core->stop();
    std::lock_guard<std::mutex> lock(m_delayMutex);
    // Reset once the core has stopped, or the next open's delay would be cancelled as soon as it
    // began.
    m_cancelDelay = false;
}

int MediaPlayer::open(const char* url, int64_t startPos) {
    const KtMediaPlayerTest::Knobs knobs = currentKnobs();
    const std::vector<std::string> args{arg(url), arg(startPos)};
    if (refused("open", knobs)) return done("open", args, PLAYER_ERR_REFUSED);
    if (!m_initialized) return done("open", args, PLAYER_ERR_NOT_INITIALIZED);
    if (!url || !*url) return done("open", args, PLAYER_ERR_INVALID_ARGUMENT);
    // Tested before m_controlMutex is taken: the thread that holds it may be stopping the core and
    // waiting for this very worker. The event thread is let through, so a player observer may call
    // open().
    if (m_core->isWorkerThread()) {
        qCWarning(lcMediaPlayerSdk) << "open from a frame callback refused";
        return done("open", args, PLAYER_ERR_INVALID_STATE);
    }
    std::lock_guard<std::mutex> control(m_controlMutex);
    stopCore();
    m_duration = 0;
    // Set before the core starts, because a quick worker could otherwise report OPEN_COMPLETED
    // first and have it overwritten by OPENING.
    setState(PLAYER_STATE_OPENING, PLAYER_REASON_NONE);

    KtMedia::OpenOptions options;
    // With the option on, one knob limits both the open and the reads. With it off, only the open
    // limit is set here and the read limit keeps the default of OpenOptions.
    if (m_readTimeout) {
        options.readTimeoutMs = knobs.readTimeoutMs;
        options.openTimeoutMs = knobs.readTimeoutMs;
    } else {
        options.openTimeoutMs = kDefaultOpenTimeoutMs;
    }
    // A negative start counts as 0: -500 opens at the beginning. The template argument is spelled
    // out because the literal 0 is an int and the types would not match.
    options.startPositionMs = std::max<int64_t>(0, startPos);
    options.positionIntervalMs = knobs.positionIntervalMs;
    options.volume = m_volume;
    options.muted = m_muted;
    qCInfo(lcMediaPlayerSdk).nospace()
        << "player " << m_number << " opens " << KtMedia::loggableUrl(url).c_str() << " at "
        << startPos << " ms (decoder type " << m_decoderType << ", read time-out "
        << options.readTimeoutMs << " ms)";
    m_core->open(url, options);
    return done("open", args, PLAYER_OK);
}

int MediaPlayer::play() {
    if (refused("play", currentKnobs())) return done("play", {}, PLAYER_ERR_REFUSED);
    // Also accepted while opening, when the request goes on to the core. m_state does not change
    // here; PLAYING is set when the core reports it, so getState() right after play() may still
    // give the earlier state.
    if (!opened() && m_state != PLAYER_STATE_OPENING)
        return done("play", {}, PLAYER_ERR_INVALID_STATE);
    m_core->play();
    return done("play", {}, PLAYER_OK);
}

int MediaPlayer::pause() {
    if (refused("pause", currentKnobs())) return done("pause", {}, PLAYER_ERR_REFUSED);
    // Same condition as in play(); PAUSED likewise follows from the core's report.
    if (!opened() && m_state != PLAYER_STATE_OPENING)
        return done("pause", {}, PLAYER_ERR_INVALID_STATE);
    m_core->pause();
    return done("pause", {}, PLAYER_OK);
}

int MediaPlayer::stop() {
    if (refused("stop", currentKnobs())) return done("stop", {}, PLAYER_ERR_REFUSED);
    // On the worker m_controlMutex is left alone, since its holder may be waiting for this worker
    // to end.
    if (m_core->isWorkerThread()) {
        // From a frame callback: the worker ends after it; the next call joins it.
        m_core->stop();
    } else {
        std::lock_guard<std::mutex> control(m_controlMutex);
        stopCore();
    }
    // A second stop() in a row raises no further callback. IDLE is reported from here because
    // onStateChanged() ignores the core's own Idle.
    if (m_state.load() != PLAYER_STATE_IDLE) setState(PLAYER_STATE_IDLE, PLAYER_REASON_NONE);
    return done("stop", {}, PLAYER_OK);
}

int MediaPlayer::seek(int64_t position) {
    const std::vector<std::string> args{arg(position)};
    if (refused("seek", currentKnobs())) return done("seek", args, PLAYER_ERR_REFUSED);
    // Checked before the state, so seek(-1) gives PLAYER_ERR_INVALID_ARGUMENT even with nothing
    // open.
    if (position < 0) return done("seek", args, PLAYER_ERR_INVALID_ARGUMENT);
    if (!opened()) return done("seek", args, PLAYER_ERR_INVALID_STATE);
    // PLAYER_OK means the seek was handed over; how it ended arrives through onSeekFinished().
    m_core->seek(position, KtMedia::SeekMode::Accurate);
    return done("seek", args, PLAYER_OK);
}

int MediaPlayer::mute(bool muted) {
    if (refused("mute", currentKnobs())) return done("mute", {arg(muted)}, PLAYER_ERR_REFUSED);
    // The stored value serves getMute() and the next open(); the call below it serves the media
    // now in the core.
    m_muted = muted;
    m_core->setMuted(muted);
    return done("mute", {arg(muted)}, PLAYER_OK);
}

int MediaPlayer::getMute(bool& muted) {
    if (refused("getMute", currentKnobs())) return done("getMute", {}, PLAYER_ERR_REFUSED);
    muted = m_muted;
    return done("getMute", {arg(bool(muted))}, PLAYER_OK);
}

int MediaPlayer::adjustPlayoutVolume(int volume) {
    const std::vector<std::string> args{arg(volume)};
    if (refused("adjustPlayoutVolume", currentKnobs()))
        return done("adjustPlayoutVolume", args, PLAYER_ERR_REFUSED);
    // 0 and 100 are both accepted; -1 or 101 leaves the stored volume and the core as they were.
    if (volume < 0 || volume > 100)
        return done("adjustPlayoutVolume", args, PLAYER_ERR_INVALID_ARGUMENT);
    m_volume = volume;
    m_core->setVolume(volume);
    return done("adjustPlayoutVolume", args, PLAYER_OK);
}

int MediaPlayer::getPlayoutVolume(int& volume) {
    if (refused("getPlayoutVolume", currentKnobs()))
        return done("getPlayoutVolume", {}, PLAYER_ERR_REFUSED);
    volume = m_volume;
    return done("getPlayoutVolume", {arg(volume)}, PLAYER_OK);
}

int MediaPlayer::getPlayPosition(int64_t& position) {
    if (refused("getPlayPosition", currentKnobs()))
        return done("getPlayPosition", {}, PLAYER_ERR_REFUSED);
    // On an error the caller's variable is left untouched, as in the other getters.
    if (!opened()) return done("getPlayPosition", {}, PLAYER_ERR_INVALID_STATE);
    position = m_core->positionMs();
    return done("getPlayPosition", {arg(position)}, PLAYER_OK);
}

int MediaPlayer::getDuration(int64_t& duration) {
    if (refused("getDuration", currentKnobs())) return done("getDuration", {}, PLAYER_ERR_REFUSED);
    if (!opened()) return done("getDuration", {}, PLAYER_ERR_INVALID_STATE);
    // The value onOpened() stored; open() sets it back to 0, so a length never carries over from
    // earlier media.
    duration = m_duration;
    return done("getDuration", {arg(duration)}, PLAYER_OK);
}

MEDIA_PLAYER_STATE MediaPlayer::getState() {
    // Loaded once, so the journalled and the returned state agree even if another thread changes
    // it in between. The state itself is journalled as the result.
    const MEDIA_PLAYER_STATE state = MEDIA_PLAYER_STATE(m_state.load());
    done("getState", {}, state);
    return state;
}

int MediaPlayer::registerVideoFrameObserver(agora::media::base::IVideoFrameObserver* observer) {
    const std::vector<std::string> args{arg(static_cast<const void*>(observer))};
    if (!observer) return done("registerVideoFrameObserver", args, PLAYER_ERR_INVALID_ARGUMENT);
    if (refused("registerVideoFrameObserver", currentKnobs()))
        return done("registerVideoFrameObserver", args, PLAYER_ERR_REFUSED);
    m_frameObservers.add(observer);
    return done("registerVideoFrameObserver", args, PLAYER_OK);
}

int MediaPlayer::unregisterVideoFrameObserver(agora::media::base::IVideoFrameObserver* observer) {
    const std::vector<std::string> args{arg(static_cast<const void*>(observer))};
    if (refused("unregisterVideoFrameObserver", currentKnobs()))
        return done("unregisterVideoFrameObserver", args, PLAYER_ERR_REFUSED);
    // Blocks while another thread is inside this observer's onFrame.
    const bool found = m_frameObservers.remove(observer);
    return done("unregisterVideoFrameObserver", args,
                found ? PLAYER_OK : PLAYER_ERR_INVALID_ARGUMENT);
}

int MediaPlayer::setView(int view) {
    if (refused("setView", currentKnobs())) return done("setView", {arg(view)}, PLAYER_ERR_REFUSED);
    m_view = view;
    updateView();
    return done("setView", {arg(view)}, PLAYER_OK);
}

int MediaPlayer::setRenderMode(int mode) {
    if (refused("setRenderMode", currentKnobs()))
        return done("setRenderMode", {arg(mode)}, PLAYER_ERR_REFUSED);
    m_renderMode = mode;
    updateView();
    return done("setRenderMode", {arg(mode)}, PLAYER_OK);
}

// Called after either option changes, so their order does not matter. setView(42) alone makes no
// target; setRenderMode(kRenderIntoView) then creates one for 42, a repeated setView(42) keeps it,
// and setView(0) drops it.
void MediaPlayer::updateView() {
    const int view = m_view;
    const bool paint = view != 0 && m_renderMode == kRenderIntoView;
    // Declared before the lock, so it is destroyed after the mutex is released: if this is the
    // last reference, the old target is torn down without holding up the worker in onVideoFrame().
    std::shared_ptr<ViewTarget> old;
    std::lock_guard<std::mutex> lock(m_viewMutex);
    if (paint && m_viewTarget && m_viewTarget->viewId() == view) return;
    old = std::move(m_viewTarget);
    if (paint) m_viewTarget = ViewTarget::create(view);
}

int MediaPlayer::release(bool sync) {
    // On one of its own threads the player would have to join itself, and the object would be
    // deleted beneath the running callback.
    if (onOwnThread()) {
        qCWarning(lcMediaPlayerSdk) << "release from a callback of player" << m_number << "refused";
        return done("release", {arg(sync)}, PLAYER_ERR_INVALID_STATE);
    }
    {
        // The lock ends with this block, before the event thread is joined: a callback running
        // there may be waiting for m_controlMutex in open() or stop(), and the join would then
        // never return.
        std::lock_guard<std::mutex> control(m_controlMutex);
        stopCore();
    }
    // Queued callbacks are dropped; a running one ends before the join returns.
    m_events.stop();
    {
        // An open made by that last callback ends here too.
        std::lock_guard<std::mutex> control(m_controlMutex);
        stopCore();
    }
    {
        std::lock_guard<std::mutex> lock(m_viewMutex);
        m_viewTarget.reset();
    }
    // deliverForTest() calls frame observers on its caller's thread, which the joins above do not
    // cover; clear() waits for a callback still running there.
    m_playerObservers.clear();
    m_frameObservers.clear();
    done("release", {arg(sync)}, PLAYER_OK);
    // No member may be touched from here on. The journal entry, which reads m_number, comes
    // before, and the lock guards above have already left their blocks.
    delete this;
    return PLAYER_OK;
}

// ---- The core's reports (worker thread) ------------------------------------------------

void MediaPlayer::onOpened(const KtMedia::MediaInfo& info) {
    m_duration = info.durationMs;
}

void MediaPlayer::onStateChanged(KtMedia::PlayerState state, KtMedia::MediaError error) {
    switch (state) {
        case KtMedia::PlayerState::Ready: {
            // A positive delay holds the worker right here, so the player stays in OPENING
            // meanwhile: play() is accepted, seek() is not.
            const int delayMs = currentKnobs().openDelayMs;
            if (delayMs > 0) {
                std::unique_lock<std::mutex> lock(m_delayMutex);
                m_delayWake.wait_for(lock, std::chrono::milliseconds(delayMs),
                                     [this] { return m_cancelDelay; });
                // A cancelled open never reports OPEN_COMPLETED; whoever stopped the core sets the
                // next state.
                if (m_cancelDelay) return;
            }
            setState(PLAYER_STATE_OPEN_COMPLETED, PLAYER_REASON_NONE);
            break;
        }
        case KtMedia::PlayerState::Playing:
            setState(PLAYER_STATE_PLAYING, PLAYER_REASON_NONE);
            break;
        case KtMedia::PlayerState::Paused:
            setState(PLAYER_STATE_PAUSED, PLAYER_REASON_NONE);
            break;
        case KtMedia::PlayerState::Ended:
            setState(PLAYER_STATE_PLAYBACK_COMPLETED, PLAYER_REASON_NONE);
            break;
        case KtMedia::PlayerState::Failed:
            setState(PLAYER_STATE_FAILED, reasonFor(error));
            break;
        case KtMedia::PlayerState::Idle:
        case KtMedia::PlayerState::Opening:
            break;  // open() and stop() report these themselves
    }
}

void MediaPlayer::onPosition(int64_t positionMs) {
    // The position is captured by value, because the lambda runs later on the event thread.
    fire("onPositionChanged", {arg(positionMs)},
         [positionMs](agora::rtc::IMediaPlayerObserver& o) { o.onPositionChanged(positionMs); });
}

void MediaPlayer::onSeekFinished(int64_t, bool ok) {
    const KtMediaPlayerTest::Knobs knobs = currentKnobs();
    // The event is dropped, not kept for later.
    if (knobs.holdSeekEvents) return;
    // The condition is (ok && !knobs.seekError): a good seek with the seekError knob set reports
    // PLAYER_EVENT_SEEK_ERROR, and a failed seek does so whatever the knob says.
    const MEDIA_PLAYER_EVENT event =
        ok && !knobs.seekError ? PLAYER_EVENT_SEEK_COMPLETE : PLAYER_EVENT_SEEK_ERROR;
    fire("onPlayerEvent", {arg(int(event))},
         [event](agora::rtc::IMediaPlayerObserver& o) { o.onPlayerEvent(event); });
}

void MediaPlayer::onVideoFrame(const KtMedia::VideoFrame& frame) {
    agora::media::base::VideoFrame out;
    out.width = frame.width;
    out.height = frame.height;
    out.yStride = frame.stride[0];
    out.uStride = frame.stride[1];
    out.vStride = frame.stride[2];
    // The observer's frame type has non-const plane pointers, hence the casts. No pixels are
    // copied here, so without stride padding the observers look straight at the core's picture.
    out.yBuffer = const_cast<uint8_t*>(frame.data[0]);
    out.uBuffer = const_cast<uint8_t*>(frame.data[1]);
    out.vBuffer = const_cast<uint8_t*>(frame.data[2]);
    out.renderTimeMs = frame.ptsMs;
    deliver(out, currentKnobs());
    std::shared_ptr<ViewTarget> view;
    {
        // Only the pointer is copied under the lock. Painting runs unlocked, so setView() need not
        // wait for it, and the copy keeps the target alive until present() returns. The view gets
        // the core's frame, without the padding or format knobs applied.
        std::lock_guard<std::mutex> lock(m_viewMutex);
        view = m_viewTarget;
    }
    if (view) view->present(frame);
}

// Runs the frame observers on the calling thread, past the core and the view.
void MediaPlayer::deliverForTest(const agora::media::base::VideoFrame& frame) {
    deliver(frame, currentKnobs());
}

// The frame is taken by value, so new strides and plane pointers stay out of the caller's
// structure.
void MediaPlayer::deliver(agora::media::base::VideoFrame frame,
                          const KtMediaPlayerTest::Knobs& knobs) {
    // Changes the label only; the plane bytes are not converted.
    frame.type = agora::media::base::VIDEO_PIXEL_FORMAT(knobs.frameFormat);
    std::vector<uint8_t> padded;
    if (knobs.stridePadding > 0 && frame.yBuffer && frame.width > 0 && frame.height > 0) {
        // Copies with wider rows, the picture unchanged.
        const int rows[3] = {frame.height, (frame.height + 1) / 2, (frame.height + 1) / 2};
        // Chroma sizes round up, so odd pictures keep their last column and row. A 5x3 frame has
        // rows 3, 2, 2 and widths 5, 3, 3; with a padding of 4 the strides become 9, 7, 7, the
        // offsets 0, 27, 41 and the total 55 bytes.
        const int widths[3] = {frame.width, (frame.width + 1) / 2, (frame.width + 1) / 2};
        int* strides[3] = {&frame.yStride, &frame.uStride, &frame.vStride};
        uint8_t** planes[3] = {&frame.yBuffer, &frame.uBuffer, &frame.vBuffer};
        size_t offsets[3];
        size_t total = 0;
        for (int i = 0; i < 3; ++i) {
            offsets[i] = total;
            total += size_t(widths[i] + knobs.stridePadding) * size_t(rows[i]);
        }
        // Sized once, before pointers into it are handed out, as a later growth would move the
        // bytes. The padding stays 0.
        padded.assign(total, 0);
        for (int i = 0; i < 3; ++i) {
            const int stride = widths[i] + knobs.stridePadding;
            // Reads with the old stride and writes with the new one, so the frame's pointer and
            // stride are replaced only after the whole plane is copied.
            for (int r = 0; r < rows[i]; ++r)
                std::memcpy(padded.data() + offsets[i] + size_t(r) * size_t(stride),
                            *planes[i] + size_t(r) * size_t(*strides[i]), size_t(widths[i]));
            *planes[i] = padded.data() + offsets[i];
            *strides[i] = stride;
        }
    }
    // The calls finish before `padded` goes out of scope, so an observer that wants the picture
    // later must copy it. All observers get the same frame object: a field changed by one is seen
    // by the next.
    m_frameObservers.forEach(
        [&frame](agora::media::base::IVideoFrameObserver* o) { o->onFrame(&frame); });
}

KtMediaPlayerTest::FrameCounts MediaPlayer::frameCounts() const {
    const KtMedia::PlayerStats s = m_core->stats();
    KtMediaPlayerTest::FrameCounts counts;
    counts.decoded = s.decodedFrames;
    counts.delivered = s.deliveredFrames;
    counts.dropped = s.droppedFrames;
    counts.seekSkipped = s.seekSkippedFrames;
    return counts;
}

}  // namespace KtMediaPlayerInternal

extern "C" KTVO_MEDIAPLAYERSDK_API KtMediaPlayer::IMediaPlayer* createAgoraMediaPlayer() {
    using namespace KtMediaPlayerInternal;
    // Tested before a number is drawn, so a refused creation leaves no gap in the numbering.
    if (currentKnobs().nullFactory) {
        journal(0, false, "createAgoraMediaPlayer", {"null"}, PLAYER_ERR_REFUSED);
        return nullptr;
    }
    // The atomic increment gives players created at the same time different numbers.
    const int number = g_nextNumber.fetch_add(1) + 1;
    MediaPlayer* player = new MediaPlayer(number);
    journal(number, false, "createAgoraMediaPlayer", {}, PLAYER_OK);
    // The caller owns the player and must end it with release(); the interface's destructor is
    // protected, so it cannot be deleted directly.
    return player;
}
