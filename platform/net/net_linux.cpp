// Linux bodies: interface flags for liveness, a TCP connect for the forced
// connection check, iputils "ping" for the echo probes.
#include "net.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QUrl>

namespace KtVoPlatform {
namespace Net {

bool isNetworkAlive() {
    const int forced = networkAliveOverride();
    // A forced state answers without looking at the interfaces; -1 falls through to them.
    if (forced >= 0) return forced == 1;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& iface : interfaces) {
        const auto flags = iface.flags();
        if (flags.testFlag(QNetworkInterface::IsLoopBack)) continue;
        // Both flags are needed: an interface can be switched on (up) without being operational
        // (running), for instance with no cable.
        if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning))
            return true;
    }
    return false;
}

bool checkConnection(const QString& url, int timeoutMs) {
    const QUrl parsed(url);
    const QString host = parsed.host();
    if (!parsed.isValid() || host.isEmpty()) return false;
    const int defaultPort =
        parsed.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
    const int port = parsed.port(defaultPort);
    // An explicit port 0 ends here, and the cast to quint16 below cannot cut the number.
    if (port <= 0 || port > 65535) return false;

    QElapsedTimer clock;
    // Started before the look-up, whose time counts too: of 3000 ms, a look-up of 1000 leaves 2000
    // for all addresses together.
    clock.start();
    QList<QHostAddress> addresses;
    QHostAddress literal;
    if (literal.setAddress(host)) {
        addresses.append(literal);
    } else {
        // The name look-up follows the resolver's own limits.
        addresses = QHostInfo::fromName(host).addresses();
    }
    for (const QHostAddress& address : addresses) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0) break;
        QTcpSocket socket;
        socket.connectToHost(address, static_cast<quint16>(port));
        if (socket.waitForConnected(static_cast<int>(left))) {
            // Only the opening matters, so the connection is dropped at once, without a graceful
            // close.
            socket.abort();
            return true;
        }
        socket.abort();
    }
    return false;
}

bool isValidPingHost(const QString& host) {
    // 253 characters is the longest a DNS name can be in text form.
    if (host.isEmpty() || host.size() > 253) return false;
    // The ping program would read a leading '-' as an option.
    if (host.startsWith(QLatin1Char('-'))) return false;
    QHostAddress literal;
    // Comes before the character test, which would refuse the colons of an IPv6 address such as
    // "::1".
    if (literal.setAddress(host)) return true;
    for (const QChar c : host) {
        const ushort u = c.unicode();
        // Spelled out as ASCII ranges because QChar::isLetter() also accepts letters of other
        // alphabets.
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                        (u >= '0' && u <= '9') || u == '.' || u == '-' || u == '_';
        if (!ok) return false;
    }
    return true;
}

namespace {
QString systemPingProgram() {
    QString found = QStandardPaths::findExecutable(QStringLiteral("ping"));
    if (!found.isEmpty()) return found;
    // Tried when the search path does not lead to the program.
    for (const char* path : {"/usr/bin/ping", "/bin/ping"}) {
        const QFileInfo info(QString::fromLatin1(path));
        if (info.isFile() && info.isExecutable()) return info.filePath();
    }
    // Not installed: starting it fails, which the callers handle.
    return QStringLiteral("ping");
}
}  // namespace

PingCommand pingCommand(const QString& host) {
    PingCommand command;
    const QString forced = pingProgramOverride();
    command.program = forced.isEmpty() ? systemPingProgram() : forced;
    // -n: no reverse look-ups; -c 1: one echo; -W: wait that long for the reply.
    command.arguments = QStringList{QStringLiteral("-n"),
                                    QStringLiteral("-c"),
                                    QStringLiteral("1"),
                                    QStringLiteral("-W"),
                                    QString::number(kPingReplyWaitSeconds),
                                    host};
    // A full copy, so the program keeps the rest of its environment; LC_ALL outranks LANG and the
    // other LC_ variables.
    command.environment = QProcessEnvironment::systemEnvironment();
    // The reply line is read in its English form.
    command.environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    return command;
}

}  // namespace Net
}  // namespace KtVoPlatform
