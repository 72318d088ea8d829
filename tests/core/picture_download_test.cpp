// Head pictures: one download per URL and size, every observer that still
// wants the picture answered, failed downloads retried by a later request.
#include "api_testutil.h"

#include "net/pictureobserver.h"
#include "testpictures.h"

#include <QImage>

using namespace ApiTest;
using KtVoTest::HttpMatch;
using KtVoTest::HttpReply;

namespace {

// Requests head pictures through the API against a local HTTP service and checks which observers
// are called, in what order, and how many downloads reach the service. Rules added to the service
// fix its replies, and their delays keep a download open while a test registers more observers.
// TestObserver counts its deliveries and writes its name to a shared CallLog. A test has to wait
// for a delivery before it counts requests, and settles for a moment where it must show that
// nothing further happens. The last tests check the key and URL functions and the observer's
// stored URL without any network.
QByteArray pngBytes(int w = 4, int h = 3) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return KtVoTest::pngOf(image);
}

// Records the order in which observers are called.
struct CallLog {
    QStringList calls;
};

class TestObserver : public CPictureObserver {
public:
    // The size is part of what is asked for: observers with different sizes do not share a
    // download.
    TestObserver(const QString& name, CallLog* log, QSize size = QSize(36, 36))
        : m_name(name), m_log(log), m_size(size) {}
    QSize pictureSize() override { return m_size; }
    void onPictureLoaded(QSharedPointer<QPixmap> picture) override {
        m_log->calls << m_name;
        // Holds the shared pointer itself, so tests can tell one shared picture from two equal
        // copies.
        last = picture;
        // Counted before onLoaded runs, so the callback can tell the first delivery from a nested
        // one.
        ++loaded;
        if (onLoaded) onLoaded();
    }
    int loaded = 0;
    QSharedPointer<QPixmap> last;
    std::function<void()> onLoaded;

private:
    QString m_name;
    CallLog* m_log;
    QSize m_size;
};

class PictureDownload : public ApiFixture {
protected:
    QString pictureUrl(const QString& path) { return service.url(path); }
    // True once at least n deliveries have come; a surplus is not noticed here, so tests that care
    // compare the exact count afterwards.
    bool waitLoaded(const TestObserver& o, int n = 1) {
        return KtVoTest::HttpService::waitUntil([&] { return o.loaded >= n; }, 10000);
    }
    // Waits until the service answered `count` requests and their replies were handled.
    void waitAnswered(int count) {
        ASSERT_TRUE(service.waitForRequests(count));
        ASSERT_TRUE(KtVoTest::HttpService::waitUntil(
            [&] {
                // A request counts as received before its reply is finished, so the count alone
                // would let a delayed reply slip past.
                for (const QJsonValue& v : service.requests())
                    if (v.toObject()["state"].toString() == "in_flight") return false;
                return true;
            },
            10000));
        // The service being done does not mean the client has read the reply; this gives it time
        // to.
        settle(150);
    }
    CallLog log;
};

TEST_F(PictureDownload, TwoObserversOfOneKeyShareOneDownload) {
    // The 200 ms delay keeps the download running while all three requests below are made.
    service.addRule(HttpMatch().path("/head/a.png"),
                    HttpReply(200).body(pngBytes()).contentType("image/png").delay(200));
    TestObserver first("first", &log), second("second", &log);
    api->getHeadPicture(pictureUrl("/head/a.png"), &first);
    api->getHeadPicture(pictureUrl("/head/a.png"), &second);
    api->getHeadPicture(pictureUrl("/head/a.png"), &first);  // asked twice, called once
    ASSERT_TRUE(waitLoaded(second));
    settle(100);
    // Observers are called in the order they first asked; the repeated request neither adds a call
    // nor moves "first" to the back.
    EXPECT_EQ(log.calls, (QStringList{"first", "second"}));
    ASSERT_FALSE(first.last.isNull());
    // Compares the pointers, not the pixels.
    EXPECT_EQ(first.last, second.last);          // the one shared picture
    EXPECT_EQ(first.last->size(), QSize(4, 3));  // as downloaded, not scaled
    const QJsonArray requests = service.requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.at(0).toObject()["query"].toString(), "x-oss-process=image/format,png");
}

// The size is part of the cache key but not of the download URL, so the service sees the same
// address twice, once for 36 x 36 and once for 48 x 48.
TEST_F(PictureDownload, EachSizeIsItsOwnEntryAndDownload) {
    service.addRule(HttpReply(200).body(pngBytes()));
    TestObserver small("small", &log, QSize(36, 36)), large("large", &log, QSize(48, 48));
    api->getHeadPicture(pictureUrl("/head/a.png"), &small);
    api->getHeadPicture(pictureUrl("/head/a.png"), &large);
    ASSERT_TRUE(waitLoaded(small));
    ASSERT_TRUE(waitLoaded(large));
    EXPECT_EQ(service.requests().size(), 2);
}

