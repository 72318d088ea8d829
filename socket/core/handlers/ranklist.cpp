// Rank lists: the coin ranking of users or groups, the group ranks after a
// question of the answer tool or of the courseware, and the group PK ranking
// after the lesson.
#include "core/csocketcontrol.h"
#include "core/csocketcontrolimpl.h"
#include "core/handlers/handlernumbers.h"
#include "core/messagereaders.h"
#include "core/sessionthread.h"
#include "core/signalpayloads.h"
#include "session/ktvocore.h"

using namespace KtVoSocket;

namespace {

// Both question rank events; the courseware form also reads "questionId" and
// is dropped while a courseware question of type 3 or above is running. Only
// a student of a small lesson gets them; who that is, the session thread says.
void raiseQuestionRank(const sio::message::ptr& data, bool orx) {
    if (!isObject(data)) return;

    // Built as a plain value and copied to the heap only once the checks in the session have
    // passed, so an event dropped there leaves nothing to free.
    AnswerRankInfo rank;
    rank.rankGroupsCount = low32(readInt(data, "rankGroupsCount"));
    // Both count fields are filled from the same key.
    rank.rankGroupsCount2 = rank.rankGroupsCount;
    rank.myGroupFullCoinAcquired = readBool(data, "myGroupFullCoinAcquired");
    // The tool form leaves questionId at its default.
    if (orx) rank.questionId = readString(data, "questionId");
    for (const sio::message::ptr& element : elements(readArray(data, "myUserGroupRanks"))) {
        if (!isObject(element)) continue;
        SelfGroupAnswerRankInfo user;
        user.coinCount = low32(readInt(element, "coinCount"));
        user.userId = readString(element, "userId");
        user.userName = readString(element, "userName");
        user.userAvatar = readString(element, "userAvatar");
        rank.myUserGroupRanks.append(user);
    }
    for (const sio::message::ptr& element : elements(readArray(data, "rankGroups"))) {
        if (!isObject(element)) continue;
        GroupAnswerRankInfo group;
        group.coinCount = low32(readInt(element, "coinCount"));
        group.rankNo = low32(readInt(element, "rankNo"));
        // Capped at the top only: 130 becomes 100 and 45 stays 45, while a negative value is not
        // raised to 0.
        group.percent = qMin(low32(readInt(element, "percent")), 100);
        group.groupName = readString(element, "groupName");
        group.groupSeq = low32(readInt(element, "groupSeq"));
        rank.rankGroups.append(group);
    }
    // The lambda must be mutable: it sets isSelf in its copy of the record and then moves that
    // copy out, and a const copy would allow neither.
    inSession([rank, orx]() mutable {
        CKtVoCore* core = CKtVoCore::instance();
        // Role and lesson are tested when this task runs, not when the message arrives.
        if (!core->isSelfStudent() || !core->isSmallLesson()) return;
        // A stage of 2 still passes and 3 is dropped. The tool form does not look at the stage.
        if (orx && core->m_answerStatistics.answerStage > 2) return;
        const QString self = core->m_loginInfo.selfUser.userId;
        for (SelfGroupAnswerRankInfo& user : rank.myUserGroupRanks)
            user.isSelf = user.userId == self;  // case-sensitive on purpose
        // The move is the last use of the captured record; the new heap copy is given up to
        // raiseCode.
        raiseCode(orx ? SignalEventType::ORX_QUESTION_RANK : SignalEventType::TOOL_QUESTION_RANK,
                  QString(), 0, new AnswerRankInfo(std::move(rank)));
    });
}

// The seven fields of a user entry ("number" included).
void readRankUser(const sio::message::ptr& element, RankUserInfo& user) {
    // Serves the list entries and the own entry alike. "onRank" is left to the caller, since only
    // the own entry has it.
    user.userId = readString(element, "userId");
    user.userName = readString(element, "userName");
    user.userAvatar = readString(element, "userAvatar");
    user.coinCount = low32(readInt(element, "coinCount"));
    user.praisedCount = low32(readInt(element, "praisedCount"));
    user.rankNo = low32(readInt(element, "rankNo"));
    user.number = low32(readInt(element, "number"));
}

// A group entry in the user form: the group number as userId, its name as userName.
void readRankGroup(const sio::message::ptr& element, RankUserInfo& group) {
    // The group number becomes decimal text, 7 giving "7", so that it fits the userId field.
    // userAvatar is not set for a group.
    group.userId = QString::number(readInt(element, "groupSeq"));
    group.userName = readString(element, "groupName");
    group.coinCount = low32(readInt(element, "coinCount"));
    group.praisedCount = low32(readInt(element, "praisedCount"));
    group.rankNo = low32(readInt(element, "rankNo"));
    group.number = low32(readInt(element, "number"));
}

}  // namespace

void CSocketControlImpl::on_orx_question_rank_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name)
    Q_UNUSED(needAck)
    Q_UNUSED(ackResp)
    raiseQuestionRank(data, true);
}

void CSocketControlImpl::on_tool_question_rank_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name)
    Q_UNUSED(needAck)
    Q_UNUSED(ackResp)
    raiseQuestionRank(data, false);
}

