// Socket.IO client benchmarks, each side by side with its peer in the same run:
//  - emit -> acknowledgement round trips, one at a time with a caller that
//    waits for each acknowledgement, against the reference JavaScript client
//    (socket.io-client under node) on the same loopback server, the two in
//    short slices taken in turn;
//  - decoding of received frames of 1 KB and 64 KB against RapidJSON's own
//    DOM parse of the same bytes, from a separate buffer and in place, all at
//    full precision. The frames hold records of several shapes: classroom
//    user records, records nesting several maps of unsorted keys, records of
//    Chinese text, and a stream of user, group and answer records mixed; and
//    a 64 KB whiteboard stroke of 1,000 points as doubles. Bar: ours at least
//    0.6x the in-place parse on every shape at both sizes;
//  - encoding, and socket.io-parser on the same frames, for context.
// Before any timing every pair is checked to give the same result (the same
// tree, the same acknowledgement, the same encoded value); a disagreement
// ends the run with exit code 1. The whole set runs several rounds
// (--rounds=N, default 3), so the two sides of a pair interleave; the summary
// gives per pair the min and median of ours, of the peer and of the ratio
// over the rounds, and each bar with whether it was met. --quick runs one
// short round of each case (the checks in full).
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

#include "benchcommon.h"
#include "internal/packet.h"
#include "sio_client.h"
#include "sio_harness.h"
#include "sio_json.h"

using namespace KtVoSioTest;
using sio::message;

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Small helpers over the writer, in the server's key order.
struct Record {
    Writer& w;
    void text(const char* key, const std::string& value) {
        w.Key(key);
        w.String(value);
    }
    void integer(const char* key, int64_t value) {
        w.Key(key);
        w.Int64(value);
    }
    void boolean(const char* key, bool value) {
        w.Key(key);
        w.Bool(value);
    }
    void real(const char* key, double value) {
        w.Key(key);
        w.Double(value);
    }
    void open(const char* key) {
        w.Key(key);
        w.StartObject();
    }
    void close() { w.EndObject(); }
};

// A user record as the classroom server sends them ("user_connect"), keys in
// the server's order (a JavaScript object's insertion order, not sorted).
void writeUserRecord(Writer& w, int i) {
    Record r{w};
    w.StartObject();
    r.text("userId", "u" + std::to_string(100000 + i));
    r.text("name", "Student " + std::to_string(i));
    r.text("namePinyin", "xuesheng" + std::to_string(i));
    r.text("avatar", "https://img.example.invalid/avatar/" + std::to_string(i) + ".png");
    r.text("role", "STUDENT");
    r.text("roleName", "student");
    r.text("clazz", "class-7");
    r.integer("order", i);
    r.integer("groupSeq", i % 6);
    r.text("groupName", "group " + std::to_string(i % 6));
    r.integer("coinCount", i * 3);
    r.boolean("online", true);
    r.boolean("onMic", i % 2 == 0);
    r.boolean("onVideo", true);
    r.boolean("onChat", true);
    r.text("sessionId", "AbCdEfGhIjKlMnOpQrSt" + std::to_string(i));
    r.open("position");
    r.integer("ts", 1700000000000LL + i);
    r.real("x", 0.125 * i);
    r.close();
    r.boolean("onRTVoice", false);
    r.open("praiseCountMap");
    r.integer("thumbUp", i % 9);
    r.integer("flower", i % 4);
    r.integer("heart", i % 5);
    r.close();
    r.boolean("onHandsUp", false);
    w.EndObject();
}

