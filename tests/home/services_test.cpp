// The upload board relay and the page's file services: format check on
// ffmpeg-made files, upload rows, host ping and file download.
#include "hometest.h"

#include "httpdownload.h"
#include "httpservice.h"
#include "loopgap.h"
#include "mediaprobe.h"
#include "progressboard.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QElapsedTimer>
#include <QProcess>

using namespace HomeTest;

namespace {

// Makes a one-second file with ffmpeg; false when it could not.
bool makeMedia(const QString& path, const QStringList& inputArgs) {
    QStringList args{"-hide_banner", "-loglevel", "error", "-y"};
    args << inputArgs << "-t"
         << "1" << path;
    const KtVoTest::ChildResult r = KtVoTest::runProgram("ffmpeg", args);
    return r.finished && r.exitCode == 0 && QFile::exists(path);
}

QJsonObject item(const QString& url, const QString& name, const char* type,
                 const QJsonArray& formats) {
    return QJsonObject{
        {"url", url}, {"name", name}, {"mediaType", type}, {"supporFormat", formats}};
}

QString arrayText(const QJsonArray& a) {
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

// The files are read off the window's thread: the answer comes later.
QVector<Sent> formatReplies(RecordingPage* page) {
    WidgetTest::waitUntil([&] { return !page->sentAction("replyFormatDetect").isEmpty(); }, 15000);
    return page->sentAction("replyFormatDetect");
}

}  // namespace

class HomeServices : public HomeFixture {};

TEST_F(HomeServices, ShownNameKeepsShortNamesAndCutsLongOnes) {
    const QString name24 = QStringLiteral("abcdefghijklmnopqrst.mp3");  // 24 characters
    const QString name30 = QStringLiteral("abcdefghijklmnopqrstuvwxyz.mp3");
    ASSERT_EQ(name24.size(), 24);
    ASSERT_EQ(name30.size(), 30);
    EXPECT_EQ(CVoWindow::shownFileName(name24), name24);
    EXPECT_EQ(CVoWindow::shownFileName(name30), "abcdefghijklmnopqrst....mp3");
}

TEST_F(HomeServices, FormatDetectExaminesAudioOnlyAndFlagsTheWrongFormat) {
    const QString dir = KtVoTest::tempRoot();
    const QString wav = dir + "/tone.wav";
    const QString video = dir + "/clip.mp4";
    ASSERT_TRUE(makeMedia(wav, {"-f", "lavfi", "-i", "sine=frequency=440"}));
    ASSERT_TRUE(makeMedia(video, {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=5"}));

    // Video only: an empty answer, nothing shown.
    plain("formatDetect", arrayText({item(video, "clip.mp4", "video", {"mp4"})}));
    auto sent = formatReplies(page());
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].method, "sendMessageToJs");
    EXPECT_EQ(sent[0].data, "[]");
    EXPECT_TRUE(boxes("wrongFormatBox").isEmpty());

    // A wav offered as mp3: refused with the box and the event; a wav allowed.
    page()->clearSent();
    const QString longName = QStringLiteral("abcdefghijklmnopqrstuvwxyz.mp3");
    plain("formatDetect", arrayText({item(wav + "?v=1", longName, "AUDIO", {"mp3"}),
                                     item(wav, "tone.wav", "audio", {"wav"}),
                                     item(dir + "/missing.mp3", "missing.mp3", "audio", {"mp3"})}));
    sent = formatReplies(page());
    ASSERT_EQ(sent.size(), 1);
    const QJsonArray answer = QJsonDocument::fromJson(sent[0].data.toUtf8()).array();
    ASSERT_EQ(answer.size(), 2) << sent[0].data.toStdString();
    QMap<QString, bool> allowed;
    for (const QJsonValue& v : answer)
        allowed.insert(v.toObject().value("url").toString(),
                       v.toObject().value("isAllowed").toBool());
    EXPECT_FALSE(allowed.value(wav + "?v=1", true));
    EXPECT_TRUE(allowed.value(wav, false));
    const auto shown = boxes("wrongFormatBox");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0]->findChildren<QLabel*>().size() > 0);
    bool nameShown = false;
    for (QLabel* label : shown[0]->findChildren<QLabel*>())
        nameShown |= label->text().contains("[abcdefghijklmnopqrst....mp3]");
    EXPECT_TRUE(nameShown);
    ASSERT_EQ(m_tracked.size(), 1);
    EXPECT_EQ(m_tracked[0].id, "uploadWrongFormat");
    EXPECT_EQ(m_tracked[0].params.value("wrongFile"), longName);

