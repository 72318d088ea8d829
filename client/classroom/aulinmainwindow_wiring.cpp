// The ties between the courseware page, the board palette, the signalling,
// the student list and the window, made once while the window is built, with
// the short reactions of the window; and the test mode's developer hook.
#include "aulinmainwindow.h"
#include "windowcalllog.h"

#include "canswermachinemanager.h"
#include "canswerrankmanager.h"
#include "cblackboardmanager.h"
#include "cclassroomexammanager.h"
#include "ccompetitiveanswermanager.h"
#include "ccoursewarewidget.h"
#include "cgrouproommanager.h"
#include "classroomtracking.h"
#include "cmediaplayermanager.h"
#include "core/csocketcontrol.h"
#include "core/socketquittype.h"
#include "coveredmsgwidget.h"
#include "cpalettewidget.h"
#include "crandomselectionmanager.h"
#include "cspumanager.h"
#include "cstudentlistwidget.h"
#include "cstudenttoolswidget.h"
#include "ctimermanager.h"
#include "mainprocesstest.h"
#include "quizenums.h"
#include "session/ktvocore.h"
#include "toastmessage.h"
#include "uifeatures.h"
#include "trackreporter.h"

#include <QDebug>
#include <QKeyEvent>
#include <QPushButton>

CMainProcessTest* CAulinMainWindow::processTest() const {
    return m_processTest.data();
}

void CAulinMainWindow::startProcessTest() {
    logWindowCall("startProcessTest");
    if (!m_processTest) m_processTest = new CMainProcessTest(this);
    m_processTest->runCase(1);
}

// Build step of the courseware area: the palette's ties (teacher and tutor)
// and, for every role, the signalling's courseware messages.
void CAulinMainWindow::tieCoursewareAndPalette() {
    CCoursewareWidget* courseware = m_coursewareWidget;
    if (!courseware) return;
    connect(courseware, &CCoursewareWidget::sigCloseAnswerRank, this,
            [] { CAnswerRankManager::instance()->closeAnswerRank(); });
    if (CPaletteWidget* palette = m_paletteWidget) {
        connect(courseware, &CCoursewareWidget::sigOrxPageNoGet, palette,
                &CPaletteWidget::onOrxPageNumUpdate, Qt::QueuedConnection);
        connect(courseware, &CCoursewareWidget::sigPptSwitchPage, palette,
                &CPaletteWidget::onCoursePageChanged, Qt::QueuedConnection);
        connect(courseware, &CCoursewareWidget::sigGetCurrentPalettMsg, palette,
                &CPaletteWidget::onGetCurrentPaletteMsg, Qt::QueuedConnection);
        connect(palette, &CPaletteWidget::sendPaletteMessage, courseware,
                &CCoursewareWidget::onSendPaletteMessage, Qt::QueuedConnection);
        connect(this, &CAulinBaseWindow::sigSendJsMessageToWebView, courseware,
                &CCoursewareWidget::onSendJsMessageToWebView, Qt::QueuedConnection);
        connect(palette, &CPaletteWidget::CoursewareInfoUpdate, this,
                &CAulinMainWindow::onCoursewareInfoUpdate, Qt::QueuedConnection);
        connect(palette, &CPaletteWidget::sendOrxMessage, this, &CAulinMainWindow::onOrxMessage,
                Qt::QueuedConnection);
        connect(palette, &CPaletteWidget::sigShowFromAnswer, this,
                &CAulinMainWindow::onShowFromAnswer);
        connect(palette, &CPaletteWidget::sigMediaPlay, this,
                &CAulinMainWindow::onPaletteMediaPlay);
        connect(palette, &CPaletteWidget::sigOrxEmpty, this, &CAulinMainWindow::onOrxEmptyNotify);
        connect(courseware, &CCoursewareWidget::sigClassroomExamStatusChanged, palette,
                &CPaletteWidget::onUpdateAnswerBtnStatus);
        connect(palette, &CPaletteWidget::sigShowCompetitiveAnswer, this,
                &CAulinMainWindow::onShowCompetitiveAnswerTool);
        connect(palette, &CPaletteWidget::sigUserTimer, this, &CAulinMainWindow::onUserTimer,
                Qt::QueuedConnection);
        // The request hub's exam paper, answer state and tool-panel requests.
        Uifeatures* hub = Uifeatures::instance();
        connect(hub, &Uifeatures::sigViewExamInfo, courseware,
                &CCoursewareWidget::sendIssueExamPaperToJs);
        connect(hub, &Uifeatures::sigUpdateAnswerState, palette,
                &CPaletteWidget::onFormAnswerStatusChanged);
        connect(hub, &Uifeatures::sigCloseToolPanel, palette, &CPaletteWidget::closeToolPanel);
        // The goods popup lives below the hub: it is told how to close the panel.
        CSpuManager::instance()->setSettingClosedHandler(
            [] { emit Uifeatures::instance()->sigCloseToolPanel(); });
    }
    connect(CSocketControl::instance(), &CSocketControl::sigSendOrxMessage, this,
            &CAulinMainWindow::onOrxMessage, Qt::QueuedConnection);
}

