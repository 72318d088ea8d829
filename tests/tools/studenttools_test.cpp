// The student tool bar in a student's classroom: the timer mirror, eye
// protection on a fake display, the skin button, hands, lesson state, marks
// posted to the loopback service, and hover tips.
#include "toolstest.h"

#include "../../platform/gamma/gamma_fake.h"
#include "caitips.h"
#include "cgrouproommanager.h"
#include "testgrouproom.h"
#include "cstudenttoolswidget.h"
#include "handsanimationbutton.h"
#include "session/gammaramp.h"
#include "session/ktvocore.h"
#include "tipswidget.h"
#include "toastmessage.h"

#include <QApplication>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMediaPlayer>
#include <QPushButton>
#include <QSignalSpy>

using ClassroomTest::Lesson;
using ClassroomTest::Role;
using KtGlobal::ThemeColor;
using KtVoTest::HttpMatch;
using KtVoTest::HttpReply;

namespace {

// Each case opens a real classroom window as a student and drives the bar through its own slots
// and buttons. What follows is read from the widgets, from the ids the fixture tracked and from
// the events the test server received. A case sets the lesson's stage straight in the core and
// then calls updateLessonState(), because the bar takes up such a change only when told.
class StudentBar : public ToolsTest::ToolsFixture {
protected:
    // The drill room state and the AI tip texts live in process-wide singletons. They are reset
    // here, so a case that returns early on a failed ASSERT cannot hand them to the next one.
    void TearDown() override {
        KtVoTest::resetGroupRoom();
        CKtVoCore::instance()->m_aiTips = AiTips();
        ToolsFixture::TearDown();
    }
    // Null when the window could not be made, so callers assert on the result before they use it.
    // The window owns the bar; cases must not delete it.
    CStudentToolsWidget* bar(Lesson lesson = Lesson::Small) {
        CAulinMainWindow* w = connectedWindow(Role::Student, lesson);
        return w ? w->studentToolsWidget() : nullptr;
    }
    static CKtVoCore* core() { return CKtVoCore::instance(); }
    // A button that was never dimmed may carry no effect at all. That counts as fully opaque, so
    // 1.0 covers both cases.
    static qreal opacity(QWidget* w) {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
        return effect ? effect->opacity() : 1.0;
    }
    // Reads the dynamic property the labels are styled by, not pixels. A label without the
    // property gives an invalid variant, which converts to false and so to "grey".
    static QString colour(QLabel* label) { return label->property("signed").toBool() ? "red" : "grey"; }
    // The toasts on show go, so a case reads only its own.
    static void dropToasts() {
        // deleteLater() only queues the deletion, so the pointers in the list stay valid while the
        // loop runs.
        for (QWidget* w : QApplication::allWidgets())
            if (qobject_cast<CToastMessage*>(w)) w->deleteLater();
        // Runs the queued deletions now; otherwise the old toasts would still be found by the next
        // toasts() call.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Looks through the whole window, so it finds a tip wherever it hangs below it. The AI case
    // reads the newest tip as the last of this list.
    QList<CAiTips*> aiTips() const { return window()->findChildren<CAiTips*>(); }
    // Counts exact name matches since the mark `from`; each comparison adds 0 or 1. Used to prove
    // that an event was not sent.
    int served(const std::string& name, size_t from) const {
        int n = 0;
        for (const std::string& e : serverEvents(from)) n += e == name;
        return n;
    }
};

}  // namespace

// Ticks are made by calling onTimerTimeout() directly, so the case checks the countdown's interval
// but does not wait for it.
TEST_F(StudentBar, TimerMirror) {
    CStudentToolsWidget* b = bar();
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->timerBox()->isHidden());
    EXPECT_EQ(b->timerText()->text(), QStringLiteral("00:00"));
    // Six seconds in the normal colour; the tick to 5 turns both red.
    b->startTimer(6);
    EXPECT_EQ(b->timerBox()->size(), QSize(75, 26));
    EXPECT_EQ(b->timerText()->text(), QStringLiteral("00:06"));
    EXPECT_EQ(colour(b->timerIcon()) + colour(b->timerText()), QStringLiteral("greygrey"));
    EXPECT_TRUE(b->countdown().isActive());
    EXPECT_EQ(b->countdown().interval(), 1000);
    b->onTimerTimeout();
    EXPECT_EQ(b->timerText()->text(), QStringLiteral("00:05"));
    EXPECT_EQ(colour(b->timerIcon()) + colour(b->timerText()), QStringLiteral("redred"));
    // Five of these ticks take 00:05 down to 00:00; the sixth finds it there already. The text
    // must stay at zero and the countdown must have stopped.
    for (int i = 0; i < 6; ++i) b->onTimerTimeout();
    EXPECT_EQ(b->timerText()->text(), QStringLiteral("00:00"));
    EXPECT_FALSE(b->countdown().isActive());
    // Running out makes no player: the sound belongs to playTimerSound(), tried at the end. The
    // box also stays on show at 00:00 until it is closed or the sound is played.
    EXPECT_EQ(b->endPlayer(), nullptr);  // silent
    EXPECT_FALSE(b->timerBox()->isHidden());

