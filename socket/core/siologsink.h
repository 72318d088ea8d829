#pragma once

#include <QString>

namespace KtVoSocket {

// Sends the Socket.IO client's log lines to the Qt log, once per process.
void installSioLogSink();

// A log line with the values of access tokens and of "token" query items left out.
QString redactSocketLogLine(const QString& line);

}  // namespace KtVoSocket
