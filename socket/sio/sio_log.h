#pragma once

#include <functional>
#include <string>

// Where the Socket.IO client's log lines go (the WebSocket layer's included;
// it never logs a request line, which carries the query).
namespace sio {

enum class log_level { debug, info, warning, error };

using log_sink = std::function<void(log_level level, const std::string& line)>;

// Process-wide. An empty sink writes to standard error. The sink may be called
// from any client's network thread and from the callers' threads.
void set_log_sink(log_sink sink);

}  // namespace sio