    // 125 seconds are 2 * 60 + 5, so "02:05". 3725 are 3600 + 2 * 60 + 5, which adds an hour part
    // without widening the box. Seconds below zero show as 00:00. The rows run on one bar, so
    // "start" after "pause" also proves that the paused suffix goes and the width falls back from
    // 115 to 75.
    struct Row {
        const char* name;
        bool pause;
        int seconds;
        const char* text;
        int width;
    } rows[] = {
        {"pause", true, 125, "02:05 暂停中", 115},
        {"start", false, 125, "02:05", 75},
        {"hours", false, 3725, "01:02:05", 75},
        {"negative seconds", false, -4, "00:00", 75},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.pause ? b->pauseTimer(row.seconds) : b->startTimer(row.seconds);
        EXPECT_EQ(b->timerText()->text(), QString::fromUtf8(row.text));
        EXPECT_EQ(b->timerBox()->width(), row.width);
        // Pausing stops the countdown and starting runs it, even for the row that starts below
        // zero.
        EXPECT_EQ(b->countdown().isActive(), !row.pause);
    }
    // Started again first, so that closing has a visible box and an active countdown to undo.
    b->startTimer(30);
    b->closeTimer();
    EXPECT_TRUE(b->timerBox()->isHidden());
    EXPECT_FALSE(b->countdown().isActive());
    b->startTimer(30);
    // Playing the sound ends the mirror as well: the box is hidden and the player is made at this
    // point. Only the requested address is compared, so the case does not depend on the tone being
    // heard.
    b->playTimerSound();
    EXPECT_TRUE(b->timerBox()->isHidden());
    ASSERT_TRUE(b->endPlayer());
    EXPECT_EQ(b->endPlayer()->media().request().url().toString(),
              QStringLiteral("qrc:/res/audio/timerding.mp3"));
}

