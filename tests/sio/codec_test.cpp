// The message model, its JSON conversion, the packet codec and the URL
// building, without any network.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>

#include "internal/packet.h"
#include "internal/url.h"
#include "sio_json.h"
#include "sio_testutil.h"

using sio::message;
using namespace sio::detail;
using KtVoSioTest::Decoded;
using KtVoSioTest::write;

namespace {

message::ptr parse(const std::string& text, const std::vector<message::binary_ptr>& buffers = {}) {
    message::ptr m;
    sio::from_json_text(text.data(), text.size(), m, buffers);
    return m;
}

message::binary_ptr bin(const std::string& s) { return std::make_shared<const std::string>(s); }

}  // namespace

TEST(SioMessage, JsonValuesBecomeTheirKinds) {
    struct Row {
        const char* json;
        int flag;  // -1: empty pointer
    } rows[] = {
        {"1", message::flag_integer},
        {"-9223372036854775808", message::flag_integer},
        {"9223372036854775807", message::flag_integer},
        {"18446744073709551615", -1},  // beyond signed 64 bits
        {"2.0", message::flag_double},
        {"2e3", message::flag_double},
        {"\"text\"", message::flag_string},
        {"[]", message::flag_array},
        {"{}", message::flag_object},
        {"true", message::flag_boolean},
        {"null", message::flag_null},
        {"{\"_placeholder\":true,\"num\":0}", -1},  // no buffer 0
        {"{\"_placeholder\":false,\"num\":0}", message::flag_object},
        {"{\"_placeholder\":\"true\",\"num\":0}", message::flag_object},
    };
    for (const auto& r : rows) {
        message::ptr m = parse(r.json);
        if (r.flag < 0) {
            EXPECT_FALSE(m) << r.json;
        } else {
            ASSERT_TRUE(m) << r.json;
            EXPECT_EQ(m->get_flag(), r.flag) << r.json;
        }
    }
    EXPECT_EQ(parse("-9223372036854775808")->get_int(), std::numeric_limits<int64_t>::min());
    EXPECT_DOUBLE_EQ(parse("2.0")->get_double(), 2.0);
    EXPECT_EQ(parse("2")->get_int(), 2);
    // An integer also answers a double read; a double gives no integer.
    EXPECT_DOUBLE_EQ(parse("7")->get_double(), 7.0);
    EXPECT_EQ(parse("7.5")->get_int(), 0);
}

TEST(SioMessage, ArrayOfMixedValuesAndInvalidText) {
    message::ptr m = parse("[1,\"two\",true]");
    ASSERT_TRUE(m);
    const auto& v = m->get_vector();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0]->get_flag(), message::flag_integer);
    EXPECT_EQ(v[1]->get_string(), "two");
    EXPECT_TRUE(v[2]->get_bool());

    // Only the given bytes count (the text needs no end mark), and a byte
    // order mark before the value is skipped.
    const char tail[] = "[1,{\"k\":\"v\"}]]garbage";
    message::ptr cut;
    ASSERT_TRUE(sio::from_json_text(tail, 13, cut));
    EXPECT_EQ(write(cut), "[1,{\"k\":\"v\"}]");
    EXPECT_EQ(write(parse("\xEF\xBB\xBF{\"b\":1,\"a\":[true]}")), "{\"a\":[true],\"b\":1}");

    for (const char* bad : {"", "[1,", "{\"a\":}", "[1] 2", "nul", "{'a':1}"}) {
        message::ptr out = sio::null_message::create();
        EXPECT_FALSE(sio::from_json_text(bad, std::strlen(bad), out)) << bad;
        EXPECT_FALSE(out) << bad;
    }
}

