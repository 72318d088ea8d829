// Where the manager puts the five windows in an area, how far they may be
// dragged, what hiding and closing leave behind, and the operations on
// windows that do not exist.
#include "quiztest.h"

#include "canswermachinemanager.h"
#include "canswerpanel.h"
#include "cpanelbar.h"
#include "cpublishpanel.h"
#include "formanswerresult.h"
#include "formquestionsetting.h"
#include "session/ktvocore.h"
#include "uifeatures.h"

#include <QPointer>

using namespace QuizTest;

namespace {

// The origin is away from (0, 0), so mixing up global and area-relative coordinates shows in the
// results. QRect::right() is 1379 and bottom() is 769, one less than the real edges 1380 and 770,
// hence the "+ 1" wherever an edge is needed below.
const QRect kArea(100, 50, 1280, 720);

class QuizPlacement : public QuizFixture {
protected:
    // Reads the widget's present size, so it has to be called after the window got its final size.
    // The area is in global coordinates, and an odd remainder rounds down.
    static QPoint centred(const QWidget* w, const QRect& area) {
        return QPoint(area.x() + (area.width() - w->width()) / 2,
                      area.y() + (area.height() - w->height()) / 2);
    }
    // Drags by the strip (10 px below the top) by `step`; returns the new place.
    static QPoint dragBy(QWidget* w, const QPoint& step) {
        // The grip is worked out from where the window is now, so consecutive drags add up, each
        // starting where the last one ended.
        const QPoint grip = globalPos(w) + QPoint(w->width() / 2, 10);
        drag(w, grip, grip + step);
        return globalPos(w);
    }
};

}  // namespace

TEST_F(QuizPlacement, TeacherWindowsCentredAndKeptInTheArea) {
    CAulinMainWindow* owner = teacherWindow(false);
    struct Window {
        const char* name;
        // Opens the window and hands back what the manager then holds, null if nothing was made.
        std::function<QWidget*()> show;
    } windows[] = {
        {"setting",
         [&]() -> QWidget* {
             manager()->showQuestionSetting(kArea, QuestionCategory::SINGLE, owner);
             return setting();
         }},
        {"result",
         [&]() -> QWidget* {
             manager()->showAnswerResult(kArea, AnswerState::ANSWERING, owner);
             return manager()->answerResult();
         }},
    };
    for (const Window& window : windows) {
        SCOPED_TRACE(window.name);
        QWidget* w = window.show();
        ASSERT_TRUE(w);
        ASSERT_TRUE(w->isVisible());
        const QPoint start = centred(w, kArea);
        // The drags below compute their targets from this start, so a wrong first place fails here
        // before it blurs the limits.
        EXPECT_EQ(globalPos(w), start);
        struct Drag {
            // The rows are one continuous journey and depend on their order. Sideways and
            // downwards 100 px of the window must stay inside the area: far right stops at x =
            // 1380 - 100 = 1280, far down at y = 770 - 100 = 670. Upwards the top edge stops at
            // the area's top, 50, so the strip stays reachable. The last row starts from (1280,
            // 50) and lands on (780, 250), showing that a window held at a limit moves freely
            // again.
            const char* where;
            QPoint step;
            QPoint at;
        } drags[] = {
            {"far left", QPoint(-3000, 0), QPoint(kArea.x() + 100 - w->width(), start.y())},
            {"far right", QPoint(6000, 0), QPoint(kArea.right() + 1 - 100, start.y())},
            {"far down", QPoint(0, 3000),
             QPoint(kArea.right() + 1 - 100, kArea.bottom() + 1 - 100)},
            {"far up", QPoint(0, -6000), QPoint(kArea.right() + 1 - 100, kArea.y())},
            {"inside", QPoint(-500, 200), QPoint(kArea.right() + 1 - 600, kArea.y() + 200)},
        };
        for (const Drag& d : drags) EXPECT_EQ(dragBy(w, d.step), d.at) << d.where;
    }
}

