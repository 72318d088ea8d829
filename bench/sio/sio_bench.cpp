// Socket.IO client benchmarks, side by side with the reference JavaScript
// client (socket.io-client under node) against the same loopback server:
//  - emit -> acknowledgement round trips, one at a time: rate and median;
//  - decode and encode of typical classroom packets (1 KB and 64 KB), ours
//    and socket.io-parser's on the same frames.
// After the table a summary gives each pair side by side with its ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "internal/packet.h"
#include "sio_client.h"
#include "sio_harness.h"
#include "sio_json.h"

using namespace KtVoSioTest;
using sio::message;

namespace {

// A user record as the classroom server sends them ("user_connect"), keys in
// the server's order (a JavaScript object's insertion order, not sorted).
void writeUserRecord(rapidjson::Writer<rapidjson::StringBuffer>& w, int i) {
    auto text = [&w](const char* key, const std::string& value) {
        w.Key(key);
        w.String(value);
    };
    auto integer = [&w](const char* key, int64_t value) {
        w.Key(key);
        w.Int64(value);
    };
    auto boolean = [&w](const char* key, bool value) {
        w.Key(key);
        w.Bool(value);
    };
    w.StartObject();
    text("userId", "u" + std::to_string(100000 + i));
    text("name", "Student " + std::to_string(i));
    text("namePinyin", "xuesheng" + std::to_string(i));
    text("avatar", "https://img.example.invalid/avatar/" + std::to_string(i) + ".png");
    text("role", "STUDENT");
    text("roleName", "student");
    text("clazz", "class-7");
    integer("order", i);
    integer("groupSeq", i % 6);
    text("groupName", "group " + std::to_string(i % 6));
    integer("coinCount", i * 3);
    boolean("online", true);
    boolean("onMic", i % 2 == 0);
    boolean("onVideo", true);
    boolean("onChat", true);
    text("sessionId", "AbCdEfGhIjKlMnOpQrSt" + std::to_string(i));
    w.Key("position");
    w.StartObject();
    integer("ts", 1700000000000LL + i);
    w.Key("x");
    w.Double(0.125 * i);
    w.EndObject();
    boolean("onRTVoice", false);
    w.Key("praiseCountMap");
    w.StartObject();
    integer("thumbUp", i % 9);
    w.EndObject();
    boolean("onHandsUp", false);
    w.EndObject();
}

// The JSON of "user_connect_chunk" with as many users as fit in about `bytes`.
std::string chunkJson(size_t bytes) {
    rapidjson::StringBuffer one;
    {
        rapidjson::Writer<rapidjson::StringBuffer> w(one);
        writeUserRecord(w, 1);
    }
    size_t n = std::max<size_t>(1, bytes / (one.GetSize() + 1));
    rapidjson::StringBuffer sb;
    rapidjson::Writer<rapidjson::StringBuffer> w(sb);
    w.StartArray();
    w.String("user_connect_chunk");
    w.StartArray();
    for (size_t i = 0; i < n; ++i) writeUserRecord(w, static_cast<int>(i));
    w.EndArray();
    w.EndArray();
    return std::string(sb.GetString(), sb.GetSize());
}

// A text frame as the server sends it: Engine.IO "4", Socket.IO "2", the event.
const std::string& frame(size_t bytes) {
    static std::string f1 = "42" + chunkJson(1024);
    static std::string f64 = "42" + chunkJson(65536);
    return bytes <= 1024 ? f1 : f64;
}

// The event's arguments, as our client hands them to a handler.
message::list chunkOf(size_t bytes) {
    sio::detail::packet_decoder d;
    sio::detail::packet p;
    std::string error;
    d.add_text(frame(bytes), 1, p, error);
    const auto& v = p.data->get_vector();
    return message::list(std::vector<message::ptr>(v.begin() + 1, v.end()));
}

// One quiet server for the whole run, echoing acknowledgements of "echo".
NodeServer& server() {
    static NodeServer* s = [] {
        auto* n = new NodeServer;
        ServerOptions o;
        o.quiet = true;
        std::string error;
        if (!n->start(o, error)) {
            std::fprintf(stderr, "server: %s\n", error.c_str());
            std::exit(1);
        }
        n->command(R"({"cmd":"ack","event":"echo","echo":true})");
        return n;
    }();
    return *s;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_RoundTrip_Ours(benchmark::State& state) {
    const size_t bytes = static_cast<size_t>(state.range(0));
    sio::set_log_sink([](sio::log_level, const std::string&) {});
    sio::client c;
    c.set_logs_quiet();
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    c.set_socket_open_listener([&](const std::string&) {
        std::lock_guard<std::mutex> l(m);
        open = true;
        cv.notify_all();
    });
    c.connect(server().url());
    {
        std::unique_lock<std::mutex> l(m);
        if (!cv.wait_for(l, std::chrono::seconds(10), [&] { return open; })) {
            state.SkipWithError("no connection");
            return;
        }
    }
    message::list payload = chunkOf(bytes);
    auto s = c.socket();
    // The flag outlives a round trip that timed out, whose late callback may still come.
    auto done = std::make_shared<bool>(false);
    auto once = [&] {
        {
            std::lock_guard<std::mutex> l(m);
            *done = false;
        }
        s->emit("echo", payload, [&m, &cv, done](const message::list&) {
            std::lock_guard<std::mutex> l(m);
            *done = true;
            cv.notify_all();
        });
        std::unique_lock<std::mutex> l(m);
        return cv.wait_for(l, std::chrono::seconds(10), [&] { return *done; });
    };
    for (int i = 0; i < 200; ++i) {  // warm up
        if (!once()) {
            state.SkipWithError("no acknowledgement within 10 s");
            c.sync_close();
            return;
        }
    }
    std::vector<double> lat;
    lat.reserve(100000);
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        if (!once()) {
            state.SkipWithError("no acknowledgement within 10 s");
            break;
        }
        lat.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["median_us"] = median(lat);
    c.sync_close();
    sio::set_log_sink(nullptr);
}

// The same loop in node with socket.io-client; reports its own figures.
void BM_RoundTrip_JsClient(benchmark::State& state) {
    const size_t bytes = static_cast<size_t>(state.range(0));
    const int count = bytes <= 1024 ? 20000 : 3000;
    std::string payloadFile = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                              "/ktvo-sio-bench-payload-" + std::to_string(bytes) + ".json";
    {
        std::string json;
        std::vector<message::binary_ptr> none;
        sio::to_json(chunkOf(bytes).at(0), json, none);
        std::ofstream(payloadFile) << json;
    }
    for (auto _ : state) {
        std::string out;
        int rc = runTool({"node", KTVO_SIO_BENCH_DIR "/js_bench.js", "rt", server().url(), std::to_string(count),
                          payloadFile},
                         &out, std::chrono::minutes(5), {"NODE_PATH=" + nodeModulesDir()});
        rapidjson::Document d;
        d.Parse(out.c_str());
        if (rc != 0 || !d.IsObject()) {
            state.SkipWithError(("js client failed: " + out).c_str());
            break;
        }
        state.SetIterationTime(d["seconds"].GetDouble());
        state.counters["rt_per_s"] = d["rtPerSec"].GetDouble();
        state.counters["median_us"] = d["medianUs"].GetDouble();
    }
    std::remove(payloadFile.c_str());
}

void BM_Decode_Ours(benchmark::State& state) {
    const std::string& f = frame(static_cast<size_t>(state.range(0)));
    sio::detail::packet_decoder d;
    // The client parses the received frame in place; each round refills one
    // buffer with it (a copy, but no allocation).
    std::string buffer;
    buffer.reserve(f.size());
    for (auto _ : state) {
        buffer.assign(f);
        sio::detail::packet p;
        std::string error;
        auto st = d.add_text(buffer, 1, p, error);
        benchmark::DoNotOptimize(st);
        benchmark::DoNotOptimize(p.data);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.size()));
    state.counters["frame_bytes"] = static_cast<double>(f.size());
}

void BM_Encode_Ours(benchmark::State& state) {
    const std::string& f = frame(static_cast<size_t>(state.range(0)));
    message::list args = chunkOf(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        std::string body, text;
        std::vector<message::binary_ptr> att;
        sio::detail::encode_event_body("user_connect_chunk", args, body, att);
        sio::detail::encode_header(sio::detail::packet_type::event, "/", att.size(), 7, text);
        text += body;
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.size()));
}

