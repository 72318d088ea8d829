#include "cagoracameramanager.h"

#include "cagoradevicewalk.h"
#include "cagoramediamanager.h"
#include "session/ktvocore.h"

#include <QDebug>
#include <QSettings>

#include <cstring>

using namespace agora::rtc;

namespace {

const QString kCameraNameKey = QStringLiteral("device/curCameraName");

}  // namespace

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

// The engine stays: switching the camera on and off needs no device manager.
void CAgoraCameraManager::Release() {
    delete m_pDeviceManager;
    m_pDeviceManager = nullptr;
}

IVideoDeviceManager* CAgoraCameraManager::deviceManager() const {
    return m_pDeviceManager ? m_pDeviceManager->get() : nullptr;
}

QStringList CAgoraCameraManager::GetDeviceList() {
    QStringList names;
    IVideoDeviceManager* dm = deviceManager();
    if (!dm) return names;
    const QString currentId = GetCurDeviceId();
    qDebug().noquote() << "Camera GetDeviceList-CurDevID:" << currentId;
    // As for audio: a second entry with the current id stays in the list.
    QString currentName;
    AgoraDevices::walk(dm->enumerateVideoDevices(),
                       [&](int result, const QString& name, const QString& id) {
                           if (result != 0 || name.isEmpty()) return false;
                           if (currentName.isEmpty() && !id.isEmpty() && id == currentId) {
                               currentName = name;
                               qDebug().noquote() << "Camera GetDeviceList-Cur name:" << name << id;
                           } else {
                               names << name;
                           }
                           return false;
                       });
    if (!currentName.isEmpty()) names.prepend(currentName);
    return names;
}

QMap<QString, QString> CAgoraCameraManager::GetDevicesMap() {
    QMap<QString, QString> map;
    IVideoDeviceManager* dm = deviceManager();
    if (!dm) return map;
    AgoraDevices::walk(dm->enumerateVideoDevices(),
                       [&](int result, const QString& name, const QString& id) {
                           if (result == 0 && !name.isEmpty()) map.insert(id, name);
                           return false;
                       });
    return map;
}

QString CAgoraCameraManager::GetCurDeviceId() {
    IVideoDeviceManager* dm = deviceManager();
    if (!dm) return QString();
    char id[MAX_DEVICE_ID_LENGTH];
    std::memset(id, 0, sizeof id);
    dm->getDevice(id);
    return AgoraDevices::decoded(id);
}

QString CAgoraCameraManager::GetCurCameraName() {
    QSettings settings(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
    return settings.value(kCameraNameKey).toString();
}

bool CAgoraCameraManager::SetCurDevice(QString name) {
    qDebug().noquote() << "Camera SetCurDevice - name:" << name;
    return select(name, false);
}

bool CAgoraCameraManager::SetCurDeviceWithId(const QString& id) {
    qDebug().noquote() << "Camera SetCurDeviceWithId - id:" << id;
    return select(id, true);
}

// The name is saved before the engine's answer is looked at, so a camera the
// engine refused now is tried again at the next set-up.
bool CAgoraCameraManager::select(const QString& wanted, bool byId) {
    IVideoDeviceManager* dm = deviceManager();
    if (!dm) return false;
    bool selected = false;
    AgoraDevices::walk(
        dm->enumerateVideoDevices(), [&](int result, const QString& name, const QString& id) {
            if (result != 0 || name.isEmpty() || id.isEmpty()) return false;
            if ((byId ? id : name) != wanted) return false;
            char buffer[MAX_DEVICE_ID_LENGTH];
            AgoraDevices::fillId(buffer, id);
            const int set = dm->setDevice(buffer);
            qDebug().noquote() << "Camera SetCurDevice - setid:" << id << set;
            QSettings settings(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
            settings.setValue(kCameraNameKey, name);
            selected = set == 0;
            return true;
        });
    return selected;
}

// The parameter form switches capture, local capture, render and send together.
bool CAgoraCameraManager::SetMute(bool mute) {
    m_bMute = mute;
    return RtcEngineParameters(m_pRtcEngine).enableLocalVideo(!mute) == 0;
}

bool CAgoraCameraManager::IsMute() {
    return m_bMute;
}

int CAgoraCameraManager::StartCameraTest(void* view) {
    qDebug().noquote() << "CAgoraCameraManager StartCameraTest() m_bTestingOn" << m_bTestingOn;
    IVideoDeviceManager* dm = deviceManager();
    if (m_bTestingOn || !dm) return -1;
    if (CAgoraCameraManager* camera = CAgoraMediaManager::instance()->m_pCameraManager)
        camera->StopCameraTest();
    // Counts as running from here, also when the engine refuses the test.
    m_bTestingOn = true;
    if (m_pRtcEngine) {
        m_pRtcEngine->setupLocalVideo(VideoCanvas(view, RENDER_MODE_HIDDEN, 0));
        m_pRtcEngine->enableLocalVideo(true);
    }
    return dm->startDeviceTest(view);
}

int CAgoraCameraManager::StopCameraTest() {
    qDebug().noquote() << "CAgoraCameraManager StopCameraTest() m_bTestingOn" << m_bTestingOn;
    if (!m_bTestingOn) return 0;
    IVideoDeviceManager* dm = deviceManager();
    if (!dm) return -1;
    m_bTestingOn = false;
    return dm->stopDeviceTest();
}

void CAgoraCameraManager::RestoreSavedCamera() {
    const QString saved = GetCurCameraName();
    if (!saved.isEmpty()) SetCurDevice(saved);
}
