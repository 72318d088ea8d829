// Hands up: students raising and lowering hands, one at a time or in chunks,
// and the answers to the own hand requests.
#include "core/csocketcontrol.h"
#include "core/csocketcontrolimpl.h"
#include "core/messagereaders.h"
#include "core/records/handsupinfo.h"
#include "core/sessionthread.h"

#include <QDebug>

using namespace KtVoSocket;

namespace {

void singleHandEvent(const sio::message::ptr& data, SignalEventType code) {
    if (!isObject(data)) return;
    const QString userId = readString(data, "userId");
    auto* info = new HandsUpInfo();
    info->handsSum = static_cast<int>(readInt(data, "handsSum"));
    info->handsUpCount = static_cast<int>(readInt(data, "handsUpCount"));
    info->userIds.append(userId);
    raiseCode(code, QString(), 0, info);
}

// The batched form: every user is listed, the counts come from the element
// with the newest "ts" (the first of equal ones).
void handChunkEvent(const sio::message::ptr& data, SignalEventType code) {
    if (!isArray(data)) return;
    auto* info = new HandsUpInfo();
    qint64 newest = 0;
    for (const sio::message::ptr& element : elements(data)) {
        if (!isObject(element)) continue;
        const QString userId = readString(element, "userId");
        const qint64 handsSum = readInt(element, "handsSum");
        const qint64 handsUpCount = readInt(element, "handsUpCount");
        const qint64 ts = readInt(element, "ts");
        if (ts > newest) {
            newest = ts;
            info->handsSum = static_cast<int>(handsSum);
            info->handsUpCount = static_cast<int>(handsUpCount);
        }
        info->userIds.append(userId);
    }
    raiseCode(code, QString(), 0, info);
}

void handAck(const sio::message::list& ack, const char* label, SignalEventType code) {
    bool success = false;
    QString desc;
    CSocketControlImpl::parseCommonAck(label, ack, success, desc);
    raiseCode(code, desc, success ? 0 : -1, nullptr);
}

}  // namespace

void CSocketControlImpl::on_hands_up_ack(const sio::message::list& ack) {
    handAck(ack, "on_hands_up_ack", SignalEventType::HANDS_UP_ACK);
}

void CSocketControlImpl::on_hands_down_ack(const sio::message::list& ack) {
    handAck(ack, "on_hands_down_ack", SignalEventType::HANDS_DOWN_ACK);
}

// The students with their hand state; a refusal is only logged.
void CSocketControlImpl::on_hands_up_list_ack(const sio::message::list& ack) {
    qDebug() << "socket ack: on_hands_up_list_ack";
    const sio::message::ptr first = ack.at(0);
    if (!isObject(first)) return;
    if (!readBool(first, "success")) {
        qDebug() << "on_hands_up_list_ack error:" << readString(first, "desc");
        return;
    }
    const sio::message::ptr data = readObject(first, "data");
    if (!data) return;
    auto* info = new HandsUpListInfo();
    info->handsSum = static_cast<int>(readInt(data, "handsSum"));
    info->handsUpCount = static_cast<int>(readInt(data, "handsUpCount"));
    for (const sio::message::ptr& element : elements(readArray(data, "studentStatus"))) {
        if (!isObject(element)) continue;
        KtUserInfo student;
        student.userId = readString(element, "userId");
        student.handsUp = readBool(element, "onHand");
        info->students.append(student);
    }
    raiseCode(SignalEventType::HANDS_UP_LIST_ACK, QString(), 0, info);
}

void CSocketControlImpl::on_hands_up_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_hands_up_event";
    singleHandEvent(data, SignalEventType::HANDS_UP);
}

void CSocketControlImpl::on_hands_up_chunk_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_hands_up_chunk_event";
    handChunkEvent(data, SignalEventType::HANDS_UP);
}

void CSocketControlImpl::on_hands_down_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_hands_down_event";
    singleHandEvent(data, SignalEventType::HANDS_DOWN);
}

void CSocketControlImpl::on_hands_down_chunk_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_hands_down_chunk_event";
    handChunkEvent(data, SignalEventType::HANDS_DOWN);
}
