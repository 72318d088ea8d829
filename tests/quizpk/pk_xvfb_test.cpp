// The video PK's visuals on a real X display: the score bar with its clock,
// the teacher's 1 vs 1 result page and a student's group result page with
// their flowers, and the opening page with heads from the loopback service
// and its animation. Sampled colours; screenshots in test-output.
#include "cpkprogresswidget.h"
#include "cpkresultwidget.h"
#include "ctransitionpagewidget.h"
#include "ktvotest.h"
#include "labelhead.h"
#include "pktest.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QMovie>
#include <QTest>

#include <memory>

using namespace PkTest;
using WidgetTest::keepScreenshot;
using WidgetTest::pixelsNear;

namespace {

class PkVisualsXvfb : public Fixture {
protected:
    void SetUp() override {
        if (KtVoTest::childRole() != QLatin1String("xcb")) return;
        Fixture::SetUp();
        installMovie();
        m_window = whiteWindow(QRect(20, 30, 1366, 768));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void TearDown() override {
        m_window.reset();
        if (KtVoTest::childRole() == QLatin1String("xcb")) Fixture::TearDown();
    }
    QImage shot(QWidget* w) {
        WidgetTest::flushEvents();
        QTest::qWait(50);
        return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    std::unique_ptr<QWidget> m_window;
};

}  // namespace

TEST_F(PkVisualsXvfb, BarResultPagesAndOpening) {
    KTVO_ON_X_DISPLAY();
    // The bar at the top of the seat area, three quarters blue.
    auto* bar = new CPkProgressWidget(471, 60, m_window.get());
    bar->move((m_window->width() - 471) / 2, 0);
    bar->updateScore(info(true, {user(3, 0), user(3, 1)}, {user(1, 0), user(1, 2)}));
    bar->startPkClock(0, (12 * 60 + 34) * 1000);
    bar->show();
    const QImage barShot = shot(bar);
    keepScreenshot(barShot, QStringLiteral("pk_bar.png"));
    EXPECT_TRUE(near(barShot.pixelColor(100, 18), kBlue))
        << WidgetTest::colourAt(barShot, {100, 18});
    EXPECT_TRUE(near(barShot.pixelColor(420, 18), kRed))
        << WidgetTest::colourAt(barShot, {420, 18});
    EXPECT_EQ(bar->timeLabel()->text(), QStringLiteral("12:34"));
    EXPECT_GT(pixelsNear(barShot, bar->timeLabel()->geometry(), Qt::white, 60), 20);
    delete bar;

    // The teacher's 1 vs 1 result page, the left side won; flowers running.
    const QString l = head(QStringLiteral("/head/l.png"), QColor(0, 200, 0));
    const QString r = head(QStringLiteral("/head/r.png"), QColor(0, 0, 200));
    const PkShowInfo one = info(false, {user(12, 3, QStringLiteral("小明"), l)},
                                {user(8, 5, QStringLiteral("小红"), r)}, 0, 5 * 60 * 1000);
    auto* result = new CPkResultWidget(1366, 668, true, one, m_window.get());
    result->move(0, 100);
    result->show();
    ASSERT_TRUE(WidgetTest::waitUntil(
        [&] {
            for (CLabelHead* h : headsIn(result))
                if (!h->picture()) return false;
            return true;
        },
        10000));
    result->flowerMovie()->start();  // its second has a test of its own
    QTest::qWait(300);
    const QImage resultShot = shot(result);
    keepScreenshot(resultShot, QStringLiteral("pk_result_1v1.png"));
    const QRect leftCard = areaIn(result, result->leftGroupWidget());
    // The flowers fly around the winner's card, never over it.
    const QColor flower(0xFF, 0x5C, 0x8A);
    EXPECT_LT(pixelsNear(resultShot, leftCard, flower, 30), 20);
    EXPECT_GT(pixelsNear(resultShot, leftCard.adjusted(-60, -60, 60, 60), flower, 30), 200);
    EXPECT_GT(pixelsNear(resultShot, leftCard, QColor(0, 200, 0), 30), 500);         // head
    EXPECT_GT(
        pixelsNear(resultShot, areaIn(result, result->rightGroupWidget()), QColor(0, 0, 200), 30),
        500);
    delete result;

    // A student's group result page: a draw, flowers around the draw picture.
    const PkShowInfo groups = info(true, {user(2, 1, "a1"), user(1, 1, "a2"), user(4, 0, "a3")},
                                   {user(1, 1, "b1"), user(2, 1, "b2")}, 0, 65 * 60 * 1000);
    result = new CPkResultWidget(1366, 668, false, groups, m_window.get());
    result->move(0, 100);
    result->show();
    result->flowerMovie()->start();
    QTest::qWait(300);
    const QImage groupShot = shot(result);
    keepScreenshot(groupShot, QStringLiteral("pk_result_groups.png"));
    EXPECT_GT(pixelsNear(groupShot, areaIn(result, result->leftGroupWidget()),
                         QColor(0x1D, 0x91, 0xFC), 20),
              2000);
    EXPECT_GT(pixelsNear(groupShot, areaIn(result, result->rightGroupWidget()),
                         QColor(0xB8, 0x3D, 0xFF), 20),
              2000);
    delete result;

    // The opening page over the whole window, heads in their frames.
    auto* opening = new CTransitionPageWidget(one, m_window.get());
    opening->show();
    const QList<CLabelHead*> heads = headsIn(opening);
    ASSERT_EQ(heads.size(), 2);
    ASSERT_TRUE(
        WidgetTest::waitUntil([&] { return heads[0]->picture() && heads[1]->picture(); }, 10000));
    ASSERT_TRUE(
        WidgetTest::waitUntil([&] { return opening->movie()->currentFrameNumber() > 3; }, 5000));
    const QImage openingShot = shot(opening);
    keepScreenshot(openingShot, QStringLiteral("pk_opening.png"));
    EXPECT_EQ(openingShot.pixelColor(5, 5), QColor(Qt::black));
    EXPECT_GT(pixelsNear(openingShot, areaIn(opening, heads[0]), QColor(0, 200, 0), 30), 2000);
    EXPECT_GT(pixelsNear(openingShot, areaIn(opening, heads[1]), QColor(0, 0, 200), 30), 2000);
    // The animation's disc in the middle of the content.
    EXPECT_GT(pixelsNear(openingShot, QRect(633, 334, 100, 100), QColor(0xFF, 0xD5, 0x4F), 30),
              1000);
    delete opening;
}
