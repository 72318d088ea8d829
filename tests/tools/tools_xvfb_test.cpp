// Looks on the shared X display (CJK font): the timer in each of its states,
// the roster with a page of rows and an open filter menu, the red packets
// dialog's pages, the one-student pop-up, the praise menu over a tile and the
// light red-packet windows, the goods windows, the student bar (with a mark
// posted from a real grab) and its skin chooser; sampled colours, no text cut
// anywhere, screenshots in test-output.
#include "redpacketstest.h"

#include "ccameradisplaywidget.h"
#include "ccamerahoverpraisearrowwidget.h"
#include "cmusterrostermanager.h"
#include "cnodataarrowwidget.h"
#include "cprisebtn.h"
#include "credpacketshistorydialog.h"
#include "credpacketsmenu.h"
#include "credpacketsuserwidget.h"
#include "cspecificredpackets.h"
#include "csendredpacketsdialog.h"
#include "combolabel.h"
#include "cpopupselectwidget.h"
#include "cspugoodsboxwidget.h"
#include "cspumanager.h"
#include "cspusettingwidget.h"
#include "cspushopwindowwidget.h"
#include "csputoolwidget.h"
#include "crandomselectionmanager.h"
#include "crandomselector.h"
#include "cskinitem.h"
#include "cskinpeelerwidget.h"
#include "cstudenttoolswidget.h"
#include "handsanimationbutton.h"
#include "iconbutton.h"
#include "ctimermanager.h"
#include "limitmoveposwidget.h"
#include "toolcontrolwidget.h"
#include "session/ktvocore.h"
#include "widgettest.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSequentialAnimationGroup>
#include <QTimer>

using namespace ClassroomTest;
using namespace ToolsTest;

namespace {

// Builds a roster row from its index alone, so the picture is the same on each run. The fields
// cycle with different periods: i = 4 gives 学生5号, online, LATE_SIGN_ON, 4 praises, 22 coins, 6
// submitted, 2 correct, version X_UNKNOWN, an upgrade due and the device APPLET. Indexes 0 to 4
// already meet every sign-on state and every device.
StudentStatise xvfbStudent(int i) {
    static const char* const signs[] = {"PUNCTUAL_SIGN_ON", "LATE_SIGN_ON", "NO_SIGN_ON"};
    static const char* const devices[] = {"QT_PC", "IPAD", "ANDROID", "QT_MAC", "APPLET"};
    StudentStatise s;
    s.name = QStringLiteral("学生%1号").arg(i + 1);
    // Every fourth student is offline: among the eight rows used below, those with i = 3 and i =
    // 7. Without them the grey status dot would have no row to show on.
    s.online = i % 4 != 3;
    s.signOnState = QString::fromLatin1(signs[i % 3]);
    s.praiseCount = i % 5;
    s.coinCount = 10 + 3 * i;
    // Submitted stays within 3 to 6 and correct within 1 to 3, so a row never claims more correct
    // answers than submissions.
    s.examSubmitCount = 6 - i % 4;
    s.examCorrectCount = 3 - i % 3;
    s.version = i % 5 == 4 ? QStringLiteral("X_UNKNOWN") : QStringLiteral("2.3.%1").arg(i % 3);
    s.shouldUpgradeVersion = i % 3 == 1;
    s.ua = QString::fromLatin1(devices[i % 5]);
    return s;
}

class ToolsXvfb : public RedPacketsFixture {};

// The widget with `over` (a window of its own, shown) painted on it where it
// shows; the area it took, in the sheet.
QImage withWindowOver(QWidget* base, QWidget* over, QRect* area) {
    // A window of its own is not part of what the base paints, so the two are painted apart and
    // laid together. The position goes through global coordinates, as the two windows share no
    // parent coordinate system.
    QImage sheet = WidgetTest::painted(base).convertToFormat(QImage::Format_RGB32);
    *area = QRect(base->mapFromGlobal(over->mapToGlobal(QPoint(0, 0))), over->size());
    QPainter painter(&sheet);
    painter.drawImage(area->topLeft(), WidgetTest::painted(over));
    return sheet;
}

}  // namespace

