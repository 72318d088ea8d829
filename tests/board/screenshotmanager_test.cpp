// The chat picture flow of the screenshot manager over the loopback HTTP
// service: a capture confirmed over a picture made here, the saved file, the
// upload job, the upload manager's result (raised here, as the transfer
// will), the student's image scan, the switch that forbids pictures and its
// acknowledgements; the picture viewer's loads, zoom, turns and saving; the
// capture overlay's failed grab; the work-order screenshot task.
#include "aliossuploadmanager.h"
#include "api/ktnetworkrequest.h"
#include "ckscrawlbar.h"
#include "ckscreenshot.h"
#include "classroomtest.h"
#include "core/csocketcontrol.h"
#include "cscreenshotmanager.h"
#include "httpservice.h"
#include "imagetool.h"
#include "ktvotest.h"
#include "logcapture.h"
#include "screenshottest.h"
#include "session/ktvocore.h"
#include "testpictures.h"
#include "toastmessage.h"
#include "uploadpixmaptask.h"
#include "voclientglobal.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>

#include <memory>

using namespace ScreenshotTest;

namespace {

// An easily recognised access token. SetUp puts it into the login data, and tests search the
// captured log to show that it is not written there.
const char kToken[] = "tok-Secret-77";
const char kScanPath[] = "/api/vo-lec/chat/aliyunGreen/image/scan";





// Finds toasts by type among all widgets of the process. One that is marked for deletion is still
// listed until the deletion is carried out, so tests call dropShownToasts() between cases.
QStringList shownToasts() {
    QStringList out;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* t = qobject_cast<CToastMessage*>(w)) out << t->tipText()->text();
    return out;
}

