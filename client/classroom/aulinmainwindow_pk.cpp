// The last handlers of the chain: the self-study room and micro lessons,
// users' medals and portrait frames, the video PK, group choosing before the
// lesson and the after-class group rank.
#include "aulinmainwindow.h"
#include "signalpayloadcast.h"

#include "api/ktnetworkrequest.h"
#include "ccompetitiveanswermanager.h"
#include "cgrouproommanager.h"
#include "cmediaplayermanager.h"
#include "core/csocketcontrol.h"
#include "core/signalpayloads.h"
#include "coveredmsgwidget.h"
#include "cpalettewidget.h"
#include "cstudentlistwidget.h"
#include "cstudyroommanager.h"
#include "cteamclasswidget.h"
#include "cteamrankmanager.h"
#include "cvideopkmanager.h"
#include "session/ktvocore.h"
#include "toastmessage.h"

#include <QDebug>

namespace {

bool allIdsMissing(const StartStudyRoomAck& ack) {
    return ack.studyRoomId < 0 && ack.microLessonId < 0 && ack.studyExamId < 0;
}

bool listsUser(const QList<PKUserExtraInfo>& users, const QString& userId) {
    for (const PKUserExtraInfo& user : users)
        if (user.userId == userId) return true;
    return false;
}

// A centre tip is one line over the window: a longer server text is cut.
constexpr int kMaxTipChars = 200;

QString tipText(const QString& text, const char* field) {
    if (text.size() <= kMaxTipChars) return text;
    qWarning() << "video pk:" << field << "of" << text.size() << "characters; the tip shows"
               << kMaxTipChars << "of them";
    return text.left(kMaxTipChars - 1) + QChar(0x2026);
}

// What a ready record must hold before the client takes the PK as open.
bool readyRecordUsable(const PKBasicInfo& info) {
    if (info.pkId < 0) {
        qWarning() << "video pk: ready record with pkId" << info.pkId << "ignored";
        return false;
    }
    if (info.vsCount < 1 || info.vsCount > 3) {
        qWarning() << "video pk: ready record with vsCount" << info.vsCount
                   << "(not 1 to 3) ignored";
        return false;
    }
    return true;
}

}  // namespace

