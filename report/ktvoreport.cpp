#include "ktvoreport.h"

#include "aliossuploadthread.h"
#include "filewriters.h"
#include "reportsettings.h"
#include "session/makefolder.h"

#include <QCoreApplication>
#include <QDate>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace {

// The environment and the ids become segments of object keys: only the
// characters they have (letters, digits, '-', '_') are taken. Anything else is
// logged and counts as missing, so the rules for a missing value apply.
QString keySegment(const QString& value, const char* what) {
    for (const QChar c : value) {
        const ushort u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
            u == '-' || u == '_')
            continue;
        qDebug() << "report:" << what << value << "is not fit for an object key, taken as empty";
        return QString();
    }
    return value;
}

}  // namespace

KtVoReport::KtVoReport(QString appEnvironment, QString requestUrl, QString accessToken,
                       QString classId, QString lessonId, QString userId, int startDelayMs,
                       int retryDelayMs, int requestTimeoutMs, QString programDir)
    : QObject(nullptr),
      m_appEnvironment(keySegment(appEnvironment, "app environment")),
      m_requestUrl(std::move(requestUrl)),
      m_accessToken(std::move(accessToken)),
      m_classId(keySegment(classId, "class id")),
      m_lessonId(keySegment(lessonId, "lesson id")),
      m_userId(keySegment(userId, "user id")),
      m_programDir(programDir.isEmpty() ? QCoreApplication::applicationDirPath()
                                        : std::move(programDir)),
      m_retryDelayMs(retryDelayMs),
      m_requestTimeoutMs(requestTimeoutMs) {
    if (m_userId.isEmpty()) m_userId = QStringLiteral("null");
    QTimer::singleShot(startDelayMs, this, &KtVoReport::startReport);
}

// Out of line, so the coordinator (a child) is complete where it is deleted.
KtVoReport::~KtVoReport() = default;

void KtVoReport::startReport() {
    qDebug() << "start report";
    m_reportList.clear();

    const QString logsDir = m_programDir + QStringLiteral("/logs");
    const QString crashesDir = logsDir + QStringLiteral("/crashes");
    const QString logsBakDir = logsDir + QStringLiteral("/bak");
    const QString crashesBakDir = crashesDir + QStringLiteral("/bak");
    // The user's logs and dumps, moved aside: the owner's alone.
    KtVoCore::makeFolder(logsBakDir);
    KtVoCore::makeFolder(crashesBakDir);

    const QString date = QDate::currentDate().toString(QStringLiteral("yyyy_MM_dd"));
    if (m_appEnvironment.isEmpty()) m_appEnvironment = QStringLiteral("unknow");

    QString keyPrefix;
    if (!m_classId.isEmpty() && !m_lessonId.isEmpty())
        keyPrefix = QStringLiteral("voclientlogs/%1/%2/%3/%4_%5")
                        .arg(m_appEnvironment, date, m_userId, m_lessonId, m_classId);
    else
        keyPrefix = QStringLiteral("voclientlogs/%1/%2").arg(m_appEnvironment, date) +
                    QLatin1Char('/') + m_userId + QStringLiteral("/preclass");

    collectFiles(logsDir, logsBakDir, {QStringLiteral("*.log"), QStringLiteral("*.txt")}, keyPrefix,
                 m_reportList);
    collectFiles(crashesDir, crashesBakDir, {QStringLiteral("*.dmp")},
                 keyPrefix + QStringLiteral("/crashes"), m_reportList);

    if (m_reportList.isEmpty()) {
        qDebug() << "report data empty,quit!";
        QCoreApplication::quit();
        return;
    }
    if (!m_uploader) {
        m_uploader = new CAliOSSUploadThread(m_requestUrl, m_accessToken, this,
                                             ReportSettings::load(m_programDir), m_retryDelayMs,
                                             m_requestTimeoutMs);
        connect(m_uploader, &CAliOSSUploadThread::sigAllUploadFinished, this,
                &KtVoReport::onAllUploadFinished);
        connect(m_uploader, &CAliOSSUploadThread::sigFileUploadFinished, this,
                &KtVoReport::onFileUploadFinished);
    }
    m_uploader->addUploadList(m_reportList);
}

void KtVoReport::collectFiles(QString dirPath, QString bakDir, QStringList nameFilters,
                              QString keyPrefix, QList<ReportFileItem>& list) {
    QDir dir(dirPath);
    if (!dir.exists()) return;
    dir.setFilter(QDir::Files);
    if (!nameFilters.isEmpty()) dir.setNameFilters(nameFilters);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : dir.entryInfoList()) {
        if (!entry.isFile()) continue;
        list.append({entry.absoluteFilePath(), keyPrefix + QLatin1Char('/') + entry.fileName(),
                     bakDir + QLatin1Char('/') + entry.fileName()});
    }
}

void KtVoReport::onFileUploadFinished(bool success, QString localPath, QString bakPath) {
    if (!success) return;
    // A file its writer still holds would go on growing inside "bak" and never
    // be sent again: it stays for the next run, silently, as a failed rename does.
    if (KtVoReportPlatform::isOpenForWriting(localPath)) return;
    QFile::rename(localPath, bakPath);
}

void KtVoReport::onAllUploadFinished() { QCoreApplication::quit(); }
