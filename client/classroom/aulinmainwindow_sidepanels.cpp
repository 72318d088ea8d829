// The right-hand side panels and what the chat page and the service API tell
// them: unread chat, praise and chat switches, the mute-all state, the end of
// the lesson, praise counters, the work-order chat, and the column of
// courseware buttons beside the board.
#include "aulinmainwindow.h"
#include "windowcalllog.h"

#include "cbriefcoveredmsgwidget.h"
#include "ccameradisplaywidget.h"
#include "cchatwidget.h"
#include "ccoursewarebtn.h"
#include "ccoursewarewidget.h"
#include "cgrouproommanager.h"
#include "chatmutestate.h"
#include "classroomtracking.h"
#include "cmediaplayermanager.h"
#include "core/csocketcontrol.h"
#include "cpalettewidget.h"
#include "cstudentlistwidget.h"
#include "cvideopkmanager.h"
#include "cwonderfulmoment.h"
#include "formworkorderchat.h"
#include "praiseflights.h"
#include "session/ktvocore.h"

#include <QDateTime>
#include <QDebug>
#include <QLabel>
#include <QPushButton>

namespace {

using ClassroomTracking::track;

// The teacher courseware entry of that id, or null.
CourseWareForTeacher* coursewareEntry(const QString& id) {
    // The pointer leads into the live documents list, so the click handler can write to the entry.
    // It must not be kept, since a change of that list can move or drop the entry.
    for (CourseWareForTeacher& entry : CKtVoCore::instance()->m_courseWareInfo.documents)
        if (entry.lesHash == id) return &entry;
    return nullptr;
}

}  // namespace

// Replaces the pending list as a whole instead of adding to it. The counts wait here until
// onUpdateUserPraise() applies and clears them.
void CAulinMainWindow::setUserPraiseList(const QList<KtUserInfo>& users) {
    m_userPraiseList = users;
}

// Null once the chat has been hidden, because onSetWorkOrderChatVisible() drops the pointer before
// the widget itself is destroyed.
FormWorkOrderChat* CAulinMainWindow::workOrderChat() const {
    return m_workOrderChat;
}

// --- Board tool bar ---

void CAulinMainWindow::onCourseRequestFinished() {
    CKtVoCore* core = CKtVoCore::instance();
    const CourseInfo& course = core->m_courseInfo;
    const CourseWareInfo& courseware = core->m_courseWareInfo;
    bool show = false;
    // A tutor needs a document for the current phase: the before-class one in PRE_LESSON, the
    // after-class one in AFTER_LESSON. For a teacher one entry in documents is enough. Other roles
    // keep false, so the button is hidden for them.
    if (core->isSelfTutor()) {
        show = (course.progress == QLatin1String("PRE_LESSON") &&
                !courseware.beforeClassDoc.lesHash.isEmpty()) ||
               (course.progress == QLatin1String("AFTER_LESSON") &&
                !courseware.afterClassDoc.lesHash.isEmpty());
    } else if (core->isSelfTeacher()) {
        show = !courseware.documents.isEmpty();
    }
    if (m_paletteWidget) {
        if (show)
            emit m_paletteWidget->sigShowPptBtn();
        else
            emit m_paletteWidget->sigHidePptBtn();
    }
    CMediaPlayerManager::instance()->updateRemoteOpenFlags();
    CSocketControl::instance()->currWhiteboardData();
}

// --- Chat page ---

void CAulinMainWindow::onReceivedChatMessage() {
    // -1: the chat tab is on show, nothing is unread.
    if (m_unreadChatCount == -1 || !m_unreadChatBadge) return;
    ++m_unreadChatCount;
    // A count of 99 still shows as "99", 100 and more as "99+". The counter itself goes on.
    m_unreadChatBadge->setText(m_unreadChatCount >= 100 ? QStringLiteral("99+")
                                                        : QString::number(m_unreadChatCount));
    m_unreadChatBadge->adjustSize();
    m_unreadChatBadge->show();
}

// Passes a praise from the chat page to onUserPraise() with a move type chosen from the student's
// list entry: "2" with onTable set, "4" with onRtVoice set, otherwise "1". onTable wins if both
// are set, and a user who is not listed also gets "1". Without a student list nothing is sent.
void CAulinMainWindow::onReceivedUserPraiseMessage(QString userId) {
    if (!m_studentListWidget) return;
    QString moveType = QStringLiteral("1");
    if (const KtUserInfo* listed = m_studentListWidget->findUser(userId)) {
        if (listed->onTable)
            moveType = QStringLiteral("2");
        else if (listed->onRtVoice)
            moveType = QStringLiteral("4");
    }
    onUserPraise(userId, -1, moveType, QPoint(0, 0));
}

