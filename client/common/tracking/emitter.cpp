#include "emitter.h"

#include "httpclient.h"
#include "md5digest.h"
#include "sysinfo.h"
#include "trackpayload.h"

#include "session/ktvocore.h"

#include <QDateTime>
#include <QNetworkInterface>
#include <QSysInfo>
#include <QUuid>

#include <chrono>

namespace {

std::string firstValidHardwareAddress() {
    const auto all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& iface : all) {
        if (iface.isValid()) return iface.hardwareAddress().toStdString();
    }
    return std::string();
}

}  // namespace

Emitter::Emitter(const std::string& endpoint, int postingDisabled, int batchLimit, int limit2, int limit3,
                 KtStore* store)
    : m_endpoint(endpoint),
      m_postingDisabled(postingDisabled),
      m_batchLimit(batchLimit),
      m_limit2(limit2),
      m_limit3(limit3),
      m_store(store) {
    m_sessionId = QUuid::createUuid()
                      .toString()
                      .remove(QLatin1Char('{'))
                      .remove(QLatin1Char('}'))
                      .remove(QLatin1Char('-'))
                      .toStdString();
    m_deviceId = readMachineUuid();
    m_hardwareAddress = firstValidHardwareAddress();
    if (m_deviceId.empty()) m_deviceId = Md5Digest("virsual_did|" + m_hardwareAddress).toHexString();
    m_osName = "windows";
    m_osVersion = QSysInfo::prettyProductName().toStdString();
}

Emitter::~Emitter() {
    stop();
}

std::string Emitter::readMachineUuid() {
    return machineUuidFromOutput(KtVoPlatform::SysInfo::machineUuidCommandOutput());
}

std::string Emitter::machineUuidFromOutput(const QByteArray& output) {
    const int at = output.indexOf("UUID");
    if (at < 0) return std::string();
    std::string id;
    for (char c : output.mid(at + 4)) {
        if (c == ' ' || c == '\n' || c == '\r') continue;
        id.push_back(c);
        if (id.size() == 199) break;
    }
    return id;
}

void Emitter::start() {
    std::lock_guard<std::mutex> life(m_lifecycleMutex);
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        if (m_running) return;
        m_running = true;
    }
    {
        std::lock_guard<std::mutex> lock(m_flushMutex);
        m_senderEnded = false;
    }
    m_sender = std::thread(&Emitter::run, this);
}

void Emitter::stop() {
    std::lock_guard<std::mutex> life(m_lifecycleMutex);
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        if (!m_running) return;
        m_running = false;
    }
    wakeSender();
    if (m_sender.joinable()) m_sender.join();
}

void Emitter::flush() {
    if (!isRunning()) return;
    // Only a cycle that begins after this point has seen what callers queued
    // before the flush.
    int target = 0;
    {
        std::lock_guard<std::mutex> lock(m_flushMutex);
        target = m_cyclesBegun + 1;
    }
    wakeSender();
    {
        std::unique_lock<std::mutex> lock(m_flushMutex);
        m_cycleDone.wait(lock, [&] { return m_cyclesDone >= target || m_senderEnded; });
    }
    stop();
}

bool Emitter::isRunning() const {
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_running;
}

int Emitter::completedCycles() const {
    std::lock_guard<std::mutex> lock(m_flushMutex);
    return m_cyclesDone;
}

void Emitter::setCycleWaits(int idleMs, int afterPostMs) {
    m_idleWaitMs.store(idleMs);
    m_afterPostWaitMs.store(afterPostMs);
}

void Emitter::add(TrackEvent& event) {
    fillCommonFields(event);
    m_store->addEvent(event, false);
}

void Emitter::addWithParams(TrackEvent& event, const QMap<QString, QString>& params) {
    fillCommonFields(event);
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        if (it.key() == QLatin1String("lessonId")) event.detail().lesson_id = it.value();
        event.params().insert(it.key(), it.value());
    }
    m_store->addEvent(event, false);
}

void Emitter::addImmediately(TrackEvent& event) {
    fillCommonFields(event);
    m_store->addEvent(event, true);
    if (isRunning()) wakeSender();
}

