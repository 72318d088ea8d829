// Exact values through the codec: doubles bit for bit, and received packets
// that the message tree cannot hold exactly are refused whole, with a reason.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <thread>

#include "internal/key_order.h"
#include "internal/packet.h"
#include "sio_json.h"
#include "sio_testutil.h"

using sio::message;
using namespace sio::detail;
using KtVoSioTest::Decoded;
using KtVoSioTest::write;

namespace {

uint64_t bitsOf(double d) {
    uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

Decoded decode(const std::string& frame, const std::vector<std::string>& attachments = {}) {
    packet_decoder d;
    Decoded r;
    r.status = d.add_text(frame, 1, r.p, r.error);
    for (const auto& a : attachments) {
        if (r.status != packet_decoder::status::waiting) break;
        r.status = d.add_binary(std::string(a), r.p, r.error);
    }
    return r;
}

// Encodes the doubles as one event, decodes the frame as the client does
// and through the text conversion, and compares every bit.
void expectRoundTrip(const std::vector<double>& values) {
    message::list args;
    for (double d : values) args.push(sio::double_message::create(d));
    std::string body, frame;
    std::vector<message::binary_ptr> att;
    encode_event_body("points", args, body, att);
    encode_header(packet_type::event, "/", 0, -1, frame);
    frame += body;
    Decoded r = decode(frame);
    ASSERT_EQ(r.status, packet_decoder::status::complete) << r.error;
    message::ptr text;
    ASSERT_TRUE(sio::from_json_text(body.data(), body.size(), text));
    const auto& got = r.p.data->get_vector();
    const auto& got2 = text->get_vector();
    ASSERT_EQ(got.size(), values.size() + 1);
    ASSERT_EQ(got2.size(), values.size() + 1);
    for (size_t i = 0; i < values.size(); ++i) {
        ASSERT_EQ(got[i + 1]->get_flag(), message::flag_double) << values[i];
        EXPECT_EQ(bitsOf(got[i + 1]->get_double()), bitsOf(values[i]))
            << std::hexfloat << values[i] << " came back as " << got[i + 1]->get_double();
        EXPECT_EQ(bitsOf(got2[i + 1]->get_double()), bitsOf(values[i])) << std::hexfloat << values[i];
    }
}

}  // namespace

TEST(SioExact, RandomDoublesRoundTripBitExact) {
    std::mt19937_64 rng(20261217);
    std::vector<double> values;
    values.reserve(10000);
    while (values.size() < 10000) {
        double d;
        const uint64_t bits = rng();
        std::memcpy(&d, &bits, sizeof d);
        if (!std::isfinite(d)) continue;
        values.push_back(d);
    }
    expectRoundTrip(values);

    // Epoch seconds with microseconds, the kind a server stamps on records.
    std::vector<double> stamps;
    std::uniform_int_distribution<int64_t> micros(1700000000000000LL, 1900000000000000LL);
    for (int i = 0; i < 2000; ++i) stamps.push_back(static_cast<double>(micros(rng)) / 1e6);
    expectRoundTrip(stamps);
}

TEST(SioExact, EdgeDoublesRoundTripBitExact) {
    using lim = std::numeric_limits<double>;
    expectRoundTrip({1779108199.3980541, 0.1, 0.2, 0.30000000000000004, 1.0 / 3, -0.0, 0.0, 2.0, -1.5,
                     lim::min(), lim::denorm_min(), -lim::denorm_min(), lim::max(), -lim::max(),
                     lim::epsilon(), 1 + lim::epsilon(), 9007199254740993.0, 9007199254740992.0,
                     1e21, 1e22, 1e23, 123456789012345680000.0, 5e-324, 2.2250738585072011e-308,
                     2.2250738585072014e-308, 4.9406564584124654e-324, 1.7976931348623157e308,
                     8.98846567431158e307, 0.1e-300, 1e-7, 123.456e-150});
}

TEST(SioExact, NumbersTakeTheirExactKind) {
    struct Row {
        const char* json;
        int flag;
        double value;
    } rows[] = {
        {"9223372036854775807", message::flag_integer, 9223372036854775807.0},
        {"-9223372036854775808", message::flag_integer, -9223372036854775808.0},
        {"-0", message::flag_integer, 0},
        {"1e2", message::flag_double, 100},
        {"1E-2", message::flag_double, 0.01},
        {"1e-400", message::flag_double, 0},  // underflows to zero, as JSON.parse reads it
        {"-1e-400", message::flag_double, -0.0},
    };
    for (const auto& r : rows) {
        Decoded d = decode(std::string("42[\"n\",") + r.json + "]");
        ASSERT_EQ(d.status, packet_decoder::status::complete) << r.json << ": " << d.error;
        const auto& m = d.p.data->get_vector()[1];
        EXPECT_EQ(m->get_flag(), r.flag) << r.json;
        EXPECT_EQ(m->get_double(), r.value) << r.json;
    }
}

// Numbers as other writers spell them (trailing zeros, exponents, leading
// zeros in the fraction, up to 20 digits) read as the C library's correctly
// rounded strtod reads them, in both decoders; integers stay integers.
TEST(SioExact, DecimalTextsReadAsStrtodDoes) {
    std::vector<std::string> texts = {
        "0.0", "-0.0", "0e5", "0.000", "1.0", "1.5e0", "100e-2", "0.1", "0.000001", "-0.000123e3",
        "123.456", "1e22", "1e-22", "1e23", "9e-23", "4503599627370496.5", "9007199254740992.0",
        "9007199254740993.0", "9007199254740992e1", "1.7976931348623157e308", "1234567890123456789.0",
        "12345678901234567890.0", "0.12345678901234567890", "1.00000000000000000001", "5e-324",
        "1779108199.3980541", "1779108199.398054e0", "2.5E+3", "7E-10"};
    std::mt19937_64 rng(20261218);
    for (int i = 0; i < 5000; ++i) {
        // 1 to 20 digits, a point somewhere, an exponent now and then.
        const int digits = 1 + static_cast<int>(rng() % 20);
        std::string t = rng() % 2 ? "-" : "";
        std::string d;
        for (int k = 0; k < digits; ++k) d += static_cast<char>('0' + rng() % 10);
        if (d.size() > 1 && d[0] == '0') d[0] = '1';
        const size_t point = rng() % d.size();
        t += d.substr(0, point + 1);
        t += "." + (point + 1 < d.size() ? d.substr(point + 1) : std::string("0"));
        if (rng() % 3 == 0) t += "e" + std::to_string(static_cast<int>(rng() % 61) - 30);
        texts.push_back(t);
    }
    for (const auto& t : texts) {
        const double want = std::strtod(t.c_str(), nullptr);
        Decoded d = decode("42[\"n\"," + t + "]");
        ASSERT_EQ(d.status, packet_decoder::status::complete) << t << ": " << d.error;
        const auto& m = d.p.data->get_vector()[1];
        ASSERT_EQ(m->get_flag(), message::flag_double) << t;
        EXPECT_EQ(bitsOf(m->get_double()), bitsOf(want)) << t << std::hexfloat << " read as " << m->get_double();
        message::ptr text;
        ASSERT_TRUE(sio::from_json_text(t.data(), t.size(), text)) << t;
        EXPECT_EQ(bitsOf(text->get_double()), bitsOf(want)) << t;
    }

    struct Row {
        const char* json;
        int64_t value;
    } ints[] = {
        {"0", 0}, {"7", 7}, {"-7", -7}, {"999999999999999999", 999999999999999999LL},
        {"-999999999999999999", -999999999999999999LL}, {"1000000000000000000", 1000000000000000000LL},
        {"9223372036854775806", 9223372036854775806LL}, {"-9223372036854775807", -9223372036854775807LL},
    };
    for (const auto& r : ints) {
        Decoded d = decode(std::string("42[\"n\",") + r.json + "]");
        ASSERT_EQ(d.status, packet_decoder::status::complete) << r.json << ": " << d.error;
        const auto& m = d.p.data->get_vector()[1];
        ASSERT_EQ(m->get_flag(), message::flag_integer) << r.json;
        EXPECT_EQ(m->get_int(), r.value) << r.json;
    }
}

// What the tree cannot hold is refused whole, with a reason naming the event.
TEST(SioExact, UnrepresentablePacketsAreRefusedWithAReason) {
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    struct Row {
        std::string frame;
        std::vector<std::string> attachments;
        const char* reason;
    } rows[] = {
        {"42[\"ev\"," + deep + "]", {}, "nesting deeper"},
        {"42[\"ev\",{\"a\":" + deep + "}]", {}, "nesting deeper"},
        {"451-[\"ev\",{\"_placeholder\":true,\"num\":1}]", {"A"}, "placeholder"},
        {"451-[\"ev\",{\"_placeholder\":true,\"num\":-1}]", {"A"}, "placeholder"},
        {"451-[\"ev\",{\"_placeholder\":true,\"num\":0.5}]", {"A"}, "placeholder"},
        {"451-[\"ev\",{\"_placeholder\":true}]", {"A"}, "placeholder"},
        {"42[\"ev\",1e400]", {}, "not JSON"},
        {std::string("42[\"ev\",\"a\"]\0[1]", 16), {}, "not JSON"},
        {"42[\"ev\",[1,]]", {}, "not JSON"},
    };
    for (const auto& r : rows) {
        Decoded d = decode(r.frame, r.attachments);
        EXPECT_EQ(d.status, packet_decoder::status::invalid) << r.frame.substr(0, 60);
        EXPECT_NE(d.error.find(r.reason), std::string::npos) << d.error;
        EXPECT_NE(d.error.find("event \"ev\""), std::string::npos) << d.error;
        EXPECT_FALSE(d.p.data);
    }

    // The name in the reason is raw text from the peer: no line breaks from it.
    Decoded named = decode("42[\"fake\nerror\"," + deep + "]");
    EXPECT_NE(named.error.find("event \"fake?error\""), std::string::npos) << named.error;

    // At the limit itself a packet still goes through.
    const std::string atLimit = std::string(sio::json_max_depth, '[') + std::string(sio::json_max_depth, ']');
    EXPECT_EQ(decode("42[\"ev\"," + atLimit + "]").status, packet_decoder::status::complete);
    // A placeholder-shaped object in a text packet is plain data, as
    // socket.io-parser sees it.
    Decoded plain = decode("42[\"ev\",{\"_placeholder\":true,\"num\":0}]");
    ASSERT_EQ(plain.status, packet_decoder::status::complete) << plain.error;
    EXPECT_EQ(write(plain.p.data), "[\"ev\",{\"_placeholder\":true,\"num\":0}]");
}

// JSON.stringify writes every number from 2^63 up to 1e21 as an integer: a
// received one reads as the double the C library's strtod gives (what the
// JavaScript side held), in arrays and objects alike. The text conversion
// keeps its own rule: such a number has no message form there.
TEST(SioExact, IntegersBeyond64BitsReadAsTheNearestDouble) {
    std::vector<std::string> texts = {
        "9223372036854775808", "-9223372036854775809", "18446744073709551615", "18446744073709551616",
        "10000000000000000000", "100000000000000000000", "18446744073709552000", "-9223372036854776000",
        "99999999999999999999", "9007199254740993000000", "123456789012345678901234567890"};
    std::mt19937_64 rng(20261219);
    for (int i = 0; i < 2000; ++i) {
        std::string t = rng() % 2 ? "-" : "";
        t += static_cast<char>('1' + rng() % 9);
        const int digits = 19 + static_cast<int>(rng() % 6);
        for (int k = 0; k < digits; ++k) t += static_cast<char>('0' + rng() % 10);
        texts.push_back(t);
    }
    for (const auto& t : texts) {
        const double want = std::strtod(t.c_str(), nullptr);
        Decoded d = decode("42[\"n\"," + t + ",{\"k\":" + t + "}]");
        ASSERT_EQ(d.status, packet_decoder::status::complete) << t << ": " << d.error;
        const auto& v = d.p.data->get_vector();
        for (const message::ptr& m : {v[1], v[2]->get_map().at("k")}) {
            ASSERT_EQ(m->get_flag(), message::flag_double) << t;
            EXPECT_EQ(bitsOf(m->get_double()), bitsOf(want)) << t << std::hexfloat << " read as " << m->get_double();
        }
        message::ptr text = sio::null_message::create();
        ASSERT_TRUE(sio::from_json_text(t.data(), t.size(), text)) << t;
        EXPECT_FALSE(text) << t;
    }
}

TEST(SioExact, LoneSurrogatesReadAsReplacementCharacters) {
    const std::string fffd = "\xef\xbf\xbd";
    struct Row {
        const char* json;  // the string argument as JSON.stringify writes it
        std::string text;
    } rows[] = {
        {"\"a\\ud800b\"", "a" + fffd + "b"},                       // high half alone
        {"\"\\udc00\"", fffd},                                     // low half alone
        {"\"x\\uD83D\"", "x" + fffd},                              // high half at the end
        {"\"\\ud83d\\ude00\"", "\xf0\x9f\x98\x80"},                // a whole pair stays
        {"\"\\ud83d\\ud83d\\ude00\"", fffd + "\xf0\x9f\x98\x80"},  // a half, then a pair
        {"\"\\\\ud800\"", "\\ud800"},                              // an escaped backslash, not an escape
        {"\"\\udc00\\ud800\"", fffd + fffd},                       // halves in the wrong order
    };
    for (const auto& r : rows) {
        Decoded d = decode(std::string("42[\"chat\",") + r.json + "]");
        ASSERT_EQ(d.status, packet_decoder::status::complete) << r.json << ": " << d.error;
        EXPECT_EQ(d.p.data->get_vector()[1]->get_string(), r.text) << r.json;
        message::ptr m;
        ASSERT_TRUE(sio::from_json_text(r.json, std::strlen(r.json), m)) << r.json;
        EXPECT_EQ(m->get_string(), r.text) << r.json;
    }
    // In a key too.
    Decoded k = decode("42[\"chat\",{\"\\ud800\":1}]");
    ASSERT_EQ(k.status, packet_decoder::status::complete) << k.error;
    EXPECT_EQ(k.p.data->get_vector()[1]->get_map().begin()->first, fffd);
}

TEST(SioExact, DecodedTreesOutliveEachOtherInAnyOrder) {
    // Messages of one packet share their memory; any of them may be the last.
    std::vector<message::ptr> kept;
    for (int i = 0; i < 50; ++i) {
        Decoded d = decode("42[\"ev\",{\"a\":[1,2.5,\"" + std::string(static_cast<size_t>(i) * 10, 'x') +
                           "\",true,null],\"b\":{\"c\":-7}}]");
        ASSERT_EQ(d.status, packet_decoder::status::complete) << d.error;
        const auto& obj = d.p.data->get_vector()[1];
        kept.push_back(i % 2 ? obj->get_map().at("a")->get_vector()[2] : obj->get_map().at("b"));
    }
    for (size_t i = 0; i < kept.size(); i += 2) EXPECT_EQ(kept[i]->get_map().at("c")->get_int(), -7);
    for (size_t i = 1; i < kept.size(); i += 2) EXPECT_EQ(kept[i]->get_string().size(), i * 10);
}

TEST(SioExact, DecodedMembersChangeAndLeaveTheirTree) {
    // A decoded object's members live with its tree: they still grow, shrink,
    // copy and move away from it, on another thread too.
    std::vector<sio::object_map> taken;
    std::thread worker([&taken] {
        for (int i = 0; i < 20; ++i) {
            Decoded d = decode("42[\"ev\",{\"m\":1,\"b\":\"" + std::string(40, 'y') + "\",\"z\":{\"q\":true}}]");
            ASSERT_EQ(d.status, packet_decoder::status::complete) << d.error;
            sio::object_map& map = d.p.data->get_vector()[1]->get_map();
            if (i % 4 == 0) map["a"] = sio::int_message::create(i);  // grows out of the tree
            if (i % 4 == 1) map.erase("m");
            if (i % 4 == 2) taken.push_back(map);  // a copy; the tree keeps its own
            taken.push_back(std::move(map));
        }
    });
    worker.join();
    ASSERT_EQ(taken.size(), 25u);
    std::string keys;
    for (size_t k = 0; k < 6; ++k) {
        for (const auto& kv : taken[k]) keys += kv.first + ",";
        keys += ";";
    }
    EXPECT_EQ(keys, "a,b,m,z,;b,z,;b,m,z,;b,m,z,;b,m,z,;a,b,m,z,;");
    for (auto& map : taken) {
        EXPECT_EQ(map.at("b")->get_string(), std::string(40, 'y'));
        EXPECT_TRUE(map.at("z")->get_map().at("q")->get_bool());
        map.insert_or_assign("c", sio::string_message::create("new"));
        map.erase(map.find("b"));
        EXPECT_EQ(map.begin()->first, map.count("a") ? "a" : "c");
    }
    sio::object_map assigned;
    assigned = taken[0];  // a heap copy of a grown map, then moved over a pooled one
    taken[1] = std::move(assigned);
    EXPECT_EQ(taken[1].size(), taken[0].size());
    EXPECT_TRUE(assigned.empty());
    taken.erase(taken.begin(), taken.begin() + 10);  // the rest go on this thread at the end
}

TEST(SioExact, RecordsInOneKeyOrderDecodeAlikeAgain) {
    // The same unsorted key sequence many times (the order found once is
    // reused), among others of the same length, with repeats.
    const char* texts[] = {
        "{\"b\":1,\"a\":2,\"c\":3}", "{\"b\":4,\"a\":5,\"c\":6}", "{\"c\":7,\"a\":8,\"b\":9}",
        "{\"b\":1,\"b\":2,\"a\":3}", "{\"b\":4,\"b\":5,\"a\":6}", "{\"b\":7,\"a\":8,\"c\":9}",
        "{\"b\":1,\"a\":2,\"cc\":3}",
    };
    const char* want[] = {
        "{\"a\":2,\"b\":1,\"c\":3}", "{\"a\":5,\"b\":4,\"c\":6}", "{\"a\":8,\"b\":9,\"c\":7}",
        "{\"a\":3,\"b\":2}",         "{\"a\":6,\"b\":5}",         "{\"a\":8,\"b\":7,\"c\":9}",
        "{\"a\":2,\"b\":1,\"cc\":3}",
    };
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < std::size(texts); ++i) {
            Decoded d = decode(std::string("42[\"ev\",") + texts[i] + "]");
            ASSERT_EQ(d.status, packet_decoder::status::complete) << d.error;
            EXPECT_EQ(write(d.p.data->get_vector()[1]), want[i]) << texts[i];
        }
}

