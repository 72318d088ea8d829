// Every HTTP request of the programs goes through a network access manager
// whose replies are bounded (BoundedNetworkAccessManager), with a request
// that carries a time-out (directRequest, requestNetworkGetFile, getDirect,
// postDirect or a setTransferTimeout of its own): a check over the source
// tree, which fails on a plain manager or a request built in the call.
#include "ktvotest.h"
#include "sourcescan.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

namespace {

// A manager that is not the bounded one: made with new, or held by value.
const QRegularExpression kPlainManager(QStringLiteral(
    R"((\bnew\s+QNetworkAccessManager\b)|(^\s*(static\s+)?QNetworkAccessManager\s+\w+\s*[;({]))"),
    QRegularExpression::MultilineOption);
// A request made in the call itself: nothing gave it a time-out.
const QRegularExpression kUntimedRequest(QStringLiteral(
    R"((->|\.)\s*(get|post|put|head|deleteResource|sendCustomRequest)\s*\(\s*QNetworkRequest\s*[({])"));

const SourceScan::Rules kRequestRules = {{&kPlainManager, "a manager without the reply bound"},
                                   {&kUntimedRequest, "a request without a time-out"}};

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
        EXPECT_EQ(SourceScan::find(QString::fromUtf8(r.code), kRequestRules).size(), r.found);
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
    const QStringList problems = SourceScan::problems(
        {"client", "core", "report", "web", "socket", "agora", "effects", "supporttool", "platform"},
        allowed, kRequestRules);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
