// The desktop layer: the compositing answer and the window drag, which falls
// back to following the cursor where the platform offers no system move.
#include "desktop.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

using namespace KtVoPlatform;

TEST(DesktopLayer, CompositionAnswerCanBeFixedAndRestored) {
    Desktop::setCompositionForTests(1);
    EXPECT_TRUE(Desktop::isCompositionEnabled());
    Desktop::setCompositionForTests(0);
    EXPECT_FALSE(Desktop::isCompositionEnabled());
    Desktop::setCompositionForTests(-1);
    // Offscreen has no compositor to ask.
    if (QGuiApplication::platformName() == "offscreen") {
        EXPECT_FALSE(Desktop::isCompositionEnabled());
    }
}

TEST(DesktopLayer, ManualDragFollowsTheCursorUntilRelease) {
    if (QGuiApplication::platformName() != "offscreen") GTEST_SKIP() << "offscreen only";
    QWidget window;
    window.setGeometry(100, 100, 200, 150);
    window.show();
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return window.windowHandle() && window.isVisible(); }));
    const int drags = Desktop::windowDragsStarted();
    const int manual = Desktop::manualWindowDrags();
    Desktop::startWindowDrag(nullptr);
    EXPECT_EQ(Desktop::windowDragsStarted(), drags);

    QCursor::setPos(150, 120);
    const QPoint start = window.windowHandle()->position();
    Desktop::startWindowDrag(window.windowHandle());
    EXPECT_EQ(Desktop::windowDragsStarted(), drags + 1);
    ASSERT_EQ(Desktop::manualWindowDrags(), manual + 1);

    QCursor::setPos(190, 160);
    QMouseEvent move(QEvent::MouseMove, QPointF(), QPointF(190, 160), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &move);
    EXPECT_EQ(window.windowHandle()->position(), start + QPoint(40, 40));

    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(), QPointF(190, 160), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &release);
    WidgetTest::flushEvents();
    QCursor::setPos(300, 300);
    QMouseEvent later(QEvent::MouseMove, QPointF(), QPointF(300, 300), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &later);
    EXPECT_EQ(window.windowHandle()->position(), start + QPoint(40, 40));
}
