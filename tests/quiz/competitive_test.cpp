// The competitive answer: the holder's start, ring and result with its stage
// and voice actions, the student's ready phase, jump, try and auto close, a
// teacher who only watches, the window following the courseware area, and
// records the server cannot mean.
#include "quiztest.h"

#include "ccompetitiveanswermanager.h"
#include "ccoursewarewidget.h"
#include "competeresultpanel.h"
#include "cvideopkmanager.h"
#include "elidedlabel.h"
#include "formcompetitiveanswer.h"
#include "logcapture.h"
#include "records/grouprecords.h"
#include "records/ktuserinfo.h"
#include "roundprogressbar.h"
#include "session/ktvocore.h"
#include "tablemiccontroller.h"
#include "toastmessage.h"
#include "uifeatures.h"
#include "webviewrectobservermanager.h"
#include "widgettest.h"

#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <deque>

using namespace ClassroomTest;
using namespace QuizTest;

namespace {

// Offsets' indexes: 6 is +50, 7 is -320, 13 is -50.
constexpr int kPlus50 = 6;
constexpr int kMinus320 = 7;
constexpr int kMinus50 = 13;

// A running round's record, times in milliseconds. What remains of the ready phase is ready -
// (total - remain): with the defaults, race(10000) leaves 3000 - 0 = 3000 and race(7000) leaves
// 3000 - 3000 = 0, the button at once. The caller gets a raw pointer, to hand to inject() or to
// own.
CompetitiveAnswerInfo* race(qint64 remain, qint64 total = 10000, qint64 ready = 3000) {
    auto* c = new CompetitiveAnswerInfo;
    c->status = QStringLiteral("on");
    c->version = QStringLiteral("v1");
    c->remainTime = remain;
    c->totalTime = total;
    c->readyTime = ready;
    return c;
}

// A completed round's record, with the same version as race() so that both belong to one round. An
// empty id makes it a result without a winner, even though competeSuccess is set.
CompetitiveAnswerInfo* winner(const char* id, const char* name) {
    auto* c = new CompetitiveAnswerInfo;
    c->status = QStringLiteral("complete");
    c->version = QStringLiteral("v1");
    c->userId = QString::fromLatin1(id);
    c->name = QString::fromUtf8(name);
    c->competeSuccess = true;
    return c;
}

// Needs two passes: findChildren() lists descendants but not the widget it is called on, so a
// toast that is itself top-level is found by the second loop. A parented toast with a window of
// its own can turn up in both, so ask whether a text is there, not how often.
QStringList noticeToasts() {
    QStringList out;
    for (QWidget* w : QApplication::topLevelWidgets())
        for (CToastMessage* t : w->findChildren<CToastMessage*>())
            if (t->isVisible()) out << t->tipText()->text();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<CToastMessage*>(w))
            if (t->isVisible()) out << t->tipText()->text();
    return out;
}

void dropAllToasts() {
    for (QWidget* w : QApplication::allWidgets())
        if (auto* t = qobject_cast<CToastMessage*>(w)) {
            // Hidden at once, so noticeToasts() no longer counts it even before the deferred
            // deletion runs.
            t->hide();
            t->deleteLater();
        }
    flush();
}

// Drives the competitive answer through its manager, a singleton that outlives each test. Server
// records come in through inject(), the window and its panel are read back through form() and
// panel(), and the scripted draws make the random jump predictable.
class Competitive : public QuizFixture {
protected:
    // The order matters: the window closes while the classroom window it belongs to still exists,
    // and the draw source, whose lambda holds this fixture, is taken out of the singleton before
    // the fixture is destroyed.
    void TearDown() override {
        manager()->closeCompetitiveAnswer();
        CCompetitiveAnswerManager::setRandomOffsetSource(nullptr);
        dropAllToasts();
        QuizFixture::TearDown();
    }
    // In this fixture manager() means the competitive answer's manager, not the answer machine's
    // that the setting window tests use under the same name.
    static CCompetitiveAnswerManager* manager() { return CCompetitiveAnswerManager::instance(); }
    static CCompetitiveAnswerManager::Window* form() { return manager()->window(); }
    // Null without a window. Looked up on each call, as closing and showing the tool can replace
    // both window and panel.
    static CompeteResultPanel* panel() { return form() ? form()->resultPanel() : nullptr; }

