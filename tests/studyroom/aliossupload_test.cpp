// The image upload queue and the interaction-scene screenshot that feeds it.
#include "aliossuploadmanager.h"
#include "ktvotest.h"
#include "logcapture.h"
#include "session/ktvocore.h"
#include "studyroomshell.h"
#include "uploadqueue.h"
#include "voclientshell.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <memory>

using UploadQueueTest::pendingUploads;

// Checks which thread the worker lives on, then that jobs added from this thread stay queued in
// the order given.
TEST(ImageUpload, JobsWaitOnTheUploadThreadInOrder) {
    CAliOSSUploadManager* manager = UploadQueueTest::manager();
    ASSERT_NE(manager->uploadThread(), nullptr);
    EXPECT_TRUE(manager->uploadThread()->deleteAfterUpload());
    QThread* worker = manager->uploadThread()->workerThread();
    ASSERT_TRUE(worker && worker->isRunning());
    // A QObject's queued slots run in the thread it lives in, so the worker must belong to this
    // QThread and not to the thread that created it.
    EXPECT_EQ(manager->uploadThread()->worker()->thread(), worker);

    // The queue is shared by the whole process, so positions count from what already waits: with
    // before = 2 the three jobs must stand at 2, 3 and 4.
    const int before = pendingUploads().size();
    for (int i = 0; i < 3; ++i) {
        OSSUploadInfo job;
        job.uploadType = OSSUploadInfo::UploadType_StudyRoomFirstFrame;
        job.filePath = QStringLiteral("/tmp/frame-%1.jpg").arg(i);
        manager->addUpload(job);
    }
    const QList<OSSUploadInfo> pending = pendingUploads();
    ASSERT_EQ(pending.size(), before + 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pending.at(before + i).filePath, QStringLiteral("/tmp/frame-%1.jpg").arg(i));
}

TEST(ImageUpload, InteractionSceneScreenshotQueuesTheClassroomGrab) {
    KtVoTest::LogCapture log;
    // Without a main window the second call below gets as far as the null check and queues
    // nothing.
    CKtVoCore::instance()->m_mainWindow = nullptr;
    const int before = pendingUploads().size();
    // The shell's entry reaches the upload only once the study room has
    // registered it, as the start-up does.
    VoClientGlobal::setInteractSceneUpload(nullptr);
    // The two log lines show how far a call got: unregistered, it ends before the main window is
    // looked at, so the null message must still be absent.
    VoClientGlobal::interactSceneScreenshotForWeixin(OSSUploadInfo::UploadType_Answer, QStringLiteral("q-0"));
    EXPECT_TRUE(log.contains(QStringLiteral("interactSceneScreenshotForWeixin: no upload registered")));
    EXPECT_FALSE(log.contains(QStringLiteral("mainWidget is null")));
    VoClientGlobal::installInteractSceneUpload();
    VoClientGlobal::interactSceneScreenshotForWeixin(OSSUploadInfo::UploadType_Answer, QStringLiteral("q-1"));
    EXPECT_TRUE(log.contains(QStringLiteral("interactSceneScreenshotForWeixin mainWidget is null")));
    EXPECT_EQ(pendingUploads().size(), before);

    auto main = std::make_unique<QWidget>();
    main->setGeometry(0, 0, 320, 240);
    main->setStyleSheet(QStringLiteral("background-color:#2255AA;"));
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    QCoreApplication::processEvents();
    CKtVoCore::instance()->m_mainWindow = main.get();
    VoClientGlobal::interactSceneScreenshotForWeixin(OSSUploadInfo::UploadType_AnswerOrx, QStringLiteral("q-42"));
    // Cleared before the ASSERT below can return, since the widget dies with this scope and the
    // global pointer would outlive it.
    CKtVoCore::instance()->m_mainWindow = nullptr;
    const QList<OSSUploadInfo> pending = pendingUploads();
    ASSERT_EQ(pending.size(), before + 1) << log.text().toStdString();
    const OSSUploadInfo& job = pending.last();
    EXPECT_EQ(job.uploadType, OSSUploadInfo::UploadType_AnswerOrx);
    EXPECT_EQ(job.activityId, QStringLiteral("q-42"));
    EXPECT_TRUE(job.url.isEmpty());
    EXPECT_EQ(QFileInfo(job.filePath).absolutePath(), KtVoTest::programDir() + QStringLiteral("/userdata/grabwindow"));
    // Reading the file back shows a decodable picture on disk; a file that failed to load would
    // give a null QImage of 0x0.
    EXPECT_EQ(QImage(job.filePath).size(), QSize(320, 240));
}

TEST(ImageUpload, ReleaseEndsTheUploadThread) {
    // The manager lives for the process: release it in a process of its own.
    if (KtVoTest::childRole() != QLatin1String("release")) {
        // The parent runs this same test again in the role "release"; the child skips this branch
        // and does the releasing.
        const KtVoTest::ChildResult r =
            KtVoTest::runChild(QStringLiteral("ImageUpload.ReleaseEndsTheUploadThread"), QStringLiteral("release"));
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        // An exit code of 0 can also mean that the filter matched no test, so the summary line is
        // checked too.
        EXPECT_TRUE(r.out.contains("[  PASSED  ] 1 test"));
        return;
    }
    CAliOSSUploadManager* manager = UploadQueueTest::manager();
    // A QPointer turns null when its object is deleted, so it can be asked after release() where a
    // raw pointer would dangle.
    QPointer<QThread> worker = manager->uploadThread()->workerThread();
    manager->release();
    EXPECT_EQ(manager->uploadThread(), nullptr);
    EXPECT_TRUE(worker.isNull());
    KtVoTest::LogCapture log;
    manager->addUpload(OSSUploadInfo());
    EXPECT_TRUE(log.contains(QStringLiteral("dropped")));
    manager->release();  // again: nothing left to do
}
