// The player and its worker. The worker thread owns every FFmpeg object and
// the audio sink of one open; the controlling threads only queue commands,
// set the abort flag and read the published snapshot (atomics).
#include <QLoggingCategory>

#include <pthread.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include "mediacore.h"
#include "mediacore_ffmpeg.h"
#include "mediacore_sink.h"

// Plays one media source on a worker thread and reports pictures, positions and state changes to a
// listener. The control calls queue commands; the worker applies them between steps, and a step
// tops up the audio sink, decodes the next picture, and shows, drops or waits for it by the media
// clock. A seek is the common path for start position, repeat and replay: it flushes the decoders,
// queues and sink, then sets the clocks again. Stopping needs both the quit flag, which ends the
// worker's waiting, and the abort flag, which breaks a blocking FFmpeg call, before the thread is
// joined.
Q_LOGGING_CATEGORY(lcMediaPlayer, "ktvo.mediacore.player")

namespace KtMedia {

using namespace Internal;

namespace {

using Steady = std::chrono::steady_clock;

// Raised before a worker is created and lowered after its Session is destroyed, so a worker still
// freeing its decoders and sink is counted as live.
std::atomic<int> g_liveThreads{0};

// As a stop position this lies above any timestamp, so the "reached the stop" comparisons stay
// false and a minimum with the duration yields the duration, with no special case needed.
constexpr int64_t kNoLimit = std::numeric_limits<int64_t>::max();
constexpr int64_t kAudioFillUs = 300000;   // keep this much queued in the sink
constexpr int64_t kAudioLowUs = 150000;    // refill below this
constexpr int64_t kMaxWaitUs = 20000;      // the worker looks again at least this often
constexpr size_t kMaxQueuedPackets = 512;  // of the stream not being looked for

// The lower bound also keeps the speed away from zero, which matters because waits and audio cuts
// are divided by it. A request of 10 becomes 4, a request of 0 becomes 0.25.
double clampSpeed(double speed) {
    return std::min(4.0, std::max(0.25, speed));
}

// One queued request. The type decides which field counts: value carries milliseconds, a repeat
// count, a volume or a 0/1 mute flag, real carries the speed, and mode is read for Seek alone.
struct Command {
    enum Type { Play, Pause, Seek, Speed, Repeat, StartPosition, StopPosition, Volume, Mute };
    Type type;
    int64_t value = 0;
    double real = 0;
    SeekMode mode = SeekMode::Accurate;
};

// Media time that runs with the wall clock at a speed while started.
class SteadyClock {
public:
    int64_t now() const {
        if (!m_running) return m_baseUs;
        const int64_t us =
            std::chrono::duration_cast<std::chrono::microseconds>(Steady::now() - m_baseTime)
                .count();
        // Wall time since the base is scaled by the speed: with a base of 10 s and 2 s elapsed at
        // speed 1.5, the result is 13 s.
        return m_baseUs + int64_t(double(us) * m_speed);
    }
    // Moves the media time without starting or stopping the clock, so a seek can use it both while
    // playing and while paused.
    void set(int64_t us) {
        m_baseUs = us;
        m_baseTime = Steady::now();
    }
    void start() {
        // A second start must not move the base time, or the time run since the first one would be
        // lost.
        if (m_running) return;
        m_baseTime = Steady::now();
        m_running = true;
    }
    void pause() {
        // The time is read while the clock still counts as running; with the two lines swapped,
        // now() would return the old base and lose the time since the last start.
        m_baseUs = now();
        m_running = false;
    }
    // Rebases first, so the time already elapsed is counted at the old speed and the new one
    // applies from this moment on. Otherwise a change would make the position jump.
    void setSpeed(double speed) {
        set(now());
        m_speed = speed;
    }

private:
    int64_t m_baseUs = 0;
    Steady::time_point m_baseTime = Steady::now();
    double m_speed = 1.0;
    bool m_running = false;
};

// Owns its packets: those still queued are freed by clear() or the destructor, while a packet
// popped by feed() becomes feed()'s to free.
struct PacketQueue {
    std::deque<AVPacket*> packets;
    ~PacketQueue() { clear(); }
    void clear() {
        for (AVPacket* p : packets) av_packet_free(&p);
        packets.clear();
    }
};

}  // namespace

namespace Internal {
void threadStarted() {
    g_liveThreads.fetch_add(1);
}
void threadEnded() {
    g_liveThreads.fetch_sub(1);
}
}  // namespace Internal

int liveThreads() {
    return g_liveThreads.load();
}

// ---- Shared between the controlling threads and the worker ------------------------

namespace Internal {

// Outlives the Session that refers to it: the thread holds a plain pointer to this object, so it
// may be deleted only after the worker has been joined.
class PlayerShared {
public:
    explicit PlayerShared(PlayerListener* l) : listener(l) {}

    PlayerListener* listener;

    std::mutex controlMutex;  // open() and stop() one at a time
    std::thread worker;
    // Written by the worker itself as its first act, and compared in isWorkerThread() to recognise
    // calls made from inside a listener callback. The default id stands for no worker.
    std::atomic<std::thread::id> workerId{std::thread::id()};

    std::mutex mutex;  // the command queue
    std::condition_variable wake;
    std::deque<Command> commands;
    // Ends the worker's loop and its waits. Guarded by the mutex together with active, which tells
    // post() whether a worker is there to receive commands.
    bool quit = false;
    bool active = false;

    Interrupt interrupt;

    std::atomic<int> state{int(PlayerState::Idle)};
    std::atomic<int> error{int(MediaError::None)};
    std::atomic<int64_t> position{0};
    std::atomic<int64_t> duration{0};
    std::atomic<int> round{0};
    std::atomic<int64_t> decoded{0}, delivered{0}, dropped{0}, skipped{0}, samples{0};
    mutable std::mutex infoMutex;
    MediaInfo info;

