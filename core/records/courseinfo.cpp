#include "records/courseinfo.h"

RtcRoomInfo::RtcRoomInfo() = default;
RtcRoomInfo::RtcRoomInfo(const RtcRoomInfo& other) = default;
RtcRoomInfo::RtcRoomInfo(RtcRoomInfo&& other) noexcept = default;
RtcRoomInfo::~RtcRoomInfo() = default;
RtcRoomInfo& RtcRoomInfo::operator=(const RtcRoomInfo& other) = default;
RtcRoomInfo& RtcRoomInfo::operator=(RtcRoomInfo&& other) noexcept = default;

LivePushInfo::LivePushInfo() = default;
LivePushInfo::LivePushInfo(const LivePushInfo& other) = default;
LivePushInfo::LivePushInfo(LivePushInfo&& other) noexcept = default;
LivePushInfo::~LivePushInfo() = default;
LivePushInfo& LivePushInfo::operator=(const LivePushInfo& other) = default;
LivePushInfo& LivePushInfo::operator=(LivePushInfo&& other) noexcept = default;

AiLessonLiveMeta::AiLessonLiveMeta() = default;
AiLessonLiveMeta::AiLessonLiveMeta(const AiLessonLiveMeta& other) = default;
AiLessonLiveMeta::AiLessonLiveMeta(AiLessonLiveMeta&& other) noexcept = default;
AiLessonLiveMeta::~AiLessonLiveMeta() = default;
AiLessonLiveMeta& AiLessonLiveMeta::operator=(const AiLessonLiveMeta& other) = default;
AiLessonLiveMeta& AiLessonLiveMeta::operator=(AiLessonLiveMeta&& other) noexcept = default;

StudentGroup::StudentGroup() = default;
StudentGroup::StudentGroup(const StudentGroup& other) = default;
StudentGroup::StudentGroup(StudentGroup&& other) noexcept = default;
StudentGroup::~StudentGroup() = default;
StudentGroup& StudentGroup::operator=(const StudentGroup& other) = default;
StudentGroup& StudentGroup::operator=(StudentGroup&& other) noexcept = default;

StuStatusStatistics::StuStatusStatistics() = default;
StuStatusStatistics::StuStatusStatistics(const StuStatusStatistics& other) = default;
StuStatusStatistics::StuStatusStatistics(StuStatusStatistics&& other) noexcept = default;
StuStatusStatistics::~StuStatusStatistics() = default;
StuStatusStatistics& StuStatusStatistics::operator=(const StuStatusStatistics& other) = default;
StuStatusStatistics& StuStatusStatistics::operator=(StuStatusStatistics&& other) noexcept = default;

namespace {

void updateIdList(QStringList& ids, const QString& userId, bool on) {
    if (on) {
        if (!ids.contains(userId, Qt::CaseSensitive)) ids.append(userId);
    } else {
        ids.removeAll(userId);
    }
}

}  // namespace

void StuStatusStatistics::updateOnTableUserList(const QString& userId, bool on) {
    updateIdList(onTableUserIds, userId, on);
}

void StuStatusStatistics::updateLianmaiUserList(const QString& userId, bool on) {
    updateIdList(rtVoiceUserIds, userId, on);
}

void StuStatusStatistics::updateStatistics(const KtSimpleUserInfo& user) {
    if (user.userId.isEmpty()) return;
    updateOnTableUserList(user.userId, user.onTable);
    updateLianmaiUserList(user.userId, user.onRtVoice);
}

void StuStatusStatistics::updateStatistics(const KtUserInfo& user) {
    if (user.userId.isEmpty()) return;
    updateOnTableUserList(user.userId, user.onTable);
    updateLianmaiUserList(user.userId, user.onRtVoice);
}

void StuStatusStatistics::updateStatistics(const QList<KtSimpleUserInfo>& users) {
    for (const KtSimpleUserInfo& user : users) updateStatistics(user);
}

void StuStatusStatistics::updateStatistics(const QList<KtUserInfo>& users) {
    for (const KtUserInfo& user : users) updateStatistics(user);
}

void StuStatusStatistics::updateStatistics(const QList<KtUserInfo*>& users) {
    // A group list from the server may hold a null entry; skip it.
    for (const KtUserInfo* user : users) {
        if (user) updateStatistics(*user);
    }
}

void StuStatusStatistics::updateStatistics(const QList<StudentGroup>& groups) {
    for (const StudentGroup& group : groups) {
        if (!group.students.isEmpty()) updateStatistics(group.students);
    }
}

void StuStatusStatistics::updateStatistics(const QStringList& onIds, const QStringList& offIds) {
    for (const QString& id : onIds) updateOnTableUserList(id, true);
    for (const QString& id : offIds) updateOnTableUserList(id, false);
}

void StuStatusStatistics::clear() {
    onTableUserIds.clear();
    rtVoiceUserIds.clear();
}

CourseInfo::CourseInfo() = default;
CourseInfo::CourseInfo(const CourseInfo& other) = default;
CourseInfo::CourseInfo(CourseInfo&& other) = default;
CourseInfo::~CourseInfo() = default;
CourseInfo& CourseInfo::operator=(const CourseInfo& other) = default;
CourseInfo& CourseInfo::operator=(CourseInfo&& other) = default;

void CourseInfo::clear() {
    classId = 0;
    lessonId = 0;
}