void CSocketControlImpl::on_rank_show_ack(const sio::message::list& ack, bool selfClazz) {
    bool success = false;
    QString desc;
    const sio::message::ptr data = parseCommonAck("on_rank_show_ack", ack, success, desc);
    // Without data no code is raised at all, whereas on_pkgroup_rank_ack answers a failure with a
    // null payload.
    if (!data) return;
    auto* rank = new RankInfo();
    // This is the server's figure and not the length of the list below, which leaves out elements
    // that are no objects; the two may differ.
    rank->rankUsersCount = low32(readInt(data, "rankUsersCount"));
    for (const sio::message::ptr& element : elements(readArray(data, "rankUsers"))) {
        if (!isObject(element)) continue;
        RankUserInfo user;
        readRankUser(element, user);
        rank->rankUsers.append(user);
    }
    // The own entry is optional. Without it myRankInfo keeps its defaults, and the ranking is
    // still raised.
    if (const sio::message::ptr mine = readObject(data, "myRankInfo")) {
        rank->myRankInfo.onRank = readBool(mine, "onRank");
        readRankUser(mine, rank->myRankInfo);
    }
    // The number tells the receiver which ranking this is: 1 for the own class, 2 for the other
    // user ranking. The group ranking uses the same code with 0, so these values must stay
    // distinct.
    raiseCode(SignalEventType::RANK_SHOW_ACK, QString(), selfClazz ? 1 : 2, rank);
}

void CSocketControlImpl::on_rank_group_show_ack(const sio::message::list& ack) {
    bool success = false;
    QString desc;
    const sio::message::ptr data = parseCommonAck("on_rank_group_show_ack", ack, success, desc);
    if (!data) return;
    // Groups go into the same record type as users, so the count lands in rankUsersCount and the
    // entries in rankUsers. A receiver has to go by the number of the code to know that they are
    // groups.
    auto* rank = new RankInfo();
    // A missing key leaves the record's default count in place.
    if (hasKey(data, "rankGroupsCount"))
        rank->rankUsersCount = low32(readInt(data, "rankGroupsCount"));
    for (const sio::message::ptr& element : elements(readArray(data, "rankGroups"))) {
        if (!isObject(element)) continue;
        RankUserInfo group;
        readRankGroup(element, group);
        rank->rankUsers.append(group);
    }
    if (const sio::message::ptr mine = readObject(data, "myGroupRankInfo")) {
        rank->myRankInfo.onRank = readBool(mine, "onRank");
        readRankGroup(mine, rank->myRankInfo);
    }
    raiseCode(SignalEventType::RANK_SHOW_ACK, QString(), 0, rank);
}

// Has three outcomes: the code with a null payload when there is nothing to show, no code when the
// data is missing, and otherwise the code with a filled record.
void CSocketControlImpl::on_pkgroup_rank_ack(const sio::message::list& ack) {
    bool success = false;
    QString desc;
    const sio::message::ptr data = parseCommonAck("on_pkgroup_rank_ack", ack, success, desc);
    // The keys are looked at only after a success. A missing "showGroupRankPanel" counts as
    // permission to show; only a key that is present and reads false suppresses the ranking.
    if (!success || (hasKey(data, "showGroupRankPanel") && !readBool(data, "showGroupRankPanel"))) {
        // The number is 0 here as well as for a filled ranking, so a receiver must test the
        // payload pointer.
        raiseCode(SignalEventType::PKGROUP_RANK_ACK, QString(), 0, nullptr);
        return;
    }
    // A reply that passed the test above but brings no data ends without any code.
    if (!data) return;

    // Number and name together identify the own group. They are read before the loop because each
    // group is compared with them.
    QString myGroupName;
    int myGroupSeq = 0;
    if (hasKey(data, "myGroupRankInfo")) {
        const sio::message::ptr mine = member(data, "myGroupRankInfo");
        myGroupSeq = low32(readInt(mine, "groupSeq"));
        myGroupName = readString(mine, "groupName");
    }
    // Stays 0 when the server sends no own rank.
    int myRankNo = 0;
    if (hasKey(data, "myUserGroupRankNo")) myRankNo = low32(readInt(data, "myUserGroupRankNo"));

    auto* rank = new rankData();
    // The record holds its lists by pointer. Both are created before the loops, even if nothing is
    // appended, so the receiver gets empty lists and not null pointers.
    rank->rankGroups = new QList<pkGroupInfo>();
    rank->myUserGroupRanks = new QList<userGroupInfo>();
    for (const sio::message::ptr& element : elements(readArray(data, "rankGroups"))) {
        if (!isObject(element)) continue;
        pkGroupInfo group;
        group.groupName = readString(element, "groupName");
        group.groupSeq = low32(readInt(element, "groupSeq"));
        group.coinCount = low32(readInt(element, "coinCount"));
        group.praisedCount = low32(readInt(element, "praisedCount"));
        group.rankNo = low32(readInt(element, "rankNo"));
        group.number = low32(readInt(element, "number"));
        // Both parts must match: with the own group 3 "Blue", an entry 3 "Blue" is marked, while 3
        // "Red" and 4 "Blue" are not.
        group.myGroup = group.groupSeq == myGroupSeq && group.groupName == myGroupName;
        rank->rankGroups->append(group);
    }
    for (const sio::message::ptr& element : elements(readArray(data, "myUserGroupRanks"))) {
        if (!isObject(element)) continue;
        userGroupInfo user;
        user.userId = readString(element, "userId");
        user.userName = readString(element, "userName");
        user.userAvatar = readString(element, "userAvatar");
        user.coinCount = low32(readInt(element, "coinCount"));
        user.praisedCount = low32(readInt(element, "praisedCount"));
        rank->myUserGroupRanks->append(user);
    }
    // The own rank goes to the own entry; who is who, the session thread says.
    inSession([rank, myRankNo] {
        CKtVoCore* core = CKtVoCore::instance();
        // Others than students get the ranking too, only without an own rank in the entries;
        // raiseQuestionRank, by contrast, drops the event for them.
        if (core->isSelfStudent()) {
            for (userGroupInfo& user : *rank->myUserGroupRanks)
                if (core->isSelf(user.userId)) user.myUserGroupRankNo = myRankNo;
        }
        raiseCode(SignalEventType::PKGROUP_RANK_ACK, QString(), 0, rank);
    });
}
