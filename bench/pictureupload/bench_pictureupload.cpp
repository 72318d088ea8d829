// Answer pictures and screenshots of 200 KiB uploaded one at a time through
// the client's image upload (the coordinator with its credentials from a
// loopback https service, the worker on its own thread, a job handed over
// and its result heard back as the manager does) against plain libcurl
// doing the same signed PUTs (the storage layer's own signing, one kept
// connection) to the same loopback storage server, in the same run. Both
// sides are warmed up first, then take their samples in turn (the order
// alternating, ABBA), each sample a run of pictures; the summary gives the
// median rate of each side and of the ratio, with the bar: the client at
// least 0.9x plain libcurl. The storage layer's PutObject alone is timed
// beside them, for where the cost lies. Before timing, each side's stored objects are
// checked to be the pictures' very bytes; a disagreement ends the run with
// exit code 1. --quick: one short sample of each.
//
// Needs node, openssl and the test peers' Python service.
#include "aliossuploadmanager.h"
#include "benchcommon.h"
#include "benchoss.h"
#include "httpservice.h"
#include "ossserver.h"
#include "session/ktvocore.h"
#include "objectstorage.h"
#include <fstream>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QMutex>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>


#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPictureBytes = 200 * 1024;
constexpr char kKeyId[] = "BENCHPICTUREKEY";
constexpr char kSecret[] = "bench-picture-secret";
constexpr char kToken[] = "bench-picture-token";
constexpr char kBucket[] = "bench-pictures";
constexpr char kCredentialPath[] = "/vo-api/vo-vantis/ossSts/getToken";

struct Env {
    QTemporaryDir dir;
    KtVoOssTest::OssServer oss;
    KtVoTest::HttpService service{KtVoTest::HttpService::Mode::Https};
    QString caBundle;
    QStringList pictures;
    std::string why;
    bool ready = false;
};

Env& env() {
    static Env* e = new Env;
    return *e;
}

int picturesPerSample() {
    return KtVoBench::quick() ? 2 : 12;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Answer pictures and screenshots, each of its own random bytes.
QStringList makePictures(const QString& dir, int count) {
    QStringList out;
    std::mt19937 random(7);
    for (int i = 0; i < count; ++i) {
        const QString path =
            dir + (i % 2 ? QStringLiteral("/screenshot_%1.png") : QStringLiteral("/answer_%1.png")).arg(i);
        QByteArray bytes(kPictureBytes, Qt::Uninitialized);
        for (char& c : bytes) c = static_cast<char>(random() & 0xff);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return {};
        out << path;
    }
    return out;
}

bool setUp() {
    Env& e = env();
    if (e.ready) return true;
    KtVoOssTest::OssServer::Options o;
    o.workDir = (e.dir.path() + QStringLiteral("/oss")).toStdString();
    o.region = "r1";
    o.creds = {{kKeyId, kSecret, kToken}};
    if (!e.oss.start(o, e.why)) return false;
    if (!e.service.start()) {
        e.why = e.service.errorString().toStdString();
        return false;
    }
    const QJsonObject data{{"accessKeyId", kKeyId},   {"accessKeySecret", kSecret}, {"bucket", kBucket},
                           {"securityToken", kToken}, {"region", "r1"},            {"expiration", "2099-01-01T00:00:00Z"}};
    e.service.addRule(KtVoTest::HttpMatch().path(QString::fromLatin1(kCredentialPath)),
                      KtVoTest::HttpReply(200).json(QJsonObject{{"code", "0"}, {"message", "ok"}, {"data", data}}));
    e.caBundle = e.dir.path() + QStringLiteral("/trusted.pem");
    QFile bundle(e.caBundle);
    if (!bundle.open(QIODevice::WriteOnly)) return false;
    bundle.write(readAll(QString::fromStdString(e.oss.pki().caCert)) + "\n" + readAll(e.service.caFile()));
    bundle.close();
    e.pictures = makePictures(e.dir.path(), picturesPerSample());
    if (e.pictures.isEmpty()) {
        e.why = "cannot write the pictures";
        return false;
    }
    CKtVoCore* core = CKtVoCore::instance();
    core->m_appConfig.urls.apiUrl = e.service.url(QStringLiteral("/vo-api"));
    core->m_loginInfo.accessToken = QStringLiteral("bench-login");
    core->m_courseInfo.lessonId = 4242;
    e.ready = true;
    return true;
}

// The stored object's bytes are the file's.
bool storedAs(const std::string& key, const QString& file) {
    const std::string reply = env().oss.command(
        QJsonDocument(QJsonObject{{"cmd", "object"}, {"bucket", kBucket}, {"key", QString::fromStdString(key)}})
            .toJson(QJsonDocument::Compact)
            .toStdString());
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(reply)).object();
    const QString md5 =
        QString::fromLatin1(QCryptographicHash::hash(readAll(file), QCryptographicHash::Md5).toHex());
    return o.value("exists").toBool() && o.value("size").toInt() == kPictureBytes && o.value("md5").toString() == md5;
}

