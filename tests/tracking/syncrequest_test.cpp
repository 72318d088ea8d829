// The blocking request of the tracking sender against the loopback service,
// run on a worker thread as the sender does, and its progress watchdog.
#include "autotimeouteventloop.h"
#include "httpclient.h"

#include "packedbody.h"
#include "tracking_testutil.h"


using namespace TrackingTest;
using KtVoTest::HttpMatch;
using KtVoTest::HttpReply;
using KtVoTest::HttpService;

namespace {

class SyncRequest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_service.start()) << m_service.errorString().toStdString(); }
    void TearDown() override { HttpClient::setSyncWatchdogSeconds(4); }

    SyncRequestResult send(const QString& url, const QString& method, const QByteArray& body,
                           const QList<int>& rowIds = {4, 1, 9}) {
        SyncRequestResult result;
        onWorker([&] { result = HttpClient::syncRequest(url, method, body, rowIds); });
        return result;
    }

    HttpService m_service;
};

}  // namespace

TEST_F(SyncRequest, StatusAndSuccessPerReply) {
    struct Row {
        const char* path;
        HttpReply reply;
        int status;
        bool success;
        int requests;  // 0: not counted
    };
    const Row rows[] = {
        {"/ok", HttpReply(200).json(QJsonObject{{"code", "0"}}), 200, true, 1},
        {"/empty-ok", HttpReply(200).body(""), 200, true, 1},
        {"/created", HttpReply(201), 201, false, 1},
        {"/no-content", HttpReply(204).body(""), 204, false, 1},
        {"/missing", HttpReply(404), 400, false, 1},
        {"/broken", HttpReply(500).body("down"), 400, false, 1},
        {"/moved", HttpReply(301).header("Location", "/ok"), 301, false, 1},  // returned, not followed
        // Qt itself sends again when the connection closes before any reply.
        {"/cut", HttpReply(200).close("before_reply"), 400, false, 0},
        {"/half", HttpReply(200).body("0123456789").close("mid_body"), 400, false, 1},
        // An answer that unpacks past the limit is no answer.
        {"/packed-huge",
         HttpReply(200).body(KtVoTest::packedZeros(16 * 1024 * 1024)).header("Content-Encoding", "gzip"),
         400, false, 1},
    };
    for (const Row& row : rows) ASSERT_TRUE(m_service.addRule(HttpMatch().path(row.path), row.reply));
    int seen = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        const SyncRequestResult r = send(m_service.url(row.path), "POST", "[{}]");
        EXPECT_EQ(r.statusCode, row.status);
        EXPECT_EQ(r.success, row.success);
        EXPECT_EQ(r.rowIds, (QList<int>{4, 1, 9}));
        if (row.requests) {
            EXPECT_EQ(m_service.requests(seen).size(), row.requests);
        }
        seen = m_service.stats().total;
    }
}

TEST_F(SyncRequest, MethodsBodiesAndContentType) {
    struct Row {
        const char* method;
        QByteArray body;
        const char* sentAs;  // null: nothing is sent
        const char* contentType;
    };
    const Row rows[] = {
        {"post", "[{\"a\":1}]", "POST", "application/json"},
        {"POST", "", "POST", nullptr},
        {"Put", "{}", "PUT", "application/json"},
        {"PUT", "", "PUT", nullptr},
        {"get", "", "GET", nullptr},
        {"delete", "", "DELETE", nullptr},
        {"PATCH", "{}", nullptr, nullptr},
        {"", "{}", nullptr, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.method);
        const int before = m_service.stats().total;
        const SyncRequestResult r = send(m_service.url("/track"), row.method, row.body, {7});
        EXPECT_EQ(r.rowIds, QList<int>{7});
        const QJsonArray got = m_service.requests(before);
        if (!row.sentAs) {
            EXPECT_EQ(r.statusCode, 400);
            EXPECT_FALSE(r.success);
            EXPECT_TRUE(got.isEmpty());
            continue;
        }
        EXPECT_EQ(r.statusCode, 200);
        ASSERT_EQ(got.size(), 1);
        const QJsonObject req = got.at(0).toObject();
        EXPECT_EQ(req.value("method").toString(), row.sentAs);
        EXPECT_EQ(req.value("body").toString().toUtf8(), row.body);
        const QString type = HttpService::header(req, "Content-Type");
        if (row.contentType)
            EXPECT_EQ(type, row.contentType);
        else
            EXPECT_TRUE(type.isNull()) << type.toStdString();
        EXPECT_TRUE(HttpService::header(req, "Proxy-Authorization").isNull());
    }
}

