#include "cproclassdetection.h"

#include "api/ktnetworkrequest.h"
#include "cktagoracontrol.h"
#include "cprobeseries.h"
#include "cpuinfo.h"
#include "detectpageparts.h"
#include "memoryinfo.h"
#include "net/logredaction.h"
#include "net/networkdetection.h"
#include "records/ktglobal.h"
#include "session/ktvocore.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kRequestGuardMs = 3000;
constexpr int kFixedInitDelayMs = 100;
constexpr int kCheckWindowMs = 5000;
// Replies to probe 1 to 10 count; probe 0 warms the connection up.
constexpr int kCountedProbes = 10;
// A credential reply is a few hundred bytes; anything this large is no reply of ours.
constexpr qint64 kMaxCredentialReplyBytes = 64 * 1024;
constexpr int kLoggedBodyChars = 2000;

struct DetectionLimits {
    int cpu;
    int ram;
    int delay;
};

// Per role (teacher or anybody else), in a lesson or before it.
constexpr DetectionLimits kTeacherInLesson{89, 600, 100};
constexpr DetectionLimits kTeacherBeforeLesson{65, 900, 100};
constexpr DetectionLimits kOthersInLesson{89, 400, 100};
constexpr DetectionLimits kOthersBeforeLesson{70, 700, 100};

bool validType(DetectionType dType) {
    const int type = static_cast<int>(dType);
    return type >= 0 && type <= static_cast<int>(DetectionType::NETWORK);
}

// A limit as a whole number from 0 to the largest int; anything else keeps
// the built-in value.
int readLimit(const QJsonObject& block, const QString& key, int fallback) {
    const QJsonValue value = block.value(key);
    if (value.isUndefined()) return fallback;
    const double number = value.toDouble(-1.0);
    if (!value.isDouble() || !std::isfinite(number) || number < 0.0 ||
        number > std::numeric_limits<int>::max() || std::floor(number) != number) {
        qWarning().noquote() << "ProClassDetection: device check limit" << key << "is no whole"
                             << "number from 0 up:"
                             << QString::fromUtf8(QJsonDocument(QJsonObject{{key, value}})
                                                      .toJson(QJsonDocument::Compact))
                                    .left(200)
                             << "- the built-in" << fallback << "is used";
        return fallback;
    }
    return static_cast<int>(number);
}

QJsonObject memberObject(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    if (!value.isUndefined() && !value.isObject())
        qWarning().noquote() << "ProClassDetection: device check limit" << key
                             << "is no object, the built-in limits are used";
    return value.toObject();
}

// A member as text: strings as they are, numbers and flags written out.
QString jsonText(const QJsonValue& value) {
    return value.isObject() || value.isArray() ? QString() : value.toVariant().toString();
}

// The reply body for the log: the value of "token" left out, and cut short.
QString loggableBody(const QByteArray& body) {
    static const QRegularExpression token(
        QStringLiteral(R"(("token"\s*:\s*)("(?:[^"\\]|\\.)*"|[^,}\]\s]+))"));
    QString text = KtVoCore::redactAccessToken(QString::fromUtf8(body));
    text.replace(token, QStringLiteral("\\1\"\""));
    if (text.size() > kLoggedBodyChars)
        text =
            text.left(kLoggedBodyChars) + QStringLiteral("... (%1 bytes in all)").arg(body.size());
    return text;
}

// A single-shot timer of the engine; precise, as its limits are read as given.
QTimer* singleShotTimer(QObject* owner, int ms) {
    auto* timer = new QTimer(owner);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(ms);
    return timer;
}

}  // namespace

void registerDetectionMetaTypes() {
    qRegisterMetaType<DetectionType>("DetectionType");
    qRegisterMetaType<DetectionResult>("DetectionResult");
}

