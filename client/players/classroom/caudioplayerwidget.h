/*
 * Pairs an audio window with its volume popup: the popup reports slider moves by signal, and the
 * window passes them on to the back end. The window's own signals carry the commands, its public
 * slots take the user's input and the back end's reports, and the private state remembers an open
 * request across the delay until it completes.
 */
#pragma once

#include "cbasemediaplayer.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class CElidedLabel;
class CMediaSlider;
class CMediaThread;
class CMuteButton;
class CVolumeSlider;
class QLabel;
class QPushButton;

// The vertical volume popup above the audio window's mute button.
class CAudioVolumeTool : public QWidget {
    Q_OBJECT

public:
    explicit CAudioVolumeTool(QWidget* parent = nullptr);
    // Moves the slider without telling anyone.
    void setVolume(int volume);
    CVolumeSlider* slider() const { return m_slider; }

signals:
    // Sent for slider moves, but not for setVolume.
    void sigAudioVolumeChange(int volume);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    CVolumeSlider* m_slider = nullptr;
};

// The small floating window of one courseware audio item. Its back end plays
// the file locally (SDK) or mixes it into the lesson's audio (RTC).
class CAudioPlayerWidget : public QWidget {
    Q_OBJECT

public:
    explicit CAudioPlayerWidget(QWidget* parent = nullptr);
    ~CAudioPlayerWidget() override;

    // The id goes out with the close event in the destructor, so it must be set before the window
    // is destroyed.
    void setMediaId(const QString& id) { m_mediaId = id; }
    QString mediaId() const { return m_mediaId; }
    void initSdkPlayer();
    void initRtcPlayer();
    void openMedia(const QString& path, qint64 startPos, bool paused);
    void setMediaName(const QString& name);
    const QString& path() const { return m_path; }

    // For tests.
    CBaseMediaPlayer* player() const { return m_player; }
    CMediaThread* mediaThread() const { return m_thread; }
    CAudioVolumeTool* volumeTool() const { return m_volumeTool; }
    int playerType() const { return m_playerType; }
    bool opened() const { return m_opened; }
    qint64 startPos() const { return m_startPos; }
    qint64 duration() const { return m_duration; }

signals:
    void sigReleaseMediaPlayer();
    void sigOpenMediaPlayer(const QString& path, int64_t startPos);
    void sigPlayMediaPlayer();
    void sigStopMediaPlayer();
    void sigPauseMediaPlayer();
    void sigSeekMediaPlayer(int64_t pos);
    // Asks for a duration by path, without opening the media; onDuration takes the answer.
    void sigGetDuration(const QString& path);

public slots:
    void onBtCloseClicked();
    void onBtPlayClicked();
    void onBtMuteClicked();
    void onBtMuteMouseEnter();
    void onBtMuteMouseLeave();
    void onUpdateAudioProgessPress();
    void onUpdateAudioProgessRelease();
    void onUpdateAudioProgess(bool isPressed);
    void onChangeAudioProgess(int value);
    void onAudioVolumeChange(int value);
    void onOpenCompleted();
    void onPlayFailed();
    void onUpdatePlayStatus(bool bPlay = true);
    void onUpdatePlayPosition(int64_t position);
    void onReplayMediaPlayer();
    void onDuration(int64_t duration);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void initUI();
    void startPlayer(CBaseMediaPlayer* player, int type);
    void connectPlayer();
    void refreshDuration();
    void updateTimeLabel(qint64 position);
    void getVolumeAndMute(int& volume, bool& mute);
    void refreshMuteButton();
    void showVolumeTool();
    void hideVolumeTool();
    void sendCloseEvent(const QString& mediaId);
    bool sliderUsable() const;
    // True for an RTC item whose open still waits for the play click.
    bool rtcDeferred() const { return m_playerType == 1 && !m_opened; }

    CElidedLabel* m_nameLabel = nullptr;
    QPushButton* m_closeButton = nullptr;
    QPushButton* m_playButton = nullptr;
    CMediaSlider* m_slider = nullptr;
    QLabel* m_timeLabel = nullptr;
    CMuteButton* m_muteButton = nullptr;

    QString m_path;
    QString m_mediaId;
    // In media position units, not slider units.
    qint64 m_startPos = 0;
    // Has no parent and is not deleted by the window; it quits after the back end is destroyed.
    CMediaThread* m_thread = nullptr;
    // Owned by the window but living on m_thread, so it is released with deleteLater.
    CBaseMediaPlayer* m_player = nullptr;
    // The last slider value, still multiplied by the slider's scale.
    int m_progressValue = 0;
    bool m_paused = true;
    bool m_opened = false;
    // 0 until a duration is known.
    qint64 m_duration = 0;
    // 0 for the SDK back end, 1 for RTC.
    int m_playerType = 0;
    // Turns null by itself when the popup closes and is deleted.
    QPointer<CAudioVolumeTool> m_volumeTool;
};
