// The score bar: where the split falls for the two sides' scores (read off
// the painted bar), the lightning on it, and the running clock.
#include "clientresources.h"
#include "cpkprogresslabel.h"
#include "cpkprogresswidget.h"
#include "logcapture.h"
#include "pktest.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <functional>

using namespace PkTest;

namespace {

// The PK stage's bar: inner width 451, bar height 36.
constexpr int kBarWidth = 471;
constexpr int kBarHeight = 60;
// 10 px of margin at either end; this is why positions on the image are 10 more than the split.
constexpr int kInner = kBarWidth - 20;

// The x where the blue part ends on the inner middle row.
int blueEnd(const QImage& bar, int barHeight) {
    // For the 36 px bar this is row 18.
    const int y = barHeight / 2;
    for (int x = 10; x < bar.width(); ++x)
        if (!near(bar.pixelColor(x, y), kBlue)) return x;
    // Blue up to the edge: no end was found.
    return bar.width();
}

// Horizontal middle of the lightning's pixels; -1 without any.
int lightningCentre(const QImage& bar) {
    // Both start outside the image on the wrong side, so the first matching pixel sets them, and
    // right stays -1 if there is none.
    int left = bar.width(), right = -1;
    for (int y = 0; y < bar.height(); ++y)
        for (int x = 0; x < bar.width(); ++x)
            if (near(bar.pixelColor(x, y), kLightning, 30)) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
    // The middle between the outermost matching columns, halves rounded up: 340 and 355 give 348.
    return right < 0 ? -1 : (left + right + 1) / 2;
}

// RGB32 has no alpha, which suits the colour checks; the test of the unpainted corner needs alpha
// and takes its image from WidgetTest::painted instead.
QImage barImage(CPkProgressWidget& bar) {
    return bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

// The blue share is left / (left + right), from the coins or, when these are level, from the
// thumbs-up; without a usable total it is one half. 3 : 1 gives 451 * 3 / 4 = 338 px. The split
// keeps 5 px from either end, so a full share gives 446 and an empty one 5. Each row is checked
// three ways: the label's number, the painted colours and the lightning's place.
TEST(PkProgress, SplitFollowsTheScores) {
    KtVoClientResources::init();
    using Apply = std::function<void(CPkProgressWidget&)>;
    const auto score = [](const PkShowInfo& i) {
        // i is captured by value: the returned function runs later, when the temporary it was made
        // from is gone.
        return [i](CPkProgressWidget& w) { w.updateScore(i); };
    };
    struct Row {
        const char* what;
        Apply apply;
        int split;  // width of the blue part
    } rows[] = {
        {"as built", [](CPkProgressWidget&) {}, kInner / 2},
        {"coins 3 : 1", score(info(false, {user(3, 0)}, {user(1, 9)})), kInner * 3 / 4},
        {"coins level, thumbs-up 1 : 3", score(info(false, {user(2, 1)}, {user(2, 3)})),
         kInner / 4},
        {"all level", score(info(true, {user(2, 3), user(1, 1)}, {user(1, 2), user(2, 2)})),
         kInner / 2},
        {"all 0", score(info(false, {user(0, 0)}, {user(0, 0)})), kInner / 2},
        {"share 1.0", score(info(false, {user(5, 0)}, {user(0, 7)})), kInner - 5},
        {"share 0.0", score(info(false, {user(0, 7)}, {user(5, 0)})), 5},
        {"ratio 1.0", [](CPkProgressWidget& w) { w.setRatio(1.0); }, kInner - 5},
        {"ratio 0.0", [](CPkProgressWidget& w) { w.setRatio(0.0); }, 5},
        // Only the users both sides have count: the extra left user adds nothing.
        {"longer left list", score(info(true, {user(3, 0), user(100, 100)}, {user(1, 0)})),
         kInner * 3 / 4},
        {"gains -2 : 2 cancel", score(info(false, {user(-2, 0)}, {user(2, 0)})), kInner / 2},
        {"ratio far out", [](CPkProgressWidget& w) { w.setRatio(-1e300); }, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new bar for each row, so no ratio is carried over from the row before.
        CPkProgressWidget bar(kBarWidth, kBarHeight);
        row.apply(bar);
        EXPECT_EQ(bar.progressLabel()->split(), row.split);
        const QImage image = barImage(bar);
        const int barHeight = bar.progressLabel()->barHeight();
        const int end = blueEnd(image, barHeight);
        // The split counts from the inner area, the image from the widget's edge: 338 is seen at x
        // = 348.
        EXPECT_EQ(end, 10 + row.split);
        // Red from right after the split (it starts 10 px into the inner area).
        if (end >= 20 && end < kBarWidth - 10) {
            // Not reached for split 5, where blue ends at x = 15. For split 446 it ends at 456,
            // still below 461, and is checked.
            EXPECT_TRUE(near(image.pixelColor(end, barHeight / 2), kRed))
                << WidgetTest::colourAt(image, QPoint(end, barHeight / 2));
        }
        EXPECT_NEAR(lightningCentre(image), 10 + row.split, 2);
    }
}

TEST(PkProgress, BarProportionsAndClockPlace) {
    KtVoClientResources::init();
    CPkProgressWidget bar(kBarWidth, kBarHeight);
    CPkProgressLabel* label = bar.progressLabel();
    // 60 * 100 / 164 is 36.58, cut to 36.
    EXPECT_EQ(label->barHeight(), kBarHeight * 100 / 164);
    EXPECT_EQ(label->innerWidth(), kInner);
    EXPECT_EQ(label->geometry(), QRect(0, 0, kBarWidth, kBarHeight));
    // With these sizes (160, 34, 150, 24): the clock starts 2 px above the bar's lower edge and
    // ends with row 57.
    EXPECT_EQ(bar.timeLabel()->geometry(), QRect(kBarWidth / 2 - 75, label->barHeight() - 2, 150,
                                                 kBarHeight - label->barHeight()));
    EXPECT_EQ(bar.timeLabel()->text(), QStringLiteral("00:00"));
    // The clock stands until startPkClock is called.
    EXPECT_FALSE(bar.timer().isActive());
    // Outside the tab below the bar nothing is painted.
    const QImage image = WidgetTest::painted(&bar);
    // Row 58 lies just below the clock's label, so the opaque pixel in the middle belongs to the
    // tab and not to the text.
    EXPECT_EQ(qAlpha(image.pixel(5, kBarHeight - 2)), 0);
    EXPECT_GT(qAlpha(image.pixel(kBarWidth / 2, kBarHeight - 2)), 0);
}

// The elapsed time is end - start, with negative values taken as 0 and parts of a second dropped:
// 1999 ms shows 00:01, and the next tick 00:02. Hours appear from 3600 s on, so 59:59 is followed
// by 01:00:00.
TEST(PkProgress, ClockCountsUpFromTheElapsedTime) {
    KtVoClientResources::init();
    constexpr qint64 kSecond = 1000;
    constexpr qint64 kT0 = 1700000000000;  // a server time in ms
    struct Row {
        const char* what;
        qint64 start;
        qint64 end;
        const char* shown;
        const char* next;  // after one tick
    } rows[] = {
        {"end equal to start", kT0, kT0, "00:00", "00:01"},
        {"end before start", kT0 + 5 * kSecond, kT0, "00:00", "00:01"},
        {"part of a second", kT0, kT0 + 1999, "00:01", "00:02"},
        {"59:59", kT0, kT0 + (59 * 60 + 59) * kSecond, "59:59", "01:00:00"},
        {"2 h 5 s", kT0, kT0 + (2 * 3600 + 5) * kSecond, "02:00:05", "02:00:06"},
        {"1 h 59:59", kT0, kT0 + (3600 + 59 * 60 + 59) * kSecond, "01:59:59", "02:00:00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CPkProgressWidget bar(kBarWidth, kBarHeight);
        bar.startPkClock(row.start, row.end);
        EXPECT_EQ(bar.timeLabel()->text(), QLatin1String(row.shown));
        EXPECT_TRUE(bar.timer().isActive());
        EXPECT_EQ(bar.timer().interval(), 1000);
        // Called directly instead of waiting a second. No events are processed here, so the
        // running timer adds no tick of its own.
        bar.onTimerTimeout();
        EXPECT_EQ(bar.timeLabel()->text(), QLatin1String(row.next));
    }
    // A new start sets the clock anew.
    CPkProgressWidget bar(kBarWidth, kBarHeight);
    bar.startPkClock(kT0, kT0 + (2 * 3600 + 5) * kSecond);
    bar.onTimerTimeout();
    // 65 s replace the 2 h 6 s reached so far; the tick after it must add a single second.
    bar.startPkClock(kT0, kT0 + 65 * kSecond);
    EXPECT_EQ(bar.timeLabel()->text(), QStringLiteral("01:05"));
    bar.onTimerTimeout();
    EXPECT_EQ(bar.timeLabel()->text(), QStringLiteral("01:06"));
}
