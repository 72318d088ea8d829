// Shared media and the class timer: the floating player that every client
// follows, the countdown timer, and the picture-chat switch.
#include "core/csocketcontrol.h"
#include "core/csocketcontrolimpl.h"
#include "core/messagereaders.h"
#include "core/sessionthread.h"
#include "records/coursewarerecords.h"

#include <QDebug>

using namespace KtVoSocket;

namespace {

// Which keys a media event carries.
enum MediaKeys : unsigned {
    // Each group of keys is one bit, so groups are combined with | and tested with &. Source |
    // Paused is 1 + 4 = 5, which reads the address, the name and the paused flag but no position
    // or size.
    Source = 1u << 0,    // "mediaUrl", "mediaName"
    Geometry = 1u << 1,  // "left", "top", "width", "height", "fullScreen"
    Paused = 1u << 2,    // "paused"
    Progress = 1u << 3,  // "mediaProgress", "mediaProgressMillis"
};

// Fills only the keys of the event; the rest keep the record's defaults (a
// new record is paused, so only "open_media" can start unpaused).
void mediaEvent(const sio::message::ptr& data, unsigned keys, SignalEventType code) {
    if (!isObject(data)) return;
    auto* media = new MediaInfo();
    // Read for every event, whatever the mask, so that the receiver knows which media is meant.
    media->mediaId = readString(data, "mediaId");
    if (keys & Source) {
        media->mediaUrl = readString(data, "mediaUrl");
        media->mediaName = readString(data, "mediaName");
    }
    // With keys equal to Geometry, that is 2, the test for Source gives 2 & 1 = 0 and is skipped,
    // while 2 & 2 is not zero and this block runs.
    if (keys & Geometry) {
        media->left = readDouble(data, "left");
        media->top = readDouble(data, "top");
        media->width = readDouble(data, "width");
        media->height = readDouble(data, "height");
        media->fullScreen = readBool(data, "fullScreen");
    }
    // Without this bit the flag keeps its default, so even a resume event carries a record marked
    // as paused. The receiver must go by the code there and not by the flag.
    if (keys & Paused) media->paused = readBool(data, "paused");
    // The two progress values are read separately; neither is calculated from the other.
    if (keys & Progress) {
        media->mediaProgress = readInt(data, "mediaProgress");
        media->mediaProgressMillis = readInt(data, "mediaProgressMillis");
    }
    raiseCode(code, QString(), 0, media);
}

void remainTimeEvent(const sio::message::ptr& data, SignalEventType code) {
    if (!isObject(data)) return;
    // The time travels as the number of the code, without a record: a remainTime of 90 raises the
    // code with 90. The number is thus a value here and not a result such as the -1 of a refused
    // chat request.
    raiseCode(code, QString(), static_cast<int>(readInt(data, "remainTime")), nullptr);
}

// Only a successful reply with data carries the remaining time; a failure
// is left to the common check's log.
void timerAck(const sio::message::list& ack, const char* label, SignalEventType code) {
    bool success = false;
    QString desc;
    const sio::message::ptr data = CSocketControlImpl::parseCommonAck(label, ack, success, desc);
    // A reply without data raises nothing, so the receiver keeps the timer state it had.
    if (!data) return;
    // Passed in the same form as in remainTimeEvent, so answers and events can be read alike.
    raiseCode(code, QString(), static_cast<int>(readInt(data, "remainTime")), nullptr);
}

}  // namespace

// The answer to the own request has a code of its own, apart from TIMER_PAUSE, which
// on_timer_pause_event raises for the server's event.
void CSocketControlImpl::on_timer_pause_ack(const sio::message::list& ack) {
    timerAck(ack, "on_timer_pause_ack", SignalEventType::TIMER_PAUSE_ACK);
}

void CSocketControlImpl::on_timer_continue_ack(const sio::message::list& ack) {
    timerAck(ack, "on_timer_continue_ack", SignalEventType::TIMER_CONTINUE_ACK);
}

void CSocketControlImpl::on_stu_pic_chat_switch_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_stu_pic_chat_switch_event";
    // Without the key no switch signal goes out, so that a missing value is not taken for "off".
    if (hasKey(data, "stuPicChatSwitchOn"))
        emitOnSession(&CSocketControl::sigStuPicChatSwitch, readBool(data, "stuPicChatSwitchOn"));
    // The event is relayed to the chat page whether or not the key was there, after the switch
    // signal and under its own name.
    on_chat_message_event(name, data, needAck, ackResp);
}

void CSocketControlImpl::on_open_media_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_open_media_event";
    // The only event that asks for all groups, and the only one that reads the address, the name
    // and the paused flag.
    mediaEvent(data, Source | Geometry | Paused | Progress, SignalEventType::OPEN_MEDIA);
}

void CSocketControlImpl::on_refresh_media_progress_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_refresh_media_progress_event";
    mediaEvent(data, Progress, SignalEventType::REFRESH_MEDIA_PROGRESS);
}

void CSocketControlImpl::on_pause_media_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_pause_media_event";
    // The mask has no Paused bit: the code itself says that the media is paused, and the message
    // adds where playback stands.
    mediaEvent(data, Progress, SignalEventType::PAUSE_MEDIA);
}

void CSocketControlImpl::on_resume_media_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_resume_media_event";
    mediaEvent(data, Progress, SignalEventType::RESUME_MEDIA);
}

void CSocketControlImpl::on_adjust_media_position_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_adjust_media_position_event";
    // The progress fields keep their defaults here and must not be taken as a playback position.
    mediaEvent(data, Geometry, SignalEventType::ADJUST_MEDIA_POSITION);
}

void CSocketControlImpl::on_close_media_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_close_media_event";
    // An empty mask leaves mediaId as the only field read.
    mediaEvent(data, 0, SignalEventType::CLOSE_MEDIA);
}

void CSocketControlImpl::on_timer_begin_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_timer_begin_event";
    // This and the pause and continue events need an object as body; anything else is dropped in
    // remainTimeEvent.
    remainTimeEvent(data, SignalEventType::TIMER_BEGIN);
}

void CSocketControlImpl::on_timer_pause_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_timer_pause_event";
    remainTimeEvent(data, SignalEventType::TIMER_PAUSE);
}

void CSocketControlImpl::on_timer_continue_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_timer_continue_event";
    remainTimeEvent(data, SignalEventType::TIMER_CONTINUE);
}

void CSocketControlImpl::on_timer_complete_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_timer_complete_event";
    // The body is not looked at, so the code is raised whatever arrives. The same holds for
    // on_timer_close_event.
    raiseCode(SignalEventType::TIMER_COMPLETE);
}

void CSocketControlImpl::on_timer_close_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_timer_close_event";
    raiseCode(SignalEventType::TIMER_CLOSE);
}
