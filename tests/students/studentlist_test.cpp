// The student list as the classroom's one copy of the students: it owns what
// it is handed, keeps the online count in the session core, and takes the
// connected-users pages the window receives.
#include "cstudentpersonalinfopanel.h"
#include "studentstest.h"

#include "aulinmainwindow.h"
#include "cstudentlistwidget.h"
#include "logcapture.h"
#include "session/ktvocore.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMap>
#include <QScreen>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QScrollArea>

#include <cstdlib>

using namespace StudentsTest;
using ClassroomTest::Lesson;

namespace {

// Each helper reaches the lesson through the fixture. list() passes on a null when no classroom
// window comes up, so callers assert on it before use. course() hands out the core's own struct by
// reference: what a case writes there is the input the list counts from, and what it reads back is
// the list's result.
class StudentListData : public StudentsFixture {
protected:
    CStudentListWidget* list(Role role = Role::Teacher) {
        CAulinMainWindow* w = classroom(role);
        return w ? w->studentListWidget() : nullptr;
    }
    // The record is made on the heap and given to a list through setUserGroups or updateGroups,
    // which then owns it. A case that wants to look at it later keeps a QPointer and does not
    // delete it.
    static KtUserInfo* student(const QString& id, bool online, bool robot = false) {
        return newStudent(id, online, robot);
    }
    static StudentGroup group(int seq, const QList<KtUserInfo*>& users) {
        return studentGroup(seq, users);
    }
    static CourseInfo& course() { return CKtVoCore::instance()->m_courseInfo; }
};

TEST_F(StudentListData, ReplaceAndMergeKeepTheCountInTheCore) {
    CStudentListWidget* l = list();
    ASSERT_TRUE(l);
    // The total has to stand before the groups arrive, since the shown text joins it to the online
    // count. Here a and c are online, b is offline and the robot r is left out, which gives 2
    // online of 2.
    course().stuCount = 2;
    // A QPointer turns null when its object is destroyed, so this one tells later whether the
    // record "a" is still the list's, without owning it.
    QPointer<KtUserInfo> first = student("a", true);
    l->setUserGroups({group(2, {first, student("b", false)}),
                      group(1, {student("r", true, true), student("c", true)})});
    EXPECT_EQ(course().userListState, 2);
    EXPECT_EQ(l->countText(), QStringLiteral("(2/2)"));
    // A replace keeps the stored order; a merge sorts by seq.
    ASSERT_EQ(l->groups().size(), 2);
    EXPECT_EQ(l->groups().first().seq, 2);

    struct Row {
        const char* name;
        // A function and not a ready list: the records are made only when the row runs, and
        // updateGroups takes them over at once.
        std::function<QList<StudentGroup>()> incoming;
        int online;
        const char* text;
    };
    // The rows build on each other and must keep their order. Adding d makes 3 online, which lifts
    // the total from 2 to 3; a going offline gives 2 of 3, so the total does not fall again; the
    // robot changes nothing; b coming online gives 3 of 3.
    const Row rows[] = {
        {"a new online user in a new group", [] { return QList<StudentGroup>{group(5, {student("d", true)})}; }, 3, "(3/3)"},
        {"a known user goes offline", [] { return QList<StudentGroup>{group(2, {student("a", false)})}; }, 2, "(2/3)"},
        {"a robot goes offline", [] { return QList<StudentGroup>{group(1, {student("r", false, true)})}; }, 2, "(2/3)"},
        {"a known user comes online", [] { return QList<StudentGroup>{group(2, {student("b", true)})}; }, 3, "(3/3)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QList<StudentGroup> incoming = row.incoming();
        l->updateGroups(incoming);
        // The merge blanks every pointer in the caller's list, whether the record was adopted as
        // new or only copied into a known one. The caller is left with nothing it could use or
        // free by mistake.
        for (const StudentGroup& g : incoming)
            for (const KtUserInfo* u : g.students) EXPECT_EQ(u, nullptr);
        EXPECT_EQ(course().userListState, row.online);
        EXPECT_EQ(l->countText(), QString::fromLatin1(row.text));
    }
    QList<int> seqs;
    for (const StudentGroup& g : l->groups()) seqs << g.seq;
    // The replace stored 2 before 1; the merges have since sorted the groups and put the new 5 at
    // the end.
    EXPECT_EQ(seqs, (QList<int>{1, 2, 5}));
    // The merged record is the stored one, with the new contents.
    ASSERT_FALSE(first.isNull());
    // The incoming "a" was a second object with the same id. Its offline state was taken into the
    // first object, so pointers already held to that record stay good across a merge.
    EXPECT_FALSE(first->online);
    EXPECT_EQ(l->findUser("a"), first.data());

    // An empty replace destroys the old records before it returns, as no event loop runs between
    // this call and the check. The online count drops to 0 while the total keeps its 3.
    l->setUserGroups({});
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(l->getAllUsers().isEmpty());
    EXPECT_EQ(course().userListState, 0);
    EXPECT_EQ(l->countText(), QStringLiteral("(0/3)"));
}

TEST_F(StudentListData, TheFirstOwnRecordGoesToTheSelfInfo) {
    CStudentListWidget* l = list(Role::Student);
    ASSERT_TRUE(l);
    const QString self = selfId(Role::Student);
    // The pointer is still the case's own until setUserGroups below, so name and coins are filled
    // in first. The record stands second in its group, behind x, so the match must go by id and
    // not by place.
    KtUserInfo* own = student(self, true);
    own->name = QStringLiteral("me");
    own->coinCount = 12;
    l->setUserGroups({group(1, {student("x", true), own}), group(2, {student("y", true)})});
    // The first own record fills the personal panel.
    ASSERT_TRUE(l->personalInfoPanel());
    EXPECT_EQ(l->personalInfoPanel()->nameLabel()->text(), QStringLiteral("me"));
    EXPECT_EQ(l->personalInfoPanel()->coinCountLabel()->text(), QStringLiteral("12"));
}

TEST_F(StudentListData, ANegativeTotalIsWarnedAboutAndShownAsTheCount) {
    CStudentListWidget* l = list();
    ASSERT_TRUE(l);
    course().stuCount = -3;
    // Capturing starts after the window is built and just before the call, and the filter on the
    // field's name keeps unrelated warnings out of the count.
    KtVoTest::LogCapture log;
    l->setUserGroups({group(1, {student("a", true)})});
    EXPECT_EQ(log.warnings().filter(QStringLiteral("stuCount")).size(), 1);
    EXPECT_EQ(l->countText(), QStringLiteral("(1/1)"));
    // The repaired total is written back to the core and not just shown: one student online
    // against -3 gives 1.
    EXPECT_EQ(course().stuCount, 1);
}

TEST_F(StudentListData, ConnectedUserPagesReachTheListAndAreFreedOnce) {
    struct Row {
        const char* name;
        SignalEventType code;
        const char* text;
        bool replaces;
        bool merges;
    };
    // A replacing page leaves "new" alone in the list, a merging one leaves both "kept" and "new",
    // and a page that does neither leaves "kept" alone. For ADD_REALM_GROUP the event's text
    // decides between the last two.
    const Row rows[] = {
        {"connected users", SignalEventType::CURRENT_USER_CONNECT_ACK, "", true, false},
        {"refreshed page", SignalEventType::REFRESH_CURRENT_USER_CONNECT_ACK, "", true, false},
        {"imitation page", SignalEventType::IMITATION_USER_CONNECT_PAGE_ACK, "", true, false},
        {"realm group for the teacher", SignalEventType::ADD_REALM_GROUP, "TEACHER", false, true},
        {"realm group for someone else", SignalEventType::ADD_REALM_GROUP, "t-other", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CStudentListWidget* l = list();
        ASSERT_TRUE(l);
        // Resets the list to one known student, so no row depends on what the row before it left
        // behind.
        l->setUserGroups({group(1, {student("kept", true)})});
        auto* page = new StudentPage;
        QPointer<KtUserInfo> incoming = student("new", true);
        page->studentGroups = {group(3, {incoming})};
        // The counter runs on across events, and ADD_REALM_GROUP comes twice in the table, so only
        // the difference counts. Exactly one more means the page was neither leaked nor freed a
        // second time.
        const int before = freedCount(row.code);
        inject(row.code, QString::fromLatin1(row.text), 0, page);
        EXPECT_EQ(freedCount(row.code), before + 1);
        EXPECT_EQ(l->findUser("kept") != nullptr, !row.replaces);
        EXPECT_EQ(l->findUser("new") != nullptr, row.replaces || row.merges);
        // Handed over: alive in the list, or freed with the page.
        EXPECT_EQ(incoming.isNull(), !(row.replaces || row.merges));
    }
}

TEST_F(StudentListData, TheStudentCountEventRecounts) {
    CStudentListWidget* l = list();
    ASSERT_TRUE(l);
    l->setUserGroups({group(1, {student("a", true), student("b", true)})});
    // Both numbers are set wrong on purpose after the list has counted. The event brings no
    // payload, so the right values can only come from the records held: 2 online, and a total of 1
    // raised to 2.
    course().stuCount = 1;
    course().userListState = 0;
    inject(SignalEventType::UPDATE_STU_COUNT);
    EXPECT_EQ(course().userListState, 2);
    EXPECT_EQ(course().stuCount, 2);
}

TEST_F(StudentListData, JoiningUsersMergeWithoutDoubling) {
    CAulinMainWindow* w = classroom(Role::Teacher);
    ASSERT_TRUE(w);
    KtUserInfo u;
    u.userId = QStringLiteral("j1");
    u.online = true;
    u.teacherRealmGroupSeq = 4;
    u.teacherRealmGroupName = QStringLiteral("四组");
    // The window takes users by value here, unlike the groups of pointers elsewhere, so the same
    // local can be changed and sent again under the same id.
    w->addUsersToGroups({u});
    u.name = QStringLiteral("again");
    w->addUsersToGroups({u});
    int found = 0;
    // The whole list is walked because findUser gives back one record and would not show a second
    // with the same id.
    for (KtUserInfo* listed : w->studentListWidget()->getAllUsers())
        if (listed->userId == QLatin1String("j1")) ++found;
    EXPECT_EQ(found, 1);
    EXPECT_EQ(w->studentListWidget()->findUser("j1")->name, QStringLiteral("again"));
}

TEST_F(StudentListData, UserConnectListsReachTheListOnlineOrOffline) {
    CAulinMainWindow* w = classroom(Role::Teacher);
    ASSERT_TRUE(w);
    CStudentListWidget* l = w->studentListWidget();
    course().stuCount = 0;
    auto users = [](std::initializer_list<const char*> ids) {
        // The list is the event's payload and goes over to inject with it; the freed count below
        // checks that it is released once. The records leave the online flag alone, so connect and
        // disconnect lists are built alike and the kind of event decides the state.
        auto* list = new QList<KtUserInfo>;
        for (const char* id : ids) {
            KtUserInfo u;
            u.userId = QString::fromLatin1(id);
            u.role = QStringLiteral("STUDENT");
            u.teacherRealmGroupSeq = 2;
            u.teacherRealmGroupName = QStringLiteral("二组");
            list->append(u);
        }
        return list;
    };
    const int before = freedCount(SignalEventType::USER_CONNECT_CHUNK);
    inject(SignalEventType::USER_CONNECT_CHUNK, QString(), 0, users({"c1", "c2"}));
    EXPECT_EQ(freedCount(SignalEventType::USER_CONNECT_CHUNK), before + 1);
    ASSERT_TRUE(l->findUser("c1") && l->findUser("c2"));
    EXPECT_TRUE(l->findUser("c1")->online);
    EXPECT_EQ(course().userListState, 2);
    EXPECT_EQ(l->countText(), QStringLiteral("(2/2)"));
    // A disconnect marks c2 offline but keeps its record: the online count falls from 2 to 1 while
    // the list still holds two users.
    inject(SignalEventType::USER_DISCONNECT_CHUNK, QString(), 0, users({"c2"}));
    EXPECT_FALSE(l->findUser("c2")->online);
    EXPECT_EQ(course().userListState, 1);
    EXPECT_EQ(l->getAllUsers().size(), 2);
    // Without a payload nothing reaches the list.
    inject(SignalEventType::USER_CONNECT_CHUNK, QString(), 0, nullptr);
    EXPECT_EQ(l->getAllUsers().size(), 2);
}

TEST_F(StudentListData, BigLessonsKeepOnlyTheOwnClassOfJoiningUsers) {
    struct Row {
        Role role;
        Lesson lesson;
        QStringList kept;
    } rows[] = {{Role::Tutor, Lesson::Big, {"mine"}},
                {Role::Student, Lesson::Big, {"mine"}},
                {Role::Teacher, Lesson::Big, {"mine", "other", "none"}},
                {Role::Tutor, Lesson::Small, {"mine", "other", "none"}}};
    for (const Row& r : rows) {
        setSession(r.role, r.lesson);
        KtUserInfo& self = CKtVoCore::instance()->m_loginInfo.selfUser;
        // A student's key is the tutorId of his own record. With tu-1 set here, only the joining
        // user of tu-1 stays.
        if (r.role == Role::Student) self.tutorId = QStringLiteral("tu-1");
        // The host is declared before the list so that the list is destroyed first and leaves its
        // parent. In the other order the host would delete a child that lives on the stack.
        QWidget host;
        CStudentListWidget l(250, 300, &host);
        QList<KtUserInfo> joining;
        // The three users stand for the cases of the filter: tu-1 is "mine", tu-2 is "other", and
        // an empty tutor is "none". Where the filter applies, "none" goes too; where it does not,
        // all three stay in their order.
        for (const char* tutor : {"tu-1", "tu-2", ""}) {
            KtUserInfo u;
            u.tutorId = QString::fromLatin1(tutor);
            u.userId = *tutor == 0 ? QStringLiteral("none")
                                   : QString::fromLatin1(tutor) == QLatin1String("tu-1")
                                         ? QStringLiteral("mine")
                                         : QStringLiteral("other");
            joining << u;
        }
        l.filterOwnGroupUsers(joining);
        QStringList kept;
        for (const KtUserInfo& u : joining) kept << u.userId;
        EXPECT_EQ(kept, r.kept) << static_cast<int>(r.role);
    }
    // A student without a tutor has no key: the list stays as it is.
    setSession(Role::Student, Lesson::Big);
    // Cleared by hand, so the case does not lean on what the session or the rows above left in the
    // core. Neither the user with a tutor nor the one without may then be dropped.
    CKtVoCore::instance()->m_loginInfo.selfUser.tutorId.clear();
    QWidget host;
    CStudentListWidget l(250, 300, &host);
    QList<KtUserInfo> joining{KtUserInfo(), KtUserInfo()};
    joining[0].tutorId = QStringLiteral("tu-1");
    l.filterOwnGroupUsers(joining);
    EXPECT_EQ(joining.size(), 2);
}

TEST_F(StudentListData, TitleBarCountAndTheCoverThatNeverComesBack) {
    struct Row {
        Role role;
        Lesson lesson;
        bool count, title, cover;
        const char* caption;
        int barHeight;
    } rows[] = {{Role::Teacher, Lesson::Small, true, true, true, "课堂人数：", 25},
                {Role::Teacher, Lesson::Big, true, false, true, "课堂人数：", 40},
                {Role::Tutor, Lesson::Big, true, true, true, "本班人数：", 25},
                {Role::Student, Lesson::Small, false, true, false, "课堂人数：", 25}};
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.role));
        setSession(r.role, r.lesson);
        QWidget host;
        CStudentListWidget l(250, 400, &host);
        // isVisibleTo asks whether the label would show if the list did. The host is never shown
        // here, so isVisible would be false for every row.
        EXPECT_EQ(l.countLabel()->isVisibleTo(&l), r.count);
        EXPECT_EQ(l.titleLabel()->isVisibleTo(&l), r.title);
        EXPECT_EQ(l.captionLabel()->text(), QString::fromUtf8(r.caption));
        EXPECT_EQ(l.titleBar()->height(), r.barHeight);
        // Before any groups arrive the label holds its starting text, without brackets; the first
        // count brings them in. The text is kept up even for a student, whose label is hidden.
        EXPECT_EQ(l.countLabel()->text(), QStringLiteral("0/0"));
        // A student's list has no cover from the start. For the other roles it exists until the
        // first non-empty groups, and clearing the list does not make a new one.
        EXPECT_EQ(l.emptyCover() != nullptr, r.cover);
        l.setUserGroups({group(1, {student("a", true)})});
        EXPECT_EQ(l.countLabel()->text(), QStringLiteral("(1/1)"));
        EXPECT_FALSE(l.emptyCover());
        l.setUserGroups({});
        EXPECT_FALSE(l.emptyCover()) << "empty again: no cover";
        EXPECT_TRUE(l.groups().isEmpty());
    }
}

