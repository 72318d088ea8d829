#pragma once

#include "channels/channelframe.h"
#include "core/sioheaders.h"
#include "ktvosocket_global.h"
#include "records/quizrecords.h"

#include <QList>
#include <QString>

class CSocketControlImpl;

// The quiz channel of the signalling session (the answer tool): start, save,
// submit, statistics, result pages, end, publish, hide and clear of a question
// set, their acknowledgements and the quiz events, with the readers that turn
// the server's question, statistics and result objects into quiz records.
class KTVOSOCKET_INTERNAL_EXPORT CAnswerQuestionSocket {
public:
    explicit CAnswerQuestionSocket(CSocketControlImpl* controlImpl);
    virtual ~CAnswerQuestionSocket();
    CAnswerQuestionSocket(const CAnswerQuestionSocket&) = delete;
    CAnswerQuestionSocket& operator=(const CAnswerQuestionSocket&) = delete;

    // Registers the channel's server events on the socket of "/".
    void bindEvents(sio::socket::ptr socket);

    // Requests. Each logs its name and arguments; one with a bad argument
    // (see the definitions) sends nothing and raises nothing.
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

    // ---- Readers; each does nothing when the object is missing or not an object.
    // A question set of the start and publish events ("seq" defaults to 0).
    static void parseQuestionInfo(const sio::message::ptr& object, QuestionInfo& info);
    // Appends the questions of "questionInfos" (no session state is touched).
    static void parseQuestionInfos(const sio::message::ptr& object, QList<KtQuestion>& questions);
    static void parseQuestion(const sio::message::ptr& object, KtQuestion& question);
    // Appends the judged answers of "questionInfos".
    static void parseProofResults(const sio::message::ptr& object,
                                  QList<AnswerProofResult>& results);
    static void parseProofResult(const sio::message::ptr& object, AnswerProofResult& result);
    // "awardCoin" of a judged answer, 0 without it; a count below 0 reads as
    // 0 and one above kMaxAwardCoin as that, each with a warning.
    static int parseAwardCoin(const sio::message::ptr& object);
    static constexpr int kMaxAwardCoin = 9999;
    static void parseQuestionStatistics(const sio::message::ptr& object,
                                        QuestionStatistics& statistics);
    // Appends one result per object element of the array under key.
    static void parseStatisticsResults(const sio::message::ptr& object,
                                       QList<QuestionStatisticsResult>& results, const char* key);
    static void parseStatisticsResult(const sio::message::ptr& object,
                                      QuestionStatisticsResult& result);
    // Appends the students of "questionStuResults".
    static void parseStudentResults(const sio::message::ptr& object,
                                    QList<StudentAnswerDetail>& students);

    // ---- Acknowledgements (network thread)
    void on_start_question_ack(const sio::message::list& ack);
    void on_save_question_ack(const sio::message::list& ack);
    void on_submit_question_ack(const sio::message::list& ack);
    void on_question_stat_ack(const sio::message::list& ack);
    void on_question_result_page_ack(const sio::message::list& ack);
    void on_end_question_ack(const sio::message::list& ack);
    void on_publish_question_answer_ack(const sio::message::list& ack);
    void on_hide_question_answer_ack(const sio::message::list& ack);
    void on_clear_question_ack(const sio::message::list& ack);

    // ---- Server events (network thread)
    void on_start_question_event(KTVO_SOCKET_EVENT_ARGS);
    void on_submit_question_event(KTVO_SOCKET_EVENT_ARGS);
    void on_submit_question_chunk_event(KTVO_SOCKET_EVENT_ARGS);
    void on_end_question_event(KTVO_SOCKET_EVENT_ARGS);
    void on_publish_question_answer_event(KTVO_SOCKET_EVENT_ARGS);
    void on_hide_question_answer_event(KTVO_SOCKET_EVENT_ARGS);
    void on_clear_question_event(KTVO_SOCKET_EVENT_ARGS);
    void on_question_prompt_event(KTVO_SOCKET_EVENT_ARGS);

private:
    CSocketControlImpl* m_controlImpl = nullptr;  // not owned
    KtVoChannel::ChannelLife m_life;
};
