// The tile's display rules: level bars, which frames it shows, role and
// lesson-state rules, the drill room, the first-image notice and the
// device-fault tips.
#include "ccameradisplaywidget.h"
#include "cimagewidget.h"
#include "cprisebtn.h"
#include "elidedlabel.h"
#include "ktvotest.h"
#include "session/ktvocore.h"
#include "tilestest.h"
#include "tipswidget.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

using namespace TilesTest;

namespace {

std::unique_ptr<CCameraDisplayWidget> studentTile(int positionKind = 0,
                                                  const QString& id = QStringLiteral("s1")) {
    return std::make_unique<CCameraDisplayWidget>(
        1, positionKind, user(id, QStringLiteral("Student ") + id), nullptr);
}

std::unique_ptr<CCameraDisplayWidget> lecturerTile() {
    return std::make_unique<CCameraDisplayWidget>(0, 0, KtUserInfo(), nullptr);
}

void setCourseUsers() {
    CKtVoCore* core = CKtVoCore::instance();
    core->m_courseInfo.teacher = user(QStringLiteral("t1"), QStringLiteral("Teacher"));
    core->m_courseInfo.tutor = user(QStringLiteral("u1"), QStringLiteral("Tutor"));
}

}  // namespace

class Tile : public ::testing::Test {
protected:
    void SetUp() override { resetCore(); }
    void TearDown() override {
        drain();
        resetCore();
    }
};

TEST_F(Tile, LevelLightsTheLowestBars) {
    setSelf(QStringLiteral("TEACHER"));
    auto tile = studentTile();
    struct Row {
        int volume;
        int bars;
    };
    for (const Row& row :
         {Row{0, 0}, Row{12, 0}, Row{13, 1}, Row{128, 5}, Row{255, 10}, Row{0, 0}}) {
        SCOPED_TRACE(row.volume);
        tile->setAudioVolume(row.volume);
        bool lowest = false;
        EXPECT_EQ(litBars(*tile, &lowest), row.bars);
        EXPECT_TRUE(lowest);
    }
}

namespace {

// Counts restyles and paints of the watched widgets.
class BarRepaintCounter : public QObject {
public:
    int restyled = 0;
    int painted = 0;
    void watch(const QList<QLabel*>& widgets) {
        for (QWidget* w : widgets) w->installEventFilter(this);
    }
    void reset() { restyled = painted = 0; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::StyleChange) ++restyled;
        if (event->type() == QEvent::Paint) ++painted;
        return false;
    }
};

}  // namespace

TEST_F(Tile, ALevelRestylesAndRepaintsOnlyTheBarsThatChange) {
    setSelf(QStringLiteral("TEACHER"));
    auto tile = studentTile();
    tile->show();
    drain();
    BarRepaintCounter counter;
    counter.watch(tile->volumeBars());
    struct Row {
        int volume;
        int changedBars;
    };
    // 128 lights five bars, 150 six, 255 all ten.
    for (const Row& row : {Row{128, 5}, Row{128, 0}, Row{130, 0}, Row{150, 1}, Row{255, 4},
                           Row{255, 0}, Row{0, 10}, Row{0, 0}}) {
        SCOPED_TRACE(row.volume);
        counter.reset();
        tile->setAudioVolume(row.volume);
        drain();
        EXPECT_EQ(counter.restyled, row.changedBars);
        if (row.changedBars == 0) EXPECT_EQ(counter.painted, 0);
        bool lowest = false;
        EXPECT_EQ(litBars(*tile, &lowest), qRound(row.volume * 10 / 255.0));
        EXPECT_TRUE(lowest);
    }
}

TEST_F(Tile, OnlyTheTilesUserFramesReachThePicture) {
    setSelf(QStringLiteral("TEACHER"));
    auto tile = studentTile();
    ASSERT_FALSE(tile->isFirstImageShown());
    tile->renderVideoFrame(QStringLiteral("s1"), frame(640, 480, Qt::green));
    EXPECT_TRUE(tile->isFirstImageShown());
    EXPECT_FALSE(tile->frameView()->isHidden());
    const QImage shown = tile->frameView()->image();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.width(), tile->width());

    tile->renderVideoFrame(QStringLiteral("s2"), frame(640, 480, Qt::red));
    EXPECT_EQ(tile->frameView()->image(), shown);
}

