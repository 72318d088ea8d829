// Looks on the shared X display (CJK font): the timer in each of its states
// and the roster with a page of rows and an open filter menu; sampled
// colours, screenshots in test-output.
#include "toolstest.h"

#include "cmusterrostermanager.h"
#include "combolabel.h"
#include "ctimermanager.h"
#include "widgettest.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

using namespace ClassroomTest;
using namespace ToolsTest;

namespace {

StudentStatise xvfbStudent(int i) {
    static const char* const signs[] = {"PUNCTUAL_SIGN_ON", "LATE_SIGN_ON", "NO_SIGN_ON"};
    static const char* const devices[] = {"QT_PC", "IPAD", "ANDROID", "QT_MAC", "APPLET"};
    StudentStatise s;
    s.name = QStringLiteral("学生%1号").arg(i + 1);
    s.online = i % 4 != 3;
    s.signOnState = QString::fromLatin1(signs[i % 3]);
    s.praiseCount = i % 5;
    s.coinCount = 10 + 3 * i;
    s.examSubmitCount = 6 - i % 4;
    s.examCorrectCount = 3 - i % 3;
    s.version = i % 5 == 4 ? QStringLiteral("X_UNKNOWN") : QStringLiteral("2.3.%1").arg(i % 3);
    s.shouldUpgradeVersion = i % 3 == 1;
    s.ua = QString::fromLatin1(devices[i % 5]);
    return s;
}

class ToolsXvfb : public ToolsFixture {};

}  // namespace

TEST_F(ToolsXvfb, TimerInEachState) {
    KTVO_ON_X_DISPLAY();
    CAulinMainWindow* w = makeWindow(Role::Teacher, Lesson::Small, false);
    w->show();
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return w->isVisible(); }));
    w->onUserTimer();
    CTimerManager::Window* timer = CTimerManager::instance()->window();
    ASSERT_NE(timer, nullptr);
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return timer->isVisible(); }));
    struct Row {
        const char* name;
        std::function<void()> bring;
        const char* button;  // on the page shown
        QColor digits;
    } rows[] = {
        {"editing", [&] {}, "start_button", Qt::white},
        {"running",
         [&] {
             timer->setSeconds(137);
             timer->run();
         },
         "pause_button", Qt::white},
        {"paused",
         [&] {
             timer->setSeconds(90);
             timer->pause();
         },
         "continue_button", Qt::white},
        {"last 5 s",
         [&] {
             timer->setSeconds(5);
             timer->run();
         },
         "pause_cancel_button", QColor(239, 76, 79)},
        {"done", [&] { CTimerManager::instance()->onTimerComplete(); }, "restart_button",
         QColor(239, 76, 79)},
    };
    QList<QImage> shots;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        r.bring();
        WidgetTest::flushEvents();
        const QImage shot = timer->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shot.size(), QSize(250, 276) * timer->devicePixelRatioF());
        // The dark body, its digits' colour and the page's button.
        EXPECT_GT(WidgetTest::pixelsNear(shot, QRect(0, 60, 250, 150), QColor(69, 69, 69), 4),
                  2000);
        QLabel* seconds = timer->findChildren<QLabel*>(QStringLiteral("content-label")).last();
        const QRect digit(seconds->mapTo(timer, QPoint(0, 0)), seconds->size());
        EXPECT_GT(WidgetTest::pixelsNear(shot, digit, r.digits, 40), 20);
        QPushButton* b = button(timer, r.button);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->isVisible());
        shots.append(shot);
    }
    // The red button of the last page.
    const QRect start(button(timer, "restart_button")->mapTo(timer, QPoint(0, 0)),
                      button(timer, "restart_button")->size());
    EXPECT_GT(WidgetTest::pixelsNear(shots.last(), start, QColor(239, 76, 79), 10), 500);
    WidgetTest::keepScreenshot(WidgetTest::stacked(shots), QStringLiteral("tools_timer_states"));
}

TEST_F(ToolsXvfb, RosterWithRowsAndAnOpenMenu) {
    KTVO_ON_X_DISPLAY();
    CAulinMainWindow* w = makeWindow(Role::Teacher, Lesson::Small, false);
    w->show();
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return w->isVisible(); }));
    w->showMusterRoster(true);
    CMusterRosterManager::Window* roster = CMusterRosterManager::instance()->window();
    ASSERT_NE(roster, nullptr);
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return roster->isVisible(); }));
    // A first page of three, as the server sends it.
    MusterRosterInfo info;
    info.stuCount = 24;
    info.onlineStuCount = 18;
    info.signOnCount = 15;
    info.examCount = 6;
    info.totalPage = 3;
    for (const char* name : {"王老师", "李老师"}) {
        TutorInfo t;
        t.userId = QStringLiteral("tu-%1").arg(info.tutors.size() + 1);
        t.name = QString::fromUtf8(name);
        info.tutors.append(t);
    }
    for (int i = 0; i < 8; ++i) info.studentStatises.append(xvfbStudent(i));
    roster->updateMusterRosterDetail(info);
    WidgetTest::flushEvents();
    EXPECT_EQ(roster->findChild<QLabel*>(QStringLiteral("muster_page"))->text(),
              QStringLiteral("第 1/3 页"));
    EXPECT_EQ(roster->rosterList()->count(), 8);

    // The device menu open under its caption, painted over the form.
    CComboLabel* devices = roster->findChild<CComboLabel*>(QStringLiteral("header_device"));
    ASSERT_NE(devices, nullptr);
    QImage sheet;
    QRect menuArea;
    QTimer::singleShot(0, devices, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        WidgetTest::waitUntil([&] { return menu->isVisible(); });
        WidgetTest::flushEvents();
        sheet = WidgetTest::painted(roster).convertToFormat(QImage::Format_RGB32);
        menuArea = QRect(roster->mapFromGlobal(menu->mapToGlobal(QPoint(0, 0))), menu->size());
        QPainter painter(&sheet);
        painter.drawImage(menuArea.topLeft(), WidgetTest::painted(menu));
        painter.end();
        menu->close();
    });
    devices->onShowSelectMenu(true);
    ASSERT_FALSE(sheet.isNull());
    // The dark form, green and grey status dots, the menu's own darker fill.
    EXPECT_GT(WidgetTest::pixelsNear(sheet, QRect(0, 0, 678, 456), QColor(69, 69, 69), 4), 100000);
    EXPECT_GT(WidgetTest::pixelsNear(sheet, sheet.rect(), QColor(67, 181, 113), 12), 50);
    EXPECT_GT(WidgetTest::pixelsNear(sheet, sheet.rect(), QColor(104, 104, 104), 12), 20);
    EXPECT_GT(WidgetTest::pixelsNear(sheet, menuArea, QColor(49, 49, 49), 6), 1000);
    WidgetTest::keepScreenshot(sheet, QStringLiteral("tools_roster_menu"));
}
