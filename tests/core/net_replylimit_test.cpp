// Bounded replies: packed bodies unpacked within the limit, bodies past it
// refused on every kind of call, and the transfer time-out of direct calls.
#include "api/ktnetworkrequest.h"
#include "api/requestconventions.h"
#include "net/boundednetworkaccessmanager.h"
#include "net/request.h"
#include "net/requesttransport.h"

#include "api_testutil.h"
#include "httpservice.h"
#include "ktvotest.h"
#include "logcapture.h"
#include "net_test_receiver.h"
#include "packedbody.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QPointer>

#include <memory>

using KtVoCore::BoundedNetworkAccessManager;
using KtVoTest::HttpMatch;
using KtVoTest::HttpReply;
using KtVoTest::HttpService;
using KtVoTest::Packing;

namespace {

// Compared byte for byte after unpacking; the name adds multi-byte UTF-8 to the ASCII around it.
const QByteArray kJson = R"({"code":"0","data":{"name":"小红花","list":[1,2,3]}})";

// Both members live as long as one test. Replies are children of the manager, so the tests delete
// theirs in the test body, before the fixture destroys the manager.
class ReplyLimit : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs against a service
    // that did not start.
    void SetUp() override { ASSERT_TRUE(service.start()) << service.errorString().toStdString(); }

    // GETs the path and waits for the reply to finish.
    QNetworkReply* get(const QString& path, qint64 ownLimit = -1,
                       const QByteArray& acceptEncoding = QByteArray()) {
        QNetworkRequest request{QUrl(service.url(path))};
        // Any negative value leaves the manager's own limit in force, while 0 is passed on as a
        // real limit.
        if (ownLimit >= 0) BoundedNetworkAccessManager::setReplyLimit(request, ownLimit);
        // Setting this header also switches unpacking off: the caller then gets the bytes as they
        // were sent.
        if (!acceptEncoding.isEmpty()) request.setRawHeader("Accept-Encoding", acceptEncoding);
        QNetworkReply* reply = manager.get(request);
        // ASSERT_TRUE cannot be used in a function that returns a value, so after a time-out the
        // unfinished reply is still returned and the caller's own checks fail as well.
        EXPECT_TRUE(KtVoTest::waitFor([reply] { return reply->isFinished(); }, 20000));
        // The caller owns the reply and has to delete it.
        return reply;
    }

    HttpService service;
    BoundedNetworkAccessManager manager;
};

}  // namespace

TEST_F(ReplyLimit, PackedBodiesArriveUnpacked) {
    // "deflate" stands for two formats in practice, with and without the zlib wrapper. Both are
    // sent under the same header, so the unpacking has to tell them apart from the data.
    struct Row {
        const char* encoding;
        Packing packing;
    } rows[] = {{"gzip", Packing::Gzip}, {"x-gzip", Packing::Gzip},
                {"deflate", Packing::Zlib}, {"deflate", Packing::RawDeflate}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.encoding);
        service.reset();
        service.addRule(HttpReply(200).body(KtVoTest::packed(kJson, r.packing))
                            .header("Content-Encoding", r.encoding));
        std::unique_ptr<QNetworkReply> reply(get("/packed"));
        EXPECT_EQ(reply->error(), QNetworkReply::NoError) << reply->errorString().toStdString();
        EXPECT_EQ(reply->readAll(), kJson);
        // The length sent is not the length read.
        EXPECT_FALSE(reply->hasRawHeader("Content-Length"));
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        // The test set no Accept-Encoding, so what the service received is the manager's own
        // offer, limited to the encodings it unpacks itself.
        EXPECT_EQ(HttpService::header(service.requests().at(0).toObject(), "Accept-Encoding"),
                  "gzip, deflate");
    }
    // A plain body is read as it came, its length header kept.
    service.reset();
    service.addRule(HttpReply(200).body(kJson));
    std::unique_ptr<QNetworkReply> plain(get("/plain"));
    EXPECT_EQ(plain->readAll(), kJson);
    EXPECT_EQ(plain->header(QNetworkRequest::ContentLengthHeader).toInt(), kJson.size());
}