TEST(SioMessage, PlaceholdersTakeTheirBuffers) {
    std::vector<message::binary_ptr> buffers = {bin("zero"), bin(std::string("o\0ne", 4))};
    message::ptr m = parse(
        "[{\"_placeholder\":true,\"num\":1},{\"k\":{\"_placeholder\":true,\"num\":0}},"
        "{\"_placeholder\":true,\"num\":2},{\"_placeholder\":true,\"num\":-1},"
        "{\"_placeholder\":true,\"num\":0.5}]",
        buffers);
    ASSERT_TRUE(m);
    const auto& v = m->get_vector();
    ASSERT_EQ(v.size(), 5u);
    ASSERT_TRUE(v[0]);
    EXPECT_EQ(v[0]->get_flag(), message::flag_binary);
    EXPECT_EQ(*v[0]->get_binary(), std::string("o\0ne", 4));
    EXPECT_EQ(*v[1]->get_map().at("k")->get_binary(), "zero");
    EXPECT_FALSE(v[2]);
    EXPECT_FALSE(v[3]);
    EXPECT_FALSE(v[4]);
}

TEST(SioMessage, ObjectKeysInAscendingByteOrder) {
    message::ptr m = parse("{\"b\":1,\"a\":2,\"\\u00e9\":3,\"B\":4,\"a\":5}");
    EXPECT_EQ(write(m), "{\"B\":4,\"a\":5,\"b\":1,\"\xc3\xa9\":3}");
    // Keys already in order, a repeated one among them.
    EXPECT_EQ(write(parse("{\"a\":1,\"b\":2,\"b\":3,\"c\":{\"x\":[],\"y\":0}}")),
              "{\"a\":1,\"b\":3,\"c\":{\"x\":[],\"y\":0}}");
}

namespace {

// The keys of an object in iteration order.
std::vector<std::string> keysOf(const message::ptr& m) {
    std::vector<std::string> keys;
    for (const auto& kv : static_cast<const message&>(*m).get_map()) keys.push_back(kv.first);
    return keys;
}

}  // namespace

TEST(SioMessage, UnsortedObjectIteratesAscendingAndLastRepeatWins) {
    // Keys sharing long prefixes, a NUL inside a key, bytes above 0x7f, the
    // empty key, and repeats (the last value stays, as with JSON.parse).
    const std::string text =
        "{\"zeta\":1,\"abcdefghZ\":2,\"ab\\u0000\":3,\"\":4,\"abcdefgh\":5,\"zeta\":6,"
        "\"\u00e9t\u00e9\":7,\"ab\":8,\"abcdefghA\":9,\"Zeta\":10,\"ab\\u0000\":11,\"zeta\":12}";
    const std::vector<std::string> expected = {
        "", "Zeta", "ab", std::string("ab\0", 3), "abcdefgh", "abcdefghA", "abcdefghZ", "zeta",
        "\xc3\xa9t\xc3\xa9"};
    const std::vector<int64_t> values = {4, 10, 8, 11, 5, 9, 2, 12, 7};
    packet_decoder d;
    packet p;
    std::string error;
    std::string frame = "42[\"ev\"," + text + "]";
    ASSERT_EQ(d.add_text(frame, 1, p, error), packet_decoder::status::complete) << error;
    rapidjson::Document doc;
    doc.Parse(text.data(), text.size());
    ASSERT_FALSE(doc.HasParseError());
    for (const message::ptr& m : {parse(text), p.data->get_vector()[1], sio::from_json(doc)}) {
        ASSERT_TRUE(m);
        ASSERT_EQ(m->get_flag(), message::flag_object);
        EXPECT_EQ(keysOf(m), expected);
        const auto& map = static_cast<const message&>(*m).get_map();
        ASSERT_EQ(map.size(), values.size());
        size_t i = 0;
        for (const auto& kv : map) EXPECT_EQ(kv.second->get_int(), values[i++]) << kv.first;
        EXPECT_EQ(map.at("zeta")->get_int(), 12);
        EXPECT_EQ(map.count(std::string("ab\0", 3)), 1u);
        EXPECT_EQ(map.count("abcdefg"), 0u);
        EXPECT_EQ(map.find("abcdefghB"), map.end());
    }
}

