// The device-facing half of the manager: routing of device, volume, mute,
// test and media-action requests by media type to the specialised managers.
// The set-up and the join need the microphone mute and the device names; the
// rest answers as without its manager until the routing is filled in.
#include "cagoramediamanager.h"

#include "cagoraaudiomanager.h"
#include "cagoracameramanager.h"
#include "rtcsdk.h"
#include "session/ktvocore.h"

#include <QDebug>

using namespace agora::rtc;

namespace {

// Below this the saved microphone volume is taken for a muted one.
constexpr int kMinRestoredMicVolume = 5;
constexpr int kDefaultMicVolume = 85;

}  // namespace

QStringList CAgoraMediaManager::getDeviceList(KtGlobal::MediaType type) {
    return QStringList();
}

QMap<QString, QString> CAgoraMediaManager::getDevicesMap(const KtGlobal::MediaType& type) {
    return QMap<QString, QString>();
}

QString CAgoraMediaManager::getCurDevice(const KtGlobal::MediaType& type) {
    return QString();
}

QString CAgoraMediaManager::getCurMicName() {
    return QString();
}

QString CAgoraMediaManager::getCurSpeakerName() {
    return QString();
}

QString CAgoraMediaManager::getCurCameraName() {
    return QString();
}

void CAgoraMediaManager::setCurDevice(const KtGlobal::MediaType& type, const QString& name) {}

void CAgoraMediaManager::setCurDeviceWithId(const KtGlobal::MediaType& type, const QString& id) {}

void CAgoraMediaManager::setDeviceMute(KtGlobal::MediaType type, bool mute) {
    if (!m_lpAgoraEngine) {
        qDebug().noquote() << "Agora setDeviceMute m_lpAgoraEngine is null";
        return;
    }
    switch (type) {
        case KtGlobal::MediaType::MIC:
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
        case KtGlobal::MediaType::SPEAKER:
            if (m_pPlaybackManager) m_pPlaybackManager->SetMute(mute);
            break;
        case KtGlobal::MediaType::VIDEO:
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

bool CAgoraMediaManager::isDeviceMute(KtGlobal::MediaType type) {
    return true;
}

void CAgoraMediaManager::setDeviceVolume(KtGlobal::MediaType type, int volume) {}

int CAgoraMediaManager::getDeviceVolume(KtGlobal::MediaType type) {
    return 0;
}

int CAgoraMediaManager::getDuration(KtGlobal::MediaType type) {
    return 0;
}

int CAgoraMediaManager::getDuration(KtGlobal::MediaType type, const QString& file) {
    return 0;
}

int CAgoraMediaManager::getCurrentPosition(KtGlobal::MediaType type) {
    return 0;
}

int CAgoraMediaManager::getSystemVolume() {
    return 0;
}

void CAgoraMediaManager::setSystemVolume(int volume) {}

void CAgoraMediaManager::startMicrophoneDetect() {}

void CAgoraMediaManager::stopMicroPhoneDetect() {}

void CAgoraMediaManager::startSpeakerDetect(const QString& soundFile) {}

void CAgoraMediaManager::stopSpeakerDetect() {}

void CAgoraMediaManager::startCameraDetect(void* view) {}

void CAgoraMediaManager::stopCameraDetect() {}

void CAgoraMediaManager::startNetworkTest() {}

void CAgoraMediaManager::stopNetworkTest() {}

void CAgoraMediaManager::startNetworkDetect() {}

void CAgoraMediaManager::stopNetworkDetect() {}

// The core's names describe the devices in use: the microphone's name goes
// into microphoneName, the speaker's into speakerName.
void CAgoraMediaManager::refreshCoreDeviceNames() {
    if (!m_lpAgoraEngine) {
        qDebug().noquote() << "Agora setCurDevice m_lpAgoraEngine is null";
        return;
    }
    DeviceName& names = CKtVoCore::instance()->m_deviceName;
    if (m_pRecordingManager) names.microphoneName = m_pRecordingManager->GetCurDeviceName();
    if (m_pPlaybackManager) names.speakerName = m_pPlaybackManager->GetCurDeviceName();
}

void CAgoraMediaManager::onMediaControl(KtGlobal::MediaAction action, const QString& strValue,
                                        int nValue) {}