CProClassDetection::CProClassDetection(bool bEchoTest, bool bZuvevozg, QObject* parent)
    : QObject(parent), m_bZuvevozg(bZuvevozg), m_bEchoTest(bEchoTest) {
    m_results.fill(DetectionResult::DEFAULT);
    registerDetectionMetaTypes();
    loadThresholds();
    qDebug().nospace() << "ProClassDetection: start proclass datection:bEchoTest " << m_bEchoTest
                       << " bZuvevozg:" << m_bZuvevozg;
    if (!m_bEchoTest) {
        QTimer::singleShot(kFixedInitDelayMs, this, [this] { initDetection(); });
        return;
    }
    m_requestTimer = singleShotTimer(this, kRequestGuardMs);
    connect(m_requestTimer, &QTimer::timeout, this, &CProClassDetection::onRequestTimeout);
    if (CKtNetworkRequest* api = CKtNetworkRequest::instance())
        api->getAgoraPreClassDetectionAppid(this, SLOT(onGetAgoraPreClassDetectionAppidFinished()));
    else
        qWarning() << "ProClassDetection: no service object, no echo-test credentials asked";
    m_requestTimer->start();
}

CProClassDetection::~CProClassDetection() {
    quitDetection();
}

void CProClassDetection::loadThresholds() {
    CKtVoCore* core = CKtVoCore::instance();
    const bool teacher = core->isSelfTeacher();
    DetectionLimits limits = teacher ? (m_bZuvevozg ? kTeacherInLesson : kTeacherBeforeLesson)
                                     : (m_bZuvevozg ? kOthersInLesson : kOthersBeforeLesson);
    const QString text = core->m_appConfig.serverConfig.deviceDetectionLimit;
    if (!text.isEmpty()) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
        if (!doc.isObject()) {
            qWarning().noquote() << "ProClassDetection: device check limits are no JSON object ("
                                 << (doc.isNull() ? error.errorString()
                                                  : QStringLiteral("not an object"))
                                 << "), the built-in limits are used:" << text.left(200);
        } else {
            const QJsonObject role =
                memberObject(doc.object(), teacher ? QStringLiteral("teacherLimit")
                                                   : QStringLiteral("studentLimit"));
            const QJsonObject block = memberObject(
                role, m_bZuvevozg ? QStringLiteral("zuvevozg") : QStringLiteral("proClass"));
            limits.cpu = readLimit(block, QStringLiteral("cpu"), limits.cpu);
            limits.ram = readLimit(block, QStringLiteral("ram"), limits.ram);
            limits.delay = readLimit(block, QStringLiteral("delay"), limits.delay);
        }
    }
    m_cpuLimit = limits.cpu;
    m_ramLimit = limits.ram;
    m_delayLimit = limits.delay;
    qDebug().nospace() << "ProClassDetection: limits cpu:" << m_cpuLimit << " ram:" << m_ramLimit
                       << " delay:" << m_delayLimit;
}

// ---- Initialisation -----------------------------------------------------------------

void CProClassDetection::onGetAgoraPreClassDetectionAppidFinished() {
    if (m_requestTimer) m_requestTimer->stop();
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply) {
        initDetection();
        return;
    }
    // Ours to release, whatever it holds.
    reply->deleteLater();
    if (m_bInited) {
        qDebug() << "ProClassDetection: echo-test credentials after the guard, ignored";
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        qWarning().noquote() << "ProClassDetection: echo-test credentials failed:"
                             << KtVoCore::redactAccessToken(reply->errorString());
        initDetection();
        return;
    }
    const qint64 size = reply->bytesAvailable();
    if (size > kMaxCredentialReplyBytes) {
        qWarning() << "ProClassDetection: echo-test credential reply of" << size
                   << "bytes is too large, not read";
        initDetection();
        return;
    }
    const QByteArray body = reply->readAll();
    qDebug().noquote() << "ProClassDetection: onGetAgoraPreClassDetectionAppidFinished:"
                       << loggableBody(body);
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    const QJsonObject object = doc.object();
    const QString code = jsonText(object.value(QStringLiteral("code")));
    if (!doc.isObject() || !object.contains(QStringLiteral("code")) || code != QLatin1String("0") ||
        !object.contains(QStringLiteral("data"))) {
        qWarning().noquote() << "ProClassDetection: no echo-test credentials in the reply"
                             << (doc.isObject() ? QStringLiteral("(code \"%1\")").arg(code.left(40))
                                                : QStringLiteral("(no JSON object)"));
    } else {
        const QJsonObject data = object.value(QStringLiteral("data")).toObject();
        m_echoRoom.uid = 0;
        m_echoRoom.appId = jsonText(data.value(QStringLiteral("appId")));
        m_echoRoom.reservedText = jsonText(data.value(QStringLiteral("channel")));
        m_echoRoom.token = jsonText(data.value(QStringLiteral("token")));
    }
    initDetection();
}

