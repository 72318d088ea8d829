// The group room's seat items, the seat bubble, the three lists, the
// classroom panel and the teacher's window, over the scripted server where a
// case reads what the client asked; the group room manager is the real one.
#include "grouproomtest.h"

#include "aulinmainwindow.h"
#include "cdrillroomarrowwidget.h"
#include "cgrouproommanager.h"
#include "cgrouproomstudentitem.h"
#include "chatmutestate.h"
#include "cmanagerstudentwidget.h"
#include "cstudentgrouproomwidget.h"
#include "cstudentitemlistwidget.h"
#include "cstudentnamelistwidget.h"
#include "cstudentseatlistwidget.h"
#include "elidedlabel.h"
#include "ktmessagebox.h"
#include "logcapture.h"
#include "session/ktvocore.h"
#include "tablemiccontroller.h"
#include "tipswidget.h"
#include "toastlabel.h"
#include "widgettest.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedLayout>

namespace StudentsTest {

namespace {

// headSource() is compared with these four values. The first three are resource paths of fixed
// pictures. The last is no path but the word it returns once a picture handed over by the observer
// is the one shown.
const char kOffline[] = ":res/images/headoffline.png";
const char kRobot[] = ":res/images/background/ai.png";
const char kAnonymous[] = ":res/images/headanonymous.png";
const char kDownloaded[] = "downloaded";

// Gives the first UTF-16 unit of an icon label as upper-case hex, so a label holding U+E72F
// compares equal to "E72F" and a failure prints readable text. A null label or an empty text gives
// an empty string.
QString glyph(const QLabel* l) {
    return l && !l->text().isEmpty() ? QString::number(l->text().at(0).unicode(), 16).toUpper()
                                     : QString();
}

// The picture as the downloader hands it to the item's observer.
void deliverPicture(CGroupRoomStudentItem& item) {
    // The observer is found as a child of the item and called directly, so the head picture
    // arrives at a known moment and no download has to finish.
    auto* observer = item.findChild<CPictureObserver*>();
    // An ASSERT in a helper returns from the helper only. The calling test runs on, with no
    // picture delivered.
    ASSERT_NE(observer, nullptr);
    auto picture = QSharedPointer<QPixmap>::create(36, 36);
    picture->fill(Qt::green);
    observer->onPictureLoaded(picture);
}

// Sends a whole click, press and then release, at (10, 10) in the widget's own coordinates.
// sendEvent is synchronous, so whatever the widget emits has reached a spy by the time this
// returns.
void release(QWidget* w) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // A release event carries the buttons still held after it, hence NoButton here while the press
    // has LeftButton in both places.
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(10, 10), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &up);
}

// Collects the toasts from the application's whole widget list, so the caller needs no parent to
// search under. Hidden toasts count too, so a test that expects exactly one depends on none being
// left over.
QList<CToastLabel*> toastLabels() {
    QList<CToastLabel*> out;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* t = dynamic_cast<CToastLabel*>(w)) out << t;
    return out;
}

}  // namespace

using GroupRoomSeat = GroupRoomFixture;

TEST_F(GroupRoomSeat, PraiseCountAndDeviceTipTexts) {
    // 99 is the last count shown as a number and 100 the first shown as "99+". A negative count is
    // shown as 0.
    struct {
        int thumbUp;
        const char* shown;
    } praise[] = {{0, "0"}, {99, "99"}, {100, "99+"}, {5000, "99+"}, {-1, "0"}};
    for (const auto& row : praise)
        EXPECT_EQ(CGroupRoomStudentItem::praiseText(row.thumbUp), QString::fromUtf8(row.shown))
            << row.thumbUp;

    // Offline hides the device faults altogether. Online, the network fault comes first on a line
    // of its own, and audio and video faults share the second line: with both broken they merge
    // into one phrase instead of taking two lines. With nothing broken the tip is empty.
    struct {
        bool online, audio, video, network;
        const char* tip;
    } tips[] = {
        {false, true, true, true, "学生已离线"},
        {true, true, true, true, ""},
        {true, false, true, false, "学生网络不佳\r\n学生音频异常"},
        {true, false, false, true, "学生音视频异常"},
        {true, true, false, true, "学生视频异常"},
        {true, true, true, false, "学生网络不佳"},
    };
    for (const auto& row : tips) {
        KtUserInfo u;
        u.online = row.online;
        u.deviceState.audio = row.audio;
        u.deviceState.video = row.video;
        u.deviceState.network = row.network;
        EXPECT_EQ(CGroupRoomStudentItem::deviceTipText(u), QString::fromUtf8(row.tip));
    }
}

