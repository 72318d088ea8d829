// The real KtVoReport program, copied into a temporary program folder and run
// against the storage test server and the https credential service.
#include <gtest/gtest.h>

#include "ktvotest.h"
#include "reportkey.h"
#include "reporttest.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>

#include <cstdio>
#include <memory>

using namespace ReportTest;
using KtVoTest::HttpMatch;
using KtVoTest::HttpReply;

namespace {

// Runs the uploader as a child process and judges it from outside: exit code, stderr, the files
// left in its folder, and the requests and objects the test servers saw. The ProgramTest fixture
// prepares servers, program and settings. A test then registers the credential reply, lays out
// files with put() and calls runReport(), which is start() followed by finish(). The reply rule
// and the files must be in place before the run starts, because the program reads both while it
// runs. Expected contents come from what put() recorded, and expected object keys are built from
// the arguments in lessonArgs(). CommandLine needs no servers and therefore does without the
// fixture.
const QString kVariable = KtVoReportKey::requestKeyVariable();

// What one run left behind. Look at finished first: false means that the time limit passed and the
// process was killed, or that it never ran, and the other fields then say little.
struct RunResult {
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    qint64 ms = 0;
    // Joins both streams, so that a search for a secret covers stdout as well as stderr.
    QString output() const { return QString::fromUtf8(out + err); }
};

// Environment for the child: the test's own, less the request key variable, plus the given
// entries. The removal comes first, so a variable inherited from the calling shell cannot decide a
// test, while a row can still set it, even to an empty value.
QProcessEnvironment environmentWith(const QMap<QString, QString>& set) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(kVariable);
    for (auto it = set.begin(); it != set.end(); ++it) env.insert(it.key(), it.value());
    return env;
}

// Starts the program; each run's events are pumped by waitAll().
std::unique_ptr<QProcess> start(const QString& program, const QStringList& args,
                                const QProcessEnvironment& env) {
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env);
    p->setWorkingDirectory(KtVoTest::tempRoot());  // the program must not depend on it
    // The start time is kept on the process itself, because finish() may be called much later and
    // for several processes in turn.
    p->setProperty("startedAt", QDateTime::currentMSecsSinceEpoch());
    p->start(program, args);
    return p;
}

// Waits for the end, then collects everything printed. A run over the limit is killed and waited
// for once more, so that no child survives the test and its last output can still be read. For
// runs started side by side, ms also includes the time spent waiting for the earlier ones.
RunResult finish(QProcess& p, int timeoutMs) {
    RunResult r;
    r.finished = p.waitForFinished(timeoutMs);
    if (!r.finished) {
        p.kill();
        p.waitForFinished(5000);
    }
    // exitCode() means nothing after a crash or a kill. Such runs get -1, which matches no
    // expected status.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    r.ms = QDateTime::currentMSecsSinceEpoch() - p.property("startedAt").toLongLong();
    // KTVO_REPORT_TEST_ECHO=1 shows what each run printed.
    if (qEnvironmentVariableIsSet("KTVO_REPORT_TEST_ECHO"))
        std::fprintf(stderr, "---- run (%d, %lld ms)\n%s----\n", r.exitCode,
                     static_cast<long long>(r.ms), (r.out + r.err).constData());
    return r;
}

// One complete run. env holds only additions, so without a key entry the child has no key variable
// at all. The default limit leaves room for the slowest expected case: a 5 s start-up delay and
// four retry gaps of up to 16 s make 69 s, below the 90 s allowed.
RunResult runReport(const QString& program, const QStringList& args,
              const QMap<QString, QString>& env = {}, int timeoutMs = 90000) {
    std::unique_ptr<QProcess> p = start(program, args, environmentWith(env));
    return finish(*p, timeoutMs);
}

