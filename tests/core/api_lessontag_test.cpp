// The lesson-tag upload: its multipart form as the service receives it.
#include "api_shape_testutil.h"

#include "records/courseinfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QRandomGenerator>

using namespace ApiTest;
using KtVoTest::HttpMatch;
using KtVoTest::HttpReply;
using KtVoTest::HttpService;

namespace {

// Used both to match the service's rules and to check the path of the recorded request, so the two
// cannot drift apart.
const char kTagPath[] = "/vo-api/vo-lec/preClass/tag/add";

// One part of a received form, kept as raw bytes. Headers stay in the order they arrived, and the
// body may hold binary data.
struct FormPart {
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // Names are compared without regard to case, and the first match wins. A missing header gives
    // an empty array, the same as a header with no value.
    QByteArray header(const QByteArray& name) const {
        for (const auto& h : headers)
            if (h.first.toLower() == name.toLower()) return h.second;
        return QByteArray();
    }
};

// Splits a multipart body at its boundary; false when the framing is wrong.
bool splitForm(const QByteArray& body, const QByteArray& boundary, QList<FormPart>* parts) {
    const QByteArray delimiter = "--" + boundary;
    // Nothing may stand in front of the first delimiter; a preamble counts as wrong framing.
    if (!body.startsWith(delimiter + "\r\n")) return false;
    int pos = delimiter.size() + 2;
    while (true) {
        // The line break before a delimiter belongs to the framing and not to the part, so it is
        // searched for together with it. Take boundary B and the body --B, CRLF, "H: v", two
        // CRLFs, "xy", CRLF, --B--, CRLF. The scan starts at 5 and finds the next delimiter at 15,
        // so the chunk is 10 bytes long. Its blank line is at 4, which leaves "xy" from offset 8
        // on.
        const int next = body.indexOf("\r\n" + delimiter, pos);
        if (next < 0) return false;
        const QByteArray chunk = body.mid(pos, next - pos);
        const int split = chunk.indexOf("\r\n\r\n");
        if (split < 0) return false;
        FormPart part;
        // Splitting at the line feed leaves a carriage return at the end of a line, which
        // trimmed() removes. A part without headers yields one empty line and is refused for want
        // of a colon.
        for (const QByteArray& line : chunk.left(split).split('\n')) {
            const QByteArray l = line.trimmed();
            const int colon = l.indexOf(':');
            if (colon < 0) return false;
            part.headers.append({l.left(colon).trimmed(), l.mid(colon + 1).trimmed()});
        }
        part.body = chunk.mid(split + 4);
        parts->append(part);
        pos = next + 2 + delimiter.size();
        // The closing mark counts only at the very end of the body, so trailing bytes are refused
        // as well.
        if (body.mid(pos, 4) == "--\r\n" && pos + 4 == body.size()) return true;
        if (body.mid(pos, 2) != "\r\n") return false;
        pos += 2;
    }
}

// How many of this process's descriptors are open on the file.
int descriptorsOn(const QString& path) {
    // The file has to exist. For a missing one the canonical path is empty, and so it is for
    // sockets and pipes, which would then be counted.
    const QString target = QFileInfo(path).canonicalFilePath();
    int n = 0;
    // Relies on Linux, where this folder has one symbolic link per open descriptor.
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (QFileInfo(QFile::symLinkTarget(fds.filePath(fd))).canonicalFilePath() == target) ++n;
    return n;
}

// Fixture for uploads of a picture on disk. The session and the course passed by the caller hold
// different ids, so a form filled from the wrong one fails. The picture's bytes are kept in memory
// to compare them with what the service received.
class ApiLessonTag : public ApiFixture {
protected:
    void SetUp() override {
        ApiFixture::SetUp();
        // The session's lesson differs from the one the caller passes.
        core()->m_courseInfo.lessonId = 1;
        core()->m_courseInfo.classId = 2;
        core()->m_courseInfo.prodId = "session-prod";
        course.lessonId = 778899;
        course.classId = 4455;
        course.prodId = QString::fromUtf8("prod-甲");
        picture = KtVoTest::tempRoot() + "/mark.png";
        QByteArray bytes(150 * 1024, '\0');
        // Random bytes over 150 KiB bring in zeros, line breaks and hyphens, so the upload has to
        // be binary-clean. The content differs from run to run.
        for (char& c : bytes) c = char(QRandomGenerator::global()->bounded(256));
        // The length is given explicitly, and eight bytes replace eight, so the size stays at
        // 153600.
        bytes.replace(0, 8, QByteArray("\x89PNG\r\n\x1a\n", 8));
        pictureBytes = bytes;
        // The file object is closed, and its data flushed, when it goes out of scope at the end of
        // this function, before the test body uploads the picture.
        QFile f(picture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pictureBytes);
    }

