/*
 * Sends the requests of the red packet channel and passes on their acknowledgements and the server
 * events as signal codes with a number, a text and sometimes a record. Each request hands its
 * handler to ackTo along with m_life, which bindEvents uses too. Most acknowledgement handlers run
 * checkAck first and, on failure, deliver its text with -1 before touching the data. A delivery
 * has room for one int and one text, so replies with two numbers are split over both. The award
 * event takes another path: awardChatMessage rebuilds it as a new message, indentedJson renders
 * that, and emitOnSession sends it as a chat message.
 */
#include "channels/credpacketssocket.h"

#include "core/csocketcontrol.h"
#include "core/messageconvert.h"
#include "core/sessionthread.h"
#include "records/ktuserinfo.h"

#include <QDebug>

using namespace KtVoChannel;

namespace {

// "data" of the acknowledgement's first argument, whatever its type.
sio::message::ptr rawData(const sio::message::list& ack) {
    // Needs a first argument in the list; the callers here get to this point only after checkAck
    // has reported success.
    return member(ack.at(0), "data");
}

// The acknowledgements that carry two numbers in "data": one in the integer
// (its low 32 bits), the other as full decimal text; 0 and "0" when "data" is
// not an array of at least two elements.
void deliverTwoNumbers(const char* label, SignalEventType code, const sio::message::list& ack,
                       bool firstInInteger) {
    const AckOutcome outcome = checkAck(label, ack);
    if (!outcome.success) {
        deliverRedPackets(code, outcome.text, -1);
        return;
    }
    qint64 first = 0;
    qint64 second = 0;
    const sio::message::ptr data = rawData(ack);
    // Both numbers are read or neither is: an array with a single element leaves both at 0, and
    // elements after the second are ignored.
    if (isArray(data) && elements(data).size() >= 2) {
        first = toInt(elements(data)[0]);
        second = toInt(elements(data)[1]);
    }
    // For data [3, 50], firstInInteger true delivers the integer 3 with the text "50", and false
    // delivers the integer 50 with the text "3".
    const qint64 number = firstInInteger ? first : second;
    const qint64 text = firstInInteger ? second : first;
    // Only the integer is narrowed, so a value that can outgrow 32 bits has to be routed to the
    // text: 4294967396 would arrive as 100 in the integer but complete in the text.
    deliverRedPackets(code, QString::number(text), static_cast<int>(number));
}

// Four spaces a level, so depth 2 gives eight.
void appendIndent(QString& out, int depth) {
    out.append(QString(depth * 4, QLatin1Char(' ')));
}

// Writes one value as JSON over several lines, calling itself for nested values. The caller has
// already placed the cursor, after a key or an indent, so the opening bracket gets no indent of
// its own; depth is the level of the closing bracket, and the contents sit one level deeper. For
// {"a": [1]} at depth 0, "a" is indented by 4 spaces, the 1 by 8, the "]" by 4 and the "}" by
// none.
void appendIndented(QString& out, const sio::message::ptr& m, int depth) {
    if (m && m->get_flag() == sio::message::flag_object) {
        const auto& members = m->get_map();
        if (members.empty()) {
            // Without this case an empty object would be spread over two lines with nothing
            // between the brackets.
            out.append(QLatin1String("{}"));
            return;
        }
        out.append(QLatin1String("{\n"));
        size_t i = 0;
        for (const auto& entry : members) {
            appendIndent(out, depth + 1);
            // The key is wrapped in a string message so that it passes through the same writer as
            // string values, instead of being quoted by hand here.
            KtVoSocket::messageToJsonText(out, sio::string_message::create(entry.first));
            out.append(QLatin1String(": "));
            appendIndented(out, entry.second, depth + 1);
            // i is raised before the comparison, so it counts the members already written: with
            // two members the first gives 1 < 2 and a comma, the second 2 < 2 and only the line
            // break.
            out.append(++i < members.size() ? QLatin1String(",\n") : QLatin1String("\n"));
        }
        appendIndent(out, depth);
        out.append(QLatin1Char('}'));
        return;
    }
    if (m && m->get_flag() == sio::message::flag_array) {
        const auto& items = m->get_vector();
        if (items.empty()) {
            out.append(QLatin1String("[]"));
            return;
        }
        out.append(QLatin1String("[\n"));
        for (size_t i = 0; i < items.size(); ++i) {
            appendIndent(out, depth + 1);
            appendIndented(out, items[i], depth + 1);
            // Here i is still the index of the current item, hence the + 1 to find out whether
            // another one follows.
            out.append(i + 1 < items.size() ? QLatin1String(",\n") : QLatin1String("\n"));
        }
        appendIndent(out, depth);
        out.append(QLatin1Char(']'));
        return;
    }
    // A null pointer fails both container tests above and is written as null, so a key or a comma
    // is still followed by a value.
    if (!m) {
        out.append(QLatin1String("null"));
        return;
    }
    // Only values that are neither objects nor arrays get here, and they need no indentation.
    KtVoSocket::messageToJsonText(out, m);
}

// Turns an object of arrays into one record per array. data must be an object, because get_map is
// called on it without a test.
void readSubjects(const sio::message::ptr& data, QList<RedPacketsSubject>& subjects) {
    // The object's members come in ascending byte order of their keys.
    for (const auto& entry : data->get_map()) {
        if (!isArray(entry.second)) continue;
        RedPacketsSubject subject;
        subject.subjectType = QString::fromStdString(entry.first);
        // Only the length of the array is kept, not its elements. {"math": [1, 2], "art": [], "x":
        // 5} gives "art" with 0 and then "math" with 2; "x" is skipped because it is not an array.
        subject.spareNumber = static_cast<int>(elements(entry.second).size());
        subjects.append(subject);
    }
}

}  // namespace

