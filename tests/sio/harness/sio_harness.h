#pragma once

// Loopback peers for the Socket.IO client tests: the reference Socket.IO
// server (Node), a TCP proxy for fault injection and per-run TLS files.
// Everything listens on 127.0.0.1 only, on a free port, and every wait is
// bounded. No Qt.

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <rapidjson/document.h>

namespace KtVoSioTest {

using namespace std::chrono_literals;

// One JSON line the server printed.
struct Record {
    std::string line;
    std::shared_ptr<rapidjson::Document> doc;

    const rapidjson::Value* get(const char* key) const;
    std::string str(const char* key) const;  // empty unless a string
    int64_t num(const char* key, int64_t fallback = -1) const;
    bool flag(const char* key) const;
    std::string ev() const { return str("ev"); }
    // "packet" records: direction "in"/"out", Engine.IO type, text data.
    bool isPacket(const char* dir, const char* type) const;
};

struct ServerOptions {
    bool tls = false;
    std::string certFile;
    std::string keyFile;
    std::string tlsMaxVersion;  // e.g. "TLSv1.1"
    std::string tlsMinVersion;
    std::string tlsCiphers;
    int pingInterval = 0;  // 0: the server's default
    int pingTimeout = 0;
    int maxHttpBufferSize = 0;
    bool quiet = false;  // no packet or event records (benchmarks)
    // Another peer script of the harness folder (raw_server.js) or one at an
    // absolute path, and the open frame it sends (empty: its own).
    std::string script;
    std::string handshake;
    std::string upgrade;  // raw_server.js: a broken upgrade answer

    bool operator==(const ServerOptions& o) const;
};

// The Node Socket.IO server of tests/sio/harness/sio_server.js (or another
// peer script of that folder).
class NodeServer {
public:
    NodeServer();
    ~NodeServer();
    NodeServer(const NodeServer&) = delete;
    NodeServer& operator=(const NodeServer&) = delete;

    // Starts the server and waits (bounded) until it listens. False with
    // `error` when Node, the npm packages or the port are not there.
    bool start(const ServerOptions& options, std::string& error);
    void stop();
    uint16_t port() const { return m_port; }
    std::string url() const;  // http(s)://127.0.0.1:port

    // Sends one command object (JSON text without "seq") and waits until the
    // server has handled it.
    bool command(const std::string& json, std::chrono::milliseconds timeout = 5000ms);

    // Back to a just-started server, for the next test of a suite that
    // shares it: every link closed, canned answers gone, no records. False
    // when the server does not answer (stop and start it again then).
    bool reset();
    // The server of a suite's cases: the running one reset when it was
    // started with the same options and answers, else started afresh.
    bool startOrReset(const ServerOptions& options, std::string& error);

    std::vector<Record> records() const;
    size_t recordCount() const;
    // Waits for a record from index `from` on that satisfies `pred`.
    bool waitFor(const std::function<bool(const Record&)>& pred,
                 std::chrono::milliseconds timeout, size_t from = 0, Record* found = nullptr);
    size_t countIf(const std::function<bool(const Record&)>& pred) const;

private:
    void readLoop(int fd);

    pid_t m_pid = -1;
    int m_stdin = -1;
    uint16_t m_port = 0;
    bool m_tls = false;
    ServerOptions m_options;  // of the last start
    int m_seq = 0;
    std::thread m_reader;
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<Record> m_records;
    bool m_eof = false;
};

// Loopback TCP proxy in front of a server port, for fault injection.
class TcpProxy {
public:
    enum class Mode {
        Pass,    // bytes flow
        Cut,     // links are reset: the current ones now, new ones when accepted
        Freeze,  // links stay open and carry nothing (current and new ones)
        Refuse   // nothing listens: connections are refused; current links reset
    };

    explicit TcpProxy(uint16_t targetPort);
    ~TcpProxy();
    TcpProxy(const TcpProxy&) = delete;
    TcpProxy& operator=(const TcpProxy&) = delete;

    uint16_t port() const;
    std::string url(bool tls = false) const;
    void setMode(Mode mode);
    int acceptedCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Per-run certificates made with the openssl tool in a temporary folder.
struct TestCerts {
    std::string dir;
    std::string caFile;           // the CA the client is given
    std::string serverCert;       // signed by caFile, for IP 127.0.0.1
    std::string serverKey;
    std::string otherCaCert;      // signed by another CA, for IP 127.0.0.1
    std::string otherCaKey;
    std::string wrongHostCert;    // signed by caFile, for DNS "other.invalid" only
    std::string wrongHostKey;
    std::string localhostCert;    // signed by caFile, for DNS "localhost" only
    std::string localhostKey;

    bool make(std::string& error);
    ~TestCerts();
};

// A port on 127.0.0.1 where nothing listens.
uint16_t refusedPort();

// Runs a program (no shell) and waits at most `timeout`; returns its exit
// status, or -1 when it could not run or was killed. Output goes to `output`;
// `env` entries replace or add to this process's environment.
int runTool(const std::vector<std::string>& argv, std::string* output,
            std::chrono::milliseconds timeout = 20000ms, const std::vector<std::string>& env = {});

// Starts a program (no shell) with a pipe to its stdin (`in`) and one from
// its stdout (`out`); `env` entries ("NAME=value") replace or add to this
// process's environment. Returns its pid, or -1 with `error`.
pid_t spawnPiped(const std::vector<std::string>& argv, const std::vector<std::string>& env, int& in, int& out,
                 std::string& error);
// Waits for a child with a bound, killing it when the bound passes; returns
// its exit status, or -1.
int waitChild(pid_t pid, std::chrono::milliseconds timeout);
// Folder of the harness scripts and the tests' node_modules.
std::string harnessDir();
std::string nodeModulesDir();

}  // namespace KtVoSioTest