TEST_F(QuizPlacement, AnAiLessonTutorCannotDragTheSetting) {
    // Has to be set before makeWindow below; the course progress is part of what the assertion on
    // isAILessonTutor() depends on.
    beforeWindow = [] {
        CKtVoCore::instance()->m_courseInfo.progress = QStringLiteral("IN_LESSON");
    };
    CAulinMainWindow* owner =
        makeWindow(ClassroomTest::Role::Tutor, ClassroomTest::Lesson::Ai, false);
    owner->show();
    // Without this check a window in an ordinary role would make the drag results below
    // meaningless.
    ASSERT_TRUE(CKtVoCore::instance()->isAILessonTutor());
    manager()->showQuestionSetting(kArea, QuestionCategory::SINGLE, owner);
    manager()->showAnswerResult(kArea, AnswerState::ANSWERING, owner);
    QWidget* form = setting();
    QWidget* result = manager()->answerResult();
    ASSERT_TRUE(form && result);
    const QPoint formAt = globalPos(form);
    // The same small step is tried on both windows. The result window follows it, which proves
    // that the simulated drag works and that the setting stays put because of the role.
    EXPECT_EQ(dragBy(form, QPoint(-40, 30)), formAt);
    const QPoint resultAt = globalPos(result);
    EXPECT_EQ(dragBy(result, QPoint(-40, 30)), resultAt + QPoint(-40, 30));
}

TEST_F(QuizPlacement, StudentWindowsSitInTheirBand) {
    CAulinMainWindow* owner = teacherWindow(false);
    manager()->showAnswerPanel(kArea, 0, owner);
    manager()->showPublishPanel(kArea, 3, owner);
    manager()->showPanelBar(kArea, PanelType::PUBLISH_PANEL, QStringLiteral("答题"), owner);
    CAnswerPanel* panel = manager()->answerPanel();
    CPublishPanel* published = manager()->publishPanel();
    CPanelBar* bar = manager()->panelBar();
    ASSERT_TRUE(panel && published && bar);
    // Page 0 was asked for and page 1 is shown, while the published panel keeps the 3 it was
    // given, with no question in the session.
    EXPECT_EQ(panel->currentIndex(), 1);
    EXPECT_EQ(published->currentIndex(), 3);
    EXPECT_EQ(bar->panelState(), PanelType::PUBLISH_PANEL);
    EXPECT_EQ(bar->title(), QStringLiteral("答题"));
    EXPECT_EQ(panel->size(), QSize(420, 140));
    // Centred across, with 30 px left under the panel: x = 100 + 430 = 530, y = 770 - 140 - 30 =
    // 600.
    EXPECT_EQ(globalPos(panel), QPoint(100 + (1280 - 420) / 2, 50 + 720 - 140 - 30));
    EXPECT_EQ(globalPos(published), QPoint(100 + (1280 - 400) / 2, 50 + 720 - 150 - 30));
    // The bar hangs from the top edge of the area instead: x = 100 + 595 = 695, y = 50.
    EXPECT_EQ(globalPos(bar), QPoint(100 + (1280 - 90) / 2, 50));
    // The panels have no drag strip.
    EXPECT_EQ(dragBy(panel, QPoint(0, -50)), globalPos(panel));

    // A wider panel is centred again in its band.
    panel->setFixedWidth(603);
    // Changing the width leaves the left edge where it was, so the manager must be told to centre
    // again. The odd width also checks the rounding: (1280 - 603) / 2 = 338, so x = 438.
    manager()->recenterAnswerPanel();
    EXPECT_EQ(globalPos(panel), QPoint(100 + (1280 - 603) / 2, 50 + 720 - 140 - 30));

    // A second show places the same panel afresh in a new area.
    const QRect moved(300, 80, 800, 600);
    manager()->showAnswerPanel(moved, 2, owner);
    EXPECT_EQ(manager()->answerPanel(), panel);
    // The width of 603 set above is still in force because the panel is reused: x = 300 + 98 =
    // 398, y = 680 - 170 = 510.
    EXPECT_EQ(globalPos(panel), QPoint(300 + (800 - 603) / 2, 80 + 600 - 140 - 30));

    // Closed ones are gone; the next show makes a new one.
    QPointer<CPublishPanel> oldPublished = published;
    QPointer<CAnswerPanel> oldPanel = panel;
    manager()->closePublishPanel();
    manager()->closeAnswerPanel();
    // The manager must forget the panel at once, even before the pending deletions are run by
    // flush().
    EXPECT_EQ(manager()->publishPanel(), nullptr);
    flush();
    EXPECT_TRUE(oldPublished.isNull());
    EXPECT_TRUE(oldPanel.isNull());
    manager()->showPublishPanel(moved, 1, owner);
    ASSERT_TRUE(manager()->publishPanel());
    EXPECT_EQ(globalPos(manager()->publishPanel()),
              QPoint(300 + (800 - 400) / 2, 80 + 600 - 150 - 30));
}