    // The teacher in the lesson: the class holder.
    CAulinMainWindow* holderWindow(bool connect = true) {
        CAulinMainWindow* w = teacherWindow(connect);
        CKtVoCore::instance()->m_courseInfo.progress = QStringLiteral("IN_LESSON");
        return w;
    }
    // A teacher who does not hold the class: the lesson has not begun.
    CAulinMainWindow* watcherWindow() {
        CAulinMainWindow* w = makeWindow(Role::Teacher, Lesson::Small, false, false);
        CKtVoCore::instance()->m_courseInfo.progress = QStringLiteral("PRE_LESSON");
        w->show();
        return w;
    }
    // The courseware area in global coordinates, the system in which globalPos() and the limit
    // rectangle are compared.
    QRect area() const {
        CCoursewareWidget* board = window()->coursewareWidget();
        return QRect(board->mapToGlobal(QPoint(0, 0)), board->frameGeometry().size());
    }
    // The fixture's courseware area is within a pixel of 16:9 (821 - 462 x
    // 16 / 9 = -0.3, truncated to 0): its band is the area itself.
    static QRect band() { return QRect(4, 48, 821, 462); }
    // The top left corner that centres the window in the area. The division truncates, and tests
    // compare exactly: a window 200 wide in the 821 wide area starts at 4 + 621 / 2 = 314.
    QPoint centre() const {
        const QRect a = area();
        return QPoint(a.x() + (a.width() - form()->width()) / 2,
                      a.y() + (a.height() - form()->height()) / 2);
    }
    // The ring's end as its animation would give it, the animation stopped
    // so it does not end once more.
    static void endRing(bool autoEnd = true) {
        // There may be no animation, as when the ready phase is already over; the end is signalled
        // all the same. The window itself must exist.
        if (QPropertyAnimation* a = form()->timerAnimation()) {
            a->blockSignals(true);
            a->stop();
        }
        emit form()->sigTimerAnimationEnd(autoEnd);
    }
    // The draw gives these indexes in turn, then the last one again.
    void drawSequence(std::initializer_list<int> indexes) {
        // The manager draws in pairs, the vertical offset first: {kMinus320, kPlus50} is the
        // candidate (+50, -320). The list must not be empty, since front() is read on every draw.
        m_draws.assign(indexes.begin(), indexes.end());
        m_drawn = 0;
        CCompetitiveAnswerManager::setRandomOffsetSource([this] {
            ++m_drawn;
            const int next = m_draws.front();
            // The last index stays in the queue, so more draws than planned still get a value and
            // show up in m_drawn.
            if (m_draws.size() > 1) m_draws.pop_front();
            return next;
        });
    }
    static QString buttonText() { return form()->competeButton()->text(); }
    // A paused or finished animation does not count, nor does a running one whose bar is hidden.
    static bool ringRuns() {
        return form()->timerBar()->isVisible() && form()->timerAnimation() &&
               form()->timerAnimation()->state() == QAbstractAnimation::Running;
    }
    // Waits until the window reaches that status (server round trips).
    static bool reaches(CompeteStatus status) {
        // form() is checked on every poll, because the window may open or close while the wait
        // processes events.
        return WidgetTest::waitUntil([status] { return form() && form()->competeStatus() == status; });
    }

    std::deque<int> m_draws;
    // Counts single draws, two to a candidate. Zero proves that no jump was tried, which an
    // unchanged position alone would not.
    int m_drawn = 0;
};

}  // namespace

// The holder's whole round: open, open again, start, run out, a late winner, and both ways of
// closing.
TEST_F(Competitive, TheHolderStartsWaitsAndCloses) {
    holderWindow();
    window()->showCompetitiveAnswer(true, CompeteStatus::READY, nullptr);
    ASSERT_NE(form(), nullptr);
    EXPECT_EQ(form()->parentWidget(), window());
    // Guards the fixed numbers of band(), which the limit checks in this suite compare against.
    ASSERT_EQ(area(), band());
    EXPECT_EQ(globalPos(form()), centre());
    EXPECT_EQ(form()->limitRect(), band());
    EXPECT_EQ(form()->competeStatus(), CompeteStatus::READY);
    EXPECT_TRUE(form()->competeButton()->isVisible());
    EXPECT_TRUE(form()->competeButton()->isEnabled());
    EXPECT_EQ(buttonText(), QStringLiteral("开始抢答"));
    EXPECT_TRUE(form()->closeButton()->isVisible());
    EXPECT_EQ(form()->closeButton()->text(), QString(QChar(0xE70C)));

    // The tool button again: the same window, where it was, still ready.
    auto* first = form();
    // Moved off the centre first, so that a second show that centred the window again would be
    // noticed.
    form()->move(form()->pos() + QPoint(7, 5));
    const QPoint moved = globalPos(form());
    window()->showCompetitiveAnswer(true, CompeteStatus::READY, nullptr);
    EXPECT_EQ(form(), first);
    EXPECT_EQ(globalPos(form()), moved);
    EXPECT_EQ(form()->competeStatus(), CompeteStatus::READY);

    // Scripted before the click, since the server answers as soon as the request arrives. The
    // record in the reply is what starts the ring.
    ASSERT_TRUE(ackEvent("competitive_answer_begin",
                         R"([{"success":true,"data":{"version":"v1","status":"on",)"
                         R"("totalTime":10000,"readyTime":3000,"remainTime":10000}}])"));
    size_t mark = serverMark();
    form()->competeButton()->click();
    EXPECT_TRUE(waitServerEvent("competitive_answer_begin", mark));
    ASSERT_TRUE(reaches(CompeteStatus::STARTED));
    EXPECT_TRUE(ringRuns());
    // The holder's ring runs for the whole 10000 ms that remain. A student's first ring lasts only
    // the 3000 ms ready phase.
    EXPECT_EQ(form()->timerAnimation()->duration(), 10000);
    EXPECT_EQ(form()->timerBar()->centreText(), QStringLiteral("抢答中"));
    EXPECT_FALSE(form()->competeButton()->isVisible());

    // The ring runs out: nobody; a winner afterwards still replaces it.
    endRing();
    EXPECT_EQ(form()->competeStatus(), CompeteStatus::TIMEOUT);
    EXPECT_FALSE(form()->timerBar()->isVisible());
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_TRUE(panel()->noCompeteTip()->isVisible());
    EXPECT_EQ(panel()->noCompeteTip()->text(), QStringLiteral("无人抢答"));
    inject(SignalEventType::COMPETITIVE_ANSWER_COMPLETED, QString(), 0, winner("s-1", "小明"));
    EXPECT_EQ(form()->competeStatus(), CompeteStatus::COMPLETED);
    EXPECT_TRUE(panel()->completeWidget()->isVisible());
    EXPECT_FALSE(panel()->noCompeteTip()->isVisible());
    EXPECT_EQ(panel()->stuName()->text(), QStringLiteral("小明"));

    // Closing a started tool asks the server; the window waits for its word.
    mark = serverMark();
    form()->closeButton()->click();
    EXPECT_TRUE(waitServerEvent("competitive_answer_closed", mark));
    // The request has reached the server and the window is still there: only the closed event
    // injected next takes it away.
    EXPECT_TRUE(manager()->isCompetitiveAnswerOpen());
    inject(SignalEventType::COMPETITIVE_ANSWER_CLOSED);
    EXPECT_FALSE(manager()->isCompetitiveAnswerOpen());

    // Closing a tool that never started stays on this side.
    window()->showCompetitiveAnswer(true, CompeteStatus::READY, nullptr);
    mark = serverMark();
    form()->closeButton()->click();
    flush();
    EXPECT_FALSE(manager()->isCompetitiveAnswerOpen());
    // Absence needs time to prove: a stray request would arrive during this pause, and then every
    // event since the mark is looked at.
    pump(KtVoTest::scaledMs(200));
    for (const std::string& e : serverEvents(mark)) EXPECT_NE(e, "competitive_answer_closed");
}

