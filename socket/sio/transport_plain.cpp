/*
 * Builds the transport for unencrypted connections by instantiating the shared websocketpp-based
 * template with the library's no-TLS Asio config, returned behind the transport interface.
 */
#include <websocketpp/config/asio_no_tls_client.hpp>

#include "internal/transport_impl.h"

namespace sio {
namespace detail {

std::unique_ptr<transport> make_plain_transport(boost::asio::io_context& io, ws_log_level level,
                                                ws_log_fn log) {
    return std::make_unique<ws_transport<single_thread_config<websocketpp::config::asio_client>>>(
        io, level, std::move(log));
}

}  // namespace detail
}  // namespace sio