// Takes one timer window through a table of states. Each row brings the state about, names the
// button its page must show and gives the colour of the digits. The rows share the window, so each
// starts from what the row before left, and the order is part of the test.
TEST_F(ToolsXvfb, TimerInEachState) {
    KTVO_ON_X_DISPLAY();
    CAulinMainWindow* w = makeWindow(Role::Teacher, Lesson::Small, false);
    w->show();
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return w->isVisible(); }));
    // The timer is opened through the main window's own slot; the manager has a window to hand out
    // only after that.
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
             // Five seconds is enough for the red digits and for a different button,
             // pause_cancel_button, where 137 seconds running shows white digits and pause_button.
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
        // Lets the layout and repaint caused by the state change finish before the picture is
        // taken.
        WidgetTest::flushEvents();
        const QImage shot = timer->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // grab gives device pixels, so the logical 250 by 276 is scaled by the display's ratio: at
        // a ratio of 2 the shot is 500 by 552.
        ASSERT_EQ(shot.size(), QSize(250, 276) * timer->devicePixelRatioF());
        // The dark body, its digits' colour and the page's button.
        EXPECT_GT(WidgetTest::pixelsNear(shot, QRect(0, 60, 250, 150), QColor(69, 69, 69), 4),
                  2000);
        // Several labels carry this object name; the last one found is the one sampled for the
        // digits' colour.
        QLabel* seconds = timer->findChildren<QLabel*>(QStringLiteral("content-label")).last();
        const QRect digit(seconds->mapTo(timer, QPoint(0, 0)), seconds->size());
        // Glyph edges are blended with the background, hence the wide tolerance of 40 and the low
        // count of 20 pixels.
        EXPECT_GT(WidgetTest::pixelsNear(shot, digit, r.digits, 40), 20);
        QPushButton* b = button(timer, r.button);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->isVisible());
        EXPECT_EQ(WidgetTest::clippedTexts(timer), QStringList());
        shots.append(shot);
    }
    // The red button of the last page.
    const QRect start(button(timer, "restart_button")->mapTo(timer, QPoint(0, 0)),
                      button(timer, "restart_button")->size());
    // The loop ended on the done row, so the last shot is the one with restart_button on it.
    EXPECT_GT(WidgetTest::pixelsNear(shots.last(), start, QColor(239, 76, 79), 10), 500);
    WidgetTest::keepScreenshot(WidgetTest::stacked(shots), QStringLiteral("tools_timer_states"));
}

