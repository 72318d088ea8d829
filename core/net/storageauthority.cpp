#include "net/storageauthority.h"

#include "log/logexcerpt.h"

#include <QDebug>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUrl>

namespace KtVoCore {

namespace {

struct HostRule {
    QString domain;      // lower case
    bool below = false;  // "*.domain": the names under it, not the domain itself
    int port = 443;
};

struct Authority {
    QList<HostRule> hosts;
    // The system's store and the file's certificates: a configuration given a
    // CA list of its own no longer reads the store by itself.
    QList<QSslCertificate> trusted;
};

QMutex& authorityLock() {
    static QMutex lock;
    return lock;
}

Authority& authority() {
    static Authority a;
    return a;
}

bool parseRule(const QString& entry, HostRule* rule) {
    QString text = entry.trimmed().toLower();
    if (text.startsWith(QLatin1String("*."))) {
        rule->below = true;
        text = text.mid(2);
    }
    const QUrl url(QStringLiteral("https://") + text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.path().isEmpty() || url.hasQuery() ||
        url.hasFragment() || !url.userInfo().isEmpty())
        return false;
    rule->domain = url.host();
    rule->port = url.port(443);
    return true;
}

bool covers(const QList<HostRule>& rules, const QUrl& url) {
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0) return false;
    const QString host = url.host().toLower();
    if (host.isEmpty()) return false;
    const int port = url.port(443);
    for (const HostRule& rule : rules) {
        if (rule.port != port) continue;
        if (rule.below ? host.endsWith(QLatin1Char('.') + rule.domain) : host == rule.domain)
            return true;
    }
    return false;
}

}  // namespace

void setStorageAuthority(const QStringList& hosts, const QString& caFile) {
    Authority next;
    for (const QString& entry : hosts) {
        if (entry.trimmed().isEmpty()) continue;
        HostRule rule;
        if (parseRule(entry, &rule))
            next.hosts.append(rule);
        else
            qWarning().noquote() << "requests: not a host of the object storage:"
                                 << logExcerpt(entry, 256);
    }
    QList<QSslCertificate> extra;
    if (!caFile.isEmpty()) {
        extra = QSslCertificate::fromPath(caFile, QSsl::Pem,
                                          QSslCertificate::PatternSyntax::FixedString);
        if (extra.isEmpty())
            qWarning().noquote() << "requests: no certificate in the object storage's CA file"
                                 << logExcerpt(caFile, 256);
    }
    if (extra.isEmpty() || next.hosts.isEmpty()) {
        next.hosts.clear();
    } else {
        next.trusted = QSslConfiguration::systemCaCertificates() + extra;
        qInfo().noquote() << QStringLiteral("requests: the object storage's hosts also trust %1 "
                                            "certificates of %2: %3")
                                 .arg(extra.size())
                                 .arg(caFile, hosts.join(QStringLiteral(", ")));
    }
    QMutexLocker locker(&authorityLock());
    authority() = next;
}

bool addStorageAuthority(const QUrl& url, QSslConfiguration* ssl) {
    if (!ssl) return false;
    QList<QSslCertificate> trusted;
    {
        QMutexLocker locker(&authorityLock());
        const Authority& a = authority();
        if (a.trusted.isEmpty() || !covers(a.hosts, url)) return false;
        trusted = a.trusted;
    }
    ssl->setCaCertificates(ssl->caCertificates() + trusted);
    return true;
}

}  // namespace KtVoCore
