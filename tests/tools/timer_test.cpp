// The class timer: its digits, every state change and what it sends to the
// class, its ends in a recorded-lesson room and in a classroom, its colour,
// its place over the courseware area and what it does with bad server input.
#include "toolstest.h"

#include "ccoursewarewidget.h"
#include "core/signalpayloads.h"
#include "ctimermanager.h"
#include "ctimersync.h"
#include "session/ktvocore.h"
#include "timerspinbox.h"
#include "timertool.h"
#include "webviewrectobservermanager.h"
#include "widgettest.h"

#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMediaPlayer>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>

#include <functional>

using namespace ClassroomTest;
using namespace ToolsTest;

namespace {

using TimerWindow = CTimerManager::Window;

// "MM:SS" as the four digits show it.
QString shownTime(const TimerTool* tool) {
    // The digits are printed as they are, without clamping or padding, so a digit outside 0 to 9
    // would show up as a wrong string.
    const QList<TimerSpinBox*>& d = tool->digits();
    return QStringLiteral("%1%2:%3%4")
        .arg(d[0]->value())
        .arg(d[1]->value())
        .arg(d[2]->value())
        .arg(d[3]->value());
}
// Same reading for a whole window, through the digits it holds.
QString shownTime(const TimerWindow* w) {
    return shownTime(w->timerTool());
}

// The step buttons show in the setting state only.
bool editable(const TimerWindow* w) {
    // One hidden button is enough for false. isHidden() asks for an explicit hide, so the answer
    // is also right for a window that was never shown.
    for (TimerSpinBox* digit : w->timerTool()->digits())
        if (digit->upButton()->isHidden() || digit->downButton()->isHidden()) return false;
    return true;
}

// Closed timer windows are deleted later, through the event loop. Run this before looking at a
// QPointer, or before opening a new window that must not meet the old one.
void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Both fields are set together, in the two combinations the cases need. With `on` the timer ends
// by itself at zero; without it, it waits for the server.
void setRecordedRoom(bool on) {
    CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    course.courseMark = on ? 4 : 2;
    course.grindingScenario = on ? 4 : 0;
}

// Builds the payload of a CURRENT_TIMER event, including values the server should not send. The
// cases hand the pointer to inject() and keep no copy.
TimerInfo* timerInfo(const char* status, int remain, int duration) {
    auto* info = new TimerInfo;
    info->timerStatus = QString::fromLatin1(status);
    info->timerRemainSeconds = remain;
    info->timerSettingDuration = duration;
    return info;
}

// The templates read the cursor itself, so every event goes with a cursor move.
void mouse(QWidget* to, QEvent::Type type, const QPoint& global) {
    // Moved before the event is sent, since the handlers read the cursor's place and not the
    // event's.
    QCursor::setPos(global);
    // As Qt reports it: a release has no button held any more, and a move is caused by no button
    // while the left one is held.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, to->mapFromGlobal(global), global,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(to, &event);
}

// Drags the window by its title row, `by` pixels.
void drag(TimerWindow* w, const QPoint& by) {
    // Turned into a global point once, before the press. The window moves during the drag, so
    // mapping again later would add its own movement to the distance.
    const QPoint grip = w->mapToGlobal(QPoint(120, 20));
    mouse(w, QEvent::MouseButtonPress, grip);
    mouse(w, QEvent::MouseMove, grip + by);
    // Released where the move ended, so the release adds no distance.
    mouse(w, QEvent::MouseButtonRelease, grip + by);
}

// Global, so the result can be compared whether the timer is a child or a window of its own.
QPoint globalTopLeft(const QWidget* w) {
    return w->mapToGlobal(QPoint(0, 0));
}

// Cases use one manager, which holds at most one timer window at a time, and open it either
// synchronised with the class or local. Ticks are made with onTimeOut(), server messages with
// inject() or the manager's slots, and what was sent is read back from the test server.
class ClassTimer : public ToolsFixture {
protected:
    void TearDown() override {
        // The course info belongs to the core and outlives the case. Put back here, so a case that
        // returns early cannot leave the recorded room on.
        setRecordedRoom(false);
        ToolsFixture::TearDown();
    }
    static CTimerManager* manager() { return CTimerManager::instance(); }
    // The page's rectangle in global coordinates, which is what the manager places the window by.
    QRect area() const {
        CCoursewareWidget* page = window()->coursewareWidget();
        return QRect(globalTopLeft(page), page->size());
    }
    // A timer window as the classroom's button opens it, or as the study room's.
    TimerWindow* open(bool synchronised) {
        // The first way gives the window a sync helper, the second does not. With a window already
        // open both return that same one.
        if (synchronised)
            window()->onUserTimer();
        else
            manager()->showLocalTimer(area(), window());
        return manager()->window();
    }
    // A void helper, because ASSERT_NE needs one. A missing button ends the helper, not the case
    // that called it.
    static void click(TimerWindow* w, const char* name) {
        QPushButton* b = button(w, name);
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
    // The timer events the server received since `mark`.
    QList<Sent> timerSent(size_t mark) { return sentSince(mark, QStringLiteral("timer_")); }
};

}  // namespace

TEST_F(ClassTimer, DigitsOfATime) {
    // digitsOf() does not limit its result, the boxes do. 137 is 2 minutes 17, so 0 2 1 7. 3600
    // gives a first digit of 6, which the box holds at 5, so it shows 50:00 and reads back 3000.
    // For -61 the division rounds towards zero, giving -1 minute and -1 second, and the boxes show
    // both as 0.
    struct Row {
        int seconds;
        std::array<int, 4> digits;
        const char* shown;
        int read;  // what the digits read back
    } rows[] = {
        {0, {0, 0, 0, 0}, "00:00", 0},       {5, {0, 0, 0, 5}, "00:05", 5},
        {59, {0, 0, 5, 9}, "00:59", 59},     {60, {0, 1, 0, 0}, "01:00", 60},
        {137, {0, 2, 1, 7}, "02:17", 137},   {599, {0, 9, 5, 9}, "09:59", 599},
        {600, {1, 0, 0, 0}, "10:00", 600},   {3599, {5, 9, 5, 9}, "59:59", 3599},
        {3600, {6, 0, 0, 0}, "50:00", 3000}, {3661, {6, 1, 0, 1}, "51:01", 3061},
        {-1, {0, 0, 0, -1}, "00:00", 0},     {-61, {0, -1, 0, -1}, "00:00", 0},
    };
    TimerTool tool;
    QSignalSpy changed(&tool, &TimerTool::sigTimeChanged);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.seconds);
        EXPECT_EQ(TimerTool::digitsOf(r.seconds), r.digits);
        tool.setSeconds(r.seconds);
        EXPECT_EQ(shownTime(&tool), QString::fromLatin1(r.shown));
        EXPECT_EQ(tool.seconds(), r.read);
        // One signal for a whole new time, not one for each digit. It also comes when the display
        // stays the same, as from -1 to -61, both shown as 00:00.
        EXPECT_EQ(changed.count(), 1);
        changed.clear();
    }
    // A stepped digit wraps within its range and reports the change.
    tool.setSeconds(3599);
    changed.clear();
    // From 59:59 the first digit steps from 5 to 0 and the last from 9 to 0, giving 09:50. No step
    // carries into the next digit.
    tool.digits()[0]->onStepUp();
    tool.digits()[3]->onStepUp();
    EXPECT_EQ(shownTime(&tool), QStringLiteral("09:50"));
    tool.digits()[2]->onStepDown();
    EXPECT_EQ(shownTime(&tool), QStringLiteral("09:40"));
    // Three steps, three signals: unlike setSeconds(), a step reports by itself.
    EXPECT_EQ(changed.count(), 3);
}

