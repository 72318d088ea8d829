#include "updatedownload.h"

#include "api/requestconventions.h"
#include "log/logexcerpt.h"
#include "net/boundednetworkaccessmanager.h"
#include "session/makefolder.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

QString fileMd5(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromLatin1(
        QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex());
}

QString withTimestamp(const QString& url) {
    const QChar joiner = url.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
    return url + joiner + QStringLiteral("ts=") +
           QString::number(QDateTime::currentSecsSinceEpoch());
}

bool isPlainFileName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QChar(0)) && !QDir::isAbsolutePath(name);
}

CUpdateDownload::CUpdateDownload(const QString& downloadDir, const QList<UpdateDownloadItem>& items)
    : m_downloadDir(downloadDir), m_items(items) {
    // Files go to disk as they come; a body past the limit still stops.
    m_network = new KtVoCore::BoundedNetworkAccessManager(KtVoCore::kFileReplyLimit, this);
    m_file = new QFile(this);
}

CUpdateDownload::~CUpdateDownload() {
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        delete m_reply;
        m_reply = nullptr;
    }
    closeFile();
}

void CUpdateDownload::stop(bool cancel) {
    m_cancelled = true;
    if (cancel)
        QMetaObject::invokeMethod(
            this, [this] { closeFile(); }, Qt::QueuedConnection);
}

void CUpdateDownload::closeFile() {
    if (m_file && m_file->isOpen()) m_file->close();
}

void CUpdateDownload::onStartDownload() {
    m_cancelled = false;
    m_totalBytes = 0;
    m_downloadedBytes = 0;
    m_pending.clear();
    for (const UpdateDownloadItem& item : qAsConst(m_items)) {
        if (m_cancelled) return;
        // A version folder of the program's own.
        if (!KtVoCore::makeFolder(item.targetDir, KtVoCore::FolderAccess::Program)) {
            qWarning().noquote() << "create dir failed:" << item.targetDir;
            emit sigDownloadError(100008);
            return;
        }
        bool copied = false;
        if (QFileInfo(item.localSource).isFile() && !item.md5.isEmpty() &&
            fileMd5(item.localSource) == item.md5)
            copied = item.localSource == item.targetPath ||
                     QFile::copy(item.localSource, item.targetPath);
        if (!copied) {
            m_totalBytes += item.size;
            m_pending.append(item);
        }
    }
    downloadNext();
}

void CUpdateDownload::downloadNext() {
    if (m_cancelled) return;
    if (m_pending.isEmpty()) {
        emit sigDownloadFinished(m_downloadDir);
        return;
    }
    m_current = m_pending.takeFirst();
    closeFile();
    m_file->setFileName(m_current.targetPath);
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qWarning().noquote() << "open update file failed:" << m_current.targetPath
                             << m_file->errorString();
        emit sigDownloadError(100009);
        return;
    }
    // A server that stops sending ends the download instead of holding it.
    m_reply = m_network->get(KtVoCore::Api::directRequest(QUrl(withTimestamp(m_current.url))));
    connect(m_reply, &QNetworkReply::finished, this, &CUpdateDownload::onDownloadFinished);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &CUpdateDownload::onDownloadProgress);
}

void CUpdateDownload::writeAvailable() {
    const QByteArray data = m_reply->readAll();
    if (data.isEmpty()) return;
    const qint64 written = m_file->write(data);
    if (written > 0) m_downloadedBytes += written;
}

void CUpdateDownload::onDownloadProgress(qint64, qint64) {
    if (m_cancelled || !m_reply || m_reply->error() != QNetworkReply::NoError || !m_file->isOpen())
        return;
    writeAvailable();
    emit sigDownloadProgress(m_downloadedBytes, m_totalBytes);
}

void CUpdateDownload::onDownloadFinished() {
    if (m_cancelled) return;
    if (!m_reply) {
        emit sigDownloadError(100010);
        return;
    }
    if (m_file->isOpen() && m_reply->error() == QNetworkReply::NoError) {
        writeAvailable();
        m_file->close();
    }
    if (m_reply->error() != QNetworkReply::NoError)
        qWarning().noquote() << "update download failed:" << KtVoCore::logExcerpt(m_current.url)
                             << KtVoCore::logExcerpt(m_reply->errorString());
    closeFile();
    m_reply->deleteLater();
    m_reply = nullptr;
    const QString md5 = fileMd5(m_current.targetPath);
    if (md5.isEmpty() || md5 != m_current.md5) {
        qWarning().noquote() << "update file md5 mismatch:" << m_current.targetPath << md5
                             << m_current.md5;
        emit sigDownloadError(100011);
        return;
    }
    downloadNext();
}
