/*
 * Builds and drives the PK stage: two group panels and, between them, a centre widget with logo,
 * buttons, status text and score bar. applyState switches it between the preparing and the running
 * view, and a student who is seated gets a view that fills the classroom window. Updates about one
 * user are offered to the left panel, then to the right, until one accepts. Button clicks leave as
 * signals, so the PK state is decided elsewhere. The widgets are children of the classroom window
 * and can vanish with it, which is why methods check hasStage or the single pointer first.
 */
#include "cvsdispatcher.h"

#include "aulinbasewindow.h"
#include "canswermachinemanager.h"
#include "ccameradisplaywidget.h"
#include "climitdclickpushbutton.h"
#include "core/csocketcontrol.h"
#include "cpkprogresswidget.h"
#include "cvsgrouppanel.h"
#include "pkclassroom.h"
#include "pkstagerules.h"
#include "session/ktvocore.h"

#include <QDebug>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

namespace {

constexpr int kMaxPkType = 3;
constexpr int kButtonWidth = 114;
constexpr int kButtonHeight = 40;
constexpr int kButtonTop = 68;
constexpr int kBarWidth = 471;
constexpr int kBarHeight = 60;
constexpr int kFullViewBarHeight = 80;
// The courseware width of the full-window view when the classroom has none.
constexpr int kDefaultAreaWidth = 994;
// The design size of the full-window background picture.
const QSize kBackgroundDesign(2732, 1536);
// Beyond any camera's: such a frame is scaled to the tile before it is shown.
constexpr int kMaxFrameSide = 3840;
constexpr int kMaxVolume = 255;

const char* const kCommandStyle =
    "QPushButton{border-radius:20px;background-color:#EF4C4F;font-size:16px;font-weight:500;"
    "color:#ffffff;}";
const char* const kCloseStyle =
    "QPushButton{border:1px solid #EF4F4C;border-radius:20px;background:transparent;"
    "font-size:16px;font-weight:500;color:#EF4F4C;}";
// updateTheme puts the theme's text colour in place of %1.
const char* const kStatusStyle = "QLabel{background:transparent;font-size:16px;color:%1;}";
const char* const kBackgroundPictureStyle =
    "QLabel{border-image:url(:res1/images1/pk/studentpkbg.png);}";

QPushButton* makeStageButton(QWidget* parent, const QString& text, const QRect& geometry) {
    auto* button = new QPushButton(text, parent);
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    CLimitDClickPushButton::install(button, 1000);
    return button;
}

const UIMessage& stageMetrics() {
    return CKtVoCore::instance()->m_uiMessage;
}

}  // namespace

// A type outside 1 to 3 leaves m_panels empty, so hasStage stays false and the methods that need a
// stage do nothing. Without a classroom window the widgets are built with no parent and stay
// hidden; the destructor then has to free them.
CVSDispatcher::CVSDispatcher(int pkType, QObject* parent) : QObject(parent), m_pkType(pkType) {
    if (pkType < 1 || pkType > kMaxPkType) {
        qWarning() << "CVSDispatcher: PK type" << pkType << "is not 1 to" << kMaxPkType
                   << "; no stage is built";
        return;
    }
    QWidget* window = PkClassroom::window();
    if (!window) qWarning() << "CVSDispatcher: no classroom window; the stage stays hidden";
    const UIMessage& ui = stageMetrics();
    const int w = ui.boardWidth;

    // Spans the full board width, so it lies under both panels; they are created later and
    // therefore stack above it.
    m_centerWidget = new QWidget(window);
    m_centerWidget->setObjectName(QStringLiteral("pkCenterWidget"));
    m_centerWidget->setGeometry(ui.boardLeft, ui.contentTop3, w, ui.tilesTop - ui.contentTop3);

    m_logoLabel = new QLabel(m_centerWidget);
    m_logoLabel->setGeometry(w / 2 - 43, 0, 87, 56);
    m_logoLabel->setScaledContents(true);
    m_logoLabel->setPixmap(QPixmap(QStringLiteral(":res1/images1/pk/pk.png")));

    // Close ends at w / 2 - 12 and the command button starts at w / 2 + 12, which keeps a 24 px
    // gap around the middle.
    m_closeButton = makeStageButton(m_centerWidget, tr("Close"),
                                    QRect(w / 2 - 126, kButtonTop, kButtonWidth, kButtonHeight));
    m_commandButton = makeStageButton(m_centerWidget, tr("Start PK"),
                                      QRect(w / 2 + 12, kButtonTop, kButtonWidth, kButtonHeight));
    connect(m_closeButton, &QPushButton::clicked, this, &CVSDispatcher::sigBtCloseClick);
    connect(m_commandButton, &QPushButton::clicked, this, &CVSDispatcher::sigBtCommandClick);

    m_statusLabel = new QLabel(tr("Waiting for the teacher to start"), m_centerWidget);
    // Shares its strip with the buttons; applyState shows either the label or the buttons there.
    m_statusLabel->setGeometry(0, kButtonTop, w, kButtonHeight);
    m_statusLabel->setAlignment(Qt::AlignCenter);

    auto* left = new CVSGroupPanel(pkType, true, window);
    left->move(ui.boardLeft, ui.contentTop3);
    auto* right = new CVSGroupPanel(pkType, false, window);
    right->move(ui.boardLeft + ui.boardWidth - right->width(), ui.contentTop3);
    // The left panel must stay at index 0 and the right one at 1, as the other methods address
    // them by position.
    m_panels << left << right;

    // With no parent, show() would open each of these as a separate top-level window.
    if (window) {
        m_centerWidget->show();
        left->show();
        right->show();
    }
    applyStyles();
}

