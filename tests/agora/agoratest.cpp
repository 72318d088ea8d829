#include "agoratest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>

#include <pthread.h>

#include <cstdio>
#include <type_traits>

#include "ktvotest.h"
#include "session/ktvocore.h"

namespace AgoraTest {

int scaled(int ms) { return KtVoTest::scaledMs(ms); }

// done() is tested before the clock, so a condition that already holds succeeds even with a
// ceiling of 0. The ceiling is scaled in here; callers pass the unscaled figure.
bool waitFor(const std::function<bool()>& done, int ceilingMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > scaled(ceilingMs)) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

void drainEvents() {
    // A handler may post further events, so each round can deliver what the one before it queued.
    // The rounds do not wait for work still running on another thread.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

QString threadName() {
    // Zero-filled, so a failed lookup yields an empty text.
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return QString::fromUtf8(name);
}

bool onMainThread() {
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// ---- SignalLog ------------------------------------------------------------------

namespace {

QString argText(int v) { return QString::number(v); }
QString argText(uint v) { return QString::number(v); }
QString argText(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
QString argText(double v) { return QString::number(v); }
QString argText(const QString& v) { return v; }
QString argText(KtGlobal::NetworkState v) { return QString::number(static_cast<int>(v)); }
QString argText(KtGlobal::MediaType v) { return QString::number(static_cast<int>(v)); }
QString argText(const QImage& v) { return QStringLiteral("%1x%2").arg(v.width()).arg(v.height()); }

}  // namespace

template <typename... Args>
void SignalLog::watch(void (CKtAgoraControl::*signal)(Args...), const char* name) {
    const QString n = QString::fromLatin1(name);
    CKtAgoraControl* facade = CKtAgoraControl::instance();
    // Automatic connection: queued whenever the signal comes from another thread.
    connect(facade, signal, this, [this, n](std::decay_t<Args>... a) {
        // Arguments become texts in order: 3 and true under the name "x" give "x(3,true)", no
        // arguments give "x()".
        const QStringList parts{argText(a)...};
        received(n + QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')'));
    });
    // A second, direct connection: it runs in the emitting thread before the emit returns. A
    // queued slot could name only the main thread.
    connect(
        facade, signal, this,
        [this] {
            const QString t = threadName();
            std::lock_guard<std::mutex> lock(m_mutex);
            m_emitters << t;
        },
        Qt::DirectConnection);
}

SignalLog::SignalLog() {
    using C = CKtAgoraControl;
    // These short names, not the signals' own, are what texts() and waitForText() match on.
    watch(&C::sigAgoraStateChanged, "state");
    watch(&C::sigAgoraTrackStatic, "track");
    watch(&C::sigVideoDisplay, "display");
    watch(&C::sigAgoraLeaveChannel, "leave");
    watch(&C::sigAgoraJoinChannel, "join");
    watch(&C::sigAudioVolumeIndication, "volume");
    watch(&C::sigNetworkState, "network");
    watch(&C::sigTestLastmileQualityFinished, "lastmile");
    watch(&C::sigAgoraImageRender, "image");
    watch(&C::sigCheckMainThreadRun, "mainThreadRun");
    watch(&C::sigJoinChannelToMediaPlayer, "mediaPlayer");
    watch(&C::sigDetectNetworkFinished, "probe");
    watch(&C::sigDeviceStateChanged, "device");
    watch(&C::sigLastmileDelay, "delay");
    watch(&C::sigAudioMixingStateChanged, "mixing");
    watch(&C::sigAgoraNetworkTypeChanged, "online");
    watch(&C::sigAgoraCPUTotalUsage, "cpu");
    watch(&C::sigAgoraEventNotify, "event");
    watch(&C::sigAgoraStreamEvent, "stream");
    watch(&C::sigAgoraSubscribeEvent, "subscribe");
}

void SignalLog::received(const QString& text) {
    const bool main = onMainThread();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!main) ++m_offMain;
    m_texts << text;
}

QStringList SignalLog::texts() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_texts;
}

// The inner texts() takes m_mutex, which is not recursive, so this method must not hold it. Names
// match whole, up to the bracket: "state" selects "state(3)".
QStringList SignalLog::texts(const QStringList& names) const {
    QStringList out;
    for (const QString& t : texts())
        if (names.contains(t.left(t.indexOf(QLatin1Char('('))))) out << t;
    return out;
}

QStringList SignalLog::emitters() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_emitters;
}

