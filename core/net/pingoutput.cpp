/*
 * Starts the platform's ping command for a host that passes the check, and extracts the round-trip
 * time from the text it prints.
 */
#include "net/pingoutput.h"

#include "net.h"

#include <QProcess>
#include <QRegularExpression>

#include <cmath>

namespace KtVoCore {
namespace Internal {

bool readPingTime(const QString& output, double* ms) {
    // Only the reply field counts: a host name may well contain "ms".
    static const QRegularExpression field(
        QStringLiteral("(?<![A-Za-z_])time[=<]\\s*([0-9]+(?:\\.[0-9]+)?)\\s*ms(?![A-Za-z])"));
    // "time=12.4 ms" gives 12.4 and "time<1ms" gives 1, while "uptime=5ms" is rejected by the
    // lookbehind.
    const QRegularExpressionMatch match = field.match(output);
    if (!match.hasMatch()) return false;
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0) return false;
    if (ms) *ms = value;
    return true;
}

bool startPingProcess(QProcess* process, const QString& host) {
    if (!KtVoPlatform::Net::isValidPingHost(host)) return false;
    const KtVoPlatform::Net::PingCommand command = KtVoPlatform::Net::pingCommand(host);
    // Merged, so one readAll() returns error text along with the normal output.
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setProcessEnvironment(command.environment);
    process->setProgram(command.program);
    process->setArguments(command.arguments);
    process->start(QIODevice::ReadOnly);
    // True means only that the launch was requested; a program that fails to start is signalled
    // through errorOccurred.
    return true;
}

}  // namespace Internal
}  // namespace KtVoCore
