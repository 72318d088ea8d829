#pragma once

#include "core/sioheaders.h"

#include <QString>

class CSocketControlImpl;

// The team class channel of the signalling session: its requests, their
// acknowledgements and its server events.
class CTeamClassSocket {
public:
    explicit CTeamClassSocket(CSocketControlImpl* controlImpl);
    virtual ~CTeamClassSocket();
    CTeamClassSocket(const CTeamClassSocket&) = delete;
    CTeamClassSocket& operator=(const CTeamClassSocket&) = delete;

    // Registers the channel's server events on the socket of "/".
    void bindEvents(sio::socket::ptr socket);

    // Requests.
    void groupAllocateStatus();
    void chooseAllocatedGroup(int allocatedGroupSeq);
    void confirmAllocatedGroup();

private:
    CSocketControlImpl* m_controlImpl = nullptr;  // not owned
};
