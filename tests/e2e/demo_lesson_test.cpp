// The local demo end to end: demo/run-demo.sh plays each scene of
// demo/scenes/ headless (its own Xvfb with a compositor, the demo service,
// the demo classroom server, the RTC stand-in's demo users), then what the
// servers recorded, what the driver reached, the screenshots and what the
// client told the person.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPair>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>

#include <elf.h>
#include <sched.h>

#include "ktvotest.h"
#include "recordedmedia.h"

namespace {

struct DemoRun {
    KtVoTest::ChildResult process;
    QString outDir;                      // the demo folder: records and logs
    QString shotsDir;                    // the scene's screenshots and result
    QJsonObject scene;                   // demo/scenes/NAME.json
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

QJsonObject readJson(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QString scenesDir() {
    return KtVoTest::sourceDir() + QStringLiteral("/demo/scenes");
}

QStringList sceneNames() {
    QStringList names;
    for (const QString& file : QDir(scenesDir()).entryList({QStringLiteral("*.json")}, QDir::Files,
                                                          QDir::Name))
        names << file.chopped(5);
    return names;
}

// One run per scene and test process: the suites read it. The student's run
// is leak-checked, the teacher's watched by strace for the loopback check:
// LeakSanitizer does not work under strace.
std::map<QString, DemoRun>& demoRuns() {
    static std::map<QString, DemoRun> runs;
    return runs;
}

// What a scene's run-demo.sh is started with.
struct DemoStart {
    QStringList args;
    QProcessEnvironment env;
};

// The scenes' screen. Every repaint of the classroom window is composed by
// software GL over the whole window, so a smaller screen costs less; the
// driver finds its places from the client's logs, at any size.
const QSize kSceneScreen(1280, 720);

DemoStart prepareRun(const QString& scene, DemoRun& run) {
    const bool leakCheck = scene == QLatin1String("student");
    run.outDir = KtVoTest::binaryDir() + QStringLiteral("/e2e/") + scene;
    run.shotsDir = run.outDir + QLatin1Char('/') + scene;
    run.scene = readJson(scenesDir() + QLatin1Char('/') + scene + QStringLiteral(".json"));
    QDir(run.outDir).removeRecursively();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KTVO_DEMO_SCREEN"), QStringLiteral("%1x%2")
                                                     .arg(kSceneScreen.width())
                                                     .arg(kSceneScreen.height()));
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
    // A step takes seconds; the first show of the home page under strace and
    // the sanitizers on a busy machine takes longest.
    const int stepSeconds = KtVoTest::scaledMs(90000) / 1000;
    QStringList args = {QStringLiteral("--build-dir"), KtVoTest::binaryDir(),
                        QStringLiteral("--scene"), scene, QStringLiteral("--headless"),
                        QStringLiteral("--out-dir"), run.outDir, QStringLiteral("--timeout"),
                        QString::number(stepSeconds)};
    // One run is enough to watch every connect of the client.
    if (scene == QLatin1String("teacher")) args << QStringLiteral("--check-loopback");
    return {args, env};
}

void collectRun(DemoRun& run) {
    run.result = readJson(run.shotsDir + QStringLiteral("/result.json"));
    run.record = readJsonLines(run.outDir + QStringLiteral("/classroom.jsonl"));
    run.requests = readJsonLines(run.outDir + QStringLiteral("/requests.log"));
}

QString demoScript() {
    return KtVoTest::sourceDir() + QStringLiteral("/demo/run-demo.sh");
}

// A whole scene's ceiling, unscaled.
constexpr int kSceneMs = 8 * 60000;

const DemoRun& demoRun(const QString& scene) {
    auto found = demoRuns().find(scene);
    if (found != demoRuns().end()) return found->second;
    DemoRun& run = demoRuns()[scene];
    const DemoStart start = prepareRun(scene, run);
    run.process = KtVoTest::runProgram(demoScript(), start.args, start.env, kSceneMs);
    collectRun(run);
    return run;
}

// How many scenes play side by side: KTVO_E2E_SCENE_JOBS, else one per core
// this process may run on (each scene has its own X server and servers, and
// spends much of its time waiting on the client's pages). Two at least.
int sceneJobs() {
    const int asked = qEnvironmentVariableIntValue("KTVO_E2E_SCENE_JOBS");
    if (asked > 0) return asked;
    cpu_set_t set;
    CPU_ZERO(&set);
    const int cores = sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : 2;
    return std::max(2, std::min(cores, 4));
}

// Plays the scenes not played yet, `parallel` at a time, the longest
// (most steps) first; demoRun() then reads their runs.
void playScenes(QStringList scenes, int parallel) {
    auto steps = [](const QString& scene) {
        return readJson(scenesDir() + QLatin1Char('/') + scene + QStringLiteral(".json"))
            .value("steps").toArray().size();
    };
    std::stable_sort(scenes.begin(), scenes.end(),
                     [&](const QString& a, const QString& b) { return steps(a) > steps(b); });
    QStringList queue;
    for (const QString& scene : scenes)
        if (demoRuns().find(scene) == demoRuns().end()) queue << scene;
    if (queue.isEmpty()) return;
    QEventLoop loop;
    int running = 0;
    std::function<void()> startMore;
    startMore = [&]() {
        while (running < parallel && !queue.isEmpty()) {
            const QString scene = queue.takeFirst();
            DemoRun& run = demoRuns()[scene];
            const DemoStart start = prepareRun(scene, run);
            auto* process = new QProcess(&loop);
            auto* ceiling = new QTimer(process);
            ceiling->setSingleShot(true);
            process->setProcessEnvironment(start.env);
            ++running;
            auto done = [&, process, scene](bool finished) {
                DemoRun& r = demoRuns()[scene];
                r.process.finished = finished;
                r.process.exitCode = process->exitCode();
                r.process.crashed = process->exitStatus() == QProcess::CrashExit;
                r.process.out = process->readAllStandardOutput();
                r.process.err = process->readAllStandardError();
                collectRun(r);
                process->disconnect();
                process->deleteLater();
                --running;
                startMore();
                if (running == 0 && queue.isEmpty()) loop.quit();
            };
            QObject::connect(ceiling, &QTimer::timeout, process, [process]() {
                process->setProperty("killed", true);
                process->kill();  // finished() follows, reported as killed
            });
            QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished),
                             process, [process, done]() { done(!process->property("killed").toBool()); });
            QObject::connect(process, &QProcess::errorOccurred, process,
                             [done](QProcess::ProcessError e) {
                                 if (e == QProcess::FailedToStart) done(false);
                             });
            process->start(demoScript(), start.args);
            run.process.started = process->waitForStarted(KtVoTest::scaledMs(10000));
            if (run.process.started) ceiling->start(KtVoTest::scaledMs(kSceneMs));
        }
    };
    startMore();
    if (running > 0) loop.exec();
}

bool reached(const DemoRun& run, const QString& step) {
    return run.result.value(QStringLiteral("reached")).toArray().contains(step);
}

// The label the driver gives a step when it is reached ("do:enter", "pause").
QString stepLabel(const QJsonObject& step) {
    for (const char* kind : {"do", "server", "wait", "shot", "explore"})
        if (step.contains(QLatin1String(kind)))
            return QStringLiteral("%1:%2").arg(QLatin1String(kind), step.value(QLatin1String(kind)).toString());
    for (const char* kind : {"pause", "say"})
        if (step.contains(QLatin1String(kind))) return QLatin1String(kind);
    return QStringLiteral("?");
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

// The first arguments of every acknowledgement the server sent for a request.
QList<QJsonObject> acks(const DemoRun& run, const QString& name) {
    QList<QJsonObject> found;
    for (const QJsonObject& r : run.record)
        if (r.value("ev") == "packet" && r.value("dir") == "out" && r.value("kind") == "ack" &&
            r.value("name") == name)
            found << r.value("args").toArray().at(0).toObject();
    return found;
}

// The names of the board commands the client sent ("!stroke", "!switch-slide").
QStringList boardCommands(const DemoRun& run) {
    QStringList names;
    for (const QJsonObject& r : run.record)
        if (r.value("ev") == "packet" && r.value("dir") == "in" && r.value("name") == "whiteboard_data")
            names << r.value("args").toArray().at(0).toArray().at(3).toString();
    return names;
}

// The client's own log of the run, whole (the RTC stand-in's and the
// client's output have their own files).
QString clientLogs(const DemoRun& run) {
    QString text;
    QDirIterator it(run.outDir + QStringLiteral("/program/logs"), {QStringLiteral("log_*.log")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly)) text += QString::fromUtf8(file.readAll());
    }
    return text;
}

// Whether one of the logs of the run (the client's, its output, the RTC
// stand-in's; not the demo service's request log) holds the text.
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

// What the client told the person: its toasts, message tips and boxes.
QStringList shownTexts(const DemoRun& run) {
    static const QRegularExpression shown(
        QStringLiteral("\\] (toast shown|message tip shown|message box says): (.*)$"),
        QRegularExpression::MultilineOption);
    QStringList texts;
    auto it = shown.globalMatch(clientLogs(run));
    while (it.hasNext()) texts << it.next().captured(2).trimmed();
    return texts;
}

