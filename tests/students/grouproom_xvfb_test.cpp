// Screenshots of the group room on the shared X server: the teacher's window
// with seated students and applicants, and the classroom's group room panel.
#include "grouproomtest.h"

#include "aulinmainwindow.h"
#include "chatmutestate.h"
#include "cmanagerstudentwidget.h"
#include "cstudentgrouproomwidget.h"
#include "cstudentseatlistwidget.h"
#include "session/ktvocore.h"
#include "widgettest.h"

#include <QPushButton>

namespace StudentsTest {

namespace {

bool roomColourNear(const QColor& a, const QColor& b, int tolerance = 30) {
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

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
    list[0].user->onTable = true;
    list[1].user->handsUp = true;
    list[2].user->online = false;
    list[3].user->thumbUp = 120;
    list[4].user->deviceState.audio = false;
    w->getChatMuteState()->addMutedUser(list[1].user->userId, QString());
    CManagerStudentWidget* m = managerWindow();
    m->move(w->mapToGlobal(QPoint(100, 100)));
    m->setSeatList(list);
    QList<StudentNameItemInfo> applicants;
    for (int i = 0; i < 7; ++i)
        applicants << applicant(QStringLiteral("a%1").arg(i), QStringLiteral("申请学生%1").arg(i + 1));
    m->setApplicantList(applicants);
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
    ASSERT_EQ(views.size(), 6);
    // The taken seat's picture is green, the free one's a faint white.
    QWidget* taken = views[0]->seatPicture();
    QWidget* free = views[5]->seatPicture();
    EXPECT_TRUE(roomColourNear(roomColourIn(shot, panel, taken, QPoint(33, 18)), QColor(0x44, 0xD2, 0x7D)));
    EXPECT_FALSE(roomColourNear(roomColourIn(shot, panel, free, QPoint(33, 18)), QColor(0x44, 0xD2, 0x7D)));
}

}  // namespace StudentsTest