// A student's round from the ready ring to the automatic close, then a second round joined late.
// The two refused tries differ only in whether the reply names a winner.
TEST_F(Competitive, TheStudentWaitsJumpsTriesAndSeesTheWinner) {
    studentWindow();
    // Two candidates: (+50, -320), which must be rejected, then (+50, -50), which fits.
    drawSequence({kMinus320, kPlus50, kMinus50, kPlus50});
    inject(SignalEventType::COMPETITIVE_ANSWER_BEGIN, QString(), 0, race(10000));
    ASSERT_NE(form(), nullptr);
    EXPECT_FALSE(form()->closeButton()->isVisible());
    EXPECT_EQ(form()->competeStatus(), CompeteStatus::STARTED);
    EXPECT_TRUE(ringRuns());
    // Nothing has elapsed at 10000 of 10000, so the ring covers the full ready phase, not the
    // answering time.
    EXPECT_EQ(form()->timerAnimation()->duration(), 3000);
    EXPECT_EQ(form()->timerBar()->centreText(), QStringLiteral("准备抢答"));
    EXPECT_FALSE(form()->competeButton()->isVisible());

    // The first candidate (+50, -320) lies above the band's top.
    const QPoint from = globalPos(form());
    // Makes sure the first candidate really is unusable. The centred window's top is at most 48 +
    // 231 = 279, and 279 - 320 = -41 lies above the band's 48.
    ASSERT_FALSE(band().contains(from + QPoint(50, -320)));
    endRing();
    // Two draws for the rejected candidate and two for the accepted one.
    EXPECT_EQ(m_drawn, 4);
    EXPECT_EQ(globalPos(form()), from + QPoint(50, -50));
    EXPECT_TRUE(band().contains(globalPos(form())));
    EXPECT_TRUE(form()->competeButton()->isVisible());
    EXPECT_EQ(buttonText(), QStringLiteral("抢答"));

    // A try that is refused without a winner: the information toast.
    ASSERT_TRUE(ackEvent("competitive_answer_try_compete",
                         R"([{"success":true,"data":{"competeSuccess":false,"version":"v1"}}])"));
    const size_t mark = serverMark();
    form()->competeButton()->click();
    // Checked straight after the click: the text changes on the press, before the server has
    // answered.
    EXPECT_EQ(buttonText(), QStringLiteral("等待结果"));
    ASSERT_TRUE(waitServerEvent("competitive_answer_try_compete", mark));
    const QList<QJsonArray> tries = requestArgs("competitive_answer_try_compete", mark);
    ASSERT_EQ(tries.size(), 1);
    // The try names the round by the version from the begin record and sends nothing else.
    EXPECT_EQ(tries[0].at(0).toObject(), (QJsonObject{{"version", "v1"}}));
    ASSERT_TRUE(reaches(CompeteStatus::TRY_ANSWERED));
    EXPECT_TRUE(WidgetTest::waitUntil(
        [] { return noticeToasts().contains(QStringLiteral("抢答失败")); }));
    EXPECT_EQ(buttonText(), QStringLiteral("等待结果"));

    // The winner, then the 3 s close, a second a tick.
    inject(SignalEventType::COMPETITIVE_ANSWER_COMPLETED, QString(), 0, winner("s-2", "小红"));
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_TRUE(panel()->competeSuccess()->isVisible());
    EXPECT_EQ(panel()->competeSuccess()->text(), QStringLiteral("抢答成功"));
    EXPECT_EQ(panel()->stuName()->text(), QStringLiteral("小红"));
    EXPECT_FALSE(panel()->stepUpButton()->isVisible());
    EXPECT_FALSE(panel()->restartButton()->isEnabled());
    EXPECT_EQ(panel()->restartButton()->text(), QStringLiteral("3s关闭"));
    // Called directly in place of the timer, so the countdown 3, 2, 1, closed takes no real
    // seconds.
    panel()->onAutoCloseTimeout();
    EXPECT_EQ(panel()->restartButton()->text(), QStringLiteral("2s关闭"));
    panel()->onAutoCloseTimeout();
    EXPECT_EQ(panel()->restartButton()->text(), QStringLiteral("1s关闭"));
    panel()->onAutoCloseTimeout();
    flush();
    EXPECT_FALSE(manager()->isCompetitiveAnswerOpen());

    // Another round: a refused try that names the winner is no failure of
    // this client's; no toast, the button waits for the result.
    dropAllToasts();
    // 10000 - 7000 = 3000 ms have passed, exactly the ready phase, so the button must be there
    // without a ring.
    inject(SignalEventType::COMPETITIVE_ANSWER_BEGIN, QString(), 0, race(7000));
    ASSERT_NE(form(), nullptr);
    ASSERT_TRUE(form()->competeButton()->isVisible());
    ASSERT_TRUE(ackEvent(
        "competitive_answer_try_compete",
        R"([{"success":true,"data":{"competeSuccess":false,"userId":"s-2","version":"v1"}}])"));
    form()->competeButton()->click();
    ASSERT_TRUE(reaches(CompeteStatus::TRY_ANSWERED));
    flush();
    // The winner's id from the refused try is kept in the window's record before any completed
    // event arrives.
    EXPECT_EQ(form()->answerInfo().userId, QStringLiteral("s-2"));
    EXPECT_TRUE(noticeToasts().isEmpty());
    EXPECT_EQ(buttonText(), QStringLiteral("等待结果"));
}