    // The boundary of the Content-Type header and the parts of the logged request.
    bool form(const QJsonObject& request, QByteArray* boundary, QList<FormPart>* parts) {
        const QString type = HttpService::header(request, "Content-Type");
        const QString prefix = "multipart/form-data; boundary=";
        if (!type.startsWith(prefix)) {
            // Recorded by hand because the function returns a bool, and the ASSERT macros need a
            // function returning void.
            ADD_FAILURE() << type.toStdString();
            return false;
        }
        *boundary = type.mid(prefix.size()).toLatin1();
        // Taken from the base64 member, since the picture's bytes would not survive as text.
        const QByteArray body = QByteArray::fromBase64(request["body_b64"].toString().toLatin1());
        const bool ok = splitForm(body, *boundary, parts);
        EXPECT_TRUE(ok) << body.left(400).toStdString();
        return ok;
    }

    CourseInfo course;
    QString picture;
    QByteArray pictureBytes;
};

TEST_F(ApiLessonTag, FormParts) {
    struct Row {
        int progress;
        bool progressPart;
    };
    // 0 is a real progress and must be sent; negative values mean that the part is left out.
    const Row rows[] = {{123456, true}, {0, true}, {-1, false}, {-7, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.progress);
        ASSERT_TRUE(service.reset());
        SignalRecorder<bool, QString, QString> finished(api.get(),
                                                        &CKtNetworkRequest::sigAddTagFinished);
        ASSERT_TRUE(api->addTag(picture, course, row.progress));
        ASSERT_TRUE(HttpService::waitUntil([&] { return finished.count() == 1; }, 10000));
        EXPECT_EQ(std::get<2>(finished.calls.at(0)), picture);

        const QJsonObject r = onlyRequest();
        EXPECT_EQ(r["method"].toString(), "POST");
        EXPECT_EQ(r["path"].toString(), kTagPath);
        const auto items = queryPairs(r);
        ASSERT_EQ(items.size(), 1);
        // The token travels in the query. The exact list of parts below shows that the form does
        // not repeat it.
        EXPECT_EQ(items.at(0), qMakePair(QString("access_token"), QString(kToken)));

        QByteArray boundary;
        QList<FormPart> parts;
        ASSERT_TRUE(form(r, &boundary, &parts));
        // Eight hyphens and a braceless UUID.
        EXPECT_EQ(boundary.size(), 44) << boundary.toStdString();
        EXPECT_TRUE(boundary.startsWith("--------"));
        EXPECT_FALSE(boundary.contains('{') || boundary.contains('}'));

        // Parts are compared by position, so their order is fixed here: six without progress,
        // seven with it. The time stamp has an empty placeholder because it is checked against the
        // clock.
        QList<QPair<QByteArray, QByteArray>> expected = {
            {"form-data; name=\"userId\"", "12345"},
            {"form-data; name=\"lessonId\"", "778899"},
            {"form-data; name=\"classId\"", "4455"},
            {"form-data; name=\"prodId\"", QString::fromUtf8("prod-甲").toUtf8()},
            {"form-data; name=\"ts\"", QByteArray()},
        };
        if (row.progressPart)
            expected.append({"form-data; name=\"progress\"", QByteArray::number(row.progress)});
        // The file part goes last under a fixed name, although the file on disk is called
        // mark.png.
        expected.append({"form-data; name=\"file\";filename=\"image.png\"", pictureBytes});
        ASSERT_EQ(parts.size(), expected.size());
        for (int i = 0; i < parts.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(parts.at(i).header("Content-Disposition"), expected.at(i).first);
            if (expected.at(i).first.contains("\"ts\"")) {
                // Milliseconds, not seconds.
                const qint64 ts = parts.at(i).body.toLongLong();
                const qint64 now = QDateTime::currentMSecsSinceEpoch();
                // The present is read after the upload, so the stamp cannot lie ahead of it. A
                // value in seconds would be about a thousand times too small and miss the window
                // of 30000.
                EXPECT_TRUE(ts > now - 30000 && ts <= now) << parts.at(i).body.toStdString();
                continue;
            }
            // Compared as a bool so that a mismatch does not print the whole picture.
            EXPECT_TRUE(parts.at(i).body == expected.at(i).second) << "part " << i << " differs";
        }
        EXPECT_EQ(parts.last().header("Content-Type"), "image/png");
    }
}

// Both uploads are started before either is waited for. Which one arrives first does not matter,
// as only the boundaries are compared.
TEST_F(ApiLessonTag, EachUploadHasItsOwnBoundary) {
    SignalRecorder<bool, QString, QString> finished(api.get(),
                                                    &CKtNetworkRequest::sigAddTagFinished);
    ASSERT_TRUE(api->addTag(picture, course, 1));
    ASSERT_TRUE(api->addTag(picture, course, 2));
    ASSERT_TRUE(HttpService::waitUntil([&] { return finished.count() == 2; }, 10000));
    const QJsonArray all = service.requests();
    ASSERT_EQ(all.size(), 2);
    QByteArray a, b;
    QList<FormPart> pa, pb;
    ASSERT_TRUE(form(all.at(0).toObject(), &a, &pa));
    ASSERT_TRUE(form(all.at(1).toObject(), &b, &pb));
    EXPECT_NE(a, b);
}

// A file that cannot be opened is reported by the return value and a log line. No signal follows,
// so a caller must not wait for one after false.
TEST_F(ApiLessonTag, UnreadableFileSendsNothing) {
    LogCapture log;
    SignalRecorder<bool, QString, QString> finished(api.get(),
                                                    &CKtNetworkRequest::sigAddTagFinished);
    EXPECT_FALSE(api->addTag(KtVoTest::tempRoot() + "/missing.png", course, 0));
    EXPECT_FALSE(api->addTag(KtVoTest::tempRoot(), course, 0));  // a folder
    EXPECT_EQ(log.all().filter("add mark error: open file failed").size(), 2)
        << log.text().toStdString();
    // Leaves time for a stray request to arrive before the count of zero is trusted.
    settle(200);
    EXPECT_EQ(service.requests().size(), 0);
    EXPECT_EQ(finished.count(), 0);
}

TEST_F(ApiLessonTag, OutcomeReachesTheSignal) {
    struct Row {
        const char* what;
        HttpReply reply;
        bool ok;
        QString message;
        // Whether the signal carries the picture's path. A refusal by the server still does; a
        // closed connection gives an empty path and an empty message.
        bool path;
    };
    const Row rows[] = {
        {"accepted", HttpReply(200).json(QJsonObject{{"code", "0"}, {"message", "done"}}), true,
         "done", true},
        {"refused", HttpReply(200).json(QJsonObject{{"code", "1"}, {"message", "x"}}), false, "x",
         true},
        {"connection closed", HttpReply(200).close("before_reply"), false, "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(service.reset());
        service.addRule(HttpMatch().path(kTagPath), row.reply);
        SignalRecorder<bool, QString, QString> finished(api.get(),
                                                        &CKtNetworkRequest::sigAddTagFinished);
        ASSERT_TRUE(api->addTag(picture, course, 5));
        ASSERT_TRUE(HttpService::waitUntil([&] { return finished.count() == 1; }, 10000));
        settle(50);
        ASSERT_EQ(finished.count(), 1);
        EXPECT_EQ(std::get<0>(finished.calls.at(0)), row.ok);
        EXPECT_EQ(std::get<1>(finished.calls.at(0)), row.message);
        EXPECT_EQ(std::get<2>(finished.calls.at(0)), row.path ? picture : QString());
    }
}

TEST_F(ApiLessonTag, FileIsReleasedWithTheReply) {
    // The reply is held back so that the upload is still in flight while its objects are
    // inspected. Without the hold they could be gone already.
    ASSERT_TRUE(service.addRule(HttpMatch().path(kTagPath),
                                HttpReply(200).json(QJsonObject{{"code", "0"}}).hold(20000)));
    SignalRecorder<bool, QString, QString> finished(api.get(),
                                                    &CKtNetworkRequest::sigAddTagFinished);
    ASSERT_TRUE(api->addTag(picture, course, 5));
    ASSERT_TRUE(service.waitForRequests(1));
    // While the upload waits for its answer, the open file belongs to the reply
    // through its form.
    QNetworkAccessManager* manager = api->networkAccessManager();
    // A reply is a direct child of its manager, whereas the file sits deeper, so the search for it
    // below is recursive.
    const auto replies = manager->findChildren<QNetworkReply*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(replies.size(), 1);
    const auto files = replies.at(0)->findChildren<QFile*>();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files.at(0)->fileName(), picture);
    // Turns null when the file object is destroyed, which lets the test check for deletion without
    // touching a dangling pointer.
    const QPointer<QFile> file(files.at(0));
    EXPECT_EQ(descriptorsOn(picture), 1);

    ASSERT_TRUE(service.release());
    ASSERT_TRUE(HttpService::waitUntil([&] { return finished.count() == 1; }, 10000));
    EXPECT_TRUE(std::get<0>(finished.calls.at(0)));
    // The reply, its form and the open file go once the answer was handled.
    settle(100);
    EXPECT_TRUE(file.isNull());
    // The picture still exists on disk, as the count requires, so zero means that the descriptor
    // was closed.
    EXPECT_EQ(descriptorsOn(picture), 0);
    // Looks below the manager as a whole, so a file or reply left behind under another parent
    // there would be found too.
    EXPECT_TRUE(manager->findChildren<QFile*>().isEmpty());
    EXPECT_TRUE(manager->findChildren<QNetworkReply*>().isEmpty());
}

}  // namespace
