// A 210 MiB lesson recording through CUploader (credentials from the service
// API over the loopback, the uploader's own thread, progress per MiB)
// against the storage layer's own ResumableUploadObject of the same file and
// against plain libcurl doing the same signed multipart requests (benchoss.h:
// the uploader's 2 MiB parts, 5 at a time), to the same server in the same
// run: a warm-up of each first, then five samples each, the order turning
// from sample to sample; medians of the rates and of the ratios. And a
// resume: a child uploads the file with the layer and kills itself at half,
// then the uploader goes on from that checkpoint (the file's checkpoint
// folder, with its stored video id), against the layer's own resume from a
// checkpoint killed the same way; its bar: the layer's resume time plus one
// in-flight set of parts. Each stored object is checked to have the file's
// size; a disagreement ends the run with exit code 1.
//
// Needs node and openssl. --quick: a 4 MiB file, one sample.
#include "api/ktnetworkrequest.h"
#include "benchcommon.h"
#include "benchoss.h"
#include "cuploader.h"
#include "internal/programdir.h"
#include "objectstorage.h"
#include "ossserver.h"
#include "randomfile.h"
#include "session/ktvocore.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QEventLoop>
#include <QThread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include <algorithm>

// Runs in two roles chosen by main: the benchmark process, or a child that uploads until its own
// progress handler kills it. The benchmarks share one Env, which the first setUp to succeed fills
// with the file, the storage server, the credential service and the SDK. They depend on their
// order of registration: the paired uploads leave the layer's rate, the layer's resume leaves its
// figures, and the uploader's resume builds its bar from both. Text for the reader gathers in the
// Env's summary, and main prints it after the benchmark table and then takes the set-up down.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Size of the test file in bytes, 220,200,960 by default. main changes it before any benchmark
// runs, because setUp writes the file from it and the checks and rates divide by or compare with
// it.
std::int64_t g_size = 210ll << 20;
constexpr const char* kKeyId = "BENCHKEY";
constexpr const char* kSecret = "bench-secret";
constexpr const char* kToken = "bench-token";
constexpr const char* kBucket = "bench";

// Answers every request with the lesson credentials for `key`.
class CredentialService : public QTcpServer {
public:
    // Object name the next reply hands out as fileName. runUploader sets it before it starts the
    // uploader's thread, so the request finds the right one.
    QString key;
    std::string endpoint;
    // Moment of the latest reply; runUploader subtracts its own start from it to get the time
    // until the credentials were served.
    Clock::time_point servedAt;

protected:
    // Sockets belong to the thread that owns the service, the one that runs the benchmarks.
    // Replies therefore go out while that thread is in an event loop, which runUploader's wait
    // provides.
    void incomingConnection(qintptr fd) override {
        auto* socket = new QTcpSocket(this);
        socket->setSocketDescriptor(fd);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            // A request head can arrive in several pieces, so the bytes gather per socket and
            // nothing is answered until the blank line that ends the head has come.
            m_in[socket] += socket->readAll();
            const QByteArray& in = m_in[socket];
            const int head = in.indexOf("\r\n\r\n");
            if (head < 0) return;
            // The values are pasted into the JSON without escaping, so a key must hold no quote or
            // backslash; the names used here, such as uploader-0.flv, have none.
            const QByteArray body = QByteArray(R"({"code":"0","message":"ok","data":{"accessKeyId":")") +
                                    kKeyId + R"(","accessKeySecret":")" + kSecret +
                                    R"(","securityToken":")" + kToken + R"(","bucket":")" + kBucket +
                                    R"(","videoId":"v-bench","endpoint":")" + endpoint.c_str() +
                                    R"(","fileName":")" + key.toUtf8() + R"("}})";
            servedAt = Clock::now();
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n"
                          "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
            // Closes after the pending bytes are written, so the reply still goes out whole.
            socket->disconnectFromHost();
            // Ends the life of the buffer that `in` refers to, so it has to stay behind the last
            // use of `in`.
            m_in.remove(socket);
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    QHash<QTcpSocket*, QByteArray> m_in;
};

// State shared by the benchmarks of one process. The killed child does not use it and gets what it
// needs as arguments.
struct Env {
    std::string dir;
    std::string file;
    KtVoOssTest::OssServer server;
    CredentialService service;
    std::unique_ptr<CKtNetworkRequest> api;
    bool ready = false;
    std::string why;
    // Median rate of the layer from the paired uploads; 0 until they have run, which inFlightSetMs
    // takes as unknown.
    double layerMBps = 0;
    std::ostringstream summary;
};