bool CAulinMainWindow::handleSelfStudyResponse(SignalEventType code, const QString& text,
                                               int value, void* data) {
    const int n = static_cast<int>(code);
    if (n < static_cast<int>(SignalEventType::CURRENT_STUDY_ROOM) ||
        n > static_cast<int>(SignalEventType::STUDYROOM_GET_BASIC_INFO_ACK))
        return false;
    CKtVoCore* core = CKtVoCore::instance();
    CStudyRoomManager* study = CStudyRoomManager::instance();
    CSocketControl* socket = CSocketControl::instance();
    auto tellCourseware = [this, study] {
        if (m_coursewareWidget)
            emit m_coursewareWidget->sigSelfStudyRoomStatusChanged(study->isStudyRoomStarted());
    };
    auto fail = [this, &text](const char* source) {
        CToastMessage::showToast(failureText(tr(source), text), CToastMessage::FAILURE, this,
                                 3000);
    };
    switch (code) {
        case SignalEventType::CURRENT_STUDY_ROOM:
        case SignalEventType::CURRENT_STUDY_ROOM_NONE:
            study->reset();
            CGroupRoomManager::instance()->clearStudyModuleStatus();
            if (auto* room = payloadAs<CurrentStudyRoomInfo>(code, data)) {
                study->applyStudyRoomInfo(room);
                tellCourseware();
                socket->getStudyRoomStatusList(room->studyRoomId);
                socket->studyroomGetBasicInfo(room->studyRoomId);
            }
            tellCourseware();
            break;
        case SignalEventType::STUDYROOM_START_ACK: {
            auto* ack = payloadAs<StartStudyRoomAck>(code, data);
            if (value != 0 || !ack) {
                fail("failed to start self study");
                break;
            }
            if (allIdsMissing(*ack)) {
                qWarning() << "start self study error : " << ack->studyRoomId
                           << ack->microLessonId << ack->studyExamId;
                CToastMessage::showToast(tr("Start self study error"), CToastMessage::FAILURE,
                                         this, 3000);
            } else {
                study->applyStudyRoomStart(ack);
                study->setStudyExamId(ack->studyExamId);
                showStudyTaskSetting(false);
                CToastMessage::showToast(QStringLiteral("开始任务"), CToastMessage::NOTICE, this,
                                         3000);
                if (core->isSelfTeacher() && m_coursewareWidget)
                    m_coursewareWidget->sendStartSelfStudyRoomToJs(
                        ack->studyRoomId, ack->microLessonId, ack->studyExamId);
                if (m_coursewareWidget) emit m_coursewareWidget->sigSelfStudyRoomStatusChanged(true);
            }
            // Also after an error: the manager logs a start without ids and
            // keeps its room.
            study->applyStudyRoomStart(ack);
            break;
        }
        case SignalEventType::STUDYROOM_START:
            if (auto* ack = payloadAs<StartStudyRoomAck>(code, data)) {
                study->applyStudyRoomStart(ack);
                study->setStudyExamId(ack->studyExamId);
                socket->studyroomGetBasicInfo(ack->studyRoomId);
            }
            break;
        case SignalEventType::MICROLESSON_READY_ACK: {
            auto* ready = payloadAs<MicroLessonReadyInfo>(code, data);
            if (value != 0 || !ready) {
                fail("Failed to ready micro lesson");
            } else if (ready->microLessonId > 0 && core->isSelfStudyRoom()) {
                study->setMicroLectureReady(true, ready->microLessonId);
                break;
            } else {
                qWarning() << "micro lesson ready error : " << ready->microLessonId;
                CToastMessage::showToast(tr("Micro lesson ready error"), CToastMessage::FAILURE,
                                         this, 3000);
            }
            if (core->isSelfStudyRoom()) study->clearPrepareInfo(false);
            break;
        }
        case SignalEventType::STUDYROOM_REOPEN_ACK: {
            auto* ack = payloadAs<StartStudyRoomAck>(code, data);
            if (value != 0 || !ack) {
                fail("failed to reopen self study");
            } else if (allIdsMissing(*ack)) {
                qWarning() << "reopen self study error : " << ack->studyRoomId
                           << ack->microLessonId << ack->studyExamId;
                CToastMessage::showToast(tr("Reopen self study error"), CToastMessage::FAILURE,
                                         this, 3000);
            } else {
                if (m_coursewareWidget)
                    m_coursewareWidget->sendStartSelfStudyRoomToJs(
                        ack->studyRoomId, ack->microLessonId, ack->studyExamId);
                study->reopenStudyRoomUI(ack->studyRoomId);
                if (m_paletteWidget) emit m_paletteWidget->sigUpdateBtStatus();
            }
            break;
        }
        case SignalEventType::STUDYROOM_STATUS_LIST_ACK:
        case SignalEventType::STUDYROOM_STATUS_CHANGE:
        case SignalEventType::STUDYROOM_STATUS_CHANGE_CHUNK:
            if (auto* list = payloadAs<QList<StudyRoomModuleStatusInfo>>(code, data))
                CGroupRoomManager::instance()->updateStudyModuleStatus(*list);
            break;
        case SignalEventType::MICROLESSON_GET_BASIC_INFO_ACK:
            if (auto* list = payloadAs<QList<StartStudyMicroUserVideo>>(code, data))
                CMediaPlayerManager::instance()->updateMicroLectureList(*list);
            break;
        case SignalEventType::MICROLESSON_VIEW_ACC_ACK:
            CMediaPlayerManager::instance()->reportMicroVideoProgress(value == 1);
            break;
        case SignalEventType::STUDYROOM_GET_BASIC_INFO_ACK:
            study->setStudyRoomBasicInfo(text);
            break;
        default:
            break;
    }
    deletePayload(code, data);
    return true;
}

