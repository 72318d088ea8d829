// Durations, texts from times and lists, and the small text checks.
#include "kttime.h"
#include "shellutils.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateTime>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <utility>

// The parts are what remains after the larger units: 2 * 86400000 - 1 ms is 1 day, 23 h, 59 min,
// 59 s and 999 ms. Negative durations are cut toward zero, so -61001 gives -1 min, -1 s and -1 ms,
// with each part carrying the sign.
TEST(ShellUtils, DurationParts) {
    struct Row {
        int ms;
        int d, h, m, s, z;
    } rows[] = {
        {86400000 + 3600000 + 60000 + 1000 + 1, 1, 1, 1, 1, 1},
        {0, 0, 0, 0, 0, 0},
        {999, 0, 0, 0, 0, 999},
        {3725000, 0, 1, 2, 5, 0},
        {2 * 86400000 - 1, 1, 23, 59, 59, 999},
        {-61001, 0, 0, -1, -1, -1},
    };
    for (const Row& r : rows) {
        CKtTime t;
        t.setMsecs(r.ms);
        EXPECT_EQ(t.days(), r.d) << r.ms;
        EXPECT_EQ(t.hours(), r.h) << r.ms;
        EXPECT_EQ(t.minutes(), r.m) << r.ms;
        EXPECT_EQ(t.seconds(), r.s) << r.ms;
        EXPECT_EQ(t.msecs(), r.z) << r.ms;
    }
    // A default-made duration must read as zero without a call of setMsecs.
    const CKtTime fresh;
    EXPECT_EQ(fresh.days() + fresh.hours() + fresh.minutes() + fresh.seconds() + fresh.msecs(), 0);
}

// Hours are padded to two digits but never turn into days: 360000 s is "100:00:00". 3725 s is 3600
// + 2 * 60 + 5, so "01:02:05".
TEST(ShellUtils, SecondsAsClockText) {
    struct Row {
        int seconds;
        const char* text;
    } rows[] = {{59, "00:00:59"}, {3600, "01:00:00"}, {3725, "01:02:05"}, {360000, "100:00:00"}, {0, "00:00:00"}};
    for (const Row& r : rows) EXPECT_EQ(formatSeconds(r.seconds), QString::fromUtf8(r.text)) << r.seconds;
}

// The index counts from zero, so 3 is "D", and a negative index gives an empty string.
TEST(ShellUtils, OptionLettersAndJoins) {
    EXPECT_EQ(optionLetter(0), QStringLiteral("A"));
    EXPECT_EQ(optionLetter(3), QStringLiteral("D"));
    EXPECT_EQ(optionLetter(-1), QString());
    // White space is cut from the ends of each piece, tabs and line ends included, and the pieces
    // are joined with no separator; a null string adds nothing.
    EXPECT_EQ(joinTrimmed({QStringLiteral(" a "), QStringLiteral("b\n"), QString(), QStringLiteral("\tc")}),
              QStringLiteral("abc"));
    EXPECT_EQ(joinTrimmedVector({QStringLiteral(" 1"), QStringLiteral("2 ")}), QStringLiteral("12"));
}

// The key is matched without regard to case, and x_timestamp counts too: with both present the
// later value, 99, wins. A value ends at a second "=", so "5=6" gives 5. A missing or non-numeric
// value gives 0, and millisecond stamps need the 64-bit result.
TEST(ShellUtils, TimestampOfAQuery) {
    struct Row {
        const char* query;
        qint64 ts;
    } rows[] = {
        {"a=1&timestamp=42&b=2", 42},
        {"a=1&b=2", 0},
        {"", 0},
        {"TimeStamp=7", 7},
        {"timestamp=1&x_timestamp=99", 99},
        {"timestamp=abc", 0},
        {"timestamp=5=6", 5},
        {"timestamp=1700000000123", 1700000000123},
    };
    for (const Row& r : rows) EXPECT_EQ(timestampFromQuery(QString::fromUtf8(r.query)), r.ts) << r.query;
}

// Parts are compared as numbers: 1.1.12 is above 1.1.9, though plain text order would say the
// reverse. Outer spaces are ignored, and an empty version on either side answers false.
TEST(ShellUtils, VersionNumberAtLeast) {
    struct Row {
        const char *a, *b;
        bool atLeast;
    } rows[] = {{"1.1.12", "1.1.9", true}, {"1.2", "1.1.12", false}, {"2.0", "2.0", true},
                {" 2.0 ", "2.0", true},    {"", "1.0", false},        {"1.0", "", false},
                {"x", "0", true}};
    for (const Row& r : rows)
        EXPECT_EQ(isVersionNumberAtLeast(QString::fromUtf8(r.a), QString::fromUtf8(r.b)), r.atLeast)
            << r.a << " >= " << r.b;
}

