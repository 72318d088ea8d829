#pragma once

#include <QNetworkReply>
#include <QObject>
#include <QString>

#include <functional>

class QFile;
class QNetworkAccessManager;

// What a home page offers for download.
struct HttpDownloadInfo {
    QString url;
    QString type;  // extension without dot, the dialog's filter
    QString name;  // suggested file name
};

// Saves one file that a web page offers: the user picks the target on the
// main thread, then the transfer runs on a worker thread and writes the file
// as the data arrives. The worker thread ends with the transfer.
class CHttpDownload : public QObject {
    Q_OBJECT

public:
    explicit CHttpDownload(HttpDownloadInfo info);
    ~CHttpDownload() override;

    // Main thread, before the object moves to its worker thread.
    void chooseSavePath();
    QString savePath() const { return m_savePath; }
    QString downloadDir() const { return m_downloadDir; }

    // Creates the worker thread, moves the object there and starts it; the
    // object and the thread delete themselves when the thread ends.
    static void startOnThread(CHttpDownload* download);

    // Test seam in place of the save dialog: gets the caption, the start path
    // and the filter, answers the chosen path (empty: cancelled).
    using SaveDialog = std::function<QString(const QString&, const QString&, const QString&)>;
    static void setSaveDialogForTests(SaveDialog dialog);

public slots:
    void start();
    void onReadyRead();
    void onFinished();
    void onDownloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void onError(QNetworkReply::NetworkError code);

private:
    void endThread();

    QNetworkAccessManager* m_network = nullptr;
    QNetworkReply* m_reply = nullptr;
    QFile* m_file = nullptr;
    QString m_downloadDir;
    HttpDownloadInfo m_info;
    QString m_savePath;
    bool m_errorReported = false;
};
