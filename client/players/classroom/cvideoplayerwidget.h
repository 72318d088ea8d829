/*
 * Declares a player window that owns its sync control and holds plain pointers to a player and
 * thread that finish on their own after it is gone. A caller constructs it on the heap, calls
 * initPlayer once, sets placement and an optional sync control, and then opens media. Subclasses
 * can change how it releases, closes and reacts to completion through the virtual methods.
 */
#pragma once

#include "cplayerwindowbase.h"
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
class CVideoPlayerWidget : public CPlayerWindowBase {
    Q_OBJECT

public:
    explicit CVideoPlayerWidget(QWidget* parent = nullptr);
    // Defined in the .cpp, where CSyncVideoPlayerControl is a complete type, which unique_ptr
    // needs in order to delete it.
    ~CVideoPlayerWidget() override;

    void openMedia(const QString& path, int64_t startPos, bool paused) override;
    virtual void releasePlayer();

    void initPlayer();
    void setSavedPos(const QPoint& pos);
    // pos is in screen coordinates and is ignored at full size, where the window fills the limit
    // rectangle.
    void placeWindow(const QPoint& pos, bool fullSize);
    // The first four values are percentages of the limit rectangle, so the limit must be set
    // beforehand.
    void setRelativeGeometry(double left, double top, double width, double height, bool fullSize);
    // The window becomes the owner of the control.
    void setSyncControl(CSyncVideoPlayerControl* control);
    void hideControls();
    // Takes effect at the next failure; a page already showing is not switched.
    void setShowErrorPage(bool show) { m_showErrorPage = show; }
    void setRoundedCorners(bool rounded);
    void setMute(bool mute);
    int getPlayerState();

    // Teacher-side sync hooks; nothing without a sync control.
    void syncOpenState(bool paused);
    void syncOpenStateAt(int64_t positionMs, bool paused);
    void syncPosition();
    void syncClose();
    void syncProgress(int64_t positionMs, bool broadcast, bool forceExec);

    // For tests.
    QWidget* view() const { return m_view; }
    CBaseMediaPlayer* player() const override { return m_player; }
    CMediaThread* mediaThread() const { return m_mediaThread; }
    QWidget* loadingWidget() const { return m_loadingWidget; }

public slots:
    virtual void onBtCloseClicked();
    void onBtMaxClicked();
    virtual void onPlayCompleted();

protected slots:
    void onBtPlayClicked();
    void onUpdateAudioProgessPress();
    void onUpdateAudioProgessRelease();
    void onUpdateVideoProgess(bool isPressed);
    void onPlayFailed();
    void onHasUpdateFrameImage();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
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
    void updateMask();
    agora::media::base::IVideoFrameObserver* frameObserver() const;
    void armFirstFrame();
    void geometryPercent(double& left, double& top, double& width, double& height) const;

    // Either the raster or the GL view, fixed at construction.
    QWidget* m_view = nullptr;
    // Both row layouts are kept so that hideControls can remove their margins.
    QHBoxLayout* m_titleLayout = nullptr;
    QHBoxLayout* m_controlLayout = nullptr;
    // Set when the saved position changes, cleared by the mouse release that reports it.
    bool m_posChanged = false;
    std::unique_ptr<CSyncVideoPlayerControl> m_syncControl;
    // Created without a parent; it has to outlast the window long enough to delete the player.
    CMediaThread* m_mediaThread = nullptr;
    CBaseMediaPlayer* m_player = nullptr;
    bool m_roundedCorners = true;
    QWidget* m_loadingWidget = nullptr;
    bool m_showErrorPage = true;
};
