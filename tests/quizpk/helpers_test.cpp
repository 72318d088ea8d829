// The PK pages' shared helpers: the outcome, the fitted content rectangle,
// the scaled design rectangles and the font size that fits a height.
#include "pktest.h"
#include "pkvisuals.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>

#include <limits>

using namespace PkTest;

// Each row is one call of pkOutcome. Users are paired by position, so the longer list's surplus
// drops out: in the three-against-two row 2 coins meet 3 and the left side loses. An empty side
// leaves no pairs, so both sums are 0 and the result is a draw despite the other side's 5 coins.
TEST(PkHelpers, OutcomeByCoinsThenThumbUps) {
    struct Row {
        const char* what;
        PkShowInfo info;
        // 0: the left side wins, 1: a draw, 2: the right side wins.
        int outcome;
    } rows[] = {
        {"coins 10 : 10, thumbs-up 4 : 2", info(false, {user(10, 4)}, {user(10, 2)}), 0},
        {"coins 10 : 10, thumbs-up 2 : 4", info(false, {user(10, 2)}, {user(10, 4)}), 2},
        {"coins decide over thumbs-up", info(false, {user(5, 0)}, {user(3, 9)}), 0},
        {"fewer coins lose", info(true, {user(1, 9), user(1, 9)}, {user(2, 0), user(1, 0)}), 2},
        {"all equal", info(false, {user(3, 3)}, {user(3, 3)}), 1},
        {"all zero", info(false, {user(0, 0)}, {user(0, 0)}), 1},
        // Three against two: the third left user's 100 coins do not count.
        {"three against two",
         info(true, {user(1, 0), user(1, 0), user(100, 0)}, {user(2, 0), user(1, 0)}), 2},
        {"a side without users", info(true, {}, {user(5, 5)}), 1},
        {"sums beyond int",
         info(true, {user(INT_MAX, 0), user(INT_MAX, 0)}, {user(INT_MAX, 0), user(1, 0)}), 0},
        {"gains of opposite sign", info(false, {user(-3, 0)}, {user(2, 0)}), 2},
    };
    for (const Row& row : rows) EXPECT_EQ(pkOutcome(row.info), row.outcome) << row.what;
}

// The smaller of the two ratios sets the scale, and the leftover is halved for the bars. For 1366
// x 1000 the width gives 0.5, so the height is 728 and 272 remain, 136 of them above. For 400 x
// 1200 the height 213.17 becomes 213, and half of the remaining 987 is expected as 494.
TEST(PkHelpers, FitLetterboxesTheDesign) {
    struct Row {
        const char* what;
        int w, h;
        int x, y, width, height;
    } rows[] = {
        {"wider area: bars left and right", 3000, 1456, 134, 0, 2732, 1456},
        {"narrower area: bars top and bottom", 1366, 1000, 0, 136, 1366, 728},
        {"the design's own proportions", 1366, 728, 0, 0, 1366, 728},
        {"a tall narrow area", 400, 1200, 0, 494, 400, 213},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const PkFitRect fit(row.w, row.h, 2732, 1456);
        EXPECT_EQ(QRect(fit.x, fit.y, fit.width, fit.height),
                  QRect(row.x, row.y, row.width, row.height));
        EXPECT_EQ(fit.designWidth, 2732);
        EXPECT_EQ(fit.designHeight, 1456);
        EXPECT_DOUBLE_EQ(fit.scale, double(row.width) / 2732);
    }
    // No design size: the whole area, no division by zero.
    const PkFitRect none(800, 600, 0, 0);
    EXPECT_EQ(QRect(none.x, none.y, none.width, none.height), QRect(0, 0, 800, 600));
    // An empty area gives an empty rectangle at the origin, even with a design size.
    const PkFitRect empty(0, 0, 2732, 1456);
    EXPECT_EQ(QRect(empty.x, empty.y, empty.width, empty.height), QRect(0, 0, 0, 0));
}

// Position and size are both multiplied by width / designWidth and lose their fraction: 152 * 100
// / 296 is 51.35 and gives 51.
TEST(PkHelpers, ScaleRectTruncates) {
    struct Row {
        QRect rect;
        int designWidth, width;
        QRect scaled;
    } rows[] = {
        {QRect(100, 136, 296, 282), 1366, 683, QRect(50, 68, 148, 141)},
        {QRect(970, 348, 296, 282), 1366, 1366, QRect(970, 348, 296, 282)},
        {QRect(75, 28, 152, 152), 296, 100, QRect(25, 9, 51, 51)},
        {QRect(45, 212, 206, 70), 296, 592, QRect(90, 424, 412, 140)},
        {QRect(10, 10, 10, 10), 0, 100, QRect(10, 10, 10, 10)},  // no design width: kept
    };
    for (const auto& row : rows)
        EXPECT_EQ(scaleRect(row.rect, row.designWidth, row.width), row.scaled)
            << row.designWidth << " -> " << row.width;
}

TEST(PkHelpers, FontSizeIsTheSmallestWhoseLineIsTaller) {
    // Measured at run time, since the line height of a pixel size depends on the font found on the
    // machine; fixed expected sizes would hold on some machines and fail on others.
    const auto lineHeight = [](int pixelSize) {
        QFont font;
        font.setPixelSize(pixelSize);
        return QFontMetrics(font).height();
    };
    for (int height : {-5, 0, 10, 16, 20, 31, 44, 60}) {
        SCOPED_TRACE(height);
        const int size = fitFontPixelSize(height);
        // These heights must find a candidate of their own; 60 is the fallback and is checked
        // below.
        ASSERT_GE(size, 12);
        ASSERT_LE(size, 58);
        EXPECT_EQ(size % 2, 0);
        EXPECT_GT(lineHeight(size), height);
        // As lines grow with the size, the next smaller candidate being too low shows that size is
        // the smallest. 12 has none below it.
        if (size > 12) EXPECT_LE(lineHeight(size - 2), height);
    }
    // Taller than any candidate's line: 60.
    EXPECT_EQ(fitFontPixelSize(1000), 60);
}
