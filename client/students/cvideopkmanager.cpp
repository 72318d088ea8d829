/*
 * Runs the video PK on the client: the teacher's selection window, the stage, the start page and
 * the result page, all hung on one state value. A PK goes from IDLE through PREPARING, READY and
 * RUNNING to RESULT_SHOWN. The stage's buttons send requests through CSocketControl and leave the
 * state alone; it moves through setPKState, updatePKState and resetPK. Id, size and group names
 * have to be set before createDispatcher, which reads them, and later seat updates pass to that
 * stage or do nothing without it.
 */
#include "cvideopkmanager.h"

#include "ccameradisplaywidget.h"
#include "ccompetitiveanswermanager.h"
#include "core/csocketcontrol.h"
#include "cpkresultwidget.h"
#include "crandomselectionmanager.h"
#include "ctimermanager.h"
#include "ctransitionpagewidget.h"
#include "cvideopkselectionwidget.h"
#include "cvsdispatcher.h"
#include "iclassroomwindow.h"
#include "ktmessagebox.h"
#include "limitmoveposwidget.h"
#include "pkclassroom.h"
#include "records/ktglobal.h"
#include "session/ktvocore.h"
#include "toolcontrolwidget.h"
#include "trackreporter.h"
#include "voclientglobal.h"

#include <QDebug>
#include <QPushButton>

namespace {

using SelectionWindow = CToolControlWidget<CLimitMovePosWidget<CVideoPkSelectionWidget>>;

constexpr int kSelectionDragStrip = 60;
constexpr int kLargestPkType = 3;
const char* const kTrackKind = "0090";

const QString kLeftGroupName = QStringLiteral("A组");
const QString kRightGroupName = QStringLiteral("B组");

void trackPk(const QString& eventId) {
    CTrackReporter::instance()->track(eventId, QLatin1String(kTrackKind));
}

// The classroom window's centre tip; nothing outside a classroom.
void showWindowTip(const QString& text) {
    if (IClassroomWindow* window = IClassroomWindow::current()) window->showCenterTip(text);
}

// "tea_zbj_gjl_sppk_2v2_ks" and the like, by the students a side.
QString sizedEvent(int pkType, const char* suffix) {
    // %1 stands twice in the pattern and one arg() fills both, so size 3 with "js" gives
    // "tea_zbj_gjl_sppk_3v3_js".
    return QStringLiteral("tea_zbj_gjl_sppk_%1v%1_%2").arg(pkType).arg(QLatin1String(suffix));
}

bool isTeacher() {
    return CKtVoCore::instance()->isSelfTeacher();
}

// A widget's place on the screen, "x,y wxh", for the log the demo reads.
QString screenPlace(const QWidget* w) {
    const QPoint at = w->mapToGlobal(QPoint(0, 0));
    return QStringLiteral("%1,%2 %3x%4").arg(at.x()).arg(at.y()).arg(w->width()).arg(w->height());
}

QList<PkShowUser> resultUsers(const QList<PKUserExtraInfo>& users) {
    QList<PkShowUser> shown;
    for (const PKUserExtraInfo& user : users)
        shown.append(PkShowUser(user.incCoin, user.incThumbUp, user.name, user.avatar));
    return shown;
}

}  // namespace

// The gate learns of the manager here, that is, at the first instance() call.
CVideoPKManager::CVideoPKManager()
    : m_leftGroupName(kLeftGroupName), m_rightGroupName(kRightGroupName) {
    IVideoPKGate::registerGate(this);
}

CVideoPKManager::~CVideoPKManager() {
    // Leaves the gate before the stage is torn down, so that no call through it meets a
    // half-destroyed manager.
    IVideoPKGate::unregisterGate(this);
    delete m_dispatcher.data();
}

CVideoPKManager* CVideoPKManager::instance() {
    static CVideoPKManager manager;
    return &manager;
}

// --- State ---

void CVideoPKManager::setPKState(const int& state) {
    // updatePKState has no text for PREPARING, so that state comes in through here.
    m_pkState = state;
}

void CVideoPKManager::setPKId(int id) {
    m_pkId = id;
}

