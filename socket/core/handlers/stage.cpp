// Stage and video wall: server-event handlers.
// Each is bound now and only logs until its handling is written.
#include "core/csocketcontrolimpl.h"

void CSocketControlImpl::on_on_table_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_off_table_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_on_wall_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_off_wall_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_move_position_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}
