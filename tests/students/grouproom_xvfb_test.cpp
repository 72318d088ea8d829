// Screenshots of the group room on the shared X server: the teacher's window
// with seated students and applicants, the classroom's group room panel, the
// creator with both lists, the apply notes over their mask and the connect
// tip panel.
#include "grouproomtest.h"

#include "applyconfirmmessage.h"
#include "aulinmainwindow.h"
#include "cgrouproomcreatorwidget.h"
#include "cgrouproommanager.h"
#include "connecttippanel.h"
#include "maskwidget.h"
#include "testgrouproom.h"
#include "chatmutestate.h"
#include "cmanagerstudentwidget.h"
#include "cstudentgrouproomwidget.h"
#include "cstudentseatlistwidget.h"
#include "session/ktvocore.h"
#include "widgettest.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScreen>

namespace StudentsTest {

namespace {

// Compares red, green and blue one by one with an inclusive limit and ignores alpha. With the
// default of 30, a wanted red of 239 accepts 209 and above.
bool roomColourNear(const QColor& a, const QColor& b, int tolerance = 30) {
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

// The point is given in the coordinates of `w`, which must sit inside `top`, the widget that was
// grabbed. The image counts device pixels, so the mapped point is scaled: with a ratio of 2 and
// `w` at (10, 20), point (33, 18) reads pixel (86, 76).
QColor roomColourIn(const QImage& shot, QWidget* top, QWidget* w, const QPoint& at) {
    const qreal ratio = shot.devicePixelRatio();
    return QColor(shot.pixel(w->mapTo(top, at) * ratio));
}

}  // namespace

using GroupRoomXvfb = GroupRoomFixture;

TEST_F(GroupRoomXvfb, TeachersWindowWithSeatsAndApplicants) {
    KTVO_ON_X_DISPLAY();
    CAulinMainWindow* w = classroom(Role::Teacher);
    CKtVoCore::instance()->m_courseInfo.progress = QStringLiteral("IN_LESSON");
    QList<CGroupRoomStudentItemInfo> list = seats(12, 5);
    // Seats 0 to 4 get a different state apiece, so one picture shows them side by side. The
    // records are changed before setSeatList() hands them over.
    list[0].user->onTable = true;
    list[1].user->handsUp = true;
    list[2].user->online = false;
    list[3].user->thumbUp = 120;
    list[4].user->deviceState.audio = false;
    // Chat muting is kept by user id in the classroom window's own state, not in the seat record,
    // so it has to be set there.
    w->getChatMuteState()->addMutedUser(list[1].user->userId, QString());
    CManagerStudentWidget* m = managerWindow();
    m->move(w->mapToGlobal(QPoint(100, 100)));
    m->setSeatList(list);
    QList<StudentNameItemInfo> applicants;
    for (int i = 0; i < 7; ++i)
        applicants << applicant(QStringLiteral("a%1").arg(i), QStringLiteral("申请学生%1").arg(i + 1));
    m->setApplicantList(applicants);
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds, which puts a non-zero value in each part
    // of the clock.
    m->setElapsedSeconds(3725);
    flush();
    const QImage shot = m->grab().toImage();
    WidgetTest::keepScreenshot(shot, QStringLiteral("grouproom_teacher_window"));
    EXPECT_TRUE(roomColourNear(roomColourIn(shot, m, m->endButton(), m->endButton()->rect().center()),
                           QColor(239, 76, 79)));
    EXPECT_TRUE(m->removeButton()->isEnabled());
}

TEST_F(GroupRoomXvfb, ClassroomPanel) {
    KTVO_ON_X_DISPLAY();
    CAulinMainWindow* w = classroom(Role::Student);
    CStudentGroupRoomWidget* panel = w->getStudentGroupRoomWidget();
    ASSERT_NE(panel, nullptr);
    // This is a reference into the process-wide configuration, so the writes below change the
    // theme for everybody. It is put back right after updateTheme(), before a later test could
    // pick up these colours.
    AppTheme& theme = CKtVoCore::instance()->m_appConfig.appTheme;
    const AppTheme saved = theme;
    theme.color2 = QStringLiteral("#2B2D33");
    theme.color3 = QStringLiteral("#3D4048");
    theme.textColor = QStringLiteral("#FFFFFF");
    panel->updateTheme();
    theme = saved;
    panel->show();
    panel->raise();
    panel->setSeatList(seats(6, 4));
    flush();
    const QImage shot = panel->grab().toImage();
    WidgetTest::keepScreenshot(shot, QStringLiteral("grouproom_classroom_panel"));
    QList<CStudentSeatListItem*> views = panel->seatList()->itemWidgets();
    // Stops the test here on a wrong count, because views[0] and views[5] are read without a
    // check.
    ASSERT_EQ(views.size(), 6);
    // The taken seat's picture is green, the free one's a faint white.
    QWidget* taken = views[0]->seatPicture();
    QWidget* free = views[5]->seatPicture();
    EXPECT_TRUE(roomColourNear(roomColourIn(shot, panel, taken, QPoint(33, 18)), QColor(0x44, 0xD2, 0x7D)));
    // One channel more than 30 away from the green is enough for this to hold; the exact colour of
    // a free seat is left open.
    EXPECT_FALSE(roomColourNear(roomColourIn(shot, panel, free, QPoint(33, 18)), QColor(0x44, 0xD2, 0x7D)));
}

TEST_F(GroupRoomXvfb, CreatorWithBothLists) {
    KTVO_ON_X_DISPLAY();
    CAulinMainWindow* w = classroom(Role::Teacher);
    // The online label reads these two numbers and does not count the records, so they are set
    // before the creator opens.
    CKtVoCore::instance()->m_courseInfo.stuCount = 9;
    CKtVoCore::instance()->m_courseInfo.userListState = 8;
    QList<QSharedPointer<GRCStuInfo>> records;
    for (int i = 0; i < 9; ++i) {
        auto r = QSharedPointer<GRCStuInfo>::create();
        r->uid = QStringLiteral("s-%1").arg(i);
        r->name = QStringLiteral("学生%1").arg(i + 1);
        // Record 3 is offline and record 5 has a version that is too old, so the picture holds two
        // kinds of disabled row beside seven free ones.
        r->online = i != 3;
        r->versionTooLow = i == 5;
        records << r;
    }
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    rooms->showGroupRoomCreator(w, 3, records);
    CGroupRoomCreatorWidget* c = rooms->groupRoomCreator();
    ASSERT_NE(c, nullptr);
    c->move(w->mapToGlobal(QPoint(200, 80)));
    flush();
    // Rows are found by uid, not by position. The item holds its record weakly, so the reference
    // is made strong and tested before use. Two ticks stay below the maximum of 3, which leaves
    // the other free rows enabled.
    for (CCheckStudentItem* item : c->candidateList()->itemWidgets()) {
        const auto info = item->info().toStrongRef();
        if (info && (info->uid == "s-0" || info->uid == "s-2")) item->checkBox()->click();
    }
    flush();
    const QImage shot = c->grab().toImage();
    WidgetTest::keepScreenshot(shot, QStringLiteral("grouproom_creator"));
    EXPECT_EQ(c->countLabel()->text(), QStringLiteral("2人"));
    EXPECT_TRUE(c->openButton()->isEnabled());
    EXPECT_TRUE(roomColourNear(roomColourIn(shot, c, c->openButton(), QPoint(12, 20)),
                               QColor(0xEF, 0x4C, 0x4F)));
}

TEST_F(GroupRoomXvfb, ApplyNotesOverTheirMaskAndTheConnectTip) {
    KTVO_ON_X_DISPLAY();
    CAulinMainWindow* w = classroom(Role::Student);
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    // The notes name the seat count in their text, so it is set before they open.
    rooms->setSeatCount(6);
    rooms->showConnectTipPanel(StudentsTest::globalRect(w).adjusted(40, 80, -40, -80), w);
    ConnectTipPanel* tip = rooms->connectTipPanel();
    ASSERT_NE(tip, nullptr);
    flush();
    const QImage tipShot = tip->grab().toImage();
    WidgetTest::keepScreenshot(tipShot, QStringLiteral("grouproom_connect_tip"));
    EXPECT_TRUE(roomColourNear(
        roomColourIn(tipShot, tip, tip->joinButton(), QPoint(8, 14)),
        QColor(239, 76, 79)));

    rooms->showApplyConfirmMessage(w);
    ApplyConfirmMessage* notes = rooms->applyConfirmMessage();
    ASSERT_NE(notes, nullptr);
    auto* mask = qobject_cast<CMaskWidget*>(notes->parentWidget());
    ASSERT_NE(mask, nullptr);
    flush();
    // The mask darkens the classroom; the notes' body is white once the
    // server has drawn both (a loaded machine may take a moment).
    const QPoint body = notes->mapToGlobal(QPoint(notes->width() / 2, notes->height() - 90));
    // Declared outside the lambda so that the checks after the wait look at the very image that
    // passed it.
    QImage shot;
    EXPECT_TRUE(WidgetTest::waitUntil(
        [&] {
            flush();
            // Grabs the whole screen and not the widget, since the mask's darkening shows only
            // where the server has put the windows together. The points read from it are therefore
            // global ones.
            shot = w->screen()->grabWindow(0).toImage();
            return roomColourNear(QColor(shot.pixel(body * shot.devicePixelRatio())), Qt::white,
                                  10);
        },
        KtVoTest::scaledMs(3000)));
    WidgetTest::keepScreenshot(shot, QStringLiteral("grouproom_apply_notes"));
    // The horizontal and vertical distances added together may be 3 pixels at most.
    EXPECT_LT((notes->geometry().center() - w->geometry().center()).manhattanLength(), 4)
        << "centred over the classroom";
    const QPoint corner = w->mapToGlobal(QPoint(5, w->height() - 5));
    // A point 5 pixels in from the bottom left corner lies outside the notes, so a lightness below
    // 120 of 255 shows the mask at work.
    EXPECT_LT(QColor(shot.pixel(corner * shot.devicePixelRatio())).lightness(), 120);
    // The manager outlives the test, so its notes are closed here.
    rooms->closeApplyConfirmMessage();
}

}  // namespace StudentsTest
