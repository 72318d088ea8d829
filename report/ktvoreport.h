#pragma once

#include "reportfileitem.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class CAliOSSUploadThread;

// The uploader's controller: some time after its start it collects the logs
// and crash dumps beside the program, hands them to the credential
// coordinator, moves every file that was sent into a "bak" folder and quits
// the application when all are done.
class KtVoReport : public QObject {
    Q_OBJECT

public:
    // `programDir` empty: the folder of this program. An environment or id with
    // characters other than letters, digits, '-' and '_' counts as empty.
    KtVoReport(QString appEnvironment, QString requestUrl, QString accessToken, QString classId,
               QString lessonId, QString userId, int startDelayMs = 5000, int retryDelayMs = 3000,
               int requestTimeoutMs = 20000, QString programDir = QString());
    ~KtVoReport() override;

    // Appends one item per matching plain file directly inside `dirPath`, in
    // name order with case ignored.
    void collectFiles(QString dirPath, QString bakDir, QStringList nameFilters, QString keyPrefix,
                      QList<ReportFileItem>& list);

public slots:
    void startReport();
    void onFileUploadFinished(bool success, QString localPath, QString bakPath);
    void onAllUploadFinished();

private:
    QString m_appEnvironment;
    QString m_requestUrl;
    QString m_accessToken;
    QString m_classId;
    QString m_lessonId;
    QString m_userId;
    CAliOSSUploadThread* m_uploader = nullptr;
    QList<ReportFileItem> m_reportList;

    QString m_programDir;
    int m_retryDelayMs;
    int m_requestTimeoutMs;
};