// The widgets disappear at once but are freed later, so a stage button whose click leads here
// outlives its own handler. The score bar needs no step of its own, since its parent is the centre
// widget or the student background.
CVSDispatcher::~CVSDispatcher() {
    if (m_centerWidget) {
        m_centerWidget->hide();
        m_centerWidget->deleteLater();
    }
    if (m_studentBackground) {
        m_studentBackground->hide();
        m_studentBackground->deleteLater();
    }
    for (const QPointer<CVSGroupPanel>& panel : qAsConst(m_panels)) {
        // Null when the classroom window was destroyed first and took the panel with it.
        if (!panel) continue;
        panel->hide();
        panel->deleteLater();
    }
}

// False after a refused PK type, and also once the classroom window has taken any of the three
// widgets with it.
bool CVSDispatcher::hasStage() const {
    return m_panels.size() == 2 && m_panels.at(0) && m_panels.at(1) && m_centerWidget;
}

CVSGroupPanel* CVSDispatcher::panel(bool left) const {
    if (!hasStage()) return nullptr;
    return m_panels.at(left ? 0 : 1);
}

void CVSDispatcher::applyStyles() {
    m_commandButton->setStyleSheet(QLatin1String(kCommandStyle));
    m_closeButton->setStyleSheet(QLatin1String(kCloseStyle));
    updateTheme();
}

void CVSDispatcher::updateTheme() {
    if (!m_statusLabel) return;
    m_statusLabel->setStyleSheet(QString::fromLatin1(kStatusStyle)
                                     .arg(CKtVoCore::instance()->m_appConfig.appTheme.textColor));
}

// The teacher gets the buttons, everyone else the status text. The same command button starts the
// PK in one view and ends it in the other with the same signal, so the receiver has to tell the
// two apart by the PK state.
void CVSDispatcher::applyState(bool preparing) {
    if (!hasStage()) return;
    const bool teacher = CKtVoCore::instance()->isSelfTeacher();
    const int w = m_centerWidget->width();
    if (preparing) {
        m_logoLabel->show();
        m_closeButton->setVisible(teacher);
        m_commandButton->setVisible(teacher);
        m_statusLabel->setVisible(!teacher);
        if (teacher) {
            // The running view moves this button to the middle, so position and text are set again
            // here.
            m_commandButton->move(w / 2 + 12, kButtonTop);
            m_commandButton->setText(tr("Start PK"));
        } else {
            // Chosen from the seats as they are now; the text follows a later seating only when
            // applyState is called again.
            m_statusLabel->setText(
                isAllSeatsTaken()
                    ? tr("Waiting for the teacher to open the battle")
                    : tr("PK mode is on, waiting for the teacher to pick the players"));
        }
        return;
    }
    m_logoLabel->hide();
    m_closeButton->hide();
    m_statusLabel->hide();
    // Takes the logo's place at the top of the centre widget. For w = 1000 the bar starts at (1000
    // - 471) / 2 = 264.
    createProgressWidget(m_centerWidget, QRect((w - kBarWidth) / 2, 0, kBarWidth, kBarHeight));
    m_commandButton->setVisible(teacher);
    if (teacher) {
        m_commandButton->move(w / 2 - 57, kButtonTop);
        m_commandButton->setText(tr("End PK"));
    }
    // Depends on the members being set already, since the seat is looked up in the panels. The
    // full view replaces the bar just made with a wider one.
    if (CKtVoCore::instance()->isSelfStudent() && isSelfSeated()) applyStudentFullView();
    // Comes last so that the scores reach whichever bar is now in place.
    updateTotals();
}

