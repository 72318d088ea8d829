#pragma once

#include "ktvotest.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <iostream>

// Helpers of the shell suites.
namespace ShellTest {

// For process-wide state that a test must see fresh: in the parent, runs the
// current test again in a child process (role "fresh") and checks it passed;
// answers true in the child, which then runs the body.
inline bool inFreshProcess() {
    if (KtVoTest::childRole() == QLatin1String("fresh")) return true;
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QString::fromUtf8(info->test_suite_name()) + QLatin1Char('.') +
                           QString::fromUtf8(info->name());
    const KtVoTest::ChildResult r = KtVoTest::runChild(filter, QStringLiteral("fresh"), QProcessEnvironment(),
                                                       WidgetTest::scaled(120000));
    std::cout << r.out.toStdString();
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("[  PASSED  ] 1 test")) << r.err.toStdString();
    return false;
}

}  // namespace ShellTest

// First line of a test body that needs a process of its own.
#define KTVO_IN_FRESH_PROCESS()                       \
    do {                                              \
        if (!ShellTest::inFreshProcess()) return;     \
    } while (0)
