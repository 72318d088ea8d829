#pragma once

#include "core/signaleventtype.h"
#include "core/signalpayloads.h"

#include <QHash>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// A red-packet answer's payload, shared by every window that hears it. The
// hub's deleter frees it once, when the last holder lets go.
using RedPacketsPayload = std::shared_ptr<void>;

// The one receiver of CSocketControl::sigRedPacketsResponse. Several red-packet
// windows can hear the same answer, and none of them may free a payload
// another still reads: the hub wraps each payload in a shared pointer whose
// deleter is deleteSignalPayload(code, payload) and passes the answer on. A
// payload no window holds is freed when the signal returns. Made on first
// use, kept for the process; main thread only.
class CRedPacketsResponseHub : public QObject {
    Q_OBJECT

public:
    using PayloadDeleter = std::function<void(SignalEventType, void*)>;

    static CRedPacketsResponseHub* instance();

    // Test seam: what frees the payloads wrapped from now on; null puts
    // deleteSignalPayload back.
    void setPayloadDeleter(PayloadDeleter deleter);

    // The payload as the type the code carries, or null when it is absent or
    // the code carries another type. Read only: other windows share it.
    template <class T>
    static const T* payloadAs(SignalEventType code, const RedPacketsPayload& payload) {
        if (!payload || signalEventPayload(static_cast<int>(code)) != SignalPayloadOf<T>::kind)
            return nullptr;
        return static_cast<const T*>(payload.get());
    }

signals:
    void sigRedPacketsResponse(SignalEventType code, QString text, int value,
                               RedPacketsPayload payload);

private:
    CRedPacketsResponseHub();
    void onRedPacketsResponse(SignalEventType code, QString text, int value, void* payload);

    PayloadDeleter m_deleter;
};

// What one window asked and has not heard back, by answer code. Several
// windows ask the same requests and all of them hear every answer; a window
// takes an answer only while one of its own of that code is out.
class RedPacketAsks {
public:
    void ask(SignalEventType answer) { ++m_out[static_cast<int>(answer)]; }
    // True, with one fewer out, when one of this window's asks was out.
    bool take(SignalEventType answer);
    int out(SignalEventType answer) const { return m_out.value(static_cast<int>(answer)); }

private:
    QHash<int, int> m_out;
};

Q_DECLARE_METATYPE(RedPacketsPayload)