void dropShownToasts() {
    for (QWidget* w : QApplication::allWidgets())
        if (qobject_cast<CToastMessage*>(w)) w->deleteLater();
    // Carries out the deletions now, without an event loop. The null receiver means all objects,
    // so other widgets waiting for deleteLater() go as well.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The manager, the core and the upload manager are singletons that outlive a test. SetUp therefore
// puts them in a known state and TearDown undoes it, while the HTTP service and the main window
// belong to one test alone.
class ScreenshotFlow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_service.start()) << m_service.errorString().toStdString();
        CKtVoCore* core = CKtVoCore::instance();
        m_savedApi = core->m_appConfig.urls.apiUrl;
        // Sends API calls to the loopback service. The former address is kept in m_savedApi for
        // TearDown.
        core->m_appConfig.urls.apiUrl = m_service.url("/api");
        core->m_loginInfo.accessToken = QString::fromLatin1(kToken);
        // The user and tutor ids set here come back in the notice sent for a rejected picture,
        // where the student test compares them.
        core->m_loginInfo.selfUser.userId = QStringLiteral("s-9");
        core->m_loginInfo.selfUser.name = QStringLiteral("Lin");
        core->m_loginInfo.selfUser.tutorId = QStringLiteral("t-3");
        // Record ids are numbered from the size of this list, so an empty list makes the first one
        // "img-1".
        core->m_screenshotImages.clear();
        // The core keeps a plain pointer to a member of the fixture, which TearDown must clear
        // before the fixture is destroyed.
        core->m_mainWindow = &m_main;
        m_main.resize(400, 300);
        // Made only when no instance exists yet; the fixture then owns it.
        if (!CKtNetworkRequest::instance()) m_network = std::make_unique<CKtNetworkRequest>();
        CSocketControl::instance();
        // Overlays get a picture of 400 x 300 made here and a pixel ratio of 1.0, so no screen is
        // grabbed and a selection in widget coordinates has the same size in pixels.
        CScreenShotManager::setOverlayFactory([] {
            return new CKTScreenShot(quarters(400, 300), QRect(0, 0, 400, 300), 1.0);
        });
        m_shots = CScreenShotManager::instance();
        // "ALL" becomes the target written into the chat messages that the tests compare.
        m_shots->setScreenshotParams(QStringLiteral("ALL"), false);
        m_shots->onPicChatSwitch(true);
        // The chat page's part: a record for each started upload.
        m_record = QObject::connect(m_shots, &CScreenShotManager::sigStartScreenshot,
                                    [](const QString& path, int w, int h) {
                                        ScreenshotImageInfo r;
                                        // The id is built before the record is appended, hence the
                                        // + 1.
                                        r.imageId = QStringLiteral("img-%1").arg(
                                            CKtVoCore::instance()->m_screenshotImages.size() + 1);
                                        // The path ties an upload result to its record: a result
                                        // whose file has no record sends no message.
                                        r.localPath = path;
                                        r.width = w;
                                        r.height = h;
                                        CKtVoCore::instance()->m_screenshotImages << r;
                                    });
        // Removes pictures left by earlier tests, so that a later look into the folder shows only
        // what the present test saved.
        QDir(VoClientGlobal::grabWindowDir()).removeRecursively();
    }

    void TearDown() override {
        // The lambda was connected without a context object, so nothing ends the connection
        // automatically. Left in place, it would add a second record for each capture in the next
        // test.
        QObject::disconnect(m_record);
        CScreenShotManager::setOverlayFactory({});
        // Stopped before the viewer is deleted, so that a pending restore does not fire
        // afterwards.
        m_shots->restoreTimer()->stop();
        m_shots->onDeleteImageTool();
        m_shots->onPicChatSwitch(true);
        CKtVoCore* core = CKtVoCore::instance();
        core->m_appConfig.urls.apiUrl = m_savedApi;
        core->m_appConfig.testVerifyImageFailure = false;
        core->m_loginInfo.selfUser.role.clear();
        core->m_screenshotImages.clear();
        // m_main is destroyed with the fixture, right after this function.
        core->m_mainWindow = nullptr;
        dropShownToasts();
        // Finishes the deletions still pending from this test, so that they do not run during the
        // next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static void setRole(const char* role) {
        CKtVoCore::instance()->m_loginInfo.selfUser.role = QString::fromLatin1(role);
    }

    // Opens the overlay, selects 100 x 50 and confirms; the saved path or empty.
    QString captureAndConfirm() {
        m_shots->startScreenShot(1);
        CKTScreenShot* overlay = m_shots->overlay();
        EXPECT_NE(overlay, nullptr);
        // ASSERT macros return void and cannot be used in a function with a result, so the null
        // case is reported above and left by hand.
        if (!overlay) return QString();
        // Both corners belong to the selection: 109 - 10 + 1 = 100 wide and 59 - 10 + 1 = 50 high.
        drag(overlay, {10, 10}, {109, 59});
        // Must exist before the click, because the confirmation saves the picture and raises the
        // signal while click() is still running.
        QSignalSpy started(m_shots, &CScreenShotManager::sigStartScreenshot);
        overlay->scrawlBar()->button(CKTScrawlBar::Confirm)->click();
        // The manager lets go of the overlay on confirmation. The local pointer must not be used
        // from here on, since the next line carries out the deletion.
        EXPECT_EQ(m_shots->overlay(), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Empty when the confirmation started no upload, as for a student who may not send
        // pictures.
        return started.isEmpty() ? QString() : started[0][0].toString();
    }

    void finishUpload(const QString& path, const QString& url, int type = 0) {
        OSSUploadInfo info;
        info.uploadType = type;
        info.filePath = path;
        info.url = url;
        // Raises the upload manager's own signal, so the manager under test reacts as it would to
        // a real transfer while nothing leaves the process.
        emit CAliOSSUploadManager::instance()->sigUploadFinished(info);
    }

    int scans() {
        int n = 0;
        // Counts over everything the service has logged since it was started or last reset.
        for (const QJsonValue& r : m_service.requests())
            if (r.toObject()["path"].toString() == QLatin1String(kScanPath)) ++n;
        return n;
    }

    // Declared before m_network and therefore destroyed after it: the service is still there while
    // the network object goes.
    KtVoTest::HttpService m_service;
    ClassroomTest::ChineseTexts m_zh;
    QWidget m_main;
    std::unique_ptr<CKtNetworkRequest> m_network;
    // The singleton, not owned by the fixture.
    CScreenShotManager* m_shots = nullptr;
    QMetaObject::Connection m_record;
    QString m_savedApi;
};

}  // namespace

