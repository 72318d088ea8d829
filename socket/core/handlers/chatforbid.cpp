// Chat forbid and goods list switches: the automatic chat ban while students
// answer, and the goods list with its window.
#include "core/csocketcontrol.h"
#include "core/csocketcontrolimpl.h"
#include "core/messageconvert.h"
#include "core/messagereaders.h"
#include "core/sessionthread.h"

#include <QDebug>
#include <QStringList>

using namespace KtVoSocket;

namespace {

void relayToChat(const std::string& name, const sio::message::ptr& data) {
    QString text;
    messageToJsonDocumentText(text, data);
    emitOnSession(&CSocketControl::sigChatMessageEvent, QString::fromStdString(name), text);
}

// Always in the order: window switch, id list, show order (when switched on).
void goodsEvent(const sio::message::ptr& data) {
    if (!isObject(data)) return;
    const bool switchOn = readBool(data, "switchOn");
    raiseCode(SignalEventType::SPU_WINDOW_SWITCH, QString(), switchOn ? 1 : 0, nullptr);
    auto* ids = new QStringList();
    CSocketControlImpl::parseSpuIds(data, *ids);
    raiseCode(SignalEventType::SPU_LIST, QString(), 0, ids);
    if (switchOn) raiseCode(SignalEventType::SPU_WINDOW_SHOW);
}

}  // namespace

void CSocketControlImpl::on_auto_forbid_chat_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_auto_forbid_chat_event";
    raiseCode(SignalEventType::AUTO_FORBID_CHAT);
    relayToChat(name, data);
}

// Lifting the ban tells the chat page first.
void CSocketControlImpl::on_cancel_answer_auto_forbid_chat_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_cancel_answer_auto_forbid_chat_event";
    relayToChat(name, data);
    raiseCode(SignalEventType::AUTO_CANCEL_FORBID_CHAT);
}

void CSocketControlImpl::on_set_spu_list_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_set_spu_list_event";
    goodsEvent(data);
}

void CSocketControlImpl::on_spu_window_switch_event(KTVO_SOCKET_EVENT_ARGS) {
    qDebug() << "socket event: on_spu_window_switch_event";
    goodsEvent(data);
}
