/*
 * Carries the video PK part of the signalling session: requests go out as named socket events with
 * a JSON body, and replies and server events come back as a SignalEventType with a heap payload. A
 * request method builds its body and passes it to sendRequest along with a callback to the
 * matching ack handler. Ack and event handlers hold almost no logic of their own: they pair a
 * signal code with a form, a bit mask of keys, and let fillPk read just those keys from the
 * message. The same form often serves an ack and its server event, so a change to a form shows in
 * both. The object keeps no PK state between calls, which is why nearly every request names its
 * pkId.
 */
#include "channels/cvideopksocket.h"

#include <QDebug>

using namespace KtVoChannel;

namespace {

// Acknowledgements reported either way: the code with the server's text and
// -1 on failure, 0 and the form on success (none without a data object).
template <class T, class Fill>
void reportedAck(const char* label, SignalEventType code, const sio::message::list& ack,
                 Fill fill) {
    // T is the payload record and fill must accept a T&, so PK records come with a form() filler
    // and the plain bool with readUiForceClose.
    handleAck<T>(AckRule(label, code), ack, fill);
}

// Acknowledgements reported on success with a data object only.
template <class T>
void successOnlyAck(const char* label, SignalEventType code, unsigned keys,
                    const sio::message::list& ack) {
    // A failed reply, or a successful one without a data object, ends here without any signal. A
    // caller waiting for the answer to such a request must not count on hearing of a refusal.
    const AckOutcome outcome = checkAck(label, ack);
    if (!outcome.success || !outcome.data) return;
    auto* payload = new T();
    // T picks the fillPk overload: PKBasicInfo puts user lists in a nested record, PKWholeInfo
    // takes them directly.
    CVideoPKSocket::fillPk(outcome.data, keys, *payload);
    // The payload is not freed here; it goes with the signal, and the receiver frees it.
    deliver(code, QString(), 0, payload);
}

// A filler of one form, for the frame's templates.
template <class T>
auto form(unsigned keys) {
    // The mask is captured by value because the filler outlives this call.
    return [keys](const sio::message::ptr& object, T& info) {
        CVideoPKSocket::fillPk(object, keys, info);
    };
}

void readUiForceClose(const sio::message::ptr& object, bool& flag) {
    // Written without a presence test, so the payload gets a definite value even when the key is
    // missing.
    flag = readBool(object, "uiForceClose");
}

}  // namespace

CVideoPKSocket::CVideoPKSocket(CSocketControlImpl* controlImpl) : m_controlImpl(controlImpl) {}

CVideoPKSocket::~CVideoPKSocket() = default;

void CVideoPKSocket::bindEvents(sio::socket::ptr socket) {
    // The rows hold only names and member pointers, so one static table serves every instance; the
    // object itself is passed to bindTable beside it. A new server event needs a row here to reach
    // its handler. The two coin events have no "pk_" prefix on the wire, although their handlers
    // do.
    static const EventBinding<CVideoPKSocket> table[] = {
        {"pk_ready", &CVideoPKSocket::on_pk_ready_event, nullptr},
        {"pk_add_user", &CVideoPKSocket::on_pk_add_user_event, nullptr},
        {"pk_remove_user", &CVideoPKSocket::on_pk_remove_user_event, nullptr},
        {"pk_start", &CVideoPKSocket::on_pk_start_event, nullptr},
        {"pk_end", &CVideoPKSocket::on_pk_end_event, nullptr},
        {"pk_result_page_close", &CVideoPKSocket::on_pk_result_page_close_event, nullptr},
        {"refresh_user_coin", &CVideoPKSocket::on_pk_refresh_user_coin_event, nullptr},
        {"refresh_user_coin_chunk", &CVideoPKSocket::on_pk_refresh_user_coin_chunk_event,
         nullptr},
    };
    bindTable(socket, this, m_life, table);
}

void CVideoPKSocket::sendRequest(const char* event, const sio::message::list& args,
                                 const sio::socket::ack_callback& ack) {
    sendGuarded(m_controlImpl, event, args, ack);
}

// ---- Requests

void CVideoPKSocket::pkReady(int vsCount) {
    qDebug() << "CVideoPKSocket::pkReady" << vsCount;
    // The reply arrives later and on the network thread, so the callback takes m_life along with
    // the bare this pointer.
    sendRequest("pk_ready", Body().integer("vsCount", vsCount),
                ackTo(m_life, this, &CVideoPKSocket::on_pk_ready_ack));
}

