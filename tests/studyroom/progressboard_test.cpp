// The upload progress board: its rows' progress text, a lesson's success and
// failure and the rows' removal, cancelling a waiting or the running lesson,
// the panel's growth, the "is uploading" answer; and its look on the screen.
#include "cuploadermanager.h"
#include "ktstore.h"
#include "ktvotest.h"
#include "logcapture.h"
#include "progressboard.h"
#include "tracking/trackreporter.h"
#include "uploadpopup.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

CKtTime remaining(int msecs) {
    CKtTime time;
    time.setMsecs(msecs);
    return time;
}

// Rows on a board whose lessons have no recordings: the manager starts no
// upload, and the board's slots are driven as the manager would.
class BoardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        CUploaderManager::instance()->resetForTests();
        CUploaderManager::instance()->loadLessonFiles(m_records.path());
        CTrackReporter::instance()->init(QStringLiteral("vo-test"), QString());
        CTrackReporter::instance()->stop();
        QList<TrackEventNode> nodes;
        KtStore::instance().takeAll(nodes);
        board = std::make_unique<ProgressBoard>();
    }
    void TearDown() override {
        board.reset();
        CUploaderManager::instance()->resetForTests();
    }
    void addRows(int count, const QString& type = QStringLiteral("studyRoom")) {
        for (int i = 0; i < count; ++i)
            board->addUploadItem(QString::number(board->itemCount() + 1), type,
                                 QStringLiteral("Lesson %1").arg(board->itemCount() + 1));
    }
    static QStringList tracked() {
        QList<TrackEventNode> nodes;
        KtStore::instance().takeAll(nodes);
        QStringList out;
        for (const TrackEventNode& n : nodes) out << n.event.eid();
        return out;
    }
    ProgressBar* row(int i) const { return board->bars().value(i); }

    QTemporaryDir m_records;
    std::unique_ptr<ProgressBoard> board;
};

}  // namespace

TEST_F(BoardFixture, ProgressTextAndBarOfTheRunningRow) {
    board->onShowLessonProgress(40, remaining(1000));  // no rows: nothing
    addRows(2);
    EXPECT_TRUE(board->isUploading());
    EXPECT_EQ(row(0)->statusLabel()->text(), QStringLiteral("请稍后"));
    struct Case {
        float progress;
        int msecs;
        int bar;
        const char* text;
    } cases[] = {
        {12.5f, 30 * 1000, 12, "预计还需要0小时1分钟"},
        {50, (25 * 60 + 10) * 60 * 1000, 50, "预计还需要1小时10分钟"},
        {99.9f, 2 * 3600 * 1000 + 5 * 60 * 1000, 99, "预计还需要2小时5分钟"},
        {150, 0, 100, "预计还需要0小时1分钟"},
    };
    for (const Case& c : cases) {
        board->onShowLessonProgress(c.progress, remaining(c.msecs));
        EXPECT_EQ(row(0)->progressBar()->value(), c.bar) << c.progress;
        EXPECT_EQ(row(0)->statusLabel()->text(), QString::fromUtf8(c.text)) << c.progress;
        EXPECT_EQ(row(1)->progressBar()->value(), 0);
    }
}

TEST_F(BoardFixture, ASuccessReportsShowsGreenAndTheNextRowStartsAtTheSlot) {
    addRows(2);
    QSignalSpy reported(CUploaderManager::instance(), &CUploaderManager::sigIfUploadSuccess);
    QSignalSpy allDone(board.get(), &ProgressBoard::sigUploadAllFinished);
    board->onLessonUploadFinished(true, QString());
    EXPECT_FALSE(board->isUploading());
    EXPECT_EQ(row(0)->progressBar()->value(), 100);
    EXPECT_EQ(row(0)->statusLabel()->text(), QStringLiteral("上传成功"));
    EXPECT_TRUE(row(0)->statusLabel()->styleSheet().contains("rgba(12,183,40,1)"));
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0], (QVariantList{"1", "studyRoom", true}));
    board->removeFinishedRow();  // the 2000 ms slot
    ASSERT_EQ(board->itemCount(), 1);
    EXPECT_EQ(row(0)->lessonId(), "2");
    EXPECT_TRUE(board->isUploading());
    EXPECT_EQ(allDone.size(), 0);
    // The last one: both the removal and the slot tell that all are done.
    board->onLessonUploadFinished(true, QString());
    board->removeFinishedRow();
    EXPECT_EQ(board->itemCount(), 0);
    EXPECT_EQ(allDone.size(), 2);
    EXPECT_FALSE(board->isUploading());
}

