#include "clientupdate.h"

#include "api/requestconventions.h"
#include "ktmessagebox.h"
#include "log/logexcerpt.h"
#include "net/boundednetworkaccessmanager.h"
#include "process.h"
#include "registry.h"
#include "session/ktvocore.h"
#include "trackreporter.h"
#include "updatedesktop.h"
#include "updatewindow.h"
#include "voclientglobal.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <QUrl>

namespace {

const char* const kFull = "FULL";
const char* const kDiff = "DIFF";
constexpr int kRequestTimeoutMs = 5000;
constexpr int kFileListTimeoutMs = 8000;
constexpr int kThreadWaitMs = 5000;

QString text(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

// The answers are read as maps: a number 0 and the text "0" are one code.
QString mapText(const QJsonObject& object, const QString& key) {
    return object.value(key).toVariant().toString();
}

QString epochSeconds() {
    return QString::number(QDateTime::currentSecsSinceEpoch());
}

QString programDir() {
    return QDir::cleanPath(CKtVoCore::instance()->getDataPath() + QStringLiteral("/.."));
}

// Every address the update service names is fetched over http or https only:
// a "file:" one would read a local file into the log and the updates folder.
bool isUpdateAddress(const QString& url) {
    return UpdateDesktop::isWebUrl(QUrl(url));
}

void refuseAddress(const char* what, const QString& url) {
    qWarning().noquote() << what << "refused, not an http(s) address:" << KtVoCore::logExcerpt(url, 160);
}

std::function<bool(const QString&)>& folderClearer() {
    static std::function<bool(const QString&)> clearer;
    return clearer;
}

}  // namespace

bool UpdatePackageInfo::isValid() const {
    if (kind == QLatin1String(kFull))
        return size > 0 && isPlainFileName(name) && isUpdateAddress(url) && !md5.isEmpty();
    if (kind == QLatin1String(kDiff)) return isUpdateAddress(url);
    return false;
}

bool UpdateVersionInfo::isValid() const {
    // The version names a folder beside the program folder.
    return isPlainFileName(updateVersion) &&
           (updateType == QLatin1String("SILENCE") || updateType == QLatin1String("DIRECT") ||
            updateType == QLatin1String("REMIND")) &&
           package.isValid();
}

CClientUpdate::CClientUpdate(QObject* parent)
    : IClientUpdateCheck(parent),
      m_currentVersion(CKtVoCore::instance()->m_appConfig.version),
      m_parentWidget(qobject_cast<QWidget*>(parent)) {
    // Every answer here is JSON: one of more than a few megabytes is refused.
    m_network = new KtVoCore::BoundedNetworkAccessManager(KtVoCore::kJsonReplyLimit, this);
    m_timeoutTimer = new QTimer(this);
    m_timeoutTimer->setSingleShot(true);
    m_timeoutTimer->setInterval(kRequestTimeoutMs);
    connect(m_timeoutTimer, &QTimer::timeout, this, &CClientUpdate::onRequestTimeout);
}

CClientUpdate::~CClientUpdate() {
    stopDownload();
    if (m_window) m_window->deleteLater();
}

CUpdateWindow* CClientUpdate::window() const {
    return m_window.data();
}

QString CClientUpdate::registryKey() {
    return QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\KtVoClient");
}

QString CClientUpdate::updatesDir() {
    return programDir() + QStringLiteral("/updates");
}

void CClientUpdate::setFolderClearerForTests(std::function<bool(const QString&)> clearer) {
    folderClearer() = std::move(clearer);
}

bool CClientUpdate::clearFolder(const QString& path) {
    if (folderClearer()) return folderClearer()(path);
    return VoClientGlobal::clearDir(path);
}

QString CClientUpdate::setting(const QString& key, const QString& defaultValue) {
    QSettings settings(CKtVoCore::instance()->getLocalSettingsFilePath(), QSettings::IniFormat);
    const QString value = settings.value(QStringLiteral("update/") + key).toString();
    return value.isEmpty() ? defaultValue : value;
}

void CClientUpdate::checkUpdate(bool withGreyRelease) {
    m_deploymentForced = false;
    m_requestStage = 0;
    m_versionInfo = UpdateVersionInfo();
    if (withGreyRelease)
        requestGrayscale();
    else
        requestUpdateConfig();
}

void CClientUpdate::requestGrayscale() {
    CKtVoCore* core = CKtVoCore::instance();
    QString uuid = core->m_loginInfo.uuid;
    if (uuid.isEmpty()) uuid = core->getUserUuid();
    const QJsonObject body{{QStringLiteral("cltVersion"), m_currentVersion},
                           {QStringLiteral("uuid"), uuid},
                           {QStringLiteral("pid"),
                            setting(QStringLiteral("gray_product_id"), QStringLiteral("10000"))}};
    QNetworkRequest request(
        QUrl(core->m_appConfig.urls.apiUrl + QStringLiteral("/vo-config/config/whole/sync")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply* reply =
        m_network->post(request, QJsonDocument(body).toJson(QJsonDocument::Indented));
    connect(reply, &QNetworkReply::finished, this, &CClientUpdate::onRequestGrayscaleFinished);
    m_requestStage = 1;
    m_timeoutTimer->start(kRequestTimeoutMs);
}

void CClientUpdate::requestUpdateConfig() {
    const QString url = CKtVoCore::instance()->m_appConfig.urls.checkUpdateUrl;
    const QJsonObject body{{QStringLiteral("cltVersion"), m_currentVersion},
                           {QStringLiteral("cltChannel"),
                            setting(QStringLiteral("check_channel_id"), QStringLiteral("10000"))},
                           {QStringLiteral("pid"),
                            setting(QStringLiteral("check_product_id"), QStringLiteral("1000"))}};
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // A check address ending in ".json" is a static answer file.
    QNetworkReply* reply =
        url.endsWith(QLatin1String(".json"), Qt::CaseSensitive)
            ? m_network->get(request)
            : m_network->post(request, QJsonDocument(body).toJson(QJsonDocument::Indented));
    connect(reply, &QNetworkReply::finished, this, &CClientUpdate::onRequestCheckUpdateFinished);
    m_requestStage = 1;
    m_timeoutTimer->start(kRequestTimeoutMs);
}

QNetworkReply* CClientUpdate::takeReply(const char* label, QByteArray* body) {
    m_timeoutTimer->stop();
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply) {
        qWarning() << label << "no reply";
        return nullptr;
    }
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        qWarning().noquote() << label << "network error" << reply->error()
                             << KtVoCore::logExcerpt(reply->errorString());
        return nullptr;
    }
    *body = reply->readAll();
    // The answer's size only: what it says is logged where it is read.
    qInfo().noquote() << label << QStringLiteral("(%1 bytes)").arg(body->size());
    return reply;
}

void CClientUpdate::noUpdate() {
    emit sigCheckUpdateResult(false, true);
}

void CClientUpdate::onRequestGrayscaleFinished() {
    QByteArray body;
    if (takeReply("request grayscale finished:", &body)) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
        if (error.error != QJsonParseError::NoError) {
            qWarning() << "request grayscale:error_from_json";
        } else if (!doc.isObject()) {
            qWarning() << "request grayscale:not_json";
        } else {
            const QJsonObject answer = doc.object();
            const QJsonObject data = answer.value(QStringLiteral("data")).toObject();
            const QJsonObject config = data.value(QStringLiteral("config")).toObject();
            const QJsonObject items = config.value(QStringLiteral("items")).toObject();
            if (answer.contains(QStringLiteral("code")) &&
                mapText(answer, QStringLiteral("code")) == QLatin1String("0") && !data.isEmpty() &&
                !config.isEmpty() && !items.isEmpty()) {
                const QString type = mapText(items, QStringLiteral("baseCheckUpgradeType"));
                if (!type.isEmpty() && type != QLatin1String("1")) {
                    qInfo().noquote() << "update held back by gray release:" << KtVoCore::logExcerpt(type);
                    noUpdate();
                    return;
                }
            }
        }
    }
    requestUpdateConfig();
}

