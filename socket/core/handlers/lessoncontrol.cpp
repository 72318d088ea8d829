// Lesson control and tutor switching: the acknowledgements of the lesson
// requests and the server's lesson-control notifications.
#include "core/csocketcontrol.h"
#include "core/csocketcontrolimpl.h"
#include "core/messagereaders.h"
#include "session/ktvocore.h"

#include <QDebug>

using namespace KtVoSocket;

namespace {

void raise(SignalEventType code, const QString& text = QString(), int value = 0,
           void* payload = nullptr) {
    Q_EMIT CSocketControl::instance()->sigSignalResponse(code, text, value, payload);
}

// The common check under `label`, raised as (code, failure text, 0 / -1).
void raisePlainAck(const char* label, SignalEventType code, const sio::message::list& ack) {
    bool success = false;
    QString desc;
    CSocketControlImpl::parseCommonAck(label, ack, success, desc);
    raise(code, success ? QString() : desc, success ? 0 : -1);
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
    raise(SignalEventType::SWITCH_TO_TUTOR_ACK, success ? QString() : desc, success ? 0 : -1, info);
}

void CSocketControlImpl::on_push_addr_ack(const sio::message::list& ack) {
    bool stored = false;
    const sio::message::ptr reply = ack.empty() ? sio::message::ptr() : ack.messages().front();
    const sio::message::ptr data =
        isObject(reply) && readBool(reply, "success") ? readObject(reply, "data") : nullptr;
    if (data) {
        LivePushInfo& push = CKtVoCore::instance()->m_courseInfo.livePush;
        push.liveSupplier = readString(data, "liveSupplier");
        push.livepushUrl = readString(data, "livepushUrl");
        push.resolveIps.clear();
        if (!push.livepushUrl.isEmpty()) {
            QStringList ips;
            parseStringList(readArray(data, "resolveIPS"), ips);
            push.resolveIps = ips;
            stored = true;
        }
    }
    raise(SignalEventType::PUSH_ADDR_ACK, QString(), stored ? 0 : -1);
}

// ---- Server events

void CSocketControlImpl::on_close_room_event(KTVO_SOCKET_EVENT_ARGS) {
    raise(SignalEventType::CLOSE_ROOM);
}

void CSocketControlImpl::on_start_lesson_event(KTVO_SOCKET_EVENT_ARGS) {
    raise(SignalEventType::START_LESSON);
}

void CSocketControlImpl::on_end_lesson_event(KTVO_SOCKET_EVENT_ARGS) {
    raise(SignalEventType::END_LESSON);
}

void CSocketControlImpl::on_switch_to_teacher_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "received on_switch_to_teacher_event";
    raise(SignalEventType::SWITCH_TO_TEACHER);
}

void CSocketControlImpl::on_switch_to_tutor_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "received on_switch_to_tutor_event";
    raise(SignalEventType::SWITCH_TO_TUTOR);
}

void CSocketControlImpl::on_propose_switch_to_tutor_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "received on_propose_switch_to_tutor_event";
    raise(SignalEventType::PROPOSE_SWITCH_TO_TUTOR);
}

void CSocketControlImpl::on_agree_switch_to_tutor_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "received on_agree_switch_to_tutor_event";
    raise(SignalEventType::AGREE_SWITCH_TO_TUTOR, isString(data) ? toText(data) : QString());
}

void CSocketControlImpl::on_near_finish_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "received on_near_finish_event";
    raise(SignalEventType::NEAR_FINISH);
}

void CSocketControlImpl::on_switch_live_lecturer_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "received on_switch_live_lecturer_event";
    if (!isObject(data)) return;
    auto* lecturer = new KtUserInfo();
    parseUserInfo(data, *lecturer);
    raise(SignalEventType::SWITCH_LIVE_LECTURER, QString(), 0, lecturer);
}

void CSocketControlImpl::on_authority_revoked_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "received on_authority_revoked_event";
    raise(SignalEventType::AUTHORITY_REVOKED);
}
