#pragma once

#include "core/records/offchatinfo.h"
#include "core/records/stageusersinfo.h"
#include "core/records/tutorswitchinfo.h"
#include "core/sioheaders.h"
#include "ktvosocket_global.h"
#include "records/courseinfo.h"
#include "records/coursewarerecords.h"
#include "records/devicerecords.h"
#include "records/ktglobal.h"
#include "records/ktuserinfo.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CAnswerQuestionSocket;
class CClassroomExamSocket;
class CCompetitiveAnswerSocket;
class CDrillRoomSocket;
class CRandomSelectionSocket;
class CRedPacketsSocket;
class CSelfStudyRoomSocket;
class CTeamClassSocket;
class CVideoPKSocket;

// Arguments of a core server-event handler: the event's name, its first
// argument (a null message when it has none), whether the server asked for an
// acknowledgement, and the acknowledgement's arguments (left empty).
#define KTVO_SOCKET_EVENT_ARGS                                            \
    const std::string &name, const sio::message::ptr &data, bool needAck, \
        sio::message::list &ackResp

// The signalling session behind CSocketControl: the one Socket.IO client of the
// process, its connection listeners, the registration of the server events,
// the request emitters with their acknowledgement handlers, and the nine
// feature channels. Internal to the library.
//
// Threads of the session:
// - The caller's thread runs the constructor, connectServer, close and the
//   requests. Requests that read or write CKtVoCore (the board, voice, drill
//   room, quiz and study-room requests) belong to the classroom's main thread;
//   their writes go through KtVoSocket::inSession (core/sessionthread.h).
// - The client's network thread runs the listeners, event handlers and
//   acknowledgement handlers, one at a time in arrival order. They parse the
//   message there and hand the rest to the session thread, the thread that
//   owns CKtVoCore (the main thread), through the one FIFO queue of inSession:
//   every write of CKtVoCore together with the codes that announce it, in one
//   call, and every other signal of CSocketControl as well, so receivers get
//   all codes in arrival order, also those connected queued or on other
//   threads, and find the written values in place.
// - On the network thread the handlers read no member of CKtVoCore: role,
//   lesson state, answer stage, own user and the lists are read on the
//   session thread, where the write is applied. What a handler does use on
//   the network thread is the session's own or a copy: m_inLessonRequest (the
//   last init-connect request's flag, atomic), the Engine.IO session ids of
//   m_sessionIds (under m_mutex), the arguments a request hands to its
//   acknowledgement (group, user id, whole-room flag, the exam family as the
//   request read the self-study exam flag) and the message, which a handler
//   may also hand over whole (the teacher record is merged there). The server
//   clock of CSocketControl is atomic. connectServer reads the connection
//   query from CKtVoCore on the caller's thread, before the connection starts.
// - Direct connections to the signals of CSocketControl (the web pages' slots)
//   therefore run on the session thread too, like queued ones.
class KTVOSOCKET_INTERNAL_EXPORT CSocketControlImpl {
public:
    CSocketControlImpl();
    ~CSocketControlImpl();
    CSocketControlImpl(const CSocketControlImpl&) = delete;
    CSocketControlImpl& operator=(const CSocketControlImpl&) = delete;

    // ---- Connection
    // Starts a fresh connection with the lesson's query from CKtVoCore: a client
    // that never completed a handshake is reused, any other is replaced (and
    // force-cleared, not waited for, when its network loop still runs).
    void connectServer();
    // The namespace "/" is connected.
    bool isOpened() const;
    // Closes with a SocketQuitType: QUIT_NET_RECOVER first removes the event
    // handlers and silences the close; QUIT_CLASSROOM closes asynchronously,
    // every other type waits until the network loop has ended.
    void close(int type);
    // "normal_disconnect" with the quit reason; the reply is only checked.
    void normalDisconnect(const QString& reason);
    // Same, then waits at most `timeoutMs` for the reply (never on a network
    // thread, where the reply could not arrive). True when it came.
    bool normalDisconnectAndWait(const QString& reason, int timeoutMs);