void CClientUpdate::onRequestCheckUpdateFinished() {
    QByteArray body;
    if (!takeReply("check update finished:", &body)) return noUpdate();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) {
        qWarning() << "error_from_json";
        return noUpdate();
    }
    if (!doc.isObject()) {
        qWarning() << "not_json";
        return noUpdate();
    }
    const QJsonObject answer = doc.object();
    if (!answer.contains(QStringLiteral("code")) ||
        mapText(answer, QStringLiteral("code")) != QLatin1String("0")) {
        qInfo().noquote() << "check update: code"
                          << KtVoCore::logExcerpt(mapText(answer, QStringLiteral("code")), 32);
        return noUpdate();
    }
    const QJsonObject deployment = answer.value(QStringLiteral("data"))
                                       .toObject()
                                       .value(QStringLiteral("deployment"))
                                       .toObject();
    m_deploymentForced = deployment.value(QStringLiteral("forced")).toVariant().toBool();
    const QString packetUrl = mapText(deployment, QStringLiteral("packetUrl"));
    if (packetUrl.isEmpty()) return noUpdate();
    if (!isUpdateAddress(packetUrl)) {
        refuseAddress("check update: version file", packetUrl);
        return noUpdate();
    }
    QNetworkReply* reply = m_network->get(QNetworkRequest(QUrl(withTimestamp(packetUrl))));
    connect(reply, &QNetworkReply::finished, this, &CClientUpdate::onRequestUpdateConfigFinished);
    m_requestStage = 2;
    m_timeoutTimer->start(kRequestTimeoutMs);
}

