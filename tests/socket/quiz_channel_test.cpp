// The quiz channel: the exact request bodies and their checks, the sequence
// number of a started set, every acknowledgement and event, the session's
// wrong-answer record, and the readers of statistics, results and questions.
#include "featurechannel_testutil.h"

#include "channels/canswerquestionsocket.h"
#include "session/ktvocore.h"

#include <mutex>

using namespace KtVoSocketTest;

namespace {

// Each test drives the socket through control() and reads the outcome from recorder and log. The
// tests take recorder->size() as a mark before an action and look only at entries from that mark
// on, so earlier signals in the same test don't disturb the check.
class QuizChannel : public FeatureChannelTest {};

// Collects sigGetQuestionSeq on the raising thread.
class SeqSignals {
public:
    // The connection has no receiver object, so the lambda runs directly in whichever thread emits
    // the signal. Nothing would cut it automatically when this collector dies, which is why the
    // connection handle is kept.
    SeqSignals() {
        m_connection = QObject::connect(CSocketControl::instance(),
                                        &CSocketControl::sigGetQuestionSeq, [this](int seq) {
                                            std::lock_guard<std::mutex> lock(m_mutex);
                                            m_seqs.push_back(seq);
                                        });
    }
    // The lambda holds a raw this pointer, so the connection has to be cut before the vector and
    // the mutex are destroyed. An emission after that would write into a dead object.
    ~SeqSignals() { QObject::disconnect(m_connection); }
    // Returns a copy taken under the lock, so a caller can index and iterate over it while further
    // signals still append to the original.
    std::vector<int> seqs() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_seqs;
    }

private:
    // Mutable because seqs() is const yet has to lock. It guards m_seqs, which the emitting thread
    // writes and the test thread reads.
    mutable std::mutex m_mutex;
    std::vector<int> m_seqs;
    QMetaObject::Connection m_connection;
};

// Builds one question; right becomes normOptions. The index is set to a value that must not show
// up in the expected request bodies, so sending it by mistake would break the text comparison.
KtQuestion question(const QString& type, const QStringList& options, const QStringList& right) {
    KtQuestion q;
    q.index = 4;  // not sent
    q.type = type;
    q.options = options;
    q.normOptions = right;
    return q;
}

// Builds the chosen options for one question. The correct flag is set to true on purpose: if a
// request carried it, the exact body comparison would fail.
AnswerResult result(int index, const QStringList& options) {
    AnswerResult r;
    r.index = index;
    r.resultOptions = options;
    r.correct = true;  // not sent
    return r;
}

// submitted is false for an automatic submission and true for one the user made. Tests pass seq -1
// for an answer that belongs to no set, which save and submit must refuse.
AnswerInfo answer(int seq, bool submitted, const QList<AnswerResult>& results) {
    AnswerInfo a;
    a.seq = seq;
    a.submitted = submitted;
    a.results = results;
    return a;
}

}  // namespace