// A false error: anything shown that says something failed or went wrong.
QStringList failuresShown(const DemoRun& run) {
    QStringList failures;
    for (const QString& text : shownTexts(run))
        if (text.contains(QStringLiteral("失败")) || text.contains(QStringLiteral("错误")) ||
            text.contains(QStringLiteral("异常")))
            failures << text;
    return failures;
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

// The totals of one user in the room's "update_coin" events, in order.
QList<int> coinTotals(const DemoRun& run, const QString& userId) {
    QList<int> totals;
    for (const QJsonObject& r : run.record) {
        if (r.value("ev") != "packet" || r.value("dir") != "out" || r.value("name") != "update_coin")
            continue;
        for (const QJsonValue& u : r.value("args").toArray().at(0).toArray())
            if (u.toObject().value("userId").toString() == userId)
                totals << u.toObject().value("coinCount").toInt();
    }
    return totals;
}

// The scene played to its end: exit 0, every step reached in order, every
// screenshot written, every request answered by a builder, no false error.
void expectScenePlayed(const DemoRun& r) {
    const std::string name = r.scene.value("name").toString().toStdString();
    ASSERT_TRUE(r.process.started) << "demo/run-demo.sh did not start";
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    ASSERT_FALSE(r.scene.isEmpty()) << "no scene file";
    EXPECT_EQ(r.process.exitCode, 0) << r.output().toStdString();
    EXPECT_EQ(r.result.value("client_exit").toInt(-1), 0) << r.output().toStdString();
    QStringList wanted;
    for (const QJsonValue& step : r.scene.value("steps").toArray()) wanted << stepLabel(step.toObject());
    QStringList got;
    for (const QJsonValue& v : r.result.value("reached").toArray()) got << v.toString();
    EXPECT_EQ(got, wanted) << r.output().toStdString();
    for (const QJsonValue& step : r.scene.value("steps").toArray()) {
        const QString shot = step.toObject().value("shot").toString();
        if (shot.isEmpty()) continue;
        QImage image(r.shotsDir + QLatin1Char('/') + shot + QStringLiteral(".png"));
        EXPECT_EQ(image.size(), kSceneScreen) << shot.toStdString();
    }
    QStringList unknown;
    for (const QJsonObject& e : r.record)
        if (e.value("ev") == "unknown" || e.value("ev") == "error")
            unknown << e.value("name").toString();
    EXPECT_TRUE(unknown.isEmpty()) << "requests with no answer builder: "
                                   << unknown.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(failuresShown(r).isEmpty()) << failuresShown(r).join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(r.result.contains("token_in_logs")) << r.output().toStdString();
    EXPECT_TRUE(r.result.value("token_in_logs").toArray().isEmpty())
        << QJsonDocument(r.result).toJson().toStdString();
}

// Where a page of the classroom showed on the screen (or in its window),
// from the client's last "NAME page at x,y wxh in the window at X,Y"; empty
// when it logged none.
// Every place the client logged for the page, in order.
QList<QRect> pagePlaces(const DemoRun& r, const char* name, bool inWindow = false) {
    const QRegularExpression line(
        QStringLiteral("%1 page at (-?\\d+),(-?\\d+) (\\d+)x(\\d+) in the window at (-?\\d+),(-?\\d+)")
            .arg(QLatin1String(name)));
    QList<QRect> places;
    for (auto it = line.globalMatch(clientLogs(r)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QPoint window = inWindow ? QPoint() : QPoint(m.captured(5).toInt(), m.captured(6).toInt());
        places << QRect(m.captured(1).toInt() + window.x(), m.captured(2).toInt() + window.y(),
                        m.captured(3).toInt(), m.captured(4).toInt());
    }
    return places;
}

QRect pagePlace(const DemoRun& r, const char* name, bool inWindow = false) {
    const QList<QRect> places = pagePlaces(r, name, inWindow);
    return places.isEmpty() ? QRect() : places.last();
}

// The demo courseware page's board (demo/pages/room.html): 16:9 in the
// middle of the page, 28 px left below it for the pager.
QRect boardOf(const QRect& page) {
    const int w = page.width();
    const int h = page.height() - 28;
    const int bw = std::min(w - 24, h * 16 / 9);
    const int bh = bw * 9 / 16;
    return QRect(page.x() + (w - bw) / 2, page.y() + std::max(4, (h - bh) / 2), bw, bh);
}

// A point of the board in hundredths of its height (the slides' unit),
// across and down from its top left.
QPoint boardPoint(const QRect& board, double across, double down) {
    const double u = board.height() / 100.0;
    return QPoint(board.x() + int(across * u), board.y() + int(down * u));
}

bool orange(const QColor& c) {
    return c.red() > 200 && c.green() > 130 && c.green() < 190 && c.blue() < 100;
}
bool blue(const QColor& c) {
    return c.blue() > 180 && c.red() < 110;
}
bool inkRed(const QColor& c) {
    return c.red() > 180 && c.green() < 120 && c.blue() < 120;
}

// The courseware page loaded, asked for the class's board, and the shot
// shows a slide on it: its orange title band across the board's top. A
// picture of the window alone (the live push's) has the window's origin.
void expectSlideShown(const DemoRun& r, const QString& shot, bool windowPicture = false) {
    EXPECT_TRUE(clientLogHas(r, "CCoursewareWidget::onLoadEnd- true")) << r.output().toStdString();
    EXPECT_FALSE(acks(r, "current_whiteboard_data").isEmpty());
    const QRect page = pagePlace(r, "courseware", windowPicture);
    ASSERT_FALSE(page.isEmpty()) << "the client logged no courseware place";
    const QImage image(r.shotsDir + QLatin1Char('/') + shot + QStringLiteral(".png"));
    ASSERT_FALSE(image.isNull()) << shot.toStdString();
    const QRect board = boardOf(page);
    const QColor band = image.pixelColor(board.center().x(), board.y() + board.height() * 7 / 100);
    EXPECT_TRUE(orange(band)) << shot.toStdString() << ": " << band.name().toStdString();
}

class DemoLesson : public ::testing::Test {
protected:
    virtual QString role() const = 0;
    const DemoRun& run() { return demoRun(role()); }

    // The home page showed, the login page took the per-run account, listed
    // the demo lesson and entered it on the driver's word.
    void checkEnters() {
        const DemoRun& r = run();
        ASSERT_TRUE(r.process.started) << "demo/run-demo.sh did not start";
        ASSERT_TRUE(r.process.finished) << r.output().toStdString();
        ASSERT_TRUE(reached(r, "wait:home")) << r.output().toStdString();
        EXPECT_TRUE(requested(r, "/demo/account"));
        EXPECT_TRUE(requested(r, "/demo/lessons"));
        EXPECT_TRUE(QFile::exists(r.shotsDir + "/home.png"));
        EXPECT_TRUE(clientLogHas(r, "enterAulin")) << "the home page did not enter the lesson";
    }

    // The client reached the classroom server with the demo query and asked
    // for the group allocation first.
    void checkConnects(const QString& roleText) {
        const DemoRun& r = run();
        ASSERT_TRUE(reached(r, "wait:entered")) << r.output().toStdString();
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

TEST_F(DemoLessonStudentXvfb, TheTourPlaysToItsEnd) {
    expectScenePlayed(run());
}

// What the person did reached the server: the sign-in click, the lesson's
// second init-connect, the red packet's grab and the leave with the
// lesson's end.
TEST_F(DemoLessonStudentXvfb, ThePersonsActionsReachTheServer) {
    const DemoRun& r = run();
    const QStringList in = packets(r, "in", "event");
    EXPECT_TRUE(in.contains("sign_on"));
    EXPECT_GE(in.count("init_connect"), 2);
    EXPECT_TRUE(in.contains("grab_red_packet"));
    const QJsonObject leave = firstPacket(r, "in", "normal_disconnect");
    EXPECT_TRUE(QJsonDocument(leave.value("args").toArray()).toJson().contains("LESSON_COMPLETED"));
    // Each answer was one the client takes: the sign-in's coins and the grab's.
    const QList<QJsonObject> signOn = acks(r, "sign_on");
    ASSERT_EQ(signOn.size(), 1);
    EXPECT_EQ(signOn.first().value("data").toObject().value("awardCoin").toInt(), 2);
    const QList<QJsonObject> grab = acks(r, "grab_red_packet");
    ASSERT_EQ(grab.size(), 1);
    EXPECT_EQ(grab.first().value("data").toInt(), 5);
    // The room told the new totals, and the own info panel showed each.
    EXPECT_EQ(coinTotals(r, "10002"), (QList<int>{2, 7}));
    for (const char* shown : {"own info panel shows 2 coins", "own info panel shows 7 coins"})
        EXPECT_TRUE(clientLogHas(r, shown)) << shown;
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
}

// Each step of the lesson reached the classroom as a person sees it.
TEST_F(DemoLessonStudentXvfb, TheLessonsStepsReachTheClassroom) {
    const DemoRun& r = run();
    // Sign-in: the brief showed, its click sent "sign_on".
    EXPECT_TRUE(reached(r, "do:sign_in"));
    EXPECT_TRUE(tracked(r, "rsgon"));
    // The lesson's start: a zuvevozg init-connect, then the board's data.
    EXPECT_TRUE(clientLogHas(r, "socket request: init_connect bZuvevozgRequest: true"));
    const QStringList afterStart = packetsAfter(r, "start_lesson", "in");
    const int init = afterStart.indexOf("init_connect");
    EXPECT_GE(init, 0);
    EXPECT_GT(afterStart.indexOf("current_whiteboard_data", init), init);
    // The quiz reached the answer panel, which logs where it shows, and was tracked.
    EXPECT_TRUE(clientLogHas(r, "answer panel shown at "));
    EXPECT_TRUE(tracked(r, "pptastart"));
    // The red packet was queued, grabbed, and its coins shown.
    EXPECT_TRUE(tracked(r, "rrrdp"));
    EXPECT_TRUE(tracked(r, "rprp"));
}

// The sign-in brief's veil dims the classroom beneath it: under the
// compositor a pixel of the title bar is neither black (no compositor) nor
// the bare bar of the classroom shot.
TEST_F(DemoLessonStudentXvfb, TheSignInVeilDimsTheClassroom) {
    const DemoRun& r = run();
    const QImage veiled(r.shotsDir + "/sign_in.png");
    const QImage bare(r.shotsDir + "/classroom.png");
    ASSERT_FALSE(veiled.isNull());
    ASSERT_FALSE(bare.isNull());
    const QPoint at(veiled.width() / 4, 4);
    const QColor under = veiled.pixelColor(at);
    const QColor plain = bare.pixelColor(at);
    EXPECT_GT(std::max({under.red(), under.green(), under.blue()}), 4) << "black: no compositor";
    EXPECT_NE(under, plain) << "no veil over the classroom";
    EXPECT_LT(under.lightness(), plain.lightness()) << "the veil does not dim";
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
    ASSERT_TRUE(reached(r, "wait:completed")) << r.output().toStdString();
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

// The courseware page (demo/pages/room.html at /room) loaded in the
// classroom and its first slide shows in the tour's classroom shot.
TEST_F(DemoLessonStudentXvfb, TheCoursewarePageShowsASlide) {
    expectSlideShown(run(), QStringLiteral("classroom"));
}

TEST_F(DemoLessonStudentXvfb, ThePraiseTipReadsAThumbUp) {
    const DemoRun& r = run();
    EXPECT_TRUE(clientLogHas(r, QStringLiteral("praise tip: \"你获得了一个大拇指\"")));
}

// Each feature of the tour reached the server from the student's own
// clicks: the device check came first, then the lesson.
TEST_F(DemoLessonStudentXvfb, EachFeatureOfTheTourReachesTheServer) {
    const DemoRun& r = run();
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    EXPECT_TRUE(clientLogHas(r, QStringLiteral("CDeviceDetectWidget: summary, all well:true")));
    const QStringList in = packets(r, "in", "event");
    for (const char* name : {"sign_on", "chat_message", "hands_up", "submit_question", "grab_red_packet"})
        EXPECT_TRUE(in.contains(QLatin1String(name))) << name;
    EXPECT_TRUE(boardCommands(r).contains(QStringLiteral("!stroke")));
    EXPECT_TRUE(clientLogHas(r, QStringLiteral("CScreenShotManager: the capture overlay closes with -1")));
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

TEST_F(DemoLessonTeacherXvfb, TheTourPlaysToItsEnd) {
    expectScenePlayed(run());
}

// The teacher pressed "开始上课" before the server started the lesson: the
// answer of the init-connect that follows holds the whole class, and the
// stage row with the wall stays.
TEST_F(DemoLessonTeacherXvfb, AnEarlyStartKeepsTheClass) {
    const DemoRun& r = run();
    const QList<QJsonObject> start = acks(r, "start_lesson");
    ASSERT_EQ(start.size(), 1);
    EXPECT_TRUE(start.first().value("success").toBool());
    const QList<QJsonObject> inits = acks(r, "init_connect");
    ASSERT_GE(inits.size(), 2);
    const QJsonObject again = inits.last().value("data").toObject();
    EXPECT_EQ(again.value("realmStage").toString(), "LESSON_STARTED");
    EXPECT_EQ(again.value("onWallStudents").toArray().size(), 3);
    EXPECT_TRUE(again.value("showFinishBtn").toBool());
    // The tiles stayed: from the start to the praise, no update left fewer
    // than the three on stage.
    const QString logs = clientLogs(r);
    const int started = logs.indexOf("socket request: startLesson");
    const int praised = logs.indexOf("socket request: praise-");
    ASSERT_GE(started, 0);
    ASSERT_GT(praised, started);
    static const QRegularExpression update(QStringLiteral("updateStudentCameras: (\\d+)"));
    for (auto it = update.globalMatch(logs.mid(started, praised - started)); it.hasNext();)
        EXPECT_EQ(it.next().captured(1).toInt(), 3) << "tiles changed after the start";
}

// The stage bar showed with the table tiles; the driver's clicks on its mute
// all and praise all sent one request each for the two table students (the
// third is on the wall): the praise is a thumb up of the "table_batch" scene,
// and the server's count update followed.
TEST_F(DemoLessonTeacherXvfb, MuteAllAndPraiseAllSendOneRequestEach) {
    const DemoRun& r = run();
    for (const char* step : {"wait:started", "wait:stage_bar", "do:mute_all", "do:praise_all"})
        EXPECT_TRUE(reached(r, step)) << step << "\n" << r.output().toStdString();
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
    const QJsonArray counts =
        firstPacket(r, "out", "update_praise_count").value("args").toArray().at(0).toArray();
    EXPECT_EQ(counts.size(), 2);
    // The push address came with the entering: no error box about it.
    ASSERT_EQ(acks(r, "push_addr").size(), 1);
    EXPECT_FALSE(acks(r, "push_addr").first().value("data").toObject().value("livepushUrl")
                     .toString().isEmpty());
}

// The praise all asked for a wonderful moment: the classroom's picture went
// to the demo's storage server with credentials the demo service handed out
// over https, and the report service has it with the praised students.
TEST_F(DemoLessonTeacherXvfb, TheAutomaticScreenshotIsStoredAndReported) {
    const DemoRun& r = run();
    ASSERT_TRUE(reached(r, "wait:moment_stored")) << r.output().toStdString();
    // Two pictures are stored under the lesson: the praise's, reported to
    // the service, and the quiz's end, which goes to the classroom server.
    const QJsonArray stored = r.result.value("stored_pictures").toArray();
    ASSERT_EQ(stored.size(), 2) << QJsonDocument(r.result).toJson().toStdString();
    for (const QJsonValue& key : stored)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^660001/[0-9a-f-]{36}\\.png$"))
                        .match(key.toString())
                        .hasMatch())
            << key.toString().toStdString();
    EXPECT_EQ(packets(r, "in", "event").count(QStringLiteral("interact_scene_screenshot")), 1);
    QJsonObject credential;
    QList<QJsonObject> reports;
    for (const QJsonObject& q : r.requests) {
        if (q.value("event") != "request") continue;
        if (q.value("path") == "/vo-api/vo-vantis/ossSts/getToken") credential = q;
        if (q.value("path") == "/vo-api/vo-bc/courseReport/newReport/saveReportScreenShot")
            reports << QJsonDocument::fromJson(q.value("body").toString().toUtf8()).object();
    }
    ASSERT_FALSE(credential.isEmpty());
    EXPECT_TRUE(credential.value("tls").toBool());
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.first().value("shotType").toString(), "PRAISE");
    EXPECT_EQ(reports.first().value("stuIds").toArray(), (QJsonArray{"10002", "10003"}));
    const QString url = reports.first().value("shotUrl").toString();
    EXPECT_TRUE(url.startsWith(QStringLiteral("https://demo-bucket.r1.localhost:")) &&
                (url.endsWith(stored.at(0).toString()) || url.endsWith(stored.at(1).toString())))
        << url.toStdString();
    EXPECT_TRUE(QDir(r.outDir + QStringLiteral("/program/userdata/grabwindow"))
                    .entryList(QDir::Files)
                    .isEmpty())
        << "the stored pictures are gone from the disk";
}

TEST_F(DemoLessonTeacherXvfb, TheCoursewarePageShowsASlide) {
    expectSlideShown(run(), QStringLiteral("classroom"));
}

// Each feature of the teacher's tour reached the server: the device check
// with the tablet page, the pen's stroke, the chat, the quiz and its end,
// the raised hand's list, the red packet, mute and praise all; the student
// list was shown.
TEST_F(DemoLessonTeacherXvfb, EachFeatureOfTheTourReachesTheServer) {
    const DemoRun& r = run();
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    EXPECT_TRUE(clientLogHas(r, QStringLiteral("CDeviceDetectWidget::onDetectionFinished type:4 result:2")));
    EXPECT_TRUE(clientLogHas(r, QStringLiteral("CDeviceDetectWidget: summary, all well:true")));
    const QStringList in = packets(r, "in", "event");
    for (const char* name : {"chat_message", "start_question", "end_question", "award_red_packet#1.9.0",
                             "off_user_mic", "praise"})
        EXPECT_TRUE(in.contains(QLatin1String(name))) << name;
    const QStringList board = boardCommands(r);
    EXPECT_TRUE(board.contains(QStringLiteral("!switch-slide")));
    EXPECT_TRUE(board.contains(QStringLiteral("!stroke")));
    EXPECT_TRUE(in.contains(QStringLiteral("hands_up_list")));
    EXPECT_TRUE(clientLogHas(r, QStringLiteral("side tab: the student list")));
    EXPECT_TRUE(clientLogHas(r, QStringLiteral("CScreenShotManager: the capture overlay closes with -1")));
}

TEST_F(DemoLessonTeacherXvfb, EveryConnectOfTheClientGoesToTheLoopback) {
    const DemoRun& r = run();
    ASSERT_TRUE(r.result.contains("outside_connects")) << r.output().toStdString();
    EXPECT_EQ(r.result.value("outside_connects").toInt(-1), 0) << r.output().toStdString();
    // The trace follows the client's children: the recorder's connect to the
    // live push receiver is in it.
    const QUrl push(readJson(r.outDir + QStringLiteral("/lesson.json")).value("pushUrl").toString());
    ASSERT_GT(push.port(), 0);
    QFile trace(r.outDir + QStringLiteral("/connect.trace"));
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    EXPECT_TRUE(trace.readAll().contains("htons(" + QByteArray::number(push.port()) + ")"));
}

// Every other scene of demo/scenes/, the ones added later too: each plays
// headless to its end with the same checks as the tours.
class DemoScenesXvfb : public ::testing::Test {
protected:
    static bool hasOwnSuite(const QString& scene) {
        return scene == QLatin1String("student") || scene == QLatin1String("teacher");
    }
};

TEST_F(DemoScenesXvfb, EverySceneNotToldAboveCompletes) {
    const QStringList names = sceneNames();
    ASSERT_FALSE(names.isEmpty()) << "no scene in " << scenesDir().toStdString();
    QStringList others;
    for (const QString& name : names)
        if (!hasOwnSuite(name)) others << name;
    // The cases below read these runs.
    playScenes(others, sceneJobs());
    for (const QString& name : names) {
        if (hasOwnSuite(name)) continue;
        SCOPED_TRACE(name.toStdString());
        expectScenePlayed(demoRun(name));
    }
}

// The explore scenes opened every entry a person can reach, did its first
// action and closed it (the driver fails a step on a request without an
// answer, a failure or warning toast, a window left open): the teacher's
// tools asked the server and were answered with success.
TEST_F(DemoScenesXvfb, EveryToolAPersonCanReachIsAnswered) {
    const DemoRun& teacher = demoRun(QStringLiteral("explore-teacher"));
    ASSERT_TRUE(teacher.process.finished) << teacher.output().toStdString();
    for (const char* request : {"muster_roster_list", "timer_begin", "timer_close", "selector_student",
                                "selector_close", "competitive_answer_begin",
                                "competitive_answer_closed", "red_packet_list", "doorexam_record",
                                "drill_room_state"}) {
        const QList<QJsonObject> answers = acks(teacher, QLatin1String(request));
        ASSERT_FALSE(answers.isEmpty()) << request;
        EXPECT_TRUE(answers.last().value("success").toBool()) << request;
    }
    const DemoRun& student = demoRun(QStringLiteral("explore-student"));
    ASSERT_TRUE(student.process.finished) << student.output().toStdString();
    EXPECT_FALSE(acks(student, "hands_up").isEmpty());
    EXPECT_FALSE(acks(student, "hands_down").isEmpty());
    for (const DemoRun* r : {&teacher, &student}) {
        int explored = 0;
        for (const QJsonValue& v : r->result.value("reached").toArray())
            explored += v.toString().startsWith(QLatin1String("explore:")) ? 1 : 0;
        EXPECT_GE(explored, 8) << r->output().toStdString();
    }
}

// Praise all counts a thumb more on each row tile, the gift menu's thumb one
// more on the clicked tile; step down all takes the row off the stage with
// answers that name who went, so no error shows.
TEST_F(DemoScenesXvfb, StageAndPraiseChangeTheTiles) {
    const DemoRun& r = demoRun(QStringLiteral("stage-and-praise"));
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    const QJsonArray counts =
        firstPacket(r, "out", "update_praise_count").value("args").toArray().at(0).toArray();
    ASSERT_EQ(counts.size(), 2);
    for (const QJsonValue& c : counts) EXPECT_EQ(c.toObject().value("count").toInt(), 1);
    QStringList off;
    for (const QJsonObject& ack : acks(r, "off_table")) {
        EXPECT_TRUE(ack.value("success").toBool());
        for (const QJsonValue& id : ack.value("data").toObject().value("offUsers").toArray())
            off << id.toString();
    }
    off.sort();
    EXPECT_EQ(off, (QStringList{"10002", "10003"}));
    // The gift menu's thumb praised the clicked tile's student once more.
    QList<QJsonObject> praises;
    for (const QJsonObject& e : r.record)
        if (e.value("ev") == "packet" && e.value("dir") == "in" && e.value("name") == "praise")
            praises << e.value("args").toArray().at(0).toObject();
    ASSERT_EQ(praises.size(), 2);
    EXPECT_EQ(praises.last().value("praiseUserIds").toArray(), (QJsonArray{"10002"}));
    EXPECT_EQ(praises.last().value("praiseType").toString(), "THUMB_UP");
    bool countedTwo = false;
    for (const QJsonObject& e : r.record)
        if (e.value("ev") == "packet" && e.value("dir") == "out" && e.value("name") == "update_praise_count")
            countedTwo = countedTwo || e.value("args").toArray().at(0).toArray().contains(
                                           QJsonObject{{"userId", "10002"}, {"count", 2}});
    EXPECT_TRUE(countedTwo);
    // The wall tile alone is left.
    EXPECT_TRUE(clientLogs(r).contains("updateStudentCameras: 1")) << r.output().toStdString();
}

// The student chose B on the answer panel where it showed and submitted it;
// the server judged it right with 2 coins, and the published answer came.
TEST_F(DemoScenesXvfb, AStudentAnswersTheQuiz) {
    const DemoRun& r = demoRun(QStringLiteral("answer-question"));
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    EXPECT_TRUE(clientLogHas(r, "answer panel shown at "));
    const QJsonArray submitted = firstPacket(r, "in", "submit_question").value("args").toArray();
    ASSERT_EQ(submitted.size(), 2) << r.output().toStdString();
    EXPECT_EQ(submitted.at(0).toObject().value("submitResults").toArray(),
              (QJsonArray{QJsonObject{{"index", 1}, {"resultOptions", QJsonArray{"B"}}}}));
    const QList<QJsonObject> judged = acks(r, "submit_question");
    ASSERT_FALSE(judged.isEmpty());
    EXPECT_EQ(judged.first().value("data").toObject().value("questionProofResults").toArray(),
              (QJsonArray{QJsonObject{{"index", 1}, {"correct", true}, {"awardCoin", 2}}}));
    EXPECT_TRUE(tracked(r, "pptastar"));
    EXPECT_FALSE(firstPacket(r, "out", "publish_question_answer").isEmpty());
    EXPECT_TRUE(shownTexts(r).contains(QStringLiteral("老师已公布答案")))
        << shownTexts(r).join(QLatin1Char('\n')).toStdString();
    for (const char* shot : {"answer-panel", "published"})
        EXPECT_TRUE(QFile::exists(r.shotsDir + QLatin1Char('/') + shot + QStringLiteral(".png")))
            << shot;
}

// The teacher's question went out with B marked; the result window asked its
// statistics, heard two submissions, ended the question at the server (the
// screen's picture stored and sent) and showed the three students of its
// Detail tab.
TEST_F(DemoScenesXvfb, TheTeacherEndsTheQuestionOnTheResultWindow) {
    const DemoRun& r = demoRun(QStringLiteral("answer-results"));
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    EXPECT_TRUE(clientLogHas(r, "answer result shown at "));
    const QJsonObject start =
        firstPacket(r, "in", "start_question").value("args").toArray().at(0).toObject();
    const QJsonArray questions = start.value("questionInfos").toArray();
    ASSERT_EQ(questions.size(), 1) << r.output().toStdString();
    EXPECT_EQ(questions.at(0).toObject().value("normOptions").toArray(), (QJsonArray{"B"}));
    const QList<QJsonObject> started = acks(r, "start_question");
    ASSERT_EQ(started.size(), 1);
    const int seq = started.first().value("data").toObject().value("seq").toInt();
    ASSERT_GT(seq, 0);
    EXPECT_EQ(firstPacket(r, "in", "question_stat").value("args").toArray().at(0).toObject(),
              (QJsonObject{{"seq", seq}, {"questionIndex", 1}}));
    EXPECT_EQ(packets(r, "out", "event").count("submit_question"), 2);
    EXPECT_EQ(firstPacket(r, "in", "end_question").value("args").toArray(), (QJsonArray{seq}));
    ASSERT_EQ(acks(r, "end_question").size(), 1);
    EXPECT_TRUE(acks(r, "end_question").first().value("success").toBool());
    // The ended question's picture of the screen, stored, for the report.
    const QJsonObject shot =
        firstPacket(r, "in", "interact_scene_screenshot").value("args").toArray().at(0).toObject();
    EXPECT_EQ(shot.value("activityId").toString(), QString::number(seq));
    EXPECT_EQ(shot.value("sceneType").toString(), QStringLiteral("QUESTION_MACHINE"));
    EXPECT_FALSE(shot.value("screenshotUrl").toString().isEmpty());
    EXPECT_EQ(firstPacket(r, "in", "question_result_page").value("args").toArray().at(0).toObject(),
              (QJsonObject{{"seq", seq}, {"questionIndex", 1}, {"sortType", "DURATION"},
                           {"pageNum", 1}}));
    const QList<QJsonObject> pages = acks(r, "question_result_page");
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_EQ(pages.first().value("data").toObject().value("questionStuResults").toArray().size(), 3);
    for (const char* shot : {"answering", "answer-result", "answer-detail"})
        EXPECT_TRUE(QFile::exists(r.shotsDir + QLatin1Char('/') + shot + QStringLiteral(".png")))
            << shot;
}

// The red packet's coins came with the grab and the coins' brief showed.
TEST_F(DemoScenesXvfb, TheRedPacketGivesItsCoins) {
    const DemoRun& r = demoRun(QStringLiteral("red-packet"));
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    const QList<QJsonObject> grab = acks(r, "grab_red_packet");
    ASSERT_EQ(grab.size(), 1);
    EXPECT_EQ(grab.first().value("data").toInt(), 8);
    EXPECT_TRUE(tracked(r, "rprp"));
    EXPECT_EQ(coinTotals(r, "10002"), (QList<int>{8}));
    EXPECT_TRUE(clientLogHas(r, "own info panel shows 8 coins"));
}

// The teacher's lucky packet for the whole class went out with the dialog's
// amount, was announced and tracked, and its history page asked for the
// receivers of the packet the server made.
TEST_F(DemoScenesXvfb, TheTeachersRedPacketShowsInItsHistory) {
    const DemoRun& r = demoRun(QStringLiteral("red-packet-send"));
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    const QJsonObject award = firstPacket(r, "in", "award_red_packet#1.9.0");
    ASSERT_FALSE(award.isEmpty()) << r.output().toStdString();
    EXPECT_EQ(award.value("args").toArray().at(0).toObject(),
              (QJsonObject{{"redPacketSubject", "WHOLE"}, {"coinAmount", 3}, {"redPacketType", "RANDOM"}}));
    const QList<QJsonObject> sent = acks(r, "award_red_packet#1.9.0");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent.first().value("success").toBool());
    const int seq = sent.first().value("data").toArray().at(1).toInt();
    EXPECT_TRUE(shownTexts(r).contains(QStringLiteral("红包发送成功")))
        << shownTexts(r).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(tracked(r, "rsrpack"));
    const QJsonObject page = firstPacket(r, "in", "red_packet_result_page");
    EXPECT_EQ(page.value("args").toArray().at(0).toObject(), (QJsonObject{{"seq", seq}, {"pageNum", 1}}));
    const QList<QJsonObject> pages = acks(r, "red_packet_result_page");
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_EQ(pages.first().value("data").toObject().value("redPacketResults").toArray().size(), 3);
    EXPECT_TRUE(QFile::exists(r.shotsDir + QStringLiteral("/redpackets.png")));
}

// The teacher's board: the lesson's three-page courseware was loaded and shown
// at its first page, the pen chosen on the tool bar reached the courseware
// page, the Right key turned to page 2 ("!switch-slide" counts from 0) and
// the Tool Bar popup opened.
TEST_F(DemoScenesXvfb, TheBoardTurnsAPageAndTakesThePen) {
    const DemoRun& r = demoRun(QStringLiteral("board"));
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    QStringList commands;
    for (const QJsonObject& p : r.record)
        if (p.value("ev") == "packet" && p.value("dir") == "in" && p.value("name") == "whiteboard_data")
            commands << QString::fromUtf8(
                QJsonDocument(p.value("args").toArray().at(0).toArray()).toJson(QJsonDocument::Compact));
    // The lesson's interactive courseware is the board of its start.
    const QString load = QStringLiteral(R"([0,0,-1,"!load-slides",["770001",1,1,"770001"],true])");
    const QString second = QStringLiteral(R"([0,0,-1,"!switch-slide",[1],true])");
    ASSERT_TRUE(commands.contains(load)) << commands.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(commands.indexOf(second), commands.indexOf(load))
        << commands.join(QLatin1Char('\n')).toStdString();
    static const QRegularExpression pen(QStringLiteral(
        R"(CCoursewareWidget in onSendPaletteMessage,eventType: PALETTE_EVENT \{[^\n]*"type": ?"brush")"));
    EXPECT_TRUE(pen.match(clientLogs(r)).hasMatch());
    EXPECT_TRUE(tracked(r, "radw"));
    EXPECT_TRUE(tracked(r, "rcpn"));
    EXPECT_TRUE(clientLogs(r).contains(QStringLiteral("tool panel shown at ")));
    EXPECT_TRUE(QFile::exists(r.shotsDir + QStringLiteral("/board.png")));
}

// From a stage tile: the gift menu's flower praised its student and the
// tile's red packet sent the typed 5 coins to the same student, each
// answered; the open menu was shot.
TEST_F(DemoScenesXvfb, TheTileRewardsOneStudent) {
    const DemoRun& r = demoRun(QStringLiteral("tile-rewards"));
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    const QJsonObject praise = firstPacket(r, "in", "praise").value("args").toArray().at(0).toObject();
    EXPECT_EQ(praise.value("praiseType").toString(), "FLOWER") << r.output().toStdString();
    EXPECT_EQ(praise.value("praiseUserIds").toArray(), (QJsonArray{"10002"}));
    const QList<QJsonObject> praised = acks(r, "praise");
    ASSERT_FALSE(praised.isEmpty());
    EXPECT_TRUE(praised.first().value("success").toBool());
    const QJsonObject award = firstPacket(r, "in", "award_specific_red_packet");
    ASSERT_FALSE(award.isEmpty()) << r.output().toStdString();
    EXPECT_EQ(award.value("args").toArray(), (QJsonArray{"10002", 5}));
    const QList<QJsonObject> sent = acks(r, "award_specific_red_packet");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent.first().value("success").toBool());
    EXPECT_TRUE(tracked(r, "rsrpack"));
    EXPECT_TRUE(QFile::exists(r.shotsDir + QStringLiteral("/praise.png")));
}

// Leaving while the lesson runs and entering again gets the whole class
// again: the teacher's video in the lecturer tile, the chat's messages of
// before and the stroke on page 2, each given back by the room; after the
// lesson's end the home page lists it as ended and the client refuses to
// enter with its own words.
TEST_F(DemoScenesXvfb, EnteringAgainWorksUntilTheLessonEnds) {
    const DemoRun& r = demoRun(QStringLiteral("enter-again"));
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    const QImage again(r.shotsDir + QStringLiteral("/again.png"));
    ASSERT_FALSE(again.isNull());
    const QRect chat = pagePlace(r, "chat");
    ASSERT_FALSE(chat.isEmpty());
    // The lecturer tile above the side tabs: the stand-in's colour bars, not
    // the empty avatar's greys.
    int vivid = 0;
    int seen = 0;
    for (int y = 48; y < chat.top() - 50; y += 8)
        for (int x = chat.left() + 8; x < chat.right() - 8; x += 8) {
            const QColor c = again.pixelColor(x, y);
            vivid += std::max({c.red(), c.green(), c.blue()}) -
                         std::min({c.red(), c.green(), c.blue()}) > 120;
            ++seen;
        }
    EXPECT_GT(vivid * 3, seen) << "the lecturer tile shows no video";
    // The two messages of before, as the room gave them back.
    const QList<QJsonObject> histories = acks(r, "chat_history");
    ASSERT_EQ(histories.size(), 2);
    const QJsonArray kept = histories.last().value("data").toObject().value("messages").toArray();
    QStringList texts;
    for (const QJsonValue& m : kept) texts << m.toObject().value("content").toString();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("同学们好，今天我们学习分数。"),
                                  QStringLiteral("1/2 = 0.5, got it!")}));
    int boxes = 0;
    int run = 0;
    for (int y = chat.top() + 40; y < chat.bottom() - 44; y += 2) {
        const QColor c = again.pixelColor(chat.left() + 20, y);
        const bool box = std::abs(c.red() - 0xF4) > 6 || std::abs(c.green() - 0xF6) > 6 ||
                         std::abs(c.blue() - 0xFA) > 6;
        if (box) {
            ++run;
            continue;
        }
        boxes += run >= 10 ? 1 : 0;
        run = 0;
    }
    EXPECT_EQ(boxes, 2) << "the chat shows no messages of before";
    // Page 2, its circle's right half blue, with the stroke in red.
    const QList<QJsonObject> strokes = acks(r, "whiteboard_history");
    ASSERT_EQ(strokes.size(), 2);
    const QJsonArray given = strokes.last().value("data").toObject().value("strokes").toArray();
    ASSERT_EQ(given.size(), 1);
    const QJsonObject stroke = given.at(0).toObject();
    EXPECT_EQ(stroke.value("page").toInt(), 2);
    // The page's place under the tile row; the refused last entry lays it
    // out without one, higher.
    QRect page;
    for (const QRect& place : pagePlaces(r, "courseware"))
        if (place.top() > page.top()) page = place;
    const QRect board = boardOf(page);
    EXPECT_TRUE(blue(again.pixelColor(boardPoint(board, 38, 82))));
    EXPECT_FALSE(blue(again.pixelColor(boardPoint(board, 18, 82))));
    const QJsonArray points = stroke.value("points").toArray();
    ASSERT_GE(points.size(), 2);
    const QJsonArray middle = points.at(points.size() / 2).toArray();
    const QPoint drawn(board.x() + int(middle.at(0).toDouble() * board.width()),
                       board.y() + int(middle.at(1).toDouble() * board.height()));
    EXPECT_TRUE(inkRed(again.pixelColor(drawn))) << again.pixelColor(drawn).name().toStdString();
    int connects = 0;
    for (const QJsonObject& e : r.record) connects += e.value("ev") == "connect" ? 1 : 0;
    EXPECT_EQ(connects, 3);
    QStringList progress;
    for (const QJsonObject& ack : acks(r, "init_connect"))
        progress << ack.value("data").toObject().value("progress").toString();
    ASSERT_GE(progress.size(), 3);
    EXPECT_EQ(progress.last(), "CLOSE_LESSON");
    EXPECT_EQ(progress.count("CLOSE_LESSON"), 1);
    EXPECT_TRUE(shownTexts(r).contains(QStringLiteral("该课程已结束！")))
        << shownTexts(r).join(QLatin1Char('\n')).toStdString();
    // The home page loaded its list again after the end (the driver listed
    // the lesson as ended by then: see ended.png).
    int lists = 0;
    for (const QJsonObject& q : r.requests) lists += q.value("path") == "/demo/lessons" ? 1 : 0;
    EXPECT_GE(lists, 2);
}