TEST_F(PictureDownload, LoadedPictureIsDeliveredInsideTheCall) {
    service.addRule(HttpReply(200).body(pngBytes()));
    TestObserver first("first", &log), later("later", &log);
    api->getHeadPicture(pictureUrl("/head/a.png"), &first);
    ASSERT_TRUE(waitLoaded(first));
    api->getHeadPicture(pictureUrl("/head/a.png"), &later);
    // Callers must expect onPictureLoaded before getHeadPicture returns when the picture is
    // already loaded.
    EXPECT_EQ(later.loaded, 1);  // synchronously, before any event runs
    EXPECT_EQ(later.last, first.last);
    settle(100);
    EXPECT_EQ(service.requests().size(), 1);
}

TEST_F(PictureDownload, ObserverThatAskedForAnotherPictureIsCalledOnlyForThatOne) {
    // a.png answers after 150 ms and b.png after 400 ms, so the abandoned picture arrives while
    // the observer is still waiting for the other.
    service.addRule(HttpMatch().path("/head/a.png"),
                    HttpReply(200).body(pngBytes(2, 2)).delay(150));
    service.addRule(HttpMatch().path("/head/b.png"),
                    HttpReply(200).body(pngBytes(5, 5)).delay(400));
    TestObserver changing("changing", &log), steady("steady", &log);
    api->getHeadPicture(pictureUrl("/head/a.png"), &changing);
    api->getHeadPicture(pictureUrl("/head/a.png"), &steady);
    api->getHeadPicture(pictureUrl("/head/b.png"), &changing);
    ASSERT_TRUE(waitLoaded(changing));
    ASSERT_TRUE(waitLoaded(steady));
    settle(100);
    EXPECT_EQ(changing.loaded, 1);
    // 5 x 5 is b.png. A late call for a.png would have left a count of 2, or 2 x 2 here.
    EXPECT_EQ(changing.last->size(), QSize(5, 5));
    EXPECT_EQ(steady.last->size(), QSize(2, 2));
}

TEST_F(PictureDownload, DestroyedObserverIsSkipped) {
    service.addRule(HttpReply(200).body(pngBytes()).delay(150));
    auto gone = std::make_unique<TestObserver>("gone", &log);
    TestObserver stays("stays", &log);
    api->getHeadPicture(pictureUrl("/head/a.png"), gone.get());
    api->getHeadPicture(pictureUrl("/head/a.png"), &stays);
    // The observer dies during the 150 ms delay, with the download still holding a request for it.
    // Delivery must leave it out without using the dangling pointer.
    gone.reset();
    ASSERT_TRUE(waitLoaded(stays));
    EXPECT_EQ(log.calls, (QStringList{"stays"}));
}

TEST_F(PictureDownload, ObserverMayAskAgainWhileItIsCalled) {
    service.addRule(HttpReply(200).body(pngBytes()));
    TestObserver first("first", &log), second("second", &log);
    // Asking inside the delivery: the same picture (now loaded) and a new one.
    first.onLoaded = [&] {
        // a.png is loaded by now, so the request below delivers inside the call and enters this
        // callback again with loaded at 2. Without the check it would recurse without end.
        if (first.loaded == 1) {
            api->getHeadPicture(pictureUrl("/head/a.png"), &first);
            api->getHeadPicture(pictureUrl("/head/c.png"), &second);
        }
    };
    api->getHeadPicture(pictureUrl("/head/a.png"), &first);
    ASSERT_TRUE(waitLoaded(first, 2));
    ASSERT_TRUE(waitLoaded(second));
    // One for a.png and one for c.png: the nested request for a.png was served from the loaded
    // picture.
    EXPECT_EQ(service.requests().size(), 2);
}

TEST_F(PictureDownload, UrlWithAQueryGetsTheFormatJoinedWithAmpersand) {
    service.addRule(HttpReply(200).body(pngBytes()));
    struct Row {
        const char* path;
        const char* query;
    };
    // An existing query is joined with "&", a bare "?" at the end gets no second separator, and an
    // escaped slash must stay escaped.
    const Row rows[] = {
        {"/head/q.png?v=2", "v=2&x-oss-process=image/format,png"},
        {"/head/e.png?", "x-oss-process=image/format,png"},
        {"/head/p%2Fx.png", "x-oss-process=image/format,png"},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        TestObserver o("o", &log);
        api->getHeadPicture(pictureUrl(row.path), &o);
        ASSERT_TRUE(waitLoaded(o));
        ++n;
        // Each row waits for its picture before the next begins, so request n - 1 belongs to this
        // row.
        const QJsonObject r = service.requests().at(n - 1).toObject();
        EXPECT_EQ(r["query"].toString(), row.query);
    }
    EXPECT_EQ(service.requests().at(2).toObject()["path"].toString(), "/head/p%2Fx.png");
}

