/*
 * Writes down each event that reaches it as text before application code sees it, then calls the
 * same method on the application's handler. Most overrides hand their arguments and the matching
 * method pointer to pass, which formats and forwards them; the volume report calls note itself.
 * The core creates and owns the proxy when the engine is initialised, and calls it from tasks on
 * its event queue. No lock is taken here, and the core must outlive the proxy.
 */
#pragma once

// Every callback of an engine passes this proxy on the callback thread: it is
// journaled and logged, then handed to the application's handler (if any).
#include <utility>

#include "rtcsdk_engine.h"

namespace KtRtcInternal {

// Gives uid:volume pairs joined by semicolons, for example 0:120;7:45, and the word null for a
// null array. It reads count entries, so the array must hold at least that many.
std::string speakersText(const agora::rtc::AudioVolumeInfo* speakers, unsigned int count);

class JournalingHandler final : public agora::rtc::IRtcEngineEventHandler {
public:
    using Handler = agora::rtc::IRtcEngineEventHandler;

    // A null target is allowed: events are then still written down, just not forwarded.
    JournalingHandler(EngineCore& core, Handler* target) : m_core(core), m_target(target) {}

    void onError(int err, const char* msg) override {
        pass("onError", &Handler::onError, err, msg);
    }
    void onJoinChannelSuccess(const char* channel, uid_t uid, int elapsed) override {
        pass("onJoinChannelSuccess", &Handler::onJoinChannelSuccess, channel, uid, elapsed);
    }
    void onRejoinChannelSuccess(const char* channel, uid_t uid, int elapsed) override {
        pass("onRejoinChannelSuccess", &Handler::onRejoinChannelSuccess, channel, uid, elapsed);
    }
    void onLeaveChannel(const agora::rtc::RtcStats& stats) override {
        pass("onLeaveChannel", &Handler::onLeaveChannel, stats);
    }
    void onLastmileQuality(int quality) override {
        pass("onLastmileQuality", &Handler::onLastmileQuality, quality);
    }
    void onLastmileProbeResult(const agora::rtc::LastmileProbeResult& result) override {
        pass("onLastmileProbeResult", &Handler::onLastmileProbeResult, result);
    }
    void onRtcStats(const agora::rtc::RtcStats& stats) override {
        pass("onRtcStats", &Handler::onRtcStats, stats);
    }
    void onNetworkQuality(uid_t uid, int txQuality, int rxQuality) override {
        pass("onNetworkQuality", &Handler::onNetworkQuality, uid, txQuality, rxQuality);
    }
    void onLocalAudioStateChanged(int state, int error) override {
        pass("onLocalAudioStateChanged", &Handler::onLocalAudioStateChanged, state, error);
    }
    void onRemoteAudioStateChanged(uid_t uid, int state, int reason, int elapsed) override {
        pass("onRemoteAudioStateChanged", &Handler::onRemoteAudioStateChanged, uid, state, reason,
             elapsed);
    }
    void onAudioVolumeIndication(const agora::rtc::AudioVolumeInfo* speakers, unsigned int count,
                                 int totalVolume) override {
        // pass is not used here because its formatting does not know that count is the length of
        // speakers; speakersText gets both and can list the entries.
        note("onAudioVolumeIndication",
             {speakersText(speakers, count), argText(count), argText(totalVolume)});
        if (m_target) m_target->onAudioVolumeIndication(speakers, count, totalVolume);
    }
    void onFirstLocalVideoFrame(int width, int height, int elapsed) override {
        pass("onFirstLocalVideoFrame", &Handler::onFirstLocalVideoFrame, width, height, elapsed);
    }
    void onUserMuteVideo(uid_t uid, bool muted) override {
        pass("onUserMuteVideo", &Handler::onUserMuteVideo, uid, muted);
    }
    void onAudioDeviceStateChanged(const char* id, int type, int state) override {
        pass("onAudioDeviceStateChanged", &Handler::onAudioDeviceStateChanged, id, type, state);
    }
    void onAudioMixingStateChanged(int state, int errorCode) override {
        pass("onAudioMixingStateChanged", &Handler::onAudioMixingStateChanged, state, errorCode);
    }
    void onVideoDeviceStateChanged(const char* id, int type, int state) override {
        pass("onVideoDeviceStateChanged", &Handler::onVideoDeviceStateChanged, id, type, state);
    }
    void onLocalVideoStateChanged(int state, int error) override {
        pass("onLocalVideoStateChanged", &Handler::onLocalVideoStateChanged, state, error);
    }
    void onRemoteVideoStateChanged(uid_t uid, int state, int reason, int elapsed) override {
        pass("onRemoteVideoStateChanged", &Handler::onRemoteVideoStateChanged, uid, state, reason,
             elapsed);
    }
    void onFirstLocalAudioFrame(int elapsed) override {
        pass("onFirstLocalAudioFrame", &Handler::onFirstLocalAudioFrame, elapsed);
    }
    void onConnectionStateChanged(int state, int reason) override {
        pass("onConnectionStateChanged", &Handler::onConnectionStateChanged, state, reason);
    }
    void onNetworkTypeChanged(int type) override {
        pass("onNetworkTypeChanged", &Handler::onNetworkTypeChanged, type);
    }

private:
    void note(const char* name, std::vector<std::string> a);

    // P and A are separate packs because they may differ for one argument: onLeaveChannel takes a
    // const RtcStats&, while A is deduced as plain RtcStats. With one shared pack the deduction
    // would conflict.
    template <class... P, class... A>
    void pass(const char* name, void (Handler::*fn)(P...), const A&... a) {
        // Noted before forwarding, so engine calls that the application makes from inside the
        // callback appear in the journal after the callback that led to them.
        note(name, args(a...));
        if (m_target) (m_target->*fn)(a...);
    }

    EngineCore& m_core;
    // Borrowed and not deleted here; the application's handler must stay valid for as long as
    // callbacks can run.
    Handler* const m_target;
};

}  // namespace KtRtcInternal
