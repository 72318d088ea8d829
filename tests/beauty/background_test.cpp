// The background page: rows led by the none entry, the opening choice, the
// handlers with their reports, and the low-performance switch.
#include "beauty_testutil.h"

#include "cbackground.h"
#include "cbackgroundbt.h"
#include "cbackgroundimage.h"
#include "cfacebeauty.h"
#include "session/ktvocore.h"
#include "switchbutton.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace BeautyTest;

namespace {

// Opens the page on the shared record and configuration, then drives it with real mouse clicks.
// Since the page reads that state while being built, a test must set it before calling open().
class BeautyBackground : public BeautyCase {
protected:
    std::unique_ptr<CBackGround> open() {
        auto page = std::make_unique<CBackGround>(nullptr);
        page->show();
        return page;
    }
    static QLayout* grid(CBackGround* page) {
        return page->findChild<QScrollArea*>()->widget()->layout();
    }
    // Searches by the background's key, leaving out the none entry. The result is null when no
    // entry has that name.
    static CBackGroundBt* entry(CBackGround* page, const QString& name) {
        for (CBackGroundBt* b : page->findChildren<CBackGroundBt*>())
            if (b != page->noneButton() && b->name() == name) return b;
        return nullptr;
    }
    static void click(CBackGroundBt* b) {
        QTest::mouseClick(b->image(), Qt::LeftButton, {}, b->image()->rect().center());
    }
    // Collects each selected entry rather than stopping at the first, so comparing with a
    // one-element list also proves that the previous choice was deselected.
    static QStringList selected(CBackGround* page) {
        QStringList names;
        for (CBackGroundBt* b : page->findChildren<CBackGroundBt*>())
            if (b->isSelected())
                names << (b == page->noneButton() ? QStringLiteral("<none>") : b->name());
        return names;
    }
    static AppConfig& config() { return CKtVoCore::instance()->m_appConfig; }
};

TEST_F(BeautyBackground, RowsOfThreeAreLedByTheNoneEntry) {
    struct Row {
        QStringList backgrounds;
        QList<int> rows;
    };
    // The expected sizes count the none entry too: three backgrounds make four entries, split 3
    // and 1, and five make six, split 3 and 3.
    const Row rows[] = {
        {{}, {1}},
        {{"bg1", "bg2"}, {3}},
        {{"bg1", "bg2", "bg3"}, {3, 1}},
        {{"bg1", "bg2", "bg3", "bg4", "bg5"}, {3, 3}},
    };
    // keepBackgrounds() deletes from the live record, so each row starts again from this full
    // copy. Without it, the backgrounds removed for the empty first row would be absent from the
    // later ones.
    const FaceUnity::FaceUnityParams all = *record();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.backgrounds.join(",").toStdString());
        *record() = all;
        keepBackgrounds(row.backgrounds);
        auto page = open();
        EXPECT_EQ(rowSizes(grid(page.get())), row.rows);
        auto* firstRow = grid(page.get())->itemAt(0)->layout();
        EXPECT_EQ(firstRow->itemAt(0)->widget(), page->noneButton());
        EXPECT_EQ(page->noneButton()->titleLabel()->text(), QStringLiteral("无"));
        EXPECT_FALSE(page->noneButton()->image()->image().isNull()) << "our none picture";
        // Map order: the entries follow their names.
        QStringList names;
        for (int i = 0; i < grid(page.get())->count(); ++i) {
            QLayout* r = grid(page.get())->itemAt(i)->layout();
            // The check on r skips grid items that are not layouts, such as spacers.
            for (int j = 0; r && j < r->count(); ++j)
                if (auto* b = qobject_cast<CBackGroundBt*>(r->itemAt(j)->widget()))
                    if (b != page->noneButton()) names << b->name();
        }
        EXPECT_EQ(names, row.backgrounds);
    }
}

