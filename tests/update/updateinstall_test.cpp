// Download and installation through CClientUpdate: every error code of the
// download and install steps from one scenario table, the differential
// hand-off to the launcher, the installer start and the silent paths.
#include "logcapture.h"
#include "updatetest.h"
#include "updatewindow.h"

#include <QElapsedTimer>
#include <QLabel>

#include <functional>

using KtVoTest::HttpMatch;
using KtVoTest::HttpReply;
using namespace UpdateTest;

namespace {

QJsonObject entry(const QString& type, const QString& kind, const QJsonObject& full,
                  const QJsonObject& diff) {
    QJsonObject e{{"updateVersion", "5.1.0"},
                  {"updateType", type},
                  {"installType", kind},
                  {"updateContent", "what is new"}};
    if (!full.isEmpty()) e.insert("fullUpdate", full);
    if (!diff.isEmpty()) e.insert("diffUpdate", diff);
    return e;
}

QJsonObject file(const QString& name, const QByteArray& bytes, const QString& url = QString()) {
    QJsonObject f{{"name", name}, {"md5", md5Of(bytes)}, {"size", bytes.size()}};
    if (!url.isEmpty()) f.insert("url", url);
    return f;
}

QJsonObject folder(const QString& name, const QJsonArray& files) {
    return QJsonObject{{"isDir", true}, {"name", name}, {"files", files}};
}

struct Outcome {
    bool finished = false;
    bool quit = false;
    int finishedCount = 0;
};

}  // namespace

class UpdateInstall : public Fixture {
public:
    // Serves a version file with one "default" entry and runs the check.
    bool checkWith(CClientUpdate& update, const QJsonObject& e) {
        serveVersionFile(versionFile({{"default", e}}));
        const CheckResult r = runCheck(update, false);
        return r.got && r.update;
    }
    QString diffListUrl() { return service().url("/diff/list.json"); }
    void serveList(const QJsonValue& files) {
        service().addRule(HttpMatch().path("/diff/list.json"),
                          HttpReply(200).json(QJsonObject{
                              {"downloadBaseUrl", service().url("/v510")}, {"files", files}}));
    }
    static void watch(CClientUpdate& update, Outcome* out) {
        QObject::connect(&update, &CClientUpdate::sigUpdateFinished, [out](bool quit) {
            out->finished = true;
            out->quit = quit;
            ++out->finishedCount;
        });
    }
    QString errorText(CClientUpdate& update) {
        if (!update.window()) return QString();
        QString text;
        for (QLabel* label : update.window()->findChildren<QLabel*>())
            if (label->text().startsWith(QStringLiteral("非常抱歉"))) text = label->text();
        return text;
    }
};

