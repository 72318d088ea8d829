// CPingManage with the system's ping program, on the loopback only.
#include "net/pingmanage.h"
#include "ping_fake.h"

#include <gtest/gtest.h>

namespace {

TEST(PingReal, LoopbackAnswersWithADelay) {
    QString why;
    if (!PingTest::realPingWorks(&why)) GTEST_SKIP() << why.toStdString();
    CPingManage manager(nullptr);
    QList<PingResultData> results;
    PingResultData best;
    QObject::connect(&manager, &CPingManage::sigAllPingFinished,
                     [&](const QList<PingResultData>& r) {
                         results = r;
                         best = manager.getBestData();
                     });
    manager.startPing({QStringLiteral("127.0.0.1")});
    ASSERT_TRUE(PingTest::waitUntil([&] { return !results.isEmpty(); }, 15000));
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results.first().host.toStdString(), "127.0.0.1");
    EXPECT_EQ(results.first().state, 2);
    EXPECT_GE(results.first().delayMs, 0) << "no time read from the real reply line";
    EXPECT_EQ(best.host.toStdString(), "127.0.0.1");
}

}  // namespace
