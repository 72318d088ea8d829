// One user's update finds his record and heads without walking the rows: the
// lookup must follow every replace, merge, join move and row reuse, or an
// update lands on a freed record, a stale head or nobody.
#include "studentstest.h"

#include "cstudentheaditem.h"
#include "cstudentlistwidget.h"

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <memory>

using namespace StudentsTest;

namespace {

class StudentListIndex : public StudentsFixture {
protected:
    // Groups 0..n-1 of two users each, "u<g>a" and "u<g>b", all online.
    static QList<StudentGroup> pairs(int n) {
        QList<StudentGroup> out;
        for (int g = 0; g < n; ++g)
            out << studentGroup(g, {named(QStringLiteral("u%1a").arg(g)),
                               named(QStringLiteral("u%1b").arg(g))});
        return out;
    }
    static KtUserInfo* named(const QString& id) { return newStudent(id, true); }
    static StudentGroup incoming(int seq, const QList<KtUserInfo*>& users) {
        return studentGroup(seq, users);
    }
    CStudentListWidget* panel() {
        classroom(Role::Teacher);
        m_host = std::make_unique<QWidget>();
        // Three rows under the teacher's search bar.
        m_host->resize(280, 460);
        auto* l = new CStudentListWidget(280, 460, m_host.get());
        m_host->show();
        flush();
        return l;
    }
    // The shown row of the group, null when it has none.
    static CStudentGroupWidget* rowOf(CStudentListWidget* l, int seq) {
        for (CStudentGroupWidget* row : l->groupRows())
            if (row->isVisibleTo(l) && row->seq() == seq) return row;
        return nullptr;
    }
    // Heads in any row showing this record.
    static int headsShowing(CStudentListWidget* l, const KtUserInfo* u) {
        int n = 0;
        for (CStudentGroupWidget* row : l->groupRows())
            for (CStudentHeadItem* item : row->items()) n += item->userInfo() == u ? 1 : 0;
        return n;
    }
    static KtUserInfo* stored(CStudentListWidget* l, int seq, int index) {
        for (const StudentGroup& g : l->groups())
            if (g.seq == seq) return g.students.value(index);
        return nullptr;
    }
    void TearDown() override {
        m_host.reset();
        StudentsFixture::TearDown();
    }
    std::unique_ptr<QWidget> m_host;
};

TEST_F(StudentListIndex, AStageChangeReachesTheRightRecordAndRowThroughEveryChange) {
    CStudentListWidget* l = panel();
    l->setUserGroups(pairs(10));
    ASSERT_TRUE(rowOf(l, 0));

    // Ids are matched exactly.
    l->setUserOnTable(QStringLiteral("U0A"), true);
    EXPECT_FALSE(stored(l, 0, 0)->onTable);
    l->setUserOnTable(QStringLiteral("u0a"), true);
    EXPECT_TRUE(stored(l, 0, 0)->onTable);
    EXPECT_TRUE(rowOf(l, 0)->groupOnStage());
    ASSERT_TRUE(rowOf(l, 1));
    EXPECT_FALSE(rowOf(l, 1)->groupOnStage());

    // A merge: the known user keeps his record, the new one is found and his
    // freshly made head follows the change.
    KtUserInfo* known = stored(l, 1, 0);
    QList<StudentGroup> merge{incoming(1, {named("u1a"), named("n1")})};
    l->updateGroups(merge);
    EXPECT_EQ(l->findUser("u1a"), known);
    EXPECT_EQ(l->findUser("N1"), nullptr);
    KtUserInfo* fresh = l->findUser("n1");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh, stored(l, 1, 2));
    EXPECT_EQ(headsShowing(l, fresh), 1);
    l->setUserOnTable("n1", true);
    EXPECT_TRUE(fresh->onTable);
    ASSERT_TRUE(rowOf(l, 1));
    EXPECT_TRUE(rowOf(l, 1)->groupOnStage());