TEST(SioExact, KeyOrdersOfOneRecordAreSortedOnceEach) {
    // A record nesting several unsorted objects of its own shapes, over and
    // over, beside a second kind of record: each shape is sorted the first
    // time only, whichever shapes the record pairs.
    const std::string user =
        "{\"userId\":\"u1\",\"name\":\"\xe5\xad\xa6\xe7\x94\x9f\",\"position\":{\"ts\":1,\"x\":2},"
        "\"praiseCountMap\":{\"thumbUp\":1,\"flower\":2,\"heart\":3},\"device\":{\"mic\":true,"
        "\"camera\":false},\"online\":true}";
    const std::string group = "{\"seq\":3,\"name\":\"g\",\"alias\":\"a\",\"leader\":{\"id\":\"u\",\"at\":0}}";
    const std::string frame = "42[\"ev\",[" + user + "," + group + "," + user + "]]";
    ASSERT_EQ(decode(frame).status, packet_decoder::status::complete);
    const std::uint64_t sorted = key_order_sorts();
    for (int i = 0; i < 50; ++i) {
        Decoded d = decode(frame);
        ASSERT_EQ(d.status, packet_decoder::status::complete) << d.error;
        const auto& records = d.p.data->get_vector()[1]->get_vector();
        ASSERT_EQ(records.size(), 3u);
        EXPECT_EQ(write(records[0]->get_map().at("praiseCountMap")), "{\"flower\":2,\"heart\":3,\"thumbUp\":1}");
        EXPECT_EQ(records[1]->get_map().begin()->first, "alias");
    }
    EXPECT_EQ(key_order_sorts(), sorted);
}

