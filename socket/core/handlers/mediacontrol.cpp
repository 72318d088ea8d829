// Voice, microphone and camera control: the real-time voice of students, the
// students' microphones and cameras, and the class holder's own devices;
// events and acknowledgements.
#include "core/csocketcontrol.h"
#include "core/csocketcontrolimpl.h"
#include "core/messagereaders.h"
#include "core/records/usermediaswitchinfo.h"
#include "core/sessionthread.h"
#include "records/courseinfo.h"
#include "records/grouprecords.h"
#include "records/ktglobal.h"
#include "records/ktuserinfo.h"
#include "session/ktvocore.h"

#include <QDebug>
#include <QList>

using namespace KtVoSocket;

namespace {

enum class Device { Mic, Video };

UserMediaSwitchInfo* newSwitch(Device device, bool off) {
    auto* info = new UserMediaSwitchInfo();
    info->off = off;
    // Both kinds carry the same value; the versioned microphone events too.
    if (device == Device::Mic) {
        info->subscribeType = static_cast<int>(KtGlobal::SubscribeType::AUDIO);
        info->mediaType = static_cast<int>(KtGlobal::MediaType::MIC);
    } else {
        info->subscribeType = static_cast<int>(KtGlobal::SubscribeType::VIDEO);
        info->mediaType = static_cast<int>(KtGlobal::MediaType::VIDEO);
    }
    return info;
}

void raiseSwitch(UserMediaSwitchInfo* info) {
    raiseCode(SignalEventType::USER_MIC_VIDEO_CHANGED, QString(), 0, info);
}

// A student event: the users of `idsKey` in the event's group.
void studentEvent(const sio::message::ptr& data, Device device, bool off) {
    if (!isObject(data)) return;
    UserMediaSwitchInfo* info = newSwitch(device, off);
    info->groupSeq = static_cast<int>(readInt(data, "groupSeq"));
    info->role = QStringLiteral("STUDENT");
    CSocketControlImpl::parseStringList(member(data, off ? "offUsers" : "onUsers"), info->userIds);
    raiseSwitch(info);
}

// The server switches the class holder's device: the tutor before and after
// the lesson, the teacher during it; only once the lesson has been started.
// The lesson state is the session thread's to read.
void holderEvent(Device device, bool off) {
    inSession([device, off] {
        const CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
        if (course.realmStage != QLatin1String("LESSON_STARTED")) return;
        auto* info = newSwitch(device, off);
        const QString progress = course.progress;
        if (progress == QLatin1String("PRE_LESSON") || progress == QLatin1String("AFTER_LESSON")) {
            info->userIds.append(course.tutor.userId);
            info->role = QStringLiteral("TUTOR");
        } else if (progress == QLatin1String("IN_LESSON")) {
            info->userIds.append(course.teacher.userId);
            info->role = QStringLiteral("TEACHER");
        }
        raiseSwitch(info);
    });
}

// The voice users of an event; null when the event lists none.
QList<KtSimpleUserInfo>* voiceUsers(const sio::message::ptr& data, const char* key, bool onVoice) {
    QList<KtSimpleUserInfo>* users = nullptr;
    for (const sio::message::ptr& element : elements(readArray(data, key))) {
        KtSimpleUserInfo user;
        CSocketControlImpl::parseSimpleUserInfo(element, user);
        user.onRtVoice = onVoice;
        if (!users) users = new QList<KtSimpleUserInfo>();
        users->append(user);
    }
    return users;
}

// A student acknowledgement: only a successful reply with data says who.
void studentAck(const sio::message::list& ack, const char* label, Device device, bool off) {
    bool success = false;
    QString desc;
    const sio::message::ptr data = CSocketControlImpl::parseCommonAck(label, ack, success, desc);
    if (!data) return;
    UserMediaSwitchInfo* info = newSwitch(device, off);
    info->groupSeq = -1;
    info->role = QStringLiteral("STUDENT");
    CSocketControlImpl::parseStringList(member(data, off ? "offUsers" : "onUsers"), info->userIds);
    raiseSwitch(info);
}

}  // namespace

