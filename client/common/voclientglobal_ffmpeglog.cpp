// The media library's log: its messages go into one hourly file whose folder
// and level come from the player tuning file. The library calls back on its
// own threads, so each line is formatted and written under one lock.
#include "session/makefolder.h"
#include "voclientglobal.h"
#include "voclientglobal_p.h"

extern "C" {
#include <libavutil/log.h>
}

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QMap>
#include <QSettings>

#include <atomic>
#include <fstream>
#include <memory>
#include <mutex>

namespace VoClientGlobal {

namespace {

// Filled once and only read afterwards, so the callback may read it from any
// thread.
const QMap<QString, int>& levelTable() {
    static const QMap<QString, int> table = {
        {QStringLiteral("quiet"), AV_LOG_QUIET},     {QStringLiteral("panic"), AV_LOG_PANIC},
        {QStringLiteral("fatal"), AV_LOG_FATAL},     {QStringLiteral("error"), AV_LOG_ERROR},
        {QStringLiteral("warning"), AV_LOG_WARNING}, {QStringLiteral("info"), AV_LOG_INFO},
        {QStringLiteral("verbose"), AV_LOG_VERBOSE}, {QStringLiteral("debug"), AV_LOG_DEBUG},
        {QStringLiteral("trace"), AV_LOG_TRACE},
    };
    return table;
}

std::atomic<int> g_threshold{0};

// The stream is opened by the first set-up and kept to the end of the process.
std::mutex g_lineMutex;
std::unique_ptr<std::ofstream> g_stream;

QString levelName(int level) {
    const QMap<QString, int>& table = levelTable();
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        if (it.value() == level) return it.key();
    return QString();
}

}  // namespace

void initFFmpegLogLevels() {
    levelTable();
}

bool ffmpegLogLevel(const QString& name, int* level) {
    const QMap<QString, int>& table = levelTable();
    const auto it = table.constFind(name);
    if (it == table.cend()) return false;
    if (level) *level = it.value();
    return true;
}

int ffmpegLogThreshold() {
    return g_threshold;
}

QString ffmpegLogFilePath(const QString& folder, const QDateTime& now) {
    return QStringLiteral("%1/ffmpeg_%2.log").arg(folder, now.toString(QStringLiteral("yyyy-MM-dd_hh")));
}

QString ffmpegLogLine(const QDateTime& now, int level, const QString& itemName,
                      const QString& message) {
    return QStringLiteral("[%1] [%2]")
               .arg(now.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss-zzz")), levelName(level)) +
           QStringLiteral("[FFmpeg:%1] ").arg(itemName) + message;
}

void initFFmpegLog() {
    QSettings tuning(Internal::programFolder() + QStringLiteral("/config/qtavconfig.ini"),
                     QSettings::IniFormat);
    initFFmpegLogLevels();
    const auto readOrDefault = [&tuning](const QString& key, const QString& fallback) {
        if (tuning.contains(key)) return tuning.value(key).toString();
        tuning.setValue(key, fallback);
        return fallback;
    };
    const QString folder = readOrDefault(QStringLiteral("ffmpeg_logpath"), QStringLiteral("logs/ffmpeg"));
    const QString levelText = readOrDefault(QStringLiteral("ffmpeg_loglevel"), QStringLiteral("warning"));
    tuning.sync();

    KtVoCore::makeFolder(folder);
    const QString path = ffmpegLogFilePath(folder, QDateTime::currentDateTime());
    {
        std::lock_guard<std::mutex> lock(g_lineMutex);
        if (!g_stream) {
            qDebug() << "==open qtavplayer log file";
            g_stream = std::make_unique<std::ofstream>(path.toStdString(), std::ios::out | std::ios::trunc);
        }
    }
    av_log_set_callback(&ffmpegLogCallback);
    int level = 0;
    if (ffmpegLogLevel(levelText, &level)) g_threshold = level;
}

void ffmpegLogCallback(void* avcl, int level, const char* fmt, va_list vl) {
    if (level > g_threshold) return;
    QString item = QStringLiteral("?");
    if (avcl) {
        const AVClass* cls = *static_cast<const AVClass* const*>(avcl);
        if (cls && cls->item_name) item = QString::fromUtf8(cls->item_name(avcl));
    }
    std::lock_guard<std::mutex> lock(g_lineMutex);
    QString message = fmt ? QString::vasprintf(fmt, vl) : QString();
    // The library ends most messages with its own line end; one line each.
    if (message.endsWith(QLatin1Char('\n'))) message.chop(1);
    const QByteArray line = ffmpegLogLine(QDateTime::currentDateTime(), level, item, message).toUtf8();
    if (g_stream && g_stream->is_open()) {
        g_stream->write(line.constData(), line.size());
        *g_stream << std::endl;
    }
}

}  // namespace VoClientGlobal
