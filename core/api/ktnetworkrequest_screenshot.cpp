// Screenshots of work orders and lesson reports, image downloads and the
// content-safety check of uploaded images.
#include "api/ktnetworkrequest.h"
#include "log/logexcerpt.h"

#include "api/requestconventions.h"
#include "net/logredaction.h"
#include "session/ktvocore.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>

using namespace KtVoCore::Api;
using KtVoCore::logExcerpt;
using KtVoCore::redactAccessToken;
using KtVoCore::Request;
using KtVoCore::Response;

namespace {

const char* const kSaveScreenShotSlot =
    SLOT(onRequestSaveScreenShotFinished(const KtVoCore::Request&, const KtVoCore::Response&));

const char kShotTypeProperty[] = "shotType";
const char kStudentIdsProperty[] = "studentIds";

QString unsignedText(int value) {
    return QString::number(static_cast<uint>(value));
}

}  // namespace

void CKtNetworkRequest::uploadScreenShot(const QString& image, QObject* receiver,
                                         const char* slot) {
    const CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    const QJsonObject body{
        {QStringLiteral("bu"), QStringLiteral("5")},
        {QStringLiteral("classId"), unsignedText(course.classId)},
        {QStringLiteral("file"), image},
        {QStringLiteral("lessonId"), unsignedText(course.lessonId)},
        {QStringLiteral("pid"), QLatin1String(kProductId)},
        {QStringLiteral("timestamp"), timestampSeconds()},
        {QStringLiteral("platform"), QLatin1String(kPlatformQt)},
        {QStringLiteral("voSource"), voSource()},
    };
    sendJson(this, tokenUrl(QStringLiteral("/vo-lec/lessonHelp/uploadScreenShot")), Request::Post,
             body, kDefaultTimeoutMs, receiver, slot);
}

void CKtNetworkRequest::saveScreenShot(const QString& url) {
    const QJsonObject body{
        {QStringLiteral("lessonUid"), unsignedText(CKtVoCore::instance()->m_courseInfo.lessonId)},
        {QStringLiteral("pid"), QLatin1String(kProductId)},
        {QStringLiteral("platform"), QLatin1String(kPlatformQt)},
        {QStringLiteral("type"), 4},
        {QStringLiteral("url"), url},
        {QStringLiteral("userId"), selfUserId()},
        {QStringLiteral("timestamp"), timestampSeconds()},
    };
    sendJson(this, tokenUrl(QStringLiteral("/vo-device/workOrder/saveScreenShot")), Request::Post,
             body, kDefaultTimeoutMs, this, kSaveScreenShotSlot);
}

void CKtNetworkRequest::requestScreenshotImageWithUrl(const QString& url, QObject* receiver,
                                                      const char* slot) {
    sendJson(this, url, Request::Get, QJsonObject(), kDefaultTimeoutMs, receiver, slot);
}

void CKtNetworkRequest::verifyImageCompliance(const QString& url, QObject* receiver,
                                              const char* slot, int& requestId) {
    const QJsonObject body{
        {QStringLiteral("imageUrl"), url},
        {QStringLiteral("voSource"), voSource()},
    };
    const Request request = makeRequest(
        tokenUrl(QStringLiteral("/vo-lec/chat/aliyunGreen/image/scan")), Request::Post, body);
    // The caller matches the verdict to its image by this id.
    requestId = request.id();
    send(request, kDefaultTimeoutMs, receiver, slot, kDefaultRetryCount);
}

void CKtNetworkRequest::requestSaveReportScreenShot(const QString& shotType, const QString& shotUrl,
                                                    const QStringList& studentIds,
                                                    const QStringList& studentNames) {
    if (studentIds.isEmpty()) return;
    const QJsonObject body{
        {QStringLiteral("lessonId"), unsignedText(CKtVoCore::instance()->m_courseInfo.lessonId)},
        {QStringLiteral("shotType"), shotType},
        {QStringLiteral("shotUrl"), shotUrl},
        {QStringLiteral("stuIds"), QJsonArray::fromStringList(studentIds)},
        {QStringLiteral("stuName"), QJsonArray::fromStringList(studentNames)},
    };
    QNetworkReply* reply = postDirect(
        networkAccessManager(),
        tokenUrl(QStringLiteral("/vo-bc/courseReport/newReport/saveReportScreenShot")), body);
    reply->setProperty(kShotTypeProperty, shotType);
    reply->setProperty(kStudentIdsProperty, studentIds);
    connect(reply, &QNetworkReply::finished, this,
            &CKtNetworkRequest::onRequestSaveReportScreenShotFinished);
}

void CKtNetworkRequest::onRequestSaveScreenShotFinished(const KtVoCore::Request& request,
                                                        const KtVoCore::Response& response) {
    if (response.code() != Response::Success)
        logRequestError("CKtNetworkRequest::onRequestSaveScreenShotFinished", request, response);
    else
        emit sigScreenShotAck(QString::fromUtf8(response.raw()));
    getConfirmCategory();
}

void CKtNetworkRequest::onRequestSaveReportScreenShotFinished() {
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply) return;
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) return;
    const QByteArray body = reply->readAll();
    const QString shotType = reply->property(kShotTypeProperty).toString();
    const QStringList studentIds = reply->property(kStudentIdsProperty).toStringList();
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    const QJsonValue code = doc.object().value(QStringLiteral("code"));
    // Only the text "0" is a success; a number is not.
    if (doc.isObject() && code.isString() && code.toString() == QLatin1String("0")) {
        emit sigSaveReportScreenShotFinished(shotType, studentIds);
        return;
    }
    qDebug().noquote() << "onRequestSaveReportScreenShot error:"
                       << logExcerpt(body);
}
