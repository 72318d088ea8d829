// The timer spin box, the round progress bar and the sort indicator.
#include "kitgeometry.h"
#include "roundprogressbar.h"
#include "sortindicatorlabel.h"
#include "timerspinbox.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

// The rows fit a step taken modulo maximum + 1 and then raised to the minimum. In 1 to 5, up from
// 5 gives 6 % 6 = 0 and shows 1; down from 1 gives 0 and also shows 1, so such a range wraps
// upwards only.
TEST(TimerSpinBox, StepsWrapAround) {
    struct Row {
        int minimum, maximum, start;
        bool up;
        int shown;
    } rows[] = {
        {0, 9, 9, true, 0}, {0, 9, 0, false, 9}, {0, 9, 4, true, 5}, {0, 9, 4, false, 3},
        {0, 5, 5, true, 0}, {0, 5, 0, false, 5}, {1, 5, 5, true, 1}, {1, 5, 1, false, 1},
        {1, 5, 3, false, 2},
    };
    for (const Row& r : rows) {
        TimerSpinBox box;
        box.setRange(r.minimum, r.maximum);
        box.setValue(r.start);
        QSignalSpy changed(&box, &TimerSpinBox::sigValueChanged);
        (r.up ? box.upButton() : box.downButton())->click();
        EXPECT_EQ(box.value(), r.shown) << r.minimum << ".." << r.maximum << " from " << r.start;
        // One signal for each click, even in the row where the value stays at 1.
        EXPECT_EQ(changed.count(), 1);
    }
}

// The boxes in the table keep the range they were built with, so 12 shows 9 and -3 shows 0. A row
// with a text uses the string overload and its number is ignored.
TEST(TimerSpinBox, SetValueClampsSilently) {
    struct Row {
        const char* text;  // null: the number
        int value, shown;
    } rows[] = {{nullptr, 12, 9}, {nullptr, -3, 0}, {nullptr, 7, 7},
                {"8", 0, 8},      {"x", 0, 0},      {"", 0, 0}};
    for (const Row& r : rows) {
        TimerSpinBox box;
        QSignalSpy changed(&box, &TimerSpinBox::sigValueChanged);
        if (r.text)
            box.setValue(QString::fromLatin1(r.text));
        else
            box.setValue(r.value);
        EXPECT_EQ(box.value(), r.shown) << (r.text ? r.text : "number");
        EXPECT_EQ(changed.count(), 0);
    }
    // A text that is no number shows the minimum of a range above 0.
    TimerSpinBox box;
    box.setRange(1, 5);
    box.setValue(QStringLiteral("abc"));
    EXPECT_EQ(box.value(), 1);
    // The range alone leaves the shown value.
    box.setRange(3, 5);
    // 1 is now below the minimum of 3, so callers cannot assume that value() lies within the
    // range.
    EXPECT_EQ(box.value(), 1);
}

TEST(TimerSpinBox, AnEmptyRangeDoesNotDivideByZero) {
    TimerSpinBox box;
    // maximum + 1, the count of values from 0 up, is 0 here and cannot serve as a divisor. The
    // clicks must leave -3 as it is.
    box.setRange(-5, -1);
    box.setValue(-3);
    box.upButton()->click();
    box.downButton()->click();
    EXPECT_EQ(box.value(), -3);
}

TEST(TimerSpinBox, ReadOnlyLeavesTheTileAndTheRowHeights) {
    TimerSpinBox box;
    box.show();
    QWidget* upRow = box.findChild<QWidget*>(QStringLiteral("up_widget"));
    ASSERT_NE(upRow, nullptr);
    const int rowHeight = upRow->height();
    box.setReadOnly(true);
    EXPECT_FALSE(box.upButton()->isVisible());
    EXPECT_FALSE(box.downButton()->isVisible());
    EXPECT_TRUE(box.contentLabel()->isVisible());
    box.adjustSize();
    EXPECT_EQ(upRow->height(), rowHeight);
    box.setReadOnly(false);
    EXPECT_TRUE(box.upButton()->isVisible());
    box.setTextColor(QColor(239, 76, 79, 128));
    // The sheet is compared as text, so spacing counts, and alpha is written as 0 to 255.
    EXPECT_EQ(box.contentLabel()->styleSheet(), QStringLiteral("color:rgba(239, 76, 79, 128)"));
}

