// Window behaviour (dragging by the title band with the floating windows in
// tow, minimise, restore, close, page keys) and the placement of the feature
// panels over the classroom's areas.
#include "aulinmainwindow.h"

#include "canswermachinemanager.h"
#include "cblackboardmanager.h"
#include "ccameradisplaywidget.h"
#include "ccompetitiveanswermanager.h"
#include "ccoursewarewidget.h"
#include "cgrouproommanager.h"
#include "cmediaplayermanager.h"
#include "cobspushcontrol.h"
#include "coveredmsgwidget.h"
#include "cpalettewidget.h"
#include "crandomselectionmanager.h"
#include "cspumanager.h"
#include "cstudentlistwidget.h"
#include "cstudenttoolswidget.h"
#include "ctimermanager.h"
#include "dragdropwidget.h"
#include "messagetip.h"
#include "prepareclassarrowwidget.h"
#include "quizenums.h"
#include "session/ktvocore.h"
#include "teacherleavetipswidget.h"
#include "voclientglobal.h"

#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

// A press stores where in the frame it landed, and mouseMoveEvent subtracts that offset from the
// pointer. With the frame at (100, 50) and a press at (300, 70) the offset is (200, 20), so a
// pointer at (310, 75) later puts the window at (110, 55).
void CAulinMainWindow::mousePressEvent(QMouseEvent* event) {
    if (CKtVoCore::instance()->m_appConfig.windowed && event->button() == Qt::LeftButton) {
        m_pressOffset = event->globalPos() - frameGeometry().topLeft();
        // The offset counts from the frame's top, so the band covers rows 0 to m_dragHeight - 1. A
        // press below it does not start a drag.
        if (m_pressOffset.y() >= 0 && m_pressOffset.y() < m_dragHeight) m_dragging = true;
    }
    event->accept();
    CAulinBaseWindow::mousePressEvent(event);
}

void CAulinMainWindow::mouseMoveEvent(QMouseEvent* event) {
    // m_dragging is cleared by a left release that reaches this window. The held button is tested
    // as well, so that a release that went elsewhere does not leave the window stuck to the
    // pointer.
    if (m_dragging && (event->buttons() & Qt::LeftButton) &&
        CKtVoCore::instance()->m_appConfig.windowed) {
        // The distance is read back from pos() after the move instead of being worked out from the
        // event, so the tiles travel as far as the window really went, even if the system held it
        // back.
        const QPoint before = pos();
        move(event->globalPos() - m_pressOffset);
        const QPoint delta = pos() - before;
        // Tiles in tool window mode get the same delta and so keep their distance to the window;
        // the other tiles are left alone here.
        for (CCameraDisplayWidget* tile : m_studentCameras)
            if (tile && tile->isToolWindowMode()) tile->move(tile->pos() + delta);
        if (m_messageTip) m_messageTip->moveToWidget(this);
        // Taken after move(), because the followers below are placed from the window's new
        // position and not shifted by delta.
        const QPoint origin = mapToGlobal(QPoint(0, 0));
        if (m_dragDropWidget) m_dragDropWidget->move(origin + QPoint(0, m_dragHeight));
        if (m_prepareClassArrow && m_btPrepareClass) {
            const QPoint button = m_btPrepareClass->mapToGlobal(QPoint(0, 0));
            // The arrow's right side ends 5 pixels past the button's, and its top lies 5 pixels
            // above the button's bottom. For an 80 by 30 button at (400, 20) and an arrow 40 wide
            // this gives (445, 45).
            m_prepareClassArrow->move(
                button + QPoint(m_btPrepareClass->width() - m_prepareClassArrow->width() + 5,
                                m_btPrepareClass->height() - 5));
        }
        if (m_coveredMsgWidget) m_coveredMsgWidget->updatePosition();
        if (auto* tip = findChild<CTeacherLeaveTipsWidget*>(QStringLiteral("teacherLeaveTip")))
            if (tip->isVisible()) showTeacherLeaveTip(true);
        // The slide hint and the other followers move on this signal.
        emit sigMainWindowPosChange(origin.x(), origin.y());
    }
    CAulinBaseWindow::mouseMoveEvent(event);
}

void CAulinMainWindow::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing another button in the middle of a drag does not end it.
    if (event->button() == Qt::LeftButton) m_dragging = false;
    CAulinBaseWindow::mouseReleaseEvent(event);
}