TEST(SioExact, KeySequencesAlikeAtTheirEndsKeepTheirOwnOrder) {
    // Same count, same lengths, same first and last eight bytes per key: only
    // the middles tell the sequences apart, and each keeps its own order.
    struct Case {
        std::vector<std::string> keys;
        std::string want;
    };
    const std::string a = "prefix__", z = "__suffix";
    const std::vector<Case> cases = {
        {{a + "b" + z, a + "a" + z, "zz"}, "1,0,2"},
        {{a + "a" + z, a + "b" + z, "zz"}, "0,1,2"},  // sorted: found without the cache
        {{a + "c" + z, a + "a" + z, "zz"}, "1,0,2"},
        {{a + "z" + z, a + "y" + z, "a"}, "2,1,0"},
        {{a + "b" + z, a + "b" + z, "a"}, "2,1"},  // a repeated key keeps its last
    };
    for (int round = 0; round < 3; ++round)
        for (const Case& c : cases) {
            std::vector<std::string_view> views(c.keys.begin(), c.keys.end());
            std::vector<std::size_t> scratch;
            const auto& order = key_order(views.data(), views.size(), scratch);
            std::string got;
            for (std::size_t k : order) got += (got.empty() ? "" : ",") + std::to_string(k);
            EXPECT_EQ(got, c.want) << "round " << round << ", keys " << c.keys[0];
        }
}

