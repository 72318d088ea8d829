/*
 * Keeps one log file for the whole process and writes printf-style messages to it through an
 * spdlog logger. open() builds the new logger completely and publishes it, with its path, as its
 * last step. write() copies the shared pointer under the mutex and then formats and logs without
 * that lock, so a message already under way finishes on the logger it started with even when
 * open() swaps in another.
 */
#include "seglog.h"

#include <spdlog/logger.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/basic_file_sink.h>

#include <unistd.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

namespace SegLog {

namespace {

// Steady clock, so setting the system time cannot make the uptime jump or run backwards.
const auto g_started = std::chrono::steady_clock::now();

// "(  12.345s)": seconds since the engine was loaded.
class UptimeFlag final : public spdlog::custom_flag_formatter {
public:
    void format(const spdlog::details::log_msg&, const std::tm&, spdlog::memory_buf_t& dest) override {
        const std::chrono::duration<double> up = std::chrono::steady_clock::now() - g_started;
        char text[32];
        // From 10000 seconds on the number outgrows its eight places and the column gets wider;
        // the buffer still has room.
        const int n = std::snprintf(text, sizeof text, "(%8.3fs)", up.count());
        dest.append(text, text + n);
    }
    std::unique_ptr<custom_flag_formatter> clone() const override {
        return std::make_unique<UptimeFlag>();
    }
};

// Level column in upper case, as the engine's readers grep for it.
class LevelFlag final : public spdlog::custom_flag_formatter {
public:
    void format(const spdlog::details::log_msg& msg, const std::tm&,
                spdlog::memory_buf_t& dest) override {
        // Critical counts as ERR too, warnings as INFO. Both texts must stay five characters long,
        // the count appended below.
        const char* text = msg.level >= spdlog::level::err ? "  ERR" : " INFO";
        dest.append(text, text + 5);
    }
    std::unique_ptr<custom_flag_formatter> clone() const override {
        return std::make_unique<LevelFlag>();
    }
};

// Column heads and the current folder at the top of every opening, so one
// appended file still shows where each run begins.
void writeHeader(const spdlog::filename_t&, std::FILE* file) {
    char cwd[4096] = {};
    // After a failure the buffer's content is unspecified, so it is emptied and the header shows a
    // blank folder.
    if (!::getcwd(cwd, sizeof cwd - 1)) cwd[0] = '\0';
    std::fprintf(file,
                 "Current dir: %s\n"
                 "File verbosity level: 9\n"
                 "date       time         ( uptime  ) [ thread ]"
                 "                          file:line     v| message\n"
                 "--------------------------------------------------------------------"
                 "--------------------------------------------\n",
                 cwd);
}

// Guards g_path and g_logger, which change together.
std::mutex g_mutex;
std::string g_path;
std::shared_ptr<spdlog::logger> g_logger;

// Joins text only: from /tmp, "a.log" and "./a.log" give two different paths, and open() takes
// them for two files.
std::string absolutePath(const char* fileName) {
    if (fileName[0] == '/') return fileName;
    char cwd[4096] = {};
    if (!::getcwd(cwd, sizeof cwd - 1)) return fileName;
    return std::string(cwd) + '/' + fileName;
}

std::shared_ptr<spdlog::logger> current() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_logger;
}

}  // namespace

void open(const char* fileName) {
    if (!fileName || !*fileName) return;
    const std::string path = absolutePath(fileName);
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_logger && path == g_path) return;
    try {
        spdlog::file_event_handlers handlers;
        // Must be set before the sink is built, because the sink's constructor already opens the
        // file.
        handlers.after_open = writeHeader;
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false, handlers);
        auto formatter = std::make_unique<spdlog::pattern_formatter>();
        // Flags come before the pattern: set_pattern() compiles at once and knows just the flags
        // added so far.
        formatter->add_flag<UptimeFlag>('*').add_flag<LevelFlag>('&');
        formatter->set_pattern("%Y-%m-%d %H:%M:%S.%e %* [%8t] %30s:%-5# %&| %v");
        sink->set_formatter(std::move(formatter));
        auto logger = std::make_shared<spdlog::logger>("KT_Human_Seg", std::move(sink));
        logger->set_level(spdlog::level::trace);
        logger->flush_on(spdlog::level::trace);
        // Reached when nothing above threw, so a failed open leaves the previous log in use.
        g_logger = std::move(logger);
        g_path = path;
    } catch (const std::exception& e) {
        // No log is no reason to stop segmenting; say it once where it shows.
        std::fprintf(stderr, "KtHumanSeg: cannot open %s: %s\n", path.c_str(), e.what());
    }
}

void write(Level level, const char* file, int line, const char* format, ...) {
    const std::shared_ptr<spdlog::logger> logger = current();
    if (!logger) return;
    va_list args;
    va_start(args, format);
    va_list copy;
    // Measuring uses up an argument list, so it runs on a copy and the original is left for the
    // real formatting.
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A formatting error gives a negative size; the message is then logged with empty text.
    std::string text(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    if (size > 0) std::vsnprintf(&text[0], text.size() + 1, format, args);
    va_end(args);
    // Passed without further arguments, the text is taken as it is, and braces in it are not read
    // as placeholders.
    logger->log(spdlog::source_loc{file, line, ""},
                level == Level::Error ? spdlog::level::err : spdlog::level::info, text);
}

}  // namespace SegLog