// Before the student's lesson the automatic check ran over the echo test on
// the demo machine's devices; all was well, the summary wrote the time of the
// check and entered the lesson by itself, reporting the start and the end.
TEST_F(DemoScenesXvfb, TheDeviceCheckComesBeforeTheLesson) {
    const DemoRun& r = demoRun(QStringLiteral("device-check"));
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    const QString log = clientLogs(r);
    EXPECT_TRUE(log.contains("ProClassDetection: initDetection bUseAgoraEchoTest:true"));
    EXPECT_TRUE(log.contains(QStringLiteral("CDeviceDetectWidget: summary, all well:true")));
    EXPECT_TRUE(log.contains(QStringLiteral("device check 1 answers at")));
    int connects = 0;
    for (const QJsonObject& e : r.record) connects += e.value("ev") == "connect" ? 1 : 0;
    EXPECT_EQ(connects, 1);
    QSettings settings(r.outDir + QStringLiteral("/program/config/setting_core.ini"),
                       QSettings::IniFormat);
    EXPECT_GT(settings.value("user_data/lastAutoDeviceDetectionTime").toLongLong(), 0);
    EXPECT_TRUE(tracked(r, "stu_pre_class_detect_enter"));
    bool completed = false;
    for (const auto& e : trackedEvents(r))
        if (e.first == "stu_pre_class_detect_complete")
            completed = e.second.value("result").toString() == "success" &&
                        e.second.value("detection_type").toString() == "echo";
    EXPECT_TRUE(completed);
}