TEST_F(Tile, LecturerTileTakesNoFrameAfterAnInitialStateChange) {
    setSelf(QStringLiteral("TEACHER"));
    setCourseUsers();
    auto tile = lecturerTile();
    EXPECT_EQ(tile->userId(), QStringLiteral("t1"));
    EXPECT_EQ(tile->userName(), QStringLiteral("Teacher"));
    tile->renderVideoFrame(QStringLiteral("t1"), frame(64, 48, Qt::green));
    const QImage shown = tile->frameView()->image();
    ASSERT_FALSE(shown.isNull());

    tile->lessonStateChange(true);
    // The empty-camera picture, then nothing until the next state change.
    const QImage empty = tile->frameView()->image();
    EXPECT_NE(empty, shown);
    for (const char* id : {"t1", "", "u1"}) {
        SCOPED_TRACE(id);
        tile->renderVideoFrame(QString::fromLatin1(id), frame(64, 48, Qt::red));
        EXPECT_EQ(tile->frameView()->image(), empty);
    }
    tile->lessonStateChange(false);
    tile->renderVideoFrame(QStringLiteral("t1"), frame(64, 48, Qt::blue));
    EXPECT_EQ(tile->frameView()->image().pixelColor(5, 5), QColor(Qt::blue));
}

TEST_F(Tile, LecturerTileShowsTheTeacherInLessonAndTheTutorOtherwise) {
    setCourseUsers();
    struct Row {
        const char* role;
        const char* progress;
        const char* shown;
    };
    for (const Row& row :
         {Row{"TEACHER", "PRE_LESSON", "t1"}, Row{"TUTOR", "IN_LESSON", "t1"},
          Row{"TUTOR", "AFTER_LESSON", "u1"}, Row{"STUDENT", "PRE_LESSON", "u1"}}) {
        SCOPED_TRACE(std::string(row.role) + " " + row.progress);
        setSelf(QString::fromLatin1(row.role), QString::fromLatin1(row.progress));
        auto tile = lecturerTile();
        EXPECT_EQ(tile->userId(), QString::fromLatin1(row.shown));
    }
}

TEST_F(Tile, StudentClientDisablesMicrophoneAndPraise) {
    setSelf(QStringLiteral("STUDENT"));
    setCourseUsers();
    auto student = studentTile();
    auto lecturer = lecturerTile();
    EXPECT_FALSE(student->micButton()->isEnabled());
    ASSERT_TRUE(student->praiseButton());
    EXPECT_FALSE(student->praiseButton()->isEnabled());
    EXPECT_FALSE(lecturer->micButton()->isEnabled());
    EXPECT_FALSE(lecturer->cameraButton());  // no staff viewer, no camera button
    student->lessonStateChange(false);
    EXPECT_FALSE(student->micButton()->isEnabled());

    // The class holder may use them, for online users only.
    setSelf(QStringLiteral("TEACHER"));
    auto online = studentTile();
    EXPECT_TRUE(online->micButton()->isEnabled());
    EXPECT_TRUE(online->praiseButton()->isEnabled());
    auto offline = std::make_unique<CCameraDisplayWidget>(
        1, 0, user(QStringLiteral("s3"), QStringLiteral("Away"), false), nullptr);
    EXPECT_FALSE(offline->praiseButton()->isEnabled());
}

TEST_F(Tile, TutorsLecturerTileBeforeTheStartShowsNothing) {
    setCourseUsers();
    setSelf(QStringLiteral("TUTOR"), QStringLiteral("IN_LESSON"),
            QStringLiteral("LESSON_NOT_START"));
    auto tile = lecturerTile();
    EXPECT_TRUE(tile->frameView()->isHidden());
    EXPECT_TRUE(tile->nameLabel()->isHidden());
    EXPECT_TRUE(tile->micButton()->isHidden());
    EXPECT_TRUE(tile->cameraButton()->isHidden());

    CKtVoCore::instance()->m_courseInfo.realmStage = QStringLiteral("LESSON_STARTED");
    tile->lessonStateChange(false);
    EXPECT_FALSE(tile->frameView()->isHidden());
    EXPECT_FALSE(tile->nameLabel()->isHidden());
    EXPECT_FALSE(tile->micButton()->isHidden());
    EXPECT_FALSE(tile->micButton()->isEnabled());  // a tutor during the lesson
    EXPECT_TRUE(tile->cameraButton()->isHidden());
}

TEST_F(Tile, DrillRoomKeepsTheMicrophoneOffExceptOnTheTeachersClient) {
    struct Row {
        const char* role;
        bool shownOff;
    };
    for (const Row& row : {Row{"TEACHER", false}, Row{"TUTOR", true}, Row{"STUDENT", true}}) {
        SCOPED_TRACE(row.role);
        setSelf(QString::fromLatin1(row.role));
        auto tile = studentTile();
        tile->setInDrillRoom(true);
        tile->setDeviceMuted(static_cast<int>(KtGlobal::MediaType::MIC), false);
        EXPECT_EQ(tile->micButton()->isChecked(), row.shownOff);
        EXPECT_EQ(tile->userInfo().onMic, !row.shownOff);
        EXPECT_EQ(tile->volumeBars().first()->isHidden(), row.shownOff);
    }
}

