// The small window operations that the recording, exam, group-room,
// self-study and PK handlers call: feature windows over the classroom, the
// team-class windows, the group-room view and the PK layout.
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

#include <QDebug>

CStudentListWidget* CAulinMainWindow::studentListWidget() const {
    return m_studentListWidget;
}

void CAulinMainWindow::setStudentListWidget(CStudentListWidget* w) {
    m_studentListWidget = w;
}

CCameraDisplayWidget* CAulinMainWindow::lecturerCamera() const {
    return m_lecturerCamera;
}

void CAulinMainWindow::setLecturerCamera(CCameraDisplayWidget* w) {
    m_lecturerCamera = w;
}

QList<CCameraDisplayWidget*> CAulinMainWindow::studentCameras() const {
    return m_studentCameras;
}

void CAulinMainWindow::setStudentCameras(const QList<CCameraDisplayWidget*>& tiles) {
    m_studentCameras = tiles;
}

void CAulinMainWindow::setRealTimeVoiceWidget(CRealTimeVoiceWidget* w) {
    m_realTimeVoiceWidget = w;
}

void CAulinMainWindow::setHandsUpToolWidget(CHandsupToolWidget* w) {
    m_handsUpToolWidget = w;
}

void CAulinMainWindow::setStudentToolsWidget(CStudentToolsWidget* w) {
    m_studentToolsWidget = w;
}

void CAulinMainWindow::setClassSortListWidget(CClassSortListWidget* w) {
    m_classSortListWidget = w;
}

void CAulinMainWindow::setPaletteWidget(CPaletteWidget* w) {
    m_paletteWidget = w;
}

CSpecifyStyleButton* CAulinMainWindow::helpButton() const {
    return m_btHelp;
}

void CAulinMainWindow::setHelpButton(CSpecifyStyleButton* w) {
    m_btHelp = w;
}

void CAulinMainWindow::setSwitchToTutorButton(QWidget* w) {
    m_btSwitchToTutor = w;
}

QList<CCameraDisplayWidget*> CAulinMainWindow::aiVoiceCameras() const {
    return m_aiVoiceCameras;
}

CKtVoAiBackupPlayer* CAulinMainWindow::backupAiPlayer() const {
    return m_backupAiPlayer;
}

CTeamClassWidget* CAulinMainWindow::teamClassWidget() const {
    return m_teamClassWidget;
}

CSystemTeamClassWidget* CAulinMainWindow::systemTeamClassWidget() const {
    return m_systemTeamClassWidget;
}

CBriefCoveredMsgWidget* CAulinMainWindow::answerRankOverlay() const {
    return m_answerRankOverlay;
}

QRect CAulinMainWindow::windowGlobalRect() const {
    return QRect(mapToGlobal(QPoint(0, 0)), size());
}

QRect CAulinMainWindow::coursewareGlobalRect() const {
    if (!m_coursewareWidget) return QRect();
    return QRect(m_coursewareWidget->mapToGlobal(QPoint(0, 0)), m_coursewareWidget->size());
}

void CAulinMainWindow::showClassroomExam(bool show, const ExamSettingInfo* exams) {
    CClassroomExamManager* exam = CClassroomExamManager::instance();
    if (show && exams)
        exam->showClassroomExam(*exams, windowGlobalRect(), this);
    else if (!show)
        exam->closeClassroomExam();
}

void CAulinMainWindow::showExamCorrecting(bool show, const BlankAnswerInfo* info) {
    CClassroomExamManager* exam = CClassroomExamManager::instance();
    if (show && info)
        exam->showExamCorrecting(*info, windowGlobalRect(), this);
    else if (!show)
        exam->closeExamCorrecting();
}

void CAulinMainWindow::showCorrectingPanel(bool show, const UserAnswerInfo* info) {
    CClassroomExamManager* exam = CClassroomExamManager::instance();
    if (show && info)
        exam->showCorrectingPanel(*info, windowGlobalRect(), this);
    else if (!show)
        exam->closeCorrectingPanel();
}

