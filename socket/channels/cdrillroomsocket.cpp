/*
 * Each request builds a JSON body, goes out through sendRequest and names the member that takes
 * its acknowledgement; server events arrive through the table that bindEvents registers. Both
 * kinds of handler turn the sio message into a heap-allocated record or list and pass it to
 * deliver, which raises a signal code on the session thread. The channel keeps no room state of
 * its own, so a caller must pass the room realm again with each request that concerns a room. The
 * callbacks hold a raw pointer to the channel and are guarded by m_life, which makes late ones do
 * nothing.
 */
#include "channels/cdrillroomsocket.h"

#include "records/ktglobal.h"

#include <QDebug>

using namespace KtVoChannel;

namespace {

// The room's capacity when the server names none.
constexpr int kDefaultStudentCapacity = 12;

}  // namespace

CDrillRoomSocket::CDrillRoomSocket(CSocketControlImpl* controlImpl) : m_controlImpl(controlImpl) {}

// Destroying m_life takes the mutex its callbacks run under, so deletion blocks until a running
// handler returns. For the same reason a handler must not delete its own channel: it would wait
// for itself.
CDrillRoomSocket::~CDrillRoomSocket() = default;

void CDrillRoomSocket::bindEvents(sio::socket::ptr socket) {
    // The null third column selects the first-argument form in bindTable. Several names, such as
    // open_drill_room, are also request names; the answer to a request still comes through its
    // acknowledgement callback, not through this table.
    static const EventBinding<CDrillRoomSocket> table[] = {
        {"open_drill_room", &CDrillRoomSocket::on_open_drill_room_event, nullptr},
        {"apply_join_drill_room", &CDrillRoomSocket::on_apply_join_drill_room_event, nullptr},
        {"join_drill_room_user", &CDrillRoomSocket::on_join_drill_room_user_event, nullptr},
        {"detach_drill_room_user", &CDrillRoomSocket::on_detach_drill_room_user_event, nullptr},
        {"close_drill_room", &CDrillRoomSocket::on_close_drill_room_event, nullptr},
        {"drill_room_setup_video", &CDrillRoomSocket::on_drill_room_setup_video_event, nullptr},
        {"drill_room_setup_mic", &CDrillRoomSocket::on_drill_room_setup_mic_event, nullptr},
    };
    // The listeners keep the raw this pointer together with the shared state of m_life, so the
    // socket may outlive the channel. A null socket registers nothing.
    bindTable(socket, this, m_life, table);
}

void CDrillRoomSocket::sendRequest(const char* event, const sio::message::list& args,
                                   const sio::socket::ack_callback& ack) {
    // The result of sendGuarded is not passed on. A request dropped here gets no acknowledgement
    // either, so the caller sees no code at all for it.
    sendGuarded(m_controlImpl, event, args, ack);
}

// ---- Requests

void CDrillRoomSocket::drillRoomState() {
    qDebug() << "CDrillRoomSocket::drillRoomState";
    // This request has no body; the list is empty rather than holding an empty object.
    sendRequest("drill_room_state", sio::message::list(),
                ackTo(m_life, this, &CDrillRoomSocket::on_drill_room_state_ack));
}

void CDrillRoomSocket::openDrillRoom(const QStringList& userIds) {
    qDebug() << "CDrillRoomSocket::openDrillRoom";
    // Body converts itself to a list of one object. An empty userIds is still sent, as an empty
    // array under its key.
    sendRequest("open_drill_room", Body().texts("userIds", userIds),
                ackTo(m_life, this, &CDrillRoomSocket::on_open_drill_room_ack));
}

void CDrillRoomSocket::applyJoinDrillRoom(const QString& roomRealm) {
    qDebug() << "CDrillRoomSocket::applyJoinDrillRoom";
    sendRequest("apply_join_drill_room", Body().text("roomRealm", roomRealm),
                ackTo(m_life, this, &CDrillRoomSocket::on_apply_join_drill_room_ack));
}

