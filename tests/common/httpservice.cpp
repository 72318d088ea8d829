/*
 * Scripts a loopback web service for tests: replies and match conditions are collected as JSON,
 * and a Python child process acts on them. Commands go to the child's standard input as one JSON
 * line each, and answers come back the same way on its standard output, paired by a rising id.
 * start() first tries an idle process from a pool and launches a new one otherwise; the destructor
 * returns a quiet process to that pool and ends any other. The pool has no lock and is used from
 * the application's main thread only.
 */
#include "httpservice.h"

#include "ktvotest.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <vector>

namespace KtVoTest {

HttpReply::HttpReply(int status) { m_json.insert("status", status); }

// Excludes json(): each removes the other's key, so the later call decides the body. Base64
// carries bytes that a JSON string could not hold.
HttpReply& HttpReply::body(const QByteArray& body) {
    m_json.remove("body_json");
    m_json.insert("body_b64", QString::fromLatin1(body.toBase64()));
    return *this;
}

HttpReply& HttpReply::json(const QJsonValue& body) {
    m_json.remove("body_b64");
    m_json.insert("body_json", body);
    return *this;
}

HttpReply& HttpReply::contentType(const QString& type) {
    m_json.insert("content_type", type);
    return *this;
}

HttpReply& HttpReply::header(const QString& name, const QString& value) {
    // A list of pairs, not an object, keeps the order and lets a name occur twice. The inserted
    // array is a copy, so it has to be inserted again after each append.
    m_headers.append(QJsonArray{name, value});
    m_json.insert("headers", m_headers);
    return *this;
}

HttpReply& HttpReply::cookie(const QString& setCookie) {
    m_cookies.append(setCookie);
    m_json.insert("cookies", m_cookies);
    return *this;
}

HttpReply& HttpReply::delay(int ms) {
    m_json.insert("delay_ms", ms);
    return *this;
}

HttpReply& HttpReply::hold(int ms) {
    m_json.insert("hold", true);
    m_json.insert("hold_ms", ms);
    return *this;
}

HttpReply& HttpReply::close(const QString& how) {
    m_json.insert("close", how);
    return *this;
}

HttpReply& HttpReply::trickle(int ms) {
    m_json.insert("trickle_ms", ms);
    return *this;
}

HttpReply& HttpReply::echo() {
    m_json.insert("echo", true);
    return *this;
}

// A second call replaces the first value: path("/a").path("/b") sends only "/b". Different
// conditions are sent side by side.
HttpMatch& HttpMatch::method(const QString& method) {
    m_json.insert("method", method);
    return *this;
}

HttpMatch& HttpMatch::path(const QString& path) {
    m_json.insert("path", path);
    return *this;
}

HttpMatch& HttpMatch::pathPrefix(const QString& prefix) {
    m_json.insert("path_prefix", prefix);
    return *this;
}

HttpMatch& HttpMatch::queryContains(const QString& text) {
    m_json.insert("query_contains", text);
    return *this;
}

namespace {

// Idle services of this process, kept for the next test of the suite.
struct PooledService {
    HttpService::Mode mode;
    std::unique_ptr<QProcess> process;
    std::unique_ptr<QTemporaryDir> dir;
    QString caFile;
    quint16 port = 0;
    int nextId = 0;
};

std::vector<PooledService>& pool() {
    static std::vector<PooledService> services;
    return services;
}

void endPooled(PooledService& s) {
    if (s.process && s.process->state() != QProcess::NotRunning) {
        s.process->write("{\"cmd\":\"quit\"}\n");
        s.process->closeWriteChannel();
        if (!s.process->waitForFinished(5000)) {
            s.process->kill();
            s.process->waitForFinished(5000);
        }
    }
}

// The pool's processes end before the application object goes away.
void clearPool() {
    // All processes end before clear() removes their temporary folders, since a running service
    // still has its log there.
    for (PooledService& s : pool()) endPooled(s);
    pool().clear();
}

// False without an application object too. Callers ask this before they touch the pool, which also
// keeps each QProcess on the thread it was made on.
bool onMainThread() {
    return QCoreApplication::instance() &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

}  // namespace

HttpService::HttpService(Mode mode) : m_mode(mode) {}

HttpService::~HttpService() { giveToPool(); }

bool HttpService::takeFromPool() {
    if (!onMainThread()) return false;
    std::vector<PooledService>& idle = pool();
    for (auto it = idle.begin(); it != idle.end(); ++it) {
        if (it->mode != m_mode) continue;
        // Moved out before erase(), which would otherwise destroy the process. The loop never
        // continues past this point, so the invalid iterator is not used again.
        PooledService s = std::move(*it);
        idle.erase(it);
        m_process = std::move(s.process);
        m_dir = std::move(s.dir);
        m_caFile = s.caFile;
        m_port = s.port;
        // The id count travels with the process. If the last owner stopped at 7, the next command
        // is 8, and a late answer to 7 can't be taken for it.
        m_nextId = s.nextId;
        m_buffer.clear();
        if (isRunning() && reset()) {
            QFile::resize(logFile(), 0);
            return true;
        }
        // The process died while idle or did not answer the reset. No second entry is tried; false
        // makes start() launch a new one.
        stop();
        return false;
    }
    return false;
}

void HttpService::giveToPool() {
    // Needed here as well as in stop(), because a service that goes to the pool never passes
    // through stop().
    if (m_trusting) {
        QSslConfiguration::setDefaultConfiguration(m_savedSsl);
        m_trusting = false;
    }
    // Only a quiet service goes back: nothing in flight, nothing unread.
    if (!onMainThread() || !isRunning() || !m_buffer.isEmpty() || pool().size() >= 4) {
        // Four idle services are kept at most, both modes counted together; a fifth is ended.
        stop();
        return;
    }
    const Stats s = stats();
    // A failed stats command leaves every count at -1, so valid() also covers a service that no
    // longer answers.
    if (!s.valid() || s.inFlight != 0 || !reset()) {
        stop();
        return;
    }
    // The static's initializer runs once per process, so the clean-up is registered once however
    // many services come back.
    static const bool registered = [] {
        qAddPostRoutine(clearPool);
        return true;
    }();
    (void)registered;
    // After the moves m_process is null: isRunning() is false and a further stop() has no process
    // to end.
    PooledService entry{m_mode, std::move(m_process), std::move(m_dir), m_caFile, m_port, m_nextId};
    pool().push_back(std::move(entry));
    m_buffer.clear();
    m_port = 0;
}

bool HttpService::start(int timeoutMs) {
    // A second start() ends the current process for good; it does not go to the pool.
    stop();
    m_error.clear();
    // Scaled once here, as readLine() takes its time as given. With a factor of 2, the default
    // 20000 becomes 40000.
    timeoutMs = scaledMs(timeoutMs);
    if (takeFromPool()) return true;
    // Debian's interpreter: the first python3 on PATH may be a slow shim
    // without the modules apt installs.
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFileInfo(python).isExecutable()) {
        m_error = "/usr/bin/python3 not found";
        return false;
    }
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/ktvo-httpservice-XXXXXX");
    if (!m_dir->isValid()) {
        m_error = "no temporary folder";
        return false;
    }
    QStringList args{sourceDir() + "/tests/support/httpservice/httpservice.py", "--log", logFile()};
    if (m_mode == Mode::Https) args << "--tls" << "--cert-dir" << m_dir->filePath("certs");

