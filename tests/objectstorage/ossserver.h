#pragma once

// Runs the loopback storage server (oss_server.js) for tests and benchmarks: a
// per-run CA and server certificate, a free port on 127.0.0.1, commands over its
// stdin with bounded waits. POSIX only, so it needs no Qt event loop.
#include <string>
#include <vector>

namespace KtVoOssTest {

struct Pki {
    std::string caCert;      // CA that signed the server certificate
    std::string serverCert;  // "*.<region>.localhost"
    std::string serverKey;
    std::string otherCaCert;  // an unrelated CA
};

struct Credential {
    std::string id;
    std::string secret;
    std::string token;
};

// Runs a program with arguments; true when it exits 0 within timeoutMs.
bool runTool(const std::vector<std::string>& argv, int timeoutMs, std::string* output = nullptr);

bool makePki(const std::string& dir, const std::string& region, Pki& out, std::string& why);

class OssServer {
public:
    struct Options {
        std::string workDir;  // storage, certificates, log
        std::string region = "r1";
        std::vector<Credential> creds;
        int pageSize = 1000;
    };

    OssServer() = default;
    ~OssServer();
    OssServer(const OssServer&) = delete;
    OssServer& operator=(const OssServer&) = delete;

    bool start(const Options& options, std::string& why);
    void stop();

    int port() const { return m_port; }
    // "https://<region>.localhost:<port>"
    std::string endpoint() const;
    const Pki& pki() const { return m_pki; }
    std::string logPath() const { return m_options.workDir + "/requests.log"; }
    std::string scriptPath() const;

    // Sends one JSON command (without "id") and returns the JSON reply, or "" when
    // none came within timeoutMs.
    std::string command(const std::string& json, int timeoutMs = 10000);

    // Waits until no connection is open and every request the server took in has
    // its outcome (stored, refused or cut off); false when that takes longer.
    bool waitUntilIdle(int timeoutMs);

private:
    bool readLine(std::string& line, int timeoutMs);

    Options m_options;
    Pki m_pki;
    int m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    int m_port = 0;
    int m_nextId = 1;
    std::string m_pending;
};

std::string nodeProgram();

}  // namespace KtVoOssTest