TEST_F(GroupRoomSeat, HeadPictureNameAndBadgeByCase) {
    // Each row states what one role sees of one kind of user. The session's own tutor id counts as
    // "tu-1", so "tu-2" makes the student anonymous to this tutor, while an empty tutor id does
    // not.
    struct Row {
        const char* what;
        Role role;
        bool robot, online;
        const char* tutorId;
        const char* head;  // after a download
        const char* name;  // empty: the user's own
        bool enabled;
    } rows[] = {
        {"AI on a teacher's client", Role::Teacher, true, true, "", kRobot, "", true},
        {"AI on a student's client", Role::Student, true, true, "", kDownloaded, "", true},
        {"offline on a student's client", Role::Student, false, false, "", kDownloaded, "", true},
        {"offline on the teacher's client", Role::Teacher, false, false, "", kOffline, "", false},
        {"another tutor's student", Role::Tutor, false, true, "tu-2", kAnonymous, "匿名学生", true},
        {"the tutor's own student", Role::Tutor, false, true, "tu-1", kDownloaded, "", true},
        {"no tutor id", Role::Tutor, false, true, "", kDownloaded, "", true},
    };
    for (const Row& r : rows) {
        // The role is set before the item is made and filled, because the picture, the name and
        // the very existence of the device icon depend on it.
        setSession(r.role, ClassroomTest::Lesson::Small);
        KtUserInfo* u = user(QStringLiteral("s-9"), QStringLiteral("小红"), r.online);
        u->robot = r.robot;
        // On stage is a state that earns a badge, so the check below that an offline user has none
        // shows that being offline overrides it.
        u->onTable = true;
        u->tutorId = QString::fromUtf8(r.tutorId);
        u->avatar = QStringLiteral("http://127.0.0.1:9/head.png");
        CGroupRoomStudentItem item;
        item.setUserInfo(u);
        // The picture is delivered in every row, also where a fixed one is expected. Those rows
        // thereby show that a finished download does not replace the robot, offline or anonymous
        // picture.
        deliverPicture(item);
        EXPECT_EQ(item.headSource(), QString::fromUtf8(r.head)) << r.what;
        EXPECT_EQ(item.nameLabel()->text(), *r.name ? QString::fromUtf8(r.name) : u->name) << r.what;
        EXPECT_EQ(item.nameLabel()->isEnabled(), r.enabled) << r.what;
        EXPECT_EQ(item.praiseBox()->isEnabled(), r.enabled) << r.what;
        // On a student's client the icon is not merely hidden, deviceIcon() is null. The checks
        // below therefore test the role before they use the pointer.
        EXPECT_EQ(item.deviceIcon() != nullptr, r.role != Role::Student) << r.what;
        if (!r.online)
            EXPECT_FALSE(item.stateMask()->isVisibleTo(&item)) << r.what << ": no badge offline";
        if (r.role == Role::Teacher && !r.online && !r.robot) {
            EXPECT_TRUE(item.deviceIcon()->isVisibleTo(&item));
            EXPECT_EQ(glyph(item.deviceIcon()), "E72F");
        }
        if (r.robot && r.role != Role::Student)
            EXPECT_FALSE(item.deviceIcon()->isVisibleTo(&item)) << r.what;
    }
}

TEST_F(GroupRoomSeat, BadgeOrderWithTheRealChatMuteState) {
    CAulinMainWindow* w = classroom(Role::Teacher);
    ASSERT_NE(w->getChatMuteState(), nullptr);
    CKtVoCore::instance()->m_courseInfo.progress = QStringLiteral("IN_LESSON");
    // The rows drop one state at a time from the top, which gives the order of precedence: muted,
    // on stage, voice, raised hand. The first row has all four set and shows only the mute glyph;
    // the last has none and shows no badge.
    struct Row {
        bool muted, onTable, voice, hand;
        const char* glyph;  // empty: no badge
    } rows[] = {
        {true, true, true, true, "E739"},  {false, true, true, true, "E659"},
        {false, false, true, true, "E681"}, {false, false, false, true, "E662"},
        {false, false, false, false, ""},
    };
    for (const Row& r : rows) {
        KtUserInfo* u = user(QStringLiteral("s-5"));
        // All three flags are written in every row, so nothing carries over from the row before,
        // even if the same record is handed out again for this id.
        u->onTable = r.onTable;
        u->onRtVoice = r.voice;
        u->handsUp = r.hand;
        // The mute list belongs to the window and outlives the row. Without clearing it, the user
        // muted in the first row would still be muted in the second and hide the on-stage glyph.
        w->getChatMuteState()->clearMutedUsers();
        if (r.muted) w->getChatMuteState()->addMutedUser(u->userId, QString());
        CGroupRoomStudentItem item;
        item.setUserInfo(u);
        // An empty string starts with the terminating zero, so this is false just for the row that
        // expects no badge.
        const bool badge = *r.glyph != 0;
        EXPECT_EQ(item.stateMask()->isVisibleTo(&item), badge) << r.glyph;
        if (badge) EXPECT_EQ(glyph(item.stateGlyph()), QString::fromUtf8(r.glyph));
    }
}

