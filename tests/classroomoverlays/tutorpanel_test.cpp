// The tutor's bar: the answer button through its states, the roster button,
// and the roster click with and without a classroom window.
#include "answerformbtn.h"
#include "classroomwindowdouble.h"
#include "ctutorinlessontoolpanel.h"
#include "overlaytest.h"
#include "session/ktvocore.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

using namespace OverlayTest;

// A classroom window as the classroom area declares it, with its roster.
class RosterWindow : public CAulinMainWindow {
    Q_OBJECT

public:
    // The argument of each call in order, so a test can check both how often the roster was asked
    // for and with what value.
    QList<bool> rosterCalls;

    void showMusterRoster(bool show) override { rosterCalls << show; }
};

namespace {

// Gives each test a shown bar of known width. The bar is destroyed before the core's window
// pointer is cleared, and the pointer is cleared because the core outlives the test.
class TutorBar : public ::testing::Test {
protected:
    void SetUp() override {
        startTracking();
        m_bar = std::make_unique<CTutorInLessonToolPanel>();
        m_bar->resize(400, 40);
        // The bar has to be on screen, as the tests use isVisible() and the laid-out geometry.
        m_bar->show();
    }
    void TearDown() override {
        m_bar.reset();
        CKtVoCore::instance()->m_mainWindow = nullptr;
        drain();
    }
    std::unique_ptr<CTutorInLessonToolPanel> m_bar;
};

}  // namespace

TEST_F(TutorBar, BuiltWithBothButtons) {
    AnswerFormBtn* answer = m_bar->answerButton();
    QPushButton* roster = m_bar->musterRosterButton();
    ASSERT_TRUE(answer && roster);
    EXPECT_EQ(answer->objectName(), "answer_machine_button");
    EXPECT_EQ(roster->objectName(), "tutor_muster_roster_button");
    // The answer button stays hidden until a state calls for it, although it already carries look
    // "1".
    EXPECT_FALSE(answer->isVisible());
    EXPECT_FALSE(answer->isActive());
    EXPECT_EQ(answer->property("state").toString(), "1");
    EXPECT_EQ(roster->text(), "Muster Roster");
    EXPECT_EQ(roster->size(), QSize(60, 26));
    EXPECT_EQ(roster->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(m_bar->windowFlags() & Qt::FramelessWindowHint);
    // The buttons sit at the right end, 10 px in.
    EXPECT_EQ(roster->geometry().right(), m_bar->width() - 10 - 1);
}

TEST_F(TutorBar, AnswerStates) {
    // What the button must look like after one call: "look" is its "state" property, and "active"
    // also decides whether the dot shows.
    struct Step {
        int state;
        bool shown;
        const char* text;  // null: untouched
        const char* look;
        bool active;
    };
    struct Row {
        const char* what;
        std::vector<Step> steps;
    };
    // The rows cover pairs of states because the text depends on what came before. State 1 after 2
    // hides the button but keeps " Answering", and 0 after 5 hides it and keeps "Answer Data".
    const std::vector<Row> rows = {
        {"0 first changes nothing", {{0, false, "", "1", false}}},
        {"2 then 3", {{2, true, " Answering", "1", true}, {3, true, "Answer Data", "2", false}}},
        {"3 then 3", {{3, true, "Answer Data", "2", false}, {3, true, "Answer Data", "2", false}}},
        {"2 then 1", {{2, true, " Answering", "1", true}, {1, false, " Answering", "1", false}}},
        {"5 then 0", {{5, true, "Answer Data", "2", false}, {0, false, "Answer Data", "2", false}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new bar for each row, so that no state or text carries over from the row before.
        m_bar = std::make_unique<CTutorInLessonToolPanel>();
        m_bar->resize(400, 40);
        m_bar->show();
        AnswerFormBtn* button = m_bar->answerButton();
        for (const Step& step : row.steps) {
            SCOPED_TRACE(step.state);
            m_bar->setAnswerState(step.state);
            EXPECT_EQ(m_bar->answerState(), step.state);
            EXPECT_EQ(button->isVisible(), step.shown);
            EXPECT_EQ(button->text(), QString::fromLatin1(step.text));
            EXPECT_EQ(button->property("state").toString(), QLatin1String(step.look));
            EXPECT_EQ(button->isActive(), step.active);
            // The dot sits in the button, so it can't be visible while the button is hidden.
            EXPECT_EQ(button->dot()->isVisible(), step.active && step.shown);
            // The colour is checked only while the button shows: green for look "1", grey for "2".
            if (step.shown) {
                const QColor text = button->palette().color(QPalette::ButtonText);
                EXPECT_EQ(text, QLatin1String(step.look) == QLatin1String("1")
                                    ? QColor(127, 255, 0)
                                    : QColor(160, 160, 160))
                    << text.name().toStdString();
            }
        }
    }
    // The same state again does nothing, even after the text was changed.
    m_bar->answerButton()->setText(QStringLiteral("x"));
    // The bar is still the last row's, whose final state was 0, so this call repeats it.
    m_bar->setAnswerState(0);
    EXPECT_EQ(m_bar->answerButton()->text(), "x");
    m_bar->setAnswerState(4);
    EXPECT_EQ(m_bar->answerButton()->minimumWidth(), 56);
}

TEST_F(TutorBar, RosterWithoutAClassroomWindowOnlyTracks) {
    CKtVoCore::instance()->m_mainWindow = nullptr;
    m_bar->musterRosterButton()->click();
    // The click is tracked even though there is no window to open a roster in.
    EXPECT_EQ(takeTracked(), QStringList({"hmc"}));
    // Some other main window is not asked either.
    QWidget other;
    // A plain QWidget has no roster, so the handler has to find out the window's type before it
    // calls showMusterRoster().
    CKtVoCore::instance()->m_mainWindow = &other;
    // The handler is called directly because the button would hold off a second click this soon
    // after the first.
    m_bar->onMusterRosterClicked();
    EXPECT_EQ(takeTracked(), QStringList({"hmc"}));
}

TEST_F(TutorBar, RosterOpensTheClassroomWindowsRoster) {
    RosterWindow window;
    CKtVoCore::instance()->m_mainWindow = &window;
    m_bar->musterRosterButton()->click();
    EXPECT_EQ(window.rosterCalls, QList<bool>({true}));
    EXPECT_EQ(takeTracked(), QStringList({"hmc"}));
    // A second click within a second is held off by the button.
    m_bar->musterRosterButton()->click();
    // The count stays at 1 because the second click never reached the window.
    EXPECT_EQ(window.rosterCalls.size(), 1);
    // The window is local and dies at the end of the test, before TearDown() would clear the
    // pointer.
    CKtVoCore::instance()->m_mainWindow = nullptr;
}

#include "tutorpanel_test.moc"
