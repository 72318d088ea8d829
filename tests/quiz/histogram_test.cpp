// The answer chart offscreen: its value axis, what it draws for the counts
// it is given (colours, order, labels, heights) and a resize without data.
#include "resultviewstest.h"

#include "canswerclasshistogram.h"
#include "cansweroptiontip.h"
#include "widgettest.h"

#include <QCursor>
#include <QHoverEvent>
#include <QImage>
#include <QtTest/QTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace QuizTest;

namespace {

class QuizHistogram : public ResultViewsFixture {
protected:
    // A chart of that size given the counts.
    std::unique_ptr<CAnswerClassHistogram> chart(const QMap<QString, int>& counts,
                                                 const KtQuestion& q, bool unansweredFirst = false,
                                                 const QSize& size = QSize(400, 250)) {
        auto c = std::make_unique<CAnswerClassHistogram>();
        c->resize(size);
        c->setOptionStatistics(counts, q, unansweredFirst);
        return c;
    }
};

// The recorded bars left to right as "label(kind)".
QString barsText(const CAnswerClassHistogram& c) {
    QList<QPair<int, QString>> bars;
    for (auto it = c.bars().cbegin(); it != c.bars().cend(); ++it)
        bars.append({it.value().barRect.x(),
                     QStringLiteral("%1(%2)").arg(it.key()).arg(it.value().colourKind)});
    std::sort(bars.begin(), bars.end());
    QStringList out;
    for (const auto& b : bars) out << b.second;
    return out.join(' ');
}

QColor kindColour(int kind) {
    return kind == 1 ? kGreen : kind == 2 ? kGrey : kBlue;
}

// The painter lays a pen thinner than a pixel on at its share of the
// white: the axis and the zero line (0.4) and the ticks (alpha 102) come out
// at this grey over the chart, the other grid lines (0.1) darker.
const QColor kAxisLine(143, 143, 143);
const QColor kGridLine(87, 87, 87);

// A grid line at y runs from the axis to w - 30: both its ends, which no
// bar or tick covers, are of its colour, and nothing lies beyond.
void expectGridLine(const QImage& image, int y, const QColor& colour) {
    const int w = image.width();
    EXPECT_EQ(WidgetTest::pixelsNear(image, QRect(61, y, 10, 1), colour, 3), 10) << "y " << y;
    EXPECT_EQ(WidgetTest::pixelsNear(image, QRect(w - 42, y, 6, 1), colour, 3), 6) << "y " << y;
    EXPECT_EQ(WidgetTest::colourAt(image, QPoint(w - 29, y)), std::string("#454545")) << "y " << y;
}

}  // namespace

TEST_F(QuizHistogram, TheAxisFollowsTheLargestCount) {
    struct Row {
        qint64 largest, maximum;
        int divisions;
        qint64 step;
    } rows[] = {
        {0, 1, 1, 1},
        {1, 1, 1, 1},
        {3, 5, 5, 1},
        {7, 10, 5, 2},
        {8, 8, 4, 2},
        {12, 25, 5, 5},
        {20, 20, 4, 5},
        {26, 26, 5, 5},
        {33, 50, 5, 10},
        {40, 40, 4, 10},
        {101, 101, 5, 20},
        {160, 160, 4, 40},
        {1500, 1500, 5, 300},
        {12345, 12500, 5, 2500},
        // Past the int range on the way: worked out in 64 bits.
        {2147483647, 2147484000, 5, 429496800},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.largest);
        int divisions = 0;
        const qint64 maximum = CAnswerClassHistogram::axisMaximum(row.largest, &divisions);
        EXPECT_EQ(maximum, row.maximum);
        EXPECT_EQ(divisions, row.divisions);
        EXPECT_EQ(CAnswerClassHistogram::axisStep(maximum, divisions), row.step);
    }
}

