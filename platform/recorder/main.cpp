// KtVoRecord: our stand-in for the outside recorder program that the client
// starts from its program folder and drives over two shared-memory blocks.
// It keeps the link's keys, block layout, serialised form and type numbers,
// answers the client's requests, records the window the client names (H.264
// and AAC into MP4) and pushes the same stream as FLV. Its settings are what
// the client's init carries; it reads no settings file. Its log goes to
// "<program folder>/log/obs_logs", which the client's clean-up sweeps.
#include "mediawriter.h"
#include "recorder.h"
#include "recorderscript.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <mutex>

namespace {

QFile* g_log = nullptr;
// The capture thread logs too.
std::mutex g_logMutex;

void writeLine(QtMsgType type, const QMessageLogContext&, const QString& message) {
    static const char* const tags[] = {"[Debug]", "[Warning]", "[Critical]", "[Fatal]", "[Info]"};
    const QByteArray line =
        QStringLiteral("%1[%2] %3\n")
            .arg(QLatin1String(tags[qBound(0, int(type), 4)]),
                 QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")),
                 message)
            .toUtf8();
    std::lock_guard<std::mutex> lock(g_logMutex);
    if (g_log && g_log->isOpen()) {
        g_log->write(line);
        g_log->flush();  // a scripted end leaves no buffer behind
    } else {
        std::fputs(line.constData(), stderr);
    }
}

void openLog() {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/log/obs_logs");
    if (!QDir().mkpath(folder)) return;
    static QFile file(
        folder + QStringLiteral("/record_%1_%2.log")
                     .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss")))
                     .arg(QCoreApplication::applicationPid()));
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) g_log = &file;
}

KtVoRecorder::Script loadScript() {
    const QString path = qEnvironmentVariable("KTVO_RECORD_TEST_SCRIPT");
    if (path.isEmpty()) return KtVoRecorder::Script();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "test script" << path << "unreadable:" << file.errorString();
        return KtVoRecorder::Script();
    }
    QStringList problems;
    const KtVoRecorder::Script script =
        KtVoRecorder::parseScript(QString::fromUtf8(file.read(64 * 1024)), &problems);
    qInfo() << "test script" << path;
    for (const QString& problem : qAsConst(problems))
        qWarning().noquote() << "test script: no rule at" << problem;
    return script;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(&writeLine);
    openLog();
    KtVoRecorder::MediaWriter::routeLibraryLog();
    qInfo() << "recorder started, pid" << QCoreApplication::applicationPid();
    KtVoRecorder::Recorder recorder(loadScript());
    if (!recorder.start()) return 1;
    const int code = app.exec();
    qInfo() << "recorder ends with" << code;
    qInstallMessageHandler(nullptr);
    return code;
}
