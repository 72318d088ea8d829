// Checkpointed multipart uploads against the loopback server. The server pages
// part lists two at a time here, so every resume reads several pages.
#include "ossfixture.h"

#include "osscheckpoint.h"

#include "ktvotest.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <iostream>
#include <set>
#include <thread>

#include <unistd.h>

using namespace KtVoOssTest;
using KtVoOss::OssClient;
using KtVoOss::UploadObjectRequest;

namespace {

// Runs ResumableUploadObject against the test server and judges each run from two sides: the
// outcome the client returns, and what the server logged, listed and stored. The resume tests
// share one path: a first run is stopped by an injected refusal or a kill, the checkpoint, server
// or source may then be altered, and a second run with the same key, path and checkpoint folder
// has to finish the job. A request count taken between the runs (`mark`) separates their log
// entries, so it must be read after the first run and before the second. Injected faults stay with
// the server until used up or cleared, which is why the looping tests clear them before each row.
constexpr std::uint64_t kPart = 256 * 1024;
// 8 * 262144 + 5 = 2097157 bytes. The 5-byte tail makes the last part shorter than the rest, so a
// client that assumed equal part sizes would fail here.
constexpr std::size_t kNineParts = 8 * kPart + 5;  // 9 parts, the last one of 5 bytes

// Merges the parts of all open uploads in the reply into one set. With two uploads open for a key
// the result is their union, and with none it is empty.
std::set<int> partsOf(const QJsonArray& uploadsReply) {
    std::set<int> out;
    for (const QJsonValue& u : uploadsReply)
        for (const QJsonValue& p : u.toObject().value("parts").toArray())
            out.insert(p.toObject().value("n").toInt());
    return out;
}

// Both ends are included, and `to` below `from` gives the empty set: interruptedRun with failAt 1
// would expect range(1, 0), no parts at all.
std::set<int> range(int from, int to) {
    std::set<int> out;
    for (int n = from; n <= to; ++n) out.insert(n);
    return out;
}

// A plain integer fits into a std::atomic, which the progress callbacks need to share a time
// between threads. The steady clock does not jump when the system time is set, so differences stay
// meaningful.
std::int64_t steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// For failure messages; the trailing space is left in.
std::string describe(const std::set<int>& s) {
    std::string out;
    for (int n : s) out += std::to_string(n) + " ";
    return out;
}

}  // namespace

class OssResume : public OssFixture {
public:
    // interruptedRun(…, 4) leaves three parts, which take two pages. A client that read just the
    // first page would not see part 3 and would send it again.
    int pageSize() const override { return 2; }

    // Two calls with the same path and key describe the same upload, which is what lets a second
    // run find the first one's checkpoint. The default of one thread sends the parts in order, and
    // interruptedRun depends on that.
    UploadObjectRequest request(const std::string& path, const std::string& key = "video.flv",
                                std::uint64_t partSize = kPart, int threads = 1) const {
        UploadObjectRequest r(kBucket, key, path, checkpointDir());
        r.setPartSize(partSize);
        r.setThreadNum(threads);
        return r;
    }

    // Parts the server stored (status 200) in log entries from `from` on.
    std::set<int> partsSent(std::size_t from, std::int64_t* bytes = nullptr) const {
        std::set<int> out;
        auto log = requests();
        // `from` is an earlier requests().size(), so the entries before it belong to earlier runs
        // and are passed over.
        for (std::size_t i = from; i < log.size(); ++i) {
            // Refused attempts are left out, so a part that failed once and then went through
            // counts as sent once.
            if (log[i].value("op").toString() != "part" || log[i].value("status").toInt() != 200)
                continue;
            out.insert(log[i].value("part").toInt());
            // Adds to the caller's value without resetting it, so the caller must start it at 0. A
            // part stored twice adds its bytes twice although the set holds it once, so comparing
            // the bytes also reveals repeated sends.
            if (bytes) *bytes += static_cast<std::int64_t>(log[i].value("bodyBytes").toDouble());
        }
        return out;
    }

    // Counts requests whatever their status, so refused ones and their retries are included,
    // unlike in partsSent.
    int countOp(const QString& op, std::size_t from = 0) const {
        int n = 0;
        auto log = requests();
        for (std::size_t i = from; i < log.size(); ++i)
            n += log[i].value("op").toString() == op ? 1 : 0;
        return n;
    }

