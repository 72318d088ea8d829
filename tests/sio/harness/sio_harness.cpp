/*
 * Supplies the outside world for the socket tests: a Node server run as a child process, a
 * loopback TCP proxy that can break connections on demand, and short-lived certificates made with
 * openssl. Commands go to the server as JSON lines on its stdin, and its stdout comes back through
 * a reader thread as records, which waiting tests search under one mutex and condition variable.
 * The proxy runs its sockets on a thread of its own, and mode changes are posted there. A server
 * or proxy has to be started before its port and URL mean anything.
 */
#include "sio_harness.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <set>
#include <tuple>

#include <boost/asio.hpp>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

extern char** environ;

namespace KtVoSioTest {

namespace {

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// A child that has died would otherwise kill the test process at the next write to its stdin. With
// the signal ignored, that write fails with EPIPE and writeAll returns false.
void ignoreSigpipe() {
    static std::once_flag once;
    std::call_once(once, [] { ::signal(SIGPIPE, SIG_IGN); });
}

// A pipe may take part of the data at a time, so the loop goes on from the count already written.
// False can mean that a part has been sent.
bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The pointers lead into the strings of v, so v must outlive the result and stay unchanged. The
// closing null ends the array as the exec family expects.
std::vector<char*> cArgs(const std::vector<std::string>& v) {
    std::vector<char*> out;
    for (const auto& s : v) out.push_back(const_cast<char*>(s.c_str()));
    out.push_back(nullptr);
    return out;
}

// This process's environment with `env` ("NAME=value") added; a given entry
// replaces the one of the same name.
std::vector<std::string> childEnvironment(const std::vector<std::string>& env) {
    std::vector<std::string> out(env);
    for (char** e = environ; *e; ++e) {
        const char* eq = std::strchr(*e, '=');
        // The length takes in the equals sign, so that one name cannot match the start of a longer
        // one: for PATH=/bin it is 5, and a given PATHX=1 differs at the fifth character and does
        // not replace it.
        const size_t nameLen = eq ? static_cast<size_t>(eq - *e) + 1 : std::strlen(*e);
        const bool replaced = std::any_of(env.begin(), env.end(), [&](const std::string& given) {
            return given.compare(0, nameLen, *e, nameLen) == 0;
        });
        if (!replaced) out.emplace_back(*e);
    }
    return out;
}

}  // namespace

// Gives the exit code, or -1 when the child was ended by a signal, could not be waited for or
// outlived the timeout. It polls every 10 ms because waitpid has no timeout of its own. A child
// past its deadline is killed and then waited for once more, so that no zombie stays behind.
int waitChild(pid_t pid, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    for (;;) {
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (r < 0 && errno != EINTR) return -1;
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(10ms);
    }
}

// ------------------------------------------------------------------ Record

const rapidjson::Value* Record::get(const char* key) const {
    if (!doc || !doc->IsObject()) return nullptr;
    auto it = doc->FindMember(key);
    return it == doc->MemberEnd() ? nullptr : &it->value;
}

std::string Record::str(const char* key) const {
    const rapidjson::Value* v = get(key);
    return v && v->IsString() ? std::string(v->GetString(), v->GetStringLength()) : std::string();
}

// A number with a fraction is cut toward zero, so 2.9 reads as 2. A missing key or a value of
// another kind gives the fallback.
int64_t Record::num(const char* key, int64_t fallback) const {
    const rapidjson::Value* v = get(key);
    if (v && v->IsInt64()) return v->GetInt64();
    if (v && v->IsNumber()) return static_cast<int64_t>(v->GetDouble());
    return fallback;
}

bool Record::flag(const char* key) const {
    const rapidjson::Value* v = get(key);
    return v && v->IsBool() && v->GetBool();
}

bool Record::isPacket(const char* dir, const char* type) const {
    return ev() == "packet" && str("dir") == dir && str("type") == type;
}

// ------------------------------------------------------------------ NodeServer

std::string harnessDir() { return KTVO_SIO_HARNESS_DIR; }
std::string nodeModulesDir() { return KTVO_SIO_NODE_MODULES; }

NodeServer::NodeServer() = default;

NodeServer::~NodeServer() { stop(); }

// Passes the options to the script as one JSON argument, then waits for its "listening" record to
// learn the port. On a failure after the spawn, stop() ends the child and joins the reader, so the
// object can be started again.
bool NodeServer::start(const ServerOptions& o, std::string& error) {
    ignoreSigpipe();
    if (!exists(nodeModulesDir() + "/socket.io/package.json")) {
        error = "the npm packages are missing: run 'npm ci' in tests/ (scripts/setup.sh does)";
        return false;
    }
    rapidjson::StringBuffer sb;
    rapidjson::Writer<rapidjson::StringBuffer> w(sb);
    w.StartObject();
    if (o.tls) {
        w.Key("tls");
        w.StartObject();
        w.Key("key");
        w.String(o.keyFile.c_str());
        w.Key("cert");
        w.String(o.certFile.c_str());
        if (!o.tlsMaxVersion.empty()) {
            w.Key("maxVersion");
            w.String(o.tlsMaxVersion.c_str());
        }
        if (!o.tlsMinVersion.empty()) {
            w.Key("minVersion");
            w.String(o.tlsMinVersion.c_str());
        }
        if (!o.tlsCiphers.empty()) {
            w.Key("ciphers");
            w.String(o.tlsCiphers.c_str());
        }
        w.EndObject();
    }
    // Zero, like an empty string below, means not set: the key is left out of the JSON instead of
    // being sent with a zero.
    if (o.pingInterval > 0) {
        w.Key("pingInterval");
        w.Int(o.pingInterval);
    }
    if (o.pingTimeout > 0) {
        w.Key("pingTimeout");
        w.Int(o.pingTimeout);
    }
    if (o.maxHttpBufferSize > 0) {
        w.Key("maxHttpBufferSize");
        w.Int(o.maxHttpBufferSize);
    }
    if (o.quiet) {
        w.Key("quiet");
        w.Bool(true);
    }
    if (!o.upgrade.empty()) {
        w.Key("upgrade");
        w.String(o.upgrade.c_str());
    }
    if (!o.handshake.empty()) {
        w.Key("handshake");
        w.String(o.handshake.c_str());
    }
    w.EndObject();

    const std::string script = o.script.empty() ? std::string("sio_server.js") : o.script;
    // A script of the harness folder, or one named by its absolute path.
    const std::string path = script[0] == '/' ? script : harnessDir() + "/" + script;
    int in = -1, out = -1;
    const pid_t pid = spawnPiped({"node", path, sb.GetString()}, {}, in, out, error);
    if (pid < 0) return false;
    {
        // This has to come before the reader thread starts. An end-of-output mark left from an
        // earlier run would make waitFor give up at once, and an old "listening" record would
        // yield the old port.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_records.clear();
        m_eof = false;
    }
    m_pid = pid;
    m_stdin = in;
    m_tls = o.tls;
    m_options = o;
    m_reader = std::thread([this, fd = out] { readLoop(fd); });
    Record rec;
    // If the child dies early, its output ends and the wait returns at once instead of using up
    // the 15 seconds.
    if (!waitFor([](const Record& r) { return r.ev() == "listening"; }, 15000ms, 0, &rec)) {
        error = "the node server did not start listening";
        stop();
        return false;
    }
    m_port = static_cast<uint16_t>(rec.num("port", 0));
    return m_port != 0;
}

// startOrReset relies on this to decide whether a running server can be kept. An option missing
// from the list would let a server started with another value of it be reused.
bool ServerOptions::operator==(const ServerOptions& o) const {
    auto fields = [](const ServerOptions& x) {
        return std::tie(x.tls, x.certFile, x.keyFile, x.tlsMaxVersion, x.tlsMinVersion, x.tlsCiphers,
                        x.pingInterval, x.pingTimeout, x.maxHttpBufferSize, x.quiet, x.script,
                        x.handshake, x.upgrade);
    };
    return fields(*this) == fields(o);
}

// Runs on the reader thread and owns fd, which it closes at the end. One read may hold several
// lines or a piece of one, so bytes stay in buf until their newline comes; a last line without a
// newline is dropped.
void NodeServer::readLoop(int fd) {
    std::string buf;
    std::array<char, 65536> chunk;
    for (;;) {
        ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        buf.append(chunk.data(), static_cast<size_t>(n));
        size_t pos;
        while ((pos = buf.find('\n')) != std::string::npos) {
            Record r;
            r.line = buf.substr(0, pos);
            buf.erase(0, pos + 1);
            r.doc = std::make_shared<rapidjson::Document>();
            // A line that is not JSON is recorded too. Its document stays null, so lookups on it
            // find nothing, while the raw text remains in line.
            r.doc->Parse(r.line.c_str());
            std::lock_guard<std::mutex> lock(m_mutex);
            m_records.push_back(std::move(r));
            m_cv.notify_all();
        }
    }
    ::close(fd);
    std::lock_guard<std::mutex> lock(m_mutex);
    // Set under the mutex, so that a waiter cannot check the flag, miss the change and then sleep
    // through the notification.
    m_eof = true;
    m_cv.notify_all();
}

// Asks the child to stop, closes its stdin and gives it 5 seconds before waitChild kills it. The
// reader is joined after that, since its loop ends when the output pipe closes. A second call
// finds nothing left to do.
void NodeServer::stop() {
    if (m_pid > 0) {
        if (m_stdin >= 0) {
            writeAll(m_stdin, "{\"cmd\":\"stop\"}\n");
            ::close(m_stdin);
            m_stdin = -1;
        }
        waitChild(m_pid, 5000ms);
        m_pid = -1;
    }
    if (m_stdin >= 0) {
        ::close(m_stdin);
        m_stdin = -1;
    }
    if (m_reader.joinable()) m_reader.join();
    // Zero marks the server as not running; startOrReset tests for it.
    m_port = 0;
}

std::string NodeServer::url() const {
    return std::string(m_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port);
}

// Adds a sequence number to the command and waits for the "done" record that carries the same
// number, so a late answer to an earlier command is not taken for this one.
bool NodeServer::command(const std::string& json, std::chrono::milliseconds timeout) {
    if (m_stdin < 0 || json.size() < 2 || json.back() != '}') return false;
    const int seq = ++m_seq;
    // Taken before the write: the answer may arrive before waitFor begins, and it must still lie
    // inside the searched range.
    size_t from = recordCount();
    // The closing brace is cut off and put back after the number: {"cmd":"reset"} becomes
    // {"cmd":"reset","seq":1}. An object without a colon is taken as empty and gets no comma, so
    // {} becomes {"seq":1}.
    std::string line = json.substr(0, json.size() - 1);
    if (line.find(':') != std::string::npos) line += ",";
    line += "\"seq\":" + std::to_string(seq) + "}\n";
    if (!writeAll(m_stdin, line)) return false;
    return waitFor([seq](const Record& r) { return r.ev() == "done" && r.num("seq") == seq; }, timeout,
                   from);
}

// Keeps the running process when the options are equal and it still answers a reset, which spares
// a new start. A dead server fails the reset and is replaced.
bool NodeServer::startOrReset(const ServerOptions& options, std::string& error) {
    if (m_port != 0 && m_options == options && reset()) return true;
    stop();
    return start(options, error);
}

// The records are cleared after the answer, so those written before it go as well. Indexes from an
// earlier recordCount() no longer fit afterwards.
bool NodeServer::reset() {
    if (!command(R"({"cmd":"reset"})", 10000ms)) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_records.clear();
    return true;
}

// Returns a copy, because the reader thread may grow the vector at any moment. The copies share
// their parsed documents.
std::vector<Record> NodeServer::records() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_records;
}

