// The teacher's answer result window in the classroom: a question from the
// setting window to its end, the compound totals and navigation, the
// per-question page's tabs, timing through its slot, another question,
// publishing, the recorded room's end and the AI lesson's tutor.
#include "answerresulttest.h"

#include "aliossuploadmanager.h"
#include "canswerclasshistogram.h"
#include "canswerdetailinfo.h"
#include "canswermachinemanager.h"
#include "canswerstatisticsinfo.h"
#include "climitdclickpushbutton.h"
#include "formanswerresult.h"
#include "formendanswertip.h"
#include "formpartquestionresult.h"
#include "formquestionnavigation.h"
#include "formquestionsetting.h"
#include "formsinglequestion.h"
#include "formtotalquestionresult.h"
#include "ktmessagebox.h"
#include "loadingwidget.h"
#include "logcapture.h"
#include "roundprogressbar.h"
#include "session/ktvocore.h"
#include "uifeatures.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <functional>

using namespace AnswerResultTest;
using ClassroomTest::Lesson;
using ClassroomTest::Role;
using StudentPanelsTest::compoundSet;

namespace {

// Requests are compared as text: the event's name, a space, then the JSON with its keys in
// alphabetical order. The expected strings have to keep that order.
const char* const kStatSeven = R"(question_stat {"questionIndex":1,"seq":7})";
const char* const kDetailPageOne =
    R"(question_result_page {"pageNum":1,"questionIndex":1,"seq":7,"sortType":"DURATION"})";

// Its index is 1, which is the questionIndex the expected requests for a single question carry.
KtQuestion singleB() {
    return StudentPanelsTest::question(1, StudentPanelsTest::kSingleType, "ABCD", "B");
}

// The jobs waiting on the upload thread, read on that thread.
QList<OSSUploadInfo> queuedUploads() {
    // The blocking call returns only after the lambda has run on the worker's thread, so capturing
    // the local list by reference is sound. Called from the worker's own thread it would deadlock.
    CUploadThread* worker = CAliOSSUploadManager::instance()->uploadThread()->worker();
    QList<OSSUploadInfo> pending;
    QMetaObject::invokeMethod(
        worker, [&pending, worker] { pending = worker->pendingUploads(); },
        Qt::BlockingQueuedConnection);
    return pending;
}

// The states become plain integers so that a whole run of them compares with one list, such as 5,
// 6, 5 for publish, hide, publish.
QList<int> states(const QSignalSpy& spy) {
    QList<int> out;
    for (const QList<QVariant>& call : spy)
        out << static_cast<int>(call.at(0).value<AnswerState>());
    return out;
}

// The limiter's second over: the button takes a click again.
void limiterOver(QPushButton* button) {
    // The limiter is a child object of the button it limits, so it is found through the button.
    auto* limiter = button->findChild<CLimitDClickPushButton*>();
    ASSERT_TRUE(limiter);
    // Calling the slot directly spares the tests a real second of waiting.
    limiter->onTimeout();
}

// Polishing lets the style finish the widget first, so the palette read here is the one it is
// painted with.
QColor textColour(QWidget* w) {
    w->ensurePolished();
    return w->palette().color(QPalette::WindowText);
}

class QuizAnswerResult : public AnswerResultFixture {
protected:
    // Integer halves, as the window's position needs whole pixels: a 500 x 515 window in a 1280 x
    // 720 area at 0,0 belongs at 390,102, since 205 / 2 drops its half.
    static QPoint centred(const QWidget* w, const QRect& area) {
        return QPoint(area.x() + (area.width() - w->width()) / 2,
                      area.y() + (area.height() - w->height()) / 2);
    }
    // The acknowledged end as the classroom passes it on a second later.
    void endAcknowledged() {
        // The acknowledgement only starts a timer. Stopping it and calling its slot by hand saves
        // the second and keeps the same end from being handled again when the timer would have
        // fired.
        inject(SignalEventType::END_QUESTION_ACK);
        ASSERT_TRUE(window()->endAnswerTimer());
        window()->endAnswerTimer()->stop();
        window()->onEndAnswerTimeout();
    }
};

// The tests of the per-question page start from the same 3/30, so a count that stays there shows
// that the input was not taken as statistics.
class QuizResultPages : public AnswerResultFixture {
protected:
    // The chart's bars once it has drawn them.
    static QMap<QString, HistogramBar> chartBars() {
        // The bars are worked out while painting, and grab() paints the chart even when nothing
        // else has asked for it.
        part()->histogram()->grab();
        return part()->histogram()->bars();
    }
    // A single question B numbered 7 showing 3 of 30 answered, on its
    // Statistic tab or on its Detail tab.
    void showing(bool detail) {
        // Each call begins with a new window. Without the release and the flush, the tab and the
        // counts of the previous case would carry over.
        manager()->releaseAnswerResult();
        QuizTest::flush();
        runQuestion(7, QStringLiteral("SINGLE"), {singleB()});
        ASSERT_TRUE(part());
        statisticsAnswered(statistics(30, {questionResult(1, 3, 10, {{"B", 3}})}));
        // The cases read 3/30 as "unchanged", so it must really be there before they start.
        ASSERT_EQ(part()->countLabel()->text(), QStringLiteral("3/30"));
        // The page's own requests are out before the case's.
        barrier();
        if (!detail) return;
        // The click itself asks for the list's first page, and the barrier after it keeps that
        // request out of the case's own.
        part()->tabs()->button(1)->click();
        barrier();
    }
};

}  // namespace