TEST_F(QuizChannel, RequestBodiesAndTheirChecks) {
    QuestionInfo set;
    set.seq = 9;  // not sent
    set.category = QStringLiteral("SINGLE");
    set.questionCount = 1;
    set.questionInfos = {question(QStringLiteral("SINGLE_CHOICE"), {"A", "B", "C"}, {"B"})};
    // Both variants are copies of the valid set with one part emptied, so each refusal below can
    // come only from that part.
    QuestionInfo noCategory = set;
    noCategory.category.clear();
    QuestionInfo noQuestions = set;
    noQuestions.questionInfos.clear();

    // The 24 calls mix valid and invalid arguments, and 11 of them may produce a request. The
    // other 13 must leave no trace, so a missing check shows up as an extra body and a changed
    // count.
    const auto sent = sentBy([&] {
        control()->startQuestion(set);
        control()->startQuestion(noCategory);
        control()->startQuestion(noQuestions);
        // Sequence number 0 is accepted for saving and is sent as the trailing argument 0; only
        // the -1 in the next call is refused. The end, publish, hide and clear calls further down
        // are stricter and refuse 0 as well.
        control()->saveQuestion(answer(0, false, {result(0, {"A"}), result(1, {"C", "D"})}));
        control()->saveQuestion(answer(-1, false, {result(0, {"A"})}));
        control()->submitQuestion(answer(7, true, {result(2, {"B"})}));
        control()->submitQuestion(answer(-1, true, {}));
        // The last argument picks the event name: true sends imitation_question_stat, false sends
        // question_stat. The body is the same for both, and question index 0 is valid.
        control()->getQuestionStatistics(5, 0, true);
        control()->getQuestionStatistics(5, 0, false);
        control()->getQuestionStatistics(-1, 0, false);
        // Arguments are sequence number, question index, sort type, page number and the imitation
        // flag. Page 0 and page 2 are both sent as given. The four calls after these two each
        // spoil one argument: empty sort type, index -1, page -1, sequence number -1.
        control()->getQuestionResultPage(5, 1, QStringLiteral("DURATION"), 0, false);
        control()->getQuestionResultPage(5, 1, QStringLiteral("DURATION"), 2, true);
        control()->getQuestionResultPage(5, 1, QString(), 1, false);
        control()->getQuestionResultPage(5, -1, QStringLiteral("DURATION"), 1, false);
        control()->getQuestionResultPage(5, 1, QStringLiteral("DURATION"), -1, false);
        control()->getQuestionResultPage(-1, 1, QStringLiteral("DURATION"), 1, false);
        control()->endQuestion(0);
        control()->endQuestion(3);
        control()->publishQuestionAnswer(0);
        control()->publishQuestionAnswer(3);
        control()->hideQuestionAnswer(0);
        control()->hideQuestionAnswer(3);
        control()->clearQuestion(0);
        control()->clearQuestion(3);
    });
    // Bodies are compared as text in the order of the calls. Object keys stand in alphabetical
    // order whatever order the code fills them in, so a new field has to be inserted at its sorted
    // place here.
    const std::vector<std::string> want = {
        R"(["start_question",{"category":"SINGLE","questionInfos":[{"normOptions":["B"],"options":["A","B","C"],"type":"SINGLE_CHOICE"}]}])",
        R"(["save_question",{"saveResults":[{"index":0,"resultOptions":["A"]},{"index":1,"resultOptions":["C","D"]}]},0])",
        R"(["submit_question",{"submitResults":[{"index":2,"resultOptions":["B"]}]},7])",
        R"(["imitation_question_stat",{"questionIndex":0,"seq":5}])",
        R"(["question_stat",{"questionIndex":0,"seq":5}])",
        R"(["question_result_page",{"pageNum":0,"questionIndex":1,"seq":5,"sortType":"DURATION"}])",
        R"(["imitation_question_result_page",{"pageNum":2,"questionIndex":1,"seq":5,"sortType":"DURATION"}])",
        R"(["end_question",3])",
        R"(["publish_question_answer",3])",
        R"(["hide_question_answer",3])",
        R"(["clear_question",3])",
    };
    // Stops the test on a count mismatch, because the loop below indexes sent by the size of want.
    ASSERT_EQ(sent.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(sent[i].json, want[i]);
        // Each of these requests must also ask for an acknowledgement; without one, the reply
        // handlers tested further down would have nothing to run on.
        EXPECT_TRUE(sent[i].ack) << want[i];
    }
    // Refused requests raise nothing either.
    EXPECT_EQ(recorder->size(), 0u) << qPrintable(SignalRecorder::describe(recorder->codes()));
}

TEST_F(QuizChannel, SubmitKeepsTheLastAnswerForTheWrongAnswerView) {
    // A reference into the process-wide core object, so the checks below see later writes
    // directly. The record is seeded with values no request uses, which makes "unchanged"
    // distinguishable from "cleared".
    wrongAnswerInfo& wrong = CKtVoCore::instance()->m_wrongAnswerInfo;
    wrong.questionSeq = 1;
    wrong.submittedOptions = {"old"};
    sentBy([&] { control()->submitQuestion(answer(8, false, {})); });
    EXPECT_EQ(wrong.questionSeq, 1) << "an empty answer leaves the record";
    EXPECT_EQ(wrong.submittedOptions, (QList<QString>{"old"}));
    sentBy([&] {
        // With two results in the answer, the record takes the options of the last one: {"C", "D"}
        // replaces {"old"}, and {"A"} from the first result is not kept.
        control()->submitQuestion(answer(8, true, {result(0, {"A"}), result(1, {"C", "D"})}));
    });
    EXPECT_EQ(wrong.questionSeq, 8);
    EXPECT_EQ(wrong.submittedOptions, (QList<QString>{"C", "D"}));
    // The answer is marked as submitted and has a new number, 9, so the record staying at 8 shows
    // that the choice of call decides, not the flag.
    sentBy([&] { control()->saveQuestion(answer(9, true, {result(0, {"E"})})); });
    EXPECT_EQ(wrong.questionSeq, 8) << "saving writes nothing";
}

