// Handlers of the chain for the little blackboard, who may chat, the
// recorded media of AI lessons and the group (drill) room.
#include "aulinmainwindow.h"
#include "signalpayloadcast.h"

#include "cblackboardmanager.h"
#include "aivideoinstruction.h"
#include "ccameradisplaywidget.h"
#include "cgrouproomcreatorwidget.h"
#include "cgrouproommanager.h"
#include "chandsuptoolwidget.h"
#include "chatmutestate.h"
#include "core/csocketcontrol.h"
#include "core/signalpayloads.h"
#include "coveredmsgwidget.h"
#include "crealtimevoicewidget.h"
#include "cstudentlistwidget.h"
#include "cstudyroommanager.h"
#include "cvideopkmanager.h"
#include "net/logredaction.h"
#include "remotemediaurl.h"
#include "session/ktvocore.h"
#include "toastmessage.h"

#include <QDebug>

namespace {

// What a tile is told about its recorded video.
enum class AiVideo { Play, Sync, Switch, Stop, Allow };

// Carries over just the fields a recorded video needs; the others, roleName among them, keep their
// defaults.
KtUserInfo liveMediaUser(const UserVedioInfo& record) {
    KtUserInfo user;
    user.userId = record.userId;
    user.role = record.role;
    user.liveVideoUrl = record.liveVideoUrl;
    user.liveProgress = record.liveProgress;
    return user;
}

// A media record as the tile's instruction; the role name is the tile's own.
KtUserInfo aiVideoInstruction(const CCameraDisplayWidget* tile, const UserVedioInfo& media) {
    KtUserInfo info = liveMediaUser(media);
    // liveMediaUser leaves roleName at its default, and passing that on would lose the name the
    // tile already has.
    info.roleName = tile->userInfo().roleName;
    return info;
}

// The one place where an AiVideo value becomes a call on a tile. The tile is used without a null
// test, so callers check it first. Stop and Allow ignore media, which is why it has a default.
void tellTile(CCameraDisplayWidget* tile, AiVideo what, const UserVedioInfo& media = {}) {
    switch (what) {
        case AiVideo::Play:
            tile->handleAiVideoPlay(aiVideoInstruction(tile, media));
            break;
        case AiVideo::Sync:
            tile->syncAiVideo(aiVideoInstruction(tile, media));
            break;
        case AiVideo::Switch:
            tile->switchAiVideo(aiVideoInstruction(tile, media));
            break;
        case AiVideo::Stop:
            tile->stopAiVideo();
            break;
        // The counterpart of Stop: CURRENT_DRILL_ROOM stops the lecturer's tile, and
        // CURRENT_DRILL_ROOM_NONE sends Allow once there is no group room.
        case AiVideo::Allow:
            tile->setAiVideoStopped(false);
            break;
    }
}

// Server-given media addresses other than http and https are not played.
bool usableLiveMediaUrl(const UserVedioInfo& record) {
    // An empty address passes, so a record without a video still reaches the code that decides by
    // role and by event.
    if (record.liveVideoUrl.isEmpty() || isRemoteMediaUrl(record.liveVideoUrl)) return true;
    qWarning().noquote() << "live media: invalid url ignored for" << record.userId
                         << KtVoCore::redactAccessToken(record.liveVideoUrl);
    return false;
}

// The usable records of a media list: the teacher's and the students'.
void splitLiveMedia(const QList<UserVedioInfo>& records, UserVedioInfo& teacher,
                    QList<UserVedioInfo>& students) {
    // Students keep their order and are appended, while a later teacher record replaces an earlier
    // one: T1, S1, T2 gives teacher T2 and student S1. Other roles are dropped. Without a usable
    // teacher record the caller's teacher stays untouched, and playLiveMedia recognises that by
    // the empty userId.
    for (const UserVedioInfo& record : records) {
        if (!usableLiveMediaUrl(record)) continue;
        if (record.role == QLatin1String("STUDENT"))
            students.append(record);
        else if (record.role == QLatin1String("TEACHER"))
            teacher = record;
    }
}

}  // namespace

