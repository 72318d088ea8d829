// The browser view over a real QtWebEngine (offscreen, one process): pages
// from this binary's resources or from the loopback service.
#include "ktvobrowserview.h"

#include "browser.h"

#include "httpservice.h"
#include "ktvotest.h"
#include "logcapture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace {

// Pages from qrc may use the bridge whatever the host list holds, so tests on these two need no
// hosts set up.
const QString kMainPage = "qrc:/browsertest/pages/main.html";
const QString kFramesPage = "qrc:/browsertest/pages/frames.html";

bool waitFor(const std::function<bool()>& done, int ms = 30000) {
    return KtVoTest::waitFor(done, ms);
}

// One profile for the whole run, kept in memory: the per-test folders of the
// test main come and go under it.
class WebEngineEnvironment : public ::testing::Environment {
public:
    // GoogleTest runs this once before the first test, so the shared default profile is set up
    // before a page is loaded.
    void SetUp() override {
        QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
        profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    }
};

// The variable exists for its initializer, which registers the environment before main() runs the
// tests. GoogleTest owns the object and deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new WebEngineEnvironment);

// One hook as it was called, with its arguments in the order of the hook's signature. The tests
// read them by index: for "invoke" 0 is the browser id, 1 the frame id, 2 the method and 3 the
// argument list.
struct HookCall {
    QString hook;
    QVariantList values;
};

class RecordingView : public cef::KtVoBrowserView {
public:
    using KtVoBrowserView::KtVoBrowserView;

    // Holds all hooks in one list, so tests can also check the order between different hooks.
    QList<HookCall> calls;
    // Runs after each recorded hook; may delete the view.
    std::function<void(RecordingView*, const HookCall&)> onCall;

    // Gives just the page's arguments for one method, in order of arrival. Use named("invoke")
    // where the browser or frame id matters.
    QList<QVariantList> invokes(const QString& method) const {
        QList<QVariantList> found;
        for (const HookCall& call : calls) {
            if (call.hook == "invoke" && call.values.at(2).toString() == method)
                found << call.values.at(3).toList();
        }
        return found;
    }
    QList<QVariantList> named(const QString& hook) const {
        QList<QVariantList> found;
        for (const HookCall& call : calls) {
            if (call.hook == hook) found << call.values;
        }
        return found;
    }
    // Looks the web view up each time, as it is gone once the browser has closed; the result is
    // then null.
    QWebEnginePage* page() const {
        auto* view = findChild<QWebEngineView*>();
        return view ? view->page() : nullptr;
    }

protected:
    void onLoadingStateChanged(bool isLoading, bool canGoBack, bool canGoForward) override {
        record("loadingState", {isLoading, canGoBack, canGoForward});
    }
    void onLoadStart() override { record("loadStart", {}); }
    void onPageLoadEnd(int code) override { record("loadEnd", {code}); }
    void onPageLoadError(int code, const QString& text, const QString& url) override {
        record("loadError", {code, text, url});
    }
    void onPageInvoke(int browserId, int frameId, const QString& method,
                      const QVariantList& arguments) override {
        // The argument list is stored as one nested value, which invokes() unpacks with toList().
        record("invoke", {browserId, frameId, method, QVariant(arguments)});
    }
    void onPageInvokeWithCallback(int browserId, int frameId, int callId, const QString& name,
                                  const QString& method, const QString& param,
                                  int& withoutCallback) override {
        // The flag is a reference that a hook could change; here it is copied into the record and
        // left as it came.
        record("callback", {browserId, frameId, callId, name, method, param, withoutCallback});
    }

private:
    void record(const QString& hook, const QVariantList& values) {
        calls << HookCall{hook, values};
        // Must stay the last statement: the function may delete this view, and calls and onCall go
        // with it.
        if (onCall) onCall(this, calls.last());
    }
};

class BrowserViewTest : public ::testing::Test {
protected:
    // The view has to go first, because uninitializeCef() refuses while a browser lives. The wait
    // is there because a page may be destroyed only later, from the event loop.
    void TearDown() override {
        view.reset();
        EXPECT_TRUE(waitFor([] { return cef::uninitializeCef(); })) << "a browser outlived its test";
    }

