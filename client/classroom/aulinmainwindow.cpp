#include "aulinmainwindow.h"

#include "api/ktnetworkrequest.h"
#include "canswermachinemanager.h"
#include "cchatemotionpanel.h"
#include "cchatwidget.h"
#include "cclassroomexammanager.h"
#include "ccoursewarewidget.h"
#include "cgrouproommanager.h"
#include "chatmutestate.h"
#include "cktagoracontrol.h"
#include "cktvoobscontrol.h"
#include "classroomtracking.h"
#include "cmusterrostermanager.h"
#include "cobspushcontrol.h"
#include "core/csocketcontrol.h"
#include "core/signalpayloads.h"
#include "coveredmsgwidget.h"
#include "cscreenshotmanager.h"
#include "cstudyroommanager.h"
#include "cteamrankmanager.h"
#include "cuploadermanager.h"
#include "cvideopkmanager.h"
#include "cwonderfulmoment.h"
#include "lastmiledelaywidget.h"
#include "forward/csocketforwardemitter.h"
#include "ktmessagebox.h"
#include "messagetip.h"
#include "net/networkdetection.h"
#include "session/ktvocore.h"
#include "shellutils.h"
#include "studytaskwindows.h"
#include "tablemiccontroller.h"
#include "trackreporter.h"
#include "uifeatures.h"
#include "winsystemmonitor.h"

#include <QDateTime>
#include <QDebug>
#include <QSettings>

namespace {

using ClassroomTracking::track;

// The fixed values of the test mode come from the program settings, group
// "login"; absent keys give empty texts and 0.
QString testSettingsPath() {
    return CKtVoCore::instance()->getLocalSettingsFilePath();
}

QString testText(QSettings& s, const char* key) {
    return s.value(QStringLiteral("login/") + QLatin1String(key)).toString();
}

int testNumber(QSettings& s, const char* key) {
    return s.value(QStringLiteral("login/") + QLatin1String(key), 0).toInt();
}

}  // namespace

CAulinMainWindow::CAulinMainWindow(QWidget* parent) : CAulinBaseWindow(parent) {
    CKtVoCore* core = CKtVoCore::instance();
    m_payloadDeleter = [](SignalEventType code, void* data) { deleteSignalPayload(code, data); };
    setRankBoardProbe(nullptr);
    m_courseTimer.setInterval(1000);
    m_courseTimer.setSingleShot(false);
    m_courseTimer.setTimerType(Qt::PreciseTimer);

    core->m_mainWindow = this;
    IClassroomWindow::setCurrent(this, this);
    core->m_groupStudentCapacity = 6;
    // The study-room manager makes its task windows through these.
    StudyTaskWindows::install();
    setFocusPolicy(Qt::StrongFocus);

    const bool testMode = core->m_loginInfo.useConfigLoginForTest;
    if (testMode) fillTestSession();
    updateSelfRoleInfo();
    initUI();

    m_messageTip = new CMessageTip(this, CMessageTip::WRONG);
    m_messageTip->setCloseOnTimeout(false);
    m_messageTip->setTopOffset(5);
    m_messageTip->hide();
    connect(&m_courseTimer, &QTimer::timeout, this, &CAulinMainWindow::onCourseTimerTimeout);

    connectSignals();

    if (core->isSelfTeacher()) {
        connect(CKtVoOBSControl::instance(), &CKtVoOBSControl::sigMessage, this,
                &CAulinMainWindow::onReceivedOBSMessage);
        connect(CObsPushControl::instance(), &CObsPushControl::sigObsPushResult, this,
                &CAulinMainWindow::onObsPushResult);
        if (!core->isAiLesson() && !m_wonderfulMoment)
            m_wonderfulMoment = new CWonderfulMoment(this);
    }
    if (core->isSelfTeacher() || core->isSelfTutor()) {
        if (!m_chatMuteState) m_chatMuteState = std::make_unique<CChatMuteState>();
        if (core->m_appConfig.serverConfig.getWhiteboardMsgOptimize())
            CSocketForwardEmitter::instance()->start();
    }
    if (core->isSelfTutor() && CKtNetworkRequest::instance())
        connect(CKtNetworkRequest::instance(), &CKtNetworkRequest::sigLectureResult, this,
                &CAulinMainWindow::onLectureResult, Qt::DirectConnection);

    m_networkAvailable = CNetworkDetection::instance()->getCurNetworkStatus();
    if (m_networkAvailable) {
        m_socketState = SOCKET_CONNECTING;
        if (!testMode) {
            showCoveredMsgWidget(CCoveredMsgWidget::COVERED_ENTERING_CLASS, QString());
            onConnectSocketServer();
        }
    } else {
        if (m_lastmileDelayWidget) m_lastmileDelayWidget->setNetworkAvailable(false);
        showCoveredMsgWidget(CCoveredMsgWidget::COVERED_NO_NETWORK, QString());
    }

    track(QStringLiteral("lstart"));
    if (CKtNetworkRequest* request = CKtNetworkRequest::instance()) {
        request->getWorkOrderEnvRequire();
        request->getTicketDetail();
        if (core->isSelfStudent()) request->queryAllIndexQuestion();
    }
    track(QStringLiteral("screnres"));
    if (testMode) fillTestGroups();
}

