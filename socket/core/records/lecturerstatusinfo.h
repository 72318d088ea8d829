#pragma once

#include "records/ktuserinfo.h"

#include <QList>

// Who of the lecturers is online: payload of SignalEventType::LECTURER_STATUS_ACK.
struct LecturerStatusInfo {
    bool teacherOnline = false;    // "teacherOnline"
    bool tutorOnline = false;      // "tutorOnline"
    qint64 lecturerStartTime = 0;  // "lecturerStartTime"
    int groupStudentCapacity = 0;  // "groupStudentCapacity"
    QList<KtUserInfo> tutors;      // "tutors"
};