void CProClassDetection::onRequestTimeout() {
    initDetection();
}

void CProClassDetection::initDetection() {
    if (m_bInited) return;
    if (m_requestTimer) m_requestTimer->stop();
    m_bEchoTest = !m_echoRoom.appId.isEmpty() && !m_echoRoom.reservedText.isEmpty() &&
                  !m_echoRoom.token.isEmpty();
    CKtAgoraControl* bridge = CKtAgoraControl::instance();
    bridge->initAgoraSDK(m_echoRoom.appId, false);
    if (m_bEchoTest) {
        m_bEchoTest = bridge->startVideoEchoTest(m_echoRoom.token, m_echoRoom.reservedText);
        if (m_bEchoTest)
            bridge->adjustPlaybackSignalVolume(0);
        else
            bridge->stopVideoEchoTest();
    }
    if (CKtVoCore::instance()->isSelfStudent() && (m_bEchoTest || m_bZuvevozg))
        bridge->tempSwitchBroadcaster();
    m_bInited = true;
    qDebug().nospace() << "ProClassDetection: initDetection bUseAgoraEchoTest:" << m_bEchoTest;
    emit sigInitFinished();
}

void CProClassDetection::quitDetection() {
    qDebug().nospace() << "ProClassDetection: quitDetection:" << m_bInited;
    if (!m_bInited) return;
    m_bInited = false;
    deleteSamplers();
    endProbeSeries();
    CKtAgoraControl* bridge = CKtAgoraControl::instance();
    if (CKtVoCore::instance()->isSelfStudent() && (m_bEchoTest || m_bZuvevozg))
        bridge->recoveryBeforeRole();
    if (m_bEchoTest) {
        // The test sound loops until stopped; it must not play on into the lesson.
        if (m_bMixingTestSound)
            bridge->onMediaControl(KtGlobal::MediaAction::MIXING_STOP, QString(), 0);
        m_bMixingTestSound = false;
        bridge->stopVideoEchoTest();
        bridge->adjustPlaybackSignalVolume(100);
    } else {
        bridge->stopMicroPhoneDetect();
        bridge->stopSpeakerDetect();
        bridge->stopCameraDetect();
    }
}

// ---- Checks -------------------------------------------------------------------------

void CProClassDetection::startDetection(DetectionType dType) {
    qDebug().nospace() << "ProClassDetection: startDetection type:" << static_cast<int>(dType);
    if (!m_bInited || !validType(dType) || result(dType) == DetectionResult::DETECTING) return;
    result(dType) = DetectionResult::DETECTING;
    CKtAgoraControl* bridge = CKtAgoraControl::instance();
    // Unique connections: a check run again must not handle each report twice.
    switch (dType) {
        case DetectionType::PERFORMANCE:
            m_maxCpuRatio = 0.0;
            if (!m_cpuTimer) {
                m_cpuTimer = singleShotTimer(this, kCheckWindowMs);
                connect(m_cpuTimer, &QTimer::timeout, this,
                        &CProClassDetection::onDetectionCPUTimeout);
            }
            if (m_bEchoTest) {
                connect(bridge, &CKtAgoraControl::sigAgoraCPUTotalUsage, this,
                        &CProClassDetection::onCPUTotalUsage, Qt::UniqueConnection);
            } else if (!m_cpuInfo) {
                m_cpuInfo = new CPUInfo(this);
                connect(m_cpuInfo, &CPUInfo::sigSendCPUInfo, this,
                        &CProClassDetection::onUpdateCPUInfo);
            }
            if (!m_memoryInfo) {
                m_memoryInfo = new MemoryInfo(this);
                connect(m_memoryInfo, &MemoryInfo::sigSendMemoryInfo, this,
                        &CProClassDetection::onUpdateMemInfo);
            }
            m_cpuTimer->start();
            break;
        case DetectionType::MIC:
            m_maxMicVolume = 0;
            connect(bridge, &CKtAgoraControl::sigAudioVolumeIndication, this,
                    &CProClassDetection::onAudioVolumeIndication, Qt::UniqueConnection);
            if (!m_bEchoTest) bridge->startMicrophoneDetect();
            break;
        case DetectionType::LOUDSPEAKER:
            if (m_bEchoTest) {
                bridge->startAudioMixing(DetectPageParts::testSoundPath("ProClassDetection"), -1);
                m_bMixingTestSound = true;
            } else {
                bridge->startSpeakerDetect(DetectPageParts::testSoundPath("ProClassDetection"));
            }
            break;
        case DetectionType::CAMERA:
            connect(bridge, &CKtAgoraControl::sigAgoraImageRender, this,
                    &CProClassDetection::onAgoraImageRender, Qt::UniqueConnection);
            if (!m_bZuvevozg) bridge->setPreviewSelf(true);
            if (!m_bEchoTest) bridge->startCameraDetect(nullptr);
            break;
        case DetectionType::HANDWRITING:
            break;
        case DetectionType::NETWORK:
            if (!m_networkTimer) {
                m_networkTimer = singleShotTimer(this, kCheckWindowMs);
                connect(m_networkTimer, &QTimer::timeout, this,
                        &CProClassDetection::onDetectionNetworkTimeout);
            }
            if (m_bEchoTest)
                connect(bridge, &CKtAgoraControl::sigLastmileDelay, this,
                        &CProClassDetection::onLastmileDelay, Qt::UniqueConnection);
            else
                startProbeSeries();
            m_networkTimer->start();
            break;
    }
}