TEST(SioMessage, LargeUnsortedObjectDecodes) {
    // 50000 keys in a shuffled order, then 1000 of them again with new values.
    const int n = 50000;
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    std::string text = "{";
    for (int i : order) text += "\"key" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    for (int i = 0; i < n; i += 50) text += "\"key" + std::to_string(i) + "\":-" + std::to_string(i + 1) + ",";
    text.back() = '}';
    for (const message::ptr& m : {parse(text), [&] {
             rapidjson::Document doc;
             doc.Parse(text.data(), text.size());
             return sio::from_json(doc);
         }()}) {
        ASSERT_TRUE(m);
        const auto& map = static_cast<const message&>(*m).get_map();
        ASSERT_EQ(map.size(), static_cast<size_t>(n));
        EXPECT_TRUE(std::is_sorted(map.begin(), map.end(),
                                   [](const auto& a, const auto& b) { return a.first < b.first; }));
        for (int i = 0; i < n; i += 7) {
            auto it = map.find("key" + std::to_string(i));
            ASSERT_NE(it, map.end()) << i;
            EXPECT_EQ(it->second->get_int(), i % 50 == 0 ? -(i + 1) : i) << i;
        }
    }
}

TEST(SioMessage, ObjectMapKeepsItsOrderWhenBuilt) {
    sio::object_map map{{"b", sio::int_message::create(1)},
                        {"a", sio::int_message::create(2)},
                        {"b", sio::int_message::create(3)}};
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at("b")->get_int(), 3);
    map["c"] = sio::int_message::create(4);
    map["0"] = sio::int_message::create(5);
    map["a"] = sio::int_message::create(6);  // replaced, not added
    EXPECT_FALSE(map.insert({"c", sio::int_message::create(7)}).second);
    EXPECT_EQ(map.at("c")->get_int(), 4);
    EXPECT_FALSE(map.insert_or_assign("c", sio::int_message::create(8)).second);
    EXPECT_EQ(map.at("c")->get_int(), 8);
    EXPECT_TRUE(map.insert({"bb", message::ptr()}).second);
    std::string keys;
    for (const auto& kv : map) keys += kv.first + ",";
    EXPECT_EQ(keys, "0,a,b,bb,c,");
    EXPECT_EQ(map.erase("bb"), 1u);
    EXPECT_EQ(map.erase("bb"), 0u);
    EXPECT_EQ(map.erase(map.find("0"))->first, "a");
    EXPECT_EQ(map.size(), 3u);
    EXPECT_THROW(map.at("zz"), std::out_of_range);
    const sio::object_map& view = map;
    EXPECT_EQ(view.at("a")->get_int(), 6);
    EXPECT_EQ(view.lower_bound("ba")->first, "c");

    // An object built key by key writes its keys in order.
    auto o = sio::object_message::create();
    for (const char* k : {"m", "z", "a", "m"}) o->get_map()[k] = sio::string_message::create(k);
    EXPECT_EQ(write(o), "{\"a\":\"a\",\"m\":\"m\",\"z\":\"z\"}");
}

TEST(SioMessage, WritesCompactEscapedJson) {
    auto o = sio::object_message::create();
    auto& obj = static_cast<sio::object_message&>(*o);
    obj.insert("q", std::string("say \"hi\""));
    obj.insert("path", std::string("C:\\dir"));
    obj.insert("ctl", std::string("a\nb\x01"));
    obj.insert("none", message::ptr());
    obj.insert("nan", sio::double_message::create(std::nan("")));
    obj.insert("inf", sio::double_message::create(HUGE_VAL));
    obj.insert("d", sio::double_message::create(0.1));
    obj.insert("i", sio::int_message::create(-3));
    EXPECT_EQ(write(o),
              "{\"ctl\":\"a\\nb\\u0001\",\"d\":0.1,\"i\":-3,\"inf\":null,\"nan\":null,\"none\":null,"
              "\"path\":\"C:\\\\dir\",\"q\":\"say \\\"hi\\\"\"}");
    // What we write reads back the same.
    EXPECT_EQ(write(parse(write(o))), write(o));
    EXPECT_EQ(write(message::ptr()), "null");
}

