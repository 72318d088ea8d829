#pragma once

// JSON text of the window's answers to the home page.
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace VoWindowJson {

inline QString compact(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

}  // namespace VoWindowJson