TEST_F(ScreenshotFlow, ATeachersPictureIsSavedQueuedAndSent) {
    setRole("TEACHER");
    KtVoTest::LogCapture log;
    // Watches the signal that hands a job to the upload thread, so the job can be checked without
    // waiting for a transfer.
    QSignalSpy jobs(CAliOSSUploadManager::instance()->uploadThread(),
                    &CAliOSSUploadThread::sigAddUploadFile);
    QSignalSpy sent(m_shots, &CScreenShotManager::sigScreenshotFinished);
    const QString path = captureAndConfirm();
    // The rest needs a saved file, and an empty path would make the later checks meaningless.
    ASSERT_FALSE(path.isEmpty());
    const QFileInfo file(path);
    EXPECT_EQ(file.absolutePath(), QFileInfo(VoClientGlobal::grabWindowDir()).absoluteFilePath());
    // Four digits and five pairs, anchored at both ends. The name is no finer than a second, so
    // two captures within one second share a path.
    EXPECT_TRUE(QRegularExpression("^\\d{4}_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d\\.png$")
                    .match(file.fileName())
                    .hasMatch())
        << file.fileName().toStdString();
    EXPECT_EQ(QImage(path).size(), QSize(100, 50));
    ASSERT_EQ(jobs.count(), 1);
    const auto job = jobs[0][0].value<OSSUploadInfo>();
    EXPECT_EQ(job.uploadType, 0);
    EXPECT_EQ(job.filePath, path);

    // Another feature's result, then this one's.
    finishUpload(path, "http://oss.test/a.png", OSSUploadInfo::UploadType_WonderfulMoment);
    EXPECT_EQ(sent.count(), 0);
    finishUpload(path, "http://oss.test/a.png");
    ASSERT_EQ(sent.count(), 1);
    // The text is a JSON array of the message and its target. "content" is itself JSON held in a
    // string, hence the escaped quotes. Keys are in alphabetical order because QJsonObject sorts
    // them, and the size comes from the record.
    EXPECT_EQ(sent[0][0].toString(),
              R"([{"content":"{\"img_size\":{\"height\":50,\"width\":100},\"img_url\":\"http://oss.test/a.png\"}","target":"ALL","type":"CHAT_SCREENSHOT"},"ALL"])");
    EXPECT_EQ(sent[0][1].toString(), "img-1");
    // A teacher's picture goes out without a scan request.
    EXPECT_EQ(scans(), 0);
    // An empty address sends nothing; nor does a file without a record.
    finishUpload(path, "");
    // The path matches no record, so there is neither a size nor an id to send.
    finishUpload("/nowhere.png", "http://oss.test/b.png");
    EXPECT_EQ(sent.count(), 1);
    EXPECT_FALSE(log.text().contains(kToken));
}

