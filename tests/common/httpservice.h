#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>

#include <functional>
#include <memory>

class QProcess;
class QTemporaryDir;

namespace KtVoTest {

// A reply of the loopback service, built by chaining:
//   HttpReply(500).json(QJsonObject{{"code", "500"}}).delay(100)
class HttpReply {
public:
    explicit HttpReply(int status = 200);
    HttpReply& body(const QByteArray& body);  // sent byte for byte
    HttpReply& json(const QJsonValue& body);  // compact JSON text
    HttpReply& contentType(const QString& type);
    HttpReply& header(const QString& name, const QString& value);
    HttpReply& cookie(const QString& setCookie);  // one Set-Cookie header
    HttpReply& delay(int ms);
    // Keeps the request open until release(), the client closes, or ms pass.
    HttpReply& hold(int ms = 60000);
    // "before_reply", "after_headers" or "mid_body": the service closes the connection.
    HttpReply& close(const QString& how = QStringLiteral("before_reply"));
    // Headers at once, then the body one byte every ms.
    HttpReply& trickle(int ms);
    // Answers with the request itself: {"method","path","query","headers","body"}.
    HttpReply& echo();
    QJsonObject toJson() const { return m_json; }

private:
    QJsonObject m_json;
    QJsonArray m_headers;
    QJsonArray m_cookies;
};

// Which requests a rule answers; an empty match answers all of them.
class HttpMatch {
public:
    HttpMatch() = default;
    HttpMatch& method(const QString& method);
    HttpMatch& path(const QString& path);
    HttpMatch& pathPrefix(const QString& prefix);
    HttpMatch& queryContains(const QString& text);
    QJsonObject toJson() const { return m_json; }

private:
    QJsonObject m_json;
};

// The loopback HTTP(S) test service (tests/support/httpservice/httpservice.py),
// run as a child process on 127.0.0.1 with a free port. Every wait is bounded.
// A service that goes out of scope idle is kept for the next start() of the
// same process (a suite's cases share one), reset to a fresh state; stop()
// really ends it, for tests that need the port to go away.
//
//   HttpService service;
//   ASSERT_TRUE(service.start()) << service.errorString();
//   service.addRule(HttpMatch().path("/a"), HttpReply(200).json(obj));
//   ... send to service.url("/a?x=1"), then service.requests()
class HttpService {
public:
    enum class Mode { Http, Https };
    struct Stats {
        int inFlight = -1;
        int maxInFlight = -1;
        int total = -1;
        int clientClosed = -1;  // requests whose client closed the connection before the reply
        int tlsFailures = -1;   // connections whose TLS handshake failed
        bool valid() const { return total >= 0; }
    };

    explicit HttpService(Mode mode = Mode::Http);
    ~HttpService();
    HttpService(const HttpService&) = delete;
    HttpService& operator=(const HttpService&) = delete;

    bool start(int timeoutMs = 20000);
    void stop();
    bool isRunning() const;
    QString errorString() const { return m_error; }

    quint16 port() const { return m_port; }
    // "http://127.0.0.1:PORT" or "https://127.0.0.1:PORT".
    QString baseUrl() const;
    // baseUrl() followed by a path and query that begin with "/".
    QString url(const QString& pathAndQuery) const;
    // Every request as a JSON line, also after the service stopped.
    QString logFile() const;

    // Https: the per-run CA, as a PEM file and as certificates.
    QString caFile() const { return m_caFile; }
    QList<QSslCertificate> caCertificates() const;
    // Adds the per-run CA to this process's default TLS configuration; stop() takes it back.
    void trustCa();

    // Rules answer in the order they were added; times -1 is unlimited.
    bool addRule(const HttpMatch& match, const HttpReply& reply, int times = -1);
    bool addRule(const HttpReply& reply, int times = -1) { return addRule(HttpMatch(), reply, times); }
    // The reply when no rule matches (200 {"code":"0","message":"ok","data":{}} at first).
    bool setDefaultReply(const HttpReply& reply);
    // Rules, default reply, request log and counters back to the start.
    bool reset();
    // Lets held requests reply: the one with that number (1-based), or all of them.
    bool release(int n = -1);

    // The logged requests numbered above `since`: objects with "n", "method",
    // "path", "query", "query_items" ([[k, v]]), "headers" ([[name, value]]),
    // "body", "body_b64", "tls", "rule", "state" ("in_flight", "replied",
    // "client_closed", "closed").
    QJsonArray requests(int since = 0);
    Stats stats();
    // Runs this thread's event loop until the service has seen `count` requests.
    bool waitForRequests(int count, int timeoutMs = 10000);
    bool waitForStats(const std::function<bool(const Stats&)>& done, int timeoutMs = 10000);

    // One raw command; the answer object, or an empty one after a failure.
    QJsonObject command(QJsonObject cmd, int timeoutMs = 5000);

    // Runs this thread's event loop until done() holds or the time is up.
    static bool waitUntil(const std::function<bool()>& done, int timeoutMs);
    // The value of a logged request's header, name in any case; null when absent.
    static QString header(const QJsonObject& request, const QString& name);

private:
    bool readLine(QByteArray* line, int timeoutMs);
    bool takeFromPool();
    void giveToPool();

    Mode m_mode;
    std::unique_ptr<QProcess> m_process;
    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_buffer;
    QString m_error;
    QString m_caFile;
    quint16 m_port = 0;
    int m_nextId = 0;
    bool m_trusting = false;
    QSslConfiguration m_savedSsl;
};

}  // namespace KtVoTest
