#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class NetworkInfo;
class QObject;
class QThread;

// The seven checks of the help centre's device info and common questions
// pages: their keys, the rule of each against the work-order requirement the
// session holds, the ping targets and the ping threads. Main thread only.
namespace HelpChecks {

// The keys of the verdicts, of the figures and of the requirement's limits.
inline constexpr char kCpu[] = "cpuUtility";
inline constexpr char kMemory[] = "memoryOccupancy";
inline constexpr char kNetDelay[] = "netDelay";
inline constexpr char kServerDelay[] = "serverDelay";
inline constexpr char kMicrophone[] = "MICRO";
inline constexpr char kSystemVersion[] = "sysVersion";
inline constexpr char kClientVersion[] = "cltVersion";
// A run is complete with this many verdicts.
inline constexpr int kCheckCount = 7;

// The configured limit of a key: its "threshold" as a whole number, the
// default where that is 0, missing or unusable (a fraction, a negative, text).
int threshold(const QString& key, int defaultValue);
// Its "suggest" text; empty when none is configured.
QString suggestion(const QString& key);

// One rule per key. A sampler text that is no number is Bad (logged).
bool cpuUtility(const QString& usage);        // percent, not above the limit (0)
bool memoryOccupancy(const QString& gib);     // GiB available, not above the limit (40)
bool netDelay(double delayMs);                // not above the limit (350)
bool serverDelay(double delayMs);             // not above the limit (350)
bool microphone(const QStringList& devices);  // any microphone
bool systemVersion();                         // always
bool clientVersion(bool updateFound);         // no update waiting

// The microphones the media bridge sees.
QStringList microphones();

// The ping targets: program settings "network_url/help_web_host" and
// "network_url/help_service_host", else the network detection's public web
// host and the host of the service address.
QString webHost();
QString serviceHost();

// Starts one ping of `host` on its own thread, made when `thread` is null;
// `onDelay` runs on the main thread within `context`. The wait is 1500 ms.
void startPing(QThread*& thread, QPointer<NetworkInfo>& worker, const QString& host,
               QObject* context, const std::function<void(double)>& onDelay);
// Lets the ping go without waiting for it: the worker is disconnected, its
// thread told to quit, and both are deleted when the thread has ended. Both
// pointers are null afterwards.
void releasePing(QThread*& thread, QPointer<NetworkInfo>& worker);

}  // namespace HelpChecks