// ---- Ours: the client's image upload ---------------------------------------

class ClientSide {
public:
    bool open() {
        ObjectStorageSettings s;
        s.publicDomain = QStringLiteral("localhost:%1").arg(env().oss.port());
        s.accelerateEndpoint = s.publicDomain;
        s.caFile = env().caBundle;
        m_upload = std::make_unique<CAliOSSUploadThread>(nullptr, s);
        // The bench's pictures are sent again and again.
        m_upload->setDeleteAfterUpload(false);
        QObject::connect(m_upload.get(), &CAliOSSUploadThread::sigUploadFinished, &m_receiver,
                         [this](OSSUploadInfo info) {
                             ++m_done;
                             m_urls << info.url;
                             m_wait.quit();
                         });
        return uploadAll(1) > 0;
    }

    // The first `count` pictures one at a time, each handed over after the
    // last one's result came back; seconds, < 0 on a failure.
    double uploadAll(int count) {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < count; ++i) {
            const int before = m_done;
            OSSUploadInfo info;
            info.uploadType = i % 2 ? OSSUploadInfo::UploadType_Screenshot : OSSUploadInfo::UploadType_Answer;
            info.filePath = env().pictures.at(i % env().pictures.size());
            emit m_upload->sigAddUploadFile(info);
            // Asleep until the result comes (a loop that polls would take a
            // core from the upload's own threads).
            QTimer ceiling;
            ceiling.setSingleShot(true);
            QObject::connect(&ceiling, &QTimer::timeout, &m_wait, &QEventLoop::quit);
            ceiling.start(120000);
            while (m_done == before && ceiling.isActive()) m_wait.exec();
            if (m_done == before) return -1;
            if (m_urls.last().isEmpty()) return -1;
        }
        return clock.nsecsElapsed() / 1e9;
    }

    // The object key of the last result's address.
    std::string lastKey() const {
        const QString url = m_urls.isEmpty() ? QString() : m_urls.last();
        const int slash = url.indexOf(QLatin1Char('/'), url.indexOf(QStringLiteral("//")) + 2);
        return slash < 0 ? std::string() : url.mid(slash + 1).toStdString();
    }

    void close() { m_upload.reset(); }

private:
    QObject m_receiver;
    QEventLoop m_wait;
    std::unique_ptr<CAliOSSUploadThread> m_upload;
    int m_done = 0;
    QStringList m_urls;
};

// ---- Plain libcurl, the storage layer's signing ------------------------------

class CurlSide {
public:
    bool open() {
        m_curl = std::make_unique<KtVoBench::SignedCurl>(env().oss.endpoint(), kBucket, kKeyId, kSecret, kToken,
                                                         QFile::encodeName(env().caBundle).toStdString());
        return put(env().pictures.first(), "plain/warm-up.png");
    }

    // One signed PUT of the file under `key` on the kept connection.
    bool put(const QString& path, const std::string& key) {
        KtVoBench::SignedCurl::Reply reply;
        return m_curl->putFile(key, QFile::encodeName(path).toStdString(), reply);
    }

