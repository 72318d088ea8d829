// The sticker page: the recent row against the library's list, the grid, the
// handlers with their reports and the hover preview.
#include "beauty_testutil.h"

#include "cstikerbt.h"
#include "cstikerpanel.h"
#include "session/ktvocore.h"

#include <QApplication>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace BeautyTest;

namespace {

// The helpers tell the page's two groups of buttons apart, since a recently used sticker has one
// button in the recent row and another in the grid.
class BeautySticker : public BeautyCase {
protected:
    // The page is shown and laid out before it is returned, because the cases read visibility and
    // positions. It is destroyed at the end of the caller's scope.
    std::unique_ptr<CStikerPanel> open() {
        auto page = std::make_unique<CStikerPanel>(nullptr);
        page->show();
        QApplication::processEvents();
        return page;
    }
    // Also checks that each button carries the asset whose name is stored beside it.
    static QStringList recentNames(CStikerPanel* page) {
        QStringList names;
        for (const auto& r : page->recentButtons()) {
            EXPECT_EQ(r.first->assetInfo().name, r.second);
            names << r.second;
        }
        return names;
    }
    // The grid's entries, in row order.
    static QList<CStikerBt*> gridEntries(CStikerPanel* page) {
        QList<CStikerBt*> entries;
        QVBoxLayout* all = page->allLayout();
        for (int i = 0; i < all->count(); ++i) {
            // Null for an item that is no row layout, which the inner loop then skips. The off
            // button shares the first row but fails the cast, so it is left out.
            QLayout* row = all->itemAt(i)->layout();
            for (int j = 0; row && j < row->count(); ++j)
                if (auto* b = qobject_cast<CStikerBt*>(row->itemAt(j)->widget())) entries << b;
        }
        return entries;
    }
    // Searches the grid alone: a search through the page's children could return the recent row's
    // button of the same name.
    static CStikerBt* gridEntry(CStikerPanel* page, const QString& name) {
        for (CStikerBt* b : gridEntries(page))
            if (b->assetInfo().name == name) return b;
        return nullptr;
    }
    // On a sticker the click lands on its picture, which leaves it to the entry.
    static void click(QWidget* w) {
        if (auto* sticker = qobject_cast<CStikerBt*>(w)) w = sticker->iconLabel();
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    // Looks through both groups and keeps duplicates, so a single name in the result proves that
    // one button carries the mark and its twin does not.
    static QStringList checked(CStikerPanel* page) {
        QStringList names;
        for (CStikerBt* b : page->findChildren<CStikerBt*>())
            if (b->isCheckMarkShown()) names << b->assetInfo().name;
        return names;
    }
};

// The row holds five names, newest first. Choosing s9 pushes out s1, the oldest; choosing s4,
// already in the row, changes no order.
TEST_F(BeautySticker, TheRecentRowFollowsTheLibrarysList) {
    record()->recentlyStickerNameList = QStringList{"s5", "s4", "s3", "s2", "s1"};
    auto page = open();
    EXPECT_EQ(recentNames(page.get()), (QStringList{"s5", "s4", "s3", "s2", "s1"}));
    EXPECT_TRUE(page->findChild<QLabel*>("recent")->isVisible());
    // Left to right on screen too.
    for (int i = 1; i < page->recentButtons().size(); ++i)
        EXPECT_LT(page->recentButtons()[i - 1].first->x(), page->recentButtons()[i].first->x());

    // A sixth drops the oldest and comes in front, selected.
    click(gridEntry(page.get(), "s9"));
    EXPECT_EQ(recentNames(page.get()), (QStringList{"s9", "s5", "s4", "s3", "s2"}));
    EXPECT_EQ(record()->recentlyStickerNameList, recentNames(page.get()));
    // The click landed in the grid, yet the selection moves to the new button in the recent row.
    EXPECT_EQ(page->currentButton(), page->recentButtons()[0].first);
    EXPECT_EQ(checked(page.get()), QStringList{"s9"});
    EXPECT_EQ(record()->curStickerName, "s9");
    // Nine in the grid and five recent: the button pushed out is already gone from the page, not
    // merely hidden.
    EXPECT_EQ(page->findChildren<CStikerBt*>().size(), 9 + 5);

    // A recent one leaves the row as it is and stays the chosen entry.
    CStikerBt* s4 = page->recentButtons()[2].first;
    click(s4);
    EXPECT_EQ(recentNames(page.get()), (QStringList{"s9", "s5", "s4", "s3", "s2"}));
    EXPECT_EQ(page->currentButton(), s4);
    EXPECT_EQ(checked(page.get()), QStringList{"s4"});
    EXPECT_EQ(record()->recentlyStickerNameList, recentNames(page.get()));
}

// A stored name without a sticker in the record, such as "gone", gets no button. The current
// sticker is marked in the recent row if it is there, otherwise in the grid.
TEST_F(BeautySticker, StaleRecentNamesAreSkippedAndTheCurrentStickerIsSelected) {
    struct Row {
        const char* label;
        QStringList stored;
        const char* current;
        QStringList recent;
        bool currentInRecent;
    };
    const Row rows[] = {
        {"current in the recent row", {"s3", "gone", "s1"}, "s3", {"s3", "s1"}, true},
        {"current only in the grid", {"s1"}, "s7", {"s1"}, false},
        {"nothing stored", {}, "", {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        record()->recentlyStickerNameList = row.stored;
        record()->curStickerName = row.current;
        auto page = open();
        EXPECT_EQ(recentNames(page.get()), row.recent);
        EXPECT_EQ(page->findChild<QLabel*>("recent")->isVisible(), !row.recent.isEmpty());
        EXPECT_EQ(checked(page.get()),
                  QString(row.current).isEmpty() ? QStringList() : QStringList{row.current});
        if (!QString(row.current).isEmpty()) {
            ASSERT_NE(page->currentButton(), nullptr);
            // The current button differs from the grid's own entry exactly when the selection sits
            // in the recent row.
            EXPECT_EQ(page->currentButton() != gridEntry(page.get(), row.current),
                      row.currentInRecent);
        }
    }
}

// A choice made from the off state reports an opening and a switch; going from one sticker to
// another reports the switch alone. With beauty off nothing is reported, but the choice is still
// stored.
TEST_F(BeautySticker, ChoicesAreReportedByBeautyStateAndTheOffButtonKeepsTheRow) {
    CKtVoCore::instance()->m_appConfig.beautyEnabled = true;
    auto page = open();
    click(gridEntry(page.get(), "s1"));
    EXPECT_EQ(takeEvents(), (QStringList{"beauty_sticker_open", "beauty_sticker_switch type=s1"}));
    click(gridEntry(page.get(), "s2"));
    EXPECT_EQ(takeEvents(), QStringList{"beauty_sticker_switch type=s2"});

    click(page->noneButton());
    EXPECT_EQ(takeEvents(), QStringList{"beauty_sticker_close"});
    EXPECT_EQ(record()->curStickerName, QString());
    EXPECT_EQ(checked(page.get()), QStringList());
    EXPECT_EQ(page->currentButton(), nullptr);
    EXPECT_EQ(recentNames(page.get()), (QStringList{"s2", "s1"}));
    EXPECT_EQ(record()->recentlyStickerNameList, (QStringList{"s2", "s1"}));

    // After the off button the next choice opens again.
    click(page->recentButtons()[1].first);
    // Index 1 is s1, since the row still reads s2, s1 after the off button.
    EXPECT_EQ(takeEvents(), (QStringList{"beauty_sticker_open", "beauty_sticker_switch type=s1"}));

    CKtVoCore::instance()->m_appConfig.beautyEnabled = false;
    click(gridEntry(page.get(), "s6"));
    click(page->noneButton());
    click(gridEntry(page.get(), "s8"));
    EXPECT_EQ(takeEvents(), QStringList());
    EXPECT_EQ(record()->curStickerName, "s8");
}

// The off button takes the first cell, so n stickers fill n + 1 cells in rows of five: 4 make one
// full row, 5 spill over as 5 and 1, and 9 fill two rows.
TEST_F(BeautySticker, GridRowsOfFiveAreLedByTheOffButton) {
    struct Row {
        QStringList stickers;
        QList<int> rows;
        const char* caption;
    };
    const Row rows[] = {
        {{}, {1}, "全部贴纸(0)"},
        {{"s1", "s2", "s3", "s4"}, {5}, "全部贴纸(4)"},
        {{"s1", "s2", "s3", "s4", "s5"}, {5, 1}, "全部贴纸(5)"},
        {{"s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "s9"}, {5, 5}, "全部贴纸(9)"},
    };
    // A full copy, put back before each row, because keeping a few stickers removes the others
    // from the record.
    const FaceUnity::FaceUnityParams all = *record();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.caption);
        *record() = all;
        keepStickers(row.stickers);
        auto page = open();
        EXPECT_EQ(rowSizes(page->allLayout()), row.rows);
        EXPECT_EQ(page->allLayout()->itemAt(0)->layout()->itemAt(0)->widget(), page->noneButton());
        EXPECT_EQ(page->findChild<QLabel*>("all")->text(), QString::fromUtf8(row.caption));
    }
}

// Entries on the left get the preview at their right edge, the others at their left, so that it
// does not cover the entry under the pointer.
TEST_F(BeautySticker, ThePreviewSitsBesideTheEntryAndPlaysItsAnimation) {
    auto page = open();
    QLabel* preview = page->previewLabel();
    const QList<CStikerBt*> entries = gridEntries(page.get());
    ASSERT_EQ(entries.size(), 9);
    int left = 0;
    int right = 0;
    for (CStikerBt* b : entries) {
        SCOPED_TRACE(b->assetInfo().name.toStdString());
        QEvent enter(QEvent::Enter);
        // The event goes to the picture label, where a real pointer would enter, not to the entry
        // around it.
        QApplication::sendEvent(b->iconLabel(), &enter);
        ASSERT_TRUE(preview->isVisible());
        ASSERT_NE(page->previewMovie(), nullptr);
        // The limit is three entry widths: with entries 50 wide, x 100 puts the preview at 150,
        // while x 150 puts its right edge at 150. Vertically it is centred on the page, not on the
        // entry.
        const bool toTheRight = b->x() < 3 * b->width();
        (toTheRight ? right : left)++;
        EXPECT_EQ(preview->pos(),
                  QPoint(toTheRight ? b->x() + b->width() : b->x() - preview->width(),
                         page->height() / 2 - preview->height() / 2));
        const FaceUnity::EffectAsset& info = b->assetInfo();
        // A sticker without a GIF shows its still picture through the same movie object.
        EXPECT_EQ(page->previewMovie()->fileName(),
                  info.gifPath.isEmpty() ? info.pngPath : info.gifPath);
        EXPECT_EQ(page->previewMovie()->scaledSize(), QSize(102, 136));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(b->iconLabel(), &leave);
        EXPECT_FALSE(preview->isVisible());
        EXPECT_NE(page->previewMovie()->state(), QMovie::Running);
    }
    // Both sides must have occurred, or half of the position rule went untested. The two checks
    // below do the same for stickers with and without a GIF.
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
    EXPECT_TRUE(record()->stickers.value("s1").gifPath.endsWith(".gif"));
    EXPECT_TRUE(record()->stickers.value("s5").gifPath.isEmpty());
}

}  // namespace