size_t NodeServer::recordCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_records.size();
}

// The predicate runs with the mutex held, so it must not call back into methods that lock it, such
// as records() or countIf(). The index is kept across wake-ups, so a record is tested once however
// often the wait resumes.
bool NodeServer::waitFor(const std::function<bool(const Record&)>& pred, std::chrono::milliseconds timeout,
                         size_t from, Record* found) {
    std::unique_lock<std::mutex> lock(m_mutex);
    auto deadline = std::chrono::steady_clock::now() + timeout;
    size_t i = from;
    for (;;) {
        for (; i < m_records.size(); ++i) {
            if (pred(m_records[i])) {
                if (found) *found = m_records[i];
                return true;
            }
        }
        // Checked after the scan, so records that came just before the output ended are still
        // found.
        if (m_eof) return false;
        if (m_cv.wait_until(lock, deadline) == std::cv_status::timeout) {
            // A record can arrive just as the deadline passes, so the ones not yet tested get a
            // last look.
            for (; i < m_records.size(); ++i) {
                if (pred(m_records[i])) {
                    if (found) *found = m_records[i];
                    return true;
                }
            }
            return false;
        }
    }
}

size_t NodeServer::countIf(const std::function<bool(const Record&)>& pred) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t n = 0;
    for (const auto& r : m_records)
        if (pred(r)) ++n;
    return n;
}

