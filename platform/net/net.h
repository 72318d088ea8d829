#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// What the core's network detection and ping probes need of the system.
namespace KtVoPlatform {
namespace Net {

// True when some interface other than the loopback is up and running.
bool isNetworkAlive();

// Forces a connection to the host of `url` (its port, or the scheme's default)
// and reports whether it could be opened within `timeoutMs`. Blocks the caller.
bool checkConnection(const QString& url, int timeoutMs);

// A host the ping program may be given: an IP literal, or a host name of
// letters, digits, '.', '-' and '_' that does not begin with '-'.
bool isValidPingHost(const QString& host);

// One echo request to one host, numeric output, the C locale.
struct PingCommand {
    QString program;
    QStringList arguments;
    QProcessEnvironment environment;
};
// The host must have passed isValidPingHost(); it is the last argument.
PingCommand pingCommand(const QString& host);

// Seconds the ping program waits for its one reply.
constexpr int kPingReplyWaitSeconds = 4;

// Test seams (net_fake.cpp): another ping program, and a fixed liveness answer.
void setPingProgram(const QString& path);  // empty: the system's "ping"
QString pingProgramOverride();
void setNetworkAliveOverride(int state);  // -1: ask the system; 0: down; 1: up
int networkAliveOverride();

}  // namespace Net
}  // namespace KtVoPlatform
