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
#include <QPair>
#include <QVariantList>
#include <QVector>

#include <limits>

using namespace KtVoSocket;

namespace {

void raiseDeviceState(const QString& userId, DeviceState* state) {
    raiseCode(SignalEventType::DEVICE_STATE_CHANGE, userId, 0, state);
}

const char* rosterValueType(const sio::message::ptr& value) {
    switch (value->get_flag()) {
        case sio::message::flag_integer:
            return "an integer";
        case sio::message::flag_double:
            return "a fractional number";
        case sio::message::flag_string:
            return "a text";
        case sio::message::flag_binary:
            return "binary data";
        case sio::message::flag_array:
            return "an array";
        case sio::message::flag_object:
            return "an object";
        case sio::message::flag_boolean:
            return "a boolean";
        case sio::message::flag_null:
            return "null";
    }
    return "of an unknown type";
}

// The roster reply's keys as the record types them. A key that is missing or
// of another type takes the record's default and is noted by name; a fault
// repeated over rows is one line with its count.
class RosterReader {
public:
    void setScope(const QString& scope) { m_scope = scope; }

    int integer(const sio::message::ptr& object, const char* key) {
        const sio::message::ptr value =
            typed(object, key, sio::message::flag_integer, "an integer", "read as 0");
        if (!value) return 0;
        const qint64 number = value->get_int();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
            note(key, QStringLiteral("is out of the 32-bit range"), "read as 0");
            return 0;
        }
        return static_cast<int>(number);
    }
    bool boolean(const sio::message::ptr& object, const char* key) {
        const sio::message::ptr value =
            typed(object, key, sio::message::flag_boolean, "a boolean", "read as false");
        return value && value->get_bool();
    }
    QString text(const sio::message::ptr& object, const char* key) {
        return toText(typed(object, key, sio::message::flag_string, "a text", "read as empty"));
    }
    sio::message::ptr data(const sio::message::ptr& reply) {
        return typed(reply, "data", sio::message::flag_object, "an object",
                     "read as an empty roster");
    }
    // The objects of an array; any other element is noted and skipped.
    std::vector<sio::message::ptr> objects(const sio::message::ptr& object, const char* key) {
        std::vector<sio::message::ptr> out;
        for (const sio::message::ptr& element :
             elements(typed(object, key, sio::message::flag_array, "an array", "read as empty"))) {
            if (isObject(element))
                out.push_back(element);
            else
                note(key, QStringLiteral("holds an element that is not an object"), "skipped");
        }
        return out;
    }

    void report() const {
        for (const auto& [line, times] : m_faults)
            qWarning().noquote() << "on_get_muter_roster_ack:"
                                 << (times > 1
                                         ? QStringLiteral("%1 (%2 times)").arg(line).arg(times)
                                         : line);
    }

private:
    sio::message::ptr typed(const sio::message::ptr& object, const char* key,
                            sio::message::flag wanted, const char* wantedName,
                            const char* outcome) {
        const sio::message::ptr value = member(object, key);
        if (!value) {
            note(key, QStringLiteral("is missing"), outcome);
            return {};
        }
        if (value->get_flag() != wanted) {
            note(key,
                 QStringLiteral("is %1, not %2")
                     .arg(QLatin1String(rosterValueType(value)), QLatin1String(wantedName)),
                 outcome);
            return {};
        }
        return value;
    }
    void note(const char* key, const QString& fault, const char* outcome) {
        const QString line = QStringLiteral("field %1%2 %3; %4")
                                 .arg(m_scope, QLatin1String(key), fault, QLatin1String(outcome));
        for (auto& entry : m_faults)
            if (entry.first == line) {
                ++entry.second;
                return;
            }
        m_faults.append({line, 1});
    }

    QString m_scope;
    QVector<QPair<QString, int>> m_faults;
};

StudentStatise readStudentRow(RosterReader& read, const sio::message::ptr& object) {
    StudentStatise row;
    row.name = read.text(object, "name");
    row.online = read.boolean(object, "online");
    row.signOnState = read.text(object, "signOnState");
    row.praiseCount = read.integer(object, "praiseCount");
    row.coinCount = read.integer(object, "coinCount");
    row.examSubmitCount = read.integer(object, "examSubmitCount");
    row.examCorrectCount = read.integer(object, "examCorrectCount");
    row.version = read.text(object, "version");
    row.shouldUpgradeVersion = read.boolean(object, "shouldUpgradeVersion");
    row.ua = read.text(object, "ua");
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
// A key missing or of another type is logged by name and read as its default.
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
    RosterReader read;
    if (const sio::message::ptr data = read.data(first)) {
        roster.stuCount = read.integer(data, "stuCount");
        roster.onlineStuCount = read.integer(data, "onlineStuCount");
        roster.signOnCount = read.integer(data, "signOnCount");
        roster.examCount = read.integer(data, "examCount");
        roster.totalPage = read.integer(data, "totalPage");
        const auto rows = read.objects(data, "studentStatises");
        const auto tutors = read.objects(data, "tutors");
        read.setScope(QStringLiteral("studentStatises."));
        for (const sio::message::ptr& row : rows)
            roster.studentStatises.append(readStudentRow(read, row));
        read.setScope(QStringLiteral("tutors."));
        for (const sio::message::ptr& tutor : tutors) {
            TutorInfo info;
            info.userId = read.text(tutor, "userId");
            info.name = read.text(tutor, "name");
            info.avatar = read.text(tutor, "avatar");
            roster.tutors.append(info);
        }
    }
    read.report();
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