CAulinMainWindow::~CAulinMainWindow() {
    disconnect();
    m_courseTimer.stop();
    if (CKtVoCore::instance()->m_mainWindow == this) CKtVoCore::instance()->m_mainWindow = nullptr;
    IClassroomWindow::clearCurrent(this);
}

void CAulinMainWindow::connectSignals() {
    CKtVoCore* core = CKtVoCore::instance();
    CKtAgoraControl* agora = CKtAgoraControl::instance();
    if (CKtNetworkRequest* request = CKtNetworkRequest::instance()) {
        // Protected slots of the service object: connected by name.
        connect(this, SIGNAL(sigRequestIsRecordNormal()), request, SLOT(onRequestIsRecordNormal()));
        connect(this, SIGNAL(sigRequestIsAiNormal()), request, SLOT(onRequestIsAiNormal()));
        connect(request, &CKtNetworkRequest::sigShowWorkChat, this,
                [this](const GetTicketInfo& ticket) {
                    onSetWorkOrderChatVisible(true, ticket.chatInfo);
                });
        connect(request, &CKtNetworkRequest::sigCourseRequestFinished, this, [this] {
            CKtVoCore* c = CKtVoCore::instance();
            if (m_socketState == SOCKET_CONNECTED) onCourseRequestFinished();
            const int type = c->isAiLesson()      ? 3
                             : c->isBigLesson()   ? 0
                             : c->isSmallLesson() ? 2
                                                  : 0;
            const int docs = c->m_courseWareInfo.documents.size();
            track(QStringLiteral("lcsfi"),
                  {{QStringLiteral("type"), QString::number(type)},
                   {QStringLiteral("courseProcess"), c->m_courseInfo.progress},
                   {QStringLiteral("DocCnt"), QString::number(docs)}});
        });
        connect(request, &CKtNetworkRequest::sigCourseRequestSyncOrxFinished, this, [] {
            const CourseWareInfo& courseware = CKtVoCore::instance()->m_courseWareInfo;
            OrxSyncInfo sync;
            sync.orxInfo = courseware.orxInfo;
            sync.orxUrl = courseware.orxUrl;
            CSocketControl::instance()->teacherSyncOrx(sync);
        });
        if (core->isSelfStudent())
            connect(request, &CKtNetworkRequest::sigNeedSubmitFeedback, this,
                    &CAulinMainWindow::onNeedSubmitFeedback);
        connect(request, &CKtNetworkRequest::sigCourseRequestError, this, [](int code) {
            track(QStringLiteral("faillcsf"));
            track(QStringLiteral("class_joinFail"),
                  {{QStringLiteral("code"), QStringLiteral("json_int|%1").arg(code)},
                   {QStringLiteral("msg"), QString()}});
        });
    }
    connect(CNetworkDetection::instance(), &CNetworkDetection::sigNetworkStatusChanged, this,
            &CAulinMainWindow::onNetworkStatusChanged);
    connect(CSocketControl::instance(), &CSocketControl::sigSignalResponse, this,
            &CAulinMainWindow::onSignalResponse,
            static_cast<Qt::ConnectionType>(Qt::AutoConnection | Qt::UniqueConnection));
    connect(agora, &CKtAgoraControl::sigCheckMainThreadRun, this,
            &CAulinMainWindow::onAgoraCheckMainThreadRun);
    connect(agora, &CKtAgoraControl::sigAgoraImageRender, this,
            &CAulinMainWindow::onAgoraImageRender, Qt::QueuedConnection);
    connect(agora, &CKtAgoraControl::sigAudioVolumeIndication, this,
            &CAulinMainWindow::onAudioVolumeIndication);
    connect(agora, &CKtAgoraControl::sigAgoraStateChanged, this,
            &CAulinMainWindow::onAgoraStateChanged);
    connect(agora, &CKtAgoraControl::sigAgoraTrackStatic, this,
            &CAulinMainWindow::onAgoraTrackStatic);
    connect(agora, &CKtAgoraControl::sigNetworkState, this, &CAulinMainWindow::onAgoraNetworkState);
    connect(agora, &CKtAgoraControl::sigAgoraNetworkTypeChanged, this,
            &CAulinMainWindow::onAgoraNetworkTypeChanged);
    connect(agora, &CKtAgoraControl::sigAgoraLeaveChannel, this,
            &CAulinMainWindow::onAgoraLeaveChannel);
    connect(agora, &CKtAgoraControl::sigAgoraJoinChannel, this,
            &CAulinMainWindow::onAgoraJoinChannel);
    connect(agora, &CKtAgoraControl::sigAgoraEventNotify, this,
            [](int uid, int type) { CTrackReporter::instance()->trackMediaTiming(uid, type); });
    connect(
        core, &CKtVoCore::sigCrashNotify, this,
        [] {
            track(QStringLiteral("appCrash"),
                  {{QStringLiteral("crashTime"),
                    QStringLiteral("json_int|%1").arg(QDateTime::currentSecsSinceEpoch())},
                   {QStringLiteral("cause"), QStringLiteral("default")},
                   {QStringLiteral("type"), QStringLiteral("0")}});
            CTrackReporter::instance()->flush();
        },
        Qt::DirectConnection);
    connect(agora, &CKtAgoraControl::sigAgoraStreamEvent, this,
            [](const QString& eventId, const QString& uid) {
                track(eventId, {{QStringLiteral("uid"), uid}});
            });
    connect(agora, &CKtAgoraControl::sigAgoraSubscribeEvent, this,
            [](const QString& eventId, const QString& fromUser, const QString& fromRole) {
                track(eventId, {{QStringLiteral("from_user_id"), fromUser},
                                {QStringLiteral("from_user_role"), fromRole}});
            });

    connect(Uifeatures::instance(), &Uifeatures::sigCurMicDeviceIdChanged, this,
            &CAulinMainWindow::onCurMicDeviceIdChanged);
    if (!core->isSelfStudent()) {
        CTableMicController* mics = CTableMicController::instance();
        connect(mics, &CTableMicController::sigUserStepUp, this, &CAulinMainWindow::onUserStepUp,
                Qt::QueuedConnection);
        connect(mics, &CTableMicController::sigUserStepDown, this,
                &CAulinMainWindow::onUserStepDown, Qt::QueuedConnection);
    }

    CScreenShotManager* screenshots = CScreenShotManager::instance();
    connect(screenshots, &CScreenShotManager::sigScreenshotMin, this,
            &CAulinMainWindow::onScreenshotMin);
    connect(screenshots, &CScreenShotManager::sigScreenshotMax, this,
            &CAulinMainWindow::onScreenshotMax);
    connect(this, &CAulinMainWindow::sigwindowMin, screenshots,
            &CScreenShotManager::onwindowMinToImageToolHide, Qt::QueuedConnection);
    connect(this, &CAulinMainWindow::sigWindowMax, screenshots,
            &CScreenShotManager::onWindowMaxToImageToolShow, Qt::QueuedConnection);
    connect(CUploaderManager::instance(), &CUploaderManager::sigRecordNormalQuitClassroom, this,
            &CAulinMainWindow::onBackToClassOut);

    connectFeatureSignals();

    m_systemMonitor = new WINSystemMonitor(this);
    connect(m_systemMonitor, &WINSystemMonitor::sigSystemWillSleep, this,
            [] { CSocketControl::instance()->quit(SocketQuitType::SYSTEM_SLEEP); });
    connect(m_systemMonitor, &WINSystemMonitor::sigSystemWakeUp, this,
            &CAulinMainWindow::onConnectSocketServer);
}

