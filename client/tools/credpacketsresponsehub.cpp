#include "credpacketsresponsehub.h"

#include "core/csocketcontrol.h"

CRedPacketsResponseHub* CRedPacketsResponseHub::instance() {
    static CRedPacketsResponseHub hub;
    return &hub;
}

CRedPacketsResponseHub::CRedPacketsResponseHub() {
    qRegisterMetaType<RedPacketsPayload>("RedPacketsPayload");
    setPayloadDeleter(nullptr);
    // The facade raises its signals on the main thread, so the windows' slots
    // run inside this emit and the payload goes when the last of them is done.
    connect(CSocketControl::instance(), &CSocketControl::sigRedPacketsResponse, this,
            &CRedPacketsResponseHub::onRedPacketsResponse);
}

void CRedPacketsResponseHub::setPayloadDeleter(PayloadDeleter deleter) {
    m_deleter = deleter ? std::move(deleter) : [](SignalEventType code, void* payload) {
        deleteSignalPayload(code, payload);
    };
}

void CRedPacketsResponseHub::onRedPacketsResponse(SignalEventType code, QString text, int value,
                                                  void* payload) {
    RedPacketsPayload shared;
    if (payload) {
        PayloadDeleter deleter = m_deleter;
        shared = RedPacketsPayload(payload, [code, deleter](void* p) { deleter(code, p); });
    }
    emit sigRedPacketsResponse(code, text, value, shared);
}

bool RedPacketAsks::take(SignalEventType answer) {
    auto it = m_out.find(static_cast<int>(answer));
    if (it == m_out.end() || *it <= 0) return false;
    --*it;
    return true;
}