// Every row of the state table, on a window synchronised with the class and
// on a study room's local one: the page, the digits and what reaches the
// server (a local window sends nothing).
TEST_F(ClassTimer, TransitionsSendWhatTheClassNeeds) {
    // Connected, because the rows compare what the server really received.
    connectedWindow();
    using Trigger = std::function<void(TimerWindow*)>;
    // Makes a trigger out of a button's name. The lambda keeps the pointer, so the name must be a
    // literal that outlives it.
    const auto clickOn = [](const char* name) {
        return [name](TimerWindow* w) { click(w, name); };
    };
    // The states are 0 setting, 1 paused, 2 running and 3 complete, and they are also the page
    // indexes. Cancel and restart rows show 05:00 because the loop sets the duration to 300. The
    // acknowledgement rows send 99, which replaces 137 and shows as 01:39 without changing the
    // state.
    struct Row {
        const char* name;
        int from;  // brought there without a request
        int seconds;
        Trigger trigger;
        int to;             // -1: the window is gone
        const char* shown;  // right after the trigger; null: not read
        const char* event;  // sent when synchronised; "" for nothing
        int remain;         // its "remainTime"; -1: an empty object
    } rows[] = {
        {"start", 0, 137, clickOn("start_button"), 2, "02:17", "timer_begin", 137},
        {"start at 00:00", 0, 0, clickOn("start_button"), 2, "00:00", "timer_begin", 0},
        {"pause", 2, 137, clickOn("pause_button"), 1, "02:17", "timer_pause", 137},
        {"continue", 1, 137, clickOn("continue_button"), 2, "02:17", "timer_continue", 137},
        {"cancel while running", 2, 137, clickOn("pause_cancel_button"), 0, "05:00", "timer_close",
         -1},
        {"cancel while paused", 1, 137, clickOn("continue_cancel_button"), 0, "05:00",
         "timer_close", -1},
        {"restart", 3, 0, clickOn("restart_button"), 0, "05:00", "", -1},
        {"close while setting", 0, 137, clickOn("close_button"), -1, nullptr, "timer_close", -1},
        {"close while running", 2, 137, clickOn("close_button"), -1, nullptr, "timer_close", -1},
        {"close when done", 3, 0, clickOn("close_button"), -1, nullptr, "timer_close", -1},
        {"last tick in a recorded room", 2, 1,
         [](TimerWindow* w) {
             // Only this tick runs in a recorded room. Elsewhere a timer at 00:00 goes on running,
             // so the row could not reach state 3.
             setRecordedRoom(true);
             w->onTimeOut();
             setRecordedRoom(false);
         },
         3, "00:00", "", -1},
        {"completion while running", 2, 137, [](TimerWindow*) { manager()->onTimerComplete(); }, 3,
         "00:00", "", -1},
        {"completion while setting", 0, 137, [](TimerWindow*) { manager()->onTimerComplete(); }, 3,
         "00:00", "", -1},
        {"pause acknowledgement", 1, 137, [](TimerWindow*) { manager()->onTimerPauseAck(99); }, 1,
         "01:39", "", -1},
        {"continue acknowledgement", 2, 137,
         [](TimerWindow*) { manager()->onTimerContinueAck(99); }, 2, "01:39", "", -1},
        {"closed by the classroom", 2, 137, [](TimerWindow*) { manager()->closeTimer(); }, -1,
         nullptr, "", -1},
    };
    for (bool synchronised : {true, false}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.name) + (synchronised ? ", synchronised" : ", local"));
            // The old window must be gone before a new one is opened. The duration is set again
            // because the start button stores its own, so 137 would leak into later rows.
            manager()->closeTimer();
            flushDeletes();
            manager()->setDuration(300);
            TimerWindow* w = open(synchronised);
            ASSERT_NE(w, nullptr);
            // The sync helper is what separates the two kinds of window: with none there is
            // nothing that sends.
            EXPECT_EQ(w->sync() != nullptr, synchronised);
            w->setSeconds(r.seconds);
            // Called directly and not through the buttons, since a button would also send its
            // event to the class.
            if (r.from == CTimerWidget::Paused) w->pause();
            if (r.from == CTimerWidget::Running) w->run();
            if (r.from == CTimerWidget::Complete) w->onTimerComplete();
            ASSERT_EQ(w->state(), r.from);
            // Taken after the setup, so only the trigger's own events are counted.
            const size_t mark = serverMark();
            r.trigger(w);
            // Read before the deletions run. In rows that close the window `w` is dead afterwards,
            // which is why those have no text and the code below asks the manager instead.
            if (r.shown) EXPECT_EQ(shownTime(w), QString::fromLatin1(r.shown));
            flushDeletes();
            if (r.to < 0) {
                EXPECT_EQ(manager()->window(), nullptr);
            } else {
                ASSERT_EQ(manager()->window(), w);
                EXPECT_EQ(w->state(), r.to);
                EXPECT_EQ(w->pages()->currentIndex(), r.to);
                // The step buttons and the countdown exclude each other: digits can be stepped
                // only while setting, and the countdown runs only while running.
                EXPECT_EQ(editable(w), r.to == CTimerWidget::Setting);
                EXPECT_EQ(w->countdown().isActive(), r.to == CTimerWidget::Running);
            }
            const QList<Sent> sent = timerSent(mark);
            if (!synchronised || !*r.event) {
                EXPECT_TRUE(sent.isEmpty()) << sent.value(0).name.toStdString();
                continue;
            }
            ASSERT_EQ(sent.size(), 1);
            EXPECT_EQ(sent[0].name, QString::fromLatin1(r.event));
            // A close carries an empty object. A start at 00:00 still sends a remainTime of 0, so
            // zero must not be taken for "no value".
            const QJsonObject body = r.remain < 0
                                         ? QJsonObject()
                                         : QJsonObject{{QStringLiteral("remainTime"), r.remain}};
            EXPECT_EQ(sent[0].body, body);
        }
    }
}