void CAulinMainWindow::showEvent(QShowEvent* event) {
    qInfo() << "main window show event";
    update();
    m_mapped = true;
    // The overlay is placed in global coordinates, so its spot below the title band is worked out
    // again when the window is shown.
    if (m_dragDropWidget) m_dragDropWidget->move(mapToGlobal(QPoint(0, m_dragHeight)));
    CAulinBaseWindow::showEvent(event);
    // Where the student tab and the device and help buttons are, once laid
    // out: a support log reader (and the demo's driver) finds them there.
    QTimer::singleShot(0, this, [this] {
        if (m_btStudentInfoTab && m_btStudentInfoTab->isVisible())
            qInfo().noquote() << QStringLiteral("student tab shown at %1")
                                     .arg(VoClientGlobal::globalPlaceText(m_btStudentInfoTab));
        if (m_btChatTab && m_btChatTab->isVisible())
            qInfo().noquote() << QStringLiteral("chat tab shown at %1")
                                     .arg(VoClientGlobal::globalPlaceText(m_btChatTab));
        if (m_btDevice && m_btDevice->isVisible())
            qInfo().noquote() << QStringLiteral("device button shown at %1")
                                     .arg(VoClientGlobal::globalPlaceText(m_btDevice));
        // This return ends the whole lambda, so an entry added after the help button would be
        // skipped whenever that button is missing or hidden. New entries belong above this line.
        if (!m_btHelp || !m_btHelp->isVisible()) return;
        qInfo().noquote() << QStringLiteral("help button shown at %1")
                                 .arg(VoClientGlobal::globalPlaceText(m_btHelp));
    });
    logRankTabPlace();
}

void CAulinMainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        update();
        // This only clears the accepted flag; the base class still gets the event below.
        event->ignore();
    }
    CAulinBaseWindow::changeEvent(event);
}

// Close is used up here. Hide and Show send their signal first and then go on to the base class,
// so sigWindowMax is out before showEvent runs.
bool CAulinMainWindow::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::Close:
            // The task bar's close asks like our own close button; the window
            // itself never closes on it (passing it on would accept it).
            CKtVoCore::instance()->setEyeProtectionMode(false);
            event->ignore();
            // A minimised window is brought back first so that the question can be seen. A
            // maximised one returns to its normal size too.
            if (isMinimized() || isMaximized()) showNormal();
            onBtCloseClicked();
            return true;
        case QEvent::Hide:
            emit sigwindowMin();
            break;
        case QEvent::Show:
            emit sigWindowMax();
            break;
        default:
            break;
    }
    return CAulinBaseWindow::event(event);
}

// The left and right keys stop here whether or not the palette is visible, so the base class does
// not get them. The ignore() comes after the palette's turn and leaves the key unaccepted whatever
// the palette did with it.
void CAulinMainWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        if (m_paletteWidget && m_paletteWidget->isVisible()) m_paletteWidget->handlePageKey(event);
        event->ignore();
        return;
    }
    CAulinBaseWindow::keyPressEvent(event);
}

void CAulinMainWindow::onDragBegin() {
    CKtVoCore* core = CKtVoCore::instance();
    // The overlay serves the teacher and the tutor. It is moved before it is shown, so it does not
    // appear at an old position first.
    if (!m_dragDropWidget || !(core->isSelfTeacher() || core->isSelfTutor())) return;
    m_dragDropWidget->move(mapToGlobal(QPoint(0, m_dragHeight)));
    m_dragDropWidget->show();
}

void CAulinMainWindow::onDragEnd() {
    if (m_dragDropWidget) m_dragDropWidget->hide();
}

void CAulinMainWindow::onUserTimer() {
    if (!m_coursewareWidget) return;
    CTimerManager::instance()->showTimer(coursewareGlobalRect(), this);
}

// --- Placement of the feature panels ---

void CAulinMainWindow::showQuestionSetting(bool show, QuestionCategory mode) {
    CAnswerMachineManager* answers = CAnswerMachineManager::instance();
    if (!show) {
        answers->closeQuestionSetting();
        return;
    }
    answers->showQuestionSetting(globalWindowRect(), mode, this);
}

// A result panel that is already there is taken down before a new one is shown, even when show is
// true. DISCARD releases it, the other states close it, so a call with false and DISCARD is a pure
// release.
void CAulinMainWindow::showAnswerResult(bool show, AnswerState state) {
    CAnswerMachineManager* answers = CAnswerMachineManager::instance();
    if (state == AnswerState::DISCARD)
        answers->releaseAnswerResult();
    else
        answers->closeAnswerResult();
    if (show) answers->showAnswerResult(globalWindowRect(), state, this);
}

void CAulinMainWindow::showAnswerPanel(bool show, int value) {
    CAnswerMachineManager* answers = CAnswerMachineManager::instance();
    if (!show) {
        answers->closeAnswerPanel();
        return;
    }
    if (!m_coursewareWidget) return;
    const QRect window = globalWindowRect();
    const QRect page = coursewareGlobalRect();
    // The panel takes its left edge and width from the courseware but its top and height from the
    // window. With the window at (100, 50) sized 1280 by 800, and a courseware 1000 wide at x 100,
    // it gets (100, 50, 1000, 800).
    answers->showAnswerPanel(QRect(page.x(), window.y(), m_coursewareWidget->frameGeometry().width(),
                                   window.height()),
                             value, this);
}