void CVideoPKSocket::pkAddUser(int pkId, const QString& userId, bool opsLeft, int seat,
                               int groupId) {
    qDebug() << "CVideoPKSocket::pkAddUser" << pkId << userId << opsLeft << seat << groupId;
    // A seat needs a student or a group. Group 0 counts as a real group and only negative numbers
    // mean none: an empty userId with groupId 0 is sent, with groupId -1 it is dropped and no ack
    // follows.
    if (userId.isEmpty() && groupId < 0) return;
    Body body;
    body.integer("pkId", pkId);
    // An absent student is left out of the body rather than sent as an empty string; the group
    // below is treated the same way.
    if (!userId.isEmpty()) body.text("userId", userId);
    body.flag("opsLeft", opsLeft).integer("seat", seat);
    if (groupId >= 0) body.integer("groupId", groupId);
    sendRequest("pk_add_user", body, ackTo(m_life, this, &CVideoPKSocket::on_pk_add_user_ack));
}

void CVideoPKSocket::pkRemoveUser(int pkId, const QString& userId) {
    qDebug() << "CVideoPKSocket::pkRemoveUser" << pkId << userId;
    // Unlike pkAddUser there is no group to fall back on, so an empty id ends the request with no
    // signal.
    if (userId.isEmpty()) return;
    sendRequest("pk_remove_user", Body().integer("pkId", pkId).text("userId", userId),
                ackTo(m_life, this, &CVideoPKSocket::on_pk_remove_user_ack));
}

void CVideoPKSocket::pkBasicInfo(int pkId) {
    qDebug() << "CVideoPKSocket::pkBasicInfo" << pkId;
    sendRequest("pk_basic_info", Body().integer("pkId", pkId),
                ackTo(m_life, this, &CVideoPKSocket::on_pk_basic_info_ack));
}

void CVideoPKSocket::pkUsersInfo(int pkId, bool refresh) {
    qDebug() << "CVideoPKSocket::pkUsersInfo" << pkId;
    // The refresh flag is not part of the body: the server gets the same request either way. The
    // flag travels in the callback instead and only selects the code under which the reply is
    // raised, which is why this request uses a lambda rather than ackTo.
    sendRequest("pk_users_info", Body().integer("pkId", pkId),
                guardedAck(m_life, [this, refresh](const sio::message::list& ack) {
                    on_pk_users_info_ack(ack, refresh);
                }));
}

void CVideoPKSocket::pkStart(int pkId) {
    qDebug() << "CVideoPKSocket::pkStart" << pkId;
    sendRequest("pk_start", Body().integer("pkId", pkId),
                ackTo(m_life, this, &CVideoPKSocket::on_pk_start_ack));
}

void CVideoPKSocket::pkEnd(int pkId) {
    qDebug() << "CVideoPKSocket::pkEnd" << pkId;
    sendRequest("pk_end", Body().integer("pkId", pkId),
                ackTo(m_life, this, &CVideoPKSocket::on_pk_end_ack));
}

void CVideoPKSocket::pkResultInfo(int pkId) {
    qDebug() << "CVideoPKSocket::pkResultInfo" << pkId;
    sendRequest("pk_result_info", Body().integer("pkId", pkId),
                ackTo(m_life, this, &CVideoPKSocket::on_pk_result_info_ack));
}

void CVideoPKSocket::pkResultPageClose(int pkId, bool uiForceClose) {
    qDebug() << "CVideoPKSocket::pkResultPageClose" << pkId;
    sendRequest("pk_result_page_close",
                Body().integer("pkId", pkId).flag("uiForceClose", uiForceClose),
                ackTo(m_life, this, &CVideoPKSocket::on_pk_result_page_close_ack));
}

// ---- Acknowledgements

void CVideoPKSocket::on_pk_ready_ack(const sio::message::list& ack) {
    reportedAck<PKBasicInfo>("pk_ready", SignalEventType::PK_READY_ACK, ack,
                             form<PKBasicInfo>(ReadyForm));
}

void CVideoPKSocket::on_pk_add_user_ack(const sio::message::list& ack) {
    // SeatForm includes failTips, but the text is read only from a reply that passed the success
    // check.
    successOnlyAck<PKWholeInfo>("pk_add_user", SignalEventType::PK_ADD_USER_ACK, SeatForm, ack);
}

void CVideoPKSocket::on_pk_remove_user_ack(const sio::message::list& ack) {
    successOnlyAck<PKWholeInfo>("pk_remove_user", SignalEventType::PK_REMOVE_USER_ACK, SeatForm,
                                ack);
}