TEST_F(ScreenshotFlow, AStudentsPictureIsScannedFirst) {
    setRole("STUDENT");
    // One scan reply and its expected outcome. A picture is sent, rejected towards the page, or
    // dropped with or without a toast; in no row does more than one of the first two happen.
    struct Row {
        const char* label;
        KtVoTest::HttpReply reply;
        // Sets testVerifyImageFailure, which turns even a passing code "0" into a rejection.
        bool testSwitch;
        int messages;        // sigScreenshotFinished
        bool rejected;       // "chatScreenShot_done" to the page
        const char* toast;   // empty: none
    };
    // The code must be a string: "0" and "1" both let the picture through and "10001" rejects it,
    // while the number 0 in the last row counts as no answer and sends nothing.
    const Row rows[] = {
        {"passed", KtVoTest::HttpReply(200).json(QJsonObject{{"code", "0"}}), false, 1, false, ""},
        {"passed, to review", KtVoTest::HttpReply(200).json(QJsonObject{{"code", "1"}}), false, 1,
         false, ""},
        {"rejected", KtVoTest::HttpReply(200).json(QJsonObject{{"code", "10001"}}), false, 0, true,
         ""},
        {"test switch", KtVoTest::HttpReply(200).json(QJsonObject{{"code", "0"}}), true, 0, true,
         ""},
        {"no body", KtVoTest::HttpReply(502).body(""), false, 0, false, "发送失败，请检查网络"},
        {"other code",
         KtVoTest::HttpReply(200).json(QJsonObject{{"code", "30002"}, {"message", "图片过大"}}),
         false, 0, false, "图片过大"},
        {"not JSON", KtVoTest::HttpReply(200).body("<html>"), false, 0, false, ""},
        {"no code", KtVoTest::HttpReply(200).json(QJsonObject{{"message", "x"}}), false, 0, false,
         ""},
        {"code a number", KtVoTest::HttpReply(200).json(QJsonObject{{"code", 0}}), false, 0, false,
         ""},
    };
    // Lives across all the rows and is therefore cleared at the start of each.
    QSignalSpy socketShots(CSocketControl::instance(), &CSocketControl::sigScreenshot);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        // Drops the former row's rule and requests before the new rule is added.
        ASSERT_TRUE(m_service.reset());
        m_service.addRule(KtVoTest::HttpMatch().path(kScanPath), r.reply);
        CKtVoCore::instance()->m_appConfig.testVerifyImageFailure = r.testSwitch;
        dropShownToasts();
        socketShots.clear();
        KtVoTest::LogCapture log;
        QSignalSpy sent(m_shots, &CScreenShotManager::sigScreenshotFinished);
        const QString path = captureAndConfirm();
        ASSERT_FALSE(path.isEmpty());
        finishUpload(path, "http://oss.test/s.png");
        // The message is held back until the scan is answered, so exactly one entry must be
        // waiting now.
        ASSERT_EQ(m_shots->pendingVerifyCount(), 1);
        // The entry goes away for failures too, which makes an empty list the end of the exchange
        // for every row.
        ASSERT_TRUE(WidgetTest::waitUntil([&] { return m_shots->pendingVerifyCount() == 0; },
                                          20000));
        EXPECT_EQ(sent.count(), r.messages);
        EXPECT_EQ(socketShots.count(), r.rejected ? 1 : 0);
        // The second test keeps a missing signal, already reported above, from being read as
        // socketShots[0].
        if (r.rejected && !socketShots.isEmpty()) {
            EXPECT_EQ(socketShots[0][0].toString(), "chatScreenShot_done");
            const QJsonObject o = QJsonDocument::fromJson(socketShots[0][1].toString().toUtf8()).object();
            const QJsonObject d = o["data"].toObject();
            EXPECT_EQ(o["name"].toString(), "chatScreenShot_done");
            // Files are named by the second: the first record of the path is the one.
            QString first;
            // Records pile up over the rows, and rows that run within one second share a path. The
            // manager finds the earliest record then, so the expected id is looked up in the same
            // way.
            for (const ScreenshotImageInfo& rec : CKtVoCore::instance()->m_screenshotImages)
                if (rec.localPath == path && first.isEmpty()) first = rec.imageId;
            EXPECT_EQ(d["id"].toString(), first);
            EXPECT_EQ(d["imageUrl"].toString(), "http://oss.test/s.png");
            EXPECT_EQ(d["width"].toInt(), 100);
            EXPECT_EQ(d["userId"].toString(), "s-9");
            EXPECT_EQ(d["tutorId"].toString(), "t-3");
            EXPECT_EQ(d["roleName"].toString(), "学生");
            // Again JSON held in a string, so it is compared as text, in sorted key order.
            EXPECT_EQ(d["specialContent"].toString(),
                      R"({"imageUrl":"http://oss.test/s.png","img_size":{"height":50,"width":100}})");
            // toBool() is false for a missing key as well, so isBool() is needed to show that the
            // flag is really there.
            for (const char* flag : {"removed", "success", "verify"})
                EXPECT_TRUE(d[flag].isBool() && !d[flag].toBool()) << flag;
        }
        // An empty string in the row stands for no toast at all, not for a toast without text.
        EXPECT_EQ(shownToasts(), *r.toast ? QStringList{QString::fromUtf8(r.toast)} : QStringList{});
        EXPECT_FALSE(log.text().contains(kToken));
    }
    // A reply nobody waits for changes nothing.
    QSignalSpy sent(m_shots, &CScreenShotManager::sigScreenshotFinished);
    KtVoCore::Response pass(0, QString());
    pass.setRaw(R"({"code":"0"})");
    // No scan was started under the number 987654, so even a passing reply has no picture to
    // release.
    m_shots->onVerifyImageCompliance(KtVoCore::Request(QString(), QString(), 987654), pass);
    EXPECT_EQ(sent.count(), 0);
}

TEST_F(ScreenshotFlow, AForbiddenStudentSavesNothing) {
    setRole("STUDENT");
    // Comes after the role is set, because the switch has an effect for a student but is ignored
    // for a teacher.
    m_shots->onPicChatSwitch(false);
    QSignalSpy jobs(CAliOSSUploadManager::instance()->uploadThread(),
                    &CAliOSSUploadThread::sigAddUploadFile);
    // The overlay still opens and takes a selection. The refusal comes on confirmation, before
    // anything is saved or queued.
    EXPECT_TRUE(captureAndConfirm().isEmpty());
    EXPECT_EQ(jobs.count(), 0);
    EXPECT_EQ(shownToasts(), QStringList{"图片发送失败，老师已开启禁止传图"});
    // SetUp removed the folder, and a folder that does not exist lists as empty too, so this holds
    // whether or not it was made again.
    EXPECT_TRUE(QDir(VoClientGlobal::grabWindowDir()).entryList(QDir::Files).isEmpty());
    // A teacher's client ignores the switch.
    m_shots->onPicChatSwitch(true);
    setRole("TEACHER");
    // The switch was turned on again while the role was still student, so a value of true here
    // shows that the teacher's call was ignored.
    m_shots->onPicChatSwitch(false);
    EXPECT_TRUE(m_shots->picturesAllowed());
}

