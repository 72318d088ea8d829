/*
 * Routes the Socket.IO client's log lines into Qt's logging at the matching severity, after
 * cutting token values out of each line.
 */
#include "core/siologsink.h"

#include "net/logredaction.h"
#include "sio_log.h"

#include <QDebug>
#include <QRegularExpression>

#include <mutex>

namespace KtVoSocket {

QString redactSocketLogLine(const QString& line) {
    // The connection query carries the access token as "token".
    static const QRegularExpression tokenItem(QStringLiteral(R"(([?&]token=)[^&#\s"'<>]*)"),
                                              QRegularExpression::CaseInsensitiveOption);
    // The general redaction runs first, and the pattern then empties what is left:
    // "?a=1&token=abc&b=2" becomes "?a=1&token=&b=2". The name must directly follow ? or &, so
    // "access_token=" is not matched by it.
    QString out = KtVoCore::redactAccessToken(line);
    if (out.contains(QLatin1String("token="), Qt::CaseInsensitive))
        out.replace(tokenItem, QStringLiteral("\\1"));
    return out;
}

void installSioLogSink() {
    static std::once_flag once;
    // Later or concurrent calls do not set the sink again.
    std::call_once(once, [] {
        sio::set_log_sink([](sio::log_level level, const std::string& line) {
            const QString text =
                QStringLiteral("[sio] ") + redactSocketLogLine(QString::fromStdString(line));
            switch (level) {
                case sio::log_level::debug:
                    qDebug().noquote() << text;
                    break;
                case sio::log_level::info:
                    qInfo().noquote() << text;
                    break;
                case sio::log_level::warning:
                    qWarning().noquote() << text;
                    break;
                case sio::log_level::error:
                    qCritical().noquote() << text;
                    break;
            }
        });
    });
}

}  // namespace KtVoSocket
