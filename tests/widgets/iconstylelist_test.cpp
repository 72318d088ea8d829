// The icon-grid list over a probe Item that counts its lives and fills.
#include "iconstylelistwidget.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QScrollBar>

#include <algorithm>
#include <memory>

using WidgetTest::flushEvents;

namespace {

struct ProbeInfo {
    int id = 0;
};

int g_alive = 0;
int g_made = 0;

class ProbeItem : public QWidget {
public:
    explicit ProbeItem(QWidget* parent) : QWidget(parent) {
        ++g_alive;
        ++g_made;
    }
    ~ProbeItem() override { --g_alive; }
    void setItemInfo(const ProbeInfo& info) {
        shown = info.id;
        ++fills;
    }
    int shown = -1;
    int fills = 0;
    int inits = 0;
};

using ProbeList = CIconStyleListWidget<ProbeItem, ProbeInfo>;
using ProbeListEx = CIconStyleListWidgetEx<ProbeItem, ProbeInfo>;

QList<ProbeInfo> records(int n) {
    QList<ProbeInfo> list;
    for (int i = 0; i < n; ++i) list.append(ProbeInfo{i});
    return list;
}

class IconStyleList : public ::testing::Test {
protected:
    void SetUp() override {
        g_alive = 0;
        g_made = 0;
    }
    // A shown list of that size in a window of its own.
    template <typename List>
    std::unique_ptr<List> makeList(const QSize& size) {
        auto list = std::make_unique<List>();
        list->resize(size);
        list->show();
        flushEvents();
        return list;
    }
    // The ids of the placed items, in placing order.
    template <typename List>
    static QList<int> placedIds(const List& list) {
        QList<int> ids;
        for (ProbeItem* item : list.itemWidgets())
            if (item->isVisibleTo(list.contentWidget())) ids.append(item->shown);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(IconStyleList, ThousandRecordsMakeOnlyTheRowsInViewAndReuseThem) {
    auto list = makeList<ProbeListEx>(QSize(300, 300));
    list->setColumnCount(3);
    list->setItemSize(QSize(90, 50));
    list->setRowSpacing(10);
    list->setInfoList(records(1000));
    // 300 px of 60 px rows: five rows, the sixth touching the bottom edge.
    const int made = g_made;
    EXPECT_LE(made, 3 * 6);
    EXPECT_GE(made, 3 * 5);
    EXPECT_EQ(list->verticalScrollBar()->singleStep(), 50);
    EXPECT_EQ(placedIds(*list).first(), 0);

    // One row down: the Items of the rows still in view keep their records.
    ProbeItem* fourth = nullptr;
    for (ProbeItem* item : list->itemWidgets())
        if (item->shown == 3) fourth = item;
    ASSERT_NE(fourth, nullptr);
    const QRect fourthCell = fourth->geometry();
    list->verticalScrollBar()->setValue(60);
    EXPECT_EQ(fourth->shown, 3);
    EXPECT_EQ(fourth->geometry(), fourthCell);
    EXPECT_EQ(placedIds(*list).first(), 3);

    for (int step = 0; step < 40; ++step) list->verticalScrollBar()->setValue(step * 437);
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    EXPECT_LE(g_made, made + 3) << "items are reused while scrolling";
    EXPECT_EQ(g_alive, g_made) << "no item is destroyed before the list";
    EXPECT_EQ(placedIds(*list).last(), 999);

    list.reset();
    EXPECT_EQ(g_alive, 0);
}

TEST_F(IconStyleList, RectangleTable) {
    struct Row {
        const char* what;
        int width, columns, itemW, itemH, left, top, right, bottom, spacing, index;
        QRect expected;
    } rows[] = {
        // free 300 - (3*80 + 10 + 10) = 40: gap 20, no remainder.
        {"even gap", 300, 3, 80, 40, 10, 5, 10, 5, 0, 1, QRect(110, 5, 80, 40)},
        {"last column meets the right margin", 300, 3, 80, 40, 10, 5, 10, 5, 0, 2,
         QRect(210, 5, 80, 40)},
        // free 303 - 260 = 43: gap 21, remainder 1 to the first column.
        {"remainder, column below it", 303, 3, 80, 40, 10, 0, 10, 0, 0, 1,
         QRect(10 + 80 + 22, 0, 80, 40)},
        {"remainder, column from it on", 303, 3, 80, 40, 10, 0, 10, 0, 0, 2,
         QRect(10 + 2 * 101 + 1, 0, 80, 40)},
        {"row spacing", 300, 3, 80, 40, 10, 5, 10, 5, 7, 4, QRect(110, 5 + 47, 80, 40)},
        {"too narrow: no gap", 200, 3, 80, 40, 10, 0, 10, 0, 0, 2, QRect(170, 0, 80, 40)},
        {"one column: no gap", 300, 1, 80, 40, 4, 3, 0, 0, 2, 2, QRect(4, 3 + 84, 80, 40)},
        {"columns below 1 count as 1", 300, 0, 80, 40, 0, 0, 0, 0, 0, 1, QRect(0, 40, 80, 40)},
    };
    for (const Row& r : rows) {
        ProbeList list;
        list.setColumnCount(r.columns);
        list.setItemSize(QSize(r.itemW, r.itemH));
        list.setContentMargins(r.left, r.top, r.right, r.bottom);
        list.setRowSpacing(r.spacing);
        list.contentWidget()->setFixedWidth(r.width);
        EXPECT_EQ(list.itemRect(r.index), r.expected) << r.what;
    }
}

TEST_F(IconStyleList, ContentHeightTable) {
    struct Row {
        int records, columns, itemH, spacing, top, bottom, expected;
    } rows[] = {
        {0, 3, 50, 10, 4, 6, 10},
        {1, 3, 50, 10, 4, 6, 60},    // one row: no spacing
        {4, 3, 50, 10, 4, 6, 120},   // two rows, one spacing
        {12, 6, 80, 10, 10, 10, 190},
    };
    for (const Row& r : rows) {
        ProbeList list;
        list.setColumnCount(r.columns);
        list.setItemSize(QSize(10, r.itemH));
        list.setRowSpacing(r.spacing);
        list.setContentMargins(0, r.top, 0, r.bottom);
        list.setInfoList(records(r.records));
        EXPECT_EQ(list.contentHeight(), r.expected) << r.records << " records";
        EXPECT_EQ(list.contentWidget()->height(), r.expected) << r.records << " records";
    }
}

TEST_F(IconStyleList, SetInfoListAtKeepsThePositionClampedToTheMaximum) {
    auto list = makeList<ProbeListEx>(QSize(200, 200));
    list->setItemSize(QSize(100, 40));
    list->setInfoList(records(100));
    list->verticalScrollBar()->setValue(600);
    list->setInfoListAt(records(100), list->scrollPosition());
    EXPECT_EQ(list->scrollPosition(), 600);
    EXPECT_EQ(placedIds(*list).first(), 15);

    // 20 records are 800 px: the position is clamped to 800 - 200.
    list->setInfoListAt(records(20), 1500);
    EXPECT_EQ(list->verticalScrollBar()->maximum(), 600);
    EXPECT_EQ(list->scrollPosition(), 600);
    EXPECT_EQ(placedIds(*list).last(), 19);

    // appendInfo refreshes where the list stands; setInfoList goes to the top.
    list->appendInfo(ProbeInfo{20});
    EXPECT_EQ(list->scrollPosition(), 600);
    list->setInfoList(records(20));
    EXPECT_EQ(list->scrollPosition(), 0);
    EXPECT_EQ(placedIds(*list).first(), 0);
}

TEST_F(IconStyleList, SurplusItemsAreHidden) {
    auto list = makeList<ProbeListEx>(QSize(200, 200));
    list->setColumnCount(2);
    list->setItemSize(QSize(90, 40));
    list->setInfoList(records(10));
    const int made = list->itemWidgets().size();
    list->setInfoList(records(3));
    EXPECT_EQ(list->itemWidgets().size(), made);
    EXPECT_EQ(placedIds(*list), (QList<int>{0, 1, 2}));
}

TEST_F(IconStyleList, OneColumnFollowsTheContentWidth) {
    auto list = makeList<ProbeListEx>(QSize(240, 200));
    list->setItemSize(QSize(50, 30));
    list->setInfoList(records(3));
    flushEvents();
    const int width = list->contentWidget()->width();
    EXPECT_EQ(list->itemSize().width(), width);
    EXPECT_EQ(list->itemWidgets().first()->width(), width);

    list->resize(180, 200);
    flushEvents();
    EXPECT_EQ(list->itemSize().width(), list->contentWidget()->width());
    EXPECT_EQ(list->itemWidgets().first()->width(), list->contentWidget()->width());

    // With more columns the item keeps its own width.
    auto grid = makeList<ProbeListEx>(QSize(240, 200));
    grid->setColumnCount(2);
    grid->setItemSize(QSize(50, 30));
    grid->setInfoList(records(3));
    grid->resize(300, 200);
    flushEvents();
    EXPECT_EQ(grid->itemSize().width(), 50);
}

TEST_F(IconStyleList, ABarShownOrHiddenRefreshes) {
    auto list = makeList<ProbeListEx>(QSize(300, 200));
    list->setColumnCount(3);
    list->setItemSize(QSize(90, 50));
    list->setInfoList(records(3));
    flushEvents();
    EXPECT_FALSE(list->verticalScrollBar()->isVisible());
    const QRect before = list->itemWidgets().at(2)->geometry();

    // Enough rows for a bar: the content narrows by the bar's width and the
    // last column moves left with it.
    list->setInfoList(records(30));
    flushEvents();
    ASSERT_TRUE(list->verticalScrollBar()->isVisible());
    const QRect with = list->itemWidgets().at(2)->geometry();
    EXPECT_LT(with.right(), before.right());
    EXPECT_EQ(with.right(), list->contentWidget()->width() - 1);

    list->setInfoList(records(3));
    flushEvents();
    EXPECT_FALSE(list->verticalScrollBar()->isVisible());
    EXPECT_EQ(list->itemWidgets().at(2)->geometry(), before);
}

TEST_F(IconStyleList, TheInitCallbackMeetsEveryNewItemOnce) {
    auto list = makeList<ProbeListEx>(QSize(200, 100));
    list->setItemSize(QSize(100, 40));
    list->setItemInitCallback([](ProbeItem* item) { ++item->inits; });
    list->setInfoList(records(10));
    list->verticalScrollBar()->setValue(200);
    list->verticalScrollBar()->setValue(0);
    ASSERT_FALSE(list->itemWidgets().isEmpty());
    for (ProbeItem* item : list->itemWidgets()) EXPECT_EQ(item->inits, 1);
}

}  // namespace
