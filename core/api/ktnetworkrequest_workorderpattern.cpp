// Work-order patterns delivered with the server configuration.
#include "api/ktnetworkrequest.h"

#include "session/ktvocore.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

void CKtNetworkRequest::parseWorkOrderPattern(const QByteArray& patterns) {
    const QJsonDocument doc = QJsonDocument::fromJson(patterns);
    if (!doc.isArray()) {
        qDebug() << "parseWorkOrderPattern: not a JSON array";
        return;
    }
    QList<PatternData> parsed;
    for (const QJsonValue& value : doc.array()) {
        if (!value.isObject()) continue;
        const QJsonObject object = value.toObject();
        PatternData pattern;
        if (object.contains(QStringLiteral("pattern")))
            pattern.pattern = object.value(QStringLiteral("pattern")).toVariant().toString();
        if (object.contains(QStringLiteral("patternTip")))
            pattern.patternTip = object.value(QStringLiteral("patternTip")).toVariant().toString();
        if (!pattern.isEmpty()) parsed.append(pattern);
    }
    // An empty result keeps the patterns of an earlier fetch.
    if (!parsed.isEmpty()) CKtVoCore::instance()->m_workOrderPatterns = parsed;
}