TEST_F(StudentListData, TheCountLabelTakesTheWidthOfEachCount) {
    // The label is held at its text's size between counts; a wider or a
    // restyled count must still be shown whole, beside the caption.
    setSession(Role::Teacher, Lesson::Small);
    QWidget host;
    CStudentListWidget l(280, 400, &host);
    host.show();
    // The width to expect is measured and not written down: an unconstrained label with the same
    // text and font gives its size hint, whatever fonts the machine has.
    const auto naturalWidth = [&l] {
        QLabel plain(l.countLabel()->text());
        plain.setFont(l.countLabel()->font());
        return plain.sizeHint().width();
    };
    QList<StudentGroup> nine;
    for (int i = 0; i < 9; ++i) nine << group(i, {student(QString::number(i), true)});
    l.setUserGroups(nine);
    // Layout changes arrive as posted events; until they are delivered the label still has its old
    // geometry.
    QCoreApplication::sendPostedEvents();
    const int narrow = l.countLabel()->width();
    EXPECT_EQ(narrow, naturalWidth());
    // updateGroups changes the list it is given, so it needs a named variable. The tenth student
    // turns "(9/9)" into "(10/10)", two digits wider, which the held width must follow.
    QList<StudentGroup> tenth{group(9, {student(QStringLiteral("9"), true)})};
    l.updateGroups(tenth);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(l.countLabel()->text(), QStringLiteral("(10/10)"));
    EXPECT_GT(l.countLabel()->width(), narrow);
    EXPECT_EQ(l.countLabel()->width(), naturalWidth());
    EXPECT_GE(l.countLabel()->x(), l.captionLabel()->geometry().right());
    EXPECT_LE(std::abs(l.countLabel()->geometry().center().y() -
                       l.captionLabel()->geometry().center().y()),
              1)
        << "level with the caption";
    l.countLabel()->setStyleSheet(QStringLiteral("QLabel{font-size:16px;}"));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(l.countLabel()->width(), naturalWidth()) << "a bigger font widens it";
}