// Spans are in sixteenths of a degree, as QPainter::drawArc() takes them, and negative is
// clockwise: 50 of 200 is 90 degrees, so -1440. The dot is relative to the centre with y pointing
// down, so (0, -50) is the top. The percent text ignores the minimum: 150 in 100 to 200 spans half
// the ring but reads 150 / 200 = 75%.
TEST(RoundProgressBar, ArcDotAndText) {
    struct Row {
        const char* name;
        float minimum, maximum, value;
        bool clockwise;
        int span;
        QPoint dot;  // in the ring's square, o = 0, d = 100, before the half-diameter move
        const char* text;
    } rows[] = {
        {"quarter clockwise", 0, 200, 50, true, -1440, {50, 0}, "25%"},
        {"quarter counter-clockwise", 0, 200, 50, false, 1440, {-50, 0}, "25%"},
        {"half of 100 to 200", 100, 200, 150, true, -2880, {0, 50}, "75%"},
        {"nothing yet", 0, 100, 0, true, 0, {0, -50}, "0%"},
        {"full", 0, 100, 100, false, 5760, {0, -50}, "100%"},
        {"empty range", 50, 50, 50, true, 0, {0, -50}, "100%"},
        {"maximum 0", 0, 0, 0, true, 0, {0, -50}, "0%"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(KitGeometry::ringArcSpan(r.value, r.minimum, r.maximum, r.clockwise), r.span)
            << r.name;
        EXPECT_EQ(KitGeometry::ringDotPoint(r.value, r.minimum, r.maximum, r.clockwise, 90, 0,
                                            100),
                  r.dot)
            << r.name;
        EXPECT_EQ(KitGeometry::ringPercentText(r.value, r.maximum), QString::fromLatin1(r.text))
            << r.name;
    }
}

// The rows fit a margin of half the widest pen plus 1: an arc of 6 on a side of 40 gives 3 + 1 = 4
// and 40 - 8 = 32. The dot counts only while visible. With pens of 1 the margin of 1.5 is cut to 1
// for the offset, but the diameter loses the full 3. A size of 0 gives -3, so the diameter can be
// negative.
TEST(RoundProgressBar, RingFitsTheSmallerSideLessThePen) {
    struct Row {
        QSize size;
        float outline, arc, dot;
        bool dotVisible;
        int offset, diameter;
    } rows[] = {
        {{50, 40}, 2, 6, 0, false, 4, 32},
        {{50, 40}, 0, 2, 6, false, 2, 36},
        {{50, 40}, 0, 2, 6, true, 4, 32},
        {{30, 60}, 1, 1, 1, false, 1, 27},
        {{0, 0}, 1, 1, 1, false, 1, -3},
    };
    for (const Row& r : rows) {
        const KitGeometry::Ring ring =
            KitGeometry::ringGeometry(r.size, r.outline, r.arc, r.dot, r.dotVisible);
        EXPECT_EQ(ring.offset, r.offset);
        EXPECT_EQ(ring.diameter, r.diameter);
    }
    CRoundProgressBar bar;
    bar.setOutlineWidth(2);
    bar.setArcWidth(6);
    bar.resize(50, 40);
    // A hidden widget gets its resize event only when shown, and the ring takes its size from that
    // event.
    bar.show();
    EXPECT_EQ(bar.ringDiameter(), 32);
    EXPECT_EQ(bar.ringOffset(), 4);
    // Widths change the ring at the next resize only.
    bar.setArcWidth(10);
    EXPECT_EQ(bar.ringDiameter(), 32);
}

TEST(RoundProgressBar, CentreTextPercentOrTheCallersText) {
    CRoundProgressBar bar;
    bar.setRange(200, 0);
    EXPECT_EQ(bar.minimum(), 0);
    EXPECT_EQ(bar.maximum(), 200);
    bar.setFValue(50);
    // Read by name, so a renamed property would still compile and then read 0.
    EXPECT_EQ(bar.property("fValue").toFloat(), 50);
    EXPECT_EQ(bar.centreText(), QStringLiteral("25%"));
    bar.setShowPercent(false);
    EXPECT_EQ(bar.centreText(), QStringLiteral("25%")) << "no text of its own yet";
    bar.setText(QStringLiteral("12人"));
    EXPECT_EQ(bar.centreText(), QStringLiteral("12人"));
}

TEST(RoundProgressBar, DefaultWidgetPaints) {
    // No range, widths or colours set: drawn without dividing by zero.
    CRoundProgressBar bar;
    bar.resize(60, 60);
    const QImage shot = WidgetTest::painted(&bar);
    EXPECT_EQ(shot.size(), QSize(60, 60));
    CRoundProgressBar empty;
    empty.setRange(5, 5);
    empty.setDotVisible(true);
    empty.resize(60, 60);
    empty.setFValue(5);
    EXPECT_FALSE(WidgetTest::painted(&empty).isNull());
}

// The rows run in order on one label, each starting from the state the last one left. A second
// click on the chosen arrow clears it and reports the opposite order, so the signal's value alone
// does not tell whether an order is still chosen; isActive() does.
TEST(SortIndicatorLabel, ClickSequence) {
    CSortIndicatorLabel label;
    label.setText(QStringLiteral("答题数"));
    EXPECT_FALSE(label.isActive());
    EXPECT_FALSE(label.textLabel()->isEnabled());
    QSignalSpy order(&label, &CSortIndicatorLabel::sigAscendOrder);
    struct Row {
        const char* click;
        bool ascendChecked, descendChecked, active, ascend;
    } rows[] = {
        {"up", true, false, true, true},
        {"down", false, true, true, false},
        {"down again", false, false, false, true},
        {"up", true, false, true, true},
        {"up again", false, false, false, false},
    };
    for (const Row& r : rows) {
        const bool up = QByteArray(r.click).startsWith("up");
        (up ? label.ascendButton() : label.descendButton())->click();
        EXPECT_EQ(label.ascendButton()->isChecked(), r.ascendChecked) << r.click;
        EXPECT_EQ(label.descendButton()->isChecked(), r.descendChecked) << r.click;
        EXPECT_EQ(label.isActive(), r.active) << r.click;
        // Fatal, as takeFirst() on an empty list is invalid. Taking the entry also empties the
        // spy, so the count is 1 again for the next click.
        ASSERT_EQ(order.count(), 1) << r.click;
        EXPECT_EQ(order.takeFirst().at(0).toBool(), r.ascend) << r.click;
    }
}

TEST(SortIndicatorLabel, SetActiveFalseClearsSilently) {
    CSortIndicatorLabel label;
    label.descendButton()->click();
    // Made after the click, so it counts only what setActive() sends.
    QSignalSpy order(&label, &CSortIndicatorLabel::sigAscendOrder);
    label.setActive(false);
    EXPECT_FALSE(label.isActive());
    EXPECT_FALSE(label.ascendButton()->isChecked());
    EXPECT_FALSE(label.descendButton()->isChecked());
    EXPECT_EQ(order.count(), 0);
}