// ------------------------------------------------------------------ TcpProxy

namespace asio = boost::asio;
using asio::ip::tcp;

// Once the thread runs, the mode, the links and the sockets are worked on from handlers of io
// alone, which is why they have no lock. The accepted count is atomic because tests read it from
// their own thread.
struct TcpProxy::Impl {
    // One proxied connection. The handlers hold it by shared_ptr, so its sockets and buffers live
    // until the last pending operation ends, even after it has left the set. Both directions run
    // at once and so need a buffer each.
    struct Link : std::enable_shared_from_this<Link> {
        explicit Link(asio::io_context& io) : client(io), server(io) {}
        tcp::socket client;
        tcp::socket server;
        std::array<char, 16384> up{};
        std::array<char, 16384> down{};
        bool frozen = false;
        bool closed = false;
    };

    asio::io_context io;
    // Keeps io.run() from returning when nothing is pending, as in Refuse mode with no links; a
    // later mode change could not run otherwise.
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
    tcp::acceptor acceptor{io};
    uint16_t listenPort = 0;
    uint16_t target = 0;
    Mode mode = Mode::Pass;
    std::set<std::shared_ptr<Link>> links;
    std::atomic<int> accepted{0};
    std::thread thread;

    // The first call binds port 0 and lets the system choose. The chosen port is stored, so
    // listening again after Refuse uses the same one and the URL handed out earlier still holds.
    void listen() {
        boost::system::error_code ec;
        tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), listenPort);
        acceptor.open(ep.protocol(), ec);
        acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
        acceptor.bind(ep, ec);
        if (ec) return;
        acceptor.listen(64, ec);
        listenPort = acceptor.local_endpoint(ec).port();
        accept();
    }

    void accept() {
        acceptor.async_accept([this](const boost::system::error_code& ec, tcp::socket s) {
            if (ec) return;  // closed for Refuse
            ++accepted;
            auto link = std::make_shared<Link>(io);
            link->client = std::move(s);
            links.insert(link);
            // In Cut mode the client gets a connection and then loses it, unlike Refuse, where the
            // connect itself fails. In Freeze mode the link is never joined to the target, so the
            // client sees an open but silent connection.
            if (mode == Mode::Cut) {
                reset(link);
            } else if (mode == Mode::Freeze) {
                link->frozen = true;
            } else {
                tcp::endpoint to(asio::ip::make_address("127.0.0.1"), target);
                link->server.async_connect(to, [this, link](const boost::system::error_code& cec) {
                    if (cec) {
                        shut(link);
                        return;
                    }
                    pump(link, link->client, link->server, link->up);
                    pump(link, link->server, link->client, link->down);
                });
            }
            // An accept serves one connection, so it is armed again here. The error return above
            // ends the chain until listen() starts it anew.
            accept();
        });
    }

    // Carries one direction of a link by alternating a read and a full write. The next read waits
    // for the write, since both use the same buffer; this also makes a slow receiver hold back the
    // sender. The references point into the link, which the captured shared_ptr keeps alive.
    void pump(const std::shared_ptr<Link>& link, tcp::socket& from, tcp::socket& to,
              std::array<char, 16384>& buf) {
        from.async_read_some(asio::buffer(buf), [this, link, &from, &to, &buf](
                                                    const boost::system::error_code& ec, size_t n) {
            // Closing the sockets makes pending operations finish with an error; the flag keeps
            // their handlers from ending the link a second time.
            if (link->closed) return;
            if (link->frozen) return;  // the bytes go nowhere, nothing more is read
            if (ec) {
                shut(link);
                return;
            }
            asio::async_write(to, asio::buffer(buf.data(), n),
                              [this, link, &from, &to, &buf](const boost::system::error_code& wec, size_t) {
                                  if (link->closed || link->frozen) return;
                                  if (wec) {
                                      shut(link);
                                      return;
                                  }
                                  pump(link, from, to, buf);
                              });
        });
    }

    // An orderly end: both sides see the other close.
    void shut(const std::shared_ptr<Link>& link) {
        if (link->closed) return;
        link->closed = true;
        boost::system::error_code ec;
        link->client.shutdown(tcp::socket::shutdown_both, ec);
        link->server.shutdown(tcp::socket::shutdown_both, ec);
        link->client.close(ec);
        link->server.close(ec);
        links.erase(link);
    }

    // An abrupt end: RST to both sides.
    void reset(const std::shared_ptr<Link>& link) {
        if (link->closed) return;
        link->closed = true;
        boost::system::error_code ec;
        for (tcp::socket* s : {&link->client, &link->server}) {
            if (!s->is_open()) continue;
            // Lingering for zero seconds makes close drop unsent data and send RST instead of the
            // usual FIN.
            s->set_option(asio::socket_base::linger(true, 0), ec);
            s->close(ec);
        }
        links.erase(link);
    }

    // Has to run on the io thread. The listener is opened again only when coming from Refuse, as
    // it is still open in the other modes. Frozen links stay frozen after a change to Pass, which
    // affects new connections.
    void apply(Mode m) {
        Mode old = mode;
        mode = m;
        // A copy, because reset() erases from the set while these loops walk it.
        auto current = links;
        switch (m) {
        case Mode::Pass:
            if (old == Mode::Refuse) listen();
            break;
        case Mode::Cut:
            for (auto& l : current) reset(l);
            if (old == Mode::Refuse) listen();
            break;
        case Mode::Freeze:
            for (auto& l : current) l->frozen = true;
            if (old == Mode::Refuse) listen();
            break;
        case Mode::Refuse: {
            boost::system::error_code ec;
            // The listener closes before the links are reset, so a client that reconnects the
            // moment it sees the RST is already refused.
            acceptor.close(ec);
            for (auto& l : current) reset(l);
            break;
        }
        }
    }
};

