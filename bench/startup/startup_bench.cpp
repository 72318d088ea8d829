// Cold start of the client to the home page's load end, against a bare web
// view program that loads the same pages (the login page, then home), both from fresh user folders and
// the loopback demo service. The home page of this run tells the service when
// it has loaded; the login page logs in at once. The two start in turn
// (ABAB), several times; a start counts only when its home page reported
// its load (each side's result, checked). The summary gives the medians and
// the ratio, and the ratio with the client's 500 ms wait between the login
// and the home page taken out, with its bar: at most 1.5x the bare view.
// --quick: one start of each.
#include <benchmark/benchmark.h>

#include "demoservice.h"
#include "httpservice.h"
#include "benchcommon.h"
#include "ktvotest.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using KtVoTest::HttpMatch;
using KtVoTest::HttpReply;
using KtVoTest::HttpService;

namespace {

HttpService* g_service = nullptr;
QString g_programDir;
// The client waits this long after the login before it opens the home page.
constexpr double kLoginToHomeWaitMs = 500;

const QByteArray kLoginPage = R"(<!doctype html><html><head><meta charset="utf-8"><script>
QCefClient.addEventListener("sendMessageToJs", function (ev) {
  if (ev.name !== "loginInfo") return;
  QCefClient.invokeMethod("sendMessageToQt", "loginSuccess", JSON.stringify({
    accessToken: "bench", cachePwd: false, mobile: "1", password: "",
    data: {uid: "bench-user", nickname: "Bench", userType: "TEACHER", roleName: "T", accountNumber: "b"}}));
});
QCefClient.invokeMethod("sendMessageToQt", "onLoadSuccess");
</script></head><body>login</body></html>)";

const QByteArray kHomePage = R"(<!doctype html><html><head><meta charset="utf-8"><script>
if (window.QCefClient) QCefClient.invokeMethod("sendMessageToQt", "onLoadSuccess");
window.addEventListener("load", function () { fetch("/bench/loaded"); });
</script></head><body style="background:#f3f6fb"><h2>home</h2></body></html>)";

int loadedCount() {
    int n = 0;
    for (const QJsonValue& r : g_service->requests())
        if (r.toObject().value("path").toString() == QLatin1String("/bench/loaded")) ++n;
    return n;
}

// Starts the program from fresh user folders and returns the milliseconds
// until the home page reports its load end; -1 on a time-out.
double coldStart(const QString& program, const QStringList& args, QProcessEnvironment env) {
    QTemporaryDir user;
    for (const char* sub : {"data", "config", "cache", "runtime"}) QDir(user.path()).mkpath(sub);
    QFile::setPermissions(user.path() + "/runtime",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert("XDG_DATA_HOME", user.path() + "/data");
    env.insert("XDG_CONFIG_HOME", user.path() + "/config");
    env.insert("XDG_CACHE_HOME", user.path() + "/cache");
    env.insert("XDG_RUNTIME_DIR", user.path() + "/runtime");
    const int before = loadedCount();
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(program, args);
    const bool loaded = HttpService::waitUntil([&] { return loadedCount() > before; }, 120000);
    const double ms = clock.nsecsElapsed() / 1e6;
    process.kill();
    process.waitForFinished(20000);
    return loaded ? ms : -1;
}

QProcessEnvironment baseEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("ASAN_OPTIONS", "fast_unwind_on_malloc=1:detect_leaks=0");
    for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY"})
        env.remove(name);
    // The client sets its own scale factor; the bare view must not inherit
    // another one from the caller.
    env.remove("QT_SCALE_FACTOR");
    return env;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double clientStart() {
    return coldStart(g_programDir + "/KtVoClient", {}, baseEnvironment());
}

// The bare view gets the client's Chromium switches (and, in the program, its
// application attributes and OpenGL ES).
double bareStart() {
    QProcessEnvironment env = baseEnvironment();
    env.insert("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    return coldStart(KtVoTest::binaryDir() + "/bin/KtVoBarePage_bench_peer", {g_service->url("/login"), g_service->url("/home")}, env);
}

// Both programs in turn, so a slow spell of the machine falls on both alike.
void BM_ColdStartPaired(benchmark::State& state) {
    const int pairs = KtVoBench::quick() ? 1 : 5;
    std::vector<double> client, bare;
    for (auto _ : state) {
        for (int i = 0; i < pairs; ++i) {
            const bool clientFirst = i % 2 == 0;
            const double a = clientFirst ? clientStart() : bareStart();
            const double b = clientFirst ? bareStart() : clientStart();
            const double c = clientFirst ? a : b, w = clientFirst ? b : a;
            // A start whose home page never reported its load has no time.
            KtVoBench::agree(c >= 0, "the client's home page never loaded");
            KtVoBench::agree(w >= 0, "the bare view's page never loaded");
            if (c < 0 || w < 0) {
                state.SkipWithError("a page never loaded");
                return;
            }
            client.push_back(c);
            bare.push_back(w);
        }
        state.SetIterationTime(median(client) / 1000.0);
    }
    const double c = median(client), b = median(bare);
    state.counters["client_ms"] = c;
    state.counters["bare_ms"] = b;
    std::printf("\nSummary: %d start(s) each, medians (load average %s)\n", pairs, KtVoBench::loadAverage().c_str());
    std::printf("  client cold start to home loaded %.0f ms, bare web view %.0f ms, ratio %.2f\n", c, b, c / b);
    std::printf("  the client without its %.0f ms login-to-home wait: %.0f ms, ratio %.2f\n", kLoginToHomeWaitMs,
                c - kLoginToHomeWaitMs, (c - kLoginToHomeWaitMs) / b);
    KtVoBench::printBar("cold start without the login-to-home wait, client / bare view",
                        (c - kLoginToHomeWaitMs) / b, 1.5, true);
}

}  // namespace

BENCHMARK(BM_ColdStartPaired)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    KtVoBench::takeQuickFlag(argc, argv);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        fprintf(stderr, "startup bench: needs a display (DISPLAY)\n");
        return 1;
    }
    HttpService service;
    if (!service.start()) {
        fprintf(stderr, "loopback service: %s\n", qPrintable(service.errorString()));
        return 1;
    }
    g_service = &service;
    service.addRule(HttpMatch().path("/login"),
                    HttpReply(200).contentType("text/html; charset=utf-8").body(kLoginPage));
    service.addRule(HttpMatch().path("/home"),
                    HttpReply(200).contentType("text/html; charset=utf-8").body(kHomePage));
    service.addRule(HttpMatch().path("/bench/loaded"), HttpReply(200).body("ok"));
    service.command(
        QJsonObject{{"cmd", "script"}, {"rules", DemoService::rules(service.baseUrl())}});

    QTemporaryDir program;
    g_programDir = program.path();
    QFile::copy(KtVoTest::binaryDir() + "/bin/KtVoClient", g_programDir + "/KtVoClient");
    DemoService::writeSettings(g_programDir, service.baseUrl(), service.port());

    benchmark::RunSpecifiedBenchmarks();
    g_service = nullptr;
    service.stop();
    return KtVoBench::exitCode();
}