// The request has already listed the invited user as voice-connected; the
// users the server names here ("appletUserIds": they attend in the mini
// program, which has no voice link) come off that list again.
void CSocketControlImpl::on_open_rt_voice_ack(const sio::message::list& ack, int groupSeq) {
    auto* info = new AppletUserIdsInfo();
    info->requestValue = groupSeq;
    bool success = false;
    QString desc;
    const sio::message::ptr data = parseCommonAck("on_open_rt_voice_ack", ack, success, desc);
    for (const sio::message::ptr& element : elements(readArray(data, "appletUserIds")))
        info->appletUserIds.append(toText(element));
    inSession([info, success, desc] {
        StuStatusStatistics& voice = CKtVoCore::instance()->m_courseInfo.stuStatus;
        for (const QString& id : info->appletUserIds) voice.updateLianmaiUserList(id, false);
        CSocketControl* control = CSocketControl::instance();
        Q_EMIT control->sigUserCurrentStatusChanged(false, QString());
        Q_EMIT control->sigSignalResponse(SignalEventType::OPEN_RT_VOICE_ACK, desc,
                                          success ? 0 : -1, info);
    });
}

void CSocketControlImpl::on_close_rt_voice_ack(const sio::message::list& ack) {
    bool success = false;
    QString desc;
    parseCommonAck("on_close_rt_voice_ack", ack, success, desc);
    emitOnSession(&CSocketControl::sigUserCurrentStatusChanged, false, QString());
    raiseCode(SignalEventType::CLOSE_RT_VOICE_ACK, desc, success ? 0 : -1, nullptr);
}

void CSocketControlImpl::on_off_user_mic_ack(const sio::message::list& ack) {
    studentAck(ack, "on_off_user_mic_ack", Device::Mic, true);
}

void CSocketControlImpl::on_on_user_mic_ack(const sio::message::list& ack) {
    studentAck(ack, "on_on_user_mic_ack", Device::Mic, false);
}

void CSocketControlImpl::on_off_user_video_ack(const sio::message::list& ack) {
    studentAck(ack, "on_off_user_video_ack", Device::Video, true);
}

void CSocketControlImpl::on_on_user_video_ack(const sio::message::list& ack) {
    studentAck(ack, "on_on_user_video_ack", Device::Video, false);
}

// The class holder's own device requests: the events that follow say it all.
void CSocketControlImpl::on_off_teacher_mic_ack(const sio::message::list& ack) {}
void CSocketControlImpl::on_on_teacher_mic_ack(const sio::message::list& ack) {}
void CSocketControlImpl::on_off_teacher_video_ack(const sio::message::list& ack) {}
void CSocketControlImpl::on_on_teacher_video_ack(const sio::message::list& ack) {}

void CSocketControlImpl::on_off_user_mic_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_off_user_mic_event";
    studentEvent(data, Device::Mic, true);
}

void CSocketControlImpl::on_on_user_mic_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_on_user_mic_event";
    studentEvent(data, Device::Mic, false);
}

void CSocketControlImpl::on_off_user_video_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_off_user_video_event";
    studentEvent(data, Device::Video, true);
}

void CSocketControlImpl::on_on_user_video_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_on_user_video_event";
    studentEvent(data, Device::Video, false);
}

void CSocketControlImpl::on_off_teacher_mic_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_off_teacher_mic_event";
    holderEvent(Device::Mic, true);
}

void CSocketControlImpl::on_on_teacher_mic_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_on_teacher_mic_event";
    holderEvent(Device::Mic, false);
}

void CSocketControlImpl::on_off_teacher_video_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_off_teacher_video_event";
    holderEvent(Device::Video, true);
}

void CSocketControlImpl::on_on_teacher_video_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_on_teacher_video_event";
    holderEvent(Device::Video, false);
}

void CSocketControlImpl::on_open_rt_voice_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_open_rt_voice_event";
    raiseCode(SignalEventType::OPEN_RT_VOICE, QString(), 0,
              voiceUsers(data, "openRTVoiceUserInfos", true));
}

void CSocketControlImpl::on_close_rt_voice_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_close_rt_voice_event";
    raiseCode(SignalEventType::CLOSE_RT_VOICE, QString(), 0,
              voiceUsers(data, "closeRTVoiceUserInfos", false));
}