// A user record nesting several maps of unsorted keys, one inside another.
void writeNestedRecord(Writer& w, int i) {
    Record r{w};
    w.StartObject();
    r.text("userId", "u" + std::to_string(200000 + i));
    r.text("name", "Student " + std::to_string(i));
    r.open("device");
    r.boolean("mic", true);
    r.boolean("camera", i % 3 != 0);
    r.text("os", "Windows 10");
    r.open("network");
    r.integer("rtt", 20 + i % 50);
    r.real("loss", 0.01 * (i % 7));
    r.text("kind", i % 2 ? "wifi" : "ethernet");
    r.close();
    r.close();
    r.open("stage");
    r.boolean("onStage", i % 4 == 0);
    r.integer("seat", i % 8);
    r.integer("since", 1700000000000LL + i);
    r.close();
    r.open("medal");
    r.text("name", "star");
    r.integer("level", i % 3);
    r.open("frame");
    r.text("url", "https://img.example.invalid/frame/" + std::to_string(i % 5) + ".png");
    r.integer("expire", 1800000000000LL);
    r.close();
    r.close();
    r.open("praiseCountMap");
    r.integer("thumbUp", i % 9);
    r.integer("flower", i % 4);
    r.integer("heart", i % 5);
    r.close();
    r.open("position");
    r.integer("ts", 1700000000000LL + i);
    r.real("y", 0.25 * i);
    r.real("x", 0.125 * i);
    r.close();
    r.boolean("online", true);
    w.EndObject();
}

// A user record of Chinese text: names, class and a signature.
void writeCjkRecord(Writer& w, int i) {
    static const char* const kFamily[] = {"张", "王", "李", "赵", "刘", "陈"};
    Record r{w};
    w.StartObject();
    r.text("userId", "u" + std::to_string(300000 + i));
    r.text("name", std::string(kFamily[i % 6]) + "小明" + std::to_string(i));
    r.text("nickname", "学习小能手");
    r.text("className", "三年级二班");
    r.text("groupName", "第" + std::to_string(i % 6 + 1) + "组");
    r.text("signature", "好好学习，天天向上！今天也要认真听讲，积极回答问题。");
    r.text("role", "STUDENT");
    r.integer("coinCount", i * 3);
    r.open("praiseCountMap");
    r.integer("thumbUp", i % 9);
    r.integer("flower", i % 4);
    r.close();
    r.open("tutor");
    r.text("userId", "t" + std::to_string(i % 4));
    r.text("name", "辅导老师" + std::to_string(i % 4));
    r.close();
    r.boolean("online", i % 5 != 0);
    w.EndObject();
}

// A group record of the same stream: its members' ids and its leader.
void writeGroupRecord(Writer& w, int i) {
    Record r{w};
    w.StartObject();
    r.integer("seq", i);
    r.text("name", "第" + std::to_string(i + 1) + "组");
    r.text("aliasName", "team " + std::to_string(i));
    w.Key("students");
    w.StartArray();
    for (int k = 0; k < 6; ++k) w.String("u" + std::to_string(100000 + i * 6 + k));
    w.EndArray();
    r.open("leader");
    r.text("userId", "u" + std::to_string(100000 + i * 6));
    r.text("name", "Student " + std::to_string(i * 6));
    r.close();
    r.open("score");
    r.integer("total", i * 10);
    r.integer("today", i);
    r.close();
    w.EndObject();
}

// An answer record of the same stream: the options chosen and the result.
void writeAnswerRecord(Writer& w, int i) {
    Record r{w};
    w.StartObject();
    r.text("questionId", "q-" + std::to_string(i % 10));
    r.text("userId", "u" + std::to_string(100000 + i));
    w.Key("options");
    w.StartArray();
    w.String("A");
    if (i % 2) w.String("C");
    w.EndArray();
    r.open("result");
    r.boolean("right", i % 3 == 0);
    r.integer("costMs", 1500 + i * 7);
    r.integer("rank", i % 40);
    r.close();
    r.integer("submitAt", 1700000000000LL + i);
    w.EndObject();
}

enum shape_kind { users = 0, nested = 1, cjk = 2, mixed = 3, points = 4 };

const char* shapeName(int kind) {
    switch (kind) {
    case users: return "users";
    case nested: return "nested maps";
    case cjk: return "CJK users";
    case mixed: return "mixed records";
    default: return "points";
    }
}

// Record i of a stream of the shape.
void writeRecord(Writer& w, int kind, int i) {
    switch (kind) {
    case nested: writeNestedRecord(w, i); break;
    case cjk: writeCjkRecord(w, i); break;
    case mixed:
        if (i % 3 == 0) writeUserRecord(w, i);
        else if (i % 3 == 1) writeGroupRecord(w, i);
        else writeAnswerRecord(w, i);
        break;
    default: writeUserRecord(w, i); break;
    }
}

