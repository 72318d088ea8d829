// The window operations only the recording, exam, group-choosing and PK
// handlers call: the answer-rank overlay, the team-class windows, the help
// button's look and the PK stage users.
#include "aulinmainwindow.h"

#include "canswermachinemanager.h"
#include "canswerrankmanager.h"
#include "cblackboardmanager.h"
#include "cbriefcoveredmsgwidget.h"
#include "ccameradisplaywidget.h"
#include "cclassroomexammanager.h"
#include "cclasssortlistwidget.h"
#include "ccompetitiveanswermanager.h"
#include "cgrouproommanager.h"
#include "chandsuptoolwidget.h"
#include "cktvoaibackupplayer.h"
#include "cmediaplayermanager.h"
#include "cmusterrostermanager.h"
#include "coveredmsgwidget.h"
#include "cpalettewidget.h"
#include "crandomselectionmanager.h"
#include "crealtimevoicewidget.h"
#include "cstudentlistwidget.h"
#include "cstudenttoolswidget.h"
#include "cstudyroommanager.h"
#include "cteamclasswidget.h"
#include "ctimermanager.h"
#include "cvideopkmanager.h"
#include "globalmessagetipmanage.h"
#include "messagetip.h"
#include "net/logredaction.h"
#include "session/ktvocore.h"
#include "specifystylebutton.h"
#include "voclientglobal.h"

#include <QDebug>

// The list is returned by value, so changing the copy leaves the window's own list alone. The
// pointers in it are still the window's tiles.
QList<CCameraDisplayWidget*> CAulinMainWindow::aiVoiceCameras() const {
    return m_aiVoiceCameras;
}

CKtVoAiBackupPlayer* CAulinMainWindow::backupAiPlayer() const {
    return m_backupPlayer;
}

// showTeamClass creates this widget when it is first needed, so callers have to expect null.
CTeamClassWidget* CAulinMainWindow::teamClassWidget() const {
    return m_teamClassWidget;
}

CSystemTeamClassWidget* CAulinMainWindow::systemTeamClassWidget() const {
    return m_systemTeamClassWidget;
}

CBriefCoveredMsgWidget* CAulinMainWindow::answerRankOverlay() const {
    return m_answerRankOverlay;
}

// The panel methods that need a real area test m_coursewareWidget before they call this.
QRect CAulinMainWindow::coursewareGlobalRect() const {
    return VoClientGlobal::globalRect(m_coursewareWidget);
}

void CAulinMainWindow::showAnswerRankOverlay(const AnswerRankInfo& info) {
    CAnswerRankManager::instance()->closeAnswerRank();
    // The old overlay is closed before m_answerRankOverlay is overwritten, because afterwards this
    // method could no longer reach it.
    if (m_answerRankOverlay) m_answerRankOverlay->closeWidget();
    auto* overlay = new CBriefCoveredMsgWidget(CBriefCoveredMsgWidget::WidgetType_AnswerRank, this);
    overlay->setAnswerRank(info);
    // Dragging the window emits this signal from mouseMoveEvent, which keeps the overlay in step.
    // Qt drops the connection when the overlay is destroyed.
    connect(this, &CAulinMainWindow::sigMainWindowPosChange, overlay,
            &CBriefCoveredMsgWidget::onMainWindowPosChange);
    m_answerRankOverlay = overlay;  // the guarded pointer forgets it when it goes
    CAnswerRankManager::instance()->showAnswerRank(info, coursewareGlobalRect(), this);
    // The window is restored before the overlay is shown, so the ranking does not come up for a
    // minimised window.
    if (isMinimized()) {
        showNormal();
        activateWindow();
    }
    // The message carries just the type, as the ranking itself was handed over by setAnswerRank
    // above.
    BriefCoveredMsg msg;
    msg.type = CBriefCoveredMsgWidget::WidgetType_AnswerRank;
    overlay->showWidget(msg);
}

void CAulinMainWindow::showTeamClassWidget(const GroupAllocateStatusInfo& status) {
    showTeamClass(status, true);
}

void CAulinMainWindow::showSystemTeamClassWidget(const GroupAllocateStatusInfo& status) {
    showTeamClass(status, false);
}

void CAulinMainWindow::showTeamClass(const GroupAllocateStatusInfo& status, bool manual) {
    QWidget* widget = nullptr;
    if (manual) {
        if (!m_teamClassWidget) {
            // Each kind of widget is created once and then reused. The connection is made in the
            // same branch, since connecting on each call would run onEnterClassRoom twice for one
            // signal after the second show.
            m_teamClassWidget = new CTeamClassWidget(this);
            connect(m_teamClassWidget, &CTeamClassWidget::sigEnterClassRoom, this,
                    &CAulinMainWindow::onEnterClassRoom);
        }
        widget = m_teamClassWidget;
    } else {
        if (!m_systemTeamClassWidget) {
            m_systemTeamClassWidget = new CSystemTeamClassWidget(this);
            connect(m_systemTeamClassWidget, &CSystemTeamClassWidget::sigEnterClassRoom, this,
                    &CAulinMainWindow::onEnterClassRoom);
        }
        widget = m_systemTeamClassWidget;
    }
    qInfo() << "showTeamClass: manual" << manual << "groups" << status.allocatedStudentGroups.size()
            << "capacity" << status.groupStudentCapacity;
    // Set on each call, because the window may have changed size since the widget was last shown.
    // The widget is a child, so (0, 0) is the window's own corner.
    widget->setGeometry(0, 0, width(), height());
    if (manual)
        m_teamClassWidget->setGroupList(status);
    else
        m_systemTeamClassWidget->setGroupInfo(status);
    widget->show();
    widget->raise();
    setHelpButtonInactive(true);
    // The title bar is raised last. In the other order the widget, which fills the whole window,
    // would cover it.
    if (QWidget* bar = titleBar()) bar->raise();
}

QWidget* CAulinMainWindow::coursewareArea() const {
    return m_coursewareWidget.data();
}

void CAulinMainWindow::setHelpButtonInactive(bool inactive) {
    // The cast gives null for a missing button or one of another class, and the call then does
    // nothing.
    if (auto* help = qobject_cast<CSpecifyStyleButton*>(m_btHelp)) help->setInactive(inactive);
}