    // A run that stops with a refused part `failAt` (one thread: parts before it are in).
    void interruptedRun(OssClient& client, const std::string& path, int failAt) {
        // The fault hits one request and is then used up. The run must still fail, so this also
        // shows that a 403 is not retried: a second attempt would have gone through.
        ASSERT_TRUE(fault(
            QString(R"({"kind":"fail","op":"part","part":%1,"status":403,"code":"AccessDenied"})")
                .arg(failAt)));
        auto outcome = client.ResumableUploadObject(request(path));
        ASSERT_FALSE(outcome.isSuccess());
        EXPECT_EQ(outcome.error().code(), "AccessDenied");
        // The checkpoint has to survive the failure, since the resume starts from it. The ASSERT
        // macros use a bare return, so this helper must stay void.
        ASSERT_EQ(checkpointFiles().size(), 1u);
        // With failAt 4 the server holds parts 1, 2 and 3. With more threads, later parts could
        // already be in and the set would not be predictable.
        EXPECT_EQ(partsOf(uploads("video.flv")), range(1, failAt - 1));
    }

    // Takes the first file in the folder, so it suits tests with a single upload, where
    // interruptedRun has just checked that there is exactly one. Without a file it returns an
    // empty string.
    std::string checkpointPath() const {
        auto files = checkpointFiles();
        return files.empty() ? std::string() : checkpointDir() + "/" + files.front();
    }

    // A finished upload must match the source by MD5 and leave nothing behind, neither a
    // checkpoint nor an open upload. The checkpoint test looks at the whole folder, so another
    // unfinished upload with a checkpoint there would make it fail. The source is hashed now, so
    // it must not have changed since the upload.
    void expectStored(const std::string& key, const std::string& path) {
        QJsonObject stored = object(key);
        EXPECT_TRUE(stored.value("exists").toBool()) << key;
        EXPECT_EQ(stored.value("md5").toString().toStdString(), fileMd5(path)) << key;
        EXPECT_TRUE(checkpointFiles().empty());
        EXPECT_TRUE(uploads(key).isEmpty()) << "uploads left on the server";
    }
};

// The sizes cover the edges of the split into parts: nothing, less than a part, exactly one part,
// and six full parts with a 7-byte tail.
TEST_F(OssResume, FreshUploadsStoreTheFile) {
    auto client = makeClient();
    struct Row {
        const char* key;
        std::size_t size;
        int threads;
    } rows[] = {{"empty.bin", 0, 1},
                {"one-byte.bin", 1, 3},
                {"one-part.bin", kPart, 3},
                {"seven-parts.bin", 6 * kPart + 7, 4}};
    for (const Row& r : rows) {
        const std::string path = makeFile(r.key, r.size, static_cast<unsigned>(r.size + 1));
        auto req = request(path, r.key, kPart, r.threads);
        ProgressRecord progress;
        std::vector<std::string> filesDuringUpload;
        KtVoOss::TransferProgress tp = progress.handler();
        // tp.handler is replaced below, so the recorder's handler is copied first and captured by
        // value. The wrapper calls it on each tick, and the record stays complete.
        auto inner = tp.handler;
        tp.handler = [&, inner](std::size_t inc, std::int64_t done, std::int64_t total, void* ud) {
            // Looks while bytes are still outstanding, because the checkpoint is removed once the
            // upload is complete. The first non-empty listing is kept.
            if (filesDuringUpload.empty() && done < total) filesDuringUpload = checkpointFiles();
            inner(inc, done, total, ud);
        };
        req.setTransferProgress(tp);
        auto outcome = client->ResumableUploadObject(req);
        ASSERT_TRUE(outcome.isSuccess())
            << r.key << ": " << outcome.error().code() << " " << outcome.error().message();
        EXPECT_TRUE(outcome.result().crcChecked()) << r.key;
        expectStored(r.key, path);
        // An empty file produces no progress tick at all. The loop must move on here, because
        // back() on the empty list below would be undefined.
        if (r.size == 0) {
            EXPECT_TRUE(progress.transferred.empty());
            continue;
        }
        EXPECT_TRUE(progress.monotonic) << r.key;
        EXPECT_EQ(progress.total, static_cast<std::int64_t>(r.size)) << r.key;
        EXPECT_EQ(progress.transferred.back(), progress.total) << r.key;
        // The increments must add up to the size as well. Bytes reported twice, or left out, would
        // show here even if the running total ended correctly.
        EXPECT_EQ(progress.incrementSum, progress.total) << r.key;
        // The full size is reported exactly once, so a caller may take that tick as the end of the
        // transfer.
        EXPECT_EQ(
            std::count(progress.transferred.begin(), progress.transferred.end(), progress.total),
            1);
        // One checkpoint file while the upload runs, and not one the uploader would take for its
        // ".ini".
        if (r.size == 1) continue;  // a single byte is only reported once it is complete
        ASSERT_EQ(filesDuringUpload.size(), 1u) << r.key;
        // Compared in lower case, so that ".INI" is refused too.
        EXPECT_NE(QString::fromStdString(filesDuringUpload[0]).right(4).toLower(), ".ini");
    }
}

