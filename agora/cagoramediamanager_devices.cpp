// The device-facing half of the manager: device, volume, mute, test and
// media-action requests routed by media type to the specialised managers
// (recording and playback audio, camera, mixing, effects), the two engine
// network tests and the core's current device names.
#include "cagoramediamanager.h"

#include "cagoraaudiomanager.h"
#include "cagoracameramanager.h"
#include "cagoraeffectmanager.h"
#include "cagoramixingmanager.h"
#include "rtcsdk.h"
#include "session/ktvocore.h"

#include <QDebug>

using namespace agora::rtc;
using KtGlobal::MediaType;

namespace {

// Below this the saved microphone volume is taken for a muted one.
constexpr int kMinRestoredMicVolume = 5;
constexpr int kDefaultMicVolume = 85;
constexpr unsigned kProbeBitrate = 100000;

// The audio direction of a media type; null for every other type.
CAgoraAudioManager* audioFor(MediaType type, CAgoraAudioManager* recording,
                             CAgoraAudioManager* playback) {
    switch (type) {
        case MediaType::MIC:
            return recording;
        case MediaType::SPEAKER:
            return playback;
        default:
            return nullptr;
    }
}

bool noEngine(const agora::rtc::IRtcEngine* engine, const char* operation) {
    if (engine) return false;
    qDebug().noquote() << QStringLiteral("Agora %1 m_lpAgoraEngine is null").arg(operation);
    return true;
}

}  // namespace

QStringList CAgoraMediaManager::getDeviceList(MediaType type) {
    if (type == MediaType::VIDEO)
        return m_pCameraManager ? m_pCameraManager->GetDeviceList() : QStringList();
    CAgoraAudioManager* audio = audioFor(type, m_pRecordingManager, m_pPlaybackManager);
    return audio ? audio->GetDeviceList() : QStringList();
}

QMap<QString, QString> CAgoraMediaManager::getDevicesMap(const MediaType& type) {
    if (noEngine(m_lpAgoraEngine, "getDevicesMap")) return QMap<QString, QString>();
    if (type == MediaType::VIDEO)
        return m_pCameraManager ? m_pCameraManager->GetDevicesMap() : QMap<QString, QString>();
    CAgoraAudioManager* audio = audioFor(type, m_pRecordingManager, m_pPlaybackManager);
    return audio ? audio->GetDevicesMap() : QMap<QString, QString>();
}

QString CAgoraMediaManager::getCurDevice(const MediaType& type) {
    if (noEngine(m_lpAgoraEngine, "getCurDevice")) return QString();
    if (type == MediaType::VIDEO)
        return m_pCameraManager ? m_pCameraManager->GetCurDeviceId() : QString();
    CAgoraAudioManager* audio = audioFor(type, m_pRecordingManager, m_pPlaybackManager);
    return audio ? audio->GetCurDeviceId() : QString();
}

QString CAgoraMediaManager::getCurMicName() {
    if (noEngine(m_lpAgoraEngine, "getCurMicName") || !m_pRecordingManager) return QString();
    return m_pRecordingManager->GetCurDeviceName();
}

QString CAgoraMediaManager::getCurSpeakerName() {
    if (noEngine(m_lpAgoraEngine, "getCurSpeakerName") || !m_pPlaybackManager) return QString();
    return m_pPlaybackManager->GetCurDeviceName();
}

QString CAgoraMediaManager::getCurCameraName() {
    if (noEngine(m_lpAgoraEngine, "getCurCameraName") || !m_pCameraManager) return QString();
    return m_pCameraManager->GetCurCameraName();
}

// By name; ids go through setCurDeviceWithId.
void CAgoraMediaManager::setCurDevice(const MediaType& type, const QString& name) {
    if (noEngine(m_lpAgoraEngine, "setCurDevice")) return;
    if (type == MediaType::VIDEO) {
        if (m_pCameraManager) m_pCameraManager->SetCurDevice(name);
        return;
    }
    if (CAgoraAudioManager* audio = audioFor(type, m_pRecordingManager, m_pPlaybackManager))
        audio->SetCurDevice(name);
}

void CAgoraMediaManager::setCurDeviceWithId(const MediaType& type, const QString& id) {
    if (noEngine(m_lpAgoraEngine, "setCurDevice")) return;
    if (type == MediaType::VIDEO) {
        if (m_pCameraManager) m_pCameraManager->SetCurDeviceWithId(id);
        return;
    }
    if (CAgoraAudioManager* audio = audioFor(type, m_pRecordingManager, m_pPlaybackManager))
        audio->SetCurDeviceWithId(id);
}

