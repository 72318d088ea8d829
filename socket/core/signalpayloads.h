#pragma once

#include "core/records/handsupinfo.h"
#include "core/records/lecturerstatusinfo.h"
#include "core/records/offchatinfo.h"
#include "core/records/praiseinfo.h"
#include "core/records/stageusersinfo.h"
#include "core/records/tutorswitchinfo.h"
#include "core/records/usermediaswitchinfo.h"
#include "core/signaleventtype.h"
#include "ktvosocket_global.h"
#include "records/courseinfo.h"
#include "records/coursewarerecords.h"
#include "records/examrecords.h"
#include "records/grouprecords.h"
#include "records/ktuserinfo.h"
#include "records/quizrecords.h"
#include "records/rankrecords.h"
#include "records/studyroomrecords.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QStringList>
#include <QVariantList>

#include <vector>

// What every SignalEventType carries as its payload pointer. The handler that
// raises a code allocates the payload with new; the receiver owns it from the
// signal on and frees it, everything it owns included, with
// deleteSignalPayload (also for codes it does not act on).

using SignalIntPair = QPair<int, int>;        // (seq, page) of the flexible blackboard
using SignalUserIntMap = QMap<QString, int>;  // user id to a number

// Every payload type: X(kind, C++ type).
#define KTVO_SIGNAL_PAYLOAD_TYPES(X)                                   \
    X(KtUserInfo, KtUserInfo)                                          \
    X(KtUserInfoList, QList<KtUserInfo>)                               \
    X(KtSimpleUserInfoList, QList<KtSimpleUserInfo>)                   \
    X(StudentPage, StudentPage)                                        \
    X(StudentGroup, StudentGroup)                                      \
    X(LecturerInfoList, QList<LecturerInfo*>)                          \
    X(LecturerStatusInfo, LecturerStatusInfo)                          \
    X(TutorSwitchInfo, TutorSwitchInfo)                                \
    X(StageUsersInfo, StageUsersInfo)                                  \
    X(UserMediaSwitchInfo, UserMediaSwitchInfo)                        \
    X(AppletUserIdsInfo, AppletUserIdsInfo)                            \
    X(HandsUpInfo, HandsUpInfo)                                        \
    X(HandsUpListInfo, HandsUpListInfo)                                \
    X(PraiseInfo, PraiseInfo)                                          \
    X(DeviceState, DeviceState)                                        \
    X(OffChatInfo, OffChatInfo)                                        \
    X(OffChatUserList, QList<OffChatUser>)                             \
    X(StringList, QStringList)                                         \
    X(VariantList, QVariantList)                                       \
    X(IntPair, SignalIntPair)                                          \
    X(UserIntMap, SignalUserIntMap)                                    \
    X(Bool, bool)                                                      \
    X(MediaInfo, MediaInfo)                                            \
    X(TimerInfo, TimerInfo)                                            \
    X(RandomSelectionInfo, RandomSelectionInfo)                        \
    X(CurrentQuestionInfo, CurrentQuestionInfo)                        \
    X(QuestionInfo, QuestionInfo)                                      \
    X(ProofResult, ProofResult)                                        \
    X(QuestionStatistics, QuestionStatistics)                          \
    X(QuestionStatisticsList, QuestionStatisticsList)                  \
    X(QuestionResultPage, QuestionResultPage)                          \
    X(CommonQuestionAck, CommonQuestionAck)                            \
    X(CompetitiveAnswerInfo, CompetitiveAnswerInfo)                    \
    X(AnswerRankInfo, AnswerRankInfo)                                  \
    X(RankInfo, RankInfo)                                              \
    X(RankData, rankData)                                              \
    X(RedPacketsSubjectList, QList<RedPacketsSubject>)                 \
    X(RedPacketsInfoList, QList<RedPacketsInfo>)                       \
    X(RedPacketResultsPage, RedPacketResultsPage)                      \
    X(VirtualCommodityList, QList<VirtualCommodity>)                   \
    X(RefreshVirtualCommodityList, QList<RefreshVirtualCommodity>)     \
    X(ExamSettingInfo, ExamSettingInfo)                                \
    X(ExamRecordInfo, ExamRecordInfo)                                  \
    X(LssueExamInfo, LssueExamInfo)                                    \
    X(ExamCommittedInfo, ExamCommittedInfo)                            \
    X(BlankAnswerInfo, BlankAnswerInfo)                                \
    X(ExamCorrectInfo, ExamCorrectInfo)                                \
    X(UserAnswerInfo, UserAnswerInfo)                                  \
    X(UserVedioInfo, UserVedioInfo)                                    \
    X(UserVedioInfoList, QList<UserVedioInfo>)                         \
    X(DrillRoomActivityInfo, DrillRoomActivityInfo)                    \
    X(DrillRoomSeatInfoList, QList<DrillRoomSeatInfo>)                 \
    X(StudentNameItemInfo, StudentNameItemInfo)                        \
    X(StudentNameItemInfoList, QList<StudentNameItemInfo>)             \
    X(CurrentStudyRoomInfo, CurrentStudyRoomInfo)                      \
    X(StartStudyRoomAck, StartStudyRoomAck)                            \
    X(MicroLessonReadyInfo, MicroLessonReadyInfo)                      \
    X(StudyRoomModuleStatusInfoList, QList<StudyRoomModuleStatusInfo>) \
    X(StartStudyMicroUserVideoList, QList<StartStudyMicroUserVideo>)   \
    X(PKBasicInfo, PKBasicInfo)                                        \
    X(PKWholeInfo, PKWholeInfo)                                        \
    X(GroupAllocateStatusInfo, GroupAllocateStatusInfo)                \
    X(ChooseAllocatedGroupInfo, ChooseAllocatedGroupInfo)              \
    X(ChooseAllocatedGroupInfoList, QList<ChooseAllocatedGroupInfo>)   \
    X(CancelAllocatedGroupInfo, CancelAllocatedGroupInfo)              \
    X(CancelAllocatedGroupInfoList, QList<CancelAllocatedGroupInfo>)   \
    X(JoinAllocatedGroupInfo, JoinAllocatedGroupInfo)                  \
    X(JoinAllocatedGroupInfoList, QList<JoinAllocatedGroupInfo>)

