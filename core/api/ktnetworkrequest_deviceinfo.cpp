// The device information report: the machine, the lesson and the three media
// devices in use, sent once; the answer is only logged.
#include "api/ktnetworkrequest.h"
#include "log/logexcerpt.h"

#include "api/deviceinfosystem.h"
#include "api/requestconventions.h"
#include "net/logredaction.h"
#include "session/ktvocore.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QSysInfo>

using namespace KtVoCore::Api;
using KtVoCore::logExcerpt;
using KtVoCore::redactAccessToken;
using KtVoCore::Request;
using KtVoCore::Response;

namespace {

const char* const kPushDeviceInfoSlot =
    SLOT(onRequestPushDeviceInfoFinished(const KtVoCore::Request&, const KtVoCore::Response&));

QJsonObject deviceObject(const DeviceInfo& device) {
    QJsonArray devices;
    for (auto it = device.devices.cbegin(); it != device.devices.cend(); ++it)
        devices.append(
            QJsonObject{{QStringLiteral("id"), it.key()}, {QStringLiteral("name"), it.value()}});
    return QJsonObject{
        {QStringLiteral("currentid"), device.currentId},
        {QStringLiteral("currentname"), device.currentName},
        {QStringLiteral("devices"), devices},
    };
}

}  // namespace

void CKtNetworkRequest::pushDeviceInfo(const DeviceInfo& voice, const DeviceInfo& speaker,
                                       const DeviceInfo& video) {
    CKtVoCore* core = CKtVoCore::instance();
    const LoginInfo login = core->m_loginInfo;
    const CourseInfo course = core->m_courseInfo;
    const QString version = core->m_appConfig.version;
    const QString demand = core->m_appConfig.demandVersion;
    const QString lessonId = QString::number(static_cast<uint>(course.lessonId));

    QJsonObject data{
        {QStringLiteral("access_token"), login.accessToken},
        {QStringLiteral("bu"), QStringLiteral("5")},
        {QStringLiteral("classType"), course.classType},
        {QStringLiteral("cltVersion"), version},
        {QStringLiteral("demandVersion"), demand},
        {QStringLiteral("lessonId"), lessonId},
        {QStringLiteral("pid"), QLatin1String(kProductId)},
        {QStringLiteral("uuid"), KtVoCore::Internal::deviceIdentifier()},
        {QStringLiteral("cpuInfo"), KtVoCore::Internal::deviceProcessorName()},
        {QStringLiteral("memInfo"), KtVoCore::Internal::deviceMemoryText()},
        {QStringLiteral("operateSys"), QSysInfo::productType()},
        {QStringLiteral("operateSysVersion"), QSysInfo::productVersion()},
        {QStringLiteral("pingtime"), QStringLiteral("12")},
        {QStringLiteral("platform"), QLatin1String(kPlatformWindows)},
        {QStringLiteral("speakerInfo"), deviceObject(speaker)},
        {QStringLiteral("videoInfo"), deviceObject(video)},
        {QStringLiteral("voiceInfo"), deviceObject(voice)},
    };
    if (core->isAiLesson()) data.insert(QStringLiteral("aiLesson"), true);

    const QJsonObject body{
        {QStringLiteral("cltVersion"), version},
        {QStringLiteral("demandVersion"), demand},
        {QStringLiteral("event"),
         core->mainWindow() ? QStringLiteral("IN_LESSON") : QStringLiteral("OPEN_APP")},
        {QStringLiteral("pid"), QLatin1String(kProductId)},
        {QStringLiteral("platform"), QLatin1String(kPlatformWindows)},
        {QStringLiteral("timestamp"), timestampSeconds()},
        {QStringLiteral("voSource"), voSource()},
        {QStringLiteral("data"), data},
    };

    const Request request = makeRequest(
        tokenUrl(QStringLiteral("/vo-device/device/pushDeviceInfo")), Request::Post, body);
    qDebug().noquote() << "CKtNetworkRequest::pushDeviceInfo" << logExcerpt(request.body());
    send(request, kDefaultTimeoutMs, this, kPushDeviceInfoSlot, kDefaultRetryCount);
}

void CKtNetworkRequest::onRequestPushDeviceInfoFinished(const KtVoCore::Request& request,
                                                        const KtVoCore::Response& response) {
    if (response.code() != Response::Success) {
        logRequestError("push device info failed :", request, response);
        return;
    }
    const QString raw = logExcerpt(response.raw());
    // A success with no data at all says nothing but that it went in.
    const QJsonValue& data = response.data();
    if (data.isUndefined() || data.isNull()) {
        qDebug().noquote().nospace() << "push device info success. " << raw;
        return;
    }
    if (!response.data().isBool()) {
        qDebug().noquote().nospace() << "push device info failed. " << raw;
        return;
    }
    if (response.data().toBool())
        qDebug().noquote().nospace() << "push device info success. " << raw;
}
