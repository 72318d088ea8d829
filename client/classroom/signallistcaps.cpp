/*
 * Shortens the lists inside a signalling payload, in place, so that later code meets a bounded
 * number of entries. capPayload looks up which structure an event code carries, casts the untyped
 * pointer to it and hands its lists to a Cut object with the cap for that kind of list. Cut keeps
 * the front entries, frees the dropped records of lists that own them, and remembers the longest
 * list it had to cut. When the Cut goes out of scope at the end of the call, it logs a warning
 * unless that event code has been logged before.
 */
#include "signallistcaps.h"

#include "core/signalpayloads.h"

#include <QDebug>
#include <QSet>

#include <algorithm>

namespace SignalListCaps {

namespace {

// One cut of one payload: remembers the longest list it cut and logs it once
// per event for the whole run.
class Cut {
public:
    explicit Cut(SignalEventType code) : m_code(code) {}
    ~Cut() {
        // note() runs only for a list longer than its cap, so the length it stores is at least 1
        // and zero means nothing was cut.
        if (m_longest == 0) return;
        // Shared by every Cut and not locked, so capPayload has to be called from one thread at a
        // time.
        static QSet<int> logged;
        if (logged.contains(int(m_code))) return;
        logged.insert(int(m_code));
        qWarning().noquote() << "signalling:" << signalEventName(int(m_code)) << "lists"
                             << m_longest << "entries; the client keeps the first" << m_cap
                             << "of each list (logged once)";
    }
    Cut(const Cut&) = delete;
    Cut& operator=(const Cut&) = delete;

    template <class List>
    void list(List& list, int cap) {
        // A list exactly at the cap is left alone. With a cap of 3 and 5 entries, entries 0 to 2
        // stay, 3 and 4 are erased, and 5 is noted. The cap must not be negative.
        if (list.size() <= cap) return;
        note(list.size(), cap);
        list.erase(list.begin() + cap, list.end());
    }
    // A list of records it owns: the dropped ones are freed.
    template <class T>
    void owned(QList<T*>& list, int cap) {
        if (list.size() <= cap) return;
        note(list.size(), cap);
        // Freed before the erase, which would drop the last pointers to these records; list()
        // would leak them. The freed pointers stay in the list until the next line, so nothing may
        // read it in between.
        qDeleteAll(list.begin() + cap, list.end());
        list.erase(list.begin() + cap, list.end());
    }
    template <class K, class V>
    void map(QMap<K, V>& map, int cap) {
        if (map.size() <= cap) return;
        note(map.size(), cap);
        // QMap is sorted by key, so the entries with the smallest keys survive, not the first to
        // arrive: keys 9, 3 and 7 with a cap of 2 leave 3 and 7. erase returns the next iterator,
        // which keeps the loop valid.
        auto it = map.begin();
        std::advance(it, cap);
        while (it != map.end()) it = map.erase(it);
    }
    void group(StudentGroup& group) { owned(group.students, kStudents); }
    // Groups with their students: at most kGroups groups and kStudents students in all.
    void groups(QList<StudentGroup>& groups) {
        if (groups.size() > kGroups) {
            note(groups.size(), kGroups);
            // The students of the dropped groups are freed here, while their groups can still be
            // reached; the erase below removes the groups themselves.
            for (int i = kGroups; i < groups.size(); ++i) qDeleteAll(groups[i].students);
            groups.erase(groups.begin() + kGroups, groups.end());
        }
        // One allowance runs through all the groups in order. If kStudents were 100, groups of 60,
        // 50 and 20 would keep 60, 40 and 0: a late group stays in the list but may end up empty.
        // The subtraction uses the size after the cut, so left cannot fall below zero.
        int left = kStudents;
        for (StudentGroup& g : groups) {
            owned(g.students, left);
            left -= g.students.size();
        }
    }
    // The answer panel shows the first options of a question itself.
    void questions(QList<KtQuestion>& questions) { list(questions, kQuestions); }
    void statistics(QuestionStatistics& s) { list(s.questionStatResults, kQuestions); }
    // Each side has the full cap to itself, so both together may hold twice kStudents, unlike the
    // shared allowance in groups().
    void pk(PKWholeInfo& info) {
        list(info.leftUsers, kStudents);
        list(info.rightUsers, kStudents);
    }

private:
    void note(qsizetype size, int cap) {
        // The template argument is spelled out because qsizetype and qint64 may be different
        // types, which std::max would not accept together.
        m_longest = std::max<qint64>(m_longest, size);
        m_cap = cap;
    }

