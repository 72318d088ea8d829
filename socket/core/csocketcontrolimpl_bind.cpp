// Registration of the core server events and of the feature channels' events.
#include "core/csocketcontrolimpl.h"

#include "channels/canswerquestionsocket.h"
#include "channels/cclassroomexamsocket.h"
#include "channels/ccompetitiveanswersocket.h"
#include "channels/cdrillroomsocket.h"
#include "channels/crandomselectionsocket.h"
#include "channels/credpacketssocket.h"
#include "channels/cselfstudyroomsocket.h"
#include "channels/cteamclasssocket.h"
#include "channels/cvideopksocket.h"

#include <QDebug>
#include <QLoggingCategory>

// Every dispatched server event, off unless enabled ("ktvo.socket.events.debug=true").
Q_LOGGING_CATEGORY(lcSocketEvents, "ktvo.socket.events", QtInfoMsg)

const std::vector<CSocketControlImpl::CoreEventBinding>& CSocketControlImpl::coreEvents() {
    // The server events of namespace "/" in registration order. Names sharing
    // a handler are bound once each; "exam_result" takes the whole argument list.
    static const std::vector<CoreEventBinding> table = {
        {"token_error", &CSocketControlImpl::on_token_error_event, nullptr},
        {"lesson_completed", &CSocketControlImpl::on_lesson_completed_event, nullptr},
        {"connect_error", &CSocketControlImpl::on_connect_error_event, nullptr},
        {"lesson_unopened", &CSocketControlImpl::on_lesson_unopened_event, nullptr},
        {"add_realm_group", &CSocketControlImpl::on_add_realm_group_event, nullptr},
        {"user_kicked", &CSocketControlImpl::on_user_kicked_event, nullptr},
        {"user_connect", &CSocketControlImpl::on_user_connect_event, nullptr},
        {"update_coin", &CSocketControlImpl::on_update_coin_event, nullptr},
        {"user_disconnect", &CSocketControlImpl::on_user_disconnect_event, nullptr},
        {"update_stu_count", &CSocketControlImpl::on_update_stu_count_event, nullptr},
        {"refresh_user_stats", &CSocketControlImpl::on_refresh_user_stats_event, nullptr},
        {"user_connect_chunk", &CSocketControlImpl::on_user_connect_chunk_event, nullptr},
        {"user_disconnect_chunk", &CSocketControlImpl::on_user_disconnect_chunk_event, nullptr},
        {"edit_user_info", &CSocketControlImpl::on_edit_user_info_event, nullptr},
        {"refresh_user_info", &CSocketControlImpl::on_refresh_user_info_event, nullptr},
        {"refresh_user_info_chunk", &CSocketControlImpl::on_refresh_user_info_chunk_event, nullptr},
        {"on_table", &CSocketControlImpl::on_on_table_event, nullptr},
        {"off_table", &CSocketControlImpl::on_off_table_event, nullptr},
        {"on_wall", &CSocketControlImpl::on_on_wall_event, nullptr},
        {"off_wall", &CSocketControlImpl::on_off_wall_event, nullptr},
        {"move_position", &CSocketControlImpl::on_move_position_event, nullptr},
        {"praise", &CSocketControlImpl::on_praise_event, nullptr},
        {"update_praise_count", &CSocketControlImpl::on_update_praise_count_event, nullptr},
        {"start_lesson", &CSocketControlImpl::on_start_lesson_event, nullptr},
        {"end_lesson", &CSocketControlImpl::on_end_lesson_event, nullptr},
        {"compel_end_lesson", &CSocketControlImpl::on_end_lesson_event, nullptr},
        {"close_room", &CSocketControlImpl::on_close_room_event, nullptr},
        {"compel_close_room", &CSocketControlImpl::on_close_room_event, nullptr},
        {"switch_to_teacher", &CSocketControlImpl::on_switch_to_teacher_event, nullptr},
        {"switch_to_tutor", &CSocketControlImpl::on_switch_to_tutor_event, nullptr},
        {"propose_switch_to_tutor", &CSocketControlImpl::on_propose_switch_to_tutor_event, nullptr},
        {"agree_switch_to_tutor", &CSocketControlImpl::on_agree_switch_to_tutor_event, nullptr},
        {"compel_switch_to_tutor", &CSocketControlImpl::on_switch_to_tutor_event, nullptr},
        {"near_finish", &CSocketControlImpl::on_near_finish_event, nullptr},
        {"switch_live_lecturer", &CSocketControlImpl::on_switch_live_lecturer_event, nullptr},
        {"authority_revoked", &CSocketControlImpl::on_authority_revoked_event, nullptr},
        {"off_user_mic", &CSocketControlImpl::on_off_user_mic_event, nullptr},
        {"on_user_mic", &CSocketControlImpl::on_on_user_mic_event, nullptr},
        {"off_user_mic#2.3.0", &CSocketControlImpl::on_off_user_mic_event, nullptr},
        {"on_user_mic#2.3.0", &CSocketControlImpl::on_on_user_mic_event, nullptr},
        {"off_user_video", &CSocketControlImpl::on_off_user_video_event, nullptr},
        {"on_user_video", &CSocketControlImpl::on_on_user_video_event, nullptr},
        {"off_teacher_mic", &CSocketControlImpl::on_off_teacher_mic_event, nullptr},
        {"on_teacher_mic", &CSocketControlImpl::on_on_teacher_mic_event, nullptr},
        {"off_teacher_video", &CSocketControlImpl::on_off_teacher_video_event, nullptr},
        {"on_teacher_video", &CSocketControlImpl::on_on_teacher_video_event, nullptr},
        {"whiteboard_data", &CSocketControlImpl::on_whiteboard_data_event, nullptr},
        {"media_status_updated", &CSocketControlImpl::on_media_status_updated_event, nullptr},
        {"chat_message", &CSocketControlImpl::on_chat_message_event, nullptr},
        {"on_chat", &CSocketControlImpl::on_on_chat_event, nullptr},
        {"off_chat", &CSocketControlImpl::on_off_chat_event, nullptr},
        {"remove_chat_message", &CSocketControlImpl::on_chat_message_event, nullptr},
        {"auto_forbid_chat", &CSocketControlImpl::on_auto_forbid_chat_event, nullptr},
        {"auto_cancel_forbid_chat", &CSocketControlImpl::on_cancel_answer_auto_forbid_chat_event,
         nullptr},
        {"update_reputation", &CSocketControlImpl::on_update_reputation_event, nullptr},
        {"stu_pic_chat_switch", &CSocketControlImpl::on_stu_pic_chat_switch_event, nullptr},
        {"hands_up", &CSocketControlImpl::on_hands_up_event, nullptr},
        {"hands_up_chunk", &CSocketControlImpl::on_hands_up_chunk_event, nullptr},
        {"hands_down", &CSocketControlImpl::on_hands_down_event, nullptr},
        {"hands_down_chunk", &CSocketControlImpl::on_hands_down_chunk_event, nullptr},
        {"emit_to_role", &CSocketControlImpl::on_emit_to_role_event, nullptr},
        {"device_state_change", &CSocketControlImpl::on_device_state_change_event, nullptr},
        {"sign_on", &CSocketControlImpl::on_sign_on_event, nullptr},
        {"open_rt_voice", &CSocketControlImpl::on_open_rt_voice_event, nullptr},
        {"close_rt_voice", &CSocketControlImpl::on_close_rt_voice_event, nullptr},
        {"open_media", &CSocketControlImpl::on_open_media_event, nullptr},
        {"refresh_media_progress", &CSocketControlImpl::on_refresh_media_progress_event, nullptr},
        {"pause_media", &CSocketControlImpl::on_pause_media_event, nullptr},
        {"resume_media", &CSocketControlImpl::on_resume_media_event, nullptr},
        {"adjust_media_position", &CSocketControlImpl::on_adjust_media_position_event, nullptr},
        {"close_media", &CSocketControlImpl::on_close_media_event, nullptr},
        {"timer_begin", &CSocketControlImpl::on_timer_begin_event, nullptr},
        {"timer_pause", &CSocketControlImpl::on_timer_pause_event, nullptr},
        {"timer_continue", &CSocketControlImpl::on_timer_continue_event, nullptr},
        {"timer_complete", &CSocketControlImpl::on_timer_complete_event, nullptr},
        {"timer_close", &CSocketControlImpl::on_timer_close_event, nullptr},
        {"exam_result", nullptr, &CSocketControlImpl::on_exam_result_event},
        {"imitation_refresh_rtc_info", &CSocketControlImpl::on_imitation_refresh_rtc_info_event,
         nullptr},
        {"imitation_refresh_live_progress",
         &CSocketControlImpl::on_imitation_refresh_live_progress_event, nullptr},
        {"imitation_refresh_live_media_progress",
         &CSocketControlImpl::on_imitation_refresh_live_media_progress_event, nullptr},
        {"imitation_switch_live_media", &CSocketControlImpl::on_imitation_switch_live_media_event,
         nullptr},
        {"set_spu_list", &CSocketControlImpl::on_set_spu_list_event, nullptr},
        {"spu_window_switch", &CSocketControlImpl::on_spu_window_switch_event, nullptr},
        {"version_obsolete", &CSocketControlImpl::on_version_obsolete_event, nullptr},
        {"open_flexible_blackboard", &CSocketControlImpl::on_open_flexible_blackboard_event,
         nullptr},
        {"close_flexible_blackboard", &CSocketControlImpl::on_close_flexible_blackboard_event,
         nullptr},
        {"switch_flexible_blackboard_page",
         &CSocketControlImpl::on_switch_flexible_blackboard_page_event, nullptr},
        {"flexible_blackboard_data", &CSocketControlImpl::on_flexible_blackboard_data_event,
         nullptr},
        {"flexible_blackboard_page", &CSocketControlImpl::on_flexible_blackboard_page_event,
         nullptr},
        {"teacher_sync_orx", &CSocketControlImpl::on_teacher_sync_orx_event, nullptr},
        {"refresh_virtual_commodity", &CSocketControlImpl::on_refresh_virtual_commodity_event,
         nullptr},
        {"orx_question_rank", &CSocketControlImpl::on_orx_question_rank_event, nullptr},
        {"tool_question_rank", &CSocketControlImpl::on_tool_question_rank_event, nullptr},
    };
    // The table is a function-local static, so it is built once, on the first call, and later
    // calls get a reference to the same rows. A row fills one of its two handler fields and leaves
    // the other null; bindEvents tests wholeHandler to choose, so a row with both null would end
    // in a call through a null member pointer. Where two names share a handler, as "end_lesson"
    // and "compel_end_lesson" do, the handler can still tell them apart by the name it receives.
    // Names with a suffix such as "#2.3.0" are separate events that need their own rows.
    return table;
}

