#include "shellutils.h"

#include "process.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPointer>
#include <QRegExp>
#include <QScreen>

#include <atomic>

QString formatSeconds(int seconds) {
    const auto part = [](int value) {
        return QString::number(static_cast<qint16>(value)).rightJustified(2, QLatin1Char('0'));
    };
    return QStringLiteral("%1:%2:%3")
        .arg(part(seconds / 3600), part((seconds % 3600) / 60), part(seconds % 60));
}

QString optionLetter(int index) {
    if (index < 0) return QString();
    return QString(QChar('A' + index));
}

QString joinTrimmed(const QStringList& parts) {
    QString out;
    for (const QString& part : parts) out += part.trimmed();
    return out;
}

QString joinTrimmedVector(const QVector<QString>& parts) {
    return joinTrimmed(QStringList(parts.cbegin(), parts.cend()));
}

QString pixmapToBase64Png(const QPixmap& pixmap) {
    if (pixmap.isNull()) return QString();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pixmap.save(&buffer, "PNG", 20);
    return QString::fromLatin1(bytes.toBase64());
}

qint64 timestampFromQuery(const QString& query) {
    if (query.isEmpty()) return 0;
    qint64 found = 0;
    const QStringList parts = query.split(QLatin1Char('&'));
    for (const QString& part : parts) {
        if (!part.contains(QLatin1String("timestamp"), Qt::CaseInsensitive)) continue;
        found = part.section(QLatin1Char('='), 1, 1).toLongLong();
    }
    return found;
}

namespace {
std::atomic<EpochMsecsClock> g_epochMsecsClock{nullptr};
}  // namespace

qint64 currentEpochMsecs() {
    const EpochMsecsClock clock = g_epochMsecsClock.load();
    return clock ? clock() : QDateTime::currentMSecsSinceEpoch();
}

qint64 halfElapsedMsecs(uint epochSeconds) {
    return halfElapsedMsecsSince(static_cast<qint64>(epochSeconds) * 1000);
}

qint64 halfElapsedMsecsSince(qint64 epochMsecs) {
    return (currentEpochMsecs() - epochMsecs) / 2;
}

void setEpochMsecsClockForTests(EpochMsecsClock clock) {
    g_epochMsecsClock.store(clock);
}

QString elideText(const QFont& font, const QString& text, int width) {
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, width);
}

int countChineseChars(const QString& text) {
    int count = 0;
    for (const QChar c : text)
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FA5) ++count;
    return count;
}

bool passesRegExpFilter(const QString& text, const QString& pattern) {
    if (text.isEmpty() || pattern.isEmpty()) return false;
    const QRegExp expression(pattern, Qt::CaseSensitive);
    if (!expression.isValid()) return true;
    const int position = expression.indexIn(text.toLower());
    qDebug() << "passesRegExpFilter: first match at" << position;
    return position < 0;
}

double primaryScreenScale() {
    // Guarded: a screen unplugged after the first call reads as none.
    static QPointer<QScreen> screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() / 96.0 : 1.0;
}

bool isVersionNumberAtLeast(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    const auto number = [](const QString& v) { return v.trimmed().remove(QLatin1Char('.')).toInt(); };
    return number(a) >= number(b);
}

void killOtherClientProcesses() {
    namespace Process = KtVoPlatform::Process;
    const QString own = Process::currentExecutableName();
    const qint64 ownPid = QCoreApplication::applicationPid();
    const uint uid = Process::currentUid();
    if (own.isEmpty()) return;
    const QList<Process::Entry> processes = Process::list();
    for (const Process::Entry& entry : processes) {
        if (entry.name != own || entry.pid == ownPid) continue;
        if (entry.uid != uid) continue;  // another user's client is not ours to end
        if (Process::terminate(entry))
            qInfo() << "TerminateProcess Success" << entry.pid;
        else
            qWarning() << "TerminateProcess failed" << entry.pid;
    }
}
