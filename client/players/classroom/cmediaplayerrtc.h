#pragma once

#include "cbasemediaplayer.h"

#include <QTimer>

#include <atomic>

// Back end that mixes the file into the lesson's outgoing audio through the
// media bridge, so the whole class hears it. The bridge's mixing state (710
// playing, 711 paused, 713 stopped, 714 failed) drives the window.
class CMediaPlayerRtc : public CBaseMediaPlayer {
    Q_OBJECT

public:
    explicit CMediaPlayerRtc(QObject* parent = nullptr);
    ~CMediaPlayerRtc() override;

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
    bool getDuration(const QString& path, int64_t& duration) override;
    bool getDuration(int64_t& duration) override;
    bool isPlaying() override;
    bool isCompleted() override;
    bool setViewOption(int option) override;
    bool setRenderOption(int option) override;

    // For tests.
    int64_t pendingSeek() const { return m_pendingSeek; }
    bool positionTimerActive() const { return m_positionTimer.isActive(); }
    // The last duration and position the engine gave, as a run leaves them.
    void setReportedForTest(int64_t duration, int64_t lastPosition) {
        m_durationCache = duration;
        m_lastPosition = lastPosition;
    }

public slots:
    void onReleaseMediaPlayer() override;
    void onOpenMediaPlayer(QString path, int64_t startPos) override;
    void onPlayMediaPlayer() override;
    void onStopMediaPlayer() override;
    void onPauseMediaPlayer() override;
    void onSeekMediaPlayer(int64_t pos) override;
    void onGetDuration(QString path) override;

    void onAudioMixingStateChanged(int state);
    void onLeaveChannelToMediaPlayer();
    void onJoinChannelToMediaPlayer();
    void onMediaPosChange();

private:
    std::atomic<bool> m_openReported{false};
    std::atomic<bool> m_playing{false};
    std::atomic<bool> m_muted{false};
    std::atomic<bool> m_mixingStarted{false};
    std::atomic<int> m_volume{100};
    std::atomic<int64_t> m_pendingSeek{-1};
    std::atomic<int64_t> m_durationCache{0};
    std::atomic<int64_t> m_lastPosition{0};
    QTimer m_positionTimer;
};
