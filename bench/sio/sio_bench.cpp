// Socket.IO client benchmarks, each side by side with its peer in the same run:
//  - emit -> acknowledgement round trips, one at a time with a caller that
//    waits for each acknowledgement, against the reference JavaScript client
//    (socket.io-client under node) on the same loopback server, the two in
//    short slices taken in turn;
//  - decoding of received frames (classroom user records of 1 KB and 64 KB,
//    and a 64 KB whiteboard stroke of 1,000 points as doubles) against
//    RapidJSON's own DOM parse of the same bytes, from a separate buffer and
//    in place, all at full precision;
//  - encoding, and socket.io-parser on the same frames, for context.
// The whole set runs several rounds (--rounds=N, default 3), so the two sides
// of a pair interleave; the summary gives per pair the min and median of
// ours, of the peer and of the ratio over the rounds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <poll.h>
#include <unistd.h>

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

// A whiteboard stroke of `points` points, coordinates and pressure as doubles
// at full precision.
std::string strokeJson(int points) {
    rapidjson::StringBuffer sb;
    rapidjson::Writer<rapidjson::StringBuffer> w(sb);
    w.StartArray();
    w.String("board_draw");
    w.StartObject();
    w.Key("strokeId");
    w.String("s-20261217-0001");
    w.Key("color");
    w.String("#3366ff");
    w.Key("width");
    w.Double(2.5);
    w.Key("points");
    w.StartArray();
    uint64_t x = 88172645463325252ULL;
    auto next = [&x] {  // xorshift: the same points every run
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        return static_cast<double>(x >> 11) / 9007199254740992.0;
    };
    for (int i = 0; i < points; ++i) {
        w.StartObject();
        w.Key("x");
        w.Double(next() * 1920);
        w.Key("y");
        w.Double(next() * 1080);
        w.Key("p");
        w.Double(next());
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    w.EndArray();
    return std::string(sb.GetString(), sb.GetSize());
}

enum frame_kind { users_1k = 0, users_64k = 1, points_64k = 2 };

const char* kindName(int kind) {
    switch (kind) {
    case users_1k: return "users 1 KB";
    case users_64k: return "users 64 KB";
    default: return "points 64 KB";
    }
}

// A text frame as the server sends it: Engine.IO "4", Socket.IO "2", the event.
const std::string& frameOf(int kind) {
    static std::string f1 = "42" + chunkJson(1024);
    static std::string f64 = "42" + chunkJson(65536);
    static std::string fp = "42" + strokeJson(1000);
    return kind == users_1k ? f1 : (kind == users_64k ? f64 : fp);
}

const std::string& frame(size_t bytes) { return frameOf(bytes <= 1024 ? users_1k : users_64k); }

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

// The q-quantile (0.5: the median) of a sample.
double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

// Our client, connected to the bench server, one emit -> ack at a time with
// a caller that waits for each acknowledgement.
class OurRoundTrips {
public:
    OurRoundTrips() { sio::set_log_sink([](sio::log_level, const std::string&) {}); }
    ~OurRoundTrips() {
        m_client.sync_close();
        sio::set_log_sink(nullptr);
    }

    bool open(size_t bytes) {
        m_payload = chunkOf(bytes);
        m_client.set_logs_quiet();
        m_client.set_socket_open_listener([this](const std::string&) {
            std::lock_guard<std::mutex> l(m_mutex);
            m_open = true;
            m_cv.notify_all();
        });
        m_client.connect(server().url());
        std::unique_lock<std::mutex> l(m_mutex);
        return m_cv.wait_for(l, std::chrono::seconds(10), [&] { return m_open; });
    }

    bool once() {
        {
            std::lock_guard<std::mutex> l(m_mutex);
            *m_done = false;
        }
        m_client.socket()->emit("echo", m_payload, [this, done = m_done](const message::list&) {
            {
                std::lock_guard<std::mutex> l(m_mutex);
                *done = true;
            }
            // As the classroom's waiting caller: notified after the unlock, the
            // woken caller does not block again on the callback's lock.
            m_cv.notify_all();
        });
        std::unique_lock<std::mutex> l(m_mutex);
        return m_cv.wait_for(l, std::chrono::seconds(10), [&] { return *m_done; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_open = false;
    // Outlives a round trip that timed out, whose late callback may still come.
    std::shared_ptr<bool> m_done = std::make_shared<bool>(false);
    message::list m_payload;
    sio::client m_client;  // last: closed before the rest goes
};

// The reference JavaScript client (socket.io-client under node) as one
// long-lived process, driven a slice at a time over its stdin: its JIT and
// its link stay warm between slices.
class JsRoundTrips {
public:
    ~JsRoundTrips() {
        if (m_in >= 0) {
            (void)!::write(m_in, "\n", 1);
            ::close(m_in);
        }
        if (m_pid > 0) waitChild(m_pid, std::chrono::seconds(5));
        if (m_out >= 0) ::close(m_out);
        if (!m_payloadFile.empty()) std::remove(m_payloadFile.c_str());
    }

    bool start(size_t bytes, std::string& error) {
        m_payloadFile = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                        "/ktvo-sio-bench-payload-" + std::to_string(::getpid()) + "-" + std::to_string(bytes) +
                        ".json";
        {
            std::string json;
            std::vector<message::binary_ptr> none;
            sio::to_json(chunkOf(bytes).at(0), json, none);
            std::ofstream(m_payloadFile) << json;
        }
        m_pid = spawnPiped({"node", KTVO_SIO_BENCH_DIR "/js_bench.js", "rtslices", server().url(), m_payloadFile},
                           {"NODE_PATH=" + nodeModulesDir()}, m_in, m_out, error);
        if (m_pid < 0) return false;
        std::string line;
        if (!readLine(line, std::chrono::seconds(30)) || line.find("\"ready\"") == std::string::npos) {
            error = "js client did not connect: " + line;
            return false;
        }
        return true;
    }

    // Runs `count` round trips; adds their latencies (us) to `lat`.
    bool slice(int count, double& seconds, std::vector<double>& lat, std::string& error) {
        const std::string ask = std::to_string(count) + "\n";
        if (::write(m_in, ask.data(), ask.size()) != static_cast<ssize_t>(ask.size())) {
            error = std::string("write: ") + std::strerror(errno);
            return false;
        }
        std::string line;
        if (!readLine(line, std::chrono::minutes(2))) {
            error = "js client gave no answer";
            return false;
        }
        rapidjson::Document d;
        d.Parse(line.c_str());
        if (!d.IsObject() || !d.HasMember("seconds") || !d["seconds"].IsNumber() || !d.HasMember("lat") ||
            !d["lat"].IsArray()) {
            error = "js client: " + line.substr(0, 200);
            return false;
        }
        seconds = d["seconds"].GetDouble();
        for (const auto& v : d["lat"].GetArray())
            if (v.IsNumber()) lat.push_back(v.GetDouble());
        return true;
    }

private:

    bool readLine(std::string& line, std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            const auto nl = m_buf.find('\n');
            if (nl != std::string::npos) {
                line = m_buf.substr(0, nl);
                m_buf.erase(0, nl + 1);
                return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{m_out, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char chunk[65536];
            const ssize_t n = ::read(m_out, chunk, sizeof chunk);
            if (n <= 0) {
                line = m_buf;
                return false;
            }
            m_buf.append(chunk, static_cast<size_t>(n));
        }
    }

    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    std::string m_buf;
    std::string m_payloadFile;
};

// Emit -> ack round trips of ours and of the JavaScript client on the same
// server, in short slices taken in turn (ABBA), so that a slow spell of the
// machine falls on both sides alike: 40 slices of about 80 ms, since a busy
// spell of a few hundred milliseconds is what moves the 99th percentile.
void BM_RoundTrip_Paired(benchmark::State& state) {
    const size_t bytes = static_cast<size_t>(state.range(0));
    const int slices = 40;
    const int perSlice = bytes <= 1024 ? 500 : 50;
    OurRoundTrips ours;
    if (!ours.open(bytes)) {
        state.SkipWithError("no connection");
        return;
    }
    for (int i = 0; i < 200; ++i) {  // warm up
        if (!ours.once()) {
            state.SkipWithError("no acknowledgement within 10 s");
            return;
        }
    }
    JsRoundTrips js;
    std::string error;
    if (!js.start(bytes, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<double> ourLat, jsLat;
    ourLat.reserve(static_cast<size_t>(slices * perSlice));
    jsLat.reserve(static_cast<size_t>(slices * perSlice));
    double ourSeconds = 0, jsSeconds = 0;
    auto runOurs = [&] {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < perSlice; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            if (!ours.once()) return false;
            ourLat.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        }
        ourSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return true;
    };
    auto runJs = [&] {
        double seconds = 0;
        if (!js.slice(perSlice, seconds, jsLat, error)) return false;
        jsSeconds += seconds;
        return true;
    };
    for (auto _ : state) {
        for (int s = 0; s < slices; ++s) {
            const bool oursFirst = s % 2 == 0;
            if (!(oursFirst ? runOurs() : runJs()) || !(oursFirst ? runJs() : runOurs())) {
                state.SkipWithError(error.empty() ? "no acknowledgement within 10 s" : error.c_str());
                return;
            }
        }
    }
    const double n = static_cast<double>(slices) * perSlice;
    state.counters["ours_rt_per_s"] = n / ourSeconds;
    state.counters["js_rt_per_s"] = n / jsSeconds;
    for (const char* q : {"median", "p90", "p99"}) {
        const double f = std::strcmp(q, "median") == 0 ? 0.5 : std::strcmp(q, "p90") == 0 ? 0.9 : 0.99;
        state.counters[std::string("ours_") + q + "_us"] = quantile(ourLat, f);
        state.counters[std::string("js_") + q + "_us"] = quantile(jsLat, f);
    }
}

// Our decoder against RapidJSON's own DOM parse of the same JSON, from a
// separate buffer and in place (both at full precision, as ours), in slices
// of about 20 ms taken in turn, the order turning each slice.
void BM_Decode_Paired(benchmark::State& state) {
    const std::string& f = frameOf(static_cast<int>(state.range(0)));
    sio::detail::packet_decoder d;
    // The client parses the received frame in place; each time refills one
    // buffer with it (a copy, but no allocation). The in-place peer does the same.
    std::string buffer;
    buffer.reserve(f.size());
    std::string error;
    auto ours = [&] {
        buffer.assign(f);
        sio::detail::packet p;
        if (d.add_text(buffer, 1, p, error) != sio::detail::packet_decoder::status::complete) return false;
        benchmark::DoNotOptimize(p.data);
        return true;
    };
    auto dom = [&] {
        rapidjson::Document doc;
        doc.Parse<rapidjson::kParseFullPrecisionFlag>(f.data() + 2, f.size() - 2);
        if (doc.HasParseError()) {
            error = "rapidjson parse failed";
            return false;
        }
        benchmark::DoNotOptimize(doc.Size());
        return true;
    };
    auto insitu = [&] {
        buffer.assign(f);
        rapidjson::Document doc;
        doc.ParseInsitu<rapidjson::kParseFullPrecisionFlag>(&buffer[2]);
        if (doc.HasParseError()) {
            error = "rapidjson in-place parse failed";
            return false;
        }
        benchmark::DoNotOptimize(doc.Size());
        return true;
    };
    using clock = std::chrono::steady_clock;
    auto timed = [](int count, const auto& one, double& seconds) {
        const auto start = clock::now();
        for (int i = 0; i < count; ++i)
            if (!one()) return false;
        seconds += std::chrono::duration<double>(clock::now() - start).count();
        return true;
    };
    double probe = 0;
    if (!timed(50, ours, probe)) {
        state.SkipWithError(("decode failed: " + error).c_str());
        return;
    }
    const int perSlice = std::max(1, static_cast<int>(0.02 / (probe / 50)));
    const int slices = 42;
    double ourSeconds = 0, domSeconds = 0, insituSeconds = 0;
    for (auto _ : state) {
        for (int s = 0; s < slices; ++s) {
            bool ok = true;
            for (int k = 0; k < 3 && ok; ++k) {
                switch ((s + k) % 3) {
                case 0: ok = timed(perSlice, ours, ourSeconds); break;
                case 1: ok = timed(perSlice, dom, domSeconds); break;
                default: ok = timed(perSlice, insitu, insituSeconds); break;
                }
            }
            if (!ok) {
                state.SkipWithError(("decode failed: " + error).c_str());
                return;
            }
        }
    }
    const double bytes = static_cast<double>(slices) * perSlice * static_cast<double>(f.size());
    state.counters["ours_bytes_per_second"] = bytes / ourSeconds;
    state.counters["dom_bytes_per_second"] = bytes / domSeconds;
    state.counters["insitu_bytes_per_second"] = bytes / insituSeconds;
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

// Keeps what the comparisons need, round by round, and prints them after
// the usual tables.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
            auto& c = m_rounds[r.run_name.function_name + "/" + r.run_name.args];
            std::map<std::string, double> one;
            for (const auto& kv : r.counters) one[kv.first] = kv.second.value;
            c.push_back(one);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printSummary(int rounds) const {
        std::printf("\nSummary over %d round(s), min / median; ratio per round, then its min / median\n", rounds);
        for (const char* size : {"1024", "65536"}) {
            const std::string kb = std::string(size) == "1024" ? "1 KB" : "64 KB";
            const std::string run = "BM_RoundTrip_Paired/" + std::string(size);
            line("emit->ack " + kb + " round trips/s", run, "ours_rt_per_s", "js client", run, "js_rt_per_s", false);
            for (const char* q : {"median", "p90", "p99"})
                line("emit->ack " + kb + " " + q + " us", run, std::string("ours_") + q + "_us", "js client", run,
                     std::string("js_") + q + "_us", true);
        }
        for (int kind : {users_1k, users_64k, points_64k}) {
            const std::string k = std::to_string(kind);
            line(std::string("decode ") + kindName(kind) + " MB/s", "BM_Decode_Paired/" + k, "ours_bytes_per_second",
                 "rapidjson dom", "BM_Decode_Paired/" + k, "dom_bytes_per_second", false, 1e-6);
            line(std::string("decode ") + kindName(kind) + " MB/s", "BM_Decode_Paired/" + k, "ours_bytes_per_second",
                 "rapidjson in place", "BM_Decode_Paired/" + k, "insitu_bytes_per_second", false, 1e-6);
        }
        for (const char* size : {"1024", "65536"}) {
            const std::string kb = std::string(size) == "1024" ? "1 KB" : "64 KB";
            line("decode users " + kb + " MB/s",
                 "BM_Decode_Paired/" + std::to_string(std::string(size) == "1024" ? users_1k : users_64k),
                 "ours_bytes_per_second", "socket.io-parser", "BM_Codec_JsParser/" + std::string(size) + "/0",
                 "bytes_per_second", false, 1e-6);
            line("encode users " + kb + " MB/s", "BM_Encode_Ours/" + std::string(size), "bytes_per_second",
                 "socket.io-parser", "BM_Codec_JsParser/" + std::string(size) + "/1", "bytes_per_second", false, 1e-6);
        }
        std::fflush(stdout);
    }

private:
    std::vector<double> values(const std::string& run, const std::string& counter) const {
        std::vector<double> out;
        auto r = m_rounds.find(run);
        if (r == m_rounds.end()) return out;
        for (const auto& round : r->second) {
            auto c = round.find(counter);
            if (c != round.end()) out.push_back(c->second);
        }
        return out;
    }

    static std::string minMed(std::vector<double> v, double scale) {
        if (v.empty()) return "n/a";
        std::sort(v.begin(), v.end());
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.1f / %.1f", v.front() * scale, v[v.size() / 2] * scale);
        return buf;
    }

    // One pair: ours against the peer; with `lowerIsBetter` the ratio is
    // peer / ours, so that above 1 is always ours ahead.
    void line(const std::string& what, const std::string& ours, const std::string& oursCounter,
              const std::string& peerName, const std::string& peer, const std::string& peerCounter,
              bool lowerIsBetter, double scale = 1) const {
        const auto a = values(ours, oursCounter);
        const auto b = values(peer, peerCounter);
        if (a.empty() && b.empty()) return;  // not run (filtered out)
        std::vector<double> ratios;
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            if (a[i] > 0 && b[i] > 0) ratios.push_back(lowerIsBetter ? b[i] / a[i] : a[i] / b[i]);
        std::string r = "n/a";
        if (!ratios.empty()) {
            std::sort(ratios.begin(), ratios.end());
            char buf[48];
            std::snprintf(buf, sizeof buf, "%.2f / %.2f", ratios.front(), ratios[ratios.size() / 2]);
            r = buf;
        }
        std::printf("  %-30s ours %-22s %-16s %-22s ratio %s\n", what.c_str(), minMed(a, scale).c_str(),
                    peerName.c_str(), minMed(b, scale).c_str(), r.c_str());
    }

    std::map<std::string, std::vector<std::map<std::string, double>>> m_rounds;
};

}  // namespace

// Rates over wall-clock time: the round trip waits, the JavaScript side is
// timed by its own clock. Each pair runs side by side.
BENCHMARK(BM_RoundTrip_Paired)->Arg(1024)->Arg(65536)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Decode_Paired)->Arg(users_1k)->Arg(users_64k)->Arg(points_64k)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Codec_JsParser)->Args({1024, 0})->Args({65536, 0})->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Encode_Ours)->Arg(1024)->Arg(65536)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Codec_JsParser)->Args({1024, 1})->Args({65536, 1})->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1);

int main(int argc, char** argv) {
    // Our own flag first: the number of rounds of the whole set.
    int rounds = 3;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            rounds = std::max(1, std::atoi(argv[i] + 9));
        else
            args.push_back(argv[i]);
    }
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
    SummaryReporter reporter;
    for (int r = 0; r < rounds; ++r) {
        std::printf("\n== round %d of %d\n", r + 1, rounds);
        benchmark::RunSpecifiedBenchmarks(&reporter);
    }
    reporter.printSummary(rounds);
    benchmark::Shutdown();
    return 0;
}
