#include "cagoraaudiomanager.h"

#include "cagoradevicewalk.h"
#include "cagoramediamanager.h"
#include "session/ktvocore.h"

#include <QDebug>
#include <QSettings>

#include <cstring>

using namespace agora::rtc;

namespace {

constexpr int kMicTestIntervalMs = 50;
// The speaker test inside the channel; the effect manager's ids start at 1.
constexpr int kTestSoundId = 0;

CAgoraMediaManager* bridge() {
    return CAgoraMediaManager::instance();
}

}  // namespace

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

IAudioDeviceCollection* CAgoraAudioManager::enumerate() const {
    IAudioDeviceManager* dm = deviceManager();
    if (!dm) return nullptr;
    return m_bMic ? dm->enumerateRecordingDevices() : dm->enumeratePlaybackDevices();
}

QStringList CAgoraAudioManager::GetDeviceList() {
    QStringList names;
    if (!deviceManager()) return names;
    const QString currentId = GetCurDeviceId();
    // A second entry with the current id is listed like any other: no device
    // goes missing from the list.
    QString currentName;
    AgoraDevices::walk(enumerate(), [&](int result, const QString& name, const QString& id) {
        if (result != 0 || name.isEmpty()) return false;
        if (currentName.isEmpty() && !id.isEmpty() && id == currentId)
            currentName = name;
        else
            names << name;
        return false;
    });
    if (!currentName.isEmpty()) names.prepend(currentName);
    return names;
}

QMap<QString, QString> CAgoraAudioManager::GetDevicesMap() {
    QMap<QString, QString> map;
    AgoraDevices::walk(enumerate(), [&](int result, const QString& name, const QString& id) {
        if (result == 0 && !name.isEmpty()) map.insert(id, name);
        return false;
    });
    return map;
}

QString CAgoraAudioManager::GetCurDeviceId() {
    IAudioDeviceManager* dm = deviceManager();
    if (!dm) return QString();
    char id[MAX_DEVICE_ID_LENGTH];
    std::memset(id, 0, sizeof id);
    if (m_bMic)
        dm->getRecordingDevice(id);
    else
        dm->getPlaybackDevice(id);
    return AgoraDevices::decoded(id);
}

QString CAgoraAudioManager::GetCurDeviceName() {
    IAudioDeviceManager* dm = deviceManager();
    if (!dm) return QString();
    char id[MAX_DEVICE_ID_LENGTH];
    char name[MAX_DEVICE_ID_LENGTH];
    std::memset(id, 0, sizeof id);
    std::memset(name, 0, sizeof name);
    if (m_bMic)
        dm->getRecordingDeviceInfo(id, name);
    else
        dm->getPlaybackDeviceInfo(id, name);
    return AgoraDevices::decoded(name);
}

int CAgoraAudioManager::deviceVolume() const {
    int volume = 0;
    if (IAudioDeviceManager* dm = deviceManager()) {
        if (m_bMic)
            dm->getRecordingDeviceVolume(&volume);
        else
            dm->getPlaybackDeviceVolume(&volume);
    }
    return volume;
}

// The volume goes back whatever the selection answered: a device switch must
// not change what the user hears or sends.
int CAgoraAudioManager::selectKeepingVolume(const QString& id) {
    IAudioDeviceManager* dm = deviceManager();
    const int volume = deviceVolume();
    char buffer[MAX_DEVICE_ID_LENGTH];
    AgoraDevices::fillId(buffer, id);
    int result;
    if (m_bMic) {
        result = dm->setRecordingDevice(buffer);
        dm->setRecordingDeviceVolume(volume);
    } else {
        result = dm->setPlaybackDevice(buffer);
        dm->setPlaybackDeviceVolume(volume);
    }
    return result;
}

