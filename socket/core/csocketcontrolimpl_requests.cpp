// Core classroom requests: lesson control, stage and wall, microphones and
// cameras, voice connection, praise, hands up, shared media, the class timer,
// roll call, chat switches, goods list, ranks, the little blackboard and
// screenshots. Each logs, builds its arguments key by key and emits with its
// acknowledgement handler; the whiteboard requests and the page relays are in
// their own files.
#include "core/csocketcontrol.h"
#include "core/csocketcontrolimpl.h"
#include "core/csocketcontrolimpl_requests_util.h"
#include "core/messageconvert.h"
#include "core/messagereaders.h"
#include "core/sessionthread.h"
#include "core/signalpayloads.h"
#include "net/logredaction.h"
#include "session/ktvocore.h"

#include <QDebug>
#include <QJsonObject>

using namespace KtVoSocket::Requests;

namespace {

// {"userId": id} when the id is not empty, else {"groupSeq": seq}.
sio::message::ptr userOrGroup(const QString& userId, int groupSeq) {
    // The user wins when both are given: ("u1", 3) becomes {"userId":"u1"}, and ("", 0) becomes
    // {"groupSeq":0}. Group 0 is an ordinary value here. Callers reject the case where neither is
    // set before they get here.
    sio::message::ptr body = object();
    if (!userId.isEmpty())
        put(body, "userId", text(userId));
    else
        put(body, "groupSeq", integer(groupSeq));
    return body;
}

// The position object shared by onWall and movePosition. The text in where is "wall" or "table",
// the same two values parseUserInfo recognises when a user's place comes back from the server.
sio::message::ptr wallPosition(const char* where, const UserOnWallPos& pos) {
    sio::message::ptr p = object();
    put(p, "position", text(QLatin1String(where)));
    put(p, "x", integer(pos.x));
    put(p, "y", integer(pos.y));
    put(p, "scaleLeft", number(pos.scaleLeft));
    put(p, "scaleTop", number(pos.scaleTop));
    put(p, "scaleWidth", number(pos.scaleWidth));
    put(p, "scaleHeight", number(pos.scaleHeight));
    return p;
}

// A media coordinate as the server keeps it: text, 6 significant digits.
sio::message::ptr coordinate(double v) {
    // QString::number ignores the system locale, so the decimal separator is a point on each
    // machine. 0.123456789 becomes "0.123457", 0.5 stays "0.5", and a value of seven or more
    // integer digits switches to exponent form: 1234567 becomes "1.23457e+06".
    return text(QString::number(v, 'g', 6));
}

// Used by openMedia and adjustMediaPosition, so both send the box under the same keys and in the
// same text form.
void putMediaBox(const sio::message::ptr& body, const MediaInfo& media) {
    put(body, "left", coordinate(media.left));
    put(body, "top", coordinate(media.top));
    put(body, "width", coordinate(media.width));
    put(body, "height", coordinate(media.height));
}

// A roll-call filter: null when empty.
sio::message::ptr filterText(const QString& value) {
    // The key stays in the body with a null value, which is not the same to a receiver as an empty
    // string or an absent key.
    return value.isEmpty() ? null() : text(value);
}

}  // namespace

// ---- Init-connect, room parameters and lecturer status

void CSocketControlImpl::initConnect(bool inLesson) {
    qDebug() << "socket request: init_connect bZuvevozgRequest:" << inLesson;
    // The flag is not part of the request, whose body is empty. It is stored before the emit, so
    // whatever runs on the reply already finds the value belonging to this request.
    m_inLessonRequest = inLesson;
    emitEvent("init_connect", object(), ackTo(this, &CSocketControlImpl::on_init_connect_ack));
}

// Sends the same event as initConnect but leaves m_inLessonRequest alone and routes the reply to a
// handler of its own.
void CSocketControlImpl::singleRequestInitConnect() {
    qDebug() << "socket request: singleRequestInitConnect";
    emitEvent("init_connect", object(),
              ackTo(this, &CSocketControlImpl::on_single_request_init_connect_ack));
}

void CSocketControlImpl::getCurrentUserConnect(const QString& realm) {
    qDebug() << "socket request: current_user_connect" << realm;
    sio::message::ptr body = object();
    put(body, "realm", text(realm));
    emitEvent("current_user_connect", body,
              ackTo(this, &CSocketControlImpl::on_current_user_connect_ack));
}

// The request is identical to that of getCurrentUserConnect; only the acknowledgement handler
// differs, and with it what is done with the returned users.
void CSocketControlImpl::refreshCurrentUserConnect(const QString& realm) {
    qDebug() << "socket request: refreshCurrentUserConnect" << realm;
    sio::message::ptr body = object();
    put(body, "realm", text(realm));
    emitEvent("current_user_connect", body,
              ackTo(this, &CSocketControlImpl::on_refresh_current_user_connect_ack));
}

void CSocketControlImpl::getRtcRoomParam() {
    qDebug() << "socket request: rtc_room_param";
    emitEvent("rtc_room_param", object(), ackTo(this, &CSocketControlImpl::on_rtc_room_param_ack));
}

