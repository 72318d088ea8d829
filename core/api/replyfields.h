#pragma once

// Typed reads of members of a service reply: a member of another JSON type
// never turns into a value by accident (a text "1" is not the number 1).
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace KtVoCore {
namespace Api {
namespace ReplyFields {

// The member's JSON string; empty when it is missing or not a string.
QString text(const QJsonObject& object, const QString& key);
// A JSON number that is a whole number within the int range; otherwise fallback.
int wholeNumber(const QJsonValue& value, int fallback = 0);
int wholeNumber(const QJsonObject& object, const QString& key, int fallback = 0);
// The member's JSON boolean; false when it is missing or not a boolean.
bool boolean(const QJsonObject& object, const QString& key);

// The object as JSON text in which "\\" became "\" and then "\"" became """
// over the whole text, the form the courseware pages read.
QString unescapedJson(const QJsonObject& object,
                      QJsonDocument::JsonFormat format = QJsonDocument::Compact);

}  // namespace ReplyFields
}  // namespace Api
}  // namespace KtVoCore