void CProClassDetection::stopDetection(DetectionType dType) {
    qDebug().nospace() << "ProClassDetection: stopDetection type:" << static_cast<int>(dType);
    if (!m_bInited) return;
    CKtAgoraControl* bridge = CKtAgoraControl::instance();
    switch (dType) {
        case DetectionType::PERFORMANCE:
            if (m_bEchoTest)
                disconnect(bridge, &CKtAgoraControl::sigAgoraCPUTotalUsage, this,
                           &CProClassDetection::onCPUTotalUsage);
            deleteSamplers();
            break;
        case DetectionType::MIC:
            disconnect(bridge, &CKtAgoraControl::sigAudioVolumeIndication, this,
                       &CProClassDetection::onAudioVolumeIndication);
            if (!m_bEchoTest) bridge->stopMicroPhoneDetect();
            break;
        case DetectionType::LOUDSPEAKER:
            if (m_bEchoTest) {
                bridge->onMediaControl(KtGlobal::MediaAction::MIXING_STOP, QString(), 0);
                m_bMixingTestSound = false;
            } else {
                bridge->stopSpeakerDetect();
            }
            break;
        case DetectionType::CAMERA:
            disconnect(bridge, &CKtAgoraControl::sigAgoraImageRender, this,
                       &CProClassDetection::onAgoraImageRender);
            if (!m_bZuvevozg) bridge->setPreviewSelf(false);
            if (!m_bEchoTest) bridge->stopCameraDetect();
            break;
        case DetectionType::HANDWRITING:
            break;
        case DetectionType::NETWORK:
            if (m_bEchoTest)
                disconnect(bridge, &CKtAgoraControl::sigLastmileDelay, this,
                           &CProClassDetection::onLastmileDelay);
            break;
    }
}

void CProClassDetection::setDetectionResult(DetectionType dType, DetectionResult dResult) {
    if (validType(dType)) result(dType) = dResult;
}

DetectionResult CProClassDetection::getDetectionResult(DetectionType dType) const {
    return validType(dType) ? m_results[static_cast<int>(dType)] : DetectionResult::DEFAULT;
}

void CProClassDetection::deleteSamplers() {
    delete m_cpuInfo;
    m_cpuInfo = nullptr;
    delete m_memoryInfo;
    m_memoryInfo = nullptr;
}

// ---- Performance ----------------------------------------------------------------------

void CProClassDetection::onUpdateCPUInfo(QString value) {
    if (value.isEmpty()) return;
    bool ok = false;
    const double usage = value.toDouble(&ok);
    if (!ok) {
        qWarning().noquote() << "ProClassDetection: CPU reading is no number:" << value.left(40);
        return;
    }
    onCPUTotalUsage(usage);
}