void CClientUpdate::onRequestUpdateConfigFinished() {
    QByteArray body;
    if (!takeReply("request update config finished:", &body)) return noUpdate();
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    const QJsonValue win = doc.object().value(QStringLiteral("win"));
    const QString role = CKtVoCore::instance()->m_loginInfo.loginType == QLatin1String("TEACHER")
                             ? QStringLiteral("teacher")
                             : QStringLiteral("student");
    const QJsonValue roleValue = win.toObject().value(role);
    if (!doc.isObject() || !win.isObject() || !roleValue.isObject()) {
        qWarning() << "update config: no entries for" << role;
        return noUpdate();
    }
    const QJsonObject roleObject = roleValue.toObject();
    UpdateVersionInfo info;
    bool parsed = false;
    const QString key = QStringLiteral("version") + m_currentVersion;
    if (roleObject.contains(key)) parsed = parseVersionInfo(roleObject.value(key), &info);
    if (!parsed && roleObject.contains(QStringLiteral("default"))) {
        info = UpdateVersionInfo();
        parsed = parseVersionInfo(roleObject.value(QStringLiteral("default")), &info);
    }
    if (!parsed || info.updateType == QLatin1String("NOUPDATE")) return noUpdate();

    if (!info.fullPackage.isValid())
        parsePackageInfo(QLatin1String(kFull), roleObject, &info.fullPackage);
    if (!info.package.isValid()) parsePackageInfo(info.package.kind, roleObject, &info.package);
    m_versionInfo = info;
    // The version names a folder beside the program folder.
    if (!isPlainFileName(m_versionInfo.updateVersion)) {
        qWarning().noquote() << "update config: refused version"
                             << KtVoCore::logExcerpt(m_versionInfo.updateVersion);
        m_versionInfo = UpdateVersionInfo();
        return noUpdate();
    }
    if (m_versionInfo.package.kind == QLatin1String(kDiff) && !prepareDiffUpdate() &&
        m_versionInfo.fullPackage.isValid()) {
        qInfo() << "differential update not possible, using the full package";
        m_versionInfo.package = m_versionInfo.fullPackage;
    }
    if (!m_versionInfo.isValid()) {
        qWarning().noquote() << "update config: invalid entry, version"
                             << KtVoCore::logExcerpt(m_versionInfo.updateVersion);
        return noUpdate();
    }
    m_versionInfo.forcedToUpdate = m_deploymentForced || m_versionInfo.forcedToUpdate;
    if (m_versionInfo.updateType == QLatin1String("SILENCE")) {
        bool waiting = false;
        if (m_versionInfo.package.kind == QLatin1String(kFull)) {
            const QString md5 =
                fileMd5(updatesDir() + QLatin1Char('/') + m_versionInfo.package.name);
            waiting = !md5.isEmpty() && md5 == m_versionInfo.package.md5;
        }
        if (m_versionInfo.forcedToUpdate || waiting)
            m_versionInfo.updateType = QStringLiteral("REMIND");
    }
    emit sigCheckUpdateResult(true, m_versionInfo.updateType == QLatin1String("SILENCE"));
}

