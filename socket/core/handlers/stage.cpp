// Stage and video wall: who goes on or off the stage or the wall, where a
// tile is placed, and the list of wall users; events and acknowledgements.
#include "core/csocketcontrol.h"
#include "core/csocketcontrolimpl.h"
#include "core/messagereaders.h"
#include "core/records/stageusersinfo.h"
#include "core/sessionthread.h"
#include "records/ktuserinfo.h"

#include <QDebug>
#include <QList>

using namespace KtVoSocket;

namespace {

UserOnWallPos readPlacement(const sio::message::ptr& position) {
    UserOnWallPos pos;
    readTilePlace(position, pos);
    return pos;
}

StageUsersInfo* readWallPlacement(const sio::message::ptr& object) {
    const QString onWallUser = readString(object, "onWallUser");
    const QString offUser = readString(object, "offUser");
    const sio::message::ptr position = readObject(object, "position");
    if (!position) return nullptr;
    auto* info = new StageUsersInfo();
    info->onUserIds.append(onWallUser);
    info->offUserIds.append(offUser);
    CSocketControlImpl::parseStringList(member(object, "appletUsers"), info->appletUserIds);
    info->positions.append(readPlacement(position));
    return info;
}

StageUsersInfo* readMove(const sio::message::ptr& object, QString& kind) {
    const QString userId = readString(object, "userId");
    const sio::message::ptr position = readObject(object, "position");
    if (!position) return nullptr;
    kind = readString(position, "position");
    auto* info = new StageUsersInfo();
    info->positions.append(readPlacement(position));
    info->onUserIds.append(userId);
    return info;
}

StageUsersInfo* readOnTable(const sio::message::ptr& object) {
    auto* info = new StageUsersInfo();
    info->groupSeq = static_cast<int>(readInt(object, "groupSeq", -1));
    CSocketControlImpl::parseStringList(member(object, "appletUsers"), info->appletUserIds);
    return info;
}

StageUsersInfo* readOffUsers(const sio::message::ptr& object, bool withGroup) {
    auto* info = new StageUsersInfo();
    if (withGroup) info->groupSeq = static_cast<int>(readInt(object, "groupSeq", -1));
    CSocketControlImpl::parseStringList(member(object, "offUsers"), info->offUserIds);
    return info;
}

void raiseEvent(SignalEventType code, void* payload, const QString& text = QString()) {
    raiseCode(code, text, 0, payload);
}

// The common reply, read here without the shared check: the first argument
// is an object whose "success" is true. A refusal logs `errorLine` with the
// "desc" text. `data` is the "data" object, when there is one.
bool stageAckSucceeded(const sio::message::list& ack, const char* errorLine,
                       sio::message::ptr& data) {
    const sio::message::ptr first = ack.at(0);
    if (!isObject(first)) return false;
    if (!readBool(first, "success")) {
        qDebug() << errorLine << readString(first, "desc");
        return false;
    }
    data = readObject(first, "data");
    return true;
}

// 0 with the record, or -1 with none.
void raiseAck(SignalEventType code, StageUsersInfo* info, const QString& text = QString()) {
    raiseCode(code, text, info ? 0 : -1, info);
}

// One wall user of the wall-users reply: the identity, the device flags
// (missing ones off), the placement and the praise count.
KtUserInfo readWallUser(const sio::message::ptr& object) {
    KtUserInfo user;
    user.userId = readString(object, "userId");
    user.name = readString(object, "name");
    user.avatar = readString(object, "avatar");
    user.role = readString(object, "role");
    user.robot = readBool(object, "robot");
    user.onMic = readBool(object, "onMic");
    user.onVideo = readBool(object, "onVideo");
    user.online = readBool(object, "online");
    if (const sio::message::ptr position = readObject(object, "position")) {
        user.position = readString(position, "position");
        if (user.position == QLatin1String("table") || user.position == QLatin1String("wall"))
            user.onTable = true;
        const UserOnWallPos pos = readPlacement(position);
        user.x = pos.x;
        user.y = pos.y;
        user.scaleLeft = pos.scaleLeft;
        user.scaleTop = pos.scaleTop;
        user.scaleWidth = pos.scaleWidth;
        user.scaleHeight = pos.scaleHeight;
    }
    if (const sio::message::ptr praise = readObject(object, "praiseCountMap"))
        user.thumbUp = static_cast<int>(readInt(praise, "thumbUp"));
    return user;
}

}  // namespace

