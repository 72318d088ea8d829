#include "cagoramixingmanager.h"

#include "session/ktvocore.h"

#include <QDebug>
#include <QSettings>

using namespace agora::rtc;

namespace {

const QString kSoundVolumeKey = QStringLiteral("device/agorasoundvolume");
const QString kSoundMuteKey = QStringLiteral("device/agorasoundmute");
constexpr int kMaxSignalVolume = 400;
constexpr int kNoEngine = 1;

}  // namespace

CAgoraMixingManager::CAgoraMixingManager() : QObject(nullptr) {
    QSettings settings(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
    // A value that is no volume would silence or overdrive every remote voice.
    bool ok = false;
    const int volume = settings.value(kSoundVolumeKey, m_nPlaybackSignalVolume).toInt(&ok);
    if (ok && volume >= 0 && volume <= kMaxSignalVolume)
        m_nPlaybackSignalVolume = volume;
    else
        qWarning().noquote() << "CAgoraMixingManager: ignoring" << kSoundVolumeKey
                             << settings.value(kSoundVolumeKey).toString();
    m_bMuteAllRemoteAudio = settings.value(kSoundMuteKey, false).toBool();
}

CAgoraMixingManager::~CAgoraMixingManager() {
    {
        QSettings settings(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
        settings.setValue(kSoundVolumeKey, m_nPlaybackSignalVolume);
        settings.setValue(kSoundMuteKey, m_bMuteAllRemoteAudio);
    }
    Release();
}

bool CAgoraMixingManager::Init(IRtcEngine* engine) {
    Release();
    m_pRtcEngine = engine;
    SetPlaybackSignalVolume(m_nPlaybackSignalVolume);
    SetMuteAllRemoteAudio(m_bMuteAllRemoteAudio);
    return true;
}

void CAgoraMixingManager::Release() {
    m_pRtcEngine = nullptr;
}

bool CAgoraMixingManager::StartAudioMixing(QString path, int startPos, int cycle) {
    if (!m_pRtcEngine) return false;
    return RtcEngineParameters(m_pRtcEngine)
               .startAudioMixing(path.toUtf8().constData(), false, false, cycle, startPos) == 0;
}

bool CAgoraMixingManager::StopAudioMixing() {
    return m_pRtcEngine && RtcEngineParameters(m_pRtcEngine).stopAudioMixing() == 0;
}

bool CAgoraMixingManager::PauseAudioMixing() {
    return m_pRtcEngine && RtcEngineParameters(m_pRtcEngine).pauseAudioMixing() == 0;
}

bool CAgoraMixingManager::ResumeAudioMixing() {
    return m_pRtcEngine && RtcEngineParameters(m_pRtcEngine).resumeAudioMixing() == 0;
}

bool CAgoraMixingManager::SetAudioMixingPosition(int pos) {
    return m_pRtcEngine && RtcEngineParameters(m_pRtcEngine).setAudioMixingPosition(pos) == 0;
}

bool CAgoraMixingManager::SetAudioMixingVolume(int volume) {
    return m_pRtcEngine && RtcEngineParameters(m_pRtcEngine).adjustAudioMixingVolume(volume) == 0;
}

int CAgoraMixingManager::GetAudioMixingVolume() {
    return m_pRtcEngine ? RtcEngineParameters(m_pRtcEngine).getAudioMixingPlayoutVolume() : 0;
}

int CAgoraMixingManager::GetAudioMixingDuration() {
    return m_pRtcEngine ? RtcEngineParameters(m_pRtcEngine).getAudioMixingDuration() : 0;
}

int CAgoraMixingManager::GetAudioMixingDuration(const QString& path) {
    if (path.isEmpty()) return GetAudioMixingDuration();
    return m_pRtcEngine ? m_pRtcEngine->getAudioMixingDuration(path.toUtf8().constData()) : 0;
}

int CAgoraMixingManager::GetAudioMixingCurrentPosition() {
    return m_pRtcEngine ? RtcEngineParameters(m_pRtcEngine).getAudioMixingCurrentPosition() : 0;
}

void CAgoraMixingManager::SetPlaybackSignalVolume(int volume) {
    if (!m_pRtcEngine) return;
    m_nPlaybackSignalVolume = volume;
    RtcEngineParameters(m_pRtcEngine).adjustPlaybackSignalVolume(volume);
}

void CAgoraMixingManager::SetMuteAllRemoteAudio(bool mute) {
    if (!m_pRtcEngine) return;
    m_bMuteAllRemoteAudio = mute;
    RtcEngineParameters(m_pRtcEngine).muteAllRemoteAudioStreams(mute);
}

int CAgoraMixingManager::GetPlaybackSignalVolume() {
    return m_nPlaybackSignalVolume;
}

bool CAgoraMixingManager::IsMuteAllRemoteAudio() {
    return m_bMuteAllRemoteAudio;
}

int CAgoraMixingManager::PlayAudioEffect(QString path) {
    if (!m_pRtcEngine) return kNoEngine;
    qDebug().noquote() << "******PlayAudioEffect:" << path;
    return RtcEngineParameters(m_pRtcEngine)
        .playEffect(0, path.toUtf8().constData(), 0, 1.0, 0.0, 100, false, 0);
}

int CAgoraMixingManager::StopAllAudioEffect() {
    if (!m_pRtcEngine) return kNoEngine;
    qDebug().noquote() << "******StopAllAudioEffect:";
    return RtcEngineParameters(m_pRtcEngine).stopAllEffects();
}

void CAgoraMixingManager::SetMicrophoneMuteOnStreaming(bool mute) {
    qDebug().noquote() << "***CAgoraMixingManager::SetMicrophoneMuteOnStreaming:mute:" << mute;
    if (m_pRtcEngine) RtcEngineParameters(m_pRtcEngine).adjustRecordingSignalVolume(mute ? 0 : 100);
}
