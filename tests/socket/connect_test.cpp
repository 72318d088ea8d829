// Connecting through the facade: the connection codes, the query built from
// the session, replacing a live client, a refused first connect and the
// session id history.
#include "socket_testutil.h"

#include <QElapsedTimer>
#include <QUrl>

#include <map>

using namespace KtVoSocketTest;
using KtVoSioTest::Record;

namespace {

// Connects through the facade to the test server and compares the two ends: the codes, flag and
// log lines of the client with the connection records of the server. The fixture adds a reader for
// the query the server received in the latest handshake; it returns an empty map when there is
// none, so a comparison fails without reading missing data. Tests that connect repeatedly either
// quit in between or replace the live client on purpose, and use a mark or the server's records to
// tell the sessions apart.
class SocketConnect : public SocketSessionTest {
protected:
    // The query of the latest Engine.IO session, without the transport's keys.
    std::map<std::string, std::string> lastQuery() {
        std::map<std::string, std::string> out;
        EXPECT_TRUE(
            server.waitFor([](const Record& r) { return r.ev() == "engine_open"; }, 5000ms));
        const auto opens = recordsOf("engine_open");
        if (opens.empty()) return out;
        const rapidjson::Value* q = opens.back().get("query");
        if (!q || !q->IsArray()) return out;
        // The server records the query as an array of key and value pairs.
        for (const auto& pair : q->GetArray()) {
            const std::string k = pair[0].GetString();
            // These two keys belong to the Engine.IO protocol, not to the session.
            if (k == "EIO" || k == "transport") continue;
            out[k] = pair[1].GetString();
        }
        return out;
    }
};

}  // namespace

TEST_F(SocketConnect, RaisesOpenedThenConnectedWithTheNamespace) {
    EXPECT_FALSE(control()->isSocketOpened());
    connectTo();
    const auto e = recorder->entries();
    // Exactly these two codes in this order; a repeated or additional one fails.
    ASSERT_EQ(recorder->codes(),
              (std::vector<int>{SignalEventType::SERVER_OPENED, SignalEventType::SERVER_CONNECTED}))
        << qPrintable(SignalRecorder::describe(recorder->codes()));
    EXPECT_EQ(e[0].text, QString());
    EXPECT_EQ(e[1].text, QStringLiteral("/"));
    EXPECT_EQ(e[1].value, 0);
    EXPECT_EQ(e[1].payload, nullptr);
    EXPECT_TRUE(log->contains(QStringLiteral("Signal server opened")));
    EXPECT_TRUE(log->contains(QStringLiteral("Signal server connected,nsp:")));
}