void CSocketControlImpl::lecturerStatus() {
    // The clock re-base is only worth something from a live connection.
    if (!isOpened()) return;
    emitEvent("lecturer_status", object(),
              ackTo(this, &CSocketControlImpl::on_lecturer_status_ack));
}

// ---- Lesson control and tutor switching

void CSocketControlImpl::pushAddr() {
    qDebug() << "socket request: pushAddr";
    // No body is passed here, while obtainMastery and its neighbours pass an empty object. These
    // are two different inputs to emitEvent, so keep the form each event already uses when copying
    // a request.
    emitEvent("push_addr", nullptr, ackTo(this, &CSocketControlImpl::on_push_addr_ack));
}

void CSocketControlImpl::obtainMastery() {
    qDebug() << "socket request: obtainMastery";
    emitEvent("obtain_mastery", object(), ackTo(this, &CSocketControlImpl::on_obtain_mastery_ack));
}

void CSocketControlImpl::startLesson() {
    qDebug() << "socket request: startLesson";
    emitEvent("start_lesson", object(), ackTo(this, &CSocketControlImpl::on_start_lesson_ack));
}

void CSocketControlImpl::endLesson() {
    qDebug() << "socket request: endLesson";
    emitEvent("end_lesson", object(), ackTo(this, &CSocketControlImpl::on_end_lesson_ack));
}

void CSocketControlImpl::closeRoom() {
    qDebug() << "socket request: closeRoom";
    emitEvent("close_room", object(), ackTo(this, &CSocketControlImpl::on_close_room_ack));
}

void CSocketControlImpl::switchToTutor() {
    qDebug() << "socket request: switchToTutor";
    emitEvent("switch_to_tutor", object(),
              ackTo(this, &CSocketControlImpl::on_switch_to_tutor_ack));
}

void CSocketControlImpl::agreeSwitchToTutor() {
    qDebug() << "socket request: agreeSwitchToTutor";
    emitEvent("agree_switch_to_tutor", object(),
              ackTo(this, &CSocketControlImpl::on_agree_switch_to_tutor_ack));
}

void CSocketControlImpl::currentActivity() {
    qDebug() << "socket request: currentActivity";
    emitEvent("current_activity", nullptr,
              ackTo(this, &CSocketControlImpl::on_current_activity_ack));
}

void CSocketControlImpl::teacherResolution() {
    qDebug() << "socket request: teacherResolution";
    sio::message::ptr body = object();
    // The outer event asks the server to relay; the event the other members of the room receive is
    // the one named in eventName.
    put(body, "eventName", text(QStringLiteral("teacher_resolution")));
    put(body, "client", text(QStringLiteral("QT")));
    emitEvent("emit_to_room_without_self", body, ackTo(this, &CSocketControlImpl::on_common_ack));
}

// ---- Stage and video wall

void CSocketControlImpl::onTable(QString userId, int groupSeq) {
    qDebug() << "socket request: onTable-" << userId << groupSeq;
    // A user id makes any groupSeq acceptable, since the group is then not sent. Without one the
    // group must be 0 or higher: ("", 0) is sent, ("", -1) is dropped after the log line.
    if (userId.isEmpty() && groupSeq < 0) return;
    emitEvent("on_table", userOrGroup(userId, groupSeq),
              ackTo(this, &CSocketControlImpl::on_on_table_ack));
}

void CSocketControlImpl::offTable(QString userId, int groupSeq) {
    qDebug() << "socket request: offTable-" << userId << groupSeq;
    // Only -1 means "nobody": other negative groups are the server's own.
    if (userId.isEmpty() && groupSeq == -1) return;
    emitEvent("off_table", userOrGroup(userId, groupSeq),
              ackTo(this, &CSocketControlImpl::on_off_table_ack));
}

void CSocketControlImpl::onWall(QString userId, const UserOnWallPos& position) {
    qDebug() << "socket request: onWall-" << userId << position.x << position.y;
    sio::message::ptr body = object();
    put(body, "userId", text(userId));
    put(body, "position", wallPosition("wall", position));
    emitEvent("on_wall", body, ackTo(this, &CSocketControlImpl::on_on_wall_ack));
}

void CSocketControlImpl::offWall(QString userId) {
    qDebug() << "socket request: offWall-" << userId;
    sio::message::ptr body = object();
    put(body, "userId", text(userId));
    emitEvent("off_wall", body, ackTo(this, &CSocketControlImpl::on_off_wall_ack));
}

// The coordinates are sent in the same form for either target; toTable changes only the "position"
// text inside the object.
void CSocketControlImpl::movePosition(QString userId, bool toTable, const UserOnWallPos& position) {
    qDebug() << "socket request: movePosition-" << userId << toTable << position.x << position.y;
    sio::message::ptr body = object();
    put(body, "userId", text(userId));
    put(body, "position", wallPosition(toTable ? "table" : "wall", position));
    emitEvent("move_position", body, ackTo(this, &CSocketControlImpl::on_move_position_ack));
}

