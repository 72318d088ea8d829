#include "channels/cteamclasssocket.h"

#include <QDebug>

using namespace KtVoChannel;

CTeamClassSocket::CTeamClassSocket(CSocketControlImpl* controlImpl) : m_controlImpl(controlImpl) {}

CTeamClassSocket::~CTeamClassSocket() = default;

void CTeamClassSocket::bindEvents(sio::socket::ptr socket) {
    static const EventBinding<CTeamClassSocket> table[] = {
        {"add_allocated_group", &CTeamClassSocket::on_add_allocated_group_event, nullptr},
        {"choose_allocated_group", &CTeamClassSocket::on_choose_allocated_group_event, nullptr},
        {"choose_allocated_group_chunk", &CTeamClassSocket::on_choose_allocated_group_chunk_event,
         nullptr},
        {"cancel_allocated_group", &CTeamClassSocket::on_cancel_allocated_group_event, nullptr},
        {"cancel_allocated_group_chunk", &CTeamClassSocket::on_cancel_allocated_group_chunk_event,
         nullptr},
        {"join_user_group", &CTeamClassSocket::on_join_user_group_event, nullptr},
        {"join_user_group_chunk", &CTeamClassSocket::on_join_user_group_chunk_event, nullptr},
        {"update_group_config", &CTeamClassSocket::on_update_group_config_event, nullptr},
        {"close_manual_choose_group", &CTeamClassSocket::on_close_manual_choose_group_event,
         nullptr},
    };
    bindTable(socket, this, m_life, table);
}

void CTeamClassSocket::sendRequest(const char* event, const sio::message::list& args,
                                   const sio::socket::ack_callback& ack) {
    sendGuarded(m_controlImpl, event, args, ack);
}

// ---- Requests

void CTeamClassSocket::groupAllocateStatus() {
    qDebug() << "CTeamClassSocket::groupAllocateStatus";
    sendRequest("group_allocate_status", sio::message::list(),
                ackTo(m_life, this, &CTeamClassSocket::on_group_allocate_status_ack));
}

void CTeamClassSocket::chooseAllocatedGroup(int allocatedGroupSeq) {
    qDebug() << "CTeamClassSocket::chooseAllocatedGroup";
    // The acknowledgement gets back the number that this request asked for.
    sendRequest("choose_allocated_group", Body().integer("allocatedGroupSeq", allocatedGroupSeq),
                guardedAck(m_life, [this, allocatedGroupSeq](const sio::message::list& ack) {
                    on_choose_allocated_group_ack(ack, allocatedGroupSeq);
                }));
}

void CTeamClassSocket::confirmAllocatedGroup() {
    qDebug() << "CTeamClassSocket::confirmAllocatedGroup";
    sendRequest("confirm_allocated_group", sio::message::list(),
                ackTo(m_life, this, &CTeamClassSocket::on_confirm_allocated_group_ack));
}

// ---- Acknowledgements

void CTeamClassSocket::on_group_allocate_status_ack(const sio::message::list& ack) {
    const AckOutcome outcome = checkAck("group_allocate_status", ack);
    if (!outcome.success || !outcome.data) {
        // The server's reason is not passed on here.
        deliver(SignalEventType::GROUP_ALLOCATE_STATUS_ACK, QString(), 1);
        return;
    }
    const sio::message::ptr& data = outcome.data;
    auto* info = new GroupAllocateStatusInfo();
    info->showGroupPanel = readBool(data, "showGroupPanel");
    info->openManualChooseGroup = readBool(data, "openManualChooseGroup");
    // An absent capacity gives 0, not the record's own default.
    info->groupStudentCapacity = readInt32(data, "groupStudentCapacity");
    info->standardStartTime = readInt(data, "standardStartTime");
    info->time = readInt(data, "time");
    const sio::message::ptr groups = readArray(data, "allocatedStudentGroups");
    if (groups) parseAllocatedStudentGroups(groups, info->allocatedStudentGroups);
    const sio::message::ptr selected = readObject(data, "selectedStudentGroup");
    if (selected) CSocketControlImpl::parseStudentGroup(selected, info->selectedStudentGroup);
    deliver(SignalEventType::GROUP_ALLOCATE_STATUS_ACK, QString(), 0, info);
}

void CTeamClassSocket::on_choose_allocated_group_ack(const sio::message::list& ack,
                                                     int allocatedGroupSeq) {
    const AckOutcome outcome = checkAck("choose_allocated_group", ack);
    if (!outcome.success || !outcome.data) {
        // The client compares the text with the server's reasons.
        deliver(SignalEventType::CHOOSE_ALLOCATED_GROUP_ACK, outcome.text, 1);
        return;
    }
    auto* info = new ChooseAllocatedGroupInfo();
    info->allocatedGroupSeq = allocatedGroupSeq;
    info->allocatedGroupSeatIndex = readInt32(outcome.data, "allocatedGroupSeatIndex");
    deliver(SignalEventType::CHOOSE_ALLOCATED_GROUP_ACK, QString(), 0, info);
}

void CTeamClassSocket::on_confirm_allocated_group_ack(const sio::message::list& ack) {
    const AckOutcome outcome = checkAck("confirm_allocated_group", ack);
    // Here 1 means success.
    deliver(SignalEventType::CONFIRM_ALLOCATED_GROUP_ACK, QString(), outcome.success ? 1 : 0);
}

// ---- Server events

