// The eliding combo box and the drop-down combo label.
#include "combolabel.h"
#include "commoncombobox.h"
#include "kittext.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolTip>

#include <functional>

using WidgetTest::scaled;
using WidgetTest::waitUntil;

TEST(CommonComboBox, InsertsShortenedItemsWithTheFullTextAsToolTip) {
    CCommonComboBox box;
    box.resize(120, 30);
    const QFontMetrics fm = box.fontMetrics();
    const QString longText = QStringLiteral("Realtek High Definition Audio Microphone Array");
    const QString shortText = QStringLiteral("USB");
    struct Row {
        QString text;
        bool shortened;
    } rows[] = {{longText, true}, {shortText, false}};
    for (const Row& r : rows) {
        // The index equals the count, so the item is appended. The third argument is stored as the
        // item's user data and read back below.
        box.insertElidedItem(box.count(), r.text, r.text.size());
        const int row = box.count() - 1;
        const QString shown = box.itemText(row);
        EXPECT_EQ(shown != r.text, r.shortened) << shown.toStdString();
        // The box is 120 px wide and the default margin is 10, which leaves 110 px for the text.
        EXPECT_LE(fm.horizontalAdvance(shown), 110);
        EXPECT_EQ(box.itemData(row, Qt::ToolTipRole).toString(), KitText::toolTipMarkup(r.text));
        EXPECT_TRUE(box.itemData(row, Qt::ToolTipRole).toString().contains(r.text));
        EXPECT_EQ(box.itemData(row).toInt(), r.text.size());
    }
    // A larger margin shortens later insertions only.
    box.setElideMargin(60);
    // Inserted at the front, this item moves the first long one to index 1. The new one has 120 -
    // 60 = 60 px; the older one must still be wider than that, which shows that it was not cut
    // again.
    box.insertElidedItem(0, longText);
    EXPECT_LE(fm.horizontalAdvance(box.itemText(0)), 60);
    EXPECT_LE(fm.horizontalAdvance(box.itemText(1)), 110);
    EXPECT_GT(fm.horizontalAdvance(box.itemText(1)), 60);
}

TEST(CommonComboBox, EmptyTextInsertsNothingAndAnIndexPastTheEndAppends) {
    CCommonComboBox box;
    box.resize(200, 30);
    box.insertElidedItem(0, QString());
    EXPECT_EQ(box.count(), 0);
    box.insertElidedItem(0, QStringLiteral("one"));
    // Index 7 is past the end of a box with one item, so the new item lands at index 1.
    box.insertElidedItem(7, QStringLiteral("two"));
    ASSERT_EQ(box.count(), 2);
    EXPECT_EQ(box.itemText(1), QStringLiteral("two"));
    EXPECT_TRUE(box.itemData(1, Qt::ToolTipRole).toString().contains(QStringLiteral("two")));
}

TEST(CommonComboBox, FirstInsertionBecomesCurrentWithoutChangeSignals) {
    CCommonComboBox box;
    box.resize(200, 30);
    // currentIndexChanged is overloaded, so the variant with the int has to be named.
    QSignalSpy index(&box, QOverload<int>::of(&QComboBox::currentIndexChanged));
    QSignalSpy text(&box, &QComboBox::currentTextChanged);
    box.insertElidedItem(0, QStringLiteral("默认麦克风"));
    // Inserting in front moves the current item from index 0 to 1, for which a plain QComboBox
    // would emit currentIndexChanged. The selection stays on the same item and nothing is
    // reported.
    box.insertElidedItem(0, QStringLiteral("耳机"));
    EXPECT_EQ(box.currentText(), QStringLiteral("默认麦克风"));
    EXPECT_EQ(index.count(), 0);
    EXPECT_EQ(text.count(), 0);
    // Signals must work again after the insertions, or later choices by the user would go
    // unnoticed.
    EXPECT_FALSE(box.signalsBlocked());
}