bool CClientUpdate::parseVersionInfo(const QJsonValue& value, UpdateVersionInfo* info) {
    if (!value.isObject()) return false;
    const QJsonObject entry = value.toObject();
    info->updateVersion = text(entry, QStringLiteral("updateVersion"));
    info->forcedToUpdate = entry.value(QStringLiteral("forcedToUpdate")).toBool(false);
    info->updateType = text(entry, QStringLiteral("updateType"));
    if (info->updateType == QLatin1String("NOUPDATE")) return true;
    info->updateContent = text(entry, QStringLiteral("updateContent"));
    info->package.kind = text(entry, QStringLiteral("installType"));
    if (info->updateVersion.isEmpty() || info->updateType.isEmpty() || info->package.kind.isEmpty())
        return false;
    parsePackageInfo(info->package.kind, entry, &info->package);
    if (!info->fullPackage.isValid())
        parsePackageInfo(QLatin1String(kFull), entry, &info->fullPackage);
    return true;
}

bool CClientUpdate::parsePackageInfo(const QString& kind, const QJsonObject& object,
                                     UpdatePackageInfo* package) {
    QString member;
    if (kind == QLatin1String(kFull))
        member = QStringLiteral("fullUpdate");
    else if (kind == QLatin1String(kDiff))
        member = QStringLiteral("diffUpdate");
    else
        return false;
    const QJsonValue value = object.value(member);
    if (!value.isObject()) return false;
    const QJsonObject p = value.toObject();
    package->kind = kind;
    package->name = text(p, QStringLiteral("name"));
    package->url = text(p, QStringLiteral("url"));
    package->md5 = text(p, QStringLiteral("md5"));
    package->size = p.value(QStringLiteral("size")).toInt(0);
    if (!package->url.isEmpty() && !isUpdateAddress(package->url))
        refuseAddress("update config: package", package->url);
    return package->isValid();
}

void CClientUpdate::promptUpdate(bool forceRemind, bool modal) {
    if (forceRemind) m_versionInfo.updateType = QStringLiteral("REMIND");
    const QString& type = m_versionInfo.updateType;
    if (type == QLatin1String("SILENCE")) {
        onStartUpdate();
    } else if (type == QLatin1String("DIRECT") || type == QLatin1String("REMIND")) {
        if (!m_window) {
            m_window = new CUpdateWindow(m_versionInfo.updateContent, m_versionInfo.forcedToUpdate,
                                         m_parentWidget, modal);
            connect(m_window, &CUpdateWindow::sigCancelUpdate, this,
                    &CClientUpdate::onCancelUpdate);
            connect(m_window, &CUpdateWindow::sigStartUpdate, this, &CClientUpdate::onStartUpdate);
            connect(m_window, &CUpdateWindow::sigRetryUpdate, this, &CClientUpdate::onRetryUpdate);
            connect(m_window, &CUpdateWindow::sigQuitApp, this, &CClientUpdate::sigUpdateFinished);
        }
        m_window->show();
        if (type == QLatin1String("DIRECT"))
            onStartUpdate();
        else
            m_window->showPrompt();
    }
    CTrackReporter::instance()->track(QStringLiteral("update_dialog"), QStringLiteral("0090"));
}

void CClientUpdate::deleteWindow() {
    if (!m_window) return;
    // Called from the window's own button: it goes once the click is done.
    m_window->hide();
    m_window->deleteLater();
    m_window = nullptr;
}

void CClientUpdate::onCancelUpdate() {
    if (m_versionInfo.forcedToUpdate) {
        auto* box = new CKtMessageBox(m_window, false, 10);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setContent(
            QStringLiteral("本次更新为强制更新版本，您必须更新后才可以进入软件，确认退出？"));
        connect(box, &KtBaseMsgBox::sigBtRightClicked, this, &CClientUpdate::onConfirmQuit);
        box->showMsgBox();
        return;
    }
    emit sigUpdateFinished(false);
    deleteWindow();
}

void CClientUpdate::onConfirmQuit() {
    emit sigUpdateFinished(true);
    deleteWindow();
}

