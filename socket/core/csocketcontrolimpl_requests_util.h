#pragma once

// Small builders for the request bodies of the core requests and a binder of
// an acknowledgement handler to the session. Internal to the library.

#include "core/csocketcontrolimpl.h"
#include "core/sioheaders.h"

#include <QList>
#include <QString>

namespace KtVoSocket {
namespace Requests {

using AckHandler = void (CSocketControlImpl::*)(const sio::message::list&);

inline sio::socket::ack_callback ackTo(CSocketControlImpl* self, AckHandler handler) {
    return [self, handler](const sio::message::list& ack) { (self->*handler)(ack); };
}

inline sio::message::ptr object() {
    return sio::object_message::create();
}
inline sio::message::ptr text(const QString& value) {
    return sio::string_message::create(value.toUtf8().toStdString());
}
inline sio::message::ptr integer(qint64 value) {
    return sio::int_message::create(value);
}
inline sio::message::ptr number(double value) {
    return sio::double_message::create(value);
}
inline sio::message::ptr boolean(bool value) {
    return sio::bool_message::create(value);
}
inline sio::message::ptr null() {
    return sio::null_message::create();
}
inline sio::message::ptr textArray(const QList<QString>& values) {
    sio::message::ptr array = sio::array_message::create();
    for (const QString& v : values) array->get_vector().push_back(text(v));
    return array;
}
inline void put(const sio::message::ptr& object, const char* key, const sio::message::ptr& value) {
    object->get_map()[key] = value;
}

}  // namespace Requests
}  // namespace KtVoSocket
