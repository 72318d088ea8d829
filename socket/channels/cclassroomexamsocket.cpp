#include "channels/cclassroomexamsocket.h"

#include "core/csocketcontrolimpl.h"

#include <QDebug>

CClassroomExamSocket::CClassroomExamSocket(CSocketControlImpl* controlImpl)
    : m_controlImpl(controlImpl) {}

CClassroomExamSocket::~CClassroomExamSocket() = default;

void CClassroomExamSocket::bindEvents(sio::socket::ptr socket) {
    Q_UNUSED(socket)
}

// Placeholders until the channel's requests are written: they only log.

void CClassroomExamSocket::getExamSettingInfo() {
    qDebug() << "CClassroomExamSocket::getExamSettingInfo"
             << "- not sent, the request is not available yet";
}

void CClassroomExamSocket::getExamRecordInfo() {
    qDebug() << "CClassroomExamSocket::getExamRecordInfo"
             << "- not sent, the request is not available yet";
}

void CClassroomExamSocket::lssueExamPaper(int examTemplateId, const QString& examTypeId,
                                          int durationTime) {
    qDebug() << "CClassroomExamSocket::lssueExamPaper" << examTemplateId << examTypeId
             << durationTime << "- not sent, the request is not available yet";
}

void CClassroomExamSocket::getBlankAnswerInfo(const QString& questionId) {
    qDebug() << "CClassroomExamSocket::getBlankAnswerInfo" << questionId
             << "- not sent, the request is not available yet";
}

void CClassroomExamSocket::getBlankAnswerCorrectInfo(const QString& questionId,
                                                     const QString& userId, int pageSize,
                                                     int pageNo) {
    qDebug() << "CClassroomExamSocket::getBlankAnswerCorrectInfo" << questionId << userId
             << pageSize << pageNo << "- not sent, the request is not available yet";
}

void CClassroomExamSocket::getUserCorrectInfo(const QString& questionId, const QString& userId) {
    qDebug() << "CClassroomExamSocket::getUserCorrectInfo" << questionId << userId
             << "- not sent, the request is not available yet";
}

void CClassroomExamSocket::correctAnswer(const QString& questionId, const QString& userId,
                                         QList<QString> results) {
    qDebug() << "CClassroomExamSocket::correctAnswer" << questionId << userId << results
             << "- not sent, the request is not available yet";
}

void CClassroomExamSocket::getExamCommittedList(int examId) {
    qDebug() << "CClassroomExamSocket::getExamCommittedList" << examId
             << "- not sent, the request is not available yet";
}
