#pragma once

#include "cplayerwindowbase.h"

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
class CAiVideoPlayerWidget : public CPlayerWindowBase {
    Q_OBJECT

public:
    explicit CAiVideoPlayerWidget(QWidget* parent = nullptr);
    ~CAiVideoPlayerWidget() override;

    void initPlayer();
    void openMedia(const QString& path, int64_t startPos, bool paused) override;
    void hideControls();
    void setSavedPos(const QPoint& pos) { m_savedPos = pos; }
    void placeWindow(const QPoint& pos, bool fullSize);
    void setRelativeGeometry(double left, double top, double width, double height, bool fullSize);

    // For tests.
    CBaseMediaPlayer* player() const override { return m_player.get(); }
    CVideoPlayerView* view() const { return m_view; }
    QPushButton* backButton() const { return m_backButton; }
    QPushButton* playButton() const { return m_playButton; }
    QPushButton* muteButton() const { return m_muteButton; }
    CMediaSlider* videoSlider() const { return m_videoSlider; }
    CVolumeSlider* volumeSlider() const { return m_volumeSlider; }
    QStackedWidget* stackWidget() const { return m_stackWidget; }

public slots:
    void onBtCloseClicked();
    void onBtMaxClicked();
    void onBtPlayClicked();
    void onUpdateVideoProgess();
    void onPlayFailed();
    void onBtBackClicked();

protected:
    void moveEvent(QMoveEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void initUI();
    void initBackButton();
    void initStyleSheet();
    void initConnections();
    void connectPlayer();

    CVideoPlayerView* m_view = nullptr;
    QPushButton* m_backButton = nullptr;
    std::unique_ptr<CBaseMediaPlayer> m_player;
};