CRedPacketsSocket::CRedPacketsSocket(CSocketControlImpl* controlImpl)
    : m_controlImpl(controlImpl) {}

CRedPacketsSocket::~CRedPacketsSocket() = default;

void CRedPacketsSocket::bindEvents(sio::socket::ptr socket) {
    // Each row fills one of the two handler columns and leaves the other null. give_red_packet
    // takes the whole event because its handler picks values out of the argument list by position.
    static const EventBinding<CRedPacketsSocket> table[] = {
        {"award_red_packet", &CRedPacketsSocket::on_award_red_packet_event, nullptr},
        {"give_red_packet", nullptr, &CRedPacketsSocket::on_give_red_packet_event},
    };
    bindTable(socket, this, m_life, table);
}

// ---- Requests

void CRedPacketsSocket::wholeInteractSubjectTargetUser() {
    send(m_controlImpl, "whole_interact_subject_target_user", sio::message::list(),
         ackTo(m_life, this, &CRedPacketsSocket::on_whole_interact_subject_target_user_ack));
}

void CRedPacketsSocket::red_packet_list() {
    send(m_controlImpl, "red_packet_list", sio::message::list(),
         ackTo(m_life, this, &CRedPacketsSocket::on_red_packet_list_ack));
}

void CRedPacketsSocket::red_packet_info(qint64 seq, int pageNum) {
    send(m_controlImpl, "red_packet_result_page",
         Body().integer("seq", seq).integer("pageNum", pageNum),
         ackTo(m_life, this, &CRedPacketsSocket::on_red_packet_info_ack));
}

void CRedPacketsSocket::red_packet_state() {
    send(m_controlImpl, "red_packet_state", sio::message::list(),
         ackTo(m_life, this, &CRedPacketsSocket::on_red_packet_state_ack));
}

void CRedPacketsSocket::specific_red_packet_state() {
    send(m_controlImpl, "specific_red_packet_state", sio::message::list(),
         ackTo(m_life, this, &CRedPacketsSocket::on_specific_red_packet_state_ack));
}

