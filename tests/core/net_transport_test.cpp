// The request transport against the loopback service.
#include "net/logredaction.h"
#include "net/networkcookiejar.h"
#include "net/requestqueue.h"
#include "net/requesttask.h"
#include "net/requesttransport.h"

#include "httpservice.h"
#include "ktvotest.h"
#include "logcapture.h"
#include "net_test_receiver.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>

#include <memory>

using KtVoCore::Request;
using KtVoCore::RequestQueue;
using KtVoCore::RequestTask;
using KtVoCore::RequestTransport;
using KtVoCore::Response;
using KtVoTest::HttpMatch;
using KtVoTest::HttpReply;
using KtVoTest::HttpService;

// SLOT() turns its argument into plain text with a leading "1", so the compiler does not check the
// signature against the receiver. A misspelt one shows up only at run time, as an answer that does
// not arrive.
#define DONE_SLOT SLOT(onDone(const KtVoCore::Request&, const KtVoCore::Response&))

namespace {

// A new HttpService exists for each test. The transports and receivers are locals of the test
// bodies, so they are destroyed before the service member and their connections close while it is
// still running. Rules and counters of one test do not leak into the next.
class NetTransport : public ::testing::Test {
protected:
    // A fatal failure here makes googletest skip the test body, so no test runs against a service
    // that did not start.
    void SetUp() override {
        ASSERT_TRUE(service.start()) << service.errorString().toStdString();
    }

    // Sends to the service's path; the id is also the "i" query item.
    int send(RequestTransport& transport, QObject* receiver, const QString& path,
             int method = Request::Get, const QString& body = QString(), int timeoutMs = 10000,
             const char* slot = DONE_SLOT) {
        // The id goes into the URL as well as into the Request, because the service logs only what
        // comes over the wire. Through it a log entry can be paired with its send even when
        // requests arrive in a different order.
        const int id = RequestTransport::nextRequestId();
        // Lets callers pass a path that already has a query: with id 7, "/held" becomes
        // "/held?i=7" and "/held?x=1" becomes "/held?x=1&i=7".
        const QString sep = path.contains('?') ? "&" : "?";
        Request request(service.url(path + sep + "i=" + QString::number(id)), body, id, method,
                        "application/json");
        // The request is handed over here, but its answer needs the event loop. Callers can
        // therefore send several in a row and store the ids before a slot runs.
        transport.send(request, timeoutMs, receiver, slot, 1);
        return id;
    }

    // The two queues of a transport made for ten; the service holds the first
    // ten requests it gets and answers later ones at once.
    QList<RequestQueue*> holdTenOnTwoQueues(RequestTransport& transport) {
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has one
        // to return. Call this before the first send, since a request that arrives before the rule
        // exists is not held.
        EXPECT_TRUE(
            service.addRule(HttpReply(200).json(QJsonObject{{"code", "0"}}).hold(20000), 10));
        // The queues are direct children of the transport and are listed in the order they were
        // added. Tests rely on that order when they take index 0 as the first queue and index 1 as
        // the second. Callers check the size before they index.
        return transport.findChildren<RequestQueue*>(QString(), Qt::FindDirectChildrenOnly);
    }

    // A log entry without an "i" item gives 0, because toInt() of an empty string is 0.
    static int idOf(const QJsonObject& logged) {
        return QUrlQuery(logged.value("query").toString()).queryItemValue("i").toInt();
    }
    // The ids stand in the order of the service's log, which need not be the order of send when
    // several requests run at once. Tests that compare with a fixed list sort first.
    QList<int> loggedIds() {
        QList<int> ids;
        for (const QJsonValue& v : service.requests()) ids << idOf(v.toObject());
        return ids;
    }
    // An id that was not logged gives an empty object. Check isEmpty() where a header is expected
    // to be absent, or a request that never arrived looks like one without that header.
    QJsonObject loggedById(int id) {
        for (const QJsonValue& v : service.requests())
            if (idOf(v.toObject()) == id) return v.toObject();
        return {};
    }

    HttpService service;
};

using KtVoTest::LogCapture;

}  // namespace

// Seven requests go through a transport with a limit of five, so some wait and the answers can
// come in mixed order. The checks therefore go by id and not by position.
TEST_F(NetTransport, SendsWhatTheRequestSays) {
    RequestTransport transport(5);
    // "X-Both" is set here and on each request. The request's own value must win, while
    // "X-Default" must arrive untouched.
    transport.setDefaultHeaders({{"X-Default", "d"}, {"X-Both", "default"}});
    NetTestReceiver receiver;
    ASSERT_TRUE(service.addRule(HttpReply(200).json(QJsonObject{{"code", "0"}})));

    struct Row {
        int method;
        QString body;
        bool urlEncode;
        QString wantMethod;
        QString wantBody;
        QString wantLength;  // null: no Content-Length header
    };
    // Six characters but ten bytes in UTF-8: two of three bytes each and four of one byte. The
    // expected Content-Length is 10, so a length counted in characters would fail.
    const QString text = QString::fromUtf8("名字=a&b");
    // GET and DELETE drop their body and send no length, whereas an empty POST still says "0".
    // With URL encoding on, "&" becomes "%26" and "=" stays, so the seven characters of "a=1&b=2"
    // grow to nine.
    const Row rows[] = {
        {Request::Get, "ignored", false, "GET", "", QString()},
        {Request::Delete, "ignored", false, "DELETE", "", QString()},
        {Request::Post, "", false, "POST", "", "0"},
        {Request::Post, text, false, "POST", text, QString::number(text.toUtf8().size())},
        {Request::Put, "{\"a\":1}", false, "PUT", "{\"a\":1}", "7"},
        {Request::Post, "a=1&b=2", true, "POST", "a=1%26b=2", "9"},
        {7, "x", false, "POST", "x", "1"},  // unknown codes are POSTs
    };
    QList<int> ids;
    for (const Row& row : rows) {
        const int id = RequestTransport::nextRequestId();
        Request request(service.url("/shape?i=" + QString::number(id)), row.body, id, row.method,
                        "application/json", row.urlEncode, false);
        // Set on the request before send(), so that the transport has a value of the request's own
        // to keep when it merges its defaults in.
        request.setHeader("X-Both", "own");
        transport.send(request, 10000, &receiver, DONE_SLOT, 1);
        ids << id;
    }
    ASSERT_TRUE(HttpService::waitUntil([&] { return receiver.answers.size() == int(std::size(rows)); }, 15000));
    for (int i = 0; i < int(std::size(rows)); ++i) {
        SCOPED_TRACE(i);
        const QJsonObject logged = loggedById(ids[i]);
        // Stops at a request that was not logged, because the reads below would otherwise compare
        // the fields of an empty object.
        ASSERT_FALSE(logged.isEmpty());
        EXPECT_EQ(logged.value("method").toString(), rows[i].wantMethod);
        EXPECT_EQ(logged.value("body").toString(), rows[i].wantBody);
        EXPECT_EQ(HttpService::header(logged, "Content-Length"), rows[i].wantLength);
        // The content type goes with every method.
        EXPECT_EQ(HttpService::header(logged, "Content-Type"), "application/json");
        EXPECT_EQ(HttpService::header(logged, "X-Default"), "d");
        EXPECT_EQ(HttpService::header(logged, "X-Both"), "own");
    }
    // The receiver sees the request as the task held it, default headers merged in.
    for (const auto& a : receiver.answers) {
        EXPECT_EQ(a.response.code(), 0);
        EXPECT_EQ(a.request.headers().value("X-Default"), "d");
        EXPECT_EQ(a.request.headers().value("X-Both"), "own");
    }
}

