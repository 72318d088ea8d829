/*
 * Gives each queue its own network manager, so that cookies and proxy settings stay apart from
 * those of other queues.
 */
#include "net/requestqueue.h"

#include "net/boundednetworkaccessmanager.h"

#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QUrl>

namespace KtVoCore {

RequestQueue::RequestQueue(int maxRunning, QObject* parent)
    : TaskManager(maxRunning, parent), m_manager(new BoundedNetworkAccessManager(kJsonReplyLimit, this)) {
    // Neither the system's nor an application-wide proxy.
    m_manager->setProxy(QNetworkProxy::NoProxy);
    // The manager becomes the jar's owner, so nothing here deletes it.
    m_manager->setCookieJar(new QNetworkCookieJar);
}

RequestQueue::~RequestQueue() {
    // Runs while the manager still exists, since tasks may hold replies that it created.
    clear();
    delete m_manager;
    m_manager = nullptr;
}

QNetworkCookieJar* RequestQueue::cookieJar() const { return m_manager->cookieJar(); }

void RequestQueue::setCookieJar(QNetworkCookieJar* jar) { m_manager->setCookieJar(jar); }

QList<QNetworkCookie> RequestQueue::cookiesForUrl(const QUrl& url) const {
    return m_manager->cookieJar()->cookiesForUrl(url);
}

}  // namespace KtVoCore
