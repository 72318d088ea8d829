#include "channels/ccompetitiveanswersocket.h"

#include "core/csocketcontrolimpl.h"

#include <QDebug>

CCompetitiveAnswerSocket::CCompetitiveAnswerSocket(CSocketControlImpl* controlImpl)
    : m_controlImpl(controlImpl) {}

CCompetitiveAnswerSocket::~CCompetitiveAnswerSocket() = default;

void CCompetitiveAnswerSocket::bindEvents(sio::socket::ptr socket) {
    Q_UNUSED(socket)
}

// Placeholders until the channel's requests are written: they only log.

void CCompetitiveAnswerSocket::beginCompetitiveAnswer() {
    qDebug() << "CCompetitiveAnswerSocket::beginCompetitiveAnswer"
             << "- not sent, the request is not available yet";
}

void CCompetitiveAnswerSocket::closeCompetitiveAnswer() {
    qDebug() << "CCompetitiveAnswerSocket::closeCompetitiveAnswer"
             << "- not sent, the request is not available yet";
}

void CCompetitiveAnswerSocket::tryCompete(const QString& version) {
    qDebug() << "CCompetitiveAnswerSocket::tryCompete" << version
             << "- not sent, the request is not available yet";
}