TEST_F(ReplyLimit, BodiesPastTheLimitAreRefused) {
    struct Row {
        const char* what;
        QByteArray body;
        const char* encoding;
        qint64 ownLimit;  // -1: the manager's 8 MB
    } rows[] = {
        // 64 MB of zeros in 64 KB: Qt itself would unpack all of it.
        {"packed", KtVoTest::packedZeros(64 * 1024 * 1024), "gzip", -1},
        {"plain", QByteArray(1024 * 1024, 'a'), nullptr, 64 * 1024},
        {"announced", QByteArray(4096, 'a'), nullptr, 1000},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        service.reset();
        HttpReply reply = HttpReply(200).body(r.body);
        if (r.encoding) reply.header("Content-Encoding", r.encoding);
        service.addRule(reply);
        // Created before the request and anew for each row, so the count below covers this one
        // refusal.
        KtVoTest::LogCapture log;
        std::unique_ptr<QNetworkReply> got(get("/big", r.ownLimit));
        // Qt uses this code for other content errors too, which is why isReplyTooLarge is asked as
        // well.
        EXPECT_EQ(got->error(), QNetworkReply::UnknownContentError);
        EXPECT_TRUE(BoundedNetworkAccessManager::isReplyTooLarge(got.get()));
        // Not even the part that lay within the limit reaches the caller.
        EXPECT_TRUE(got->readAll().isEmpty());
        // The error text has to name the limit that applied, in bytes: 65536 for "plain", 1000 for
        // "announced" and the default constant for "packed".
        const qint64 limit = r.ownLimit >= 0 ? r.ownLimit : KtVoCore::kJsonReplyLimit;
        EXPECT_TRUE(got->errorString().contains(QString::number(limit)))
            << got->errorString().toStdString();
        EXPECT_EQ(log.count(QStringLiteral("larger than")), 1) << log.text().toStdString();
    }
}

TEST_F(ReplyLimit, OwnAcceptEncodingGetsTheBodyAsSent) {
    const QByteArray body = KtVoTest::packed(kJson);
    service.addRule(HttpReply(200).body(body).header("Content-Encoding", "gzip"));
    std::unique_ptr<QNetworkReply> reply(get("/raw", -1, "gzip"));
    EXPECT_EQ(reply->error(), QNetworkReply::NoError);
    // The result is compared with the packed bytes, not with kJson: a caller that names its own
    // encodings does its own unpacking.
    EXPECT_EQ(reply->readAll(), body);
}

TEST_F(ReplyLimit, BodyThatDoesNotUnpackFails) {
    service.addRule(HttpReply(200).body("not packed at all").header("Content-Encoding", "gzip"));
    KtVoTest::LogCapture log;
    std::unique_ptr<QNetworkReply> reply(get("/corrupt"));
    // A corrupt body gets another error code than one past the limit, so callers can tell the two
    // apart.
    EXPECT_EQ(reply->error(), QNetworkReply::ProtocolFailure);
    EXPECT_TRUE(reply->readAll().isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("does not unpack")));
}

TEST_F(ReplyLimit, SignalsReachTheCallerAndTheManager) {
    service.addRule(HttpReply(200).body(KtVoTest::packed(kJson)).header("Content-Encoding", "gzip"));
    // Nothing is delivered until the event loop runs in waitFor, so connecting after the call
    // still catches every signal.
    QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(service.url("/s"))));
    int finished = 0, managerFinished = 0, metaData = 0;
    QByteArray streamed;
    // Each call drains what has arrived. Bytes that came without a readyRead after them would be
    // missing from the comparison with kJson.
    QObject::connect(reply, &QNetworkReply::readyRead, [&] { streamed += reply->readAll(); });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, [&] { ++metaData; });
    QObject::connect(reply, &QNetworkReply::finished, [&] { ++finished; });
    QObject::connect(&manager, &QNetworkAccessManager::finished, [&](QNetworkReply* r) {
        EXPECT_EQ(r, reply);
        ++managerFinished;
    });
    // The wait ends with the reply's own signal and the loop is not run again, so the manager's
    // signal has to arrive in that same wait.
    ASSERT_TRUE(KtVoTest::waitFor([&] { return finished == 1; }, 10000));
    EXPECT_EQ(managerFinished, 1);
    EXPECT_GE(metaData, 1);
    EXPECT_EQ(streamed, kJson);
    EXPECT_EQ(reply->manager(), &manager);
    delete reply;
}

TEST_F(ReplyLimit, TransferTimeOutEndsAHeldCall) {
    // The hold is twice as long as the wait below, so the reply can finish in time only through
    // its transfer time-out.
    service.addRule(HttpReply(200).json(QJsonObject{}).hold(20000));
    QNetworkRequest request{QUrl(service.url("/held"))};
    request.setTransferTimeout(KtVoTest::scaledMs(300));
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    int errors = 0;
    QObject::connect(reply.get(), &QNetworkReply::errorOccurred, [&] { ++errors; });
    ASSERT_TRUE(KtVoTest::waitFor([&] { return reply->isFinished(); }, 10000));
    // Qt ends a transfer time-out by aborting the reply, so it is reported as a cancelled
    // operation.
    EXPECT_EQ(reply->error(), QNetworkReply::OperationCanceledError);
    EXPECT_EQ(errors, 1);
    service.release();
}