void CSocketControlImpl::wallUsers(const int& groupSeq) {
    qDebug() << "socket request: wallUsers" << groupSeq;
    sio::message::ptr body = object();
    // The key is always present: -1 becomes null and 0 stays 0, so group 0 is not mistaken for "no
    // group".
    put(body, "groupSeq", groupSeq < 0 ? null() : integer(groupSeq));
    emitEvent("wall_users#1.15.0", body, ackTo(this, &CSocketControlImpl::on_wall_users_ack));
}

// ---- Praise

void CSocketControlImpl::praise(const QList<QString>& userIds, int groupSeq, QString moveType,
                                QPoint position, QString praiseType, const QString& scene) {
    qDebug() << "socket request: praise-" << userIds << groupSeq << moveType << position
             << praiseType << scene;
    // The list of users takes precedence over the group, as in userOrGroup, but under its own key
    // "praiseUserIds". With an empty list and a negative group there is nobody to praise, and
    // nothing is sent.
    if (userIds.isEmpty() && groupSeq < 0) return;
    sio::message::ptr body = object();
    if (!userIds.isEmpty())
        put(body, "praiseUserIds", textArray(userIds));
    else
        put(body, "groupSeq", integer(groupSeq));
    // An empty scene leaves the key out altogether, unlike the roster filters, which are sent as
    // null.
    if (!scene.isEmpty()) put(body, "scene", text(scene));
    put(body, "posX", number(position.x()));
    put(body, "posY", number(position.y()));
    put(body, "moveType", text(moveType));
    put(body, "praiseType", text(praiseType));
    emitEvent("praise", body, ackTo(this, &CSocketControlImpl::on_praise_ack));
}

// ---- Voice, microphone and camera control

void CSocketControlImpl::openRTVoice(const QString& userId, int groupSeq) {
    qDebug() << "socket request: openRTVoice-" << userId << groupSeq;
    // The same rule as in onTable: without a user the group must not be negative.
    if (userId.isEmpty() && groupSeq < 0) return;
    // Recorded before sending: the answer may correct the list and must not
    // be overtaken by this.
    if (!userId.isEmpty()) {
        // Only a request for a named user is recorded; a request for a group changes nothing in
        // the list at this point. The id is copied into the task because the task may outlive the
        // reference parameter.
        KtVoSocket::inSession([userId] {
            CKtVoCore::instance()->m_courseInfo.stuStatus.updateLianmaiUserList(userId, true);
        });
    }
    emitEvent(
        "open_rt_voice", userOrGroup(userId, groupSeq),
        [this, groupSeq](const sio::message::list& ack) { on_open_rt_voice_ack(ack, groupSeq); });
}

void CSocketControlImpl::closeRTVoice(const QString& userId) {
    qDebug() << "socket request: closeRTVoice-" << userId;
    sio::message::ptr body = object();
    put(body, "userId", text(userId));
    // Takes the user off the list before the request is sent, in the same order as openRTVoice, so
    // that a later correction from the server is not overwritten by this step.
    KtVoSocket::inSession([userId] {
        CKtVoCore::instance()->m_courseInfo.stuStatus.updateLianmaiUserList(userId, false);
    });
    emitEvent("close_rt_voice", body, ackTo(this, &CSocketControlImpl::on_close_rt_voice_ack));
}

void CSocketControlImpl::mediaControlStudent(KtGlobal::MediaType type, bool off,
                                             QList<QString> userIds, int groupSeq) {
    qDebug() << "socket request: mediaControlStudent-" << static_cast<int>(type) << off << userIds
             << groupSeq;
    // As in offTable, only -1 stands for "nobody"; another negative group passes and is sent.
    if (userIds.isEmpty() && groupSeq == -1) return;
    // Both are chosen below from type and off. Every type that does not set an event leaves the
    // method in the default case, so neither is null at the emit. The event names are string
    // literals, so the pointer stays valid.
    const char* event = nullptr;
    AckHandler handler = nullptr;
    switch (type) {
        case KtGlobal::MediaType::MIC:
            event = off ? "off_user_mic" : "on_user_mic";
            break;
        // Differs from MIC in the event name only. For example, MIC_V2 with off set sends
        // "off_user_mic#2.3.0", and its reply goes to the same on_off_user_mic_ack handler as
        // "off_user_mic".
        case KtGlobal::MediaType::MIC_V2:
            event = off ? "off_user_mic#2.3.0" : "on_user_mic#2.3.0";
            break;
        case KtGlobal::MediaType::VIDEO:
            event = off ? "off_user_video" : "on_user_video";
            break;
        default:
            return;
    }
    // Only MIC, MIC_V2 and VIDEO get this far, so the else branch means one of the two microphone
    // types. A new type added to the switch would also need its handler chosen here.
    if (type == KtGlobal::MediaType::VIDEO)
        handler = off ? &CSocketControlImpl::on_off_user_video_ack
                      : &CSocketControlImpl::on_on_user_video_ack;
    else
        handler = off ? &CSocketControlImpl::on_off_user_mic_ack
                      : &CSocketControlImpl::on_on_user_mic_ack;
    sio::message::ptr body = object();
    // A non-empty list is sent as "userIds" and the group is then ignored.
    if (userIds.isEmpty())
        put(body, "groupSeq", integer(groupSeq));
    else
        put(body, "userIds", textArray(userIds));
    emitEvent(event, body, ackTo(this, handler));
}