void CClientUpdate::onRetryUpdate() {
    onStartUpdate();
}

void CClientUpdate::processUpdateError(int code) {
    qWarning().noquote() << "processUpdateError :" << code;
    stopDownload();
    if (m_versionInfo.updateType == QLatin1String("SILENCE") || !m_window) {
        emit sigUpdateFinished(false);
        return;
    }
    m_window->showError(QString::number(code), m_versionInfo.fullPackage.url);
}

void CClientUpdate::onRequestTimeout() {
    m_timeoutTimer->stop();
    if (!m_window) {
        noUpdate();
        return;
    }
    processUpdateError(m_requestStage == 3 ? 10000 : 0);
}

void CClientUpdate::onStartUpdate() {
    stopDownload();
    m_downloadBaseUrl.clear();
    m_diffFiles.clear();
    if (m_window) m_window->showDownload();
    const UpdatePackageInfo& package = m_versionInfo.package;
    if (package.kind == QLatin1String(kFull)) {
        if (m_window) {
            m_window->setStatusText(QStringLiteral("正在下载更新包"));
            m_window->setProgress(0);
        }
        startDownload();
    } else if (package.kind == QLatin1String(kDiff)) {
        if (m_window) {
            m_window->setStatusText(QStringLiteral("正在下载配置文件"));
            m_window->setProgress(0);
        }
        qInfo().noquote() << "request diff update config:" << KtVoCore::logExcerpt(package.url);
        QNetworkReply* reply = m_network->get(QNetworkRequest(QUrl(withTimestamp(package.url))));
        connect(reply, &QNetworkReply::finished, this,
                &CClientUpdate::onRequestDiffUpdateConfigFinished);
        m_requestStage = 3;
        m_timeoutTimer->start(kFileListTimeoutMs);
    }
}

void CClientUpdate::onRequestDiffUpdateConfigFinished() {
    m_timeoutTimer->stop();
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply || reply->error() != QNetworkReply::NoError) {
        if (reply) {
            qWarning().noquote() << "request diff update config failed"
                                 << KtVoCore::logExcerpt(reply->errorString());
            reply->deleteLater();
        }
        return processUpdateError(100001);
    }
    qInfo() << "request diff update config finished";
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject()) return processUpdateError(100001);
    m_downloadBaseUrl = text(doc.object(), QStringLiteral("downloadBaseUrl"));
    if (!parseFileList(m_downloadBaseUrl, doc.object().value(QStringLiteral("files")),
                       &m_diffFiles)) {
        m_diffFiles.clear();
        return processUpdateError(100001);
    }
    if (m_diffFiles.isEmpty()) return processUpdateError(100002);
    if (m_window) m_window->setStatusText(QStringLiteral("正在下载更新文件"));
    startDownload();
}

bool CClientUpdate::parseFileList(const QString& baseUrl, const QJsonValue& value,
                                  QList<UpdateFileInfo>* list) {
    if (!value.isArray()) return true;
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isObject()) continue;
        const QJsonObject object = element.toObject();
        UpdateFileInfo entry;
        entry.isDir = object.value(QStringLiteral("isDir")).toBool(false);
        entry.name = text(object, QStringLiteral("name"));
        entry.url = text(object, QStringLiteral("url"));
        entry.md5 = text(object, QStringLiteral("md5"));
        entry.size = object.value(QStringLiteral("size")).toInt(0);
        // Each name becomes one path component inside the new version folder.
        if (!isPlainFileName(entry.name)) {
            qWarning().noquote() << "diff update list: refused file name"
                                 << KtVoCore::logExcerpt(entry.name);
            return false;
        }
        if (entry.url.isEmpty()) entry.url = baseUrl + QLatin1Char('/') + entry.name;
        if (!isUpdateAddress(entry.url)) {
            refuseAddress("diff update list: file", entry.url);
            return false;
        }
        if (entry.isDir &&
            !parseFileList(entry.url, object.value(QStringLiteral("files")), &entry.files))
            return false;
        list->append(entry);
    }
    return true;
}

