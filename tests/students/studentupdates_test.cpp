// One student's changes through the list (record, head, hands-up row, the
// session's media list, the announcement), the hover tools over a head, the
// user tip, the red packet, the AI lessons' current-lesson box and the
// hands-up road from the tool to the list's rows.
#include "cstudentpersonalinfopanel.h"
#include "studentstest.h"

#include "aulinmainwindow.h"
#include "cgrouproommanager.h"
#include "testgrouproom.h"
#include "chandsuptoolwidget.h"
#include "chatmutestate.h"
#include "chovertoolarrowwidget.h"
#include "cspecificredpackets.h"
#include "cstudentheaditem.h"
#include "cstudentlistwidget.h"
#include "ctipsbutton.h"
#include "elidedlabel.h"
#include "formhandsuplist.h"
#include "handsanimationbutton.h"
#include "logcapture.h"
#include "session/ktvocore.h"
#include "tablemiccontroller.h"
#include "tipswidget.h"
#include "uifeatures.h"
#include "voclientglobal.h"
#include "widgettest.h"

#include <array>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

using namespace StudentsTest;
using ClassroomTest::Lesson;

namespace {

// The codes passed in are code points from the Unicode private use area, such as 0xE67E, drawn by
// an icon font. One QChar holds one UTF-16 unit, so a code above 0xFFFF would not fit here.
QString glyph(ushort code) {
    return QString(QChar(code));
}

// The common fixture of all the tests here. Tests call room() for a classroom and may call it
// again for each table row; state kept in singletons outlives a row, so a test that depends on it
// resets it itself.
class StudentUpdates : public StudentsFixture {
protected:
    // The group-room state sits in a singleton and would leak into the next test, so it is reset
    // before the base class takes the rest down.
    void TearDown() override {
        KtVoTest::resetGroupRoom();
        StudentsFixture::TearDown();
    }
    // A shown classroom of the role with the lesson running and two groups:
    // s-1 (class tu-1) and s-2 in the first, s-3 (offline) in the second.
    CStudentListWidget* room(Role role = Role::Teacher, Lesson lesson = Lesson::Small,
                             bool connect = false) {
        // A fixed screen keeps the expected positions independent of the monitor the tests run on.
        const QSize screen(1366, 768);
        VoClientGlobal::setScreenGeometryForTests(QRect(QPoint(0, 0), screen),
                                                  QRect(QPoint(0, 0), screen));
        // The hook is set only around makeWindow() and cleared right after, so a window built
        // later by another route does not get these measures. The rectangle is one pixel shorter
        // than the screen, 1366 x 767, and the height passed is 767 as well.
        beforeWindow = [screen] {
            CKtVoCore::instance()->initUIMess(QRect(QPoint(0, 0), screen - QSize(0, 1)),
                                              screen.height() - 1, 1.0);
        };
        CAulinMainWindow* w = makeWindow(role, lesson, true, connect);
        beforeWindow = nullptr;
        // Failure comes back as null, because the ASSERT_ macros need a function that returns
        // void. Each caller therefore asserts the result before using it.
        if (!w) return nullptr;
        w->show();
        EXPECT_TRUE(WidgetTest::waitUntil([w] { return w->isVisible(); }));
        CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
        // The tools read the lesson's progress: ButtonsFollowTheStudent overwrites it with
        // PRE_LESSON and finds the stage and voice buttons disabled. Without a running lesson here
        // the clicks in the other tests would have no effect to check.
        course.progress = QStringLiteral("IN_LESSON");
        course.realmStage = QStringLiteral("LESSON_STARTED");
        CStudentListWidget* list = w->studentListWidget();
        if (!list) return nullptr;
        // The ids, the tutor id and the online flags are relied on throughout: s-3 has to start
        // offline for the online rows, and tu-1 comes back as an argument of the chat signal.
        list->setUserGroups({group(1, {student("s-1", true, "tu-1"), student("s-2", true)}),
                             group(2, {student("s-3", false)})});
        flush();
        return list;
    }
    static KtUserInfo* student(const QString& id, bool online, const QString& tutorId = QString(),
                               bool robot = false) {
        return newStudent(id, online, robot, tutorId);
    }
    static StudentGroup group(int seq, const QList<KtUserInfo*>& users) {
        return studentGroup(seq, users);
    }
    // A change as it might arrive from outside: the id is filled in and everything else keeps its
    // default, so handsUp, online and robot are false unless the test sets them.
    static KtUserInfo copyOf(const QString& id) {
        KtUserInfo u;
        u.userId = id;
        return u;
    }
    // Null means the user has no entry. The pointer goes into the session's own container, so use
    // it at once and do not keep it across a change to the list.
    static const KtUserInfo* mediaEntry(const QString& id) {
        for (const KtUserInfo& u : CKtVoCore::instance()->m_courseInfo.onTableUsers)
            if (u.userId == id) return &u;
        return nullptr;
    }
};

using StudentHoverTools = StudentUpdates;
using StudentHandsUp = StudentUpdates;

// Each row makes one change in a fresh classroom and compares which views heard of it. Stage and
// voice reach the session's media list and are announced; a hand reaches the head and the open
// hands-up list but is not announced; going online is announced without a media entry.
TEST_F(StudentUpdates, EachChangeReachesTheViewsThatShowTheStudent) {
    enum Op { Table, Mic, Hands, Online, UpdateOnline };
    struct Row {
        const char* what;
        Op op;
        const char* userId;
        bool listOpen;
        bool announced;  // sigUpdateUserInfo
        bool media;      // an entry in the session's media list
        bool row;        // a hands-up row for the user afterwards
    } rows[] = {
        {"stage, known, list closed", Table, "s-1", false, true, true, false},
        {"stage, known, list open", Table, "s-1", true, true, true, false},
        {"stage, unknown", Table, "zz", true, false, false, false},
        {"voice, known, list closed", Mic, "s-1", false, true, true, false},
        {"voice, known, list open", Mic, "s-2", true, true, true, false},
        {"voice, unknown", Mic, "zz", false, false, false, false},
        {"hand, known, list open", Hands, "s-1", true, false, false, true},
        {"hand, known, list closed", Hands, "s-1", false, false, false, false},
        {"hand, unknown", Hands, "zz", true, false, false, false},
        {"online to rows, known", Online, "s-3", true, true, false, false},
        {"online to rows, unknown", Online, "zz", false, false, false, false},
        {"online quietly, known", UpdateOnline, "s-3", false, true, false, false},
        {"online quietly, unknown", UpdateOnline, "zz", true, false, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CStudentListWidget* list = room();
        ASSERT_TRUE(list);
        // The media list belongs to the session singleton, so an entry left by an earlier row
        // would make the rows that expect none fail.
        CKtVoCore::instance()->m_courseInfo.onTableUsers.clear();
        // With the list closed a raised hand has nowhere to add a row, which is the difference
        // between the two known hand rows.
        if (r.listOpen) list->onBtHandsUpListClicked();
        const QString id = QString::fromLatin1(r.userId);
        // Created after the classroom is built, so signals sent during the setup are not counted
        // as part of the change.
        QSignalSpy announced(Uifeatures::instance(), &Uifeatures::sigUpdateUserInfo);
        switch (r.op) {
            case Table: list->setUserOnTable(id, true); break;
            case Mic: list->setUserOnMic(id, true); break;
            case Hands: list->setUserHandsUp(id, true); break;
            case Online: list->setUserOnline(id, true); break;
            case UpdateOnline: list->updateUserOnline(id, true); break;
        }
        EXPECT_EQ(announced.size(), r.announced ? 1 : 0);
        if (r.announced)
            EXPECT_EQ(announced.at(0).at(0).value<KtUserInfo>().userId, id);
        EXPECT_EQ(mediaEntry(id) != nullptr, r.media);
        KtUserInfo* user = list->findUser(id);
        // An unknown id such as zz has no record to look into; the announcement and media checks
        // above are what count for it.
        if (!user) continue;
        switch (r.op) {
            case Table:
                EXPECT_TRUE(user->onTable);
                EXPECT_TRUE(mediaEntry(id)->onTable);
                break;
            case Mic:
                EXPECT_TRUE(user->onRtVoice);
                EXPECT_TRUE(mediaEntry(id)->onRtVoice);
                break;
            // The braces are needed because item is declared inside the case; without them the
            // jump to the later labels would cross its initialisation.
            case Hands: {
                EXPECT_TRUE(user->handsUp);
                CStudentHeadItem* item = list->findStudentItem(id);
                ASSERT_TRUE(item);
                EXPECT_EQ(item->stateLabel()->text(), glyph(0xE67E)) << "the head shows the hand";
                break;
            }
            case Online:
            case UpdateOnline:
                EXPECT_TRUE(user->online);
                break;
        }
        FormHandsUpList* hands = list->handsUpList();
        // A closed list is null and counts as having no row, so one column serves both the open
        // and the closed case.
        EXPECT_EQ(hands ? hands->findRow(id) != nullptr : false, r.row);
        list->closeHandsUpList();
    }
}

// The changes go through the list and are read back from s1, the list's own record, and from the
// head's label.
TEST_F(StudentUpdates, NamesCoinsPraiseDevicesAndStars) {
    CStudentListWidget* list = room();
    ASSERT_TRUE(list);
    KtUserInfo* s1 = list->findUser("s-1");
    CStudentHeadItem* item = list->findStudentItem("s-1");
    ASSERT_TRUE(s1 && item);

    // One record carries all three new values; each call below is followed up by the field it is
    // meant to change.
    KtUserInfo change = copyOf("s-1");
    change.name = QStringLiteral("小明");
    change.coinCount = 12;
    change.thumbUp = 7;
    list->updateUserName(change);
    list->updateUserCoin(change);
    list->updateUserPraise(change);
    EXPECT_EQ(s1->name, QStringLiteral("小明"));
    EXPECT_EQ(s1->coinCount, 12);
    EXPECT_EQ(s1->thumbUp, 7);
    EXPECT_EQ(item->praiseLabel()->text(), QStringLiteral("7"));

    // A lower count keeps the stored one, and the head is shown again from it.
    change.thumbUp = 3;
    // The label already reads 7, so a call that did nothing would pass unnoticed. The false text
    // proves that the head is redrawn although the count of 3 is refused in favour of the stored
    // 7.
    item->praiseLabel()->setText(QStringLiteral("stale"));
    list->updateUserPraise(change);
    EXPECT_EQ(s1->thumbUp, 7);
    EXPECT_EQ(item->praiseLabel()->text(), QStringLiteral("7"));

    // Audio is on by default, as the check on it below shows, so only the network differs from the
    // state the student already has.
    DeviceState device;
    device.network = false;
    list->updateUserDeviceState("s-1", &device);
    EXPECT_FALSE(s1->deviceState.network);
    EXPECT_TRUE(s1->deviceState.audio);
    list->updateUserDeviceState("s-1", nullptr);  // ignored
    EXPECT_FALSE(s1->deviceState.network);

    // Without a personal panel (not a student) the stars change nothing.
    KtVoTest::LogCapture log;
    // There is no panel to look at in a teacher's room, so the missing log line stands as the
    // evidence that the star code was not entered.
    list->updateStarInfo({"SIGN_ON_STAR"});
    EXPECT_TRUE(log.lines().filter("student list: hideStars").isEmpty());
}

// The student's role is the one that has a personal panel. The first part drives its stars; the
// second part looks at what setting the groups does to the login record.
TEST_F(StudentUpdates, AStudentsOwnRecordAndStars) {
    // The stars the panel shows: sign-on, praise, coin.
    struct Row {
        const char* what;
        Lesson lesson;
        QStringList stars;
        // An array rather than three flags, so that a single comparison covers the stars and a
        // failure prints them together.
        std::array<bool, 3> shown;
    } rows[] = {
        {"stars shown", Lesson::Small, {"COIN_STAR", "NOPE", "SIGN_ON_STAR"}, {true, false, true}},
        {"AI lesson: only hidden", Lesson::Ai, {"PRAISE_STAR"}, {false, false, false}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CStudentListWidget* list = room(Role::Student, r.lesson);
        ASSERT_TRUE(list);
        CStudentPersonalInfoPanel* panel = list->personalInfoPanel();
        ASSERT_TRUE(panel);
        // The first row does not ask for the praise star and still expects it hidden, so the
        // update has to hide the old stars before it shows the new ones. In the AI row it is asked
        // for by name and stays hidden all the same. The unknown name NOPE is passed over without
        // stopping SIGN_ON_STAR after it.
        panel->showPraiseStar();  // an earlier star goes first
        list->updateStarInfo(r.stars);
        // isHidden() reports the star's own flag. isVisible() would also depend on whether the
        // panel and its parents are on screen.
        const std::array<bool, 3> shown{!panel->signOnStar()->isHidden(),
                                        !panel->praiseStar()->isHidden(),
                                        !panel->coinStar()->isHidden()};
        EXPECT_EQ(shown, r.shown);
    }
    // The own record's tutor id reaches the login record.
    CStudentListWidget* list = room(Role::Student);
    ASSERT_TRUE(list);
    // The record is recognised as the user's own by its id, which is why selfId() is used here and
    // not an invented one.
    KtUserInfo* self = student(selfId(Role::Student), true, "tu-42");
    list->setUserGroups({group(1, {self})});
    EXPECT_EQ(CKtVoCore::instance()->m_loginInfo.selfUser.tutorId, QStringLiteral("tu-42"));
}

// Two kinds of refusal are kept apart: impossible input gives exactly one warning naming the
// field, while a lower praise count is an ordinary late message and is dropped quietly. In both
// cases the student's record has to stay as it was.
TEST_F(StudentUpdates, BadInputIsWarnedAboutOnceAndChangesNothing) {
    CStudentListWidget* list = room();
    ASSERT_TRUE(list);
    KtUserInfo* s1 = list->findUser("s-1");
    // Start values that each bad call could spoil: praise of -4 or 1 must leave 5, and 99 coins
    // meant for somebody else must leave 2.
    s1->thumbUp = 5;
    s1->coinCount = 2;
    struct Row {
        const char* what;
        // The calls capture the records below by reference, so those have to live as long as the
        // table does.
        std::function<void()> call;
        // Null means that no warning is expected at all.
        const char* field;  // named once in the warning
    };
    KtUserInfo negative = copyOf("s-1");
    negative.thumbUp = -4;
    KtUserInfo lower = copyOf("s-1");
    lower.thumbUp = 1;
    // An empty id and an unknown id are separate cases; both are refused with a warning about
    // userId.
    KtUserInfo nobody = copyOf(QString());
    nobody.coinCount = 99;
    KtUserInfo stranger = copyOf("zz");
    stranger.coinCount = 99;
    DeviceState device;
    // Off is the opposite of the default, so a state applied to the wrong student would show up in
    // s1.
    device.audio = false;
    const Row rows[] = {
        {"negative praise", [&] { list->updateUserPraise(negative); }, "thumbUp"},
        {"lower praise", [&] { list->updateUserPraise(lower); }, nullptr},
        {"coins of an unknown user", [&] { list->updateUserCoin(stranger); }, "userId"},
        {"coins without an id", [&] { list->updateUserCoin(nobody); }, "userId"},
        {"a name without an id", [&] { list->updateUserName(nobody); }, "userId"},
        {"device of an unknown user", [&] { list->updateUserDeviceState("zz", &device); }, "userId"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // A new capture for each row, so the count of one warning covers one call and not the rows
        // before it.
        KtVoTest::LogCapture log;
        r.call();
        const QStringList warned = log.lines().filter(QStringLiteral("student list: update"));
        if (r.field) {
            ASSERT_EQ(warned.size(), 1);
            EXPECT_TRUE(warned.first().contains(QLatin1String(r.field)));
        } else {
            EXPECT_TRUE(warned.isEmpty());
        }
        EXPECT_EQ(s1->thumbUp, 5);
        EXPECT_EQ(s1->coinCount, 2);
        EXPECT_TRUE(s1->deviceState.audio);
        // The record without an id also has no name. Had it been matched to some student, that
        // student's name would now be blank.
        for (KtUserInfo* u : list->getAllUsers()) EXPECT_NE(u->name, QString());
    }
}

// Both filters work in place on the list they are given: the first by tutor id in a big lesson,
// the second by robot flag in an AI lesson.
TEST_F(StudentUpdates, ABigLessonKeepsTheOwnClassAndAiLessonsTheLeadingRobots) {
    struct KeyRow {
        const char* what;
        Role role;
        // Empty means that the student has no tutor; there is then nothing to filter by and all
        // three users stay.
        const char* selfTutorId;
        QStringList kept;
    } keys[] = {
        {"student by his tutor", Role::Student, "tu-5", {"a"}},
        {"tutor by his own id", Role::Tutor, "", {"b"}},
        {"student without a tutor", Role::Student, "", {"a", "b", "c"}},
    };
    for (const KeyRow& k : keys) {
        SCOPED_TRACE(k.what);
        CStudentListWidget* list = room(k.role, Lesson::Big);
        ASSERT_TRUE(list);
        // Written after the room is built and before the filter runs, so the row's value is the
        // one the filter finds. For the tutor it is empty, and his own user id is compared
        // instead.
        CKtVoCore::instance()->m_loginInfo.selfUser.tutorId = QString::fromLatin1(k.selfTutorId);
        const QString own = CKtVoCore::instance()->m_loginInfo.selfUser.userId;
        QList<KtUserInfo> users;
        // User a belongs to tu-5, b to whoever is logged in, and c to a third tutor. A student of
        // tu-5 keeps a, a tutor keeps b, and c stays only when there is no key. Naming the type of
        // the first pair lets the others be plain braces.
        for (auto [id, tutor] : {std::pair<const char*, QString>{"a", "tu-5"}, {"b", own}, {"c", "tu-9"}}) {
            KtUserInfo u = copyOf(QString::fromLatin1(id));
            u.tutorId = tutor;
            users << u;
        }
        list->filterOwnGroupUsers(users);
        QStringList kept;
        for (const KtUserInfo& u : users) kept << u.userId;
        EXPECT_EQ(kept, k.kept);
    }

    // AI lesson: with the box checked only the first group's leading robots stay.
    CStudentListWidget* list = room(Role::Teacher, Lesson::Ai, true);
    ASSERT_TRUE(list);
    // Only r-1 and r-2 lead the group: r-3 is a robot as well but comes after the human h-1, and
    // that ends the leading run.
    list->setUserGroups({group(1, {student("r-1", true, {}, true), student("r-2", true, {}, true),
                                   student("h-1", true), student("r-3", true, {}, true)})});
    ASSERT_TRUE(list->aiCheckBox());
    QList<KtUserInfo> joining;
    // With the box checked r-1 stays as a leading robot and h-2 as a human, although the group
    // does not list him. r-3 goes because it stands behind a human, and r-9 because the group does
    // not have it.
    for (auto [id, robot] : {std::pair<const char*, bool>{"r-1", true}, {"r-3", true}, {"h-2", false}, {"r-9", true}}) {
        KtUserInfo u = copyOf(QString::fromLatin1(id));
        u.robot = robot;
        joining << u;
    }
    // A copy, because the filter changes its argument and the same four users are needed again
    // with the box checked.
    QList<KtUserInfo> unchecked = joining;
    list->updateAiCurStudent(unchecked);
    EXPECT_EQ(unchecked.size(), 4) << "the box unchecked filters nothing";

    // The mark is taken before the click. Taken afterwards, it could already lie behind the
    // request and the wait would miss it.
    size_t mark = serverMark();
    list->aiCheckBox()->setChecked(true);
    ASSERT_TRUE(waitServerEvent("imitation_user_connect_page", mark));
    // Checking asks for ACTUAL and unchecking for ALL, both from page 0, so the list is loaded
    // again from the start each time.
    EXPECT_EQ(eventArgs("imitation_user_connect_page", mark),
              (std::vector<std::string>{R"({"groupType":"ACTUAL","pageNum":0})"}));
    list->updateAiCurStudent(joining);
    QStringList kept;
    for (const KtUserInfo& u : joining) kept << u.userId;
    EXPECT_EQ(kept, (QStringList{"r-1", "h-2"}));

    mark = serverMark();
    list->aiCheckBox()->setChecked(false);
    ASSERT_TRUE(waitServerEvent("imitation_user_connect_page", mark));
    EXPECT_EQ(eventArgs("imitation_user_connect_page", mark),
              (std::vector<std::string>{R"({"groupType":"ALL","pageNum":0})"}));

    // Unchecking for the server's own page sends nothing. The check's own
    // request is awaited from a fresh mark: from the old one the "ALL" above
    // answers at once, and the late "ACTUAL" would land after the next mark.
    mark = serverMark();
    list->aiCheckBox()->setChecked(true);
    ASSERT_TRUE(waitServerEvent("imitation_user_connect_page", mark));
    mark = serverMark();
    // Unlike setChecked(false) above, this clears the box without asking the server for a new
    // page.
    list->uncheckCurStudent();
    EXPECT_FALSE(list->aiCheckBox()->isChecked());
    // A request that must not come can only be ruled out after giving it time to arrive.
    pump(200);
    EXPECT_TRUE(eventArgs("imitation_user_connect_page", mark).empty());
}

// Pure arithmetic, with no window involved. StudentHoverTools is another name for the same fixture
// and groups these tests under a name of their own for filtering.
TEST_F(StudentHoverTools, PlacementRules) {
    const QSize basic(80, 37);
    const QSize ex(240, 53);
    // Kept outside the table because the rows hold its address.
    const int edge = 1000;
    struct Row {
        const char* what;
        QPoint anchor;
        QSize size;
        bool extended;
        // The tool is centred on the anchor and its bottom lies 10 px below it: 500 - 240 / 2 =
        // 380 and 300 - 53 + 10 = 257. At 900 it would span 780 to 1020 and pass the edge at 1000,
        // so it moves 40 px left to 740 and ends at 980. At 150 it would span 30 to 270 with the
        // edge at 250; the same 40 px would give -10, so it stays at 30. Null means that there is
        // no edge to respect.
        const int* rightEdge;
        QPoint at;
    } rows[] = {
        {"basic", {500, 300}, basic, false, nullptr, {460, 273}},
        {"extended, room on the right", {500, 300}, ex, true, &edge, {380, 257}},
        {"extended, pulled left of the edge", {900, 300}, ex, true, &edge, {740, 257}},
        {"extended, no classroom", {900, 300}, ex, true, nullptr, {780, 257}},
        {"extended, pulling would pass 0", {150, 300}, ex, true, new int(250), {30, 257}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const QPoint at = r.extended ? HoverToolPlacement::extendedPos(r.anchor, r.size, r.rightEdge)
                                     : HoverToolPlacement::basicPos(r.anchor, r.size);
        EXPECT_EQ(at, r.at);
    }
    // The last row's edge is the one that came from new; the others are null or point to a local.
    // The index has to follow that row if the table changes.
    delete rows[4].rightEdge;
    // Two pixels off on either axis still count as the same place; three on one axis are enough to
    // fail, even when the other axis matches exactly.
    EXPECT_TRUE(HoverToolPlacement::isAt({102, 98}, {100, 100}));
    EXPECT_FALSE(HoverToolPlacement::isAt({103, 100}, {100, 100}));
    EXPECT_FALSE(HoverToolPlacement::isAt({100, 97}, {100, 100}));
}

// Hiding is tied to a place: the caller passes the point it means, and the tool goes only if it
// was opened there. Scrolling moves the heads from under the tools, so it hides both without
// asking.
TEST_F(StudentHoverTools, ShownHiddenAndScrolledAway) {
    CStudentListWidget* list = room();
    ASSERT_TRUE(list);
    KtUserInfo* s1 = list->findUser("s-1");
    const QPoint p(600, 400);
    list->showHoverTool(*s1, p, 1);
    CHoverToolArrowWidget* basic = list->hoverTool();
    ASSERT_TRUE(basic->isVisible());
    // The expected position uses the tool's real size, so this checks the wiring; the numbers
    // themselves are checked in PlacementRules.
    EXPECT_EQ(basic->pos(), HoverToolPlacement::basicPos(p, basic->size()));
    EXPECT_EQ(trackedCount("rcport"), 1);
    // 3 px away: kept; within 2 px: hidden.
    list->hideHoverTools(true, p + QPoint(3, 0));
    EXPECT_TRUE(basic->isVisible());
    list->hideHoverTools(true, p + QPoint(2, -2));
    EXPECT_FALSE(basic->isVisible());

    list->showHoverToolEx(*s1, p, 0);
    CHoverToolArrowWidgetEx* ex = list->hoverToolEx();
    ASSERT_TRUE(ex->isVisible());
    // The same 10 px as in the placement rule: the arrow's tip is at the tool's bottom edge.
    EXPECT_EQ(ex->arrowPoint(), p + QPoint(0, 10));
    // Shown a second time so that both tools are up when the list scrolls.
    list->showHoverTool(*s1, p, 1);
    // Scrolling the list hides both.
    QScrollBar* bar = list->scrollArea()->verticalScrollBar();
    // A few students may leave nothing to scroll. Without a range the value would be clamped and,
    // being unchanged, would send no signal.
    bar->setRange(0, 100);
    bar->setValue(bar->value() + 10);
    EXPECT_FALSE(ex->isVisible());
    EXPECT_FALSE(basic->isVisible());
    // Each showing is tracked once: the basic tool, the extended one, and the basic one again.
    EXPECT_EQ(trackedCount("rcport"), 3);
}

// Both tools draw the same decision from the same record. A caption names what a click would do
// next, so a student on stage is offered the way down. Being offline or outside a running lesson
// disables the stage button and the voice button.
TEST_F(StudentHoverTools, ButtonsFollowTheStudent) {
    struct Row {
        const char* what;
        bool online, onTable, voice;
        const char* lessonProgress;
        const char* stepCaption;
        ushort stepGlyph;
        const char* voiceCaption;
        ushort voiceGlyph;
        // The first flag also covers praise and the red packet. The second is set in one more
        // case: a student on stage cannot be given the voice separately.
        bool stepDisabled, voiceDisabled;
    } rows[] = {
        {"on stage with voice", true, true, true, "IN_LESSON", "下台", 0xE65F, "上麦", 0xE681, false, true},
        {"voice only", true, false, true, "IN_LESSON", "上台", 0xE659, "下麦", 0xE67F, false, false},
        {"offline", false, false, false, "IN_LESSON", "上台", 0xE659, "上麦", 0xE681, true, true},
        {"operation control", true, false, false, "PRE_LESSON", "上台", 0xE659, "上麦", 0xE681, true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CStudentListWidget* list = room();
        ASSERT_TRUE(list);
        // room() has just set IN_LESSON, so the row's value has to be written after it.
        CKtVoCore::instance()->m_courseInfo.progress = QString::fromLatin1(r.lessonProgress);
        // A record made by hand and not the list's own, so the buttons can reflect nothing but
        // what the tool was given.
        KtUserInfo u = copyOf("s-1");
        u.online = r.online;
        u.onTable = r.onTable;
        u.onRtVoice = r.voice;
        CHoverToolArrowWidgetEx* ex = list->hoverToolEx();
        ex->setUserInfo(u);
        ex->updateButtons();
        EXPECT_EQ(ex->stepUpButton()->textLabel()->text(), QString::fromUtf8(r.stepCaption));
        EXPECT_EQ(ex->stepUpButton()->glyphLabel()->text(), glyph(r.stepGlyph));
        EXPECT_EQ(ex->lianMaiButton()->textLabel()->text(), QString::fromUtf8(r.voiceCaption));
        EXPECT_EQ(ex->lianMaiButton()->glyphLabel()->text(), glyph(r.voiceGlyph));
        EXPECT_EQ(ex->stepUpButton()->isBtnDisabled(), r.stepDisabled);
        EXPECT_EQ(ex->praiseButton()->isBtnDisabled(), r.stepDisabled);
        EXPECT_EQ(ex->redPacketButton()->isBtnDisabled(), r.stepDisabled);
        EXPECT_EQ(ex->lianMaiButton()->isBtnDisabled(), r.voiceDisabled);
        EXPECT_FALSE(ex->chatButton()->isBtnDisabled()) << "the chat is never disabled";
        // In the first row the record comes in with both flags set; the tool keeps the stage and
        // drops the voice, which is why that row offers 上麦 and not 下麦.
        EXPECT_EQ(ex->userInfo().onRtVoice, r.voice && !r.onTable) << "the stage clears the voice";

        // The basic tool has glyphs without captions, and its disabled state is read from the
        // ordinary isEnabled().
        CHoverToolArrowWidget* basic = list->hoverTool();
        basic->setUserInfo(u);
        basic->updateButtons();
        EXPECT_EQ(basic->stepUpButton()->text(), glyph(r.stepGlyph));
        EXPECT_EQ(basic->lianMaiButton()->text(), glyph(r.voiceGlyph));
        EXPECT_EQ(basic->stepUpButton()->isEnabled(), !r.stepDisabled);
        EXPECT_EQ(basic->lianMaiButton()->isEnabled(), !r.voiceDisabled);
    }
}

// A tutor has no red packet button, which takes 48 px off the width, 240 to 192. The caption 取消禁言
// is two characters longer than 禁言 and adds 16 px for either role, 240 to 256 and 192 to 208.
TEST_F(StudentHoverTools, SizesAndTheChatBanOfTheExtendedTool) {
    struct Row {
        Role role;
        bool banned;
        QSize size;
        bool redPacket;
    } rows[] = {
        {Role::Teacher, false, {240, 53}, true},
        {Role::Teacher, true, {256, 53}, true},
        {Role::Tutor, false, {192, 53}, false},
        {Role::Tutor, true, {208, 53}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(r.role) << " banned " << r.banned);
        CStudentListWidget* list = room(r.role);
        ASSERT_TRUE(list);
        // Muted before the tool is shown, because the caption and the width are expected to be
        // right as soon as it opens.
        if (r.banned) window()->getChatMuteState()->addMutedUser("s-1", "tu-1");
        list->showHoverToolEx(*list->findUser("s-1"), QPoint(400, 400), 0);
        CHoverToolArrowWidgetEx* ex = list->hoverToolEx();
        EXPECT_EQ(ex->size(), r.size);
        // isVisibleTo() asks whether the button would show together with the tool, so the answer
        // does not depend on the tool being on screen.
        EXPECT_EQ(ex->redPacketButton()->isVisibleTo(ex), r.redPacket);
        EXPECT_EQ(ex->chatButton()->textLabel()->text(),
                  r.banned ? QStringLiteral("取消禁言") : QStringLiteral("禁言"));
        // The action is what the next click will ask for: a ban while the student may chat, a
        // release while he is banned.
        EXPECT_EQ(ex->chatBanAction(), !r.banned);
    }
    // An acknowledged ban reaches the head and the tool through the refresh.
    CStudentListWidget* list = room();
    ASSERT_TRUE(list);
    // Opened before the acknowledgement arrives, so the checks below show that a tool already open
    // is updated in place.
    list->showHoverToolEx(*list->findUser("s-1"), QPoint(400, 400), 0);
    auto* info = new OffChatInfo;
    info->userId = QStringLiteral("s-1");
    inject(SignalEventType::OFF_CHAT_ACK, QString(), 0, info);
    EXPECT_EQ(list->findStudentItem("s-1")->stateLabel()->text(), glyph(0xE739));
    EXPECT_EQ(list->hoverToolEx()->chatButton()->textLabel()->text(), QStringLiteral("取消禁言"));
    EXPECT_EQ(list->hoverToolEx()->chatButton()->glyphLabel()->text(), glyph(0xE738));
}

// Each row opens the tool on a prepared student and clicks one button. The tracking is checked row
// by row, the signals after the loop, where a count of one also proves that no other button sent
// the same signal.
TEST_F(StudentHoverTools, ActionsRequestTrackAndHide) {
    CStudentListWidget* list = room();
    ASSERT_TRUE(list);
    CTableMicController* mic = CTableMicController::instance();
    QSignalSpy ups(mic, &CTableMicController::sigUserStepUp);
    QSignalSpy downs(mic, &CTableMicController::sigUserStepDown);
    QSignalSpy praise(list, &CStudentListWidget::sigUserPraise);
    QSignalSpy chat(list, &CStudentListWidget::sigOnChat);
    CHoverToolArrowWidgetEx* ex = list->hoverToolEx();
    struct Row {
        const char* what;
        bool onTable, voice;
        std::function<void()> click;
        // Null means that the click is not tracked, as with praise.
        const char* tracked;
        const char* kind;
    } rows[] = {
        {"step up", false, false, [&] { ex->stepUpButton()->click(); }, "rontab", "0090"},
        {"step down", true, false, [&] { ex->stepUpButton()->click(); }, "rfftab", "0090"},
        {"voice on", false, false, [&] { ex->lianMaiButton()->click(); }, "onelonma", "0090"},
        {"voice off", false, true, [&] { ex->lianMaiButton()->click(); }, "onelofma", "0090"},
        {"red packet", false, false, [&] { ex->redPacketButton()->click(); }, "zbj_bjxx_djtx_fhb", "0090"},
        {"chat ban", false, false, [&] { ex->chatButton()->click(); }, "zbj_bjxx_xstx_jy", "0000"},
        {"praise", false, false, [&] { ex->praiseButton()->click(); }, nullptr, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        KtUserInfo* s1 = list->findUser("s-1");
        // Written straight into the list's record, which the tool is then opened with; the flags
        // decide whether the same button means up or down, on or off.
        s1->onTable = r.onTable;
        s1->onRtVoice = r.voice;
        list->showHoverToolEx(*s1, QPoint(500, 400), 0);
        // Opening the tool is tracked too, so the list is cleared between showing and clicking;
        // otherwise each row would find one event too many.
        clearTracked();
        r.click();
        EXPECT_FALSE(ex->isVisible()) << "hidden after each";
        const QList<ClassroomTest::Tracked> events = tracked();
        if (r.tracked) {
            ASSERT_EQ(events.size(), 1);
            EXPECT_EQ(events.first().id, QString::fromLatin1(r.tracked));
            EXPECT_EQ(events.first().kind, QString::fromLatin1(r.kind));
        } else {
            EXPECT_TRUE(events.isEmpty());
        }
        // The red packet row opens a pop-up as a window of its own. It is closed here so that it
        // does not stay over the following rows; for the other rows the loop finds nothing.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* popup = qobject_cast<CSpecificRedPackets*>(w)) popup->close();
    }
    ASSERT_EQ(ups.size(), 1);
    // One signal for seven clicks: switching the voice on does not come through as a step up to
    // the stage.
    EXPECT_EQ(ups.at(0).at(0).value<VoClientGlobal::StepUpType>(), VoClientGlobal::TABLE);
    EXPECT_EQ(ups.at(0).at(1).toString(), QStringLiteral("s-1"));
    EXPECT_EQ(ups.at(0).at(2).toInt(), -1);
    ASSERT_EQ(downs.size(), 1);
    ASSERT_EQ(chat.size(), 1);
    EXPECT_EQ(chat.at(0).at(0).toString(), QStringLiteral("s-1"));
    EXPECT_EQ(chat.at(0).at(1).toString(), QStringLiteral("tu-1"));
    // True asks for the ban, since s-1 was not muted. The argument before it is his tutor id from
    // the group.
    EXPECT_TRUE(chat.at(0).at(2).toBool());
    ASSERT_EQ(praise.size(), 1);
    // The tool was opened with 0 as its last argument, and PraiseByItemTypeReachesTheServer shows
    // that type 0 gives this value.
    EXPECT_EQ(praise.at(0).at(2).toString(), QStringLiteral("1"));
}

// First the mapping from item type to the signal's third argument, then the whole way from the
// button to the request the server receives.
TEST_F(StudentHoverTools, PraiseByItemTypeReachesTheServer) {
    CStudentListWidget* list = room(Role::Teacher, Lesson::Small, true);
    ASSERT_TRUE(list);
    QSignalSpy praise(list, &CStudentListWidget::sigUserPraise);
    struct Row {
        int type;
        const char* move;  // empty: no signal
    } rows[] = {{0, "1"}, {1, "4"}, {2, ""}};
    for (const Row& r : rows) {
        praise.clear();
        list->onPraise(QStringLiteral("s-1"), r.type);
        // An empty string marks a type that must send nothing: 0 gives 1, 1 gives 4, and 2 is
        // ignored.
        if (!*r.move) {
            EXPECT_TRUE(praise.isEmpty()) << r.type;
            continue;
        }
        ASSERT_EQ(praise.size(), 1) << r.type;
        EXPECT_EQ(praise.at(0).at(0).toString(), QStringLiteral("s-1"));
        EXPECT_EQ(praise.at(0).at(1).toInt(), -1);
        EXPECT_EQ(praise.at(0).at(2).toString(), QString::fromLatin1(r.move));
        EXPECT_EQ(praise.at(0).at(3).toPoint(), QPoint(0, 0));
    }
    const size_t mark = serverMark();
    list->hoverToolEx()->setUserInfo(*list->findUser("s-1"));
    list->hoverToolEx()->praiseButton()->click();
    ASSERT_TRUE(waitServerEvent("praise", mark));
    const std::vector<std::string> bodies = eventArgs("praise", mark);
    ASSERT_FALSE(bodies.empty());
    // Looks for the id list inside the body and leaves the other fields open, so this test does
    // not break when one of them changes.
    EXPECT_NE(bodies.front().find("\"praiseUserIds\":[\"s-1\"]"), std::string::npos)
        << bodies.front();
}

TEST_F(StudentHoverTools, RedPacketOpensAtTheHeadWithinThePanel) {
    CStudentListWidget* list = room();
    ASSERT_TRUE(list);
    // The pop-up is placed by the student's head, so a user without a head in the list cannot have
    // one.
    list->onRedPacket(QStringLiteral("zz"), QStringLiteral("nobody"));
    flush();
    // Searches afresh on each call, because pop-ups are top-level windows and come and go between
    // the checks.
    auto popups = [] {
        QList<CSpecificRedPackets*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<CSpecificRedPackets*>(w)) out << p;
        return out;
    };
    EXPECT_TRUE(popups().isEmpty()) << "no head, no pop-up";
    CStudentHeadItem* item = list->findStudentItem("s-1");
    ASSERT_TRUE(item);
    list->onRedPacket(QStringLiteral("s-1"), QStringLiteral("s-1-name"));
    flush();
    ASSERT_EQ(popups().size(), 1);
    CSpecificRedPackets* popup = popups().first();
    EXPECT_EQ(popup->userId(), QStringLiteral("s-1"));
    // In screen coordinates, as popupPosition() is also given the list's rectangle on the screen.
    // The expected value comes from that same function, so what is tested is that the right head
    // and the right panel are passed to it.
    const QPoint centre = item->mapToGlobal(item->rect().center());
    EXPECT_EQ(popup->pos(), CSpecificRedPackets::popupPosition(centre, popup->size(),
                                                               VoClientGlobal::globalRect(list)));
    popup->close();
}

TEST_F(StudentHoverTools, UserTipStandsOverTheHeadAndGoesAway) {
    CStudentListWidget* list = room();
    ASSERT_TRUE(list);
    CStudentHeadItem* item = list->findStudentItem("s-1");
    ASSERT_TRUE(item);
    list->showUserTip("s-1", QStringLiteral("已禁言哦~"));
    // QPointer turns null when the widget is destroyed, which is how the test sees a tip go; a
    // plain pointer would be left dangling.
    QPointer<CTipsWidget> first = list->userTip();
    ASSERT_TRUE(first);
    const QRect head = VoClientGlobal::globalRect(item);
    // QRect::right() is left + width - 1, so the middle is rounded down: a head from 200 with a
    // width of 100 ends at 299 and gives 249, not 250. The arrow points 15 px below the head's
    // top.
    EXPECT_EQ(first->arrowPoint(), QPoint((head.left() + head.right()) / 2, head.top() + 15));
    list->showUserTip("s-1", QStringLiteral("已解除禁言~"));
    flush();
    EXPECT_TRUE(first.isNull()) << "a second tip closes the first";
    QPointer<CTipsWidget> second = list->userTip();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->textLabel()->text(), QStringLiteral("已解除禁言~"));
    // The one real-time case: gone after 1500 ms.
    QElapsedTimer clock;
    clock.start();
    // The long limit is for slow machines and does not slow down a passing run, since the wait
    // ends as soon as the tip is gone.
    EXPECT_TRUE(WidgetTest::waitUntil([&] { return second.isNull(); }, KtVoTest::scaledMs(5000)));
    // The clock starts a little after the tip was shown, so part of its time has already passed;
    // hence 1400 and not 1500.
    EXPECT_GE(clock.elapsed(), 1400);
}

// The stored count is kept between 0 and the sum: -5 becomes 0, and 9 with a sum of 4 becomes 4.
// Both halves of the text follow the stored count, so 1 of 5 reads 1/1, and above 99 each half
// turns into 99+. From one hand up the button is enabled and the pulsing hand takes the icon's
// place.
TEST_F(StudentHandsUp, TheToolCountsAndPlacesItself) {
    CAulinMainWindow* w = classroom(Role::Teacher);
    ASSERT_TRUE(w);
    CHandsupToolWidget* tool = w->handsUpToolWidget();
    ASSERT_TRUE(tool);
    struct Row {
        int count, sum;
        int stored;
        const char* text;
        bool enabled, pulsing;
    } rows[] = {
        {0, 0, 0, "0/0", false, false},   {1, 5, 1, "1/1", true, true},
        {100, 120, 100, "99+/99+", true, true}, {-5, 5, 0, "0/0", false, false},
        {9, 4, 4, "4/4", true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.count);
        tool->setHandsUpCount(r.count, r.sum);
        EXPECT_EQ(tool->getHandsUpCount(), r.stored);
        EXPECT_EQ(tool->pushButton()->textLabel()->text(), QString::fromLatin1(r.text));
        EXPECT_EQ(tool->pushButton()->isEnabled(), r.enabled);
        EXPECT_EQ(tool->pushButton()->handsButton()->isAnimating(), r.pulsing);
        EXPECT_EQ(tool->pushButton()->handsButton()->isVisibleTo(tool), r.pulsing);
        EXPECT_EQ(tool->pushButton()->iconLabel()->isVisibleTo(tool), !r.pulsing);
    }
    // The arguments lie far from the expected place, which shows that the tool goes by the board's
    // edge and the window's height and not by what it is passed.
    tool->onMainWindowPosChange(-999, 999);
    const UIMessage& ui = metrics();
    EXPECT_EQ(tool->pos(), QPoint(ui.boardRight - 48 - 10, w->height() - ui.toolBarHeight - 48 - 10));
}

// The whole road in order: click, request, acknowledgement, single hands going up and down, the
// row's buttons, closing and opening again. Each step builds on the rows left by the one before,
// so the order matters.
TEST_F(StudentHandsUp, FromTheToolToTheRows) {
    CStudentListWidget* list = room(Role::Teacher, Lesson::Small, true);
    ASSERT_TRUE(list);
    CHandsupToolWidget* tool = window()->handsUpToolWidget();
    ASSERT_TRUE(tool);
    // At zero the button is disabled, and the click below would do nothing.
    tool->setHandsUpCount(1, 3);
    size_t mark = serverMark();
    clearTracked();
    tool->pushButton()->click();
    ASSERT_TRUE(waitServerEvent("hands_up_list", mark));
    EXPECT_EQ(eventArgs("hands_up_list", mark), (std::vector<std::string>{R"({"readOnly":false})"}));
    EXPECT_EQ(trackedCount("ketjush"), 1);
    FormHandsUpList* hands = list->handsUpList();
    ASSERT_TRUE(hands);
    EXPECT_EQ(hands->size(), QSize(311, 350));
    EXPECT_EQ(hands->pos(), VoClientGlobal::centerPosInMainWindow(311, 350));
    // A second click while the list is open must not open another one beside it.
    tool->pushButton()->click();
    EXPECT_EQ(list->handsUpList(), hands) << "one list";
    EXPECT_EQ(hands->titleLabel()->text(), QStringLiteral("举手"));
    EXPECT_EQ(hands->footerLabel()->text(), QStringLiteral("-最多显示50人-"));

    // The acknowledgement fills it with the listed students the list knows.
    auto* ack = new HandsUpListInfo;
    // The count is separate from the number of students sent: three come in, zz is unknown to the
    // list and gets no row, and the tool shows the 2 given here.
    ack->handsUpCount = 2;
    ack->handsSum = 3;
    for (const char* id : {"s-1", "s-2", "zz"}) {
        KtUserInfo u = copyOf(QString::fromLatin1(id));
        u.handsUp = true;
        ack->students << u;
    }
    inject(SignalEventType::HANDS_UP_LIST_ACK, QString(), 0, ack);
    ASSERT_EQ(hands->rows().size(), 2);
    EXPECT_EQ(hands->rows().at(0)->userId(), QStringLiteral("s-1"));
    EXPECT_EQ(tool->getHandsUpCount(), 2);
    auto* raised = new HandsUpInfo;
    // s-3 is offline in room(), and his raised hand still gets a row.
    raised->userIds = QStringList{QStringLiteral("s-3")};
    raised->handsUpCount = 3;
    inject(SignalEventType::HANDS_UP, QString(), 0, raised);
    ASSERT_EQ(hands->rows().size(), 3);
    // The three rows take the places 0 to 2, so the footer has to be at 3; new rows go in above
    // it.
    EXPECT_EQ(hands->listWidget()->itemWidget(hands->listWidget()->item(3))->findChild<QLabel*>(
                  "max_title_label"),
              hands->footerLabel())
        << "the footer stays last";

    // A lowered hand keeps its row, grey; raising again adds none.
    auto* lowered = new HandsUpInfo;
    lowered->userIds = QStringList{QStringLiteral("s-1")};
    inject(SignalEventType::HANDS_DOWN, QString(), 0, lowered);
    // The same pointer is used again after the hand goes up once more, so the row is expected to
    // be updated in place and not replaced.
    HandsUpListItem* row = hands->findRow("s-1");
    ASSERT_TRUE(row);
    // The grey look hangs on a dynamic property of the label, so the test reads that property
    // instead of a colour.
    EXPECT_FALSE(row->handsUpLabel()->property("signed").toBool());
    list->setUserHandsUp("s-1", true);
    EXPECT_TRUE(row->handsUpLabel()->property("signed").toBool());
    EXPECT_EQ(hands->rows().size(), 3);

    // Row buttons.
    QSignalSpy ups(CTableMicController::instance(), &CTableMicController::sigUserStepUp);
    // The clicks above have been tracked as well; only the two row buttons are to be compared
    // below. Their ids differ from those of the hover tool, although the stage request itself is
    // the same.
    clearTracked();
    row->stepUpButton()->click();
    ASSERT_EQ(ups.size(), 1);
    EXPECT_EQ(ups.at(0).at(0).value<VoClientGlobal::StepUpType>(), VoClientGlobal::TABLE);
    EXPECT_EQ(ups.at(0).at(2).toInt(), -1);
    row->lianMaiButton()->click();
    EXPECT_EQ(trackedIds(), (QStringList{"jushwinoneontab", "jushwinliam"}));

    // Closed and opened again, it starts empty; a late answer changes nothing.
    hands->closeButton()->click();
    flush();
    EXPECT_EQ(list->handsUpList(), nullptr);
    // An answer that comes after closing must neither open the list nor be kept for the next
    // opening, which is why the new list is expected to be empty.
    list->updateHandsUpList({copyOf("s-2")});
    list->onBtHandsUpListClicked();
    ASSERT_TRUE(list->handsUpList());
    EXPECT_TRUE(list->handsUpList()->rows().isEmpty());
    list->closeHandsUpList();
}

// The form is filled directly, without the list behind it. Unlike the hover tool, a row does not
// offer to switch the voice off: while the student has it the button is disabled, and the stage
// button stays usable.
TEST_F(StudentHandsUp, RowsShowTheStudentsState) {
    struct Row {
        const char* what;
        bool online, onTable, voice, roomWithSelf;
        const char* status;  // empty: hidden
        bool stepEnabled, voiceEnabled, voiceShown;
    } rows[] = {
        {"on stage", true, true, false, false, "[上台中]", false, false, true},
        {"voice", true, false, true, false, "[连麦中]", true, false, true},
        {"offline", false, false, false, false, "", false, false, true},
        {"plain", true, false, false, false, "", true, true, true},
        {"in the group room", true, false, false, true, "", true, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CStudentListWidget* list = room();
        ASSERT_TRUE(list);
        if (r.roomWithSelf) {
            // Both flags are needed: a room has to be open and the user has to be in it. The voice
            // button is then hidden, though still enabled.
            CGroupRoomManager::instance()->setDrillRoomOpened(true);
            CGroupRoomManager::instance()->setInDrillRoom(true);
        }
        KtUserInfo u = copyOf("s-9");
        u.name = QStringLiteral("学生");
        u.online = r.online;
        u.onTable = r.onTable;
        u.onRtVoice = r.voice;
        // Without a raised hand the form would ignore a student it does not know yet, and there
        // would be no row to look at.
        u.handsUp = true;
        FormHandsUpList form;
        form.updateUserInfo(u);
        HandsUpListItem* row = form.findRow("s-9");
        ASSERT_TRUE(row);
        // Tests the first character, so an empty status expects a hidden label; its text is then
        // not compared.
        EXPECT_EQ(row->statusLabel()->isVisibleTo(row), *r.status != 0);
        if (*r.status) EXPECT_EQ(row->statusLabel()->text(), QString::fromUtf8(r.status));
        EXPECT_EQ(row->stepUpButton()->isEnabled(), r.stepEnabled);
        EXPECT_EQ(row->lianMaiButton()->isEnabled(), r.voiceEnabled);
        EXPECT_EQ(row->lianMaiButton()->isVisibleTo(row), r.voiceShown);
        // TearDown() runs once for the whole test, not for each row, so the group room is reset
        // here as well to keep it out of any row that follows.
        KtVoTest::resetGroupRoom();
    }
}

// The first half separates the users the form remembers from the rows it draws. The second half
// sends mouse events by hand to drag the window.
TEST_F(StudentHandsUp, FiftyRowsAtMostAndTheDragStrip) {
    FormHandsUpList form;
    form.setFixedSize(311, 350);
    // Far more hands than fit: all 10000 users are kept, but rows are made for the first 50 in
    // order of arrival, u0 to u49. The widget counts 51 entries because of the footer.
    for (int i = 0; i < 10000; ++i) {
        KtUserInfo u = copyOf(QStringLiteral("u%1").arg(i));
        u.handsUp = true;
        form.updateUserInfo(u);
    }
    EXPECT_EQ(form.rows().size(), 50);
    EXPECT_EQ(form.users().size(), 10000);
    EXPECT_EQ(form.rows().first()->userId(), QStringLiteral("u0"));
    EXPECT_EQ(form.rows().last()->userId(), QStringLiteral("u49"));
    EXPECT_EQ(form.listWidget()->count(), 51);
    // A student down and unlisted is ignored; the 51st keeps only his copy.
    KtUserInfo down = copyOf("late");
    form.updateUserInfo(down);
    EXPECT_EQ(form.users().size(), 10000);
    // His hand is down in this record, but the form already knows him, so the new name is taken
    // over. Users stay in order of arrival, which puts u50 at index 50.
    KtUserInfo fiftyFirst = copyOf("u50");
    fiftyFirst.name = QStringLiteral("新名字");
    form.updateUserInfo(fiftyFirst);
    EXPECT_EQ(form.users().at(50).name, QStringLiteral("新名字"));
    EXPECT_EQ(form.findRow("u50"), nullptr);

    // Drag by the top 49 px only.
    auto* top = new QWidget;
    top->resize(400, 400);
    auto* inner = new FormHandsUpList(nullptr);
    inner->setFixedSize(311, 350);
    inner->move(100, 100);
    inner->show();
    auto press = [&](int y) {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(20, y), inner->mapToGlobal(QPoint(20, y)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(inner, &e);
    };
    // A move reports no button of its own but lists the left one as held, as Qt does during a real
    // drag. The global point is taken from the window's place at that moment.
    auto move = [&](int dx, int y) {
        QMouseEvent e(QEvent::MouseMove, QPointF(20 + dx, y),
                      inner->mapToGlobal(QPoint(20 + dx, y)), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(inner, &e);
    };
    auto release = [&] {
        QMouseEvent e(QEvent::MouseButtonRelease, QPointF(0, 0), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(inner, &e);
    };
    // The strip covers y from 0 to 48, so a press at 60 starts nothing and one at 30 starts a
    // drag.
    press(60);
    EXPECT_FALSE(inner->isDragging());
    release();
    press(30);
    EXPECT_TRUE(inner->isDragging());
    const QPoint before = inner->pos();
    move(15, 30);
    // The pointer moves 15 px to the right at the same height, and the window follows by just that
    // much.
    EXPECT_EQ(inner->pos(), before + QPoint(15, 0));
    EXPECT_EQ(inner->cursor().shape(), Qt::ClosedHandCursor);
    release();
    EXPECT_FALSE(inner->isDragging());
    inner->showMaximized();
    press(30);
    // Read after maximising, since that may itself change the position; only a movement caused by
    // the drag should count.
    const QPoint maximised = inner->pos();
    move(15, 30);
    EXPECT_EQ(inner->pos(), maximised) << "a maximised window is not moved";
    release();
    inner->close();
    delete top;
    flush();
}

}  // namespace