TEST_F(GroupRoomSeat, DeviceTipOverTheIcon) {
    setSession(Role::Teacher, ClassroomTest::Lesson::Small);
    KtUserInfo* u = user(QStringLiteral("s-3"));
    u->deviceState.network = false;
    u->deviceState.audio = false;
    auto host = WidgetTest::window(QRect(100, 100, 200, 200));
    // The item is a child of the host window, which deletes it, so the test must not delete it as
    // well.
    auto* item = new CGroupRoomStudentItem(host.get());
    host->show();
    item->setUserInfo(u);
    ASSERT_TRUE(item->deviceIcon()->isVisibleTo(item));
    // An online student with a device fault has a glyph of its own, different from the E72F of an
    // offline one.
    EXPECT_EQ(glyph(item->deviceIcon()), "E730");
    // Enter and Leave are sent by hand, so the result does not depend on where the real cursor is.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(item->deviceIcon(), &enter);
    ASSERT_NE(item->deviceTip(), nullptr);
    EXPECT_EQ(item->deviceTip()->textLabel()->text(), QStringLiteral("学生网络不佳\r\n学生音频异常"));
    const QPoint icon = item->deviceIcon()->mapToGlobal(QPoint(0, 0));
    // QRect::bottom() is top + height - 1, so one more is the first pixel row under the tip. That
    // row is the icon's top: the tip stands right on the icon, with no gap and no overlap.
    EXPECT_EQ(item->deviceTip()->geometry().bottom() + 1, icon.y());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(item->deviceIcon(), &leave);
    // The tip exists only while the pointer is over the icon. deviceTip() has to be asked again
    // after a leave, not kept from before.
    EXPECT_EQ(item->deviceTip(), nullptr);
}

TEST_F(GroupRoomSeat, EmptySeatAndClicks) {
    setSession(Role::Teacher, ClassroomTest::Lesson::Small);
    {
        CGroupRoomStudentItem item;
        // A user is set before the seat is emptied, so the checks below cover what that user left
        // behind and not just a freshly made item.
        item.setUserInfo(user(QStringLiteral("s-1x")));
        item.setEmptySeat(QStringLiteral("3号"));
        EXPECT_EQ(item.nameLabel()->text(), QStringLiteral("3号"));
        EXPECT_FALSE(item.nameLabel()->isEnabled()) << "grey";
        EXPECT_EQ(item.headSource(), QString::fromUtf8(kOffline));
        // The elements of a braced list in a range-for must all have one type, hence the casts of
        // the derived pointers to QWidget*.
        for (QWidget* part : {static_cast<QWidget*>(item.praiseBox()), item.stateMask(),
                              static_cast<QWidget*>(item.deviceIcon()),
                              static_cast<QWidget*>(item.ownFrame())})
            EXPECT_FALSE(part->isVisibleTo(&item));
        QSignalSpy clicks(&item, &CGroupRoomStudentItem::sigClickedGroupRoomStudentItem);
        release(&item);
        EXPECT_EQ(clicks.size(), 0) << "an empty seat reports nothing";
    }
    // A teacher's click is reported only during the lesson and not for an AI student, a tutor's
    // already before the lesson, and a student's not even during it.
    struct Row {
        const char* what;
        Role role;
        const char* progress;
        bool robot, reported;
    } rows[] = {
        {"teacher in the lesson", Role::Teacher, "IN_LESSON", false, true},
        {"tutor", Role::Tutor, "PRE_LESSON", false, true},
        {"student", Role::Student, "IN_LESSON", false, false},
        {"teacher before the lesson", Role::Teacher, "PRE_LESSON", false, false},
        {"AI student", Role::Teacher, "IN_LESSON", true, false},
    };
    for (const Row& r : rows) {
        setSession(r.role, ClassroomTest::Lesson::Small);
        CKtVoCore::instance()->m_courseInfo.progress = QString::fromUtf8(r.progress);
        KtUserInfo* u = user(QStringLiteral("s-2"));
        u->robot = r.robot;
        CGroupRoomStudentItem item;
        item.setUserInfo(u);
        QSignalSpy clicks(&item, &CGroupRoomStudentItem::sigClickedGroupRoomStudentItem);
        release(&item);
        ASSERT_EQ(clicks.size(), r.reported ? 1 : 0) << r.what;
        if (r.reported) {
            EXPECT_EQ(clicks.at(0).at(0).toString(), QStringLiteral("s-2"));
            // The reported point is the item's own (25, 0) in screen coordinates, not the mouse
            // position of (10, 10). The place of the bubble thus does not depend on where in the
            // item the click fell.
            EXPECT_EQ(clicks.at(0).at(1).toPoint(), item.mapToGlobal(QPoint(25, 0)));
        }
    }
}

