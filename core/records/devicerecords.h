#pragma once

#include "ktvocore_global.h"

#include <QMap>
#include <QMetaType>
#include <QString>

// Records of the side services: devices and device names, device-check and
// work-order switches, stream times for event tracking, AI-lesson tips,
// help-centre questions, support tickets and their chat, chat emoticons and
// temporary object-storage credentials. Member order, types and defaults are
// shared with the other libraries.

// The devices of one kind (speaker, camera or microphone).
struct KTVOCORE_EXPORT DeviceInfo {
    DeviceInfo();
    ~DeviceInfo();
    DeviceInfo(const DeviceInfo& other);
    DeviceInfo(DeviceInfo&& other) noexcept;
    DeviceInfo& operator=(const DeviceInfo& other);
    DeviceInfo& operator=(DeviceInfo&& other) noexcept;

    QString currentId;               // "currentid"
    QString currentName;             // "currentname"
    QMap<QString, QString> devices;  // "devices": id to name
};

// Names of the devices in use.
struct KTVOCORE_EXPORT DeviceName {
    DeviceName();
    ~DeviceName();
    DeviceName(const DeviceName& other);
    DeviceName(DeviceName&& other) noexcept;
    DeviceName& operator=(const DeviceName& other);
    DeviceName& operator=(DeviceName&& other) noexcept;

    QString cameraName;      // set by the media bridge
    QString microphoneName;  // set by the media bridge
    QString speakerName;
};

// Device-check and work-order switches.
struct KTVOCORE_EXPORT DeviceRequire {
    DeviceRequire();
    ~DeviceRequire();
    DeviceRequire(const DeviceRequire& other);
    DeviceRequire& operator=(const DeviceRequire& other);

    bool openWorkOrder = false;  // "openWorkOrder"
    // "cpuUtility", "memoryOccupancy", "netDelay", "serverDelay", "cltVersion",
    // "sysVersion", each with its named values
    QMap<QString, QMap<QString, QString>> checkItems;
};

// Stream times of one real-time user, in ms since the epoch.
struct KTVOCORE_EXPORT AgoraStaticInfo {
    AgoraStaticInfo();

    qint64 audioStartMs = 0;
    qint64 audioSuccessMs = 0;
    qint64 videoStartMs = 0;
    qint64 videoSuccessMs = 0;
};

// Tracking values of the lesson.
struct KTVOCORE_EXPORT TrackInfo {
    TrackInfo();
    ~TrackInfo();
    TrackInfo(const TrackInfo& other);
    TrackInfo(TrackInfo&& other) noexcept;
    TrackInfo& operator=(const TrackInfo& other);
    TrackInfo& operator=(TrackInfo&& other) noexcept;

    int eventCount = 0;                       // every fifth increment sends "csa"
    qint64 lastRtcEventMs = 0;                // last join-success or engine-error event
    qint64 socketConnectStartMs = 0;          // connect asked for
    qint64 socketConnectedMs = 0;             // connected; "socket_connect" reports the interval
    QMap<uint, AgoraStaticInfo> streamTimes;  // per real-time uid
};

// Tip texts of AI lessons from the application configuration.
struct KTVOCORE_EXPORT AiTips {
    AiTips();
    ~AiTips();
    AiTips(const AiTips& other);
    AiTips(AiTips&& other) noexcept;
    AiTips& operator=(const AiTips& other);
    AiTips& operator=(AiTips&& other) noexcept;

    QString handsUpTip;      // "AIClassHandsUpTip"
    QString switchThemeTip;  // "AIClassSwitchThemeTip"
};

// One question of the help centre.
struct KTVOCORE_EXPORT CommonQuestion {
    CommonQuestion();
    ~CommonQuestion();
    CommonQuestion(const CommonQuestion& other);
    CommonQuestion& operator=(const CommonQuestion& other);

    // id -1 (a fresh record has 0), texts emptied.
    void clear();

    int id = 0;       // "id"
    QString title;    // "title"
    QString content;  // "content"
    QString img;      // "img"
};

// One confirmation category of a support ticket.
struct KTVOCORE_EXPORT ConfirmCategoryInfo {
    ConfirmCategoryInfo();
    ~ConfirmCategoryInfo();
    ConfirmCategoryInfo(const ConfirmCategoryInfo& other);
    ConfirmCategoryInfo(ConfirmCategoryInfo&& other) noexcept;
    ConfirmCategoryInfo& operator=(const ConfirmCategoryInfo& other);
    ConfirmCategoryInfo& operator=(ConfirmCategoryInfo&& other) noexcept;

    // id -1 (a fresh record has 0), name emptied.
    void clear();

    int id = 0;
    QString name;  // "name"
};

// Parameters of the chat page of a support ticket.
struct KTVOCORE_EXPORT WorkOrderChatInfo {
    WorkOrderChatInfo();
    ~WorkOrderChatInfo();
    WorkOrderChatInfo(const WorkOrderChatInfo& other);
    WorkOrderChatInfo& operator=(const WorkOrderChatInfo& other);