void CSocketControlImpl::mediaControlTeacher(KtGlobal::MediaType type, bool off) {
    qDebug() << "socket request: mediaControlTeacher-" << static_cast<int>(type) << off;
    // The role and the drill-room state are read directly and not through inSession, so this
    // method has to be called where session data may be read.
    CKtVoCore* core = CKtVoCore::instance();
    // Both conditions are needed: a teacher outside a drill room, or another role inside one, uses
    // the ordinary teacher events below. The drill-room calls go through the public CSocketControl
    // and return at once, so one click never sends both kinds of request.
    if (core->isSelfTeacher() && core->inDrillRoom()) {
        // In a drill room the teacher's devices belong to the room.
        const QString realm = core->m_drillRoomActivity.roomRealm;
        if (type == KtGlobal::MediaType::MIC) {
            qDebug() << "socket request: DrillRoom::mediaControlTeacher-" << realm << off;
            CSocketControl::instance()->drillRoomSetupMic(realm, off);
            return;
        }
        if (type == KtGlobal::MediaType::VIDEO) {
            qDebug() << "socket request: DrillRoom::mediaControlTeacher-" << realm << off;
            CSocketControl::instance()->drillRoomSetupVideo(realm, off);
            return;
        }
    }
    // Types other than MIC and VIDEO, MIC_V2 among them, match neither branch and send nothing.
    if (type == KtGlobal::MediaType::MIC)
        emitEvent(off ? "off_teacher_mic" : "on_teacher_mic", object(),
                  ackTo(this, off ? &CSocketControlImpl::on_off_teacher_mic_ack
                                  : &CSocketControlImpl::on_on_teacher_mic_ack));
    else if (type == KtGlobal::MediaType::VIDEO)
        emitEvent(off ? "off_teacher_video" : "on_teacher_video", object(),
                  ackTo(this, off ? &CSocketControlImpl::on_off_teacher_video_ack
                                  : &CSocketControlImpl::on_on_teacher_video_ack));
}

// ---- Device state, sign-on, roster and reputations

void CSocketControlImpl::deviceStateChange(const QString& userId, const DeviceState& state) {
    qDebug() << "socket request: deviceStateChange" << userId << state.audio << state.video
             << state.network;
    // The state travels inside a relay envelope: the outer event is "emit_to_role", eventName is
    // what the receivers see, role selects who receives it, and data is the payload. The same
    // event name is bound in coreEvents, where the receiving side handles it.
    sio::message::ptr data = object();
    put(data, "userId", text(userId));
    put(data, "audio", boolean(state.audio));
    put(data, "video", boolean(state.video));
    put(data, "network", boolean(state.network));
    sio::message::ptr body = object();
    put(body, "eventName", text(QStringLiteral("device_state_change")));
    put(body, "data", data);
    put(body, "role", text(QStringLiteral("LECTURER")));
    emitEvent("emit_to_role", body, ackTo(this, &CSocketControlImpl::on_common_ack));
}

void CSocketControlImpl::signOn() {
    qDebug() << "socket request: sign_on";
    emitEvent("sign_on", nullptr, ackTo(this, &CSocketControlImpl::on_sign_on_ack));
}

void CSocketControlImpl::getReputations() {
    qDebug() << "socket request: getReputations";
    emitEvent("get_reputations", nullptr, ackTo(this, &CSocketControlImpl::on_get_reputations_ack));
}

void CSocketControlImpl::getMusterRoster(bool imitation, int pageNum, const QString& searchTutorId,
                                         const QString& searchUA, const QString& searchOnline,
                                         const QString& searchSignOnState,
                                         const QString& sortType) {
    qDebug() << "CSocketControlImpl::getMusterRoster" << imitation << pageNum << searchTutorId
             << searchUA << searchOnline << searchSignOnState << sortType;
    // Pages count from 1, so 0 or a negative page is dropped after logging.
    if (pageNum < 1) return;
    sio::message::ptr body = object();
    // For an imitation roster the tutor key is left out completely; for the normal roster it is
    // present, with null meaning no filter.
    if (!imitation) put(body, "searchTutorId", filterText(searchTutorId));
    // A three-way filter given as text. An empty text becomes null, "0" and "false" in any letter
    // case become false, and any other text becomes true: "1" and "TRUE" give true, and so would
    // "offline".
    if (searchOnline.isEmpty()) {
        put(body, "searchOnline", null());
    } else {
        const bool online = searchOnline != QLatin1String("0") &&
                            searchOnline.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
        put(body, "searchOnline", boolean(online));
    }
    put(body, "searchUA", filterText(searchUA));
    put(body, "searchSignOnState", filterText(searchSignOnState));
    put(body, "sortType", filterText(sortType));
    put(body, "pageNum", integer(pageNum));
    // Both rosters are answered in the same handler; the event name alone selects which list the
    // server builds.
    emitEvent(imitation ? "imitation_muster_roster_list" : "muster_roster_list", body,
              ackTo(this, &CSocketControlImpl::on_get_muter_roster_ack));
}

