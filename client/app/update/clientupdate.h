#pragma once

#include "clientupdatecheck.h"
#include "updatedownload.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QJsonValue;
class QNetworkAccessManager;
class QNetworkReply;
class QThread;
class QTimer;
class CUpdateWindow;

// One installable package of a version entry.
struct UpdatePackageInfo {
    qint64 size = 0;
    QString kind;  // "FULL" or "DIFF"
    QString name;
    QString url;
    QString md5;

    // FULL: size, name, url and md5 given, the name one plain file name;
    // DIFF: a url; any other kind is invalid.
    bool isValid() const;
};

// The chosen entry of the version file.
struct UpdateVersionInfo {
    bool forcedToUpdate = false;
    QString updateVersion;
    QString updateType;  // "NOUPDATE", "SILENCE", "REMIND" or "DIRECT"
    QString updateContent;
    UpdatePackageInfo package;
    UpdatePackageInfo fullPackage;

    bool isValid() const;
};

// The client's self-update: asks the update service, decides how the update
// is offered, downloads the package on a worker thread and hands over to the
// installer or the launcher. Main thread only; one object per check.
class CClientUpdate : public IClientUpdateCheck {
    Q_OBJECT

public:
    explicit CClientUpdate(QObject* parent = nullptr);
    ~CClientUpdate() override;

    void checkUpdate(bool withGreyRelease) override;
    void promptUpdate(bool forceRemind, bool modal) override;
    void processUpdateError(int code);

    const UpdateVersionInfo& versionInfo() const { return m_versionInfo; }
    CUpdateWindow* window() const;

    // Folders of the update: the program folder's "updates", and the folder
    // of the new version beside the program folder.
    static QString updatesDir();
    bool newVersionFolder(QString* name, QString* path) const;
    // Probes the registry hand-off and moves an old target folder aside.
    bool prepareDiffUpdate();

    // The machine key of the launcher hand-off.
    static QString registryKey();

    // Test seam: what empties a folder; empty returns to VoClientGlobal::clearDir.
    static void setFolderClearerForTests(std::function<bool(const QString&)> clearer);

public slots:
    void onRequestGrayscaleFinished();
    void onRequestCheckUpdateFinished();
    void onRequestUpdateConfigFinished();
    void onRequestTimeout();
    void onCancelUpdate();
    void onConfirmQuit();
    void onRetryUpdate();
    void onStartUpdate();
    void onRequestDiffUpdateConfigFinished();
    void onDownloadProgress(qint64 nDownload, qint64 nTotal);
    void onDownloadError(int errorCode);
    void onDownloadFinished(QString downloadDir);

private:
    void requestGrayscale();
    void requestUpdateConfig();
    void noUpdate();
    QNetworkReply* takeReply(const char* label, QByteArray* body);
    bool parseVersionInfo(const QJsonValue& value, UpdateVersionInfo* info);
    bool parsePackageInfo(const QString& kind, const QJsonObject& object,
                          UpdatePackageInfo* package);
    bool parseFileList(const QString& baseUrl, const QJsonValue& value,
                       QList<UpdateFileInfo>* list);
    void startDownload();
    void collectDownloadItems(const QString& baseDir, const QString& targetDir,
                              const UpdateFileInfo& entry, QList<UpdateDownloadItem>* items);
    void stopDownload();
    void installFull(const QString& downloadDir);
    void installDiff(const QString& downloadDir);
    void deleteWindow();
    static bool clearFolder(const QString& path);
    static QString setting(const QString& key, const QString& defaultValue);

    bool m_deploymentForced = false;
    int m_requestStage = 0;
    QString m_currentVersion;
    QPointer<QWidget> m_parentWidget;
    UpdateVersionInfo m_versionInfo;
    QString m_downloadBaseUrl;
    QList<UpdateFileInfo> m_diffFiles;
    QNetworkAccessManager* m_network = nullptr;
    QTimer* m_timeoutTimer = nullptr;
    QPointer<CUpdateWindow> m_window;
    CUpdateDownload* m_download = nullptr;
    QThread* m_downloadThread = nullptr;
};
