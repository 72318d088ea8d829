#pragma once

// Shared building blocks of the service API's request methods: URLs, the
// common body members, timestamps, request records, direct calls and the
// error line of the answer slots. Every request group of CKtNetworkRequest
// builds its calls from these, reading the session at call time.
#include "ktvocore_global.h"
#include "net/request.h"
#include "net/response.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QObject;
class QUrl;

namespace KtVoCore {
class RequestTransport;

namespace Api {

// Fixed texts of the request bodies and queries.
KTVOCORE_EXPORT extern const char* const kProductId;        // "pid": "11783"
KTVOCORE_EXPORT extern const char* const kPlatformQt;       // "platform": "QT"
KTVOCORE_EXPORT extern const char* const kPlatformWindows;  // "platform": "Windows_NT"
KTVOCORE_EXPORT extern const char* const kVoSourceStudent;  // "1040"
KTVOCORE_EXPORT extern const char* const kVoSourceTeacher;  // "1039"
KTVOCORE_EXPORT extern const char* const kJsonContentType;  // "application/json"

// Time-outs of transport requests.
constexpr int kDefaultTimeoutMs = 20000;
constexpr int kLongTimeoutMs = 50000;
constexpr int kDefaultRetryCount = 1;

// Values read from the session when a request is built.
KTVOCORE_EXPORT QString apiBase();
KTVOCORE_EXPORT QString accessToken();
KTVOCORE_EXPORT QString clientVersion();
KTVOCORE_EXPORT QString demandVersion();
KTVOCORE_EXPORT QString selfUserId();
// CourseInfo::lessonId as decimal text ("lessonUid").
KTVOCORE_EXPORT QString lessonUid();
// "1040" for a student, "1039" otherwise.
KTVOCORE_EXPORT QString voSource();

// Current time since 1970-01-01 UTC: whole seconds as decimal text, or
// milliseconds (as a number for JSON bodies, as text where a body says so).
KTVOCORE_EXPORT QString timestampSeconds();
KTVOCORE_EXPORT qint64 timestampMs();
KTVOCORE_EXPORT QString timestampMsText();

// Replaces %1..%9 of `format` with `values` in one pass, so a value that
// itself holds "%2" is never substituted again.
KTVOCORE_EXPORT QString formatOnce(const QString& format, const QStringList& values);
// A value placed into a URL path: every reserved character percent-encoded,
// "/" included.
KTVOCORE_EXPORT QString pathSegment(const QString& value);
// The format filled in one pass with the API base as %1 and the path
// segments (encoded) as %2, %3, ...
KTVOCORE_EXPORT QString apiUrl(const QString& format, const QStringList& segments = QStringList());

using QueryItems = QList<QPair<QString, QString>>;
// Query text of the items, each key and value fully percent-encoded.
KTVOCORE_EXPORT QString queryText(const QueryItems& items);
// `url` with the items appended ("?" or "&" as the URL needs).
KTVOCORE_EXPORT QString withQuery(const QString& url, const QueryItems& items);
// apiUrl(path) followed by "?access_token=<token>".
KTVOCORE_EXPORT QString tokenUrl(const QString& path, const QStringList& segments = QStringList());

KTVOCORE_EXPORT QByteArray compactJson(const QJsonObject& object);
KTVOCORE_EXPORT QByteArray indentedJson(const QJsonObject& object);

// A transport request: next id, JSON content type, both flags false; a GET
// carries no body.
KTVOCORE_EXPORT Request makeRequest(const QString& url, int method,
                                    const QJsonObject& body = QJsonObject());
// Builds and sends a transport request with the given time-out and a retry
// count of 1; receiver/slot as for RequestTransport::send.
KTVOCORE_EXPORT void sendJson(RequestTransport* transport, const QString& url, int method,
                              const QJsonObject& body, int timeoutMs, QObject* receiver,
                              const char* slot);

// Direct calls with the transport's network access manager: Content-Type
// "application/json", a POST carries indented JSON text. No retry, outside
// the queues; the caller connects to the reply. Qt ends a direct call once no
// byte moved for kDirectTransferTimeoutMs (OperationCanceledError). A GET of
// a URL that may not be fetched gets a refused reply.
constexpr int kDirectTransferTimeoutMs = kDefaultTimeoutMs;
// The request of every direct call: the URL, the content type when one is
// given, and the transfer time-out.
KTVOCORE_EXPORT QNetworkRequest directRequest(const QUrl& url, const QString& contentType = QString());
KTVOCORE_EXPORT QNetworkReply* postDirect(QNetworkAccessManager* manager, const QString& url,
                                          const QJsonObject& body);
KTVOCORE_EXPORT QNetworkReply* getDirect(QNetworkAccessManager* manager, const QString& url);
// URLs given from outside (a server's reply, a caller) are fetched over https
// only, or over http while the service itself is reached over http. A refusal
// logs one line naming `where`.
KTVOCORE_EXPORT bool isFetchAllowed(const QUrl& url, const char* where);
// What a refused fetch fails with.
KTVOCORE_EXPORT QString fetchRefusedText(const QUrl& url);
// A reply that fails from the event loop, standing in for a refused fetch;
// its caller connects to and owns it as to any other reply.
KTVOCORE_EXPORT QNetworkReply* refusedReply(const QUrl& url, QObject* parent);

// Hands the reply's finished signal to receiver/slot (a SLOT() text of a slot
// without arguments, which then owns the reply). Without a usable receiver
// the reply deletes itself when it finishes.
KTVOCORE_EXPORT void connectFinished(QNetworkReply* reply, QObject* receiver, const char* slot);
// Hands the finished reply to `done` while `receiver` lives; the reply
// deletes itself once it ends, also when the receiver went first.
KTVOCORE_EXPORT void whenFinished(QNetworkReply* reply, QObject* receiver,
                                  const std::function<void(QNetworkReply*)>& done);

// The debug line of an answer slot on failure: its qualified name, the URL
// without the token's value, the separator and the response message.
KTVOCORE_EXPORT void logRequestError(const char* where, const Request& request,
                                     const Response& response, const char* separator = "error : ");

}  // namespace Api
}  // namespace KtVoCore