class StudentListRows : public StudentListData {
protected:
    // A panel of its own, 280 x `height` (300), shown.
    CStudentListWidget* panel(int height = 300) {
        // A second call destroys the former host and, with it, the list that is its child, so a
        // pointer from an earlier call must not be used again.
        m_host = std::make_unique<QWidget>();
        m_host->resize(280, height);
        auto* l = new CStudentListWidget(280, height, m_host.get());
        m_host->show();
        flush();
        return l;
    }
    // One student to a group, with seq equal to the index, so group 7 holds "u7" and its row
    // belongs at 7 * 111 = 777. Even numbers are online, odd ones offline.
    static QList<StudentGroup> manyGroups(int count) {
        QList<StudentGroup> out;
        for (int g = 0; g < count; ++g)
            out << group(g, {student(QStringLiteral("u%1").arg(g), g % 2 == 0)});
        return out;
    }
    // Counts the rows not hidden. The size of groupRows() alone would not do, since spare rows
    // stay in it.
    static int shownRows(CStudentListWidget* l) {
        int shown = 0;
        for (CStudentGroupWidget* row : l->groupRows()) shown += row->isVisibleTo(l) ? 1 : 0;
        return shown;
    }
    // Dropped here because the member itself would last until the fixture's destructor, which runs
    // after the base class has torn down.
    void TearDown() override {
        m_host.reset();
        StudentListData::TearDown();
    }
    std::unique_ptr<QWidget> m_host;
};

