// The video player window offscreen over the real back end and the media
// player stand-in: command order, the loading cover, seeks from the slider,
// the time label, completion, volume and mute, the error page, full size,
// the close message and the end of the media thread.
#include "classroomwindowdouble.h"
#include "cmediaplayersdk.h"
#include "cmediathread.h"
#include "cvideoplayerview.h"
#include "cvideoplayerviewgl.h"
#include "cvideoplayerwidget.h"
#include "mediaplayersdk_testcontrol.h"
#include "mediaslider.h"
#include "playerstest.h"
#include "session/ktvocore.h"
#include "volumeslider.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <memory>

using namespace MediaTest;
using PlayersTest::calls;
namespace Control = KtMediaPlayerTest;

namespace {

// Each test builds its window with make(). The fixture holds it through a QPointer, so a test may
// delete the window itself and the delete in TearDown then acts on null.
class VideoPlayerWindow : public ::testing::Test {
protected:
    void SetUp() override {
        PlayersTest::resetAll();
        // Stops here when the sample files were not made, before a test opens an empty path.
        ASSERT_FALSE(media().mp4.empty());
    }
    void TearDown() override {
        delete m_window.data();
        // The back end goes later, then its thread.
        waitFor([] { return Control::livePlayers() == 0; });
        EXPECT_TRUE(Control::waitForThreads(scaled(10000)));
        // The pointer may refer to a window on the test body's stack, which is gone by now. Such a
        // test has to delete its player window before it returns, because the player's destructor
        // sends its message through this pointer.
        CKtVoCore::instance()->m_mainWindow = nullptr;
        PlayersTest::resetAll();
    }
    // Overwrites m_window without deleting the former window, so a test that calls this in a loop
    // has to delete the window at the end of each round.
    CVideoPlayerWidget* make() {
        m_window = new CVideoPlayerWidget;
        // Closing must leave the object alive, since tests look at the window after the close and
        // delete it themselves.
        m_window->setAttribute(Qt::WA_DeleteOnClose, false);
        m_window->resize(640, 448);
        // isVisible() is false for every child of a hidden window, so the checks on the loading
        // cover need the window shown.
        m_window->show();
        m_window->initPlayer();
        return m_window;
    }
    // findChild matches both the object name and the type and gives null if either differs. The
    // names passed in have to stay equal to those set in the window.
    template <typename T>
    T* child(const char* name) const {
        return m_window->findChild<T*>(QLatin1String(name));
    }
    // The glyph shows what a click would do, not the current state: kPause while playing and kPlay
    // while paused.
    QString playGlyph() const { return child<QPushButton>("play_button")->text(); }
    QString timeText() const { return child<QLabel>("time_label")->text(); }
    QPointer<CVideoPlayerWidget> m_window;
};

// Works out where the style draws the handle, so that a simulated press lands on the handle and
// not on the groove. The option is filled by hand because QSlider::initStyleOption is protected.
QPoint handleCentre(QSlider* slider) {
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    // Both parts are named because a style may place the handle relative to the groove.
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    return slider->style()
        ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)
        .center();
}

// These four are code points from Unicode's private use area, so they look like icons only in a
// font that defines them; the tests compare the code points and need no such font.
const QString kPlay(QChar(0xE71C));
const QString kPause(QChar(0xE71E));
const QString kSound(QChar(0xE71D));
const QString kMuted(QChar(0xE721));

}  // namespace

