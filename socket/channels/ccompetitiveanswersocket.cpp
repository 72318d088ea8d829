#include "channels/ccompetitiveanswersocket.h"

#include "core/csocketcontrolimpl.h"

#include <QDebug>

using namespace KtVoChannel;

namespace {

void fillCompetition(const sio::message::ptr& data, CompetitiveAnswerInfo& info) {
    CCompetitiveAnswerSocket::parseCompetitiveAnswerInfo(data, &info);
}

}  // namespace

CCompetitiveAnswerSocket::CCompetitiveAnswerSocket(CSocketControlImpl* controlImpl)
    : m_controlImpl(controlImpl) {}

CCompetitiveAnswerSocket::~CCompetitiveAnswerSocket() = default;

void CCompetitiveAnswerSocket::bindEvents(sio::socket::ptr socket) {
    static const EventBinding<CCompetitiveAnswerSocket> table[] = {
        {"competitive_answer_begin", &CCompetitiveAnswerSocket::on_competitive_answer_begin_event,
         nullptr},
        {"competitive_answer_closed", &CCompetitiveAnswerSocket::on_competitive_answer_closed_event,
         nullptr},
        {"competitive_answer_completed",
         &CCompetitiveAnswerSocket::on_competitive_answer_completed_event, nullptr},
    };
    bindTable(socket, this, m_life, table);
}

// ---- Requests: no log line; guarded by the session and its client.

void CCompetitiveAnswerSocket::beginCompetitiveAnswer() {
    sendGuarded(m_controlImpl, "competitive_answer_begin", nullptr,
                ackTo(m_life, this, &CCompetitiveAnswerSocket::on_competitive_answer_begin_ack));
}

void CCompetitiveAnswerSocket::closeCompetitiveAnswer() {
    sendGuarded(m_controlImpl, "competitive_answer_closed", nullptr,
                ackTo(m_life, this, &CCompetitiveAnswerSocket::on_competitive_answer_closed_ack));
}

void CCompetitiveAnswerSocket::tryCompete(const QString& version) {
    if (version.isEmpty()) {
        deliver(SignalEventType::ACK_ERROR,
                translated(QT_TRANSLATE_NOOP("QObject", "compete failed, version is null.")), 0);
        return;
    }
    sendGuarded(
        m_controlImpl, "competitive_answer_try_compete", Body().text("version", version),
        ackTo(m_life, this, &CCompetitiveAnswerSocket::on_competitive_answer_try_compete_ack));
}

// ---- Reader

void CCompetitiveAnswerSocket::parseCompetitiveAnswerInfo(const sio::message::ptr& object,
                                                          CompetitiveAnswerInfo* info) {
    if (!info || !isObject(object)) return;
    takeText(object, "status", info->status);
    takeText(object, "userId", info->userId);
    takeText(object, "version", info->version);
    takeText(object, "name", info->name);
    takeBool(object, "competeSuccess", info->competeSuccess);
    takeInt(object, "remainTime", info->remainTime);
    takeInt(object, "totalTime", info->totalTime);
    takeInt(object, "readyTime", info->readyTime);
}

// ---- Acknowledgements

void CCompetitiveAnswerSocket::on_competitive_answer_begin_ack(const sio::message::list& ack) {
    static const AckRule rule =
        AckRule("competitive_answer_begin", SignalEventType::COMPETITIVE_ANSWER_BEGIN_ACK)
            .descFromData();
    handleAck<CompetitiveAnswerInfo>(rule, ack, fillCompetition);
}

void CCompetitiveAnswerSocket::on_competitive_answer_try_compete_ack(
    const sio::message::list& ack) {
    static const AckRule rule = AckRule("competitive_answer_try_compete",
                                        SignalEventType::COMPETITIVE_ANSWER_TRY_COMPETE_ACK)
                                    .descFromData();
    handleAck<CompetitiveAnswerInfo>(rule, ack, fillCompetition);
}

void CCompetitiveAnswerSocket::on_competitive_answer_closed_ack(const sio::message::list& ack) {
    // "already closed"-like failures mean the competition is closed.
    static const AckRule rule =
        AckRule("competitive_answer_closed", SignalEventType::COMPETITIVE_ANSWER_CLOSED_ACK)
            .descFromData()
            .closedTwiceIsSuccess();
    handleAck<CompetitiveAnswerInfo>(rule, ack, fillCompetition);
}

// ---- Server events

void CCompetitiveAnswerSocket::on_competitive_answer_begin_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name)
    Q_UNUSED(needAck)
    Q_UNUSED(ackResp)
    qDebug() << "CCompetitiveAnswerSocket::on_competitive_answer_begin_event";
    objectEvent<CompetitiveAnswerInfo>(
        SignalEventType::COMPETITIVE_ANSWER_BEGIN, data, fillCompetition,
        [](const CompetitiveAnswerInfo& info) { return !info.version.isEmpty(); });
}

void CCompetitiveAnswerSocket::on_competitive_answer_completed_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name)
    Q_UNUSED(needAck)
    Q_UNUSED(ackResp)
    qDebug() << "CCompetitiveAnswerSocket::on_competitive_answer_completed_event";
    objectEvent<CompetitiveAnswerInfo>(
        SignalEventType::COMPETITIVE_ANSWER_COMPLETED, data, fillCompetition,
        [](const CompetitiveAnswerInfo& info) { return !info.status.isEmpty(); });
}

void CCompetitiveAnswerSocket::on_competitive_answer_closed_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name)
    Q_UNUSED(needAck)
    Q_UNUSED(ackResp)
    qDebug() << "CCompetitiveAnswerSocket::on_competitive_answer_closed_event";
    if (!isObject(data)) return;
    const bool closed =
        (hasKey(data, "success") && readBool(data, "success")) ||
        (hasKey(data, "status") &&
         readString(data, "status").compare(QLatin1String("close"), Qt::CaseInsensitive) == 0);
    if (closed) deliver(SignalEventType::COMPETITIVE_ANSWER_CLOSED);
}
