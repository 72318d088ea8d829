// Every HTTP request of the programs goes through a network access manager
// whose replies are bounded (BoundedNetworkAccessManager), with a request
// that carries a time-out (directRequest, requestNetworkGetFile, getDirect,
// postDirect or a setTransferTimeout of its own): a check over the source
// tree, which fails on a plain manager or a request built in the call.
#include "ktvotest.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {

// The code without its comments and the insides of its text and character
// literals, line breaks kept, so a match names its line.
QString codeOnly(const QString& text) {
    QString out;
    out.reserve(text.size());
    enum { Code, Line, Block, Text, Char } state = Code;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        switch (state) {
            case Code:
                if (c == '/' && next == '/') {
                    state = Line;
                    ++i;
                } else if (c == '/' && next == '*') {
                    state = Block;
                    ++i;
                } else if (c == '"') {
                    state = Text;
                    out += c;
                } else if (c == '\'') {
                    state = Char;
                    out += c;
                } else {
                    out += c;
                }
                break;
            case Line:
                if (c == '\n') {
                    state = Code;
                    out += c;
                }
                break;
            case Block:
                if (c == '*' && next == '/') {
                    state = Code;
                    ++i;
                } else if (c == '\n') {
                    out += c;
                }
                break;
            case Text:
            case Char:
                if (c == '\\') {
                    ++i;
                } else if ((state == Text && c == '"') || (state == Char && c == '\'')) {
                    state = Code;
                    out += c;
                } else if (c == '\n') {
                    out += c;
                }
                break;
        }
    }
    return out;
}

// A manager that is not the bounded one: made with new, or held by value.
const QRegularExpression kPlainManager(QStringLiteral(
    R"((\bnew\s+QNetworkAccessManager\b)|(^\s*(static\s+)?QNetworkAccessManager\s+\w+\s*[;({]))"),
    QRegularExpression::MultilineOption);
// A request made in the call itself: nothing gave it a time-out.
const QRegularExpression kUntimedRequest(QStringLiteral(
    R"((->|\.)\s*(get|post|put|head|deleteResource|sendCustomRequest)\s*\(\s*QNetworkRequest\s*[({])"));

struct Finding {
    QString rule;
    int line;
};

QList<Finding> findings(const QString& source) {
    const QString code = codeOnly(source);
    QList<Finding> found;
    const auto scan = [&](const QRegularExpression& rule, const char* name) {
        auto it = rule.globalMatch(code);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            found.append({QLatin1String(name), code.left(m.capturedStart()).count('\n') + 1});
        }
    };
    scan(kPlainManager, "a manager without the reply bound");
    scan(kUntimedRequest, "a request without a time-out");
    return found;
}

TEST(RequestPaths, TheRulesFindWhatTheyAreFor) {
    struct Row {
        const char* code;
        int found;
    } rows[] = {
        {"m_manager = new QNetworkAccessManager(this);", 1},
        {"    QNetworkAccessManager manager;", 1},
        {"QNetworkAccessManager m_manager{this};", 1},
        {"m_manager->get(QNetworkRequest(QUrl(url)));", 1},
        {"m_manager.post(QNetworkRequest{url}, body);", 1},
        {"manager->sendCustomRequest(QNetworkRequest(url), \"PATCH\");", 1},
        {"m_manager = new KtVoCore::BoundedNetworkAccessManager(kLimit, this);", 0},
        {"QNetworkAccessManager* manager = api->getNetworkAccessManager();", 0},
        {"m_manager->get(KtVoCore::Api::directRequest(url));", 0},
        {"QNetworkRequest request(url);\nrequest.setTransferTimeout(20000);\nm->get(request);", 0},
        {"// new QNetworkAccessManager(this) in a comment", 0},
        {"qDebug() << \"new QNetworkAccessManager\";", 0},
        {"/* m->get(QNetworkRequest(url)); */", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        EXPECT_EQ(findings(QString::fromUtf8(r.code)).size(), r.found);
    }
}

TEST(RequestPaths, NoRequestOfTheProgramsBypassesTheBoundedTimedPath) {
    // The bounded manager itself; the update check, whose stages a timer of
    // its own ends.
    const QStringList allowed = {
        QStringLiteral("core/net/boundednetworkaccessmanager.h"),
        QStringLiteral("core/net/boundednetworkaccessmanager.cpp"),
        QStringLiteral("client/app/update/clientupdate.cpp"),
    };
    const QString root = KtVoTest::sourceDir();
    QStringList problems;
    int files = 0;
    for (const char* folder :
         {"client", "core", "report", "web", "socket", "agora", "effects", "supporttool", "platform"}) {
        QDirIterator it(root + QLatin1Char('/') + QLatin1String(folder),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = path.mid(root.size() + 1);
            if (allowed.contains(relative)) continue;
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            ++files;
            for (const Finding& f : findings(QString::fromUtf8(file.readAll())))
                problems << QStringLiteral("%1:%2: %3").arg(relative).arg(f.line).arg(f.rule);
        }
    }
    EXPECT_GT(files, 100) << "the source tree was not found at " << root.toStdString();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