// Fills the roster with one page of rows and photographs it with the device menu open. The menu
// has to be caught from inside the call that opens it, which is why the picture is taken in a
// timer callback and checked afterwards.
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
        // The id is made before the append, so the size is still that of the earlier entries: the
        // tutors get tu-1 and tu-2.
        t.userId = QStringLiteral("tu-%1").arg(info.tutors.size() + 1);
        t.name = QString::fromUtf8(name);
        info.tutors.append(t);
    }
    // Eight rows agree with the figures above: 24 students over 3 pages. No page number is set on
    // info, so the 1 in the label is where the roster starts.
    for (int i = 0; i < 8; ++i) info.studentStatises.append(xvfbStudent(i));
    roster->updateMusterRosterDetail(info);
    WidgetTest::flushEvents();
    EXPECT_EQ(roster->findChild<QLabel*>(QStringLiteral("muster_page"))->text(),
              QStringLiteral("第 1/3 页"));
    EXPECT_EQ(roster->rosterList()->count(), 8);
    EXPECT_EQ(WidgetTest::clippedTexts(roster), QStringList());

    // The device menu open under its caption, painted over the form.
    CComboLabel* devices = roster->findChild<CComboLabel*>(QStringLiteral("header_device"));
    ASSERT_NE(devices, nullptr);
    QImage sheet;
    QRect menuArea;
    // Queued before the menu is opened, because nothing pumps events between onShowSelectMenu and
    // the check on sheet: the callback must fire while that call is still running. It takes the
    // picture and then closes the menu, which lets the call return.
    QTimer::singleShot(0, devices, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // With no popup active the sheet stays null, and the ASSERT after the call reports it.
        if (!menu) return;
        WidgetTest::waitUntil([&] { return menu->isVisible(); });
        WidgetTest::flushEvents();
        sheet = WidgetTest::painted(roster).convertToFormat(QImage::Format_RGB32);
        // The menu is a top-level window, so its corner is brought into the roster's coordinates
        // by way of the screen. The same rectangle later limits the search for the menu's darker
        // fill.
        menuArea = QRect(roster->mapFromGlobal(menu->mapToGlobal(QPoint(0, 0))), menu->size());
        QPainter painter(&sheet);
        painter.drawImage(menuArea.topLeft(), WidgetTest::painted(menu));
        // Ends painting before the callback closes the menu and the sheet is read outside.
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

// The send page as a lucky and as an ordinary packet, its subject list open
// and its amount tip, then the history page with rows and its pager.
TEST_F(ToolsXvfb, RedPacketsPages) {
    // Follows one dialog through five pictures: lucky packet, ordinary packet, subject list,
    // amount tip and history page. Each step builds on the dialog as the step before left it.
    KTVO_ON_X_DISPLAY();
    CAulinMainWindow* w = makeWindow(Role::Teacher, Lesson::Small, false);
    w->show();
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return w->isVisible(); }));
    CRedPacketsDialog* d = openDialog();
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return d->isVisible(); }));
    raiseOpening(3, 5,
                 {{"WHOLE", 30}, {"EXAM_RECENT_CORRECT", 12}, {"EXAM_CORRECT_RATE_100", 8},
                  {"EXAM_CORRECT_RATE_80", 10}});
    const QRect body(10, 10, 480, 400);  // inside the shadow margin
    // Only the corner comes from the widget; the size is fixed at 146 by 40, or 5840 pixels. The
    // 3000 red ones asked for below leave room for the caption and the rounded corners.
    const QRect send(child<QWidget>(d, "send_button")->mapTo(d, QPoint(0, 0)),
                     QSize(146, 40));
    QList<QImage> shots;

    WidgetTest::flushEvents();
    shots << WidgetTest::painted(d).convertToFormat(QImage::Format_RGB32);
    // The dark body, the red send button, the luck mark's orange.
    EXPECT_GT(WidgetTest::pixelsNear(shots.last(), body, QColor(0x45, 0x45, 0x45), 4), 100000);
    EXPECT_GT(WidgetTest::pixelsNear(shots.last(), send, QColor(0xEF, 0x4F, 0x4C), 6), 3000);
    EXPECT_EQ(WidgetTest::clippedTexts(d), QStringList());

    // The slot is called directly to turn the lucky packet into an ordinary one. An amount is then
    // typed, so that the total line has a figure whose orange can be sampled.
    d->onRedpacketTypeChanged();
    d->moneyEdit()->setText(QStringLiteral("3"));
    WidgetTest::flushEvents();
    shots << WidgetTest::painted(d).convertToFormat(QImage::Format_RGB32);
    const QRect total(child<QWidget>(d, "total_label")->mapTo(d, QPoint(0, 0)), QSize(280, 25));
    EXPECT_GT(WidgetTest::pixelsNear(shots.last(), total, QColor(0xFF, 0x9B, 0x1A), 40), 10);

    d->onBtSelectTypeClicked();
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return d->popup()->isVisible(); }));
    WidgetTest::flushEvents();
    QRect popupArea;
    // The subject list is a window of its own and would be missing from the dialog's picture. Of
    // its 270 by 120, or 32400 pixels, at least 20000 must be the dark fill, the rest being left
    // to text and borders.
    shots << withWindowOver(d, d->popup(), &popupArea);
    EXPECT_EQ(popupArea.size(), QSize(270, 120));
    EXPECT_GT(WidgetTest::pixelsNear(shots.last(), popupArea, QColor(0x31, 0x31, 0x31), 4), 20000);
    d->popup()->hide();

    d->moneyEdit()->setText(QStringLiteral("9"));
    d->onBtSendClicked();
    // The tip must be up as soon as the send slot returns, with no wait. The check covers both a
    // tip never made and one left hidden, since it is dereferenced below.
    ASSERT_TRUE(d->amountTip() && d->amountTip()->isVisible());
    WidgetTest::flushEvents();
    QRect tipArea;
    shots << withWindowOver(d, d->amountTip(), &tipArea);
    EXPECT_GT(WidgetTest::pixelsNear(shots.last(), tipArea, Qt::black, 4), 300);

    child<QPushButton>(d, "history_tab")->click();
    // Handed over by pointer with the raised event; the test neither deletes it nor touches it
    // afterwards.
    auto* packets = new QList<RedPacketsInfo>();
    for (int i = 0; i < 4; ++i) {
        RedPacketsInfo p;
        p.seq = 40 + i;
        // The times are milliseconds, so a step of 420000 puts the packets seven minutes apart and
        // gives each time button its own caption.
        p.ts = 1700000000000 + i * 420000;
        p.redPacketType = i == 1 ? QStringLiteral("EQUALITY") : QStringLiteral("RANDOM");
        packets->append(p);
    }
    raise(SignalEventType::RED_PACKET_LIST_ACK, QString(), 0, packets);
    // The totals are set by hand and not summed from the rows: the six rows below hold 3 to 8
    // coins, 33 together, while grabCoinAmount is 61. Page 2 of 3 has a neighbour on both sides,
    // and the label must read 2/3页.
    auto* page = new RedPacketResultsPage();
    page->grabStuCount = 12;
    page->awardStuCount = 30;
    page->grabCoinAmount = 61;
    page->awardCoinAmount = 150;
    page->pageNum = 2;
    page->totalPage = 3;
    // The third name is much longer than the others, so the empty clippedTexts result below also
    // covers a name that strains its column.
    const char* names[] = {"王小明", "李华", "张伟同学的名字很长很长", "赵敏", "陈晨", "刘洋"};
    for (int i = 0; i < 6; ++i) {
        RedPacketResults r;
        r.username = QString::fromUtf8(names[i]);
        r.grabTS = 1700000000000 + i * 7000;
        r.grabCoin = 3 + i;
        // One row alone, the second, carries the best-luck mark.
        r.bestLuck = i == 1;
        page->results.append(r);
    }
    raise(SignalEventType::RED_PACKET_INFO_ACK, QString(), 0, page);
    WidgetTest::flushEvents();
    shots << WidgetTest::painted(d).convertToFormat(QImage::Format_RGB32);
    // isVisibleTo asks whether the bar would show whenever the dialog does, so the answer does not
    // depend on the dialog being on screen at that moment.
    EXPECT_TRUE(child<QWidget>(d, "pager_bar")->isVisibleTo(d));
    EXPECT_EQ(labelText(d, "page_label"), QStringLiteral("2/3页"));
    EXPECT_EQ(WidgetTest::clippedTexts(d), QStringList());
    // The green counts, the checked time button's grey.
    EXPECT_GT(WidgetTest::pixelsNear(shots.last(), body, QColor(0x44, 0xD2, 0x7D), 40), 20);
    EXPECT_GT(WidgetTest::pixelsNear(shots.last(), body, QColor(0x6A, 0x6A, 0x6A), 4), 600);
    WidgetTest::keepScreenshot(WidgetTest::stacked(shots), QStringLiteral("tools_red_packets"));
}