void CDrillRoomSocket::agreeJoinDrillRoom(const QString& roomRealm, const QStringList& userIds) {
    qDebug() << "CDrillRoomSocket::agreeJoinDrillRoom";
    sendRequest("agree_join_drill_room",
                Body().text("roomRealm", roomRealm).texts("userIds", userIds),
                ackTo(m_life, this, &CDrillRoomSocket::on_agree_join_drill_room_ack));
}

// ackTo fits only handlers that take the acknowledgement alone, so this request wraps its own
// lambda with guardedAck. The lambda captures userIds by value because the answer comes after this
// call has returned.
void CDrillRoomSocket::detachDrillRoomUser(const QString& roomRealm, QStringList userIds) {
    qDebug() << "CDrillRoomSocket::detachDrillRoomUser";
    // The acknowledgement reports the ids this request sent.
    sendRequest("detach_drill_room_user",
                Body().text("roomRealm", roomRealm).texts("userIds", userIds),
                guardedAck(m_life, [this, userIds](const sio::message::list& ack) {
                    on_detach_drill_room_user_ack(ack, userIds);
                }));
}

void CDrillRoomSocket::closeDrillRoom(const QString& roomRealm) {
    qDebug() << "CDrillRoomSocket::closeDrillRoom";
    sendRequest("close_drill_room", Body().text("roomRealm", roomRealm),
                ackTo(m_life, this, &CDrillRoomSocket::on_close_drill_room_ack));
}

void CDrillRoomSocket::drillRoomSeatInfo(const QString& roomRealm) {
    qDebug() << "CDrillRoomSocket::drillRoomSeatInfo";
    sendRequest("drill_room_seat_info", Body().text("roomRealm", roomRealm),
                ackTo(m_life, this, &CDrillRoomSocket::on_drill_room_seat_info_ack));
}

void CDrillRoomSocket::drillRoomApplyUserInfo(const QString& roomRealm) {
    qDebug() << "CDrillRoomSocket::drillRoomApplyUserInfo";
    sendRequest("drill_room_apply_user_info", Body().text("roomRealm", roomRealm),
                ackTo(m_life, this, &CDrillRoomSocket::on_drill_room_apply_user_info_ack));
}

// The flag is inverted with respect to "on": true asks for the camera to be switched off. It comes
// back as the off field of the record that deliverMediaSwitch builds.
void CDrillRoomSocket::drillRoomSetupVideo(const QString& roomRealm, bool disabled) {
    qDebug() << "CDrillRoomSocket::drillRoomSetupVideo";
    sendRequest("drill_room_setup_video",
                Body().text("roomRealm", roomRealm).flag("disabled", disabled),
                ackTo(m_life, this, &CDrillRoomSocket::on_drill_room_setup_video_ack));
}

void CDrillRoomSocket::drillRoomSetupMic(const QString& roomRealm, bool disabled) {
    qDebug() << "CDrillRoomSocket::drillRoomSetupMic";
    sendRequest("drill_room_setup_mic",
                Body().text("roomRealm", roomRealm).flag("disabled", disabled),
                ackTo(m_life, this, &CDrillRoomSocket::on_drill_room_setup_mic_ack));
}

// ---- Acknowledgements

void CDrillRoomSocket::on_drill_room_state_ack(const sio::message::list& ack) {
    const AckOutcome outcome = checkAck("drill_room_state", ack);
    // A failure, or a success without data, raises no code here, so a client waiting for
    // DRILL_ROOM_STATE_ACK must allow for silence. Returning before the list is allocated also
    // means there is nothing to free.
    if (!outcome.success || !outcome.data) return;
    const sio::message::ptr& data = outcome.data;
    // The default stands in for an absent key only. A studentCapacity that is present but not an
    // integer reads as 0, the fallback of readInt32, and not as 12.
    const int capacity = hasKey(data, "studentCapacity") ? readInt32(data, "studentCapacity")
                                                         : kDefaultStudentCapacity;
    auto* unsupported = new QStringList();
    // Every element as text, empty ones included.
    for (const sio::message::ptr& id : elements(readArray(data, "unsupportedUserIds")))
        unsupported->append(toText(id));
    // The list now belongs to the delivery and must not be touched or freed here. The integer slot
    // carries the capacity, so it is no success flag for this code.
    deliver(SignalEventType::DRILL_ROOM_STATE_ACK, QString(), capacity, unsupported);
}

