/*
 * Drives a video window from construction to teardown. User actions and openMedia become command
 * signals, which initPlayer ties directly to a back end whose object lives on a media thread,
 * while reports from that back end return queued to the window's slots. Until initPlayer has run,
 * the command signals have no receiver, so it must come before openMedia. Placement works on a
 * saved position, a normal size and a limit rectangle, from which the percentages for the optional
 * sync control are computed. Closing leads through releasePlayer to deletion of the window.
 */
#include "cvideoplayerwidget.h"
#include "playerglyphs.h"

#include "climitdclickpushbutton.h"
#include "cmediaplayersdk.h"
#include "cmediathread.h"
#include "csyncvideoplayercontrol.h"
#include "cvideoplayerview.h"
#include "cvideoplayerviewgl.h"
#include "elidedlabel.h"
#include "mediaslider.h"
#include "playercontrols.h"
#include "playerpagemessages.h"
#include "playerui.h"
#include "session/ktvocore.h"
#include "voclientglobal.h"
#include "volumeslider.h"

#include <QBitmap>
#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

using namespace PlayerGlyphs;

const int kPlayClickLimitMs = 300;

// Rules select by object name, so the setObjectName strings used while building the widgets must
// match these ids; a renamed object just loses its look without an error. The type selector
// CVideoPlayerWidget also matches subclasses.
const char kVideoStyleSheet[] = R"(
CVideoPlayerWidget { background-color: rgba(30, 30, 30, 1); }
CVideoPlayerWidget QStackedWidget#stack_widget,
CVideoPlayerWidget QWidget#play_widget,
CVideoPlayerWidget QWidget#replay_widget { background: transparent; }
CVideoPlayerWidget QLabel#video_name_label {
    font-size: 14px; font-family: "Microsoft YaHei"; min-height: 20px; max-height: 20px;
    color: white; }
CVideoPlayerWidget QLabel#video_error_label {
    font-size: 14px; font-family: "Microsoft YaHei"; min-height: 20px; max-height: 20px;
    color: rgba(153, 153, 153, 1); }
CVideoPlayerWidget QPushButton#max_restore_button, CVideoPlayerWidget QPushButton#close_button,
CVideoPlayerWidget QPushButton#play_button, CVideoPlayerWidget QPushButton#mute_button {
    min-width: 20px; max-width: 20px; min-height: 20px; max-height: 20px; font-size: 18px;
    color: white; border: none; background: transparent; }
CVideoPlayerWidget QPushButton#max_restore_button:hover,
CVideoPlayerWidget QPushButton#max_restore_button:pressed,
CVideoPlayerWidget QPushButton#close_button:hover, CVideoPlayerWidget QPushButton#close_button:pressed,
CVideoPlayerWidget QPushButton#play_button:hover, CVideoPlayerWidget QPushButton#play_button:pressed,
CVideoPlayerWidget QPushButton#mute_button:hover, CVideoPlayerWidget QPushButton#mute_button:pressed {
    color: rgba(239, 76, 79, 1); }
CVideoPlayerWidget QLabel#time_label { font-size: 12px; min-height: 20px; max-height: 20px;
    color: white; }
CVideoPlayerWidget QPushButton#replay_video_button {
    min-width: 60px; max-width: 60px; min-height: 20px; max-height: 20px; padding-left: 31px;
    font-size: 12px; color: rgba(239, 76, 79, 1); border: none; background: transparent; }
CVideoPlayerWidget QLabel#replay_video_label { color: rgba(239, 76, 79, 1); }
CVideoPlayerWidget QWidget#open_loading_widget { background-color: black; }
CVideoPlayerWidget QLabel#loading_text_label { font-size: 16px; color: rgba(255, 255, 255, 0.5); }
CVideoPlayerWidget QSlider#video_slider, CVideoPlayerWidget QSlider#volume_slider {
    min-height: 16px; max-height: 16px; }
