// Teacher sync, group view, emotions and virtual commodities: server-event handlers.
// Each is bound now and only logs until its handling is written.
#include "core/csocketcontrolimpl.h"

void CSocketControlImpl::on_teacher_sync_orx_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_refresh_virtual_commodity_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}