TEST_F(VideoPlayerWindow, OpenStopsFirstThenOpensThenPlaysOrPauses) {
    CVideoPlayerWidget* w = make();
    // The second round opens on a window that already has media, so the leading stop is checked
    // with and without something open.
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused);
        std::vector<std::string> order;
        // The connections have no receiver object, so the lambdas run inside the emit and `order`
        // is complete when openMedia() returns. They are kept so they can be undone: `order` dies
        // at the end of the round while the window lives on.
        QMetaObject::Connection c[4] = {
            QObject::connect(w, &CVideoPlayerWidget::sigStopMediaPlayer,
                             [&] { order.push_back("stop"); }),
            QObject::connect(
                w, &CVideoPlayerWidget::sigOpenMediaPlayer,
                [&](const QString&, int64_t at) { order.push_back("open " + std::to_string(at)); }),
            QObject::connect(w, &CVideoPlayerWidget::sigPlayMediaPlayer,
                             [&] { order.push_back("play"); }),
            QObject::connect(w, &CVideoPlayerWidget::sigPauseMediaPlayer,
                             [&] { order.push_back("pause"); }),
        };
        w->openMedia(QString::fromStdString(media().mp4), 500, paused);
        EXPECT_EQ(order, (std::vector<std::string>{"stop", "open 500", paused ? "pause" : "play"}));
        for (auto& connection : c) QObject::disconnect(connection);
    }
}

TEST_F(VideoPlayerWindow, TheCoverShowsUntilTheFirstPictureAndThePlayButtonFollowsTheBackEnd) {
    for (bool gl : {false, true}) {
        SCOPED_TRACE(gl);
        // Set before make(), because the window picks its kind of view from this setting when it
        // is built.
        CKtVoCore::instance()->m_appConfig.serverConfig.setVideoPlayerModeGL(gl);
        CVideoPlayerWidget* w = make();
        EXPECT_EQ(qobject_cast<CVideoPlayerViewGL*>(w->view()) != nullptr, gl);
        EXPECT_FALSE(w->loadingWidget()->isVisible());
        w->openMedia(QString::fromStdString(media().mp4), 0, false);
        EXPECT_TRUE(w->loadingWidget()->isVisible());
        // The cover lies exactly over the picture.
        EXPECT_EQ(w->loadingWidget()->geometry(),
                  QRect(w->view()->mapTo(w, QPoint(0, 0)), w->view()->size()));
        // Frames are delivered from another thread, so the cover goes away some time after
        // openMedia() has returned.
        ASSERT_TRUE(waitFor([&] { return !w->loadingWidget()->isVisible(); }));
        ASSERT_TRUE(waitFor([&] { return playGlyph() == kPause; }));
        EXPECT_TRUE(w->isPlaying());
        // The click pauses; the glyph changes when the back end says so.
        QMetaObject::invokeMethod(w, "onBtPlayClicked");
        ASSERT_TRUE(waitFor([&] { return playGlyph() == kPlay; }));
        EXPECT_FALSE(w->isPlaying());
        // The next round needs a new window for the other kind of view, and make() would lose
        // track of this one.
        delete m_window.data();
        waitFor([] { return Control::livePlayers() == 0; });
    }
}

TEST_F(VideoPlayerWindow, TheSliderSeeksOnPressAndReleaseAndPositionsWaitMeanwhile) {
    CVideoPlayerWidget* w = make();
    // Opened paused, so that playback does not move the position while the test compares exact
    // values.
    w->openMedia(QString::fromStdString(media().mp4), 0, true);
    auto* slider = child<CMediaSlider>("video_slider");
    // The maximum becomes the duration in milliseconds once the back end has reported it, so no
    // position can be set sensibly before.
    ASSERT_TRUE(waitFor([&] { return slider->maximum() > 1000; }));
    EXPECT_NEAR(slider->maximum(), 3000, 100);
    // Done before the seek recorder is connected, so this change cannot add to the count.
    slider->setValue(1500);
    std::vector<int64_t> seeks;
    QObject::connect(w, &CVideoPlayerWidget::sigSeekMediaPlayer,
                     [&](int64_t pos) { seeks.push_back(pos); });
    // Held: a position report leaves the handle alone.
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, handleCentre(slider));
    ASSERT_TRUE(slider->isPressed());
    // Read back instead of assumed to be 1500: one pixel covers several milliseconds, so the press
    // may move the value slightly.
    const int held = slider->value();
    ASSERT_EQ(seeks.size(), 1u);
    EXPECT_EQ(seeks.back(), held);
    // Invoked by name, which reaches the slot whatever its access level. The type in Q_ARG has to
    // be spelled as in the slot's declaration, or Qt prints a warning and calls nothing.
    QMetaObject::invokeMethod(w, "onUpdatePlayPosition", Q_ARG(int64_t, 100));
    EXPECT_EQ(slider->value(), held);
    // Released at a quarter of the width, away from the press, so the second seek belongs to a new
    // place.
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(slider->width() / 4, 8));
    ASSERT_EQ(seeks.size(), 2u);
    EXPECT_EQ(seeks.back(), w->currentPositionMs());
    // Not held: the report moves the handle.
    QMetaObject::invokeMethod(w, "onUpdatePlayPosition", Q_ARG(int64_t, 700));
    EXPECT_EQ(slider->value(), 700);
    EXPECT_EQ(w->currentPositionMs(), 700);
    // The seeks reached the stand-in (each after the settle, the last one wins).
    ASSERT_TRUE(waitFor([&] { return !calls("seek").empty(); }));
}

