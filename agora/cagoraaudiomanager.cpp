#include "cagoraaudiomanager.h"

#include <QDebug>

#include <cstring>

using namespace agora::rtc;

CAgoraAudioManager::CAgoraAudioManager(bool bMic) : QObject(nullptr), m_bMic(bMic) {}

CAgoraAudioManager::~CAgoraAudioManager() {
    Release();
}

bool CAgoraAudioManager::Init(IRtcEngine* engine) {
    Release();
    m_pRtcEngine = engine;
    m_pDeviceManager = new AAudioDeviceManager(engine);
    IAudioDeviceManager* dm = deviceManager();
    if (!dm) return false;
    if (m_bMic) {
        dm->setRecordingDeviceMute(false);
    } else {
        dm->setPlaybackDeviceMute(false);
        if (IAudioDeviceCollection* devices = dm->enumeratePlaybackDevices()) {
            devices->setApplicationMute(false);
            devices->release();
        }
    }
    return true;
}

void CAgoraAudioManager::Release() {
    m_pRtcEngine = nullptr;
    delete m_pDeviceManager;
    m_pDeviceManager = nullptr;
}

IAudioDeviceManager* CAgoraAudioManager::deviceManager() const {
    return m_pDeviceManager ? m_pDeviceManager->get() : nullptr;
}

QString CAgoraAudioManager::GetCurDeviceName() {
    IAudioDeviceManager* dm = deviceManager();
    if (!dm) return QString();
    char id[MAX_DEVICE_ID_LENGTH] = {};
    char name[MAX_DEVICE_ID_LENGTH] = {};
    if (m_bMic)
        dm->getRecordingDeviceInfo(id, name);
    else
        dm->getPlaybackDeviceInfo(id, name);
    return QString::fromUtf8(name, static_cast<int>(strnlen(name, sizeof name)));
}

int CAgoraAudioManager::toSdkVolume(int volume) {
    return qRound(volume * 255.0 / 100.0);
}

int CAgoraAudioManager::fromSdkVolume(int sdkVolume) {
    return qRound(sdkVolume * 100.0 / 255.0);
}

int CAgoraAudioManager::GetVolume() {
    int sdk = 0;
    if (IAudioDeviceManager* dm = deviceManager()) {
        if (m_bMic) {
            dm->getRecordingDeviceVolume(&sdk);
        } else if (IAudioDeviceCollection* devices = dm->enumeratePlaybackDevices()) {
            unsigned int app = 0;
            devices->getApplicationVolume(app);
            devices->release();
            sdk = static_cast<int>(app);
        }
    }
    const int volume = fromSdkVolume(sdk);
    qDebug().noquote() << "CAgoraAudioManager GetVolume() m_bMic  nVolume" << m_bMic << volume;
    return volume;
}

bool CAgoraAudioManager::SetVolume(int volume) {
    const int sdk = toSdkVolume(volume);
    qDebug().noquote() << "CAgoraAudioManager SetVolume() m_bMic  nVolume" << m_bMic << volume;
    int result = -1;
    if (IAudioDeviceManager* dm = deviceManager()) {
        if (m_bMic) {
            result = dm->setRecordingDeviceVolume(sdk);
        } else if (IAudioDeviceCollection* devices = dm->enumeratePlaybackDevices()) {
            result = devices->setApplicationVolume(static_cast<unsigned int>(sdk));
            devices->release();
        }
    }
    return result == 0;
}

bool CAgoraAudioManager::SetMute(bool mute) {
    qDebug().noquote() << "CAgoraAudioManager SetMute() m_bMic  bMute" << m_bMic << mute;
    m_bMute = mute;
    if (m_bMic) {
        if (IAudioDeviceManager* dm = deviceManager()) dm->setRecordingDeviceMute(mute);
    }
    return true;
}

bool CAgoraAudioManager::IsMute() {
    return m_bMute;
}

void CAgoraAudioManager::SetSystemMute(bool mute) {
    if (IAudioDeviceManager* dm = deviceManager()) {
        if (m_bMic)
            dm->setRecordingDeviceMute(mute);
        else
            dm->setPlaybackDeviceMute(mute);
    }
    qDebug().noquote() << "SetSystemMute bMic Mute :" << m_bMic << " bMute:" << mute;
}

void CAgoraAudioManager::SetSystemVolume(int volume) {
    const int sdk = toSdkVolume(volume);
    int result = -1;
    if (IAudioDeviceManager* dm = deviceManager())
        result = m_bMic ? dm->setRecordingDeviceVolume(sdk) : dm->setPlaybackDeviceVolume(sdk);
    qDebug().noquote() << "SetSystemVolume() m_bMic nVolume nRes" << m_bMic << volume << result;
}

int CAgoraAudioManager::GetSystemVolume() {
    int sdk = 0;
    if (IAudioDeviceManager* dm = deviceManager()) {
        if (m_bMic)
            dm->getRecordingDeviceVolume(&sdk);
        else
            dm->getPlaybackDeviceVolume(&sdk);
    }
    const int volume = fromSdkVolume(sdk);
    qDebug().noquote() << "GetSystemVolume() m_bMic  nVolume" << m_bMic << volume;
    return volume;
}

bool CAgoraAudioManager::IsTesting() {
    return m_bTestingOn;
}

bool CAgoraAudioManager::IsInChannelTest() {
    return m_bInChannelTest;
}
