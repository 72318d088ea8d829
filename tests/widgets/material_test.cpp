// The material theme, its palette and the badge that draws from it, and the
// overlay that follows its parent.
#include "logcapture.h"
#include "materialbadge.h"
#include "materialstyle.h"
#include "materialtheme.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QSignalSpy>

using WidgetTest::flushEvents;
using WidgetTest::inkBounds;

namespace {

// Takes the opacity as a fraction from 0 to 1. An opacity of 0.0 still gives a valid colour,
// unlike a default QColor, and the palette test relies on that difference.
QColor alpha(int r, int g, int b, qreal a) {
    QColor c(r, g, b);
    c.setAlphaF(a);
    return c;
}

}  // namespace

TEST(MaterialTheme, ThirteenKeysWithTheirDefaults) {
    CMaterialTheme theme;
    struct Row {
        const char* key;
        QColor colour;
    } rows[] = {
        {"primary1", QColor("#00bcd4")},    {"primary2", QColor("#0097a7")},
        {"primary3", alpha(0, 0, 0, 0.54)}, {"accent1", QColor("#ff4081")},
        {"accent2", QColor("#f5f5f5")},     {"accent3", QColor("#9e9e9e")},
        {"text", alpha(0, 0, 0, 0.87)},     {"alternateText", QColor("#ffffff")},
        {"canvas", QColor("#ffffff")},      {"border", QColor("#e0e0e0")},
        {"disabled", alpha(0, 0, 0, 0.26)}, {"disabled2", alpha(0, 0, 0, 0.12)},
        {"disabled3", QColor("#e0e0e0")},
    };
    // QColor's equality includes the alpha, so the translucent entries are checked for their
    // opacity as well.
    for (const Row& r : rows) EXPECT_EQ(theme.getColor(QLatin1String(r.key)), r.colour) << r.key;
}

TEST(MaterialTheme, PaletteLayoutByFamilyAndShade) {
    struct Row {
        int index;
        const char* colour;
    } rows[] = {{0, "#ffebee"},
                {5, "#f44336"},
                {13, "#d50000"},
                {14 * 7 + 5, "#00bcd4"},
                {14 * 15 + 13, "#dd2c00"},
                {224, "#efebe9"},
                {224 + 10 + 5, "#607d8b"},
                {224 + 20 + 3, "#e0e0e0"},
                {253, "#212121"},
                {254, "#000000"},
                {255, "#ffffff"}};
    // Indexes 0 to 223 hold 16 families of 14 shades, so 14 * 7 + 5 = 103 is shade 5 of family 7
    // and 14 * 15 + 13 = 223 is the last of them. From 224 on come three families of 10 shades,
    // starting at 224, 234 and 244, and then black and white.
    for (const Row& r : rows)
        EXPECT_EQ(MaterialPalette::color(r.index), QColor(r.colour)) << r.index;
    // Fully transparent but valid, which sets it apart from the invalid colour returned past the
    // end.
    EXPECT_EQ(MaterialPalette::color(256), alpha(0, 0, 0, 0.0));
    EXPECT_EQ(MaterialPalette::color(264), alpha(255, 255, 255, 0.54));
    // The last valid index is 264; one further yields an invalid colour.
    EXPECT_FALSE(MaterialPalette::color(265).isValid());
}

TEST(MaterialTheme, UnknownKeyIsInvalidWithAWarningEveryCall) {
    // Must exist before the lookups, as it counts the warnings they log.
    KtVoTest::LogCapture log;
    const QColor first = CMaterialStyle::instance().themeColor(QStringLiteral("primary4"));
    // The same missing key again: the count of 2 below shows that the warning is not limited to
    // the first miss.
    CMaterialStyle::instance().themeColor(QStringLiteral("primary4"));
    // Keys are case-sensitive, so "Canvas" misses although "canvas" exists.
    const QColor second = CMaterialStyle::instance().themeColor(QStringLiteral("Canvas"));
    EXPECT_FALSE(first.isValid());
    EXPECT_FALSE(second.isValid());
    EXPECT_EQ(
        log.count(QStringLiteral("A theme color matching the key 'primary4' could not be found.")),
        2);
    EXPECT_EQ(
        log.count(QStringLiteral("A theme color matching the key 'Canvas' could not be found.")),
        1);
    EXPECT_EQ(CMaterialStyle::instance().themeColor(QStringLiteral("canvas")), QColor(Qt::white));
}

TEST(MaterialTheme, SetColorReplacesAndIconPath) {
    // A theme of its own, so the changes below do not reach the shared CMaterialStyle that other
    // tests read.
    CMaterialTheme theme;
    theme.setColor(QStringLiteral("canvas"), QColor(1, 2, 3));
    EXPECT_EQ(theme.getColor(QStringLiteral("canvas")), QColor(1, 2, 3));
    // The number is a palette index: 5 gives #f44336, as in the palette test.
    theme.setColor(QStringLiteral("canvas"), 5);
    EXPECT_EQ(theme.getColor(QStringLiteral("canvas")), QColor("#f44336"));
    EXPECT_TRUE(CMaterialTheme::icon(QStringLiteral("a"), QStringLiteral("b")).isNull());
}