// The transport's answer names the refusal; a packed answer reads as JSON.
TEST_F(ReplyLimit, TransportAnswersWithTheRefusal) {
    // A limit of 2 gives a single queue that may run both requests side by side.
    KtVoCore::RequestTransport transport(2);
    NetTestReceiver receiver;
    service.addRule(HttpMatch().path("/small"),
                    HttpReply(200).body(KtVoTest::packed(kJson)).header("Content-Encoding", "gzip"));
    // The zeros pack to a small fraction of 16 MB, so it is the unpacked size that has to trigger
    // the refusal.
    service.addRule(HttpMatch().path("/bomb"),
                    HttpReply(200).body(KtVoTest::packedZeros(16 * 1024 * 1024))
                        .header("Content-Encoding", "gzip"));
    for (const char* path : {"/small", "/bomb"}) {
        const int id = KtVoCore::RequestTransport::nextRequestId();
        // SLOT turns the signature into text that is looked up at run time, so it has to match the
        // receiver's slot exactly; a mismatch would not stop the build.
        transport.send(KtVoCore::Request(service.url(path), QString(), id, KtVoCore::Request::Get,
                                         "application/json"),
                       10000, &receiver, SLOT(onDone(const KtVoCore::Request&, const KtVoCore::Response&)),
                       1);
    }
    ASSERT_TRUE(KtVoTest::waitFor([&] { return receiver.answers.size() == 2; }, 20000));
    // The two answers may come in either order, so each is recognised by its URL and not by its
    // position.
    for (const NetTestReceiver::Answer& a : receiver.answers) {
        if (a.request.url().endsWith("/small")) {
            EXPECT_EQ(a.response.code(), KtVoCore::Response::Success);
            EXPECT_EQ(a.response.raw(), kJson);
        } else {
            EXPECT_NE(a.response.code(), KtVoCore::Response::Success);
            EXPECT_TRUE(a.response.raw().isEmpty());
            EXPECT_TRUE(a.response.message().contains("larger than"))
                << a.response.message().toStdString();
        }
    }
}

namespace {
using DirectCalls = ApiTest::ApiFixture;

// Relies on Qt making each reply a child of the manager that created it. A finished reply that is
// not deleted yet is listed too, which is why the test below compares the lists before and after a
// call.
QList<QNetworkReply*> pendingReplies(QNetworkAccessManager* manager) {
    return manager->findChildren<QNetworkReply*>(QString(), Qt::FindDirectChildrenOnly);
}
}  // namespace

// Outside the queues Qt's transfer time-out is all that ends a silent server.
TEST_F(DirectCalls, EveryKindCarriesTheTransferTimeOut) {
    const QString picture = KtVoTest::tempRoot() + "/tag.png";
    // The tag call is given the path of a real picture file, so a small one is written first.
    QImage(4, 4, QImage::Format_RGB32).save(picture);
    QNetworkAccessManager* manager = api->getNetworkAccessManager();
    ASSERT_NE(manager, nullptr);
    struct Row {
        const char* what;
        std::function<void()> call;
    } rows[] = {
        {"postDirect",
         [&] { KtVoCore::Api::postDirect(manager, service.url("/p"), QJsonObject{}); }},
        {"getDirect", [&] { KtVoCore::Api::getDirect(manager, service.url("/g")); }},
        {"addTag", [&] { ASSERT_TRUE(api->addTag(picture, core()->m_courseInfo, 1)); }},
        {"head picture", [&] { api->requestNetworkGetFile(service.url("/head.png")); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The event loop does not run between the two lists, so no reply can be deleted in between
        // and the difference is just what the call created.
        const QList<QNetworkReply*> before = pendingReplies(manager);
        r.call();
        QList<QNetworkReply*> added;
        for (QNetworkReply* reply : pendingReplies(manager))
            if (!before.contains(reply)) added << reply;
        // Fatal, because the next check takes the first element of the list.
        ASSERT_EQ(added.size(), 1);
        // Reads the time-out from the request the reply was made with, so nobody has to wait for
        // it to pass.
        EXPECT_EQ(added.first()->request().transferTimeout(),
                  KtVoCore::Api::kDirectTransferTimeoutMs);
        // Pins the value itself; the comparison above would follow a changed constant and still
        // pass.
        EXPECT_EQ(KtVoCore::Api::kDirectTransferTimeoutMs, 20000);
    }
}