// The one-student pop-up, the praise menu under a tile's praise button, the
// light menu with its no-data bubble, and both light dialogs with rows.
TEST_F(ToolsXvfb, OneStudentPraiseAndLightRedPackets) {
    KTVO_ON_X_DISPLAY();
    CAulinMainWindow* w = makeWindow(Role::Teacher, Lesson::Small, false);
    // A fixed size keeps the points used below inside the window, such as the menu's corner at
    // (700, 300).
    w->resize(1280, 720);
    w->show();
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return w->isVisible(); }));
    CKtVoCore::instance()->m_courseInfo.stuCount = 25;
    QList<QImage> shots;

    // Held in a QPointer, since the popup may go away by itself; the wait then sees null and not a
    // dangling pointer. The anchor and the bounding rectangle are both in screen coordinates.
    QPointer<CSpecificRedPackets> popup = CSpecificRedPackets::showPopup(
        w, QStringLiteral("s1"), QStringLiteral("奖励王小明"), w->mapToGlobal(QPoint(200, 200)),
        QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return popup && popup->isVisible(); }));
    raise(SignalEventType::SPECIFIC_RED_PACKET_STATE_ACK, QStringLiteral("60"), 3);
    popup->coinEdit()->setText(QStringLiteral("5"));
    WidgetTest::flushEvents();
    QRect area;
    shots << withWindowOver(w, popup, &area);
    // The dark body and the red send button.
    EXPECT_GT(WidgetTest::pixelsNear(shots.last(), area, QColor(69, 69, 69), 4), 20000);
    EXPECT_GT(WidgetTest::pixelsNear(shots.last(), area, QColor(0xEF, 0x4F, 0x4C), 8), 1000);
    EXPECT_EQ(WidgetTest::clippedTexts(popup), QStringList());
    // If the popup has already gone, data() is null and the delete does nothing. Otherwise it is
    // removed here so that it cannot cover the later windows.
    delete popup.data();

    KtUserInfo student;
    student.userId = QStringLiteral("s2");
    student.name = QStringLiteral("李华");
    student.role = QStringLiteral("STUDENT");
    auto* tile = new CCameraDisplayWidget(1, 0, student, w, w);
    tile->move(100, 120);
    tile->show();
    ASSERT_TRUE(tile->praisePopup());
    CCameraHoverPraiseArrowWidget* menu = tile->praisePopup();
    // Without a praise button the menu hangs from the tile itself. The cast gives both branches a
    // common type, which the conditional operator needs.
    const QWidget* anchor = tile->praiseButton() ? static_cast<QWidget*>(tile->praiseButton()) : tile;
    // Centres the menu on x = 39 of the anchor, 24 pixels below its top. A menu 100 wide would
    // start at 39 - 50 = -11, a little to the left of the anchor.
    menu->move(anchor->mapToGlobal(QPoint(39 - menu->width() / 2, 24)));
    menu->show();
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return menu->isVisible(); }));
    WidgetTest::flushEvents();
    shots << withWindowOver(w, menu, &area);
    EXPECT_GT(WidgetTest::pixelsNear(shots.last(), area, QColor(69, 69, 69), 2), 4000);
    // The flower's pink.
    EXPECT_GT(WidgetTest::pixelsNear(shots.last(), area, QColor(0xFF, 0x5C, 0x8A), 30), 50);
    // The menu was fetched from the tile, so it is put away first and not used again once the tile
    // is deleted.
    menu->hide();
    delete tile;

    QPointer<CRedPacketsMenu> packets = new CRedPacketsMenu(false, w);
    packets->move(w->mapToGlobal(QPoint(700, 300)));
    packets->show();
    // An empty list is what makes the hover below bring up the no-data bubble.
    raise(SignalEventType::RED_PACKET_LIST_ACK, QString(), 0, new QList<RedPacketsInfo>());
    // Stands in for moving the pointer over the button. sendEvent delivers at once and does not
    // take ownership, so the event may live on the stack, and the bubble can be checked on the
    // very next line.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(packets->historyButton(), &enter);
    ASSERT_TRUE(packets->noDataBubble() && packets->noDataBubble()->isVisible());
    WidgetTest::flushEvents();
    QRect bubbleArea;
    QImage sheet = withWindowOver(w, packets, &area);
    {
        // The inner block ends the painter before the sheet is copied into shots. QImage shares
        // its data between copies, so painting should be over by then. The bubble's pos is a
        // screen position, as it is a window of its own.
        QPainter painter(&sheet);
        bubbleArea = QRect(w->mapFromGlobal(packets->noDataBubble()->pos()), packets->noDataBubble()->size());
        painter.drawImage(bubbleArea.topLeft(), WidgetTest::painted(packets->noDataBubble()));
    }
    shots << sheet;
    EXPECT_GT(WidgetTest::pixelsNear(sheet, bubbleArea, Qt::white, 2), 5000);
    delete packets.data();

    auto* send = new CSendRedPacketsDialog(w);
    send->showMsgBox();
    raise(SignalEventType::RED_PACKET_STATE_ACK, QStringLiteral("5"), 3);
    send->subjectButton(1)->click();
    raise(SignalEventType::INTERACT_SUBJECT_TARGET_USER_ACK, QString(), 12);
    // Visibility is awaited only after the answers have been raised, so a dialog that holds back
    // until it has its data passes as well.
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return send->isVisible(); }));
    WidgetTest::flushEvents();
    shots << WidgetTest::painted(send).convertToFormat(QImage::Format_RGB32);
    const QRect sendBody(10, 10, 580, 285);
    // The body is 580 by 285, or 165300 pixels, and well over half of it must be plain white.
    EXPECT_GT(WidgetTest::pixelsNear(shots.last(), sendBody, Qt::white, 2), 100000);
    // The chosen subject's red text and border, the red send button.
    EXPECT_GT(WidgetTest::pixelsNear(shots.last(), sendBody, QColor(0xEF, 0x4C, 0x4F), 20), 2000);
    EXPECT_EQ(WidgetTest::clippedTexts(send), QStringList());
    delete send;

    auto* history = new CRedPacketsHistoryDialog(w);
    history->showMsgBox();
    raise(SignalEventType::RED_PACKET_LIST_ACK, QString(), 0, newPackets(3, 1700000000000));
    auto* page = newPage(1, 1, 4, 1700000000000);
    // Changed before the page is handed over with the event. The index needs at least three rows
    // in the page; the long name again tests for cut text.
    page->results[2].username = QStringLiteral("一个名字很长很长的同学啊");
    raise(SignalEventType::RED_PACKET_INFO_ACK, QString(), 0, page);
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return history->isVisible(); }));
    ASSERT_EQ(history->userRows().size(), 4);
    WidgetTest::flushEvents();
    shots << WidgetTest::painted(history).convertToFormat(QImage::Format_RGB32);
    // The rows' grey pills and their gold coins.
    EXPECT_GT(WidgetTest::pixelsNear(shots.last(), QRect(10, 10, 450, 285), QColor(232, 232, 232), 2), 8000);
    EXPECT_GT(WidgetTest::pixelsNear(shots.last(), QRect(10, 10, 450, 285), QColor(0xF5, 0xA6, 0x23), 30), 300);
    EXPECT_EQ(WidgetTest::clippedTexts(history), QStringList());
    delete history;
    WidgetTest::keepScreenshot(WidgetTest::stacked(shots), QStringLiteral("tools_light_red_packets"));
}

