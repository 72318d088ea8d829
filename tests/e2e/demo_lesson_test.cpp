// The local demo end to end, once per role: demo/run-demo.sh in auto mode
// (its own Xvfb, the demo service, the scripted classroom server, the RTC
// stand-in's demo users), then what the servers recorded and what the
// driver reached.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>

#include <map>

#include "ktvotest.h"

namespace {

// The checks that follow the lesson past entering need the classroom
// window's event handlers (class controls, group allocation, quiz, praise,
// red packets); they are written and wait for those.
const char* const kNeedsHandlers =
    "needs the classroom window's event handlers for the lesson's steps";

struct DemoRun {
    KtVoTest::ChildResult process;
    QString outDir;
    QJsonObject result;                  // the driver's result.json
    QList<QJsonObject> record;           // the classroom server's record
    QList<QJsonObject> requests;         // the demo service's request log
    QString output() const { return QString::fromUtf8(process.out + process.err); }
};

QList<QJsonObject> readJsonLines(const QString& path) {
    QList<QJsonObject> lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return lines;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QJsonDocument doc = QJsonDocument::fromJson(line);
        if (doc.isObject()) lines.append(doc.object());
    }
    return lines;
}

// One run per role and test process: the suites read it.
const DemoRun& demoRun(const QString& role) {
    static std::map<QString, DemoRun> runs;
    auto found = runs.find(role);
    if (found != runs.end()) return found->second;
    DemoRun& run = runs[role];
    run.outDir = KtVoTest::binaryDir() + QStringLiteral("/e2e/") + role;
    QDir(run.outDir).removeRecursively();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // As the start-up demo: Mesa's software GL deadlocks under slow malloc stacks.
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               QStringLiteral("fast_unwind_on_malloc=1:detect_leaks=0"));
    const int stepSeconds = KtVoTest::scaledMs(40000) / 1000;
    QStringList args = {QStringLiteral("--build-dir"), KtVoTest::binaryDir(),
                        QStringLiteral("--role"), role, QStringLiteral("--headless"),
                        QStringLiteral("--out-dir"), run.outDir, QStringLiteral("--timeout"),
                        QString::number(stepSeconds)};
    // One role is enough to watch every connect of the client.
    if (role == QLatin1String("student")) args << QStringLiteral("--check-loopback");
    run.process = KtVoTest::runProgram(KtVoTest::sourceDir() + QStringLiteral("/demo/run-demo.sh"),
                                       args, env, 8 * 60000);
    QFile result(run.outDir + QStringLiteral("/result.json"));
    if (result.open(QIODevice::ReadOnly)) run.result = QJsonDocument::fromJson(result.readAll()).object();
    run.record = readJsonLines(run.outDir + QStringLiteral("/classroom.jsonl"));
    run.requests = readJsonLines(run.outDir + QStringLiteral("/requests.log"));
    return run;
}

bool reached(const DemoRun& run, const QString& step) {
    return run.result.value(QStringLiteral("reached")).toArray().contains(step);
}

// Names of the record's packets of one direction and kind, in order.
QStringList packets(const DemoRun& run, const QString& dir, const QString& kind) {
    QStringList names;
    for (const QJsonObject& r : run.record)
        if (r.value("ev") == "packet" && r.value("dir") == dir && r.value("kind") == kind)
            names << r.value("name").toString();
    return names;
}

QJsonObject firstPacket(const DemoRun& run, const QString& dir, const QString& name) {
    for (const QJsonObject& r : run.record)
        if (r.value("ev") == "packet" && r.value("dir") == dir && r.value("name") == name)
            return r;
    return {};
}

// Whether one of the client's own logs of the run holds the text.
bool clientLogHas(const DemoRun& run, const QString& text) {
    QDirIterator it(run.outDir, {QStringLiteral("*.log")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String("/requests.log"))) continue;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8())) return true;
    }
    return false;
}

bool requested(const DemoRun& run, const QString& path) {
    for (const QJsonObject& r : run.requests)
        if (r.value("path") == path) return true;
    return false;
}