TEST(SioExact, ManyKeyShapesInTurnDecodeAlike) {
    // More unsorted shapes than the thread keeps, in turn: every record comes
    // out sorted, whether its order was kept or found again.
    std::string frame = "42[\"ev\",[";
    std::string want = "[";
    for (int s = 0; s < 80; ++s) {
        const std::string k = std::to_string(s);
        frame += std::string(s ? "," : "") + "{\"z" + k + "\":1,\"m\":2,\"a" + k + "\":3}";
        want += std::string(s ? "," : "") + "{\"a" + k + "\":3,\"m\":2,\"z" + k + "\":1}";
    }
    frame += "]]";
    want += "]";
    for (int round = 0; round < 3; ++round) {
        Decoded d = decode(frame);
        ASSERT_EQ(d.status, packet_decoder::status::complete) << d.error;
        EXPECT_EQ(write(d.p.data->get_vector()[1]), want) << "round " << round;
    }
}

TEST(SioExact, AGuessedOrderIsTakenOnlyWhenItSortsTheKeys) {
    // The order of the sequence after the last one found is tried first for
    // any sequence of as many keys. Steps on a thread of its own (its memory
    // of orders starts empty, each new order in the next place).
    struct Step {
        std::vector<std::string> keys;
        std::string want;
        bool sorts;  // a sort of its own, the guess refused or none made
    };
    const std::vector<Step> steps = {
        {{"b", "a"}, "1,0", true},
        {{"d", "c", "d"}, "1,2", true},  // a repeated key: its order keeps 2 of 3 places
        {{"b", "a"}, "1,0", false},      // found; the one after it is tried next
        {{"z", "y"}, "1,0", true},       // 2 places of a sequence of 3 are no order of 2 keys
        {{"b", "a"}, "1,0", false},
        {{"q", "p", "r"}, "1,0,2", true},  // that guess keeps fewer places than there are keys
        {{"z", "y"}, "1,0", false},        // found; "q,p,r" is tried next
        {{"r", "q", "p"}, "2,1,0", true},  // its order would give q,r,p
        {{"z", "y"}, "1,0", false},
        {{"y", "x", "z"}, "1,0,2", false},  // its order sorts these keys too
    };
    std::thread([&steps] {
        for (size_t i = 0; i < steps.size(); ++i) {
            const Step& s = steps[i];
            std::vector<std::string_view> views(s.keys.begin(), s.keys.end());
            std::vector<std::size_t> scratch;
            const std::uint64_t before = key_order_sorts();
            const auto& order = key_order(views.data(), views.size(), scratch);
            std::string got;
            for (std::size_t k : order) got += (got.empty() ? "" : ",") + std::to_string(k);
            EXPECT_EQ(got, s.want) << "step " << i;
            EXPECT_EQ(key_order_sorts() - before, s.sorts ? 1u : 0u) << "step " << i;
        }
    }).join();
}

