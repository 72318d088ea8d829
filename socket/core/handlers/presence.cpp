// User presence: session verdicts, users joining, leaving, kicked, renamed,
// earning coins or refreshed.
#include "core/csocketcontrol.h"
#include "core/csocketcontrolimpl.h"
#include "core/messageconvert.h"
#include "core/messagereaders.h"
#include "core/sessionthread.h"
#include "session/ktvocore.h"

#include <QDebug>

using namespace KtVoSocket;

namespace {

// Turns the server's presence messages into signal codes with the parsed users as payload. After
// the log line, the user handlers drop a body of the wrong kind: an object is expected for a
// single user and an array for a list. Payloads are heap objects given up to raiseCode and not
// touched here afterwards. Connects and disconnects also send the server's JSON to two page
// signals, and a new student count is stored in the session before its code is raised.
void logEntry(const std::string& name) {
    // noquote() is needed because QDebug puts a QString in quotation marks. The name "user_kicked"
    // gives the line "socket event: on_user_kicked_event".
    qDebug().noquote()
        << QStringLiteral("socket event: on_%1_event").arg(QString::fromStdString(name));
}

// One user per element; an element that is no object gives a default record.
QList<KtUserInfo>* userList(const sio::message::ptr& array) {
    // No element is skipped, so the list has the length and order of the array: three elements,
    // one of them a number, give three records. An empty array gives an empty list, which the
    // callers still raise.
    auto* users = new QList<KtUserInfo>();
    for (const sio::message::ptr& element : elements(array)) {
        KtUserInfo user;
        CSocketControlImpl::parseUserInfo(element, user);
        users->append(user);
    }
    return users;
}

}  // namespace

// ---- Session verdicts: raised whatever the body

void CSocketControlImpl::on_token_error_event(KTVO_SOCKET_EVENT_ARGS) {
    raiseCode(SignalEventType::TOKEN_ERROR);
}

void CSocketControlImpl::on_lesson_completed_event(KTVO_SOCKET_EVENT_ARGS) {
    raiseCode(SignalEventType::LESSON_COMPLETED);
}

void CSocketControlImpl::on_lesson_unopened_event(KTVO_SOCKET_EVENT_ARGS) {
    raiseCode(SignalEventType::LESSON_UNOPENED);
}

void CSocketControlImpl::on_connect_error_event(KTVO_SOCKET_EVENT_ARGS) {
    // Only a string body becomes the text of the code. Any other body gives an empty text, but the
    // code is raised all the same.
    raiseCode(SignalEventType::CONNECT_ERROR, isString(data) ? toText(data) : QString());
}

// ---- Users

void CSocketControlImpl::on_add_realm_group_event(KTVO_SOCKET_EVENT_ARGS) {
    logEntry(name);
    if (!isObject(data)) return;
    StudentGroup group;
    parseStudentGroup(data, group);
    auto* page = new StudentPage();
    // The single group is wrapped as a page of its own. The page number is fixed here and not read
    // from the message.
    page->currPageNum = 1;
    page->studentGroups.append(group);
    // The realm is not part of the page; it travels beside it as the text of the code.
    raiseCode(SignalEventType::ADD_REALM_GROUP, readString(data, "lecturerRealm"), 0, page);
}

void CSocketControlImpl::on_user_kicked_event(KTVO_SOCKET_EVENT_ARGS) {
    logEntry(name);
    if (!isObject(data)) return;
    KtUserInfo user;
    parseUserInfo(data, user);
    // The server's "sessionId" is the Engine.IO session id of the connection it
    // kicked; an earlier connection of this client is no reason to leave.
    const std::shared_ptr<sio::client> client = currentClient();
    // Empty while there is no client or no session id yet. The test below then cannot hold, and
    // the kick is passed on.
    const QString current = client ? QString::fromStdString(client->get_sessionid()) : QString();
    // All four conditions are needed to ignore a kick. With current "B" and sessionIds() holding
    // "A" and "B", a kick for "A" is ignored, while "B", the unknown "C" and an empty id are all
    // raised.
    if (!current.isEmpty() && !user.sessionId.isEmpty() && user.sessionId != current &&
        sessionIds().contains(user.sessionId)) {
        qDebug() << "unexpected,user kicked by self";
        return;
    }
    // Only the user id is passed on, without a record. Whether it names the own user is not
    // decided here.
    raiseCode(SignalEventType::USER_KICKED, user.userId);
}

