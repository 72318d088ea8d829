#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

// Helpers of the widget suites.
namespace WidgetTest {

// A duration scaled by KTVO_TEST_TIME_SCALE (default 1).
int scaled(int msec);

// Runs the event loop until `done` holds or `timeoutMsec` (scaled) passed.
bool waitUntil(const std::function<bool()>& done, int timeoutMsec = 5000);

// Delivers posted events, deferred deletes included.
void flushEvents();

// A top-level window of the given place, shown and exposed.
QWidget* showWindow(const QRect& geometry, const QString& background = QString());

// The folder that keeps the screenshots of this run, created on first use.
QString screenshotDir();
// Saves `image` there under `name` and prints the path.
QString keepScreenshot(const QImage& image, const QString& name);

// An event of `type` of its proper class, safe to send to any widget.
std::unique_ptr<QEvent> makeEvent(QEvent::Type type);

// What the widget paints itself (children included) on a transparent
// canvas: no window background, unlike grab().
QImage painted(QWidget* widget);

// The smallest rectangle holding every pixel that is not fully transparent.
QRect inkBounds(const QImage& image);

// A top-level window of the given place, not shown.
std::unique_ptr<QWidget> window(const QRect& geometry);

// Pixels of `area` within `tolerance` of `colour` on every channel.
int pixelsNear(const QImage& image, const QRect& area, const QColor& colour, int tolerance = 24);

// The colour at `p` as "#RRGGBB".
std::string colourAt(const QImage& image, const QPoint& p);

// Widgets of class T alive now (a deferred deletion not yet run counts).
template <typename T>
int liveWidgets() {
    int n = 0;
    for (QWidget* w : QApplication::allWidgets())
        if (qobject_cast<T*>(w)) ++n;
    return n;
}

// Runs the calls in turn; after each, no top-level window shows (a part
// over a hidden parent pops nothing up by itself).
void expectEachShowsNoWindow(const std::vector<std::function<void()>>& calls);

// Images one below the other, 4 px apart on light grey, for one screenshot.
QImage stacked(const QList<QImage>& images);

// The texts of the visible labels, buttons and check boxes under `root` that
// their own widget or one of its parents cuts off at the widget's font (the
// style sheets' fonts applied), one line each: the class and object name, the
// text, and the room it needs against the room it has. Plain texts only;
// labels that elide by design and texts scrolled inside a scroll area are
// left out. Call it on a shown window, its layouts done.
QStringList clippedTexts(QWidget* root);

// A w x h picture of one colour as PNG bytes, as a server would send it.
QByteArray pngBytes(const QColor& colour, int w, int h);

// Xvfb suites: the parent starts the test again in a child on the X display
// (QT_QPA_PLATFORM=xcb) and checks its result; the child runs the body.
enum class XRun { Body, Done, NoDisplay };
XRun runOnXDisplay(const QProcessEnvironment& extraEnv = QProcessEnvironment());

}  // namespace WidgetTest

// First line of an Xvfb test body.
#define KTVO_ON_X_DISPLAY_WITH(env)                                                  \
    do {                                                                             \
        const WidgetTest::XRun run_ = WidgetTest::runOnXDisplay(env);                \
        if (run_ == WidgetTest::XRun::NoDisplay) GTEST_SKIP() << "no DISPLAY is set"; \
        if (run_ == WidgetTest::XRun::Done) return;                                  \
    } while (0)
#define KTVO_ON_X_DISPLAY() KTVO_ON_X_DISPLAY_WITH(QProcessEnvironment())