CVideoPlayerWidget QSlider#volume_slider { min-width: 82px; max-width: 82px; }
CVideoPlayerWidget QSlider::groove:horizontal { height: 4px; margin: 0 6px; }
CVideoPlayerWidget QSlider::sub-page:horizontal { background: rgba(239, 76, 79, 1); margin: 6px 6px; }
CVideoPlayerWidget QSlider::add-page:horizontal { background: rgba(80, 80, 80, 1); margin: 6px 6px; }
CVideoPlayerWidget QSlider#video_slider::handle:horizontal {
    width: 16px; height: 16px; margin: -6px 0; border-radius: 8px;
    background: qradialgradient(cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5,
                                stop:0 white, stop:0.45 white, stop:1 rgba(239, 76, 79, 0.6)); }
CVideoPlayerWidget QSlider#volume_slider::handle:horizontal {
    width: 10px; height: 10px; margin: -3px 0; border-radius: 5px;
    background: rgba(239, 76, 79, 1); }
CVideoPlayerWidget QWidget#play_completed_widget { background-color: rgba(0, 0, 0, 0.8); }
CVideoPlayerWidget QLabel#option_title_label { font-size: 16px; font-weight: 500; color: white; }
CVideoPlayerWidget QLabel#option_content_label { font-size: 16px; color: rgba(255, 255, 255, 0.5); }
CVideoPlayerWidget QPushButton#option_button {
    min-width: 148px; max-width: 148px; min-height: 40px; max-height: 40px;
    background-color: rgba(239, 76, 79, 1); border-radius: 20px; font-size: 16px; color: white; }
)";

}  // namespace

// The order of the init calls matters: initConnections needs the view that initUI creates as well
// as its buttons and sliders.
CVideoPlayerWidget::CVideoPlayerWidget(QWidget* parent)
    : CPlayerWindowBase(QSize(640, 448), true, parent) {
    // Qt::Tool contains the Qt::Window bit, so setGlobalGeometry will place the window in screen
    // coordinates even when it has a parent.
    if (CKtVoCore::instance()->isUseCefSelfRendering())
        setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    // An accepted close() deletes the window, so it must be created on the heap and callers must
    // not keep using it after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    initUI();
    initLoadingWidget();
    initStyleSheet();
    initConnections();
}

// Works whether or not releasePlayer ran first. The view is still alive here, since child widgets
// are deleted later by the QWidget destructor, so frameObserver() still yields the registered
// pointer.
CVideoPlayerWidget::~CVideoPlayerWidget() {
    PlayerPageMessages::sendCloseEvent(m_mediaId);
    if (m_player) {
        // The view goes with this window; no frame may reach it afterwards.
        m_player->unregisterVideoFrameObserver(frameObserver());
        // Cut both ways first: the back end dies on its own thread while this
        // window's connections would still be walked here.
        disconnect(m_player, nullptr, this, nullptr);
        // Only links between these two objects are cut. The player's destroyed link to the media
        // thread has to survive, because it is what calls onThreadQuit.
        disconnect(this, nullptr, m_player, nullptr);
        // The player belongs to the media thread, so deleteLater passes the deletion to that
        // thread's event loop instead of deleting from the GUI thread.
        m_player->deleteLater();
        m_player = nullptr;
    }
    // Only the pointer is dropped: the thread still has to run the deferred deletion of the
    // player.
    m_mediaThread = nullptr;
    m_syncControl.reset();
}

