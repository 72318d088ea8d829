/*
 * Prepares a student's classroom for the team lesson tests, makes the records they inject and
 * turns the resulting windows back into values that are easy to compare. group() builds the
 * students, status() wraps the groups, and openChoice() or openSystem() injects that status and
 * returns the window it led to. Records are allocated here but not deleted here, so the receiver
 * has to free them. The core and the rank manager are singletons that outlive a test, which is why
 * the capacity is reset and the boards are closed at its end.
 */
#include "teamclasstest.h"

#include "session/ktvocore.h"
#include "widgettest.h"

#include <QJsonObject>
#include <QPushButton>

namespace StudentsTest {

void TeamClassFixture::SetUp() {
    StudentsFixture::SetUp();
    ASSERT_TRUE(startHttp()) << qPrintable(http->errorString());
    CKtVoCore::instance()->m_groupStudentCapacity = 6;
}

// The boards go first, while the base fixture's objects still exist; the base class is torn down
// last.
void TeamClassFixture::TearDown() {
    closeBoards();
    flush();
    CKtVoCore::instance()->m_groupStudentCapacity = 6;
    StudentsFixture::TearDown();
}

StudentGroup TeamClassFixture::group(int seq, const QString& name, const QStringList& students) {
    StudentGroup g;
    g.seq = seq;
    g.name = name;
    for (const QString& s : students) {
        auto* u = new KtUserInfo;
        // "s-2:小明" gives that id and name; a plain "s-1" has no second part and is named "学生s-1".
        // split() returns at least one part, so at(0) is valid even for an empty string.
        const QStringList parts = s.split(':');
        u->userId = parts.at(0);
        u->name = parts.value(1, QStringLiteral("学生") + parts.at(0));
        u->avatar = QStringLiteral("http://127.0.0.1:9/a/") + parts.at(0) + QStringLiteral(".png");
        u->groupSeq = seq;
        g.students.append(u);
    }
    return g;
}

GroupAllocateStatusInfo* TeamClassFixture::status(bool manual, const QList<StudentGroup>& groups,
                                                  int capacity, qint64 ms) {
    auto* s = new GroupAllocateStatusInfo;
    s->showGroupPanel = true;
    s->openManualChooseGroup = manual;
    s->groupStudentCapacity = capacity;
    s->allocatedStudentGroups = groups;
    s->time = 1700000000000LL;
    s->standardStartTime = s->time + ms;
    if (!groups.isEmpty()) {
        // The selected group's users are its own, as the reader makes them.
        QStringList ids;
        // The id and name are joined again so that group() can allocate fresh users. Sharing the
        // pointers of the first group would give two lists the same objects to free. A name
        // containing a colon would be cut at it.
        for (const KtUserInfo* u : groups.first().students) ids << u->userId + ':' + u->name;
        s->selectedStudentGroup = group(groups.first().seq, groups.first().name, ids);
    }
    return s;
}

// A later call in the same test reuses the window. The result can be null, so callers assert it.
CTeamClassWidget* TeamClassFixture::openChoice(GroupAllocateStatusInfo* s) {
    if (!window()) {
        makeWindow(Role::Student, ClassroomTest::Lesson::Small, true, true);
        window()->show();
    }
    inject(SignalEventType::GROUP_ALLOCATE_STATUS_ACK, QString(), 0, s);
    return window()->teamClassWidget();
}

CSystemTeamClassWidget* TeamClassFixture::openSystem(GroupAllocateStatusInfo* s) {
    if (!window()) {
        makeWindow(Role::Student, ClassroomTest::Lesson::Small, true, true);
        window()->show();
    }
    inject(SignalEventType::GROUP_ALLOCATE_STATUS_ACK, QString(), 0, s);
    return window()->systemTeamClassWidget();
}

// Team 4 with s-6 confirmed and s-7 not gives "4:s-6*,s-7"; a team without members gives "3:".
QString TeamClassFixture::seats(const CTeamClassListItemInfo& team) {
    QStringList ids;
    for (const CTeamClassHeadItemInfo& m : team.members)
        ids << m.userId + (m.occupyStatus == QLatin1String("CONFIRM_ASSIGNED") ? "*" : "");
    return QString::number(team.groupSeq) + ':' + ids.join(',');
}

QString TeamClassFixture::teams() const {
    CTeamClassWidget* w = window() ? window()->teamClassWidget() : nullptr;
    if (!w) return QStringLiteral("(no window)");
    QStringList out;
    for (const CTeamClassListItemInfo& t : w->teamList()->infoList()) out << seats(t);
    return out.join(' ');
}

CTeamClassListItem* TeamClassFixture::card(int seq) const {
    CTeamClassWidget* w = window() ? window()->teamClassWidget() : nullptr;
    if (!w) return nullptr;
    // Hidden items are passed over, since one may still carry a seq.
    for (CTeamClassListItem* item : w->teamList()->itemWidgets())
        if (item->isVisible() && item->groupSeq() == seq) return item;
    return nullptr;
}

int TeamClassFixture::questionnaires() const {
    int n = 0;
    for (const QJsonValue& v : http->requests())
        if (v.toObject().value(QStringLiteral("path")).toString().endsWith(
                QStringLiteral("getQuestionnaireTrigger")))
            ++n;
    return n;
}

rankData* TeamClassFixture::rank(const QList<pkGroupInfo>& groups, const QList<userGroupInfo>& users) {
    auto* r = new rankData;
    r->rankGroups = new QList<pkGroupInfo>(groups);
    r->myUserGroupRanks = new QList<userGroupInfo>(users);
    return r;
}

pkGroupInfo TeamClassFixture::team(const QString& name, int rankNo, bool mine, int coins,
                                   int praises) {
    pkGroupInfo g;
    g.groupName = name;
    g.rankNo = rankNo;
    g.myGroup = mine;
    g.coinCount = coins;
    g.praisedCount = praises;
    return g;
}

userGroupInfo TeamClassFixture::member(const QString& id, const QString& name, int rankNo, int coins) {
    userGroupInfo u;
    u.userId = id;
    u.userName = name;
    u.myUserGroupRankNo = rankNo;
    u.coinCount = coins;
    return u;
}

void TeamClassFixture::closeBoards() {
    CTeamRankManager* m = CTeamRankManager::instance();
    // Closing the first board can leave the second, so two rounds are enough; the bound also ends
    // the loop if isShowing() stays true.
    for (int i = 0; i < 2 && m->isShowing(); ++i) {
        if (CTeamRankWidget* w = m->pkGroupWindow())
            w->closeButton()->click();
        else if (CTeamRankWidget* u = m->userGroupWindow())
            u->closeButton()->click();
    }
    flush();
}

}  // namespace StudentsTest