TEST_F(VideoPlayerWindow, TheTimeLabelClampsToTheDuration) {
    CVideoPlayerWidget* w = make();
    // No duration yet: every position shows as 0.
    QMetaObject::invokeMethod(w, "onUpdatePlayPosition", Q_ARG(int64_t, 2500));
    EXPECT_EQ(timeText(), QString("00:00/00:00"));
    // Paused, so playback does not overwrite the positions set by the rows.
    w->openMedia(QString::fromStdString(media().mp4), 0, true);
    ASSERT_TRUE(waitFor([&] { return child<CMediaSlider>("video_slider")->maximum() > 1000; }));
    struct Row {
        int64_t position;
        const char* text;
    };
    // Seconds are rounded to the nearest: 1499 ms shows as 1 and 1500 ms as 2. 999999 ms is cut to
    // the duration of about 3 s.
    const Row rows[] = {
        {0, "00:00/00:03"}, {1499, "00:01/00:03"}, {1500, "00:02/00:03"}, {999999, "00:03/00:03"}};
    for (const Row& row : rows) {
        QMetaObject::invokeMethod(w, "onUpdatePlayPosition", Q_ARG(int64_t, row.position));
        EXPECT_EQ(timeText(), QString(row.text)) << row.position;
        // The label is sized by its text at 6.7 pixels a character, cut to an integer: 11
        // characters give 73.7, so 73.
        EXPECT_EQ(child<QLabel>("time_label")->width(), int(QString(row.text).size() * 6.7));
    }
}

TEST_F(VideoPlayerWindow, AfterCompletionThePlayButtonAndTheSliderReopen) {
    CVideoPlayerWidget* w = make();
    const QString url = QString::fromStdString(media().wav);
    w->openMedia(url, 0, false);
    // The file really plays to its end here, hence the longer limit.
    ASSERT_TRUE(waitFor([&] { return w->getPlayerState() == 5; }, 15000));
    ASSERT_TRUE(waitFor([&] { return playGlyph() == kPlay; }));
    // The slider released after completion opens at the slider's place.
    Control::clearJournal();
    auto* slider = child<CMediaSlider>("video_slider");
    slider->setValue(1000);
    // The signal is emitted directly instead of by a mouse event, so the slider stays at exactly
    // 1000.
    emit slider->sigMouseReleased();
    // Checked without a wait: on a reopen the window sets the glyph itself, before the back end
    // answers.
    EXPECT_EQ(playGlyph(), kPause);
    EXPECT_EQ(calls("open"), std::vector<std::string>{"open(" + media().wav + ",1000)"});
    // After completion the position travels with the open call, so no separate seek may follow.
    EXPECT_TRUE(calls("seek").empty());
    // The reopened file has to complete again, as the play button would otherwise pause it.
    ASSERT_TRUE(waitFor([&] { return w->getPlayerState() == 5; }, 15000));
    // The play button after completion opens from the start.
    Control::clearJournal();
    QMetaObject::invokeMethod(w, "onBtPlayClicked");
    // Starts at 0 and not at the 1000 used for the slider's reopen.
    EXPECT_EQ(calls("open"), std::vector<std::string>{"open(" + media().wav + ",0)"});
}