// Allocated and not deleted, so its sockets and server are not destroyed after main's
// QCoreApplication is gone. main releases the parts that need it, in order.
Env& env() {
    static Env* e = new Env;
    return *e;
}

// Rate in MiB per second: 210 MiB in 0.5 s gives 420. The time must be above zero, so failed runs
// (-1) are sorted out before the call.
double mbps(std::int64_t bytes, double seconds) {
    return bytes / (1024.0 * 1024.0) / seconds;
}

// Each benchmark calls this first, so a filter that picks one of them still gets its set-up. After
// a success further calls return at once.
bool setUp() {
    Env& e = env();
    if (e.ready) return true;
    // mkdtemp writes the final name into this array, so it has to be a writable copy and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/ktvo-lesson-bench-XXXXXX";
    if (!::mkdtemp(tmpl)) return false;
    e.dir = tmpl;
    e.file = e.dir + "/2023-05-01_10-00-00.flv";
    KtVoBench::writeRandomFile(e.file, g_size);
    KtVoOssTest::OssServer::Options o;
    o.workDir = e.dir + "/server";
    o.region = "r1";
    o.creds = {{kKeyId, kSecret, kToken}};
    if (!e.server.start(o, e.why)) return false;
    KtVoCore::Internal::setProgramDirForTests(QString::fromStdString(e.dir + "/program"));
    e.service.endpoint = e.server.endpoint();
    // No port is named, so the system picks a free one. The API address below is built from
    // serverPort() and can be set only after this succeeds.
    if (!e.service.listen(QHostAddress::LocalHost)) {
        e.why = "no port for the service";
        return false;
    }
    CKtVoCore::instance()->m_appConfig.urls.apiUrl =
        QStringLiteral("http://127.0.0.1:%1/vo-api").arg(e.service.serverPort());
    e.api = std::make_unique<CKtNetworkRequest>();
    KtVoOss::InitializeSdk();
    // Set last, so a failure in any step above leaves it false and main skips the teardown.
    e.ready = true;
    return true;
}

// Points the client at the test server's own CA certificate; the server must have started, as its
// pki() supplies the path.
KtVoOss::ClientConfiguration config() {
    KtVoOss::ClientConfiguration cfg;
    cfg.caFile = env().server.pki().caCert;
    return cfg;
}

// The layer's request as the uploader makes it for a file above 200 MiB.
KtVoOss::UploadObjectRequest largeRequest(const std::string& key, const std::string& file,
                                          const std::string& checkpoints) {
    KtVoOss::UploadObjectRequest req(kBucket, key, file, checkpoints);
    req.setPartSize(CUploader::kLargePartSize);
    req.setThreadNum(CUploader::kLargeThreadNum);
    return req;
}

// One uploader on its own thread until its outcome; seconds, or < 0.
double runUploader(const QString& key, double* firstProgressMs = nullptr,
                   double* credentialsMs = nullptr) {
    Env& e = env();
    e.service.key = key;
    QThread thread;
    // Has no parent, since Qt refuses to move an object with a parent to another thread. The
    // setters run before the move, while this thread still owns it.
    auto* uploader = new CUploader;
    uploader->setFilePath(QString::fromStdString(e.file));
    uploader->setLessonId("123");
    uploader->setCaFile(QString::fromStdString(e.server.pki().caCert));
    uploader->moveToThread(&thread);
    // The started signal makes requestOssInfo run on the new thread, and the whole upload follows
    // from that call.
    QObject::connect(&thread, &QThread::started, uploader, &CUploader::requestOssInfo);
    // Qt still carries out deferred deletions while a thread finishes, so the uploader is gone
    // when thread.wait() returns.
    QObject::connect(&thread, &QThread::finished, uploader, &QObject::deleteLater);
    bool done = false;
    bool ok = false;
    QElapsedTimer timer;
    // Lives on the calling thread, so the uploader's signals are queued to it. The lambdas and the
    // wait below thus touch `done`, `ok` and the timings from one thread and need no lock.
    QObject receiver;
    QObject::connect(uploader, &CUploader::sigProgress, &receiver, [&](const QString&, float) {
        // Keeps the first report alone, which works only when the caller has set the value below
        // zero beforehand.
        if (firstProgressMs && *firstProgressMs < 0) *firstProgressMs = timer.elapsed();
    });
    QObject::connect(uploader, &CUploader::sigUploadFinished, &receiver,
                     [&](const QString&, const QString&, const QString&, bool isOk) {
                         done = true;
                         ok = isOk;
                     });
    // Started before the thread, so the result covers the thread's start and the credential
    // request as well as the transfer.
    timer.start();
    const auto started = Clock::now();
    // Asleep until the outcome (a loop that polls would take a core from
    // the uploader's threads).
    QEventLoop wait;
    QTimer ceiling;
    ceiling.setSingleShot(true);
    QObject::connect(&ceiling, &QTimer::timeout, &wait, &QEventLoop::quit);
    // Connected after the lambda that sets `done`. Both are queued to this thread in that order,
    // so `done` is already true when the loop quits.
    QObject::connect(uploader, &CUploader::sigUploadFinished, &wait, &QEventLoop::quit, Qt::QueuedConnection);
    // Ten minutes. A single-shot timer is no longer active once it has fired, which ends the loop
    // without an outcome and makes the result -1.
    ceiling.start(600000);
    thread.start();
    while (!done && ceiling.isActive()) wait.exec();
    const double seconds = timer.elapsed() / 1000.0;
    if (credentialsMs)
        *credentialsMs = std::chrono::duration<double, std::milli>(e.service.servedAt - started).count();
    // The thread must have ended before the local QThread goes out of scope; destroying one that
    // still runs aborts the process.
    thread.quit();
    thread.wait();
    return done && ok ? seconds : -1;
}