bool CAulinMainWindow::handleMedalResponse(SignalEventType code, const QString&, int,
                                           void* data) {
    QList<VirtualCommodity>& commodities = CKtVoCore::instance()->m_virtualCommodities;
    switch (code) {
        case SignalEventType::VIRTUAL_COMMODITY_LIST_ACK:
            if (auto* list = payloadAs<QList<VirtualCommodity>>(code, data)) commodities = *list;
            break;
        case SignalEventType::REFRESH_VIRTUAL_COMMODITY:
            if (auto* list = payloadAs<QList<RefreshVirtualCommodity>>(code, data)) {
                for (const RefreshVirtualCommodity& refresh : *list) {
                    auto it = std::find_if(commodities.begin(), commodities.end(),
                                           [&](const VirtualCommodity& c) {
                                               return c.userId == refresh.commodity.userId;
                                           });
                    if (it == commodities.end()) {
                        commodities.append(refresh.commodity);
                    } else if (refresh.commodityTypes.contains(QStringLiteral("PORTRAIT_WIDGET"))) {
                        it->portraitWidgetImg = refresh.commodity.portraitWidgetImg;
                    } else if (refresh.commodityTypes.contains(QStringLiteral("MEDAL"))) {
                        it->medalName = refresh.commodity.medalName;
                        it->medalImg = refresh.commodity.medalImg;
                    }
                }
            }
            break;
        default:
            return false;
    }
    deletePayload(code, data);
    return true;
}

void CAulinMainWindow::clearPkStage() {
    for (const QString& id : CVideoPKManager::instance()->getPKUserIds()) markUserOffTable(id);
}

void CAulinMainWindow::refreshAutoStaging() {
    if (CKtVoCore::instance()->isSelfTeacher() && m_studentListWidget)
        m_studentListWidget->updateAutoOnTableState();
}

void CAulinMainWindow::setPkTimes(const PKBasicInfo& info) {
    CVideoPKManager* pk = CVideoPKManager::instance();
    pk->setGroupNames(info.leftGroupName, info.rightGroupName);
    pk->updatePKTime(info.beginTime,
                     static_cast<qint64>(CSocketControl::instance()->getServerTime()),
                     info.endTime);
}

void CAulinMainWindow::updatePkStage(const PKWholeInfo& whole, bool usersInfo) {
    CVideoPKManager* pk = CVideoPKManager::instance();
    updatePkStageUsers(whole.leftUsers + whole.rightUsers, pk->getPKUserIds());
    if (pk->isPKInProgress()) {
        pk->setGroupMembers(whole.leftUsers, whole.rightUsers);
        if (usersInfo && pk->isPKBegin()) {
            if (CKtVoCore::instance()->isSelfStudent() && pk->isSelfInPK())
                setHelpButtonInactive(true);
            pk->refreshPKProgress();
        }
    }
}