void CVideoPlayerWidget::initUI() {
    VoClientGlobal::loadIconFont();
    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);

    m_titleLayout = new QHBoxLayout;
    // The left margin balances the right side when the row holds the name and two 20 px buttons,
    // as buildTitleBar lays it out: 10 + 20 + 10 + 20 + 21 = 81. The centred name then sits in the
    // middle of the window.
    m_titleLayout->setContentsMargins(81, 10, 21, 10);
    m_titleLayout->setSpacing(10);
    buildTitle(m_titleLayout, QStringLiteral("this is video name"));
    mainLayout->addLayout(m_titleLayout);

    auto* stackLayout = new QVBoxLayout;
    stackLayout->setContentsMargins(0, 0, 0, 0);
    m_stackWidget = new QStackedWidget(this);
    m_stackWidget->setObjectName(QStringLiteral("stack_widget"));
    stackLayout->addWidget(m_stackWidget);
    mainLayout->addLayout(stackLayout);

    // Read once per window. Since m_view is held as a plain QWidget, initConnections and
    // armFirstFrame find the real class by qobject_cast; a further view class would need a branch
    // in both.
    const bool gl = CKtVoCore::instance()->m_appConfig.serverConfig.getVideoPlayerModeGL();
    qDebug() << "CVideoPlayerWidget::videoPlayerModeGL:" << gl;

    auto* playPage = new QWidget(m_stackWidget);
    playPage->setObjectName(QStringLiteral("play_widget"));
    if (gl)
        m_view = new CVideoPlayerViewGL(playPage);
    else
        m_view = new CVideoPlayerView(playPage);
    m_view->installEventFilter(this);
    auto* playLayout = new QVBoxLayout(playPage);
    playLayout->setContentsMargins(0, 0, 0, 0);
    auto* viewRow = new QHBoxLayout;
    viewRow->setContentsMargins(0, 0, 0, 0);
    viewRow->addWidget(m_view);
    // Stretch 1 gives spare height to the picture, not to the control row.
    playLayout->addLayout(viewRow, 1);

    m_controlLayout = new QHBoxLayout;
    m_controlLayout->setContentsMargins(0, 10, 0, 10);
    m_controlLayout->setSpacing(0);
    buildControls(playPage, playLayout, m_controlLayout, QStringLiteral("00:00/05:00"),
                  tr("video error message"), tr("replay"));

    CLimitDClickPushButton::install(m_playButton, kPlayClickLimitMs);
    m_stackWidget->setCurrentIndex(0);
}

