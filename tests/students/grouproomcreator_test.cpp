// The group room creator as the manager makes it: the status rules, the
// search, the maximum rule, the open step and a second candidate list.
#include "grouproomtest.h"

#include "aulinmainwindow.h"
#include "autoelidedlabel.h"
#include "cgrouproomcreatorwidget.h"
#include "cgrouproommanager.h"
#include "commonsearchedit.h"
#include "logcapture.h"
#include "session/ktvocore.h"
#include "testgrouproom.h"
#include "uifeatures.h"
#include "widgettest.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>

namespace StudentsTest {

namespace {

using Records = QList<QSharedPointer<GRCStuInfo>>;

// The record is shared with the creator, so a test that keeps the pointer can set further fields,
// or change `online` later, and the creator sees it. What is not set here keeps its default.
QSharedPointer<GRCStuInfo> candidate(const QString& uid, const QString& name, bool online = true) {
    auto r = QSharedPointer<GRCStuInfo>::create();
    r->uid = uid;
    r->name = name;
    r->online = online;
    return r;
}

// Opens the creator through the manager and works on it by uid, so the tests do not depend on
// which widget shows which student.
class GroupRoomCreator : public GroupRoomFixture {
protected:
    // The exam belongs to the process-wide core. If one were left running, free students in the
    // next test would get the exam status.
    void TearDown() override {
        CKtVoCore::instance()->m_classroomExam = ClassroomExamInfo();
        GroupRoomFixture::TearDown();
    }
    // A creator that is already open is kept and given the new list, so two calls in one test may
    // return the same window. The flush lets the rows be placed before row() looks for them.
    CGroupRoomCreatorWidget* open(int max, const Records& records) {
        CGroupRoomManager::instance()->showGroupRoomCreator(window(), max, records);
        CGroupRoomCreatorWidget* c = CGroupRoomManager::instance()->groupRoomCreator();
        flush();
        return c;
    }
    // The candidate row that shows `uid` (null when none is placed).
    static CCheckStudentItem* row(CGroupRoomCreatorWidget* c, const QString& uid) {
        // Hidden item widgets are passed over, as are items whose weakly held record is gone.
        for (CCheckStudentItem* item : c->candidateList()->itemWidgets()) {
            const auto info = item->info().toStrongRef();
            if (item->isVisible() && info && info->uid == uid) return item;
        }
        return nullptr;
    }
    // A click toggles, so ticking the same uid twice takes the choice back. On a disabled row it
    // changes nothing. The assertion leaves just this helper, and the calling test goes on.
    static void tick(CGroupRoomCreatorWidget* c, const QString& uid) {
        CCheckStudentItem* r = row(c, uid);
        ASSERT_NE(r, nullptr) << uid.toStdString();
        r->checkBox()->click();
    }
    // Gives the uids in the order of the creator's list and skips records that no longer exist. An
    // expired one therefore shows up as a missing uid and not as a crash.
    static QStringList shownUids(CGroupRoomCreatorWidget* c) {
        QStringList out;
        for (const GRCStuRef& ref : c->shownStudents())
            if (auto r = ref.toStrongRef()) out << r->uid;
        return out;
    }
    // Reads the choice from the creator, not from the check boxes, so it also covers chosen
    // students whose rows are not on view.
    static QStringList chosenUids(CGroupRoomCreatorWidget* c) {
        QStringList out;
        for (const GRCStuRef& ref : c->chosenStudents())
            if (auto r = ref.toStrongRef()) out << r->uid;
        return out;
    }
};

TEST_F(GroupRoomCreator, StatusTakesTheFirstRuleThatHolds) {
    classroom(Role::Teacher);
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    // Rows that meet several rules settle the order: offline, old version, mini program, running
    // exam, other task. In "committed and busy" the exam runs but the paper is handed in, so the
    // exam rule is passed over and the busy one holds.
    struct Row {
        const char* name;
        bool online;
        bool tooLow;
        bool applet;
        int examStatus;  // -1 no exam, 1 started, 2 ended
        bool committed;
        bool busy;
        const char* status;
    } rows[] = {
        {"offline and too old", false, true, false, -1, false, false, "已离线"},
        {"too old", true, true, true, -1, false, false, "版本过低"},
        {"mini program", true, false, true, 1, false, false, "小程序上课"},
        {"in the exam", true, false, false, 1, false, true, "考试中"},
        {"an ended exam is not running", true, false, false, 2, false, false, ""},
        {"committed and busy", true, false, false, 1, true, true, "任务进行中"},
        {"committed", true, false, false, 1, true, false, ""},
        {"busy, no exam", true, false, false, -1, false, true, "任务进行中"},
        {"free", true, false, false, -1, false, false, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A row must not inherit marks from the one before: "in the exam" leaves s-1 busy, while
        // the row after it expects an empty status.
        KtVoTest::resetGroupRoom();
        // An id of -1 means no exam; the 4 is just some valid id.
        CKtVoCore::instance()->m_classroomExam.examId = r.examStatus == -1 ? -1 : 4;
        CKtVoCore::instance()->m_classroomExam.status = r.examStatus;
        auto s = candidate("s-1", "小明", r.online);
        s->versionTooLow = r.tooLow;
        s->applet = r.applet;
        // The window opens before the committed and busy lists arrive, so the updates below also
        // have to reach a creator that is already showing.
        CGroupRoomCreatorWidget* c = open(3, {s});
        if (r.committed) rooms->updateExamCommittedList({{"s-1", true}});
        if (r.busy) {
            StudyRoomModuleStatusInfo b;
            b.userId = "s-1";
            // A mode of "exam" with status "ON" is one of the pairs that put a student in the
            // manager's busy set.
            b.mode = "exam";
            b.status = "ON";
            rooms->updateStudyModuleStatus({b});
        }
        EXPECT_EQ(s->statusText, QString::fromUtf8(r.status));
        CCheckStudentItem* item = row(c, "s-1");
        ASSERT_NE(item, nullptr);
        // A row can be ticked exactly when its status text is empty.
        EXPECT_EQ(item->isEnabled(), QByteArray(r.status).isEmpty());
        EXPECT_EQ(item->statusLabel()->text(), QString::fromUtf8(r.status));
        // Closed per row, because showing the creator again would otherwise reuse this window.
        rooms->closeGroupRoomCreator();
        flush();
    }
}

TEST_F(GroupRoomCreator, AnAppletUpdateSticksAndOnlineCountsFollow) {
    classroom(Role::Teacher);
    CKtVoCore::instance()->m_courseInfo.stuCount = 5;
    CKtVoCore::instance()->m_courseInfo.userListState = 2;
    auto s = candidate("s-1", "小明");
    CGroupRoomCreatorWidget* c = open(3, {s, candidate("s-2", "小红", false)});
    // Both numbers come from the course information: 2 online of 5. Counting the candidates would
    // give 1 of 2.
    EXPECT_EQ(c->onlineLabel()->text(), QStringLiteral("在线 2/5人"));
    KtUserInfo u;
    u.userId = "s-1";
    u.online = true;
    u.ua = "APPLET";
    emit Uifeatures::instance()->sigUpdateUserInfo(u);
    EXPECT_EQ(s->statusText, QStringLiteral("小程序上课"));
    // An update without the mini program mark does not take the mark away again.
    u.ua.clear();
    emit Uifeatures::instance()->sigUpdateUserInfo(u);
    EXPECT_EQ(s->statusText, QStringLiteral("小程序上课")) << "for the window's life";
    u.userId = "s-2";
    // `online` is still true from above, so s-2 goes from offline to online and the count rises
    // from 2 to 3. The updates for s-1 added nothing, as it was online already.
    emit Uifeatures::instance()->sigUpdateUserInfo(u);
    EXPECT_EQ(c->onlineLabel()->text(), QStringLiteral("在线 3/5人"));
    // With a class size of 0 the label drops the online part and shows a plain zero, even though
    // students are still online.
    CKtVoCore::instance()->m_courseInfo.stuCount = 0;
    u.online = false;
    emit Uifeatures::instance()->sigUpdateUserInfo(u);
    EXPECT_EQ(c->onlineLabel()->text(), QStringLiteral("0人"));
}

TEST_F(GroupRoomCreator, SearchMatchesNamesInAnyCaseNeverIds) {
    classroom(Role::Teacher);
    CGroupRoomCreatorWidget* c =
        open(3, {candidate("tom-1", "Tom"), candidate("s-2", "小TOMMY"), candidate("s-3", "Ann")});
    EXPECT_TRUE(c->candidateEmptyPage()->isHidden());
    // The uids are chosen to catch a search by id: "s-" begins two of them but occurs in no name,
    // so it must find nothing.
    struct Row {
        const char* text;
        QStringList shown;
        const char* emptyText;  // null: the list shows
    } rows[] = {
        {"tom", {"tom-1", "s-2"}, nullptr},
        {"ANN", {"s-3"}, nullptr},
        {"s-", {}, "暂无搜索结果"},
        {"", {"tom-1", "s-2", "s-3"}, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        c->searchEdit()->lineEdit()->setText(QString::fromUtf8(r.text));
        // The signal is sent by hand, so the check does not depend on when the edit would send it
        // itself.
        emit c->searchEdit()->searchTextChanged(QString::fromUtf8(r.text));
        EXPECT_EQ(shownUids(c), r.shown);
        EXPECT_EQ(c->candidateEmptyPage()->isHidden(), r.emptyText == nullptr);
        if (r.emptyText)
            EXPECT_EQ(c->candidateEmptyLabel()->text(), QString::fromUtf8(r.emptyText));
    }
    // The last row emptied the search, which also put the label's own text back, ready for a list
    // with no candidates.
    EXPECT_EQ(c->candidateEmptyLabel()->text(), QStringLiteral("暂无学生"));

    // No candidate at all.
    CGroupRoomManager::instance()->showGroupRoomCreator(window(), 3, {});
    EXPECT_FALSE(c->candidateEmptyPage()->isHidden());
    EXPECT_EQ(c->candidateEmptyLabel()->text(), QStringLiteral("暂无学生"));
}

TEST_F(GroupRoomCreator, TheMaximumDisablesTheRestUntilOneLeaves) {
    classroom(Role::Teacher);
    Records all;
    for (int i = 1; i <= 5; ++i) all << candidate(QStringLiteral("s-%1").arg(i), QStringLiteral("学生%1").arg(i));
    // The fifth student is offline, which tells a row disabled by its status from one disabled by
    // the maximum.
    all[4]->online = false;
    CGroupRoomCreatorWidget* c = open(3, all);
    EXPECT_FALSE(c->openButton()->isEnabled());
    EXPECT_FALSE(c->chosenEmptyPage()->isHidden());
    tick(c, "s-1");
    EXPECT_TRUE(c->openButton()->isEnabled());
    EXPECT_EQ(c->countLabel()->text(), QStringLiteral("1人"));
    tick(c, "s-2");
    tick(c, "s-3");
    EXPECT_EQ(chosenUids(c), (QStringList{"s-1", "s-2", "s-3"}));
    // Three of three are chosen, so free rows that are not ticked are disabled. Chosen rows stay
    // enabled, or nobody could be unticked.
    EXPECT_FALSE(row(c, "s-4")->isEnabled()) << "full";
    EXPECT_TRUE(row(c, "s-1")->isEnabled()) << "a chosen row stays";
    // Unticking one enables the rest again.
    tick(c, "s-2");
    // Two of three are chosen now, so the maximum no longer holds s-4 back. For s-5 the status
    // still counts, whatever the number.
    EXPECT_TRUE(row(c, "s-4")->isEnabled());
    EXPECT_FALSE(row(c, "s-5")->isEnabled()) << "offline keeps its status";
    tick(c, "s-4");
    // With s-1, s-3 and s-4 chosen the list is full again, this time shutting out s-2, which was
    // chosen before.
    EXPECT_FALSE(row(c, "s-2")->isEnabled());
    // The chosen list's remove button enables them too.
    CDeleteStudentItem* chosen = c->chosenList()->itemWidgets().value(0);
    ASSERT_NE(chosen, nullptr);
    // Removes s-1, the first of the chosen list. The candidate row has to follow: its tick goes
    // and the places it freed open up.
    chosen->removeButton()->click();
    EXPECT_EQ(chosenUids(c), (QStringList{"s-3", "s-4"}));
    EXPECT_TRUE(row(c, "s-2")->isEnabled());
    EXPECT_FALSE(row(c, "s-1")->checkBox()->isChecked());
    // Nobody chosen: the open button is off again.
    tick(c, "s-3");
    tick(c, "s-4");
    // Opening needs at least one chosen student, so the button goes off with the last one.
    EXPECT_FALSE(c->openButton()->isEnabled());
    EXPECT_EQ(c->countLabel()->text(), QStringLiteral("0人"));
}

TEST_F(GroupRoomCreator, RecomputingShowsTheTopChoosingKeepsTheScroll) {
    classroom(Role::Teacher);
    Records all;
    for (int i = 1; i <= 40; ++i) all << candidate(QStringLiteral("s-%1").arg(i), QStringLiteral("学生%1").arg(i));
    CGroupRoomCreatorWidget* c = open(5, all);
    QScrollBar* bar = c->candidateList()->verticalScrollBar();
    // Forty rows have to overflow the list, or the scroll checks below would prove nothing.
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(200);
    // The position reached is read back and not taken as 200, since the bar may stop earlier.
    const int at = c->candidateList()->scrollPosition();
    ASSERT_GT(at, 0);
    CCheckStudentItem* shown = nullptr;
    // Takes the last visible and enabled item the loop meets. It has to be a row on view at the
    // present position, because ticking one elsewhere could not show that the scroll stays.
    for (CCheckStudentItem* item : c->candidateList()->itemWidgets())
        if (item->isVisible() && item->isEnabled()) shown = item;
    ASSERT_NE(shown, nullptr);
    shown->checkBox()->click();
    EXPECT_EQ(c->candidateList()->scrollPosition(), at);
    // A change of status recomputes the list and goes back to the top, unlike a tick.
    emit CGroupRoomManager::instance()->sigStudentStatusChanged();
    EXPECT_EQ(c->candidateList()->scrollPosition(), 0);
}

TEST_F(GroupRoomCreator, OpeningSendsTheFreeChosenAndKeepsTheWholeChoice) {
    liveClassroom(Role::Teacher);
    CGroupRoomCreatorWidget* c =
        open(3, {candidate("s-1", "小明"), candidate("s-2", "小红"), candidate("s-3", "小刚")});
    tick(c, "s-1");
    tick(c, "s-2");
    // s-2 goes offline after being chosen: kept in the map, left out of the ids.
    KtUserInfo gone;
    gone.userId = "s-2";
    gone.online = false;
    // The student leaves after being chosen. The choice stays, with the name greyed in the chosen
    // list, and the status is looked at again when the room opens.
    emit Uifeatures::instance()->sigUpdateUserInfo(gone);
    EXPECT_EQ(chosenUids(c), (QStringList{"s-1", "s-2"}));
    EXPECT_FALSE(c->chosenList()->itemWidgets().value(1)->nameLabel()->isEnabled());
    clearTracked();
    // Marked before the click, so that only requests sent by opening are read.
    const size_t from = serverMark();
    QPointer<CGroupRoomCreatorWidget> guard(c);
    c->openButton()->click();
    // The creator goes away by itself after opening. The guard notices that without touching a
    // deleted widget.
    EXPECT_TRUE(WidgetTest::waitUntil([&] { return guard.isNull(); }));
    // The map holds uid and name of both chosen students, while the request below names s-1 alone,
    // the one without a status.
    EXPECT_EQ(CGroupRoomManager::instance()->getSelectedStudentMap(),
              (QMap<QString, QString>{{"s-1", "小明"}, {"s-2", "小红"}}));
    ASSERT_TRUE(waitServerEvent("open_drill_room", from));
    EXPECT_EQ(eventArgs("open_drill_room", from), std::vector<std::string>{R"({"userIds":["s-1"]})"});
    EXPECT_EQ(trackedCount("zbj_xzjs_kslx"), 1);
}

TEST_F(GroupRoomCreator, AllChosenWithAStatusStillOpenWithNoIds) {
    liveClassroom(Role::Teacher);
    auto s = candidate("s-1", "小明");
    CGroupRoomCreatorWidget* c = open(3, {s});
    tick(c, "s-1");
    // The record is changed directly, which the creator cannot notice by itself; the signal makes
    // it compute the statuses again.
    s->online = false;
    emit CGroupRoomManager::instance()->sigStudentStatusChanged();
    const size_t from = serverMark();
    c->openButton()->click();
    ASSERT_TRUE(waitServerEvent("open_drill_room", from));
    // The button goes by the number chosen, not by their statuses, so the room opens with an empty
    // list of ids and the request is still sent.
    EXPECT_EQ(eventArgs("open_drill_room", from), std::vector<std::string>{R"({"userIds":[]})"});
}

// A new candidate list keeps the chosen by uid on the new records.
TEST_F(GroupRoomCreator, ASecondListRebindsTheChosenByUid) {
    classroom(Role::Teacher);
    CGroupRoomCreatorWidget* c =
        open(2, {candidate("s-1", "小明"), candidate("s-2", "小红"), candidate("s-3", "小刚")});
    tick(c, "s-1");
    tick(c, "s-2");
    EXPECT_FALSE(row(c, "s-3")->isEnabled());
    // A new object with a known uid. The choice has to move to this record, because the old one
    // belongs to the list being replaced.
    auto again = candidate("s-1", "小明");
    open(2, {again, candidate("s-3", "小刚"), candidate("s-4", "小四")});
    EXPECT_EQ(CGroupRoomManager::instance()->groupRoomCreator(), c) << "the same window";
    // s-2 is not in the new list and loses its place. One of two is chosen, so s-3, disabled a
    // moment ago, can be ticked again.
    EXPECT_EQ(chosenUids(c), QStringList{"s-1"});
    EXPECT_TRUE(again->checked);
    EXPECT_TRUE(row(c, "s-1")->checkBox()->isChecked());
    EXPECT_TRUE(row(c, "s-3")->isEnabled()) << "one below the maximum";
    EXPECT_EQ(c->countLabel()->text(), QStringLiteral("1人"));
}

TEST_F(GroupRoomCreator, BadInputGetsOneWarningAndNoCrash) {
    classroom(Role::Teacher);
    KtVoTest::LogCapture log;
    // Of the three records one can be shown: the second repeats a uid and the third is null.
    CGroupRoomCreatorWidget* c =
        open(3, {candidate("s-1", "小明"), candidate("s-1", "又是小明"), nullptr});
    EXPECT_EQ(shownUids(c), QStringList{"s-1"});
    EXPECT_EQ(log.count(QStringLiteral("(uid)")), 1);
    // A maximum of 0 disables nobody; a negative one neither.
    for (int max : {0, -2}) {
        open(max, {candidate("s-7", "七")});
        tick(c, "s-7");
        EXPECT_EQ(chosenUids(c), QStringList{"s-7"});
        // Unticks s-7 before the next round. The window and its choice outlive the new list, so
        // without this the next tick would remove s-7 instead of choosing it.
        tick(c, "s-7");
    }
}

// The creator opens centred over the classroom, clear of its title bar (the
// back arrow and the course title); a second opening leaves it where the
// teacher dragged it.
TEST_F(GroupRoomCreator, OpensCentredBelowTheTitleBar) {
    classroom(Role::Teacher);
    CGroupRoomCreatorWidget* c = open(3, {});
    ASSERT_NE(c, nullptr);
    QWidget* w = window();
    // Built from the mapped origin and the widget's own size, so a frame drawn by the window
    // manager is left out.
    const QRect area(w->mapToGlobal(QPoint(0, 0)), w->size());
    const QRect titleBar(area.topLeft(),
                         QSize(area.width(), CKtVoCore::instance()->m_uiMessage.titleBarHeight));
    const QRect creator(c->mapToGlobal(QPoint(0, 0)), c->size());
    EXPECT_FALSE(creator.intersects(titleBar));
    // One pixel of play covers the rounding when the widths differ by an odd number.
    EXPECT_LE(qAbs(creator.center().x() - area.center().x()), 1);
    EXPECT_TRUE(area.contains(creator));
    // The move stands for the teacher's drag. The next opening must not centre the window again.
    c->move(c->pos() + QPoint(30, 40));
    const QPoint dragged = c->pos();
    open(3, {});
    EXPECT_EQ(c->pos(), dragged);
}

}  // namespace

}  // namespace StudentsTest
