// The goods shop: where the goods windows go, the manager's switch and
// windows over a live classroom, the two pages' messages and the socket relay
// at the server, the setting popup and the pulsing goods button.
#include "toolstest.h"

#include "core/csocketcontrol.h"
#include "core/signaleventtype.h"
#include "cspugoodsboxwidget.h"
#include "cspumanager.h"
#include "cspusettingwidget.h"
#include "cspushopwindowwidget.h"
#include "csputoolwidget.h"
#include "limitmoveposwidget.h"
#include "pagebridge.h"
#include "pagesinkrecorder.h"
#include "session/ktvocore.h"
#include "switchbutton.h"
#include "toolcontrolwidget.h"
#include "voclientglobal.h"

#include <QApplication>
#include <QDesktopServices>
#include <QImage>
#include <QJsonDocument>
#include <QLabel>
#include <QSequentialAnimationGroup>
#include <QSignalSpy>
#include <QUrl>

using namespace ClassroomTest;
using namespace ToolsTest;
using WebPanelsTest::PageSinkRecorder;

namespace {

// Takes the URLs handed to the system browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

// ---- placement, pure -------------------------------------------------------

TEST(GoodsParts, PlacementButtonStripBoxClampsAndPopupX) {
    const QRect area(100, 50, 800, 600);  // bottom 649
    const QSize button(63, 56);
    EXPECT_EQ(SpuPlacement::toolLimit(area, button), QRect(69, 50, 63, 600));
    EXPECT_EQ(SpuPlacement::toolPos(area, button), QPoint(69, 594));
    EXPECT_EQ(SpuPlacement::boxAnchor(QPoint(69, 300), button), QPoint(127, 328));

    struct BoxRow {
        const char* name;
        QPoint anchor;
        QPoint expected;
    } boxes[] = {
        {"centred on the anchor", {127, 328}, {127, 133}},
        {"held at the area's top", {127, 100}, {127, 50}},
        {"held at the area's bottom", {127, 600}, {127, 259}},
    };
    for (const BoxRow& row : boxes) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SpuPlacement::boxPos(row.anchor, QSize(428, 390), area), row.expected);
    }

    struct PopupRow {
        const char* name;
        QRect button;
        int mainRight;
        int expected;
    } popups[] = {
        {"centred over the button", {300, 500, 40, 40}, 1000, 206},
        {"no main window", {900, 500, 40, 40}, -1, 806},
        {"past the main window's right edge", {900, 500, 40, 40}, 1000, 762},
        {"the pull would not stay above 0", {900, 500, 40, 40}, 238, 806},
    };
    for (const PopupRow& row : popups) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SpuPlacement::popupX(row.button, 228, row.mainRight), row.expected);
    }
}

// ---- the manager and its windows over a classroom --------------------------

class Goods : public ToolsFixture {
protected:
    void TearDown() override {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        ToolsFixture::TearDown();
    }
    CSpuManager* spu() { return CSpuManager::instance(); }
    // The server answers every `event` from now on with `args`.
    void answer(const char* event, const QJsonArray& args) {
        const QJsonObject command{{"cmd", "ack"}, {"event", event}, {"args", args}, {"delayMs", 0}};
        ASSERT_TRUE(
            server.command(QJsonDocument(command).toJson(QJsonDocument::Compact).toStdString()));
    }
    PageSinkRecorder* shopPage() { return PageSinkRecorder::of(spu()->shopWindow()); }
    PageSinkRecorder* boxPage() { return PageSinkRecorder::of(spu()->goodsBox()); }
    void freshLog() {
        m_log.reset();
        m_log = std::make_unique<KtVoTest::LogCapture>();
    }
    static QPoint globalTopLeft(const QWidget* w) { return w->mapToGlobal(QPoint(0, 0)); }
};