TEST_F(QuizChannel, StartAcknowledgementGivesTheSequenceNumber) {
    // The sequence number arrives through a signal of its own rather than a recorder entry, so
    // this collector runs beside the recorder for the whole test.
    SeqSignals seqs;
    QuestionInfo set;
    set.category = QStringLiteral("SINGLE");
    set.questionInfos = {question(QStringLiteral("T"), {"A"}, {"A"})};

    // A reply that cannot start the set is read as a refusal and warned of.
    struct Case {
        const char* reply;
        std::vector<int> seqs;
        bool ackError;
        const char* text;
        const char* warning;
    } const cases[] = {
        {R"([{"success":true,"data":{"seq":12}}])", {12}, false, "", ""},
        {R"([{"success":true,"data":{"seq":0}}])", {}, false, "", R"("seq" is 0)"},
        {R"([{"success":true,"data":{"seq":1.5}}])", {}, false, "", R"("seq" is -1)"},
        {R"([{"success":true}])", {}, false, "", R"(no "seq")"},
        {R"([{"success":false,"desc":"too many","msg":"m"}])", {}, true, "too many", ""},
        {R"([{"success":false}])", {}, true, "", ""},
        {R"([{"data":{"seq":5}}])", {}, true, "", R"(no "success")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // The reply has to be in place before startQuestion sends the request that it answers.
        cannedAck("start_question", c.reply);
        const size_t mark = recorder->size();
        // The collector is shared by all cases, so its current size is remembered and only numbers
        // added by this case are compared.
        const size_t seqMark = seqs.seqs().size();
        // A fresh capture for each case, hiding the fixture's log of the same name. Otherwise
        // warnings of earlier cases would be counted again.
        LogCapture log;
        control()->startQuestion(set);
        // Several cases expect that nothing is raised, and that can be judged only after the
        // acknowledgement has been handled.
        settleAcks();
        const QString warning = QString::fromUtf8(c.warning);
        // An empty expected warning means no line with this prefix may appear; otherwise there
        // must be exactly one, and the next check ties it to the field at fault.
        EXPECT_EQ(log.count(QStringLiteral("on_start_question_ack: ")), warning.isEmpty() ? 0 : 1);
        if (!warning.isEmpty()) {
            EXPECT_EQ(log.count(warning), 1) << log.lines().join('\n').toStdString();
        }
        const std::vector<int> got = seqs.seqs();
        EXPECT_EQ(std::vector<int>(got.begin() + static_cast<long>(seqMark), got.end()), c.seqs);
        if (c.ackError) {
            // This must hold before entries()[mark] is read: exactly one new code means the entry
            // at mark exists and is the error itself.
            ASSERT_EQ(recorder->codes(mark), std::vector<int>{SignalEventType::ACK_ERROR});
            const auto e = recorder->entries()[mark];
            EXPECT_EQ(e.text, QString::fromUtf8(c.text));
            // A refused start reports -1, whereas failed publish, hide, clear and statistics
            // requests report the same ACK_ERROR code with 0.
            EXPECT_EQ(e.value, -1);
        } else {
            EXPECT_EQ(recorder->codes(mark), std::vector<int>{});
        }
    }
}

TEST_F(QuizChannel, SaveSubmitAndEndAcknowledgements) {
    // These three requests report success and failure under one code, told apart by value: 0 for
    // success, -1 for failure. The text is "desc", or "msg" when there is no "desc", as in "end
    // failed". A "desc" nested in the data of a successful save is not passed on.
    struct Case {
        const char* what;
        const char* event;
        const char* reply;
        SignalEventType code;
        const char* text;
        int value;
    } const cases[] = {
        {"save ok", "save_question", R"([{"success":true,"data":{"desc":"ignored"}}])",
         SignalEventType::SAVE_QUESTION_ACK, "", 0},
        {"save failed", "save_question", R"([{"success":false,"desc":"closed"}])",
         SignalEventType::SAVE_QUESTION_ACK, "closed", -1},
        {"end ok", "end_question", R"([{"success":true}])", SignalEventType::END_QUESTION_ACK, "",
         0},
        {"end failed", "end_question", R"([{"success":false,"msg":"m"}])",
         SignalEventType::END_QUESTION_ACK, "m", -1},
        {"submit failed", "submit_question", R"([{"success":false,"desc":"late"}])",
         SignalEventType::SUBMIT_QUESTION_ACK, "late", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cannedAck(c.event, c.reply);
        const size_t mark = recorder->size();
        // Wrapped in std::string because comparing two const char pointers would compare
        // addresses, not characters.
        if (std::string(c.event) == "save_question")
            control()->saveQuestion(answer(1, true, {result(0, {"A"})}));
        else if (std::string(c.event) == "end_question")
            control()->endQuestion(1);
        else
            control()->submitQuestion(answer(1, true, {result(0, {"A"})}));
        const auto e = expectCode(c.code, mark);
        EXPECT_EQ(e.text, QString::fromUtf8(c.text));
        EXPECT_EQ(e.value, c.value);
        // None of these outcomes carries a payload, not even a failed submission; only the judged
        // reply below brings one.
        EXPECT_EQ(e.payload, nullptr);
    }

    // Judged answers: objects in order, other elements skipped.
    cannedAck(
        "submit_question",
        R"([{"success":true,"data":{"desc":"judged","questionProofResults":[{"index":0,"correct":true,"awardCoin":5},7,{"correct":false,"awardCoin":2.5}]}}])");
    size_t mark = recorder->size();
    control()->submitQuestion(answer(1, true, {result(0, {"A"})}));
    // indexOf searches from mark but gives a position in the whole recording, which is why it can
    // index entries() and payload() directly. A negative result means the code was not raised, so
    // it is checked first.
    int at = indexOf(SignalEventType::SUBMIT_QUESTION_ACK, mark);
    ASSERT_GE(at, 0);
    EXPECT_EQ(recorder->entries()[static_cast<size_t>(at)].text, QStringLiteral("judged"));
    EXPECT_EQ(recorder->entries()[static_cast<size_t>(at)].value, 0);
    const auto* proof = recorder->payload<ProofResult>(static_cast<size_t>(at));
    ASSERT_NE(proof, nullptr);
    // Three elements went in and two come out: the bare 7 is dropped, and the third element moves
    // up to position 1.
    ASSERT_EQ(proof->questionProofResults.size(), 2);
    EXPECT_EQ(proof->questionProofResults[0].question.index, 0);
    EXPECT_TRUE(proof->questionProofResults[0].correct);
    EXPECT_EQ(proof->questionProofResults[0].awardCoin, 5);
    EXPECT_EQ(proof->questionProofResults[1].question.index, 0) << "a missing index reads as 0";
    // The reply says 2.5; a coin count that is no integer reads as 0 instead of being rounded or
    // cut to 2.
    EXPECT_EQ(proof->questionProofResults[1].awardCoin, 0);

    // An automatic submission without a choice ignores its reply.
    mark = recorder->size();
    // The results list itself is not empty: it names question 0 with no options chosen. Together
    // with submitted being false, this is the case in which not even an acknowledgement code is
    // raised.
    control()->submitQuestion(answer(1, false, {result(0, {})}));
    settleAcks();
    EXPECT_EQ(recorder->codes(mark), std::vector<int>{});
}

TEST_F(QuizChannel, PublishHideAndClearAcknowledgementsReportOnlyFailures) {
    const char* events[] = {"publish_question_answer", "hide_question_answer", "clear_question"};
    for (const char* event : events) {
        SCOPED_TRACE(event);
        // Maps the event name to the call that sends it, so one loop body covers all three
        // requests. The sequence number 2 is above the 0 that these calls refuse.
        auto call = [&] {
            const std::string e = event;
            if (e == "publish_question_answer")
                control()->publishQuestionAnswer(2);
            else if (e == "hide_question_answer")
                control()->hideQuestionAnswer(2);
            else
                control()->clearQuestion(2);
        };
        size_t mark = recorder->size();
        // Success is silent whatever type the data has, and so is a malformed reply: an empty
        // argument list or a first argument that is no object. Neither may be mistaken for a
        // failure.
        for (const char* quiet : {R"([{"success":true,"data":7}])",
                                  R"([{"success":true,"data":"x"}])", "[]", R"([5])"}) {
            cannedAck(event, quiet);
            call();
            settleAcks();  // the reply went out before the next one is canned
        }
        settleAcks();
        EXPECT_EQ(recorder->codes(mark), std::vector<int>{});

        // Both texts are present here, so the check below shows that "msg" is taken. That is the
        // opposite of the start, save and submit failures, which prefer "desc".
        cannedAck(event, R"([{"success":false,"desc":"d","msg":"the msg"}])");
        mark = recorder->size();
        call();
        auto e = expectCode(SignalEventType::ACK_ERROR, mark);
        EXPECT_EQ(e.text, QStringLiteral("the msg"));
        EXPECT_EQ(e.value, 0);
        // With "msg" missing the error is still raised, only with an empty text.
        cannedAck(event, R"([{"success":false,"desc":"d"}])");
        mark = recorder->size();
        call();
        e = expectCode(SignalEventType::ACK_ERROR, mark);
        EXPECT_EQ(e.text, QString()) << "desc is not consulted";
    }
    // The 7 is the data of the first quiet reply. Two spellings are accepted because QDebug may
    // add a space of its own after the text it prints.
    EXPECT_TRUE(log->contains(QStringLiteral("on_publish_question_answer_ack seq:  7")) ||
                log->contains(QStringLiteral("on_publish_question_answer_ack seq: 7")))
        << qPrintable(log->lines().join('\n'));
}

TEST_F(QuizChannel, QueryAcknowledgements) {
    cannedAck(
        "question_stat",
        R"([{"success":true,"data":{"stuCount":30,"averCorrectRate":80,"questionStatResults":[{"index":0,"type":"SINGLE","correctRate":80,"completeStuCount":24,"options":["A","B"],"normOptions":["B"],"questionOptionStat":{"A":6,"B":24}}]}}])");
    size_t mark = recorder->size();
    control()->getQuestionStatistics(5, 0, false);
    int at = indexOf(SignalEventType::QUESTION_STAT_ACK, mark);
    ASSERT_GE(at, 0);
    EXPECT_EQ(recorder->entries()[static_cast<size_t>(at)].value, 0);
    const auto* stats = recorder->payload<QuestionStatistics>(static_cast<size_t>(at));
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->stuCount, 30);
    EXPECT_EQ(stats->averCorrectRate, 80);
    // -1 means that no sequence number was set. The statistics events tested further down do fill
    // this field from the event.
    EXPECT_EQ(stats->seq, -1) << "a reply answers its own request";
    ASSERT_EQ(stats->questionStatResults.size(), 1);
    const QuestionStatisticsResult& r = stats->questionStatResults[0];
    EXPECT_EQ(r.completeStuCount, 24);
    EXPECT_EQ(r.correctRate, 80);
    EXPECT_EQ(r.question.index, 0);
    EXPECT_EQ(r.question.type, QStringLiteral("SINGLE"));
    EXPECT_EQ(r.question.options, (QList<QString>{"A", "B"}));
    EXPECT_EQ(r.question.normOptions, (QList<QString>{"B"}));
    // The counts stay keyed by option name: 6 for "A" and 24 for "B" add up to the 30 students of
    // the reply.
    EXPECT_EQ(r.optionStat, (QMap<QString, int>{{"A", 6}, {"B", 24}}));

    // Failures: code 1 with "msg" (never "desc") and 0; malformed or data-less replies: nothing.
    cannedAck("imitation_question_stat", R"([{"success":false,"desc":"d"}])");
    mark = recorder->size();
    control()->getQuestionStatistics(5, 0, true);
    auto e = expectCode(SignalEventType::ACK_ERROR, mark);
    EXPECT_EQ(e.text, QString());
    EXPECT_EQ(e.value, 0);
    mark = recorder->size();
    // Each malformed reply is tried on both queries. They differ from a failure in that "success"
    // is not false: there is no object to read, no data, or data that is an array.
    for (const char* quiet :
         {"[]", R"(["x"])", R"([{"success":true}])", R"([{"success":true,"data":[1]}])"}) {
        cannedAck("question_stat", quiet);
        control()->getQuestionStatistics(5, 0, false);
        cannedAck("question_result_page", quiet);
        control()->getQuestionResultPage(5, 0, QStringLiteral("DURATION"), 1, false);
        // Both replies have to be handled before the next round replaces the canned ones, or a
        // request could be answered with the wrong text.
        settleAcks();
    }
    settleAcks();
    EXPECT_EQ(recorder->codes(mark), std::vector<int>{});

    cannedAck(
        "question_result_page",
        R"([{"success":true,"data":{"currPageNum":2,"totalPage":3,"stuCount":9,"activeSubmitRate":50,"completeStuCount":10,"questionStuResults":[{"userId":"s1","username":"Sue","online":true,"onRTVoice":true,"submitQuestionCount":1,"individualCorrectRate":100,"correct":true,"position":{"position":"table","x":1,"y":2,"width":3,"height":4},"resultOptions":["A",5,"C"]},"skip",{"userId":"s2","duration":12,"position":"wall"}]}}])");
    mark = recorder->size();
    control()->getQuestionResultPage(5, 0, QStringLiteral("DURATION"), 2, false);
    at = indexOf(SignalEventType::QUESTION_RESULT_PAGE_ACK, mark);
    ASSERT_GE(at, 0);
    const auto* page = recorder->payload<QuestionResultPage>(static_cast<size_t>(at));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->currPageNum, 2);
    EXPECT_EQ(page->totalPage, 3);
    EXPECT_EQ(page->statistics.stuCount, 9);
    EXPECT_EQ(page->statistics.activeSubmitRate, 50);
    // The page has no list of question results. One result is built from its top-level
    // completeStuCount, 10, and the correct rate it doesn't give stays 0.
    ASSERT_EQ(page->statistics.questionStatResults.size(), 1);
    EXPECT_EQ(page->statistics.questionStatResults[0].completeStuCount, 10);
    EXPECT_EQ(page->statistics.questionStatResults[0].correctRate, 0);
    // The string between the two student objects is skipped, so s2 ends up at position 1.
    ASSERT_EQ(page->studentResults.size(), 2);
    const StudentAnswerDetail& s1 = page->studentResults[0];
    EXPECT_EQ(s1.answer.userId, QStringLiteral("s1"));
    EXPECT_EQ(s1.answer.username, QStringLiteral("Sue"));
    EXPECT_EQ(s1.answer.duration, 0) << "a missing duration reads as 0";
    EXPECT_TRUE(s1.online);
    EXPECT_TRUE(s1.onRtVoice);
    EXPECT_TRUE(s1.correct);
    EXPECT_EQ(s1.answer.submitQuestionCount, 1);
    EXPECT_EQ(s1.answer.individualCorrectRate, 100);
    EXPECT_EQ(s1.position.name, QStringLiteral("table"));
    EXPECT_EQ(s1.position.height, 4);
    // A chosen option that is no string keeps its place as an empty one, so 5 becomes "" and "C"
    // stays third. The options of a question are read differently: there such an element is
    // dropped.
    EXPECT_EQ(s1.resultOptions, (QList<QString>{"A", "", "C"}));
    const StudentAnswerDetail& s2 = page->studentResults[1];
    EXPECT_EQ(s2.answer.duration, 12);
    EXPECT_EQ(s2.position.name, QString()) << "a position that is no object gives none";

    // A page with neither rate nor count gets no statistics result.
    cannedAck("question_result_page", R"([{"success":true,"data":{"totalPage":1}}])");
    mark = recorder->size();
    control()->getQuestionResultPage(5, 0, QStringLiteral("DURATION"), 2, false);
    at = indexOf(SignalEventType::QUESTION_RESULT_PAGE_ACK, mark);
    ASSERT_GE(at, 0);
    EXPECT_TRUE(recorder->payload<QuestionResultPage>(static_cast<size_t>(at))
                    ->statistics.questionStatResults.isEmpty());
}

