// Praise: the acknowledgement of the own praise request, the praise event with
// its chat notice, and the praise totals.
#include "core/csocketcontrol.h"
#include "core/csocketcontrolimpl.h"
#include "core/messagereaders.h"
#include "core/records/praiseinfo.h"
#include "core/sessionthread.h"
#include "records/ktuserinfo.h"

#include <QChar>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

using namespace KtVoSocket;

namespace {

PraiseUserInfo readPraiseUser(const sio::message::ptr& user) {
    PraiseUserInfo info;
    info.userId = readString(user, "userId");
    info.name = readString(user, "name");
    info.avatar = readString(user, "avatar");
    info.clazz = readString(user, "clazz");
    info.groupSeq = static_cast<int>(readInt(user, "groupSeq"));
    info.groupPraise = readBool(user, "groupPraise");
    return info;
}

// What the chat page shows of a praise. With move type "2" every praised
// name is listed, joined by the ideographic comma.
QJsonObject praiseNotice(const PraiseInfo& info) {
    QJsonObject notice;
    if (!info.praiseInfos.isEmpty()) {
        const PraiseUserInfo& first = info.praiseInfos.first();
        QString names = first.name;
        if (info.moveType == QLatin1String("2")) {
            QStringList all;
            for (const PraiseUserInfo& user : info.praiseInfos) all.append(user.name);
            names = all.join(QChar(0x3001));
        }
        notice.insert(QStringLiteral("avatar"), first.avatar);
        notice.insert(QStringLiteral("firstUserId"), first.userId);
        notice.insert(QStringLiteral("firstUsername"), names);
        notice.insert(QStringLiteral("userId"), first.userId);
        notice.insert(QStringLiteral("username"), first.name);
    }
    notice.insert(QStringLiteral("groupPraise"), info.groupPraise);
    notice.insert(QStringLiteral("praiseType"), info.praiseType);
    notice.insert(QStringLiteral("supplyRole"), info.supplyRole);
    notice.insert(QStringLiteral("supplyRoleName"), info.supplyRoleName);
    notice.insert(QStringLiteral("ts"), 0);  // the exact value goes in as text, below
    notice.insert(QStringLiteral("seq"), info.seq);
    return notice;
}

}  // namespace

// A failed praise shows only in the log: the code always says done.
void CSocketControlImpl::on_praise_ack(const sio::message::list& ack) {
    const sio::message::ptr first = ack.at(0);
    if (isObject(first) && !readBool(first, "success"))
        qDebug() << "on_praise_ack error:" << readString(first, "desc");
    raiseCode(SignalEventType::PRAISE_ACK, QString(), 0, nullptr);
}

void CSocketControlImpl::on_praise_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_praise_event";
    if (!isObject(data)) return;

    auto* info = new PraiseInfo();
    for (const sio::message::ptr& user : elements(readArray(data, "praiseInfos")))
        if (isObject(user)) info->praiseInfos.append(readPraiseUser(user));
    info->type = readString(data, "type");
    info->praiseType = readString(data, "praiseType");
    info->supplyRole = readString(data, "supplyRole");
    info->supplyRoleName = readString(data, "supplyRoleName");
    info->ts = readInt(data, "ts");
    info->seq = static_cast<int>(readInt(data, "seq"));
    info->posX = readDouble(data, "posX");
    info->posY = readDouble(data, "posY");
    info->groupPraise = readBool(data, "groupPraise");
    info->moveType = readString(data, "moveType");

    QByteArray notice = QJsonDocument(praiseNotice(*info)).toJson(QJsonDocument::Indented);
    // Qt writes numbers through a double, which would round a "ts" beyond
    // 2^53; the notice is flat, so its "ts" line is found by its indentation.
    const QByteArray slot("\n    \"ts\": 0");
    const int at = notice.indexOf(slot);
    if (at >= 0) notice.replace(at, slot.size(), "\n    \"ts\": " + QByteArray::number(info->ts));
    emitOnSession(&CSocketControl::sigChatMessageEvent, QStringLiteral("praise"),
                  QString::fromUtf8(notice));
    raiseCode(SignalEventType::PRAISE, QString(), 0, info);
}

void CSocketControlImpl::on_update_praise_count_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_update_praise_count_event";
    if (!isArray(data)) return;

    auto* users = new QList<KtUserInfo>();
    for (const sio::message::ptr& element : elements(data)) {
        if (!isObject(element)) continue;
        KtUserInfo user;
        user.userId = readString(element, "userId");
        user.thumbUp = static_cast<int>(readInt(element, "count"));
        users->append(user);
    }
    raiseCode(SignalEventType::UPDATE_PRAISE_COUNT, QString(), 0, users);
}
