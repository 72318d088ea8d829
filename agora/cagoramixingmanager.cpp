#include "cagoramixingmanager.h"

#include "session/ktvocore.h"

#include <QDebug>
#include <QSettings>

using namespace agora::rtc;

namespace {

const QString kSoundVolumeKey = QStringLiteral("device/agorasoundvolume");
const QString kSoundMuteKey = QStringLiteral("device/agorasoundmute");
constexpr int kMaxSignalVolume = 400;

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