// The JSON of "user_connect_chunk" with as many records of the shape as fit
// in about `bytes` (at least one).
std::string chunkJson(int kind, size_t bytes) {
    rapidjson::StringBuffer sb;
    Writer w(sb);
    w.StartArray();
    w.String("user_connect_chunk");
    w.StartArray();
    for (int i = 0;; ++i) {
        const size_t before = sb.GetSize();
        writeRecord(w, kind, i);
        // The next record would pass the size: this one ends the chunk.
        if (sb.GetSize() + (sb.GetSize() - before) > bytes) break;
    }
    w.EndArray();
    w.EndArray();
    return std::string(sb.GetString(), sb.GetSize());
}

// A whiteboard stroke of `points` points, coordinates and pressure as doubles
// at full precision.
std::string strokeJson(int points) {
    rapidjson::StringBuffer sb;
    Writer w(sb);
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

// A text frame as the server sends it: Engine.IO "4", Socket.IO "2", the event.
const std::string& frameOf(int kind, size_t bytes) {
    static std::map<std::pair<int, size_t>, std::string> frames;
    auto it = frames.find({kind, bytes});
    if (it == frames.end())
        it = frames.emplace(std::make_pair(kind, bytes),
                            "42" + (kind == points ? strokeJson(1000) : chunkJson(kind, bytes)))
                 .first;
    return it->second;
}

const std::string& frame(size_t bytes) { return frameOf(users, bytes <= 1024 ? 1024 : 65536); }

// The decode cases: every record shape at 1 KB and 64 KB, and the stroke.
const std::vector<std::pair<int, size_t>>& decodeCases() {
    static const std::vector<std::pair<int, size_t>> cases = [] {
        std::vector<std::pair<int, size_t>> c;
        for (int kind : {users, nested, cjk, mixed})
            for (size_t bytes : {size_t(1024), size_t(65536)}) c.push_back({kind, bytes});
        c.push_back({points, 65536});
        return c;
    }();
    return cases;
}

const char* sizeName(size_t bytes) { return bytes <= 1024 ? "1 KB" : "64 KB"; }

// The event's arguments, as our client hands them to a handler.
message::list chunkOf(size_t bytes) {
    sio::detail::packet_decoder d;
    sio::detail::packet p;
    std::string error;
    d.add_text(frame(bytes), 1, p, error);
    const auto& v = p.data->get_vector();
    return message::list(std::vector<message::ptr>(v.begin() + 1, v.end()));
}

// ---- Same results on both sides ------------------------------------------

using KtVoBench::disagree;

// Whether our tree holds what RapidJSON's DOM holds: the same members (ours
// sorted, each key once), the same strings, integers and doubles bit for bit.
// With `looseNumbers` a number only has to have the same value: JavaScript
// writes 0.0 as 0.
bool sameValue(const message::ptr& m, const rapidjson::Value& v, std::string& where, bool looseNumbers = false) {
    if (!m) return where = "a null message", false;
    if (looseNumbers && v.IsNumber() &&
        (m->get_flag() == message::flag_integer || m->get_flag() == message::flag_double)) {
        const double a = v.GetDouble();
        const double b = m->get_flag() == message::flag_integer ? double(m->get_int()) : m->get_double();
        return a == b || (where = " number", false);
    }
    switch (m->get_flag()) {
    case message::flag_null: return v.IsNull() || (where = "null", false);
    case message::flag_boolean:
        return (v.IsBool() && v.GetBool() == m->get_bool()) || (where = "boolean", false);
    case message::flag_integer:
        return (v.IsInt64() && v.GetInt64() == m->get_int()) || (where = "integer", false);
    case message::flag_double:
        if (!v.IsDouble()) return where = "double", false;
        {
            const double a = v.GetDouble(), b = m->get_double();
            return std::memcmp(&a, &b, sizeof a) == 0 || (where = "double value", false);
        }
    case message::flag_string:
        return (v.IsString() && std::string(v.GetString(), v.GetStringLength()) == m->get_string()) ||
               (where = "string " + m->get_string(), false);
    case message::flag_array: {
        const auto& items = m->get_vector();
        if (!v.IsArray() || v.Size() != items.size()) return where = "array size", false;
        for (rapidjson::SizeType i = 0; i < v.Size(); ++i)
            if (!sameValue(items[i], v[i], where, looseNumbers)) return where = "[" + std::to_string(i) + "]" + where, false;
        return true;
    }
    case message::flag_object: {
        const auto& map = m->get_map();
        if (!v.IsObject() || v.MemberCount() != map.size()) return where = "member count", false;
        for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
            const std::string key(it->name.GetString(), it->name.GetStringLength());
            auto found = map.find(key);
            if (found == map.end()) return where = "no member " + key, false;
            if (!sameValue(found->second, it->value, where, looseNumbers)) return where = "." + key + where, false;
        }
        return true;
    }
    default: return where = "binary", false;
    }
}

