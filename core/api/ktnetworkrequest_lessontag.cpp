// Lesson tags: a picture of the classroom pinned to a moment of the lesson,
// uploaded as a multipart form beside the transport's queue.
#include "api/ktnetworkrequest.h"

#include "api/requestconventions.h"
#include "records/courseinfo.h"
#include "session/ktvocore.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QHttpMultiPart>
#include <QHttpPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QUuid>

using namespace KtVoCore::Api;

namespace {

QHttpPart textPart(const char* name, const QString& value) {
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"%1\"").arg(QLatin1String(name)));
    part.setBody(value.toUtf8());
    return part;
}

}  // namespace

bool CKtNetworkRequest::addTag(const QString& filePath, const CourseInfo& course, int progress) {
    auto* file = new QFile(filePath);
    if (!file->open(QIODevice::ReadOnly)) {
        qDebug() << "add mark error: open file failed";
        delete file;
        return false;
    }

    const QString url = tokenUrl(QStringLiteral("/vo-lec/preClass/tag/add"));
    QString uuid = QUuid::createUuid().toString();
    uuid.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    const QString boundary = QStringLiteral("--------") + uuid;

    const QNetworkRequest request = directRequest(
        QUrl(url, QUrl::TolerantMode), QStringLiteral("multipart/form-data; boundary=") + boundary);

    auto* multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    multiPart->setBoundary(boundary.toLatin1());
    multiPart->append(textPart("userId", selfUserId()));
    multiPart->append(textPart("lessonId", QString::number(static_cast<uint>(course.lessonId))));
    multiPart->append(textPart("classId", QString::number(static_cast<uint>(course.classId))));
    multiPart->append(textPart("prodId", course.prodId));
    multiPart->append(textPart("ts", timestampMsText()));
    if (progress >= 0) multiPart->append(textPart("progress", QString::number(progress)));

    QHttpPart imagePart;
    imagePart.setHeader(QNetworkRequest::ContentDispositionHeader,
                        QStringLiteral("form-data; name=\"file\";filename=\"image.png\""));
    imagePart.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("image/png"));
    // Streamed from disk while the request is sent.
    imagePart.setBodyDevice(file);
    multiPart->append(imagePart);
    file->setParent(multiPart);

    QNetworkReply* reply = networkAccessManager()->post(request, multiPart);
    multiPart->setParent(reply);
    reply->setProperty("filePath", filePath);
    connectFinished(reply, this, SLOT(onFileUploadFinished()));
    return true;
}