void CAulinMainWindow::showStudyTaskSetting(bool show) {
    CStudyRoomManager* study = CStudyRoomManager::instance();
    if (show)
        study->showStudyTaskSetting(windowGlobalRect(), this);
    else
        study->closeStudyTaskSetting();
}

void CAulinMainWindow::showAnswerRank(const AnswerRankInfo& info) {
    if (!m_coursewareWidget) return;
    CAnswerRankManager::instance()->showAnswerRank(info, coursewareGlobalRect(), this);
}

void CAulinMainWindow::showAnswerRankOverlay(const AnswerRankInfo& info) {
    CAnswerRankManager::instance()->closeAnswerRank();
    if (m_answerRankOverlay) m_answerRankOverlay->closeWidget();
    auto* overlay = new CBriefCoveredMsgWidget(CBriefCoveredMsgWidget::WidgetType_AnswerRank, this);
    overlay->setAnswerRank(info);
    connect(this, &CAulinMainWindow::sigMainWindowPosChange, overlay,
            &CBriefCoveredMsgWidget::onMainWindowPosChange);
    m_answerRankOverlay = overlay;  // the guarded pointer forgets it when it goes
    CAnswerRankManager::instance()->showAnswerRank(info, coursewareGlobalRect(), this);
    if (isMinimized()) {
        showNormal();
        activateWindow();
    }
    BriefCoveredMsg msg;
    msg.type = CBriefCoveredMsgWidget::WidgetType_AnswerRank;
    overlay->showWidget(msg);
}

void CAulinMainWindow::updateClassRank(const RankInfo& rank, int tab) {
    if (!m_classSortListWidget) return;
    if (m_classSortListWidget->updateRankInfo(rank, tab)) m_classSortListWidget->setRankPageState(2);
}

void CAulinMainWindow::showBlackBoard(int page, int mode) {
    CBlackBoardManager::instance()->showBlackBoard(page, mode, this);
}

void CAulinMainWindow::closeBlackBoard() {
    CBlackBoardManager::instance()->closeBlackBoard();
}

void CAulinMainWindow::switchBlackBoard(int page, int mode) {
    CBlackBoardManager::instance()->switchBlackBoard(page, mode);
}

void CAulinMainWindow::showCenterTip(const QString& text) {
    CMessageTip* tip = CGlobalMessageTipManage::instance()->messageTip(this, CMessageTip::INFO);
    if (!tip) return;
    tip->setTopOffset(height() / 2 - 15);
    tip->showTip(text, this, true, CMessageTip::INFO);
    tip->raise();
}

void CAulinMainWindow::startPlayBackupAiLesson(const QString& url, qint64 positionMs) {
    qInfo().noquote() << "startPlayBackupAiLesson:" << KtVoCore::redactAccessToken(url)
                      << positionMs;
    if (!m_backupAiPlayer) {
        m_backupAiPlayer = new CKtVoAiBackupPlayer(this);
        m_backupAiPlayer->setGeometry(rect());
    }
    m_backupAiPlayer->play(url, positionMs);
    m_backupAiPlayer->show();
    m_backupAiPlayer->raise();
}

void CAulinMainWindow::refreshStudentItems() {
    if (m_studentListWidget) m_studentListWidget->refreshItems();
    CGroupRoomManager::instance()->refreshSeatList();
}

void CAulinMainWindow::closeClassTools() {
    CTimerManager::instance()->closeTimer();
    if (m_paletteWidget) m_paletteWidget->closeRedPacketsDialog();
    CMusterRosterManager::instance()->closeMusterRoster();
    showClassroomExam(false);
    closeBlackBoard();
    CCompetitiveAnswerManager::instance()->closeCompetitiveAnswer();
    CRandomSelectionManager::instance()->closeRandomSelection();
    CMediaPlayerManager::instance()->closeClassPlayers();
    CVideoPKManager::instance()->closePKSelection();
    CAnswerMachineManager::instance()->closeQuestionSetting();
    if (m_studentListWidget) m_studentListWidget->closeHandsUpList();
}

