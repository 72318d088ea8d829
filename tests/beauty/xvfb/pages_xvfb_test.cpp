// Each page of the beauty panel as the X server shows it, with a CJK font:
// the title, the chosen tab and what each page draws.
#include "beauty_testutil.h"

#include "cfacebeauty.h"
#include "clientresources.h"
#include "ktvotest.h"
#include "session/ktvocore.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStackedLayout>
#include <QTest>

#include <functional>

using namespace BeautyTest;

namespace {

const QString kCjkFamily = QStringLiteral("Noto Sans CJK SC");

class BeautyPagesXvfb : public BeautyCase {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "no DISPLAY: no X server";
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "runs on xcb only, not "
                         << QGuiApplication::platformName().toStdString();
        BeautyCase::SetUp();
        KtVoClientResources::init();
        ASSERT_TRUE(QFontDatabase().families().contains(kCjkFamily)) << "install fonts-noto-cjk";
        QApplication::setFont(QFont(kCjkFamily));
    }

    // The window's pixels once two grabs in a row agree.
    static QImage settledShot(QWidget* w) {
        QImage last;
        QImage shot;
        KtVoTest::waitFor(
            [&] {
                QCoreApplication::processEvents();
                shot = w->screen()
                           ->grabWindow(w->winId())
                           .toImage()
                           .convertToFormat(QImage::Format_RGB32);
                const bool same = !shot.isNull() && shot == last;
                last = shot;
                return same;
            },
            5000);
        return shot;
    }
    static int count(const QImage& shot, const QRect& area,
                     const std::function<bool(QColor)>& match) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (shot.rect().contains(x, y) && match(shot.pixelColor(x, y))) ++n;
        return n;
    }
    static bool near(QColor c, int r, int g, int b) {
        return std::abs(c.red() - r) <= 6 && std::abs(c.green() - g) <= 6 &&
               std::abs(c.blue() - b) <= 6;
    }
};

TEST_F(BeautyPagesXvfb, EachPageAsShown) {
    CKtVoCore::instance()->m_appConfig.beautyEnabled = true;
    record()->recentlyStickerNameList = QStringList{"s2", "s1"};
    record()->curStickerName = "s1";
    const char* names[] = {"params", "stickers", "backgrounds"};
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(names[page]);
        CfaceBeauty::lastBeautyPage = page;
        auto* panel = new CfaceBeauty(nullptr);
        panel->move(100, 100);
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        const QImage shot = settledShot(panel);
        ASSERT_EQ(shot.size(), QSize(304, 385));
        if (qEnvironmentVariableIsSet("KTVO_TEST_SHOTS"))
            shot.save(QString("%1/beauty-%2.png")
                          .arg(qEnvironmentVariable("KTVO_TEST_SHOTS"), names[page]));

        // The title in a font that has its glyphs, drawn white on the panel.
        auto* title = panel->findChild<QLabel*>("nameLabel");
        EXPECT_TRUE(QFontMetrics(title->font()).inFont(QChar(0x7F8E)));
        const QRect titleRect(title->mapTo(panel, QPoint(0, 0)), title->size());
        EXPECT_GT(count(shot, titleRect, [](QColor c) { return c.lightness() > 200; }), 20);

        // The chosen tab is lighter than the others.
        for (int id = 0; id < 3; ++id) {
            QAbstractButton* tab = panel->tabGroup()->button(id);
            const QColor c = shot.pixelColor(tab->mapTo(panel, QPoint(4, tab->height() / 2)));
            if (id == page) {
                EXPECT_TRUE(near(c, 106, 106, 106)) << id << " " << c.name().toStdString();
            } else {
                EXPECT_TRUE(near(c, 48, 48, 48)) << id << " " << c.name().toStdString();
            }
        }

        QWidget* shown = panel->pageStack()->currentWidget();
        const QRect area(shown->mapTo(panel, QPoint(0, 0)), shown->size());
        const auto red = [](QColor c) { return near(c, 239, 76, 79); };
        if (page == 0) {
            // Five rows, each with the red part of its groove.
            EXPECT_GT(count(shot, area, red), 5 * 10);
        } else if (page == 1) {
            // The sticker pictures, and the chosen one's red frame.
            EXPECT_GT(count(shot, area, [](QColor c) { return near(c, 20, 100, 200); }), 50);
            EXPECT_GT(count(shot, area, red), 40);
        } else {
            // The background pictures, and the none entry chosen with its frame.
            EXPECT_GT(count(shot, area, [](QColor c) { return near(c, 40, 180, 90); }), 500);
            EXPECT_GT(count(shot, area, red), 100);
        }
        panel->close();
        flush();
    }
}

}  // namespace