TEST_F(GroupRoomSeat, TheBubbleActsOnTheClickedStudent) {
    liveClassroom(Role::Teacher);
    // A reference into the shared instance, so the later changes of realmStage through it are what
    // the bubble reads on the next click.
    CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    course.progress = QStringLiteral("IN_LESSON");
    CStudentItemListWidget list;
    KtUserInfo* onStage = user(QStringLiteral("s-11"));
    onStage->onTable = true;
    KtUserInfo* seated = user(QStringLiteral("s-12"));
    KtUserInfo* away = user(QStringLiteral("s-13"), QString(), false);
    list.setInfoList({seat("A", onStage), seat("B", seated), seat("C", away)});
    CDrillRoomArrowWidget* bubble = list.arrowWidget();
    ASSERT_NE(bubble, nullptr);
    // Before the class has started, and for an offline student, only the
    // removal is open.
    for (const char* id : {"s-12", "s-13"}) {
        // id[3] is the last character. "s-12" ends in 2 and gets an empty stage, so an online
        // student is tried in a class not yet started; "s-13" gets a started class but is offline.
        // Each id thus fails exactly one of the two conditions.
        course.realmStage = QString::fromLatin1(*id == 's' && id[3] == '2' ? "" : "LESSON_STARTED");
        list.onClickedGroupRoomStudentItem(QString::fromLatin1(id), QPoint(400, 400));
        EXPECT_FALSE(bubble->praiseButton()->isEnabled()) << id;
        EXPECT_FALSE(bubble->stepButton()->isEnabled()) << id;
        EXPECT_TRUE(bubble->removeButton()->isEnabled()) << id;
        bubble->hide();
    }
    course.realmStage = QStringLiteral("LESSON_STARTED");
    CTableMicController* mic = CTableMicController::instance();
    QSignalSpy ups(mic, &CTableMicController::sigUserStepUp);
    QSignalSpy downs(mic, &CTableMicController::sigUserStepDown);
    clearTracked();
    // The tracking list is cleared and the server position marked after the disabled cases, so the
    // counts below cover only the five button clicks that follow.
    const size_t from = serverMark();

    list.onClickedGroupRoomStudentItem(QStringLiteral("s-11"), QPoint(400, 400));
    ASSERT_TRUE(bubble->isVisible());
    // s-11 is on stage, so the button offers the step down. For s-12, seated but not on stage, the
    // same button offers the step up.
    EXPECT_EQ(bubble->stepButton()->text(), QStringLiteral("下台"));
    bubble->praiseButton()->click();
    EXPECT_FALSE(bubble->isVisible());
    // An action closes the bubble, so the student has to be clicked again before the next button
    // can be used.
    list.onClickedGroupRoomStudentItem(QStringLiteral("s-11"), QPoint(400, 400));
    bubble->stepButton()->click();
    ASSERT_EQ(downs.size(), 1);
    EXPECT_EQ(downs.at(0).at(0).toString(), QStringLiteral("s-11"));

    list.onClickedGroupRoomStudentItem(QStringLiteral("s-12"), QPoint(400, 400));
    EXPECT_EQ(bubble->stepButton()->text(), QStringLiteral("上台"));
    bubble->praiseButton()->click();
    list.onClickedGroupRoomStudentItem(QStringLiteral("s-12"), QPoint(400, 400));
    bubble->stepButton()->click();
    ASSERT_EQ(ups.size(), 1);
    // The two signals differ in their arguments: the user id is the second one when stepping up
    // and the first one when stepping down.
    EXPECT_EQ(ups.at(0).at(1).toString(), QStringLiteral("s-12"));
    EXPECT_EQ(ups.at(0).at(2).toInt(), -1);
    list.onClickedGroupRoomStudentItem(QStringLiteral("s-12"), QPoint(400, 400));
    bubble->removeButton()->click();
    EXPECT_EQ(list.arrowWidget(), bubble) << "one bubble, reused";

    const QStringList sent = roomRequests(from);
    // Five actions give three requests. Stepping up and down leave through the microphone
    // controller's signals, checked above, and add nothing to the room requests.
    ASSERT_EQ(sent.size(), 3) << sent.join('\n').toStdString();
    EXPECT_TRUE(sent[0].startsWith("praise ")) << sent[0].toStdString();
    EXPECT_TRUE(sent[0].contains(R"("praiseUserIds":["s-11"])"));
    // The moveType of a praise follows the student's place: "2" for s-11 on stage and "1" for s-12
    // in the seat.
    EXPECT_TRUE(sent[0].contains(R"("moveType":"2")"));
    EXPECT_TRUE(sent[0].contains(R"("praiseType":"THUMB_UP")"));
    EXPECT_TRUE(sent[1].contains(R"("praiseUserIds":["s-12"])"));
    EXPECT_TRUE(sent[1].contains(R"("moveType":"1")"));
    EXPECT_TRUE(sent[2].startsWith("detach_drill_room_user ")) << sent[2].toStdString();
    EXPECT_TRUE(sent[2].contains(R"("roomRealm":"room-7")"));
    EXPECT_TRUE(sent[2].contains(R"("userIds":["s-12"])"));
    // The ids stand in the order of the clicks: praise and step down for s-11, then praise, step
    // up and removal for s-12.
    EXPECT_EQ(trackedIds(), (QStringList{"zbj_xzjs_dgdz", "zbj_xzjs_dgxt", "zbj_xzjs_dgdz",
                                         "zbj_xzjs_dgst", "zbj_xzjs_dgyc"}));
    for (const ClassroomTest::Tracked& t : tracked()) EXPECT_EQ(t.kind, "0000");

    // A click for a user no occupied seat holds opens nothing.
    bubble->hide();
    // The seat still carries the user but is marked free. The lookup goes by occupied seats, so
    // the user alone is not enough.
    list.setInfoList({seat("A", seated, false)});
    list.onClickedGroupRoomStudentItem(QStringLiteral("s-12"), QPoint(400, 400));
    EXPECT_FALSE(bubble->isVisible());
}