// Two slashes become one, and three become two: "//api//b///c" arrives as "/api/b//c". The query
// holds a URL and a base64 text with double slashes, which must arrive unchanged because there
// they are data.
TEST_F(NetTransport, CollapsesSlashesInThePathOnly) {
    RequestTransport transport(2);
    NetTestReceiver receiver;
    const int id = RequestTransport::nextRequestId();
    const QString query = "u=http://x//y&b=YQ//Zg==&i=" + QString::number(id);
    // The id is part of the query string here, so the whole query can be compared as sent and
    // loggedById() still finds the entry.
    Request request(service.baseUrl() + "//api//b///c?" + query, "", id, Request::Get, "");
    transport.send(request, 10000, &receiver, DONE_SLOT, 1);
    ASSERT_TRUE(HttpService::waitUntil([&] { return receiver.answers.size() == 1; }, 10000));
    const QJsonObject logged = loggedById(id);
    EXPECT_EQ(logged.value("path").toString(), "/api/b//c");
    EXPECT_EQ(logged.value("query").toString(), query);
}

TEST_F(NetTransport, SendsCookiesOfTheRequest) {
    RequestTransport transport(1);
    NetTestReceiver receiver;
    const int id = RequestTransport::nextRequestId();
    // The last constructor argument decides whether cookies are sent. With true, both cookies go
    // out in one header, in the order they were set.
    Request with(service.url("/c?i=" + QString::number(id)), "", id, Request::Get, "", false, true);
    with.setCookies({QNetworkCookie("sid", "42"), QNetworkCookie("k", "v")});
    transport.send(with, 10000, &receiver, DONE_SLOT, 1);
    const int id2 = RequestTransport::nextRequestId();
    Request without(service.url("/c?i=" + QString::number(id2)), "", id2, Request::Get, "", false,
                    false);
    // This request does carry a cookie. Its missing Cookie header therefore comes from the flag
    // being false and not from an empty list.
    without.setCookies({QNetworkCookie("sid", "42")});
    transport.send(without, 10000, &receiver, DONE_SLOT, 1);
    ASSERT_TRUE(HttpService::waitUntil([&] { return receiver.answers.size() == 2; }, 10000));
    EXPECT_EQ(HttpService::header(loggedById(id), "Cookie"), "sid=42; k=v");
    EXPECT_TRUE(HttpService::header(loggedById(id2), "Cookie").isNull());
}

// The delay of 150 ms makes requests overlap at the service. Without it they could end so fast
// that the highest number in flight would say little about the limit.
TEST_F(NetTransport, RunsAtMostItsLimitInOrder) {
    RequestTransport transport(2);
    NetTestReceiver receiver;
    ASSERT_TRUE(service.addRule(HttpReply(200).json(QJsonObject{{"code", "0"}}).delay(150)));
    QList<int> sent;
    for (int i = 0; i < 6; ++i) sent << send(transport, &receiver, "/slow");
    // Started before send() returned: the service sees two at once, never more.
    ASSERT_TRUE(service.waitForRequests(2, 5000));
    ASSERT_TRUE(HttpService::waitUntil([&] { return receiver.answers.size() == 6; }, 15000));
    const auto stats = service.stats();
    EXPECT_EQ(stats.maxInFlight, 2);
    EXPECT_EQ(stats.total, 6);
    // Two that run at once may reach the service, and end, in either order; later
    // ones start in the order of send as earlier ones finish.
    QList<int> answered;
    for (const auto& a : receiver.answers) answered << a.request.id();
    // One place of difference is allowed, for the log and for the answers. If ids 10, 11, 12, 13
    // are seen as 11, 10, 13, 12, each is one place off and passes, while 12 seen before 10 and 11
    // puts it two places off and fails.
    for (const QList<int>& order : {loggedIds(), answered}) {
        ASSERT_EQ(order.size(), sent.size());
        for (int i = 0; i < sent.size(); ++i) EXPECT_LE(std::abs(order.indexOf(sent[i]) - i), 1);
    }
}

// The choice goes by the number of waiting requests, not of running ones, and a tie goes to the
// first queue. So 1 to 6 go to the first, where five run and one waits. Then 7 to 12 go to the
// second, which has none waiting until 12 has to. At one waiting each, 13 goes to the first again.
TEST_F(NetTransport, SplitRuleGivesNewRequestsToTheShorterQueue) {
    RequestTransport transport(10);
    const auto queues = holdTenOnTwoQueues(transport);
    ASSERT_EQ(queues.size(), 2);
    NetTestReceiver receiver;
    QList<int> ids;
    for (int i = 0; i < 6; ++i) ids << send(transport, &receiver, "/held");
    // One waits in the first queue, none in the second: the second gets the next one.
    EXPECT_EQ(queues[0]->taskCount(), 1);
    // The transport hands out the manager of the queue that would take the next request, here the
    // second because it has nothing waiting.
    EXPECT_EQ(transport.networkAccessManager(), queues[1]->manager());
    for (int i = 0; i < 7; ++i) ids << send(transport, &receiver, "/held");
    EXPECT_EQ(queues[0]->runningCount(), 5);
    EXPECT_EQ(queues[1]->runningCount(), 5);
    // 1-5 and 7-11 run; 6 waits in the first queue, 12 in the second, 13 (a tie) in the first.
    EXPECT_EQ(queues[0]->taskCount(), 2);
    EXPECT_EQ(queues[1]->taskCount(), 1);
    ASSERT_TRUE(service.waitForRequests(10, 10000));
    // Gives an eleventh request time to arrive if the limit were broken, so that the check of the
    // log below means something.
    KtVoTest::runEventsFor(200);
    QList<int> seen = loggedIds();
    std::sort(seen.begin(), seen.end());
    // The ids at index 5, 11 and 12 are absent, since those three wait inside the transport and
    // have not reached the service.
    EXPECT_EQ(seen, (QList<int>{ids[0], ids[1], ids[2], ids[3], ids[4], ids[6], ids[7], ids[8],
                                ids[9], ids[10]}));
    EXPECT_EQ(service.stats().maxInFlight, 10);
    // Ends the ten held replies. The three waiting requests then start and are answered at once,
    // because the hold rule covered ten requests only.
    ASSERT_TRUE(service.release());
    ASSERT_TRUE(HttpService::waitUntil([&] { return receiver.answers.size() == 13; }, 15000));
    EXPECT_EQ(service.stats().total, 13);
}

