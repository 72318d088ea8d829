#pragma once

// The hand-over from the network thread to the session thread, the thread
// that owns CKtVoCore (the main thread). Handlers parse on the network thread
// and hand everything else to the session thread: each write of CKtVoCore
// together with the codes that announce it, and every signal of
// CSocketControl, all through one queue, so receivers get the codes in
// arrival order and find the written values in place. Who runs where is
// written down at CSocketControlImpl.

#include "core/csocketcontrol.h"
#include "ktvosocket_global.h"

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace KtVoSocket {

// Makes the calling thread the session thread; CSocketControl's constructor
// calls it on the main thread, before any network thread exists.
KTVOSOCKET_INTERNAL_EXPORT void startSessionThread();

// True on the session thread (and anywhere before it is started).
KTVOSOCKET_INTERNAL_EXPORT bool onSessionThread();

// Runs `work` on the session thread after the work handed over before it; on
// the session thread itself it runs at once.
KTVOSOCKET_INTERNAL_EXPORT void inSession(std::function<void()> work);

// Emits a signal of CSocketControl through inSession (the arguments are
// copied as the signal's parameter types).
template <class... Params, class... Args>
void emitOnSession(void (CSocketControl::*signal)(Params...), Args&&... args) {
    static_assert(sizeof...(Params) == sizeof...(Args), "every argument of the signal");
    inSession([signal, values = std::tuple<std::decay_t<Params>...>(std::forward<Args>(args)...)] {
        std::apply([signal](const auto&... v) { (CSocketControl::instance()->*signal)(v...); },
                   values);
    });
}

// The usual delivery: sigSignalResponse with a code, a text, an integer and
// a payload that the receiver owns.
inline void raiseCode(SignalEventType code, const QString& text = QString(), int value = 0,
                      void* payload = nullptr) {
    emitOnSession(&CSocketControl::sigSignalResponse, code, text, value, payload);
}

}  // namespace KtVoSocket
