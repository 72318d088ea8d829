// The process-wide detection: one object, probing from its first use until the
// process ends, and the host look-up slot that fills the session's record.
#include "net/netprobesettings.h"
#include "net/networkdetection.h"
#include "ping_fake.h"
#include "session/ktvocore.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QHostInfo>
#include <QMetaObject>

#include <cstdio>

using PingTest::ConfirmService;
using PingTest::FakePing;
using PingTest::waitUntil;

namespace {

// In a child: the instance probes the fake hosts, confirms over the loopback,
// goes offline, and the process then exits with a probe still running.
TEST(NetDetectInstance, LivesUntilProcessExit) {
    if (KtVoTest::childRole() == "instance") {
        // Outlives the instance: the probes must never fall back to the real program.
        static FakePing fakePing;
        FakePing* fake = &fakePing;
        fake->lost(QStringLiteral("search.test"));
        fake->lost(QStringLiteral("image.test"));
        const KtVoCore::Internal::NetworkProbeSettings settings =
            PingTest::loopbackSettings(ConfirmService::closedUrl());
        KtVoCore::Internal::setNetworkProbeSettingsForTests(&settings);
        CNetworkDetection* detection = CNetworkDetection::instance();
        ASSERT_EQ(detection, CNetworkDetection::instance());
        bool offline = false;
        QObject::connect(detection, &CNetworkDetection::sigNetworkStatusChanged,
                         [&](bool online) { offline = !online; });
        ASSERT_TRUE(waitUntil([&] { return offline; }, 15000));
        fake->hang(QStringLiteral("search.test"));
        fake->hang(QStringLiteral("image.test"));
        ASSERT_TRUE(waitUntil(
            [&] {
                return fake->pid(QStringLiteral("search.test")) > 0 ||
                       fake->pid(QStringLiteral("image.test")) > 0;
            },
            10000));
        const qint64 pid =
            qMax(fake->pid(QStringLiteral("search.test")), fake->pid(QStringLiteral("image.test")));
        std::printf("hung-probe-pid=%lld\n", static_cast<long long>(pid));
        std::fflush(stdout);
        return;
    }
    const KtVoTest::ChildResult child = KtVoTest::runChild(
        QStringLiteral("NetDetectInstance.LivesUntilProcessExit"), QStringLiteral("instance"));
    ASSERT_TRUE(child.started);
    ASSERT_TRUE(child.finished) << child.err.toStdString();
    EXPECT_FALSE(child.crashed) << child.err.toStdString();
    EXPECT_EQ(child.exitCode, 0) << child.out.toStdString() << child.err.toStdString();
    EXPECT_FALSE(child.err.contains("Sanitizer")) << child.err.toStdString();
    EXPECT_FALSE(child.err.contains("Destroyed while thread")) << child.err.toStdString();
    const int at = child.out.indexOf("hung-probe-pid=");
    ASSERT_GE(at, 0) << child.out.toStdString();
    const qint64 pid = child.out.mid(at + 15).split('\n').first().trimmed().toLongLong();
    ASSERT_GT(pid, 0);
    EXPECT_FALSE(PingTest::processExists(pid)) << "a ping child outlived the client process";
}

TEST(NetDetectInstance, HostLookupFillsTheSessionRecord) {
    FakePing fake;
    fake.hang(QStringLiteral("search.test"));
    std::unique_ptr<CNetworkDetection> detection(
        KtVoCore::Internal::NetworkDetectionTestAccess::create(
            PingTest::loopbackSettings(ConfirmService::closedUrl())));
    networkDetectInfo& stored = CKtVoCore::instance()->m_networkDetectInfo;
    const QString searchBefore = stored.searchHostAddress;
    const QString imageBefore = stored.imageHostAddress;

    auto lookUp = [&](const QString& host, const QList<QHostAddress>& addresses,
                      QHostInfo::HostInfoError error) {
        QHostInfo info;
        info.setHostName(host);
        info.setAddresses(addresses);
        info.setError(error);
        if (error != QHostInfo::NoError) info.setErrorString(QStringLiteral("Host not found"));
        ASSERT_TRUE(QMetaObject::invokeMethod(detection.get(), "lookedUpHostInfo",
                                              Qt::DirectConnection, Q_ARG(QHostInfo, info)));
    };

    lookUp(QStringLiteral("search.test"), {}, QHostInfo::HostNotFound);
    lookUp(QStringLiteral("search.test"), {}, QHostInfo::NoError);  // no address: nothing
    EXPECT_EQ(stored.searchHostAddress.toStdString(), searchBefore.toStdString());
    EXPECT_EQ(stored.imageHostAddress.toStdString(), imageBefore.toStdString());

    lookUp(QStringLiteral("search.test"),
           {QHostAddress(QStringLiteral("192.0.2.7")), QHostAddress(QStringLiteral("192.0.2.8"))},
           QHostInfo::NoError);
    EXPECT_EQ(stored.searchHostAddress.toStdString(), "192.0.2.7");
    EXPECT_EQ(stored.imageHostAddress.toStdString(), imageBefore.toStdString());

    lookUp(QStringLiteral("IMAGE.test"), {QHostAddress(QStringLiteral("192.0.2.9"))},
           QHostInfo::NoError);
    EXPECT_EQ(stored.imageHostAddress.toStdString(), "192.0.2.9");
    EXPECT_EQ(stored.searchHostAddress.toStdString(), "192.0.2.7");

    lookUp(QStringLiteral("other.test"), {QHostAddress(QStringLiteral("192.0.2.10"))},
           QHostInfo::NoError);
    EXPECT_EQ(stored.searchHostAddress.toStdString(), "192.0.2.7");
    EXPECT_EQ(stored.imageHostAddress.toStdString(), "192.0.2.9");
}

}  // namespace
