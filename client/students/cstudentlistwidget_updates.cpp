// The student list's per-user updates and the pop-ups around it: the hover
// tools over a head, the user tip, the red packet and the hands-up list.
#include "cstudentlistwidget.h"

#include "cstudentsearchlistwidget.h"
#include "cstudentsearchitem.h"
#include "chovertoolarrowwidget.h"
#include "cspecificredpackets.h"
#include "formhandsuplist.h"
#include "session/ktvocore.h"
#include "core/csocketcontrol.h"
#include "tipswidget.h"
#include "trackreporter.h"
#include "uifeatures.h"
#include "voclientglobal.h"

#include <QCheckBox>
#include <QMetaMethod>
#include <QDebug>
#include <QPropertyAnimation>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

namespace {

// Applies updates about single users to the stored records, then passes them to the widgets that
// show them: the rows and heads, the hands-up list, the search results, the personal panel and
// listeners on the Uifeatures hub. The setters look the user up with findUser, change the record
// and only then refresh, as the widgets are mostly told just the id or nothing. The rest places
// the hover tools and the user tip on the screen, opens the red packet and hands-up windows, and
// logs where the heads are.
const QString kUpdatesTrackKind = QStringLiteral("0090");

// The classroom's right edge bounds the bubbles; none outside a classroom.
bool classroomRightEdge(int& edge) {
    // On failure edge is left untouched, so callers pass a null pointer to the placement in that
    // case instead of the value.
    auto* main = qobject_cast<QWidget*>(CKtVoCore::instance()->mainWindow());
    if (!main) return false;
    edge = VoClientGlobal::globalRect(main).right();
    return true;
}

// An update naming nobody is the server's fault: said once, nothing done.
bool namesSomebody(const char* member, const QString& userId) {
    if (!userId.isEmpty()) return true;
    qWarning().noquote() << QStringLiteral("student list: %1 without userId, ignored")
                                .arg(QLatin1String(member));
    return false;
}

// The hub's user signal carries the record by value: every emit copies the
// whole record, for nobody while nothing is connected (most of a lesson).
// Whoever connects (a result row, a quiz row, a test's spy) gets every one.
bool userInfoHeard(const Uifeatures* hub) {
    // isSignalConnected is a protected member of QObject. A derived struct may take its address,
    // and the resulting pointer belongs to QObject itself, so it can be called on the hub, which
    // is no Probe.
    struct Probe : QObject {
        static bool connected(const QObject* object, const QMetaMethod& signal) {
            return (object->*(&Probe::isSignalConnected))(signal);
        }
    };
    // Looked up once, on the first call, then reused for every record.
    static const QMetaMethod signal = QMetaMethod::fromSignal(&Uifeatures::sigUpdateUserInfo);
    return Probe::connected(hub, signal);
}

void announceRecord(const KtUserInfo& user) {
    Uifeatures* hub = Uifeatures::instance();
    if (userInfoHeard(hub)) emit hub->sigUpdateUserInfo(user);
}

}  // namespace

void CStudentListWidget::initHoverTools() {
    m_hoverTool = new CHoverToolArrowWidget(this);
    connect(m_hoverTool, &CHoverToolArrowWidget::sigPraise, this, &CStudentListWidget::onPraise);
    m_hoverTool->hide();
    m_hoverToolEx = new CHoverToolArrowWidgetEx(this);
    connect(m_hoverToolEx, &CHoverToolArrowWidgetEx::sigPraise, this,
            &CStudentListWidget::onPraise);
    connect(m_hoverToolEx, &CHoverToolArrowWidgetEx::sigRedPacket, this,
            &CStudentListWidget::onRedPacket);
    connect(m_hoverToolEx, &CHoverToolArrowWidgetEx::sigOnChat, this,
            &CStudentListWidget::sigOnChat);
    m_hoverToolEx->hide();
}

// The panel is filled for a student only, but the tutor id is stored in the login data for anyone.
void CStudentListWidget::setSelfInfo(KtUserInfo* user) {
    if (!user) return;
    if (CKtVoCore::instance()->isSelfStudent() && m_personalPanel)
        m_personalPanel->setUserInfo(*user);
    CKtVoCore::instance()->m_loginInfo.selfUser.tutorId = user->tutorId;
}