void CAulinMainWindow::fillTestSession() {
    CKtVoCore* core = CKtVoCore::instance();
    QSettings s(testSettingsPath(), QSettings::IniFormat);
    CourseInfo& course = core->m_courseInfo;
    course.classId = testNumber(s, "test_class_id");
    course.lessonId = testNumber(s, "test_lesson_id");
    course.prodId = testText(s, "test_prod_id");
    core->m_loginInfo.selfUser.userId = testText(s, "test_user_id");
    core->m_loginInfo.selfUser.name = testText(s, "test_user_name");
    core->m_loginInfo.accessToken = testText(s, "test_access_token");
    course.progress = QStringLiteral("IN_LESSON");
    course.realmStage = QStringLiteral("LESSON_STARTED");
    course.teacher.userId = testText(s, "test_teacher_id");
    course.teacher.name = testText(s, "test_teacher_name");
    course.tutor.userId = testText(s, "test_tutor_id");
    course.tutor.name = testText(s, "test_tutor_name");
    course.stuCount = testNumber(s, "test_stu_count");
    course.signOnCount = testNumber(s, "test_sign_on_count");
    qInfo() << "classroom test mode: lesson" << course.lessonId << "user"
            << core->m_loginInfo.selfUser.userId;
}

void CAulinMainWindow::fillTestConnectSession() {
    CKtVoCore* core = CKtVoCore::instance();
    QSettings s(testSettingsPath(), QSettings::IniFormat);
    core->m_courseInfo.lessonId = testNumber(s, "test_connect_lesson_id");
    core->m_loginInfo.role = QStringLiteral("TEACHER");
    core->m_loginInfo.accessToken = testText(s, "test_connect_access_token");
}

