// Upload speed of the object-storage layer over loopback TLS against plain
// libcurl in this process doing the same signed requests to the same server
// (benchoss.h): PutObject of the file against one signed PUT, and the
// resumable multipart upload (2 MiB parts, 5 at a time) against the same
// parts sent by five connections; samples in turn (the order alternating),
// medians of each side and of the ratio. Memory of the layer's uploads, and
// a resume after a kill at half. Every stored object is checked to be the
// file's bytes; a disagreement ends the run with exit code 1.
//
// Needs node and openssl. 64 MiB a sample (--quick: 4 MiB, one sample).
#include "benchcommon.h"
#include "benchoss.h"
#include "objectstorage.h"
#include "ossserver.h"
#include "osscrypto.h"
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
#include <vector>
#include <algorithm>
#include <sstream>
#include <string>

// Both benchmarks work in one environment that is built on first use: a temporary directory, a
// random payload file and a running storage server. The paired benchmark times four kinds of
// upload in turn and compares their rates sample by sample. The resume benchmark starts this same
// binary again as a child, which main recognises by its arguments; the child dies mid-upload, and
// the parent continues from the checkpoint directory it left. Both append their results to a
// shared text that main prints after the runs, before it stops the server and removes the
// directory.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using KtVoOssTest::OssServer;

// Settled in main before the payload is written, because storedWhole compares the server's sizes
// with it. Keep it a multiple of 512 KiB: writeRandomFile rounds up to that, and a file longer
// than g_size would fail the size check.
std::size_t g_size = 64u << 20;
// Cuts 64 MiB into 32 parts and the quick run's 4 MiB into 2. The killed child and the run that
// resumes it both use it, so they cut the file alike.
constexpr std::uint64_t kPart = 2u << 20;
constexpr int kThreads = 5;
constexpr const char* kKeyId = "BENCHKEY";
constexpr const char* kSecret = "bench-secret";
constexpr const char* kToken = "bench-token";

struct Env {
    std::string dir;
    std::string file;
    OssServer server;
    // Set last in setUp, so it also tells main that there is a server to stop, an SDK to shut down
    // and a directory to remove.
    bool ready = false;
    std::string why;
    double curlMBps = 0;
    std::ostringstream summary;
};

// Allocated once and never deleted, so no destructor of it runs at exit after the SDK has been
// shut down. The killed child never calls this and so builds no environment of its own.
Env& env() {
    static Env* e = new Env;
    return *e;
}

// A MB here is 1048576 bytes: 64 MiB in 0.5 s gives 128.
double mbps(std::size_t bytes, double seconds) {
    return bytes / (1024.0 * 1024.0) / seconds;
}

// The field is passed with its colon, as in "VmHWM:". atol skips the blanks after it and stops at
// the unit, so "VmHWM:   5120 kB" gives 5120. A field that is not found gives 0.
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
    // Writing 5 makes Linux set VmHWM back to the current resident size. The temporary stream is
    // closed at the end of this statement, so the reset is done before the caller's next step.
    std::ofstream("/proc/self/clear_refs") << "5";
}

