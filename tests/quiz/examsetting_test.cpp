// The exam setting page alone in its host: the type grid, the paper rows by
// state, the selection rule, when issuing is possible and the duration field.
#include "examtest.h"

#include "cemptyexaminfotip.h"
#include "cexampaperlistitem.h"
#include "cexamprogresstip.h"
#include "elidedradiobutton.h"
#include "formexamsetting.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>

using namespace ExamTest;

namespace {

// Drives FormExamSetting with clicks, key presses and direct setters, then reads the outcome back
// from its widgets. The tests call teacherWindow first and then build a page through makeSetting
// or settingWith; the latter also hands over types and papers. Building another page deletes the
// previous host together with its page, so page and row pointers must be fetched again after such
// a call. Most choices are judged by the issue button, which depends on type, paper and duration
// together. Toast labels stay until dropped, so the tests that count them call dropToasts between
// clicks.
class ExamSetting : public ExamFixture {};

// Where each type button sits: "seq@row,column".
QString typeCells(FormExamSetting* page) {
    // The cells come out in the order the layout holds its items, not sorted by position, so an
    // exact match pins the insertion order as well as the places. A button with id 70 in the
    // second row, first column reads "70@1,0".
    QStringList cells;
    QGridLayout* grid = page->typeLayout();
    for (int i = 0; i < grid->count(); ++i) {
        auto* b = qobject_cast<QRadioButton*>(grid->itemAt(i)->widget());
        // A layout item without a widget, such as a spacer, gives null here, and so does a widget
        // of another class; both are left out of the string.
        if (!b) continue;
        // The two spans are read only because getItemPosition wants somewhere to put them.
        int row = 0, column = 0, rs = 0, cs = 0;
        grid->getItemPosition(i, &row, &column, &rs, &cs);
        cells << QStringLiteral("%1@%2,%3").arg(page->typeGroup()->id(b)).arg(row).arg(column);
    }
    return cells.join(' ');
}

// Counts the list widget's own selection, which is separate state from the isChecked of the row
// items. Tests look at both to show that they move together.
int selectedRows(FormExamSetting* page) {
    return page->paperList()->selectedItems().size();
}

}  // namespace

// One page serves all three counts in turn, so the rounds with 6 and 7 types also show that
// updateExamTypes replaces the earlier buttons instead of adding to them.
TEST_F(ExamSetting, TypesFillSixToARowAndCarryTheirSeq) {
    teacherWindow(false);
    const struct {
        int count;
        const char* cells;
    } rows[] = {
        {1, "10@0,0"},
        {6, "10@0,0 20@0,1 30@0,2 40@0,3 50@0,4 60@0,5"},
        {7, "10@0,0 20@0,1 30@0,2 40@0,3 50@0,4 60@0,5 70@1,0"},
    };
    FormExamSetting* page = makeSetting();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.count);
        page->setExamSettingInfo(settingInfo(examTypes(row.count), {}));
        // updateExamTypes takes no argument and works from the info set just before, so the two
        // calls must keep this order.
        page->updateExamTypes();
        QuizTest::flush();
        EXPECT_EQ(typeCells(page), QString::fromLatin1(row.cells));
        const QList<QAbstractButton*> buttons = page->typeGroup()->buttons();
        ASSERT_EQ(buttons.size(), row.count);
        for (QAbstractButton* b : buttons) {
            EXPECT_EQ(b->objectName(), QStringLiteral("exam_type_button"));
            // examTypes gives type i the seq i * 10, so dividing the button's id by ten leads back
            // to the number in its name: id 70 must read "类型7".
            EXPECT_EQ(b->text(), QStringLiteral("类型%1").arg(page->typeGroup()->id(b) / 10));
            EXPECT_FALSE(b->isChecked());
        }
    }
    // Only the latest buttons are left once the old ones are deleted.
    EXPECT_EQ(page->findChildren<QRadioButton*>(QStringLiteral("exam_type_button")).size(), 7);
}

