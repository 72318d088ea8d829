#include "log/logformat.h"

#include <QMessageLogContext>

#include <unistd.h>
#include <atomic>
#include <cerrno>

namespace KtVoCore {
namespace Internal {

namespace {

std::atomic<LogOutputSink> g_sink{nullptr};
std::atomic<LogClock> g_clock{nullptr};

void writeToStandardError(const QString& line) {
    // One write per entry, so entries of different threads stay whole.
    const QByteArray bytes = line.toUtf8();
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(STDERR_FILENO, p, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        left -= n;
    }
}

}  // namespace

bool isLogMessageDropped(QtMsgType type, const QString& message) {
    if (message.contains(QLatin1String("QPainter::setRenderHint"))) return true;
    return type == QtWarningMsg && (message.contains(QLatin1String("libpng")) ||
                                    message.contains(QLatin1String("QBackingStore::endPaint()")));
}

QString logLevelTag(QtMsgType type) {
    switch (type) {
        case QtDebugMsg:
            return QStringLiteral("[Debug]");
        case QtWarningMsg:
            return QStringLiteral("[Warning]");
        case QtCriticalMsg:
            return QStringLiteral("[Critical]");
        case QtFatalMsg:
            return QStringLiteral("[Fatal]");
        case QtInfoMsg:
            return QStringLiteral("[Info]");
    }
    return QString();
}

QString logSourceName(const char* file) {
    const QString text = QString::fromUtf8(file);
    return text.mid(text.lastIndexOf(QLatin1Char('\\')) + 1);
}

QString logFunctionName(const char* function) {
    const QString text = QString::fromUtf8(function);
    const int colons = text.indexOf(QLatin1String("::"));
    if (colons < 0) return text;
    const int blank = text.lastIndexOf(QLatin1Char(' '), colons);
    const int paren = text.indexOf(QLatin1Char('('), colons);
    if (blank < 0 || paren < 0) return text;
    return text.mid(blank + 1, paren - blank - 1);
}

QString formatLogLine(QtMsgType type, const QMessageLogContext& context, const QString& message,
                      const QDateTime& time) {
    const QString place =
        QStringLiteral("[%1][%2]").arg(logSourceName(context.file), QString::number(context.line));
    // Milliseconds without leading zeros (0 to 999), whatever "z" means to Qt.
    const QString stamp = time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QLatin1Char('-') +
                          QString::number(time.time().msec());
    return QStringLiteral("%1[%2]%3[%4] %5\r\n")
        .arg(logLevelTag(type), stamp, place, logFunctionName(context.function), message);
}

void setLogOutputSink(LogOutputSink sink) {
    g_sink.store(sink);
}

void writeLogOutput(const QString& line) {
    const LogOutputSink sink = g_sink.load();
    if (sink)
        sink(line);
    else
        writeToStandardError(line);
}

void setLogClock(LogClock clock) {
    g_clock.store(clock);
}

QDateTime logNow() {
    const LogClock clock = g_clock.load();
    return clock ? clock() : QDateTime::currentDateTime();
}

}  // namespace Internal
}  // namespace KtVoCore