// Accepts 1 to 3. With type 2 set, a call with 4 logs a warning and leaves 2.
void CVideoPKManager::setPKType(int type) {
    // A size the stage cannot show keeps the one the PK has.
    if (type < 1 || type > kLargestPkType) {
        qWarning() << "video pk: vsCount" << type << "is not 1 to" << kLargestPkType << "; type"
                   << m_pkType << "kept";
        return;
    }
    m_pkType = type;
}

// Starts from IDLE and leaves it on a match, so an unknown state ends as IDLE, and so does CLOSE
// with any UI state but UI_OPEN.
void CVideoPKManager::updatePKState(const QString& state, const QString& uiState) {
    m_pkState = IDLE;
    if (state == QLatin1String("READY"))
        m_pkState = READY;
    else if (state == QLatin1String("BEGIN"))
        m_pkState = RUNNING;
    else if (state == QLatin1String("CLOSE") && uiState == QLatin1String("UI_OPEN"))
        m_pkState = RESULT_SHOWN;
}

// The stage is deleted at once, while the two pages go with deleteLater and live until the event
// loop gets to them. Their pointers are cleared right away, so the next PK starts without them.
void CVideoPKManager::resetPK() {
    m_pkState = IDLE;
    closeDispatcher();
    if (m_resultWidget) m_resultWidget->deleteLater();
    m_resultWidget = nullptr;
    // A start page still running belongs to the PK that went: its end must
    // not mark the next PK's transition done.
    if (m_transitionPage) {
        m_transitionPage->disconnect(this);
        m_transitionPage->deleteLater();
    }
    m_transitionPage = nullptr;
    m_pkId = -1;
    // Written directly because setPKType refuses 0.
    m_pkType = 0;
    m_tableCleared = false;
    m_voiceCleared = false;
    m_dropSeat = 0;
    m_dropIsLeft = true;
    m_transitionDone = false;
    m_leftGroupName = kLeftGroupName;
    m_rightGroupName = kRightGroupName;
}

// RESULT_SHOWN counts for isPKMode and isPKBeginOrResult but not here, and PREPARING counts for
// none of these tests.
bool CVideoPKManager::isPKInProgress() const {
    return m_pkState == READY || m_pkState == RUNNING;
}

bool CVideoPKManager::isPKMode() const {
    return m_pkState == READY || m_pkState == RUNNING || m_pkState == RESULT_SHOWN;
}

bool CVideoPKManager::isPKBegin() const {
    return m_pkState == RUNNING;
}

bool CVideoPKManager::isPKBeginOrResult() const {
    return m_pkState == RUNNING || m_pkState == RESULT_SHOWN;
}

bool CVideoPKManager::isPKResultShown() const {
    return m_pkState == RESULT_SHOWN;
}

// --- Queries ---

bool CVideoPKManager::hasStage() const {
    return m_dispatcher && m_dispatcher->hasStage();
}

// Can be true for a student alone. The id is looked up among the seated ones, so without a stage
// the answer is false.
bool CVideoPKManager::isSelfInPK() const {
    CKtVoCore* core = CKtVoCore::instance();
    if (!core->isSelfStudent()) return false;
    const QString self = core->m_loginInfo.selfUser.userId;
    return !self.isEmpty() && isUserInPK(self);
}

bool CVideoPKManager::isUserInPK(const QString& userId) const {
    return !userId.isEmpty() && getPKUserIds().contains(userId);
}

QStringList CVideoPKManager::getPKUserIds() const {
    return m_dispatcher ? m_dispatcher->getUserIds() : QStringList();
}

bool CVideoPKManager::isPointInPKPanel(const QPoint& globalPoint) const {
    return m_dispatcher && m_dispatcher->isPointInPanels(globalPoint);
}

// The dispatcher hands back a CCameraDisplayWidget pointer, and a QWidget*& cannot take its place
// as the output, hence the local tile. Both outputs are written in either case: the seat's
// rectangle and widget, or an empty rectangle and null.
bool CVideoPKManager::findUserSeat(const QString& userId, QRect& seatRect, QWidget*& seat) const {
    CCameraDisplayWidget* tile = nullptr;
    QRect rect;
    if (!m_dispatcher || !m_dispatcher->findUserSeat(userId, rect, tile) || !tile) {
        seatRect = QRect();
        seat = nullptr;
        return false;
    }
    seatRect = rect;
    seat = tile;
    return true;
}

