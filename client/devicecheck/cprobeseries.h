#pragma once

#include "net/request.h"
#include "net/response.h"

#include <QList>
#include <QObject>

// One series of HTTP network probes ("%1/oauth/test") as a receiver of its
// own: the owner deletes it when the series ends, and the request layer then
// drops the answer of a probe still out, so it never counts in a later
// series. Main thread.
class CProbeSeries : public QObject {
    Q_OBJECT

public:
    explicit CProbeSeries(QObject* parent = nullptr);

    // Sends one probe; false (logged) while no service object exists.
    bool send();

    // The delay of the probe whose answer sigAnswer carries, in ms: half the
    // time from its sending, by the millisecond, to now (the URL's
    // "timestamp" item, which the server reads, holds whole seconds only).
    // 0 (logged) for a probe to count as lost: a URL without a usable stamp
    // (none, no number, beyond 32 bits), an answer to no probe of this
    // series, a clock that went back, or a delay beyond int.
    int delayOf(const KtVoCore::Request& request) const;

signals:
    void sigAnswer(const KtVoCore::Request& request, const KtVoCore::Response& response);

private slots:
    void onNetworkDetect(const KtVoCore::Request& request, const KtVoCore::Response& response);

private:
    // When each probe still out was sent, oldest first: answers come in the
    // order of their probes, one out at a time.
    QList<qint64> m_sentMsecs;
    // The sending of the probe being answered; -1 outside an answer.
    qint64 m_answeredSentMsecs = -1;
};
