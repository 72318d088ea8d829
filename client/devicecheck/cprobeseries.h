#pragma once

#include "net/request.h"
#include "net/response.h"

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

    // The delay of an answered probe in ms: half the time from the whole
    // second in its URL's "timestamp" to now. 0 (logged) for a probe to count
    // as lost: no stamp, a stamp that is no number, one from the future, or a
    // delay beyond int.
    static int delayOf(const KtVoCore::Request& request);

signals:
    void sigAnswer(const KtVoCore::Request& request, const KtVoCore::Response& response);

private slots:
    void onNetworkDetect(const KtVoCore::Request& request, const KtVoCore::Response& response);
};
