// Cold start of the client to the home page's load end, against a bare web
// view program that loads the same page, both from fresh user folders and
// the loopback demo service. The home page of this run tells the service when
// it has loaded; the login page logs in at once. A summary gives the ratio.
#include <benchmark/benchmark.h>

#include "demoservice.h"
#include "httpservice.h"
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

#include <cstdio>

using KtVoTest::HttpMatch;
using KtVoTest::HttpReply;
using KtVoTest::HttpService;

namespace {

HttpService* g_service = nullptr;
QString g_programDir;
double g_clientMs = 0;
double g_bareMs = 0;
int g_clientRuns = 0;
int g_bareRuns = 0;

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
    return env;
}

void BM_ClientColdStartToHomeLoaded(benchmark::State& state) {
    for (auto _ : state) {
        const double ms = coldStart(g_programDir + "/KtVoClient", {}, baseEnvironment());
        if (ms < 0) {
            state.SkipWithError("the home page never loaded");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        g_clientMs += ms;
        ++g_clientRuns;
    }
}

void BM_BareWebViewColdStartToPageLoaded(benchmark::State& state) {
    QProcessEnvironment env = baseEnvironment();
    env.insert("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    for (auto _ : state) {
        const double ms = coldStart(KtVoTest::binaryDir() + "/bin/KtVoBarePage_bench_peer",
                                    {g_service->url("/home")}, env);
        if (ms < 0) {
            state.SkipWithError("the page never loaded");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        g_bareMs += ms;
        ++g_bareRuns;
    }
}

}  // namespace

BENCHMARK(BM_BareWebViewColdStartToPageLoaded)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientColdStartToHomeLoaded)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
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
    if (g_clientRuns > 0 && g_bareRuns > 0) {
        const double client = g_clientMs / g_clientRuns;
        const double bare = g_bareMs / g_bareRuns;
        printf(
            "summary: client cold start to home loaded %.0f ms, bare web view %.0f ms, ratio "
            "%.2f\n",
            client, bare, client / bare);
    }
    g_service = nullptr;
    service.stop();
    return 0;
}
