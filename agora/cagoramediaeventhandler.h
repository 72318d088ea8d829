#pragma once

#include "ktvoagora_global.h"
#include "records/ktglobal.h"
#include "rtcsdk.h"

#include <QObject>

#include <atomic>

class CAgoraMediaManager;

// The one receiver of the engine's callbacks. They arrive on the engine's own
// threads: facade signals are emitted right there, the manager's follow-up
// work is invoked queued on the main thread. Counters and flags thin out the
// noisy callbacks; they are never reset, a new channel or engine carries on.
class KTVOAGORA_INTERNAL_EXPORT CAgoraMediaEventHandler : public QObject,
                                                          public agora::rtc::IRtcEngineEventHandler {
    Q_OBJECT

public:
    CAgoraMediaEventHandler();
    ~CAgoraMediaEventHandler() override;

    // Main thread, at set-up and before each join; read by the callbacks.
    void setMediaManager(CAgoraMediaManager* manager);
    void setSelfUid(unsigned int uid);

    // Selects the microphone and speaker saved in the per-user settings again.
    void AudioDevRecoeryAftAgoraJoin();

    static KtGlobal::NetworkState toNetworkState(int quality);

    void onError(int err, const char* msg) override;
    void onJoinChannelSuccess(const char* channel, agora::rtc::uid_t uid, int elapsed) override;
    void onRejoinChannelSuccess(const char* channel, agora::rtc::uid_t uid, int elapsed) override;
    void onLeaveChannel(const agora::rtc::RtcStats& stats) override;
    void onLastmileQuality(int quality) override;
    void onLastmileProbeResult(const agora::rtc::LastmileProbeResult& result) override;
    void onRtcStats(const agora::rtc::RtcStats& stats) override;
    void onNetworkQuality(agora::rtc::uid_t uid, int txQuality, int rxQuality) override;
    void onLocalAudioStateChanged(int state, int error) override;
    void onRemoteAudioStateChanged(agora::rtc::uid_t uid, int state, int reason,
                                   int elapsed) override;
    void onAudioVolumeIndication(const agora::rtc::AudioVolumeInfo* speakers, unsigned int count,
                                 int totalVolume) override;
    void onFirstLocalVideoFrame(int width, int height, int elapsed) override;
    void onUserMuteVideo(agora::rtc::uid_t uid, bool muted) override;
    void onAudioDeviceStateChanged(const char* deviceId, int deviceType, int deviceState) override;
    void onAudioMixingStateChanged(int state, int errorCode) override;
    void onVideoDeviceStateChanged(const char* deviceId, int deviceType, int deviceState) override;
    void onLocalVideoStateChanged(int state, int error) override;
    void onRemoteVideoStateChanged(agora::rtc::uid_t uid, int state, int reason,
                                   int elapsed) override;
    void onFirstLocalAudioFrame(int elapsed) override;
    void onConnectionStateChanged(int state, int reason) override;
    void onNetworkTypeChanged(int type) override;

signals:
    void sigJoinChannelAgain();
    void sigLeaveChannel();

private slots:
    // The core's thread: writes the own device flags the engine saw.
    void applyOwnDeviceFlags();

private:
    Q_DISABLE_COPY(CAgoraMediaEventHandler)

    // Sets the core's own audio or video device flag on the core's thread
    // (handed over from the engine's thread).
    void setOwnDeviceFlag(bool audio);
    CAgoraMediaManager* manager() const { return m_pMediaManager.load(std::memory_order_acquire); }
    void raiseNetworkType(bool online, const QString& track);

    std::atomic<CAgoraMediaManager*> m_pMediaManager{nullptr};
    int m_nLocalMaxVolume = 0;
    int m_nLocalVolumeCount = 0;
    int m_nRemoteVolumeCount = 0;
    int m_nLastmileDelay = 0;
    std::atomic<unsigned int> m_uSelfUid{0};
    std::atomic<bool> m_ownAudioSeen{false};
    std::atomic<bool> m_ownVideoSeen{false};
    int m_nHighDelayCount = 0;
    int m_nNoReceiveCount = 0;
    int m_nReceiveCount = 0;
    bool m_bNetworkUp = true;
    bool m_bHighDelay = false;
    KtGlobal::NetworkState m_eNetworkState = KtGlobal::NetworkState::GOOD;
    double m_dCpuTotalUsage = 0.0;
};