// An empty user id never counts as seated, so a client without a known user stays out of the full
// view.
bool CVSDispatcher::isSelfSeated() const {
    const QString self = CKtVoCore::instance()->m_loginInfo.selfUser.userId;
    return !self.isEmpty() && getUserIds().contains(self);
}

// Keeps one bar at a time, with geometry in the parent's coordinates. A new bar knows nothing of
// the clock, so it is started here if the begin time is known; otherwise setBeginTime starts it
// later. Either order of the two calls works.
void CVSDispatcher::createProgressWidget(QWidget* parent, const QRect& geometry) {
    delete m_progressWidget.data();
    m_progressWidget = new CPkProgressWidget(geometry.width(), geometry.height(), parent);
    m_progressWidget->move(geometry.topLeft());
    m_progressWidget->show();
    if (m_beginTime != 0)
        m_progressWidget->startPkClock(m_beginTime,
                                       qint64(CSocketControl::instance()->getServerTime()));
}

void CVSDispatcher::showStudentBackground() {
    QWidget* window = PkClassroom::window();
    if (!window) return;
    // Also deletes a score bar that an earlier full view placed inside this background.
    delete m_studentBackground.data();
    m_studentBackground = new QWidget(window);
    m_studentBackground->setObjectName(QStringLiteral("pkStudentBackground"));
    m_studentBackground->setGeometry(window->rect());
    m_studentBackgroundPicture = new QLabel(m_studentBackground);
    m_studentBackgroundPicture->setGeometry(
        PkStageRules::coverRect(window->size(), kBackgroundDesign));
    m_studentBackgroundPicture->setStyleSheet(QLatin1String(kBackgroundPictureStyle));
    m_studentBackground->show();
    m_studentBackground->raise();
}

// The order of the raise() calls is the stacking order: the background covers the classroom first,
// and whatever must stay visible is raised after it. Moving a raise() ahead of
// showStudentBackground would hide that widget.
void CVSDispatcher::applyStudentFullView() {
    QWidget* window = PkClassroom::window();
    if (!window) return;
    const UIMessage& ui = stageMetrics();
    showStudentBackground();
    CAulinBaseWindow* base = PkClassroom::baseWindow();
    if (base && base->titleBar()) base->titleBar()->raise();

    QWidget* area = PkClassroom::coursewareArea();
    int areaWidth = kDefaultAreaWidth;
    QRect courseware;
    if (area) {
        // setParent hides the widget and the position is relative to its parent, so show() and
        // move() must follow.
        if (area->parentWidget() != window) area->setParent(window);
        area->raise();
        area->show();
    }
    if (base) base->lowerToolWindows();
    if (area) {
        area->move((window->width() - area->width()) / 2, ui.tilesTop);
        areaWidth = area->width();
        courseware = area->geometry();
    } else {
        // Stands in for the missing area so the layout below still works: in a 1920 px window the
        // 994 px start at x = 463.
        courseware = QRect((window->width() - areaWidth) / 2, ui.tilesTop, areaWidth,
                           window->height() - ui.tilesTop);
    }

    // As wide as the courseware and centred in the strip above it: with contentTop3 100 and
    // tilesTop 240 the bar's top is 100 + (140 - 80) / 2 = 130. The background fills the window
    // from its origin, so window coordinates hold inside it.
    createProgressWidget(
        m_studentBackground,
        QRect((window->width() - areaWidth) / 2,
              ui.contentTop3 + (ui.tilesTop - ui.contentTop3 - kFullViewBarHeight) / 2, areaWidth,
              kFullViewBarHeight));

    m_centerWidget->raise();
    CVSGroupPanel* left = m_panels.at(0);
    CVSGroupPanel* right = m_panels.at(1);
    left->raise();
    right->raise();
    // Done before the panels are placed, since the positions use their width and height.
    left->applyRunningView(true);
    right->applyRunningView(false);
    int y = ui.contentTop3;
    // One seat a side is centred on the courseware's height; larger groups start at the top of the
    // content.
    if (m_pkType == 1) y = courseware.center().y() - left->height() / 2;
    left->move((courseware.left() - left->width()) / 2, y);
    // QRect::right() is the last column inside the area, hence the + 1 terms. With a 1920 px
    // window, courseware from 463 to 1456 and panels 264 px wide, the left one lands at 99 and the
    // right one at 1557, both 99 px from the window's edge.
    right->move(
        courseware.right() + (window->width() - courseware.right() - right->width() + 1) / 2 + 1,
        y);

    PkClassroom::setHelpButtonInactive(true);
    // Stays after the other raises, since each of them would otherwise cover what is raised here.
    CAnswerMachineManager::instance()->raiseAnswerPanel();
}

