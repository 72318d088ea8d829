// The update check against a loopback update server: gray release, the check
// request, the version file's entries and every rule that turns an entry
// into an update, a reminder or nothing.
#include "logcapture.h"
#include "packedbody.h"
#include "updatetest.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QSettings>

#include <functional>

using KtVoTest::HttpMatch;
using KtVoTest::HttpReply;
using namespace UpdateTest;

namespace {

// The same bytes describe the package in the entries and are written to disk by the row with a
// package waiting, so the two match there.
const QByteArray kInstaller = "installer bytes of 5.1.0";

// An entry that is valid as it stands. The rows break one member at a time, so a refused update
// can be traced to that member. The package address doesn't lead to the test service, so a fetch
// of it would not appear among the recorded requests.
QJsonObject fullEntry(const QString& type, bool forced = false) {
    return QJsonObject{
        {"updateVersion", "5.1.0"},
        {"forcedToUpdate", forced},
        {"updateType", type},
        {"updateContent", "new things"},
        {"installType", "FULL"},
        {"fullUpdate", fullPackage("setup", "http://127.0.0.1:9/setup", kInstaller)}};
}

// Carries a full package next to the differential list, which makes the choice between the two
// visible in the package kind.
QJsonObject diffEntry(const QString& type) {
    return QJsonObject{
        {"updateVersion", "5.1.0"},
        {"updateType", type},
        {"installType", "DIFF"},
        {"diffUpdate", QJsonObject{{"url", "http://127.0.0.1:9/list.json"}}},
        {"fullUpdate", fullPackage("setup", "http://127.0.0.1:9/setup", kInstaller)}};
}

// Changes one member of the entry's full package and returns the changed entry. toObject() gives a
// copy, so the package has to be put back. Undefined removes the member: with "md5" and Undefined
// the package has no "md5" at all.
QJsonObject withPackage(QJsonObject entry, const QString& key, const QJsonValue& value) {
    QJsonObject package = entry.value("fullUpdate").toObject();
    if (value.isUndefined())
        package.remove(key);
    else
        package.insert(key, value);
    entry.insert("fullUpdate", package);
    return entry;
}

// Sets one member at the top level of the entry; the argument is a copy, so the caller's object
// stays as it was.
QJsonObject with(QJsonObject object, const QString& key, const QJsonValue& value) {
    object.insert(key, value);
    return object;
}

// Takes the code as a JSON value, so a row can send the text "0" or the number 0. With an
// undefined type, "items" is there but empty.
QJsonObject grayAnswer(const QJsonValue& code, const QJsonValue& type) {
    QJsonObject items;
    if (!type.isUndefined()) items.insert("baseCheckUpgradeType", type);
    return QJsonObject{{"code", code},
                       {"data", QJsonObject{{"config", QJsonObject{{"items", items}}}}}};
}

}  // namespace

class UpdateCheck : public Fixture {};

