// The question editors and the setting window's own controls, one table:
// options and rows within their bounds, where the tool buttons sit, the
// questions the marks make and when the start button may be pressed.
#include "quiztest.h"

#include "formcompoundquestion.h"
#include "formquestionsetting.h"
#include "formsinglequestion.h"
#include "multiplechoiceitem.h"
#include "session/ktvocore.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include <functional>
#include <memory>

using namespace QuizTest;

namespace {

// Passed to each case's action as its handle on the window. It owns nothing, so it is valid only
// while the window lives, and its accessors ask the window again on every call, so row(2) finds a
// row that a step has just added.
struct Ui {
    FormQuestionSetting* setting;
    FormSingleQuestion* single() const { return setting->singlePage(); }
    FormCompoundQuestion* compound() const { return setting->compoundPage(); }
    MultipleChoiceItem* row(int i) const { return compound()->rows().at(i); }
    // The events are flushed once after the last call, not between calls, so repeated clicks
    // arrive back to back.
    void times(int n, const std::function<void()>& fn) const {
        for (int i = 0; i < n; ++i) fn();
        flush();
    }
};

// One case: the page to start on, the action, then the state expected afterwards. The option,
// tool, row and stepper texts are compared in every case, also for the page that is hidden, so a
// compound case still states the single page's "ABCD".
struct Row {
    const char* name;
    bool compound;  // the page the window is set to first
    std::function<void(const Ui&)> act;
    int page;
    // Marked options stand in brackets: "A[B]C[D]" has B and D marked.
    const char* single;
    // The numbers are row and column in a grid five wide that the tools share with the options.
    // Four options fill 0,0 to 0,3, so remove sits at 0,4 and add wraps to 1,0; with eight options
    // they move to 1,3 and 1,4.
    const char* tools;
    // Each row ends in its own two tools. A dot replaces the plus at eight choices and the minus
    // at two.
    const char* rows;
    const char* stepper;
    bool start;
    // The fields are number, S or M, options and marks. Two marks give M, one or none gives S. An
    // unmarked single page yields no question at all, while the compound page lists every row,
    // with the last field empty if nothing is marked.
    const char* questions;  // of the visible page
};

const char* const kFreshTools = "remove 0,4 on|add 1,0 on";
const char* const kTwoRows = "1.ABCD(+-) 2.ABCD(+-)";

}  // namespace