    page()->clearSent();
    plain("formatDetect", "{not json");
    WidgetTest::waitUntil([] { return false; }, 200);
    EXPECT_TRUE(page()->sentAction("replyFormatDetect").isEmpty());
}

// A web peer that takes the connection and never answers holds neither the
// window nor the answer for ever: the window's timer keeps ticking while the
// file is read, and the page hears about the other file once the silent one
// is given up (the one real-time wait of the I/O time-out).
TEST_F(HomeServices, FormatDetectOfASilentWebPeerKeepsTheWindowResponsive) {
    const QString wav = KtVoTest::tempRoot() + "/tone.wav";
    ASSERT_TRUE(makeMedia(wav, {"-f", "lavfi", "-i", "sine=frequency=440"}));
    KtVoTest::HttpService silent;
    ASSERT_TRUE(silent.start()) << silent.errorString().toStdString();
    silent.addRule(KtVoTest::HttpMatch().path("/quiet.mp3"), KtVoTest::HttpReply(200).hold(60000));
    const QString quiet = silent.url("/quiet.mp3");

    KtVoTest::LoopGap gap;
    gap.start();
    plain("formatDetect", arrayText({item(quiet, "quiet.mp3", "audio", {"mp3"}),
                                     item(wav, "tone.wav", "audio", {"wav"})}));
    ASSERT_TRUE(silent.waitForRequests(1));
    const auto sent = formatReplies(page());
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].data, QJsonDocument(QJsonArray{QJsonObject{{"url", wav}, {"isAllowed", true}}})
                                .toJson(QJsonDocument::Compact));
    EXPECT_GE(gap.elapsed(), CMediaProbe::kWebIoTimeoutMs - 100);
    gap.stop();
    EXPECT_LT(gap.longest(), KtVoTest::scaledMs(500));
    silent.release();
}

// A window that goes while its files are read is never answered into, and
// its reading ends without the I/O time-out.
TEST_F(HomeServices, FormatDetectOfAClosedWindowEndsItsReading) {
    KtVoTest::HttpService silent;
    ASSERT_TRUE(silent.start()) << silent.errorString().toStdString();
    silent.addRule(KtVoTest::HttpMatch().path("/quiet.mp3"), KtVoTest::HttpReply(200).hold(60000));
    plain("formatDetect", arrayText({item(silent.url("/quiet.mp3"), "quiet.mp3", "audio", {"mp3"})}));
    ASSERT_TRUE(silent.waitForRequests(1));
    QElapsedTimer clock;
    clock.start();
    m_window.reset();
    // The reader lets go of the link at once; nothing is sent to a page.
    EXPECT_TRUE(KtVoTest::HttpService::waitUntil(
        [&] {
            const QJsonArray requests = silent.requests();
            return !requests.isEmpty() &&
                   requests.first().toObject().value("state").toString() == "client_closed";
        },
        KtVoTest::scaledMs(3000)));
    EXPECT_LT(clock.elapsed(), CMediaProbe::kWebIoTimeoutMs);
    silent.release();
}