void CRedPacketsSocket::award_specific_red_packet(const QString& userId, int coinAmount) {
    // The two values travel as separate arguments without keys, so their position alone tells them
    // apart: the user id first, the amount second.
    sio::message::list args;
    args.push(textMessage(userId));
    args.push(integerMessage(coinAmount));
    send(m_controlImpl, "award_specific_red_packet", args,
         ackTo(m_life, this, &CRedPacketsSocket::on_award_specific_red_packet_ack));
}

void CRedPacketsSocket::interact_subject_target_user(const QString& subject) {
    send(m_controlImpl, "interact_subject_target_user", sio::message::list(textMessage(subject)),
         ackTo(m_life, this, &CRedPacketsSocket::on_interact_subject_target_user_ack));
}

void CRedPacketsSocket::award_red_packet(const QString& subject, const QString& redPacketType,
                                         int coinAmount) {
    // The suffix after "#" is part of the event name passed to send, while the server event bound
    // in bindEvents has the plain name.
    send(m_controlImpl, "award_red_packet#1.9.0",
         Body()
             .text("redPacketSubject", subject)
             .integer("coinAmount", coinAmount)
             .text("redPacketType", redPacketType),
         ackTo(m_life, this, &CRedPacketsSocket::on_award_red_packet_ack));
}

void CRedPacketsSocket::grab_red_packet(const qint64& id) {
    // The packet's seq goes out with all 64 bits.
    send(m_controlImpl, "grab_red_packet", sio::message::list(integerMessage(id)),
         ackTo(m_life, this, &CRedPacketsSocket::on_grab_red_packet_ack));
}

// ---- Acknowledgements

void CRedPacketsSocket::on_whole_interact_subject_target_user_ack(const sio::message::list& ack) {
    // Unlike the other handlers here, this one leaves the check and the delivery to handleAck, and
    // readSubjects only fills the list.
    handleAck<QList<RedPacketsSubject>>(
        AckRule("on_whole_interact_subject_target_user_ack",
                SignalEventType::WHOLE_INTERACT_SUBJECT_TARGET_USER_ACK)
            .onRedPackets(),
        ack, &readSubjects);
}

void CRedPacketsSocket::on_red_packet_list_ack(const sio::message::list& ack) {
    const AckOutcome outcome = checkAck("on_red_packet_list_ack", ack);
    if (!outcome.success) {
        deliverRedPackets(SignalEventType::RED_PACKET_LIST_ACK, outcome.text, -1);
        return;
    }
    // Created only after the failure return, so that path has nothing to release. An empty "data"
    // array still delivers a list, an empty one, with 0.
    auto* packets = new QList<RedPacketsInfo>();
    for (const sio::message::ptr& element : elements(rawData(ack))) {
        // Elements that are not objects are dropped rather than kept as blank records, so the list
        // can be shorter than the array.
        if (!isObject(element)) continue;
        RedPacketsInfo packet;
        packet.seq = readInt(element, "seq");
        packet.ts = readInt(element, "ts");
        packet.redPacketType = readString(element, "redPacketType");
        packets->append(packet);
    }
    deliverRedPackets(SignalEventType::RED_PACKET_LIST_ACK, QString(), 0, packets);
}

void CRedPacketsSocket::on_red_packet_info_ack(const sio::message::list& ack) {
    const AckOutcome outcome = checkAck("on_red_packet_info_ack", ack);
    if (!outcome.success) {
        deliverRedPackets(SignalEventType::RED_PACKET_INFO_ACK, outcome.text, -1);
        return;
    }
    // The page is created before the data is tested, so a successful reply without usable data
    // delivers a page as its constructor left it, not a null payload.
    auto* page = new RedPacketResultsPage();
    if (const sio::message::ptr& data = outcome.data) {
        page->grabStuCount = readInt32(data, "grabStuCount");
        page->awardStuCount = readInt32(data, "awardStuCount");
        page->grabCoinAmount = readInt32(data, "grabCoinAmount");
        page->awardCoinAmount = readInt32(data, "awardCoinAmount");
        page->pageNum = readInt32(data, "pageNum");
        page->totalPage = readInt32(data, "totalPage");
        for (const sio::message::ptr& element : elements(readArray(data, "redPacketResults"))) {
            if (!isObject(element)) continue;
            RedPacketResults result;
            result.bestLuck = readBool(element, "bestLuck");
            result.grabCoin = readInt32(element, "grabCoin");
            // The timestamp is read with readInt, not with the readInt32 used for the counts and
            // amounts around it, so it is not cut to 32 bits on reading.
            result.grabTS = readInt(element, "grabTS");
            result.username = readString(element, "username");
            page->results.append(result);
        }
    }
    deliverRedPackets(SignalEventType::RED_PACKET_INFO_ACK, QString(), 0, page);
}