// socket.io-parser on the very same frames.
void BM_Codec_JsParser(benchmark::State& state) {
    const bool decode = state.range(1) == 0;
    const std::string& f = frame(static_cast<size_t>(state.range(0)));
    std::string file = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                       "/ktvo-sio-bench-frame-" + std::to_string(state.range(0)) + ".txt";
    std::ofstream(file) << f.substr(1);  // the Socket.IO packet, without Engine.IO's '4'
    const int count = f.size() < 4096 ? 200000 : 4000;
    for (auto _ : state) {
        std::string out;
        int rc = runTool({"node", KTVO_SIO_BENCH_DIR "/js_bench.js", decode ? "decode" : "encode", file,
                          std::to_string(count)},
                         &out, std::chrono::minutes(5), {"NODE_PATH=" + nodeModulesDir()});
        rapidjson::Document d;
        d.Parse(out.c_str());
        if (rc != 0 || !d.IsObject()) {
            state.SkipWithError(("js parser failed: " + out).c_str());
            break;
        }
        state.SetIterationTime(d["seconds"].GetDouble());
        state.SetBytesProcessed(static_cast<int64_t>(count) * static_cast<int64_t>(f.size()));
        state.counters["ops_per_s"] = count / d["seconds"].GetDouble();
    }
    std::remove(file.c_str());
}

