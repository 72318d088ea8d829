// The emotion panel and the work-order chat page on an X server (CJK font):
// the panel's Default tab with pictures from the loopback service, its Mine
// tab with the empty tip, its reload page; the work-order test page loaded
// in its frame. Skipped without DISPLAY.
#include "webpanelstest.h"

#include "api/ktnetworkrequest.h"
#include "cchatemotionpanel.h"
#include "clientresources.h"
#include "cworkorderchatwidget.h"
#include "formworkorderchat.h"
#include "ktvotest.h"
#include "reloadwidget.h"
#include "session/ktvocore.h"
#include "widgettest.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTranslator>

#include <memory>

using namespace WebPanelsTest;

namespace {

// Shows the emotion panel and the work-order chat on a real display and judges them by counting
// pixels near an expected colour in a screenshot. SetUp prepares the core singleton's session and
// config, which outlive a test, so TearDown resets them. In between a test fills `panel` or
// `m_chat`, and pageWidget() returns whichever is set. Pages, pictures and repaints arrive through
// the event loop, so the tests wait for them before the final counts.
class EmotionXvfb : public XDisplayFixture<PageFixture> {
protected:
    // A skip inside the base's SetUp returns from that function alone, so IsSkipped() has to be
    // asked here before anything else is set up.
    void SetUp() override {
        XDisplayFixture<PageFixture>::SetUp();
        if (IsSkipped()) return;
        KtVoClientResources::init();
        // One rule answers any path under /pic/ with the same 64 x 64 picture, so /pic/d0.png and
        // /pic/d7.png both come back in #E5533D and a test can look for that one colour.
        http.addRule(KtVoTest::HttpMatch().pathPrefix("/pic/"),
                     KtVoTest::HttpReply(200)
                         .contentType("image/png")
                         .body(WidgetTest::pngBytes(QColor("#E5533D"), 64, 64)));
        resetEmotionSession();
        CKtVoCore* core = CKtVoCore::instance();
        core->m_appConfig.urls.apiUrl = http.baseUrl();
        core->m_appConfig.appTheme.textColor = QStringLiteral("#333333");
        if (!CKtNetworkRequest::instance()) request = std::make_unique<CKtNetworkRequest>();
    }
    // gtest runs this after a skipped SetUp too, so it has to work with `panel`, `m_chat` and
    // `request` all null. The panel goes first, while the request object still exists.
    void TearDown() override {
        panel.reset();
        m_chat = nullptr;
        XDisplayFixture<PageFixture>::TearDown();
        request.reset();
        resetEmotionSession();
        CKtVoCore::instance()->m_appConfig.appTheme.textColor.clear();
    }
    // The chat wins when both are set, and the result is null when neither is. The cast gives both
    // branches of the conditional a common type.
    QWidget* pageWidget() const override {
        return m_chat ? static_cast<QWidget*>(m_chat) : panel.get();
    }

    // The panel's pixels as the X server shows them.
    QImage grabPanel() {
        // grabWindow() copies what the X server holds at that moment, so pending events are
        // handled first. The image starts at the panel's top left corner, which is why the tests
        // map their rectangles to the panel.
        WidgetTest::flushEvents();
        return panel->screen()->grabWindow(panel->winId()).toImage();
    }