// Passes both the source and the checkpoint folder as wide strings, with a folder name outside
// ASCII. filePath() has to give back the same UTF-8 bytes, or the file could not be opened. The
// size is an exact multiple of the part size, so there is no short last part.
TEST_F(OssResume, WideStringPaths) {
    const std::string path =
        makeFile("\xE5\xBD\x95\xE5\x83\x8F/2023-05-01_10-00-00.flv", 3 * kPart);
    UploadObjectRequest req(kBucket, "wide.flv", QString::fromStdString(path).toStdWString(),
                            QString::fromStdString(checkpointDir()).toStdWString());
    req.setPartSize(kPart);
    EXPECT_EQ(req.filePath(), path);
    auto outcome = makeClient()->ResumableUploadObject(req);
    ASSERT_TRUE(outcome.isSuccess()) << outcome.error().code() << " " << outcome.error().message();
    expectStored("wide.flv", path);
}

TEST_F(OssResume, ResumeSendsOnlyWhatTheServerLacks) {
    auto client = makeClient();
    const std::string path = makeFile("video.flv", kNineParts);
    interruptedRun(*client, path, 4);
    // Taken after the interrupted run, so that its parts 1 to 3 and the refused part 4 are not
    // counted as sent by the resume.
    const std::size_t mark = requests().size();
    ProgressRecord progress;
    auto req = request(path);
    req.setTransferProgress(progress.handler());
    auto outcome = client->ResumableUploadObject(req);
    ASSERT_TRUE(outcome.isSuccess()) << outcome.error().code();
    EXPECT_EQ(partsSent(mark), range(4, 9));
    // Counted over both runs: the single initiate is the first run's, so the resume went on with
    // the same upload ID.
    EXPECT_EQ(countOp("initiate"), 1);
    EXPECT_GE(countOp("list", mark), 2);  // three parts at two a page
    expectStored("video.flv", path);
    // Progress starts from what was already there.
    ASSERT_FALSE(progress.transferred.empty());
    // The first tick already stands at 3 * 262144 = 786432 bytes, the three parts kept from the
    // first run. A progress bar therefore does not fall back to zero on a resume.
    EXPECT_EQ(progress.transferred.front(), static_cast<std::int64_t>(3 * kPart));
    EXPECT_TRUE(progress.monotonic);
    EXPECT_EQ(progress.transferred.back(), static_cast<std::int64_t>(kNineParts));
}

// The checkpoint and the server disagree in each row, and the parts sent must follow the server's
// list checked against the file. expectSent covers the second run alone, while initiates counts
// both runs.
TEST_F(OssResume, TheServersPartListDecides) {
    struct Row {
        const char* what;
        std::function<void(OssResume&)> damage;
        std::set<int> expectSent;
        int initiates;
    } rows[] = {
        {"part lost by the server",
         [](OssResume& t) {
             // The checkpoint still lists part 2, so a client that relied on it would complete the
             // upload with a hole. Part 2 has to go again along with 4 to 9.
             t.command(R"({"cmd":"losePart","bucket":"test-bucket","key":"video.flv","part":2})");
         },
         {2, 4, 5, 6, 7, 8, 9},
         1},
        {"part the checkpoint missed",
         [](OssResume& t) {
             KtVoOss::Internal::Checkpoint cp;
             std::string why;
             ASSERT_EQ(KtVoOss::Internal::loadCheckpoint(t.checkpointPath(), cp, why),
                       KtVoOss::Internal::CheckpointLoad::Loaded);
             // Part 3 is on the server but no longer in the checkpoint. It must be found through
             // the part list and not be sent again.
             cp.parts.erase(3);
             // Saving through saveCheckpoint writes a matching checksum, so the altered file still
             // loads. The resume then meets a valid checkpoint with wrong contents, not a damaged
             // one.
             ASSERT_TRUE(KtVoOss::Internal::saveCheckpoint(t.checkpointPath(), cp, why));
         },
         range(4, 9), 1},
        {"checkpoint with a wrong MD5",
         [](OssResume& t) {
             KtVoOss::Internal::Checkpoint cp;
             std::string why;
             ASSERT_EQ(KtVoOss::Internal::loadCheckpoint(t.checkpointPath(), cp, why),
                       KtVoOss::Internal::CheckpointLoad::Loaded);
             cp.parts[1].md5Hex = "00000000000000000000000000000000";
             ASSERT_TRUE(KtVoOss::Internal::saveCheckpoint(t.checkpointPath(), cp, why));
         },
         range(4, 9), 1},  // the server's part still matches the file
        {"upload unknown to the server",
         [](OssResume& t) {
             // The upload ID in the checkpoint leads nowhere now, so a second initiate is needed
             // and all nine parts go again.
             t.command(R"({"cmd":"forget","bucket":"test-bucket","key":"video.flv"})");
         },
         range(1, 9), 2},
    };
    for (Row& r : rows) {
        SCOPED_TRACE(r.what);
        command(R"({"cmd":"clearFaults"})");
        // Taken before the interrupted run, so that its initiate is included: 1 means the upload
        // was continued, 2 that a new one was begun.
        const std::size_t start = requests().size();
        auto client = makeClient();
        const std::string path = makeFile("video.flv", kNineParts, 5);
        interruptedRun(*client, path, 4);
        r.damage(*this);
        const std::size_t mark = requests().size();
        auto outcome = client->ResumableUploadObject(request(path));
        ASSERT_TRUE(outcome.isSuccess()) << outcome.error().code();
        EXPECT_EQ(partsSent(mark), r.expectSent) << describe(partsSent(mark));
        EXPECT_EQ(countOp("initiate", start), r.initiates);
        expectStored("video.flv", path);
    }
}

