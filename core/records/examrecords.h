#pragma once

#include "ktvocore_global.h"

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>

// Classroom exam records and the correction of fill-in-blank questions of the
// learning-platform courseware. Member order, types and defaults are shared
// with the other libraries.

// The running exam of the lesson.
struct KTVOCORE_EXPORT ClassroomExamInfo {
    ClassroomExamInfo();
    ~ClassroomExamInfo();
    ClassroomExamInfo(const ClassroomExamInfo& other);
    ClassroomExamInfo(ClassroomExamInfo&& other) noexcept;
    ClassroomExamInfo& operator=(const ClassroomExamInfo& other);
    ClassroomExamInfo& operator=(ClassroomExamInfo&& other) noexcept;

    void clear();

    // -1 none, 0 "READY", 1 "START", 2 "COMMIT", 3 "END", 4 "CLOSE"
    int status = -1;
    bool onReOpen = false;     // "onReOpen"
    int examId = -1;           // "examId", -1 for none
    int examTemplateId = -1;   // "examTemplateId", -1 for none
    QString examTypeId;        // "examTypeId"
    QString examTypeName;      // "examTypeName"
    QString selectedTypeName;  // chosen before issuing; becomes examTypeName on start
    int durationSeconds = 0;   // chosen minutes times 60
};

// One paper of the exam list.
struct KTVOCORE_EXPORT ExamContent {
    ExamContent();
    ~ExamContent();
    ExamContent(const ExamContent& other);
    ExamContent& operator=(const ExamContent& other);

    QString title;           // "title"
    int examTemplateId = 0;  // "examTemplateId"
    int questionCount = 0;   // "questionCount"
    double sumScore = 0.0;   // "sumScore"
    bool online = true;      // "online"
    bool deleted = false;    // "deleted"
};

// One exam type.
struct KTVOCORE_EXPORT ExamType {
    ExamType();
    ~ExamType();
    ExamType(const ExamType& other);
    ExamType& operator=(const ExamType& other);

    QString id;    // "id"
    int seq = -1;  // "seq", -1 for none
    QString name;  // "name"
};

// Payload of the exam-list acknowledgements (door exam and self-study exam).
struct KTVOCORE_EXPORT ExamSettingInfo {
    ExamSettingInfo();
    ~ExamSettingInfo();
    ExamSettingInfo(const ExamSettingInfo& other);
    ExamSettingInfo(ExamSettingInfo&& other) noexcept;
    ExamSettingInfo& operator=(const ExamSettingInfo& other);
    ExamSettingInfo& operator=(ExamSettingInfo&& other) noexcept;

    QList<ExamContent> examContents;  // papers that can be issued
    QList<ExamType> examTypes;
};

// The issued paper: the teacher's request and the ready acknowledgements.
struct KTVOCORE_EXPORT LssueExamInfo {
    LssueExamInfo();
    ~LssueExamInfo();
    LssueExamInfo(const LssueExamInfo& other);
    LssueExamInfo& operator=(const LssueExamInfo& other);

    int examTemplateId = -1;  // -1 for none
    int difficultLevel = 0;   // "difficultLevel"
    int questionCount = 0;    // "questionCount"
    double totalScore = 0.0;  // "totalScore"
    int durationTime = 0;     // "durationTime"
    int commitCount = 0;      // "commitCount"
    QString examLessonTitle;  // "examLessonTitle"
    QList<QString> notice;    // "notice"
    QString examTypeId;       // "examTypeId"
};

// One exam record of the lesson.
struct KTVOCORE_EXPORT ExamRecord {
    ExamRecord();
    ~ExamRecord();
    ExamRecord(const ExamRecord& other);
    ExamRecord& operator=(const ExamRecord& other);

    QString examTitle;        // "examTitle"
    int examId = -1;          // "examId", -1 for none
    int examTemplateId = -1;  // "examTemplateId", -1 for none
    QString examTypeId;       // "examTypeId"
    QString examTypeName;     // "examTypeName"
    QString status;           // "status"
    int durationTime = 0;     // "durationTime"
};

