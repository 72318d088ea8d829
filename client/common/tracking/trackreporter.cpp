/*
 * The entry point for reporting events: each track function fills a TrackEvent, stamps it with the
 * product id and hands it to the one Emitter, which is created on the first start(). Until then
 * events are dropped without notice, so init() has to come first. Media timing differs in that it
 * keeps start times per user in the core's track info and reports only when a success stage
 * arrives.
 */
#include "trackreporter.h"

#include "emitter.h"
#include "ktstore.h"

#include "session/ktvocore.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

CTrackReporter* CTrackReporter::instance() {
    static CTrackReporter reporter;
    return &reporter;
}

CTrackReporter::CTrackReporter() : m_clock([] { return QDateTime::currentMSecsSinceEpoch(); }) {
    // The sender works on the store until the emitter is gone: make the store
    // first so that it is destroyed after us at exit.
    KtStore::instance();
}

CTrackReporter::~CTrackReporter() {
    delete m_emitter;
}

void CTrackReporter::init(const QString& productId, const QString& secondaryId) {
    m_productId = productId;
    m_secondaryId = secondaryId;
    // The endpoint has to be in place before start(), because the emitter takes it in its
    // constructor.
    m_endpoint = CKtVoCore::instance()->m_appConfig.urls.trackerUrl;
    start();
}

void CTrackReporter::start() {
    // The emitter is made once and kept through stop(), so a later start() works on the same
    // object with the endpoint it was built with.
    if (!m_emitter) m_emitter = new Emitter(m_endpoint.toStdString(), 0, 20, 5000, 52000);
    m_emitter->start();
}

void CTrackReporter::stop() {
    if (m_emitter) m_emitter->stop();
}

void CTrackReporter::flush() {
    if (m_emitter) m_emitter->flush();
}

void CTrackReporter::track(const QString& eventId, const QString& kindCode) {
    TrackEvent event;
    event.setEid(eventId);
    event.detail().event_large_type = kindCode;
    event.setAid(m_productId);
    if (m_emitter) m_emitter->add(event);
}

void CTrackReporter::trackWithParams(const QString& eventId, const QMap<QString, QString>& params,
                                     const QString& kindCode) {
    TrackEvent event;
    event.setEid(eventId);
    event.detail().event_large_type = kindCode;
    event.setAid(m_productId);
    if (m_emitter) m_emitter->addWithParams(event, params);
}

// Taking the event by value lets the product id be set without touching the caller's copy; an aid
// set by the caller is overwritten.
void CTrackReporter::trackNow(TrackEvent event) {
    event.setAid(m_productId);
    if (m_emitter) m_emitter->addImmediately(event);
}

void CTrackReporter::trackWebEvent(const QString& jsonText) {
    const QJsonDocument doc = QJsonDocument::fromJson(jsonText.toUtf8());
    // Text that does not parse, or whose top level is an array, is ignored. A missing key leaves
    // the field at its default, and a value that is not a JSON string becomes an empty string.
    if (!doc.isObject()) return;
    const QJsonObject o = doc.object();

    TrackEvent event;
    TrackEventDetail& d = event.detail();
    if (o.contains("eventId")) event.setEid(o.value("eventId").toString());
    if (o.contains("eventParam")) event.setParamText(o.value("eventParam").toString());
    if (o.contains("eventLargeType")) d.event_large_type = o.value("eventLargeType").toString();
    // Absent or not a JSON boolean counts as false, so the text "true" does not take the immediate
    // path.
    const bool immediately = o.value("immediately").toBool();
    if (o.contains("parentEventId")) d.parent_event_id = o.value("parentEventId").toString();
    if (o.contains("classId")) d.class_id = o.value("classId").toString();
    if (o.contains("lessonId")) d.lesson_id = o.value("lessonId").toString();
    if (o.contains("extentionKey") && o.contains("extentionValue")) {
        event.setExtentionKey(o.value("extentionKey").toString());
        event.setExtentionValue(o.value("extentionValue").toString());
    }

    if (immediately) {
        trackNow(event);
        return;
    }
    event.setAid(m_productId);
    if (m_emitter) m_emitter->add(event);
}

// Stages 0 and 1 mark the start of audio and video, 2 and 3 their success; other stages send
// nothing.
void CTrackReporter::trackMediaTiming(int userId, int stage) {
    // Real-time uids are unsigned 32-bit; the signal carries them as int.
    const uint uid = static_cast<uint>(userId);
    const qint64 now = m_clock();
    QMap<uint, AgoraStaticInfo>& times = CKtVoCore::instance()->m_trackInfo.streamTimes;
    auto it = times.find(uid);
    // First call for this uid: only a start stage records a time, and no event goes out whatever
    // the stage.
    if (it == times.end()) {
        AgoraStaticInfo info;
        if (stage == 0) info.audioStartMs = now;
        if (stage == 1) info.videoStartMs = now;
        times.insert(uid, info);
        return;
    }

    // A reference into the map, so the times written below are still there at the next call.
    AgoraStaticInfo& info = it.value();
    // The unsigned form is what gets compared and sent: a userId of -1 appears as "4294967295".
    const QString uidText = QString::number(uid);
    const bool own = uidText == CKtVoCore::instance()->m_loginInfo.selfUser.userId;
    int elapsed = 0;
    QString eventId;
    switch (stage) {
    case 0:
        info.audioStartMs = now;
        return;
    case 1:
        info.videoStartMs = now;
        return;
    case 2:
        info.audioSuccessMs = now;
        // A start at 1000 and a success at 1350 give 350 ms. The start time is kept, so another
        // success without a new start is measured from the same point.
        elapsed = static_cast<int>(info.audioSuccessMs - info.audioStartMs);
        eventId = own ? QStringLiteral("audio_push_success") : QStringLiteral("audio_pull_success");
        break;
    case 3:
        info.videoSuccessMs = now;
        elapsed = static_cast<int>(info.videoSuccessMs - info.videoStartMs);
        eventId = own ? QStringLiteral("video_push_success") : QStringLiteral("video_pull_success");
        break;
    default:
        return;
    }
    // Neither value has a json_int marker, so typedValue() in the payload builder treats such text
    // as strings.
    trackWithParams(eventId, {{"time", QString::number(elapsed)}, {"uid", uidText}}, QStringLiteral("0090"));
}

void CTrackReporter::setClock(std::function<qint64()> clock) {
    // An empty function restores the system clock; stored as it is, it would throw when
    // trackMediaTiming() calls it.
    m_clock = clock ? std::move(clock) : [] { return QDateTime::currentMSecsSinceEpoch(); };
}