// Both lessons take the same path and differ only in the name of the statistics request.
TEST_F(QuizAnswerResult, ASingleQuestionFromTheSettingToItsEnd) {
    struct Row {
        const char* name;
        Lesson lesson;
        const char* statistics;
    } rows[] = {
        {"small lesson", Lesson::Small, kStatSeven},
        {"AI lesson", Lesson::Ai, R"(imitation_question_stat {"questionIndex":1,"seq":7})"}};
    Uifeatures* hub = Uifeatures::instance();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CAulinMainWindow* w = makeWindow(Role::Teacher, row.lesson, true, true);
        w->show();
        const size_t mark = serverMark();
        ASSERT_TRUE(startThroughTheSetting(false, QStringLiteral("BD")));
        FormAnswerResult* r = result();
        EXPECT_EQ(QuizTest::globalPos(r), centred(r, w->globalWindowRect()));
        // isVisibleTo() asks about the widget's own state within the window, so the answer does
        // not hang on the window being on screen.
        EXPECT_FALSE(r->navigation()->isVisibleTo(r));
        EXPECT_FALSE(r->separator()->isVisibleTo(r));
        EXPECT_FALSE(r->totalResult()->isVisibleTo(r));
        // Page 1 is the per-question page and page 0 the totals; a single question has no totals
        // to start on.
        EXPECT_EQ(r->currentPage(), 1);
        EXPECT_EQ(part()->question().index, 1);
        EXPECT_EQ(part()->answerLabel()->text(), QStringLiteral("BD"));
        EXPECT_EQ(shownActions(), QStringList{"End"});
        ASSERT_TRUE(r->timingTimer());
        EXPECT_TRUE(r->timingTimer()->isActive());
        barrier();
        EXPECT_EQ(quizRequests(mark), QStringList{row.statistics});

        // End, confirmed: the request, End disabled until the server answers.
        QSignalSpy answerStates(hub, &Uifeatures::sigUpdateAnswerState);
        r->endButton()->click();
        EXPECT_EQ(confirmText(), QStringLiteral("确定结束答题吗？|结束后，学生不可再作答"));
        // The mark comes after the box has opened and before it is confirmed, so exactly what the
        // confirmation sends is counted.
        const size_t ending = serverMark();
        confirmIt();
        EXPECT_FALSE(r->endButton()->isEnabled());
        barrier();
        EXPECT_EQ(quizRequests(ending), QStringList{"end_question 7"});

        // The acknowledgement: state 3 at once, the ended window a second
        // later, and the classroom's picture queued for the question.
        const int queued = queuedUploads().size();
        inject(SignalEventType::END_QUESTION_ACK);
        // The state goes out with the acknowledgement itself, while the buttons still show End.
        // Anything listening to the state hears of the end before the window changes.
        EXPECT_EQ(states(answerStates), QList<int>{3});
        EXPECT_EQ(shownActions(), QStringList{"End"});
        // The timer is stopped before its slot is called by hand, or it would run the end a second
        // time.
        window()->endAnswerTimer()->stop();
        window()->onEndAnswerTimeout();
        EXPECT_EQ(shownActions(), QStringList{"Another"});
        EXPECT_TRUE(r->endButton()->isEnabled());
        EXPECT_FALSE(r->endTip()->isVisibleTo(r));
        EXPECT_EQ(r->timingTimer(), nullptr);
        EXPECT_TRUE(CKtVoCore::instance()->m_currentQuestion.questionEnded);
        const QList<OSSUploadInfo> uploads = queuedUploads();
        // Growth by one is checked and not a size of one, because the picture from the row before
        // may still be waiting. It also guards last() below.
        ASSERT_EQ(uploads.size(), queued + 1);
        EXPECT_EQ(uploads.last().uploadType, 2);
        // The upload is tied to its question by the sequence number, written as text.
        EXPECT_EQ(uploads.last().activityId, QStringLiteral("7"));

        // Publish and Hide never show for a single question, not even shown
        // again after its end.
        emit hub->sigShowAnswerResult(false, AnswerState::CLOSED);
        // Showing with ENDED sets the buttons up anew in the same window, which is where Publish
        // could slip in for a single question.
        emit hub->sigShowAnswerResult(true, AnswerState::ENDED);
        EXPECT_EQ(result(), r);
        EXPECT_EQ(shownActions(), QStringList{"Another"});
    }
}