// Two kinds of late reply are covered, one that is held far beyond the limit and one that would
// come at 700 ms, after its request has given up at 300 ms. With a limit of two both run from the
// start, so neither waits for the other.
TEST_F(NetTransport, HeldRequestTimesOutOnceAndIsClosed) {
    RequestTransport transport(2);
    NetTestReceiver receiver;
    ASSERT_TRUE(service.addRule(HttpMatch().path("/held"), HttpReply(200).hold(20000)));
    ASSERT_TRUE(service.addRule(HttpMatch().path("/late"), HttpReply(200).json(QJsonObject{{"code", "0"}}).delay(700)));
    QElapsedTimer clock;
    // The clock starts before the sends, so the measured time cannot be shorter than the wait of
    // the request itself.
    clock.start();
    const int held = send(transport, &receiver, "/held", Request::Post, "{}", 300);
    const int late = send(transport, &receiver, "/late", Request::Get, "", 300);
    ASSERT_TRUE(HttpService::waitUntil([&] { return receiver.answers.size() == 2; }, 5000));
    // A coarse 300 ms timer may fire up to 5 % early.
    EXPECT_GE(clock.elapsed(), 285);
    for (const auto& a : receiver.answers) {
        EXPECT_EQ(a.response.code(), 4);
        EXPECT_EQ(a.response.message(), "Timeout");
        EXPECT_FALSE(a.hadReply);
    }
    // The task goes on the next pass of the event loop and takes its reply with it.
    EXPECT_TRUE(service.waitForStats([](const HttpService::Stats& s) { return s.clientClosed == 2; }, 5000));
    // Waits past the moment when "/late" would have replied. A reply that still got through would
    // raise the count to three.
    KtVoTest::runEventsFor(900);
    EXPECT_EQ(receiver.answers.size(), 2);
    EXPECT_EQ(service.stats().total, 2);
    QList<int> answered{receiver.answers[0].request.id(), receiver.answers[1].request.id()};
    // The two time-outs may come in either order. Ids grow with each send, so the sorted list must
    // be held, then late.
    std::sort(answered.begin(), answered.end());
    EXPECT_EQ(answered, (QList<int>{held, late}));
}

// With a limit of two, a and b run and the third request waits. Cancelling a leaves room for c,
// and d waits behind b and c. clear() then closes b and c and drops d, which makes three closed
// connections and three logged requests in all.
TEST_F(NetTransport, CancelAndClearAnswerNobody) {
    RequestTransport transport(2);
    NetTestReceiver receiver;
    ASSERT_TRUE(service.addRule(HttpReply(200).hold(20000)));
    const int a = send(transport, &receiver, "/held");
    const int b = send(transport, &receiver, "/held");
    const int waiting = send(transport, &receiver, "/held");
    ASSERT_TRUE(service.waitForRequests(2, 5000));
    // The waiting request must be cancelled before the running one. The other way round, the place
    // freed by a would go to it and it could reach the service.
    transport.cancel(waiting);  // never reaches the service
    transport.cancel(a);        // running: its connection closes
    // An id that the transport does not know must change nothing: the count of closed connections
    // below stays at one.
    transport.cancel(12345678);
    EXPECT_TRUE(service.waitForStats([](const HttpService::Stats& s) { return s.clientClosed == 1; }, 5000));
    const int c = send(transport, &receiver, "/held");
    const int d = send(transport, &receiver, "/held");
    ASSERT_TRUE(service.waitForRequests(3, 5000));
    transport.clear();
    EXPECT_TRUE(service.waitForStats([](const HttpService::Stats& s) { return s.clientClosed == 3; }, 5000));
    KtVoTest::runEventsFor(300);
    EXPECT_TRUE(receiver.answers.isEmpty());
    QList<int> seen = loggedIds();
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (QList<int>{a, b, c}));
    Q_UNUSED(d);
    // The transport still works after a clear.
    ASSERT_TRUE(service.reset());
    // Comes after reset() because the hold rule matches every path and would hold this request
    // too. The service's own default reply gives code 0.
    send(transport, &receiver, "/ok");
    ASSERT_TRUE(HttpService::waitUntil([&] { return receiver.answers.size() == 1; }, 5000));
    EXPECT_EQ(receiver.answers[0].response.code(), 0);
}

// One receiver has a running and a waiting request when it dies, and another receiver's request
// stands behind both. With a limit of one, that last request can run only if both earlier ones are
// gone from the queue.
TEST_F(NetTransport, DestroyedReceiverCancelsItsRequests) {
    RequestTransport transport(1);
    ASSERT_TRUE(service.addRule(HttpMatch().path("/held"), HttpReply(200).hold(20000)));
    auto* gone = new NetTestReceiver;
    NetTestReceiver stays;
    send(transport, gone, "/held");            // running
    const int queued = send(transport, gone, "/held");  // waiting behind it
    const int other = send(transport, &stays, "/ok");
    ASSERT_TRUE(service.waitForRequests(1, 5000));
    // The destroyed signal is the trigger here; cancel() is not called. The running request's
    // connection closes and the waiting one is dropped unsent.
    delete gone;
    EXPECT_TRUE(service.waitForStats([](const HttpService::Stats& s) { return s.clientClosed == 1; }, 5000));
    ASSERT_TRUE(HttpService::waitUntil([&] { return stays.answers.size() == 1; }, 5000));
    EXPECT_EQ(stays.answers[0].request.id(), other);
    EXPECT_FALSE(loggedIds().contains(queued));
}

