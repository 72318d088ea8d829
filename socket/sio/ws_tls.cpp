#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ssl.hpp>

#include "internal/ws_conn.h"

namespace sio {
namespace detail {

namespace {

namespace ssl = boost::asio::ssl;

// The chain is checked against the system's roots and the extra CA file, the
// name against the host of the URL; TLS 1.2 is the oldest version spoken.
// There is deliberately no way to turn any of this off.
class tls_stream {
public:
    // One context per transport: loading the system's roots is not cheap.
    struct context {
        tls_settings settings;
        ws_log_fn log;
        std::shared_ptr<ssl::context> ctx;

        ssl::context& get() {
            if (!ctx) ctx = make();
            return *ctx;
        }
        std::shared_ptr<ssl::context> make() {
            auto c = std::make_shared<ssl::context>(ssl::context::tls_client);
            SSL_CTX_set_min_proto_version(c->native_handle(), TLS1_2_VERSION);
            c->set_options(ssl::context::default_workarounds | ssl::context::no_compression);
            boost::system::error_code ec;
            c->set_default_verify_paths(ec);
            if (ec && log)
                log(false,
                    "websocket: [warning] tls: system trust store not loaded: " + ec.message());
            if (!settings.ca_file.empty()) {
                c->load_verify_file(settings.ca_file, ec);
                if (ec && log)
                    log(true, "websocket: tls: extra CA file " + settings.ca_file +
                                  " not loaded: " + ec.message());
            }
            c->set_verify_mode(ssl::verify_peer);
            return c;
        }
    };
    static constexpr bool secure = true;

    tls_stream(boost::asio::io_context& io, context& ctx) : m_stream(io, ctx.get()) {}

    boost::asio::ip::tcp::socket& lowest() { return m_stream.next_layer(); }

    bool prepare(const std::string& host, std::string& error) {
        SSL* s = m_stream.native_handle();
        X509_VERIFY_PARAM* param = SSL_get0_param(s);
        boost::system::error_code ec;
        boost::asio::ip::make_address(host, ec);
        if (!ec) {
            X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str());
        } else {
            X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
            X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size());
        }
        // The URL's host as the server name, an address included, as the
        // servers in use have always been sent it.
        if (SSL_set_tlsext_host_name(s, host.c_str()) != 1) {
            error = "tls: server name not usable";
            return false;
        }
        return true;
    }
    template <class H>
    void async_handshake(H&& h) {
        m_stream.async_handshake(ssl::stream_base::client, std::forward<H>(h));
    }
    template <class H>
    void async_read(char* buf, std::size_t n, H&& h) {
        m_stream.async_read_some(boost::asio::buffer(buf, n), std::forward<H>(h));
    }
    template <class H>
    void async_write(boost::asio::const_buffer b, H&& h) {
        boost::asio::async_write(m_stream, b, std::forward<H>(h));
    }
    // Records go out through the TLS stream's own asynchronous write.
    std::size_t write_now(const char*, std::size_t, boost::system::error_code& ec) {
        ec = boost::asio::error::would_block;
        return 0;
    }
    std::string fail_detail() {
        SSL* s = m_stream.native_handle();
        if (!s) return std::string();
        const long v = SSL_get_verify_result(s);
        if (v == X509_V_OK) return std::string();
        return std::string("certificate: ") + X509_verify_cert_error_string(v);
    }

private:
    ssl::stream<boost::asio::ip::tcp::socket> m_stream;
};

}  // namespace

std::unique_ptr<transport> make_tls_transport(boost::asio::io_context& io, ws_log_level level,
                                              ws_log_fn log, tls_settings tls) {
    tls_stream::context ctx{std::move(tls), log, nullptr};
    return std::make_unique<ws_transport<tls_stream>>(io, level, std::move(log), std::move(ctx));
}

}  // namespace detail
}  // namespace sio
