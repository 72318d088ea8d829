// The synchronous check of CNetworkDetection::isNetworkOnline: interface state,
// then a forced connection to the confirmation address.
#include "net/netprobesettings.h"
#include "net/networkdetection.h"
#include "ping_fake.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <memory>

using KtVoCore::Internal::NetworkDetectionTestAccess;
using PingTest::ConfirmService;

namespace {

TEST(NetDetectOnline, InterfaceStateThenForcedConnection) {
    PingTest::FakePing fake;
    fake.hang(QStringLiteral("search.test"));
    ConfirmService service;
    ASSERT_TRUE(service.isListening());
    struct Row {
        const char* name;
        int alive;
        QString url;
        bool expected;
        bool connects;
    };
    const Row rows[] = {
        {"no interface up", 0, service.url(), false, false},
        {"up, service listening", 1, service.url(), true, true},
        {"up, nothing listening", 1, ConfirmService::closedUrl(), false, false},
        {"up, no host in the address", 1, QStringLiteral("http:///path"), false, false},
        {"up, not an address", 1, QStringLiteral("::not a url::"), false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KtVoCore::Internal::setNetworkAliveForTests(row.alive);
        std::unique_ptr<CNetworkDetection> detection(
            NetworkDetectionTestAccess::create(PingTest::loopbackSettings(row.url)));
        const int before = service.connections();
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(detection->isNetworkOnline(), row.expected);
        EXPECT_LT(clock.elapsed(), 3000);
        PingTest::spin(50);  // let the service take the connection
        EXPECT_EQ(service.connections() - before, row.connects ? 1 : 0);
    }
    KtVoCore::Internal::setNetworkAliveForTests(-1);
}

}  // namespace