TEST_F(ClassTimer, EdgeCases) {
    connectedWindow();
    // Each row is a function, so a failed ASSERT leaves only that row and the others still run.
    struct Row {
        const char* name;
        std::function<void()> run;
    } rows[] = {
        {"pause at 02:17, then the acknowledgement's 135",
         [&] {
             TimerWindow* w = open(true);
             w->setSeconds(137);
             w->run();
             const size_t mark = serverMark();
             click(w, "pause_button");
             const QList<Sent> sent = timerSent(mark);
             ASSERT_EQ(sent.size(), 1);
             EXPECT_EQ(sent[0].name, QStringLiteral("timer_pause"));
             EXPECT_EQ(sent[0].body, (QJsonObject{{QStringLiteral("remainTime"), 137}}));
             // The server's count wins over the local one: the window stopped at 137, the answer
             // says 135, so it goes from 02:17 to 02:15 and stays paused.
             inject(SignalEventType::TIMER_PAUSE_ACK, QString(), 135);
             EXPECT_EQ(shownTime(w), QStringLiteral("02:15"));
             EXPECT_EQ(w->state(), CTimerWidget::Paused);
         }},
        {"cancel and restart return to the last started duration",
         [&] {
             TimerWindow* w = open(true);
             w->setSeconds(100);
             // Pressing start stores the shown time as the duration. Two ticks take 100 to 98,
             // shown as 01:38, but cancel goes back to the stored 100, and so does restart after
             // the end.
             click(w, "start_button");
             EXPECT_EQ(manager()->duration(), 100);
             w->onTimeOut();
             w->onTimeOut();
             EXPECT_EQ(shownTime(w), QStringLiteral("01:38"));
             click(w, "pause_cancel_button");
             EXPECT_EQ(shownTime(w), QStringLiteral("01:40"));
             click(w, "start_button");
             manager()->onTimerComplete();
             click(w, "restart_button");
             EXPECT_EQ(shownTime(w), QStringLiteral("01:40"));
         }},
        {"a fresh manager returns to 05:00",
         [&] {
             TimerWindow* w = open(true);
             EXPECT_EQ(shownTime(w), QStringLiteral("05:00"));
             w->setSeconds(30);
             // run() does not store a duration, unlike the start button. Cancel therefore shows
             // the manager's 300 and not the 30 set here.
             w->run();
             click(w, "pause_cancel_button");
             EXPECT_EQ(shownTime(w), QStringLiteral("05:00"));
         }},
        {"a restored pause at 90 of 300, then cancel",
         [&] {
             // A different duration first, to prove that the restored 300 replaces it. The count
             // restores from 90, shown as 01:30, and cancel then uses the 300.
             manager()->setDuration(60);
             inject(SignalEventType::CURRENT_TIMER, QString(), 0, timerInfo("pause", 90, 300));
             TimerWindow* w = manager()->window();
             ASSERT_NE(w, nullptr);
             EXPECT_EQ(shownTime(w), QStringLiteral("01:30"));
             EXPECT_EQ(w->state(), CTimerWidget::Paused);
             EXPECT_FALSE(w->countdown().isActive());
             click(w, "continue_cancel_button");
             EXPECT_EQ(shownTime(w), QStringLiteral("05:00"));
         }},
        {"a restored end without a window makes none",
         [&] {
             for (const char* status : {"complete", "close"}) {
                 // For someone who joins late there is nothing to close, so an ended timer must
                 // not open a window.
                 inject(SignalEventType::CURRENT_TIMER, QString(), 0, timerInfo(status, 0, 300));
                 EXPECT_EQ(manager()->window(), nullptr) << status;
             }
         }},
        {"a restored end closes an open window",
         [&] {
             for (const char* status : {"complete", "close"}) {
                 // A QPointer, since the window is deleted inside the loop and each status needs a
                 // new one.
                 QPointer<TimerWindow> w = open(true);
                 w->run();
                 inject(SignalEventType::CURRENT_TIMER, QString(), 0, timerInfo(status, 0, 300));
                 EXPECT_EQ(manager()->window(), nullptr) << status;
                 flushDeletes();
                 EXPECT_TRUE(w.isNull()) << status;
             }
         }},
        {"the study room's show with seconds sends nothing",
         [&] {
             const size_t mark = serverMark();
             // 75 seconds show as 01:15. The window opens in the setting state and waits for its
             // start button, which sends nothing without a helper.
             manager()->showTimerWithSeconds(75, area(), window());
             TimerWindow* w = manager()->window();
             ASSERT_NE(w, nullptr);
             EXPECT_EQ(w->sync(), nullptr);
             EXPECT_EQ(shownTime(w), QStringLiteral("01:15"));
             EXPECT_EQ(w->state(), CTimerWidget::Setting);
             click(w, "start_button");
             EXPECT_TRUE(timerSent(mark).isEmpty());
         }},
        {"a second show keeps the count and replaces the helper",
         [&] {
             TimerWindow* w = open(true);
             w->setSeconds(200);
             w->run();
             const CTimerSync* first = w->sync();
             ASSERT_NE(first, nullptr);
             // Showing an open timer again must not restart it: same window, still running at 200
             // seconds, shown as 03:20.
             EXPECT_EQ(open(true), w);
             EXPECT_EQ(shownTime(w), QStringLiteral("03:20"));
             EXPECT_EQ(w->state(), CTimerWidget::Running);
             EXPECT_TRUE(w->countdown().isActive());
             // A new helper; the old one is gone with the swap (the leak check knows).
             EXPECT_NE(w->sync(), nullptr);
             // `first` may be dead by now. Only its address is compared; do not read through it.
             EXPECT_NE(w->sync(), first);
             // The study room's button keeps the helper it finds.
             const CTimerSync* second = w->sync();
             // A local show does not take the helper away, so an open synchronised timer keeps
             // reporting to the class.
             manager()->showLocalTimer(area(), window());
             EXPECT_EQ(w->sync(), second);
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Drops the window and returns the duration to 300, so rows can stand in any order.
        manager()->reset();
        flushDeletes();
        r.run();
    }
}

TEST_F(ClassTimer, EndsInARecordedRoomAndInAClassroom) {
    connectedWindow();
    // A recorded-lesson room: the tick that takes 00:01 down ends the timer.
    setRecordedRoom(true);
    TimerWindow* w = open(false);
    w->setSeconds(1);
    click(w, "start_button");
    w->onTimeOut();
    EXPECT_EQ(w->state(), CTimerWidget::Complete);
    EXPECT_EQ(shownTime(w), QStringLiteral("00:00"));
    EXPECT_FALSE(w->countdown().isActive());
    QPushButton* restart = button(w, "restart_button");
    ASSERT_NE(restart, nullptr);
    // The restart button's parent is the complete page, so this proves which page is up without
    // relying on its index.
    EXPECT_EQ(w->pages()->currentWidget(), restart->parentWidget());
    EXPECT_EQ(restart->text(), QStringLiteral("重新开始"));
    // The player exists once the timer has ended. The check covers the source it was given, not
    // the playing itself.
    ASSERT_NE(w->player(), nullptr);
    EXPECT_EQ(w->player()->media().request().url(),
              QUrl(QString::fromLatin1(CTimerWidget::kSoundUrl)));
    EXPECT_TRUE(m_log->contains(QStringLiteral("timer complete, playing")));
    // The tone the build made: an MP3 stream (an ID3 tag or a frame's sync bits).
    QFile tone(QStringLiteral(":/res/audio/timerding.mp3"));
    ASSERT_TRUE(tone.open(QIODevice::ReadOnly));
    const QByteArray head = tone.read(3);
    // Rules out an empty or cut file that would still open.
    EXPECT_GT(tone.size(), 1000);
    // A frame begins with eleven set bits: a first byte of 0xFF and the top three bits of the
    // second. With 0xFB as the second byte, 0xFB & 0xE0 gives 0xE0, so it is accepted.
    EXPECT_TRUE(head == "ID3" ||
                (head.size() == 3 && quint8(head[0]) == 0xFF && (quint8(head[1]) & 0xE0) == 0xE0));
    // Started at 00:00 the first tick ends it.
    click(w, "restart_button");
    // Set after restart, which would otherwise put back the stored duration.
    w->setSeconds(0);
    click(w, "start_button");
    w->onTimeOut();
    EXPECT_EQ(w->state(), CTimerWidget::Complete);
    // The second end plays again, so the line is in the log twice.
    EXPECT_EQ(m_log->count(QStringLiteral("timer complete, playing")), 2);
    // A new window is needed for the classroom part, as this one already has a player and would
    // fail the null check below.
    manager()->closeTimer();
    setRecordedRoom(false);

    // A classroom: 00:00 waits for the server's end.
    w = open(true);
    w->setSeconds(1);
    w->run();
    // The first tick takes 00:01 to zero. The next two find it there and must neither go below
    // zero nor end the timer.
    for (int tick = 0; tick < 3; ++tick) {
        w->onTimeOut();
        EXPECT_EQ(shownTime(w), QStringLiteral("00:00"));
        EXPECT_EQ(w->state(), CTimerWidget::Running);
        EXPECT_TRUE(w->countdown().isActive());
    }
    // No sound yet either: in a classroom it comes with the server's message, so everyone hears it
    // for the same end.
    EXPECT_EQ(w->player(), nullptr);
    inject(SignalEventType::TIMER_COMPLETE);
    EXPECT_EQ(w->state(), CTimerWidget::Complete);
    EXPECT_FALSE(w->countdown().isActive());
    EXPECT_NE(w->player(), nullptr);
}

// The one real-time case: three ticks of the 1000 ms countdown.
TEST_F(ClassTimer, RecordedRoomCountdownRunsInRealTime) {
    // A local timer sends nothing, so this window needs no connection.
    makeWindow(Role::Teacher, Lesson::Small, false);
    setRecordedRoom(true);
    TimerWindow* w = open(false);
    // The ticks lead from 3 to 2, 1 and 0, and in a recorded room the third one also ends the
    // timer.
    w->setSeconds(3);
    QElapsedTimer clock;
    clock.start();
    click(w, "start_button");
    ASSERT_TRUE(KtVoTest::waitFor([&] { return w->state() == CTimerWidget::Complete; }, 6000));
    // Coarse timers may fire up to 5 % early.
    EXPECT_GE(clock.elapsed(), 2850);
    // The upper limit is scaled by the test setup, as a busy machine delays ticks; the lower one
    // is not.
    EXPECT_LE(clock.elapsed(), KtVoTest::scaledMs(4500));
    EXPECT_EQ(shownTime(w), QStringLiteral("00:00"));
}

TEST_F(ClassTimer, DigitsTurnRedBelowSixSeconds) {
    makeWindow(Role::Teacher, Lesson::Small, false)->show();
    TimerWindow* w = open(true);
    // The last digit alone is enough to sample, as it holds ink in each row.
    QLabel* seconds = w->timerTool()->digits()[3]->contentLabel();
    const QColor red(239, 76, 79);
    // Paints the label and counts the pixels close to the colour. The limit of 20 below leaves
    // room for a few blended edge pixels of the other one.
    const auto inks = [&](const QColor& colour) {
        const QImage image = seconds->grab().toImage();
        return WidgetTest::pixelsNear(image, image.rect(), colour, 30);
    };
    // The border lies between 6 and 5. Both colours are checked in each row, so a digit that was
    // not painted at all fails too.
    struct Row {
        int seconds;
        bool red;
    } rows[] = {{300, false}, {6, false}, {5, true}, {0, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.seconds);
        w->setSeconds(r.seconds);
        EXPECT_EQ(inks(red) > 20, r.red);
        EXPECT_EQ(inks(Qt::white) > 20, !r.red);
    }
    // Stepped above 5 in the setting state: white again.
    w->setSeconds(5);
    ASSERT_TRUE(editable(w));
    // Adds ten seconds by the button, 5 to 15. The colour must follow a stepped digit as well as
    // setSeconds().
    w->timerTool()->digits()[2]->upButton()->click();
    EXPECT_EQ(shownTime(w), QStringLiteral("00:15"));
    EXPECT_LE(inks(red), 20);
    EXPECT_GT(inks(Qt::white), 20);
}

TEST_F(ClassTimer, PlacementFollowsTheAreaAndTheUser) {
    makeWindow(Role::Teacher, Lesson::Small, false);
    // At the origin and larger than the areas, so the expected points can be written as plain
    // global numbers.
    auto parent = WidgetTest::window(QRect(0, 0, 1920, 1200));
    parent->show();
    // 700 * 16 / 9 is about 1245, and half of the spare 355 pixels is 177 on the left. With the
    // starting offset of 25 the window opens at x = 202.
    const QRect wide(0, 0, 1600, 700);  // 16:9 limit (177, 0, 1245, 700)
    // The window starts 25 pixels right of and below the corner of the largest centred 16:9
    // rectangle. In 800 x 900 that is 450 high and begins at 225, so y is 250. A drag past the
    // edge is held inside: the window is 250 x 276, so the last place in the 1280 x 720 area is
    // 1380 - 250 = 1130 and 800 - 276 = 524.
    struct Row {
        const char* name;
        QRect area;
        QPoint drag;     // before the close; (0, 0): none
        QRect reopenIn;  // where it opens again
        QPoint opensAt;  // first, then after the drag and the reopening
        QPoint reopensAt;
    } rows[] = {
        {"16:9 area", QRect(100, 80, 1280, 720), QPoint(300, 200), QRect(100, 80, 1280, 720),
         QPoint(125, 105), QPoint(425, 305)},
        {"wider than 16:9", wide, QPoint(100, 50), wide, QPoint(202, 25), QPoint(302, 75)},
        {"taller than 16:9", QRect(0, 0, 800, 900), QPoint(0, 0), QRect(0, 0, 800, 900),
         QPoint(25, 250), QPoint(25, 250)},
        {"dragged to the right edge, reopened in a smaller area", QRect(100, 80, 1280, 720),
         QPoint(2000, 0), QRect(100, 80, 640, 360), QPoint(125, 105), QPoint(490, 105)},
        {"beyond the bottom right", QRect(100, 80, 1280, 720), QPoint(3000, 3000),
         QRect(100, 80, 1280, 720), QPoint(125, 105), QPoint(1130, 524)},
    };
    // A child of the window, or its own tool window when pages render themselves.
    CKtVoCore* core = CKtVoCore::instance();
    for (const bool ownWindow : {false, true})
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.name) + (ownWindow ? ", own window" : ", child"));
            // Read when the window is made, so it is on only around showTimer(). The reopened
            // window is a child in both passes, and its global place must still match.
            core->m_useCefSelfRendering = ownWindow;
            // Forgets the dragged place of the row before; closeTimer() alone keeps it, which the
            // reopening below depends on.
            manager()->reset();
            flushDeletes();
            manager()->showTimer(r.area, parent.get());
            core->m_useCefSelfRendering = false;
            TimerWindow* w = manager()->window();
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->parentWidget(), parent.get());
            EXPECT_EQ(w->isWindow(), ownWindow);
            EXPECT_EQ(globalTopLeft(w), r.opensAt);
            // The drag goes through real mouse events, so the limits of the move are tested along
            // with the remembered place.
            if (!r.drag.isNull()) drag(w, r.drag);
            manager()->closeTimer();
            flushDeletes();
            manager()->showTimer(r.reopenIn, parent.get());
            ASSERT_NE(manager()->window(), nullptr);
            // The remembered place is taken relative to the new area and then held inside it. In
            // the 640 wide area the right edge is 740, so x becomes 740 - 250 = 490.
            EXPECT_EQ(globalTopLeft(manager()->window()), r.reopensAt);
        }

    // The open window follows the area as it moves, and stays inside it.
    manager()->reset();
    const QRect area(100, 80, 1280, 720);
    manager()->showTimer(area, parent.get());
    TimerWindow* w = manager()->window();
    // The window keeps its offset and moves along: 125 + 40 and 105 + 30.
    CWebViewRectObserverManager::instance()->notifyWebViewRectChanged(area.translated(40, 30));
    EXPECT_EQ(globalTopLeft(w), QPoint(165, 135));
    // 4:3: the limit (-66, 0, 533, 300) is wider than the area; y is clamped.
    CWebViewRectObserverManager::instance()->notifyWebViewRectChanged(QRect(0, 0, 400, 300));
    EXPECT_EQ(globalTopLeft(w), QPoint(-41, 24));
    EXPECT_TRUE(w->limitRect().contains(QRect(globalTopLeft(w), w->size())));
    manager()->lowerTimer();
    EXPECT_EQ(manager()->window(), w);

    // Without a window each entry point does nothing.
    manager()->closeTimer();
    flushDeletes();
    // Kept for the comparison at the end: calls without a window must not overwrite the remembered
    // place.
    const QPoint offset = manager()->offset();
    manager()->closeTimer();
    manager()->lowerTimer();
    manager()->onTimerPauseAck(10);
    manager()->onTimerContinueAck(10);
    manager()->onTimerComplete();
    CWebViewRectObserverManager::instance()->notifyWebViewRectChanged(area);
    EXPECT_EQ(manager()->window(), nullptr);
    EXPECT_EQ(manager()->offset(), offset);
}