// Our decode of a frame against both RapidJSON parses of it.
void checkDecode(int kind, size_t bytes) {
    const std::string& f = frameOf(kind, bytes);
    sio::detail::packet_decoder d;
    sio::detail::packet p;
    std::string error;
    std::string buffer = f;
    const std::string what = std::string("decode ") + shapeName(kind) + " " + std::to_string(bytes);
    if (d.add_text(buffer, 1, p, error) != sio::detail::packet_decoder::status::complete)
        return disagree(what + ": ours failed: " + error);
    rapidjson::Document dom;
    dom.Parse<rapidjson::kParseFullPrecisionFlag>(f.data() + 2, f.size() - 2);
    std::string insituText = f;
    rapidjson::Document insitu;
    insitu.ParseInsitu<rapidjson::kParseFullPrecisionFlag>(&insituText[2]);
    std::string where;
    if (dom.HasParseError() || !sameValue(p.data, dom, where)) disagree(what + " vs the DOM parse at " + where);
    if (insitu.HasParseError() || !sameValue(p.data, insitu, where))
        disagree(what + " vs the in-place parse at " + where);
}

// A JSON text against our tree. The JavaScript side's numbers (and what
// came back through it) count by value alone.
void checkJsonText(const std::string& what, const std::string& json, const message::ptr& ours,
                   bool looseNumbers = false) {
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseFullPrecisionFlag>(json.c_str());
    std::string where;
    if (doc.HasParseError()) return disagree(what + ": not JSON: " + json.substr(0, 120));
    if (!sameValue(ours, doc, where, looseNumbers)) disagree(what + " at " + where);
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
        m_client.socket()->emit("echo", m_payload, [this, done = m_done](const message::list& ack) {
            {
                std::lock_guard<std::mutex> l(m_mutex);
                *done = true;
                m_ack = ack.size() > 0 ? ack.at(0) : message::ptr();
            }
            // As the classroom's waiting caller: notified after the unlock, the
            // woken caller does not block again on the callback's lock.
            m_cv.notify_all();
        });
        std::unique_lock<std::mutex> l(m_mutex);
        return m_cv.wait_for(l, std::chrono::seconds(10), [&] { return *m_done; });
    }

    // The last acknowledgement's first argument and what was sent.
    message::ptr lastAck() {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_ack;
    }
    const message::ptr& payload() const { return m_payload.at(0); }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_open = false;
    message::ptr m_ack;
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
        m_ready = line;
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

    // The JSON of the warm-up's last acknowledgement, from the line that
    // said the client was ready ({"ready":true,"ack":...}).
    std::string ackJson() const {
        rapidjson::Document d;
        d.Parse(m_ready.c_str());
        if (!d.IsObject() || !d.HasMember("ack")) return std::string();
        rapidjson::StringBuffer sb;
        rapidjson::Writer<rapidjson::StringBuffer> w(sb);
        d["ack"].Accept(w);
        return std::string(sb.GetString(), sb.GetSize());
    }

