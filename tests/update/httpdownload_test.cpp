// The file download a home page offers: the remembered folder, the save
// dialog's start path and filter, a cancelled choice, a cut transfer, and the
// worker thread that ends with its transfer.
#include "httpdownload.h"
#include "logcapture.h"
#include "updatetest.h"

#include <QSettings>
#include <QStandardPaths>

#include <atomic>

using KtVoTest::HttpMatch;
using KtVoTest::HttpReply;
using namespace UpdateTest;

namespace {

struct DialogCall {
    QString caption;
    QString startPath;
    QString filter;
};

// Reads the settings file with an object of its own, so the checks see what was really stored and
// not what a download object remembers.
QString storedDir() {
    QSettings settings(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
    return settings.value("user_data/pdf_download_dir").toString();
}

// Starts the transfer as the home window does and waits until the object and
// its thread are gone.
bool runToEnd(CHttpDownload* download) {
    // The handler runs on the thread that destroys the object, hence the atomic. It shares
    // ownership of the flag, so the flag is still valid if the wait below gives up first.
    auto gone = std::make_shared<std::atomic<bool>>(false);
    // Connected before the start, because a quick transfer could otherwise be gone before anyone
    // listens.
    QObject::connect(download, &QObject::destroyed, [gone] { *gone = true; });
    // From here on the object belongs to its thread and is deleted there; callers must not use the
    // pointer after runToEnd().
    CHttpDownload::startOnThread(download);
    return KtVoTest::HttpService::waitUntil([&] { return gone->load(); }, 20000);
}

}  // namespace

class HttpFileDownload : public Fixture {
public:
    void TearDown() override {
        CHttpDownload::setSaveDialogForTests({});
        Fixture::TearDown();
    }
    QList<DialogCall> m_calls;
    QString m_answer;
    // Makes the save dialog return the given path without showing a window and notes the arguments
    // of each call. An empty path plays the user who cancels.
    void answerWith(const QString& path) {
        m_answer = path;
        CHttpDownload::setSaveDialogForTests(
            [this](const QString& c, const QString& s, const QString& f) {
                m_calls.append({c, s, f});
                return m_answer;
            });
    }
};

TEST_F(HttpFileDownload, RemembersTheFolderAndSavesTheFile) {
    const QByteArray pdf(64 * 1024, 'p');
    service().addRule(HttpMatch().path("/docs/notes.pdf"), HttpReply(200).body(pdf));
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString chosen = parentDir() + "/saved/lesson.pdf";
    QDir().mkpath(parentDir() + "/saved");
    answerWith(chosen);

    auto* first = new CHttpDownload({service().url("/docs/notes.pdf"), "pdf", "notes.pdf"});
    // The desktop is already stored as the folder before any dialog has opened.
    EXPECT_EQ(storedDir(), desktop);
    first->chooseSavePath();
    ASSERT_EQ(m_calls.size(), 1);
    EXPECT_EQ(m_calls.at(0).caption, "download");
    EXPECT_EQ(m_calls.at(0).startPath, desktop + "/notes.pdf");
    EXPECT_EQ(m_calls.at(0).filter, "*.pdf");
    // The choice is remembered as soon as the dialog returns, before the transfer starts, and as
    // the folder without the file name.
    EXPECT_EQ(storedDir(), parentDir() + "/saved");
    ASSERT_TRUE(runToEnd(first));
    EXPECT_EQ(readFile(chosen), pdf);

    // The next dialog opens where the last file went.
    auto* second = new CHttpDownload({service().url("/docs/sheet.docx"), "docx", "sheet.docx"});
    second->chooseSavePath();
    ASSERT_EQ(m_calls.size(), 2);
    EXPECT_EQ(m_calls.at(1).startPath, parentDir() + "/saved/sheet.docx");
    EXPECT_EQ(m_calls.at(1).filter, "*.docx");
    // This one was never handed to a thread, so the test still owns it.
    delete second;
}

TEST_F(HttpFileDownload, CancelledOrUnwritableSendsNothing) {
    // With a plain file in the place of a folder, "/plain/out.pdf" can't be opened for writing.
    ASSERT_TRUE(writeFile(parentDir() + "/plain", "a file where a folder is expected"));
    struct Row {
        const char* name;
        QString answer;
    };
    const Row rows[] = {{"cancelled", QString()}, {"unwritable", parentDir() + "/plain/out.pdf"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        answerWith(row.answer);
        // A new capture for each row keeps the first row's log line from satisfying the second.
        KtVoTest::LogCapture log;
        auto* download = new CHttpDownload({service().url("/docs/never.pdf"), "pdf", "never.pdf"});
        download->chooseSavePath();
        // The unwritable path is accepted at this point; the failure comes when the transfer tries
        // to open the file.
        EXPECT_EQ(download->savePath(), row.answer);
        // The thread ends although nothing was sent.
        ASSERT_TRUE(runToEnd(download));
        EXPECT_TRUE(log.contains("==pdf download open failed")) << log.text().toStdString();
        EXPECT_TRUE(service().requests().isEmpty());
    }
}

TEST_F(HttpFileDownload, CutTransferLeavesTheShorterFile) {
    const QByteArray pdf(256 * 1024, 'c');
    service().addRule(HttpMatch().path("/docs/cut.pdf"),
                      HttpReply(200).body(pdf).close("mid_body"));
    const QString chosen = parentDir() + "/cut.pdf";
    answerWith(chosen);
    KtVoTest::LogCapture log;
    auto* download = new CHttpDownload({service().url("/docs/cut.pdf"), "pdf", "cut.pdf"});
    download->chooseSavePath();
    ASSERT_TRUE(runToEnd(download));
    // What did arrive stays on disk; an error in the transfer doesn't remove the file.
    EXPECT_TRUE(QFileInfo::exists(chosen));
    EXPECT_LT(QFileInfo(chosen).size(), pdf.size());
    EXPECT_TRUE(log.contains("==pdf download error code :")) << log.text().toStdString();
}

// A page may only have a web address fetched: a local file or another scheme
// is neither offered in the dialog nor copied.
TEST_F(HttpFileDownload, OnlyWebAddressesAreFetched) {
    const QString local = parentDir() + "/secret.txt";
    ASSERT_TRUE(writeFile(local, "not for the page"));
    const QString chosen = parentDir() + "/copy.pdf";
    // The upper-case "FILE" checks that the scheme is compared without regard to case, and the
    // bare path that an address without a scheme is refused too.
    const QString rows[] = {"file://" + local, "FILE://" + local, local, "ftp://127.0.0.1:9/x.pdf",
                            "data:,copied", "qrc:/res/x.pdf"};
    for (const QString& url : rows) {
        SCOPED_TRACE(url.toStdString());
        m_calls.clear();
        answerWith(chosen);
        KtVoTest::LogCapture log;
        auto* download = new CHttpDownload({url, "pdf", "x.pdf"});
        download->chooseSavePath();
        EXPECT_TRUE(m_calls.isEmpty()) << "no dialog for a refused address";
        EXPECT_TRUE(download->savePath().isEmpty());
        // The worker refuses it too, should it get one.
        ASSERT_TRUE(runToEnd(download));
        EXPECT_FALSE(QFileInfo::exists(chosen));
        EXPECT_TRUE(log.contains("refused")) << log.text().toStdString();
    }
}

TEST_F(HttpFileDownload, SuggestedNameIsOnePlainComponent) {
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const struct {
        const char* name;
        const char* suggested;
    } rows[] = {{"notes.pdf", "notes.pdf"},
                {"../../../../etc/cron.d/x", "x"},
                {"..\\..\\evil.pdf", "evil.pdf"},
                {"/abs/path/file.pdf", "file.pdf"},
                {"..", ""},
                {"folder/", ""}};
    // Each dialog is cancelled, as just its start path is of interest here.
    answerWith(QString());
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        m_calls.clear();
        // May live on the stack because it is never started on a thread, which would delete it.
        CHttpDownload download({service().url("/d.pdf"), "pdf", QString::fromUtf8(r.name)});
        download.chooseSavePath();
        ASSERT_EQ(m_calls.size(), 1);
        // Folders are cut off at either kind of slash. For ".." and "folder/" no name is left, so
        // the dialog opens at the folder with a trailing slash.
        EXPECT_EQ(m_calls.at(0).startPath, desktop + "/" + QString::fromUtf8(r.suggested));
    }
}

// A server that stops sending ends the transfer: Qt's transfer time-out.
TEST_F(HttpFileDownload, TransferCarriesTheTimeOutAndTheFileLimit) {
    // The held reply keeps the transfer in progress while its limits are examined; release() lets
    // the server go at the end.
    service().addRule(HttpMatch().path("/held.pdf"), HttpReply(200).hold(20000));
    answerWith(parentDir() + "/held.pdf");
    CHttpDownload download({service().url("/held.pdf"), "pdf", "held.pdf"});
    download.chooseSavePath();
    download.start();  // on this thread: the reply can be looked at
    expectBoundedFileTransfer(download);
    service().release();
}
