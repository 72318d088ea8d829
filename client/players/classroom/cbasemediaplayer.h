#pragma once

#include <QObject>
#include <QString>

#include <cstdint>

namespace agora {
namespace media {
namespace base {
class IVideoFrameObserver;
}
}  // namespace media
}  // namespace agora

// The playback back end of a classroom player window. The window creates it on
// the GUI thread, moves it to a media thread of its own, sends commands through
// its slots and follows it through its signals (queued).
// Positions and durations are milliseconds; volumes 0 to 100.
class CBaseMediaPlayer : public QObject {
    Q_OBJECT

public:
    explicit CBaseMediaPlayer(QObject* parent = nullptr);
    ~CBaseMediaPlayer() override;

    virtual bool open(const QString& path, int64_t startPos) = 0;
    virtual bool play() = 0;
    virtual bool pause() = 0;
    virtual bool stop() = 0;
    virtual bool seek(int64_t pos) = 0;
    virtual bool setMute(bool mute) = 0;
    virtual bool getMute(bool& mute) = 0;
    virtual bool setVolume(int volume) = 0;
    virtual bool getVolume(int& volume) = 0;
    virtual bool getPosition(int64_t& position) = 0;
    // Duration of a named file; not every back end can tell.
    virtual bool getDuration(const QString& path, int64_t& duration);
    virtual bool getDuration(int64_t& duration) = 0;
    virtual bool isPlaying() = 0;
    virtual bool isCompleted() = 0;
    virtual bool setViewOption(int option) = 0;
    virtual bool setRenderOption(int option) = 0;
    virtual bool registerVideoFrameObserver(agora::media::base::IVideoFrameObserver* observer);
    virtual bool unregisterVideoFrameObserver(agora::media::base::IVideoFrameObserver* observer);
    virtual int getPlayerState();

public slots:
    virtual void onReleaseMediaPlayer() = 0;
    virtual void onOpenMediaPlayer(QString path, int64_t startPos) = 0;
    virtual void onPlayMediaPlayer() = 0;
    virtual void onStopMediaPlayer() = 0;
    virtual void onPauseMediaPlayer() = 0;
    virtual void onSeekMediaPlayer(int64_t pos) = 0;
    virtual void onGetDuration(QString path);

signals:
    void sigOpenCompleted();
    void sigPlayFailed();
    // true: playback is not running (the window shows its play button).
    void sigUpdatePlayStatus(bool bPlay);
    void sigUpdatePlayPosition(int64_t position);
    void sigReplayMediaPlayer();
    void sigDuration(int64_t duration);
    void sigPlayCompleted();
};

// Registers "int64_t" for queued connections; harmless to call again.
void registerMediaPlayerMetaTypes();
