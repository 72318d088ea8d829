// Requests per second through RequestTransport against the loopback service,
// and the transport's own overhead per request: the same requests sent with a
// bare QNetworkAccessManager give the time on the wire. Both sides must get
// every answer with the service's code 0 (a failed request counts as a
// disagreement: exit code 1). --quick: one short run of each.
#include "net/requesttransport.h"
#include "net/response.h"

#include "benchcommon.h"
#include "httpservice.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

using KtVoCore::Request;
using KtVoCore::RequestTransport;
using KtVoCore::Response;
using KtVoTest::HttpReply;
using KtVoTest::HttpService;

namespace {

// Benchmark functions receive only a benchmark::State, so main passes the service to them through
// this pointer. It is set before the run and cleared after it; the benchmarks that use the wire
// dereference it without a check.
HttpService* g_service = nullptr;

// Built once, on the first call, and shared afterwards: code "0" and a data object with twenty
// fields, from "key0": "value 0" to "key19": "value 19".
const QByteArray& replyBody() {
    static const QByteArray body = [] {
        QJsonObject data;
        for (int i = 0; i < 20; ++i) data.insert(QString("key%1").arg(i), QString("value %1").arg(i));
        return QJsonDocument(QJsonObject{{"code", "0"}, {"message", "ok"}, {"data", data}})
            .toJson(QJsonDocument::Compact);
    }();
    return body;
}

const QString& requestBody() {
    static const QString body = QStringLiteral(
        R"({"lessonUid":"123456789","userId":"u-42","voSource":"1039","platform":"QT","pid":"11783"})");
    return body;
}

// Counts answers; the event loop runs until a batch is in.
class Counter : public QObject {
    Q_OBJECT
public:
    int answered = 0;
    // Adds up over the whole benchmark, whereas answered goes back to 0 for each batch.
    int failed = 0;
    int target = 0;
    // Points at a loop on the iteration's stack, so it is reset to null before that loop goes out
    // of scope.
    QEventLoop* loop = nullptr;

public slots:
    void onDone(const KtVoCore::Request&, const KtVoCore::Response& response) {
        // Failures count as answers too, otherwise a batch with one failed request would never
        // reach its target and the loop would not end.
        ++answered;
        if (response.code() != 0) ++failed;
        if (answered >= target && loop) loop->quit();
    }
};

// Requests per iteration, so a reported time covers 64 of them: 6.4 ms per iteration is 0.1 ms per
// request.
constexpr int kBatch = 64;

// range(0): requests at a time; range(1): 0 GET, 1 POST of a small JSON body.
void BM_Transport(benchmark::State& state) {
    const int concurrency = static_cast<int>(state.range(0));
    const bool post = state.range(1) == 1;
    // One transport serves all iterations, which keeps its construction out of the timing.
    RequestTransport transport(concurrency);
    Counter counter;
    const QString url = g_service->url("/bench");
    for (auto _ : state) {
        counter.answered = 0;
        counter.target = kBatch;
        QEventLoop loop;
        counter.loop = &loop;
        // The whole batch is handed over at once. Unlike the bare manager's benchmark, nothing
        // here holds requests back; the concurrency goes to the transport's constructor.
        for (int i = 0; i < kBatch; ++i)
            transport.send(Request(url, post ? requestBody() : QString(),
                                   RequestTransport::nextRequestId(),
                                   post ? Request::Post : Request::Get, "application/json"),
                           20000, &counter,
                           SLOT(onDone(const KtVoCore::Request&, const KtVoCore::Response&)), 1);
        // A quit() before exec() has no effect on the coming exec(), so if all 64 answers were
        // already in, entering the loop would wait for a quit that never comes.
        if (counter.answered < kBatch) loop.exec();
        counter.loop = nullptr;
        // main never runs the application's own event loop, so deferred deletions still pending
        // are carried out here, inside the iteration that caused them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (counter.failed) {
        KtVoBench::disagree("the transport's requests failed");
        state.SkipWithError("failed requests");
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    // An inverted rate is seconds per request: 640 requests in 0.032 s are 20,000 per second,
    // which inverts to 0.00005 s, or 50 microseconds.
    state.counters["us_per_request"] = benchmark::Counter(
        static_cast<double>(state.iterations() * kBatch),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
}

// The same requests with a bare manager, `concurrency` of them in flight.
void BM_BareManager(benchmark::State& state) {
    const int concurrency = static_cast<int>(state.range(0));
    const bool post = state.range(1) == 1;
    const QByteArray body = requestBody().toUtf8();
    QNetworkAccessManager manager;
    // Keeps a proxy configured on the machine from being used, so requests go straight to the
    // loopback service.
    manager.setProxy(QNetworkProxy::NoProxy);
    const QUrl url(g_service->url("/bench"));
    for (auto _ : state) {
        int sent = 0, done = 0, failed = 0;
        QEventLoop loop;
        // Sends one request, and its finished handler calls next again, which keeps the number in
        // flight constant. With concurrency 2, two start; after the first answer sent is 3, and
        // after the 62nd it is 64 and no more start. The 64th answer quits the loop. The captures
        // by reference stay valid because exec() returns only when no request is left in flight.
        std::function<void()> next = [&] {
            QNetworkRequest request(url);
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
            QNetworkReply* reply = post ? manager.post(request, body) : manager.get(request);
            ++sent;
            QObject::connect(reply, &QNetworkReply::finished, [&, reply] {
                // Building a Response here puts that cost on the bare side too, so it does not
                // count as the transport's overhead. It reads from reply, so it comes before
                // deleteLater().
                const Response response(reply->readAll(), 0, QString(), reply);
                if (reply->error() != QNetworkReply::NoError || response.code() != 0) ++failed;
                reply->deleteLater();
                if (++done == kBatch) loop.quit();
                else if (sent < kBatch) next();
            });
        };
        for (int i = 0; i < concurrency && sent < kBatch; ++i) next();
        loop.exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (failed) {
            KtVoBench::disagree("the bare manager's requests failed");
            state.SkipWithError("failed requests");
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["us_per_request"] = benchmark::Counter(
        static_cast<double>(state.iterations() * kBatch),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
}

// No wire at all: a scheme no manager serves fails inside the process, so the
// difference between these two is the transport's own cost per request.
const QString kNoWireUrl = QStringLiteral("kt://127.0.0.1/bench");

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

void BM_TransportNoWire(benchmark::State& state) {
    RequestTransport transport(2);
    Counter counter;
    // The failure lines are not what is measured here.
    const QtMessageHandler previous = qInstallMessageHandler(quiet);
    // Every request here is expected to fail, so failed must equal all answers over all
    // iterations: three iterations give 192 of each. answered alone would hold only the last
    // batch.
    long total = 0;
    for (auto _ : state) {
        counter.answered = 0;
        counter.target = kBatch;
        QEventLoop loop;
        counter.loop = &loop;
        for (int i = 0; i < kBatch; ++i)
            transport.send(Request(kNoWireUrl, QString(), RequestTransport::nextRequestId(),
                                   Request::Get, "application/json"),
                           20000, &counter,
                           SLOT(onDone(const KtVoCore::Request&, const KtVoCore::Response&)), 1);
        if (counter.answered < kBatch) loop.exec();
        counter.loop = nullptr;
        total += counter.answered;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The message handler is process-wide, so the previous one is put back for the benchmarks that
    // follow.
    qInstallMessageHandler(previous);
    if (counter.failed != total) state.SkipWithError("a request without wire succeeded");
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_BareManagerNoWire(benchmark::State& state) {
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    const QUrl url(kNoWireUrl);
    for (auto _ : state) {
        int sent = 0, done = 0;
        QEventLoop loop;
        std::function<void()> next = [&] {
            QNetworkRequest request(url);
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
            QNetworkReply* reply = manager.get(request);
            ++sent;
            QObject::connect(reply, &QNetworkReply::finished, [&, reply] {
                const Response response(reply->readAll(), 0, QString(), reply);
                // The result is not used otherwise; this keeps the compiler from dropping the
                // work.
                benchmark::DoNotOptimize(response);
                reply->deleteLater();
                if (++done == kBatch) loop.quit();
                else if (sent < kBatch) next();
            });
        };
        // Two in flight, matching the 2 given to the transport in BM_TransportNoWire.
        for (int i = 0; i < 2 && sent < kBatch; ++i) next();
        loop.exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

// Reading a typical reply body, the part of the answer that is not plumbing.
void BM_ReadReplyBody(benchmark::State& state) {
    const QByteArray body = replyBody();
    for (auto _ : state) {
        Response response(body, 0, QString(), nullptr);
        benchmark::DoNotOptimize(response);
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

// Wall time is used because CPU time would leave out the waiting for answers. The argument pairs
// here also appear for BM_Transport, so those rows can be compared directly.
BENCHMARK(BM_BareManager)
    ->Args({1, 0})->Args({2, 0})->Args({1, 1})->Args({2, 1})
    ->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Transport)
    ->Args({1, 0})->Args({2, 0})->Args({5, 0})->Args({10, 0})->Args({1, 1})->Args({2, 1})
    ->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareManagerNoWire)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TransportNoWire)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadReplyBody);

int main(int argc, char** argv) {
    KtVoBench::takeQuickFlag(argc, argv);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    HttpService service;
    if (!service.start()) {
        fprintf(stderr, "loopback service: %s\n", qPrintable(service.errorString()));
        return 1;
    }
    // The reply must be in place before the benchmarks run, since both sides count any code other
    // than 0 as a failure.
    service.setDefaultReply(HttpReply(200).body(replyBody()));
    g_service = &service;
    benchmark::RunSpecifiedBenchmarks();
    g_service = nullptr;
    service.stop();
    return KtVoBench::exitCode();
}

#include "transport_bench.moc"