// ---- Hands up

void CSocketControlImpl::handsUp() {
    qDebug() << "socket request: handsUp";
    emitEvent("hands_up", nullptr, ackTo(this, &CSocketControlImpl::on_hands_up_ack));
}

void CSocketControlImpl::handsDown() {
    qDebug() << "socket request: handsDown";
    emitEvent("hands_down", nullptr, ackTo(this, &CSocketControlImpl::on_hands_down_ack));
}

void CSocketControlImpl::handsUpList(bool readOnly) {
    qDebug() << "socket request: handsUpList" << readOnly;
    sio::message::ptr body = object();
    put(body, "readOnly", boolean(readOnly));
    emitEvent("hands_up_list", body, ackTo(this, &CSocketControlImpl::on_hands_up_list_ack));
}

// ---- Shared media and the class timer

void CSocketControlImpl::openMedia(const MediaInfo& media) {
    // The URL is redacted for the log only; the body below carries it complete.
    qDebug() << "socket request: openMedia" << media.mediaId
             << KtVoCore::redactAccessToken(media.mediaUrl) << media.mediaName;
    sio::message::ptr body = object();
    put(body, "mediaId", text(media.mediaId));
    put(body, "mediaUrl", text(media.mediaUrl));
    put(body, "mediaName", text(media.mediaName));
    // Adds left, top, width and height as text, while the two progress values below go out as
    // integers.
    putMediaBox(body, media);
    put(body, "fullScreen", boolean(media.fullScreen));
    put(body, "paused", boolean(media.paused));
    put(body, "mediaProgress", integer(media.mediaProgress));
    put(body, "mediaProgressMillis", integer(media.mediaProgressMillis));
    emitEvent("open_media", body, ackTo(this, &CSocketControlImpl::on_common_ack));
}

// The two progress values are sent exactly as given, and neither is derived from the other. The
// caller has to keep them consistent, here as in resumeMedia and pauseMedia.
void CSocketControlImpl::refreshMediaProgress(const QString& mediaId, int progress,
                                              int progressMillis, bool broadcast, bool forceExec) {
    qDebug() << "socket request: refreshMediaProgress" << mediaId << progress << progressMillis
             << broadcast << forceExec;
    sio::message::ptr body = object();
    put(body, "mediaId", text(mediaId));
    put(body, "mediaProgress", integer(progress));
    put(body, "mediaProgressMillis", integer(progressMillis));
    put(body, "broadcast", boolean(broadcast));
    put(body, "forceExec", boolean(forceExec));
    emitEvent("refresh_media_progress", body, ackTo(this, &CSocketControlImpl::on_common_ack));
}

void CSocketControlImpl::adjustMediaPosition(const MediaInfo& media) {
    qDebug() << "socket request: adjustMediaPosition" << media.mediaId << media.left << media.top
             << media.width << media.height << media.fullScreen;
    sio::message::ptr body = object();
    put(body, "mediaId", text(media.mediaId));
    putMediaBox(body, media);
    // An integer here, a boolean in "open_media".
    put(body, "fullScreen", integer(media.fullScreen ? 1 : 0));
    emitEvent("adjust_media_position", body, ackTo(this, &CSocketControlImpl::on_common_ack));
}

void CSocketControlImpl::resumeMedia(const QString& mediaId, int progress, int progressMillis) {
    qDebug() << "socket request: resumeMedia" << mediaId << progress << progressMillis;
    sio::message::ptr body = object();
    put(body, "mediaId", text(mediaId));
    put(body, "mediaProgress", integer(progress));
    put(body, "mediaProgressMillis", integer(progressMillis));
    emitEvent("resume_media", body, ackTo(this, &CSocketControlImpl::on_common_ack));
}

void CSocketControlImpl::pauseMedia(const QString& mediaId, int progress, int progressMillis,
                                    bool broadcast) {
    qDebug() << "socket request: pauseMedia" << mediaId << progress << progressMillis << broadcast;
    sio::message::ptr body = object();
    put(body, "mediaId", text(mediaId));
    put(body, "mediaProgress", integer(progress));
    put(body, "mediaProgressMillis", integer(progressMillis));
    // Pausing lets the caller choose whether to broadcast; resumeMedia has no such key.
    put(body, "broadcast", boolean(broadcast));
    emitEvent("pause_media", body, ackTo(this, &CSocketControlImpl::on_common_ack));
}

void CSocketControlImpl::closeMedia(const QString& mediaId) {
    qDebug() << "socket request: closeMedia" << mediaId;
    // The id itself is the argument, as bare text. The other media requests wrap it in an object
    // under "mediaId".
    emitEvent("close_media", text(mediaId), ackTo(this, &CSocketControlImpl::on_common_ack));
}