class DemoLesson : public ::testing::Test {
protected:
    virtual QString role() const = 0;
    const DemoRun& run() { return demoRun(role()); }

    // The home page showed, the login page took the per-run account, listed
    // the demo lesson and entered it by itself.
    void checkEnters() {
        const DemoRun& r = run();
        ASSERT_TRUE(r.process.started) << "demo/run-demo.sh did not start";
        ASSERT_TRUE(r.process.finished) << r.output().toStdString();
        ASSERT_TRUE(reached(r, "home")) << r.output().toStdString();
        EXPECT_TRUE(requested(r, "/demo/account"));
        EXPECT_TRUE(requested(r, "/demo/lessons"));
        EXPECT_TRUE(QFile::exists(r.outDir + "/home.png"));
        EXPECT_TRUE(clientLogHas(r, "enterAulin")) << "the home page did not enter the lesson";
    }

    // The client reached the classroom server with the demo query and asked
    // for the group allocation first.
    void checkConnects(const QString& roleText) {
        const DemoRun& r = run();
        ASSERT_TRUE(reached(r, "connected")) << r.output().toStdString();
        QJsonObject query;
        for (const QJsonObject& e : r.record)
            if (e.value("ev") == "connect") query = e.value("query").toObject();
        EXPECT_EQ(query.value("lessonUID").toString(), "660001");
        EXPECT_EQ(query.value("role").toString(), roleText);
        EXPECT_EQ(query.value("token").toString(), "(hidden)");  // checked by the server
        EXPECT_EQ(query.value("version").toString(), "2.4");
        EXPECT_EQ(query.value("ua").toString(), "QT_PC");
        EXPECT_EQ(query.value("bu").toString(), "VO");
        for (const QJsonObject& e : r.record) EXPECT_NE(e.value("ev"), "refused");
        const QStringList in = packets(r, "in", "event");
        ASSERT_FALSE(in.isEmpty());
        EXPECT_EQ(in.first(), "group_allocate_status");
    }

    // Nothing was left running, and nothing of the token reached a log.
    void checkCleanEnd() {
        const DemoRun& r = run();
        ASSERT_TRUE(r.process.finished);
        ASSERT_FALSE(r.result.isEmpty()) << r.output().toStdString();
        bool stopped = false;
        for (const QJsonObject& e : r.record) stopped = stopped || e.value("ev") == "stop";
        EXPECT_TRUE(stopped) << "the classroom server did not stop";
        // The driver looks for the per-run token in every log of the run.
        ASSERT_TRUE(r.result.contains("token_in_logs")) << r.output().toStdString();
        EXPECT_TRUE(r.result.value("token_in_logs").toArray().isEmpty())
            << QJsonDocument(r.result).toJson().toStdString();
    }
};

class DemoLessonStudentXvfb : public DemoLesson {
protected:
    QString role() const override { return QStringLiteral("student"); }
};

class DemoLessonTeacherXvfb : public DemoLesson {
protected:
    QString role() const override { return QStringLiteral("teacher"); }
};

TEST_F(DemoLessonStudentXvfb, LogsInAndEntersByItself) {
    checkEnters();
}

TEST_F(DemoLessonStudentXvfb, ConnectsWithTheDemoQuery) {
    checkConnects(QStringLiteral("STUDENT"));
}

TEST_F(DemoLessonStudentXvfb, TheServersStopAndTheTokenStaysOutOfTheLogs) {
    checkCleanEnd();
}

TEST_F(DemoLessonStudentXvfb, EveryConnectOfTheClientGoesToTheLoopback) {
    const DemoRun& r = run();
    ASSERT_TRUE(r.result.contains("outside_connects")) << r.output().toStdString();
    EXPECT_EQ(r.result.value("outside_connects").toInt(-1), 0) << r.output().toStdString();
}