TEST_F(ScreenshotFlow, ModesAndCancelAndResend) {
    // Modes 0 and 3 open no overlay, while 1 and 2 do.
    for (int mode : {0, 3}) {
        m_shots->startScreenShot(mode);
        EXPECT_EQ(m_shots->overlay(), nullptr) << mode;
    }
    m_shots->startScreenShot(2);
    ASSERT_NE(m_shots->overlay(), nullptr);
    // Esc cancels: nothing saved.
    QSignalSpy started(m_shots, &CScreenShotManager::sigStartScreenshot);
    // Sent straight to the overlay, so the test does not depend on which window has the focus.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(m_shots->overlay(), &esc);
    EXPECT_EQ(m_shots->overlay(), nullptr);
    EXPECT_EQ(started.count(), 0);

    setRole("TEACHER");
    ScreenshotImageInfo a;
    a.imageId = "r-1";
    a.imageUrl = "http://oss.test/r1.png";
    a.width = 7;
    a.height = 8;
    CKtVoCore::instance()->m_screenshotImages = {a};
    QSignalSpy sent(m_shots, &CScreenShotManager::sigScreenshotFinished);
    // Neither call matches: the first has the right id with another address, the second the right
    // address with an unknown id. Both must agree with one record.
    m_shots->resendImage("r-1", "http://oss.test/other.png");
    m_shots->resendImage("r-2", "http://oss.test/r1.png");
    EXPECT_EQ(sent.count(), 0);
    m_shots->resendImage("r-1", "http://oss.test/r1.png");
    ASSERT_EQ(sent.count(), 1);
    // The size 7 x 8 is taken from the stored record, as resendImage() is given only the id and
    // the address.
    EXPECT_EQ(sent[0][0].toString(),
              CScreenShotManager::chatPictureText("http://oss.test/r1.png", 7, 8, "ALL"));
}

TEST_F(ScreenshotFlow, SwitchAcknowledgementsNoticeOnlyTheNewest) {
    const QString on = R"([{"stuPicChatSwitchOn":true}])";
    const QString off = R"([{"stuPicChatSwitchOn":false}])";
    const QString yes = R"({"success":true})";
    // The entry is stored under the message id, and the acknowledgement finds it by that id.
    m_shots->recordPicChatSwitch(on, "w-1");
    m_shots->onPicChatSwitchAck(yes, "w-1");
    EXPECT_EQ(shownToasts(), QStringList{"你已解除禁止传图"});
    dropShownToasts();
    // The condition is never true, so this is a plain wait of 5 ms that puts time between one
    // recorded switch and the next.
    WidgetTest::waitUntil([] { return false; }, 5);
    // Two switches answered in reverse order: only the newer one speaks.
    m_shots->recordPicChatSwitch(on, "w-2");
    WidgetTest::waitUntil([] { return false; }, 5);
    m_shots->recordPicChatSwitch(off, "w-3");
    m_shots->onPicChatSwitchAck(yes, "w-3");
    // The late answer to the older switch shows nothing but still removes its entry, so the
    // pending count falls to 0.
    m_shots->onPicChatSwitchAck(yes, "w-2");
    EXPECT_EQ(shownToasts(), QStringList{"你已开启禁止学生传图"});
    dropShownToasts();
    EXPECT_EQ(m_shots->pendingSwitchCount(), 0);
    // A failure takes the entry without a notice; bad input keeps or adds nothing.
    m_shots->recordPicChatSwitch(on, "w-4");
    // An acknowledgement that cannot be parsed says neither yes nor no, so the entry stays for a
    // readable one.
    m_shots->onPicChatSwitchAck("not json", "w-4");
    EXPECT_EQ(m_shots->pendingSwitchCount(), 1);
    m_shots->onPicChatSwitchAck(R"({"success":false})", "w-4");
    EXPECT_EQ(m_shots->pendingSwitchCount(), 0);
    // In turn: an empty array, an object in place of the array, an element that is no object, a
    // missing key, a value that is no boolean, and text that is not JSON. None may leave an entry
    // behind.
    for (const char* bad : {"[]", "{}", "[1]", R"([{"other":1}])", R"([{"stuPicChatSwitchOn":"yes"}])",
                            "nonsense"})
        m_shots->recordPicChatSwitch(QString::fromLatin1(bad), "w-5");
    EXPECT_EQ(m_shots->pendingSwitchCount(), 0);
    m_shots->onPicChatSwitchAck(yes, "unknown");
    EXPECT_TRUE(shownToasts().isEmpty());
}

