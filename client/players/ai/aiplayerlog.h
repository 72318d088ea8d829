#pragma once

#include <QString>
#include <QUrl>

namespace KtVoAiPlayers {

// Lesson video addresses may be signed: logs get them without user info,
// query or fragment.
inline QString loggableUrl(const QString& address) {
    const QUrl url(address);
    if (!url.isValid() || url.isLocalFile() || url.scheme().isEmpty()) return address;
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString();
}

}  // namespace KtVoAiPlayers