// The teacher issued the second paper of the second type for 10 minutes
// after its snapshot, the server's exam 42 started; the correcting window
// asked for the first page of the blank question and the first student's
// answers.
TEST_F(DemoScenesXvfb, TheTeacherIssuesAnExamAndOpensACorrection) {
    const DemoRun& r = demoRun(QStringLiteral("classroom-exam"));
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    const QJsonObject issued = firstPacket(r, "in", "doorexam_ready");
    ASSERT_FALSE(issued.isEmpty()) << r.output().toStdString();
    EXPECT_EQ(issued.value("args").toArray().at(0).toObject(),
              (QJsonObject{{"durationTime", 600}, {"examTemplateId", 302}, {"examTypeId", "MIDTERM"}}));
    const QList<QJsonObject> ready = acks(r, "doorexam_ready");
    ASSERT_EQ(ready.size(), 1);
    EXPECT_EQ(ready.first().value("data").toObject().value("examId").toInt(), 42);
    EXPECT_TRUE(tracked(r, "exam_Issue"));
    EXPECT_EQ(firstPacket(r, "in", "orx_fbquestion_answer_detail").value("args").toArray().at(0)
                  .toObject().value("pageNo").toInt(),
              1);
    const QJsonObject answers = firstPacket(r, "in", "orx_fbquestion_user_answer");
    EXPECT_EQ(answers.value("args").toArray().at(0).toObject(),
              (QJsonObject{{"questionId", "blank-7"}, {"userId", "20001"}}));
    for (const char* shot : {"exam-records", "exam-setting", "correcting", "correcting-panel"})
        EXPECT_TRUE(QFile::exists(r.shotsDir + QLatin1Char('/') + shot + QStringLiteral(".png")))
            << shot;
}

// The self-study room's teacher announced the two usable lectures ticked in
// the micro-lecture setting after their snapshot and started the room with
// the server's micro lesson 61.
TEST_F(DemoScenesXvfb, TheSelfStudyTeacherStartsARoomWithTwoLectures) {
    const DemoRun& r = demoRun(QStringLiteral("self-study"));
    expectScenePlayed(r);
    const QJsonArray videos = firstPacket(r, "in", "microlesson_ready")
                                  .value("args").toArray().at(0).toObject().value("videoInfos").toArray();
    ASSERT_EQ(videos.size(), 2) << r.output().toStdString();
    EXPECT_EQ(videos.at(0).toObject().value("videoId").toInt(), 501);
    EXPECT_EQ(videos.at(1).toObject().value("videoId").toInt(), 502);
    EXPECT_EQ(firstPacket(r, "in", "studyroom_start").value("args").toArray().at(0).toObject(),
              (QJsonObject{{"isMicroLessonReady", true}, {"microLessonId", 61}, {"useFreeStudy", true}}));
    for (const char* shot : {"micro-lectures", "study-tasks"})
        EXPECT_TRUE(QFile::exists(r.shotsDir + QLatin1Char('/') + shot + QStringLiteral(".png")))
            << shot;
}

// The student's PK: the stage showed on the server's ready, entering again
// took the PK up through its basic and users information, it ran with the
// coins, the end brought the result page with the server's gains and the
// page closed on the server's word.
TEST_F(DemoScenesXvfb, AStudentsVideoPkRunsToItsClosedResult) {
    const DemoRun& r = demoRun(QStringLiteral("video-pk"));
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    const QStringList asked = packets(r, "in", "event");
    for (const char* request : {"pk_basic_info", "pk_users_info", "pk_result_info"})
        EXPECT_TRUE(asked.contains(QLatin1String(request))) << request;
    for (const char* event : {"pk_ready", "pk_add_user", "pk_start", "refresh_user_coin",
                              "pk_end", "pk_result_page_close"})
        EXPECT_FALSE(firstPacket(r, "out", QLatin1String(event)).isEmpty()) << event;
    const QList<QJsonObject> result = acks(r, "pk_result_info");
    ASSERT_EQ(result.size(), 1);
    const QJsonObject data = result.first().value("data").toObject();
    EXPECT_EQ(data.value("state").toString(), "CLOSE");
    EXPECT_EQ(data.value("leftUsers").toArray().at(0).toObject().value("incStarBean").toInt(), 5);
    EXPECT_EQ(data.value("rightUsers").toArray().at(0).toObject().value("incStarBean").toInt(), 2);
    const QString log = clientLogs(r);
    for (const char* line : {"video pk: stage of 1 a side", "video pk: running since",
                             "video pk: result page shown at", "video pk: result page closed"})
        EXPECT_TRUE(log.contains(QLatin1String(line))) << line;
    for (const char* shot : {"pk-stage", "pk-result"})
        EXPECT_TRUE(QFile::exists(r.shotsDir + QLatin1Char('/') + shot + QStringLiteral(".png")))
            << shot;
}

// In the lesson the student (on the common questions) and the teacher (on the
// device info page, once its checks were in) opened the help centre, went on
// to online help and asked for assistance with what they typed; the service's
// answer reached the classroom, which showed its tip.
TEST_F(DemoScenesXvfb, AskingForHelpInTheLesson) {
    const struct {
        const char* scene;
        const char* firstPageEvent;
    } rows[] = {{"help", "rhct"}, {"help-teacher", "dts"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.scene);
        const DemoRun& r = demoRun(QString::fromLatin1(row.scene));
        ASSERT_TRUE(r.process.finished) << r.output().toStdString();
        EXPECT_TRUE(requested(r, "/vo-api/vo-device/workOrder/graySwitch"));
        EXPECT_TRUE(clientLogHas(r, "help centre online_help at "));
        QList<QJsonObject> applications;
        for (const QJsonObject& q : r.requests)
            if (q.value("path") == "/vo-api/vo-device/workOrder/applyAssist") applications << q;
        ASSERT_EQ(applications.size(), 1);
        const QJsonObject body =
            QJsonDocument::fromJson(applications.first().value("body").toString().toUtf8())
                .object();
        EXPECT_EQ(body.value("question").toInt(), 1);
        // Typed through the X keyboard as a person would: what reached the
        // service is what the editor held, at least the five characters
        // Submit needs.
        const QString description = body.value("questionDesc").toString();
        EXPECT_GE(description.size(), 5) << description.toStdString();
        EXPECT_TRUE(clientLogHas(r, "FormOnlineHelp: Submit enabled"));
        // "rcodc" comes seconds before the client quits, often after its
        // last tracking batch: the unit suites check it.
        EXPECT_TRUE(tracked(r, row.firstPageEvent));
        EXPECT_TRUE(clientLogHas(r, "submit question tip button at "));
        for (const char* shot : {"help-center", "online-help"})
            EXPECT_TRUE(
                QFile::exists(r.shotsDir + QLatin1Char('/') + shot + QStringLiteral(".png")))
                << shot;
    }
}

// After asking for help the student opened the work-order chat frame on the
// demo's own chat page; the technician's end of the chat ("closeWorkChat")
// closed the frame and opened the ticket's result dialog, which asked the
// service for the unconfirmed tickets.
TEST_F(DemoScenesXvfb, TheWorkOrderChatEndsInTheTicketDialog) {
    const DemoRun& r = demoRun(QStringLiteral("work-order"));
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    EXPECT_TRUE(requested(r, "/vo-api/vo-device/workOrder/applyAssist"));
    EXPECT_TRUE(requested(r, "/room/workchat"));
    // The page came on show only once its strip was pressed open.
    EXPECT_TRUE(requested(r, "/demo/workchat-shown"));
    EXPECT_TRUE(clientLogHas(r, "onSetWorkOrderChatVisible true 1001"));
    EXPECT_TRUE(clientLogHas(r, "CWorkOrderChatWidget receiveMessage: sendMessageToQt closeWorkChat"));
    EXPECT_TRUE(clientLogHas(r, "onSetWorkOrderChatVisible false 1001"));
    EXPECT_TRUE(requested(r, "/vo-api/vo-device/workOrder/getUnconfirmTicket"));
    for (const char* shot : {"work-order-chat", "ticket"})
        EXPECT_TRUE(QFile::exists(r.shotsDir + QLatin1Char('/') + shot + QStringLiteral(".png")))
            << shot;
}

// The bodies of the demo service's requests to one path, in order.
QList<QJsonObject> requestBodies(const DemoRun& r, const QString& path) {
    QList<QJsonObject> bodies;
    for (const QJsonObject& q : r.requests)
        if (q.value("path") == path)
            bodies << QJsonDocument::fromJson(q.value("body").toString().toUtf8()).object();
    return bodies;
}