void CRedPacketsSocket::on_red_packet_state_ack(const sio::message::list& ack) {
    // true puts the first element in the integer and the second in the text, the reverse of the
    // two award acknowledgements.
    deliverTwoNumbers("on_red_packet_state_ack", SignalEventType::RED_PACKET_STATE_ACK, ack, true);
}

void CRedPacketsSocket::on_specific_red_packet_state_ack(const sio::message::list& ack) {
    const AckOutcome outcome = checkAck("on_specific_red_packet_state_ack", ack);
    if (!outcome.success) {
        deliverRedPackets(SignalEventType::SPECIFIC_RED_PACKET_STATE_ACK, outcome.text, -1);
        return;
    }
    // Has the same split into integer and text as deliverTwoNumbers, but the numbers are found by
    // key instead of position. A remaining quantity of 4 and a maximum of 100 are delivered as the
    // integer 4 with the text "100".
    const qint64 remain = readInt(outcome.data, "remainAwardQuantity");
    const qint64 maxCoin = readInt(outcome.data, "maxCoinAmount");
    deliverRedPackets(SignalEventType::SPECIFIC_RED_PACKET_STATE_ACK, QString::number(maxCoin),
                      static_cast<int>(remain));
}

void CRedPacketsSocket::on_award_specific_red_packet_ack(const sio::message::list& ack) {
    // false sends the second element to the integer: [7, 20] is delivered as 20 with the text "7".
    deliverTwoNumbers("on_award_specific_red_packet_ack",
                      SignalEventType::AWARD_SPECIFIC_RED_PACKET_ACK, ack, false);
}

void CRedPacketsSocket::on_interact_subject_target_user_ack(const sio::message::list& ack) {
    const AckOutcome outcome = checkAck("on_interact_subject_target_user_ack", ack);
    if (!outcome.success) {
        deliverRedPackets(SignalEventType::INTERACT_SUBJECT_TARGET_USER_ACK, outcome.text, -1);
        return;
    }
    const sio::message::ptr data = rawData(ack);
    // Only the number of elements is reported. Data that is not an array counts as 0, the same as
    // an empty array, and neither can be confused with the -1 of a failure.
    const int count = isArray(data) ? static_cast<int>(elements(data).size()) : 0;
    deliverRedPackets(SignalEventType::INTERACT_SUBJECT_TARGET_USER_ACK, QString(), count);
}

void CRedPacketsSocket::on_award_red_packet_ack(const sio::message::list& ack) {
    deliverTwoNumbers("on_award_red_packet_ack", SignalEventType::AWARD_RED_PACKET_ACK, ack,
                      false);
}

void CRedPacketsSocket::on_grab_red_packet_ack(const sio::message::list& ack) {
    const AckOutcome outcome = checkAck("on_grab_red_packet_ack", ack);
    if (!outcome.success) {
        deliver(SignalEventType::GRAB_RED_PACKET_ACK, outcome.text, -1);
        return;
    }
    // Here "data" is itself the number, so the text stays empty and the low 32 bits of the value
    // go into the integer.
    deliver(SignalEventType::GRAB_RED_PACKET_ACK, QString(),
            static_cast<int>(toInt(rawData(ack))));
}

// ---- Server events