void CProClassDetection::onCPUTotalUsage(double usage) {
    if (result(DetectionType::PERFORMANCE) != DetectionResult::DETECTING) return;
    if (!std::isfinite(usage) || usage < 0.0 || usage > 100.0) {
        qWarning() << "ProClassDetection: CPU load" << usage << "% is no load, ignored";
        return;
    }
    m_maxCpuRatio = std::max(m_maxCpuRatio, usage);
    qDebug().nospace() << "cpu ratio:" << usage << " dMaxCpuRatio:" << m_maxCpuRatio;
}

void CProClassDetection::onUpdateMemInfo(QString value) {
    if (value.isEmpty()) return;
    qDebug().noquote() << "free memory:" << value.left(40);
    bool ok = false;
    const double gib = value.toDouble(&ok);
    const double thousandths = gib * 1000.0;
    if (!ok || !std::isfinite(thousandths) || thousandths < 0.0 ||
        thousandths > std::numeric_limits<int>::max()) {
        qWarning().noquote() << "ProClassDetection: free memory reading is no amount:"
                             << value.left(40) << "- kept" << m_freeRam;
        return;
    }
    m_freeRam = static_cast<int>(thousandths);
}

void CProClassDetection::onDetectionCPUTimeout() {
    qDebug().nospace() << "detection performance finished ,cpu:" << m_maxCpuRatio
                       << " memory:" << m_freeRam;
    const bool cpuHigh = m_maxCpuRatio > m_cpuLimit;
    const bool ramLow = m_freeRam < m_ramLimit;
    DetectionResult& r = result(DetectionType::PERFORMANCE);
    if (cpuHigh && ramLow)
        r = DetectionResult::PROBLEM_CPU_RAM;
    else if (cpuHigh)
        r = DetectionResult::CPU_HIGH;
    else if (ramLow)
        r = DetectionResult::RAM_LOW;
    else
        r = DetectionResult::WELL;
    const DetectionResult decided = r;
    stopDetection(DetectionType::PERFORMANCE);
    emit sigDetectionFinished(DetectionType::PERFORMANCE, decided);
}

// ---- Network --------------------------------------------------------------------------

void CProClassDetection::onLastmileDelay(int lastmileDelay) {
    qDebug().nospace() << "onLastmileDelay:" << lastmileDelay << " maxDelay:" << m_maxLastmileDelay;
    m_maxLastmileDelay = std::max(m_maxLastmileDelay, lastmileDelay);
}

void CProClassDetection::startProbeSeries() {
    endProbeSeries();
    m_probeCount = 0;
    m_probeDelays.clear();
    m_probeSeries = new CProbeSeries(this);
    connect(m_probeSeries, &CProbeSeries::sigAnswer, this, &CProClassDetection::onNetworkDetect);
    sendProbe();
}

// Called from the series' own answer as well: it goes once control is back
// in the event loop, and hears nothing more from here on.
void CProClassDetection::endProbeSeries() {
    if (!m_probeSeries) return;
    m_probeSeries->disconnect(this);
    m_probeSeries->deleteLater();
    m_probeSeries = nullptr;
}

void CProClassDetection::sendProbe() {
    if (m_probeSeries) m_probeSeries->send();
}

void CProClassDetection::onNetworkDetect(const KtVoCore::Request& request,
                                         const KtVoCore::Response& response) {
    Q_UNUSED(response);  // a failed probe counts like any other
    if (result(DetectionType::NETWORK) != DetectionResult::DETECTING) {
        endProbeSeries();
        return;
    }
    const int delay = m_probeSeries ? m_probeSeries->delayOf(request) : 0;
    if (m_probeCount >= 1 && m_probeCount <= kCountedProbes && delay != 0)
        m_probeDelays.append(delay);
    ++m_probeCount;
    if (m_probeCount <= kCountedProbes) {
        sendProbe();
        return;
    }
    const int n = m_probeDelays.size();
    qint64 sum = 0;
    for (int d : qAsConst(m_probeDelays)) sum += d;
    // With no delay collected nothing was measured: the delay reads 0 and
    // the loss of 100 % decides.
    const double average = n > 0 ? static_cast<double>(sum) / n : 0.0;
    const int loss = (kCountedProbes - n) * 100 / kCountedProbes;
    m_networkDelay = static_cast<int>(average);
    result(DetectionType::NETWORK) =
        loss > 20 || average > 400.0 ? DetectionResult::BAD_NETWORK : DetectionResult::WELL;
    qDebug().nospace() << "ProClassDetection: network probes: " << n << " delays, average "
                       << average << " ms, loss " << loss << "%";
    m_probeDelays.clear();
    m_probeCount = 0;
    onDetectionNetworkTimeout();
}

