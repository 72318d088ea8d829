#include "log/qbreakpadhandler.h"

#include "crashhandler.h"
#include "internal/programdir.h"
#include "log/voclientcore.h"
#include "session/ktvocore.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>

#include "reportkey.h"
#include "session/makefolder.h"

class QBreakpadHandlerPrivate {
public:
    KtVoPlatform::ExceptionHandler* exceptionHandler = nullptr;
    QString dumpFolder;
    QString relaunchProgram;
    QString dumpRecordPath;
    std::function<qint64()> clock;
    mutable QMutex mutex;  // the setters run on the main thread, the crash path elsewhere
};

namespace {

const char kPipeName[] = "\\\\.\\pipe\\BreakpadCrashServices\\KtVoCrashServer";
// A dump that could not be written must not look like a clean exit.
constexpr int kFailedDumpExitCode = 1;

bool onMinidumpWritten(const char* dumpFolder, const char* dumpId, void* context,
                       const KtVoPlatform::CrashContext* info,
                       const KtVoPlatform::AssertionInfo* assertion, bool succeeded) {
    Q_UNUSED(context);
    Q_UNUSED(info);
    Q_UNUSED(assertion);
    const QString path = QString::fromUtf8(dumpFolder) + QLatin1Char('/') +
                         QString::fromUtf8(dumpId) + QStringLiteral(".dmp");
    qDebug("%s, dump path: %s\n",
           succeeded ? "Succeed to write minidump" : "Failed to write minidump",
           qUtf8Printable(path));
    emit CKtVoCore::instance()->sigCrashNotify();
    QBreakpadHandler::instance()->relaunchClient();
    if (!succeeded) KtVoPlatform::terminateCurrentProcess(kFailedDumpExitCode);
    return succeeded;
}

}  // namespace

QBreakpadHandler* QBreakpadHandler::instance() {
    // Lives until the process ends: the crash path may need it at any moment.
    static QBreakpadHandler* handler = new QBreakpadHandler;
    return handler;
}

QBreakpadHandler::QBreakpadHandler() : d(new QBreakpadHandlerPrivate) {}

QBreakpadHandler::~QBreakpadHandler() {
    delete d->exceptionHandler;
    delete d;
}

void QBreakpadHandler::setDumpFolder(const QString& folder) {
    QString path = folder;
    if (QDir::isRelativePath(path))
        path = QDir::cleanPath(KtVoCore::Internal::programDir() + QLatin1Char('/') + folder);
    // Dumps hold the process's memory: their folder is the owner's alone.
    KtVoCore::makeFolder(path);
    if (!QFileInfo(path).isDir()) {
        qDebug("Failed to set dump path which not exists: %s", qUtf8Printable(path));
        return;
    }
    QMutexLocker lock(&d->mutex);
    d->dumpFolder = path;
    // One handler per process: a new folder replaces the old handler.
    delete d->exceptionHandler;
    d->exceptionHandler = new KtVoPlatform::ExceptionHandler(
        path, nullptr, onMinidumpWritten, nullptr, KtVoPlatform::ExceptionHandler::HandlerAll,
        KtVoPlatform::ExceptionHandler::DumpNormal, QString::fromLatin1(kPipeName));
    if (!d->exceptionHandler->isInstalled())
        qWarning() << "crash handler could not be installed for" << path;
}

void QBreakpadHandler::setRelaunchProgram(const QString& path) {
    QMutexLocker lock(&d->mutex);
    d->relaunchProgram = path;
}

void QBreakpadHandler::setDumpRecordPath(const QString& path) {
    QMutexLocker lock(&d->mutex);
    d->dumpRecordPath = path;
}

QString QBreakpadHandler::dumpFolder() const {
    QMutexLocker lock(&d->mutex);
    return d->dumpFolder;
}

QString QBreakpadHandler::accessTokenVariable() {
    return QStringLiteral("KTVO_ACCESS_TOKEN");
}

void QBreakpadHandler::setClock(std::function<qint64()> clock) {
    QMutexLocker lock(&d->mutex);
    d->clock = std::move(clock);
}

bool QBreakpadHandler::writeDumpRecord(bool isDump) {
    QString recordPath;
    std::function<qint64()> clock;
    {
        QMutexLocker lock(&d->mutex);
        recordPath = d->dumpRecordPath;
        clock = d->clock;
    }
    qDebug() << "d->dumpRecordPath" << recordPath;
    if (recordPath.isEmpty()) return false;

    QSettings settings(recordPath, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    settings.beginGroup(QStringLiteral("dump_record"));
    settings.setValue(QStringLiteral("is_dump"), isDump);
    bool ok = false;
    quint64 previous = settings.value(QStringLiteral("last_dump_time"), 0).toULongLong(&ok);
    if (!ok) previous = 0;  // absent or not a number: as if no crash was recorded
    const qint64 now = clock ? clock() : QDateTime::currentSecsSinceEpoch();
    settings.setValue(QStringLiteral("last_dump_time"), now);
    settings.endGroup();
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        // Without the stored time the 61-second guard is gone: a client that
        // crashes at start-up would be restarted for ever.
        qWarning() << "dump record could not be written to" << recordPath << ", no restart";
        return false;
    }
    const qint64 elapsed = qint64(quint64(now) - previous);
    return elapsed > 60;
}

void QBreakpadHandler::relaunchClient() {
    QString program;
    {
        QMutexLocker lock(&d->mutex);
        program = d->relaunchProgram;
    }
    qDebug() << "launch client" << program;
    VoClientCore::startLogsReport();
    if (!writeDumpRecord(true) || program.isEmpty()) return;

    CKtVoCore* core = CKtVoCore::instance();
    const QStringList args = {
        QStringLiteral("--is_dump=1"),
        QStringLiteral("--user_id=") + core->m_loginInfo.selfUser.userId,
        QStringLiteral("--class_id=") + QString::number(uint(core->m_courseInfo.classId)),
        QStringLiteral("--lesson_id=") + QString::number(uint(core->m_courseInfo.lessonId)),
    };
    // The token travels in the environment, never on the command line.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(KtVoReportKey::requestKeyVariable());
    env.remove(accessTokenVariable());
    if (!core->m_loginInfo.accessToken.isEmpty())
        env.insert(accessTokenVariable(), core->m_loginInfo.accessToken);
    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    process.setProcessEnvironment(env);
    process.startDetached();
}
