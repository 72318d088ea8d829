// The private authority of the browser library: which hosts may present a
// chain of the configured CA file, and the check of such a chain with
// OpenSSL against those certificates alone.
#include "browser.h"
#include "browserinternal.h"
#include "hostrules.h"

#include <QDebug>
#include <QHostAddress>

#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <memory>

namespace cef {

namespace {

// Main thread only, like every call of the library.
struct Authority {
    // Both lists are replaced together by setPrivateAuthority, and hosts is left empty whenever
    // roots is empty.
    QList<KtPlatformNet::HostRule> hosts;
    QList<QSslCertificate> roots;
};

Authority& authority() {
    static Authority a;
    return a;
}

struct X509Free {
    void operator()(X509* x) const { X509_free(x); }
};
struct StoreFree {
    void operator()(X509_STORE* s) const { X509_STORE_free(s); }
};
struct ContextFree {
    void operator()(X509_STORE_CTX* c) const { X509_STORE_CTX_free(c); }
};
// Frees the certificates along with the stack, so whatever is pushed must be owned by the stack
// alone.
struct StackFree {
    void operator()(STACK_OF(X509) * s) const { sk_X509_pop_free(s, X509_free); }
};
using X509Ptr = std::unique_ptr<X509, X509Free>;

// Converts by way of DER. Null means an empty certificate or one OpenSSL cannot parse, so the
// result must be tested before use.
X509Ptr toX509(const QSslCertificate& certificate) {
    const QByteArray der = certificate.toDer();
    const auto* bytes = reinterpret_cast<const unsigned char*>(der.constData());
    return X509Ptr(der.isEmpty() ? nullptr : d2i_X509(nullptr, &bytes, der.size()));
}

// The chain, leaf first, verified for host up to one of roots; roots are the
// only trust anchors, the chain's other certificates only intermediates.
bool verifies(const QList<QSslCertificate>& chain, const QString& host,
              const QList<QSslCertificate>& roots, QString* why) {
    std::unique_ptr<X509_STORE, StoreFree> store(X509_STORE_new());
    std::unique_ptr<STACK_OF(X509), StackFree> intermediates(sk_X509_new_null());
    // Declared after the store and the intermediates so that it is destroyed before them: the
    // context only borrows both.
    std::unique_ptr<X509_STORE_CTX, ContextFree> context(X509_STORE_CTX_new());
    if (!store || !intermediates || !context) {
        *why = QStringLiteral("out of memory");
        return false;
    }
    // The store takes its own reference, so x may drop its one at the end of each pass. A root
    // that does not convert is left out.
    for (const QSslCertificate& root : roots) {
        X509Ptr x = toX509(root);
        if (x) X509_STORE_add_cert(store.get(), x.get());
    }
    // Needs a chain that is not empty; privateAuthorityAccepts tests that before calling.
    X509Ptr leaf = toX509(chain.first());
    if (!leaf) {
        *why = QStringLiteral("unreadable certificate");
        return false;
    }
    // Starts at 1 because entry 0 is the leaf. sk_X509_push takes over the pointer without adding
    // a reference, so x lets go only after a successful push; otherwise it still frees the
    // certificate.
    for (int i = 1; i < chain.size(); ++i) {
        X509Ptr x = toX509(chain.at(i));
        if (x && sk_X509_push(intermediates.get(), x.get()) > 0) x.release();
    }
    if (X509_STORE_CTX_init(context.get(), store.get(), leaf.get(), intermediates.get()) != 1) {
        *why = QStringLiteral("no verification context");
        return false;
    }
    // The parameters belong to the context and are not freed here. They must be set before
    // X509_verify_cert, which does the purpose and host checks along with the chain.
    X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(context.get());
    X509_STORE_CTX_set_purpose(context.get(), X509_PURPOSE_SSL_SERVER);
    // A wildcard must fill a whole label: "*.example.com" can match "a.example.com", but
    // "a*.example.com" cannot.
    X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    const QByteArray name = host.toUtf8();
    QHostAddress address;
    const bool named = address.setAddress(host)
                           ? X509_VERIFY_PARAM_set1_ip_asc(param, name.constData()) == 1
                           : X509_VERIFY_PARAM_set1_host(param, name.constData(), name.size()) == 1;
    if (!named) {
        *why = QStringLiteral("bad host name");
        return false;
    }
    if (X509_verify_cert(context.get()) == 1) return true;
    *why = QString::fromLatin1(X509_verify_cert_error_string(X509_STORE_CTX_get_error(context.get())));
    return false;
}

}  // namespace

void setPrivateAuthority(const QStringList& hosts, const QString& caFile) {
    // Built aside and assigned in one step, so the old hosts are never paired with the new roots.
    Authority next;
    QStringList refused;
    next.hosts = KtPlatformNet::parseHostRules(hosts, &refused);
    for (const QString& entry : refused)
        qWarning() << "browser: not a host of the private authority:" << entry;
    if (!caFile.isEmpty()) {
        // FixedString takes the path literally, so characters such as "*" or "[" in it are not
        // read as a pattern.
        next.roots = QSslCertificate::fromPath(caFile, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
        if (next.roots.isEmpty())
            qWarning() << "browser: no certificate in the private authority's file" << caFile;
    }
    if (next.roots.isEmpty()) next.hosts.clear();
    authority() = next;
    if (!next.hosts.isEmpty())
        qInfo().noquote() << QStringLiteral("browser: hosts under the private authority (%1 "
                                            "certificates): %2")
                                 .arg(next.roots.size())
                                 .arg(hosts.join(QStringLiteral(", ")));
}

bool privateAuthorityAccepts(const QUrl& url, const QList<QSslCertificate>& chain) {
    const Authority& a = authority();
    // An uncovered host is turned down silently; the warning below is only for a covered host
    // whose chain failed.
    if (a.roots.isEmpty() || chain.isEmpty() || !KtPlatformNet::hostRulesCover(authority().hosts, url)) return false;
    QString why;
    if (verifies(chain, url.host().toLower(), a.roots, &why)) return true;
    qWarning().noquote() << "browser: the private authority does not vouch for"
                         << Internal::loggableUrl(url) << "-" << why;
    return false;
}

}  // namespace cef
