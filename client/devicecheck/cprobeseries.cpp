#include "cprobeseries.h"

#include "api/ktnetworkrequest.h"
#include "net/logredaction.h"
#include "shellutils.h"

#include <QDebug>

#include <limits>

namespace {

// Enough of a probe's URL to tell which one it was.
QString probeUrlText(const KtVoCore::Request& request) {
    return KtVoCore::redactAccessToken(request.url()).left(300);
}

}  // namespace

CProbeSeries::CProbeSeries(QObject* parent) : QObject(parent) {}

bool CProbeSeries::send() {
    CKtNetworkRequest* api = CKtNetworkRequest::instance();
    if (!api) {
        qWarning() << "CProbeSeries: no service object, network probe not sent";
        return false;
    }
    m_sentMsecs.append(currentEpochMsecs());
    api->getNetworkState(this, SLOT(onNetworkDetect(KtVoCore::Request, KtVoCore::Response)));
    return true;
}

int CProbeSeries::delayOf(const KtVoCore::Request& request) const {
    const qint64 stamp = timestampFromQuery(request.url());
    if (stamp <= 0 || stamp > static_cast<qint64>(std::numeric_limits<uint>::max())) {
        qWarning().noquote() << "CProbeSeries: probe without a usable timestamp, counted as lost:"
                             << probeUrlText(request);
        return 0;
    }
    if (m_answeredSentMsecs < 0) {
        qWarning().noquote() << "CProbeSeries: an answer to no probe of this series, counted as lost:"
                             << probeUrlText(request);
        return 0;
    }
    const qint64 delay = halfElapsedMsecsSince(m_answeredSentMsecs);
    if (delay < 0) {
        qWarning().noquote() << "CProbeSeries: probe answered before it was sent (the clock went back), counted as lost:"
                             << probeUrlText(request);
        return 0;
    }
    if (delay > std::numeric_limits<int>::max()) {
        qWarning().noquote() << "CProbeSeries: probe delay" << delay
                             << "ms out of range, counted as lost:" << probeUrlText(request);
        return 0;
    }
    return static_cast<int>(delay);
}

void CProbeSeries::onNetworkDetect(const KtVoCore::Request& request,
                                   const KtVoCore::Response& response) {
    m_answeredSentMsecs = m_sentMsecs.isEmpty() ? -1 : m_sentMsecs.takeFirst();
    emit sigAnswer(request, response);
    m_answeredSentMsecs = -1;
}
