// The student tiles against the server's stage lists and the teacher's stage
// gestures (what reaches the scripted server), the praise the window shows
// (who sees it, who hears it, the student's tip), the lecturers' presence and
// the course clock; and where the praise flights land.
#include "testgrouproom.h"
#include "stagetest.h"

#include "cbriefcoveredmsgwidget.h"
#include "ccoursewarewidget.h"
#include "cktagoracontrol.h"
#include "core/records/praiseinfo.h"
#include "praisemessagetip.h"
#include "praisetargets.h"
#include "rtcsdk_testcontrol.h"
#include "cstudentheaditem.h"
#include "cstudentlistwidget.h"
#include "labelhead.h"
#include "logcapture.h"
#include "studentheadwidget.h"
#include "teacherleavetipswidget.h"
#include "voclientglobal.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>

#include <functional>

using namespace ClassroomTest;

namespace {

using Requests = std::vector<std::string>;

// Adds nothing to StageFixture; the derived name gives these tests a suite of their own, since
// TEST_F takes the suite name from the class.
class StageSync : public StageFixture {};

// Fills the row to the size at which a further step-up has to make room. The order matters: s1 is
// at the front, so it is the one the seventh user's rows expect to be stepped down.
QList<KtUserInfo> sixOnTable() {
    QList<KtUserInfo> users;
    for (const char* id : {"s1", "s2", "s3", "s4", "s5", "s6"})
        users.append(StageFixture::user(id, "table"));
    return users;
}

}  // namespace

