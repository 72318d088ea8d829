// The courseware page on an X server: before any address its logo cover
// (white, the logo at the top right), then the test courseware page with its
// slide on the board, filling the page area. Skipped without DISPLAY.
#include "webpanelstest.h"

#include "ktvotest.h"
#include "widgettest.h"

#include <QScreen>

using namespace WebPanelsTest;

namespace {

const QColor kCover("#ffffff");
const QColor kBoard("#2b3a55");
const QColor kSlide("#ffffff");
const QColor kTitle("#e8a33c");

class CoursewarePageXvfb : public XDisplayFixture<CoursewareFixture> {
protected:
    QImage grab() const { return m_window->screen()->grabWindow(m_window->winId()).toImage(); }
};

TEST_F(CoursewarePageXvfb, TheLogoCoverThenTheSlide) {
    makeCourseware(false);
    ASSERT_TRUE(listenToPage());
    m_window->setStyleSheet("background:#808080;");
    m_window->show();
    const QPoint origin = courseware()->mapTo(m_window.get(), QPoint(0, 0));
    const QRect page(origin, courseware()->size());

    // No address yet: the white cover with the logo in its top right corner.
    const QRect logo(origin + QPoint(page.width() - 161, 20), QSize(141, 33));
    const QRect coverOnly(origin + QPoint(20, 80), QSize(200, 200));
    QImage shot;
    const bool covered = WidgetTest::waitUntil(
        [&] {
            shot = grab();
            return !shot.isNull() &&
                   WidgetTest::pixelsNear(shot, coverOnly, kCover, 4) == 200 * 200 &&
                   WidgetTest::pixelsNear(shot, logo, kCover, 4) < logo.width() * logo.height();
        },
        20000);
    WidgetTest::keepScreenshot(shot, "courseware_logo_cover");
    ASSERT_TRUE(covered) << "the logo cover never showed";
    EXPECT_GT(logo.width() * logo.height() - WidgetTest::pixelsNear(shot, logo, kCover, 4),
              logo.width() * logo.height() / 10)
        << "the logo is drawn";

    // The page: the board fills the area, the slide with its title on it.
    courseware()->loadUrl(http.url("/room"));
    const QRect board(origin + QPoint(4, 4), QSize(20, 20));
    const QRect slide(origin + QPoint(page.width() / 2 - 10, page.height() * 6 / 10),
                      QSize(20, 20));
    const QRect title(origin + QPoint(page.width() * 8 / 100 + 200, page.height() * 10 / 100 + 4),
                      QSize(60, 6));
    const bool shown = WidgetTest::waitUntil(
        [&] {
            if (reportsWith(reports, "heard|painted|").isEmpty()) return false;
            shot = grab();
            return !shot.isNull() && WidgetTest::pixelsNear(shot, board, kBoard, 6) == 400 &&
                   WidgetTest::pixelsNear(shot, slide, kSlide, 6) == 400 &&
                   WidgetTest::pixelsNear(shot, title, kTitle, 10) == 360;
        },
        60000);
    WidgetTest::keepScreenshot(shot, "courseware_page");
    ASSERT_TRUE(shown) << "the page never showed";
    // The corner of the area below the page's own last row is the board too.
    const QRect corner(origin + QPoint(page.width() - 24, page.height() - 24), QSize(20, 4));
    EXPECT_EQ(WidgetTest::pixelsNear(shot, corner, kBoard, 6), 80);
    courseware()->releaseWebView();
}

}  // namespace
