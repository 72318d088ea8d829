#pragma once

#include "core/sioheaders.h"
#include "ktvosocket_global.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <rapidjson/document.h>

#include <string>
#include <vector>

// Conversion between Socket.IO messages, JSON text (what web pages send and
// receive) and Qt JSON values.
namespace KtVoSocket {

// The message tree of a JSON text; text that is not JSON gives a null message.
// A top-level value without message form (see below) gives an empty pointer.
KTVOSOCKET_INTERNAL_EXPORT sio::message::ptr jsonTextToMessage(const std::string& text);

// The message tree of a parsed JSON value: a signed 64-bit integer, a
// floating-point number (with fraction or exponent), a string, an array, an
// object whose "_placeholder" is true (the buffer at its "num", or an empty
// pointer), any other object, a boolean, null; anything else (an unsigned
// number beyond the signed range) gives an empty pointer.
KTVOSOCKET_INTERNAL_EXPORT sio::message::ptr jsonValueToMessage(
    const rapidjson::Value& value, const std::vector<sio::message::binary_ptr>& buffers = {});

// Appends the compact JSON text of the message: integers in decimal, doubles
// with 6 significant digits in the shorter of fixed and exponent notation (a
// double that is not finite as null), strings and binary data as JSON strings
// with the escapes JSON requires, object members in ascending key order, an
// empty pointer inside a container as null. An empty pointer appends nothing.
KTVOSOCKET_INTERNAL_EXPORT void messageToJsonText(QString& out, const sio::message::ptr& message);

// Replaces `out` with the compact JSON document text of an object or array
// message (through Qt's JSON document); any other message leaves it unchanged.
KTVOSOCKET_INTERNAL_EXPORT void messageToJsonDocumentText(QString& out,
                                                          const sio::message::ptr& message);
KTVOSOCKET_INTERNAL_EXPORT void jsonValueToDocumentText(QString& out, const QJsonValue& value);

// The Qt JSON form: integers become doubles (beyond 2^53 they lose
// precision), strings and binary data become strings. An empty pointer leaves
// `out` unchanged.
KTVOSOCKET_INTERNAL_EXPORT void messageToJsonValue(QJsonValue& out,
                                                   const sio::message::ptr& message);
// Members with an empty key are dropped.
KTVOSOCKET_INTERNAL_EXPORT QJsonObject messageToJsonObject(const sio::message::ptr& message);
KTVOSOCKET_INTERNAL_EXPORT QJsonArray messageToJsonArray(const sio::message::ptr& message);

}  // namespace KtVoSocket