// Deleting a running task is not the same as cancel(). The receiver is told, with code 1, whereas
// cancel() and clear() give no answer.
TEST_F(NetTransport, DestroyedRunningTaskAnswersUserCanceledOnce) {
    RequestTransport transport(1);
    NetTestReceiver receiver;
    ASSERT_TRUE(service.addRule(HttpMatch().path("/held"), HttpReply(200).hold(20000)));
    // The short time-out is deliberate: it would fire during the wait at the end of the test if
    // the task's timer outlived the task.
    const int id = send(transport, &receiver, "/held", Request::Get, "", 300);
    const int next = send(transport, &receiver, "/ok");
    ASSERT_TRUE(service.waitForRequests(1, 5000));
    const auto tasks = transport.findChildren<RequestTask*>();
    ASSERT_EQ(tasks.size(), 2);
    // Asks the tasks which one runs, so the test does not depend on the order in which the
    // children are listed.
    RequestTask* running = tasks[0]->isRunning() ? tasks[0] : tasks[1];
    ASSERT_EQ(running->id(), id);
    delete running;
    // Checked without running the event loop in between, so the answer has to come from within the
    // delete itself. ASSERT guards the reads of element 0 that follow.
    ASSERT_EQ(receiver.answers.size(), 1);
    EXPECT_EQ(receiver.answers[0].request.id(), id);
    EXPECT_EQ(receiver.answers[0].response.code(), 1);
    EXPECT_EQ(receiver.answers[0].response.message(), "User canceled.");
    // The next request runs; no late time-out can follow.
    ASSERT_TRUE(HttpService::waitUntil([&] { return receiver.answers.size() == 2; }, 5000));
    EXPECT_EQ(receiver.answers[1].request.id(), next);
    KtVoTest::runEventsFor(500);
    EXPECT_EQ(receiver.answers.size(), 2);
}

// The transport is on the heap so that it can end while its receiver lives on. Three requests run
// and two wait. The running ones close without an answer, unlike a running task that is deleted by
// itself, and the waiting ones must not start during the teardown, so the total stays at three.
TEST_F(NetTransport, DestroyedTransportAnswersNobody) {
    auto transport = std::make_unique<RequestTransport>(3);
    NetTestReceiver receiver;
    ASSERT_TRUE(service.addRule(HttpReply(200).hold(20000)));
    for (int i = 0; i < 5; ++i) send(*transport, &receiver, "/held");
    ASSERT_TRUE(service.waitForRequests(3, 5000));
    transport.reset();
    EXPECT_TRUE(service.waitForStats([](const HttpService::Stats& s) { return s.clientClosed == 3; }, 5000));
    KtVoTest::runEventsFor(100);
    EXPECT_TRUE(receiver.answers.isEmpty());
    EXPECT_EQ(service.stats().total, 3);
}
// A limit of one keeps the answers in the order of the rows, so answer i belongs to row i. The
// requests change data, and an HTTP client may resend when a reused connection drops without a
// reply. Six requests logged for six rows shows that this does not happen.
TEST_F(NetTransport, BrokenRepliesFailOnceAndNothingIsSentTwice) {
    RequestTransport transport(1);
    NetTestReceiver receiver;
    ASSERT_TRUE(service.addRule(HttpMatch().path("/close"), HttpReply(200).close()));
    // The connection drops in the middle of the ten bytes. A body that arrived in part must count
    // as a failure and not as a short success.
    ASSERT_TRUE(service.addRule(HttpMatch().path("/mid"),
                                HttpReply(200).body("0123456789").close("mid_body")));
    ASSERT_TRUE(service.addRule(HttpMatch().path("/redirect"),
                                HttpReply(302).header("Location", "/ok").body("moved")));
    struct Row {
        QString path;
        int method;
        int code;
        int httpStatus;
    };
    // A reply cut off before or during its body gives 10002 with no reply object, so its HTTP
    // status reads 0. A 302 is not an error here: it keeps its status and its body "moved", and a
    // followed redirect would show 200 and add a seventh request.
    const Row rows[] = {
        {"/ok", Request::Post, 0, 200},  // leaves a kept-alive connection for the next one
        {"/close", Request::Post, 10002, 0},
        {"/ok", Request::Put, 0, 200},
        {"/close", Request::Put, 10002, 0},
        {"/mid", Request::Post, 10002, 0},
        {"/redirect", Request::Post, 0, 302},  // answered, not followed
    };
    for (const Row& row : rows) send(transport, &receiver, row.path, row.method, "{\"a\":1}");
    ASSERT_TRUE(HttpService::waitUntil([&] { return receiver.answers.size() == 6; }, 15000));
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(rows[i].path.toStdString());
        EXPECT_EQ(receiver.answers[i].response.code(), rows[i].code);
        EXPECT_EQ(receiver.answers[i].httpStatus, rows[i].httpStatus);
        EXPECT_EQ(receiver.answers[i].hadReply, rows[i].code == 0);
    }
    EXPECT_EQ(receiver.answers[5].response.raw(), "moved");
    // Each request reached the service exactly once.
    EXPECT_EQ(service.stats().total, 6);

    // A refused connection fails the same way.
    HttpService other;
    // Started and stopped only to get a port that was just in use and now has no listener, so that
    // the connection is refused.
    ASSERT_TRUE(other.start());
    const QString refused = other.baseUrl();
    other.stop();
    const int id = RequestTransport::nextRequestId();
    transport.send(Request(refused + "/x", "{}", id, Request::Post, "application/json"), 10000,
                   &receiver, DONE_SLOT, 1);
    ASSERT_TRUE(HttpService::waitUntil([&] { return receiver.answers.size() == 7; }, 10000));
    EXPECT_EQ(receiver.answers[6].response.code(), 10002);
    EXPECT_FALSE(receiver.answers[6].response.message().isEmpty());
}

TEST_F(NetTransport, LargeBodiesArriveWhole) {
    RequestTransport transport(2);
    NetTestReceiver receiver;
    QString big;
    // Each round adds a digit and a two-byte character, which makes 80000 characters and 120000
    // bytes. A body of this size travels in several pieces, and a piece decoded by itself could
    // split a character.
    for (int i = 0; i < 40000; ++i) big += QString::number(i % 10) + QString::fromUtf8("é");
    ASSERT_TRUE(service.addRule(HttpReply(200).body(big.toUtf8())));
    const int post = send(transport, &receiver, "/big", Request::Post, big);
    const int put = send(transport, &receiver, "/big", Request::Put, big);
    ASSERT_TRUE(HttpService::waitUntil([&] { return receiver.answers.size() == 2; }, 15000));
    EXPECT_EQ(loggedById(post).value("body").toString(), big);
    EXPECT_EQ(loggedById(put).value("body").toString(), big);
    // Both answers carry the same body, so it does not matter which of the two came first.
    EXPECT_EQ(receiver.answers[0].response.raw(), big.toUtf8());
}

