// The group room manager over the scripted server: the automatic agree step,
// the seats and their pushes, the busy sets, the elapsed time, clearing the
// room and the placing of its windows.
#include "grouproomtest.h"

#include "aulinmainwindow.h"
#include "cgrouproommanager.h"
#include "cmanagerstudentwidget.h"
#include "cstudentgrouproomwidget.h"
#include "cstudentitemlistwidget.h"
#include "cstudentnamelistwidget.h"
#include "cstudentseatlistwidget.h"
#include "logcapture.h"
#include "session/ktvocore.h"
#include "testgrouproom.h"
#include "widgettest.h"

#include <QLabel>
#include <QSignalSpy>

namespace StudentsTest {

namespace {

// Builds seats and applicants for the manager and the request text expected from it, so the tests
// compare whole requests as the server records them.
class GroupRoomManager : public GroupRoomFixture {
protected:
    CGroupRoomManager* rooms() const { return CGroupRoomManager::instance(); }

    // `n` seats "1" ... of users "u1" ...; the first `free` of them free.
    static QList<DrillRoomSeatInfo> seatInfos(int n, int free) {
        QList<DrillRoomSeatInfo> list;
        for (int i = 0; i < n; ++i) {
            DrillRoomSeatInfo s;
            s.seatName = QString::number(i + 1);
            // With n = 3 and free = 1, seat "1" is free and "2" and "3" are taken. Free seats
            // still carry a user id and name, so code that goes by the user and not by `occupied`
            // would count them wrongly.
            s.occupied = i >= free;
            s.userInfo.userId = QStringLiteral("u%1").arg(i + 1);
            s.userInfo.name = QStringLiteral("学生%1").arg(i + 1);
            list << s;
        }
        return list;
    }
    // Ids are taken over as they are, repeats included, which the tests on double applicants rely
    // on.
    static QList<StudentNameItemInfo> applicants(const QStringList& ids) {
        QList<StudentNameItemInfo> out;
        for (const QString& id : ids) out << applicant(id, QStringLiteral("名") + id);
        return out;
    }
    // Writes the event name and its JSON as the server logs them: A and B give
    // "userIds":["A","B"]. The order of the ids counts. An empty list would yield one empty id, so
    // callers compare with an empty QStringList when nothing should be sent.
    static QString agree(const QStringList& ids) {
        return QStringLiteral("agree_join_drill_room {\"roomRealm\":\"room-7\",\"userIds\":[\"") +
               ids.join(QStringLiteral("\",\"")) + QStringLiteral("\"]}");
    }
};

TEST_F(GroupRoomManager, AutomaticAgreeTakesTheFirstApplicantsForTheFreeSeats) {
    liveClassroom(Role::Teacher);
    // The ids sent are the first of the waiting list, as many as the smaller of free seats and
    // applicants: two free and three waiting give A and B.
    struct Row {
        const char* name;
        bool autoJoin;
        int free;
        QStringList applicants;
        QStringList sent;  // empty: nothing
    } rows[] = {
        {"on, two free, three waiting", true, 2, {"A", "B", "C"}, {"A", "B"}},
        {"on, more seats than applicants", true, 3, {"A"}, {"A"}},
        {"off", false, 2, {"A", "B"}, {}},
        {"no free seat", true, 0, {"A"}, {}},
        {"nobody waiting", true, 2, {}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        rooms()->setAutoJoin(r.autoJoin);
        rooms()->setSeatInfoList(seatInfos(3, r.free));
        // The mark follows the two setters, so what they might send while the last row's
        // applicants still wait is not counted for this row.
        const size_t from = serverMark();
        rooms()->setApplyUserList(applicants(r.applicants));
        EXPECT_EQ(roomRequests(from), r.sent.isEmpty() ? QStringList() : QStringList{agree(r.sent)});
        // Sending the agreement removes nobody; the list keeps its size until the server answers.
        EXPECT_EQ(rooms()->applyUsers().size(), r.applicants.size()) << "they wait for the ack";
    }
}

TEST_F(GroupRoomManager, ApplicantsAreListedOnceAndRemovedOnePerId) {
    liveClassroom(Role::Teacher);
    rooms()->setAutoJoin(true);
    rooms()->setSeatInfoList(seatInfos(2, 1));
    size_t from = serverMark();
    // A whole list is stored as it comes, so A stands in it twice. One seat is free, so the
    // request names A once.
    rooms()->setApplyUserList(applicants({"A", "B", "A"}));
    EXPECT_EQ(roomRequests(from), QStringList{agree({"A"})});
    // A repeated application adds nothing but still runs the step.
    from = serverMark();
    rooms()->addApplyUser(applicant("B", "又是B"));
    // A single applicant with a known id is not added, so the size stays at 3. The agree step runs
    // all the same and names A again, who is still first in the list.
    EXPECT_EQ(rooms()->applyUsers().size(), 3);
    EXPECT_EQ(roomRequests(from), QStringList{agree({"A"})});
    // One id removes one applicant; unknown ids are ignored; no agree runs.
    from = serverMark();
    // Takes away the first A and leaves the second, so B and A remain in that order. The unknown Z
    // has no effect, and no request goes out although a seat is free.
    rooms()->removeApplyUsers({"A", "Z"});
    ASSERT_EQ(rooms()->applyUsers().size(), 2);
    EXPECT_EQ(rooms()->applyUsers().at(0).userId, "B");
    EXPECT_EQ(rooms()->applyUsers().at(1).userId, "A");
    EXPECT_TRUE(roomRequests(from).isEmpty());

    // A seat freed admits the waiting ones at once.
    rooms()->setSeatInfoList(seatInfos(2, 0));
    from = serverMark();
    // Both seats become free in one call, so one request takes B and A together.
    rooms()->removeSeatUsers({"u1", "u2"});
    EXPECT_EQ(rooms()->getFreeSeatCount(), 2);
    EXPECT_EQ(roomRequests(from), QStringList{agree({"B", "A"})});
}

TEST_F(GroupRoomManager, SeatsUpdateByNameAndKeepTheirRecords) {
    classroom(Role::Teacher);
    rooms()->setSeatInfoList(seatInfos(2, 0));
    // The copies share the user records with the manager, so the pointers kept here can show later
    // whether a record was replaced.
    const QList<CGroupRoomStudentItemInfo> before = rooms()->seats();

    // A name the list does not hold changes nothing.
    DrillRoomSeatInfo stranger;
    stranger.seatName = QStringLiteral("9");
    stranger.occupied = false;
    // Seats are matched by name. An unknown name must not add a seat.
    rooms()->updateSeatInfoList({stranger});
    EXPECT_EQ(rooms()->getFreeSeatCount(), 0);

    // A freed seat keeps its former user's record but shows free.
    DrillRoomSeatInfo freed;
    freed.seatName = QStringLiteral("1");
    // This entry has a seat name, no user and is not occupied. The empty user is not copied over
    // the old record, so u1's data stays on the seat while isUserSeated() says no.
    rooms()->updateSeatInfoList({freed});
    EXPECT_FALSE(rooms()->seats().at(0).occupied);
    EXPECT_EQ(rooms()->seats().at(0).user->userId, "u1");
    EXPECT_FALSE(rooms()->isUserSeated("u1"));
    // The same object as before: widgets that share the record keep seeing its changes.
    EXPECT_EQ(rooms()->seats().at(0).user.data(), before.at(0).user.data()) << "updated in place";

    // Praise only rises; the stage flag goes to the seated user.
    KtUserInfo u2;
    u2.userId = QStringLiteral("u2");
    u2.thumbUp = 7;
    rooms()->updateUserPraise({u2});
    u2.thumbUp = 3;
    rooms()->updateUserPraise({u2});
    // The 3 arrives after the 7 and is dropped, so a late or older count cannot lower what is
    // shown.
    EXPECT_EQ(rooms()->seats().at(1).user->thumbUp, 7);
    rooms()->setUserOnTable("u2", true);
    // The record of u1 still lies on the first seat, so a search by id alone would find it. The
    // seat is not occupied, and the flag must stay off.
    rooms()->setUserOnTable("u1", true);  // not seated any more
    EXPECT_TRUE(rooms()->seats().at(1).user->onTable);
    EXPECT_FALSE(rooms()->seats().at(0).user->onTable);
    // A renamed user: the seat takes the whole record.
    u2.name = QStringLiteral("新名");
    rooms()->updateSeatUserInfo({u2});
    EXPECT_EQ(rooms()->seats().at(1).user->name, QStringLiteral("新名"));
}

TEST_F(GroupRoomManager, PushesReachTheTeachersWindowAndThePanel) {
    CAulinMainWindow* w = classroom(Role::Teacher);
    rooms()->setSeatInfoList(seatInfos(3, 1));
    // The seats were set before this window existed, so showing it has to hand them over.
    rooms()->showManagerStudentWidget(globalRect(w), w);
    CManagerStudentWidget* m = rooms()->managerStudentWidget();
    ASSERT_NE(m, nullptr);
    CStudentGroupRoomWidget* panel = w->getStudentGroupRoomWidget();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(rooms()->getStudentGroupRoomWidget(), panel);
    EXPECT_EQ(m->seatList()->infoList().size(), 3);
    EXPECT_EQ(panel->seatList()->infoList().size(), 3);
    // Centred in the area, halves toward zero.
    const QRect area = globalRect(w);
    // Integer division drops the half pixel: a window 600 wide in an area of 1001 starts 200 from
    // its left edge. If it were wider than the area, 601 in 500, the offset would be -50.
    EXPECT_EQ(m->pos(), QPoint(area.x() + (area.width() - m->width()) / 2,
                               area.y() + (area.height() - m->height()) / 2));

    // Clearing pushes nothing: the copies hold null users.
    rooms()->setApplyStatus(true);
    rooms()->setAutoJoin(true);
    rooms()->setInDrillRoom(true);
    // The manager empties its own list and leaves the room, but the two widgets keep three entries
    // whose users have become null. Whoever reads their lists has to test the user first.
    rooms()->clearDrillRoom();
    ASSERT_EQ(m->seatList()->infoList().size(), 3);
    EXPECT_TRUE(m->seatList()->infoList().at(1).user.isNull());
    EXPECT_TRUE(panel->seatList()->infoList().at(1).user.isNull());
    EXPECT_FALSE(CKtVoCore::instance()->inDrillRoom());
    EXPECT_TRUE(rooms()->seats().isEmpty());
    // The applied state and the automatic agreement outlast the room, so clearing it is no full
    // reset of the manager.
    EXPECT_TRUE(rooms()->applyStatus()) << "kept";
    EXPECT_TRUE(rooms()->isAutoJoin()) << "kept";
}

TEST_F(GroupRoomManager, BusySetByModeAndStatus) {
    // "ON" adds the student for an exam or micro lesson and "PAUSE" removes them. "OFF" leaves the
    // set as it was, in both directions. "ON" with another mode, even an empty one, removes the
    // student.
    struct Row {
        const char* mode;
        const char* status;
        bool before;
        bool after;
    } rows[] = {
        {"exam", "ON", false, true},       {"micro_lesson", "ON", false, true},
        {"exam", "PAUSE", true, false},    {"micro_lesson", "PAUSE", true, false},
        {"exam", "OFF", true, true},       {"exam", "OFF", false, false},
        {"homework", "ON", true, false},   {"", "ON", true, false},
    };
    QSignalSpy changed(rooms(), &CGroupRoomManager::sigStudentStatusChanged);
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.mode) + " " + r.status);
        rooms()->clearStudyModuleStatus();
        StudyRoomModuleStatusInfo seed;
        seed.userId = QStringLiteral("s-1");
        seed.mode = QStringLiteral("exam");
        seed.status = QStringLiteral("ON");
        if (r.before) rooms()->updateStudyModuleStatus({seed});
        StudyRoomModuleStatusInfo entry = seed;
        entry.mode = QString::fromLatin1(r.mode);
        entry.status = QString::fromLatin1(r.status);
        // Forgets the signals sent by the clearing and the seeding, so the count below belongs to
        // the one update.
        changed.clear();
        rooms()->updateStudyModuleStatus({entry});
        EXPECT_EQ(rooms()->getBusyStudentSet().contains("s-1"), r.after);
        // The signal is sent once per update even when the set stays the same, as in the "OFF"
        // rows.
        EXPECT_EQ(changed.count(), 1);
    }
    rooms()->updateExamCommittedList({{"a", true}, {"b", true}});
    // The list is merged, not replaced: false takes out a, and b stays although this call does not
    // name it.
    rooms()->updateExamCommittedList({{"a", false}});
    EXPECT_EQ(rooms()->getExamCommittedSet(), QSet<QString>{"b"});
}