// The goods windows: the shop window and the goods box (their pages are the
// recorder's blank views, so the masks show), the box's arrow toward the
// goods button at 120 %, and the setting popup.
TEST_F(ToolsXvfb, GoodsWindowsButtonAndPopup) {
    // Opens the goods windows together and lays them side by side on one sheet, with each window's
    // mask applied by hand, because a widget painted into an image is not cut by its mask.
    KTVO_ON_X_DISPLAY();
    CAulinMainWindow* w = makeWindow(Role::Teacher, Lesson::Small, false);
    w->show();
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return w->isVisible(); }));
    CSpuManager* spu = CSpuManager::instance();
    spu->setSpuList({11, 12});
    spu->switchSpuTool(true, QRect(w->mapToGlobal(QPoint(120, 60)), QSize(700, 460)));
    auto* button = spu->spuTool();
    ASSERT_TRUE(button);
    // The pulse is paused before the scale is set; a running animation would go on changing the
    // button and the picture would differ from run to run.
    button->pulse()->pause();
    button->setAnimationScale(1.2);
    spu->showGoodsBox();
    spu->showSpuSetting(QRect(w->mapToGlobal(QPoint(500, 560)), QSize(40, 40)));
    spu->showShopWindow();
    WidgetTest::flushEvents();
    // The order matters: areas is filled in step with this list and read by index below, with 0
    // the shop window, 1 the goods box, 2 the setting popup and 3 the button.
    const QList<QWidget*> parts{spu->shopWindow(), spu->goodsBox(), spu->spuSetting(), button};
    // The pixel next to the box's top left corner must be masked out, so the box is not a plain
    // rectangle.
    EXPECT_FALSE(spu->goodsBox()->mask().contains(QPoint(1, 1)));
    int width = 0, height = 0;
    for (QWidget* part : parts) {
        ASSERT_TRUE(part);
        // The sheet is as wide as all parts with a gap of 10 after each, and as high as the
        // tallest.
        width += part->width() + 10;
        height = std::max(height, part->height());
    }
    QImage sheet(width, height, QImage::Format_RGB32);
    // The ground is far from each sampled colour: the popup's 69 with a tolerance of 4 reaches
    // down to 65, so these 30s never count.
    sheet.fill(QColor(30, 30, 30));
    QPainter painter(&sheet);
    int x = 0;
    QList<QRect> areas;
    for (QWidget* part : parts) {
        QImage look = WidgetTest::painted(part);
        // An empty mask means that none is set and the whole widget shows. Clipping to it would
        // paint nothing, so such a part is drawn unclipped.
        if (!part->mask().isEmpty()) {
            // What the window manager would cut away stays the sheet's ground;
            // the page (blank here) is shown as a light grey inside the mask.
            painter.setClipRegion(part->mask().translated(x, 0));
            painter.fillRect(QRect(x, 0, part->width(), part->height()), QColor(225, 225, 225));
        }
        // Drawn while the clip is still on, so the mask cuts the widget's own picture too. The
        // clip is then dropped, or the next part would be confined to this one's outline.
        painter.drawImage(x, 0, look);
        painter.setClipping(false);
        // For the arrow, the check below narrows areas[1] to its left 8 pixels: with a box 300
        // wide the right edge moves by 8 - 300 = -292.
        areas.append(QRect(x, 0, part->width(), part->height()));
        x += part->width() + 10;
    }
    painter.end();
    // The box's arrow, the popup's dark fill, the goods button's red bag.
    EXPECT_GT(WidgetTest::pixelsNear(sheet, areas[1].adjusted(0, 0, 8 - areas[1].width(), 0),
                                     QColor(253, 253, 253), 6),
              10);
    EXPECT_GT(WidgetTest::pixelsNear(sheet, areas[2], QColor(69, 69, 69), 4), 10000);
    EXPECT_GT(WidgetTest::pixelsNear(sheet, areas[3], QColor(239, 76, 79), 12), 1500);
    EXPECT_EQ(WidgetTest::clippedTexts(spu->spuSetting()), QStringList());
    WidgetTest::keepScreenshot(sheet, QStringLiteral("tools_goods"));
}

