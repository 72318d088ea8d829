// The self-study room manager with its task windows, the upload manager and
// the upload board called member by member, each call's state read back.
#include "cstudyroommanager.h"
#include "cuploadermanager.h"
#include "progressboard.h"
#include "session/ktvocore.h"
#include "studytaskwindows.h"
#include "widgettest.h"

#include <QTemporaryDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include <functional>
#include <vector>

namespace {

const QRect kRect(1, 2, 3, 4);

class RoomCalls : public ::testing::Test {
protected:
    void TearDown() override {
        CStudyRoomManager::instance()->reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget m_parent;
};

}  // namespace

TEST_F(RoomCalls, StudyRoomAndUploads) {
    CStudyRoomManager* room = CStudyRoomManager::instance();
    CUploaderManager* uploads = CUploaderManager::instance();
    ProgressBoard progress;
    std::vector<std::function<void()>> r;
    // The manager and its task-mode windows over the parent.
    StudyTaskWindows::install();
    r.push_back([&] {
        room->showStudySettingMenu(kRect);
        EXPECT_TRUE(room->isStudySettingMenuOpen());
        room->closeStudySettingMenu();
        EXPECT_FALSE(room->isStudySettingMenuOpen());
        EXPECT_FALSE(room->isCursorInStudySettingMenu());
        room->showStudyTaskSetting(kRect, &m_parent);
        ASSERT_TRUE(room->studyTaskSetting());
        EXPECT_EQ(room->studyTaskSetting()->parentWidget(), &m_parent);
        room->closeStudyTaskSetting();
        EXPECT_FALSE(room->studyTaskSetting());
        room->showMicroLectureSetting(kRect, &m_parent);
        ASSERT_TRUE(room->microLectureSetting());
        room->closeMicroLectureSetting();
        EXPECT_FALSE(room->microLectureSetting());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });

    // The upload manager: its state and signals.
    r.push_back([&] {
        QSignalSpy board(uploads, &CUploaderManager::sigShowUploadBoard);
        QSignalSpy paused(uploads, &CUploaderManager::sigResumeUpload);
        QTemporaryDir empty;
        uploads->loadLessonFiles(empty.path());
        EXPECT_FALSE(uploads->hasUploadItem("7", "replay"));
        EXPECT_FALSE(uploads->hasUploadItem("7", "rec"));
        uploads->onUploadBoardContinueUpload();
        uploads->onUploadBoardResumeUpload();
        EXPECT_EQ(board.size(), 1);
        EXPECT_EQ(paused.size(), 1);
    });
    // So is the upload board: a row of its own, and its real answer.
    r.push_back([&] {
        QSignalSpy answer(&progress, &ProgressBoard::sigReportIsUploading);
        progress.reportIsUploading("id1");
        progress.addUploadItem("7", "rec", "Lesson");
        progress.reportIsUploading("id2");
        EXPECT_EQ(progress.itemCount(), 1);
        ASSERT_EQ(answer.size(), 2);
        EXPECT_EQ(answer[0], (QVariantList{QString(), false, "id1"}));
        EXPECT_EQ(answer[1], (QVariantList{R"([{"id":"7","type":"rec"}])", true, "id2"}));
        progress.hide();  // a real window now, shown with its first row
    });
    WidgetTest::expectEachShowsNoWindow(r);
}