TEST_F(UpdateInstall, EveryErrorCodeFromOneScenario) {
    // Checks out, yet cannot run: its interpreter does not exist.
    const QByteArray installer = "#!/nonexistent/interpreter\n";
    const QByteArray lib(1200, 'l');
    using Step = std::function<void(UpdateInstall*, CClientUpdate&)>;
    struct Row {
        const char* name;
        QString type;
        QString kind;
        Step beforeCheck;
        Step afterCheck;
        Step act;  // empty: promptUpdate(false, false)
        int code;
    };
    const Step none;
    const auto fullWith = [&](UpdateInstall* t, const QByteArray& md5Bytes, bool upper = false) {
        QJsonObject p = fullPackage("setup", t->service().url("/full/setup"), md5Bytes);
        if (upper) p.insert("md5", md5Of(md5Bytes).toUpper());
        return p;
    };
    const Row rows[] = {
        {"file list fails", "DIRECT", "DIFF",
         [](UpdateInstall* t, CClientUpdate&) {
             t->service().addRule(HttpMatch().path("/diff/list.json"), HttpReply(500));
         },
         none, none, 100001},
        {"file list is no object", "DIRECT", "DIFF",
         [](UpdateInstall* t, CClientUpdate&) {
             t->service().addRule(HttpMatch().path("/diff/list.json"),
                                  HttpReply(200).body("[1,2]"));
         },
         none, none, 100001},
        {"file list with a traversal name", "DIRECT", "DIFF",
         [&](UpdateInstall* t, CClientUpdate&) {
             t->serveList(QJsonArray{file("ok.dll", lib), file("../evil.dll", lib)});
         },
         none, none, 100001},
        {"file list with a traversal name in a folder", "DIRECT", "DIFF",
         [&](UpdateInstall* t, CClientUpdate&) {
             t->serveList(QJsonArray{folder("plugins", QJsonArray{file("..", lib)})});
         },
         none, none, 100001},
        {"file list with a local file", "DIRECT", "DIFF",
         [&](UpdateInstall* t, CClientUpdate&) {
             const QString local = QUrl::fromLocalFile(t->parentDir() + "/id_rsa").toString();
             t->serveList(QJsonArray{file("ok.dll", lib), file("key.dll", lib, local)});
         },
         none, none, 100001},
        {"file list is empty", "DIRECT", "DIFF",
         [](UpdateInstall* t, CClientUpdate&) { t->serveList(QJsonArray{}); }, none, none, 100002},
        {"installer missing", "REMIND", "FULL", none, none,
         [](UpdateInstall* t, CClientUpdate& u) {
             u.promptUpdate(false, false);
             u.onDownloadFinished(t->parentDir() + "/empty");
         },
         100003},
        {"installer neither starts nor opens", "DIRECT", "FULL", none, none, none, 100004},
        {"old package stays after clearing", "DIRECT", "FULL",
         [&](UpdateInstall* t, CClientUpdate&) {
             ASSERT_TRUE(writeFile(t->updatesDir() + "/setup", "an older installer"));
             CClientUpdate::setFolderClearerForTests([](const QString&) { return true; });
         },
         none, none, 100005},
        {"updates folder cannot be removed", "DIRECT", "DIFF",
         [&](UpdateInstall* t, CClientUpdate&) {
             t->serveList(QJsonArray{file("a.dll", lib)});
             ASSERT_TRUE(writeFile(t->updatesDir(), "a file where the updates folder belongs"));
         },
         none, none, 100006},
        {"nothing to copy or download", "DIRECT", "DIFF",
         [](UpdateInstall* t, CClientUpdate&) {
             t->serveList(QJsonArray{folder("empty", QJsonArray{}),
                                     folder("also", QJsonArray{folder("deep", {})})});
         },
         none, none, 100007},
        {"target folder cannot be made", "DIRECT", "FULL",
         [&](UpdateInstall* t, CClientUpdate&) {
             ASSERT_TRUE(writeFile(t->updatesDir(), "a file where the updates folder belongs"));
         },
         none, none, 100008},
        {"target file cannot be opened", "DIRECT", "DIFF",
         [&](UpdateInstall* t, CClientUpdate&) {
             t->serveList(QJsonArray{file("a", lib), folder("a", QJsonArray{file("b", lib)})});
             t->service().addRule(HttpMatch().pathPrefix("/v510/"), HttpReply(200).body(lib));
         },
         none, none, 100009},
        {"md5 in other letter case", "DIRECT", "FULL", none, none, none, 100011},
        {"package cut half-way", "DIRECT", "FULL",
         [&](UpdateInstall* t, CClientUpdate&) {
             t->service().addRule(HttpMatch().path("/full/setup"),
                                  HttpReply(200).body(installer).close("mid_body"));
         },
         none, none, 100011},
        {"new version folder exists at install", "DIRECT", "DIFF",
         [&](UpdateInstall* t, CClientUpdate&) {
             t->serveList(QJsonArray{file("a.dll", lib)});
             t->service().addRule(HttpMatch().path("/v510/a.dll"), HttpReply(200).body(lib));
         },
         [](UpdateInstall* t, CClientUpdate&) { QDir().mkpath(t->parentDir() + "/voclient5.1.0"); },
         none, 100012},
        {"tree cannot be moved", "REMIND", "DIFF", none, none,
         [](UpdateInstall* t, CClientUpdate& u) {
             u.promptUpdate(false, false);
             u.onDownloadFinished(t->parentDir() + "/no-such-tree");
         },
         100013},
        {"hand-off cannot be written", "DIRECT", "DIFF",
         [&](UpdateInstall* t, CClientUpdate&) {
             t->serveList(QJsonArray{file("a.dll", lib)});
             t->service().addRule(HttpMatch().path("/v510/a.dll"), HttpReply(200).body(lib));
         },
         [](UpdateInstall* t, CClientUpdate&) {
             ASSERT_TRUE(writeFile(t->parentDir() + "/regfile", "a file, not a folder"));
             KtVoPlatform::Registry::setRootFolderOverride(t->parentDir() + "/regfile/registry");
         },
         none, 100015},
        {"check time-out with the window open", "REMIND", "FULL", none, none,
         [](UpdateInstall*, CClientUpdate& u) {
             u.promptUpdate(false, false);
             u.onRequestTimeout();
         },
         0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(service().reset());
        QFile::remove(updatesDir());
        QDir(updatesDir()).removeRecursively();
        QDir(parentDir() + "/voclient5.1.0").removeRecursively();
        KtVoPlatform::Registry::setRootFolderOverride(QString());
        CClientUpdate::setFolderClearerForTests({});
        ASSERT_TRUE(writeFile(programDir() + "/KtVoClient", "the running program"));
        ASSERT_TRUE(writeFile(programDir() + "/plugins/a.so", lib));
        const QMap<QString, QByteArray> programBefore = snapshot(programDir());
        CClientUpdate update;
        if (row.beforeCheck) row.beforeCheck(this, update);
        const bool upper = row.code == 100011 && QString(row.name).contains("case");
        service().addRule(HttpMatch().path("/full/setup"), HttpReply(200).body(installer));
        const QJsonObject full = fullWith(this, installer, upper);
        const QJsonObject diff{{"url", diffListUrl()}};
        ASSERT_TRUE(checkWith(
            update, entry(row.type, row.kind, full, row.kind == "DIFF" ? diff : QJsonObject())));
        ASSERT_EQ(update.versionInfo().package.kind, row.kind);
        if (row.afterCheck) row.afterCheck(this, update);
        Outcome out;
        watch(update, &out);
        KtVoTest::LogCapture log;
        const QString line = QStringLiteral("processUpdateError : %1").arg(row.code);
        if (row.act)
            row.act(this, update);
        else
            update.promptUpdate(false, false);
        EXPECT_TRUE(KtVoTest::HttpService::waitUntil([&] { return log.contains(line); }, 20000))
            << log.text().toStdString();
        // A visible update stays open on the error page, with the code and the
        // full package's link.
        EXPECT_FALSE(out.finished);
        const QString text = errorText(update);
        EXPECT_TRUE(text.contains(QStringLiteral("(%1)").arg(row.code))) << text.toStdString();
        EXPECT_TRUE(text.contains(service().url("/full/setup"))) << text.toStdString();
        EXPECT_EQ(snapshot(programDir()), programBefore);
        if (row.code == 100015) EXPECT_FALSE(QFileInfo::exists(parentDir() + "/voclient5.1.0"));
        if (row.code == 100004) {
            ASSERT_EQ(m_opened.size(), 1);
            EXPECT_EQ(m_opened.first(), QUrl::fromLocalFile(updatesDir() + "/setup"));
            m_opened.clear();
        }
    }
}

TEST_F(UpdateInstall, SilentErrorEndsWithoutASign) {
    service().addRule(HttpMatch().path("/full/setup"),
                      HttpReply(200).body("not what was promised"));
    CClientUpdate update;
    ASSERT_TRUE(checkWith(
        update, entry("SILENCE", "FULL",
                      fullPackage("setup", service().url("/full/setup"), "the installer"), {})));
    Outcome out;
    watch(update, &out);
    update.promptUpdate(false, false);
    ASSERT_TRUE(KtVoTest::HttpService::waitUntil([&] { return out.finished; }, 20000));
    EXPECT_FALSE(out.quit);
    EXPECT_EQ(update.window(), nullptr);
}

TEST_F(UpdateInstall, FileListTimesOutAfter8000Ms) {
    service().addRule(HttpMatch().path("/diff/list.json"), HttpReply(200).hold(30000));
    CClientUpdate update;
    ASSERT_TRUE(
        checkWith(update, entry("DIRECT", "DIFF", {}, QJsonObject{{"url", diffListUrl()}})));
    KtVoTest::LogCapture log;
    QElapsedTimer timer;
    timer.start();
    update.promptUpdate(false, false);
    ASSERT_TRUE(KtVoTest::HttpService::waitUntil(
        [&] { return log.contains("processUpdateError : 10000"); }, 20000));
    EXPECT_GE(timer.elapsed(), 7600);
    EXPECT_TRUE(errorText(update).contains("(10000)"));
    service().release();
}

TEST_F(UpdateInstall, DiffHandsOverToTheLauncherOrTheNewProgram) {
    const QByteArray same(3000, 's');
    const QByteArray plugin(700, 'p');
    const QByteArray resource(900, 'r');
    const QByteArray mainProgram = recorderScript();
    struct Row {
        const char* name;
        QString type;
        bool launcher;
    };
    const Row rows[] = {{"launcher present", "DIRECT", true},
                        {"launcher missing", "DIRECT", false},
                        {"silent", "SILENCE", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(service().reset());
        QDir(parentDir() + "/voclient5.1.0").removeRecursively();
        QFile::remove(parentDir() + "/Portivo");
        QFile::remove(parentDir() + "/Portivo.rec");
        ASSERT_TRUE(writeFile(programDir() + "/same.dll", same));
        ASSERT_TRUE(writeFile(programDir() + "/KtVoClient", "the running program"));
        if (row.launcher) ASSERT_TRUE(writeScript(parentDir() + "/Portivo"));
        serveList(QJsonArray{file("same.dll", same), file("KtVoClient", mainProgram),
                             folder("plugins", QJsonArray{file("p.so", plugin)}),
                             file("res.dat", resource, service().url("/cdn/res.dat"))});
        service().addRule(HttpMatch().path("/v510/KtVoClient"), HttpReply(200).body(mainProgram));
        service().addRule(HttpMatch().path("/v510/plugins/p.so"), HttpReply(200).body(plugin));
        service().addRule(HttpMatch().path("/cdn/res.dat"), HttpReply(200).body(resource));
        const QMap<QString, QByteArray> programBefore = snapshot(programDir());

        CClientUpdate update;
        ASSERT_TRUE(
            checkWith(update, entry(row.type, "DIFF", {}, QJsonObject{{"url", diffListUrl()}})));
        Outcome out;
        watch(update, &out);
        KtVoTest::LogCapture log;
        update.promptUpdate(false, false);
        ASSERT_TRUE(KtVoTest::HttpService::waitUntil([&] { return out.finished; }, 20000))
            << log.text().toStdString();
        EXPECT_EQ(out.quit, row.type != "SILENCE");
        EXPECT_EQ(out.finishedCount, 1);

        // Entries without "url" hang under the base, a folder's under the folder;
        // the unchanged file is copied, not fetched.
        QStringList fetched;
        for (const QJsonValue& r : service().requests(2))
            fetched << r.toObject().value("path").toString();
        EXPECT_EQ(fetched, QStringList({"/diff/list.json", "/v510/KtVoClient", "/v510/plugins/p.so",
                                        "/cdn/res.dat"}));
        const QString target = parentDir() + "/voclient5.1.0";
        EXPECT_EQ(readFile(target + "/same.dll"), same);
        EXPECT_EQ(readFile(target + "/KtVoClient"), mainProgram);
        EXPECT_EQ(readFile(target + "/plugins/p.so"), plugin);
        EXPECT_EQ(readFile(target + "/res.dat"), resource);
        EXPECT_FALSE(QFileInfo::exists(updatesDir()));
        EXPECT_EQ(snapshot(programDir()), programBefore);

        using KtVoPlatform::Registry::value;
        EXPECT_EQ(value(CClientUpdate::registryKey(), "CurrentVersionDirName").toString(),
                  "voclient5.1.0");
        EXPECT_EQ(value(CClientUpdate::registryKey(), "NeedUpdate").toString(), "1");
        EXPECT_EQ(value(CClientUpdate::registryKey(), "DeleteVersionPath").toString(),
                  QDir::toNativeSeparators(QDir(programDir()).absolutePath()));
        if (row.type == "SILENCE") continue;
        if (row.launcher) {
            const Recorded rec = waitForRecord(parentDir() + "/Portivo");
            ASSERT_TRUE(rec.ran);
            EXPECT_EQ(rec.cwd, canonical(parentDir()));
            EXPECT_TRUE(rec.args.isEmpty());
        } else {
            const Recorded rec = waitForRecord(target + "/KtVoClient");
            ASSERT_TRUE(rec.ran) << log.text().toStdString();
            EXPECT_EQ(rec.cwd, canonical(target));
            EXPECT_TRUE(rec.args.isEmpty());
            EXPECT_TRUE(log.contains("start client Launcher failed,start main app:"));
            EXPECT_TRUE(log.contains("start main app res: true"));
        }
    }
}

TEST_F(UpdateInstall, FullStartsTheCheckedInstallerOrKeepsItForLater) {
    const QByteArray installer = recorderScript();
    struct Row {
        const char* name;
        QString type;
        bool present;  // the package waits in the updates folder already
    };
    const Row rows[] = {{"download and start", "DIRECT", false},
                        {"present package skips the download", "DIRECT", true},
                        {"silent keeps it", "SILENCE", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(service().reset());
        QDir(updatesDir()).removeRecursively();
        if (row.present) ASSERT_TRUE(writeFile(updatesDir() + "/setup", installer));
        service().addRule(HttpMatch().path("/full/setup"), HttpReply(200).body(installer));
        const QJsonObject e = entry(
            row.type, "FULL", fullPackage("setup", service().url("/full/setup"), installer), {});
        CClientUpdate update;
        ASSERT_TRUE(checkWith(update, e));
        Outcome out;
        watch(update, &out);
        update.promptUpdate(false, false);
        ASSERT_TRUE(KtVoTest::HttpService::waitUntil([&] { return out.finished; }, 20000));
        EXPECT_EQ(out.quit, row.type != "SILENCE");
        QStringList fetched;
        for (const QJsonValue& r : service().requests(2))
            fetched << r.toObject().value("path").toString();
        EXPECT_EQ(fetched, row.present ? QStringList() : QStringList{"/full/setup"});
        EXPECT_EQ(readFile(updatesDir() + "/setup"), installer);
        if (row.type == "SILENCE") {
            // The next check offers the waiting installer as a reminder.
            ASSERT_TRUE(service().reset());
            CClientUpdate next;
            serveVersionFile(versionFile({{"default", e}}));
            const CheckResult r = runCheck(next, false);
            EXPECT_TRUE(r.update);
            EXPECT_FALSE(r.enterClass);
            EXPECT_EQ(next.versionInfo().updateType, "REMIND");
            continue;
        }
        const Recorded rec = waitForRecord(updatesDir() + "/setup");
        ASSERT_TRUE(rec.ran);
        EXPECT_EQ(rec.args, QStringList{"/client_start"});
        EXPECT_TRUE(m_opened.isEmpty());
    }
}
