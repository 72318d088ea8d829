// Device state, sign-on, roster and reputations: a user's microphone, camera
// and network state, roll call, and the own user's reputation texts.
#include "core/csocketcontrol.h"
#include "core/csocketcontrolimpl.h"
#include "core/messagereaders.h"
#include "core/sessionthread.h"
#include "records/ktuserinfo.h"
#include "records/rankrecords.h"
#include "session/ktvocore.h"

#include <QDebug>
#include <QVariantList>

using namespace KtVoSocket;

namespace {

void raiseDeviceState(const QString& userId, DeviceState* state) {
    raiseCode(SignalEventType::DEVICE_STATE_CHANGE, userId, 0, state);
}

StudentStatise readStudentRow(const sio::message::ptr& object) {
    StudentStatise row;
    row.name = readString(object, "name");
    row.online = readBool(object, "online");
    row.signOnState = readString(object, "signOnState");
    row.praiseCount = static_cast<int>(readInt(object, "praiseCount"));
    row.coinCount = static_cast<int>(readInt(object, "coinCount"));
    row.examSubmitCount = static_cast<int>(readInt(object, "examSubmitCount"));
    row.examCorrectCount = static_cast<int>(readInt(object, "examCorrectCount"));
    row.version = readString(object, "version");
    row.shouldUpgradeVersion = readBool(object, "shouldUpgradeVersion");
    row.ua = readString(object, "ua");
    return row;
}

}  // namespace

// The coins of the own sign-on: awarded, late, and the on-time award.
void CSocketControlImpl::on_sign_on_ack(const sio::message::list& ack) {
    bool success = false;
    QString desc;
    const sio::message::ptr data = parseCommonAck("on_sign_on_ack", ack, success, desc);
    QVariantList* result = nullptr;
    if (data) {
        result = new QVariantList();
        result->append(static_cast<int>(readInt(data, "awardCoin")));
        result->append(readBool(data, "late"));
        result->append(static_cast<int>(readInt(data, "onTimeCoin")));
    }
    raiseCode(SignalEventType::SIGN_ON_ACK, desc, success ? 0 : -1, result);
}

// One page of the roll-call list, delivered by value; a refusal is an error code.
void CSocketControlImpl::on_get_muter_roster_ack(const sio::message::list& ack) {
    qDebug() << "CSocketControlImpl::on_get_muter_roster_ack";
    const sio::message::ptr first = ack.at(0);
    if (!isObject(first)) return;
    if (!readBool(first, "success")) {
        const QString msg = readString(first, "msg");
        qDebug() << "on_get_muter_roster_ack error:" << msg;
        raiseCode(SignalEventType::ACK_ERROR, msg, 0, nullptr);
        return;
    }
    MusterRosterInfo roster;
    if (const sio::message::ptr data = readObject(first, "data")) {
        roster.stuCount = static_cast<int>(readInt(data, "stuCount"));
        roster.onlineStuCount = static_cast<int>(readInt(data, "onlineStuCount"));
        roster.signOnCount = static_cast<int>(readInt(data, "signOnCount"));
        roster.examCount = static_cast<int>(readInt(data, "examCount"));
        roster.totalPage = static_cast<int>(readInt(data, "totalPage"));
        for (const sio::message::ptr& row : elements(readArray(data, "studentStatises")))
            if (isObject(row)) roster.studentStatises.append(readStudentRow(row));
        for (const sio::message::ptr& tutor : elements(readArray(data, "tutors"))) {
            if (!isObject(tutor)) continue;
            TutorInfo info;
            info.userId = readString(tutor, "userId");
            info.name = readString(tutor, "name");
            info.avatar = readString(tutor, "avatar");
            roster.tutors.append(info);
        }
    }
    emitOnSession(&CSocketControl::sigGetMusterRosterDetail, roster);
}

// The reply's "data", whatever it holds, goes to the reputation reader.
void CSocketControlImpl::on_get_reputations_ack(const sio::message::list& ack) {
    bool success = false;
    QString desc;
    parseCommonAck("on_get_reputations_ack", ack, success, desc);
    if (success && !ack.empty()) parseReputations(member(ack.at(0), "data"));
}

void CSocketControlImpl::on_update_reputation_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_update_reputation_event";
    on_chat_message_event(name, data, needAck, ackResp);
    parseReputations(data);
}

// Relayed to the teaching side by a client; only the device state is taken.
// The relayed form carries the user id as a number and its flags default on.
void CSocketControlImpl::on_emit_to_role_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_emit_to_role_event";
    if (!isObject(data)) return;
    if (readString(data, "eventName") != QLatin1String("device_state_change")) return;
    const sio::message::ptr state = readObject(data, "data");
    if (!state) return;
    auto* device = new DeviceState();
    // Our own relay sends the id as text; keep it rather than reading it as 0.
    const QString userId = isString(member(state, "userId"))
                               ? readString(state, "userId")
                               : QString::number(readInt(state, "userId"));
    device->audio = readBool(state, "audio", true);
    device->video = readBool(state, "video", true);
    device->network = readBool(state, "network", true);
    raiseDeviceState(userId, device);
}

// The direct form: the user id as text, missing flags read off.
void CSocketControlImpl::on_device_state_change_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_device_state_change_event";
    if (!isObject(data)) return;
    auto* device = new DeviceState();
    const QString userId = readString(data, "userId");
    device->audio = readBool(data, "audio");
    device->video = readBool(data, "video");
    device->network = readBool(data, "network");
    raiseDeviceState(userId, device);
}

// The class-wide count lives in the core; nothing is raised.
void CSocketControlImpl::on_sign_on_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_sign_on_event";
    if (!hasKey(data, "signOnCount")) return;
    const int count = static_cast<int>(readInt(data, "signOnCount"));
    inSession([count] { CKtVoCore::instance()->m_courseInfo.signOnCount = count; });
}