TEST_F(GroupRoomManager, CommittedListAskedOnlyByATeacherDuringTheExam) {
    // The request needs a teacher, an exam id other than -1 and a status of 1 or 2. Each refused
    // row breaks one of these.
    struct Row {
        Role role;
        int examId;
        int status;
        bool asked;
    } rows[] = {
        {Role::Teacher, 8, 1, true},  {Role::Teacher, 8, 2, true},  {Role::Teacher, 8, 0, false},
        {Role::Teacher, 8, 3, false}, {Role::Teacher, 8, 4, false}, {Role::Teacher, -1, 1, false},
        {Role::Tutor, 8, 1, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(int(r.role)) + " " + std::to_string(r.status));
        liveClassroom(r.role);
        CKtVoCore::instance()->m_classroomExam.examId = r.examId;
        CKtVoCore::instance()->m_classroomExam.status = r.status;
        // A marker in the set. Asking clears it at once, before the server has answered; when
        // nothing is asked, the old set has to survive.
        rooms()->updateExamCommittedList({{"kept", true}});
        const size_t from = serverMark();
        rooms()->requestExamCommittedList();
        EXPECT_EQ(rooms()->getExamCommittedSet().isEmpty(), r.asked);
        if (r.asked) {
            EXPECT_TRUE(waitServerEvent("doorexam_committed_list", from));
        } else {
            // An event that must not come cannot be waited for, so the queue is worked off and the
            // events since the mark are counted.
            flush();
            const std::vector<std::string> sent = serverEvents(from);
            EXPECT_EQ(std::count(sent.begin(), sent.end(), "doorexam_committed_list"), 0);
        }
        // Put back inside the loop, because the exam is part of the process-wide core and this
        // fixture does not reset it itself.
        CKtVoCore::instance()->m_classroomExam = ClassroomExamInfo();
    }
}