TEST(CommonComboBox, PressOnAnEmptyBoxAsksForTheToastInsteadOfTheList) {
    CCommonComboBox box;
    box.resize(200, 30);
    box.show();
    QSignalSpy toast(&box, &CCommonComboBox::sigToastWidgetVisible);
    QElapsedTimer sinceLast;
    QTest::mousePress(&box, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    ASSERT_EQ(toast.count(), 1);
    EXPECT_EQ(toast.first().at(0).value<ToastType>(), static_cast<ToastType>(0));
    EXPECT_TRUE(toast.first().at(1).toBool());
    EXPECT_FALSE(box.view()->isVisible());
    // A second press restarts the 3000 ms. The pause is a fixed second, not a
    // scaled ceiling: stretched, it would reach the timer it is to restart.
    QTest::qWait(1000);
    ASSERT_EQ(toast.count(), 1) << "the first 3000 ms ran out before the second press";
    QTest::mousePress(&box, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // The clock starts with the second press, so it measures only the restarted wait.
    sinceLast.start();
    ASSERT_EQ(toast.count(), 2);
    ASSERT_TRUE(waitUntil([&] { return toast.count() == 3; }, 10000));
    // Had the second press not restarted the timer, the hiding signal would have come about 2000
    // ms after it. The limit is 150 ms below 3000, the 5 percent by which a coarse Qt timer may be
    // early.
    EXPECT_GE(sinceLast.elapsed(), 2850);
    EXPECT_FALSE(toast.last().at(1).toBool());
    EXPECT_EQ(toast.last().at(0).value<ToastType>(), static_cast<ToastType>(0));
}

// The toast signal needs both an empty box and the toast switched on, so none of these rows gives
// one. The list opens in the rows that have an item, since QComboBox does not open an empty list.
TEST(CommonComboBox, BaseBehaviourWithItemsOrWithTheToastOff) {
    struct Row {
        const char* name;
        bool item, toast, list;
    } rows[] = {
        {"with an item", true, true, true},
        {"toast off, empty", false, false, false},
        {"toast off, with an item", true, false, true},
    };
    for (const Row& r : rows) {
        CCommonComboBox box;
        box.resize(200, 30);
        box.setEmptyToastEnabled(r.toast);
        if (r.item) box.insertElidedItem(0, QStringLiteral("扬声器"));
        box.show();
        QSignalSpy toast(&box, &CCommonComboBox::sigToastWidgetVisible);
        QTest::mousePress(&box, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        EXPECT_EQ(toast.count(), 0) << r.name;
        EXPECT_EQ(box.view()->isVisible(), r.list) << r.name;
        box.hidePopup();
    }
}

TEST(CommonComboBox, PopupIsFramelessTranslucentAndFiveBelow) {
    CCommonComboBox box;
    box.resize(200, 30);
    box.insertElidedItem(0, QStringLiteral("一"));
    box.insertElidedItem(1, QStringLiteral("二"));
    // The view sits in a container widget made by QComboBox. That container is the popup window,
    // so the window flags and the position are read from it.
    QWidget* container = box.view()->parentWidget();
    EXPECT_TRUE(container->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(container->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(box.view()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    box.show();
    // The qualified call skips the override and gives the place QComboBox itself would choose.
    // Comparing with it avoids fixed screen coordinates.
    box.QComboBox::showPopup();
    const QPoint placed = container->pos();
    box.hidePopup();
    box.showPopup();
    EXPECT_EQ(container->pos(), placed + QPoint(0, 5));
    box.hidePopup();
}

TEST(CommonComboBox, ViewToolTipsAreConsumed) {
    CCommonComboBox box;
    box.resize(200, 30);
    box.insertElidedItem(0, QStringLiteral("一"));
    box.insertElidedItem(1, QStringLiteral("二"));
    // insertElidedItem() gives each item a tool tip, so the second one's is cleared to get an item
    // without.
    box.model()->setData(box.model()->index(1, 0), QString(), Qt::ToolTipRole);
    box.showPopup();
    // The view's own tip shows whenever the event reaches the view itself.
    box.view()->setToolTip(QStringLiteral("the view's own tip"));
    // The row height gives a point in the second row, and ten times that height is well past both
    // rows.
    const int rowHeight = box.view()->sizeHintForRow(0);
    const struct {
        const char* what;
        QPoint at;
    } rows[] = {{"an item with a tip", QPoint(2, 2)},
                {"an item without one", QPoint(2, rowHeight + 2)},
                {"no item", QPoint(2, 10 * rowHeight)}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // A tip left from an earlier pass would make the visibility check below fail.
        QToolTip::hideText();
        QHelpEvent help(QEvent::ToolTip, r.at, box.view()->mapToGlobal(r.at));
        EXPECT_TRUE(QCoreApplication::sendEvent(box.view(), &help));
        EXPECT_FALSE(QToolTip::isVisible());
    }
    box.hidePopup();
    // Without the box's filter the same event shows the view's tip.
    box.view()->removeEventFilter(&box);
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), box.view()->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(box.view(), &help);
    EXPECT_TRUE(QToolTip::isVisible()) << "the test would not see a tip that reached the view";
    QToolTip::hideText();
}

namespace {

struct ComboLabelFixture : ::testing::Test {
    void SetUp() override {
        // Each item is a pair of caption and value, and the current text is set and reported by
        // value: "720" stands for the second item.
        label.setText(QStringLiteral("画质"));
        label.setItemList({{QStringLiteral("流畅"), QStringLiteral("360")},
                           {QStringLiteral("高清"), QStringLiteral("720")}});
        label.setCurrentText(QStringLiteral("720"));
        label.resize(120, 24);
        label.show();
    }
    // Runs `act` on the open menu, then returns once the menu is closed.
    void withOpenMenu(const std::function<void(QMenu*)>& act) {
        // onShowSelectMenu() returns only when the menu has closed, so the work is queued first
        // and runs while the menu is open. The lambda may therefore refer to act, which is still
        // alive then.
        QTimer::singleShot(0, &label, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            opened = menu != nullptr;
            if (!menu) return;
            // The entries are noted before act runs, so the marks are those the menu opened with.
            // They are added to the list, which a test opening several menus has to clear itself.
            for (QAction* a : menu->actions())
                actions << qMakePair(a->property("value").toString(), a->isChecked());
            // act has to close the menu, otherwise the call below does not return.
            act(menu);
        });
        label.onShowSelectMenu(true);
    }
    CComboLabel label;
    bool opened = false;
    QList<QPair<QString, bool>> actions;
};

}  // namespace

// The first pass picks 720, which is already current, and still expects one signal. The second
// picks 360.
TEST_F(ComboLabelFixture, ChoosingReportsTheValueAlsoWhenItIsCurrent) {
    QSignalSpy chosen(&label, &CComboLabel::sigSelectionChanged);
    for (const QString& value : {QStringLiteral("720"), QStringLiteral("360")}) {
        actions.clear();
        withOpenMenu([&](QMenu* menu) {
            for (QAction* a : menu->actions())
                if (a->property("value").toString() == value) menu->setActiveAction(a);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        ASSERT_TRUE(opened);
        ASSERT_EQ(chosen.count(), 1) << value.toStdString();
        // Taking the signal out empties the spy, so the count of 1 holds for each pass on its own.
        EXPECT_EQ(chosen.takeFirst().at(0).toString(), value);
        EXPECT_EQ(label.currentText(), value);
    }
    // The last menu marked the choice current then.
    const QList<QPair<QString, bool>> marks = {{QStringLiteral("360"), false},
                                               {QStringLiteral("720"), true}};
    EXPECT_EQ(actions, marks);
    EXPECT_EQ(label.menu(), nullptr) << "the menu lives only while it runs";
}

TEST_F(ComboLabelFixture, ClosingWithoutAChoiceKeepsTheValue) {
    // Without items the menu still opens, only with no entries, and the current value outlives the
    // item it belonged to.
    label.setItemList({});
    QSignalSpy chosen(&label, &CComboLabel::sigSelectionChanged);
    withOpenMenu([](QMenu* menu) { menu->close(); });
    ASSERT_TRUE(opened);
    EXPECT_TRUE(actions.isEmpty());
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_EQ(label.currentText(), QStringLiteral("720"));
}

TEST_F(ComboLabelFixture, CaptionPressOpposesTheButtonAndTheButtonResets) {
    QPushButton* button = label.dropDownButton();
    // This only queues the closing, so it has to be called before the press or click that opens
    // the menu and then blocks.
    const auto closeMenu = [&] {
        QTimer::singleShot(0, &label, [&] {
            opened = QApplication::activePopupWidget() != nullptr;
            if (auto* popup = QApplication::activePopupWidget()) popup->close();
        });
    };
    // A checked button: the caption press asks to close, so nothing opens.
    button->setChecked(true);
    QTest::mousePress(label.textLabel(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_EQ(label.menu(), nullptr);
    button->setChecked(false);
    closeMenu();
    QTest::mousePress(label.textLabel(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_TRUE(opened);

    // After the menu the button is unchecked unless the cursor is on it.
    struct Row {
        const char* where;
        bool onButton;
    } rows[] = {{"away", false}, {"on the button", true}};
    for (const Row& r : rows) {
        // The point (400, 400), counted from the button's corner, is far outside the small label,
        // while the centre is on the button.
        const QPoint local = r.onButton ? button->rect().center() : QPoint(400, 400);
        QCursor::setPos(button->mapToGlobal(local));
        opened = false;
        closeMenu();
        // The click returns after the menu has closed, so the state read below is the one left by
        // the reset. Under the cursor the button stays checked.
        button->click();
        EXPECT_TRUE(opened) << r.where;
        EXPECT_EQ(button->isChecked(), r.onButton) << r.where;
        button->setChecked(false);
    }
}

TEST(ComboLabel, DeletedWhileItsMenuRuns) {
    QPointer<CComboLabel> label = new CComboLabel;
    label->setItemList({{QStringLiteral("流畅"), QStringLiteral("360")}});
    label->show();
    // No context object is given, as the label that would serve as one is deleted by this very
    // call.
    QTimer::singleShot(0, [&] {
        ASSERT_NE(QApplication::activePopupWidget(), nullptr);
        delete label.data();
    });
    // The label is deleted while this call is still running its menu. The call has to return
    // without using the label again and leave no popup behind; the QPointer turns null on
    // deletion.
    label->onShowSelectMenu(true);
    EXPECT_TRUE(label.isNull());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(ComboLabelFixture, ButtonSitsBesideTheCaption) {
    label.resize(150, 30);
    QPushButton* button = label.dropDownButton();
    EXPECT_EQ(button->x(), label.textLabel()->width() + 5);
    // The button is centred vertically with integer division, so an odd difference in height is
    // rounded down.
    EXPECT_EQ(button->y(), (label.height() - button->height()) / 2);
}
