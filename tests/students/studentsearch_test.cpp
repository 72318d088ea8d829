// The student list's search by name: the matching rule, the flow between
// the bar, the panel and the result list, the runs on the search thread
// (held, overtaken, destroyed under them), bad input, the rows and their
// actions. The StudentSearch* suites also run under ThreadSanitizer
// (scripts/test.d/studentsearch.sh).
#include "studentstest.h"

#include "aulinmainwindow.h"
#include "chatmutestate.h"
#include "commonsearchedit.h"
#include "cspecificredpackets.h"
#include "cstudentlistwidget.h"
#include "cstudentsearchitem.h"
#include "cstudentsearchlistwidget.h"
#include "cstudentsearchwidget.h"
#include "elidedlabel.h"
#include "httpservice.h"
#include "logcapture.h"
#include "session/ktvocore.h"
#include "tablemiccontroller.h"
#include "studentsearchrules.h"
#include "tipswidget.h"
#include "uifeatures.h"

#include <QApplication>
#include <QBuffer>
#include <QCursor>
#include <QImage>
#include <QHoverEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

using namespace StudentsTest;
using ClassroomTest::Lesson;

namespace {

// One student as plain table data. It holds raw text pointers, so the strings must live until
// user() turns them into QStrings. After that the source text may go, as with the temporary byte
// arrays built in loops further down.
struct Rec {
    const char* id;
    const char* name;
    bool online;
    const char* tutor;  // "self" is the own tutor's id
    bool robot;
};

// Shared base of the suites here. Its static helpers build student records, wait for search
// results and read back what is on screen, so a test body mostly states input and expected ids.
// Records are named by short ids, and expectations list those ids in result order.
class StudentSearch : public StudentsFixture {
protected:
    void TearDown() override {
        // The hook is static and may capture a test's local variables by reference. It must not
        // outlive the test that set it, so it goes before the base class tears the rest down.
        CStudentListWidget::setSearchHandOverHook(nullptr);
        StudentsFixture::TearDown();
    }
    // Builds a classroom for the role, then puts the course into a running lesson and returns the
    // window's student panel. The result is null when no window could be made, so callers assert
    // on it before use.
    CStudentListWidget* list(Role role = Role::Teacher) {
        CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
        CAulinMainWindow* w = classroom(role);
        course.progress = QStringLiteral("IN_LESSON");
        course.realmStage = QStringLiteral("LESSON_STARTED");
        return w ? w->studentListWidget() : nullptr;
    }
    // Makes a heap record that belongs to the caller until it is passed on. The group number is
    // not set here, since group() stamps it.
    static KtUserInfo* user(const Rec& r, Role role = Role::Tutor) {
        auto* u = new KtUserInfo;
        u->userId = QString::fromUtf8(r.id);
        u->name = QString::fromUtf8(r.name);
        u->online = r.online;
        u->robot = r.robot;
        // The placeholder is compared exactly. "self" becomes the id of the role's own tutor,
        // while "SELF" is stored as written and must not count as the same tutor.
        u->tutorId = qstrcmp(r.tutor, "self") == 0 ? selfId(role) : QString::fromUtf8(r.tutor);
        return u;
    }
    // Wraps existing records in a group without copying them. Numbers start at 0 but the name is
    // one higher, so seq 0 is named 第1组. Null entries are kept in the list and skipped when the
    // group number is stamped.
    static StudentGroup group(int seq, const QList<KtUserInfo*>& users) {
        StudentGroup g;
        g.seq = seq;
        g.name = QStringLiteral("第%1组").arg(seq + 1);
        g.students = users;
        for (KtUserInfo* u : users)
            if (u) u->groupSeq = seq;
        return g;
    }
    // Two groups: names of both cases, a robot, tutor ids that differ in case.
    static QList<StudentGroup> mixed(Role role = Role::Tutor) {
        // Every name here contains "an" when case is ignored, so differences between expected
        // lists come from role, robot flag and online state alone. Walk order is a, r, h, d, j, e,
        // l. Each call allocates new records, which the receiver has to free or hand to a panel.
        return {group(0, {user({"a", "Anna", true, "self", false}, role),
                          user({"r", "Annabot", true, "self", true}, role),
                          user({"h", "Hanna", false, "SELF", false}, role)}),
                group(1, {user({"d", "DIANA", true, "self", false}, role),
                          user({"j", "Joan", false, "self", false}, role),
                          user({"e", "anne", false, "other", false}, role),
                          user({"l", "Alan", true, "self", false}, role)})};
    }
    // A freed record is listed as "-", so the list keeps its length and a dangling place shows up
    // in a comparison instead of vanishing.
    static QStringList ids(const QList<QPointer<KtUserInfo> >& results) {
        QStringList out;
        for (const QPointer<KtUserInfo>& u : results) out << (u ? u->userId : QStringLiteral("-"));
        return out;
    }
    // Waits until the panel took `count` results in all and the newest
    // start's result is among them.
    static bool waitTaken(CStudentListWidget* l, int count) {
        // The count is cumulative over the panel's life, not per run, so a second search waits for
        // 2. Events are pumped because results arrive on this thread. After 2000 rounds the wait
        // gives up and returns false, so a lost result fails the test instead of hanging it.
        for (int i = 0; i < 2000 && (l->searchResultsTaken() < count || !l->searchSettled()); ++i)
            pump(5);
        flush();
        return l->searchResultsTaken() >= count && l->searchSettled();
    }
    // With a count of 0 just the settled condition is left. It suits callers that can't tell how
    // many runs their input starts.
    static bool settle(CStudentListWidget* l) { return waitTaken(l, 0); }
    // Samples the single pixel at (5, 5), which is enough for the solid test pictures. A label
    // with no pixmap or a null one gives false.
    static bool shows(QLabel* label, const QColor& colour) {
        const QPixmap* p = label->pixmap();
        return p && !p->isNull() && p->toImage().pixelColor(5, 5) == colour;
    }
    static QLineEdit* box(CStudentListWidget* l) {
        return l->searchWidget()->searchEdit()->lineEdit();
    }
    static void focusBox(CStudentListWidget* l) {
        // A focus event reaches the box only in an active window, so the window is activated and
        // the events flushed before the focus is set. Without the first flush the box could get
        // the focus without the search being started.
        l->window()->activateWindow();
        QApplication::setActiveWindow(l->window());
        flush();
        box(l)->setFocus(Qt::OtherFocusReason);
        flush();
    }
    // The list keeps a pool of row widgets, and some may be hidden. Visibility is asked relative
    // to the list, so the answer holds even when the list's own window isn't shown.
    static QList<CStudentSearchItem*> shownRows(CStudentSearchListWidget* sl) {
        QList<CStudentSearchItem*> out;
        for (CStudentSearchItem* r : sl->rows())
            if (r->isVisibleTo(sl)) out << r;
        return out;
    }
};

// Calls the matching rule directly, with no panel and no thread. The groups include a robot, an
// empty slot and tutor ids that differ only in case, and each table row gives a role, a text and
// the ids that must come out.
TEST_F(StudentSearch, MatchingByRoleRecordsAndText) {
    const QString tutor = QStringLiteral("T-1");
    // Against tutor "T-1", Hanna's "t-1" and anne's "T-2" are both foreign, so a tutor finds a, d,
    // j and l. A teacher finds h and e as well. The robot r is in no expected list.
    QList<StudentGroup> groups = {
        group(0, {user({"a", "Anna", true, "T-1", false}), user({"r", "Annabot", true, "T-1", true}),
                  nullptr, user({"h", "Hanna", false, "t-1", false})}),
        group(1, {user({"d", "DIANA", true, "T-1", false}), user({"j", "Joan", false, "T-1", false}),
                  user({"e", "anne", false, "T-2", false}), user({"l", "Alan", true, "T-1", false})})};
    // The role is text because the rule takes two separate flags. "student" sets neither of them
    // and must find nothing, even for a text that matches.
    struct Row {
        const char* role;
        const char* text;
        bool sorted;
        QStringList found;
    };
    // clang-format off
    const Row rows[] = {
        {"teacher", "", false, {}},
        {"teacher", "an", false, {"a", "h", "d", "j", "e", "l"}},
        {"teacher", "AN", false, {"a", "h", "d", "j", "e", "l"}},
        // Online by code units (capitals first), then the offline ones in walk order.
        {"teacher", "an", true, {"l", "a", "d", "h", "j", "e"}},
        {"teacher", "AN", true, {"l", "a", "d", "h", "j", "e"}},
        {"tutor", "", false, {}},
        {"tutor", "an", false, {"a", "d", "j", "l"}},
        {"tutor", "AN", true, {"l", "a", "d", "j"}},
        {"student", "an", false, {}},
        {"student", "AN", true, {}},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.role) + " '" + row.text + "'" + (row.sorted ? " sorted" : ""));
        const QString role = QString::fromLatin1(row.role);
        // Worked sorted case for the tutor: the online names are Anna, DIANA and Alan, which order
        // as Alan, Anna, DIANA by code units, and offline Joan follows. That gives l, a, d, j.
        const StudentSearchRules::Snapshot snap = StudentSearchRules::takeSnapshot(
            groups, role == "teacher", role == "tutor", tutor, QString::fromLatin1(row.text),
            row.sorted);
        EXPECT_EQ(ids(StudentSearchRules::run(snap, nullptr)), row.found);
    }
    // The snapshots take no ownership, so the records are freed here once all runs are done.
    for (StudentGroup& g : groups) qDeleteAll(g.students);
}

