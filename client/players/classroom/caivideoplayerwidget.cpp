/*
 * Builds a borderless window for a lesson video and turns clicks and slider moves into commands
 * for a media back end. The constructor lays out a title row above a stack of pages and hides the
 * controls; initPlayer then creates the back end and gives it the view's native window to paint
 * into. Pause, play, seek and release requests leave as signals, which connectPlayer ties to the
 * back end together with the reports coming back. Placement works on shared state: placeWindow
 * sets m_fullSize, and moveEvent remembers the last normal position in m_savedPos for a later
 * restore.
 */
#include "caivideoplayerwidget.h"
#include "playerglyphs.h"

#include "cmediaplayersdk.h"
#include "cvideoplayerview.h"
#include "elidedlabel.h"
#include "iclassroomwindow.h"
#include "mediaslider.h"
#include "playercontrols.h"
#include "playerpagemessages.h"
#include "playerui.h"
#include "session/ktvocore.h"
#include "voclientglobal.h"
#include "volumeslider.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMoveEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

using namespace PlayerGlyphs;
const int kRenderIntoWindow = 3;

// Rules find widgets by class name and object name, so a renamed object silently loses its style.
// Equal min and max values pin a widget to one size.
const char kStyleSheet[] = R"(
CAiVideoPlayerWidget { background-color: rgba(30, 30, 30, 1); border-radius: 4px; }
CAiVideoPlayerWidget QStackedWidget#stack_widget, CAiVideoPlayerWidget QWidget#play_widget,
CAiVideoPlayerWidget QWidget#replay_widget { background: transparent; }
CAiVideoPlayerWidget QLabel#video_name_label { font-size: 14px; font-family: "Microsoft YaHei";
    min-height: 20px; max-height: 20px; color: white; }
CAiVideoPlayerWidget QLabel#video_error_label { font-size: 14px; font-family: "Microsoft YaHei";
    min-height: 20px; max-height: 20px; color: rgba(153, 153, 153, 1); }
CAiVideoPlayerWidget QPushButton#max_restore_button, CAiVideoPlayerWidget QPushButton#close_button,
CAiVideoPlayerWidget QPushButton#play_button, CAiVideoPlayerWidget QPushButton#mute_button {
    min-width: 20px; max-width: 20px; min-height: 20px; max-height: 20px; font-size: 18px;
    color: white; border: none; background: transparent; }
CAiVideoPlayerWidget QLabel#time_label { font-size: 12px; min-height: 20px; max-height: 20px;
    color: white; }
CAiVideoPlayerWidget QPushButton#replay_video_button {
    min-width: 60px; max-width: 60px; min-height: 20px; max-height: 20px; padding-left: 31px;
    font-size: 12px; color: rgba(239, 76, 79, 1); border: none; background: transparent; }
CAiVideoPlayerWidget QLabel#replay_video_label { color: rgba(239, 76, 79, 1); }
CAiVideoPlayerWidget QSlider#video_slider::handle:horizontal {
    width: 16px; height: 16px; margin: -6px 0; border-radius: 8px;
    background: qradialgradient(cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5,
                                stop:0 white, stop:0.5 white, stop:0.5 rgba(239, 76, 79, 0.5),
                                stop:0.8 rgba(239, 76, 79, 0.5)); }
)";

}  // namespace

// The mute state alone decides the volume glyph, also at volume 0.
CAiVideoPlayerWidget::CAiVideoPlayerWidget(QWidget* parent)
    : CPlayerWindowBase(QSize(742, 500), false, parent) {
    // Qt::Tool makes this a top-level window that floats over its parent. setWindowFlags replaces
    // the whole flag set, including whatever the base constructor chose.
    if (CKtVoCore::instance()->isUseCefSelfRendering())
        setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    // An accepted close() schedules deletion, so the window must live on the heap and a plain
    // pointer to it goes stale after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    // Goes first: it creates m_view, the back button's parent, and the controls that
    // initConnections and hideControls use.
    initUI();
    initBackButton();
    initStyleSheet();
    initConnections();
    hideControls();
}

