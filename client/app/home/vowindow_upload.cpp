// The upload board relay and the page's file services: format check, file
// download and host ping.
#include "cuploadermanager.h"
#include "httpdownload.h"
#include "ktmessagebox.h"
#include "mediaprobe.h"
#include "networkinfo.h"
#include "progressboard.h"
#include "toastmessage.h"
#include "voclientglobal.h"
#include "vowindow.h"
#include "vowindowjson.h"

#include <QApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QVector>

namespace {

using VoWindowJson::compact;

}  // namespace

bool CVoWindow::hasUploadRows() const {
    return m_uploadBoard && m_uploadBoard->itemCount() > 0;
}

void CVoWindow::showUploadBoard() {
    m_uploadBoard = new ProgressBoard(this);
    placeUploadBoard();
    m_uploadBoard->show();
    m_uploadBoard->activateWindow();
    connect(m_uploadBoard, &ProgressBoard::sigUploadAllFinished, m_uploadBoard, &QWidget::hide);
    connect(m_uploadBoard, &ProgressBoard::sigUpdateBoardPos, this, &CVoWindow::placeUploadBoard);
    connect(m_uploadBoard, &ProgressBoard::sigReportCancelUpload, this,
            &CVoWindow::onReportCancelUpload);
    connect(m_uploadBoard, &ProgressBoard::sigReportIsUploading, this,
            &CVoWindow::onReportIsUploading);
    connect(m_uploadBoard, &ProgressBoard::sigShowNoLessonToast, this, [] {
        QWidget* active = QApplication::activeWindow();
        QWidget* over = active ? active->parentWidget() : nullptr;
        if (over)
            CToastMessage::showToast(QStringLiteral("上传失败，本地文件不存在"), 0, over, 3000);
    });
}

void CVoWindow::placeUploadBoard() {
    if (!m_uploadBoard) return;
    m_uploadBoard->move(mapToGlobal(QPoint(20, height() - 20 - m_uploadBoard->height())));
}

void CVoWindow::raiseUploadBoard() {
    if (!m_uploadBoard) return;
    m_uploadBoard->show();
    m_uploadBoard->activateWindow();
}

void CVoWindow::addUploadRow(const QString& lessonId, const QString& type,
                             const QString& lessonName, const char* logText) {
    if (!CUploaderManager::instance()->hasUploadItem(lessonId, type)) return;
    qInfo() << logText << lessonId << type;
    if (m_uploadBoard)
        raiseUploadBoard();
    else
        showUploadBoard();
    m_uploadBoard->addUploadItem(lessonId, type, lessonName);
}

void CVoWindow::onRecordNormalLesson(QString lesson, QString type, QString lessonName) {
    addUploadRow(lesson, type, lessonName, "file exist,now addItem");
}

void CVoWindow::onAddUploadItem(QString lessonId, QString type, QString lessonName) {
    CUploaderManager::instance()->loadLessonFiles(VoClientGlobal::getRecordDir());
    addUploadRow(lessonId, type, lessonName, "==file exist,now addItem");
}

void CVoWindow::onIfUploadSuccess(QString lesson, QString type, bool isSuccess) {
    qInfo() << "==onIfUploadSuccess==lesson==type" << lesson << type;
    sendToJs(QStringLiteral("uploadLessonId"),
             compact(QJsonObject{{"id", lesson}, {"type", type}, {"success", isSuccess}}));
}

void CVoWindow::onReportCancelUpload(QString lesson, QString type) {
    qInfo() << "== cancel upload " << lesson << type;
    sendToJs(QStringLiteral("cancelUpload"), compact(QJsonObject{{"id", lesson}, {"type", type}}));
}

void CVoWindow::onReportIsUploading(QString str, bool isUploading, QString uuid) {
    qInfo() << "==onReportIsUploading==arryStr==isUploading" << str << isUploading;
    sendOnCallbackChannel(QStringLiteral("isUploading"),
                          compact(QJsonObject{{"isUploading", isUploading}, {"lessonList", str}}),
                          uuid);
}

void CVoWindow::onReportAbnormalLesson(QString lesson, QString uuid) {
    qInfo() << "==onReportAbnormalLesson==lesson==uuid" << lesson << uuid;
    sendOnCallbackChannel(QStringLiteral("abnormalReplayLesson"), lesson, uuid);
}

void CVoWindow::onReportIfUploadSuccess(QString isOk, QString uuid) {
    qInfo() << "==onReportIfUploadSuccess" << isOk;
    sendOnCallbackChannel(QStringLiteral("uploadLessonId"), isOk, uuid);
}

QString CVoWindow::shownFileName(const QString& name) {
    if (name.size() <= 24) return name;
    const int dot = name.lastIndexOf('.');
    const QString extension = dot >= 0 ? name.mid(dot + 1) : QString();
    return name.left(20) + QStringLiteral("...") + QStringLiteral(".") + extension;
}

