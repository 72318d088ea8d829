#include "channels/cvideopksocket.h"

#include "core/csocketcontrolimpl.h"

#include <QDebug>

CVideoPKSocket::CVideoPKSocket(CSocketControlImpl* controlImpl) : m_controlImpl(controlImpl) {}

CVideoPKSocket::~CVideoPKSocket() = default;

void CVideoPKSocket::bindEvents(sio::socket::ptr socket) {
    Q_UNUSED(socket)
}

// Placeholders until the channel's requests are written: they only log.

void CVideoPKSocket::pkReady(int vsCount) {
    qDebug() << "CVideoPKSocket::pkReady" << vsCount
             << "- not sent, the request is not available yet";
}

void CVideoPKSocket::pkAddUser(int pkId, const QString& userId, bool opsLeft, int seat,
                               int groupId) {
    qDebug() << "CVideoPKSocket::pkAddUser" << pkId << userId << opsLeft << seat << groupId
             << "- not sent, the request is not available yet";
}

void CVideoPKSocket::pkRemoveUser(int pkId, const QString& userId) {
    qDebug() << "CVideoPKSocket::pkRemoveUser" << pkId << userId
             << "- not sent, the request is not available yet";
}

void CVideoPKSocket::pkBasicInfo(int pkId) {
    qDebug() << "CVideoPKSocket::pkBasicInfo" << pkId
             << "- not sent, the request is not available yet";
}

void CVideoPKSocket::pkStart(int pkId) {
    qDebug() << "CVideoPKSocket::pkStart" << pkId << "- not sent, the request is not available yet";
}

void CVideoPKSocket::pkEnd(int pkId) {
    qDebug() << "CVideoPKSocket::pkEnd" << pkId << "- not sent, the request is not available yet";
}

void CVideoPKSocket::pkResultInfo(int pkId) {
    qDebug() << "CVideoPKSocket::pkResultInfo" << pkId
             << "- not sent, the request is not available yet";
}

void CVideoPKSocket::pkUsersInfo(int pkId, bool refresh) {
    qDebug() << "CVideoPKSocket::pkUsersInfo" << pkId << refresh
             << "- not sent, the request is not available yet";
}

void CVideoPKSocket::pkResultPageClose(int pkId, bool uiForceClose) {
    qDebug() << "CVideoPKSocket::pkResultPageClose" << pkId << uiForceClose
             << "- not sent, the request is not available yet";
}