enum class SignalPayload : int {
    None,
#define KTVO_PAYLOAD_KIND(kind, type) kind,
    KTVO_SIGNAL_PAYLOAD_TYPES(KTVO_PAYLOAD_KIND)
#undef KTVO_PAYLOAD_KIND
};

// The payload kind of a C++ type: SignalPayloadOf<StudentPage>::kind.
template <class T>
struct SignalPayloadOf;
#define KTVO_PAYLOAD_TRAIT(k, type)                             \
    template <>                                                 \
    struct SignalPayloadOf<type> {                              \
        static constexpr SignalPayload kind = SignalPayload::k; \
    };
KTVO_SIGNAL_PAYLOAD_TYPES(KTVO_PAYLOAD_TRAIT)
#undef KTVO_PAYLOAD_TRAIT

// Which signal of CSocketControl carries a code.
enum class SignalChannel : int { Response, RedPackets };

// One row of the code table.
struct SignalEventInfo {
    SignalEventType code;
    const char* name;  // the enumerator's name, e.g. "SERVER_CONNECTED"
    SignalPayload payload;
    SignalChannel channel;
};

// Every code that can be raised, in ascending order.
KTVOSOCKET_EXPORT const std::vector<SignalEventInfo>& signalEventTable();
// The row of a code, or null for a value that is never raised.
KTVOSOCKET_EXPORT const SignalEventInfo* signalEventInfo(int code);
// The enumerator's name, or "SignalEventType(<n>)" for an unknown value.
KTVOSOCKET_EXPORT QString signalEventName(int code);
// SignalPayload::None for codes without payload and for unknown values.
KTVOSOCKET_EXPORT SignalPayload signalEventPayload(int code);
// The C++ type name of a payload kind, e.g. "QList<KtUserInfo>"; "none" for None.
KTVOSOCKET_EXPORT const char* signalPayloadTypeName(SignalPayload kind);

// Frees a payload of the given kind with everything it owns: the user records
// of student groups, the lecturer records of a lecturer list, both lists of a
// rankData and the seated students of a PKBasicInfo. Null does nothing. A
// pointer given with SignalPayload::None cannot be freed: it is logged.
KTVOSOCKET_EXPORT void deleteSignalPayload(SignalPayload kind, void* payload);
// Same, by the code the payload came with.
KTVOSOCKET_EXPORT void deleteSignalPayload(SignalEventType code, void* payload);
