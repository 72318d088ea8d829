#pragma once

#include "core/sioheaders.h"
#include "records/quizrecords.h"

#include <QString>

class CSocketControlImpl;

// The quiz channel of the signalling session: its requests, their
// acknowledgements and its server events.
class CAnswerQuestionSocket {
public:
    explicit CAnswerQuestionSocket(CSocketControlImpl* controlImpl);
    virtual ~CAnswerQuestionSocket();
    CAnswerQuestionSocket(const CAnswerQuestionSocket&) = delete;
    CAnswerQuestionSocket& operator=(const CAnswerQuestionSocket&) = delete;

    // Registers the channel's server events on the socket of "/".
    void bindEvents(sio::socket::ptr socket);

    // Requests.
    void startQuestion(const QuestionInfo& question);
    void saveQuestion(const AnswerInfo& answer);
    void submitQuestion(const AnswerInfo& answer);
    void getQuestionStatistics(int seq, int questionIndex, bool imitation);
    void getQuestionResultPage(int seq, int questionIndex, const QString& sortType, int pageNum,
                               bool imitation);
    void endQuestion(int seq);
    void publishQuestionAnswer(int seq);
    void hideQuestionAnswer(int seq);
    void clearQuestion(int seq);

private:
    CSocketControlImpl* m_controlImpl = nullptr;  // not owned
};
