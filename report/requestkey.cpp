#include "requestkey.h"

#include "reportkey.h"

QString decodeRequestKey(const QString& requestKey, const QByteArray& scrambleKey) {
    bool ok = false;
    const QString token = KtVoReportKey::unscramble(requestKey, scrambleKey, &ok);
    return ok ? token : QString();
}