// The random selection's picker for the class holder and for a student: the
// restored wheel, a spin caught mid-roll and the stop on the picked name.
TEST_F(ToolsXvfb, RandomSelectionPickerByRole) {
    KTVO_ON_X_DISPLAY();
    const QStringList names = {QStringLiteral("张小明"), QStringLiteral("李华"),
                               QStringLiteral("王芳芳"), QStringLiteral("赵一")};
    QList<QImage> shots;
    // Both roles go through the same steps on the same singletons; what differs is the picker's
    // height and whether its step button is enabled.
    for (Role role : {Role::Teacher, Role::Student}) {
        SCOPED_TRACE(int(role));
        CAulinMainWindow* w = makeWindow(role, Lesson::Small, false);
        CKtVoCore::instance()->m_courseInfo.progress = QStringLiteral("IN_LESSON");
        w->show();
        ASSERT_TRUE(WidgetTest::waitUntil([&] { return w->isVisible(); }));
        // Makes a new object for each event, since each is passed on by pointer. An empty name
        // also leaves the id empty, meaning that nobody is picked yet; any other name gets the id
        // s-3.
        auto info = [&](const QString& name) {
            auto* i = new RandomSelectionInfo;
            i->selectorOpen = true;
            i->selectorUserAllNames = names;
            i->selectorUser.userId = name.isEmpty() ? QString() : QStringLiteral("s-3");
            i->selectorUser.name = name;
            i->selectorUser.online = true;
            return i;
        };
        // The picker is not opened by the test but by this event, with selectorOpen set and no
        // student chosen.
        inject(SignalEventType::CURRENT_SELECTOR, QString(), 0, info(QString()));
        CRandomSelectionManager::Window* p = CRandomSelectionManager::instance()->window();
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(WidgetTest::waitUntil([&] { return p->isVisible(); }));
        const int height = role == Role::Teacher ? 227 : 190;
        CRandomSelector* wheel = p->selector();
        // The wheel's rows are taken as 26 high, so the middle one starts at y = 26.
        const QRect middle(wheel->mapTo(p, QPoint(0, 26)), QSize(179, 26));
        auto shoot = [&](const char* what) {
            WidgetTest::flushEvents();
            const QImage shot = p->grab().toImage().convertToFormat(QImage::Format_RGB32);
            EXPECT_EQ(shot.size(), QSize(250, height) * p->devicePixelRatioF()) << what;
            EXPECT_GT(WidgetTest::pixelsNear(shot, QRect(0, 0, 250, 40), QColor(69, 69, 69), 4), 2000)
                << what;
            // A name in white in the wheel's middle row.
            EXPECT_GT(WidgetTest::pixelsNear(shot, middle, Qt::white, 60), 15) << what;
            EXPECT_EQ(WidgetTest::clippedTexts(p), QStringList()) << what;
            shots.append(shot);
        };
        shoot("restored");
        inject(SignalEventType::SELECTOR_BEGIN, QString(), 0, info(QString()));
        wheel->start();
        // The wheel is frozen 20 ms into its roll and its check timer is stopped. Otherwise the
        // event flush in shoot would let it roll on, and the picture would depend on the machine's
        // speed.
        wheel->animation()->pause();
        wheel->animation()->setCurrentTime(20);
        wheel->checkTimer()->stop();
        shoot("mid-spin");
        inject(SignalEventType::SELECTOR_STUDENT, QString(), 0, info(names.at(2)));
        QSequentialAnimationGroup* pull = p->handleAnimation();
        ASSERT_TRUE(pull);
        // The handle's animation is not played but moved by hand to 1300 ms, so the test need not
        // wait for it.
        pull->pause();
        pull->setCurrentTime(1300);
        // With the check timer stopped, its slot is called by hand until the wheel comes to rest.
        // The limit of 40 turns a wheel that never stops into a failed name check instead of a
        // hang.
        for (int i = 0; i < 40 && wheel->isSpinning(); ++i) wheel->onCheckTimeout();
        EXPECT_EQ(wheel->currentName(), names.at(2));
        // The holder's buttons come on with the stop.
        EXPECT_EQ(p->stepButton()->isEnabled(), role == Role::Teacher);
        // Puts the wheel exactly on its row, so the picked name lies in the middle strip that
        // shoot samples.
        wheel->setDeviation(0);
        shoot("picked");
        // Closes the picker so that the next role's event opens its own instead of finding this
        // one.
        CRandomSelectionManager::instance()->closeRandomSelection();
    }
    WidgetTest::keepScreenshot(WidgetTest::stacked(shots), QStringLiteral("tools_random_selection"));
}

