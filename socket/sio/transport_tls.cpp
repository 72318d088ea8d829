/*
 * Builds the transport for encrypted connections on websocketpp's TLS config. The constructor
 * registers two handlers on the client: one supplies the TLS context, built on first use and then
 * shared by later connections, and the other tells OpenSSL which peer name to expect on each new
 * socket. Both must be in place before a connection is created. When a connection fails, the
 * verification result OpenSSL kept is turned into readable text.
 */
#include <websocketpp/config/asio_client.hpp>

#include <boost/asio/ip/address.hpp>
#include <boost/asio/ssl.hpp>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "internal/log.h"
#include "internal/transport_impl.h"

namespace sio {
namespace detail {

using tls_config = single_thread_config<websocketpp::config::asio_tls_client>;
using tls_connection = websocketpp::connection<tls_config>;

// Returns an empty string when there is no SSL object or the verification result is X509_V_OK, so
// a failure with another cause is not blamed on the certificate.
template <>
std::string fail_detail<tls_connection>(tls_connection& con) {
    SSL* ssl = con.get_socket().native_handle();
    if (!ssl) return std::string();
    long v = SSL_get_verify_result(ssl);
    if (v == X509_V_OK) return std::string();
    return std::string("certificate: ") + X509_verify_cert_error_string(v);
}

namespace {

// The chain is checked against the system's roots and the extra CA file, the
// name against the host of the URL; TLS 1.2 is the oldest version spoken.
// There is deliberately no way to turn any of this off.
class tls_transport : public ws_transport<tls_config> {
public:
    tls_transport(boost::asio::io_context& io, ws_log_level level, ws_log_fn log, tls_settings tls)
        : ws_transport<tls_config>(io, level, std::move(log)), m_tls(std::move(tls)) {
        // Both handlers capture this, so the object has to stay in place for as long as the client
        // may call them.
        m_client.set_tls_init_handler([this](websocketpp::connection_hdl) { return makeContext(); });
        m_client.set_socket_init_handler(
            [this](websocketpp::connection_hdl, boost::asio::ssl::stream<boost::asio::ip::tcp::socket>& s) {
                setPeerName(s.native_handle());
            });
    }

private:
    // One context per endpoint: loading the system's roots is not cheap.
    std::shared_ptr<boost::asio::ssl::context> makeContext() {
        // Built once and kept, so a CA file changed on disk later is not picked up by this
        // transport.
        if (!m_context) m_context = newContext();
        return m_context;
    }

    std::shared_ptr<boost::asio::ssl::context> newContext() {
        namespace ssl = boost::asio::ssl;
        auto ctx = std::make_shared<ssl::context>(ssl::context::tls_client);
        SSL_CTX_set_min_proto_version(ctx->native_handle(), TLS1_2_VERSION);
        ctx->set_options(ssl::context::default_workarounds | ssl::context::no_compression);
        boost::system::error_code ec;
        // A failure here or with the extra CA file is logged but does not stop the setup.
        // Verification stays on, so with fewer roots loaded more servers are refused, not fewer.
        ctx->set_default_verify_paths(ec);
        if (ec) log_line(log_level::warning, "tls: system trust store not loaded: " + ec.message());
        if (!m_tls.ca_file.empty()) {
            ctx->load_verify_file(m_tls.ca_file, ec);
            if (ec)
                log_line(log_level::error,
                         "tls: extra CA file " + m_tls.ca_file + " not loaded: " + ec.message());
        }
        // With verify_peer a client handshake fails if the chain, or the name set in setPeerName,
        // does not check out.
        ctx->set_verify_mode(ssl::verify_peer);
        return ctx;
    }

    // Reads m_host when the socket is initialised, so the host must be stored before the
    // connection is created.
    void setPeerName(SSL* ssl) {
        if (!ssl) return;
        X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
        boost::system::error_code ec;
        boost::asio::ip::make_address(m_host, ec);
        if (!ec) {
            X509_VERIFY_PARAM_set1_ip_asc(param, m_host.c_str());
        } else {
            // A wildcard must fill a whole label: "*.example.com" can match, "w*.example.com"
            // cannot.
            X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
            X509_VERIFY_PARAM_set1_host(param, m_host.c_str(), m_host.size());
        }
    }

    tls_settings m_tls;
    std::shared_ptr<boost::asio::ssl::context> m_context;
};

}  // namespace

std::unique_ptr<transport> make_tls_transport(boost::asio::io_context& io, ws_log_level level,
                                              ws_log_fn log, tls_settings tls) {
    return std::make_unique<tls_transport>(io, level, std::move(log), std::move(tls));
}

}  // namespace detail
}  // namespace sio
