// Upload speed of the object-storage layer over loopback TLS, against curl -T of
// the same file to the same server; memory; and a resume after a kill at half.
//
// Needs node, openssl and curl. One iteration per case: each moves 64 MiB.
#include "objectstorage.h"
#include "ossserver.h"
#include "randomfile.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using KtVoOssTest::OssServer;

constexpr std::size_t kSize = 64u << 20;
constexpr std::uint64_t kPart = 2u << 20;
constexpr int kThreads = 5;
constexpr const char* kKeyId = "BENCHKEY";
constexpr const char* kSecret = "bench-secret";
constexpr const char* kToken = "bench-token";

struct Env {
    std::string dir;
    std::string file;
    OssServer server;
    bool ready = false;
    std::string why;
    double curlMBps = 0;
    std::ostringstream summary;
};

Env& env() {
    static Env* e = new Env;
    return *e;
}

double mbps(std::size_t bytes, double seconds) {
    return bytes / (1024.0 * 1024.0) / seconds;
}

long statusKb(const char* field) {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.compare(0, std::strlen(field), field) == 0)
            return std::atol(line.c_str() + std::strlen(field));
    return 0;
}

// Peak RSS of this process from now on.
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

bool setUp() {
    Env& e = env();
    if (e.ready) return true;
    char tmpl[] = "/tmp/ktvo-oss-bench-XXXXXX";
    if (!::mkdtemp(tmpl)) return false;
    e.dir = tmpl;
    e.file = e.dir + "/payload.bin";
    KtVoBench::writeRandomFile(e.file, kSize);
    OssServer::Options o;
    o.workDir = e.dir + "/server";
    o.creds = {{kKeyId, kSecret, kToken}};
    if (!e.server.start(o, e.why)) return false;
    KtVoOss::InitializeSdk();
    e.ready = true;
    return true;
}

KtVoOss::ClientConfiguration config() {
    KtVoOss::ClientConfiguration cfg;
    cfg.caFile = env().server.pki().caCert;
    return cfg;
}

std::string benchEndpoint() {
    return env().server.endpoint();
}

