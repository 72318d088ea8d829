// JSON and message conversion: numbers, key order, escaping, binary data,
// text that is not JSON, the Qt JSON forms, and a round trip through the
// reference server's echo acknowledgement.
#include "core/messageconvert.h"
#include "socket_testutil.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonParseError>

#include <condition_variable>
#include <mutex>

using namespace KtVoSocket;

namespace {

// Checks the conversions between JSON text, Socket.IO messages and Qt JSON values. Most tests
// parse a literal with one helper, print it with the other and compare the exact text, because key
// order, escaping and number format are part of the result. Targets preset to a value such as
// "keep" show which inputs leave the output untouched. The last test sends a message through a
// real connection and compares the echoed reply with the original.
QString toJson(const sio::message::ptr& m) {
    QString out;
    messageToJsonText(out, m);
    return out;
}

// The result can be an empty pointer, as for an unsigned number beyond int64, so check it before
// dereferencing.
sio::message::ptr parse(const char* utf8) {
    return jsonTextToMessage(std::string(utf8));
}

// The output must always be JSON (scalars are checked inside an array).
void expectValidJson(const QString& text) {
    QJsonParseError error;
    QJsonDocument::fromJson(("[" + text + "]").toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError)
        << qPrintable(text) << ": " << qPrintable(error.errorString());
}

}  // namespace

TEST(MessageConvert, JsonTextToMessageToJsonText) {
    // The flag is checked apart from the text because printing loses the difference: 2 is an
    // integer and 2.0 a double, yet both print as 2. Doubles print with six significant digits, so
    // 3.14159265 becomes 3.14159 and 1234567.0 becomes 1.23457e+06. Object keys come out sorted,
    // and characters outside ASCII stay UTF-8 instead of being escaped.
    struct Row {
        const char* what;
        const char* json;
        sio::message::flag flag;
        const char* text;  // UTF-8
    } rows[] = {
        {"integer", "2", sio::message::flag_integer, "2"},
        {"integral double", "2.0", sio::message::flag_double, "2"},
        {"int64 max", "9223372036854775807", sio::message::flag_integer, "9223372036854775807"},
        {"int64 min", "-9223372036854775808", sio::message::flag_integer, "-9223372036854775808"},
        {"six digits", "3.14159265", sio::message::flag_double, "3.14159"},
        {"exponent form", "1234567.0", sio::message::flag_double, "1.23457e+06"},
        {"fraction", "0.1", sio::message::flag_double, "0.1"},
        {"key order", R"({"b":1,"a":[true,null,"x"]})", sio::message::flag_object,
         R"({"a":[true,null,"x"],"b":1})"},
        {"quotes", R"("say \"hi\"")", sio::message::flag_string, R"("say \"hi\"")"},
        {"backslash", R"("a\\b")", sio::message::flag_string, R"("a\\b")"},
        {"control characters", R"("\u0001\n\t\r\b\f\u001f")", sio::message::flag_string,
         R"("\u0001\n\t\r\b\f\u001f")"},
        {"escaped key", R"({"k\"\n":1})", sio::message::flag_object, R"({"k\"\n":1})"},
        {"ideographic comma", "\"\xe3\x80\x81\"", sio::message::flag_string, "\"\xe3\x80\x81\""},
        {"emoji", R"("\ud83d\ude00")", sio::message::flag_string, "\"\xf0\x9f\x98\x80\""},
        {"slash stays", R"("a/b")", sio::message::flag_string, R"("a/b")"},
        {"nested", R"([[],{},[{"x":-1.5}]])", sio::message::flag_array, R"([[],{},[{"x":-1.5}]])"},
        {"not JSON", "{not json", sio::message::flag_null, "null"},
        {"empty text", "", sio::message::flag_null, "null"},
        {"trailing garbage", "[1] x", sio::message::flag_null, "null"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        sio::message::ptr m = parse(r.json);
        // Text that is not JSON still gives a message, one with the null flag, not an empty
        // pointer.
        ASSERT_TRUE(m);
        EXPECT_EQ(m->get_flag(), r.flag);
        const QString text = toJson(m);
        EXPECT_EQ(text, QString::fromUtf8(r.text));
        expectValidJson(text);
    }
}

