// The masked dialogs, the counted text edit and the search box.
#include "clientresources.h"
#include "commondialog.h"
#include "commonsearchedit.h"
#include "commontextedit.h"
#include "commontipdialog.h"
#include "maskwidget.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextCursor>
#include <QTranslator>

#include <memory>

using WidgetTest::flushEvents;
using WidgetTest::waitUntil;

namespace {

// The built-in Chinese translation, installed while it lives.
struct Chinese {
    // init() comes before the load, because a ":/" path is found only among registered Qt
    // resources. The result is stored, since ASSERT macros cannot be used in a constructor; the
    // tests check it themselves.
    Chinese() {
        KtVoClientResources::init();
        loaded = translator.load(QStringLiteral(":/res/language/zh.qm"));
        QCoreApplication::installTranslator(&translator);
    }
    ~Chinese() { QCoreApplication::removeTranslator(&translator); }
    QTranslator translator;
    bool loaded = false;
};

}  // namespace

// The dialog is built with host as its parent, yet a CMaskWidget ends up between the two. The test
// drives only the dialog and expects the mask to be shown, hidden and deleted along with it.
TEST(CommonDialog, SitsOnItsOwnMaskThatFollowsIt) {
    auto host = std::make_unique<QWidget>();
    host->setGeometry(0, 0, 800, 600);
    host->show();
    QPointer<CommonDialog> dialog = new CommonDialog(host.get(), Qt::Dialog);
    QPointer<CMaskWidget> mask = qobject_cast<CMaskWidget*>(dialog->parentWidget());
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->parentWidget(), host.get());
    EXPECT_EQ(mask->contentWidget(), dialog.data());
    EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(dialog->testAttribute(Qt::WA_TranslucentBackground));
    ASSERT_NE(dialog->contentWidget(), nullptr);
    EXPECT_EQ(dialog->contentWidget()->objectName(), QStringLiteral("client_content"));
    EXPECT_NE(dialog->contentWidget()->graphicsEffect(), nullptr);

    dialog->show();
    EXPECT_TRUE(mask->isVisible());
    dialog->hide();
    EXPECT_FALSE(mask->isVisible());
    // A QPointer turns null once its object dies. The mask's end is polled, as it need not come
    // within the delete itself.
    delete dialog.data();
    EXPECT_TRUE(waitUntil([&] { return mask.isNull(); }));
}

// A click emits its signal and does nothing else; the dialog stays open until its owner calls
// close().
TEST(CommonTipDialog, ButtonsOnlySignal) {
    auto host = std::make_unique<QWidget>();
    host->setGeometry(0, 0, 800, 600);
    host->show();
    QPointer<CCommonTipDialog> dialog = new CCommonTipDialog(host.get());
    QPointer<QWidget> mask = dialog->parentWidget();
    EXPECT_TRUE(dialog->confirmButton()->text().isEmpty());
    dialog->setConfirmText(QStringLiteral("确定"));
    dialog->setTipText(QStringLiteral("确定要结束自习吗？"));
    dialog->show();
    QSignalSpy cancel(dialog.data(), &CCommonTipDialog::sigCancel);
    QSignalSpy confirm(dialog.data(), &CCommonTipDialog::sigConfirm);
    dialog->cancelButton()->click();
    dialog->confirmButton()->click();
    flushEvents();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(cancel.count(), 1);
    EXPECT_EQ(confirm.count(), 1);
    EXPECT_EQ(dialog->size(), QSize(360, 272));

    // The owner closes it: the dialog and its mask go.
    dialog->close();
    // close() also ends the dialog's life, so an owner must not use a plain pointer to it
    // afterwards.
    EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); }));
    EXPECT_TRUE(waitUntil([&] { return mask.isNull(); }));
}