    // ---- Feature channels, created with the session and deleted with it
    CRedPacketsSocket* redPacketsSocket() const { return m_redPacketsSocket; }
    CRandomSelectionSocket* randomSelectionSocket() const { return m_randomSelectionSocket; }
    CCompetitiveAnswerSocket* competitiveAnswerSocket() const { return m_competitiveAnswerSocket; }
    CAnswerQuestionSocket* answerQuestionSocket() const { return m_answerQuestionSocket; }
    CClassroomExamSocket* classroomExamSocket() const { return m_classroomExamSocket; }
    CDrillRoomSocket* drillRoomSocket() const { return m_drillRoomSocket; }
    CSelfStudyRoomSocket* selfStudyRoomSocket() const { return m_selfStudyRoomSocket; }
    CVideoPKSocket* videoPKSocket() const { return m_videoPKSocket; }
    CTeamClassSocket* teamClassSocket() const { return m_teamClassSocket; }

    // ---- Sending, for the requests of the core and of the channels
    // The socket of the namespace of the current client, or null.
    sio::socket::ptr socket() const;
    // Emits on that socket; while the namespace is not connected the client
    // queues the packet. `ack` runs on the network thread. Dropped (and
    // logged) when there is no client.
    void emitEvent(const std::string& event, const sio::message::list& args = nullptr,
                   const sio::socket::ack_callback& ack = nullptr);

    // ---- Page relays
    // The page's event with the elements of its JSON array text as arguments
    // (no arguments for any other text), without acknowledgement. Any thread.
    void whiteboardDataNoCallback(const QString& event, const QString& argsJson,
                                  const QString& tag);
    // The event arguments of a page's JSON text: the elements of an array.
    static sio::message::list pageArguments(const QString& argsJson);

    // ---- Core requests and their acknowledgement handlers
    // Requests of the classroom: each logs, builds its arguments key by key and
    // emits with its acknowledgement handler bound to this object. Callable on
    // any thread; the replies arrive on the network thread.
    void initConnect(bool inLesson);
    void singleRequestInitConnect();
    void getCurrentUserConnect(const QString& realm);
    void refreshCurrentUserConnect(const QString& realm);
    void getRtcRoomParam();
    void pushAddr();
    // Raises USER_CONNECT with a built-in sample student; sends nothing.
    void test();
    void obtainMastery();
    void startLesson();
    void endLesson();
    void closeRoom();
    void switchToTutor();
    void agreeSwitchToTutor();
    // Sent only while the namespace is connected.
    void lecturerStatus();
    void currentActivity();
    void teacherResolution();
    void currWhiteboardData();
    void handsUp();
    void handsDown();
    void signOn();
    void getReputations();
    void resumeLiveRecord();
    void suspendLiveRecord();
    void imitationLiveMeta();
    void resetSpuList();
    void rankGroupShow();
    // Sends nothing.
    void flexibleBlackboardData();
    void offChatList();
    void virtualCommodityList();
    void timerClose();
    void praise(const QList<QString>& userIds, int groupSeq, QString moveType, QPoint position,
                QString praiseType, const QString& scene);
    void onTable(QString userId, int groupSeq);
    void offTable(QString userId, int groupSeq);
    void onWall(QString userId, const UserOnWallPos& position);
    void offWall(QString userId);
    void movePosition(QString userId, bool toTable, const UserOnWallPos& position);
    void wallUsers(const int& groupSeq);
    void openRTVoice(const QString& userId, int groupSeq);
    void closeRTVoice(const QString& userId);
    void mediaControlStudent(KtGlobal::MediaType type, bool off, QList<QString> userIds,
                             int groupSeq);
    void mediaControlTeacher(KtGlobal::MediaType type, bool off);
    void deviceStateChange(const QString& userId, const DeviceState& state);
    void whiteboardData(int board);
    void whiteboardPageSwith(int board);
    void sendOrxDoAnswer(const QString& pageMessageJson);
    void handsUpList(bool readOnly);
    void getMusterRoster(bool imitation, int pageNum, const QString& searchTutorId,
                         const QString& searchUA, const QString& searchOnline,
                         const QString& searchSignOnState, const QString& sortType);
    void openMedia(const MediaInfo& media);
    void adjustMediaPosition(const MediaInfo& media);
    void refreshMediaProgress(const QString& mediaId, int progress, int progressMillis,
                              bool broadcast, bool forceExec);
    void resumeMedia(const QString& mediaId, int progress, int progressMillis);
    void pauseMedia(const QString& mediaId, int progress, int progressMillis, bool broadcast);
    void closeMedia(const QString& mediaId);
    void timerBegin(int remainTime);
    void timerPause(int remainTime);
    void timerContinue(int remainTime);
    void imitationUserConnectPage(const QString& groupType, int pageNum);
    void imitationLiveMediaProgress(const QList<QString>& userIds, const QString& role);
    void setSpuList(const QStringList& spuIds);
    void spuWindowSwitch(bool switchOn);
    void rankShow(bool selfClazz);
    void openFlexibleBlackboard(int seq);
    void closeFlexibleBlackboard(int seq);
    void switchFlexibleBlackboardPage(int seq, int pageNum);
    void flexibleBlackboardPage(int seq, int pageNum);
    void teacherSyncOrx(const OrxSyncInfo& sync);
    void switchUserGroupView(bool tutorView);
    void sendScreenImage(QString screenshotUrl, QString activityId, QString sceneType);
    void sendEmotion(const ChatEmotion& emotion, bool withImage);
    void onChat(QString userId, bool wholeRoom);
    void offChat(QString userId, bool wholeRoom);
    void afterClassPKRank(bool appendSelfGroupRank);

