// The chain every signalling event passes, and its first four handlers:
// failed requests, the connection, user presence and user information.
#include "aulinmainwindow.h"

#include "api/ktnetworkrequest.h"
#include "ccameradisplaywidget.h"
#include "cgrouproommanager.h"
#include "cktagoracontrol.h"
#include "classroomtracking.h"
#include "cmediaplayermanager.h"
#include "cobspushcontrol.h"
#include "cstudentlistwidget.h"
#include "core/csocketcontrol.h"
#include "core/signalpayloads.h"
#include "coveredmsgwidget.h"
#include "cvideopkmanager.h"
#include "ktmessagebox.h"
#include "messagetip.h"
#include "net/pingmanage.h"
#include "session/ktvocore.h"
#include "signallistcaps.h"
#include "signalpayloadcast.h"
#include "toastmessage.h"
#include "trackreporter.h"

#include <QDateTime>
#include <QDebug>
#include <QTimer>

namespace {

using ClassroomTracking::track;

}  // namespace

void CAulinMainWindow::onSignalResponse(SignalEventType eventType, QString strValue, int nValue,
                                        void* pData) {
    if (m_isQuitting) {
        deletePayload(eventType, pData);
        return;
    }
    SignalListCaps::capPayload(eventType, pData);
    using Handler = bool (CAulinMainWindow::*)(SignalEventType, const QString&, int, void*);
    static const Handler kChain[] = {
        &CAulinMainWindow::handleAckErrorResponse,
        &CAulinMainWindow::handleConnectionResponse,
        &CAulinMainWindow::handleUserConnectResponse,
        &CAulinMainWindow::handleUserInfoResponse,
        &CAulinMainWindow::handleLessonResponse,
        &CAulinMainWindow::handleStageResponse,
        &CAulinMainWindow::handleDeviceStateResponse,
        &CAulinMainWindow::handleChatResponse,
        &CAulinMainWindow::handleQuestionResponse,
        &CAulinMainWindow::handleHandsUpResponse,
        &CAulinMainWindow::handleMediaResponse,
        &CAulinMainWindow::handleTimerResponse,
        &CAulinMainWindow::handleSelectorResponse,
        &CAulinMainWindow::handleCompetitiveAnswerResponse,
        &CAulinMainWindow::handleRecordResponse,
        &CAulinMainWindow::handleExamResponse,
        &CAulinMainWindow::handleSpuResponse,
        &CAulinMainWindow::handleBlackboardResponse,
        &CAulinMainWindow::handleBlankAnswerResponse,
        &CAulinMainWindow::handleChatForbidResponse,
        &CAulinMainWindow::handleLiveMediaResponse,
        &CAulinMainWindow::handleGroupRoomResponse,
        &CAulinMainWindow::handleSelfStudyResponse,
        &CAulinMainWindow::handleMedalResponse,
        &CAulinMainWindow::handleVideoPKResponse,
        &CAulinMainWindow::handleGroupChoosingResponse,
        &CAulinMainWindow::handleGroupRankResponse,
    };
    for (Handler handler : kChain)
        if ((this->*handler)(eventType, strValue, nValue, pData)) return;
    deletePayload(eventType, pData);
}

bool CAulinMainWindow::handleAckErrorResponse(SignalEventType code, const QString& text, int,
                                              void*) {
    if (code != SignalEventType::ACK_ERROR) return false;
    if (!text.isEmpty()) CToastMessage::showToast(text, CToastMessage::FAILURE, this, 3000);
    return true;
}