// A run after a change of the list reads the change, whether the copy of an
// earlier run was kept (nothing changed) or made again.
TEST_F(StudentSearch, AnEarlierCopyFollowsTheRecordsChanges) {
    // Each case edits the groups between two snapshots. It names the ids the second run must find
    // and whether that second snapshot may share the first one's copied records.
    struct Row {
        const char* name;
        Role role;
        std::function<void(QList<StudentGroup>&)> change;
        QStringList found;
        bool sameCopy;
    };
    // Returns a reference to the slot itself, not just the record, so a case can delete the
    // student and put another or null in the same place.
    const auto find = [](QList<StudentGroup>& groups, const char* id) -> KtUserInfo*& {
        for (StudentGroup& g : groups)
            for (KtUserInfo*& u : g.students)
                if (u && u->userId == QLatin1String(id)) return u;
        // Gives the function something valid to refer to when the id is missing. It is static
        // because a reference to a local would dangle after the return.
        static KtUserInfo* none = nullptr;
        ADD_FAILURE() << "no record " << id;
        return none;
    };
    // Sorted runs for "an": online by code units, then offline in walk order.
    // clang-format off
    const Row rows[] = {
        {"nothing changed", Role::Teacher, [](QList<StudentGroup>&) {},
         {"l", "a", "d", "h", "j", "e"}, true},
        {"a name edited in place", Role::Teacher,
         [&](QList<StudentGroup>& g) { find(g, "a")->name.replace(QLatin1String("nn"), "v"); },
         {"l", "d", "h", "j", "e"}, false},
        {"a name assigned", Role::Teacher,
         [&](QList<StudentGroup>& g) { find(g, "j")->name = QStringLiteral("Jo"); },
         {"l", "a", "d", "h", "e"}, false},
        {"gone offline", Role::Teacher,
         [&](QList<StudentGroup>& g) { find(g, "a")->online = false; },
         {"l", "d", "a", "h", "j", "e"}, false},
        {"now a robot", Role::Teacher, [&](QList<StudentGroup>& g) { find(g, "d")->robot = true; },
         {"l", "a", "h", "j", "e"}, false},
        {"freed, another in its slot", Role::Teacher,
         [&](QList<StudentGroup>& g) {
             // Deleting first means the new record may get the very address of the old one, so
             // comparing pointers could not tell the two apart. "Anya" sorts between "Alan" and
             // "DIANA", so a2 appears exactly where a stood.
             KtUserInfo*& slot = find(g, "a");
             delete slot;
             slot = user({"a2", "Anya", true, "", false}, Role::Teacher);
         },
         {"l", "a2", "d", "h", "j", "e"}, false},
        {"a slot emptied", Role::Teacher,
         [&](QList<StudentGroup>& g) {
             // The slot stays in the group as null, so the second snapshot has to step over it.
             // The remaining students keep their order.
             KtUserInfo*& slot = find(g, "d");
             delete slot;
             slot = nullptr;
         },
         {"l", "a", "h", "j", "e"}, false},
        {"a group added", Role::Teacher,
         [](QList<StudentGroup>& g) {
             // Nan is online and sorts after DIANA, so n comes fourth, ahead of the offline
             // students although its group is walked last.
             g << group(2, {user({"n", "Nan", true, "", false}, Role::Teacher)});
         },
         {"l", "a", "d", "n", "h", "j", "e"}, false},
        {"a tutor id changed", Role::Tutor,
         [&](QList<StudentGroup>& g) { find(g, "j")->tutorId = QStringLiteral("other"); },
         {"l", "a", "d"}, false},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const bool teacher = row.role == Role::Teacher;
        QList<StudentGroup> groups = mixed(row.role);
        // Both snapshots use the same text, role and sort flag, so the cached copy and the state
        // of the groups are the only things that can differ between them.
        const auto take = [&](const QSharedPointer<const StudentSearchRules::Records>& cached) {
            return StudentSearchRules::takeSnapshot(groups, teacher, !teacher, selfId(row.role),
                                                    QStringLiteral("an"), true, cached);
        };
        // An empty cache pointer forces a new copy of the records.
        const StudentSearchRules::Snapshot first = take({});
        row.change(groups);
        const StudentSearchRules::Snapshot next = take(first.records);
        EXPECT_EQ(ids(StudentSearchRules::run(next, nullptr)), row.found);
        // Compares the pointers, not the contents. `first` is still alive here, so its copy can't
        // have been freed and its address reused by the second one, which would make a new copy
        // look shared.
        EXPECT_EQ(next.records == first.records, row.sameCopy);
        for (StudentGroup& g : groups) qDeleteAll(g.students);
    }
}