    // Page relays with acknowledgement: the page's event with the elements of
    // its JSON array text as arguments; the reply goes back to the page with
    // the event name and the callback id.
    void whiteboardDataWhithCallback(const QString& event, const QString& argsJson,
                                     const QString& callbackId);
    void chatMessageWhithCallback(const QString& event, const QString& argsJson,
                                  const QString& callbackId);
    void littleBlackBoardDataWhithCallback(const QString& event, const QString& argsJson,
                                           const QString& callbackId);
    void setSpuListCallback(const QString& event, const QString& argsJson,
                            const QString& callbackId);
    void chatScreenshotWhithCallback(const QString& event, const QString& argsJson,
                                     QString callbackId);

    // The reply that is only checked and logged.
    void on_common_ack(const sio::message::list& ack);
    // Init-connect, room parameters and lecturer status.
    void on_init_connect_ack(const sio::message::list& ack);
    void on_single_request_init_connect_ack(const sio::message::list& ack);
    void on_current_user_connect_ack(const sio::message::list& ack);
    void on_refresh_current_user_connect_ack(const sio::message::list& ack);
    void on_rtc_room_param_ack(const sio::message::list& ack);
    void on_lecturer_status_ack(const sio::message::list& ack);
    // Lesson control and tutor switching.
    void on_close_room_ack(const sio::message::list& ack);
    void on_push_addr_ack(const sio::message::list& ack);
    void on_start_lesson_ack(const sio::message::list& ack);
    void on_end_lesson_ack(const sio::message::list& ack);
    void on_obtain_mastery_ack(const sio::message::list& ack);
    void on_switch_to_tutor_ack(const sio::message::list& ack);
    void on_agree_switch_to_tutor_ack(const sio::message::list& ack);
    // Whiteboard.
    void on_currWhiteboardData_ack(const sio::message::list& ack);
    void on_whiteboard_data_ack(const sio::message::list& ack);
    void on_whiteboard_page_switch_ack(const sio::message::list& ack);
    // Page request callbacks.
    void on_whiteboard_data_callback_ack(const sio::message::list& ack, const QString& event,
                                         const QString& callbackId);
    void on_chat_message_callback_ack(const sio::message::list& ack, const QString& event,
                                      const QString& callbackId);
    void on_little_blackboard_data_callback_ack(const sio::message::list& ack,
                                                const QString& event, const QString& callbackId);
    void on_set_spu_list_callback_ack(const sio::message::list& ack, const QString& event,
                                      const QString& callbackId);
    void on_chat_screenshot_ack(const sio::message::list& ack, const QString& id);
    // Praise.
    void on_praise_ack(const sio::message::list& ack);
    // Stage and video wall.
    void on_on_table_ack(const sio::message::list& ack);
    void on_off_table_ack(const sio::message::list& ack);
    void on_on_wall_ack(const sio::message::list& ack);
    void on_off_wall_ack(const sio::message::list& ack);
    void on_move_position_ack(const sio::message::list& ack);
    void on_wall_users_ack(const sio::message::list& ack);
    // Voice, microphone and camera control (groupSeq: the request's group).
    void on_open_rt_voice_ack(const sio::message::list& ack, int groupSeq);
    void on_close_rt_voice_ack(const sio::message::list& ack);
    void on_off_user_mic_ack(const sio::message::list& ack);
    void on_on_user_mic_ack(const sio::message::list& ack);
    void on_off_user_video_ack(const sio::message::list& ack);
    void on_on_user_video_ack(const sio::message::list& ack);
    void on_off_teacher_mic_ack(const sio::message::list& ack);
    void on_on_teacher_mic_ack(const sio::message::list& ack);
    void on_off_teacher_video_ack(const sio::message::list& ack);
    void on_on_teacher_video_ack(const sio::message::list& ack);
    // Chat permissions (the request's user id and whole-room flag).
    void on_on_chat_ack(const sio::message::list& ack, const QString& userId, bool wholeRoom);
    void on_off_chat_ack(const sio::message::list& ack, const QString& userId, bool wholeRoom);
    void on_off_chat_list_ack(const sio::message::list& ack);
    // Hands up.
    void on_hands_up_ack(const sio::message::list& ack);
    void on_hands_down_ack(const sio::message::list& ack);
    void on_hands_up_list_ack(const sio::message::list& ack);
    // Class timer.
    void on_timer_pause_ack(const sio::message::list& ack);
    void on_timer_continue_ack(const sio::message::list& ack);
    // Sign-on, roster and reputations.
    void on_get_muter_roster_ack(const sio::message::list& ack);
    void on_get_reputations_ack(const sio::message::list& ack);
    void on_sign_on_ack(const sio::message::list& ack);
    // Classroom state snapshot.
    void on_current_activity_ack(const sio::message::list& ack);
    // Live record and AI-lesson replay.
    void on_resume_live_record_ack(const sio::message::list& ack);
    void on_suspend_live_record_ack(const sio::message::list& ack);
    void on_imitation_user_connect_page_ack(const sio::message::list& ack);
    void on_imitation_live_meta_ack(const sio::message::list& ack);
    void on_imitation_live_media_progress_ack(const sio::message::list& ack);
    // Rank lists (selfClazz: the request's flag).
    void on_rank_show_ack(const sio::message::list& ack, bool selfClazz);
    void on_rank_group_show_ack(const sio::message::list& ack);
    void on_pkgroup_rank_ack(const sio::message::list& ack);
    // Little blackboard.
    void on_open_flexible_blackboard_ack(const sio::message::list& ack);
    void on_close_flexible_blackboard_ack(const sio::message::list& ack);
    void on_switch_flexible_blackboard_page_ack(const sio::message::list& ack);
    void on_flexible_blackboard_page_ack(const sio::message::list& ack);
    // Screenshots, emotions, group view and virtual commodities.
    void on_interact_scene_screenshot_ack(const sio::message::list& ack);
    void on_send_emotion_ack(const sio::message::list& ack);
    void on_switch_user_group_view_ack(const sio::message::list& ack);
    void on_virtual_commodity_list_ack(const sio::message::list& ack);