    // Commands sent before open() or after stop() are dropped, not kept for the next open. The
    // flags are tested under the same lock as the push, so a command cannot slip in behind a stop.
    void post(const Command& command) {
        std::lock_guard<std::mutex> lock(mutex);
        if (!active || quit) return;
        commands.push_back(command);
        wake.notify_one();
    }
    // The worker's side: false once it must end.
    bool take(std::deque<Command>& out) {
        std::lock_guard<std::mutex> lock(mutex);
        // Swapping keeps the lock short: the commands run later without it, so controlling threads
        // can go on posting during a long seek. The caller must hand in an empty queue, as its
        // contents would become pending commands.
        out.swap(commands);
        return !quit;
    }
    // A negative time waits until a command or quit arrives. The predicate is tested under the
    // mutex, so a command posted between take() and this call ends the wait at once.
    void waitFor(int64_t us) {
        std::unique_lock<std::mutex> lock(mutex);
        auto ready = [this] { return quit || !commands.empty(); };
        if (us < 0)
            wake.wait(lock, ready);
        else
            wake.wait_for(lock, std::chrono::microseconds(us), ready);
    }
    bool quitting() {
        std::lock_guard<std::mutex> lock(mutex);
        return quit;
    }
    // Called by open() after the old worker was joined and before the new one starts, so no worker
    // is updating the counters meanwhile.
    void resetSnapshot() {
        position = 0;
        duration = 0;
        round = 0;
        decoded = delivered = dropped = skipped = samples = 0;
        error = int(MediaError::None);
        std::lock_guard<std::mutex> lock(infoMutex);
        info = MediaInfo();
    }
};

}  // namespace Internal

// ---- The worker -------------------------------------------------------------------

namespace {

// Everything one open needs, created, used and destroyed on the worker thread. Its members
// therefore need no locks; what other threads may read goes through the PlayerShared reference.
class Session {
public:
    Session(PlayerShared& owner, std::string url, OpenOptions options)
        : d(owner), m_url(std::move(url)), m_opt(std::move(options)) {
        m_speed = clampSpeed(m_opt.speed);
        m_clock.setSpeed(m_speed);
        m_startUs = std::max<int64_t>(0, m_opt.startPositionMs) * 1000;
        m_stopUs = m_opt.stopPositionMs < 0 ? kNoLimit : m_opt.stopPositionMs * 1000;
        m_volume = std::min(100, std::max(0, m_opt.volume));
        m_muted = m_opt.muted;
        m_repeat = m_opt.repeat;
        m_audioConverter.setSpeed(m_speed);
        d.interrupt.stallNoticeMs = std::max(0, m_opt.stallNoticeMs);
        d.interrupt.stallOpaque = &d;
        // FFmpeg is still inside a blocking call when this runs, so the listener is called in the
        // middle of a read, a seek or the opening. The lambda captures nothing, as it has to
        // become a plain function pointer.
        d.interrupt.stallHook = [](void* opaque, bool stalled) {
            static_cast<PlayerShared*>(opaque)->listener->onStalled(stalled);
        };
    }
    // The sink goes first because its thread must have ended before the rest is taken down; the
    // demuxer context is closed last, after the decoders. FFmpeg's free functions accept null
    // pointers, so a Session whose open() failed halfway is destroyed the same way.
    ~Session() {
        m_sink.reset();  // joins the sink's thread
        av_frame_free(&m_pending);
        av_frame_free(&m_lastSkipped);
        av_frame_free(&m_frame);
        av_packet_free(&m_packet);
        m_videoQueue.clear();
        m_audioQueue.clear();
        avcodec_free_context(&m_video);
        avcodec_free_context(&m_audio);
        if (m_fmt) avformat_close_input(&m_fmt);
    }

    void run();

private:
    // Lifecycle.
    bool open();
    void setState(PlayerState state, MediaError error = MediaError::None);
    void fail(MediaError error, const std::string& detail);
    void apply(const Command& command);
    void play();
    void pause();
    int64_t step();
    int64_t stepUnpaced();
    void endOfRun();

    // Demuxing and decoding.
    bool readPacket();
    // The decoder wants input: its next packet, reading on, or the drain at
    // the end. False when there is none now, or (eof set) ever.
    bool feed(AVCodecContext* codec, PacketQueue& own, const PacketQueue& other, bool& flushed,
              bool& eof);
    bool decodeVideo();
    bool decodeAudio();
    void fillAudio();
    void deliverPending();
    void dropPending(std::atomic<int64_t>& counter);
    bool seekTo(int64_t targetUs, SeekMode mode, bool report);
    void flushAll();

    // Time.
    int64_t toUs(int64_t pts, AVRational base) const {
        // Media time starts at 0 here even when the container's does not: with a start time of 1.4
        // s, a timestamp of 1.48 s becomes 80000 us. seekTo() adds the same offset back.
        return av_rescale_q(pts, base, AV_TIME_BASE_Q) - m_startTimeUs;
    }
    int64_t clockUs();
    void publishPosition(int64_t us, bool report);
    // A picture still pending keeps the video alive after the decoder has run dry, so the last
    // picture is shown before the run ends.
    bool videoDone() const { return !m_video || m_videoStopped || (m_videoEof && !m_pending); }
    bool audioDone() const {
        // At the end of the stream, converted samples may still wait for room in the sink, and
        // they count as not done. A reached stop position needs no such test, because
        // decodeAudio() is called only once m_pcm is used up.
        return !m_audioOn || m_audioStopped || (m_audioEof && m_pcmOffset >= m_pcm.size());
    }
    bool playing() const { return PlayerState(d.state.load()) == PlayerState::Playing; }
    // All audio written has been played, or should have been by now: a device
    // that never reports itself empty does not hold the end back.
    bool audioDrained(Steady::time_point now) {
        if (!m_sink) return true;
        const int64_t queued = m_sink->queuedUs();
        if (queued <= 1000) return true;
        // Set once per drain, with half a second of grace: 300000 us queued allows 800 ms from
        // now. Pausing and flushing clear it, so time spent paused does not count against the
        // device.
        if (m_drainDeadline == Steady::time_point())
            m_drainDeadline = now + std::chrono::microseconds(queued + 500000);
        return now >= m_drainDeadline;
    }

    PlayerShared& d;
    const std::string m_url;
    OpenOptions m_opt;

    AVFormatContext* m_fmt = nullptr;
    AVCodecContext* m_video = nullptr;
    AVCodecContext* m_audio = nullptr;
    int m_videoIndex = -1;
    int m_audioIndex = -1;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    AVFrame* m_pending = nullptr;      // the next picture, not yet due
    AVFrame* m_lastSkipped = nullptr;  // on the way to an accurate seek target
    int64_t m_lastSkippedUs = 0;
    // Keeps its value after the picture is delivered, as the next picture without a timestamp is
    // placed one frame duration after it.
    int64_t m_pendingUs = 0;
    int64_t m_pendingIndex = 0;
    PacketQueue m_videoQueue;
    PacketQueue m_audioQueue;
    I420Converter m_i420;
    AudioConverter m_audioConverter;
    std::unique_ptr<AudioSink> m_sink;
    AudioFormat m_sinkFormat;
    bool m_audioOn = false;  // an audio stream and a sink for it