bool CAulinMainWindow::handleVideoPKResponse(SignalEventType code, const QString& text, int value,
                                             void* data) {
    const int n = static_cast<int>(code);
    if (n < static_cast<int>(SignalEventType::CURRENT_PK) ||
        n > static_cast<int>(SignalEventType::REFRESH_USER_COIN_CHUNK))
        return false;
    CKtVoCore* core = CKtVoCore::instance();
    CVideoPKManager* pk = CVideoPKManager::instance();
    CSocketControl* socket = CSocketControl::instance();
    auto tip = [this, core](const QString& message, const char* field) {
        if (!message.isEmpty() && core->isSelfTeacher()) showCenterTip(tipText(message, field));
    };
    // A record of another PK changes nothing.
    auto ofThePk = [pk](int pkId) {
        if (pkId == pk->getPKId()) return true;
        qInfo() << "video pk: record of pk" << pkId << "ignored, current" << pk->getPKId();
        return false;
    };
    auto basic = payloadAs<PKBasicInfo>(code, data);
    auto whole = payloadAs<PKWholeInfo>(code, data);
    switch (code) {
        case SignalEventType::CURRENT_PK:
            pk->setPKId(value);
            socket->pkBasicInfo(value);
            break;
        case SignalEventType::CURRENT_PK_NONE:
            if (pk->getPKId() != -1 || pk->isPKMode()) {
                clearPkStage();
                pk->resetPK();
                setHelpButtonInactive(false);
                refreshAutoStaging();
                updatePKRunning();
            }
            break;
        case SignalEventType::PK_READY_ACK:
        case SignalEventType::PK_READY:
            if (value != 0 || !basic) {
                pk->setPKState(0);
                pk->resetPK();
                tip(text, "text");
            } else if (readyRecordUsable(*basic)) {
                pk->setPKState(2);
                pk->setPKId(basic->pkId);
                pk->setPKType(basic->vsCount);
                moveCoursewarePage(true);
                updatePKRunning();
                pk->createDispatcher();
                refreshAutoStaging();
            }
            break;
        case SignalEventType::PK_ADD_USER_ACK:
        case SignalEventType::PK_ADD_USER:
        case SignalEventType::PK_REMOVE_USER_ACK:
        case SignalEventType::PK_REMOVE_USER:
        case SignalEventType::PK_USERS_INFO_ACK:
        case SignalEventType::PK_REFRESH_USERS_INFO_ACK:
            if (whole && ofThePk(whole->pkId)) {
                updatePkStage(*whole, code == SignalEventType::PK_USERS_INFO_ACK);
                tip(whole->failTips, "failTips");
            }
            break;
        case SignalEventType::PK_BASIC_INFO_ACK:
            if (basic && ofThePk(basic->pkId)) {
                pk->updatePKState(basic->state, basic->uiState);
                pk->setPKType(basic->vsCount);
                if (pk->isPKInProgress()) {
                    moveCoursewarePage(true);
                    updatePKRunning();
                    pk->createDispatcher();
                }
                refreshAutoStaging();
                setPkTimes(*basic);
                if (pk->isPKResultShown())
                    socket->pkResultInfo(basic->pkId);
                else
                    socket->pkUsersInfo(basic->pkId);
            }
            break;
        case SignalEventType::PK_START_ACK:
        case SignalEventType::PK_START:
            if (value != 0) {
                tip(text, "text");
            } else if (basic && ofThePk(basic->pkId)) {
                pk->updatePKState(basic->state, QString());
                pk->setGroupNames(basic->leftGroupName, basic->rightGroupName);
                if (basic->wholeInfo)
                    pk->setGroupMembers(basic->wholeInfo->leftUsers, basic->wholeInfo->rightUsers);
                if (pk->isPKBegin()) {
                    pk->startPK(basic->beginTime);
                    updatePKRunning();
                }
                // The teacher's own PK ends a competitive answer on show.
                if (code == SignalEventType::PK_START_ACK &&
                    CCompetitiveAnswerManager::instance()->isCompetitiveAnswerOpen()) {
                    CCompetitiveAnswerManager::instance()->closeCompetitiveAnswer();
                    socket->closeCompetitiveAnswer();
                }
            }
            break;
        case SignalEventType::PK_END_ACK:
        case SignalEventType::PK_END:
            if (basic && ofThePk(basic->pkId)) {
                pk->updatePKState(basic->state, QStringLiteral("UI_OPEN"));
                if (!pk->isPKInProgress()) {
                    if (m_coursewareWidget && m_coursewareWidget->parentWidget() != this) {
                        m_coursewareWidget->setParent(this);
                        m_coursewareWidget->show();
                        lowerToolWindows();
                    }
                    moveCoursewarePage(false);
                    clearPkStage();
                    pk->closeDispatcher();
                    socket->pkResultInfo(basic->pkId);
                }
            }
            break;
        case SignalEventType::PK_RESULT_INFO_ACK:
            if (value == 0 && basic && ofThePk(basic->pkId)) {
                pk->updatePKState(basic->state, basic->uiState);
                pk->setPKType(basic->vsCount);
                setPkTimes(*basic);
                if (pk->isPKResultShown() && basic->wholeInfo) {
                    const PKWholeInfo& users = *basic->wholeInfo;
                    const QString self = core->m_loginInfo.selfUser.userId;
                    if (core->isSelfStudent() &&
                        (listsUser(users.leftUsers, self) || listsUser(users.rightUsers, self)))
                        setHelpButtonInactive(true);
                    updatePKRunning();
                    pk->showPKResult(users.leftUsers, users.rightUsers);
                }
            }
            break;
        case SignalEventType::PK_RESULT_PAGE_CLOSE_ACK:
        case SignalEventType::PK_RESULT_PAGE_CLOSE:
            if (auto* back = payloadAs<bool>(code, data); value == 0 && back) {
                if (*back) {
                    moveCoursewarePage(false);
                    clearPkStage();
                }
                pk->closePKResult();
                pk->resetPK();
                setHelpButtonInactive(false);
                refreshAutoStaging();
                updatePKRunning();
            }
            break;
        case SignalEventType::REFRESH_USER_COIN:
        case SignalEventType::REFRESH_USER_COIN_CHUNK:
            if (auto* coins = payloadAs<SignalUserIntMap>(code, data)) pk->updatePKScores(*coins);
            break;
        default:
            break;
    }
    // The nested PK users of a basic record go with it.
    deletePayload(code, data);
    return true;
}