void CAulinMainWindow::resetHandsUp() {
    if (m_studentToolsWidget && CKtVoCore::instance()->isSelfStudent())
        m_studentToolsWidget->showHandsDown();
    if (m_handsUpToolWidget) m_handsUpToolWidget->setHandsUpCount(0, 0);
}

void CAulinMainWindow::leaveGroupRoom() {
    if (!CKtVoCore::instance()->isSelfTutor())
        showCoveredMsgWidget(CCoveredMsgWidget::COVERED_GROUP_ROOM,
                             QStringLiteral("正在退出小组教室..."));
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    const bool wasIn = rooms->isInDrillRoom();
    rooms->clearDrillRoom();
    switchGroupRoomView(wasIn, false);
    closeClassTools();
    resetHandsUp();
    sendInitConnect(false);
}

void CAulinMainWindow::switchGroupRoomView(bool inDrillRoom, bool entering) {
    // The side tabs, the courseware windows and the theme of the group room
    // come with the layout; the handlers need the connecting state and tip.
    CKtVoCore* core = CKtVoCore::instance();
    qInfo() << "switchGroupRoomView:" << inDrillRoom << entering;
    if (core->isSelfTeacher()) {
        setGroupRoomConnecting(entering);
        return;
    }
    if (m_lecturerCamera) m_lecturerCamera->setInDrillRoom(entering && !inDrillRoom);
    if (core->isSelfStudent() && m_studentToolsWidget) m_studentToolsWidget->updateLessonState();
}

void CAulinMainWindow::setGroupRoomConnecting(bool connecting) {
    if (m_paletteWidget) m_paletteWidget->setGroupRoomConnecting(connecting);
}

void CAulinMainWindow::updatePKRunning() {
    if (m_paletteWidget) m_paletteWidget->setVideoPKRunning(CVideoPKManager::instance()->isPKMode());
}

void CAulinMainWindow::moveCoursewarePage(bool belowTiles) {
    if (!m_coursewareWidget) return;
    const UIMessage& ui = CKtVoCore::instance()->m_uiMessage;
    m_coursewareWidget->move(ui.boardLeft, belowTiles ? ui.tilesTop : ui.boardTop);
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
    widget->setGeometry(0, 0, width(), height());
    widget->show();
    widget->raise();
    setHelpButtonInactive(true);
    if (QWidget* bar = titleBar()) bar->raise();
}

void CAulinMainWindow::setHelpButtonInactive(bool inactive) {
    if (m_btHelp) m_btHelp->setInactive(inactive);
}

void CAulinMainWindow::setGroupSeatCount(int count) {
    if (count > 0) CKtVoCore::instance()->m_groupStudentCapacity = count;
    qInfo() << "setGroupSeatCount:" << count << "manual" << !m_teamClassWidget.isNull() << "system"
            << !m_systemTeamClassWidget.isNull() << "list" << !m_studentListWidget.isNull();
    // The team-class windows and the list's groups take the capacity once
    // their areas give them a setter; until then the log says who would.
}

void CAulinMainWindow::markUserOffTable(const QString& userId) {
    if (m_studentListWidget) m_studentListWidget->setUserOnTable(userId, false);
    CGroupRoomManager::instance()->setUserOnTable(userId, false);
}

void CAulinMainWindow::updatePkStageUsers(const QStringList& left, const QStringList& right,
                                          const QStringList& oldUsers, bool usersInfo) {
    // Who leaves the PK stage goes off the table; the seats themselves are
    // the PK manager's.
    const QStringList now = left + right;
    for (const QString& id : oldUsers)
        if (!now.contains(id)) markUserOffTable(id);
    qInfo() << "updatePkStageUsers:" << left.size() << right.size() << oldUsers.size()
            << usersInfo;
}