TEST_F(NetTransport, AnswerCodesFollowTheReply) {
    // Says that the network is unstable and that the user should check the connection. This text
    // takes the place of a reply message that mentions a time-out, whatever its upper and lower
    // case.
    const QString unstable = QString::fromUtf8("当前网络状态不稳定，请检查您的网络连接状态");
    struct Row {
        int status;
        QByteArray body;
        int code;
        QString message;  // "*": the reply's error text
        QString data;
    };
    // The code counts only as a string: "1001" gives 1001, but the number 1001 gives 0. "E_err_1"
    // and "ERR" give 10000, while "abc" gives 0. On a failed reply a 0 from either form turns into
    // 10002. A message in the body wins over the reply's error text. An array body is itself the
    // data, but only when the reply succeeded.
    const Row rows[] = {
        // Replies without error.
        {200, R"({"code":"0","message":"ok","data":{"a":1}})", 0, "ok", R"({"a":1})"},
        {200, R"({"code":"1001","message":"no"})", 1001, "no", "null"},
        {200, R"({"code":"E_err_1"})", 10000, "", "null"},
        {200, R"({"code":1001})", 0, "", "null"},
        {200, R"({"code":"abc"})", 0, "", "null"},
        {200, R"({"message":"gateway TimeOut"})", 0, unstable, "null"},
        {200, R"([1,2])", 0, "", "[1,2]"},
        {200, "plain text", 0, "", "null"},
        {200, "", 0, "", "null"},
        {201, R"({})", 0, "", "null"},
        // Failed replies: a code from a JSON object body, else 10002.
        {500, R"({"code":"500","message":"boom"})", 500, "boom", "null"},
        {400, R"({"code":"ERR"})", 10000, "*", "null"},
        {404, R"({"code":"1001"})", 1001, "*", "null"},
        {500, "", 10002, "*", "null"},
        {502, "<html>bad gateway</html>", 10002, "*", "null"},
        {500, R"([1])", 10002, "*", "null"},
        // A failed reply never reads as a success.
        {500, R"({})", 10002, "*", "null"},
        {500, R"({"message":"down"})", 10002, "down", "null"},
        {500, R"({"code":0,"data":{"x":1}})", 10002, "*", R"({"x":1})"},
        {503, R"({"code":"abc"})", 10002, "*", "null"},
        {500, R"({"code":"0"})", 10002, "*", "null"},
    };
    const int n = int(std::size(rows));
    for (int i = 0; i < n; ++i)
        ASSERT_TRUE(service.addRule(HttpMatch().path("/case/" + QString::number(i)),
                                    HttpReply(rows[i].status).body(rows[i].body)));
    RequestTransport transport(10);
    NetTestReceiver receiver;
    // Up to ten of these run at once, so answers come in mixed order and each finds its row by id.
    // The map is complete before the first answer, because the event loop runs only in the wait
    // below.
    QMap<int, int> rowOfId;
    for (int i = 0; i < n; ++i)
        rowOfId[send(transport, &receiver, "/case/" + QString::number(i), Request::Post, "{}")] = i;
    ASSERT_TRUE(HttpService::waitUntil([&] { return receiver.answers.size() == n; }, 20000));
    for (const auto& a : receiver.answers) {
        const Row& row = rows[rowOfId.value(a.request.id())];
        SCOPED_TRACE(QString("%1 %2").arg(row.status).arg(QString(row.body)).toStdString());
        EXPECT_EQ(a.response.code(), row.code);
        // "server replied" is part of the text Qt builds for an HTTP error status. The rest of
        // that text holds the URL and the reason, so only this part is compared.
        if (row.message == "*")
            EXPECT_TRUE(a.response.message().contains("server replied")) << a.response.message().toStdString();
        else
            EXPECT_EQ(a.response.message(), row.message);
        const QJsonValue d = a.response.data();
        // Data is compared as compact JSON text, and everything that is neither object nor array
        // counts as "null".
        const QString data = d.isObject() ? QJsonDocument(d.toObject()).toJson(QJsonDocument::Compact)
                             : d.isArray() ? QJsonDocument(d.toArray()).toJson(QJsonDocument::Compact)
                                           : QString("null");
        EXPECT_EQ(data, row.data);
        // The reply goes with the successful answers only; failures keep the body they had.
        EXPECT_EQ(a.hadReply, row.status < 300);
        // The raw body is compared for the 200 and 201 rows, and for failed rows whose JSON object
        // gave a code other than 10002, such as 404 with "1001". The 10002 rows are passed over
        // here.
        if (row.code != 10002 || !row.body.startsWith('{')) {
            if (row.status < 300 || row.body.startsWith('{')) {
                EXPECT_EQ(a.response.raw(), row.body);
            }
        }
    }
}

// All nine requests must be sent, whether or not their slot can be found, but only the first two
// have one that fits. The others name a signal, an invokable method, a slot with wrong types, a
// missing slot, an empty name, a null name and a null receiver.
TEST_F(NetTransport, FindsOnlySlotsThatTakeARequestAndAResponse) {
    RequestTransport transport(5);
    NetTestReceiver receiver;
    // The name has to match as the receiver's class spells it. onShort is declared with the short
    // type names, so it is found by those.
    send(transport, &receiver, "/ok", Request::Get, "", 5000,
         SLOT(onShort(const Request&, const Response&)));
    send(transport, &receiver, "/ok", Request::Get, "", 5000,
         SLOT(  onDone( KtVoCore::Request , KtVoCore::Response )  ));
    send(transport, &receiver, "/ok", Request::Get, "", 5000,
         SIGNAL(someSignal(const KtVoCore::Request&, const KtVoCore::Response&)));
    // The leading "1" is what SLOT() would add, so this text looks like a slot. The method is only
    // Q_INVOKABLE and must still be refused.
    send(transport, &receiver, "/ok", Request::Get, "", 5000,
         "1invokable(const KtVoCore::Request&,const KtVoCore::Response&)");
    send(transport, &receiver, "/ok", Request::Get, "", 5000, SLOT(onWrongTypes(int, int)));
    send(transport, &receiver, "/ok", Request::Get, "", 5000, SLOT(missing(Request, Response)));
    send(transport, &receiver, "/ok", Request::Get, "", 5000, "");
    send(transport, &receiver, "/ok", Request::Get, "", 5000, nullptr);
    send(transport, nullptr, "/ok", Request::Get, "", 5000, DONE_SLOT);
    int signals_ = 0;
    // A signal can be called by name like a slot, so this counter shows whether the transport
    // emitted it by mistake.
    QObject::connect(&receiver, &NetTestReceiver::someSignal, [&] { ++signals_; });
    ASSERT_TRUE(service.waitForRequests(9, 10000));
    // Nothing is left in flight from here on, so the short wait that follows only has to catch
    // answers that are still on their way to the receiver.
    ASSERT_TRUE(service.waitForStats([](const HttpService::Stats& s) { return s.inFlight == 0; }, 5000));
    KtVoTest::runEventsFor(300);
    EXPECT_EQ(receiver.answers.size(), 2);
    EXPECT_EQ(receiver.wrongCalls, 0);
    EXPECT_EQ(signals_, 0);
}

