#pragma once

#include <QList>
#include <QString>

// One tutor of the tutor-switch panel.
struct TutorSwitchItem {
    QString tutorId;      // "tutorId"
    QString tutorName;    // "tutorName"
    QString tutorStatus;  // "tutorStatus"
};

// The tutor-switch panel: payload of SignalEventType::SWITCH_TO_TUTOR_ACK.
struct TutorSwitchInfo {
    bool singleTutor = false;                 // "singleTutor"
    QString status;                           // "status"
    QList<TutorSwitchItem> tutorSwitchInfos;  // "tutorSwitchInfos"
};