TcpProxy::TcpProxy(uint16_t targetPort) : d(std::make_unique<Impl>()) {
    d->target = targetPort;
    d->work.emplace(d->io.get_executor());
    // Listening starts before the thread does, so the port is known when the constructor returns.
    d->listen();
    d->thread = std::thread([this] { d->io.run(); });
}

// Sockets are closed on the io thread, where their handlers run. The loop is then stopped and its
// thread joined before the members that the handlers use are destroyed.
TcpProxy::~TcpProxy() {
    std::promise<void> done;
    asio::post(d->io, [this, &done] {
        boost::system::error_code ec;
        d->acceptor.close(ec);
        auto current = d->links;
        for (auto& l : current) d->reset(l);
        done.set_value();
    });
    done.get_future().wait_for(5s);
    d->work.reset();
    d->io.stop();
    if (d->thread.joinable()) d->thread.join();
}

uint16_t TcpProxy::port() const { return d->listenPort; }

// The proxy passes bytes on without reading them, so TLS runs through it from end to end, and the
// scheme has to be that of the target server.
std::string TcpProxy::url(bool tls) const {
    return std::string(tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port());
}

// Waits, up to 5 seconds, until the io thread has applied the mode, so a test can count on it for
// its next step. A call from the io thread itself would block the very work it waits for.
void TcpProxy::setMode(Mode mode) {
    std::promise<void> done;
    asio::post(d->io, [this, mode, &done] {
        d->apply(mode);
        done.set_value();
    });
    done.get_future().wait_for(5s);
}

