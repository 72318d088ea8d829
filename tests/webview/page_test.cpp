// A real page in QtWebEngine (offscreen): its load report ends the cycle, its
// calls reach the owner, answers go to its waiting calls oldest first, and
// messages from a worker thread reach it.
#include "webview_testutil.h"

#include "logcapture.h"

#include <QWebEngineProfile>

#include <thread>

using namespace KtVoWebViewTest;

namespace {

const QString kBridgePage = QStringLiteral("qrc:/webviewtest/pages/bridge.html");

// One profile for the run, kept in memory.
class WebEngineProfile : public ::testing::Environment {
public:
    void SetUp() override {
        QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
        profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    }
};

const auto* const kProfile = ::testing::AddGlobalTestEnvironment(new WebEngineProfile);

class WebViewPage : public WebViewTest {
protected:
    Probe& openPage() {
        Probe& p = open(kBridgePage);
        p.view->resize(400, 300);
        p.view->show();
        EXPECT_TRUE(waitFor([&p] { return p.calls.size() == 2; }));
        return p;
    }
};

TEST_F(WebViewPage, ThePagesLoadReportEndsTheCycle) {
    Probe& p = openPage();
    ASSERT_TRUE(waitFor([&p] { return !p.loadEnds.isEmpty(); }));
    EXPECT_EQ(p.loadEnds, QList<bool>{true});
    EXPECT_EQ(p.access().cover(), nullptr);
    EXPECT_FALSE(p.access().loadTimer().isActive());
    // A missing data argument is an empty text.
    EXPECT_EQ(p.messagesWith("onLoadSuccess"), QStringList{"sendMessageToQt|onLoadSuccess|"});
    // Calls with a callback carry no id, and the page's withoutCallback.
    EXPECT_EQ(p.calls, (QStringList{"getData|m|first||0", "getData|m|second||1"}));
}

TEST_F(WebViewPage, AnswersGoToTheOldestWaitingCallWhateverTheirIds) {
    Probe& p = openPage();
    p.view->sendMessageToJsWithCallback("getData", "m", "A", "uuid-2");
    p.view->sendMessageToJsWithCallback("getData", "m", "B", "uuid-1");
    ASSERT_TRUE(waitFor([&p] { return p.messagesWith("answered").size() == 2; }));
    EXPECT_EQ(p.messagesWith("answered"), (QStringList{"sendMessageToQt|answered|first:A",
                                                       "sendMessageToQt|answered|second:B"}));
}

TEST_F(WebViewPage, MessagesFromAWorkerThreadReachThePage) {
    Probe& p = openPage();
    p.view->sendMessageToJs("sendMessageToJs", "onMain", "m");
    std::thread worker([&p] {
        p.view->sendMessageToJs("sendMessageToJs", "onWorker", R"({"w":1})");
        p.view->sendMessageToJsWithCallback("getData", "m", "W", "id");
    });
    worker.join();
    ASSERT_TRUE(waitFor([&p] { return p.messagesWith("heard").size() == 2; }));
    EXPECT_EQ(p.messagesWith("heard"), (QStringList{"sendMessageToQt|heard|onMain|m",
                                                    R"(sendMessageToQt|heard|onWorker|{"w":1})"}));
    ASSERT_TRUE(waitFor([&p] { return !p.messagesWith("answered").isEmpty(); }));
    EXPECT_EQ(p.messagesWith("answered"), QStringList{"sendMessageToQt|answered|first:W"});
}

TEST_F(WebViewPage, ABrowserLoadErrorIsLoggedWithoutTheQueryAndEndsNothing) {
    KtVoTest::LogCapture log;
    Probe& p = open(QString());
    // Port 1 is refused by Chromium itself: nothing leaves the machine.
    p.view->loadUrl("http://127.0.0.1:1/page?access_token=secret#x");
    ASSERT_TRUE(waitFor([&log] { return log.contains("cef load error:"); }));
    EXPECT_TRUE(log.contains("http://127.0.0.1:1/page")) << log.text().toStdString();
    EXPECT_FALSE(log.contains("secret"));
    // Only the page's own report or the time-out ends a load.
    EXPECT_TRUE(p.loadEnds.isEmpty());
    EXPECT_TRUE(p.access().loadTimer().isActive());
    EXPECT_TRUE(p.access().loading()->isVisibleTo(p.view.get()));
}

}  // namespace
