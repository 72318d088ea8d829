#pragma once

// Shared pieces of the device, mixing and effect tests: the stand-in's
// device lists from an INI text, sound files made with the ffmpeg CLI, the
// per-user settings file and a fixture whose bridge has an engine.
#include <QString>
#include <QVariant>

#include "agoratest.h"
#include "cagoraaudiomanager.h"
#include "cagoracameramanager.h"
#include "cagoraeffectmanager.h"
#include "cagoramixingmanager.h"

namespace AgoraTest {

// The stand-in's devices from `ini` (groups [playback], [recording],
// [video], [current], [volume]); false when the file cannot be written.
bool useDevices(const QString& ini);
// A sine sound of `seconds` in the test's folder; empty when ffmpeg fails.
QString makeSound(const QString& name, double seconds);

// One key of the per-user settings file, read afresh; and its removal.
QVariant userSetting(const QString& key);
void setUserSetting(const QString& key, const QVariant& value);
void removeUserSetting(const QString& key);

using Access = AgoraManagerTestAccess;

// The bridge with an engine set up and the journal cleared.
class DeviceTest : public BridgeTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The engine again, as at the next start of the program.
    void restartEngine();
    static CAgoraAudioManager& playback() { return *Access::playback(); }
    static CAgoraAudioManager& recording() { return *Access::recording(); }
    static CAgoraCameraManager& camera() { return *Access::camera(); }
    static int volumeOf(KtRtcTest::DeviceKind kind) { return KtRtcTest::deviceState(kind).volume; }
    static QString currentOf(KtRtcTest::DeviceKind kind) {
        return QString::fromStdString(KtRtcTest::deviceState(kind).current);
    }
};

}  // namespace AgoraTest