TEST_F(VideoPlayerWindow, VolumeZeroMutesAndRaisingItUnmutes) {
    CVideoPlayerWidget* w = make();
    auto* volume = child<CVolumeSlider>("volume_slider");
    auto* mute = child<QPushButton>("mute_button");
    bool muted = false;
    // QSlider emits valueChanged inside setValue(), so the effect on the player can be read on the
    // next line.
    volume->setValue(0);
    ASSERT_TRUE(w->player()->getMute(muted));
    EXPECT_TRUE(muted);
    EXPECT_EQ(mute->text(), kMuted);
    volume->setValue(60);
    // getMute() reports success through its result and the state through its argument; a failed
    // call would leave the old value in `muted`, hence the ASSERT.
    ASSERT_TRUE(w->player()->getMute(muted));
    EXPECT_FALSE(muted);
    EXPECT_EQ(mute->text(), kSound);
    int level = 0;
    ASSERT_TRUE(w->player()->getVolume(level));
    // The slider value reaches the player unscaled, and muting at 0 does not stick once the level
    // is raised.
    EXPECT_EQ(level, 60);
    // The mute button toggles; the slider stays.
    mute->click();
    EXPECT_EQ(mute->text(), kMuted);
    EXPECT_EQ(volume->value(), 60);
    mute->click();
    EXPECT_EQ(mute->text(), kSound);
}

TEST_F(VideoPlayerWindow, AFailureShowsTheErrorPageUnlessSwitchedOff) {
    for (bool showError : {true, false}) {
        SCOPED_TRACE(showError);
        CVideoPlayerWidget* w = make();
        // Set before the open, since the failure can arrive soon after it.
        w->setShowErrorPage(showError);
        // Page 0 holds the picture and page 1 the error page.
        auto* stack = child<QStackedWidget>("stack_widget");
        w->openMedia(QString::fromStdString(media().missing), 0, false);
        // The player state is the same in both rounds; the switch affects just the page shown.
        ASSERT_TRUE(waitFor([&] { return w->getPlayerState() == 100; }));
        // The result is left to the check below. With the page switched off, the full 300 ms pass
        // to give it a chance to appear wrongly.
        waitFor([&] { return stack->currentIndex() == 1; }, showError ? 10000 : 300);
        EXPECT_EQ(stack->currentIndex(), showError ? 1 : 0);
        if (showError) {
            // Replay goes back to the picture page and opens from the start.
            Control::clearJournal();
            child<QPushButton>("replay_video_button")->click();
            EXPECT_EQ(stack->currentIndex(), 0);
            EXPECT_EQ(calls("open"), std::vector<std::string>{"open(" + media().missing + ",0)"});
        }
        delete m_window.data();
        waitFor([] { return Control::livePlayers() == 0; });
    }
}

