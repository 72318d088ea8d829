// Looks of the classroom widgets on a real X display with the CJK font: the
// start panel and the tutor's card, the delay levels, the no-network panel,
// the two pop-ups and a framed head, with sampled colours. Screenshots go to
// test-output/widgets.
#include "animationbutton.h"
#include "autoontablepopupwidget.h"
#include "clientresources.h"
#include "ktvotest.h"
#include "labelhead.h"
#include "lastmiledelaywidget.h"
#include "nonetworkwidget.h"
#include "session/ktvocore.h"
#include "signonpopupwidget.h"
#include "startlessonwidget.h"
#include "studentheadwidget.h"
#include "tutorremindwidget.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <memory>

using WidgetTest::colourAt;
using WidgetTest::flushEvents;
using WidgetTest::keepScreenshot;
using WidgetTest::pixelsNear;
using WidgetTest::stacked;

namespace {

const QColor kDark(0x2B, 0x2B, 0x2B);

// The window as it paints itself over a dark sheet, as the classroom shows it.
QImage overDark(QWidget* w) {
    flushEvents();
    // ARGB32 keeps the widget's transparency, so drawing onto the opaque sheet blends it with the
    // dark colour. At opacity 0.6 a channel of 76 becomes 0.6 * 76 + 0.4 * 43 = 62.8, which is the
    // 0x3F the start button is checked for.
    const QImage own = w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QImage sheet(own.size(), QImage::Format_RGB32);
    sheet.fill(kDark);
    QPainter painter(&sheet);
    painter.drawImage(0, 0, own);
    return sheet;
}

// The widget's rectangle in the coordinates of top, which must be w itself or an ancestor of it.
// It serves as a pixel area of the screenshot as long as the display scale is 1.
QRect areaIn(QWidget* top, QWidget* w) {
    return QRect(w->mapTo(top, QPoint(0, 0)), w->size());
}

class ClassroomKitXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        if (KtVoTest::childRole() != QLatin1String("xcb")) return;
        // A fatal failure in SetUp() makes gtest skip the test body. Without a CJK font the counts
        // of text pixels would say nothing about the captions.
        ASSERT_FALSE(QFontDatabase().families(QFontDatabase::SimplifiedChinese).isEmpty())
            << "no CJK font on this machine";
        KtVoClientResources::init();
        // The core is one instance for the whole process, so its message is reset here and its
        // course data in TearDown(), to keep one test's values out of the next.
        CKtVoCore::instance()->m_uiMessage = UIMessage();
    }
    void TearDown() override {
        CKtVoCore::instance()->m_courseInfo = CourseInfo();
        flushEvents();
    }
    template <typename W>
    QImage shown(W* w) {
        w->show();
        // The window must be on screen before it is grabbed. The check is an EXPECT because the
        // fatal ASSERT macros cannot be used in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return overDark(w);
    }
};

}  // namespace

