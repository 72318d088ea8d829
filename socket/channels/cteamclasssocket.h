#pragma once

#include "channels/channelframe.h"
#include "core/csocketcontrolimpl.h"
#include "core/sioheaders.h"
#include "ktvosocket_global.h"
#include "records/grouprecords.h"

#include <QList>
#include <QString>

// The team class channel of the signalling session: the allocation state,
// choosing and confirming a team, and the server's team events.
//
// Integer conventions of its codes: GROUP_ALLOCATE_STATUS_ACK and
// CHOOSE_ALLOCATED_GROUP_ACK give 0 on success and 1 on failure;
// CONFIRM_ALLOCATED_GROUP_ACK gives 1 on success and 0 on failure;
// UPDATE_GROUP_CONFIG carries the new team size; the other events give 0.
class KTVOSOCKET_INTERNAL_EXPORT CTeamClassSocket {
public:
    explicit CTeamClassSocket(CSocketControlImpl* controlImpl);
    virtual ~CTeamClassSocket();
    CTeamClassSocket(const CTeamClassSocket&) = delete;
    CTeamClassSocket& operator=(const CTeamClassSocket&) = delete;

    // Registers the channel's server events on the socket of "/".
    void bindEvents(sio::socket::ptr socket);

    // Requests; dropped silently without a session or client.
    void groupAllocateStatus();
    void chooseAllocatedGroup(int allocatedGroupSeq);
    void confirmAllocatedGroup();

    // Acknowledgements (network thread).
    void on_group_allocate_status_ack(const sio::message::list& ack);
    // `allocatedGroupSeq` is the number the request asked for.
    void on_choose_allocated_group_ack(const sio::message::list& ack, int allocatedGroupSeq);
    void on_confirm_allocated_group_ack(const sio::message::list& ack);

    // Server events (network thread).
    void on_add_allocated_group_event(KTVO_SOCKET_EVENT_ARGS);
    void on_choose_allocated_group_event(KTVO_SOCKET_EVENT_ARGS);
    void on_choose_allocated_group_chunk_event(KTVO_SOCKET_EVENT_ARGS);
    void on_cancel_allocated_group_event(KTVO_SOCKET_EVENT_ARGS);
    void on_cancel_allocated_group_chunk_event(KTVO_SOCKET_EVENT_ARGS);
    void on_join_user_group_event(KTVO_SOCKET_EVENT_ARGS);
    void on_join_user_group_chunk_event(KTVO_SOCKET_EVENT_ARGS);
    void on_update_group_config_event(KTVO_SOCKET_EVENT_ARGS);
    void on_close_manual_choose_group_event(KTVO_SOCKET_EVENT_ARGS);

    // Parsers. The users of parsed groups are heap records that the
    // payload's receiver frees.
    static void parseAllocatedStudentGroups(const sio::message::ptr& array,
                                            QList<StudentGroup>& groups);
    static void parseChooseAllocatedGroupInfo(const sio::message::ptr& object,
                                              ChooseAllocatedGroupInfo& info);
    static void parseCancelAllocatedGroupInfo(const sio::message::ptr& object,
                                              CancelAllocatedGroupInfo& info);
    // The user fields come from the same object (fillJoinAllocatedGroup does both).
    static void parseJoinAllocatedGroupInfo(const sio::message::ptr& object,
                                            JoinAllocatedGroupInfo& info);
    static void fillJoinAllocatedGroup(const sio::message::ptr& object,
                                       JoinAllocatedGroupInfo& info);

private:
    // Emits only when the session and its client exist.
    void sendRequest(const char* event, const sio::message::list& args,
                     const sio::socket::ack_callback& ack);

    CSocketControlImpl* m_controlImpl = nullptr;  // not owned
    KtVoChannel::ChannelLife m_life;
};