TEST_F(GroupRoomSeat, TheBubbleKeepsInsideTheWindowsRightEdgeOnly) {
    CAulinMainWindow* w = classroom(Role::Teacher);
    CStudentItemListWidget list;
    KtUserInfo* u = user(QStringLiteral("s-1"));
    CDrillRoomArrowWidget* bubble = list.arrowWidget();
    // The bubble has not been shown yet. It must take its final size first, or the width used for
    // the expected places would be wrong.
    bubble->adjustSize();
    const int bw = bubble->width();
    // Centred on a click 10 left of the edge, the bubble would stick out, so its left goes to
    // right - 20 - width: 120 left of the edge for a width of 100. In the last row the window's
    // right edge lies only about half a bubble from the desktop's left, so that place would be
    // negative, and the bubble stays centred although it crosses the edge.
    struct Row {
        const char* what;
        int windowX;  // the window's left edge
        int clickX;   // relative to the window's right edge
        int expectedFromRight;  // the bubble's left relative to the right edge, or
        bool centred;           // the click's centred place
    } rows[] = {
        {"well inside", 0, -400, 0, true},
        {"past the edge", 0, -10, -20 - bw, false},
        {"a window too near the desktop's left", -w->width() + bw / 2, -10, 0, true},
    };
    for (const Row& r : rows) {
        w->move(r.windowX, 0);
        flush();
        // The window's place is read back after the move has been processed, so the expected
        // values follow where it really is.
        const QRect g(w->mapToGlobal(QPoint(0, 0)), w->size());
        const QPoint click(g.right() + r.clickX, 300);
        list.showArrowWidget(u, click);
        const int expected = r.centred ? click.x() - bw / 2 : g.right() + r.expectedFromRight;
        EXPECT_EQ(bubble->x(), expected) << r.what;
        // The bubble's lower end is 10 below the click, whichever way it was placed sideways.
        EXPECT_EQ(bubble->y(), click.y() + 10 - bubble->height()) << r.what;
        bubble->hide();
    }
    // The last row leaves the window mostly outside the desktop, so it is put back.
    w->move(0, 0);
}

using GroupRoomLists = GroupRoomFixture;

