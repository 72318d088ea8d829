// Self-study room status, the room recording's upload state and the micro
// lectures of the lesson. Every answer goes to the caller's receiver.
#include "api/ktnetworkrequest.h"
#include "log/logexcerpt.h"
#include "api/microlecturesnapshotparams.h"

#include "api/requestconventions.h"
#include "net/logredaction.h"
#include "session/ktvocore.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>

using namespace KtVoCore::Api;
using KtVoCore::logExcerpt;
using KtVoCore::redactAccessToken;
using KtVoCore::Request;

MicroLectureSnapshotParams::MicroLectureSnapshotParams() = default;

MicroLectureSnapshotParams::MicroLectureSnapshotParams(const QString& version, int lessonId,
                                                       const QVector<MicroLecture>& lectures)
    : version(version), lessonId(lessonId), lectures(lectures) {}

QString MicroLectureSnapshotParams::toJson() const {
    QJsonArray items;
    for (const MicroLecture& lecture : lectures)
        items.append(QJsonObject{{QStringLiteral("joinLessonId"), lecture.videoId}});
    const QJsonObject body{
        {QStringLiteral("ctlVersion"), version},
        {QStringLiteral("lessonId"), lessonId},
        {QStringLiteral("pid"), QLatin1String(kProductId)},
        {QStringLiteral("platform"), QLatin1String(kPlatformQt)},
        {QStringLiteral("timestamp"), timestampSeconds()},
        {QStringLiteral("voSource"), QLatin1String(kVoSourceTeacher)},
        {QStringLiteral("lessonItemSnapshotDtos"), items},
    };
    return QString::fromUtf8(compactJson(body));
}

void CKtNetworkRequest::setStudyRoomStatus(const int& status, QObject* receiver, const char* slot) {
    const QJsonObject body{
        {QStringLiteral("id"), CKtVoCore::instance()->m_courseInfo.lessonId},
        {QStringLiteral("status"), status},
        {QStringLiteral("voSource"), voSource()},
    };
    sendJson(this, tokenUrl(QStringLiteral("/vo-lec/selfStudyRoom/update/roomStatus")),
             Request::Post, body, kDefaultTimeoutMs, receiver, slot);
}

void CKtNetworkRequest::sendStudyRoomUploadStatus(StudyRoomVideoInfo info, QObject* receiver,
                                                  const char* slot) {
    qDebug().noquote() << "== sendStudyRoomUploadStatus" << info.id << info.liveRecordUploadStatus
                       << logExcerpt(info.playUrl);
    bool ok = false;
    const qint64 id = info.id.toLongLong(&ok, 10);
    const QJsonObject body{
        {QStringLiteral("id"), ok ? id : 0},
        {QStringLiteral("liveRecordUploadStatus"), info.liveRecordUploadStatus},
        {QStringLiteral("playUrl"), info.playUrl},
        {QStringLiteral("thumbnailImage"), info.thumbnailImage},
        {QStringLiteral("durationSeconds"), info.durationSeconds},
        {QStringLiteral("voSource"), QLatin1String(kVoSourceTeacher)},
    };
    sendJson(this, tokenUrl(QStringLiteral("/vo-lec/selfStudyRoom/update/recordUploadStatus")),
             Request::Post, body, kDefaultTimeoutMs, receiver, slot);
}

void CKtNetworkRequest::getMicroLectureList(QObject* receiver, const char* slot) {
    const QString lessonId = QString::number(uint(CKtVoCore::instance()->m_courseInfo.lessonId));
    const QString url = withQuery(
        apiUrl(QStringLiteral("%1/vo-lec/selfStudyRoom/micro/lesson/list")),
        {{QStringLiteral("lessonId"), lessonId}, {QStringLiteral("access_token"), accessToken()}});
    qDebug().noquote() << "CKtNetworkRequest::getMicroLectureList" << redactAccessToken(url);
    sendJson(this, url, Request::Get, QJsonObject(), kDefaultTimeoutMs, receiver, slot);
}

void CKtNetworkRequest::saveMicroLectureSnapshot(int lessonId, QVector<MicroLecture> lectures,
                                                 QObject* receiver, const char* slot) {
    const MicroLectureSnapshotParams params(clientVersion(), lessonId, lectures);
    const Request request(tokenUrl(QStringLiteral("/vo-lec/selfStudyRoom/micro/snapshot/add")),
                          params.toJson(), nextRequestId(), Request::Post,
                          QLatin1String(kJsonContentType), false, false);
    send(request, kDefaultTimeoutMs, receiver, slot, kDefaultRetryCount);
}
