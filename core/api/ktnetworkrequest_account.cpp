// Account, plain files, object-storage credentials, device state, head
// pictures and the custom configuration.
#include "api/ktnetworkrequest.h"
#include "log/logexcerpt.h"

#include "api/requestconventions.h"
#include "net/logredaction.h"
#include "net/pictureobserver.h"
#include "net/requesttask.h"
#include "session/ktvocore.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

// Sends the account, file, object-storage and device calls, and consumes the course purchase and
// logout replies itself. Most methods build a URL and a JSON body from the session and pass the
// caller's receiver and slot to sendJson, so the answer goes past this object. The logout,
// detection-token and custom configuration calls work on a raw QNetworkReply from postDirect or
// getDirect, so no Request and Response pair is involved there. Session values are read at the
// moment of the call, so the login data has to be in place before it.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
#include <QNetworkConfigurationManager>
QT_WARNING_POP

using namespace KtVoCore::Api;
using KtVoCore::logExcerpt;
using KtVoCore::redactAccessToken;
using KtVoCore::Request;
using KtVoCore::Response;

namespace {
// Qt looks a SLOT up by its text at run time, so the argument types are spelled with their
// namespace exactly as in the header. Shortening them to Request and Response would still compile,
// but the connection would fail.
const char* const kBuyCourseSlot =
    SLOT(onRequestBuyCourseFinished(const KtVoCore::Request&, const KtVoCore::Response&));
}  // namespace

void CKtNetworkRequest::buyCourse() {
    const LoginInfo& login = CKtVoCore::instance()->m_loginInfo;
    // The user id is sent as a JSON number: "123" goes out as 123, and an id that is not a whole
    // number goes out as 0.
    const QJsonObject body{
        {QStringLiteral("mobile"), login.mobile},
        {QStringLiteral("prodId"), login.reserved5},
        {QStringLiteral("userId"), login.selfUser.userId.toLongLong()},
    };
    sendJson(this, CKtVoCore::instance()->m_appConfig.urls.buyCourseUrl, Request::Post, body,
             kDefaultTimeoutMs, this, kBuyCourseSlot);
}

void CKtNetworkRequest::onRequestBuyCourseFinished(const KtVoCore::Request& request,
                                                   const KtVoCore::Response& response) {
    // A failed purchase leaves the session's class and lesson ids as they were.
    if (response.code() != Response::Success) {
        logRequestError("CKtNetworkRequest::onRequestBuyCourseFinished", request, response);
        emit sigBuyCourseFinished(false);
        return;
    }
    // Data that is not an object reads as an empty one, and toInt accepts JSON numbers but not
    // text: 12 is stored as 12, while "12" or a missing member is stored as 0.
    const QJsonObject data = response.data().toObject();
    CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    course.classId = data.value(QStringLiteral("classId")).toInt();
    course.lessonId = data.value(QStringLiteral("lessonId")).toInt();
    // Emitted after both ids are stored, so a directly connected slot already reads the new ones
    // from the session.
    emit sigBuyCourseFinished(true);
}

void CKtNetworkRequest::getNetworkFile(const QString& url, QObject* receiver, const char* slot) {
    const QUrl target(url, QUrl::TolerantMode);
    // A refused URL still produces an answer: the receiver gets a TransportError carrying the
    // refusal text, so callers need no separate path for it.
    if (!isFetchAllowed(target, "CKtNetworkRequest::getNetworkFile")) {
        KtVoCore::answerUnsent(this, makeRequest(url, Request::Get), receiver, slot,
                               Response(Response::TransportError, fetchRefusedText(target)));
        return;
    }
    sendJson(this, url, Request::Get, QJsonObject(), kDefaultTimeoutMs, receiver, slot);
}

// All parameters travel in the query string; the empty object passed to sendJson stands for no
// body.
void CKtNetworkRequest::getNetworkState(QObject* receiver, const char* slot) {
    const QString url = withQuery(apiUrl(QStringLiteral("%1/oauth/test")),
                                  {{QStringLiteral("cltVersion"), clientVersion()},
                                   {QStringLiteral("pid"), QLatin1String(kProductId)},
                                   {QStringLiteral("platform"), QLatin1String(kPlatformQt)},
                                   {QStringLiteral("timestamp"), timestampSeconds()},
                                   {QStringLiteral("voSource"), voSource()}});
    sendJson(this, url, Request::Get, QJsonObject(), kDefaultTimeoutMs, receiver, slot);
}

void CKtNetworkRequest::getOssInfo(QString segment, QObject* receiver, const char* slot) {
    // apiUrl fills %1 itself, and the list supplies %2 and %3: segment "abc" gives a path ending
    // in /vod/abc/createOSSUploadVideo.
    const QString url = apiUrl(QStringLiteral("%1/big-live/aliyun/vod/%2/%3"),
                               {segment, QStringLiteral("createOSSUploadVideo")});
    // The service expects one member with an empty name and value.
    const QJsonObject body{{QString(), QString()}};
    sendJson(this, url, Request::Post, body, kLongTimeoutMs, receiver, slot);
}

void CKtNetworkRequest::refreshOssInfo(QString segment, QString fileId, QObject* receiver,
                                       const char* slot) {
    // Differs from getOssInfo in the last path part and in the body, which names the existing
    // file.
    const QString url = apiUrl(QStringLiteral("%1/big-live/aliyun/vod/%2/%3"),
                               {segment, QStringLiteral("refreshOSSUploadVideo")});
    const QJsonObject body{{QStringLiteral("fileId"), fileId}};
    sendJson(this, url, Request::Post, body, kLongTimeoutMs, receiver, slot);
}

