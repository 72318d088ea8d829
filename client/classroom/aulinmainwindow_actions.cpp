// Side actions of a running classroom: the outside recorder's messages and
// push results, the push host, empty-courseware notices, the update check,
// the courseware screenshot, feedback, help questions, network detection in
// the media channel, the group room and logging out.
#include "aulinmainwindow.h"

#include "api/ktnetworkrequest.h"
#include "ccameradisplaywidget.h"
#include "cchatwidget.h"
#include "ccoursewarewidget.h"
#include "cfeedbackwidget.h"
#include "cgrouproommanager.h"
#include "cktvoobscontrol.h"
#include "classroomtracking.h"
#include "clientupdatecheck.h"
#include "cmediaplayermanager.h"
#include "cobspushcontrol.h"
#include "commontipdialog.h"
#include "core/csocketcontrol.h"
#include "coveredmsgwidget.h"
#include "cstudentlistwidget.h"
#include "ktmessagebox.h"
#include "net/logredaction.h"
#include "net/networkdetection.h"
#include "net/pingmanage.h"
#include "session/ktvocore.h"
#include "session/makefolder.h"
#include "toastmessage.h"
#include "trackreporter.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QSettings>
#include <QStandardPaths>

namespace {

using ClassroomTracking::track;

constexpr int kToastMs = 3000;

// The own user is the teacher holding a class that has started.
bool holdsStartedClass() {
    CKtVoCore* core = CKtVoCore::instance();
    return core->isSelfTeacher() && core->isSelfClassHolder() && core->isClassStarted();
}

}  // namespace

IClientUpdateCheck* CAulinMainWindow::clientUpdate() const {
    return m_clientUpdate;
}

CKtMessageBox* CAulinMainWindow::updateBox() const {
    return m_updateBox;
}

// --- The outside recorder ---

void CAulinMainWindow::onReceivedOBSMessage(const KtVoOBSMessage& message) {
    // 17 is the microphone level, many times a second.
    if (message.type != 17) qInfo() << "received obs message:" << message.type << message.text1;
    switch (message.type) {
        case 1:
            handleRecorderResult(message.success, message.type, message.requestType, message.text1);
            break;
        case 2:
        case 3:
            track(QStringLiteral("obsStFai"));
            showRecordErrorBox(QStringLiteral("初始化录制失败,会导致回放异常，请重新进入课堂！"));
            break;
        case 4:
            CObsPushControl::instance()->startPushRecording();
            break;
        case 20:
            // A box only once the recording has failed as well.
            m_suppressPushFailBox = false;
            if (!m_suppressPushFailBox && !m_suppressRecordFailBox)
                showRecordErrorBox(QStringLiteral("推流失败,会导致回放异常，请重新进入课堂！"));
            break;
        case 21:
            m_suppressRecordFailBox = false;
            if (!m_suppressPushFailBox && !m_suppressRecordFailBox)
                showRecordErrorBox(QStringLiteral("录制失败,会导致回放异常，请重新进入课堂！"));
            break;
        case 22:
            if (!CKtVoOBSControl::instance()->isProcessRunning(QStringLiteral("KtVoRecord.exe")))
                showRecordErrorBox(
                    QStringLiteral("录制进程已退出,会导致回放异常，请重新进入课堂！"));
            break;
        case 23: {
            qInfo() << "received obs message:   Type_OpenCompatibility" << message.type
                    << message.text1;
            QSettings settings(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("record/compatibility"), 1);
            settings.sync();
            if (settings.status() != QSettings::NoError)
                qWarning() << "received obs message: could not write record/compatibility to"
                           << settings.fileName();
            break;
        }
        default:
            break;
    }
}

void CAulinMainWindow::onObsPushResult(bool ok) {
    if (ok) return;
    qInfo() << "onObsPushResult:bRes" << ok;
    showRecordErrorBox(QStringLiteral("推流失败,会导致回放异常，请重新进入课堂！"));
}

void CAulinMainWindow::onAllPingPushIpFinished(const QList<PingResultData>& results) {
    qInfo() << "onAllPingPushIpFinished" << results.size();
    if (auto* ping = qobject_cast<CPingManage*>(sender())) {
        // Read inside the report: the manager forgets its results right after.
        const PingResultData best = ping->getBestData();
        if (best.state == 0 || best.state == 1)
            track(QStringLiteral("pingPushFai"),
                  {{QStringLiteral("status"), QStringLiteral("json_int|%1").arg(best.state)}});
        CObsPushControl::instance()->applyBestPushHost(best);
        ping->deleteLater();
    }
    startObsPushIfHolder();
}

void CAulinMainWindow::onStartOrStopAiRecord(bool start) {
    if (start)
        startAiLessonRecord();
    else
        stopAiLessonRecord();
}

void CAulinMainWindow::onCurMicDeviceIdChanged() {
    if (holdsStartedClass()) CObsPushControl::instance()->updateMicDevice();
}

// --- Empty courseware ---