TEST_F(BeautyBackground, OpeningWithoutAMatchRunsTheNoneHandler) {
    struct Row {
        const char* label;
        bool beauty;
        const char* stored;
        QStringList events;
        QStringList selected;
        bool flagAfter;
    };
    // With beauty off, the third row expects no event but still a cleared flag and name: the none
    // handler does its work and leaves out just the report.
    const Row rows[] = {
        {"nothing chosen, beauty on", true, "", {"beauty_vb_close"}, {"<none>"}, false},
        {"folder gone, beauty on", true, "removed", {"beauty_vb_close"}, {"<none>"}, false},
        {"nothing chosen, beauty off", false, "", {}, {"<none>"}, false},
        {"a found background", true, "bg4", {}, {"bg4"}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        record()->curBackgroundName = row.stored;
        config().beautyEnabled = row.beauty;
        // Set to true beforehand, so that a false value afterwards can only come from opening the
        // page.
        config().virtualBackgroundEnabled = true;
        // Drops whatever is still queued, so the events compared below come from this opening
        // alone.
        takeEvents();
        auto page = open();
        EXPECT_EQ(takeEvents(), row.events);
        EXPECT_EQ(selected(page.get()), row.selected);
        EXPECT_EQ(config().virtualBackgroundEnabled, row.flagAfter);
        EXPECT_EQ(record()->curBackgroundName, row.flagAfter ? QString(row.stored) : QString());
    }
}

TEST_F(BeautyBackground, ThePageIsBuiltWhileItsTabIsHidden) {
    config().serverConfig.openBackgroudWin = false;
    config().beautyEnabled = true;
    config().virtualBackgroundEnabled = true;
    // No asset folder has this name, so building the page has to fall back to the none entry.
    record()->curBackgroundName = "bg2x";
    // The panel is never shown. The event and the cleared state below therefore come from
    // construction alone, even though the server setting hides the tab.
    auto* panel = new CfaceBeauty(nullptr);
    ASSERT_NE(panel->backgroundPage(), nullptr);
    EXPECT_TRUE(panel->backgroundTab()->isHidden());
    EXPECT_EQ(takeEvents(), QStringList{"beauty_vb_close"});
    EXPECT_FALSE(config().virtualBackgroundEnabled);
    EXPECT_EQ(record()->curBackgroundName, QString());
    delete panel;
}

TEST_F(BeautyBackground, ChoicesReachTheLibraryAndAreReportedWhileBeautyIsOn) {
    config().beautyEnabled = true;
    auto page = open();
    // Opening with beauty on and no matching background queues a close event of its own, which
    // must not be counted with the clicks.
    takeEvents();

    click(entry(page.get(), "bg1"));
    // Leaving the none entry reports an open before the switch. Going from one background to
    // another, as with bg3 below, reports the switch alone.
    EXPECT_EQ(takeEvents(), (QStringList{"beauty_vb_open", "beauty_vb_switch type=bg1"}));
    EXPECT_TRUE(config().virtualBackgroundEnabled);
    EXPECT_EQ(record()->curBackgroundName, "bg1");
    EXPECT_EQ(selected(page.get()), QStringList{"bg1"});

    click(entry(page.get(), "bg3"));
    EXPECT_EQ(takeEvents(), QStringList{"beauty_vb_switch type=bg3"});
    EXPECT_EQ(selected(page.get()), QStringList{"bg3"});

    // The current entry again repeats the whole handler.
    record()->curBackgroundName = "changed elsewhere";
    // The record was overwritten just before, so finding bg3 in it again shows that the handler
    // wrote the name instead of returning early for an entry already selected.
    click(entry(page.get(), "bg3"));
    EXPECT_EQ(takeEvents(), QStringList{"beauty_vb_switch type=bg3"});
    EXPECT_EQ(record()->curBackgroundName, "bg3");

    click(page->noneButton());
    EXPECT_EQ(takeEvents(), QStringList{"beauty_vb_close"});
    EXPECT_FALSE(config().virtualBackgroundEnabled);
    EXPECT_EQ(record()->curBackgroundName, QString());
    EXPECT_EQ(selected(page.get()), QStringList{"<none>"});

    // Beauty off: set, never reported.
    config().beautyEnabled = false;
    click(entry(page.get(), "bg5"));
    click(page->noneButton());
    click(entry(page.get(), "bg2"));
    // One check covers the three clicks above, including the pass through the none entry. The
    // state below still follows the last click.
    EXPECT_EQ(takeEvents(), QStringList());
    EXPECT_EQ(record()->curBackgroundName, "bg2");
    EXPECT_TRUE(config().virtualBackgroundEnabled);
}

TEST_F(BeautyBackground, TheSwitchStartsOnOnlyForModeOneAndSendsTheMode) {
    struct Row {
        int stored;
        bool on;
    };
    // Modes 2 and -1 show the switch as off but must stay in the record as they are; opening the
    // page may not normalise them to 0.
    for (const Row& row : {Row{0, false}, Row{1, true}, Row{2, false}, Row{-1, false}}) {
        SCOPED_TRACE(row.stored);
        record()->backgroundMode = row.stored;
        auto page = open();
        EXPECT_EQ(page->lowPerformanceSwitch()->isChecked(), row.on);
        EXPECT_EQ(record()->backgroundMode, row.stored) << "no signal at the start";
    }
    record()->backgroundMode = 0;
    auto page = open();
    takeEvents();
    CSwitchButton* sw = page->lowPerformanceSwitch();
    // Beauty is off here, as the fixture leaves it, and the event is still expected. Unlike the
    // background choices, this switch reports regardless of that setting.
    QTest::mouseClick(sw, Qt::LeftButton, {}, sw->rect().center());
    EXPECT_EQ(record()->backgroundMode, 1);
    EXPECT_EQ(takeEvents(), QStringList{"beauty_vb_low_model_open"});
    QTest::mouseClick(sw, Qt::LeftButton, {}, sw->rect().center());
    EXPECT_EQ(record()->backgroundMode, 0);
    EXPECT_EQ(takeEvents(), QStringList{"beauty_vb_low_model_close"});
}

TEST_F(BeautyBackground, AnUnreadablePictureLeavesBackdropAndTitle) {
    auto page = open();
    // This folder's PNG holds plain text, so decoding fails and the image stays null, while the
    // title still comes from the file name.
    CBackGroundBt* broken = entry(page.get(), "bgbroken");
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(broken->image()->image().isNull());
    EXPECT_EQ(broken->titleLabel()->text(), "broken");
    CBackGroundBt* good = entry(page.get(), "bg1");
    // The source picture is 120 by 90, so this size shows that the entry holds a scaled image.
    EXPECT_EQ(good->image()->image().size(), QSize(78, 62));
    // The title is the picture's file name without its suffix, whereas lookup and record use the
    // folder name, bg1.
    EXPECT_EQ(good->titleLabel()->text(), QStringLiteral("背景1"));
    EXPECT_EQ(good->path(), record()->backgrounds.value("bg1").pngPath);
    // It can still be chosen.
    click(broken);
    EXPECT_EQ(record()->curBackgroundName, "bgbroken");
}

TEST_F(BeautyBackground, TheScrollBarIsNarrowWithOrWithoutATheme) {
    // A reference into the shared configuration. The fixture does not reset the theme, so the old
    // colour is put back at the end of the test.
    QString& colour = CKtVoCore::instance()->m_appConfig.appTheme.borderColor;
    const QString saved = colour;
    for (const QString& theme : {QString(), QStringLiteral("#3D3D3D")}) {
        SCOPED_TRACE(theme.toStdString());
        colour = theme;
        auto page = open();
        // Lets pending layout and show events run, since the scroll bar's visibility and the entry
        // positions are measured next.
        QApplication::processEvents();
        QScrollArea* area = page->findChild<QScrollArea*>();
        ASSERT_TRUE(area->verticalScrollBar()->isVisible()) << "two rows overflow the page";
        EXPECT_EQ(area->verticalScrollBar()->width(), 4);
        // Three entries and the bar fit the row.
        CBackGroundBt* third = entry(page.get(), "bg2");
        EXPECT_LE(third->geometry().right(), area->viewport()->width());
    }
    colour = saved;
}

}  // namespace
