// The recorder link's message: its serialised form against hand-written
// bytes, the client's and the stand-in recorder's codecs against each other,
// and damaged bytes that both refuse.
#include "ktvoobsmessage.h"
#include "recordermessage.h"
#include "recordertest.h"
#include "recordlink.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QDateTime>
#include <QMetaType>

namespace {

// clang-format off
// A response: success, priority 2, type 1 answering 6, seq 0x01020304, made
// at 0x65A1B2C3, value1 0xDEADBEEF, value2 -2, value3 7, "ok" and a null text.
const QByteArray kResponseBytes = QByteArray::fromHex(
    "01"
    "00000002" "00000001" "00000006" "01020304"
    "0000000065a1b2c3"
    "deadbeef" "fffffffe" "00000007"
    "00000004" "006f006b"
    "ffffffff");

// Texts beyond ASCII (a surrogate pair too) and an empty one.
const QByteArray kTextBytes = QByteArray::fromHex(
    "00"
    "00000000" "00000009" "00000000" "00000001"
    "0000000000000000"
    "00000000" "00000000" "00000000"
    "00000006" "5f55d83dde00"
    "00000000");
// clang-format on

KtVoOBSMessage responseMessage() {
    KtVoOBSMessage m;
    m.success = true;
    m.priority = 2;
    m.type = KtVoOBSMessage::Type_Response;
    m.requestType = KtVoOBSMessage::Type_Init;
    m.seq = 0x01020304;
    m.createdSecs = 0x65A1B2C3;
    m.value1 = 0xDEADBEEF;
    m.value2 = -2;
    m.value3 = 7;
    m.text1 = QStringLiteral("ok");
    return m;
}

KtVoOBSMessage textMessage() {
    KtVoOBSMessage m;
    m.priority = 0;
    m.type = KtVoOBSMessage::Type_StartRecord;
    m.seq = 1;
    m.createdSecs = 0;
    m.text1 = QStringLiteral("录") + QString::fromUcs4(U"\U0001F600");
    m.text2 = QLatin1String("");
    return m;
}

void expectSame(const KtVoOBSMessage& a, const KtVoRecorder::Message& b) {
    EXPECT_EQ(a.success, b.success);
    EXPECT_EQ(a.priority, b.priority);
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.requestType, b.requestType);
    EXPECT_EQ(a.seq, b.seq);
    EXPECT_EQ(a.createdSecs, b.createdSecs);
    EXPECT_EQ(a.value1, b.value1);
    EXPECT_EQ(a.value2, b.value2);
    EXPECT_EQ(a.value3, b.value3);
    EXPECT_EQ(a.text1, b.text1);
    EXPECT_EQ(a.text1.isNull(), b.text1.isNull());
    EXPECT_EQ(a.text2, b.text2);
    EXPECT_EQ(a.text2.isNull(), b.text2.isNull());
}

KtVoRecorder::Message asRecorder(const KtVoOBSMessage& m) {
    KtVoRecorder::Message r;
    r.success = m.success;
    r.priority = m.priority;
    r.type = m.type;
    r.requestType = m.requestType;
    r.seq = m.seq;
    r.createdSecs = m.createdSecs;
    r.value1 = m.value1;
    r.value2 = m.value2;
    r.value3 = m.value3;
    r.text1 = m.text1;
    r.text2 = m.text2;
    return r;
}

QByteArray edited(QByteArray bytes, int at, const char* hex) {
    const QByteArray with = QByteArray::fromHex(hex);
    bytes.replace(at, with.size(), with);
    return bytes;
}

}  // namespace

