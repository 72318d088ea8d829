// The quiz channel: requests, their acknowledgements and the question events.
// The statistics and result readers are in canswerquestionsocket_results.cpp.
#include "channels/canswerquestionsocket.h"

#include "core/csocketcontrol.h"
#include "core/csocketcontrolimpl.h"
#include "core/sessionthread.h"
#include "session/ktvocore.h"

#include <QDebug>

using namespace KtVoChannel;

namespace {

// [{"index", "resultOptions"}] of the save and submit requests.
sio::message::ptr resultsMessage(const QList<AnswerResult>& results) {
    sio::message::ptr array = sio::array_message::create();
    for (const AnswerResult& r : results)
        array->get_vector().push_back(
            Body().integer("index", r.index).texts("resultOptions", r.resultOptions).message());
    return array;
}

// The acknowledgements of publish, hide and clear read the reply themselves:
// nothing on success (a log line with the number), ACK_ERROR with "msg" and 0
// on failure, nothing at all for a reply that is not an object.
void seqOnlyAck(const char* entryLine, const char* successLine, const char* failureLine,
                const sio::message::list& ack) {
    qDebug() << entryLine;
    const sio::message::ptr first = ack.at(0);
    if (!isObject(first)) return;
    if (readBool(first, "success")) {
        const sio::message::ptr data = member(first, "data");
        if (isInteger(data)) qDebug() << successLine << toInt(data);
        return;
    }
    const QString text = readString(first, "msg");
    qDebug() << failureLine << text;
    deliver(SignalEventType::ACK_ERROR, text, 0);
}

// The end and hide events: an integer sequence number.
void seqEvent(SignalEventType code, const char* logLine, const sio::message::ptr& message) {
    qDebug() << logLine;
    integerEvent<CommonQuestionAck>(code, message, [](qint64 seq, CommonQuestionAck& ack) {
        ack.questionSeq = static_cast<int>(seq);
        return ack.questionSeq == -1 ? -1 : 0;
    });
}

// The start and publish events: a question set with a sequence number. The
// wrong-answer view takes the correct options of the set's last question, also
// from a set that is not delivered.
void questionSetEvent(SignalEventType code, const sio::message::ptr& message) {
    if (!isObject(message)) return;
    auto* info = new QuestionInfo();
    CAnswerQuestionSocket::parseQuestionInfo(message, *info);
    const bool hasQuestions = !info->questionInfos.isEmpty();
    const QList<QString> normOptions =
        hasQuestions ? info->questionInfos.last().normOptions : QList<QString>();
    if (info->seq == -1) {
        discard(info);
        info = nullptr;
    }
    KtVoSocket::inSession([code, info, hasQuestions, normOptions] {
        if (hasQuestions) CKtVoCore::instance()->m_wrongAnswerInfo.normOptions = normOptions;
        if (info) deliver(code, QString(), 0, info);
    });
}

}  // namespace

CAnswerQuestionSocket::CAnswerQuestionSocket(CSocketControlImpl* controlImpl)
    : m_controlImpl(controlImpl) {}

CAnswerQuestionSocket::~CAnswerQuestionSocket() = default;

void CAnswerQuestionSocket::bindEvents(sio::socket::ptr socket) {
    using C = CAnswerQuestionSocket;
    static const EventBinding<C> table[] = {
        {"start_question", &C::on_start_question_event, nullptr},
        {"submit_question", &C::on_submit_question_event, nullptr},
        {"submit_question_chunk", &C::on_submit_question_chunk_event, nullptr},
        {"end_question", &C::on_end_question_event, nullptr},
        {"publish_question_answer", &C::on_publish_question_answer_event, nullptr},
        {"hide_question_answer", &C::on_hide_question_answer_event, nullptr},
        {"clear_question", &C::on_clear_question_event, nullptr},
        {"question_prompt", &C::on_question_prompt_event, nullptr},
    };
    bindTable(socket, this, m_life, table);
}

// ---- Requests (not guarded: the session drops them without a client)

void CAnswerQuestionSocket::startQuestion(const QuestionInfo& question) {
    qDebug() << "CAnswerQuestionSocket::startQuestion" << question.category;
    if (question.category.isEmpty() || question.questionInfos.isEmpty()) return;
    sio::message::ptr questions = sio::array_message::create();
    for (const KtQuestion& q : question.questionInfos)
        questions->get_vector().push_back(Body()
                                              .text("type", q.type)
                                              .texts("options", q.options)
                                              .texts("normOptions", q.normOptions)
                                              .message());
    send(m_controlImpl, "start_question",
         Body().text("category", question.category).value("questionInfos", questions),
         ackTo(m_life, this, &CAnswerQuestionSocket::on_start_question_ack));
}

void CAnswerQuestionSocket::saveQuestion(const AnswerInfo& answer) {
    qDebug() << "CAnswerQuestionSocket::saveQuestion" << answer.seq << answer.results.size();
    if (answer.seq < 0) return;
    sio::message::list args;
    args.push(Body().value("saveResults", resultsMessage(answer.results)).message());
    args.push(integerMessage(answer.seq));
    send(m_controlImpl, "save_question", args,
         ackTo(m_life, this, &CAnswerQuestionSocket::on_save_question_ack));
}

