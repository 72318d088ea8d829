#include "log/ktlog.h"

#include "internal/programdir.h"
#include "log/logformat.h"
#include "log/qbreakpadhandler.h"
#include "session/ktvocore.h"
#include "session/ktvopaths.h"
#include "session/makefolder.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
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
    // Lessons and users are named in the logs: their folder is the owner's alone.
    KtVoCore::makeFolder(folder);
    const QByteArray folderPath = QFile::encodeName(folder);
    struct stat folderState {};
    if (::lstat(folderPath.constData(), &folderState) == 0 && S_ISDIR(folderState.st_mode) &&
        folderState.st_uid == ::geteuid() && (folderState.st_mode & 077))
        ::chmod(folderPath.constData(), 0700);
    m_fileName = QStringLiteral("log_") + core->m_appConfig.sessionTimeStamp +
                 core->getClientLoginShortType() + QStringLiteral(".log");

    const QString path = folder + QLatin1Char('/') + m_fileName;
    bool refused = false;
    {
        QMutexLocker lock(&logMutex());
        QFile& file = logFile();
        if (file.isOpen()) file.close();
        file.setFileName(path);
        // Readable by its owner only, and never opened through a link someone
        // planted there: a regular file of ours, or none.
        int fd = ::open(QFile::encodeName(path).constData(),
                        O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        struct stat fileState {};
        if (fd >= 0 && (::fstat(fd, &fileState) != 0 || !S_ISREG(fileState.st_mode) ||
                        fileState.st_uid != ::geteuid())) {
            ::close(fd);
            fd = -1;
            refused = true;
        }
        if (fd < 0 && errno == ELOOP) refused = true;
        if (fd >= 0) {
            // Not waiting on a planted pipe was the only point of it.
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            if (fileState.st_mode & 077) ::fchmod(fd, 0600);
        }
        if (fd >= 0 && !file.open(fd, QIODevice::ReadWrite | QIODevice::Append,
                                  QFileDevice::AutoCloseHandle))
            ::close(fd);
    }
    if (refused)
        qWarning().noquote() << "log: not a regular file of this user, nothing written to" << path;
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
