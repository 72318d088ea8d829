#include "channels/cselfstudyroomsocket.h"

#include "core/csocketcontrolimpl.h"

#include <QDebug>

CSelfStudyRoomSocket::CSelfStudyRoomSocket(CSocketControlImpl* controlImpl)
    : m_controlImpl(controlImpl) {}

CSelfStudyRoomSocket::~CSelfStudyRoomSocket() = default;

void CSelfStudyRoomSocket::bindEvents(sio::socket::ptr socket) {
    Q_UNUSED(socket)
}

// Placeholders until the channel's requests are written: they only log.

void CSelfStudyRoomSocket::startStudyRoom(const StartStudyRoomInfo& info) {
    qDebug() << "CSelfStudyRoomSocket::startStudyRoom" << info.microLessonId << info.doorExamId
             << "- not sent, the request is not available yet";
}

void CSelfStudyRoomSocket::reopenStudyRoom(int studyRoomId) {
    qDebug() << "CSelfStudyRoomSocket::reopenStudyRoom" << studyRoomId
             << "- not sent, the request is not available yet";
}

void CSelfStudyRoomSocket::getStudyRoomStatusList(int studyRoomId) {
    qDebug() << "CSelfStudyRoomSocket::getStudyRoomStatusList" << studyRoomId
             << "- not sent, the request is not available yet";
}

void CSelfStudyRoomSocket::studyroomGetBasicInfo(int studyRoomId) {
    qDebug() << "CSelfStudyRoomSocket::studyroomGetBasicInfo" << studyRoomId
             << "- not sent, the request is not available yet";
}

void CSelfStudyRoomSocket::microLessonReady() {
    qDebug() << "CSelfStudyRoomSocket::microLessonReady"
             << "- not sent, the request is not available yet";
}

void CSelfStudyRoomSocket::microlessonGetBasicInfo(int microLessonId) {
    qDebug() << "CSelfStudyRoomSocket::microlessonGetBasicInfo" << microLessonId
             << "- not sent, the request is not available yet";
}

void CSelfStudyRoomSocket::microlessonViewAcc(int microLessonId, int videoId, int curTime,
                                              int curDuration, bool inProgress) {
    qDebug() << "CSelfStudyRoomSocket::microlessonViewAcc" << microLessonId << videoId << curTime
             << curDuration << inProgress << "- not sent, the request is not available yet";
}
