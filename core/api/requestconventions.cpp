#include "api/requestconventions.h"

#include "log/logexcerpt.h"
#include "net/logredaction.h"
#include "net/requesttask.h"
#include "net/requesttransport.h"
#include "session/ktvocore.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QUrlQuery>

namespace KtVoCore {
namespace Api {

const char* const kProductId = "11783";
const char* const kPlatformQt = "QT";
const char* const kPlatformWindows = "Windows_NT";
const char* const kVoSourceStudent = "1040";
const char* const kVoSourceTeacher = "1039";
const char* const kJsonContentType = "application/json";

namespace {
CKtVoCore* core() {
    return CKtVoCore::instance();
}
}  // namespace

QString apiBase() {
    return core()->m_appConfig.urls.apiUrl;
}
QString accessToken() {
    return core()->m_loginInfo.accessToken;
}
QString clientVersion() {
    return core()->m_appConfig.version;
}
QString demandVersion() {
    return core()->m_appConfig.demandVersion;
}
QString selfUserId() {
    return core()->m_loginInfo.selfUser.userId;
}
QString lessonUid() {
    return QString::number(core()->m_courseInfo.lessonId);
}

QString voSource() {
    return QLatin1String(core()->isSelfStudent() ? kVoSourceStudent : kVoSourceTeacher);
}

QString timestampSeconds() {
    return QString::number(QDateTime::currentSecsSinceEpoch());
}
qint64 timestampMs() {
    return QDateTime::currentMSecsSinceEpoch();
}
QString timestampMsText() {
    return QString::number(timestampMs());
}

QString formatOnce(const QString& format, const QStringList& values) {
    QString out;
    out.reserve(format.size() + 64);
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('%') && i + 1 < format.size()) {
            const int n = format.at(i + 1).digitValue();
            if (n >= 1 && n <= values.size()) {
                out += values.at(n - 1);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString pathSegment(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString apiUrl(const QString& format, const QStringList& segments) {
    QStringList values{apiBase()};
    for (const QString& s : segments) values << pathSegment(s);
    return formatOnce(format, values);
}

QString queryText(const QueryItems& items) {
    // QUrlQuery keeps "+" and valid "%XX" as they are; encoding first makes
    // every value reach the server exactly as given.
    QUrlQuery query;
    for (const auto& item : items)
        query.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(item.first)),
                           QString::fromLatin1(QUrl::toPercentEncoding(item.second)));
    return query.query(QUrl::FullyEncoded);
}

QString withQuery(const QString& url, const QueryItems& items) {
    if (items.isEmpty()) return url;
    QString sep = QStringLiteral("?");
    if (url.contains(QLatin1Char('?')))
        sep = url.endsWith(QLatin1Char('?')) || url.endsWith(QLatin1Char('&'))
                  ? QString()
                  : QStringLiteral("&");
    return url + sep + queryText(items);
}

QString tokenUrl(const QString& path, const QStringList& segments) {
    return withQuery(apiUrl(QStringLiteral("%1") + path, segments),
                     {{QStringLiteral("access_token"), accessToken()}});
}

QByteArray compactJson(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray indentedJson(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

Request makeRequest(const QString& url, int method, const QJsonObject& body) {
    const QString text = method == Request::Get ? QString() : QString::fromUtf8(compactJson(body));
    return Request(url, text, RequestTransport::nextRequestId(), method,
                   QLatin1String(kJsonContentType), false, false);
}

void sendJson(RequestTransport* transport, const QString& url, int method, const QJsonObject& body,
              int timeoutMs, QObject* receiver, const char* slot) {
    transport->send(makeRequest(url, method, body), timeoutMs, receiver, slot, kDefaultRetryCount);
}

QNetworkRequest directRequest(const QUrl& url, const QString& contentType) {
    QNetworkRequest request{url};
    if (!contentType.isEmpty()) request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    // Outside the queues no task times it out: a server that accepts and never
    // answers would hold the call, and what it sends, for ever.
    request.setTransferTimeout(kDirectTransferTimeoutMs);
    return request;
}

QNetworkReply* postDirect(QNetworkAccessManager* manager, const QString& url,
                          const QJsonObject& body) {
    // Like the transport's, a direct POST reaches the server at most once.
    return uploadOnce(manager, directRequest(QUrl(url), QLatin1String(kJsonContentType)),
                      indentedJson(body));
}

QNetworkReply* getDirect(QNetworkAccessManager* manager, const QString& url) {
    const QNetworkRequest request = directRequest(QUrl(url), QLatin1String(kJsonContentType));
    if (!isFetchAllowed(request.url(), "CKtNetworkRequest: direct GET"))
        return refusedReply(request.url(), manager);
    return manager->get(request);
}

namespace {
// Fails at once, from the event loop, the way Qt's own replies for a refused URL do.
class RefusedReply : public QNetworkReply {
public:
    RefusedReply(const QUrl& url, QObject* parent) : QNetworkReply(parent) {
        setRequest(QNetworkRequest(url));
        setUrl(url);
        setOperation(QNetworkAccessManager::GetOperation);
        setError(QNetworkReply::ProtocolUnknownError, fetchRefusedText(url));
        open(QIODevice::ReadOnly);
        QMetaObject::invokeMethod(
            this,
            [this] {
                setFinished(true);
                emit errorOccurred(error());
                emit finished();
            },
            Qt::QueuedConnection);
    }
    void abort() override {}
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
};
}  // namespace

bool isFetchAllowed(const QUrl& url, const char* where) {
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return true;
    const bool plainService =
        QUrl(apiBase(), QUrl::TolerantMode).scheme().compare(QLatin1String("http"),
                                                              Qt::CaseInsensitive) == 0;
    if (scheme == QLatin1String("http") && plainService) return true;
    // A "data:" URL may be long: the start names it well enough.
    qWarning().noquote() << where << ": refused to fetch"
                         << redactAccessToken(url.toString()).left(160)
                         << (plainService ? "(only http and https are fetched)"
                                          : "(only https is fetched)");
    return false;
}

QString fetchRefusedText(const QUrl& url) {
    return QStringLiteral("Protocol \"%1\" is not allowed").arg(url.scheme());
}

QNetworkReply* refusedReply(const QUrl& url, QObject* parent) {
    return new RefusedReply(url, parent);
}

void connectFinished(QNetworkReply* reply, QObject* receiver, const char* slot) {
    if (!reply) return;
    if (receiver && slot && QObject::connect(reply, SIGNAL(finished()), receiver, slot)) return;
    qWarning().noquote() << "CKtNetworkRequest: no receiver for the reply of"
                         << redactAccessToken(reply->url());
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}

void whenFinished(QNetworkReply* reply, QObject* receiver,
                  const std::function<void(QNetworkReply*)>& done) {
    if (!reply) return;
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    if (receiver && done)
        QObject::connect(reply, &QNetworkReply::finished, receiver, [reply, done] { done(reply); });
}

void logRequestError(const char* where, const Request& request, const Response& response,
                     const char* separator) {
    qDebug().noquote().nospace() << where << " " << logExcerpt(request.url()) << " " << separator
                                 << logExcerpt(response.message());
}

}  // namespace Api
}  // namespace KtVoCore