// While the check box is on in an AI lesson, takes robots out of the incoming users unless they
// head the first group. If that group is robot A, robot B, student C, robot D, then A and B stay
// and D goes. Users who are not robots always stay, and without groups all robots go.
void CStudentListWidget::updateAiCurStudent(QList<KtUserInfo>& users) {
    if (!CKtVoCore::instance()->isAiLesson() || !m_aiCheckBox || !m_aiCheckBox->isChecked())
        return;
    QStringList leading;
    if (!m_groups.isEmpty())
        for (const KtUserInfo* member : m_groups.first().students) {
            // Only the unbroken run of robots at the start counts, so the order of the students in
            // the group matters.
            if (!member->robot) break;
            leading.append(member->userId);
        }
    users.erase(std::remove_if(users.begin(), users.end(),
                               [&leading](const KtUserInfo& user) {
                                   return user.robot && !leading.contains(user.userId);
                               }),
                users.end());
}

void CStudentListWidget::uncheckCurStudent() {
    if (!CKtVoCore::instance()->isAiLesson() || !m_aiCheckBox || !m_aiCheckBox->isChecked())
        return;
    // Without the blocker, unchecking would emit stateChanged, and onCheckBoxCurStudentClicked
    // would send a request for the full list.
    const QSignalBlocker blocker(m_aiCheckBox);
    m_aiCheckBox->setChecked(false);
}

void CStudentListWidget::onCheckBoxCurStudentClicked(int state) {
    Q_UNUSED(state)
    const bool actual = m_aiCheckBox && m_aiCheckBox->isChecked();
    CSocketControl::instance()->imitationUserConnectPage(
        actual ? QStringLiteral("ACTUAL") : QStringLiteral("ALL"), 0);
}

// Expects a record that is already changed. mediaChanged is for changes to the stage or voice
// state, which the hub also gets through a call of its own; the record itself is announced either
// way.
void CStudentListWidget::announceUser(const KtUserInfo& user, bool mediaChanged) {
    if (m_handsUpList) m_handsUpList->updateUserInfo(user);
    if (mediaChanged)
        Uifeatures::instance()->updateUserMediaState(user.userId, user.onTable, user.onRtVoice);
    announceRecord(user);
}

// The rows refresh from the id alone, so the record is changed first. The loop ends at the first
// row that reports an update.
void CStudentListWidget::setUserOnTable(const QString& userId, bool onTable) {
    KtUserInfo* user = findUser(userId);
    if (!user) return;
    user->onTable = onTable;
    // Only the rows holding his heads, in row order.
    for (CStudentHeadItem* item : headsOf(user))
        if (auto* row = qobject_cast<CStudentGroupWidget*>(item->parentWidget()))
            if (row->updateUserState(user->userId)) break;
    searchUserChanged(user->userId);
    announceUser(*user, true);
}

void CStudentListWidget::setUserOnMic(const QString& userId, bool onRTVoice) {
    KtUserInfo* user = findUser(userId);
    if (!user) return;
    user->onRtVoice = onRTVoice;
    for (CStudentGroupWidget* row : m_rows)
        if (row->setUserOnMic(user->userId, onRTVoice)) break;
    announceUser(*user, true);
}

// Refreshes the head, the hands-up list and the search results, but does not announce the record
// on the hub.
void CStudentListWidget::setUserHandsUp(const QString& userId, bool handsUp) {
    KtUserInfo* user = findUser(userId);
    if (!user) return;
    user->handsUp = handsUp;
    if (CStudentHeadItem* item = findStudentItem(user->userId)) item->updateHandsUp();
    if (m_handsUpList) m_handsUpList->updateUserInfo(*user);
    searchUserChanged(user->userId);
}

// Refreshes the user's row but not the hands-up list; updateUserOnline below does the reverse.
// Both announce the record.
void CStudentListWidget::setUserOnline(const QString& userId, bool online) {
    KtUserInfo* user = findUser(userId);
    if (!user) return;
    user->online = online;
    for (CStudentGroupWidget* row : m_rows)
        if (row->updateUserOnline(user->userId)) break;
    announceRecord(*user);
}

void CStudentListWidget::updateUserOnline(const QString& userId, bool online) {
    KtUserInfo* user = findUser(userId);
    if (!user) return;
    user->online = online;
    if (m_handsUpList) m_handsUpList->updateUserInfo(*user);
    announceRecord(*user);
}