TEST_F(StudentListRows, OnlyTheRowsMeetingTheViewAreMadeAndReused) {
    classroom(Role::Teacher);
    CStudentListWidget* l = panel();
    l->setUserGroups(manyGroups(200));
    EXPECT_EQ(l->contentWidget()->height(), 200 * 111);
    // At most four rows of 111 can meet a view of up to 300: scrolled by 110, one pixel of row 0
    // shows, then rows 1 and 2, then part of row 3.
    EXPECT_LE(l->groupRows().size(), 4);
    const int made = l->groupRows().size();
    EXPECT_EQ(l->groupRows().first()->seq(), 0);
    QScrollBar* bar = l->scrollArea()->verticalScrollBar();
    // A place inside a row, one exactly on a row's edge, the far end and back to the top. For 111
    // * 50 + 20 = 5570 the first row is 5570 / 111 = 50, placed at 5550 in the content.
    for (int value : {111 * 50 + 20, 111 * 120, bar->maximum(), 0}) {
        SCOPED_TRACE(value);
        bar->setValue(value);
        EXPECT_EQ(l->groupRows().size(), made);
        const int top = value / 111;
        EXPECT_EQ(l->groupRows().first()->seq(), top);
        EXPECT_EQ(l->groupRows().first()->y(), top * 111);
        EXPECT_LE(shownRows(l), 4);
    }
    // Fewer groups: the surplus rows hide and stay.
    l->setUserGroups(manyGroups(1));
    EXPECT_EQ(l->groupRows().size(), made);
    EXPECT_EQ(shownRows(l), 1);
    EXPECT_EQ(l->contentWidget()->height(), 111);
}

