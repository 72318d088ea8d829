// Pieces of the uploader that need no server: the request key, the settings,
// the credential URL and endpoint rules, and the open-for-writing check.
#include <gtest/gtest.h>

#include "aliossuploadthread.h"
#include "filewriters.h"
#include "ktvotest.h"
#include "reportkey.h"
#include "reportkey_testvector.h"
#include "reportsettings.h"
#include "reporttest.h"
#include "requestkey.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QUrlQuery>

#include <unistd.h>

using namespace ReportTest;

// Calls the pieces directly and compares results, mostly from tables of given and wanted values.
// The request key is checked against KtVoReportKey::scramble(), the settings through INI files
// written for each row, the URL rules through static functions of CAliOSSUploadThread, and the
// writer check with files held open here and in a child process. Unusable input is expected to
// give an empty result or the default, not an error. The tests share no state and can run in any
// order.
TEST(ReportRequestKey, DecodesTheLaunchersScramble) {
    namespace V = KtVoReportKey::TestVector;
    // Fixed vectors pin the format itself. The round trips further down would still pass if both
    // sides changed in the same way.
    const QString token = QString::fromUtf8(V::kToken);
    EXPECT_EQ(decodeRequestKey(QString::fromLatin1(V::kScrambledDefaultKey),
                               KtVoReportKey::defaultScrambleKey()),
              token);
    EXPECT_EQ(decodeRequestKey(QString::fromLatin1(V::kScrambledOtherKey), QByteArray(V::kOtherKey)),
              token);

    // Tokens of every length phase and beyond ASCII come back exactly.
    const QString tokens[] = {"a", "ab", "abcde", QString::fromUtf8(ReportTest::kToken),
                              QString::fromUtf8("\xf0\x9f\x94\x91 Ünïcödé 令牌"),
                              QString(2000, QChar(0x4ee4))};
    // The last token is far longer than the five-byte key "Zq9#x", so the key has to repeat.
    for (const QString& t : tokens) {
        EXPECT_EQ(decodeRequestKey(KtVoReportKey::scramble(t), KtVoReportKey::defaultScrambleKey()), t);
        EXPECT_EQ(decodeRequestKey(KtVoReportKey::scramble(t, "Zq9#x"), "Zq9#x"), t);
    }
}

TEST(ReportRequestKey, EmptyOrMalformedGivesNoToken) {
    const QByteArray key = KtVoReportKey::defaultScrambleKey();
    EXPECT_TRUE(decodeRequestKey(QString(), key).isEmpty());
    for (const char* bad : {"%%%", "not base64!", "QUJD", "=", "YQ"})
        EXPECT_TRUE(decodeRequestKey(QString::fromLatin1(bad), key).isEmpty()) << bad;
    // Hex that is not hex at the inner stages.
    QByteArray inner = QByteArray("zz").toBase64();
    // Builds the outer layers correctly around a wrong core: XOR with the repeated key, then
    // base64. Those layers decode without trouble, so it is the hex stage that must refuse "zz".
    for (int i = 0; i < inner.size(); ++i) inner[i] = char(inner[i] ^ key[i % key.size()]);
    EXPECT_TRUE(decodeRequestKey(QString::fromLatin1(inner.toBase64()), key).isEmpty());
}

TEST(ReportSettingsTest, DefaultsAndValues) {
    const QString dir = KtVoTest::tempRoot() + "/prog";
    ReportSettings none = ReportSettings::load(dir);
    EXPECT_EQ(none.storageDomain, ReportSettings::defaultStorageDomain());
    EXPECT_TRUE(none.caFile.isEmpty());

    // The file has to exist, because a CA path that is missing or names a folder is dropped. A
    // relative path is resolved against the program folder.
    writeFile(dir + "/certs/extra.pem", "pem");
    // A domain may carry a port, and surrounding white space is trimmed. Anything else that is no
    // plain host falls back to the default, such as "host:99999999", whose port is above 65535.
    struct Row {
        QString domain, ca, wantDomain, wantCa;
    } rows[] = {
        {"localhost:4443", "certs/extra.pem", "localhost:4443", dir + "/certs/extra.pem"},
        {"oss.example.test", dir + "/certs/extra.pem", "oss.example.test", dir + "/certs/extra.pem"},
        {"evil.example/../x", "missing.pem", ReportSettings::defaultStorageDomain(), QString()},
        {"user@host", "certs", ReportSettings::defaultStorageDomain(), QString()},
        {"a..b", "", ReportSettings::defaultStorageDomain(), QString()},
        {"host:99999999", "", ReportSettings::defaultStorageDomain(), QString()},
        {"", "", ReportSettings::defaultStorageDomain(), QString()},
        {" host.test\n", "", "host.test", QString()},
    };
    for (const Row& row : rows) {
        // Each row starts without a file, so no value from the row before remains.
        QFile::remove(ReportSettings::settingsFile(dir));
        {
            // QSettings writes its values out when destroyed at the latest; the inner block makes
            // that happen before load() reads the file.
            QSettings s(ReportSettings::settingsFile(dir), QSettings::IniFormat);
            s.setValue(ReportSettings::storageDomainSetting(), row.domain);
            s.setValue(ReportSettings::caFileSetting(), row.ca);
        }
        const ReportSettings got = ReportSettings::load(dir);
        EXPECT_EQ(got.storageDomain, row.wantDomain) << row.domain.toStdString();
        EXPECT_EQ(got.caFile, row.wantCa) << row.ca.toStdString();
    }
}