TEST_F(Goods, ShopWindowOpensCentredTrackedAndAsksAgain) {
    CAulinMainWindow* w = connectedWindow();
    ASSERT_TRUE(spu()->isSpuListEmpty());
    spu()->showShopWindow();
    CSpuShopWindowWidget* shop = spu()->shopWindow();
    ASSERT_TRUE(shop);
    EXPECT_TRUE(shop->isVisible());
    EXPECT_EQ(shop->size(), QSize(650, 560));
    EXPECT_EQ(shop->pos(), QPoint((w->width() - 650) / 2, (w->height() - 560) / 2));
    EXPECT_EQ(trackedCount(QStringLiteral("shop_window")), 1);
    ASSERT_TRUE(shopPage());
    EXPECT_EQ(shopPage()->firstUrl(), CKtVoCore::instance()->m_appConfig.urls.shopWindowUrl);
    EXPECT_TRUE(shopPage()->withAction(QStringLiteral("get_goods_list")).isEmpty());
    // Shown again: the same window asks its page for a fresh list.
    spu()->showShopWindow();
    EXPECT_EQ(spu()->shopWindow(), shop);
    EXPECT_EQ(shopPage()->texts().filter(QStringLiteral("get_goods_list")),
              QStringList{QStringLiteral("sendMessageToJs|sendMessageToJs|get_goods_list|")});
    EXPECT_EQ(trackedCount(QStringLiteral("shop_window")), 2);
    spu()->closeShopWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(spu()->shopWindow(), nullptr);
}

TEST_F(Goods, SwitchPlacesTheButtonAndLoadsTheBoxHidden) {
    connectedWindow();
    const QRect area(200, 150, 800, 500);
    spu()->switchSpuTool(true, area);
    auto* button = spu()->spuTool();
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(globalTopLeft(button), QPoint(200 - 31, 150 + 500 - 56));
    EXPECT_EQ(button->limitRect(), QRect(169, 150, 63, 500));
    QPointer<CSpuGoodsBoxWidget> first = spu()->goodsBox();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), QSize(428, 390));
    // Not shown by the switch; but wanted visible, so the classroom window's
    // next activation shows it, as every tool window.
    EXPECT_TRUE(first->wantVisible());
    ASSERT_TRUE(boxPage());
    EXPECT_EQ(boxPage()->firstUrl(), CKtVoCore::instance()->m_appConfig.urls.goodsBoxUrl);

    // The area moves: the button by the shift, the box placed again.
    spu()->showGoodsBox();
    spu()->onWebViewRectChanged(area.translated(40, -20));
    EXPECT_EQ(globalTopLeft(button), QPoint(169 + 40, 594 - 20));
    EXPECT_EQ(first->arrowPoint(), QPoint(209 + 63 - 5, 574 + 28));
    EXPECT_EQ(first->pos(),
              SpuPlacement::boxPos(first->arrowPoint(), first->size(), area.translated(40, -20)));

    spu()->switchSpuTool(false, area);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(button->isVisible());
    EXPECT_TRUE(first.isNull());
    EXPECT_FALSE(spu()->isSpuWindowOpen());
    spu()->switchSpuTool(true, area);
    EXPECT_EQ(spu()->spuTool(), button);
    ASSERT_TRUE(spu()->goodsBox());
    EXPECT_TRUE(button->isVisible());
}

