#include "log/logexcerpt.h"

#include "net/logredaction.h"

namespace KtVoCore {

namespace {
// Read past the cut before blanking, so a token that starts before it is
// still found whole.
const int kRedactionMargin = 512;

QString excerpt(const QString& head, int maxChars, qint64 size, const char* unit) {
    const QString shown = redactAccessToken(head.left(maxChars + kRedactionMargin)).left(maxChars);
    return shown + QStringLiteral("... (%1 %2)").arg(size).arg(QLatin1String(unit));
}
}  // namespace

QString logExcerpt(const QString& value, int maxChars) {
    maxChars = qMax(0, maxChars);
    if (value.size() <= maxChars) return redactAccessToken(value);
    return excerpt(value, maxChars, value.size(), "chars");
}

QString logExcerpt(const QByteArray& value, int maxChars) {
    maxChars = qMax(0, maxChars);
    // A character takes up to four bytes: enough of the bytes for the cut and the margin.
    const qint64 window = 4 * (qint64(maxChars) + kRedactionMargin);
    if (value.size() <= maxChars) return redactAccessToken(QString::fromUtf8(value));
    const QString head = QString::fromUtf8(value.left(int(qMin<qint64>(window, value.size()))));
    if (head.size() <= maxChars && value.size() <= window) return redactAccessToken(head);
    return excerpt(head, maxChars, value.size(), "bytes");
}

}  // namespace KtVoCore