TEST_F(Tile, DrillRoomPictureIsMadeOnceAndRemovedOnLeaving) {
    setSelf(QStringLiteral("TEACHER"));
    auto tile = studentTile();
    auto pictures = [&] {
        int n = 0;
        for (QLabel* l : tile->findChildren<QLabel*>())
            if (l->objectName() == QLatin1String("drill_room_tip_image")) ++n;
        return n;
    };
    tile->setInDrillRoom(true);
    tile->setInDrillRoom(true);
    EXPECT_EQ(pictures(), 1);
    EXPECT_TRUE(tile->frameView()->isHidden());
    EXPECT_TRUE(tile->placeholder()->isHidden());
    EXPECT_TRUE(tile->micButton()->isChecked());

    tile->setInDrillRoom(false);
    drain();
    EXPECT_EQ(pictures(), 0);
    EXPECT_FALSE(tile->frameView()->isHidden());
    EXPECT_FALSE(tile->micButton()->isChecked());
    tile->setInDrillRoom(false);  // no picture, nothing changes
    EXPECT_FALSE(tile->isInDrillRoom());
    // Away and back before the deferred delete ran: still one picture.
    tile->setInDrillRoom(true);
    tile->setInDrillRoom(false);
    tile->setInDrillRoom(true);
    drain();
    EXPECT_EQ(pictures(), 1);
}

TEST_F(Tile, FirstImageNoticeNamesThePlace) {
    setSelf(QStringLiteral("TEACHER"));
    struct Row {
        int positionKind;
        VoClientGlobal::StepUpType type;
    };
    for (const Row& row : {Row{0, VoClientGlobal::TABLE}, Row{1, VoClientGlobal::WALL}}) {
        SCOPED_TRACE(row.positionKind);
        auto tile = studentTile(row.positionKind);
        QSignalSpy spy(tile.get(), &CCameraDisplayWidget::sigFirstImageDisplay);
        tile->onFirstImageNotice();
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).value<VoClientGlobal::StepUpType>(), row.type);
        EXPECT_EQ(spy.at(0).at(1).toString(), QStringLiteral("s1"));
    }
}

TEST_F(Tile, FirstFrameFiresTheNoticeTwoSecondsLater) {
    setSelf(QStringLiteral("TEACHER"));
    auto tile = studentTile(1);
    auto silent = studentTile(0, QStringLiteral("s2"));
    silent->setFirstImageNoticeOff(true);
    QSignalSpy spy(tile.get(), &CCameraDisplayWidget::sigFirstImageDisplay);
    QSignalSpy silentSpy(silent.get(), &CCameraDisplayWidget::sigFirstImageDisplay);
    QElapsedTimer clock;
    clock.start();
    tile->renderVideoFrame(QStringLiteral("s1"), frame(64, 48, Qt::green));
    silent->renderVideoFrame(QStringLiteral("s2"), frame(64, 48, Qt::green));
    tile->renderVideoFrame(QStringLiteral("s1"), frame(64, 48, Qt::green));  // not a first one
    ASSERT_TRUE(KtVoTest::waitFor([&] { return spy.count() > 0; }, 10000));
    EXPECT_GE(clock.elapsed(), 1900);
    drain();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<VoClientGlobal::StepUpType>(), VoClientGlobal::WALL);
    EXPECT_EQ(silentSpy.count(), 0);
    EXPECT_TRUE(silent->isFirstImageShown());
}

TEST_F(Tile, FaultMarksExistOnlyForTeacherAndTutorAtOnceAndShowTips) {
    setSelf(QStringLiteral("TEACHER"));
    EXPECT_FALSE(studentTile()->audioAlarm());

    // A teacher client without an own role counts as both.
    CKtVoCore::instance()->m_loginInfo.role = QStringLiteral("TEACHER");
    setSelf(QString());
    auto tile = studentTile();
    ASSERT_TRUE(tile->audioAlarm());
    ASSERT_TRUE(tile->videoAlarm());

    DeviceState broken;
    broken.audio = false;
    broken.video = false;
    tile->setDeviceState(broken);
    EXPECT_FALSE(tile->audioAlarm()->isHidden());
    EXPECT_TRUE(tile->micButton()->isHidden());
    EXPECT_FALSE(tile->videoAlarm()->isHidden());

    struct Row {
        QLabel* mark;
        const char* text;
    };
    for (const Row& row : {Row{tile->audioAlarm(), "学生音频设备异常"},
                           Row{tile->videoAlarm(), "学生视频设备异常"}}) {
        SCOPED_TRACE(row.text);
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(row.mark, &enter);
        ASSERT_TRUE(tile->alarmTip());
        EXPECT_EQ(tile->alarmTip()->textLabel()->text(), QString::fromUtf8(row.text));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(row.mark, &leave);
        EXPECT_FALSE(tile->alarmTip());
    }

    tile->setDeviceState(DeviceState());
    EXPECT_TRUE(tile->audioAlarm()->isHidden());
    EXPECT_FALSE(tile->micButton()->isHidden());
    EXPECT_TRUE(tile->videoAlarm()->isHidden());
}

