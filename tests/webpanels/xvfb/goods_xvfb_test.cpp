// The goods shop's page windows on an X server with the goods test page in
// the real web view: the goods box beside its button, its page filling the
// box right of the arrow strip and the arrow's triangle pointing at the
// button; the shop window's page inside its rounded corners. Skipped
// without DISPLAY.
#include "webpanelstest.h"

#include "cspugoodsboxwidget.h"
#include "cspumanager.h"
#include "cspushopwindowwidget.h"
#include "csputoolwidget.h"
#include "limitmoveposwidget.h"
#include "ktvotest.h"
#include "session/ktvocore.h"
#include "widgettest.h"

#include <QGuiApplication>
#include <QJsonObject>
#include <QPointer>
#include <QScreen>

#include <memory>

using namespace WebPanelsTest;

namespace {

const QColor kPage("#3c8de0");  // the goods test page's background
const QColor kArrow(253, 253, 253);

class GoodsPagesXvfb : public XDisplayFixture<GoodsFixture> {
protected:
    void SetUp() override {
        XDisplayFixture<GoodsFixture>::SetUp();
        if (IsSkipped()) return;
        CKtVoCore* core = CKtVoCore::instance();
        core->m_appConfig.urls.shopWindowUrl = http.url(QStringLiteral("/room/shopwindow"));
        core->m_appConfig.urls.goodsBoxUrl = http.url(QStringLiteral("/room/goodsbox"));
        m_main = std::make_unique<QWidget>();
        m_main->setStyleSheet(QStringLiteral("background:#808080;"));
        m_main->setGeometry(40, 30, 1000, 700);
        m_main->show();
        core->m_mainWindow = m_main.get();
    }

    // Once the page at `path` has loaded, the screen's pixels until `ready`
    // holds for them (or the time is up).
    QImage shotOnceLoaded(const QString& path, const std::function<bool(const QImage&)>& ready) {
        const bool loaded = KtVoTest::waitFor(
            [&] {
                for (const QJsonValue& r : http.requests())
                    if (r.toObject().value("path") == "/report" &&
                        r.toObject().value("body").toString().startsWith("loaded|" + path))
                        return true;
                return false;
            },
            60000);
        if (!loaded) return QImage();
        QImage shot;
        WidgetTest::waitUntil(
            [&] {
                shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
                return !shot.isNull() && ready(shot);
            },
            20000);
        return shot;
    }
};

TEST_F(GoodsPagesXvfb, TheGoodsBoxShowsItsPageAndItsArrowAtTheButton) {
    CSpuManager* spu = CSpuManager::instance();
    const QRect area(m_main->mapToGlobal(QPoint(120, 60)), QSize(760, 560));
    spu->switchSpuTool(true, area);
    spu->showGoodsBox();
    m_page = spu->goodsBox();
    ASSERT_TRUE(m_page);
    const QRect box(m_page->mapToGlobal(QPoint(0, 0)), m_page->size());
    const QPoint tip = spu->goodsBox()->arrowPoint();
    const QRect page = box.adjusted(CSpuGoodsBoxWidget::kArrowWidth + 10, 10, -10, -10);
    const QImage shot = shotOnceLoaded("/room/goodsbox", [&](const QImage& s) {
        return WidgetTest::pixelsNear(s, page, kPage, 12) == page.width() * page.height();
    });
    WidgetTest::keepScreenshot(shot, "goods_box_page");
    ASSERT_FALSE(shot.isNull()) << "the goods box page never loaded";
    EXPECT_EQ(WidgetTest::pixelsNear(shot, page, kPage, 12), page.width() * page.height())
        << "the page does not fill the box";
    // The arrow: its tip at the button's right edge, the triangle widening
    // to the strip's right, the page beyond it.
    const QPoint button = spu->spuTool()->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(tip, QPoint(button.x() + 63 - 5, button.y() + 28));
    EXPECT_EQ(box.x(), tip.x());
    const QRect triangle(tip.x() + 5, tip.y() - 1, 2, 3);
    EXPECT_EQ(WidgetTest::pixelsNear(shot, triangle, kArrow, 12), 6)
        << shot.pixelColor(triangle.topLeft()).name().toStdString();
    const QRect beyond(tip.x() + CSpuGoodsBoxWidget::kArrowWidth + 2, tip.y() - 2, 4, 4);
    EXPECT_EQ(WidgetTest::pixelsNear(shot, beyond, kPage, 12), 16);
    // The box's rounded top-right corner shows what lies under it.
    const QPoint corner(box.right(), box.top());
    EXPECT_EQ(WidgetTest::pixelsNear(shot, QRect(corner, QSize(1, 1)), kPage, 12), 0)
        << shot.pixelColor(corner).name().toStdString();
}

TEST_F(GoodsPagesXvfb, TheShopWindowsPageLiesInsideItsRoundedCorners) {
    CSpuManager* spu = CSpuManager::instance();
    spu->showShopWindow();
    m_page = spu->shopWindow();
    ASSERT_TRUE(m_page);
    const QRect shop(m_page->mapToGlobal(QPoint(0, 0)), m_page->size());
    EXPECT_EQ(shop.size(), QSize(650, 560));
    const QRect inner = shop.adjusted(8, 8, -8, -8);
    const QImage shot = shotOnceLoaded("/room/shopwindow", [&](const QImage& s) {
        return WidgetTest::pixelsNear(s, inner, kPage, 12) == inner.width() * inner.height();
    });
    WidgetTest::keepScreenshot(shot, "goods_shop_window_page");
    ASSERT_FALSE(shot.isNull()) << "the shop window page never loaded";
    EXPECT_EQ(WidgetTest::pixelsNear(shot, inner, kPage, 12), inner.width() * inner.height());
    // Each corner's outermost pixel lies outside the 8 px rounding; a few
    // pixels in along the edge the page shows.
    for (const QPoint& corner : {shop.topLeft(), shop.topRight(), shop.bottomLeft(), shop.bottomRight()}) {
        EXPECT_EQ(WidgetTest::pixelsNear(shot, QRect(corner, QSize(1, 1)), kPage, 12), 0)
            << corner.x() << "," << corner.y();
    }
    EXPECT_EQ(WidgetTest::pixelsNear(shot, QRect(shop.center().x(), shop.top(), 1, 1), kPage, 12), 1);
}

}  // namespace