    // Rows reused for other groups: the head of a user now in a reused row
    // answers; a user scrolled away still has his record changed, and his
    // row shows it when it comes back.
    QScrollBar* bar = l->scrollArea()->verticalScrollBar();
    bar->setValue(6 * 111);
    ASSERT_FALSE(rowOf(l, 0));
    ASSERT_TRUE(rowOf(l, 7));
    l->setUserOnTable("u7b", true);
    EXPECT_TRUE(rowOf(l, 7)->groupOnStage());
    l->setUserOnTable("u0a", false);
    EXPECT_FALSE(stored(l, 0, 0)->onTable);
    bar->setValue(0);
    ASSERT_TRUE(rowOf(l, 0));
    EXPECT_FALSE(rowOf(l, 0)->groupOnStage());

    // A replace frees the old records; their ids find the new ones.
    QPointer<KtUserInfo> old = stored(l, 2, 0);
    l->setUserGroups(pairs(3));
    EXPECT_TRUE(old.isNull());
    EXPECT_FALSE(l->findUser("u7b"));
    l->setUserOnTable("u7b", true);  // gone: nothing to change (ASan)
    l->setUserOnTable("u2a", true);
    EXPECT_TRUE(stored(l, 2, 0)->onTable);
    ASSERT_TRUE(rowOf(l, 2));
    EXPECT_TRUE(rowOf(l, 2)->groupOnStage());
    EXPECT_FALSE(rowOf(l, 0)->groupOnStage());
}

TEST_F(StudentListIndex, TheFirstRecordOfAnIdInGroupOrderIsTheOneFound) {
    CStudentListWidget* l = panel();
    l->setUserGroups(pairs(4));
    // A realm move: the user comes again in an earlier group, as a second
    // record; the earlier group is the one asked first.
    ASSERT_EQ(l->findUser("u3a"), stored(l, 3, 0));
    QList<StudentGroup> move{incoming(1, {named("u3a")})};
    l->updateGroups(move);
    KtUserInfo* moved = stored(l, 1, 2);
    ASSERT_TRUE(moved);
    EXPECT_EQ(l->findUser("u3a"), moved);
    l->setUserOnTable("u3a", true);
    EXPECT_TRUE(moved->onTable);
    EXPECT_FALSE(stored(l, 3, 0)->onTable);
    ASSERT_TRUE(rowOf(l, 1));
    EXPECT_TRUE(rowOf(l, 1)->groupOnStage());

    // Ids differing only in case are two users: the merge appends the new one.
    QList<StudentGroup> upper{incoming(2, {named("U2A")})};
    l->updateGroups(upper);
    KtUserInfo* lower = stored(l, 2, 0);
    KtUserInfo* capital = stored(l, 2, 2);
    ASSERT_TRUE(capital);
    EXPECT_EQ(capital->userId, QStringLiteral("U2A"));
    EXPECT_EQ(l->findUser("u2a"), lower);
    EXPECT_EQ(l->findUser("U2A"), capital);
    // A join move puts the other one first in the group; each id keeps its own.
    JoinAllocatedGroupInfo join;
    join.user.userId = QStringLiteral("U2A");
    join.user.teacherRealmGroupSeq = 2;
    join.confirmAllocatedGroupAheadUserId = QStringLiteral("-1");
    l->updateGroupInfo(join);
    ASSERT_EQ(stored(l, 2, 0), capital);
    EXPECT_EQ(l->findUser("u2a"), lower);
    EXPECT_EQ(l->findUser("U2A"), capital);

    // The other per-user updates go through the same lookup.
    KtUserInfo renamed;
    renamed.userId = QStringLiteral("U0B");
    renamed.name = QStringLiteral("新名");
    l->updateUserName(renamed);
    EXPECT_EQ(stored(l, 0, 1)->name, QStringLiteral("u0b-name"));
    renamed.userId = QStringLiteral("u0b");
    l->updateUserName(renamed);
    EXPECT_EQ(stored(l, 0, 1)->name, QStringLiteral("新名"));
    l->setUserHandsUp("u0b", true);
    EXPECT_TRUE(stored(l, 0, 1)->handsUp);
    l->clearGroups();
    EXPECT_FALSE(l->findUser("u0b"));
}

}  // namespace
