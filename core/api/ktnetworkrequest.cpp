/*
 * Fetches the application configuration from the server and spreads it over the session.
 * getAppConfig() posts the request, and its finished handler checks the reply layer by layer
 * before it touches any state. Accepted items then go to the tips, the switches of serverConfig,
 * the user's settings file and a signal. A reply rejected on the way leaves the previous
 * configuration as it was. The object also registers itself as the one instance() returns.
 */
#include "api/ktnetworkrequest.h"
#include "log/logexcerpt.h"

#include "api/requestconventions.h"
#include "api/serverconfigfill.h"
#include "net/logredaction.h"
#include "session/ktvocore.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QNetworkReply>
#include <QSettings>

// Qt marks this class as deprecated; the warning is silenced around the include and the uses
// below, and stays active elsewhere.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
#include <QNetworkConfigurationManager>
QT_WARNING_POP

using namespace KtVoCore::Api;
using KtVoCore::logExcerpt;
using KtVoCore::redactAccessToken;

namespace {
CKtNetworkRequest* g_instance = nullptr;
}  // namespace

CKtNetworkRequest::CKtNetworkRequest(QObject* parent)
    : KtVoCore::RequestTransport(2, parent), m_headPictureDownload(this) {
    // The latest object built becomes the instance; instance() returns null before the first one
    // exists.
    g_instance = this;
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    m_configManager = new QNetworkConfigurationManager();
    // Signal to signal: the online state is passed on without a slot in between.
    connect(m_configManager, &QNetworkConfigurationManager::onlineStateChanged, this,
            &CKtNetworkRequest::sigDeviceOnlineStateChanged);
    QT_WARNING_POP
}

CKtNetworkRequest::~CKtNetworkRequest() {
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    delete m_configManager;
    QT_WARNING_POP
    m_configManager = nullptr;
    // Cleared only by its current holder, so destroying an older object does not unregister a
    // newer one.
    if (g_instance == this) g_instance = nullptr;
}

CKtNetworkRequest* CKtNetworkRequest::instance() {
    return g_instance;
}

void CKtNetworkRequest::quit() {}

void CKtNetworkRequest::getAppConfig() {
    CKtVoCore* core = CKtVoCore::instance();
    // Before login there is no login uuid, so the session's user uuid identifies the request
    // instead.
    const QString uuid =
        core->m_loginInfo.uuid.isEmpty() ? core->getUserUuid() : core->m_loginInfo.uuid;
    const QJsonObject body{
        {QStringLiteral("cltVersion"), clientVersion()},
        {QStringLiteral("uuid"), uuid},
        {QStringLiteral("pid"), QLatin1String(kProductId)},
    };
    QNetworkReply* reply = postDirect(
        networkAccessManager(), apiUrl(QStringLiteral("%1/vo-config/config/whole/sync")), body);
    connect(reply, &QNetworkReply::finished, this,
            &CKtNetworkRequest::onRequestGetAppConfigFinished);
}

void CKtNetworkRequest::onRequestGetAppConfigFinished() {
    qDebug() << "==enter onRequestGetAppConfigFinished";
    // sender() is set only while a signal is being delivered, so calling this slot directly does
    // nothing.
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply) return;
    // Deletion waits for the event loop, so the reply can still be read below and every early
    // return is covered.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        qDebug().noquote() << "CKtNetworkRequest::onRequestGetAppConfigFinished"
                           << logExcerpt(reply->url().toString())
                           << "error :" << logExcerpt(reply->errorString());
        return;
    }

    const QByteArray body = reply->readAll();
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    if (!doc.isObject()) {
        qDebug().noquote() << "CKtNetworkRequest::onRequestGetAppConfigFinished: not a JSON object,"
                           << body.size() << "bytes";
        return;
    }
    const QVariantMap top = doc.object().toVariantMap();
    // Comparing as text accepts both the number 0 and the string "0" as success; a missing code
    // counts as failure.
    if (!top.contains(QStringLiteral("code")) ||
        top.value(QStringLiteral("code")).toString() != QLatin1String("0")) {
        qDebug().noquote() << "CKtNetworkRequest::onRequestGetAppConfigFinished: code"
                           << logExcerpt(top.value(QStringLiteral("code")).toString());
        return;
    }
    // toMap() gives an empty map for a missing or wrongly typed value, so one emptiness test per
    // level covers both cases.
    const QVariantMap data = top.value(QStringLiteral("data")).toMap();
    if (data.isEmpty()) return;
    const QVariantMap config = data.value(QStringLiteral("config")).toMap();
    if (config.isEmpty()) return;
    const QVariantMap items = config.value(QStringLiteral("items")).toMap();
    if (items.isEmpty()) return;

    CKtVoCore* core = CKtVoCore::instance();
    // A tip missing from the items becomes an empty string, unlike the switches below, which keep
    // their value when their item is missing.
    core->m_aiTips.handsUpTip = items.value(QStringLiteral("AIClassHandsUpTip")).toString();
    core->m_aiTips.switchThemeTip = items.value(QStringLiteral("AIClassSwitchThemeTip")).toString();

    applyServerConfigItems(items);

    if (core->isTeacherClient())
        parseObsRecordSetting(items.value(QStringLiteral("obsRecordSetting")).toByteArray());

    const QString useSystemProxy = items.value(QStringLiteral("useSystemProxy")).toString();
    const QByteArray win7RemindType = items.value(QStringLiteral("win7RemindType")).toByteArray();
    const QByteArray workOrderPattern =
        items.value(QStringLiteral("workOrderPattern")).toByteArray();

    // An empty or missing value leaves the stored setting alone. The settings object writes its
    // change to the file at the latest when it goes out of scope.
    if (!useSystemProxy.isEmpty()) {
        QSettings user(core->getUserInfoFilePath(), QSettings::IniFormat);
        user.setValue(QStringLiteral("app_config/use_system_proxy_server"), useSystemProxy);
    }
    // Emitted for every accepted reply, so receivers must expect an empty value when the item is
    // missing.
    emit sigWin7Remind(win7RemindType);
    if (!workOrderPattern.isEmpty()) parseWorkOrderPattern(workOrderPattern);
}

// Matches items to the properties of ServerAppConfig by exact, case-sensitive name, so a new
// switch needs only a property named like its item. Items without such a property are ignored.
void CKtNetworkRequest::applyServerConfigItems(const QVariantMap& items) {
    ServerAppConfig& config = CKtVoCore::instance()->m_appConfig.serverConfig;
    const QMetaObject* meta = config.metaObject();
    // From index 0: the inherited "objectName" is filled like any switch.
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QString name = QString::fromLatin1(property.name());
        const auto it = items.constFind(name);
        if (it == items.constEnd()) continue;
        // Booleans are handled apart because the general conversion would read other values as
        // true as well; here "0", "2" and an empty text all switch off.
        if (property.userType() == QMetaType::Bool) {
            // Only "1" (text or number) switches on; the JSON literal true does not.
            property.write(&config, it->toString() == QLatin1String("1"));
            continue;
        }
        // A value that cannot be converted is logged by name only, and the loop goes on with the
        // next property.
        if (!writeConvertedProperty(&config, property, *it))
            qDebug().noquote() << "CKtNetworkRequest: configuration item" << name
                               << "does not fit its switch";
    }
}