TEST_F(QuizAnswerResult, ACompoundQuestionsTotalsAndNavigation) {
    teacherWindow();
    const size_t mark = serverMark();
    ASSERT_TRUE(startThroughTheSetting(true));
    FormAnswerResult* r = result();
    QStringList texts;
    // The checked button is put in brackets, so one comparison covers the texts, their order and
    // which page is chosen.
    for (QPushButton* b : r->navigation()->buttons())
        texts << (b->isChecked() ? QStringLiteral("[%1]").arg(b->text()) : b->text());
    EXPECT_EQ(texts, (QStringList{"[全部]", "1", "2", "3"}));
    EXPECT_TRUE(r->navigation()->isVisibleTo(r));
    EXPECT_TRUE(r->separator()->isVisibleTo(r));
    EXPECT_EQ(r->currentPage(), 0);
    EXPECT_EQ(shownActions(), QStringList{"End"});
    barrier();
    // Index 0 stands for the whole set here; the questions themselves count from 1.
    EXPECT_EQ(quizRequests(mark), QStringList{R"(question_stat {"questionIndex":0,"seq":7})"});

    // A submission makes the totals ask their page; the reply fills them.
    ASSERT_TRUE(ackEvent("question_result_page",
                         R"([{"success":true,"data":{"currPageNum":1,"totalPage":2,"stuCount":30,)"
                         R"("averCorrectRate":75,"activeSubmitStuCount":12,"activeSubmitRate":40,)"
                         R"("questionStuResults":[{"userId":"s-1","username":"学生1",)"
                         R"("duration":20,"online":true,"submitQuestionCount":3,)"
                         R"("individualCorrectRate":67}]}}])"));
    FormTotalQuestionResult* totals = r->totalResult();
    size_t asked = serverMark();
    // This one's rate of 50 differs from the 75 in the reply, so the ring's value below shows that
    // the totals come from the page asked for and not from the submission.
    QuestionStatistics submission = statistics(30, {questionResult(1, 12, 50)});
    // The number has to match the running question, as a submission for another one is refused
    // with a warning and would ask nothing.
    submission.seq = 7;
    submitted(submission);
    // The reply travels through the server and arrives later, so the total is waited for; the
    // other values of the same reply are read after it.
    ASSERT_TRUE(KtVoTest::waitFor([&] { return totals->totalLabel()->text() == "30"; }, 5000));
    EXPECT_EQ(quizRequests(asked),
              QStringList{R"(question_result_page {"pageNum":1,"questionIndex":0,"seq":7,)"
                          R"("sortType":"DURATION"})"});
    // Submitting 12 of 30 students makes the 40 the reply carries. Whole numbers of this size are
    // exact as floats, so a plain comparison is enough.
    EXPECT_EQ(totals->submitRing()->value(), 40.0f);
    EXPECT_EQ(totals->correctRing()->value(), 75.0f);
    EXPECT_EQ(totals->submitNumLabel()->text(), QStringLiteral("12"));
    EXPECT_EQ(totals->statisticsList()->rowWidgets().size(), 1);
    EXPECT_EQ(totals->statisticsPageNum(), 1);

    // The list's sort goes with the totals' next page. Its reply is waited
    // for: one still on its way would reach the next page shown.
    totals->statisticsList()->setSortType(QStringLiteral("CORRECT_RATE_DESC"));
    int pagesHeard = 0;
    // The listener is the connection's context object. It is declared after the counter and so
    // destroyed before it, which ends the connection while the counter it refers to still exists.
    QObject listener;
    QObject::connect(Uifeatures::instance(), &Uifeatures::sigUpdateAnswerResultPage, &listener,
                     [&pagesHeard] { ++pagesHeard; });
    asked = serverMark();
    submitted(submission);
    ASSERT_TRUE(waitServerEvent("question_result_page", asked));
    ASSERT_TRUE(KtVoTest::waitFor([&] { return pagesHeard == 1; }, 5000));
    EXPECT_EQ(quizRequests(asked),
              QStringList{R"(question_result_page {"pageNum":1,"questionIndex":0,"seq":7,)"
                          R"("sortType":"CORRECT_RATE_DESC"})"});

    // Question 2: its page, its request, the loading widget until data come.
    asked = serverMark();
    // Button 0 is "All", so the button's position is also the question's number.
    r->navigation()->buttons().at(2)->click();
    // The questions share page 1, so the page number alone does not tell which is shown; the index
    // below does.
    EXPECT_EQ(r->currentPage(), 1);
    EXPECT_EQ(part()->question().index, 2);
    EXPECT_EQ(part()->answerLabel()->text(), QStringLiteral("AB"));
    CLoadingWidget* loading = r->loadingWidget();
    ASSERT_TRUE(loading);
    EXPECT_TRUE(loading->isVisible());
    EXPECT_EQ(loading->geometry(), QRect(0, 50, 500, 445));
    barrier();
    EXPECT_EQ(quizRequests(asked), QStringList{R"(question_stat {"questionIndex":2,"seq":7})"});
    // The request has reached the server by now and the widget is still up: sending does not end
    // the loading, only data do.
    EXPECT_TRUE(loading->isVisible());
    // Both questions' results come at once. The page has to pick index 2, giving 20/30 and 80%,
    // and not the first entry's 25 and 60.
    statisticsAnswered(statistics(30, {questionResult(1, 25, 60), questionResult(2, 20, 80)}));
    EXPECT_FALSE(loading->isVisible());
    EXPECT_EQ(part()->countLabel()->text(), QStringLiteral("20/30"));
    EXPECT_EQ(part()->rateLabel()->text(), QStringLiteral("80%"));

    // "All": the totals' page in "DURATION" whatever the list's sort, the
    // loading widget until it comes.
    asked = serverMark();
    r->navigation()->buttons().at(0)->click();
    EXPECT_EQ(r->currentPage(), 0);
    EXPECT_TRUE(loading->isVisible());
    // The reply set up at the start of the test answers this request too, and its arrival hides
    // the widget.
    ASSERT_TRUE(KtVoTest::waitFor([&] { return !loading->isVisible(); }, 5000));
    EXPECT_EQ(quizRequests(asked),
              QStringList{R"(question_result_page {"pageNum":1,"questionIndex":0,"seq":7,)"
                          R"("sortType":"DURATION"})"});
}