// Signals that a failed reply still sends after its error must not end the
// next request on the same loop.
TEST_F(SyncRequest, ReusedLoopWaitsForItsOwnReply) {
    ASSERT_TRUE(m_service.addRule(HttpMatch().path("/slow"), HttpReply(200).delay(200)));
    const char* const failing[] = {"/404", "/500", "/cut"};
    ASSERT_TRUE(m_service.addRule(HttpMatch().path("/404"), HttpReply(404)));
    ASSERT_TRUE(m_service.addRule(HttpMatch().path("/500"), HttpReply(500)));
    ASSERT_TRUE(m_service.addRule(HttpMatch().path("/cut"), HttpReply(200).close("before_reply")));
    for (const char* path : failing) {
        SCOPED_TRACE(path);
        QList<SyncRequestResult> results;
        onWorker([&] {
            for (int i = 0; i < 3; ++i) {
                results << HttpClient::syncRequest(m_service.url(path), "POST", "[{}]", {1});
                results << HttpClient::syncRequest(m_service.url("/slow"), "POST", "[{}]", {2});
            }
        });
        ASSERT_EQ(results.size(), 6);
        for (int i = 0; i < results.size(); i += 2) {
            EXPECT_EQ(results.at(i).statusCode, 400);
            EXPECT_EQ(results.at(i + 1).statusCode, 200) << "round " << i / 2;
        }
    }
}

TEST_F(SyncRequest, TransportFailuresAreStatus400) {
    const QString urls[] = {closedPortUrl(), QString(), "not a url", "ftp-x://127.0.0.1/x"};
    for (const QString& url : urls) {
        SCOPED_TRACE(url.toStdString());
        const SyncRequestResult r = send(url, "POST", "[]", {3, 2});
        EXPECT_EQ(r.statusCode, 400);
        EXPECT_FALSE(r.success);
        EXPECT_EQ(r.rowIds, (QList<int>{3, 2}));
    }
}

// The one real-time case of the watchdog: 4-second ticks, and a loop that
// already served a request still allows a silent server three of them.
TEST_F(SyncRequest, SilentServerEndsAfterTwelveSecondsAlsoOnAReusedLoop) {
    ASSERT_TRUE(m_service.addRule(HttpMatch().path("/silent"), HttpReply(200).hold(120000)));
    SyncRequestResult good, silent;
    qint64 elapsed = 0;
    onWorker([&] {
        good = HttpClient::syncRequest(m_service.url("/ok"), "POST", "[]", {1});
        const qint64 start = steadyMs();
        silent = HttpClient::syncRequest(m_service.url("/silent"), "POST", "[]", {2});
        elapsed = steadyMs() - start;
    });
    EXPECT_TRUE(good.success);
    EXPECT_EQ(silent.statusCode, 400);
    EXPECT_EQ(silent.rowIds, QList<int>{2});
    // Coarse 4 s timers may fire 5 % early.
    EXPECT_GE(elapsed, 11400);
    EXPECT_LE(elapsed, 12000 + ceilingMs(8000));
    ASSERT_TRUE(m_service.waitForStats([](const HttpService::Stats& s) { return s.clientClosed == 1; },
                                       ceilingMs()));
}

