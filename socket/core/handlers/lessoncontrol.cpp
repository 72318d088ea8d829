// Lesson control and tutor switching: the acknowledgements of the lesson
// requests and the server's lesson-control notifications.
#include "core/csocketcontrol.h"
#include "core/csocketcontrolimpl.h"
#include "core/messagereaders.h"
#include "core/sessionthread.h"
#include "session/ktvocore.h"

#include <QDebug>

using namespace KtVoSocket;

namespace {

// The common check under `label`, raised as (code, failure text, 0 / -1).
void raisePlainAck(const char* label, SignalEventType code, const sio::message::list& ack) {
    bool success = false;
    QString desc;
    CSocketControlImpl::parseCommonAck(label, ack, success, desc);
    raiseCode(code, success ? QString() : desc, success ? 0 : -1);
}

}  // namespace

// ---- Acknowledgements

void CSocketControlImpl::on_close_room_ack(const sio::message::list& ack) {
    raisePlainAck("on_close_room_ack", SignalEventType::CLOSE_ROOM_ACK, ack);
}

void CSocketControlImpl::on_start_lesson_ack(const sio::message::list& ack) {
    raisePlainAck("on_start_lesson_ack", SignalEventType::START_LESSON_ACK, ack);
}

void CSocketControlImpl::on_end_lesson_ack(const sio::message::list& ack) {
    raisePlainAck("on_end_lesson_ack", SignalEventType::END_LESSON_ACK, ack);
}

void CSocketControlImpl::on_obtain_mastery_ack(const sio::message::list& ack) {
    raisePlainAck("on_obtain_mastery_ack", SignalEventType::OBTAIN_MASTERY_ACK, ack);
}

void CSocketControlImpl::on_agree_switch_to_tutor_ack(const sio::message::list& ack) {
    raisePlainAck("on_agree_switch_to_tutor_ack", SignalEventType::AGREE_SWITCH_TO_TUTOR_ACK, ack);
}

void CSocketControlImpl::on_switch_to_tutor_ack(const sio::message::list& ack) {
    bool success = false;
    QString desc;
    const sio::message::ptr data = parseCommonAck("on_switch_to_tutor_ack", ack, success, desc);
    TutorSwitchInfo* info = nullptr;
    if (data) {
        info = new TutorSwitchInfo();
        parseTutorSwitchInfo(data, *info);
    }
    raiseCode(SignalEventType::SWITCH_TO_TUTOR_ACK, success ? QString() : desc, success ? 0 : -1,
              info);
}

void CSocketControlImpl::on_push_addr_ack(const sio::message::list& ack) {
    const sio::message::ptr reply = ack.empty() ? sio::message::ptr() : ack.messages().front();
    const sio::message::ptr data =
        isObject(reply) && readBool(reply, "success") ? readObject(reply, "data") : nullptr;
    if (!data) {
        raiseCode(SignalEventType::PUSH_ADDR_ACK, QString(), -1);
        return;
    }
    LivePushInfo push;
    push.liveSupplier = readString(data, "liveSupplier");
    push.livepushUrl = readString(data, "livepushUrl");
    if (!push.livepushUrl.isEmpty()) {
        QStringList ips;
        parseStringList(readArray(data, "resolveIPS"), ips);
        push.resolveIps = ips;
    }
    inSession([push] {
        LivePushInfo& stored = CKtVoCore::instance()->m_courseInfo.livePush;
        stored.liveSupplier = push.liveSupplier;
        stored.livepushUrl = push.livepushUrl;
        stored.resolveIps = push.resolveIps;
        raiseCode(SignalEventType::PUSH_ADDR_ACK, QString(), push.livepushUrl.isEmpty() ? -1 : 0);
    });
}

// ---- Server events

void CSocketControlImpl::on_close_room_event(KTVO_SOCKET_EVENT_ARGS) {
    raiseCode(SignalEventType::CLOSE_ROOM);
}

void CSocketControlImpl::on_start_lesson_event(KTVO_SOCKET_EVENT_ARGS) {
    raiseCode(SignalEventType::START_LESSON);
}

void CSocketControlImpl::on_end_lesson_event(KTVO_SOCKET_EVENT_ARGS) {
    raiseCode(SignalEventType::END_LESSON);
}

void CSocketControlImpl::on_switch_to_teacher_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "received on_switch_to_teacher_event";
    raiseCode(SignalEventType::SWITCH_TO_TEACHER);
}

void CSocketControlImpl::on_switch_to_tutor_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "received on_switch_to_tutor_event";
    raiseCode(SignalEventType::SWITCH_TO_TUTOR);
}

void CSocketControlImpl::on_propose_switch_to_tutor_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "received on_propose_switch_to_tutor_event";
    raiseCode(SignalEventType::PROPOSE_SWITCH_TO_TUTOR);
}

void CSocketControlImpl::on_agree_switch_to_tutor_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "received on_agree_switch_to_tutor_event";
    raiseCode(SignalEventType::AGREE_SWITCH_TO_TUTOR, isString(data) ? toText(data) : QString());
}

void CSocketControlImpl::on_near_finish_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "received on_near_finish_event";
    raiseCode(SignalEventType::NEAR_FINISH);
}

void CSocketControlImpl::on_switch_live_lecturer_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "received on_switch_live_lecturer_event";
    if (!isObject(data)) return;
    auto* lecturer = new KtUserInfo();
    parseUserInfo(data, *lecturer);
    raiseCode(SignalEventType::SWITCH_LIVE_LECTURER, QString(), 0, lecturer);
}

void CSocketControlImpl::on_authority_revoked_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "received on_authority_revoked_event";
    raiseCode(SignalEventType::AUTHORITY_REVOKED);
}