// No run shows the token, its scrambled forms or a storage credential.
void expectNoSecrets(const RunResult& run, const QStringList& more = {}) {
    // The parameter name access_token is in the list too: it gives away a printed credential URL
    // even where percent-encoding has changed the token so that the plain text no longer matches.
    // The scrambled form is the one made with the built-in key.
    QStringList secrets = {QString::fromUtf8(kToken), KtVoReportKey::scramble(QString::fromUtf8(kToken)),
                           kSecret, kSecurityToken, kKeyId, "access_token"};
    secrets << more;
    for (const QString& s : secrets)
        EXPECT_FALSE(run.output().contains(s)) << "output holds \"" << s.toStdString() << "\"\n"
                                               << run.output().toStdString();
}

// Days the program may have put into its object keys: normally one, but two when midnight passed
// during the run. The caller must take the first day before it starts the program; taken
// afterwards, a run begun at 23:59:58 would find only the later day.
QStringList dateSegments(const QDate& before) {
    QStringList dates = {before.toString("yyyy_MM_dd")};
    const QString now = QDate::currentDate().toString("yyyy_MM_dd");
    if (!dates.contains(now)) dates << now;
    return dates;
}

// Gives each test its own running World and an installed program with settings.
class ProgramTest : public ::testing::Test {
protected:
    // The fatal assertions here keep the test body from running, so tests can use m_world and
    // m_program without checking them again.
    void SetUp() override {
        QString why;
        ASSERT_TRUE(m_world.start(&why)) << why.toStdString();
        m_dir = KtVoTest::tempRoot() + "/program";
        m_program = installProgram(m_dir);
        ASSERT_FALSE(m_program.isEmpty());
        ASSERT_TRUE(m_world.writeSettings(m_dir));
    }

    // Writes a file below the program folder and records its content under the relative path, so
    // that a test can still compare after the program has moved the file. It uses EXPECT because a
    // fatal assertion is only possible in a function returning void.
    QString put(const QString& relative, const QByteArray& content) {
        const QString path = m_dir + "/" + relative;
        EXPECT_TRUE(writeFile(path, content)) << path.toStdString();
        m_contents.insert(relative, content);
        return path;
    }

    QByteArray at(const QString& relative) const { return readFile(m_dir + "/" + relative); }
    bool exists(const QString& relative) const { return QFileInfo::exists(m_dir + "/" + relative); }

    // Arguments without any form of the token; that goes through keyVariable(). User 7, lesson 3
    // and class 5 give the object key part "/7/3_5/": the user, then lesson before class.
    QStringList lessonArgs() const {
        return {"--app_environment=pro", "--request_url=" + m_world.credentialUrl(), "--class_id=5",
                "--lesson_id=3", "--user_id=7"};
    }
    // Scrambled with the built-in key, which fits the settings SetUp() writes, as these name no
    // other.
    QMap<QString, QString> keyVariable(const QString& token = QString::fromUtf8(kToken)) const {
        return {{kVariable, KtVoReportKey::scramble(token)}};
    }

    // Object keys of the uploads tried, in order of arrival. Refused ones count as well, so this
    // can differ from storedKeys(): with rejected credentials there are two requests and no stored
    // object.
    QStringList putRequests() const {
        QStringList out;
        for (const QJsonObject& r : m_world.storageRequests())
            if (r.value("op").toString() == "put") out << r.value("key").toString();
        return out;
    }

    World m_world;
    QString m_dir;
    QString m_program;
    QMap<QString, QByteArray> m_contents;
};

}  // namespace

