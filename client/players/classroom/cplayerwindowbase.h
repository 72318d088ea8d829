#pragma once

#include "cbasemediaplayer.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <cstdint>

class CElidedLabel;
class CMediaSlider;
class CVolumeSlider;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// What the classroom's video player window and the AI lesson's share: the
// title bar, the control bar and the error page they build alike, the
// window's place (saved position, full size, limit rectangle), and the
// reactions of the time, volume and replay controls to their back end,
// whatever kind it is. Main thread.
class CPlayerWindowBase : public QWidget {
    Q_OBJECT

public:
    // The back end; null before it is made.
    virtual CBaseMediaPlayer* player() const = 0;
    virtual void openMedia(const QString& path, int64_t startPos, bool paused) = 0;

    void setTitle(const QString& title);
    void setMediaId(const QString& id) { m_mediaId = id; }
    QString mediaId() const { return m_mediaId; }
    void setLimitRect(const QRect& rect) { m_limitRect = rect; }
    void setPlayerSize(const QSize& size) { m_playerSize = size; }
    QPoint savedPos() const { return m_savedPos; }
    bool isFullSize() const { return m_fullSize; }
    bool isPlaying();
    bool getPosition(int64_t& position);
    bool getDuration(int64_t& duration);
    // The progress slider's place in ms.
    int64_t currentPositionMs() const;

signals:
    // The commands to the back end.
    void sigReleaseMediaPlayer();
    void sigOpenMediaPlayer(const QString& path, int64_t startPos);
    void sigPlayMediaPlayer();
    void sigStopMediaPlayer();
    void sigPauseMediaPlayer();
    void sigSeekMediaPlayer(int64_t pos);

public slots:
    virtual void onUpdatePlayStatus(bool bPlay = true);
    void onChangeVideoProgess(int value);
    void onUpdatePlayPosition(int64_t position);
    void onOpenCompleted();
    void onBtReplayVideo();
    void onBtMuteClicked();
    void onChangeVolume(int value);

protected:
    // `mutedAtZero`: a volume of 0 shows the muted glyph too.
    CPlayerWindowBase(const QSize& playerSize, bool mutedAtZero, QWidget* parent);

    // Name, full-size and close in `layout`, as the window's own.
    void buildTitle(QHBoxLayout* layout, const QString& nameText);
    // The play page's control bar in `controlLayout` (added to `playLayout`),
    // the page itself as the stack's first page and the error page as its
    // second.
    void buildControls(QWidget* playPage, QVBoxLayout* playLayout, QHBoxLayout* controlLayout,
                       const QString& timeText, const QString& errorText,
                       const QString& replayText);
    void updateTimeLabel(int64_t position);
    void updateVolumeUI();

    void paintEvent(QPaintEvent* event) override;

    QStackedWidget* m_stackWidget = nullptr;
    CElidedLabel* m_nameLabel = nullptr;
    QPushButton* m_maxButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QPushButton* m_playButton = nullptr;
    CMediaSlider* m_videoSlider = nullptr;
    QLabel* m_timeLabel = nullptr;
    QPushButton* m_muteButton = nullptr;
    CVolumeSlider* m_volumeSlider = nullptr;
    QPushButton* m_replayButton = nullptr;
    bool m_fullSize = false;
    QPoint m_savedPos{0, 0};
    QSize m_playerSize;
    QRect m_limitRect;
    QString m_url;
    QString m_mediaId;
    int m_sliderValue = 0;

private:
    bool m_mutedAtZero;
};