// A student's own panel is updated even if he is not in the list. The head is refreshed last
// because updateName() is given no name.
void CStudentListWidget::updateUserName(const KtUserInfo& info) {
    if (!namesSomebody("updateUserName", info.userId)) return;
    if (CKtVoCore::instance()->isSelf(info.userId) && CKtVoCore::instance()->isSelfStudent())
        if (m_personalPanel) m_personalPanel->setName(info.name);
    KtUserInfo* user = findUser(info.userId);
    if (user) user->name = info.name;
    if (CStudentHeadItem* item = findStudentItem(info.userId)) item->updateName();
}

// The panel comes before the lookup, so a student sees his own coins even if the list lacks him.
// For others missing from the list the count is dropped with a warning.
void CStudentListWidget::updateUserCoin(const KtUserInfo& info) {
    if (!namesSomebody("updateUserCoin", info.userId)) return;
    if (CKtVoCore::instance()->isSelf(info.userId) && CKtVoCore::instance()->isSelfStudent())
        if (m_personalPanel) m_personalPanel->setCoinCount(info.coinCount);
    if (KtUserInfo* user = findUser(info.userId))
        user->coinCount = info.coinCount;
    else
        qWarning() << "student list: updateUserCoin for userId" << info.userId
                   << "not in the list, ignored";
}

// The stored count only rises: with 5 stored, 3 leaves it at 5 and 7 makes it 7. The head and the
// search row are refreshed in either case.
void CStudentListWidget::updateUserPraise(const KtUserInfo& info) {
    if (!namesSomebody("updateUserPraise", info.userId)) return;
    if (info.thumbUp < 0)
        qWarning() << "student list: updateUserPraise thumbUp" << info.thumbUp << "for"
                   << info.userId << "below 0, the stored count kept";
    if (CKtVoCore::instance()->isSelf(info.userId) && CKtVoCore::instance()->isSelfStudent())
        if (m_personalPanel) m_personalPanel->setPraiseCount(info.thumbUp);
    // A late, lower count never takes a praise back.
    if (KtUserInfo* user = findUser(info.userId))
        if (info.thumbUp > user->thumbUp) user->thumbUp = info.thumbUp;
    if (CStudentHeadItem* item = findStudentItem(info.userId)) item->updatePraise();
    if (m_searchList) m_searchList->updateUserState(info.userId);
}

// Copies audio, video and network one by one, so nothing else in the stored record is touched. A
// missing state is ignored without a warning, an unknown user with one.
void CStudentListWidget::updateUserDeviceState(const QString& userId, const DeviceState* state) {
    if (!state) return;
    if (!namesSomebody("updateUserDeviceState", userId)) return;
    KtUserInfo* user = findUser(userId);
    if (!user) {
        qWarning() << "student list: updateUserDeviceState for userId" << userId
                   << "not in the list, ignored";
        return;
    }
    user->deviceState.audio = state->audio;
    user->deviceState.video = state->video;
    user->deviceState.network = state->network;
    if (CStudentHeadItem* item = findStudentItem(user->userId)) item->updateDeviceTip();
}

void CStudentListWidget::updateHandsUpList(const QList<KtUserInfo>& users) {
    // An answer after the list closed changes nothing.
    if (!m_handsUpList) return;
    // Changes only users the student list knows. Each record is updated first and then passed on
    // whole, so the hands-up list gets the stored data, not the answer's.
    for (const KtUserInfo& listed : users) {
        KtUserInfo* user = findUser(listed.userId);
        if (!user) continue;
        user->handsUp = listed.handsUp;
        m_handsUpList->updateUserInfo(*user);
    }
}

void CStudentListWidget::closeHandsUpList() {
    if (!m_handsUpList) return;
    m_handsUpList->close();
    // With the pointer cleared, later updates skip the list and the next click on the button
    // builds a new one.
    m_handsUpList = nullptr;
}

void CStudentListWidget::onBtHandsUpListClicked() {
    if (!m_handsUpList) m_handsUpList = new FormHandsUpList(this);
    CTrackReporter::instance()->track(QStringLiteral("ketjush"), kUpdatesTrackKind);
    // The request goes out before the window is shown. The pointer is tested again afterwards, so
    // a list closed during this call is not touched.
    CSocketControl::instance()->handsUpList(false);
    if (!m_handsUpList) return;
    m_handsUpList->setFixedSize(311, 350);
    m_handsUpList->move(VoClientGlobal::centerPosInMainWindow(311, 350));
    m_handsUpList->show();
}

void CStudentListWidget::onBtSigninClicked() {}

