/*
 * Gives the user records value semantics. KtUserInfo derives from QObject, which cannot be copied,
 * so both its copy constructor and its assignment go through one hand-written member list.
 * KtSimpleUserInfo gets defaulted copies and moves, and a pair of assignments carries the six
 * shared fields between the two types.
 */
#include "records/ktuserinfo.h"

DeviceState::DeviceState() = default;

KtSimpleUserInfo::KtSimpleUserInfo() = default;
KtSimpleUserInfo::KtSimpleUserInfo(const KtSimpleUserInfo& other) = default;
KtSimpleUserInfo::KtSimpleUserInfo(KtSimpleUserInfo&& other) noexcept = default;
KtSimpleUserInfo::~KtSimpleUserInfo() = default;
KtSimpleUserInfo& KtSimpleUserInfo::operator=(const KtSimpleUserInfo& other) = default;
KtSimpleUserInfo& KtSimpleUserInfo::operator=(KtSimpleUserInfo&& other) noexcept = default;

KtSimpleUserInfo& KtSimpleUserInfo::operator=(const KtUserInfo& user) {
    onTable = user.onTable;
    onRtVoice = user.onRtVoice;
    robot = user.robot;
    userId = user.userId;
    name = user.name;
    avatar = user.avatar;
    return *this;
}

KtUserInfo::KtUserInfo() = default;

// The base is built fresh with no parent, so the copy is not a child of the source's parent, and
// signal connections of the source do not carry over.
KtUserInfo::KtUserInfo(const KtUserInfo& other) : QObject(nullptr) {
    copyMembers(other);
}

KtUserInfo::~KtUserInfo() = default;

KtUserInfo& KtUserInfo::operator=(const KtUserInfo& other) {
    if (this != &other) copyMembers(other);
    return *this;
}

// A partial update: fields outside the light record, such as role or coinCount, keep what this
// user already had.
KtUserInfo& KtUserInfo::operator=(const KtSimpleUserInfo& simple) {
    onTable = simple.onTable;
    onRtVoice = simple.onRtVoice;
    robot = simple.robot;
    userId = simple.userId;
    name = simple.name;
    avatar = simple.avatar;
    return *this;
}

bool KtUserInfo::operator==(const KtUserInfo& other) const {
    // "Ab1" and "aB1" are the same user. Two records whose ids are both empty also compare equal.
    return userId.compare(other.userId, Qt::CaseInsensitive) == 0;
}

// A member added to the class must be added here too, or copies silently keep its default and
// assignments its old value.
void KtUserInfo::copyMembers(const KtUserInfo& o) {
    online = o.online;
    onMic = o.onMic;
    onVideo = o.onVideo;
    onChat = o.onChat;
    onTable = o.onTable;
    onRtVoice = o.onRtVoice;
    handsUp = o.handsUp;
    robot = o.robot;
    coinCount = o.coinCount;
    thumbUp = o.thumbUp;
    groupSeq = o.groupSeq;
    x = o.x;
    y = o.y;
    teacherRealmGroupSeq = o.teacherRealmGroupSeq;
    tutorRealmGroupSeq = o.tutorRealmGroupSeq;
    scaleLeft = o.scaleLeft;
    scaleTop = o.scaleTop;
    scaleWidth = o.scaleWidth;
    scaleHeight = o.scaleHeight;
    deviceState = o.deviceState;
    position = o.position;
    userId = o.userId;
    name = o.name;
    role = o.role;
    roleName = o.roleName;
    avatar = o.avatar;
    groupName = o.groupName;
    clientRoleText = o.clientRoleText;
    tutorId = o.tutorId;
    sessionId = o.sessionId;
    teacherRealmGroupName = o.teacherRealmGroupName;
    tutorRealmGroupName = o.tutorRealmGroupName;
    ua = o.ua;
    occupyStatus = o.occupyStatus;
    spareNumber = o.spareNumber;
    praiseCountMap = o.praiseCountMap;
    liveVideoUrl = o.liveVideoUrl;
    liveProgress = o.liveProgress;
}