// State 0 is a paper that is online and not deleted, 1 one that is deleted while online, and 2 one
// that is offline. Offline outranks deleted: the last row has both and must still show state 2 and
// its toast.
TEST_F(ExamSetting, PaperRowsByState) {
    teacherWindow(false);
    const struct {
        bool online;
        bool deleted;
        int state;
        const char* toast;  // shown above the page on a click, or null
    } rows[] = {
        {true, false, 0, nullptr},
        {true, true, 1, "当前试卷已被删除，无法选择"},
        {false, false, 2, "当前试卷已下架，无法选择"},
        {false, true, 2, "当前试卷已下架，无法选择"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.state);
        FormExamSetting* page = settingWith(settingInfo(
            examTypes(1), {examPaper("期中测验", 7, 20, 100, row.online, row.deleted)}));
        CExamPaperListItem* item = page->paperRows().value(0);
        // value(0) gives null when the page built no row, and the checks below dereference the
        // item, so the test has to stop here.
        ASSERT_TRUE(item);
        EXPECT_EQ(item->paperState(), row.state);
        EXPECT_EQ(item->isCheckable(), row.state == 0);
        EXPECT_EQ(item->checkButton()->isCheckable(), row.state == 0);
        EXPECT_EQ(item->flagLabel()->property("flag").toInt(), row.state);
        EXPECT_EQ(item->paperTitle(), QStringLiteral("期中测验"));
        // The 7 is the examTemplateId given to examPaper above; the list item carries it one role
        // past Qt::UserRole.
        EXPECT_EQ(page->paperList()->item(0)->data(Qt::UserRole + 1).toInt(), 7);

        clickRow(item);
        EXPECT_EQ(item->isChecked(), row.toast == nullptr);
        EXPECT_EQ(item->checkButton()->isChecked(), row.toast == nullptr);
        // A refused click must leave the list without a selection too, not just the item
        // unchecked.
        EXPECT_EQ(selectedRows(page), row.toast ? 0 : 1);
        // toastLabels looks at direct children only, so this also pins that the toast is parented
        // to the page itself.
        const QStringList labels = toastLabels(page);
        EXPECT_EQ(labels, row.toast ? QStringList{QString::fromUtf8(row.toast)} : QStringList());
        // The radio button says the same for a row that cannot be chosen.
        dropToasts();
        item->checkButton()->click();
        EXPECT_EQ(toastLabels(page).size(), row.toast ? 1 : 0);
        // False holds for all the rows, for two reasons: a selectable paper was checked by the
        // first click and this second one lets it go, while a refused paper was not checked at
        // all.
        EXPECT_EQ(item->isChecked(), false);
        dropToasts();
    }
}

// Scores keep a fraction only where there is one: 100 reads "共100分" and 99.5 reads "共99.5分". Zero
// totals are still written out, not left blank.
TEST_F(ExamSetting, TotalsAsTheServerGaveThem) {
    teacherWindow(false);
    const struct {
        int questions;
        double score;
        const char* questionText;
        const char* scoreText;
    } rows[] = {
        {20, 100, "20题", "共100分"},
        {5, 99.5, "5题", "共99.5分"},
        {0, 0, "0题", "共0分"},
    };
    QList<ExamContent> papers;
    // The papers share title and id, so the position is the only link between a table row and its
    // item; paperRows must keep the order of the list passed in.
    for (const auto& row : rows) papers << examPaper("卷", 1, row.questions, row.score);
    FormExamSetting* page = settingWith(settingInfo(examTypes(1), papers));
    const QList<CExamPaperListItem*> items = page->paperRows();
    ASSERT_EQ(items.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i]->questionLabel()->text(), QString::fromUtf8(rows[i].questionText));
        EXPECT_EQ(items[i]->scoreLabel()->text(), QString::fromUtf8(rows[i].scoreText));
    }
}

// A type is chosen up front and the duration keeps its initial value, so from then on the issue
// button follows the paper choice alone.
TEST_F(ExamSetting, OnePaperAtATime) {
    teacherWindow(false);
    FormExamSetting* page = settingWith(
        settingInfo(examTypes(2), {examPaper("甲", 1), examPaper("乙", 2), examPaper("丙", 3)}));
    const QList<CExamPaperListItem*> items = page->paperRows();
    ASSERT_EQ(items.size(), 3);
    page->typeGroup()->button(20)->click();
    // One digit for each row, read afresh at each call: "001" means that only the third paper is
    // checked.
    auto checked = [&] {
        QString out;
        for (CExamPaperListItem* i : items) out += i->isChecked() ? '1' : '0';
        return out;
    };
    clickRow(items[0]);
    EXPECT_EQ(checked(), QStringLiteral("100"));
    EXPECT_TRUE(page->lssueButton()->isEnabled());
    // Through the radio button of another row: the first lets go.
    items[2]->checkButton()->click();
    EXPECT_EQ(checked(), QStringLiteral("001"));
    EXPECT_TRUE(items[2]->checkButton()->isChecked());
    EXPECT_FALSE(items[0]->checkButton()->isChecked());
    // The click went to the radio button, not the row, yet the list's selection has to follow it
    // to the third row.
    EXPECT_EQ(selectedRows(page), 1);
    EXPECT_TRUE(page->paperList()->item(2)->isSelected());
    // The checked one clicked again: nothing chosen, nothing to issue.
    clickRow(items[2]);
    EXPECT_EQ(checked(), QStringLiteral("000"));
    EXPECT_EQ(selectedRows(page), 0);
    EXPECT_FALSE(page->lssueButton()->isEnabled());
}

