#pragma once

#include "trackevent.h"

#include <QMap>
#include <QString>
#include <QtGlobal>

#include <functional>

class Emitter;

// The client's one entry point for analytics events. Calls are made on the
// main thread, except the crash report and its flush(). Nothing is reported
// back to callers; before init() events are dropped.
class CTrackReporter {
public:
    static CTrackReporter* instance();

    // The client uses instance(); tests may own a reporter of their own.
    CTrackReporter();
    ~CTrackReporter();
    CTrackReporter(const CTrackReporter&) = delete;
    CTrackReporter& operator=(const CTrackReporter&) = delete;

    // productId is stamped as "aid" on every event; secondaryId is kept only.
    // Copies the tracker address from the session and starts the sender.
    void init(const QString& productId, const QString& secondaryId);
    void start();
    void stop();
    // Posts what is queued, then stops the sender; safe from the crash thread.
    void flush();

    void track(const QString& eventId, const QString& kindCode);
    // Values may ask for a JSON type: "json_int|12", "jsonbool|true", "jsonbool|false".
    void trackWithParams(const QString& eventId, const QMap<QString, QString>& params, const QString& kindCode);
    // Queued ahead of everything and sent at once.
    void trackNow(TrackEvent event);
    // An event described by a web page as a JSON object text.
    void trackWebEvent(const QString& jsonText);
    // Stage 0 audio started, 1 video started, 2 audio succeeded, 3 video
    // succeeded; 2 and 3 report the time since the matching start.
    void trackMediaTiming(int userId, int stage);

    Emitter* emitter() const { return m_emitter; }
    // Test seam: the clock of the media timings, in ms since the epoch.
    void setClock(std::function<qint64()> clock);

private:
    QString m_endpoint;
    QString m_productId;
    QString m_secondaryId;
    Emitter* m_emitter = nullptr;
    std::function<qint64()> m_clock;
};