void CSocketControlImpl::on_on_table_ack(const sio::message::list& ack) {
    sio::message::ptr data;
    const bool ok = stageAckSucceeded(ack, "on_on_table_ack error:", data);
    raiseAck(SignalEventType::ON_TABLE_ACK, ok && data ? readOnTable(data) : nullptr);
}

void CSocketControlImpl::on_off_table_ack(const sio::message::list& ack) {
    sio::message::ptr data;
    const bool ok = stageAckSucceeded(ack, "on_off_table_ack error:", data);
    raiseAck(SignalEventType::OFF_TABLE_ACK, ok && data ? readOffUsers(data, true) : nullptr);
}

void CSocketControlImpl::on_on_wall_ack(const sio::message::list& ack) {
    sio::message::ptr data;
    const bool ok = stageAckSucceeded(ack, "on_on_wall_ack error:", data);
    raiseAck(SignalEventType::ON_WALL_ACK, ok && data ? readWallPlacement(data) : nullptr);
}

// Done as soon as the server says so, with or without the users taken off.
void CSocketControlImpl::on_off_wall_ack(const sio::message::list& ack) {
    sio::message::ptr data;
    const bool ok = stageAckSucceeded(ack, "on_off_wall_ack error:", data);
    StageUsersInfo* info = ok && data ? readOffUsers(data, false) : nullptr;
    raiseCode(SignalEventType::OFF_WALL_ACK, QString(), ok ? 0 : -1, info);
}

void CSocketControlImpl::on_move_position_ack(const sio::message::list& ack) {
    sio::message::ptr data;
    QString kind;
    const bool ok = stageAckSucceeded(ack, "on_move_position_ack error:", data);
    StageUsersInfo* info = ok && data ? readMove(data, kind) : nullptr;
    raiseAck(SignalEventType::MOVE_POSITION_ACK, info, kind);
}

// The text is the group the list belongs to, when the reply names one.
void CSocketControlImpl::on_wall_users_ack(const sio::message::list& ack) {
    bool success = false;
    QString desc;
    const sio::message::ptr data = parseCommonAck("wall_users#1.15.0", ack, success, desc);
    QString group;
    QList<KtUserInfo>* users = nullptr;
    if (success && data) {
        const sio::message::ptr groupSeq = member(data, "groupSeq");
        if (groupSeq && groupSeq->get_flag() == sio::message::flag_integer)
            group = QString::number(toInt(groupSeq));
        for (const sio::message::ptr& element : elements(readArray(data, "wallUsers"))) {
            if (!isObject(element)) continue;
            if (!users) users = new QList<KtUserInfo>();
            users->append(readWallUser(element));
        }
    }
    raiseCode(SignalEventType::WALL_USERS_ACK, group, success ? 0 : -1, users);
}

void CSocketControlImpl::on_on_table_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_on_table_event";
    if (!isObject(data)) return;
    raiseEvent(SignalEventType::ON_TABLE, readOnTable(data));
}

void CSocketControlImpl::on_off_table_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_off_table_event";
    if (!isObject(data)) return;
    raiseEvent(SignalEventType::OFF_TABLE, readOffUsers(data, false));
}

void CSocketControlImpl::on_on_wall_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_on_wall_event";
    if (!isObject(data)) return;
    if (StageUsersInfo* info = readWallPlacement(data)) raiseEvent(SignalEventType::ON_WALL, info);
}

void CSocketControlImpl::on_off_wall_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_off_wall_event";
    if (!isObject(data)) return;
    raiseEvent(SignalEventType::OFF_WALL, readOffUsers(data, false));
}

void CSocketControlImpl::on_move_position_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_move_position_event";
    if (!isObject(data)) return;
    QString kind;
    if (StageUsersInfo* info = readMove(data, kind))
        raiseEvent(SignalEventType::MOVE_POSITION, info, kind);
}
