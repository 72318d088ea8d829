// The private authority: two https loopback services, each with a per-run
// CA of its own, present their real chains; a page of the browser view loads
// a picture from one of them only under its own CA and on the hosts named.
#include "browser.h"
#include "ktvobrowserview.h"

#include "httpservice.h"
#include "ktvotest.h"
#include "logcapture.h"
#include "testpictures.h"

#include <gtest/gtest.h>

#include <QSslSocket>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

namespace {

// The chain a service presents, leaf first, as any client receives it.
QList<QSslCertificate> presentedChain(const KtVoTest::HttpService& service) {
    QSslSocket socket;
    socket.setPeerVerifyMode(QSslSocket::VerifyNone);
    socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), service.port());
    if (!socket.waitForEncrypted(KtVoTest::scaledMs(10000))) return {};
    return socket.peerCertificateChain();
}

class PrivateAuthorityTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (auto* service : {&own(), &other()}) {
            *service = std::make_unique<KtVoTest::HttpService>(KtVoTest::HttpService::Mode::Https);
            ASSERT_TRUE((*service)->start()) << (*service)->errorString().toStdString();
        }
    }
    static void TearDownTestSuite() {
        own().reset();
        other().reset();
    }
    void TearDown() override { cef::setPrivateAuthority({}, {}); }

    static std::unique_ptr<KtVoTest::HttpService>& own() {
        static std::unique_ptr<KtVoTest::HttpService> s;
        return s;
    }
    static std::unique_ptr<KtVoTest::HttpService>& other() {
        static std::unique_ptr<KtVoTest::HttpService> s;
        return s;
    }
    static QString at(const QString& host, int port, const char* scheme = "https") {
        return QStringLiteral("%1://%2:%3/pic.png").arg(QLatin1String(scheme), host).arg(port);
    }
};

// Each row: the hosts and CA configured, the address and whose chain is
// presented there. The service's certificate names 127.0.0.1 and localhost.
TEST_F(PrivateAuthorityTest, OnlyItsOwnChainOnItsOwnHostsPasses) {
    const int port = own()->port();
    const QString local = QStringLiteral("localhost:%1").arg(port);
    const QString wildcard = QStringLiteral("*.localhost:%1").arg(port);
    const QList<QSslCertificate> ownChain = presentedChain(*own());
    const QList<QSslCertificate> otherChain = presentedChain(*other());
    ASSERT_FALSE(ownChain.isEmpty());
    ASSERT_FALSE(otherChain.isEmpty());
    struct Row {
        const char* what;
        QStringList hosts;
        QString caFile;
        QString url;
        QList<QSslCertificate> chain;
        bool accepted;
    } rows[] = {
        {"its host and chain", {local}, own()->caFile(), at("localhost", port), ownChain, true},
        {"an address the certificate names", {QStringLiteral("127.0.0.1:%1").arg(port)},
         own()->caFile(), at("127.0.0.1", port), ownChain, true},
        {"another CA configured", {local}, other()->caFile(), at("localhost", port), ownChain, false},
        {"another CA's chain presented", {local}, own()->caFile(), at("localhost", port), otherChain,
         false},
        {"a host not named", {local}, own()->caFile(), at("127.0.0.1", port), ownChain, false},
        {"another port", {local}, own()->caFile(), at("localhost", port + 1), ownChain, false},
        {"plain http", {local}, own()->caFile(), at("localhost", port, "http"), ownChain, false},
        // The rule covers the name; the certificate does not.
        {"a name the certificate lacks", {wildcard}, own()->caFile(), at("pic.localhost", port),
         ownChain, false},
        {"the domain of a wildcard rule", {wildcard}, own()->caFile(), at("localhost", port), ownChain,
         false},
        {"no CA file", {local}, QString(), at("localhost", port), ownChain, false},
        {"a CA file that is not one", {local}, QStringLiteral("/nonexistent/ca.pem"),
         at("localhost", port), ownChain, false},
        {"no chain", {local}, own()->caFile(), at("localhost", port), {}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        cef::setPrivateAuthority(r.hosts, r.caFile);
        EXPECT_EQ(cef::privateAuthorityAccepts(QUrl(r.url), r.chain), r.accepted);
    }
}

// A real page loads the picture of the https service only when that
// service's CA is the one configured and its host is named; the picture it
// refused never reached the service.
TEST_F(PrivateAuthorityTest, APageLoadsThePictureOnlyUnderItsAuthority) {
    own()->reset();
    own()->addRule(KtVoTest::HttpMatch().path("/pic.png"),
                   KtVoTest::HttpReply(200).body(KtVoTest::colourPng(24, 16)).contentType("image/png"));

    cef::KtVoBrowserView view(QStringLiteral("qrc:/browsertest/pages/main.html"), nullptr,
                              cef::BrowserSetting{});
    view.resize(200, 100);
    view.show();
    auto* engine = view.findChild<QWebEngineView*>();
    ASSERT_TRUE(engine);
    QWebEnginePage* page = engine->page();
    bool loaded = false;
    QObject::connect(page, &QWebEnginePage::loadFinished, [&](bool ok) { loaded = ok; });
    ASSERT_TRUE(KtVoTest::waitFor([&] { return loaded; }, 30000));

    // "loaded 24" or "failed": the page's title after the load's own mark.
    int loads = 0;
    const auto load = [&](const QString& url) {
        const QString mark = QStringLiteral("#%1 ").arg(++loads);
        page->runJavaScript(QStringLiteral(
            "var img = new Image();"
            "img.onload = function () { document.title = '%2loaded ' + img.naturalWidth; };"
            "img.onerror = function () { document.title = '%2failed'; };"
            "img.src = '%1';").arg(url, mark));
        KtVoTest::waitFor([&] { return page->title().startsWith(mark); }, 30000);
        return page->title().mid(mark.size());
    };
    const int port = own()->port();
    const QString local = QStringLiteral("localhost:%1").arg(port);
    KtVoTest::LogCapture log;
    // Refusals first: the engine keeps a certificate it was told to take.
    cef::setPrivateAuthority({local}, other()->caFile());
    EXPECT_EQ(load(at("localhost", port) + "?another-ca"), "failed");
    cef::setPrivateAuthority({local}, own()->caFile());
    EXPECT_EQ(load(at("127.0.0.1", port) + "?another-host"), "failed");
    EXPECT_TRUE(own()->requests().isEmpty()) << "a refused picture reached the service";
    EXPECT_EQ(load(at("localhost", port) + "?own"), "loaded 24") << log.text().toStdString();
    const QJsonArray asked = own()->requests();
    ASSERT_EQ(asked.size(), 1) << log.text().toStdString();
    EXPECT_EQ(asked.at(0).toObject().value("query").toString(), "own");
    EXPECT_TRUE(log.contains("certificate of the private authority taken for https://localhost"))
        << log.text().toStdString();
    EXPECT_TRUE(log.contains("certificate refused for https://127.0.0.1")) << log.text().toStdString();
    view.close();
    EXPECT_TRUE(KtVoTest::waitFor([] { return cef::uninitializeCef(); }, 10000));
}

}  // namespace