// Leaves a round with the window jumped away and the close counting, then begins another, which
// must undo both.
TEST_F(Competitive, ANewRoundCancelsTheCloseAndCentresAgain) {
    studentWindow(Lesson::Small, false);
    drawSequence({kMinus50, kPlus50});
    inject(SignalEventType::COMPETITIVE_ANSWER_BEGIN, QString(), 0, race(10000));
    const QPoint centred = globalPos(form());
    endRing();
    ASSERT_NE(globalPos(form()), centred);
    inject(SignalEventType::COMPETITIVE_ANSWER_COMPLETED, QString(), 0, winner("s-2", "小红"));
    ASSERT_TRUE(panel()->isCountingDown());
    // One tick brings the count to 2, so the 3 expected below shows a reset and not a counter that
    // never moved.
    panel()->onAutoCloseTimeout();
    inject(SignalEventType::COMPETITIVE_ANSWER_BEGIN, QString(), 0, race(10000));
    EXPECT_FALSE(panel()->isCountingDown());
    EXPECT_EQ(panel()->autoCloseSeconds(), 3);
    EXPECT_FALSE(panel()->isVisible());
    // The jump of the round before is undone: the window is back where its first show had put it.
    EXPECT_EQ(globalPos(form()), centred);
    EXPECT_TRUE(ringRuns());

    // Arriving after the ready phase: the button at once, no ring, no jump.
    manager()->closeCompetitiveAnswer();
    // The first round drew two numbers; cleared so that the zero below speaks for this round
    // alone.
    m_drawn = 0;
    inject(SignalEventType::COMPETITIVE_ANSWER_BEGIN, QString(), 0, race(7000));
    ASSERT_NE(form(), nullptr);
    EXPECT_TRUE(form()->competeButton()->isVisible());
    EXPECT_EQ(buttonText(), QStringLiteral("抢答"));
    EXPECT_FALSE(form()->timerBar()->isVisible());
    // No animation exists at all in this case, so code that reads timerAnimation() must allow for
    // null.
    EXPECT_EQ(form()->timerAnimation(), nullptr);
    EXPECT_EQ(m_drawn, 0);
    EXPECT_EQ(globalPos(form()), centre());
}

// A teacher before the lesson sees the same round but has no part in it: no jump, a disabled
// button, no close button and no toast for a refused try.
TEST_F(Competitive, ATeacherWhoDoesNotHoldTheClassOnlyWatches) {
    watcherWindow();
    ASSERT_FALSE(CKtVoCore::instance()->isSelfClassHolder());
    drawSequence({kMinus50, kPlus50});
    inject(SignalEventType::COMPETITIVE_ANSWER_BEGIN, QString(), 0, race(10000));
    ASSERT_NE(form(), nullptr);
    const QPoint at = globalPos(form());
    // For a student this end makes the window jump. Here it only brings the button, and zero draws
    // show that the jump was not even attempted.
    endRing();
    EXPECT_EQ(m_drawn, 0);
    EXPECT_EQ(globalPos(form()), at);
    EXPECT_TRUE(form()->competeButton()->isVisible());
    EXPECT_FALSE(form()->competeButton()->isEnabled());
    EXPECT_FALSE(form()->closeButton()->isVisible());
    // race() sets neither a winner nor competeSuccess, the kind of refusal that gives a student
    // the failure toast.
    auto* refused = race(5000);
    inject(SignalEventType::COMPETITIVE_ANSWER_TRY_COMPETE_ACK, QString(), 0, refused);
    flush();
    EXPECT_TRUE(noticeToasts().isEmpty());
}