void CSocketControlImpl::timerBegin(int remainTime) {
    qDebug() << "socket request: timerBegin" << remainTime;
    sio::message::ptr body = object();
    put(body, "remainTime", integer(remainTime));
    emitEvent("timer_begin", body, ackTo(this, &CSocketControlImpl::on_common_ack));
}

// Pausing and continuing have acknowledgement handlers of their own, while timerBegin and
// timerClose use the common one. The remaining time is supplied by the caller in each case;
// nothing is computed or remembered here.
void CSocketControlImpl::timerPause(int remainTime) {
    qDebug() << "socket request: timerPause" << remainTime;
    sio::message::ptr body = object();
    put(body, "remainTime", integer(remainTime));
    emitEvent("timer_pause", body, ackTo(this, &CSocketControlImpl::on_timer_pause_ack));
}

void CSocketControlImpl::timerContinue(int remainTime) {
    qDebug() << "socket request: timerContinue" << remainTime;
    sio::message::ptr body = object();
    put(body, "remainTime", integer(remainTime));
    emitEvent("timer_continue", body, ackTo(this, &CSocketControlImpl::on_timer_continue_ack));
}

void CSocketControlImpl::timerClose() {
    qDebug() << "socket request: timerClose";
    emitEvent("timer_close", object(), ackTo(this, &CSocketControlImpl::on_common_ack));
}

// ---- Live record and AI-lesson replay

void CSocketControlImpl::resumeLiveRecord() {
    qDebug() << "socket request: resumeLiveRecord";
    emitEvent("resume_live_record", nullptr,
              ackTo(this, &CSocketControlImpl::on_resume_live_record_ack));
}

void CSocketControlImpl::suspendLiveRecord() {
    qDebug() << "socket request: suspendLiveRecord";
    emitEvent("suspend_live_record", nullptr,
              ackTo(this, &CSocketControlImpl::on_suspend_live_record_ack));
}

void CSocketControlImpl::imitationLiveMeta() {
    qDebug() << "socket request: imitationLiveMeta ";
    emitEvent("imitation_live_meta", nullptr,
              ackTo(this, &CSocketControlImpl::on_imitation_live_meta_ack));
}

void CSocketControlImpl::imitationUserConnectPage(const QString& groupType, int pageNum) {
    qDebug() << "socket request: imitationUserConnectPage " << groupType << pageNum;
    sio::message::ptr body = object();
    put(body, "pageNum", integer(pageNum));
    put(body, "groupType", text(groupType));
    emitEvent("imitation_user_connect_page", body,
              ackTo(this, &CSocketControlImpl::on_imitation_user_connect_page_ack));
}

// The users and the role are sent together in one request, and the role applies to the list as a
// whole.
void CSocketControlImpl::imitationLiveMediaProgress(const QList<QString>& userIds,
                                                    const QString& role) {
    qDebug() << "CSocketControlImpl::imitationLiveMediaProgress" << userIds << role;
    sio::message::ptr body = object();
    put(body, "userIds", textArray(userIds));
    put(body, "role", text(role));
    emitEvent("imitation_live_media_progress", body,
              ackTo(this, &CSocketControlImpl::on_imitation_live_media_progress_ack));
}

// ---- Goods list

void CSocketControlImpl::resetSpuList() {
    qDebug() << "socket request: resetSpuList";
    emitEvent("reset_spu_list", object(), ackTo(this, &CSocketControlImpl::on_common_ack));
}

// Sends the list without raising any local code. setSpuListCallback, in contrast, updates the
// goods window before it sends.
void CSocketControlImpl::setSpuList(const QStringList& spuIds) {
    qDebug() << "socket request: setSpuList" << spuIds;
    sio::message::ptr body = object();
    put(body, "spuIds", textArray(spuIds));
    emitEvent("set_spu_list", body, ackTo(this, &CSocketControlImpl::on_common_ack));
}

void CSocketControlImpl::spuWindowSwitch(bool switchOn) {
    qDebug() << "socket request: spuWindowSwitch" << switchOn;
    sio::message::ptr body = object();
    put(body, "switchOn", boolean(switchOn));
    emitEvent("spu_window_switch", body, ackTo(this, &CSocketControlImpl::on_common_ack));
}

// ---- Rank lists

void CSocketControlImpl::rankShow(bool selfClazz) {
    qDebug() << "socket request: rankShow" << selfClazz;
    sio::message::ptr body = object();
    put(body, "selfClazz", boolean(selfClazz));
    // The reply handler is told which of the two lists was requested, because it receives only the
    // acknowledgement otherwise. The value is captured by copy, so overlapping requests with
    // different flags each keep their own.
    emitEvent("rank_show", body, [this, selfClazz](const sio::message::list& ack) {
        on_rank_show_ack(ack, selfClazz);
    });
}

