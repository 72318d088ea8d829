#pragma once

#include "cbasemediaplayer.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <memory>

class CElidedLabel;
class CMediaSlider;
class CVideoPlayerView;
class CVolumeSlider;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;

// The AI lesson's recorded video in a borderless window: only the picture,
// the back button and, after a failure, the error page show. Its back end
// lives on the GUI thread and paints into the view's native window.
class CAiVideoPlayerWidget : public QWidget {
    Q_OBJECT

public:
    explicit CAiVideoPlayerWidget(QWidget* parent = nullptr);
    ~CAiVideoPlayerWidget() override;

    void initPlayer();
    void openMedia(const QString& path, int64_t startPos, bool paused);
    void hideControls();
    void setSavedPos(const QPoint& pos) { m_savedPos = pos; }
    void placeWindow(const QPoint& pos, bool fullSize);
    void setTitle(const QString& title);
    void setLimitRect(const QRect& rect) { m_limitRect = rect; }
    void setPlayerSize(const QSize& size) { m_playerSize = size; }
    QPoint savedPos() const { return m_savedPos; }
    bool isFullSize() const { return m_fullSize; }
    void setMediaId(const QString& id) { m_mediaId = id; }
    QString mediaId() const { return m_mediaId; }
    bool getPosition(int64_t& position);
    bool isPlaying();
    int64_t currentPositionMs() const;
    void setRelativeGeometry(double left, double top, double width, double height, bool fullSize);

    // For tests.
    CBaseMediaPlayer* player() const { return m_player.get(); }
    CVideoPlayerView* view() const { return m_view; }
    QPushButton* backButton() const { return m_backButton; }
    QPushButton* playButton() const { return m_playButton; }
    QPushButton* muteButton() const { return m_muteButton; }
    CMediaSlider* videoSlider() const { return m_videoSlider; }
    CVolumeSlider* volumeSlider() const { return m_volumeSlider; }
    QStackedWidget* stackWidget() const { return m_stackWidget; }

signals:
    void sigReleaseMediaPlayer();
    void sigOpenMediaPlayer(const QString& path, int64_t startPos);
    void sigPlayMediaPlayer();
    void sigStopMediaPlayer();
    void sigPauseMediaPlayer();
    void sigSeekMediaPlayer(int64_t pos);

public slots:
    void onBtCloseClicked();
    void onBtMaxClicked();
    void onBtPlayClicked();
    void onBtMuteClicked();
    void onUpdateVideoProgess();
    void onChangeVideoProgess(int value);
    void onChangeVolume(int value);
    void onBtReplayVideo();
    void onOpenCompleted();
    void onPlayFailed();
    void onUpdatePlayStatus(bool bPlay = true);
    void onUpdatePlayPosition(int64_t position);
    void onBtBackClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void initUI();
    void initBackButton();
    void initStyleSheet();
    void initConnections();
    void connectPlayer();
    void updateTimeLabel(int64_t position);
    void updateVolumeUI();

    QStackedWidget* m_stackWidget = nullptr;
    CVideoPlayerView* m_view = nullptr;
    CElidedLabel* m_nameLabel = nullptr;
    QPushButton* m_maxButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QPushButton* m_playButton = nullptr;
    CMediaSlider* m_videoSlider = nullptr;
    QLabel* m_timeLabel = nullptr;
    QPushButton* m_muteButton = nullptr;
    CVolumeSlider* m_volumeSlider = nullptr;
    QPushButton* m_replayButton = nullptr;
    QPushButton* m_backButton = nullptr;
    bool m_fullSize = false;
    QPoint m_savedPos{0, 0};
    QSize m_playerSize{742, 500};
    QRect m_limitRect;
    QString m_url;
    QString m_mediaId;
    std::unique_ptr<CBaseMediaPlayer> m_player;
    int m_sliderValue = 0;
};
