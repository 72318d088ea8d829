// Course resources: the lesson's documents, handouts, videos and
// learning-platform courseware, copied into the session's courseware record.
#include "api/ktnetworkrequest.h"
#include "log/logexcerpt.h"

#include "api/querycourseresourseresponsebody.h"
#include "api/replyfields.h"
#include "api/requestconventions.h"
#include "net/logredaction.h"
#include "session/ktvocore.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace KtVoCore::Api;
using namespace KtVoCore::Api::ReplyFields;
using KtVoCore::Request;
using KtVoCore::Response;

namespace {

// Asks for the current lesson's resources and copies the answer into the session's courseware
// record. Both query methods send the same request through sendCourseResourceRequest and differ in
// the slot that takes the reply. Each slot passes the reply to applyCourseResourceAnswer, which
// parses it with fromData, replaces the stored lists and raises the signals. What counts as the
// before-class and after-class document depends on whether the own user is the teacher, so the
// role and lesson progress must be set in the session before the reply arrives.
const char* const kCourseResourcePath = "/vo-lec/preClass/courseLesson/selectLessonBeforeLive";
// Passed to send as its last argument; a failure reaches the slots as one answer with an error
// code.
constexpr int kCourseResourceRetryCount = 2;

// Looks at the end of the name only, in either case: "A.PDF" matches, "a.pdf.txt" does not.
bool isPdfName(const QString& name) {
    return name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

// Converts one teacher document. The page total is the number of comma-separated parts of
// docContent: "a,b,c" gives 3, and "a,b," also gives 3 because the empty last part counts.
CourseWareForTeacher documentFrom(const QJsonObject& e) {
    CourseWareForTeacher doc;
    doc.page = 1;
    doc.id = text(e, QStringLiteral("id"));
    doc.tessonId = text(e, QStringLiteral("tessonId"));
    doc.name = text(e, QStringLiteral("name"));
    doc.docType = isPdfName(doc.name) ? 1 : 0;
    doc.lesHash = text(e, QStringLiteral("lesHash"));
    doc.docContent = text(e, QStringLiteral("docContent"));
    // Empty parts count, so an empty text is one page.
    doc.pageTotal = doc.docContent.split(QLatin1Char(',')).size();
    doc.rawJson = unescapedJson(e);
    return doc;
}

// Handouts list their pages as a JSON array instead of comma-separated text, so the total can be 0
// here, when the list is empty or not an array. The ids and docContent keep their default values.
CourseWareForTeacher handoutFrom(const QJsonObject& b) {
    CourseWareForTeacher doc;
    doc.page = 1;
    doc.name = text(b, QStringLiteral("name"));
    doc.docType = isPdfName(doc.name) ? 1 : 0;
    doc.lesHash = text(b, QStringLiteral("lesHash"));
    const QJsonValue list = b.value(QStringLiteral("docContentList"));
    doc.pageTotal = list.isArray() ? list.toArray().size() : 0;
    doc.rawJson = unescapedJson(b);
    return doc;
}

CourseWareVideo videoFrom(const QJsonObject& v) {
    CourseWareVideo video;
    video.deleted = boolean(v, QStringLiteral("deleted"));
    video.fileName = text(v, QStringLiteral("fileName"));
    video.status = wholeNumber(v, QStringLiteral("status"));
    video.id = wholeNumber(v, QStringLiteral("id"));
    video.lessonId = text(v, QStringLiteral("lessonId"));
    video.videoFile = text(v, QStringLiteral("videoFile"));
    // The query is cut off before the extension is tested: "x/a.mp4?k=1" becomes "x/a.mp4" and
    // gets kind 3. With the query left on, the name would not end in .mp4 and would get kind 2.
    const int query = video.videoFile.indexOf(QLatin1Char('?'));
    if (query >= 0) video.videoFile.truncate(query);
    video.mediaKind = video.videoFile.endsWith(QLatin1String(".mp4"), Qt::CaseInsensitive) ? 3 : 2;
    video.videoFileFormat = text(v, QStringLiteral("videoFileFormat"));
    // Built from the received object, so it still holds the videoFile text with its query.
    video.rawJson = unescapedJson(v, QJsonDocument::Indented);
    return video;
}

}  // namespace

// Turns the reply data into a body without writing to the session, though it reads the role and
// lesson progress from there. Data that is not an object is logged and then parsed as an empty
// one, which yields no documents and no videos.
QueryCourseResourseResponseBody QueryCourseResourseResponseBody::fromData(const QJsonValue& data) {
    qDebug().noquote() << "in QueryCourseResourseResponseBody:"
                       << KtVoCore::logExcerpt(data.isArray()
                                                   ? QJsonDocument(data.toArray()).toJson()
                                                   : QJsonDocument(data.toObject()).toJson());
    if (!data.isObject())
        qWarning().noquote() << "QueryCourseResourseResponseBody: the data is not an object"
                             << "(JSON type" << int(data.type()) << "); no courseware";

    QueryCourseResourseResponseBody body;
    const QJsonObject d = data.toObject();
    CKtVoCore* core = CKtVoCore::instance();
    const bool selfTeacher = core->isSelfTeacher();

    const QJsonValue docs = d.value(QStringLiteral("coursewareForTeacherDtoList"));
    if (docs.isArray()) {
        // An entry that is not an object is still appended, as a document read from an empty
        // object, so the list keeps the reply's length and order.
        for (const QJsonValue& e : docs.toArray())
            body.documents.append(documentFrom(e.toObject()));
    }

    const QJsonValue before = d.value(QStringLiteral("beforePdfData"));
    // Students get the reply's own handout. A teacher gets the first courseware document instead,
    // and only while the progress is PRE_LESSON; otherwise the before-class document stays at its
    // default.
    if (!selfTeacher && before.isObject()) body.beforeClassDoc = handoutFrom(before.toObject());
    if (selfTeacher && core->m_courseInfo.progress == QLatin1String("PRE_LESSON") &&
        !body.documents.isEmpty())
        body.beforeClassDoc = body.documents.first();

    const QJsonValue after = d.value(QStringLiteral("afterPdfData"));
    // Filled for students only; for a teacher it keeps its default value.
    if (!selfTeacher && after.isObject()) body.afterClassDoc = handoutFrom(after.toObject());

    const QJsonValue videos = d.value(QStringLiteral("coursewareVideos"));
    if (videos.isArray()) {
        for (const QJsonValue& v : videos.toArray()) body.videos.append(videoFrom(v.toObject()));
    }

    const QJsonValue orx = d.value(QStringLiteral("eduLiveOrxDto"));
    if (orx.isObject()) {
        const QJsonObject o = orx.toObject();
        // The reply gives no page position, so both start at 1; applyCourseResourceAnswer later
        // puts the stored pageNo back.
        body.orxInfo.page = 1;
        body.orxInfo.pageNo = 1;
        body.orxInfo.content = text(o, QStringLiteral("content"));
        body.orxInfo.coursewareHfiveId = wholeNumber(o, QStringLiteral("coursewareHfiveId"));
        body.orxInfo.name = text(o, QStringLiteral("name"));
        body.orxInfo.stuCoursewareId = wholeNumber(o, QStringLiteral("stuCoursewareId"));
        body.orxInfo.rawJson = unescapedJson(o);
    }

    body.classType = wholeNumber(d, QStringLiteral("classType"));
    body.orxUrl = text(d, QStringLiteral("orxUrl"));
    return body;
}

void CKtNetworkRequest::sendCourseResourceRequest(const char* slot) {
    CKtVoCore* core = CKtVoCore::instance();
    const CourseInfo course = core->m_courseInfo;
    const LoginInfo login = core->m_loginInfo;
    // Lesson and class ids go out as unsigned decimal text, so 12 is sent as "12".
    const QJsonObject body{
        {QStringLiteral("classId"), QString::number(uint(course.classId))},
        {QStringLiteral("ctlVersion"), clientVersion()},
        {QStringLiteral("demandVersion"), demandVersion()},
        {QStringLiteral("lessonId"), QString::number(uint(course.lessonId))},
        {QStringLiteral("eduLessonId"), QString::number(uint(course.reserved17))},
        {QStringLiteral("lessonName"), course.lessonName},
        {QStringLiteral("pid"), login.reserved5},
        {QStringLiteral("platform"), QLatin1String(kPlatformWindows)},
        {QStringLiteral("timestamp"), timestampSeconds()},
        {QStringLiteral("voSource"), voSource()},
    };
    // Calls send instead of sendJson in order to pass the retry count.
    send(makeRequest(tokenUrl(QLatin1String(kCourseResourcePath)), Request::Post, body),
         kDefaultTimeoutMs, this, slot, kCourseResourceRetryCount);
}

void CKtNetworkRequest::queryCourseResourceInfo() {
    sendCourseResourceRequest(SLOT(
        onRequestCourseResourceInfoFinished(const KtVoCore::Request&, const KtVoCore::Response&)));
}

void CKtNetworkRequest::queryCourseResourceInfoSyncOrx() {
    sendCourseResourceRequest(SLOT(onRequestCourseResourceInfoSyncOrxFinished(
        const KtVoCore::Request&, const KtVoCore::Response&)));
}

// The shared half of both reply slots. The return value tells them whether the session was
// updated; on failure the earlier courseware stays in place and the response code is emitted.
bool CKtNetworkRequest::applyCourseResourceAnswer(const char* where,
                                                  const KtVoCore::Request& request,
                                                  const KtVoCore::Response& response) {
    if (response.code() != Response::Success) {
        logRequestError(where, request, response);
        emit sigCourseRequestError(response.code());
        return false;
    }
    const QueryCourseResourseResponseBody parsed =
        QueryCourseResourseResponseBody::fromData(response.data());

    CKtVoCore* core = CKtVoCore::instance();
    CourseWareInfo& info = core->m_courseWareInfo;
    // Saved before orxInfo is overwritten. A user on page 5 would otherwise be set back to the
    // parsed value of 1 whenever the resources are queried again.
    const int pageNo = info.orxInfo.pageNo;
    info.documents = parsed.documents;
    info.videos = parsed.videos;
    info.beforeClassDoc = parsed.beforeClassDoc;
    info.afterClassDoc = parsed.afterClassDoc;
    info.orxInfo = parsed.orxInfo;
    info.orxInfo.pageNo = pageNo;
    info.orxUrl = parsed.orxUrl;
    // The class type belongs to the course record, not to the courseware record.
    core->m_courseInfo.classType = parsed.classType;

    // An empty lesHash marks a document as missing, so the signal's arguments are true for what is
    // absent. It is raised only if at least one is, and before the finished signal.
    const bool beforeMissing = info.beforeClassDoc.lesHash.isEmpty();
    const bool afterMissing = info.afterClassDoc.lesHash.isEmpty();
    if (beforeMissing || afterMissing) emit sigLectureResult(beforeMissing, afterMissing);
    emit sigCourseRequestFinished();
    return true;
}

void CKtNetworkRequest::onRequestCourseResourceInfoFinished(const KtVoCore::Request& request,
                                                            const KtVoCore::Response& response) {
    // The flag is set after the helper has emitted its signals, so a directly connected slot still
    // sees the previous value. A failed request does not reset it.
    if (applyCourseResourceAnswer("CKtNetworkRequest::onRequestCourseResourceInfoFinished", request,
                                  response))
        CKtVoCore::instance()->m_courseWareInfo.resourcesLoaded = true;
}

void CKtNetworkRequest::onRequestCourseResourceInfoSyncOrxFinished(
    const KtVoCore::Request& request, const KtVoCore::Response& response) {
    if (!applyCourseResourceAnswer("CKtNetworkRequest::onRequestCourseResourceInfoSyncOrxFinished",
                                   request, response))
        return;
    // Follows sigCourseRequestFinished, so listeners to both signals are told in that order, with
    // the new courseware already stored.
    emit sigCourseRequestSyncOrxFinished();
    CKtVoCore::instance()->m_courseWareInfo.resourcesLoaded = true;
}