// Payload of the exam-record acknowledgement.
struct KTVOCORE_EXPORT ExamRecordInfo {
    ExamRecordInfo();
    ~ExamRecordInfo();
    ExamRecordInfo(const ExamRecordInfo& other);
    ExamRecordInfo(ExamRecordInfo&& other) noexcept;
    ExamRecordInfo& operator=(const ExamRecordInfo& other);
    ExamRecordInfo& operator=(ExamRecordInfo&& other) noexcept;

    QList<ExamRecord> records;
};

// Payload of the committed-list acknowledgement and the status-change events.
struct KTVOCORE_EXPORT ExamCommittedInfo {
    ExamCommittedInfo();
    ~ExamCommittedInfo();
    ExamCommittedInfo(const ExamCommittedInfo& other);
    ExamCommittedInfo(ExamCommittedInfo&& other) noexcept;
    ExamCommittedInfo& operator=(const ExamCommittedInfo& other);
    ExamCommittedInfo& operator=(ExamCommittedInfo&& other) noexcept;

    // Both ids -1, map emptied.
    void clear();

    int examId = -1;              // "examId", -1 for none
    int examTemplateId = -1;      // "examTemplateId", -1 for none
    QMap<QString, bool> userIds;  // "userIds" of the list; "commit" of the events
};

// One correction row.
struct KTVOCORE_EXPORT ExamCorrectingData {
    ExamCorrectingData();
    ~ExamCorrectingData();
    ExamCorrectingData(const ExamCorrectingData& other);
    ExamCorrectingData(ExamCorrectingData&& other) noexcept;
    ExamCorrectingData& operator=(const ExamCorrectingData& other);
    ExamCorrectingData& operator=(ExamCorrectingData&& other) noexcept;

    void clear();

    QString userId;          // "userId"
    QString userName;        // "userName"
    int timeCost = 0;        // "timeCost"
    QString timerCountRaw;   // "timerCountRaw"
    int rightCount = 0;      // "rightCount"
    int wrongCount = 0;      // "wrongCount"
    int partRightCount = 0;  // "partRightCount"
    bool reviewed = false;   // "reviewed"
};

// One page of correction rows ("orx_fbquestion_answer_detail").
struct KTVOCORE_EXPORT ExamCorrectInfo {
    ExamCorrectInfo();
    ~ExamCorrectInfo();
    ExamCorrectInfo(const ExamCorrectInfo& other);
    ExamCorrectInfo(ExamCorrectInfo&& other) noexcept;
    ExamCorrectInfo& operator=(const ExamCorrectInfo& other);
    ExamCorrectInfo& operator=(ExamCorrectInfo&& other) noexcept;

    void clear();

    QString questionId;   // "questionId"
    int total = 0;        // "total": rows of all pages
    int curPageSize = 0;  // "curPageSize"
    QList<ExamCorrectingData> rows;
};

// One answer of a student to a fill-in-blank question.
struct KTVOCORE_EXPORT ExamAnswerInfo {
    ExamAnswerInfo();
    ~ExamAnswerInfo();
    ExamAnswerInfo(const ExamAnswerInfo& other);
    ExamAnswerInfo(ExamAnswerInfo&& other) noexcept;
    ExamAnswerInfo& operator=(const ExamAnswerInfo& other);
    ExamAnswerInfo& operator=(ExamAnswerInfo&& other) noexcept;

    void clear();

    QString answer;            // "answer"
    QString rightAnswer;       // "rightAnswer"
    QString correctionResult;  // "correctionResult"
};

