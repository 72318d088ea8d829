// Whiteboard requests of the core: the board state query, publishing the board
// on show ("!load-slides", then "!switch-slide") and the learning-platform
// answer operation. The board state lives in CKtVoCore::m_courseWareInfo.
#include "core/csocketcontrolimpl.h"
#include "core/csocketcontrolimpl_requests_util.h"
#include "core/messageconvert.h"
#include "net/logredaction.h"
#include "session/ktvocore.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace KtVoSocket::Requests;

namespace {

// These values arrive as the plain int argument of whiteboardData and whiteboardPageSwith. Both
// return without emitting anything for a number outside 0 to 2.
enum Board { OrxBoard = 0, DocumentBoard = 1, DraftBoard = 2 };

// One whiteboard command: [0, 0, -1, command, payload] and, for the slide
// commands, a closing true.
sio::message::ptr whiteboardCommand(const char* command, const sio::message::ptr& payload,
                                    bool slideCommand) {
    sio::message::ptr array = sio::array_message::create();
    auto& v = array->get_vector();
    v.push_back(integer(0));
    v.push_back(integer(0));
    v.push_back(integer(-1));
    v.push_back(text(QLatin1String(command)));
    v.push_back(payload);
    if (slideCommand) v.push_back(boolean(true));
    return array;
}

// The lesson document on show, by phase and role; -1 when none was chosen.
// `fallBack` applies the last rule: outside the pre- and after-lesson phases
// the first document is taken (and marked current) when nothing else is.
int chooseDocument(CKtVoCore* core, bool fallBack, CourseWareForTeacher& chosen) {
    // A reference, not a copy, because the fallback below writes into the shared courseware state.
    // The returned index refers to ware.documents only, so it stays -1 for the tutor's pre- and
    // after-lesson documents even though chosen is filled. Callers here therefore read chosen and
    // ignore the index.
    CourseWareInfo& ware = core->m_courseWareInfo;
    const QString& progress = core->m_courseInfo.progress;
    const bool preLesson = progress == QLatin1String("PRE_LESSON");
    const bool afterLesson = progress == QLatin1String("AFTER_LESSON");
    int index = -1;
    QString key;
    // The phase alone does not select these branches. A teacher reaches the document search in
    // every phase, and a user who is neither tutor nor teacher leaves chosen untouched unless the
    // fallback applies.
    if (preLesson && core->isSelfTutor()) {
        chosen = ware.beforeClassDoc;
        key = chosen.lesHash;
    } else if (afterLesson && core->isSelfTutor()) {
        chosen = ware.afterClassDoc;
        key = chosen.lesHash;
    } else if (core->isSelfTeacher()) {
        qint64 latest = 0;
        for (int i = 0; i < ware.documents.size(); ++i) {
            const CourseWareForTeacher& doc = ware.documents.at(i);
            if (!doc.current) continue;
            // The empty key lets the first current document win whatever its time, even 0. After
            // that only a strictly later time replaces it: with current documents at times 5, 9
            // and 9, the second is chosen and the third is not.
            if (key.isEmpty() || doc.currentTime > latest) {
                chosen = doc;
                key = doc.lesHash;
                latest = doc.currentTime;
                index = i;
            }
        }
    }
    if (fallBack && !preLesson && !afterLesson && key.isEmpty() && !ware.documents.isEmpty()) {
        // The mark outlives this call: a later search by a teacher finds this document through its
        // current flag, without needing the fallback again.
        ware.documents[0].current = true;
        chosen = ware.documents.at(0);
        index = 0;
    }
    return index;
}

}  // namespace

void CSocketControlImpl::currWhiteboardData() {
    qDebug() << "socket request: currWhiteboardData";
    emitEvent("current_whiteboard_data", nullptr,
              ackTo(this, &CSocketControlImpl::on_currWhiteboardData_ack));
}

void CSocketControlImpl::whiteboardData(int board) {
    qDebug() << "socket request: whiteboardData" << board;
    CKtVoCore* core = CKtVoCore::instance();
    QString key;
    switch (board) {
        case OrxBoard:
            // The id is sent as text, like the other keys, so 57 becomes "57".
            key = QString::number(core->m_courseWareInfo.orxInfo.coursewareHfiveId);
            break;
        case DocumentBoard: {
            CourseWareForTeacher chosen;
            chooseDocument(core, true, chosen);
            key = chosen.lesHash;
            // With no document to show, or one without a hash, nothing is emitted and so no
            // acknowledgement follows.
            if (key.isEmpty()) return;
            break;
        }
        case DraftBoard:
            key = QStringLiteral("draftboard");
            break;
        default:
            return;
    }
    sio::message::ptr payload = sio::array_message::create();
    // The key is both first and last. For the draft board the full command is [0, 0, -1,
    // "!load-slides", ["draftboard", 1, 1, "draftboard"], true].
    payload->get_vector() = {text(key), integer(1), integer(1), text(key)};
    emitEvent("whiteboard_data", whiteboardCommand("!load-slides", payload, true),
              ackTo(this, &CSocketControlImpl::on_whiteboard_data_ack));
}

