// The classroom's layout per role and lesson kind on two screen sizes, the
// drill-room tab forms, the theme and the stage bar's praise limiter.
#include "classroomtest.h"
#include "layouttest.h"

#include "ccameradisplaywidget.h"
#include "cchatwidget.h"
#include "cclasssortlistwidget.h"
#include "ccoursewarewidget.h"
#include "cgrouproommanager.h"
#include "chandsuptoolwidget.h"
#include "cpalettewidget.h"
#include "crealtimevoicewidget.h"
#include "cstudentgrouproomwidget.h"
#include "cstudentlistwidget.h"
#include "cstudenttoolswidget.h"
#include "ctutorinlessontoolpanel.h"
#include "imagetool.h"
#include "session/ktvocore.h"
#include "voclientglobal.h"
#include "widgettest.h"

#include <QLabel>
#include <QPushButton>
#include <QtMath>
#include <QtTest/QTest>

using namespace ClassroomTest;

namespace {

// Checks where the classroom window puts its parts, which of them exist or show for a role and
// lesson kind, and how it answers theme changes and quick clicks. The fixture saves the shared
// metrics, theme and windowed flag before each case and restores them afterwards, so a case may
// change them freely. The cases that walk layoutRows() build one window per row, with the metrics
// computed just before the window is made. Expected rectangles are then worked out from those same
// metrics and the window's real height, so they test relations between parts and not fixed screen
// positions.
struct Tab {
    bool shown;
    // Compared only when shown is true, so a hidden tab can leave it empty.
    QRect rect;
};

}  // namespace

// Adds nothing to the fixture; it gives these cases their suite name.
class Layout : public LayoutFixture {};