TEST_F(StudentBar, EyeProtectionOnTheFakeDisplay) {
    // Shared between the case and each platform object the factory makes, so the case can read the
    // ramp whatever the lifetime of those objects.
    auto display = std::make_shared<KtVoGamma::FakeDisplay>();
    KtVoCore::Internal::setGammaPlatformFactoryForTests(
        [display] { return std::make_unique<KtVoGamma::FakeGammaPlatform>(display); });
    // The saved ramp outlives a single case. Cleared first, so that switching off gives back this
    // display's ramp and not one from before.
    KtVoCore::Internal::resetSavedGammaRampForTests();
    // Set before the bar is made, so that the button starts unchecked.
    core()->m_eyeProtection = false;
    CStudentToolsWidget* b = bar();
    ASSERT_TRUE(b);
    // Opening the window may track ids of its own; only those of the clicks below are to be
    // compared.
    clearTracked();
    QPushButton* eye = b->eyeProtectionButton();
    EXPECT_FALSE(eye->isChecked());
    eye->click();
    EXPECT_TRUE(core()->isEyeProtectionModeEnabled());
    // With protection on, a ramp entry is its index times 178: entry 100 becomes 17800 and blue's
    // last one 45390. Red and blue are sampled at different indexes to show the same factor in
    // both.
    EXPECT_EQ(display->current.red[100], 100 * 178);
    EXPECT_EQ(display->current.blue[255], 255 * 178);
    eye->click();
    EXPECT_FALSE(core()->isEyeProtectionModeEnabled());
    // Off gives back the ramp the display had before.
    EXPECT_EQ(display->current.green[100], KtVoGamma::FakeDisplay::identity().green[100]);
    // One id for each click, in click order: the first for on, the second for off.
    EXPECT_EQ(trackedIds(), (QStringList{"eyeon", "eyeof"}));
    // A display that refuses: the button keeps the click's state, no message.
    display->refuseSet = true;
    eye->click();
    EXPECT_TRUE(eye->isChecked());
    // The button and the core differ here: the button is checked while the mode stays off, since
    // the core follows what the display accepted.
    EXPECT_FALSE(core()->isEyeProtectionModeEnabled());
    EXPECT_TRUE(toasts().isEmpty());
    // An empty factory takes away the fake one, and with it the lambda's hold on this display. The
    // saved ramp and the flag go too, as later cases share the same core.
    KtVoCore::Internal::setGammaPlatformFactoryForTests({});
    KtVoCore::Internal::resetSavedGammaRampForTests();
    core()->m_eyeProtection = false;
}

// Changing the theme in the core does not by itself reach the bar in this case; updateTheme()
// after each change shows or hides the button and sets its icon.
TEST_F(StudentBar, GroupThemeHidesTheSkinButton) {
    CStudentToolsWidget* b = bar();
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->skinButton()->isHidden());
    core()->changeAppTheme(ThemeColor::GROUP, -1, false);
    b->updateTheme();
    EXPECT_TRUE(b->skinButton()->isHidden());
    core()->changeAppTheme(ThemeColor::BLUE, -1, false);
    b->updateTheme();
    EXPECT_FALSE(b->skinButton()->isHidden());
    // The icon comes from the theme now in the app config, so it is compared with the core's value
    // and not with a fixed path.
    EXPECT_TRUE(b->skinButton()->styleSheet().contains(core()->m_appConfig.appTheme.skinIcon));
    // The theme belongs to the core and outlives the window, so the case leaves BLACK behind for
    // the ones that follow.
    core()->changeAppTheme(ThemeColor::BLACK, -1, false);
}

// The chooser is made on the first click and kept. Later clicks only hide it or show it again, so
// its pointer must stay the same.
TEST_F(StudentBar, SkinButtonOpensTheChooserOnce) {
    ASSERT_TRUE(startHttp());
    CStudentToolsWidget* b = bar();
    ASSERT_TRUE(b);
    clearTracked();
    b->onBtSkinClicked();
    CSkinPeelerWidget* chooser = b->skinPeeler();
    ASSERT_TRUE(chooser);
    EXPECT_TRUE(chooser->isVisible());
    const QPoint at = b->skinButton()->mapToGlobal(QPoint(0, 0));
    // In global coordinates: 26 / 2 - 35 puts it 22 pixels left of the button's left edge, and its
    // bottom overlaps the button's top by 10 pixels.
    EXPECT_EQ(chooser->pos(), at + QPoint(26 / 2 - 35, -chooser->height() + 10));
    EXPECT_EQ(trackedIds(), QStringList{"hufu"});
    b->onBtSkinClicked();  // shown: closes
    EXPECT_FALSE(chooser->isVisible());
    clearTracked();
    b->onBtSkinClicked();  // hidden: the same one again
    EXPECT_EQ(b->skinPeeler(), chooser);
    EXPECT_TRUE(chooser->isVisible());
    // Only the first opening was tracked; showing the kept chooser again adds nothing.
    EXPECT_TRUE(trackedIds().isEmpty());
    // Its downloads end in the classroom's toast.
    emit chooser->sigDownloadFinished(true);
    emit chooser->sigDownloadFinished(false);
    ClassroomFixture::pump(50);
    QStringList shown = toasts();
    // Sorted because the order in which the toasts are found is not part of what is checked.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"下载失败", "下载成功，请点击使用"}));
}