// Payload of the "orx_fbquestion_user_answer" acknowledgement.
struct KTVOCORE_EXPORT UserAnswerInfo {
    UserAnswerInfo();
    ~UserAnswerInfo();
    UserAnswerInfo(const UserAnswerInfo& other);
    UserAnswerInfo(UserAnswerInfo&& other) noexcept;
    UserAnswerInfo& operator=(const UserAnswerInfo& other);
    UserAnswerInfo& operator=(UserAnswerInfo&& other) noexcept;

    void clear();

    QList<ExamAnswerInfo> answers;
};

// Basic data of a fill-in-blank question.
struct KTVOCORE_EXPORT BlankAnswerInfo {
    BlankAnswerInfo();
    ~BlankAnswerInfo();
    BlankAnswerInfo(const BlankAnswerInfo& other);
    BlankAnswerInfo(BlankAnswerInfo&& other) noexcept;
    BlankAnswerInfo& operator=(const BlankAnswerInfo& other);
    BlankAnswerInfo& operator=(BlankAnswerInfo&& other) noexcept;

    void clear();

    QString questionId;        // "questionId"
    bool questionEnd = false;  // "questionEnd"
    QString title;             // "title"
    int submitCount = 0;       // "submitCount"
    int reviewedCount = 0;     // "reviewedCount"
    int allUserCount = 0;      // "allUserCount"
};

// The correction kept for the correction view.
struct KTVOCORE_EXPORT CurrentBlankCorrectInfo {
    CurrentBlankCorrectInfo();
    ~CurrentBlankCorrectInfo();
    CurrentBlankCorrectInfo(const CurrentBlankCorrectInfo& other);
    CurrentBlankCorrectInfo(CurrentBlankCorrectInfo&& other) noexcept;
    CurrentBlankCorrectInfo& operator=(const CurrentBlankCorrectInfo& other);
    CurrentBlankCorrectInfo& operator=(CurrentBlankCorrectInfo&& other) noexcept;

    void clear();
    // The student being corrected; the question members stay.
    void setCurrentUser(const QString& userId, const QString& userName, bool reviewed,
                        int rightCount, int wrongCount, int partRightCount);
    // The question being corrected; the student members stay.
    void updateQuestionBasic(const QString& questionId, bool questionEnd);

    QString questionId;
    bool questionEnd = false;
    bool reviewed = false;
    QString userId;
    QString userName;
    int rightCount = 0;
    int wrongCount = 0;
    int partRightCount = 0;
};

// Exported for a student correction; nothing fills or reads it.
struct KTVOCORE_EXPORT StuCorrectInfo {
    StuCorrectInfo();
    ~StuCorrectInfo();
    StuCorrectInfo(const StuCorrectInfo& other);
    StuCorrectInfo(StuCorrectInfo&& other) noexcept;
    StuCorrectInfo& operator=(const StuCorrectInfo& other);
    StuCorrectInfo& operator=(StuCorrectInfo&& other) noexcept;

    void clear();

    QString firstText;
    QString secondText;
    QList<QString> textList;
};

Q_DECLARE_METATYPE(ClassroomExamInfo)
Q_DECLARE_METATYPE(ExamContent)
Q_DECLARE_METATYPE(ExamType)
Q_DECLARE_METATYPE(ExamSettingInfo)
Q_DECLARE_METATYPE(ExamSettingInfo*)
Q_DECLARE_METATYPE(LssueExamInfo)
Q_DECLARE_METATYPE(ExamRecord)
Q_DECLARE_METATYPE(ExamRecordInfo)
Q_DECLARE_METATYPE(ExamCommittedInfo)
Q_DECLARE_METATYPE(ExamCorrectingData)
Q_DECLARE_METATYPE(ExamCorrectInfo)
Q_DECLARE_METATYPE(ExamAnswerInfo)
Q_DECLARE_METATYPE(UserAnswerInfo)
Q_DECLARE_METATYPE(BlankAnswerInfo)
Q_DECLARE_METATYPE(CurrentBlankCorrectInfo)
Q_DECLARE_METATYPE(StuCorrectInfo)
