#include "browser.h"
#include "browserinternal.h"
#include "qcefevent.h"
#include "qcefquery.h"

#include <QDebug>

namespace cef {

namespace {

// Main thread only, like every call of the library.
struct LibraryState {
    bool initialized = false;
    RendererMode mode = RendererMode::CLIENT_DEFAULT;
    float scaleFactor = 1.0f;
    QStringList hosts;
    int liveBrowsers = 0;
};

LibraryState& state() {
    static LibraryState s;
    return s;
}

bool isLoopbackHost(const QString& host) {
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") ||
           host == QLatin1String("::1");
}

// A loopback host is any program of the machine: there the port names the
// page's server, so it is kept ("127.0.0.1:8123"); elsewhere the host alone.
QString hostKey(const QUrl& url) {
    const QString host = url.host().toLower();
    if (host.isEmpty() || !isLoopbackHost(host)) return host;
    const int port =
        url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
    return host + QLatin1Char(':') + QString::number(port);
}

QString normalizedHost(const QString& entry) {
    const QString trimmed = entry.trimmed();
    if (trimmed.contains(QLatin1String("://"))) return hostKey(QUrl(trimmed));
    // A bare "host:port" or "host/path" names the same host.
    return hostKey(QUrl(QStringLiteral("http://") + trimmed));
}

}  // namespace

void initializeCef(RendererMode mode) {
    LibraryState& s = state();
    if (s.initialized) qWarning() << "browser: initializeCef called again";
    s.initialized = true;
    s.mode = mode;
}

bool uninitializeCef() {
    LibraryState& s = state();
    if (s.liveBrowsers > 0) return false;
    s.initialized = false;
    return true;
}

RendererMode rendererMode() { return state().mode; }

void setDeviceScaleFactor(float factor) { state().scaleFactor = factor; }

float deviceScaleFactor() { return state().scaleFactor; }

void setAllowedHosts(const QStringList& hosts) {
    QStringList normalized;
    for (const QString& entry : hosts) {
        const QString host = normalizedHost(entry);
        if (host.isEmpty()) {
            if (!entry.trimmed().isEmpty()) qWarning() << "browser: not a host name:" << entry;
            continue;
        }
        if (!normalized.contains(host)) normalized.append(host);
    }
    state().hosts = normalized;
}

QStringList allowedHosts() { return state().hosts; }

bool isAllowedPageUrl(const QUrl& pageUrl, const QStringList& allowedHosts) {
    if (!pageUrl.isValid()) return false;
    const QString scheme = pageUrl.scheme().toLower();
    if (scheme == QLatin1String("qrc")) return true;
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return false;
    const QString key = hostKey(pageUrl);
    if (key.isEmpty()) return false;
    for (const QString& allowed : allowedHosts) {
        if (key.compare(allowed, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

namespace Internal {

void browserOpened() { ++state().liveBrowsers; }

void browserClosed() { --state().liveBrowsers; }

int liveBrowsers() { return state().liveBrowsers; }

QString loggableUrl(const QUrl& url) {
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toDisplayString();
}

}  // namespace Internal

}  // namespace cef

void QCefEvent::setEventName(const QString& name) { m_name = name; }

void QCefEvent::setStringProperty(const QString& key, const QString& value) {
    for (auto& property : m_properties) {
        if (property.first == key) {
            property.second = value;
            return;
        }
    }
    m_properties.append({key, value});
}

QString QCefEvent::stringProperty(const QString& key) const {
    for (const auto& property : m_properties) {
        if (property.first == key) return property.second;
    }
    return QString();
}

QVector<QPair<QString, QString>> QCefEvent::data() const {
    QVector<QPair<QString, QString>> pairs;
    bool named = false;
    for (const auto& property : m_properties) named = named || property.first == QLatin1String("name");
    if (!named) pairs.append({QStringLiteral("name"), m_name});
    pairs += m_properties;
    return pairs;
}

void QCefQuery::setResponseResult(bool success, const QString& response, int error) {
    m_success = success;
    m_response = response;
    m_error = error;
}
