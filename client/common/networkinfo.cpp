#include "networkinfo.h"

#include "net.h"
#include "net/pingoutput.h"

#include <QDebug>
#include <QProcess>

NetworkInfo::NetworkInfo(const QString& host, int waitMs, QObject* parent)
    : QObject(parent), m_host(host), m_waitMs(waitMs) {}

void NetworkInfo::checkNetworkDelay() {
    double delay = kNoReplyDelay;
    namespace Net = KtVoPlatform::Net;
    if (!Net::isValidPingHost(m_host)) {
        // Only a plain host name or address may reach the ping program.
        qWarning() << "checkNetworkDelay: host refused:" << m_host;
        emit sigNetworkDelay(delay);
        return;
    }
    Net::PingCommand command = Net::pingCommand(m_host);
    // Four echoes, as the Windows program sends by default; Linux ping would
    // never stop without a count.
    const int count = command.arguments.indexOf(QStringLiteral("-c"));
    if (count >= 0 && count + 1 < command.arguments.size())
        command.arguments[count + 1] = QString::number(kEchoCount);
    else
        command.arguments = QStringList{QStringLiteral("-c"), QString::number(kEchoCount)} + command.arguments;

    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProcessEnvironment(command.environment);
    process.start(command.program, command.arguments, QIODevice::ReadWrite);
    process.waitForFinished(m_waitMs);
    const QString output = QString::fromUtf8(process.readAll());
    qInfo().noquote() << "checkNetworkDelay:cmd:" << command.program << command.arguments.join(QLatin1Char(' '));
    qInfo().noquote() << "checkNetworkDelay:result:" << output;

    double ms = 0.0;
    if (KtVoCore::Internal::readPingTime(output, &ms)) delay = ms;
    qInfo() << "checkNetworkDelay: delay" << delay << "ms";
    emit sigNetworkDelay(delay);
    process.kill();
    process.waitForFinished(10);
}