void CVoWindow::formatDetect(const QString& data) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(data.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        qWarning() << "formatDetect: not JSON, nothing answered";
        return;
    }
    const QVariantList entries = doc.toVariant().toList();
    struct Checked {
        QString url;
        QString filePath;
        QString name;
    };
    QVector<Checked> checked;
    QVector<MediaFormatQuery> queries;
    for (const QVariant& value : entries) {
        const QVariantMap entry = value.toMap();
        const QString mediaType = entry.value("mediaType").toString();
        if (mediaType.compare(QLatin1String("audio"), Qt::CaseInsensitive) != 0) continue;
        const QString url = entry.value("url").toString();
        const QString filePath = url.section('?', 0, 0);
        const QByteArray formats =
            QJsonDocument(QJsonArray::fromVariantList(entry.value("supporFormat").toList()))
                .toJson(QJsonDocument::Compact);
        checked.append({url, filePath, entry.value("name").toString()});
        queries.append({filePath.toUtf8(), formats});
    }
    // A web address may take its time: the files are read off this thread and
    // the page is answered once all are.
    CMediaProbe::instance()->checkMediaFormatsLater(
        this, queries, [this, checked](const QVector<int>& answers) {
            QHash<QString, bool> results;
            for (int i = 0; i < checked.size() && i < answers.size(); ++i) {
                const Checked& file = checked.at(i);
                const int answer = answers.at(i);
                if (answer < 0) {
                    qWarning() << "formatDetect: cannot read" << file.filePath << answer;
                    continue;
                }
                if (answer == 0) {
                    auto* box = new CKtMessageBox(this, true, 0);
                    box->setObjectName("wrongFormatBox");
                    box->setContent(
                        QStringLiteral(
                            "您的文件 [%1] 格式不正确，会导致课中无法播放，请选择正确的文件重新上传")
                            .arg(shownFileName(file.name)));
                    box->showRightButtonOnly();
                    box->setRightButtonText(QStringLiteral("知道了"));
                    box->showMsgBox();
                    track(QStringLiteral("uploadWrongFormat"),
                          {{QStringLiteral("wrongFile"), file.name}});
                }
                results.insert(file.url, answer >= 1);
            }
            QJsonArray reply;
            for (auto it = results.constBegin(); it != results.constEnd(); ++it)
                reply.append(QJsonObject{{"url", it.key()}, {"isAllowed", it.value()}});
            sendToJs(QStringLiteral("replyFormatDetect"),
                     QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact)));
        });
}

void CVoWindow::downloadFile(const QString& message) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(message.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qWarning() << "fileDownload: not a JSON object, nothing downloaded";
        return;
    }
    const QJsonObject object = doc.object();
    HttpDownloadInfo info;
    info.url = object.value("url").toString();
    info.type = object.value("type").toString();
    info.name = object.value("name").toString();
    auto* download = new CHttpDownload(info);
    download->chooseSavePath();
    CHttpDownload::startOnThread(download);
}

void CVoWindow::pingUrl(const QString& url, const QString& callbackId) {
    if (url.isEmpty()) return;
    stopPing();
    if (!m_pingThread) m_pingThread = new QThread;
    auto* worker = new NetworkInfo(url, 6000, nullptr);
    m_pingWorker = worker;
    connect(m_pingThread, &QThread::finished, worker, &QObject::deleteLater);
    worker->moveToThread(m_pingThread);
    // A delay already queued by a replaced probe must not answer the page.
    const quint64 probe = ++m_pingNumber;
    connect(worker, &NetworkInfo::sigNetworkDelay, this, [this, callbackId, probe](double delay) {
        if (probe == m_pingNumber && m_pingWorker) onPingResult(delay, callbackId);
    });
    connect(m_pingThread, &QThread::started, worker, &NetworkInfo::checkNetworkDelay);
    m_pingThread->start(QThread::InheritPriority);
}

void CVoWindow::stopPing() {
    NetworkInfo* worker = m_pingWorker.data();
    if (worker) {
        worker->disconnect();
        m_pingWorker = nullptr;
    }
    if (m_pingThread) {
        m_pingThread->disconnect();
        m_pingThread->quit();
        m_pingThread->wait();
        // Its finished signal no longer deletes the probe: the thread has
        // ended, so the probe can go from here.
        delete worker;
        m_pingThread->deleteLater();
        m_pingThread = nullptr;
    }
}

void CVoWindow::onPingResult(double delay, const QString& callbackId) {
    qInfo() << "pingurl:sendUrlResult:" << delay << callbackId;
    if (!m_webView) return;
    m_webView->sendMessageToJsWithCallback(
        QStringLiteral("aulin_socket"), QStringLiteral("pingUrl"),
        QString::fromUtf8(
            QJsonDocument(QJsonObject{{"isAlive", delay < 800}}).toJson(QJsonDocument::Indented)),
        callbackId);
}