// The cover is a child of the window but sits in no layout, so it can lie over the picture. Its
// geometry comes from eventFilter, and openMedia raises it.
void CVideoPlayerWidget::initLoadingWidget() {
    m_loadingWidget = new QWidget(this);
    m_loadingWidget->setObjectName(QStringLiteral("open_loading_widget"));
    m_loadingWidget->setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(m_loadingWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch();
    auto* icon = new QLabel(m_loadingWidget);
    icon->setObjectName(QStringLiteral("loading_icon_label"));
    icon->setFixedSize(25, 25);
    // QLabel::setMovie does not take ownership, so the icon label is made the movie's parent and
    // the two end together.
    auto* movie = new QMovie(QStringLiteral(":res/gif/wait2.gif"), QByteArray(), icon);
    movie->setScaledSize(QSize(25, 25));
    icon->setMovie(movie);
    movie->start();
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addSpacing(14);
    auto* text = new QLabel(tr("loading..."), m_loadingWidget);
    text->setObjectName(QStringLiteral("loading_text_label"));
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    layout->addStretch();
    m_loadingWidget->hide();
}

void CVideoPlayerWidget::initStyleSheet() {
    setStyleSheet(QString::fromUtf8(kVideoStyleSheet));
}

void CVideoPlayerWidget::initConnections() {
    PlayerUi::connectControls(this, {m_maxButton, m_closeButton, m_playButton, m_muteButton,
                                     m_videoSlider, m_volumeSlider, m_replayButton});
    connect(m_videoSlider, &CMediaSlider::sigMousePressed, this,
            &CVideoPlayerWidget::onUpdateAudioProgessPress);
    connect(m_videoSlider, &CMediaSlider::sigMouseReleased, this,
            &CVideoPlayerWidget::onUpdateAudioProgessRelease);
    // The default connection type queues the call if a view emits from another thread, so the
    // cover is hidden on the window's own thread either way.
    if (auto* raster = qobject_cast<CVideoPlayerView*>(m_view))
        connect(raster, &CVideoPlayerView::sigHasUpdateFrameImage, this,
                &CVideoPlayerWidget::onHasUpdateFrameImage);
    else if (auto* gl = qobject_cast<CVideoPlayerViewGL*>(m_view))
        connect(gl, &CVideoPlayerViewGL::sigHasUpdateFrameImage, this,
                &CVideoPlayerWidget::onHasUpdateFrameImage);
}

// QWidget and the observer interface are unrelated types, so the cast must be a dynamic one.
// Registering and unregistering both go through here and therefore pass the same pointer.
agora::media::base::IVideoFrameObserver* CVideoPlayerWidget::frameObserver() const {
    return dynamic_cast<agora::media::base::IVideoFrameObserver*>(m_view);
}

// Must run before the open command goes out. That command executes inside the emit, so flagging
// the view afterwards could come too late for the first frame.
void CVideoPlayerWidget::armFirstFrame() {
    if (auto* raster = qobject_cast<CVideoPlayerView*>(m_view))
        raster->setFirstFramePending(true);
    else if (auto* gl = qobject_cast<CVideoPlayerViewGL*>(m_view))
        gl->setFirstFramePending(true);
}

// Call once per window. Thread and player are created only when absent, but the connections are
// made on each call, so a second call would have every command carried out twice.
void CVideoPlayerWidget::initPlayer() {
    if (!m_mediaThread) m_mediaThread = new CMediaThread;
    if (!m_player) m_player = new CMediaPlayerSdk;
    // An object can change threads only without a parent, so the player is created with none and
    // the destructor has to dispose of it.
    m_player->moveToThread(m_mediaThread);
    // Ties the end of the thread to the end of the player. Being queued, the quit is not called
    // from inside the player's destructor.
    connect(m_player, &QObject::destroyed, m_mediaThread, &CMediaThread::onThreadQuit,
            Qt::QueuedConnection);
    m_mediaThread->start(QThread::InheritPriority);
    m_player->registerVideoFrameObserver(frameObserver());

    PlayerUi::connectReports(this, m_player);
    // Completion is not part of connectReports. Because onPlayCompleted is virtual, this
    // connection also reaches an override in a subclass.
    connect(m_player, &CBaseMediaPlayer::sigPlayCompleted, this,
            &CVideoPlayerWidget::onPlayCompleted, Qt::QueuedConnection);
    PlayerUi::connectCommands(this, m_player);
}

// The cover and the first-frame flag come first because the commands are direct calls: stop, open
// and then play or pause have been carried out by the time openOnBackEnd returns.
void CVideoPlayerWidget::openMedia(const QString& path, int64_t startPos, bool paused) {
    m_loadingWidget->show();
    m_loadingWidget->raise();
    armFirstFrame();
    // Kept so that completed media can be opened again. In that case path refers to m_url itself,
    // and assigning a QString to itself changes nothing.
    m_url = path;
    PlayerUi::openOnBackEnd(this, path, startPos, paused);
}

void CVideoPlayerWidget::onHasUpdateFrameImage() {
    m_loadingWidget->hide();
}

// The observer is removed before the release so that the view gets no frames from a back end being
// released. close() then schedules the deletion of this window, so it has to be the last step.
void CVideoPlayerWidget::releasePlayer() {
    if (m_player) m_player->unregisterVideoFrameObserver(frameObserver());
    emit sigReleaseMediaPlayer();
    close();
}

// The sync control is owned by the window and goes with it, so the close is reported before the
// release starts.
void CVideoPlayerWidget::onBtCloseClicked() {
    syncClose();
    releasePlayer();
}

// Asks the back end for its state at the moment of the click, because the queued status reports
// may lag behind it.
void CVideoPlayerWidget::onBtPlayClicked() {
    if (!m_player) return;
    // Completed media are opened again from 0 instead of being resumed, and this is reported as
    // progress 0, not as a play state.
    if (m_player->isCompleted()) {
        openMedia(m_url, 0, false);
        syncProgress(0, true, true);
    } else if (m_player->isPlaying()) {
        qDebug() << "CVideoPlayerWidget::onBtPlayClicked  sigPauseMediaPlayer";
        emit sigPauseMediaPlayer();
        // The sync calls take milliseconds as int, which lasts for 2147483647 ms, about 24.8 days
        // of media.
        if (m_syncControl) m_syncControl->syncPlayState(false, int(currentPositionMs()));
    } else {
        qDebug() << "CVideoPlayerWidget::onBtPlayClicked  sigPlayMediaPlayer";
        emit sigPlayMediaPlayer();
        if (m_syncControl) m_syncControl->syncPlayState(true, int(currentPositionMs()));
    }
}

void CVideoPlayerWidget::onUpdateAudioProgessPress() {
    onUpdateVideoProgess(true);
}

void CVideoPlayerWidget::onUpdateAudioProgessRelease() {
    onUpdateVideoProgess(false);
}

// Runs for both the press and the release of the progress slider. Unfinished media seek on both.
// Completed media have to be opened again, which waits for the release so that one click does not
// open them twice.
void CVideoPlayerWidget::onUpdateVideoProgess(bool isPressed) {
    if (m_videoSlider && CMediaSlider::valueScale() != 0 && m_player) {
        if (!m_player->isCompleted()) {
            emit sigSeekMediaPlayer(currentPositionMs());
        } else if (!isPressed) {
            // Read once before the stop, so the reopening and the sync report use the same
            // position.
            const int64_t position = currentPositionMs();
            emit sigStopMediaPlayer();
            openMedia(m_url, position, false);
            onUpdatePlayStatus(false);
            if (m_syncControl) m_syncControl->syncPlayState(true, int(position));
        }
    }
    // Reached in each case, even without a player or after a press on completed media, so the sync
    // control is told the slider's place regardless of what the back end did.
    syncProgress(currentPositionMs(), true, true);
}

// The controls are refreshed only once the back end has accepted the change, so a refusal leaves
// the display as it was.
void CVideoPlayerWidget::setMute(bool mute) {
    if (m_player && m_player->setMute(mute)) updateVolumeUI();
}

// With the error page turned off, a failure selects page 0, the page initUI starts on.
void CVideoPlayerWidget::onPlayFailed() {
    m_stackWidget->setCurrentIndex(m_showErrorPage ? 1 : 0);
}

void CVideoPlayerWidget::onPlayCompleted() {
    if (m_syncControl) m_syncControl->syncPlayEnd(int(currentPositionMs()));
}

int CVideoPlayerWidget::getPlayerState() {
    return m_player ? m_player->getPlayerState() : 0;
}

// The early return keeps a click without movement from counting as a move. Programmatic moves
// raise the flag as well, so the next mouse release on the window reports them.
void CVideoPlayerWidget::setSavedPos(const QPoint& pos) {
    if (pos == m_savedPos) return;
    m_savedPos = pos;
    m_posChanged = true;
}

void CVideoPlayerWidget::placeWindow(const QPoint& pos, bool fullSize) {
    // Set before the geometry changes, because setGeometry can trigger moveEvent and resizeEvent,
    // which read it. Set later, going to full size would overwrite the saved position with the
    // corner of the limit rectangle.
    m_fullSize = fullSize;
    m_maxButton->setText(fullSize ? kGlyphRestore : kGlyphFullSize);
    PlayerUi::setGlobalGeometry(this,
                                PlayerUi::windowRect(pos, fullSize, m_limitRect, m_playerSize));
}

void CVideoPlayerWidget::setRelativeGeometry(double left, double top, double width, double height,
                                             bool fullSize) {
    const QRect place = PlayerUi::relativeRect(m_limitRect, left, top, width, height);
    // At full size the window goes to the limit rectangle and moveEvent records nothing, so the
    // place to restore to has to be stored here.
    if (fullSize) setSavedPos(place.topLeft());
    m_playerSize = place.size();
    placeWindow(place.topLeft(), fullSize);
}

void CVideoPlayerWidget::onBtMaxClicked() {
    placeWindow(m_savedPos, !m_fullSize);
    // Reported at once: the button consumes the mouse release, so the window's mouseReleaseEvent
    // does not do it for this click.
    syncPosition();
}

void CVideoPlayerWidget::moveEvent(QMoveEvent* event) {
    // Stored in screen coordinates, since a child's own position is relative to its parent. Moves
    // at full size are ignored so that restoring finds the earlier place.
    if (!m_fullSize) setSavedPos(mapToGlobal(QPoint(0, 0)));
    QWidget::moveEvent(event);
}

// Reports a drag once at its end instead of at every step of the movement.
void CVideoPlayerWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (m_posChanged) {
        syncPosition();
        m_posChanged = false;
    }
    QWidget::mouseReleaseEvent(event);
}

void CVideoPlayerWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateMask();
}

void CVideoPlayerWidget::setRoundedCorners(bool rounded) {
    m_roundedCorners = rounded;
    updateMask();
}

// Pixels drawn in color1 stay visible and cleared ones are cut out of the window. The mask has the
// widget's current size, so it must be rebuilt after a resize, or an enlarged window would stay
// clipped to the old shape.
void CVideoPlayerWidget::updateMask() {
    QBitmap bitmap(size());
    bitmap.clear();
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::color1);
    const int radius = (m_fullSize || !m_roundedCorners) ? 0 : 4;
    painter.drawRoundedRect(bitmap.rect(), radius, radius);
    painter.end();
    setMask(bitmap);
}

// Keeps the cover exactly over the picture. The view is nested in the stack while the cover is a
// child of the window, hence the mapping. Qt holds back move and resize events until a widget is
// shown, by which time the cover exists. The event is passed on, so the view still handles it.
bool CVideoPlayerWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        const QPoint topLeft = m_view->mapTo(this, QPoint(0, 0));
        m_loadingWidget->setGeometry(QRect(topLeft, m_view->size()));
    }
    return QWidget::eventFilter(watched, event);
}

void CVideoPlayerWidget::hideControls() {
    // A layout keeps its margins when its widgets are hidden, so they are set to zero to leave no
    // empty strips around the picture.
    m_titleLayout->setContentsMargins(0, 0, 0, 0);
    m_controlLayout->setContentsMargins(0, 0, 0, 0);
    PlayerUi::hideAll({m_nameLabel, m_maxButton, m_closeButton, m_playButton, m_videoSlider,
                       m_volumeSlider, m_timeLabel, m_muteButton});
}