QList<CCameraDisplayWidget*> CVideoPKManager::getPKVideoWidgets() const {
    return m_dispatcher ? m_dispatcher->getVideoTiles() : QList<CCameraDisplayWidget*>();
}

// --- The teacher's tool and the preparation ---

void CVideoPKManager::showPKSelection() {
    // A selection can start from IDLE alone. The teacher is told why in PREPARING, READY and
    // RUNNING; with the result page up, or for other users, the call returns without a word.
    if (m_pkState != IDLE) {
        if (isTeacher() && isPKInProgress())
            showWindowTip(QStringLiteral("当前正在PK模式"));
        else if (isTeacher() && m_pkState == PREPARING)
            showWindowTip(QStringLiteral("等待服务器响应或请检查网络"));
        return;
    }
    PkClassroom::closeRedPacketsDialog();
    PkClassroom::closeBlackBoard();
    // The window is built once and shown again on later calls, until closePKSelection drops the
    // pointer and the next call builds a new one.
    if (!m_selectionWindow) {
        QWidget* window = PkClassroom::window();
        if (!window) {
            qWarning() << "video pk: no classroom window for the PK selection";
            return;
        }
        auto* selection = new SelectionWindow(window);
        selection->setMoveAreaHeight(kSelectionDragStrip);
        // Over the middle of the classroom, where the teacher looks.
        selection->move(VoClientGlobal::centerPosInMainWindow(selection->width(),
                                                              selection->height()));
        // The chosen size goes to the classroom window's onPKPrepare. Nothing here leaves IDLE on
        // that signal; the state has to be set from outside.
        IClassroomWindow::connectToCurrent(
            selection, &CVideoPkSelectionWidget::sigReadyPk,
            [](IClassroomWindow* window, int pvpCount) { window->onPKPrepare(pvpCount); });
        m_selectionWindow = selection;
    }
    m_selectionWindow->show();
    m_selectionWindow->raise();
    if (auto* selection = qobject_cast<CVideoPkSelectionWidget*>(m_selectionWindow.data()))
        qInfo().noquote() << QStringLiteral("PK selection shown at %1, its start at %2")
                                 .arg(screenPlace(selection), screenPlace(selection->startButton()));
    trackPk(QStringLiteral("tea_zbj_gjl_sppk"));
}

void CVideoPKManager::closePKSelection() {
    if (m_selectionWindow) m_selectionWindow->close();
    m_selectionWindow = nullptr;
}

// Ignored outside PREPARING, so that state has to be set before the flags arrive. A repeated value
// returns early and so sends no second pkReady.
void CVideoPKManager::setTableCleared(bool cleared) {
    if (m_pkState != PREPARING || m_tableCleared == cleared) return;
    m_tableCleared = cleared;
    sendReadyOnceCleared();
}

void CVideoPKManager::setVoiceCleared(bool cleared) {
    if (m_pkState != PREPARING || m_voiceCleared == cleared) return;
    m_voiceCleared = cleared;
    sendReadyOnceCleared();
}

// Both setters end here, so their order is free: with the table cleared first nothing is sent, and
// the voices cleared next send pkReady with, say, 2 a side. The size has to be set by then.
void CVideoPKManager::sendReadyOnceCleared() {
    if (!m_tableCleared || !m_voiceCleared) return;
    qInfo() << "video pk: stage and voices cleared, ready with" << m_pkType << "a side";
    CSocketControl::instance()->pkReady(m_pkType);
}

// --- The stage ---

void CVideoPKManager::createDispatcher() {
    // An existing stage keeps the size it was built with; another size needs closeDispatcher
    // first.
    if (m_dispatcher) return;
    qInfo() << "video pk: stage of" << m_pkType << "a side for pk" << m_pkId;
    m_dispatcher = new CVSDispatcher(m_pkType);
    m_dispatcher->setGroupNames(m_leftGroupName, m_rightGroupName);
    connect(m_dispatcher, &CVSDispatcher::sigBtCloseClick, this, &CVideoPKManager::onBtCloseClick);
    connect(m_dispatcher, &CVSDispatcher::sigBtCommandClick, this,
            &CVideoPKManager::onBtCommandClick);
    // The state may have been set before the stage existed, so its buttons catch up here.
    refreshDispatcherButtons();
}