void CAulinMainWindow::onOrxEmptyNotify() {
    CToastMessage::showToast(QStringLiteral("ORX课件为空"), CToastMessage::WARNING, this, kToastMs);
}

void CAulinMainWindow::onLectureResult(bool preLessonEmpty, bool afterLessonEmpty) {
    QString text;
    if (preLessonEmpty && afterLessonEmpty)
        text = QStringLiteral("课前预习课件为空。课后复习课件为空。");
    else if (preLessonEmpty)
        text = QStringLiteral("课前预习课件为空。");
    else if (afterLessonEmpty)
        text = QStringLiteral("课后复习课件为空。");
    if (!text.isEmpty()) CToastMessage::showToast(text, CToastMessage::WARNING, this, kToastMs);
}

// --- Update check ---

void CAulinMainWindow::dropClientUpdate() {
    if (m_clientUpdate) m_clientUpdate->deleteLater();
    m_clientUpdate = nullptr;
}

void CAulinMainWindow::onReceivedCheckUpdateMessage() {
    if (m_clientUpdate) return;
    m_clientUpdate = IClientUpdateCheck::create(this);
    if (!m_clientUpdate) return;
    connect(m_clientUpdate, &IClientUpdateCheck::sigCheckUpdateResult, this,
            &CAulinMainWindow::onCheckUpdateResultForChatMess);
    connect(m_clientUpdate, &IClientUpdateCheck::sigUpdateFinished, this,
            &CAulinMainWindow::onUpdateFinished, Qt::QueuedConnection);
    m_clientUpdate->checkUpdate(false);
}

void CAulinMainWindow::onCheckUpdateResultForChatMess(bool needUpdate, bool) {
    if (needUpdate) {
        onStartUpdate();
        return;
    }
    CToastMessage::showToast(QStringLiteral("未发现新版本"), CToastMessage::NOTICE, this, kToastMs);
    dropClientUpdate();
}

void CAulinMainWindow::onCheckUpdateResult(bool needUpdate, bool) {
    if (!needUpdate || m_obsoleteVersionText.isEmpty()) {
        dropClientUpdate();
        return;
    }
    if (!m_updateBox) {
        auto* box = new CKtMessageBox(this, true);
        box->setObjectName(QStringLiteral("updateBox"));
        box->setTitle(QStringLiteral("更新提醒"));
        box->setLeftButtonText(QStringLiteral("稍后更新"));
        box->setRightButtonText(QStringLiteral("去更新"));
        connect(box, &KtBaseMsgBox::sigCloseClicked, this, &CAulinMainWindow::onCancelUpdate);
        connect(box, &KtBaseMsgBox::sigBtLeftClicked, this, &CAulinMainWindow::onCancelUpdate);
        connect(box, &KtBaseMsgBox::sigBtRightClicked, this, &CAulinMainWindow::onStartUpdate);
        m_updateBox = box;  // a guarded pointer: cleared when the box goes
    }
    m_updateBox->setTip(m_obsoleteVersionText);
    if (isMinimized()) showNormal();
    activateWindow();
    m_updateBox->showMsgBox();
    // Built as JSON, not by filling a text: a quote in the notice must not
    // break or reshape the chat event.
    const QJsonObject notice{{QStringLiteral("type"), QStringLiteral("SHOW_UPDATE_MSG")},
                             {QStringLiteral("content"), m_obsoleteVersionText}};
    emit CSocketControl::instance()->sigChatMessageEvent(
        QStringLiteral("chat_message"),
        QString::fromUtf8(QJsonDocument(notice).toJson(QJsonDocument::Compact)));
}

void CAulinMainWindow::onStartUpdate() {
    if (m_clientUpdate) m_clientUpdate->promptUpdate(false, false);
}

void CAulinMainWindow::onCancelUpdate() {
    dropClientUpdate();
}

void CAulinMainWindow::onUpdateFinished(bool quit) {
    dropClientUpdate();
    if (quit) onConfirmQuitClassroom();
}

// --- Screenshots ---

void CAulinMainWindow::onGrabCourseware() {
    if (!m_coursewareWidget || !m_coursewareWidget->isVisible()) return;
    const QPixmap picture = m_coursewareWidget->grab();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) +
                           QStringLiteral("/启明学堂课堂笔记截图/") +
                           QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString name =
        QStringLiteral("ktvo-") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz")) +
        QStringLiteral(".png");
    if (!KtVoCore::makeFolder(folder)) {
        qWarning() << "onGrabCourseware: could not create" << folder;
        CToastMessage::showToast(QStringLiteral("截图失败（创建目录失败）"), CToastMessage::FAILURE,
                                 this, kToastMs);
        return;
    }
    const QString path = QDir::toNativeSeparators(folder + QLatin1Char('/') + name);
    if (picture.save(path)) {
        CToastMessage::showToast(QStringLiteral("截图成功，已保存至桌面"), CToastMessage::SUCCESS,
                                 this, kToastMs);
    } else {
        qWarning() << "onGrabCourseware: could not save" << path;
        CToastMessage::showToast(QStringLiteral("截图失败（保存图片失败）"), CToastMessage::FAILURE,
                                 this, kToastMs);
    }
}

