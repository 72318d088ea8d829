// The bounded excerpt of outside values that goes into the log, and the
// service API's error line that uses it.
#include "api/requestconventions.h"
#include "log/logexcerpt.h"
#include "net/request.h"
#include "net/response.h"

#include "logcapture.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

using KtVoCore::logExcerpt;

TEST(LogExcerpt, ShortValuesWholeLongOnesCutWithTheirLength) {
    const QString longText = QString(2000, 'a');
    struct Row {
        const char* what;
        QString value;
        int max;
        QString expected;
    } rows[] = {
        {"short", "hello", 10, "hello"},
        {"exactly the limit", "0123456789", 10, "0123456789"},
        {"one more", "0123456789X", 10, "0123456789... (11 chars)"},
        {"long", longText, 512, QString(512, 'a') + "... (2000 chars)"},
        {"token blanked", "x?access_token=s3cret&y=1", 100, "x?access_token=&y=1"},
        // The token starts before the cut and ends after it: still blanked.
        {"token across the cut", QString(8, 'b') + "\"access_token\":\"" + QString(40, 's') + "\"", 30,
         QString(8, 'b') + "\"access_token\":\"\"... (65 chars)"},
    };
    for (const Row& r : rows) EXPECT_EQ(logExcerpt(r.value, r.max), r.expected) << r.what;
    EXPECT_EQ(logExcerpt(longText).size(), KtVoCore::kLogExcerptChars + 16);
}

TEST(LogExcerpt, BytesReadAsUtf8AndCountedInBytes) {
    EXPECT_EQ(logExcerpt(QByteArray("plain")), "plain");
    // Three bytes a character: within the limit by characters, whole.
    const QByteArray flowers = QString(300, QChar(0x82B1)).toUtf8();
    EXPECT_EQ(logExcerpt(flowers, 512), QString(300, QChar(0x82B1)));
    const QByteArray huge(10 * 1024 * 1024, 'z');
    const QString cut = logExcerpt(huge, 64);
    EXPECT_EQ(cut, QString(64, 'z') + "... (10485760 bytes)");
}

TEST(LogExcerpt, RequestErrorLineStaysShortAndHidesTheToken) {
    const KtVoCore::Request request("http://127.0.0.1/api?access_token=s3cret");
    const KtVoCore::Response response(7, QString(100000, 'm'));
    KtVoTest::LogCapture log;
    KtVoCore::Api::logRequestError("where", request, response);
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_LT(log.lines().first().size(), 1000);
    EXPECT_FALSE(log.text().contains("s3cret"));
    EXPECT_TRUE(log.text().contains("(100000 chars)"));
}

// A service's answer text may be anything its peer sends: no log line of the
// programs writes a response's message but through the excerpt, which caps
// it and blanks a token in it. A statement is read from its log stream to
// its semicolon.
TEST(LogExcerpt, ResponseMessagesReachTheLogOnlyAsExcerpts) {
    const QString root = QStringLiteral(KTVO_SOURCE_DIR);
    const QRegularExpression logStart(QStringLiteral("\\bq(Debug|Info|Warning|Critical)\\(\\)"));
    const QRegularExpression message(QStringLiteral("([\\w:]*\\()?\\bresponse\\.message\\(\\)"));
    QStringList found;
    int statements = 0;
    for (const char* folder : {"core", "client", "report", "web", "supporttool"}) {
        QDirIterator it(root + QLatin1Char('/') + QLatin1String(folder),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            const QString text = QString::fromUtf8(file.readAll());
            for (auto start = logStart.globalMatch(text); start.hasNext();) {
                const int from = start.next().capturedStart();
                const int end = text.indexOf(QLatin1Char(';'), from);
                const QString statement = text.mid(from, end < 0 ? -1 : end - from);
                ++statements;
                for (auto m = message.globalMatch(statement); m.hasNext();) {
                    const QString wrapper = m.next().captured(1);
                    if (wrapper.endsWith(QLatin1String("logExcerpt("))) continue;
                    const int line = text.left(from).count(QLatin1Char('\n')) + 1;
                    found << QStringLiteral("%1:%2").arg(path.mid(root.size() + 1)).arg(line);
                }
            }
        }
    }
    EXPECT_GT(statements, 1000) << "the sources were not found under " << root.toStdString();
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}
