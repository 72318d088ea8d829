// Teacher sync, group view, emotions and virtual commodities: the teacher's
// courseware sync for the whiteboard page and the users' portrait widgets and
// medals.
#include "core/csocketcontrol.h"
#include "core/csocketcontrolimpl.h"
#include "core/handlers/handlernumbers.h"
#include "core/messageconvert.h"
#include "core/messagereaders.h"
#include "core/sessionthread.h"
#include "core/signalpayloads.h"

#include <QDebug>

using namespace KtVoSocket;

namespace {

// "commodityImg" / "commodityName" of the first entry of a commodity array.
sio::message::ptr firstEntry(const sio::message::ptr& element, const char* key) {
    const std::vector<sio::message::ptr>& entries = elements(member(element, key));
    if (entries.empty() || !isObject(entries.front())) return {};
    return entries.front();
}

void readCommodity(const sio::message::ptr& element, VirtualCommodity& commodity) {
    commodity.userId = readString(element, "userId");
    if (const sio::message::ptr portrait = firstEntry(element, "portraitWidgets"))
        commodity.portraitWidgetImg = readString(portrait, "commodityImg");
    if (const sio::message::ptr medal = firstEntry(element, "medals")) {
        commodity.medalImg = readString(medal, "commodityImg");
        commodity.medalName = readString(medal, "commodityName");
    }
}

}  // namespace

void CSocketControlImpl::on_teacher_sync_orx_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(needAck)
    Q_UNUSED(ackResp)
    qDebug() << "socket event: on_teacher_sync_orx_event";
    QString json;
    messageToJsonDocumentText(json, data);
    emitOnSession(&CSocketControl::sigWhiteboardDataEvent, QString::fromStdString(name), json);
}

void CSocketControlImpl::on_refresh_virtual_commodity_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_refresh_virtual_commodity_event";
    if (!hasKey(data, "userVirtualCommodities")) return;
    if (const sio::message::ptr array = readArray(data, "userVirtualCommodities")) {
        auto* list = new QList<RefreshVirtualCommodity>();
        for (const sio::message::ptr& element : elements(array)) {
            if (!isObject(element)) continue;
            RefreshVirtualCommodity refresh;
            readCommodity(element, refresh.commodity);
            parseStringList(readArray(element, "commodityTypes"), refresh.commodityTypes);
            list->append(refresh);
        }
        raiseCode(SignalEventType::REFRESH_VIRTUAL_COMMODITY, QString(), 0, list);
    }
    // The chat page shows the refresh as a chat message.
    on_chat_message_event(name, data, needAck, ackResp);
}

void CSocketControlImpl::on_switch_user_group_view_ack(const sio::message::list& ack) {
    bool success = false;
    QString desc;
    const sio::message::ptr data = parseCommonAck("switch_user_group_view", ack, success, desc);
    const sio::message::ptr infos = readArray(data, "lecturerInfos");
    if (!infos) return;
    auto* lecturers = new QList<LecturerInfo*>();
    for (const sio::message::ptr& element : elements(infos)) {
        if (!isObject(element)) continue;
        auto* lecturer = new LecturerInfo();
        lecturer->userId = readString(element, "userId");
        lecturer->username = readString(element, "username");
        lecturer->role = readString(element, "role");
        lecturer->onlineStuCount = low32(readInt(element, "onlineStuCount"));
        lecturer->stuCount = low32(readInt(element, "stuCount"));
        lecturers->append(lecturer);
    }
    raiseCode(SignalEventType::SWITCH_USER_GROUP_VIEW_ACK, QString(), 0, lecturers);
}

void CSocketControlImpl::on_interact_scene_screenshot_ack(const sio::message::list& ack) {
    Q_UNUSED(ack)
    qDebug() << "==send screenImage end";
}

void CSocketControlImpl::on_send_emotion_ack(const sio::message::list& ack) {
    const sio::message::ptr first = ack.at(0);
    if (!isObject(first)) return;
    if (readBool(first, "success")) {
        const sio::message::ptr data = readObject(first, "data");
        if (!data) return;
        QString json;
        messageToJsonDocumentText(json, data);
        qDebug() << json;
        emitOnSession(&CSocketControl::sigChatMessageEvent, QStringLiteral("chat_message"), json);
        return;
    }
    QString desc = readString(first, "desc");
    if (desc.isEmpty()) desc = readString(first, "msg");
    raiseCode(SignalEventType::SEND_EMOTION_ACK, desc, -1, nullptr);
}

void CSocketControlImpl::on_virtual_commodity_list_ack(const sio::message::list& ack) {
    bool success = false;
    QString desc;
    const sio::message::ptr data = parseCommonAck("virtual_commodity_list", ack, success, desc);
    const sio::message::ptr array = readArray(data, "userVirtualCommodities");
    if (!array) return;
    auto* list = new QList<VirtualCommodity>();
    for (const sio::message::ptr& element : elements(array)) {
        if (!isObject(element)) continue;
        VirtualCommodity commodity;
        readCommodity(element, commodity);
        list->append(commodity);
    }
    raiseCode(SignalEventType::VIRTUAL_COMMODITY_LIST_ACK, QString(), 0, list);
}