void CKtNetworkRequest::getSkinInfo(QObject* receiver, const char* slot) {
    const QJsonObject body{
        {QStringLiteral("userId"), selfUserId()},
        {QStringLiteral("deviceType"), 1},
        {QStringLiteral("voSource"), voSource()},
    };
    sendJson(this, tokenUrl(QStringLiteral("/vo-lec/mgmt/virtual_commodity/queryUserUsingSkin")),
             Request::Post, body, kDefaultTimeoutMs, receiver, slot);
}

// Copies the access token and account number into the body at once, so the session's login data
// may be cleared after this call but not before it.
void CKtNetworkRequest::requestLogout() {
    const LoginInfo& login = CKtVoCore::instance()->m_loginInfo;
    const QJsonObject body{
        {QStringLiteral("access_token"), login.accessToken},
        {QStringLiteral("accountNumber"), login.accountNumber},
        {QStringLiteral("cltVersion"), clientVersion()},
        {QStringLiteral("demandVersion"), demandVersion()},
        {QStringLiteral("pid"), QLatin1String(kProductId)},
        {QStringLiteral("platform"), QLatin1String(kPlatformWindows)},
        {QStringLiteral("timestamp"), timestampMs()},
        {QStringLiteral("voSource"), voSource()},
        {QStringLiteral("versionCode"), 1},
    };
    QNetworkReply* reply =
        postDirect(networkAccessManager(), apiUrl(QStringLiteral("%1/oauth/v2/logout")), body);
    connect(reply, &QNetworkReply::finished, this, &CKtNetworkRequest::onRequestLogoutFinished);
}

// Works only when invoked by the reply's signal, because sender() is null on a plain call. The
// outcome is logged and nothing is emitted.
void CKtNetworkRequest::onRequestLogoutFinished() {
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply) return;
    // Scheduled before the checks so that each return path below frees the reply; deletion waits
    // for the event loop, so the reply stays readable here.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        qDebug().noquote() << "onRequestLogoutFinished error:" << logExcerpt(reply->errorString());
        return;
    }
    // readAll drains the reply, so the bytes are kept for both the log and the parser.
    const QByteArray body = reply->readAll();
    const QString text = logExcerpt(body);
    qDebug().noquote() << "onRequestLogoutFinished data:" << text;
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    const QJsonValue code = doc.object().value(QStringLiteral("code"));
    // Only the text "0" is a success; a number is not.
    if (!doc.isObject() || !code.isString() || code.toString() != QLatin1String("0"))
        qDebug().noquote() << "onRequestLogoutFinished error:" << text;
}

void CKtNetworkRequest::getAgoraPreClassDetectionAppid(QObject* receiver, const char* slot) {
    const QJsonObject body{
        {QStringLiteral("bizType"), QStringLiteral("inspection")},
        {QStringLiteral("channel"), timestampMsText()},
        {QStringLiteral("uid"), QStringLiteral("0")},
    };
    QNetworkReply* reply =
        postDirect(networkAccessManager(),
                   apiUrl(QStringLiteral("%1/big-live/agora/rtc/obtainAgoraTokenInfo")), body);
    connectFinished(reply, receiver, slot);
}

void CKtNetworkRequest::getOSSUserCustomConfig(QObject* receiver, const char* slot) {
    const QString userId = selfUserId();
    const QString base = CKtVoCore::instance()->m_appConfig.serverConfig.userCustomConfigUrl;
    // Returns without answering the receiver, so a caller must not wait for its slot in this case.
    if (userId.isEmpty() || base.isEmpty()) {
        qDebug() << "getOSSUserCustomConfig: no user id or configuration URL yet";
        return;
    }
    const QString url =
        formatOnce(QStringLiteral("%1/%2/custom_config.json"), {base, pathSegment(userId)});
    connectFinished(getDirect(networkAccessManager(), url), receiver, slot);
}

QNetworkReply* CKtNetworkRequest::requestNetworkGetFile(QString url) {
    QNetworkAccessManager* manager = networkAccessManager();
    // Callers have to allow for a null result, which means there is no access manager to send
    // with.
    if (!manager) return nullptr;
    const QUrl target(url);
    // Server-given URLs (head pictures) must not reach local files or other schemes.
    if (!isFetchAllowed(target, "CKtNetworkRequest::requestNetworkGetFile"))
        return refusedReply(target, manager);
    return manager->get(directRequest(target));
}

// Also switches a manager that is not marked accessible back on, since Qt fails new requests on a
// manager set to NotAccessible. The result can be null.
QNetworkAccessManager* CKtNetworkRequest::getNetworkAccessManager() {
    QNetworkAccessManager* manager = networkAccessManager();
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    if (manager && manager->networkAccessible() != QNetworkAccessManager::Accessible)
        manager->setNetworkAccessible(QNetworkAccessManager::Accessible);
    QT_WARNING_POP
    return manager;
}

// Reports offline as long as no configuration manager exists.
bool CKtNetworkRequest::isDeviceOnline() {
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    return m_configManager ? m_configManager->isOnline() : false;
    QT_WARNING_POP
}

void CKtNetworkRequest::getHeadPicture(const QString& url, CPictureObserver* observer) {
    if (!observer) return;
    // Set before the cache is asked, so that the observer already knows its URL if it is answered
    // during requestPicture. A null observer is ignored.
    observer->setRequestUrl(url);
    m_headPictureDownload.requestPicture(url, observer);
}