TEST_F(NetTransport, ReceiverInAnotherThreadIsAnsweredQueued) {
    RequestTransport transport(2);
    QThread worker;
    worker.start();
    auto* remote = new NetTestReceiver;
    // The move comes before the first send, so the receiver's thread does not change while
    // requests are under way.
    remote->moveToThread(&worker);
    NetTestReceiver local;
    ASSERT_TRUE(service.addRule(HttpMatch().path("/t"),
                                HttpReply(200).json(QJsonObject{{"code", "0"}}).header("X-Test", "yes")));
    ASSERT_TRUE(service.addRule(HttpMatch().path("/held"), HttpReply(200).hold(5000)));
    send(transport, remote, "/t");
    send(transport, &local, "/t");
    send(transport, remote, "/held", Request::Get, "", 200);
    ASSERT_TRUE(HttpService::waitUntil([&] { return local.answers.size() == 1; }, 10000));
    // Covers the 200 ms time-out of the held request and the queued calls that the worker has to
    // run. Without this wait, quit() could stop the worker's loop before both answers are
    // recorded.
    KtVoTest::runEventsFor(700);
    // The worker's answers are read once it has stopped.
    worker.quit();
    // Once wait() returns, the worker no longer touches the receiver. Its list can then be read,
    // and the receiver deleted, from this thread without a lock.
    ASSERT_TRUE(worker.wait(5000));
    // A direct call sees the reply; a queued one never does (it is gone before the call runs).
    EXPECT_TRUE(local.answers[0].hadReply);
    EXPECT_EQ(local.answers[0].replyHeader, "yes");
    EXPECT_EQ(local.answers[0].thread, QThread::currentThread());
    ASSERT_EQ(remote->answers.size(), 2);
    for (const auto& a : remote->answers) {
        EXPECT_EQ(a.thread, &worker);
        EXPECT_FALSE(a.hadReply);
    }
    // One remote request succeeds with 0 and the other times out with 4. Sorting leaves the order
    // of arrival out of the check.
    QList<int> codes{remote->answers[0].response.code(), remote->answers[1].response.code()};
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (QList<int>{0, 4}));
    delete remote;
}

// The limit of one gives a single queue and a fixed order, so each request shows the cookies left
// by the replies before it.
TEST_F(NetTransport, QueueKeepsTheLatestRepliesCookies) {
    RequestTransport transport(1);
    auto* queue = transport.findChild<RequestQueue*>();
    ASSERT_TRUE(queue);
    NetTestReceiver receiver;
    ASSERT_TRUE(service.addRule(HttpMatch().path("/one"), HttpReply(200).cookie("a=1; Path=/").cookie("b=2")));
    ASSERT_TRUE(service.addRule(HttpMatch().path("/two"), HttpReply(200).cookie("c=3; Path=/")));
    // A cookie for another domain is refused by the jar's rules: the jar stays.
    ASSERT_TRUE(service.addRule(HttpMatch().path("/foreign"), HttpReply(200).cookie("d=4; Domain=example.com; Path=/")));
    ASSERT_TRUE(service.addRule(HttpMatch().path("/garbage"), HttpReply(200).header("Set-Cookie", "=")));
    const QUrl url(service.url("/"));
    QStringList jarAfter;
    // Takes a snapshot of the jar during each answer. A look at the end would show only the last
    // state. The names are sorted because the jar promises no order.
    receiver.onAnswer = [&](const Request&, const Response&) {
        QStringList names;
        for (const QNetworkCookie& c : queue->cookiesForUrl(url)) names << QString(c.name() + "=" + c.value());
        names.sort();
        jarAfter << names.join(",");
    };
    const int one = send(transport, &receiver, "/one");
    const int two = send(transport, &receiver, "/two");
    const int foreign = send(transport, &receiver, "/foreign");
    const int garbage = send(transport, &receiver, "/garbage");
    const int last = send(transport, &receiver, "/ok");
    ASSERT_TRUE(HttpService::waitUntil([&] { return receiver.answers.size() == 5; }, 10000));
    // The cookies of a reply replace the jar and are not added to it: after "/two" the cookies a
    // and b are gone. Replies whose cookies are refused, cannot be read or are absent leave the
    // jar as it was.
    EXPECT_EQ(jarAfter, (QStringList{"a=1,b=2", "c=3", "c=3", "c=3", "c=3"}));
    EXPECT_TRUE(qobject_cast<KtVoCore::NetworkCookieJar*>(queue->cookieJar()));
    EXPECT_TRUE(HttpService::header(loggedById(one), "Cookie").isNull());
    // The cookies of "/one" must be in the jar before the next request starts, or this header
    // would be missing.
    EXPECT_EQ(HttpService::header(loggedById(two), "Cookie"), "a=1; b=2");
    EXPECT_EQ(HttpService::header(loggedById(foreign), "Cookie"), "c=3");
    EXPECT_EQ(HttpService::header(loggedById(garbage), "Cookie"), "c=3");
    EXPECT_EQ(HttpService::header(loggedById(last), "Cookie"), "c=3");
}