// The same watchdog over the wire at a 1-second interval.
TEST_F(SyncRequest, TrickleIsNeverCutSilenceIsAfterThreeTicks) {
    HttpClient::setSyncWatchdogSeconds(1);
    ASSERT_TRUE(m_service.addRule(HttpMatch().path("/trickle"), HttpReply(200).body("0123456789").trickle(400)));
    ASSERT_TRUE(m_service.addRule(HttpMatch().path("/silent"), HttpReply(200).hold(60000)));
    struct Row {
        const char* path;
        int status;
        qint64 minMs;
        qint64 maxMs;
    };
    const Row rows[] = {
        {"/trickle", 200, 3600, 4000 + ceilingMs(6000)},  // ten bytes 0.4 s apart outlive three ticks
        {"/silent", 400, 2850, 3000 + ceilingMs(6000)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        SyncRequestResult r;
        qint64 elapsed = 0;
        onWorker([&] {
            const qint64 start = steadyMs();
            r = HttpClient::syncRequest(m_service.url(row.path), "GET", QByteArray(), {5});
            elapsed = steadyMs() - start;
        });
        EXPECT_EQ(r.statusCode, row.status);
        EXPECT_GE(elapsed, row.minMs);
        EXPECT_LE(elapsed, row.maxMs);
    }
}

namespace {

// A reply that only records its abort, for driving the watchdog by its slots.
class StubReply : public QNetworkReply {
public:
    StubReply() {
        setUrl(QUrl("http://127.0.0.1/stub"));
        setRequest(QNetworkRequest(QUrl("http://127.0.0.1/stub")));
        open(QIODevice::ReadOnly);
    }
    void abort() override {
        aborted = true;
        setError(OperationCanceledError, "cancelled");
        emit errorOccurred(OperationCanceledError);
        setFinished(true);
        emit finished();
    }
    void failWith(NetworkError code) {
        setError(code, "failed");
        emit errorOccurred(code);
    }
    void finishOk() {
        setFinished(true);
        emit finished();
    }
    bool aborted = false;

protected:
    qint64 readData(char*, qint64) override { return -1; }
};

}  // namespace

TEST(AutoTimeOutEventLoop, WatchdogTicksByTheirSlot) {
    // 'd' download progress, 'u' upload progress, 't' a tick, '|' a new reply
    // on the same loop; giveUpAt counts the ticks since the last reply.
    struct Row {
        const char* steps;
        int giveUpAt;  // 0: never
    };
    const Row rows[] = {
        {"tttt", 3},          // fresh loop, no progress: the third tick
        {"dttt", 3},
        {"duttt", 3},         // each tick moves one last-seen value only
        {"ttdtt", 4},         // once both match, one quiet interval ends it
        {"dtdtdtdtdtdt", 0},  // progress in every interval
        {"utututut", 0},
        {"dtddtdtdtdddt", 0},  // a trickle every 3 s against 4 s ticks
        {"ddtt|tttt", 3},     // a reused loop starts its counts afresh
        {"uutt|dt|tttt", 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.steps);
        AutoTimeOutEventLoop loop;
        QUrl progressUrl;
        qint64 lastReceived = -1;
        QObject::connect(&loop, &AutoTimeOutEventLoop::downloadProgress, [&](const QUrl& url, qint64 r, qint64) {
            progressUrl = url;
            lastReceived = r;
        });
        std::vector<std::unique_ptr<StubReply>> replies;
        replies.push_back(std::make_unique<StubReply>());
        loop.setReply(replies.back().get());
        qint64 received = 0, sent = 0;
        int ticks = 0, gaveUpAt = 0;
        for (const char* c = row.steps; *c && !gaveUpAt; ++c) {
            switch (*c) {
            case 'd':
                received += 10;
                loop.on_downloadProgress(received, 1000);
                EXPECT_EQ(lastReceived, received);
                EXPECT_EQ(progressUrl, QUrl("http://127.0.0.1/stub"));
                break;
            case 'u':
                sent += 10;
                loop.on_uploadProgress(sent, 1000);
                break;
            case '|':
                replies.back()->finishOk();
                EXPECT_TRUE(loop.isFinished());
                EXPECT_EQ(loop.errorCode(), 0);
                replies.push_back(std::make_unique<StubReply>());
                loop.setReply(replies.back().get());
                received = sent = 0;
                ticks = 0;
                break;
            default:
                ++ticks;
                loop.on_timeOut();
                if (loop.isTimedOut()) gaveUpAt = ticks;
            }
        }
        EXPECT_EQ(gaveUpAt, row.giveUpAt);
        EXPECT_EQ(replies.back()->aborted, row.giveUpAt != 0);
        if (row.giveUpAt) {
            // The abort's cancel overwrites the time-out code.
            EXPECT_EQ(loop.errorCode(), QNetworkReply::OperationCanceledError);
            EXPECT_EQ(loop.errorText(), "Event loop time out, can not get response from network reply");
        }
    }
}

TEST(AutoTimeOutEventLoop, LateSignalsOfTheLastReplyAreIgnored) {
    AutoTimeOutEventLoop loop;
    StubReply failed, next;
    loop.setReply(&failed);
    failed.failWith(QNetworkReply::ContentNotFoundError);  // the loop quits here
    EXPECT_EQ(loop.errorCode(), QNetworkReply::ContentNotFoundError);

    loop.setReply(&next);
    // What the failed reply still sends lands after the next request began.
    failed.finishOk();
    emit failed.downloadProgress(500, 500);
    emit failed.uploadProgress(500, 500);
    EXPECT_FALSE(loop.isFinished());
    EXPECT_EQ(loop.reply(), &next);
    for (int tick = 1; tick <= 2; ++tick) {
        loop.on_timeOut();
        EXPECT_FALSE(loop.isTimedOut()) << tick;
    }
    next.finishOk();
    EXPECT_TRUE(loop.isFinished());
    EXPECT_EQ(loop.errorCode(), 0);
}