    // ---- Connection listeners (network thread)
    void on_namespace_open(const std::string& nsp);
    void on_namespace_close(const std::string& nsp);
    void on_open();
    void on_close(const sio::client::close_reason& reason);
    // The close listener after a network-recovery quit: it only logs.
    void on_close_silent(const sio::client::close_reason& reason);
    void on_fail();
    void on_reconnect(unsigned attempt, unsigned delayMs);
    void on_handshake();
    void on_socket_error(const sio::message::ptr& message);

    // ---- Server-event registration (network thread, at every namespace connect)
    // The error listener, the core server events of coreEvents() in order, then
    // the binders of the nine channels.
    void bindEvents();
    // Its undoing, as the network-recovery quit does: the socket keeps no
    // handler and no error listener.
    void unbindEvents();

    using EventHandler = void (CSocketControlImpl::*)(KTVO_SOCKET_EVENT_ARGS);
    using WholeEventHandler = void (CSocketControlImpl::*)(sio::event& event);
    struct CoreEventBinding {
        const char* event;               // the name on the wire
        EventHandler handler;            // first-argument form, or
        WholeEventHandler wholeHandler;  // the whole argument list
    };
    // The bound core server events, in registration order.
    static const std::vector<CoreEventBinding>& coreEvents();

    // ---- Parsing shared by the handlers of the core and the channels
    // The common reply [{"success", "data", "desc"/"msg"}]: `success` from the
    // first argument's "success"; on success the "data" object (or none), on
    // failure none and `desc` from "desc", else "msg". A missing or malformed
    // reply gives false and leaves `desc` as it was.
    static sio::message::ptr parseCommonAck(const std::string& event, const sio::message::list& ack,
                                            bool& success, QString& desc);
    // As parseCommonAck, returning the "data" array.
    static sio::message::ptr parseCommonListAck(const std::string& event,
                                                const sio::message::list& ack, bool& success,
                                                QString& desc);
    // Fills a user record from a signalling user object (anything else leaves it).
    static void parseUserInfo(const sio::message::ptr& user, KtUserInfo& info);
    // The users of the group are new heap records that the group's final owner frees.
    static void parseStudentGroup(const sio::message::ptr& object, StudentGroup& group);
    // Appends the texts of an array, skipping other elements.
    static void parseStringList(const sio::message::ptr& array, QStringList& list);
    // Raises SignalEventType::GET_REPUTATIONS_ACK with the own user's reputations.
    static void parseReputations(const sio::message::ptr& array);
    static void parseTutorSwitchInfo(const sio::message::ptr& object, TutorSwitchInfo& info);
    // Appends the "spuIds" entries as texts (an entry that is no text appends "").
    static void parseSpuIds(const sio::message::ptr& object, QStringList& ids);
    static void parseOffChatInfo(const sio::message::ptr& object, OffChatInfo& info);
    static void parseSimpleUserInfo(const sio::message::ptr& user, KtSimpleUserInfo& info);