TEST_F(ClassroomKitXvfb, StartPanelAndReminderCard) {
    KTVO_ON_X_DISPLAY();
    CStartLessonWidget panel;
    // A running pulse would change the button's geometry between the screenshot and the lookup of
    // its area.
    panel.startButton()->stopAnimation();
    panel.startCountdown();
    const QImage start = shown(&panel);
    // The area is read after shown(), when the layout is settled. The check shrinks it by 20 px at
    // the sides and 10 px above and below, so that edges and corners do not count.
    const QRect button = areaIn(&panel, panel.startButton());
    // Dimmed red (opacity 0.6 over the dark sheet) with white text strokes.
    EXPECT_GT(pixelsNear(start, button.adjusted(20, 10, -20, -10), QColor(0xA6, 0x3F, 0x41), 20),
              100)
        << colourAt(start, button.center());
    EXPECT_GT(pixelsNear(start, areaIn(&panel, panel.countdownLabel()), Qt::white, 60), 10);
    EXPECT_GT(pixelsNear(start, areaIn(&panel, panel.waitingLabel()), Qt::white, 60), 20);
    keepScreenshot(start.copy(QRect(0, 300, start.width(), 200)), QStringLiteral("start_panel"));

    // The flag belongs to the class, not to one card, so it is reset before the card is made and
    // again at the end for whatever runs next.
    CTutorRemindWidget::resetShakeFlag();
    auto* card = new CTutorRemindWidget;
    // With its timer stopped the card cannot count on or run out while it is being shown and
    // sampled.
    card->countTimer()->stop();
    const QImage shot = shown(card);
    EXPECT_EQ(colourAt(shot, QPoint(100, 100)), std::string("#FFFFFF"));
    // Flat areas are compared exactly, but glyph edges are blended with their background, so text
    // is checked by counting pixels close to its colour.
    EXPECT_GT(pixelsNear(shot, areaIn(card, card->countdownLabel()), QColor(0xEF, 0x4C, 0x4F), 40),
              10);
    EXPECT_GT(pixelsNear(shot, QRect(30, 30, 140, 30), QColor(0x28, 0x26, 0x26), 40), 20)
        << "title strokes";
    keepScreenshot(shot, QStringLiteral("tutor_remind"));
    card->close();
    CTutorRemindWidget::resetShakeFlag();
}

TEST_F(ClassroomKitXvfb, DelayLevels) {
    KTVO_ON_X_DISPLAY();
    // 5 and 25 share the green and differ in the number of bars, 60 and 300 change both. The row
    // without a network has no colour, so its label is not checked.
    struct Row {
        int delay;  // -1: no network
        const char* colour;
        int lit;
    } rows[] = {{5, "#0DA74B", 4},
                {25, "#0DA74B", 3},
                {60, "#F5A622", 2},
                {300, "#E22D2B", 1},
                {-1, nullptr, 0}};
    QList<QImage> shots;
    for (const Row& r : rows) {
        CLastmileDelayWidget w;
        if (r.delay < 0)
            w.setNetworkAvailable(false);
        else
            w.onLastmileDelay(r.delay);
        const QImage shot = shown(&w);
        shots << shot;
        for (int i = 0; i < 4; ++i) {
            // Bars light up from index 0. For a delay of 60, bars 0 and 1 must have the row's
            // orange, while 2 and 3 must merely not be green.
            const QRect bar = areaIn(&w, w.bars()[i]);
            const std::string c = colourAt(shot, bar.center());
            if (i < r.lit)
                EXPECT_EQ(c, std::string(r.colour)) << r.delay << " bar " << i;
            else
                EXPECT_NE(c, std::string("#0DA74B")) << r.delay << " bar " << i;
        }
        if (r.colour)
            EXPECT_GT(pixelsNear(shot, areaIn(&w, w.delayLabel()), QColor(r.colour), 50), 10)
                << r.delay;
    }
    keepScreenshot(stacked(shots), QStringLiteral("delay_levels"));
}

TEST_F(ClassroomKitXvfb, NoNetworkPanel) {
    KTVO_ON_X_DISPLAY();
    CNoNetworkWidget panel;
    const QImage shot = shown(&panel);
    EXPECT_EQ(colourAt(shot, QPoint(10, 260)), std::string("#FFFFFF"));
    const QRect refresh = areaIn(&panel, panel.refreshButton());
    // The middle of the top pixel row is on the button's outline and away from its corners.
    EXPECT_EQ(colourAt(shot, QPoint(refresh.center().x(), refresh.top())), std::string("#EF4C4F"));
    // Shrinking the area leaves the outline out, so the red pixels counted here belong to the
    // caption.
    EXPECT_GT(pixelsNear(shot, refresh.adjusted(10, 5, -10, -5), QColor(0xEF, 0x4C, 0x4F), 40), 20);
    EXPECT_GT(pixelsNear(shot, areaIn(&panel, panel.textLabel()), Qt::black, 60), 20);
    EXPECT_GT(pixelsNear(shot, areaIn(&panel, panel.closeButton()), QColor(Qt::gray), 50), 3)
        << "close glyph";
    keepScreenshot(shot, QStringLiteral("no_network"));
}