bool CAulinMainWindow::handleConnectionResponse(SignalEventType code, const QString& text,
                                                int value, void*) {
    CKtVoCore* core = CKtVoCore::instance();
    CSocketControl* socket = CSocketControl::instance();
    switch (code) {
        case SignalEventType::SERVER_CONNECTED: {
            m_messageTip->hide();
            m_socketState = SOCKET_CONNECTED;
            QTimer::singleShot(500, this,
                               [] { CSocketControl::instance()->groupAllocateStatus(); });
            track(QStringLiteral("lscsuccess"));
            TrackInfo& info = core->m_trackInfo;
            info.socketConnectedMs = QDateTime::currentMSecsSinceEpoch();
            track(QStringLiteral("socket_connect"),
                  {{QStringLiteral("interval"),
                    QString::number(info.socketConnectedMs - info.socketConnectStartMs)}});
            return true;
        }
        case SignalEventType::SERVER_CLOSED:
        case SignalEventType::SERVER_FAILED:
        case SignalEventType::SERVER_ERROR:
            if (!m_networkAvailable || m_socketState == SOCKET_CLOSED) return true;
            CKtAgoraControl::instance()->leaveChannel();
            m_socketState = SOCKET_CLOSED;
            if (core->m_courseInfo.progress == QLatin1String("CLOSE_LESSON")) {
                showCoveredMsgWidget(CCoveredMsgWidget::COVERED_LESSON_COMPLETED, QString());
            } else {
                showCoveredMsgWidget(CCoveredMsgWidget::COVERED_LOAD_FAILED, QString());
                clearStudentCameras();
            }
            trackSocketDisconnect(QStringLiteral("eventType:%1").arg(static_cast<int>(code)));
            return true;
        case SignalEventType::SERVER_RECONNECTING: {
            if (!m_networkAvailable || m_socketState == SOCKET_CONNECTING ||
                m_socketState == SOCKET_RECONNECTING)
                return true;
            m_socketState = SOCKET_RECONNECTING;
            showCoveredMsgWidget(CCoveredMsgWidget::COVERED_RECONNECTING, QString());
            clearStudentCameras();
            int& count = core->m_trackInfo.eventCount;
            ++count;
            if (count > 0 && count % 5 == 0) {
                track(QStringLiteral("csa"));
                trackSocketDisconnect(QStringLiteral("server reconnect"));
            }
            track(QStringLiteral("socket_connectAlert"));
            return true;
        }
        case SignalEventType::TOKEN_ERROR:
            m_socketState = SOCKET_CLOSED;
            showCoveredMsgWidget(CCoveredMsgWidget::COVERED_LOGIN_EXPIRED, QString());
            socket->quit(SocketQuitType::TOKEN_ERROR);
            return true;
        case SignalEventType::LESSON_COMPLETED:
            m_socketState = SOCKET_CLOSED;
            m_lessonCompleted = true;
            showCoveredMsgWidget(CCoveredMsgWidget::COVERED_LESSON_COMPLETED, QString());
            socket->quit(SocketQuitType::LESSON_COMPLETED);
            return true;
        case SignalEventType::LESSON_UNOPENED:
            m_socketState = SOCKET_CLOSED;
            showCoveredMsgWidget(CCoveredMsgWidget::COVERED_TOO_EARLY, QString());
            socket->quit(SocketQuitType::LESSON_UNOPENED);
            return true;
        case SignalEventType::CONNECT_ERROR: {
            m_socketState = SOCKET_CLOSED;
            showCoveredMsgWidget(CCoveredMsgWidget::COVERED_LOAD_FAILED, QString());
            socket->quit(SocketQuitType::CONNECT_PARAM_ERROR);
            clearStudentCameras();
            QString message = QStringLiteral("连接出错");
            if (!text.isEmpty()) message += QStringLiteral(":") + text;
            m_messageTip->showTip(message, this, false, CMessageTip::WRONG);
            trackSocketDisconnect(message);
            return true;
        }
        case SignalEventType::PUSH_ADDR_ACK: {
            if (value != 0)
                m_messageTip->showTip(
                    QStringLiteral("获取推流地址失败,影响录制功能，请重新进入课堂"), this, true,
                    CMessageTip::WRONG, text);
            QList<QString> ips = core->m_courseInfo.livePush.resolveIps;
            if (ips.isEmpty()) {
                if (core->isSelfTeacher() && core->isSelfClassHolder() && core->isClassStarted())
                    CObsPushControl::instance()->startObsPush();
            } else {
                if (ips.size() >= 4) ips = ips.mid(0, 3);
                auto* ping = new CPingManage(this);
                // One probe per answer; it goes once it has reported.
                connect(ping, &CPingManage::sigAllPingFinished, this,
                        &CAulinMainWindow::onAllPingPushIpFinished);
                ping->startPing(ips);
            }
            return true;
        }
        default:
            return false;
    }
}

