#include "channels/cdrillroomsocket.h"

#include "core/csocketcontrolimpl.h"

#include <QDebug>

CDrillRoomSocket::CDrillRoomSocket(CSocketControlImpl* controlImpl) : m_controlImpl(controlImpl) {}

CDrillRoomSocket::~CDrillRoomSocket() = default;

void CDrillRoomSocket::bindEvents(sio::socket::ptr socket) {
    Q_UNUSED(socket)
}

// Placeholders until the channel's requests are written: they only log.

void CDrillRoomSocket::drillRoomState() {
    qDebug() << "CDrillRoomSocket::drillRoomState"
             << "- not sent, the request is not available yet";
}

void CDrillRoomSocket::openDrillRoom(const QStringList& userIds) {
    qDebug() << "CDrillRoomSocket::openDrillRoom" << userIds
             << "- not sent, the request is not available yet";
}

void CDrillRoomSocket::applyJoinDrillRoom(const QString& roomRealm) {
    qDebug() << "CDrillRoomSocket::applyJoinDrillRoom" << roomRealm
             << "- not sent, the request is not available yet";
}

void CDrillRoomSocket::closeDrillRoom(const QString& roomRealm) {
    qDebug() << "CDrillRoomSocket::closeDrillRoom" << roomRealm
             << "- not sent, the request is not available yet";
}

void CDrillRoomSocket::drillRoomSeatInfo(const QString& roomRealm) {
    qDebug() << "CDrillRoomSocket::drillRoomSeatInfo" << roomRealm
             << "- not sent, the request is not available yet";
}

void CDrillRoomSocket::drillRoomApplyUserInfo(const QString& roomRealm) {
    qDebug() << "CDrillRoomSocket::drillRoomApplyUserInfo" << roomRealm
             << "- not sent, the request is not available yet";
}

void CDrillRoomSocket::agreeJoinDrillRoom(const QString& roomRealm, const QStringList& userIds) {
    qDebug() << "CDrillRoomSocket::agreeJoinDrillRoom" << roomRealm << userIds
             << "- not sent, the request is not available yet";
}

void CDrillRoomSocket::detachDrillRoomUser(const QString& roomRealm, QStringList userIds) {
    qDebug() << "CDrillRoomSocket::detachDrillRoomUser" << roomRealm << userIds
             << "- not sent, the request is not available yet";
}

void CDrillRoomSocket::drillRoomSetupVideo(const QString& roomRealm, bool disabled) {
    qDebug() << "CDrillRoomSocket::drillRoomSetupVideo" << roomRealm << disabled
             << "- not sent, the request is not available yet";
}

void CDrillRoomSocket::drillRoomSetupMic(const QString& roomRealm, bool disabled) {
    qDebug() << "CDrillRoomSocket::drillRoomSetupMic" << roomRealm << disabled
             << "- not sent, the request is not available yet";
}