TEST_F(GroupRoomManager, ElapsedTimeStartsTruncatedAndTicksThroughItsSlot) {
    CAulinMainWindow* w = classroom(Role::Teacher);
    rooms()->showManagerStudentWidget(globalRect(w), w);
    CManagerStudentWidget* m = rooms()->managerStudentWidget();
    ASSERT_NE(m, nullptr);
    // Milliseconds are cut down to whole seconds, so 1999 gives 1, and negative times give 0.
    // Later starts hit a running timer and have to replace its value, not add to it.
    for (auto [ms, seconds] : std::vector<std::pair<qint64, qint64>>{
             {-5000, 0}, {-86400000, 0}, {1999, 1}, {0, 0}, {3723000, 3723}}) {
        rooms()->startProgressTimer(ms);
        EXPECT_EQ(rooms()->elapsedSeconds(), seconds) << ms;
        EXPECT_TRUE(rooms()->isProgressTimerActive());
    }
    rooms()->startProgressTimer(1999);
    // Calling the slot stands for one second passing: 1999 ms start at 1, and the tick makes it 2,
    // which the open window shows.
    rooms()->onProgressTimeTimeout();
    EXPECT_EQ(rooms()->elapsedSeconds(), 2);
    EXPECT_EQ(m->timeLabel()->text(), QStringLiteral("00:00:02"));
    rooms()->clearDrillRoom();
    EXPECT_FALSE(rooms()->isProgressTimerActive());
    // Clearing stops the timer but leaves the last value readable.
    EXPECT_EQ(rooms()->elapsedSeconds(), 2) << "kept";
}