TEST(NetTransportTls, VerifiesTheCertificateAgainstTrustedCas) {
    HttpService service(HttpService::Mode::Https);
    ASSERT_TRUE(service.start()) << service.errorString().toStdString();
    ASSERT_FALSE(service.caCertificates().isEmpty());
    // Each call makes a new transport, so a connection or TLS setting from an earlier call cannot
    // decide the result of a later one.
    auto run = [&](const QString& url) {
        RequestTransport transport(1);
        NetTestReceiver receiver;
        transport.send(Request(url, "{}", RequestTransport::nextRequestId(), Request::Post,
                               "application/json"),
                       10000, &receiver, DONE_SLOT, 1);
        EXPECT_TRUE(HttpService::waitUntil([&] { return receiver.answers.size() == 1; }, 10000));
        // value(0) gives an empty answer if nothing came, where an index would go out of range.
        // The transport ends with this call, so callers read only the code and message of the
        // response.
        return receiver.answers.value(0).response;
    };
    // The per-run certificate is not trusted by the system.
    const Response untrusted = run(service.url("/a"));
    EXPECT_EQ(untrusted.code(), 10002);
    EXPECT_FALSE(untrusted.message().isEmpty());
    // The handshake fails before the request is written, so the body does not leave the client.
    EXPECT_EQ(service.stats().total, 0);
    EXPECT_GE(service.stats().tlsFailures, 1);

    service.trustCa();
    EXPECT_EQ(run(service.url("/a")).code(), 0);
    // The scheme is written in capitals to show that URLs are recognised as https whatever the
    // case.
    const QString upper = "HTTPS://127.0.0.1:" + QString::number(service.port()) + "/b";
    EXPECT_EQ(run(upper).code(), 0);
    const QJsonArray logged = service.requests();
    // The untrusted attempt is not in the log, so "/a" of the second call stands at index 0 and
    // "/b" at index 1.
    ASSERT_EQ(logged.size(), 2);
    EXPECT_TRUE(logged[0].toObject().value("tls").toBool());
    EXPECT_EQ(logged[1].toObject().value("path").toString(), "/b");

    // Taken back when the service stops.
    service.stop();
    EXPECT_FALSE(QSslConfiguration::defaultConfiguration().caCertificates().contains(
        QSslCertificate::fromPath(service.caFile()).value(0)));
}

// A name under "localhost" reaches the loopback under its own name: the
// service sees it as the Host, and over https the certificate must name it
// (the service's names 127.0.0.1 and localhost only).
TEST(NetTransportTls, NamesUnderLocalhostAreTheLoopback) {
    HttpService plain;
    HttpService tls(HttpService::Mode::Https);
    ASSERT_TRUE(plain.start()) << plain.errorString().toStdString();
    ASSERT_TRUE(tls.start()) << tls.errorString().toStdString();
    // The authority is trusted from here on, so the failure for pic.localhost below can only come
    // from the name and not from an unknown issuer.
    tls.trustCa();
    const auto run = [](const QString& url) {
        RequestTransport transport(1);
        NetTestReceiver receiver;
        transport.send(Request(url, "", RequestTransport::nextRequestId(), Request::Get, ""), 10000,
                       &receiver, DONE_SLOT, 1);
        EXPECT_TRUE(HttpService::waitUntil([&] { return receiver.answers.size() == 1; }, 10000));
        return receiver.answers.value(0).response.code();
    };
    const QString named = QStringLiteral("shots.r1.localhost:%1").arg(plain.port());
    EXPECT_EQ(run("http://" + named + "/a.png"), 0);
    const QJsonArray asked = plain.requests();
    ASSERT_EQ(asked.size(), 1);
    // The name includes the port, since an HTTP client adds a port that is not the default to the
    // Host header. The check fails if the name is replaced by an address on the way.
    EXPECT_EQ(HttpService::header(asked.at(0).toObject(), "Host"), named);
    EXPECT_EQ(asked.at(0).toObject().value("path").toString(), "/a.png");

    EXPECT_EQ(run(QStringLiteral("https://localhost:%1/b").arg(tls.port())), 0);
    EXPECT_NE(run(QStringLiteral("https://pic.localhost:%1/c").arg(tls.port())), 0);
    // Only "/b" is in the log. The refused name ended in the handshake, so its request was not
    // sent.
    EXPECT_EQ(tls.requests().size(), 1) << "a certificate without the name was taken";
    EXPECT_GE(tls.stats().tlsFailures, 1);
}

// Four ways to fail are covered: an HTTP error, an error code in JSON, a time-out and a refused
// connection. Each has the token in its URL, which Qt also puts into its error texts.
TEST_F(NetTransport, FailingRequestsLogNoToken) {
    const QString token = "S3cr3tT0k3n";
    ASSERT_TRUE(service.addRule(HttpMatch().path("/fail"), HttpReply(500).body("oops")));
    ASSERT_TRUE(service.addRule(HttpMatch().path("/json"), HttpReply(401).json(QJsonObject{{"code", "401"}})));
    ASSERT_TRUE(service.addRule(HttpMatch().path("/held"), HttpReply(200).hold(5000)));
    HttpService closed;
    ASSERT_TRUE(closed.start());
    // The URL is taken while the service runs, because its port is needed. The token is at the
    // very end here, whereas send() adds the id after it, so both positions are covered.
    const QString refused = closed.url("/x?access_token=" + token);
    closed.stop();
    LogCapture capture;
    {
        RequestTransport transport(5);
        NetTestReceiver receiver;
        send(transport, &receiver, "/fail?access_token=" + token + "&b=1");
        send(transport, &receiver, "/json?a=1&access_token=" + token);
        send(transport, &receiver, "/held?access_token=" + token, Request::Get, "", 200);
        transport.send(Request(refused, "", RequestTransport::nextRequestId(), Request::Get, ""),
                       5000, &receiver, DONE_SLOT, 1);
        // The lines are read only after this inner block, so whatever the transport logs while it
        // is torn down is checked as well.
        ASSERT_TRUE(HttpService::waitUntil([&] { return receiver.answers.size() == 4; }, 10000));
        for (const auto& a : receiver.answers) {
            EXPECT_NE(a.response.code(), 0);
            // The message may be shown or logged by the caller: it holds no token either.
            EXPECT_FALSE(a.response.message().contains(token)) << a.response.message().toStdString();
        }
    }
    const QStringList lines = capture.lines();
    // Shows that the failing URLs were logged and only the value is hidden. Without this, a log
    // that stayed empty would pass the check below.
    EXPECT_GE(lines.filter("access_token=").size(), 4) << lines.join("\n").toStdString();
    for (const QString& line : lines) EXPECT_FALSE(line.contains(token)) << line.toStdString();
}

