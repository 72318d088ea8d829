// Little blackboard and version notice: server-event handlers.
// Each is bound now and only logs until its handling is written.
#include "core/csocketcontrolimpl.h"

void CSocketControlImpl::on_version_obsolete_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_open_flexible_blackboard_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_close_flexible_blackboard_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_switch_flexible_blackboard_page_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_flexible_blackboard_data_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_flexible_blackboard_page_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}