TEST(SioMessage, BinaryBecomesPlaceholderWithItsBuffer) {
    auto a = sio::array_message::create();
    auto& arr = static_cast<sio::array_message&>(*a);
    arr.push(bin("first"));
    arr.push(std::string("text"));
    arr.push(bin("second"));
    std::string out;
    std::vector<message::binary_ptr> buffers;
    sio::to_json(a, out, buffers);
    EXPECT_EQ(out,
              "[{\"_placeholder\":true,\"num\":0},\"text\",{\"_placeholder\":true,\"num\":1}]");
    ASSERT_EQ(buffers.size(), 2u);
    EXPECT_EQ(*buffers[1], "second");
}

TEST(SioMessage, NestingBeyondTheLimitIsCut) {
    const int deep = 100000;
    std::string text(deep, '[');
    text += std::string(deep, ']');
    message::ptr m = parse(text);  // no stack overflow in the parser or the conversion
    ASSERT_TRUE(m);
    int depth = 0;
    for (message::ptr p = m; p && p->get_flag() == message::flag_array; ++depth)
        p = p->get_vector().empty() ? message::ptr() : p->get_vector()[0];
    EXPECT_EQ(depth, sio::json_max_depth + 1);

    // A self-containing array is written with a cut instead of recursing forever.
    auto loop = sio::array_message::create();
    loop->get_vector().push_back(loop);
    std::string out = write(loop);
    EXPECT_NE(out.find("null"), std::string::npos);
    loop->get_vector().clear();
}

TEST(SioMessage, WrongKindReadsGiveEmptyValues) {
    message::ptr s = sio::string_message::create("x");
    EXPECT_EQ(s->get_int(), 0);
    EXPECT_FALSE(s->get_bool());
    EXPECT_TRUE(s->get_vector().empty());
    s->get_vector().push_back(s);  // scratch, not shared
    EXPECT_TRUE(static_cast<const message&>(*s).get_vector().empty());
    EXPECT_TRUE(s->get_map().empty());
    EXPECT_FALSE(s->get_binary());
    EXPECT_EQ(sio::binary_message::create(nullptr)->get_binary()->size(), 0u);
}

TEST(SioMessage, ListForms) {
    EXPECT_EQ(message::list().size(), 0u);
    EXPECT_EQ(message::list(nullptr).size(), 0u);
    EXPECT_EQ(message::list(message::ptr()).size(), 0u);
    EXPECT_EQ(message::list("text").at(0)->get_string(), "text");
    message::list l{sio::int_message::create(1), sio::bool_message::create(true)};
    l.push(std::string("s"));
    l.insert(0, sio::null_message::create());
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0]->get_flag(), message::flag_null);
    EXPECT_FALSE(l.at(10));
    EXPECT_EQ(write(l.to_array_message("ev")), "[\"ev\",null,1,true,\"s\"]");
}

// ---------------------------------------------------------------- packets

namespace {

Decoded decodeText(packet_decoder& d, const std::string& frame) {
    Decoded r;
    r.status = d.add_text(frame, 1, r.p, r.error);
    return r;
}

}  // namespace