// Results that come while the ready ring still runs. One with a winner stops the ring; one without
// leaves it to its own end.
TEST_F(Competitive, AWinnerDuringTheRingStopsItSilently) {
    studentWindow(Lesson::Small, false);
    drawSequence({kMinus50, kPlus50});
    inject(SignalEventType::COMPETITIVE_ANSWER_BEGIN, QString(), 0, race(10000));
    const QPoint at = globalPos(form());
    // Watches for an end signal while the winner stops the ring. Such a signal would be handled as
    // the ready phase's end and move the window, hence the checks of draws and position as well.
    QSignalSpy ends(form(), &FormCompetitiveAnswer::sigTimerAnimationEnd);
    inject(SignalEventType::COMPETITIVE_ANSWER_COMPLETED, QString(), 0, winner("s-2", "小红"));
    flush();
    EXPECT_EQ(ends.count(), 0);
    EXPECT_FALSE(form()->timerBar()->isVisible());
    EXPECT_EQ(m_drawn, 0);
    EXPECT_EQ(globalPos(form()), at);

    // A nobody result leaves a running ring; its end shows nobody again.
    inject(SignalEventType::COMPETITIVE_ANSWER_BEGIN, QString(), 0, race(10000));
    // An empty id is what makes this a nobody result; the status is complete as for a real winner.
    CompetitiveAnswerInfo* nobody = winner("", "");
    inject(SignalEventType::COMPETITIVE_ANSWER_COMPLETED, QString(), 0, nobody);
    EXPECT_TRUE(ringRuns());
    EXPECT_TRUE(panel()->noCompeteTip()->isVisible());
    endRing();
    // The ready ring's end comes after a result, so it leads to TIMEOUT rather than to the button
    // and a jump. The draw count is still zero over both rounds.
    EXPECT_EQ(form()->competeStatus(), CompeteStatus::TIMEOUT);
    EXPECT_FALSE(form()->timerBar()->isVisible());
    EXPECT_TRUE(panel()->noCompeteTip()->isVisible());
    EXPECT_EQ(m_drawn, 0);
}

// The one real-time case: a 200 ms ready phase ends by itself and the window jumps.
TEST_F(Competitive, TheReadyPhaseEndsByItselfAndTheWindowJumps) {
    // No draw sequence is set, so the offsets are really random. The checks ask only that the
    // window moved and stayed inside its limit, not where it went.
    studentWindow(Lesson::Small, false);
    inject(SignalEventType::COMPETITIVE_ANSWER_BEGIN, QString(), 0, race(10000, 10000, 200));
    const QPoint at = globalPos(form());
    ASSERT_TRUE(WidgetTest::waitUntil([] { return form()->competeButton()->isVisible(); },
                                      KtVoTest::scaledMs(5000)));
    EXPECT_NE(globalPos(form()), at);
    EXPECT_TRUE(form()->limitRect().contains(globalPos(form())));
    EXPECT_EQ(buttonText(), QStringLiteral("抢答"));
}

// Limits that leave no room for a jump: too small both ways, wide enough but only 50 high, and
// empty.
TEST_F(Competitive, ALimitSmallerThanAJumpKeepsTheWindow) {
    studentWindow(Lesson::Small, false);
    for (const QRect& small : {QRect(300, 200, 40, 40), QRect(300, 200, 300, 50), QRect()}) {
        SCOPED_TRACE(testing::Message() << small.width() << "x" << small.height());
        drawSequence({kMinus50, kPlus50});
        // This record goes straight to the manager instead of through inject(), so the test owns
        // and frees it.
        std::unique_ptr<CompetitiveAnswerInfo> info(race(10000));
        manager()->showCompetitiveAnswer(CompeteStatus::STARTED, info.get(), small, window());
        // Sets the limit to exactly this rectangle, whatever the show call made of it.
        form()->storeLimitRect(small);
        const QPoint at = globalPos(form());
        manager()->moveToRandomPosition();
        EXPECT_EQ(globalPos(form()), at);
        // Zero draws mean that the jump gave up before trying, not after rejecting candidates.
        EXPECT_EQ(m_drawn, 0);
        manager()->closeCompetitiveAnswer();
    }
    // Without a window the jump does nothing.
    manager()->moveToRandomPosition();
    EXPECT_FALSE(manager()->isCompetitiveAnswerOpen());
}