TEST_F(QuizChannel, StartAndPublishEventsCarryTheSet) {
    wrongAnswerInfo& wrong = CKtVoCore::instance()->m_wrongAnswerInfo;
    // Seeded so that both a write by the start event and the absence of one after the publish
    // event can be seen.
    wrong.normOptions = {"old"};
    size_t mark = recorder->size();
    rawEvent(
        R"(["start_question",{"category":"COMPOUND","questionCount":2,"questionInfos":[{"index":1,"type":"T1","options":["A","B",3],"normOptions":["A"]},"x",{"type":"T2","options":["C","D"],"normOptions":["D","C"]}]}])");
    int at = indexOf(SignalEventType::START_QUESTION, mark);
    ASSERT_GE(at, 0);
    const auto* set = recorder->payload<QuestionInfo>(static_cast<size_t>(at));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->seq, 0) << "a set without seq is delivered with 0";
    EXPECT_EQ(set->category, QStringLiteral("COMPOUND"));
    EXPECT_EQ(set->questionCount, 2);
    // The size comes from the objects actually read, with "x" skipped; questionCount is taken from
    // its own field and isn't derived from the list.
    ASSERT_EQ(set->questionInfos.size(), 2);
    EXPECT_EQ(set->questionInfos[0].index, 1);
    // The number 3 in the options is dropped, not turned into an empty entry.
    EXPECT_EQ(set->questionInfos[0].options, (QList<QString>{"A", "B"}));
    EXPECT_EQ(set->questionInfos[1].index, 0) << "the set reader's index defaults to 0";
    EXPECT_EQ(wrong.normOptions, (QList<QString>{"D", "C"})) << "the last question's options";

    mark = recorder->size();
    // This set has a number and a category but no questionInfos. It must still be delivered, while
    // the stored right options stay as the start event left them.
    rawEvent(R"(["publish_question_answer",{"seq":4,"category":"SINGLE"}])");
    at = indexOf(SignalEventType::PUBLISH_QUESTION_ANSWER, mark);
    ASSERT_GE(at, 0);
    EXPECT_EQ(recorder->payload<QuestionInfo>(static_cast<size_t>(at))->seq, 4);
    EXPECT_EQ(wrong.normOptions, (QList<QString>{"D", "C"})) << "no questions, no change";

    mark = recorder->size();
    // A negative sequence number suppresses the event, although a missing one in a start event is
    // delivered as 0. An array or no argument at all is ignored too.
    rawEvent(R"(["start_question",{"seq":-1,"category":"SINGLE"}])");
    rawEvent(R"(["publish_question_answer",{"seq":-1}])");
    rawEvent(R"(["start_question",[1]])");
    rawEvent(R"(["start_question"])");
    EXPECT_EQ(codesSince(mark), std::vector<int>{});
}

