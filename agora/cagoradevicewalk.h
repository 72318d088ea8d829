#pragma once

// The one walk over an engine device collection that the audio and camera
// managers share. The engine fills NUL-terminated UTF-8 texts into fixed
// buffers; a text that fills its buffer is cut at the buffer's end.
#include "rtcsdk.h"

#include <QByteArray>
#include <QString>

#include <cstring>

namespace AgoraDevices {

inline QString decoded(const char* text) {
    return QString::fromUtf8(text,
                             static_cast<int>(strnlen(text, agora::rtc::MAX_DEVICE_ID_LENGTH)));
}

// An id as the engine takes it: UTF-8 in a zero-filled buffer, cut to fit.
inline void fillId(char (&buffer)[agora::rtc::MAX_DEVICE_ID_LENGTH], const QString& id) {
    const QByteArray text = id.toUtf8();
    std::memset(buffer, 0, sizeof buffer);
    std::strncpy(buffer, text.constData(), sizeof buffer - 1);
}

// Calls visit(result, name, id) for every index the collection reports (its
// count asked again before every step) until visit returns true; a non-zero
// result comes with empty texts. The collection is released afterwards. A
// null collection visits nothing.
template <class Collection, class Visit>
void walk(Collection* devices, Visit&& visit) {
    if (!devices) return;
    for (int i = 0; i < devices->getCount(); ++i) {
        char name[agora::rtc::MAX_DEVICE_ID_LENGTH];
        char id[agora::rtc::MAX_DEVICE_ID_LENGTH];
        std::memset(name, 0, sizeof name);
        std::memset(id, 0, sizeof id);
        const int result = devices->getDevice(i, name, id);
        const bool stop = result == 0 ? visit(result, decoded(name), decoded(id))
                                      : visit(result, QString(), QString());
        if (stop) break;
    }
    devices->release();
}

}  // namespace AgoraDevices