bool CAulinMainWindow::handleBlackboardResponse(SignalEventType code, const QString&, int value,
                                                void* data) {
    CKtVoCore* core = CKtVoCore::instance();
    // Only students and tutors follow the broadcast codes. Other roles still consume them, so a
    // teacher's own board is not opened or closed a second time by the broadcast.
    const bool follower = core->isSelfStudent() || core->isSelfTutor();
    switch (code) {
        case SignalEventType::OPEN_FLEXIBLE_BLACKBOARD_ACK:
            // The sequence and page come from the core's state and not from the payload, so they
            // must be set before the acknowledgement arrives.
            if (value == 0)
                showBlackBoard(core->m_flexibleBlackboard.seq, core->m_flexibleBlackboard.pageNum);
            break;
        case SignalEventType::OPEN_FLEXIBLE_BLACKBOARD:
            if (auto* pages = payloadAs<SignalIntPair>(code, data))
                if (follower) showBlackBoard(pages->first, pages->second);
            break;
        case SignalEventType::CLOSE_FLEXIBLE_BLACKBOARD:
            // The pair is not read; it just has to be present. Without it the board stays open.
            if (payloadAs<SignalIntPair>(code, data) && follower) {
                qInfo() << "==now close blackboard";
                closeBlackBoard();
            }
            break;
        case SignalEventType::SWITCH_FLEXIBLE_BLACKBOARD_PAGE:
            if (auto* pages = payloadAs<SignalIntPair>(code, data)) {
                if (follower) {
                    qInfo() << "==now switch blackboard";
                    switchBlackBoard(pages->first, pages->second);
                }
            }
            break;
        case SignalEventType::CURRENT_FLEXIBLE_BLACKBOARD:
            // Not limited to followers and needs no payload, unlike the broadcast codes above.
            CBlackBoardManager::instance()->openBlackBoard(false);
            break;
        default:
            return false;
    }
    deletePayload(code, data);
    return true;
}

// Keeps m_chatMuteState in step with the server and then refreshes the student items. The state
// object may be absent; each change is then skipped, while tips and refreshes still happen.
bool CAulinMainWindow::handleChatForbidResponse(SignalEventType code, const QString&, int,
                                                void* data) {
    CKtVoCore* core = CKtVoCore::instance();
    CChatMuteState* mute = m_chatMuteState.get();
    switch (code) {
        case SignalEventType::OFF_CHAT_LIST_ACK:
            if (auto* users = payloadAs<QList<OffChatUser>>(code, data)) {
                if (mute) mute->setMutedUsers(*users);
                // Comes after the state change, so the items are redrawn from the new list.
                refreshStudentItems();
            }
            break;
        case SignalEventType::OFF_CHAT_CLASS_TUTORS:
            if (auto* tutors = payloadAs<QStringList>(code, data)) {
                if (mute) mute->setMutedClasses(*tutors);
                refreshStudentItems();
            }
            break;
        case SignalEventType::OFF_CHAT_ACK:
        case SignalEventType::OFF_CHAT:
            if (auto* info = payloadAs<OffChatInfo>(code, data)) {
                // A mute for all depends on the sender's role: a teacher turns chat off as a
                // whole, a tutor mutes just their own class. Any other role changes no state.
                if (info->all) {
                    if (info->offChatRoleType == QLatin1String("TEACHER")) {
                        if (mute) mute->setChatOn(false);
                    } else if (info->offChatRoleType == QLatin1String("TUTOR")) {
                        // The message names the tutor, while muted classes are kept by tutor id,
                        // so the name is looked up first.
                        if (mute) mute->addMutedClass(core->getTutorIdByName(info->sourceUserName));
                    }
                } else {
                    // Stays empty when the student is not in the list or there is no list; the
                    // mute is recorded all the same.
                    QString tutorId;
                    if (m_studentListWidget)
                        if (KtUserInfo* user = m_studentListWidget->findUser(info->userId))
                            tutorId = user->tutorId;
                    if (mute) mute->addMutedUser(info->userId, tutorId);
                    // The tip confirms the action to the client that requested it. Clients that
                    // receive the OFF_CHAT broadcast get the new state without a tip.
                    if (code == SignalEventType::OFF_CHAT_ACK && m_studentListWidget)
                        m_studentListWidget->showUserTip(info->userId, QStringLiteral("已禁言哦~"));
                }
                refreshStudentItems();
            }
            break;
        case SignalEventType::ON_CHAT_ACK:
        case SignalEventType::ON_CHAT:
            if (auto* info = payloadAs<OffChatInfo>(code, data)) {
                if (info->all) {
                    if (info->offChatRoleType == QLatin1String("TEACHER")) {
                        // Turning chat on for all also drops the class mutes and the single mutes,
                        // whereas turning it off sets one flag. A student muted alone before a
                        // teacher's off and on can therefore chat again afterwards.
                        if (mute) {
                            mute->setChatOn(true);
                            mute->clearMutedClasses();
                            mute->clearMutedUsers();
                        }
                    } else if (info->offChatRoleType == QLatin1String("TUTOR")) {
                        // A tutor lifts just the mute of their own class; the teacher's flag and
                        // the single mutes remain.
                        if (mute)
                            mute->removeMutedClass(core->getTutorIdByName(info->sourceUserName));
                    }
                } else {
                    if (mute) mute->removeMutedUser(info->userId);
                    if (code == SignalEventType::ON_CHAT_ACK && m_studentListWidget)
                        m_studentListWidget->showUserTip(info->userId,
                                                         QStringLiteral("已解除禁言~"));
                }
                refreshStudentItems();
            }
            break;
        case SignalEventType::AUTO_FORBID_CHAT:
        case SignalEventType::AUTO_CANCEL_FORBID_CHAT:
            // The code itself carries the answer: AUTO_FORBID_CHAT passes true and
            // AUTO_CANCEL_FORBID_CHAT passes false. Neither needs a payload.
            if (mute) mute->setAutoForbidChat(code == SignalEventType::AUTO_FORBID_CHAT);
            refreshStudentItems();
            break;
        default:
            return false;
    }
    deletePayload(code, data);
    return true;
}

