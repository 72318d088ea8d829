// The signalling connection: opening it, waiting for an old socket, the
// init-connect request under its watchdog and applying its result.
#include "aulinmainwindow.h"

#include "api/ktnetworkrequest.h"
#include "cchatwidget.h"
#include "ccoursewarewidget.h"
#include "cktagoracontrol.h"
#include "classroomtracking.h"
#include "core/csocketcontrol.h"
#include "coveredmsgwidget.h"
#include "cstudentlistwidget.h"
#include "ktmessagebox.h"
#include "lastmiledelaywidget.h"
#include "prepareclassarrowwidget.h"
#include "processfunctions.h"
#include "session/ktvocore.h"
#include "trackreporter.h"
#include "voclientglobal.h"

#include <QDateTime>
#include <QPushButton>
#include <QDebug>
#include <QSettings>
#include <QTimer>

namespace {

const char* const kZuvevozgProperty = "bZuvevozgRequest";
constexpr int kConnectRetryTicks = 10;

}  // namespace

void CAulinMainWindow::onConnectSocketServer() {
    CKtVoCore* core = CKtVoCore::instance();
    if (core->m_loginInfo.useConfigLoginForTest) fillTestConnectSession();
    CSocketControl* socket = CSocketControl::instance();
    if (socket->isSocketOpened()) {
        if (!m_connectRetryTimer) {
            m_connectRetryTimer = new QTimer(this);
            m_connectRetryTimer->setInterval(1000);
            connect(m_connectRetryTimer, &QTimer::timeout, this,
                    &CAulinMainWindow::onSocketConnectTimeout);
        }
        m_connectRetryCount = 0;
        m_connectRetryTimer->start();
    } else {
        socket->connectServer();
        core->m_trackInfo.socketConnectStartMs = QDateTime::currentMSecsSinceEpoch();
    }
    if (CKtNetworkRequest* request = CKtNetworkRequest::instance()) {
        request->getAllEmotion(nullptr, nullptr);
        request->getMineEmotion(nullptr, nullptr);
    }
}

void CAulinMainWindow::onSocketConnectTimeout() {
    ++m_connectRetryCount;
    if (CSocketControl::instance()->isSocketOpened() && m_connectRetryCount < kConnectRetryTicks)
        return;
    qInfo() << "connect socket server :connect count:" << m_connectRetryCount;
    if (m_connectRetryTimer) m_connectRetryTimer->stop();
    m_connectRetryCount = 0;
    CSocketControl::instance()->connectServer();
    CKtVoCore::instance()->m_trackInfo.socketConnectStartMs = QDateTime::currentMSecsSinceEpoch();
}

void CAulinMainWindow::onEnterClassRoom() {
    CSocketControl::instance()->confirmAllocatedGroup();
    showCoveredMsgWidget(CCoveredMsgWidget::COVERED_HIDE, QString());
    sendInitConnect(false);
}

void CAulinMainWindow::sendInitConnect(bool zuvevozgRequest) {
    CSocketControl::instance()->initConnect(zuvevozgRequest);
    CSocketControl::instance()->lecturerStatus();
    if (!m_initConnectTimer) {
        m_initConnectTimer = new QTimer(this);
        m_initConnectTimer->setSingleShot(true);
        m_initConnectTimer->setInterval(15000);
        connect(m_initConnectTimer, &QTimer::timeout, this,
                &CAulinMainWindow::onSocketRequestTimeout);
    }
    m_initConnectTimer->setInterval(zuvevozgRequest ? 5000 : 15000);
    m_initConnectTimer->setProperty(kZuvevozgProperty, zuvevozgRequest);
    m_initConnectTimer->start();
}

void CAulinMainWindow::onSocketRequestTimeout() {
    if (!m_initConnectTimer) return;
    m_initConnectTimer->stop();
    const bool zuvevozg = m_initConnectTimer->property(kZuvevozgProperty).toBool();
    if (zuvevozg) {
        // A late reply to a repeated request is no error: show what we have.
        lessonStateChange(0);
        return;
    }
    showCoveredMsgWidget(CCoveredMsgWidget::COVERED_LOAD_FAILED, QString());
    stopClass(SocketQuitType::CONNECT_TIMEOUT);
    trackSocketDisconnect(QStringLiteral("requestTimeout"));
}