// Sorts its own copy, so the caller's samples keep their order. Five values give the third; an
// even count gives the upper of the middle two, as 5 for {1, 3, 5, 9}. Empty input gives 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The object stored under `key` has the file's size.
bool storedWhole(const std::string& key) {
    // The reply is searched as text, so the patterns depend on the server writing its JSON without
    // spaces after the colons.
    const std::string reply = env().server.command(std::string(R"({"cmd":"object","bucket":")") + kBucket +
                                                   R"(","key":")" + key + R"("})");
    return reply.find("\"exists\":true") != std::string::npos &&
           reply.find("\"size\":" + std::to_string(g_size)) != std::string::npos;
}

void BM_UploadsPaired(benchmark::State& state) {
    if (!setUp()) {
        state.SkipWithError(env().why.c_str());
        return;
    }
    Env& e = env();
    KtVoOss::OssClient client(e.server.endpoint(), kKeyId, kSecret, kToken, config());
    KtVoBench::SignedCurl curl(e.server.endpoint(), kBucket, kKeyId, kSecret, kToken, e.server.pki().caCert);
    // The request is built before the clock starts. The checkpoint folder is named after the key,
    // so no upload of the layer goes on from another one's checkpoint.
    auto layer = [&](const std::string& key) {
        KtVoOss::UploadObjectRequest req = largeRequest(key, e.file, e.dir + "/cp-" + key);
        const auto start = Clock::now();
        const bool ok = client.ResumableUploadObject(req).isSuccess();
        return ok ? std::chrono::duration<double>(Clock::now() - start).count() : -1.0;
    };
    auto plain = [&](const std::string& key) {
        std::string why;
        const auto start = Clock::now();
        const bool ok = curl.multipartUpload(key, e.file, CUploader::kLargePartSize, CUploader::kLargeThreadNum, why);
        return ok ? std::chrono::duration<double>(Clock::now() - start).count() : -1.0;
    };
    auto uploader = [&](const std::string& key) { return runUploader(QString::fromStdString(key)); };
    // Each side once before the samples: none meets a cold server.
    if (uploader("warm-uploader.flv") < 0 || layer("warm-layer.flv") < 0 || plain("warm-curl.flv") < 0) {
        state.SkipWithError("a warm-up upload failed");
        return;
    }
    for (const char* key : {"warm-uploader.flv", "warm-layer.flv", "warm-curl.flv"})
        KtVoBench::agree(storedWhole(key), std::string("stored ") + key);
    const int samples = KtVoBench::quick() ? 1 : 5;
    // The ratios are taken within a sample and their median later, so a slow spell of the machine
    // that hits a whole sample weighs on both sides of its ratio.
    std::vector<double> ours, layers, plains, vsLayer, vsCurl;
    for (auto _ : state) {
        for (int s = 0; s < samples; ++s) {
            const std::string n = std::to_string(s);
            double t[3] = {0, 0, 0};
            // The order turns each sample: uploader, layer, libcurl; layer, libcurl, uploader; ...
            for (int k = 0; k < 3; ++k) {
                // The time is stored by side and not by turn, so t[0] is the uploader's in any
                // order. Sample 4 runs sides 1, 2, 0.
                const int which = (s + k) % 3;
                t[which] = which == 0 ? uploader("uploader-" + n + ".flv")
                                      : which == 1 ? layer("layer-" + n + ".flv") : plain("curl-" + n + ".flv");
            }
            // Checked before any value is stored, as a -1 would become a negative rate and spoil
            // the medians.
            if (t[0] < 0 || t[1] < 0 || t[2] < 0) {
                state.SkipWithError("an upload failed");
                return;
            }
            ours.push_back(mbps(g_size, t[0]));
            layers.push_back(mbps(g_size, t[1]));
            plains.push_back(mbps(g_size, t[2]));
            vsLayer.push_back(ours.back() / layers.back());
            vsCurl.push_back(ours.back() / plains.back());
        }
        // Reports the time one upload takes at the uploader's median rate, not the time of the
        // whole loop: 210 MiB at 420 MB/s is 0.5 s.
        state.SetIterationTime(g_size / (median(ours) * 1048576.0));
    }
    e.layerMBps = median(layers);
    state.counters["uploader_MBps"] = median(ours);
    state.counters["layer_MBps"] = median(layers);
    state.counters["curl_MBps"] = median(plains);
    e.summary << "CUploader (credentials, thread, progress) " << median(ours) << " MB/s, the layer's resumable "
              << median(layers) << " MB/s, plain libcurl's parts " << median(plains) << " MB/s (medians of "
              << samples << "); the uploader " << median(vsLayer) << " x the layer, " << median(vsCurl)
              << " x plain libcurl\n";
}