// First the panel's request for the winner's details, then its stage and voice buttons for several
// answers to that request, and last the restart.
TEST_F(Competitive, TheHoldersResultPanelActsOnTheWinner) {
    holderWindow();
    window()->showCompetitiveAnswer(true, CompeteStatus::READY, nullptr);
    inject(SignalEventType::COMPETITIVE_ANSWER_BEGIN_ACK, QString(), 0, race(10000));
    QSignalSpy asked(Uifeatures::instance(), &Uifeatures::sigGetUserInfoById);
    inject(SignalEventType::COMPETITIVE_ANSWER_COMPLETED, QString(), 0, winner("s-7", "小刚"));
    // The completed event carries only an id and a name, so the panel asks for the rest. The rows
    // below play the answers by emitting sigUpdateUserInfo.
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.at(0).at(0).toString(), QStringLiteral("s-7"));
    EXPECT_FALSE(panel()->competeSuccess()->isVisible());
    EXPECT_TRUE(panel()->stepUpButton()->isVisible());
    EXPECT_TRUE(panel()->micUpButton()->isVisible());
    EXPECT_TRUE(panel()->restartButton()->isEnabled());
    EXPECT_EQ(panel()->restartButton()->text(), QString(QChar(0xE6F2)));

    // Each row is one answer and what must follow. The first is about s-8 while the winner is s-7:
    // it must be ignored, so both buttons keep their reset state although that user is offline,
    // and the presses still concern s-7.
    struct Row {
        const char* name;
        const char* userId;
        bool online, onTable, onVoice;
        const char* step;  // text and enabled ("上台 on")
        const char* voice;
        bool stepDown;          // the press asks the stage to take the winner down
        const char* voiceEvent;  // what the voice press sends to the server
    } rows[] = {
        {"another user", "s-8", false, true, true, "上台 on", "连麦 on", false, "open_rt_voice"},
        {"offline", "s-7", false, false, false, "上台 off", "连麦 off", false, "open_rt_voice"},
        {"on stage", "s-7", true, true, false, "下台 on", "连麦 off", true, "open_rt_voice"},
        {"voice open", "s-7", true, false, true, "上台 on", "下麦 on", false, "close_rt_voice"},
    };
    const auto state = [](QPushButton* b) {
        return b->text() + (b->isEnabled() ? QStringLiteral(" on") : QStringLiteral(" off"));
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both the buttons and the shared media state are put back, since each row would otherwise
        // start from what the one before left.
        panel()->resetActionButtons();
        Uifeatures::instance()->updateUserMediaState(QStringLiteral("s-7"), false, false);
        KtUserInfo user;
        user.userId = QString::fromLatin1(row.userId);
        user.online = row.online;
        user.onTable = row.onTable;
        user.onRtVoice = row.onVoice;
        emit Uifeatures::instance()->sigUpdateUserInfo(user);
        EXPECT_EQ(state(panel()->stepUpButton()), QString::fromUtf8(row.step));
        EXPECT_EQ(state(panel()->micUpButton()), QString::fromUtf8(row.voice));
        // The presses follow the hub's state, whatever the buttons say.
        QSignalSpy ups(CTableMicController::instance(), &CTableMicController::sigUserStepUp);
        QSignalSpy downs(CTableMicController::instance(), &CTableMicController::sigUserStepDown);
        // Taken before the presses, so that a voice request from an earlier row is not counted for
        // this one.
        const size_t mark = serverMark();
        // Emits the signal directly, because click() does nothing on a disabled button and some
        // rows press one that is off.
        QMetaObject::invokeMethod(panel()->stepUpButton(), "clicked");
        QMetaObject::invokeMethod(panel()->micUpButton(), "clicked");
        if (row.stepDown) {
            ASSERT_EQ(downs.count(), 1);
            EXPECT_EQ(downs.at(0).at(0).toString(), QStringLiteral("s-7"));
            EXPECT_EQ(ups.count(), 0);
        } else {
            ASSERT_EQ(ups.count(), 1);
            EXPECT_EQ(ups.at(0).at(0).value<VoClientGlobal::StepUpType>(), VoClientGlobal::TABLE);
            EXPECT_EQ(ups.at(0).at(1).toString(), QStringLiteral("s-7"));
            EXPECT_EQ(ups.at(0).at(2).toInt(), -1);
            EXPECT_EQ(ups.at(0).at(3).toRect(), QRect());
            EXPECT_EQ(downs.count(), 0);
        }
        ASSERT_TRUE(waitServerEvent(row.voiceEvent, mark));
        const QList<QJsonArray> sent = requestArgs(row.voiceEvent, mark);
        ASSERT_EQ(sent.size(), 1);
        // Looks for the id anywhere in the arguments, so the check does not depend on their
        // layout.
        EXPECT_TRUE(QJsonDocument(sent[0]).toJson().contains("s-7"));
    }
    // The media state lives in a singleton and would carry the last row's open voice into later
    // tests.
    Uifeatures::instance()->updateUserMediaState(QStringLiteral("s-7"), false, false);

    // Restart: the start button again, the status as it was; no countdown ever.
    EXPECT_FALSE(panel()->isCountingDown());
    panel()->restartButton()->click();
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_TRUE(form()->competeButton()->isVisible());
    EXPECT_EQ(buttonText(), QStringLiteral("开始抢答"));
    // Restart changes what is shown, not the status: it stays COMPLETED until another round
    // begins.
    EXPECT_EQ(form()->competeStatus(), CompeteStatus::COMPLETED);
    EXPECT_TRUE(manager()->isCompetitiveAnswerOpen());
}

// A repeated result must not start a second countdown beside the first, which would make the
// seconds pass twice as fast.
TEST_F(Competitive, TwoResultsInARowStillTickOncePerSecond) {
    studentWindow(Lesson::Small, false);
    inject(SignalEventType::COMPETITIVE_ANSWER_BEGIN, QString(), 0, race(7000));
    inject(SignalEventType::COMPETITIVE_ANSWER_COMPLETED, QString(), 0, winner("s-2", "小红"));
    inject(SignalEventType::COMPETITIVE_ANSWER_COMPLETED, QString(), 0, winner("s-2", "小红"));
    int running = 0;
    // Counts the active timers among the panel's children. Exactly one may run, single-shot at
    // 1000 ms, so each tick has to arm the next.
    for (QTimer* t : panel()->findChildren<QTimer*>()) {
        if (!t->isActive()) continue;
        ++running;
        EXPECT_EQ(t->interval(), 1000);
        EXPECT_TRUE(t->isSingleShot());
    }
    EXPECT_EQ(running, 1);
    panel()->onAutoCloseTimeout();
    // One tick after two results takes the count from 3 to 2, so the second result added none of
    // its own.
    EXPECT_EQ(panel()->autoCloseSeconds(), 2);
}