// Finds the tile that plays a user's recording, looking at the stage first, then the PK, then the
// hidden voice tiles, so a visible tile wins over a hidden one. Returns null for a user who is in
// none of these places. The caller needs created to choose between starting and adjusting a video.
CCameraDisplayWidget* CAulinMainWindow::aiVideoTileFor(const UserVedioInfo& media,
                                                       bool& created) {
    const KtUserInfo user = liveMediaUser(media);
    // Set before the first return, so the caller gets a defined value on each path.
    created = false;
    for (CCameraDisplayWidget* tile : m_studentCameras)
        if (tile && tile->userId() == user.userId) return tile;
    for (QWidget* widget : CVideoPKManager::instance()->getPKVideoWidgets()) {
        // The PK list holds plain widgets; the cast gives null for one that is not a camera tile,
        // and the test below skips it.
        auto* tile = qobject_cast<CCameraDisplayWidget*>(widget);
        if (tile && tile->userId() == user.userId) return tile;
    }
    if (!m_realTimeVoiceWidget) return nullptr;
    QList<KtUserInfo> voiceUsers;
    m_realTimeVoiceWidget->getVoiceUsers(voiceUsers);
    bool inVoice = false;
    for (const KtUserInfo& voice : voiceUsers)
        if (voice.userId == user.userId) inVoice = true;
    // Tested before the hidden tiles are searched, so a user who has left the voice panel gets no
    // tile even if a hidden one from earlier still exists.
    if (!inVoice) return nullptr;
    for (CCameraDisplayWidget* tile : m_aiVoiceCameras)
        if (tile && tile->userId() == user.userId) return tile;
    // A voice user has no visible tile: its recorded audio plays from a
    // hidden one.
    auto* tile = new CCameraDisplayWidget(1, 0, user, this, this);
    tile->hide();
    // Remembered so that the next record for this user finds the tile in the loop above and
    // returns with created false, instead of adding a second player for the same voice.
    m_aiVoiceCameras.append(tile);
    created = true;
    return tile;
}

