#pragma once

// Our media player stand-in: plays files and http(s) URLs with the media core
// and reports through the observer interfaces the client implements.
//
// Threads of one player: an event thread raises every observer callback
// (state, position, event) in order; decoded pictures reach the frame
// observers on the decode thread; audio plays on a sink thread of its own.
// No lock of the player is held during a callback. Unregistering an observer
// waits until that observer's running callback has returned (unless the call
// comes from that callback). release(true) joins every thread of the player;
// no callback follows it.
#include <cstdint>

#include "mediaplayersdk_global.h"
#include "mediaplayersdk_media.h"

namespace KtMediaPlayer {

// Player states as the observer sees them.
enum MEDIA_PLAYER_STATE : int {
    PLAYER_STATE_IDLE = 0,  // nothing open, also after stop()
    PLAYER_STATE_OPENING = 1,
    PLAYER_STATE_OPEN_COMPLETED = 2,  // open, not started
    PLAYER_STATE_PLAYING = 3,
    PLAYER_STATE_PAUSED = 4,
    PLAYER_STATE_PLAYBACK_COMPLETED = 5,
    PLAYER_STATE_FAILED = 100,
};

// The reason that comes with PLAYER_STATE_FAILED (0 with every other state).
enum MEDIA_PLAYER_REASON : int {
    PLAYER_REASON_NONE = 0,
    PLAYER_REASON_INVALID_URL = 1,
    PLAYER_REASON_PROTOCOL_NOT_ALLOWED = 2,  // outside "file,http,https,tcp,tls"
    PLAYER_REASON_NOT_FOUND = 3,
    PLAYER_REASON_TIMED_OUT = 4,    // the open or a read stalled too long
    PLAYER_REASON_OPEN_FAILED = 5,  // not media, or cut short
    PLAYER_REASON_NO_STREAM = 6,
    PLAYER_REASON_DECODER_FAILED = 7,
    PLAYER_REASON_READ_FAILED = 8,
};

enum MEDIA_PLAYER_EVENT : int {
    PLAYER_EVENT_SEEK_COMPLETE = 1,
    PLAYER_EVENT_SEEK_ERROR = 2,  // past the end, or the media cannot seek
};

// Results of the player's calls.
enum MEDIA_PLAYER_RESULT : int {
    PLAYER_OK = 0,
    PLAYER_ERR_FAILED = -1,
    PLAYER_ERR_INVALID_ARGUMENT = -2,
    PLAYER_ERR_INVALID_STATE = -3,    // e.g. seek with nothing open, release from a callback
    PLAYER_ERR_NOT_INITIALIZED = -4,  // open before initialize
    PLAYER_ERR_REFUSED = -5,          // refused by the test control
};

// Render option that paints the pictures into the view option's window.
const int kRenderIntoView = 3;

// Player option keys (setPlayerOption), taken at the next open.
const char* const kOptionVideoDecoderType = "video_decoder_type";  // noted; decoding is software
const char* const kOptionEnableReadTimeout =
    "enable_av_read_timeout";  // 1: a read stalled 10 s fails

struct PlayerContext {
    int32_t reserved1 = 0;
    int32_t reserved2 = 0;
};

}  // namespace KtMediaPlayer

namespace agora {
namespace rtc {

// The player observer; registered with registerPlayerObserver, called on the
// player's event thread.
class IMediaPlayerObserver {
public:
    virtual void onPlayerStateChanged(KtMediaPlayer::MEDIA_PLAYER_STATE state,
                                      KtMediaPlayer::MEDIA_PLAYER_REASON reason) = 0;
    // Every 250 ms while playing, and after a seek; milliseconds.
    virtual void onPositionChanged(int64_t position) = 0;
    virtual void onPlayerEvent(KtMediaPlayer::MEDIA_PLAYER_EVENT event) = 0;
    // Not raised by this player (the test control can raise them).
    virtual void onMetaData(int type, const void* data, int length) {}
    virtual void onBufferUpdated(int64_t bufferedMs, int percent) {}
    virtual void onPlayerInfo(int code, int value) {}
    virtual void onPreloadCompleted() {}
    virtual ~IMediaPlayerObserver() = default;
};

}  // namespace rtc
}  // namespace agora

namespace KtMediaPlayer {

// One player; made by createAgoraMediaPlayer, ended by release(). Calls may
// come from any thread except the player's own (release from a callback is
// refused). Results are MEDIA_PLAYER_RESULT codes.
class IMediaPlayer {
public:
    virtual int initialize(const PlayerContext& context) = 0;
    virtual int registerPlayerObserver(agora::rtc::IMediaPlayerObserver* observer) = 0;
    virtual int unregisterPlayerObserver(agora::rtc::IMediaPlayerObserver* observer) = 0;
    virtual int setPlayerOption(const char* key, int value) = 0;
    // UTF-8 path or URL; the outcome arrives as state 2 or 100 on the event thread.
    virtual int open(const char* url, int64_t startPos) = 0;
    virtual int play() = 0;
    virtual int pause() = 0;
    virtual int stop() = 0;
    // Milliseconds; its end arrives as PLAYER_EVENT_SEEK_COMPLETE or _SEEK_ERROR.
    virtual int seek(int64_t position) = 0;
    virtual int mute(bool muted) = 0;
    virtual int getMute(bool& muted) = 0;
    virtual int adjustPlayoutVolume(int volume) = 0;  // 0 to 100
    virtual int getPlayoutVolume(int& volume) = 0;
    virtual int getPlayPosition(int64_t& position) = 0;
    virtual int getDuration(int64_t& duration) = 0;
    virtual MEDIA_PLAYER_STATE getState() = 0;
    virtual int registerVideoFrameObserver(agora::media::base::IVideoFrameObserver* observer) = 0;
    virtual int unregisterVideoFrameObserver(agora::media::base::IVideoFrameObserver* observer) = 0;
    // The view option: a native window id (QWidget::winId), 0 for none.
    virtual int setView(int view) = 0;
    // The render option: kRenderIntoView paints the pictures into the view's window.
    virtual int setRenderMode(int mode) = 0;
    // Ends the player: every thread joined, the object deleted. `sync` false is
    // treated like true.
    virtual int release(bool sync = true) = 0;

protected:
    virtual ~IMediaPlayer() = default;
};

}  // namespace KtMediaPlayer

// A new player, or null (only when the test control asks for it).
extern "C" KTVO_MEDIAPLAYERSDK_API KtMediaPlayer::IMediaPlayer* createAgoraMediaPlayer();
