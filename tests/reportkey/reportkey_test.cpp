#include <gtest/gtest.h>

#include "ktvotest.h"
#include "reportkey.h"
#include "reportkey_testvector.h"

#include <QDir>
#include <QFile>
#include <QSettings>

using namespace KtVoReportKey;

TEST(ReportKey, FixedVectors) {
    const QString token = QString::fromUtf8(TestVector::kToken);
    EXPECT_EQ(scramble(token), QString::fromLatin1(TestVector::kScrambledDefaultKey));
    EXPECT_EQ(scramble(token, TestVector::kOtherKey),
              QString::fromLatin1(TestVector::kScrambledOtherKey));
    bool ok = false;
    EXPECT_EQ(unscramble(TestVector::kScrambledDefaultKey, defaultScrambleKey(), &ok), token);
    EXPECT_TRUE(ok);
    EXPECT_EQ(unscramble(TestVector::kScrambledOtherKey, TestVector::kOtherKey, &ok), token);
    EXPECT_TRUE(ok);
}

TEST(ReportKey, StepsOfTheScramble) {
    // "A" -> "41" -> "3431" -> "MzQzMQ==" -> XOR -> Base64.
    const QByteArray key = "kTv0r";
    QByteArray masked = QByteArray("MzQzMQ==");
    for (int i = 0; i < masked.size(); ++i) masked[i] = char(masked[i] ^ key[i % key.size()]);
    EXPECT_EQ(scramble("A", key), QString::fromLatin1(masked.toBase64()));
    EXPECT_EQ(defaultScrambleKey().size(), 5);
    for (char c : defaultScrambleKey()) EXPECT_TRUE(c > 0x20 && c < 0x7f);
}

TEST(ReportKey, RoundTripTable) {
    const QString rows[] = {
        "a",
        "ab",
        "abc",
        "abcd",
        "abcde",
        "abcdef",  // every Base64 padding and key phase
        "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.sig+/=",
        QString::fromUtf8("令牌-\xf0\x9f\x94\x91-Ünïcödé"),
        QString(3000, QChar('x')),
        "% & + ; # = \" ' \\",
    };
    for (const QByteArray& key : {defaultScrambleKey(), QByteArray("Zq9#x"), QByteArray("k")}) {
        for (const QString& token : rows) {
            const QString s = scramble(token, key);
            EXPECT_FALSE(s.isEmpty());
            if (token.size() > 6) {
                EXPECT_FALSE(s.contains(token));
            }
            bool ok = false;
            EXPECT_EQ(unscramble(s, key, &ok), token) << token.left(40).toStdString();
            EXPECT_TRUE(ok);
        }
    }
    // An empty key means the default one.
    EXPECT_EQ(scramble("tok", QByteArray()), scramble("tok"));
}

TEST(ReportKey, EmptyAndMalformedInput) {
    EXPECT_EQ(scramble(QString()), QString());
    bool ok = false;
    EXPECT_EQ(unscramble(QString(), defaultScrambleKey(), &ok), QString());
    EXPECT_TRUE(ok);

    const QString good = scramble("token-123");
    const QString rows[] = {
        "not base64 at all!",
        good.left(good.size() - 3),        // truncated
        QString(good).replace(5, 1, "*"),  // bad character
        scramble("token-123", "other"),    // wrong key
        QString::fromLatin1(QByteArray("zz").toBase64()),
        QString::fromUtf8("令牌"),
    };
    for (const QString& bad : rows) {
        ok = true;
        EXPECT_EQ(unscramble(bad, defaultScrambleKey(), &ok), QString()) << bad.toStdString();
        EXPECT_FALSE(ok) << bad.toStdString();
    }
    // Inner stages that are not pairs of hex digits.
    auto wrap = [](const QByteArray& inner) {
        QByteArray masked = inner.toBase64();
        const QByteArray key = defaultScrambleKey();
        for (int i = 0; i < masked.size(); ++i) masked[i] = char(masked[i] ^ key[i % key.size()]);
        return QString::fromLatin1(masked.toBase64());
    };
    for (const QByteArray& inner : {QByteArray("343"), QByteArray("34zz"), QByteArray("3g31")}) {
        ok = true;
        EXPECT_EQ(unscramble(wrap(inner), defaultScrambleKey(), &ok), QString());
        EXPECT_FALSE(ok) << inner.constData();
    }
    EXPECT_EQ(unscramble(wrap("3431"), defaultScrambleKey(), &ok), "A");
    EXPECT_TRUE(ok);
}

TEST(ReportKey, KeyFromTheSettingsFile) {
    const QString file = KtVoTest::programDir() + "/config/setting_core.ini";
    EXPECT_EQ(scrambleKeyFromSettings(file), defaultScrambleKey());  // no file
    EXPECT_EQ(scrambleKeyFromSettings(QString()), defaultScrambleKey());
    QDir().mkpath(KtVoTest::programDir() + "/config");
    {
        QSettings s(file, QSettings::IniFormat);
        s.setValue("login/role", "TEACHER");
    }
    EXPECT_EQ(scrambleKeyFromSettings(file), defaultScrambleKey());  // no key
    {
        QSettings s(file, QSettings::IniFormat);
        s.setValue(scrambleKeySetting(), "");
    }
    EXPECT_EQ(scrambleKeyFromSettings(file), defaultScrambleKey());  // empty value
    {
        QSettings s(file, QSettings::IniFormat);
        s.setValue(scrambleKeySetting(), TestVector::kOtherKey);
    }
    EXPECT_EQ(scrambleKeyFromSettings(file), QByteArray(TestVector::kOtherKey));
    EXPECT_EQ(scrambleKeySetting(), "report/scramble_key");
    EXPECT_EQ(requestKeyVariable(), "KTVO_REPORT_REQUEST_KEY");
}