void CAulinMainWindow::showPublishPanel(bool show, int value) {
    CAnswerMachineManager* answers = CAnswerMachineManager::instance();
    if (!show) {
        // Hiding the published answers also takes down the answer panel and the bar, so callers
        // need not close those first.
        answers->closeAnswerPanel();
        answers->closePanelBar();
        answers->closePublishPanel();
        return;
    }
    if (!m_coursewareWidget) return;
    const QRect window = globalWindowRect();
    const QRect page = coursewareGlobalRect();
    answers->showPublishPanel(QRect(page.x(), window.y(),
                                    m_coursewareWidget->frameGeometry().width(), window.height()),
                              value, this);
}

void CAulinMainWindow::showPanelBar(bool show, PanelType type, const QString& text) {
    CAnswerMachineManager* answers = CAnswerMachineManager::instance();
    if (!show) {
        answers->closePanelBar();
        return;
    }
    if (!m_coursewareWidget) return;
    const QRect window = globalWindowRect();
    const QRect page = coursewareGlobalRect();
    // The bar is 70 high and starts 80 above the window's bottom, which leaves a gap of 10. For a
    // window at y 50 and 800 high it runs from 770 to 840, with the bottom at 850.
    answers->showPanelBar(QRect(page.x(), window.y() + window.height() - 80,
                                m_coursewareWidget->frameGeometry().width(), 70),
                          type, text, this);
}

void CAulinMainWindow::showRandomSelection(bool show, int mode, const RandomSelectionInfo& info) {
    CRandomSelectionManager* selection = CRandomSelectionManager::instance();
    // Closing uses neither mode nor info, so callers may pass -1 and an empty record.
    if (!show) {
        selection->closeRandomSelection();
        return;
    }
    if (!m_coursewareWidget) return;
    selection->showRandomSelection(mode, info, coursewareGlobalRect(), this);
}

void CAulinMainWindow::showCompetitiveAnswer(bool show, CompeteStatus status,
                                             const CompetitiveAnswerInfo* info) {
    CCompetitiveAnswerManager* competitive = CCompetitiveAnswerManager::instance();
    // info may be null when closing, because this branch returns before it is used.
    if (!show) {
        competitive->closeCompetitiveAnswer();
        return;
    }
    if (!m_coursewareWidget) return;
    competitive->showCompetitiveAnswer(status, info, coursewareGlobalRect(), this);
}

void CAulinMainWindow::closeLessonTools() {
    CKtVoCore* core = CKtVoCore::instance();
    if (m_studentToolsWidget) m_studentToolsWidget->closeTimer();
    CTimerManager::instance()->closeTimer();
    CSpuManager::instance()->closeShopWindow();
    CSpuManager::instance()->closeGoodsBox();
    CMediaPlayerManager::instance()->closeClassPlayers();
    // The picker and the answering round are closed only when they report being open; the other
    // tools here are closed without asking.
    if (CRandomSelectionManager::instance()->isRandomSelectionShown())
        CRandomSelectionManager::instance()->closeRandomSelection();
    if (CCompetitiveAnswerManager::instance()->isCompetitiveAnswerOpen())
        CCompetitiveAnswerManager::instance()->closeCompetitiveAnswer();
    CAnswerMachineManager* answers = CAnswerMachineManager::instance();
    // A student has the answering panels to close, the other roles the setting and result panels.
    // The others also drop the current question and set the palette back to IDLE, so that both
    // agree that no question is running.
    if (core->isSelfStudent()) {
        answers->closeAnswerPanel();
        answers->closePublishPanel();
        answers->closePanelBar();
    } else {
        answers->closeQuestionSetting();
        answers->closeAnswerResult();
        core->m_currentQuestion.clear();
        if (m_paletteWidget) m_paletteWidget->onFormAnswerStatusChanged(AnswerState::IDLE);
    }
    CBlackBoardManager::instance()->closeBlackBoard();
    clearVoiceUsers();
    CGroupRoomManager::instance()->closeGroupRoomCreator();
    if (m_studentListWidget) m_studentListWidget->closeHandsUpList();
}

namespace {

// All three conditions must hold at the moment of the call: a tutor who holds the class, or a
// teacher before the class starts, gets false.
bool ownsStartedClass() {
    CKtVoCore* core = CKtVoCore::instance();
    return core->isSelfTeacher() && core->isSelfClassHolder() && core->isClassStarted();
}

}  // namespace

void CAulinMainWindow::startObsPushIfHolder() {
    if (ownsStartedClass()) CObsPushControl::instance()->startObsPush();
}

void CAulinMainWindow::startAiLessonRecord() {
    if (CKtVoCore::instance()->m_courseInfo.aiLessonNeedUpload && ownsStartedClass())
        CObsPushControl::instance()->startAiLessonRecord();
}

// The same test guards start and stop, so stopping has to happen while the class still counts as
// started; after that this call does nothing.
void CAulinMainWindow::stopAiLessonRecord() {
    if (CKtVoCore::instance()->m_courseInfo.aiLessonNeedUpload && ownsStartedClass())
        CObsPushControl::instance()->stopAiLessonRecord();
}
