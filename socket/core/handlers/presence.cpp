// User presence: token and lesson errors, users joining, leaving and changing: server-event
// handlers. Each is bound now and only logs until its handling is written.
#include "core/csocketcontrolimpl.h"

void CSocketControlImpl::on_token_error_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_lesson_completed_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_connect_error_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_lesson_unopened_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_add_realm_group_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_user_kicked_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_user_connect_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_update_coin_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_user_disconnect_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_update_stu_count_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_refresh_user_stats_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_user_connect_chunk_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_user_disconnect_chunk_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_edit_user_info_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_refresh_user_info_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_refresh_user_info_chunk_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}
