#pragma once

#include "ktvoagora_global.h"
#include "records/courseinfo.h"
#include "records/ktglobal.h"
#include "records/ktuserinfo.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

// The client's one door to real-time audio and video. Holds nothing itself:
// every operation goes to the bridge's inner manager. Operations are called on
// the main thread; the signals come from the thread that produced the event
// (the engine's callback, capture and render threads, or the main thread), so
// receivers on the main thread get them queued with copied arguments.
class KTVOAGORA_EXPORT CKtAgoraControl : public QObject {
    Q_OBJECT

public:
    static CKtAgoraControl* instance();

    // Engine and channel.
    bool initAgoraSDK(const QString& appId, bool strict);
    bool isInitialized();
    void quit();
    void joinChannel(RtcRoomInfo room);
    void leaveChannel();
    bool isInChannel();
    QString getLogFileName();
    void startStudyRoomLocalVideo(uint uid);
    void enableLocalVideo(bool enabled);
    void setPreviewSelf(bool preview);
    void setVideoMirror(bool mirror);
    void setLoopbackEnable(bool enabled);
    bool isLoopbackEnable();
    bool isBroadCastRole() const;
    void resetRenderDataCache();
    void startLivora(const QString& path);
    void stopLivora();

    // Subscriptions, roles and tests.
    void subscribeControl(KtGlobal::SubscribeType type, QList<KtUserInfo> users);
    void tempSwitchBroadcaster();
    void recoveryBeforeRole();
    bool startVideoEchoTest(const QString& token, const QString& channel);
    void stopVideoEchoTest();
    void adjustPlaybackSignalVolume(int volume);

    // Devices and device tests.
    QStringList getDeviceList(KtGlobal::MediaType type);
    QMap<QString, QString> getDevicesMap(const KtGlobal::MediaType& type);
    QString getCurDeviceID(const KtGlobal::MediaType& type);
    QString getCurMicName();
    QString getCurSpeakerName();
    QString getCurCameraName();
    void setCurDevice(const KtGlobal::MediaType& type, const QString& name);
    void setCurDeviceWithId(const KtGlobal::MediaType& type, const QString& id);
    void setDeviceMute(KtGlobal::MediaType type, bool mute);
    bool isDeviceMute(KtGlobal::MediaType type);
    void setDeviceVolume(KtGlobal::MediaType type, int volume);
    int getDeviceVolume(KtGlobal::MediaType type);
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

    // Audio mixing of the class media player.
    void startAudioMixing(const QString& file, int cycle);
    int getDuration(KtGlobal::MediaType type);
    int getDuration(KtGlobal::MediaType type, const QString& file);
    int getCurrentPosition(KtGlobal::MediaType type);

public slots:
    void setLocalVideoView(void* pView);
    void setRemoteVideoView(uint uid, void* pView);
    void onOpenScreenCapture(int x, int y, int width, int height);
    void onHandleTransForm();
    void onMediaControl(KtGlobal::MediaAction action, QString strValue, int nValue);

signals:
    void sigAgoraStateChanged(int type, QString msg);
    // The first argument is a tracking code, not a user id.
    void sigAgoraTrackStatic(int uid, QString msg);
    void sigVideoDisplay(uint uid, bool bDisplay);
    void sigAgoraLeaveChannel();
    void sigAgoraJoinChannel();
    void sigAudioVolumeIndication(uint userId, int nVolume, bool bSelf);
    void sigNetworkState(KtGlobal::NetworkState state);
    void sigTestLastmileQualityFinished(KtGlobal::NetworkState state);
    void sigAgoraImageRender(uint uid, QImage image);
    void sigCheckMainThreadRun();
    void sigJoinChannelToMediaPlayer();
    void sigDetectNetworkFinished(uint uDelay, uint uPacketLoss);
    void sigDeviceStateChanged(KtGlobal::MediaType type);
    void sigLastmileDelay(int lastmileDelay);
    void sigAudioMixingStateChanged(int state);
    void sigAgoraNetworkTypeChanged(bool bOnline);
    void sigAgoraCPUTotalUsage(double cpuTotalUsage);
    void sigAgoraEventNotify(int uid, int type);
    void sigAgoraStreamEvent(const QString& type, const QString& uid);
    void sigAgoraSubscribeEvent(const QString& type, const QString& from_user_id,
                                const QString& from_user_role);

private:
    CKtAgoraControl();
    ~CKtAgoraControl() override;
    Q_DISABLE_COPY(CKtAgoraControl)
};
