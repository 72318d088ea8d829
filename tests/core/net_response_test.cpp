// Reading reply bodies, the access-token redaction, URL normalisation and the
// queue arithmetic of the transport.
#include "net/logredaction.h"
#include "net/requestqueue.h"
#include "net/requesttask.h"
#include "net/requesttransport.h"
#include "net/response.h"

#include "ktvotest.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QUrl>

using KtVoCore::RequestQueue;
using KtVoCore::RequestTask;
using KtVoCore::RequestTransport;
using KtVoCore::Response;

namespace {
// Texts for the user that replace the server's own message. The first stands in for a message
// containing "timeout" in any case, the second for one containing "network access is disabled.".
const QString kUnstable = QString::fromUtf8("当前网络状态不稳定，请检查您的网络连接状态");
const QString kServiceDown = QString::fromUtf8("当前服务异常，请退出客户端重新登录");

// Turns the value into text so that one table column can hold each kind. An undefined value would
// give "other", so the "null" rows also require that missing data reads as JSON null.
QString dataText(const QJsonValue& v) {
    if (v.isNull()) return "null";
    if (v.isObject()) return QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
    if (v.isArray()) return QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact);
    return "other";
}
}  // namespace

TEST(NetResponse, ReadsReplyBodies) {
    struct Row {
        const char* body;
        int givenCode;
        // Stays in force when the body has no message, an empty one or one that is not a string.
        const char* givenMessage;
        int code;
        // Only a whole JSON number counts: 2.5 and the string "3" both give 0.
        int status;
        QString message;
        const char* data;
    };
    // The code is read from a JSON string only: "1001" gives 1001, the number 1001 gives 0. Blanks
    // around the digits are accepted, and a value too large for int gives 0. Text that is no
    // number gives 10000 if it contains "err" in any case, otherwise 0. A body whose root is an
    // array becomes the data as a whole, and one that does not parse leaves the given code and
    // message.
    const Row rows[] = {
        {R"({"code":"0","message":"ok","data":{"a":1}})", 0, "", 0, 0, "ok", R"({"a":1})"},
        {R"({"code":"1001","message":"bad"})", 0, "", 1001, 0, "bad", "null"},
        {R"({"code":"-7"})", 0, "", -7, 0, "", "null"},
        {R"({"code":"sys_ERR_x"})", 0, "", 10000, 0, "", "null"},
        {R"({"code":"Err"})", 0, "", 10000, 0, "", "null"},
        {R"({"code":0})", 0, "", 0, 0, "", "null"},
        {R"({"code":1001})", 0, "", 0, 0, "", "null"},
        {R"({"code":"abc"})", 0, "", 0, 0, "", "null"},
        {R"({"code":" 12 "})", 0, "", 12, 0, "", "null"},
        {R"({"code":"99999999999"})", 0, "", 0, 0, "", "null"},
        // The given code stays unless it is 0.
        {R"({"code":"1001","message":"m"})", 10002, "transport", 10002, 0, "m", "null"},
        {R"({"message":"Read TIMEOUT"})", 0, "", 0, 0, kUnstable, "null"},
        {R"({"message":"x network access is disabled. y"})", 0, "", 0, 0, kServiceDown, "null"},
        {R"({"message":""})", 0, "given", 0, 0, "given", "null"},
        {R"({"message":5})", 0, "given", 0, 0, "given", "null"},
        {R"({"status":2})", 0, "", 0, 2, "", "null"},
        {R"({"status":2.5})", 0, "", 0, 0, "", "null"},
        {R"({"status":"3"})", 0, "", 0, 0, "", "null"},
        {R"({"status":-1,"data":[1,2]})", 0, "", 0, -1, "", "[1,2]"},
        {R"({"data":null})", 0, "", 0, 0, "", "null"},
        {R"([1,{"b":2}])", 0, "given", 0, 0, "given", R"([1,{"b":2}])"},
        {R"({})", 0, "given", 0, 0, "given", "null"},
        {"not json", 0, "", 0, 0, "", "null"},
        {"", 0, "m", 0, 0, "m", "null"},
        {R"({"code":"0")", 0, "", 0, 0, "", "null"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.body);
        const Response r(QByteArray(row.body), row.givenCode, row.givenMessage, nullptr);
        EXPECT_EQ(r.code(), row.code);
        EXPECT_EQ(r.status(), row.status);
        EXPECT_EQ(r.message(), row.message);
        EXPECT_EQ(dataText(r.data()), row.data);
        // The raw body is kept byte for byte, even when it does not parse.
        EXPECT_EQ(r.raw(), QByteArray(row.body));
        EXPECT_EQ(r.reply(), nullptr);
    }
    // This form has no body at all. The pair 4 and "Timeout" is also what a timed-out Task reports
    // through its failed signal.
    const Response timeout(4, "Timeout");
    EXPECT_EQ(timeout.code(), 4);
    EXPECT_EQ(timeout.status(), 0);
    EXPECT_TRUE(timeout.raw().isEmpty());
    EXPECT_TRUE(timeout.data().isNull());
}