void CTeamClassSocket::on_add_allocated_group_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name) Q_UNUSED(needAck) Q_UNUSED(ackResp)
    qDebug() << "CTeamClassSocket::on_add_allocated_group_event";
    objectEvent<StudentGroup>(SignalEventType::ADD_ALLOCATED_GROUP, data,
                              &CSocketControlImpl::parseStudentGroup);
}

void CTeamClassSocket::on_choose_allocated_group_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name) Q_UNUSED(needAck) Q_UNUSED(ackResp)
    qDebug() << "socket event: on_choose_allocated_group_event";
    objectEvent<ChooseAllocatedGroupInfo>(SignalEventType::CHOOSE_ALLOCATED_GROUP, data,
                                          &CTeamClassSocket::parseChooseAllocatedGroupInfo);
}

void CTeamClassSocket::on_choose_allocated_group_chunk_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name) Q_UNUSED(needAck) Q_UNUSED(ackResp)
    qDebug() << "socket event: on_choose_allocated_group_chunk_event";
    chunkEvent<ChooseAllocatedGroupInfo>(SignalEventType::CHOOSE_ALLOCATED_GROUP_CHUNK, data,
                                         &CTeamClassSocket::parseChooseAllocatedGroupInfo);
}

void CTeamClassSocket::on_cancel_allocated_group_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name) Q_UNUSED(needAck) Q_UNUSED(ackResp)
    qDebug() << "socket event: on_cancel_allocated_group_event";
    objectEvent<CancelAllocatedGroupInfo>(SignalEventType::CANCEL_ALLOCATED_GROUP, data,
                                          &CTeamClassSocket::parseCancelAllocatedGroupInfo);
}

void CTeamClassSocket::on_cancel_allocated_group_chunk_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name) Q_UNUSED(needAck) Q_UNUSED(ackResp)
    qDebug() << "socket event: on_cancel_allocated_group_chunk_event";
    chunkEvent<CancelAllocatedGroupInfo>(SignalEventType::CANCEL_ALLOCATED_GROUP_CHUNK, data,
                                         &CTeamClassSocket::parseCancelAllocatedGroupInfo);
}

void CTeamClassSocket::on_join_user_group_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name) Q_UNUSED(needAck) Q_UNUSED(ackResp)
    qDebug() << "socket event: on_join_user_group_event";
    objectEvent<JoinAllocatedGroupInfo>(SignalEventType::JOIN_USER_GROUP, data,
                                        &CTeamClassSocket::fillJoinAllocatedGroup);
}

void CTeamClassSocket::on_join_user_group_chunk_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name) Q_UNUSED(needAck) Q_UNUSED(ackResp)
    qDebug() << "socket event: on_join_user_group_chunk_event";
    chunkEvent<JoinAllocatedGroupInfo>(SignalEventType::JOIN_USER_GROUP_CHUNK, data,
                                       &CTeamClassSocket::fillJoinAllocatedGroup);
}

void CTeamClassSocket::on_update_group_config_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name) Q_UNUSED(needAck) Q_UNUSED(ackResp)
    qDebug() << "socket event: on_update_group_config_event";
    if (!isObject(data)) return;
    deliver(SignalEventType::UPDATE_GROUP_CONFIG, QString(),
            readInt32(data, "groupStudentCapacity"));
}

void CTeamClassSocket::on_close_manual_choose_group_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name) Q_UNUSED(data) Q_UNUSED(needAck) Q_UNUSED(ackResp)
    qDebug() << "socket event: on_close_manual_choose_group_event";
    deliver(SignalEventType::CLOSE_MANUAL_CHOOSE_GROUP);
}

// ---- Parsers

void CTeamClassSocket::parseAllocatedStudentGroups(const sio::message::ptr& array,
                                                   QList<StudentGroup>& groups) {
    for (const sio::message::ptr& element : elements(array)) {
        if (!isObject(element)) continue;
        StudentGroup group;
        CSocketControlImpl::parseStudentGroup(element, group);
        groups.append(group);
    }
}

void CTeamClassSocket::parseChooseAllocatedGroupInfo(const sio::message::ptr& object,
                                                     ChooseAllocatedGroupInfo& info) {
    takeText(object, "userId", info.userId);
    takeText(object, "name", info.name);
    takeText(object, "avatar", info.avatar);
    takeInt(object, "leaveGroupSeq", info.leaveGroupSeq);
    takeInt(object, "allocatedGroupSeq", info.allocatedGroupSeq);
    takeInt(object, "allocatedGroupSeatIndex", info.allocatedGroupSeatIndex);
}

void CTeamClassSocket::parseCancelAllocatedGroupInfo(const sio::message::ptr& object,
                                                     CancelAllocatedGroupInfo& info) {
    // Read without a presence test: an absent number gives 0.
    info.userId = readString(object, "userId");
    info.cancelAllocatedGroupSeq = readInt32(object, "cancelAllocatedGroupSeq");
}

void CTeamClassSocket::parseJoinAllocatedGroupInfo(const sio::message::ptr& object,
                                                   JoinAllocatedGroupInfo& info) {
    // Read without a presence test: an absent seat gives 0.
    info.groupAliasName = readString(object, "groupAliasName");
    info.confirmAllocatedGroupAheadUserId = readString(object, "confirmAllocatedGroupAheadUserId");
    info.allocatedGroupSeatIndex = readInt32(object, "allocatedGroupSeatIndex");
}

void CTeamClassSocket::fillJoinAllocatedGroup(const sio::message::ptr& object,
                                              JoinAllocatedGroupInfo& info) {
    CSocketControlImpl::parseUserInfo(object, info.user);
    parseJoinAllocatedGroupInfo(object, info);
}
