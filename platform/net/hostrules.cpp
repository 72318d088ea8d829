/*
 * Parses host rules by letting QUrl read each entry as the authority of an https address, then
 * matches addresses against them by scheme, port and host.
 */
#include "hostrules.h"

#include <QUrl>

namespace KtPlatformNet {

bool parseHostRule(const QString& entry, HostRule* rule) {
    QString text = entry.trimmed().toLower();
    HostRule parsed;
    if (text.startsWith(QLatin1String("*."))) {
        parsed.below = true;
        text = text.mid(2);
    }
    const QUrl url(QStringLiteral("https://") + text, QUrl::StrictMode);
    // Even a trailing slash counts as a path and refuses the entry.
    if (!url.isValid() || url.host().isEmpty() || !url.path().isEmpty() || url.hasQuery() ||
        url.hasFragment() || !url.userInfo().isEmpty() || url.host().startsWith(QLatin1Char('.')))
        return false;
    parsed.domain = url.host();
    parsed.port = url.port(443);
    *rule = parsed;
    return true;
}

QList<HostRule> parseHostRules(const QStringList& entries, QStringList* refused) {
    QList<HostRule> rules;
    for (const QString& entry : entries) {
        if (entry.trimmed().isEmpty()) continue;
        HostRule rule;
        if (parseHostRule(entry, &rule))
            rules.append(rule);
        else if (refused)
            refused->append(entry);
    }
    return rules;
}

bool hostRulesCover(const QList<HostRule>& rules, const QUrl& url) {
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0) return false;
    const QString host = url.host().toLower();
    if (host.isEmpty()) return false;
    const int port = url.port(443);
    for (const HostRule& rule : rules) {
        if (rule.port != port) continue;
        // The added dot keeps matches on label borders: "*.example.com" covers "a.example.com",
        // but neither "example.com" nor "badexample.com".
        if (rule.below ? host.endsWith(QLatin1Char('.') + rule.domain) : host == rule.domain)
            return true;
    }
    return false;
}

}  // namespace KtPlatformNet
