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
#include <QPair>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <map>

#include <elf.h>

#include "ktvotest.h"

namespace {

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

// One run per role and test process: the suites read it. The student's run
// is leak-checked, the teacher's watched by strace for the loopback check:
// LeakSanitizer does not work under strace.
const DemoRun& demoRun(const QString& role) {
    static std::map<QString, DemoRun> runs;
    auto found = runs.find(role);
    if (found != runs.end()) return found->second;
    DemoRun& run = runs[role];
    const bool leakCheck = role == QLatin1String("student");
    run.outDir = KtVoTest::binaryDir() + QStringLiteral("/e2e/") + role;
    QDir(run.outDir).removeRecursively();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // As the start-up demo: Mesa's software GL deadlocks under slow malloc stacks.
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               QStringLiteral("fast_unwind_on_malloc=1:detect_leaks=0"));
    if (leakCheck) {
        // With fast stacks the project's suppressions cannot see into Mesa's
        // driver, which is unloaded before the scan: the reports go to files
        // that the leak check reads, and a report alone does not change the
        // client's exit code.
        QDir().mkpath(run.outDir + QStringLiteral("/sanitizer"));
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   QStringLiteral("fast_unwind_on_malloc=1:detect_leaks=1:exitcode=0:log_path=") +
                       run.outDir + QStringLiteral("/sanitizer/report"));
    }
    const int stepSeconds = KtVoTest::scaledMs(40000) / 1000;
    QStringList args = {QStringLiteral("--build-dir"), KtVoTest::binaryDir(),
                        QStringLiteral("--role"), role, QStringLiteral("--headless"),
                        QStringLiteral("--out-dir"), run.outDir, QStringLiteral("--timeout"),
                        QString::number(stepSeconds)};
    // One role is enough to watch every connect of the client.
    if (!leakCheck) args << QStringLiteral("--check-loopback");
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

// The tracking events the client reported to the demo service, in order,
// each as its id and its parameters.
QList<QPair<QString, QJsonObject>> trackedEvents(const DemoRun& run) {
    QList<QPair<QString, QJsonObject>> events;
    for (const QJsonObject& r : run.requests) {
        if (r.value("path") != "/tracker/recordBatch") continue;
        const QJsonArray batch = QJsonDocument::fromJson(r.value("body").toString().toUtf8()).array();
        for (const QJsonValue& e : batch) {
            const QJsonObject event = e.toObject();
            const QJsonObject ep =
                QJsonDocument::fromJson(event.value("ep").toString().toUtf8()).object();
            const QJsonObject params =
                QJsonDocument::fromJson(ep.value("event_param").toString().toUtf8()).object();
            events.append({event.value("eid").toString(), params});
        }
    }
    return events;
}

bool tracked(const DemoRun& run, const QString& id) {
    for (const auto& e : trackedEvents(run))
        if (e.first == id) return true;
    return false;
}