TEST_F(GroupRoomLists, GridsOfTheThreeLists) {
    classroom(Role::Teacher);
    CManagerStudentWidget* m = managerWindow();
    m->setSeatList(seats(12, 5));
    const QList<CGroupRoomStudentItemEx*> frames = m->seatList()->itemWidgets();
    // The list may hold more frames than it was given seats, so only a minimum is asserted and
    // just the first 12 are measured.
    ASSERT_GE(frames.size(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(frames[i]->size(), QSize(80, 80));
        // A row takes 90: the frame of 80 and a gap of 10. Seat 5 is at y 10 and seat 6, the first
        // of the second row, at 100.
        EXPECT_EQ(frames[i]->y(), 10 + (i / 6) * 90) << i;
    }
    EXPECT_EQ(frames[6]->x(), frames[0]->x());
    // frames[6] starts at the left like frames[0], so the sixth frame must begin less than 480
    // from there. That holds only while the step between columns stays under 96.
    EXPECT_LT(frames[5]->x(), frames[6]->x() + 6 * 80) << "six to a row";

    QList<StudentNameItemInfo> applicants;
    for (int i = 0; i < 7; ++i) applicants << applicant(QStringLiteral("a%1").arg(i), "甲");
    m->setApplicantList(applicants);
    const QList<CStudentNameItem*> rows = m->applicantList()->itemWidgets();
    ASSERT_GE(rows.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rows[i]->size(), QSize(100, 30));
        EXPECT_EQ(rows[i]->y(), 10) << "five to a line";
    }

    CStudentGroupRoomWidget panel;
    panel.resize(330, 600);
    panel.show();
    flush();
    panel.setSeatList(seats(7, 2));
    const QList<CStudentSeatListItem*> views = panel.seatList()->itemWidgets();
    ASSERT_EQ(views.size(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(views[i]->size(), QSize(100, 120));
        // Three seats to a row, 125 apart: the height of 120 and a gap of 5. Seat 3 therefore
        // starts the second row at y 135.
        EXPECT_EQ(views[i]->y(), 10 + (i / 3) * 125) << i;
    }
    EXPECT_EQ(views[3]->x(), views[0]->x());
    EXPECT_EQ(views[0]->headItem()->pos(), QPoint(25, 10));
    EXPECT_EQ(views[0]->seatPicture()->pos(), QPoint(17, 45));
    EXPECT_EQ(views[0]->seatLabel()->pos(), QPoint(17, 81));
    // The head item is the same kind as in the teacher's window, but here its own name stays
    // hidden and the seat label shows the name instead.
    EXPECT_FALSE(views[0]->headItem()->nameLabel()->isVisibleTo(views[0]->headItem()));
}

TEST_F(GroupRoomLists, SeatedIdsAndApplicantRemoval) {
    CStudentItemListWidget seatList;
    KtUserInfo* a = user("u1");
    KtUserInfo* c = user("u3");
    // B has a user but is not occupied, and D is occupied but has no user. Neither may give an id:
    // only a seat with both counts.
    seatList.setInfoList({seat("A", a), seat("B", user("u2"), false), seat("C", c), seat("D")});
    EXPECT_EQ(seatList.getSeatedUserIds(), (QStringList{"u1", "u3"}));

    CStudentNameListWidget names;
    names.setInfoList({applicant("a", "1"), applicant("b", "2"), applicant("a", "3"),
                       applicant("a", "4")});
    // Each id in the list takes away the first record that still matches it. The first "a" removes
    // record 1, the second removes record 3, and "zz" matches nothing and is passed over, so 2 and
    // 4 stay in their order.
    names.removeInfos({"a", "a", "zz"});
    QStringList left;
    for (const StudentNameItemInfo& i : names.infoList()) left << i.username;
    EXPECT_EQ(left, (QStringList{"2", "4"})) << "an id listed twice takes two records";
    names.appendInfos({applicant("c", "5")});
    EXPECT_EQ(names.infoList().size(), 3);
    EXPECT_FALSE(names.isEmpty());

    CStudentNameItem row;
    EXPECT_EQ(row.nameLabel()->text(), QStringLiteral("姓名")) << "until a record comes";
}

TEST_F(GroupRoomLists, AgreeReadsTheFreeSeats) {
    liveClassroom(Role::Teacher);
    CManagerStudentWidget* m = managerWindow();
    m->setApplicantList({applicant("s-40", "小明")});
    CStudentNameItem* row = m->applicantList()->itemWidgets().value(0);
    ASSERT_NE(row, nullptr);
    clearTracked();

    // The manager has three seats and none of them free. The agree button is judged by the
    // manager's seats, not by the list shown in the window.
    managerSeats(3, 0);
    size_t from = serverMark();
    row->agreeButton()->click();
    QList<CToastLabel*> toasts = toastLabels();
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts[0]->text(), QStringLiteral("小组教室已满员，请移出学生后再添加"));
    EXPECT_TRUE(roomRequests(from).isEmpty()) << "nothing sent in a full room";
    EXPECT_EQ(trackedCount("zbj_xzjs_tyxsjr"), 1) << "tracked still";

    // One free seat: every agree goes out, none reserves it.
    managerSeats(3, 1);
    from = serverMark();
    row->agreeButton()->click();
    row->agreeButton()->click();
    const QStringList sent = roomRequests(from);
    // One free seat, yet two requests: agreeing does not lower the count of free seats on the
    // client, so the second click passes the same test as the first.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_TRUE(sent[0].startsWith("agree_join_drill_room ")) << sent[0].toStdString();
    EXPECT_TRUE(sent[0].contains(R"("roomRealm":"room-7")"));
    EXPECT_TRUE(sent[0].contains(R"("userIds":["s-40"])"));
    // The tracking was not cleared in between: one from the refused click and two from the clicks
    // that were sent.
    EXPECT_EQ(trackedCount("zbj_xzjs_tyxsjr"), 3);
    EXPECT_EQ(m->applicantList()->infoList().size(), 1) << "the applicant stays listed";
}

TEST_F(GroupRoomLists, SeatLabelKeepsItsTextWhenTheNewOneIsEmpty) {
    CStudentSeatListItem view;
    KtUserInfo* u = user("u1", "小刚");
    view.setItemInfo(seat("1号", u));
    EXPECT_EQ(view.seatLabel()->text(), QStringLiteral("小刚"));
    EXPECT_TRUE(view.seatLabel()->property("seat").toBool());
    EXPECT_TRUE(view.seatPicture()->property("seat").toBool());
    // The name is cleared in the record the pointer refers to, and the seat is then set again with
    // the same user.
    u->name.clear();
    view.setItemInfo(seat("1号", u));
    // An empty text does not overwrite the label, so the former name stays. Code that reuses a
    // view for another seat must count on this when the new user has no name.
    EXPECT_EQ(view.seatLabel()->text(), QStringLiteral("小刚"));
    view.setItemInfo(seat("2号", u, false));
    EXPECT_EQ(view.seatLabel()->text(), QStringLiteral("2号"));
    // The "seat" property follows the occupied flag on both the label and the picture, not whether
    // a user is present: u is still passed here.
    EXPECT_FALSE(view.seatLabel()->property("seat").toBool());
    EXPECT_FALSE(view.seatPicture()->property("seat").toBool());
}

using GroupRoomPanel = GroupRoomFixture;