void CRedPacketsSocket::on_award_red_packet_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name) Q_UNUSED(needAck) Q_UNUSED(ackResp)
    qDebug() << "socket event: on_award_red_packet_event";
    const sio::message::ptr message = awardChatMessage(data);
    // A null message means the event was not an object or named no supplier; nothing is emitted
    // then, not even a failure.
    if (!message) return;
    KtVoSocket::emitOnSession(&CSocketControl::sigChatMessageEvent, QStringLiteral("RED_PACKET"),
                              indentedJson(message));
}

void CRedPacketsSocket::on_give_red_packet_event(sio::event& event) {
    qDebug() << "socket event: on_give_red_packet_event";
    const sio::message::list& args = event.get_messages();
    // Must come before the reads by index below, the highest of which is 2.
    if (args.size() < 3) return;
    // The second argument is not used.
    const qint64 number = toInt(args.at(2));
    const sio::message::ptr& supplier = args.at(0);
    // Tested before the record is allocated, so this return leaves nothing behind.
    if (!isObject(supplier)) return;
    auto* user = new KtUserInfo();
    user->name = readString(supplier, "supplyName");
    user->role = readString(supplier, "supplyRole");
    user->roleName = readString(supplier, "supplyRoleName");
    // The user record serves as a carrier here: groupName holds the packet type, not the name of a
    // group.
    user->groupName = readString(supplier, "redPacketType");
    // The number is the packet's id, which a grab sends back: groupSeq holds
    // its low 32 bits, spareNumber all 64.
    user->groupSeq = static_cast<int>(number);
    // For the id 4294967301 groupSeq is 5, so a later grab_red_packet has to take its id from
    // spareNumber.
    user->spareNumber = number;
    deliver(SignalEventType::GIVE_RED_PACKET, QString(), 0, user);
}

// ---- Chat message of the award

sio::message::ptr CRedPacketsSocket::parseAwardUserInfos(const sio::message::ptr& value) {
    // Copies the awarded users into a new array, in their order and with just the four fields
    // listed below. The result is never null: with no usable element it is an empty array.
    sio::message::ptr users = sio::array_message::create();
    for (const sio::message::ptr& element : elements(value)) {
        if (!isObject(element)) continue;
        const QString userId = readString(element, "userId");
        // The id is the only required field; a user with an id but no name or avatar is kept.
        if (userId.isEmpty()) continue;
        users->get_vector().push_back(Body()
                                          .text("userId", userId)
                                          .text("name", readString(element, "name"))
                                          .text("avatar", readString(element, "avatar"))
                                          .text("clazz", readString(element, "clazz"))
                                          .message());
    }
    return users;
}

// Builds the chat form of an award event, or returns null when the event or its
// "supplyLecturerInfo" is not an object.
sio::message::ptr CRedPacketsSocket::awardChatMessage(const sio::message::ptr& event) {
    if (!isObject(event)) return {};
    const QString subject = readString(event, "subject");
    const qint64 seq = readInt(event, "seq");
    const qint64 coinAmount = readInt(event, "coinAmount");
    const qint64 ts = readInt(event, "ts");
    const sio::message::ptr users = parseAwardUserInfos(member(event, "awardUserInfos"));
    const sio::message::ptr supplier = readObject(event, "supplyLecturerInfo");
    if (!supplier) return {};
    // The types differ on purpose of the output format: coinAmount and ts become decimal text
    // while seq stays an integer, so an amount of 20 appears as "20" in quotes. The event's
    // "subject" is also renamed to "redPacketSubject".
    return Body()
        .text("redPacketSubject", subject)
        .text("coinAmount", QString::number(coinAmount))
        .integer("seq", seq)
        .text("supplyRole", readString(supplier, "supplyRole"))
        .text("supplyRoleName", readString(supplier, "supplyRoleName"))
        .text("ts", QString::number(ts))
        .value("awardUserInfos", users)
        .message();
}

QString CRedPacketsSocket::indentedJson(const sio::message::ptr& message) {
    QString out;
    // Starting at depth 0 puts the outermost brackets at the left margin, and no line break
    // follows the last one.
    appendIndented(out, message, 0);
    return out;
}
