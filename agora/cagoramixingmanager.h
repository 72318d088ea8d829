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

    // Commands: true when the engine accepted them, false without an engine.
    bool StartAudioMixing(QString path, int startPos, int cycle);
    bool StopAudioMixing();
    bool PauseAudioMixing();
    bool ResumeAudioMixing();
    bool SetAudioMixingPosition(int pos);
    // The local playout volume and, once that is accepted, the published one.
    bool SetAudioMixingVolume(int volume);
    // Queries: the engine's value or negative error, 0 without an engine.
    int GetAudioMixingVolume();
    int GetAudioMixingDuration();
    // An empty path asks for the file being mixed.
    int GetAudioMixingDuration(const QString& path);
    int GetAudioMixingCurrentPosition();

    // Stored only when an engine takes them.
    void SetPlaybackSignalVolume(int volume);
    int GetPlaybackSignalVolume();
    void SetMuteAllRemoteAudio(bool mute);
    bool IsMuteAllRemoteAudio();

    // Sound id 0, as the speaker test in the channel; 1 without an engine.
    int PlayAudioEffect(QString path);
    int StopAllAudioEffect();
    void SetMicrophoneMuteOnStreaming(bool mute);

private:
    Q_DISABLE_COPY(CAgoraMixingManager)

    agora::rtc::IRtcEngine* m_pRtcEngine = nullptr;
    int m_nPlaybackSignalVolume = 204;
    bool m_bMuteAllRemoteAudio = false;
};