void CVSDispatcher::setGroupNames(const QString& left, const QString& right) {
    if (!hasStage()) return;
    m_panels.at(0)->setGroupName(left);
    m_panels.at(1)->setGroupName(right);
}

void CVSDispatcher::setMembers(const QList<PKUserExtraInfo>& left,
                               const QList<PKUserExtraInfo>& right) {
    if (!hasStage()) return;
    m_panels.at(0)->setMembers(left);
    m_panels.at(1)->setMembers(right);
}

// The time is kept even when there is no bar yet, and createProgressWidget picks it up. A begin of
// 0 is stored but leaves a running clock alone.
void CVSDispatcher::setBeginTime(qint64 begin, qint64 serverNow) {
    m_beginTime = begin;
    if (m_progressWidget && begin != 0) m_progressWidget->startPkClock(begin, serverNow);
}

// The search ends at the first panel that returns true. The score bar is not refreshed here;
// updateTotals reads the panels for that.
void CVSDispatcher::setUserCoinCount(const QString& userId, int count) {
    for (const QPointer<CVSGroupPanel>& panel : qAsConst(m_panels))
        if (panel && panel->setUserCoinCount(userId, count)) return;
}

void CVSDispatcher::setUserThumbUp(const QString& userId, int count) {
    for (const QPointer<CVSGroupPanel>& panel : qAsConst(m_panels))
        if (panel && panel->setUserThumbUp(userId, count)) return;
}

void CVSDispatcher::setUserOnline(const QString& userId, bool online) {
    for (const QPointer<CVSGroupPanel>& panel : qAsConst(m_panels))
        if (panel && panel->setUserOnline(userId, online)) return;
}

void CVSDispatcher::setUserMediaState(const QString& userId, int mediaType, bool off) {
    for (const QPointer<CVSGroupPanel>& panel : qAsConst(m_panels))
        if (panel && panel->setUserMediaState(userId, mediaType, off)) return;
}

