// The classroom's status prompts: the teacher-left pill, the delay indicator's
// levels, the posture card and guide, and the no-network panel's drag band.
#include "lastmiledelaywidget.h"
#include "nonetworkwidget.h"
#include "postureremindwidget.h"
#include "posturewidget.h"
#include "session/ktvocore.h"
#include "teacherleavetipswidget.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

using WidgetTest::flushEvents;

namespace {

// Style sheets are compared as text, so the spelling here has to match the widget's to the
// character.
QString litStyle(const char* colour) {
    return QStringLiteral("QLabel{background-color:%1;}").arg(QLatin1String(colour));
}
const QString kUnlit = QStringLiteral("QLabel{background-color:rgba(255,255,255,0.2);}");

int litBars(const CLastmileDelayWidget& w) {
    int n = 0;
    // The comparison binds tighter than +=, so each bar adds 0 or 1. Whatever differs from the
    // unlit style counts as lit, in any colour.
    for (QLabel* bar : w.bars()) n += bar->styleSheet() != kUnlit;
    return n;
}

}  // namespace

// The rows stand on both sides of each limit: 10, 30 and 100 still belong to the better level.
// Bars and colour do not always change together, as 11 loses a bar but keeps the colour of 10.
TEST(LastmileDelay, DelayLevelsLightBarsInTheirColour) {
    struct Row {
        int delay;
        int bars;
        const char* colour;
    } rows[] = {{0, 4, "#0DA74B"},  {10, 4, "#0DA74B"},  {11, 3, "#0DA74B"},  {30, 3, "#0DA74B"},
                {31, 2, "#F5A622"}, {100, 2, "#F5A622"}, {101, 1, "#E22D2B"}, {1234, 1, "#E22D2B"}};
    for (const Row& r : rows) {
        CLastmileDelayWidget w;
        w.onLastmileDelay(r.delay);
        EXPECT_EQ(litBars(w), r.bars) << r.delay;
        // Bars light up from index 0, so the first r.bars entries carry the level's colour.
        for (int i = 0; i < r.bars; ++i)
            EXPECT_EQ(w.bars()[i]->styleSheet(), litStyle(r.colour)) << r.delay;
        EXPECT_TRUE(w.delayLabel()->styleSheet().contains(QLatin1String(r.colour))) << r.delay;
        EXPECT_EQ(w.delayLabel()->text(), QStringLiteral("网络延时: %1ms").arg(r.delay));
        // The widget is refitted to its text, 34 px wider than the label needs, so more digits
        // make it wider.
        EXPECT_EQ(w.width(), w.delayLabel()->sizeHint().width() + 34) << r.delay;
    }
}

TEST(LastmileDelay, BarsStandOnOneBaselineAndGrow) {
    CLastmileDelayWidget w;
    w.show();
    flushEvents();
    ASSERT_EQ(w.bars().size(), 4);
    for (int i = 0; i < 4; ++i) {
        // The heights are 4, 7, 10 and 13.
        EXPECT_EQ(w.bars()[i]->size(), QSize(2, 3 * i + 4));
        // The bars end 6 px above the widget's lower edge; the further 1 is there because
        // QRect::bottom() is the last row inside.
        EXPECT_EQ(w.bars()[i]->geometry().bottom(), w.height() - 6 - 1) << i;
        if (i) EXPECT_GT(w.bars()[i]->x(), w.bars()[i - 1]->x());
    }
}

TEST(LastmileDelay, NoNetworkFreezesUntilItIsBack) {
    CLastmileDelayWidget w;
    w.onLastmileDelay(20);
    const int narrow = w.width();
    w.onLastmileDelay(1234);
    EXPECT_GT(w.width(), narrow);
    w.setNetworkAvailable(false);
    EXPECT_EQ(w.delayLabel()->text(), QStringLiteral("无网络"));
    EXPECT_EQ(litBars(w), 0);
    EXPECT_EQ(w.width(), w.delayLabel()->sizeHint().width() + 34);
    // A delay that arrives while offline changes neither the text nor the bars.
    w.onLastmileDelay(5);
    EXPECT_EQ(w.delayLabel()->text(), QStringLiteral("无网络"));
    EXPECT_EQ(litBars(w), 0);
    w.setNetworkAvailable(true);
    // Coming back starts from 0 ms and does not show the 5 received in between; the next report
    // then fills the bars again.
    EXPECT_EQ(w.delayLabel()->text(), QStringLiteral("网络延时: 0ms"));
    w.onLastmileDelay(5);
    EXPECT_EQ(litBars(w), 4);
}

TEST(LastmileDelay, ThemeLineColourIsTheBackground) {
    // The colour is read from the shared configuration when applyThemeColor() runs and goes into
    // the style sheet unchanged, so it has to be set first.
    CKtVoCore::instance()->m_appConfig.appTheme.lineColor = QStringLiteral("rgba(0, 0, 0, 0.1)");
    CLastmileDelayWidget w;
    w.applyThemeColor();
    EXPECT_EQ(w.styleSheet(),
              QStringLiteral("QWidget{background-color:rgba(0, 0, 0, 0.1);border-radius:12px;}"));
    CKtVoCore::instance()->m_appConfig.appTheme = AppTheme();
}