TEST(ReportCredentials, RequestUrl) {
    const QString token = QString::fromUtf8(ReportTest::kToken);
    struct Row {
        const char* given;
        const char* wantPrefix;
    } rows[] = {
        {"https://api.example.test/vo-api/vo-vantis/ossSts/getQTToken",
         "https://api.example.test/vo-api/vo-vantis/ossSts/getQTToken?access_token="},
        {"http://api.example.test:8080/x", "https://api.example.test:8080/x?access_token="},
        {"HTTP://api.example.test/x", "https://api.example.test/x?access_token="},
        {"https://api.example.test//vo-vantis/x", "https://api.example.test//vo-vantis/x?access_token="},
        {"https://api.example.test/x?a=1", "https://api.example.test/x?a=1&access_token="},
    };
    for (const Row& row : rows) {
        const QUrl url = CAliOSSUploadThread::credentialUrl(QString::fromLatin1(row.given), token);
        const QString text = url.toString(QUrl::FullyEncoded);
        EXPECT_TRUE(text.startsWith(QString::fromLatin1(row.wantPrefix))) << text.toStdString();
        EXPECT_EQ(QUrlQuery(url).queryItemValue("access_token", QUrl::FullyDecoded), token);
        // Nothing of the token's own delimiters is left bare in the query.
        const QString value = text.mid(text.indexOf("access_token=") + 13);
        // A bare "+" is read as a space by form decoding, "&" would begin another parameter, and
        // "#" would cut off the rest as a fragment.
        EXPECT_FALSE(value.contains('+') || value.contains('&') || value.contains('#') ||
                     value.contains(' '))
            << value.toStdString();
    }
}

TEST(ReportCredentials, EndpointOnlyForOneLabel) {
    EXPECT_EQ(CAliOSSUploadThread::endpointForRegion("oss-cn-1", "example.test"),
              "https://oss-cn-1.example.test");
    EXPECT_EQ(CAliOSSUploadThread::endpointForRegion("r1", "localhost:4443"),
              "https://r1.localhost:4443");
    for (const char* bad : {"", "R1", "r1.evil.test", "r1/x", "r1:443", "r 1", "r1\n", "@r1",
                            "r1?", "\xc3\xa4"})
        EXPECT_TRUE(CAliOSSUploadThread::endpointForRegion(QString::fromUtf8(bad), "example.test")
                        .isEmpty())
            << bad;
    // A DNS label holds at most 63 characters; this one has 64.
    EXPECT_TRUE(CAliOSSUploadThread::endpointForRegion(QString(64, 'a'), "example.test").isEmpty());
}

TEST(ReportFileWriters, SeesWritersOfThisUser) {
    const QString path = KtVoTest::tempRoot() + "/held.log";
    ASSERT_TRUE(writeFile(path, "line\n"));
    EXPECT_FALSE(KtVoReportPlatform::isOpenForWriting(path));
    EXPECT_FALSE(KtVoReportPlatform::isOpenForWriting(path + ".missing"));

    // A reader does not count as a writer. Each file closes at the end of its turn, so the modes
    // do not affect one another.
    const QIODevice::OpenMode modes[] = {QIODevice::WriteOnly | QIODevice::Append,
                                         QIODevice::ReadWrite, QIODevice::ReadOnly};
    for (QIODevice::OpenMode mode : modes) {
        QFile f(path);
        ASSERT_TRUE(f.open(mode));
        EXPECT_EQ(KtVoReportPlatform::isOpenForWriting(path), mode != QIODevice::ReadOnly)
            << int(mode);
    }
    EXPECT_FALSE(KtVoReportPlatform::isOpenForWriting(path));

    // Another process holding it for appending, as a running client does with its log.
    QProcess writer;
    // "ready" is printed after descriptor 3 is open, so the check below cannot come too early. The
    // second exec replaces the shell with sleep; otherwise kill() would end only the shell, and
    // sleep would go on holding the file.
    writer.start("sh", {"-c", "exec 3>>\"$1\"; echo ready; exec sleep 30", "sh", path});
    ASSERT_TRUE(writer.waitForReadyRead(10000));
    EXPECT_TRUE(KtVoReportPlatform::isOpenForWriting(path));
    // A hard link is the same file.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(),
                     QFile::encodeName(path + ".link").constData()),
              0);
    EXPECT_TRUE(KtVoReportPlatform::isOpenForWriting(path + ".link"));
    writer.kill();
    // Once the process has ended its descriptors are closed, so the last check must wait for that.
    writer.waitForFinished(5000);
    EXPECT_FALSE(KtVoReportPlatform::isOpenForWriting(path));
}