// Frames of users without a tile are dropped before any scaling or warning. An empty frame is not
// passed on to the panels.
void CVSDispatcher::renderVideoFrame(const QString& userId, const QImage& frame) {
    bool seated = false;
    for (const QPointer<CVSGroupPanel>& panel : qAsConst(m_panels))
        seated = seated || (panel && panel->hasTileOf(userId));
    if (!seated) return;
    // QImage shares its pixels implicitly, so this copy is cheap.
    QImage shown = frame;
    if (frame.isNull() || frame.width() <= 0 || frame.height() <= 0) {
        if (!m_warnedFrame)
            qWarning() << "CVSDispatcher::renderVideoFrame: frame of" << userId << "is empty"
                       << frame.size() << "; not shown";
        m_warnedFrame = true;
        return;
    }
    // The aspect ratio is kept: 4096 by 2160 for a tile of 320 by 180 becomes 320 by 168.
    if (frame.width() > kMaxFrameSide || frame.height() > kMaxFrameSide) {
        const UIMessage& ui = stageMetrics();
        shown = frame.scaled(ui.tileWidth, ui.tileHeight, Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
        if (!m_warnedFrame)
            qWarning() << "CVSDispatcher::renderVideoFrame: frame of" << userId << "is"
                       << frame.size() << ", beyond" << kMaxFrameSide
                       << "px a side; scaled to the tile";
        // One flag serves both the empty and the oversized case, so a stream of such frames logs a
        // single line and the first kind met silences the other.
        m_warnedFrame = true;
    }
    for (const QPointer<CVSGroupPanel>& panel : qAsConst(m_panels))
        if (panel && panel->renderVideoFrame(userId, shown)) return;
}

void CVSDispatcher::setAudioVolume(const QString& userId, int volume) {
    bool seated = false;
    for (const QPointer<CVSGroupPanel>& panel : qAsConst(m_panels))
        seated = seated || (panel && panel->hasTileOf(userId));
    if (!seated) return;
    // Out of range values are held at the nearer end, 300 at 255 and -5 at 0. This happens on each
    // call; only the warning is limited to the first.
    if (volume < 0 || volume > kMaxVolume) {
        if (!m_warnedVolume)
            qWarning() << "CVSDispatcher::setAudioVolume: volume" << volume << "of" << userId
                       << "is outside 0 to" << kMaxVolume << "; held at"
                       << qBound(0, volume, kMaxVolume);
        m_warnedVolume = true;
        volume = qBound(0, volume, kMaxVolume);
    }
    for (const QPointer<CVSGroupPanel>& panel : qAsConst(m_panels))
        if (panel && panel->setAudioVolume(userId, volume)) return;
}

// The panels are asked for their totals even when no bar exists, and the lists they fill then feed
// the bar. Types 2 and 3 count as a group PK.
void CVSDispatcher::updateTotals() {
    if (!hasStage()) return;
    PkShowInfo info;
    info.isGroupPk = m_pkType >= 2;
    m_panels.at(0)->updateTotals(info.leftUsers);
    m_panels.at(1)->updateTotals(info.rightUsers);
    if (m_progressWidget) m_progressWidget->updateScore(info);
}

// Fills only the two user lists; isGroupPk stays as the caller set it.
void CVSDispatcher::collectShowUsers(PkShowInfo& info, bool onlyFirst) const {
    if (!hasStage()) return;
    m_panels.at(0)->collectShowUsers(info.leftUsers, onlyFirst);
    m_panels.at(1)->collectShowUsers(info.rightUsers, onlyFirst);
}

// Left group first, following m_panels. A panel that is gone is skipped, so this also works
// without a full stage.
QStringList CVSDispatcher::getUserIds() const {
    QStringList ids;
    for (const QPointer<CVSGroupPanel>& panel : m_panels)
        if (panel) ids << panel->getUserIds();
    return ids;
}

QList<CCameraDisplayWidget*> CVSDispatcher::getVideoTiles() const {
    QList<CCameraDisplayWidget*> tiles;
    for (const QPointer<CVSGroupPanel>& panel : m_panels)
        if (panel) tiles << panel->getVideoTiles();
    return tiles;
}

// The two outputs are meant to be read only after a true result.
bool CVSDispatcher::findUserSeat(const QString& userId, QRect& globalRect,
                                 CCameraDisplayWidget*& tile) const {
    for (const QPointer<CVSGroupPanel>& panel : m_panels)
        if (panel && panel->findUserSeat(userId, globalRect, tile)) return true;
    return false;
}

bool CVSDispatcher::isPointInPanels(const QPoint& globalPoint) const {
    for (const QPointer<CVSGroupPanel>& panel : m_panels)
        if (panel && panel->globalArea().contains(globalPoint)) return true;
    return false;
}

bool CVSDispatcher::isAllSeatsTaken() const {
    return hasStage() && m_panels.at(0)->isFull() && m_panels.at(1)->isFull();
}

// Each panel first names its own candidate seat, then the rules choose a side from the dropped
// rectangle and the panels' areas, with all rectangles in global coordinates. Seat numbers start
// at 1, so 0 means no seat, which is also the answer without a stage. Nothing is seated here; only
// the outputs change.
void CVSDispatcher::matchDropSeat(const QRect& globalRect, bool& isLeft, int& seat) const {
    if (!hasStage()) {
        isLeft = false;
        seat = 0;
        return;
    }
    const PkStageRules::DropSeat left = m_panels.at(0)->findDropSeat();
    const PkStageRules::DropSeat right = m_panels.at(1)->findDropSeat();
    const PkStageRules::DropMatch match = PkStageRules::matchDropSeat(
        globalRect, m_panels.at(0)->globalArea(), left, m_panels.at(1)->globalArea(), right);
    const PkStageRules::DropSeat& chosen = match.left ? left : right;
    // Logged only when a seat was matched and several share its joinTime, for example ties = 2,
    // because the time alone does not then decide which one is replaced.
    if (match.seat > 0 && chosen.joinTime != -1 && chosen.ties > 1)
        qWarning() << "CVSDispatcher::matchDropSeat: joinTime" << chosen.joinTime << "is shared by"
                   << chosen.ties << "seats of the" << (match.left ? "left" : "right")
                   << "group; seat" << chosen.seat << "is replaced";
    isLeft = match.left;
    seat = match.seat;
}