TEST(CommonTipDialog, VisibilitySettersAndTranslatedCancel) {
    // Has to exist before the dialog: the Chinese cancel text is expected right after
    // construction, with no later retranslation.
    Chinese zh;
    ASSERT_TRUE(zh.loaded);
    auto host = std::make_unique<QWidget>();
    auto* dialog = new CCommonTipDialog(host.get());
    EXPECT_EQ(dialog->cancelButton()->text(), QStringLiteral("取消"));
    // isVisible() is true only if the ancestors up to the window are shown too. Without this call
    // the false checks below would pass without testing the setters.
    dialog->show();
    dialog->setCancelVisible(false);
    dialog->setTipTextVisible(false);
    EXPECT_FALSE(dialog->cancelButton()->isVisible());
    EXPECT_FALSE(dialog->tipLabel()->isVisible());
    EXPECT_TRUE(dialog->confirmButton()->isVisible());
    dialog->setConfirmVisible(false);
    EXPECT_FALSE(dialog->confirmButton()->isVisible());
    dialog->setTipImage(QStringLiteral(":/res/images/device_detect/ok.png"));
    EXPECT_TRUE(dialog->tipPixmap()->styleSheet().contains(
        QStringLiteral("border-image:url(:/res/images/device_detect/ok.png)")));
}

namespace {

// textCursor() returns a copy, so the move takes effect only through setTextCursor(). The text
// goes in as one change however long it is, like a paste. pos must lie between 0 and the text
// length.
void insertAt(CCommonTextEdit& edit, int pos, const QString& text) {
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(pos);
    edit.setTextCursor(cursor);
    edit.insertPlainText(text);
}

}  // namespace

// Excess is cut from the characters just before the cursor, so text already behind it survives.
// With maximum 5, "wxyz" inserted at 1 in "ab" gives "awxyzb", six characters with the cursor at
// 5; one goes, leaving "awxyb" and cursor 4. Text set from outside loses its tail and leaves the
// cursor at the end.
TEST(CommonTextEdit, KeepsTheTextWithinTheMaximum) {
    struct Row {
        const char* name;
        int maximum;
        const char* before;
        int pos;
        const char* typed;  // null: the whole text set from outside
        const char* after;
        int cursor;
    } rows[] = {
        {"typing within", 5, "ab", 2, "cd", "abcd", 4},
        {"typing at the limit", 5, "abcde", 2, "x", "abcde", 2},
        {"paste mid-text at the limit", 5, "abcde", 2, "xyz", "abcde", 2},
        {"longer paste into a shorter text", 5, "ab", 1, "wxyz", "awxyb", 4},
        {"paste at the end", 5, "abc", 3, "defgh", "abcde", 5},
        {"set from outside", 5, "", 0, nullptr, "abcde", 5},
    };
    for (const Row& r : rows) {
        CCommonTextEdit edit;
        edit.setLengthRange(0, r.maximum);
        edit.setPlainText(QString::fromLatin1(r.before));
        if (r.typed)
            insertAt(edit, r.pos, QString::fromLatin1(r.typed));
        else
            edit.setPlainText(QStringLiteral("abcdefgh"));
        EXPECT_EQ(edit.toPlainText(), QString::fromLatin1(r.after)) << r.name;
        EXPECT_EQ(edit.textCursor().position(), r.cursor) << r.name;
        EXPECT_EQ(edit.countLabel()->text(),
                  QStringLiteral("%1/%2").arg(strlen(r.after)).arg(r.maximum))
            << r.name;
    }
}

TEST(CommonTextEdit, ALoweredMaximumCutsAtTheNextChange) {
    CCommonTextEdit edit;
    edit.setPlainText(QStringLiteral("abcdefgh"));
    edit.setLengthRange(0, 4);
    EXPECT_EQ(edit.countLabel()->text(), QStringLiteral("8/50")) << "until the next change";
    // Nine characters now stand against a maximum of 4: the five before the cursor go, "efgh" and
    // the new "i", and the counter takes up the new maximum.
    insertAt(edit, 8, QStringLiteral("i"));
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("abcd"));
    EXPECT_EQ(edit.countLabel()->text(), QStringLiteral("4/4"));
    // A negative maximum holds the text empty and ends.
    edit.setLengthRange(0, -3);
    // No text can be as short as -3, so cutting until the length fits would never finish; it has
    // to stop at empty.
    edit.setPlainText(QStringLiteral("xyz"));
    EXPECT_TRUE(edit.toPlainText().isEmpty());
}

// The signal's argument is true when the text falls below the minimum and false when it reaches
// it. With minimum 1 the lengths run 0, 1, 2, 1, 0, 0: false at the first 1, true at the return to
// 0, silence otherwise.
TEST(CommonTextEdit, ReportsTheMinimumOnceEachWay) {
    CCommonTextEdit edit;
    edit.setLengthRange(1, 500);
    QSignalSpy state(&edit, &CCommonTextEdit::sigStateChanged);
    QTest::keyClick(&edit, Qt::Key_A);
    ASSERT_EQ(state.count(), 1);
    EXPECT_FALSE(state.takeFirst().at(0).toBool());
    QTest::keyClick(&edit, Qt::Key_B);
    EXPECT_EQ(state.count(), 0);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    ASSERT_EQ(state.count(), 1);
    EXPECT_TRUE(state.takeFirst().at(0).toBool());
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(state.count(), 0);
}