TEST_F(QuizChannel, SequenceNumberEventsAndThePrompt) {
    size_t mark = recorder->size();
    // The end event passes even -1 on, both as the value and in the payload. With the hide event
    // below the value is 0 and the number 6 is found only in the payload.
    rawEvent(R"(["end_question",-1])");
    int at = indexOf(SignalEventType::END_QUESTION, mark);
    ASSERT_GE(at, 0);
    EXPECT_EQ(recorder->entries()[static_cast<size_t>(at)].value, -1);
    EXPECT_EQ(recorder->payload<CommonQuestionAck>(static_cast<size_t>(at))->questionSeq, -1);

    mark = recorder->size();
    rawEvent(R"(["hide_question_answer",6])");
    at = indexOf(SignalEventType::HIDE_QUESTION_ANSWER, mark);
    ASSERT_GE(at, 0);
    EXPECT_EQ(recorder->entries()[static_cast<size_t>(at)].value, 0);
    EXPECT_EQ(recorder->payload<CommonQuestionAck>(static_cast<size_t>(at))->questionSeq, 6);

    // Ten events follow and only the last two are valid, so the recorded codes must be exactly
    // CLEAR_QUESTION and QUESTION_PROMPT. The rest have the wrong argument type, no argument,
    // number 0 for a clear, or a prompt type that is empty or no string.
    mark = recorder->size();
    rawEvent(R"(["end_question",{"seq":3}])");
    rawEvent(R"(["end_question"])");
    rawEvent(R"(["hide_question_answer","6"])");
    rawEvent(R"(["clear_question",0])");
    rawEvent(R"(["clear_question",{"seq":3}])");
    rawEvent(R"(["question_prompt",{"type":""}])");
    rawEvent(R"(["question_prompt",{"type":5}])");
    rawEvent(R"(["question_prompt","HURRY"])");
    rawEvent(R"(["clear_question",3])");
    rawEvent(R"(["question_prompt",{"type":"HURRY"}])");
    const std::vector<int> codes = codesSince(mark);
    EXPECT_EQ(codes,
              (std::vector<int>{SignalEventType::CLEAR_QUESTION, SignalEventType::QUESTION_PROMPT}))
        << qPrintable(SignalRecorder::describe(codes));
    // The clear event takes the entry at mark, so the prompt is the one after it; its type arrives
    // as the text.
    EXPECT_EQ(recorder->entries()[mark + 1].text, QStringLiteral("HURRY"));
    // The two lines come from the clear events with 0 and 3: the number is logged before 0 is
    // turned away.
    EXPECT_EQ(log->count(QStringLiteral("on_clear_question_event seq: ")), 2)
        << "the integer 0 is logged, the object is not";
}

