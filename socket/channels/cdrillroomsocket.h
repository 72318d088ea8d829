#pragma once

#include "channels/channelframe.h"
#include "core/csocketcontrolimpl.h"
#include "core/records/usermediaswitchinfo.h"
#include "core/sioheaders.h"
#include "ktvosocket_global.h"
#include "records/grouprecords.h"

#include <QList>
#include <QString>
#include <QStringList>

// The drill room channel of the signalling session: opening a room for
// chosen students, applying, agreeing, detaching, closing, the seats and the
// room's camera and microphone switches.
//
// Integer conventions: DRILL_ROOM_STATE_ACK carries the student capacity;
// APPLY_JOIN_DRILL_ROOM_ACK gives 0 on success and -1 on failure;
// AGREE_JOIN_DRILL_ROOM_ACK gives 1 (success only); DETACH_DRILL_ROOM_USER_ACK
// and CLOSE_DRILL_ROOM_ACK give 1 on success and 0 on failure; every other
// code 0.
class KTVOSOCKET_INTERNAL_EXPORT CDrillRoomSocket {
public:
    explicit CDrillRoomSocket(CSocketControlImpl* controlImpl);
    virtual ~CDrillRoomSocket();
    CDrillRoomSocket(const CDrillRoomSocket&) = delete;
    CDrillRoomSocket& operator=(const CDrillRoomSocket&) = delete;

    // Registers the channel's server events on the socket of "/".
    void bindEvents(sio::socket::ptr socket);

    // Requests, sent unchanged; dropped silently without a session or client.
    void drillRoomState();
    void openDrillRoom(const QStringList& userIds);
    void applyJoinDrillRoom(const QString& roomRealm);
    void closeDrillRoom(const QString& roomRealm);
    void drillRoomSeatInfo(const QString& roomRealm);
    void drillRoomApplyUserInfo(const QString& roomRealm);
    void agreeJoinDrillRoom(const QString& roomRealm, const QStringList& userIds);
    void detachDrillRoomUser(const QString& roomRealm, QStringList userIds);
    void drillRoomSetupVideo(const QString& roomRealm, bool disabled);
    void drillRoomSetupMic(const QString& roomRealm, bool disabled);

    // Acknowledgements (network thread).
    void on_drill_room_state_ack(const sio::message::list& ack);
    void on_open_drill_room_ack(const sio::message::list& ack);
    void on_apply_join_drill_room_ack(const sio::message::list& ack);
    void on_agree_join_drill_room_ack(const sio::message::list& ack);
    // `userIds` are the ids the request sent.
    void on_detach_drill_room_user_ack(const sio::message::list& ack, const QStringList& userIds);
    void on_close_drill_room_ack(const sio::message::list& ack);
    void on_drill_room_seat_info_ack(const sio::message::list& ack);
    void on_drill_room_apply_user_info_ack(const sio::message::list& ack);
    void on_drill_room_setup_video_ack(const sio::message::list& ack);
    void on_drill_room_setup_mic_ack(const sio::message::list& ack);

    // Server events (network thread).
    void on_open_drill_room_event(KTVO_SOCKET_EVENT_ARGS);
    void on_apply_join_drill_room_event(KTVO_SOCKET_EVENT_ARGS);
    void on_join_drill_room_user_event(KTVO_SOCKET_EVENT_ARGS);
    void on_detach_drill_room_user_event(KTVO_SOCKET_EVENT_ARGS);
    void on_close_drill_room_event(KTVO_SOCKET_EVENT_ARGS);
    void on_drill_room_setup_video_event(KTVO_SOCKET_EVENT_ARGS);
    void on_drill_room_setup_mic_event(KTVO_SOCKET_EVENT_ARGS);

    // Parsers.
    static void parseSeatInfos(QList<DrillRoomSeatInfo>& seats, const sio::message::ptr& array);
    static void parseSeatInfo(const sio::message::ptr& object, DrillRoomSeatInfo& seat);
    static void parseApplyUserInfos(QList<StudentNameItemInfo>& users,
                                    const sio::message::ptr& array);

private:
    // Emits only when the session and its client exist.
    void sendRequest(const char* event, const sio::message::list& args,
                     const sio::socket::ack_callback& ack);
    // The open acknowledgement and event: the room's seats under `code`,
    // nothing when the room realm is empty.
    static void deliverSeats(const sio::message::ptr& object, SignalEventType code);
    // The camera and microphone events.
    static void deliverMediaSwitch(const sio::message::ptr& object, bool camera);

    CSocketControlImpl* m_controlImpl = nullptr;  // not owned
    KtVoChannel::ChannelLife m_life;
};
