#pragma once

#include "ktvoagora_global.h"
#include "rtcsdk.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

// One audio direction of the engine: recording (the microphone) or playback
// (the speaker). Volumes at this interface run from 0 to 100, the engine's
// from 0 to 255. Device lists are asked of the engine every time. Main thread
// only.
class KTVOAGORA_INTERNAL_EXPORT CAgoraAudioManager : public QObject {
public:
    explicit CAgoraAudioManager(bool bMic);
    ~CAgoraAudioManager() override;

    // Takes the engine's audio device manager and clears the device mute.
    bool Init(agora::rtc::IRtcEngine* engine);
    void Release();

    // Names of this direction, the current device first.
    QStringList GetDeviceList();
    // Id to name.
    QMap<QString, QString> GetDevicesMap();
    QString GetCurDeviceId();
    QString GetCurDeviceName();
    // By name: the first device whose name starts with the given one, or that
    // the given one starts with. The device volume is kept.
    bool SetCurDevice(QString name);
    // By exact id; the id is saved for the recovery after a join.
    bool SetCurDeviceWithId(const QString& id);
    QString GetDefaultDeviceId();
    QString GetDeviceIdByName(QString name);

    int GetVolume();
    bool SetVolume(int volume);
    bool SetMute(bool mute);
    bool IsMute();
    void SetSystemMute(bool mute);
    bool IsSystemMute();
    void SetSystemVolume(int volume);
    int GetSystemVolume();

    // The speaker test (playback manager): a sound file on the playback
    // device, or inside the channel as sound effect 0.
    int StartAudioTest(QString path);
    int StopAudioTest(bool resumeMicTest);
    // The microphone test (recording manager), with level reports.
    int StartMicTest();
    int StopMicTest();
    bool IsTesting();
    bool IsInChannelTest();

    static int toSdkVolume(int volume);
    static int fromSdkVolume(int sdkVolume);

private:
    Q_DISABLE_COPY(CAgoraAudioManager)

    agora::rtc::IAudioDeviceManager* deviceManager() const;
    agora::rtc::IAudioDeviceCollection* enumerate() const;
    int deviceVolume() const;
    // Selects the id keeping the device volume; the engine's result.
    int selectKeepingVolume(const QString& id);
    // A device test may leave other devices and volumes behind: both
    // directions are read before it stops and put back afterwards.
    struct SavedVolumes {
        int playback = 0;
        int recording = 0;
    };
    SavedVolumes saveDevices();
    void restoreDevices(const SavedVolumes& volumes);
    void playTestInChannel(const QString& path);
    void stopTestInChannel();

    bool m_bTestingOn = false;
    agora::rtc::AAudioDeviceManager* m_pDeviceManager = nullptr;
    bool m_bMic = false;
    char m_szPlaybackDeviceId[agora::rtc::MAX_DEVICE_ID_LENGTH] = {};
    char m_szRecordingDeviceId[agora::rtc::MAX_DEVICE_ID_LENGTH] = {};
    bool m_bMicWasTesting = false;
    agora::rtc::IRtcEngine* m_pRtcEngine = nullptr;
    bool m_bInChannelTest = false;
    bool m_bMute = false;
};
