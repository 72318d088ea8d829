#pragma once

// Helpers of the course-resource, teaching-property, emoticon, study-room and
// recording-report suites: the JSON types of a logged body, query items,
// bounded waits and the roles of the session.
#include "api_testutil.h"
#include "net_test_receiver.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QPair>

namespace ApiTest {

inline const char* const kReceiverSlot =
    SLOT(onDone(const KtVoCore::Request&, const KtVoCore::Response&));

// Member name -> JSON type ("string", "number", "bool", "array", "object", "null").
inline QMap<QString, QString> jsonTypes(const QJsonObject& object) {
    QMap<QString, QString> out;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QJsonValue v = it.value();
        out[it.key()] = v.isString()   ? "string"
                        : v.isDouble() ? "number"
                        : v.isBool()   ? "bool"
                        : v.isArray()  ? "array"
                        : v.isObject() ? "object"
                                       : "null";
    }
    return out;
}

inline QString typesText(const QMap<QString, QString>& types) {
    QStringList parts;
    for (auto it = types.begin(); it != types.end(); ++it) parts << it.key() + ":" + it.value();
    return parts.join(' ');
}

inline QJsonObject bodyObject(const QJsonObject& request) {
    return QJsonDocument::fromJson(request["body"].toString().toUtf8()).object();
}

// A "timestamp" text of whole seconds close to now.
inline bool isRecentSeconds(const QJsonValue& value) {
    bool ok = false;
    const qint64 s = value.toString().toLongLong(&ok);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    return value.isString() && ok && s >= now - 30 && s <= now + 30;
}

inline bool waitFor(const std::function<bool()>& done, int ms = 10000) {
    return KtVoTest::HttpService::waitUntil(done, ms);
}

// Own roles of the session: the client role and the own user's role.
struct Role {
    const char* client;  // LoginInfo::role
    const char* self;    // KtUserInfo::role of the own user ("" = by client role)
    const char* voSource;
};
inline const Role kRoles[] = {
    {"STUDENT", "", "1040"},
    {"TEACHER", "", "1039"},
    {"TEACHER", "TUTOR", "1039"},
    {"TEACHER", "STUDENT", "1040"},
};
inline void setRole(const Role& role) {
    CKtVoCore::instance()->m_loginInfo.role = role.client;
    CKtVoCore::instance()->m_loginInfo.selfUser.role = role.self;
}

}  // namespace ApiTest
