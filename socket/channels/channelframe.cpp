/*
 * Channels build a request with Body, send it with send or sendGuarded, and get the answer back as
 * an AckOutcome that an AckRule turns into one signal code. Payloads travel as untyped pointers
 * with a kind beside them, and deliverRaw compares that kind with the code table before it raises
 * the signal. Ownership of a payload passes to the delivery functions, which free it when it is
 * not to go out. ChannelLife holds the one piece of shared state, a mutex and a flag that
 * callbacks check before they touch their channel.
 */
#include "channels/channelframe.h"

#include "core/csocketcontrol.h"
#include "core/messageconvert.h"
#include "core/sessionthread.h"

#include <QCoreApplication>
#include <QDebug>

namespace KtVoChannel {

// ---- Value readers

bool isInteger(const sio::message::ptr& m) {
    // Goes by the message's type and not its value, so a double message holding 3.0 is not an
    // integer here.
    return m && m->get_flag() == sio::message::flag_integer;
}

int readInt32(const sio::message::ptr& object, const char* key, int fallback) {
    // Values outside the 32-bit range wrap instead of falling back: 4294967297 (2^32 + 1) becomes
    // 1.
    return static_cast<int>(readInt(object, key, fallback));
}

void appendStrings(const sio::message::ptr& object, const char* key, QList<QString>& out) {
    for (const sio::message::ptr& element : elements(readArray(object, key)))
        if (isString(element)) out.append(toText(element));
}

void takeInt(const sio::message::ptr& object, const char* key, int& field, int fallback) {
    // The fallback covers a present key of the wrong type, not an absent one. With field at 7 and
    // the default fallback, an absent key leaves 7 and a text value gives 0.
    if (hasKey(object, key)) field = static_cast<int>(readInt(object, key, fallback));
}

void takeInt(const sio::message::ptr& object, const char* key, qint64& field, qint64 fallback) {
    // The type of the field picks this overload, which keeps the full 64 bits.
    if (hasKey(object, key)) field = readInt(object, key, fallback);
}

void takeBool(const sio::message::ptr& object, const char* key, bool& field, bool fallback) {
    if (hasKey(object, key)) field = readBool(object, key, fallback);
}

void takeDouble(const sio::message::ptr& object, const char* key, double& field, double fallback) {
    if (hasKey(object, key)) field = readDouble(object, key, fallback);
}

void takeText(const sio::message::ptr& object, const char* key, QString& field) {
    if (hasKey(object, key)) field = readString(object, key);
}

// ---- Texts

QString translated(const char* text) {
    // The context must stay the one used in QT_TRANSLATE_NOOP, or the lookup misses. Without a
    // matching translation Qt returns the text itself.
    return QCoreApplication::translate("QObject", text);
}

int countIgnoringCase(const QString& text, const QString& word) {
    // QString::count finds an empty word at each position, which would give the length plus one.
    if (word.isEmpty()) return 0;
    return text.count(word, Qt::CaseInsensitive);
}

bool saysClosedTwice(const QString& text) {
    // Exactly two: "Close failed" has one match and three matches do not qualify either. "closed"
    // counts because it contains the word.
    return !text.isEmpty() && countIgnoringCase(text, QStringLiteral("close")) == 2;
}

std::string toUtf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // Copies by byte count, so a zero character inside the text does not cut it short.
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// ---- Request bodies

sio::message::ptr integerMessage(qint64 value) {
    return sio::int_message::create(value);
}

sio::message::ptr textMessage(const QString& value) {
    return sio::string_message::create(toUtf8(value));
}

sio::message::ptr textsMessage(const QList<QString>& values) {
    sio::message::ptr array = sio::array_message::create();
    // No values give an empty array, not a null message.
    for (const QString& v : values) array->get_vector().push_back(textMessage(v));
    return array;
}

Body::Body() : m_object(sio::object_message::create()) {}

Body::operator sio::message::list() const {
    // The list shares the object with this Body and does not copy it, so keys added later also
    // appear in a list made earlier.
    return sio::message::list(m_object);
}

Body& Body::integer(const char* key, qint64 value) {
    // The parameter hides the member function value, hence the explicit this.
    return this->value(key, integerMessage(value));
}

Body& Body::number(const char* key, double value) {
    return this->value(key, sio::double_message::create(value));
}

Body& Body::text(const char* key, const QString& value) {
    return this->value(key, textMessage(value));
}

Body& Body::flag(const char* key, bool value) {
    return this->value(key, sio::bool_message::create(value));
}

Body& Body::texts(const char* key, const QList<QString>& values) {
    return this->value(key, textsMessage(values));
}

Body& Body::null(const char* key) {
    return this->value(key, sio::null_message::create());
}

Body& Body::value(const char* key, const sio::message::ptr& value) {
    // A null pointer is stored as a null message, so the map holds no empty pointers. Setting a
    // key twice keeps the later value.
    m_object->get_map()[key] = value ? value : sio::null_message::create();
    return *this;
}

// ---- Lifetime guard

ChannelLife::ChannelLife() : m_state(std::make_shared<State>()) {}

ChannelLife::~ChannelLife() {
    // The callbacks share ownership of the state, so the mutex outlives the channel. Clearing the
    // flag under the lock means a handler has either finished or will find the flag false.
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->alive = false;
}

sio::socket::ack_callback ignoredAck() {
    return [](const sio::message::list&) {};
}

// ---- Sending

void send(CSocketControlImpl* session, const char* event, const sio::message::list& args,
          const sio::socket::ack_callback& ack) {
    if (!session) {
        qWarning() << "channel request dropped, no session:" << event;
        return;
    }
    session->emitEvent(event, args, ack);
}

bool sendGuarded(CSocketControlImpl* session, const char* event, const sio::message::list& args,
                 const sio::socket::ack_callback& ack) {
    // True means handed to the client, not received by the server.
    if (!session || !session->socket()) return false;
    session->emitEvent(event, args, ack);
    return true;
}

// ---- Delivery

void deliverRaw(SignalChannel channel, SignalEventType code, const QString& text, int value,
                SignalPayload kind, void* payload) {
    // The receiver casts the bare pointer by the code alone, so a payload of another type must not
    // get through. A null payload is accepted for any code.
    if (payload && kind != signalEventPayload(code)) {
        qCritical() << "channel delivery:" << signalEventName(code) << "carries"
                    << signalPayloadTypeName(signalEventPayload(code)) << "- not"
                    << signalPayloadTypeName(kind) << "; payload dropped";
        // Freed by its actual kind, not by the one the table names, so that the right destructor
        // runs.
        deleteSignalPayload(kind, payload);
        payload = nullptr;
    }
    if (channel == SignalChannel::RedPackets)
        KtVoSocket::emitOnSession(&CSocketControl::sigRedPacketsResponse, code, text, value,
                                  payload);
    else
        KtVoSocket::raiseCode(code, text, value, payload);
}

QString jsonText(const sio::message::ptr& message) {
    QString text;
    KtVoSocket::messageToJsonText(text, message);
    return text;
}

void forwardToPage(const std::string& event, const sio::message::ptr& message) {
    KtVoSocket::emitOnSession(&CSocketControl::sigWhiteboardDataEvent,
                              QString::fromStdString(event), jsonText(message));
}

// ---- Acknowledgements

AckOutcome checkAck(const char* label, const sio::message::list& ack) {
    AckOutcome outcome;
    // The parser fills success and text by reference and returns the data.
    outcome.data = CSocketControlImpl::parseCommonAck(label, ack, outcome.success, outcome.text);
    return outcome;
}

AckOutcome checkListAck(const char* label, const sio::message::list& ack) {
    AckOutcome outcome;
    outcome.data =
        CSocketControlImpl::parseCommonListAck(label, ack, outcome.success, outcome.text);
    return outcome;
}

AckOutcome applyAckRule(const AckRule& rule, const sio::message::list& ack) {
    AckOutcome outcome = rule.check == AckRule::Check::CommonList ? checkListAck(rule.label, ack)
                                                                  : checkAck(rule.label, ack);
    if (outcome.success) {
        // The desc replaces the text whenever the key exists, even if it is empty.
        if (rule.textFromDataDesc && hasKey(outcome.data, "desc"))
            outcome.text = readString(outcome.data, "desc");
        return outcome;
    }
    // Dropped before the closing rule, so a failure turned into success builds no payload.
    outcome.data.reset();
    // Must come before the fallback, which could overwrite the server text this rule reads. "Close
    // failed, already closed" leaves here as a success with its text kept, and is delivered with
    // the rule's success value.
    if (rule.closedTwice && saysClosedTwice(outcome.text)) {
        outcome.success = true;
        return outcome;
    }
    if (rule.fallbackText && (rule.fallbackAlways || outcome.text.isEmpty()))
        outcome.text = translated(rule.fallbackText);
    return outcome;
}

void deliverAck(const AckRule& rule, const AckOutcome& outcome, SignalPayload kind, void* payload) {
    const bool wanted = outcome.success ? rule.signalOnSuccess : rule.signalOnFailure;
    if (!wanted) {
        // The payload is owned here from the call on, so a silenced result has to free it.
        deleteSignalPayload(kind, payload);
        return;
    }
    if (outcome.success)
        deliverRaw(rule.channel, rule.code, outcome.text, rule.successValue, kind, payload);
    else
        deliverRaw(rule.channel, rule.failureCode, outcome.text, rule.failureValue, kind, payload);
}

void handleAck(const AckRule& rule, const sio::message::list& ack) {
    deliverAck(rule, applyAckRule(rule, ack), SignalPayload::None, nullptr);
}

}  // namespace KtVoChannel