TEST_F(ScreenshotFlow, TheViewerLoadsFitsZoomsTurnsAndSaves) {
    // The viewer fits pictures to this window. 2000 x 1000 is scaled to the width: 1366 * 1000 /
    // 2000 = 683, which is within the height of 728. 300 x 200 fits already and is not enlarged.
    m_main.resize(1366, 728);
    const QPixmap small = quarters(300, 200);
    const QPixmap large = quarters(2000, 1000);
    m_service.addRule(KtVoTest::HttpMatch().path("/small.png"), KtVoTest::HttpReply(200).body(png(small)));
    m_service.addRule(KtVoTest::HttpMatch().path("/large.png"), KtVoTest::HttpReply(200).body(png(large)));
    m_shots->showImageTool(m_service.url("/small.png"));
    ImageTool* viewer = m_shots->imageTool();
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return !viewer->downloadedPixmap().isNull(); }, 10000));
    EXPECT_EQ(viewer->currentSize(), QSize(300, 200));
    EXPECT_TRUE(viewer->isVisible());

    m_shots->showImageTool(m_service.url("/large.png"));
    // The viewer already holds the small picture, so the wait looks for the new width instead of a
    // non-null picture. The second call reuses the same viewer object.
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return viewer->downloadedPixmap().width() == 2000; }, 10000));
    EXPECT_EQ(viewer->currentSize(), QSize(1366, 683));
    // Four right turns restore; the centre button resets a zoom and a turn.
    const QRect before = viewer->imageLabel()->geometry();
    for (int i = 0; i < 4; ++i) viewer->onToolRight();
    // Compares the label's whole rectangle, so a picture that drifts while turning would fail even
    // with the right size.
    EXPECT_EQ(viewer->imageLabel()->geometry(), before);
    viewer->onToolPlus();
    viewer->onToolLeft();
    EXPECT_NE(viewer->currentSize(), QSize(1366, 683));
    viewer->onRecover();
    EXPECT_EQ(viewer->currentSize(), QSize(1366, 683));
    EXPECT_EQ(viewer->rotation(), 100);

    // Saving writes the downloaded picture and remembers its folder.
    const QString folder = KtVoTest::tempRoot() + "/saved";
    QDir().mkpath(folder);
    QString proposal;
    // Stands in for the file dialog, which would block the test. The function captures local
    // variables by reference, so it has to be taken out again before they go out of scope.
    ImageTool::setSaveDialog([&](QWidget*, const QString& caption, const QString& p, const QString& filter) {
        EXPECT_EQ(caption, "Save Image");
        EXPECT_EQ(filter, "*.jpg;; *.png;; *.bmp");
        proposal = p;
        return folder + "/pic.png";
    });
    viewer->onToolDownload();
    ImageTool::setSaveDialog({});
    EXPECT_TRUE(proposal.startsWith(m_shots->screenshotDir() + "/") || !proposal.isEmpty());
    // The saved file has the downloaded 2000 x 1000 pixels, not the 1366 x 683 on display.
    EXPECT_EQ(QImage(folder + "/pic.png").size(), QSize(2000, 1000));
    EXPECT_EQ(m_shots->screenshotDir(), QFileInfo(folder).absoluteFilePath());
    // Reads the settings file through an object of its own, which shows that the folder was stored
    // and not just kept in memory.
    QSettings user(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
    EXPECT_EQ(user.value("user_data/screen_shot_dir").toString(), QFileInfo(folder).absoluteFilePath());

    // Minimise hides; restore shows after the 30 ms slot, but not after a close.
    m_shots->onwindowMinToImageToolHide();
    EXPECT_FALSE(viewer->isVisible());
    m_shots->onWindowMaxToImageToolShow();
    EXPECT_TRUE(m_shots->restoreTimer()->isActive());
    // Calls the timer's slot directly instead of waiting for it.
    m_shots->onRestoreImageTool();
    EXPECT_TRUE(viewer->isVisible());
    // Becomes null when the viewer is deleted. The raw pointer is no longer usable after the click
    // on the close button.
    QPointer<ImageTool> gone = viewer;
    viewer->closeButton()->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(gone.isNull());
    // A restore that arrives after the close must not bring up a new viewer.
    m_shots->onRestoreImageTool();
    EXPECT_EQ(m_shots->imageTool(), nullptr);
}