// Passes recorded media to the tiles. The code must be tested before data is read, because a
// switch carries one record and the other two codes carry a list. The payload is not released
// here; handleLiveMediaResponse does that after the early returns too.
void CAulinMainWindow::playLiveMedia(SignalEventType code, void* data) {
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    if (code == SignalEventType::IMITATION_SWITCH_LIVE_MEDIA) {
        auto* record = payloadAs<UserVedioInfo>(code, data);
        if (!record || !usableLiveMediaUrl(*record)) return;
        if (record->role == QLatin1String("STUDENT")) {
            bool created = false;
            // A tile made just now has no video to switch from, so it gets Play; an existing one
            // gets Switch.
            if (CCameraDisplayWidget* tile = aiVideoTileFor(*record, created))
                tellTile(tile, created ? AiVideo::Play : AiVideo::Switch, *record);
        } else if (record->role == QLatin1String("TEACHER") && m_lecturerCamera) {
            tellTile(m_lecturerCamera, AiVideo::Switch, *record);
        }
        return;
    }
    auto* records = payloadAs<QList<UserVedioInfo>>(code, data);
    if (!records) return;
    UserVedioInfo teacher;
    QList<UserVedioInfo> students;
    splitLiveMedia(*records, teacher, students);
    // True for the refresh code, which adjusts videos already running, and false for the progress
    // answer, which starts them.
    const bool sync = code == SignalEventType::IMITATION_REFRESH_LIVE_MEDIA_PROGRESS;
    // While a group room is open and this user is outside it, nothing new is started. A refresh
    // still goes through.
    if (!sync && rooms->isDrillRoomOpened() && !rooms->isInDrillRoom()) return;
    // An empty userId means the list had no usable teacher record. A refresh also needs an
    // address, while a start is passed on without one.
    if (m_lecturerCamera && !teacher.userId.isEmpty() &&
        (!sync || !teacher.liveVideoUrl.isEmpty()))
        tellTile(m_lecturerCamera, sync ? AiVideo::Sync : AiVideo::Play, teacher);
    for (const UserVedioInfo& student : students) {
        bool created = false;
        CCameraDisplayWidget* tile = aiVideoTileFor(student, created);
        if (!tile) continue;  // neither on stage, in a PK nor in the voice panel
        // A refresh finds an existing tile and syncs it, but a tile created for it has nothing to
        // sync and is started instead. With the progress answer both kinds get Play.
        tellTile(tile, sync && !created ? AiVideo::Sync : AiVideo::Play, student);
    }
}

// The three codes are claimed and their payload released even while the backup player runs and
// nothing is passed to the tiles.
bool CAulinMainWindow::handleLiveMediaResponse(SignalEventType code, const QString&, int,
                                               void* data) {
    switch (code) {
        case SignalEventType::IMITATION_LIVE_MEDIA_PROGRESS_ACK:
        case SignalEventType::IMITATION_REFRESH_LIVE_MEDIA_PROGRESS:
        case SignalEventType::IMITATION_SWITCH_LIVE_MEDIA:
            // The backup player replaces every recorded user while it runs.
            if (m_backupPlayer.isNull()) playLiveMedia(code, data);
            break;
        default:
            return false;
    }
    deletePayload(code, data);
    return true;
}

void CAulinMainWindow::joinGroupRoom() {
    CToastMessage::showToast(
        tr("The teacher has added you to the group room, please speak actively"),
        CToastMessage::SUCCESS, this, 3000);
    // The cover goes up before the new connection is requested, to hide the change of room. It is
    // taken down by CURRENT_DRILL_ROOM or CURRENT_DRILL_ROOM_NONE.
    showCoveredMsgWidget(CCoveredMsgWidget::COVERED_GROUP_ROOM,
                         QStringLiteral("正在前往小组教室..."));
    sendInitConnect(false);
}

