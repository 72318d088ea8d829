// The class tools the server drives: the timer (restored or followed), random
// selection, competitive answering and shared media.
#include "handlerstest.h"

#include "ccoursewarewidget.h"
#include "core/signalpayloads.h"
#include "cstudenttoolswidget.h"
#include "ccompetitiveanswermanager.h"
#include "crandomselectionmanager.h"
#include "ctimermanager.h"
#include "formcompetitiveanswer.h"
#include "limitmoveposwidget.h"
#include "session/ktvocore.h"

#include <QLabel>

using namespace ClassroomTest;

namespace {

class ToolHandlers : public HandlerFixture {
protected:
    void TearDown() override {
        CKtVoCore::instance()->m_classroomExam.clear();
        HandlerFixture::TearDown();
    }
    // The 16:9 limit a window placed over the courseware area gets.
    QRect areaLimit() const {
        CCoursewareWidget* board = window()->coursewareWidget();
        CLimitMovePosWidget<QWidget> probe;
        probe.setVideoLimitRect(QRect(board->mapToGlobal(QPoint(0, 0)), board->size()));
        return probe.limitRect();
    }
    static TimerInfo* timer(const char* status, int remain) {
        auto* t = new TimerInfo;
        t->timerStatus = QString::fromLatin1(status);
        t->timerRemainSeconds = remain;
        return t;
    }
    // What the student bar's timer mirror shows: "start N" (counting),
    // "pause N", or "hidden".
    static QString mirror(CStudentToolsWidget* bar) {
        if (bar->timerBox()->isHidden()) return QStringLiteral("hidden");
        return QStringLiteral("%1 %2")
            .arg(bar->countdown().isActive() ? QStringLiteral("start") : QStringLiteral("pause"))
            .arg(bar->remainSeconds());
    }
    static CompetitiveAnswerInfo* round(const char* status, qint64 remain) {
        auto* c = new CompetitiveAnswerInfo;
        c->status = QString::fromLatin1(status);
        c->remainTime = remain;
        c->totalTime = 10000;
        c->readyTime = 3000;
        c->version = QStringLiteral("v1");
        return c;
    }
};

}  // namespace

