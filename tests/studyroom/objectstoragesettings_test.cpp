// The object-storage settings of the program settings file: checked values,
// defaults for bad ones (with a line), the CA file read from the program
// folder, and the endpoints they make.
#include "ktvotest.h"
#include "logcapture.h"
#include "objectstoragesettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>

namespace {

QString writeSettings(const QMap<QString, QString>& values) {
    const QString file = KtVoTest::programDir() + QStringLiteral("/config/setting_core.ini");
    QDir().mkpath(KtVoTest::programDir() + QStringLiteral("/config"));
    QFile::remove(file);
    QSettings settings(file, QSettings::IniFormat);
    for (auto it = values.begin(); it != values.end(); ++it) settings.setValue(it.key(), it.value());
    settings.sync();
    return file;
}

}  // namespace

TEST(ObjectStorageSettings, ValuesAreCheckedAndBadOnesFallBack) {
    const QString ca = KtVoTest::programDir() + QStringLiteral("/certs/ca.pem");
    QDir().mkpath(KtVoTest::programDir() + QStringLiteral("/certs"));
    QFile pem(ca);
    ASSERT_TRUE(pem.open(QIODevice::WriteOnly));
    pem.write("-----BEGIN CERTIFICATE-----\n");
    pem.close();
    const QString domainKey = ObjectStorageSettings::publicDomainSetting();
    const QString accelerateKey = ObjectStorageSettings::accelerateEndpointSetting();
    const QString caKey = ObjectStorageSettings::caFileSetting();
    const struct Row {
        const char* name;
        QMap<QString, QString> values;
        QString domain, accelerate, caFile;
        const char* logged;  // a warning naming the value, or none
    } rows[] = {
        {"nothing set", {}, "oss.example.invalid", "oss-accelerate.example.invalid", "", nullptr},
        {"all set",
         {{domainKey, "localhost:4431"}, {accelerateKey, "r2.localhost:4432"}, {caKey, ca}},
         "localhost:4431", "r2.localhost:4432", ca, nullptr},
        {"a relative CA file from the program folder", {{caKey, "certs/ca.pem"}},
         "oss.example.invalid", "oss-accelerate.example.invalid", ca, nullptr},
        {"a domain with a path", {{domainKey, "evil.example/x?y"}}, "oss.example.invalid",
         "oss-accelerate.example.invalid", "", "public_domain is not a host name"},
        {"an endpoint with a scheme", {{accelerateKey, "https://fast.example"}},
         "oss.example.invalid", "oss-accelerate.example.invalid", "",
         "accelerate_endpoint is not a host name"},
        {"a missing CA file", {{caKey, "certs/none.pem"}}, "oss.example.invalid",
         "oss-accelerate.example.invalid", "", "extra CA file cannot be read"},
        {"a folder as CA file", {{caKey, "certs"}}, "oss.example.invalid",
         "oss-accelerate.example.invalid", "", "extra CA file cannot be read"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KtVoTest::LogCapture log;
        const ObjectStorageSettings s = ObjectStorageSettings::load(writeSettings(row.values));
        EXPECT_EQ(s.publicDomain, row.domain);
        EXPECT_EQ(s.accelerateEndpoint, row.accelerate);
        EXPECT_EQ(s.caFile, row.caFile);
        if (row.logged)
            EXPECT_TRUE(log.contains(QLatin1String(row.logged))) << log.text().toStdString();
        else
            EXPECT_TRUE(log.warnings().isEmpty()) << log.text().toStdString();
    }
    // No settings file at all: the defaults, quietly.
    QFile::remove(KtVoTest::programDir() + QStringLiteral("/config/setting_core.ini"));
    EXPECT_EQ(ObjectStorageSettings::load().publicDomain, QStringLiteral("oss.example.invalid"));
}

TEST(ObjectStorageSettings, EndpointsOfRegions) {
    ObjectStorageSettings s;
    s.publicDomain = QStringLiteral("localhost:4431");
    s.accelerateEndpoint = QStringLiteral("r2.localhost:4432");
    const struct Row {
        const char* region;
        const char* endpoint;
    } rows[] = {{"r1", "https://r1.localhost:4431"},
                {"oss-cn-hangzhou", "https://oss-cn-hangzhou.localhost:4431"},
                {"", ""},
                {"a/b", ""},
                {"a.b", ""},
                {"Upper", ""},
                {"-r1", ""},
                {"r1\n", ""}};
    for (const Row& row : rows)
        EXPECT_EQ(s.regionEndpoint(QString::fromLatin1(row.region)), QLatin1String(row.endpoint))
            << row.region;
    EXPECT_EQ(s.regionEndpoint(QString(64, QLatin1Char('a'))), QString());
    EXPECT_EQ(s.accelerateUrl(), QStringLiteral("https://r2.localhost:4432"));
    // Objects are named under either endpoint's host, after their bucket.
    EXPECT_EQ(s.objectHosts(),
              (QStringList{QStringLiteral("*.localhost:4431"), QStringLiteral("*.r2.localhost:4432")}));
}