// Runs all 16 combinations, each on a page of its own so that no choice carries over. Only two may
// enable the button: type and paper chosen with 5 or with 120.
TEST_F(ExamSetting, IssueNeedsATypeOnePaperAndADuration) {
    teacherWindow(false);
    const char* durations[] = {"", "4", "5", "120"};
    for (bool typed : {false, true})
        for (bool paper : {false, true})
            for (const char* duration : durations) {
                SCOPED_TRACE(std::string(typed ? "type" : "no type") +
                             (paper ? " paper " : " none ") + duration);
                FormExamSetting* page = settingWith(
                    settingInfo(examTypes(2), {examPaper("甲", 1), examPaper("乙", 2)}));
                if (typed) page->typeGroup()->button(10)->click();
                if (paper) clickRow(page->paperRows().at(1));
                // setText replaces the initial "10" and does not go through the key filtering,
                // which is how the empty text gets in with no key pressed.
                page->durationEdit()->setText(QString::fromLatin1(duration));
                // An empty text converts to 0 and so falls under the lower limit of 5, just as "4"
                // does.
                const bool expected = typed && paper && QByteArray(duration).toInt() >= 5;
                EXPECT_EQ(page->lssueButton()->isEnabled(), expected);
                // The predicate is compared with the same value as the button, so the two cannot
                // drift apart unnoticed.
                EXPECT_EQ(page->canLssueExamPaper(), expected);
            }
}