void CAgoraMediaManager::setDeviceMute(MediaType type, bool mute) {
    if (noEngine(m_lpAgoraEngine, "setDeviceMute")) return;
    switch (type) {
        case MediaType::MIC:
            if (!m_pRecordingManager) return;
            m_pRecordingManager->SetMute(mute);
            if (mute) {
                m_nMuteMicVolume = m_pRecordingManager->GetSystemVolume();
                m_pRecordingManager->SetSystemVolume(0);
            } else {
                if (m_nMuteMicVolume < kMinRestoredMicVolume) m_nMuteMicVolume = kDefaultMicVolume;
                m_pRecordingManager->SetSystemVolume(m_nMuteMicVolume);
            }
            break;
        case MediaType::SPEAKER:
            if (m_pPlaybackManager) m_pPlaybackManager->SetMute(mute);
            break;
        case MediaType::VIDEO:
            if (m_pCameraManager) {
                if (!mute) {
                    const QStringList cameras = m_pCameraManager->GetDeviceList();
                    if (!cameras.isEmpty()) m_pCameraManager->SetCurDevice(cameras.first());
                }
                m_pCameraManager->SetMute(mute);
            }
            if (mute) m_lpAgoraEngine->stopScreenCapture();
            break;
        default:
            break;
    }
}

// Muted whenever there is no manager to ask.
bool CAgoraMediaManager::isDeviceMute(MediaType type) {
    if (type == MediaType::VIDEO) return m_pCameraManager ? m_pCameraManager->IsMute() : true;
    CAgoraAudioManager* audio = audioFor(type, m_pRecordingManager, m_pPlaybackManager);
    return audio ? audio->IsMute() : true;
}

void CAgoraMediaManager::setDeviceVolume(MediaType type, int volume) {
    if (CAgoraAudioManager* audio = audioFor(type, m_pRecordingManager, m_pPlaybackManager))
        audio->SetVolume(volume);
}

int CAgoraMediaManager::getDeviceVolume(MediaType type) {
    if (type == MediaType::AUDIO_MIXING)
        return m_pMixingManager ? m_pMixingManager->GetAudioMixingVolume() : 0;
    CAgoraAudioManager* audio = audioFor(type, m_pRecordingManager, m_pPlaybackManager);
    return audio ? audio->GetVolume() : 0;
}

int CAgoraMediaManager::getDuration(MediaType type) {
    if (type != MediaType::AUDIO_MIXING || !m_pMixingManager) return 0;
    return m_pMixingManager->GetAudioMixingDuration();
}

int CAgoraMediaManager::getDuration(MediaType type, const QString& file) {
    if (type != MediaType::AUDIO_MIXING || !m_pMixingManager) return 0;
    return m_pMixingManager->GetAudioMixingDuration(file);
}

int CAgoraMediaManager::getCurrentPosition(MediaType type) {
    if (type != MediaType::AUDIO_MIXING || !m_pMixingManager) return 0;
    return m_pMixingManager->GetAudioMixingCurrentPosition();
}

int CAgoraMediaManager::getSystemVolume() {
    return m_pPlaybackManager ? m_pPlaybackManager->GetSystemVolume() : 0;
}

void CAgoraMediaManager::setSystemVolume(int volume) {
    if (m_pPlaybackManager) m_pPlaybackManager->SetSystemVolume(volume);
}

// Inside the channel an audience member's microphone is heard only as a
// broadcaster, so the test switches the role instead of testing the device;
// with the newer device check the role stays and nothing is tested here.
void CAgoraMediaManager::startMicrophoneDetect() {
    if (!m_lpAgoraEngine) return;
    if (m_bInChannel) {
        if (!CKtVoCore::instance()->m_appConfig.serverConfig.useNewDeviceDetection &&
            !m_bIsBroadCastRole)
            m_lpAgoraEngine->setClientRole(CLIENT_ROLE_BROADCASTER);
        return;
    }
    if (m_pRecordingManager) m_pRecordingManager->StartMicTest();
}

void CAgoraMediaManager::stopMicroPhoneDetect() {
    if (!m_lpAgoraEngine) return;
    if (m_bInChannel && !CKtVoCore::instance()->m_appConfig.serverConfig.useNewDeviceDetection &&
        !m_bIsBroadCastRole)
        m_lpAgoraEngine->setClientRole(CLIENT_ROLE_AUDIENCE);
    if (m_pRecordingManager) m_pRecordingManager->StopMicTest();
}

void CAgoraMediaManager::startSpeakerDetect(const QString& soundFile) {
    if (m_lpAgoraEngine && m_pPlaybackManager) m_pPlaybackManager->StartAudioTest(soundFile);
}