TEST_F(ToolHandlers, InitConnectTimerIsRestoredOrFollowed) {
    struct Row {
        const char* name;
        Role role;
        const char* progress;
        const char* status;
        const char* call;  // what the client did, "" for nothing
    } rows[] = {
        {"teacher restores", Role::Teacher, "IN_LESSON", "on", "CTimerManager::restoreTimer"},
        {"tutor before the lesson", Role::Tutor, "PRE_LESSON", "on", "CTimerManager::restoreTimer"},
        {"tutor in the lesson: no tool bar", Role::Tutor, "IN_LESSON", "on", ""},
        {"student, running", Role::Student, "IN_LESSON", "on",
         "start 40"},
        {"student, paused", Role::Student, "IN_LESSON", "pause", "pause 40"},
        {"student, other", Role::Student, "IN_LESSON", "off", "hidden"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        makeWindow(row.role, Lesson::Small, false);
        CKtVoCore::instance()->m_courseInfo.progress = QString::fromLatin1(row.progress);
        EXPECT_EQ(window()->studentToolsWidget() != nullptr, row.role == Role::Student);
        clearCalls();
        // A mirror that shows something, so closing it shows too.
        if (CStudentToolsWidget* bar = window()->studentToolsWidget()) bar->pauseTimer(7);
        inject(SignalEventType::CURRENT_TIMER, QString(), 0, timer(row.status, 40));
        CStudentToolsWidget* bar = window()->studentToolsWidget();
        // The class holder's restored window runs at 00:40 over the courseware.
        CTimerManager::Window* restored = CTimerManager::instance()->window();
        if (QString::fromLatin1(row.call) == QLatin1String("CTimerManager::restoreTimer")) {
            ASSERT_NE(restored, nullptr);
            EXPECT_EQ(restored->parentWidget(), window());
            EXPECT_EQ(restored->limitRect(), areaLimit());
            EXPECT_EQ(restored->state(), CTimerWidget::Running);
            EXPECT_EQ(restored->seconds(), 40);
            CTimerManager::instance()->closeTimer();
            continue;
        }
        EXPECT_EQ(restored, nullptr);
        if (!*row.call) continue;
        ASSERT_TRUE(bar);
        EXPECT_EQ(mirror(bar), QString::fromLatin1(row.call));
    }
    // A failed answer does nothing.
    makeWindow(Role::Student, Lesson::Small, false);
    clearCalls();
    window()->studentToolsWidget()->pauseTimer(7);
    inject(SignalEventType::CURRENT_TIMER, QString(), -1, timer("on", 40));
    inject(SignalEventType::CURRENT_TIMER, QString(), -1, timer("off", 40));
    EXPECT_EQ(mirror(window()->studentToolsWidget()), QStringLiteral("pause 7"));
    EXPECT_EQ(CTimerManager::instance()->window(), nullptr);
    EXPECT_EQ(freedCount(SignalEventType::CURRENT_TIMER), 2);
}

TEST_F(ToolHandlers, TimerEventsReachTheBarAndTheTool) {
    makeWindow(Role::Teacher, Lesson::Small, false);
    inject(SignalEventType::TIMER_BEGIN, QString(), 60);  // no bar: no toast
    EXPECT_TRUE(toasts().isEmpty());
    makeWindow(Role::Student, Lesson::Small, false);
    ASSERT_TRUE(window()->studentToolsWidget());
    clearCalls();
    CStudentToolsWidget* bar = window()->studentToolsWidget();
    QStringList seen;
    inject(SignalEventType::TIMER_BEGIN, QString(), 60);
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("老师开启了计时器，请注意时间哦~~")});
    seen << mirror(bar);
    inject(SignalEventType::TIMER_PAUSE, QString(), 50);
    seen << mirror(bar);
    inject(SignalEventType::TIMER_CONTINUE, QString(), 50);
    seen << mirror(bar);
    inject(SignalEventType::TIMER_COMPLETE);
    seen << mirror(bar) + (bar->endPlayer() ? " with its sound" : "");
    bar->startTimer(9);
    inject(SignalEventType::TIMER_CLOSE);
    seen << mirror(bar);
    bar->pauseTimer(9);
    inject(SignalEventType::TIMER_PAUSE_ACK, QString(), 20);
    inject(SignalEventType::TIMER_CONTINUE_ACK, QString(), 20);
    seen << mirror(bar);
    // A student has no timer window: the tool's events find none.
    EXPECT_EQ(CTimerManager::instance()->window(), nullptr);
    EXPECT_EQ(seen, (QStringList{"start 60", "pause 50", "start 50", "hidden with its sound",
                                 "hidden", "pause 9"}));

    // The teacher's open window takes the acknowledgements' seconds and the end.
    makeWindow(Role::Teacher, Lesson::Small, false);
    window()->onUserTimer();
    CTimerManager::Window* timer = CTimerManager::instance()->window();
    ASSERT_NE(timer, nullptr);
    timer->pause();
    inject(SignalEventType::TIMER_PAUSE_ACK, QString(), 20);
    EXPECT_EQ(timer->seconds(), 20);
    inject(SignalEventType::TIMER_CONTINUE_ACK, QString(), 25);
    EXPECT_EQ(timer->seconds(), 25);
    EXPECT_EQ(timer->state(), CTimerWidget::Paused);
    inject(SignalEventType::TIMER_COMPLETE);
    EXPECT_EQ(timer->seconds(), 0);
    EXPECT_EQ(timer->state(), CTimerWidget::Complete);
}

TEST_F(ToolHandlers, CompetitiveAnswerOpensByStatusAndTime) {
    struct Row {
        const char* name;
        bool holder;
        const char* status;
        qint64 remain;
        const char* shown;  // the window's status after the event, "none" for no window
    } rows[] = {
        {"on at 500, student", false, "on", 500, "none"},
        {"on at 500, holder", true, "on", 500, "1"},
        {"on at 501, student", false, "ON", 501, "1"},
        {"on at 501, holder", true, "on", 501, "1"},
        {"complete at 500, student", false, "complete", 500, "none"},
        {"complete at 500, holder", true, "complete", 500, "3"},
        {"complete at 501, student", false, "Complete", 501, "3"},
        {"close, student", false, "CLOSE", 0, "none"},
        {"close, holder", true, "close", 501, "none"},
        {"other", true, "ready", 9000, "none"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        makeWindow(row.holder ? Role::Teacher : Role::Student, Lesson::Small, false);
        CKtVoCore::instance()->m_courseInfo.progress = QStringLiteral("IN_LESSON");
        // A close has an open window to close.
        if (QByteArray(row.status).toLower() == "close")
            window()->showCompetitiveAnswer(true, CompeteStatus::STARTED, nullptr);
        clearCalls();
        inject(SignalEventType::CURRENT_COMPETITIVE_ANSWER, QString(), 0,
               round(row.status, row.remain));
        EXPECT_EQ(competitiveWindow(), QLatin1String(row.shown));
        EXPECT_EQ(freedCount(SignalEventType::CURRENT_COMPETITIVE_ANSWER), 1);
        // A status the client does not know is named once.
        EXPECT_EQ(loggedCount(QStringLiteral("\"status\"")), row.status == QByteArray("ready") ? 1 : 0);
        CCompetitiveAnswerManager::instance()->closeCompetitiveAnswer();
    }
}

TEST_F(ToolHandlers, CompetitiveAnswerAcknowledgements) {
    makeWindow(Role::Teacher, Lesson::Small, false);
    inject(SignalEventType::COMPETITIVE_ANSWER_BEGIN_ACK, QStringLiteral("x"), -1);
    inject(SignalEventType::COMPETITIVE_ANSWER_BEGIN_ACK);  // no record
    QStringList shown = toasts();
    shown.sort();
    EXPECT_EQ(shown,
              (QStringList{QStringLiteral("开始抢答失败"), QStringLiteral("开始抢答失败(x)")}));
    EXPECT_EQ(competitiveWindow(), QLatin1String("none"));
    dropToasts();
    inject(SignalEventType::COMPETITIVE_ANSWER_TRY_COMPETE_ACK, QString(), -1);
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("抢答失败")});
    dropToasts();
    QStringList seen;
    inject(SignalEventType::COMPETITIVE_ANSWER_BEGIN, QString(), 0, round("on", 9000));
    seen << competitiveWindow();
    inject(SignalEventType::COMPETITIVE_ANSWER_TRY_COMPETE_ACK, QString(), 0, round("on", 9000));
    seen << competitiveWindow();
    inject(SignalEventType::COMPETITIVE_ANSWER_COMPLETED, QString(), 0, round("complete", 0));
    seen << competitiveWindow();
    inject(SignalEventType::COMPETITIVE_ANSWER_CLOSED);
    seen << competitiveWindow();
    EXPECT_EQ(seen, (QStringList{"1", "2", "3", "none"}));

    // A failed close says so, except during an exam or a self-study room.
    inject(SignalEventType::COMPETITIVE_ANSWER_CLOSED, QString(), -1);
    EXPECT_TRUE(toasts().isEmpty());
    inject(SignalEventType::COMPETITIVE_ANSWER_CLOSED_ACK, QStringLiteral("n"), -1);
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("关闭抢答器失败(n)")});
    dropToasts();
    CKtVoCore::instance()->m_classroomExam.status = 1;
    inject(SignalEventType::COMPETITIVE_ANSWER_CLOSED_ACK, QStringLiteral("n"), -1);
    EXPECT_TRUE(toasts().isEmpty());
}