int TcpProxy::acceptedCount() const { return d->accepted.load(); }

// ------------------------------------------------------------------ tools

pid_t spawnPiped(const std::vector<std::string>& argv, const std::vector<std::string>& env, int& in, int& out,
                 std::string& error) {
    ignoreSigpipe();
    int inPipe[2], outPipe[2];
    // Close-on-exec keeps the parent's pipe ends out of the children. A child holding a copy of
    // the stdin write end would never see end of input; the copies made by dup2 below lose the
    // flag and survive.
    if (::pipe2(inPipe, O_CLOEXEC) != 0) {
        error = std::string("pipe failed: ") + std::strerror(errno);
        return -1;
    }
    if (::pipe2(outPipe, O_CLOEXEC) != 0) {
        error = std::string("pipe failed: ") + std::strerror(errno);
        ::close(inPipe[0]);
        ::close(inPipe[1]);
        return -1;
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, inPipe[0], 0);
    posix_spawn_file_actions_adddup2(&fa, outPipe[1], 1);
    const std::vector<std::string> envStrings = childEnvironment(env);
    auto envp = cArgs(envStrings);
    auto args = cArgs(argv);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0].c_str(), &fa, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    ::close(inPipe[0]);
    ::close(outPipe[1]);
    if (rc != 0) {
        ::close(inPipe[1]);
        ::close(outPipe[0]);
        // posix_spawnp returns its error number rather than setting errno, hence rc here.
        error = "could not start " + argv[0] + ": " + std::strerror(rc);
        return -1;
    }
    in = inPipe[1];
    out = outPipe[0];
    return pid;
}