TEST(NetLogRedaction, RemovesEveryAccessTokenValue) {
    // The name stays as written and only the value goes. In a URL the value ends at "&", "#", a
    // blank or a quote. "%2B" and "%3D" belong to it, but "%26" ends it, because in a URL nested
    // in another one that is the encoded "&". In JSON the value runs to its closing quote, past
    // escaped quotes inside it, and JSON escaped within a string is handled too.
    const struct {
        const char* in;
        const char* out;
    } rows[] = {
        {"https://h/p?access_token=abc", "https://h/p?access_token="},
        {"https://h/p?a=1&access_token=a%2Bb%3D&c=2#f", "https://h/p?a=1&access_token=&c=2#f"},
        {"https://h/p?access_token=x&access_token=y", "https://h/p?access_token=&access_token="},
        {"Error transferring http://h/p?ACCESS_TOKEN=s3cr3t - server replied: Not Found",
         "Error transferring http://h/p?ACCESS_TOKEN= - server replied: Not Found"},
        {"u=https%3A%2F%2Fh%2Fp%3Faccess_token%3Dtok%26b%3D1",
         "u=https%3A%2F%2Fh%2Fp%3Faccess_token%3D%26b%3D1"},
        {R"({"access_token":"tok","a":1})", R"({"access_token":"","a":1})"},
        {R"({"access_token" : "t\"o\\k", "b":2})", R"({"access_token" : "", "b":2})"},
        {R"("{\"access_token\":\"tok\",\"a\":1}")", R"("{\"access_token\":\"\",\"a\":1}")"},
        {"QUrl(\"http://h/?access_token=tok\")", "QUrl(\"http://h/?access_token=\")"},
        {"no token here", "no token here"},
        {"access_token", "access_token"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.in);
        EXPECT_EQ(KtVoCore::redactAccessToken(QString::fromUtf8(row.in)), QString::fromUtf8(row.out));
    }
    EXPECT_EQ(KtVoCore::redactAccessToken(QUrl("http://h/a?x=1&access_token=zz")),
              "http://h/a?x=1&access_token=");
}

TEST(NetRequestTask, NormalisesThePathOnly) {
    // Pairs of slashes after the scheme are replaced in a single pass, so "///" becomes "//" and
    // not "/". Everything from the first "?" or "#" stays as it is, since slashes there are data,
    // as in the Base64 text "YQ//Zg==".
    const struct {
        const char* in;
        const char* out;
    } rows[] = {
        {"https://h//api//b", "https://h/api/b"},
        {"http://a//b", "http://a/b"},
        {"http://h///b", "http://h//b"},
        {"HTTPS://h//x", "HTTPS://h/x"},
        {"http://a", "http://a"},
        {"http:///", "http:///"},
        {"https://h/a?u=http://x//y&b=YQ//Zg==", "https://h/a?u=http://x//y&b=YQ//Zg=="},
        {"https://h//a//?u=http://x//y", "https://h/a/?u=http://x//y"},
        {"https://h//a#frag//x", "https://h/a#frag//x"},
        {"https://h/a", "https://h/a"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.in);
        EXPECT_EQ(RequestTask::normalizedUrl(row.in), row.out);
    }
    // TLS is chosen by the scheme in any case.
    for (const char* url : {"https://h/x", "HTTPS://h/x", "HtTpS://h/x"}) {
        const QNetworkRequest r = RequestTask::networkRequest(url, "application/json");
        // Qt's default mode is AutoVerifyPeer, so VerifyPeer shows that the TLS settings were
        // really applied to this request.
        EXPECT_EQ(r.sslConfiguration().peerVerifyMode(), QSslSocket::VerifyPeer) << url;
        EXPECT_EQ(r.header(QNetworkRequest::ContentTypeHeader).toString(), "application/json");
    }
}

TEST(NetRequestTransport, SplitsLargeLimitsOverTwoQueues) {
    // Limits below 1 count as 1, and up to 5 there is one queue. From 6 on the limit is halved,
    // the second queue takes the odd one, and neither runs more than 5: 9 gives 4 and 5, while 25
    // would give 12 and 13 and is cut to 5 and 5.
    const struct {
        int max;
        int first;
        int second;  // 0: no second queue
    } rows[] = {{-3, 1, 0}, {0, 1, 0}, {1, 1, 0}, {2, 2, 0}, {5, 5, 0}, {6, 3, 3},
                {7, 3, 4},  {8, 4, 4}, {9, 4, 5}, {10, 5, 5}, {25, 5, 5}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.max);
        RequestTransport transport(row.max);
        const auto queues = transport.findChildren<RequestQueue*>(QString(), Qt::FindDirectChildrenOnly);
        // The queues are direct children of the transport, and findChildren lists them in the
        // order they were added, so index 0 is the first queue. The check is fatal because the
        // lines below use the indexes.
        ASSERT_EQ(queues.size(), row.second ? 2 : 1);
        EXPECT_EQ(queues[0]->maxRunning(), row.first);
        if (row.second) {
            EXPECT_EQ(queues[1]->maxRunning(), row.second);
        }
        // With nothing waiting anywhere, the first queue is chosen.
        EXPECT_EQ(transport.networkAccessManager(), queues[0]->manager());
    }
}

TEST(NetRequestTransport, RequestIdsStartAtOne) {
    // The test starts itself again in a child process, where this branch runs and returns before
    // it could start another child.
    if (KtVoTest::childRole() == "ids") {
        ASSERT_EQ(RequestTransport::nextRequestId(), 1);
        ASSERT_EQ(RequestTransport::nextRequestId(), 2);
        return;
    }
    // A fresh process: other tests of this run may have drawn ids already.
    const auto child = KtVoTest::runChild("NetRequestTransport.RequestIdsStartAtOne", "ids");
    ASSERT_TRUE(child.finished);
    // A failed ASSERT in the child makes its exit code non-zero; its output is shown here to
    // explain why.
    EXPECT_EQ(child.exitCode, 0) << child.out.toStdString();
    // The counter is shared by the whole process, so here only the step of one between two calls
    // can be checked.
    const int a = RequestTransport::nextRequestId();
    EXPECT_EQ(RequestTransport::nextRequestId(), a + 1);
}