TEST(RecordCodec, BytesAreTheHandWrittenVectorsAndBothCodecsReadThem) {
    struct Row {
        const char* what;
        KtVoOBSMessage message;
        QByteArray bytes;
    } rows[] = {
        {"response with a null text", responseMessage(), kResponseBytes},
        {"texts beyond ASCII, an empty text", textMessage(), kTextBytes},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(r.message.toBytes().toHex(), r.bytes.toHex());
        EXPECT_EQ(KtVoRecorder::encode(asRecorder(r.message)).toHex(), r.bytes.toHex());

        KtVoOBSMessage client;
        QString error;
        ASSERT_TRUE(KtVoOBSMessage::fromBytes(r.bytes, &client, &error)) << error.toStdString();
        KtVoRecorder::Message recorder;
        ASSERT_TRUE(KtVoRecorder::decode(r.bytes, &recorder, &error)) << error.toStdString();
        expectSame(client, recorder);
        expectSame(r.message, recorder);
    }
    // The fixed part, and the counts of a null and an empty text.
    KtVoOBSMessage bare;
    bare.text2 = QLatin1String("");
    const QByteArray bytes = bare.toBytes();
    EXPECT_EQ(bytes.size(), KtVoOBSMessage::kFixedSize + 8);
    EXPECT_EQ(bytes.mid(KtVoOBSMessage::kFixedSize).toHex(), QByteArray("ffffffff00000000"));
}

TEST(RecordCodec, DamagedBytesAreRefusedByBoth) {
    const QByteArray v = kResponseBytes;
    struct Row {
        const char* what;
        QByteArray bytes;
    } rows[] = {
        {"nothing", QByteArray()},
        {"one byte", v.left(1)},
        {"fixed part cut", v.left(36)},
        {"no first text count", v.left(37)},
        {"first text count cut", v.left(39)},
        {"first text cut", v.left(43)},
        {"no second text count", v.left(45)},
        {"second text count cut", v.left(47)},
        {"one byte too many", v + QByteArray(1, '\0')},
        {"success byte 2", edited(v, 0, "02")},
        {"odd first text count", edited(v, 40, "05")},
        {"first text past the end", edited(v, 37, "7ffffff0")},
        {"second text past the end", edited(v, 45, "00000002")},
        {"second text count huge", edited(v, 45, "fffffffe")},
        {"first text shorter: the rest does not parse", edited(v, 40, "02")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        KtVoOBSMessage client = responseMessage();
        client.seq = 5;
        QString clientError;
        EXPECT_FALSE(KtVoOBSMessage::fromBytes(r.bytes, &client, &clientError));
        EXPECT_FALSE(clientError.isEmpty());
        EXPECT_EQ(client.seq, 5u) << "a refused read leaves the message as it was";
        KtVoRecorder::Message recorder;
        QString recorderError;
        EXPECT_FALSE(KtVoRecorder::decode(r.bytes, &recorder, &recorderError));
        EXPECT_FALSE(recorderError.isEmpty());
    }
}

TEST(RecordCodec, NewMessagesCountAndCarryTheirTime) {
    CKtVoOBSControl::instance();
    EXPECT_NE(QMetaType::type("KtVoOBSMessage"), QMetaType::UnknownType);

    const qint64 before = QDateTime::currentSecsSinceEpoch();
    KtVoOBSMessage first;
    KtVoOBSMessage second;
    EXPECT_EQ(second.seq, first.seq + 1);
    EXPECT_GE(first.createdSecs, before);
    EXPECT_LE(first.createdSecs, QDateTime::currentSecsSinceEpoch());
    EXPECT_EQ(first.priority, 1);
    EXPECT_EQ(first.type, KtVoOBSMessage::Type_Heartbeat);
    EXPECT_TRUE(first.text1.isNull());
    const KtVoOBSMessage copy = second;
    EXPECT_EQ(copy.seq, second.seq);
    EXPECT_EQ(copy.createdSecs, second.createdSecs);

    // The link's clock, moved by a test.
    RecorderTest::fakeNow() = 1234;
    RecordLink::setSecondsClockForTests(&RecorderTest::fakeClock);
    const KtVoOBSMessage moved;
    RecordLink::setSecondsClockForTests(nullptr);
    EXPECT_EQ(moved.createdSecs, 1234);
    EXPECT_EQ(moved.seq, copy.seq + 1);

    // Through a plain data stream too, as the operators are used.
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << responseMessage();
    }
    EXPECT_EQ(bytes.toHex(), kResponseBytes.toHex());
    QDataStream in(bytes);
    KtVoOBSMessage read;
    in >> read;
    EXPECT_EQ(in.status(), QDataStream::Ok);
    expectSame(read, asRecorder(responseMessage()));
}