// The checkpoint cannot be used in any of these rows, so the client must begin a new upload. It
// also has to abort the old one, whose stored parts would otherwise stay on the server.
TEST_F(OssResume, UnusableCheckpointAbortsAndStartsAnew) {
    struct Row {
        const char* what;
        std::function<void(OssResume&, const std::string& path)> damage;
        std::uint64_t partSize;
    } rows[] = {
        {"source changed",
         [](OssResume& t, const std::string& path) {
             // The size stays the same, so the modification time has to tell the versions apart.
             // The pause keeps the two writes from falling into the same time step of the file
             // system.
             QThread::msleep(20);
             t.makeFile("video.flv", kNineParts, 99);  // same size, new content and time
             (void)path;
         },
         kPart},
        {"checkpoint byte flipped",
         [](OssResume& t, const std::string&) {
             std::fstream f(t.checkpointPath(), std::ios::in | std::ios::out | std::ios::binary);
             // Overwrites one byte in place. The length stays the same, so the damage has to be
             // found from the contents.
             f.seekp(60);
             f.put('#');
         },
         kPart},
        {"checkpoint truncated",
         [](OssResume& t, const std::string&) {
             QFile f(QString::fromStdString(t.checkpointPath()));
             f.resize(f.size() - 20);  // the checksum line is cut
         },
         kPart},
        {"other part size", [](OssResume&, const std::string&) {}, 2 * kPart},
    };
    for (Row& r : rows) {
        SCOPED_TRACE(r.what);
        command(R"({"cmd":"clearFaults"})");
        auto client = makeClient();
        const std::string path = makeFile("video.flv", kNineParts, 5);
        interruptedRun(*client, path, 4);
        // Must be read before the second run, which is expected to leave no upload open for this
        // key.
        const QString oldUpload = uploads("video.flv").at(0).toObject().value("id").toString();
        r.damage(*this, path);
        const std::size_t mark = requests().size();
        auto outcome = client->ResumableUploadObject(request(path, "video.flv", r.partSize));
        ASSERT_TRUE(outcome.isSuccess()) << outcome.error().code();
        bool aborted = false;
        auto log = requests();
        // An abort counts only for the old upload's ID and with a 204 reply, so neither a refused
        // abort nor one for the new upload satisfies the check.
        for (std::size_t i = mark; i < log.size(); ++i)
            aborted = aborted ||
                      (log[i].value("op") == "abort" && log[i].value("uploadId") == oldUpload &&
                       log[i].value("status").toInt() == 204);
        EXPECT_TRUE(aborted) << "old upload not aborted";
        EXPECT_EQ(countOp("initiate", mark), 1);
        // 2097157 bytes make nine parts of 262144, or four of 524288 and a fifth of 5 bytes.
        EXPECT_EQ(partsSent(mark).size(), r.partSize == kPart ? 9u : 5u);
        expectStored("video.flv", path);
    }
}