TEST_F(Goods, PageMessagesOfBothWindows) {
    CAulinMainWindow* w = connectedWindow();
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    CKtVoCore::instance()->m_loginInfo.accessToken = QStringLiteral("tok-secret-1");
    const QString login = VoClientGlobal::loginInfoJson(false);
    struct Row {
        const char* name;
        QString action;
        QString data;
        int opened;
    } rows[] = {
        {"an https address", "openUrlWithBrowser", R"({"url":"https://shop.example/item/1"})", 1},
        {"a file", "openUrlWithBrowser", R"({"url":"file:///etc/passwd"})", 0},
        {"a script", "openUrlWithBrowser", R"j({"url":"javascript:alert(1)"})j", 0},
        {"bad JSON", "openUrlWithBrowser", "{url", 0},
        {"not an object", "openUrlWithBrowser", R"(["https://shop.example"])", 0},
        {"no data", "openUrlWithBrowser", "", 0},
        {"another action", "dance", "{}", 0},
    };
    spu()->showShopWindow();
    spu()->showGoodsBox();
    for (PageSinkRecorder* page : {shopPage(), boxPage()}) {
        ASSERT_TRUE(page);
        page->clear();
        page->pageToQt(QStringLiteral("onLoadSuccess"));
        const QStringList pushed = page->texts();
        ASSERT_EQ(pushed.size(), 1);
        EXPECT_EQ(pushed[0], QStringLiteral("sendMessageToJs|sendMessageToJs|loginInfo|") + login);
        const QJsonObject info = QJsonDocument::fromJson(login.toUtf8()).object();
        EXPECT_FALSE(info.value(QStringLiteral("maximize")).toBool(true));
        EXPECT_FALSE(info.contains(QStringLiteral("password")));
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            catcher.urls.clear();
            page->clear();
            page->pageToQt(row.action, row.data);
            EXPECT_EQ(catcher.urls.size(), row.opened);
            EXPECT_TRUE(page->texts().isEmpty());
        }
        // Another method is not the page's request.
        page->page(QStringLiteral("elsewhere"), QStringLiteral("openUrlWithBrowser"),
                   R"({"url":"https://shop.example"})");
        EXPECT_TRUE(catcher.urls.isEmpty());
    }
    for (const QString& line : m_log->lines().filter(QStringLiteral("tok-secret-1")))
        ADD_FAILURE() << "the token reached the log: " << line.toStdString();

    // The shop window closes on its page's word; an expired token ends both.
    QSignalSpy expired(w, SIGNAL(sigTokenExpired()));
    shopPage()->pageToQt(QStringLiteral("closeShopWindow"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(spu()->shopWindow(), nullptr);
    boxPage()->pageToQt(QStringLiteral("sigTokenExpired"), R"({"access_token":"secret-9"})");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(expired.count(), 1);
    EXPECT_EQ(spu()->goodsBox(), nullptr);
    EXPECT_FALSE(m_log->contains(QStringLiteral("secret-9")));
}

TEST_F(Goods, TheGoodsBoxListsTheIdsAsIntegers) {
    connectedWindow();
    spu()->showGoodsBox();
    ASSERT_TRUE(boxPage());
    boxPage()->clear();
    boxPage()->pageToQt(QStringLiteral("get_goods_box_send"));
    EXPECT_EQ(boxPage()->texts(),
              QStringList{QStringLiteral("sendMessageToJs|sendMessageToJs|goods_box_spu_list|[]")});
    boxPage()->clear();
    inject(SignalEventType::SPU_LIST, QString(), 0,
           new QStringList{QStringLiteral("11"), QStringLiteral("x]")});
    EXPECT_EQ(
        boxPage()->texts(),
        QStringList{QStringLiteral("sendMessageToJs|sendMessageToJs|goods_box_spu_list|[11]")});
    EXPECT_TRUE(m_log->contains(QStringLiteral("goods id is not a number")));
    spu()->setSpuList({11, 12});
    boxPage()->clear();
    boxPage()->pageToQt(QStringLiteral("get_goods_box_send"));
    EXPECT_EQ(
        boxPage()->texts(),
        QStringList{QStringLiteral("sendMessageToJs|sendMessageToJs|goods_box_spu_list|[11,12]")});
}

TEST_F(Goods, TheShopPagesSignallingReachesTheServerAndItsAckComesBack) {
    connectedWindow();
    answer("set_spu_list", QJsonArray{QJsonObject{{"success", true}}});
    spu()->showShopWindow();
    PageSinkRecorder* page = shopPage();
    ASSERT_TRUE(page);
    QSignalSpy raised(CSocketControl::instance(), &CSocketControl::sigSignalResponse);
    const size_t mark = serverMark();
    page->pageCall(QStringLiteral("aulin_socket"), QStringLiteral("set_spu_list"),
                   R"([{"spuIds":[11,12]}])", QStringLiteral("m-1"));
    // At once, on this client: the switch, the list, the box.
    QList<int> codes;
    for (const QList<QVariant>& args : raised) codes << int(args.at(0).value<SignalEventType>());
    EXPECT_EQ(codes, (QList<int>{157, 156, 158}));
    ASSERT_TRUE(waitServerEvent("set_spu_list", mark));
    ASSERT_TRUE(KtVoTest::waitFor(
        [&] { return !page->callsOf(QStringLiteral("sendMessageToJsWithCallback")).isEmpty(); },
        5000));
    const auto answered = page->callsOf(QStringLiteral("sendMessageToJsWithCallback"));
    EXPECT_EQ(answered[0].action, QStringLiteral("set_spu_list"));
    EXPECT_EQ(answered[0].msgUuid, QStringLiteral("m-1"));
    page->pageCall(QStringLiteral("aulin_socket"), QStringLiteral("set_spu_list"), "[]",
                   QStringLiteral("m-2"));
    EXPECT_EQ(spu()->shopWindow()->callbackEvents(), QStringList{QStringLiteral("set_spu_list")});
    // An acknowledgement of an event this window never sent goes plain.
    page->clear();
    spu()->shopWindow()->onSetSpuListAck(QStringLiteral("other"), QStringLiteral("{}"),
                                         QStringLiteral("m-9"));
    EXPECT_EQ(page->texts(), QStringList{QStringLiteral("sendMessageToJs|aulin_socket|other|{}")});
}

TEST_F(Goods, BadPageInputIsDroppedWithOneLine) {
    connectedWindow();
    spu()->showShopWindow();
    spu()->showGoodsBox();
    struct Row {
        const char* name;
        QString method;
        QString action;
        QString data;
        const char* logged;
    } rows[] = {
        {"a relay not an array", "aulin_socket", "set_spu_list", R"({"spuIds":[1]})",
         "not a JSON array"},
        {"a relay of bad JSON", "aulin_socket", "set_spu_list", "[{", "not a JSON array"},
        {"a relay without a name", "aulin_socket", "", "[]", "without an event name"},
        {"a megabyte string", "aulin_socket", "set_spu_list",
         QString(PageBridge::kMaxDataChars + 1, QLatin1Char('a')), "characters"},
        {"another method", "elsewhere", "set_spu_list", "[]", "no such method"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const size_t mark = serverMark();
        freshLog();
        shopPage()->clear();
        QSignalSpy raised(CSocketControl::instance(), &CSocketControl::sigSignalResponse);
        shopPage()->pageCall(row.method, row.action, row.data, QStringLiteral("m"));
        EXPECT_EQ(m_log->count(QString::fromLatin1(row.logged)), 1);
        EXPECT_TRUE(raised.isEmpty());
        EXPECT_TRUE(shopPage()->texts().isEmpty());
        EXPECT_TRUE(sentSince(mark, QStringLiteral("set_spu_list")).isEmpty());
        EXPECT_TRUE(spu()->shopWindow()->isVisible());
    }
    // The box has no signalling at all, and an oversized request goes unread.
    for (const QString& data : {QString("[]"), QString(PageBridge::kMaxDataChars + 1, 'b')}) {
        freshLog();
        boxPage()->clear();
        boxPage()->pageCall(QStringLiteral("aulin_socket"), QStringLiteral("x"), data);
        boxPage()->pageToQt(QStringLiteral("get_goods_box_send"), data);
        EXPECT_EQ(m_log->count(QStringLiteral("page message dropped")), data.size() > 2 ? 2 : 1);
        EXPECT_EQ(boxPage()->texts().size(), data.size() > 2 ? 0 : 1);
        EXPECT_TRUE(spu()->isGoodsBoxVisible());
    }
}

TEST_F(Goods, ThePopupSwitchesResetsAndCounts) {
    CAulinMainWindow* w = connectedWindow();
    int panelCloses = 0;
    spu()->setSettingClosedHandler([&] { ++panelCloses; });
    spu()->setSpuList({11, 12});
    spu()->switchSpuTool(false, QRect(200, 150, 800, 500));
    const QRect b(w->mapToGlobal(QPoint(300, 400)), QSize(40, 40));
    spu()->showSpuSetting(b);
    auto* popup = spu()->spuSetting();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->size(), QSize(228, 148));
    EXPECT_EQ(popup->pos(), QPoint(b.left() - (228 - 40) / 2, b.top() - 148 + 3));
    EXPECT_EQ(popup->countLabel()->text(), QStringLiteral("(2)"));
    EXPECT_FALSE(popup->switchButton()->isChecked());

    size_t mark = serverMark();
    popup->onBtSpuSettingClicked(true);
    auto sent = sentSince(mark, QStringLiteral("spu_window_switch"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].body, (QJsonObject{{"switchOn", true}}));
    EXPECT_TRUE(spu()->isSpuWindowOpen());
    EXPECT_TRUE(spu()->isGoodsBoxVisible());

    // A click elsewhere hides it; the next show takes the same one.
    popup->close();
    EXPECT_EQ(panelCloses, 1);
    EXPECT_FALSE(popup->isVisible());
    spu()->showSpuSetting(b);
    EXPECT_EQ(spu()->spuSetting(), popup);
    EXPECT_TRUE(popup->switchButton()->isChecked());

    mark = serverMark();
    popup->onBtReSettingClicked();
    EXPECT_EQ(sentSince(mark, QStringLiteral("reset_spu_list")).size(), 1);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(spu()->isSpuWindowOpen());
    EXPECT_TRUE(spu()->isSpuListEmpty());
    EXPECT_TRUE(spu()->shopWindow() && spu()->shopWindow()->isVisible());
    popup->updateSpuCount();
    EXPECT_EQ(popup->countLabel()->text(), QString());
    spu()->setSettingClosedHandler({});
}

TEST_F(Goods, TheButtonTogglesTheBoxAndTracksStudents) {
    for (Role role : {Role::Teacher, Role::Student}) {
        SCOPED_TRACE(static_cast<int>(role));
        connectedWindow(role);
        clearTracked();
        spu()->switchSpuTool(true, QRect(200, 150, 800, 500));
        auto* button = spu()->spuTool();
        ASSERT_TRUE(button);
        spu()->hideGoodsBox();
        emit button->sigSpuToolClicked();
        EXPECT_TRUE(spu()->isGoodsBoxVisible());
        emit button->sigSpuToolClicked();
        EXPECT_FALSE(spu()->isGoodsBoxVisible());
        EXPECT_EQ(trackedCount(QStringLiteral("shop_window_suspen")),
                  role == Role::Student ? 1 : 0);
    }
}

TEST(GoodsParts, ButtonPulseScalesAndSpills) {
    CSpuToolWidget button;
    QSequentialAnimationGroup* pulse = button.pulse();
    ASSERT_TRUE(pulse);
    pulse->pause();
    struct Row {
        int ms;
        qreal scale;
    } rows[] = {{0, 1.0},    {400, 1.2},  {800, 1.0},  {1200, 1.2},
                {1600, 1.0}, {2000, 1.0}, {3300, 1.0}, {3400 + 400, 1.2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ms);
        pulse->setCurrentTime(row.ms);
        EXPECT_DOUBLE_EQ(button.animationScale(), row.scale);
    }
    EXPECT_EQ(pulse->duration(), 3400);
    // At 120 % the picture covers the corner pixels it leaves clear at 100 %.
    button.setAnimationScale(1.0);
    const QImage normal = button.grab().toImage();
    button.setAnimationScale(1.2);
    const QImage large = button.grab().toImage();
    EXPECT_EQ(large.size(), QSize(63, 56));
    EXPECT_GT(qAlpha(large.pixel(1, 54)), qAlpha(normal.pixel(1, 54)));
}

TEST(GoodsParts, MasksRoundedCornersAndTheArrowStrip) {
    PageSinkRecorder::install();
    {
        auto* shop =
            new CSpuShopWindowWidget(650, 560, QStringLiteral("http://127.0.0.1:9/s"), nullptr);
        shop->show();
        const QRegion mask = shop->mask();
        EXPECT_FALSE(mask.contains(QPoint(0, 0)));
        EXPECT_FALSE(mask.contains(QPoint(649, 559)));
        EXPECT_TRUE(mask.contains(QPoint(8, 0)));
        EXPECT_TRUE(mask.contains(QPoint(325, 280)));
        delete shop->parentWidget();
    }
    {
        CSpuGoodsBoxWidget box(420, 390, QStringLiteral("http://127.0.0.1:9/b"), nullptr);
        box.show();
        const QRegion mask = box.mask();
        EXPECT_FALSE(mask.contains(QPoint(2, 2)));   // strip above the arrow's band
        EXPECT_TRUE(mask.contains(QPoint(2, 100)));  // the arrow's strip
        EXPECT_FALSE(mask.contains(QPoint(8, 0)));   // the page's rounded corner
        EXPECT_TRUE(mask.contains(QPoint(200, 200)));
        box.move(100, 100);
        box.setArrowPoint(QPoint(100, 300));
        const QImage img = box.grab().toImage();
        EXPECT_GT(qAlpha(img.pixel(6, 200)), 0);  // inside the triangle
        EXPECT_EQ(qAlpha(img.pixel(6, 150)), 0);  // off it
    }
    PageSinkRecorder::uninstall();
}

}  // namespace

#include "goods_test.moc"