// Ten rows run here, two screens by five faces. A failed ASSERT ends the whole case, so the rows
// after it are not tried; a failed EXPECT lets them go on.
TEST_F(Layout, PlacesEveryPartByRoleLessonKindAndScreen) {
    int shortened = 0;  // lecturers' windows shorter than the metrics' height
    for (const LayoutRow& row : layoutRows()) {
        SCOPED_TRACE(row.name);
        CAulinMainWindow* w = makeLayoutWindow(row);
        // A reference to the live metrics, bound after the window is made, because
        // makeLayoutWindow recomputes them for the row.
        const UIMessage& ui = CKtVoCore::instance()->m_uiMessage;
        const bool student = row.role == Role::Student;
        // Covers teacher and tutor alike: whoever is not a student.
        const bool lecturer = !student;
        // Parts anchored to the bottom are measured from this real height, since ui.windowHeight
        // can be larger than the screen allows.
        const int H = w->height();

        // The metrics' height, or the screen's free height when that is less.
        const int freeHeight = VoClientGlobal::screenAvailableRect().height();
        EXPECT_EQ(w->size(), QSize(ui.windowWidth, qMin<int>(ui.windowHeight, freeHeight)));
        EXPECT_EQ(w->coursewareWidget()->geometry(),
                  QRect(ui.boardLeft, ui.boardTop, ui.boardWidth, ui.boardHeight));
        EXPECT_EQ(w->courseClock()->size(), QSize(87, 18));
        EXPECT_EQ(w->courseClockLabel()->text(), QStringLiteral("00:00:00"));
        EXPECT_EQ(w->prepareClassButton()->size(), QSize(88, 28));
        EXPECT_TRUE(w->prepareClassButton()->isHidden());
        EXPECT_TRUE(w->endClassButton()->isHidden());
        EXPECT_TRUE(w->switchToTutorButton()->isHidden());
        EXPECT_EQ(w->statusStrip()->size(), QSize(student ? 200 : 300, w->dragHeight()));
        // The width ends at the last button's right edge: 81 + 20 = 101 with the setting button,
        // 43 + 20 = 63 without it.
        EXPECT_EQ(w->toolButtons()->size(), QSize(lecturer ? 101 : 63, w->dragHeight()));
        EXPECT_EQ(w->deviceButton()->geometry(), QRect(1, 8, 24, 24));
        EXPECT_EQ(w->helpButton()->geometry(), QRect(43, 10, 20, 20));
        EXPECT_EQ(w->settingButton() != nullptr, lecturer);
        if (w->settingButton()) EXPECT_EQ(w->settingButton()->geometry(), QRect(81, 10, 20, 20));

        const QRect bottomBar(0, H - ui.toolBarHeight, ui.boardRight, ui.toolBarHeight);
        // ASSERT and not EXPECT, because the pointer is used on the next line.
        ASSERT_EQ(w->paletteWidget() != nullptr, lecturer);
        if (lecturer) EXPECT_EQ(w->paletteWidget()->geometry(), bottomBar);
        ASSERT_EQ(w->tutorToolPanel() != nullptr, row.role == Role::Tutor);
        if (w->tutorToolPanel()) EXPECT_EQ(w->tutorToolPanel()->geometry(), bottomBar);

        ASSERT_EQ(w->stageToolBar() != nullptr, lecturer);
        if (lecturer) {
            QWidget* bar = w->stageToolBar();
            EXPECT_EQ(bar->geometry(),
                      QRect(ui.reserved6, ui.contentTop, ui.sideInset, ui.tileRowHeight));
            EXPECT_TRUE(bar->isHidden());
            // Three 22 px buttons take 66 px, and the rest is split into four with integer
            // division. For a row height of 146, q is 20 and the tops are 20, 60 and 100, so each
            // top lies q + 20 below the one before.
            const int q = (ui.tileRowHeight - 66) / 4;
            // Centres a 22 px button in the inset: for an inset of 50, x is 14 and the button
            // covers 14 to 36.
            const int x = ui.sideInset / 2 - 11;
            EXPECT_EQ(w->muteAllMicButton()->geometry(), QRect(x, q, 22, 22));
            EXPECT_EQ(w->stepDownAllButton()->geometry(), QRect(x, 2 * q + 20, 22, 22));
            EXPECT_EQ(w->praiseAllButton()->geometry(), QRect(x, 3 * q + 40, 22, 22));
            EXPECT_TRUE(w->muteAllMicButton()->isCheckable());
            // The code point lies in Unicode's private use area, so the picture drawn depends on
            // the font.
            EXPECT_EQ(w->praiseAllButton()->text(), QString(QChar(0xE678)));
        }
        EXPECT_EQ(w->studentToolsWidget() != nullptr, student);
        if (student)
            EXPECT_EQ(w->studentToolsWidget()->geometry(),
                      QRect(ui.boardLeft, H - ui.toolBarHeight, ui.boardWidth, ui.toolBarHeight));
        EXPECT_EQ(w->handsUpToolWidget() != nullptr, lecturer);
        // Above the board's tool bar, by the window's real height also where
        // that is less than the metrics' (the screen's free area).
        if (lecturer) {
            // A 48 px square kept 10 px away from both the board's right edge and the tool bar.
            // With H = 700 and a 40 px tool bar its top is 602.
            EXPECT_EQ(w->handsUpToolWidget()->geometry(),
                      QRect(ui.boardRight - 48 - 10, H - ui.toolBarHeight - 48 - 10, 48, 48))
                << H << " of " << ui.windowHeight;
            // Counts the lecturer rows where the two heights really differ by more than one pixel;
            // otherwise the bottom-anchored checks could not tell one height from the other.
            shortened += H < ui.windowHeight - 1;
        }
        EXPECT_EQ(w->dragDropWidget() != nullptr, lecturer);
        // The voice strip: its bottom 70 px above the board's tool bar (right
        // on it for a student), the picture viewer's tool bar 100 px above
        // the window's bottom; both by the window's real height.
        w->createRealTimeVoiceWidget();
        CRealTimeVoiceWidget* voice = w->realTimeVoiceWidget();
        ASSERT_NE(voice, nullptr);
        // Going through global coordinates gives the strip's place in the window whatever its
        // parent is. With H = 700 and a 40 px tool bar the top is 590 for a student and 520 for
        // the others.
        EXPECT_EQ(QRect(w->mapFromGlobal(voice->mapToGlobal(QPoint(0, 0))), voice->size()),
                  QRect(ui.boardRight - 392, H - ui.toolBarHeight - (student ? 0 : 70) - 70, 392, 70))
            << H << " of " << ui.windowHeight;
        {
            // Lives in its own block so that the viewer is destroyed before the remaining parts
            // are checked.
            ImageTool viewer(w);
            const QRect window(w->mapToGlobal(QPoint(0, 0)), w->size());
            // The bar is not centred: it reaches 140 px left and 190 px right of the middle of the
            // window.
            EXPECT_EQ(viewer.toolButtons()->geometry(),
                      QRect(ui.windowWidth / 2 - 140, H - 100, 330, 40))
                << H << " of " << ui.windowHeight;
            EXPECT_TRUE(window.contains(viewer.toolButtons()->geometry()));
        }

        CCameraDisplayWidget* lecturerTile = w->lecturerCamera();
        ASSERT_NE(lecturerTile, nullptr);
        EXPECT_FALSE(lecturerTile->isStudentTile());
        EXPECT_EQ(lecturerTile->pos(), QPoint(ui.boardRight, ui.contentTop3));

        // The right column is stacked: lecturer tile, margin, 36 px tab bar, then the panels down
        // to the window's bottom. With a top of 40, a tile of 200 and a margin of 4, the tabs
        // start at 244 and the panels at 280.
        const int y0 = ui.contentTop3 + lecturerTile->height() + ui.margin;
        EXPECT_EQ(w->sideTabBar()->geometry(), QRect(ui.boardRight, y0, ui.rightPanelWidth, 36));
        const QRect panel(ui.boardRight, y0 + 36, ui.rightPanelWidth, H - y0 - 36);
        // The four panels share one rectangle, so which one is seen depends on visibility alone.
        EXPECT_EQ(w->chatWidget()->geometry(), panel);
        EXPECT_EQ(w->studentListWidget()->geometry(), panel);
        EXPECT_EQ(w->classSortListWidget()->geometry(), panel);
        EXPECT_EQ(w->getStudentGroupRoomWidget()->geometry(), panel);

        // Tabs: chat, student info, class rank, group room.
        const int tw = ui.rightPanelWidth;
        // Leading tabs round up and the last one takes what remains, so the bar is filled exactly.
        // A width of 301 gives halves of 151 and 150, or thirds of 101, 101 and 99.
        const int half = qCeil(tw / 2.0);
        const int third = qCeil(tw / 3.0);
        // The chat tab shows in every face; the other two start hidden and are switched on below.
        Tab chat{true, {}}, info{false, {}}, rank{false, {}};
        if (student && row.lesson == Lesson::Ai) {
            // The chat is the only one of these tabs here, yet it keeps half the bar and does not
            // grow to the full width.
            chat.rect = QRect(0, 0, half, 36);
        } else if (student) {
            chat.rect = QRect(0, 0, third, 36);
            info = {true, QRect(third, 0, third, 36)};
            rank = {true, QRect(2 * third, 0, tw - 2 * third, 36)};
        } else if (row.lesson == Lesson::Small) {
            // For lecturers the student list comes first and the chat second, the reverse of the
            // student's order.
            info = {true, QRect(0, 0, third, 36)};
            chat.rect = QRect(third, 0, third, 36);
            rank = {true, QRect(2 * third, 0, tw - 2 * third, 36)};
        } else {
            // Lecturers of a lesson that is not small get no rank tab, so two halves fill the bar.
            info = {true, QRect(0, 0, half, 36)};
            chat.rect = QRect(half, 0, tw - half, 36);
        }
        // The order must match the tab indices, because t goes straight to sideTabButton.
        const Tab tabs[] = {chat, info, rank};
        for (int t = 0; t < 3; ++t) {
            SCOPED_TRACE(t);
            QPushButton* button = w->sideTabButton(t);
            // isHidden speaks for the button itself, while isVisible would also require its
            // parents to be on screen.
            EXPECT_EQ(!button->isHidden(), tabs[t].shown);
            if (tabs[t].shown) EXPECT_EQ(button->geometry(), tabs[t].rect);
        }
        EXPECT_TRUE(w->sideTabButton(CAulinMainWindow::SIDE_TAB_GROUP_ROOM)->isHidden());
        // Only the chat tab's width counts, not its x: a tab 100 px wide puts the badge at 65
        // wherever the tab stands.
        EXPECT_EQ(w->unreadChatBadge()->pos(), QPoint(chat.rect.width() / 2 + 15, 5));

        // A student starts on the chat, the others on the student list.
        EXPECT_EQ(w->currentSideTab(), student ? int(CAulinMainWindow::SIDE_TAB_CHAT)
                                               : int(CAulinMainWindow::SIDE_TAB_STUDENT_INFO));
        EXPECT_EQ(w->chatWidget()->isHidden(), !student);
        EXPECT_EQ(w->studentListWidget()->isHidden(), student);
        // The underline sits 2 px above the bar's bottom, under the current tab.
        QPushButton* current = w->sideTabButton(w->currentSideTab());
        // Centres a 14 px line under the tab: for x = 100 and width = 101 it starts at 143, using
        // integer division.
        EXPECT_EQ(w->tabIndicator()->geometry(),
                  QRect(current->x() + (current->width() - 14) / 2, 36 - 2 - 2, 14, 2));
        // A student's courseware waits for the started lesson.
        EXPECT_EQ(w->coursewareWidget()->isHidden(), student);
    }
    // Fails the run if no row met the short-window case, since the height checks would then have
    // proved little.
    EXPECT_GT(shortened, 0) << "no window shorter than its metrics: the screen's free area is larger";
}