void CSocketControlImpl::on_user_connect_event(KTVO_SOCKET_EVENT_ARGS) {
    logEntry(name);
    if (!isObject(data)) return;
    auto* user = new KtUserInfo();
    parseUserInfo(data, *user);
    raiseCode(SignalEventType::USER_CONNECT, QString(), 0, user);
    // The page text is made from the server's message and not from the record, which was given up
    // by the line above. It therefore also keeps keys that the record has no field for.
    QString json;
    messageToJsonText(json, data);
    emitOnSession(&CSocketControl::sigWhiteboardDataEvent, QStringLiteral("user_connect"), json);
    emitOnSession(&CSocketControl::sigUserConnectStatusEvent, QStringLiteral("user_connect"), json);
}

// Keeps the order of on_user_connect_event: first the code, then the whiteboard signal, then the
// status signal, both with the same text.
void CSocketControlImpl::on_user_disconnect_event(KTVO_SOCKET_EVENT_ARGS) {
    logEntry(name);
    if (!isObject(data)) return;
    auto* user = new KtUserInfo();
    parseUserInfo(data, *user);
    raiseCode(SignalEventType::USER_DISCONNECT, QString(), 0, user);
    QString json;
    messageToJsonText(json, data);
    emitOnSession(&CSocketControl::sigWhiteboardDataEvent, QStringLiteral("user_disconnect"), json);
    emitOnSession(&CSocketControl::sigUserConnectStatusEvent, QStringLiteral("user_disconnect"),
                  json);
}

void CSocketControlImpl::on_refresh_user_info_event(KTVO_SOCKET_EVENT_ARGS) {
    logEntry(name);
    if (!isObject(data)) return;
    auto* user = new KtUserInfo();
    parseUserInfo(data, *user);
    raiseCode(SignalEventType::REFRESH_USER_INFO, QString(), 0, user);
}

void CSocketControlImpl::on_user_connect_chunk_event(KTVO_SOCKET_EVENT_ARGS) {
    logEntry(name);
    if (!isArray(data)) return;
    // The whole chunk goes out as one code: fifty users give one USER_CONNECT_CHUNK with a list of
    // fifty, not fifty codes.
    raiseCode(SignalEventType::USER_CONNECT_CHUNK, QString(), 0, userList(data));
}

void CSocketControlImpl::on_user_disconnect_chunk_event(KTVO_SOCKET_EVENT_ARGS) {
    logEntry(name);
    if (!isArray(data)) return;
    raiseCode(SignalEventType::USER_DISCONNECT_CHUNK, QString(), 0, userList(data));
}

void CSocketControlImpl::on_refresh_user_info_chunk_event(KTVO_SOCKET_EVENT_ARGS) {
    logEntry(name);
    if (!isArray(data)) return;
    raiseCode(SignalEventType::REFRESH_USER_INFO_CHUNK, QString(), 0, userList(data));
}

void CSocketControlImpl::on_edit_user_info_event(KTVO_SOCKET_EVENT_ARGS) {
    logEntry(name);
    if (!isObject(data)) return;
    // Only the id and the name are filled in. The other fields hold defaults and say nothing about
    // the user, so this record must not replace a complete one.
    auto* user = new KtUserInfo();
    user->userId = readString(data, "userId");
    user->name = readString(data, "name");
    raiseCode(SignalEventType::EDIT_USER_INFO, QString(), 0, user);
}

void CSocketControlImpl::on_update_coin_event(KTVO_SOCKET_EVENT_ARGS) {
    logEntry(name);
    if (!isArray(data)) return;
    auto* users = new QList<KtUserInfo>();
    for (const sio::message::ptr& element : elements(data)) {
        // Unlike userList, this skips an element that is no object, so the list can be shorter
        // than the array.
        if (!isObject(element)) continue;
        KtUserInfo user;
        user.userId = readString(element, "userId");
        // Only the id and coinCount are set in these records; the remaining fields are defaults.
        user.coinCount = static_cast<int>(readInt(element, "coinCount"));
        users->append(user);
    }
    raiseCode(SignalEventType::UPDATE_COIN, QString(), 0, users);
}

void CSocketControlImpl::on_update_stu_count_event(KTVO_SOCKET_EVENT_ARGS) {
    logEntry(name);
    if (!isObject(data)) return;
    const int stuCount = static_cast<int>(readInt(data, "stuCount"));
    inSession([stuCount] {
        // Stored before the code is raised, because the code carries no number: a receiver finds
        // the new count in m_courseInfo.
        CKtVoCore::instance()->m_courseInfo.stuCount = stuCount;
        raiseCode(SignalEventType::UPDATE_STU_COUNT);
    });
}

void CSocketControlImpl::on_refresh_user_stats_event(KTVO_SOCKET_EVENT_ARGS) {
    // Bound so the server's statistics push is consumed; nothing reads it.
}

void CSocketControlImpl::on_whiteboard_page_ack(const sio::message::list& ack) {
    // Only a test request asks for the page; its answer carries nothing we keep.
}
