#pragma once

// Host rules of a setting ("host[:port]" or "*.domain[:port]", port 443 when
// none is given) and whether an https address falls under one: the object
// storage's hosts, whose own CA the web views and the service requests trust.
#include <QList>
#include <QString>
#include <QStringList>

class QUrl;

namespace KtPlatformNet {

struct HostRule {
    QString domain;      // lower case
    bool below = false;  // "*.domain": the names under it, not the domain itself
    int port = 443;
};

// False for anything but a plain host with an optional port.
bool parseHostRule(const QString& entry, HostRule* rule);

// The rules of a setting's entries, blank ones skipped; the entries that are
// no rule go to `refused`.
QList<HostRule> parseHostRules(const QStringList& entries, QStringList* refused);

// An https address whose host and port one of the rules names.
bool hostRulesCover(const QList<HostRule>& rules, const QUrl& url);

}  // namespace KtPlatformNet