void CAulinMainWindow::updateSelfRoleInfo() {
    CKtVoCore* core = CKtVoCore::instance();
    if (core->isSelfTeacher())
        core->m_courseInfo.teacher = core->m_loginInfo.selfUser;
    else if (core->isSelfTutor())
        core->m_courseInfo.tutor = core->m_loginInfo.selfUser;
}

void CAulinMainWindow::quitClassroom(bool quitApp, bool logout) {
    qInfo() << "quitClassroom:" << quitApp << logout << m_isQuitting;
    if (m_isQuitting) return;
    CKtVoCore* core = CKtVoCore::instance();
    core->m_mainWindow = nullptr;
    IClassroomWindow::clearCurrent(this);
    m_isQuitting = true;
    delete m_wonderfulMoment;

    CKtAgoraControl::instance()->setLoopbackEnable(false);
    if (quitApp) core->setEyeProtectionMode(false);

    if (core->isSelfTeacher()) {
        if (core->m_courseInfo.aiLessonNeedUpload && core->isSelfClassHolder() &&
            core->isClassStarted())
            CObsPushControl::instance()->stopAiLessonRecord();
        CObsPushControl::instance()->stopObsPush();
        track(QStringLiteral("loreend"));
    }
    if (core->isSelfStudent()) {
        CAnswerMachineManager* answers = CAnswerMachineManager::instance();
        // The draft first: a closed panel is forgotten, and its answers with it.
        answers->saveAnswerPanelDraft();
        answers->closeAnswerPanel();
        answers->closePublishPanel();
        answers->closePanelBar();
    } else {
        if (core->m_appConfig.serverConfig.getWhiteboardMsgOptimize())
            CSocketForwardEmitter::instance()->stop();
        closeTeacherWindows();
        CStudyRoomManager::instance()->reset();
    }
    CVideoPKManager::instance()->resetPK();
    if (m_chatWidget) m_chatWidget->releaseWebView();
    if (m_coursewareWidget) {
        m_coursewareWidget->releaseWebView();
        m_coursewareWidget = nullptr;
    }

    stopClass(quitApp ? SocketQuitType::QUIT_CLASSROOM : SocketQuitType::MANUAL);
    emit sigQuitClassroom(quitApp, m_lessonCompleted, logout);

    core->m_currentQuestion.clear();
    core->m_classroomExam.clear();
    CourseInfo& course = core->m_courseInfo;
    course.clear();
    // The record keeps everything but the ids; the next lesson of this run
    // must not start with this one's state, room or lecturers.
    course.progress = CourseInfo().progress;
    course.realmStage = CourseInfo().realmStage;
    course.teacher = KtUserInfo();
    course.tutor = KtUserInfo();
    course.tutors.clear();
    course.rtcRoom = RtcRoomInfo();
    course.onTableUsers.clear();
    course.onWallUsers.clear();
    core->m_courseWareInfo.clear();
    core->m_studyRoomData.clear();
    core->m_currentStudyRoom.clear();
    core->m_virtualCommodities.clear();
    core->setInSelfStudyRoom(false);
    CGroupRoomManager::instance()->clearDrillRoom();

    track(QStringLiteral("tetcs"), {{QStringLiteral("progress"), QStringLiteral("IN_LESSON")}});
    track(QStringLiteral("cswt"), {{QStringLiteral("progress"), QStringLiteral("IN_LESSON")}});
    if (!quitApp) CNetworkDetection::instance()->pauseDetection(false);
    if (m_chatEmotionPanel) {
        m_chatEmotionPanel->deleteLater();
        m_chatEmotionPanel = nullptr;
    }
}

