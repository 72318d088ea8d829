#pragma once

#include <string>

#include "sio_log.h"

namespace sio {
namespace detail {

void log_line(log_level level, const std::string& line);

}  // namespace detail
}  // namespace sio