TEST_F(StudentListRows, AScrollKeepsTheRowsOfGroupsStillInView) {
    classroom(Role::Teacher);
    CStudentListWidget* l = panel();
    l->setUserGroups(manyGroups(200));
    QScrollBar* bar = l->scrollArea()->verticalScrollBar();
    // Each step: the rows of the groups still in view keep their heads; the
    // rows stay in the order of the groups on screen.
    for (int value : {60, 111, 111 + 60, 111 * 3 + 10, 111 * 2, 111 * 40}) {
        SCOPED_TRACE(value);
        // Maps each visible group to its head object before the scroll. Comparing addresses
        // afterwards tells a row that was moved from one that was filled anew with the same
        // student.
        QMap<int, CStudentHeadItem*> before;
        for (CStudentGroupWidget* row : l->groupRows())
            if (row->isVisibleTo(l->contentWidget()) && !row->items().isEmpty())
                before[row->seq()] = row->items().first();
        bar->setValue(value);
        const int top = value / 111;
        int expected = top;
        for (CStudentGroupWidget* row : l->groupRows()) {
            // Spare rows stand behind the shown ones, so the first hidden row ends the walk.
            if (!row->isVisibleTo(l->contentWidget())) break;
            EXPECT_EQ(row->seq(), expected);
            EXPECT_EQ(row->y(), expected * 111);
            ASSERT_FALSE(row->items().isEmpty());
            EXPECT_EQ(row->items().first()->userInfo()->userId, QStringLiteral("u%1").arg(expected));
            if (before.contains(expected)) EXPECT_EQ(row->items().first(), before.value(expected)) << expected;
            ++expected;
        }
        // Without this a list showing no rows at all would leave the loop at once and pass.
        EXPECT_GT(expected, top);
        // The shown rows come first, so the heads of groups in view are found.
        EXPECT_EQ(l->findStudentItem(QStringLiteral("u%1").arg(top)), l->groupRows().first()->items().first());
    }
}

