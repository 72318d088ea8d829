/*
 * Carries calls between web pages and a host-side sink as named messages, whose entries are JSON
 * objects holding a type and a value. Page messages enter through postMessage, are decoded and go
 * to the sink; events and answers leave through the pageMessage signal. A frame must be announced
 * before its messages are taken, and its waiting calls are forgotten when it goes. New frames,
 * messages, events and answers are ignored while the sink is gone or disallows the bridge.
 */
#include "bridgehost.h"

#include <QDebug>
#include <QJsonValue>
#include <cmath>
#include <limits>

namespace cef {
namespace Internal {

const QString kInvokeMethodNotify = QStringLiteral("QCefClient#InvokeMethodNotify");
const QString kJSInvokeCNotify = QStringLiteral("QCefClient#JSInvokeCNotify");
const QString kTriggerEventNotify = QStringLiteral("QCefClient#TriggerEventNotify");
const QString kTriggerJSInvokeC = QStringLiteral("QCefClient#TriggerJSInvokeC");
const QString kHostObjectName = QStringLiteral("ktvoBridgeHost");

namespace {

const QString kType = QStringLiteral("type");
const QString kValue = QStringLiteral("value");

QJsonObject typed(const char* type, const QJsonValue& value) {
    return QJsonObject{{kType, QLatin1String(type)}, {kValue, value}};
}

QJsonValue doubleValue(double value) {
    // JSON numbers cannot express NaN or the infinities, so these travel as strings inside a
    // "double" entry; decodeDouble turns them back.
    if (std::isnan(value)) return QStringLiteral("NaN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    return value;
}

std::optional<double> decodeDouble(const QJsonValue& value) {
    if (value.isDouble()) return value.toDouble();
    const QString text = value.toString();
    if (text == QLatin1String("NaN")) return std::numeric_limits<double>::quiet_NaN();
    if (text == QLatin1String("Infinity")) return std::numeric_limits<double>::infinity();
    if (text == QLatin1String("-Infinity")) return -std::numeric_limits<double>::infinity();
    return std::nullopt;
}

std::optional<int> decodeInt(const QJsonValue& value) {
    if (!value.isDouble()) return std::nullopt;
    const double d = value.toDouble();
    // JSON has only one number type, so 3.0 passes as 3 while 3.5 and 2147483648 are refused. The
    // range test must come before the cast, which is undefined for values that do not fit.
    if (d != std::floor(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(d);
}

// The entry's type when it has the wanted one and a value of the right kind.
std::optional<int> intEntry(const QJsonValue& entry) {
    const QJsonObject o = entry.toObject();
    if (o.value(kType).toString() != QLatin1String("int")) return std::nullopt;
    return decodeInt(o.value(kValue));
}

std::optional<QString> stringEntry(const QJsonValue& entry) {
    const QJsonObject o = entry.toObject();
    if (o.value(kType).toString() != QLatin1String("string") || !o.value(kValue).isString())
        return std::nullopt;
    return o.value(kValue).toString();
}

}  // namespace

QJsonObject encodeEntry(const QVariant& value) {
    switch (static_cast<int>(value.type())) {
    case QMetaType::Bool: return typed("bool", value.toBool());
    case QMetaType::Int: return typed("int", value.toInt());
    case QMetaType::Double: return typed("double", doubleValue(value.toDouble()));
    case QMetaType::QString: return typed("string", value.toString());
    // Types other than these four, such as a 64-bit integer or a list, lose their value and go out
    // as null.
    default: return typed("null", QJsonValue());
    }
}

// An empty optional means a malformed entry, whereas a "null" entry gives an invalid QVariant.
// Callers must test the optional, not the variant.
std::optional<QVariant> decodeEntry(const QJsonValue& entry) {
    if (!entry.isObject()) return std::nullopt;
    const QJsonObject o = entry.toObject();
    const QString type = o.value(kType).toString();
    const QJsonValue value = o.value(kValue);
    if (type == QLatin1String("null")) return QVariant();
    if (type == QLatin1String("bool")) {
        if (!value.isBool()) return std::nullopt;
        return QVariant(value.toBool());
    }
    if (type == QLatin1String("int")) {
        const auto i = decodeInt(value);
        if (!i) return std::nullopt;
        return QVariant(*i);
    }
    if (type == QLatin1String("double")) {
        const auto d = decodeDouble(value);
        if (!d) return std::nullopt;
        return QVariant(*d);
    }
    if (type == QLatin1String("string")) {
        if (!value.isString()) return std::nullopt;
        return QVariant(value.toString());
    }
    return std::nullopt;
}

QJsonObject encodeDictionary(const QVector<QPair<QString, QString>>& pairs) {
    QJsonArray list;
    // Pairs go out as [name, entry] arrays, which keep their order and repeated names; a JSON
    // object would not.
    for (const auto& pair : pairs) list.append(QJsonArray{pair.first, encodeEntry(pair.second)});
    return typed("dictionary", list);
}

BridgeHost::BridgeHost(Sink* sink, QObject* parent) : QObject(parent), m_sink(sink) {}

void BridgeHost::detach() {
    m_sink = nullptr;
    reset();
}

void BridgeHost::reset() {
    m_frames.clear();
    m_waiting.clear();
}

// Asked afresh at each use, so a change of the sink's permission takes effect with the next call.
bool BridgeHost::accepting() { return m_sink && m_sink->bridgeAllowed(); }

void BridgeHost::dropFrame(int frameId) {
    m_frames.removeAll(frameId);
    // Runs backwards so that a removal does not shift the entries still to be visited.
    for (int i = m_waiting.size() - 1; i >= 0; --i) {
        if (m_waiting.at(i).frameId == frameId) m_waiting.removeAt(i);
    }
}

void BridgeHost::frameCreated(int frameId, bool topFrame) {
    if (!accepting()) return;
    if (frameId == 0) {
        qWarning() << "browser bridge: frame announced without an id";
        return;
    }
    // A new top document replaces every frame the page had.
    if (topFrame) {
        // Loops over a copy because dropFrame changes m_frames. The announced frame itself is
        // spared, so announcing it again keeps its waiting calls.
        const QList<int> frames = m_frames;
        for (int id : frames) {
            if (id != frameId) dropFrame(id);
        }
    }
    // A repeated announcement adds no second entry, which would make broadcastEvent send each
    // event to that frame twice.
    if (!m_frames.contains(frameId)) m_frames.append(frameId);
}

// Works even while the bridge is disallowed, so no dead frame stays listed.
void BridgeHost::frameReleased(int frameId) { dropFrame(frameId); }

void BridgeHost::postMessage(int frameId, const QString& name, const QJsonArray& entries) {
    if (!accepting()) return;
    if (!m_frames.contains(frameId)) {
        qWarning() << "browser bridge: message from a frame that is not up:" << name << frameId;
        return;
    }
    if (name == kInvokeMethodNotify) {
        handleInvokeMethod(frameId, entries);
    } else if (name == kJSInvokeCNotify) {
        handleJSInvokeC(frameId, entries);
    } else {
        // The name comes from the page and may be of any length, so the log takes only its first
        // 80 characters.
        qWarning() << "browser bridge: unknown message from the page:" << name.left(80);
    }
}

void BridgeHost::handleInvokeMethod(int frameId, const QJsonArray& entries) {
    QVariantList values;
    for (int i = 0; i < entries.size(); ++i) {
        const auto value = decodeEntry(entries.at(i));
        // One bad entry drops the whole message, so the sink does not see a partly decoded call.
        if (!value) {
            qWarning() << "browser bridge: malformed entry" << i << "of" << kInvokeMethodNotify;
            return;
        }
        values.append(*value);
    }
    if (values.size() < 2 || static_cast<int>(values.at(0).type()) != QMetaType::Int ||
        static_cast<int>(values.at(1).type()) != QMetaType::QString) {
        qWarning() << "browser bridge:" << kInvokeMethodNotify << "without its frame and function entries";
        return;
    }
    const int pageFrame = values.at(0).toInt();
    QString method;
    if (values.size() > 2 && static_cast<int>(values.at(2).type()) == QMetaType::QString)
        method = values.at(2).toString();
    // The entries int 7, string "f", string "play", int 3 reach the sink as frame 7, method "play"
    // and arguments [3]. With fewer than four entries the argument list is empty, and a third
    // entry that is not a string leaves the method empty.
    const QVariantList arguments = values.mid(3);
    m_sink->bridgeInvoke(pageFrame, method, arguments);
}

void BridgeHost::handleJSInvokeC(int frameId, const QJsonArray& entries) {
    // With fewer than five entries all five optionals stay empty, so the single test below covers
    // short and mistyped messages alike. Entries after the fifth are ignored.
    const auto callId = entries.size() >= 5 ? intEntry(entries.at(0)) : std::nullopt;
    const auto name = entries.size() >= 5 ? stringEntry(entries.at(1)) : std::nullopt;
    const auto method = entries.size() >= 5 ? stringEntry(entries.at(2)) : std::nullopt;
    const auto param = entries.size() >= 5 ? stringEntry(entries.at(3)) : std::nullopt;
    const auto withoutCallback = entries.size() >= 5 ? intEntry(entries.at(4)) : std::nullopt;
    if (!callId || !name || !method || !param || !withoutCallback) {
        qWarning() << "browser bridge: malformed" << kJSInvokeCNotify;
        return;
    }
    // Kept before the hook runs: the hook may answer at once.
    m_waiting.append(WaitingCall{frameId, *name, *method});
    m_sink->bridgeInvokeWithCallback(frameId, *callId, *name, *method, *param, *withoutCallback);
}

bool BridgeHost::broadcastEvent(const QString& name, const QVector<QPair<QString, QString>>& data) {
    if (!accepting() || m_frames.isEmpty()) return false;
    const QJsonArray entries{encodeEntry(name), encodeDictionary(data)};
    // A directly connected slot may add or drop frames while the signal runs, so the loop uses a
    // copy.
    const QList<int> frames = m_frames;
    for (int frameId : frames) emit pageMessage(frameId, kTriggerEventNotify, entries);
    // True means the event was sent to at least one frame, not that a page handled it.
    return true;
}

bool BridgeHost::answer(const QString& name, const QString& method, const QString& data) {
    if (!accepting()) return false;
    // Searches from the oldest call, so two waiting calls with the same name and method are
    // answered in order of arrival.
    for (int i = 0; i < m_waiting.size(); ++i) {
        const WaitingCall call = m_waiting.at(i);
        if (call.name != name || call.method != method) continue;
        // Removed before the signal is emitted: a slot that answers again from inside it reaches
        // the next waiting call, not this one. The copy in call stays valid after the removal.
        m_waiting.removeAt(i);
        emit pageMessage(call.frameId, kTriggerJSInvokeC,
                         QJsonArray{encodeEntry(0), encodeEntry(name), encodeEntry(method),
                                    encodeEntry(data)});
        return true;
    }
    // No such call is waiting: it was already answered, or its frame has gone.
    return false;
}

}  // namespace Internal
}  // namespace cef