TEST_F(GroupRoomPanel, ThemePictureAndScrollPosition) {
    AppTheme& theme = CKtVoCore::instance()->m_appConfig.appTheme;
    // The theme lives in the shared instance, so it is saved here and written back below. The
    // checks in between are EXPECTs, which do not leave the test, so a failed one cannot skip the
    // restore.
    const AppTheme saved = theme;
    theme.color2 = QStringLiteral("#123456");
    theme.chatBackgroundImg = QStringLiteral(":/res/images/headoffline.png");
    theme.backgroundSize = QSize(600, 900);
    CStudentGroupRoomWidget panel;
    panel.resize(300, 400);
    panel.show();
    flush();
    panel.updateTheme();
    // The picture is scaled to the panel's width and keeps its proportions: 300 of 600 is half, so
    // 900 becomes 450, which is more than the panel's height of 400.
    EXPECT_EQ(panel.backgroundWidget()->geometry(), QRect(0, 0, 300, 450));
    EXPECT_TRUE(panel.styleSheet().contains("#123456"));

    panel.resize(200, 400);
    // Without a picture size there is nothing to scale by. The background keeps its last geometry
    // although the panel is now 200 wide, while the picture itself is still set.
    theme.backgroundSize = QSize();
    panel.updateTheme();
    EXPECT_EQ(panel.backgroundWidget()->geometry(), QRect(0, 0, 300, 450)) << "no picture size";
    EXPECT_TRUE(panel.backgroundWidget()->styleSheet().contains("headoffline.png"));
    theme = saved;

    panel.resize(300, 400);
    panel.setSeatList(seats(30, 10));
    QScrollBar* bar = panel.seatList()->verticalScrollBar();
    // A scroll bar clamps its value to its range. Thirty seats make ten rows of 125, far more than
    // the panel's 400, so 300 is reachable.
    bar->setValue(300);
    panel.updateSeatList(seats(30, 12));
    EXPECT_EQ(bar->value(), 300) << "updates keep the position";
    // Setting a list starts again from the top, even with the same seats as before; only updating
    // keeps the place. A refresh must therefore go through updateSeatList.
    panel.setSeatList(seats(30, 12));
    EXPECT_EQ(bar->value(), 0);
}

using GroupRoomWindow = GroupRoomFixture;

TEST_F(GroupRoomWindow, ButtonsPagesAndTime) {
    classroom(Role::Teacher);
    CManagerStudentWidget* m = managerWindow();
    EXPECT_EQ(m->size(), QSize(588, 528));
    EXPECT_FALSE(m->removeButton()->isEnabled());
    // Six free seats are like no list at all for the removal: both buttons need at least one
    // occupied seat, and setting and updating a list each work that out anew.
    m->setSeatList(seats(6, 0));
    EXPECT_FALSE(m->removeButton()->isEnabled());
    EXPECT_FALSE(m->removeIconButton()->isEnabled());
    m->updateSeatList(seats(6, 1));
    EXPECT_TRUE(m->removeButton()->isEnabled());
    EXPECT_TRUE(m->removeIconButton()->isEnabled());
    m->setSeatList(seats(6, 0));
    EXPECT_FALSE(m->removeButton()->isEnabled());

    // Page 0 is the one for no applicants and page 1 the one with the list. Appending, removing
    // and setting a whole list each have to switch it.
    EXPECT_EQ(m->applicantPages()->currentIndex(), 0);
    m->appendApplicant(applicant("a1", "一"));
    EXPECT_EQ(m->applicantPages()->currentIndex(), 1);
    m->removeApplicants({"a1"});
    EXPECT_EQ(m->applicantPages()->currentIndex(), 0);
    m->setApplicantList({applicant("a2", "二")});
    EXPECT_EQ(m->applicantPages()->currentIndex(), 1);

    m->setElapsedSeconds(65);
    EXPECT_EQ(m->timeLabel()->text(), QStringLiteral("00:01:05"));
}

TEST_F(GroupRoomWindow, AutoJoinFromTheManagerAndFromAClick) {
    liveClassroom(Role::Teacher);
    CManagerStudentWidget* m = managerWindow();
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    // One free seat and an applicant waiting.
    managerSeats(2, 1);
    rooms->setApplyUserList({applicant("s-40", "小明")});
    clearTracked();
    size_t from = serverMark();
    // Checking the box from code changes only what is shown. If it went back to the manager, the
    // manager's own setting would return to it as if the teacher had clicked.
    m->setAutoJoinChecked(true);
    EXPECT_TRUE(m->autoJoinBox()->isChecked());
    EXPECT_TRUE(trackedIds().isEmpty());
    EXPECT_FALSE(rooms->isAutoJoin()) << "the box set by the manager tells it nothing";
    EXPECT_TRUE(roomRequests(from).isEmpty());

    // The box was checked above, so this click unchecks it. It is tracked although the manager's
    // auto join was already off.
    m->autoJoinBox()->click();  // off
    EXPECT_FALSE(rooms->isAutoJoin());
    from = serverMark();
    m->autoJoinBox()->click();  // on: the waiting applicant goes at once
    EXPECT_TRUE(rooms->isAutoJoin());
    // The whole request is compared, not parts of it, so this also shows that it is the only one
    // and names only the waiting applicant.
    EXPECT_EQ(roomRequests(from),
              QStringList{R"(agree_join_drill_room {"roomRealm":"room-7","userIds":["s-40"]})"});
    EXPECT_EQ(trackedIds(), (QStringList{"zbj_xzjs_gbzdjr", "zbj_xzjs_kqzdjr"}));
}