// The child: the layer's upload of `key` into `checkpoints`, killed at half.
int killedChild(const std::string& endpoint, const std::string& ca, const std::string& file,
                const std::string& checkpoints, const std::string& key) {
    KtVoOss::InitializeSdk();
    KtVoOss::ClientConfiguration cfg;
    cfg.caFile = ca;
    KtVoOss::OssClient client(endpoint, kKeyId, kSecret, kToken, cfg);
    KtVoOss::UploadObjectRequest req = largeRequest(key, file, checkpoints);
    KtVoOss::TransferProgress tp;
    tp.handler = [](std::size_t, std::int64_t done, std::int64_t total, void*) {
        // SIGKILL cannot be caught, so no destructor or clean-up runs and the checkpoint stays as
        // it was at that moment.
        if (done >= total / 2) ::raise(SIGKILL);
    };
    req.setTransferProgress(tp);
    client.ResumableUploadObject(req);
    // Reached when the upload ended without the kill. The normal exit lets killAtHalf see that the
    // child was not signalled.
    return 1;
}

// Adds up the number behind each "size": in the reply, whose pattern is 7 characters long. Two
// parts of 2,097,152 give 4,194,304; a reply without parts gives 0.
std::int64_t storedPartBytes(const std::string& reply) {
    std::int64_t bytes = 0;
    std::size_t pos = 0;
    while ((pos = reply.find("\"size\":", pos)) != std::string::npos) {
        bytes += std::atoll(reply.c_str() + pos + 7);
        pos += 7;
    }
    return bytes;
}

// The count serves as a mark: taken before a resume, it lets partBytesSince leave out what the
// server logged earlier.
std::size_t serverLogLines() {
    std::ifstream log(env().server.logPath());
    std::size_t n = 0;
    for (std::string line; std::getline(log, line);) ++n;
    return n;
}

// Part bytes the server took after line `mark` of its log.
std::int64_t partBytesSince(std::size_t mark) {
    std::int64_t sent = 0;
    std::ifstream log(env().server.logPath());
    std::size_t n = 0;
    for (std::string line; std::getline(log, line); ++n) {
        // Lines count from 0, so a mark of 40 skips the first 40. Of the rest, only part uploads
        // answered with 200 add their body size.
        if (n < mark || line.find("\"op\":\"part\"") == std::string::npos ||
            line.find("\"status\":200") == std::string::npos)
            continue;
        const std::size_t b = line.find("\"bodyBytes\":");
        if (b != std::string::npos) sent += std::atoll(line.c_str() + b + 12);
    }
    return sent;
}

