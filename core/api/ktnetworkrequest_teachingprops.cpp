// The teacher's classroom preferences, the goods shop switch and the exam papers.
#include "api/ktnetworkrequest.h"
#include "log/logexcerpt.h"

#include "api/replyfields.h"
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
using KtVoCore::Response;

namespace {

// A POST whose body is empty text, not "{}".
Request emptyPost(const QString& url) {
    return Request(url, QString(), KtVoCore::RequestTransport::nextRequestId(), Request::Post,
                   QLatin1String(kJsonContentType), false, false);
}

struct TeacherPreference {
    const char* key;
    int fallback;  // for a member that is not a whole number
    bool AppConfig::*member;
};

// In the order the members are set.
const TeacherPreference kTeacherPreferences[] = {
    {"defaultLikeBeepEnabled", 0, &AppConfig::praiseEffectEnabled},
    {"defaultMirrorEnabled", 0, &AppConfig::videoMirrorEnabled},
    {"defaultSilentInQuestionHandle", 1, &AppConfig::answerAutoForbidChat},
    {"defaultSilentInOrx", 1, &AppConfig::orxAnswerAutoForbidChat},
};

}  // namespace

void CKtNetworkRequest::queryCommonTeacherProperties() {
    send(emptyPost(
             tokenUrl(QStringLiteral("/vo-lec/teacherProperties/queryCommonTeacherProperties"))),
         kDefaultTimeoutMs, this,
         SLOT(onQueryCommonTeacherPropertiesFinished(const KtVoCore::Request&,
                                                     const KtVoCore::Response&)),
         kDefaultRetryCount);
}

void CKtNetworkRequest::setCommonTeacherProperties(const QString& key, const QJsonValue& value,
                                                   QObject* receiver, const char* slot) {
    const QString url =
        tokenUrl(QStringLiteral("/vo-lec/teacherProperties/setCommonTeacherProperties"));
    const QJsonObject body{
        {QStringLiteral("propertiesKey"), QJsonArray{key}},
        {QStringLiteral("value"), QJsonArray{value}},
    };
    qDebug().noquote().nospace() << "CKtNetworkRequest::setCommonTeacherProperties "
                                 << logExcerpt(url) << " data: " << logExcerpt(compactJson(body));
    sendJson(this, url, Request::Post, body, kDefaultTimeoutMs, receiver, slot);
}

void CKtNetworkRequest::queryCommonGoodSpuProperties() {
    sendJson(this, tokenUrl(QStringLiteral("/vo-corvel/outer/goods/window/config")), Request::Get,
             QJsonObject(), kDefaultTimeoutMs, this,
             SLOT(onQueryCommonGoodSpuPropertiesFinished(const KtVoCore::Request&,
                                                         const KtVoCore::Response&)));
}

void CKtNetworkRequest::saveExamPaperSnapshot(int paperId, const QString& paperType,
                                              QObject* receiver, const char* slot) {
    const QJsonObject body{
        {QStringLiteral("ctlVersion"), clientVersion()},
        {QStringLiteral("id"), paperId},
        {QStringLiteral("paperType"), paperType},
        {QStringLiteral("pid"), QLatin1String(kProductId)},
        {QStringLiteral("platform"), QLatin1String(kPlatformQt)},
        {QStringLiteral("timestamp"), timestampSeconds()},
        {QStringLiteral("voSource"), voSource()},
    };
    sendJson(this, tokenUrl(QStringLiteral("/vo-lec/voExamPaper/saveExamPaperSnapshot")),
             Request::Post, body, kDefaultTimeoutMs, receiver, slot);
}

void CKtNetworkRequest::getExamSettingInfo(QObject* receiver, const char* slot) {
    const QString lessonId = QString::number(uint(CKtVoCore::instance()->m_courseInfo.lessonId));
    sendJson(this,
             tokenUrl(QStringLiteral("/vo-lec/voExamPaper/boundExamPapers4QT/%2"), {lessonId}),
             Request::Get, QJsonObject(), kDefaultTimeoutMs, receiver, slot);
}

void CKtNetworkRequest::onQueryCommonTeacherPropertiesFinished(const KtVoCore::Request& request,
                                                               const KtVoCore::Response& response) {
    if (response.code() != Response::Success) {
        logRequestError("CKtNetworkRequest::onQueryCommonTeacherPropertiesFinished", request,
                        response);
        return;
    }
    if (!response.data().isObject()) {
        qWarning().noquote() << "CKtNetworkRequest::onQueryCommonTeacherPropertiesFinished:"
                             << "the data is not an object (JSON type"
                             << int(response.data().type())
                             << "); the preferences stay as they are";
        return;
    }
    const QJsonObject data = response.data().toObject();
    AppConfig& config = CKtVoCore::instance()->m_appConfig;
    for (const TeacherPreference& p : kTeacherPreferences) {
        const QString key = QLatin1String(p.key);
        // A key the answer does not hold leaves its preference as it is.
        if (!data.contains(key)) continue;
        config.*p.member = ReplyFields::wholeNumber(data, key, p.fallback) == 1;
    }
    qDebug().nospace() << "CKtNetworkRequest::onQueryCommonTeacherPropertiesFinished praise "
                       << config.praiseEffectEnabled << " mirror " << config.videoMirrorEnabled
                       << " silentInQuestion " << config.answerAutoForbidChat << " silentInOrx "
                       << config.orxAnswerAutoForbidChat;
}

void CKtNetworkRequest::onQueryCommonGoodSpuPropertiesFinished(const KtVoCore::Request& request,
                                                               const KtVoCore::Response& response) {
    if (response.code() != Response::Success) {
        logRequestError("CKtNetworkRequest::onQueryCommonGoodSpuPropertiesFinished", request,
                        response);
        return;
    }
    if (!response.data().isObject())
        qWarning().noquote() << "CKtNetworkRequest::onQueryCommonGoodSpuPropertiesFinished:"
                             << "the data is not an object (JSON type"
                             << int(response.data().type()) << "); the goods shop counts as closed";
    // Only a JSON boolean opens the shop; anything else closes it.
    CKtVoCore::instance()->m_appConfig.goodsShopEnabled =
        ReplyFields::boolean(response.data().toObject(), QStringLiteral("open"));
    emit sigQueryCommonGoodSpuPropertiesFinished();
}
