#pragma once

#include "channels/channelframe.h"
#include "core/sioheaders.h"
#include "ktvosocket_global.h"
#include "records/quizrecords.h"

#include <QString>

class CSocketControlImpl;

// The competitive answer channel of the signalling session (the classroom
// buzzer): begin, try and close requests, their acknowledgements and the
// begin, closed and completed events, as COMPETITIVE_ANSWER_* codes with a
// CompetitiveAnswerInfo.
class KTVOSOCKET_INTERNAL_EXPORT CCompetitiveAnswerSocket {
public:
    explicit CCompetitiveAnswerSocket(CSocketControlImpl* controlImpl);
    virtual ~CCompetitiveAnswerSocket();
    CCompetitiveAnswerSocket(const CCompetitiveAnswerSocket&) = delete;
    CCompetitiveAnswerSocket& operator=(const CCompetitiveAnswerSocket&) = delete;

    // Registers the channel's server events on the socket of "/".
    void bindEvents(sio::socket::ptr socket);

    // Requests; each sends nothing without the session and its client.
    void beginCompetitiveAnswer();
    void closeCompetitiveAnswer();
    // An empty version is refused at once with ACK_ERROR.
    void tryCompete(const QString& version);

    // The state of a competition; keys that are absent leave their fields.
    // Nothing when the object or the record is missing.
    static void parseCompetitiveAnswerInfo(const sio::message::ptr& object,
                                           CompetitiveAnswerInfo* info);

    // Acknowledgements (network thread).
    void on_competitive_answer_begin_ack(const sio::message::list& ack);
    void on_competitive_answer_try_compete_ack(const sio::message::list& ack);
    void on_competitive_answer_closed_ack(const sio::message::list& ack);

    // Server events (network thread).
    void on_competitive_answer_begin_event(KTVO_SOCKET_EVENT_ARGS);
    void on_competitive_answer_closed_event(KTVO_SOCKET_EVENT_ARGS);
    void on_competitive_answer_completed_event(KTVO_SOCKET_EVENT_ARGS);

private:
    CSocketControlImpl* m_controlImpl = nullptr;  // not owned
    KtVoChannel::ChannelLife m_life;
};