TEST(SioPacket, DecodesEveryPacketType) {
    struct Row {
        const char* frame;
        packet_type type;
        const char* nsp;
        int64_t id;
        const char* payload;  // written back as JSON; "" for none
    } rows[] = {
        {"40{\"sid\":\"abc\"}", packet_type::connect, "/", -1, "{\"sid\":\"abc\"}"},
        {"40", packet_type::connect, "/", -1, ""},
        {"40/admin,{\"sid\":\"x\"}", packet_type::connect, "/admin", -1, "{\"sid\":\"x\"}"},
        {"41", packet_type::disconnect, "/", -1, ""},
        {"41/admin,", packet_type::disconnect, "/admin", -1, ""},
        {"42[\"ev\",1]", packet_type::event, "/", -1, "[\"ev\",1]"},
        {"4213[\"ev\"]", packet_type::event, "/", 13, "[\"ev\"]"},
        {"42/chat,7[\"ev\",{\"a\":[]}]", packet_type::event, "/chat", 7, "[\"ev\",{\"a\":[]}]"},
        {"430[]", packet_type::ack, "/", 0, "[]"},
        {"43999[\"a\",2]", packet_type::ack, "/", 999, "[\"a\",2]"},
        {"44{\"message\":\"no\"}", packet_type::connect_error, "/", -1, "{\"message\":\"no\"}"},
        {"44\"old style\"", packet_type::connect_error, "/", -1, "\"old style\""},
    };
    for (const auto& r : rows) {
        packet_decoder d;
        Decoded out = decodeText(d, r.frame);
        ASSERT_EQ(out.status, packet_decoder::status::complete) << r.frame << ": " << out.error;
        EXPECT_EQ(out.p.type, r.type) << r.frame;
        EXPECT_EQ(out.p.nsp, r.nsp) << r.frame;
        EXPECT_EQ(out.p.id, r.id) << r.frame;
        EXPECT_EQ(out.p.data ? write(out.p.data) : std::string(), r.payload) << r.frame;
    }
}

TEST(SioPacket, RefusesMalformedPackets) {
    const char* bad[] = {
        "4",                              // no type
        "47[]",                           // unknown type
        "4x",                             //
        "42",                             // event without payload
        "42{}",                           // event payload not an array
        "42[]",                           // no event name
        "42[1,2]",                        // name not a string
        "42[\"ev\"",                      // truncated JSON
        "42[\"ev\"]x",                    // trailing bytes
        "43[]",                           // ack without id
        "431{}",                          // ack payload not an array
        "4312345678901234567[]",          // id too long
        "40[]",                           // connect payload not an object
        "45[\"ev\"]",                     // binary event without count
        "450-[\"ev\"]",                   // zero attachments
        "4565-[\"ev\"]",                  // too many attachments
        "4599999999999-[\"ev\"]",         // count overflow
        "451[\"ev\"]",                    // count without '-'
    };
    for (const char* f : bad) {
        packet_decoder d;
        Decoded out = decodeText(d, f);
        EXPECT_EQ(out.status, packet_decoder::status::invalid) << f;
        EXPECT_FALSE(out.error.empty()) << f;
        EXPECT_FALSE(d.waiting()) << f;
    }
}

namespace {

// The payload of "42["ev",<text>]" as our packet decoder reads it, written
// back, or "" when the packet is refused.
std::string packetArgument(const std::string& text) {
    packet_decoder d;
    Decoded out = decodeText(d, "42[\"ev\"," + text + "]");
    if (out.status != packet_decoder::status::complete) return std::string();
    return write(out.p.data);
}

// The same payload through RapidJSON's own DOM parse, or "" when it refuses it.
std::string rapidJsonValue(const std::string& text) {
    const std::string payload = "[\"ev\"," + text + "]";
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseFullPrecisionFlag>(payload.data(), payload.size());
    if (doc.HasParseError()) return std::string();
    return write(sio::from_json(doc));
}

}  // namespace