void CAgoraMediaManager::stopSpeakerDetect() {
    if (m_lpAgoraEngine && m_pPlaybackManager) m_pPlaybackManager->StopAudioTest(true);
}

void CAgoraMediaManager::startCameraDetect(void* view) {
    if (m_lpAgoraEngine && m_pCameraManager) m_pCameraManager->StartCameraTest(view);
}

void CAgoraMediaManager::stopCameraDetect() {
    if (m_lpAgoraEngine && m_pCameraManager) m_pCameraManager->StopCameraTest();
}

void CAgoraMediaManager::startNetworkTest() {
    if (m_lpAgoraEngine) m_lpAgoraEngine->enableLastmileTest();
}

void CAgoraMediaManager::stopNetworkTest() {
    if (m_lpAgoraEngine) m_lpAgoraEngine->disableLastmileTest();
}

void CAgoraMediaManager::startNetworkDetect() {
    if (!m_lpAgoraEngine) return;
    LastmileProbeConfig config;
    config.probeUplink = true;
    config.probeDownlink = false;
    config.expectedUplinkBitrate = kProbeBitrate;
    config.expectedDownlinkBitrate = kProbeBitrate;
    m_lpAgoraEngine->startLastmileProbeTest(config);
}

void CAgoraMediaManager::stopNetworkDetect() {
    if (m_lpAgoraEngine) m_lpAgoraEngine->stopLastmileProbeTest();
}

// The record's names hold: the microphone's name goes into microphoneName and
// the speaker's into speakerName (the camera's field is not touched here).
void CAgoraMediaManager::refreshCoreDeviceNames() {
    if (noEngine(m_lpAgoraEngine, "setCurDevice")) return;
    DeviceName& names = CKtVoCore::instance()->m_deviceName;
    if (m_pRecordingManager) names.microphoneName = m_pRecordingManager->GetCurDeviceName();
    if (m_pPlaybackManager) names.speakerName = m_pPlaybackManager->GetCurDeviceName();
}

void CAgoraMediaManager::onMediaControl(KtGlobal::MediaAction action, const QString& strValue,
                                        int nValue) {
    if (!m_lpAgoraEngine || !m_pCameraManager || !m_pPlaybackManager || !m_pRecordingManager ||
        !m_pMixingManager || !m_pEffectManager)
        return;
    using A = KtGlobal::MediaAction;
    switch (action) {
        case A::MIXING_START:
            m_pMixingManager->StartAudioMixing(strValue, nValue, 1);
            break;
        case A::MIXING_PAUSE:
            m_pMixingManager->PauseAudioMixing();
            break;
        case A::MIXING_RESUME:
            m_pMixingManager->ResumeAudioMixing();
            break;
        case A::MIXING_STOP:
            m_pMixingManager->StopAudioMixing();
            break;
        case A::MIXING_SEEK:
            m_pMixingManager->SetAudioMixingPosition(nValue);
            break;
        case A::MIXING_VOLUME:
            m_pMixingManager->SetAudioMixingVolume(nValue);
            break;
        case A::SET_MIC_DEVICE:
            m_pRecordingManager->SetCurDevice(strValue);
            break;
        case A::SET_SPEAKER_DEVICE:
            m_pPlaybackManager->SetCurDevice(strValue);
            break;
        case A::SET_CAMERA_DEVICE: {
            // The capture is stopped around the switch; a camera switched
            // off stays off.
            const bool muted = m_pCameraManager->IsMute();
            if (!muted) switchLocalVideo(false);
            m_pCameraManager->SetCurDevice(strValue);
            if (!muted) switchLocalVideo(true);
            break;
        }
        case A::START_SPEAKER_TEST:
            m_pPlaybackManager->StartAudioTest(strValue);
            break;
        case A::STOP_SPEAKER_TEST:
            m_pPlaybackManager->StopAudioTest(true);
            break;
        case A::START_MIC_TEST:
            enableAudioVolumeIndication(true);
            m_pRecordingManager->StartMicTest();
            break;
        case A::STOP_MIC_TEST:
            enableAudioVolumeIndication(false);
            m_pRecordingManager->StopMicTest();
            break;
        // Both turn local video on; no caller tells them apart.
        case A::LOCAL_VIDEO_ON_SET_FLAG:
        case A::LOCAL_VIDEO_ON_CLEAR_FLAG:
            m_pCameraManager->SetMute(false);
            break;
        case A::PLAY_EFFECT:
            m_pEffectManager->PlayEffect(strValue, nValue, true);
            break;
        default:
            break;
    }
}
