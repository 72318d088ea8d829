#pragma once

#include "core/signalpayloads.h"

// The payload as the type the library binds to the code, or null when the
// code carries another type.
template <class T>
T* payloadAs(SignalEventType code, void* data) {
    if (!data || signalEventPayload(code) != SignalPayloadOf<T>::kind) return nullptr;
    return static_cast<T*>(data);
}
