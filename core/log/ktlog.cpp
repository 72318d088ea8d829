#include "log/ktlog.h"

#include "internal/programdir.h"
#include "log/logformat.h"
#include "log/qbreakpadhandler.h"
#include "session/ktvocore.h"
#include "session/ktvopaths.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Both outlive every static object on purpose: threads may still log while
// the process ends, and a closed file just skips the write.
QFile& logFile() {
    static QFile* file = new QFile;
    return *file;
}

QMutex& logMutex() {
    static QMutex* mutex = new QMutex;
    return *mutex;
}

void logMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (KtVoCore::Internal::isLogMessageDropped(type, message)) return;
    // A message raised while this thread writes an entry would wait for the
    // lock it holds: it only goes to the debugger output.
    static thread_local bool writing = false;
    const QString line =
        KtVoCore::Internal::formatLogLine(type, context, message, KtVoCore::Internal::logNow());
    KtVoCore::Internal::writeLogOutput(line);
    if (writing) return;

    // Written as UTF-8 whatever the locale, so every text survives.
    const QByteArray entry = line.toUtf8() + "\r\n";
    writing = true;
    {
        QMutexLocker lock(&logMutex());
        QFile& file = logFile();
        if (file.isOpen()) {
            file.write(entry);
            file.flush();
        }
    }
    writing = false;
}

}  // namespace

CKtLog* CKtLog::instance() {
    static CKtLog log;
    return &log;
}

CKtLog::CKtLog(QObject* parent) : QObject(parent) {
    CKtVoCore* core = CKtVoCore::instance();
    const QString folder = KtVoCore::joinPath(core->getDataPath(), QStringLiteral("./../logs"));
    QDir().mkpath(folder);
    m_fileName = QStringLiteral("log_") + core->m_appConfig.sessionTimeStamp +
                 core->getClientLoginShortType() + QStringLiteral(".log");

    QMutexLocker lock(&logMutex());
    QFile& file = logFile();
    if (file.isOpen()) file.close();
    const QString path = folder + QLatin1Char('/') + m_fileName;
    file.setFileName(path);
    // Lessons and users are named in the log: it is created readable by its owner only.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0 && !file.open(fd, QIODevice::ReadWrite | QIODevice::Append,
                              QFileDevice::AutoCloseHandle))
        ::close(fd);
}

CKtLog::~CKtLog() {
    qInstallMessageHandler(nullptr);
    QMutexLocker lock(&logMutex());
    logFile().close();
}

void CKtLog::initLog() {
    qInstallMessageHandler(logMessageHandler);
    initializeExceptionHandler();
}

QString CKtLog::getLogFileName() {
    return m_fileName;
}

void CKtLog::initializeExceptionHandler() {
    usedKtBreakpad();
}

void CKtLog::usedKtBreakpad() {
    const QString programFolder = KtVoCore::Internal::programDir();
    const QString relaunch =
        QDir::toNativeSeparators(programFolder + QStringLiteral("/KtVoClient"));
    const QString record =
        QDir::toNativeSeparators(programFolder + QStringLiteral("/config/setting_core.ini"));

    QBreakpadHandler* handler = QBreakpadHandler::instance();
    handler->setDumpFolder(QStringLiteral("logs/crashes"));
    handler->setRelaunchProgram(relaunch);
    handler->setDumpRecordPath(record);
}
