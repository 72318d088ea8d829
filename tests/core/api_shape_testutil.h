#pragma once

// Checks of a logged request's shape (method, path, token, content type and
// the exact members and JSON types of its body) and a way to feed an answer
// slot a fixture reply as the transport would deliver it.
#include "api_testutil.h"

#include "net/request.h"
#include "net/response.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QMetaObject>

#include <functional>

namespace ApiTest {

inline QString compact(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

inline QList<QPair<QString, QString>> queryPairs(const QJsonObject& request) {
    QList<QPair<QString, QString>> out;
    for (const QJsonValue& v : request["query_items"].toArray())
        out.append({v.toArray().at(0).toString(), v.toArray().at(1).toString()});
    return out;
}

// Seconds since 1970 as decimal text, within a few seconds of now.
inline bool isSecondsNow(const QJsonValue& value) {
    if (!value.isString()) return false;
    bool ok = false;
    const qint64 s = value.toString().toLongLong(&ok);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    return ok && s >= now - 30 && s <= now + 5;
}

// The body equals `expected`, value for value and type for type; the members
// named in `secondsKeys` hold the current time in seconds as text.
inline void expectBody(const QJsonObject& actual, QJsonObject expected,
                       const QStringList& secondsKeys = {}) {
    for (const QString& key : secondsKeys) {
        EXPECT_TRUE(isSecondsNow(actual.value(key)))
            << key.toStdString() << " = " << compact(actual).toStdString();
        expected.insert(key, actual.value(key));
    }
    EXPECT_EQ(actual, expected) << "actual:   " << compact(actual).toStdString()
                                << "\nexpected: " << compact(expected).toStdString();
}

// A POST of compact JSON to `path` whose only query item is the access token.
inline void expectTokenPost(const QJsonObject& request, const QString& path, const QString& token) {
    EXPECT_EQ(request["method"].toString(), "POST");
    EXPECT_EQ(request["path"].toString(), path);
    const auto items = queryPairs(request);
    ASSERT_EQ(items.size(), 1) << request["query"].toString().toStdString();
    EXPECT_EQ(items.at(0).first, "access_token");
    EXPECT_EQ(items.at(0).second, token);
    EXPECT_EQ(KtVoTest::HttpService::header(request, "Content-Type"), "application/json");
}

inline QJsonObject requestBody(const QJsonObject& request) {
    const QJsonDocument doc = QJsonDocument::fromJson(request["body"].toString().toUtf8());
    EXPECT_TRUE(doc.isObject()) << request["body"].toString().toStdString();
    return doc.object();
}

// What the transport delivers for a reply body with HTTP success.
inline KtVoCore::Response replyResponse(const QByteArray& body) {
    return KtVoCore::Response(body, KtVoCore::Response::Success, QString(), nullptr);
}
inline KtVoCore::Response replyResponse(const QJsonObject& body) {
    return replyResponse(QJsonDocument(body).toJson(QJsonDocument::Compact));
}

// Calls an answer slot by name, as the transport does.
inline bool feedSlot(
    QObject* api, const char* slot, const KtVoCore::Response& response,
    const QString& url = QStringLiteral("http://127.0.0.1:9/x?access_token=SECRET77")) {
    KtVoCore::Request request(url, QString(), 1);
    return QMetaObject::invokeMethod(api, slot, Qt::DirectConnection,
                                     Q_ARG(KtVoCore::Request, request),
                                     Q_ARG(KtVoCore::Response, response));
}

}  // namespace ApiTest