// The record's packet names of one direction after the first packet named
// `after` (of any direction), in order.
QStringList packetsAfter(const DemoRun& run, const QString& after, const QString& dir) {
    QStringList names;
    bool seen = false;
    for (const QJsonObject& r : run.record) {
        if (r.value("ev") != "packet") continue;
        if (seen && r.value("dir") == dir) names << r.value("name").toString();
        seen = seen || r.value("name") == after;
    }
    return names;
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

TEST_F(DemoLessonStudentXvfb, EnteringAsksInOrder) {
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
    const DemoRun& r = run();
    EXPECT_EQ(r.process.exitCode, 0) << r.output().toStdString();
    EXPECT_EQ(r.result.value("client_exit").toInt(-1), 0);
    // The driver left by the end cover and quit from the home page.
    for (const char* step : {"entered", "lesson_completed", "left", "home_again", "closed"})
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

// The stand-in joined the room, the lecturer's video came and every stage
// tile (the own one, the other table student and the wall) showed frames.
TEST_F(DemoLessonStudentXvfb, TheStandInJoinsAndEveryTileShowsFrames) {
    const DemoRun& r = run();
    EXPECT_TRUE(clientLogHas(r, "onJoinChannelSuccess(880001,10002,")) << "the own join";
    for (const char* uid : {"10001", "10003", "10004"})
        EXPECT_TRUE(clientLogHas(r, QStringLiteral("demo user %1 joins").arg(uid))) << uid;
    for (const char* uid : {"10002", "10003", "10004"})
        EXPECT_TRUE(clientLogHas(r, QStringLiteral("tile shows the first frame of \"%1\"").arg(uid)))
            << "stage tile " << uid;
    bool lecturerVideo = false;
    for (const auto& e : trackedEvents(r))
        lecturerVideo = lecturerVideo || (e.first == "video_pull_success" &&
                                          e.second.value("uid").toString() == "10001");
    EXPECT_TRUE(lecturerVideo) << "no frame of the lecturer's video";
    EXPECT_TRUE(QFile::exists(r.outDir + "/classroom.png"));
}

// Each step of the script reached the classroom as a person sees it.
TEST_F(DemoLessonStudentXvfb, TheLessonsStepsReachTheClassroom) {
    const DemoRun& r = run();
    // Sign-in: the brief showed, its click sent "sign_on".
    EXPECT_TRUE(reached(r, "sign_in_shown"));
    EXPECT_TRUE(packets(r, "in", "event").contains("sign_on"));
    EXPECT_TRUE(tracked(r, "rsgon"));
    // The lesson's start: a zuvevozg init-connect, then the board's data.
    EXPECT_TRUE(clientLogHas(r, "socket request: init_connect bZuvevozgRequest: true"));
    const QStringList afterStart = packetsAfter(r, "start_lesson", "in");
    const int init = afterStart.indexOf("init_connect");
    EXPECT_GE(init, 0);
    EXPECT_GT(afterStart.indexOf("current_whiteboard_data", init), init);
    // The quiz reached the answer panel (a shell until it lands) and was tracked.
    EXPECT_TRUE(clientLogHas(r, "stub CAnswerPanel::showQuestion(1)"));
    EXPECT_TRUE(tracked(r, "pptastart"));
    // The red packet was queued, grabbed, and its coins shown.
    EXPECT_TRUE(tracked(r, "rrrdp"));
    EXPECT_TRUE(reached(r, "grabbed"));
    EXPECT_TRUE(tracked(r, "rprp"));
}

// The end of a shared object's loaded image (its last loadable segment); 0
// when the file is not a readable 64-bit ELF object.
quint64 imageEnd(const QString& path) {
    static std::map<QString, quint64> known;
    const auto it = known.find(path);
    if (it != known.end()) return it->second;
    quint64 end = 0;
    QFile file(path);
    Elf64_Ehdr header;
    if (file.open(QIODevice::ReadOnly) &&
        file.read(reinterpret_cast<char*>(&header), sizeof header) == sizeof header &&
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 && header.e_ident[EI_CLASS] == ELFCLASS64 &&
        header.e_phentsize == sizeof(Elf64_Phdr)) {
        for (int i = 0; i < header.e_phnum; ++i) {
            Elf64_Phdr segment;
            if (!file.seek(static_cast<qint64>(header.e_phoff + i * sizeof segment)) ||
                file.read(reinterpret_cast<char*>(&segment), sizeof segment) != sizeof segment)
                break;
            if (segment.p_type == PT_LOAD) end = std::max<quint64>(end, segment.p_vaddr + segment.p_memsz);
        }
    }
    known[path] = end;
    return end;
}

// A stack frame "#N 0x... (module+0xoffset)" whose offset lies past the end of
// that module's image: the address was in a module unloaded since, which the
// symbolizer names by the nearest one still mapped.
bool pastItsModule(const QString& frame) {
    static const QRegularExpression where(QStringLiteral("\\((/[^()]+)\\+0x([0-9a-f]+)\\)$"));
    const QRegularExpressionMatch m = where.match(frame);
    if (!m.hasMatch()) return false;
    const quint64 end = imageEnd(m.captured(1));
    return end > 0 && m.captured(2).toULongLong(nullptr, 16) >= end;
}

// The sanitizer reports of the client's run: no error, and no leak with a
// frame of a module still loaded (the project's suppressions cover the system
// libraries; what stays is the unloaded GL driver's set-up).
TEST_F(DemoLessonStudentXvfb, EveryPayloadIsFreed) {
    const DemoRun& r = run();
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    // The lesson played to its end, so every step's payloads went through.
    ASSERT_TRUE(reached(r, "lesson_completed")) << r.output().toStdString();
    EXPECT_EQ(r.result.value("client_exit").toInt(-1), 0) << r.output().toStdString();
    QStringList leaks;
    QStringList errors;
    QDirIterator it(r.outDir + QStringLiteral("/sanitizer"), QDir::Files);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(file.readAll());
        QString leak;
        bool known = false;
        const auto endLeak = [&] {
            if (!leak.isEmpty() && known) leaks << leak;
            leak.clear();
            known = false;
        };
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            const QString trimmed = line.trimmed();
            if (trimmed.contains(QLatin1String("ERROR: AddressSanitizer")) ||
                trimmed.contains(QLatin1String("has encountered a fatal error")) ||
                trimmed.contains(QLatin1String("runtime error:")))
                errors << trimmed;
            if (trimmed.startsWith(QLatin1String("Direct leak")) ||
                trimmed.startsWith(QLatin1String("Indirect leak"))) {
                endLeak();
                leak = trimmed;
            } else if (!leak.isEmpty() && trimmed.startsWith(QLatin1Char('#'))) {
                leak += QLatin1Char('\n') + trimmed;
                // Frame 0 is the allocator itself. A frame of an unloaded
                // module shows as unknown, or as an offset past the end of
                // another module (at times the sanitizer's own library, which
                // allocates nothing of ours).
                if (!trimmed.startsWith(QLatin1String("#0 ")) &&
                    !trimmed.endsWith(QLatin1String("(<unknown module>)")) &&
                    !trimmed.contains(QLatin1String("/libasan.so")) && !pastItsModule(trimmed))
                    known = true;
            } else if (trimmed.isEmpty()) {
                endLeak();
            }
        }
        endLeak();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(leaks.isEmpty()) << leaks.join(QLatin1String("\n\n")).toStdString();
}

TEST_F(DemoLessonStudentXvfb, ThePraiseTipReadsAThumbUp) {
    const DemoRun& r = run();
    EXPECT_TRUE(clientLogHas(r, QStringLiteral("praise tip: \"你获得了一个大拇指\"")));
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
    // driver leaves by the cover's own button, as in the student run.
    const DemoRun& r = run();
    EXPECT_EQ(r.process.exitCode, 0) << r.output().toStdString();
    for (const char* step : {"entered", "lesson_completed", "closed"})
        EXPECT_TRUE(reached(r, step)) << step;
    for (const char* shot : {"classroom.png", "completed.png"})
        EXPECT_TRUE(QFile::exists(r.outDir + "/" + shot)) << shot;
}

TEST_F(DemoLessonTeacherXvfb, EveryConnectOfTheClientGoesToTheLoopback) {
    const DemoRun& r = run();
    ASSERT_TRUE(r.result.contains("outside_connects")) << r.output().toStdString();
    EXPECT_EQ(r.result.value("outside_connects").toInt(-1), 0) << r.output().toStdString();
}

}  // namespace