void CVideoPKSocket::on_pk_basic_info_ack(const sio::message::list& ack) {
    successOnlyAck<PKBasicInfo>("pk_basic_info", SignalEventType::PK_BASIC_INFO_ACK, BasicForm,
                                ack);
}

void CVideoPKSocket::on_pk_users_info_ack(const sio::message::list& ack, bool refresh) {
    successOnlyAck<PKWholeInfo>("pk_users_info",
                                refresh ? SignalEventType::PK_REFRESH_USERS_INFO_ACK
                                        : SignalEventType::PK_USERS_INFO_ACK,
                                UsersForm, ack);
}

void CVideoPKSocket::on_pk_start_ack(const sio::message::list& ack) {
    reportedAck<PKBasicInfo>("pk_start", SignalEventType::PK_START_ACK, ack,
                             form<PKBasicInfo>(StartForm));
}

void CVideoPKSocket::on_pk_end_ack(const sio::message::list& ack) {
    // EndForm has no user lists, so no wholeInfo record is created for this payload.
    successOnlyAck<PKBasicInfo>("pk_end", SignalEventType::PK_END_ACK, EndForm, ack);
}

void CVideoPKSocket::on_pk_result_info_ack(const sio::message::list& ack) {
    // ResultForm is BasicForm plus both user lists, so this one reply can bring the PK's data and
    // its students together.
    reportedAck<PKBasicInfo>("pk_result_info", SignalEventType::PK_RESULT_INFO_ACK, ack,
                             form<PKBasicInfo>(ResultForm));
}

void CVideoPKSocket::on_pk_result_page_close_ack(const sio::message::list& ack) {
    reportedAck<bool>("pk_result_page_close", SignalEventType::PK_RESULT_PAGE_CLOSE_ACK, ack,
                      &readUiForceClose);
}

// ---- Server events

void CVideoPKSocket::on_pk_ready_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name) Q_UNUSED(needAck) Q_UNUSED(ackResp)
    qDebug() << "socket event: on_pk_ready_event";
    objectEvent<PKBasicInfo>(SignalEventType::PK_READY, data, form<PKBasicInfo>(ReadyForm));
}

void CVideoPKSocket::on_pk_add_user_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name) Q_UNUSED(needAck) Q_UNUSED(ackResp)
    qDebug() << "socket event: on_pk_add_user_event";
    objectEvent<PKWholeInfo>(SignalEventType::PK_ADD_USER, data, form<PKWholeInfo>(SeatForm));
}

void CVideoPKSocket::on_pk_remove_user_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name) Q_UNUSED(needAck) Q_UNUSED(ackResp)
    qDebug() << "socket event: on_pk_remove_user_event";
    objectEvent<PKWholeInfo>(SignalEventType::PK_REMOVE_USER, data, form<PKWholeInfo>(SeatForm));
}

void CVideoPKSocket::on_pk_start_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name) Q_UNUSED(needAck) Q_UNUSED(ackResp)
    qDebug() << "socket event: on_pk_start_event";
    // The start is announced even without a readable message.
    if (!isObject(data)) {
        // Raised with the code alone, so receivers of PK_START must cope with having no payload.
        deliver(SignalEventType::PK_START);
        return;
    }
    objectEvent<PKBasicInfo>(SignalEventType::PK_START, data, form<PKBasicInfo>(StartForm));
}

void CVideoPKSocket::on_pk_end_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name) Q_UNUSED(needAck) Q_UNUSED(ackResp)
    qDebug() << "socket event: on_pk_end_event";
    objectEvent<PKBasicInfo>(SignalEventType::PK_END, data, form<PKBasicInfo>(EndForm));
}

void CVideoPKSocket::on_pk_result_page_close_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name) Q_UNUSED(needAck) Q_UNUSED(ackResp)
    qDebug() << "socket event: on_pk_result_page_close_event";
    objectEvent<bool>(SignalEventType::PK_RESULT_PAGE_CLOSE, data, &readUiForceClose);
}

void CVideoPKSocket::on_pk_refresh_user_coin_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name) Q_UNUSED(needAck) Q_UNUSED(ackResp)
    qDebug() << "socket event: on_pk_refresh_user_coin_event";
    objectEvent<SignalUserIntMap>(SignalEventType::REFRESH_USER_COIN, data,
                                  &CVideoPKSocket::addUserCoin);
}