void CSocketControlImpl::whiteboardPageSwith(int board) {
    qDebug() << "socket request: whiteboardPageSwith" << board;
    CKtVoCore* core = CKtVoCore::instance();
    int page = 0;
    switch (board) {
        case OrxBoard:
            page = core->m_courseWareInfo.orxInfo.page;
            break;
        case DocumentBoard: {
            CourseWareForTeacher chosen;  // a default document is on page 1
            // Without the fallback, asking for the page never changes which document is marked
            // current.
            chooseDocument(core, false, chosen);
            page = chosen.page;
            break;
        }
        case DraftBoard:
            page = core->m_courseWareInfo.pageNo;
            break;
        default:
            return;
    }
    sio::message::ptr payload = sio::array_message::create();
    // Stored pages count from 1 and the command counts from 0, so page 3 is sent as 2. The lower
    // bound keeps an unset page 0 from going out as -1.
    payload->get_vector().push_back(integer(qMax(page - 1, 0)));
    emitEvent("whiteboard_data", whiteboardCommand("!switch-slide", payload, true),
              ackTo(this, &CSocketControlImpl::on_whiteboard_page_switch_ack));
}

// Takes the question operation out of a page message and rebuilds it field by field, so members
// not read here are not forwarded. The message must be an array whose element 4 is an array
// holding the question object at index 1; otherwise the method returns before emitting.
void CSocketControlImpl::sendOrxDoAnswer(const QString& pageMessageJson) {
    qDebug() << "socket request: sendOrxDoAnswer, msg:"
             << KtVoCore::redactAccessToken(pageMessageJson);
    QString questionId;
    QString role = QStringLiteral("teacher");
    QString tag = QStringLiteral("doAnswer");
    bool doAnswer = false;
    bool hasAnswered = false;
    bool notShowModal = false;
    bool showAnswer = false;

    const QJsonDocument doc = QJsonDocument::fromJson(pageMessageJson.toUtf8());
    const QJsonArray message = doc.array();
    // Text that fails to parse yields a null document, which isArray rejects here. The size must
    // exceed 4 because index 4 is read next.
    if (!doc.isArray() || message.size() <= 4 || !message.at(4).isArray()) return;
    const QJsonArray operationArgs = message.at(4).toArray();
    qDebug() << "socket request: sendOrxDoAnswer, questionOpStr:"
             << KtVoCore::redactAccessToken(
                    QString::fromUtf8(QJsonDocument(operationArgs).toJson(QJsonDocument::Compact)));
    if (operationArgs.size() <= 1 || !operationArgs.at(1).isObject()) return;
    const QJsonObject question = operationArgs.at(1).toObject();
    if (question.contains(QLatin1String("questionId")))
        questionId = question.value(QLatin1String("questionId")).toVariant().toString();
    // The default "teacher" survives only when the field is absent; a role that is present but
    // null becomes an empty string. Going through QVariant also accepts numbers, so a questionId
    // of 42 becomes "42".
    if (question.contains(QLatin1String("role")))
        role = question.value(QLatin1String("role")).toVariant().toString();
    if (!question.value(QLatin1String("operation")).isObject()) return;
    const QJsonObject operation = question.value(QLatin1String("operation")).toObject();
    // toBool converts nothing: a JSON true is needed, while 1 or "true" counts as false, as does a
    // missing flag.
    doAnswer = operation.value(QLatin1String("doAnswer")).toBool(false);
    hasAnswered = operation.value(QLatin1String("hasAnswered")).toBool(false);
    notShowModal = operation.value(QLatin1String("notShowModal")).toBool(false);
    showAnswer = operation.value(QLatin1String("showAnswer")).toBool(false);
    if (operation.contains(QLatin1String("tag")))
        tag = operation.value(QLatin1String("tag")).toVariant().toString();

    sio::message::ptr flags = object();
    put(flags, "doAnswer", boolean(doAnswer));
    put(flags, "hasAnswered", boolean(hasAnswered));
    put(flags, "notShowModal", boolean(notShowModal));
    put(flags, "showAnswer", boolean(showAnswer));
    put(flags, "tag", text(tag));
    sio::message::ptr body = object();
    put(body, "operation", flags);
    put(body, "questionId", text(questionId));
    put(body, "role", text(role));
    sio::message::ptr payload = sio::array_message::create();
    payload->get_vector() = {text(QStringLiteral("questionOperation")), body};
    // This is not a slide command, so the array ends after the payload with five entries and no
    // closing true.
    emitEvent("whiteboard_data", whiteboardCommand("orxMessage", payload, false),
              ackTo(this, &CSocketControlImpl::on_common_ack));
}
