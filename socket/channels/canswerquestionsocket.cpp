#include "channels/canswerquestionsocket.h"

#include "core/csocketcontrolimpl.h"

#include <QDebug>

CAnswerQuestionSocket::CAnswerQuestionSocket(CSocketControlImpl* controlImpl)
    : m_controlImpl(controlImpl) {}

CAnswerQuestionSocket::~CAnswerQuestionSocket() = default;

void CAnswerQuestionSocket::bindEvents(sio::socket::ptr socket) {
    Q_UNUSED(socket)
}

// Placeholders until the channel's requests are written: they only log.

void CAnswerQuestionSocket::startQuestion(const QuestionInfo& question) {
    qDebug() << "CAnswerQuestionSocket::startQuestion" << question.seq
             << "- not sent, the request is not available yet";
}

void CAnswerQuestionSocket::saveQuestion(const AnswerInfo& answer) {
    qDebug() << "CAnswerQuestionSocket::saveQuestion" << answer.seq
             << "- not sent, the request is not available yet";
}

void CAnswerQuestionSocket::submitQuestion(const AnswerInfo& answer) {
    qDebug() << "CAnswerQuestionSocket::submitQuestion" << answer.seq
             << "- not sent, the request is not available yet";
}

void CAnswerQuestionSocket::getQuestionStatistics(int seq, int questionIndex, bool imitation) {
    qDebug() << "CAnswerQuestionSocket::getQuestionStatistics" << seq << questionIndex << imitation
             << "- not sent, the request is not available yet";
}

void CAnswerQuestionSocket::getQuestionResultPage(int seq, int questionIndex,
                                                  const QString& sortType, int pageNum,
                                                  bool imitation) {
    qDebug() << "CAnswerQuestionSocket::getQuestionResultPage" << seq << questionIndex << sortType
             << pageNum << imitation << "- not sent, the request is not available yet";
}

void CAnswerQuestionSocket::endQuestion(int seq) {
    qDebug() << "CAnswerQuestionSocket::endQuestion" << seq
             << "- not sent, the request is not available yet";
}

void CAnswerQuestionSocket::publishQuestionAnswer(int seq) {
    qDebug() << "CAnswerQuestionSocket::publishQuestionAnswer" << seq
             << "- not sent, the request is not available yet";
}

void CAnswerQuestionSocket::hideQuestionAnswer(int seq) {
    qDebug() << "CAnswerQuestionSocket::hideQuestionAnswer" << seq
             << "- not sent, the request is not available yet";
}

void CAnswerQuestionSocket::clearQuestion(int seq) {
    qDebug() << "CAnswerQuestionSocket::clearQuestion" << seq
             << "- not sent, the request is not available yet";
}
