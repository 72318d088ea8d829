/*
 * Turns Socket.IO message trees into JSON text or Qt JSON values, and JSON back into message
 * trees. The text direction walks the tree itself and builds UTF-8 bytes that become a QString
 * only at the end. The Qt direction is a mutual recursion: the value conversion hands arrays and
 * objects to their own functions, which call it again for each child. Document text takes the Qt
 * path, so its numbers and keys follow Qt's rules and not those of the direct writer. Parsing is
 * left to the sio JSON helpers. No state is kept between calls.
 */
#include "core/messageconvert.h"

#include "sio_json.h"

#include <QJsonDocument>

#include <cmath>
#include <cstdio>

namespace KtVoSocket {

namespace {

// Writes the text with its surrounding quotes. The loop variable is unsigned so that UTF-8 bytes
// from 0x80 up pass through unchanged; as a signed char they would be negative, fall below 0x20
// and be escaped.
void appendEscaped(std::string& out, const std::string& text) {
    out += '"';
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

// 1234567.0 is written as 1.23457e+06, and 2.0 as plain 2, which reads back as an integer message.
void appendDouble(std::string& out, double v) {
    // JSON has no infinity or NaN.
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    // Not printf: the C locale of the process may write a decimal comma.
    out += QString::number(v, 'g', 6).toStdString();
}

// Depth-first walk that appends to one shared buffer. inContainer tells whether an empty pointer
// must still fill a place: without the null, an array of 1, empty, 2 would come out as [1,,2],
// which is not JSON.
void appendJson(std::string& out, const sio::message::ptr& m, bool inContainer) {
    if (!m) {
        if (inContainer) out += "null";
        return;
    }
    const sio::message& msg = *m;
    switch (msg.get_flag()) {
        case sio::message::flag_integer:
            out += std::to_string(msg.get_int());
            break;
        case sio::message::flag_double:
            appendDouble(out, msg.get_double());
            break;
        case sio::message::flag_string:
            appendEscaped(out, msg.get_string());
            break;
        case sio::message::flag_binary: {
            const auto& b = msg.get_binary();
            // The bytes are written as text, not base64; a missing buffer gives an empty string.
            appendEscaped(out, b ? *b : std::string());
            break;
        }
        case sio::message::flag_array: {
            out += '[';
            bool first = true;
            for (const auto& e : msg.get_vector()) {
                if (!first) out += ',';
                first = false;
                appendJson(out, e, true);
            }
            out += ']';
            break;
        }
        case sio::message::flag_object: {
            out += '{';
            bool first = true;
            for (const auto& kv : msg.get_map()) {
                if (!first) out += ',';
                first = false;
                appendEscaped(out, kv.first);
                out += ':';
                appendJson(out, kv.second, true);
            }
            out += '}';
            break;
        }
        case sio::message::flag_boolean:
            out += msg.get_bool() ? "true" : "false";
            break;
        case sio::message::flag_null:
            out += "null";
            break;
    }
}

// The explicit size keeps text after an embedded zero byte.
QString fromUtf8(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

}  // namespace

sio::message::ptr jsonTextToMessage(const std::string& text) {
    sio::message::ptr out;
    // Text that is not JSON reads as null; a value without message form
    // (an unsigned number beyond the signed range) stays an empty pointer.
    if (!sio::from_json_text(text.data(), text.size(), out)) return sio::null_message::create();
    return out;
}

sio::message::ptr jsonValueToMessage(const rapidjson::Value& value,
                                     const std::vector<sio::message::binary_ptr>& buffers) {
    return sio::from_json(value, buffers);
}

void messageToJsonText(QString& out, const sio::message::ptr& message) {
    std::string text;
    // At the top level an empty pointer writes nothing, so the caller's text stays as it was.
    appendJson(text, message, false);
    out += fromUtf8(text);
}

void messageToJsonValue(QJsonValue& out, const sio::message::ptr& message) {
    // Callers rely on this: they preset the value that an empty pointer should stand for.
    if (!message) return;
    const sio::message& msg = *message;
    switch (msg.get_flag()) {
        case sio::message::flag_integer:
            // 9007199254740993 arrives as 9007199254740992, while messageToJsonText keeps every
            // digit.
            out = QJsonValue(static_cast<double>(msg.get_int()));
            break;
        case sio::message::flag_double:
            out = QJsonValue(msg.get_double());
            break;
        case sio::message::flag_string:
            out = QJsonValue(fromUtf8(msg.get_string()));
            break;
        case sio::message::flag_binary: {
            const auto& b = msg.get_binary();
            // A missing buffer still yields a string value, an empty one, not a JSON null.
            out = QJsonValue(b ? fromUtf8(*b) : QString());
            break;
        }
        case sio::message::flag_array:
            out = messageToJsonArray(message);
            break;
        case sio::message::flag_object:
            out = messageToJsonObject(message);
            break;
        case sio::message::flag_boolean:
            out = QJsonValue(msg.get_bool());
            break;
        case sio::message::flag_null:
            out = QJsonValue(QJsonValue::Null);
            break;
    }
}

QJsonObject messageToJsonObject(const sio::message::ptr& message) {
    QJsonObject obj;
    // An object is returned in every case; a wrong type cannot be told from an empty object.
    if (!message || message->get_flag() != sio::message::flag_object) return obj;
    for (const auto& kv : static_cast<const sio::message&>(*message).get_map()) {
        // The direct text writer keeps such a member: {"":1} stays whole there but becomes {}
        // here.
        if (kv.first.empty()) continue;
        // Starts as Null because an empty pointer leaves it untouched; the key then stays, with
        // null as its value.
        QJsonValue v(QJsonValue::Null);
        messageToJsonValue(v, kv.second);
        obj.insert(fromUtf8(kv.first), v);
    }
    return obj;
}

QJsonArray messageToJsonArray(const sio::message::ptr& message) {
    QJsonArray arr;
    if (!message || message->get_flag() != sio::message::flag_array) return arr;
    for (const auto& e : static_cast<const sio::message&>(*message).get_vector()) {
        // The Null start keeps an empty element in its place, so later elements hold their index.
        QJsonValue v(QJsonValue::Null);
        messageToJsonValue(v, e);
        arr.append(v);
    }
    return arr;
}

// A scalar or null value matches neither branch, so the caller must preset the text it wants in
// that case.
void jsonValueToDocumentText(QString& out, const QJsonValue& value) {
    if (value.isObject())
        out = QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    else if (value.isArray())
        out = QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
}

void messageToJsonDocumentText(QString& out, const sio::message::ptr& message) {
    // Default-constructed as Null, so an empty message ends up leaving the output unchanged.
    QJsonValue v;
    messageToJsonValue(v, message);
    jsonValueToDocumentText(out, v);
}

}  // namespace KtVoSocket