// Names in the checkpoint folder may have been put there by someone else: a
// link in the checkpoint's place or in its temporary one is never followed.
TEST_F(OssResume, CheckpointLinksAreNotFollowed) {
    auto client = makeClient();
    const std::string path = makeFile("video.flv", kNineParts, 5);
    // Builds the name the way the uploader does, from bucket, key and the absolute, normalized
    // source path. If the two differed, the links would lie unused and the test would prove
    // nothing.
    const std::string checkpoint =
        checkpointDir() + "/" +
        KtVoOss::Internal::checkpointFileName(
            kBucket, "video.flv", std::filesystem::absolute(path).lexically_normal().string());
    const std::string victim = (KtVoTest::tempRoot() + "/victim.txt").toStdString();
    // No upload has run yet, so the folder may not exist, and symlink() does not create it.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(checkpointDir())));
    // The second round needs the folder empty again, which expectStored has checked at the end of
    // the first.
    for (const std::string& link : {checkpoint, checkpoint + ".tmp"}) {
        SCOPED_TRACE(link);
        std::ofstream(victim, std::ios::binary | std::ios::trunc) << "victim";
        ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0);
        auto outcome = client->ResumableUploadObject(request(path));
        ASSERT_TRUE(outcome.isSuccess())
            << outcome.error().code() << " " << outcome.error().message();
        expectStored("video.flv", path);
        // Writing through the link would have replaced this text, and deleting the target would
        // leave nothing to read.
        std::ifstream in(victim, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
                  "victim");
        EXPECT_FALSE(QFileInfo(QString::fromStdString(link)).isSymLink());
    }
}

// A part whose content arrived altered ends the upload instead of being retried. The checkpoint
// goes too, so the next attempt cannot build on the bad part; after a refusal, as in
// interruptedRun, it is kept.
TEST_F(OssResume, CorruptedPartFailsAndDropsTheCheckpoint) {
    auto client = makeClient();
    const std::string path = makeFile("video.flv", kNineParts);
    ASSERT_TRUE(fault(R"({"kind":"corrupt","op":"part","part":3})"));
    auto outcome = client->ResumableUploadObject(request(path, "video.flv", kPart, 3));
    ASSERT_FALSE(outcome.isSuccess());
    EXPECT_EQ(outcome.error().code(), "CrcMismatch");
    // The error carries the server's request ID, so the mismatch can be looked up on the server's
    // side.
    EXPECT_FALSE(outcome.error().requestId().empty());
    EXPECT_TRUE(checkpointFiles().empty());
}

TEST_F(OssResume, RetriesAreBoundedPerPart) {
    auto client = makeClient();
    const std::string path = makeFile("video.flv", kNineParts);
    // Three faults that each strike once, on different requests: a 503 reply, a connection dropped
    // after 100000 of a part's 262144 bytes, and a 500 on the final complete. One retry each is
    // enough, so the upload succeeds.
    ASSERT_TRUE(
        fault(R"({"kind":"fail","op":"part","part":2,"status":503,"code":"ServiceUnavailable"})"));
    ASSERT_TRUE(fault(R"({"kind":"drop","op":"part","part":3,"afterBytes":100000})"));
    ASSERT_TRUE(fault(R"({"kind":"fail","op":"complete","status":500})"));
    auto outcome = client->ResumableUploadObject(request(path, "video.flv", kPart, 2));
    ASSERT_TRUE(outcome.isSuccess()) << outcome.error().code();
    expectStored("video.flv", path);
    int part2 = 0;
    for (const QJsonObject& r : requests())
        part2 += r.value("op") == "part" && r.value("part") == 2 ? 1 : 0;
    // The refused attempt and the one that went through.
    EXPECT_EQ(part2, 2);

    command(R"({"cmd":"clearFaults"})");
    // A count of -1 keeps the fault in force, so no retry of part 2 can succeed and the retry
    // limit has to end the run.
    ASSERT_TRUE(fault(
        R"({"kind":"fail","op":"part","part":2,"status":503,"code":"ServiceUnavailable","count":-1})"));
    const std::size_t mark = requests().size();
    outcome = client->ResumableUploadObject(request(path, "again.flv", kPart, 1));
    ASSERT_FALSE(outcome.isSuccess());
    EXPECT_EQ(outcome.error().code(), "ServiceUnavailable");
    EXPECT_EQ(outcome.error().httpStatus(), 503);
    part2 = 0;
    auto log = requests();
    for (std::size_t i = mark; i < log.size(); ++i)
        part2 += log[i].value("op") == "part" && log[i].value("part") == 2 ? 1 : 0;
    // The first attempt plus maxRetries further ones. The checkpoint stays, since a server that is
    // down for now is no reason to discard the stored parts.
    EXPECT_EQ(part2, config().maxRetries + 1);
    EXPECT_EQ(checkpointFiles().size(), 1u);
}

