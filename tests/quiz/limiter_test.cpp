// The double-click limiter: through its slots, on the parents it may get,
// and the one real-time case.
#include "quiztest.h"

#include "climitdclickpushbutton.h"
#include "ktvotest.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

using namespace QuizTest;

TEST(QuizLimiter, ClicksThroughItsSlots) {
    struct Row {
        const char* name;
        const char* steps;  // c: a click, t: the timer's slot
        int actions;
        bool enabled;
    } rows[] = {
        {"one click", "c", 1, false},
        {"a double click", "cc", 1, false},
        {"a click after the timeout", "ctc", 2, false},
        {"a click, then the timeout", "ct", 1, true},
        {"the timeout alone", "t", 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QPushButton button;
        CLimitDClickPushButton::install(&button, 1000);
        auto* limiter = button.findChild<CLimitDClickPushButton*>();
        ASSERT_TRUE(limiter);
        EXPECT_EQ(limiter->timer().interval(), 1000);
        EXPECT_TRUE(limiter->timer().isSingleShot());
        QSignalSpy actions(&button, &QPushButton::clicked);
        for (const char* s = row.steps; *s; ++s) {
            if (*s == 'c') button.click();
            if (*s == 't') limiter->onTimeout();
        }
        EXPECT_EQ(actions.size(), row.actions);
        EXPECT_EQ(button.isEnabled(), row.enabled);
    }
}

TEST(QuizLimiter, OnlyAPushButtonIsGuarded) {
    // No button: nothing is made, nothing breaks.
    CLimitDClickPushButton::install(nullptr, 1000);

    QWidget plain;
    QToolButton tool;
    for (QWidget* parent : {&plain, static_cast<QWidget*>(&tool)}) {
        SCOPED_TRACE(parent->metaObject()->className());
        auto* limiter = new CLimitDClickPushButton(parent, 300);
        limiter->onLimitDClick();
        EXPECT_TRUE(parent->isEnabled());
        EXPECT_FALSE(limiter->timer().isActive());
    }
    tool.click();
    EXPECT_TRUE(tool.isEnabled());

    // Nobody would own a limiter without a parent.
    QPointer<CLimitDClickPushButton> orphan = new CLimitDClickPushButton(nullptr, 300);
    flush();
    EXPECT_TRUE(orphan.isNull());
}

// The one real-time case: a click disables the button for its 1000 ms.
TEST(QuizLimiter, ClickDisablesUntilItsTimer) {
    QPushButton button;
    CLimitDClickPushButton::install(&button, 1000);
    QSignalSpy clicks(&button, &QPushButton::clicked);
    QElapsedTimer clock;
    clock.start();
    button.click();
    EXPECT_FALSE(button.isEnabled());
    button.click();  // meanwhile: nothing happens
    EXPECT_EQ(clicks.size(), 1);
    ASSERT_TRUE(KtVoTest::waitFor([&] { return button.isEnabled(); }, 5000));
    EXPECT_GE(clock.elapsed(), 950);
    button.click();
    EXPECT_EQ(clicks.size(), 2);
    EXPECT_FALSE(button.isEnabled());
}