// Mirrors an acknowledged chat switch in the mute state and then redraws the students. A switch
// for one user is entered by id whatever the own role is. A switch for everybody means the whole
// chat for a teacher, but only the class keyed by the own id for a tutor; for other roles it
// leaves the state as it is.
void CAulinMainWindow::onReceivedProhibitChatAckMessage(bool forEverybody, QString userId,
                                                        bool chatOn) {
    CChatMuteState* mute = m_chatMuteState.get();
    if (!mute) return;
    CKtVoCore* core = CKtVoCore::instance();
    const QString ownId = core->m_loginInfo.selfUser.userId;
    if (chatOn) {
        if (!forEverybody) {
            mute->removeMutedUser(userId);
        } else if (core->isSelfTeacher()) {
            // Switching on for everybody also drops the entries for single classes and users, so
            // none of them outlives the switch. Switching off further down only sets the flag and
            // keeps both lists.
            mute->setChatOn(true);
            mute->clearMutedClasses();
            mute->clearMutedUsers();
        } else if (core->isSelfTutor()) {
            mute->removeMutedClass(ownId);
        }
    } else {
        if (!forEverybody) {
            // Stays empty for a user who is not in the student list; the mute is then entered
            // without a tutor.
            QString tutorId;
            if (m_studentListWidget)
                if (const KtUserInfo* listed = m_studentListWidget->findUser(userId))
                    tutorId = listed->tutorId;
            mute->addMutedUser(userId, tutorId);
        } else if (core->isSelfTeacher()) {
            mute->setChatOn(false);
        } else if (core->isSelfTutor()) {
            mute->addMutedClass(ownId);
        }
    }
    refreshStudentItems();
}

// --- Stage and lesson ---

void CAulinMainWindow::onDetermineEndLesson() {
    logWindowCall("onDetermineEndLesson");
    CKtVoCore* core = CKtVoCore::instance();
    CSocketControl* socket = CSocketControl::instance();
    if (core->isSelfTeacher()) {
        socket->endLesson();
        track(QStringLiteral("recs"));
    } else if (core->isSelfTutor()) {
        socket->closeRoom();
        track(QStringLiteral("rocloro"));
        // Read once, so that the board type and the page switch sent after it refer to the same
        // type.
        const int courseType = core->m_courseWareInfo.whiteboardType;
        socket->whiteboardData(courseType);
        socket->whiteboardPageSwith(courseType);
    }
}

// Runs when a praise widget ends, or directly from connectPraiseEnd() when there is no widget.
// sender() is a praise widget only in the first case; the cast turns any other sender into null,
// and no moment is captured.
void CAulinMainWindow::onUpdateUserPraise(bool recordMoment) {
    if (recordMoment)
        if (auto* overlay = qobject_cast<CBriefCoveredMsgWidget*>(sender()))
            PraiseFlights::captureMoment(overlay, m_wonderfulMoment);
    CVideoPKManager* pk = CVideoPKManager::instance();
    for (const KtUserInfo& entry : qAsConst(m_userPraiseList)) {
        if (m_studentListWidget) m_studentListWidget->updateUserPraise(entry);
        // A tile that already shows more (a later praise) keeps its count.
        for (CCameraDisplayWidget* tile : m_studentCameras) {
            if (!tile || tile->userId() != entry.userId) continue;
            // The entry holds a total, not an increment: a tile at 5 ignores a 4 or a 5 and takes
            // a 7.
            if (tile->userInfo().thumbUp >= entry.thumbUp) continue;
            tile->userInfo().thumbUp = entry.thumbUp;
            tile->refreshUserInfo();
            break;
        }
        pk->updateUserPraise(entry.userId, entry.thumbUp);
    }
    CGroupRoomManager::instance()->updateUserPraise(m_userPraiseList);
    // Without this the next praise widget to end would apply the same counts again.
    m_userPraiseList.clear();
}

// --- Work-order chat ---

