#pragma once

#include "ktvocore_global.h"

#include <QString>
#include <QStringList>

class QSslConfiguration;
class QUrl;

namespace KtVoCore {

// The object storage's own CA for the service requests: an https request to
// one of the storage's hosts ("domain[:port]" or "*.domain[:port]", names
// under the domain; port 443 when none) also trusts the certificates of
// caFile, beside the system's store; every other request trusts the store
// alone. An empty or unreadable file, or no valid host, trusts nothing
// extra. Callable from any thread.
KTVOCORE_EXPORT void setStorageAuthority(const QStringList& hosts, const QString& caFile);

// Adds the storage's certificates to the CA list of `ssl` when `url` is an
// https address of one of its hosts; true when it did.
KTVOCORE_EXPORT bool addStorageAuthority(const QUrl& url, QSslConfiguration* ssl);

}  // namespace KtVoCore