// A finished row offers no cancel; once the last lesson is up the header no
// longer says it is uploading (for the two seconds the row still shows), and
// a new row brings it back. No text of the board is cut.
TEST_F(BoardFixture, AFinishedRowOffersNoCancelAndTheLastOneEndsTheHeader) {
    addRows(2);
    board->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(board.get()));
    const QString uploading = QStringLiteral("课程视频上传中");
    EXPECT_EQ(board->headerLabel()->text(), uploading);
    EXPECT_TRUE(row(0)->cancelButton()->isVisible());
    board->onLessonUploadFinished(true, QString());
    EXPECT_FALSE(row(0)->cancelButton()->isVisible());
    EXPECT_TRUE(row(1)->cancelButton()->isVisible());
    EXPECT_EQ(board->headerLabel()->text(), uploading) << "the next one waits";
    board->removeFinishedRow();
    board->onLessonUploadFinished(true, QString());
    EXPECT_EQ(row(0)->statusLabel()->text(), QStringLiteral("上传成功"));
    EXPECT_FALSE(row(0)->cancelButton()->isVisible());
    EXPECT_EQ(board->headerLabel()->text(), QStringLiteral("课程视频已上传"));
    EXPECT_FALSE(board->headerTip()->isVisible());
    EXPECT_EQ(WidgetTest::clippedTexts(board.get()), QStringList());
    board->removeFinishedRow();
    addRows(1);
    EXPECT_EQ(board->headerLabel()->text(), uploading);
    EXPECT_TRUE(board->headerTip()->isVisible());
    // A failure too leaves nothing to cancel.
    board->onLessonUploadFinished(false, QString());
    EXPECT_FALSE(row(0)->cancelButton()->isVisible());
    EXPECT_EQ(WidgetTest::clippedTexts(board.get()), QStringList());
}

// A row added while the finished one still shows its result waits for its
// removal: the finished lesson is not uploaded again, and the next result is
// the new row's.
TEST_F(BoardFixture, ARowAddedWhileAFinishedOneShowsWaitsForItsRemoval) {
    addRows(1);
    board->onLessonUploadFinished(true, QString());
    KtVoTest::LogCapture log;
    addRows(1);
    EXPECT_FALSE(board->isUploading());
    EXPECT_FALSE(log.contains(QStringLiteral("uploadLesson 1"))) << log.text().toStdString();
    EXPECT_EQ(row(1)->statusLabel()->text(), QStringLiteral("请稍后"));
    board->removeFinishedRow();  // the 2000 ms slot
    ASSERT_EQ(board->itemCount(), 1);
    EXPECT_EQ(row(0)->lessonId(), "2");
    EXPECT_TRUE(board->isUploading());
    EXPECT_TRUE(log.contains(QStringLiteral("uploadLesson 2")));
    board->onLessonUploadFinished(false, QString());
    EXPECT_EQ(row(0)->statusLabel()->text(), QStringLiteral("上传失败"));
}

TEST_F(BoardFixture, AFailureShowsRedAndGoesAfter200Ms) {
    addRows(2);
    board->onUploadCanceled("1", "studyRoom");
    ASSERT_NE(board->cancelPopup(), nullptr);
    QSignalSpy reported(CUploaderManager::instance(), &CUploaderManager::sigIfUploadSuccess);
    tracked();
    board->onLessonUploadFinished(false, QStringLiteral("上报打点信息失败"));
    EXPECT_EQ(row(0)->statusLabel()->text(), QStringLiteral("上报打点信息失败"));
    EXPECT_TRUE(row(0)->statusLabel()->styleSheet().contains("rgba(239,76,79,1)"));
    EXPECT_EQ(board->cancelPopup(), nullptr);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0], (QVariantList{"1", "studyRoom", false}));
    EXPECT_TRUE(tracked().contains("lotfai"));
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return board->itemCount() == 1; }, 5000));
    EXPECT_EQ(row(0)->lessonId(), "2");
    EXPECT_TRUE(board->isUploading());
    board->onLessonUploadFinished(false, QString());
    EXPECT_EQ(row(0)->statusLabel()->text(), QStringLiteral("上传失败"));
}