void CVideoPKSocket::on_pk_refresh_user_coin_chunk_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name) Q_UNUSED(needAck) Q_UNUSED(ackResp)
    qDebug() << "socket event: on_pk_refresh_user_coin_chunk_event";
    // Uses the same filler as the single event. It inserts into the map it is given without
    // clearing it, so entries can gather in one payload.
    chunkEventInto<SignalUserIntMap>(SignalEventType::REFRESH_USER_COIN_CHUNK, data,
                                     &CVideoPKSocket::addUserCoin);
}

// ---- Parsers

void CVideoPKSocket::fillPk(const sio::message::ptr& object, unsigned keys, PKBasicInfo& info) {
    // Each bit of the mask admits one key, and a key outside the mask is ignored even if the
    // server sends it. ReadyForm is 1 | 2 = 3, so pkId and vsCount are read, while 3 & 4 is 0 and
    // beginTime keeps its initial value.
    if (keys & PkId) takeInt(object, "pkId", info.pkId);
    if (keys & VsCount) takeInt(object, "vsCount", info.vsCount);
    if (keys & BeginTime) takeInt(object, "beginTime", info.beginTime);
    if (keys & EndTime) takeInt(object, "endTime", info.endTime);
    if (keys & State) takeText(object, "state", info.state);
    if (keys & UiState) takeText(object, "uiState", info.uiState);
    if (keys & LeftGroupName) takeText(object, "leftGroupName", info.leftGroupName);
    if (keys & RightGroupName) takeText(object, "rightGroupName", info.rightGroupName);
    const sio::message::ptr left = (keys & LeftUsers) ? readArray(object, "leftUsers") : nullptr;
    const sio::message::ptr right = (keys & RightUsers) ? readArray(object, "rightUsers") : nullptr;
    // Leaving before the allocation keeps wholeInfo as it was, so receivers can tell "no lists
    // sent" from "lists sent but empty".
    if (!left && !right) return;
    // The seated students go to one record of their own; its id stays -1.
    if (!info.wholeInfo) info.wholeInfo = new PKWholeInfo();
    if (left) parsePkUsers(left, info.wholeInfo->leftUsers);
    if (right) parsePkUsers(right, info.wholeInfo->rightUsers);
}

void CVideoPKSocket::fillPk(const sio::message::ptr& object, unsigned keys, PKWholeInfo& info) {
    if (keys & PkId) takeInt(object, "pkId", info.pkId);
    // Here the lists belong to the record itself. Masks meant for PKBasicInfo also compile with
    // this overload, but bits such as VsCount or State have no effect in it.
    if (keys & LeftUsers) parsePkUsers(readArray(object, "leftUsers"), info.leftUsers);
    if (keys & RightUsers) parsePkUsers(readArray(object, "rightUsers"), info.rightUsers);
    if (keys & FailTips) takeText(object, "failTips", info.failTips);
}

void CVideoPKSocket::parsePkUsers(const sio::message::ptr& array, QList<PKUserExtraInfo>& users) {
    // Entries are added to whatever the list already holds, so filling the same record twice would
    // repeat its students.
    for (const sio::message::ptr& element : elements(array)) {
        PKUserExtraInfo user;
        // Every key without a presence test; a missing one gives the default.
        if (isObject(element)) {
            user.userId = readString(element, "userId");
            user.name = readString(element, "name");
            user.avatar = readString(element, "avatar");
            user.online = readBool(element, "online");
            user.onMic = readBool(element, "onMic");
            user.onVideo = readBool(element, "onVideo");
            user.seat = readInt32(element, "seat");
            user.joinTime = readInt32(element, "joinTime");
            user.thumbUp = readInt32(element, "thumbUp");
            user.coinCount = readInt32(element, "coinCount");
            // The wire name differs from the field: "incStarBean" fills incCoin. Changing the key
            // to match the field would leave the value at its default.
            user.incCoin = readInt32(element, "incStarBean");
            user.incThumbUp = readInt32(element, "incThumbUp");
            user.initCoinCount = readInt32(element, "initCoinCount");
            user.initThumbUpCount = readInt32(element, "initThumbUpCount");
        }
        // Stands outside the object test so that positions match the array: [object, number,
        // object] gives three users, with a default record at index 1.
        users.append(user);
    }
}

void CVideoPKSocket::addUserCoin(const sio::message::ptr& object, SignalUserIntMap& coins) {
    // Totals replace and do not add up: entries u1=10, u2=5, u1=12 leave u1=12 and u2=5. Entries
    // lacking "userId" share one key, so only the last of them remains.
    coins.insert(readString(object, "userId"), readInt32(object, "totalCoinCount"));
}
