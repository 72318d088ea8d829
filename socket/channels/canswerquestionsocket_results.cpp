// The reading side of the quiz channel: statistics and result-page replies,
// the statistics events while students submit, and the readers of questions,
// judged answers, statistics and student results (the classroom snapshot uses
// parseQuestionInfos and parseProofResults too).
#include "channels/canswerquestionsocket.h"

#include "core/csocketcontrolimpl.h"

#include <QDebug>

#include <limits>

using namespace KtVoChannel;

namespace {

// The statistics of a "submit_question" event object and its sequence number
// (-1 without "seq").
void readSubmitStatistics(const sio::message::ptr& object, QuestionStatistics& statistics,
                          qint64& seq) {
    const sio::message::ptr stat = readObject(object, "questionStat");
    if (stat) CAnswerQuestionSocket::parseQuestionStatistics(stat, statistics);
    seq = -1;
    takeInt(object, "seq", seq);
    // Kept, so the result window can leave out another question's submissions.
    // (one past the int range matches no question).
    if (seq > 0)
        statistics.seq = static_cast<int>(qMin<qint64>(seq, std::numeric_limits<int>::max()));
}

// The first reply element of the statistics and result-page queries, which
// read the reply themselves: false (and nothing raised) for a reply that is
// not an object; on failure ACK_ERROR with "msg" and 0.
bool queryReply(const char* failureLine, const sio::message::list& ack, sio::message::ptr& data) {
    const sio::message::ptr first = ack.at(0);
    if (!isObject(first)) return false;
    if (!readBool(first, "success")) {
        const QString text = readString(first, "msg");
        qDebug() << failureLine << text;
        deliver(SignalEventType::ACK_ERROR, text, 0);
        return false;
    }
    data = readObject(first, "data");
    return static_cast<bool>(data);
}

}  // namespace

// ---- Readers

void CAnswerQuestionSocket::parseQuestionStatistics(const sio::message::ptr& object,
                                                    QuestionStatistics& statistics) {
    if (!isObject(object)) return;
    takeInt(object, "stuCount", statistics.stuCount);
    takeInt(object, "averCorrectRate", statistics.averCorrectRate);
    takeInt(object, "activeSubmitStuCount", statistics.activeSubmitStuCount);
    takeInt(object, "activeSubmitRate", statistics.activeSubmitRate);
    if (hasKey(object, "questionStatResults"))
        parseStatisticsResults(object, statistics.questionStatResults, "questionStatResults");
    if (hasKey(object, "questionInfos"))
        parseStatisticsResults(object, statistics.questionStatResults, "questionInfos");
    // A one-question form: the object itself is the question's result.
    if (hasKey(object, "questionOptionStat")) {
        QuestionStatisticsResult result;
        parseStatisticsResult(object, result);
        if (result.completeStuCount != -1) statistics.questionStatResults.append(result);
    }
}

void CAnswerQuestionSocket::parseStatisticsResults(const sio::message::ptr& object,
                                                   QList<QuestionStatisticsResult>& results,
                                                   const char* key) {
    for (const sio::message::ptr& element : elements(readArray(object, key))) {
        if (!isObject(element)) continue;
        QuestionStatisticsResult result;
        parseStatisticsResult(element, result);
        results.append(result);
    }
}

void CAnswerQuestionSocket::parseStatisticsResult(const sio::message::ptr& object,
                                                  QuestionStatisticsResult& result) {
    if (!isObject(object)) return;
    takeInt(object, "index", result.question.index);
    takeText(object, "type", result.question.type);
    takeInt(object, "correctRate", result.correctRate);
    takeInt(object, "completeStuCount", result.completeStuCount);
    appendStrings(object, "options", result.question.options);
    appendStrings(object, "normOptions", result.question.normOptions);
    const sio::message::ptr optionStat = readObject(object, "questionOptionStat");
    if (!optionStat) return;
    for (const auto& entry : static_cast<const sio::message&>(*optionStat).get_map())
        result.optionStat.insert(
            QString::fromUtf8(entry.first.data(), static_cast<int>(entry.first.size())),
            static_cast<int>(toInt(entry.second, 0)));
}

void CAnswerQuestionSocket::parseStudentResults(const sio::message::ptr& object,
                                                QList<StudentAnswerDetail>& students) {
    for (const sio::message::ptr& element : elements(readArray(object, "questionStuResults"))) {
        if (!isObject(element)) continue;
        StudentAnswerDetail detail;
        detail.clear();
        detail.answer.userId = readString(element, "userId");
        detail.answer.username = readString(element, "username");
        detail.answer.duration = readInt32(element, "duration");
        detail.online = readBool(element, "online");
        detail.onRtVoice = readBool(element, "onRTVoice");
        detail.answer.submitQuestionCount = readInt32(element, "submitQuestionCount");
        detail.answer.individualCorrectRate = readInt32(element, "individualCorrectRate");
        detail.correct = readBool(element, "correct");
        const sio::message::ptr position = readObject(element, "position");
        if (position) {
            detail.position.name = readString(position, "position");
            detail.position.x = readInt32(position, "x");
            detail.position.y = readInt32(position, "y");
            detail.position.width = readInt32(position, "width");
            detail.position.height = readInt32(position, "height");
        }
        // Every element counts: one that is no text gives an empty option.
        for (const sio::message::ptr& option : elements(readArray(element, "resultOptions")))
            detail.resultOptions.append(toText(option));
        students.append(detail);
    }
}