// In the ticket's result dialog the student gave the fourth face and
// submitted: one confirmation of the ticket with the first option reached
// the service, whose success the dialog showed as its toast.
TEST_F(DemoScenesXvfb, TheTicketIsRatedAndConfirmed) {
    const DemoRun& r = demoRun(QStringLiteral("work-order"));
    expectScenePlayed(r);
    EXPECT_TRUE(clientLogHas(r, "ticket dialog score 4 at "));
    const QList<QJsonObject> confirmations =
        requestBodies(r, QStringLiteral("/vo-api/vo-device/workOrder/confirmTicket"));
    ASSERT_EQ(confirmations.size(), 1);
    EXPECT_EQ(confirmations.first().value("answerId").toInt(), 1);
    EXPECT_EQ(confirmations.first().value("score").toInt(), 4);
    EXPECT_EQ(confirmations.first().value("ticketId").toInt(), 1001);
    EXPECT_TRUE(shownTexts(r).contains(QStringLiteral("提交成功")));
    EXPECT_TRUE(QFile::exists(r.shotsDir + QStringLiteral("/ticket-confirmed.png")));
}

// The room closed on a student of a lesson without team results; the
// questionnaire trigger answered 1, so the feedback showed instead of the end
// cover; rated and sent, the scores and the suggestion reached the service.
TEST_F(DemoScenesXvfb, TheLessonEndAsksForFeedbackAndSendsIt) {
    const DemoRun& r = demoRun(QStringLiteral("feedback"));
    expectScenePlayed(r);
    EXPECT_TRUE(requested(r, "/vo-api/vo-vantis/questionnaire/getQuestionnaireTrigger"));
    EXPECT_TRUE(clientLogHas(r, "==feedback code and data 0 1"));
    const QList<QJsonObject> sent =
        requestBodies(r, QStringLiteral("/vo-api/vo-vantis/questionnaire/postResult"));
    ASSERT_EQ(sent.size(), 1);
    const QJsonObject body = sent.first();
    const struct {
        const char* key;
        int stars;
    } rows[] = {{"teacherEvolution", 5}, {"lessonInteractive", 4}, {"functionFeeling", 5},
                {"uiEvolution", 4}, {"smoothly", 5}};
    for (const auto& row : rows) EXPECT_EQ(body.value(row.key).toInt(), row.stars) << row.key;
    // Typed through the X keyboard: at least what Send needs reached the service.
    EXPECT_FALSE(body.value("suggestions").toString().isEmpty());
    EXPECT_EQ(body.value("lessonId").toString(), QStringLiteral("660001"));
    EXPECT_TRUE(QFile::exists(r.shotsDir + QStringLiteral("/feedback.png")));
}

// The teacher's PK: the tool bar's PK button opened the selection window,
// 1 V 1 confirmed took the stage's students down first and then asked the
// server for the PK, which it acknowledged.
TEST_F(DemoScenesXvfb, ATeacherOpensAVideoPkFromTheToolBar) {
    const DemoRun& r = demoRun(QStringLiteral("video-pk-teacher"));
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    const QJsonObject ready = firstPacket(r, "in", "pk_ready");
    ASSERT_FALSE(ready.isEmpty()) << r.output().toStdString();
    EXPECT_EQ(ready.value("args").toArray().at(0).toObject(), (QJsonObject{{"vsCount", 1}}));
    const QStringList before = packets(r, "in", "event");
    const int at = before.indexOf(QStringLiteral("pk_ready"));
    EXPECT_GE(before.lastIndexOf(QStringLiteral("off_table"), at), 0);
    EXPECT_GE(before.lastIndexOf(QStringLiteral("off_wall"), at), 0);
    const QList<QJsonObject> acked = acks(r, "pk_ready");
    ASSERT_EQ(acked.size(), 1);
    EXPECT_TRUE(acked.first().value("success").toBool());
    EXPECT_TRUE(tracked(r, "tea_zbj_gjl_sppk"));
    EXPECT_TRUE(tracked(r, "tea_zbj_gjl_sppk_1v1"));
    EXPECT_TRUE(clientLogHas(r, "video pk: stage of 1 a side"));
    EXPECT_TRUE(QFile::exists(r.shotsDir + QStringLiteral("/pk-selection.png")));
}

// The teacher's answer tool: the question setting opened from the tool
// panel with B marked (answer-setting.png), the start reached the server
// as a single question whose answer is B, and its acknowledgement's
// sequence number 7 reached the client.
TEST_F(DemoScenesXvfb, TheAnswerToolStartsTheMarkedQuestion) {
    const DemoRun& r = demoRun(QStringLiteral("answer-tool"));
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    const QJsonArray sent = firstPacket(r, "in", "start_question").value("args").toArray();
    ASSERT_FALSE(sent.isEmpty()) << r.output().toStdString();
    const QJsonObject body = sent.at(0).toObject();
    EXPECT_EQ(body.value("category").toString(), "SINGLE");
    const QJsonArray questions = body.value("questionInfos").toArray();
    ASSERT_EQ(questions.size(), 1);
    const QJsonObject question = questions.at(0).toObject();
    EXPECT_EQ(question.value("normOptions").toArray(), (QJsonArray{"B"}));
    EXPECT_EQ(question.value("options").toArray(), (QJsonArray{"A", "B", "C", "D"}));
    EXPECT_EQ(question.value("type").toString(), "SINGLE_CHOICE_QUESTION");
    const QList<QJsonObject> start = acks(r, "start_question");
    ASSERT_EQ(start.size(), 1);
    EXPECT_EQ(start.first().value("data").toObject().value("seq").toInt(), 7);
    EXPECT_TRUE(clientLogs(r).contains(QRegularExpression(QStringLiteral("start question, seq: +7\\b"))));
    EXPECT_TRUE(QFile::exists(r.shotsDir + "/answer-setting.png"));
}

// The class timer was found running by the init-connect after the start
// (not before it) and restored counting (timer.png); the server's end
// reached it. The tool panel's roster asked for page 1 of the roll call
// and got the class with its sign-in states.
TEST_F(DemoScenesXvfb, TheTimerIsFoundRunningAndTheRosterAnswers) {
    const DemoRun& r = demoRun(QStringLiteral("timer-and-roster"));
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    const QList<QJsonObject> inits = acks(r, "init_connect");
    ASSERT_GE(inits.size(), 2);
    EXPECT_FALSE(inits.first().value("data").toObject().contains("timerStatus"));
    const QJsonObject again = inits.last().value("data").toObject();
    EXPECT_EQ(again.value("timerStatus").toString(), "on");
    EXPECT_EQ(again.value("timerSettingDuration").toInt(), 300);
    EXPECT_GT(again.value("timerRemainSeconds").toInt(), 240);
    EXPECT_LE(again.value("timerRemainSeconds").toInt(), 300);
    EXPECT_TRUE(clientLogHas(r, "timer restored: on, ")) << r.output().toStdString();
    EXPECT_TRUE(QFile::exists(r.shotsDir + "/timer.png"));
    EXPECT_FALSE(firstPacket(r, "out", "timer_complete").isEmpty());

    const QJsonObject asked =
        firstPacket(r, "in", "muster_roster_list").value("args").toArray().at(0).toObject();
    EXPECT_EQ(asked.value("pageNum").toInt(), 1);
    for (const char* key : {"searchOnline", "searchUA", "searchSignOnState", "sortType"})
        EXPECT_TRUE(asked.value(QLatin1String(key)).isNull()) << key;
    const QList<QJsonObject> roster = acks(r, "muster_roster_list");
    ASSERT_EQ(roster.size(), 1);
    const QJsonObject page = roster.first().value("data").toObject();
    EXPECT_EQ(page.value("stuCount").toInt(), 3);
    EXPECT_EQ(page.value("signOnCount").toInt(), 2);
    EXPECT_EQ(page.value("totalPage").toInt(), 1);
    QStringList rows;
    for (const QJsonValue& v : page.value("studentStatises").toArray())
        rows << v.toObject().value("name").toString() + QLatin1Char(' ') +
                    v.toObject().value("signOnState").toString();
    EXPECT_EQ(rows, (QStringList{"演示学生 PUNCTUAL_SIGN_ON", "小明 LATE_SIGN_ON", "小红 NO_SIGN_ON"}));
}

// The chat page (demo/pages/chat.html at /room/chat) loaded in the
// classroom, the teacher's two messages reached it and the student's own
// message, typed into it, reached the server and was answered.
TEST_F(DemoScenesXvfb, TheChatCarriesMessagesBothWays) {
    const DemoRun& r = demoRun(QStringLiteral("chat"));
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    EXPECT_TRUE(clientLogHas(r, "CChatWidget::onLoadEnd- true"));
    EXPECT_FALSE(pagePlace(r, "chat").isEmpty());
    QStringList fromTeacher;
    for (const QJsonObject& e : r.record)
        if (e.value("ev") == "packet" && e.value("dir") == "out" && e.value("name") == "chat_message") {
            const QJsonObject m = e.value("args").toArray().at(0).toObject();
            if (m.value("sender").toObject().value("userId") == "10001")
                fromTeacher << m.value("content").toString();
        }
    EXPECT_EQ(fromTeacher.size(), 2);
    const QJsonObject own =
        firstPacket(r, "in", "chat_message").value("args").toArray().at(0).toObject();
    EXPECT_EQ(own.value("type").toString(), "TEXT");
    EXPECT_EQ(own.value("content").toString(), "1/2 = 0.5, got it!");
    const QList<QJsonObject> answered = acks(r, "chat_message");
    ASSERT_EQ(answered.size(), 3) << "the text, the screenshot and the emoticon";
    for (const QJsonObject& answer : answered) EXPECT_TRUE(answer.value("success").toBool());
    // The pages' log-in handshake is logged bare, without the login text.
    const QString logs = clientLogs(r);
    EXPECT_TRUE(logs.contains(QLatin1String("onLoadSuccess::::")));
    EXPECT_FALSE(logs.contains(QRegularExpression(QStringLiteral("onLoadSuccess::::[ \\t]*\\S"))));
}

// The chat page's emoticon button opened the emotion panel with the
// service's three Default emoticons (emotion.png: their pictures drawn); the
// one clicked went to the class as a chat emoticon, and the panel closed.
TEST_F(DemoScenesXvfb, TheChatsEmotionPanelSendsAnEmoticon) {
    const DemoRun& r = demoRun(QStringLiteral("chat"));
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("CChatEmotionPanel shown at (-?\\d+),(-?\\d+) (\\d+)x(\\d+) "
                                          "with (\\d+) emotions"))
            .match(clientLogs(r));
    ASSERT_TRUE(m.hasMatch()) << r.output().toStdString();
    EXPECT_EQ(m.captured(5).toInt(), 3);
    QJsonObject emoticon;
    for (const QJsonObject& e : r.record)
        if (e.value("ev") == "packet" && e.value("dir") == "in" && e.value("name") == "chat_message") {
            const QJsonObject body = e.value("args").toArray().at(0).toObject();
            if (body.value("type") == "CHAT_EMOTICON") emoticon = body;
        }
    ASSERT_FALSE(emoticon.isEmpty()) << "no CHAT_EMOTICON at the server";
    EXPECT_EQ(emoticon.value("emoticonId").toString(), "1");
    EXPECT_EQ(emoticon.value("emoticonSeriesId").toString(), "1");
    EXPECT_EQ(emoticon.value("emoticonAlt").toString(), QString::fromUtf8("微笑"));
    EXPECT_TRUE(emoticon.value("content").toString().endsWith("/emoticons/1.png"));
    // The panel on the screen: the first emoticon's yellow face in its cell.
    const QImage shot(r.shotsDir + QStringLiteral("/emotion.png"));
    ASSERT_FALSE(shot.isNull());
    const QRect panel(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                      m.captured(4).toInt());
    const QRect face(panel.topLeft() + QPoint(4 + 10 + 10 + 10, 4 + 50 + 10), QSize(30, 20));
    int yellow = 0;
    for (int y = face.top(); y <= face.bottom(); ++y)
        for (int x = face.left(); x <= face.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            yellow += std::abs(c.red() - 0xFF) < 24 && std::abs(c.green() - 0xC9) < 24 &&
                      std::abs(c.blue() - 0x4D) < 32;
        }
    EXPECT_GT(yellow, 100) << "no emoticon picture in the panel";
    const QImage after(r.shotsDir + QStringLiteral("/emoticon.png"));
    ASSERT_FALSE(after.isNull());
    EXPECT_NE(after.pixelColor(face.center()), shot.pixelColor(face.center())) << "the panel closed";
}

// The chat page's screenshot button opened the capture overlay over the
// frozen screen; the selection dragged over the courseware shows the screen
// as it was (sent.png) and the rest dimmed to 60 %; Esc closed it and no
// picture went to the page before the next cut.
TEST_F(DemoScenesXvfb, TheChatPagesScreenshotCutsAndCancels) {
    const DemoRun& r = demoRun(QStringLiteral("chat"));
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    const QString logs = clientLogs(r);
    const int firstClose = logs.indexOf("CScreenShotManager: the capture overlay closes with");
    ASSERT_GE(firstClose, 0) << r.output().toStdString();
    EXPECT_TRUE(logs.mid(firstClose).startsWith("CScreenShotManager: the capture overlay closes with -1"));
    const int sent = logs.indexOf("==onStartScreenshot=do");
    EXPECT_TRUE(sent < 0 || sent > logs.indexOf("CScreenShotManager: the capture overlay opens",
                                                firstClose))
        << "the cancelled cut went to the chat";
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("capture selection at (-?\\d+),(-?\\d+) (\\d+)x(\\d+)"))
            .match(clientLogs(r));
    ASSERT_TRUE(m.hasMatch()) << r.output().toStdString();
    const QRect selection(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                          m.captured(4).toInt());
    EXPECT_TRUE(pagePlace(r, "courseware").contains(selection));
    const QImage capture(r.shotsDir + QStringLiteral("/capture.png"));
    const QImage before(r.shotsDir + QStringLiteral("/sent.png"));
    ASSERT_FALSE(capture.isNull());
    ASSERT_EQ(capture.size(), before.size());
    const auto near = [](const QColor& got, const QColor& want) {
        return std::abs(got.red() - want.red()) <= 8 && std::abs(got.green() - want.green()) <= 8 &&
               std::abs(got.blue() - want.blue()) <= 8;
    };
    const QColor inside = capture.pixelColor(selection.center());
    const QColor was = before.pixelColor(selection.center());
    EXPECT_TRUE(near(inside, was)) << inside.name().toStdString() << " " << was.name().toStdString();
    const QPoint out = selection.topLeft() - QPoint(12, 12);
    const QColor dim = capture.pixelColor(out);
    const QColor wasOut = before.pixelColor(out);
    const QColor dimmed(int(wasOut.red() * 0.6), int(wasOut.green() * 0.6), int(wasOut.blue() * 0.6));
    EXPECT_TRUE(near(dim, dimmed)) << dim.name().toStdString() << " " << wasOut.name().toStdString();
}

