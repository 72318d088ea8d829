// The lesson's server-driven turns (start, end, closing, hand-over, lecturer
// changes, lost authority) and the stage, praise and voice events.
#include "aulinmainwindow.h"

#include "api/ktnetworkrequest.h"
#include "cblackboardmanager.h"
#include "ccameradisplaywidget.h"
#include "cformagreeswitchtotutor.h"
#include "cformswitchtotutor.h"
#include "cgrouproommanager.h"
#include "cktagoracontrol.h"
#include "classroomtracking.h"
#include "cmediaplayermanager.h"
#include "cobspushcontrol.h"
#include "core/csocketcontrol.h"
#include "core/signalpayloads.h"
#include "coveredmsgwidget.h"
#include "cpalettewidget.h"
#include "crealtimevoicewidget.h"
#include "cspumanager.h"
#include "cstudentlistwidget.h"
#include "cvideopkmanager.h"
#include "ktmessagebox.h"
#include "messagetip.h"
#include "session/ktvocore.h"
#include "signalpayloadcast.h"
#include "toastmessage.h"

#include <QDebug>
#include <QPushButton>
#include <QTimer>

namespace {

using ClassroomTracking::track;

constexpr int kAfterClassRankMs = 120000;
constexpr int kEndAnswerMs = 1000;

bool isIn(const CourseInfo& course, const char* progress) {
    return course.progress == QLatin1String(progress);
}

void errorToast(const QString& text, QWidget* window) {
    CToastMessage::showToast(text, CToastMessage::FAILURE, window, 3000);
}

const char kAppletTip[] = "该学生使用小程序上课，暂不支持上台、连麦互动哦~";

}  // namespace

void CAulinMainWindow::ensureHandlerTimers() {
    if (m_afterClassRankTimer) return;
    m_afterClassRankTimer = new QTimer(this);
    m_afterClassRankTimer->setSingleShot(true);
    m_afterClassRankTimer->setInterval(kAfterClassRankMs);
    connect(m_afterClassRankTimer, &QTimer::timeout, this,
            &CAulinMainWindow::onAfterClassRankTimeout);
    m_endAnswerTimer = new QTimer(this);
    m_endAnswerTimer->setSingleShot(true);
    m_endAnswerTimer->setInterval(kEndAnswerMs);
    connect(m_endAnswerTimer, &QTimer::timeout, this, &CAulinMainWindow::onEndAnswerTimeout);
}

void CAulinMainWindow::showFailureTip(const QString& text, const QString& serverText) {
    m_messageTip->showTip(text, this, true, CMessageTip::WRONG, serverText);
}

void CAulinMainWindow::onAfterClassRankTimeout() {
    if (m_socketState == SOCKET_CLOSED) return;
    qInfo() << "request afterClassPKRank overtime,stopclass:" << m_socketState;
    stopClass(SocketQuitType::MANUAL);
}