// Returns what waitChild returns, or -1 when the tool could not be started. Both output streams go
// into one pipe, so error messages land in output too, and stdin is /dev/null, so a tool that asks
// a question reads end of file instead of hanging.
int runTool(const std::vector<std::string>& argv, std::string* output, std::chrono::milliseconds timeout,
            const std::vector<std::string>& env) {
    ignoreSigpipe();
    int outPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&fa, outPipe[1], 2);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    const std::vector<std::string> envStrings = childEnvironment(env);
    auto envp = cArgs(envStrings);
    auto args = cArgs(argv);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, argv[0].c_str(), &fa, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    ::close(outPipe[1]);
    if (rc != 0) {
        ::close(outPipe[0]);
        return -1;
    }
    std::string out;
    // The output is drained while the tool runs; otherwise one that fills the pipe would block
    // until the timeout killed it. The join below comes before out is read, so the two threads do
    // not touch it together.
    std::thread reader([&] {
        std::array<char, 8192> chunk;
        for (;;) {
            ssize_t n = ::read(outPipe[0], chunk.data(), chunk.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            out.append(chunk.data(), static_cast<size_t>(n));
        }
    });
    int status = waitChild(pid, timeout);
    reader.join();
    ::close(outPipe[0]);
    if (output) *output = out;
    return status;
}

// Binds port 0 to have the system pick a free port, reads the number back and closes the socket
// without ever listening. A connect there is refused as long as no other program takes the port.
uint16_t refusedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

bool TestCerts::make(std::string& err) {
    const char* tmp = std::getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/ktvo-sio-certs-XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) {
        err = "mkdtemp failed";
        return false;
    }
    // Set as soon as the folder exists, so the destructor removes it even when a later step fails.
    dir = buf.data();
    auto path = [this](const char* name) { return dir + "/" + name; };
    caFile = path("ca.pem");
    serverCert = path("server.pem");
    serverKey = path("server.key");
    // Despite the names, these two hold a server certificate signed by the second CA, not that
    // CA's own pair. It carries the right address, so a client that trusts the first CA has just
    // the issuer to reject.
    otherCaCert = path("other-server.pem");
    otherCaKey = path("other-server.key");
    wrongHostCert = path("wronghost.pem");
    wrongHostKey = path("wronghost.key");
    localhostCert = path("localhost.pem");
    localhostKey = path("localhost.key");
    {
        std::ofstream ip(path("ip.ext"));
        ip << "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
              "keyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n";
        std::ofstream dns(path("dns.ext"));
        dns << "subjectAltName=DNS:other.invalid\nbasicConstraints=CA:FALSE\n"
               "keyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n";
        std::ofstream local(path("localhost.ext"));
        local << "subjectAltName=DNS:localhost\nbasicConstraints=CA:FALSE\n"
                 "keyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n";
    }
    std::string out;
    auto run = [&](const std::vector<std::string>& argv) {
        if (runTool(argv, &out) != 0) {
            err = "openssl failed: " + out;
            return false;
        }
        return true;
    };
    auto makeCa = [&](const std::string& key, const std::string& cert, const char* cn) {
        return run({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                    "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj", std::string("/CN=") + cn,
                    "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                    "keyUsage=critical,keyCertSign,cRLSign"});
    };
    auto makeLeaf = [&](const std::string& caCert, const std::string& caKey, const std::string& key,
                        const std::string& cert, const std::string& ext) {
        std::string csr = cert + ".csr";
        return run({"openssl", "req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                    "-nodes", "-keyout", key, "-out", csr, "-subj", "/CN=ktvo-test-server"}) &&
               run({"openssl", "x509", "-req", "-in", csr, "-CA", caCert, "-CAkey", caKey, "-CAcreateserial",
                    "-out", cert, "-days", "2", "-extfile", ext});
    };
    // The CAs come first because the leaves are signed with their files. The chain stops at the
    // first failure, so err keeps the output of the command that failed.
    return makeCa(path("ca.key"), caFile, "KtVo Test CA") &&
           makeCa(path("other-ca.key"), path("other-ca.pem"), "KtVo Other CA") &&
           makeLeaf(caFile, path("ca.key"), serverKey, serverCert, path("ip.ext")) &&
           makeLeaf(path("other-ca.pem"), path("other-ca.key"), otherCaKey, otherCaCert, path("ip.ext")) &&
           makeLeaf(caFile, path("ca.key"), wrongHostKey, wrongHostCert, path("dns.ext")) &&
           makeLeaf(caFile, path("ca.key"), localhostKey, localhostCert, path("localhost.ext"));
}

TestCerts::~TestCerts() {
    if (!dir.empty()) {
        std::error_code ec;
        // The error_code form does not throw on a file system error, which matters in a
        // destructor.
        std::filesystem::remove_all(dir, ec);
    }
}

}  // namespace KtVoSioTest
