#pragma once

#include "ktvocore_global.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

class QMessageLogContext;

// Not a public header: the building blocks of the log's message handler, open to tests.
namespace KtVoCore {
namespace Internal {

// True when the log drops the message: "QPainter::setRenderHint" at any level,
// warnings holding "libpng" or "QBackingStore::endPaint()".
KTVOCORE_EXPORT bool isLogMessageDropped(QtMsgType type, const QString& message);

// "[Debug]" ... "[Fatal]"; empty for an unknown type.
KTVOCORE_EXPORT QString logLevelTag(QtMsgType type);

// The file name after the last backslash (forward slashes are kept).
KTVOCORE_EXPORT QString logSourceName(const char* file);

// "int A::b(int)" -> "A::b"; a signature without "::", or without a blank
// before it or a "(" after it, stays whole.
KTVOCORE_EXPORT QString logFunctionName(const char* function);

// One entry with a single "\r\n": tag[time][source][line][function] message.
KTVOCORE_EXPORT QString formatLogLine(QtMsgType type, const QMessageLogContext& context,
                                      const QString& message, const QDateTime& time);

// Where the copy of every entry goes (the debugger output); by default UTF-8
// on standard error. Null restores the default.
using LogOutputSink = void (*)(const QString& line);
KTVOCORE_EXPORT void setLogOutputSink(LogOutputSink sink);
KTVOCORE_EXPORT void writeLogOutput(const QString& line);

// The clock of the entries; null restores the local current time.
using LogClock = QDateTime (*)();
KTVOCORE_EXPORT void setLogClock(LogClock clock);
KTVOCORE_EXPORT QDateTime logNow();

}  // namespace Internal
}  // namespace KtVoCore
