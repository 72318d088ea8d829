#pragma once

#include "ktvoagora_global.h"
#include "rtcsdk.h"

#include <QObject>
#include <QString>

// One audio direction of the engine: recording (the microphone) or playback
// (the speaker). Volumes at this interface run from 0 to 100, the engine's
// from 0 to 255. Main thread only.
class KTVOAGORA_INTERNAL_EXPORT CAgoraAudioManager : public QObject {
public:
    explicit CAgoraAudioManager(bool bMic);
    ~CAgoraAudioManager() override;

    // Takes the engine's audio device manager and clears the device mute.
    bool Init(agora::rtc::IRtcEngine* engine);
    void Release();

    QString GetCurDeviceName();

    int GetVolume();
    bool SetVolume(int volume);
    bool SetMute(bool mute);
    bool IsMute();
    void SetSystemMute(bool mute);
    void SetSystemVolume(int volume);
    int GetSystemVolume();

    bool IsTesting();
    bool IsInChannelTest();

    static int toSdkVolume(int volume);
    static int fromSdkVolume(int sdkVolume);

private:
    Q_DISABLE_COPY(CAgoraAudioManager)

    agora::rtc::IAudioDeviceManager* deviceManager() const;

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