private:
    std::string m_ready;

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
    const int slices = KtVoBench::quick() ? 2 : 40;
    const int perSlice = KtVoBench::quick() ? 5 : bytes <= 1024 ? 500 : 50;
    OurRoundTrips ours;
    if (!ours.open(bytes)) {
        state.SkipWithError("no connection");
        return;
    }
    for (int i = 0; i < (KtVoBench::quick() ? 5 : 200); ++i) {  // warm up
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
    // Both clients got back what they sent.
    const std::string what = "emit->ack " + std::to_string(bytes);
    std::string sent;
    std::vector<message::binary_ptr> none;
    sio::to_json(ours.payload(), sent, none);
    const message::ptr ack = ours.lastAck();
    if (ack)
        checkJsonText(what + ": our acknowledgement", sent, ack, true);
    else
        disagree(what + ": no acknowledgement of ours");
    checkJsonText(what + ": the js client's acknowledgement", js.ackJson(), ours.payload(), true);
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
    const std::string& f = frameOf(static_cast<int>(state.range(0)), static_cast<size_t>(state.range(1)));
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
    const int perSlice = KtVoBench::quick() ? 2 : std::max(1, static_cast<int>(0.02 / (probe / 50)));
    const int slices = KtVoBench::quick() ? 3 : 42;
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
    {
        // What it writes reads back as what it was given.
        std::string body;
        std::vector<message::binary_ptr> att;
        sio::detail::encode_event_body("user_connect_chunk", args, body, att);
        checkJsonText("encode users " + std::to_string(state.range(0)) + ": ours", body,
                      args.to_array_message("user_connect_chunk"));
    }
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
                       "/ktvo-sio-bench-frame-" + std::to_string(::getpid()) + "-" +
                       std::to_string(state.range(0)) + ".txt";
    std::ofstream(file) << f.substr(1);  // the Socket.IO packet, without Engine.IO's '4'
    const int count = KtVoBench::quick() ? 20 : f.size() < 4096 ? 200000 : 4000;
    // The tree every side must come to: ours, decoded from the same frame.
    sio::detail::packet_decoder decoder;
    sio::detail::packet ours;
    std::string error;
    std::string buffer = f;
    decoder.add_text(buffer, 1, ours, error);
    for (auto _ : state) {
        std::string out;
        int rc = runTool({"node", KTVO_SIO_BENCH_DIR "/js_bench.js", decode ? "decode" : "encode", file,
                          std::to_string(count)},
                         &out, std::chrono::minutes(5), {"NODE_PATH=" + nodeModulesDir()});
        rapidjson::Document d;
        d.Parse(out.c_str());
        if (rc != 0 || !d.IsObject()) {
            state.SkipWithError(("js parser failed: " + out.substr(0, 300)).c_str());
            break;
        }
        if (d.HasMember("result") && d["result"].IsString()) {
            // The decoded packet's data, or the encoded packet after its type digit.
            std::string result = d["result"].GetString();
            if (!decode) result = result.substr(std::min(result.size(), result.find('[')));
            checkJsonText(std::string("socket.io-parser ") + (decode ? "decode " : "encode ") +
                              std::to_string(state.range(0)),
                          result, ours.data, true);
        } else {
            disagree("socket.io-parser gave no result");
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
        m_bars.clear();
        std::printf("\nSummary over %d round(s), min / median; ratio per round, then its min / median\n", rounds);
        for (const char* size : {"1024", "65536"}) {
            const std::string kb = std::string(size) == "1024" ? "1 KB" : "64 KB";
            const std::string run = "BM_RoundTrip_Paired/" + std::string(size);
            line("emit->ack " + kb + " round trips/s", run, "ours_rt_per_s", "js client", run, "js_rt_per_s", false);
            for (const char* q : {"median", "p90", "p99"})
                line("emit->ack " + kb + " " + q + " us", run, std::string("ours_") + q + "_us", "js client", run,
                     std::string("js_") + q + "_us", true);
        }
        for (const auto& c : decodeCases()) {
            const std::string run = "BM_Decode_Paired/" + std::to_string(c.first) + "/" + std::to_string(c.second);
            const std::string what = std::string("decode ") + shapeName(c.first) + " " + sizeName(c.second) + " MB/s";
            line(what, run, "ours_bytes_per_second", "rapidjson dom", run, "dom_bytes_per_second", false, 1e-6);
            const double r = line(what, run, "ours_bytes_per_second", "rapidjson in place", run,
                                  "insitu_bytes_per_second", false, 1e-6);
            if (r > 0) m_bars.push_back({std::string("decode ") + shapeName(c.first) + " " + sizeName(c.second) +
                                             " vs rapidjson in place", r});
        }
        for (const char* size : {"1024", "65536"}) {
            const std::string kb = std::string(size) == "1024" ? "1 KB" : "64 KB";
            line("decode users " + kb + " MB/s", "BM_Decode_Paired/0/" + std::string(size),
                 "ours_bytes_per_second", "socket.io-parser", "BM_Codec_JsParser/" + std::string(size) + "/0",
                 "bytes_per_second", false, 1e-6);
            line("encode users " + kb + " MB/s", "BM_Encode_Ours/" + std::string(size), "bytes_per_second",
                 "socket.io-parser", "BM_Codec_JsParser/" + std::string(size) + "/1", "bytes_per_second", false, 1e-6);
        }
        // The bar: the median ratio of each decode shape and size.
        std::printf("\nBars (median ratio over the rounds; load average %s)\n", KtVoBench::loadAverage().c_str());
        for (const auto& bar : m_bars) KtVoBench::printBar(bar.first, bar.second, 0.6, false);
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
    // Returns the median ratio, 0 when there is none.
    double line(const std::string& what, const std::string& ours, const std::string& oursCounter,
                const std::string& peerName, const std::string& peer, const std::string& peerCounter,
                bool lowerIsBetter, double scale = 1) const {
        const auto a = values(ours, oursCounter);
        const auto b = values(peer, peerCounter);
        if (a.empty() && b.empty()) return 0;  // not run (filtered out)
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
        std::printf("  %-34s ours %-22s %-18s %-22s ratio %s\n", what.c_str(), minMed(a, scale).c_str(),
                    peerName.c_str(), minMed(b, scale).c_str(), r.c_str());
        return ratios.empty() ? 0 : ratios[ratios.size() / 2];
    }

    std::map<std::string, std::vector<std::map<std::string, double>>> m_rounds;
    mutable std::vector<std::pair<std::string, double>> m_bars;
};

}  // namespace

// Rates over wall-clock time: the round trip waits, the JavaScript side is
// timed by its own clock. Each pair runs side by side.
BENCHMARK(BM_RoundTrip_Paired)->Arg(1024)->Arg(65536)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Decode_Paired)
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (const auto& c : decodeCases()) b->Args({c.first, static_cast<int64_t>(c.second)});
    })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_Codec_JsParser)->Args({1024, 0})->Args({65536, 0})->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Encode_Ours)->Arg(1024)->Arg(65536)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Codec_JsParser)->Args({1024, 1})->Args({65536, 1})->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1);

int main(int argc, char** argv) {
    const bool quick = KtVoBench::takeQuickFlag(argc, argv);
    // Our own flag first: the number of rounds of the whole set.
    int rounds = quick ? 1 : 3;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            rounds = std::max(1, std::atoi(argv[i] + 9));
        else
            args.push_back(argv[i]);
    }
    args.push_back(nullptr);
    int n = static_cast<int>(args.size()) - 1;
    if (quick) setenv("KTVO_SIO_BENCH_WARMUP", "5", 1);
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
    // Every decode pair on the same bytes first: a ratio of different trees
    // means nothing.
    for (const auto& c : decodeCases()) checkDecode(c.first, c.second);
    SummaryReporter reporter;
    for (int r = 0; r < rounds; ++r) {
        std::printf("\n== round %d of %d\n", r + 1, rounds);
        benchmark::RunSpecifiedBenchmarks(&reporter);
    }
    reporter.printSummary(rounds);
    benchmark::Shutdown();
    return KtVoBench::exitCode();
}