// Event handlers and the error listener are kept apart by the socket, so clearing one leaves the
// other in place and both calls are needed. off_all drops every event name bound on this socket,
// which covers the core table and also what the feature channels bound on it. The handlers bound
// in bindEvents capture a plain this pointer and do not keep the object alive, so they must be
// gone before this object is destroyed.
void CSocketControlImpl::unbindEvents() {
    // With no socket there is nothing to unbind, and the call does nothing. The local shared
    // pointer keeps the socket alive until both calls are done, even if the client lets go of it
    // meanwhile.
    sio::socket::ptr s = socket();
    if (!s) return;
    s->off_all();
    s->off_error();
}

// Called from on_namespace_open, so it runs again after each reconnect that reopens the namespace.
// It puts three groups on the one socket: the error handler, the rows of coreEvents, and the
// events of the nine feature channels. Without a socket it returns before touching any of them, so
// the channels are never handed a null pointer from here. A new core event needs only a row in the
// table; a new channel needs a line at the end of this method.
void CSocketControlImpl::bindEvents() {
    sio::socket::ptr s = socket();
    if (!s) return;
    // Errors do not arrive as named events, so they have no row in the table and are hooked up
    // separately, ahead of the events.
    bindErrorHandler(s);
    // Binding a name again replaces its handler, so every connect leaves one
    // handler per name.
    for (const CoreEventBinding& row : coreEvents()) {
        // The two branches differ in what the library passes on. The four-parameter form used for
        // ordinary rows carries only the first argument of an event, while a handler taking
        // sio::event can read the whole list. An event whose later arguments matter therefore
        // belongs in the wholeHandler column, as "exam_result" does. The explicit wrapper types in
        // both branches select the matching overload of on().
        if (row.wholeHandler) {
            // The member pointer is copied out of the row so that the lambda carries the pointer
            // itself and does not depend on the loop variable.
            const WholeEventHandler h = row.wholeHandler;
            s->on(row.event,
                  sio::socket::event_listener([this, h](sio::event& ev) {
                      // While the category is disabled, qCDebug does not evaluate what is streamed
                      // into it, so the name is not converted for every incoming event. The
                      // category starts at info level, which keeps these debug lines out by
                      // default.
                      qCDebug(lcSocketEvents) << "socket event:" << QString::fromStdString(ev.get_name());
                      (this->*h)(ev);
                  }));
        } else {
            const EventHandler h = row.handler;
            // An event sent without arguments reaches this lambda with a null data pointer. It is
            // replaced by a null message object, so the handlers in the first column can ask for
            // the type of data without testing the pointer first. A handler may fill ackResp,
            // which is passed by reference, to answer an event that wants an acknowledgement;
            // needAck tells it whether the server does.
            s->on(row.event, sio::socket::event_listener_aux(
                                 [this, h](const std::string& name, const sio::message::ptr& data,
                                           bool needAck, sio::message::list& ackResp) {
                                     qCDebug(lcSocketEvents)
                                         << "socket event:" << QString::fromStdString(name);
                                     (this->*h)(name, data ? data : sio::null_message::create(),
                                                needAck, ackResp);
                                 }));
        }
    }
    // The channels share the core's socket and bind after it. Because a socket keeps one handler
    // per name, a channel that bound a name already in coreEvents would silently take that event
    // away from the core, and a later channel would do the same to an earlier one. Names therefore
    // have to stay distinct across the table and all the channels. The channel objects are used
    // without a null test, so they must exist before the first connection opens.
    m_redPacketsSocket->bindEvents(s);
    m_randomSelectionSocket->bindEvents(s);
    m_competitiveAnswerSocket->bindEvents(s);
    m_answerQuestionSocket->bindEvents(s);
    m_classroomExamSocket->bindEvents(s);
    m_drillRoomSocket->bindEvents(s);
    m_selfStudyRoomSocket->bindEvents(s);
    m_videoPKSocket->bindEvents(s);
    m_teamClassSocket->bindEvents(s);
}