bool CAgoraAudioManager::SetCurDevice(QString name) {
    if (name.isEmpty()) return false;
    qDebug().noquote() << "***Agora SetCurDevice,bMic:" << m_bMic << " name:" << name;
    if (!deviceManager()) return false;
    bool matched = false;
    int result = -1;
    AgoraDevices::walk(enumerate(), [&](int query, const QString& entry, const QString& id) {
        if (query != 0) {
            qDebug().noquote() << "***Agora SetCurDevice: getDevice failed";
            return false;
        }
        if (entry.isEmpty() || id.isEmpty()) return false;
        if (!entry.startsWith(name) && !name.startsWith(entry)) return false;
        matched = true;
        result = selectKeepingVolume(id);
        return true;
    });
    return matched && result == 0;
}

bool CAgoraAudioManager::SetCurDeviceWithId(const QString& id) {
    if (id.isEmpty()) return false;
    qDebug().noquote() << "***Agora SetCurDeviceWithId,bMic:" << m_bMic << " id:" << id;
    IAudioDeviceCollection* devices = enumerate();
    if (!devices) return false;
    QSettings settings(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
    bool selected = false;
    AgoraDevices::walk(devices, [&](int query, const QString& entry, const QString& entryId) {
        if (query != 0) {
            qDebug().noquote() << "***Agora SetCurDevice: getDevice failed";
            return false;
        }
        if (entry.isEmpty() || entryId.isEmpty() || entryId != id) return false;
        selected = selectKeepingVolume(entryId) == 0;
        if (selected)
            settings.setValue(m_bMic ? QStringLiteral("device/audioindevice")
                                     : QStringLiteral("device/audiooutdevice"),
                              entryId);
        return true;
    });
    return selected;
}

QString CAgoraAudioManager::GetDefaultDeviceId() {
    QString found;
    AgoraDevices::walk(enumerate(), [&](int result, const QString& name, const QString& id) {
        if (result != 0 || id.isEmpty() || !name.contains(QLatin1String("default"))) return false;
        found = id;
        return true;
    });
    return found.isEmpty() ? GetCurDeviceId() : found;
}

QString CAgoraAudioManager::GetDeviceIdByName(QString name) {
    QString found;
    AgoraDevices::walk(enumerate(), [&](int result, const QString& entry, const QString& id) {
        if (result != 0 || entry != name) return false;
        found = id;
        return true;
    });
    return found;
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

bool CAgoraAudioManager::IsSystemMute() {
    bool mute = false;
    if (IAudioDeviceManager* dm = deviceManager()) {
        if (m_bMic)
            dm->getRecordingDeviceMute(&mute);
        else
            dm->getPlaybackDeviceMute(&mute);
    }
    qDebug().noquote() << "Is System Mute bMic:" << m_bMic << " bMute:" << mute;
    return mute;
}

// ---- Device tests ---------------------------------------------------------------

CAgoraAudioManager::SavedVolumes CAgoraAudioManager::saveDevices() {
    IAudioDeviceManager* dm = deviceManager();
    SavedVolumes volumes;
    std::memset(m_szPlaybackDeviceId, 0, sizeof m_szPlaybackDeviceId);
    std::memset(m_szRecordingDeviceId, 0, sizeof m_szRecordingDeviceId);
    dm->getPlaybackDevice(m_szPlaybackDeviceId);
    dm->getRecordingDevice(m_szRecordingDeviceId);
    dm->getPlaybackDeviceVolume(&volumes.playback);
    dm->getRecordingDeviceVolume(&volumes.recording);
    return volumes;
}

void CAgoraAudioManager::restoreDevices(const SavedVolumes& volumes) {
    IAudioDeviceManager* dm = deviceManager();
    dm->setPlaybackDevice(m_szPlaybackDeviceId);
    dm->setRecordingDevice(m_szRecordingDeviceId);
    dm->setPlaybackDeviceVolume(volumes.playback);
    dm->setRecordingDeviceVolume(volumes.recording);
}

void CAgoraAudioManager::playTestInChannel(const QString& path) {
    if (!m_pRtcEngine) return;
    RtcEngineParameters(m_pRtcEngine)
        .playEffect(kTestSoundId, path.toUtf8().constData(), -1, 1.0, 0.0, 100, false, 0);
}

void CAgoraAudioManager::stopTestInChannel() {
    if (m_pRtcEngine) RtcEngineParameters(m_pRtcEngine).stopEffect(kTestSoundId);
}

// Inside the channel the device is busy with the lesson: the file plays as a
// local sound effect, again on every start.
int CAgoraAudioManager::StartAudioTest(QString path) {
    qDebug().noquote() << "CAgoraAudioManager StartAudioTest() m_bTestingOn" << m_bTestingOn
                       << path;
    CAgoraMediaManager* manager = bridge();
    if (manager->m_bInChannel) {
        m_bTestingOn = true;
        m_bInChannelTest = true;
        playTestInChannel(path);
        return 0;
    }
    IAudioDeviceManager* dm = deviceManager();
    if (m_bTestingOn || !dm) return -1;
    m_bTestingOn = true;
    m_bInChannelTest = false;
    m_bMicWasTesting = false;
    // The two device tests never run together.
    if (CAgoraAudioManager* recording = manager->m_pRecordingManager) {
        m_bMicWasTesting = recording->IsTesting();
        recording->StopMicTest();
    }
    const int volume = GetVolume();
    const int result = dm->startPlaybackDeviceTest(path.toUtf8().constData());
    SetVolume(volume);
    return result;
}

int CAgoraAudioManager::StopAudioTest(bool resumeMicTest) {
    qDebug().noquote() << "CAgoraAudioManager StopAudioTest() m_bTestingOn" << m_bTestingOn;
    if (m_bTestingOn && m_bInChannelTest) {
        m_bTestingOn = false;
        stopTestInChannel();
        return 0;
    }
    IAudioDeviceManager* dm = deviceManager();
    if (!m_bTestingOn || !dm) {
        m_bTestingOn = false;
        return -1;
    }
    m_bTestingOn = false;
    const SavedVolumes volumes = saveDevices();
    const int result = dm->stopPlaybackDeviceTest();
    restoreDevices(volumes);
    CAgoraAudioManager* recording = bridge()->m_pRecordingManager;
    if (resumeMicTest && m_bMicWasTesting && recording) {
        m_bMicWasTesting = false;
        recording->StartMicTest();
    }
    return result;
}

int CAgoraAudioManager::StartMicTest() {
    qDebug().noquote() << "CAgoraAudioManager StartMicTest() m_bTestingOn" << m_bTestingOn;
    IAudioDeviceManager* dm = deviceManager();
    if (m_bTestingOn || !dm) return -1;
    m_bTestingOn = true;
    // A speaker test on the device ends without resuming anything; one played
    // in the channel disturbs no device and stays.
    CAgoraAudioManager* playback = bridge()->m_pPlaybackManager;
    if (playback && !playback->IsInChannelTest()) playback->StopAudioTest(false);
    const int volume = GetVolume();
    const int result = dm->startRecordingDeviceTest(kMicTestIntervalMs);
    SetVolume(volume);
    return result;
}

int CAgoraAudioManager::StopMicTest() {
    qDebug().noquote() << "CAgoraAudioManager StopMicTest() m_bTestingOn" << m_bTestingOn;
    IAudioDeviceManager* dm = deviceManager();
    if (!m_bTestingOn || !dm) {
        m_bTestingOn = false;
        return -1;
    }
    m_bTestingOn = false;
    const SavedVolumes volumes = saveDevices();
    const int result = dm->stopRecordingDeviceTest();
    restoreDevices(volumes);
    return result;
}

bool CAgoraAudioManager::IsTesting() {
    return m_bTestingOn;
}

bool CAgoraAudioManager::IsInChannelTest() {
    return m_bInChannelTest;
}