// Received packets are parsed by our own in-place reader: it takes exactly
// the JSON that RapidJSON takes, and reads the same values.
TEST(SioPacket, PayloadJsonReadsAsRapidJsonReadsIt) {
    const char* texts[] = {
        // literals, numbers and their grammar
        "true", "false", "null", "tru", "nul", "falsey", "True", "0", "-0", "01", "-", "1.", ".5", "1.5e",
        "1e+", "+1", "1E+5", "1e-5", "-0.0", "0e0", "00", "1.0e+22", "2.5E-3", "-12345678901234567", "0x10",
        "1e400", "-1e400", "1e-400", "123456789012345678901234567890", "4.9406564584124654e-324",
        // strings and escapes
        "\"\"", "\"a\\\"b\"", "\"\\\\\"", "\"\\/\"", "\"\\b\\f\\n\\r\\t\"", "\"\\u00e9\\u4e2d\"",
        "\"\\ud83d\\ude00!\"", "\"\\u0000x\"", "\"\\x\"", "\"\\u12\"", "\"\\u12G4\"", "\"a\tb\"", "\"a\nb\"",
        "\"no end", "\"\\", "\"\xe4\xb8\xad\xff\"",
        // containers, white space and separators
        "[]", "[ ]", "[1,2]", "[1,]", "[,1]", "[1 2]", "[[[]]]", "[", "]", "{}", "{ }", "{\"a\":1}",
        "{\"a\" : [ 1 , {\"b\":null} ]\n}", "{\"a\":1,}", "{\"a\"}", "{\"a\":}", "{a:1}", "{\"a\" 1}",
        "{\"a\":1 \"b\":2}", "{1:2}", "{\"k\\\"ey\":\"v\\u0041\",\"k\\\"ey\":2}", " \t\r\n7 \t\r\n", "",
        "   ", "1 2", "[1]]", "{\"a\":1}}",
    };
    for (const char* t : texts) {
        const std::string want = rapidJsonValue(t);
        EXPECT_EQ(packetArgument(t), want) << "[" << t << "]";
    }

    // Random values written with every escape and random white space read
    // back exactly; a random character replaced is refused exactly when
    // RapidJSON refuses it.
    std::mt19937_64 rng(20261221);
    auto pick = [&rng](const std::string& from) { return from[rng() % from.size()]; };
    std::function<void(std::string&, int)> value = [&](std::string& out, int depth) {
        const auto space = [&] {
            for (int n = static_cast<int>(rng() % 3); n > 0; --n) out += pick(" \t\r\n");
        };
        space();
        const int kind = static_cast<int>(rng() % (depth > 3 ? 5 : 7));
        if (kind == 0) {
            out += std::to_string(static_cast<int64_t>(rng()) >> (rng() % 64));
        } else if (kind == 1) {
            char buf[40];
            std::snprintf(buf, sizeof buf, "%.17g", static_cast<double>(rng() % 2000000) / 1000 - 1000);
            out += buf;
        } else if (kind == 2) {
            out += pick("tfn") == 't' ? "true" : (rng() % 2 ? "false" : "null");
        } else if (kind <= 4) {
            out += '"';
            for (int n = static_cast<int>(rng() % 12); n > 0; --n) {
                switch (rng() % 6) {
                case 0: out += std::string("\\") + pick("\"\\/bfnrt"); break;
                case 1: {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(1 + rng() % 0xD7FF));
                    out += buf;
                    break;
                }
                case 2: out += "\xc3\xa9"; break;
                default: out += pick("abcXYZ019 _:,[]{}"); break;
                }
            }
            out += '"';
        } else if (kind == 5) {
            out += '[';
            for (int n = static_cast<int>(rng() % 4); n > 0; --n) {
                value(out, depth + 1);
                if (n > 1) out += ',';
            }
            space();
            out += ']';
        } else {
            out += '{';
            for (int n = static_cast<int>(rng() % 4); n > 0; --n) {
                space();
                out += "\"k" + std::to_string(rng() % 5) + "\"";
                space();
                out += ':';
                value(out, depth + 1);
                if (n > 1) out += ',';
            }
            space();
            out += '}';
        }
        space();
    };
    for (int i = 0; i < 3000; ++i) {
        std::string t;
        value(t, 0);
        const std::string want = rapidJsonValue(t);
        ASSERT_FALSE(want.empty()) << t;
        ASSERT_EQ(packetArgument(t), want) << t;
        t[rng() % t.size()] = pick("{}[]:,\"\\ 0123456789eE.-+tfnulx");
        EXPECT_EQ(packetArgument(t).empty(), rapidJsonValue(t).empty()) << t;
    }
}

