#pragma once

#include "cbasemediaplayer.h"
#include "mediaplayersdk.h"

#include <atomic>

// Back end over the media player SDK. Commands arrive on the window's (GUI)
// thread, the SDK's callbacks on its event thread and the open's settle on the
// media thread that owns this object, so every member those touch is atomic;
// no lock is ever held across an SDK call.
class CMediaPlayerSdk : public CBaseMediaPlayer, public agora::rtc::IMediaPlayerObserver {
    Q_OBJECT

public:
    CMediaPlayerSdk();
    ~CMediaPlayerSdk() override;

    bool open(const QString& path, int64_t startPos) override;
    bool play() override;
    bool pause() override;
    bool stop() override;
    bool seek(int64_t pos) override;
    bool setMute(bool mute) override;
    bool getMute(bool& mute) override;
    bool setVolume(int volume) override;
    bool getVolume(int& volume) override;
    bool getPosition(int64_t& position) override;
    using CBaseMediaPlayer::getDuration;
    bool getDuration(int64_t& duration) override;
    bool isPlaying() override;
    bool isCompleted() override;
    bool setViewOption(int option) override;
    bool setRenderOption(int option) override;
    bool registerVideoFrameObserver(agora::media::base::IVideoFrameObserver* observer) override;
    bool unregisterVideoFrameObserver(agora::media::base::IVideoFrameObserver* observer) override;
    int getPlayerState() override;

    // agora::rtc::IMediaPlayerObserver (SDK event thread).
    void onPlayerStateChanged(KtMediaPlayer::MEDIA_PLAYER_STATE state,
                              KtMediaPlayer::MEDIA_PLAYER_REASON reason) override;
    void onPositionChanged(int64_t position) override;
    void onPlayerEvent(KtMediaPlayer::MEDIA_PLAYER_EVENT event) override;
    void onMetaData(int type, const void* data, int length) override;
    void onBufferUpdated(int64_t bufferedMs, int percent) override;
    void onPlayerInfo(int code, int value) override;
    void onPreloadCompleted() override;

    // Whether the machine's product name names a virtual machine; worked out
    // once per process.
    static bool isVirtualMachine();
    // The test on one product name (case-sensitive).
    static bool isVirtualMachineName(const QString& productName);
    // Forgets the process's answer, so a test can change the product name.
    static void resetVirtualMachineCheck();

    // The SDK player, for tests driving it through the stand-in's control.
    KtMediaPlayer::IMediaPlayer* sdkPlayer() const { return m_player.load(); }

public slots:
    void onReleaseMediaPlayer() override;
    void onOpenMediaPlayer(QString path, int64_t startPos) override;
    void onPlayMediaPlayer() override;
    void onStopMediaPlayer() override;
    void onPauseMediaPlayer() override;
    void onSeekMediaPlayer(int64_t pos) override;

private slots:
    void onOpenCompleted();

private:
    void initMediaPlayer();
    void applyPendingSeek();
    void onOpenSettled();
    bool sdkPlaying();
    void release();

    std::atomic<KtMediaPlayer::IMediaPlayer*> m_player{nullptr};
    std::atomic<bool> m_playing{false};
    std::atomic<int64_t> m_durationCache{0};
    std::atomic<int64_t> m_lastPosition{0};
    std::atomic<bool> m_muted{false};
    std::atomic<int> m_volume{100};
    std::atomic<bool> m_seekReady{false};
    std::atomic<int64_t> m_pendingSeek{-1};
    std::atomic<bool> m_opened{false};
    std::atomic<int> m_pendingPlayRequest{-1};
    std::atomic<agora::media::base::IVideoFrameObserver*> m_frameObserver{nullptr};
};