void CSocketControlImpl::rankGroupShow() {
    qDebug() << "socket request: rankGroupShow";
    sio::message::ptr body = object();
    // Fixed to true here; afterClassPKRank sends the same event and lets its caller decide.
    put(body, "appendSelfGroupRank", boolean(true));
    emitEvent("rank_group_show", body, ackTo(this, &CSocketControlImpl::on_rank_group_show_ack));
}

void CSocketControlImpl::afterClassPKRank(bool appendSelfGroupRank) {
    qDebug() << "socket request: afterClassPKRank" << appendSelfGroupRank;
    sio::message::ptr body = object();
    put(body, "appendSelfGroupRank", boolean(appendSelfGroupRank));
    // The scene key and the separate reply handler are what set this request apart from
    // rankGroupShow.
    put(body, "scene", text(QStringLiteral("after_lesson")));
    emitEvent("rank_group_show", body, ackTo(this, &CSocketControlImpl::on_pkgroup_rank_ack));
}

// ---- Little blackboard

void CSocketControlImpl::flexibleBlackboardData() {
    // Nothing to send: the board's data comes with its page events.
}

void CSocketControlImpl::openFlexibleBlackboard(int seq) {
    qDebug() << "==socket request: openFlexibleBlackboard :" << seq;
    sio::message::ptr body = object();
    // A seq of 0 or less leaves the key out, so 0 sends an empty object and 2 sends {"seq":2}. The
    // other blackboard requests send seq whatever its value.
    if (seq > 0) put(body, "seq", integer(seq));
    emitEvent("open_flexible_blackboard", body,
              ackTo(this, &CSocketControlImpl::on_open_flexible_blackboard_ack));
}

void CSocketControlImpl::closeFlexibleBlackboard(int seq) {
    qDebug() << "==socket request: closeFlexibleBlackboard :" << seq;
    sio::message::ptr body = object();
    put(body, "seq", integer(seq));
    emitEvent("close_flexible_blackboard", body,
              ackTo(this, &CSocketControlImpl::on_close_flexible_blackboard_ack));
}

void CSocketControlImpl::switchFlexibleBlackboardPage(int seq, int pageNum) {
    qDebug() << "==socket request: switchFlexibleBlackboardPage :" << seq << pageNum;
    sio::message::ptr body = object();
    put(body, "seq", integer(seq));
    put(body, "pageNum", integer(pageNum));
    emitEvent("switch_flexible_blackboard_page", body,
              ackTo(this, &CSocketControlImpl::on_switch_flexible_blackboard_page_ack));
}

// Has the same body as switchFlexibleBlackboardPage, so the event name and the reply handler are
// the only difference between the two.
void CSocketControlImpl::flexibleBlackboardPage(int seq, int pageNum) {
    qDebug() << "==socket request: flexibleBlackboardPage :" << seq << pageNum;
    sio::message::ptr body = object();
    put(body, "seq", integer(seq));
    put(body, "pageNum", integer(pageNum));
    emitEvent("flexible_blackboard_page", body,
              ackTo(this, &CSocketControlImpl::on_flexible_blackboard_page_ack));
}

// ---- Teacher sync, group view, screenshots, emotions and commodities

void CSocketControlImpl::teacherSyncOrx(const OrxSyncInfo& sync) {
    qDebug() << "==socket request: teacherSyncOrx";
    // Three objects are nested from the inside out. The result has the shape
    // {"orxCoursewareSyncData":{"orxDto":{...},"orxUrl":...}}, with the URL beside the dto and not
    // inside it.
    sio::message::ptr dto = object();
    put(dto, "coursewareHfiveId", integer(sync.orxInfo.coursewareHfiveId));
    put(dto, "stuCoursewareId", integer(sync.orxInfo.stuCoursewareId));
    put(dto, "content", text(sync.orxInfo.content));
    put(dto, "name", text(sync.orxInfo.name));
    sio::message::ptr data = object();
    put(data, "orxDto", dto);
    put(data, "orxUrl", text(sync.orxUrl));
    sio::message::ptr body = object();
    put(body, "orxCoursewareSyncData", data);
    emitEvent("teacher_sync_orx", body, ackTo(this, &CSocketControlImpl::on_common_ack));
}

void CSocketControlImpl::switchUserGroupView(bool tutorView) {
    qDebug() << "socket request: switch_user_group_view" << tutorView;
    // The flag is translated into one of two texts; there is no third value for "unchanged".
    sio::message::ptr body = object();
    put(body, "viewType",
        text(tutorView ? QStringLiteral("TUTOR_VIEW") : QStringLiteral("TEACHER_VIEW")));
    emitEvent("switch_user_group_view", body,
              ackTo(this, &CSocketControlImpl::on_switch_user_group_view_ack));
}