// curl -T: one spawned process, its time and peak RSS.
bool runCurl(double& seconds, long& maxRssKb) {
    Env& e = env();
    std::string url = "https://bench." + e.server.endpoint().substr(8) + "/curl-64mb.bin";
    std::vector<std::string> argv = {"curl", "-sS",  "--fail", "--cacert",  e.server.pki().caCert,
                                     "-T",   e.file, "-o",     "/dev/null", url};
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(&a[0]);
    args.push_back(nullptr);
    auto start = Clock::now();
    pid_t pid;
    if (posix_spawnp(&pid, "curl", nullptr, nullptr, args.data(), environ) != 0) return false;
    int status = 0;
    rusage ru{};
    if (::wait4(pid, &status, 0, &ru) != pid) return false;
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
    maxRssKb = ru.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_CurlPut(benchmark::State& state) {
    if (!setUp()) {
        state.SkipWithError(env().why.c_str());
        return;
    }
    double total = 0;
    long rss = 0;
    for (auto _ : state) {
        double s = 0;
        if (!runCurl(s, rss)) {
            state.SkipWithError("curl failed");
            return;
        }
        state.SetIterationTime(s);
        total += s;
    }
    env().curlMBps = mbps(kSize * state.iterations(), total);
    state.SetBytesProcessed(static_cast<std::int64_t>(kSize * state.iterations()));
    state.counters["MBps"] = env().curlMBps;
    state.counters["curl_peak_rss_MB"] = rss / 1024.0;
    env().summary << "curl -T           " << env().curlMBps << " MB/s, its peak RSS "
                  << rss / 1024.0 << " MB\n";
}

void BM_OssPut(benchmark::State& state) {
    if (!setUp()) {
        state.SkipWithError(env().why.c_str());
        return;
    }
    KtVoOss::OssClient client(benchEndpoint(), kKeyId, kSecret, kToken, config());
    double total = 0;
    long growth = 0;
    for (auto _ : state) {
        auto stream = std::make_shared<std::ifstream>(env().file, std::ios::binary);
        const long before = statusKb("VmRSS:");
        resetPeak();
        auto start = Clock::now();
        auto outcome = client.PutObject(KtVoOss::PutObjectRequest("bench", "put-64mb.bin", stream));
        double s = std::chrono::duration<double>(Clock::now() - start).count();
        growth = std::max(growth, statusKb("VmHWM:") - before);
        if (!outcome.isSuccess()) {
            state.SkipWithError(outcome.error().code().c_str());
            return;
        }
        state.SetIterationTime(s);
        total += s;
    }
    const double rate = mbps(kSize * state.iterations(), total);
    state.SetBytesProcessed(static_cast<std::int64_t>(kSize * state.iterations()));
    state.counters["MBps"] = rate;
    state.counters["vs_curl"] = env().curlMBps > 0 ? rate / env().curlMBps : 0;
    state.counters["rss_growth_MB"] = growth / 1024.0;
    env().summary << "PutObject         " << rate << " MB/s, " << rate / env().curlMBps
                  << " x curl, peak RSS growth " << growth / 1024.0 << " MB\n";
}

void BM_OssResumable(benchmark::State& state) {
    if (!setUp()) {
        state.SkipWithError(env().why.c_str());
        return;
    }
    KtVoOss::OssClient client(benchEndpoint(), kKeyId, kSecret, kToken, config());
    double total = 0;
    long growth = 0;
    for (auto _ : state) {
        KtVoOss::UploadObjectRequest req("bench", "resumable-64mb.bin", env().file,
                                         env().dir + "/cp");
        req.setPartSize(kPart);
        req.setThreadNum(kThreads);
        const long before = statusKb("VmRSS:");
        resetPeak();
        auto start = Clock::now();
        auto outcome = client.ResumableUploadObject(req);
        double s = std::chrono::duration<double>(Clock::now() - start).count();
        growth = std::max(growth, statusKb("VmHWM:") - before);
        if (!outcome.isSuccess()) {
            state.SkipWithError(outcome.error().code().c_str());
            return;
        }
        state.SetIterationTime(s);
        total += s;
    }
    const double rate = mbps(kSize * state.iterations(), total);
    state.SetBytesProcessed(static_cast<std::int64_t>(kSize * state.iterations()));
    state.counters["MBps"] = rate;
    state.counters["vs_curl"] = env().curlMBps > 0 ? rate / env().curlMBps : 0;
    state.counters["rss_growth_MB"] = growth / 1024.0;
    env().summary << "Resumable (2 MiB x 5) " << rate << " MB/s, " << rate / env().curlMBps
                  << " x curl, peak RSS growth " << growth / 1024.0 << " MB\n";
}

// The child of BM_ResumeAfterKill: uploads and kills itself at half.
int killedChild(const std::string& endpoint, const std::string& ca, const std::string& file,
                const std::string& checkpoints) {
    KtVoOss::InitializeSdk();
    KtVoOss::ClientConfiguration cfg;
    cfg.caFile = ca;
    KtVoOss::OssClient client(endpoint, kKeyId, kSecret, kToken, cfg);
    KtVoOss::UploadObjectRequest req("bench", "killed-64mb.bin", file, checkpoints);
    req.setPartSize(kPart);
    req.setThreadNum(kThreads);
    KtVoOss::TransferProgress tp;
    tp.handler = [](std::size_t, std::int64_t done, std::int64_t total, void*) {
        if (done >= total / 2) ::raise(SIGKILL);
    };
    req.setTransferProgress(tp);
    client.ResumableUploadObject(req);
    return 1;
}

std::vector<std::string> logLines() {
    std::vector<std::string> out;
    std::ifstream f(env().server.logPath());
    std::string line;
    while (std::getline(f, line)) out.push_back(line);
    return out;
}

std::set<int> serverParts(const std::string& reply, std::int64_t& bytes) {
    // {"uploads":[{"id":..,"parts":[{"n":1,"size":..,"etag":..},...]}]}
    std::set<int> out;
    bytes = 0;
    std::size_t pos = 0;
    while ((pos = reply.find("{\"n\":", pos)) != std::string::npos) {
        int n = std::atoi(reply.c_str() + pos + 5);
        std::size_t s = reply.find("\"size\":", pos);
        bytes += std::atoll(reply.c_str() + s + 7);
        out.insert(n);
        pos = s;
    }
    return out;
}

void BM_ResumeAfterKill(benchmark::State& state) {
    if (!setUp()) {
        state.SkipWithError(env().why.c_str());
        return;
    }
    Env& e = env();
    for (auto _ : state) {
        const std::string cp = e.dir + "/cp-killed";
        std::vector<std::string> argv = {"/proc/self/exe",      "--killed-child", benchEndpoint(),
                                         e.server.pki().caCert, e.file,           cp};
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(&a[0]);
        args.push_back(nullptr);
        pid_t pid;
        if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, args.data(), environ) != 0) {
            state.SkipWithError("cannot start the child");
            return;
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFSIGNALED(status)) {
            state.SkipWithError("child was not killed");
            return;
        }
        // Parts whose bodies had all arrived are still being stored after the kill.
        if (!e.server.waitUntilIdle(30000)) {
            state.SkipWithError("the server is still busy with the killed child");
            return;
        }
        std::int64_t haveBytes = 0;
        serverParts(
            e.server.command(R"({"cmd":"uploads","bucket":"bench","key":"killed-64mb.bin"})"),
            haveBytes);
        const std::int64_t missing = static_cast<std::int64_t>(kSize) - haveBytes;

        KtVoOss::OssClient client(benchEndpoint(), kKeyId, kSecret, kToken, config());
        KtVoOss::UploadObjectRequest req("bench", "killed-64mb.bin", e.file, cp);
        req.setPartSize(kPart);
        req.setThreadNum(kThreads);
        struct Watch {
            Clock::time_point start;
            std::int64_t kept = 0;
            double firstNewByteMs = -1;
        } watch;
        watch.kept = haveBytes;
        KtVoOss::TransferProgress tp;
        tp.userData = &watch;
        tp.handler = [](std::size_t, std::int64_t done, std::int64_t, void* ud) {
            auto* w = static_cast<Watch*>(ud);
            if (done > w->kept && w->firstNewByteMs < 0)
                w->firstNewByteMs =
                    std::chrono::duration<double, std::milli>(Clock::now() - w->start).count();
        };
        req.setTransferProgress(tp);
        const std::size_t mark = logLines().size();
        watch.start = Clock::now();
        auto outcome = client.ResumableUploadObject(req);
        const double resumeMs =
            std::chrono::duration<double, std::milli>(Clock::now() - watch.start).count();
        if (!outcome.isSuccess()) {
            state.SkipWithError(outcome.error().code().c_str());
            return;
        }
        state.SetIterationTime(resumeMs / 1000.0);
        // Part bodies the server took in during the resumed run.
        std::int64_t resent = 0;
        auto lines = logLines();
        for (std::size_t i = mark; i < lines.size(); ++i)
            if (lines[i].find("\"op\":\"part\"") != std::string::npos &&
                lines[i].find("\"status\":200") != std::string::npos) {
                std::size_t b = lines[i].find("\"bodyBytes\":");
                if (b != std::string::npos) resent += std::atoll(lines[i].c_str() + b + 12);
            }
        state.counters["missing_MB"] = missing / 1048576.0;
        state.counters["sent_over_missing"] = missing > 0 ? double(resent) / missing : 0;
        state.counters["time_to_first_new_byte_ms"] = watch.firstNewByteMs;
        state.counters["resume_total_ms"] = resumeMs;
        e.summary << "Resume after kill at half: server had " << haveBytes / 1048576.0
                  << " MB, missing " << missing / 1048576.0 << " MB, resumed run sent "
                  << resent / 1048576.0 << " MB (" << double(resent) / missing
                  << " x missing), first new byte after " << watch.firstNewByteMs
                  << " ms, whole resume " << resumeMs << " ms\n";
    }
}

}  // namespace

BENCHMARK(BM_CurlPut)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OssPut)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OssResumable)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResumeAfterKill)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (argc == 6 && std::string(argv[1]) == "--killed-child")
        return killedChild(argv[2], argv[3], argv[4], argv[5]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (env().ready) {
        std::cout << "\nSummary (64 MiB over loopback TLS)\n" << env().summary.str();
        env().server.stop();
        KtVoOss::ShutdownSdk();
        std::error_code ec;
        std::filesystem::remove_all(env().dir, ec);
    }
    return 0;
}