    // The fixture keeps ownership and the returned pointer is only borrowed. A second open()
    // destroys the earlier view.
    RecordingView* open(const QString& url) {
        view = std::make_unique<RecordingView>(url, nullptr, cef::BrowserSetting{});
        view->resize(400, 300);
        view->show();
        return view.get();
    }

    // The main page is loaded and its bridge is up.
    RecordingView* openMainPage() {
        // The page's own first call is the sign that its script ran and the bridge works. Loading
        // may not have ended yet, so a test that needs the load hooks must wait for them as well.
        open(kMainPage);
        EXPECT_TRUE(waitFor([this] { return !view->invokes("sendMessageToQt").isEmpty(); }));
        return view.get();
    }

    // The result comes back later through the event loop, so the function waits for it. The done
    // flag is needed because an undefined result looks just like no result yet.
    QVariant runJs(const QString& code) {
        QVariant result;
        bool done = false;
        view->page()->runJavaScript(code, [&](const QVariant& value) {
            result = value;
            done = true;
        });
        EXPECT_TRUE(waitFor([&] { return done; })) << code.toStdString();
        return result;
    }

    std::unique_ptr<RecordingView> view;
};

TEST_F(BrowserViewTest, APageCallReachesOnPageInvokeWithItsTypes) {
    openMainPage();
    // The second loading state marks the end of the load; before it the list of load hooks would
    // be incomplete.
    ASSERT_TRUE(waitFor([this] { return view->named("loadingState").size() == 2; }));

    const QVariantList args = view->invokes("sendMessageToQt").first();
    ASSERT_EQ(args.size(), 6);
    EXPECT_EQ(args.at(0), QVariant("onLoadSuccess"));
    EXPECT_EQ(args.at(1), QVariant("x"));
    // JavaScript has one number type, yet 2 arrives as an int and 2.5 as a double. A null arrives
    // as an invalid QVariant.
    const int types[] = {QMetaType::QString, QMetaType::QString, QMetaType::Int, QMetaType::Double,
                         QMetaType::Bool, QMetaType::UnknownType};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(args.at(i).userType(), types[i]) << i;
    EXPECT_EQ(args.at(2).toInt(), 2);
    EXPECT_EQ(args.at(3).toDouble(), 2.5);

    const QVariantList invoke = view->named("invoke").first();
    EXPECT_EQ(invoke.at(0).toInt(), view->browserId());
    // Zero is no frame id: the host refuses a frame announced with it.
    EXPECT_NE(invoke.at(1).toInt(), 0);

    QStringList loadHooks;
    for (const HookCall& call : view->calls) {
        if (call.hook == "loadingState") loadHooks << "loadingState " + call.values.at(0).toString();
        else if (call.hook.startsWith("load")) loadHooks << call.hook;
    }
    EXPECT_EQ(loadHooks, (QStringList{"loadingState true", "loadStart", "loadEnd", "loadingState false"}));
    // Code 0 is what a load that succeeded reports.
    EXPECT_EQ(view->named("loadEnd").first(), QVariantList{0});
}

TEST_F(BrowserViewTest, TriggerJSCallbackAnswersTheOldestWaitingCall) {
    openMainPage();
    // The hook may answer at once.
    view->onCall = [](RecordingView* v, const HookCall& call) {
        // Answers from inside the hook, and just for the name "now", so the other two calls stay
        // waiting.
        if (call.hook == "callback" && call.values.at(3) == "now") v->triggerJSCallback("now", "m", "at once");
    };
    // The first two calls share name and method and differ in param and flag, so only their order
    // can tell them apart. Each callback reports its own label with the data it got, which shows
    // whose answer arrived.
    runJs(R"(["first", "second"].forEach(function (who, i) {
        QCefClient.invokeMethodWhithCallback("aulin_socket", {method: "m", param: "p" + i,
            withoutCallback: i, callback: function (d) { QCefClient.invokeMethod("answered", who, d); }});
    }); QCefClient.invokeMethodWhithCallback("now", {method: "m",
            callback: function (d) { QCefClient.invokeMethod("answered", "now", d); }});)");
    ASSERT_TRUE(waitFor([this] { return view->named("callback").size() == 3; }));
    const QVariantList first = view->named("callback").at(0);
    const QVariantList frame = view->named("invoke").first();
    EXPECT_EQ(first, (QVariantList{view->browserId(), frame.at(1), 0, "aulin_socket", "m", "p0", 0}));
    EXPECT_EQ(view->named("callback").at(1).at(5), "p1");
    EXPECT_EQ(view->named("callback").at(1).at(6), 1);

    // A method nobody waits for finds no call, and the two waiting calls stay untouched.
    EXPECT_FALSE(view->triggerJSCallback("aulin_socket", "other", "x"));
    EXPECT_TRUE(view->triggerJSCallback("aulin_socket", "m", "B"));
    EXPECT_TRUE(view->triggerJSCallback("aulin_socket", "m", "A"));
    EXPECT_FALSE(view->triggerJSCallback("aulin_socket", "m", "C"));
    ASSERT_TRUE(waitFor([this] { return view->invokes("answered").size() == 3; }));
    // "now" comes first because it was answered inside its hook, before "B" and "A" were sent. The
    // second call gets its answer although its flag was 1.
    EXPECT_EQ(view->invokes("answered"),
              (QList<QVariantList>{{"now", "at once"}, {"first", "B"}, {"second", "A"}}));
}