TEST_F(QuizHistogram, WhatTheChartDraws) {
    using Counts = QMap<QString, int>;
    struct Row {
        const char* name;
        Counts counts;
        QStringList normOptions;
        bool unansweredFirst;
        const char* bars;  // left to right, "label(kind)"
        int divisions;
    } rows[] = {
        {"all counts 0", Counts{{"A", 0}, {"B", 0}, {"C", 0}}, {"B"}, false, "A(0) B(1) C(0)", 1},
        {"colours by key",
         Counts{{"A", 3}, {"B", 5}, {"C", 1}, {"D", 0}},
         {"B"},
         false,
         "A(0) B(1) C(0) D(0)",
         5},
        {"unanswered", Counts{{"A", 2}, {"UNANSWERED", 3}}, {"A"}, false, "A(1) 未答(2)", 5},
        {"unanswered in lower case",
         Counts{{"A", 2}, {"unanswered", 3}},
         {"A"},
         false,
         "A(1) 未答(2)",
         5},
        {"a correct option in lower case",
         Counts{{"A", 2}, {"B", 1}},
         {"a"},
         false,
         "A(0) B(0)",
         5},
        {"unanswered first",
         Counts{{"A", 1}, {"B", 2}, {"C", 3}, {"UNANSWERED", 4}},
         {"C"},
         true,
         "未答(2) A(0) B(0) C(1)",
         5},
        {"unanswered last without the flag",
         Counts{{"A", 1}, {"UNANSWERED", 4}},
         {"C"},
         false,
         "A(0) 未答(2)",
         5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto c = chart(row.counts, question(row.normOptions), row.unansweredFirst);
        const QImage image = c->grab().toImage();
        const int h = c->height(), w = c->width();
        EXPECT_EQ(barsText(*c), QString::fromUtf8(row.bars));
        EXPECT_EQ(c->divisionCount(), row.divisions);

        // The zero line and the top grid line span the plot; the value
        // labels sit left of the axis at each.
        expectGridLine(image, h - 40, kAxisLine);
        expectGridLine(image, 10, kGridLine);
        // The axis, but where the grid lines cross it.
        EXPECT_EQ(WidgetTest::pixelsNear(image, QRect(60, 12, 1, h - 54), kAxisLine, 3),
                  h - 54 - (row.divisions - 1));
        EXPECT_GT(WidgetTest::pixelsNear(image, QRect(15, h - 48, 44, 16), Qt::white, 60), 3);
        EXPECT_GT(WidgetTest::pixelsNear(image, QRect(15, 2, 44, 16), Qt::white, 60), 3);

        for (auto it = c->bars().cbegin(); it != c->bars().cend(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            const HistogramBar& bar = it.value();
            const QPoint above(bar.barRect.center().x(), h - 42);
            if (bar.count > 0)
                EXPECT_EQ(WidgetTest::colourAt(image, bar.barRect.center()),
                          kindColour(bar.colourKind).name(QColor::HexRgb).toUpper().toStdString());
            else
                EXPECT_EQ(WidgetTest::colourAt(image, above), std::string("#454545"));
            // Its label under it, white; the tick at the column's right edge.
            const QRect label(bar.barRect.x() - 5, h - 33, bar.barRect.width() + 10, 18);
            EXPECT_GT(WidgetTest::pixelsNear(image, label, Qt::white, 60), 3);
            const int tickX = static_cast<int>(bar.barRect.x() + 4 * (c->keptColumnPitch() / 5.0f));
            EXPECT_GT(WidgetTest::pixelsNear(image, QRect(tickX - 1, h - 39, 3, 4), kAxisLine, 3),
                      2);
        }
        // No bar of a count 0, and no other colour than the bars' over the
        // plot (the labels' smoothed edges are greys of their own).
        const QRect plot(61, 0, w - 61, h - 36);
        int coloured = 0;
        for (const QColor& colour : {kGreen, kBlue, kGrey})
            coloured += WidgetTest::pixelsNear(image, plot, colour, 4);
        int expected = 0;
        for (const HistogramBar& bar : c->bars())
            if (bar.count > 0) expected += (bar.barRect.width() + 1) * (bar.barRect.height() + 1);
        EXPECT_NEAR(coloured, expected, expected / 20 + 1);
    }
}

TEST_F(QuizHistogram, AnEmptyMapDrawsOnlyTheBackground) {
    auto c = chart({}, question({"A"}));
    const QImage image = c->grab().toImage();
    EXPECT_EQ(WidgetTest::pixelsNear(image, image.rect(), kChart, 0),
              image.width() * image.height());
    EXPECT_TRUE(c->bars().isEmpty());
    EXPECT_FLOAT_EQ(c->verticalScale(), 0.0f);

    // Hovering finds nothing to show.
    c->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c.get()));
    QCursor::setPos(c->mapToGlobal(QPoint(200, 150)));
    QHoverEvent move(QEvent::HoverMove, QPointF(200, 150), QPointF(190, 150));
    QCoreApplication::sendEvent(c.get(), &move);
    flush();
    ASSERT_TRUE(c->optionTip());
    EXPECT_FALSE(c->optionTip()->isVisible());
}

