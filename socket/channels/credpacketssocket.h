#pragma once

#include "channels/channelframe.h"
#include "core/csocketcontrolimpl.h"
#include "core/sioheaders.h"
#include "ktvosocket_global.h"
#include "records/rankrecords.h"

#include <QString>

// The red packets channel of the signalling session: subjects and their
// target users, awarding, grabbing, the packet history and its result pages,
// and the award and give events.
//
// Its requests are neither logged nor guarded. Every acknowledgement raises
// exactly one code, all but GRAB_RED_PACKET_ACK through sigRedPacketsResponse,
// with -1 and the server's text on failure. On success the integer is 0,
// except: RED_PACKET_STATE_ACK carries data[0] (data[1] as decimal text),
// AWARD_RED_PACKET_ACK and AWARD_SPECIFIC_RED_PACKET_ACK carry data[1]
// (data[0] as text), SPECIFIC_RED_PACKET_STATE_ACK "remainAwardQuantity"
// ("maxCoinAmount" as text), INTERACT_SUBJECT_TARGET_USER_ACK the number of
// target users and GRAB_RED_PACKET_ACK the grabbed amount. An integer holds
// the low 32 bits of its 64-bit value; the texts hold the full value.
class KTVOSOCKET_INTERNAL_EXPORT CRedPacketsSocket {
public:
    explicit CRedPacketsSocket(CSocketControlImpl* controlImpl);
    ~CRedPacketsSocket();
    CRedPacketsSocket(const CRedPacketsSocket&) = delete;
    CRedPacketsSocket& operator=(const CRedPacketsSocket&) = delete;

    // Registers the channel's server events on the socket of "/".
    void bindEvents(sio::socket::ptr socket);

    // Requests.
    void wholeInteractSubjectTargetUser();
    void red_packet_list();
    // `seq` is a packet's 64-bit id.
    void red_packet_info(qint64 seq, int pageNum);
    void red_packet_state();
    void specific_red_packet_state();
    void award_specific_red_packet(const QString& userId, int coinAmount);
    void interact_subject_target_user(const QString& subject);
    void award_red_packet(const QString& subject, const QString& redPacketType, int coinAmount);
    void grab_red_packet(const qint64& id);

    // Acknowledgements (network thread).
    void on_whole_interact_subject_target_user_ack(const sio::message::list& ack);
    void on_red_packet_list_ack(const sio::message::list& ack);
    void on_red_packet_info_ack(const sio::message::list& ack);
    void on_red_packet_state_ack(const sio::message::list& ack);
    void on_specific_red_packet_state_ack(const sio::message::list& ack);
    void on_award_specific_red_packet_ack(const sio::message::list& ack);
    void on_interact_subject_target_user_ack(const sio::message::list& ack);
    void on_award_red_packet_ack(const sio::message::list& ack);
    void on_grab_red_packet_ack(const sio::message::list& ack);

    // Server events (network thread). The award goes to the chat page as
    // JSON text; the give event is bound in the whole-list form.
    void on_award_red_packet_event(KTVO_SOCKET_EVENT_ARGS);
    void on_give_red_packet_event(sio::event& event);

    // The award users as an array of {"userId", "name", "avatar", "clazz"}
    // objects; entries without a user id are left out.
    static sio::message::ptr parseAwardUserInfos(const sio::message::ptr& value);
    // The award event's JSON object for the chat page, or an empty pointer
    // when the event lacks its supplier.
    static sio::message::ptr awardChatMessage(const sio::message::ptr& event);
    // An indented JSON document of an object or array message, members in
    // ascending key order; integers keep all 64 bits.
    static QString indentedJson(const sio::message::ptr& message);

private:
    CSocketControlImpl* m_controlImpl = nullptr;  // not owned
    KtVoChannel::ChannelLife m_life;
};