// The classroom lowers its tool windows whenever the stage changes: a timer
// that is a child of the window stays over the courseware page it counts
// on (lowered below its siblings it was under the page, unseen).
TEST_F(ClassTimer, ALoweredTimerStaysOverThePage) {
    makeWindow(Role::Teacher, Lesson::Small, false);
    auto parent = WidgetTest::window(QRect(0, 0, 1920, 1200));
    // A sibling of the timer below the same parent, standing in for the courseware page; its order
    // against the timer is what the case is about.
    auto* page = new QWidget(parent.get());
    page->setGeometry(100, 80, 1280, 720);
    parent->show();
    manager()->reset();
    flushDeletes();
    // The page's place is relative to its parent, while the manager wants global coordinates.
    manager()->showTimer(QRect(parent->mapToGlobal(page->pos()), page->size()), parent.get());
    TimerWindow* w = manager()->window();
    ASSERT_NE(w, nullptr);
    // childAt() finds children only, so the check below would mean nothing for a timer that is its
    // own window.
    ASSERT_FALSE(w->isWindow());
    manager()->lowerTimer();
    // Gives the topmost child at the timer's centre. That may be the timer or something inside it,
    // so both are accepted; the page or nothing at all fails.
    QWidget* shown = parent->childAt(w->geometry().center());
    EXPECT_TRUE(shown == w || w->isAncestorOf(shown))
        << (shown ? shown->metaObject()->className() : "nothing");
}