TEST_F(ScreenshotFlow, TheViewerRefusesBadAddressesAndPictures) {
    // A 40 MiB body, a header that names 20000 x 20000 px, and a whole
    // picture of more pixels than any is decoded with.
    QByteArray huge(40 * 1024 * 1024, 'x');
    m_service.addRule(KtVoTest::HttpMatch().path("/huge.png"), KtVoTest::HttpReply(200).body(huge));
    // Small in bytes, but with a header that claims 400 million pixels. The refusal must not
    // depend on the size of the body.
    m_service.addRule(KtVoTest::HttpMatch().path("/wide.png"),
                      KtVoTest::HttpReply(200).body(KtVoTest::claimedPng(20000, 20000)));
    // A complete picture of 5000 x 4000, that is 20 million pixels in few bytes.
    m_service.addRule(KtVoTest::HttpMatch().path("/many.png"),
                      KtVoTest::HttpReply(200).body(KtVoTest::monoPng(5000, 4000)));
    m_service.addRule(KtVoTest::HttpMatch().path("/text.png"), KtVoTest::HttpReply(200).body("hello"));
    m_service.addRule(KtVoTest::HttpMatch().path("/gone.png"), KtVoTest::HttpReply(404).body(""));
    const QString failure = "failed to load image.";
    // Refused here: the plain failure toast; failed in transfer: its message.
    const struct {
        QString url;
        // Whether the address may reach the service. The file, ftp and relative addresses are
        // turned down before a request is made.
        bool requested;
        bool plainToast;
    } rows[] = {
        {"file:///etc/passwd", false, true},
        {"ftp://127.0.0.1/x.png", false, true},
        {"/relative.png", false, true},
        {m_service.url("/huge.png"), true, false},
        {m_service.url("/wide.png"), true, true},
        {m_service.url("/many.png"), true, true},
        {m_service.url("/text.png"), true, true},
        {m_service.url("/gone.png"), true, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.url.toStdString());
        dropShownToasts();
        // The service keeps its requests over all the rows, so only the growth since this point
        // belongs to the present one.
        const int before = m_service.requests().size();
        m_shots->showImageTool(r.url);
        ImageTool* viewer = m_shots->imageTool();
        ASSERT_NE(viewer, nullptr);
        // The toast marks the end of a load that failed, at once or after the transfer, so the
        // state is checked after it.
        ASSERT_TRUE(WidgetTest::waitUntil([] { return !shownToasts().isEmpty(); }, 15000));
        // For a transfer error the text is the transfer's own message and is not compared; that
        // some toast appeared was established above.
        if (r.plainToast) EXPECT_EQ(shownToasts(), QStringList{failure});
        EXPECT_EQ(m_service.requests().size() > before, r.requested);
        EXPECT_TRUE(viewer->downloadedPixmap().isNull());
        EXPECT_FALSE(viewer->isVisible());
    }
}

TEST_F(ScreenshotFlow, APressOutsideThePictureClosesTheViewer) {
    m_service.addRule(KtVoTest::HttpMatch().path("/p.png"), KtVoTest::HttpReply(200).body(png(quarters(200, 100))));
    m_shots->showImageTool(m_service.url("/p.png"));
    QPointer<ImageTool> viewer = m_shots->imageTool();
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return viewer && !viewer->downloadedPixmap().isNull(); }, 10000));
    // Pressing exactly on the centre makes the drag easy to check: after a move by (15, 5) the
    // picture's centre must lie under the pointer.
    const QPoint inside = viewer->imageLabel()->geometry().center();
    mouse(viewer, QEvent::MouseButtonPress, inside);
    mouse(viewer, QEvent::MouseMove, inside + QPoint(15, 5), Qt::NoButton);
    EXPECT_EQ(viewer->imageLabel()->geometry().center(), inside + QPoint(15, 5));
    mouse(viewer, QEvent::MouseButtonRelease, inside, Qt::LeftButton, Qt::NoButton);
    // Ending a drag inside the picture must leave the viewer open; the next lines use it again.
    ASSERT_FALSE(viewer.isNull());
    // (2, 2) lies in the corner, outside the 200 x 100 picture, and here the press itself closes
    // the viewer.
    mouse(viewer, QEvent::MouseButtonPress, {2, 2});
    QCoreApplication::processEvents();
    EXPECT_TRUE(viewer.isNull());
}