// Each row gets its window from stageWindow, is seeded quietly with its `before` list, runs one
// action, and is then compared on tiles, tile kinds and the exact sequence of requests. A change
// that reorders requests or sends an extra one fails here, even if the tiles still come out right.
TEST_F(StageSync, TilesAndRequestsFollowTheStageLists) {
    const KtUserInfo a = user("A", "table");
    // The two integers are a pixel place and the four floats a place and size as fractions. With
    // zero pixels, as here, the fractions are what positions the wall tile.
    const KtUserInfo b = user("B", "wall", 0, 0, 0.1f, 0.1f, 0.3f, 0.3f);
    const KtUserInfo bRow = user("B", "table");
    const KtUserInfo c = user("C", "table");
    const KtUserInfo aWall = user("A", "wall", 0, 0, 0.2f, 0.2f, 0.3f, 0.3f);
    using Act = std::function<void(CAulinMainWindow*)>;
    // `ids` and `kinds` run in parallel, one entry per tile in list order, with kind 0 for a row
    // tile and 1 for a wall tile. `requests` must match completely and in order, while `tracked`
    // names just the events that must be among those recorded.
    struct Row {
        const char* name;
        Role role;
        QList<KtUserInfo> before;  // handed in during init-connect: no requests
        Act act;
        QStringList ids;
        QList<int> kinds;
        Requests requests;
        QStringList tracked;
    } rows[] = {
        {"A table and B wall",
         Role::Teacher,
         {},
         [&](CAulinMainWindow* w) {
             // A new tile on the teacher's client asks for video and then microphone, user by user
             // in list order, and a wall tile asks the same way as a row tile.
             w->updateStudentCameras({a, b}, false, false);
         },
         {"A", "B"},
         {0, 1},
         {"on_user_video A", "on_user_mic A", "on_user_video B", "on_user_mic B"},
         {"otsuccess", "ronwall"}},
        {"the same during init-connect",
         Role::Teacher,
         {},
         [&](CAulinMainWindow* w) {
             w->updateStudentCameras({a, b}, false, true);
         },
         {"A", "B"},
         {0, 1},
         {},
         {"otsuccess", "ronwall"}},
        {"the same on a student's client",
         Role::Student,
         {},
         [&](CAulinMainWindow* w) {
             // The tiles are the same as on the teacher's client, but a student's client must not
             // send stage requests, so the expected list is empty.
             w->updateStudentCameras({a, b}, false, false);
         },
         {"A", "B"},
         {0, 1},
         {},
         {}},
        {"a group's answer: one microphone request for the row",
         Role::Teacher,
         {},
         [&](CAulinMainWindow* w) {
             // The third argument marks a group's answer. Video is still requested per user, but
             // the microphones go into one joined request, and that request turns them off instead
             // of on.
             w->updateStudentCameras({a, c}, true, false);
         },
         {"A", "C"},
         {0, 0},
         {"on_user_video A", "on_user_video C", "off_user_mic A,C"},
         {}},
        {"wall to table goes last and opens the microphone",
         Role::Teacher,
         {b, a},
         [&](CAulinMainWindow* w) {
             // B is listed first yet ends up behind A, because leaving the wall puts its tile at
             // the end of the row. Its video is not requested a second time; the one request is
             // for the microphone.
             w->updateStudentCameras({bRow, a}, false, false);
         },
         {"A", "B"},
         {0, 0},
         {"on_user_mic B"},
         {}},
        {"table to wall keeps its place in the list",
         Role::Teacher,
         {a, bRow},
         [&](CAulinMainWindow* w) {
             w->updateStudentCameras({aWall, bRow}, false, false);
         },
         {"A", "B"},
         {1, 0},
         {"on_user_mic A"},
         {}},
        {"an unlisted user's tile goes",
         Role::Teacher,
         {a, b},
         [&](CAulinMainWindow* w) { w->updateStudentCameras({b}, false, false); },
         {"B"},
         {1},
         {},
         {}},
        {"a seventh user first steps the front one down",
         Role::Teacher,
         sixOnTable(),
         [&](CAulinMainWindow* w) {
             // A step-up sends requests and leaves the tiles alone: they change when a new stage
             // list comes in through updateStudentCameras. So the six ids stay as they were, and
             // the step-down of s1 has to go out before s7 is asked up.
             w->onUserStepUp(VoClientGlobal::TABLE, QStringLiteral("s7"), -1, QRect());
         },
         {"s1", "s2", "s3", "s4", "s5", "s6"},
         {0, 0, 0, 0, 0, 0},
         {"off_table s1", "on_table s7"},
         {}},
        {"a wall step-up of a seventh user too",
         Role::Teacher,
         sixOnTable(),
         [&](CAulinMainWindow* w) {
             // The rectangle is in global coordinates, hence mapToGlobal for a point inside the
             // window. The wall place still counts against the six, so s1 is asked down just as
             // for a table step-up.
             w->onUserStepUp(VoClientGlobal::WALL, QStringLiteral("s7"), -1,
                             QRect(w->mapToGlobal(QPoint(300, 300)), QSize(200, 150)));
         },
         {"s1", "s2", "s3", "s4", "s5", "s6"},
         {0, 0, 0, 0, 0, 0},
         {"off_table s1", "on_wall s7"},
         {}},
        {"a staged user's step-up makes no room",
         Role::Teacher,
         sixOnTable(),
         [&](CAulinMainWindow* w) {
             // s3 already has one of the six tiles, so stepping it up adds nobody. Counting tiles
             // without looking for the user first would wrongly send s1 down.
             w->onUserStepUp(VoClientGlobal::TABLE, QStringLiteral("s3"), -1, QRect());
         },
         {"s1", "s2", "s3", "s4", "s5", "s6"},
         {0, 0, 0, 0, 0, 0},
         {"on_table s3"},
         {}},
        {"step-downs by kind; none without a tile",
         Role::Teacher,
         {a, b},
         [&](CAulinMainWindow* w) {
             // B is on the wall and A in the row, so the request kind has to come from each tile.
             // Z has no tile, so there is no kind to choose and nothing may be sent.
             w->onUserStepDown(QStringLiteral("B"));
             w->onUserStepDown(QStringLiteral("A"));
             w->onUserStepDown(QStringLiteral("Z"));
         },
         {"A", "B"},
         {0, 1},
         {"off_wall B", "off_table A"},
         {"roffwall"}},
        {"group requests and moves",
         Role::Teacher,
         {a, b},
         [&](CAulinMainWindow* w) {
             // The group kinds are addressed by the group number in the third argument, 3 here,
             // and the user id stays empty. The user kinds do the reverse and pass -1 as the
             // group.
             w->onUserStepUp(VoClientGlobal::GROUP_TABLE, QString(), 3, QRect());
             w->onUserStepUp(VoClientGlobal::GROUP_OFF_TABLE, QString(), 3, QRect());
             w->onUserStepUp(VoClientGlobal::WALL_TO_TABLE, QStringLiteral("B"), -1, QRect());
             // A value outside the kinds asks for nothing.
             w->onUserStepUp(static_cast<VoClientGlobal::StepUpType>(9), QStringLiteral("B"), -1,
                             QRect());
         },
         {"A", "B"},
         {0, 1},
         {"on_table group 3", "off_table group 3", "move_position B"},
         {"roffwall"}},
        {"the stage bar acts on the row only",
         Role::Teacher,
         {a, c, b},
         [&](CAulinMainWindow* w) {
             // click() toggles a checkable button, so the button is first set to unchecked. The
             // click then turns it on and must ask for the microphones off; starting from checked
             // it would ask for the opposite.
             w->muteAllMicButton()->setChecked(false);
             w->muteAllMicButton()->click();
             // Stepping everybody down sends one request per user, whereas muting and praising
             // join the ids in a single request. B is on the wall and must appear in none of them.
             w->onBtStepDownAllClicked();
             w->onBtPraiseAllClicked();
         },
         {"A", "C", "B"},
         {0, 0, 1},
         {"off_user_mic A,C", "off_table A", "off_table C", "praise A,C"},
         {"rotgonm", "group_thumbs_up"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CAulinMainWindow* w = stageWindow(r.role);
        // The last argument marks the list as part of init-connect, so the starting tiles are
        // built without sending the requests that this test counts.
        if (!r.before.isEmpty()) w->updateStudentCameras(r.before, false, true);
        // The tracked events and the server mark are both reset after the seeding and before the
        // action. Taken any earlier, they would let traces of the seeding count as results of the
        // action.
        clearTracked();
        const size_t mark = serverMark();
        r.act(w);
        EXPECT_EQ(tileIds(), r.ids);
        EXPECT_EQ(tileKinds(), r.kinds);
        EXPECT_EQ(stageRequests(mark), r.requests);
        const QStringList tracked = trackedIds();
        // A containment check, so an action may record further events without failing the row.
        for (const QString& id : r.tracked) EXPECT_TRUE(tracked.contains(id)) << id.toStdString();
    }
}

// The steps build on each other in one window: a wall tile alone, then three row tiles, then a
// second wall tile, then none. Later checks use positions recorded earlier, so the order cannot be
// changed freely.
TEST_F(StageSync, RowCentredWallPlacedAndMovedWithTheCourseware) {
    CAulinMainWindow* w = stageWindow(Role::Teacher);
    const UIMessage& ui = CKtVoCore::instance()->m_uiMessage;
    CCoursewareWidget* page = w->coursewareWidget();
    ASSERT_NE(page, nullptr);
    // A wall tile alone leaves the courseware where it was.
    w->updateStudentCameras({user("D", "wall", 0, 0, 0.3f, 0.3f, 0.25f, 0.25f)}, false, true);
    EXPECT_EQ(page->y(), ui.boardTop);
    EXPECT_TRUE(w->stageToolBar()->isHidden());
    CCameraDisplayWidget* d = w->findStudentCamera(QStringLiteral("D"));
    ASSERT_NE(d, nullptr);
    // The expected place comes from the window's own conversion, so this checks that the tile uses
    // the fractions and not the conversion itself.
    EXPECT_EQ(d->geometry(), w->tileRectFromScale(0, 0, 0.3f, 0.3f, 0.25f, 0.25f, false));
    // The baseline for the wall tile while the courseware is still up; later checks compare the
    // shift against it.
    const int dTop = d->y();

    // Three row tiles: centred at the row's top; the courseware moves down
    // and the wall tile with it.
    const QList<KtUserInfo> staged{user("A", "table"), user("B", "table"), user("C", "table"),
                                   user("D", "wall", 0, 0, 0.3f, 0.3f, 0.25f, 0.25f)};
    w->updateStudentCameras(staged, false, true);
    EXPECT_EQ(page->pos(), QPoint(ui.boardLeft, ui.tilesTop));
    EXPECT_FALSE(w->stageToolBar()->isHidden());
    // Centres three tiles and the two gaps between them in the space from sideInset2 to
    // boardRight. Example: with inset 10, right edge 1010, tile width 200 and spacing 10, the row
    // takes 620 of 1000, half of the remaining 380 is 190, and the tiles start at 200, 410 and
    // 620, leaving 190 on the right.
    const int x0 =
        ui.sideInset2 + (ui.boardRight - ui.sideInset2 - 3 * ui.tileWidth - 2 * ui.tileSpacing) / 2;
    int i = 0;
    for (const char* id : {"A", "B", "C"}) {
        SCOPED_TRACE(id);
        CCameraDisplayWidget* t = w->findStudentCamera(QString::fromLatin1(id));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->geometry(), QRect(x0 + i * (ui.tileWidth + ui.tileSpacing), ui.contentTop2,
                                       ui.tileWidth, ui.tileHeight));
        EXPECT_FALSE(t->isHidden());
        ++i;
    }
    // The wall tile moves by exactly the distance the courseware moved, so it stays over the same
    // spot of the page.
    EXPECT_EQ(d->y() - dTop, ui.tilesTop - ui.boardTop);
    // A wall place of 10 px or less falls back to its pixels and the small size.
    w->updateStudentCameras(staged + QList<KtUserInfo>{user("E", "wall", 300, 310, 0.5f, 0.5f,
                                                            0.005f, 0.3f)},
                            false, true);
    // The courseware was already down when this second list came in, so D must not move again.
    // Adding the shift on every sync instead of only on a change would make wall tiles creep
    // downwards.
    EXPECT_EQ(d->y() - dTop, ui.tilesTop - ui.boardTop);
    CCameraDisplayWidget* e = w->findStudentCamera(QStringLiteral("E"));
    ASSERT_NE(e, nullptr);
    // The width fraction 0.005 is what makes the place too small. The whole rectangle is then
    // replaced, not just its width, and the pixel place is used as given, without the courseware's
    // shift.
    EXPECT_EQ(e->geometry(), QRect(300, 310, ui.smallPanelWidth, ui.smallPanelHeight));
    // No row tile has its microphone on, so mute-all shows checked.
    for (CCameraDisplayWidget* t : w->studentCameras()) t->userInfo().onMic = false;
    // The microphone flags are written straight into the tiles' records, which notifies nobody, so
    // the slot is called by hand to make the button catch up.
    w->onTableCameraMicStateChange();
    EXPECT_TRUE(w->muteAllMicButton()->isChecked());
    EXPECT_EQ(w->muteAllMicButton()->text(), QString(QChar(0xE6B0)));
    // One open microphone in the row is enough to uncheck mute-all; the button's text has to
    // change together with its checked state.
    w->findStudentCamera(QStringLiteral("B"))->userInfo().onMic = true;
    w->onTableCameraMicStateChange();
    EXPECT_FALSE(w->muteAllMicButton()->isChecked());
    EXPECT_EQ(w->muteAllMicButton()->text(), QString(QChar(0xE6B1)));

    // The last row tile goes: the courseware goes back up, the bar hides.
    w->clearStudentCameras();
    // Clearing removes the wall tiles too, and must put the courseware and the stage bar back to
    // where they were before the first row tile came.
    EXPECT_TRUE(w->studentCameras().isEmpty());
    EXPECT_EQ(page->pos(), QPoint(ui.boardLeft, ui.boardTop));
    EXPECT_TRUE(w->stageToolBar()->isHidden());
}

TEST_F(StageSync, ListEndSubscriptionAndPkStage) {
    CAulinMainWindow* w = stageWindow(Role::Teacher);
    // The capture has to exist before the list is handed in, or the subscription line would
    // already be gone.
    KtVoTest::LogCapture log;
    w->updateStudentCameras({user("A", "table"), user("B", "table"), user("C", "wall")}, false,
                            true);
    // Three users give one subscription line, so the subscription is made once for the list and
    // not once per tile.
    EXPECT_EQ(log.count(QStringLiteral("agora subscribeControl: 3 3")), 1) << log.text().toStdString();
    w->onMoveToStudentCameraListEnd(QStringLiteral("A"));
    // An id without a tile must leave the order untouched, so the expected B, C, A comes from
    // moving A alone.
    w->onMoveToStudentCameraListEnd(QStringLiteral("nobody"));
    EXPECT_EQ(tileIds(), (QStringList{"B", "C", "A"}));

    // The new PK pair is p1 and p2, and the call below also names p0 and p1. So p0 drops out and
    // loses its stage mark, p2 comes in and gains one, and p1 is in both.
    PKUserExtraInfo left;
    left.userId = QStringLiteral("p1");
    left.onMic = true;
    PKUserExtraInfo right;
    right.userId = QStringLiteral("p2");
    // No PK running: the marks change, nothing is subscribed.
    StudentGroup marked;
    for (const char* id : {"p0", "p2"}) {
        auto* record = new KtUserInfo;
        record->userId = QString::fromLatin1(id);
        record->online = true;
        // The records start out as the reverse of the expected result, p0 marked and p2 not. Both
        // checks below therefore fail if updatePkStageUsers leaves a record alone.
        record->onTable = QLatin1String(id) == QLatin1String("p0");
        marked.students.append(record);
    }
    QList<StudentGroup> groups{marked};
    w->studentListWidget()->updateGroups(groups);
    // p0 and p2 sit in the group room, p2 on stage there.
    QList<DrillRoomSeatInfo> seated;
    for (const char* id : {"p0", "p2"}) {
        DrillRoomSeatInfo seat;
        seat.seatName = QString::fromLatin1(id);
        seat.occupied = true;
        seat.userInfo.userId = seat.seatName;
        // The seats start with the same marks as the student list, so a missed update in either
        // store shows up by itself.
        seat.userInfo.onTable = QLatin1String(id) == QLatin1String("p0");
        seated.append(seat);
    }
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    rooms->setSeatInfoList(seated);
    // A second capture, started after the list sync above, so that the sync's own subscription
    // line is not counted against the PK step.
    KtVoTest::LogCapture pkLog;
    w->updatePkStageUsers({left, right}, {QStringLiteral("p0"), QStringLiteral("p1")});
    // The student list's records and the group rooms both take each mark.
    EXPECT_FALSE(w->studentListWidget()->findUser(QStringLiteral("p0"))->onTable);
    EXPECT_TRUE(w->studentListWidget()->findUser(QStringLiteral("p2"))->onTable);
    ASSERT_EQ(rooms->seats().size(), 2);
    // The seats are read by index in the order they were handed in: 0 is p0 and 1 is p2.
    EXPECT_FALSE(rooms->seats().at(0).user->onTable);
    EXPECT_TRUE(rooms->seats().at(1).user->onTable);
    // The group room manager is a shared instance that outlives the window, so its seats must be
    // cleared here or they would still be there for the next test.
    KtVoTest::resetGroupRoom();
    EXPECT_EQ(pkLog.count(QStringLiteral("agora subscribeControl")), 0);
}

// ---- Praise ----

namespace {

// Builds praise messages as the window receives them and reads back the three visible results:
// flights, sounds and tips. Each comes from a different place, namely the window's children, the
// RTC journal and the application's top-level widgets, so each has to be reset in its own way.
class Praise : public StageFixture {
protected:
    // The ids are added in the given order with duplicates kept, which lets a test name the same
    // user twice.
    static PraiseInfo praise(const QString& type, const QString& moveType, const QStringList& ids,
                             const QString& supplyRole = QStringLiteral("TEACHER")) {
        PraiseInfo p;
        p.praiseType = type;
        p.moveType = moveType;
        p.supplyRole = supplyRole;
        for (const QString& id : ids) {
            PraiseUserInfo u;
            u.userId = id;
            p.praiseInfos.append(u);
        }
        return p;
    }
    // Looks under the fixture's current window. Children are returned in the order they were
    // added, so first() is the oldest flight widget and last() the newest.
    QList<CBriefCoveredMsgWidget*> flights() const {
        return window()->findChildren<CBriefCoveredMsgWidget*>();
    }
    // Picks the calls made into the SDK, not the callbacks, and takes the second argument as the
    // file. The journal keeps growing until it is cleared, so a test that compares exact lists has
    // to clear it first.
    static QStringList effects() {
        QStringList files;
        for (const KtRtcTest::JournalEntry& e : KtRtcTest::journal())
            if (!e.callback && e.name == "playEffect" && e.args.size() > 1)
                files.append(QString::fromStdString(e.args[1]));
        return files;
    }
    // Tips are top-level widgets and not children of the main window, so they are searched for
    // across the application and can be left over from an earlier row or window.
    static QStringList praiseTips() {
        QStringList texts;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* tip = qobject_cast<CPraiseMessageTip*>(w))
                if (tip->textLabel()) texts.append(tip->textLabel()->text());
        return texts;
    }
    // Deletes at once instead of using deleteLater, so a following praiseTips() no longer finds
    // them. topLevelWidgets() returns its list by value, so deleting does not disturb the loop.
    static void dropPraiseTips() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<CPraiseMessageTip*>(w)) delete w;
    }
};

}  // namespace