// How often the storage answered a GET of the object `key`.
int storedReads(const DemoRun& r, const QJsonValue& key) {
    int reads = 0;
    for (const QJsonObject& e : readJsonLines(r.outDir + QStringLiteral("/storage/storage.jsonl")))
        reads += e.value("op") == "get" && e.value("key") == key && e.value("status").toInt() == 200;
    return reads;
}

// Slide title orange, where the chat page's messages are (below its header,
// above its input row), counted every third pixel; none within `except`.
int orangeInChat(const QImage& shot, const QRect& chat, const QRect& except = QRect()) {
    int count = 0;
    for (int y = chat.top() + 40; y < chat.bottom() - 44; y += 3)
        for (int x = chat.left() + 4; x < chat.right() - 4; x += 3)
            count += !except.contains(x, y) && orange(shot.pixelColor(x, y));
    return count;
}

// The second cut, over the slide's title, was sent: it went to the storage
// server, the chat page read it back from there over https under the
// storage's own CA (the one the client is configured with) and shows it as
// the student's message: the slide's orange title in the chat, where before
// the cut there was none.
TEST_F(DemoScenesXvfb, TheSentScreenshotShowsInTheChat) {
    const DemoRun& r = demoRun(QStringLiteral("chat"));
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    ASSERT_TRUE(reached(r, "wait:chat_picture")) << r.output().toStdString();
    const QJsonArray stored = r.result.value("stored_pictures").toArray();
    ASSERT_EQ(stored.size(), 1) << QJsonDocument(r.result).toJson().toStdString();
    EXPECT_GE(storedReads(r, stored.at(0)), 1) << "the page never read the picture";
    EXPECT_TRUE(clientLogHas(r, "certificate of the private authority taken for "
                                "https://demo-bucket.r1.localhost:"));
    EXPECT_FALSE(clientLogHas(r, "browser: certificate refused"));
    const QRect chat = pagePlace(r, "chat");
    ASSERT_FALSE(chat.isEmpty());
    const QImage before(r.shotsDir + QStringLiteral("/sent.png"));
    const QImage after(r.shotsDir + QStringLiteral("/picture.png"));
    ASSERT_FALSE(before.isNull());
    ASSERT_FALSE(after.isNull());
    EXPECT_EQ(orangeInChat(before, chat), 0);
    EXPECT_GT(orangeInChat(after, chat), 100) << "no picture in the chat";
}

// The courseware board: the teacher's page turn reached the page (slide 2,
// its right half shaded), and the stroke drawn with the mouse went to the
// class as a board command and shows in red where it was drawn.
TEST_F(DemoScenesXvfb, TheCoursewareTurnsAPageAndTakesAStroke) {
    const DemoRun& r = demoRun(QStringLiteral("courseware"));
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    expectSlideShown(r, QStringLiteral("courseware"));
    // The room's board as the client asked for it: what is loaded, each page.
    const QJsonObject board = acks(r, "current_whiteboard_data").first().value("data").toObject();
    EXPECT_TRUE(board.value("currentLoad").isString());
    EXPECT_TRUE(board.value("sliderCurrentPage").isObject());
    // The class's courseware loaded (nothing was), then turned to page 2.
    QList<QJsonArray> turned;
    for (const QJsonObject& e : r.record)
        if (e.value("ev") == "packet" && e.value("dir") == "out" && e.value("kind") == "event" &&
            e.value("name") == "whiteboard_data")
            turned << e.value("args").toArray().at(0).toArray();
    ASSERT_EQ(turned.size(), 2);
    EXPECT_EQ(turned.at(0).at(3), "!load-slides");
    EXPECT_EQ(turned.at(1), (QJsonArray{0, 0, -1, "!switch-slide", QJsonArray{1}, true}));
    QJsonObject stroke;
    for (const QJsonObject& e : r.record) {
        const QJsonArray command = e.value("args").toArray().at(0).toArray();
        if (e.value("ev") == "packet" && e.value("dir") == "in" && e.value("name") == "whiteboard_data" &&
            command.at(3) == "!stroke")
            stroke = command.at(4).toObject();
    }
    ASSERT_FALSE(stroke.isEmpty()) << r.output().toStdString();
    EXPECT_EQ(stroke.value("tool").toObject().value("type").toString(), "brush");
    const QJsonArray points = stroke.value("points").toArray();
    ASSERT_GE(points.size(), 2);

    const QImage image(r.shotsDir + "/courseware.png");
    ASSERT_FALSE(image.isNull());
    const QRect area = boardOf(pagePlace(r, "courseware"));
    // Slide 2's circle (centre 28, 72, radius 20) is shaded on its right half.
    const QColor shaded = image.pixelColor(boardPoint(area, 38, 82));
    EXPECT_TRUE(blue(shaded)) << shaded.name().toStdString();
    const QJsonArray middle = points.at(points.size() / 2).toArray();
    const QPoint drawn(area.x() + int(middle.at(0).toDouble() * area.width()),
                       area.y() + int(middle.at(1).toDouble() * area.height()));
    const QColor ink = image.pixelColor(drawn);
    EXPECT_TRUE(inkRed(ink)) << ink.name().toStdString() << " at " << drawn.x() << "," << drawn.y();
}

// The teacher's lesson went out live from its start to the driver's
// loopback receiver, at the signed address the server gave, whose query
// reached no log; the receiver got H.264 of the classroom window for as long
// as the recording on disk holds, and the picture it carried at the
// classroom shot shows the slide (pushed.png).
TEST_F(DemoScenesXvfb, TheLessonIsPushedLiveToTheReceiver) {
    const DemoRun& r = demoRun(QStringLiteral("live-push"));
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    const QList<QJsonObject> push = acks(r, "push_addr");
    ASSERT_EQ(push.size(), 1);
    const QUrl url(push.first().value("data").toObject().value("livepushUrl").toString());
    EXPECT_EQ(url.scheme(), "rtmp");
    EXPECT_EQ(url.host(), "127.0.0.1");
    EXPECT_FALSE(QUrlQuery(url).queryItemValue(QStringLiteral("sign")).isEmpty());
    EXPECT_TRUE(clientLogHas(r, QStringLiteral("push url: ") + url.toString(QUrl::RemoveQuery) + " ,"))
        << r.output().toStdString();
    EXPECT_TRUE(clientLogHas(r, QStringLiteral("==push success")));
    // No push or recording failed.
    for (const char* failed : {"received obs message: 20 ", "received obs message: 21 "})
        EXPECT_FALSE(clientLogHas(r, QLatin1String(failed))) << failed;
    ASSERT_TRUE(r.result.contains("push_sign_in_logs")) << r.output().toStdString();
    EXPECT_TRUE(r.result.value("push_sign_in_logs").toArray().isEmpty());

    QString recording;
    QDirIterator it(r.outDir + QStringLiteral("/user/data"), {QStringLiteral("*.mp4")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QLatin1String("/window_record/660001/"))) recording = path;
    }
    ASSERT_FALSE(recording.isEmpty()) << "no recording of the lesson";
    const RecordedMedia::Probe received = RecordedMedia::probe(r.outDir + QStringLiteral("/pushed.flv"));
    const RecordedMedia::Probe recorded = RecordedMedia::probe(recording);
    ASSERT_TRUE(received.read) << received.error.toStdString();
    ASSERT_TRUE(recorded.read) << recorded.error.toStdString();
    EXPECT_EQ(received.video, "h264");
    EXPECT_EQ(recorded.video, "h264");
    EXPECT_EQ(received.audio, "aac");
    EXPECT_GT(received.width, 0);
    EXPECT_EQ(QSize(received.width, received.height), QSize(recorded.width, recorded.height));
    EXPECT_GT(received.seconds, 3.0);
    EXPECT_NEAR(received.seconds, recorded.seconds, 1.0);
    const QImage pushed(r.shotsDir + QStringLiteral("/pushed.png"));
    ASSERT_FALSE(pushed.isNull());
    EXPECT_EQ(pushed.size(), QSize(received.width, received.height));
    expectSlideShown(r, QStringLiteral("pushed"), true);
}

}  // namespace

// The student pressed the compete button where it landed after the ready
// phase; the server took the own user as the winner and the panel showed it.
TEST_F(DemoScenesXvfb, TheStudentWinsTheCompetitiveAnswer) {
    const DemoRun& r = demoRun(QStringLiteral("competitive-answer"));
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    EXPECT_TRUE(clientLogHas(r, "competitive answer button at "));
    const QJsonObject tried = firstPacket(r, "in", "competitive_answer_try_compete");
    ASSERT_FALSE(tried.isEmpty()) << r.output().toStdString();
    const QString version =
        firstPacket(r, "out", "competitive_answer_begin").value("args").toArray().at(0).toObject().value("version").toString();
    EXPECT_FALSE(version.isEmpty());
    EXPECT_EQ(tried.value("args").toArray().at(0).toObject(), (QJsonObject{{"version", version}}));
    const QList<QJsonObject> answered = acks(r, "competitive_answer_try_compete");
    ASSERT_FALSE(answered.isEmpty());
    EXPECT_TRUE(answered.first().value("data").toObject().value("competeSuccess").toBool());
    EXPECT_FALSE(firstPacket(r, "out", "competitive_answer_completed").isEmpty());
    EXPECT_TRUE(QFile::exists(r.shotsDir + QStringLiteral("/competitive.png")));
}

// The server began a selection and picked 小明: the student's picker spun
// and its wheel stopped on that name.
TEST_F(DemoScenesXvfb, TheStudentsWheelStopsOnThePickedClassmate) {
    const DemoRun& r = demoRun(QStringLiteral("random-selection"));
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    expectScenePlayed(r);
    const QJsonObject picked = firstPacket(r, "out", "selector_student")
                                   .value("args").toArray().at(0).toObject();
    EXPECT_EQ(picked.value("userInfo").toObject().value("userId").toString(), QStringLiteral("10003"));
    EXPECT_TRUE(clientLogHas(r, "random selection shown in state 2"));
    EXPECT_TRUE(clientLogHas(r, QStringLiteral("random selector stopped on 小明")));
    EXPECT_TRUE(QFile::exists(r.shotsDir + QStringLiteral("/selection.png")));
    EXPECT_TRUE(QFile::exists(r.shotsDir + QStringLiteral("/selection_done.png")));
}

// A teacher entering an open selection finds the picker restored; the
// handle's pull asks for a pick and the wheel stops on the answer's name.
TEST_F(DemoScenesXvfb, TheTeachersPickerRestoresAndPicks) {
    const DemoRun& r = demoRun(QStringLiteral("random-selection-teacher"));
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    expectScenePlayed(r);
    const QList<QJsonObject> entered = acks(r, "init_connect");
    ASSERT_FALSE(entered.isEmpty());
    EXPECT_TRUE(entered.last().value("data").toObject().value("selectorOpen").toBool());
    EXPECT_TRUE(clientLogHas(r, "random selection shown in state 0"));
    const QList<QJsonObject> picks = acks(r, "selector_student");
    ASSERT_EQ(picks.size(), 1) << r.output().toStdString();
    const QString name =
        picks.first().value("data").toObject().value("userInfo").toObject().value("name").toString();
    EXPECT_FALSE(name.isEmpty());
    EXPECT_TRUE(clientLogHas(r, QStringLiteral("random selector stopped on ") + name));
    for (const char* shot : {"/restored.png", "/spinning.png", "/picked.png"})
        EXPECT_TRUE(QFile::exists(r.shotsDir + QLatin1String(shot))) << shot;
}

namespace {

// Pixels of the board's green "上传成功" in the lower left of a screenshot.
int greenPixels(const QString& path) {
    const QImage image = QImage(path).convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = image.height() / 2; y < image.height(); ++y)
        for (int x = 0; x < image.width() / 2; ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.green() > 150 && c.red() < 90 && c.blue() < 100 ? 1 : 0;
        }
    return n;
}

QList<QJsonObject> bodiesTo(const DemoRun& r, const QString& pathPart) {
    QList<QJsonObject> bodies;
    for (const QJsonObject& q : r.requests)
        if (q.value("path").toString().contains(pathPart))
            bodies << QJsonDocument::fromJson(q.value("body").toString().toUtf8()).object();
    return bodies;
}

}  // namespace

// A recorded self-study lesson left on disk: the home page asks which
// lessons lie there, the lesson's row runs on the board, its video goes to
// the demo's storage, its dots and its status (with the first frame's
// picture) reach the service once, and the row turns green.
TEST_F(DemoScenesXvfb, ARecordedLessonUploadsFromTheHomePage) {
    const DemoRun& r = demoRun(QStringLiteral("upload"));
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    expectScenePlayed(r);
    EXPECT_EQ(bodiesTo(r, "/createOSSUploadVideo").size(), 1);
    const QList<QJsonObject> dots = bodiesTo(r, "/aiVideo/uploadAiVideo");
    ASSERT_EQ(dots.size(), 1) << r.output().toStdString();
    const QString url = dots[0].value("videoPath").toString();
    EXPECT_TRUE(url.startsWith("https://demo-bucket.r1.localhost:")) << url.toStdString();
    EXPECT_TRUE(url.endsWith("/demo/studyRoom/880011.mp4")) << url.toStdString();
    EXPECT_EQ(dots[0].value("lessonId").toString(), "880011");
    EXPECT_EQ(dots[0].value("dotList").toArray().size(), 2);
    const QList<QJsonObject> status = bodiesTo(r, "/selfStudyRoom/update/recordUploadStatus");
    ASSERT_EQ(status.size(), 1);
    EXPECT_EQ(status[0].value("liveRecordUploadStatus").toInt(), 2);
    EXPECT_EQ(status[0].value("playUrl").toString(), url);
    EXPECT_EQ(status[0].value("durationSeconds").toInt(), 6);
    const QString thumbnail = status[0].value("thumbnailImage").toString();
    EXPECT_TRUE(thumbnail.startsWith("https://demo-bucket.r1.localhost:")) << thumbnail.toStdString();
    EXPECT_EQ(r.result.value("stored_pictures").toArray().size(), 1);
    // The video itself: its multipart upload completed at the storage.
    bool stored = false;
    for (const QJsonObject& e : readJsonLines(r.outDir + QStringLiteral("/storage/storage.jsonl")))
        stored = stored || (e.value("op") == "complete" && e.value("status").toInt() == 200 &&
                            e.value("key").toString() == "demo/studyRoom/880011.mp4");
    EXPECT_TRUE(stored);
    // What a person saw: the row waiting, then green.
    EXPECT_EQ(greenPixels(r.shotsDir + QStringLiteral("/upload-board.png")), 0);
    EXPECT_GT(greenPixels(r.shotsDir + QStringLiteral("/upload-done.png")), 20);
    EXPECT_TRUE(clientLogHas(r, "start report UploadType_StudyRoomFirstFrame"));
}

