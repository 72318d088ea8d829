// The common acknowledgement check and the record parsers shared by the
// handlers of the core and of the feature channels.
#include "core/csocketcontrol.h"
#include "core/csocketcontrolimpl.h"
#include "core/messagereaders.h"
#include "core/sessionthread.h"
#include "session/ktvocore.h"

#include <QDebug>
#include <QPair>

using namespace KtVoSocket;

namespace {

// The first argument as the common reply object, or none.
sio::message::ptr checkCommon(const char* logText, const std::string& event,
                              const sio::message::list& ack, bool& success, QString& desc) {
    const QString label = QString::fromStdString(event);
    qDebug().noquote() << QLatin1String(logText) + label;
    // The success flag and the returned data are independent. {"success":true} without data gives
    // success true and nothing usable, while {"success":false,"msg":"busy"} gives false and desc
    // "busy". An empty acknowledgement or a first argument that is not an object counts as failure
    // and leaves desc as the caller passed it.
    success = false;
    if (ack.empty()) return {};
    const sio::message::ptr first = ack.messages().front();
    if (!isObject(first)) return {};
    if (!readBool(first, "success")) {
        desc = readString(first, "desc");
        if (desc.isEmpty()) desc = readString(first, "msg");
        qDebug().noquote() << label + QLatin1String(" error:") << desc;
        return {};
    }
    success = true;
    return member(first, "data");
}

}  // namespace

// For replies whose data is an object. Data of another type gives a null pointer although success
// stays true, so callers have to test both. parseCommonListAck does the same for arrays.
sio::message::ptr CSocketControlImpl::parseCommonAck(const std::string& event,
                                                     const sio::message::list& ack, bool& success,
                                                     QString& desc) {
    sio::message::ptr data = checkCommon("parseCommonAck : ", event, ack, success, desc);
    return isObject(data) ? data : sio::message::ptr();
}

sio::message::ptr CSocketControlImpl::parseCommonListAck(const std::string& event,
                                                         const sio::message::list& ack,
                                                         bool& success, QString& desc) {
    sio::message::ptr data = checkCommon("parseCommonListAck : ", event, ack, success, desc);
    return isArray(data) ? data : sio::message::ptr();
}

// A value that is not an object leaves the record untouched. Otherwise the plain fields are all
// overwritten, including those the message lacks, so this fills a record from a complete user and
// is not meant for merging a partial update.
void CSocketControlImpl::parseUserInfo(const sio::message::ptr& user, KtUserInfo& info) {
    if (!isObject(user)) return;
    info.userId = readString(user, "userId");
    info.name = readString(user, "name");
    info.avatar = readString(user, "avatar");
    info.role = readString(user, "role");
    info.roleName = readString(user, "roleName");
    info.groupName = readString(user, "groupName");
    info.tutorId = readString(user, "tutorId");
    info.sessionId = readString(user, "sessionId");
    info.teacherRealmGroupName = readString(user, "teacherRealmGroupName");
    info.tutorRealmGroupName = readString(user, "tutorRealmGroupName");
    info.ua = readString(user, "ua");
    info.occupyStatus = readString(user, "occupyStatus");

    info.groupSeq = static_cast<int>(readInt(user, "groupSeq"));
    info.coinCount = static_cast<int>(readInt(user, "coinCount"));
    info.teacherRealmGroupSeq = static_cast<int>(readInt(user, "teacherRealmGroupSeq"));
    info.tutorRealmGroupSeq = static_cast<int>(readInt(user, "tutorRealmGroupSeq"));

    // Missing flags read as false, also the two that a new record has set.
    info.online = readBool(user, "online");
    info.onMic = readBool(user, "onMic");
    info.onVideo = readBool(user, "onVideo");
    info.onChat = readBool(user, "onChat");
    info.robot = readBool(user, "robot");

    // The place is an object that itself holds a "position" text. onTable is set for both "table"
    // and "wall" and is never cleared here, so a reused record would keep an earlier true value.
    // Without the object, the place fields stay as they were.
    const sio::message::ptr position = readObject(user, "position");
    if (position) {
        info.position = readString(position, "position");
        if (info.position == QLatin1String("table") || info.position == QLatin1String("wall"))
            info.onTable = true;
        readTilePlace(position, info);
    }

    // A missing map keeps the old count, unlike the fields above, which are overwritten.
    const sio::message::ptr praise = readObject(user, "praiseCountMap");
    if (praise) info.thumbUp = static_cast<int>(readInt(praise, "thumbUp"));
}

