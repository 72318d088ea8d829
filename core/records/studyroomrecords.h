#pragma once

#include "ktvocore_global.h"

#include <QMetaType>
#include <QString>

// Self-study room records: the room with its micro lesson, exam and free-study
// parts, the checks and preparation before it starts, the start request and
// acknowledgement, module states, micro-lesson videos and viewing progress, and
// the upload state of a recorded self-study lesson. Member order, types and
// defaults are shared with the other libraries.

// The micro-lesson part of a room.
struct KTVOCORE_EXPORT MicroLessonInfo {
    MicroLessonInfo();

    void clear();
    // Stores the id; the lesson exists when the id is above 0.
    void update(int id);
    void update(MicroLessonInfo other);

    bool exist = false;  // "exist"
    int id = -1;         // "id", -1 for none
};

// The free-study part of a room.
struct KTVOCORE_EXPORT SelfStudyInfo {
    SelfStudyInfo();

    void clear();
    void update(SelfStudyInfo other);

    bool exist = false;  // "exist"
    int id = -1;         // -1 for none
};

// The exam part of a room. The paper members are the client's own choice and
// never come from the server.
struct KTVOCORE_EXPORT StudyRoomExamInfo {
    StudyRoomExamInfo();
    ~StudyRoomExamInfo();
    StudyRoomExamInfo(const StudyRoomExamInfo& other);
    StudyRoomExamInfo(StudyRoomExamInfo&& other) noexcept;
    StudyRoomExamInfo& operator=(const StudyRoomExamInfo& other);
    StudyRoomExamInfo& operator=(StudyRoomExamInfo&& other) noexcept;

    void clear();
    // A paper is chosen: paperId and paperValue are both above 0.
    bool isPaperSelect() const;
    // Takes the server's members and paperValue; the chosen paper is dropped.
    void update(StudyRoomExamInfo other);

    bool exist = false;     // "exist"
    int id = -1;            // "id", -1 for none
    QString examStatus;     // "examStatus"
    QString examUIStatus;   // "examUIStatus"
    QString studentStatus;  // "studentStatus"
    int paperId = -1;       // -1 for none
    QString paperName;
    QString paperType;
    int paperValue = 0;
};

// The self-study room of the own user ("currStudyRoom").
struct KTVOCORE_EXPORT CurrentStudyRoomInfo {
    CurrentStudyRoomInfo();
    ~CurrentStudyRoomInfo();
    CurrentStudyRoomInfo(const CurrentStudyRoomInfo& other);
    CurrentStudyRoomInfo(CurrentStudyRoomInfo&& other) noexcept;
    CurrentStudyRoomInfo& operator=(const CurrentStudyRoomInfo& other);
    CurrentStudyRoomInfo& operator=(CurrentStudyRoomInfo&& other) noexcept;

    void clear();
    // A room id above 0.
    bool isValid() const;

    int studyRoomId = -1;             // -1 for none
    QString status;                   // "status"
    QString uiStatus;                 // "uiStatus"
    MicroLessonInfo microLesson;      // "microLesson"
    StudyRoomExamInfo studyRoomExam;  // "studyRoomExam"
    SelfStudyInfo selfStudy;          // "selfStudy"
};

// What a room needs before the study-room manager starts it.
struct KTVOCORE_EXPORT CheckStudyRoomInfo {
    CheckStudyRoomInfo();

    void clear();

    bool useFreeStudy = true;
    bool needMicroLesson = false;
    bool needExam = false;
};

// What is prepared before the study-room manager starts a room.
struct KTVOCORE_EXPORT PrepareStudyRoomInfo {
    PrepareStudyRoomInfo();

    void clear();

    bool freeStudyReady = true;
    bool microLessonReady = false;
    bool examReady = false;
};

// The start request of a self-study room.
struct KTVOCORE_EXPORT StartStudyRoomInfo {
    StartStudyRoomInfo();

    void clear();

    bool useFreeStudy = true;         // "useFreeStudy"
    int microLessonId = -1;           // "microLessonId", -1 for none
    bool isMicroLessonReady = false;  // "isMicroLessonReady"
    int doorExamId = -1;              // "doorExamId", -1 for none
    bool isDoorExamReady = false;     // "isDoorExamReady"
};

// Payload of the start acknowledgement and the start event.
struct KTVOCORE_EXPORT StartStudyRoomAck {
    StartStudyRoomAck();

    int studyRoomId = -1;    // "studyRoomId", -1 for none
    int microLessonId = -1;  // "microLessonId", -1 for none
    int studyExamId = -1;    // "studyExamId", -1 for none
};

// Payload of the micro-lesson-ready acknowledgement.
struct KTVOCORE_EXPORT MicroLessonReadyInfo {
    MicroLessonReadyInfo();

