#include "httpdownload.h"

#include "api/requestconventions.h"
#include "log/logexcerpt.h"
#include "net/boundednetworkaccessmanager.h"
#include "session/ktvocore.h"
#include "updatedownload.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

namespace {

const char* const kDirKey = "user_data/pdf_download_dir";

CHttpDownload::SaveDialog& saveDialog() {
    static CHttpDownload::SaveDialog dialog;
    return dialog;
}

// The page's name as the dialog's suggestion: its last component only, so the
// start path stays in the download folder ("../../x" suggests "x").
QString suggestedName(const QString& name) {
    QString last = name;
    const int cut = qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (cut >= 0) last = name.mid(cut + 1);
    return isPlainFileName(last) ? last : QString();
}

// Only a web address, under the core's rule for outside URLs: a page must not
// have the client copy a local file (file:, a bare path) elsewhere.
QUrl fetchedUrl(const QString& text) {
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid() || !KtVoCore::Api::isFetchAllowed(url, "CHttpDownload")) return QUrl();
    return url;
}

}  // namespace

CHttpDownload::CHttpDownload(HttpDownloadInfo info) : m_info(std::move(info)) {
    // The file goes to disk as it comes; a body past the limit still stops.
    m_network = new KtVoCore::BoundedNetworkAccessManager(KtVoCore::kFileReplyLimit, this);
    m_file = new QFile(this);
    QSettings settings(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
    m_downloadDir = settings.value(QLatin1String(kDirKey)).toString();
    if (m_downloadDir.isEmpty()) {
        m_downloadDir = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        settings.setValue(QLatin1String(kDirKey), m_downloadDir);
    }
}

CHttpDownload::~CHttpDownload() {
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        delete m_reply;
        m_reply = nullptr;
    }
    delete m_network;
    m_network = nullptr;
}

void CHttpDownload::setSaveDialogForTests(SaveDialog dialog) {
    saveDialog() = std::move(dialog);
}

void CHttpDownload::chooseSavePath() {
    // Nothing to ask the user for a file that will not be fetched.
    if (fetchedUrl(m_info.url).isEmpty()) return;
    const QString caption = tr("download");
    const QString startPath = m_downloadDir + QLatin1Char('/') + suggestedName(m_info.name);
    const QString filter = QStringLiteral("*.%1").arg(m_info.type);
    QString chosen;
    if (saveDialog()) {
        chosen = saveDialog()(caption, startPath, filter);
    } else {
        QWidget* parent = QApplication::activeWindow();
        chosen = QFileDialog::getSaveFileName(parent, caption, startPath, filter);
    }
    if (chosen.isEmpty()) return;
    m_downloadDir = QFileInfo(chosen).absolutePath();
    QSettings settings(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
    settings.setValue(QLatin1String(kDirKey), m_downloadDir);
    m_savePath = chosen;
}

void CHttpDownload::startOnThread(CHttpDownload* download) {
    auto* thread = new QThread;
    download->moveToThread(thread);
    connect(thread, &QThread::started, download, &CHttpDownload::start);
    connect(thread, &QThread::finished, download, &QObject::deleteLater);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::InheritPriority);
}

void CHttpDownload::endThread() {
    // Nothing else runs on this thread: it ends with its transfer.
    if (thread() != QCoreApplication::instance()->thread()) thread()->quit();
}

void CHttpDownload::start() {
    const QUrl url = fetchedUrl(m_info.url);
    if (url.isEmpty()) {
        qWarning().noquote() << "==pdf download refused:" << KtVoCore::logExcerpt(m_info.url);
        endThread();
        return;
    }
    m_file->setFileName(m_savePath);
    if (m_savePath.isEmpty() || !m_file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qWarning() << "==pdf download open failed";
        endThread();
        return;
    }
    // A server that stops sending ends the transfer instead of holding it.
    m_reply = m_network->get(KtVoCore::Api::directRequest(url));
    connect(m_reply, &QNetworkReply::readyRead, this, &CHttpDownload::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &CHttpDownload::onFinished);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &CHttpDownload::onDownloadProgress);
    connect(m_reply, &QNetworkReply::errorOccurred, this, &CHttpDownload::onError);
}

void CHttpDownload::onReadyRead() {
    if (!m_reply || !m_file->isOpen()) return;
    while (!m_reply->atEnd()) {
        const QByteArray data = m_reply->readAll();
        if (data.isEmpty()) break;
        m_file->write(data);
    }
}

void CHttpDownload::onFinished() {
    onReadyRead();
    // A transfer cut short must not pass for a whole file, also when the
    // network layer ends it without raising its error signal.
    if (!m_errorReported) {
        bool known = false;
        const qint64 expected = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (m_reply->error() != QNetworkReply::NoError)
            onError(m_reply->error());
        else if (known && m_file->size() < expected)
            onError(QNetworkReply::RemoteHostClosedError);
    }
    m_file->close();
    endThread();
}

void CHttpDownload::onDownloadProgress(qint64, qint64) {}

void CHttpDownload::onError(QNetworkReply::NetworkError code) {
    m_errorReported = true;
    qWarning().noquote() << "==pdf download error code :" << static_cast<int>(code);
}