// The skin and hands buttons stay clickable in an AI lesson but carry a lock badge, and a click
// opens a tip in place of the usual action.
TEST_F(StudentBar, AiLessonShowsTipsInsteadOfHandsAndSkins) {
    CStudentToolsWidget* b = bar(Lesson::Ai);
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->skinButton()->findChild<QPushButton*>("lockBadge"));
    EXPECT_TRUE(b->handsUpButton()->findChild<QPushButton*>("lockBadge"));
    // The hands button is enabled only once the lesson has started, and click() on a disabled
    // button does nothing, so no tip would appear.
    core()->m_courseInfo.realmStage = QStringLiteral("LESSON_STARTED");
    b->updateLessonState();
    const size_t mark = serverMark();
    b->handsUpButton()->click();
    QList<CAiTips*> tips = aiTips();
    ASSERT_EQ(tips.size(), 1);
    EXPECT_EQ(tips.first()->label()->text(),
              QStringLiteral("AI课不支持「举手上台」功能哦，购买正价课即可解锁全部课程功能～"));
    // The case set no text for this tip. After the click the core holds the same text as the
    // label.
    EXPECT_EQ(core()->m_aiTips.handsUpTip, tips.first()->label()->text());
    // 26 / 2 - 25 gives 12 pixels to the left of the button's corner, and the tip starts 86 above
    // it.
    EXPECT_EQ(tips.first()->pos(),
              b->handsUpButton()->mapToGlobal(QPoint(0, 0)) + QPoint(26 / 2 - 25, -86));
    // A text already held by the core is shown as it is.
    core()->m_aiTips.switchThemeTip = QStringLiteral("换肤要买正价课");
    b->skinButton()->click();
    tips = aiTips();
    // The first tip is still there: opening the second does not replace it.
    ASSERT_EQ(tips.size(), 2);
    EXPECT_EQ(tips.last()->label()->text(), QStringLiteral("换肤要买正价课"));
    // Null, not merely hidden: the locked button stops before a chooser is made.
    EXPECT_EQ(b->skinPeeler(), nullptr);
    // Gives an event sent by mistake time to arrive. Without the wait the count of 0 would prove
    // little.
    pump(200);
    EXPECT_EQ(served("hands_up", mark), 0);
}

// Two separate steps: a click only sends the request, while showHandsUp() and showHandsDown()
// change what the bar shows. The case calls them itself, in place of the server's answer.
TEST_F(StudentBar, HandsReachTheServerAndTheBarShowsThem) {
    CStudentToolsWidget* b = bar();
    ASSERT_TRUE(b);
    core()->m_courseInfo.realmStage = QStringLiteral("LESSON_STARTED");
    b->updateLessonState();
    size_t mark = serverMark();
    b->handsUpButton()->click();
    ASSERT_TRUE(waitServerEvent("hands_up", mark));
    EXPECT_FALSE(b->handsUpButton()->isHidden());  // only the server's answer raises it
    clearTracked();
    // Taken while the button is still shown, as showHandsUp() hides it. The hands-down button is
    // compared with this place, with three pixels of slack to the left.
    const QPoint at = b->handsUpButton()->mapTo(b, QPoint(0, 0));
    EXPECT_TRUE(b->showHandsUp());
    EXPECT_TRUE(b->handsUpButton()->isHidden());
    EXPECT_FALSE(b->handsDownButton()->isHidden());
    EXPECT_TRUE(b->handsDownButton()->isAnimating());
    EXPECT_EQ(b->handsDownButton()->pos().x() >= at.x() - 3, true);
    EXPECT_EQ(trackedIds(), QStringList{"ruhd"});
    clearTracked();
    // A new mark, so that the wait below can be met only by an event after this click.
    mark = serverMark();
    b->handsDownButton()->click();
    ASSERT_TRUE(waitServerEvent("hands_down", mark));
    b->showHandsDown();
    EXPECT_FALSE(b->handsDownButton()->isAnimating());
    EXPECT_TRUE(b->handsDownButton()->isHidden());
    EXPECT_FALSE(b->handsUpButton()->isHidden());
    EXPECT_EQ(trackedIds(), QStringList{"rdhd"});
    // Not a student: no hand.
    clearTracked();
    core()->m_loginInfo.selfUser.role = QStringLiteral("TEACHER");
    // A second bar on the same window, now that the user's role is no longer student. It lives on
    // the stack and is destroyed at the end of the case, which takes it out of the window's
    // children first.
    CStudentToolsWidget other(window());
    EXPECT_FALSE(other.showHandsUp());
    EXPECT_TRUE(other.handsDownButton()->isHidden());
    EXPECT_TRUE(trackedIds().isEmpty());
}

