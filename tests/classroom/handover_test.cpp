// The hand-over between two client processes (a teacher, a tutor) over one
// relaying Socket.IO server: the switch, the tutor's form, the acceptance,
// the lecturer's closed classroom; and the server's own switch event.
#include "ktvotest.h"
#include "sio_harness.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

using KtVoSioTest::Record;

// The ceiling of a wait for what comes eventually (two sanitized windows and
// a server on a busy machine): the wait ends as soon as it is there.
constexpr int kEventuallyMs = 60000;

// One client process and the JSON lines it printed.
class Peer {
public:
    ~Peer() { stop(); }

    bool start(const QString& role, const std::string& url, const QString& root) {
        m_log = root + QStringLiteral("/peer.log");
        m_process.setProgram(QStringLiteral(KTVO_HANDOVER_PEER));
        m_process.setArguments({role, QString::fromStdString(url), root});
        m_process.setStandardErrorFile(m_log);
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] { read(); });
        m_process.start();
        return m_process.waitForStarted(KtVoTest::scaledMs(10000)) &&
               waitRecord([](const QJsonObject& r) { return r.value("ev") == "ready"; });
    }
    void send(const char* command) {
        m_process.write(QByteArray(command) + '\n');
        m_process.waitForBytesWritten(KtVoTest::scaledMs(1000));
    }
    bool waitRecord(const std::function<bool(const QJsonObject&)>& pred,
                    int ceilingMs = kEventuallyMs, QJsonObject* found = nullptr) {
        return KtVoTest::waitFor(
            [&] {
                for (const QJsonObject& r : m_records)
                    if (pred(r)) {
                        if (found) *found = r;
                        return true;
                    }
                return false;
            },
            ceilingMs);
    }
    // Asks for state lines until one satisfies `pred`; the last one seen.
    // Each request waits for its answer, however long the busy peer takes.
    bool waitState(const std::function<bool(const QJsonObject&)>& pred, QJsonObject* last,
                   int ceilingMs = kEventuallyMs) {
        return KtVoTest::waitFor(
            [&] {
                const int before = m_records.size();
                send("state");
                if (!KtVoTest::waitFor([&] { return stateAfter(before, last); }, ceilingMs))
                    return false;
                return pred(*last);
            },
            ceilingMs);
    }
    // Ends the process; its exit code (-1 when it had to be killed).
    int stop() {
        if (m_process.state() == QProcess::NotRunning) return m_exit;
        send("quit");
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(KtVoTest::scaledMs(kEventuallyMs))) {
            m_process.kill();
            m_process.waitForFinished(KtVoTest::scaledMs(5000));
            m_exit = -1;
        } else {
            m_exit = m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
        }
        return m_exit;
    }
    // The end of the process's log, for a failing case.
    std::string logTail() const {
        QFile f(m_log);
        if (!f.open(QIODevice::ReadOnly)) return std::string();
        const QByteArray all = f.readAll();
        return all.right(4000).toStdString();
    }

private:
    void read() {
        m_buffer.append(m_process.readAllStandardOutput());
        int end;
        while ((end = m_buffer.indexOf('\n')) >= 0) {
            const QJsonDocument doc = QJsonDocument::fromJson(m_buffer.left(end));
            m_buffer.remove(0, end + 1);
            if (doc.isObject()) m_records.append(doc.object());
        }
    }
    bool stateAfter(int from, QJsonObject* out) const {
        for (int i = from; i < m_records.size(); ++i)
            if (m_records.at(i).value("ev") == "state") {
                *out = m_records.at(i);
                return true;
            }
        return false;
    }

    QProcess m_process;
    QByteArray m_buffer;
    QList<QJsonObject> m_records;
    QString m_log;
    int m_exit = 0;
};

QStringList texts(const QJsonValue& v) {
    QStringList out;
    for (const QJsonValue& e : v.toArray()) out.append(e.toString());
    return out;
}