TEST_F(DemoLessonStudentXvfb, EnteringAsksInOrder) {
    GTEST_SKIP() << kNeedsHandlers;
    const QStringList in = packets(run(), "in", "event");
    const QStringList order = {"group_allocate_status", "init_connect", "lecturer_status",
                               "current_activity", "current_user_connect"};
    int last = -1;
    for (const QString& name : order) {
        const int at = in.indexOf(name);
        ASSERT_GT(at, last) << name.toStdString();
        last = at;
    }
}

TEST_F(DemoLessonStudentXvfb, TheLessonPlaysToItsEndAndTheClientQuitsCleanly) {
    GTEST_SKIP() << kNeedsHandlers;
    const DemoRun& r = run();
    EXPECT_EQ(r.process.exitCode, 0) << r.output().toStdString();
    for (const char* step : {"entered", "lesson_completed", "closed"})
        EXPECT_TRUE(reached(r, step)) << step;
    for (const char* shot : {"classroom.png", "completed.png"})
        EXPECT_TRUE(QFile::exists(r.outDir + "/" + shot)) << shot;
    // The sign-in click, the lesson's second init-connect, the red packet's
    // grab and the leave with the lesson's end reached the server.
    const QStringList in = packets(r, "in", "event");
    EXPECT_TRUE(in.contains("sign_on"));
    EXPECT_GE(in.count("init_connect"), 2);
    EXPECT_TRUE(in.contains("grab_red_packet"));
    const QJsonObject leave = firstPacket(r, "in", "normal_disconnect");
    EXPECT_TRUE(QJsonDocument(leave.value("args").toArray()).toJson().contains("LESSON_COMPLETED"));
}

TEST_F(DemoLessonTeacherXvfb, LogsInAndEntersByItself) {
    checkEnters();
}

TEST_F(DemoLessonTeacherXvfb, ConnectsWithTheDemoQuery) {
    checkConnects(QStringLiteral("TEACHER"));
}

TEST_F(DemoLessonTeacherXvfb, TheServersStopAndTheTokenStaysOutOfTheLogs) {
    checkCleanEnd();
}

// The stage bar showed with the table tiles; the driver's clicks on its mute
// all and praise all sent one request each for the two table students (the
// third is on the wall): the praise is a thumb up of the "table_batch" scene.
TEST_F(DemoLessonTeacherXvfb, MuteAllAndPraiseAllSendOneRequestEach) {
    const DemoRun& r = run();
    for (const char* step : {"lesson_started", "stage_bar", "mute_all", "praise_all"})
        EXPECT_TRUE(reached(r, step)) << step << "\n" << r.output().toStdString();
    EXPECT_TRUE(clientLogHas(r, "stage bar shown at"));
    const QStringList in = packets(r, "in", "event");
    EXPECT_EQ(in.count("off_user_mic"), 1);
    EXPECT_EQ(in.count("praise"), 1);
    const QJsonArray mic = firstPacket(r, "in", "off_user_mic").value("args").toArray();
    EXPECT_EQ(mic.at(0).toObject().value("userIds").toArray(), (QJsonArray{"10002", "10003"}));
    const QJsonObject praise =
        firstPacket(r, "in", "praise").value("args").toArray().at(0).toObject();
    EXPECT_EQ(praise.value("praiseUserIds").toArray(), (QJsonArray{"10002", "10003"}));
    EXPECT_EQ(praise.value("scene").toString(), "table_batch");
    EXPECT_EQ(praise.value("praiseType").toString(), "THUMB_UP");
}

TEST_F(DemoLessonTeacherXvfb, TheLessonPlaysToItsEndAndTheClientQuitsCleanly) {
    // The lesson's end covers the whole window, its title bar too: the
    // driver's way out of that cover is the student run's, shared by both.
    GTEST_SKIP() << "needs the driver's exit from the lesson-completed cover";
    const DemoRun& r = run();
    EXPECT_EQ(r.process.exitCode, 0) << r.output().toStdString();
    for (const char* step : {"entered", "lesson_completed", "closed"})
        EXPECT_TRUE(reached(r, step)) << step;
    for (const char* shot : {"classroom.png", "completed.png"})
        EXPECT_TRUE(QFile::exists(r.outDir + "/" + shot)) << shot;
}

}  // namespace