TEST_F(Praise, PraiseAllWithoutTilesOnlyTracks) {
    CAulinMainWindow* w = stageWindow(Role::Teacher);
    size_t mark = serverMark();
    w->onBtPraiseAllClicked();
    // The click is tracked even though the row is empty, but no request may go out without a user
    // to praise.
    EXPECT_EQ(trackedCount(QStringLiteral("group_thumbs_up")), 1);
    EXPECT_EQ(stageRequests(mark), Requests{});

    w->updateStudentCameras({user("A", "table"), user("W", "wall"), user("B", "table")}, false,
                            true);
    mark = serverMark();
    // Goes through the button this time, so its connection to the slot is covered as well. W is on
    // the wall and is left out of the batch.
    w->praiseAllButton()->click();
    EXPECT_EQ(stageRequests(mark), Requests{"praise A,B"});
    const rapidjson::Value* body = lastBody("praise", mark);
    ASSERT_NE(body, nullptr);
    EXPECT_STREQ((*body)["scene"].GetString(), "table_batch");
    EXPECT_STREQ((*body)["moveType"].GetString(), "2");
    EXPECT_STREQ((*body)["praiseType"].GetString(), "THUMB_UP");

    // One user's praise carries its own type and no scene.
    mark = serverMark();
    w->onUserPraise(QStringLiteral("A"), -1, QStringLiteral("2"), QPoint(0, 0),
                    QStringLiteral("CROWN"));
    // Neither a user id nor a group is given, so this call must send nothing. The check after it
    // expects exactly one request from the two calls.
    w->onUserPraise(QString(), -1, QStringLiteral("2"), QPoint(0, 0));
    EXPECT_EQ(stageRequests(mark), Requests{"praise A"});
    body = lastBody("praise", mark);
    ASSERT_NE(body, nullptr);
    EXPECT_STREQ((*body)["praiseType"].GetString(), "CROWN");
    EXPECT_FALSE(body->HasMember("scene"));
}

