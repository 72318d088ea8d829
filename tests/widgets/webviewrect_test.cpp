// The registry that tells the classroom's tool managers where the courseware
// area and the home window lie.
#include "webviewrectobservermanager.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QList>
#include <QWidget>

#include <functional>

namespace {

// Stores the rectangle before running `onCall`, so a callback that removes this observer or
// changes the registry still leaves a record of the call that triggered it.
struct Recorder : CWebViewRectObserver {
    QList<QRect> webView;
    QList<QRect> home;
    std::function<void()> onCall;
    void onWebViewRectChanged(const QRect& r) override {
        webView << r;
        if (onCall) onCall();
    }
    void onHomeWindowRectChanged(const QRect& r) override {
        home << r;
        if (onCall) onCall();
    }
};

// Keeps the defaults of the interface.
struct Quiet : CWebViewRectObserver {};

// The registry is one shared instance that outlives each test, so an observer left behind would be
// called in later tests. The fixture empties it after every test.
class WebViewRectRegistry : public ::testing::Test {
protected:
    CWebViewRectObserverManager* registry = CWebViewRectObserverManager::instance();
    // The observers are mostly locals of the test body and are already destroyed when this runs,
    // so the pointers serve only as keys to remove and must not be followed.
    void TearDown() override {
        for (CWebViewRectObserver* o : added) registry->removeObserver(o);
        registry->removeObserver(nullptr);
        ASSERT_EQ(registry->observerCount(), 0);
    }
    void add(CWebViewRectObserver* o) {
        registry->addObserver(o);
        // Noted even for a null or repeated pointer; removing such an entry again during the
        // teardown just returns false.
        added << o;
    }
    QList<CWebViewRectObserver*> added;
};

}  // namespace

TEST_F(WebViewRectRegistry, DoubleAddOneEntryOneRemove) {
    Recorder r;
    add(&r);
    add(&r);
    // Registration is a set, not a count of adds: two adds need only one removal, and the second
    // removal reports false.
    EXPECT_EQ(registry->observerCount(), 1);
    registry->notifyWebViewRectChanged(QRect(1, 2, 3, 4));
    EXPECT_EQ(r.webView, QList<QRect>{QRect(1, 2, 3, 4)});
    EXPECT_TRUE(registry->removeObserver(&r));
    EXPECT_FALSE(registry->removeObserver(&r));
    Recorder never;
    EXPECT_FALSE(registry->removeObserver(&never));
    registry->notifyWebViewRectChanged(QRect(5, 5, 5, 5));
    EXPECT_EQ(r.webView.size(), 1);
}

TEST_F(WebViewRectRegistry, NullSkippedDefaultsHarmlessBothKindsDelivered) {
    Recorder r;
    Quiet q;
    // The null goes in first, so a notification that failed to skip it would break before reaching
    // the real observers.
    add(nullptr);
    add(&q);
    add(&r);
    registry->notifyWebViewRectChanged(QRect(0, 0, 10, 10));
    // Window notifications arrive in onHomeWindowRectChanged() and not in the web view list, which
    // still holds one entry afterwards.
    registry->notifyWindowRectChanged(QRect(20, 30, 1366, 768));
    EXPECT_EQ(r.webView, QList<QRect>{QRect(0, 0, 10, 10)});
    EXPECT_EQ(r.home, QList<QRect>{QRect(20, 30, 1366, 768)});
}

TEST_F(WebViewRectRegistry, ObserverRemovingItselfMidNotification) {
    Recorder self, other, late;
    add(&self);
    add(&other);
    // Changes the registry from inside a notification: the observer being called leaves, another
    // one leaves, and a new one joins while the registry is still going through its entries.
    self.onCall = [&] {
        registry->removeObserver(&self);
        registry->removeObserver(&other);  // not called any more once removed
        registry->addObserver(&late);      // joins from the next notification
    };
    // `late` is registered by the callback and not through add(), so it is noted by hand for the
    // teardown.
    added << &late;
    registry->notifyWebViewRectChanged(QRect(1, 1, 1, 1));
    EXPECT_EQ(self.webView.size(), 1);
    // At most one, because the order of delivery is left open: `other` gets the rectangle if it is
    // served before `self`, and none if it is removed first.
    EXPECT_LE(other.webView.size(), 1);
    EXPECT_EQ(late.webView.size(), 0);
    self.onCall = nullptr;
    registry->notifyWebViewRectChanged(QRect(2, 2, 2, 2));
    EXPECT_EQ(self.webView.size(), 1);
    EXPECT_EQ(late.webView, QList<QRect>{QRect(2, 2, 2, 2)});
}

TEST_F(WebViewRectRegistry, SendersRectangleIsGlobalOriginAndSize) {
    QWidget window;
    window.setGeometry(100, 80, 600, 400);
    auto* courseware = new QWidget(&window);
    courseware->setGeometry(10, 20, 300, 200);
    window.show();
    WidgetTest::flushEvents();
    // Read back from the window instead of taken as (100, 80), since the platform may place a
    // window elsewhere than asked.
    const QPoint windowOrigin = window.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(CWebViewRectObserverManager::globalRectOf(courseware),
              QRect(windowOrigin + QPoint(10, 20), QSize(300, 200)));
    courseware->move(40, 50);  // move: new origin, same size
    EXPECT_EQ(CWebViewRectObserverManager::globalRectOf(courseware),
              QRect(windowOrigin + QPoint(40, 50), QSize(300, 200)));
    courseware->resize(320, 180);  // resize: new size, same origin
    EXPECT_EQ(CWebViewRectObserverManager::globalRectOf(courseware),
              QRect(windowOrigin + QPoint(40, 50), QSize(320, 180)));
    EXPECT_EQ(CWebViewRectObserverManager::globalRectOf(nullptr), QRect());
}