void CVideoPKManager::closeDispatcher() {
    delete m_dispatcher.data();
    m_dispatcher = nullptr;
}

// READY passes true and RUNNING false; in the other states the stage keeps the view it has.
void CVideoPKManager::refreshDispatcherButtons() {
    if (!m_dispatcher) return;
    if (m_pkState == READY)
        m_dispatcher->applyState(true);
    else if (m_pkState == RUNNING)
        m_dispatcher->applyState(false);
}

void CVideoPKManager::setGroupNames(const QString& left, const QString& right) {
    // A record without names keeps the ones the PK shows.
    if (!left.isEmpty()) m_leftGroupName = left;
    if (!right.isEmpty()) m_rightGroupName = right;
    // The stored pair is sent, not the arguments: ("Red", "") gives the stage "Red" and the right
    // name it already had.
    if (m_dispatcher) m_dispatcher->setGroupNames(m_leftGroupName, m_rightGroupName);
}

void CVideoPKManager::setGroupMembers(const QList<PKUserExtraInfo>& left,
                                      const QList<PKUserExtraInfo>& right) {
    // Members that come before the stage exists are dropped, not kept for later, so
    // createDispatcher has to run first.
    if (!m_dispatcher) return;
    m_dispatcher->setMembers(left, right);
    // After the start page the running view stays; only the seats change.
    if (!m_transitionDone) refreshDispatcherButtons();
}

void CVideoPKManager::startPK(qint64 beginTime) {
    // Stored ahead of the page check because onTransitionFinished reads it when the page ends. A
    // second call during the page thus corrects the time without opening another page.
    m_beginTime = beginTime;
    if (m_transitionPage) {
        qInfo() << "video pk: the start page is already up; begin time" << beginTime;
        return;
    }
    PkShowInfo info;
    // One a side is a single PK; 2 and 3 count as group PKs.
    info.isGroupPk = m_pkType >= 2;
    info.leftGroupName = m_leftGroupName;
    info.rightGroupName = m_rightGroupName;
    if (m_dispatcher) m_dispatcher->collectShowUsers(info, true);
    QWidget* window = PkClassroom::window();
    if (!window) {
        qWarning() << "video pk: no classroom window for the start page";
        // Without a window to hold the page the PK goes on as if the page had ended, so the stage
        // still gets its buttons and its clock.
        onTransitionFinished();
        return;
    }
    auto* page = new CTransitionPageWidget(info, window);
    page->show();
    page->raise();
    m_transitionPage = page;
    // Queued, so the slot runs from the event loop after the page's own signalling code has
    // returned.
    connect(page, &CTransitionPageWidget::sigMovieTimeout, this,
            &CVideoPKManager::onTransitionFinished, Qt::QueuedConnection);
}

void CVideoPKManager::onTransitionFinished() {
    m_transitionPage = nullptr;
    m_transitionDone = true;
    qInfo() << "video pk: running since" << m_beginTime;
    refreshDispatcherButtons();
    // The end time 0 clears one left from an earlier PK. A later updatePKTime has to bring the
    // real end before showPKResult, which copies both stored times.
    updatePKTime(m_beginTime, qint64(CSocketControl::instance()->getServerTime()), 0);
}

void CVideoPKManager::updatePKTime(qint64 beginTime, qint64 serverNow, qint64 endTime) {
    m_beginTime = beginTime;
    m_endTime = endTime;
    if (m_dispatcher) m_dispatcher->setBeginTime(beginTime, serverNow);
}

// Sets the coins of seated users and skips the rest, then refreshes the totals once after the
// loop. With 11 unknown ids the log names 8 and adds "and 3 more".
void CVideoPKManager::updatePKScores(const QMap<QString, int>& coins) {
    if (!m_dispatcher) return;
    const QStringList seated = m_dispatcher->getUserIds();
    QStringList unknown;
    for (auto it = coins.constBegin(); it != coins.constEnd(); ++it) {
        if (seated.contains(it.key()))
            m_dispatcher->setUserCoinCount(it.key(), it.value());
        else
            unknown.append(it.key());
    }
    if (!unknown.isEmpty())
        qWarning() << "video pk: coin refresh for userId" << unknown.mid(0, 8)
                   << (unknown.size() > 8 ? QStringLiteral("and %1 more").arg(unknown.size() - 8)
                                          : QString())
                   << "not seated; ignored";
    refreshPKProgress();
}