// Build step of the stage bar (teacher and tutor).
void CAulinMainWindow::tieExamAndSelfStudy() {
    if (!m_coursewareWidget) return;
    connect(m_coursewareWidget, &CCoursewareWidget::sigClassroomExamStatusChanged, this,
            &CAulinMainWindow::onHolderExamStatusChanged);
    connect(m_coursewareWidget, &CCoursewareWidget::sigSelfStudyRoomStatusChanged, this,
            &CAulinMainWindow::onSelfStudyRoomStatusChanged);
}

// Build step of the student list.
void CAulinMainWindow::tieUserInfoAndToken() {
    connect(Uifeatures::instance(), &Uifeatures::sigGetUserInfoById, this,
            &CAulinMainWindow::onGetUserInfoById);
    if (m_coursewareWidget)
        connect(m_coursewareWidget, &CCoursewareWidget::sigClassroomExamStatusChanged, this,
                &CAulinMainWindow::onExamStatusChanged);
    connect(this, &CAulinMainWindow::sigTokenExpired, this, &CAulinMainWindow::onTokenExpired);
    if (m_paletteWidget && m_studentListWidget)
        connect(m_studentListWidget, &CStudentListWidget::sigkeyPress, this,
                &CAulinMainWindow::onStudentListKeyPress);
}

// The student list's record of the user, or an empty one.
void CAulinMainWindow::onGetUserInfoById(const QString& userId) {
    const KtUserInfo* user = m_studentListWidget ? m_studentListWidget->findUser(userId) : nullptr;
    emit Uifeatures::instance()->sigUpdateUserInfo(user ? *user : KtUserInfo());
}

void CAulinMainWindow::onOrxMessage(const QString& type, const QString& data) {
    CMediaPlayerManager::instance()->closeCoursewarePlayers();
    if (m_coursewareWidget) m_coursewareWidget->onSendPaletteMessage(type, data);
}

void CAulinMainWindow::onShowFromAnswer() {
    const int mode = m_paletteWidget ? m_paletteWidget->answerMode() : 0;
    if (mode == 1)
        showQuestionSetting(true, QuestionCategory::SINGLE);
    else
        showAnswerResult(true, static_cast<AnswerState>(mode));
    ClassroomTracking::track(QStringLiteral("xw_ls_dtqtj"));
}

void CAulinMainWindow::onPaletteMediaPlay(const MediaInfo& media) {
    if (!m_coursewareWidget) return;
    CMediaPlayerManager* players = CMediaPlayerManager::instance();
    if (players->isAudioMedia(media)) {
        CTrackReporter::instance()->track(QStringLiteral("open_player_audio_res"),
                                          QStringLiteral("0000"));
    } else if (CKtVoCore::instance()->isClassroomExamStarted()) {
        CToastMessage::showToast(QStringLiteral("考试进行中，暂不允许播放视频"),
                                 CToastMessage::NOTICE, this, 3000);
        return;
    } else {
        CTrackReporter::instance()->track(QStringLiteral("open_player_video_res"),
                                          QStringLiteral("0000"));
    }
    MediaInfo info = media;
    players->openMediaFromSignal(info, coursewareGlobalRect(), this, true);
    lowerToolWindows();
}

void CAulinMainWindow::onShowCompetitiveAnswerTool() {
    showCompetitiveAnswer(true, CompeteStatus::READY, nullptr);
    ClassroomTracking::track(QStringLiteral("classroom_responder"));
}