TEST_F(GroupRoomWindow, RemoveAllAndEnd) {
    liveClassroom(Role::Teacher);
    CManagerStudentWidget* m = managerWindow();
    QList<CGroupRoomStudentItemInfo> list = seats(4, 3);
    m->setSeatList(list);
    clearTracked();

    size_t from = serverMark();
    m->removeButton()->click();
    QList<CKtMessageBox*> shown = boxes();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->titleLabel()->text(), QStringLiteral("确定要全部移出教室吗？"));
    // The left button cancels and the right one confirms. The click on the removal is tracked
    // before the teacher has answered, so a cancelled removal still leaves its tracking id.
    shown[0]->onBtLeftClicked();
    flush();
    EXPECT_TRUE(roomRequests(from).isEmpty()) << "cancelled: nothing sent";
    EXPECT_EQ(trackedIds(), QStringList{"zbj_xzjs_ycjs"});

    from = serverMark();
    m->removeIconButton()->click();
    // Every seat freed between the click and the confirmation: an empty list.
    m->updateSeatList(seats(4, 0));
    // The user ids are gathered at the confirmation, not at the click that opened the box. With
    // all seats freed in between, the request still goes out, with an empty list.
    boxes().value(0)->onBtRightClicked();
    m->removeButton()->setEnabled(true);
    m->updateSeatList(list);
    m->removeButton()->click();
    boxes().value(0)->onBtRightClicked();
    QStringList sent = roomRequests(from);
    ASSERT_EQ(sent.size(), 2) << sent.join('\n').toStdString();
    EXPECT_TRUE(sent[0].contains(R"("userIds":[])")) << sent[0].toStdString();
    EXPECT_TRUE(sent[1].contains(R"("userIds":["u1","u2","u3"])")) << sent[1].toStdString();
    EXPECT_TRUE(sent[1].contains(R"("roomRealm":"room-7")"));

    from = serverMark();
    clearTracked();
    m->endButton()->click();
    shown = boxes();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->titleLabel()->text(), QStringLiteral("确定要结束连线吗？"));
    EXPECT_EQ(shown[0]->tipLabel()->text(), QStringLiteral("结束后全部同学回到大教室继续上课"));
    shown[0]->onBtRightClicked();
    // Events must run before the check, since the window is gone only then. From here on m points
    // to a deleted window, so the guarded m_manager is tested instead.
    flush();
    EXPECT_TRUE(m_manager.isNull()) << "the window deletes itself";
    sent = roomRequests(from);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].startsWith("close_drill_room ")) << sent[0].toStdString();
    EXPECT_TRUE(sent[0].contains("room-7"));
    EXPECT_EQ(trackedIds(), QStringList{"zbj_xzjs_jslx"});
}

TEST_F(GroupRoomWindow, BadSeatListsAndCapacities) {
    classroom(Role::Teacher);
    CManagerStudentWidget* m = managerWindow();
    KtUserInfo* negative = user("u9");
    negative->thumbUp = -1;
    // A repeated seat name drops the later record, so three seats become two. Negative praise and
    // an occupied seat without a user are corrected for display but keep their place in the list.
    struct Row {
        const char* what;
        QList<CGroupRoomStudentItemInfo> seats;
        const char* field;
        int shown;
    } rows[] = {
        {"a seat name twice", {seat("A", user("u1")), seat("A", user("u2")), freeSeat("B")},
         "seatName", 2},
        {"negative praise", {seat("A", negative)}, "thumbUp", 1},
        {"occupied without a user", {seat("A"), seat("B", user("u3"))}, "without a user", 2},
    };
    for (const Row& r : rows) {
        // A new capture for every row, so the single expected warning belongs to that row alone.
        KtVoTest::LogCapture log;
        m->setSeatList(r.seats);
        EXPECT_EQ(log.warnings().size(), 1) << r.what << ": " << log.text().toStdString();
        EXPECT_TRUE(log.text().contains(QLatin1String(r.field))) << r.what;
        EXPECT_EQ(m->seatList()->infoList().size(), r.shown) << r.what;
    }
    // This is the list of the last row, still shown after the loop: seat A came in occupied
    // without a user.
    const QList<CGroupRoomStudentItemInfo> kept = m->seatList()->infoList();
    EXPECT_FALSE(kept[0].occupied) << "an occupied seat without a user is shown free";
    m->setSeatList({seat("A", user("u1", "第一")), seat("A", user("u2", "第二"))});
    EXPECT_EQ(m->seatList()->infoList()[0].user->name, QStringLiteral("第一")) << "the first kept";
    m->setSeatList({seat("A", negative)});
    EXPECT_EQ(m->seatList()->itemWidgets()[0]->inner()->praiseCount()->text(), "0");

    // A capacity of zero, a negative one and one that is too large are all refused with one
    // warning, and the manager then reports 12 seats.
    for (int capacity : {0, -3, 1000}) {
        KtVoTest::LogCapture log;
        CGroupRoomManager::instance()->setSeatCount(capacity);
        EXPECT_EQ(log.warnings().size(), 1) << capacity;
        EXPECT_TRUE(log.text().contains("capacity")) << capacity;
        EXPECT_EQ(CGroupRoomManager::instance()->getSeatCount(), 12) << capacity;
    }
}

}  // namespace StudentsTest
