#include "internal/log.h"

#include <iostream>
#include <memory>
#include <mutex>

namespace sio {

namespace {

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<const log_sink>& sinkSlot() {
    static std::shared_ptr<const log_sink> s;
    return s;
}

const char* levelName(log_level l) {
    switch (l) {
    case log_level::debug: return "debug";
    case log_level::info: return "info";
    case log_level::warning: return "warning";
    case log_level::error: return "error";
    }
    return "?";
}

}  // namespace

void set_log_sink(log_sink sink) {
    auto s = sink ? std::make_shared<const log_sink>(std::move(sink)) : nullptr;
    std::lock_guard<std::mutex> lock(sinkMutex());
    sinkSlot() = std::move(s);
}

namespace detail {

void log_line(log_level level, const std::string& line) {
    std::shared_ptr<const log_sink> s;
    {
        std::lock_guard<std::mutex> lock(sinkMutex());
        s = sinkSlot();
    }
    if (s) {
        (*s)(level, line);
        return;
    }
    static std::mutex errMutex;
    std::lock_guard<std::mutex> lock(errMutex);
    std::cerr << "[sio " << levelName(level) << "] " << line << '\n';
}

}  // namespace detail
}  // namespace sio