TEST_F(UpdateCheck, ScenarioTable) {
    using Setup = std::function<void(UpdateCheck*)>;
    // One scenario: setup prepares the server and the client, then a single check runs and its
    // outcome is compared with the remaining members.
    struct Row {
        const char* name;
        bool gray;
        Setup setup;
        bool update;
        // In this table entering class stays allowed without an update and with a SILENCE one, and
        // is held back for REMIND and DIRECT.
        bool enterClass;
        QString type;         // the update type after the check, when there is an update
        // Shows how far the check went. A path missing at the end means that the step before it
        // stopped the check.
        QStringList paths;    // the requests the server saw, in order
        QString packageKind;  // the chosen package's kind, when there is an update
    };
    // The setups capture this and the path lists by reference, so they must run within this test,
    // as the loop below does.
    const QJsonObject silenceFull = versionFile({{"default", fullEntry("SILENCE")}});
    const QStringList checkPaths{"/check", "/packet/v.json"};
    const QStringList grayPaths{"/api/vo-config/config/whole/sync", "/check", "/packet/v.json"};
    // The client reports version 5.0.0, so "version5.0.0" is its own entry and "version4.0.0" is
    // somebody else's. The rows follow the order of the check: gray release, check request, choice
    // of the entry, then validity of the package and names.
    const Row rows[] = {
        {"gray 2 holds the client back",
         true,
         [](UpdateCheck* t) {
             // Type "2" with code "0" ends the check after the first request: no update, and class
             // may be entered.
             t->service().addRule(HttpMatch().pathPrefix("/api"),
                                  HttpReply(200).json(grayAnswer("0", "2")));
         },
         false,
         true,
         {},
         {"/api/vo-config/config/whole/sync"},
         {}},
        {"gray 2 with the number code 0",
         true,
         [](UpdateCheck* t) {
             // The code as a number counts the same as the text "0".
             t->service().addRule(HttpMatch().pathPrefix("/api"),
                                  HttpReply(200).json(grayAnswer(0, "2")));
         },
         false,
         true,
         {},
         {"/api/vo-config/config/whole/sync"},
         {}},
        {"gray 1 goes on", true,
         [&](UpdateCheck* t) {
             // Any gray answer that doesn't hold the client back must lead to the normal check, so
             // these rows also serve a version file and expect all three requests.
             t->service().addRule(HttpMatch().pathPrefix("/api"),
                                  HttpReply(200).json(grayAnswer("0", "1")));
             t->serveVersionFile(silenceFull);
         },
         true, true, "SILENCE", grayPaths, "FULL"},
        {"gray empty text goes on", true,
         [&](UpdateCheck* t) {
             // An empty type is no hold.
             t->service().addRule(HttpMatch().pathPrefix("/api"),
                                  HttpReply(200).json(grayAnswer("0", "")));
             t->serveVersionFile(silenceFull);
         },
         true, true, "SILENCE", grayPaths, "FULL"},
        {"gray without items goes on", true,
         [&](UpdateCheck* t) {
             // Here "config" lacks its "items", so there is no type to read, and the check goes
             // on.
             t->service().addRule(
                 HttpMatch().pathPrefix("/api"),
                 HttpReply(200).json(
                     QJsonObject{{"code", "0"}, {"data", QJsonObject{{"config", QJsonObject{}}}}}));
             t->serveVersionFile(silenceFull);
         },
         true, true, "SILENCE", grayPaths, "FULL"},
        {"gray other code goes on", true,
         [&](UpdateCheck* t) {
             // Type "2" has no effect under code "7": the type is heeded only when the code
             // reports success.
             t->service().addRule(HttpMatch().pathPrefix("/api"),
                                  HttpReply(200).json(grayAnswer("7", "2")));
             t->serveVersionFile(silenceFull);
         },
         true, true, "SILENCE", grayPaths, "FULL"},
        {"gray failure goes on", true,
         [&](UpdateCheck* t) {
             // An unavailable gray service must not keep clients from their updates.
             t->service().addRule(HttpMatch().pathPrefix("/api"), HttpReply(500).body("down"));
             t->serveVersionFile(silenceFull);
         },
         true, true, "SILENCE", grayPaths, "FULL"},
        {"check code as number", false,
         [&](UpdateCheck* t) {
             // The code is the number 0 here, and the check still goes on to the version file.
             t->service().addRule(
                 HttpMatch().path("/check"),
                 HttpReply(200).json(QJsonObject{
                     {"code", 0},
                     {"data", QJsonObject{{"deployment",
                                           QJsonObject{{"packetUrl",
                                                        t->service().url("/packet/v.json")}}}}}}));
             t->serveVersionFile(silenceFull);
         },
         true, true, "SILENCE", checkPaths, "FULL"},
        {"check other code",
         false,
         [&](UpdateCheck* t) {
             // A code other than 0 ends the check before the version file is asked for.
             t->service().addRule(HttpMatch().path("/check"),
                                  HttpReply(200).json(QJsonObject{{"code", "1"}}));
         },
         false,
         true,
         {},
         {"/check"},
         {}},
        {"check not json",
         false,
         [&](UpdateCheck* t) {
             // A body that is not JSON is treated like a refusal: one result, no update, no second
             // request.
             t->service().addRule(HttpMatch().path("/check"), HttpReply(200).body("<html>"));
         },
         false,
         true,
         {},
         {"/check"},
         {}},
        {"check without packet url",
         false,
         [&](UpdateCheck* t) {
             // The code reports success, but with no address for the version file there is nothing
             // more to ask.
             t->service().addRule(HttpMatch().path("/check"),
                                  HttpReply(200).json(QJsonObject{{"code", "0"}}));
         },
         false,
         true,
         {},
         {"/check"},
         {}},
        {"version NOUPDATE hides default",
         false,
         [&](UpdateCheck* t) {
             // An entry for the client's own version settles the matter even when it says
             // NOUPDATE; the valid default beside it is not tried.
             t->serveVersionFile(
                 versionFile({{"version5.0.0", QJsonObject{{"updateType", "NOUPDATE"}}},
                              {"default", fullEntry("SILENCE")}}));
         },
         false,
         true,
         {},
         checkPaths,
         {}},
        {"no entry for the version uses default", false,
         [&](UpdateCheck* t) {
             // The NOUPDATE is for 4.0.0 and doesn't concern a 5.0.0 client, which falls back on
             // the default.
             t->serveVersionFile(
                 versionFile({{"version4.0.0", QJsonObject{{"updateType", "NOUPDATE"}}},
                              {"default", fullEntry("DIRECT")}}));
         },
         true, false, "DIRECT", checkPaths, "FULL"},
        {"entry of the version wins over default", false,
         [&](UpdateCheck* t) {
             // The two entries differ in type, so REMIND in the result proves which one was taken.
             t->serveVersionFile(versionFile(
                 {{"version5.0.0", fullEntry("REMIND")}, {"default", fullEntry("SILENCE")}}));
         },
         true, false, "REMIND", checkPaths, "FULL"},
        {"no entry at all",
         false,
         [&](UpdateCheck* t) {
             // The file is fetched, but it has neither an entry for 5.0.0 nor a default.
             t->serveVersionFile(versionFile({{"version4.0.0", fullEntry("SILENCE")}}));
         },
         false,
         true,
         {},
         checkPaths,
         {}},
        {"other role only",
         false,
         [&](UpdateCheck* t) {
             // The loop logs in as STUDENT, so a file that has just a teacher section offers this
             // client nothing.
             t->serveVersionFile(versionFile({{"default", fullEntry("SILENCE")}}, "teacher"));
         },
         false,
         true,
         {},
         checkPaths,
         {}},
        {"teacher install reads the teacher section", false,
         [&](UpdateCheck* t) {
             // Overrides the STUDENT set by the loop; the loop sets it again before the next row.
             CKtVoCore::instance()->m_loginInfo.loginType = QStringLiteral("TEACHER");
             t->serveVersionFile(versionFile({{"default", fullEntry("REMIND")}}, "teacher"));
         },
         true, false, "REMIND", checkPaths, "FULL"},
        {"silence forced by the deployment", false,
         [&](UpdateCheck* t) { t->serveVersionFile(silenceFull, true); }, true, false, "REMIND",
         checkPaths, "FULL"},
        {"silence forced by the entry", false,
         [&](UpdateCheck* t) {
             // The flag in the entry has the same effect as the deployment's in the row above:
             // SILENCE becomes REMIND, and class may not be entered first.
             t->serveVersionFile(versionFile({{"default", fullEntry("SILENCE", true)}}));
         },
         true, false, "REMIND", checkPaths, "FULL"},
        {"silence with the package waiting", false,
         [&](UpdateCheck* t) {
             // The installer is already there and matches the entry, so nothing is left to fetch
             // silently and the update turns into a reminder. A failed ASSERT would leave just
             // this lambda, and the row would still run.
             ASSERT_TRUE(writeFile(t->updatesDir() + "/setup", kInstaller));
             t->serveVersionFile(silenceFull);
         },
         true, false, "REMIND", checkPaths, "FULL"},
        {"silence with a wrong package waiting", false,
         [&](UpdateCheck* t) {
             // The name fits but the bytes don't, so the file doesn't count as the waiting package
             // and the type stays SILENCE.
             ASSERT_TRUE(writeFile(t->updatesDir() + "/setup", "an older installer"));
             t->serveVersionFile(silenceFull);
         },
         true, true, "SILENCE", checkPaths, "FULL"},
        {"full of size 0 is invalid",
         false,
         [&](UpdateCheck* t) {
             // A DIRECT entry would otherwise give an update, so the size alone is to blame for
             // the refusal.
             t->serveVersionFile(
                 versionFile({{"default", withPackage(fullEntry("DIRECT"), "size", 0)}}));
         },
         false,
         true,
         {},
         checkPaths,
         {}},
        {"full without md5 is invalid",
         false,
         [&](UpdateCheck* t) {
             // Undefined makes withPackage() take the member out, which differs from sending it
             // empty.
             t->serveVersionFile(versionFile(
                 {{"default", withPackage(fullEntry("DIRECT"), "md5", QJsonValue::Undefined)}}));
         },
         false,
         true,
         {},
         checkPaths,
         {}},
        {"full with a md5 that is no text is invalid",
         false,
         [&](UpdateCheck* t) {
             // The number 5 is not converted to the text "5"; the package counts as having no
             // usable md5.
             t->serveVersionFile(
                 versionFile({{"default", withPackage(fullEntry("DIRECT"), "md5", 5)}}));
         },
         false,
         true,
         {},
         checkPaths,
         {}},
        {"role-wide full package completes the entry", false,
         [&](UpdateCheck* t) {
             // The entry has lost its own package, and the one that stands beside the entries in
             // the role's section takes its place.
             QJsonObject entry = fullEntry("REMIND");
             entry.remove("fullUpdate");
             t->serveVersionFile(versionFile(
                 {{"default", entry},
                  {"fullUpdate", fullPackage("setup", "http://127.0.0.1:9/setup", kInstaller)}}));
         },
         true, false, "REMIND", checkPaths, "FULL"},
        {"unknown update type",
         false,
         [&](UpdateCheck* t) {
             // The package is fine, but a type the client doesn't know gives no update instead of
             // falling back on a known one.
             t->serveVersionFile(versionFile({{"default", fullEntry("LATER")}}));
         },
         false,
         true,
         {},
         checkPaths,
         {}},
        {"unknown install type",
         false,
         [&](UpdateCheck* t) {
             // The update type is known here, so it is the install type that rules the entry out.
             t->serveVersionFile(
                 versionFile({{"default", with(fullEntry("DIRECT"), "installType", "PATCH")}}));
         },
         false,
         true,
         {},
         checkPaths,
         {}},
        {"diff with a writable registry", false,
         [&](UpdateCheck* t) {
             // Both packages are on offer; with a registry that can be written the differential
             // one is taken.
             t->serveVersionFile(versionFile({{"default", diffEntry("DIRECT")}}));
         },
         true, false, "DIRECT", checkPaths, "DIFF"},
        {"diff with the registry not writable takes the full package", false,
         [&](UpdateCheck* t) {
             ASSERT_TRUE(writeFile(t->parentDir() + "/regfile", "a file, not a folder"));
             // The root would have to lie below a plain file, so it can't be created and registry
             // writes fail. The differential update is then given up for the full package in the
             // same entry.
             KtVoPlatform::Registry::setRootFolderOverride(t->parentDir() + "/regfile/registry");
             t->serveVersionFile(versionFile({{"default", diffEntry("DIRECT")}}));
         },
         true, false, "DIRECT", checkPaths, "FULL"},
        {"diff without a full package stays diff", false,
         [&](UpdateCheck* t) {
             ASSERT_TRUE(writeFile(t->parentDir() + "/regfile", "a file, not a folder"));
             KtVoPlatform::Registry::setRootFolderOverride(t->parentDir() + "/regfile/registry");
             QJsonObject entry = diffEntry("DIRECT");
             // With no full package to turn to, the differential one is kept although the registry
             // can't be written.
             entry.remove("fullUpdate");
             t->serveVersionFile(versionFile({{"default", entry}}));
         },
         true, false, "DIRECT", checkPaths, "DIFF"},
        {"traversal version",
         false,
         [&](UpdateCheck* t) {
             // The target folder is named after the version, as in "voclient5.1.0", so a version
             // with path parts would lead to another place. It has to be refused before a folder
             // is touched.
             t->serveVersionFile(
                 versionFile({{"default", with(diffEntry("DIRECT"), "updateVersion", "../../x")}}));
         },
         false,
         true,
         {},
         checkPaths,
         {}},
        {"absolute version",
         false,
         [&](UpdateCheck* t) {
             // A version that starts with a slash is refused for the full package as well.
             t->serveVersionFile(
                 versionFile({{"default", with(fullEntry("DIRECT"), "updateVersion", "/tmp")}}));
         },
         false,
         true,
         {},
         checkPaths,
         {}},
        {"traversal package name",
         false,
         [&](UpdateCheck* t) {
             // The package is stored under its name in the updates folder, so "../setup" would end
             // up outside it.
             t->serveVersionFile(
                 versionFile({{"default", withPackage(fullEntry("DIRECT"), "name", "../setup")}}));
         },
         false,
         true,
         {},
         checkPaths,
         {}},
        {"backslash package name",
         false,
         [&](UpdateCheck* t) {
             // The backslash counts as a separator on every platform, not just where the file
             // system uses it.
             t->serveVersionFile(
                 versionFile({{"default", withPackage(fullEntry("DIRECT"), "name", "..\\setup")}}));
         },
         false,
         true,
         {},
         checkPaths,
         {}},
        {"version file not json",
         false,
         [&](UpdateCheck* t) {
             // The check answer is complete, so the second request is made and it is the version
             // file itself that fails.
             t->service().addRule(
                 HttpMatch().path("/check"),
                 HttpReply(200).json(QJsonObject{
                     {"code", "0"},
                     {"data", QJsonObject{{"deployment",
                                           QJsonObject{{"packetUrl",
                                                        t->service().url("/packet/v.json")}}}}}}));
             t->service().addRule(HttpMatch().path("/packet/v.json"),
                                  HttpReply(200).body("{broken"));
         },
         false,
         true,
         {},
         checkPaths,
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the rules and the recorded requests of the row before; otherwise the path lists
        // would grow from row to row.
        ASSERT_TRUE(service().reset());
        // Removes an installer that an earlier row left waiting, which would turn SILENCE into
        // REMIND in the rows after it.
        QDir(updatesDir()).removeRecursively();
        // Drops the unusable registry root of earlier rows.
        KtVoPlatform::Registry::setRootFolderOverride(QString());
        CKtVoCore::instance()->m_loginInfo.loginType = QStringLiteral("STUDENT");
        // Runs after the resets above, so a row's own login type, files or registry root stay in
        // force.
        row.setup(this);
        CClientUpdate update;
        const CheckResult r = runCheck(update, row.gray);
        ASSERT_TRUE(r.got);
        // The result must be signalled exactly once, on the failing paths too.
        EXPECT_EQ(r.count, 1);
        EXPECT_EQ(r.update, row.update);
        EXPECT_EQ(r.enterClass, row.enterClass);
        // Type and package are compared just for updates; the rows without one leave both columns
        // empty.
        if (row.update) {
            EXPECT_EQ(update.versionInfo().updateType, row.type);
            EXPECT_EQ(update.versionInfo().package.kind, row.packageKind);
        }
        QStringList paths;
        for (const QJsonValue& request : service().requests())
            paths << request.toObject().value("path").toString();
        // Compares the order as well as the set of requests, so a skipped gray request or an extra
        // fetch fails the row.
        EXPECT_EQ(paths, row.paths);
    }
}

TEST_F(UpdateCheck, RequestsCarryTheirBodiesMethodsAndTimestamps) {
    // A ".json" check address is a static file (GET); the same letters in
    // upper case are a service (POST).
    struct Row {
        const char* checkPath;
        const char* method;
    };
    const Row rows[] = {
        {"/static/check.json", "GET"}, {"/static/check.JSON", "POST"}, {"/check", "POST"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.checkPath);
        ASSERT_TRUE(service().reset());
        // Replaces the check address for this row; it is the ending of this path that decides
        // between GET and POST.
        CKtVoCore::instance()->m_appConfig.urls.checkUpdateUrl = service().url(row.checkPath);
        service().addRule(
            HttpMatch().path(row.checkPath),
            HttpReply(200).json(QJsonObject{
                {"code", "0"},
                {"data",
                 QJsonObject{
                     {"deployment",
                      QJsonObject{{"packetUrl", service().url("/packet/v.json?channel=a")}}}}}}));
        // The rule matches on the path alone, so it also answers when the client has added to the
        // query.
        service().addRule(HttpMatch().path("/packet/v.json"),
                          HttpReply(200).json(versionFile({{"default", fullEntry("REMIND")}})));
        CClientUpdate update;
        const CheckResult r = runCheck(update, false);
        ASSERT_TRUE(r.got);
        EXPECT_TRUE(r.update);
        const QJsonArray requests = service().requests();
        ASSERT_EQ(requests.size(), 2);
        const QJsonObject check = requests.at(0).toObject();
        EXPECT_EQ(check.value("method").toString(), row.method);
        // The version, channel and product travel in the body of the POST; a static file gets a
        // GET with no body.
        if (QString(row.method) == "POST") {
            EXPECT_EQ(KtVoTest::HttpService::header(check, "Content-Type"), "application/json");
            const QJsonObject body =
                QJsonDocument::fromJson(check.value("body").toString().toUtf8()).object();
            EXPECT_EQ(body.value("cltVersion").toString(), "5.0.0");
            // This and the pid below are the values used when the settings name no ids of their
            // own.
            EXPECT_EQ(body.value("cltChannel").toString(), "10000");
            EXPECT_EQ(body.value("pid").toString(), "1000");
        } else {
            EXPECT_TRUE(check.value("body").toString().isEmpty());
        }
        // The version file keeps its query and gets the time stamp after "&".
        const QJsonObject packet = requests.at(1).toObject();
        EXPECT_EQ(packet.value("method").toString(), "GET");
        const QString query = packet.value("query").toString();
        EXPECT_TRUE(query.startsWith("channel=a&ts=")) << query.toStdString();
        // Takes what follows "ts=": "channel=a&ts=1700000000" gives 1700000000.
        const qint64 ts = query.section("ts=", 1).toLongLong();
        // The stamp is in seconds, and a stamp in milliseconds would miss this margin by far. The
        // margin itself allows for a slow run.
        EXPECT_LE(qAbs(ts - QDateTime::currentSecsSinceEpoch()), 60);
    }
}

TEST_F(UpdateCheck, GrayRequestSendsVersionUuidAndTheDeploymentIds) {
    // The ids are settings of the deployment, with placeholders by default.
    struct Row {
        const char* loginUuid;
        const char* setting;  // "update/gray_product_id", or none
        const char* pid;
    };
    // The order matters: the second row writes settings that are not removed, so the row that
    // expects the defaults has to come first.
    const Row rows[] = {{"uid-7", nullptr, "10000"}, {"", "54321", "54321"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pid);
        ASSERT_TRUE(service().reset());
        CKtVoCore::instance()->m_loginInfo.uuid = QString::fromUtf8(row.loginUuid);
        if (row.setting) {
            // Destroyed at the end of this block, which writes the keys out before the check reads
            // them.
            QSettings settings(CKtVoCore::instance()->getLocalSettingsFilePath(),
                               QSettings::IniFormat);
            settings.setValue("update/gray_product_id", row.setting);
            settings.setValue("update/check_channel_id", "22222");
            settings.setValue("update/check_product_id", "3333");
        }
        // Holding the client back ends the check after the gray request, the one request this part
        // looks at.
        service().addRule(HttpMatch().pathPrefix("/api"),
                          HttpReply(200).json(grayAnswer("0", "2")));
        CClientUpdate update;
        ASSERT_TRUE(runCheck(update, true).got);
        const QJsonObject gray = service().requests().at(0).toObject();
        EXPECT_EQ(gray.value("method").toString(), "POST");
        EXPECT_EQ(KtVoTest::HttpService::header(gray, "Content-Type"), "application/json");
        const QJsonObject body =
            QJsonDocument::fromJson(gray.value("body").toString().toUtf8()).object();
        EXPECT_EQ(body.value("cltVersion").toString(), "5.0.0");
        EXPECT_EQ(body.value("pid").toString(), row.pid);
        // Without a uuid from the login the request carries the one that getUserUuid() supplies.
        const QString uuid = *row.loginUuid ? QString::fromUtf8(row.loginUuid)
                                            : CKtVoCore::instance()->getUserUuid();
        EXPECT_EQ(body.value("uuid").toString(), uuid);
        // The gray request and the check request take their ids from different keys, so a second
        // check without gray release looks at the other two.
        if (row.setting) {
            // Empties the request list, so that index 0 below is the check request and not the
            // earlier gray one.
            ASSERT_TRUE(service().reset());
            service().addRule(HttpMatch().path("/check"),
                              HttpReply(200).json(QJsonObject{{"code", "1"}}));
            CClientUpdate second;
            ASSERT_TRUE(runCheck(second, false).got);
            const QJsonObject check =
                QJsonDocument::fromJson(
                    service().requests().at(0).toObject().value("body").toString().toUtf8())
                    .object();
            EXPECT_EQ(check.value("cltChannel").toString(), "22222");
            EXPECT_EQ(check.value("pid").toString(), "3333");
        }
    }
}

TEST_F(UpdateCheck, DiffCheckProbesTheRegistryAndMovesAnOldTargetAside) {
    const QString target = parentDir() + "/voclient5.1.0";
    // The leftover lies in a subfolder, so the old target is a tree that is not empty and can't go
    // with a plain folder removal.
    ASSERT_TRUE(writeFile(target + "/left/over.dll", "half of an earlier attempt"));
    serveVersionFile(versionFile({{"default", diffEntry("REMIND")}}));
    CClientUpdate update;
    const CheckResult r = runCheck(update, false);
    ASSERT_TRUE(r.got);
    EXPECT_TRUE(r.update);
    EXPECT_EQ(update.versionInfo().package.kind, "DIFF");
    // The probe leaves the time in seconds as its value; a recent stamp shows that this check
    // wrote it.
    const QString stamp =
        KtVoPlatform::Registry::value(CClientUpdate::registryKey(), "TestWrite").toString();
    EXPECT_LE(qAbs(stamp.toLongLong() - QDateTime::currentSecsSinceEpoch()), 60);
    EXPECT_FALSE(QFileInfo::exists(target));
    // Nothing but the program folder and the registry is left beside it.
    QStringList beside = QDir(parentDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_TRUE(beside.filter("voclient").isEmpty()) << beside.join(",").toStdString();
}

TEST_F(UpdateCheck, TimeoutWithoutAWindowIsNoUpdate) {
    // The 5000 ms timer is reached through its slot; the reply is held.
    service().addRule(HttpMatch().path("/check"), HttpReply(200).hold(20000));
    CClientUpdate update;
    int results = 0;
    // Starts as true, so the false expected below must have come from the signal.
    bool gotUpdate = true;
    QObject::connect(&update, &CClientUpdate::sigCheckUpdateResult, [&](bool u, bool) {
        ++results;
        gotUpdate = u;
    });
    update.checkUpdate(false);
    // The request has to be under way first, so that the time-out meets a pending reply.
    ASSERT_TRUE(service().waitForRequests(1));
    update.onRequestTimeout();
    // One result, and it is there as soon as the slot returns, without waiting for the held reply.
    EXPECT_EQ(results, 1);
    EXPECT_FALSE(gotUpdate);
    // Lets the server finish the reply it is still holding.
    service().release();
}

// Answers that unpack to more than a JSON answer may hold are refused, each
// with one line, and a long answer is logged as a bounded excerpt.
TEST_F(UpdateCheck, OversizedAnswersAreRefusedAndLoggedShort) {
    struct Row {
        const char* what;
        bool gray;
        const char* path;
    } rows[] = {{"gray release", true, "/api/vo-config/config/whole/sync"},
                {"check", false, "/check"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(service().reset());
        // Zeros pack extremely well, so few bytes cross the wire while the unpacked answer is
        // 16777216 bytes. The limit therefore has to apply to the unpacked size.
        service().addRule(HttpMatch().path(row.path),
                          HttpReply(200).body(KtVoTest::packedZeros(16 * 1024 * 1024))
                              .header("Content-Encoding", "gzip"));
        KtVoTest::LogCapture log;
        CClientUpdate update;
        const CheckResult r = runCheck(update, row.gray);
        // The outcome depends on which answer was refused: a lost gray answer doesn't stop the
        // check, while a lost check answer means no update.
        if (row.gray) {
            // The gray answer failed: the check goes on, and the check answer is the default one.
            EXPECT_TRUE(r.got);
        } else {
            ASSERT_TRUE(r.got);
            EXPECT_FALSE(r.update);
        }
        // Counts the lines, because a limit that is hit repeatedly while data keeps coming must
        // still be logged once.
        EXPECT_EQ(log.count("- aborted"), 1) << log.text().toStdString();
    }
    // A long answer that parses to nothing: its log line stays short.
    ASSERT_TRUE(service().reset());
    // 204800 characters under the limit of the cases above: this answer is accepted and parsed,
    // and its size would show in the log if it were written out.
    const QByteArray padding(200 * 1024, 'x');
    service().addRule(HttpMatch().path("/check"),
                      HttpReply(200).json(QJsonObject{{"code", "1"}, {"pad", QString(padding)}}));
    KtVoTest::LogCapture log;
    CClientUpdate update;
    EXPECT_TRUE(runCheck(update, false).got);
    const QStringList lines = log.lines().filter("check update finished:");
    ASSERT_EQ(lines.size(), 1);
    // The whole answer would be a hundred times longer than this bound.
    EXPECT_LT(lines.first().size(), 2000);
    // The line gives the size of the answer in place of its full text.
    EXPECT_TRUE(lines.first().contains("bytes)")) << lines.first().left(200).toStdString();
}

// Addresses the service names are fetched over http(s) only: a local file
// named as the version file or as a package is never read (and so never
// logged), and no answer's text is written to the log, only its size.
TEST_F(UpdateCheck, ServiceAddressesAreWebAddressesAndAnswersStayOutOfTheLog) {
    const QString secretPath = parentDir() + "/id_rsa";
    // A text that occurs nowhere else, so finding it in the log proves that the file was read or
    // an answer was written out.
    ASSERT_TRUE(writeFile(secretPath, "PRIVATE-KEY-LINE-7781"));
    const QString secretUrl = QUrl::fromLocalFile(secretPath).toString();
    // A successful check answer whose version file address is chosen by the row.
    const auto checkAnswer = [](const QJsonValue& packetUrl) {
        return QJsonObject{
            {"code", "0"},
            {"data", QJsonObject{{"deployment", QJsonObject{{"packetUrl", packetUrl}}}}}};
    };
    struct Row {
        const char* name;
        std::function<void(UpdateCheck*)> setup;
        QStringList paths;
    };
    // The request lists show where each address is refused: a bad version file address stops after
    // the check, a bad package address after the version file has been read.
    const Row rows[] = {
        {"a local version file",
         [&](UpdateCheck* t) {
             t->service().addRule(HttpMatch().path("/check"),
                                  HttpReply(200).json(checkAnswer(secretUrl)));
         },
         {"/check"}},
        {"a version file by another protocol",
         [&](UpdateCheck* t) {
             // The rule covers other protocols too, not just local files.
             t->service().addRule(HttpMatch().path("/check"),
                                  HttpReply(200).json(checkAnswer("ftp://127.0.0.1:9/v.json")));
         },
         {"/check"}},
        {"a local full package",
         [&](UpdateCheck* t) {
             // Everything but the address is valid, so the entry is turned down for its "url"
             // alone.
             t->serveVersionFile(versionFile(
                 {{"default", withPackage(fullEntry("SILENCE"), "url", secretUrl)}}));
         },
         {"/check", "/packet/v.json"}},
        {"a local differential list",
         [&](UpdateCheck* t) {
             QJsonObject e = diffEntry("SILENCE");
             e.insert("diffUpdate", QJsonObject{{"url", secretUrl}});
             // With the full package left in, the client could fall back on it and still report an
             // update.
             e.remove("fullUpdate");
             t->serveVersionFile(versionFile({{"default", e}}));
         },
         {"/check", "/packet/v.json"}},
        {"an answer that is no update",
         [&](UpdateCheck* t) {
             // Here the marker stands in the server's own answer, which checks that an answer
             // turned down for its code isn't quoted in the log.
             t->service().addRule(HttpMatch().path("/check"),
                                  HttpReply(200).json(QJsonObject{
                                      {"code", "3"}, {"note", "PRIVATE-KEY-LINE-7781"}}));
         },
         {"/check"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(service().reset());
        // In place before the check runs, so it sees each line the check writes.
        KtVoTest::LogCapture log;
        row.setup(this);
        CClientUpdate update;
        const CheckResult r = runCheck(update, false);
        ASSERT_TRUE(r.got);
        EXPECT_FALSE(r.update);
        // Looks for the start of the marker, so a shortened excerpt would be noticed as well.
        EXPECT_FALSE(log.contains("PRIVATE-KEY-LINE")) << log.text().toStdString();
        QStringList paths;
        for (const QJsonValue& request : service().requests())
            paths << request.toObject().value("path").toString();
        // Confirms that the web requests before the refused address were still made, so the row
        // failed at the intended step.
        EXPECT_EQ(paths, row.paths);
    }
}
