// Media status, chat permissions and relayed page events: the whiteboard and
// chat relays, the courseware video states, and muting the chat.
#include "core/csocketcontrol.h"
#include "core/csocketcontrolimpl.h"
#include "core/messageconvert.h"
#include "core/messagereaders.h"
#include "core/records/offchatinfo.h"
#include "core/sessionthread.h"
#include "session/ktvocore.h"

#include <QDebug>
#include <QJsonObject>
#include <QList>
#include <QPair>

using namespace KtVoSocket;

namespace {

// Turns replies and events about chat, the whiteboard and courseware videos into signal codes,
// page texts and session updates. Chat permission traffic runs through two shared helpers: an
// event passes the server's own JSON on to the chat page, while a successful answer to an own
// request builds its notice locally. Each handler first reads the message into plain values and
// then leaves the rest to emitOnSession, raiseCode or inSession; CKtVoCore is touched only inside
// the inSession lambdas. Records are heap objects given up to raiseCode and not used here
// afterwards.
QString compactJson(const sio::message::ptr& message) {
    QString text;
    messageToJsonDocumentText(text, message);
    return text;
}

// A chat permission event: the record when the event carries an object, then
// the event itself for the chat page.
void chatPermissionEvent(const std::string& name, const sio::message::ptr& data,
                         SignalEventType code) {
    // A body that is no object raises no code, but the chat page still gets the event by name
    // below.
    if (isObject(data)) {
        auto* info = new OffChatInfo();
        CSocketControlImpl::parseOffChatInfo(data, *info);
        raiseCode(code, QString(), 0, info);
    }
    emitOnSession(&CSocketControl::sigChatMessageEvent, QString::fromStdString(name),
                  compactJson(data));
}

// The answer to the own chat permission request. Only a reply that says the
// change was made counts: a refusal comes back as the code with -1 and the
// server's text, without record and without a notice for the chat page.
void chatPermissionAck(const sio::message::list& ack, const char* label, SignalEventType code,
                       const QString& noticeName, const QString& userId, bool wholeRoom) {
    // An empty answer ends here, with neither a code nor a notice. It is not treated as a refusal.
    if (ack.empty()) return;
    // Starts as false, so the change counts as made only if parseCommonAck says so.
    bool success = false;
    QString desc;
    CSocketControlImpl::parseCommonAck(label, ack, success, desc);
    if (!success) {
        raiseCode(code, desc, -1, nullptr);
        return;
    }
    // The own name and role come from the session.
    inSession([code, noticeName, userId, wholeRoom] {
        CKtVoCore* core = CKtVoCore::instance();
        auto* info = new OffChatInfo();
        QJsonObject notice;
        // The two forms share only "type" and "isSelf". For one user with id "17" the notice is
        // type "USER", userId "17", isSelf true; for the whole room it is type "ALL" with the own
        // role and name, and userId is not used.
        if (wholeRoom) {
            // The choice has two outcomes: any own role other than teacher goes out as "TUTOR".
            const QString role =
                core->isSelfTeacher() ? QStringLiteral("TEACHER") : QStringLiteral("TUTOR");
            const QString sourceName = core->m_loginInfo.selfUser.name;
            notice.insert(QStringLiteral("offChatRoleType"), role);
            notice.insert(QStringLiteral("sourceUserName"), sourceName);
            notice.insert(QStringLiteral("type"), QStringLiteral("ALL"));
            notice.insert(QStringLiteral("isSelf"), true);
            info->all = true;
            info->offChatRoleType = role;
            info->sourceUserName = sourceName;
        } else {
            notice.insert(QStringLiteral("type"), QStringLiteral("USER"));
            notice.insert(QStringLiteral("userId"), userId);
            notice.insert(QStringLiteral("isSelf"), true);
            info->all = false;
            info->userId = userId;
        }
        // The record is given up here. The notice was filled from separate values, so nothing
        // below needs the record any more.
        raiseCode(code, QString(), 0, info);
        QString text;
        jsonValueToDocumentText(text, notice);
        Q_EMIT CSocketControl::instance()->sigChatMessageEvent(noticeName, text);
    });
}

}  // namespace

