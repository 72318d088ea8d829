#pragma once

#include "ktvocore_global.h"

#include <QString>

class QProcess;

// Not a public header: what the two ping workers share.
namespace KtVoCore {
namespace Internal {

// Reads the round-trip time of the first reply field "time=<n>ms" or
// "time<<n>ms" (spaces before "ms" allowed). False when there is none.
KTVOCORE_EXPORT bool readPingTime(const QString& output, double* ms);

// Starts one echo request to `host` with the output channels merged. Returns
// false and starts nothing when the host is not a plain host name or address.
bool startPingProcess(QProcess* process, const QString& host);

}  // namespace Internal
}  // namespace KtVoCore
