// Shared media and the class timer: server-event handlers.
// Each is bound now and only logs until its handling is written.
#include "core/csocketcontrolimpl.h"

void CSocketControlImpl::on_stu_pic_chat_switch_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_open_media_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_refresh_media_progress_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_pause_media_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_resume_media_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_adjust_media_position_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_close_media_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_timer_begin_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_timer_pause_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_timer_continue_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_timer_complete_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_timer_close_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}