// The same rule as above, this time through the real panel and its search thread. The mixed-case
// text "aN" also checks that case is ignored on this path.
TEST_F(StudentSearch, TeacherAndTutorPanelsSearchTheirOwnStudents) {
    struct Row {
        Role role;
        QStringList typing;
        QStringList sorted;
    };
    const Row rows[] = {
        {Role::Teacher, {"a", "h", "d", "j", "e", "l"}, {"l", "a", "d", "h", "j", "e"}},
        {Role::Tutor, {"a", "d", "j", "l"}, {"l", "a", "d", "j"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.role == Role::Teacher ? "teacher" : "tutor");
        CStudentListWidget* l = list(row.role);
        ASSERT_TRUE(l && l->searchWidget());
        l->setUserGroups(mixed(row.role));
        // Opens the result list by direct call, with no focus event. It has to come first, since
        // the results are read from that list.
        l->onStartSearch();
        l->startSearchThread(QStringLiteral("aN"), false);
        ASSERT_TRUE(waitTaken(l, 1));
        EXPECT_EQ(ids(l->searchListWidget()->results()), row.typing);
        l->startSearchThread(QStringLiteral("aN"), true);
        // The wait is for 2 because the count still includes the unsorted run just before.
        ASSERT_TRUE(waitTaken(l, 2));
        EXPECT_EQ(ids(l->searchListWidget()->results()), row.sorted);
    }
}

// Walks one search from start to end: focus, typing, Return, a change of the records, cancel. Each
// step relies on the state the previous one left, so the order can't be changed.
TEST_F(StudentSearch, FlowFromFocusToCancel) {
    CStudentListWidget* l = list();
    ASSERT_TRUE(l && l->searchWidget());
    l->setUserGroups(mixed(Role::Teacher));
    // Dropped right before the focus, so that the single tracked event expected below can only
    // come from it.
    clearTracked();
    CStudentSearchWidget* bar = l->searchWidget();
    EXPECT_FALSE(bar->cancelButton()->isVisibleTo(bar));

    focusBox(l);
    EXPECT_TRUE(bar->cancelButton()->isVisibleTo(bar));
    EXPECT_EQ(trackedCount("zbj_bjxx_ss"), 1);
    for (const ClassroomTest::Tracked& t : tracked()) EXPECT_EQ(t.kind, "0090");
    // A guarded pointer, because cancelling deletes this list and the test checks that by seeing
    // the pointer turn null.
    QPointer<CStudentSearchListWidget> sl = l->searchListWidget();
    ASSERT_TRUE(sl);
    EXPECT_TRUE(sl->isVisibleTo(l));
    // The normal parts of the panel give way to the result list while a search is open. Cancel has
    // to bring back all three.
    EXPECT_FALSE(l->titleBar()->isVisibleTo(l));
    EXPECT_FALSE(l->scrollArea()->isVisibleTo(l));
    EXPECT_FALSE(l->bottomBar()->isVisibleTo(l));

    // Typing: suggestions, in walk order.
    int runs = l->searchRunsStarted();
    // Sends two key presses. The run for "a" may or may not be overtaken by the one for "an", so
    // the number of runs is checked as a minimum and the number of taken results is read later,
    // not assumed.
    QTest::keyClicks(box(l), QStringLiteral("an"));
    ASSERT_TRUE(waitTaken(l, 1));
    EXPECT_EQ(l->searchText(), QStringLiteral("an"));
    EXPECT_EQ(ids(sl->results()), (QStringList{"a", "h", "d", "j", "e", "l"}));
    ASSERT_FALSE(shownRows(sl).isEmpty());
    for (CStudentSearchItem* r : shownRows(sl)) EXPECT_FALSE(r->isFinished());
    EXPECT_GE(l->searchRunsStarted(), runs + 1);

    // Return: one sorted run; the rows turn into results.
    runs = l->searchRunsStarted();
    // Read after typing has settled because it can be 1 or 2 at this point. The waits below are
    // relative to it.
    const int taken = l->searchResultsTaken();
    QTest::keyClick(box(l), Qt::Key_Return);
    ASSERT_TRUE(waitTaken(l, taken + 1));
    // Return must start exactly one run. Any more would mean the key also counted as typing.
    EXPECT_EQ(l->searchRunsStarted(), runs + 1);
    EXPECT_EQ(ids(sl->results()), (QStringList{"l", "a", "d", "h", "j", "e"}));
    for (CStudentSearchItem* r : shownRows(sl)) EXPECT_TRUE(r->isFinished());
    // The same text confirmed again starts nothing.
    emit bar->finishSearch(QStringLiteral("an"), true);
    // Gives a wrongly started run the chance to appear before the count is compared.
    flush();
    EXPECT_EQ(l->searchRunsStarted(), runs + 1);

    // A replace while results show reruns over the new records.
    l->setUserGroups({group(0, {user({"n", "Nan", true, "", false}, Role::Teacher)})});
    // No text is typed here. The panel itself repeats the search for "an", and Nan is the one
    // student left to find.
    ASSERT_TRUE(waitTaken(l, taken + 2));
    EXPECT_EQ(ids(sl->results()), QStringList{"n"});

    // Cancel: the parts come back, the list goes, the text is cleared.
    QTest::mouseClick(bar->cancelButton(), Qt::LeftButton);
    flush();
    // The list must really be destroyed, not just hidden. The guarded pointer is null only in the
    // first case.
    EXPECT_FALSE(sl);
    EXPECT_TRUE(l->titleBar()->isVisibleTo(l));
    EXPECT_TRUE(l->scrollArea()->isVisibleTo(l));
    EXPECT_TRUE(l->bottomBar()->isVisibleTo(l)) << "a teacher's list control shows it";
    EXPECT_TRUE(l->searchText().isEmpty());
    EXPECT_TRUE(bar->searchText().isEmpty());
    EXPECT_FALSE(bar->cancelButton()->isVisibleTo(bar));
}

// Covers two ways the box can lose the focus: with no text, which ends the search, and with the
// mouse over a suggestion, where the search must stay open so the click that follows can still
// land on the row.
TEST_F(StudentSearch, FocusLossAndSuggestionClicks) {
    CStudentListWidget* l = list();
    ASSERT_TRUE(l && l->searchWidget());
    l->setUserGroups(mixed(Role::Teacher));
    CStudentSearchWidget* bar = l->searchWidget();

    // Focus leaving an empty box cancels.
    focusBox(l);
    QPointer<CStudentSearchListWidget> first = l->searchListWidget();
    ASSERT_TRUE(first);
    // Moving the focus to another widget of the same window makes the box lose it, as a click
    // elsewhere would.
    first->scrollArea()->setFocus();
    flush();
    EXPECT_FALSE(first);
    EXPECT_TRUE(l->titleBar()->isVisibleTo(l));

    // Typed, then the focus leaves over a suggestion: the click finishes.
    focusBox(l);
    // The first list was deleted by the cancel, so the pointer has to be fetched again after the
    // second focus.
    CStudentSearchListWidget* sl = l->searchListWidget();
    ASSERT_TRUE(sl);
    QTest::keyClicks(box(l), QStringLiteral("jo"));
    ASSERT_TRUE(waitTaken(l, 1));
    ASSERT_EQ(shownRows(sl).size(), 1);
    CStudentSearchItem* row = shownRows(sl).first();
    const QPoint over = row->mapToGlobal(row->rect().center());
    // The cursor has to be over the row before the focus moves, because the decision whether to
    // leave the search open is made while the focus is being lost.
    QCursor::setPos(over);
    // Checks the precondition. If the cursor didn't land on the row, the checks below would test
    // the plain focus loss instead.
    ASSERT_TRUE(sl->isCursorOnItem());
    const int runs = l->searchRunsStarted();
    sl->scrollArea()->setFocus();
    flush();
    EXPECT_EQ(l->searchRunsStarted(), runs) << "the focus loss leaves it to the click";
    EXPECT_FALSE(row->isFinished());
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    ASSERT_TRUE(waitTaken(l, 2));
    EXPECT_EQ(bar->searchText(), QStringLiteral("Joan"));
    // The click writes the full name into the box and still starts one run in all, so the change
    // of text must not start a second one.
    EXPECT_EQ(l->searchRunsStarted(), runs + 1);
    EXPECT_EQ(ids(sl->results()), QStringList{"j"});
    EXPECT_TRUE(row->isFinished());
    // The cursor is shared by the whole process, so it is moved away to keep later tests from
    // starting with it over a row.
    QCursor::setPos(QPoint(0, 0));
}

// Stops a search run at the point where it hands over its result, to fix the timing of three
// cases: a newer search while it waits, a newer search after it handed over, and the panel's
// destruction while it waits.
TEST_F(StudentSearch, HeldRunsAreOvertakenOrStoppedNeverWaitedFor) {
    CStudentListWidget* l = list();
    ASSERT_TRUE(l && l->searchWidget());
    l->setUserGroups(mixed(Role::Teacher));
    l->onStartSearch();
    // Counts the runs that reached the hand-over. It is atomic because the hook runs on the search
    // thread while the test reads it here. A nonzero value tells the test that the run really is
    // waiting.
    std::atomic<int> held{0};
    std::atomic<bool> release{false};
    // The first run waits at its hand-over until released or stopped.
    CStudentListWidget::setSearchHandOverHook([&](const std::function<bool()>& stopped) {
        // fetch_add returns the value before the increment, so the first run after a reset to 0
        // sees 0 and waits, and later ones see 1 or more and pass straight through.
        if (held.fetch_add(1) != 0) return;
        while (!release && !stopped()) QThread::msleep(1);
    });
    l->startSearchThread(QStringLiteral("jo"), false);
    while (held == 0) QThread::msleep(1);
    // A newer keystroke stops the held run; only the newest result shows.
    l->startSearchThread(QStringLiteral("an"), false);
    ASSERT_TRUE(waitTaken(l, 1));
    // Extra time for a late result of the stopped run to arrive, so that the exact count below
    // would catch it.
    pump(20);
    EXPECT_EQ(l->searchResultsTaken(), 1);
    EXPECT_EQ(ids(l->searchListWidget()->results()), (QStringList{"a", "h", "d", "j", "e", "l"}));

    // A run that handed over before a newer start is dropped on arrival.
    held = 0;
    // Arms the hook again. The next run to reach the hand-over finds the counter at 0 and waits.
    release = false;
    l->startSearchThread(QStringLiteral("joa"), false);
    while (held == 0) QThread::msleep(1);
    // Here the run may finish its hand-over, unlike in the first case where it was stopped while
    // waiting.
    release = true;
    // Sleeps without pumping events. The result of "joa" can be handed over by the search thread
    // but not taken by the panel, so it is still pending when the newer search starts.
    QThread::msleep(30);
    l->startSearchThread(QStringLiteral("di"), false);
    ASSERT_TRUE(waitTaken(l, 2));
    pump(20);
    // Two in all: the result for "an" and the one for "di". The dropped result of "joa" must not
    // be counted as taken.
    EXPECT_EQ(l->searchResultsTaken(), 2);
    EXPECT_EQ(ids(l->searchListWidget()->results()), QStringList{"d"});

    // Destroying the panel while a run is held returns.
    held = 0;
    release = false;
    l->startSearchThread(QStringLiteral("ann"), false);
    while (held == 0) QThread::msleep(1);
    std::atomic<bool> done{false};
    // A hung destructor would block this thread, and no test check could report it. A second
    // thread waits up to 3000 times 10 ms, about 30 seconds, and then aborts the process with a
    // message.
    std::thread watchdog([&done] {
        for (int i = 0; i < 3000 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!done) {
            fprintf(stderr, "student search: the panel's destructor hung\n");
            std::abort();
        }
    });
    // The release flag is still false, so the held run can end only through its stop check. The
    // destructor must therefore ask it to stop before waiting for the thread.
    dropWindow();
    // Set before the join, so the watchdog leaves its loop at the next check instead of running to
    // its limit. The join keeps it from using `done` after this function returns.
    done = true;
    watchdog.join();
}

// A stress run that mixes starting searches, merging groups, replacing all records and destroying
// the panel. It checks no results: it passes if nothing crashes or hangs, and it gives the thread
// sanitizer many overlaps to look at.
TEST_F(StudentSearch, TypingMergingReplacingAndDestroyingInALoop) {
    for (int round = 0; round < 3; ++round) {
        CStudentListWidget* l = list();
        ASSERT_TRUE(l && l->searchWidget());
        l->setUserGroups(mixed(Role::Teacher));
        l->onStartSearch();
        // Nine texts cycled over 30 steps, including an empty one. With every fourth run sorted,
        // text and sort flag come in changing pairs.
        const QStringList texts = {"a", "an", "ann", "anna", "d", "di", "j", "", "al"};
        for (int i = 0; i < 30; ++i) {
            l->startSearchThread(texts.at(i % texts.size()), i % 4 == 3);
            // Group numbers cycle through 0, 1 and 2. The first two already exist after a replace
            // and the third doesn't, so both merging and adding occur, while Xan's online state
            // flips from step to step.
            QList<StudentGroup> incoming = {
                group(i % 3, {user({"x", "Xan", i % 2 == 0, "", false}, Role::Teacher)})};
            l->updateGroups(incoming);
            // Freed at once, while a run may still be under way, so neither the panel nor the
            // search thread may go on using these incoming records.
            for (StudentGroup& g : incoming) qDeleteAll(g.students);
            if (i % 7 == 6) l->setUserGroups(mixed(Role::Teacher));
            // Events are pumped on some steps only, so results pile up behind newer starts in
            // between.
            if (i % 5 == 0) pump(1);
        }
        // The last round goes straight to the destruction without pumping, so that results or runs
        // may still be pending when the panel goes.
        if (round < 2) pump(5);
        dropWindow();
    }
    SUCCEED();
}

// Results refer to the records without keeping them alive. When the records are freed, the entries
// must turn null in place and the rows must disappear, without the list being searched again.
TEST_F(StudentSearch, FreedRecordsKeepTheirPlaceButGetNoRow) {
    CStudentListWidget* l = list();
    ASSERT_TRUE(l && l->searchWidget());
    l->setUserGroups(mixed(Role::Teacher));
    l->onStartSearch();
    l->startSearchThread(QStringLiteral("an"), false);
    ASSERT_TRUE(waitTaken(l, 1));
    CStudentSearchListWidget* sl = l->searchListWidget();
    ASSERT_EQ(sl->results().size(), 6);
    l->clearGroups();  // frees them without a rerun
    // Called directly to make the list lay out its rows again. Nothing else would do it here,
    // since no new run follows.
    sl->onVScrollBarValueChanged(0);
    EXPECT_EQ(sl->results().size(), 6);
    for (const QPointer<KtUserInfo>& u : sl->results()) EXPECT_TRUE(u.isNull());
    EXPECT_TRUE(shownRows(sl).isEmpty());
}

// Feeds oversized input through one open search. The cases run in order on the same panel, and the
// text box keeps what the second case left in it, which the check after the loop relies on.
TEST_F(StudentSearch, BadInput) {
    CStudentListWidget* l = list();
    ASSERT_TRUE(l && l->searchWidget());
    focusBox(l);
    CStudentSearchListWidget* sl = l->searchListWidget();
    ASSERT_TRUE(sl);
    // `results` is the number of entries the list must hold after the case, and `warnings` the
    // number of logged warnings that mention a cut.
    struct Row {
        const char* name;
        std::function<void()> act;
        int results;
        int warnings;
    };
    // 100,002 characters, with the "an" at the very end. The text "xan" then matches only across
    // the last x, so a search that stopped early would miss it.
    const QString longName = QString(100000, QLatin1Char('x')) + QStringLiteral("an");
    const Row rows[] = {
        {"a name of 100,000 characters",
         [&] {
             l->setUserGroups({group(0, {user({"long", "", true, "", false}, Role::Teacher)})});
             // The record is created with an empty name and filled in place afterwards, so the
             // search has to read the name as it is at the start of the run.
             l->findUser("long")->name = longName;
             l->startSearchThread(QStringLiteral("xan"), false);
         },
         1, 0},
        {"a pasted text of 10,000 characters",
         [&] {
             box(l)->clear();
             // Inserted in one go, as a paste would be. The text is cut to the allowed length, and
             // since it is all x it is still part of the long name, which gives one result and one
             // warning.
             box(l)->insert(QString(10000, QLatin1Char('x')));
         },
         1, 1},
        {"10,000 users in one run",
         [&] {
             QList<StudentGroup> many;
             for (int g = 0; g < 1000; ++g) {
                 QList<KtUserInfo*> users;
                 for (int u = 0; u < 10; ++u) {
                     // Kept in a named variable so the bytes stay valid while user() reads them.
                     // The ids run from u0 to u9999.
                     const QByteArray id = QByteArray("u") + QByteArray::number(g * 10 + u);
                     users << user({id.constData(), id.constData(), true, "", false}, Role::Teacher);
                 }
                 many << group(g, users);
             }
             l->setUserGroups(many);
             // A capital U against lower-case names: all 10,000 match because case is ignored. The
             // call bypasses the box, so no length limit applies and no warning is expected.
             l->startSearchThread(QStringLiteral("U"), true);
         },
         10000, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new capture for each case, so warnings of an earlier one aren't counted again.
        KtVoTest::LogCapture log;
        row.act();
        // The cases start different numbers of runs, some through the box and some directly, so
        // the test waits until the newest is done and not for a fixed count.
        ASSERT_TRUE(settle(l));
        EXPECT_EQ(sl->results().size(), row.results);
        int cut = 0;
        for (const QString& w : log.warnings()) cut += w.contains(QLatin1String("cut")) ? 1 : 0;
        EXPECT_EQ(cut, row.warnings) << log.warnings().join('\n').left(400).toStdString();
    }
    // The last case didn't touch the box, so it still holds the pasted text, cut to exactly the
    // limit.
    EXPECT_EQ(box(l)->text().size(), CStudentSearchWidget::kMaxTextLength);
    // Only the rows in view exist for 10,000 results.
    EXPECT_LE(sl->rows().size(), sl->scrollArea()->viewport()->height() / 50 + 2);
}

// The list creates widgets for the visible part only and moves them while scrolling. This checks
// their number, their reuse and position, and which page is shown for results, no match and empty
// text.
TEST_F(StudentSearch, PooledRowsAndPages) {
    CStudentListWidget* l = list();
    ASSERT_TRUE(l && l->searchWidget());
    QList<KtUserInfo*> users;
    for (int i = 0; i < 200; ++i) {
        const QByteArray id = "s" + QByteArray::number(i);
        users << user({id.constData(), id.constData(), true, "", false}, Role::Teacher);
    }
    l->setUserGroups({group(0, users)});
    l->onStartSearch();
    CStudentSearchListWidget* sl = l->searchListWidget();
    // Not a multiple of the row height of 50, so a partly visible row is part of the test.
    sl->setFixedHeight(301);
    flush();
    // Read after the flush, since the height is final only once the layout has run.
    const int viewport = sl->scrollArea()->viewport()->height();
    ASSERT_GT(viewport, 0);
    l->startSearchThread(QStringLiteral("s"), false);
    ASSERT_TRUE(waitTaken(l, 1));
    ASSERT_EQ(sl->results().size(), 200);
    // The content is as high as all 200 rows together, 10,000, although only a few widgets exist.
    // This is what gives the scroll bar its full range.
    EXPECT_EQ(sl->contentWidget()->height(), 200 * 50);
    const QList<CStudentSearchItem*> pool = sl->rows();
    EXPECT_LE(pool.size(), viewport / 50 + 1);
    EXPECT_EQ(shownRows(sl).size(), pool.size());
    EXPECT_EQ(pool.first()->userId(), QStringLiteral("s0"));
    // Offset 6000 is exactly the top of row 120, so s120 must be the first row shown.
    sl->scrollArea()->verticalScrollBar()->setValue(50 * 120);
    flush();
    // Compares the widget pointers and their order, so neither creating new rows nor reshuffling
    // the pool would pass.
    EXPECT_EQ(sl->rows(), pool) << "scrolling reuses the rows";
    EXPECT_EQ(shownRows(sl).first()->userId(), QStringLiteral("s120"));
    // Rows are placed in content coordinates: 120 × 50 = 6000 from the top, not 0 from the edge of
    // the viewport.
    EXPECT_EQ(shownRows(sl).first()->geometry(), QRect(0, 6000, sl->contentWidget()->width(), 50));
    EXPECT_EQ(sl->pages()->currentWidget(), sl->resultsPage());
    // One row further the students still in view keep their rows.
    CStudentSearchItem* kept = sl->findItem(QStringLiteral("s122"));
    ASSERT_TRUE(kept);
    sl->scrollArea()->verticalScrollBar()->setValue(50 * 121);
    flush();
    EXPECT_EQ(sl->findItem(QStringLiteral("s122")), kept);
    // The row doesn't move within the content, because only the viewport shifts: 122 × 50 = 6100
    // before and after.
    EXPECT_EQ(kept->geometry().top(), 50 * 122);
    EXPECT_EQ(sl->rows(), pool);
    EXPECT_EQ(shownRows(sl).size(), pool.size());

    l->startSearchThread(QStringLiteral("nobody"), false);
    ASSERT_TRUE(waitTaken(l, 2));
    EXPECT_EQ(sl->pages()->currentWidget(), sl->notFoundPage());
    EXPECT_EQ(sl->notFoundText()->text(), QStringLiteral("暂无搜索结果"));
    // An empty text also gives no results, but it must not show the "not found" page, since
    // nothing was searched for.
    l->startSearchThread(QString(), false);
    ASSERT_TRUE(waitTaken(l, 3));
    EXPECT_EQ(sl->pages()->currentWidget(), sl->resultsPage());
    EXPECT_TRUE(shownRows(sl).isEmpty());
}

// Tests one row by itself in a plain host widget. A suggestion reacts to hovering and clicking and
// shows no action buttons; once the search is finished it ignores the mouse.
TEST_F(StudentSearch, SuggestionRowsHighlightAndClick) {
    CStudentListWidget* l = list();
    ASSERT_TRUE(l);
    QWidget host;
    host.resize(300, 50);
    KtUserInfo* u = user({"a", "Anna", true, "", false}, Role::Teacher);
    // Declared before the row, so the row is destroyed first and never outlives its student. The
    // row in turn goes before the host, which would otherwise delete a stack object as its child.
    std::unique_ptr<KtUserInfo> owner(u);
    CStudentSearchItem row(&host);
    row.setGeometry(0, 0, 300, 50);
    row.setUserInfo(u);
    host.show();
    QSignalSpy clicks(&row, &CStudentSearchItem::sigClicked);
    // Hover events are sent by hand, so the result doesn't depend on where the real cursor is.
    QHoverEvent enter(QEvent::HoverEnter, QPointF(5, 5), QPointF(-1, -1));
    QApplication::sendEvent(&row, &enter);
    EXPECT_EQ(row.backgroundColor(), QColor(255, 255, 255, 13));
    EXPECT_EQ(row.cursor().shape(), Qt::PointingHandCursor);
    QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(5, 5));
    QApplication::sendEvent(&row, &leave);
    EXPECT_EQ(row.backgroundColor().alpha(), 0);
    // A release on its own, such as the end of a drag begun elsewhere, must not count as a click.
    QTest::mouseRelease(&row, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 0) << "a release without a press";
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(clicks.count(), 1);
    // The signal carries the student's name, which is what goes into the search box.
    EXPECT_EQ(clicks.first().first().toString(), QStringLiteral("Anna"));
    for (QPushButton* b : {row.stepUpButton(), row.voiceButton(), row.praiseButton(),
                           row.redPacketButton(), row.chatButton()})
        EXPECT_FALSE(b->isVisibleTo(&row));

    // Finished rows ignore the mouse.
    row.onSearchFinished(true);
    // The same hover event that coloured the row before must now leave it transparent.
    QApplication::sendEvent(&row, &enter);
    EXPECT_EQ(row.backgroundColor().alpha(), 0);
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 1);
}