// The notice goes out as "on_chat", without the "_ack" of the code, and userId matters only when
// wholeRoom is false.
void CSocketControlImpl::on_on_chat_ack(const sio::message::list& ack, const QString& userId,
                                        bool wholeRoom) {
    qDebug() << "socket event: on_on_chat_ack";
    chatPermissionAck(ack, "on_on_chat_ack", SignalEventType::ON_CHAT_ACK,
                      QStringLiteral("on_chat"), userId, wholeRoom);
}

// Takes the same path as on_on_chat_ack. Only the code and the notice name tell the two apart, so
// a refusal arrives as OFF_CHAT_ACK with -1.
void CSocketControlImpl::on_off_chat_ack(const sio::message::list& ack, const QString& userId,
                                         bool wholeRoom) {
    qDebug() << "socket event: on_off_chat_ack";
    chatPermissionAck(ack, "on_off_chat_ack", SignalEventType::OFF_CHAT_ACK,
                      QStringLiteral("off_chat"), userId, wholeRoom);
}

// The muted users of the room: users whose chat is on are left out.
void CSocketControlImpl::on_off_chat_list_ack(const sio::message::list& ack) {
    qDebug() << "socket event: on_off_chat_list_ack";
    bool success = false;
    QString desc;
    const sio::message::ptr users = parseCommonListAck("on_off_chat_list_ack", ack, success, desc);
    // The null result alone decides here; success and desc are not looked at. No list is raised
    // then, so a receiver can tell this from an empty list, which means that nobody is muted.
    if (!users) return;
    auto* list = new QList<OffChatUser>();
    for (const sio::message::ptr& user : elements(users)) {
        if (!isObject(user)) continue;
        const QString userId = readString(user, "userId");
        const QString tutorId = readString(user, "tutorId");
        // With "u1" at onChat true and "u2" at onChat false, the list holds just "u2".
        if (readBool(user, "onChat")) continue;
        OffChatUser entry;
        entry.tutorId = tutorId;
        entry.userId = userId;
        list->append(entry);
    }
    raiseCode(SignalEventType::OFF_CHAT_LIST_ACK, QString(), 0, list);
}

// The body is relayed whatever its kind, and the event name goes along so that the receiver can
// tell events apart.
void CSocketControlImpl::on_whiteboard_data_event(KTVO_SOCKET_EVENT_ARGS) {
    emitOnSession(&CSocketControl::sigWhiteboardDataEvent, QString::fromStdString(name),
                  compactJson(data));
}

// on_stu_pic_chat_switch_event also calls this directly, so the name may be that of another event.
// It must be passed on as it came and not be replaced by a fixed text.
void CSocketControlImpl::on_chat_message_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_chat_message_event";
    emitOnSession(&CSocketControl::sigChatMessageEvent, QString::fromStdString(name),
                  compactJson(data));
}

void CSocketControlImpl::on_media_status_updated_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_media_status_updated_event";
    if (!isArray(data)) return;
    const std::vector<sio::message::ptr>& entries = elements(data);
    // An empty array changes nothing, so it must not cause a change signal either.
    if (entries.empty()) return;
    // Plain numbers are collected before the switch to the session, so the lambda keeps no part of
    // the server's message.
    QList<QPair<int, int>> states;  // file id, status
    for (const sio::message::ptr& entry : entries) {
        if (!isObject(entry)) continue;
        states.append(qMakePair(static_cast<int>(readInt(entry, "fileId")),
                                static_cast<int>(readInt(entry, "status"))));
    }
    // All states are applied in the order of the array before the one signal goes out. Three
    // entries give three updateVideoStatus calls and a single sigCourseVideoStatusChanged, so a
    // listener never sees a half-applied batch.
    inSession([states] {
        CKtVoCore* core = CKtVoCore::instance();
        for (const QPair<int, int>& state : states)
            core->updateVideoStatus(state.first, state.second);
        Q_EMIT CSocketControl::instance()->sigCourseVideoStatusChanged();
    });
}

void CSocketControlImpl::on_on_chat_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_on_chat_event";
    chatPermissionEvent(name, data, SignalEventType::ON_CHAT);
}

void CSocketControlImpl::on_off_chat_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_off_chat_event";
    chatPermissionEvent(name, data, SignalEventType::OFF_CHAT);
}
