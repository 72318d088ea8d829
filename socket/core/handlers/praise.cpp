// Praise: server-event handlers.
// Each is bound now and only logs until its handling is written.
#include "core/csocketcontrolimpl.h"

void CSocketControlImpl::on_praise_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_update_praise_count_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}
