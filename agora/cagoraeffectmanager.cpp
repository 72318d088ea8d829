#include "cagoraeffectmanager.h"

using namespace agora::rtc;

CAgoraEffectManager::CAgoraEffectManager() : QObject(nullptr) {}

// Stops nothing: the engine may already be gone.
CAgoraEffectManager::~CAgoraEffectManager() = default;

bool CAgoraEffectManager::Init(IRtcEngine* engine) {
    Release();
    m_pRtcEngine = engine;
    return true;
}

void CAgoraEffectManager::Release() {
    if (m_pRtcEngine) RtcEngineParameters(m_pRtcEngine).stopAllEffects();
    m_pRtcEngine = nullptr;
}

bool CAgoraEffectManager::PlayEffect(const QString& path, int loopCount, bool publish) {
    if (!m_pRtcEngine) return false;
    StopEffect(path);
    const int soundId = ++m_nLastSoundId;
    const int result =
        RtcEngineParameters(m_pRtcEngine)
            .playEffect(soundId, path.toUtf8().constData(), loopCount, 1.0, 0.0, 100, publish, 0);
    if (result != 0) return false;
    m_mapEffects.insert(soundId, path);
    return true;
}

// An effect that ended by itself stays listed until its file plays again.
bool CAgoraEffectManager::StopEffect(const QString& path) {
    if (!m_pRtcEngine) return false;
    for (auto it = m_mapEffects.begin(); it != m_mapEffects.end(); ++it) {
        if (it.value() != path) continue;
        const int result = RtcEngineParameters(m_pRtcEngine).stopEffect(it.key());
        m_mapEffects.erase(it);
        return result == 0;
    }
    return false;
}

bool CAgoraEffectManager::StopAllEffects() {
    return m_pRtcEngine && RtcEngineParameters(m_pRtcEngine).stopAllEffects() == 0;
}