TEST(SioPacket, BinaryEventGathersAttachments) {
    packet_decoder d;
    Decoded first = decodeText(d, "452-/b,5[\"pic\",{\"_placeholder\":true,\"num\":1},"
                                  "{\"_placeholder\":true,\"num\":0}]");
    EXPECT_EQ(first.status, packet_decoder::status::waiting);
    EXPECT_TRUE(d.waiting());
    packet p;
    std::string error;
    EXPECT_EQ(d.add_binary(std::string("A"), p, error), packet_decoder::status::waiting);
    ASSERT_EQ(d.add_binary(std::string("BB"), p, error), packet_decoder::status::complete) << error;
    EXPECT_FALSE(d.waiting());
    EXPECT_EQ(p.type, packet_type::binary_event);
    EXPECT_EQ(p.nsp, "/b");
    EXPECT_EQ(p.id, 5);
    const auto& v = p.data->get_vector();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(*v[1]->get_binary(), "BB");
    EXPECT_EQ(*v[2]->get_binary(), "A");

    // A stray binary frame and a text frame in the middle of the gathering.
    EXPECT_EQ(d.add_binary(std::string("stray"), p, error), packet_decoder::status::invalid);
    EXPECT_EQ(decodeText(d, "461-3[{\"_placeholder\":true,\"num\":0}]").status,
              packet_decoder::status::waiting);
    Decoded next = decodeText(d, "42[\"plain\"]");
    EXPECT_EQ(next.status, packet_decoder::status::complete);
    EXPECT_FALSE(next.error.empty());  // the unfinished packet was dropped, and said so
    EXPECT_FALSE(d.waiting());
}

TEST(SioPacket, EncodesEventsAndAcks) {
    struct Row {
        packet_type type;
        const char* nsp;
        int64_t id;
        size_t attachments;
        const char* header;
    } rows[] = {
        {packet_type::event, "/", -1, 0, "42"},
        {packet_type::event, "/", 0, 0, "420"},
        {packet_type::event, "/chat", 12, 0, "42/chat,12"},
        {packet_type::event, "/", 3, 2, "452-3"},
        {packet_type::ack, "/", 9, 0, "439"},
        {packet_type::ack, "/x", 9, 1, "461-/x,9"},
        {packet_type::connect, "/", -1, 0, "40"},
        {packet_type::disconnect, "/", -1, 0, "41"},
    };
    for (const auto& r : rows) {
        std::string out;
        encode_header(r.type, r.nsp, r.attachments, r.id, out);
        EXPECT_EQ(out, r.header);
    }
    std::string json;
    std::vector<message::binary_ptr> att;
    message::list args{sio::int_message::create(1), sio::binary_message::create(bin("raw"))};
    encode_event_body("ev", args, json, att);
    EXPECT_EQ(json, "[\"ev\",1,{\"_placeholder\":true,\"num\":0}]");
    ASSERT_EQ(att.size(), 1u);
    json.clear();
    att.clear();
    encode_ack_body(message::list(), json, att);
    EXPECT_EQ(json, "[]");
    EXPECT_EQ(encode_connect("/admin"), "40/admin,");
}

