// The repaint watcher: only on screens with a pixel ratio above 1, only for
// the listed events, never consuming one.
#include "watchupdateobject.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QPointer>

#include <memory>

using WidgetTest::flushEvents;

namespace {

// Counts the repaints asked of it. An update() reaches a window as an
// UpdateRequest; exposures by other windows on a shared display do not.
class PaintCounter : public QWidget {
public:
    PaintCounter() {
        // The counter must not take the focus or be activated when it appears, as such changes
        // could bring repaints of their own into the count.
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        setAttribute(Qt::WA_ShowWithoutActivating);
    }
    int paints = 0;

protected:
    // Counts first and then hands the event on, because the base class does the actual painting.
    // Several update() calls made before the event loop runs may merge into one request, so the
    // count tells that a repaint happened, not how often one was asked for.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::UpdateRequest) ++paints;
        return QWidget::event(e);
    }
};

// Counts each call and leaves the decision to the base class, so a test can tell a filter that was
// never installed from one that ran and stayed silent.
class CountingWatch : public CWatchUpdateObject {
public:
    using CWatchUpdateObject::CWatchUpdateObject;
    int filtered = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        ++filtered;
        return CWatchUpdateObject::eventFilter(watched, event);
    }
};

struct EventRow {
    QEvent::Type type;
    bool repaints;
};

// The false rows matter as much as the true ones: without them a watcher that repaints on every
// event would pass.
const EventRow kEvents[] = {
    {QEvent::MouseButtonPress, true}, {QEvent::MouseButtonRelease, true},
    {QEvent::FocusOut, true},         {QEvent::Enter, true},
    {QEvent::Leave, true},            {QEvent::Resize, true},
    {QEvent::MouseMove, false},       {QEvent::Paint, false},
    {QEvent::Move, false},            {QEvent::FocusIn, false},
    {QEvent::KeyPress, false},
};

std::unique_ptr<PaintCounter> shownCounter() {
    auto w = std::make_unique<PaintCounter>();
    w->setGeometry(50, 50, 120, 80);
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // The paints caused by showing the window are delivered here, so they do not leak into a later
    // count.
    flushEvents();
    return w;
}

// Sends `type` to `target` (through any filter on it) or straight to the
// watcher's filter, and tells whether the watched widget was painted again.
bool repainted(PaintCounter* watched, QWidget* target, QEvent::Type type,
               CWatchUpdateObject* direct = nullptr) {
    // Leftover requests are drained before the count is read; otherwise a repaint asked for
    // earlier would be credited to this event.
    flushEvents();
    const int before = watched->paints;
    const std::unique_ptr<QEvent> event = WidgetTest::makeEvent(type);
    // The direct way calls the filter without any installation, so the event list can be tested on
    // a screen of ratio 1 too. The false result means the event goes on to its target.
    if (direct)
        EXPECT_FALSE(direct->eventFilter(target, event.get()));
    else
        QCoreApplication::sendEvent(target, event.get());
    // update() only posts a request, so nothing is counted until the events are flushed.
    flushEvents();
    return watched->paints > before;
}

}  // namespace

TEST(WatchUpdate, FilterRepaintsOnlyForTheListedEvents) {
    auto watched = shownCounter();
    QWidget target;
    // Declared last and therefore destroyed first, while the widgets it refers to still exist.
    CWatchUpdateObject watcher(watched.get(), nullptr);
    for (const EventRow& r : kEvents)
        EXPECT_EQ(repainted(watched.get(), &target, r.type, &watcher), r.repaints) << r.type;
}

TEST(WatchUpdate, RatioOneInstallsNothing) {
    auto watched = shownCounter();
    // A precondition: at any other ratio a filter would rightly be installed and the zero count
    // below would mean nothing.
    ASSERT_EQ(watched->devicePixelRatioF(), 1.0);
    QWidget target;
    CountingWatch watcher(watched.get(), nullptr);
    watcher.watch(&target);
    watcher.addWidget(&target);
    for (const EventRow& r : kEvents) EXPECT_FALSE(repainted(watched.get(), &target, r.type));
    // Looking at repaints alone would not prove this, since an installed filter may also decline
    // to repaint.
    EXPECT_EQ(watcher.filtered, 0);
}

TEST(WatchUpdate, GoneWatchedWidgetIsLeftAlone) {
    auto watched = std::make_unique<PaintCounter>();
    QWidget target;
    CWatchUpdateObject watcher(watched.get(), nullptr);
    // The widget goes while the watcher still refers to it, so both calls below have to notice the
    // loss instead of using the old address.
    watched.reset();
    QEvent press(QEvent::MouseButtonPress);
    EXPECT_FALSE(watcher.eventFilter(&target, &press));
    watcher.watch(&target);  // nothing to watch for: installs nothing
}

TEST(WatchUpdateXvfb, ScaleFactorTwoRepaintsOnlyForTheListedEvents) {
    QProcessEnvironment env;
    // Qt reads the scale factor when the application starts, so it has to be in the environment of
    // a new process.
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    // In the parent process the macro returns from the test here; what follows runs only in the
    // child.
    KTVO_ON_X_DISPLAY_WITH(env);
    auto watched = shownCounter();
    ASSERT_GT(watched->devicePixelRatioF(), 1.0);
    auto target = std::make_unique<QWidget>();
    // Placed clear of the watched window, which spans x 50 to 170, so neither covers the other.
    target->setGeometry(300, 50, 100, 60);
    target->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(target.get()));
    CountingWatch watcher(watched.get(), nullptr);
    // Installed only after the target is exposed, so the events of showing it are not counted.
    watcher.watch(target.get());
    for (const EventRow& r : kEvents)
        EXPECT_EQ(repainted(watched.get(), target.get(), r.type), r.repaints) << r.type;
    // The table has 11 rows, so the filter must have run exactly 11 times: once for each event
    // sent, with nothing else arriving at the target.
    EXPECT_EQ(watcher.filtered, int(sizeof(kEvents) / sizeof(kEvents[0])));
}