void CVideoPKManager::updateUserPraise(const QString& userId, int count) {
    if (m_dispatcher) m_dispatcher->setUserThumbUp(userId, count);
    refreshPKProgress();
}

// Totals are recomputed in RUNNING alone; coins or praises that arrive in another state are handed
// to the stage without this step.
void CVideoPKManager::refreshPKProgress() {
    if (m_pkState == RUNNING && m_dispatcher) m_dispatcher->updateTotals();
}

void CVideoPKManager::updateUserOnline(bool online, const KtUserInfo& user) {
    // Goes through the list version so that one user and many follow the same rules.
    updateUsersOnline(online, {user});
}

// In RUNNING the seats are marked here directly. In READY a seated student going offline makes the
// server be asked for the members instead: if three leave and two of them are seated, one request
// goes out. Coming online in READY does nothing.
void CVideoPKManager::updateUsersOnline(bool online, const QList<KtUserInfo>& users) {
    if (!m_dispatcher) return;
    if (m_pkState == RUNNING) {
        for (const KtUserInfo& user : users) m_dispatcher->setUserOnline(user.userId, online);
        return;
    }
    if (m_pkState != READY || online) return;
    // One refresh brings every seat up to date, however many went.
    const QStringList seated = m_dispatcher->getUserIds();
    for (const KtUserInfo& user : users) {
        if (!user.userId.isEmpty() && seated.contains(user.userId)) {
            CSocketControl::instance()->pkRefreshUsersInfo(m_pkId);
            return;
        }
    }
}

void CVideoPKManager::updateUserMediaState(const QString& userId, int mediaType, bool off) {
    if (m_dispatcher) m_dispatcher->setUserMediaState(userId, mediaType, off);
}

void CVideoPKManager::updateUserVideoFrame(const QString& userId, const QImage& frame) {
    if (m_dispatcher) m_dispatcher->renderVideoFrame(userId, frame);
}

void CVideoPKManager::updateUserAudioVolume(const QString& userId, int volume) {
    if (m_dispatcher) m_dispatcher->setAudioVolume(userId, volume);
}

// Keeps the match for getDropSeat, so this has to run before it. Without a stage the stored side
// and seat are not touched.
void CVideoPKManager::matchDropSeat(const QRect& globalRect) {
    if (!hasStage()) return;
    bool isLeft = true;
    int seat = 0;
    m_dispatcher->matchDropSeat(globalRect, isLeft, seat);
    m_dropIsLeft = isLeft;
    m_dropSeat = seat;
}

void CVideoPKManager::getDropSeat(bool& isLeft, int& seat) const {
    isLeft = m_dropIsLeft;
    seat = m_dropSeat;
}

void CVideoPKManager::updateTheme() {
    if (m_dispatcher) m_dispatcher->updateTheme();
}

// --- The stage's buttons ---

void CVideoPKManager::onBtCommandClick() {
    // Starting needs all seats taken. The random selection, the timer and the answer contest are
    // closed on this client and through the socket before pkStart goes out. The state stays READY
    // here, since pkStart is a request.
    if (m_pkState == READY) {
        if (!m_dispatcher || !m_dispatcher->isAllSeatsTaken()) {
            showWindowTip(QStringLiteral("请选择对战成员"));
            return;
        }
        CSocketControl* socket = CSocketControl::instance();
        CRandomSelectionManager* selection = CRandomSelectionManager::instance();
        if (selection->isRandomSelectionShown()) {
            selection->closeRandomSelection();
            socket->closeSelector();
        }
        CTimerManager::instance()->closeTimer();
        socket->timerClose();
        CCompetitiveAnswerManager* competitive = CCompetitiveAnswerManager::instance();
        if (competitive->isCompetitiveAnswerOpen()) {
            competitive->closeCompetitiveAnswer();
            socket->closeCompetitiveAnswer();
        }
        trackPk(sizedEvent(m_pkType, "ks"));
        socket->pkStart(m_pkId);
    } else if (m_pkState == RUNNING) {
        // Ending a running PK cannot be taken back, so pkEnd is sent from the box's right button
        // and not from this click.
        askBeforeEnding(QStringLiteral("pkEndBox"), QStringLiteral("确定要结束PK吗？"),
                        sizedEvent(m_pkType, "js"), true);
    }
}