TEST_F(ToolHandlers, RandomSelection) {
    makeWindow(Role::Teacher, Lesson::Small, false);
    // The picker's state as a number, "none" without one; a child of the window.
    const auto picker = [this] {
        CRandomSelectionManager::Window* w = CRandomSelectionManager::instance()->window();
        if (!w) return QStringLiteral("none");
        EXPECT_EQ(w->parentWidget(), window());
        return QString::number(w->selectionState());
    };
    const auto names = [] {
        auto* info = new RandomSelectionInfo;
        info->selectorUserAllNames = QStringList{QStringLiteral("a"), QStringLiteral("b")};
        return info;
    };
    auto* open = names();
    open->selectorOpen = true;
    QStringList seen;
    inject(SignalEventType::CURRENT_SELECTOR, QString(), 0, open);
    seen << picker();
    inject(SignalEventType::CURRENT_SELECTOR, QString(), 0, new RandomSelectionInfo);
    seen << picker();
    inject(SignalEventType::SELECTOR_BEGIN, QString(), 0, names());
    seen << picker();
    inject(SignalEventType::SELECTOR_STUDENT_ACK, QString(), 0, names());
    seen << picker();
    inject(SignalEventType::SELECTOR_CLOSE);
    seen << picker();
    EXPECT_EQ(seen, (QStringList{"0", "none", "1", "2", "none"}));
    inject(SignalEventType::SELECTOR_BEGIN_ACK, QStringLiteral("学生不足"), -1,
           new RandomSelectionInfo);
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("学生不足")});
    dropToasts();
    inject(SignalEventType::SELECTOR_CLOSE_ACK, QString(), -1);
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("关闭随机选人失败")});
    EXPECT_EQ(picker(), QStringLiteral("none"));
    EXPECT_EQ(freedTotal(), 5);
}

// Failed or empty media events are taken and change nothing; a close names
// a player that is not there.
TEST_F(ToolHandlers, MediaEventsWithoutAPlayer) {
    makeWindow(Role::Student, Lesson::Small, false);
    for (SignalEventType code :
         {SignalEventType::OPEN_MEDIA, SignalEventType::REFRESH_MEDIA_PROGRESS,
          SignalEventType::PAUSE_MEDIA, SignalEventType::RESUME_MEDIA,
          SignalEventType::ADJUST_MEDIA_POSITION, SignalEventType::CLOSE_MEDIA}) {
        inject(code, QString(), -1, new MediaInfo);
        EXPECT_TRUE(window()->handleMediaResponse(code, QString(), 0, nullptr));
    }
    auto* close = new MediaInfo;
    close->mediaId = QStringLiteral("m-1");
    inject(SignalEventType::CLOSE_MEDIA, QString(), 0, close);
    inject(SignalEventType::PAUSE_MEDIA, QString(), 0, new MediaInfo);
    EXPECT_EQ(freedTotal(), 8);
}