TEST_F(QuizChannel, SubmitStatisticsEvents) {
    size_t mark = recorder->size();
    // An event with a valid number but no questionStat is still delivered, with statistics at
    // their defaults.
    rawEvent(R"(["submit_question",{"seq":3}])");
    int at = indexOf(SignalEventType::SUBMIT_QUESTION, mark);
    ASSERT_GE(at, 0);
    const auto* zeros = recorder->payload<QuestionStatistics>(static_cast<size_t>(at));
    ASSERT_NE(zeros, nullptr);
    EXPECT_EQ(zeros->stuCount, 0);
    EXPECT_TRUE(zeros->questionStatResults.isEmpty());
    EXPECT_EQ(zeros->seq, 3) << "the event's number goes with its statistics";

    mark = recorder->size();
    rawEvent(
        R"(["submit_question",{"seq":4,"questionStat":{"stuCount":8,"activeSubmitStuCount":3}}])");
    at = indexOf(SignalEventType::SUBMIT_QUESTION, mark);
    ASSERT_GE(at, 0);
    EXPECT_EQ(recorder->payload<QuestionStatistics>(static_cast<size_t>(at))->stuCount, 8);
    EXPECT_EQ(recorder->payload<QuestionStatistics>(static_cast<size_t>(at))->activeSubmitStuCount,
              3);

    mark = recorder->size();
    // Of the four elements two survive: 7 is no object and the third has no "seq". The last one
    // has a number but a string for questionStat, so it is kept with default statistics.
    rawEvent(
        R"(["submit_question_chunk",[{"seq":2,"questionStat":{"stuCount":5}},7,{"questionStat":{"stuCount":6}},{"seq":5,"questionStat":"x"}]])");
    at = indexOf(SignalEventType::SUBMIT_QUESTION_CHUNK, mark);
    ASSERT_GE(at, 0);
    const auto* list = recorder->payload<QuestionStatisticsList>(static_cast<size_t>(at));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->questionStats.size(), 2);
    EXPECT_EQ(list->questionStats[0].stuCount, 5);
    EXPECT_EQ(list->questionStats[1].stuCount, 0)
        << "a questionStat that is no object gives defaults";
    // Each entry keeps the number of its own element, 2 and 5, so the gaps left by skipped
    // elements don't shift numbers between entries.
    EXPECT_EQ(list->questionStats[0].seq, 2);
    EXPECT_EQ(list->questionStats[1].seq, 5);

    // A number past the int range matches no question.
    mark = recorder->size();
    // 4294967303 is 2^32 + 7. Cutting it to 32 bits would give 7 and could match a real set, so it
    // is held at the largest int instead.
    rawEvent(R"(["submit_question",{"seq":4294967303,"questionStat":{"stuCount":2}}])");
    at = indexOf(SignalEventType::SUBMIT_QUESTION, mark);
    ASSERT_GE(at, 0);
    EXPECT_EQ(recorder->payload<QuestionStatistics>(static_cast<size_t>(at))->seq, 2147483647);

    mark = recorder->size();
    // Here 0 and a missing number both drop the event, unlike a start event without one. A chunk
    // is dropped as a whole when no element is usable, which covers the empty list and the list
    // whose entries lack a valid number.
    rawEvent(R"(["submit_question",{"seq":0,"questionStat":{"stuCount":1}}])");
    rawEvent(R"(["submit_question",{"questionStat":{"stuCount":1}}])");
    rawEvent(R"(["submit_question",[1]])");
    rawEvent(R"(["submit_question_chunk",[]])");
    rawEvent(R"(["submit_question_chunk",[{"seq":0},{"questionStat":{}}]])");
    rawEvent(R"(["submit_question_chunk",{"seq":2}])");
    EXPECT_EQ(codesSince(mark), std::vector<int>{});
}