// Only the combination of a teacher's window and a tutor's praise is suppressed. The other rows
// change the sender or the role one at a time to show that neither alone is enough.
TEST_F(Praise, ShownPerRoleTheTeacherNotTheTutors) {
    struct Row {
        const char* name;
        Role role;
        const char* sender;
        bool shown;
    } rows[] = {
        {"teacher, tutor's praise", Role::Teacher, "TUTOR", false},
        {"teacher, own praise", Role::Teacher, "TEACHER", true},
        {"tutor, tutor's praise", Role::Tutor, "TUTOR", true},
        {"student, tutor's praise", Role::Student, "TUTOR", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CAulinMainWindow* w = stageWindow(r.role);
        w->updateStudentCameras({user("A", "table")}, false, true);
        w->handleUserPraise(praise(QStringLiteral("FLOWER"), QStringLiteral("2"),
                                   {QStringLiteral("A")}, QString::fromLatin1(r.sender)));
        const QList<CBriefCoveredMsgWidget*> shown = flights();
        ASSERT_EQ(shown.size(), r.shown ? 1 : 0);
        // The hidden case ends here, because first() on an empty list is not allowed.
        if (!r.shown) continue;
        // Over the window as a child that lets the clicks through.
        EXPECT_FALSE(shown.first()->isWindow());
        EXPECT_TRUE(shown.first()->testAttribute(Qt::WA_TransparentForMouseEvents));
        EXPECT_EQ(shown.first()->praisedUserIds(), QStringList{"A"});
    }
}

// A sound needs all of these: the setting turned on, a known gift, and a teacher's client or a
// tutor's client during the lesson. Each silent row breaks one of these conditions.
TEST_F(Praise, SoundsByRoleAndState) {
    const QString audio = CKtVoCore::instance()->getDataPath() + QStringLiteral("/audio/");
    struct Row {
        const char* name;
        Role role;
        const char* progress;
        bool enabled;
        const char* type;
        const char* file;  // empty: no sound
    } rows[] = {
        {"teacher in the lesson", Role::Teacher, "IN_LESSON", true, "FLOWER", "flower.mp3"},
        {"teacher after it", Role::Teacher, "AFTER_LESSON", true, "CROWN", "crown.mp3"},
        {"tutor in the lesson", Role::Tutor, "IN_LESSON", true, "CANDY", "candy.mp3"},
        {"tutor before it", Role::Tutor, "PRE_LESSON", true, "THUMB_UP", ""},
        {"tutor after it", Role::Tutor, "AFTER_LESSON", true, "FLOWER", ""},
        {"student", Role::Student, "IN_LESSON", true, "FLOWER", ""},
        {"praise sounds off", Role::Teacher, "IN_LESSON", false, "FLOWER", ""},
        {"thumbs up", Role::Teacher, "IN_LESSON", true, "THUMB_UP", "thumbs_up.mp3"},
        {"an unknown gift", Role::Teacher, "IN_LESSON", true, "ROSE", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CAulinMainWindow* w = stageWindow(r.role, QString::fromLatin1(r.progress));
        // The SDK is brought up for the silent rows too, so an empty result there comes from the
        // role, the state, the setting or the gift and not from an engine that was never started.
        ASSERT_TRUE(CKtAgoraControl::instance()->initAgoraSDK(
            QStringLiteral("0123456789abcdef0123456789abcdef"), true));
        CKtVoCore::instance()->m_appConfig.praiseEffectEnabled = r.enabled;
        // effects() reads the whole journal, so without this the previous row's sound would be
        // counted again.
        KtRtcTest::clearJournal();
        w->handleUserPraise(praise(QString::fromLatin1(r.type), QStringLiteral("0"),
                                   {QStringLiteral("A")}, QStringLiteral("TEACHER")));
        const QStringList expected =
            *r.file ? QStringList{QDir::cleanPath(audio + QString::fromLatin1(r.file))}
                    : QStringList{};
        // Both sides go through cleanPath, so that doubled separators or dot segments in the data
        // path do not make equal files look different.
        QStringList got;
        for (const QString& f : effects()) got.append(QDir::cleanPath(f));
        EXPECT_EQ(got, expected);
    }
    // The setting lives in the shared core and outlasts the window, so it is left on for later
    // tests whichever row ran last.
    CKtVoCore::instance()->m_appConfig.praiseEffectEnabled = true;
}

// One window serves all the gifts, so the tips are dropped before each row. ROSE is listed but has
// no wording, and so must give no tip at all rather than an empty one.
TEST_F(Praise, StudentTipsByGift) {
    struct Row {
        const char* type;
        bool listed;
        const char* tip;  // empty: none
    } rows[] = {
        {"FLOWER", true, "你获得了一朵小红花"},  {"THUMB_UP", true, "你获得了一个大拇指"},
        {"CROWN", true, "你获得了一个小皇冠"},   {"CANDY", true, "你获得了一个棒棒糖"},
        {"ROSE", true, ""},                     {"FLOWER", false, ""},
    };
    CAulinMainWindow* w = stageWindow(Role::Student);
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.type << " listed " << r.listed);
        dropPraiseTips();
        // The own id twice: one tip only; another case of the id is another user.
        const QStringList ids = r.listed ? QStringList{"S-1", "s-1", "s-1"} : QStringList{"S-1"};
        w->handleUserPraise(praise(QString::fromLatin1(r.type), QStringLiteral("0"), ids));
        EXPECT_EQ(praiseTips(),
                  *r.tip ? QStringList{QString::fromUtf8(r.tip)} : QStringList{});
    }
    // A teacher gets no tip.
    dropPraiseTips();
    w = stageWindow(Role::Teacher);
    w->handleUserPraise(praise(QStringLiteral("FLOWER"), QStringLiteral("0"), {"t-1"}));
    EXPECT_TRUE(praiseTips().isEmpty());
}