void CClientUpdate::startDownload() {
    const QString downloadDir = updatesDir();
    QList<UpdateDownloadItem> items;
    const UpdatePackageInfo& package = m_versionInfo.package;
    if (package.kind == QLatin1String(kFull)) {
        const QString path = downloadDir + QLatin1Char('/') + package.name;
        if (QFileInfo(path).isFile()) {
            const QString md5 = fileMd5(path);
            if (!md5.isEmpty() && md5 == package.md5) {
                onDownloadFinished(downloadDir);
                return;
            }
        }
        clearFolder(downloadDir);
        if (QFileInfo::exists(path)) return processUpdateError(100005);
        UpdateDownloadItem item;
        item.size = package.size;
        item.localSource = path;
        item.targetPath = path;
        item.targetDir = downloadDir;
        item.name = package.name;
        item.md5 = package.md5;
        item.url = package.url;
        items.append(item);
    } else if (package.kind == QLatin1String(kDiff)) {
        // Something other than a folder in its place cannot be removed as one.
        const QFileInfo info(downloadDir);
        if ((info.exists() && !info.isDir()) || !QDir(downloadDir).removeRecursively()) {
            qWarning().noquote() << "remove updates folder failed:" << downloadDir;
            return processUpdateError(100006);
        }
        for (const UpdateFileInfo& entry : qAsConst(m_diffFiles))
            collectDownloadItems(programDir(), downloadDir, entry, &items);
    }
    if (items.isEmpty()) return processUpdateError(100007);

    if (!m_download) {
        m_download = new CUpdateDownload(downloadDir, items);
        connect(m_download, &CUpdateDownload::sigDownloadProgress, this,
                &CClientUpdate::onDownloadProgress);
        connect(m_download, &CUpdateDownload::sigDownloadError, this,
                &CClientUpdate::onDownloadError);
        connect(m_download, &CUpdateDownload::sigDownloadFinished, this,
                &CClientUpdate::onDownloadFinished);
    }
    if (!m_downloadThread) {
        m_downloadThread = new QThread;
        connect(m_downloadThread, &QThread::started, m_download, &CUpdateDownload::onStartDownload);
        connect(m_downloadThread, &QThread::finished, m_download, &QObject::deleteLater);
    }
    m_download->moveToThread(m_downloadThread);
    m_downloadThread->start(QThread::InheritPriority);
}

void CClientUpdate::collectDownloadItems(const QString& baseDir, const QString& targetDir,
                                         const UpdateFileInfo& entry,
                                         QList<UpdateDownloadItem>* items) {
    if (entry.isDir) {
        for (const UpdateFileInfo& child : entry.files)
            collectDownloadItems(baseDir + QLatin1Char('/') + entry.name,
                                 targetDir + QLatin1Char('/') + entry.name, child, items);
        return;
    }
    UpdateDownloadItem item;
    item.size = entry.size;
    item.localSource = baseDir + QLatin1Char('/') + entry.name;
    item.targetDir = targetDir;
    item.targetPath = targetDir + QLatin1Char('/') + entry.name;
    item.name = entry.name;
    item.md5 = entry.md5;
    item.url = entry.url;
    items->append(item);
}

void CClientUpdate::stopDownload() {
    if (m_download) m_download->stop(true);
    if (m_downloadThread) {
        m_download = nullptr;
        QThread* thread = m_downloadThread;
        m_downloadThread = nullptr;
        thread->quit();
        if (thread->wait(kThreadWaitMs)) {
            delete thread;
        } else {
            qWarning() << "update download thread did not end in time";
            connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        }
    } else if (m_download) {
        // Never started: it still lives on this thread.
        delete m_download;
        m_download = nullptr;
    }
}

void CClientUpdate::onDownloadProgress(qint64 nDownload, qint64 nTotal) {
    if (!m_window) return;
    // Nothing to count (all sizes 0): the install step sets 100.
    const int percent =
        nTotal > 0 ? static_cast<int>(static_cast<double>(nDownload) / nTotal * 100.0) : 0;
    m_window->setProgress(percent);
}

void CClientUpdate::onDownloadError(int errorCode) {
    CTrackReporter::instance()->track(QStringLiteral("update_error"), QStringLiteral("0090"));
    processUpdateError(errorCode);
}

