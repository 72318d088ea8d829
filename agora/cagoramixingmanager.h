#pragma once

#include "ktvoagora_global.h"
#include "rtcsdk.h"

#include <QObject>
#include <QString>

// Mixes one audio file into the channel and keeps two channel-audio settings
// (playback signal volume of the remote voices, mute of all remote audio) in
// the per-user settings file. Main thread only.
class KTVOAGORA_INTERNAL_EXPORT CAgoraMixingManager : public QObject {
public:
    CAgoraMixingManager();
    ~CAgoraMixingManager() override;

    // Applies the two saved settings to the engine; always true.
    bool Init(agora::rtc::IRtcEngine* engine);
    void Release();

    bool StartAudioMixing(QString path, int startPos, int cycle);
    void SetPlaybackSignalVolume(int volume);
    void SetMuteAllRemoteAudio(bool mute);

private:
    Q_DISABLE_COPY(CAgoraMixingManager)

    agora::rtc::IRtcEngine* m_pRtcEngine = nullptr;
    int m_nPlaybackSignalVolume = 204;
    bool m_bMuteAllRemoteAudio = false;
};
