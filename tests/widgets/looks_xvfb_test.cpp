// Looks on a real X display with the CJK font: screenshots of boxes on their
// mask, every tip and toast type and shadowed bubbles, with sampled colours.
// Each window is rendered by itself (other suites may share the display), and
// a box is laid over its mask and host as a compositor would show them. The
// screenshots are kept under the build tree (test-output/widgets).
#include "arrowwidget.h"
#include "ktbasemsgbox.h"
#include "ktmessagebox.h"
#include "messagetip.h"
#include "session/ktvocore.h"
#include "toastmessage.h"
#include "toastwidget.h"
#include "ktvotest.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <memory>

using WidgetTest::colourAt;
using WidgetTest::flushEvents;
using WidgetTest::keepScreenshot;
using WidgetTest::pixelsNear;
using WidgetTest::stacked;

namespace {

// The window as it paints itself, transparent where it is translucent.
QImage rendered(QWidget* w) {
    flushEvents();
    return w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The host with the mask at its opacity and the box over both, in host
// coordinates.
QImage composed(QWidget* host, QWidget* mask, QWidget* box) {
    QImage sheet = rendered(host).convertToFormat(QImage::Format_RGB32);
    const QPoint origin = host->mapToGlobal(QPoint(0, 0));
    QPainter painter(&sheet);
    painter.setOpacity(mask->windowOpacity());
    painter.drawImage(mask->geometry().topLeft() - origin, rendered(mask));
    painter.setOpacity(1.0);
    painter.drawImage(box->geometry().topLeft() - origin, rendered(box));
    return sheet;
}

class WidgetLooksXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        // The parent only starts the child (the test body does that).
        if (KtVoTest::childRole() != QLatin1String("xcb")) return;
        ASSERT_FALSE(QFontDatabase().families(QFontDatabase::SimplifiedChinese).isEmpty())
            << "no CJK font on this machine";
        host.reset(WidgetTest::showWindow(QRect(40, 40, 900, 700), QStringLiteral("#E0E0E0")));
        CKtVoCore::instance()->m_mainWindow = host.get();
    }
    void TearDown() override {
        CKtVoCore::instance()->m_mainWindow = nullptr;
        host.reset();
        flushEvents();
    }
    std::unique_ptr<QWidget> host;
};

}  // namespace

TEST_F(WidgetLooksXvfb, LightAndDarkBoxesOnTheirMask) {
    KTVO_ON_X_DISPLAY();
    struct Row {
        const char* name;
        bool dark;
        const char* body;
    } rows[] = {{"box_light", false, "#FFFFFF"}, {"box_dark", true, "#454545"}};
    for (const Row& r : rows) {
        KtBaseMsgBox* box = nullptr;
        if (r.dark) {
            box = new KtBaseMsgBox(310, 202, host.get(), true, 0, true);
        } else {
            auto* message = new CKtMessageBox(host.get(), true, 0);
            message->setTitle(QStringLiteral("提示"));
            message->setContent(QStringLiteral("确定要离开教室吗？"));
            box = message;
        }
        box->showMsgBox();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
        QWidget* mask = box->parentWidget();
        ASSERT_TRUE(mask->isVisible());
        const QImage sheet = composed(host.get(), mask, box);
        keepScreenshot(sheet, QString::fromLatin1(r.name) + QStringLiteral("_on_mask"));

        const QPoint origin = host->mapToGlobal(QPoint(0, 0));
        const QPoint main = box->mainWidget()->mapToGlobal(QPoint(0, 0)) - origin;
        const QPoint right = box->rightButton()->mapToGlobal(QPoint(0, 0)) - origin;
        const QPoint left = box->leftButton()->mapToGlobal(QPoint(0, 0)) - origin;
        EXPECT_EQ(colourAt(sheet, right + QPoint(12, 22)), std::string("#EF4C4F")) << r.name;
        EXPECT_EQ(colourAt(sheet, left + QPoint(12, 22)), std::string("#FFFFFF")) << r.name;
        EXPECT_EQ(colourAt(sheet, left + QPoint(0, 22)), std::string("#EF4C4F")) << r.name;
        EXPECT_EQ(colourAt(sheet, main + QPoint(5, 100)), std::string(r.body)) << r.name;
        // White strokes of the CJK text on the red button.
        EXPECT_GT(pixelsNear(sheet, QRect(right + QPoint(30, 10), QSize(50, 25)), Qt::white, 40),
                  10)
            << r.name;
        // Around the box the host shows through the mask at 30 %.
        EXPECT_GT(pixelsNear(sheet, QRect(10, 10, 20, 20), QColor(0x43, 0x43, 0x43), 3), 390)
            << r.name << " " << colourAt(sheet, QPoint(20, 20));
        box->close();
        flushEvents();
    }
}