TEST_F(BoardFixture, CancellingAWaitingOrTheRunningLesson) {
    addRows(3);
    QSignalSpy cancelled(board.get(), &ProgressBoard::sigReportCancelUpload);
    QSignalSpy stopped(CUploaderManager::instance(), &CUploaderManager::sigCancelUpload);

    // "继续上传" only closes the prompt.
    row(1)->cancelButton()->click();
    ASSERT_NE(board->cancelPopup(), nullptr);
    EXPECT_EQ(board->cancelPopup()->titleLabel()->text(), QStringLiteral("确定要取消上传吗？"));
    board->cancelPopup()->rightButton()->click();
    EXPECT_EQ(board->cancelPopup(), nullptr);
    EXPECT_EQ(board->itemCount(), 3);

    // A waiting lesson goes at once; a second click while asked does nothing.
    row(1)->cancelButton()->click();
    UploadPopup* popup = board->cancelPopup();
    ASSERT_NE(popup, nullptr);
    row(2)->cancelButton()->click();
    EXPECT_EQ(board->cancelPopup(), popup);
    popup->leftButton()->click();
    EXPECT_EQ(board->itemCount(), 2);
    EXPECT_EQ(row(1)->lessonId(), "3");
    ASSERT_EQ(cancelled.size(), 1);
    EXPECT_EQ(cancelled[0], (QVariantList{"2", "studyRoom"}));
    EXPECT_EQ(stopped.size(), 0);

    // The running one is stopped and stays until the manager's failure.
    row(0)->cancelButton()->click();
    board->cancelPopup()->leftButton()->click();
    EXPECT_EQ(stopped.size(), 1);
    EXPECT_EQ(board->itemCount(), 2);
    EXPECT_EQ(cancelled.size(), 2);
    WidgetTest::flushEvents();
    EXPECT_EQ(board->cancelPopup(), nullptr);
}

TEST_F(BoardFixture, RowsGrowThePanelToEightAndRemovalsShrinkItBelow520) {
    QSignalSpy moved(board.get(), &ProgressBoard::sigUpdateBoardPos);
    EXPECT_EQ(board->mainWidget()->height(), 81);
    for (int n = 1; n <= 9; ++n) {
        addRows(1);
        EXPECT_EQ(board->mainWidget()->height(), qMin(81 + 62 * n, 577)) << n;
        EXPECT_EQ(board->height(), board->mainWidget()->height()) << n;
    }
    EXPECT_EQ(moved.size(), 9);
    board->onUpdateBoard(3);
    EXPECT_EQ(board->mainWidget()->height(), 577);  // reached: stays
    EXPECT_EQ(board->itemCount(), 8);

    BoardFixture::TearDown();
    BoardFixture::SetUp();
    addRows(3);
    EXPECT_EQ(board->mainWidget()->height(), 267);
    board->onUpdateBoard(2);
    EXPECT_EQ(board->mainWidget()->height(), 205);
    EXPECT_EQ(board->height(), 267);  // the board keeps its size
}

TEST_F(BoardFixture, IsUploadingAnswers) {
    QSignalSpy answer(board.get(), &ProgressBoard::sigReportIsUploading);
    board->reportIsUploading("u-1");
    addRows(1, "ai");
    addRows(1, "replay");
    board->reportIsUploading("u-2");
    ASSERT_EQ(answer.size(), 2);
    EXPECT_EQ(answer[0], (QVariantList{QString(), false, "u-1"}));
    EXPECT_EQ(answer[1], (QVariantList{R"([{"id":"1","type":"ai"},{"id":"2","type":"replay"}])", true, "u-2"}));
}

TEST_F(BoardFixture, TheSingleFileDialogCancels) {
    ProgressDlg dlg(540, 300);
    EXPECT_EQ(dlg.size(), QSize(560, 320));
    QSignalSpy cancel(&dlg, &ProgressDlg::sigUploadCancel);
    dlg.cancelButton()->click();
    EXPECT_EQ(cancel.size(), 1);
    EXPECT_EQ(dlg.cancelButton()->geometry(), QRect(420, 246, 100, 34));
}

// On the shared display.
class BoardXvfb : public BoardFixture {};

TEST_F(BoardXvfb, TwoRowsAndTheCancelPrompt) {
    addRows(2);
    board->onShowLessonProgress(40, remaining(25 * 60 * 1000));
    board->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(board.get()));
    WidgetTest::flushEvents();
    const QImage shot = board->grab().toImage();
    EXPECT_EQ(shot.size(), board->size() * shot.devicePixelRatio());
    WidgetTest::keepScreenshot(shot, QStringLiteral("upload_board"));
    row(1)->cancelButton()->click();
    ASSERT_NE(board->cancelPopup(), nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(board->cancelPopup()));
    WidgetTest::flushEvents();
    WidgetTest::keepScreenshot(board->cancelPopup()->grab().toImage(),
                               QStringLiteral("upload_cancel_prompt"));
}
