// The shell's global helpers that the kit builds on.
#include "voclientglobal.h"

#include <gtest/gtest.h>

#include <QGraphicsBlurEffect>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

// The left and top edges are checked first, and the far edge only when the near one lies inside.
// So a 150 wide rectangle at x 10 is pulled back to end at 100 and lands at -50, while the same
// one at x -10 stops at 0 although it still sticks out on the right.
TEST(VoClientGlobal, ClampPosToRect) {
    const QRect bounds(0, 0, 100, 100);
    // Each row expects only a position, since clamping moves a rectangle and never resizes it. The
    // last row shows that bounds need not start at the origin: they span 100 to 300, so x 350
    // becomes 300 - 50 = 250 and y 50 rises to 100.
    struct Row {
        const char* what;
        QRect rect, bounds;
        QPoint at;
    } rows[] = {
        {"inside", QRect(10, 10, 50, 50), bounds, QPoint(10, 10)},
        {"left of", QRect(-5, 10, 50, 50), bounds, QPoint(0, 10)},
        {"past the right", QRect(70, 10, 50, 50), bounds, QPoint(50, 10)},
        {"above", QRect(10, -5, 50, 50), bounds, QPoint(10, 0)},
        {"below", QRect(10, 80, 50, 50), bounds, QPoint(10, 50)},
        {"wider, starting inside", QRect(10, 10, 150, 50), bounds, QPoint(-50, 10)},
        {"wider, starting left", QRect(-10, 10, 150, 50), bounds, QPoint(0, 10)},
        {"taller, starting inside", QRect(10, 10, 50, 150), bounds, QPoint(10, -50)},
        {"taller, starting above", QRect(10, -10, 50, 150), bounds, QPoint(10, 0)},
        {"offset bounds", QRect(350, 50, 50, 50), QRect(100, 100, 200, 200), QPoint(250, 100)},
    };
    for (const Row& r : rows) EXPECT_EQ(VoClientGlobal::clampPosToRect(r.rect, r.bounds), r.at) << r.what;
}

TEST(VoClientGlobal, ScreenSizeOfTheFirstScreen) {
    // The three results are all ints, so a swapped order would still compile; the expectations
    // below pin it as available width, available height, full height.
    int width = 0, available = 0, full = 0;
    VoClientGlobal::getScreenSize(width, available, full);
    const QList<QScreen*> screens = QGuiApplication::screens();
    // An assertion rather than an expectation, because first() on an empty list is undefined.
    ASSERT_FALSE(screens.isEmpty());
    EXPECT_EQ(width, screens.first()->availableGeometry().width());
    EXPECT_EQ(available, screens.first()->availableGeometry().height());
    EXPECT_EQ(full, screens.first()->geometry().height());
}

TEST(VoClientGlobal, OpacityEffectReplacesTheOldOne) {
    VoClientGlobal::setWidgetOpacity(nullptr, 0.5f);  // nothing to do, nothing breaks

    QWidget widget;
    // The QPointer turns null by itself when the effect is destroyed, which lets the test see a
    // deletion made inside the widget.
    QPointer<QGraphicsEffect> old = new QGraphicsBlurEffect;
    widget.setGraphicsEffect(old);
    VoClientGlobal::setWidgetOpacity(&widget, 0.25f);
    EXPECT_TRUE(old.isNull());  // the widget deleted its earlier effect
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget.graphicsEffect());
    ASSERT_NE(effect, nullptr);
    // 0.25 has an exact float and double form, so widening the float argument loses nothing and
    // the comparison can be strict.
    EXPECT_DOUBLE_EQ(effect->opacity(), 0.25);
}

TEST(VoClientGlobal, OneSharedIconFontOfTheResourceFile) {
    VoClientGlobal::loadIconFont();
    VoClientGlobal::loadIconFont();  // again: harmless
    // Held by reference on purpose: the call for size 12 below also changes what `a` shows. A
    // caller that needs two sizes at once must copy the font before asking again.
    QFont& a = VoClientGlobal::iconFont(18);
    EXPECT_EQ(a.pixelSize(), 18);
    QFont& b = VoClientGlobal::iconFont(12);
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a.pixelSize(), 12);
    EXPECT_NE(a.family(), QFont().family());
    EXPECT_TRUE(QFontMetrics(a).inFont(QChar(0xE6C5)));
}