TEST_F(BrowserViewTest, BroadcastEventFiresTheListenersWithData) {
    openMainPage();
    QCefEvent event;
    event.setEventName("onLoginOk");
    event.setStringProperty("data", R"({"uid":1})");
    EXPECT_TRUE(view->broadcastEvent("sendMessageToJs", event));
    // True although no listener has that name: the result tells that a frame was there to receive
    // the event, not that a listener ran.
    EXPECT_TRUE(view->broadcastEvent("nobodyListens", event));
    ASSERT_TRUE(waitFor([this] { return !view->invokes("heard").isEmpty(); }));
    // The data reaches the listener as the same JSON text that was set, not as a parsed object.
    EXPECT_EQ(view->invokes("heard"), (QList<QVariantList>{{"onLoginOk", R"({"uid":1})", "string"}}));
}

TEST_F(BrowserViewTest, AfterAReloadTheOldListenersAndCallsAreGone) {
    openMainPage();
    // Leaves two things behind in the old document: a listener and a call that is never answered.
    runJs(R"(QCefClient.addEventListener("extra", function () { QCefClient.invokeMethod("extraHeard"); });
             QCefClient.invokeMethodWhithCallback("old", {method: "m", callback: function () {}});)");
    ASSERT_TRUE(waitFor([this] { return !view->named("callback").isEmpty(); }));
    // Shows that the listener works before the reload; otherwise its later silence would prove
    // nothing.
    ASSERT_TRUE(view->broadcastEvent("extra", QCefEvent()));
    ASSERT_TRUE(waitFor([this] { return view->invokes("extraHeard").size() == 1; }));

    view->browserReload();
    // The second greeting comes from the new document, so its bridge is up from here on.
    ASSERT_TRUE(waitFor([this] { return view->invokes("sendMessageToQt").size() == 2; }));
    const QList<QVariantList> invokes = view->named("invoke");
    EXPECT_NE(invokes.first().at(1), invokes.last().at(1)) << "a new document has a new frame id";

    EXPECT_FALSE(view->triggerJSCallback("old", "m", "late"));
    EXPECT_TRUE(view->broadcastEvent("extra", QCefEvent()));
    EXPECT_TRUE(view->broadcastEvent("probe", QCefEvent()));
    // Messages keep their order: once the probe is heard, "extra" was handled.
    ASSERT_TRUE(waitFor([this] { return !view->invokes("probed").isEmpty(); }));
    // Still 1, from before the reload: the new document received "extra" but had no such listener.
    EXPECT_EQ(view->invokes("extraHeard").size(), 1);
}

