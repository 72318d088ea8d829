/*
 * Runs the storage server as a child Node process and talks to it through pipes. Starting prepares
 * the work folder, certificates and credentials, spawns the script and waits for a READY line that
 * carries the port. Commands then go out as numbered JSON lines on the child's stdin, and the
 * matching ACK lines are picked from its stdout. Stopping closes that stdin and reaps the child.
 * No lock guards the pipes or the buffer of unread text, so commands to one server must not
 * overlap.
 */
#include "ossserver.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

extern char** environ;

namespace KtVoOssTest {

namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll() takes a negative timeout as waiting forever. Less than a whole
// millisecond counts as 0, that is, expired.
int msLeft(Clock::time_point deadline) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Spawns argv with the given descriptors as stdin/stdout/stderr (-1: /dev/null).
int spawn(const std::vector<std::string>& argv, int in, int out, int err) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // Opened close-on-exec like the pipes: the copies that dup2 puts on 0, 1 and 2 lose that flag,
    // so the child keeps just those three.
    int devnull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    posix_spawn_file_actions_adddup2(&fa, in >= 0 ? in : devnull, 0);
    posix_spawn_file_actions_adddup2(&fa, out >= 0 ? out : devnull, 1);
    posix_spawn_file_actions_adddup2(&fa, err >= 0 ? err : devnull, 2);
    std::vector<char*> args;
    // The pointers borrow from argv, which lives until the spawn call has returned.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    // Looks the program up in PATH, so plain names such as "openssl" work. Failure comes back as
    // the return value and not through errno.
    int rc = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (devnull >= 0) ::close(devnull);
    return rc == 0 ? pid : -1;
}

