#pragma once

// What the nine feature channels share: value readers, the request body
// builder, plain and guarded sending, delivery of codes and page messages,
// the acknowledgement rule, the event shapes (object, chunk, integer message,
// page forward), the binding table and the guard that keeps a late callback
// away from a deleted channel.
//
// A channel is a plain class holding its session pointer and a ChannelLife;
// its handlers are members that call these functions with static tables:
//
//     void CFooSocket::bindEvents(sio::socket::ptr socket) {
//         static const KtVoChannel::EventBinding<CFooSocket> table[] = {
//             {"foo_begin", &CFooSocket::on_foo_begin_event},
//             {"foo_list", nullptr, &CFooSocket::on_foo_list_event},  // whole-list form
//         };
//         KtVoChannel::bindTable(socket, this, m_life, table);
//     }
//     void CFooSocket::fooBegin(int id) {
//         KtVoChannel::send(m_controlImpl, "foo_begin", KtVoChannel::Body().integer("id", id),
//                           KtVoChannel::ackTo(m_life, this, &CFooSocket::on_foo_begin_ack));
//     }
//     void CFooSocket::on_foo_begin_ack(const sio::message::list& ack) {
//         static const auto rule = KtVoChannel::AckRule("foo_begin", SignalEventType::FOO_ACK)
//                                      .fallback(QT_TRANSLATE_NOOP("QObject", "failed"));
//         KtVoChannel::handleAck<FooInfo>(rule, ack, &CFooSocket::parseFooInfo);
//     }
//
// Requests run on the caller's thread; acknowledgement and event handlers on
// the session's network thread, one at a time. Everything they deliver, and
// any write of CKtVoCore, goes to the session thread through
// KtVoSocket::inSession (see CSocketControlImpl).

#include "core/csocketcontrolimpl.h"
#include "core/messagereaders.h"
#include "core/signalpayloads.h"
#include "core/sioheaders.h"
#include "ktvosocket_global.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

namespace KtVoChannel {

// ---- Value readers
// The typed reads of the signalling library: a missing key, a missing or
// non-object message or a value of another type gives the default; an
// integer read refuses a fractional number, a double read takes an integer.
using KtVoSocket::elements;
using KtVoSocket::hasKey;
using KtVoSocket::isArray;
using KtVoSocket::isObject;
using KtVoSocket::isString;
using KtVoSocket::member;
using KtVoSocket::readArray;
using KtVoSocket::readBool;
using KtVoSocket::readDouble;
using KtVoSocket::readInt;
using KtVoSocket::readObject;
using KtVoSocket::readString;
using KtVoSocket::toBool;
using KtVoSocket::toDouble;
using KtVoSocket::toInt;
using KtVoSocket::toText;

KTVOSOCKET_INTERNAL_EXPORT bool isInteger(const sio::message::ptr& m);
// readInt narrowed to a 32-bit field (the low 32 bits, as a cast gives).
KTVOSOCKET_INTERNAL_EXPORT int readInt32(const sio::message::ptr& object, const char* key,
                                         int fallback = 0);
// Appends the string elements of the array under key, in order; other
// elements are skipped; nothing when the value is missing or not an array.
KTVOSOCKET_INTERNAL_EXPORT void appendStrings(const sio::message::ptr& object, const char* key,
                                              QList<QString>& out);

// Reads for keys "tested for presence first": the field changes only when
// the object has the key, and then takes the value, or the default when the
// value has another type.
KTVOSOCKET_INTERNAL_EXPORT void takeInt(const sio::message::ptr& object, const char* key,
                                        int& field, int fallback = 0);
KTVOSOCKET_INTERNAL_EXPORT void takeInt(const sio::message::ptr& object, const char* key,
                                        qint64& field, qint64 fallback = 0);
KTVOSOCKET_INTERNAL_EXPORT void takeBool(const sio::message::ptr& object, const char* key,
                                         bool& field, bool fallback = false);
KTVOSOCKET_INTERNAL_EXPORT void takeDouble(const sio::message::ptr& object, const char* key,
                                           double& field, double fallback = 0.0);
KTVOSOCKET_INTERNAL_EXPORT void takeText(const sio::message::ptr& object, const char* key,
                                         QString& field);

// ---- Texts
// A fixed English text through the application's translation (context "QObject").
KTVOSOCKET_INTERNAL_EXPORT QString translated(const char* text);
// Occurrences of word in text, ignoring case, also inside longer words.
KTVOSOCKET_INTERNAL_EXPORT int countIgnoringCase(const QString& text, const QString& word);
// The closing rule: a non-empty failure text that holds "close" exactly twice
// (e.g. "Close failed, already closed") means the thing is closed.
KTVOSOCKET_INTERNAL_EXPORT bool saysClosedTwice(const QString& text);
KTVOSOCKET_INTERNAL_EXPORT std::string toUtf8(const QString& text);

// ---- Request bodies
KTVOSOCKET_INTERNAL_EXPORT sio::message::ptr integerMessage(qint64 value);
KTVOSOCKET_INTERNAL_EXPORT sio::message::ptr textMessage(const QString& value);
// An array of string messages.
KTVOSOCKET_INTERNAL_EXPORT sio::message::ptr textsMessage(const QList<QString>& values);

// One object argument, built key by key:
//     Body().integer("seq", seq).text("sortType", type).texts("userIds", ids)
// Converts to the argument list of one object; message() gives the object
// itself (to nest it or to put it beside other arguments).
class KTVOSOCKET_INTERNAL_EXPORT Body {
public:
    Body();
    Body& integer(const char* key, qint64 value);
    Body& number(const char* key, double value);
    Body& text(const char* key, const QString& value);
    Body& flag(const char* key, bool value);
    Body& texts(const char* key, const QList<QString>& values);
    Body& null(const char* key);
    Body& value(const char* key, const sio::message::ptr& value);

