#include "net/logredaction.h"

#include <QRegularExpression>
#include <QUrl>

namespace KtVoCore {

namespace {
const QRegularExpression& queryItem() {
    // The value ends where the next item, the fragment, white space or a quote begins.
    static const QRegularExpression re(
        QStringLiteral(R"((access_token=)[^&#\s"'<>]*)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}
const QRegularExpression& encodedQueryItem() {
    // Inside an embedded, percent-encoded URL "&" is "%26".
    static const QRegularExpression re(
        QStringLiteral(R"((access_token%3D)(?:(?!%26)[^&#\s"'<>])*)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}
const QRegularExpression& jsonMember() {
    static const QRegularExpression re(QStringLiteral(R"(("access_token"\s*:\s*")(?:\\.|[^"\\])*")"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}
const QRegularExpression& escapedJsonMember() {
    // A JSON text that is itself inside a JSON string: its quotes are \".
    static const QRegularExpression re(
        QStringLiteral(R"((\\"access_token\\"\s*:\s*\\")[^"\\]*\\")"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}
}  // namespace

QString redactAccessToken(const QString& text) {
    if (!text.contains(QLatin1String("access_token"), Qt::CaseInsensitive)) return text;
    QString out = text;
    out.replace(jsonMember(), QStringLiteral("\\1\""));
    out.replace(escapedJsonMember(), QStringLiteral("\\1\\\""));
    out.replace(encodedQueryItem(), QStringLiteral("\\1"));
    out.replace(queryItem(), QStringLiteral("\\1"));
    return out;
}

QString redactAccessToken(const QUrl& url) { return redactAccessToken(url.toString()); }

}  // namespace KtVoCore
