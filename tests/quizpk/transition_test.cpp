// The opening page: black over its parent, the letterboxed content, the two
// sides (heads and names for 1 vs 1, the group pictures for groups) and the
// shipped animation read through the "apng" reader.
#include "ctransitionpageitem.h"
#include "ctransitionpagewidget.h"
#include "labelhead.h"
#include "pktest.h"
#include "pkvisuals.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QMovie>

#include <memory>

using namespace PkTest;

namespace {

class PkTransitionPage : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        installMovie();
        m_parent = whiteWindow(QRect(0, 0, 1366, 900));
    }
    void TearDown() override {
        m_parent.reset();
        Fixture::TearDown();
    }
    std::unique_ptr<QWidget> m_parent;
};

// The content of a 1366 x 900 window: 2732 x 1456 fitted, bars top and bottom.
const QRect kContent(0, 86, 1366, 728);

}  // namespace

TEST_F(PkTransitionPage, CoversItsParentInBlackWithTheContentLetterboxed) {
    auto* page = new CTransitionPageWidget(info(true, {user(0, 0)}, {user(0, 0)}), m_parent.get());
    page->show();
    EXPECT_EQ(page->geometry(), QRect(0, 0, 1366, 900));
    const QImage image = page->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const QPoint p : {QPoint(5, 5), QPoint(683, 40), QPoint(1360, 895), QPoint(10, 860)})
        EXPECT_EQ(image.pixelColor(p), QColor(Qt::black)) << p.x() << "," << p.y();
    // The background picture fills the content (its dark violet, not black).
    EXPECT_TRUE(near(image.pixelColor(683, 100), QColor(0x12, 0x0A, 0x2E), 12) ||
                near(image.pixelColor(683, 100), QColor(0x2A, 0x1C, 0x6B), 12))
        << WidgetTest::colourAt(image, QPoint(683, 100));
    // The animation lies over the content rectangle, scaled to it.
    QLabel* movieLabel = nullptr;
    for (QLabel* label : page->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (label->movie() == page->movie()) movieLabel = label;
    ASSERT_NE(movieLabel, nullptr);
    EXPECT_EQ(movieLabel->geometry(), kContent);
    EXPECT_EQ(page->movie()->scaledSize(), kContent.size());
    delete page;
}

TEST_F(PkTransitionPage, OneVsOneShowsHeadsAndElidedNames) {
    const QString longName = QString(40, QChar(0x6C49));  // forty "汉"
    const PkShowInfo shown =
        info(false, {user(0, 0, longName, head(QStringLiteral("/head/l.png"), Qt::green))},
             {user(0, 0, QStringLiteral("乙"), head(QStringLiteral("/head/r.png"), Qt::blue))});
    auto* page = new CTransitionPageWidget(shown, m_parent.get());
    page->show();
    const QList<CTransitionPageItem*> items = page->findChildren<CTransitionPageItem*>();
    ASSERT_EQ(items.size(), 2);
    // The sides at (100, 136) and (970, 348) of the 1366 px design.
    EXPECT_EQ(areaIn(page, items.at(0)), QRect(100, 86 + 136, 296, 282));
    EXPECT_EQ(areaIn(page, items.at(1)), QRect(970, 86 + 348, 296, 282));

    const QList<CLabelHead*> heads = headsIn(page);
    ASSERT_EQ(heads.size(), 2);
    ASSERT_TRUE(
        WidgetTest::waitUntil([&] { return heads[0]->picture() && heads[1]->picture(); }, 10000));
    QStringList paths = requestedPaths();
    paths.sort();
    EXPECT_EQ(paths, QStringList({"/head/l.png", "/head/r.png"}));
    for (CTransitionPageItem* item : items) {
        const bool isLeft = item == items.at(0);
        QWidget* black = item->findChild<QWidget*>(QStringLiteral("headBlackWidget"));
        ASSERT_NE(black, nullptr);
        EXPECT_EQ(black->geometry(), isLeft ? QRect(75, 28, 152, 152) : QRect(70, 28, 152, 152));
        CLabelHead* h = headsIn(item).value(0);
        EXPECT_EQ(h->picture()->toImage().pixelColor(0, 0),
                  isLeft ? QColor(Qt::green) : QColor(Qt::blue));
        EXPECT_EQ(showing(item, isLeft ? "transpageleft.png" : "transpageright.png").size(), 1);
    }
    // Names fit the name area: the long one is cut with an ellipsis.
    for (CTransitionPageItem* item : items) {
        const bool isLeft = item == items.at(0);
        QLabel* name = nullptr;
        for (QLabel* label : item->findChildren<QLabel*>())
            if (!dynamic_cast<CLabelHead*>(label)) name = label;
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->geometry(), QRect(45, 212, 206, 70));
        EXPECT_EQ(name->alignment(), Qt::AlignCenter);
        if (isLeft) {
            EXPECT_TRUE(name->text().endsWith(QChar(0x2026))) << name->text().toStdString();
            EXPECT_LT(name->text().size(), longName.size());
            // Elided at the fitted size, weight 57.
            QFont font;
            font.setPixelSize(fitFontPixelSize(70 - 26));
            font.setWeight(57);
            EXPECT_LE(QFontMetrics(font).horizontalAdvance(name->text()), name->width());
        } else {
            EXPECT_EQ(name->text(), QStringLiteral("乙"));
        }
    }
    delete page;
}

TEST_F(PkTransitionPage, GroupsShowOnlyTheTwoGroupPictures) {
    const PkShowInfo shown =
        info(true, {user(0, 0, "a", head(QStringLiteral("/head/a.png"), Qt::green))},
             {user(0, 0, "b", head(QStringLiteral("/head/b.png"), Qt::blue))});
    auto* page = new CTransitionPageWidget(shown, m_parent.get());
    page->show();
    const QList<CTransitionPageItem*> items = page->findChildren<CTransitionPageItem*>();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(areaIn(page, items.at(0)), QRect(132, 86 + 112, 192, 232));
    EXPECT_EQ(areaIn(page, items.at(1)), QRect(1002, 86 + 424, 192, 232));
    for (CTransitionPageItem* item : items) {
        const bool isLeft = item == items.at(0);
        EXPECT_EQ(item->findChildren<QWidget*>().size(), 1);
        const QList<QWidget*> pictures =
            showing(item, isLeft ? "transpagegroupa.png" : "transpagegroupb.png");
        ASSERT_EQ(pictures.size(), 1);
        EXPECT_EQ(pictures.first()->geometry(), QRect(QPoint(0, 0), item->size()));
    }
    EXPECT_TRUE(headsIn(page).isEmpty());
    const QImage image = page->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(WidgetTest::pixelsNear(image, areaIn(page, items.at(0)), QColor(0x1D, 0x91, 0xFC)),
              10000);
    EXPECT_GT(WidgetTest::pixelsNear(image, areaIn(page, items.at(1)), QColor(0xB8, 0x3D, 0xFF)),
              10000);
    WidgetTest::flushEvents();
    EXPECT_TRUE(requestedPaths().isEmpty());
    delete page;
}

TEST_F(PkTransitionPage, PlaysTheShippedAnimation) {
    auto* page = new CTransitionPageWidget(info(true, {user(0, 0)}, {user(0, 0)}), m_parent.get());
    QMovie* movie = page->movie();
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->parent(), page);
    EXPECT_EQ(movie->fileName(), moviePath());
    EXPECT_EQ(movie->format(), QByteArray("apng"));
    EXPECT_TRUE(movie->isValid());
    EXPECT_GT(movie->frameCount(), 1);
    EXPECT_EQ(movie->state(), QMovie::Running);
    delete page;
}
