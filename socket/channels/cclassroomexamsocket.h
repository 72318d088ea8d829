#pragma once

#include "core/sioheaders.h"

#include <QList>
#include <QString>

class CSocketControlImpl;

// The classroom exam channel of the signalling session: its requests, their
// acknowledgements and its server events.
class CClassroomExamSocket {
public:
    explicit CClassroomExamSocket(CSocketControlImpl* controlImpl);
    virtual ~CClassroomExamSocket();
    CClassroomExamSocket(const CClassroomExamSocket&) = delete;
    CClassroomExamSocket& operator=(const CClassroomExamSocket&) = delete;

    // Registers the channel's server events on the socket of "/".
    void bindEvents(sio::socket::ptr socket);

    // Requests.
    void getExamSettingInfo();
    void getExamRecordInfo();
    void lssueExamPaper(int examTemplateId, const QString& examTypeId, int durationTime);
    void getBlankAnswerInfo(const QString& questionId);
    void getBlankAnswerCorrectInfo(const QString& questionId, const QString& userId, int pageSize,
                                   int pageNo);
    void getUserCorrectInfo(const QString& questionId, const QString& userId);
    void correctAnswer(const QString& questionId, const QString& userId, QList<QString> results);
    void getExamCommittedList(int examId);

private:
    CSocketControlImpl* m_controlImpl = nullptr;  // not owned
};
