// What the answer tool makes of bad input: a start acknowledgement without a
// usable number or without its success flag, and a category it does not know.
#include "quiztest.h"

#include "canswermachinemanager.h"
#include "formquestionsetting.h"
#include "formsinglequestion.h"
#include "session/ktvocore.h"
#include "uifeatures.h"

#include <QPointer>
#include <QPushButton>

using namespace QuizTest;

namespace {
class QuizBadInput : public QuizFixture {};
}  // namespace

// Runs the same start once for each malformed reply. Every row must log its own warning, keep the
// setting window with its marks and leave the question without a number.
TEST_F(QuizBadInput, AStartAcknowledgementWithoutANumberStartsNothing) {
    struct Row {
        const char* reply;
        const char* warning;
    } rows[] = {
        {R"([{"success":true,"data":{}}])", R"(no "seq" in the reply)"},
        {R"([{"success":true}])", R"(no "seq" in the reply)"},
        {R"([{"success":true,"data":{"seq":-1}}])", R"("seq" is -1 in the reply)"},
        {R"([{"data":{"seq":7}}])", R"(no "success" in the reply)"},
    };
    teacherWindow();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        ASSERT_TRUE(ackStart(row.reply));
        manager()->showQuestionSetting(window()->globalWindowRect(), QuestionCategory::SINGLE,
                                       window());
        // QPointer turns null if the window is deleted, so the second check of form below detects
        // a closed window instead of reading a dangling pointer.
        QPointer<FormQuestionSetting> form = setting();
        ASSERT_TRUE(form);
        markSingle(form->singlePage(), "B");
        KtVoTest::LogCapture log;
        const size_t mark = serverMark();
        form->startButton()->click();
        ASSERT_TRUE(KtVoTest::waitFor(
            [&] { return log.contains(QStringLiteral("on_start_question_ack:")); }, 5000))
            << log.text().toStdString();
        // The wait above returns at the first log line. This pause gives a second line, a toast or
        // a result window time to appear, so that the exact counts below mean something.
        pump(KtVoTest::scaledMs(100));
        EXPECT_EQ(log.count(QStringLiteral("on_start_question_ack:")), 1);
        EXPECT_EQ(log.count(QString::fromUtf8(row.warning)), 1) << log.text().toStdString();
        ASSERT_TRUE(form);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(singleText(form->singlePage()), QStringLiteral("A[B]CD"));
        // -1 stands for no running question, also for the row whose reply itself carries -1.
        EXPECT_EQ(CKtVoCore::instance()->m_currentQuestion.questionSeq, -1);
        EXPECT_EQ(manager()->answerResult(), nullptr);
        EXPECT_EQ(startRequests(mark).size(), 1);
        EXPECT_TRUE(toasts().isEmpty()) << toasts().join('|').toStdString();
        // Closed at the end of each row, so the next one marks B in a newly shown setting window.
        manager()->closeQuestionSetting();
        flush();
    }
}

TEST_F(QuizBadInput, AnUnknownCategoryGetsTheSinglePage) {
    teacherWindow(false);
    KtVoTest::LogCapture log;
    // The cast makes a value outside the named categories. The window must still open, on page 0,
    // and log the number once.
    emit Uifeatures::instance()->sigShowQuestionSetting(true, static_cast<QuestionCategory>(99));
    ASSERT_TRUE(setting());
    EXPECT_EQ(setting()->currentPage(), 0);
    EXPECT_EQ(log.count(QStringLiteral("unknown category 99")), 1);
}