// With a limit of one, the second request can run only after the first has given up its place.
// Seeing it run from inside the first answer shows that the place is freed before the slot is
// called.
TEST_F(NetTransport, NextRequestStartsBeforeTheSlotRuns) {
    RequestTransport transport(1);
    auto* receiver = new NetTestReceiver;
    // The receiver deletes itself in the second answer, so the wait below may not touch it. The
    // guard turns null at that moment and tells the loop to stop.
    QPointer<NetTestReceiver> guard(receiver);
    const int first = send(transport, receiver, "/a");
    const int second = send(transport, receiver, "/b");
    bool secondRunning = false;
    int answers = 0;
    receiver->onAnswer = [&](const Request& request, const Response&) {
        ++answers;
        for (RequestTask* t : transport.findChildren<RequestTask*>())
            if (t->id() == second && request.id() == first) secondRunning = t->isRunning();
        // A receiver may go away in its own slot.
        if (request.id() == second) delete receiver;
    };
    ASSERT_TRUE(HttpService::waitUntil([&] { return !guard; }, 10000));
    EXPECT_TRUE(secondRunning);
    EXPECT_EQ(answers, 2);
    // Lets the transport finish its work after the slot has returned, with the receiver already
    // gone.
    KtVoTest::runEventsFor(50);
}

TEST_F(NetTransport, CancelReachesTheSecondQueue) {
    RequestTransport transport(10);
    // The ten that start at once are held; the two that start later are answered.
    const auto queues = holdTenOnTwoQueues(transport);
    ASSERT_EQ(queues.size(), 2);
    NetTestReceiver receiver;
    QList<int> ids;
    // The split leaves the ids at index 0 to 5 and 12 in the first queue, with the last two
    // waiting, and 6 to 11 in the second.
    for (int i = 0; i < 13; ++i) ids << send(transport, &receiver, "/held");
    ASSERT_TRUE(service.waitForRequests(10, 10000));
    // ids[6..10] run in the second queue and ids[11] waits there.
    ASSERT_EQ(queues[1]->runningCount(), 5);
    ASSERT_EQ(queues[1]->taskCount(), 1);
    // Cancelled before ids[7], because the place freed by that one would otherwise start this
    // request at once.
    transport.cancel(ids[11]);
    EXPECT_EQ(queues[1]->taskCount(), 0);
    transport.cancel(ids[7]);
    EXPECT_EQ(queues[1]->runningCount(), 4);
    EXPECT_TRUE(service.waitForStats([](const HttpService::Stats& s) { return s.clientClosed == 1; }, 5000));
    // The first queue lost nothing.
    EXPECT_EQ(queues[0]->runningCount(), 5);
    // The second queue now has a free place, yet the two waiting requests stay where they are: a
    // request does not change queues after it was sent.
    EXPECT_EQ(queues[0]->taskCount(), 2);
    ASSERT_TRUE(service.release());
    ASSERT_TRUE(HttpService::waitUntil([&] { return receiver.answers.size() == 11; }, 15000));
    KtVoTest::runEventsFor(300);
    QList<int> answered;
    for (const auto& a : receiver.answers) {
        EXPECT_EQ(a.response.code(), 0);
        answered << a.request.id();
    }
    // Thirteen sent less two cancelled makes eleven answers. The service counts twelve, since
    // ids[7] had reached it before it was cancelled.
    EXPECT_EQ(answered.size(), 11);
    EXPECT_FALSE(answered.contains(ids[7]));
    EXPECT_FALSE(answered.contains(ids[11]));
    EXPECT_FALSE(loggedIds().contains(ids[11]));
    EXPECT_EQ(service.stats().total, 12);
}

// Each request watches its receiver only while it exists: a receiver that
// lives for the whole run does not collect a connection per request.
TEST_F(NetTransport, LongLivedReceiverKeepsNoHookPerRequest) {
    RequestTransport transport(10);
    NetTestReceiver receiver;
    // The starting count is the reference for every check below, so hooks that do not belong to
    // requests do not matter.
    const int before = receiver.destroyedHooks();
    // Finished tasks go by deferred delete, which processEvents() does not carry out by itself, so
    // those events are sent by hand. The second round takes tasks that were marked for deletion
    // only while the other events ran.
    auto settleTasks = [] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    // Answered requests, without the wire: the transport's own "data:" replies.
    constexpr int kBatches = 3, kBatch = 400;
    int answered = 0;
    QEventLoop loop;
    // Only answers with code 0 and body "x" count. The recorded answers are dropped at once so
    // they do not pile up, and every 400th good one ends the loop.
    receiver.onAnswer = [&](const Request&, const Response& response) {
        if (response.code() == 0 && response.raw() == "x") ++answered;
        receiver.answers.clear();
        if (answered % kBatch == 0) loop.quit();
    };
    // Keeps the test from hanging: if answers are missing, the loop ends after 60 seconds and the
    // count check after it fails.
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    for (int b = 0; b < kBatches; ++b) {
        for (int i = 0; i < kBatch; ++i)
            transport.send(Request("data:,x", "", RequestTransport::nextRequestId(), Request::Get, ""),
                           10000, &receiver, DONE_SLOT, 1);
        // One hook per request in flight.
        EXPECT_EQ(receiver.destroyedHooks(), before + kBatch);
        guard.start(60000);
        loop.exec();
        // The count runs on over the batches: 400, 800, then 1200.
        ASSERT_EQ(answered, (b + 1) * kBatch) << "batch " << b;
        settleTasks();
        ASSERT_EQ(receiver.destroyedHooks(), before) << "after batch " << b;
    }
    EXPECT_EQ(answered, kBatches * kBatch);

    // Cancelled, cleared and timed-out requests drop theirs too.
    ASSERT_TRUE(service.addRule(HttpMatch().path("/held"), HttpReply(200).hold(20000)));
    answered = 0;
    int timedOut = 0;
    receiver.onAnswer = [&](const Request&, const Response& response) {
        if (response.code() == 4) ++timedOut;
    };
    // Sent first so that it gets one of the running places and times out, while the other requests
    // keep the default of ten seconds.
    send(transport, &receiver, "/held", Request::Get, "", 200);
    QList<int> waiting;
    for (int i = 0; i < 300; ++i) waiting << send(transport, &receiver, "/held");
    // The first 150 include requests that already run as well as waiting ones, so both ways of
    // cancelling are covered. The rest are left for clear().
    for (int id : waiting.mid(0, 150)) transport.cancel(id);
    ASSERT_TRUE(HttpService::waitUntil([&] { return timedOut == 1; }, 10000));
    transport.clear();
    settleTasks();
    EXPECT_EQ(receiver.destroyedHooks(), before);
}