bool CAulinMainWindow::handleGroupChoosingResponse(SignalEventType code, const QString& text,
                                                   int value, void* data) {
    const int n = static_cast<int>(code);
    if (n < static_cast<int>(SignalEventType::GROUP_ALLOCATE_STATUS_ACK) ||
        n > static_cast<int>(SignalEventType::CLOSE_MANUAL_CHOOSE_GROUP))
        return false;
    CKtVoCore* core = CKtVoCore::instance();
    auto cancelled = [this](const CancelAllocatedGroupInfo& info) {
        if (m_teamClassWidget)
            m_teamClassWidget->removeMember(info);
        else if (m_systemTeamClassWidget)
            m_systemTeamClassWidget->removeMember(info);
    };
    // A chunk's students are merged into the list at once and laid out once.
    auto joined = [this](const QList<JoinAllocatedGroupInfo>& infos) {
        QList<KtUserInfo> students;
        for (const JoinAllocatedGroupInfo& info : infos) {
            if (m_teamClassWidget)
                m_teamClassWidget->setMemberConfirmed(info);
            else if (m_systemTeamClassWidget)
                m_systemTeamClassWidget->setMemberConfirmed(info);
            if (!m_studentListWidget) continue;
            const QString& role = info.user.role;
            if (role == QLatin1String("TEACHER") || role == QLatin1String("TUTOR"))
                applyConnectedUser(info.user);
            else
                students.append(info.user);
        }
        if (!m_studentListWidget) return;
        if (!students.isEmpty()) applyConnectedStudents(students);
        m_studentListWidget->updateGroupInfos(infos);
    };
    switch (code) {
        case SignalEventType::GROUP_ALLOCATE_STATUS_ACK: {
            auto* status = payloadAs<GroupAllocateStatusInfo>(code, data);
            if (value != 0 || !status) {
                // Without the allocation the lesson goes on as if no panel were asked for.
                if (value == 0) qWarning() << "GROUP_ALLOCATE_STATUS_ACK without allocation";
                showCoveredMsgWidget(CCoveredMsgWidget::COVERED_HIDE, QString());
                sendInitConnect(false);
                break;
            }
            core->m_groupStudentCapacity = status->groupStudentCapacity;
            if (status->showGroupPanel) {
                if (status->openManualChooseGroup)
                    showTeamClassWidget(*status);
                else
                    showSystemTeamClassWidget(*status);
                showCoveredMsgWidget(CCoveredMsgWidget::COVERED_HIDE, QString());
            } else {
                showCoveredMsgWidget(CCoveredMsgWidget::COVERED_HIDE, QString());
                sendInitConnect(false);
            }
            break;
        }
        case SignalEventType::ADD_ALLOCATED_GROUP:
            if (auto* group = payloadAs<StudentGroup>(code, data))
                if (m_teamClassWidget) m_teamClassWidget->addGroup(*group);
            break;
        case SignalEventType::CHOOSE_ALLOCATED_GROUP_ACK:
            if (value == 1) {
                QString message = text;
                if (text == QLatin1String("manual_choose_group_closed"))
                    message = QStringLiteral("手动选择分组阶段已结束");
                else if (text == QLatin1String("choose_allocated_group_member_exceed"))
                    message = QStringLiteral("选择目标小组人数已满");
                if (!message.isEmpty())
                    CToastMessage::showToast(message, CToastMessage::NOTICE, this, 3000);
            } else if (auto* chosen = payloadAs<ChooseAllocatedGroupInfo>(code, data)) {
                if (m_teamClassWidget) m_teamClassWidget->onGroupChosen(*chosen);
            }
            break;
        case SignalEventType::CHOOSE_ALLOCATED_GROUP:
            if (auto* chosen = payloadAs<ChooseAllocatedGroupInfo>(code, data))
                if (m_teamClassWidget) m_teamClassWidget->updateGroupMembers(*chosen);
            break;
        case SignalEventType::CHOOSE_ALLOCATED_GROUP_CHUNK:
            if (auto* list = payloadAs<QList<ChooseAllocatedGroupInfo>>(code, data))
                for (const ChooseAllocatedGroupInfo& chosen : *list)
                    if (m_teamClassWidget) m_teamClassWidget->updateGroupMembers(chosen);
            break;
        case SignalEventType::CANCEL_ALLOCATED_GROUP:
            if (auto* info = payloadAs<CancelAllocatedGroupInfo>(code, data)) cancelled(*info);
            break;
        case SignalEventType::CANCEL_ALLOCATED_GROUP_CHUNK:
            if (auto* list = payloadAs<QList<CancelAllocatedGroupInfo>>(code, data))
                for (const CancelAllocatedGroupInfo& info : *list) cancelled(info);
            break;
        case SignalEventType::JOIN_USER_GROUP:
            if (auto* info = payloadAs<JoinAllocatedGroupInfo>(code, data)) joined({*info});
            break;
        case SignalEventType::JOIN_USER_GROUP_CHUNK:
            if (auto* list = payloadAs<QList<JoinAllocatedGroupInfo>>(code, data)) joined(*list);
            break;
        case SignalEventType::UPDATE_GROUP_CONFIG:
            setGroupSeatCount(value);
            break;
        case SignalEventType::CLOSE_MANUAL_CHOOSE_GROUP:
            onEnterClassRoom();
            break;
        default:
            break;  // CONFIRM_ALLOCATED_GROUP_ACK: nothing to do
    }
    deletePayload(code, data);
    return true;
}

bool CAulinMainWindow::handleGroupRankResponse(SignalEventType code, const QString&, int,
                                               void* data) {
    if (code != SignalEventType::PKGROUP_RANK_ACK) return false;
    if (CKtVoCore::instance()->isSelfStudent()) {
        stopClass(SocketQuitType::MANUAL);
        m_lessonCompleted = true;
        if (auto* rank = payloadAs<rankData>(code, data))
            CTeamRankManager::instance()->showTeamRank(*rank);
        else if (CKtNetworkRequest* request = CKtNetworkRequest::instance())
            request->getQuestionnaireTrigger();
    }
    deletePayload(code, data);
    return true;
}
