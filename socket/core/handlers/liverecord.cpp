// Live record, AI-lesson replay and answer results: server-event handlers.
// Each is bound now and only logs until its handling is written.
#include "core/csocketcontrolimpl.h"

void CSocketControlImpl::on_exam_result_event(sio::event& event) {
    logUnhandledEvent(event.get_name());
}

void CSocketControlImpl::on_imitation_refresh_rtc_info_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_imitation_refresh_live_progress_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_imitation_refresh_live_media_progress_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_imitation_switch_live_media_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}