// A thumb up for the own user flies to the own head in the student list,
// lands there wherever the window stands, and its end reaches the head's
// pulse; a kind other than "0" carries no user id.
TEST_F(Praise, FlightsToTheListLandOnTheHeadAndEndOnItsPulse) {
    // Kind "0" and kind "1" must land on the same head and end on the same pulse; what differs is
    // whether the widget reports a praised user.
    struct Row {
        const char* moveType;
        QStringList praised;
    } rows[] = {{"0", {QStringLiteral("s-1")}}, {"1", {}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.moveType);
        CAulinMainWindow* w = stageWindow(Role::Student);
        // Moves the window off the screen's origin. If window and global coordinates were mixed
        // up, the landing point would be off by about the window's position, which at the origin
        // would go unnoticed.
        w->move(130, 70);
        StudentGroup group;
        group.name = QStringLiteral("group");
        // Puts the own user in the list, so that there is a head item to land on.
        group.students.append(new KtUserInfo(user("s-1", "table")));
        QList<StudentGroup> groups{group};
        w->studentListWidget()->updateGroups(groups);
        dropPraiseTips();
        w->handleUserPraise(praise(QStringLiteral("THUMB_UP"), QString::fromLatin1(r.moveType),
                                   {QStringLiteral("s-1")}));
        EXPECT_EQ(praiseTips(), QStringList{QStringLiteral("你获得了一个大拇指")});
        const QList<CBriefCoveredMsgWidget*> shown = flights();
        ASSERT_EQ(shown.size(), 1);
        CBriefCoveredMsgWidget* widget = shown.first();
        EXPECT_FALSE(widget->isWindow());
        EXPECT_EQ(widget->pos(), QPoint(0, 0));
        EXPECT_EQ(widget->praisedUserIds(), r.praised);
        auto* flight = widget->findChild<QPropertyAnimation*>();
        ASSERT_NE(flight, nullptr);
        // The animation's end value is a rectangle in the flight widget's coordinates. Its centre
        // is mapped to the screen, so it can be compared with the head's global rectangle.
        const QPoint landed = widget->mapToGlobal(flight->endValue().toRect().center());
        const QRect head =
            VoClientGlobal::globalRect(w->studentListWidget()->findStudentItem("s-1"));
        // The tolerance allows for rounding, as an integer centre of an even size falls to one
        // side: 20 px starting at 0 gives (0 + 19) / 2 = 9. One pixel off in both directions sums
        // to 2 and passes; 2 and 1 sum to 3 and fail.
        EXPECT_LE((landed - head.center()).manhattanLength(), 2) << landed.x() << "," << landed.y();
        CStudentHeadItem* item = w->studentListWidget()->findStudentItem("s-1");
        ASSERT_TRUE(item);
        // Removes animations the item already has, so the two counted below must come from this
        // landing.
        for (auto* old : item->findChildren<QPropertyAnimation*>()) delete old;
        // Calls the end slot directly instead of waiting for the flight to run out.
        widget->onPraiseAnimationFinished();
        // The head pulses: its picture grows out first.
        const QList<QPropertyAnimation*> pulses = item->findChildren<QPropertyAnimation*>();
        ASSERT_EQ(pulses.size(), 2);
        EXPECT_EQ(pulses.first()->targetObject(),
                  static_cast<QObject*>(static_cast<QWidget*>(item->head()->headLabel())));
        EXPECT_EQ(pulses.first()->state(), QAbstractAnimation::Running);
    }
    dropPraiseTips();
}

