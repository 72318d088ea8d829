#pragma once

#include "core/sioheaders.h"

#include <QString>

class CSocketControlImpl;

// The competitive answer channel of the signalling session: its requests, their
// acknowledgements and its server events.
class CCompetitiveAnswerSocket {
public:
    explicit CCompetitiveAnswerSocket(CSocketControlImpl* controlImpl);
    virtual ~CCompetitiveAnswerSocket();
    CCompetitiveAnswerSocket(const CCompetitiveAnswerSocket&) = delete;
    CCompetitiveAnswerSocket& operator=(const CCompetitiveAnswerSocket&) = delete;

    // Registers the channel's server events on the socket of "/".
    void bindEvents(sio::socket::ptr socket);

    // Requests.
    void beginCompetitiveAnswer();
    void closeCompetitiveAnswer();
    void tryCompete(const QString& version);

private:
    CSocketControlImpl* m_controlImpl = nullptr;  // not owned
};