    bool m_demuxEof = false;
    bool m_videoEof = false;
    bool m_audioEof = false;
    bool m_videoFlushed = false;  // the empty packet that drains the decoder was sent
    bool m_audioFlushed = false;
    bool m_videoStopped = false;  // the stop position was reached
    bool m_audioStopped = false;
    // Set once and kept for the life of the Session. The decoding loops and the command loop test
    // it, so after a failure the worker just waits to be told to quit.
    bool m_failed = false;

    int64_t m_startTimeUs = 0;
    int64_t m_durationUs = 0;
    int64_t m_frameUs = 40000;
    int64_t m_startUs = 0;
    int64_t m_stopUs = kNoLimit;
    // Pictures that end at or before this time are decoded but not shown. The smallest int64 value
    // means that nothing is skipped.
    int64_t m_videoSkipUntilUs = std::numeric_limits<int64_t>::min();
    int64_t m_audioSkipUntilUs = std::numeric_limits<int64_t>::min();
    int m_repeat = 0;
    double m_speed = 1.0;
    int m_volume = 100;
    bool m_muted = false;

    std::vector<uint8_t> m_pcm;  // converted samples not yet in the sink
    size_t m_pcmOffset = 0;
    int64_t m_pcmStartUs = 0;   // media time of m_pcm[0]
    int64_t m_audioNextUs = 0;  // media time after the last decoded audio frame
    int64_t m_audioEndUs = 0;   // media time at the end of what the sink holds
    bool m_audioClockValid = false;