void CAulinMainWindow::endQuizForRoom(bool onlyRunning) {
    const int seq = CKtVoCore::instance()->m_currentQuestion.questionSeq;
    if (onlyRunning && seq <= 0) return;
    CAnswerMachineManager* answers = CAnswerMachineManager::instance();
    answers->closeQuestionSetting();
    answers->closeAnswerResult();
    answers->closeAnswerPanel();
    answers->closePanelBar();
    answers->closePublishPanel();
    CSocketControl::instance()->endQuestion(seq);
}

void CAulinMainWindow::muteAllByButton() {
    if (!m_btMuteAllMic) return;
    m_btMuteAllMic->setChecked(true);
    emit m_btMuteAllMic->clicked(true);
}

void CAulinMainWindow::onHolderExamStatusChanged() {
    CKtVoCore* core = CKtVoCore::instance();
    if (!core->isClassroomExamStarted()) return;
    endQuizForRoom(true);
    CMediaPlayerManager::instance()->closeVideoPlayer();
    if (!core->isSelfStudent()) {
        forceStepdownUserOnWall();
        if (m_paletteWidget) m_paletteWidget->closeRedPacketsDialog();
    }
    if (m_studentListWidget) m_studentListWidget->onSetAutoOnTableOpen(false);
    muteAllByButton();
}

void CAulinMainWindow::onSelfStudyRoomStatusChanged(bool opened) {
    CKtVoCore* core = CKtVoCore::instance();
    if (opened) {
        if (core->isSelfTeacher() && core->isSelfClassHolder()) {
            if (CRandomSelectionManager::instance()->isRandomSelectionShown())
                CSocketControl::instance()->closeSelector();
            if (CCompetitiveAnswerManager::instance()->isCompetitiveAnswerOpen())
                CSocketControl::instance()->closeCompetitiveAnswer();
        }
        endQuizForRoom(false);
        CMediaPlayerManager::instance()->closeClassPlayers();
        CClassroomExamManager* exams = CClassroomExamManager::instance();
        exams->closeClassroomExam();
        exams->closeExamCorrecting();
        exams->closeCorrectingPanel();
        CBlackBoardManager::instance()->closeBlackBoard();
        if (m_studentToolsWidget) m_studentToolsWidget->closeTimer();
        CTimerManager::instance()->closeTimer();
        if (!core->isSelfStudent()) {
            forceStepdownUserOnWall();
            if (m_paletteWidget) m_paletteWidget->closeRedPacketsDialog();
        }
        if (m_studentListWidget) m_studentListWidget->onSetAutoOnTableOpen(false);
        muteAllByButton();
    } else {
        CGroupRoomManager::instance()->clearStudyModuleStatus();
    }
    if (m_paletteWidget) {
        m_paletteWidget->setSelfStudying(opened);
        // Locked while the self-study room is open.
        m_paletteWidget->setResourceLibraryEnabled(opened);
        emit m_paletteWidget->sigUpdateBtStatus();
    }
}

void CAulinMainWindow::onExamStatusChanged() {
    if (m_paletteWidget) {
        emit m_paletteWidget->sigClassroomExamStatusChanged();
        emit m_paletteWidget->sigUpdateBtStatus();
    }
    CGroupRoomManager::instance()->requestExamCommittedList();
    CBlackBoardManager::instance()->closeBlackBoardForExam();
}

void CAulinMainWindow::onTokenExpired() {
    qWarning() << "classroom: access token expired";
    m_socketState = SOCKET_CLOSED;
    showCoveredMsgWidget(CCoveredMsgWidget::COVERED_LOGIN_EXPIRED, QString());
    CSocketControl::instance()->quit(SocketQuitType::TOKEN_ERROR);
}

void CAulinMainWindow::onStudentListKeyPress(int which) {
    if (which != 0 && which != 1) {
        qInfo() << "student list key" << which << "has no use in the classroom";
        return;
    }
    if (!m_paletteWidget) return;
    QKeyEvent key(QEvent::KeyPress, which == 1 ? Qt::Key_Right : Qt::Key_Left, Qt::NoModifier);
    m_paletteWidget->handlePageKey(&key);
}