void CAulinMainWindow::processSocketInitConnect(bool zuvevozgRequest) {
    qInfo() << "processSocketInitConnect :" << zuvevozgRequest;
    CKtVoCore* core = CKtVoCore::instance();
    CourseInfo& course = core->m_courseInfo;
    CSocketControl* socket = CSocketControl::instance();
    CKtAgoraControl* agora = CKtAgoraControl::instance();

    if (course.progress == QLatin1String("CLOSE_LESSON")) {
        m_socketState = SOCKET_CLOSED;
        socket->quit(SocketQuitType::LESSON_COMPLETED);
        showQuitClassBox(QStringLiteral("该课程已结束！"));
        ClassroomTracking::track(QStringLiteral("endqui"));
        return;
    }
    if (course.rtcRoom.appId.isEmpty()) {
        m_socketState = SOCKET_CLOSED;
        socket->quit(SocketQuitType::CONNECT_PARAM_ERROR);
        showQuitClassBox(QStringLiteral("获取参数错误，请重新进入课堂！"));
        return;
    }
    if (!agora->initAgoraSDK(course.rtcRoom.appId, true)) {
        m_socketState = SOCKET_CLOSED;
        socket->quit(SocketQuitType::CONNECT_PARAM_ERROR);
        showQuitClassBox(QStringLiteral("初始化音视频失败，请重新进入课堂！"));
        return;
    }
    if (!core->isSelfStudent()) {
        // Another program holding the camera keeps ours dark; it ends only
        // through the shell's kill (same user, exact name, never ourselves).
        const QString camera = agora->getCurCameraName();
        const QString other = QStringLiteral("yyanchor");
        if (!camera.isEmpty() && !camera.contains(QLatin1String("yy")) && isProcessRunning(other))
            killProcessByName(other);
    }
    if (!zuvevozgRequest) {
        const UrlSelector& urls = core->m_appConfig.urls;
        if (m_coursewareWidget)
            m_coursewareWidget->loadUrl(urls.roomUrl + QStringLiteral("?t=") +
                                        VoClientGlobal::currentTimestamp());
        if (m_chatWidget) {
            m_chatWidget->loadUrl(urls.chatUrl + QStringLiteral("?t=") +
                                  VoClientGlobal::currentTimestamp() + QStringLiteral("&os=win"));
            m_chatWidget->setLoaded();
        }
    }
    if (core->isAiLesson() && course.flexibleRoom) {
        if (m_lastmileDelayWidget) m_lastmileDelayWidget->hide();
        const QString self = core->m_loginInfo.selfUser.userId;
        QTimer::singleShot(1000, this,
                           [this, self] { onAgoraTrackStatic(0, self + QStringLiteral("|0")); });
    }
    // The room's token is handed over, never logged.
    qInfo() << "joinChannel room" << course.rtcRoom.roomId << "uid" << course.rtcRoom.uid;
    agora->joinChannel(RtcRoomInfo(course.rtcRoom));
    if (m_studentListWidget) m_studentListWidget->updateOnlineCount();

    if (!zuvevozgRequest) {
        if (CKtNetworkRequest* request = CKtNetworkRequest::instance())
            request->queryCourseResourceInfo();
        if (core->isSelfTeacher()) {
            socket->teacherResolution();
            socket->pushAddr();
        }
        socket->currentActivity();
        socket->getCurrentUserConnect(core->isSelfTeacher());
        socket->lecturerStatus();
        if (core->isSelfStudent()) {
            socket->getReputations();
            socket->virtualCommodityList();
        }
        if (core->isAiLesson() && course.progress == QLatin1String("IN_LESSON"))
            socket->imitationLiveMeta();
    }
    if (core->isSelfTeacher() || core->isSelfTutor()) {
        if (course.showStartBtn) onShowStartLessonWidget();
        if (course.showFinishBtn && m_btEndClass) m_btEndClass->show();
        if (core->isSelfTeacher() && course.showSwitchTutorBtn && !course.isGrindingScenario &&
            m_btSwitchToTutor)
            m_btSwitchToTutor->show();
    }
    if (core->isSelfTeacher() && course.progress == QLatin1String("PRE_LESSON")) {
        if (m_btPrepareClass) m_btPrepareClass->show();
        QSettings settings(core->getUserInfoFilePath(), QSettings::IniFormat);
        const uint stored = settings.value(QStringLiteral("config/curr_lesson_id"), 0u).toUInt();
        if (stored != static_cast<uint>(course.lessonId)) {
            settings.setValue(QStringLiteral("config/curr_lesson_id"),
                              static_cast<uint>(course.lessonId));
            // Once per lesson and user: the arrow points at the prepare button.
            qInfo() << "show the prepare-class guide arrow";
            if (!m_prepareClassArrow) m_prepareClassArrow = new CPrepareClassArrowWidget(this);
            m_prepareClassArrow->setTargetWidget(m_btPrepareClass);
            m_prepareClassArrow->showNearTarget();
        }
    } else if (core->isSelfTeacher() && course.progress == QLatin1String("IN_LESSON") &&
               course.realmStage == QLatin1String("LESSON_NOT_START")) {
        onShowStartLessonWidget();
    }
    lessonStateChange(0);
    addUsersToGroups(course.onWallUsers);
    updateStudentCameras(course.onWallUsers, false, true);
    course.onWallUsers.clear();
    socket->offChatList();
}