CAiVideoPlayerWidget::~CAiVideoPlayerWidget() {
    PlayerPageMessages::sendCloseEvent(m_mediaId, true);
    // The back end goes while the view it paints into still exists; child widgets are deleted
    // later, in the QWidget base destructor.
    m_player.reset();
}

void CAiVideoPlayerWidget::initUI() {
    VoClientGlobal::loadIconFont();
    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    auto* titleLayout = new QHBoxLayout;
    titleLayout->setContentsMargins(81, 0, 21, 0);
    titleLayout->setSpacing(10);
    buildTitle(titleLayout, tr("this is video name"));
    mainLayout->addLayout(titleLayout);

    m_stackWidget = new QStackedWidget(this);
    m_stackWidget->setObjectName(QStringLiteral("stack_widget"));
    // Stretch 1 gives the stack all spare height, while the title row keeps its own.
    mainLayout->addWidget(m_stackWidget, 1);

    auto* playPage = new QWidget(m_stackWidget);
    playPage->setObjectName(QStringLiteral("play_widget"));
    m_view = new CVideoPlayerView(playPage);
    auto* playLayout = new QVBoxLayout(playPage);
    playLayout->setContentsMargins(0, 0, 0, 0);
    playLayout->addWidget(m_view, 1);
    auto* controlLayout = new QHBoxLayout;
    controlLayout->setContentsMargins(0, 0, 0, 0);
    controlLayout->setSpacing(0);
    buildControls(playPage, playLayout, controlLayout, tr("00:00/05:00"), tr("video error message"),
                  tr("replay"));
    // Index 0 is the page shown from the start; onPlayFailed switches to index 1.
    m_stackWidget->setCurrentIndex(0);
}

// The button is a child of the view with a fixed geometry instead of a layout slot, so it lies
// over the picture's top left corner. hideControls does not list it, which keeps it visible.
void CAiVideoPlayerWidget::initBackButton() {
    m_backButton = new QPushButton(kGlyphBack, m_view);
    m_backButton->setStyleSheet(
        QStringLiteral("QPushButton{border-style:solid;border-width:0px;background:transparent;"
                       "background-repeat:no-repeat;color:rgba(255, 255, 255, 1);}"));
    m_backButton->setFocusPolicy(Qt::NoFocus);
    m_backButton->setCursor(Qt::PointingHandCursor);
    m_backButton->setFont(VoClientGlobal::iconFont(18));
    VoClientGlobal::setWidgetOpacity(m_backButton, 0.6f);
    m_backButton->setGeometry(20, 20, 20, 20);
    m_backButton->show();
    connect(m_backButton, &QPushButton::clicked, this, &CAiVideoPlayerWidget::onBtBackClicked);
}

void CAiVideoPlayerWidget::initStyleSheet() {
    setStyleSheet(QString::fromUtf8(kStyleSheet));
}

void CAiVideoPlayerWidget::initConnections() {
    PlayerUi::connectControls(this, {m_maxButton, m_closeButton, m_playButton, m_muteButton,
                                     m_videoSlider, m_volumeSlider, m_replayButton});
    // Press and release share one slot, so a drag asks for a seek where it starts and again where
    // it ends.
    connect(m_videoSlider, &CMediaSlider::sigMousePressed, this,
            &CAiVideoPlayerWidget::onUpdateVideoProgess);
    connect(m_videoSlider, &CMediaSlider::sigMouseReleased, this,
            &CAiVideoPlayerWidget::onUpdateVideoProgess);
}

void CAiVideoPlayerWidget::hideControls() {
    PlayerUi::hideAll({m_nameLabel, m_maxButton, m_closeButton, m_playButton, m_videoSlider,
                       m_timeLabel, m_muteButton, m_volumeSlider});
}

