#pragma once

// The playback engine of the QtAV-shaped layer over the media core.
//
// Threads: the engine lives on the thread that made it (its owner). Every
// command returns at once and is carried out in order on the engine's own
// thread, which opens and stops the core. The core decodes on a worker of its
// own and hands frames to the renderer there. Signals reach the owner's thread
// queued, except stopped() and stopFinished(), which are emitted on the
// engine's thread. Destruction stops and joins without emitting anything.
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>

#include "qtav_averror.h"
#include "qtav_global.h"

namespace QtAV {

class AVPlayer;
class VideoRenderer;

// The clock the engine paces by; applied at the next open.
class AVClock : public QObject {
    Q_OBJECT
public:
    enum ClockType { AudioClock, ExternalClock, VideoClock };
    Q_ENUM(ClockType)

    void setClockAuto(bool on);
    bool isClockAuto() const { return m_auto; }
    void setClockType(ClockType type);
    ClockType clockType() const { return m_type; }

private:
    friend class AVPlayer;
    explicit AVClock(AVPlayer* player);
    AVPlayer* m_player;
    bool m_auto = true;
    ClockType m_type = AudioClock;
};

class AudioOutput : public QObject {
    Q_OBJECT
public:
    void setMute(bool mute);
    bool isMute() const { return m_mute; }
    // 0 to 1, clamped: the core attenuates and never amplifies.
    void setVolume(qreal volume);
    qreal volume() const { return m_volume; }
    bool isAvailable() const;

private:
    friend class AVPlayer;
    explicit AudioOutput(AVPlayer* player);
    AVPlayer* m_player;
    bool m_mute = false;
    qreal m_volume = 1.0;
};

// Picture capture requests of an engine. Only the request is recorded yet:
// no picture is written.
class VideoCapture : public QObject {
    Q_OBJECT
public:
    void capture();
    int requests() const { return m_requests; }

private:
    friend class AVPlayer;
    explicit VideoCapture(AVPlayer* player);
    AVPlayer* m_player;
    int m_requests = 0;
};

class AVPlayer : public QObject {
    Q_OBJECT
public:
    enum State { StoppedState, PlayingState, PausedState };
    Q_ENUM(State)

    explicit AVPlayer(QObject* parent = nullptr);
    ~AVPlayer() override;

    void setFile(const QString& path);
    QString file() const;
    bool isLoaded() const;
    // True from the start until the stop, paused or not.
    bool isPlaying() const;
    bool isPaused() const;
    State state() const;
    MediaStatus mediaStatus() const;
    bool isSeekable() const;
    qint64 position() const;
    qint64 duration() const;

    void setSeekType(SeekType type);
    SeekType seekType() const;
    // Extra runs after the first; -1 forever.
    void setRepeat(int max);
    int repeat() const;
    // The run now playing from 0; -1 once the playback has stopped.
    int currentRepeat() const;
    void setFrameRate(qreal fps);
    qreal forcedFrameRate() const;
    qreal speed() const;
    void setInterruptOnTimeout(bool on);
    bool isInterruptOnTimeout() const;
    void setInterruptTimeout(qint64 ms);
    qint64 interruptTimeout() const;
    void setBufferMode(BufferMode mode);
    BufferMode bufferMode() const;
    void setBufferValue(qint64 value);
    qint64 bufferValue() const;
    void setOptionsForFormat(const QVariantHash& options);
    QVariantHash optionsForFormat() const;
    void setPriority(const QVector<VideoDecoderId>& ids);
    QVector<VideoDecoderId> videoDecoderPriority() const;
    void setStartPosition(qint64 ms);
    qint64 startPosition() const;
    // -1: the media's end.
    void setStopPosition(qint64 ms);
    qint64 stopPosition() const;
    void setNotifyInterval(int ms);
    int notifyInterval() const;

    // The step of seekForward() and seekBackward().
    void setSeekInterval(qint64 ms);
    qint64 seekInterval() const;
    // Software picture adjustment, -100 to 100; kept and reported only.
    void setBrightness(int value);
    void setContrast(int value);
    void setHue(int value);
    void setSaturation(int value);
    int brightness() const;
    int contrast() const;
    int hue() const;
    int saturation() const;

    AVClock* masterClock() const;
    AudioOutput* audio() const;
    VideoCapture* videoCapture() const;
    // Null detaches; the renderer must outlive its attachment or detach itself.
    void setRenderer(VideoRenderer* renderer);
    VideoRenderer* renderer() const;

public slots:
    void play(const QString& path);
    void play();
    // The first flag pauses (true) or resumes; the second is accepted only.
    void pause(bool p = true, bool second = false);
    void togglePause();
    void stop();
    void seek(qint64 ms);
    void setSpeed(qreal speed);
    void seekForward();
    void seekBackward();
    // One frame on, or back, from a pause.
    void stepForward();
    void stepBackward();
    void startNotifyTimer();
    void stopNotifyTimer();

signals:
    void started();
    void stopped();
    void stopFinished();
    void paused(bool p);
    void positionChanged(qint64 position);
    void durationChanged(qint64 duration);
    void seekFinished(qint64 position);
    void mediaStatusChanged(QtAV::MediaStatus status);
    void error(const QtAV::AVError& e);
    void renderer_show_first_image();
    void loaded();

private slots:
    // Runs what the engine's threads handed to the owner's thread.
    void drainOwnerQueue();

private:
    class Private;
    friend class Private;
    friend class AVClock;
    friend class AudioOutput;
    friend class VideoCapture;
    friend class VideoRenderer;
    friend struct TestControlAccess;

    void note(const QString& call);
    void rendererGone(VideoRenderer* renderer);
    void setStatus(MediaStatus status);

    std::unique_ptr<Private> d;
};

}  // namespace QtAV