TEST_F(BrowserViewTest, AssigningWindowQCefClientDoesNotReplaceIt) {
    openMainPage();
    // Assigning to a read-only property is ignored in sloppy code and throws a TypeError in strict
    // code, so both are tried. The object must then still have its four methods.
    EXPECT_EQ(runJs(R"(window.QCefClient = 5;
        var strict = (function () { "use strict";
            try { window.QCefClient = 6; return "no error"; }
            catch (e) { return e instanceof TypeError ? "TypeError" : "other"; } })();
        [strict, typeof QCefClient, typeof QCefClient.invokeMethod,
         Object.keys(QCefClient).join()].join(" "))").toString(),
              "TypeError object function invokeMethod,addEventListener,removeEventListener,invokeMethodWhithCallback");
    // The names the bridge is built from must not be visible to page scripts.
    EXPECT_EQ(runJs("typeof QWebChannel + ' ' + typeof KtVoBridge").toString(), "undefined undefined");
}

// QtWebEngine 5.15 gives the channel transport to the main frame only, so a
// sub-frame has no bridge.
TEST_F(BrowserViewTest, ASubFrameGetsNoBridge) {
    open(kFramesPage);
    ASSERT_TRUE(waitFor([this] { return !view->invokes("childLoaded").isEmpty(); }));
    EXPECT_EQ(view->invokes("childLoaded").first(), (QVariantList{"undefined", "undefined"}));
}

TEST_F(BrowserViewTest, AFailedLoadReportsItsErrorBeforeItsEnd) {
    // An empty address loads nothing and calls no hook, so the list checked below holds just the
    // failing load.
    open(QString());
    EXPECT_TRUE(view->calls.isEmpty());
    // Port 1 is refused by Chromium itself, so nothing leaves the machine.
    view->navigateToUrl("http://127.0.0.1:1/x?token=t");
    ASSERT_TRUE(waitFor([this] { return !view->named("loadEnd").isEmpty(); }));
    QStringList hooks;
    for (const HookCall& call : view->calls) hooks << call.hook;
    // A failed load still ends with loadEnd and a last loading state, so code that waits for the
    // end need not treat errors apart.
    EXPECT_EQ(hooks, (QStringList{"loadingState", "loadStart", "loadError", "loadEnd", "loadingState"}));
    EXPECT_EQ(view->named("loadError").first(),
              (QVariantList{cef::KtVoBrowserView::kLoadFailedCode, "load failed",
                            "http://127.0.0.1:1/x?token=t"}));
}

// A loopback page is ours only on the configured server's port: another
// program of the machine listens on any other. A navigation away from an
// allowed page takes the bridge with it, both ways; back again, it returns.
TEST_F(BrowserViewTest, PagesThatMayNotUseTheBridgeAreRefused) {
    // Must exist before the page is opened, or the refusal could be logged unseen.
    KtVoTest::LogCapture log;
    open("data:text/html,<script>QCefClient.invokeMethod('sneaky')</script>");
    ASSERT_TRUE(waitFor([&] { return log.contains("page may not use the bridge"); }));
    EXPECT_FALSE(view->broadcastEvent("sendMessageToJs", QCefEvent()));
    EXPECT_FALSE(view->triggerJSCallback("n", "m", "d"));

    KtVoTest::HttpService configured;
    KtVoTest::HttpService other;
    QFile page(":/browsertest/pages/main.html");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray html = page.readAll();
    // Both servers send the same bytes, so the port is the only difference between the page that
    // may use the bridge and the one that may not.
    for (KtVoTest::HttpService* service : {&configured, &other}) {
        ASSERT_TRUE(service->start()) << service->errorString().toStdString();
        service->addRule(KtVoTest::HttpMatch().path("/main.html"),
                         KtVoTest::HttpReply(200).body(html).contentType("text/html; charset=utf-8"));
    }
    const QStringList savedHosts = cef::allowedHosts();
    // A full address may be given; its path is dropped and the port kept, because the host is a
    // loopback one.
    cef::setAllowedHosts({configured.url("/home")});
    const auto heard = [this] { return view->invokes("heard").size(); };
    QCefEvent event;
    event.setEventName("toPage");

    view->navigateToUrl(configured.url("/main.html"));
    ASSERT_TRUE(waitFor([this] { return view->invokes("sendMessageToQt").size() == 1; }));
    // Checked after the allowed page has spoken, by which time a call from the first page would
    // have been recorded.
    EXPECT_TRUE(view->invokes("sneaky").isEmpty());
    ASSERT_TRUE(view->broadcastEvent("sendMessageToJs", event));
    ASSERT_TRUE(waitFor([&] { return heard() == 1; }));

    // The same page from another port of this machine gets nothing.
    view->navigateToUrl(other.url("/main.html"));
    // The refused page cannot report that it loaded, so the log line with its address is the sign
    // to wait for.
    ASSERT_TRUE(waitFor([&] { return log.contains(other.url("/main.html")); }));
    EXPECT_FALSE(view->broadcastEvent("sendMessageToJs", event));
    // The condition never holds, so this is a plain wait of 300 ms that gives a stray message time
    // to arrive before the counts are checked.
    KtVoTest::HttpService::waitUntil([] { return false; }, 300);
    EXPECT_EQ(view->invokes("sendMessageToQt").size(), 1);
    EXPECT_EQ(heard(), 1);

    view->navigateToUrl(configured.url("/main.html"));
    ASSERT_TRUE(waitFor([this] { return view->invokes("sendMessageToQt").size() == 2; }));
    EXPECT_TRUE(view->broadcastEvent("sendMessageToJs", event));
    EXPECT_TRUE(waitFor([&] { return heard() == 2; }));
    // The host list belongs to the process, not to the view, so it has to be put back.
    cef::setAllowedHosts(savedHosts);
}

