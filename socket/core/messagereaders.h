#pragma once

#include "core/sioheaders.h"
#include "ktvosocket_global.h"

#include <QString>
#include <QStringList>

// Typed reads out of Socket.IO messages, shared by every handler of the core
// and of the feature channels. A read answers its default when the message is
// missing, is not an object, lacks the key, or holds another type; an integer
// read never takes a floating-point number, a floating-point read takes an
// integer.
namespace KtVoSocket {

KTVOSOCKET_INTERNAL_EXPORT bool isObject(const sio::message::ptr& m);
KTVOSOCKET_INTERNAL_EXPORT bool isArray(const sio::message::ptr& m);
KTVOSOCKET_INTERNAL_EXPORT bool isString(const sio::message::ptr& m);

// The value under key, or an empty pointer.
KTVOSOCKET_INTERNAL_EXPORT sio::message::ptr member(const sio::message::ptr& object,
                                                    const char* key);
// The key is present (whatever its value).
KTVOSOCKET_INTERNAL_EXPORT bool hasKey(const sio::message::ptr& object, const char* key);

KTVOSOCKET_INTERNAL_EXPORT bool readBool(const sio::message::ptr& object, const char* key,
                                         bool fallback = false);
KTVOSOCKET_INTERNAL_EXPORT qint64 readInt(const sio::message::ptr& object, const char* key,
                                          qint64 fallback = 0);
KTVOSOCKET_INTERNAL_EXPORT double readDouble(const sio::message::ptr& object, const char* key,
                                             double fallback = 0.0);
KTVOSOCKET_INTERNAL_EXPORT QString readString(const sio::message::ptr& object, const char* key);
// The value under key when it is an object (an array), else an empty pointer.
KTVOSOCKET_INTERNAL_EXPORT sio::message::ptr readObject(const sio::message::ptr& object,
                                                        const char* key);
KTVOSOCKET_INTERNAL_EXPORT sio::message::ptr readArray(const sio::message::ptr& object,
                                                       const char* key);

// The same rules for a value itself.
KTVOSOCKET_INTERNAL_EXPORT bool toBool(const sio::message::ptr& value, bool fallback = false);
KTVOSOCKET_INTERNAL_EXPORT qint64 toInt(const sio::message::ptr& value, qint64 fallback = 0);
KTVOSOCKET_INTERNAL_EXPORT double toDouble(const sio::message::ptr& value, double fallback = 0.0);
KTVOSOCKET_INTERNAL_EXPORT QString toText(const sio::message::ptr& value);

// The elements of an array (an empty list for anything else).
KTVOSOCKET_INTERNAL_EXPORT const std::vector<sio::message::ptr>& elements(
    const sio::message::ptr& array);

// A tile's scale, a fraction of the courseware area: a number that is not
// finite is refused (0, logged) and any other kept within +-kMaxTileScale, so
// the window's pixel arithmetic stays in range.
constexpr double kMaxTileScale = 16.0;
KTVOSOCKET_INTERNAL_EXPORT float readTileScale(const sio::message::ptr& object, const char* key);
// A tile's pixel coordinate, kept within +-kMaxTileCoordinate.
constexpr qint64 kMaxTileCoordinate = 1 << 20;
KTVOSOCKET_INTERNAL_EXPORT int readTileCoordinate(const sio::message::ptr& object, const char* key);

// Where a tile stands on the wall: "x" and "y", and the four scales when the
// placement names "scaleLeft". For every record with those six members.
template <class Place>
void readTilePlace(const sio::message::ptr& position, Place& place) {
    place.x = readTileCoordinate(position, "x");
    place.y = readTileCoordinate(position, "y");
    if (!hasKey(position, "scaleLeft")) return;
    place.scaleLeft = readTileScale(position, "scaleLeft");
    place.scaleTop = readTileScale(position, "scaleTop");
    place.scaleWidth = readTileScale(position, "scaleWidth");
    place.scaleHeight = readTileScale(position, "scaleHeight");
}

}  // namespace KtVoSocket