TEST_F(OssResume, DisableFailsAtOncePauseWaits) {
    auto client = makeClient();
    const std::string path = makeFile("video.flv", kNineParts);
    client->DisableRequest();
    auto outcome = client->ResumableUploadObject(request(path));
    EXPECT_EQ(outcome.error().code(), "RequestDisabled");
    // The switch is tested before anything goes out: the server has not seen a single request.
    EXPECT_TRUE(requests().empty());
    client->EnableRequest();

    // Disabled from the progress callback: the running transfers stop at their
    // next tick. The time counts from the first disable, not from the start
    // (the upload's own start, its connections and first part, is not the
    // stop's to answer for).
    auto req = request(path, "video.flv", kPart, 3);
    // Carries the state to a handler without captures, through userData. firstNs stays -1 until
    // the first tick, which the check after the upload relies on.
    struct Disabler {
        OssClient* client;
        std::atomic<std::int64_t> firstNs{-1};
    } disabler{client.get()};
    KtVoOss::TransferProgress tp;
    tp.userData = &disabler;
    tp.handler = [](std::size_t, std::int64_t, std::int64_t, void* ud) {
        auto* d = static_cast<Disabler*>(ud);
        std::int64_t none = -1;
        // Stores the time only while firstNs is still -1, so of the ticks from three threads the
        // first one counts. A failed exchange overwrites `none`, which is why it is set anew on
        // each call.
        d->firstNs.compare_exchange_strong(none, steadyNs());
        d->client->DisableRequest();
    };
    req.setTransferProgress(tp);
    outcome = client->ResumableUploadObject(req);
    // Without a tick firstNs would still be -1, and the elapsed time worked out below would mean
    // nothing.
    ASSERT_GE(disabler.firstNs.load(), 0) << "no progress tick came";
    // Nanoseconds divided by 1000000 are milliseconds, so the upload must have returned within
    // five seconds of the first disable.
    EXPECT_LT((steadyNs() - disabler.firstNs.load()) / 1000000, 5000);
    ASSERT_FALSE(outcome.isSuccess());
    EXPECT_EQ(outcome.error().code(), "RequestDisabled");
    // Being disabled is an interruption, not a failure of the upload: the checkpoint stays, and
    // the run further down resumes from it.
    EXPECT_EQ(checkpointFiles().size(), 1u);
    EXPECT_LT(partsOf(uploads("video.flv")).size(), 9u);

    // A handler that blocks for a while (a pause) holds up only its own transfer.
    client->EnableRequest();
    ProgressRecord progress;
    KtVoOss::TransferProgress paused = progress.handler();
    auto inner = paused.handler;
    std::atomic<bool> first{true};
    paused.handler = [&, inner](std::size_t inc, std::int64_t done, std::int64_t total, void* ud) {
        // exchange() returns true to one caller only, so a single tick sleeps while the other
        // threads carry on.
        if (first.exchange(false)) std::this_thread::sleep_for(std::chrono::milliseconds(300));
        inner(inc, done, total, ud);
    };
    req = request(path, "video.flv", kPart, 3);
    req.setTransferProgress(paused);
    outcome = client->ResumableUploadObject(req);
    ASSERT_TRUE(outcome.isSuccess()) << outcome.error().code();
    EXPECT_TRUE(progress.monotonic);
    EXPECT_EQ(progress.transferred.back(), static_cast<std::int64_t>(kNineParts));
    expectStored("video.flv", path);
}

// A source that grows during the upload could leave an object mixed from two versions. The client
// has to notice, report SourceChanged and remove both the upload and the checkpoint, so that no
// object appears.
TEST_F(OssResume, SourceChangedDuringTheUpload) {
    auto client = makeClient();
    const std::string path = makeFile("video.flv", kNineParts);
    auto req = request(path, "video.flv", kPart, 2);
    std::atomic<bool> touched{false};
    KtVoOss::TransferProgress tp;
    tp.handler = [&](std::size_t, std::int64_t, std::int64_t, void*) {
        // Ticks may come from both threads; the exchange lets one of them through, so exactly one
        // byte is appended and the file grows from 2097157 to 2097158 bytes.
        if (touched.exchange(true)) return;
        std::ofstream(path, std::ios::binary | std::ios::app) << 'x';
    };
    req.setTransferProgress(tp);
    auto outcome = client->ResumableUploadObject(req);
    ASSERT_FALSE(outcome.isSuccess());
    EXPECT_EQ(outcome.error().code(), "SourceChanged");
    EXPECT_TRUE(checkpointFiles().empty());
    EXPECT_TRUE(uploads("video.flv").isEmpty());
    EXPECT_FALSE(object("video.flv").value("exists").toBool());
}

