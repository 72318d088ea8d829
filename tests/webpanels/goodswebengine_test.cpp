// The goods shop's two pages in the real web view (QtWebEngine, offscreen),
// one process: a test page on the loopback HTTP service, served as the shop
// window and as the goods box, speaks "QCefClient" to the windows and posts
// what reaches it to the service (so none of it passes through the client's
// log); "test_call" makes it call the client. The log-in handshake, the
// browser rule, the shop window's closing, an expired token, the goods box's
// list, the shop window's relay with its answer, and bad page input.
#include "webpanelstest.h"

#include "classroomwindowdouble.h"
#include "cktvowebview.h"
#include "core/csocketcontrol.h"
#include "core/signaleventtype.h"
#include "cspugoodsboxwidget.h"
#include "cspumanager.h"
#include "cspushopwindowwidget.h"
#include "ktvotest.h"
#include "logcapture.h"
#include "pagebridge.h"
#include "session/ktvocore.h"
#include "voclientglobal.h"

#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QUrl>

#include <memory>

using namespace WebPanelsTest;

namespace {

// The classroom window as the goods windows reach it: their parent, and the
// window they tell of an expired token.
class GoodsMainWindow : public TestClassroomWindow {
    Q_OBJECT
public:
    void reportTokenExpired() override { emit sigTokenExpired(); }
signals:
    void sigTokenExpired();
};

// Takes the addresses handed to the system browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

const char* const kShopOwner = "CSpuShopWindowWidget";
const char* const kBoxOwner = "CSpuGoodsBoxWidget";

class GoodsWebEngine : public WebEngineFixture<GoodsFixture> {
protected:
    void SetUp() override {
        WebEngineFixture<GoodsFixture>::SetUp();
        CKtVoCore* core = CKtVoCore::instance();
        core->m_appConfig.urls.shopWindowUrl = http.url(QStringLiteral("/room/shopwindow"));
        core->m_appConfig.urls.goodsBoxUrl = http.url(QStringLiteral("/room/goodsbox"));
        core->m_loginInfo.password = QStringLiteral("pw-Secret-1");
        core->m_loginInfo.accessToken = QStringLiteral("tok-Secret-1");
        core->m_loginInfo.selfUser.clientRoleText = R"({"data":{"nickname":"小明-Marker"}})";
        m_main = std::make_unique<GoodsMainWindow>();
        m_main->resize(1000, 700);
        m_main->show();
        core->m_mainWindow = m_main.get();
        freshLog();
    }

    // The shop window or the goods box, shown, its page loaded: it has
    // taken the login.
    QWidget* open(bool shop) {
        CSpuManager* spu = CSpuManager::instance();
        if (shop) {
            spu->showShopWindow();
            m_page = spu->shopWindow();
        } else {
            spu->showGoodsBox();
            m_page = spu->goodsBox();
        }
        if (!m_page) return nullptr;
        const int before = heard("loginInfo").size();
        if (!KtVoTest::waitFor([&] { return heard("loginInfo").size() > before; }, 60000))
            return nullptr;
        return m_page;
    }
    CKtVoWebView* view() const {
        return m_page ? m_page->findChild<CKtVoWebView*>() : nullptr;
    }

    // What the page posted, "kind|name|data", in order.
    QStringList reports() {
        QStringList out;
        for (const QJsonValue& r : http.requests())
            if (r.toObject().value("path") == "/report") out << r.toObject().value("body").toString();
        return out;
    }
    QStringList heard(const QString& name) {
        return reportsWith(reports(), QStringLiteral("heard|") + name + '|');
    }

    // The page calls the client; returns once the window has read the call.
    bool pageCalls(const char* owner, const QJsonObject& call) {
        const QString read = QLatin1String(owner) + QStringLiteral(" webview receiveMessage:");
        const QString relayed = QStringLiteral("receiveMessage callback:");
        const int before = m_log->count(read) + m_log->count(relayed) + m_log->count("dropped");
        view()->sendMessageToJs(QStringLiteral("sendMessageToJs"), QStringLiteral("test_call"),
                                QString::fromUtf8(QJsonDocument(call).toJson(QJsonDocument::Compact)));
        return KtVoTest::waitFor(
            [&] {
                return m_log->count(read) + m_log->count(relayed) + m_log->count("dropped") > before;
            },
            10000);
    }
    bool pageSends(const char* owner, const QString& action, const QString& data = QString()) {
        return pageCalls(owner, QJsonObject{{"method", "sendMessageToQt"}, {"action", action},
                                            {"data", data}});
    }

    // A capture of its own: the last one goes first, so the new one stays installed.
    void freshLog() {
        m_log.reset();
        m_log = std::make_unique<KtVoTest::LogCapture>();
    }