// True means the pattern was not found, with case respected. A pattern that is no valid
// expression, such as "(", lets the text pass, while an empty text or an empty pattern fails.
TEST(ShellUtils, RegExpFilter) {
    struct Row {
        const char* text;
        const char* pattern;
        bool passes;
    } rows[] = {
        {"hello world", "world", false},  {"Hello World", "world", false},
        {"Hello World", "World", true},   {"clean text", "bad", true},
        {"text", "(", true},              {"", "x", false},
        {"x", "", false},                 {"a1b2", "\\d", false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(passesRegExpFilter(QString::fromUtf8(r.text), QString::fromUtf8(r.pattern)), r.passes)
            << r.text << " / " << r.pattern;
}

// The counted range runs from 一 (U+4E00) to 龥 (U+9FA5), both included. The marks 〇 and 々 lie
// before it and 鿦 after it, so they count as nothing.
TEST(ShellUtils, ChineseCharactersOfTheBasicBlock) {
    struct Row {
        const char* text;
        int count;
    } rows[] = {{"abc", 0}, {"中文 text 字", 3}, {"", 0}, {"一龥", 2}, {"〇々", 0}, {"鿦", 0}};
    for (const Row& r : rows) EXPECT_EQ(countChineseChars(QString::fromUtf8(r.text)), r.count) << r.text;
}

TEST(ShellUtils, PixmapAsBase64Png) {
    EXPECT_TRUE(pixmapToBase64Png(QPixmap()).isEmpty());
    // Unequal sides would reveal a swapped width and height.
    QPixmap pixmap(8, 6);
    pixmap.fill(Qt::red);
    const QString text = pixmapToBase64Png(pixmap);
    // The text is bare base64 with no data-URL prefix, so it decodes straight to the PNG bytes.
    // PNG is lossless, which allows the exact colour check below.
    const QImage back = QImage::fromData(QByteArray::fromBase64(text.toLatin1()), "PNG");
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), QSize(8, 6));
    EXPECT_EQ(QColor(back.pixel(3, 3)), QColor(Qt::red));
}

namespace {
// The fixed clock stands 1 ms before a full second, so halving gives odd values that show the
// rounding.
qint64 fixedEpochMsecs() {
    return Q_INT64_C(1700000001999);
}
}  // namespace

// Half of ten seconds is 5000 ms. The whole-second stamp can add nearly 500 ms, and the rest of
// the range allows for a slow run.
TEST(ShellUtils, HalfElapsedAndElidedText) {
    const uint tenSecondsAgo = uint(QDateTime::currentSecsSinceEpoch() - 10);
    const qint64 half = halfElapsedMsecs(tenSecondsAgo);
    EXPECT_GE(half, 4500);
    EXPECT_LE(half, 6000);
    // Through the test clock: rounded toward zero, negative for a later moment.
    setEpochMsecsClockForTests(&fixedEpochMsecs);
    // 1999 ms have passed and 1999 / 2 is 999; the next two lines halve -1 to 0 and -1001 to -500.
    EXPECT_EQ(halfElapsedMsecs(1700000000u), 999);
    EXPECT_EQ(halfElapsedMsecs(1700000002u), 0);
    EXPECT_EQ(halfElapsedMsecs(1700000003u), -500);
    // By the millisecond: what a whole-second stamp cannot tell.
    for (const auto& [stamp, half] : {std::pair<qint64, qint64>{1700000001997, 1},
                                      {1700000001999, 0}, {1700000000000, 999},
                                      {1700000002000, 0}, {1700000002003, -2}})
        EXPECT_EQ(halfElapsedMsecsSince(stamp), half) << stamp;
    // Null brings the real clock back; the replacement is process-wide and would freeze time for
    // later tests.
    setEpochMsecsClockForTests(nullptr);
    EXPECT_GE(halfElapsedMsecs(tenSecondsAgo), 4500);

    const QFont font;
    const QString longText = QStringLiteral("A rather long lesson title that does not fit");
    const QString shortened = elideText(font, longText, 80);
    EXPECT_TRUE(shortened.endsWith(QChar(0x2026)));
    // The width limit covers the ellipsis as well as the kept text.
    EXPECT_LE(QFontMetrics(font).horizontalAdvance(shortened), 80);
    EXPECT_EQ(elideText(font, QStringLiteral("ok"), 500), QStringLiteral("ok"));
}

// 96 dots per inch is scale 1, so a screen of 120 gives 1.25.
TEST(ShellUtils, PrimaryScreenScale) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_DOUBLE_EQ(primaryScreenScale(), screen->logicalDotsPerInch() / 96.0);
}