void CAnswerQuestionSocket::submitQuestion(const AnswerInfo& answer) {
    qDebug() << "CAnswerQuestionSocket::submitQuestion" << answer.seq << answer.results.size();
    if (answer.seq < 0) return;
    // The wrong-answer view keeps the request's number and the options of its last answer.
    if (!answer.results.isEmpty()) {
        const int seq = answer.seq;
        const QList<QString> options = answer.results.last().resultOptions;
        KtVoSocket::inSession([seq, options] {
            wrongAnswerInfo& wrong = CKtVoCore::instance()->m_wrongAnswerInfo;
            wrong.questionSeq = seq;
            wrong.submittedOptions = options;
        });
    }
    sio::message::list args;
    args.push(Body().value("submitResults", resultsMessage(answer.results)).message());
    args.push(integerMessage(answer.seq));
    // An automatic submission without a choice asks for the reply and ignores it.
    send(m_controlImpl, "submit_question", args,
         answer.submitted ? ackTo(m_life, this, &CAnswerQuestionSocket::on_submit_question_ack)
                          : ignoredAck());
}

void CAnswerQuestionSocket::getQuestionStatistics(int seq, int questionIndex, bool imitation) {
    qDebug() << "CAnswerQuestionSocket::getQuestionStatistics" << seq << questionIndex;
    if (seq < 0) return;
    send(m_controlImpl, imitation ? "imitation_question_stat" : "question_stat",
         Body().integer("seq", seq).integer("questionIndex", questionIndex),
         ackTo(m_life, this, &CAnswerQuestionSocket::on_question_stat_ack));
}

void CAnswerQuestionSocket::getQuestionResultPage(int seq, int questionIndex,
                                                  const QString& sortType, int pageNum,
                                                  bool imitation) {
    qDebug() << "CAnswerQuestionSocket::getQuestionResultPage" << seq << questionIndex << sortType
             << pageNum;
    if (seq < 0 || questionIndex < 0 || sortType.isEmpty() || pageNum < 0) return;
    send(m_controlImpl, imitation ? "imitation_question_result_page" : "question_result_page",
         Body()
             .integer("seq", seq)
             .integer("questionIndex", questionIndex)
             .text("sortType", sortType)
             .integer("pageNum", pageNum),
         ackTo(m_life, this, &CAnswerQuestionSocket::on_question_result_page_ack));
}

void CAnswerQuestionSocket::endQuestion(int seq) {
    qDebug() << "CAnswerQuestionSocket::endQuestion" << seq;
    if (seq < 1) return;
    send(m_controlImpl, "end_question", integerMessage(seq),
         ackTo(m_life, this, &CAnswerQuestionSocket::on_end_question_ack));
}

void CAnswerQuestionSocket::publishQuestionAnswer(int seq) {
    qDebug() << "CAnswerQuestionSocket::publishQuestionAnswer" << seq;
    if (seq < 1) return;
    send(m_controlImpl, "publish_question_answer", integerMessage(seq),
         ackTo(m_life, this, &CAnswerQuestionSocket::on_publish_question_answer_ack));
}

void CAnswerQuestionSocket::hideQuestionAnswer(int seq) {
    qDebug() << "CAnswerQuestionSocket::hideQuestionAnswer" << seq;
    if (seq < 1) return;
    send(m_controlImpl, "hide_question_answer", integerMessage(seq),
         ackTo(m_life, this, &CAnswerQuestionSocket::on_hide_question_answer_ack));
}

void CAnswerQuestionSocket::clearQuestion(int seq) {
    qDebug() << "CAnswerQuestionSocket::clearQuestion" << seq;
    if (seq < 1) return;
    send(m_controlImpl, "clear_question", integerMessage(seq),
         ackTo(m_life, this, &CAnswerQuestionSocket::on_clear_question_ack));
}

// ---- Question set reader of the start and publish events

void CAnswerQuestionSocket::parseQuestionInfo(const sio::message::ptr& object, QuestionInfo& info) {
    if (!isObject(object)) return;
    info.seq = readInt32(object, "seq", 0);
    info.category = readString(object, "category");
    info.questionCount = readInt32(object, "questionCount", 0);
    const sio::message::ptr questions = readArray(object, "questionInfos");
    if (!questions) return;
    for (const sio::message::ptr& element : elements(questions)) {
        if (!isObject(element)) continue;
        KtQuestion question;
        question.index = readInt32(element, "index", 0);
        question.type = readString(element, "type");
        appendStrings(element, "options", question.options);
        appendStrings(element, "normOptions", question.normOptions);
        info.questionInfos.append(question);
    }
}

// ---- Acknowledgements