// A burst of praise keeps one tip and one flight per user in the air, and no
// more than a few praise widgets at once.
TEST_F(Praise, BurstsKeepOneTipAndOneFlightPerUser) {
    CAulinMainWindow* w = stageWindow(Role::Student);
    dropPraiseTips();
    // All 300 messages arrive before any flight could end, so from the second one on they meet a
    // tip and a flight that already exist.
    for (int i = 0; i < 300; ++i)
        w->handleUserPraise(praise(QStringLiteral("FLOWER"), QStringLiteral("0"), {"s-1"}));
    EXPECT_EQ(praiseTips(), QStringList{QStringLiteral("你获得了一朵小红花")});
    ASSERT_EQ(flights().size(), 1);
    // Other words take the tip's place; the user still flies once.
    w->handleUserPraise(praise(QStringLiteral("CROWN"), QStringLiteral("0"), {"s-1"}));
    EXPECT_EQ(praiseTips(), QStringList{QStringLiteral("你获得了一个小皇冠")});
    EXPECT_EQ(flights().size(), 1);
    // Another user gets a flight of their own; a landed flight lets the user fly again.
    w->handleUserPraise(praise(QStringLiteral("CROWN"), QStringLiteral("0"), {"s-1", "B"}));
    // s-1 is still in the air, so the new widget carries B alone, although the message names both
    // users.
    ASSERT_EQ(flights().size(), 2);
    EXPECT_EQ(flights().last()->praisedUserIds(), QStringList{"B"});
    // Deleting the oldest widget, the one carrying s-1, stands in for its landing. The next praise
    // must then add a new flight beside B's, which brings the count back to 2.
    delete flights().first();
    w->handleUserPraise(praise(QStringLiteral("CROWN"), QStringLiteral("0"), {"s-1"}));
    EXPECT_EQ(flights().size(), 2);
    // Many users, one praise each: a handful of widgets at most.
    for (int i = 0; i < 50; ++i)
        w->handleUserPraise(praise(QStringLiteral("FLOWER"), QStringLiteral("0"),
                                   {QStringLiteral("u-%1").arg(i)}));
    // Every one of the 50 users is new, so the one-flight-per-user rule does not help here; a
    // separate cap on widgets has to hold.
    EXPECT_LE(flights().size(), 4);
    // One praise naming thousands of users: a bounded number of flights.
    qDeleteAll(flights());
    QStringList crowd;
    for (int i = 0; i < 5000; ++i) crowd << QStringLiteral("c-%1").arg(i);
    w->handleUserPraise(praise(QStringLiteral("FLOWER"), QStringLiteral("0"), crowd));
    // The crowd shares a single widget, so the limit on widgets says nothing about the work inside
    // it. The animations are therefore counted too: at most 100 for 5000 ids.
    ASSERT_EQ(flights().size(), 1);
    EXPECT_LE(flights().first()->findChildren<QPropertyAnimation*>().size(), 100);
    dropPraiseTips();
}

// The praise fields a server sends go into the log as bounded excerpts.
TEST_F(Praise, LoggedFieldsAreBounded) {
    CAulinMainWindow* w = stageWindow(Role::Teacher);
    // The same long text goes in as gift, move type and sender role. Logging any of them whole
    // would give a line of at least 200000 characters, far beyond the limit checked below.
    const QString huge(200000, 'P');
    KtVoTest::LogCapture log;
    w->handleUserPraise(praise(huge, huge, {"A"}, huge));
    // Without this check the loop would pass when nothing was logged at all.
    ASSERT_FALSE(log.lines().isEmpty());
    for (const QString& line : log.lines()) EXPECT_LT(line.size(), 2000) << line.left(80).toStdString();
}

// Covers the limits of a believable lesson time: from 43200 seconds (12 hours) on, the elapsed
// time is not taken over, although the timer still starts.
TEST_F(Praise, HalfADayLeavesTheClockButStartsIt) {
    CAulinMainWindow* w = stageWindow(Role::Teacher);
    const qint64 now = 1700000000000;
    // The elapsed time is measured against the server's clock, so setting that clock makes the
    // numbers below independent of the machine's time.
    CSocketControl::instance()->updateServerTime(static_cast<quint64>(now));
    ASSERT_FALSE(w->courseTimer().isActive());
    // Zero means no start time is known, so not even the timer may start.
    w->syncCourseClock(0);
    EXPECT_FALSE(w->courseTimer().isActive());
    const int before = w->courseSeconds();
    w->syncCourseClock(now - 43200LL * 1000);
    EXPECT_EQ(w->courseSeconds(), before);
    EXPECT_TRUE(w->courseTimer().isActive());
    // The elapsed time is 43199999 ms, which integer division cuts to 43199 seconds. This is the
    // last millisecond before the limit, so rounding up would wrongly reach 43200.
    w->syncCourseClock(now - 43199LL * 1000 - 999);
    EXPECT_EQ(w->courseSeconds(), 43199);
    w->syncCourseClock(now - 100LL * 1000);
    EXPECT_EQ(w->courseSeconds(), 100);
    // A start ahead of the server's clock is not believed either.
    w->syncCourseClock(now + 5000);
    // The start lies 5 seconds in the future, so the elapsed time would be negative; the last good
    // value of 100 has to stay.
    EXPECT_EQ(w->courseSeconds(), 100);
}