TEST_F(QuizPlacement, HidingTheResultKeepsItDiscardingMakesANewOne) {
    CAulinMainWindow* owner = teacherWindow(false);
    Uifeatures* hub = Uifeatures::instance();
    // From here on the windows are driven by the hub's signals, which carry no area; the expected
    // one is the owner's own window rectangle.
    emit hub->sigShowAnswerResult(true, AnswerState::ANSWERING);
    QPointer<FormAnswerResult> first = manager()->answerResult();
    ASSERT_TRUE(first);
    const QRect area = owner->globalWindowRect();
    EXPECT_EQ(globalPos(first), centred(first, area));
    // Moved off the centre on purpose, so that a kept place can be told from a fresh centring.
    first->move(first->pos() + QPoint(-60, 40));
    const QPoint moved = first->pos();

    emit hub->sigShowAnswerResult(false, AnswerState::CLOSED);
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(manager()->isAnswerResultVisible());
    emit hub->sigShowAnswerResult(true, AnswerState::ENDED);
    // Closing only hid the window: the same object comes back, at the place it was dragged to.
    EXPECT_EQ(manager()->answerResult(), first.data());
    EXPECT_TRUE(manager()->isAnswerResultVisible());
    EXPECT_EQ(first->pos(), moved);

    // Shown while the classroom is away, it comes with it; shown and closed
    // while it is away, it stays closed when it is back.
    for (bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "shown");
        owner->hide();
        emit hub->sigShowAnswerResult(true, AnswerState::PUBLISHED);
        EXPECT_FALSE(manager()->isAnswerResultVisible());
        if (closed) emit hub->sigShowAnswerResult(false, AnswerState::CLOSED);
        owner->show();
        EXPECT_EQ(manager()->answerResult(), first.data());
        EXPECT_EQ(manager()->isAnswerResultVisible(), !closed);
    }

    // Unlike CLOSED, DISCARD drops the object, here while it is already hidden. The next show then
    // starts centred, with the dragged place forgotten.
    emit hub->sigShowAnswerResult(false, AnswerState::DISCARD);
    EXPECT_EQ(manager()->answerResult(), nullptr);
    flush();
    EXPECT_TRUE(first.isNull());
    emit hub->sigShowAnswerResult(true, AnswerState::IDLE);
    FormAnswerResult* second = manager()->answerResult();
    ASSERT_TRUE(second);
    EXPECT_EQ(globalPos(second), centred(second, area));
}

TEST_F(QuizPlacement, OperationsOnAbsentWindowsAreSilent) {
    // Only the classroom window exists; no quiz window is opened in this test.
    teacherWindow(false);
    CAnswerMachineManager* m = manager();
    m->closeQuestionSetting();
    m->closeAnswerResult();
    m->releaseAnswerResult();
    m->endAnswerResult();
    m->closeAnswerPanel();
    m->saveAnswerPanelDraft();
    m->raiseAnswerPanel();
    m->recenterAnswerPanel();
    m->closePublishPanel();
    m->closePanelBar();
    m->lowerQuestionSetting();
    m->lowerAnswerResult();
    m->lowerAnswerPanel();
    m->lowerPublishPanel();
    m->lowerPanelBar();
    m->pauseRecAnswerTiming(true);
    m->setRecAnswerEnabled(true);
    m->endRecAnswer();
    // None of the calls above may create a window as a side effect.
    EXPECT_FALSE(m->isAnswerResultVisible());
    EXPECT_FALSE(m->questionSetting() || m->answerResult() || m->answerPanel() ||
                 m->publishPanel() || m->panelBar());
}

// The manager registers the quiz enums by name, for the string-based queued
// connections of the classroom.
TEST_F(QuizPlacement, TheManagerRegistersTheQuizEnumsByName) {
    // Fetching the instance first makes sure the manager exists before the names are looked up.
    CAnswerMachineManager::instance();
    for (const char* name : {"AnswerState", "QuestionCategory", "CompeteStatus", "PanelType"})
        EXPECT_NE(QMetaType::type(name), QMetaType::UnknownType) << name;
}
