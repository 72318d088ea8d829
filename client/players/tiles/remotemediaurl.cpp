/*
 * Accepts a string only if it has no outer white space, parses strictly, names a host and uses
 * http or https.
 */
#include "remotemediaurl.h"

#include <QUrl>

bool isRemoteMediaUrl(const QString& url) {
    const QString text = url.trimmed();
    if (text.isEmpty() || text != url) return false;
    const QUrl parsed(text, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty()) return false;
    const QString scheme = parsed.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}