namespace {

// A place the client logged by a line matching `pattern` (its first four
// numbers: x, y, width, height), the last one; empty when none.
QRect loggedPlace(const DemoRun& r, const QString& pattern) {
    const QRegularExpression line(pattern);
    QRect place;
    for (auto it = line.globalMatch(clientLogs(r)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        place = QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                      m.captured(4).toInt());
    }
    return place;
}

bool dark(const QColor& c) {
    return std::max({c.red(), c.green(), c.blue()}) < 110;
}

// The student opened the side panel's rank tab (the groups' list first, as
// a small lesson's), then the whole course's: thirty students by coins with
// the own one 12th, on the dark list where the chat page was. After the quiz
// the server's ranking of three groups opened the round ranking panel on the
// courseware area's left.
TEST_F(DemoScenesXvfb, TheRankListAndTheRoundRankingShow) {
    const DemoRun& r = demoRun(QStringLiteral("rank"));
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    expectScenePlayed(r);
    EXPECT_EQ(firstPacket(r, "in", "rank_group_show").value("args").toArray().at(0).toObject(),
              (QJsonObject{{"appendSelfGroupRank", true}}));
    EXPECT_EQ(firstPacket(r, "in", "rank_show").value("args").toArray().at(0).toObject(),
              (QJsonObject{{"selfClazz", false}}));
    const QList<QJsonObject> ranks = acks(r, "rank_show");
    ASSERT_FALSE(ranks.isEmpty()) << r.output().toStdString();
    const QJsonObject rank = ranks.last().value("data").toObject();
    const QJsonArray users = rank.value("rankUsers").toArray();
    ASSERT_EQ(users.size(), 30);
    EXPECT_EQ(rank.value("rankUsersCount").toInt(), 30);
    EXPECT_EQ(users.at(11).toObject().value("userId").toString(), "10002");
    EXPECT_EQ(users.at(11).toObject().value("rankNo").toInt(), 12);
    EXPECT_EQ(rank.value("myRankInfo").toObject().value("rankNo").toInt(), 12);
    EXPECT_TRUE(tracked(r, "rank_tab"));
    EXPECT_TRUE(tracked(r, "rank_tab_qb"));

    const QRect list = loggedPlace(
        r, QStringLiteral("class rank tab at -?\\d+,-?\\d+ \\d+x\\d+, its list at (-?\\d+),(-?\\d+) (\\d+)x(\\d+)"));
    ASSERT_FALSE(list.isEmpty()) << "the client logged no rank tab";
    const QImage shot(r.shotsDir + QStringLiteral("/rank.png"));
    ASSERT_FALSE(shot.isNull());
    // The list's own background at its left edge, beside the rows.
    const QColor listBackground = shot.pixelColor(list.x() + 4, list.y() + 200);
    EXPECT_TRUE(dark(listBackground)) << listBackground.name().toStdString();

    const QJsonArray groups = firstPacket(r, "out", "tool_question_rank")
                                  .value("args").toArray().at(0).toObject()
                                  .value("rankGroups").toArray();
    ASSERT_EQ(groups.size(), 3);
    QStringList names;
    for (const QJsonValue& g : groups) names << g.toObject().value("groupName").toString();
    EXPECT_TRUE(names.contains(QStringLiteral("第一组"))) << names.join(',').toStdString();
    const QRect panel = loggedPlace(
        r, QStringLiteral("round ranking shown at (-?\\d+),(-?\\d+) (\\d+)x(\\d+), 3 groups"));
    ASSERT_FALSE(panel.isEmpty()) << "no round ranking panel showed";
    const QRect area = pagePlace(r, "courseware");
    ASSERT_FALSE(area.isEmpty());
    EXPECT_EQ(panel.x(), area.x());
    EXPECT_NEAR(panel.center().y(), area.center().y(), 2);
    // Its dark list over the slide's white, in its middle.
    const QImage round(r.shotsDir + QStringLiteral("/round-rank.png"));
    ASSERT_FALSE(round.isNull());
    const QColor middle = round.pixelColor(panel.x() + 8, panel.center().y());
    EXPECT_TRUE(dark(middle)) << middle.name().toStdString();
}

// The student's second entry answer carried the teacher's goods; the
// teacher's switch showed the goods button and the goods box page, loaded
// from the demo service, which asked for the goods and got them; the button
// folded and opened the box, and goods.png shows the page's red header
// beside the button, at the courseware area's bottom.
TEST_F(DemoScenesXvfb, TheGoodsBoxListsTheTeachersGoods) {
    const DemoRun& r = demoRun(QStringLiteral("goods"));
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    expectScenePlayed(r);
    const QList<QJsonObject> entries = acks(r, "init_connect");
    ASSERT_GE(entries.size(), 2);
    EXPECT_FALSE(entries.first().value("data").toObject().contains("spuIds"));
    EXPECT_EQ(entries.last().value("data").toObject().value("spuIds").toArray(),
              (QJsonArray{"11", "12", "13"}));
    EXPECT_EQ(firstPacket(r, "out", "spu_window_switch").value("args").toArray().at(0).toObject(),
              (QJsonObject{{"switchOn", true}, {"spuIds", QJsonArray{"11", "12", "13"}}}));
    EXPECT_TRUE(requested(r, "/room/goodsbox"));
    EXPECT_TRUE(requested(r, "/room/goods.js"));
    EXPECT_TRUE(clientLogHas(r, "CSpuGoodsBoxWidget webview receiveMessage: sendMessageToQt onLoadSuccess"));
    EXPECT_TRUE(clientLogHas(r, "CSpuGoodsBoxWidget webview receiveMessage: sendMessageToQt get_goods_box_send"));
    EXPECT_TRUE(clientLogHas(r, "CSpuGoodsBoxWidget::updateGoodsBoxData: [11,12,13]"));
    EXPECT_FALSE(clientLogHas(r, "goods id is not a number"));

    const QImage shot(r.shotsDir + QStringLiteral("/goods.png"));
    ASSERT_FALSE(shot.isNull());
    const QRect area = pagePlace(r, "courseware");
    ASSERT_FALSE(area.isEmpty());
    // The box (its page 420 x 390 right of an 8 px arrow strip) beside the
    // button, which sits half over the area's left edge at its bottom.
    const int boxLeft = area.x() - 63 / 2 + 63 - 5;
    const QPoint header(boxLeft + 8 + 150, area.y() + area.height() - 390 + 18);
    int red = 0;
    for (int dx = -4; dx <= 4; ++dx) {
        const QColor c = shot.pixelColor(header.x() + dx, header.y());
        red += c.red() > 200 && c.green() < 110 && c.blue() < 110;
    }
    EXPECT_EQ(red, 9) << shot.pixelColor(header).name().toStdString();
}

// The teacher's tool panel, with the goods shop open, opened the shop window
// (demo/pages/shopwindow.html); the page's recommendation of two goods went
// to the server through the page's relay with a callback, was answered, and
// switched the goods window on here at once: the goods box lists both.
TEST_F(DemoScenesXvfb, TheTeachersShopWindowRecommendsGoods) {
    const DemoRun& r = demoRun(QStringLiteral("goods-teacher"));
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    expectScenePlayed(r);
    EXPECT_TRUE(clientLogHas(r, "tool panel button 10 at "));
    EXPECT_TRUE(requested(r, "/room/shopwindow"));
    EXPECT_TRUE(clientLogHas(r, "CSpuShopWindowWidget webview receiveMessage: sendMessageToQt onLoadSuccess"));
    const QJsonObject sent = firstPacket(r, "in", "set_spu_list");
    ASSERT_FALSE(sent.isEmpty()) << r.output().toStdString();
    EXPECT_EQ(sent.value("kind").toString(), "event");
    EXPECT_EQ(sent.value("args").toArray().at(0).toObject(),
              (QJsonObject{{"spuIds", QJsonArray{"11", "12"}}}));
    const QList<QJsonObject> answered = acks(r, "set_spu_list");
    ASSERT_EQ(answered.size(), 1);
    EXPECT_TRUE(answered.first().value("success").toBool());
    EXPECT_TRUE(clientLogHas(r, "CSpuShopWindowWidget::onSetSpuListAck : set_spu_list"));
    EXPECT_TRUE(clientLogHas(r, "CSpuGoodsBoxWidget::updateGoodsBoxData: [11,12]"));
}

// The team lesson: the choice of the other team reached the server and was
// acknowledged, the countdown confirmed the team, and after the room closed
// the team ranks were asked for and both boards were passed.
TEST_F(DemoScenesXvfb, ATeamLessonChoosesATeamAndShowsItsResults) {
    const DemoRun& r = demoRun(QStringLiteral("team-class"));
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    expectScenePlayed(r);
    const QStringList asked = packets(r, "in", "event");
    for (const char* request : {"choose_allocated_group", "confirm_allocated_group", "rank_group_show"})
        EXPECT_TRUE(asked.contains(QLatin1String(request))) << request;
    EXPECT_LT(asked.indexOf(QStringLiteral("choose_allocated_group")),
              asked.indexOf(QStringLiteral("confirm_allocated_group")));
    const QList<QJsonObject> chosen = acks(r, "choose_allocated_group");
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first().value("data").toObject().value("allocatedGroupSeatIndex").toInt(), 2);
    EXPECT_TRUE(clientLogHas(r, "team rank board PKGroup continued"));
    EXPECT_TRUE(clientLogHas(r, "team rank board userGroup continued"));
    EXPECT_TRUE(requested(r, "/vo-api/vo-vantis/questionnaire/getQuestionnaireTrigger"));
    for (const char* shot : {"team-choice", "team-rank"})
        EXPECT_TRUE(QFile::exists(r.shotsDir + QLatin1Char('/') + shot + QStringLiteral(".png")))
            << shot;
}

}  // namespace

// A click on the sent picture in the chat opened the picture viewer: the
// client downloaded it from the storage over https under the storage's own
// CA, and the viewer showed the slide's orange title over the dimmed
// classroom (the chat's copy dimmed under it), with no failure toast; a
// press beside it closed it.
TEST_F(DemoScenesXvfb, TheChatsPictureOpensLarge) {
    const DemoRun& r = demoRun(QStringLiteral("chat"));
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    ASSERT_TRUE(reached(r, "wait:preview")) << r.output().toStdString();
    const QJsonArray stored = r.result.value("stored_pictures").toArray();
    ASSERT_EQ(stored.size(), 1) << QJsonDocument(r.result).toJson().toStdString();
    const QString key = stored.at(0).toString();
    const QString logs = clientLogs(r);
    EXPECT_TRUE(logs.contains("==loadImage url= https://demo-bucket.r1.localhost:")) << logs.toStdString();
    EXPECT_TRUE(logs.contains(key)) << "the viewer loaded another picture";
    EXPECT_TRUE(logs.contains("requests: the object storage's hosts also trust"));
    EXPECT_FALSE(logs.contains("ImageTool::onDownloadScreenshotImageUrlFinished"))
        << logs.toStdString();
    EXPECT_FALSE(shownTexts(r).contains(QStringLiteral("failed to load image.")));
    // The page's read and the viewer's.
    EXPECT_GE(storedReads(r, key), 2) << "the viewer never read the picture";

    const QRect picture =
        loggedPlace(r, QStringLiteral("picture viewer shows the picture at (-?\\d+),(-?\\d+) (\\d+)x(\\d+)"));
    ASSERT_FALSE(picture.isEmpty()) << logs.toStdString();
    const QImage shot(r.shotsDir + QStringLiteral("/preview.png"));
    ASSERT_FALSE(shot.isNull());
    int inPicture = 0;
    for (int y = picture.top() + 1; y < picture.bottom(); y += 3)
        for (int x = picture.left() + 1; x < picture.right(); x += 3) inPicture += orange(shot.pixelColor(x, y));
    EXPECT_GT(inPicture, 50) << "no picture in the viewer";
    const QRect chat = pagePlace(r, "chat");
    ASSERT_FALSE(chat.isEmpty());
    EXPECT_EQ(orangeInChat(shot, chat, picture), 0) << "the chat is not dimmed under the viewer";
    EXPECT_TRUE(clientLogHas(r, "====leave===ImageTool======="));
}

// The student raised a hand (the server took "hands_up"), downloaded the
// demo's skin package from the chooser and put it on: the stamped skin in the
// demo's program folder, the countdown running under it.
TEST_F(DemoScenesXvfb, TheStudentBarRaisesAHandAndPutsOnASkin) {
    const DemoRun& r = demoRun(QStringLiteral("skin"));
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    expectScenePlayed(r);
    EXPECT_FALSE(firstPacket(r, "in", "hands_up").isEmpty());
    int downloads = 0;
    for (const QJsonObject& q : r.requests)
        downloads += q.value("path") == "/demo-skins/9001.zip" ? 1 : 0;
    EXPECT_EQ(downloads, 1);
    const QJsonObject stamp =
        readJson(r.outDir + QStringLiteral("/program/Resources/skin/9001/config.json"));
    EXPECT_EQ(stamp.value("id").toInt(), 9001);
    EXPECT_EQ(stamp.value("md5").toString().size(), 32);
    EXPECT_FALSE(QFile::exists(r.outDir + QStringLiteral("/program/Resources/skin/9001.zip")));
    EXPECT_TRUE(clientLogHas(r, "skin chooser: applying theme 5 skin 9001"));
    EXPECT_TRUE(QFile::exists(r.shotsDir + QStringLiteral("/skin.png")));
}