void Emitter::wakeSender() {
    // The flag outlives a notification that comes while the sender is busy, so
    // its next wait ends at once instead of sleeping the full time.
    {
        std::lock_guard<std::mutex> lock(m_waitMutex);
        m_wakePending = true;
    }
    m_wake.notify_all();
}

void Emitter::fillCommonFields(TrackEvent& event) {
    CKtVoCore* core = CKtVoCore::instance();
    const AppConfig& config = core->m_appConfig;
    const QString& ownId = core->m_loginInfo.selfUser.userId;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QString did = QString::fromStdString(m_deviceId);

    event.setCsrc(QStringLiteral("pc"));
    event.setAppv(config.version);
    event.setTime(now);
    event.setSytime(now);
    event.setP_time(now);
    event.setDid(did);
    event.setCounter(m_counter.fetch_add(1));
    event.setSid(QString::fromStdString(m_sessionId));

    TrackEventDetail& d = event.detail();
    d.event_code = event.eid();
    d.is_vo_event = QStringLiteral("0000");
    d.cltVersion = config.version;
    d.deviceInformation = QString::fromStdString(m_osName);
    d.clientSystemVersion = QString::fromStdString(m_osVersion);
    if (d.vo_biz_type.isEmpty()) d.vo_biz_type = QStringLiteral("0001");
    d.push_source_type = QStringLiteral("pc");
    d.vosource = core->isSelfStudent() ? config.trackStudentSource : config.trackTeacherSource;
    d.device_id = QString::fromStdString(m_hardwareAddress);
    d.user_id = ownId;
    if (d.lesson_id.isEmpty()) d.lesson_id = QString::number(static_cast<uint>(core->m_courseInfo.lessonId));
    if (d.class_id.isEmpty()) d.class_id = QString::number(static_cast<uint>(core->m_courseInfo.classId));
    d.channelcode = config.trackChannelCode;

    QString role = QStringLiteral("student");
    if (core->isSelfTeacher())
        role = QStringLiteral("teacher");
    else if (core->isSelfTutor())
        role = QStringLiteral("TUTOR");
    event.setRole(role);
    d.role = role;

    event.setTt(2);
    event.setTv(QStringLiteral("1.0.1"));
    event.setUid(ownId);
    event.setCtid(QString::fromStdString(
        Md5Digest(QString::number(now).toStdString() + "|" + did.toStdString()).toHexString()));
}

void Emitter::run() {
    for (;;) {
        int cycle = 0;
        {
            std::lock_guard<std::mutex> lock(m_flushMutex);
            cycle = ++m_cyclesBegun;
        }
        QList<TrackEventNode> copies;
        m_store->takeAll(copies);
        int waitMs = m_idleWaitMs.load();
        if (!copies.isEmpty()) {
            QList<SyncRequestResult> results;
            postEvents(copies, results);
            QList<int> rowIds;
            for (const SyncRequestResult& r : qAsConst(results)) rowIds += r.rowIds;
            if (!rowIds.isEmpty()) m_store->clearNodesByIds(rowIds, results.last().success);
            waitMs = m_afterPostWaitMs.load();
        }
        {
            std::lock_guard<std::mutex> lock(m_flushMutex);
            m_cyclesDone = cycle;
        }
        m_cycleDone.notify_all();
        {
            std::unique_lock<std::mutex> lock(m_waitMutex);
            m_wake.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return m_wakePending; });
            m_wakePending = false;
        }
        if (!isRunning()) break;
    }
    {
        std::lock_guard<std::mutex> lock(m_flushMutex);
        m_senderEnded = true;
    }
    m_cycleDone.notify_all();
}

void Emitter::postEvents(const QList<TrackEventNode>& copies, QList<SyncRequestResult>& results) {
    if (m_postingDisabled != 0) return;
    QList<int> rowIds;
    for (const TrackEventNode& node : copies) rowIds.append(node.rowId);
    const QByteArray body = buildTrackPayload(copies).toUtf8();
    results.append(HttpClient::syncRequest(QString::fromStdString(m_endpoint), QStringLiteral("POST"), body, rowIds));
}
