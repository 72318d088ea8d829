/*
 * Sends the three requests of the random selection channel and turns their acknowledgements and
 * the matching server events into SELECTOR_* codes. Each request hands its acknowledgement handler
 * to ackTo together with m_life, and bindEvents passes the same m_life with its table of event
 * handlers. Begin and student share their reading code: acknowledgements go through fillSelection
 * and events through selectionEvent, and both end in parseSelectionInfo. Close carries no payload,
 * and its event works out success from the event name and then from the data.
 */
#include "channels/crandomselectionsocket.h"

#include "core/csocketcontrolimpl.h"

using namespace KtVoChannel;

namespace {

// QT_TRANSLATE_NOOP only marks the literal for extraction and leaves it untranslated, so the
// lookup has to happen when the text is used, as selectionEvent does with translated().
const char kBeginFailed[] = QT_TRANSLATE_NOOP("QObject", "failed to begin selector");
const char kSelectFailed[] = QT_TRANSLATE_NOOP("QObject", "failed to select student");
const char kCloseFailed[] = QT_TRANSLATE_NOOP("QObject", "failed to close selector");

// Adapts parseSelectionInfo, which takes a pointer, to the reference form of the callback given to
// handleAck.
void fillSelection(const sio::message::ptr& data, RandomSelectionInfo& info) {
    CRandomSelectionSocket::parseSelectionInfo(data, &info);
}

// Begin and student events: a payload for every object, success only with names.
void selectionEvent(SignalEventType code, const char* failureText,
                    const sio::message::ptr& message) {
    bool success = false;
    RandomSelectionInfo* info = nullptr;
    if (isObject(message)) {
        info = new RandomSelectionInfo();
        CRandomSelectionSocket::parseSelectionInfo(message, info);
        success = !info->selectorUserAllNames.isEmpty();
    }
    // An object with "userInfo" but no names still goes out with its record, together with the
    // failure text and -1. A message that is not an object goes out with a null payload.
    deliver(code, success ? QString() : translated(failureText), success ? 0 : -1, info);
}

}  // namespace

CRandomSelectionSocket::CRandomSelectionSocket(CSocketControlImpl* controlImpl)
    : m_controlImpl(controlImpl) {}

CRandomSelectionSocket::~CRandomSelectionSocket() = default;

void CRandomSelectionSocket::bindEvents(sio::socket::ptr socket) {
    static const EventBinding<CRandomSelectionSocket> table[] = {
        {"selector_begin", &CRandomSelectionSocket::on_selector_begin_event, nullptr},
        {"selector_student", &CRandomSelectionSocket::on_selector_student_event, nullptr},
        {"selector_close", &CRandomSelectionSocket::on_selector_close_event, nullptr},
    };
    bindTable(socket, this, m_life, table);
}

// ---- Requests: no log line, no check, not guarded.

void CRandomSelectionSocket::beginSelector() {
    send(m_controlImpl, "selector_begin", nullptr,
         ackTo(m_life, this, &CRandomSelectionSocket::on_selector_begin_ack));
}

void CRandomSelectionSocket::selectStudent() {
    send(m_controlImpl, "selector_student", nullptr,
         ackTo(m_life, this, &CRandomSelectionSocket::on_selector_student_ack));
}

void CRandomSelectionSocket::closeSelector() {
    send(m_controlImpl, "selector_close", nullptr,
         ackTo(m_life, this, &CRandomSelectionSocket::on_selector_close_ack));
}

// ---- Reader

void CRandomSelectionSocket::parseSelectionInfo(const sio::message::ptr& object,
                                                RandomSelectionInfo* info) {
    if (!info || !isObject(object)) return;
    // Each key is tested on its own, so a missing one leaves its field as it was and does not stop
    // the other from being read.
    if (hasKey(object, "userInfo"))
        CSocketControlImpl::parseUserInfo(member(object, "userInfo"), info->selectorUser);
    if (hasKey(object, "allUserNames"))
        parseUserNames(readArray(object, "allUserNames"), info->selectorUserAllNames);
}

void CRandomSelectionSocket::parseUserNames(const sio::message::ptr& array, QStringList& names) {
    for (const sio::message::ptr& element : elements(array)) {
        const QString name = toText(element);
        // Names keep the order of the array and duplicates stay: two students with the same name
        // give two entries.
        if (!name.isEmpty()) names.append(name);
    }
}

// ---- Acknowledgements

void CRandomSelectionSocket::on_selector_begin_ack(const sio::message::list& ack) {
    // Built on the first call and reused afterwards, which works because nothing in the rule
    // depends on the acknowledgement.
    static const AckRule rule = AckRule("selector_begin", SignalEventType::SELECTOR_BEGIN_ACK)
                                    .descFromData()
                                    .fallback(kBeginFailed);
    handleAck<RandomSelectionInfo>(rule, ack, fillSelection);
}

void CRandomSelectionSocket::on_selector_student_ack(const sio::message::list& ack) {
    static const AckRule rule = AckRule("selector_student", SignalEventType::SELECTOR_STUDENT_ACK)
                                    .descFromData()
                                    .fallback(kSelectFailed);
    handleAck<RandomSelectionInfo>(rule, ack, fillSelection);
}

void CRandomSelectionSocket::on_selector_close_ack(const sio::message::list& ack) {
    // The fixed text replaces whatever the server said.
    static const AckRule rule =
        AckRule("selector_close", SignalEventType::SELECTOR_CLOSE_ACK).fallback(kCloseFailed, true);
    handleAck(rule, ack);
}

// ---- Server events

void CRandomSelectionSocket::on_selector_begin_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name)
    Q_UNUSED(needAck)
    Q_UNUSED(ackResp)
    selectionEvent(SignalEventType::SELECTOR_BEGIN, kBeginFailed, data);
}

void CRandomSelectionSocket::on_selector_student_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name)
    Q_UNUSED(needAck)
    Q_UNUSED(ackResp)
    selectionEvent(SignalEventType::SELECTOR_STUDENT, kSelectFailed, data);
}

void CRandomSelectionSocket::on_selector_close_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(needAck)
    Q_UNUSED(ackResp)
    bool success = QString::fromStdString(name).compare(QLatin1String("selector_close"),
                                                        Qt::CaseInsensitive) == 0;
    QString text;
    if (isObject(data)) {
        takeText(data, "desc", text);
        takeBool(data, "success", success);
    }
    // A failure gets a second look. Without a "desc" the text is taken from "msg"; with a "desc"
    // that saysClosedTwice recognises, the failure becomes a success, so the event is delivered
    // with 0 and still carries that text.
    if (!success) {
        if (text.isEmpty())
            takeText(data, "msg", text);
        else if (saysClosedTwice(text))
            success = true;
    }
    deliver(SignalEventType::SELECTOR_CLOSE, text, success ? 0 : -1);
}
