// Joining and leaving the channel, the study-room local video, the echo test,
// the temporary broadcaster role, the rejoin after a failed connection and
// the slots that finish a join.
#include "cagoramediamanager.h"

#include "cagoraaudiomanager.h"
#include "cagoramixingmanager.h"
#include "cktagoracontrol.h"
#include "rtcsdk.h"
#include "session/ktvocore.h"

#include <QDebug>
#include <QTimer>

using namespace agora::rtc;

namespace {

constexpr int kVolumeIndicationMs = 50;
constexpr int kVolumeIndicationSmooth = 5;
constexpr int kRestoreMicVolumeMs = 1000;

}  // namespace

void CAgoraMediaManager::joinChannel(RtcRoomInfo room) {
    CKtVoCore* core = CKtVoCore::instance();
    if (core->isAiLesson() && core->m_courseInfo.flexibleRoom) {
        qDebug().noquote() << "CAgoraMediaManager::joinChannel-flexibleRoom";
        return;
    }
    if (room.roomId == 0 && room.uid == 0) {
        qDebug().noquote() << "CAgoraMediaManager::joinChannel-Invalid parameter:" << room.roomId
                           << room.uid;
        return;
    }
    if (m_bInChannel) {
        if (room.token == m_roomInfo.token && room.roomId == m_roomInfo.roomId &&
            room.uid == m_roomInfo.uid)
            return;
        m_roomInfo = room;
        onJoinChannelAgain();
        return;
    }
    m_bRejoining = false;
    if (!m_lpAgoraEngine) InitAgoraSDK(core->m_courseInfo.rtcRoom.appId, true);
    if (!m_lpAgoraEngine) return;

    setDeviceMute(KtGlobal::MediaType::MIC, false);
    // Put back one second after the own join succeeded.
    if (m_pRecordingManager) m_nJoinMicVolume = m_pRecordingManager->GetSystemVolume();

    m_roomInfo = room;
    m_uid = static_cast<uint>(room.uid);
    m_eventHandler.setSelfUid(m_uid);
    m_videoFrameObserver.setSelfUid(m_uid);
    switchLocalVideo(true);
    // Remote streams come only once the subscriptions ask for them.
    m_lpAgoraEngine->setDefaultMuteAllRemoteAudioStreams(true);
    m_lpAgoraEngine->setDefaultMuteAllRemoteVideoStreams(true);
    setVideoMirror(core->m_appConfig.videoMirrorEnabled);

    const QString channelId = QString::number(room.roomId);
    const int result = m_lpAgoraEngine->joinChannel(room.token.toUtf8().constData(),
                                                    channelId.toUtf8().constData(), "", m_uid);
    qDebug().noquote() << "********Agora:joinChannel result:" << channelId << ":" << m_uid << ":"
                       << result;
    CKtAgoraControl* facade = CKtAgoraControl::instance();
    if (result != 0) {
        emit facade->sigAgoraStateChanged(1, QString());
        emit facade->sigAgoraTrackStatic(9, QString::number(result));
    }
    emit facade->sigAgoraTrackStatic(1, channelId + QLatin1Char('|') + QString::number(m_uid));
}

void CAgoraMediaManager::leaveChannel() {
    if (!m_lpAgoraEngine) return;
    m_bRejoining = false;
    m_lpAgoraEngine->leaveChannel();
    m_lecturer = KtUserInfo();
    m_onStageUsers.clear();
}

bool CAgoraMediaManager::isInChannel() const {
    return m_bInChannel;
}

void CAgoraMediaManager::startStudyRoomLocalVideo(uint uid) {
    CKtVoCore* core = CKtVoCore::instance();
    if (!m_lpAgoraEngine) {
        core->m_courseInfo.rtcRoom.appId = core->m_appConfig.rtcFallbackAppId;
        InitAgoraSDK(core->m_courseInfo.rtcRoom.appId, false);
    }
    if (!m_lpAgoraEngine) return;
    m_uid = uid;
    m_eventHandler.setSelfUid(uid);
    m_videoFrameObserver.setSelfUid(uid);
    switchLocalVideo(true);
    m_lpAgoraEngine->setDefaultMuteAllRemoteAudioStreams(true);
    m_lpAgoraEngine->setDefaultMuteAllRemoteVideoStreams(true);
    setVideoMirror(core->m_appConfig.videoMirrorEnabled);
    setDeviceMute(KtGlobal::MediaType::MIC, false);
    setPreviewSelf(true);
}