bool CAulinMainWindow::handleLessonResponse(SignalEventType code, const QString& text, int value,
                                            void* data) {
    CKtVoCore* core = CKtVoCore::instance();
    CourseInfo& course = core->m_courseInfo;
    CSocketControl* socket = CSocketControl::instance();
    CMediaPlayerManager* players = CMediaPlayerManager::instance();
    const bool ok = value == 0;
    auto hideEndButtons = [this] {
        if (m_btEndClass) m_btEndClass->hide();
        if (m_btSwitchToTutor) m_btSwitchToTutor->hide();
    };
    switch (code) {
        case SignalEventType::CLOSE_ROOM_ACK:
        case SignalEventType::END_LESSON_ACK:
            if (!ok) {
                showFailureTip(QStringLiteral("结束上课失败，请重试"), text);
            } else if (core->isSelfTeacher()) {
                finishLessonAndQuit();
            } else {
                m_lessonCompleted = true;
                quitClassroom(false, false);
            }
            break;
        case SignalEventType::CLOSE_ROOM: {
            if (!ok) break;
            CVideoPKManager* pk = CVideoPKManager::instance();
            if (pk->getPKId() >= 0) {
                moveCoursewarePage(false);
                pk->resetPK();
            }
            if (core->isSelfStudent() && core->isSmallLesson()) {
                socket->afterClassPKRank(true);
                ensureHandlerTimers();
                m_afterClassRankTimer->start();
            } else if (core->isSelfStudent()) {
                stopClass(SocketQuitType::MANUAL);
                m_lessonCompleted = true;
                if (CKtNetworkRequest* request = CKtNetworkRequest::instance())
                    request->getQuestionnaireTrigger();
            } else {
                if (core->isSelfTeacher()) CObsPushControl::instance()->stopObsPush();
                showCoveredMsgWidget(CCoveredMsgWidget::COVERED_CLASS_OVER, QString());
            }
            for (CPaletteWidget* palette : findChildren<CPaletteWidget*>())
                palette->closeToolBarGuide();
            hideEndButtons();
            CSpuManager::instance()->setSpuWindowOpen(false);
            players->closeClassPlayers();
            break;
        }
        case SignalEventType::OBTAIN_MASTERY_ACK:
            if (!ok) {
                errorToast(QStringLiteral("获取课堂失败"), this);
                break;
            }
            course.progress = QStringLiteral("IN_LESSON");
            course.realmStage = QStringLiteral("LESSON_NOT_START");
            sendInitConnect(true);
            if (core->isSelfTeacher()) {
                qInfo() << "handleLessonResponse, lesson start make new "
                           "queryCourseResourceInfoSyncOrx";
                if (CKtNetworkRequest* request = CKtNetworkRequest::instance())
                    request->queryCourseResourceInfoSyncOrx();
            }
            break;
        case SignalEventType::START_LESSON_ACK:
            if (ok) {
                course.realmStage = QStringLiteral("LESSON_STARTED");
                if (core->isSelfTeacher()) {
                    course.progress = QStringLiteral("IN_LESSON");
                    const int board = core->m_courseWareInfo.whiteboardType;
                    socket->whiteboardData(board);
                    socket->whiteboardPageSwith(board);
                    startObsPushIfHolder();
                }
                sendInitConnect(true);
                socket->refreshCurrentUserConnect(core->isSelfTeacher());
                if (core->isSelfClassHolder() && core->isClassStarted()) {
                    socket->mediaControlTeacher(KtGlobal::MediaType::MIC, false);
                    socket->mediaControlTeacher(KtGlobal::MediaType::VIDEO, false);
                    track(QStringLiteral("rtonmi"));
                    track(QStringLiteral("rtonv"));
                }
                players->toggleVideoPlay();
                track(QStringLiteral("rtsic"),
                      {{QStringLiteral("success"), QStringLiteral("json_int|%1").arg(1)}});
            } else if (!core->isSelfStudent()) {
                showFailureTip(QStringLiteral("开始上课失败,请重试"), text);
                if (m_btStartLesson) m_btStartLesson->show();
                track(QStringLiteral("rtsic"),
                      {{QStringLiteral("success"), QStringLiteral("json_int|%1").arg(0)}});
            }
            break;
        case SignalEventType::START_LESSON:
            if (!ok) break;
            course.realmStage = QStringLiteral("LESSON_STARTED");
            sendInitConnect(true);
            socket->refreshCurrentUserConnect(core->isSelfTeacher());
            if (!core->isSelfTeacher()) {
                // The next course resources go on to the courseware page.
                core->m_courseWareInfo.resourceQueryPending = true;
                if (CKtNetworkRequest* request = CKtNetworkRequest::instance())
                    request->queryCourseResourceInfo();
            }
            break;
        case SignalEventType::END_LESSON: {
            if (!core->isSelfTutor() || core->isAiLesson() || !isIn(course, "IN_LESSON")) break;
            stopClass(SocketQuitType::MANUAL);
            m_lessonCompleted = true;
            hideEndButtons();
            CSpuManager::instance()->setSpuWindowOpen(false);
            players->closeClassPlayers();
            auto* box = new CKtMessageBox(this, true);
            box->setObjectName(QStringLiteral("lessonEndedBox"));
            box->setContent(QStringLiteral("主讲老师已结束课程，教室已关闭"));
            box->hideCloseButton();
            box->showRightButtonOnly();
            box->setRightButtonText(QStringLiteral("知道了"));
            connect(box, &KtBaseMsgBox::sigBtRightClicked, this,
                    &CAulinMainWindow::onBackToClassOut);
            box->showMsgBox();
            break;
        }
        case SignalEventType::SWITCH_TO_TUTOR_ACK:
            if (!ok) {
                showFailureTip(QStringLiteral("切换班主任上课失败，请重试"), text);
            } else if (auto* ack = payloadAs<TutorSwitchInfo>(code, data)) {
                handleSwitchToTutorAck(*ack);
            } else {
                players->closeClassPlayers();
                if (core->isSelfTeacher()) {
                    finishLessonAndQuit();
                } else {
                    course.progress = QStringLiteral("AFTER_LESSON");
                    sendInitConnect(true);
                }
            }
            break;
        case SignalEventType::AGREE_SWITCH_TO_TUTOR_ACK:
            if (!ok) {
                showFailureTip(QStringLiteral("接受主讲老师课堂权限失败，请重试"), text);
                break;
            }
            closeLessonTools();
            course.progress = QStringLiteral("AFTER_LESSON");
            course.realmStage = QStringLiteral("LESSON_STARTED");
            sendInitConnect(true);
            socket->refreshCurrentUserConnect(core->isSelfTeacher());
            if (core->isSelfTutor()) resetHolderInfo();
            break;
        case SignalEventType::SWITCH_TO_TEACHER:
            if (!core->isSelfTeacher()) CBlackBoardManager::instance()->deleteBlackBoard();
            if (core->isSelfStudent() && core->isAiLesson() &&
                core->m_appConfig.serverConfig.getOpenAiPlayerWin()) {
                qInfo() << "cancel subscribe holder for ai lesson before aulin";
                CKtAgoraControl::instance()->subscribeControl(KtGlobal::SubscribeType::LECTURER,
                                                              {});
            }
            course.progress = QStringLiteral("IN_LESSON");
            course.realmStage = QStringLiteral("LESSON_NOT_START");
            closeLessonTools();
            sendInitConnect(true);
            socket->currentActivity();
            break;
        case SignalEventType::SWITCH_TO_TUTOR:
            closeLessonTools();
            if (core->isSelfTeacher()) {
                stopClass(SocketQuitType::MANUAL);
                m_lessonCompleted = true;
                CObsPushControl::instance()->stopObsPush();
                showCoveredMsgWidget(CCoveredMsgWidget::COVERED_CLASS_OVER, QString());
                hideEndButtons();
            } else {
                CToastMessage::showToast(QStringLiteral("已切换到班主任上课"),
                                         CToastMessage::SUCCESS, this, 3000);
                course.progress = QStringLiteral("AFTER_LESSON");
                onCourseRequestFinished();
                sendInitConnect(true);
                socket->currentActivity();
                if (core->isSelfTutor()) resetHolderInfo();
            }
            break;
        case SignalEventType::PROPOSE_SWITCH_TO_TUTOR: {
            if (!core->isSelfTutor()) break;
            if (!m_formAgreeSwitchToTutor)
                m_formAgreeSwitchToTutor = new CFormAgreeSwitchToTutor(this);
            m_formAgreeSwitchToTutor->show();
            placeBelowMinimizeButton(m_formAgreeSwitchToTutor);
            break;
        }
        case SignalEventType::AGREE_SWITCH_TO_TUTOR:
            if (!core->isSelfTeacher() || !m_formSwitchToTutor) break;
            m_formSwitchToTutor->setTutorStatus(text, QStringLiteral("SWITCHED"));
            if (m_formSwitchToTutor->isAllSwitched()) showLessonClosedBox();
            break;
        case SignalEventType::NEAR_FINISH:
            if (!core->isSelfTeacher()) break;
            if (m_btEndClass) m_btEndClass->show();
            socket->singleRequestInitConnect();
            break;
        case SignalEventType::SWITCH_LIVE_LECTURER:
            if (auto* user = payloadAs<KtUserInfo>(code, data)) {
                if (user->role == QLatin1String("TEACHER")) {
                    if (isIn(course, "IN_LESSON")) assignLecturer(*user);
                } else if (user->role == QLatin1String("TUTOR")) {
                    if (isIn(course, "PRE_LESSON") || isIn(course, "AFTER_LESSON"))
                        assignLecturer(*user);
                }
            }
            break;
        case SignalEventType::AUTHORITY_REVOKED: {
            if (m_teacherReplacedBox) break;
            if (core->isSelfTeacher() && isIn(course, "IN_LESSON") &&
                course.realmStage == QLatin1String("LESSON_STARTED"))
                CObsPushControl::instance()->stopObsPush();
            players->releaseVideoPlayer();
            players->closeMicroVideo();
            stopClass(SocketQuitType::KICKOUT);
            auto* box = new CKtMessageBox(this, true);
            box->setObjectName(QStringLiteral("teacherReplacedBox"));
            box->setContent(QStringLiteral("当前讲次已更换老师代课，请退出课堂"));
            box->hideCloseButton();
            box->showRightButtonOnly();
            box->setRightButtonText(QStringLiteral("确定"));
            // Through quitClassroom: it emits the same (false, true, false)
            // and also stops the whiteboard forwarder and clears the lesson.
            connect(box, &KtBaseMsgBox::sigBtRightClicked, this, [this] {
                if (m_teacherReplacedBox) m_teacherReplacedBox->close();
                m_lessonCompleted = true;
                quitClassroom(false, false);
            });
            m_teacherReplacedBox = box;
            box->showMsgBox();
            break;
        }
        case SignalEventType::SINGLE_REQUEST_INIT_CONNECT_ACK:
            if (core->isSelfTeacher() && !course.isGrindingScenario && course.showSwitchTutorBtn &&
                m_btSwitchToTutor && !CGroupRoomManager::instance()->isInDrillRoom())
                m_btSwitchToTutor->show();
            return false;
        default:
            return false;
    }
    deletePayload(code, data);
    return true;
}

