// The lesson states: what each role sees in each progress and stage, the
// start-lesson button and posture hints, the lecturer subscription and
// records, the AI lesson's video request and the class clock.
#include "classroomtest.h"

#include "animationbutton.h"
#include "ccoursewarewidget.h"
#include "cgrouproommanager.h"
#include "chandsuptoolwidget.h"
#include "cpalettewidget.h"
#include "ctutorinlessontoolpanel.h"
#include "postureremindwidget.h"
#include "posturewidget.h"
#include "session/ktvocore.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

using namespace ClassroomTest;

namespace {

// Writes the two values straight into the shared course record and touches no widget. A test has
// to call lessonStateChange afterwards before an existing window shows the new state; it can also
// be used before a window exists, as a beforeWindow hook does.
void setState(const char* progress, const char* stage) {
    CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    course.progress = QString::fromLatin1(progress);
    course.realmStage = QString::fromLatin1(stage);
}

// What should be visible for one pair of progress and stage. The board has no teacher column
// because the teacher is expected to see it in every state, and clockOthers serves tutor and
// student alike.
struct StateRow {
    const char* progress;
    const char* stage;
    bool boardStudent;
    bool boardTutor;
    bool paletteTutor;  // a teacher's is always shown
    bool tutorPanel;
    bool clockTeacher;
    bool clockOthers;
    bool handsUpTutor;
};

// The rows are applied in this order to one window, so each also checks the change from the row
// above, such as the tutor's palette coming back after IN_LESSON. The tutor's tool panel and
// hands-up widget are opposites in every row. The teacher's clock shows in
// IN_LESSON/LESSON_STARTED alone, the others' clock in each LESSON_STARTED row.
const StateRow kStates[] = {
    {"PRE_LESSON", "LESSON_NOT_START", false, true, true, false, false, false, true},
    {"PRE_LESSON", "LESSON_STARTED", true, true, true, false, false, true, true},
    {"IN_LESSON", "LESSON_NOT_START", false, false, false, true, false, false, false},
    {"IN_LESSON", "LESSON_STARTED", true, true, false, true, true, true, false},
    {"AFTER_LESSON", "LESSON_STARTED", true, true, true, false, false, true, true},
    {"AFTER_LESSON", "LESSON_NOT_START", false, true, true, false, false, false, true},
};

}  // namespace

class States : public ClassroomFixture {
protected:
    // The drill room flags live in a singleton that outlasts the window, and
    // lecturerSubscriptionList depends on them, so a value left set would change the result of a
    // later test. The hook is dropped too, and the base class is torn down last.
    void TearDown() override {
        CGroupRoomManager::instance()->clearDrillRoom();
        CGroupRoomManager::instance()->setDrillRoomOpened(false);
        CGroupRoomManager::instance()->setInDrillRoom(false);
        beforeWindow = nullptr;
        ClassroomFixture::TearDown();
    }
};

// Each role gets one window that is led through the whole table. The state is written first and
// then applied, since lessonStateChange reads what setState stored.
TEST_F(States, SixStatesForEachRole) {
    for (Role role : {Role::Teacher, Role::Tutor, Role::Student}) {
        CAulinMainWindow* w = makeWindow(role, Lesson::Small, false);
        for (const StateRow& row : kStates) {
            SCOPED_TRACE(std::string(row.progress) + "/" + row.stage + " role " +
                         std::to_string(static_cast<int>(role)));
            setState(row.progress, row.stage);
            w->lessonStateChange(false);
            // Example: for IN_LESSON/LESSON_NOT_START this gives true for the teacher and false
            // for tutor and student, who then must see the not-started image instead.
            const bool board = role == Role::Teacher  ? true
                               : role == Role::Tutor ? row.boardTutor
                                                     : row.boardStudent;
            // isHidden reports the widget's own hidden flag, not whether it is on screen, so the
            // check does not depend on the window itself being shown.
            EXPECT_EQ(!w->coursewareWidget()->isHidden(), board);
            // The image may not exist at all; a null pointer and a hidden image both count as not
            // shown.
            EXPECT_EQ(w->notStartedImage() && !w->notStartedImage()->isHidden(), !board);
            if (role == Role::Student) {
                EXPECT_EQ(w->paletteWidget(), nullptr);
            } else {
                // A missing palette has to end the test here, because the next check dereferences
                // it. For a student the missing palette is the expected result.
                ASSERT_NE(w->paletteWidget(), nullptr);
                EXPECT_EQ(!w->paletteWidget()->isHidden(),
                          role == Role::Teacher || row.paletteTutor);
            }
            if (role == Role::Tutor) {
                EXPECT_EQ(!w->tutorToolPanel()->isHidden(), row.tutorPanel);
                EXPECT_EQ(!w->handsUpToolWidget()->isHidden(), row.handsUpTutor);
            }
            EXPECT_EQ(!w->courseClock()->isHidden(),
                      role == Role::Teacher ? row.clockTeacher : row.clockOthers);
        }
    }
}