TEST_F(QuizAnswerResult, TimingRunsThroughItsSlotAndAHiddenWindowComesBack) {
    teacherWindow();
    runQuestion(7, QStringLiteral("SINGLE"), {singleB()});
    // The window is deleted later in this test; the guarded pointer turns null then and does not
    // dangle.
    QPointer<FormAnswerResult> r = result();
    ASSERT_TRUE(r && r->timingTimer());
    EXPECT_TRUE(r->timingTimer()->isActive());
    EXPECT_EQ(r->timingTimer()->interval(), 1000);
    EXPECT_TRUE(r->timerLabel()->property("active").toBool());
    EXPECT_EQ(textColour(r->timerLabel()), QColor(68, 210, 125));
    // 3661 ticks are 3600 + 60 + 1 seconds, which fills the hours, minutes and seconds with one
    // each, without waiting for real time.
    for (int i = 0; i < 3661; ++i) r->updateTiming();
    EXPECT_EQ(r->timerLabel()->text(), QStringLiteral("01:01:01"));

    // The close glyph only hides it; the next show is the same window where
    // it was, prepared and asked again, and the count goes on.
    r->move(r->pos() + QPoint(-40, 30));
    // The window was moved off its centre first, so a show that centred it again would not match
    // this place.
    const QPoint place = r->pos();
    r->closeButton()->click();
    EXPECT_FALSE(r->isVisible());
    // Hiding must not stop the count, since the question goes on for the students.
    EXPECT_TRUE(r->timingTimer() && r->timingTimer()->isActive());
    barrier();
    const size_t mark = serverMark();
    emit Uifeatures::instance()->sigShowAnswerResult(true, AnswerState::ANSWERING);
    ASSERT_EQ(result(), r.data());
    EXPECT_TRUE(r->isVisible());
    EXPECT_EQ(r->pos(), place);
    EXPECT_EQ(r->currentPage(), 1);
    // One tick after 3661 gives 3662; a count restarted by the show would read 00:00:01 here.
    r->updateTiming();
    EXPECT_EQ(r->timerLabel()->text(), QStringLiteral("01:01:02"));
    barrier();
    EXPECT_EQ(quizRequests(mark), QStringList{kStatSeven});

    // The end stops it where it is.
    manager()->endAnswerResult();
    // The manager ends the window directly here, without a request, an acknowledgement or the
    // second's wait.
    EXPECT_EQ(r->timingTimer(), nullptr);
    EXPECT_FALSE(r->timerLabel()->property("active").toBool());
    // The last value is the alpha: 51 of 255 is a fifth, so the stopped time is shown faded.
    EXPECT_EQ(textColour(r->timerLabel()), QColor(225, 255, 255, 51));
    EXPECT_EQ(r->timerLabel()->text(), QStringLiteral("01:01:02"));

    // Another question starts at zero, in a new window.
    r->anotherButton()->click();
    confirmIt();
    // The old window is given up but not yet deleted, so its label can still be read. After the
    // flush below it is gone.
    EXPECT_EQ(r->timerLabel()->text(), QStringLiteral("00:00:00"));
    EXPECT_EQ(r->elapsedSeconds(), 0);
    manager()->closeQuestionSetting();
    QuizTest::flush();
    EXPECT_TRUE(r.isNull());
    // Zero is checked on a second window too, because the first was reset by "Another" and this
    // one starts fresh.
    runQuestion(8, QStringLiteral("SINGLE"), {singleB()});
    ASSERT_TRUE(result());
    EXPECT_EQ(result()->timerLabel()->text(), QStringLiteral("00:00:00"));
}

