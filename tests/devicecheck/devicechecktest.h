#pragma once

// What the device-check suites share: the media bridge over the RTC engine
// stand-in with synthetic devices (the bridge tests' fixture), the loopback
// service behind a fresh service object, the network detection's status
// set by hand, the data folder's test sound, an injected clock for the probe
// delays, a role and lesson picker, and helpers that fire the bridge's
// volume, statistics and picture signals on the stand-in's callback thread.
#include "agoratest.h"
#include "devicetest.h"
#include "httpservice.h"
#include "ktvotest.h"
#include "logcapture.h"

#include "api/ktnetworkrequest.h"
#include "cprobeseries.h"
#include "cproclassdetection.h"
#include "session/ktvocore.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

// The engine's insides that the tests look at or hold still.
struct ProClassDetectionTestAccess {
    using E = CProClassDetection;
    static bool inited(const E& e) { return e.m_bInited; }
    static bool echoInForce(const E& e) { return e.m_bEchoTest; }
    static RtcRoomInfo echoRoom(const E& e) { return e.m_echoRoom; }
    static int cpuLimit(const E& e) { return e.m_cpuLimit; }
    static int ramLimit(const E& e) { return e.m_ramLimit; }
    static int delayLimit(const E& e) { return e.m_delayLimit; }
    static double maxCpuRatio(const E& e) { return e.m_maxCpuRatio; }
    static int freeRam(const E& e) { return e.m_freeRam; }
    static int probeCount(const E& e) { return e.m_probeCount; }
    static QTimer* requestTimer(const E& e) { return e.m_requestTimer; }
    static QTimer* cpuTimer(const E& e) { return e.m_cpuTimer; }
    static QTimer* networkTimer(const E& e) { return e.m_networkTimer; }
    static bool hasSamplers(const E& e) { return e.m_cpuInfo || e.m_memoryInfo; }
    static CProbeSeries* series(const E& e) { return e.m_probeSeries; }
    static void quit(E& e) { e.quitDetection(); }
    // Stops the 5000 ms windows and ends the samplers of a running check, so
    // only the test's own calls decide it.
    static void holdStill(E& e);
};

namespace DeviceCheckTest {

using AgoraTest::drainEvents;
using AgoraTest::scaled;
using AgoraTest::waitFor;
using KtVoTest::LogCapture;

enum class Role { Teacher, Tutor, Student };
const char* roleName(Role role);

// Whole seconds since the epoch and a matching clock for the probe delays.
constexpr qint64 kProbeStamp = 1700000000;
constexpr qint64 kStampMs = kProbeStamp * 1000;

// The synthetic machine: two microphones, two speakers, two cameras.
extern const char* const kSyntheticDevices;

class DeviceCheckFixture : public AgoraTest::BridgeTest {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // The logged-in user and whether a lesson runs (its teacher, tutor and own ids).
    void setRole(Role role);
    static QString ownUserId() { return QStringLiteral("12345"); }
    void setOnline(bool online);
    // The server configuration's limit text.
    void setLimits(const QString& text);
    // No service object: the engine's requests go nowhere (logged).
    void dropService();
    // The system samplers read the platform's fixture files: a 40 % load and
    // 1.50 GiB available (undone at the case's end).
    static void useSamplerFiles();

    // The clock that probe delays are measured with, in ms since the epoch.
    static void setNowMs(qint64 ms);

    // The built test sound copied into this test's data folder; its absolute path.
    QString installTestSound();

    // An engine as the window makes it; waits for sigInitFinished when asked.
    CProClassDetection* makeEngine(bool echo, bool inLesson, bool waitInit = true);
    bool waitInit(int ceilingMs = 5000);
    void dropEngine();

    // Credential replies of the service for the echo-test channel.
    static QString credentialPath() {
        return QStringLiteral("/vo-api/big-live/agora/rtc/obtainAgoraTokenInfo");
    }
    static QString probePath() { return QStringLiteral("/vo-api/oauth/test"); }
    void answerCredentials(const KtVoTest::HttpReply& reply, int times = -1);
    static KtVoTest::HttpReply goodCredentials(
        const QString& token = QStringLiteral("tk-secret-77"),
        const QString& channel = QStringLiteral("echo-1"));

    // Calls into the engine stand-in with these names, as "name(arg,...)".
    static QStringList calls(const QStringList& names) { return AgoraTest::engineCalls(names); }

    // Emitted on the stand-in's callback thread, as the bridge does; each
    // returns once the signal is out.
    static bool fireVolume(uint uid, int volume, bool self);
    static bool firePicture(uint uid, const QSize& size);
    // The engine's statistics as a callback: the bridge passes on the
    // changed last-mile delay and CPU load.
    static bool fireStats(int lastmileDelay, double cpuTotalUsage);

    // A fake probe answer whose URL carries the given "timestamp" item text
    // (null: none).
    static KtVoCore::Request probeRequest(const char* stamp);
    // Every probe sent stays out: the test answers them itself.
    void holdProbes();
    // Hands the series an answer as the request layer does, through its own
    // answer slot: the answer of its oldest probe still out.
    static void answerProbe(CProbeSeries* series, const KtVoCore::Request& request);

    KtVoTest::HttpService service;
    std::unique_ptr<CKtNetworkRequest> api;
    std::unique_ptr<CProClassDetection> engine;
};

// Records the engine's signals as texts in arrival order, and the thread of
// each emission.
class EngineSignals : public QObject {
public:
    explicit EngineSignals(CProClassDetection* engine);
    QStringList texts;
    QList<int> volumes;
    QList<QSize> pictures;
    int offMainThread = 0;
    int count(const QString& text) const { return texts.count(text); }
};

}  // namespace DeviceCheckTest
