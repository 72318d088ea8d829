#include "api/replyfields.h"

#include <cmath>
#include <limits>

namespace KtVoCore {
namespace Api {
namespace ReplyFields {

QString text(const QJsonObject& object, const QString& key) {
    const QJsonValue v = object.value(key);
    return v.isString() ? v.toString() : QString();
}

int wholeNumber(const QJsonValue& value, int fallback) {
    if (!value.isDouble()) return fallback;
    const double d = value.toDouble();
    // Checked before the conversion: a double outside the int range has no int value.
    if (!std::isfinite(d) || std::trunc(d) != d) return fallback;
    if (d < double(std::numeric_limits<int>::min()) || d > double(std::numeric_limits<int>::max()))
        return fallback;
    return int(d);
}

int wholeNumber(const QJsonObject& object, const QString& key, int fallback) {
    return wholeNumber(object.value(key), fallback);
}

bool boolean(const QJsonObject& object, const QString& key) {
    const QJsonValue v = object.value(key);
    return v.isBool() && v.toBool();
}

QString unescapedJson(const QJsonObject& object, QJsonDocument::JsonFormat format) {
    QString out = QString::fromUtf8(QJsonDocument(object).toJson(format));
    out.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    out.replace(QStringLiteral("\\\""), QStringLiteral("\""));
    return out;
}

}  // namespace ReplyFields
}  // namespace Api
}  // namespace KtVoCore