    double uploadAll(int count, int sample) {
        const auto start = Clock::now();
        for (int i = 0; i < count; ++i)
            if (!put(env().pictures.at(i % env().pictures.size()),
                     "plain/" + std::to_string(sample) + "-" + std::to_string(i) + ".png"))
                return -1;
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

private:
    std::unique_ptr<KtVoBench::SignedCurl> m_curl;
};

// For context: the storage layer's PutObject alone on this thread, the
// client's own part of its cost taken out.
class LayerSide {
public:
    bool open() {
        KtVoOss::InitializeSdk();
        KtVoOss::ClientConfiguration cfg;
        cfg.caFile = QFile::encodeName(env().caBundle).toStdString();
        m_client = std::make_unique<KtVoOss::OssClient>(env().oss.endpoint(), kKeyId, kSecret, kToken, cfg);
        return uploadAll(1, -1) > 0;
    }
    double uploadAll(int count, int sample) {
        const auto start = Clock::now();
        for (int i = 0; i < count; ++i) {
            auto stream = std::make_shared<std::ifstream>(QFile::encodeName(env().pictures.at(i % env().pictures.size())).toStdString(), std::ios::binary);
            auto o = m_client->PutObject(KtVoOss::PutObjectRequest(kBucket, "layer/" + std::to_string(sample) + "-" + std::to_string(i) + ".png", stream));
            if (!o.isSuccess()) return -1;
        }
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
    std::unique_ptr<KtVoOss::OssClient> m_client;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double mbps(int pictures, double seconds) {
    return pictures * double(kPictureBytes) / (1024.0 * 1024.0) / seconds;
}

void BM_PicturesClientVsCurl(benchmark::State& state) {
    if (!setUp()) {
        state.SkipWithError(env().why.c_str());
        return;
    }
    ClientSide client;
    CurlSide curl;
    LayerSide layer;
    if (!layer.open()) {
        state.SkipWithError("the layer's warm-up upload failed");
        return;
    }
    std::vector<double> layerRates;
    if (!client.open() || !curl.open()) {
        state.SkipWithError("the warm-up uploads failed");
        return;
    }
    // Both sides stored the pictures' very bytes.
    KtVoBench::agree(storedAs(client.lastKey(), env().pictures.first()), "the client's stored picture");
    KtVoBench::agree(storedAs("plain/warm-up.png", env().pictures.first()), "plain libcurl's stored picture");
    KtVoBench::agree(storedAs("layer/-1-0.png", env().pictures.first()), "the layer's stored picture");
    const int count = picturesPerSample();
    const int samples = KtVoBench::quick() ? 1 : 15;
    std::vector<double> ours, plain, ratios;
    for (auto _ : state) {
        for (int s = 0; s < samples; ++s) {
            double a = 0, b = 0;
            // ABBA: a slow spell of the machine falls on both sides alike.
            layerRates.push_back(mbps(count, layer.uploadAll(count, s)));
            if (s % 2 == 0) {
                a = client.uploadAll(count);
                b = curl.uploadAll(count, s);
            } else {
                b = curl.uploadAll(count, s);
                a = client.uploadAll(count);
            }
            if (a <= 0 || b <= 0) {
                state.SkipWithError("an upload failed");
                return;
            }
            ours.push_back(mbps(count, a));
            plain.push_back(mbps(count, b));
            ratios.push_back(ours.back() / plain.back());
        }
        state.SetIterationTime(median(ours) > 0 ? count * kPictureBytes / (median(ours) * 1048576.0) : 0);
    }
    client.close();
    state.counters["client_MBps"] = median(ours);
    state.counters["curl_MBps"] = median(plain);
    state.counters["ratio"] = median(ratios);
    std::printf("\nSummary: %d pictures of 200 KiB one at a time, %d samples in turn (load average %s)\n",
                count, samples, KtVoBench::loadAverage().c_str());
    std::printf("  client's image upload  %.1f MB/s (median; min %.1f)\n", median(ours),
                *std::min_element(ours.begin(), ours.end()));
    std::printf("  the layer alone        %.1f MB/s (context: its PutObject on one thread)\n", median(layerRates));
    std::printf("  plain libcurl          %.1f MB/s (median; min %.1f)\n", median(plain),
                *std::min_element(plain.begin(), plain.end()));
    KtVoBench::printBar("pictures, client / plain libcurl (rate, median of samples)", median(ratios), 0.9, false);
}

BENCHMARK(BM_PicturesClientVsCurl)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    KtVoBench::takeQuickFlag(argc, argv);
    // The client's files and logs go to a folder of the run's own.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    QCoreApplication app(argc, argv);
    // Messages go to a file line by line, flushed, as the client's log writes them.
    static QFile log(home.path() + QStringLiteral("/client.log"));
    log.open(QIODevice::WriteOnly | QIODevice::Append);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
        static QMutex mutex;
        QMutexLocker lock(&mutex);
        log.write(QStringLiteral("[Debug][%1]%2:%3[%4] %5\r\n")
                      .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss-z")),
                           QString::fromLatin1(context.file ? context.file : ""), QString::number(context.line),
                           QString::fromLatin1(context.function ? context.function : ""), text)
                      .toUtf8());
        log.flush();
    });
    KtVoOss::InitializeSdk();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (env().ready) {
        env().oss.stop();
        env().service.stop();
    }
    KtVoOss::ShutdownSdk();
    return KtVoBench::exitCode();
}