TEST_F(ScreenshotFlow, AnEmptyGrabClosesAfterASecond) {
    // A null pixmap stands for a grab that failed.
    CKTScreenShot overlay(QPixmap(), QRect(0, 0, 400, 300), 1.0);
    EXPECT_TRUE(overlay.isGrabFailed());
    ASSERT_NE(overlay.failTimer(), nullptr);
    EXPECT_EQ(overlay.failTimer()->interval(), 1000);
    EXPECT_TRUE(overlay.failTimer()->isActive());
    QSignalSpy closed(&overlay, &CKTScreenShot::sig_close);
    // Input is ignored.
    drag(&overlay, {1, 1}, {50, 50});
    EXPECT_FALSE(overlay.isSelectionDone());
    // Calls the timer's slot directly, which saves the test the full second. It closes with -1,
    // the same result as a cancel.
    overlay.onGrabFailedTimeout();
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed[0][0].toInt(), -1);
}

TEST_F(ScreenshotFlow, TheWorkOrderTaskSendsAndRecords) {
    struct Row {
        // Names the row in failure messages through SCOPED_TRACE.
        const char* label;
        bool picture;
        KtVoTest::HttpReply reply;
        // Whether the second request, which records the picture's address, follows the upload.
        bool saved;
        const char* toast;
    };
    // Code "0" is not enough: "data" must be a string to be passed on as the address. The number 5
    // and the object end the task after the upload, without a toast; code "4" is the one reply
    // here that shows one.
    const Row rows[] = {
        {"null picture", false, KtVoTest::HttpReply(200), false, ""},
        {"a string", true, KtVoTest::HttpReply(200).json(QJsonObject{{"code", "0"}, {"data", "http://help/x.png"}}), true, ""},
        {"a number", true, KtVoTest::HttpReply(200).json(QJsonObject{{"code", "0"}, {"data", 5}}), false, ""},
        {"an object", true, KtVoTest::HttpReply(200).json(QJsonObject{{"code", "0"}, {"data", QJsonObject{{"u", "x"}}}}), false, ""},
        {"time-out", true, KtVoTest::HttpReply(200).json(QJsonObject{{"code", "4"}}), false, "上传快照失败(请求超时)"},
        {"other failure", true, KtVoTest::HttpReply(200).json(QJsonObject{{"code", "7"}, {"message", "no"}}), false, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        ASSERT_TRUE(m_service.reset());
        dropShownToasts();
        m_service.addRule(KtVoTest::HttpMatch().path("/api/vo-lec/lessonHelp/uploadScreenShot"), r.reply);
        m_service.addRule(KtVoTest::HttpMatch().path("/api/vo-device/workOrder/saveScreenShot"),
                          KtVoTest::HttpReply(200).json(QJsonObject{{"code", "0"}}));
        KtVoTest::LogCapture log;
        // The task is not deleted by the test. It deletes itself when done, and the QPointer
        // turning null is the sign of that.
        QPointer<UploadPixmapTask> task = new UploadPixmapTask(r.picture ? quarters(20, 10) : QPixmap(), nullptr);
        task->start();
        ASSERT_TRUE(WidgetTest::waitUntil([&] {
            // Carries out a pending deleteLater() on each poll, since otherwise the finished task
            // could stay alive while the test waits for it.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return task.isNull();
        }, 15000));
        // The task may be gone before the service has logged the second request, so that one is
        // waited for separately.
        if (r.saved) ASSERT_TRUE(m_service.waitForRequests(2));
        // Only the task's two requests: the upload thread asks for credentials
        // and the service object follows a saved screenshot with requests of its own.
        QJsonArray seen;
        for (const QJsonValue& q : m_service.requests()) {
            const QString body = q.toObject()["body"].toString();
            // Picks the task's own requests by their bodies: the upload carries the picture as
            // base64 data, the record an "url" field.
            if (body.contains("data:image/png;base64,") || body.contains("\"url\"")) seen.append(q);
        }
        // No picture gives 0 requests, an upload that yields no address 1, and a saved one 2.
        EXPECT_EQ(seen.size(), r.picture ? (r.saved ? 2 : 1) : 0);
        if (r.picture && !seen.isEmpty())
            EXPECT_TRUE(seen[0].toObject()["body"].toString().contains("data:image/png;base64,"));
        if (r.saved && seen.size() == 2)
            EXPECT_TRUE(seen[1].toObject()["body"].toString().contains("http://help/x.png"));
        EXPECT_EQ(shownToasts(), *r.toast ? QStringList{QString::fromUtf8(r.toast)} : QStringList{});
        EXPECT_FALSE(log.text().contains(kToken));
    }
}