TEST(MessageConvert, NumbersBeyondTheSignedRange) {
    // An unsigned number beyond int64 has no message form.
    EXPECT_FALSE(parse("18446744073709551615"));
    // Inside an array the number that does not fit leaves an empty slot, printed as null, so the 1
    // after it keeps its position.
    sio::message::ptr arr = parse("[18446744073709551615, 1]");
    ASSERT_TRUE(arr);
    EXPECT_EQ(toJson(arr), QStringLiteral("[null,1]"));
    // 2^63 is out of range too; a larger double stays a double.
    EXPECT_EQ(toJson(parse("[9223372036854775808]")), QStringLiteral("[null]"));
    EXPECT_EQ(toJson(parse("1e300")), QStringLiteral("1e+300"));
    // An empty pointer at the top appends nothing.
    QString out = QStringLiteral("keep");
    messageToJsonText(out, sio::message::ptr());
    EXPECT_EQ(out, QStringLiteral("keep"));
}

TEST(MessageConvert, BinaryAndPlaceholders) {
    rapidjson::Document doc;
    // A placeholder is replaced only when its flag is true; num is then the index into the
    // buffers. With one buffer, num 0 finds it, num 1 finds nothing, and the third element stays
    // an ordinary object.
    doc.Parse(
        R"([{"_placeholder":true,"num":0},{"_placeholder":true,"num":1},{"_placeholder":false,"num":0}])");
    ASSERT_FALSE(doc.HasParseError());
    std::vector<sio::message::binary_ptr> buffers{
        std::make_shared<const std::string>("bin\"\x01\xe3\x80\x81")};
    sio::message::ptr m = jsonValueToMessage(doc, buffers);
    ASSERT_TRUE(m);
    const auto& v = m->get_vector();
    ASSERT_EQ(v.size(), 3u);
    ASSERT_TRUE(v[0]);
    EXPECT_EQ(v[0]->get_flag(), sio::message::flag_binary);
    EXPECT_FALSE(v[1]);  // no buffer 1
    EXPECT_EQ(v[2]->get_flag(), sio::message::flag_object);
    const QString text = toJson(m);
    // Binary data prints as a JSON string, with the quote and the control character escaped and
    // the UTF-8 bytes kept; the missing buffer prints as null.
    EXPECT_EQ(text,
              QString::fromUtf8(
                  "[\"bin\\\"\\u0001\xe3\x80\x81\",null,{\"_placeholder\":false,\"num\":0}]"));
    expectValidJson(text);

    QJsonValue value;
    // The Qt value holds the same bytes as plain text, without escapes.
    messageToJsonValue(value, v[0]);
    EXPECT_EQ(value.toString(), QString::fromUtf8("bin\"\x01\xe3\x80\x81"));
}

TEST(MessageConvert, QtJsonForms) {
    sio::message::ptr m = parse(R"({"b":[1,"x",true,null,2.5],"":7,"a":{"n":9007199254740993}})");
    QJsonObject obj = messageToJsonObject(m);
    EXPECT_FALSE(obj.contains(QString()));  // the empty key is dropped
    EXPECT_EQ(obj.keys(), (QStringList{"a", "b"}));
    const QJsonArray b = obj.value("b").toArray();
    ASSERT_EQ(b.size(), 5);
    EXPECT_EQ(b[0].toDouble(), 1.0);
    EXPECT_EQ(b[1].toString(), QStringLiteral("x"));
    EXPECT_TRUE(b[2].toBool());
    EXPECT_TRUE(b[3].isNull());
    EXPECT_EQ(b[4].toDouble(), 2.5);
    // A Qt JSON number is a double.
    EXPECT_EQ(obj.value("a").toObject().value("n").toDouble(), 9007199254740992.0);

    QString doc = QStringLiteral("keep");
    // Only an object or an array makes a document; a plain text or an empty pointer leaves the
    // target as it was.
    messageToJsonDocumentText(doc, parse(R"("just text")"));
    EXPECT_EQ(doc, QStringLiteral("keep"));
    messageToJsonDocumentText(doc, sio::message::ptr());
    EXPECT_EQ(doc, QStringLiteral("keep"));
    // A document replaces the target, unlike messageToJsonText, which appends: "keep" is gone
    // afterwards.
    messageToJsonDocumentText(doc, parse(R"({"q":"say \"hi\"","z":[1]})"));
    EXPECT_EQ(doc, QStringLiteral(R"({"q":"say \"hi\"","z":[1]})"));
    messageToJsonDocumentText(doc, parse("[1,2]"));
    EXPECT_EQ(doc, QStringLiteral("[1,2]"));

    // A message of the wrong kind, or none, gives an empty container.
    EXPECT_TRUE(messageToJsonArray(parse("{}")).isEmpty());
    EXPECT_TRUE(messageToJsonArray(sio::message::ptr()).isEmpty());
    EXPECT_TRUE(messageToJsonObject(parse("[1]")).isEmpty());

    // Any starting value other than the default would do; it shows that an empty pointer writes
    // nothing, not even null.
    QJsonValue untouched(42);
    messageToJsonValue(untouched, sio::message::ptr());
    EXPECT_EQ(untouched.toInt(), 42);

    QString fromValue = QStringLiteral("keep");
    // The same rule as for messages: the number 3 is no document, the array on the next call is.
    jsonValueToDocumentText(fromValue, QJsonValue(3));
    EXPECT_EQ(fromValue, QStringLiteral("keep"));
    jsonValueToDocumentText(fromValue, QJsonArray{1, "a"});
    EXPECT_EQ(fromValue, QStringLiteral(R"([1,"a"])"));
}