namespace {

QImage paintedBadge(CMaterialBadge& badge) {
    QImage image(badge.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Empty render flags leave out the window background and the children, so any ink in the image
    // comes from the badge's own painting. The image is cleared first because a new QImage has
    // undefined content.
    badge.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

QIcon squareIcon() {
    // Larger than the sizes asked for later, since QIcon scales a pixmap down but not up. The
    // solid fill makes the ink bounds equal to the icon's rectangle.
    QPixmap p(32, 32);
    p.fill(Qt::blue);
    return QIcon(p);
}

}  // namespace

TEST(MaterialBadge, PaintsTextOrIconAndNothingWithoutEither) {
    QWidget host;
    host.resize(40, 40);
    auto* badge = new CMaterialBadge(&host);
    badge->resize(40, 40);
    EXPECT_TRUE(inkBounds(paintedBadge(*badge)).isNull()) << "nothing to draw";

    badge->setText(QStringLiteral("3"));
    badge->setTextColor(Qt::black);
    EXPECT_FALSE(inkBounds(paintedBadge(*badge)).isNull());

    badge->setIcon(squareIcon());
    EXPECT_EQ(badge->text(), QStringLiteral("3")) << "the text stays stored";
    // Centred in the 40 x 40 badge: (40 - 14) / 2 = 13. With hints of 8 the corner moves to (40 -
    // 8) / 2 = 16, and the relative position (4, 4) then shifts it to 20.
    EXPECT_EQ(inkBounds(paintedBadge(*badge)), QRect(13, 13, 14, 14)) << "icon at 14 x 14";
    badge->setWidthHint(8);
    badge->setHeightHint(8);
    EXPECT_EQ(inkBounds(paintedBadge(*badge)), QRect(16, 16, 8, 8));
    badge->setRelativePosition(4, 4);
    EXPECT_EQ(inkBounds(paintedBadge(*badge)), QRect(20, 20, 8, 8));

    // The two setters are not symmetrical: setIcon keeps the stored text, while setText discards
    // the icon.
    badge->setText(QStringLiteral("5"));
    EXPECT_TRUE(badge->icon().isNull()) << "a text drops the icon";
}

TEST(MaterialBadge, HintsColoursAndProperties) {
    CMaterialBadge badge;
    EXPECT_EQ(badge.sizeHint(), QSize(14, 14));
    badge.setWidthHint(8);
    badge.setHeightHint(20);
    EXPECT_EQ(badge.sizeHint(), QSize(8, 8)) << "follows the width hint only";
    EXPECT_TRUE(badge.testAttribute(Qt::WA_TransparentForMouseEvents));

    EXPECT_TRUE(badge.useThemeColors());
    // With theme colours on, the text takes the theme's canvas colour and the background takes
    // accent1.
    EXPECT_EQ(badge.textColor(), QColor(Qt::white));
    EXPECT_EQ(badge.backgroundColor(), QColor("#ff4081"));
    // Setting a colour switches the theme colours off, even when the colour is invalid.
    badge.setTextColor(QColor());
    EXPECT_FALSE(badge.useThemeColors());
    EXPECT_EQ(badge.textColor(), QColor(Qt::white)) << "invalid falls back to canvas";
    // Read back through the getter, which proves a declared property; a merely dynamic one would
    // leave textColor() unchanged.
    badge.setProperty("textColor", QColor(Qt::red));
    EXPECT_EQ(badge.textColor(), QColor(Qt::red));
    badge.setProperty("relativePosition", QPointF(2.5, -1));
    EXPECT_EQ(badge.relativePosition(), QPointF(2.5, -1));
    badge.setUseThemeColors(true);
    // The red set above no longer shows once the theme colours are back on.
    EXPECT_EQ(badge.textColor(), QColor(Qt::white));
}

TEST(OverlayWidget, FollowsItsParentAndPressesClickIt) {
    struct PressCounter : QWidget {
        // Counted in an override that stands in for QWidget's own handler, so the total shows
        // whether the parent itself received the press.
        int presses = 0;
        void mousePressEvent(QMouseEvent*) override { ++presses; }
    } parent;
    parent.resize(100, 60);
    auto* overlay = new COverlayWidget(&parent);
    // Until the parent first moves or resizes the button keeps its own geometry.
    EXPECT_NE(overlay->geometry(), parent.rect());
    parent.show();  // delivers the parent's first move and resize
    flushEvents();
    EXPECT_EQ(overlay->geometry(), QRect(0, 0, 100, 60));
    parent.resize(120, 80);
    flushEvents();
    EXPECT_EQ(overlay->geometry(), QRect(0, 0, 120, 80));
    parent.move(30, 40);
    flushEvents();
    // The overlay's geometry is relative to its parent, so moving the parent must not shift it.
    EXPECT_EQ(overlay->geometry(), QRect(0, 0, 120, 80));

    // The press lands on the parent (the overlay lets it through, as the badge does).
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    QSignalSpy clicked(overlay, &QPushButton::clicked);
    QTest::mousePress(&parent, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // A press without a release is enough here, whereas an ordinary QPushButton emits clicked on
    // release.
    EXPECT_EQ(clicked.size(), 1);
    EXPECT_EQ(parent.presses, 1) << "the parent still gets the press";
}

TEST(OverlayWidget, BadgeGivenAParentLaterTakesItsRectangle) {
    QWidget button;
    button.resize(30, 30);
    button.show();
    flushEvents();
    auto* badge = new CMaterialBadge;
    badge->setParent(&button);
    // Checked before any events run: setParent itself applies the rectangle. An overlay
    // constructed with its parent waits for the parent's first move or resize, as the test above
    // shows.
    EXPECT_EQ(badge->geometry(), QRect(0, 0, 30, 30));
    button.resize(36, 36);
    flushEvents();
    EXPECT_EQ(badge->geometry(), QRect(0, 0, 36, 36));
    // The old parent is left alone after a change.
    QWidget other;
    other.resize(10, 10);
    // The badge now belongs to the second widget, takes its 10 x 10 size and must ignore the
    // resize of the button that follows.
    badge->setParent(&other);
    button.resize(50, 50);
    flushEvents();
    EXPECT_EQ(badge->geometry(), QRect(0, 0, 10, 10));
}