TEST(CommonTextEdit, LengthRangeAloneLeavesTheCounter) {
    CCommonTextEdit edit;
    EXPECT_EQ(edit.countLabel()->text(), QStringLiteral("0/50"));
    // The new range is stored but the label keeps the old maximum until the text changes or
    // updateCountLabel() is called.
    edit.setLengthRange(1, 10);
    EXPECT_EQ(edit.countLabel()->text(), QStringLiteral("0/50"));
    edit.updateCountLabel();
    EXPECT_EQ(edit.countLabel()->text(), QStringLiteral("0/10"));
}

namespace {

struct SearchFixture : ::testing::Test {
    void SetUp() override {
        window = std::make_unique<QWidget>();
        window->setGeometry(50, 50, 300, 80);
        search = new CCommonSearchEdit(12, window.get());
        search->setGeometry(10, 10, 200, 24);
        window->show();
        window->activateWindow();
        // Focus events need an active window. A failed assertion in SetUp() keeps the test body
        // from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // The focus goes to the search box, not its line edit, and before the signals are
        // connected, so this change is not recorded in seen.
        search->setFocus();
        for (auto sig : {&CCommonSearchEdit::searchFocusIn, &CCommonSearchEdit::searchFocusOut,
                         &CCommonSearchEdit::searchReturnPressed}) {
            const char* name = sig == &CCommonSearchEdit::searchFocusIn    ? "in"
                               : sig == &CCommonSearchEdit::searchFocusOut ? "out"
                                                                           : "return";
            QObject::connect(search, sig, [this, name] { seen.push_back(name); });
        }
        QObject::connect(search, &CCommonSearchEdit::searchTextChanged,
                         [this](const QString& t) { seen.push_back("text:" + t.toStdString()); });
    }
    // Before the window: its destruction still reports a focus-out.
    std::vector<std::string> seen;
    std::unique_ptr<QWidget> window;
    CCommonSearchEdit* search = nullptr;
};

}  // namespace

TEST_F(SearchFixture, ReturnReportsFocusOutFirst) {
    search->lineEdit()->setFocus();
    ASSERT_TRUE(search->lineEdit()->hasFocus());
    // Return moves the focus from the line edit back to the search box, which emits "out" before
    // "return". A handler of the return signal thus finds the edit already left.
    QTest::keyClick(search->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(seen, (std::vector<std::string>{"in", "out", "return"}));
    EXPECT_TRUE(search->hasFocus());
}

TEST_F(SearchFixture, ClearButtonFollowsTheTextEvenWhenBlocked) {
    QPushButton* clear = search->clearButton();
    // Blocking silences only the signals search itself emits, so the button has to follow the text
    // by a path that does not depend on them.
    search->blockSignals(true);
    search->setText(QStringLiteral("张"));
    EXPECT_TRUE(clear->isVisible());
    // Moving the focus while still blocked keeps "in" out of seen, which the exact comparisons
    // below rely on.
    search->lineEdit()->setFocus();
    search->setText(QString());
    EXPECT_FALSE(clear->isVisible());
    EXPECT_TRUE(seen.empty());

    search->blockSignals(false);
    search->setText(QStringLiteral("李"));
    clear->click();
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_FALSE(clear->isVisible());
    EXPECT_EQ(seen, (std::vector<std::string>{"text:李", "text:"}));
}

TEST(CommonSearchEdit, PlaceholderThroughTheTranslation) {
    Chinese zh;
    ASSERT_TRUE(zh.loaded);
    CCommonSearchEdit search(12);
    EXPECT_EQ(search.lineEdit()->placeholderText(), QStringLiteral("搜索学生"));
    search.setPlaceholderText(QStringLiteral("搜索"));
    EXPECT_EQ(search.lineEdit()->placeholderText(), QStringLiteral("搜索"));
    EXPECT_EQ(search.searchIcon()->text(), QString(QChar(0xE717)));
}