void CVideoPKManager::onBtCloseClick() {
    askBeforeEnding(QStringLiteral("pkCloseBox"), QStringLiteral("PK还未开始，确定要关闭PK吗？"),
                    QStringLiteral("tea_zbj_gjl_sppk_gb"), false);
}

// The click may come after this call has returned, so event and end are captured by copy, while
// the PK id and the seated ids are read at the click. With end false the PK has not begun, and
// pkResultPageClose gets true where the result page sends false.
void CVideoPKManager::askBeforeEnding(const QString& objectName, const QString& content,
                                      const QString& event, bool end) {
    auto* box = new CKtMessageBox(PkClassroom::window(), true);
    box->setObjectName(objectName);
    box->setContent(content);
    connect(box, &KtBaseMsgBox::sigBtRightClicked, this, [this, event, end] {
        trackPk(event);
        CSocketControl* socket = CSocketControl::instance();
        if (end)
            socket->pkEnd(m_pkId);
        else
            socket->pkResultPageClose(m_pkId, true);
        // The seated students go quiet with the PK.
        if (isTeacher())
            socket->mediaControlStudent(KtGlobal::MediaType::MIC, true, getPKUserIds(), -1);
    });
    box->showMsgBox();
}

// --- The result page ---

void CVideoPKManager::showPKResult(const QList<PKUserExtraInfo>& left,
                                   const QList<PKUserExtraInfo>& right) {
    PkShowInfo info;
    info.isGroupPk = m_pkType >= 2;
    info.leftGroupName = m_leftGroupName;
    info.rightGroupName = m_rightGroupName;
    info.beginTime = m_beginTime;
    info.endTime = m_endTime;
    // The users come from the given lists and not from the stage, so the page can be filled when
    // the stage is already gone.
    info.leftUsers = resultUsers(left);
    info.rightUsers = resultUsers(right);
    showResultWidget(info);
}

void CVideoPKManager::showResultWidget(const PkShowInfo& info) {
    if (m_resultWidget) m_resultWidget->deleteLater();
    m_resultWidget = nullptr;
    // Set ahead of the window check, so the state becomes RESULT_SHOWN even when no page can be
    // made.
    updatePKState(QStringLiteral("CLOSE"), QStringLiteral("UI_OPEN"));
    QWidget* window = PkClassroom::window();
    if (!window) {
        qWarning() << "video pk: no classroom window for the result page";
        return;
    }
    QWidget* area = PkClassroom::coursewareArea();
    QRect place = window->rect();
    if (area) {
        // mapTo() requires the window to be an ancestor of the area; otherwise its pos() is taken
        // as it stands. An area of 1200 by 700 at (0, 60) in the window gives the page that same
        // place and size.
        const QPoint topLeft =
            window->isAncestorOf(area) ? area->mapTo(window, QPoint(0, 0)) : area->pos();
        place = QRect(topLeft, area->size());
    } else {
        qWarning() << "video pk: no courseware area; the result page takes the window";
    }
    auto* page = new CPkResultWidget(place.width(), place.height(), isTeacher(), info, window);
    page->move(place.topLeft());
    page->show();
    page->raise();
    qInfo().noquote() << QStringLiteral("video pk: result page shown at %1").arg(screenPlace(page));
    connect(page, &CPkResultWidget::sigWidgetClosedClicked, this, [this] {
        // The page goes when the server's page-close arrives.
        CSocketControl::instance()->pkResultPageClose(m_pkId, false);
    });
    m_resultWidget = page;
}

// UI_CLOSE is not UI_OPEN, so the state falls to IDLE and a new selection can be opened. Stage, id
// and size are not touched here; resetPK clears them.
void CVideoPKManager::closePKResult() {
    qInfo() << "video pk: result page closed";
    if (m_resultWidget) m_resultWidget->deleteLater();
    m_resultWidget = nullptr;
    updatePKState(QStringLiteral("CLOSE"), QStringLiteral("UI_CLOSE"));
}
