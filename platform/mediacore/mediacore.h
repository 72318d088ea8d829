#pragma once

// The one FFmpeg playback core under our player stand-ins: a demuxer opened
// with options, a protocol whitelist and an interrupt callback; software
// decoding to I420; audio through swresample into a sink; one worker thread
// per player that paces frames by a clock, drops late ones and counts them.
//
// Threads: every command returns at once and is carried out, in order, on the
// player's worker thread. Listener callbacks run on that worker, never under a
// lock of the core, so a listener may give commands from inside a callback;
// there stop() only asks the worker to end (the next open(), stop() or the
// destructor on another thread joins it), and open() is ignored. The player
// must not be destroyed from its own callback.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct SwsContext;

namespace KtMedia {

namespace Internal {
class PlayerShared;
}

enum class PlayerState {
    Idle,     // nothing open (also after stop())
    Opening,  // the worker opens the media
    Ready,    // open, not started yet
    Playing,
    Paused,
    Ended,   // played to the end (or the stop position), repeats done
    Failed,  // the open or a later read failed; see the error code
};

enum class MediaError {
    None = 0,
    InvalidUrl,          // empty URL
    ProtocolNotAllowed,  // scheme outside the whitelist
    NotFound,            // no such file or HTTP 404
    TimedOut,            // the open or a read stalled longer than its time-out
    OpenFailed,          // the demuxer could not read the media (truncated, not media)
    NoStream,            // neither audio nor video
    DecoderFailed,       // no decoder for the stream, or it could not start
    ReadFailed,          // a read failed after the open
};

enum class SeekMode {
    Accurate,  // decode from the key frame before the target and show the target
    KeyFrame,  // show the key frame at or before the target
};

enum class ClockMode {
    Auto,    // the audio sink's position when there is audio, else a steady clock
    Steady,  // always the steady clock (audio still plays)
};

enum class Pacing {
    Clock,  // frames wait for their time; late ones are dropped
    None,   // every frame as fast as it decodes, no audio (benchmarks, frame grabs)
};

enum class AudioSinkKind {
    Auto,  // QAudioOutput when a device exists, else the null sink; env KTVO_AUDIO_SINK=null forces
           // null
    Null,  // clock-only sink: consumes samples in real time, plays nothing
    None,  // ignore the audio stream
};

const char* const kDefaultProtocolWhitelist = "file,http,https,tcp,tls";

struct OpenOptions {
    // Demuxer options (avformat_open_input's dictionary). The whitelist below
    // always wins over a "protocol_whitelist" given here.
    std::map<std::string, std::string> formatOptions;
    std::string protocolWhitelist = kDefaultProtocolWhitelist;
    // The open (connect, header, stream info) gives up after this; 0: no limit.
    int openTimeoutMs = 30000;
    // A read that makes no progress for this long fails the playback; 0: reads
    // wait until data comes or stop() aborts them.
    int readTimeoutMs = 0;
    int64_t startPositionMs = 0;  // where playback and every repeat start
    int64_t stopPositionMs = -1;  // where playback ends; -1: the media's end
    int repeat = 0;               // extra runs after the first; -1: forever
    double speed = 1.0;           // 0.25 to 4
    int volume = 100;             // 0 to 100
    bool muted = false;
    bool video = true;
    bool audio = true;
    AudioSinkKind audioSink = AudioSinkKind::Auto;
    ClockMode clock = ClockMode::Auto;
    Pacing pacing = Pacing::Clock;
    int positionIntervalMs = 0;  // onPosition while playing; 0: never
    bool previewFrame =
        true;  // show the frame at the position when open or seeking while not playing
    int decoderThreads = 2;  // libavcodec threads per decoder
    // A blocking open, read or seek that lasts this long is reported through
    // onStalled; 0: never.
    int stallNoticeMs = 0;
};

struct MediaInfo {
    int64_t durationMs = 0;  // 0 when unknown (live streams)
    bool seekable = false;
    bool hasVideo = false;
    bool hasAudio = false;
    int width = 0;
    int height = 0;
    double frameRate = 0;
    int sampleRate = 0;
    int channels = 0;
    std::string formatName;
    std::string videoCodec;
    std::string audioCodec;
};

// A decoded picture as planar I420 (Y, then U and V at half width and half
// height). The planes belong to the core and stay valid only during the callback.
struct VideoFrame {
    int width = 0;
    int height = 0;
    const uint8_t* data[3] = {nullptr, nullptr, nullptr};
    int stride[3] = {0, 0, 0};
    int64_t ptsMs = 0;
    int64_t index = 0;       // decoded frames of this open, from 0
    bool converted = false;  // false: the decoder's own yuv420p planes (by reference)
};

struct PlayerStats {
    int64_t decodedFrames = 0;      // video frames out of the decoder
    int64_t deliveredFrames = 0;    // handed to onVideoFrame
    int64_t droppedFrames = 0;      // late frames not handed over
    int64_t seekSkippedFrames = 0;  // decoded on the way to an accurate seek target
    int64_t audioSamples = 0;       // sink samples written
};

class PlayerListener {
public:
    virtual ~PlayerListener() = default;
    virtual void onStateChanged(PlayerState state, MediaError error) {}
    // Before onStateChanged(Ready).
    virtual void onOpened(const MediaInfo& info) {}
    virtual void onVideoFrame(const VideoFrame& frame) {}
    virtual void onPosition(int64_t positionMs) {}
    // ok false: the target lies past the end or the demuxer cannot seek; nothing moved.
    virtual void onSeekFinished(int64_t positionMs, bool ok) {}
    // A repeat run starts at the start position (round 1 is the first repeat).
    virtual void onRepeat(int round) {}
    // A blocking call has waited OpenOptions::stallNoticeMs (true), or that
    // call has returned (false), whatever its outcome.
    virtual void onStalled(bool stalled) {}
};

class Player {
public:
    explicit Player(PlayerListener* listener);
    ~Player();  // stop()
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Ends any earlier media (joining its worker), then opens on a new worker;
    // a failure arrives as onStateChanged(Failed, error).
    void open(const std::string& url, const OpenOptions& options = OpenOptions());
    // Queued behind the open; play after the end starts again at the start position.
    void play();
    void pause();
    void seek(int64_t positionMs, SeekMode mode = SeekMode::Accurate);
    // Aborts blocking reads, ends the worker and joins it; state Idle. No callback follows.
    void stop();