bool setUp() {
    Env& e = env();
    if (e.ready) return true;
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/ktvo-oss-bench-XXXXXX";
    if (!::mkdtemp(tmpl)) return false;
    e.dir = tmpl;
    e.file = e.dir + "/payload.bin";
    KtVoBench::writeRandomFile(e.file, g_size);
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

// Takes a copy, so sorting leaves the caller's samples in the order they ran. An even count gives
// the upper of the two middle values: {4, 1, 3, 2} gives 3.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The stored object is the file's bytes.
bool storedWhole(const std::string& key) {
    // The key is pasted into the JSON as it is, so it must hold no quotes or backslashes.
    const std::string reply =
        env().server.command(R"({"cmd":"object","bucket":"bench","key":")" + key + R"("})");
    std::ifstream f(env().file, std::ios::binary);
    KtVoOss::Internal::Md5 md5;
    // The last read usually comes up short and fails, yet gcount still reports the bytes it got;
    // the loop hashes those too and ends on the read that yields none.
    std::vector<char> block(1 << 20);
    while (f.read(block.data(), block.size()) || f.gcount() > 0) md5.update(block.data(), std::size_t(f.gcount()));
    const std::string hex = KtVoOss::Internal::toHex(md5.finish());
    // The server keeps no digest of what it assembled from parts: the size tells then.
    const bool digest = reply.find("\"md5\":null") == std::string::npos;
    return reply.find("\"exists\":true") != std::string::npos && (!digest || reply.find(hex) != std::string::npos) &&
           reply.find("\"size\":" + std::to_string(g_size)) != std::string::npos;
}

// Seconds of one upload by `run`, < 0 on a failure; the peak RSS growth it caused.
template <typename Run>
double timed(Run run, long& growthKb) {
    // Growth is the peak during the run less the resident size just before it: 50000 kB before and
    // a peak of 62000 kB give 12000. The reset has to come before the run, or an earlier upload's
    // peak would be counted.
    const long before = statusKb("VmRSS:");
    resetPeak();
    const auto start = Clock::now();
    const bool ok = run();
    const double s = std::chrono::duration<double>(Clock::now() - start).count();
    // Keeps the largest growth over the calls that share the variable; the two plain libcurl
    // uploads share one.
    growthKb = std::max(growthKb, statusKb("VmHWM:") - before);
    return ok ? s : -1;
}

// One sample of each of the four, the order turning each sample.
void BM_UploadsPaired(benchmark::State& state) {
    if (!setUp()) {
        state.SkipWithError(env().why.c_str());
        return;
    }
    Env& e = env();
    KtVoOss::OssClient client(benchEndpoint(), kKeyId, kSecret, kToken, config());
    KtVoBench::SignedCurl curl(benchEndpoint(), "bench", kKeyId, kSecret, kToken, e.server.pki().caCert);
    const int samples = KtVoBench::quick() ? 1 : 5;
    std::vector<double> put, curlPut, resumable, curlParts, putRatio, partsRatio;
    long putGrowth = 0, resumableGrowth = 0, curlGrowth = 0;
    bool checked = false;
    auto layerPut = [&] {
        // Each sample opens the file afresh, since an upload reads its stream to the end.
        auto stream = std::make_shared<std::ifstream>(e.file, std::ios::binary);
        return client.PutObject(KtVoOss::PutObjectRequest("bench", "put.bin", stream)).isSuccess();
    };
    auto plainPut = [&] {
        KtVoBench::SignedCurl::Reply reply;
        return curl.putFile("curl-put.bin", e.file, reply);
    };
    auto layerParts = [&] {
        KtVoOss::UploadObjectRequest req("bench", "resumable.bin", e.file, e.dir + "/cp");
        req.setPartSize(kPart);
        req.setThreadNum(kThreads);
        return client.ResumableUploadObject(req).isSuccess();
    };
    auto plainParts = [&] {
        std::string why;
        return curl.multipartUpload("curl-parts.bin", e.file, kPart, kThreads, why);
    };
    for (auto _ : state) {
        for (int s = 0; s < samples; ++s) {
            double a, b, c, d;
            // Running a, b, c, d and then d, c, b, a spreads a steady drift in the machine's speed
            // over both sides of each ratio.
            if (s % 2 == 0) {
                a = timed(layerPut, putGrowth);
                b = timed(plainPut, curlGrowth);
                c = timed(layerParts, resumableGrowth);
                d = timed(plainParts, curlGrowth);
            } else {
                d = timed(plainParts, curlGrowth);
                c = timed(layerParts, resumableGrowth);
                b = timed(plainPut, curlGrowth);
                a = timed(layerPut, putGrowth);
            }
            if (a < 0 || b < 0 || c < 0 || d < 0) {
                state.SkipWithError("an upload failed");
                return;
            }
            // Done once, after the first sample and outside the timed calls, so hashing the file
            // costs no upload any time.
            if (!checked) {
                checked = true;
                for (const char* key : {"put.bin", "curl-put.bin", "resumable.bin", "curl-parts.bin"})
                    KtVoBench::agree(storedWhole(key), std::string("stored ") + key);
            }
            put.push_back(mbps(g_size, a));
            curlPut.push_back(mbps(g_size, b));
            resumable.push_back(mbps(g_size, c));
            curlParts.push_back(mbps(g_size, d));
            // Each ratio pairs uploads of the same sample, so its median can differ from the ratio
            // of the medians. Rates of 100, 90, 50 against 100, 60, 100 give ratios 1, 1.5, 0.5
            // with median 1, while the medians give 0.9.
            putRatio.push_back(put.back() / curlPut.back());
            partsRatio.push_back(resumable.back() / curlParts.back());
        }
        // Reports the time of one PutObject at the median rate, not of the whole loop: 64 MiB at
        // 128 MB/s is 0.5 s.
        state.SetIterationTime(g_size / (median(put) * 1048576.0));
    }
    state.counters["put_vs_curl"] = median(putRatio);
    state.counters["resumable_vs_curl"] = median(partsRatio);
    e.summary << "PutObject             " << median(put) << " MB/s, plain libcurl PUT " << median(curlPut)
              << " MB/s, ratio " << median(putRatio) << " (median of " << samples << "), peak RSS growth "
              << putGrowth / 1024.0 << " MB\n";
    e.summary << "Resumable (2 MiB x 5) " << median(resumable) << " MB/s, plain libcurl parts "
              << median(curlParts) << " MB/s, ratio " << median(partsRatio) << ", peak RSS growth "
              << resumableGrowth / 1024.0 << " MB (plain libcurl's " << curlGrowth / 1024.0 << " MB)\n";
}

// The child of BM_ResumeAfterKill: uploads and kills itself at half.
int killedChild(const std::string& endpoint, const std::string& ca, const std::string& file,
                const std::string& checkpoints) {
    // The child is a fresh process image, so it needs its own SDK set-up and gets the endpoint,
    // certificate and paths as arguments.
    KtVoOss::InitializeSdk();
    KtVoOss::ClientConfiguration cfg;
    cfg.caFile = ca;
    KtVoOss::OssClient client(endpoint, kKeyId, kSecret, kToken, cfg);
    KtVoOss::UploadObjectRequest req("bench", "killed-64mb.bin", file, checkpoints);
    req.setPartSize(kPart);
    req.setThreadNum(kThreads);
    KtVoOss::TransferProgress tp;
    // SIGKILL cannot be caught, so no destructor or clean-up runs and the checkpoint stays as it
    // was on disk at that moment.
    tp.handler = [](std::size_t, std::int64_t done, std::int64_t total, void*) {
        if (done >= total / 2) ::raise(SIGKILL);
    };
    req.setTransferProgress(tp);
    client.ResumableUploadObject(req);
    // Reached only when the upload returned without the kill; the parent then sees a normal exit
    // and skips the benchmark.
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
    // The offsets 5 and 7 are the lengths of the two markers. A part {"n":3,"size":2097152} adds 3
    // to the set and 2097152 to bytes, and the search goes on from its size. This relies on "size"
    // following "n" in each part.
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
        // Seven entries in the order main reads them; main checks both the count and the flag.
        std::vector<std::string> argv = {"/proc/self/exe", "--killed-child", benchEndpoint(),
                                         e.server.pki().caCert, e.file, cp, std::to_string(g_size)};
        // posix_spawn wants a null-terminated array of mutable pointers. These point into the
        // strings of argv, which must stay unchanged until the spawn.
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
        // Counted after the server went idle; a part stored later would make the missing share
        // look too large.
        const std::int64_t missing = static_cast<std::int64_t>(g_size) - haveBytes;

        KtVoOss::OssClient client(benchEndpoint(), kKeyId, kSecret, kToken, config());
        // Bucket, key, file, part size and checkpoint directory are the child's, so this call
        // takes up the upload the child began.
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
        // The lambda captures nothing and reaches watch through userData. Progress up to what the
        // server already held is ignored: with 34 MiB kept, the first report above 34 MiB sets the
        // time, and later ones leave it alone.
        tp.handler = [](std::size_t, std::int64_t done, std::int64_t, void* ud) {
            auto* w = static_cast<Watch*>(ud);
            if (done > w->kept && w->firstNewByteMs < 0)
                w->firstNewByteMs =
                    std::chrono::duration<double, std::milli>(Clock::now() - w->start).count();
        };
        req.setTransferProgress(tp);
        // The log holds earlier uploads too, so only lines past this count belong to the resumed
        // run.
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
        // 1 means that just the missing bytes were sent; anything above is data sent again. With
        // nothing missing it is set to 0 to avoid the division.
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

// Manual time makes the report use the value given to SetIterationTime. One iteration is enough,
// since the function takes its own samples.
BENCHMARK(BM_UploadsPaired)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResumeAfterKill)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Comes before all benchmark set-up, so the child goes straight to its upload and runs no
    // benchmarks.
    if (argc == 7 && std::string(argv[1]) == "--killed-child") {
        g_size = std::stoull(argv[6]);
        return killedChild(argv[2], argv[3], argv[4], argv[5]);
    }
    if (KtVoBench::takeQuickFlag(argc, argv)) g_size = 4u << 20;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Stays false when no benchmark got through setUp, for example when a filter selects none.
    if (env().ready) {
        std::cout << "\nSummary (" << (g_size >> 20) << " MiB over loopback TLS; load average " << KtVoBench::loadAverage() << ")\n" << env().summary.str();
        env().server.stop();
        KtVoOss::ShutdownSdk();
        // With an error code, a failed removal does not throw and the exit code below is still
        // returned.
        std::error_code ec;
        std::filesystem::remove_all(env().dir, ec);
    }
    return KtVoBench::exitCode();
}
