// The facade's server clock and its timer.
#include "ktvotest.h"
#include "socket_testutil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>

// Run as a child: in a process of its own the clock is made by this test.
TEST(ServerClock, DISABLED_AFreshClockStartsAtLocalTime) {
    const quint64 before = static_cast<quint64>(QDateTime::currentMSecsSinceEpoch());
    const quint64 start = CSocketControl::instance()->getServerTime();
    // Allows one second of difference either way. The lower bound adds to start instead of
    // subtracting from before, which keeps the unsigned arithmetic from wrapping.
    EXPECT_LE(start, static_cast<quint64>(QDateTime::currentMSecsSinceEpoch()) + 1000);
    EXPECT_GE(start + 1000, before);
}

TEST(ServerClock, StartsAtLocalTimeTicksAddExactly1000AndZeroIsIgnored) {
    // An earlier test of this process may have set the clock already.
    const KtVoTest::ChildResult fresh =
        KtVoTest::runChild("ServerClock.DISABLED_AFreshClockStartsAtLocalTime", "clock");
    EXPECT_EQ(fresh.exitCode, 0) << fresh.out.toStdString();
    // Exit code 0 can also come from a run whose filter matched no test; this line shows that one
    // really ran.
    EXPECT_TRUE(fresh.out.contains("[  PASSED  ] 1 test")) << fresh.out.toStdString();
    CSocketControl* control = CSocketControl::instance();

    const QTimer& timer = CSocketControlTestAccess::clockTimer();
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 1000);
    EXPECT_EQ(timer.timerType(), Qt::PreciseTimer);
    EXPECT_FALSE(timer.isSingleShot());

    // The steps share one clock, so order matters: the zero row expects the value the three ticks
    // left behind, and 5000 with one tick gives 6000.
    struct Step {
        const char* what;
        quint64 update;  // 0: no update
        int ticks;
        quint64 expected;
    } steps[] = {
        {"set", 1700000000123ull, 0, 1700000000123ull},
        {"three ticks", 0, 3, 1700000000123ull + 3000},
        {"zero is ignored", 0, 0, 1700000000123ull + 3000},
        {"reset by the server", 5000ull, 1, 6000ull},
        {"beyond 32 bits", 0xFFFFFFFFull, 2, 0xFFFFFFFFull + 2000},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        control->updateServerTime(s.update);
        // Calls the slot directly, so the expected values do not wait on the real timer.
        for (int i = 0; i < s.ticks; ++i) control->onSyncTimeout();
        EXPECT_EQ(control->getServerTime(), s.expected);
    }
}

TEST(ServerClock, TheTimerAdvancesTheClock) {
    CSocketControl* control = CSocketControl::instance();
    control->updateServerTime(1000000);
    QElapsedTimer wait;
    wait.start();
    // The timeout is delivered only while events are processed; the loop ends at the first change
    // or after 3 seconds.
    while (control->getServerTime() == 1000000 && wait.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const quint64 now = control->getServerTime();
    EXPECT_GT(now, 1000000u);
    // Accepts several ticks on a slow machine: 1001000 and 1002000 both pass, 1000500 does not.
    EXPECT_EQ((now - 1000000) % 1000, 0u);
}
