#pragma once

#include "cbasemediaplayer.h"
#include "playercontrols.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <memory>

class CElidedLabel;
class CMediaSlider;
class CMediaThread;
class CSyncVideoPlayerControl;
class CVolumeSlider;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace agora {
namespace media {
namespace base {
class IVideoFrameObserver;
}
}  // namespace media
}  // namespace agora

// The classroom's video player window: title bar, picture, control bar, error
// page and loading cover. Its back end lives on a media thread of its own;
// commands go to it directly, its reports come back queued.
class CVideoPlayerWidget : public QWidget {
    Q_OBJECT

public:
    explicit CVideoPlayerWidget(QWidget* parent = nullptr);
    ~CVideoPlayerWidget() override;

    virtual void openMedia(const QString& path, int64_t startPos, bool paused);
    virtual void releasePlayer();

    void initPlayer();
    void setTitle(const QString& title);
    void setMediaId(const QString& id) { m_mediaId = id; }
    QString mediaId() const { return m_mediaId; }
    void setLimitRect(const QRect& rect) { m_limitRect = rect; }
    void setPlayerSize(const QSize& size) { m_playerSize = size; }
    void setSavedPos(const QPoint& pos);
    QPoint savedPos() const { return m_savedPos; }
    bool isFullSize() const { return m_fullSize; }
    void placeWindow(const QPoint& pos, bool fullSize);
    void setRelativeGeometry(double left, double top, double width, double height, bool fullSize);
    void setSyncControl(CSyncVideoPlayerControl* control);
    void hideControls();
    void setShowErrorPage(bool show) { m_showErrorPage = show; }
    void setRoundedCorners(bool rounded);
    void setMute(bool mute);
    bool isPlaying();
    bool getPosition(int64_t& position);
    bool getDuration(int64_t& duration);
    int getPlayerState();
    int64_t currentPositionMs() const;

    // Teacher-side sync hooks; nothing without a sync control.
    void syncOpenState(bool paused);
    void syncOpenStateAt(int64_t positionMs, bool paused);
    void syncPosition();
    void syncClose();
    void syncProgress(int64_t positionMs, bool broadcast, bool forceExec);

    // For tests.
    QWidget* view() const { return m_view; }
    CBaseMediaPlayer* player() const { return m_player; }
    CMediaThread* mediaThread() const { return m_mediaThread; }
    QWidget* loadingWidget() const { return m_loadingWidget; }

public slots:
    virtual void onBtCloseClicked();
    void onBtMaxClicked();
    virtual void onPlayCompleted();
    virtual void onUpdatePlayStatus(bool bPlay = true);

signals:
    void sigReleaseMediaPlayer();
    void sigOpenMediaPlayer(const QString& path, int64_t startPos);
    void sigPlayMediaPlayer();
    void sigStopMediaPlayer();
    void sigPauseMediaPlayer();
    void sigSeekMediaPlayer(int64_t pos);

protected slots:
    void onBtPlayClicked();
    void onBtMuteClicked();
    void onUpdateAudioProgessPress();
    void onUpdateAudioProgessRelease();
    void onUpdateVideoProgess(bool isPressed);
    void onChangeVideoProgess(int value);
    void onChangeVolume(int value);
    void onBtReplayVideo();
    void onOpenCompleted();
    void onPlayFailed();
    void onUpdatePlayPosition(int64_t position);
    void onHasUpdateFrameImage();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The shared wiring connects the protected slots too.
    template <typename Window>
    friend void PlayerUi::connectReports(Window*, CBaseMediaPlayer*);
    template <typename Window>
    friend void PlayerUi::connectControls(Window*, const PlayerUi::Controls&);

    void initUI();
    void initLoadingWidget();
    void initStyleSheet();
    void initConnections();
    void updateTimeLabel(int64_t position);
    void updateVolumeUI();
    void updateMask();
    agora::media::base::IVideoFrameObserver* frameObserver() const;
    void armFirstFrame();
    void geometryPercent(double& left, double& top, double& width, double& height) const;

    QWidget* m_view = nullptr;
    QHBoxLayout* m_titleLayout = nullptr;
    QHBoxLayout* m_controlLayout = nullptr;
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
    bool m_posChanged = false;
    QSize m_playerSize{640, 448};
    QRect m_limitRect;
    QString m_url;
    QString m_mediaId;
    std::unique_ptr<CSyncVideoPlayerControl> m_syncControl;
    CMediaThread* m_mediaThread = nullptr;
    CBaseMediaPlayer* m_player = nullptr;
    int m_sliderValue = 0;
    bool m_roundedCorners = true;
    QWidget* m_loadingWidget = nullptr;
    bool m_showErrorPage = true;
};