TEST(MessageConvert, PageArgumentsSpreadOnlyAnArray) {
    // Each array element becomes one argument. An object, a number, broken JSON and empty text
    // give no arguments, not one.
    EXPECT_EQ(CSocketControlImpl::pageArguments(QStringLiteral(R"([1,"a",{"b":2}])")).size(), 3u);
    EXPECT_EQ(CSocketControlImpl::pageArguments(QStringLiteral(R"({"a":1})")).size(), 0u);
    EXPECT_EQ(CSocketControlImpl::pageArguments(QStringLiteral("7")).size(), 0u);
    EXPECT_EQ(CSocketControlImpl::pageArguments(QStringLiteral("[oops")).size(), 0u);
    EXPECT_EQ(CSocketControlImpl::pageArguments(QString()).size(), 0u);
}

namespace {
class ConvertEcho : public KtVoSocketTest::SocketSessionTest {};
}  // namespace

TEST_F(ConvertEcho, RoundTripThroughAnEchoAcknowledgement) {
    ASSERT_TRUE(server.command(R"({"cmd":"ack","event":"echo_me","echo":true})"));
    connectTo();
    // Integers within the 53 bits a JavaScript number keeps exactly.
    const char* json =
        u8R"({"int":-42,"big":9007199254740991,"dbl":3.14159265,"s":"q\"b\\c\n\u0001、😀",)"
        u8R"("arr":[true,false,null,[],{}],"z":{"y":{"x":1.5e-7}}})";
    sio::message::ptr original = parse(json);
    ASSERT_TRUE(original);
    // The expected text is printed by the same function as the reply, so key order and rounding
    // match on both sides.
    const QString want = toJson(original);

    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
    QString got;
    size_t ackArgs = 0;
    // The callback can run on the client's network thread, hence the mutex around everything it
    // shares with the test. It captures local variables by reference, so the test has to wait for
    // it before returning.
    impl()->emitEvent("echo_me", sio::message::list(std::vector<sio::message::ptr>{original}),
                      [&](const sio::message::list& reply) {
                          std::lock_guard<std::mutex> lock(mutex);
                          ackArgs = reply.size();
                          // Taking the front of an empty list would be undefined, so the argument
                          // count is stored first and checked later.
                          if (!reply.empty()) messageToJsonText(got, reply.messages().front());
                          done = true;
                          cv.notify_all();
                      });
    std::unique_lock<std::mutex> lock(mutex);
    // The predicate covers a reply that arrived before the wait began, as well as spurious
    // wakeups. The lock is held again afterwards, so the results can be read.
    ASSERT_TRUE(cv.wait_for(lock, 5s, [&] { return done; }));
    EXPECT_EQ(ackArgs, 1u);
    EXPECT_EQ(got, want);
    expectValidJson(got);
}
