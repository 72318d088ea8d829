#include "devicechecktest.h"

#include "clientupdate.h"
#include "cpuinfo.h"
#include "ktvotest.h"
#include "networkprobes.h"
#include "session/ktvocore.h"
#include "shellutils.h"
#include "sysinfo.h"
#include "sysinfo_probes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QThread>
#include <QTimer>

#include <atomic>

void ProClassDetectionTestAccess::holdStill(CProClassDetection& e) {
    if (e.m_cpuTimer) e.m_cpuTimer->stop();
    if (e.m_networkTimer) e.m_networkTimer->stop();
    e.deleteSamplers();
}

namespace DeviceCheckTest {

const char* roleName(Role role) {
    switch (role) {
        case Role::Teacher:
            return "teacher";
        case Role::Tutor:
            return "tutor";
        case Role::Student:
            break;
    }
    return "student";
}

const char* const kSyntheticDevices =
    "[recording]\n"
    "mic-a = Desk Microphone\n"
    "mic-b = Headset Microphone\n"
    "[playback]\n"
    "spk-a = Speakers\n"
    "spk-b = Headphones\n"
    "[video]\n"
    "cam-a = Front Camera\n"
    "cam-b = USB Camera\n"
    "[current]\n"
    "recording = mic-a\n"
    "playback = spk-a\n"
    "video = cam-a\n"
    "[volume]\n"
    "recording = 255\n"
    "playback = 200\n";

namespace {

std::atomic<qint64> g_nowMs{0};

qint64 injectedNow() {
    return g_nowMs.load();
}

}  // namespace

void DeviceCheckFixture::SetUp() {
    // The network detection is made once per process; its status is set by hand.
    KtVoTest::keepNetworkProbesOnLoopback();
    // As the program does at start: the help pages' update checks are the real ones.
    IClientUpdateCheck::setMaker(
        [](QObject* parent) -> IClientUpdateCheck* { return new CClientUpdate(parent); });
    BridgeTest::SetUp();
    ASSERT_TRUE(AgoraTest::useDevices(QString::fromLatin1(kSyntheticDevices)));
    setOnline(true);
    setRole(Role::Teacher);
    setLimits(QString());
    ASSERT_TRUE(service.start()) << service.errorString().toStdString();
    CKtVoCore* core = CKtVoCore::instance();
    core->m_appConfig.urls.apiUrl = service.url(QStringLiteral("/vo-api"));
    core->m_appConfig.version = QStringLiteral("1.1.12");
    core->m_loginInfo.accessToken = QStringLiteral("tok-login-secret");
    api = std::make_unique<CKtNetworkRequest>();
}

void DeviceCheckFixture::TearDown() {
    dropEngine();
    api.reset();
    drainEvents();
    setNowMs(0);
    setOnline(true);
    CKtVoCore* core = CKtVoCore::instance();
    core->m_appConfig.serverConfig.deviceDetectionLimit.clear();
    core->m_courseInfo = CourseInfo();
    core->m_loginInfo.selfUser = KtUserInfo();
    AgoraManagerTestAccess::setUid(0);
    AgoraManagerTestAccess::setBroadcaster(false);
    KtVoPlatform::SysInfo::setProcStatFile(QString());
    KtVoPlatform::SysInfo::setMemInfoFile(QString());
    BridgeTest::TearDown();
}

void DeviceCheckFixture::useSamplerFiles() {
    namespace SysInfo = KtVoPlatform::SysInfo;
    const QString stat = KtVoTest::tempRoot() + QStringLiteral("/stat");
    const QString meminfo = KtVoTest::tempRoot() + QStringLiteral("/meminfo");
    const auto write = [](const QString& path, const QByteArray& text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    write(meminfo, "MemTotal: 8388608 kB\nMemFree: 10 kB\nMemAvailable: 1572864 kB\n");
    SysInfo::setMemInfoFile(meminfo);
    SysInfo::setProcStatFile(stat);
    // The samplers share their previous reading: this one is it.
    write(stat, "cpu 1000 0 0 1000 0 0 0 0\n");
    CPUInfo().getCPUInfo();
    write(stat, "cpu 1040 0 0 1060 0 0 0 0\n");
}

void DeviceCheckFixture::setRole(Role role) {
    CKtVoCore* core = CKtVoCore::instance();
    const bool student = role == Role::Student;
    core->m_loginInfo.role = student ? QStringLiteral("STUDENT") : QStringLiteral("TEACHER");
    core->m_loginInfo.loginType = core->m_loginInfo.role;
    core->m_loginInfo.selfUser.userId = ownUserId();
    core->m_loginInfo.selfUser.role = role == Role::Teacher ? QStringLiteral("TEACHER")
                                      : role == Role::Tutor ? QStringLiteral("TUTOR")
                                                            : QStringLiteral("STUDENT");
    core->m_courseInfo.teacher.userId = QStringLiteral("9001");
    core->m_courseInfo.tutor.userId = QStringLiteral("9002");
}

void DeviceCheckFixture::setOnline(bool online) {
    KtVoTest::setNetworkOnline(online);
}

void DeviceCheckFixture::setLimits(const QString& text) {
    CKtVoCore::instance()->m_appConfig.serverConfig.deviceDetectionLimit = text;
}

void DeviceCheckFixture::dropService() {
    api.reset();
}

void DeviceCheckFixture::setNowMs(qint64 ms) {
    g_nowMs.store(ms);
    setEpochMsecsClockForTests(ms ? &injectedNow : nullptr);
}

QString DeviceCheckFixture::installTestSound() {
    const QString built = QString::fromUtf8(KTVO_DEVICECHECK_TEST_SOUND);
    const QString target = CKtVoCore::instance()->getDataPath() + QStringLiteral("/audio/test.wav");
    QDir().mkpath(QFileInfo(target).path());
    QFile::remove(target);
    if (!QFile::copy(built, target)) {
        ADD_FAILURE() << "no test sound at " << built.toStdString();
        return QString();
    }
    return QFileInfo(target).absoluteFilePath();
}

CProClassDetection* DeviceCheckFixture::makeEngine(bool echo, bool inLesson, bool wait) {
    dropEngine();
    engine = std::make_unique<CProClassDetection>(echo, inLesson);
    if (wait) EXPECT_TRUE(waitInit());
    return engine.get();
}

bool DeviceCheckFixture::waitInit(int ceilingMs) {
    return waitFor([this] { return engine && ProClassDetectionTestAccess::inited(*engine); },
                   ceilingMs);
}

void DeviceCheckFixture::dropEngine() {
    engine.reset();
    drainEvents();
}

void DeviceCheckFixture::answerCredentials(const KtVoTest::HttpReply& reply, int times) {
    ASSERT_TRUE(service.addRule(KtVoTest::HttpMatch().path(credentialPath()), reply, times));
}

KtVoTest::HttpReply DeviceCheckFixture::goodCredentials(const QString& token,
                                                        const QString& channel) {
    return KtVoTest::HttpReply(200).json(QJsonObject{
        {"code", "0"},
        {"data", QJsonObject{{"appId", "echo-app-1"}, {"channel", channel}, {"token", token}}}});
}

namespace {

bool onEngineThread(const std::function<void()>& emitIt) {
    std::atomic<bool> done{false};
    if (!KtRtcTest::fireEvent([&](agora::rtc::IRtcEngineEventHandler&) {
            emitIt();
            done = true;
        }))
        return false;
    return waitFor([&] { return done.load(); });
}

}  // namespace

bool DeviceCheckFixture::fireVolume(uint uid, int volume, bool self) {
    return onEngineThread(
        [=] { emit CKtAgoraControl::instance()->sigAudioVolumeIndication(uid, volume, self); });
}

bool DeviceCheckFixture::firePicture(uint uid, const QSize& size) {
    return onEngineThread([=] {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        emit CKtAgoraControl::instance()->sigAgoraImageRender(uid, picture);
    });
}

bool DeviceCheckFixture::fireStats(int lastmileDelay, double cpuTotalUsage) {
    std::atomic<bool> done{false};
    if (!KtRtcTest::fireEvent([&](agora::rtc::IRtcEngineEventHandler& h) {
            agora::rtc::RtcStats stats;
            stats.lastmileDelay = lastmileDelay;
            stats.cpuTotalUsage = cpuTotalUsage;
            stats.rxKBitRate = 400;
            h.onRtcStats(stats);
            done = true;
        }))
        return false;
    return waitFor([&] { return done.load(); });
}

void DeviceCheckFixture::holdProbes() {
    ASSERT_TRUE(service.addRule(KtVoTest::HttpMatch().path(probePath()),
                                KtVoTest::HttpReply(200).json(QJsonObject()).hold()));
}

void DeviceCheckFixture::answerProbe(CProbeSeries* series, const KtVoCore::Request& request) {
    ASSERT_NE(series, nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(series, "onNetworkDetect", Qt::DirectConnection,
                                          Q_ARG(KtVoCore::Request, request),
                                          Q_ARG(KtVoCore::Response, KtVoCore::Response())));
}

KtVoCore::Request DeviceCheckFixture::probeRequest(const char* stamp) {
    QString url = QStringLiteral("http://127.0.0.1:9/vo-api/oauth/test?cltVersion=1.1.12&pid=x");
    if (stamp) url += QStringLiteral("&timestamp=") + QString::fromUtf8(stamp);
    url += QStringLiteral("&voSource=1040");
    return KtVoCore::Request(url, QString(), 0, KtVoCore::Request::Get);
}

// ---- EngineSignals -------------------------------------------------------------------

EngineSignals::EngineSignals(CProClassDetection* engine) {
    // Called on the thread the engine emits on, which is noted.
    const auto note = [this] {
        if (QThread::currentThread() != QCoreApplication::instance()->thread()) ++offMainThread;
    };
    QObject::connect(engine, &CProClassDetection::sigInitFinished, this, [this, note] {
        note();
        texts << QStringLiteral("init");
    });
    QObject::connect(engine, &CProClassDetection::sigDetectionFinished, this,
                     [this, note](DetectionType t, DetectionResult r) {
                         note();
                         texts << QStringLiteral("finished(%1,%2)")
                                      .arg(static_cast<int>(t))
                                      .arg(CProClassDetection::resultName(r));
                     });
    QObject::connect(engine, &CProClassDetection::sigMicVolume, this, [this, note](int v) {
        note();
        volumes << v;
    });
    QObject::connect(engine, &CProClassDetection::sigCamareImage, this,
                     [this, note](const QImage& image) {
                         note();
                         pictures << image.size();
                     });
}

}  // namespace DeviceCheckTest
