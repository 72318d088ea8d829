/*
 * Builds statistics and result-page records for the tests and drives the answer result window from
 * a question's start to its requests on the server. A question starts either by filling the core's
 * current question and emitting the show signal, or by clicking through the setting window against
 * a scripted reply. Statistics and pages then enter through inject() as fresh heap copies, so a
 * test can go on changing its own value. Windows are looked up anew on each call, since one may
 * close between two steps. For the requests, take a server mark, act, call barrier(), then read
 * quizRequests() from that mark.
 */
#include "answerresulttest.h"

#include "canswermachinemanager.h"
#include "core/csocketcontrol.h"
#include "formanswerresult.h"
#include "formcompoundquestion.h"
#include "formpartquestionresult.h"
#include "formquestionsetting.h"
#include "formsinglequestion.h"
#include "ktmessagebox.h"
#include "session/ktvocore.h"
#include "uifeatures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>

namespace AnswerResultTest {

QuestionStatisticsResult questionResult(int index, int complete, int rate,
                                        const QMap<QString, int>& counts) {
    QuestionStatisticsResult r;
    r.question.index = index;
    r.completeStuCount = complete;
    r.correctRate = rate;
    r.optionStat = counts;
    return r;
}

QuestionStatistics statistics(int students, const QList<QuestionStatisticsResult>& results) {
    QuestionStatistics s;
    s.stuCount = students;
    s.questionStatResults = results;
    return s;
}

QuestionResultPage page(int current, int total, int rows, const QuestionStatistics& statistics) {
    QuestionResultPage p;
    p.currPageNum = current;
    p.totalPage = total;
    p.statistics = statistics;
    // Rows differ in id, name and duration, so a test can tell them apart: two rows give s-1 with
    // 20 and s-2 with 21. All are online and right with B.
    for (int i = 0; i < rows; ++i) {
        StudentAnswerDetail d;
        d.online = true;
        d.answer.userId = QStringLiteral("s-%1").arg(i + 1);
        d.answer.username = QStringLiteral("学生%1").arg(i + 1);
        d.answer.duration = 20 + i;
        d.resultOptions = {QStringLiteral("B")};
        d.correct = true;
        p.studentResults.append(d);
    }
    return p;
}

void AnswerResultFixture::TearDown() {
    // The boxes the window opened go with it; the others are closed here.
    for (CKtMessageBox* box : boxes()) box->close();
    StudentPanelFixture::TearDown();
}

FormAnswerResult* AnswerResultFixture::result() {
    return manager()->answerResult();
}

// Null when the result window is not open, so a caller must check before using the page.
FormPartQuestionResult* AnswerResultFixture::part() {
    return result() ? result()->partResult() : nullptr;
}

void AnswerResultFixture::runQuestion(int seq, const QString& category,
                                      const QList<KtQuestion>& questions, AnswerState state) {
    // A reference to the core's own record: the writes below change what the window reads, and
    // clear() first drops what an earlier question left.
    CurrentQuestionInfo& running = CKtVoCore::instance()->m_currentQuestion;
    running.clear();
    running.category = category;
    running.questions = questions;
    running.setQuestionSeq(seq);
    // Emitted last, because a directly connected slot runs inside the emit and must find the
    // category, questions and number in place.
    emit Uifeatures::instance()->sigShowAnswerResult(true, state);
}

bool AnswerResultFixture::startThroughTheSetting(bool compound, const QString& marks) {
    // The reply is scripted before the click below, so the server has it ready when the start
    // request arrives. Its seq 7 becomes the question's number.
    if (!ackStart(R"([{"success":true,"data":{"seq":7}}])")) return false;
    emit Uifeatures::instance()->sigShowQuestionSetting(
        true, compound ? QuestionCategory::COMPOUND : QuestionCategory::SINGLE);
    FormQuestionSetting* form = setting();
    if (!form) return false;
    // The marks argument counts for a single question only; the compound branch has its three rows
    // fixed.
    if (compound) {
        QuizTest::step(form, true);
        QuizTest::markRow(form->compoundPage(), 0, "C");
        QuizTest::markRow(form->compoundPage(), 1, "AB");
        QuizTest::markRow(form->compoundPage(), 2, "D");
    } else {
        QuizTest::markSingle(form->singlePage(), marks);
    }
    form->startButton()->click();
    // The window opens only after the start request's round trip, hence the wait. The lambda asks
    // result() each time, as it is null until then.
    return KtVoTest::waitFor([] { return result() && result()->isVisible(); }, 5000);
}

void AnswerResultFixture::submitted(const QuestionStatistics& statistics) {
    inject(SignalEventType::SUBMIT_QUESTION, QString(), 0, new QuestionStatistics(statistics));
}

void AnswerResultFixture::submittedChunk(const QList<QuestionStatistics>& chunk) {
    auto* list = new QuestionStatisticsList;
    list->questionStats = chunk;
    inject(SignalEventType::SUBMIT_QUESTION_CHUNK, QString(), 0, list);
}

void AnswerResultFixture::statisticsAnswered(const QuestionStatistics& statistics) {
    inject(SignalEventType::QUESTION_STAT_ACK, QString(), 0, new QuestionStatistics(statistics));
}

void AnswerResultFixture::pageAnswered(const QuestionResultPage& page) {
    inject(SignalEventType::QUESTION_RESULT_PAGE_ACK, QString(), 0, new QuestionResultPage(page));
}

QStringList AnswerResultFixture::shownActions() {
    QStringList out;
    FormAnswerResult* w = result();
    if (!w) return out;
    const struct {
        QWidget* widget;
        const char* name;
    } actions[] = {{w->endButton(), "End"},
                   {w->anotherButton(), "Another"},
                   {w->statusLabel(), "Status"},
                   {w->publishButton(), "Publish"},
                   {w->hideButton(), "Hide"}};
    // isVisibleTo() asks whether the widget would show if the window did, so the answer does not
    // depend on the window being on screen.
    for (const auto& a : actions)
        if (a.widget && a.widget->isVisibleTo(w)) out << QLatin1String(a.name);
    return out;
}

QString AnswerResultFixture::confirmText() {
    CKtMessageBox* box = result() ? result()->confirmBox() : nullptr;
    // No open box gives an empty string, while an open one gives at least the "|", so the two
    // cases stay distinct.
    if (!box) return QString();
    return box->contentLabel()->text() + '|' + box->tipLabel()->text();
}

void AnswerResultFixture::confirmIt() {
    CKtMessageBox* box = result() ? result()->confirmBox() : nullptr;
    // ASSERT_TRUE leaves this helper only: the failure is recorded and the calling test goes on.
    ASSERT_TRUE(box);
    box->rightButton()->click();
}

QStringList AnswerResultFixture::quizRequests(size_t from) const {
    static const char* const names[] = {"question_stat",
                                        "imitation_question_stat",
                                        "question_result_page",
                                        "imitation_question_result_page",
                                        "end_question",
                                        "clear_question",
                                        "publish_question_answer",
                                        "hide_question_answer"};
    QStringList out;
    const auto all = syncedRecords();
    for (size_t i = from; i < all.size(); ++i) {
        if (all[i].ev() != "event") continue;
        const std::string name = all[i].str("name");
        bool quiz = false;
        // Names are compared whole, so other requests that merely contain one of these are left
        // out.
        for (const char* n : names) quiz = quiz || name == n;
        if (!quiz) continue;
        const QJsonObject line =
            QJsonDocument::fromJson(QByteArray::fromStdString(all[i].line)).object();
        const QJsonValue first = line.value(QStringLiteral("args")).toArray().at(0);
        QString args;
        // An object argument prints as compact JSON with its keys sorted, whatever order the
        // sender used. A number prints plainly, "end_question 7", and a missing argument reads as
        // 0.
        if (first.isObject())
            args =
                QString::fromUtf8(QJsonDocument(first.toObject()).toJson(QJsonDocument::Compact));
        else
            args = QString::number(first.toInt());
        out << QString::fromStdString(name) + ' ' + args;
    }
    return out;
}

void AnswerResultFixture::barrier() {
    // A request the server leaves unanswered; the channel keeps the order.
    const size_t mark = serverMark();
    // The mark is taken before the send, so an earlier request of the same name cannot satisfy the
    // wait.
    CSocketControl::instance()->getExamRecordInfo();
    ASSERT_TRUE(waitServerEvent("doorexam_record", mark));
}

}  // namespace AnswerResultTest