TEST_F(SocketConnect, QueryHoldsTheSessionValuesAndNoLogHoldsTheToken) {
    // An empty device id leaves its key out of the query, while an empty version or role is still
    // sent with an empty value, and lesson id 0 as "0".
    struct Row {
        const char* what;
        QString deviceId;
        QString token;
        QString version;
        QString role;
        int lessonId;
    } rows[] = {
        {"device id set", QStringLiteral("dev-1"), QStringLiteral("plainToken123"),
         QStringLiteral("2.3.0"), QStringLiteral("TEACHER"), 4242},
        {"no device id", QString(), QStringLiteral("plainToken456"), QStringLiteral("2.3.0"),
         QStringLiteral("STUDENT"), 7},
        {"token with + / = &", QStringLiteral("d"), QStringLiteral("a+b/c=d&e==x"),
         QStringLiteral("1.0"), QStringLiteral("TUTOR"), 1},
        {"empty version and role", QStringLiteral("d2"), QString::fromUtf8("tok\xe4\xbd\xa0 %"),
         QString(), QString(), 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        lesson.deviceId = r.deviceId;
        lesson.token = r.token;
        lesson.version = r.version;
        lesson.role = r.role;
        lesson.lessonId = r.lessonId;
        connectTo(lesson.url);
        // Compared as a whole map, so an unexpected key fails too. The token is expected in its
        // raw UTF-8 form: an unescaped "&" would cut it off there and start a new key.
        std::map<std::string, std::string> want = {{"lessonUID", std::to_string(r.lessonId)},
                                                   {"role", r.role.toStdString()},
                                                   {"token", r.token.toUtf8().toStdString()},
                                                   {"version", r.version.toStdString()},
                                                   {"ua", "QT_PC"},
                                                   {"bu", "VO"}};
        if (!r.deviceId.isEmpty()) want["deviceId"] = r.deviceId.toStdString();
        EXPECT_EQ(lastQuery(), want);
        // Ends the session so that the next row starts without a live client.
        control()->quit(SocketQuitType::MANUAL);
        EXPECT_FALSE(control()->isSocketOpened());

        // Both spellings are searched for, since a logged address would show the encoded one,
        // where "+" is %2B.
        const QString encoded = QString::fromUtf8(QUrl::toPercentEncoding(r.token));
        for (const QString& line : log->lines()) {
            EXPECT_FALSE(line.contains(r.token)) << qPrintable(line);
            EXPECT_FALSE(line.contains(encoded)) << qPrintable(line);
        }
    }
    EXPECT_TRUE(log->contains(QStringLiteral("SocketIO connectServer:")));
}

TEST_F(SocketConnect, ReplacingALiveClientReturnsAtOnceWithoutAStaleClose) {
    connectTo();
    // Read before reconnecting, because the last entry changes with the new session.
    const std::string oldSid = impl()->sessionIds().last().toStdString();
    const size_t mark = recorder->size();
    QElapsedTimer t;
    t.start();
    control()->connectServer();
    // The call may not wait for the old connection to finish closing, which is checked separately
    // below.
    EXPECT_LT(t.elapsed(), 500);
    EXPECT_FALSE(control()->isSocketOpened());
    ASSERT_GE(recorder->waitFor(SignalEventType::SERVER_CONNECTED, 10000ms, mark), 0);
    // The old connection ends at the server; its close never reaches the classroom.
    EXPECT_TRUE(server.waitFor(
        [&](const Record& r) { return r.ev() == "engine_close" && r.str("sid") == oldSid; },
        5000ms));
    // Gives a late close signal of the old client time to arrive before the codes are compared.
    pumpFor(300ms);
    EXPECT_EQ(recorder->codes(mark),
              (std::vector<int>{SignalEventType::SERVER_OPENED, SignalEventType::SERVER_CONNECTED}))
        << qPrintable(SignalRecorder::describe(recorder->codes(mark)));
    EXPECT_NE(impl()->sessionIds().last().toStdString(), oldSid);
    EXPECT_TRUE(log->contains(QStringLiteral("connectServer:delete old io:")));
}

TEST_F(SocketConnect, ARefusedFirstConnectRaisesServerError) {
    // Makes the server refuse the connection, so the error code has to come without a connected
    // code before it.
    ASSERT_TRUE(server.command(R"({"cmd":"reject","message":"not allowed"})"));
    control()->connectServer();
    ASSERT_GE(recorder->waitFor(SignalEventType::SERVER_ERROR, 10000ms), 0)
        << qPrintable(SignalRecorder::describe(recorder->codes()));
    EXPECT_EQ(recorder->count(SignalEventType::SERVER_CONNECTED), 0u);
    EXPECT_FALSE(control()->isSocketOpened());
    EXPECT_TRUE(log->contains(QStringLiteral("Signal server error")));
}

TEST_F(SocketConnect, KeepsTheLastThreeSessionIds) {
    // Four sessions for a history of three: the first id drops out and the other three stay,
    // oldest first.
    for (int i = 0; i < 4; ++i) {
        connectTo();
        control()->quit(SocketQuitType::MANUAL);
    }
    std::vector<std::string> sids;
    for (const auto& r : recordsOf("engine_open")) sids.push_back(r.str("sid"));
    // Guards the fixed indexes used next.
    ASSERT_EQ(sids.size(), 4u);
    EXPECT_EQ(impl()->sessionIds(),
              (QStringList{QString::fromStdString(sids[1]), QString::fromStdString(sids[2]),
                           QString::fromStdString(sids[3])}));
    EXPECT_TRUE(log->contains(QStringLiteral("new sid:")));
}

TEST_F(SocketConnect, OnlyTheSessionsNamespaceClosingClearsTheFlag) {
    connectTo();
    // The handler is called directly. The session was connected to "/", so closing "/other" must
    // leave the opened flag set.
    impl()->on_namespace_close("/other");
    EXPECT_TRUE(control()->isSocketOpened());
    impl()->on_namespace_close("/");
    EXPECT_FALSE(control()->isSocketOpened());
}