// Two uploads at once on one client (the TSan stage runs this one).
TEST_F(OssResume, TwoUploadsAtOnce) {
    auto client = makeClient();
    // The uploads differ in key, content, part count (13 and 11) and checkpoint folder; what they
    // share is the client.
    const std::string a = makeFile("a.flv", 12 * kPart + 11, 1);
    const std::string b = makeFile("b.flv", 10 * kPart + 3, 2);
    KtVoOss::PutObjectOutcome outA, outB;
    ProgressRecord progA, progB;
    std::thread ta([&] {
        UploadObjectRequest r(kBucket, "a.flv", a, checkpointDir() + "-a");
        r.setPartSize(kPart);
        r.setThreadNum(3);
        r.setTransferProgress(progA.handler());
        outA = client->ResumableUploadObject(r);
    });
    std::thread tb([&] {
        UploadObjectRequest r(kBucket, "b.flv", b, checkpointDir() + "-b");
        r.setPartSize(kPart);
        r.setThreadNum(3);
        r.setTransferProgress(progB.handler());
        outB = client->ResumableUploadObject(r);
    });
    // Both threads are joined before any ASSERT. The outcomes and records may be read only then,
    // and a return with a thread still joinable would end the process.
    ta.join();
    tb.join();
    ASSERT_TRUE(outA.isSuccess()) << outA.error().code();
    ASSERT_TRUE(outB.isSuccess()) << outB.error().code();
    EXPECT_EQ(object("a.flv").value("md5").toString().toStdString(), fileMd5(a));
    EXPECT_EQ(object("b.flv").value("md5").toString().toStdString(), fileMd5(b));
    EXPECT_TRUE(progA.monotonic && progB.monotonic);
}

// ---- A client killed in the middle of an upload ------------------------------

namespace {
constexpr std::uint64_t kBigPart = 2u << 20;
// 12 * 2097152 + 1234 = 25167058 bytes. The parts are larger than kPart and there are more of
// them, which gives the parent time to stop the child midway.
constexpr std::size_t kKillFileSize = 12 * kBigPart + 1234;  // 13 parts
}  // namespace

// Runs in the child process that the next test starts. The DISABLED_ prefix keeps it out of normal
// runs, and the role check skips it when someone runs the disabled tests by hand. It is a plain
// TEST because it talks to the parent's server, whose address and certificate come through the
// environment.
TEST(OssResumeChild, DISABLED_UploadUntilKilled) {
    if (KtVoTest::childRole() != "upload") GTEST_SKIP();
    KtVoOss::InitializeSdk();
    KtVoOss::ClientConfiguration cfg;
    cfg.caFile = qEnvironmentVariable("KTVO_OSS_CA").toStdString();
    OssClient client(qEnvironmentVariable("KTVO_OSS_ENDPOINT").toStdString(), kKeyId, kSecret,
                     kToken, cfg);
    UploadObjectRequest req(kBucket, "killed.flv",
                            qEnvironmentVariable("KTVO_OSS_FILE").toStdString(),
                            qEnvironmentVariable("KTVO_OSS_CHECKPOINTS").toStdString());
    req.setPartSize(kBigPart);
    // Five threads mean at most five parts in flight at the kill, the bound the parent uses for
    // parts sent again.
    req.setThreadNum(5);
    client.ResumableUploadObject(req);  // the parent kills this process before it returns
    KtVoOss::ShutdownSdk();
}