    SteadyClock m_clock;
    int64_t m_positionUs = 0;
    Steady::time_point m_nextReport = Steady::now();
    Steady::time_point m_drainDeadline;  // set once the last audio is in the sink
};

// Opens the media, then alternates between applying queued commands and one playback step. A
// step's result is the time to wait: 0 goes straight back to the commands, a negative value sleeps
// until one arrives. Commands posted during opening are held until it is over, so play() right
// after open() works.
void Session::run() {
    setState(PlayerState::Opening);
    if (open()) {
        setState(PlayerState::Ready);
    }
    std::deque<Command> commands;
    while (d.take(commands)) {
        for (const Command& c : commands) {
            // After a failure or an abort the rest of the batch is thrown away, since the FFmpeg
            // objects may no longer be usable.
            if (m_failed || d.interrupt.abort.load()) break;
            apply(c);
        }
        commands.clear();
        if (d.interrupt.abort.load()) break;
        int64_t waitUs = -1;
        if (!m_failed && playing()) waitUs = m_opt.pacing == Pacing::None ? stepUnpaced() : step();
        if (waitUs != 0) d.waitFor(waitUs);
    }
}

// Opens the input and its decoders, publishes what was found, then moves to the start position or
// shows a preview picture. False leaves the Session failed; run() then keeps waiting for quit
// rather than returning.
bool Session::open() {
    std::string detail;
    const MediaError error = openInput(m_url, m_opt, d.interrupt, &m_fmt, &detail);
    if (error != MediaError::None) {
        fail(error, detail);
        return false;
    }
    m_startTimeUs = m_fmt->start_time == AV_NOPTS_VALUE ? 0 : m_fmt->start_time;
    m_durationUs = m_fmt->duration == AV_NOPTS_VALUE ? 0 : std::max<int64_t>(0, m_fmt->duration);

    MediaInfo info;
    info.durationMs = m_durationUs / 1000;
    info.seekable = m_fmt->pb ? (m_fmt->pb->seekable & AVIO_SEEKABLE_NORMAL) != 0 : false;
    info.formatName = m_fmt->iformat && m_fmt->iformat->name ? m_fmt->iformat->name : "";

    if (m_opt.video) {
        const int index = av_find_best_stream(m_fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        // A cover picture of an audio file is no video.
        if (index >= 0 && !(m_fmt->streams[index]->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
            AVStream* stream = m_fmt->streams[index];
            m_video = openDecoder(stream, m_opt.decoderThreads);
            if (m_video) {
                m_videoIndex = index;
                info.hasVideo = true;
                info.width = stream->codecpar->width;
                info.height = stream->codecpar->height;
                info.frameRate = av_q2d(av_guess_frame_rate(m_fmt, stream, nullptr));
                // 25 frames per second give 40000 us, 50 give 20000. With an unknown rate the
                // default of 40000 stays, and the skip and lateness rules work with that.
                if (info.frameRate > 0) m_frameUs = int64_t(1000000 / info.frameRate);
                info.videoCodec = avcodec_get_name(stream->codecpar->codec_id);
            }
        }
    }
    // Sound needs real-time pacing: without it, pictures are handed out as fast as they decode and
    // there is no clock for audio to follow. The audio packets are then dropped in readPacket().
    if (m_opt.audio && m_opt.audioSink != AudioSinkKind::None && m_opt.pacing == Pacing::Clock) {
        const int index =
            av_find_best_stream(m_fmt, AVMEDIA_TYPE_AUDIO, -1, m_videoIndex, nullptr, 0);
        if (index >= 0) {
            AVStream* stream = m_fmt->streams[index];
            m_audio = openDecoder(stream, 1);
            if (m_audio) {
                m_audioIndex = index;
                info.hasAudio = true;
                info.sampleRate = stream->codecpar->sample_rate;
                info.channels = stream->codecpar->ch_layout.nb_channels;
                info.audioCodec = avcodec_get_name(stream->codecpar->codec_id);
                m_audioOn = true;
            }
        }
    }
    if (!m_video && !m_audio) {
        // Tells the two reasons apart: a video or audio stream that exists but was not opened is a
        // decoder failure, none at all is a missing stream.
        bool anyStream = false;
        for (unsigned i = 0; i < m_fmt->nb_streams; ++i) {
            const AVMediaType type = m_fmt->streams[i]->codecpar->codec_type;
            anyStream = anyStream || type == AVMEDIA_TYPE_VIDEO || type == AVMEDIA_TYPE_AUDIO;
        }
        fail(anyStream ? MediaError::DecoderFailed : MediaError::NoStream, "no playable stream");
        return false;
    }
    m_packet = av_packet_alloc();
    m_frame = av_frame_alloc();
    if (!m_packet || !m_frame) {
        fail(MediaError::OpenFailed, "out of memory");
        return false;
    }
    // Duration and info are published before onOpened(), so a listener that asks the player from
    // inside that callback already gets the new values.
    d.duration = info.durationMs;
    {
        std::lock_guard<std::mutex> lock(d.infoMutex);
        d.info = info;
    }
    qCInfo(lcMediaPlayer).nospace()
        << "opened " << loggableUrl(m_url).c_str() << ": " << info.formatName.c_str() << " "
        << info.durationMs << " ms, video " << info.videoCodec.c_str() << " " << info.width << "x"
        << info.height << ", audio " << info.audioCodec.c_str();
    d.listener->onOpened(info);
    if (m_startUs > 0) {
        if (!seekTo(m_startUs, SeekMode::Accurate, false) && !m_failed)
            qCWarning(lcMediaPlayer) << "start position" << m_startUs / 1000 << "ms not reached";
    } else if (m_video && m_opt.previewFrame && m_opt.pacing == Pacing::Clock) {
        // Shows the first picture while the state is still Opening; play() then goes on with the
        // second one.
        if (decodeVideo()) deliverPending();
    }
    return !m_failed;
}

// The atomics are written before the callback, so a listener that calls state() or error() from it
// sees the new values. Setting a state without an error clears the last one.
void Session::setState(PlayerState state, MediaError error) {
    d.state = int(state);
    d.error = int(error);
    d.listener->onStateChanged(state, error);
}

// Only the first failure is reported. The flag is set even during an abort, so the decoding loops
// end, but then neither log nor state change follows.
void Session::fail(MediaError error, const std::string& detail) {
    if (m_failed) return;
    m_failed = true;
    if (m_sink) m_sink->setPaused(true);
    // An abort is stop() at work, not a failure of the media.
    if (d.interrupt.abort.load()) return;
    qCWarning(lcMediaPlayer).nospace()
        << "playback of " << loggableUrl(m_url).c_str() << " failed (" << errorName(error)
        << "): " << detail.c_str();
    setState(PlayerState::Failed, error);
}

void Session::apply(const Command& c) {
    switch (c.type) {
        case Command::Play:
            play();
            break;
        case Command::Pause:
            pause();
            break;
        case Command::Seek:
            // A negative target is taken as 0. The final argument asks for the listener's seek
            // notices, which the internal seeks for start, repeat and replay leave out.
            seekTo(std::max<int64_t>(0, c.value) * 1000, c.mode, true);
            break;
        case Command::Speed:
            m_speed = clampSpeed(c.real);
            // Clock and resampler must get the same speed as m_speed, which converts between sink
            // time and media time in clockUs() and fillAudio().
            m_clock.setSpeed(m_speed);
            m_audioConverter.setSpeed(m_speed);
            break;
        case Command::Repeat:
            m_repeat = int(c.value);
            break;
        case Command::StartPosition:
            // Takes effect at the next repeat or replay; the current run is not moved.
            m_startUs = std::max<int64_t>(0, c.value) * 1000;
            break;
        case Command::StopPosition:
            m_stopUs = c.value < 0 ? kNoLimit : c.value * 1000;
            break;
        case Command::Volume:
            // The gain is applied when samples are converted, so what already lies in m_pcm or in
            // the sink is still heard at the old volume.
            m_volume = int(std::min<int64_t>(100, std::max<int64_t>(0, c.value)));
            break;
        case Command::Mute:
            m_muted = c.value != 0;
            break;
    }
}

// Starts or resumes. From Ended it first goes back to the start position and clears the round
// count; if that seek is refused, the state stays Ended. Calls while playing or after a failure do
// nothing.
void Session::play() {
    const PlayerState state = PlayerState(d.state.load());
    if (state == PlayerState::Playing || state == PlayerState::Failed) return;
    if (state == PlayerState::Ended) {
        d.round = 0;
        if (!seekTo(m_startUs, SeekMode::Accurate, false)) return;
    }
    // The sink is made at the first play, so a player that is only opened for a preview takes no
    // audio device. Later pauses and seeks keep the same sink.
    if (m_audioOn && !m_sink) {
        m_sink = createAudioSink(m_opt.audioSink);
        m_sinkFormat.sampleRate = m_audio->sample_rate > 0 ? m_audio->sample_rate : 48000;
        m_sinkFormat.channels = 2;
        if (!m_sink || !m_sink->start(m_sinkFormat)) {
            qCWarning(lcMediaPlayer) << "audio device did not start; playing with a silent clock";
            // The silent sink takes samples like a real one, so audio is still decoded and the
            // clock still follows it. The rate is set again because the failed start had access to
            // the format.
            m_sink = createNullSink();
            m_sinkFormat.sampleRate = m_audio->sample_rate > 0 ? m_audio->sample_rate : 48000;
            m_sink->start(m_sinkFormat);
        }
        // Comes after start(), so the converter is aimed at the format the sink was really started
        // with.
        m_audioConverter.setTarget(m_sinkFormat.sampleRate, m_sinkFormat.channels);
        qCInfo(lcMediaPlayer) << "audio sink" << m_sink->name() << m_sinkFormat.sampleRate << "Hz";
    }
    if (m_sink) m_sink->setPaused(false);
    m_clock.start();
    m_nextReport = Steady::now();
    setState(PlayerState::Playing);
}

void Session::pause() {
    const PlayerState state = PlayerState(d.state.load());
    if (state == PlayerState::Playing) {
        // The position is taken before anything is halted, and then set on the clock, because it
        // may have come from the audio queue and not from the steady clock.
        m_positionUs = clockUs();
        m_clock.pause();
        m_clock.set(m_positionUs);
        if (m_sink) m_sink->setPaused(true);
        m_drainDeadline = Steady::time_point();
        publishPosition(m_positionUs, false);
        setState(PlayerState::Paused);
    } else if (state == PlayerState::Ready) {
        setState(PlayerState::Paused);
    }
}

// Media time now. With audio it is the end of what was written minus what is still queued: an end
// of 10.3 s with 300 ms queued gives 10.0 s, or 9.7 s at speed 2, where the queue covers twice as
// much media. Without valid audio the steady clock answers.
int64_t Session::clockUs() {
    if (m_sink && m_audioClockValid && m_opt.clock == ClockMode::Auto) {
        const int64_t queued = m_sink->queuedUs();
        // An empty sink while audio is still to come holds the time at the last written sample, so
        // the pictures wait for the sound. With audio finished and played out, the steady clock
        // runs on.
        if (queued > 0 || !audioDone()) {
            const int64_t us = m_audioEndUs - int64_t(double(queued) * m_speed);
            m_clock.set(us);  // the steady clock takes over seamlessly when audio ends
            return us;
        }
    }
    return m_clock.now();
}

void Session::publishPosition(int64_t us, bool report) {
    int64_t ms = std::max<int64_t>(0, us) / 1000;
    // Keeps the position within a known duration even if the clock has run a little past the last
    // picture.
    if (m_durationUs > 0) ms = std::min(ms, m_durationUs / 1000);
    d.position = ms;
    if (report && m_opt.positionIntervalMs > 0) d.listener->onPosition(ms);
}

// One round of paced playback: audio first, so the clock is fresh, then the next picture, then the
// decision about it. Returns microseconds to wait, 0 to be called again at once, or -1 after a
// failure.
int64_t Session::step() {
    if (m_audioOn) fillAudio();
    if (m_failed) return -1;
    if (m_video && !m_pending && !videoDone()) decodeVideo();
    if (m_failed) return -1;

    const int64_t now = clockUs();
    m_positionUs = std::max<int64_t>(0, now);
    const Steady::time_point wallNow = Steady::now();
    const bool tick = m_opt.positionIntervalMs > 0 && wallNow >= m_nextReport;
    if (tick) m_nextReport = wallNow + std::chrono::milliseconds(m_opt.positionIntervalMs);
    publishPosition(m_positionUs, tick);

    int64_t waitUs = kMaxWaitUs;
    if (m_pending) {
        // The picture at the stop position itself is no longer shown. It counts as skipped, not
        // dropped, since it was not late.
        if (m_pendingUs >= m_stopUs) {
            dropPending(d.skipped);
            m_videoStopped = true;
            return 0;
        }
        const int64_t early = m_pendingUs - now;
        // Up to 2 ms ahead counts as due, as a wait that short gains nothing.
        if (early <= 2000) {
            // A picture more than a frame late is not worth showing.
            if (-early > std::max<int64_t>(m_frameUs, 40000)) {
                dropPending(d.dropped);
            } else {
                deliverPending();
            }
            // Returning 0 lets run() look at the commands between two pictures, even when playback
            // is behind and has many to drop.
            return 0;
        }
        // Media time becomes wall time: 30 ms early at speed 2 is a wait of 15 ms.
        waitUs = std::min<int64_t>(waitUs, int64_t(double(early) / m_speed));
    }
    if (videoDone() && audioDone() && audioDrained(wallNow)) {
        endOfRun();
        return 0;
    }
    if (m_sink && !audioDone()) {
        const int64_t queued = m_sink->queuedUs();
        // Wakes when the sink falls to its low mark: 155 ms queued means 5 ms. Larger results are
        // cut to the general maximum set above.
        waitUs = std::min(waitUs, std::max<int64_t>(0, queued - kAudioLowUs));
    } else if (m_sink) {
        waitUs = std::min(waitUs, std::max<int64_t>(1000, m_sink->queuedUs()));
    }
    if (m_opt.positionIntervalMs > 0) {
        const int64_t untilTick =
            std::chrono::duration_cast<std::chrono::microseconds>(m_nextReport - wallNow).count();
        waitUs = std::min(waitUs, std::max<int64_t>(0, untilTick));
    }
    // The floor keeps the worker from spinning when a wait comes out as 0, as with a sink below
    // its low mark while no audio can be decoded at the moment.
    return std::max<int64_t>(waitUs, 500);
}

// Hands out one picture per call with no clock, and the position simply follows the picture's
// timestamp. Returning 0 means the next one is decoded at once, after a look at the commands.
int64_t Session::stepUnpaced() {
    if (m_video && !m_pending && !videoDone()) decodeVideo();
    if (m_failed) return -1;
    if (m_pending) {
        if (m_pendingUs >= m_stopUs) {
            dropPending(d.skipped);
            m_videoStopped = true;
        } else {
            m_positionUs = m_pendingUs;
            publishPosition(m_positionUs, false);
            deliverPending();
        }
        return 0;
    }
    if (videoDone()) endOfRun();
    return 0;
}

void Session::endOfRun() {
    // A negative count repeats without end. A count of 2 plays three times: rounds 0 and 1 are
    // below 2 and go back, reporting 1 and 2, and round 2 ends. The state stays Playing
    // throughout.
    if (m_repeat < 0 || d.round.load() < m_repeat) {
        if (seekTo(m_startUs, SeekMode::Accurate, false)) {
            d.listener->onRepeat(d.round.fetch_add(1) + 1);
            return;
        }
        if (m_failed) return;
        // A stream that cannot go back plays once.
        qCWarning(lcMediaPlayer) << "cannot go back to" << m_startUs / 1000 << "ms to repeat";
        m_repeat = 0;
    }
    m_clock.pause();
    if (m_sink) m_sink->setPaused(true);
    // With a known duration the final position is the stop position or the duration, whichever is
    // less, so a 60 s file stopped at 10 s ends at 10 s. Without one, the last position counts.
    int64_t endUs = m_positionUs;
    if (m_durationUs > 0)
        endUs = std::min(m_stopUs, m_durationUs);
    else if (m_stopUs != kNoLimit)
        endUs = std::min(endUs, m_stopUs);
    m_positionUs = endUs;
    m_clock.set(endUs);
    publishPosition(endUs, false);
    setState(PlayerState::Ended);
}

// ---- Demuxing and decoding ----------------------------------------------------------

bool Session::readPacket() {
    // Reads one packet and files it with its stream. True means only that reading may go on: a
    // packet of a stream that is not played is discarded and still returns true.
    if (m_demuxEof || m_failed) return false;
    d.interrupt.arm(m_opt.readTimeoutMs);
    const int ret = av_read_frame(m_fmt, m_packet);
    d.interrupt.disarm();
    if (ret >= 0) {
        PacketQueue* queue = m_packet->stream_index == m_videoIndex   ? &m_videoQueue
                             : m_packet->stream_index == m_audioIndex ? &m_audioQueue
                                                                      : nullptr;
        if (queue) {
            AVPacket* copy = av_packet_alloc();
            if (copy) {
                // The packet's data moves to the copy and leaves m_packet blank, so the unref
                // below then has nothing to free. It matters for packets that were not queued.
                av_packet_move_ref(copy, m_packet);
                queue->packets.push_back(copy);
            }
        }
        av_packet_unref(m_packet);
        return true;
    }
    // The order of these tests matters: an abort and a timeout also make the read return an error,
    // and would otherwise be reported as a read failure.
    if (d.interrupt.abort.load()) return false;
    if (d.interrupt.timedOut.load()) {
        fail(MediaError::TimedOut,
             "a read stalled for " + std::to_string(m_opt.readTimeoutMs) + " ms");
        return false;
    }
    // Some demuxers return another error at the end of the data. If the I/O layer is at its end
    // without an error of its own, that counts as a normal end.
    if (ret == AVERROR_EOF || (m_fmt->pb && avio_feof(m_fmt->pb) && m_fmt->pb->error == 0)) {
        m_demuxEof = true;
        return false;
    }
    fail(MediaError::ReadFailed, avErrorText(ret));
    return false;
}

// Gets the next picture to show into m_pending, feeding the decoder until it gives one. False with
// m_videoEof unset means none at the moment; the caller may try again later.
bool Session::decodeVideo() {
    while (!m_failed) {
        const int ret = avcodec_receive_frame(m_video, m_frame);
        if (ret == 0) {
            d.decoded.fetch_add(1);
            const int64_t pts = m_frame->best_effort_timestamp;
            const int64_t us = pts == AV_NOPTS_VALUE
                                   ? m_pendingUs + m_frameUs
                                   : toUs(pts, m_fmt->streams[m_videoIndex]->time_base);
            // On the way to an accurate target: the picture on screen at the
            // target is the first one shown.
            if (us + m_frameUs <= m_videoSkipUntilUs) {
                // Kept in case the target lies after the last picture.
                d.skipped.fetch_add(1);
                if (!m_lastSkipped) m_lastSkipped = av_frame_alloc();
                if (m_lastSkipped) {
                    av_frame_unref(m_lastSkipped);
                    av_frame_move_ref(m_lastSkipped, m_frame);
                    m_lastSkippedUs = us;
                }
                av_frame_unref(m_frame);
                continue;
            }
            if (!m_pending) m_pending = av_frame_alloc();
            if (!m_pending) {
                av_frame_unref(m_frame);
                return false;
            }
            av_frame_unref(m_pending);
            av_frame_move_ref(m_pending, m_frame);
            m_pendingUs = us;
            // Skipped pictures count too, and the counter is not reset by seeks or repeats, so the
            // index grows over the whole open.
            m_pendingIndex = d.decoded.load() - 1;
            return true;
        }
        if (ret == AVERROR(EAGAIN)) {
            if (feed(m_video, m_videoQueue, m_audioQueue, m_videoFlushed, m_videoEof)) continue;
            // Either the other stream's queue is too long, or reading was aborted or failed. The
            // stream has not ended, so the end flag must stay clear.
            if (!m_videoEof) return false;
        } else if (ret != AVERROR_EOF) {
            qCWarning(lcMediaPlayer) << "video decoding failed:" << avErrorText(ret).c_str();
        }
        // The stream has ended.
        m_videoEof = true;
        // The buffer test is needed because seekTo() empties this frame without freeing it, so a
        // non-null pointer alone does not mean a picture. Ownership passes to m_pending, and the
        // skip is taken back from the count.
        if (m_lastSkipped && m_lastSkipped->buf[0] && !m_pending) {
            // Seeking to the very end shows the last picture.
            d.skipped.fetch_sub(1);
            m_pending = m_lastSkipped;
            m_lastSkipped = nullptr;
            m_pendingUs = m_lastSkippedUs;
            m_pendingIndex = d.decoded.load() - 1;
            return true;
        }
        return false;
    }
    return false;
}

// Called after the decoder has asked for input. True means try to receive again, which also holds
// after a packet the decoder rejected: a damaged packet is logged and playback goes on with the
// next.
bool Session::feed(AVCodecContext* codec, PacketQueue& own, const PacketQueue& other, bool& flushed,
                   bool& eof) {
    if (own.packets.empty()) {
        if (m_demuxEof) {
            // The drain packet is sent once. If the decoder still asks for input after it, nothing
            // more can come, and the stream is declared ended.
            if (flushed) {
                eof = true;
                return false;
            }
            avcodec_send_packet(codec, nullptr);  // drains the decoder
            flushed = true;
            return true;
        }
        // The other stream's packets pile up meanwhile; it is their turn first.
        if (other.packets.size() > kMaxQueuedPackets) return false;
        // Reaching the end of the input counts as progress, so the caller comes back and the next
        // call sends the drain packet.
        return readPacket() || m_demuxEof;
    }
    AVPacket* packet = own.packets.front();
    own.packets.pop_front();
    const int sent = avcodec_send_packet(codec, packet);
    if (sent < 0 && sent != AVERROR(EAGAIN))
        qCInfo(lcMediaPlayer) << codec->codec->name
                              << "packet skipped:" << avErrorText(sent).c_str();
    av_packet_free(&packet);
    return true;
}

// Replaces m_pcm with the samples of the next useful audio frame, so it may run only when the old
// ones are used up. True means there is at least something to write.
bool Session::decodeAudio() {
    while (!m_failed) {
        const int ret = avcodec_receive_frame(m_audio, m_frame);
        if (ret == 0) {
            const int64_t pts = m_frame->best_effort_timestamp;
            const int64_t us = pts == AV_NOPTS_VALUE
                                   ? m_audioNextUs
                                   : toUs(pts, m_fmt->streams[m_audioIndex]->time_base);
            // 1024 samples at 48000 Hz last 21333 us. The sum with the start time dates a
            // following frame that has no timestamp.
            const int64_t lengthUs = m_frame->sample_rate > 0 ? int64_t(m_frame->nb_samples) *
                                                                    1000000 / m_frame->sample_rate
                                                              : 0;
            m_audioNextUs = us + lengthUs;
            // A frame that lies wholly before the seek target is discarded before conversion, so
            // none of it enters the resampler.
            if (us + lengthUs <= m_audioSkipUntilUs) {
                av_frame_unref(m_frame);
                continue;
            }
            if (us >= m_stopUs) {
                av_frame_unref(m_frame);
                m_audioStopped = true;
                return false;
            }
            m_pcm.clear();
            m_pcmOffset = 0;
            const bool converted = m_audioConverter.convert(m_frame, m_pcm);
            av_frame_unref(m_frame);
            if (!converted) {
                qCWarning(lcMediaPlayer) << "audio conversion failed; audio ends here";
                // Ends the audio alone; the video plays on, timed by the steady clock once the
                // sink has run empty.
                m_audioEof = true;
                m_pcm.clear();
                return false;
            }
            m_pcmStartUs = us;
            const int frameBytes = m_sinkFormat.channels * 2;
            if (us < m_audioSkipUntilUs) {
                // Samples before an accurate target are cut off.
                const int64_t cutUs = int64_t(double(m_audioSkipUntilUs - us) / m_speed);
                // Dividing and multiplying by the frame size rounds down to whole sample frames,
                // as a cut inside one would swap or garble the channels. At 48 kHz stereo and
                // speed 1, 10 ms are 1920 bytes, or 480 frames.
                const size_t cut =
                    std::min(m_pcm.size(), size_t(cutUs * m_sinkFormat.bytesPerSecond() / 1000000 /
                                                  frameBytes * frameBytes));
                m_pcmOffset = cut;
                m_pcmStartUs =
                    us - int64_t(double(cut) * 1000000 * m_speed / m_sinkFormat.bytesPerSecond());
            }
            if (m_muted || m_volume < 100) {
                int16_t* samples = reinterpret_cast<int16_t*>(m_pcm.data());
                const size_t count = m_pcm.size() / 2;
                const int gain = m_muted ? 0 : m_volume;
                // The product is formed as int, where 32767 * 100 fits. Muting writes zeros
                // instead of stopping the audio, so the sink keeps being fed and the clock keeps
                // running.
                for (size_t i = 0; i < count; ++i) samples[i] = int16_t(samples[i] * gain / 100);
            }
            // The resampler may hold samples back, or the cut may take them all. Then the next
            // frame is decoded instead of returning nothing.
            if (m_pcmOffset < m_pcm.size()) return true;
            continue;
        }
        if (ret == AVERROR(EAGAIN)) {
            if (feed(m_audio, m_audioQueue, m_videoQueue, m_audioFlushed, m_audioEof)) continue;
            if (!m_audioEof) return false;
        } else if (ret != AVERROR_EOF) {
            qCWarning(lcMediaPlayer) << "audio decoding failed:" << avErrorText(ret).c_str();
        }
        m_audioEof = true;
        return false;
    }
    return false;
}

// Writes until the sink holds the fill target, decoding whenever m_pcm is used up. Stops early
// when audio is done, nothing can be decoded now, or the sink takes no more.
void Session::fillAudio() {
    while (!m_failed && m_sink && m_sink->queuedUs() < kAudioFillUs) {
        if (m_pcmOffset >= m_pcm.size()) {
            if (audioDone() || !decodeAudio()) return;
            continue;
        }
        const size_t taken = m_sink->write(m_pcm.data() + m_pcmOffset, m_pcm.size() - m_pcmOffset);
        if (taken == 0) return;
        m_pcmOffset += taken;
        // Counts sample frames, not single values: 1920 bytes of stereo are 480.
        d.samples.fetch_add(int64_t(taken) / (m_sinkFormat.channels * 2));
        // Bytes become media time through the speed: 19200 bytes at 192000 per second are 100 ms
        // of sound, which cover 200 ms of media at speed 2.
        m_audioEndUs = m_pcmStartUs + int64_t(double(m_pcmOffset) * 1000000 * m_speed /
                                              m_sinkFormat.bytesPerSecond());
        m_audioClockValid = true;
    }
}

// Converts and hands out the pending picture, then frees it. The listener is called before the
// release because the planes may point straight into this frame.
void Session::deliverPending() {
    VideoFrame frame;
    const bool ok = m_i420.convert(m_pending, frame);
    frame.ptsMs = m_pendingUs / 1000;
    frame.index = m_pendingIndex;
    if (ok) {
        d.delivered.fetch_add(1);
        d.listener->onVideoFrame(frame);
    } else {
        d.dropped.fetch_add(1);
    }
    av_frame_unref(m_pending);
    av_frame_free(&m_pending);
}

// The caller picks the counter: dropped for pictures that came too late, skipped for those passed
// over by a seek or the stop position.
void Session::dropPending(std::atomic<int64_t>& counter) {
    if (!m_pending) return;
    counter.fetch_add(1);
    av_frame_free(&m_pending);
}

// Forgets everything that belongs to the old place. Run after a successful seek only, so a refused
// one leaves playback as it was.
void Session::flushAll() {
    // A decoder that has been sent the drain packet takes no more input until it is flushed, so
    // this is also what makes a repeat after the end possible.
    if (m_video) avcodec_flush_buffers(m_video);
    if (m_audio) avcodec_flush_buffers(m_audio);
    m_videoQueue.clear();
    m_audioQueue.clear();
    dropPending(d.skipped);
    m_demuxEof = m_videoEof = m_audioEof = false;
    m_videoFlushed = m_audioFlushed = false;
    m_videoStopped = m_audioStopped = false;
    m_pcm.clear();
    m_pcmOffset = 0;
    m_audioConverter.reset();
    if (m_sink) m_sink->flush();
    // Until new samples are written, the time comes from the steady clock, which seekTo() sets to
    // the new place.
    m_audioClockValid = false;
    m_drainDeadline = Steady::time_point();
}

// Moves demuxer, decoders and clocks to a target in media microseconds and decodes the first
// picture there. A refusal changes nothing and is reported on request; an abort or a failure
// returns false without the seek notice.
bool Session::seekTo(int64_t targetUs, SeekMode mode, bool report) {
    auto refuse = [&](const char* why) {
        qCInfo(lcMediaPlayer) << "seek to" << targetUs / 1000 << "ms refused:" << why;
        if (report) d.listener->onSeekFinished(d.position.load(), false);
        return false;
    };
    if (m_durationUs > 0 && targetUs > m_durationUs) return refuse("past the end");
    // The upper limit of the search is the target itself, so the demuxer is asked for a point at
    // or before it; an accurate seek then decodes forward from there.
    const int64_t ts = targetUs + m_startTimeUs;
    d.interrupt.arm(m_opt.readTimeoutMs);
    const int ret = avformat_seek_file(m_fmt, -1, std::numeric_limits<int64_t>::min(), ts, ts, 0);
    d.interrupt.disarm();
    if (ret < 0) {
        if (d.interrupt.abort.load()) return false;
        return refuse(avErrorText(ret).c_str());
    }
    flushAll();
    m_videoSkipUntilUs =
        mode == SeekMode::Accurate ? targetUs : std::numeric_limits<int64_t>::min();
    int64_t reached = targetUs;
    if (m_video) {
        // With key frames at 4 s and 8 s and a target of 5.5 s, landing on 4 s makes that the
        // position in KeyFrame mode. Accurate mode decodes on and keeps 5.5 s as the position.
        if (decodeVideo() && mode == SeekMode::KeyFrame)
            reached = std::max<int64_t>(0, m_pendingUs);
        if (m_failed) return false;
    }
    // The video limit has done its work, but the audio limit set below stays, because audio is
    // decoded later, by fillAudio().
    m_videoSkipUntilUs = std::numeric_limits<int64_t>::min();
    if (m_lastSkipped) av_frame_unref(m_lastSkipped);
    m_audioSkipUntilUs = reached;
    m_audioNextUs = reached;
    m_audioEndUs = reached;
    // Position, clock and audio times all get the same value, so pictures and sound are measured
    // from one place whichever clock answers next.
    m_positionUs = reached;
    m_clock.set(reached);
    publishPosition(reached, false);
    // While playing, step() shows the picture when it is due. In the other states no step runs, so
    // it is shown here.
    if (!playing() && m_pending && m_opt.previewFrame && m_opt.pacing == Pacing::Clock)
        deliverPending();
    // A seek asked for after the end leaves Ended, so the next play() goes on from the new place
    // instead of returning to the start position.
    if (report && PlayerState(d.state.load()) == PlayerState::Ended) setState(PlayerState::Paused);
    if (report) {
        d.listener->onSeekFinished(d.position.load(), true);
        if (m_opt.positionIntervalMs > 0) d.listener->onPosition(d.position.load());
    }
    return true;
}

}  // namespace

// ---- Player ---------------------------------------------------------------------------

Player::Player(PlayerListener* listener) : d(std::make_unique<PlayerShared>(listener)) {}

Player::~Player() {
    if (isWorkerThread()) {
        // Destroyed from its own callback: the worker cannot join itself, so it
        // is left to end on its own and keeps the shared part it runs on.
        qCCritical(lcMediaPlayer) << "player destroyed from its own worker thread";
        stop();
        d->worker.detach();
        d.release();
        return;
    }
    stop();
}

// Ends a running worker first, then starts a new one and returns without waiting for the media to
// open. The result arrives through the listener or state().
void Player::open(const std::string& url, const OpenOptions& options) {
    if (isWorkerThread()) {
        qCWarning(lcMediaPlayer) << "open from the player's own callback ignored";
        return;
    }
    std::lock_guard<std::mutex> control(d->controlMutex);
    if (d->worker.joinable()) {
        {
            std::lock_guard<std::mutex> lock(d->mutex);
            d->quit = true;
            d->wake.notify_all();
        }
        // Quit alone would not be enough: the worker may sit inside an FFmpeg call, which watches
        // the abort flag and not the queue.
        d->interrupt.abort = true;
        d->worker.join();
    }
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->commands.clear();
        d->quit = false;
        d->active = true;
    }
    d->interrupt.abort = false;
    d->interrupt.stalled = false;  // a notice cut short by the stop is not resumed here
    d->interrupt.disarm();
    d->resetSnapshot();
    // Set before the thread exists, so state() shows Opening as soon as this call returns.
    d->state = int(PlayerState::Opening);
    PlayerShared* impl = d.get();
    threadStarted();
    d->worker = std::thread([impl, url, options] {
        impl->workerId = std::this_thread::get_id();
        pthread_setname_np(pthread_self(), "ktvo-media");
        {
            // The inner scope destroys the Session, with its decoders and sink, before the thread
            // is reported as ended.
            Session session(*impl, url, options);
            session.run();
        }
        threadEnded();
    });
}

void Player::play() {
    d->post({Command::Play});
}
void Player::pause() {
    d->post({Command::Pause});
}

void Player::seek(int64_t positionMs, SeekMode mode) {
    Command c{Command::Seek};
    c.value = positionMs;
    c.mode = mode;
    d->post(c);
}

// On return from a controlling thread the worker has ended, so no more callbacks come from it. The
// listener gets no notice of Idle, as the state is written directly.
void Player::stop() {
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->quit = true;
        d->active = false;
        d->wake.notify_all();
    }
    d->interrupt.abort = true;
    if (isWorkerThread()) return;  // joined by the next open(), stop() or the destructor
    // Taken only after quit and abort are set, and not on the worker: a controlling thread may
    // hold it while joining that very worker.
    std::lock_guard<std::mutex> control(d->controlMutex);
    if (d->worker.joinable()) d->worker.join();
    // Thread ids can be reused after a join, so an old one left here could make an unrelated
    // thread look like the worker.
    d->workerId = std::thread::id();
    d->state = int(PlayerState::Idle);
}

void Player::setSpeed(double speed) {
    Command c{Command::Speed};
    c.real = speed;
    d->post(c);
}

void Player::setRepeat(int repeat) {
    Command c{Command::Repeat};
    c.value = repeat;
    d->post(c);
}

void Player::setStartPosition(int64_t ms) {
    Command c{Command::StartPosition};
    c.value = ms;
    d->post(c);
}

void Player::setStopPosition(int64_t ms) {
    Command c{Command::StopPosition};
    c.value = ms;
    d->post(c);
}

void Player::setVolume(int volume) {
    Command c{Command::Volume};
    c.value = volume;
    d->post(c);
}

void Player::setMuted(bool muted) {
    Command c{Command::Mute};
    c.value = muted ? 1 : 0;
    d->post(c);
}

PlayerState Player::state() const {
    return PlayerState(d->state.load());
}
MediaError Player::error() const {
    return MediaError(d->error.load());
}
int64_t Player::positionMs() const {
    return d->position.load();
}
int64_t Player::durationMs() const {
    return d->duration.load();
}
int Player::currentRepeat() const {
    return d->round.load();
}

MediaInfo Player::mediaInfo() const {
    // Unlike the numbers, the info holds strings, which the worker replaces while opening, so it
    // is copied under a lock.
    std::lock_guard<std::mutex> lock(d->infoMutex);
    return d->info;
}

// The counters are read one after the other while the worker may be running, so they need not
// belong to the same instant.
PlayerStats Player::stats() const {
    PlayerStats s;
    s.decodedFrames = d->decoded.load();
    s.deliveredFrames = d->delivered.load();
    s.droppedFrames = d->dropped.load();
    s.seekSkippedFrames = d->skipped.load();
    s.audioSamples = d->samples.load();
    return s;
}

bool Player::isWorkerThread() const {
    return d->workerId.load() == std::this_thread::get_id() &&
           std::this_thread::get_id() != std::thread::id();
}

}  // namespace KtMedia
