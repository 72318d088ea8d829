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
