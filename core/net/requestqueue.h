#pragma once

#include "ktvocore_global.h"
#include "net/taskmanager.h"

#include <QList>
#include <QNetworkCookie>

class QNetworkAccessManager;
class QNetworkCookieJar;
class QUrl;

namespace KtVoCore {

// One queue of a transport: a task manager with its own network access manager
// and cookie jar.
class KTVOCORE_EXPORT RequestQueue : public TaskManager {
    Q_OBJECT
public:
    RequestQueue(int maxRunning, QObject* parent = nullptr);
    ~RequestQueue() override;

    QNetworkAccessManager* manager() const { return m_manager; }
    QNetworkCookieJar* cookieJar() const;
    // The manager takes the new jar and disposes of the one it owned before.
    void setCookieJar(QNetworkCookieJar* jar);
    QList<QNetworkCookie> cookiesForUrl(const QUrl& url) const;

private:
    QNetworkAccessManager* m_manager;
};

}  // namespace KtVoCore