TEST_F(VideoPlayerWindow, FullSizeFillsTheLimitAndLeavingItReturnsToTheSavedPlace) {
    CVideoPlayerWidget* w = make();
    const QRect limit(100, 50, 1280, 720);
    w->setLimitRect(limit);
    w->setPlayerSize(QSize(400, 300));
    // The rightmost x that fits is 100 + 1280 - 400 = 980, and y = 40 is raised to the limit's top
    // edge at 50.
    w->placeWindow(QPoint(2000, 40), false);  // clamped into the limit
    EXPECT_EQ(w->geometry(), QRect(980, 50, 400, 300));
    // The clamped place is saved, not the requested one, so leaving full size cannot put the
    // window outside the limit.
    EXPECT_EQ(w->savedPos(), QPoint(980, 50));
    w->onBtMaxClicked();
    EXPECT_TRUE(w->isFullSize());
    EXPECT_EQ(w->geometry(), limit);
    EXPECT_EQ(child<QPushButton>("max_restore_button")->text(), QString(QChar(0xE71F)));
    EXPECT_EQ(w->savedPos(), QPoint(980, 50));  // moves in full size are not kept
    w->onBtMaxClicked();
    EXPECT_FALSE(w->isFullSize());
    EXPECT_EQ(w->geometry(), QRect(980, 50, 400, 300));
    EXPECT_EQ(child<QPushButton>("max_restore_button")->text(), QString(QChar(0xE720)));
    // Percentages of the limit.
    w->setRelativeGeometry(10, 20, 50, 50, false);
    // 10 % of 1280 is 128 and 20 % of 720 is 144, both counted from the limit's corner and not
    // from the screen's; 50 % of each side gives 640 x 360.
    EXPECT_EQ(w->geometry(), QRect(100 + 128, 50 + 144, 640, 360));
}

TEST_F(VideoPlayerWindow, DestructionTellsThePageAndEndsTheBackEndOnItsThread) {
    // Declared before the player window is made and still alive when it is deleted, because the
    // close message goes out through it.
    TestClassroomWindow main;
    CKtVoCore::instance()->m_mainWindow = &main;
    std::vector<std::pair<QString, QString>> messages;
    QObject::connect(
        &main, &CAulinBaseWindow::sigSendJsMessageToWebView,
        [&](const QString& type, const QString& data) { messages.emplace_back(type, data); });
    CVideoPlayerWidget* w = make();
    w->openMedia(QString::fromStdString(media().mp4), 0, false);
    // Waits for a picture, so that the close meets a back end that is really running.
    ASSERT_TRUE(waitFor([&] { return !w->loadingWidget()->isVisible(); }));
    QPointer<CMediaThread> thread = w->mediaThread();
    QThread* destroyedOn = nullptr;
    // With a direct connection the lambda runs in the thread that destroys the player, which is
    // the thread to be recorded.
    QObject::connect(
        w->player(), &QObject::destroyed, w->player(),
        [&] { destroyedOn = QThread::currentThread(); }, Qt::DirectConnection);
    ASSERT_TRUE(thread);
    bool finished = false;
    QObject::connect(thread.data(), &QThread::finished, [&] { finished = true; });
    // Closing releases the back end at once; deleting the window deletes it later.
    w->onBtCloseClicked();
    EXPECT_EQ(Control::livePlayers(), 0);
    EXPECT_FALSE(w->isVisible());
    delete m_window.data();
    // Closing and then deleting must together send a single message.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, "PLAYER_EVENT");
    // "close" is the string "true", not a JSON boolean, and mediaId is present even when no id was
    // set.
    EXPECT_EQ(messages[0].second, R"({"close":"true","mediaId":""})");
    // The QPointer turns null when the thread object itself is deleted, which happens after the
    // window is gone.
    ASSERT_TRUE(waitFor([&] { return thread.isNull(); }));
    EXPECT_TRUE(finished);
    EXPECT_NE(destroyedOn, nullptr);
    EXPECT_NE(destroyedOn, QThread::currentThread());
}

TEST_F(VideoPlayerWindow, AMediaIdGoesIntoTheCloseMessage) {
    TestClassroomWindow main;
    CKtVoCore::instance()->m_mainWindow = &main;
    QString data;
    QObject::connect(&main, &CAulinBaseWindow::sigSendJsMessageToWebView,
                     [&](const QString&, const QString& d) { data = d; });
    CVideoPlayerWidget* w = make();
    // The quote inside the id shows that the message is escaped as JSON: m"42 has to arrive as
    // m\"42.
    w->setMediaId(QStringLiteral("m\"42"));
    // The message is sent by the destructor, without a close before it. This also clears m_window,
    // so TearDown has nothing left to delete.
    delete w;
    EXPECT_EQ(data, R"({"close":"true","mediaId":"m\"42"})");
}