TEST_F(QuizAnswerResult, EndingAsksOnceAndWaitsForTheServer) {
    teacherWindow();
    runQuestion(7, QStringLiteral("COMPOUND"), compoundSet(3));
    FormAnswerResult* r = result();
    ASSERT_TRUE(r);
    // The window's own statistics request is out before the counted ones.
    barrier();

    // A double click opens one box; Cancel sends nothing.
    r->endButton()->click();
    r->endButton()->click();
    EXPECT_EQ(boxes().size(), 1);
    size_t mark = serverMark();
    r->confirmBox()->leftButton()->click();
    // The closed box goes away only once pending deletions have run, so the flush comes before the
    // count of boxes.
    QuizTest::flush();
    EXPECT_TRUE(boxes().isEmpty());
    barrier();
    EXPECT_TRUE(quizRequests(mark).isEmpty());
    // The earlier clicks started the limiter's second, and End would not take the next click
    // before it is over.
    limiterOver(r->endButton());
    ASSERT_TRUE(r->endButton()->isEnabled());

    // Confirmed within the limiter's second: disabled, then enabled again.
    r->endButton()->click();
    mark = serverMark();
    confirmIt();
    EXPECT_FALSE(r->endButton()->isEnabled());
    limiterOver(r->endButton());
    EXPECT_TRUE(r->endButton()->isEnabled());
    barrier();
    EXPECT_EQ(quizRequests(mark), QStringList{"end_question 7"});

    // Refused: the classroom's tip; the window keeps answering.
    inject(SignalEventType::END_QUESTION_ACK, QStringLiteral("已结束"), -1);
    // The code -1 makes this acknowledgement a refusal, and its text ends up in brackets in the
    // tip.
    EXPECT_TRUE(toasts().contains(QStringLiteral("结束答题失败(已结束)")))
        << toasts().join('|').toStdString();
    // A refusal must not start the ending second. The timer may not have been created yet, so null
    // passes as well as inactive.
    EXPECT_FALSE(window()->endAnswerTimer() && window()->endAnswerTimer()->isActive());
    EXPECT_EQ(shownActions(), QStringList{"End"});
    EXPECT_TRUE(r->timingTimer() && r->timingTimer()->isActive());
    EXPECT_FALSE(CKtVoCore::instance()->m_currentQuestion.questionEnded);

    // Acknowledged: a compound question ends with its tip and Publish, and
    // no picture of the classroom.
    const int queued = queuedUploads().size();
    endAcknowledged();
    EXPECT_EQ(shownActions(), (QStringList{"Another", "Publish"}));
    EXPECT_TRUE(r->endTip()->isVisibleTo(r));
    // The single question's end adds one upload; this one must leave the queue at the size taken
    // before it.
    EXPECT_EQ(queuedUploads().size(), queued);
    r->endTip()->closeButton()->click();
    EXPECT_FALSE(r->endTip()->isVisibleTo(r));
}

TEST_F(QuizAnswerResult, PublishAndHideSwitchAtOnce) {
    teacherWindow();
    runQuestion(7, QStringLiteral("COMPOUND"), compoundSet(3));
    FormAnswerResult* r = result();
    ASSERT_TRUE(r);
    barrier();
    // Ending through the manager sends no request, so the list checked at the end holds just the
    // publishing ones.
    manager()->endAnswerResult();
    ASSERT_EQ(shownActions(), (QStringList{"Another", "Publish"}));
    QSignalSpy answerStates(Uifeatures::instance(), &Uifeatures::sigUpdateAnswerState);
    const size_t mark = serverMark();
    // A reference, not a copy, so each later check reads what the clicks have written.
    const CurrentQuestionInfo& running = CKtVoCore::instance()->m_currentQuestion;
    r->publishButton()->click();
    // The buttons are checked right after the click with no barrier between, so the switch cannot
    // depend on a reply.
    EXPECT_EQ(shownActions(), (QStringList{"Another", "Hide"}));
    EXPECT_TRUE(running.questionPublished);
    r->hideButton()->click();
    EXPECT_EQ(shownActions(), (QStringList{"Another", "Publish"}));
    EXPECT_FALSE(running.questionPublished);
    // Publish is clicked for the second time, so its limiter has to be over first. Hide is clicked
    // once and needs no such step.
    limiterOver(r->publishButton());
    r->publishButton()->click();
    EXPECT_EQ(shownActions(), (QStringList{"Another", "Hide"}));
    EXPECT_TRUE(running.questionPublished);
    // 5 goes out for publishing and 6 for hiding, one for each click.
    EXPECT_EQ(states(answerStates), (QList<int>{5, 6, 5}));
    barrier();
    EXPECT_EQ(quizRequests(mark),
              (QStringList{"publish_question_answer 7", "hide_question_answer 7",
                           "publish_question_answer 7"}));
    // Shown again, published: Hide stays.
    emit Uifeatures::instance()->sigShowAnswerResult(true, AnswerState::PUBLISHED);
    EXPECT_EQ(shownActions(), (QStringList{"Another", "Hide"}));
}