void CAulinMainWindow::closeTeacherWindows() {
    CAnswerMachineManager::instance()->closeQuestionSetting();
    CClassroomExamManager* exams = CClassroomExamManager::instance();
    exams->closeClassroomExam();
    exams->closeExamCorrecting();
    exams->closeCorrectingPanel();
    CAnswerMachineManager::instance()->closeAnswerResult();
    CStudyRoomManager::instance()->closeStudyTaskSetting();
    CStudyRoomManager::instance()->closeMicroLectureSetting();
    CMusterRosterManager::instance()->closeMusterRoster();
}

void CAulinMainWindow::stopClass(int reason) {
    qInfo() << "stopClass:" << reason;
    m_socketState = SOCKET_CLOSED;
    CKtAgoraControl::instance()->leaveChannel();
    if (reason != SocketQuitType::NETWORK_OFFLINE) CSocketControl::instance()->quit(reason);
    clearStudentCameras();
}

void CAulinMainWindow::showCoveredMsgWidget(int type, const QString& text) {
    if (type != CCoveredMsgWidget::COVERED_END_LESSON && m_rankBoardProbe()) {
        qInfo() << "showCoveredMsgWidget-ShowAfterClassRankWidget-" << type;
        return;
    }
    if (!m_coveredMsgWidget) {
        m_coveredMsgWidget = new CToolControlWidget<CCoveredMsgWidget>(this);
        connect(
            m_coveredMsgWidget, &CCoveredMsgWidget::sigRefreshClass, this,
            [this] { onRefreshClass(true); }, Qt::QueuedConnection);
        connect(m_coveredMsgWidget, &CCoveredMsgWidget::sigQuitClass, this,
                &CAulinMainWindow::onBackToClassOut);
        connect(m_coveredMsgWidget, &CCoveredMsgWidget::sigReLogin, this,
                &CAulinMainWindow::sigReLogin);
        connect(m_coveredMsgWidget, &CCoveredMsgWidget::sigBack, this,
                &CAulinMainWindow::onBackToClassOut);
        connect(this, &CAulinMainWindow::sigMainWindowPosChange, m_coveredMsgWidget,
                [this](int, int) { m_coveredMsgWidget->updatePosition(); });
    }
    m_coveredMsgWidget->showWidget(type, text);
    if (m_chatWidget && m_chatEmotionPanel) m_chatEmotionPanel->hide();
    if (!CKtVoCore::instance()->isSelfStudent()) closeTeacherWindows();
}

void CAulinMainWindow::showQuitClassBox(const QString& content) {
    auto* box = new CKtMessageBox(this, true);
    box->setObjectName(QStringLiteral("quitClassBox"));
    box->showRightButtonOnly();
    box->setRightButtonText(QStringLiteral("退出课堂"));
    box->hideCloseButton();
    box->setContent(content);
    connect(box, &KtBaseMsgBox::sigBtRightClicked, this, &CAulinMainWindow::onBackToClassOut);
    box->showMsgBox();
}

void CAulinMainWindow::showNotStartedImage(bool show) {
    if (!show) {
        if (m_notStartedImage) m_notStartedImage->hide();
        return;
    }
    if (!m_notStartedImage) {
        const UIMessage& ui = CKtVoCore::instance()->m_uiMessage;
        const int w = ui.boardWidth;
        const int h = w * 985 / 1748;
        const int y = (height() - ui.toolBarHeight) / 2 - h / 2;
        m_notStartedImage = new QWidget(this);
        m_notStartedImage->setGeometry(ui.boardLeft, y, w, h);
        m_notStartedImage->setStyleSheet(
            QStringLiteral("QWidget{border-image:url(:res/images/message/weishangke.png);}"));
    }
    m_notStartedImage->show();
}

void CAulinMainWindow::onConfirmQuitClassroom() {
    quitClassroom(true, false);
}

void CAulinMainWindow::onAgoraCheckMainThreadRun() {
    CKtAgoraControl::instance()->resetRenderDataCache();
}

void CAulinMainWindow::deletePayload(SignalEventType code, void* data) {
    if (data) m_payloadDeleter(code, data);
}

void CAulinMainWindow::setPayloadDeleter(PayloadDeleter deleter) {
    m_payloadDeleter = deleter ? std::move(deleter) : [](SignalEventType code, void* data) {
        deleteSignalPayload(code, data);
    };
}

void CAulinMainWindow::setRankBoardProbe(std::function<bool()> probe) {
    m_rankBoardProbe =
        probe ? std::move(probe) : [] { return CTeamRankManager::instance()->isShowing(); };
}

void CAulinMainWindow::trackSocketDisconnect(const QString& reason) {
    track(QStringLiteral("socket_disconnect"), {{QStringLiteral("reason"), reason}});
}