// The bar reads three things: the stage, the progress and the drill room. Each row sets them all
// and then calls updateLessonState(), so no row depends on the one before.
TEST_F(StudentBar, LessonStateEnablesTheButtons) {
    ASSERT_TRUE(startHttp());
    CStudentToolsWidget* b = bar();
    ASSERT_TRUE(b);
    // None: no drill room is open. Outside: one is open but the student is not in it. Inside: the
    // student is in it.
    enum Room { None, Outside, Inside };
    // A started stage is needed by all three buttons and is enough for grab. Hands also needs the
    // student not to be outside an open drill room; mark needs that and IN_LESSON as well. So the
    // Outside row leaves grab alone enabled.
    struct Row {
        const char* stage;
        const char* progress;
        Room room;
        bool hands, grab, mark;
    } rows[] = {
        {"LESSON_NOT_START", "PRE_LESSON", None, false, false, false},
        {"LESSON_STARTED", "PRE_LESSON", None, true, true, false},
        {"LESSON_STARTED", "IN_LESSON", None, true, true, true},
        {"LESSON_NOT_START", "IN_LESSON", None, false, false, false},
        {"LESSON_STARTED", "IN_LESSON", Outside, false, true, false},
        {"LESSON_STARTED", "IN_LESSON", Inside, true, true, true},
        {"LESSON_NOT_START", "IN_LESSON", Inside, false, false, false},
    };
    // Makes the chooser before the loop, which uses skinPeeler() without a null check.
    b->onBtSkinClicked();
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.stage) + " " + row.progress + " " + std::to_string(row.room));
        core()->m_courseInfo.realmStage = QString::fromLatin1(row.stage);
        core()->m_courseInfo.progress = QString::fromLatin1(row.progress);
        CGroupRoomManager::instance()->setDrillRoomOpened(row.room != None);
        CGroupRoomManager::instance()->setInDrillRoom(row.room == Inside);
        // The Inside row closes the chooser. Opened again here, each row starts with it visible,
        // and the last check sees only this row's effect.
        if (b->skinPeeler()->isHidden()) b->onBtSkinClicked();
        b->updateLessonState();
        const struct {
            QPushButton* button;
            bool enabled;
        } checks[] = {{b->handsUpButton(), row.hands}, {b->grabButton(), row.grab},
                      {b->markButton(), row.mark}};
        for (const auto& c : checks) {
            EXPECT_EQ(c.button->isEnabled(), c.enabled) << c.button->objectName().toStdString();
            EXPECT_NEAR(opacity(c.button), c.enabled ? 1.0 : 0.3, 1e-6);
        }
        EXPECT_TRUE(b->eyeProtectionButton()->isEnabled());
        EXPECT_TRUE(b->skinButton()->isEnabled());
        // Entering the drill room closes an open chooser, though the skin button itself stays
        // enabled.
        EXPECT_EQ(b->skinPeeler()->isVisible(), row.room != Inside);
    }
}