// The teacher's list took the three students of the connected-users answer
// in their two groups, and the fourth the server announced: it counted 4/4
// online and the list was on screen for its shot.
TEST_F(DemoScenesXvfb, TheTeachersStudentListCountsTheJoiningStudent) {
    const DemoRun& r = demoRun(QStringLiteral("student-list"));
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    EXPECT_FALSE(firstPacket(r, "out", "user_connect").isEmpty());
    EXPECT_TRUE(clientLogHas(r, "student list: online (3/3)"));
    EXPECT_TRUE(clientLogHas(r, "student list: online (4/4)"));
    EXPECT_TRUE(clientLogHas(r, "student list shown,"));
    EXPECT_TRUE(QFile::exists(r.shotsDir + QStringLiteral("/student-list.png")));
}


// The teacher searched the list for 小: the typed text ran while typing, and
// Return gave the two students of that name as sorted results on screen.
TEST_F(DemoScenesXvfb, TheTeachersStudentSearchFindsTwoStudents) {
    const DemoRun& r = demoRun(QStringLiteral("student-search"));
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    EXPECT_TRUE(clientLogHas(r, "student search box shown at"));
    EXPECT_TRUE(clientLogHas(r, "student search: 2 results for 小 (sorted)"));
    EXPECT_TRUE(QFile::exists(r.shotsDir + QStringLiteral("/search.png")));
}


// The little blackboard (demo/pages/smallblackboard.html): the server opened
// board 1, turned it to page 3 and closed it; the student's client showed it
// over the classroom with the page's board colour under the dark title row,
// and on the close told the server the board's seq. The teacher's opened
// from the Tool Bar popup on the server's answer.
TEST_F(DemoScenesXvfb, TheLittleBlackboardOpensTurnsAndCloses) {
    const DemoRun& r = demoRun(QStringLiteral("blackboard"));
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    EXPECT_TRUE(clientLogHas(r, "==showBlackBoard : 1 0"));
    EXPECT_TRUE(clientLogHas(r, "==closeBlackBoard : 1"));
    EXPECT_EQ(firstPacket(r, "in", "close_flexible_blackboard").value("args").toArray().at(0).toObject(),
              (QJsonObject{{"seq", 1}}));
    const QRect page = pagePlace(r, "blackboard");
    ASSERT_EQ(page.size(), QSize(670, 377)) << r.output().toStdString();
    const QImage image(r.shotsDir + QStringLiteral("/blackboard.png"));
    ASSERT_FALSE(image.isNull());
    const auto near = [](const QColor& c, const char* name) {
        const QColor want{QString::fromLatin1(name)};
        return std::abs(c.red() - want.red()) < 12 && std::abs(c.green() - want.green()) < 12 &&
               std::abs(c.blue() - want.blue()) < 12;
    };
    const QColor board = image.pixelColor(page.topLeft() + QPoint(20, 20));
    EXPECT_TRUE(near(board, "#2f4f3f")) << board.name().toStdString();
    const QColor title = image.pixelColor(page.topLeft() + QPoint(400, -25));
    EXPECT_TRUE(near(title, "#454545")) << title.name().toStdString();

    const DemoRun& t = demoRun(QStringLiteral("blackboard-teacher"));
    ASSERT_TRUE(t.process.finished) << t.output().toStdString();
    EXPECT_FALSE(firstPacket(t, "in", "open_flexible_blackboard").isEmpty());
    EXPECT_TRUE(clientLogHas(t, "==showBlackBoard : 1 0"));
    EXPECT_TRUE(QFile::exists(t.shotsDir + QStringLiteral("/blackboard-teacher.png")));
}

namespace {

// Pixels of the area with a strong colour (the stand-in's colour bars) or,
// with `red`, of the board's red ink.
int colouredPixels(const QString& path, const QRect& area, bool red) {
    const QImage image = QImage(path).convertToFormat(QImage::Format_RGB32);
    int n = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (red)
                n += c.red() > 180 && c.green() < 120 && c.blue() < 120 ? 1 : 0;
            else
                n += c.saturation() > 150 && c.value() > 150 ? 1 : 0;
        }
    return n;
}

// With the new check switched off, the classroom's device button opened the
// older dialog: its camera page showed the lesson's own picture (the
// stand-in's colour bars), a stroke on the tablet board left red ink, and
// 完成检测 closed it with the lesson going on.
TEST_F(DemoScenesXvfb, TheDeviceDialogShowsTheCameraAndTakesAStroke) {
    const DemoRun& r = demoRun(QStringLiteral("device-dialog"));
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    expectScenePlayed(r);
    EXPECT_FALSE(clientLogHas(r, "CDeviceDetectWidget: open"));
    EXPECT_TRUE(clientLogHas(r, "FormDeviceDetect: done"));
    const QString place = QStringLiteral(" at (-?\\d+),(-?\\d+) (\\d+)x(\\d+)");
    const QRect preview = loggedPlace(r, QStringLiteral("device detect capture_widget") + place);
    const QRect board = loggedPlace(r, QStringLiteral("device detect drawing_board") + place);
    ASSERT_FALSE(preview.isEmpty()) << r.output().toStdString();
    ASSERT_FALSE(board.isEmpty());
    const QString dialogShot = r.shotsDir + QStringLiteral("/device-dialog.png");
    const QString tabletShot = r.shotsDir + QStringLiteral("/device-tablet.png");
    ASSERT_TRUE(QFile::exists(dialogShot));
    ASSERT_TRUE(QFile::exists(tabletShot));
    EXPECT_GT(colouredPixels(dialogShot, preview, false), preview.width() * preview.height() / 4);
    EXPECT_EQ(colouredPixels(dialogShot, board, true), 0);
    EXPECT_GT(colouredPixels(tabletShot, board, true), 20);
}


// On the home page the page asked for the about dialog, which showed the
// teacher's version line and an update check, and closed by its button; the
// lesson started with the first-use guide due: both steps showed their blue
// bubbles at the Tool Bar button and were clicked through, and the program
// settings now say the guide was seen.
TEST_F(DemoScenesXvfb, TheAboutDialogAndTheFirstUseGuide) {
    const DemoRun& r = demoRun(QStringLiteral("guide"));
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    expectScenePlayed(r);
    EXPECT_TRUE(requested(r, "/update/check.json"));
    EXPECT_TRUE(clientLogHas(r, "guide closed in step 2"));
    const QSettings settings(r.outDir + QStringLiteral("/program/config/setting_core.ini"),
                             QSettings::IniFormat);
    EXPECT_EQ(settings.value(QStringLiteral("app_config/show_guide_page")).toString(), "false");
    const QImage about(r.shotsDir + QStringLiteral("/about.png"));
    const QRect close = loggedPlace(r, QStringLiteral("about dialog shown, its close button at "
                                                      "(-?\\d+),(-?\\d+) (\\d+)x(\\d+)"));
    ASSERT_FALSE(about.isNull());
    ASSERT_FALSE(close.isEmpty());
    // The dialog's white panel below its close button.
    EXPECT_EQ(about.pixelColor(close.center() + QPoint(0, 60)), QColor(Qt::white));
    for (const char* step : {"1", "2"}) {
        SCOPED_TRACE(step);
        const QImage shot(r.shotsDir + (step[0] == '1' ? QStringLiteral("/guide.png")
                                                       : QStringLiteral("/guide-step2.png")));
        const QRect button = loggedPlace(
            r, QStringLiteral("guide step %1 shown, its button at (-?\\d+),(-?\\d+) (\\d+)x(\\d+)")
                   .arg(QLatin1String(step)));
        ASSERT_FALSE(shot.isNull());
        ASSERT_FALSE(button.isEmpty());
        // Blue bubble left of its white button.
        int blue = 0;
        for (int dx = 4; dx < 40; ++dx) {
            const QColor c = shot.pixelColor(button.left() - dx, button.center().y());
            blue += std::abs(c.red() - 111) < 20 && std::abs(c.green() - 178) < 20 &&
                    std::abs(c.blue() - 255) < 20;
        }
        EXPECT_GT(blue, 30);
    }
}

// The server opened voice connections for 10003 and 10004: the teacher's
// client showed the strip and asked once for both microphones.
TEST_F(DemoScenesXvfb, TheVoiceStripAsksForTheVoiceUsersMicrophones) {
    const DemoRun& r = demoRun(QStringLiteral("voice"));
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    const QJsonObject mic = firstPacket(r, "in", "on_user_mic");
    ASSERT_FALSE(mic.isEmpty()) << r.output().toStdString();
    EXPECT_EQ(mic.value("args").toArray().at(0).toObject().value("userIds").toArray(),
              (QJsonArray{"10003", "10004"}));
    EXPECT_TRUE(QFile::exists(r.shotsDir + QStringLiteral("/voice.png")));
}

// The teacher switched the automatic rotation on in the pop-up of the
// student list's "自动": the client's first step put a whole group on stage
// at once (an "on_table" with that group's seq at the server).
TEST_F(DemoScenesXvfb, TheTeachersRotationPutsAGroupOnStage) {
    const DemoRun& r = demoRun(QStringLiteral("rotation"));
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    const QJsonObject body =
        firstPacket(r, "in", "on_table").value("args").toArray().at(0).toObject();
    EXPECT_EQ(body.value("groupSeq").toInt(-1), 0) << r.output().toStdString();
    EXPECT_TRUE(clientLogHas(r, "student list: onSetAutoOnTableOpen 1"));
    EXPECT_TRUE(QFile::exists(r.shotsDir + QStringLiteral("/rotation.png")));
}

// The hands-up road of a teacher: the server raised 小明's hand, the pulsing
// tool asked for the list, which showed his row; then his head in the student
// list opened the extended hover tool. Both moments have their shot.
TEST_F(DemoScenesXvfb, TheHandsUpListAndTheHeadsTool) {
    const DemoRun& r = demoRun(QStringLiteral("hands-up"));
    expectScenePlayed(r);
    const QJsonObject asked = firstPacket(r, "in", "hands_up_list");
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.value("args").toArray().at(0).toObject(), (QJsonObject{{"readOnly", false}}));
    EXPECT_TRUE(clientLogHas(r, "hands-up tool at"));
    EXPECT_TRUE(clientLogHas(r, "hands-up list: row 10003"));
    EXPECT_TRUE(QFile::exists(r.shotsDir + QStringLiteral("/hands-up.png")));
    EXPECT_TRUE(QFile::exists(r.shotsDir + QStringLiteral("/hover-tool.png")));
}

// The group room, a student's side: the teacher's room of six seats showed
// the connect tip; 申请加入 and 提交申请 sent the application for that room,
// which the server took (drill-apply.png).
TEST_F(DemoScenesXvfb, AStudentAppliesToJoinTheGroupRoom) {
    const DemoRun& r = demoRun(QStringLiteral("group-room"));
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    const QJsonArray sent = firstPacket(r, "in", "apply_join_drill_room").value("args").toArray();
    ASSERT_FALSE(sent.isEmpty()) << r.output().toStdString();
    EXPECT_EQ(sent.at(0).toObject(), (QJsonObject{{"roomRealm", "drill-1"}}));
    const QList<QJsonObject> acked = acks(r, "apply_join_drill_room");
    ASSERT_EQ(acked.size(), 1);
    EXPECT_TRUE(acked.first().value("success").toBool());
    EXPECT_TRUE(QFile::exists(r.shotsDir + QStringLiteral("/drill-apply.png")));
}

// The group room, the teacher's side: the tool bar's button asked for the
// room's state, the two students ticked in the creator went out with the
// open request, and the room's window showed (drill-creator.png,
// drill-room.png).
TEST_F(DemoScenesXvfb, ATeacherOpensAGroupRoomFromTheCreator) {
    const DemoRun& r = demoRun(QStringLiteral("group-room-teacher"));
    ASSERT_TRUE(r.process.finished) << r.output().toStdString();
    EXPECT_FALSE(firstPacket(r, "in", "drill_room_state").isEmpty()) << r.output().toStdString();
    const QJsonArray sent = firstPacket(r, "in", "open_drill_room").value("args").toArray();
    ASSERT_FALSE(sent.isEmpty()) << r.output().toStdString();
    EXPECT_EQ(sent.at(0).toObject(),
              (QJsonObject{{"userIds", QJsonArray{"10002", "10003"}}}));
    EXPECT_TRUE(clientLogHas(r, "group room window shown at"));
    for (const char* shot : {"drill-creator", "drill-room"})
        EXPECT_TRUE(QFile::exists(r.shotsDir + QLatin1Char('/') + QLatin1String(shot) +
                                  QStringLiteral(".png")))
            << shot;
}

}  // namespace

// The recorded-lesson room: the teacher picked the courseware mode, recorded
// with a key point and a pause and ended; the demo service heard the start
// (status 2) and the end (status 3) of the lesson.
TEST_F(DemoScenesXvfb, TheRecordedLessonRoomStartsAndEndsAtTheService) {
    const DemoRun& r = demoRun(QStringLiteral("rec"));
    expectScenePlayed(r);
    QList<int> statuses;
    for (const QJsonObject& q : r.requests)
        if (q.value("path") == "/vo-api/vo-lec/selfStudyRoom/update/roomStatus")
            statuses << QJsonDocument::fromJson(q.value("body").toString().toUtf8())
                            .object()
                            .value("status")
                            .toInt();
    EXPECT_EQ(statuses, (QList<int>{2, 3})) << r.output().toStdString();
    EXPECT_TRUE(clientLogHas(r, "rec key point marked at"));
    EXPECT_TRUE(clientLogHas(r, "rec state: paused"));
    // Both documents opened from the resource library: a tab each beside the page.
    const QString logs = clientLogs(r);
    for (const char* tab : {"rec document tab 1 at ", "rec document tab 2 at "})
        EXPECT_TRUE(logs.contains(QLatin1String(tab))) << tab;
    EXPECT_FALSE(logs.contains(QLatin1String("rec document tab 3 at ")));
    for (const char* shot : {"rec-room", "rec-room-tabs", "rec-end"})
        EXPECT_TRUE(QFile::exists(r.shotsDir + QLatin1Char('/') + shot + QStringLiteral(".png")))
            << shot;
}