void CSocketControlImpl::sendScreenImage(QString screenshotUrl, QString activityId,
                                         QString sceneType) {
    // The screenshot address is redacted in the log, while the request below carries it unchanged.
    qDebug() << "==sendScreenImage=2:" << activityId << KtVoCore::redactAccessToken(screenshotUrl)
             << sceneType;
    sio::message::ptr body = object();
    put(body, "screenshotUrl", text(screenshotUrl));
    put(body, "activityId", text(activityId));
    put(body, "sceneType", text(sceneType));
    emitEvent("interact_scene_screenshot", body,
              ackTo(this, &CSocketControlImpl::on_interact_scene_screenshot_ack));
}

void CSocketControlImpl::sendEmotion(const ChatEmotion& emotion, bool withImage) {
    qDebug() << "CSocketControlImpl::sendEmotion" << emotion.id << emotion.seriesId
             << emotion.content << emotion.alt;
    sio::message::ptr body = object();
    // Both ids are sent as decimal text and not as numbers: an id of 7 becomes "7".
    put(body, "emoticonId", text(QString::number(emotion.id)));
    put(body, "emoticonSeriesId", text(QString::number(emotion.seriesId)));
    put(body, "emoticonAlt", text(emotion.alt));
    put(body, "content", text(emotion.content));
    if (withImage) {
        put(body, "type", text(QStringLiteral("CHAT_OPERATION_EMOTICON")));
        // The image goes out as JSON text inside a string field, not as a nested object, so the
        // receiver has to parse specialContent a second time to get at img_url. Building it from a
        // QJsonObject takes care of escaping quotes and backslashes in the preview content.
        QString special;
        KtVoSocket::jsonValueToDocumentText(
            special, QJsonObject{{QStringLiteral("img_url"), emotion.previewContent}});
        put(body, "specialContent", text(special));
    } else {
        // Without an image the message has another type and no specialContent key at all.
        put(body, "type", text(QStringLiteral("CHAT_EMOTICON")));
    }
    emitEvent("chat_message", body, ackTo(this, &CSocketControlImpl::on_send_emotion_ack));
}

void CSocketControlImpl::onChat(QString userId, bool wholeRoom) {
    qDebug() << "CSocketControlImpl::onChat" << userId << wholeRoom;
    sio::message::ptr body = object();
    // Exactly one key is sent. For the whole room the user id is left out of the body, and for one
    // user wholeRoom is absent rather than false.
    if (wholeRoom)
        put(body, "wholeRoom", boolean(true));
    else
        put(body, "userId", text(userId));
    // The reply handler gets back both arguments of the request, including a user id that was not
    // sent because the whole room was meant. offChat works the same way.
    emitEvent("on_chat", body, [this, userId, wholeRoom](const sio::message::list& ack) {
        on_on_chat_ack(ack, userId, wholeRoom);
    });
}

void CSocketControlImpl::offChat(QString userId, bool wholeRoom) {
    qDebug() << "CSocketControlImpl::offChat" << userId << wholeRoom;
    sio::message::ptr body = object();
    if (wholeRoom)
        put(body, "wholeRoom", boolean(true));
    else
        put(body, "userId", text(userId));
    emitEvent("off_chat", body, [this, userId, wholeRoom](const sio::message::list& ack) {
        on_off_chat_ack(ack, userId, wholeRoom);
    });
}

void CSocketControlImpl::offChatList() {
    qDebug() << "CSocketControlImpl::offChatList";
    emitEvent("off_chat_list", object(), ackTo(this, &CSocketControlImpl::on_off_chat_list_ack));
}

void CSocketControlImpl::virtualCommodityList() {
    qDebug() << "socket request: virtual_commodity_list";
    emitEvent("virtual_commodity_list", nullptr,
              ackTo(this, &CSocketControlImpl::on_virtual_commodity_list_ack));
}

// ---- Test

void CSocketControlImpl::test() {
    // A fixed user record for trying out the path from JSON text to the USER_CONNECT code without
    // a server. Some keys, such as "namePinyin" and "clazz", are not read by parseUserInfo. Its
    // "position" object has no inner "position" text, so the sample user does not count as on the
    // table.
    static const char kSampleUser[] =
        R"({"userId":"test-student-1","name":"Test Student","namePinyin":"test student",)"
        R"("avatar":"http://127.0.0.1/avatar.png","role":"STUDENT","roleName":"student",)"
        R"("clazz":"class-1","order":1,"groupSeq":0,"groupName":"group 0","coinCount":0,)"
        R"("online":true,"onMic":true,"onVideo":true,"onChat":true,"sessionId":"test-session",)"
        R"("position":{"ts":0},"onRTVoice":false,"praiseCountMap":{"thumbUp":0},)"
        R"("onHandsUp":false,"handsUp":{"handsTime":0,"onHand":false}})";
    const sio::message::ptr sample = KtVoSocket::jsonTextToMessage(kSampleUser);
    // If the text could not be parsed into an object, no record is allocated and no code is
    // raised.
    if (!KtVoSocket::isObject(sample)) return;
    auto* user = new KtUserInfo();
    parseUserInfo(sample, *user);
    // The new record is handed over as the payload of the code and is not used or freed here
    // afterwards.
    KtVoSocket::raiseCode(SignalEventType::USER_CONNECT, QString(), 0, user);
}