// The limit is a 16:9 band centred across the courseware area, and the window shifts by as much as
// the band's corner does. The rows build on each other, as nothing is reset between them.
TEST_F(Competitive, TheWindowFollowsTheCoursewareArea) {
    holderWindow(false);
    window()->showCompetitiveAnswer(true, CompeteStatus::READY, nullptr);
    ASSERT_EQ(form()->limitRect(), band());
    // Each area in turn; the window moves by its band's shift.
    struct Row {
        const char* name;
        QRect area, band;
    } rows[] = {
        {"moved by 30, 20", QRect(34, 68, 821, 462), QRect(34, 68, 821, 462)},
        // 1000 - 821.3: 178 cut, half on each side.
        {"wider than 16:9", QRect(34, 68, 1000, 462), QRect(123, 68, 822, 462)},
        // 700 - 821.3: -121, the band wider than the area.
        {"between 1 and 16:9", QRect(34, 68, 700, 462), QRect(-26, 68, 821, 462)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const QPoint at = globalPos(form());
        // Read before the notification, because the shift is taken from the band of the row
        // before: the second row moves the window by 123 - 34 = 89, the third by -26 - 123 = -149,
        // both without a vertical shift.
        const QRect oldBand = form()->limitRect();
        CWebViewRectObserverManager::instance()->notifyWebViewRectChanged(r.area);
        EXPECT_EQ(form()->limitRect(), r.band);
        EXPECT_EQ(globalPos(form()), at + (r.band.topLeft() - oldBand.topLeft()));
    }
}

// The tool is open but not started when the video PK begins, and has to give way to it.
TEST_F(Competitive, ATeachersVideoPKClosesTheTool) {
    holderWindow();
    window()->showCompetitiveAnswer(true, CompeteStatus::READY, nullptr);
    CVideoPKManager* pk = CVideoPKManager::instance();
    auto* ready = new PKBasicInfo;
    ready->pkId = 9;
    ready->vsCount = 2;
    inject(SignalEventType::PK_READY, QString(), 0, ready);
    // Guards the setup: the start record below carries the same id, 9, as this ready one.
    ASSERT_EQ(pk->getPKId(), 9);
    auto* start = new PKBasicInfo;
    start->pkId = 9;
    start->vsCount = 2;
    start->state = QStringLiteral("BEGIN");
    start->beginTime = 1000;
    start->endTime = 5000;
    const size_t mark = serverMark();
    inject(SignalEventType::PK_START_ACK, QString(), 0, start);
    EXPECT_FALSE(manager()->isCompetitiveAnswerOpen());
    // The server is told although the round never started, unlike with the close button, which in
    // that state sends nothing. The window is gone without waiting for a closed event.
    EXPECT_TRUE(waitServerEvent("competitive_answer_closed", mark));
    // The PK manager is a singleton too, so its running PK must not outlast the test.
    pk->resetPK();
}

// Each row breaks one rule of the time fields. The log must name that field once, and the window
// must open all the same with values brought into range.
TEST_F(Competitive, BadRecordsAreNamedOnceAndLeaveAValidWindow) {
    struct Row {
        const char* name;
        qint64 remain, total, ready;
        const char* field;
    } rows[] = {
        {"no length", 0, 0, 0, "totalTime"},
        {"negative length", 5000, -1, 0, "totalTime"},
        {"ready phase past the end", 9000, 10000, 20000, "readyTime"},
        {"negative time left", -5, 10000, 3000, "remainTime"},
        {"a billion left", 1000000000, 10000, 3000, "remainTime"},
    };
    // Both roles, since a holder and a student take different paths from the same begin record:
    // the one counts the answering time, the other the ready phase.
    for (Role role : {Role::Teacher, Role::Student}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << int(role) << " " << row.name);
            makeWindow(role, Lesson::Small, false, false);
            CKtVoCore::instance()->m_courseInfo.progress = QStringLiteral("IN_LESSON");
            window()->show();
            KtVoTest::LogCapture log;
            inject(SignalEventType::COMPETITIVE_ANSWER_BEGIN, QString(), 0,
                   race(row.remain, row.total, row.ready));
            ASSERT_NE(form(), nullptr);
            // Searched with its quotation marks, so only the field name as the warning writes it
            // is counted.
            EXPECT_EQ(log.count(QStringLiteral("\"%1\"").arg(QLatin1String(row.field))), 1)
                << log.text().toStdString();
            EXPECT_EQ(form()->competeStatus(), CompeteStatus::STARTED);
            const CompetitiveAnswerInfo& kept = form()->answerInfo();
            // The rules a kept record satisfies: the total is above 0, and both the ready phase
            // and the time left lie between 0 and the total. The ring's duration is derived from
            // these.
            EXPECT_GT(kept.totalTime, 0);
            EXPECT_GE(kept.readyTime, 0);
            EXPECT_LE(kept.readyTime, kept.totalTime);
            EXPECT_GE(kept.remainTime, 0);
            EXPECT_LE(kept.remainTime, kept.totalTime);
            // A record corrected to a finished ready phase has no ring, so the animation may be
            // null here.
            if (QPropertyAnimation* a = form()->timerAnimation()) EXPECT_GE(a->duration(), 0);
            manager()->closeCompetitiveAnswer();
        }
    }
    // An accepted try without a winner's id: named, no toast.
    studentWindow(Lesson::Small, false);
    inject(SignalEventType::COMPETITIVE_ANSWER_BEGIN, QString(), 0, race(7000));
    KtVoTest::LogCapture log;
    CompetitiveAnswerInfo* accepted = race(5000);
    // Accepted, yet with no userId set: a success that does not say whose. The status still moves
    // on to TRY_ANSWERED.
    accepted->competeSuccess = true;
    inject(SignalEventType::COMPETITIVE_ANSWER_TRY_COMPETE_ACK, QString(), 0, accepted);
    flush();
    EXPECT_EQ(log.count(QStringLiteral("\"userId\"")), 1);
    EXPECT_TRUE(noticeToasts().isEmpty());
    EXPECT_EQ(form()->competeStatus(), CompeteStatus::TRY_ANSWERED);
}

