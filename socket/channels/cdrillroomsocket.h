#pragma once

#include "core/sioheaders.h"

#include <QString>
#include <QStringList>

class CSocketControlImpl;

// The drill room channel of the signalling session: its requests, their
// acknowledgements and its server events.
class CDrillRoomSocket {
public:
    explicit CDrillRoomSocket(CSocketControlImpl* controlImpl);
    virtual ~CDrillRoomSocket();
    CDrillRoomSocket(const CDrillRoomSocket&) = delete;
    CDrillRoomSocket& operator=(const CDrillRoomSocket&) = delete;

    // Registers the channel's server events on the socket of "/".
    void bindEvents(sio::socket::ptr socket);

    // Requests.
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

private:
    CSocketControlImpl* m_controlImpl = nullptr;  // not owned
};