void CAulinMainWindow::onSetWorkOrderChatVisible(bool visible, WorkOrderChatInfo info) {
    qInfo() << "onSetWorkOrderChatVisible" << visible << info.ticketId;
    if (info.ticketId == -1) return;
    m_sideTabOffset = visible ? 30 : 0;
    layoutRightColumn();
    if (!visible) {
        if (m_workOrderChat) {
            m_workOrderChat->close();
            m_workOrderChat->deleteLater();
        }
        // deleteLater() keeps the widget alive until control is back in the event loop, so the
        // pointer is dropped here and the next show builds a new chat.
        m_workOrderChat = nullptr;
        return;
    }
    const UIMessage& ui = CKtVoCore::instance()->m_uiMessage;
    // A chat that is already there is reused as it stands; info and size count only when one is
    // built.
    if (!m_workOrderChat) {
        // With a window 900 high, contentTop3 at 100, a tile height of 150 and a margin of 10, the
        // chat is 640 high. Its top lies at 260 below, so it ends exactly at the window's lower
        // edge.
        const QSize size(ui.rightPanelWidth,
                         height() - ui.contentTop3 - ui.rightPanelTileHeight - ui.margin);
        m_workOrderChat = new FormWorkOrderChat(info, size, this);
    }
    const QPoint at(ui.boardRight, ui.contentTop3 + ui.rightPanelTileHeight + ui.margin);
    // A child widget is moved in this window's coordinates, a top-level one in screen coordinates.
    m_workOrderChat->move(m_workOrderChat->isWindow() ? mapToGlobal(at) : at);
    m_workOrderChat->setVisible(true);
    m_workOrderChat->raise();
    // Where the demo's driver finds the frame's strip.
    qInfo().noquote() << QStringLiteral("work order chat at %1,%2 %3x%4 in the window")
                             .arg(at.x()).arg(at.y())
                             .arg(m_workOrderChat->width()).arg(m_workOrderChat->height());
}

// --- Courseware buttons ---

void CAulinMainWindow::placeCoursewareButtons() {
    // Stacks the buttons against the courseware's left edge with 3 pixels between them. For
    // buttons 40 high the tops lie 10, 53 and 96 below the courseware's top. The order is the
    // map's key order, so it follows lesHash and not the time of opening.
    if (!m_coursewareWidget) return;
    const QRect area = m_coursewareWidget->geometry();
    int index = 0;
    for (CCoursewareBtn* button : qAsConst(m_coursewareButtons)) {
        button->move(area.left() - button->width(),
                     area.top() + (button->height() + 3) * index + 10);
        ++index;
    }
}

// The button of the open entry opened last becomes the active one.
void CAulinMainWindow::activateLatestCoursewareButton() {
    CCoursewareBtn* latest = nullptr;
    qint64 latestTime = 0;
    for (const CourseWareForTeacher& entry : CKtVoCore::instance()->m_courseWareInfo.documents) {
        if (!entry.current) continue;
        CCoursewareBtn* button = m_coursewareButtons.value(entry.lesHash);
        if (!button) continue;
        // The first open entry with a button is taken whatever its time, so a time of 0 still
        // gives a choice. On equal times the earlier entry stays.
        if (!latest || entry.currentTime > latestTime) {
            latest = button;
            latestTime = entry.currentTime;
        }
    }
    for (CCoursewareBtn* button : qAsConst(m_coursewareButtons))
        if (button != latest) button->setActiveFlag(false);
    if (latest) latest->setActiveFlag(true);
}