namespace {
// The same fixture under a suite name of its own, so the picture test can be picked or left out by
// name.
class CompetitiveXvfb : public Competitive {};
}  // namespace

// The ring half run and the winner's panel, as the holder and as a student.
TEST_F(CompetitiveXvfb, TheRingAndTheWinnerInBothRoles) {
    KTVO_ON_X_DISPLAY();
    CKtVoCore::instance()->initAppTheme();
    const QColor dark(69, 69, 69);
    const QColor green(68, 210, 125);
    for (bool holder : {true, false}) {
        SCOPED_TRACE(holder ? "holder" : "student");
        if (holder)
            holderWindow(false);
        else
            studentWindow(Lesson::Small, false);
        ASSERT_TRUE(WidgetTest::waitUntil([&] { return window()->isVisible(); }));
        // The holder's ring starts from the acknowledgement of the holder's own request, a
        // student's from the begin event.
        inject(holder ? SignalEventType::COMPETITIVE_ANSWER_BEGIN_ACK
                      : SignalEventType::COMPETITIVE_ANSWER_BEGIN,
               QString(), 0, race(10000));
        ASSERT_NE(form(), nullptr);
        ASSERT_TRUE(WidgetTest::waitUntil([] { return form()->isVisible(); }));
        // Held at half the ring.
        form()->timerAnimation()->pause();
        // Set after the pause, as a running animation would overwrite the value on its next step.
        form()->timerBar()->setFValue(100);
        WidgetTest::flushEvents();
        // The disc without the window's shadow, which a render leaves out.
        const QImage ring = WidgetTest::painted(form()->answerPanel());
        ASSERT_EQ(ring.size(), QSize(132, 132));
        // A 12 by 12 patch in the middle of the left edge, 144 pixels, of which more than 40 must
        // be the disc's dark grey.
        EXPECT_GT(WidgetTest::pixelsNear(ring, QRect(0, 60, 12, 12), dark, 6), 40);
        EXPECT_GT(WidgetTest::pixelsNear(ring, QRect(0, 0, 132, 132), green, 30), 150);
        // Half a ring: the arc runs down one side only (the outer columns,
        // clear of the centre text).
        const int left = WidgetTest::pixelsNear(ring, QRect(0, 0, 24, 132), green, 30);
        const int right = WidgetTest::pixelsNear(ring, QRect(108, 0, 24, 132), green, 30);
        // One side must clearly outweigh the other. With 0 on the emptier side the fuller needs
        // more than 20; a full ring with about 60 on each would need over 200 and fails.
        EXPECT_GT(qMax(left, right), 3 * qMin(left, right) + 20) << left << " " << right;
        WidgetTest::keepScreenshot(ring, holder ? QStringLiteral("competitive_ring_holder")
                                                : QStringLiteral("competitive_ring_student"));

        inject(SignalEventType::COMPETITIVE_ANSWER_COMPLETED, QString(), 0,
               winner("s-2", "小红"));
        WidgetTest::flushEvents();
        const QImage result = WidgetTest::painted(form()->answerPanel());
        // The middle of the panel without its 20 pixel rim: 132 - 2 * 20 = 92.
        const QRect disc(20, 20, 92, 92);
        if (holder) {
            // The two grey action buttons and no green caption.
            EXPECT_TRUE(panel()->stepUpButton()->isVisible());
            // The holder's panel hides the success caption, so next to no green may be left; a
            // student's must show it. The bound of 10 tolerates a few stray pixels.
            EXPECT_LT(WidgetTest::pixelsNear(result, disc, green, 20), 10);
        } else {
            EXPECT_GT(WidgetTest::pixelsNear(result, disc, green, 40), 30);
        }
        EXPECT_GT(WidgetTest::pixelsNear(result, QRect(0, 0, 132, 132), Qt::white, 60), 20);
        WidgetTest::keepScreenshot(result, holder ? QStringLiteral("competitive_winner_holder")
                                                  : QStringLiteral("competitive_winner_student"));
        // Closed before the other role's turn, so its ring starts in a new window and not in this
        // paused one.
        manager()->closeCompetitiveAnswer();
    }
}