void CProClassDetection::onDetectionNetworkTimeout() {
    if (m_networkTimer) m_networkTimer->stop();
    // Answers of a probe still out belong to no run from here on.
    endProbeSeries();
    DetectionResult& r = result(DetectionType::NETWORK);
    if (r == DetectionResult::DETECTING)
        r = m_maxLastmileDelay > m_delayLimit ? DetectionResult::BAD_NETWORK
                                              : DetectionResult::WELL;
    if (!CNetworkDetection::instance()->getCurNetworkStatus()) r = DetectionResult::NO_NETWORK;
    const DetectionResult decided = r;
    qDebug().noquote() << "detection network finished,result:" << resultName(decided);
    stopDetection(DetectionType::NETWORK);
    emit sigDetectionFinished(DetectionType::NETWORK, decided);
}

// ---- Live feeds -----------------------------------------------------------------------

void CProClassDetection::onAudioVolumeIndication(quint32 userId, int volume, bool bSelf) {
    Q_UNUSED(userId);
    if (!bSelf) return;
    m_maxMicVolume = std::max(m_maxMicVolume, volume);
    emit sigMicVolume(volume);
}

void CProClassDetection::onAgoraImageRender(uint uid, QImage image) {
    if (m_bZuvevozg) {
        if (CKtVoCore::instance()->isSelf(QString::number(uid))) emit sigCamareImage(image);
        return;
    }
    if (!m_bEchoTest || uid == 0) emit sigCamareImage(image);
}

// ---- Report ---------------------------------------------------------------------------

void CProClassDetection::fillReportParams(QMap<QString, QString>& params) const {
    static const char* const keys[] = {"result_performance", "result_mic",
                                       "result_loudspeaker", "result_camera",
                                       "result_handwriting", "result_network"};
    params.insert(QStringLiteral("detection_type"),
                  m_bEchoTest ? QStringLiteral("echo") : QStringLiteral("fixed"));
    params.insert(QStringLiteral("is_zuvevozg"),
                  m_bZuvevozg ? QStringLiteral("true") : QStringLiteral("false"));
    for (int i = 0; i < int(m_results.size()); ++i)
        params.insert(QString::fromLatin1(keys[i]), resultName(m_results[i]));
    params.insert(QStringLiteral("free_ram"), QString::number(m_freeRam));
    params.insert(QStringLiteral("max_mic_volume"), QString::number(m_maxMicVolume));
    params.insert(QStringLiteral("network_delay"), QString::number(m_networkDelay));
    params.insert(QStringLiteral("max_cpu_ratio"), QString::number(m_maxCpuRatio, 'g', 6));
}

QString CProClassDetection::resultName(DetectionResult dResult) {
    switch (dResult) {
        case DetectionResult::DETECTING:
            return QStringLiteral("detecting");
        case DetectionResult::WELL:
            return QStringLiteral("well");
        case DetectionResult::PROBLEM:
            return QStringLiteral("problem");
        case DetectionResult::CPU_HIGH:
            return QStringLiteral("cpu_high");
        case DetectionResult::RAM_LOW:
            return QStringLiteral("ram_low");
        case DetectionResult::PROBLEM_CPU_RAM:
            return QStringLiteral("problem_cpu_ram");
        case DetectionResult::NO_NETWORK:
            return QStringLiteral("no_network");
        case DetectionResult::BAD_NETWORK:
            return QStringLiteral("bad_network");
        case DetectionResult::DEFAULT:
            break;
    }
    return QStringLiteral("default");
}