    int ticketId = -1;  // "ticketId", -1 for none
    QString groupId;    // "groupId"
    int state = -1;     // "state", -1 for none
};

// Detail of one support ticket.
struct KTVOCORE_EXPORT GetTicketInfo {
    GetTicketInfo();
    ~GetTicketInfo();
    GetTicketInfo(const GetTicketInfo& other);
    GetTicketInfo(GetTicketInfo&& other) noexcept;
    GetTicketInfo& operator=(const GetTicketInfo& other);
    GetTicketInfo& operator=(GetTicketInfo&& other) noexcept;

    WorkOrderChatInfo chatInfo;
    QString userName;      // "userName"
    int categoryId = 0;    // "categoryId"
    QString categoryName;  // "categoryName"
    QString description;   // "description"
    qint64 createdAt = 0;  // "createdAt"
};

// A ticket whose result the user has not confirmed yet.
struct KTVOCORE_EXPORT UnconfirmTicketInfo {
    UnconfirmTicketInfo();
    ~UnconfirmTicketInfo();
    UnconfirmTicketInfo(const UnconfirmTicketInfo& other);
    UnconfirmTicketInfo(UnconfirmTicketInfo&& other) noexcept;
    UnconfirmTicketInfo& operator=(const UnconfirmTicketInfo& other);
    UnconfirmTicketInfo& operator=(UnconfirmTicketInfo&& other) noexcept;

    // ticketId -1 (a fresh record has 0), texts emptied.
    void clear();

    int ticketId = 0;      // "ticketId"
    QString lessonUid;     // "lessonUid"
    QString categoryName;  // "qcategoryName"
    QString resultName;    // "qresultName"
    QString createTime;    // "createTime"
};

// The work-order pattern of the application configuration.
struct KTVOCORE_EXPORT PatternData {
    PatternData();
    ~PatternData();
    PatternData(const PatternData& other);
    PatternData(PatternData&& other) noexcept;
    PatternData& operator=(const PatternData& other);
    PatternData& operator=(PatternData&& other) noexcept;

    // Unusable unless both texts are set.
    bool isEmpty() const;

    QString pattern;     // "pattern"
    QString patternTip;  // "patternTip"
};

// One chat emoticon.
struct KTVOCORE_EXPORT ChatEmotion {
    ChatEmotion();
    ~ChatEmotion();
    ChatEmotion(const ChatEmotion& other);
    ChatEmotion& operator=(const ChatEmotion& other);

    void clear();
    // Both ids above 0 and some content.
    bool isValid() const;

    int id = 0;              // "id"
    int seriesId = 0;        // "seriesId"
    QString content;         // "content"
    QString previewContent;  // "previewContent"
    QString alt;             // "alt"
};

// An emoticon series.
struct KTVOCORE_EXPORT ChatEmotionInfo {
    ChatEmotionInfo();
    ~ChatEmotionInfo();
    ChatEmotionInfo(const ChatEmotionInfo& other);
    ChatEmotionInfo(ChatEmotionInfo&& other) noexcept;
    ChatEmotionInfo& operator=(const ChatEmotionInfo& other);
    ChatEmotionInfo& operator=(ChatEmotionInfo&& other) noexcept;

    int seriesId = 0;
    QString name;
};

// Temporary object-storage credentials and the target of one upload. Holds
// secrets: never log or show accessKeySecret or securityToken.
struct KTVOCORE_EXPORT OssInfo {
    OssInfo();
    ~OssInfo();
    OssInfo(const OssInfo& other);
    OssInfo(OssInfo&& other) noexcept;
    OssInfo& operator=(const OssInfo& other);
    OssInfo& operator=(OssInfo&& other) noexcept;

    QString reservedText;
    QString accessKeyId;         // "accessKeyId"
    QString accessKeySecret;     // "accessKeySecret"
    QString endpoint;            // "endpoint", or built from "region"
    QString bucket;              // "bucket"
    QString fileName;            // "fileName"
    QString securityToken;       // "securityToken"
    QString videoId;             // "videoId"
    QString accelerateEndpoint;  // built by the image uploader
};

Q_DECLARE_METATYPE(DeviceInfo)
Q_DECLARE_METATYPE(DeviceName)
Q_DECLARE_METATYPE(DeviceRequire)
Q_DECLARE_METATYPE(AgoraStaticInfo)
Q_DECLARE_METATYPE(TrackInfo)
Q_DECLARE_METATYPE(AiTips)
Q_DECLARE_METATYPE(CommonQuestion)
Q_DECLARE_METATYPE(ConfirmCategoryInfo)
Q_DECLARE_METATYPE(WorkOrderChatInfo)
Q_DECLARE_METATYPE(GetTicketInfo)
Q_DECLARE_METATYPE(UnconfirmTicketInfo)
Q_DECLARE_METATYPE(PatternData)
Q_DECLARE_METATYPE(ChatEmotion)
Q_DECLARE_METATYPE(ChatEmotionInfo)
Q_DECLARE_METATYPE(OssInfo)