void CDrillRoomSocket::on_open_drill_room_ack(const sio::message::list& ack) {
    const AckOutcome outcome = checkAck("open_drill_room", ack);
    if (!outcome.success || !outcome.data) return;
    // Shares its parsing with the server event of the same name. The text of this acknowledgement
    // is therefore the room realm, and a data object without a realm raises nothing.
    deliverSeats(outcome.data, SignalEventType::OPEN_DRILL_ROOM_ACK);
}

void CDrillRoomSocket::on_apply_join_drill_room_ack(const sio::message::list& ack) {
    qDebug() << "CDrillRoomSocket::on_apply_join_drill_room_ack";
    // The rule keeps its defaults: 0 on success, -1 with the server's text on failure. Unlike the
    // acknowledgements that return early, this one reports both results.
    handleAck(AckRule("on_apply_join_drill_room_ack", SignalEventType::APPLY_JOIN_DRILL_ROOM_ACK),
              ack);
}

void CDrillRoomSocket::on_agree_join_drill_room_ack(const sio::message::list& ack) {
    qDebug() << "CDrillRoomSocket::on_agree_join_drill_room_ack";
    const AckOutcome outcome = checkAck("on_agree_join_drill_room_ack", ack);
    if (!outcome.success || !outcome.data) return;
    auto* seats = new QList<DrillRoomSeatInfo>();
    // A missing joinUserSeatInfos, or one that is not an array, still delivers the code with an
    // empty list.
    parseSeatInfos(*seats, readArray(outcome.data, "joinUserSeatInfos"));
    deliver(SignalEventType::AGREE_JOIN_DRILL_ROOM_ACK, QString(), 1, seats);
}

void CDrillRoomSocket::on_detach_drill_room_user_ack(const sio::message::list& ack,
                                                     const QStringList& userIds) {
    qDebug() << "CDrillRoomSocket::on_detach_drill_room_user_ack";
    const AckOutcome outcome = checkAck("on_detach_drill_room_user_ack", ack);
    // Both results are reported, and the ids go along either way so that the client can tell which
    // request was answered. For example, a request for "a" and "b" that fails with the text "busy"
    // delivers "busy", 0 and both ids; on success it delivers an empty text, 1 and the same ids.
    // The payload is a new copy because the receiver takes it over, while userIds belongs to the
    // callback.
    deliver(SignalEventType::DETACH_DRILL_ROOM_USER_ACK, outcome.success ? QString() : outcome.text,
            outcome.success ? 1 : 0, new QStringList(userIds));
}

void CDrillRoomSocket::on_close_drill_room_ack(const sio::message::list& ack) {
    qDebug() << "CDrillRoomSocket::on_close_drill_room_ack";
    // Replaces the default pair 0 and -1 with 1 and 0, the same convention as the detach
    // acknowledgement. Clients compare these numbers, so the two conventions must not be mixed up.
    handleAck(AckRule("on_close_drill_room_ack", SignalEventType::CLOSE_DRILL_ROOM_ACK).values(1, 0),
              ack);
}

void CDrillRoomSocket::on_drill_room_seat_info_ack(const sio::message::list& ack) {
    qDebug() << "CDrillRoomSocket::on_drill_room_seat_info_ack";
    const AckOutcome outcome = checkAck("on_drill_room_seat_info_ack", ack);
    // Here the key itself is required: a success without seatInfos stays silent, while the agree
    // acknowledgement delivers an empty list in the like case.
    if (!outcome.success || !hasKey(outcome.data, "seatInfos")) return;
    auto* seats = new QList<DrillRoomSeatInfo>();
    parseSeatInfos(*seats, member(outcome.data, "seatInfos"));
    deliver(SignalEventType::DRILL_ROOM_SEAT_INFO_ACK, QString(), 0, seats);
}