// Keeps what the comparison needs and prints it after the usual table.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
            auto& c = m_counters[r.run_name.function_name + "/" + r.run_name.args];
            for (const auto& kv : r.counters) c[kv.first] = kv.second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printSummary() const {
        std::printf("\nSummary: ours against the JavaScript side, same loopback server, same run\n");
        for (const char* size : {"1024", "65536"}) {
            const std::string kb = std::string(size) == "1024" ? "1 KB" : "64 KB";
            const double oursRate = get("BM_RoundTrip_Ours/" + std::string(size), "items_per_second");
            const double jsRate = get("BM_RoundTrip_JsClient/" + std::string(size), "rt_per_s");
            const double oursMed = get("BM_RoundTrip_Ours/" + std::string(size), "median_us");
            const double jsMed = get("BM_RoundTrip_JsClient/" + std::string(size), "median_us");
            if (oursRate <= 0 && jsRate <= 0) continue;  // not run (filtered out)
            std::printf("  emit->ack %-5s  round trips/s: ours %10.0f  js %10.0f  ours/js %s\n", kb.c_str(),
                        oursRate, jsRate, ratio(oursRate, jsRate).c_str());
            std::printf("  emit->ack %-5s  median (us):   ours %10.1f  js %10.1f  js/ours %s\n", kb.c_str(),
                        oursMed, jsMed, ratio(jsMed, oursMed).c_str());
        }
        for (const char* op : {"Decode", "Encode"}) {
            for (const char* size : {"1024", "65536"}) {
                const std::string kb = std::string(size) == "1024" ? "1 KB" : "64 KB";
                const std::string jsKey =
                    "BM_Codec_JsParser/" + std::string(size) + (std::string(op) == "Decode" ? "/0" : "/1");
                const double ours = get("BM_" + std::string(op) + "_Ours/" + size, "bytes_per_second") / 1e6;
                const double js = get(jsKey, "bytes_per_second") / 1e6;
                if (ours <= 0 && js <= 0) continue;
                std::printf("  %s %-5s     MB/s:          ours %10.1f  js %10.1f  ours/js %s\n", op,
                            kb.c_str(), ours, js, ratio(ours, js).c_str());
            }
        }
        std::fflush(stdout);
    }

private:
    double get(const std::string& run, const std::string& counter) const {
        auto r = m_counters.find(run);
        if (r == m_counters.end()) return 0;
        auto c = r->second.find(counter);
        return c == r->second.end() ? 0 : c->second;
    }
    static std::string ratio(double a, double b) {
        if (a <= 0 || b <= 0) return "n/a";
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", a / b);
        return buf;
    }

    std::map<std::string, std::map<std::string, double>> m_counters;
};

}  // namespace

// Rates over wall-clock time: the round trip waits, the JavaScript side is
// timed by its own clock.
BENCHMARK(BM_RoundTrip_Ours)->Arg(1024)->Arg(65536)->Unit(benchmark::kMicrosecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_RoundTrip_JsClient)->Arg(1024)->Arg(65536)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Decode_Ours)->Arg(1024)->Arg(65536)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Codec_JsParser)->Args({1024, 0})->Args({65536, 0})->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Encode_Ours)->Arg(1024)->Arg(65536)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Codec_JsParser)->Args({1024, 1})->Args({65536, 1})->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary();
    benchmark::Shutdown();
    return 0;
}
