// The recorder settings files written from the configuration fetch.
#include "api_testutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

using namespace ApiTest;
using KtVoTest::HttpMatch;
using KtVoTest::HttpReply;

namespace {

using Ini = QMap<QString, QString>;

Ini readIni(const QString& path) {
    Ini out;
    if (!QFileInfo::exists(path)) return out;
    QSettings s(path, QSettings::IniFormat);
    for (const QString& k : s.allKeys()) out.insert(k, s.value(k).toString());
    return out;
}

std::string show(const Ini& ini) {
    QString t;
    for (auto it = ini.cbegin(); it != ini.cend(); ++it) t += it.key() + "=" + it.value() + "; ";
    return t.toStdString();
}

class ApiObsRecord : public ApiFixture {
protected:
    QString obsFile() { return core()->getUserConfigDir() + "/obsrecord.ini"; }
    QString localFile() { return core()->getUserConfigDir() + "/obsrecord_local.ini"; }

    // One configuration fetch whose items hold `setting` as "obsRecordSetting"
    // (left out when it is null), with a marker switch to see it applied.
    void fetchWith(const QJsonValue& setting) {
        QJsonObject items{{"seekTimeWin", 77}};
        if (!setting.isNull()) items.insert("obsRecordSetting", setting);
        service.addRule(
            HttpMatch().path("/vo-api/vo-config/config/whole/sync"),
            HttpReply(200).json(QJsonObject{
                {"code", "0"}, {"data", QJsonObject{{"config", QJsonObject{{"items", items}}}}}}));
        SignalRecorder<const QByteArray&> done(api.get(), &CKtNetworkRequest::sigWin7Remind);
        api->getAppConfig();
        ASSERT_TRUE(KtVoTest::HttpService::waitUntil([&] { return done.count() > 0; }, 10000));
        ASSERT_EQ(serverConfig().getSeekTimeWin(), 77);
    }
    static QString json(const QJsonObject& o) {
        return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
    }
    void seedOldFiles() {
        SessionTest::writeRaw(obsFile(), "[Old]\nstale=1\n");
        SessionTest::writeRaw(localFile(), "[Old]\nkept=1\n");
    }
};

struct Case {
    const char* what;
    QJsonValue setting;  // the "obsRecordSetting" item; Null leaves it out
    Ini obs;             // expected obsrecord.ini ({} = absent or empty)
    Ini local;           // expected obsrecord_local.ini
};

TEST_F(ApiObsRecord, TeacherClientWritesTheChosenFile) {
    const QJsonObject video{{"fps", 15}, {"preset", "veryfast"}};
    const Case cases[] = {
        {"Local 1: local file updated in place, obsrecord.ini deleted",
         json({{"Settings", QJsonObject{{"Local", 1}, {"Video", QJsonObject{{"fps", 20}}}}}}),
         {},
         {{"Old/kept", "1"}, {"Video/fps", "20"}}},
        {"no Local: obsrecord.ini rebuilt from scratch",
         json({{"Settings",
                QJsonObject{{"Video", video}, {"Audio", QJsonObject{{"rate", 48000}}}}}}),
         {{"Audio/rate", "48000"}, {"Video/fps", "15"}, {"Video/preset", "veryfast"}},
         {{"Old/kept", "1"}}},
        {"Local 0 goes to obsrecord.ini",
         json({{"Settings", QJsonObject{{"Local", 0}, {"Video", video}}}}),
         {{"Video/fps", "15"}, {"Video/preset", "veryfast"}},
         {{"Old/kept", "1"}}},
        {"members that are no objects write nothing",
         json({{"Settings", QJsonObject{{"Number", 5}, {"Text", "x"}, {"Empty", QJsonObject{}}}}}),
         {},
         {{"Old/kept", "1"}}},
        {"no recorder item: only the deletion", QJsonValue::Null, {}, {{"Old/kept", "1"}}},
        {"empty text: only the deletion", "", {}, {{"Old/kept", "1"}}},
        {"not JSON: only the deletion", "{Settings:", {}, {{"Old/kept", "1"}}},
        {"a JSON array: only the deletion", "[1,2]", {}, {{"Old/kept", "1"}}},
        {"no Settings: only the deletion", json({{"Type", 1}}), {}, {{"Old/kept", "1"}}},
        {"an object instead of text: only the deletion",
         QJsonObject{{"Settings", QJsonObject{{"Video", video}}}},
         {},
         {{"Old/kept", "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(service.reset());
        seedOldFiles();
        fetchWith(c.setting);
        EXPECT_EQ(readIni(obsFile()), c.obs) << show(readIni(obsFile()));
        EXPECT_EQ(readIni(localFile()), c.local) << show(readIni(localFile()));
    }
}

TEST_F(ApiObsRecord, CpuProfileFromTheStoredAverageLoad) {
    const QJsonArray cpu{QJsonObject{{"min", 0}, {"max", 50}, {"name", "Profile_Low"}},
                         QJsonObject{{"min", 51}, {"max", 100}, {"name", "Profile_High"}}};
    const QJsonArray noName{QJsonObject{{"min", 0}, {"max", 100}},
                            QJsonObject{{"min", "0"}, {"max", "100"}, {"name", "Second"}}};
    struct Row {
        const char* what;
        QVariant stored;  // "user_data/cpu_average_max"; invalid: not stored
        QJsonValue type;
        QJsonArray ranges;
        QString profile;  // expected "AppConfig/profile_name"; empty: not written
    };
    const Row rows[] = {
        {"nothing stored reads 50: first range", QVariant(), 1, cpu, "Profile_Low"},
        {"51: second range", 51, 1, cpu, "Profile_High"},
        {"100: upper bound included", 100, 1, cpu, "Profile_High"},
        {"101: no range", 101, 1, cpu, ""},
        {"entry without a name skipped", 70, 1, noName, "Second"},
        {"Type 2: no profile", 10, 2, cpu, ""},
        {"Type as text 1 counts", 10, "1", cpu, "Profile_Low"},
        {"no Type: no profile", 10, QJsonValue::Undefined, cpu, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(service.reset());
        QFile::remove(obsFile());
        {
            QSettings user(core()->getUserInfoFilePath(), QSettings::IniFormat);
            if (r.stored.isValid())
                user.setValue("user_data/cpu_average_max", r.stored);
            else
                user.remove("user_data/cpu_average_max");
        }
        QJsonObject setting{{"Settings", QJsonObject{{"Video", QJsonObject{{"fps", 15}}}}},
                            {"CPU", r.ranges}};
        if (!r.type.isUndefined()) setting.insert("Type", r.type);
        fetchWith(json(setting));
        Ini expected{{"Video/fps", "15"}};
        if (!r.profile.isEmpty()) expected.insert("AppConfig/profile_name", r.profile);
        EXPECT_EQ(readIni(obsFile()), expected) << show(readIni(obsFile()));
    }
}

TEST_F(ApiObsRecord, ProfileGoesIntoTheLocalFileWhenLocal) {
    QFile::remove(localFile());
    fetchWith(json({{"Settings", QJsonObject{{"Local", 1}, {"Video", QJsonObject{{"fps", 30}}}}},
                    {"Type", 1},
                    {"CPU", QJsonArray{QJsonObject{{"min", 0}, {"max", 100}, {"name", "P"}}}}}));
    EXPECT_EQ(readIni(localFile()), (Ini{{"AppConfig/profile_name", "P"}, {"Video/fps", "30"}}));
    EXPECT_FALSE(QFileInfo::exists(obsFile()));
}

TEST_F(ApiObsRecord, StudentClientWritesAndDeletesNothing) {
    core()->m_loginInfo.role = "STUDENT";
    seedOldFiles();
    fetchWith(json({{"Settings", QJsonObject{{"Video", QJsonObject{{"fps", 20}}}}}}));
    EXPECT_EQ(readIni(obsFile()), (Ini{{"Old/stale", "1"}}));
    EXPECT_EQ(readIni(localFile()), (Ini{{"Old/kept", "1"}}));
}

TEST_F(ApiObsRecord, MissingConfigFolderIsCreated) {
    QDir(core()->getUserConfigDir()).removeRecursively();
    fetchWith(json({{"Settings", QJsonObject{{"Video", QJsonObject{{"fps", 20}}}}}}));
    EXPECT_EQ(readIni(obsFile()), (Ini{{"Video/fps", "20"}}));
}

}  // namespace
