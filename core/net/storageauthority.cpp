#include "net/storageauthority.h"

#include "hostrules.h"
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

struct Authority {
    QList<KtPlatformNet::HostRule> hosts;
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

}  // namespace

void setStorageAuthority(const QStringList& hosts, const QString& caFile) {
    Authority next;
    QStringList refused;
    next.hosts = KtPlatformNet::parseHostRules(hosts, &refused);
    for (const QString& entry : refused)
        qWarning().noquote() << "requests: not a host of the object storage:"
                             << logExcerpt(entry, 256);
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
        if (a.trusted.isEmpty() || !KtPlatformNet::hostRulesCover(a.hosts, url)) return false;
        trusted = a.trusted;
    }
    ssl->setCaCertificates(ssl->caCertificates() + trusted);
    return true;
}

}  // namespace KtVoCore
