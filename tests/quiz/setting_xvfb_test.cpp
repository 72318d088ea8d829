// Screenshots of the question setting's two pages on the shared X server:
// the panel, the marked options in green and the start button in red.
#include "quiztest.h"

#include "canswermachinemanager.h"
#include "formcompoundquestion.h"
#include "formquestionsetting.h"
#include "formsinglequestion.h"
#include "session/ktvocore.h"
#include "widgettest.h"

#include <QPushButton>

using namespace QuizTest;

namespace {
class QuizSettingXvfb : public QuizFixture {};
}  // namespace

TEST_F(QuizSettingXvfb, BothPages) {
    KTVO_ON_X_DISPLAY();
    CKtVoCore::instance()->initAppTheme();
    CAulinMainWindow* owner = teacherWindow(false);
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return owner->isVisible(); }));
    struct Row {
        const char* name;
        bool compound;
        std::function<void(FormQuestionSetting*)> mark;
        int greens;  // marked options, at least this many green pixels each
    } rows[] = {
        {"question_setting_single", false,
         [](FormQuestionSetting* s) { markSingle(s->singlePage(), "BD"); }, 2},
        {"question_setting_compound", true,
         [](FormQuestionSetting* s) {
             step(s, true);
             markRow(s->compoundPage(), 0, "A");
             markRow(s->compoundPage(), 1, "BC");
             markRow(s->compoundPage(), 2, "D");
         },
         4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        manager()->showQuestionSetting(
            owner->globalWindowRect(),
            row.compound ? QuestionCategory::COMPOUND : QuestionCategory::SINGLE, owner);
        FormQuestionSetting* form = setting();
        ASSERT_TRUE(form);
        ASSERT_TRUE(WidgetTest::waitUntil([&] { return form->isVisible(); }));
        row.mark(form);
        WidgetTest::flushEvents();
        const QImage shot = WidgetTest::painted(form);
        ASSERT_EQ(shot.size(), QSize(480, 350));
        // The dark panel inside the shadow margin.
        EXPECT_GT(WidgetTest::pixelsNear(shot, QRect(20, 60, 440, 200), QColor(69, 69, 69), 6),
                  20000);
        // Marked options in green, the start button in red.
        const int green = WidgetTest::pixelsNear(shot, shot.rect(), QColor(68, 210, 125), 12);
        EXPECT_GT(green, row.greens * 400) << green;
        const QRect start(form->startButton()->mapTo(form, QPoint(0, 0)),
                          form->startButton()->size());
        EXPECT_GT(WidgetTest::pixelsNear(shot, start, QColor(239, 76, 79), 12), 2000);
        WidgetTest::keepScreenshot(shot, QString::fromLatin1(row.name));
        manager()->closeQuestionSetting();
        WidgetTest::flushEvents();
    }
}
