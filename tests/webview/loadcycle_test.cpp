// The load cycle of a web view, driven through its protected slots: the
// cover, the loading and refresh panels, the 30 s time-out and the cover's
// removal one second after the page reports its load.
#include "webview_testutil.h"

#include "logcapture.h"
#include "session/ktvocore.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>

#include <vector>

using namespace KtVoWebViewTest;

namespace {

// Runs a web view through its load cycle from a table. Each row opens a view with its own options,
// and run() takes it step by step: a step acts or waits, then describe() boils the view's state
// down to one string that has to equal the expected one. Steps call the view's slots through an
// access object, so the one-second delays are waited for in real time but the long time-out is
// not. The log is captured across the whole table, and a second test covers close events.
constexpr int kRemovalMs = 1000;
// Coarse timers may fire up to 5 % early.
constexpr int kRemovalLowerBoundMs = kRemovalMs * 95 / 100;

enum class Do {
    Nothing,
    LoadUrl,
    Success,  // the page's "onLoadSuccess"
    Timeout,  // the time-out slot
    Refresh,  // the refresh button's slot
    Show,
    Release,         // releaseWebView, then every other operation
    AwaitLoadEnd,    // the next sigLoadEnd
    AwaitCoverGone,  // the cover object deleted
    AwaitStale,      // past every removal scheduled so far
};

struct Step {
    Do action;
    // What is up afterwards: "cover", "loading", "refresh", "timer", then
    // "ends:" with the sigLoadEnd values (T, F) and "msgs:" with the number of
    // page messages relayed, each when there are any.
    const char* state;
};

// Bit flags, so a row may combine them; run() tests each bit. HidePanels goes into the core's
// shared config, the other two into the config of the view being opened.
enum Option { None = 0, Hold = 1, HidePanels = 2, Large = 4 };

struct Row {
    const char* label;
    int options;
    QString url;
    std::vector<Step> steps;
};

// Writes the words in a fixed order, since run() compares whole strings. It asks isHidden() and
// not isVisible(): a child of a view that is not on screen counts as invisible even when it was
// itself shown, so rows that keep the view hidden would see no cover or panel.
QString describe(const Probe& p) {
    const CKtVoWebViewTestAccess a = p.access();
    QStringList up;
    if (a.cover() && !a.cover()->isHidden()) up << "cover";
    if (a.loading() && !a.loading()->isHidden()) up << "loading";
    if (a.refresh() && !a.refresh()->isHidden()) up << "refresh";
    if (a.loadTimer().isActive()) up << "timer";
    if (!p.loadEnds.isEmpty()) {
        QStringList ends;
        for (bool ok : p.loadEnds) ends << (ok ? "T" : "F");
        up << "ends:" + ends.join(',');
    }
    if (!p.messages.isEmpty()) up << "msgs:" + QString::number(p.messages.size());
    return up.join(' ');
}

class WebViewLoadCycle : public WebViewTest {
protected:
    void run(const Row& row) {
        SCOPED_TRACE(row.label);
        // Written for each row, as the core outlives the view and a row without HidePanels would
        // otherwise inherit it from an earlier one.
        CKtVoCore::instance()->m_appConfig.hideWebLoading = row.options & HidePanels;
        CKtVoWebViewConfig config;
        config.holdCoverUntilShown = row.options & Hold;
        if (row.options & Large) config.embedded = 0;
        Probe& p = open(row.url, config);
        CKtVoWebViewTestAccess a = p.access();
        QElapsedTimer sinceTrigger;
        sinceTrigger.start();
        for (size_t i = 0; i < row.steps.size(); ++i) {
            const Step& step = row.steps[i];
            SCOPED_TRACE("step " + std::to_string(i + 1));
            // This count and the cover are read before the action, so an Await step compares with
            // what was there when it began: with one F in loadEnds, AwaitLoadEnd waits for a
            // second entry.
            const int endsBefore = p.loadEnds.size();
            const QPointer<QWidget> cover = a.cover();
            switch (step.action) {
                case Do::Nothing:
                    break;
                case Do::LoadUrl:
                    p.view->loadUrl(kQuietPage);
                    break;
                case Do::Success:
                    // Goes in as a page message, so it raises "msgs:" even where the view ignores
                    // it, such as after a time-out.
                    a.pageMessage("sendMessageToQt", "onLoadSuccess", QString());
                    sinceTrigger.restart();
                    break;
                case Do::Timeout:
                    a.loadTimeout();
                    break;
                case Do::Refresh:
                    a.refreshClicked();
                    break;
                case Do::Show:
                    p.view->show();
                    sinceTrigger.restart();
                    break;
                case Do::Release:
                    // The second release and the calls after it run without a browser view and
                    // must change nothing: the state string stays "cover refresh ends:F".
                    p.view->releaseWebView();
                    EXPECT_EQ(a.browserView(), nullptr);
                    p.view->releaseWebView();
                    p.view->setUrl(kQuietPage);
                    p.view->sendMessageToJs("sendMessageToJs", "a", "d");
                    p.view->sendMessageToJsWithCallback("n", "m", "d", "id");
                    p.view->setZoomFactor(2.0);
                    p.view->clearHttpCache();
                    break;
                case Do::AwaitLoadEnd:
                    ASSERT_TRUE(waitFor([&] { return p.loadEnds.size() > endsBefore; }, 5000));
                    // The end has to come after the delay and not right with the page's message;
                    // the bound is 1000 * 95 / 100 = 950 ms since the last Success or Show.
                    EXPECT_GE(sinceTrigger.elapsed(), kRemovalLowerBoundMs);
                    break;
                case Do::AwaitCoverGone:
                    // An already missing cover would satisfy the wait below at once, so it has to
                    // exist first. The QPointer turns null when the cover is deleted.
                    ASSERT_TRUE(cover);
                    ASSERT_TRUE(waitFor([&] { return cover.isNull(); }, 5000));
                    EXPECT_GE(sinceTrigger.elapsed(), kRemovalLowerBoundMs);
                    break;
                case Do::AwaitStale: {
                    // Same-length timers started later fire later.
                    bool past = false;
                    // Fires after 1050 ms, past the one-second removals that earlier steps
                    // started. A state still unchanged then shows that a replaced or late removal
                    // had no effect.
                    QTimer::singleShot(kRemovalMs + 50, [&past] { past = true; });
                    ASSERT_TRUE(waitFor([&] { return past; }, 5000));
                    break;
                }
            }
            EXPECT_EQ(describe(p), QString::fromLatin1(step.state));
            // The time-out's length is checked through the timer's settings, since the Timeout
            // step calls the slot directly and no row waits 30 seconds.
            if (a.loadTimer().isActive()) {
                EXPECT_TRUE(a.loadTimer().isSingleShot());
                EXPECT_EQ(a.loadTimer().interval(), 30000);
            }
        }
        probes.clear();
    }
};

TEST_F(WebViewLoadCycle, Table) {
    KtVoTest::LogCapture log;
    const QString page = kQuietPage;
    // In the time-out row the second Timeout adds no F and the late Success just raises the
    // message count; Refresh then restarts the timer, and the next Success leads to "ends:F,T".
    // With holdCoverUntilShown on a hidden view the end is reported after a second though the
    // cover stays, and Show starts another second for the cover.
    const Row rows[] = {
        {"an empty URL: the bare cover, no panel, no timer; a load then starts the cycle",
         None,
         QString(),
         {{Do::Nothing, "cover"}, {Do::LoadUrl, "cover loading timer"}}},
        {"a start shows the loading panel and runs the time-out",
         None,
         page,
         {{Do::Nothing, "cover loading timer"}}},
        {"onLoadSuccess: sigLoadEnd(true) and the cover gone a second later",
         None,
         page,
         {{Do::Success, "cover loading msgs:1"}, {Do::AwaitLoadEnd, "ends:T msgs:1"}}},
        {"a second onLoadSuccess only re-emits the message",
         None,
         page,
         {{Do::Success, "cover loading msgs:1"},
          {Do::Success, "cover loading msgs:2"},
          {Do::AwaitLoadEnd, "ends:T msgs:2"},
          {Do::AwaitStale, "ends:T msgs:2"}}},
        {"the time-out: refresh panel and sigLoadEnd(false); a later success is ignored; "
         "refresh reloads",
         None,
         page + "?access_token=tok",
         {{Do::Timeout, "cover refresh ends:F"},
          {Do::Timeout, "cover refresh ends:F"},
          {Do::Success, "cover refresh ends:F msgs:1"},
          {Do::AwaitStale, "cover refresh ends:F msgs:1"},
          {Do::Refresh, "cover loading timer ends:F msgs:1"},
          {Do::Success, "cover loading ends:F msgs:2"},
          {Do::AwaitLoadEnd, "ends:F,T msgs:2"}}},
        {"holdCoverUntilShown while hidden: the bare cover, gone a second after the first show",
         Hold,
         page,
         {{Do::Success, "cover loading msgs:1"},
          {Do::AwaitLoadEnd, "cover ends:T msgs:1"},
          {Do::Show, "cover ends:T msgs:1"},
          {Do::AwaitCoverGone, "ends:T msgs:1"}}},
        {"holdCoverUntilShown, shown before the load ends: removed as usual",
         Hold,
         page,
         {{Do::Show, "cover loading timer"},
          {Do::Success, "cover loading msgs:1"},
          {Do::AwaitLoadEnd, "ends:T msgs:1"}}},
        {"hideWebLoading: no panels, the bare cover until a success, no cover for a new load",
         HidePanels,
         page,
         {{Do::Nothing, "cover timer"},
          {Do::Timeout, "cover ends:F"},
          {Do::Refresh, "cover timer ends:F"},
          {Do::Success, "cover ends:F msgs:1"},
          {Do::AwaitLoadEnd, "ends:F,T msgs:1"},
          {Do::LoadUrl, "timer ends:F,T msgs:1"}}},
        {"a load after the cover went brings the cover back",
         None,
         page,
         {{Do::Success, "cover loading msgs:1"},
          {Do::AwaitLoadEnd, "ends:T msgs:1"},
          {Do::LoadUrl, "cover loading timer ends:T msgs:1"}}},
        {"a new load before the removal keeps its cover and reports no end",
         None,
         page,
         {{Do::Success, "cover loading msgs:1"},
          {Do::LoadUrl, "cover loading timer msgs:1"},
          {Do::AwaitStale, "cover loading timer msgs:1"}}},
        {"after releaseWebView every operation is ignored",
         None,
         page,
         {{Do::Timeout, "cover refresh ends:F"},
          {Do::Release, "cover refresh ends:F"},
          {Do::LoadUrl, "cover refresh ends:F"},
          {Do::Refresh, "cover refresh ends:F"}}},
        {"large panels run the same cycle",
         Large,
         page,
         {{Do::Nothing, "cover loading timer"},
          {Do::Timeout, "cover refresh ends:F"},
          {Do::Refresh, "cover loading timer ends:F"}}},
    };
    for (const Row& row : rows) run(row);

    // The table has five Timeout steps, but the second one in the time-out row finds the load
    // already ended and logs nothing, which leaves 4. A new row with a time-out changes this
    // count.
    EXPECT_EQ(log.count("webview load timeout:"), 4);
    EXPECT_TRUE(log.contains("webview load timeout: " + kQuietPage));
    // One row loads the page with "?access_token=tok", so the query has to be cut off before the
    // address is logged.
    EXPECT_FALSE(log.contains("tok")) << "the page address is logged without its query";
}

TEST_F(WebViewLoadCycle, ACloseEventClosesNeitherTheViewNorItsBrowser) {
    Probe& p = open(kQuietPage);
    p.view->resize(400, 300);
    p.view->show();
    QWidget* browser = p.access().browserView();
    ASSERT_NE(browser, nullptr);
    for (QWidget* target : {static_cast<QWidget*>(p.view.get()), browser}) {
        // A QCloseEvent starts out accepted, so isAccepted() being false shows that the widget
        // refused it. close() would go on to hide a widget that accepts, hence the check of
        // visibility after it.
        QCloseEvent event;
        EXPECT_TRUE(QCoreApplication::sendEvent(target, &event));
        EXPECT_FALSE(event.isAccepted());
        EXPECT_FALSE(target->close());
        EXPECT_TRUE(target->isVisible());
    }
    EXPECT_EQ(p.access().browserView(), browser);
}

}  // namespace
