// Recorded-lesson checks and reports, posted directly beside the queue: the
// server's live-recording check, the lessons whose on-demand upload failed,
// the replay and AI-lesson recording reports, the dot info of an uploaded
// video, and the result of the tag upload.
#include "api/ktnetworkrequest.h"
#include "log/logexcerpt.h"

#include "api/requestconventions.h"
#include "net/logredaction.h"
#include "net/requesttask.h"
#include "session/ktvocore.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QVariant>

using namespace KtVoCore::Api;
using KtVoCore::logExcerpt;
using KtVoCore::redactAccessToken;

namespace {

const char* const kLessonProperty = "lesson";
const char* const kReportKeyProperty = "reportKey";
const char* const kFilePathProperty = "filePath";

// A direct post of bytes as they are.
QNetworkReply* postBytes(QNetworkAccessManager* manager, const QString& url,
                         const QByteArray& body) {
    return KtVoCore::uploadOnce(manager, directRequest(QUrl(url), QLatin1String(kJsonContentType)),
                                body);
}

QString currentLessonText() {
    return QString::number(uint(CKtVoCore::instance()->m_courseInfo.lessonId));
}

// The finished reply of the signal, with its body read and the reply released;
// null (and logged) when the sender is no reply or the reply failed.
QNetworkReply* takeReply(QObject* sender, const char* where, QByteArray* body) {
    auto* reply = qobject_cast<QNetworkReply*>(sender);
    if (!reply) {
        qWarning().noquote() << where << ": called without a network reply";
        return nullptr;
    }
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        qDebug().noquote() << where << logExcerpt(reply->url().toString())
                           << "error :" << logExcerpt(reply->errorString());
        return nullptr;
    }
    *body = reply->readAll();
    return reply;
}

// The text form of a JSON value as a variant gives it (the number 0 and "0" both read "0").
QString variantText(const QJsonValue& value) {
    return value.toVariant().toString();
}

}  // namespace

void CKtNetworkRequest::onRequestIsRecordNormal() {
    const QString lesson = currentLessonText();
    const QString url = formatOnce(QStringLiteral("%1/big-live/lesson/live/%2%3"),
                                   {apiBase(), lesson, QStringLiteral("/checkLiveRecordNormal")});
    // The service expects one member with an empty name and value.
    QNetworkReply* reply =
        postDirect(networkAccessManager(), url, QJsonObject{{QString(), QString()}});
    // The classroom is left before the answer comes: the checked lesson travels with the reply.
    reply->setProperty(kLessonProperty, lesson);
    connect(reply, &QNetworkReply::finished, this,
            &CKtNetworkRequest::onRequestIsRecordNormalFinished);
}

void CKtNetworkRequest::onRequestIsAiNormal() {
    QNetworkReply* reply =
        postDirect(networkAccessManager(),
                   tokenUrl(QStringLiteral("/vo-lec/courseLesson/v2/selectUploadFailedVodLesson")),
                   QJsonObject{{QStringLiteral("voSource"), QLatin1String(kVoSourceTeacher)}});
    connect(reply, &QNetworkReply::finished, this, &CKtNetworkRequest::onRequestIsAiNormalFinished);
}

void CKtNetworkRequest::onSendFileList(QList<QString> fileIds, QString lessonId) {
    qDebug() << "==onSendFileList";
    QJsonArray ids;
    for (const QString& id : fileIds) ids.append(id);
    QNetworkReply* reply = postDirect(
        networkAccessManager(),
        tokenUrl(QStringLiteral("/big-live/lesson/live/%2/uploadLessonLiveRecord"), {lessonId}),
        QJsonObject{{QStringLiteral("fileIds"), ids}});
    reply->setProperty(kLessonProperty, lessonId);
    connect(reply, &QNetworkReply::finished, this, &CKtNetworkRequest::onReplaySendFinished);
}

void CKtNetworkRequest::onSendAiLessonInfo(QString json, QString lessonId) {
    qDebug().noquote() << "==onSendAiLessonInfo" << logExcerpt(json);
    QNetworkReply* reply = postBytes(
        networkAccessManager(),
        tokenUrl(QStringLiteral("/vo-lec/lesson/live_record/saveLiveRecordVideo")), json.toUtf8());
    reply->setProperty(kLessonProperty, lessonId);
    connect(reply, &QNetworkReply::finished, this, &CKtNetworkRequest::onAiSendFinished);
}

void CKtNetworkRequest::postDotInfoTo1V1(const QByteArray& data, const QString& key,
                                         QObject* receiver, const char* slot) {
    qDebug().noquote() << "== postDotInfoTo1V1 key:" << key;
    QNetworkReply* reply = postBytes(
        networkAccessManager(),
        tokenUrl(QStringLiteral("/vo-lec/kelmar-client-tr/api/aiVideo/uploadAiVideo")), data);
    reply->setProperty(kReportKeyProperty, key);
    connectFinished(reply, receiver, slot);
}