// ---- Readers, called as the classroom snapshot calls them

TEST(QuizReaders, QuestionAndJudgedAnswerLists) {
    // The static readers are called directly on parsed JSON, without a request or an event. The
    // caller owns the list that they fill.
    QList<KtQuestion> questions;
    CAnswerQuestionSocket::parseQuestionInfos(
        json(
            R"({"questionInfos":[{"type":"T","options":["A",1,"B"],"normOptions":["B"]},"text"]})"),
        questions);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0].index, -1) << "this reader leaves a missing index at -1";
    EXPECT_EQ(questions[0].type, QStringLiteral("T"));
    EXPECT_EQ(questions[0].options, (QList<QString>{"A", "B"}));

    // Emptied first, so that the final check shows none of the three inputs adds an entry: a
    // missing key, an object in place of the array, and a null message pointer.
    questions.clear();
    CAnswerQuestionSocket::parseQuestionInfos(json(R"({"other":[]})"), questions);
    CAnswerQuestionSocket::parseQuestionInfos(json(R"({"questionInfos":{"index":1}})"), questions);
    CAnswerQuestionSocket::parseQuestionInfos(sio::message::ptr(), questions);
    EXPECT_TRUE(questions.isEmpty());

    // The snapshot reader touches no session state.
    CKtVoCore::instance()->m_wrongAnswerInfo.normOptions = {"keep"};
    QList<AnswerProofResult> proofs;
    // This reader takes its list from "questionInfos", while the submit acknowledgement has its
    // judged answers under "questionProofResults". A missing index also differs: -1 here, 0 there.
    CAnswerQuestionSocket::parseProofResults(
        json(
            R"({"questionInfos":[{"index":2,"type":"M","options":["A","B"],"normOptions":["A"],"savedOptions":["B"],"submittedOptions":["A"],"correct":true,"awardCoin":3},4,{"awardCoin":1.5}]})"),
        proofs);
    ASSERT_EQ(proofs.size(), 2);
    EXPECT_EQ(proofs[0].question.index, 2);
    EXPECT_EQ(proofs[0].question.normOptions, (QList<QString>{"A"}));
    EXPECT_EQ(proofs[0].savedOptions, (QStringList{"B"}));
    EXPECT_EQ(proofs[0].submittedOptions, (QStringList{"A"}));
    EXPECT_TRUE(proofs[0].correct);
    EXPECT_EQ(proofs[0].awardCoin, 3);
    EXPECT_EQ(proofs[1].question.index, -1);
    EXPECT_EQ(proofs[1].awardCoin, 0);
    EXPECT_EQ(CKtVoCore::instance()->m_wrongAnswerInfo.normOptions, (QList<QString>{"keep"}));
}