bool SignalLog::waitForText(const QString& text, int ceilingMs) const {
    return waitFor([&] { return texts().contains(text); }, ceilingMs);
}

// A signal still queued at this moment is recorded afterwards; call drainEvents() first to drop it
// too.
void SignalLog::clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_texts.clear();
    m_emitters.clear();
    m_offMain = 0;
}

// ---- Journal --------------------------------------------------------------------

QStringList engineCalls() {
    QStringList out;
    for (const KtRtcTest::JournalEntry& e : KtRtcTest::journal())
        if (!e.callback && e.name != "queryInterface") out << QString::fromStdString(e.text());
    return out;
}

QStringList engineCalls(const QStringList& names) {
    QStringList out;
    for (const KtRtcTest::JournalEntry& e : KtRtcTest::journal())
        if (!e.callback && names.contains(QString::fromStdString(e.name)))
            out << QString::fromStdString(e.text());
    return out;
}

QString pointerText(const void* p) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%p", p);
    return QString::fromLatin1(buf);
}

// ---- BridgeTest -----------------------------------------------------------------

void BridgeTest::SetUp() {
    KtRtcTest::reset();
    KtRtcTest::changeKnobs([](KtRtcTest::Knobs& k) { k.statsIntervalMs = 0; });

    CKtVoCore* core = CKtVoCore::instance();
    core->init(false);
    // Set after init(), so these values win over whatever it loaded.
    core->m_appConfig.sessionTimeStamp = QString::fromLatin1(kStamp);
    core->m_appConfig.videoMirrorEnabled = true;
    core->m_appConfig.serverConfig.netJudgeUseRtcStatsV2 = true;
    core->m_loginInfo.role = QStringLiteral("TEACHER");
    core->m_loginInfo.loginType = QStringLiteral("TEACHER");
    core->m_loginInfo.selfUser.role.clear();
    core->m_loginInfo.selfUser.userId.clear();
    core->m_courseInfo = CourseInfo();
    core->m_deviceName = DeviceName();

    // A failed test may have left an engine behind.
    if (manager().isInitialized()) manager().quit(true);
    manager().setPreviewSelf(false);
    drainEvents();
    // Drops the clean-up's calls from the journal. `recorded` is not cleared, so signals emitted
    // during the clean-up may still be in it.
    KtRtcTest::clearJournal();
}

void BridgeTest::TearDown() {
    facade()->quit();
    // EXPECT rather than ASSERT: the steps below must run even after a timeout. The engine's
    // threads have to end before `recorded` is destroyed, since they emit into it.
    EXPECT_TRUE(KtRtcTest::waitForEngineThreads(scaled(10000)));
    drainEvents();
    KtRtcTest::reset();
}

RtcRoomInfo BridgeTest::room(int roomId, int uid, const QString& token) {
    RtcRoomInfo r;
    r.roomId = roomId;
    r.uid = uid;
    r.token = token;
    r.appId = QString::fromLatin1(kAppId);
    return r;
}

// A failed ASSERT leaves only this method; a test that cannot go on without the channel has to
// check HasFatalFailure().
void BridgeTest::joinAndWait(const RtcRoomInfo& r) {
    if (!facade()->isInitialized()) {
        ASSERT_TRUE(facade()->initAgoraSDK(QString::fromLatin1(kAppId), true));
    }
    facade()->joinChannel(r);
    ASSERT_TRUE(waitFor([] { return CKtAgoraControl::instance()->isInChannel(); }));
    drainEvents();
}

size_t BridgeTest::callCount(const std::string& name) {
    size_t n = 0;
    for (const KtRtcTest::JournalEntry& e : KtRtcTest::journal())
        if (!e.callback && e.name == name) ++n;
    return n;
}

// Counts from the last clearing of the journal and accepts more than n calls.
bool BridgeTest::waitForCall(const std::string& name, size_t n, int ceilingMs) {
    return waitFor([&] { return callCount(name) >= n; }, ceilingMs);
}

}  // namespace AgoraTest