void CAulinMainWindow::onScreenshotMin() {
    showMinimized();
}

void CAulinMainWindow::onScreenshotMax() {
    showMaximized();
}

// --- Stage ---

void CAulinMainWindow::forceStepdownUserOnWall() {
    CSocketControl* socket = CSocketControl::instance();
    // A copy: an answer may change the tile list while we go.
    const QList<CCameraDisplayWidget*> tiles = m_studentCameras;
    for (CCameraDisplayWidget* tile : tiles)
        if (tile && tile->positionKind() == 1) socket->offWall(tile->userId());
}

// --- Feedback and help ---

void CAulinMainWindow::onNeedSubmitFeedback(bool need) {
    if (!need) {
        showCoveredMsgWidget(CCoveredMsgWidget::COVERED_END_LESSON, QString());
        return;
    }
    if (m_chatWidget) showChatEmotionPanel(false);
    auto* feedback = new CFeedbackWidget(this);
    feedback->setObjectName(QStringLiteral("feedbackWidget"));
    connect(feedback, &CFeedbackWidget::sigCloseFeedBack, this,
            [this] { showCoveredMsgWidget(CCoveredMsgWidget::COVERED_END_LESSON, QString()); });
    if (isMinimized()) {
        showNormal();
        activateWindow();
    }
    const QRect area = globalWindowRect();
    feedback->move(area.center() - QPoint(feedback->width() / 2, feedback->height() / 2));
    feedback->show();
}

void CAulinMainWindow::onSubmitQuestionInfoFinished(const KtVoCore::Request& request,
                                                    const KtVoCore::Response& response) {
    // The URL carries the access token.
    qInfo().noquote() << "onSubmitQuestionInfoFinished" << KtVoCore::redactAccessToken(request.url())
                      << response.code();
    if (response.code() != 0) {
        // The ticket may exist although the call failed: ask for it instead.
        if (response.message() == QStringLiteral("远程调用失败")) {
            if (CKtNetworkRequest* api = CKtNetworkRequest::instance()) api->getTicketDetail();
        } else {
            CToastMessage::showToast(response.message(), CToastMessage::FAILURE, this, kToastMs);
        }
        return;
    }
    const QJsonObject data = response.data().toObject();
    WorkOrderChatInfo info = parseWorkOrderChatInfo(data);
    // A reply without a ticket id names no ticket.
    if (!data.contains(QStringLiteral("ticketId"))) {
        qWarning() << "onSubmitQuestionInfoFinished: the reply names no ticket";
        info.ticketId = -1;
    }
    if (info.state != 0) {
        CToastMessage::showToast(response.message(), CToastMessage::FAILURE, this, kToastMs);
        return;
    }
    if (info.ticketId == -1 || info.groupId.isEmpty()) {
        CToastMessage::showToast(tr("Failed to create work order, please try again later."),
                                 CToastMessage::FAILURE, this, kToastMs);
        return;
    }
    // The chat opens queued, as it does when the feature hub relays it.
    QMetaObject::invokeMethod(
        this, [this, info] { onSetWorkOrderChatVisible(true, info); }, Qt::QueuedConnection);
    showSubmitQuestionTip(response.message());
}

// --- Media channel ---

void CAulinMainWindow::onAgoraJoinChannel() {
    // The media bridge reports the network while we are in the channel.
    CNetworkDetection::instance()->pauseDetection(true);
}

void CAulinMainWindow::onAgoraLeaveChannel() {
    CNetworkDetection::instance()->pauseDetection(false);
}

// --- Group room ---

void CAulinMainWindow::onOpenGroupRoom(QStringList userIds) {
    if (m_studentListWidget) m_studentListWidget->onSetAutoOnTableOpen(false);
    CSocketControl::instance()->openDrillRoom(userIds);
    CTrackReporter::instance()->track(QStringLiteral("zbj_xzjs_kslx"), QStringLiteral("0000"));
}

void CAulinMainWindow::onApplyRoomConfirmed(bool confirmed) {
    if (!m_coursewareWidget) return;
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    if (confirmed) {
        rooms->setApplyStatus(true);
        const QString roomId = rooms->getDrillRoomId();
        CSocketControl::instance()->applyJoinDrillRoom(roomId);
        CKtVoCore* core = CKtVoCore::instance();
        core->saveStudentApplyStatus(true, static_cast<uint>(core->m_courseInfo.lessonId), roomId);
        CTrackReporter::instance()->track(QStringLiteral("pc_stu_zbj_xzjs_sqjrqr"),
                                          QStringLiteral("0000"));
    }
    rooms->closeApplyConfirmMessage();
}

// --- Leaving ---

void CAulinMainWindow::onLogoutApp() {
    CMediaPlayerManager::instance()->closeClassPlayers();
    quitClassroom(false, true);
}
