#pragma once

#include "channels/channelframe.h"
#include "core/csocketcontrolimpl.h"
#include "core/sioheaders.h"
#include "ktvosocket_global.h"
#include "records/grouprecords.h"

#include <QString>

// The video PK channel of the signalling session: preparing, seating,
// starting, ending and scoring a PK between two groups.
//
// Integer conventions: every code gives 0 on success; the acknowledgements of
// "pk_ready", "pk_start", "pk_result_info" and "pk_result_page_close" give -1
// on failure, the others raise nothing on failure.
class KTVOSOCKET_INTERNAL_EXPORT CVideoPKSocket {
public:
    // The keys a payload form reads (each only when the object has it).
    enum PkKey : unsigned {
        PkId = 1u << 0,
        VsCount = 1u << 1,
        BeginTime = 1u << 2,
        EndTime = 1u << 3,
        State = 1u << 4,
        UiState = 1u << 5,
        LeftGroupName = 1u << 6,
        RightGroupName = 1u << 7,
        LeftUsers = 1u << 8,
        RightUsers = 1u << 9,
        FailTips = 1u << 10,
    };
    // The payload forms of the channel's codes.
    static constexpr unsigned ReadyForm = PkId | VsCount;
    static constexpr unsigned SeatForm = PkId | LeftUsers | RightUsers | FailTips;
    static constexpr unsigned UsersForm = PkId | LeftUsers | RightUsers;
    static constexpr unsigned BasicForm =
        PkId | VsCount | BeginTime | EndTime | State | UiState | LeftGroupName | RightGroupName;
    static constexpr unsigned StartForm =
        PkId | State | LeftGroupName | RightGroupName | LeftUsers | RightUsers | BeginTime;
    static constexpr unsigned EndForm = PkId | State | BeginTime | EndTime;
    static constexpr unsigned ResultForm = PkId | VsCount | State | UiState | BeginTime | EndTime |
                                           LeftGroupName | RightGroupName | LeftUsers | RightUsers;

    explicit CVideoPKSocket(CSocketControlImpl* controlImpl);
    virtual ~CVideoPKSocket();
    CVideoPKSocket(const CVideoPKSocket&) = delete;
    CVideoPKSocket& operator=(const CVideoPKSocket&) = delete;

    // Registers the channel's server events on the socket of "/".
    void bindEvents(sio::socket::ptr socket);

    // Requests; dropped silently without a session or client.
    void pkReady(int vsCount);
    // `groupId` is sent only when it is 0 or more, `userId` only when not
    // empty; with neither nothing is sent.
    void pkAddUser(int pkId, const QString& userId, bool opsLeft, int seat, int groupId);
    void pkRemoveUser(int pkId, const QString& userId);
    void pkBasicInfo(int pkId);
    void pkStart(int pkId);
    void pkEnd(int pkId);
    void pkResultInfo(int pkId);
    // The answer comes as PK_REFRESH_USERS_INFO_ACK when `refresh`, else PK_USERS_INFO_ACK.
    void pkUsersInfo(int pkId, bool refresh);
    void pkResultPageClose(int pkId, bool uiForceClose);

    // Acknowledgements (network thread).
    void on_pk_ready_ack(const sio::message::list& ack);
    void on_pk_add_user_ack(const sio::message::list& ack);
    void on_pk_remove_user_ack(const sio::message::list& ack);
    void on_pk_basic_info_ack(const sio::message::list& ack);
    void on_pk_users_info_ack(const sio::message::list& ack, bool refresh);
    void on_pk_start_ack(const sio::message::list& ack);
    void on_pk_end_ack(const sio::message::list& ack);
    void on_pk_result_info_ack(const sio::message::list& ack);
    void on_pk_result_page_close_ack(const sio::message::list& ack);

    // Server events (network thread).
    void on_pk_ready_event(KTVO_SOCKET_EVENT_ARGS);
    void on_pk_add_user_event(KTVO_SOCKET_EVENT_ARGS);
    void on_pk_remove_user_event(KTVO_SOCKET_EVENT_ARGS);
    void on_pk_start_event(KTVO_SOCKET_EVENT_ARGS);
    void on_pk_end_event(KTVO_SOCKET_EVENT_ARGS);
    void on_pk_result_page_close_event(KTVO_SOCKET_EVENT_ARGS);
    void on_pk_refresh_user_coin_event(KTVO_SOCKET_EVENT_ARGS);
    void on_pk_refresh_user_coin_chunk_event(KTVO_SOCKET_EVENT_ARGS);

    // The one filler of every form: reads the keys of `keys` that the object
    // has. Into a PKBasicInfo the user lists go to its wholeInfo record,
    // created by the first of them that is an array.
    static void fillPk(const sio::message::ptr& object, unsigned keys, PKBasicInfo& info);
    static void fillPk(const sio::message::ptr& object, unsigned keys, PKWholeInfo& info);
    // One entry per element; an element that is not an object gives a default entry.
    static void parsePkUsers(const sio::message::ptr& array, QList<PKUserExtraInfo>& users);
    // "userId" to "totalCoinCount"; a later entry for a user replaces the earlier.
    static void addUserCoin(const sio::message::ptr& object, SignalUserIntMap& coins);

private:
    // Emits only when the session and its client exist.
    void sendRequest(const char* event, const sio::message::list& args,
                     const sio::socket::ack_callback& ack);

    CSocketControlImpl* m_controlImpl = nullptr;  // not owned
    KtVoChannel::ChannelLife m_life;
};