TEST(TeacherLeaveTips, PillAsWideAsItsTextAndGoneAfterHideLater) {
    // On the heap, since the pill deletes itself some time after hideLater(). The test waits on
    // the guard and must not use tip after that.
    auto* tip = new CTeacherLeaveTipsWidget;
    QPointer<CTeacherLeaveTipsWidget> guard(tip);
    tip->setText(QStringLiteral("老师暂时离开了教室～"));
    const int shortWidth = tip->width();
    tip->setText(QStringLiteral("老师暂时离开了教室～老师暂时离开了教室～"));
    EXPECT_GT(tip->width(), shortWidth);
    tip->hideLater();
    EXPECT_TRUE(WidgetTest::waitUntil([&] { return guard.isNull(); }, 6000));
}

TEST(Posture, CardAndGuideFollowTheMainWindow) {
    CKtVoCore::instance()->m_uiMessage = UIMessage();
    // A reference to the shared layout values, so the expected positions are worked out from the
    // same numbers the widgets use.
    const UIMessage& ui = CKtVoCore::instance()->m_uiMessage;
    CPostureRemindWidget card;
    QSignalSpy iknow(&card, &CPostureRemindWidget::sigIknowClicked);
    card.onMainWindowPosChange(100, 40);
    EXPECT_EQ(card.pos(), QPoint(100 + ui.boardRight - 309 - 10, 40 + ui.contentTop3 + 15));
    card.iknowButton()->click();
    EXPECT_EQ(iknow.size(), 1);

    CPostureWidget guide;
    guide.onMainWindowPosChange(100, 40);
    // The two halves are divided separately as integers: 233 / 2 is 116, so the result can differ
    // by a pixel from halving the difference.
    EXPECT_EQ(guide.pos(), QPoint(100 + ui.boardRight + ui.rightPanelWidth / 2 - 233 / 2,
                                  40 + ui.contentTop3 + ui.rightPanelTileHeight - 220));
    EXPECT_TRUE(guide.testAttribute(Qt::WA_TransparentForMouseEvents)) << "clicks go through";
}

namespace {

class NoNetworkDrag : public ::testing::Test {
protected:
    void SetUp() override {
        panel.move(200, 100);
        panel.show();
        flushEvents();
    }
    void press(int y) {
        // y counts from the top of the window frame, and the point is then mapped to the panel's
        // own coordinates, so the band is measured from the frame's edge.
        QTest::mousePress(&panel, Qt::LeftButton, Qt::NoModifier,
                          panel.mapFromGlobal(panel.frameGeometry().topLeft() + QPoint(60, y)));
    }
    void moveTo(const QPoint& local) {
        // The left button is listed as held in every move, even after a release. The panel must
        // therefore go by the press it saw, not by the buttons of the event.
        QMouseEvent move(QEvent::MouseMove, local, panel.mapToGlobal(local), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&panel, &move);
    }
    CNoNetworkWidget panel;
    // Declared after panel because its initialiser takes the panel's address.
    QSignalSpy moved{&panel, &CNoNetworkWidget::sigPosChanged};
};

}  // namespace

TEST_F(NoNetworkDrag, BandOf40PixelsStartsADrag) {
    EXPECT_EQ(panel.size(), QSize(250, 270));
    EXPECT_EQ(panel.closeButton()->geometry(), QRect(205, 25, 20, 20));
    struct Row {
        int y;
        bool drags;
    } rows[] = {{0, true}, {39, true}, {40, false}, {120, false}};
    for (const Row& r : rows) {
        // All rows use the same panel and spy, so the signals of the previous row are dropped
        // first.
        moved.clear();
        press(r.y);
        // The band ends at y 40: a press there is no drag.
        EXPECT_EQ(panel.isDragging(), r.drags) << r.y;
        const QPoint pressLocal =
            panel.mapFromGlobal(panel.frameGeometry().topLeft() + QPoint(60, r.y));
        moveTo(pressLocal + QPoint(30, 20));
        EXPECT_EQ(moved.size(), r.drags ? 1 : 0) << r.y;
        // The panel only reports where it should go and stays where it is: the expected point is
        // its present corner plus the pointer's movement, (230, 120) for a frame at (200, 100).
        if (r.drags && moved.size() == 1)
            EXPECT_EQ(moved[0][0].toPoint(), panel.frameGeometry().topLeft() + QPoint(30, 20))
                << r.y;
        QTest::mouseRelease(&panel, Qt::LeftButton, Qt::NoModifier, pressLocal + QPoint(30, 20));
        EXPECT_FALSE(panel.isDragging());
        // The release ended the drag, so this further move must leave the number of signals as it
        // was.
        moveTo(pressLocal + QPoint(40, 30));
        EXPECT_EQ(moved.size(), r.drags ? 1 : 0) << "after release " << r.y;
    }
}

TEST_F(NoNetworkDrag, MoveWithoutAPressEmitsNothing) {
    moveTo(QPoint(20, 10));
    EXPECT_EQ(moved.size(), 0);
}

TEST_F(NoNetworkDrag, ButtonsAndResize) {
    QSignalSpy refresh(&panel, &CNoNetworkWidget::sigRefresh);
    QSignalSpy close(&panel, &CNoNetworkWidget::sigClose);
    panel.refreshButton()->click();
    panel.closeButton()->click();
    EXPECT_EQ(refresh.size(), 1);
    EXPECT_EQ(close.size(), 1);
    panel.setText(QStringLiteral("连接已断开"));
    EXPECT_EQ(panel.textLabel()->text(), QStringLiteral("连接已断开"));
    panel.setFixedSize(400, 300);
    flushEvents();
    // The button keeps its distance from the right edge: 250 - 205 and 400 - 355 are both 45.
    EXPECT_EQ(panel.closeButton()->geometry(), QRect(355, 25, 20, 20));
}
