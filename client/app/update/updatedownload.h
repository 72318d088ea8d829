#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <atomic>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;

// One entry of the differential file list; a folder carries its entries.
struct UpdateFileInfo {
    bool isDir = false;
    qint64 size = 0;
    QString name;
    QString md5;
    QString url;
    QList<UpdateFileInfo> files;
};

// One file the update must produce, copied from `localSource` or downloaded.
struct UpdateDownloadItem {
    qint64 size = 0;
    QString localSource;
    QString targetDir;
    QString targetPath;
    QString name;
    QString md5;
    QString url;
};

// MD5 of a whole file as 32 lower-case hex digits; empty when unreadable.
QString fileMd5(const QString& path);

// `url` with "ts=<epoch seconds>" appended, after "&" when it has a query.
QString withTimestamp(const QString& url);

// True for a name that stays one path component: not empty, no '/' or '\\',
// not "." or "..".
bool isPlainFileName(const QString& name);

// Produces the files of an update on a thread of its own: copies unchanged
// files, downloads the rest one at a time and checks every MD5. Reports only
// by its signals; the first error ends the work.
class CUpdateDownload : public QObject {
    Q_OBJECT

public:
    CUpdateDownload(const QString& downloadDir, const QList<UpdateDownloadItem>& items);
    ~CUpdateDownload() override;

    // Any thread. With `cancel` the current file is closed on the worker's thread.
    void stop(bool cancel);

signals:
    void sigDownloadProgress(qint64 nDownload, qint64 nTotal);
    void sigDownloadError(int errorCode);
    void sigDownloadFinished(QString downloadDir);

public slots:
    void onStartDownload();
    void onDownloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void onDownloadFinished();

private:
    void downloadNext();
    void writeAvailable();
    void closeFile();

    std::atomic<bool> m_cancelled{false};
    qint64 m_totalBytes = 0;
    qint64 m_downloadedBytes = 0;
    QString m_downloadDir;
    QList<UpdateDownloadItem> m_items;
    QList<UpdateDownloadItem> m_pending;
    QNetworkAccessManager* m_network = nullptr;
    QNetworkReply* m_reply = nullptr;
    UpdateDownloadItem m_current;
    QFile* m_file = nullptr;
};
