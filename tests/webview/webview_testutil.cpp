/*
 * Opens web views, records what they emit, and brings the shared core and the browser library to a
 * known state around each test. open() adds a Probe to the fixture's list, builds the view in it
 * and connects the view's signals to lambdas that write into that Probe; messagesWith() then
 * searches those records. SetUp resets the state before a view exists, and TearDown destroys the
 * views before it polls for the shut-down, which a living browser holds back.
 */
#include "webview_testutil.h"

#include "browser.h"
#include "internal/webviewlibrary.h"
#include "ktvotest.h"
#include "session/ktvocore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

namespace KtVoWebViewTest {

int ceiling(int ms) { return KtVoTest::scaledMs(ms); }

bool waitFor(const std::function<bool()>& done, int ms) { return KtVoTest::waitFor(done, ms); }

void installLoadingAnimation() {
    const QString dir = KtVoTest::programDir() + "/Resources/gif";
    QDir().mkpath(dir);
    // QFile::copy does not overwrite, so on a second call it fails and the earlier copy stays; the
    // result is not looked at.
    QFile::copy(KtVoTest::sourceDir() + "/web/webview/res/gif/loading.gif", dir + "/loading.gif");
}

QStringList Probe::messagesWith(const QString& action) const {
    QStringList found;
    for (const QString& m : messages) {
        if (m.section(QLatin1Char('|'), 1, 1) == action) found << m;
    }
    return found;
}

void WebViewTest::SetUp() {
    KtVoWebView::Internal::resetLibraryForTests();
    AppConfig& app = CKtVoCore::instance()->m_appConfig;
    app.hideWebLoading = false;
    app.serverConfig.whiteboardNoCb = true;
    app.serverConfig.whiteboardMsgOptimize = false;
    CKtVoCore::instance()->m_courseInfo.courseMark = 0;
    CKtVoCore::instance()->m_courseInfo.grindingScenario = 0;
}

void WebViewTest::TearDown() {
    probes.clear();
    EXPECT_TRUE(waitFor([] { return cef::uninitializeCef(); })) << "a browser outlived its test";
}

Probe& WebViewTest::open(const QString& url, const CKtVoWebViewConfig& config) {
    // The lambdas below keep a reference to this element, so the container must never relocate it;
    // a std::vector would when it grows.
    probes.emplace_back();
    Probe& p = probes.back();
    p.view = std::make_unique<CKtVoWebView>(url, nullptr, config);
    CKtVoWebView* v = p.view.get();
    QObject::connect(v, &CKtVoWebView::sigLoadEnd, [&p](bool ok) { p.loadEnds << ok; });
    QObject::connect(v, &CKtVoWebView::sigReceivedWebViewMessage,
                     [&p](const QString& m, const QString& a, const QString& d) {
                         p.messages << QStringList{m, a, d}.join(QLatin1Char('|'));
                     });
    QObject::connect(
        v, &CKtVoWebView::sigReceivedWebViewMessageWithCallback,
        [&p](const QString& m, const QString& a, const QString& d, const QString& id,
             const int& without) {
            p.calls << QStringList{m, a, d, id, QString::number(without)}.join(QLatin1Char('|'));
        });
    QObject::connect(v, &CKtVoWebView::sigCloseClicked, [&p] { ++p.closeClicks; });
    QObject::connect(v, &CKtVoWebView::sigPosChanged, [&p](QPoint pos) { p.positions << pos; });
    return p;
}

}  // namespace KtVoWebViewTest
