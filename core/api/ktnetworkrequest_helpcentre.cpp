// Help centre, work orders (support tickets), the after-lesson questionnaire
// and the lesson feedback.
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

#include <cmath>

using namespace KtVoCore::Api;
using KtVoCore::logExcerpt;
using KtVoCore::redactAccessToken;
using KtVoCore::Request;
using KtVoCore::Response;

namespace {

#define KTVO_ANSWER_SLOT(name) SLOT(name(const KtVoCore::Request&, const KtVoCore::Response&))

const char* const kWorkOrderEnvSlot = KTVO_ANSWER_SLOT(onRequestGetWorkOrderEnvRequireFinished);
const char* const kTicketDetailSlot = KTVO_ANSWER_SLOT(onRequestGetTicketDetailFinished);
const char* const kConfirmCategorySlot = KTVO_ANSWER_SLOT(onRequestGetConfirmCategoryFinished);
const char* const kUnconfirmTicketSlot = KTVO_ANSWER_SLOT(onRequestGetUnconfirmTicketFinished);
const char* const kIndexQuestionSlot = KTVO_ANSWER_SLOT(onRequestQueryIndexQuestionFinished);
const char* const kLessonHelpFeedbackSlot = KTVO_ANSWER_SLOT(onRequestLessonHelpFeedbackFinished);

#undef KTVO_ANSWER_SLOT

QString text(const QJsonObject& object, const char* name) {
    return object.value(QLatin1String(name)).toString();
}

int integer(const QJsonObject& object, const char* name) {
    return object.value(QLatin1String(name)).toInt(0);
}

// A 64-bit integer member read as a JSON value: a number, or a text of
// decimal digits. A missing member reads 0; anything else reads 0 and is
// logged.
qint64 int64Member(const QJsonObject& object, const char* name, const char* where) {
    const QJsonValue value = object.value(QLatin1String(name));
    if (value.isUndefined()) return 0;
    if (value.isDouble()) {
        const QVariant exact = value.toVariant();
        if (exact.type() == QVariant::LongLong) return exact.toLongLong();
        const double d = value.toDouble();
        // 2^63 is exactly representable; anything below it converts.
        if (std::isfinite(d) && d > -9223372036854775808.0 && d < 9223372036854775808.0)
            return static_cast<qint64>(d);
    } else if (value.isString()) {
        const QString digits = value.toString();
        bool allDigits = !digits.isEmpty();
        for (const QChar c : digits)
            allDigits = allDigits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        bool ok = false;
        const qint64 n = allDigits ? digits.toLongLong(&ok, 10) : 0;
        if (ok) return n;
    }
    qDebug().noquote().nospace()
        << where << ": member " << name << " is not a number: "
        << logExcerpt(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
    return 0;
}

QJsonObject dataObject(const Response& response, const char* where) {
    const QJsonValue data = response.data();
    if (!data.isObject())
        qDebug().noquote().nospace()
            << where
            << ": data is not an object: " << logExcerpt(response.raw());
    return data.toObject();
}

QJsonArray dataArray(const Response& response, const char* where) {
    const QJsonValue data = response.data();
    if (!data.isArray())
        qDebug().noquote().nospace()
            << where
            << ": data is not an array: " << logExcerpt(response.raw());
    return data.toArray();
}

}  // namespace

// ---- requests ---------------------------------------------------------------

void CKtNetworkRequest::getWorkOrderEnvRequire() {
    const QJsonObject body{
        {QStringLiteral("ctlVersion"), clientVersion()},
        {QStringLiteral("currUserId"), selfUserId()},
        {QStringLiteral("lessonId"), lessonUid()},
        {QStringLiteral("role"), CKtVoCore::instance()->m_loginInfo.role},
        {QStringLiteral("source"), 4},
    };
    sendJson(this, tokenUrl(QStringLiteral("/vo-device/workOrder/graySwitch")), Request::Post, body,
             kDefaultTimeoutMs, this, kWorkOrderEnvSlot);
}

void CKtNetworkRequest::getTicketDetail() {
    const QJsonObject body{
        {QStringLiteral("classType"), CKtVoCore::instance()->m_courseInfo.classType},
        {QStringLiteral("lessonUid"), lessonUid()},
        {QStringLiteral("userId"), selfUserId()},
        {QStringLiteral("platform"), QLatin1String(kPlatformQt)},
        {QStringLiteral("voSource"), voSource()},
    };
    sendJson(this, tokenUrl(QStringLiteral("/vo-device/workOrder/getTicketDetail")), Request::Post,
             body, kDefaultTimeoutMs, this, kTicketDetailSlot);
}

void CKtNetworkRequest::getConfirmCategory() {
    const QJsonObject body{
        {QStringLiteral("ctlVersion"), clientVersion()},
        {QStringLiteral("pid"), QLatin1String(kProductId)},
        {QStringLiteral("platform"), QLatin1String(kPlatformQt)},
        {QStringLiteral("timestamp"), timestampSeconds()},
        {QStringLiteral("voSource"), voSource()},
    };
    // The service answers the categories on the screenshot path.
    sendJson(this, tokenUrl(QStringLiteral("/vo-device/workOrder/saveScreenShot")), Request::Post,
             body, kDefaultTimeoutMs, this, kConfirmCategorySlot);
}

void CKtNetworkRequest::getUnconfirmTicket() {
    const QJsonObject body{
        {QStringLiteral("ctlVersion"), clientVersion()},
        {QStringLiteral("lessonUid"), lessonUid()},
        {QStringLiteral("pid"), QLatin1String(kProductId)},
        {QStringLiteral("platform"), QLatin1String(kPlatformQt)},
        {QStringLiteral("timestamp"), timestampSeconds()},
        {QStringLiteral("userId"), selfUserId()},
        {QStringLiteral("voSource"), voSource()},
    };
    sendJson(this, tokenUrl(QStringLiteral("/vo-device/workOrder/getUnconfirmTicket")),
             Request::Post, body, kDefaultTimeoutMs, this, kUnconfirmTicketSlot);
}

void CKtNetworkRequest::confirmTicket(int answerId, int score, int ticketId, QObject* receiver,
                                      const char* slot) {
    const QJsonObject body{
        {QStringLiteral("answerId"), answerId},
        {QStringLiteral("score"), score},
        {QStringLiteral("ticketId"), ticketId},
        {QStringLiteral("pid"), QLatin1String(kProductId)},
        {QStringLiteral("platform"), QLatin1String(kPlatformQt)},
        {QStringLiteral("role"), CKtVoCore::instance()->m_loginInfo.selfUser.role},
        {QStringLiteral("timestamp"), timestampSeconds()},
        {QStringLiteral("userId"), selfUserId()},
        {QStringLiteral("voSource"), voSource()},
    };
    sendJson(this, tokenUrl(QStringLiteral("/vo-device/workOrder/confirmTicket")), Request::Post,
             body, kDefaultTimeoutMs, receiver, slot);
}

void CKtNetworkRequest::queryAllIndexQuestion() {
    const QJsonObject body{
        {QStringLiteral("ctlVersion"), clientVersion()},
        {QStringLiteral("pid"), QLatin1String(kProductId)},
        {QStringLiteral("platform"), QLatin1String(kPlatformQt)},
        {QStringLiteral("lessonUid"), lessonUid()},
        {QStringLiteral("userId"), selfUserId()},
        {QStringLiteral("voSource"), voSource()},
    };
    sendJson(this, tokenUrl(QStringLiteral("/vo-lec/lessonHelp/queryAllIndexQuestion")),
             Request::Post, body, kDefaultTimeoutMs, this, kIndexQuestionSlot);
}

void CKtNetworkRequest::lessonHelpFeedback(int questionId, bool resolved) {
    CKtVoCore* core = CKtVoCore::instance();
    const QJsonObject body{
        {QStringLiteral("classId"), QString::number(core->m_courseInfo.classId)},
        {QStringLiteral("ctlVersion"), clientVersion()},
        {QStringLiteral("demandVersion"), demandVersion()},
        {QStringLiteral("lessonId"), lessonUid()},
        {QStringLiteral("lessonName"), core->m_courseInfo.lessonName},
        {QStringLiteral("pid"), QLatin1String(kProductId)},
        {QStringLiteral("platform"), QLatin1String(kPlatformQt)},
        {QStringLiteral("questionId"), questionId},
        {QStringLiteral("resolved"), resolved},
        {QStringLiteral("studentName"), core->m_loginInfo.selfUser.name},
        {QStringLiteral("timestamp"), timestampSeconds()},
        {QStringLiteral("voSource"), voSource()},
    };
    sendJson(this, tokenUrl(QStringLiteral("/vo-lec/lessonHelp/feedback")), Request::Post, body,
             kDefaultTimeoutMs, this, kLessonHelpFeedbackSlot);
}

void CKtNetworkRequest::submitQuestionDesc(int question, const QString& description,
                                           QObject* receiver, const char* slot) {
    const QJsonObject body{
        {QStringLiteral("abnormalUsers"), QJsonArray{selfUserId()}},
        {QStringLiteral("channel"), QStringLiteral("Agora")},
        {QStringLiteral("channelType"), QStringLiteral("Agora SDK")},
        {QStringLiteral("classType"), CKtVoCore::instance()->m_courseInfo.classType},
        {QStringLiteral("cltVersion"), clientVersion()},
        {QStringLiteral("demandVersion"), demandVersion()},
        {QStringLiteral("imageURL"), QString()},
        {QStringLiteral("lessonUid"), lessonUid()},
        {QStringLiteral("question"), question},
        {QStringLiteral("questionDesc"), description},
        {QStringLiteral("userId"), selfUserId()},
        {QStringLiteral("voSource"), voSource()},
    };
    sendJson(this, tokenUrl(QStringLiteral("/vo-device/workOrder/applyAssist")), Request::Post,
             body, kDefaultTimeoutMs, receiver, slot);
}

void CKtNetworkRequest::getQuestionnaireTrigger() {
    const QJsonObject body{{QStringLiteral("voSource"), QLatin1String(kVoSourceStudent)}};
    QNetworkReply* reply = postDirect(
        networkAccessManager(),
        tokenUrl(QStringLiteral("/vo-vantis/questionnaire/getQuestionnaireTrigger")), body);
    connect(reply, &QNetworkReply::finished, this,
            &CKtNetworkRequest::onGetQuestionnaireTriggerFinished);
}

void CKtNetworkRequest::submitFeedback(QMap<QString, int> scores, const QString& suggestions) {
    QJsonObject body{
        {QStringLiteral("lessonId"), lessonUid()},
        {QStringLiteral("platform"), QLatin1String(kPlatformQt)},
        {QStringLiteral("voSource"), QLatin1String(kVoSourceStudent)},
        {QStringLiteral("suggestions"), suggestions},
        {QStringLiteral("cltVersion"), clientVersion()},
    };
    // The score names come from a web page: none of them may replace a fixed member.
    const QStringList fixed = body.keys();
    for (auto it = scores.cbegin(); it != scores.cend(); ++it) {
        if (fixed.contains(it.key())) {
            qDebug().noquote() << "CKtNetworkRequest::submitFeedback: score" << it.key()
                               << "names a fixed member; left out";
            continue;
        }
        body.insert(it.key(), it.value());
    }
    sendJson(this, tokenUrl(QStringLiteral("/vo-vantis/questionnaire/postResult")), Request::Post,
             body, kDefaultTimeoutMs, nullptr, nullptr);
}

// ---- answers ----------------------------------------------------------------

void CKtNetworkRequest::onRequestGetWorkOrderEnvRequireFinished(
    const KtVoCore::Request& request, const KtVoCore::Response& response) {
    static const char where[] = "CKtNetworkRequest::onRequestGetWorkOrderEnvRequireFinished";
    if (response.code() != Response::Success) {
        logRequestError(where, request, response);
        return;
    }
    const QJsonObject data = dataObject(response, where);
    DeviceRequire require;
    require.openWorkOrder = data.value(QStringLiteral("openWorkOrder")).toBool(false);
    static const char* const names[] = {"cpuUtility",  "memoryOccupancy", "netDelay",
                                        "serverDelay", "cltVersion",      "sysVersion"};
    for (const char* name : names) {
        const QJsonValue item = data.value(QLatin1String(name));
        if (!item.isObject()) continue;
        const QJsonObject object = item.toObject();
        QMap<QString, QString> values;
        values.insert(QStringLiteral("threshold"), text(object, "threshold"));
        values.insert(QStringLiteral("suggest"), text(object, "suggest"));
        require.checkItems.insert(QLatin1String(name), values);
    }
    CKtVoCore::instance()->m_deviceRequire = require;
}

void CKtNetworkRequest::onRequestGetTicketDetailFinished(const KtVoCore::Request& request,
                                                         const KtVoCore::Response& response) {
    static const char where[] = "CKtNetworkRequest::onRequestGetTicketDetailFinished";
    if (response.code() != Response::Success) {
        logRequestError(where, request, response);
        return;
    }
    const QJsonObject data = dataObject(response, where);
    GetTicketInfo info;
    info.chatInfo.ticketId = integer(data, "ticketId");
    info.chatInfo.groupId = text(data, "groupId");
    info.chatInfo.state = integer(data, "state");
    info.userName = text(data, "userName");
    info.categoryId = integer(data, "categoryId");
    info.categoryName = text(data, "categoryName");
    info.description = text(data, "description");
    info.createdAt = int64Member(data, "createdAt", where);
    if (info.chatInfo.state != 0) emit sigShowWorkChat(info);
}

void CKtNetworkRequest::onRequestGetConfirmCategoryFinished(const KtVoCore::Request& request,
                                                            const KtVoCore::Response& response) {
    static const char where[] = "CKtNetworkRequest::onRequestGetConfirmCategoryFinished";
    if (response.code() != Response::Success) {
        logRequestError(where, request, response, "error: ");
        return;
    }
    QList<ConfirmCategoryInfo> categories;
    for (const QJsonValue& value : dataArray(response, where)) {
        if (!value.isObject()) continue;
        const QJsonObject object = value.toObject();
        ConfirmCategoryInfo category;
        category.id = integer(object, "id");
        category.name = text(object, "name");
        categories.append(category);
    }
    CKtVoCore::instance()->m_confirmCategories = categories;
}

void CKtNetworkRequest::onRequestGetUnconfirmTicketFinished(const KtVoCore::Request& request,
                                                            const KtVoCore::Response& response) {
    static const char where[] = "CKtNetworkRequest::onRequestGetUnconfirmTicketFinished";
    if (response.code() != Response::Success) {
        logRequestError(where, request, response);
        return;
    }
    QList<UnconfirmTicketInfo> tickets;
    for (const QJsonValue& value : dataArray(response, where)) {
        if (!value.isObject()) continue;
        const QJsonObject object = value.toObject();
        UnconfirmTicketInfo ticket;
        ticket.ticketId = integer(object, "ticketId");
        ticket.lessonUid = text(object, "lessonUid");
        ticket.categoryName = text(object, "qcategoryName");
        ticket.resultName = text(object, "qresultName");
        ticket.createTime = text(object, "createTime");
        tickets.append(ticket);
    }
    emit sigUnconfirmTickets(tickets);
}

void CKtNetworkRequest::onRequestQueryIndexQuestionFinished(const KtVoCore::Request& request,
                                                            const KtVoCore::Response& response) {
    static const char where[] = "CKtNetworkRequest::onRequestQueryIndexQuestionFinished";
    if (response.code() != Response::Success) {
        logRequestError(where, request, response);
        return;
    }
    QVector<CommonQuestion> questions;
    for (const QJsonValue& value : dataArray(response, where)) {
        // An element that is not an object still takes its place, empty.
        const QJsonObject object = value.toObject();
        CommonQuestion question;
        question.id = integer(object, "id");
        question.title = text(object, "title");
        question.content = text(object, "content");
        question.img = text(object, "img");
        questions.append(question);
    }
    CKtVoCore::instance()->m_commonQuestions = questions;
}

void CKtNetworkRequest::onRequestLessonHelpFeedbackFinished(const KtVoCore::Request& request,
                                                            const KtVoCore::Response& response) {
    if (response.code() != Response::Success)
        logRequestError("CKtNetworkRequest::onRequestLessonHelpFeedbackFinished", request,
                        response);
}

void CKtNetworkRequest::onGetQuestionnaireTriggerFinished() {
    bool need = false;
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (reply) {
        reply->deleteLater();
        if (reply->error() == QNetworkReply::NoError) {
            const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
            if (doc.isObject()) {
                const QJsonObject object = doc.object();
                const QString code = text(object, "code");
                const int data = integer(object, "data");
                qDebug().noquote() << "==feedback code and data" << logExcerpt(code) << data;
                need = code == QLatin1String("0") && data == 1;
            } else {
                qDebug() << "onGetQuestionnaireTriggerFinished: the reply is not a JSON object";
            }
        } else {
            qDebug().noquote() << "onGetQuestionnaireTriggerFinished error:"
                               << logExcerpt(reply->errorString());
        }
    }
    emit sigNeedSubmitFeedback(need);
}