// The three widgets are checked for existence, not visibility: outside the one matching state
// their accessors must return null.
TEST_F(States, TeacherStartButtonAndPostureHintsOnlyBeforeTheStartInTheLesson) {
    CAulinMainWindow* w = makeWindow(Role::Teacher, Lesson::Small, false);
    for (const StateRow& row : kStates) {
        SCOPED_TRACE(std::string(row.progress) + "/" + row.stage);
        setState(row.progress, row.stage);
        w->lessonStateChange(false);
        // True for the third row of the table only.
        const bool shown = QLatin1String(row.progress) == QLatin1String("IN_LESSON") &&
                           QLatin1String(row.stage) == QLatin1String("LESSON_NOT_START");
        EXPECT_EQ(w->startLessonButton() != nullptr, shown);
        EXPECT_EQ(w->postureRemindWidget() != nullptr, shown);
        EXPECT_EQ(w->postureWidget() != nullptr, shown);
        if (shown) {
            EXPECT_FALSE(w->startLessonButton()->isHidden());
            // isVisibleTo also takes hidden parents between the button and the window into
            // account, and works while the window itself is not shown.
            EXPECT_FALSE(w->prepareClassButton()->isVisibleTo(w));
        }
    }
    // Acknowledging the reminder deletes it; the guide stays.
    setState("IN_LESSON", "LESSON_NOT_START");
    // The loop ended in AFTER_LESSON, where the reminder is null, so this call has to create it
    // again before it can be clicked.
    w->lessonStateChange(false);
    ASSERT_NE(w->postureRemindWidget(), nullptr);
    w->postureRemindWidget()->iknowButton()->click();
    // No event loop runs in the test, so a deletion posted by the click would stay pending; this
    // delivers it at once and lets the next line see the null pointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w->postureRemindWidget(), nullptr);
    EXPECT_NE(w->postureWidget(), nullptr);
    // A state applied again makes one anew; one start button only.
    CAnimationButton* button = w->startLessonButton();
    // The state has not changed since the last call. The dismissed reminder returns, while the
    // start button must be the very same object, which the pointer comparison shows.
    w->lessonStateChange(false);
    EXPECT_NE(w->postureRemindWidget(), nullptr);
    EXPECT_EQ(w->startLessonButton(), button);
}

// The hook puts the lesson in PRE_LESSON before the window is constructed. Construction alone must
// leave the button out; the first explicit lessonStateChange adds it and the move to IN_LESSON
// removes it.
TEST_F(States, TutorStartButtonNotWhileTheWindowIsBuilt) {
    beforeWindow = [] { setState("PRE_LESSON", "LESSON_NOT_START"); };
    CAulinMainWindow* w = makeWindow(Role::Tutor, Lesson::Small, false);
    EXPECT_EQ(w->startLessonButton(), nullptr);
    w->lessonStateChange(false);
    EXPECT_NE(w->startLessonButton(), nullptr);
    setState("IN_LESSON", "LESSON_NOT_START");
    w->lessonStateChange(false);
    EXPECT_EQ(w->startLessonButton(), nullptr);
}

// The list is computed by a static function from session data, so no window is made. It holds one
// lecturer at most.
TEST_F(States, LecturerSubscriptionByState) {
    struct Row {
        Role role;
        const char* progress;
        const char* stage;
        const char* expected;  // "" for nobody
    } rows[] = {
        {Role::Teacher, "PRE_LESSON", "LESSON_NOT_START", "teacher"},
        {Role::Teacher, "IN_LESSON", "LESSON_NOT_START", "teacher"},
        {Role::Tutor, "IN_LESSON", "LESSON_STARTED", "teacher"},
        {Role::Tutor, "IN_LESSON", "LESSON_NOT_START", ""},
        {Role::Tutor, "PRE_LESSON", "LESSON_NOT_START", "tutor"},
        {Role::Tutor, "AFTER_LESSON", "LESSON_STARTED", "tutor"},
        {Role::Student, "IN_LESSON", "LESSON_STARTED", "teacher"},
        {Role::Student, "IN_LESSON", "LESSON_NOT_START", ""},
        {Role::Student, "PRE_LESSON", "LESSON_STARTED", "tutor"},
        {Role::Student, "AFTER_LESSON", "LESSON_NOT_START", ""},
        {Role::Student, "CLOSE_LESSON", "LESSON_STARTED", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.progress) + "/" + row.stage + " role " +
                     std::to_string(static_cast<int>(row.role)));
        setSession(row.role, Lesson::Small);
        CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
        // Both lecturers are filled in for every row, so the answer can only follow from role and
        // state, not from which record happens to be empty.
        course.teacher.userId = QStringLiteral("t-1");
        course.tutor.userId = QStringLiteral("tu-1");
        setState(row.progress, row.stage);
        const QList<KtUserInfo> list = CAulinMainWindow::lecturerSubscriptionList();
        const QString expected = QLatin1String(row.expected) == QLatin1String("teacher") ? "t-1"
                                 : QLatin1String(row.expected) == QLatin1String("tutor")
                                     ? "tu-1"
                                     : "";
        // Stops the test on a wrong size, since first() must not be called on an empty list.
        ASSERT_EQ(list.size(), expected.isEmpty() ? 0 : 1);
        if (!expected.isEmpty()) EXPECT_EQ(list.first().userId, expected);

        // Outside an open drill room: nobody.
        CGroupRoomManager::instance()->setDrillRoomOpened(true);
        CGroupRoomManager::instance()->setInDrillRoom(false);
        EXPECT_TRUE(CAulinMainWindow::lecturerSubscriptionList().isEmpty());
        // Inside the opened drill room the list is as long as it was without one: 1 for a row with
        // a lecturer, 0 for a row with "".
        CGroupRoomManager::instance()->setInDrillRoom(true);
        EXPECT_EQ(CAulinMainWindow::lecturerSubscriptionList().size(), list.size());
        // Both flags go back before the next row, whose first check expects no drill room to be
        // open.
        CGroupRoomManager::instance()->setDrillRoomOpened(false);
        CGroupRoomManager::instance()->setInDrillRoom(false);
    }
}