TEST_F(QuizHistogram, BarHeightsFollowTheCounts) {
    // Largest 8: an axis of 8 in four divisions, 200 px of plot.
    auto c = chart({{"A", 2}, {"B", 4}, {"C", 8}}, question({"C"}));
    const QImage image = c->grab().toImage();
    EXPECT_FLOAT_EQ(c->verticalScale(), 25.0f);
    const int heights[] = {50, 100, 200};
    int i = 0;
    for (const QString& key : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}) {
        SCOPED_TRACE(key.toStdString());
        const HistogramBar bar = c->bars().value(key);
        EXPECT_EQ(bar.barRect.height(), heights[i]);
        EXPECT_EQ(bar.barRect.bottom() + 1, c->height() - 40);
        // What is on screen: the bar's colour from the zero line up.
        const QColor colour = kindColour(bar.colourKind);
        const int column = WidgetTest::pixelsNear(
            image, QRect(bar.barRect.center().x(), 0, 1, c->height()), colour, 4);
        EXPECT_NEAR(column, heights[i], 2);
        ++i;
    }
    // Five labels, 0 to 8 by 2, at the four grid lines and the zero line.
    for (int line = 0; line <= 4; ++line) {
        const int y = c->height() - 40 - 50 * line;
        expectGridLine(image, y, line == 0 ? kAxisLine : kGridLine);
        EXPECT_GT(WidgetTest::pixelsNear(image, QRect(15, y - 8, 44, 16), Qt::white, 60), 3)
            << line;
    }
}

TEST_F(QuizHistogram, AResizeKeepsTheScaleUntilNewData) {
    const QMap<QString, int> counts{{"A", 2}, {"B", 4}, {"C", 8}};
    auto c = chart(counts, question({"C"}));
    c->grab();
    const float scale = c->verticalScale();
    const float pitch = c->keptColumnPitch();
    const int heightB = c->bars().value("B").barRect.height();

    c->resize(600, 350);
    const QImage image = c->grab().toImage();
    EXPECT_FLOAT_EQ(c->verticalScale(), scale);
    EXPECT_FLOAT_EQ(c->keptColumnPitch(), pitch);
    EXPECT_EQ(c->bars().value("B").barRect.height(), heightB);
    // The axes follow the new size: the zero line at 310, out to x 570.
    expectGridLine(image, 310, kAxisLine);
    EXPECT_EQ(c->bars().value("B").barRect.bottom() + 1, 310);

    c->setOptionStatistics(counts, question({"C"}), false);
    EXPECT_FLOAT_EQ(c->verticalScale(), 37.5f);
    EXPECT_FLOAT_EQ(c->keptColumnPitch(), 170.0f);
}