// A child uploads `key` into `checkpoints` and is killed at half; the bytes
// still missing at the server, or < 0 with `why` set.
std::int64_t killAtHalf(const std::string& key, const std::string& checkpoints, std::string& why) {
    Env& e = env();
    // Eight entries in the order main reads them; main knows the child by this count and the flag,
    // so both places must change together.
    std::vector<std::string> argv = {"/proc/self/exe", "--killed-child", e.server.endpoint(),
                                     e.server.pki().caCert, e.file, checkpoints, key, std::to_string(g_size)};
    // Holds pointers into the strings of `argv`, which must stay alive and unchanged until the
    // spawn. The list has to end with a null pointer.
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(&a[0]);
    args.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, args.data(), environ) != 0) {
        why = "cannot start the child";
        return -1;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // An exit without a signal means the kill did not happen. The server must also be done with
    // the dead child's requests, or the stored parts could still grow after they are counted.
    if (!WIFSIGNALED(status) || !e.server.waitUntilIdle(30000)) {
        why = "the child was not killed, or the server stayed busy";
        return -1;
    }
    const std::string query =
        std::string(R"({"cmd":"uploads","bucket":")") + kBucket + R"(","key":")" + key + R"("})";
    // File size less the parts stored: with 106 of 210 MiB there, 104 MiB are missing.
    return g_size - storedPartBytes(e.server.command(query));
}

// Figures of the layer's own resume, for the uploader's resume to be held against.
struct ResumeFigures {
    double totalMs = -1;
    double firstProgressMs = -1;
    double sentOverMissing = 0;
};

// Filled by the layer's resume and read by the uploader's. A total of -1 means that the layer's
// resume has not run.
ResumeFigures& layerResume() {
    static ResumeFigures figures;
    return figures;
}

// Time the layer needs for one full set of parallel parts: 5 parts of 2 MiB at 400 MB/s take 25
// ms. Gives 0 while the rate is unknown.
double inFlightSetMs() {
    const double set = double(CUploader::kLargeThreadNum) * CUploader::kLargePartSize;
    return env().layerMBps > 0 ? set / 1048576.0 / env().layerMBps * 1000 : 0;
}

// The layer's own resume from a checkpoint its killed child left: the peer
// the uploader's resume below is measured against, in the same run.
void BM_LayerResumeAfterKill(benchmark::State& state) {
    if (!setUp()) {
        state.SkipWithError(env().why.c_str());
        return;
    }
    Env& e = env();
    for (auto _ : state) {
        const std::string key = "layer-killed-210mb.flv";
        // Child and resume must name the same folder, key and file; largeRequest gives both the
        // same part size and thread count.
        const std::string checkpoints = e.dir + "/cp-layer-killed";
        std::string why;
        const std::int64_t missing = killAtHalf(key, checkpoints, why);
        if (missing < 0) {
            state.SkipWithError(why.c_str());
            return;
        }
        // Taken after the child is dead and the server idle, so the child's own parts do not count
        // as sent by the resume.
        const std::size_t mark = serverLogLines();
        KtVoOss::OssClient client(e.server.endpoint(), kKeyId, kSecret, kToken, config());
        KtVoOss::UploadObjectRequest req = largeRequest(key, e.file, checkpoints);
        struct First {
            Clock::time_point start;
            // Atomic because progress may be reported from several transfer threads. The exchange
            // succeeds only while the value is -1, so the first report wins.
            std::atomic<double> ms{-1};
        } first;
        KtVoOss::TransferProgress tp;
        tp.userData = &first;
        tp.handler = [](std::size_t, std::int64_t, std::int64_t, void* data) {
            auto* f = static_cast<First*>(data);
            // A failed exchange overwrites its expected value, so each call starts with a fresh
            // -1.
            double none = -1;
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - f->start).count();
            f->ms.compare_exchange_strong(none, ms);
        };
        req.setTransferProgress(tp);
        first.start = Clock::now();
        const auto outcome = client.ResumableUploadObject(req);
        const double s = std::chrono::duration<double>(Clock::now() - first.start).count();
        if (!outcome.isSuccess()) {
            state.SkipWithError(outcome.error().code().c_str());
            return;
        }
        state.SetIterationTime(s);
        ResumeFigures& f = layerResume();
        f.totalMs = s * 1000;
        f.firstProgressMs = first.ms;
        // 1.0 means that just the missing bytes were sent; anything above it is parts sent again.
        f.sentOverMissing = missing > 0 ? double(partBytesSince(mark)) / missing : 0;
        state.counters["sent_over_missing"] = f.sentOverMissing;
        state.counters["resume_total_ms"] = f.totalMs;
        state.counters["first_progress_ms"] = f.firstProgressMs;
        e.summary << "Layer's resume after a kill at half: missing " << missing / 1048576.0
                  << " MB, " << f.sentOverMissing << " x missing sent, first progress after "
                  << f.firstProgressMs << " ms, whole resume " << f.totalMs << " ms\n";
    }
}