TEST_F(StudentListRows, TheContentPaintsThePanelColourWhereNoPictureLiesBehind) {
    classroom(Role::Teacher);
    CKtVoCore* core = CKtVoCore::instance();
    core->changeAppTheme(KtGlobal::ThemeColor::BLACK, -1, true);
    CStudentListWidget* l = panel();
    l->setUserGroups(manyGroups(20));
    flush();
    QWidget* content = l->contentWidget();
    // The black theme has no picture: the content is opaque in the panel's
    // colour, so a scroll moves its pixels.
    EXPECT_TRUE(content->autoFillBackground());
    EXPECT_EQ(content->palette().color(QPalette::Window), QColor(core->m_appConfig.appTheme.color2));
    // What the window shows after scrolls that moved its pixels is what a
    // fresh paint of it gives.
    for (int value : {60, 120, 180, 400, 333}) {
        l->scrollArea()->verticalScrollBar()->setValue(value);
        flush();
    }
    // grabWindow reads what stands on the screen, pixels moved by scrolling included, while grab()
    // paints the widget afresh. Both are brought to RGB32 so that a difference in format does not
    // count as one in the picture.
    const QImage shown = QGuiApplication::primaryScreen()->grabWindow(m_host->winId()).toImage();
    const QImage painted = m_host->grab().toImage();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), painted.convertToFormat(QImage::Format_RGB32));
    // A theme whose picture lies behind the list: transparent again, and the
    // picture shows through.
    core->changeAppTheme(KtGlobal::ThemeColor::PINK, -1, true);
    l->updateTheme();
    flush();
    // Makes sure this theme does bring a picture; otherwise the transparency check would say
    // nothing.
    ASSERT_FALSE(core->m_appConfig.appTheme.backgroundSize.isEmpty());
    EXPECT_FALSE(content->autoFillBackground());
    core->changeAppTheme(KtGlobal::ThemeColor::BLACK, -1, true);
    l->updateTheme();
    EXPECT_TRUE(content->autoFillBackground());
}

