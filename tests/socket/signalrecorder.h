#pragma once

// Records every code that CSocketControl raises, owns the payloads that come
// with them and frees each by the code table when it is destroyed: a test
// that uses it leaks no payload, whatever its handlers raise. It also checks
// each delivery against the table (known code, payload only where the code
// carries one, the right signal). Receives through a direct connection, so on
// the thread that emits: the session thread, which is the test's own main
// thread; its waits run that thread's events.

#include "core/signalpayloads.h"

#include <QMetaObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

class SignalRecorder {
public:
    struct Entry {
        SignalEventType code;
        QString text;
        int value;
        void* payload;  // owned by the recorder
        SignalChannel channel;
    };

    SignalRecorder();
    ~SignalRecorder();
    SignalRecorder(const SignalRecorder&) = delete;
    SignalRecorder& operator=(const SignalRecorder&) = delete;

    std::vector<Entry> entries() const;
    std::vector<int> codes(size_t from = 0) const;
    size_t size() const;
    size_t count(SignalEventType code, size_t from = 0) const;
    // Index of the first delivery of `code` at or after `from`, or -1.
    int waitFor(SignalEventType code,
                std::chrono::milliseconds timeout = std::chrono::milliseconds(10000),
                size_t from = 0) const;
    // Waits until there are at least `n` deliveries in all.
    bool waitForSize(size_t n,
                     std::chrono::milliseconds timeout = std::chrono::milliseconds(10000)) const;

    // The payload of entry `index` as T, or null when it has none; a test
    // failure when the code's table row names another type.
    template <class T>
    const T* payload(size_t index) const {
        const Entry e = entryAt(index);
        if (!checkKind(e, SignalPayloadOf<T>::kind)) return nullptr;
        return static_cast<const T*>(e.payload);
    }

    // Deliveries that broke the table, one line each.
    QStringList problems() const;
    // Codes as names, for failure messages.
    static QString describe(const std::vector<int>& codes);

private:
    struct State;
    Entry entryAt(size_t index) const;
    static bool checkKind(const Entry& e, SignalPayload kind);

    std::shared_ptr<State> m_state;
    QMetaObject::Connection m_response;
    QMetaObject::Connection m_redPackets;
};