bool CAulinMainWindow::handleGroupRoomResponse(SignalEventType code, const QString& text,
                                               int value, void* data) {
    // Codes are claimed by their numeric range, so this relies on the order of the enum. A group
    // room code placed outside the two ends never reaches the switch, and an unrelated one placed
    // between them is swallowed here.
    const int n = static_cast<int>(code);
    if (n < static_cast<int>(SignalEventType::DRILL_ROOM_STATE_ACK) ||
        n > static_cast<int>(SignalEventType::DRILL_ROOM_APPLY_USER_INFO_ACK))
        return false;
    CKtVoCore* core = CKtVoCore::instance();
    CSocketControl* socket = CSocketControl::instance();
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    // A copy of the own id, compared below with the seats and names of each message to tell
    // whether it concerns this user.
    const QString selfId = core->m_loginInfo.selfUser.userId;
    switch (code) {
        case SignalEventType::DRILL_ROOM_STATE_ACK: {
            // One creator record per student of the list; the payload names
            // the students whose client cannot join a room.
            QList<QSharedPointer<GRCStuInfo>> names;
            if (m_studentListWidget) {
                const auto* unsupported = payloadAs<QStringList>(code, data);
                QList<KtUserInfo*> users;
                m_studentListWidget->getAllUsers(users);
                for (KtUserInfo* user : users) {
                    auto item = QSharedPointer<GRCStuInfo>::create();
                    item->uid = user->userId;
                    item->name = user->name;
                    item->online = user->online;
                    // Without a payload no one is marked. With the list "u2", student u2 is marked
                    // and u1 is not.
                    item->versionTooLow = unsupported && unsupported->contains(user->userId);
                    item->applet = user->ua == QLatin1String("APPLET");
                    names.append(item);
                }
            }
            const ClassroomExamInfo& exam = core->m_classroomExam;
            const int studyRoomId = CStudyRoomManager::instance()->currentStudyRoomId();
            // Asks for the state of a running task so the creator can take it into account. A
            // self-study room asks by room id, and other classes ask for the committed list while
            // an exam has status 1 or 2. A paper just issued has status 0 and causes no request.
            if (core->isSelfStudyRoom()) {
                if (studyRoomId > 0) socket->getStudyRoomStatusList(studyRoomId);
            } else if (exam.examId != -1 && (exam.status == 1 || exam.status == 2)) {
                socket->getExamCommittedList(exam.examId);
            }
            // Opens at once, without waiting for the answers requested above; without a student
            // list, names is empty.
            rooms->showGroupRoomCreator(this, value, names);
            break;
        }
        case SignalEventType::OPEN_DRILL_ROOM_ACK:
        case SignalEventType::OPEN_DRILL_ROOM: {
            // Stored before anything else, because CLOSE_DRILL_ROOM compares its text with this id
            // to decide whether to leave.
            rooms->setDrillRoomId(text);
            if (auto* seats = payloadAs<QList<DrillRoomSeatInfo>>(code, data)) {
                if (core->isSelfTeacher()) {
                    QString message;
                    // The teacher's selection is compared with the seats granted, to name the
                    // students who were left out.
                    const QMap<QString, QString> selected = rooms->getSelectedStudentMap();
                    for (auto it = selected.cbegin(); it != selected.cend(); ++it) {
                        bool seated = false;
                        // A seat counts when it is both occupied and held by that student, so a
                        // reserved but empty seat still reports the student as missing.
                        for (const DrillRoomSeatInfo& seat : *seats)
                            if (seat.occupied && seat.userId == it.key()) seated = true;
                        if (!seated) message += it.value() + QStringLiteral("、");
                    }
                    // Each missing name was added with a separator behind it, so the last one is
                    // cut off: B and C missing gives "B、C、" and then "B、C". With no one missing
                    // there is no toast.
                    if (!message.isEmpty()) {
                        message.chop(1);
                        message += QStringLiteral("当前在任务进行中或已离线，加入小组教室失败");
                        CToastMessage::showToast(message, CToastMessage::FAILURE, this, 3000);
                    }
                    showCoveredMsgWidget(CCoveredMsgWidget::COVERED_GROUP_ROOM,
                                         QStringLiteral("正在前往小组教室..."));
                } else if (core->isSelfStudent()) {
                    // Set for each student, seated or not, so those outside know the size of the
                    // room too.
                    rooms->setSeatCount(seats->size());
                    for (const DrillRoomSeatInfo& seat : *seats) {
                        if (seat.userId != selfId) continue;
                        CToastMessage::showToast(
                            tr("The teacher has added you to the group room, please speak "
                               "actively"),
                            CToastMessage::SUCCESS, this, 3000);
                        showCoveredMsgWidget(CCoveredMsgWidget::COVERED_GROUP_ROOM,
                                             QStringLiteral("正在前往小组教室..."));
                        // Ends the loop over the seats, not the case, so the steps below still
                        // run.
                        break;
                    }
                }
            }
            // Done for each role and also without a payload. Open tools and raised hands belong to
            // the class as it was, so they are cleared before the new connection is requested.
            closeClassTools();
            resetHandsUp();
            sendInitConnect(false);
            break;
        }
        case SignalEventType::APPLY_JOIN_DRILL_ROOM_ACK:
            if (value != 0) {
                // A refusal takes the application back. On success the status is left as it is,
                // since the teacher's decision is still open.
                rooms->setApplyStatus(false);
                CToastMessage::showToast(failureText(tr("failed to apply join drill room"), text),
                                         CToastMessage::FAILURE, this, 3000);
            } else {
                CToastMessage::showToast(
                    tr("Success to apply, waiting for the teacher's approval."),
                    CToastMessage::SUCCESS, this, 3000);
            }
            break;
        case SignalEventType::APPLY_JOIN_DRILL_ROOM:
            if (auto* user = payloadAs<StudentNameItemInfo>(code, data)) rooms->addApplyUser(*user);
            break;
        case SignalEventType::AGREE_JOIN_DRILL_ROOM_ACK:
            if (auto* seats = payloadAs<QList<DrillRoomSeatInfo>>(code, data)) {
                QStringList ids;
                for (const DrillRoomSeatInfo& seat : *seats) ids.append(seat.userId);
                // Those who now have a seat leave the list of applicants before the seats are
                // updated, so no one stays in both.
                rooms->removeApplyUsers(ids);
                rooms->updateSeatInfoList(*seats);
            }
            break;
        case SignalEventType::JOIN_DRILL_ROOM_USER:
            if (auto* seats = payloadAs<QList<DrillRoomSeatInfo>>(code, data)) {
                bool self = false;
                for (const DrillRoomSeatInfo& seat : *seats)
                    if (seat.userId == selfId) self = true;
                // The user's own joining leads to a new connection, and CURRENT_DRILL_ROOM then
                // requests the seats again, so they are not updated here. For others' joining, the
                // seats change first and the signal follows.
                if (self) {
                    joinGroupRoom();
                } else {
                    rooms->updateSeatInfoList(*seats);
                    emit sigDrillRoomSeatInfoChanged(text);
                }
            }
            break;
        case SignalEventType::DETACH_DRILL_ROOM_USER_ACK:
            if (auto* ids = payloadAs<QStringList>(code, data)) {
                rooms->removeSeatUsers(*ids);
                for (const QString& id : *ids) {
                    KtUserInfo* user =
                        m_studentListWidget ? m_studentListWidget->findUser(id) : nullptr;
                    // Skips students without a raised hand, so the counter drops once for each
                    // hand that was really up. With a count of 2, removing one student with a
                    // raised hand and one without gives 1.
                    if (!user || !user->handsUp) continue;
                    user->handsUp = false;
                    // The floor of 0 keeps the counter from going negative if it was already
                    // behind the flags.
                    if (m_handsUpToolWidget)
                        m_handsUpToolWidget->setHandsUpCount(
                            qMax(0, m_handsUpToolWidget->getHandsUpCount() - 1),
                            m_handsUpToolWidget->totalCount());
                }
            }
            break;
        case SignalEventType::DETACH_DRILL_ROOM_USER:
            if (auto* items = payloadAs<QList<StudentNameItemInfo>>(code, data)) {
                QStringList ids;
                bool self = false;
                for (const StudentNameItemInfo& item : *items) {
                    ids.append(item.userId);
                    if (item.userId == selfId) self = true;
                }
                // The whole list has been read by now, so ids is complete. If the user is among
                // those removed they leave the room; otherwise just the seats are freed. The
                // signal below goes out in both cases.
                if (self) {
                    CToastMessage::showToast(tr("The teacher has finished the targeted guidance "
                                                "for you, please continue to study carefully"),
                                             CToastMessage::SUCCESS, this, 3000);
                    leaveGroupRoom();
                } else {
                    rooms->removeSeatUsers(ids);
                }
                emit sigDrillRoomSeatInfoChanged(text);
            }
            break;
        case SignalEventType::CLOSE_DRILL_ROOM_ACK:
            if (value != 0) leaveGroupRoom();
            break;
        case SignalEventType::CLOSE_DRILL_ROOM:
            // A notice for another room, for example one already left, must not pull the user out
            // of the present one. The signal below is sent whatever the id.
            if (text == rooms->getDrillRoomId()) {
                if (core->isSelfStudent()) {
                    rooms->closeApplyConfirmMessage();
                    CToastMessage::showToast(tr("The teacher has closed the group room"),
                                             CToastMessage::SUCCESS, this, 3000);
                }
                leaveGroupRoom();
            }
            emit sigDrillRoomSeatInfoChanged(text);
            break;
        case SignalEventType::CURRENT_DRILL_ROOM:
            // Restores the group room from the server's description. The manager's fields are set
            // first, because the view, the subscription and the later handlers read them.
            if (auto* room = payloadAs<DrillRoomActivityInfo>(code, data)) {
                rooms->setDrillRoomId(room->roomRealm);
                rooms->setInDrillRoom(room->inDrillRoom);
                // Time elapsed so far, by the server's clock so that a wrong local clock does not
                // matter: server time 61000 with ts 1000 starts the timer from 60000.
                rooms->startProgressTimer(static_cast<qint64>(socket->getServerTime()) - room->ts);
                rooms->setDrillRoomOpened(true);
                rooms->setApplyStatus(room->hasAppliedToJoin);
                rooms->setSeatCount(room->studentCapacity);
                switchGroupRoomView(room->inDrillRoom, true);
                showCoveredMsgWidget(CCoveredMsgWidget::COVERED_HIDE, QString());
                // Joins and removals arrive as changes, so the full seat list is requested once as
                // their base. The teacher also needs the applicants.
                socket->drillRoomSeatInfo(room->roomRealm);
                if (core->isSelfTeacher()) socket->drillRoomApplyUserInfo(room->roomRealm);
                // Inside the room the teacher's microphone and camera follow the room's values,
                // which must be in place before updateLecturerSubscription. Outside it, the class
                // values stay.
                if (room->inDrillRoom) {
                    core->m_courseInfo.teacher.onMic = room->onTeacherMic;
                    core->m_courseInfo.teacher.onVideo = room->onTeacherVideo;
                }
                updateLecturerSubscription();
                if (core->isSelfTeacher() && room->inDrillRoom && m_btSwitchToTutor)
                    m_btSwitchToTutor->hide();
                // Outside the group room the lecturer's recorded video is stopped, and
                // playLiveMedia starts no new one while the room stays open.
                if (core->isAiLesson() && core->m_appConfig.serverConfig.openAiPlayerWin &&
                    !room->inDrillRoom) {
                    qInfo() << "== now stop qtavPlayer";
                    if (m_lecturerCamera) tellTile(m_lecturerCamera, AiVideo::Stop);
                }
            }
            break;
        case SignalEventType::CURRENT_DRILL_ROOM_NONE: {
            // Read before clearDrillRoom drops the room's state; afterwards the view could not
            // tell whether the user is coming back from the room.
            const bool wasIn = rooms->isInDrillRoom();
            rooms->clearDrillRoom();
            switchGroupRoomView(wasIn, false);
            showCoveredMsgWidget(CCoveredMsgWidget::COVERED_HIDE, QString());
            // The same lesson and player conditions as for Stop, but without asking whether the
            // user was in the room, so a tile that was never stopped gets Allow too.
            if (core->isAiLesson() && core->m_appConfig.serverConfig.openAiPlayerWin &&
                m_lecturerCamera)
                tellTile(m_lecturerCamera, AiVideo::Allow);
            break;
        }
        case SignalEventType::DRILL_ROOM_SEAT_INFO_ACK:
            if (auto* seats = payloadAs<QList<DrillRoomSeatInfo>>(code, data)) {
                // Sets the full list, where the join and removal codes apply changes. The signal
                // follows so that listeners find the new seats.
                rooms->setSeatInfoList(*seats);
                emit sigDrillRoomSeatInfoChanged(rooms->getDrillRoomId());
            }
            // Outside the payload test, so the teacher's window opens even when no seats came with
            // the answer.
            if (core->isSelfTeacher()) rooms->showManagerStudentWidget(globalWindowRect(), this);
            break;
        case SignalEventType::DRILL_ROOM_APPLY_USER_INFO_ACK:
            if (auto* users = payloadAs<QList<StudentNameItemInfo>>(code, data))
                rooms->setApplyUserList(*users);
            break;
        default:
            break;  // the rest of the range is taken and needs nothing
    }
    // Reached from each case, including those whose payload had the wrong type, so the pointers
    // taken from it above must not be kept.
    deletePayload(code, data);
    return true;
}