// A tile made at the size of its place has no size change to come, and
// names its user all the same; so does the lecturer tile.
TEST_F(Tile, ATileMadeAtItsFinalSizeShowsItsUsersName) {
    setSelf(QStringLiteral("TEACHER"));
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        auto tile = studentTile(kind);
        tile->applyPositionSize();
        ASSERT_NE(tile->nameLabel(), nullptr);
        EXPECT_EQ(tile->nameLabel()->text(), QStringLiteral("Student s1"));
    }
    CKtVoCore::instance()->m_courseInfo.teacher = user(QStringLiteral("t1"), QStringLiteral("Teacher"));
    CCameraDisplayWidget lecturer(0, 0, user(QStringLiteral("t1"), QStringLiteral("Teacher")), nullptr);
    EXPECT_EQ(lecturer.nameLabel()->text(), QStringLiteral("Teacher"));
}

TEST_F(Tile, SizeChangeLaysTheChildrenOutAgain) {
    setSelf(QStringLiteral("TEACHER"));
    auto tile = studentTile();
    tile->renderVideoFrame(QStringLiteral("s1"), frame(640, 480, Qt::green));
    tile->setTileSize(300, 225);
    EXPECT_EQ(tile->size(), QSize(300, 225));
    EXPECT_EQ(tile->frameView()->image().width(), 300);
    EXPECT_EQ(tile->praiseButton()->geometry(), QRect(251, 202, 49, 15));
    EXPECT_EQ(tile->placeholder()->geometry(), QRect(90, 52, 120, 120));
    EXPECT_EQ(tile->volumeBars().last()->geometry(), QRect(13, 225 - 68 + 36, 6, 2));
    EXPECT_EQ(tile->nameLabel()->geometry(), QRect(31, 200, 300 - 40 - 31, 20));
    EXPECT_EQ(tile->nameLabel()->font().pixelSize(), 11);
    EXPECT_EQ(tile->nameLabel()->text(), QStringLiteral("Student s1"));
    tile->applyPositionSize();
    const UIMessage& ui = CKtVoCore::instance()->m_uiMessage;
    EXPECT_EQ(tile->size(), QSize(ui.tileWidth, ui.tileHeight));
}

TEST_F(Tile, RobotStudentShowsItsAvatarAndNeverTheBackgroundPicture) {
    setSelf(QStringLiteral("TEACHER"));
    KtUserInfo robot = user(QStringLiteral("r1"), QStringLiteral("Robot"));
    robot.robot = true;
    robot.avatar = QStringLiteral("http://127.0.0.1:1/avatar.png");
    CCameraDisplayWidget tile(1, 0, robot, nullptr);
    tile.setStudentBackground(QStringLiteral("#123456"), true);
    EXPECT_EQ(tile.placeholder()->styleSheet(), QStringLiteral("QLabel{background:transparent;}"));
    int rings = 0;
    for (QLabel* l : tile.findChildren<QLabel*>())
        if (l->styleSheet().contains(QLatin1String("rgba(255,255,255,0.2);}")) &&
            l->geometry() == tile.placeholder()->geometry().adjusted(-1, -1, 1, 1))
            ++rings;
    EXPECT_EQ(rings, 1);

    auto person = studentTile();
    person->setStudentBackground(QStringLiteral("#123456"), true);
    EXPECT_TRUE(person->placeholder()->styleSheet().contains(
        QLatin1String(":res/images/background/bg_student_dark.png")));
}

TEST_F(Tile, WallTileIsAToolWindowOnlyWhileThePagesRenderThemselves) {
    setSelf(QStringLiteral("TEACHER"));
    QWidget window;
    struct Row {
        bool selfRendering;
        int positionKind;
        bool tool;
    };
    for (const Row& row : {Row{true, 1, true}, Row{true, 0, false}, Row{false, 1, false}}) {
        SCOPED_TRACE(std::to_string(row.selfRendering) + " " + std::to_string(row.positionKind));
        CKtVoCore::instance()->m_useCefSelfRendering =
            row.selfRendering;  // the setter keeps it off
        CCameraDisplayWidget tile(
            1, row.positionKind, user(QStringLiteral("s1"), QStringLiteral("S")), &window, &window);
        EXPECT_EQ(tile.isToolWindowMode(), row.tool);
        EXPECT_EQ(tile.isWindow(), row.tool);
        EXPECT_TRUE(tile.testAttribute(Qt::WA_TranslucentBackground));
    }
}
