// Rank lists: server-event handlers.
// Each is bound now and only logs until its handling is written.
#include "core/csocketcontrolimpl.h"

void CSocketControlImpl::on_orx_question_rank_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}

void CSocketControlImpl::on_tool_question_rank_event(KTVO_SOCKET_EVENT_ARGS) {
    logUnhandledEvent(name);
}
