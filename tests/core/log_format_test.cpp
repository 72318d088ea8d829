/*
 * Checks the exact text of a finished log line, then its pieces one at a time: the source name,
 * the level tag and the function name cut out of a signature, and last the filter that decides
 * which messages are dropped. The tests are tables of inputs and expected results. Contexts and
 * times are built by hand and passed in, so the results depend neither on the clock nor on the
 * build type.
 */
#include <gtest/gtest.h>

#include "log/logformat.h"

#include <QDateTime>
#include <QMessageLogContext>

using namespace KtVoCore::Internal;

namespace {

// Only the milliseconds vary between rows, because they are printed without padding: 7 gives
// "02-7" and 50 gives "02-50". QTime takes 0 to 999 here; a larger value would make the time
// invalid.
QDateTime at(int ms) {
    return QDateTime(QDate(2024, 3, 15), QTime(9, 15, 2, ms));
}

}  // namespace

TEST(LogFormat, ExactLinesForBuiltContexts) {
    struct Row {
        QtMsgType type;
        const char* file;
        int line;
        const char* function;
        const char* message;
        int ms;
        const char* expected;
    };
    const Row rows[] = {
        // A release build's empty context.
        {QtDebugMsg, nullptr, 0, nullptr, "started", 7,
         "[Debug][2024-03-15 09:15:02-7][][0][] started\r\n"},
        // Windows source path: cut after the last backslash.
        {QtInfoMsg, "C:\\src\\core\\log.cpp", 42, "void CKtLog::initLog(void)", "init", 0,
         "[Info][2024-03-15 09:15:02-0][log.cpp][42][CKtLog::initLog] init\r\n"},
        // POSIX source path stays whole.
        {QtWarningMsg, "src/core/log.cpp", 7, "int main(int,char *[])", "w", 999,
         "[Warning][2024-03-15 09:15:02-999][src/core/log.cpp][7][int main(int,char *[])] w\r\n"},
        {QtCriticalMsg, "a\\b/c\\d.cpp", 1, "static QString A::B::name() const", "c", 50,
         "[Critical][2024-03-15 09:15:02-50][d.cpp][1][A::B::name] c\r\n"},
        {QtFatalMsg, "", 3, "", "f", 5, "[Fatal][2024-03-15 09:15:02-5][][3][] f\r\n"},
        // Placeholders in the message or the file are not filled in again.
        {QtDebugMsg, "C:\\x\\%2.cpp", 9, "void f()", "50% %1 %2 done", 1,
         "[Debug][2024-03-15 09:15:02-1][%2.cpp][9][void f()] 50% %1 %2 done\r\n"},
        {QtDebugMsg, nullptr, 0, nullptr, "\xe4\xb8\xad\xe6\x96\x87 text", 1,
         "[Debug][2024-03-15 09:15:02-1][][0][] \xe4\xb8\xad\xe6\x96\x87 text\r\n"},
    };
    for (const Row& r : rows) {
        // The context keeps the bare pointers and copies no text, so the strings have to outlive
        // it; these are literals. The category "default" shows up in none of the expected lines.
        const QMessageLogContext context(r.file, r.line, r.function, "default");
        EXPECT_EQ(formatLogLine(r.type, context, QString::fromUtf8(r.message), at(r.ms)),
                  QString::fromUtf8(r.expected))
            << r.expected;
    }
}

TEST(LogFormat, FunctionExtraction) {
    // The name starts after the last blank before the first "::" and ends at the next "(". In
    // "virtual void A::f(int) const" that blank follows "void", which leaves "A::f". If the "::",
    // the blank or the "(" is absent, the signature comes back whole.
    const std::pair<const char*, const char*> rows[] = {
        {"void CKtLog::initLog(void)", "CKtLog::initLog"},
        {"int main(int,char *[])", "int main(int,char *[])"},
        {"static QString KtVoCore::Internal::logNow()", "KtVoCore::Internal::logNow"},
        {"virtual void A::f(int) const", "A::f"},
        // Constructors have no blank before the "::": whole.
        {"CKtLog::CKtLog(QObject*)", "CKtLog::CKtLog(QObject*)"},
        // No "(" after the "::": whole.
        {"void ns::value", "void ns::value"},
        // Only the first "::" and the last blank before it count.
        {"QMap<int, X::Y> Z::get(int)", "X::Y> Z::get"},
        {"", ""},
        {nullptr, ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(logFunctionName(row.first), QString::fromUtf8(row.second)) << row.second;
}

TEST(LogFormat, SourceNamesAndLevelTags) {
    EXPECT_EQ(logSourceName("C:\\src\\core\\log.cpp"), "log.cpp");
    EXPECT_EQ(logSourceName("src/core/log.cpp"), "src/core/log.cpp");
    // The cut is made after the last backslash, so a path that ends in one leaves an empty name.
    EXPECT_EQ(logSourceName("trailing\\"), "");
    EXPECT_EQ(logSourceName(nullptr), "");

    EXPECT_EQ(logLevelTag(QtDebugMsg), "[Debug]");
    EXPECT_EQ(logLevelTag(QtInfoMsg), "[Info]");
    EXPECT_EQ(logLevelTag(QtWarningMsg), "[Warning]");
    EXPECT_EQ(logLevelTag(QtCriticalMsg), "[Critical]");
    EXPECT_EQ(logLevelTag(QtFatalMsg), "[Fatal]");
    EXPECT_EQ(logLevelTag(QtMsgType(5)), "");  // no such level, still in the type's range
}

TEST(LogFormat, FilterTable) {
    struct Row {
        QtMsgType type;
        const char* message;
        bool dropped;
    };
    // The painter text drops a message of every type, wherever it stands in the text. The libpng
    // and backing store texts drop warnings only, and the latter needs its "()":
    // "QBackingStore::endPaint" without it is kept.
    const Row rows[] = {
        {QtDebugMsg, "x QPainter::setRenderHint: y", true},
        {QtInfoMsg, "QPainter::setRenderHint", true},
        {QtWarningMsg, "QPainter::setRenderHint", true},
        {QtCriticalMsg, "..QPainter::setRenderHint..", true},
        {QtFatalMsg, "QPainter::setRenderHint", true},
        {QtDebugMsg, "qpainter::setrenderhint", false},  // case-sensitive
        {QtWarningMsg, "libpng warning: iCCP", true},
        {QtDebugMsg, "libpng warning: iCCP", false},
        {QtCriticalMsg, "libpng error", false},
        {QtWarningMsg, "LIBPNG", false},
        {QtWarningMsg, "QBackingStore::endPaint() called", true},
        {QtInfoMsg, "QBackingStore::endPaint()", false},
        {QtWarningMsg, "QBackingStore::endPaint", false},
        {QtWarningMsg, "ordinary warning", false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(isLogMessageDropped(r.type, QString::fromUtf8(r.message)), r.dropped)
            << r.message << " type " << r.type;
}
