// The board tool bar on a real X display with the CJK font, in the
// classroom window: the teacher's and the tutor's bar with an option panel
// open over it, the Tool Bar popup idle and busy, and the course list with a
// row still transcoding. Screenshots are kept under the build tree
// (test-output/widgets, names starting "board_bar").
#include "boardbartest.h"

#include "coveredmsgwidget.h"
#include "ccourseitem.h"
#include "ccoursepanel.h"
#include "ccirclepanel.h"
#include "cpenpanel.h"
#include "ctoolpanel.h"
#include "imagebutton.h"
#include "session/ktvocore.h"
#include "widgettest.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using namespace BoardBarTest;
using ClassroomTest::Role;
using WidgetTest::keepScreenshot;
using WidgetTest::pixelsNear;

namespace {

class BoardBarXvfb : public BarFixture {
protected:
    void SetUp() override {
        BarFixture::SetUp();
        if (KtVoTest::childRole() != QLatin1String("xcb")) return;
        ASSERT_FALSE(QFontDatabase().families(QFontDatabase::SimplifiedChinese).isEmpty())
            << "no CJK font on this machine";
        CKtVoCore::instance()->initAppTheme();
    }

    // The screen's pixels of a global rectangle, after the loop has drawn.
    static QImage screen(const QRect& area) {
        WidgetTest::flushEvents();
        QTest::qWait(WidgetTest::scaled(60));
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // The bar and the 200 px above it, where its panels and popup open.
    static QRect barArea(CPaletteWidget* b) {
        const QPoint at = b->mapToGlobal(QPoint(0, 0));
        return QRect(at.x(), at.y() - 200, b->width(), b->height() + 200);
    }
    // `w`'s rectangle within the area's picture.
    static QRect within(const QRect& area, QWidget* w) {
        return QRect(w->mapToGlobal(QPoint(0, 0)) - area.topLeft(), w->size());
    }
    // The window's bar and the entering cover off it: nothing connects here.
    CPaletteWidget* openShownBar(Role role = Role::Teacher) {
        CPaletteWidget* b = openBar(role);
        if (cover()) cover()->hide();
        return b;
    }
    void hover(QWidget* w) {
        QEvent e(QEvent::Enter);
        QApplication::sendEvent(w, &e);
    }
    void documents() {
        CourseWareInfo& ware = CKtVoCore::instance()->m_courseWareInfo;
        ware.documents = {document("a", "第一单元 分数的加法.pptx", 0, 2, 12, true, 5),
                          document("b", "练习题.pdf", 1, 1, 4)};
        ware.videos = {media(1, "课堂录音.mp3", 3), media(2, "实验视频.mp4", 2)};
    }
};

const QColor kBar(51, 51, 51);
const QColor kSelected(25, 25, 25);
const QColor kTag(2, 145, 255);

}  // namespace

TEST_F(BoardBarXvfb, TeacherAndTutorBarsWithAPanelOpen) {
    KTVO_ON_X_DISPLAY();
    struct Row {
        Role role;
        const char* name;
        bool orx;
    } rows[] = {{Role::Teacher, "board_bar_teacher", true}, {Role::Tutor, "board_bar_tutor", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        documents();
        CPaletteWidget* b = openShownBar(row.role);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
        b->setResourceLibraryEnabled(false);
        b->updateCurrentCourseware(0, QStringLiteral("a"));
        QWidget* tool = b->toolButton(row.role == Role::Teacher ? CPaletteWidget::Pen
                                                                 : CPaletteWidget::Circle);
        QWidget* panel = row.role == Role::Teacher ? static_cast<QWidget*>(b->penPanel())
                                                   : static_cast<QWidget*>(b->circlePanel());
        hover(tool);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        const QRect area = barArea(b);
        const QImage shot = screen(area);
        keepScreenshot(shot, QLatin1String(row.name));
        EXPECT_EQ(b->orxButton()->isVisible(), row.orx);
        // The bar's grey, the selected pen darker, the page input's numbers.
        const QRect strip = within(area, b);
        EXPECT_GT(pixelsNear(shot, QRect(strip.right() - 60, strip.top() + 2, 40, 10), kBar, 6),
                  100);
        const QRect pen = within(area, b->toolButton(CPaletteWidget::Pen));
        if (row.role == Role::Teacher)
            EXPECT_GT(pixelsNear(shot, pen.adjusted(2, 2, -2, -2), kSelected, 6), 200);
        // The panel above its tool, over the classroom.
        const QRect shown = within(area, panel);
        EXPECT_EQ(shown.bottom() + 1, within(area, tool).top());
        EXPECT_GT(pixelsNear(shot, shown.adjusted(4, 4, -4, -4), QColor(45, 45, 45), 30),
                  shown.width() * shown.height() / 4);
        EXPECT_EQ(b->pageInput()->text(), QStringLiteral("2"));
    }
}

TEST_F(BoardBarXvfb, TheToolBarPopupIdleAndBusy) {
    KTVO_ON_X_DISPLAY();
    CPaletteWidget* b = openShownBar();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    CToolPanel* popup = b->toolPanel();
    for (bool busy : {false, true}) {
        SCOPED_TRACE(busy);
        b->onFormAnswerStatusChanged(busy ? AnswerState::ANSWERING : AnswerState::IDLE);
        b->showToolPanel();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
        const QRect area = barArea(b).united(QRect(popup->mapToGlobal(QPoint(0, 0)), popup->size()));
        const QImage shot = screen(area);
        keepScreenshot(shot, busy ? QStringLiteral("board_bar_popup_busy")
                                  : QStringLiteral("board_bar_popup_idle"));
        const QRect button = within(area, b->toolBarButton());
        EXPECT_GE(button.width(), busy ? 65 : 45);
        EXPECT_LE(button.width(), busy ? 74 : 54);
        EXPECT_EQ(!b->toolBarButton()->imageLabel()->isHidden(), busy);
        // 6 px of the classroom between the popup's bottom and the button.
        const QRect shown = within(area, popup);
        EXPECT_EQ(button.top() - (shown.bottom() + 1), 6);
        b->closeToolPanel();
    }
}

TEST_F(BoardBarXvfb, TheCourseListWithATranscodingRow) {
    KTVO_ON_X_DISPLAY();
    documents();
    CPaletteWidget* b = openShownBar();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    b->setResourceLibraryEnabled(false);
    b->resourceButton()->click();
    CCoursePanel* list = b->coursePanel();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    ASSERT_EQ(list->rows().size(), 4);
    const QRect area = barArea(b);
    const QImage shot = screen(area);
    keepScreenshot(shot, QStringLiteral("board_bar_course_list"));
    EXPECT_EQ(list->size(), QSize(235, 190));
    const QRect tag = within(area, list->rows().at(3)->convertTag());
    EXPECT_GT(pixelsNear(shot, tag.adjusted(10, 2, -2, -2), kTag, 20), 100);
    // The rows' own grey, no tag on the others.
    const QRect first = within(area, list->rows().at(0));
    EXPECT_GT(pixelsNear(shot, QRect(first.x() + 200, first.y() + 5, 30, 30), QColor(40, 40, 40), 8),
              500);
    list->hide();
}