void CAnswerQuestionSocket::parseQuestionInfos(const sio::message::ptr& object,
                                               QList<KtQuestion>& questions) {
    for (const sio::message::ptr& element : elements(readArray(object, "questionInfos"))) {
        if (!isObject(element)) continue;
        KtQuestion question;
        parseQuestion(element, question);
        questions.append(question);
    }
}

void CAnswerQuestionSocket::parseQuestion(const sio::message::ptr& object, KtQuestion& question) {
    if (!isObject(object)) return;
    takeInt(object, "index", question.index);
    takeText(object, "type", question.type);
    appendStrings(object, "options", question.options);
    appendStrings(object, "normOptions", question.normOptions);
}

void CAnswerQuestionSocket::parseProofResults(const sio::message::ptr& object,
                                              QList<AnswerProofResult>& results) {
    for (const sio::message::ptr& element : elements(readArray(object, "questionInfos"))) {
        if (!isObject(element)) continue;
        AnswerProofResult result;
        result.clear();
        parseProofResult(element, result);
        results.append(result);
    }
}

void CAnswerQuestionSocket::parseProofResult(const sio::message::ptr& object,
                                             AnswerProofResult& result) {
    if (!isObject(object)) return;
    parseQuestion(object, result.question);
    appendStrings(object, "savedOptions", result.savedOptions);
    appendStrings(object, "submittedOptions", result.submittedOptions);
    takeBool(object, "correct", result.correct);
    result.awardCoin = parseAwardCoin(object);
}

int CAnswerQuestionSocket::parseAwardCoin(const sio::message::ptr& object) {
    const qint64 coins = readInt(object, "awardCoin", 0);
    if (coins >= 0 && coins <= kMaxAwardCoin) return static_cast<int>(coins);
    const int shown = coins < 0 ? 0 : kMaxAwardCoin;
    qWarning().noquote() << QStringLiteral(
                                "judged answer: \"awardCoin\" %1 of question %2, read as %3")
                                .arg(coins)
                                .arg(readInt(object, "index", 0))
                                .arg(shown);
    return shown;
}

// ---- Query acknowledgements

void CAnswerQuestionSocket::on_question_stat_ack(const sio::message::list& ack) {
    qDebug() << "CAnswerQuestionSocket::on_question_stat_ack";
    sio::message::ptr data;
    if (!queryReply("on_question_stat_ack error:", ack, data)) return;
    auto* statistics = new QuestionStatistics();
    parseQuestionStatistics(data, *statistics);
    deliver(SignalEventType::QUESTION_STAT_ACK, QString(), 0, statistics);
}

void CAnswerQuestionSocket::on_question_result_page_ack(const sio::message::list& ack) {
    qDebug() << "CAnswerQuestionSocket::on_question_result_page_ack";
    sio::message::ptr data;
    if (!queryReply("on_question_result_page_ack error:", ack, data)) return;
    auto* page = new QuestionResultPage();
    QuestionStatistics& statistics = page->statistics;
    statistics.stuCount = readInt32(data, "stuCount");
    page->currPageNum = readInt32(data, "currPageNum");
    page->totalPage = readInt32(data, "totalPage");
    takeInt(data, "averCorrectRate", statistics.averCorrectRate);
    takeInt(data, "activeSubmitStuCount", statistics.activeSubmitStuCount);
    takeInt(data, "activeSubmitRate", statistics.activeSubmitRate);
    if (hasKey(data, "correctRate") || hasKey(data, "completeStuCount")) {
        QuestionStatisticsResult result;
        result.completeStuCount = readInt32(data, "completeStuCount");
        result.correctRate = readInt32(data, "correctRate");
        statistics.questionStatResults.append(result);
    }
    parseStudentResults(data, page->studentResults);
    deliver(SignalEventType::QUESTION_RESULT_PAGE_ACK, QString(), 0, page);
}

// ---- Statistics events

void CAnswerQuestionSocket::on_submit_question_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name)
    Q_UNUSED(needAck)
    Q_UNUSED(ackResp)
    if (!isObject(data)) return;
    auto* statistics = new QuestionStatistics();
    qint64 seq = -1;
    readSubmitStatistics(data, *statistics, seq);
    if (seq < 1) {
        discard(statistics);
        return;
    }
    deliver(SignalEventType::SUBMIT_QUESTION, QString(), 0, statistics);
}

void CAnswerQuestionSocket::on_submit_question_chunk_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name)
    Q_UNUSED(needAck)
    Q_UNUSED(ackResp)
    qDebug() << "CAnswerQuestionSocket::on_submit_question_chunk_event";
    // Unlike the usual chunk, nothing is raised without an entry to deliver.
    if (elements(data).empty()) return;
    auto* list = new QuestionStatisticsList();
    for (const sio::message::ptr& element : elements(data)) {
        if (!isObject(element)) continue;
        QuestionStatistics statistics;
        qint64 seq = -1;
        readSubmitStatistics(element, statistics, seq);
        if (seq > 0) list->questionStats.append(statistics);
    }
    if (list->questionStats.isEmpty()) {
        discard(list);
        return;
    }
    deliver(SignalEventType::SUBMIT_QUESTION_CHUNK, QString(), 0, list);
}