// The posted mark (a real window grab) is in the Xvfb suite.
TEST_F(StudentBar, MarksAnswersAndAMarkNotPosted) {
    CStudentToolsWidget* b = bar();
    ASSERT_TRUE(b);
    core()->m_courseInfo.realmStage = QStringLiteral("LESSON_STARTED");
    core()->m_courseInfo.progress = QStringLiteral("IN_LESSON");
    b->updateLessonState();
    // A click on a disabled button does nothing, so the last part of the case would have nothing
    // to show.
    ASSERT_TRUE(b->markButton()->isEnabled());
    // The answers, each deleting its picture.
    struct Row {
        bool success;
        const char* message;
        const char* toast;
    } rows[] = {
        {true, "", "标记成功,可在回放中查看"},
        {false, "HTTP Server error 500", "网络错误，请稍后重试！"},
        {false, "a\r\nb", "ab"},
        {false, "", "标记失败"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        // The toasts of the row before would otherwise join the list, which must hold exactly one
        // entry.
        dropToasts();
        const QString picture = KtVoTest::tempRoot() + "/mark-row.png";
        QFile f(picture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Not a real picture: the answer only has to delete the file, whether the mark succeeded
        // or failed.
        f.write("png");
        f.close();
        b->onAddTagFinished(row.success, QString::fromUtf8(row.message), picture);
        EXPECT_FALSE(QFile::exists(picture));
        EXPECT_EQ(toasts(), QStringList{QString::fromUtf8(row.toast)});
    }
    // The offscreen window gives no picture: not posted.
    dropToasts();
    clearTracked();
    // The failed grab still tracks the click, with its state as false, and shows the same toast as
    // a failure without a message.
    b->markButton()->click();
    EXPECT_EQ(trackedParams(QStringLiteral("rcwmk")).value("state"),
              QStringLiteral("jsonbool|false"));
    EXPECT_EQ(toasts(), QStringList{"标记失败"});
}

TEST_F(StudentBar, HoverTipsSitCentredAboveTheirButton) {
    CStudentToolsWidget* b = bar();
    ASSERT_TRUE(b);
    // Raises the hand first, because the hands-up and hands-down buttons replace each other. The
    // hands-up tip is tried at the end, after lowering it.
    b->showHandsUp();
    struct Row {
        QWidget* button;
        const char* text;
    } rows[] = {{b->eyeProtectionButton(), "护眼"}, {b->skinButton(), "换肤"},
                {b->handsDownButton(), "取消举手"}, {b->markButton(), "标记"},
                {b->grabButton(), "截图"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // Sent straight to the button, so the tip does not depend on where the cursor is.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(row.button, &enter);
        CTipsWidget* tip = b->tipsWidget();
        ASSERT_TRUE(tip);
        EXPECT_EQ(tip->textLabel()->text(), QString::fromUtf8(row.text));
        const QPoint top = row.button->mapToGlobal(QPoint(0, 0));
        // A 26 pixel button under a 60 pixel tip puts the tip 30 - 13 = 17 pixels to the left of
        // the button, with the tip's bottom on the button's top edge. The widths are halved
        // separately, so keep that order for odd sizes.
        EXPECT_EQ(tip->pos(), top - QPoint(tip->width() / 2 - row.button->width() / 2, tip->height()));
        QPointer<CTipsWidget> gone(tip);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(row.button, &leave);
        // The bar forgets the tip at once, but the object itself is deleted later. The QPointer
        // turns null only after the queued deletions have run.
        EXPECT_EQ(b->tipsWidget(), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(gone.isNull());
    }
    b->showHandsDown();
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(b->handsUpButton(), &enter);
    ASSERT_TRUE(b->tipsWidget());
    EXPECT_EQ(b->tipsWidget()->textLabel()->text(), QStringLiteral("举手"));
}
