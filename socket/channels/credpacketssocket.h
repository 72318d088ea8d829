#pragma once

#include "core/sioheaders.h"

#include <QString>

class CSocketControlImpl;

// The red packets channel of the signalling session: its requests, their
// acknowledgements and its server events.
class CRedPacketsSocket {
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
    void red_packet_info(int seq, int pageNum);
    void red_packet_state();
    void specific_red_packet_state();
    void award_specific_red_packet(const QString& userId, int coinAmount);
    void interact_subject_target_user(const QString& subject);
    void award_red_packet(const QString& subject, const QString& redPacketType, int coinAmount);
    void grab_red_packet(const qint64& id);

private:
    CSocketControlImpl* m_controlImpl = nullptr;  // not owned
};