    // These change the media open now; the next open takes its options.
    void setSpeed(double speed);
    void setRepeat(int repeat);
    void setStartPosition(int64_t ms);
    void setStopPosition(int64_t ms);
    void setVolume(int volume);
    void setMuted(bool muted);

    PlayerState state() const;
    MediaError error() const;
    int64_t positionMs() const;
    int64_t durationMs() const;
    MediaInfo mediaInfo() const;
    PlayerStats stats() const;
    int currentRepeat() const;  // 0 in the first run
    bool isWorkerThread() const;

private:
    std::unique_ptr<Internal::PlayerShared> d;
};

// Threads the core runs now (workers and audio sink threads) in this process.
int liveThreads();

// "idle", "opening", ... and "none", "not_found", ... for log lines.
const char* stateName(PlayerState state);
const char* errorName(MediaError error);

// True when the URL's scheme (a path without one is "file") is in the
// comma-separated whitelist.
bool protocolAllowed(const std::string& url, const std::string& whitelist);

// The URL for a log line: without user info, query and fragment, where
// signed media addresses carry their credentials.
std::string loggableUrl(const std::string& url);

class PackedScaler;

// I420 to packed 32-bit RGBA with one reused scaler, for stand-ins that paint.
class RgbaConverter {
public:
    RgbaConverter();
    ~RgbaConverter();
    RgbaConverter(const RgbaConverter&) = delete;
    RgbaConverter& operator=(const RgbaConverter&) = delete;
    // dst holds dstStride × height bytes; false when the scaler cannot be made.
    bool convert(const VideoFrame& frame, uint8_t* dst, int dstStride);

private:
    ::SwsContext* m_sws = nullptr;
    std::unique_ptr<PackedScaler> m_scaler;  // a QImage's rows are packed
};

}  // namespace KtMedia