TEST_F(StudentListRows, HeadPlacesAreLoggedWhenTheyChange) {
    classroom(Role::Teacher);
    CStudentListWidget* l = panel();
    KtVoTest::LogCapture log;
    l->setUserGroups(manyGroups(20));
    flush();
    // The closing " at" is needed: with 20 groups, "u1" alone would also match u10 to u19.
    auto lines = [&log](const QString& id) {
        return log.lines().filter(QStringLiteral("student head %1 at").arg(id)).size();
    };
    EXPECT_EQ(lines(QStringLiteral("u1")), 1);
    // The same places again: no new line.
    QList<StudentGroup> again{group(1, {student(QStringLiteral("u1"), false)})};
    l->updateGroups(again);
    flush();
    EXPECT_EQ(lines(QStringLiteral("u1")), 1);
    // A scroll moves the heads: each is logged where it stands now.
    l->scrollArea()->verticalScrollBar()->setValue(50);
    // The merge before blanked the pointers in `again`, so it is filled with a new record; the
    // assignment also yields the variable that updateGroups needs. Scroll and merge together may
    // add only one line for u1.
    l->updateGroups(again = {group(1, {student(QStringLiteral("u1"), true)})});
    flush();
    EXPECT_EQ(lines(QStringLiteral("u1")), 2);
}

TEST_F(StudentListRows, KeysAreReportedAndPassedOn) {
    classroom(Role::Teacher);
    CStudentListWidget* l = panel();
    QList<int> heard;
    QObject::connect(l, &CStudentListWidget::sigkeyPress, [&](int k) { heard << k; });
    // Left, Right and F5 are reported as 0, 1 and 2; A is not reported. The keys are sent to the
    // scroll area, yet the signal is the list's.
    for (int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_F5, Qt::Key_A}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(l->scrollArea(), &press);
    }
    EXPECT_EQ(heard, (QList<int>{0, 1, 2}));
}