    // ---- Core server-event handlers (network thread)
    // User presence: token and lesson errors, users joining, leaving and changing.
    void on_token_error_event(KTVO_SOCKET_EVENT_ARGS);
    void on_lesson_completed_event(KTVO_SOCKET_EVENT_ARGS);
    void on_connect_error_event(KTVO_SOCKET_EVENT_ARGS);
    void on_lesson_unopened_event(KTVO_SOCKET_EVENT_ARGS);
    void on_add_realm_group_event(KTVO_SOCKET_EVENT_ARGS);
    void on_user_kicked_event(KTVO_SOCKET_EVENT_ARGS);
    void on_user_connect_event(KTVO_SOCKET_EVENT_ARGS);
    void on_update_coin_event(KTVO_SOCKET_EVENT_ARGS);
    void on_user_disconnect_event(KTVO_SOCKET_EVENT_ARGS);
    void on_update_stu_count_event(KTVO_SOCKET_EVENT_ARGS);
    void on_refresh_user_stats_event(KTVO_SOCKET_EVENT_ARGS);
    void on_user_connect_chunk_event(KTVO_SOCKET_EVENT_ARGS);
    void on_user_disconnect_chunk_event(KTVO_SOCKET_EVENT_ARGS);
    void on_edit_user_info_event(KTVO_SOCKET_EVENT_ARGS);
    void on_refresh_user_info_event(KTVO_SOCKET_EVENT_ARGS);
    void on_refresh_user_info_chunk_event(KTVO_SOCKET_EVENT_ARGS);
    // The reply to a "whiteboard_page" test request: nothing to do. test()
    // sends no such request, so nothing binds it.
    void on_whiteboard_page_ack(const sio::message::list& ack);
    // Stage and video wall.
    void on_on_table_event(KTVO_SOCKET_EVENT_ARGS);
    void on_off_table_event(KTVO_SOCKET_EVENT_ARGS);
    void on_on_wall_event(KTVO_SOCKET_EVENT_ARGS);
    void on_off_wall_event(KTVO_SOCKET_EVENT_ARGS);
    void on_move_position_event(KTVO_SOCKET_EVENT_ARGS);
    // Praise.
    void on_praise_event(KTVO_SOCKET_EVENT_ARGS);
    void on_update_praise_count_event(KTVO_SOCKET_EVENT_ARGS);
    // Lesson control and tutor switching.
    void on_start_lesson_event(KTVO_SOCKET_EVENT_ARGS);
    void on_end_lesson_event(KTVO_SOCKET_EVENT_ARGS);
    void on_close_room_event(KTVO_SOCKET_EVENT_ARGS);
    void on_switch_to_teacher_event(KTVO_SOCKET_EVENT_ARGS);
    void on_switch_to_tutor_event(KTVO_SOCKET_EVENT_ARGS);
    void on_propose_switch_to_tutor_event(KTVO_SOCKET_EVENT_ARGS);
    void on_agree_switch_to_tutor_event(KTVO_SOCKET_EVENT_ARGS);
    void on_near_finish_event(KTVO_SOCKET_EVENT_ARGS);
    void on_switch_live_lecturer_event(KTVO_SOCKET_EVENT_ARGS);
    void on_authority_revoked_event(KTVO_SOCKET_EVENT_ARGS);
    // Voice, microphone and camera control.
    void on_off_user_mic_event(KTVO_SOCKET_EVENT_ARGS);
    void on_on_user_mic_event(KTVO_SOCKET_EVENT_ARGS);
    void on_off_user_video_event(KTVO_SOCKET_EVENT_ARGS);
    void on_on_user_video_event(KTVO_SOCKET_EVENT_ARGS);
    void on_off_teacher_mic_event(KTVO_SOCKET_EVENT_ARGS);
    void on_on_teacher_mic_event(KTVO_SOCKET_EVENT_ARGS);
    void on_off_teacher_video_event(KTVO_SOCKET_EVENT_ARGS);
    void on_on_teacher_video_event(KTVO_SOCKET_EVENT_ARGS);
    void on_open_rt_voice_event(KTVO_SOCKET_EVENT_ARGS);
    void on_close_rt_voice_event(KTVO_SOCKET_EVENT_ARGS);
    // Media status, chat permissions and relayed page events.
    void on_whiteboard_data_event(KTVO_SOCKET_EVENT_ARGS);
    void on_media_status_updated_event(KTVO_SOCKET_EVENT_ARGS);
    void on_chat_message_event(KTVO_SOCKET_EVENT_ARGS);
    void on_on_chat_event(KTVO_SOCKET_EVENT_ARGS);
    void on_off_chat_event(KTVO_SOCKET_EVENT_ARGS);
    // Chat forbid and goods list switches.
    void on_auto_forbid_chat_event(KTVO_SOCKET_EVENT_ARGS);
    void on_cancel_answer_auto_forbid_chat_event(KTVO_SOCKET_EVENT_ARGS);
    void on_set_spu_list_event(KTVO_SOCKET_EVENT_ARGS);
    void on_spu_window_switch_event(KTVO_SOCKET_EVENT_ARGS);
    // Device state, sign-on, roster and reputations.
    void on_update_reputation_event(KTVO_SOCKET_EVENT_ARGS);
    void on_emit_to_role_event(KTVO_SOCKET_EVENT_ARGS);
    void on_device_state_change_event(KTVO_SOCKET_EVENT_ARGS);
    void on_sign_on_event(KTVO_SOCKET_EVENT_ARGS);
    // Shared media and the class timer.
    void on_stu_pic_chat_switch_event(KTVO_SOCKET_EVENT_ARGS);
    void on_open_media_event(KTVO_SOCKET_EVENT_ARGS);
    void on_refresh_media_progress_event(KTVO_SOCKET_EVENT_ARGS);
    void on_pause_media_event(KTVO_SOCKET_EVENT_ARGS);
    void on_resume_media_event(KTVO_SOCKET_EVENT_ARGS);
    void on_adjust_media_position_event(KTVO_SOCKET_EVENT_ARGS);
    void on_close_media_event(KTVO_SOCKET_EVENT_ARGS);
    void on_timer_begin_event(KTVO_SOCKET_EVENT_ARGS);
    void on_timer_pause_event(KTVO_SOCKET_EVENT_ARGS);
    void on_timer_continue_event(KTVO_SOCKET_EVENT_ARGS);
    void on_timer_complete_event(KTVO_SOCKET_EVENT_ARGS);
    void on_timer_close_event(KTVO_SOCKET_EVENT_ARGS);
    // Hands up.
    void on_hands_up_event(KTVO_SOCKET_EVENT_ARGS);
    void on_hands_up_chunk_event(KTVO_SOCKET_EVENT_ARGS);
    void on_hands_down_event(KTVO_SOCKET_EVENT_ARGS);
    void on_hands_down_chunk_event(KTVO_SOCKET_EVENT_ARGS);
    // Live record, AI-lesson replay and answer results.
    void on_exam_result_event(sio::event& event);
    void on_imitation_refresh_rtc_info_event(KTVO_SOCKET_EVENT_ARGS);
    void on_imitation_refresh_live_progress_event(KTVO_SOCKET_EVENT_ARGS);
    void on_imitation_refresh_live_media_progress_event(KTVO_SOCKET_EVENT_ARGS);
    void on_imitation_switch_live_media_event(KTVO_SOCKET_EVENT_ARGS);
    // Little blackboard and version notice.
    void on_version_obsolete_event(KTVO_SOCKET_EVENT_ARGS);
    void on_open_flexible_blackboard_event(KTVO_SOCKET_EVENT_ARGS);
    void on_close_flexible_blackboard_event(KTVO_SOCKET_EVENT_ARGS);
    void on_switch_flexible_blackboard_page_event(KTVO_SOCKET_EVENT_ARGS);
    void on_flexible_blackboard_data_event(KTVO_SOCKET_EVENT_ARGS);
    void on_flexible_blackboard_page_event(KTVO_SOCKET_EVENT_ARGS);
    // Teacher sync, group view, emotions and virtual commodities.
    void on_teacher_sync_orx_event(KTVO_SOCKET_EVENT_ARGS);
    void on_refresh_virtual_commodity_event(KTVO_SOCKET_EVENT_ARGS);
    // Rank lists.
    void on_orx_question_rank_event(KTVO_SOCKET_EVENT_ARGS);
    void on_tool_question_rank_event(KTVO_SOCKET_EVENT_ARGS);