// Tests a finished row against changing student data: status icon, enabled state, visible buttons,
// group, praise count and picture. The row keeps pointing at one record, which the test rewrites
// between checks.
TEST_F(StudentSearch, ResultRowsShowTheStudentsState) {
    CStudentListWidget* l = list();
    ASSERT_TRUE(l);
    QWidget host;
    host.resize(300, 50);
    CStudentSearchItem row(&host);
    row.setGeometry(0, 0, 300, 50);
    host.show();
    row.onSearchFinished(true);
    std::unique_ptr<KtUserInfo> u(user({"a", "Anna", true, "", false}, Role::Teacher));
    u->groupSeq = 2;
    u->thumbUp = 120;
    // `set` makes one change to a healthy online student, and the other fields are what the row
    // must show for it. The glyph and the voice button are compared only where the tools are
    // visible.
    struct Row {
        const char* name;
        std::function<void(KtUserInfo&)> set;
        QString status;
        int statusProp;
        bool enabled;
        bool tools;
        bool stateShown;
        QString stepGlyph;
        bool voiceEnabled;
    };
    const QString none;
    const Row rows[] = {
        {"online, fine", [](KtUserInfo& x) { x = KtUserInfo(x); }, none, 0, true, true, false,
         QString(QChar(0xE682)), true},
        {"offline", [](KtUserInfo& x) { x.online = false; }, QString(QChar(0xE72F)), 1, false,
         false, false, QString(QChar(0xE682)), true},
        {"device fault", [](KtUserInfo& x) { x.deviceState.audio = false; },
         QString(QChar(0xE730)), 2, true, true, false, QString(QChar(0xE682)), true},
        {"on stage", [](KtUserInfo& x) { x.onTable = true; }, none, 0, true, true, true,
         QString(QChar(0xE67D)), false},
        {"hand up", [](KtUserInfo& x) { x.handsUp = true; }, none, 0, true, true, true,
         QString(QChar(0xE682)), true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each case starts from a new healthy record, so a change made by one doesn't carry over
        // to the next. The assignment copies into the same object, whose address the row already
        // knows.
        KtUserInfo fresh;
        fresh.userId = u->userId;
        fresh.name = u->name;
        fresh.online = true;
        fresh.groupSeq = 2;
        fresh.thumbUp = 120;
        *u = fresh;
        r.set(*u);
        row.setUserInfo(u.get());
        EXPECT_EQ(row.statusLabel()->text(), r.status);
        EXPECT_EQ(row.statusLabel()->property("status").toInt(), r.statusProp);
        EXPECT_EQ(row.content()->isEnabled(), r.enabled);
        EXPECT_EQ(row.stepUpButton()->isVisibleTo(&row), r.tools);
        EXPECT_EQ(row.chatButton()->isVisibleTo(&row), r.tools);
        EXPECT_EQ(row.redPacketButton()->isVisibleTo(&row), r.tools) << "a teacher's client";
        EXPECT_EQ(row.stateLabel()->isVisibleTo(&row), r.stateShown);
        if (r.tools) {
            EXPECT_EQ(row.stepUpButton()->text(), r.stepGlyph);
            EXPECT_EQ(row.voiceButton()->isEnabled(), r.voiceEnabled);
        }
        // The stored number is zero-based, so 2 is shown as group 3.
        EXPECT_EQ(row.groupLabel()->text(), QStringLiteral("[第3组]"));
        // A count of 120 has too many digits for the badge and is shown as "99+", while 7 and 42
        // further down are shown as they are.
        EXPECT_EQ(row.praiseCountLabel()->text(), QStringLiteral("99+"));
    }

    // The picture shows only while the student is online.
    auto red = QSharedPointer<QPixmap>::create(36, 36);
    red->fill(Qt::red);
    // The student goes offline before the picture is set, so the row has to keep the picture
    // without showing it.
    u->online = false;
    row.setUserInfo(u.get());
    row.setHeadPicture(red);
    EXPECT_FALSE(shows(row.headLabel(), Qt::red));
    u->online = true;
    // The picture isn't handed over again. The row must notice that the student is back online and
    // show the one it kept.
    emit Uifeatures::instance()->sigUpdateUserInfo(*u);
    EXPECT_TRUE(shows(row.headLabel(), Qt::red));

    // A change of the shown user reaches his row.
    u->thumbUp = 7;
    u->onTable = true;
    // The record's id is "a" and the update says "A", so the row must compare ids without regard
    // to case.
    row.updateUserState(QStringLiteral("A"));
    EXPECT_EQ(row.praiseCountLabel()->text(), QStringLiteral("7"));
    EXPECT_EQ(row.stepUpButton()->text(), QString(QChar(0xE67D)));
    row.updateUserState(QStringLiteral("someone else"));
    EXPECT_EQ(row.praiseCountLabel()->text(), QStringLiteral("7"));
    u->onTable = false;
    // The second way a change arrives: the application-wide signal, without a direct call to the
    // row.
    emit Uifeatures::instance()->sigUpdateUserInfo(*u);
    EXPECT_EQ(row.stepUpButton()->text(), QString(QChar(0xE682)));

    // The head's place, for the list's user tip.
    EXPECT_EQ(row.headRect(), QRect(row.headLabel()->mapToGlobal(QPoint(0, 0)), QSize(36, 36)));
}

// Checks that changes made through the panel also reach the rows of an open search: stage, raised
// hand, praise, theme and the place of the user tip.
TEST_F(StudentSearch, TheListsUpdatesReachItsResultRows) {
    CStudentListWidget* l = list();
    ASSERT_TRUE(l && l->searchWidget());
    l->setUserGroups(mixed(Role::Teacher));
    l->onStartSearch();
    // Emitted directly, which finishes the search without typing. The lower-case text still finds
    // DIANA.
    emit l->searchWidget()->finishSearch(QStringLiteral("diana"), false);
    ASSERT_TRUE(waitTaken(l, 1));
    CStudentSearchListWidget* sl = l->searchListWidget();
    flush();
    CStudentSearchItem* row = sl->findItem(QStringLiteral("d"));
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->isFinished());
    l->setUserOnTable(QStringLiteral("d"), true);
    EXPECT_EQ(row->stepUpButton()->text(), QString(QChar(0xE67D)));
    l->setUserHandsUp(QStringLiteral("d"), true);
    // Both states were set for a moment. After leaving the stage the state label must stay
    // visible, now because of the raised hand.
    l->setUserOnTable(QStringLiteral("d"), false);
    EXPECT_TRUE(row->stateLabel()->isVisibleTo(row)) << "the raised hand";
    EXPECT_EQ(sl->findItem(QStringLiteral("nobody")), nullptr);
    // A praise count reaches the row with no user-info signal of its own.
    KtUserInfo praised;
    // A separate record holding just an id and a count. The panel must find its own student by the
    // id and take over the count, not keep a pointer to this local object.
    praised.userId = QStringLiteral("d");
    praised.thumbUp = 42;
    l->updateUserPraise(praised);
    EXPECT_EQ(row->praiseCountLabel()->text(), QStringLiteral("42"));
    // So does a theme change.
    AppTheme& theme = CKtVoCore::instance()->m_appConfig.appTheme;
    // The theme belongs to the shared core object, so the old colour is kept and put back below to
    // leave later tests unaffected.
    const QString line = theme.lineColor;
    theme.lineColor = QStringLiteral("#123456");
    l->updateTheme();
    EXPECT_TRUE(sl->styleSheet().contains(QStringLiteral("#123456"))) << sl->styleSheet().toStdString();
    theme.lineColor = line;
    l->updateTheme();
    // While results show, the user's tip points at his row's head.
    l->showUserTip(QStringLiteral("d"), QStringLiteral("已禁言哦~"));
    ASSERT_TRUE(l->userTip());
    const QRect head = row->headRect();
    // The arrow points at the middle of the head, 15 below its top. QRect::right() is left + width
    // - 1, so a 36 wide head at x = 100 gives (100 + 135) / 2 = 117.
    EXPECT_EQ(l->userTip()->arrowPoint(), QPoint((head.left() + head.right()) / 2, head.top() + 15));
    l->userTip()->close();
}