TEST_F(States, StateChangeHandsTheListToTheMediaBridge) {
    CAulinMainWindow* w = makeWindow(Role::Student, Lesson::Small, false);
    setState("IN_LESSON", "LESSON_STARTED");
    // Capturing starts after the window is built, so the line has to come from the state change
    // below.
    KtVoTest::LogCapture log;
    w->lessonStateChange(false);
    // Only %1 is a placeholder, filled with the enum's number; the 1 after it is literal text of
    // the expected line.
    const QString line = QStringLiteral("agora subscribeControl: %1 1")
                             .arg(static_cast<int>(KtGlobal::SubscribeType::LECTURER));
    EXPECT_TRUE(log.contains(line)) << log.text().toStdString();
}

TEST_F(States, LecturerRecords) {
    CAulinMainWindow* w = makeWindow(Role::Student, Lesson::Small, false);
    CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    // Starts with an empty teacher record, because a connecting teacher is taken only when none is
    // recorded: t-first stays when t-second connects.
    course.teacher = KtUserInfo();
    KtUserInfo first;
    first.userId = QStringLiteral("t-first");
    first.role = QStringLiteral("TEACHER");
    KtUserInfo second = first;
    second.userId = QStringLiteral("t-second");
    w->applyConnectedUser(first);
    w->applyConnectedUser(second);
    EXPECT_EQ(course.teacher.userId, QStringLiteral("t-first"));
    // Unlike a connecting user, a direct assignment replaces the recorded teacher.
    w->assignLecturer(second);
    EXPECT_EQ(course.teacher.userId, QStringLiteral("t-second"));

    KtUserInfo tutor;
    tutor.userId = QStringLiteral("tu-new");
    tutor.role = QStringLiteral("TUTOR");
    w->assignLecturer(tutor);
    EXPECT_EQ(course.tutor.userId, QStringLiteral("tu-new"));
    // Assigning a tutor also updates the tutor id kept in the user's own login record, so the two
    // must stay equal.
    EXPECT_EQ(CKtVoCore::instance()->m_loginInfo.selfUser.tutorId, QStringLiteral("tu-new"));

    KtUserInfo other;
    other.userId = QStringLiteral("s-9");
    other.role = QStringLiteral("STUDENT");
    // The role picks the record to write; a STUDENT matches neither, and both lecturers stay as
    // they were.
    w->assignLecturer(other);
    EXPECT_EQ(course.teacher.userId, QStringLiteral("t-second"));
    EXPECT_EQ(course.tutor.userId, QStringLiteral("tu-new"));
    // A student who connects joins the groups instead.
    w->applyConnectedUser(other);
    ASSERT_EQ(w->studentGroups().size(), 1);
    ASSERT_EQ(w->studentGroups().first().students.size(), 1);
    EXPECT_EQ(w->studentGroups().first().students.first()->userId, QStringLiteral("s-9"));
}

TEST_F(States, AiLessonInLessonAsksForTheVideo) {
    CAulinMainWindow* w = makeWindow(Role::Student, Lesson::Ai, true, true);
    setState("IN_LESSON", "LESSON_STARTED");
    // Taken before the state change, so an earlier request cannot satisfy the wait below.
    const size_t mark = serverMark();
    KtVoTest::LogCapture log;
    w->lessonStateChange(false);
    EXPECT_TRUE(log.contains(QStringLiteral("get video url")));
    EXPECT_TRUE(waitServerEvent("imitation_live_meta", mark));
}

TEST_F(States, OneTickShowsOneSecond) {
    CAulinMainWindow* w = makeWindow(Role::Teacher, Lesson::Small, false);
    // Calls the timer's slot directly, so no real second passes. The label and the counter both
    // have to move from zero to one.
    w->onCourseTimerTimeout();
    EXPECT_EQ(w->courseClockLabel()->text(), QStringLiteral("00:00:01"));
    EXPECT_EQ(w->courseSeconds(), 1);
}