    // ---- Diagnostics
    // The Engine.IO session ids of the last three handshakes, oldest first.
    QStringList sessionIds() const;
    // The wait before the latest reconnection attempt, in milliseconds.
    unsigned lastReconnectDelay() const { return m_lastReconnectDelay.load(); }
    // A network loop of the current client is running.
    bool networkLoopRunning() const;
    // The calling thread is a network thread of this library's clients.
    static bool onNetworkThread();

private:
    // A new client with this session's settings, listeners, socket and socket
    // error handler; becomes m_client. Needs m_mutex.
    void makeClientLocked(unsigned firstReconnectDelayMs);
    void bindListenersLocked(sio::client& client, unsigned generation);
    void bindErrorHandler(const sio::socket::ptr& socket);
    bool isCurrent(unsigned generation) const;
    std::shared_ptr<sio::client> currentClient() const;
    std::map<std::string, std::string> connectQuery() const;

    std::atomic<bool> m_inLessonRequest{false};  // argument of the last init-connect request
    std::atomic<bool> m_opened{false};           // the namespace is connected
    std::shared_ptr<sio::client> m_client;       // replaced by connectServer
    std::string m_nsp = "/";
    CRedPacketsSocket* m_redPacketsSocket = nullptr;
    CRandomSelectionSocket* m_randomSelectionSocket = nullptr;
    CCompetitiveAnswerSocket* m_competitiveAnswerSocket = nullptr;
    CAnswerQuestionSocket* m_answerQuestionSocket = nullptr;
    CClassroomExamSocket* m_classroomExamSocket = nullptr;
    CDrillRoomSocket* m_drillRoomSocket = nullptr;
    CSelfStudyRoomSocket* m_selfStudyRoomSocket = nullptr;
    CVideoPKSocket* m_videoPKSocket = nullptr;
    CTeamClassSocket* m_teamClassSocket = nullptr;
    QStringList m_sessionIds;  // the last three handshakes, oldest first

    sio::socket::ptr m_socket;  // the namespace socket of m_client
    // Counts the clients made; a listener of a replaced client is ignored.
    unsigned m_generation = 0;
    // Guards m_client, m_socket, m_nsp, m_sessionIds and m_generation.
    mutable std::mutex m_mutex;
    std::atomic<unsigned> m_lastReconnectDelay{0};
};