    const sio::message::ptr& message() const { return m_object; }
    operator sio::message::list() const;

private:
    sio::message::ptr m_object;
};

// ---- Lifetime guard
// Every acknowledgement and event handler of a channel runs through its
// ChannelLife: once the channel is gone, a late callback does nothing. The
// destructor waits for a handler that is running. Declare it as a member of
// the channel.
class KTVOSOCKET_INTERNAL_EXPORT ChannelLife {
public:
    struct State {
        std::mutex mutex;
        bool alive = true;
    };

    ChannelLife();
    ~ChannelLife();
    ChannelLife(const ChannelLife&) = delete;
    ChannelLife& operator=(const ChannelLife&) = delete;

    const std::shared_ptr<State>& state() const { return m_state; }

private:
    std::shared_ptr<State> m_state;
};

// An acknowledgement callback that runs f(ack) while the channel lives.
template <class F>
sio::socket::ack_callback guardedAck(const ChannelLife& life, F f) {
    std::shared_ptr<ChannelLife::State> state = life.state();
    return [state, f](const sio::message::list& ack) {
        std::lock_guard<std::mutex> lock(state->mutex);
        if (!state->alive) return;
        f(ack);
    };
}

// The usual case: a member acknowledgement handler of the channel.
template <class C>
sio::socket::ack_callback ackTo(const ChannelLife& life, C* channel,
                                void (C::*handler)(const sio::message::list&)) {
    return guardedAck(
        life, [channel, handler](const sio::message::list& ack) { (channel->*handler)(ack); });
}

// An acknowledgement that is asked for and then ignored.
KTVOSOCKET_INTERNAL_EXPORT sio::socket::ack_callback ignoredAck();

// ---- Sending
// Emits on the session's socket of "/" as it is at this moment (queued by the
// client while the namespace is not connected). No session or no client: the
// request is dropped with a log line.
KTVOSOCKET_INTERNAL_EXPORT void send(CSocketControlImpl* session, const char* event,
                                     const sio::message::list& args = nullptr,
                                     const sio::socket::ack_callback& ack = nullptr);
// The same, but silently nothing unless the session and its client exist.
// True when it was handed to the client.
KTVOSOCKET_INTERNAL_EXPORT bool sendGuarded(CSocketControlImpl* session, const char* event,
                                            const sio::message::list& args = nullptr,
                                            const sio::socket::ack_callback& ack = nullptr);

// ---- Delivery
// Raises a code on CSocketControl (sigSignalResponse, or sigRedPacketsResponse
// for the Response channel RedPackets), on the session thread. A payload whose type is not the one
// the code table names is freed and logged, and the code goes out without it.
KTVOSOCKET_INTERNAL_EXPORT void deliverRaw(SignalChannel channel, SignalEventType code,
                                           const QString& text, int value, SignalPayload kind,
                                           void* payload);

template <class T>
void deliver(SignalEventType code, const QString& text, int value, T* payload) {
    deliverRaw(SignalChannel::Response, code, text, value, SignalPayloadOf<T>::kind, payload);
}
inline void deliver(SignalEventType code, const QString& text = QString(), int value = 0) {
    deliverRaw(SignalChannel::Response, code, text, value, SignalPayload::None, nullptr);
}
template <class T>
void deliverRedPackets(SignalEventType code, const QString& text, int value, T* payload) {
    deliverRaw(SignalChannel::RedPackets, code, text, value, SignalPayloadOf<T>::kind, payload);
}
inline void deliverRedPackets(SignalEventType code, const QString& text = QString(),
                              int value = 0) {
    deliverRaw(SignalChannel::RedPackets, code, text, value, SignalPayload::None, nullptr);
}

// Frees a payload that is not delivered after all.
template <class T>
void discard(T* payload) {
    deleteSignalPayload(SignalPayloadOf<T>::kind, payload);
}

// The message as compact JSON text (messageToJsonText); empty for none.
KTVOSOCKET_INTERNAL_EXPORT QString jsonText(const sio::message::ptr& message);
// Page forward: sigWhiteboardDataEvent with the event name as received and
// the message as JSON text.
KTVOSOCKET_INTERNAL_EXPORT void forwardToPage(const std::string& event,
                                              const sio::message::ptr& message);

// ---- Acknowledgements
// The common check of an acknowledgement [{"success", "data", "desc"/"msg"}]
// (CSocketControlImpl::parseCommonAck, which writes its log lines): success,
// the server's failure text, and on success the "data" object (or array for
// the list form) when there is one.
struct AckOutcome {
    bool success = false;
    QString text;
    sio::message::ptr data;
};
KTVOSOCKET_INTERNAL_EXPORT AckOutcome checkAck(const char* label, const sio::message::list& ack);
KTVOSOCKET_INTERNAL_EXPORT AckOutcome checkListAck(const char* label,
                                                   const sio::message::list& ack);

// How one acknowledgement becomes one code. Defaults: the common check,
// the acknowledgement's own code, 0 on success and -1 on failure, the server's
// text on failure, a signal either way.
struct AckRule {
    enum class Check { Common, CommonList };

