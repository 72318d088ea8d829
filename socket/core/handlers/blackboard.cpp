// Little blackboard and version notice: the blackboard events, its drawing
// data for the page, and the notice that the client is too old.
#include "core/csocketcontrol.h"
#include "core/csocketcontrolimpl.h"
#include "core/handlers/handlernumbers.h"
#include "core/messageconvert.h"
#include "core/messagereaders.h"
#include "core/sessionthread.h"
#include "core/signalpayloads.h"
#include "session/ktvocore.h"

#include <QDebug>

using namespace KtVoSocket;

namespace {

// Codes 162, 164 and 166 carry (seq, pageNum).
void raisePage(SignalEventType code, const sio::message::ptr& data, bool withPage) {
    if (!isObject(data)) return;
    const int seq = low32(readInt(data, "seq"));
    const int pageNum = withPage ? low32(readInt(data, "pageNum")) : 0;
    raiseCode(code, QString(), 0, new SignalIntPair(seq, pageNum));
}

}  // namespace

void CSocketControlImpl::on_version_obsolete_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name)
    Q_UNUSED(needAck)
    Q_UNUSED(ackResp)
    if (!isObject(data)) return;
    // The operation and versions are sent along; the classroom shows only the alert.
    const QString alertMsg = readString(data, "alertMsg");
    raiseCode(SignalEventType::VERSION_OBSOLETE, alertMsg, 0, nullptr);
}

void CSocketControlImpl::on_open_flexible_blackboard_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name)
    Q_UNUSED(needAck)
    Q_UNUSED(ackResp)
    qDebug() << "==socket event: on_open_flexible_blackboard_event";
    raisePage(SignalEventType::OPEN_FLEXIBLE_BLACKBOARD, data, true);
}

void CSocketControlImpl::on_close_flexible_blackboard_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name)
    Q_UNUSED(needAck)
    Q_UNUSED(ackResp)
    qDebug() << "==socket event: on_close_flexible_blackboard_event";
    raisePage(SignalEventType::CLOSE_FLEXIBLE_BLACKBOARD, data, false);
}

void CSocketControlImpl::on_switch_flexible_blackboard_page_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name)
    Q_UNUSED(needAck)
    Q_UNUSED(ackResp)
    qDebug() << "==on_switch_flexible_blackboard_page_event";
    raisePage(SignalEventType::SWITCH_FLEXIBLE_BLACKBOARD_PAGE, data, true);
}

void CSocketControlImpl::on_flexible_blackboard_data_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(needAck)
    Q_UNUSED(ackResp)
    qDebug() << "==on_flexible_blackboard_data_event";
    if (!isObject(data)) return;
    QString json;
    messageToJsonDocumentText(json, data);
    emitOnSession(&CSocketControl::sigLittleBlackBoardEvent, QString::fromStdString(name), json);
}

void CSocketControlImpl::on_flexible_blackboard_page_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name)
    Q_UNUSED(data)
    Q_UNUSED(needAck)
    Q_UNUSED(ackResp)
    qDebug() << "==on_flexible_blackboard_page_event";
}

void CSocketControlImpl::on_open_flexible_blackboard_ack(const sio::message::list& ack) {
    qDebug() << "==open blackboard ack";
    const sio::message::ptr first = ack.at(0);
    if (!isObject(first)) return;
    if (!readBool(first, "success")) {
        QString desc = readString(first, "desc");
        if (desc.isEmpty()) desc = readString(first, "msg");
        qDebug() << "==on_open_flexible_blackboard_ack  error:" << desc;
        return;
    }
    const sio::message::ptr data = readObject(first, "data");
    if (!data) return;
    const int seq = low32(readInt(data, "seq"));
    const int pageNum = low32(readInt(data, "pageNum"));
    inSession([seq, pageNum] {
        LittleBlackBoard& board = CKtVoCore::instance()->m_flexibleBlackboard;
        board.seq = seq;
        board.pageNum = pageNum;
        board.opened = true;
        raiseCode(SignalEventType::OPEN_FLEXIBLE_BLACKBOARD_ACK);
    });
}

void CSocketControlImpl::on_close_flexible_blackboard_ack(const sio::message::list& ack) {
    Q_UNUSED(ack)
    qDebug() << "==close blackboard";
}

void CSocketControlImpl::on_switch_flexible_blackboard_page_ack(const sio::message::list& ack) {
    Q_UNUSED(ack)
    qDebug() << "==on_switch_flexible_blackboard_page_ack";
}

void CSocketControlImpl::on_flexible_blackboard_page_ack(const sio::message::list& ack) {
    Q_UNUSED(ack)
}