TEST_F(QuizAnswerResult, AnotherQuestionGoesBackToTheSetting) {
    struct Row {
        const char* category;
        QList<KtQuestion> questions;
        int settingPage;
    } rows[] = {{"SINGLE", {singleB()}, 0}, {"COMPOUND", compoundSet(2), 1}};
    CAulinMainWindow* w = teacherWindow();
    Uifeatures* hub = Uifeatures::instance();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.category);
        runQuestion(7, QLatin1String(row.category), row.questions);
        // The pointer is guarded so that the test can see the old window's deletion after the
        // flush.
        QPointer<FormAnswerResult> old = result();
        ASSERT_TRUE(old);
        barrier();
        // The old window leaves the centre, so the last check tells a newly centred window from
        // one that took over this place.
        old->move(old->pos() + QPoint(30, 20));
        manager()->endAnswerResult();
        old->anotherButton()->click();
        EXPECT_EQ(confirmText(),
                  QStringLiteral("确定再来一题吗？|重新开始答题将不保存当前题目数据"));
        QSignalSpy answerStates(hub, &Uifeatures::sigUpdateAnswerState);
        const size_t mark = serverMark();
        confirmIt();
        // Only state 1 may go out on the way back; a second signal would make the list longer.
        EXPECT_EQ(states(answerStates), QList<int>{1});
        ASSERT_TRUE(setting());
        EXPECT_TRUE(setting()->isVisible());
        EXPECT_EQ(setting()->currentPage(), row.settingPage);
        EXPECT_EQ(CKtVoCore::instance()->m_currentQuestion.questionSeq, -1);
        EXPECT_TRUE(CKtVoCore::instance()->m_currentQuestion.questions.isEmpty());
        // The manager lets go of the window at once, although the object itself lives on until the
        // flush.
        EXPECT_EQ(result(), nullptr);
        QuizTest::flush();
        EXPECT_TRUE(old.isNull());
        barrier();
        // The request names question 7 though the stored number already reads -1, so the old
        // number must be read before the record is cleared.
        EXPECT_EQ(quizRequests(mark), QStringList{"clear_question 7"});

        // The next question: a new window, centred again.
        manager()->closeQuestionSetting();
        runQuestion(8, QLatin1String(row.category), row.questions);
        ASSERT_TRUE(result());
        EXPECT_EQ(QuizTest::globalPos(result()), centred(result(), w->globalWindowRect()));
        manager()->releaseAnswerResult();
        QuizTest::flush();
    }
}

TEST_F(QuizAnswerResult, AnAiLessonsTutorSeesTheStatus) {
    beforeWindow = [] {
        CKtVoCore::instance()->m_courseInfo.progress = QStringLiteral("IN_LESSON");
    };
    makeWindow(Role::Tutor, Lesson::Ai, true, true)->show();
    // The expectations below hold only for this role, so the test stops here if the session is not
    // seen as one.
    ASSERT_TRUE(CKtVoCore::instance()->isAILessonTutor());
    const size_t mark = serverMark();
    startQuestion(7, QStringLiteral("SINGLE"), {singleB()});
    FormAnswerResult* r = result();
    ASSERT_TRUE(r && r->isVisible());
    EXPECT_TRUE(r->bottomWidget()->property("aiTutor").toBool());
    // A pixel is read from the painted widget because the property alone does not prove that the
    // style uses it.
    const QImage bottom = r->bottomWidget()->grab().toImage();
    EXPECT_EQ(bottom.pixelColor(5, 5), QColor(0x51, 0x50, 0x50));
    // The tutor follows the question without running it: the status text takes the place of the
    // buttons.
    EXPECT_EQ(shownActions(), QStringList{"Status"});
    EXPECT_EQ(r->statusLabel()->text(), QStringLiteral("答题中..."));
    EXPECT_EQ(textColour(r->statusLabel()), QColor(0x44, 0xD2, 0x7D));
    EXPECT_TRUE(r->timingTimer() && r->timingTimer()->isActive());
    barrier();
    EXPECT_EQ(quizRequests(mark),
              QStringList{R"(imitation_question_stat {"questionIndex":1,"seq":7})"});

    auto* ended = new CommonQuestionAck;
    ended->questionSeq = 7;
    // This is the notice of the end, not the acknowledgement of one's own request, and the status
    // changes at once without the teacher's second of delay.
    inject(SignalEventType::END_QUESTION, QString(), 0, ended);
    ASSERT_EQ(result(), r);
    EXPECT_EQ(shownActions(), QStringList{"Status"});
    EXPECT_EQ(r->statusLabel()->text(), QStringLiteral("答题结束"));
    EXPECT_EQ(textColour(r->statusLabel()), QColor(0xFF, 0xA9, 0x4E));
    EXPECT_EQ(r->timingTimer(), nullptr);
}