void CAnswerQuestionSocket::on_start_question_ack(const sio::message::list& ack) {
    const sio::message::ptr reply = ack.size() > 0 ? ack.at(0) : sio::message::ptr();
    if (isObject(reply) && !hasKey(reply, "success"))
        qWarning().noquote()
            << "on_start_question_ack: no \"success\" in the reply, read as a refusal";
    const AckOutcome outcome = checkAck("start_question", ack);
    if (!outcome.success) {
        qDebug() << "on_start_question_ack error:" << outcome.text;
        deliver(SignalEventType::ACK_ERROR, outcome.text, -1);
        return;
    }
    // A success without a usable number can start nothing: no number goes
    // out, so the teacher's window stays as it is, as after a refusal.
    const bool hasSeq = hasKey(outcome.data, "seq");
    const qint64 seq = hasSeq ? readInt(outcome.data, "seq", -1) : -1;
    if (seq <= 0) {
        const QString what =
            hasSeq ? QStringLiteral("\"seq\" is %1").arg(seq) : QStringLiteral("no \"seq\"");
        qWarning().noquote() << "on_start_question_ack:" << what
                             << "in the reply, read as a refusal";
        return;
    }
    KtVoSocket::emitOnSession(&CSocketControl::sigGetQuestionSeq, static_cast<int>(seq));
    qDebug() << "start question, seq: " << seq;
}

void CAnswerQuestionSocket::on_save_question_ack(const sio::message::list& ack) {
    static const AckRule rule("save_question", SignalEventType::SAVE_QUESTION_ACK);
    handleAck(rule, ack);
}

void CAnswerQuestionSocket::on_end_question_ack(const sio::message::list& ack) {
    static const AckRule rule("end_question", SignalEventType::END_QUESTION_ACK);
    handleAck(rule, ack);
}

void CAnswerQuestionSocket::on_submit_question_ack(const sio::message::list& ack) {
    static const AckRule rule =
        AckRule("submit_question", SignalEventType::SUBMIT_QUESTION_ACK).descFromData();
    handleAck<ProofResult>(rule, ack, [](const sio::message::ptr& data, ProofResult& proof) {
        for (const sio::message::ptr& element : elements(readArray(data, "questionProofResults"))) {
            if (!isObject(element)) continue;
            AnswerProofResult result;
            result.question.index = readInt32(element, "index", 0);
            result.correct = readBool(element, "correct", false);
            result.awardCoin = parseAwardCoin(element);
            proof.questionProofResults.append(result);
        }
    });
}

void CAnswerQuestionSocket::on_publish_question_answer_ack(const sio::message::list& ack) {
    seqOnlyAck(
        "CAnswerQuestionSocket::on_publish_question_answer_ack",
        "on_publish_question_answer_ack seq: ", "on_publish_question_answer_ack error:", ack);
}

void CAnswerQuestionSocket::on_hide_question_answer_ack(const sio::message::list& ack) {
    seqOnlyAck("CAnswerQuestionSocket::on_hide_question_answer_ack",
               "on_hide_question_answer_ack seq: ", "on_hide_question_answer_ack error:", ack);
}

void CAnswerQuestionSocket::on_clear_question_ack(const sio::message::list& ack) {
    seqOnlyAck("CAnswerQuestionSocket::on_clear_question_ack",
               "clear_question_ack seq: ", "clear_question_ack error:", ack);
}

// ---- Server events

void CAnswerQuestionSocket::on_start_question_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name)
    Q_UNUSED(needAck)
    Q_UNUSED(ackResp)
    questionSetEvent(SignalEventType::START_QUESTION, data);
}

void CAnswerQuestionSocket::on_publish_question_answer_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name)
    Q_UNUSED(needAck)
    Q_UNUSED(ackResp)
    questionSetEvent(SignalEventType::PUBLISH_QUESTION_ANSWER, data);
}

void CAnswerQuestionSocket::on_end_question_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name)
    Q_UNUSED(needAck)
    Q_UNUSED(ackResp)
    seqEvent(SignalEventType::END_QUESTION, "socket event: on_end_question_event", data);
}

void CAnswerQuestionSocket::on_hide_question_answer_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name)
    Q_UNUSED(needAck)
    Q_UNUSED(ackResp)
    seqEvent(SignalEventType::HIDE_QUESTION_ANSWER, "socket event: on_hide_question_answer_event",
             data);
}

void CAnswerQuestionSocket::on_clear_question_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name)
    Q_UNUSED(needAck)
    Q_UNUSED(ackResp)
    if (!isInteger(data)) return;
    const qint64 seq = toInt(data);
    qDebug() << "on_clear_question_event seq: " << seq;
    if (seq >= 1) deliver(SignalEventType::CLEAR_QUESTION);
}

void CAnswerQuestionSocket::on_question_prompt_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name)
    Q_UNUSED(needAck)
    Q_UNUSED(ackResp)
    qDebug() << "socket event: on_question_prompt_event";
    if (!isObject(data)) return;
    const QString type = readString(data, "type");
    if (!type.isEmpty()) deliver(SignalEventType::QUESTION_PROMPT, type, 0);
}
