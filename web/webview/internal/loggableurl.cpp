/*
 * Parses the address with QUrl and keeps only scheme, host, port and path.
 */
#include "internal/loggableurl.h"

#include <QUrl>

namespace KtVoWebView {
namespace Internal {

QString loggableUrl(const QString& url) {
    return QUrl(url)
        .adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString();
}

}  // namespace Internal
}  // namespace KtVoWebView