TEST(SioExact, TreesTornDownOnTwoThreadsAtOnce) {
    // A record's values go back to their tree's memory together when the
    // record goes; values held elsewhere go on their own thread meanwhile.
    // Every tree's memory is freed once (the sanitizers tell otherwise).
    std::string frame = "42[\"ev\",[";
    for (int r = 0; r < 40; ++r)
        frame += std::string(r ? "," : "") + "{\"id\":\"u" + std::to_string(r) + "\",\"n\":" + std::to_string(5000 + r) +
                 ",\"pos\":{\"y\":1.5,\"x\":" + std::to_string(r) + ".25},\"tags\":[\"" + std::string(30, 'a') +
                 "\",7000]}";
    frame += "]]";
    for (int round = 0; round < 100; ++round) {
        Decoded d = decode(frame);
        ASSERT_EQ(d.status, packet_decoder::status::complete) << d.error;
        std::vector<message::ptr> held;
        for (const auto& record : d.p.data->get_vector()[1]->get_vector())
            for (const auto& kv : record->get_map())
                if (round % 2 || kv.first != "pos") held.push_back(kv.second);
        std::atomic<int> ready{0};
        std::thread other([&held, &ready] {
            ++ready;
            while (ready.load() < 2) {
            }
            held.clear();
        });
        ++ready;
        while (ready.load() < 2) {
        }
        d.p = packet();
        other.join();
    }
}