TEST_F(ClassroomKitXvfb, RotationAndSignOnPopups) {
    KTVO_ON_X_DISPLAY();
    auto* rotation = new CAutoOnTablePopupWidget(true, 30);
    const QImage first = shown(rotation);
    EXPECT_EQ(colourAt(first, QPoint(200, 45)), std::string("#454545"));
    const QRect knob = areaIn(rotation, rotation->onKnob());
    EXPECT_EQ(colourAt(first, knob.center()), std::string("#EF4C4F"));
    EXPECT_GT(pixelsNear(first, areaIn(rotation, rotation->valueLabel()).adjusted(2, 2, -2, -2),
                         Qt::white, 60),
              10);
    rotation->close();

    // This is a reference into the core, filled before the popup is constructed. With 7 of 10
    // signed on, 3 remain, so neither bar is empty and each has a centre to sample.
    CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    course.stuCount = 10;
    course.signOnCount = 7;
    auto* signOn = new CSignOnPopupWidget;
    const QImage second = shown(signOn);
    EXPECT_EQ(colourAt(second, QPoint(70, 5)), std::string("#303239"));
    EXPECT_EQ(colourAt(second, areaIn(signOn, signOn->signedBar()).center()),
              std::string("#FF9724"));
    EXPECT_EQ(colourAt(second, areaIn(signOn, signOn->unsignedBar()).center()),
              std::string("#696E80"));
    EXPECT_GT(pixelsNear(second, areaIn(signOn, signOn->signedCount()), Qt::white, 60), 5);
    keepScreenshot(stacked({first, second}), QStringLiteral("stage_popups"));
    signOn->close();
}

TEST_F(ClassroomKitXvfb, FramedHead) {
    KTVO_ON_X_DISPLAY();
    CKtVoCore::instance()->m_loginInfo.selfUser.role = QStringLiteral("TEACHER");
    QWidget host;
    // Without a frame the window manager adds no border, and the palette together with
    // autoFillBackground paints the host dark behind both heads.
    host.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    host.setAutoFillBackground(true);
    QPalette palette = host.palette();
    palette.setColor(QPalette::Window, kDark);
    host.setPalette(palette);
    host.resize(120, 60);
    auto* offline = new CStudentHeadWidget(&host);
    offline->move(5, 5);
    offline->setSelf(true);
    offline->setHead(QString(), false, false);
    // The two heads differ only in their place and in the second argument of setHead(), so the
    // frame has to come from that argument.
    auto* self = new CStudentHeadWidget(&host);
    self->move(65, 5);
    self->setSelf(true);
    self->setHead(QString(), true, false);
    const QImage shot = shown(&host);
    // The own head's ring frame (red) at its edge; the offline one has none.
    EXPECT_GT(pixelsNear(shot, QRect(65, 5, 50, 50), QColor(0xEF, 0x4C, 0x4F), 40), 40);
    // The sampled squares cover x = 5 to 54 and 65 to 114. They do not overlap, so the other
    // head's ring cannot add to this count, which has to be exactly 0.
    EXPECT_EQ(pixelsNear(shot, QRect(5, 5, 50, 50), QColor(0xEF, 0x4C, 0x4F), 40), 0);
    EXPECT_GT(pixelsNear(shot, QRect(15, 15, 30, 30), QColor(0xA0, 0xA0, 0xA0), 20), 20)
        << "offline picture";
    keepScreenshot(shot.scaled(shot.size() * 3), QStringLiteral("framed_head"));
    // TearDown() resets the course data but not the login, so the role set above is taken back
    // here.
    CKtVoCore::instance()->m_loginInfo = LoginInfo();
}