// On a student's client the teacher's absence is announced during a started lesson and the tutor's
// before the lesson. The remaining rows change one condition each and must stay silent.
TEST_F(Praise, LecturerPresenceTips) {
    struct Row {
        const char* name;
        Role role;
        const char* progress;
        const char* stage;
        bool tutor;  // the tutor's presence, else the teacher's
        bool leftTip;
    } rows[] = {
        {"student, teacher leaves in the lesson", Role::Student, "IN_LESSON", "LESSON_STARTED",
         false, true},
        {"student, teacher leaves before it", Role::Student, "PRE_LESSON", "LESSON_STARTED", false,
         false},
        {"student, not started", Role::Student, "IN_LESSON", "LESSON_NOT_START", false, false},
        {"the teacher's own client", Role::Teacher, "IN_LESSON", "LESSON_STARTED", false, false},
        {"student, tutor leaves before it", Role::Student, "PRE_LESSON", "LESSON_STARTED", true,
         true},
        {"student, tutor leaves in it", Role::Student, "IN_LESSON", "LESSON_STARTED", true, false},
        {"tutor's client", Role::Tutor, "PRE_LESSON", "LESSON_STARTED", true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CAulinMainWindow* w = stageWindow(r.role, QString::fromLatin1(r.progress));
        // The lesson's stage is held in the shared core and is read when the presence changes, so
        // it is set before the first presence call.
        CKtVoCore::instance()->m_courseInfo.realmStage = QString::fromLatin1(r.stage);
        auto presence = [&](bool online) {
            if (r.tutor)
                w->processTutorOnline(online);
            else
                w->processTeacherOnline(online);
        };
        presence(false);
        // A QPointer becomes null when its widget is destroyed. That is how the check after the
        // return can tell that the old tip is really deleted, by the time the call comes back, and
        // not merely hidden.
        QPointer<CTeacherLeaveTipsWidget> tip = w->teacherLeaveTip();
        EXPECT_EQ(tip != nullptr, r.leftTip);
        // Without a leaving tip there is nothing to replace, so the return is checked in the
        // announced rows alone.
        if (!r.leftTip) continue;
        EXPECT_EQ(tip->textLabel()->text(), QStringLiteral("老师暂时离开了教室～"));
        presence(true);
        EXPECT_TRUE(tip.isNull());
        // The return message uses the same widget class as the leaving one, so it is recognised by
        // its text among all such children.
        bool back = false;
        for (auto* t : w->findChildren<CTeacherLeaveTipsWidget*>())
            back = back || t->textLabel()->text() == QStringLiteral("  老师来啦～  ");
        EXPECT_TRUE(back);
    }
    // The lecturer's meter falls silent through its slot.
    CAulinMainWindow* w = stageWindow(Role::Student);
    ASSERT_NE(w->lecturerCamera(), nullptr);
    // The meter is raised first; otherwise a level of 0 would prove nothing about the slot.
    w->lecturerCamera()->setAudioVolume(255);
    w->onSilenceLecturerMeter();
    EXPECT_EQ(w->lecturerCamera()->volumeLevel(), 0);
}

// ---- Where the flights land ----

namespace {

using PraiseTargets::Plan;
using PraiseTargets::Scene;
using PraiseTargets::UserPlace;

// The expected form of one flight. The receiver is a plain pointer, compared by identity, and null
// means that nothing is told when the flight lands.
struct Target {
    QPoint point;
    QString userId;
    QObject* receiver;
    QByteArray slot;
};

}  // namespace

// A has every possible landing place and B has just a head scrolled out of view, so one pair of
// users shows both the preferred target and the fallback. Where neither applies, as for seats in a
// running PK, the user gets no target at all.
TEST(PraiseTargets, TargetsByMoveTypeAndPk) {
    QObject tileA, seatA, headA, headB, voiceA;
    UserPlace a;
    // QRect's right edge is left + width - 1, so odd sizes give exact centres: (100 + 140) / 2 =
    // 120 and (100 + 120) / 2 = 110.
    a.tile = QRect(100, 100, 41, 21);  // centre (120, 110)
    a.tileObject = &tileA;
    a.seat = QRect(400, 400, 11, 11);  // (405, 405)
    a.seatObject = &seatA;
    a.listItem = QRect(900, 200, 21, 21);  // (910, 210)
    a.listItemObject = &headA;
    a.listItemVisible = true;
    UserPlace b;  // no tile, no seat; head scrolled away
    b.listItem = QRect(900, 600, 21, 21);
    b.listItemObject = &headB;
    b.listItemVisible = false;
    // The fallback for a head that cannot be seen is a narrow strip at the list's left edge. A
    // flight that lands there has no receiver and no slot, but keeps the user id.
    const QRect list(880, 100, 200, 401);  // strip (880..881, 100..500): centre (880, 300)
    const QPoint strip(880, 300);
    const QByteArray tileSlot("onPraiseIconAnimation()");
    const QByteArray headSlot("onHeadIconAnimation()");

    struct Row {
        const char* name;
        const char* moveType;
        bool pkBegunWithSelf, pkInProgress, teacher, voiceExpanded;
        std::vector<Target> targets;
        bool withFlag, moment, closeAtOnce;
    } rows[] = {
        {"0: heads, or the list's edge", "0", false, false, false, false,
         {{{910, 210}, "A", &headA, headSlot}, {strip, "B", nullptr, {}}}, true, false, false},
        {"2 for the teacher: tile, else the list; the moment", "2", false, false, true, false,
         {{{120, 110}, "A", &tileA, tileSlot}, {strip, "B", nullptr, {}}}, true, true, false},
        {"2 for a tutor: no moment", "2", false, false, false, false,
         {{{120, 110}, "A", &tileA, tileSlot}, {strip, "B", nullptr, {}}}, true, false, false},
        {"PK begun with the own user: seats only", "2", true, true, false, false,
         {{{405, 405}, "A", &seatA, tileSlot}}, true, false, false},
        {"4: the voice item when expanded, no id", "4", false, false, false, true,
         {{{705, 55}, "", &voiceA, headSlot}}, false, false, false},
        {"4: the stretch button when folded", "4", false, false, false, false,
         {{{15, 705}, "", nullptr, {}}}, false, false, false},
        {"another kind: the first user's head, no id", "1", false, false, false, false,
         {{{910, 210}, "", &headA, headSlot}}, false, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Scene s;
        s.moveType = QString::fromLatin1(r.moveType);
        s.userIds = QStringList{QStringLiteral("A"), QStringLiteral("B")};
        s.places.insert(QStringLiteral("A"), a);
        s.places.insert(QStringLiteral("B"), b);
        s.studentList = list;
        // The two PK flags are separate inputs: begun with the own user rules out everything but
        // seats, while in progress alone leaves other targets open.
        s.pkBegunWithSelf = r.pkBegunWithSelf;
        s.pkInProgress = r.pkInProgress;
        s.selfTeacher = r.teacher;
        s.voicePanel = true;
        s.voiceExpanded = r.voiceExpanded;
        // Centres for the expected points: the voice item spans 700..710 and 50..60, giving (705,
        // 55), and the stretch button spans 10..20 and 700..710, giving (15, 705).
        s.voiceItem = QRect(700, 50, 11, 11);
        s.voiceItemObject = &voiceA;
        s.voiceStretchButton = QRect(10, 700, 11, 11);
        const Plan p = PraiseTargets::plan(s);
        // Must stop the row on a mismatch, because the loop below reads the plan's targets by
        // index.
        ASSERT_EQ(p.targets.size(), static_cast<int>(r.targets.size()));
        for (size_t i = 0; i < r.targets.size(); ++i) {
            SCOPED_TRACE(i);
            const PraiseFlightTarget& t = p.targets.at(static_cast<int>(i));
            EXPECT_EQ(t.point, r.targets[i].point);
            EXPECT_EQ(t.userId, r.targets[i].userId);
            EXPECT_EQ(t.receiver.data(), r.targets[i].receiver);
            EXPECT_EQ(t.slot, r.targets[i].slot);
        }
        EXPECT_EQ(p.endWithFlag, r.withFlag);
        EXPECT_EQ(p.recordMoment, r.moment);
        EXPECT_EQ(p.closeAtOnce, r.closeAtOnce);
    }
}

TEST(PraiseTargets, EdgeScenes) {
    // A PK without a seat for anybody closes at once.
    Scene pk;
    pk.moveType = QStringLiteral("2");
    pk.userIds = QStringList{QStringLiteral("A")};
    pk.pkBegunWithSelf = true;
    Plan p = PraiseTargets::plan(pk);
    EXPECT_TRUE(p.targets.isEmpty());
    EXPECT_TRUE(p.closeAtOnce);
    // While a PK is ready a user without a tile flies to the seat.
    QObject seat;
    UserPlace place;
    place.seat = QRect(0, 0, 11, 11);
    place.seatObject = &seat;
    Scene ready;
    ready.moveType = QStringLiteral("2");
    ready.userIds = QStringList{QStringLiteral("A")};
    ready.places.insert(QStringLiteral("A"), place);
    // In contrast to the scene above, the PK has not begun with the own user. The seat is then a
    // fallback behind the tile and not the one permitted target.
    ready.pkInProgress = true;
    p = PraiseTargets::plan(ready);
    ASSERT_EQ(p.targets.size(), 1);
    EXPECT_EQ(p.targets.first().receiver.data(), &seat);
    // A one-flight kind without users flies nowhere.
    Scene none;
    none.moveType = QStringLiteral("4");
    EXPECT_TRUE(PraiseTargets::plan(none).targets.isEmpty());
    // Without the voice panel's item the stretch button is the target.
    Scene folded;
    folded.moveType = QStringLiteral("4");
    folded.userIds = QStringList{QStringLiteral("A")};
    folded.voicePanel = true;
    // The panel claims to be expanded but there is no item to land on, so the flag alone must not
    // decide. The button spans 20..30 both ways, which puts the target at (25, 25).
    folded.voiceExpanded = true;
    folded.voiceStretchButton = QRect(20, 20, 11, 11);
    p = PraiseTargets::plan(folded);
    ASSERT_EQ(p.targets.size(), 1);
    EXPECT_EQ(p.targets.first().point, QPoint(25, 25));
}

TEST_F(StageSync, TableWallGroupAndPkStepUpsStopTheAutomaticRotation) {
    CAulinMainWindow* w = stageWindow(Role::Teacher);
    // Runs through the raw values 0 to 9, including 9, which lies outside the kinds, so each kind
    // is shown either to stop the rotation or to leave it alone.
    for (int type = 0; type <= 9; ++type) {
        SCOPED_TRACE(type);
        // Made anew for each value, so the count below belongs to a single step-up.
        KtVoTest::LogCapture log;
        // Passes both a user id and a group number, so user kinds and group kinds alike find what
        // they address.
        w->onUserStepUp(static_cast<VoClientGlobal::StepUpType>(type), QStringLiteral("s-5"), 1,
                        QRect());
        // Kinds that bring somebody on stage must log the switch-off exactly once; the remaining
        // values must not log it at all.
        const bool stops = type == 0 || type == 1 || type == 2 || type == 8;
        EXPECT_EQ(log.count(QStringLiteral("student list: onSetAutoOnTableOpen 0")),
                  stops ? 1 : 0);
    }
}

TEST_F(StageSync, NewTilesTakeTheListsRaisedHandExceptOnAStudentsClient) {
    for (Role role : {Role::Teacher, Role::Student}) {
        SCOPED_TRACE(int(role));
        CAulinMainWindow* w = stageWindow(role);
        auto* listed = new KtUserInfo(user("H", "table"));
        // The hand is raised in the student list's record alone, so a raised hand on the tile can
        // have come from nowhere else.
        listed->handsUp = true;
        StudentGroup group;
        group.name = QStringLiteral("group");
        group.students.append(listed);
        QList<StudentGroup> groups{group};
        w->studentListWidget()->updateGroups(groups);
        // The stage list's record carries no hand.
        w->updateStudentCameras({user("H", "table")}, false, true);
        CCameraDisplayWidget* tile = w->findStudentCamera(QStringLiteral("H"));
        ASSERT_NE(tile, nullptr);
        const bool raised = role != Role::Student;
        EXPECT_EQ(tile->userInfo().handsUp, raised);
        // The frame may not exist on a tile, so it is checked only when present; the record's flag
        // above is checked in either case.
        if (tile->raiseHandFrame()) EXPECT_EQ(tile->raiseHandFrame()->isHidden(), !raised);
    }
}