void CSocketControlImpl::parseStudentGroup(const sio::message::ptr& object, StudentGroup& group) {
    if (!isObject(object)) return;
    group.seq = static_cast<int>(readInt(object, "seq"));
    group.name = readString(object, "name");
    group.aliasName = readString(object, "aliasName");
    group.onMic = readBool(object, "onMic");
    group.onVideo = readBool(object, "onVideo");
    group.onChat = readBool(object, "onChat");
    // Each array element yields a new KtUserInfo, even one that is not an object, which then keeps
    // its default values; the number of students added equals the array length. The group receives
    // raw pointers that are not freed here, and a second call on the same group appends to the
    // first result.
    for (const sio::message::ptr& element : elements(readArray(object, "students"))) {
        auto* user = new KtUserInfo();
        parseUserInfo(element, *user);
        group.students.append(user);
    }
}

// Appends to what the list already holds and skips elements that are not strings: ["a",5,"b"] adds
// a and b.
void CSocketControlImpl::parseStringList(const sio::message::ptr& array, QStringList& list) {
    for (const sio::message::ptr& element : elements(array))
        if (isString(element)) list.append(toText(element));
}

void CSocketControlImpl::parseReputations(const sio::message::ptr& array) {
    // The entries are copied into plain Qt values first, so the task given to inSession carries
    // its own data and no longer needs the message.
    QList<QPair<QString, QStringList>> users;  // user id, reputations
    for (const sio::message::ptr& element : elements(array)) {
        if (!isObject(element)) continue;
        QStringList reputations;
        parseStringList(member(element, "reputations"), reputations);
        users.append(qMakePair(readString(element, "userId"), reputations));
    }
    if (users.isEmpty()) return;
    // The own entry, by the session's own user id.
    inSession([users] {
        // The own id is read inside the session task, where the login data belongs. The first
        // matching entry is reported and the search ends; if none matches, no code is raised.
        const QString self = CKtVoCore::instance()->m_loginInfo.selfUser.userId;
        for (const QPair<QString, QStringList>& user : users) {
            if (user.first != self) continue;
            raiseCode(SignalEventType::GET_REPUTATIONS_ACK, QString(), 0,
                      new QStringList(user.second));
            return;
        }
    });
}

void CSocketControlImpl::parseTutorSwitchInfo(const sio::message::ptr& object,
                                              TutorSwitchInfo& info) {
    if (!isObject(object)) return;
    info.singleTutor = readBool(object, "singleTutor");
    info.status = readString(object, "status");
    // Entries that are not objects are dropped, so the result can be shorter than the array. Items
    // are appended to those already in info.
    for (const sio::message::ptr& element : elements(readArray(object, "tutorSwitchInfos"))) {
        if (!isObject(element)) continue;
        TutorSwitchItem item;
        item.tutorId = readString(element, "tutorId");
        item.tutorName = readString(element, "tutorName");
        item.tutorStatus = readString(element, "tutorStatus");
        info.tutorSwitchInfos.append(item);
    }
}

// Converts each element whatever its type, whereas parseStringList keeps strings only.
void CSocketControlImpl::parseSpuIds(const sio::message::ptr& object, QStringList& ids) {
    for (const sio::message::ptr& element : elements(readArray(object, "spuIds")))
        ids.append(toText(element));
}

void CSocketControlImpl::parseOffChatInfo(const sio::message::ptr& object, OffChatInfo& info) {
    if (!isObject(object)) return;
    // The type decides which fields are filled: "ALL" or "all" fills the role and the source name,
    // and anything else, a missing type included, is read as a single user. The fields of the
    // other case are not reset, so readers have to look at info.all first.
    if (readString(object, "type").compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0) {
        info.all = true;
        info.offChatRoleType = readString(object, "offChatRoleType");
        info.sourceUserName = readString(object, "sourceUserName");
    } else {
        info.all = false;
        info.userId = readString(object, "userId");
    }
}

void CSocketControlImpl::parseSimpleUserInfo(const sio::message::ptr& user,
                                             KtSimpleUserInfo& info) {
    if (!isObject(user)) return;
    info.userId = readString(user, "userId");
    info.name = readString(user, "name");
    info.avatar = readString(user, "avatar");
}
