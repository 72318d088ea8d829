#pragma once

#include "core/sioheaders.h"

#include <QString>

class CSocketControlImpl;

// The video PK channel of the signalling session: its requests, their
// acknowledgements and its server events.
class CVideoPKSocket {
public:
    explicit CVideoPKSocket(CSocketControlImpl* controlImpl);
    virtual ~CVideoPKSocket();
    CVideoPKSocket(const CVideoPKSocket&) = delete;
    CVideoPKSocket& operator=(const CVideoPKSocket&) = delete;

    // Registers the channel's server events on the socket of "/".
    void bindEvents(sio::socket::ptr socket);

    // Requests.
    void pkReady(int vsCount);
    void pkAddUser(int pkId, const QString& userId, bool opsLeft, int seat, int groupId);
    void pkRemoveUser(int pkId, const QString& userId);
    void pkBasicInfo(int pkId);
    void pkStart(int pkId);
    void pkEnd(int pkId);
    void pkResultInfo(int pkId);
    void pkUsersInfo(int pkId, bool refresh);
    void pkResultPageClose(int pkId, bool uiForceClose);

private:
    CSocketControlImpl* m_controlImpl = nullptr;  // not owned
};