    m_process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PYTHONDONTWRITEBYTECODE", "1");
    // Python buffers output to a pipe in blocks, so the ready line could otherwise sit unsent
    // while readLine() waits for it.
    env.insert("PYTHONUNBUFFERED", "1");
    m_process->setProcessEnvironment(env);
    m_process->setReadChannel(QProcess::StandardOutput);
    // The service's own complaints land in the test's output.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start(python, args);
    // This wait and the one for the ready line each have their own limit: with the defaults and
    // factor 1, at most 10 s plus 20 s.
    if (!m_process->waitForStarted(std::min(timeoutMs, 10000))) {
        m_error = "cannot start the service: " + m_process->errorString();
        m_process.reset();
        return false;
    }
    QByteArray line;
    if (!readLine(&line, timeoutMs)) {
        m_error = "the service did not report ready";
        stop();
        return false;
    }
    // Text that is not a JSON object parses to an empty one, so "ready" is false and the port 0,
    // and the check below reports the line.
    const QJsonObject ready = QJsonDocument::fromJson(line).object();
    m_port = static_cast<quint16>(ready.value("port").toInt());
    m_caFile = ready.value("ca").toString();
    if (!ready.value("ready").toBool() || m_port == 0) {
        m_error = "unexpected first line: " + QString::fromUtf8(line);
        stop();
        return false;
    }
    return true;
}

void HttpService::stop() {
    if (m_trusting) {
        QSslConfiguration::setDefaultConfiguration(m_savedSsl);
        m_trusting = false;
    }
    if (!m_process) return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->write("{\"cmd\":\"quit\"}\n");
        // The channel closes only after the queued quit line is written; the service then sees the
        // end of its input as well.
        m_process->closeWriteChannel();
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
    }
    // m_dir, m_port and m_caFile stay, so the log can still be read and url() still names the port
    // that has gone away. The folder lasts until a later start() replaces it or this object is
    // destroyed.
    m_process.reset();
    m_buffer.clear();
}

bool HttpService::isRunning() const {
    return m_process && m_process->state() == QProcess::Running;
}

QString HttpService::baseUrl() const {
    return QString("%1://127.0.0.1:%2").arg(m_mode == Mode::Https ? "https" : "http").arg(m_port);
}

QString HttpService::url(const QString& pathAndQuery) const { return baseUrl() + pathAndQuery; }

QString HttpService::logFile() const { return m_dir ? m_dir->filePath("requests.jsonl") : QString(); }

QList<QSslCertificate> HttpService::caCertificates() const {
    if (m_caFile.isEmpty()) return {};
    return QSslCertificate::fromPath(m_caFile, QSsl::Pem);
}