void CStudentListWidget::updateStarInfo(const QStringList& stars) {
    // Only a student's own panel shows stars.
    if (!CKtVoCore::instance()->isSelfStudent() || !m_personalPanel) return;
    // All stars are hidden first, so those missing from the new list disappear. An AI lesson stops
    // here and shows none; names not known below are ignored.
    m_personalPanel->hideStars();
    if (CKtVoCore::instance()->isAiLesson()) return;
    for (const QString& star : stars) {
        if (star == QLatin1String("SIGN_ON_STAR"))
            m_personalPanel->showSignOnStar();
        else if (star == QLatin1String("PRAISE_STAR"))
            m_personalPanel->showPraiseStar();
        else if (star == QLatin1String("COIN_STAR"))
            m_personalPanel->showCoinStar();
    }
}

void CStudentListWidget::refreshItems() {
    if (m_hoverToolEx) m_hoverToolEx->updateChatButton();
    for (CStudentGroupWidget* row : m_rows) row->refreshStateIcons();
    if (m_searchList) m_searchList->updateChatState();
}

// May also end a running rotation, since updateAutoOnTableState stops it once the controls are
// hidden or disabled.
void CStudentListWidget::updateLessonState() {
    updateAutoOnTableState();
    for (CStudentGroupWidget* row : m_rows) row->updateLessonState();
    if (m_searchList) m_searchList->updateOperationControl();
}

void CStudentListWidget::refreshSmallLessonGroups() {
    if (!CKtVoCore::instance()->isSmallLesson()) return;
    for (CStudentGroupWidget* row : m_rows) row->relayoutSeats();
}

void CStudentListWidget::showHoverTool(const KtUserInfo& user, QPoint globalPos, int itemType) {
    if (m_hoverTool) {
        m_hoverTool->setUserInfo(user);
        m_hoverTool->setItemType(itemType);
        // The buttons are updated before the tool is placed, because basicPos depends on its size.
        m_hoverTool->updateButtons();
        m_hoverTool->move(HoverToolPlacement::basicPos(globalPos, m_hoverTool->size()));
        m_hoverTool->show();
        m_hoverTool->activateWindow();
    }
    CTrackReporter::instance()->track(QStringLiteral("rcport"), kUpdatesTrackKind);
}

void CStudentListWidget::showHoverToolEx(const KtUserInfo& user, QPoint globalPos, int itemType) {
    if (m_hoverToolEx) {
        m_hoverToolEx->setUserInfo(user);
        m_hoverToolEx->setItemType(itemType);
        // The chat button sets the size the place depends on.
        m_hoverToolEx->updateButtons();
        int edge = 0;
        const bool bounded = classroomRightEdge(edge);
        const QPoint at = HoverToolPlacement::extendedPos(globalPos, m_hoverToolEx->size(),
                                                          bounded ? &edge : nullptr);
        // The arrow points 10 px below the position given; showUserTip takes the same 10 px off
        // its anchor to use the same placement rule.
        m_hoverToolEx->setArrowPoint(globalPos + QPoint(0, 10));
        m_hoverToolEx->move(at);
        m_hoverToolEx->show();
        m_hoverToolEx->activateWindow();
    }
    CTrackReporter::instance()->track(QStringLiteral("rcport"), kUpdatesTrackKind);
}

// With onlyIfAt a tool is hidden only if it still stands where basicPos puts it for globalPos. A
// late call for one head thus does not hide a tool that has moved to another.
void CStudentListWidget::hideHoverTools(bool onlyIfAt, QPoint globalPos) {
    if (m_hoverTool) {
        if (!onlyIfAt)
            m_hoverTool->hide();
        else if (m_hoverTool->isVisible() &&
                 HoverToolPlacement::isAt(m_hoverTool->pos(), HoverToolPlacement::basicPos(
                                                                 globalPos, m_hoverTool->size())))
            m_hoverTool->hide();
    }
    hideHoverToolEx(onlyIfAt, globalPos);
}

void CStudentListWidget::hideHoverToolEx(bool onlyIfAt, QPoint globalPos) {
    if (!m_hoverToolEx) return;
    if (!onlyIfAt)
        m_hoverToolEx->hide();
    else if (m_hoverToolEx->isVisible() &&
             HoverToolPlacement::isAt(m_hoverToolEx->pos(), HoverToolPlacement::basicPos(
                                                               globalPos, m_hoverToolEx->size())))
        m_hoverToolEx->hide();
}