TEST(QuizEditors, Table) {
    const ChineseTexts texts;
    ASSERT_TRUE(texts.loaded());
    CKtVoCore::instance()->m_courseInfo = CourseInfo();  // a live room: the kind row is built
    const Row rows[] = {
        {"a fresh single page", false, [](const Ui&) {}, 0, "ABCD", kFreshTools, kTwoRows, "2题",
         false, ""},
        {"four adds reach H and stop", false,
         [](const Ui& ui) { ui.times(5, [&] { ui.single()->addButton()->click(); }); }, 0,
         "ABCDEFGH", "remove 1,3 on|add 1,4 off", kTwoRows, "2题", false, ""},
        {"down to two options", false,
         [](const Ui& ui) { ui.times(3, [&] { ui.single()->removeButton()->click(); }); }, 0, "AB",
         "remove 0,2 off|add 0,3 on", kTwoRows, "2题", false, ""},
        {"B and D marked", false, [](const Ui& ui) { markSingle(ui.single(), "BD"); }, 0,
         "A[B]C[D]", kFreshTools, kTwoRows, "2题", true, "1:M:ABCD:BD"},
        {"C alone", false, [](const Ui& ui) { markSingle(ui.single(), "C"); }, 0, "AB[C]D",
         kFreshTools, kTwoRows, "2题", true, "1:S:ABCD:C"},
        {"the last mark undone", false,
         [](const Ui& ui) {
             // Marking the same letter twice returns it to unmarked, which also takes back the
             // question and the start button.
             markSingle(ui.single(), "B");
             markSingle(ui.single(), "B");
         },
         0, "ABCD", kFreshTools, kTwoRows, "2题", false, ""},
        {"the only marked option removed", false,
         [](const Ui& ui) {
             // The add must come first, as E exists only as a fifth option. Remove then takes the
             // last option, and its mark has to go with it.
             ui.single()->addButton()->click();
             markSingle(ui.single(), "E");
             ui.single()->removeButton()->click();
         },
         0, "ABCD", kFreshTools, kTwoRows, "2题", false, ""},
        {"a fresh compound page", true, [](const Ui&) {}, 1, "ABCD", kFreshTools, kTwoRows, "2题",
         false, "1:S:ABCD: 2:S:ABCD:"},
        {"the stepper stops at ten rows", true, [](const Ui& ui) { step(ui.setting, true, 9); }, 1,
         "ABCD", kFreshTools,
         "1.ABCD(+-) 2.ABCD(+-) 3.ABCD(+-) 4.ABCD(+-) 5.ABCD(+-) 6.ABCD(+-) 7.ABCD(+-) "
         "8.ABCD(+-) 9.ABCD(+-) 10.ABCD(+-)",
         "10题", false,
         "1:S:ABCD: 2:S:ABCD: 3:S:ABCD: 4:S:ABCD: 5:S:ABCD: 6:S:ABCD: 7:S:ABCD: 8:S:ABCD: "
         "9:S:ABCD: 10:S:ABCD:"},
        {"the stepper stops at two rows", true,
         [](const Ui& ui) {
             // Up to three rows, then three steps down: the first removes a row and the other two
             // must change nothing.
             step(ui.setting, true);
             step(ui.setting, false, 3);
         },
         1, "ABCD", kFreshTools, kTwoRows, "2题", false, "1:S:ABCD: 2:S:ABCD:"},
        {"three rows, each typed by its marks", true,
         [](const Ui& ui) {
             step(ui.setting, true);
             markRow(ui.compound(), 0, "A");
             markRow(ui.compound(), 1, "BC");
             markRow(ui.compound(), 2, "D");
         },
         1, "ABCD", kFreshTools, "1.[A]BCD(+-) 2.A[B][C]D(+-) 3.ABC[D](+-)", "3题", true,
         "1:S:ABCD:A 2:M:ABCD:BC 3:S:ABCD:D"},
        {"a new row is unmarked and holds the start", true,
         [](const Ui& ui) {
             // Both rows are marked, so start is enabled before the step. That check shows that
             // the new unmarked row is what disables it.
             markRow(ui.compound(), 0, "A");
             markRow(ui.compound(), 1, "B");
             EXPECT_TRUE(ui.setting->startButton()->isEnabled());
             step(ui.setting, true);
         },
         1, "ABCD", kFreshTools, "1.[A]BCD(+-) 2.A[B]CD(+-) 3.ABCD(+-)", "3题", false,
         "1:S:ABCD:A 2:S:ABCD:B 3:S:ABCD:"},
        {"a row's own add and delete", true,
         [](const Ui& ui) {
             // From four choices only four of the five adds count, ending at H, and only two of
             // the three deletes, ending at B.
             ui.times(5, [&] { ui.row(0)->addButton()->click(); });
             ui.times(3, [&] { ui.row(1)->deleteButton()->click(); });
         },
         1, "ABCD", kFreshTools, "1.ABCDEFGH(.-) 2.AB(+.)", "2题", false, "1:S:ABCDEFGH: 2:S:AB:"},
        {"a row's only marked choice deleted", true,
         [](const Ui& ui) {
             // D is the last choice, so deleting it leaves the first row as ABC with no mark,
             // while the second row keeps its A.
             markRow(ui.compound(), 0, "D");
             markRow(ui.compound(), 1, "A");
             EXPECT_TRUE(ui.setting->startButton()->isEnabled());
             ui.row(0)->deleteButton()->click();
         },
         1, "ABCD", kFreshTools, "1.ABC(+-) 2.[A]BCD(+-)", "2题", false, "1:S:ABC: 2:S:ABCD:A"},
        {"reset after marks, rows and choices", true,
         [](const Ui& ui) {
             // The single page is hidden here but is changed as well, so the case proves that a
             // reset clears both pages.
             markSingle(ui.single(), "AC");
             ui.single()->addButton()->click();
             step(ui.setting, true, 3);
             markRow(ui.compound(), 0, "B");
             // The adds have to precede the marks below, since F is not among the four choices a
             // row starts with.
             ui.times(4, [&] { ui.row(1)->addButton()->click(); });
             ui.times(2, [&] { ui.row(3)->deleteButton()->click(); });
             markRow(ui.compound(), 1, "AF");
             // The window is already in this mode, so the reset must happen even when the page
             // does not change.
             ui.setting->setMode(true);
             flush();
         },
         1, "ABCD", kFreshTools, kTwoRows, "2题", false, "1:S:ABCD: 2:S:ABCD:"},
        {"the kind switch back to single resets too", true,
         [](const Ui& ui) {
             step(ui.setting, true);
             markRow(ui.compound(), 2, "C");
             ui.setting->setMode(false);
             flush();
         },
         0, "ABCD", kFreshTools, kTwoRows, "2题", false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new window for each case keeps marks and rows of one case out of the next.
        auto setting = std::make_unique<FormQuestionSetting>();
        setting->show();
        setting->setMode(row.compound);
        flush();
        const Ui ui{setting.get()};
        row.act(ui);
        EXPECT_EQ(setting->currentPage(), row.page);
        EXPECT_EQ(singleText(ui.single()), QString::fromUtf8(row.single));
        EXPECT_EQ(singleTools(ui.single()), QString::fromUtf8(row.tools));
        EXPECT_EQ(compoundText(ui.compound()), QString::fromUtf8(row.rows));
        // The reported count has to agree with the actual list of rows after every action.
        EXPECT_EQ(ui.compound()->itemNum(), ui.compound()->rows().size());
        EXPECT_EQ(stepperText(setting.get()), QString::fromUtf8(row.stepper));
        EXPECT_EQ(setting->startButton()->isEnabled(), row.start);
        // Chosen by the expected page, as the two pages treat unmarked questions differently.
        const QList<KtQuestion> questions =
            row.page == 0 ? ui.single()->questionInfos() : ui.compound()->questionInfos();
        EXPECT_EQ(questionsText(questions), QString::fromUtf8(row.questions));
        // The window goes before the flush, so events still pending from it are handled before the
        // next case builds its own. The pointer in ui dangles from here on.
        setting.reset();
        flush();
    }
}