// Works against a local HTTP service and the real skin folder. The first half posts a mark and
// checks the request, the second photographs the bar and then the chooser. Folder and answers are
// prepared before the window is made.
TEST_F(ToolsXvfb, StudentBarMarkAndSkinChooser) {
    KTVO_ON_X_DISPLAY();
    ASSERT_TRUE(startHttp());
    CKtVoCore* core = CKtVoCore::instance();
    http->addRule(KtVoTest::HttpMatch().path("/vo-lec/preClass/tag/add"),
                  KtVoTest::HttpReply(200).json(QJsonObject{{"code", "0"}, {"message", "ok"}}));
    // Skins in each state: installed, outdated, missing, downloading.
    const QString root = core->getSkinPath();
    // Clears skins left by an earlier run, since a stray folder would change the state shown for
    // its id. This also covers a run that stopped at an ASSERT before the cleanup at the end.
    QDir(root).removeRecursively();
    // Both get the stamp m81, the same that the service offers below, so 81 counts as installed.
    // Skins 83 and 84 get no folder and are missing; 84 is turned into the downloading one later.
    for (int id : {81, 82}) {
        QDir().mkpath(root + QString("/%1").arg(id));
        QFile f(root + QString("/%1/config.json").arg(id));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(QJsonObject{{"id", id}, {"md5", "m81"}}).toJson());
    }
    QJsonArray skins;
    const char* const colours[] = {"rgb(255,170,0)", "rgb(90,200,120)", "rgb(120,120,255)",
                                   "rgb(240,90,160)"};
    for (int i = 0; i < 4; ++i)
        skins.append(QJsonObject{{"goodsId", 81 + i},
                                 {"goodsKey", QString("k%1").arg(i)},
                                 {"color1", colours[i]},
                                 {"goodsName", QString("皮肤%1").arg(i + 1)},
                                 {"skinUrl", http->url("/none.zip")},
                                 {"skinMd5", "m81"}});
    http->addRule(KtVoTest::HttpMatch().pathPrefix("/vo-lec/mgmt/virtual_commodity"),
                  KtVoTest::HttpReply(200).json(
                      QJsonObject{{"code", "0"}, {"message", "ok"}, {"data", skins}}));
    // 82 is outdated: its stamp differs.
    QFile outdated(root + "/82/config.json");
    ASSERT_TRUE(outdated.open(QIODevice::WriteOnly));
    outdated.write(QJsonDocument(QJsonObject{{"id", 82}, {"md5", "old"}}).toJson());
    // Closed by hand because the object lives to the end of the test, and the new stamp must be on
    // disk before the chooser reads it.
    outdated.close();

    CAulinMainWindow* w = makeWindow(Role::Student, Lesson::Small, false);
    // The lesson state is written straight into the core, so updateLessonState has to be called on
    // the bar afterwards for it to take effect there.
    core->m_courseInfo.realmStage = QStringLiteral("LESSON_STARTED");
    core->m_courseInfo.progress = QStringLiteral("IN_LESSON");
    w->show();
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return w->isVisible(); }));
    CStudentToolsWidget* bar = w->studentToolsWidget();
    ASSERT_TRUE(bar);
    bar->updateLessonState();

    // A mark from the real window's picture: posted, the picture deleted after.
    clearTracked();
    // Set up before the click, so that the signal cannot be missed. Its first argument is the
    // success flag and its third the path of the picture, both read below.
    QSignalSpy finished(CKtNetworkRequest::instance(), &CKtNetworkRequest::sigAddTagFinished);
    bar->markButton()->click();
    EXPECT_EQ(trackedParams(QStringLiteral("rcwmk")).value("state"), QStringLiteral("jsonbool|true"));
    ASSERT_TRUE(finished.wait(KtVoTest::scaledMs(8000)));
    EXPECT_TRUE(finished.first().at(0).toBool());
    // Keeps the last matching request; it stays empty, and fails the check below, if the mark was
    // never posted.
    QJsonObject post;
    for (const QJsonValue& q : http->requests())
        if (q.toObject().value("path") == QLatin1String("/vo-lec/preClass/tag/add")) post = q.toObject();
    ASSERT_FALSE(post.isEmpty());
    EXPECT_TRUE(KtVoTest::HttpService::header(post, "content-type").startsWith("multipart/form-data"));
    // Gives a deletion queued behind the signal the chance to run before the file is looked for.
    WidgetTest::flushEvents();
    EXPECT_FALSE(QFile::exists(finished.first().at(2).toString()));

    // The bar: normal, counting down in red, paused, the hand raised.
    QList<QImage> bars;
    auto shoot = [&](const char* what) {
        WidgetTest::flushEvents();
        const QImage shot = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_FALSE(shot.isNull()) << what;
        EXPECT_EQ(WidgetTest::clippedTexts(bar), QStringList()) << what;
        bars.append(shot);
    };
    shoot("normal");
    bar->startTimer(5);
    // Measured once the countdown has brought the box up; the red digits are then sought inside it
    // alone.
    const QRect box(bar->timerBox()->mapTo(bar, QPoint(0, 0)), bar->timerBox()->size());
    shoot("countdown");
    EXPECT_GT(WidgetTest::pixelsNear(bars.last(), box, QColor(0xEF, 0x4C, 0x4F), 40), 10);
    // 125 seconds are 2 minutes and 5 seconds, so the paused text has a minute part other than
    // zero.
    bar->pauseTimer(125);
    shoot("paused");
    bar->showHandsUp();
    // The raised hand is animated; pausing it keeps the picture steady.
    bar->handsDownButton()->animationGroup()->pause();
    shoot("hand raised");
    WidgetTest::keepScreenshot(WidgetTest::stacked(bars), QStringLiteral("tools_student_bar"));

    // The chooser with each overlay and a ring at 40 %.
    bar->onBtSkinClicked();
    CSkinPeelerWidget* chooser = bar->skinPeeler();
    ASSERT_TRUE(chooser);
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return chooser->skinList().size() == 8; }));
    // Runs through the whole list without stopping at the first hit, so every entry with id 84
    // gets the 40 per cent.
    for (const auto& s : chooser->skinList())
        if (s->goodsId == 84) s->spareNumber2 = 40;
    // The entries were changed behind the list's back, so its items must be filled again before
    // the grab.
    chooser->listWidget()->refreshList(0);
    WidgetTest::flushEvents();
    const QImage sheet = chooser->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(sheet.size(), QSize(300, 167) * chooser->devicePixelRatioF());
    // The ring's red on the downloading swatch.
    CSkinItem* ringed = nullptr;
    for (CSkinItem* i : chooser->listWidget()->itemWidgets())
        if (i->info() && i->info()->goodsId == 84) ringed = i;
    // Fails here if no item on show carries id 84, before the pointer is used to find the ring.
    ASSERT_TRUE(ringed);
    const QRect ring(ringed->stateLabel()->mapTo(chooser, QPoint(0, 0)), QSize(30, 30));
    EXPECT_GT(WidgetTest::pixelsNear(sheet, ring, QColor(239, 76, 79), 50), 5);
    EXPECT_EQ(WidgetTest::clippedTexts(chooser), QStringList());
    WidgetTest::keepScreenshot(sheet, QStringLiteral("tools_skin_chooser"));
    chooser->close();
    // Takes the test's skins away again, so that later tests do not find them installed.
    QDir(root).removeRecursively();
}