TEST_F(HomeServices, UploadRowsByTheThreePaths) {
    HomeTest::recordLessons({"1/replay", "2/ai"});
    // Found only by the rescan of the page's own request.
    KtVoTest::makeLessonRecording(VoClientGlobal::getRecordDir(), "3", "studyRoom");
    plain("uploadLessonId", R"({"type":"replay","id":"9","lessonName":"unknown"})");
    EXPECT_EQ(window()->uploadBoard(), nullptr);
    EXPECT_FALSE(window()->hasUploadRows());

    plain("uploadLessonId", R"({"type":"replay","id":"1","lessonName":"One"})");
    ASSERT_NE(window()->uploadBoard(), nullptr);
    ProgressBoard* board = window()->uploadBoard();
    window()->onRecordNormalLesson("2", "ai", "Two");
    window()->onAddUploadItem("3", "studyRoom", "Three");
    EXPECT_EQ(window()->uploadBoard(), board);
    QStringList rows;
    for (const ProgressBar* row : board->bars())
        rows << row->lessonId() + '/' + row->type() + '/' + row->nameLabel()->text();
    EXPECT_EQ(rows, (QStringList{"1/replay/One", "2/ai/Two", "3/studyRoom/Three"}));
    EXPECT_TRUE(window()->hasUploadRows());

    // The board sits 20 px in from the window's lower left corner.
    window()->show();
    window()->move(50, 60);
    WidgetTest::flushEvents();
    const QPoint expected =
        window()->mapToGlobal(QPoint(20, window()->height() - 20 - board->height()));
    EXPECT_EQ(board->pos(), expected);

    plain("logout");
    EXPECT_FALSE(board->isVisible());
}

TEST_F(HomeServices, PingAnswersTheLastRequestOnly) {
    callback("pingUrl", R"({"url":"127.0.0.1"})", "p-1");
    callback("pingUrl", R"({"url":"127.0.0.1"})", "p-2");
    ASSERT_TRUE(
        WidgetTest::waitUntil([&] { return !page()->sentAction("pingUrl").isEmpty(); }, 15000));
    WidgetTest::waitUntil([] { return false; }, 300);
    const auto sent = page()->sentAction("pingUrl");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].callbackId, "p-2");
    EXPECT_TRUE(sent[0].withCallback);
    EXPECT_EQ(sent[0].data,
              QString::fromUtf8(
                  QJsonDocument(QJsonObject{{"isAlive", true}}).toJson(QJsonDocument::Indented)));
    EXPECT_FALSE(window()->callbackActions().contains("pingUrl"));
}

TEST_F(HomeServices, PingOfARefusedHostAnswersNotAlive) {
    callback("pingUrl", R"({"url":"-c 1 127.0.0.1"})", "p-3");
    ASSERT_TRUE(
        WidgetTest::waitUntil([&] { return !page()->sentAction("pingUrl").isEmpty(); }, 15000));
    EXPECT_TRUE(page()->sentAction("pingUrl")[0].data.contains("false"));
    callback("pingUrl", R"({"url":""})", "p-4");
    WidgetTest::waitUntil([] { return false; }, 200);
    EXPECT_EQ(page()->sentAction("pingUrl").size(), 1);
}

TEST_F(HomeServices, FileDownloadSavesThePagesFile) {
    KtVoTest::HttpService service;
    ASSERT_TRUE(service.start()) << service.errorString().toStdString();
    service.addRule(KtVoTest::HttpMatch().path("/f.pdf"), KtVoTest::HttpReply(200).body("PDFDATA"));
    const QString target = KtVoTest::tempRoot() + "/saved.pdf";
    CHttpDownload::setSaveDialogForTests(
        [&](const QString&, const QString&, const QString&) { return target; });
    // A plain http file is fetched while the service itself is reached over http.
    QString& api = CKtVoCore::instance()->m_appConfig.urls.apiUrl;
    const QString savedApi = api;
    api = service.url("/api");
    plain("fileDownload",
          QString(R"({"url":"%1","type":"pdf","name":"f.pdf"})").arg(service.url("/f.pdf")));
    plain("fileDownload", "[]");
    EXPECT_TRUE(WidgetTest::waitUntil(
        [&] {
            QFile f(target);
            return f.open(QIODevice::ReadOnly) && f.readAll() == "PDFDATA";
        },
        10000));
    CHttpDownload::setSaveDialogForTests({});
    api = savedApi;
}
