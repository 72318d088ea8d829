/*
 * Ties each signal code in one constant table to its name, payload type and channel, and frees
 * payloads that travel as bare void pointers. Lookups run a binary search over that table, and the
 * name and payload queries build on the same search. Freeing by code goes from the code to its row
 * and payload kind; a switch generated from the payload type list then casts the pointer back to
 * its real type and picks the matching destroy overload. The table must stay sorted by code, and
 * each row must name the type really allocated, because nothing here checks either at run time.
 */
#include "core/signalpayloads.h"

#include <QDebug>

#include <algorithm>

namespace {

// Writes the enumerator once and derives the text from it, so code and name cannot drift apart.
// KTVO_ROW(USER_CONNECT, KtUserInfo, Response) becomes { SignalEventType::USER_CONNECT,
// "USER_CONNECT", SignalPayload::KtUserInfo, SignalChannel::Response }. A misspelt code, payload
// or channel fails to compile.
#define KTVO_ROW(name, payload, channel) \
    { SignalEventType::name, #name, SignalPayload::payload, SignalChannel::channel }

// Insert a new row by the numeric value of its code, not by topic or name, or the binary search
// can miss it and its neighbours. A code without a row is treated as unknown, and its payload
// cannot be freed by code. The payload column can differ between an acknowledgement and its
// broadcast: OPEN_RT_VOICE_ACK carries AppletUserIdsInfo, OPEN_RT_VOICE a KtSimpleUserInfoList.
// The name does not settle the channel either: RED_PACKET_LIST_ACK uses RedPackets, but
// GIVE_RED_PACKET uses Response.
const std::vector<SignalEventInfo> kTable = {
    KTVO_ROW(ACK_ERROR, None, Response),
    KTVO_ROW(SERVER_CONNECTED, None, Response),
    KTVO_ROW(SERVER_OPENED, None, Response),
    KTVO_ROW(SERVER_CLOSED, None, Response),
    KTVO_ROW(SERVER_FAILED, None, Response),
    KTVO_ROW(SERVER_RECONNECTING, None, Response),
    KTVO_ROW(SERVER_ERROR, None, Response),
    KTVO_ROW(TOKEN_ERROR, None, Response),
    KTVO_ROW(LESSON_COMPLETED, None, Response),
    KTVO_ROW(LESSON_UNOPENED, None, Response),
    KTVO_ROW(CONNECT_ERROR, None, Response),
    KTVO_ROW(CLOSE_ROOM_ACK, None, Response),
    KTVO_ROW(CLOSE_ROOM, None, Response),
    KTVO_ROW(RTC_ROOM_PARAM_ACK, None, Response),
    KTVO_ROW(INIT_CONNECT_RESULT, None, Response),
    KTVO_ROW(CURRENT_USER_CONNECT_ACK, StudentPage, Response),
    KTVO_ROW(REFRESH_CURRENT_USER_CONNECT_ACK, StudentPage, Response),
    KTVO_ROW(ADD_REALM_GROUP, StudentPage, Response),
    KTVO_ROW(USER_KICKED, None, Response),
    KTVO_ROW(USER_CONNECT, KtUserInfo, Response),
    KTVO_ROW(USER_DISCONNECT, KtUserInfo, Response),
    KTVO_ROW(EDIT_USER_INFO, KtUserInfo, Response),
    KTVO_ROW(UPDATE_COIN, KtUserInfoList, Response),
    KTVO_ROW(UPDATE_STU_COUNT, None, Response),
    KTVO_ROW(USER_CONNECT_CHUNK, KtUserInfoList, Response),
    KTVO_ROW(USER_DISCONNECT_CHUNK, KtUserInfoList, Response),
    KTVO_ROW(SWITCH_USER_GROUP_VIEW_ACK, LecturerInfoList, Response),
    KTVO_ROW(REFRESH_USER_INFO, KtUserInfo, Response),
    KTVO_ROW(REFRESH_USER_INFO_CHUNK, KtUserInfoList, Response),
    KTVO_ROW(OBTAIN_MASTERY_ACK, None, Response),
    KTVO_ROW(START_LESSON_ACK, None, Response),
    KTVO_ROW(START_LESSON, None, Response),
    KTVO_ROW(END_LESSON_ACK, None, Response),
    KTVO_ROW(END_LESSON, None, Response),
    KTVO_ROW(SWITCH_TO_TUTOR_ACK, TutorSwitchInfo, Response),
    KTVO_ROW(AGREE_SWITCH_TO_TUTOR_ACK, None, Response),
    KTVO_ROW(SWITCH_TO_TEACHER, None, Response),
    KTVO_ROW(SWITCH_TO_TUTOR, None, Response),
    KTVO_ROW(PROPOSE_SWITCH_TO_TUTOR, None, Response),
    KTVO_ROW(AGREE_SWITCH_TO_TUTOR, None, Response),
    KTVO_ROW(NEAR_FINISH, None, Response),
    KTVO_ROW(SWITCH_LIVE_LECTURER, KtUserInfo, Response),
    KTVO_ROW(AUTHORITY_REVOKED, None, Response),
    KTVO_ROW(ON_TABLE_ACK, StageUsersInfo, Response),
    KTVO_ROW(ON_TABLE, StageUsersInfo, Response),
    KTVO_ROW(OFF_TABLE_ACK, StageUsersInfo, Response),
    KTVO_ROW(OFF_TABLE, StageUsersInfo, Response),
    KTVO_ROW(ON_WALL_ACK, StageUsersInfo, Response),
    KTVO_ROW(ON_WALL, StageUsersInfo, Response),
    KTVO_ROW(OFF_WALL_ACK, StageUsersInfo, Response),
    KTVO_ROW(OFF_WALL, StageUsersInfo, Response),
    KTVO_ROW(MOVE_POSITION_ACK, StageUsersInfo, Response),
    KTVO_ROW(MOVE_POSITION, StageUsersInfo, Response),
    KTVO_ROW(WALL_USERS_ACK, KtUserInfoList, Response),
    KTVO_ROW(USER_MIC_VIDEO_CHANGED, UserMediaSwitchInfo, Response),
    KTVO_ROW(HANDS_UP_ACK, None, Response),
    KTVO_ROW(HANDS_UP, HandsUpInfo, Response),
    KTVO_ROW(HANDS_DOWN_ACK, None, Response),
    KTVO_ROW(HANDS_DOWN, HandsUpInfo, Response),
    KTVO_ROW(HANDS_UP_LIST_ACK, HandsUpListInfo, Response),
    KTVO_ROW(DEVICE_STATE_CHANGE, DeviceState, Response),
    KTVO_ROW(PUSH_ADDR_ACK, None, Response),
    KTVO_ROW(CHAT_MESSAGE_ACK, None, Response),
    KTVO_ROW(SEND_EMOTION_ACK, None, Response),
    KTVO_ROW(CURRENT_QUESTION, CurrentQuestionInfo, Response),
    KTVO_ROW(START_QUESTION, QuestionInfo, Response),
    KTVO_ROW(SUBMIT_QUESTION_ACK, ProofResult, Response),
    KTVO_ROW(SUBMIT_QUESTION, QuestionStatistics, Response),
    KTVO_ROW(SUBMIT_QUESTION_CHUNK, QuestionStatisticsList, Response),
    KTVO_ROW(QUESTION_STAT_ACK, QuestionStatistics, Response),
    KTVO_ROW(QUESTION_RESULT_PAGE_ACK, QuestionResultPage, Response),
    KTVO_ROW(END_QUESTION_ACK, None, Response),
    KTVO_ROW(END_QUESTION, CommonQuestionAck, Response),
    KTVO_ROW(SAVE_QUESTION_ACK, None, Response),
    KTVO_ROW(PUBLISH_QUESTION_ANSWER, QuestionInfo, Response),
    KTVO_ROW(HIDE_QUESTION_ANSWER, CommonQuestionAck, Response),
    KTVO_ROW(CLEAR_QUESTION, None, Response),
    KTVO_ROW(QUESTION_PROMPT, None, Response),
    KTVO_ROW(WHOLE_INTERACT_SUBJECT_TARGET_USER_ACK, RedPacketsSubjectList, RedPackets),
    KTVO_ROW(RED_PACKET_LIST_ACK, RedPacketsInfoList, RedPackets),
    KTVO_ROW(RED_PACKET_INFO_ACK, RedPacketResultsPage, RedPackets),
    KTVO_ROW(RED_PACKET_STATE_ACK, None, RedPackets),
    KTVO_ROW(SPECIFIC_RED_PACKET_STATE_ACK, None, RedPackets),
    KTVO_ROW(INTERACT_SUBJECT_TARGET_USER_ACK, None, RedPackets),
    KTVO_ROW(AWARD_RED_PACKET_ACK, None, RedPackets),
    KTVO_ROW(GIVE_RED_PACKET, KtUserInfo, Response),
    KTVO_ROW(GRAB_RED_PACKET_ACK, None, Response),
    KTVO_ROW(AWARD_SPECIFIC_RED_PACKET_ACK, None, RedPackets),
    KTVO_ROW(CURRENT_SIGN_ON, None, Response),
    KTVO_ROW(SIGN_ON_ACK, VariantList, Response),
    KTVO_ROW(LECTURER_STATUS_ACK, LecturerStatusInfo, Response),
    KTVO_ROW(PRAISE_ACK, None, Response),
    KTVO_ROW(PRAISE, PraiseInfo, Response),
    KTVO_ROW(UPDATE_PRAISE_COUNT, KtUserInfoList, Response),
    KTVO_ROW(OPEN_RT_VOICE_ACK, AppletUserIdsInfo, Response),
    KTVO_ROW(OPEN_RT_VOICE, KtSimpleUserInfoList, Response),
    KTVO_ROW(CLOSE_RT_VOICE_ACK, None, Response),
    KTVO_ROW(CLOSE_RT_VOICE, KtSimpleUserInfoList, Response),
    KTVO_ROW(OPEN_MEDIA, MediaInfo, Response),
    KTVO_ROW(REFRESH_MEDIA_PROGRESS, MediaInfo, Response),
    KTVO_ROW(PAUSE_MEDIA, MediaInfo, Response),
    KTVO_ROW(RESUME_MEDIA, MediaInfo, Response),
    KTVO_ROW(ADJUST_MEDIA_POSITION, MediaInfo, Response),
    KTVO_ROW(CLOSE_MEDIA, MediaInfo, Response),
    KTVO_ROW(CURRENT_TIMER, TimerInfo, Response),
    KTVO_ROW(TIMER_BEGIN, None, Response),
    KTVO_ROW(TIMER_PAUSE, None, Response),
    KTVO_ROW(TIMER_CONTINUE, None, Response),
    KTVO_ROW(TIMER_COMPLETE, None, Response),
    KTVO_ROW(TIMER_CLOSE, None, Response),
    KTVO_ROW(TIMER_PAUSE_ACK, None, Response),
    KTVO_ROW(TIMER_CONTINUE_ACK, None, Response),
    KTVO_ROW(CURRENT_SELECTOR, RandomSelectionInfo, Response),
    KTVO_ROW(SELECTOR_BEGIN_ACK, RandomSelectionInfo, Response),
    KTVO_ROW(SELECTOR_BEGIN, RandomSelectionInfo, Response),
    KTVO_ROW(SELECTOR_STUDENT_ACK, RandomSelectionInfo, Response),
    KTVO_ROW(SELECTOR_STUDENT, RandomSelectionInfo, Response),
    KTVO_ROW(SELECTOR_CLOSE_ACK, None, Response),
    KTVO_ROW(SELECTOR_CLOSE, None, Response),
    KTVO_ROW(GET_REPUTATIONS_ACK, StringList, Response),
    KTVO_ROW(CURRENT_COMPETITIVE_ANSWER, CompetitiveAnswerInfo, Response),
    KTVO_ROW(COMPETITIVE_ANSWER_BEGIN_ACK, CompetitiveAnswerInfo, Response),
    KTVO_ROW(COMPETITIVE_ANSWER_BEGIN, CompetitiveAnswerInfo, Response),
    KTVO_ROW(COMPETITIVE_ANSWER_CLOSED_ACK, CompetitiveAnswerInfo, Response),
    KTVO_ROW(COMPETITIVE_ANSWER_CLOSED, None, Response),
    KTVO_ROW(COMPETITIVE_ANSWER_TRY_COMPETE_ACK, CompetitiveAnswerInfo, Response),
    KTVO_ROW(COMPETITIVE_ANSWER_COMPLETED, CompetitiveAnswerInfo, Response),
    KTVO_ROW(EXAM_RESULT_YES, None, Response),
    KTVO_ROW(EXAM_RESULT_NO, None, Response),
    KTVO_ROW(ORX_DO_ANSWER_DONE, None, Response),
    KTVO_ROW(RESUME_LIVE_RECORD_ACK, None, Response),
    KTVO_ROW(SUSPEND_LIVE_RECORD_ACK, None, Response),
    KTVO_ROW(IMITATION_USER_CONNECT_PAGE_ACK, StudentPage, Response),
    KTVO_ROW(IMITATION_LIVE_META_ACK, None, Response),
    KTVO_ROW(IMITATION_REFRESH_RTC_INFO, None, Response),
    KTVO_ROW(IMITATION_REFRESH_LIVE_PROGRESS, None, Response),
    KTVO_ROW(DOOREXAM_LIST_ACK, ExamSettingInfo, Response),
    KTVO_ROW(DOOREXAM_RECORD_ACK, ExamRecordInfo, Response),
    KTVO_ROW(DOOREXAM_READY_ACK, LssueExamInfo, Response),
    KTVO_ROW(DOOREXAM_READY, None, Response),
    KTVO_ROW(DOOREXAM_RANK_SHOW, None, Response),
    KTVO_ROW(ORX_FBQUESTION_ANSWER_BASIC, BlankAnswerInfo, Response),
    KTVO_ROW(ORX_FBQUESTION_ANSWER_BASIC_UPDATE, BlankAnswerInfo, Response),
    KTVO_ROW(ORX_FBQUESTION_ANSWER_DETAIL_ACK, ExamCorrectInfo, Response),
    KTVO_ROW(ORX_FBQUESTION_USER_ANSWER_ACK, UserAnswerInfo, Response),
    KTVO_ROW(ORX_FBQUESTION_TEACHER_CORRECTION_ACK, None, Response),
    KTVO_ROW(GET_EXAM_COMMITTED_LIST_ACK, ExamCommittedInfo, Response),
    KTVO_ROW(DOOREXAM_STATUS_CHANGE, ExamCommittedInfo, Response),
    KTVO_ROW(DOOREXAM_STATUS_CHANGE_CHUNK, ExamCommittedInfo, Response),
    KTVO_ROW(DOOREXAM_RANK_CLOSE, None, Response),
    KTVO_ROW(SPU_LIST, StringList, Response),
    KTVO_ROW(SPU_WINDOW_SWITCH, None, Response),
    KTVO_ROW(SPU_WINDOW_SHOW, None, Response),
    KTVO_ROW(RANK_SHOW_ACK, RankInfo, Response),
    KTVO_ROW(VERSION_OBSOLETE, None, Response),
    KTVO_ROW(OPEN_FLEXIBLE_BLACKBOARD_ACK, None, Response),
    KTVO_ROW(OPEN_FLEXIBLE_BLACKBOARD, IntPair, Response),
    KTVO_ROW(CLOSE_FLEXIBLE_BLACKBOARD, IntPair, Response),
    KTVO_ROW(SWITCH_FLEXIBLE_BLACKBOARD_PAGE, IntPair, Response),
    KTVO_ROW(CURRENT_FLEXIBLE_BLACKBOARD, None, Response),
    KTVO_ROW(OFF_CHAT_LIST_ACK, OffChatUserList, Response),
    KTVO_ROW(OFF_CHAT_CLASS_TUTORS, StringList, Response),
    KTVO_ROW(OFF_CHAT_ACK, OffChatInfo, Response),
    KTVO_ROW(OFF_CHAT, OffChatInfo, Response),
    KTVO_ROW(ON_CHAT_ACK, OffChatInfo, Response),
    KTVO_ROW(ON_CHAT, OffChatInfo, Response),
    KTVO_ROW(AUTO_FORBID_CHAT, None, Response),
    KTVO_ROW(AUTO_CANCEL_FORBID_CHAT, None, Response),
    KTVO_ROW(IMITATION_LIVE_MEDIA_PROGRESS_ACK, UserVedioInfoList, Response),
    KTVO_ROW(IMITATION_REFRESH_LIVE_MEDIA_PROGRESS, UserVedioInfoList, Response),
    KTVO_ROW(IMITATION_SWITCH_LIVE_MEDIA, UserVedioInfo, Response),
    KTVO_ROW(DRILL_ROOM_STATE_ACK, StringList, Response),
    KTVO_ROW(OPEN_DRILL_ROOM_ACK, DrillRoomSeatInfoList, Response),
    KTVO_ROW(OPEN_DRILL_ROOM, DrillRoomSeatInfoList, Response),
    KTVO_ROW(APPLY_JOIN_DRILL_ROOM_ACK, None, Response),
    KTVO_ROW(APPLY_JOIN_DRILL_ROOM, StudentNameItemInfo, Response),
    KTVO_ROW(AGREE_JOIN_DRILL_ROOM_ACK, DrillRoomSeatInfoList, Response),
    KTVO_ROW(JOIN_DRILL_ROOM_USER, DrillRoomSeatInfoList, Response),
    KTVO_ROW(DETACH_DRILL_ROOM_USER_ACK, StringList, Response),
    KTVO_ROW(DETACH_DRILL_ROOM_USER, StudentNameItemInfoList, Response),
    KTVO_ROW(CLOSE_DRILL_ROOM_ACK, None, Response),
    KTVO_ROW(CLOSE_DRILL_ROOM, None, Response),
    KTVO_ROW(CURRENT_DRILL_ROOM, DrillRoomActivityInfo, Response),
    KTVO_ROW(CURRENT_DRILL_ROOM_NONE, None, Response),
    KTVO_ROW(DRILL_ROOM_SEAT_INFO_ACK, DrillRoomSeatInfoList, Response),
    KTVO_ROW(DRILL_ROOM_APPLY_USER_INFO_ACK, StudentNameItemInfoList, Response),
    KTVO_ROW(CURRENT_STUDY_ROOM, CurrentStudyRoomInfo, Response),
    KTVO_ROW(CURRENT_STUDY_ROOM_NONE, None, Response),
    KTVO_ROW(STUDYROOM_START_ACK, StartStudyRoomAck, Response),
    KTVO_ROW(STUDYROOM_START, StartStudyRoomAck, Response),
    KTVO_ROW(MICROLESSON_READY_ACK, MicroLessonReadyInfo, Response),
    KTVO_ROW(STUDYROOM_REOPEN_ACK, StartStudyRoomAck, Response),
    KTVO_ROW(STUDYROOM_STATUS_LIST_ACK, StudyRoomModuleStatusInfoList, Response),
    KTVO_ROW(STUDYROOM_STATUS_CHANGE, StudyRoomModuleStatusInfoList, Response),
    KTVO_ROW(STUDYROOM_STATUS_CHANGE_CHUNK, StudyRoomModuleStatusInfoList, Response),
    KTVO_ROW(MICROLESSON_GET_BASIC_INFO_ACK, StartStudyMicroUserVideoList, Response),
    KTVO_ROW(MICROLESSON_VIEW_ACC_ACK, None, Response),
    KTVO_ROW(STUDYROOM_GET_BASIC_INFO_ACK, None, Response),
    KTVO_ROW(VIRTUAL_COMMODITY_LIST_ACK, VirtualCommodityList, Response),
    KTVO_ROW(REFRESH_VIRTUAL_COMMODITY, RefreshVirtualCommodityList, Response),
    KTVO_ROW(TOOL_QUESTION_RANK, AnswerRankInfo, Response),
    KTVO_ROW(ORX_QUESTION_RANK, AnswerRankInfo, Response),
    KTVO_ROW(CURRENT_PK, None, Response),
    KTVO_ROW(CURRENT_PK_NONE, None, Response),
    KTVO_ROW(PK_READY_ACK, PKBasicInfo, Response),
    KTVO_ROW(PK_READY, PKBasicInfo, Response),
    KTVO_ROW(PK_ADD_USER_ACK, PKWholeInfo, Response),
    KTVO_ROW(PK_ADD_USER, PKWholeInfo, Response),
    KTVO_ROW(PK_REMOVE_USER_ACK, PKWholeInfo, Response),
    KTVO_ROW(PK_REMOVE_USER, PKWholeInfo, Response),
    KTVO_ROW(PK_BASIC_INFO_ACK, PKBasicInfo, Response),
    KTVO_ROW(PK_USERS_INFO_ACK, PKWholeInfo, Response),
    KTVO_ROW(PK_REFRESH_USERS_INFO_ACK, PKWholeInfo, Response),
    KTVO_ROW(PK_START_ACK, PKBasicInfo, Response),
    KTVO_ROW(PK_START, PKBasicInfo, Response),
    KTVO_ROW(PK_END_ACK, PKBasicInfo, Response),
    KTVO_ROW(PK_END, PKBasicInfo, Response),
    KTVO_ROW(PK_RESULT_INFO_ACK, PKBasicInfo, Response),
    KTVO_ROW(PK_RESULT_PAGE_CLOSE_ACK, Bool, Response),
    KTVO_ROW(PK_RESULT_PAGE_CLOSE, Bool, Response),
    KTVO_ROW(REFRESH_USER_COIN, UserIntMap, Response),
    KTVO_ROW(REFRESH_USER_COIN_CHUNK, UserIntMap, Response),
    KTVO_ROW(SINGLE_REQUEST_INIT_CONNECT_ACK, None, Response),
    KTVO_ROW(GROUP_ALLOCATE_STATUS_ACK, GroupAllocateStatusInfo, Response),
    KTVO_ROW(ADD_ALLOCATED_GROUP, StudentGroup, Response),
    KTVO_ROW(CHOOSE_ALLOCATED_GROUP_ACK, ChooseAllocatedGroupInfo, Response),
    KTVO_ROW(CHOOSE_ALLOCATED_GROUP, ChooseAllocatedGroupInfo, Response),
    KTVO_ROW(CHOOSE_ALLOCATED_GROUP_CHUNK, ChooseAllocatedGroupInfoList, Response),
    KTVO_ROW(CANCEL_ALLOCATED_GROUP, CancelAllocatedGroupInfo, Response),
    KTVO_ROW(CANCEL_ALLOCATED_GROUP_CHUNK, CancelAllocatedGroupInfoList, Response),
    KTVO_ROW(CONFIRM_ALLOCATED_GROUP_ACK, None, Response),
    KTVO_ROW(JOIN_USER_GROUP, JoinAllocatedGroupInfo, Response),
    KTVO_ROW(JOIN_USER_GROUP_CHUNK, JoinAllocatedGroupInfoList, Response),
    KTVO_ROW(UPDATE_GROUP_CONFIG, None, Response),
    KTVO_ROW(CLOSE_MANUAL_CHOOSE_GROUP, None, Response),
    KTVO_ROW(PKGROUP_RANK_ACK, RankData, Response),
};

#undef KTVO_ROW

// Deletes the user records a group points to but not the group, which may be a list element, a
// member or a separate allocation. Copies of the group hold the same pointers, so none of them may
// use its students afterwards.
void freeGroupUsers(StudentGroup& group) {
    qDeleteAll(group.students);
    // qDeleteAll leaves the dead pointers in the container. Clearing it means a second call on the
    // same group deletes nothing twice.
    group.students.clear();
}

void freeGroupUsers(QList<StudentGroup>& groups) {
    // The reference matters: with a copy, clear() would empty just the copy and leave dangling
    // pointers in the list. An empty list does nothing.
    for (StudentGroup& g : groups) freeGroupUsers(g);
}

// Plain records own nothing beyond their members.
template <class T>
void destroy(T* p) {
    // Overload resolution lands here when no non-template destroy takes exactly this pointer type.
    // A record that gains an owning raw pointer therefore still compiles but leaks, until it gets
    // an overload of its own. Such an overload must stand above deleteSignalPayload, because one
    // declared later is not considered there.
    delete p;
}

// Takes a group that was itself allocated with new, as for ADD_ALLOCATED_GROUP. A group held by
// value inside another record must go through freeGroupUsers instead, since deleting its address
// would be invalid.
void destroy(StudentGroup* p) {
    freeGroupUsers(*p);
    delete p;
}

void destroy(StudentPage* p) {
    // The users go first, while the page still holds the list that leads to them. Deleting the
    // page then destroys the emptied groups along with it.
    freeGroupUsers(p->studentGroups);
    delete p;
}

void destroy(GroupAllocateStatusInfo* p) {
    // Both members are emptied before the record goes. They must not point to the same user
    // object: clearing one leaves the other's pointers in place, so a shared user would be deleted
    // twice.
    freeGroupUsers(p->allocatedStudentGroups);
    freeGroupUsers(p->selectedStudentGroup);
    delete p;
}

// Deleting a list of pointers releases just the list, so the lecturers are deleted first. Lists
// that hold their records by value, such as QList<KtUserInfo>, need no such step and use the
// template.
void destroy(QList<LecturerInfo*>* p) {
    qDeleteAll(*p);
    delete p;
}

// The two lists are separate heap objects that belong to this record, so they must not be the same
// object or be shared with another owner. Either may be null, because delete ignores a null
// pointer.
void destroy(rankData* p) {
    delete p->rankGroups;
    delete p->myUserGroupRanks;
    delete p;
}

void destroy(PKBasicInfo* p) {
    // Releases the nested record, if there is one, before the pointer to it is lost. Whoever wants
    // to keep wholeInfo must copy it or detach it and set the member to null before the payload is
    // freed.
    delete p->wholeInfo;
    delete p;
}

}  // namespace

// Hands out the table itself, not a copy. Being const it is never resized, so pointers and
// references to rows last until static destruction, and several threads can read it without a
// lock.
const std::vector<SignalEventInfo>& signalEventTable() {
    return kTable;
}

const SignalEventInfo* signalEventInfo(int code) {
    // Finds the first row whose code is not below the one asked for. With a few hundred rows this
    // takes about eight comparisons.
    auto it = std::lower_bound(kTable.begin(), kTable.end(), code,
                               [](const SignalEventInfo& row, int c) { return row.code < c; });
    // The end test must come first, since end() cannot be dereferenced. The second test catches
    // gaps: if neighbouring rows had codes 10 and 20, asking for 15 would stop at the row for 20,
    // which must not be returned.
    if (it == kTable.end() || it->code != code) return nullptr;
    // Points into the table, so the caller must not delete it.
    return &*it;
}

QString signalEventName(int code) {
    const SignalEventInfo* row = signalEventInfo(code);
    // Keeps the number in the text, so a log line still identifies a value that has no row.
    if (!row) return QStringLiteral("SignalEventType(%1)").arg(code);
    return QString::fromLatin1(row->name);
}

SignalPayload signalEventPayload(int code) {
    const SignalEventInfo* row = signalEventInfo(code);
    // None has two meanings here, a known code without payload and a value without a row. Callers
    // that must tell them apart should use signalEventInfo and test for null.
    return row ? row->payload : SignalPayload::None;
}

const char* signalPayloadTypeName(SignalPayload kind) {
    // There is no default case, so a compiler that checks enum switches can report a kind that is
    // not handled.
    switch (kind) {
        case SignalPayload::None:
            return "none";
// Yields the type as spelt in the list, so aliases are not resolved: IntPair gives
// "SignalIntPair", not "QPair<int, int>". Such types need an alias because the comma between
// template arguments would split the macro argument in two.
#define KTVO_PAYLOAD_NAME(k, type) \
    case SignalPayload::k:         \
        return #type;
            KTVO_SIGNAL_PAYLOAD_TYPES(KTVO_PAYLOAD_NAME)
#undef KTVO_PAYLOAD_NAME
    }
    // Reached for an integer cast to SignalPayload that matches no enumerator.
    return "none";
}

// The kind must match the type the payload was allocated as. A void pointer carries no type, so a
// wrong kind runs the wrong destructor, which is undefined behaviour. Call it once per payload and
// do not use the pointer afterwards.
void deleteSignalPayload(SignalPayload kind, void* payload) {
    // Comes before the switch so that a code without payload, raised with a null pointer, passes
    // silently instead of being logged.
    if (!payload) return;
    switch (kind) {
        case SignalPayload::None:
            // Deleting through a void pointer is undefined, so the object is left allocated and
            // the mismatch is reported.
            qCritical() << "deleteSignalPayload: a payload came with a code that carries none; it "
                           "cannot be freed";
            return;
// The cast restores the static type, and that type selects the overload. For START_QUESTION the
// kind is QuestionInfo, so the template deletes a QuestionInfo; for PK_START it is PKBasicInfo,
// whose own overload also releases wholeInfo.
#define KTVO_PAYLOAD_DELETE(k, type)          \
    case SignalPayload::k:                    \
        destroy(static_cast<type*>(payload)); \
        return;
            KTVO_SIGNAL_PAYLOAD_TYPES(KTVO_PAYLOAD_DELETE)
#undef KTVO_PAYLOAD_DELETE
    }
}

void deleteSignalPayload(SignalEventType code, void* payload) {
    // A code without a row resolves to None, so a non-null payload that came with it is logged and
    // stays allocated.
    deleteSignalPayload(signalEventPayload(code), payload);
}
