// wss: the chain is verified against the system roots plus the given CA
// file, the name against the URL's host, TLS 1.2 at least; a failure is
// retried over TLS only and ends in the fail listener.
#include "sio_testutil.h"

#include <cstdlib>
#include <fstream>
#include <future>

using namespace KtVoSioTest;

namespace {

class SioTls : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(certs.make(error)) << error;
        // The "system" roots of this process: none. Loading the machine's
        // whole bundle costs seconds under the sanitizers' malloc unwinding,
        // and no test CA is in it anyway.
        const std::string empty = certs.dir + "/system-roots.pem";
        std::ofstream(empty).flush();
        ::setenv("SSL_CERT_FILE", empty.c_str(), 1);
        ::setenv("SSL_CERT_DIR", certs.dir.c_str(), 1);
    }

    void startTls(const std::string& cert, const std::string& key, const std::string& maxVersion = {},
                  const std::string& ciphers = {}) {
        ServerOptions o;
        o.tls = true;
        o.certFile = cert;
        o.keyFile = key;
        o.tlsMaxVersion = maxVersion;
        o.tlsCiphers = ciphers;
        if (!maxVersion.empty()) o.tlsMinVersion = maxVersion;
        std::string error;
        started = server.start(o, error);
        startError = error;
    }

    // Connects with the run's CA and expects the attempts to end in "fail".
    void expectFailure(ClientEvents& ev, sio::client& c, const std::string& url = std::string()) {
        recordListeners(c, ev);
        c.set_tls_ca_file(certs.caFile);
        c.set_reconnect_attempts(2);
        c.set_reconnect_delay(30);
        c.connect(url.empty() ? server.url() : url);
        ASSERT_GE(ev.waitFor("fail", 20000ms), 0) << ::testing::PrintToString(ev.names());
        EXPECT_EQ(ev.names(), (std::vector<std::string>{"reconnect:1:30", "reconnect:2:45", "fail"}));
        std::this_thread::sleep_for(200ms);
        EXPECT_EQ(ev.size(), 3u);
        // Every attempt was a TLS handshake; none went on in the clear.
        EXPECT_EQ(server.countIf([](const Record& r) { return r.ev() == "engine_open"; }), 0u);
        EXPECT_EQ(server.countIf([](const Record& r) { return r.ev() == "tcp"; }), 3u);
        EXPECT_EQ(server.countIf([](const Record& r) { return r.ev() == "tls"; }), 0u);
    }

    std::string localhostUrl() const { return "https://localhost:" + std::to_string(server.port()); }

    TestCerts certs;
    NodeServer server;
    bool started = false;
    std::string startError;
};

}  // namespace

TEST_F(SioTls, ConnectsWithTheRunsCa) {
    startTls(certs.serverCert, certs.serverKey);
    ASSERT_TRUE(started) << startError;
    ClientEvents ev;
    sio::client c;
    recordListeners(c, ev);
    c.set_tls_ca_file(certs.caFile);
    c.connect(server.url(), {{"token", "abc"}});
    ASSERT_GE(ev.waitFor("nsp_open:/"), 0) << ::testing::PrintToString(ev.names());
    Record tls;
    ASSERT_TRUE(server.waitFor([](const Record& r) { return r.ev() == "tls"; }, 2000ms, 0, &tls));
    EXPECT_TRUE(tls.str("protocol") == "TLSv1.3" || tls.str("protocol") == "TLSv1.2") << tls.line;
    EXPECT_EQ(tls.str("servername"), "127.0.0.1") << "SNI carries the URL's host: " << tls.line;

    ASSERT_TRUE(server.command(R"({"cmd":"ack","event":"hello","args":["over tls"]})"));
    std::promise<std::string> ack;
    c.socket()->emit("hello", nullptr, [&](const sio::message::list& a) { ack.set_value(a[0]->get_string()); });
    auto f = ack.get_future();
    ASSERT_EQ(f.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(f.get(), "over tls");
    c.sync_close();
}

TEST_F(SioTls, ChainFromAnotherCaFails) {
    startTls(certs.otherCaCert, certs.otherCaKey);
    ASSERT_TRUE(started) << startError;
    ClientEvents ev;
    sio::client c;
    LogCapture log;
    expectFailure(ev, c);
    EXPECT_TRUE(log.contains("certificate")) << "no verification detail in the log";
}

TEST_F(SioTls, WrongHostNameFails) {
    startTls(certs.wrongHostCert, certs.wrongHostKey);
    ASSERT_TRUE(started) << startError;
    ClientEvents ev;
    sio::client c;
    expectFailure(ev, c);
}

// The classroom server is reached by name: the name goes out as SNI and the
// certificate must name it.
TEST_F(SioTls, DnsNameIsSentAsSniAndChecked) {
    startTls(certs.localhostCert, certs.localhostKey);
    ASSERT_TRUE(started) << startError;
    ClientEvents ev;
    sio::client c;
    recordListeners(c, ev);
    c.set_tls_ca_file(certs.caFile);
    c.set_reconnect_attempts(0);
    c.connect(localhostUrl());
    ASSERT_GE(ev.waitFor("nsp_open:/"), 0) << ::testing::PrintToString(ev.names());
    Record tls;
    ASSERT_TRUE(server.waitFor([](const Record& r) { return r.ev() == "tls"; }, 2000ms, 0, &tls));
    EXPECT_EQ(tls.str("servername"), "localhost") << tls.line;
    c.sync_close();
}

TEST_F(SioTls, DnsNameTheCertificateDoesNotNameFails) {
    startTls(certs.wrongHostCert, certs.wrongHostKey);
    ASSERT_TRUE(started) << startError;
    ClientEvents ev;
    sio::client c;
    expectFailure(ev, c, localhostUrl());
}

TEST_F(SioTls, NoExtraCaMeansOnlyTheSystemRoots) {
    startTls(certs.serverCert, certs.serverKey);
    ASSERT_TRUE(started) << startError;
    ClientEvents ev;
    sio::client c;
    recordListeners(c, ev);
    c.set_reconnect_attempts(0);
    c.connect(server.url());
    ASSERT_GE(ev.waitFor("fail", 10000ms), 0) << ::testing::PrintToString(ev.names());
    EXPECT_EQ(server.countIf([](const Record& r) { return r.ev() == "engine_open"; }), 0u);
}

TEST_F(SioTls, ServerThatStopsAtTls11IsRefused) {
    startTls(certs.serverCert, certs.serverKey, "TLSv1.1", "DEFAULT@SECLEVEL=0");
    if (!started) GTEST_SKIP() << "this Node cannot serve TLS 1.1: " << startError;
    ClientEvents ev;
    sio::client c;
    expectFailure(ev, c);
}