TEST_F(ExamSetting, TheDurationFieldTakesFiveToOneHundredTwenty) {
    teacherWindow(false);
    FormExamSetting* page = settingWith(settingInfo(examTypes(1), {examPaper("甲", 1)}));
    QLineEdit* edit = page->durationEdit();
    EXPECT_EQ(edit->text(), QStringLiteral("10"));
    EXPECT_EQ(edit->maxLength(), 3);
    // Keys are judged one by one against what is already in the field. For "121" the last 1 would
    // exceed 120 and is refused, leaving "12"; "1000" stops at "100". A "4" stays because it may
    // be the start of a longer number, so the lower limit shows in the issue button and not while
    // typing.
    const struct {
        const char* typed;
        const char* shown;
    } rows[] = {{"0", ""},    {"121", "12"}, {"4", "4"},  {"1", "1"},     {"120", "120"},
                {"99", "99"}, {"5", "5"},    {"abc", ""}, {"1000", "100"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        // keyClicks adds to the text already there, so the previous row's digits must go first.
        edit->clear();
        QTest::keyClicks(edit, QString::fromLatin1(row.typed));
        EXPECT_EQ(edit->text(), QString::fromLatin1(row.shown));
    }

    // A press on the page takes the focus from the field and refills it.
    m_host->activateWindow();
    // A widget reports focus only while its window is the active one, so the host is activated
    // before the field is asked to take it.
    QApplication::setActiveWindow(m_host.data());
    for (const char* left : {"", "45"}) {
        SCOPED_TRACE(left);
        edit->setText(QString::fromLatin1(left));
        edit->setFocus();
        // Activation can arrive late, hence the wait; without real focus the press below would
        // have nothing to take away.
        ASSERT_TRUE(KtVoTest::waitFor([&] { return edit->hasFocus(); }, 2000));
        // The press is sent to the page directly, five pixels above its bottom edge, so it is the
        // page's own handling that is under test.
        QTest::mousePress(page, Qt::LeftButton, Qt::NoModifier, QPoint(300, page->height() - 5));
        EXPECT_FALSE(edit->hasFocus());
        // Only an empty field is refilled: "" becomes "10", while "45" stays as it is.
        EXPECT_EQ(edit->text(), QString::fromLatin1(*left ? left : "10"));
        QTest::mouseRelease(page, Qt::LeftButton, Qt::NoModifier, QPoint(300, page->height() - 5));
    }
    // Without the focus the press changes nothing.
    edit->clear();
    // The last round already took the focus away, so this click finds the field unfocused and the
    // empty text must survive.
    QTest::mouseClick(page, Qt::LeftButton, Qt::NoModifier, QPoint(300, page->height() - 5));
    EXPECT_EQ(edit->text(), QString());
}

// Begins with a page that was handed no info, then goes through two updates that each withdraw one
// choice: new types drop the type, an empty paper list drops the paper.
TEST_F(ExamSetting, AFreshPageAndANewInfo) {
    teacherWindow(false);
    FormExamSetting* page = makeSetting();
    EXPECT_EQ(page->shownPaperPage(), page->emptyTip());
    EXPECT_TRUE(page->lssueButton()->isVisible());
    EXPECT_FALSE(page->lssueButton()->isEnabled());
    EXPECT_FALSE(page->backButton()->isVisible());
    EXPECT_EQ(page->lssueButton()->text(), QStringLiteral("下发试卷"));
    EXPECT_EQ(page->emptyTip()->textLabel()->text(),
              QStringLiteral("暂未添加试卷，请在课外的“试卷库”中添加"));
    EXPECT_FALSE(page->emptyTip()->property("isTrans").toBool());
    // Gathers the texts of the labels that would show along with the page, so the fixed captions
    // can be checked without knowing the names of their labels.
    QStringList shown;
    for (QLabel* l : page->findChildren<QLabel*>())
        if (l->isVisibleTo(page) && !l->text().isEmpty()) shown << l->text();
    for (const char* text : {"选择试卷", "考试时长", "（范围5~120分钟）", "min"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text;
    for (const char* bar : {"select_paper_label", "exam_time_label"})
        EXPECT_TRUE(page->findChild<QLabel*>(QLatin1String(bar))->isVisibleTo(page)) << bar;

    // Chosen, then a new info: the choices start afresh and nothing can go out.
    page->setExamSettingInfo(settingInfo(examTypes(2), {examPaper("甲", 1), examPaper("乙", 2)}));
    page->updateExamTypes();
    page->setPaperList({examPaper("甲", 1), examPaper("乙", 2)});
    choose(page, 20, 0);
    ASSERT_TRUE(page->lssueButton()->isEnabled());
    page->updateExamTypes();
    QuizTest::flush();
    // -1 is what QButtonGroup reports when no button is checked.
    EXPECT_EQ(page->typeGroup()->checkedId(), -1);
    EXPECT_FALSE(page->lssueButton()->isEnabled());
    // Uses the other row on purpose: a click on a row that is still checked would let it go,
    // whereas row 1 ends up chosen whether or not row 0 still is.
    choose(page, 10, 1);
    ASSERT_TRUE(page->lssueButton()->isEnabled());
    // No papers now: the old rows stay behind the tip, none of them chosen.
    page->setPaperList({});
    EXPECT_EQ(page->shownPaperPage(), page->emptyTip());
    // The list keeps its two rows, so its count says nothing about whether papers are on offer;
    // shownPaperPage does.
    EXPECT_EQ(page->paperList()->count(), 2);
    EXPECT_EQ(selectedRows(page), 0);
    EXPECT_FALSE(page->lssueButton()->isEnabled());
    // Neither the new types nor the empty paper list touches the duration.
    EXPECT_EQ(page->durationEdit()->text(), QStringLiteral("10"));
}

// The tip is made on the first request to show it and kept from then on. Hiding before that
// creates nothing, and showing it again must return the same object.
TEST_F(ExamSetting, TheProgressTipSitsInTheMiddleOfTheList) {
    teacherWindow(false);
    FormExamSetting* page = makeSetting(true);
    page->setPaperList({examPaper("甲", 1)});
    EXPECT_EQ(page->progressTip(), nullptr);
    page->showProgressTip(false);
    EXPECT_EQ(page->progressTip(), nullptr);
    page->showProgressTip(true);
    CExamProgressTip* tip = page->progressTip();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->parentWidget(), page->paperList());
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->size(), QSize(340, 50));
    // Geometry is relative to the parent, here the list, taken as 540 by 156: the tip's corner
    // lands at (100, 53).
    EXPECT_EQ(tip->geometry().topLeft(), QPoint((540 - 340) / 2, (156 - 50) / 2));
    EXPECT_EQ(tip->tipLabel()->text(), QStringLiteral("考试进行中，暂时无法设置新的试卷"));
    page->showProgressTip(false);
    EXPECT_FALSE(tip->isVisible());
    page->showProgressTip(true);
    EXPECT_EQ(page->progressTip(), tip);
}
