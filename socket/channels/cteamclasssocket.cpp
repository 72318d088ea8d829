#include "channels/cteamclasssocket.h"

#include "core/csocketcontrolimpl.h"

#include <QDebug>

CTeamClassSocket::CTeamClassSocket(CSocketControlImpl* controlImpl) : m_controlImpl(controlImpl) {}

CTeamClassSocket::~CTeamClassSocket() = default;

void CTeamClassSocket::bindEvents(sio::socket::ptr socket) {
    Q_UNUSED(socket)
}

// Placeholders until the channel's requests are written: they only log.

void CTeamClassSocket::groupAllocateStatus() {
    qDebug() << "CTeamClassSocket::groupAllocateStatus"
             << "- not sent, the request is not available yet";
}

void CTeamClassSocket::chooseAllocatedGroup(int allocatedGroupSeq) {
    qDebug() << "CTeamClassSocket::chooseAllocatedGroup" << allocatedGroupSeq
             << "- not sent, the request is not available yet";
}

void CTeamClassSocket::confirmAllocatedGroup() {
    qDebug() << "CTeamClassSocket::confirmAllocatedGroup"
             << "- not sent, the request is not available yet";
}