// winId() makes Qt create a native window for the view if it has none yet. A second call replaces
// the back end, and the old one's connections end with it.
void CAiVideoPlayerWidget::initPlayer() {
    m_player.reset(new CMediaPlayerSdk);
    // X11 window ids fit in an int.
    m_player->setViewOption(int(m_view->winId()));
    m_player->setRenderOption(kRenderIntoWindow);
    connectPlayer();
}

void CAiVideoPlayerWidget::connectPlayer() {
    CBaseMediaPlayer* player = m_player.get();
    if (!player) return;
    PlayerUi::connectReports(this, player);
    PlayerUi::connectCommands(this, player);
}

void CAiVideoPlayerWidget::openMedia(const QString& path, int64_t startPos, bool paused) {
    // Kept so that a play click after the end can open the same media again.
    m_url = path;
    PlayerUi::openOnBackEnd(this, path, startPos, paused);
}

void CAiVideoPlayerWidget::placeWindow(const QPoint& pos, bool fullSize) {
    // Must be set before the geometry changes: the move triggers moveEvent, which would otherwise
    // store the full-size corner as the position to restore.
    m_fullSize = fullSize;
    PlayerUi::setGlobalGeometry(this,
                                PlayerUi::windowRect(pos, fullSize, m_limitRect, m_playerSize));
}

void CAiVideoPlayerWidget::setRelativeGeometry(double left, double top, double width, double height,
                                               bool fullSize) {
    const QRect place = PlayerUi::relativeRect(m_limitRect, left, top, width, height);
    m_playerSize = place.size();
    // moveEvent skips saving in full size, so the normal position is stored by hand here for the
    // next restore.
    if (fullSize) m_savedPos = place.topLeft();
    placeWindow(place.topLeft(), fullSize);
}

void CAiVideoPlayerWidget::onBtCloseClicked() {
    // The view stops being a frame observer before the release request goes out and close()
    // schedules this window's deletion.
    if (m_player) m_player->unregisterVideoFrameObserver(m_view);
    emit sigReleaseMediaPlayer();
    close();
}

void CAiVideoPlayerWidget::onBtMaxClicked() {
    placeWindow(m_savedPos, !m_fullSize);
    // placeWindow has already flipped m_fullSize, so this reads the new state: going from false to
    // true shows the restore glyph.
    m_maxButton->setText(m_fullSize ? kGlyphRestore : kGlyphFullSize);
}

void CAiVideoPlayerWidget::onBtPlayClicked() {
    if (!m_player) return;
    // Completion is tested first, because finished media is opened again from 0 instead of being
    // resumed.
    if (m_player->isCompleted())
        openMedia(m_url, 0, false);
    else if (m_player->isPlaying())
        emit sigPauseMediaPlayer();
    else
        emit sigPlayMediaPlayer();
}

void CAiVideoPlayerWidget::onUpdateVideoProgess() {
    const qint64 scale = CMediaSlider::valueScale();
    // The zero check protects the division below, which turns slider units back into a media
    // position.
    if (!m_videoSlider || scale == 0) return;
    if (m_player && m_player->isCompleted()) onUpdatePlayStatus(false);
    emit sigSeekMediaPlayer(m_sliderValue / scale);
}

void CAiVideoPlayerWidget::onPlayFailed() {
    m_stackWidget->setCurrentIndex(1);
}

void CAiVideoPlayerWidget::onBtBackClicked() {
    int64_t position = 0;
    // When there is no back end or the query fails, m_liveProgressBase keeps its earlier value,
    // and the window still goes back.
    if (m_player && m_player->getPosition(position)) {
        qDebug() << "==get aiPlayerProgress success" << position;
        CKtVoCore::instance()->m_liveProgressBase = position;
    }
    // The live window's leaving routine.
    if (IClassroomWindow* window = IClassroomWindow::live()) window->onBackToClassOut();
}

void CAiVideoPlayerWidget::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Only normal-size moves count, in global coordinates, so that leaving full size returns to
    // the last place the window had before.
    if (!m_fullSize) m_savedPos = mapToGlobal(QPoint(0, 0));
}

void CAiVideoPlayerWidget::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
}