QRect CStudentListWidget::userItemRect(const QString& userId) const {
    // While results show, the user's row head is where he is seen.
    if (m_searchList && m_searchList->isVisible())
        if (CStudentSearchItem* row = m_searchList->findItem(userId)) return row->headRect();
    return VoClientGlobal::globalRect(findStudentItem(userId));
}

// Only item types 0 and 1 send a praise, each with its own code; other types emit nothing.
void CStudentListWidget::onPraise(QString userId, int itemType) {
    if (itemType == 0)
        emit sigUserPraise(userId, -1, QStringLiteral("1"), QPoint(0, 0));
    else if (itemType == 1)
        emit sigUserPraise(userId, -1, QStringLiteral("4"), QPoint(0, 0));
}

void CStudentListWidget::onRedPacket(QString userId, QString userName) {
    // The pop-up opens from the centre of the user's head, so a user without a head in the list
    // gets none.
    CStudentHeadItem* item = findStudentItem(userId);
    if (!item) return;
    const QPoint centre = item->mapToGlobal(item->rect().center());
    CSpecificRedPackets::showPopup(this, userId, userName, centre,
                                   VoClientGlobal::globalRect(this));
}

// Shows one tip at a time, closing the previous one first. The text is set and the size adjusted
// before the placement, which depends on that size.
void CStudentListWidget::showUserTip(const QString& userId, const QString& text) {
    if (m_userTip) {
        m_userTip->close();
        m_userTip = nullptr;
    }
    auto* tip = new CTipsWidget(this, false, QStringLiteral("#000000"), QStringLiteral("#FFFFFF"),
                                4, false);
    m_userTip = tip;
    tip->setText(text);
    tip->adjustSize();
    tip->show();
    const QRect item = userItemRect(userId);
    // Halfway across the head and 15 px below its top edge: a head from x = 100 to 139 with top 50
    // gives (119, 65).
    const QPoint anchor((item.left() + item.right()) / 2, item.top() + 15);
    int edge = 0;
    const bool bounded = classroomRightEdge(edge);
    // The tool's rule with a 10 px margin; the anchor is already the tip's point.
    const QPoint at = HoverToolPlacement::extendedPos(anchor - QPoint(0, 10), tip->size(),
                                                      bounded ? &edge : nullptr, 10);
    tip->setArrowPoint(anchor);
    tip->move(at);
    tip->closeLater(1500);
    // The tip starts 20 px lower and rises to its place within 250 ms, well before it closes after
    // 1500 ms. As a child of the tip the animation cannot outlive it.
    auto* slide = new QPropertyAnimation(tip, "pos", tip);
    slide->setStartValue(at + QPoint(0, 20));
    slide->setEndValue(at);
    slide->setDuration(250);
    slide->setEasingCurve(QEasingCurve::Linear);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

// Gathers several calls into one pass: the single-shot timer of 0 ms fires when control returns to
// the event loop, and calls made while it is active add nothing.
void CStudentListWidget::scheduleHeadPlaces() {
    // A hidden list logs nothing; its show schedules the pass.
    if (!isVisible()) return;
    if (!m_headPlacesTimer) {
        m_headPlacesTimer = new QTimer(this);
        m_headPlacesTimer->setSingleShot(true);
        m_headPlacesTimer->setInterval(0);
        connect(m_headPlacesTimer, &QTimer::timeout, this, &CStudentListWidget::logHeadPlaces);
    }
    if (!m_headPlacesTimer->isActive()) m_headPlacesTimer->start();
}

void CStudentListWidget::logHeadPlaces() const {
    // Tested again because the list may have been hidden between scheduling and the timer.
    if (!isVisible()) return;
    for (CStudentGroupWidget* row : m_rows) {
        if (!row->isVisibleTo(m_content)) continue;
        for (const KtUserInfo* member : row->members())
            if (CStudentHeadItem* item = row->findStudentItem(member->userId))
                if (item->isVisible()) {
                    // A head where it was logged last needs no new line: the
                    // log is written and flushed line by line, and most
                    // updates move no head.
                    const QString place = VoClientGlobal::globalPlaceText(item);
                    // A reference into the map, so the assignment below stores the new place. Only
                    // the last place is kept per user: a head moving from A to B and back to A is
                    // logged three times.
                    QString& logged = m_loggedHeadPlaces[member->userId];
                    if (logged == place) continue;
                    logged = place;
                    qInfo().noquote() << QStringLiteral("student head %1 at %2").arg(member->userId, place);
                }
    }
}