TEST_F(BrowserViewTest, UninitializeIsRefusedWhileABrowserLives) {
    cef::initializeCef(cef::RendererMode::CLIENT_DEFAULT);
    open(kMainPage);
    // Held apart from the fixture's view, so that the two browsers can end at different times.
    auto second = std::make_unique<RecordingView>(kMainPage, nullptr, cef::BrowserSetting{});
    EXPECT_FALSE(cef::uninitializeCef());
    // Becomes null by itself when the page is destroyed, which shows the moment the first browser
    // is really gone.
    const QPointer<QWebEnginePage> firstPage = view->page();
    view->close();
    // Closing twice must do no harm and must not count as the end of the second browser.
    view->close();
    ASSERT_TRUE(waitFor([&] { return firstPage.isNull(); }));
    EXPECT_FALSE(cef::uninitializeCef()) << "the second view still lives";
    second.reset();
    EXPECT_TRUE(waitFor([] { return cef::uninitializeCef(); }));

    // A closed browser does nothing more.
    EXPECT_FALSE(view->broadcastEvent("sendMessageToJs", QCefEvent()));
    EXPECT_FALSE(view->triggerJSCallback("n", "m", "d"));
    // On a closed view these calls must not create a page again; the checks below would notice
    // one.
    view->navigateToUrl(kMainPage);
    view->browserReload();
    EXPECT_EQ(view->page(), nullptr);
    EXPECT_TRUE(cef::uninitializeCef());
}

TEST_F(BrowserViewTest, AHookMayDeleteItsView) {
    open(kMainPage);
    bool deleted = false;
    view->onCall = [&](RecordingView* v, const HookCall& call) {
        if (call.hook != "invoke") return;
        // This function goes with the view: nothing of it is used after the delete.
        bool* flag = &deleted;
        // Takes the view from the fixture, so that TearDown() does not delete it a second time. It
        // has to come before the delete, while the captured this can still be read.
        view.release();
        *flag = true;
        // Comes last because it also destroys the lambda that is running, with its captures. That
        // is why the flag's address was copied to a local beforehand.
        delete v;
    };
    ASSERT_TRUE(waitFor([&] { return deleted; }));
    EXPECT_TRUE(waitFor([] { return cef::uninitializeCef(); }));
}

TEST_F(BrowserViewTest, CallsFromAnotherThreadRunOnTheViewsThread) {
    openMainPage();
    // Atomic because it is written on the other thread.
    std::atomic<bool> result{false};
    std::thread other([&] {
        QCefEvent event;
        event.setEventName("fromThread");
        event.setStringProperty("data", "d");
        result = view->broadcastEvent("sendMessageToJs", event);
    });
    // The view's thread is blocked here and runs no events, so broadcastEvent() has to return its
    // result without waiting for that thread. The event itself is seen only in the wait below.
    other.join();
    EXPECT_TRUE(result);
    ASSERT_TRUE(waitFor([this] { return !view->invokes("heard").isEmpty(); }));
    EXPECT_EQ(view->invokes("heard").first().first(), "fromThread");
}

}  // namespace