// Adds a button for each open entry that has none yet and activates the one opened last. It never
// removes any: that is left to onCoursewareClose().
void CAulinMainWindow::onCoursewareInfoUpdate() {
    CCoursewareBtn* candidate = nullptr;
    qint64 candidateTime = 0;
    QWidget* parent = centralWidget() ? centralWidget() : this;
    for (const CourseWareForTeacher& entry : CKtVoCore::instance()->m_courseWareInfo.documents) {
        if (!entry.current) continue;
        CCoursewareBtn* button = m_coursewareButtons.value(entry.lesHash);
        if (button) {
            button->setActiveFlag(false);
        } else {
            button = new CCoursewareBtn(parent);
            button->setDocName(entry.name);
            button->setId(entry.lesHash);
            button->setActiveFlag(false);
            // The handlers keep a copy of the id and look up entry and button when they run, since
            // either may be gone by then.
            const QString id = entry.lesHash;
            connect(button, &CCoursewareBtn::sigClose, this,
                    [this, id](const QString&) { onCoursewareClose(id); });
            connect(button, &QPushButton::clicked, this, [this, id] {
                // The new stamp makes this entry the latest, so activateLatestCoursewareButton()
                // picks the same button later.
                if (CourseWareForTeacher* picked = coursewareEntry(id))
                    picked->currentTime = QDateTime::currentMSecsSinceEpoch();
                track(QStringLiteral("oflimare"), {{QStringLiteral("id"), id}});
                if (m_paletteWidget) m_paletteWidget->updateCurrentCourseware(0, id);
                for (CCoursewareBtn* other : qAsConst(m_coursewareButtons))
                    other->setActiveFlag(false);
                if (CCoursewareBtn* self = m_coursewareButtons.value(id)) self->setActiveFlag(true);
            });
            // One connection serves all buttons. onCoursewareClose() cuts it and resets the flag,
            // after which the next new button connects again.
            if (m_paletteWidget && !m_courseTypeConnected) {
                connect(m_paletteWidget, &CPaletteWidget::OrxCourseTypeChanged, this,
                        &CAulinMainWindow::onOrxCourseTypeChanged, Qt::UniqueConnection);
                m_courseTypeConnected = true;
            }
            if (m_coursewareWidget) {
                const QRect area = m_coursewareWidget->geometry();
                // Taken before the insert below, so the new button lands under the present ones:
                // with two buttons 40 high, index 2 puts it 96 below the top. The next
                // placeCoursewareButtons() sorts it in by key.
                const int index = m_coursewareButtons.size();
                button->move(area.left() - button->width(),
                             area.top() + (button->height() + 3) * index + 10);
            }
            button->show();
            m_coursewareButtons.insert(entry.lesHash, button);
        }
        if (!candidate || entry.currentTime > candidateTime) {
            candidate = button;
            candidateTime = entry.currentTime;
        }
    }
    if (candidate) candidate->setActiveFlag(true);
}

// Type 1 activates the latest entry and shows the buttons where they are. Any other type leaves it
// to whiteboardType whether they are shown.
void CAulinMainWindow::onOrxCourseTypeChanged(int courseType) {
    if (courseType == 1) {
        activateLatestCoursewareButton();
        for (CCoursewareBtn* button : qAsConst(m_coursewareButtons)) button->show();
    } else {
        onCoursewareLayoutChange();
    }
}

void CAulinMainWindow::onCoursewareLayoutChange() {
    const bool documents = CKtVoCore::instance()->m_courseWareInfo.whiteboardType == 1;
    if (documents) placeCoursewareButtons();
    for (CCoursewareBtn* button : qAsConst(m_coursewareButtons)) button->setVisible(documents);
}

// Marks the entry as closed and removes its button, then either closes the gap in the column or
// gives the column up. With three entries open, closing one leaves two others and the column
// stays; closing another leaves one, and that one's button goes as well.
void CAulinMainWindow::onCoursewareClose(QString id) {
    int othersOpen = 0;
    for (CourseWareForTeacher& entry : CKtVoCore::instance()->m_courseWareInfo.documents) {
        if (entry.lesHash == id) {
            entry.current = false;
            entry.currentTime = 0;
        } else if (entry.current) {
            ++othersOpen;
        }
    }
    // take() gives null if the entry had no button. The delete is deferred because this can run
    // from the button's own sigClose, while the button is still emitting.
    if (CCoursewareBtn* button = m_coursewareButtons.take(id)) button->deleteLater();
    if (othersOpen < 2) {
        // One courseware left needs no switching column.
        if (!m_coursewareButtons.isEmpty())
            m_coursewareButtons.take(m_coursewareButtons.firstKey())->deleteLater();
        if (m_paletteWidget)
            disconnect(m_paletteWidget, &CPaletteWidget::OrxCourseTypeChanged, this,
                       &CAulinMainWindow::onOrxCourseTypeChanged);
        m_courseTypeConnected = false;
    } else {
        placeCoursewareButtons();
        activateLatestCoursewareButton();
    }
    if (m_paletteWidget) m_paletteWidget->updateCurrentCourseware(1, id);
}

bool CAulinMainWindow::isUserChatMuted(const QString& userId) const {
    return m_chatMuteState && m_chatMuteState->isUserMuted(userId);
}

// Three answers: 1 for forbidden, 0 for allowed and -1 when there is no mute state to ask. The
// result must therefore not be used as a plain truth value.
int CAulinMainWindow::userChatState(const QString& userId, const QString& tutorId) const {
    if (!m_chatMuteState) return -1;
    return m_chatMuteState->isChatForbidden(userId, tutorId) ? 1 : 0;
}