bool CAulinMainWindow::handleUserConnectResponse(SignalEventType code, const QString& text,
                                                 int value, void* data) {
    CKtVoCore* core = CKtVoCore::instance();
    switch (code) {
        case SignalEventType::RTC_ROOM_PARAM_ACK:
            if (value != 0)
                CToastMessage::showToast(QStringLiteral("获取房间参数错误"), CToastMessage::FAILURE,
                                         this, 3000);
            break;
        case SignalEventType::INIT_CONNECT_RESULT: {
            if (m_initConnectTimer) m_initConnectTimer->stop();
            const bool zuvevozg = text == QLatin1String("ZuvevozgRequest");
            if (value == 0)
                processSocketInitConnect(zuvevozg);
            else if (!zuvevozg)
                CToastMessage::showToast(QStringLiteral("初始化信令错误"), CToastMessage::FAILURE,
                                         this, 3000);
            if (CKtNetworkRequest* request = CKtNetworkRequest::instance()) {
                if (core->isSelfTeacher() || core->isSelfTutor())
                    request->queryCommonTeacherProperties();
                request->queryCommonGoodSpuProperties();
            }
            break;
        }
        case SignalEventType::CURRENT_USER_CONNECT_ACK:
            resetHolderInfo();
            // Entering a running lesson again, the lesson state came before
            // the lecturer's record: the tile takes him now.
            if (m_lecturerCamera) m_lecturerCamera->lessonStateChange(false);
            updateLecturerSubscription();
            takeStudentPage(code, data, false);
            break;
        case SignalEventType::USER_KICKED:
            if (text == core->m_loginInfo.selfUser.userId && !m_teacherReplacedBox) showKickedBox();
            break;
        case SignalEventType::USER_CONNECT:
        case SignalEventType::USER_DISCONNECT:
            if (auto* user = payloadAs<KtUserInfo>(code, data)) {
                KtUserInfo copy(*user);
                copy.online = code == SignalEventType::USER_CONNECT;
                applyConnectedUser(copy);
                // The rows hear it; the merge only stored it.
                if (m_studentListWidget) m_studentListWidget->setUserOnline(copy.userId, copy.online);
                CVideoPKManager* pk = CVideoPKManager::instance();
                if (pk->isPKInProgress()) pk->updateUserOnline(copy.online, copy);
                if (m_studentListWidget) {
                    if (core->isSelfTeacher())
                        m_studentListWidget->setTutorOnline(&copy, copy.online);
                    if (!core->isSelfStudent()) m_studentListWidget->refreshOnlineState();
                }
            }
            break;
        case SignalEventType::USER_CONNECT_CHUNK:
        case SignalEventType::USER_DISCONNECT_CHUNK:
            if (auto* users = payloadAs<QList<KtUserInfo>>(code, data)) {
                const bool online = code == SignalEventType::USER_CONNECT_CHUNK;
                QList<KtUserInfo> students;
                QList<KtUserInfo> tutors;
                for (KtUserInfo user : *users) {
                    user.online = online;
                    if (user.role == QLatin1String("TUTOR")) tutors.append(user);
                    if (user.role == QLatin1String("TEACHER") ||
                        user.role == QLatin1String("TUTOR"))
                        applyConnectedUser(user);
                    else
                        students.append(user);
                }
                if (m_studentListWidget && core->isSelfTeacher() && !tutors.isEmpty())
                    m_studentListWidget->setTutorsOnline(tutors, online);
                applyConnectedStudents(students);
                if (m_studentListWidget)
                    for (const KtUserInfo& user : qAsConst(students))
                        m_studentListWidget->updateUserOnline(user.userId, online);
                if (m_studentListWidget && !core->isSelfStudent())
                    m_studentListWidget->refreshOnlineState();
                CVideoPKManager* pk = CVideoPKManager::instance();
                if (pk->isPKInProgress()) pk->updateUsersOnline(online, *users);
                if (m_chatWidget && !core->isSelfStudent())
                    m_chatWidget->sendOnTableAndMicToJs(false, QString());
            }
            break;
        case SignalEventType::REFRESH_CURRENT_USER_CONNECT_ACK:
        case SignalEventType::IMITATION_USER_CONNECT_PAGE_ACK:
            takeStudentPage(code, data, false);
            break;
        case SignalEventType::ADD_REALM_GROUP: {
            const QString& self = core->m_loginInfo.selfUser.userId;
            const bool ours = (text == QLatin1String("TEACHER") && core->isSelfTeacher()) ||
                              (text == self && core->isSelfTutor()) ||
                              (text == core->m_loginInfo.selfUser.tutorId && core->isSelfStudent());
            if (ours) takeStudentPage(code, data, true);
            break;
        }
        case SignalEventType::SWITCH_USER_GROUP_VIEW_ACK:
            // The list copies the records; the payload's deleter frees them.
            if (auto* lecturers = payloadAs<QList<LecturerInfo*>>(code, data))
                if (m_studentListWidget) m_studentListWidget->updateGroupView(*lecturers);
            break;
        case SignalEventType::REFRESH_USER_INFO:
            if (auto* user = payloadAs<KtUserInfo>(code, data)) refreshStudentUserInfo(*user);
            break;
        case SignalEventType::REFRESH_USER_INFO_CHUNK:
            if (auto* users = payloadAs<QList<KtUserInfo>>(code, data))
                for (const KtUserInfo& user : *users) refreshStudentUserInfo(user);
            break;
        default:
            return false;
    }
    deletePayload(code, data);
    return true;
}

