// Chat emoticon lists: every series, and the operation list of the user and lesson.
#include "api/allemotionparams.h"
#include "api/ktnetworkrequest.h"

#include "api/replyfields.h"
#include "api/requestconventions.h"
#include "session/ktvocore.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>

using namespace KtVoCore::Api;
using KtVoCore::Request;
using KtVoCore::Response;

namespace {

// Each element of "emoticons"; an element that is not an object gives an empty record.
template <typename Out>
Out parseEmotions(const QJsonValue& data, bool withPreview) {
    Out out;
    if (!data.isObject()) return out;
    const QJsonObject object = data.toObject();
    if (!object.contains(QStringLiteral("emoticons"))) return out;
    for (const QJsonValue& element : object.value(QStringLiteral("emoticons")).toArray()) {
        const QJsonObject e = element.toObject();
        ChatEmotion emotion;
        emotion.id = ReplyFields::wholeNumber(e, QStringLiteral("id"));
        emotion.seriesId = ReplyFields::wholeNumber(e, QStringLiteral("seriesId"));
        emotion.content = ReplyFields::text(e, QStringLiteral("content"));
        if (withPreview)
            emotion.previewContent = ReplyFields::text(e, QStringLiteral("previewContent"));
        emotion.alt = ReplyFields::text(e, QStringLiteral("alt"));
        out.append(emotion);
    }
    return out;
}

void warnIfNoList(const char* where, const QJsonValue& data) {
    const QJsonValue list = data.toObject().value(QStringLiteral("emoticons"));
    if (!data.isObject() || !list.isArray())
        qWarning().noquote() << where
                             << ": the reply has no \"emoticons\" array; the list is emptied";
}

}  // namespace

AllEmotionParams::AllEmotionParams() = default;

AllEmotionParams AllEmotionParams::fromSession() {
    AllEmotionParams p;
    p.version = clientVersion();
    return p;
}

QString AllEmotionParams::toJson() const {
    const QJsonObject body{
        {QStringLiteral("ctlVersion"), version},
        {QStringLiteral("pid"), QLatin1String(kProductId)},
        {QStringLiteral("platform"), QLatin1String(kPlatformWindows)},
        {QStringLiteral("timestamp"), timestampSeconds()},
        {QStringLiteral("voSource"), voSource()},
    };
    return QString::fromUtf8(compactJson(body));
}

QVector<ChatEmotion> CKtNetworkRequest::parseAllEmotions(const QJsonValue& data) {
    return parseEmotions<QVector<ChatEmotion>>(data, false);
}

QList<ChatEmotion> CKtNetworkRequest::parseMineEmotions(const QJsonValue& data) {
    return parseEmotions<QList<ChatEmotion>>(data, true);
}

void CKtNetworkRequest::getAllEmotion(QObject* receiver, const char* slot) {
    const QString url = tokenUrl(QStringLiteral("/vo-lec/chat/findAllEmoticonList"));
    const Request request(url, AllEmotionParams::fromSession().toJson(), nextRequestId(),
                          Request::Post, QLatin1String(kJsonContentType), false, false);
    if (receiver && slot)
        send(request, kDefaultTimeoutMs, receiver, slot, kDefaultRetryCount);
    else
        send(request, kDefaultTimeoutMs, this,
             SLOT(onRequestGetAllEmotionFinished(const KtVoCore::Request&,
                                                 const KtVoCore::Response&)),
             kDefaultRetryCount);
}

void CKtNetworkRequest::getMineEmotion(QObject* receiver, const char* slot) {
    const QJsonObject body{
        {QStringLiteral("userId"), selfUserId()},
        {QStringLiteral("lessonId"), CKtVoCore::instance()->m_courseInfo.lessonId},
        {QStringLiteral("voSource"), voSource()},
    };
    const QString url = tokenUrl(QStringLiteral("/vo-lec/chat/findOperationEmoticonList"));
    if (receiver && slot)
        sendJson(this, url, Request::Post, body, kDefaultTimeoutMs, receiver, slot);
    else
        sendJson(this, url, Request::Post, body, kDefaultTimeoutMs, this,
                 SLOT(onRequestGetMineEmotionFinished(const KtVoCore::Request&,
                                                      const KtVoCore::Response&)));
}

void CKtNetworkRequest::onRequestGetAllEmotionFinished(const KtVoCore::Request& request,
                                                       const KtVoCore::Response& response) {
    const char* const where = "CKtNetworkRequest::onRequestGetAllEmotionFinished";
    if (response.code() != Response::Success) {
        logRequestError(where, request, response);
        return;
    }
    warnIfNoList(where, response.data());
    CKtVoCore* core = CKtVoCore::instance();
    core->m_chatEmotionSeries = parseAllEmotions(response.data());
    qDebug().noquote() << where << "emoticons:" << core->m_chatEmotionSeries.size();
}

void CKtNetworkRequest::onRequestGetMineEmotionFinished(const KtVoCore::Request& request,
                                                        const KtVoCore::Response& response) {
    const char* const where = "CKtNetworkRequest::onRequestGetMineEmotionFinished";
    if (response.code() != Response::Success) {
        logRequestError(where, request, response);
        return;
    }
    warnIfNoList(where, response.data());
    CKtVoCore* core = CKtVoCore::instance();
    core->m_mineChatEmotions = parseMineEmotions(response.data());
    qDebug().noquote() << where << "emoticons:" << core->m_mineChatEmotions.size();
}