// Coins of a judged answer from outside: kept within 0 to the most one
// question can give, a warning naming the field for each one that is not.
TEST(QuizReaders, AwardedCoinsStayWithinTheirBounds) {
    // The accepted range is 0 to 9999, both ends included and without a warning. A missing coin or
    // one that is a string gives 0 silently; only integers out of range are warned of. 4294967298
    // is 2^32 + 2 and must become 9999, not the 2 that cutting to 32 bits would leave.
    struct Case {
        const char* object;
        int coins;
        bool warned;
    } cases[] = {
        {R"({"index":1,"awardCoin":2})", 2, false},
        {R"({"index":1,"awardCoin":0})", 0, false},
        {R"({"index":1,"awardCoin":9999})", 9999, false},
        {R"({"index":1})", 0, false},
        {R"({"index":1,"awardCoin":"5"})", 0, false},
        {R"({"index":1,"awardCoin":-3})", 0, true},
        {R"({"index":2,"awardCoin":10000})", 9999, true},
        {R"({"index":2,"awardCoin":2147483647})", 9999, true},
        {R"({"index":2,"awardCoin":4294967298})", 9999, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        LogCapture log;
        AnswerProofResult proof;
        CAnswerQuestionSocket::parseProofResult(json(c.object), proof);
        EXPECT_EQ(proof.awardCoin, c.coins);
        // The same object goes through the single-field reader as well, so both ways of reading
        // must agree on the bounds.
        EXPECT_EQ(CAnswerQuestionSocket::parseAwardCoin(json(c.object)), c.coins);
        // Two warnings are expected, not one, because each of the two calls above reads the coin
        // and warns once.
        EXPECT_EQ(log.count(QStringLiteral("\"awardCoin\"")), c.warned ? 2 : 0)
            << log.lines().join('\n').toStdString();
    }
}

TEST(QuizReaders, StatisticsResultsInKeyOrder) {
    // results is the total from up to three sources, added in a fixed order: questionStatResults,
    // then questionInfos, then the object itself. With 2 + 1 entries plus the object that makes 4.
    // The object counts only if it has a completeStuCount other than -1, and a rate of 79.5 reads
    // as 0.
    struct Case {
        const char* what;
        const char* object;
        int results;
        int averCorrectRate;
    } const cases[] = {
        {"fractional rate", R"({"averCorrectRate":79.5,"stuCount":3})", 0, 0},
        {"both lists",
         R"({"questionStatResults":[{"index":0},{"index":1}],"questionInfos":[{"index":2}]})", 3,
         0},
        {"both lists and the object itself",
         R"({"questionStatResults":[{"index":0},{"index":1}],"questionInfos":[{"index":2}],"questionOptionStat":{"A":1},"completeStuCount":5,"index":3})",
         4, 0},
        {"object form without completeStuCount", R"({"questionOptionStat":{"A":1}})", 0, 0},
        {"object form with completeStuCount -1",
         R"({"questionOptionStat":{"A":1},"completeStuCount":-1})", 0, 0},
        {"lists that are no arrays",
         R"({"questionStatResults":{"index":0},"questionInfos":"x","averCorrectRate":7})", 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QuestionStatistics statistics;
        CAnswerQuestionSocket::parseQuestionStatistics(json(c.object), statistics);
        // Has to stop the test on a mismatch, since the loop below indexes the list up to the
        // expected count.
        ASSERT_EQ(statistics.questionStatResults.size(), c.results);
        EXPECT_EQ(statistics.averCorrectRate, c.averCorrectRate);
        // The inputs number their entries 0, 1, 2, 3 across the sources, so index equal to
        // position proves the order as well as the count.
        for (int i = 0; i < c.results; ++i)
            EXPECT_EQ(statistics.questionStatResults[i].question.index, i);
    }
    // Read on its own, a result without completeStuCount keeps -1, the value that marks it as
    // absent in the cases above.
    QuestionStatisticsResult result;
    CAnswerQuestionSocket::parseStatisticsResult(
        json(R"({"questionOptionStat":{"A":2,"B":"x","C":1.5}})"), result);
    EXPECT_EQ(result.completeStuCount, -1);
    // Options whose count is a string or a fraction stay in the map with 0, so the option itself
    // isn't lost.
    EXPECT_EQ(result.optionStat, (QMap<QString, int>{{"A", 2}, {"B", 0}, {"C", 0}}));
}