TEST_F(ClassTimer, BadServerInputIsLoggedAndLeavesTheWindow) {
    connectedWindow();
    // Two kinds of bad value are treated differently. A negative one is logged and read as 0, and
    // the message still takes effect. An unknown status or a time past 59:59 is logged and the
    // whole message is dropped, so a window stays as it was and none is made.
    struct Row {
        const char* name;
        bool window;  // one open, running at 02:00, before the input
        std::function<void()> input;
        const char* logged;  // the one line's code and field
        int state;           // -1: no window after
        const char* shown;
    } rows[] = {
        {"a status outside the table, no window", false,
         [this] {
             // Only the status is wrong here; both times are within range, so it alone must stop
             // the message.
             inject(SignalEventType::CURRENT_TIMER, QString(), 0, timerInfo("running", 60, 300));
         },
         "code 105 field timerStatus", -1, nullptr},
        {"an empty status, a window", true,
         [this] { inject(SignalEventType::CURRENT_TIMER, QString(), 0, timerInfo("", 60, 300)); },
         "code 105 field timerStatus", CTimerWidget::Running, "02:00"},
        {"negative remaining seconds", false,
         [this] { inject(SignalEventType::CURRENT_TIMER, QString(), 0, timerInfo("on", -5, 300)); },
         "code 105 field timerRemainSeconds", CTimerWidget::Running, "00:00"},
        {"remaining seconds past 59:59, no window", false,
         [this] {
             // Both times are past the limit, yet one line is expected and it names the remaining
             // seconds: the message is dropped at that field.
             inject(SignalEventType::CURRENT_TIMER, QString(), 0, timerInfo("pause", 3600, 3600));
         },
         "code 105 field timerRemainSeconds", -1, nullptr},
        {"remaining seconds past 59:59, a window", true,
         [this] {
             inject(SignalEventType::CURRENT_TIMER, QString(), 0, timerInfo("pause", 3600, 300));
         },
         "code 105 field timerRemainSeconds", CTimerWidget::Running, "02:00"},
        {"a negative duration", false,
         [this] {
             // The bad duration does not stop the restore: the window opens paused at the valid 60
             // seconds, shown as 01:00.
             inject(SignalEventType::CURRENT_TIMER, QString(), 0, timerInfo("pause", 60, -1));
         },
         "code 105 field timerSettingDuration", CTimerWidget::Paused, "01:00"},
        {"a duration past 59:59", true,
         [this] {
             // The remaining 60 seconds are valid, but a duration of 4000 seconds would be 66:40.
             // The message is dropped as a whole, so the window runs on at 02:00.
             inject(SignalEventType::CURRENT_TIMER, QString(), 0, timerInfo("pause", 60, 4000));
         },
         "code 105 field timerSettingDuration", CTimerWidget::Running, "02:00"},
        {"a negative pause acknowledgement", true,
         [this] { inject(SignalEventType::TIMER_PAUSE_ACK, QString(), -3); },
         "code 112 field remainTime", CTimerWidget::Running, "00:00"},
        {"a continue acknowledgement past 59:59", true,
         [this] { inject(SignalEventType::TIMER_CONTINUE_ACK, QString(), 3600); },
         "code 113 field remainTime", CTimerWidget::Running, "02:00"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        manager()->reset();
        flushDeletes();
        if (r.window) {
            // Brought to running with direct calls, so the setup sends nothing to the class.
            TimerWindow* w = open(true);
            w->setSeconds(120);
            w->run();
        }
        const size_t mark = serverMark();
        // Begins after the setup, so only lines caused by the input are counted.
        KtVoTest::LogCapture log;
        r.input();
        // Exactly one line: a bad message must not be silent and must not be reported twice.
        EXPECT_EQ(log.count(QStringLiteral("timer: code")), 1) << log.text().toStdString();
        EXPECT_TRUE(log.contains(QString::fromLatin1(r.logged))) << log.text().toStdString();
        TimerWindow* w = manager()->window();
        if (r.state < 0) {
            EXPECT_EQ(w, nullptr);
        } else {
            ASSERT_NE(w, nullptr);
            // An acknowledgement changes the digits but not the state, so the negative pause
            // answer leaves the timer running at 00:00.
            EXPECT_EQ(w->state(), r.state);
            EXPECT_EQ(shownTime(w), QString::fromLatin1(r.shown));
        }
        // Bad input is not answered: neither a dropped nor a corrected message makes the window
        // send to the class.
        EXPECT_TRUE(timerSent(mark).isEmpty());
    }
    // The negative duration was read as 0: Cancel shows it.
    manager()->reset();
    // In the table the paused window shows only its 60 remaining seconds. Cancel puts up the
    // stored duration, which makes the 0 visible.
    inject(SignalEventType::CURRENT_TIMER, QString(), 0, timerInfo("pause", 60, -1));
    ASSERT_NE(manager()->window(), nullptr);
    click(manager()->window(), "continue_cancel_button");
    EXPECT_EQ(shownTime(manager()->window()), QStringLiteral("00:00"));
}