void CDrillRoomSocket::on_drill_room_apply_user_info_ack(const sio::message::list& ack) {
    qDebug() << "CDrillRoomSocket::on_drill_room_apply_user_info_ack";
    const AckOutcome outcome = checkAck("on_drill_room_apply_user_info_ack", ack);
    // Same rule as for the seats: without the applyUserInfos key no code is raised, so silence
    // does not mean that nobody has applied.
    if (!outcome.success || !hasKey(outcome.data, "applyUserInfos")) return;
    auto* users = new QList<StudentNameItemInfo>();
    parseApplyUserInfos(*users, member(outcome.data, "applyUserInfos"));
    deliver(SignalEventType::DRILL_ROOM_APPLY_USER_INFO_ACK, QString(), 0, users);
}

// The result of the two switches reaches the client through their events.
void CDrillRoomSocket::on_drill_room_setup_video_ack(const sio::message::list& ack) {
    qDebug() << "CDrillRoomSocket::on_drill_room_setup_video_ack";
    // The outcome is dropped on purpose; the call is made for the log lines that the common check
    // writes.
    checkAck("on_drill_room_setup_video_ack", ack);
}

void CDrillRoomSocket::on_drill_room_setup_mic_ack(const sio::message::list& ack) {
    qDebug() << "CDrillRoomSocket::on_drill_room_setup_mic_ack";
    checkAck("on_drill_room_setup_mic_ack", ack);
}

// ---- Server events

void CDrillRoomSocket::on_open_drill_room_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name) Q_UNUSED(needAck) Q_UNUSED(ackResp)
    qDebug() << "socket event: on_open_drill_room_event";
    deliverSeats(data, SignalEventType::OPEN_DRILL_ROOM);
}

void CDrillRoomSocket::on_apply_join_drill_room_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name) Q_UNUSED(needAck) Q_UNUSED(ackResp)
    qDebug() << "CDrillRoomSocket::on_apply_join_drill_room_event";
    // All three keys must be present, or the application is dropped before anything is allocated.
    // Only presence is tested: a value of another type passes and reads as the default text.
    if (!isObject(data) || !hasKey(data, "roomRealm") || !hasKey(data, "userId") ||
        !hasKey(data, "username"))
        return;
    auto* applicant = new StudentNameItemInfo();
    applicant->userId = readString(data, "userId");
    applicant->username = readString(data, "username");
    // The room realm travels in the text slot, as in the other room events. In most
    // acknowledgements that slot holds the failure text or nothing.
    deliver(SignalEventType::APPLY_JOIN_DRILL_ROOM, readString(data, "roomRealm"), 0, applicant);
}

void CDrillRoomSocket::on_join_drill_room_user_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name) Q_UNUSED(needAck) Q_UNUSED(ackResp)
    qDebug() << "CDrillRoomSocket::on_join_drill_room_user_event";
    if (!isObject(data)) return;
    auto* seats = new QList<DrillRoomSeatInfo>();
    // The payload is a list in every case, never null as it can be from deliverSeats. An empty
    // room realm does not stop this event either.
    parseSeatInfos(*seats, member(data, "joinUserSeatInfos"));
    deliver(SignalEventType::JOIN_DRILL_ROOM_USER, readString(data, "roomRealm"), 0, seats);
}

void CDrillRoomSocket::on_detach_drill_room_user_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name) Q_UNUSED(needAck) Q_UNUSED(ackResp)
    qDebug() << "CDrillRoomSocket::on_detach_drill_room_user_event";
    if (!isObject(data)) return;
    auto* users = new QList<StudentNameItemInfo>();
    // Detached users have the same userId and username shape as applicants, so the applicants'
    // parser serves both. Entries without one of the two keys are left out.
    parseApplyUserInfos(*users, member(data, "detachUserInfos"));
    deliver(SignalEventType::DETACH_DRILL_ROOM_USER, readString(data, "roomRealm"), 0, users);
}

void CDrillRoomSocket::on_close_drill_room_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name) Q_UNUSED(needAck) Q_UNUSED(ackResp)
    qDebug() << "CDrillRoomSocket::on_close_drill_room_event";
    if (!isObject(data)) return;
    // The realm alone identifies the room; no payload goes with this code.
    deliver(SignalEventType::CLOSE_DRILL_ROOM, readString(data, "roomRealm"), 0);
}

