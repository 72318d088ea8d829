#pragma once

#include "ktvocore_global.h"

#include <QString>

// Snapshot of the current lesson and login, saved when a lesson is entered so
// that a client restarted after a crash can go straight back into it.
struct KTVOCORE_EXPORT DumpInfo {
    DumpInfo();
    DumpInfo(const DumpInfo& other);
    DumpInfo(DumpInfo&& other) noexcept;
    ~DumpInfo();
    DumpInfo& operator=(const DumpInfo& other);
    DumpInfo& operator=(DumpInfo&& other) noexcept;

    bool aiLessonNeedUpload = false;
    int playType = 0;
    int classType = 2;
    int courseMark = 0;
    int grindingScenario = 0;
    int classId = 0;
    int lessonId = 0;
    QString prodId;
    QString lessonName;
    QString lessonTitle;  // the lesson's enter parameters
    QString accessToken;
    QString userId;
    QString userName;
    QString role;
    QString roleName;
    QString clientRoleText;
    QString mobile;
    QString accountNumber;
};