bool CAulinMainWindow::handleStageResponse(SignalEventType code, const QString& text, int value,
                                           void* data) {
    CKtVoCore* core = CKtVoCore::instance();
    CourseInfo& course = core->m_courseInfo;
    const bool ok = value == 0;
    const bool aiVoice = core->isAiLesson() && core->m_appConfig.serverConfig.getOpenAiPlayerWin();
    switch (code) {
        case SignalEventType::ON_TABLE_ACK:
        case SignalEventType::ON_TABLE:
        case SignalEventType::ON_WALL_ACK:
        case SignalEventType::ON_WALL: {
            if (!ok) {
                errorToast(QStringLiteral("上台操作失败"), this);
                break;
            }
            auto* stage = payloadAs<StageUsersInfo>(code, data);
            if (!stage) break;
            int group = -1;
            const bool table =
                code == SignalEventType::ON_TABLE_ACK || code == SignalEventType::ON_TABLE;
            if (table) {
                group = stage->groupSeq;
                track(QStringLiteral("otrev"));
            }
            CSocketControl::instance()->wallUsers(group);
            const bool ack =
                code == SignalEventType::ON_TABLE_ACK || code == SignalEventType::ON_WALL_ACK;
            if (ack && !stage->appletUserIds.isEmpty() && group == -1)
                showCenterTip(QString::fromUtf8(kAppletTip));
            break;
        }
        case SignalEventType::OFF_TABLE_ACK:
        case SignalEventType::OFF_TABLE:
        case SignalEventType::OFF_WALL_ACK:
        case SignalEventType::OFF_WALL: {
            if (!ok) {
                errorToast(QStringLiteral("下台操作失败"), this);
                break;
            }
            auto* stage = payloadAs<StageUsersInfo>(code, data);
            if (!stage) break;
            if (!stage->offUserIds.isEmpty()) {
                QList<KtUserInfo> staying;
                for (CCameraDisplayWidget* tile : m_studentCameras)
                    if (!stage->offUserIds.contains(tile->userId()))
                        staying.append(tile->userInfo());
                updateStudentCameras(staying, false, false);
            }
            if (code == SignalEventType::OFF_TABLE_ACK || code == SignalEventType::OFF_WALL_ACK) {
                course.stuStatus.clear();
                course.stuStatus.updateStatistics(stage->onUserIds, stage->offUserIds);
                if (m_chatWidget) m_chatWidget->sendOnTableAndMicToJs(false, QString());
                CVideoPKManager::instance()->setTableCleared(m_studentCameras.isEmpty());
            }
            break;
        }
        case SignalEventType::MOVE_POSITION_ACK:
        case SignalEventType::MOVE_POSITION: {
            if (!ok) {
                errorToast(QStringLiteral("上台移动操作失败"), this);
                break;
            }
            auto* stage = payloadAs<StageUsersInfo>(code, data);
            if (!stage) break;
            QList<KtUserInfo> users;
            for (CCameraDisplayWidget* tile : m_studentCameras) {
                const int i = stage->onUserIds.indexOf(tile->userId());
                // A position the server left out is no position at all.
                if (i >= 0 && i < stage->positions.size()) {
                    const UserOnWallPos& at = stage->positions.at(i);
                    TilePosition position;
                    position.x = at.x;
                    position.y = at.y;
                    position.scaleLeft = at.scaleLeft;
                    position.scaleTop = at.scaleTop;
                    position.scaleWidth = at.scaleWidth;
                    position.scaleHeight = at.scaleHeight;
                    setCameraPosition(tile->userInfo(), text, position);
                }
                users.append(tile->userInfo());
            }
            updateStudentCameras(users, false, false);
            break;
        }
        case SignalEventType::WALL_USERS_ACK: {
            if (!ok) break;
            QList<KtUserInfo> users;
            if (auto* list = payloadAs<QList<KtUserInfo>>(code, data)) users = *list;
            bool numeric = false;
            text.toInt(&numeric, 10);
            updateStudentCameras(users, !text.isEmpty() && numeric, false);
            course.stuStatus.clear();
            course.stuStatus.updateStatistics(users);
            if (m_chatWidget) m_chatWidget->sendOnTableAndMicToJs(false, QString());
            break;
        }
        case SignalEventType::PRAISE_ACK:
        case SignalEventType::PRAISE:
            if (!ok) {
                errorToast(QStringLiteral("表扬失败"), this);
                break;
            }
            if (auto* praise = payloadAs<PraiseInfo>(code, data)) handleUserPraise(*praise);
            break;
        case SignalEventType::OPEN_RT_VOICE_ACK:
        case SignalEventType::CLOSE_RT_VOICE_ACK:
            if (value < 0) {
                showFailureTip(QStringLiteral("操作失败"), text);
                break;
            }
            if (auto* applet = payloadAs<AppletUserIdsInfo>(code, data)) {
                if (!applet->appletUserIds.isEmpty() && applet->requestValue == -1)
                    showCenterTip(QString::fromUtf8(kAppletTip));
            }
            break;
        case SignalEventType::OPEN_RT_VOICE: {
            auto* voices = payloadAs<QList<KtSimpleUserInfo>>(code, data);
            if (!voices || voices->isEmpty()) break;
            for (KtSimpleUserInfo& voice : *voices) {
                if (m_studentListWidget) {
                    if (KtUserInfo* known = m_studentListWidget->findUser(voice.userId)) {
                        voice.robot = known->robot;
                        m_studentListWidget->setUserOnMic(voice.userId, true);
                    }
                }
            }
            createRealTimeVoiceWidget();
            if (m_realTimeVoiceWidget) {
                m_realTimeVoiceWidget->updateVoiceUsers(*voices);
                m_realTimeVoiceWidget->show();
                if (aiVoice && isIn(course, "IN_LESSON")) {
                    qInfo() << "==start pull ai media";
                    CSocketControl::instance()->imitationLiveMediaProgress({}, QString());
                }
            }
            lowerToolWindows();
            break;
        }
        case SignalEventType::CLOSE_RT_VOICE: {
            auto* voices = payloadAs<QList<KtSimpleUserInfo>>(code, data);
            if (!voices || voices->isEmpty()) break;
            for (KtSimpleUserInfo& voice : *voices) {
                if (findStudentCamera(voice.userId)) voice.onTable = true;
                if (m_studentListWidget) m_studentListWidget->setUserOnMic(voice.userId, false);
            }
            if (m_realTimeVoiceWidget) {
                m_realTimeVoiceWidget->updateVoiceUsersInfo(*voices);
                if (core->isSelfTeacher()) {
                    QList<KtUserInfo> left;
                    m_realTimeVoiceWidget->getVoiceUsers(left);
                    CVideoPKManager::instance()->setVoiceCleared(left.isEmpty());
                }
            }
            if (aiVoice) {
                for (int i = 0; i < voices->size() && !m_aiVoiceCameras.isEmpty(); ++i)
                    delete m_aiVoiceCameras.takeFirst();
            }
            break;
        }
        default:
            return false;
    }
    deletePayload(code, data);
    return true;
}