    constexpr AckRule(const char* label_, SignalEventType code_)
        : label(label_), code(code_), failureCode(code_) {}

    // The translated text for a failure whose text is empty (always: for every failure).
    constexpr AckRule& fallback(const char* text, bool always = false) {
        fallbackText = text;
        fallbackAlways = always;
        return *this;
    }
    // On success a "desc" of the data object becomes the text.
    constexpr AckRule& descFromData() {
        textFromDataDesc = true;
        return *this;
    }
    // A failure that saysClosedTwice() counts as success (without payload).
    constexpr AckRule& closedTwiceIsSuccess() {
        closedTwice = true;
        return *this;
    }
    // Failures are reported under another code (as a rule ACK_ERROR).
    constexpr AckRule& failureAs(SignalEventType c) {
        failureCode = c;
        return *this;
    }
    constexpr AckRule& values(int onSuccess, int onFailure) {
        successValue = onSuccess;
        failureValue = onFailure;
        return *this;
    }
    constexpr AckRule& silentOnFailure() {
        signalOnFailure = false;
        return *this;
    }
    constexpr AckRule& silentOnSuccess() {
        signalOnSuccess = false;
        return *this;
    }
    constexpr AckRule& listForm() {
        check = Check::CommonList;
        return *this;
    }
    constexpr AckRule& onRedPackets() {
        channel = SignalChannel::RedPackets;
        return *this;
    }