class HandOverTwoProcess : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        KtVoSioTest::ServerOptions options;
        options.script = KTVO_HANDOVER_RELAY;
        std::string error;
        ASSERT_TRUE(m_server.start(options, error)) << error;
        ASSERT_TRUE(m_teacher.start(QStringLiteral("teacher"), m_server.url(), folder("teacher")))
            << m_teacher.logTail();
        ASSERT_TRUE(m_tutor.start(QStringLiteral("tutor"), m_server.url(), folder("tutor")))
            << m_tutor.logTail();
        // Both in the lesson: connected, init-connect answered.
        QJsonObject s;
        for (Peer* peer : {&m_teacher, &m_tutor})
            ASSERT_TRUE(peer->waitState(
                [](const QJsonObject& st) {
                    return st.value("socket").toInt() == 2 && st.value("progress") == "IN_LESSON";
                },
                &s))
                << QJsonDocument(s).toJson().toStdString() << peer->logTail();
    }
    void TearDown() override {
        const int teacher = m_teacher.stop();
        const int tutor = m_tutor.stop();
        // Each client leaves cleanly (the sanitizers' reports end a run with an error).
        EXPECT_EQ(teacher, 0) << m_teacher.logTail();
        EXPECT_EQ(tutor, 0) << m_tutor.logTail();
        m_server.stop();
    }
    QString folder(const char* name) {
        const QString path = m_root.path() + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(path);
        return path;
    }
    // The server saw `event` from a client of `role`, from record `from` on.
    bool serverSaw(const char* role, const char* event, size_t from) {
        return m_server.waitFor(
            [&](const Record& r) {
                return r.ev() == "event" && r.str("role") == role && r.str("name") == event;
            },
            std::chrono::milliseconds(KtVoTest::scaledMs(kEventuallyMs)), from);
    }

    QTemporaryDir m_root;
    KtVoSioTest::NodeServer m_server;
    Peer m_teacher;
    Peer m_tutor;
};

}  // namespace

TEST_F(HandOverTwoProcess, AcceptanceClosesTheLecturersClassroom) {
    size_t mark = m_server.recordCount();
    m_teacher.send("switch");
    ASSERT_TRUE(serverSaw("TEACHER", "switch_to_tutor", mark));
    QJsonObject s;
    // The lecturer waits for both tutors; the one with a client is asked.
    const QStringList waiting{"tu-1=SWITCHING", "tu-2=SWITCHING"};
    EXPECT_TRUE(m_teacher.waitState(
        [&](const QJsonObject& st) { return texts(st.value("items")) == waiting; }, &s))
        << QJsonDocument(s).toJson().toStdString();
    ASSERT_TRUE(m_tutor.waitState([](const QJsonObject& st) { return st.value("agreeForm").toBool(); },
                                  &s))
        << QJsonDocument(s).toJson().toStdString();

    mark = m_server.recordCount();
    m_tutor.send("accept");
    ASSERT_TRUE(serverSaw("TUTOR", "agree_switch_to_tutor", mark));
    // The tutor holds the class after the lesson and joins it afresh.
    EXPECT_TRUE(m_tutor.waitState(
        [](const QJsonObject& st) {
            return !st.value("agreeForm").toBool() && st.value("progress") == "AFTER_LESSON";
        },
        &s))
        << QJsonDocument(s).toJson().toStdString();
    EXPECT_TRUE(serverSaw("TUTOR", "init_connect", mark));
    // The lecturer's item of that tutor is done; the other one still waits.
    const QStringList oneDone{"tu-1=SWITCHED", "tu-2=SWITCHING"};
    EXPECT_TRUE(m_teacher.waitState(
        [&](const QJsonObject& st) { return texts(st.value("items")) == oneDone; }, &s))
        << QJsonDocument(s).toJson().toStdString();
    EXPECT_TRUE(texts(s.value("boxes")).isEmpty());

    // The second tutor accepts: the form goes and the closed box tells it.
    ASSERT_TRUE(m_server.command(
        R"({"cmd":"emit","event":"agree_switch_to_tutor","args":["tu-2"],"role":"TEACHER"})",
        std::chrono::milliseconds(KtVoTest::scaledMs(kEventuallyMs))));
    EXPECT_TRUE(m_teacher.waitState(
        [](const QJsonObject& st) {
            return texts(st.value("boxes")).contains("lessonClosedBox") &&
                   st.value("items").toArray().isEmpty();
        },
        &s))
        << QJsonDocument(s).toJson().toStdString();
    EXPECT_EQ(s.value("socket").toInt(), 0);
}

TEST_F(HandOverTwoProcess, ServerSwitchEndsTheLecturerAndMovesTheTutor) {
    const size_t mark = m_server.recordCount();
    ASSERT_TRUE(m_server.command(R"({"cmd":"emit","event":"switch_to_tutor","args":[]})",
                                 std::chrono::milliseconds(KtVoTest::scaledMs(kEventuallyMs))));
    QJsonObject s;
    EXPECT_TRUE(m_teacher.waitState(
        [](const QJsonObject& st) { return st.value("cover").toInt() == 4; }, &s))
        << QJsonDocument(s).toJson().toStdString();
    EXPECT_TRUE(m_tutor.waitState(
        [](const QJsonObject& st) {
            return texts(st.value("toasts")).contains(QStringLiteral("已切换到班主任上课")) &&
                   st.value("progress") == "AFTER_LESSON";
        },
        &s))
        << QJsonDocument(s).toJson().toStdString();
    EXPECT_TRUE(serverSaw("TUTOR", "init_connect", mark));
    EXPECT_EQ(s.value("cover").toInt(), -1);
}