    int microLessonId = -1;  // "microLessonId", -1 for none
};

// One user of the module-status list and the status-change events.
struct KTVOCORE_EXPORT StudyRoomModuleStatusInfo {
    StudyRoomModuleStatusInfo();
    ~StudyRoomModuleStatusInfo();
    StudyRoomModuleStatusInfo(const StudyRoomModuleStatusInfo& other);
    StudyRoomModuleStatusInfo(StudyRoomModuleStatusInfo&& other) noexcept;
    StudyRoomModuleStatusInfo& operator=(const StudyRoomModuleStatusInfo& other);
    StudyRoomModuleStatusInfo& operator=(StudyRoomModuleStatusInfo&& other) noexcept;

    QString userId;  // "userId"
    QString mode;    // "mode"
    QString status;  // "status"
};

// A user's viewing progress of a micro-lesson video.
struct KTVOCORE_EXPORT StartStudyMicroUserVideo {
    StartStudyMicroUserVideo();
    ~StartStudyMicroUserVideo();
    StartStudyMicroUserVideo(const StartStudyMicroUserVideo& other);
    StartStudyMicroUserVideo(StartStudyMicroUserVideo&& other) noexcept;
    StartStudyMicroUserVideo& operator=(const StartStudyMicroUserVideo& other);
    StartStudyMicroUserVideo& operator=(StartStudyMicroUserVideo&& other) noexcept;

    QString videoId;             // "videoId"
    QString videoName;           // "videoName"
    QString videoUrl;            // "videoUrl"
    int videoDuration = 0;       // "videoDuration"
    QString videoImage;          // "videoImage"
    QString userId;              // "userId"
    int curViewTime = 0;         // "curViewTime"
    int accTime = 0;             // "accTime"
    bool viewCompleted = false;  // "viewCompleted"
};

// One micro-lesson video of the micro-lecture list.
struct KTVOCORE_EXPORT MicroLecture {
    MicroLecture();
    ~MicroLecture();
    MicroLecture(const MicroLecture& other);
    MicroLecture& operator=(const MicroLecture& other);

    void clear();
    // A video id other than 0 and a URL.
    bool isValid() const;
    // Valid, still there and usable.
    bool isUseful() const;
    // Valid but no longer there.
    bool isVideoDelete() const;
    // Valid but not usable.
    bool isVideoInvalid() const;
    // Same video id; a null record matches nothing.
    bool operator==(MicroLecture other) const;
    bool operator==(const MicroLecture* other) const;

    int videoId = -1;        // "videoId", -1 for none
    QString videoName;       // "videoName"
    QString videoUrl;        // "videoUrl"
    int videoDuration = 0;   // "videoDuration"
    QString videoImage;      // "videoImage"
    bool videoExist = true;  // clear: the video counts as deleted
    bool videoValid = true;  // clear: the video counts as invalid
};

// Upload state of a recorded self-study lesson, reported to the services.
struct KTVOCORE_EXPORT StudyRoomVideoInfo {
    StudyRoomVideoInfo();
    ~StudyRoomVideoInfo();
    StudyRoomVideoInfo(const StudyRoomVideoInfo& other);
    StudyRoomVideoInfo(StudyRoomVideoInfo&& other) noexcept;
    StudyRoomVideoInfo& operator=(const StudyRoomVideoInfo& other);
    StudyRoomVideoInfo& operator=(StudyRoomVideoInfo&& other) noexcept;

    QString id;                      // lesson id as decimal text; sent as a number ("id")
    QString playUrl;                 // "playUrl"
    QString thumbnailImage;          // "thumbnailImage"
    QString localText;               // uploader's matching key; not sent
    int liveRecordUploadStatus = 0;  // "liveRecordUploadStatus": 2 uploaded, 3 failed
    int durationSeconds = 0;         // "durationSeconds"
};

Q_DECLARE_METATYPE(MicroLessonInfo)
Q_DECLARE_METATYPE(SelfStudyInfo)
Q_DECLARE_METATYPE(StudyRoomExamInfo)
Q_DECLARE_METATYPE(CurrentStudyRoomInfo)
Q_DECLARE_METATYPE(CheckStudyRoomInfo)
Q_DECLARE_METATYPE(PrepareStudyRoomInfo)
Q_DECLARE_METATYPE(StartStudyRoomInfo)
Q_DECLARE_METATYPE(StartStudyRoomAck)
Q_DECLARE_METATYPE(MicroLessonReadyInfo)
Q_DECLARE_METATYPE(StudyRoomModuleStatusInfo)
Q_DECLARE_METATYPE(StartStudyMicroUserVideo)
Q_DECLARE_METATYPE(MicroLecture)
Q_DECLARE_METATYPE(StudyRoomVideoInfo)