    std::unique_ptr<CKtNetworkRequest> request;
    std::unique_ptr<CChatEmotionPanel> panel;
    CWorkOrderChatWidget* m_chat = nullptr;
};

TEST_F(EmotionXvfb, BothTabsAndTheReloadPageOnScreen) {
    // In the client's own Chinese, as a user sees it.
    QTranslator chinese;
    ASSERT_TRUE(chinese.load(QStringLiteral(":/res/language/zh.qm")));
    QCoreApplication::installTranslator(&chinese);
    // A failed ASSERT leaves the test body at once; this guard still takes the translator off
    // then. It is declared after `chinese`, so it is destroyed first and its pointer is still
    // valid.
    struct Uninstall {
        QTranslator* t;
        ~Uninstall() { QCoreApplication::removeTranslator(t); }
    } uninstall{&chinese};
    CKtVoCore* core = CKtVoCore::instance();
    QVector<ChatEmotion> defaults;
    const char* alts[] = {"微笑", "鼓掌", "点赞", "加油", "爱心", "再见", "疑问", "好的"};
    for (int i = 0; i < 8; ++i) {
        ChatEmotion e;
        e.id = i + 1;
        e.seriesId = 1;
        e.content = http.url(QStringLiteral("/pic/d%1.png").arg(i));
        e.alt = QString::fromUtf8(alts[i]);
        defaults << e;
    }
    // Filled before the panel is built: with entries here the test expects ContentPage, and with
    // the list cleared further down it expects ReloadPage.
    core->m_chatEmotionSeries = defaults;
    panel = std::make_unique<CChatEmotionPanel>();
    panel->move(60, 60);
    panel->show();
    panel->requestMineEmotion();
    ASSERT_EQ(panel->currentPage(), int(CChatEmotionPanel::ContentPage));
    // Every picture arrived.
    ASSERT_TRUE(WidgetTest::waitUntil(
        [&] {
            for (CEmotionItem* item : panel->defaultItems())
                if (!item->imageLabel()->pixmap() || item->imageLabel()->pixmap()->isNull())
                    return false;
            return true;
        },
        20000));
    QImage shot;
    // The label's geometry is relative to its item, so the item's offset in the panel is added: a
    // label at (4, 4) in an item at (70, 50) lands at (74, 54).
    const QRect first = panel->defaultItems().at(0)->imageLabel()->geometry().translated(
        panel->defaultItems().at(0)->mapTo(panel.get(), QPoint(0, 0)));
    ASSERT_TRUE(WidgetTest::waitUntil(
        [&] {
            shot = grabPanel();
            return WidgetTest::pixelsNear(shot, first.adjusted(10, 10, -10, -10), QColor("#E5533D"),
                                          12) > 0;
        },
        10000));
    WidgetTest::keepScreenshot(shot, "emotion_default");
    // Two rows: six pictures, then two.
    const QPoint seventh = panel->defaultItems().at(6)->mapTo(panel.get(), QPoint(0, 0));
    const QPoint sixth = panel->defaultItems().at(5)->mapTo(panel.get(), QPoint(0, 0));
    EXPECT_GT(seventh.y(), sixth.y());
    EXPECT_EQ(seventh.x(), panel->defaultItems().at(0)->mapTo(panel.get(), QPoint(0, 0)).x());
    // The tab texts are drawn in the bar.
    const QRect tabs =
        panel->defaultTab()
            ->geometry()
            .united(panel->mineTab()->geometry())
            .translated(panel->defaultTab()->parentWidget()->mapTo(panel.get(), QPoint(0, 0)));
    const int area = tabs.width() * tabs.height();
    // The bar's background is read from the shot itself near the right end, and whatever differs
    // from it beyond the tolerance counts as text. More than one percent is needed: a 300 x 40 bar
    // has 12000 pixels, so over 120 must differ.
    EXPECT_GT(area - WidgetTest::pixelsNear(shot, tabs,
                                            shot.pixelColor(tabs.right() - 1, tabs.top() + 2), 20),
              area / 100)
        << "no tab text";

    // The Mine tab without own emotions: the empty tip's picture and text.
    panel->mineTab()->click();
    auto* picture = panel->mineEmptyTip()->findChild<QLabel*>("mineEmptyPicture");
    ASSERT_NE(picture, nullptr);
    const QRect tip =
        picture->geometry().translated(panel->mineEmptyTip()->mapTo(panel.get(), QPoint(0, 0)));
    ASSERT_TRUE(WidgetTest::waitUntil(
        [&] {
            shot = grabPanel();
            return WidgetTest::pixelsNear(shot, tip, QColor("#FFC94D"), 16) >
                   tip.width() * tip.height() / 10;
        },
        10000));
    WidgetTest::keepScreenshot(shot, "emotion_mine_empty");

    // No Default emotion: the reload page with its button and tip.
    core->m_chatEmotionSeries.clear();
    // The second panel is built before the assignment destroys the first, so `picture` and other
    // pointers into the old panel are invalid from here on.
    panel = std::make_unique<CChatEmotionPanel>();
    panel->move(60, 60);
    panel->show();
    panel->requestMineEmotion();
    ASSERT_EQ(panel->currentPage(), int(CChatEmotionPanel::ReloadPage));
    QPushButton* button = panel->reloadWidget()->reloadButton();
    const QRect icon =
        button->geometry().translated(panel->reloadWidget()->mapTo(panel.get(), QPoint(0, 0)));
    EXPECT_EQ(icon.size(), QSize(48, 48));
    ASSERT_TRUE(WidgetTest::waitUntil(
        [&] {
            shot = grabPanel();
            return WidgetTest::pixelsNear(shot, icon, QColor("#9AA0A6"), 16) > 100;
        },
        10000));
    WidgetTest::keepScreenshot(shot, "emotion_reload");
    QLabel* text = panel->reloadWidget()->tipLabel();
    EXPECT_EQ(text->text(), QString::fromUtf8("暂无表情，请点击重新加载。"));
    const QRect textRect =
        text->geometry().translated(panel->reloadWidget()->mapTo(panel.get(), QPoint(0, 0)));
    const int all = textRect.width() * textRect.height();
    EXPECT_GT(all - WidgetTest::pixelsNear(shot, textRect, QColor("#FFFFFF"), 10), all / 100)
        << "no tip text";
}

TEST_F(EmotionXvfb, TheWorkOrderPageLoadsInItsFrame) {
    CKtVoCore::instance()->m_appConfig.urls.workOrderChatUrl = http.url("/workorder");
    CKtVoCore::instance()->m_loginInfo.role = QStringLiteral("STUDENT");
    freshWindow();
    m_window->resize(360, 560);
    WorkOrderChatInfo info;
    info.ticketId = 8;
    info.groupId = QStringLiteral("g8");
    m_chat = new CWorkOrderChatWidget(info, QSize(320, 500), m_window.get());
    m_chat->move(20, 30);
    ASSERT_TRUE(listenToPage());
    m_window->show();
    ASSERT_TRUE(WidgetTest::waitUntil(
        [&] { return !reportsWith(reports, "heard|loginInfo|").isEmpty(); }, 60000));
    // The header's orange between its title and the role it read from the login.
    const QRect header(m_chat->pos() + QPoint(120, 3), QSize(20, 5));
    QImage shot;
    const bool painted = WidgetTest::waitUntil(
        [&] {
            shot = m_window->screen()->grabWindow(m_window->winId()).toImage();
            return WidgetTest::pixelsNear(shot, header, QColor("#ff8a3d"), 12) == 100;
        },
        20000);
    WidgetTest::keepScreenshot(shot, "workorder_page");
    // EXPECT and not ASSERT, so the web view is still released and the address cleared after a
    // failure.
    EXPECT_TRUE(painted) << "the page never showed";
    m_chat->releaseWebView();
    CKtVoCore::instance()->m_appConfig.urls.workOrderChatUrl.clear();
}

// The frame opened by a left press: the red strip "在线帮助" over the page.
TEST_F(EmotionXvfb, TheWorkOrderFrameOpensOverItsPage) {
    CKtVoCore::instance()->m_appConfig.urls.workOrderChatUrl = http.url("/workorder");
    CKtVoCore::instance()->m_loginInfo.role = QStringLiteral("STUDENT");
    freshWindow();
    m_window->resize(360, 600);
    m_window->show();
    WorkOrderChatInfo info;
    info.ticketId = 9;
    info.groupId = QStringLiteral("g9");
    auto frame = std::make_unique<FormWorkOrderChat>(info, QSize(320, 530), m_window.get());
    m_chat = frame->chatWidget();
    ASSERT_TRUE(listenToPage());
    // The frame is placed in screen coordinates, as a window of its own, so the shot is taken from
    // the frame's winId() and not from m_window's.
    frame->move(m_window->mapToGlobal(QPoint(20, 20)));
    frame->show();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(30, 12), frame->mapToGlobal(QPoint(30, 12)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame.get(), &press);
    ASSERT_TRUE(WidgetTest::waitUntil(
        [&] { return !reportsWith(reports, "heard|loginInfo|").isEmpty(); }, 60000));
    const QRect strip(200, 8, 40, 10);
    const QRect header(m_chat->mapTo(frame.get(), QPoint(120, 3)), QSize(20, 5));
    QImage shot;
    const bool painted = WidgetTest::waitUntil(
        [&] {
            shot = frame->screen()->grabWindow(frame->winId()).toImage();
            return WidgetTest::pixelsNear(shot, header, QColor("#ff8a3d"), 12) == 100;
        },
        20000);
    WidgetTest::keepScreenshot(shot, "workorder_frame_expanded");
    EXPECT_TRUE(painted) << "the page never showed";
    // The sample is 40 x 10 = 400 pixels and has to be red throughout, so it must stay clear of
    // the title's text.
    EXPECT_EQ(WidgetTest::pixelsNear(shot, strip, QColor(239, 76, 79), 12), 400);
    EXPECT_EQ(frame->findChild<QLabel*>(QStringLiteral("title_label"))->text(),
              QCoreApplication::translate("FormWorkOrderChat", "Online Help"));
    // The chat is a descendant of the frame and dies with it, so m_chat has to be nulled too, or
    // pageWidget() would return a dangling pointer.
    frame.reset();
    m_chat = nullptr;
    CKtVoCore::instance()->m_appConfig.urls.workOrderChatUrl.clear();
}

}  // namespace