// The per-question page by tab and what comes in: what it shows and asks.
TEST_F(QuizResultPages, EachTabTakesItsData) {
    teacherWindow();
    // Each tab takes its own kind of data, statistics or a result page, straight from what
    // arrives. The other kind leaves the count alone, and most of these cases then ask for the
    // tab's own: a page arriving on the statistic tab asks kStatSeven and stays at 3/30.
    struct Row {
        const char* name;
        bool detail;
        std::function<void()> input;
        QStringList requests;
        const char* count;
    } rows[] = {
        {"statistic tab, a submission",
         false,
         [this] {
             // One A and three B make the four who answered.
             QuestionStatistics s =
                 statistics(30, {questionResult(1, 4, 25, {{"A", 1}, {"B", 3}})});
             s.seq = 7;
             submitted(s);
         },
         {},
         "4/30"},
        {"statistic tab, a chunk: the last one stays",
         false,
         [this] {
             // The counts 4 and 5 differ, so 5/30 shows that the later entry of the chunk won.
             submittedChunk({statistics(30, {questionResult(1, 4, 25)}),
                             statistics(30, {questionResult(1, 5, 40)})});
         },
         {},
         "5/30"},
        {"statistic tab, a result page",
         false,
         [this] { pageAnswered(page(1, 1, 2)); },
         {kStatSeven},
         "3/30"},
        {"detail tab, a submission",
         true,
         [this] { submitted(statistics(30, {questionResult(1, 4, 25)})); },
         {kDetailPageOne},
         "3/30"},
        {"detail tab, a chunk",
         true,
         [this] { submittedChunk({statistics(30, {questionResult(1, 4, 25)})}); },
         {kDetailPageOne},
         "3/30"},
        {"detail tab, a result page",
         true,
         [this] { pageAnswered(page(1, 2, 2, statistics(30, {questionResult(-1, 6, 40)}))); },
         {},
         "6/30"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        showing(row.detail);
        EXPECT_EQ(part()->currentTab(), row.detail ? 1 : 0);
        // showing() has already waited for its own requests, so the mark can follow it directly.
        const size_t mark = serverMark();
        row.input();
        barrier();
        EXPECT_EQ(quizRequests(mark), row.requests);
        EXPECT_EQ(part()->countLabel()->text(), QLatin1String(row.count));
    }
    // What the two tabs showed last: the chart's count and the list's rows.
    showing(false);
    QuestionStatistics s = statistics(30, {questionResult(1, 4, 25, {{"A", 1}, {"B", 3}})});
    submitted(s);
    // The count under B comes from the submission, 3, and not from the whole of 4 answers.
    EXPECT_EQ(chartBars().value(QStringLiteral("B")).count, 3);
    EXPECT_EQ(part()->rateLabel()->text(), QStringLiteral("25%"));
    showing(true);
    // The result's index is -1 and not the page's question 1, yet its rate of 40 is shown.
    pageAnswered(page(1, 2, 2, statistics(30, {questionResult(-1, 6, 40)})));
    EXPECT_EQ(part()->detailList()->rowWidgets().size(), 2);
    EXPECT_EQ(part()->rateLabel()->text(), QStringLiteral("40%"));
}

TEST_F(QuizResultPages, TheDetailListsPagesAndTheTabsRequests) {
    teacherWindow();
    showing(false);
    // Switching tabs asks the new tab's data at once.
    size_t mark = serverMark();
    part()->tabs()->button(1)->click();
    part()->tabs()->button(0)->click();
    barrier();
    // Each switch asks even when the tab was shown before, and the order of requests follows the
    // clicks.
    EXPECT_EQ(quizRequests(mark), (QStringList{kDetailPageOne, kStatSeven}));
    EXPECT_EQ(part()->pages()->currentWidget(), part()->histogram());

    // The list asks for page 0, or for a page before it has any: nothing.
    part()->tabs()->button(1)->click();
    EXPECT_EQ(part()->pages()->currentWidget(), part()->detailList());
    barrier();
    mark = serverMark();
    // Of the four steps only one may ask. The first wants page 2 while the list has no pages, then
    // a first page of three arrives, page 0 is refused, and Next goes from 1 to 2.
    emit part()->detailList()->sigGotoPage(2);
    pageAnswered(page(1, 3, 2, statistics(30, {questionResult(1, 6, 40)})));
    emit part()->detailList()->sigGotoPage(0);
    part()->detailList()->onNextPageClicked();
    barrier();
    EXPECT_EQ(quizRequests(mark),
              QStringList{R"(question_result_page {"pageNum":2,"questionIndex":1,"seq":7,)"
                          R"("sortType":"DURATION"})"});
}

TEST_F(QuizResultPages, TheChartKeepsTheUnansweredOnlyOnceEnded) {
    teacherWindow(false);
    struct Row {
        const char* name;
        bool ended;
        int unanswered;
        bool kept;
    } rows[] = {{"ended, two unanswered", true, 2, true},
                {"ended, none unanswered", true, 0, false},
                {"running, two unanswered", false, 2, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        runQuestion(7, QStringLiteral("SINGLE"), {singleB()});
        // The flag is set before the statistics arrive, because the unanswered bar is kept or
        // dropped when they are taken in.
        CKtVoCore::instance()->m_currentQuestion.questionEnded = row.ended;
        statisticsAnswered(statistics(
            30, {questionResult(1, 4, 25, {{"A", 1}, {"B", 3}, {"UNANSWERED", row.unanswered}})}));
        // The bar is looked for by its colour kind and not by its label, so the check does not
        // depend on the text under it.
        bool grey = false;
        for (const HistogramBar& bar : chartBars())
            grey = grey || bar.colourKind == CAnswerClassHistogram::UnansweredKind;
        // Both conditions are needed: two unanswered in a running question give no bar, and
        // neither do zero in an ended one.
        EXPECT_EQ(grey, row.kept);
        EXPECT_EQ(chartBars().value(QStringLiteral("B")).count, 3);
    }
    // Results without the page's question: the first one is shown.
    statisticsAnswered(statistics(30, {questionResult(4, 9, 70), questionResult(5, 8, 60)}));
    // The page is on question 1 and the results are for 4 and 5, so it falls back on the first
    // entry, 9 and 70.
    EXPECT_EQ(part()->countLabel()->text(), QStringLiteral("9/30"));
    EXPECT_EQ(part()->rateLabel()->text(), QStringLiteral("70%"));
}

// The points the demo's driver clicks, from where the manager logs the
// windows: option B and the start in the setting (480 x 350 as logged), End
// and the Detail tab in the result window (500 x 515).
TEST_F(QuizAnswerResult, TheDemosClickPointsHitTheirButtons) {
    teacherWindow(false);
    // The capture has to be in place before the windows open, as the line with the position is
    // written when they are shown.
    KtVoTest::LogCapture log;
    manager()->showQuestionSetting(window()->globalWindowRect(), QuestionCategory::SINGLE,
                                   window());
    FormQuestionSetting* form = setting();
    ASSERT_TRUE(form);
    // The buttons sit inside nested widgets, so their corner is mapped to the window first; the
    // click points are measured from the window's own corner.
    const auto hits = [](QWidget* window, QWidget* button, const QPoint& at) {
        return QRect(button->mapTo(window, QPoint(0, 0)), button->size()).contains(at);
    };
    // The points below hold for this size only, so a changed layout shows up here first.
    EXPECT_EQ(form->size(), QSize(480, 350));
    EXPECT_TRUE(hits(form, form->singlePage()->optionButtons().at(1), QPoint(166, 143)));
    EXPECT_TRUE(hits(form, form->startButton(), QPoint(240, 299)));
    manager()->closeQuestionSetting();

    runQuestion(7, QStringLiteral("SINGLE"), {singleB()});
    FormAnswerResult* r = result();
    ASSERT_TRUE(r);
    // A click is the logged corner plus the point: with the window at 390,102, End at 250,461 is
    // hit at 640,563. The wording and the size in this line are therefore fixed.
    EXPECT_TRUE(log.contains(QStringLiteral("answer result shown at %1,%2 500x515")
                                 .arg(QuizTest::globalPos(r).x())
                                 .arg(QuizTest::globalPos(r).y())))
        << log.text().toStdString();
    EXPECT_TRUE(hits(r, r->endButton(), QPoint(250, 461)));
    EXPECT_TRUE(hits(r, part()->tabs()->button(1), QPoint(295, 121)));
}
