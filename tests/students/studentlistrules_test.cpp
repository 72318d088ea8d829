// The student list's bookkeeping without widgets: merging hands records over
// and frees exactly the redundant ones, the online count follows, and the
// row plan only touches the band that is seen.
#include "studentlistrules.h"

#include "logcapture.h"

#include <QObject>
#include <QSet>

#include <climits>

#include <gtest/gtest.h>

using namespace StudentListRules;

namespace {

// Counts the records freed, by address, so a double free or a leak shows.
struct FreeLog {
    QSet<const QObject*> freed;
    // Kept beside the set because a set holds an address once, while the count also rises when the
    // same address is freed again.
    int count = 0;
    // The connection captures this log, so the log must outlive every record it makes. The tests
    // declare it before their groups and free the groups before they end.
    KtUserInfo* make(const QString& id, bool online, const QString& tutor = {},
                     bool robot = false) {
        auto* u = new KtUserInfo;
        u->userId = id;
        u->online = online;
        u->tutorId = tutor;
        u->robot = robot;
        QObject::connect(u, &QObject::destroyed, [this](QObject* o) {
            freed.insert(o);
            ++count;
        });
        return u;
    }
};

// The name is filled in from the seq because a merge warns about an empty one; the bad-input table
// clears it for its "name" row.
StudentGroup group(int seq, QList<KtUserInfo*> users, const QString& alias = {}) {
    StudentGroup g;
    g.seq = seq;
    g.name = QStringLiteral("g%1").arg(seq);
    g.aliasName = alias;
    g.students = users;
    return g;
}

QList<int> seqs(const QList<StudentGroup>& groups) {
    QList<int> out;
    for (const StudentGroup& g : groups) out << g.seq;
    return out;
}

// Looks at the slots, not the list sizes: after a merge the caller's groups may still have their
// slots, but each must be null, since its record was either taken over or freed.
bool allEmpty(const QList<StudentGroup>& groups) {
    for (const StudentGroup& g : groups)
        for (const KtUserInfo* u : g.students)
            if (u) return false;
    return true;
}

// Each row runs one merge and checks order, online delta, freed records and surviving ones. In
// "mixed", stored group 4 meets incoming 4 and 2: s4 is known, so its incoming copy is freed and
// it comes online, and n2 is new and online. That gives order 2,4, a delta of 2 and one record
// freed.
TEST(StudentListMerge, MergeTable) {
    struct Row {
        const char* name;
        QList<int> stored;    // seqs of the stored groups (one offline user "s<seq>" each)
        QList<int> incoming;  // seqs of incoming groups
        bool sameUser;        // incoming users reuse the stored ids (and come online)
        // An empty merge does not even sort: stored 2,1 stays 2,1, while the other rows end in
        // ascending seq.
        QList<int> order;
        int delta;
        int freed;
    };
    const QList<Row> rows = {
        {"new seqs appended and sorted", {1, 5}, {3, 0}, false, {0, 1, 3, 5}, 2, 0},
        {"known users merged and freed", {1, 2}, {2, 1}, true, {1, 2}, 2, 2},
        {"mixed", {4}, {4, 2}, true, {2, 4}, 2, 1},
        {"empty incoming", {2, 1}, {}, false, {2, 1}, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FreeLog log;
        QList<StudentGroup> stored;
        for (int s : row.stored)
            stored << group(s, {log.make(QStringLiteral("s%1").arg(s), false)});
        QList<StudentGroup> incoming;
        for (int s : row.incoming)
            incoming << group(s, {log.make(row.sameUser && row.stored.contains(s)
                                               ? QStringLiteral("s%1").arg(s)
                                               : QStringLiteral("n%1").arg(s),
                                           true)});
        const int delta = mergeGroups(stored, incoming);
        EXPECT_EQ(seqs(stored), row.order);
        EXPECT_EQ(delta, row.delta);
        // Read before freeGroups below, which raises the same count for the stored records.
        EXPECT_EQ(log.count, row.freed);
        EXPECT_TRUE(allEmpty(incoming));
        for (const StudentGroup& g : stored)
            for (const KtUserInfo* u : g.students) {
                EXPECT_FALSE(log.freed.contains(u));
                // For a known user this is the stored record, made offline, so the flag shows that
                // the incoming state was copied into it before the incoming record went.
                if (row.incoming.contains(g.seq)) EXPECT_TRUE(u->online);
            }
        freeGroups(stored);
    }
}

// An empty incoming alias leaves the stored one alone, so group 2 keeps 二组. A given alias goes to
// each stored group of that seq, so both groups with seq 1 end as 丙.
TEST(StudentListMerge, AliasOnlyWhenGivenAndEqualSeqKeepOrder) {
    FreeLog log;
    QList<StudentGroup> stored = {group(2, {}, QStringLiteral("二组")),
                                  group(1, {}, QStringLiteral("甲")),
                                  group(1, {}, QStringLiteral("乙"))};
    QList<StudentGroup> incoming = {group(2, {}, QString()), group(1, {}, QStringLiteral("丙"))};
    mergeGroups(stored, incoming);
    ASSERT_EQ(seqs(stored), (QList<int>{1, 1, 2}));
    EXPECT_EQ(stored.at(0).aliasName, QStringLiteral("丙"));
    EXPECT_EQ(stored.at(1).aliasName, QStringLiteral("丙"));
    EXPECT_EQ(stored.at(2).aliasName, QStringLiteral("二组"));
    // The stable order: the stored group 甲 stays ahead of 乙, whatever the alias.
    stored[0].name = QStringLiteral("first");
    // The incoming group is named g1, yet the stored name "first" survives the merge. Of the two
    // groups with seq 1 only the first receives the new user.
    QList<StudentGroup> again = {group(1, {log.make(QStringLiteral("x"), false)})};
    mergeGroups(stored, again);
    EXPECT_EQ(stored.at(0).name, QStringLiteral("first"));
    EXPECT_EQ(stored.at(0).students.size(), 1);
    EXPECT_TRUE(stored.at(1).students.isEmpty());
    freeGroups(stored);
    // The record x was handed over by the merge, so its one release is the one made by freeGroups.
    EXPECT_EQ(log.count, 1);
}

// Only a change of state counts, and a robot never does, whichever way it switches. The incoming
// record is freed in every row because user a is already stored.
TEST(StudentListMerge, OnlineDeltasWithTutorsAndRobots) {
    struct Row {
        const char* name;
        bool storedOnline;
        bool incomingOnline;
        bool robot;
        int delta;
    };
    const QList<Row> rows = {
        {"online to offline", true, false, false, -1},
        {"offline to online", false, true, false, 1},
        {"stays online", true, true, false, 0},
        {"robot goes offline", true, false, true, 0},
        {"robot comes online", false, true, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FreeLog log;
        QList<StudentGroup> stored = {
            group(1, {log.make(QStringLiteral("a"), row.storedOnline, QStringLiteral("t1"), row.robot)})};
        QList<StudentGroup> incoming = {group(
            1, {log.make(QStringLiteral("a"), row.incomingOnline, QStringLiteral("t1"), row.robot)})};
        // The tutor's own change is summed over the calls, so it must match the returned delta
        // whether or not the callback runs for a change of zero.
        int tutorDelta = 0;
        const int delta = mergeGroups(stored, incoming, [&](const QString& tutor, int d) {
            EXPECT_EQ(tutor, QStringLiteral("t1"));
            tutorDelta += d;
        });
        EXPECT_EQ(delta, row.delta);
        EXPECT_EQ(tutorDelta, row.delta);
        EXPECT_EQ(log.count, 1);
        freeGroups(stored);
    }
    EXPECT_EQ(onlineChange(nullptr, nullptr), 0);
}

TEST(StudentListMerge, CountsAndFigures) {
    FreeLog log;
    QList<StudentGroup> groups = {
        group(1, {log.make("a", true, "t"), log.make("b", false, "t"), nullptr}),
        group(2, {log.make("r", true, "t", true), log.make("c", true, "u")})};
    QMap<QString, int> tutors;
    // Only a and c count: b is offline, r is a robot and the third slot of group 1 is null. The
    // tutors split the same two, one for t and one for u.
    EXPECT_EQ(countOnline(groups, [&](const QString& t, int d) { tutors[t] += d; }), 2);
    EXPECT_EQ(tutors.value("t"), 1);
    EXPECT_EQ(tutors.value("u"), 1);
    freeGroups(groups);
    // Four records for five slots: freeing steps over the null one, and the list itself ends
    // empty.
    EXPECT_EQ(log.count, 4);
    EXPECT_TRUE(groups.isEmpty());

    struct Row {
        int online, total;
        const char* text;
    };
    // A negative online count becomes 0, then the total is raised to at least the online count: 7
    // of 3 reads (7/7), and 0 of -3 reads (0/0).
    for (const Row& row : QList<Row>{{-2, 5, "(0/5)"}, {7, 3, "(7/7)"}, {2, 9, "(2/9)"}, {0, -3, "(0/0)"},
                                     {10, 100, "(10/100)"}, {1234, 99990, "(1234/99990)"},
                                     {INT_MAX, 0, "(2147483647/2147483647)"}}) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(countText(settleFigures(row.online, row.total)), QString::fromLatin1(row.text));
    }
}

// Bad input is reported but mostly kept. A repeated id is the exception: the second a, in group 2,
// is freed, leaving a and b. A negative seq or an empty name costs no user, and two null slots
// still give one warning.
TEST(StudentListMerge, BadInputEachWarnsOnceNamingItsField) {
    struct Row {
        const char* field;
        std::function<QList<StudentGroup>(FreeLog&)> make;
        int kept;
        int freed;
    };
    const QList<Row> rows = {
        {"students", [](FreeLog& l) { return QList<StudentGroup>{group(1, {nullptr, l.make("a", true), nullptr})}; }, 1, 0},
        {"userId", [](FreeLog& l) { return QList<StudentGroup>{group(1, {l.make("a", true)}), group(2, {l.make("a", false), l.make("b", true)})}; }, 2, 1},
        {"seq", [](FreeLog& l) { return QList<StudentGroup>{group(-1, {l.make("a", true)})}; }, 1, 0},
        {"name", [](FreeLog& l) { StudentGroup g = group(3, {l.make("a", true)}); g.name.clear(); return QList<StudentGroup>{g}; }, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.field);
        FreeLog log;
        QList<StudentGroup> incoming = row.make(log);
        QList<StudentGroup> stored;
        // Started after the input is built and read straight after the merge, so the count covers
        // the merge alone and not the later countOnline or freeGroups.
        KtVoTest::LogCapture capture;
        mergeGroups(stored, incoming);
        const QStringList warnings = capture.warnings();
        ASSERT_EQ(warnings.size(), 1) << warnings.join('\n').toStdString();
        EXPECT_TRUE(warnings.first().contains(QLatin1String(row.field)));
        int kept = 0;
        for (const StudentGroup& g : stored) kept += g.students.size();
        // Counts slots, nulls included, so a null slot carried into the stored groups would show
        // here as a surplus.
        EXPECT_EQ(kept, row.kept);
        EXPECT_EQ(log.count, row.freed);
        EXPECT_GE(countOnline(stored), 0);
        freeGroups(stored);
    }
    KtVoTest::LogCapture capture;
    settleFigures(1, -3);
    ASSERT_EQ(capture.warnings().size(), 1);
    EXPECT_TRUE(capture.warnings().first().contains(QLatin1String("stuCount")));
}

// The result says whether the user to move was found, not whether the order changed. The target
// "-1" means the front of the list.
TEST(StudentListMerge, MoveUserAfter) {
    FreeLog log;
    QList<KtUserInfo*> list = {log.make("a", true), log.make("b", true), log.make("c", true)};
    auto ids = [&list] {
        QStringList out;
        for (const KtUserInfo* u : list) out << u->userId;
        return out.join(',');
    };
    EXPECT_TRUE(moveUserAfter(list, "c", "-1"));
    EXPECT_EQ(ids(), QStringLiteral("c,a,b"));
    EXPECT_TRUE(moveUserAfter(list, "c", "b"));
    EXPECT_EQ(ids(), QStringLiteral("a,b,c"));
    // With an unknown target b stays where it was, between a and c, and the call still succeeds.
    EXPECT_TRUE(moveUserAfter(list, "b", "nobody"));
    EXPECT_EQ(ids(), QStringLiteral("a,b,c"));
    EXPECT_FALSE(moveUserAfter(list, "nobody", "a"));
    EXPECT_EQ(ids(), QStringLiteral("a,b,c"));
    // These records sit in a bare list with no group around it, so freeGroups cannot release them.
    qDeleteAll(list);
}

// Users are picked by exact tutor id across all stored groups, then grouped by realm seq in order
// of first appearance, hence 7 before 3. Users a and d share realm 7, and the name from a wins
// over "ignored". User b has another tutor and T1 is not t1.
TEST(StudentListLayout, TutorGroupsByRealmSeqAndName) {
    FreeLog log;
    auto user = [&](const char* id, const char* tutor, int realm, const char* realmName) {
        KtUserInfo* u = log.make(id, true, tutor);
        u->tutorRealmGroupSeq = realm;
        u->tutorRealmGroupName = QString::fromUtf8(realmName);
        return u;
    };
    QList<StudentGroup> stored = {
        group(1, {user("a", "t1", 7, "七"), user("b", "t2", 7, "x"), user("c", "t1", 3, "三")}),
        group(2, {user("d", "t1", 7, "ignored"), user("e", "T1", 3, "case")})};
    const QList<StudentGroup> t1 = tutorGroups(stored, "t1");
    ASSERT_EQ(seqs(t1), (QList<int>{7, 3}));
    EXPECT_EQ(t1.at(0).name, QStringLiteral("七"));
    ASSERT_EQ(t1.at(0).students.size(), 2);
    EXPECT_EQ(t1.at(0).students.at(1)->userId, QStringLiteral("d"));
    EXPECT_EQ(t1.at(1).students.size(), 1);
    EXPECT_TRUE(tutorGroups(stored, "t9").isEmpty());
    freeGroups(stored);
    EXPECT_EQ(log.count, 5);
}

TEST(StudentListLayout, VisibleRowsMeetTheArea) {
    // 200 groups, a 300 px area: three or four rows, whatever the scroll.
    struct Row {
        int scroll;
        QList<int> groups;
    };
    // Worked with rows 111 px high: at scroll 100 the area covers 100 to 399, which still meets
    // row 0 and just reaches row 3 at 333. At 111 row 0 is gone, and 22200 is the end of the 200th
    // row, so nothing is left.
    for (const Row& row : QList<Row>{{0, {0, 1, 2}}, {100, {0, 1, 2, 3}}, {111, {1, 2, 3}},
                                     {21900, {197, 198, 199}}, {22200, {}}}) {
        SCOPED_TRACE(row.scroll);
        QList<int> got;
        for (const RowPlace& p : visibleRows(200, 280, QRect(0, row.scroll, 280, 300))) {
            got << p.group;
            EXPECT_EQ(p.y, p.group * kRowHeight);
        }
        EXPECT_EQ(got, row.groups);
    }
    // The plan's size follows the area, not the group count: 10000 groups still give three rows.
    EXPECT_EQ(visibleRows(10000, 280, QRect(0, 9900 * kRowHeight, 280, 300)).size(), 3);
    EXPECT_TRUE(visibleRows(0, 280, QRect(0, 0, 280, 300)).isEmpty());
}

}  // namespace