    std::unique_ptr<KtVoTest::LogCapture> m_log;
};

TEST_F(GoodsWebEngine, BothPagesTakeTheLoginAndOpenOnlyWebAddresses) {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    struct Row {
        const char* name;
        QString data;
        int opened;
    } rows[] = {
        {"an https address", R"({"url":"https://shop.example/item/1"})", 1},
        {"a file", R"({"url":"file:///etc/passwd"})", 0},
        {"a script", R"j({"url":"javascript:alert(1)"})j", 0},
        {"bad JSON", "{url", 0},
        {"not an object", R"(["https://shop.example"])", 0},
        {"no data", "", 0},
    };
    for (bool shop : {true, false}) {
        SCOPED_TRACE(shop ? "shop window" : "goods box");
        const char* owner = shop ? kShopOwner : kBoxOwner;
        ASSERT_TRUE(open(shop)) << "the page did not load";
        const QJsonObject login =
            QJsonDocument::fromJson(heard("loginInfo").last().toUtf8()).object();
        EXPECT_FALSE(login.value("maximize").toBool(true));
        EXPECT_FALSE(login.contains("password"));
        EXPECT_EQ(login.value("loginPassword").toString(), QString());
        EXPECT_TRUE(login.value("userInfo").toString().contains("小明-Marker"));
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            catcher.urls.clear();
            ASSERT_TRUE(pageSends(owner, QStringLiteral("openUrlWithBrowser"), row.data));
            EXPECT_EQ(catcher.urls.size(), row.opened);
        }
        // Another method is not the page's request; another action is ignored.
        catcher.urls.clear();
        pageCalls(owner, QJsonObject{{"method", "elsewhere"}, {"action", "openUrlWithBrowser"},
                                     {"data", R"({"url":"https://shop.example"})"}});
        ASSERT_TRUE(pageSends(owner, QStringLiteral("dance"), QStringLiteral("{}")));
        EXPECT_TRUE(catcher.urls.isEmpty());
        EXPECT_TRUE(m_page->isVisible());
    }
    for (const char* secret : {"pw-Secret-1", "tok-Secret-1", "小明-Marker"})
        for (const QString& line : m_log->lines().filter(QString::fromUtf8(secret)))
            ADD_FAILURE() << "the login text reached the log: " << line.toStdString();

    // The shop window closes on its page's word; an expired token closes the box.
    QSignalSpy expired(static_cast<GoodsMainWindow*>(m_main.get()), &GoodsMainWindow::sigTokenExpired);
    m_page = CSpuManager::instance()->shopWindow();
    ASSERT_TRUE(m_page);
    ASSERT_TRUE(pageSends(kShopOwner, QStringLiteral("closeShopWindow")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(CSpuManager::instance()->shopWindow(), nullptr);
    EXPECT_EQ(expired.count(), 0);
    m_page = CSpuManager::instance()->goodsBox();
    ASSERT_TRUE(m_page);
    ASSERT_TRUE(pageSends(kBoxOwner, QStringLiteral("sigTokenExpired"),
                          R"({"access_token":"secret-9"})"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(expired.count(), 1);
    EXPECT_EQ(CSpuManager::instance()->goodsBox(), nullptr);
    EXPECT_FALSE(m_log->contains(QStringLiteral("secret-9")));
}

TEST_F(GoodsWebEngine, TheGoodsBoxPageHearsTheListAsIntegers) {
    ASSERT_TRUE(open(false));
    ASSERT_TRUE(pageSends(kBoxOwner, QStringLiteral("get_goods_box_send")));
    ASSERT_TRUE(KtVoTest::waitFor([&] { return !heard("goods_box_spu_list").isEmpty(); }, 10000));
    EXPECT_EQ(heard("goods_box_spu_list"), QStringList{"[]"});
    // A new list reaches the open page at once, and its next question.
    CSpuManager::instance()->setSpuList({11, 12});
    ASSERT_TRUE(pageSends(kBoxOwner, QStringLiteral("get_goods_box_send")));
    ASSERT_TRUE(KtVoTest::waitFor([&] { return heard("goods_box_spu_list").size() >= 3; }, 10000));
    EXPECT_EQ(heard("goods_box_spu_list"), (QStringList{"[]", "[11,12]", "[11,12]"}));
}

TEST_F(GoodsWebEngine, TheShopPagesRelayIsRaisedHereSentAndAnswered) {
    ASSERT_TRUE(command(
        R"({"cmd":"ack","event":"set_spu_list","args":[{"success":true,"data":{"n":7}}],"delayMs":0})"));
    ASSERT_TRUE(open(true));
    QList<int> codes;
    const QMetaObject::Connection spy = QObject::connect(
        CSocketControl::instance(), &CSocketControl::sigSignalResponse,
        [&codes](SignalEventType code, const QString&, int value, void*) {
            if (int(code) >= 156 && int(code) <= 158) codes << int(code) * 10 + value;
        });
    const size_t from = mark();
    const QJsonObject relay{{"relay", true}, {"method", "aulin_socket"}, {"action", "set_spu_list"},
                            {"data", R"([{"spuIds":["11","12"]}])"}};
    ASSERT_TRUE(pageCalls(kShopOwner, relay));
    // At once, on this client: the switch (on), the list, the box.
    EXPECT_EQ(codes, (QList<int>{1571, 1560, 1580}));
    ASSERT_TRUE(waitReceived("set_spu_list", from, 10000));
    EXPECT_EQ(received(from), std::vector<std::string>{R"(set_spu_list (ack) [{"spuIds":["11","12"]}])"});
    ASSERT_TRUE(KtVoTest::waitFor(
        [&] { return !reportsWith(reports(), "answered|set_spu_list|").isEmpty(); }, 10000));
    const QJsonObject answer = QJsonDocument::fromJson(
        reportsWith(reports(), "answered|set_spu_list|").first().toUtf8()).object();
    EXPECT_TRUE(answer.value("success").toBool());
    EXPECT_EQ(answer.value("data").toObject().value("n").toInt(), 7);
    // The same event again is not a second entry.
    ASSERT_TRUE(pageCalls(kShopOwner, relay));
    ASSERT_TRUE(KtVoTest::waitFor(
        [&] { return reportsWith(reports(), "answered|set_spu_list|").size() == 2; }, 10000));
    EXPECT_EQ(CSpuManager::instance()->shopWindow()->callbackEvents(), QStringList{"set_spu_list"});
    QObject::disconnect(spy);
}

TEST_F(GoodsWebEngine, BadPageInputIsDroppedWithOneLine) {
    struct Row {
        const char* name;
        QJsonObject call;
        const char* logged;
    } rows[] = {
        {"a relay not an array",
         {{"relay", true}, {"method", "aulin_socket"}, {"action", "set_spu_list"},
          {"data", R"({"spuIds":["1"]})"}},
         "not a JSON array"},
        {"a relay of bad JSON",
         {{"relay", true}, {"method", "aulin_socket"}, {"action", "set_spu_list"}, {"data", "[{"}},
         "not a JSON array"},
        {"a relay without a name",
         {{"relay", true}, {"method", "aulin_socket"}, {"action", ""}, {"data", "[]"}},
         "without an event name"},
        {"a megabyte relay",
         {{"relay", true}, {"method", "aulin_socket"}, {"action", "set_spu_list"},
          {"size", PageBridge::kMaxDataChars + 1}},
         "characters"},
        {"another method with a callback",
         {{"relay", true}, {"method", "elsewhere"}, {"action", "set_spu_list"}, {"data", "[]"}},
         "no such method"},
    };
    ASSERT_TRUE(open(true));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const size_t from = mark();
        freshLog();
        QList<int> codes;
        const QMetaObject::Connection spy = QObject::connect(
            CSocketControl::instance(), &CSocketControl::sigSignalResponse,
            [&codes](SignalEventType code, const QString&, int, void*) { codes << int(code); });
        ASSERT_TRUE(pageCalls(kShopOwner, row.call));
        EXPECT_EQ(m_log->count(QString::fromLatin1(row.logged)), 1) << m_log->text().toStdString();
        QObject::disconnect(spy);
        EXPECT_TRUE(codes.isEmpty());
        sentinel();
        EXPECT_TRUE(receivedBeforeSentinel(from).empty());
        EXPECT_TRUE(CSpuManager::instance()->shopWindow()->isVisible());
    }
    // The goods box has no signalling at all, and a megabyte message goes unread.
    ASSERT_TRUE(open(false));
    for (const QJsonObject& call :
         {QJsonObject{{"relay", true}, {"method", "aulin_socket"}, {"action", "x"}, {"data", "[]"}},
          QJsonObject{{"method", "sendMessageToQt"}, {"action", "get_goods_box_send"},
                      {"size", PageBridge::kMaxDataChars + 1}}}) {
        freshLog();
        const int lists = heard("goods_box_spu_list").size();
        ASSERT_TRUE(pageCalls(kBoxOwner, call));
        EXPECT_EQ(m_log->count(QStringLiteral("page message dropped")), 1) << m_log->text().toStdString();
        ASSERT_TRUE(pageSends(kBoxOwner, QStringLiteral("dance")));
        EXPECT_EQ(heard("goods_box_spu_list").size(), lists);
        EXPECT_TRUE(CSpuManager::instance()->isGoodsBoxVisible());
    }
}

}  // namespace

#include "goodswebengine_test.moc"