    const SignalEventType m_code;
    qint64 m_longest = 0;
    int m_cap = 0;
};

template <class T>
T& as(void* payload) {
    // Nothing checks this cast: T must be exactly the type the payload was created as, or the
    // behaviour is undefined. Each case below therefore has to name the type that belongs to its
    // SignalPayload value.
    return *static_cast<T*>(payload);
}

}  // namespace

// Changes the caller's object directly, so it has to run before anything reads the lists. A null
// payload is ignored.
void capPayload(SignalEventType code, void* payload) {
    if (!payload) return;
    // One Cut serves the whole call, so a payload with several lists still gives a single warning,
    // written when this goes out of scope.
    Cut cut(code);
    switch (signalEventPayload(code)) {
        case SignalPayload::KtUserInfoList: cut.list(as<QList<KtUserInfo>>(payload), kStudents); break;
        case SignalPayload::KtSimpleUserInfoList:
            cut.list(as<QList<KtSimpleUserInfo>>(payload), kStudents);
            break;
        case SignalPayload::StudentPage: cut.groups(as<StudentPage>(payload).studentGroups); break;
        case SignalPayload::StudentGroup: cut.group(as<StudentGroup>(payload)); break;
        // This list holds pointers, so it goes through owned(), which deletes the dropped records;
        // list() would only forget them.
        case SignalPayload::LecturerInfoList: cut.owned(as<QList<LecturerInfo*>>(payload), kShortList); break;
        case SignalPayload::LecturerStatusInfo:
            cut.list(as<LecturerStatusInfo>(payload).tutors, kShortList);
            break;
        case SignalPayload::TutorSwitchInfo:
            cut.list(as<TutorSwitchInfo>(payload).tutorSwitchInfos, kShortList);
            break;
        // Each of the four lists is cut on its own with the same cap, so lists of equal length
        // stay equal.
        case SignalPayload::StageUsersInfo: {
            auto& info = as<StageUsersInfo>(payload);
            cut.list(info.onUserIds, kStudents);
            cut.list(info.offUserIds, kStudents);
            cut.list(info.appletUserIds, kStudents);
            cut.list(info.positions, kStudents);
            break;
        }
        case SignalPayload::UserMediaSwitchInfo:
            cut.list(as<UserMediaSwitchInfo>(payload).userIds, kStudents);
            break;
        case SignalPayload::AppletUserIdsInfo:
            cut.list(as<AppletUserIdsInfo>(payload).appletUserIds, kStudents);
            break;
        case SignalPayload::HandsUpInfo: cut.list(as<HandsUpInfo>(payload).userIds, kStudents); break;
        case SignalPayload::HandsUpListInfo: {
            auto& info = as<HandsUpListInfo>(payload);
            cut.list(info.userIds, kStudents);
            cut.list(info.students, kStudents);
            break;
        }
        case SignalPayload::PraiseInfo: cut.list(as<PraiseInfo>(payload).praiseInfos, kStudents); break;
        case SignalPayload::OffChatUserList: cut.list(as<QList<OffChatUser>>(payload), kStudents); break;
        case SignalPayload::StringList: cut.list(as<QStringList>(payload), kStudents); break;
        case SignalPayload::VariantList: cut.list(as<QVariantList>(payload), kStudents); break;
        // A map, so the lowest keys are the ones kept; the same goes for ExamCommittedInfo below.
        case SignalPayload::UserIntMap: cut.map(as<SignalUserIntMap>(payload), kStudents); break;
        case SignalPayload::RandomSelectionInfo:
            cut.list(as<RandomSelectionInfo>(payload).selectorUserAllNames, kStudents);
            break;
        case SignalPayload::CurrentQuestionInfo: {
            auto& info = as<CurrentQuestionInfo>(payload);
            cut.questions(info.questions);
            cut.list(info.answers, kQuestions);
            cut.list(info.proofResults, kQuestions);
            break;
        }
        case SignalPayload::QuestionInfo: cut.questions(as<QuestionInfo>(payload).questionInfos); break;
        case SignalPayload::ProofResult:
            cut.list(as<ProofResult>(payload).questionProofResults, kQuestions);
            break;
        case SignalPayload::QuestionStatistics: cut.statistics(as<QuestionStatistics>(payload)); break;
        case SignalPayload::QuestionStatisticsList: {
            auto& stats = as<QuestionStatisticsList>(payload).questionStats;
            // The outer list is cut first, so the loop does not spend time on statistics that are
            // about to be dropped.
            cut.list(stats, kQuestions);
            for (QuestionStatistics& s : stats) cut.statistics(s);
            break;
        }
        case SignalPayload::QuestionResultPage: {
            auto& page = as<QuestionResultPage>(payload);
            cut.statistics(page.statistics);
            cut.list(page.studentResults, kStudents);
            break;
        }
        case SignalPayload::AnswerRankInfo: {
            auto& rank = as<AnswerRankInfo>(payload);
            cut.list(rank.rankGroups, kRankRows);
            cut.list(rank.myUserGroupRanks, kStudents);
            break;
        }
        case SignalPayload::RankInfo: cut.list(as<RankInfo>(payload).rankUsers, kStudents); break;
        case SignalPayload::RankData: {
            auto& rank = as<rankData>(payload);
            // Both members are pointers and may be null; a null one is skipped and the other is
            // still cut.
            if (rank.rankGroups) cut.list(*rank.rankGroups, kGroups);
            if (rank.myUserGroupRanks) cut.list(*rank.myUserGroupRanks, kStudents);
            break;
        }
        case SignalPayload::RedPacketsSubjectList:
            cut.list(as<QList<RedPacketsSubject>>(payload), kShortList);
            break;
        case SignalPayload::RedPacketsInfoList: cut.list(as<QList<RedPacketsInfo>>(payload), kShortList); break;
        case SignalPayload::RedPacketResultsPage:
            cut.list(as<RedPacketResultsPage>(payload).results, kStudents);
            break;
        case SignalPayload::VirtualCommodityList:
            cut.list(as<QList<VirtualCommodity>>(payload), kStudents);
            break;
        case SignalPayload::RefreshVirtualCommodityList: {
            auto& list = as<QList<RefreshVirtualCommodity>>(payload);
            cut.list(list, kStudents);
            // Runs after the outer cut, so only the remaining entries have their nested type lists
            // shortened.
            for (RefreshVirtualCommodity& r : list) cut.list(r.commodityTypes, kShortList);
            break;
        }
        case SignalPayload::ExamSettingInfo: {
            auto& info = as<ExamSettingInfo>(payload);
            cut.list(info.examContents, kShortList);
            cut.list(info.examTypes, kShortList);
            break;
        }
        case SignalPayload::ExamRecordInfo: cut.list(as<ExamRecordInfo>(payload).records, kShortList); break;
        case SignalPayload::LssueExamInfo: cut.list(as<LssueExamInfo>(payload).notice, kShortList); break;
        case SignalPayload::ExamCommittedInfo: cut.map(as<ExamCommittedInfo>(payload).userIds, kStudents); break;
        case SignalPayload::ExamCorrectInfo: cut.list(as<ExamCorrectInfo>(payload).rows, kStudents); break;
        case SignalPayload::UserAnswerInfo: cut.list(as<UserAnswerInfo>(payload).answers, kQuestions); break;
        case SignalPayload::UserVedioInfoList: cut.list(as<QList<UserVedioInfo>>(payload), kStudents); break;
        case SignalPayload::DrillRoomSeatInfoList:
            cut.list(as<QList<DrillRoomSeatInfo>>(payload), kStudents);
            break;
        case SignalPayload::StudentNameItemInfoList:
            cut.list(as<QList<StudentNameItemInfo>>(payload), kStudents);
            break;
        case SignalPayload::StudyRoomModuleStatusInfoList:
            cut.list(as<QList<StudyRoomModuleStatusInfo>>(payload), kStudents);
            break;
        case SignalPayload::StartStudyMicroUserVideoList:
            cut.list(as<QList<StartStudyMicroUserVideo>>(payload), kShortList);
            break;
        case SignalPayload::PKBasicInfo:
            // wholeInfo may be null, and then there is nothing to cut. Otherwise the object it
            // points to is changed, so any other holder of that pointer sees the shorter lists.
            if (PKWholeInfo* whole = as<PKBasicInfo>(payload).wholeInfo) cut.pk(*whole);
            break;
        case SignalPayload::PKWholeInfo: cut.pk(as<PKWholeInfo>(payload)); break;
        case SignalPayload::GroupAllocateStatusInfo: {
            auto& info = as<GroupAllocateStatusInfo>(payload);
            // The allocated groups share one student allowance between them, while the selected
            // group gets a full kStudents of its own.
            cut.groups(info.allocatedStudentGroups);
            cut.group(info.selectedStudentGroup);
            break;
        }
        case SignalPayload::ChooseAllocatedGroupInfoList:
            cut.list(as<QList<ChooseAllocatedGroupInfo>>(payload), kStudents);
            break;
        case SignalPayload::CancelAllocatedGroupInfoList:
            cut.list(as<QList<CancelAllocatedGroupInfo>>(payload), kStudents);
            break;
        case SignalPayload::JoinAllocatedGroupInfoList:
            cut.list(as<QList<JoinAllocatedGroupInfo>>(payload), kStudents);
            break;
        // Other payloads pass through uncut, so a new payload type that carries a list needs its
        // own case here to be limited.
        default: break;
    }
}

}  // namespace SignalListCaps