void CAulinMainWindow::resetHolderInfo() {
    qInfo() << "---resetHolderInfo";
    CKtVoCore* core = CKtVoCore::instance();
    CourseInfo& course = core->m_courseInfo;
    if (core->isSelfTeacher()) {
        course.teacher.onMic = true;
        course.teacher.onVideo = true;
    } else if (core->isSelfTutor()) {
        course.tutor.onMic = true;
        course.tutor.onVideo = true;
    }
    if (core->isSelfClassHolder() && core->isClassStarted()) {
        CSocketControl* socket = CSocketControl::instance();
        socket->mediaControlTeacher(KtGlobal::MediaType::MIC, false);
        CKtAgoraControl::instance()->setDeviceMute(KtGlobal::MediaType::MIC, false);
        socket->mediaControlTeacher(KtGlobal::MediaType::VIDEO, false);
        track(QStringLiteral("rtonmi"));
        track(QStringLiteral("rtonv"));
    }
    updateLecturerSubscription();
}

void CAulinMainWindow::showKickedBox() {
    CKtVoCore* core = CKtVoCore::instance();
    if (core->isSelfTeacher() && core->m_courseInfo.progress == QLatin1String("IN_LESSON") &&
        core->isClassStarted())
        CObsPushControl::instance()->stopObsPush();
    CMediaPlayerManager::instance()->releaseVideoPlayer();
    CMediaPlayerManager::instance()->closeMicroVideo();
    stopClass(SocketQuitType::KICKOUT);
    auto* box = new CKtMessageBox(this, true);
    box->setObjectName(QStringLiteral("kickedBox"));
    box->showRightButtonOnly();
    box->hideCloseButton();
    box->setContent(QStringLiteral("你的账户已在别处登录，如非本人操作，请尽快修改密码"));
    box->setRightButtonText(QStringLiteral("退出"));
    connect(box, &KtBaseMsgBox::sigBtRightClicked, this, &CAulinMainWindow::onLogoutApp);
    m_kickedBox = box;
    if (isMinimized()) showNormal();
    activateWindow();
    box->showMsgBox();
}

bool CAulinMainWindow::handleUserInfoResponse(SignalEventType code, const QString&, int,
                                              void* data) {
    switch (code) {
        case SignalEventType::EDIT_USER_INFO:
            if (auto* user = payloadAs<KtUserInfo>(code, data)) {
                CKtVoCore* core = CKtVoCore::instance();
                if (core->m_loginInfo.selfUser.userId == user->userId)
                    core->m_loginInfo.selfUser.name = user->name;
                if (core->m_courseInfo.teacher.userId == user->userId)
                    core->m_courseInfo.teacher.name = user->name;
                else if (core->m_courseInfo.tutor.userId == user->userId)
                    core->m_courseInfo.tutor.name = user->name;
                // The lecturer's tile shows him, or the list does.
                if (m_lecturerCamera && m_lecturerCamera->userId() == user->userId) {
                    m_lecturerCamera->userInfo().name = user->name;
                    m_lecturerCamera->refreshUserInfo();
                } else if (m_studentListWidget) {
                    m_studentListWidget->updateUserName(*user);
                }
                if (CCameraDisplayWidget* tile = findStudentCamera(user->userId)) {
                    tile->userInfo().name = user->name;
                    tile->refreshUserInfo();
                }
                CGroupRoomManager::instance()->updateSeatUserInfo({*user});
            }
            break;
        case SignalEventType::UPDATE_PRAISE_COUNT:
            if (auto* users = payloadAs<QList<KtUserInfo>>(code, data)) setUserPraiseList(*users);
            break;
        case SignalEventType::UPDATE_STU_COUNT:
            if (m_studentListWidget) m_studentListWidget->updateOnlineCount();
            break;
        case SignalEventType::UPDATE_COIN:
            if (auto* users = payloadAs<QList<KtUserInfo>>(code, data))
                for (const KtUserInfo& user : *users) {
                    if (m_studentListWidget) m_studentListWidget->updateUserCoin(user);
                    if (CCameraDisplayWidget* tile = findStudentCamera(user.userId)) {
                        tile->userInfo().coinCount = user.coinCount;
                        tile->refreshUserInfo();
                    }
                }
            break;
        default:
            return false;
    }
    deletePayload(code, data);
    return true;
}

void CAulinMainWindow::takeStudentPage(SignalEventType code, void* data, bool merge) {
    auto* page = payloadAs<StudentPage>(code, data);
    if (!page || !m_studentListWidget) return;
    if (merge) {
        m_studentListWidget->updateGroups(page->studentGroups);
    } else {
        m_studentListWidget->uncheckCurStudent();
        m_studentListWidget->updateUserGroups(page);
    }
    // The list owns the records now; the payload's deleter frees only the
    // containers.
    page->studentGroups.clear();
}