// In the drill room the info and rank tabs go for both roles. A student shares the bar between
// chat and group room, while a teacher's chat takes all of it.
TEST_F(Layout, DrillRoomTabForms) {
    struct Row {
        const char* name;
        Role role;
        bool chatWhole;
        bool groupRoomTab;
    } rows[] = {
        {"student", Role::Student, false, true},
        {"teacher", Role::Teacher, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CAulinMainWindow* w = makeWindow(row.role, Lesson::Small);
        const int tw = w->sideTabBar()->width();
        const int half = qCeil(tw / 2.0);
        // The flag sits in a shared singleton, so it is on just for the one layout call and off
        // again before the next row builds its window.
        CGroupRoomManager::instance()->setInDrillRoom(true);
        w->layoutSideTabs();
        CGroupRoomManager::instance()->setInDrillRoom(false);
        QPushButton* chat = w->sideTabButton(CAulinMainWindow::SIDE_TAB_CHAT);
        QPushButton* room = w->sideTabButton(CAulinMainWindow::SIDE_TAB_GROUP_ROOM);
        EXPECT_TRUE(w->sideTabButton(CAulinMainWindow::SIDE_TAB_STUDENT_INFO)->isHidden());
        EXPECT_TRUE(w->sideTabButton(CAulinMainWindow::SIDE_TAB_CLASS_RANK)->isHidden());
        EXPECT_EQ(chat->geometry(), QRect(0, 0, row.chatWhole ? tw : half, 36));
        EXPECT_EQ(!room->isHidden(), row.groupRoomTab);
        if (row.groupRoomTab) EXPECT_EQ(room->geometry(), QRect(half, 0, tw - half, 36));
    }
}

// The theme must be applied in place: pointers taken before the change are compared afterwards, so
// a widget that was rebuilt would fail.
TEST_F(Layout, ThemeChangeRestylesTheSameWidgets) {
    CAulinMainWindow* w = makeWindow(Role::Teacher, Lesson::Small);
    QWidget* bar = w->sideTabBar();
    QLabel* name = w->courseNameLabel();
    QWidget* clock = w->courseClock();
    QPushButton* device = w->deviceButton();
    // A reference into the shared configuration, so these writes are what the window reads; the
    // fixture puts the old theme back.
    AppTheme& theme = CKtVoCore::instance()->m_appConfig.appTheme;
    theme.color2 = QStringLiteral("#123456");
    theme.textColorMedium = QStringLiteral("#abcdef");
    theme.lineColor = QStringLiteral("#fedcba");
    // Must follow the colour writes, as it is the call that carries them into the style sheets.
    w->onAppThemeColorChanged();
    EXPECT_EQ(w->sideTabBar(), bar);
    EXPECT_EQ(w->courseNameLabel(), name);
    EXPECT_EQ(w->courseClock(), clock);
    EXPECT_EQ(w->deviceButton(), device);
    // The three test colours differ, so each match shows which theme field reached which widget.
    EXPECT_TRUE(bar->styleSheet().contains(QStringLiteral("#123456")));
    EXPECT_TRUE(name->styleSheet().contains(QStringLiteral("#abcdef")));
    EXPECT_TRUE(w->courseClockLabel()->styleSheet().contains(QStringLiteral("#abcdef")));
    EXPECT_TRUE(clock->styleSheet().contains(QStringLiteral("#fedcba")));
    EXPECT_TRUE(device->styleSheet().contains(QStringLiteral("#abcdef")));
}

TEST_F(Layout, PraiseAllTakesOneClickPerSecond) {
    CAulinMainWindow* w = makeWindow(Role::Teacher, Lesson::Small);
    // Has to exist before the clicks, since the handler's log line is what gets counted.
    KtVoTest::LogCapture log;
    w->praiseAllButton()->click();
    // Follows the first click with no wait between, so it falls within the same second and must be
    // dropped.
    w->praiseAllButton()->click();
    EXPECT_EQ(log.count(QStringLiteral("onBtPraiseAllClicked")), 1);
}

TEST_F(Layout, RightColumnFollowsTheWorkOrderStripOffset) {
    CAulinMainWindow* w = makeWindow(Role::Student, Lesson::Small);
    const QRect before = w->sideTabBar()->geometry();
    // A student starts on the chat, so moving to the rank tab first makes a fall-back to the
    // starting tab visible after the new layout.
    w->onBtSwitchToClassSortClicked();
    w->layoutRightColumn();
    EXPECT_EQ(w->sideTabBar()->geometry(), before);
    // The tab shown before is shown again.
    EXPECT_EQ(w->currentSideTab(), int(CAulinMainWindow::SIDE_TAB_CLASS_RANK));
    EXPECT_FALSE(w->classSortListWidget()->isHidden());
    EXPECT_TRUE(w->chatWidget()->isHidden());
}

// No text of the classroom's bars, tabs and panels is cut at the theme's
// fonts, for every face on both screens.
TEST_F(Layout, EveryTextFitsItsPlace) {
    for (const LayoutRow& row : layoutRows()) {
        SCOPED_TRACE(row.name);
        CAulinMainWindow* w = makeLayoutWindow(row);
        // The window is shown and exposed first, so that texts are measured with final fonts and
        // sizes.
        w->show();
        QTest::qWaitForWindowExposed(w);
        // Comparing with an empty list makes a failure print the texts that were cut.
        EXPECT_EQ(WidgetTest::clippedTexts(w), QStringList());
    }
}
