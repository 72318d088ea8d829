#pragma once

#include "ktvocore_global.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>

class QNetworkReply;

namespace KtVoCore {

// The most a reply may hold, unpacked: a service's JSON answer, and a file
// that is written to disk as it arrives.
constexpr qint64 kJsonReplyLimit = 8 * 1024 * 1024;
constexpr qint64 kFileReplyLimit = qint64(1024) * 1024 * 1024;

// A network access manager whose replies never hold more than a limit. Qt
// would ask for compressed bodies and unpack them without any bound, and a
// caller that reads a whole body would hold all of it: here the body is
// unpacked by the reply itself (gzip and deflate, as Qt would), a little at a
// time, and a reply whose body passes the limit (unpacked, or its announced
// length) is aborted with UnknownContentError, its body dropped and one line
// logged. Callers use the replies as any others.
class KTVOCORE_EXPORT BoundedNetworkAccessManager : public QNetworkAccessManager {
    Q_OBJECT
public:
    explicit BoundedNetworkAccessManager(qint64 replyLimit = kJsonReplyLimit,
                                         QObject* parent = nullptr);

    qint64 replyLimit() const { return m_replyLimit; }

    // A limit of this request's own in place of the manager's.
    static void setReplyLimit(QNetworkRequest& request, qint64 bytes);
    // The reply was aborted because its body passed the limit.
    static bool isReplyTooLarge(const QNetworkReply* reply);

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request,
                                 QIODevice* outgoingData = nullptr) override;

private:
    qint64 m_replyLimit;
};

}  // namespace KtVoCore
