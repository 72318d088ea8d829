#pragma once

#include "caudioframeobserver.h"
#include "cagoramediaeventhandler.h"
#include "cvideoframeobserver.h"
#include "ktvoagora_global.h"
#include "records/courseinfo.h"
#include "records/ktglobal.h"
#include "records/ktuserinfo.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>

namespace agora {
namespace rtc {
class IRtcEngine;
}
}  // namespace agora

class CAgoraAudioManager;
class CAgoraCameraManager;
class CAgoraEffectManager;
class CAgoraMixingManager;
class CLivoraFramePlugin;

// The inner manager behind CKtAgoraControl: owns the engine, the event
// handler, the two frame observers and the device, mixing and effect
// managers. Lives on the main thread; the engine's threads reach it only
// through queued slot calls and the atomic in-channel flag.
//
// The operations are grouped by the file that holds them.
class KTVOAGORA_INTERNAL_EXPORT CAgoraMediaManager : public QObject {
    Q_OBJECT

public:
    static CAgoraMediaManager* instance();

    // ---- Engine set-up, release, role, views (cagoramediamanager.cpp) ----
    bool InitAgoraSDK(const QString& appId, bool strict);
    bool isInitialized() const;
    void quit(bool sync);
    void setBroadCastRole(bool broadcaster);
    bool isBroadCastRole() const;
    void setLocalVideoView(void* view);
    void setRemoteVideoView(uint uid, void* view);
    void enableLocalVideo(bool enabled);
    void setVideoMirror(bool mirror);
    void setEncoderMirror(bool mirror);
    void setLoopbackEnable(bool enabled);
    bool isLoopbackEnable() const;
    void onOpenScreenCapture(int x, int y, int width, int height);
    QString getLogFileName() const;

    // ---- Channel, echo test, roles, rejoin (cagoramediamanager_channel.cpp) ----
    void joinChannel(RtcRoomInfo room);
    void leaveChannel();
    bool isInChannel() const;
    void startStudyRoomLocalVideo(uint uid);
    bool startVideoEchoTest(const QString& token, const QString& channel);
    void stopVideoEchoTest();
    void tempSwitchBroadcaster();
    void recoveryBeforeRole();
    bool enableAudioVolumeIndication(bool on);
    void adjustPlaybackSignalVolume(int volume);
    void startAudioMixing(const QString& path, int cycle);

    // ---- Frames and the recorded-class plug-in (cagoramediamanager_frames.cpp) ----
    void setPreviewSelf(bool preview);
    void resetRenderDataCache();
    void setupFrameProcessing();
    void startLivora(const QString& path);
    void stopLivora();

    // ---- Subscriptions (cagoramediamanager_subscribe.cpp) ----
    void subscribeControl(KtGlobal::SubscribeType type, QList<KtUserInfo> users);
    void addSubscribe(KtGlobal::SubscribeType type, const QList<KtUserInfo>& users);
    void subscribe(KtGlobal::SubscribeType type, KtUserInfo& user);
    void updateSubscribe(KtGlobal::SubscribeType type, KtUserInfo& kept, const KtUserInfo& now);
    void cancelSubscribe(KtGlobal::SubscribeType type, KtUserInfo& kept);
    void emitStreamTag(int kind, bool ended, const KtUserInfo& user);

    // ---- Devices, device tests and media actions (cagoramediamanager_devices.cpp) ----
    QStringList getDeviceList(KtGlobal::MediaType type);
    QMap<QString, QString> getDevicesMap(const KtGlobal::MediaType& type);
    QString getCurDevice(const KtGlobal::MediaType& type);
    QString getCurMicName();
    QString getCurSpeakerName();
    QString getCurCameraName();
    void setCurDevice(const KtGlobal::MediaType& type, const QString& name);
    void setCurDeviceWithId(const KtGlobal::MediaType& type, const QString& id);
    void setDeviceMute(KtGlobal::MediaType type, bool mute);
    bool isDeviceMute(KtGlobal::MediaType type);
    void setDeviceVolume(KtGlobal::MediaType type, int volume);
    int getDeviceVolume(KtGlobal::MediaType type);
    int getDuration(KtGlobal::MediaType type);
    int getDuration(KtGlobal::MediaType type, const QString& file);
    int getCurrentPosition(KtGlobal::MediaType type);
    int getSystemVolume();
    void setSystemVolume(int volume);
    void startMicrophoneDetect();
    void stopMicroPhoneDetect();
    void startSpeakerDetect(const QString& soundFile);
    void stopSpeakerDetect();
    void startCameraDetect(void* view);
    void stopCameraDetect();
    void startNetworkTest();
    void stopNetworkTest();
    void startNetworkDetect();
    void stopNetworkDetect();
    void refreshCoreDeviceNames();
    void onMediaControl(KtGlobal::MediaAction action, const QString& strValue, int nValue);

public slots:
    // Reached queued from the engine events (cagoramediamanager_channel.cpp).
    void onJoinChannelAgain();
    void onLeaveChannel();
    void onJoinChannelSuccess(int uid, int elapsed);
    void onGetCurDevice();

private:
    CAgoraMediaManager();
    ~CAgoraMediaManager() override;
    Q_DISABLE_COPY(CAgoraMediaManager)

    // The engine's callbacks and the frame observers read and write the
    // in-channel flag, the uid and the plug-in.
    friend class CAgoraMediaEventHandler;
    friend class CVideoFrameObserver;
    friend class CAudioFrameObserver;
    friend struct AgoraManagerTestAccess;
    // The device managers ask for the channel flag and for each other (a
    // device test of one direction stops the other's).
    friend class CAgoraAudioManager;
    friend class CAgoraCameraManager;
    friend struct AgoraFrameTestAccess;

    // The four local video switches together (capture, local capture,
    // local render, send).
    void switchLocalVideo(bool on);
    void applyEncoderConfiguration(int mirrorMode);

    std::atomic<bool> m_bInChannel{false};
    std::atomic<uint> m_uid{0};
    bool m_bIsBroadCastRole = false;
    CAgoraCameraManager* m_pCameraManager = nullptr;
    CAgoraAudioManager* m_pPlaybackManager = nullptr;
    CAgoraAudioManager* m_pRecordingManager = nullptr;
    CAgoraMixingManager* m_pMixingManager = nullptr;
    CAgoraEffectManager* m_pEffectManager = nullptr;
    CLivoraFramePlugin* m_pLivoraPlugin = nullptr;
    // Held by the frame callbacks while they use the plug-in and by
    // stopLivora while it frees it; a standard mutex, which the race
    // checker sees.
    std::mutex m_livoraMutex;
    bool m_bLoopbackEnable = false;
    agora::rtc::IRtcEngine* m_lpAgoraEngine = nullptr;
    CAgoraMediaEventHandler m_eventHandler;
    CVideoFrameObserver m_videoFrameObserver;
    CAudioFrameObserver m_audioFrameObserver;
    bool m_bRejoining = false;
    QString m_strLogFileName;
    KtUserInfo m_lecturer;
    QList<KtUserInfo> m_onStageUsers;
    QString m_strAppId;
    RtcRoomInfo m_roomInfo;
    int m_nJoinMicVolume = 85;
    int m_nMuteMicVolume = 85;
};