// Runs the whole way of a picture: a local test server delivers a PNG, the panel finds the student
// and the row ends up showing the downloaded image.
TEST_F(StudentSearch, AResultRowsPictureComesFromTheService) {
    ASSERT_TRUE(startHttp());
    QImage red(36, 36, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    // The answer is registered before the search, because the row may ask for the picture as soon
    // as it appears.
    http->addRule(KtVoTest::HttpMatch().path(QStringLiteral("/head/diana.png")),
                  KtVoTest::HttpReply(200).contentType(QStringLiteral("image/png")).body(png));
    CStudentListWidget* l = list();
    ASSERT_TRUE(l && l->searchWidget());
    QList<StudentGroup> groups = mixed(Role::Teacher);
    // The first student of the second group is DIANA, id d. The address must be set before the
    // groups are handed over.
    groups[1].students[0]->avatar = http->url(QStringLiteral("/head/diana.png"));
    l->setUserGroups(groups);
    l->onStartSearch();
    emit l->searchWidget()->finishSearch(QStringLiteral("diana"), false);
    ASSERT_TRUE(waitTaken(l, 1));
    CStudentSearchItem* row = l->searchListWidget()->findItem(QStringLiteral("d"));
    ASSERT_TRUE(row);
    // The download finishes at no known moment, so the label is polled while events are pumped,
    // with a limit so that a failed download ends the wait.
    for (int i = 0; i < 2000 && !shows(row->headLabel(), Qt::red); ++i) pump(5);
    EXPECT_TRUE(shows(row->headLabel(), Qt::red)) << "the picture of the service";
}

// Gives the button tests a suite name of their own while keeping the helpers. The name still
// begins with StudentSearch, so it falls under the pattern run with the thread sanitizer.
class StudentSearchActions : public StudentSearch {};

// Presses each button of one result row in several student states and checks its tip, its effect
// and the tracked event. Afterwards the record is deleted and the same buttons must do nothing.
TEST_F(StudentSearchActions, EveryButtonOfAResultRow) {
    CAulinMainWindow* w = makeWindow(Role::Teacher, Lesson::Small, true, true);
    ASSERT_TRUE(w);
    CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    course.progress = QStringLiteral("IN_LESSON");
    course.realmStage = QStringLiteral("LESSON_STARTED");
    std::unique_ptr<KtUserInfo> u(user({"s-9", "Sam", true, "tu-1", false}, Role::Teacher));
    // A result list made directly and filled by hand, so no search thread is involved. It is
    // declared after the other owners and is therefore destroyed before the window that is its
    // parent.
    CStudentSearchListWidget list(w->studentListWidget(), w);
    list.resize(300, 300);
    list.show();
    list.setSearchResults({u.get()}, QStringLiteral("sa"));
    // Turns the rows from suggestions into results. The buttons are hidden until then.
    emit list.sigSearchFinished(true);
    flush();
    ASSERT_EQ(list.rows().size(), 1);
    CStudentSearchItem* row = list.rows().first();
    ASSERT_TRUE(row->isFinished());
    CTableMicController* control = CTableMicController::instance();
    // The spies stay for all cases. The checks take out what they find, so every case starts with
    // empty spies and a stray second signal shows up.
    QSignalSpy ups(control, &CTableMicController::sigUserStepUp);
    QSignalSpy downs(control, &CTableMicController::sigUserStepDown);
    QSignalSpy praises(row, &CStudentSearchItem::sigUserPraise);
    QSignalSpy packets(row, &CStudentSearchItem::sigRedPacket);
    QSignalSpy chats(w->studentListWidget(), &CStudentListWidget::sigOnChat);
    // One button press: `set` prepares the student, `button` is the getter of the button to press,
    // `tracked` and `kind` describe the event to be recorded, and `check` tests the effect.
    struct Row {
        const char* name;
        std::function<void(KtUserInfo&)> set;
        QPushButton* (CStudentSearchItem::*button)() const;
        const char* tracked;
        const char* kind;
        const char* tip;
        std::function<void()> check;
    };
    // Builds a check that exactly one signal came and that its arguments, joined by spaces, equal
    // the text. An argument without text leaves an empty piece, which is why some expected texts
    // end in a space, as in "s-9 -1 2 ".
    const auto seen = [](QSignalSpy& spy, const QString& text) {
        return [&spy, text] {
            ASSERT_EQ(spy.count(), 1);
            QStringList args;
            for (const QVariant& v : spy.takeFirst()) args << v.toString();
            EXPECT_EQ(args.join(' '), text);
        };
    };
    const auto steppedUp = [&ups] {
        ASSERT_EQ(ups.count(), 1);
        const QList<QVariant> args = ups.takeFirst();
        // The first argument is an enum inside the variant, so its raw integer is read from the
        // stored data instead of relying on a conversion.
        EXPECT_EQ(*static_cast<const int*>(args.at(0).constData()), int(VoClientGlobal::TABLE));
        EXPECT_EQ(args.at(1).toString(), QStringLiteral("s-9"));
        EXPECT_EQ(args.at(2).toInt(), -1);
        EXPECT_TRUE(args.at(3).toRect().isEmpty());
    };
    // Mutes the class "tu-1", which is this student's tutor id. Nothing here lifts the mute again,
    // so the case using it has to come after the one that expects a ban.
    const auto forbid = [w](KtUserInfo& x) {
        x.onTable = false, x.onRtVoice = false;
        w->getChatMuteState()->addMutedClass(QStringLiteral("tu-1"));
    };
    // These actions send a request to the server and emit no signal, so the check waits for the
    // request to arrive at the test server.
    const auto sent = [this](const char* request) {
        return [this, request] { EXPECT_TRUE(waitServerEvent(request)); };
    };
    const auto off = [](KtUserInfo& x) { x.onTable = false, x.onRtVoice = false; };
    // clang-format off
    const Row rows[] = {
        {"step down", [](KtUserInfo& x) { x.onTable = true; }, &CStudentSearchItem::stepUpButton,
         "zbj_bjxx_ss_xt", "0090", "下台", seen(downs, "s-9")},
        {"step up", off, &CStudentSearchItem::stepUpButton, "zbj_bjxx_ss_st", "0090", "上台",
         steppedUp},
        {"voice off", [](KtUserInfo& x) { x.onTable = false, x.onRtVoice = true; },
         &CStudentSearchItem::voiceButton, "zbj_bjxx_ss_xm", "0090", "下麦", sent("close_rt_voice")},
        {"voice on", off, &CStudentSearchItem::voiceButton, "zbj_bjxx_ss_lm", "0090", "上麦",
         sent("open_rt_voice")},
        {"praise on stage", [](KtUserInfo& x) { x.onTable = true; }, &CStudentSearchItem::praiseButton,
         "zbj_bjxx_ss_dz", "0090", "点赞", seen(praises, "s-9 -1 2 ")},
        {"praise on voice", [](KtUserInfo& x) { x.onTable = false, x.onRtVoice = true; },
         &CStudentSearchItem::praiseButton, "zbj_bjxx_ss_dz", "0090", "点赞", seen(praises, "s-9 -1 4 ")},
        {"praise", off, &CStudentSearchItem::praiseButton, "zbj_bjxx_ss_dz", "0090", "点赞",
         seen(praises, "s-9 -1 1 ")},
        {"red packet", off, &CStudentSearchItem::redPacketButton, "zbj_bjxx_ss_fhb", "0090", "红包",
         [&packets, &list] {
             ASSERT_EQ(packets.count(), 1);
             EXPECT_EQ(packets.takeFirst().at(2).toString(), QStringLiteral("Sam"));
             EXPECT_TRUE(list.findChild<CSpecificRedPackets*>()) << "the pop-up over the list";
         }},
        {"chat ban", off, &CStudentSearchItem::chatButton, "zbj_bjxx_ssjgy_jy", "0000", "禁言",
         seen(chats, "s-9 tu-1 true")},
        {"chat unban", forbid, &CStudentSearchItem::chatButton, "zbj_bjxx_ssjgy_qxjy", "0000",
         "取消禁言", seen(chats, "s-9 tu-1 false")},
    };
    // clang-format on
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        r.set(*u);
        // Changing the record alone doesn't update the row. The signal makes it read the new
        // state, which decides the button's tip and whether it is enabled.
        emit Uifeatures::instance()->sigUpdateUserInfo(*u);
        QPushButton* b = (row->*r.button)();
        ASSERT_TRUE(b->isVisibleTo(row) && b->isEnabled());
        EXPECT_EQ(row->tipText(b), QString::fromUtf8(r.tip));
        // Cleared after the state change and just before the click, so that only events of the
        // click are counted.
        clearTracked();
        QTest::mouseClick(b, Qt::LeftButton);
        flush();
        r.check();
        EXPECT_EQ(trackedCount(QString::fromLatin1(r.tracked)), 1);
        for (const ClassroomTest::Tracked& t : tracked())
            if (t.id == QLatin1String(r.tracked)) EXPECT_EQ(t.kind, QString::fromLatin1(r.kind));
    }
    // The status tips.
    u->deviceState.network = false;
    // With two faults at once the tip has one line for each, network first. Being offline replaces
    // both, as the next check shows.
    u->deviceState.audio = false;
    EXPECT_EQ(row->tipText(row->statusLabel()), QStringLiteral("学生网络不佳\r\n学生音频异常"));
    u->online = false;
    EXPECT_EQ(row->tipText(row->statusLabel()), QStringLiteral("学生已离线"));
    u->online = true;

    // A row whose user is gone does nothing.
    u.reset();
    clearTracked();
    // The sum is taken before the calls, so any signal sent by one of them changes it.
    const int calls = ups.count() + downs.count() + praises.count() + packets.count() + chats.count();
    // The slots are called directly, since a click might not get through to a button that is
    // hidden or disabled.
    row->onBtClickedStepUp();
    row->onBtClickedLianMai();
    row->onBtClickedPraise();
    row->onBtClickedRedPacket();
    row->onBtOnChatClicked();
    for (QPushButton* b : {row->stepUpButton(), row->voiceButton(), row->praiseButton(),
                           row->redPacketButton(), row->chatButton()})
        EXPECT_TRUE(row->tipText(b).isEmpty());
    flush();
    EXPECT_EQ(ups.count() + downs.count() + praises.count() + packets.count() + chats.count(), calls);
    EXPECT_TRUE(trackedIds().isEmpty());
    EXPECT_TRUE(row->userId().isEmpty());
}

}  // namespace
