#pragma once

#include "ktvocore_global.h"
#include "records/ktuserinfo.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

// Parameters of the real-time channel; the media bridge will not join when
// both roomId and uid are 0.
struct KTVOCORE_EXPORT RtcRoomInfo {
    RtcRoomInfo();
    RtcRoomInfo(const RtcRoomInfo& other);
    RtcRoomInfo(RtcRoomInfo&& other) noexcept;
    ~RtcRoomInfo();
    RtcRoomInfo& operator=(const RtcRoomInfo& other);
    RtcRoomInfo& operator=(RtcRoomInfo&& other) noexcept;

    int roomId = 0;
    int uid = 0;  // low 32 bits of the server's number
    QString appId;
    QString token;
    QString reservedText;  // keeps the layout; no message fills it
};

// Live push address.
struct KTVOCORE_EXPORT LivePushInfo {
    LivePushInfo();
    LivePushInfo(const LivePushInfo& other);
    LivePushInfo(LivePushInfo&& other) noexcept;
    ~LivePushInfo();
    LivePushInfo& operator=(const LivePushInfo& other);
    LivePushInfo& operator=(LivePushInfo&& other) noexcept;

    QString liveSupplier;
    QString livepushUrl;
    QString pushUrlOverride;  // used instead of livepushUrl when not empty
    QList<QString> resolveIps;
};

// Meta data of a recorded (imitation) live lesson.
struct KTVOCORE_EXPORT AiLessonLiveMeta {
    AiLessonLiveMeta();
    AiLessonLiveMeta(const AiLessonLiveMeta& other);
    AiLessonLiveMeta(AiLessonLiveMeta&& other) noexcept;
    ~AiLessonLiveMeta();
    AiLessonLiveMeta& operator=(const AiLessonLiveMeta& other);
    AiLessonLiveMeta& operator=(AiLessonLiveMeta&& other) noexcept;

    qint64 rtcLecturerUid = 0;
    QString recordDegree;
    QString liveVideoUrl;
    qint64 liveProgress = 0;
};

// One group of connected users.
struct KTVOCORE_EXPORT StudentGroup {
    StudentGroup();
    StudentGroup(const StudentGroup& other);
    StudentGroup(StudentGroup&& other) noexcept;
    ~StudentGroup();
    StudentGroup& operator=(const StudentGroup& other);
    StudentGroup& operator=(StudentGroup&& other) noexcept;

    bool onMic = false;
    bool onVideo = false;
    bool onChat = false;
    int seq = 0;
    int spareNumber = 0;  // keeps the layout; no message fills it
    QString name;
    QString aliasName;
    // Not owned: the signalling library allocates the users and the receiver
    // of the group list frees them. Copies share the pointers.
    QList<KtUserInfo*> students;
};

// Ids of the users on stage and in voice connection, for the student list.
struct KTVOCORE_EXPORT StuStatusStatistics {
    StuStatusStatistics();
    StuStatusStatistics(const StuStatusStatistics& other);
    StuStatusStatistics(StuStatusStatistics&& other) noexcept;
    ~StuStatusStatistics();
    StuStatusStatistics& operator=(const StuStatusStatistics& other);
    StuStatusStatistics& operator=(StuStatusStatistics&& other) noexcept;

    // on: add the id once; off: remove every occurrence. Exact comparison.
    void updateOnTableUserList(const QString& userId, bool on);
    void updateLianmaiUserList(const QString& userId, bool on);

    // A user with an empty id changes nothing.
    void updateStatistics(const KtSimpleUserInfo& user);
    void updateStatistics(const KtUserInfo& user);
    void updateStatistics(const QList<KtSimpleUserInfo>& users);
    void updateStatistics(const QList<KtUserInfo>& users);
    void updateStatistics(const QList<KtUserInfo*>& users);
    void updateStatistics(const QList<StudentGroup>& groups);
    // Stage list only: the first ids go on, the second ones off.
    void updateStatistics(const QStringList& onIds, const QStringList& offIds);

    void clear();

    QStringList onTableUserIds;
    QStringList rtVoiceUserIds;
};

// The current lesson.
struct KTVOCORE_EXPORT CourseInfo {
    CourseInfo();
    CourseInfo(const CourseInfo& other);
    CourseInfo(CourseInfo&& other);
    ~CourseInfo();
    CourseInfo& operator=(const CourseInfo& other);
    CourseInfo& operator=(CourseInfo&& other);

    // Forgets the lesson ids only; everything else stays.
    void clear();

    bool showStartBtn = false;
    bool showFinishBtn = false;
    bool showSwitchTutorBtn = false;
    bool aiLessonNeedUpload = false;
    bool isGrindingScenario = false;
    bool flexibleRoom = false;
    int stuCount = 0;
    int signOnCount = 0;
    int userListState = 0;
    int totalPage = 0;
    int playType = 0;
    int classType = 2;
    int courseMark = 0;
    int grindingScenario = 0;
    int classId = 0;
    int lessonId = 0;
    int reserved17 = 0;  // sent as "eduLessonId"; nothing fills it
    int enterTime = 0;
    QString enterParams;
    QString prodId;
    QString lessonName;
    QString progress = QStringLiteral("PRE_LESSON");
    QString realmStage = QStringLiteral("LESSON_NOT_START");
    QString holderName;
    LivePushInfo livePush;
    RtcRoomInfo rtcRoom;
    KtUserInfo teacher;
    DeviceState deviceState;
    KtUserInfo tutor;
    QList<KtUserInfo> tutors;
    AiLessonLiveMeta aiLiveMeta;
    QList<KtUserInfo> onTableUsers;
    QList<KtUserInfo> onWallUsers;
    StuStatusStatistics stuStatus;
};

Q_DECLARE_METATYPE(StudentGroup)