TEST(SioPacket, HandshakeFields) {
    engine_open o;
    std::string error;
    std::string ok = "{\"sid\":\"s1\",\"upgrades\":[],\"pingInterval\":300,\"pingTimeout\":200,\"maxPayload\":5000}";
    ASSERT_TRUE(parse_engine_open(ok.data(), ok.size(), o, error)) << error;
    EXPECT_EQ(o.sid, "s1");
    EXPECT_EQ(o.ping_interval, 300);
    EXPECT_EQ(o.ping_timeout, 200);
    EXPECT_EQ(o.max_payload, 5000);
    std::string odd = "{\"sid\":\"s2\",\"pingInterval\":-5,\"pingTimeout\":\"x\"}";
    ASSERT_TRUE(parse_engine_open(odd.data(), odd.size(), o, error));
    EXPECT_EQ(o.ping_interval, 25000);
    EXPECT_EQ(o.ping_timeout, 20000);
    EXPECT_EQ(o.max_payload, 0);  // none named: none assumed
    for (std::string bad : {"", "[]", "{}", "{\"sid\":\"\"}", "{\"sid\":1}"})
        EXPECT_FALSE(parse_engine_open(bad.data(), bad.size(), o, error)) << bad;
}

// ---------------------------------------------------------------- URLs

TEST(SioUrl, SchemesHostsAndPorts) {
    struct Row {
        const char* url;
        bool ok;
        const char* origin;
        const char* host;
    } rows[] = {
        {"http://127.0.0.1:3000", true, "ws://127.0.0.1:3000", "127.0.0.1"},
        {"https://class.example.test", true, "wss://class.example.test:443", "class.example.test"},
        {"HTTPS://h:8443/some/path?x=1", true, "wss://h:8443", "h"},
        {"ws://h", true, "ws://h:80", "h"},
        {"wss://user:pw@h:1", true, "wss://h:1", "h"},
        {"http://[::1]:99/", true, "ws://[::1]:99", "::1"},
        {"ftp://h", false, "", ""},
        {"h:80", false, "", ""},
        {"http://:80", false, "", ""},
        {"http://h:0", false, "", ""},
        {"http://h:65536", false, "", ""},
        {"http://h:12a", false, "", ""},
        {"http://[::1", false, "", ""},
    };
    for (const auto& r : rows) {
        parsed_url u;
        std::string error;
        bool ok = parse_url(r.url, u, error);
        EXPECT_EQ(ok, r.ok) << r.url;
        if (!ok || !r.ok) {
            EXPECT_EQ(error.find(r.url), std::string::npos);  // the reason does not repeat the URL
            continue;
        }
        EXPECT_EQ(build_origin(u), r.origin) << r.url;
        EXPECT_EQ(u.host, r.host) << r.url;
    }
}

TEST(SioUrl, QueryIsPercentEncodedInKeyOrder) {
    std::map<std::string, std::string> q = {
        {"token", "a+b/c=d&e f%\xe4"}, {"lessonUID", "42"}, {"empty", ""}, {"k~-._", "~-._"}};
    EXPECT_EQ(build_resource(q),
              "/socket.io/?EIO=4&transport=websocket&empty=&k~-._=~-._&lessonUID=42"
              "&token=a%2Bb%2Fc%3Dd%26e%20f%25%E4");
    EXPECT_EQ(build_resource({}), "/socket.io/?EIO=4&transport=websocket");
}

TEST(SioMessage, ParsedValueAndTextConversionAgree) {
    std::vector<message::binary_ptr> buffers = {bin("b0")};
    for (const char* text : {"[1,-2,3.5,\"s\",true,false,null,{\"b\":[],\"a\":{}}]",
                             "{\"_placeholder\":true,\"num\":0}", "{\"x\":{\"_placeholder\":true,\"num\":3}}",
                             "18446744073709551615", "[[[[\"deep\"]]]]"}) {
        rapidjson::Document doc;
        doc.Parse(text);
        ASSERT_FALSE(doc.HasParseError()) << text;
        std::string a, b;
        std::vector<message::binary_ptr> outA, outB;
        sio::to_json(sio::from_json(doc, buffers), a, outA);
        sio::to_json(parse(text, buffers), b, outB);
        EXPECT_EQ(a, b) << text;
        EXPECT_EQ(outA.size(), outB.size()) << text;
    }
}