void HttpService::trustCa() {
    const QList<QSslCertificate> certs = caCertificates();
    if (certs.isEmpty()) return;
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    // Only the first call saves the configuration. Saving again would store one that already holds
    // the CA, and stop() could not take it out.
    if (!m_trusting) {
        m_savedSsl = config;
        m_trusting = true;
    }
    config.addCaCertificates(certs);
    QSslConfiguration::setDefaultConfiguration(config);
}

// Takes one line without its newline and keeps the rest for the next call: "ab\ncd" gives "ab" and
// leaves "cd". The buffer is searched before the process state is checked, so the last line of a
// process that has just exited is still returned.
bool HttpService::readLine(QByteArray* line, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const int nl = m_buffer.indexOf('\n');
        if (nl >= 0) {
            *line = m_buffer.left(nl);
            m_buffer.remove(0, nl + 1);
            return true;
        }
        if (!m_process || m_process->state() != QProcess::Running || deadline.hasExpired())
            return false;
        // At least 1 ms, because the deadline may pass between the check above and this call.
        m_process->waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
        m_buffer += m_process->readAllStandardOutput();
    }
}

// Blocks without running the event loop. An empty object means failure, whether the service is not
// running, refused the command or gave no answer in time.
QJsonObject HttpService::command(QJsonObject cmd, int timeoutMs) {
    if (!isRunning()) return {};
    timeoutMs = scaledMs(timeoutMs);
    const int id = ++m_nextId;
    cmd.insert("id", id);
    m_process->write(QJsonDocument(cmd).toJson(QJsonDocument::Compact) + '\n');
    m_process->waitForBytesWritten(timeoutMs);
    QDeadlineTimer deadline(timeoutMs);
    QByteArray line;
    while (readLine(&line, static_cast<int>(std::max<qint64>(1, deadline.remainingTime())))) {
        const QJsonObject answer = QJsonDocument::fromJson(line).object();
        // Skips late answers to commands that had timed out. A line without an id reads as 0,
        // which never matches, as ids start at 1.
        if (answer.value("id").toInt() != id) continue;
        if (!answer.value("ok").toBool()) {
            m_error = answer.value("error").toString();
            return {};
        }
        // Holds at least "id" and "ok", so it is never empty; addRule(), reset() and the like rely
        // on that for their result.
        return answer;
    }
    m_error = "no answer from the service";
    return {};
}

bool HttpService::addRule(const HttpMatch& match, const HttpReply& reply, int times) {
    QJsonObject rule{{"match", match.toJson()}, {"reply", reply.toJson()}};
    // A negative count is not sent at all, while 0 is sent as 0. release() treats its number the
    // same way.
    if (times >= 0) rule.insert("times", times);
    return !command({{"cmd", "script"}, {"rules", QJsonArray{rule}}}).isEmpty();
}

bool HttpService::setDefaultReply(const HttpReply& reply) {
    return !command({{"cmd", "default"}, {"reply", reply.toJson()}}).isEmpty();
}

bool HttpService::reset() { return !command({{"cmd", "reset"}}).isEmpty(); }

bool HttpService::release(int n) {
    QJsonObject cmd{{"cmd", "release"}};
    if (n >= 0) cmd.insert("n", n);
    return !command(cmd).isEmpty();
}

QJsonArray HttpService::requests(int since) {
    // A failed command also ends in an empty array, so the result alone does not tell it from "no
    // requests yet".
    return command({{"cmd", "requests"}, {"since", since}}).value("requests").toArray();
}

HttpService::Stats HttpService::stats() {
    const QJsonObject a = command({{"cmd", "stats"}});
    Stats s;
    // The counts stay at -1, so even waitForRequests(0) is not met by a service that fails to
    // answer.
    if (a.isEmpty()) return s;
    s.inFlight = a.value("in_flight").toInt();
    s.maxInFlight = a.value("max_in_flight").toInt();
    s.total = a.value("total").toInt();
    s.clientClosed = a.value("client_closed").toInt();
    s.tlsFailures = a.value("tls_failures").toInt();
    return s;
}

bool HttpService::waitForRequests(int count, int timeoutMs) {
    return waitForStats([count](const Stats& s) { return s.total >= count; }, timeoutMs);
}

// Each poll is a full stats command, and the predicate also sees failed ones: "inFlight < 1" would
// hold on -1, "inFlight == 0" would not.
bool HttpService::waitForStats(const std::function<bool(const Stats&)>& done, int timeoutMs) {
    return waitUntil([&] { return done(stats()); }, timeoutMs);
}

bool HttpService::waitUntil(const std::function<bool()>& done, int timeoutMs) {
    // Passed on unscaled, since waitFor() applies the factor itself.
    return waitFor(done, timeoutMs);
}

// The first match wins when a header is repeated.
QString HttpService::header(const QJsonObject& request, const QString& name) {
    for (const QJsonValue& h : request.value("headers").toArray()) {
        const QJsonArray pair = h.toArray();
        if (pair.at(0).toString().compare(name, Qt::CaseInsensitive) == 0)
            return pair.at(1).toString();
    }
    return QString();
}

}  // namespace KtVoTest
