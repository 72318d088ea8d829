#include "devicetest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "ktvotest.h"
#include "session/ktvocore.h"

namespace AgoraTest {

bool useDevices(const QString& ini) {
    const QString path = KtVoTest::tempRoot() + QStringLiteral("/devices.ini");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    file.write(ini.toUtf8());
    // Closed before the knobs change, so the whole text is on disk when the lists are loaded.
    file.close();
    // A knob change reloads the lists only when the file name changes.
    KtRtcTest::changeKnobs([](KtRtcTest::Knobs& k) { k.deviceFile.clear(); });
    KtRtcTest::changeKnobs([&path](KtRtcTest::Knobs& k) { k.deviceFile = path.toStdString(); });
    return true;
}

QString makeSound(const QString& name, double seconds) {
    const QString path = KtVoTest::tempRoot() + QLatin1Char('/') + name;
    const KtVoTest::ChildResult r = KtVoTest::runProgram(
        QStringLiteral("ffmpeg"),
        {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
         QStringLiteral("sine=frequency=660:sample_rate=44100:duration=%1").arg(seconds), path});
    // ADD_FAILURE marks the test as failed but does not stop it, so callers can still receive the
    // empty path.
    if (!r.finished || r.exitCode != 0) {
        ADD_FAILURE() << "ffmpeg failed: " << r.err.toStdString();
        return QString();
    }
    return path;
}

namespace {

QString settingsPath() {
    const QString path = CKtVoCore::instance()->getUserInfoFilePath();
    QDir().mkpath(QFileInfo(path).path());
    return path;
}

}  // namespace

QVariant userSetting(const QString& key) {
    return QSettings(settingsPath(), QSettings::IniFormat).value(key);
}

void setUserSetting(const QString& key, const QVariant& value) {
    // QSettings writes pending changes in its destructor, so the file is up to date once this
    // function returns.
    QSettings settings(settingsPath(), QSettings::IniFormat);
    settings.setValue(key, value);
}

void removeUserSetting(const QString& key) {
    QSettings settings(settingsPath(), QSettings::IniFormat);
    settings.remove(key);
}

void DeviceTest::SetUp() {
    BridgeTest::SetUp();
    ASSERT_TRUE(facade()->initAgoraSDK(QString::fromLatin1(kAppId), true));
    drainEvents();
    KtRtcTest::clearJournal();
}

// The bridge outlives the test: the saved microphone volume goes back to its
// first value.
void DeviceTest::TearDown() {
    // Goes first: it quits the engine and waits for its threads before the fields below are
    // written.
    BridgeTest::TearDown();
    Access::setMuteMicVolume(85);
    Access::setUid(0);
    CKtVoCore::instance()->m_appConfig.serverConfig.useNewDeviceDetection = false;
}

// Fetch playback(), recording() and camera() again afterwards. The journal is not cleared and
// keeps the calls of both the shutdown and the new start.
void DeviceTest::restartEngine() {
    manager().quit(true);
    ASSERT_TRUE(facade()->initAgoraSDK(QString::fromLatin1(kAppId), true));
}

}  // namespace AgoraTest