TEST_F(GroupRoomManager, OneRealSecondTicks) {
    rooms()->startProgressTimer(0);
    // At least 1 and not exactly 1, since a loaded machine may see more than one tick before it
    // looks.
    EXPECT_TRUE(WidgetTest::waitUntil([this] { return rooms()->elapsedSeconds() >= 1; },
                                      KtVoTest::scaledMs(3000)));
    // Stops the timer, which would otherwise go on ticking in the tests that follow.
    rooms()->clearDrillRoom();
}

TEST_F(GroupRoomManager, ConnectTipPanelSitsInsideTheAreasBottomRight) {
    CAulinMainWindow* w = classroom(Role::Student);
    const QRect area(globalRect(w).topLeft() + QPoint(40, 60), QSize(600, 400));
    rooms()->showConnectTipPanel(area, w);
    auto* panel = rooms()->connectTipPanel();
    ASSERT_NE(panel, nullptr);
    flush();
    const QPoint at = panel->mapToGlobal(QPoint(0, 0));
    // QRect::right() is one less than left plus width, hence the + 1. An area from x = 40 with
    // width 600 ends at 640, so a panel 200 wide starts at 430, 10 pixels inside the edge.
    EXPECT_EQ(at, QPoint(area.right() + 1 - panel->width() - 10,
                         area.bottom() + 1 - panel->height() - 10));
    // As wide as the panel and as high as the area, but moved up by 10. Its lower edge thus meets
    // the panel's lower edge at the starting place, and there is no room sideways.
    EXPECT_EQ(panel->limitRect(), QRect(area.right() + 1 - panel->width() - 10, area.y() - 10,
                                        panel->width(), area.height()));
    EXPECT_EQ(panel->moveAreaHeight(), panel->height());
    // A second show keeps the panel and its place.
    rooms()->showConnectTipPanel(area, w);
    EXPECT_EQ(rooms()->connectTipPanel(), panel);
    rooms()->closeConnectTipPanel();
    // The manager forgets the panel in the same call, so no event loop has to run before it reads
    // null.
    EXPECT_EQ(rooms()->connectTipPanel(), nullptr);
}