void CClientUpdate::onDownloadFinished(QString downloadDir) {
    CTrackReporter::instance()->track(QStringLiteral("update_success"), QStringLiteral("0090"));
    if (m_window) m_window->setProgress(100);
    if (m_versionInfo.package.kind == QLatin1String(kFull))
        installFull(downloadDir);
    else if (m_versionInfo.package.kind == QLatin1String(kDiff))
        installDiff(downloadDir);
    else
        emit sigUpdateFinished(false);
}

void CClientUpdate::installFull(const QString& downloadDir) {
    const QString installer = downloadDir + QLatin1Char('/') + m_versionInfo.package.name;
    if (!QFileInfo(installer).isFile()) return processUpdateError(100003);
    if (m_versionInfo.updateType == QLatin1String("SILENCE")) {
        emit sigUpdateFinished(false);
        return;
    }
    // Its MD5 was checked against the service's; it runs with one argument, no shell.
    KtVoPlatform::Process::makeRunnable(installer);
    if (!KtVoPlatform::Process::startDetached(installer, {QStringLiteral("/client_start")},
                                              QString())) {
        qWarning().noquote() << "start installer failed, opening it:" << installer;
        if (!UpdateDesktop::openUrl(QUrl::fromLocalFile(installer)))
            return processUpdateError(100004);
    }
    emit sigUpdateFinished(true);
}

bool CClientUpdate::newVersionFolder(QString* name, QString* path) const {
    *name = QStringLiteral("voclient") + m_versionInfo.updateVersion;
    *path = programDir() + QStringLiteral("/../") + *name;
    return !QFileInfo::exists(*path);
}

void CClientUpdate::installDiff(const QString& downloadDir) {
    QString name;
    QString path;
    if (!newVersionFolder(&name, &path)) return processUpdateError(100012);
    if (!QDir().rename(downloadDir, path)) {
        qWarning().noquote() << "move update tree failed:" << downloadDir << path;
        return processUpdateError(100013);
    }
    using KtVoPlatform::Registry::setValue;
    using KtVoPlatform::Registry::value;
    setValue(registryKey(), QStringLiteral("CurrentVersionDirName"), name);
    if (value(registryKey(), QStringLiteral("CurrentVersionDirName"), QString()).toString() !=
        name) {
        processUpdateError(100015);
        clearFolder(path);
        QDir().rmdir(path);
        return;
    }
    setValue(registryKey(), QStringLiteral("NeedUpdate"), QStringLiteral("1"));
    setValue(registryKey(), QStringLiteral("DeleteVersionPath"),
             QDir::toNativeSeparators(QDir(programDir()).absolutePath()));
    if (m_versionInfo.updateType == QLatin1String("SILENCE")) {
        emit sigUpdateFinished(false);
        return;
    }
    const QString parentDir = programDir() + QStringLiteral("/../");
    const QString launcher =
        parentDir + KtVoPlatform::Process::programFileName(QStringLiteral("Portivo"));
    if (!KtVoPlatform::Process::startDetached(launcher, QStringList(), parentDir)) {
        const QString mainApp =
            path + QLatin1Char('/') +
            KtVoPlatform::Process::programFileName(QStringLiteral("KtVoClient"));
        qWarning().noquote() << "start client Launcher failed,start main app:" << mainApp;
        KtVoPlatform::Process::makeRunnable(mainApp);
        const bool started = KtVoPlatform::Process::startDetached(mainApp, QStringList(), path);
        qInfo().noquote() << "start main app res:" << started;
    }
    emit sigUpdateFinished(true);
}

bool CClientUpdate::prepareDiffUpdate() {
    using KtVoPlatform::Registry::setValue;
    using KtVoPlatform::Registry::value;
    const QString stamp = epochSeconds();
    setValue(registryKey(), QStringLiteral("TestWrite"), stamp);
    if (value(registryKey(), QStringLiteral("TestWrite"), QString()).toString() != stamp) {
        qWarning() << "update registry key not writable";
        return false;
    }
    QString name;
    QString path;
    if (newVersionFolder(&name, &path)) return true;
    // Left from an earlier attempt: moved aside first, so a half-removed
    // folder never carries the target name.
    const QString aside = path + stamp;
    if (!QDir().rename(path, aside)) {
        qWarning().noquote() << "move old version folder failed:" << path;
        return false;
    }
    clearFolder(aside);
    QDir().rmdir(aside);
    return true;
}
