// The student list as the classroom's one copy of the students: it owns what
// it is handed, keeps the online count in the session core, and takes the
// connected-users pages the window receives.
#include "studentstest.h"

#include "aulinmainwindow.h"
#include "cstudentlistwidget.h"
#include "logcapture.h"
#include "session/ktvocore.h"
#include "standincalls.h"

#include <QPointer>

using namespace StudentsTest;

namespace {

class StudentListData : public StudentsFixture {
protected:
    CStudentListWidget* list(Role role = Role::Teacher) {
        CAulinMainWindow* w = classroom(role);
        return w ? w->studentListWidget() : nullptr;
    }
    static KtUserInfo* student(const QString& id, bool online, bool robot = false) {
        auto* u = new KtUserInfo;
        u->userId = id;
        u->name = id + QStringLiteral("-name");
        u->online = online;
        u->robot = robot;
        return u;
    }
    static StudentGroup group(int seq, const QList<KtUserInfo*>& users) {
        StudentGroup g;
        g.seq = seq;
        g.name = QStringLiteral("第%1组").arg(seq);
        g.students = users;
        return g;
    }
    static CourseInfo& course() { return CKtVoCore::instance()->m_courseInfo; }
};

TEST_F(StudentListData, ReplaceAndMergeKeepTheCountInTheCore) {
    CStudentListWidget* l = list();
    ASSERT_TRUE(l);
    course().stuCount = 2;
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
        std::function<QList<StudentGroup>()> incoming;
        int online;
        const char* text;
    };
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
        for (const StudentGroup& g : incoming)
            for (const KtUserInfo* u : g.students) EXPECT_EQ(u, nullptr);
        EXPECT_EQ(course().userListState, row.online);
        EXPECT_EQ(l->countText(), QString::fromLatin1(row.text));
    }
    QList<int> seqs;
    for (const StudentGroup& g : l->groups()) seqs << g.seq;
    EXPECT_EQ(seqs, (QList<int>{1, 2, 5}));
    // The merged record is the stored one, with the new contents.
    ASSERT_FALSE(first.isNull());
    EXPECT_FALSE(first->online);
    EXPECT_EQ(l->findUser("A"), first.data());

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
    StandinCalls::clear();
    l->setUserGroups({group(1, {student("x", true), student(self, true)}),
                      group(2, {student("y", true)})});
    EXPECT_EQ(StandinCalls::matching(QStringLiteral("CStudentListWidget::setSelfInfo")),
              QStringList{QStringLiteral("CStudentListWidget::setSelfInfo ") + self});
}

TEST_F(StudentListData, ANegativeTotalIsWarnedAboutAndShownAsTheCount) {
    CStudentListWidget* l = list();
    ASSERT_TRUE(l);
    course().stuCount = -3;
    KtVoTest::LogCapture log;
    l->setUserGroups({group(1, {student("a", true)})});
    EXPECT_EQ(log.warnings().filter(QStringLiteral("stuCount")).size(), 1);
    EXPECT_EQ(l->countText(), QStringLiteral("(1/1)"));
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
        l->setUserGroups({group(1, {student("kept", true)})});
        auto* page = new StudentPage;
        QPointer<KtUserInfo> incoming = student("new", true);
        page->studentGroups = {group(3, {incoming})};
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
    w->addUsersToGroups({u});
    u.name = QStringLiteral("again");
    w->addUsersToGroups({u});
    int found = 0;
    for (KtUserInfo* listed : w->studentListWidget()->getAllUsers())
        if (listed->userId == QLatin1String("j1")) ++found;
    EXPECT_EQ(found, 1);
    EXPECT_EQ(w->studentListWidget()->findUser("j1")->name, QStringLiteral("again"));
}

}  // namespace
