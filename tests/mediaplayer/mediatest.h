#pragma once

// Shared pieces of the media core and player stand-in tests: media made with
// the ffmpeg CLI once per process, bounded waits, and recorders that keep
// every callback with its thread.
#include <gtest/gtest.h>

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "mediacore.h"
#include "mediaplayersdk.h"
#include "mediaplayersdk_testcontrol.h"

namespace MediaTest {

using Clock = std::chrono::steady_clock;

// Waits are bounded by a generous ceiling, scaled by KTVO_TEST_TIME_SCALE.
int scaled(int ms);
// Runs the Qt event loop of this thread meanwhile.
bool waitFor(const std::function<bool()>& done, int ceilingMs = 10000);
int64_t msSince(Clock::time_point start);

// The frames of Media::mp4.
constexpr int kFrames = 75;

struct Media {
    std::string mp4;        // mpeg4 + aac, 320x240, 25 fps, 3 s (75 frames), index at the end
    std::string faststart;  // the same with the index first, for serving over HTTP
    std::string wav;        // 3 s of 440 Hz, 44.1 kHz mono
    std::string truncated;  // the first half of mp4: no index
    std::string mjpeg;      // yuvj420p pictures, 1 s, so the scaler is used
    std::string text;       // not media at all
    std::string missing;    // a path that does not exist
};
// Made once per build tree (the first test to need them); call it from a test.
const Media& media();
QByteArray readFile(const std::string& path);

// Threads of this process now (from /proc/self/task).
int processThreads();

// ---- Records ------------------------------------------------------------------------

struct Event {
    std::string name;
    std::vector<int64_t> values;
    std::thread::id thread;
    Clock::time_point at;
};

class Recorder {
public:
    void add(const std::string& name, std::vector<int64_t> values);
    std::vector<Event> events() const;
    std::vector<Event> events(const std::string& name) const;
    size_t count(const std::string& name) const { return events(name).size(); }
    // The values of every `name` event in order, e.g. the states.
    std::vector<int64_t> firstValues(const std::string& name) const;
    bool waitFor(const std::function<bool(const Recorder&)>& done, int ceilingMs = 10000) const;
    bool waitForValue(const std::string& name, int64_t value, int ceilingMs = 10000) const;
    void clear();

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<Event> m_events;
};

// The media core's listener.
class CoreRecorder : public KtMedia::PlayerListener, public Recorder {
public:
    void onStateChanged(KtMedia::PlayerState state, KtMedia::MediaError error) override {
        add("state", {int64_t(state), int64_t(error)});
    }
    void onOpened(const KtMedia::MediaInfo& info) override;
    void onVideoFrame(const KtMedia::VideoFrame& frame) override;
    void onPosition(int64_t ms) override { add("position", {ms}); }
    void onSeekFinished(int64_t ms, bool ok) override { add("seek", {ms, ok ? 1 : 0}); }
    void onRepeat(int round) override { add("repeat", {round}); }
    void onStalled(bool stalled) override { add("stalled", {stalled ? 1 : 0}); }

    KtMedia::MediaInfo info() const;
    // Runs in onVideoFrame before it returns (a slow consumer).
    std::function<void(const KtMedia::VideoFrame&)> onFrame;

private:
    mutable std::mutex m_infoMutex;
    KtMedia::MediaInfo m_info;
};

// A player observer of the stand-in. A callback may be held up by `blockMs`.
class PlayerObserver : public agora::rtc::IMediaPlayerObserver, public Recorder {
public:
    void onPlayerStateChanged(KtMediaPlayer::MEDIA_PLAYER_STATE state,
                              KtMediaPlayer::MEDIA_PLAYER_REASON reason) override;
    void onPositionChanged(int64_t position) override;
    void onPlayerEvent(KtMediaPlayer::MEDIA_PLAYER_EVENT event) override;
    void onMetaData(int type, const void* data, int length) override;
    void onBufferUpdated(int64_t bufferedMs, int percent) override;
    void onPlayerInfo(int code, int value) override;
    void onPreloadCompleted() override;
    std::atomic<int> blockMs{0};
    std::atomic<bool> inside{false};

private:
    void called(const std::string& name, std::vector<int64_t> values);
};

// A frame observer that keeps the header of every frame and the Y plane of the last.
class FrameObserver : public agora::media::base::IVideoFrameObserver, public Recorder {
public:
    void onFrame(const agora::media::base::VideoFrame* frame) override;
    std::vector<uint8_t> lastY() const;  // tightly packed
    std::atomic<int> blockMs{0};
    std::atomic<bool> inside{false};

private:
    mutable std::mutex m_yMutex;
    std::vector<uint8_t> m_lastY;
};

// A player made, initialised and observed; released at the end unless done.
class SdkPlayer {
public:
    SdkPlayer();
    ~SdkPlayer();
    KtMediaPlayer::IMediaPlayer* operator->() const { return m_player; }
    KtMediaPlayer::IMediaPlayer* get() const { return m_player; }
    void release();
    PlayerObserver observer;
    FrameObserver frames;

private:
    KtMediaPlayer::IMediaPlayer* m_player = nullptr;
};

// The states an observer saw, in order.
std::vector<int64_t> states(const PlayerObserver& observer);

}  // namespace MediaTest