TEST_F(StudentListRows, HiddenRowsForgetFreedMembers) {
    classroom(Role::Teacher);
    // Tall enough for three rows under the teacher's search bar.
    CStudentListWidget* l = panel(340);
    l->setUserGroups(manyGroups(3));
    ASSERT_EQ(l->groupRows().size(), 3);
    QList<QPointer<KtUserInfo>> kept;
    for (CStudentGroupWidget* row : l->groupRows()) kept += row->memberPointers();
    l->setUserGroups(manyGroups(1));
    // Rows 1 and 2 are hidden and still name the freed records: guarded.
    for (int i = 1; i < 3; ++i) {
        const CStudentGroupWidget* row = l->groupRows().at(i);
        EXPECT_FALSE(row->isVisibleTo(l));
        // members() leaves out records that are gone, while memberPointers() still holds their
        // guards, now null. Code that walks a row's members therefore never meets a null.
        EXPECT_TRUE(row->members().isEmpty());
        for (const QPointer<KtUserInfo>& p : row->memberPointers()) EXPECT_TRUE(p.isNull());
    }
    // Even the guard of u0 is null: a replace takes the new record for "u0" and frees the old one,
    // although the id is the same.
    for (const QPointer<KtUserInfo>& p : kept) EXPECT_TRUE(p.isNull());
    // What walks every row after that reads nothing freed (ASan).
    l->setUserOnTable("u0", true);
    l->updateLessonState();
    for (CStudentGroupWidget* row : l->groupRows())
        for (KtUserInfo* user : row->members()) EXPECT_FALSE(user->userId.isEmpty());
}

TEST_F(StudentListRows, BigLessonsShowOneTutorsClassByRealm) {
    struct Row {
        const char* name;
        Role role;
        Lesson lesson;
        QList<int> seqs;
    };
    const Row rows[] = {
        {"a tutor's own students by realm", Role::Tutor, Lesson::Big, {20, 10}},
        {"a teacher sees every group", Role::Teacher, Lesson::Big, {1, 2}},
        {"an AI lesson shows every group", Role::Tutor, Lesson::Ai, {1, 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setSession(row.role, row.lesson);
        const QString self = CKtVoCore::instance()->m_loginInfo.selfUser.userId;
        CStudentListWidget* l = panel();
        auto realm = [&](const char* id, const QString& tutor, int seq) {
            KtUserInfo* u = student(QString::fromLatin1(id), true);
            u->tutorId = tutor;
            u->tutorRealmGroupSeq = seq;
            u->tutorRealmGroupName = QStringLiteral("realm%1").arg(seq);
            return u;
        };
        // For the tutor, b drops out as another tutor's student. The rest are gathered by realm
        // across both groups, in the order first met: a and d under 20, then c under 10, so the
        // result is 20, 10 and not sorted.
        l->setUserGroups({group(1, {realm("a", self, 20), realm("b", "other", 10)}),
                          group(2, {realm("c", self, 10), realm("d", self, 20)})});
        QList<int> seqs;
        for (const StudentGroup& g : l->shownGroups()) seqs << g.seq;
        EXPECT_EQ(seqs, row.seqs);
        EXPECT_EQ(l->contentWidget()->height(), row.seqs.size() * 111);
        if (row.role == Role::Tutor && row.lesson == Lesson::Big) {
            EXPECT_EQ(l->shownGroups().first().students.size(), 2);
            EXPECT_EQ(l->groupRows().first()->groupName(), QStringLiteral("realm20"));
            // A tutor without students of his own sees nothing.
            CKtVoCore::instance()->m_loginInfo.selfUser.userId = QStringLiteral("nobody");
            // Changing the id in the core tells the list nothing, so the layout is run by hand to
            // work out the shown groups again.
            l->layoutGroups(0);
            EXPECT_TRUE(l->shownGroups().isEmpty());
            EXPECT_EQ(shownRows(l), 0);
            CKtVoCore::instance()->m_loginInfo.selfUser.userId = self;
        }
    }
}

}  // namespace