bool CAgoraMediaManager::startVideoEchoTest(const QString& token, const QString& channel) {
    if (!m_lpAgoraEngine) return false;
    RtcEngineParameters(m_lpAgoraEngine)
        .enableAudioVolumeIndication(kVolumeIndicationMs, kVolumeIndicationSmooth, false);
    const QByteArray tokenText = token.toUtf8();
    const QByteArray channelText = channel.toUtf8();
    EchoTestConfiguration config;
    config.view = nullptr;
    config.enabled = true;
    config.token = tokenText.constData();
    config.channelId = channelText.constData();
    const int result = m_lpAgoraEngine->startEchoTest(config);
    qDebug().noquote() << "startVideoEchoTest " << result;
    return result == 0;
}

void CAgoraMediaManager::stopVideoEchoTest() {
    if (m_lpAgoraEngine) m_lpAgoraEngine->stopEchoTest();
}

// The flag keeps telling the role the classroom gave; a broadcaster by the
// classroom's decision is never touched.
void CAgoraMediaManager::tempSwitchBroadcaster() {
    qDebug().noquote() << "agora tempSwitchBroadcaster m_bIsBroadCastRole:" << m_bIsBroadCastRole;
    if (m_lpAgoraEngine && !m_bIsBroadCastRole)
        m_lpAgoraEngine->setClientRole(CLIENT_ROLE_BROADCASTER);
}

void CAgoraMediaManager::recoveryBeforeRole() {
    qDebug().noquote() << "agora recoveryBeforeRole m_bIsBroadCastRole:" << m_bIsBroadCastRole;
    if (m_lpAgoraEngine && !m_bIsBroadCastRole) m_lpAgoraEngine->setClientRole(CLIENT_ROLE_AUDIENCE);
}

bool CAgoraMediaManager::enableAudioVolumeIndication(bool on) {
    if (!m_lpAgoraEngine) return false;
    return RtcEngineParameters(m_lpAgoraEngine)
               .enableAudioVolumeIndication(on ? kVolumeIndicationMs : 0, kVolumeIndicationSmooth,
                                            false) == 0;
}

void CAgoraMediaManager::adjustPlaybackSignalVolume(int volume) {
    if (m_lpAgoraEngine) m_lpAgoraEngine->adjustPlaybackSignalVolume(volume);
}

void CAgoraMediaManager::startAudioMixing(const QString& path, int cycle) {
    if (m_lpAgoraEngine && m_pMixingManager) m_pMixingManager->StartAudioMixing(path, 0, cycle);
}

// The rejoin leaves through the engine, not leaveChannel(), so the
// subscription records survive it; the join follows the leave event.
void CAgoraMediaManager::onJoinChannelAgain() {
    qDebug().noquote() << "### onJoinChannelAgain " << m_bInChannel.load();
    if (!m_lpAgoraEngine) return;
    if (m_bInChannel) {
        m_bRejoining = true;
        m_lpAgoraEngine->leaveChannel();
    } else {
        m_bRejoining = false;
        joinChannel(m_roomInfo);
    }
}

void CAgoraMediaManager::onLeaveChannel() {
    m_bInChannel = false;
    if (!m_bRejoining) return;
    m_bRejoining = false;
    joinChannel(m_roomInfo);
}

// The microphone manager is the timer's context: a quit in between (and a
// new engine's manager) drops the restore instead of handing it on.
void CAgoraMediaManager::onJoinChannelSuccess(int uid, int elapsed) {
    if (!m_pRecordingManager || static_cast<uint>(uid) != m_uid) return;
    CAgoraAudioManager* recording = m_pRecordingManager;
    QTimer::singleShot(kRestoreMicVolumeMs, recording, [this, recording] {
        if (m_pRecordingManager == recording) recording->SetSystemVolume(m_nJoinMicVolume);
    });
}

void CAgoraMediaManager::onGetCurDevice() {
    refreshCoreDeviceNames();
}
