// A screenshot of the classroom per layout row, on the shared X server.
#include "layouttest.h"

#include "widgettest.h"

#include <QImage>

using namespace ClassroomTest;

// Shows the window of each layout row on a real display, grabs it, checks that the picture has the
// right size and is not blank, and keeps it.
class LayoutXvfb : public LayoutFixture {};

TEST_F(LayoutXvfb, ScreenshotPerRow) {
    KTVO_ON_X_DISPLAY();
    CKtVoCore::instance()->initAppTheme();
    for (const LayoutRow& row : layoutRows()) {
        SCOPED_TRACE(row.name);
        CAulinMainWindow* w = makeLayoutWindow(row);
        w->show();
        ASSERT_TRUE(WidgetTest::waitUntil([&] { return w->isVisible(); }));
        WidgetTest::flushEvents();
        const QImage shot = w->grab().toImage();
        // A null image would make the size and pixel checks below meaningless, so the case stops
        // here.
        ASSERT_FALSE(shot.isNull());
        EXPECT_EQ(shot.size(), w->size() * w->devicePixelRatioF());
        // Something is drawn: the picture is not one flat colour.
        const QImage small = shot.scaled(64, 64);
        // Each pixel is compared with the top-left one until the first difference; the reduced
        // copy keeps that to at most 4096 reads.
        bool varied = false;
        for (int y = 0; y < small.height() && !varied; ++y)
            for (int x = 0; x < small.width() && !varied; ++x)
                varied = small.pixel(x, y) != small.pixel(0, 0);
        EXPECT_TRUE(varied);
        WidgetTest::keepScreenshot(shot, QStringLiteral("classroom_layout_%1")
                                             .arg(QString::fromStdString(row.name)));
        // The window goes before the next row is built, and the flush lets its pending events
        // finish.
        dropWindow();
        WidgetTest::flushEvents();
    }
}