TEST_F(OssResume, KilledClientResumesWithWhatTheServerLacks) {
    const std::string path = makeFile("killed.flv", kKillFileSize, 11);
    // Slow replies, so that the kill lands with parts stored, parts in flight and
    // parts stored whose reply the client never saw.
    ASSERT_TRUE(fault(R"({"kind":"delay","op":"part","ms":150,"count":-1})"));

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KTVO_TEST_CHILD", "upload");
    env.insert("KTVO_TEST_KEEP_ROOT", KtVoTest::tempRoot());
    env.insert("KTVO_OSS_ENDPOINT", QString::fromStdString(m_server.endpoint()));
    env.insert("KTVO_OSS_CA", QString::fromStdString(m_server.pki().caCert));
    env.insert("KTVO_OSS_FILE", QString::fromStdString(path));
    env.insert("KTVO_OSS_CHECKPOINTS", QString::fromStdString(checkpointDir()));
    child.setProcessEnvironment(env);
    // Starts this same test program again, limited to the child's test, which needs the second
    // flag because it is disabled.
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=OssResumeChild.DISABLED_UploadUntilKilled",
                 "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(child.waitForStarted(10000));
    QElapsedTimer timer;
    timer.start();
    // Waits for 7 of the 13 parts, so that some are stored and some are still to come. The time
    // limit and the look at the child's state keep the loop from running on if the upload stalls
    // or ends.
    while (partsOf(uploads("killed.flv")).size() < 7 && timer.elapsed() < 60000 &&
           child.state() == QProcess::Running)
        QThread::msleep(5);
    child.kill();  // SIGKILL
    ASSERT_TRUE(child.waitForFinished(10000));
    // QProcess reports a process ended by a signal as CrashExit. A normal exit would mean there
    // was nothing left to resume.
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << "the child finished before it was killed";
    // Parts whose bodies had all arrived are still being stored after the kill.
    ASSERT_TRUE(m_server.waitUntilIdle(30000)) << "the server is still busy with the killed client";
    // The delay has count -1 and would slow the resumed run as well.
    command(R"({"cmd":"clearFaults"})");

    // Read only once the server is idle. A part stored after this snapshot would be counted as
    // missing, and the comparison further down would fail.
    const std::set<int> onServer = partsOf(uploads("killed.flv"));
    const std::set<int> all = range(1, 13);
    ASSERT_FALSE(checkpointFiles().empty());
    KtVoOss::Internal::Checkpoint cp;
    std::string why;
    // The kill may land at any moment, even during a save, and the checkpoint must still load.
    ASSERT_EQ(KtVoOss::Internal::loadCheckpoint(checkpointPath(), cp, why),
              KtVoOss::Internal::CheckpointLoad::Loaded)
        << why;
    // A part may stand in the checkpoint only if the server has it. The reverse need not hold,
    // because a part can be stored while its reply is lost.
    for (const auto& p : cp.parts)
        EXPECT_TRUE(onServer.count(p.first)) << "checkpoint part " << p.first;
    std::set<int> startedBefore;
    for (const QJsonObject& r : requests())
        if (r.value("op") == "part") startedBefore.insert(r.value("part").toInt());

    const std::size_t mark = requests().size();
    auto client = makeClient();
    UploadObjectRequest req(kBucket, "killed.flv", path, checkpointDir());
    req.setPartSize(kBigPart);
    req.setThreadNum(5);
    ProgressRecord progress;
    req.setTransferProgress(progress.handler());
    QElapsedTimer resume;
    resume.start();
    auto outcome = client->ResumableUploadObject(req);
    ASSERT_TRUE(outcome.isSuccess()) << outcome.error().code() << " " << outcome.error().message();

    // partsSent adds to this value, so it has to start at 0.
    std::int64_t bytesSent = 0;
    const std::set<int> sent = partsSent(mark, &bytesSent);
    std::set<int> missing;
    for (int n : all)
        if (!onServer.count(n)) missing.insert(n);
    // Equality rules out both mistakes: a part left out, and a part sent although the server
    // already had it.
    EXPECT_EQ(sent, missing) << "sent " << describe(sent) << "; server had " << describe(onServer);
    std::int64_t missingBytes = 0;
    // Part 13 is the short one. If 12 and 13 were missing, this would give 2097152 + 1234 =
    // 2098386 bytes.
    for (int n : missing) missingBytes += n == 13 ? 1234 : static_cast<std::int64_t>(kBigPart);
    EXPECT_EQ(bytesSent, missingBytes);
    // Sent again: parts the first run had started but the server did not keep.
    int again = 0;
    for (int n : sent) again += startedBefore.count(n) ? 1 : 0;
    // One part for each of the child's five threads.
    EXPECT_LE(again, 5);
    std::cout << "[ killed ] server had " << onServer.size() << " of 13 parts (checkpoint "
              << cp.parts.size() << "), resumed run sent " << sent.size() << " (" << again
              << " started before the kill) in " << resume.elapsed() << " ms" << std::endl;
    EXPECT_TRUE(progress.monotonic);
    // The total includes the parts the killed run had stored, not just the bytes sent now.
    EXPECT_EQ(progress.transferred.back(), static_cast<std::int64_t>(kKillFileSize));
    expectStored("killed.flv", path);
}
