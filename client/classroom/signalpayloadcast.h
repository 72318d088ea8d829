#pragma once

#include "core/signalpayloads.h"

#include <QString>

// The payload as the type the library binds to the code, or null when the
// code carries another type.
template <class T>
T* payloadAs(SignalEventType code, void* data) {
    if (!data || signalEventPayload(code) != SignalPayloadOf<T>::kind) return nullptr;
    return static_cast<T*>(data);
}

// A failure's text for a toast: the client's text, then the server's in
// parentheses when it sent one.
inline QString failureText(const QString& text, const QString& serverText) {
    return serverText.isEmpty() ? text : text + QLatin1Char('(') + serverText + QLatin1Char(')');
}