void CDrillRoomSocket::on_drill_room_setup_video_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name) Q_UNUSED(needAck) Q_UNUSED(ackResp)
    qDebug() << "CDrillRoomSocket::on_drill_room_setup_video_event";
    // The second argument tells the shared code which device changed: true for the camera, false
    // for the microphone.
    deliverMediaSwitch(data, true);
}

void CDrillRoomSocket::on_drill_room_setup_mic_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name) Q_UNUSED(needAck) Q_UNUSED(ackResp)
    qDebug() << "CDrillRoomSocket::on_drill_room_setup_mic_event";
    deliverMediaSwitch(data, false);
}

// ---- Deliveries and parsers

void CDrillRoomSocket::deliverSeats(const sio::message::ptr& object, SignalEventType code) {
    if (!isObject(object)) return;
    const QString roomRealm = readString(object, "roomRealm");
    // Without a room there is nothing to announce.
    if (roomRealm.isEmpty()) return;
    // Stays null when the object has no seatInfos, so a receiver can tell "seats not given" from
    // an empty list and must test the pointer before using it.
    QList<DrillRoomSeatInfo>* seats = nullptr;
    if (hasKey(object, "seatInfos")) {
        seats = new QList<DrillRoomSeatInfo>();
        parseSeatInfos(*seats, member(object, "seatInfos"));
    }
    deliver(code, roomRealm, 0, seats);
}

// Both switches go out under one code, USER_MIC_VIDEO_CHANGED, and the receiver tells them apart
// by subscribeType and mediaType. For example, a camera event with userId "u1" and disabled true
// gives off true, both types VIDEO and a userIds list holding "u1". The room realm is not read or
// passed on.
void CDrillRoomSocket::deliverMediaSwitch(const sio::message::ptr& object, bool camera) {
    if (!isObject(object)) return;
    auto* info = new UserMediaSwitchInfo();
    info->off = readBool(object, "disabled");
    info->subscribeType = static_cast<int>(camera ? KtGlobal::SubscribeType::VIDEO
                                                  : KtGlobal::SubscribeType::AUDIO);
    info->mediaType =
        static_cast<int>(camera ? KtGlobal::MediaType::VIDEO : KtGlobal::MediaType::MIC);
    info->groupSeq = 0;
    info->role = readString(object, "role");
    // The record takes a list, but one event names one user, so exactly one entry is added, even
    // when the userId key is missing.
    info->userIds.append(readString(object, "userId"));
    deliver(SignalEventType::USER_MIC_VIDEO_CHANGED, QString(), 0, info);
}

// Appends without clearing the list first. Elements that are not objects are skipped, so an index
// in the result need not match the server's array: object, number, object gives two seats, the
// second from array position 2.
void CDrillRoomSocket::parseSeatInfos(QList<DrillRoomSeatInfo>& seats,
                                      const sio::message::ptr& array) {
    for (const sio::message::ptr& element : elements(array)) {
        if (!isObject(element)) continue;
        // A new record for each element keeps values of the previous seat from showing through
        // where keys are absent.
        DrillRoomSeatInfo seat;
        parseSeatInfo(element, seat);
        seats.append(seat);
    }
}

// Absent keys leave the fields as the caller set them, so a seat without userId or userInfo keeps
// the initial values of DrillRoomSeatInfo.
void CDrillRoomSocket::parseSeatInfo(const sio::message::ptr& object, DrillRoomSeatInfo& seat) {
    takeText(object, "seatName", seat.seatName);
    takeBool(object, "occupied", seat.occupied);
    takeText(object, "userId", seat.userId);
    if (hasKey(object, "userInfo"))
        CSocketControlImpl::parseUserInfo(member(object, "userInfo"), seat.userInfo);
}

// Stricter than parseSeatInfos: an entry needs both keys. Of two entries, one with userId and
// username and one with userId alone, only the first is appended.
void CDrillRoomSocket::parseApplyUserInfos(QList<StudentNameItemInfo>& users,
                                           const sio::message::ptr& array) {
    for (const sio::message::ptr& element : elements(array)) {
        if (!isObject(element) || !hasKey(element, "userId") || !hasKey(element, "username"))
            continue;
        StudentNameItemInfo user;
        user.userId = readString(element, "userId");
        user.username = readString(element, "username");
        users.append(user);
    }
}
