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
    api->getNetworkState(this, SLOT(onNetworkDetect(KtVoCore::Request, KtVoCore::Response)));
    return true;
}

int CProbeSeries::delayOf(const KtVoCore::Request& request) {
    const qint64 stamp = timestampFromQuery(request.url());
    if (stamp <= 0 || stamp > static_cast<qint64>(std::numeric_limits<uint>::max())) {
        qWarning().noquote() << "CProbeSeries: probe without a usable timestamp, counted as lost:"
                             << probeUrlText(request);
        return 0;
    }
    const qint64 delay = halfElapsedMsecs(static_cast<uint>(stamp));
    if (delay < 0) {
        qWarning().noquote() << "CProbeSeries: probe stamped in the future, counted as lost:"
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
    emit sigAnswer(request, response);
}