// Every row lacks a URL or a usable key, or fails in the option parser, so none gets as far as
// reporting. That is why no server, settings file or log is set up.
TEST(ReportProgram, CommandLine) {
    const QString program = installProgram(KtVoTest::tempRoot() + "/program");
    ASSERT_FALSE(program.isEmpty());
    const QString key = KtVoReportKey::scramble(QString::fromUtf8(kToken));
    struct Row {
        const char* name;
        QStringList args;
        QMap<QString, QString> env;
        int exitCode;
        QString stderrHas;
    } rows[] = {
        {"--x=v, empty URL", {"--app_environment=pro", "--request_url=", "--request_key=" + key,
                              "--class_id=5", "--lesson_id=3", "--user_id=7"}, {}, 0,
         R"(start report-appEnvironment: "pro" requestUrl: "" classId: "5" lessonId: "3")"},
        {"--x v, no key", {"--app_environment", "dev", "--request_url", "https://h.test/p?q=1",
                           "--class_id", "", "--lesson_id", "9"}, {}, 0,
         R"(start report-appEnvironment: "dev" requestUrl: "https://h.test/p" classId: "" lessonId: "9")"},
        {"-x=v, key in the variable, empty URL", {"-app_environment=pro", "-class_id=5", "-lesson_id", "3"},
         {{kVariable, key}}, 0,
         R"(start report-appEnvironment: "pro" requestUrl: "" classId: "5" lessonId: "3")"},
        {"malformed key", {"--request_url=https://h.test/p", "--request_key=%%%"}, {}, 0,
         R"(requestUrl: "https://h.test/p")"},
        {"malformed variable wins over a good option",
         {"--request_url=https://h.test/p", "--request_key=" + key}, {{kVariable, "%%%"}}, 0,
         R"(requestUrl: "https://h.test/p")"},
        {"user info is not logged", {"--request_url=https://u:pw@h.test/p"}, {}, 0,
         R"(requestUrl: "https://h.test/p")"},
        {"a stray word is no option", {"--request_url=https://h.test/p", "stray"}, {}, 0,
         R"(requestUrl: "https://h.test/p")"},
        // Qt's parser ends the program: its one line, status 1.
        {"unknown option", {"--request_url=https://h.test/p", "--bogus=1"}, {}, 1,
         "KtVoReport: Unknown option 'bogus'.\n"},
        {"unknown options", {"--bogus", "-x=v"}, {}, 1, "KtVoReport: Unknown options: bogus, x.\n"},
        {"help is no option", {"--request_url=https://h.test/p", "--help"}, {}, 1,
         "KtVoReport: Unknown option 'help'.\n"},
        {"nor is -h", {"-h"}, {}, 1, "KtVoReport: Unknown option 'h'.\n"},
        {"version is no option", {"-version"}, {}, 1, "KtVoReport: Unknown option 'version'.\n"},
        {"missing value", {"--request_url=https://h.test/p", "--lesson_id"}, {}, 1,
         "KtVoReport: Missing value after '--lesson_id'.\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const RunResult run = runReport(program, row.args, row.env, 30000);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, row.exitCode);
        // A parser error must be all there is, so the start line may not appear before it. In the
        // other runs the start line may have text around it, but it must be the only line.
        if (row.exitCode == 1) {
            EXPECT_EQ(QString::fromUtf8(run.err), row.stderrHas);
        } else {
            // Nothing logged beyond the start line.
            EXPECT_TRUE(QString::fromUtf8(run.err).contains(row.stderrHas)) << run.err.toStdString();
            EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        }
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        // No folder made.
        EXPECT_FALSE(QFileInfo::exists(KtVoTest::tempRoot() + "/program/logs"));
        // A run that waited out a 20000 ms request time-out would still end within its 30000 ms
        // limit, but it fails here.
        EXPECT_LT(run.ms, 20000);
        // Only one row has user info in its URL; the extra string is simply checked for all of
        // them.
        expectNoSecrets(run, {"pw@"});
    }
}

// Covers the whole path of a report in one run: which files are picked, in which order they are
// sent, under which keys, and which are moved to bak afterwards. The files cover each outcome:
// sent and moved, sent and kept, and left alone.
TEST_F(ProgramTest, LessonReportSendsAndMovesEachFile) {
    m_world.service.addRule(HttpMatch().path(kCredentialPath), HttpReply(200).json(credentialReply()));
    put("logs/a.txt", "text\r\n");
    put("logs/B.log", QByteArray(200000, 'B'));
    put("logs/c.LOG", "upper case\n");
    put("logs/a.log", "sent, but bak/a.log is in the way\n");
    put("logs/bak/a.log", "older\n");
    put("logs/bak/old.log", "sent by an earlier run\n");
    put("logs/notes.ini", "[x]\n");
    put("logs/.hidden.log", "hidden\n");
    put("logs/sub/z.log", "sub-folder\n");
    // The length is given because the data holds a zero byte: four letters and three control bytes
    // make 7. Without it the content would end after "MDMP".
    put("logs/crashes/x.dmp", QByteArray("MDMP\0\1\2", 7));
    put("logs/crashes/note.txt", "no dump\n");
    put("logs/crashes/bak/y.dmp", "old dump");
    // Held open for appending, as the running client holds its log.
    const QString held = put("logs/held.log", "client log line\n");
    // Stays open until the test body ends, and so during the whole run. If it were closed before
    // the run, held.log would be moved to bak like the others.
    QFile writer(held);
    ASSERT_TRUE(writer.open(QIODevice::WriteOnly | QIODevice::Append));

    const QDate before = QDate::currentDate();
    const RunResult run = runReport(m_program, lessonArgs(), keyVariable());
    ASSERT_TRUE(run.finished) << run.output().toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output().toStdString();
    expectNoSecrets(run);

    // The order counts, as the lists are compared as they are. Names sort without regard to case:
    // by byte value B.log would come before a.log. Files in logs go first, then the dumps.
    const QStringList names = {"a.log", "a.txt", "B.log", "c.LOG", "held.log", "crashes/x.dmp"};
    QString prefix;
    // The first uploaded key settles which day the run used. If no candidate fits, prefix keeps
    // the last one and the comparison below fails, showing both lists.
    for (const QString& date : dateSegments(before)) {
        prefix = "voclientlogs/pro/" + date + "/7/3_5/";
        if (!putRequests().isEmpty() && putRequests().first().startsWith(prefix)) break;
    }
    QStringList keys;
    for (const QString& n : names) keys << prefix + n;
    // Equal lists on both sides mean one upload per file, with no repeat and nothing extra.
    EXPECT_EQ(putRequests(), keys);
    EXPECT_EQ(m_world.storedKeys(), keys);
    for (const QString& n : names) {
        const QString local = "logs/" + n;
        // The sum covers the exact bytes, so "text\r\n" must arrive with its line ending
        // unchanged.
        EXPECT_EQ(m_world.object(prefix + n).value("md5").toString(), md5(m_contents.value(local)))
            << n.toStdString();
    }

    // Sent and moved.
    for (const QString n : {"logs/a.txt", "logs/B.log", "logs/c.LOG", "logs/crashes/x.dmp"}) {
        const QString name = QFileInfo(n).fileName();
        // The bak folder lies beside the file: logs/crashes/x.dmp goes to logs/crashes/bak/x.dmp,
        // not to logs/bak.
        const QString bak = QFileInfo(n).path() + "/bak/" + name;
        EXPECT_FALSE(exists(n)) << n;
        EXPECT_EQ(at(bak), m_contents.value(n)) << bak.toStdString();
    }
    // Sent, kept: a.log (its name is taken in bak) and the file still being written.
    EXPECT_EQ(at("logs/a.log"), m_contents.value("logs/a.log"));
    // An earlier file in bak is not overwritten, even though the new a.log was sent.
    EXPECT_EQ(at("logs/bak/a.log"), "older\n");
    EXPECT_EQ(at("logs/held.log"), m_contents.value("logs/held.log"));
    EXPECT_FALSE(exists("logs/bak/held.log"));
    // Never collected.
    for (const QString n : {"logs/bak/old.log", "logs/notes.ini", "logs/.hidden.log", "logs/sub/z.log",
                             "logs/crashes/note.txt", "logs/crashes/bak/y.dmp"})
        EXPECT_EQ(at(n), m_contents.value(n)) << n;

    const QJsonArray requests = m_world.service.requests();
    // One credential request serves all six uploads.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].toObject().value("query_items").toArray(),
              tokenQueryItems());

    const QString err = QString::fromUtf8(run.err);
    EXPECT_TRUE(err.contains(QString(R"(start report-appEnvironment: "pro" requestUrl: "%1" classId: "5" lessonId: "3")")
                                 .arg(m_world.credentialUrl())))
        << err.toStdString();
    // This is the start of the line printed when there is nothing to send; see NothingToReport.
    EXPECT_TRUE(err.contains("report data") == false);
    EXPECT_EQ(err.count("upload thread: file upload successful:"), names.size());
    EXPECT_TRUE(err.contains("upload thread: sigAllUploadFinished"));
    // The start-up delay comes first.
    EXPECT_GE(run.ms, 4750);  // a coarse 5 s timer may fire up to 5 % early
}

// Shows what stands in for missing values in the object key: "unknow" for the environment, "null"
// for the user, and "preclass" instead of the lesson and class pair when the class is empty, even
// though lesson 3 is given.
TEST_F(ProgramTest, PreclassReportWithDefaults) {
    m_world.service.addRule(HttpReply(200).json(credentialReply()));
    put("logs/a.log", "a\n");
    put("logs/crashes/b.dmp", "dump");
    const QDate before = QDate::currentDate();
    // Key on the command line (no variable), an http URL, no class, user or environment.
    const RunResult run = runReport(m_program,
                              {"--app_environment=", "--request_url=" + m_world.credentialUrl("http"),
                               "--request_key=" + KtVoReportKey::scramble(QString::fromUtf8(kToken)),
                               "--class_id=", "--lesson_id=3", "--user_id="});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.output().toStdString();
    expectNoSecrets(run);

    const QStringList puts = putRequests();
    ASSERT_EQ(puts.size(), 2) << run.output().toStdString();
    bool matched = false;
    for (const QString& date : dateSegments(before)) {
        const QString prefix = "voclientlogs/unknow/" + date + "/null/preclass/";
        // Both keys must fit the same day, with the log before the dump.
        matched = matched || puts == QStringList({prefix + "a.log", prefix + "crashes/b.dmp"});
    }
    EXPECT_TRUE(matched) << puts.join(' ').toStdString();
    EXPECT_EQ(at("logs/bak/a.log"), "a\n");
    EXPECT_EQ(at("logs/crashes/bak/b.dmp"), "dump");

    const QJsonArray requests = m_world.service.requests();
    ASSERT_EQ(requests.size(), 1);
    // The URL was given as http, yet the request arrived over TLS: the scheme is changed before
    // the token is sent.
    EXPECT_TRUE(requests[0].toObject().value("tls").toBool());
}

// Shows where the token is taken from: the variable wins over the option, and an empty variable
// counts as none. A malformed variable does not fall back to the option; CommandLine has that
// case.
TEST_F(ProgramTest, KeySources) {
    // Each row its own program folder; the runs go side by side.
    struct Row {
        const char* name;
        QMap<QString, QString> env;
        QString option;
        QString scrambleKey;  // empty: the built-in one
        QString expected;
    };
    // The tokens hold characters with a meaning in URLs. Put into the query unescaped, "%25" in
    // the third would arrive as "%" and the comparison would fail.
    const QString a = "token-A+variable", b = "token-B&option", c = "token-C%25other key";
    const QList<Row> rows = {
        {"variable wins", {{kVariable, KtVoReportKey::scramble(a)}}, KtVoReportKey::scramble(b), {}, a},
        {"empty variable", {{kVariable, ""}}, KtVoReportKey::scramble(b), {}, b},
        {"no variable", {}, KtVoReportKey::scramble(b), {}, b},
        {"key from the settings", {{kVariable, KtVoReportKey::scramble(c, "Zq9#x")}}, QString(),
         "Zq9#x", c},
    };
    m_world.service.addRule(HttpReply(200).json(credentialReply()));
    // Side by side, the runs pay the 5 s start-up delay together instead of one after another. If
    // an assertion ends the test early, destroying the QProcess objects kills the programs still
    // running.
    std::vector<std::unique_ptr<QProcess>> runs;
    for (int i = 0; i < rows.size(); ++i) {
        const QString dir = KtVoTest::tempRoot() + QString("/program%1").arg(i);
        const QString program = installProgram(dir);
        ASSERT_FALSE(program.isEmpty());
        QMap<QString, QString> extra;
        if (!rows[i].scrambleKey.isEmpty()) extra.insert("report/scramble_key", rows[i].scrambleKey);
        ASSERT_TRUE(m_world.writeSettings(dir, extra));
        ASSERT_TRUE(writeFile(dir + "/logs/run.log", QByteArray(rows[i].name)));
        // The row number as user keeps the object keys apart, since every row sends a file called
        // run.log.
        QStringList args = {"--request_url=" + m_world.credentialUrl(), "--user_id=" + QString::number(i),
                            "--class_id=1", "--lesson_id=2"};
        if (!rows[i].option.isEmpty()) args << "--request_key" << rows[i].option;
        runs.push_back(start(program, args, environmentWith(rows[i].env)));
    }
    QStringList tokens;
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        const RunResult run = finish(*runs[i], 90000);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << run.output().toStdString();
        expectNoSecrets(run, {a, b, c});
        EXPECT_TRUE(QFileInfo::exists(KtVoTest::tempRoot() + QString("/program%1/logs/bak/run.log").arg(i)));
    }
    // The runs reach the service in no fixed order, so both lists are sorted before comparing.
    // Expected are a, b, b and c; had the option won in the first row, b would appear three times
    // and a would be absent.
    for (const QJsonValue& r : m_world.service.requests())
        tokens << r.toObject().value("query_items").toArray().at(0).toArray().at(1).toString();
    QStringList expected;
    for (const Row& row : rows) expected << row.expected;
    tokens.sort();
    expected.sort();
    EXPECT_EQ(tokens, expected);
}

// The reply has status 200 but lacks one field, which must count as a failed attempt and be
// repeated. Giving up still ends with exit code 0.
TEST_F(ProgramTest, GivesUpWithoutSecurityToken) {
    m_world.service.addRule(HttpReply(200).json(credentialReply({}, {"securityToken"})));
    put("logs/a.log", "a\n");
    const RunResult run = runReport(m_program, lessonArgs(), keyVariable());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    expectNoSecrets(run);
    // The printed number is 6 although the service sees only five requests.
    EXPECT_TRUE(QString::fromUtf8(run.err).contains("request 5 times failed,quit! 6")) << run.err.toStdString();

    const QJsonArray requests = m_world.service.requests();
    ASSERT_EQ(requests.size(), 5);
    for (int i = 1; i < requests.size(); ++i) {
        // Measured from the end of one reply to the arrival of the next request, so the time the
        // service takes is not counted. Five requests give four gaps.
        const double gap = requests[i].toObject().value("t_ms").toDouble() -
                           requests[i - 1].toObject().value("end_ms").toDouble();
        EXPECT_GE(gap, 2500) << i;
        // Loose: a sanitizer build on a loaded machine is slow to start the next
        // request; the bound still tells the retry from the 20000 ms time-out.
        EXPECT_LT(gap, 16000) << i;
    }
    // Without complete credentials no upload is tried, and the log stays in place.
    EXPECT_TRUE(m_world.storageRequests().isEmpty());
    EXPECT_EQ(at("logs/a.log"), "a\n");
    EXPECT_FALSE(exists("logs/bak/a.log"));
}

// Here the credentials arrive, but the storage server refuses the signature made with them. Each
// file is tried once, and a failure with the first does not stop the second. The "upload finished"
// line also follows a failed upload, so it does not stand for success.
TEST_F(ProgramTest, RejectedCredentialsLeaveEveryFile) {
    m_world.service.addRule(HttpReply(200).json(credentialReply({{"accessKeySecret", "not-the-secret"}})));
    put("logs/a.log", "a\n");
    put("logs/crashes/b.dmp", "b");
    const RunResult run = runReport(m_program, lessonArgs(), keyVariable());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    expectNoSecrets(run, {"not-the-secret"});
    const QString err = QString::fromUtf8(run.err);
    EXPECT_EQ(err.count("upload thread: file upload failed:"), 2) << err.toStdString();
    EXPECT_EQ(err.count("\"SignatureDoesNotMatch\""), 2);
    EXPECT_EQ(err.count("oss upload thread:upload finished:"), 2);
    EXPECT_EQ(putRequests().size(), 2);
    EXPECT_TRUE(m_world.storedKeys().isEmpty());
    EXPECT_EQ(at("logs/a.log"), "a\n");
    EXPECT_EQ(at("logs/crashes/b.dmp"), "b");
    EXPECT_TRUE(QDir(m_dir + "/logs/bak").isEmpty());
    EXPECT_TRUE(QDir(m_dir + "/logs/crashes/bak").isEmpty());
}

// No reply rule is added because no request may come: the search for files happens before the
// credentials are fetched. The bak folders are made even so.
TEST_F(ProgramTest, NothingToReport) {
    const RunResult run = runReport(m_program, lessonArgs(), keyVariable());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(QString::fromUtf8(run.err).contains("report data empty,quit!"));
    EXPECT_TRUE(QFileInfo(m_dir + "/logs/bak").isDir());
    EXPECT_TRUE(QFileInfo(m_dir + "/logs/crashes/bak").isDir());
    EXPECT_EQ(m_world.service.requests().size(), 0);
    expectNoSecrets(run);
}

TEST_F(ProgramTest, ThreadsStillEndingAtExitLeaveNothingBehind) {
#if !defined(__SANITIZE_ADDRESS__)
    // Leaves the test body at once, so in other builds the rest is compiled but not run.
    GTEST_SKIP() << "only a leak-checking build sees what such an exit leaves";
#endif
    // QThread::wait() returns before the waited thread's exit hooks have run, so
    // main() can reach the exit-time cleanup of the TLS library first. The preload
    // module makes every thread take 500 ms over that last step, and holds the
    // process long enough for the hooks to run before the leak check.
    m_world.service.addRule(HttpMatch().path(kCredentialPath), HttpReply(200).json(credentialReply()));
    put("logs/a.log", "a\n");
    put("logs/crashes/b.dmp", QByteArray(70000, 'b'));
    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    // The macro is a string literal set by the build, holding the module to load. A preload list
    // already in the environment is appended, since the insert below would otherwise replace it.
    QString preload = QStringLiteral(KTVO_REPORT_EXIT_DELAY);
    if (!system.value("LD_PRELOAD").isEmpty()) preload += ":" + system.value("LD_PRELOAD");
    QMap<QString, QString> env = keyVariable();
    env.insert("LD_PRELOAD", preload);
    // The module is loaded ahead of the sanitizer runtime.
    env.insert("ASAN_OPTIONS", system.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
    env.insert("KTVO_EXIT_DELAY_MS", "500");

    const RunResult run = runReport(m_program, lessonArgs(), env);
    ASSERT_TRUE(run.finished) << run.output().toStdString();
    const QString err = QString::fromUtf8(run.err);
    // The upload thread and Qt's network thread at least.
    const QRegularExpression delayed("exit delay: (\\d+) threads delayed");
    const QRegularExpressionMatch match = delayed.match(err);
    // Without proof that the module ran, the absence of a leak message below would mean nothing.
    ASSERT_TRUE(match.hasMatch()) << "the preload module did not run\n" << err.toStdString();
    EXPECT_GE(match.captured(1).toInt(), 2) << err.toStdString();
    EXPECT_FALSE(err.contains("LeakSanitizer")) << err.toStdString();
    EXPECT_FALSE(err.contains("AddressSanitizer")) << err.toStdString();
    EXPECT_EQ(run.exitCode, 0) << err.toStdString();
    EXPECT_EQ(err.count("oss upload thread:upload finished:"), 2) << err.toStdString();
    EXPECT_EQ(m_world.storedKeys().size(), 2);
    EXPECT_EQ(at("logs/bak/a.log"), "a\n");
}