TEST_F(WidgetLooksXvfb, EveryTipType) {
    KTVO_ON_X_DISPLAY();
    struct Row {
        int type;
        const char* background;
        const char* icon;  // null: no icon
    } rows[] = {
        {1, "#FEF0F0", "#FF0000"}, {2, "#FEF0F0", "#FF0000"}, {3, "#FEF0F0", "#00FF00"},
        {4, "#454545", nullptr},   {5, "#FDF6EC", "#E6A23C"},
    };
    QList<QImage> shots;
    for (const Row& r : rows) {
        auto* tip = new CMessageTip(host.get(), r.type);
        tip->setCloseOnTimeout(false);
        tip->setTopOffset(100);
        tip->showTip(QStringLiteral("网络异常"), host.get(), false, r.type,
                     QStringLiteral("请稍后重试"));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tip));
        const QImage shot = rendered(tip);
        shots << shot;
        const QRect main = tip->mainWidget()->geometry();
        EXPECT_EQ(colourAt(shot, QPoint(main.x() + 3, main.center().y())),
                  std::string(r.background))
            << r.type;
        if (r.icon) {
            const QRect icon(tip->iconLabel()->mapTo(tip, QPoint(0, 0)), tip->iconLabel()->size());
            EXPECT_GT(pixelsNear(shot, icon, QColor(r.icon)), 3) << r.type;
        }
        delete tip;
    }
    keepScreenshot(stacked(shots), QStringLiteral("tips"));
}

TEST_F(WidgetLooksXvfb, EveryToastType) {
    KTVO_ON_X_DISPLAY();
    struct Row {
        int type;
        const char* background;
        const char* border;
        const char* icon;
    } rows[] = {
        {0, "#FEF0F0", "#FFD6DE", "#EF4C4F"},
        {1, "#F2F8FE", "#6FB2FF", "#6FB2FF"},
        {2, "#EAF6EC", "#97DEA3", "#24CD40"},
        {3, "#FFFBE6", "#FFE58F", "#FAAD14"},
    };
    QList<QImage> shots;
    for (const Row& r : rows) {
        auto* toast = new CToastMessage(QStringLiteral("老师已公布答案"), host.get());
        toast->setToastType(r.type);
        toast->adjustSize();
        toast->move(host->mapToGlobal(QPoint(100, 100)));
        toast->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(toast));
        const QImage shot = rendered(toast);
        shots << shot;
        const QRect main = toast->mainWidget()->geometry();
        const int middle = main.center().y();
        EXPECT_EQ(colourAt(shot, QPoint(main.x() + 4, middle)), std::string(r.background))
            << r.type;
        EXPECT_EQ(colourAt(shot, QPoint(main.x(), middle)), std::string(r.border)) << r.type;
        const QRect icon(toast->tipIcon()->mapTo(toast, QPoint(0, 0)), toast->tipIcon()->size());
        EXPECT_GT(pixelsNear(shot, icon, QColor(r.icon)), 3) << r.type;
        // Grey text strokes beside the icon.
        const QRect text(toast->tipText()->mapTo(toast, QPoint(0, 0)), toast->tipText()->size());
        EXPECT_GT(pixelsNear(shot, text, QColor(0x66, 0x66, 0x66), 40), 10) << r.type;
        delete toast;
    }
    keepScreenshot(stacked(shots), QStringLiteral("toasts"));
}

TEST_F(WidgetLooksXvfb, ShadowedBubbles) {
    KTVO_ON_X_DISPLAY();
    auto* bubble = new CArrowWidget(8, CArrowWidget::TOP_CENTER, host.get());
    auto* label = new QLabel(QStringLiteral("举手发言"), bubble->mainWidget());
    label->setStyleSheet(QStringLiteral("QLabel{color:#FFFFFF;font-size:14px;}"));
    bubble->mainWidget()->setFixedSize(160, 50);
    bubble->move(host->mapToGlobal(QPoint(100, 300)));
    bubble->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bubble));
    const QImage shot = rendered(bubble);
    keepScreenshot(shot, QStringLiteral("bubble_shadow"));
    const int w = bubble->width();
    // Body (behind the main widget) and the arrow's inside.
    EXPECT_EQ(colourAt(shot, QPoint(w / 2, 40)), std::string("#3C3E46"));
    EXPECT_EQ(colourAt(shot, QPoint(w / 2, 8 + 5)), std::string("#3C3E46"));
    EXPECT_EQ(qAlpha(shot.pixel(w / 2, 8 + 5)), 255);
    // Beside the arrow there is no body; the shadow band fades outwards.
    EXPECT_LT(qAlpha(shot.pixel(w / 2 - 20, 8 + 3)), 255);
    EXPECT_GT(qAlpha(shot.pixel(3, 40)), 0);
    EXPECT_LT(qAlpha(shot.pixel(3, 40)), 255);

    auto* speech = new CToastWidget(host.get());
    speech->setArrowDirection(1);
    speech->setArrowOffset(40, 0);
    speech->setText(QStringLiteral("网络较差，可能影响上课体验"));
    speech->setGeometry(400, 300, 240, 80);
    speech->show();
    const QImage speechShot = rendered(speech);
    keepScreenshot(speechShot, QStringLiteral("toast_bubble"));
    EXPECT_EQ(colourAt(speechShot, QPoint(47, 12)), std::string("#FFFFFF"));  // the arrow
    EXPECT_EQ(qAlpha(speechShot.pixel(47, 12)), 255);
    EXPECT_LT(qAlpha(speechShot.pixel(200, 2)), 40);  // beside it, above the body
    delete bubble;
}