TEST_F(GroupRoomManager, BadInputWarnsOnceAndKeepsGoing) {
    liveClassroom(Role::Teacher);
    // Starts from a count other than 12, so the first round shows that a bad capacity is replaced
    // by 12 and does not just keep the old number.
    rooms()->setSeatCount(5);
    for (int capacity : {0, -2}) {
        SCOPED_TRACE(capacity);
        // A new capture per value, so one warning is expected for each.
        KtVoTest::LogCapture log;
        rooms()->setSeatCount(capacity);
        EXPECT_EQ(log.count(QStringLiteral("capacity")), 1);
        EXPECT_EQ(rooms()->getSeatCount(), 12);
    }
    // Five thousand applicants: the two free seats take the first two.
    QStringList ids;
    for (int i = 0; i < 5000; ++i) ids << QStringLiteral("a%1").arg(i);
    rooms()->setAutoJoin(true);
    rooms()->setSeatInfoList(seatInfos(3, 2));
    // The teacher's window is open, so the whole long list also passes through its widgets.
    rooms()->showManagerStudentWidget(globalRect(window()), window());
    const size_t from = serverMark();
    rooms()->setApplyUserList(applicants(ids));
    EXPECT_EQ(roomRequests(from), QStringList{agree({"a0", "a1"})});
    EXPECT_EQ(rooms()->managerStudentWidget()->applicantList()->infoList().size(), 5000);
    // A seat list with no seat: nothing free, nothing sent.
    rooms()->setSeatInfoList({});
    const size_t later = serverMark();
    // Automatic agreement is still on and 5000 applicants still wait, so the empty seat list is
    // what holds the request back.
    rooms()->autoAgreeApplicants();
    EXPECT_TRUE(roomRequests(later).isEmpty());
}

}  // namespace

}  // namespace StudentsTest
