#pragma once

#include "ktvocore_global.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

// Own or a user's device flags; also the payload of the device-state event.
struct KTVOCORE_EXPORT DeviceState {
    DeviceState();

    bool audio = true;
    bool video = true;
    bool network = true;
};

class KtUserInfo;

// Light user record of the voice events; converts to and from KtUserInfo.
struct KTVOCORE_EXPORT KtSimpleUserInfo {
    KtSimpleUserInfo();
    KtSimpleUserInfo(const KtSimpleUserInfo& other);
    KtSimpleUserInfo(KtSimpleUserInfo&& other) noexcept;
    ~KtSimpleUserInfo();
    KtSimpleUserInfo& operator=(const KtSimpleUserInfo& other);
    KtSimpleUserInfo& operator=(KtSimpleUserInfo&& other) noexcept;

    // Takes onTable, onRtVoice, robot, userId, name and avatar of the user.
    KtSimpleUserInfo& operator=(const KtUserInfo& user);

    bool onTable = false;
    bool onRtVoice = false;
    bool robot = false;
    QString userId;
    QString name;
    QString avatar;
};

// One participant of a lesson. A QObject for historical reasons, but used as a
// value: every copy is an independent object without a parent.
class KTVOCORE_EXPORT KtUserInfo : public QObject {
    Q_OBJECT

public:
    KtUserInfo();
    KtUserInfo(const KtUserInfo& other);
    ~KtUserInfo() override;

    // Copies the record's members; parent and object name stay as they are.
    KtUserInfo& operator=(const KtUserInfo& other);
    // Copies only the six members of the light record.
    KtUserInfo& operator=(const KtSimpleUserInfo& simple);

    // Same user: ids equal ignoring case. Nothing else is compared.
    bool operator==(const KtUserInfo& other) const;

    bool online = false;
    bool onMic = true;
    bool onVideo = true;
    bool onChat = false;
    bool onTable = false;
    bool onRtVoice = false;
    bool handsUp = false;
    bool robot = false;
    int coinCount = 0;
    int thumbUp = 0;
    int groupSeq = 0;
    int x = 0;
    int y = 0;
    int teacherRealmGroupSeq = 0;
    int tutorRealmGroupSeq = 0;
    float scaleLeft = 0;
    float scaleTop = 0;
    float scaleWidth = 0;
    float scaleHeight = 0;
    DeviceState deviceState;
    QString position;
    QString userId;
    QString name;
    QString role;
    QString roleName;
    QString avatar;
    QString groupName;
    QString clientRoleText;
    QString tutorId;
    QString sessionId;
    QString teacherRealmGroupName;
    QString tutorRealmGroupName;
    QString ua;
    QString occupyStatus;
    qint64 spareNumber = 0;
    QString praiseCountMap;
    // AI lessons: the user's recorded video and how far the lesson is into it
    // (ms), as the AI-media instructions give them.
    QString liveVideoUrl;
    qint64 liveProgress = 0;

private:
    void copyMembers(const KtUserInfo& other);
};

Q_DECLARE_METATYPE(DeviceState)
Q_DECLARE_METATYPE(KtUserInfo)