TEST_F(PictureDownload, FailedDownloadCallsNobodyAndCanBeRetried) {
    struct Row {
        const char* what;
        HttpReply failure;
    };
    const Row rows[] = {
        {"HTTP 404", HttpReply(404).body("missing")},
        {"empty body", HttpReply(200)},
        {"not an image", HttpReply(200).body("<html>no picture</html>")},
        {"connection broken mid-body", HttpReply(200).body(pngBytes(64, 64)).close("mid_body")},
    };
    // Iterates by reference because the row's index is taken from its address below; a copy would
    // give a meaningless difference.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(service.reset());
        // This rule answers once with the failure; the next request for the path falls through to
        // the good picture below.
        service.addRule(HttpMatch().path("/head/f.png"), row.failure, /*times=*/1);
        service.addRule(HttpMatch().path("/head/f.png"), HttpReply(200).body(pngBytes()));
        // The index, 0 to 3, gives each row its own cache key. With one common URL, the picture
        // loaded by the first row's retry would be delivered at once in the second and the failure
        // never met.
        const QString url = pictureUrl(QString("/head/f.png?case=%1").arg(&row - rows));
        TestObserver waiting("waiting", &log), retry("retry", &log);
        api->getHeadPicture(url, &waiting);
        // A failure calls no observer, so the test waits on the service's side instead.
        waitAnswered(1);
        EXPECT_EQ(waiting.loaded, 0);
        api->getHeadPicture(url, &retry);
        ASSERT_TRUE(waitLoaded(retry));
        settle(50);
        EXPECT_EQ(waiting.loaded, 0);  // the failed download's observer is not called later
        // A lower bound: the failed download and the retry must both show, while further requests
        // are not ruled out.
        EXPECT_GE(service.requests().size(), 2);
    }
}

// A picture is reduced until it just covers its place: 2000 x 1000 for 36 x 36 is scaled by
// 36/1000, the larger of the two ratios, which gives 72 x 36. The 5000 x 4000 picture, 20 million
// pixels, is refused whatever size it is shown at.
TEST_F(PictureDownload, APictureTooLargeIsRefusedAndALargeOneComesAsLargeAsItIsShown) {
    struct Row {
        const char* what;
        QByteArray body;
        QSize delivered;  // invalid: nobody is called
    } rows[] = {
        {"5000 x 4000 pixels", KtVoTest::monoPng(5000, 4000), QSize()},
        {"a header claiming 30000 x 30000", KtVoTest::claimedPng(30000, 30000), QSize()},
        {"2000 x 1000 for a place of 36 x 36", pngBytes(2000, 1000), QSize(72, 36)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QString path = QString("/head/big%1.png").arg(&row - rows);
        service.addRule(HttpMatch().path(path), HttpReply(200).body(row.body));
        // Starts before the request so that the refusal's log line cannot be missed.
        LogCapture captured;
        TestObserver o("o", &log);
        api->getHeadPicture(pictureUrl(path), &o);
        if (row.delivered.isValid()) {
            ASSERT_TRUE(waitLoaded(o));
            EXPECT_EQ(o.last->size(), row.delivered);
        } else {
            // A refused picture reaches no observer, so the log line is the sign that the reply
            // was handled.
            ASSERT_TRUE(KtVoTest::HttpService::waitUntil(
                [&] { return captured.contains("not a usable picture"); }, 10000));
            settle(50);
            EXPECT_EQ(o.loaded, 0);
        }
    }
}

TEST_F(PictureDownload, EmptyUrlOrNoObserverDoesNothing) {
    TestObserver o("o", &log);
    api->getHeadPicture(QString(), &o);
    api->getHeadPicture(pictureUrl("/head/a.png"), nullptr);
    // Long enough for a wrongly started request to reach the service and be counted.
    settle(200);
    EXPECT_EQ(o.loaded, 0);
    EXPECT_EQ(service.requests().size(), 0);
}

TEST(PictureKeys, CacheKeyAndDownloadUrl) {
    // The size belongs to this local key and is not sent; the download URL carries the picture
    // format instead.
    EXPECT_EQ(CHeadPictureDownload::cacheKey("http://h/a.png", QSize(48, 48)),
              "http://h/a.png?size=48_48");
    // A URL holding "%2" and "%3" is not substituted again.
    EXPECT_EQ(CHeadPictureDownload::cacheKey("http://h/a%2F%3b.png", QSize(36, 40)),
              "http://h/a%2F%3b.png?size=36_40");
    // An empty URL has no key, whatever the size.
    EXPECT_TRUE(CHeadPictureDownload::cacheKey(QString(), QSize(36, 36)).isEmpty());
    EXPECT_EQ(CHeadPictureDownload::downloadUrl("http://h/a.png?v=1"),
              "http://h/a.png?v=1&x-oss-process=image/format,png");
    EXPECT_EQ(CHeadPictureDownload::downloadUrl("http://h/a.png"),
              "http://h/a.png?x-oss-process=image/format,png");
}

TEST(PictureObserver, RequestUrlStartsEmpty) {
    CallLog log;
    TestObserver o("o", &log);
    EXPECT_TRUE(o.requestUrl().isEmpty());
    o.setRequestUrl("u");
    EXPECT_EQ(o.requestUrl(), "u");
}

}  // namespace
