#include "cagoracameramanager.h"

#include "session/ktvocore.h"

#include <QSettings>

using namespace agora::rtc;

CAgoraCameraManager::CAgoraCameraManager() = default;

CAgoraCameraManager::~CAgoraCameraManager() {
    Release();
}

bool CAgoraCameraManager::Init(IRtcEngine* engine) {
    Release();
    m_pRtcEngine = engine;
    m_pDeviceManager = new AVideoDeviceManager(engine);
    if (!m_pDeviceManager->get()) return false;
    RestoreSavedCamera();
    return true;
}

void CAgoraCameraManager::Release() {
    delete m_pDeviceManager;
    m_pDeviceManager = nullptr;
}

QStringList CAgoraCameraManager::GetDeviceList() {
    return QStringList();
}

QString CAgoraCameraManager::GetCurCameraName() {
    QSettings settings(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
    return settings.value(QStringLiteral("device/curCameraName")).toString();
}

bool CAgoraCameraManager::SetCurDevice(QString name) {
    return false;
}

bool CAgoraCameraManager::SetMute(bool mute) {
    m_bMute = mute;
    return RtcEngineParameters(m_pRtcEngine).enableLocalVideo(!mute) == 0;
}

bool CAgoraCameraManager::IsMute() {
    return m_bMute;
}

void CAgoraCameraManager::RestoreSavedCamera() {
    const QString saved = GetCurCameraName();
    if (!saved.isEmpty()) SetCurDevice(saved);
}
