// What the answer result window does with what it cannot show: a question
// without its entry, statistics of another question or without their
// counts, a page with a negative page count. One warning each, nothing
// asked, the page as it was.
#include "answerresulttest.h"

#include "canswerdetailinfo.h"
#include "canswermachinemanager.h"
#include "formanswerresult.h"
#include "formpartquestionresult.h"
#include "formquestionnavigation.h"
#include "loadingwidget.h"
#include "logcapture.h"
#include "session/ktvocore.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>

#include <functional>

using namespace AnswerResultTest;
using StudentPanelsTest::compoundSet;

namespace {

// The helpers put a known page on screen, 3/30 and 10%, so that a page which took bad input can be
// told from one that refused it by its labels alone.
class QuizResultBadInput : public AnswerResultFixture {
protected:
    // A single question B numbered 7 showing 3 of 30 answered, 10 % right.
    void singleShowing() {
        runQuestion(7, QStringLiteral("SINGLE"),
                    {StudentPanelsTest::question(1, StudentPanelsTest::kSingleType, "ABCD", "B")});
        statisticsAnswered(statistics(30, {questionResult(1, 3, 10, {{"B", 3}})}));
    }
    // The statistics come by value, so renumbering them leaves the caller's copy alone. With
    // question 7 running, ofSeq(7, ...) passes as its own submission and ofSeq(8, ...) as that of
    // another question.
    static QuestionStatistics ofSeq(int seq, QuestionStatistics s) {
        s.seq = seq;
        return s;
    }
};

}  // namespace

TEST_F(QuizResultBadInput, OneWarningNothingAskedThePageAsItWas) {
    teacherWindow();
    // Its 4 and 50 differ from the 3 and 10 of singleShowing(), so wrongly accepted statistics
    // would turn the labels to 50% and, with 30 students, to 4/30.
    const QuestionStatisticsResult four = questionResult(1, 4, 50, {{"B", 4}});
    // setUp runs before the server mark and input after it. The field is a piece of text the one
    // warning has to contain. Rows that start without any statistics expect 0/0 and 0%, the others
    // what singleShowing() left.
    struct Row {
        const char* name;
        std::function<void()> setUp;
        std::function<void()> input;
        const char* field;
        const char* count;  // the count label afterwards
        const char* rate;
    } rows[] = {
        {"a single question without its entry",
         [this] { runQuestion(7, QStringLiteral("SINGLE"), {}); },
         [this, four] { submitted(ofSeq(7, statistics(30, {four}))); }, "\"questionInfos\"", "0/0",
         "0%"},
        {"a navigation index past the list",
         [this] {
             // The window is built for three questions and so has a button 3. Cutting the list to
             // one afterwards makes that button point past its end.
             runQuestion(7, QStringLiteral("COMPOUND"), compoundSet(3));
             CKtVoCore::instance()->m_currentQuestion.questions = compoundSet(1);
         },
         [] { result()->navigation()->buttons().at(3)->click(); }, "\"questionInfos\"", "0/0",
         "0%"},
        {"statistics without results", [this] { singleShowing(); },
         [this] { statisticsAnswered(statistics(30, {})); }, "\"questionStatResults\"", "3/30",
         "10%"},
        {"statistics of no students", [this] { singleShowing(); },
         [this, four] { submitted(ofSeq(7, statistics(0, {four}))); }, "\"stuCount\" is 0", "3/30",
         "10%"},
        {"statistics of -1 students", [this] { singleShowing(); },
         [this, four] { statisticsAnswered(statistics(-1, {four})); }, "\"stuCount\" is -1", "3/30",
         "10%"},
        {"an unset answered count", [this] { singleShowing(); },
         [this] { statisticsAnswered(statistics(30, {questionResult(1, -1, 50)})); },
         "\"completeStuCount\" is -1", "3/30", "10%"},
        {"a result page of -1 pages", [this] { singleShowing(); },
         [this] { pageAnswered(page(1, -1, 1)); }, "\"totalPage\" is -1", "3/30", "10%"},
        {"another question's submission", [this] { singleShowing(); },
         [this, four] { submitted(ofSeq(8, statistics(30, {four}))); }, "\"seq\" 8", "3/30", "10%"},
        {"another question's chunk", [this] { singleShowing(); },
         [this, four] { submittedChunk({ofSeq(8, statistics(30, {four}))}); }, "\"seq\" 8", "3/30",
         "10%"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The capture starts before the set-up, so a warning from the set-up counts too and would
        // break the total of one.
        KtVoTest::LogCapture log;
        row.setUp();
        ASSERT_TRUE(part());
        // The requests the set-up causes must reach the server before the mark, or they would be
        // taken for the input's.
        barrier();
        const size_t mark = serverMark();
        row.input();
        // This gives a wrongly sent request the time to arrive; without it the empty list below
        // would prove nothing.
        barrier();
        const QStringList warned = log.warnings().filter(QStringLiteral("answer result:"));
        // This has to stop the test on a mismatch, because first() below needs a list that is not
        // empty.
        ASSERT_EQ(warned.size(), 1) << log.warnings().join('\n').toStdString();
        EXPECT_TRUE(warned.first().contains(QLatin1String(row.field)))
            << warned.first().toStdString();
        EXPECT_TRUE(quizRequests(mark).isEmpty()) << quizRequests(mark).join('\n').toStdString();
        EXPECT_EQ(part()->countLabel()->text(), QLatin1String(row.count));
        EXPECT_EQ(part()->rateLabel()->text(), QLatin1String(row.rate));
        // A loading widget that was not created is as good as a hidden one, hence the null check
        // first.
        EXPECT_FALSE(result()->loadingWidget() && result()->loadingWidget()->isVisible());
        // The next row needs a window of its own; the flush lets the released one go before that.
        manager()->releaseAnswerResult();
        QuizTest::flush();
    }
}

// A page the window cannot take is not handed on: the list keeps its rows.
TEST_F(QuizResultBadInput, ABadPageLeavesTheListAsItWas) {
    teacherWindow(false);
    singleShowing();
    part()->tabs()->button(1)->click();
    // A good page first: two rows, and statistics that move the count from 3/30 to 6/30.
    pageAnswered(page(1, 2, 2, statistics(30, {questionResult(1, 6, 40)})));
    CAnswerDetailInfo* list = part()->detailList();
    ASSERT_EQ(list->rowWidgets().size(), 2);
    const QString shown = list->pageLabel()->text();
    KtVoTest::LogCapture log;
    // Taken, this page would bring five rows and page number 2, so the checks on rows, label and
    // page number would each notice it.
    pageAnswered(page(2, -1, 5));
    EXPECT_EQ(list->rowWidgets().size(), 2);
    EXPECT_EQ(list->pageLabel()->text(), shown);
    EXPECT_EQ(list->currentPage(), 1);
    EXPECT_EQ(part()->countLabel()->text(), QStringLiteral("6/30"));
    EXPECT_EQ(log.warnings().filter(QStringLiteral("answer result:")).size(), 1);
}