void BM_UploaderResumeAfterKill(benchmark::State& state) {
    if (!setUp()) {
        state.SkipWithError(env().why.c_str());
        return;
    }
    Env& e = env();
    for (auto _ : state) {
        // Built from the same lesson id and file that runUploader gives the uploader, so that both
        // arrive at the same folder.
        const QString folder = CUploader::checkpointFolderFor(
            CUploader::checkpointRoot(), "123", QString::fromStdString(e.file));
        QDir().mkpath(folder);
        // The temporary QSettings writes its file when destroyed at the end of this statement,
        // before the child starts. The id equals the videoId in the service's reply.
        QSettings(folder + "/videoId.ini", QSettings::IniFormat).setValue("videoId", "v-bench");
        std::string why;
        const std::int64_t missing = killAtHalf("killed-210mb.flv", folder.toStdString(), why);
        if (missing < 0) {
            state.SkipWithError(why.c_str());
            return;
        }
        const std::size_t mark = serverLogLines();

        double firstMs = -1;
        double credentialsMs = 0;
        // Uses the child's object key. The first-progress value goes in as -1, which runUploader
        // needs to recognise the first report.
        const double s = runUploader("killed-210mb.flv", &firstMs, &credentialsMs);
        if (s < 0) {
            state.SkipWithError("the resumed upload failed");
            return;
        }
        state.SetIterationTime(s);
        const std::int64_t resent = partBytesSince(mark);
        const double over = missing > 0 ? double(resent) / missing : 0;
        const ResumeFigures& layer = layerResume();
        const double ratio = layer.totalMs > 0 ? s * 1000 / layer.totalMs : 0;
        // The bar: the layer's own resume time plus one in-flight set of parts
        // at the layer's throughput.
        const double bar = layer.totalMs + inFlightSetMs();
        state.counters["sent_over_missing"] = over;
        state.counters["resume_total_ms"] = s * 1000;
        state.counters["first_progress_ms"] = firstMs;
        state.counters["resume_vs_layer"] = ratio;
        state.counters["resume_bar_ms"] = bar;
        state.counters["credentials_ms"] = credentialsMs;
        e.summary << "CUploader resume after a kill at half: missing " << missing / 1048576.0
                  << " MB, sent " << resent / 1048576.0 << " MB (" << over
                  << " x missing; one in-flight set is "
                  << CUploader::kLargeThreadNum * CUploader::kLargePartSize / 1048576.0
                  << " MB), credentials served after " << credentialsMs
                  << " ms, first progress after " << firstMs << " ms, whole resume " << s * 1000
                  << " ms = " << ratio << " x the layer's resume (bar: the layer's "
                  << layer.totalMs << " ms + one in-flight set " << inFlightSetMs() << " ms = "
                  << bar << " ms)\n";
        // Compares measured time with allowed time: with 300 ms for the layer and 25 ms for a set,
        // a resume of 260 ms gives 0.8 against a limit of 1.0.
        KtVoBench::printBar("resume after a kill, uploader / (layer + one in-flight set)",
                            bar > 0 ? s * 1000 / bar : 0, 1.0, true);
    }
}

}  // namespace

// Manual time keeps the preparation, such as the child's half upload, out of the reported figures.
// The order of these three lines is the order in which they run, and the last one needs the
// results of the other two.
BENCHMARK(BM_UploadsPaired)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerResumeAfterKill)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UploaderResumeAfterKill)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Comes before the application and the benchmark library are set up, so the child does nothing
    // but its upload.
    if (argc == 8 && std::string(argv[1]) == "--killed-child") {
        g_size = std::stoll(argv[7]);
        return killedChild(argv[2], argv[3], argv[4], argv[5], argv[6]);
    }
    // The size must be settled here, before the first setUp writes the file.
    if (KtVoBench::takeQuickFlag(argc, argv)) g_size = 4ll << 20;
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (env().ready) {
        std::cout << "\nSummary (" << (g_size >> 20) << " MiB over loopback TLS; load average "
                  << KtVoBench::loadAverage() << ")\n"
                  << env().summary.str();
        // The request object goes first, then the server and the SDK; the folder comes last
        // because the server's work directory lies inside it.
        env().api.reset();
        env().server.stop();
        KtVoOss::ShutdownSdk();
        QDir(QString::fromStdString(env().dir)).removeRecursively();
    }
    return KtVoBench::exitCode();
}