    const char* label;
    SignalEventType code;
    SignalEventType failureCode;
    const char* fallbackText = nullptr;
    bool fallbackAlways = false;
    bool textFromDataDesc = false;
    bool closedTwice = false;
    int successValue = 0;
    int failureValue = -1;
    bool signalOnSuccess = true;
    bool signalOnFailure = true;
    Check check = Check::Common;
    SignalChannel channel = SignalChannel::Response;
};

// The check of the rule with its text rules applied (desc of the data,
// fallback text, closing rule); data is set only on a real success.
KTVOSOCKET_INTERNAL_EXPORT AckOutcome applyAckRule(const AckRule& rule,
                                                   const sio::message::list& ack);
// Raises the rule's code for an outcome; the payload (null on failure) goes with it.
KTVOSOCKET_INTERNAL_EXPORT void deliverAck(const AckRule& rule, const AckOutcome& outcome,
                                           SignalPayload kind, void* payload);

// An acknowledgement without payload.
KTVOSOCKET_INTERNAL_EXPORT void handleAck(const AckRule& rule, const sio::message::list& ack);

// An acknowledgement whose success with a data object (array in the list
// form) yields a new T filled by fill(data, T&); a success without data is
// delivered with a null payload.
template <class T, class Fill>
void handleAck(const AckRule& rule, const sio::message::list& ack, Fill fill) {
    const AckOutcome outcome = applyAckRule(rule, ack);
    T* payload = nullptr;
    if (outcome.success && outcome.data) {
        payload = new T();
        fill(outcome.data, *payload);
    }
    deliverAck(rule, outcome, SignalPayloadOf<T>::kind, payload);
}

// ---- Server events
// Object form: a message that is an object yields a new T filled by
// fill(message, T&); it is delivered (empty text, 0) when accept(T) holds and
// freed otherwise. Any other message yields nothing.
template <class T, class Fill, class Accept>
void objectEvent(SignalEventType code, const sio::message::ptr& message, Fill fill, Accept accept) {
    if (!isObject(message)) return;
    T* payload = new T();
    fill(message, *payload);
    if (!accept(static_cast<const T&>(*payload))) {
        discard(payload);
        return;
    }
    deliver(code, QString(), 0, payload);
}
template <class T, class Fill>
void objectEvent(SignalEventType code, const sio::message::ptr& message, Fill fill) {
    objectEvent<T>(code, message, fill, [](const T&) { return true; });
}

// Chunk form: a message that is an array yields one payload T; every element
// that is an object is passed to add(element, T&) in order, other elements
// are skipped; delivered also when empty. Any other message yields nothing.
template <class T, class Add>
void chunkEventInto(SignalEventType code, const sio::message::ptr& message, Add add) {
    if (!isArray(message)) return;
    T* payload = new T();
    for (const sio::message::ptr& element : elements(message))
        if (isObject(element)) add(element, *payload);
    deliver(code, QString(), 0, payload);
}
// The common chunk: a QList<E> with one element per object, each filled by
// fill(element, E&) exactly as the single event fills its record.
template <class E, class Fill>
void chunkEvent(SignalEventType code, const sio::message::ptr& message, Fill fill) {
    chunkEventInto<QList<E>>(code, message,
                             [&fill](const sio::message::ptr& element, QList<E>& list) {
                                 E item;
                                 fill(element, item);
                                 list.append(item);
                             });
}

// Integer-message form: a message that is an integer yields a new T filled by
// fill(value, T&), which returns the integer to deliver. Anything else yields nothing.
template <class T, class Fill>
void integerEvent(SignalEventType code, const sio::message::ptr& message, Fill fill) {
    if (!isInteger(message)) return;
    T* payload = new T();
    const int value = fill(toInt(message), *payload);
    deliver(code, QString(), value, payload);
}

// ---- Binding
// One row of a channel's event table: the name on the wire and the member
// handler, in first-argument form (its message is an empty pointer when the
// event has no argument) or in whole-list form.
template <class C>
struct EventBinding {
    using Handler = void (C::*)(KTVO_SOCKET_EVENT_ARGS);
    using WholeHandler = void (C::*)(sio::event& event);
    const char* event;
    Handler handler;
    WholeHandler wholeHandler;
};

// Registers the rows in table order, each through the channel's guard. A name
// bound again replaces its handler.
template <class C, std::size_t N>
void bindTable(const sio::socket::ptr& socket, C* channel, const ChannelLife& life,
               const EventBinding<C> (&table)[N]) {
    if (!socket) return;
    std::shared_ptr<ChannelLife::State> state = life.state();
    for (const EventBinding<C>& row : table) {
        if (row.wholeHandler) {
            const typename EventBinding<C>::WholeHandler h = row.wholeHandler;
            socket->on(row.event, sio::socket::event_listener([state, channel, h](sio::event& ev) {
                           std::lock_guard<std::mutex> lock(state->mutex);
                           if (!state->alive) return;
                           (channel->*h)(ev);
                       }));
        } else if (row.handler) {
            const typename EventBinding<C>::Handler h = row.handler;
            socket->on(row.event, sio::socket::event_listener_aux(
                                      [state, channel, h](const std::string& name,
                                                          const sio::message::ptr& data,
                                                          bool needAck, sio::message::list& ack) {
                                          std::lock_guard<std::mutex> lock(state->mutex);
                                          if (!state->alive) return;
                                          (channel->*h)(name, data, needAck, ack);
                                      }));
        }
    }
}

}  // namespace KtVoChannel
