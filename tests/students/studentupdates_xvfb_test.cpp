// Screenshots of the student list's pop-ups on the shared X server: the
// extended hover tool over a banned student, the hands-up list with rows and
// the pulsing hands-up tool.
#include "studentstest.h"

#include "aulinmainwindow.h"
#include "chandsuptoolwidget.h"
#include "chatmutestate.h"
#include "chovertoolarrowwidget.h"
#include "cstudentlistwidget.h"
#include "ctipsbutton.h"
#include "formhandsuplist.h"
#include "handsanimationbutton.h"
#include "session/ktvocore.h"
#include "widgettest.h"

#include <QLabel>

using namespace StudentsTest;

namespace {

// Each channel is compared on its own and the limit is inclusive, while alpha is left out. With
// the default 30, an expected red of 60 accepts 30 to 90.
bool near(const QColor& a, const QColor& b, int tolerance = 30) {
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

class StudentPopupsXvfb : public StudentsFixture {
protected:
    // Puts the shared course record into a running lesson before handing out the list. The result
    // is null when the classroom could not be built, so callers assert it first.
    CStudentListWidget* teacherList() {
        CAulinMainWindow* w = classroom(Role::Teacher);
        if (!w) return nullptr;
        CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
        course.progress = QStringLiteral("IN_LESSON");
        course.realmStage = QStringLiteral("LESSON_STARTED");
        return w->studentListWidget();
    }
};

TEST_F(StudentPopupsXvfb, ExtendedToolOverABannedStudent) {
    KTVO_ON_X_DISPLAY();
    CStudentListWidget* list = teacherList();
    ASSERT_TRUE(list);
    // The mute is recorded before the tool opens and uses the same two ids as the user below. That
    // match is what the caption "取消禁言" checked at the end depends on.
    window()->getChatMuteState()->addMutedUser(QStringLiteral("s-1"), QStringLiteral("tu-1"));
    KtUserInfo u;
    u.userId = QStringLiteral("s-1");
    u.tutorId = QStringLiteral("tu-1");
    u.online = true;
    // A student on the table is offered the way down, so the step button has to read "下台".
    u.onTable = true;
    u.onRtVoice = true;
    const QPoint anchor = window()->mapToGlobal(QPoint(600, 400));
    list->showHoverToolEx(u, anchor, 0);
    CHoverToolArrowWidgetEx* ex = list->hoverToolEx();
    ASSERT_TRUE(WidgetTest::waitUntil([ex] { return ex->isVisible(); }));
    flush();
    const QImage shot = ex->grab().toImage();
    WidgetTest::keepScreenshot(shot, QStringLiteral("hover_tool_banned"));
    EXPECT_EQ(ex->size(), QSize(256, 53));
    // The dark body behind the captions, the caption of the lift in place.
    EXPECT_TRUE(near(QColor(shot.pixel(QPoint(5, 5) * shot.devicePixelRatio())), QColor(60, 62, 70)));
    EXPECT_EQ(ex->chatButton()->textLabel()->text(), QStringLiteral("取消禁言"));
    EXPECT_EQ(ex->stepUpButton()->textLabel()->text(), QStringLiteral("下台"));
}

TEST_F(StudentPopupsXvfb, HandsUpListWithRowsAndThePulsingTool) {
    KTVO_ON_X_DISPLAY();
    CStudentListWidget* list = teacherList();
    ASSERT_TRUE(list);
    CHandsupToolWidget* tool = window()->handsUpToolWidget();
    ASSERT_TRUE(tool);
    tool->setHandsUpCount(3, 6);
    list->onBtHandsUpListClicked();
    FormHandsUpList* hands = list->handsUpList();
    ASSERT_TRUE(hands);
    // The third name is overlong on purpose of the screenshot, which then shows how a row copes
    // with it.
    const char* names[] = {"小明", "小红", "一个名字很长很长很长很长的学生"};
    for (int i = 0; i < 3; ++i) {
        KtUserInfo u;
        u.userId = QStringLiteral("h-%1").arg(i);
        u.name = QString::fromUtf8(names[i]);
        u.online = true;
        // Users 0 and 2 raise a hand and user 1 does not, so three updates must leave two rows.
        u.handsUp = i != 1;
        u.onTable = i == 0;
        hands->updateUserInfo(u);
    }
    // The grab waits until the window is visible and pending events have run, otherwise the
    // picture could miss the rows.
    ASSERT_TRUE(WidgetTest::waitUntil([hands] { return hands->isVisible(); }));
    flush();
    const QImage shot = hands->grab().toImage();
    WidgetTest::keepScreenshot(shot, QStringLiteral("hands_up_list"));
    // The grabbed image is in device pixels, so the logical point is scaled first: at a ratio of
    // 2, (150, 200) reads pixel (300, 400).
    EXPECT_TRUE(near(QColor(shot.pixel(QPoint(150, 200) * shot.devicePixelRatio())), QColor(69, 69, 69)));
    EXPECT_EQ(hands->rows().size(), 2) << "a lowered hand of one not listed adds no row";

    flush();
    const QImage toolShot = tool->grab().toImage();
    WidgetTest::keepScreenshot(toolShot, QStringLiteral("hands_up_tool"));
    EXPECT_TRUE(tool->pushButton()->handsButton()->isAnimating());
    EXPECT_EQ(tool->pushButton()->textLabel()->text(), QStringLiteral("3/3"));
    hands->close();
}

}  // namespace