// Takes ownership; null removes the control. Resetting a unique_ptr to the pointer it already
// holds would delete the object and keep a dangling pointer, hence the comparison.
void CVideoPlayerWidget::setSyncControl(CSyncVideoPlayerControl* control) {
    if (control != m_syncControl.get()) m_syncControl.reset(control);
}

// Inverse of PlayerUi::relativeRect; callers must rule out an empty limit. With a limit of 800x600
// at (100, 50), a saved position of (300, 200) and a size of 400x300, the result is 25, 25, 50,
// 50. It uses the saved place and normal size, so a full-size window still reports where it will
// be restored.
void CVideoPlayerWidget::geometryPercent(double& left, double& top, double& width,
                                         double& height) const {
    const float w = float(m_limitRect.width());
    const float h = float(m_limitRect.height());
    left = double(float(m_savedPos.x() - m_limitRect.left()) * 100.f / w);
    top = double(float(m_savedPos.y() - m_limitRect.top()) * 100.f / h);
    width = double(float(m_playerSize.width()) * 100.f / w);
    height = double(float(m_playerSize.height()) * 100.f / h);
}

void CVideoPlayerWidget::syncOpenState(bool paused) {
    if (!m_syncControl) return;
    int64_t position = 0;
    getPosition(position);
    syncOpenStateAt(position, paused);
}

void CVideoPlayerWidget::syncOpenStateAt(int64_t positionMs, bool paused) {
    // A limit without width or height would mean dividing by zero, so nothing is reported until
    // one is set.
    if (!m_syncControl || m_limitRect.width() == 0 || m_limitRect.height() == 0) return;
    double left, top, width, height;
    geometryPercent(left, top, width, height);
    m_syncControl->syncOpenMedia(int(positionMs), left, top, width, height, m_fullSize, paused);
}

void CVideoPlayerWidget::syncPosition() {
    if (!m_syncControl || m_limitRect.width() == 0 || m_limitRect.height() == 0) return;
    double left, top, width, height;
    geometryPercent(left, top, width, height);
    m_syncControl->syncPosition(left, top, width, height, m_fullSize);
}

void CVideoPlayerWidget::syncClose() {
    if (m_syncControl) m_syncControl->syncClose();
}

void CVideoPlayerWidget::syncProgress(int64_t positionMs, bool broadcast, bool forceExec) {
    if (m_syncControl) m_syncControl->syncProgress(int(positionMs), broadcast, forceExec);
}
