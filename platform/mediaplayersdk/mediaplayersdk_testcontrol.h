#pragma once

// Test control of the media player stand-in: knobs that make calls fail or
// shape what observers get, callbacks raised with given values, and what the
// players were asked and raised (the journal). Tests only; the client never
// includes this header. Knobs belong to the process and are read at the call
// they affect.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "mediaplayersdk.h"

namespace KtMediaPlayerTest {

struct Knobs {
    bool nullFactory = false;  // createAgoraMediaPlayer answers null
    // Calls answered with PLAYER_ERR_REFUSED, by name: "open", "play", "pause",
    // "stop", "seek", "getMute", "getPlayoutVolume", "getPlayPosition",
    // "getDuration", "registerVideoFrameObserver", "setView", ... Nothing else
    // happens for a refused call (a refused getter leaves its output untouched).
    std::set<std::string> refused;
    bool seekError = false;       // accepted seeks end in PLAYER_EVENT_SEEK_ERROR
    bool holdSeekEvents = false;  // accepted seeks raise no event at all (fire one)
    int openDelayMs = 0;          // an open completes this much later
    int frameFormat = agora::media::base::VIDEO_PIXEL_I420;  // code given to frame observers
    int stridePadding = 0;         // bytes added to each plane's stride of delivered frames
    int readTimeoutMs = 10000;     // how long "enable_av_read_timeout" 1 lets a read stall
    int positionIntervalMs = 250;  // onPositionChanged while playing; 0: none
};

KTVO_MEDIAPLAYERSDK_API Knobs knobs();
KTVO_MEDIAPLAYERSDK_API void setKnobs(const Knobs& knobs);
KTVO_MEDIAPLAYERSDK_API void changeKnobs(const std::function<void(Knobs&)>& edit);
// Default knobs and an empty journal; releases no player.
KTVO_MEDIAPLAYERSDK_API void reset();

// ---- Callbacks ------------------------------------------------------------------------

// Runs `call` for every player observer of a live player on its event thread,
// after the callbacks already queued, and journals it under `name`. False when
// the player is not live.
KTVO_MEDIAPLAYERSDK_API bool fireCallback(
    KtMediaPlayer::IMediaPlayer* player, const std::string& name,
    std::function<void(agora::rtc::IMediaPlayerObserver&)> call);
KTVO_MEDIAPLAYERSDK_API bool fireStateChanged(KtMediaPlayer::IMediaPlayer* player, int state,
                                              int reason = 0);
KTVO_MEDIAPLAYERSDK_API bool firePositionChanged(KtMediaPlayer::IMediaPlayer* player,
                                                 int64_t position);
KTVO_MEDIAPLAYERSDK_API bool firePlayerEvent(KtMediaPlayer::IMediaPlayer* player, int event);
// Hands `frame` to the player's frame observers on the calling thread, through
// the same guard as decoded pictures (after the knobs' format and padding).
KTVO_MEDIAPLAYERSDK_API bool deliverFrame(KtMediaPlayer::IMediaPlayer* player,
                                          const agora::media::base::VideoFrame& frame);
// Until the player's event thread has raised everything queued so far.
KTVO_MEDIAPLAYERSDK_API bool waitForEvents(KtMediaPlayer::IMediaPlayer* player, int timeoutMs);

// ---- What the players were asked and did ---------------------------------------------

struct JournalEntry {
    uint64_t seq = 0;
    int player = 0;         // players are numbered from 1 in creation order
    bool callback = false;  // true: raised to an observer; false: a call into the player
    std::string name;       // "open", "setPlayerOption", "onPlayerStateChanged", ...
    std::vector<std::string> args;
    int result = 0;             // of a call
    std::string text() const {  // name(arg,arg,...)
        std::string t = name + "(";
        for (size_t i = 0; i < args.size(); ++i) t += (i ? "," : "") + args[i];
        return t + ")";
    }
};

// The newest 50000 entries.
KTVO_MEDIAPLAYERSDK_API std::vector<JournalEntry> journal();
KTVO_MEDIAPLAYERSDK_API void clearJournal();

// The number a live player has in the journal, or 0.
KTVO_MEDIAPLAYERSDK_API int playerNumber(KtMediaPlayer::IMediaPlayer* player);
KTVO_MEDIAPLAYERSDK_API int livePlayers();

struct FrameCounts {
    int64_t decoded = 0;
    int64_t delivered = 0;    // handed to the frame observers
    int64_t dropped = 0;      // late, not handed over
    int64_t seekSkipped = 0;  // decoded on the way to a seek target
};
// Of the media open now (or last) in a live player.
KTVO_MEDIAPLAYERSDK_API FrameCounts frameCounts(KtMediaPlayer::IMediaPlayer* player);

// Threads of every player not yet ended (event, decode and sink threads), and
// a wait until none is left.
KTVO_MEDIAPLAYERSDK_API int liveThreads();
KTVO_MEDIAPLAYERSDK_API bool waitForThreads(int timeoutMs);

}  // namespace KtMediaPlayerTest