// Waits for a child up to timeoutMs, then kills it; returns its exit status or -1.
int waitChild(int pid, int timeoutMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    for (;;) {
        // Asks without blocking, every 5 ms, so that the deadline can be checked in between.
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        // A child ended by a signal has no exit status and counts as -1.
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (r < 0 && errno != EINTR) return -1;
        // The blocking wait after SIGKILL collects the child, so no zombie remains.
        if (Clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
    return static_cast<bool>(f);
}

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    // Unsigned, so that UTF-8 bytes from 0x80 up are not taken for control characters; they pass
    // through unchanged.
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

}  // namespace

std::string nodeProgram() {
#ifdef KTVO_NODE
    return KTVO_NODE;
#else
    return "node";
#endif
}

// Collects stdout and stderr together in the output, appending to what it already holds; without
// an output both are discarded. True means the tool exited with status 0. Reading and waiting each
// get the full timeout, so with an output 20000 ms can become 40 s.
bool runTool(const std::vector<std::string>& argv, int timeoutMs, std::string* output) {
    int fds[2] = {-1, -1};
    if (output && ::pipe2(fds, O_CLOEXEC) != 0) return false;
    int pid = spawn(argv, -1, output ? fds[1] : -1, output ? fds[1] : -1);
    // While the parent keeps its write end open, read() would not report the end of the output
    // after the tool exits.
    if (output) ::close(fds[1]);
    if (pid < 0) {
        if (output) ::close(fds[0]);
        return false;
    }
    if (output) {
        auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        char buf[4096];
        for (;;) {
            pollfd p{fds[0], POLLIN, 0};
            int left = msLeft(deadline);
            if (left == 0 || ::poll(&p, 1, left) <= 0) break;
            ssize_t n = ::read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            output->append(buf, static_cast<std::size_t>(n));
        }
        ::close(fds[0]);
    }
    return waitChild(pid, timeoutMs) == 0;
}

namespace {

// The files of a test PKI in a folder.
Pki pkiIn(const std::string& dir) {
    Pki pki;
    pki.caCert = dir + "/ca.pem";
    pki.serverCert = dir + "/server.pem";
    pki.serverKey = dir + "/server.key";
    pki.otherCaCert = dir + "/other-ca.pem";
    return pki;
}

}  // namespace

bool makePki(const std::string& dir, const std::string& region, Pki& out, std::string& why) {
    const std::string ec = "ec_paramgen_curve:prime256v1";
    // Makes a self-signed CA as name.key and name.pem. The keys stay unencrypted, so openssl asks
    // for no passphrase; its stdin is /dev/null anyway.
    auto ca = [&](const std::string& name, const std::string& cn) {
        return runTool({"openssl", "req",
                        "-x509",   "-newkey",
                        "ec",      "-pkeyopt",
                        ec,        "-nodes",
                        "-keyout", dir + "/" + name + ".key",
                        "-out",    dir + "/" + name + ".pem",
                        "-days",   "2",
                        "-subj",   "/CN=" + cn,
                        "-addext", "basicConstraints=critical,CA:TRUE",
                        "-addext", "keyUsage=critical,keyCertSign,cRLSign"},
                       20000);
    };
    if (!ca("ca", "KtVo Test CA") || !ca("other-ca", "KtVo Unrelated CA")) {
        why = "openssl could not make the test CAs";
        return false;
    }
    // A wildcard covers one label: for region r1, *.r1.localhost matches test-bucket.r1.localhost
    // but not r1.localhost itself.
    const std::string host = "*." + region + ".localhost";
    if (!writeFile(dir + "/server.ext",
                   "subjectAltName=DNS:" + host +
                       "\nbasicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\n"
                       "extendedKeyUsage=serverAuth\n")) {
        why = "cannot write " + dir + "/server.ext";
        return false;
    }
    // The request has to exist before it can be signed, and || keeps that order by stopping at the
    // first failure. Only the first CA signs; the other one never vouches for this certificate.
    if (!runTool({"openssl", "req", "-newkey", "ec", "-pkeyopt", ec, "-nodes", "-keyout",
                  dir + "/server.key", "-out", dir + "/server.csr", "-subj", "/CN=" + host},
                 20000) ||
        !runTool({"openssl", "x509", "-req", "-in", dir + "/server.csr", "-CA", dir + "/ca.pem",
                  "-CAkey", dir + "/ca.key", "-set_serial", "2", "-days", "2", "-out",
                  dir + "/server.pem", "-extfile", dir + "/server.ext"},
                 20000)) {
        why = "openssl could not make the server certificate";
        return false;
    }
    out = pkiIn(dir);
    return true;
}

namespace {

// The certificates are made once per process and region (four openssl runs);
// every server gets copies in its own folder.
bool copyPki(const std::string& dir, const std::string& region, Pki& out, std::string& why) {
    static std::mutex mutex;
    static std::map<std::string, std::string> made;  // region -> folder
    // Held through generation and copying, so two servers started at once for one region do not
    // both run openssl.
    std::lock_guard<std::mutex> lock(mutex);
    auto it = made.find(region);
    if (it == made.end()) {
        // A writable array, because mkdtemp replaces the X characters in place.
        char folder[] = "/tmp/ktvo-oss-pki-XXXXXX";
        if (!::mkdtemp(folder)) {
            why = "cannot make a folder for the test certificates";
            return false;
        }
        Pki first;
        // A failed folder is removed and not entered in the map, so the next call tries again.
        if (!makePki(folder, region, first, why)) {
            std::filesystem::remove_all(folder);
            return false;
        }
        // The map is empty only until the first success, so the cleanup is registered once. It was
        // constructed before this registration and is therefore destroyed after the handler has
        // run.
        if (made.empty())
            std::atexit([] {
                // With an error code, a folder that cannot be removed throws nothing out of the
                // exit handler.
                std::error_code ignored;
                for (const auto& entry : made) std::filesystem::remove_all(entry.second, ignored);
            });
        it = made.emplace(region, folder).first;
    }
    for (const char* name : {"ca.pem", "ca.key", "other-ca.pem", "other-ca.key", "server.pem",
                             "server.key"}) {
        std::error_code error;
        // Overwriting lets a work folder be used again by the next server.
        std::filesystem::copy_file(it->second + "/" + name, dir + "/" + name,
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (error) {
            why = std::string("cannot copy the test certificate ") + name + ": " + error.message();
            return false;
        }
    }
    out = pkiIn(dir);
    return true;
}

}  // namespace

OssServer::~OssServer() {
    stop();
}

std::string OssServer::scriptPath() const {
    return std::string(KTVO_OSS_TEST_DIR) + "/oss_server.js";
}

std::string OssServer::endpoint() const {
    return "https://" + m_options.region + ".localhost:" + std::to_string(m_port);
}

bool OssServer::start(const Options& options, std::string& why) {
    // Applies to the whole process. Writing to a server that has died then fails with EPIPE and
    // the command returns empty, where the signal would end the test program.
    std::signal(SIGPIPE, SIG_IGN);
    m_options = options;
    // mkdir creates one level at a time, so the parent of the work folder must exist and these
    // folders come before the files in them.
    const std::string pkiDir = options.workDir + "/pki";
    const std::string storeDir = options.workDir + "/store";
    ::mkdir(options.workDir.c_str(), 0700);
    ::mkdir(pkiDir.c_str(), 0700);
    ::mkdir(storeDir.c_str(), 0700);
    if (!copyPki(pkiDir, options.region, m_pki, why)) return false;
    std::string creds = "[";
    for (std::size_t i = 0; i < options.creds.size(); ++i) {
        const Credential& c = options.creds[i];
        creds += (i ? "," : "") + std::string("{\"id\":") + jsonString(c.id) +
                 ",\"secret\":" + jsonString(c.secret) + ",\"token\":" + jsonString(c.token) + "}";
    }
    creds += "]";
    const std::string credsPath = options.workDir + "/creds.json";
    if (!writeFile(credsPath, creds)) {
        why = "cannot write " + credsPath;
        return false;
    }

    // Index 0 is the reading end and 1 the writing end. Close-on-exec matters here: another child
    // that inherited in[1] would keep the server's stdin open after stop() closes it.
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
        why = "pipe failed";
        return false;
    }
    int err = ::open((options.workDir + "/server.err").c_str(),
                     O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    m_pid = spawn({nodeProgram(), scriptPath(), "--root", storeDir, "--cert", m_pki.serverCert,
                   "--key", m_pki.serverKey, "--region", options.region, "--creds", credsPath,
                   "--log", logPath(), "--page-size", std::to_string(options.pageSize)},
                  in[0], out[1], err);
    ::close(in[0]);
    ::close(out[1]);
    if (err >= 0) ::close(err);
    // Stored before the pid is checked, so that stop() can close both pipes when spawning failed.
    m_in = in[1];
    m_out = out[0];
    if (m_pid < 0) {
        why = "cannot start " + nodeProgram();
        stop();
        return false;
    }
    std::string line;
    if (!readLine(line, 20000) || line.compare(0, 6, "READY ") != 0) {
        why = "server did not report ready (see " + options.workDir + "/server.err)";
        stop();
        return false;
    }
    // The number starts right after the six characters of "READY ": "READY 43210" gives 43210.
    // Text that is not a number gives 0 and a failed start.
    m_port = std::atoi(line.c_str() + 6);
    return m_port > 0;
}

// Can be called repeatedly, also after a failed start, because each member goes back to -1 once
// handled.
void OssServer::stop() {
    if (m_in >= 0) ::close(m_in);  // the server exits when its stdin closes
    m_in = -1;
    // The server gets 5 s to leave by itself before it is killed. The check matters: a pid of -1
    // would make waitpid and kill address more than this one child.
    if (m_pid > 0) waitChild(m_pid, 5000);
    m_pid = -1;
    if (m_out >= 0) ::close(m_out);
    m_out = -1;
}

bool OssServer::readLine(std::string& line, int timeoutMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Complete lines already buffered are returned even with no time left. If one read brings
        // "ACK 3 {}\nACK", the first call returns "ACK 3 {}" and "ACK" waits for its remainder.
        std::size_t nl = m_pending.find('\n');
        if (nl != std::string::npos) {
            line = m_pending.substr(0, nl);
            m_pending.erase(0, nl + 1);
            return true;
        }
        int left = msLeft(deadline);
        pollfd p{m_out, POLLIN, 0};
        if (left == 0 || m_out < 0 || ::poll(&p, 1, left) <= 0) return false;
        char buf[4096];
        ssize_t n = ::read(m_out, buf, sizeof buf);
        // Zero bytes mean that the server has closed its stdout.
        if (n <= 0) return false;
        m_pending.append(buf, static_cast<std::size_t>(n));
    }
}

std::string OssServer::command(const std::string& json, int timeoutMs) {
    if (m_in < 0 || json.empty() || json[0] != '{') return {};
    const int id = m_nextId++;
    // The id is put in front of the caller's members: with id 7, {"cmd":"activity"} becomes
    // {"id":7,"cmd":"activity"}, and {} becomes {"id":7} without a comma. The text must hold no
    // raw newline, as that ends a command.
    std::string line =
        "{\"id\":" + std::to_string(id) + (json.size() > 2 ? "," : "") + json.substr(1) + "\n";
    std::size_t done = 0;
    // A pipe may accept only part of the line, so writing goes on from where it stopped.
    while (done < line.size()) {
        ssize_t n = ::write(m_in, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return {};
        done += static_cast<std::size_t>(n);
    }
    // The space at the end keeps the tag of id 1 from matching a reply to id 12.
    const std::string tag = "ACK " + std::to_string(id) + " ";
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string reply;
    // Other lines are dropped, among them a late reply to an earlier command that timed out.
    while (readLine(reply, msLeft(deadline)))
        if (reply.compare(0, tag.size(), tag) == 0) return reply.substr(tag.size());
    return {};
}

bool OssServer::waitUntilIdle(int timeoutMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // At least 1 ms is allowed, so the server is still asked once when the time has already
        // run out.
        const std::string reply = command("{\"cmd\":\"activity\"}", std::max(msLeft(deadline), 1));
        if (reply.find("\"connections\":0,") != std::string::npos &&
            reply.find("\"active\":0}") != std::string::npos)
            return true;
        if (msLeft(deadline) == 0) return false;
        ::poll(nullptr, 0, 20);
    }
}

}  // namespace KtVoOssTest
