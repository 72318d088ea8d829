#pragma once

// The engine's own log, "KT_Human_Seg.log": every level, appended, one line
// per message with date, time, uptime, thread, source file:line and level.
namespace SegLog {

enum class Level { Info, Error };

// Points the log at `fileName` relative to the current directory, appending;
// a file already open under the same absolute path is kept.
void open(const char* fileName);

// printf-style message; dropped while no file is open.
void write(Level level, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

}  // namespace SegLog

#define SEG_LOG_INFO(...) ::SegLog::write(::SegLog::Level::Info, __FILE__, __LINE__, __VA_ARGS__)
#define SEG_LOG_ERROR(...) ::SegLog::write(::SegLog::Level::Error, __FILE__, __LINE__, __VA_ARGS__)