void CKtNetworkRequest::onRequestIsRecordNormalFinished() {
    const char* const where = "CKtNetworkRequest::onRequestIsRecordNormalFinished";
    auto* sent = qobject_cast<QNetworkReply*>(sender());
    const QVariant lessonProperty = sent ? sent->property(kLessonProperty) : QVariant();
    const QString lesson =
        lessonProperty.isValid() ? lessonProperty.toString() : currentLessonText();

    // A check that cannot be read counts as not sound, so the local recording is uploaded.
    bool normal = false;
    QByteArray body;
    if (takeReply(sender(), where, &body)) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
        if (error.error != QJsonParseError::NoError) {
            qDebug().noquote() << "error_from_json" << error.errorString();
        } else if (!doc.isObject()) {
            qDebug() << "not_json";
        } else {
            const QJsonValue data = doc.object().value(QStringLiteral("data"));
            normal = data.toObject().value(QStringLiteral("liveRecordNormal")).toVariant().toBool();
        }
    }
    qDebug().noquote() << where << "lesson" << lesson << "normal" << normal;
    emit sigIsRemoteRecordNormal(lesson, normal);
}

void CKtNetworkRequest::onRequestIsAiNormalFinished() {
    qDebug() << "==onRequestIsAiNormal";
    QByteArray body;
    if (!takeReply(sender(), "CKtNetworkRequest::onRequestIsAiNormalFinished", &body)) return;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    qDebug().noquote() << "==onRequestIsAiNormalFinished"
                       << logExcerpt(doc.toJson(QJsonDocument::Compact));
    if (error.error != QJsonParseError::NoError) {
        qDebug().noquote() << "==parse json error" << error.errorString();
        return;
    }
    // "{}" and "[]" count as empty too.
    if (doc.isNull() || doc.isEmpty() || (doc.isObject() && doc.object().isEmpty()) ||
        (doc.isArray() && doc.array().isEmpty())) {
        qDebug() << "==parse json null or empty";
        return;
    }
    const QJsonObject object = doc.object();
    if (variantText(object.value(QStringLiteral("code"))) != QLatin1String("0")) return;
    emit sigThisTeacherLessonState(object.value(QStringLiteral("data")).toArray().toVariantList());
}

void CKtNetworkRequest::handleSendResult(const char* where, const char* kind) {
    QByteArray body;
    QNetworkReply* reply = takeReply(sender(), where, &body);
    if (!reply) return;
    const QString lesson = reply->property(kLessonProperty).toString();
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject()) {
        qDebug().noquote() << where << ": the reply for lesson" << lesson << "is not a JSON object";
        return;
    }
    // Only the text "0" is an accepted report; a number is not.
    const QJsonValue code = doc.object().value(QStringLiteral("code"));
    if (!code.isString() || code.toString() != QLatin1String("0")) {
        qDebug().noquote() << where << ": the report for lesson" << lesson << "was not accepted:"
                           << logExcerpt(body);
        return;
    }
    qDebug().noquote() << "==send" << kind << "finished code = 0";
    emit sigSendFinished(lesson, QLatin1String(kind));
}

void CKtNetworkRequest::onReplaySendFinished() {
    handleSendResult("CKtNetworkRequest::onReplaySendFinished", "replay");
}

void CKtNetworkRequest::onAiSendFinished() {
    handleSendResult("CKtNetworkRequest::onAiSendFinished", "ai");
}

void CKtNetworkRequest::onFileUploadFinished() {
    QByteArray body;
    QNetworkReply* reply = takeReply(sender(), "CKtNetworkRequest::onFileUploadFinished", &body);
    if (!reply) {
        emit sigAddTagFinished(false, QString(), QString());
        return;
    }
    const QString filePath = reply->property(kFilePathProperty).toString();
    const QString text = QString::fromUtf8(body);
    qDebug().noquote() << "Add Tag onFileUploadFinished-:" << logExcerpt(text);

    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) {
        const QString message = text.contains(QLatin1String("HTTP Status 500"))
                                    ? QStringLiteral("Server Error")
                                    : QString();
        emit sigAddTagFinished(false, message, filePath);
        return;
    }
    if (!doc.isObject()) {
        emit sigAddTagFinished(false, QString(), filePath);
        return;
    }
    const QJsonObject object = doc.object();
    const QJsonValue code = object.value(QStringLiteral("code"));
    const QJsonValue message = object.value(QStringLiteral("message"));
    const bool ok = code.isString() && code.toString() == QLatin1String("0");
    emit sigAddTagFinished(ok, message.isString() ? message.toString() : QString(), filePath);
}
