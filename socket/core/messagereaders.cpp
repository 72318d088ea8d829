/*
 * Reads typed values out of message trees without ever failing on a wrong shape. Each keyed read
 * first looks the key up with member, which answers an empty pointer when there is nothing to
 * find, and then passes the result to a type check that turns an empty pointer or a wrong type
 * into the default. The tile reads add clamping on top.
 */
#include "core/messagereaders.h"

#include <QDebug>

#include <cmath>

namespace KtVoSocket {

namespace {
// The pointer is tested first, so every check built on this accepts an empty pointer.
bool is(const sio::message::ptr& m, sio::message::flag f) {
    return m && m->get_flag() == f;
}
}  // namespace

bool isObject(const sio::message::ptr& m) {
    return is(m, sio::message::flag_object);
}
bool isArray(const sio::message::ptr& m) {
    return is(m, sio::message::flag_array);
}
bool isString(const sio::message::ptr& m) {
    return is(m, sio::message::flag_string);
}

// An absent key and a key that holds an empty pointer look the same here; hasKey tells them apart.
sio::message::ptr member(const sio::message::ptr& object, const char* key) {
    if (!isObject(object)) return {};
    const auto& map = static_cast<const sio::message&>(*object).get_map();
    auto it = map.find(key);
    return it == map.end() ? sio::message::ptr() : it->second;
}

bool hasKey(const sio::message::ptr& object, const char* key) {
    if (!isObject(object)) return false;
    return static_cast<const sio::message&>(*object).get_map().count(key) != 0;
}

bool toBool(const sio::message::ptr& value, bool fallback) {
    return is(value, sio::message::flag_boolean) ? value->get_bool() : fallback;
}

qint64 toInt(const sio::message::ptr& value, qint64 fallback) {
    return is(value, sio::message::flag_integer) ? static_cast<qint64>(value->get_int()) : fallback;
}

double toDouble(const sio::message::ptr& value, double fallback) {
    // Integer messages also answer get_double, so a sender may write 1 for 1.0.
    if (is(value, sio::message::flag_double) || is(value, sio::message::flag_integer))
        return value->get_double();
    return fallback;
}

QString toText(const sio::message::ptr& value) {
    if (!isString(value)) return QString();
    const std::string& s = value->get_string();
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

bool readBool(const sio::message::ptr& object, const char* key, bool fallback) {
    return toBool(member(object, key), fallback);
}

qint64 readInt(const sio::message::ptr& object, const char* key, qint64 fallback) {
    return toInt(member(object, key), fallback);
}

double readDouble(const sio::message::ptr& object, const char* key, double fallback) {
    return toDouble(member(object, key), fallback);
}

float readTileScale(const sio::message::ptr& object, const char* key) {
    const double value = readDouble(object, key);
    // Tested before the clamp, since NaN compares false with both bounds. A missing key reads as 0
    // without a warning, and 20 is cut to 16.
    if (!std::isfinite(value)) {
        qWarning().noquote() << "socket: tile" << key << "is not a finite number; read as 0";
        return 0.0f;
    }
    return static_cast<float>(qBound(-kMaxTileScale, value, kMaxTileScale));
}

int readTileCoordinate(const sio::message::ptr& object, const char* key) {
    // Clamped as 64-bit before narrowing: 5000000000 gives 1048576, whereas narrowing first would
    // wrap it to 705032704, still out of range.
    return static_cast<int>(qBound(-kMaxTileCoordinate, readInt(object, key), kMaxTileCoordinate));
}

QString readString(const sio::message::ptr& object, const char* key) {
    return toText(member(object, key));
}

sio::message::ptr readObject(const sio::message::ptr& object, const char* key) {
    sio::message::ptr m = member(object, key);
    return isObject(m) ? m : sio::message::ptr();
}

sio::message::ptr readArray(const sio::message::ptr& object, const char* key) {
    sio::message::ptr m = member(object, key);
    return isArray(m) ? m : sio::message::ptr();
}

// The result refers into the message, so the array must stay alive while the list is in use. The
// static list gives other types something lasting to refer to.
const std::vector<sio::message::ptr>& elements(const sio::message::ptr& array) {
    static const std::vector<sio::message::ptr> empty;
    if (!isArray(array)) return empty;
    return static_cast<const sio::message&>(*array).get_vector();
}

}  // namespace KtVoSocket
