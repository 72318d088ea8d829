// The player event filters: keys, double clicks, drops and the context menu
// turned into engine calls (seen in the engine's and the renderer's journals),
// and the window filter's dragging and full-screen notices.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>
#include <QWindowStateChangeEvent>

#include <cmath>
#include <memory>

#include "eventfilter.h"
#include "ktvotest.h"
#include "logcapture.h"
#include "qtav_about.h"
#include "qtav_avplayer.h"
#include "qtav_testcontrol.h"
#include "qtav_videorenderer.h"
#include "qtavtest.h"

using namespace QtAVTest;

namespace {

// The filter with its handler open to the tests, for the handled/unhandled result.
class OpenFilter : public EventFilter {
public:
    using EventFilter::EventFilter;
    using EventFilter::eventFilter;
};

// Joins a window, an engine, a renderer and the filter under test. The engine and the filter are
// raw pointers that the fixture never deletes itself, so neither may be used after the window is
// reset.
class EventFilterTest : public ::testing::Test {
protected:
    // The order matters: surface() is the renderer's widget, so the renderer must exist before the
    // filter can be installed on it. The journal is cleared last, so that each test starts from an
    // empty one whatever the setup recorded.
    void SetUp() override {
        resetSettings();
        window = std::make_unique<QWidget>();
        engine = new QtAV::AVPlayer(window.get());
        renderer.reset(QtAV::VideoRenderer::create(QtAV::VideoRendererId_Widget));
        ASSERT_NE(renderer, nullptr);
        engine->setRenderer(renderer.get());
        filter = new OpenFilter(engine);
        surface()->installEventFilter(filter);
        QtAV::TestControl::clearJournal(engine);
    }
    // The renderer goes first, while the engine it is attached to still exists. Settings are reset
    // at both ends, so a test neither inherits values nor leaves any behind.
    void TearDown() override {
        renderer.reset();
        window.reset();
        resetSettings();
    }
    QWidget* surface() { return renderer->widget(); }
    // Calls the filter directly instead of sending the event through Qt, so no widget needs the
    // focus. The result is true if the filter took the key.
    bool key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier, bool repeat = false) {
        QKeyEvent e(QEvent::KeyPress, k, mods, QString(), repeat);
        return filter->eventFilter(surface(), &e);
    }
    QStringList journal() { return QtAV::TestControl::journal(engine); }

    std::unique_ptr<QWidget> window;
    QtAV::AVPlayer* engine = nullptr;
    std::unique_ptr<QtAV::VideoRenderer> renderer;
    OpenFilter* filter = nullptr;
};

}  // namespace

TEST_F(EventFilterTest, KeysOnAnotherWidgetPassUntouched) {
    QWidget other;
    other.installEventFilter(filter);
    QKeyEvent e(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier);
    EXPECT_FALSE(filter->eventFilter(&other, &e));
    // No renderer widget at all: nothing is handled either.
    engine->setRenderer(nullptr);
    EXPECT_FALSE(key(Qt::Key_S));
    // Only entries containing "stop" are looked at, so whatever else the journal holds does not
    // matter.
    EXPECT_TRUE(journal().filter("stop").isEmpty());
    engine->setRenderer(renderer.get());
    // Cleared so that the exact comparison below sees nothing but the calls made by this one key.
    QtAV::TestControl::clearJournal(engine);
    EXPECT_TRUE(key(Qt::Key_S));
    EXPECT_EQ(journal(), QStringList{"stop()"});
}

TEST_F(EventFilterTest, KeyTable) {
    // One key press and the exact calls it must cause, in order. The rows share one engine and one
    // renderer, so a row can depend on the state left by those above it. Empty lists still expect
    // the key to be taken, only without an engine or renderer call.
    struct Row {
        int key;
        Qt::KeyboardModifiers mods;
        bool repeat;
        QStringList engineCalls;
        QStringList rendererCalls;
    };
    // The first two rows differ in auto-repeat as well as direction: a single press selects seek
    // type 0, a held key type 1. Nothing is playing, so the position is 0: going back stays at
    // seek(0), going forward gives seek(10000).
    const std::vector<Row> rows = {
        {Qt::Key_Left, Qt::NoModifier, false, {"setSeekType(0)", "seekBackward()", "seek(0)"}, {}},
        {Qt::Key_Right,
         Qt::NoModifier,
         true,
         {"setSeekType(1)", "seekForward()", "seek(10000)"},
         {}},
        {Qt::Key_0, Qt::NoModifier, false, {"seek(0)"}, {}},
        {Qt::Key_A, Qt::NoModifier, false, {}, {"setOutAspectRatioMode(0)"}},
        {Qt::Key_B, Qt::NoModifier, false, {"stepBackward()", "pause(true,false)", "seek(0)"}, {}},
        {Qt::Key_C, Qt::NoModifier, false, {"videoCapture.capture()"}, {}},
        {Qt::Key_D, Qt::NoModifier, false, {"setNotifyInterval(0)"}, {}},
        {Qt::Key_U, Qt::NoModifier, false, {"setNotifyInterval(200)"}, {}},
        {Qt::Key_M, Qt::NoModifier, false, {"audio.setMute(true)"}, {}},
        {Qt::Key_N, Qt::NoModifier, false, {"stepForward()", "pause(true,false)", "seek(40)"}, {}},
        {Qt::Key_P, Qt::NoModifier, false, {"stop()"}, {}},
        {Qt::Key_R, Qt::NoModifier, false, {}, {"setOrientation(90)"}},
        {Qt::Key_S, Qt::NoModifier, false, {"stop()"}, {}},
        {Qt::Key_Space, Qt::NoModifier, false, {}, {}},
        {Qt::Key_O, Qt::NoModifier, false, {}, {}},
        {Qt::Key_F1, Qt::NoModifier, false, {}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(QKeySequence(r.key).toString().toStdString());
        QtAV::TestControl::clearJournal(engine);
        // The renderer's journal is not cleared. Its length is noted instead, and mid() below
        // picks out the entries that this key added.
        const int rendererBefore = QtAV::TestControl::journal(renderer.get()).size();
        EXPECT_TRUE(key(r.key, r.mods, r.repeat));
        EXPECT_EQ(journal(), r.engineCalls);
        EXPECT_EQ(QtAV::TestControl::journal(renderer.get()).mid(rendererBefore), r.rendererCalls);
    }
    // The A row in the table left the renderer in this mode. A second press moves it on to the
    // other one, so the key switches rather than sets.
    EXPECT_EQ(renderer->outAspectRatioMode(), QtAV::VideoRenderer::RendererAspectRatio);
    EXPECT_TRUE(key(Qt::Key_A));
    EXPECT_EQ(renderer->outAspectRatioMode(), QtAV::VideoRenderer::VideoAspectRatio);
    // A key without a binding returns false and stays available to the widget.
    EXPECT_FALSE(key(Qt::Key_X));

    // O and F1 end in signals, not engine calls. The spies are created after the loop, so the
    // presses made by the table are not counted.
    QSignalSpy osd(filter, &EventFilter::showNextOSD);
    QSignalSpy help(filter, &EventFilter::helpRequested);
    key(Qt::Key_O);
    key(Qt::Key_F1);
    EXPECT_EQ(osd.count(), 1);
    EXPECT_EQ(help.count(), 1);
}

TEST_F(EventFilterTest, SpeedSteps) {
    struct Row {
        double from;
        bool up;
        double to;
    };
    // The step is 0.02 at 1.0 and 1.38, and 0.05 at 1.4 and 1.5. A step that would cross normal
    // speed stops there: 0.985 + 0.02 is 1.005 but must give 1.0, and 1.015 - 0.02 is 0.995 but
    // also gives 1.0. Going down from 0.01 ends at 0, not below.
    const Row rows[] = {{1.38, true, 1.40}, {1.4, true, 1.45},  {0.985, true, 1.0},
                        {1.0, true, 1.02},  {0.01, false, 0.0}, {1.5, false, 1.45},
                        {1.015, false, 1.0}};
    for (const Row& r : rows) {
        engine->setSpeed(r.from);
        EXPECT_TRUE(key(r.up ? Qt::Key_Up : Qt::Key_Down, Qt::ControlModifier));
        EXPECT_NEAR(engine->speed(), r.to, 1e-9) << r.from << (r.up ? " up" : " down");
    }
    engine->setSpeed(0.985);
    key(Qt::Key_Up, Qt::ControlModifier);
    // Compared exactly, without the tolerance used above: crossing normal speed must give 1.0
    // itself, not a sum that merely comes close.
    EXPECT_EQ(engine->speed(), 1.0);
}

TEST_F(EventFilterTest, VolumeSteps) {
    QtAV::AudioOutput* ao = engine->audio();
    struct Row {
        double from;
        bool up;
        double to;
    };
    // The step grows with the volume: 0.025 at 0.05 and 0.1, then 0.05 at 0.5, then 0.1 at 0.6.
    // Going down from 0.02 would give -0.005 and is held at 0.
    const Row rows[] = {{0.5, true, 0.55},
                        {0.1, false, 0.075},
                        {0.6, true, 0.7},
                        {0.05, true, 0.075},
                        {0.02, false, 0.0}};
    for (const Row& r : rows) {
        ao->setVolume(r.from);
        EXPECT_TRUE(key(r.up ? Qt::Key_Up : Qt::Key_Down));
        EXPECT_NEAR(ao->volume(), r.to, 1e-9) << r.from;
    }
    // Ctrl with another modifier is no Ctrl: the volume changes, not the speed.
    ao->setVolume(0.5);
    key(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_NEAR(ao->volume(), 0.55, 1e-9);
    EXPECT_EQ(engine->speed(), 1.0);
    // Without an available output the key is taken and nothing changes.
    QtAV::TestControl::setAudioAvailable(false);
    EXPECT_TRUE(key(Qt::Key_Up));
    EXPECT_NEAR(ao->volume(), 0.55, 1e-9);
}

TEST_F(EventFilterTest, FullScreenAndStayOnTopNeedAnActiveWindow) {
    // The window has not been shown yet, so there is no active window for F and T to act on, and
    // both keys are passed on.
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    EXPECT_FALSE(key(Qt::Key_F));
    EXPECT_FALSE(key(Qt::Key_T));
    window->show();
    // Set by hand, so that the test does not depend on a window system granting activation.
    QApplication::setActiveWindow(window.get());
    ASSERT_EQ(QApplication::activeWindow(), window.get());
    EXPECT_TRUE(key(Qt::Key_F));
    EXPECT_TRUE(window->windowState() & Qt::WindowFullScreen);
    EXPECT_TRUE(key(Qt::Key_F));
    EXPECT_FALSE(window->windowState() & Qt::WindowFullScreen);
    EXPECT_TRUE(key(Qt::Key_T));
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    // Leaves no active window behind, which the first check of this test relies on.
    window->hide();
    QApplication::setActiveWindow(nullptr);
}

// The double click acts on the window that the engine was created with, even though it is neither
// shown nor active here. This sets it apart from the F key, which needs an active window.
TEST_F(EventFilterTest, DoubleClickTogglesTheEnginesWidget) {
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    EXPECT_TRUE(filter->eventFilter(surface(), &dbl));
    EXPECT_EQ(window->windowState(), Qt::WindowFullScreen);
    EXPECT_TRUE(filter->eventFilter(surface(), &dbl));
    EXPECT_FALSE(window->windowState() & Qt::WindowFullScreen);
    QMouseEvent right(QEvent::MouseButtonDblClick, QPointF(3, 3), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    // A right double click is taken as well but changes nothing.
    EXPECT_TRUE(filter->eventFilter(surface(), &right));
    EXPECT_FALSE(window->windowState() & Qt::WindowFullScreen);
}

TEST_F(EventFilterTest, DropsPlayFilesAndIgnoreText) {
    QMimeData text;
    text.setText("not a file");
    QDragEnterEvent enterText(QPoint(1, 1), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // The result and the accepted flag say different things: true means that the filter dealt with
    // the event, and the flag left unset tells the drag source that the text is refused.
    EXPECT_TRUE(filter->eventFilter(surface(), &enterText));
    EXPECT_FALSE(enterText.isAccepted());
    QDropEvent dropText(QPointF(1, 1), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(filter->eventFilter(surface(), &dropText));
    EXPECT_FALSE(dropText.isAccepted());
    EXPECT_TRUE(journal().isEmpty());

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/media/a.mp4"), QUrl::fromLocalFile("/media/b.mp4")});
    QDragMoveEvent move(QPoint(1, 1), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    // Cleared first, so that an accepted event afterwards can only be the filter's doing.
    move.setAccepted(false);
    EXPECT_TRUE(filter->eventFilter(surface(), &move));
    EXPECT_TRUE(move.isAccepted());
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    drop.setAccepted(false);
    EXPECT_TRUE(filter->eventFilter(surface(), &drop));
    EXPECT_TRUE(drop.isAccepted());
    // Of the two files dropped only the first is played, and what was running is stopped before
    // it.
    EXPECT_EQ(journal(), (QStringList{"stop()", "play(/media/a.mp4)"}));
    engine->stop();
}

TEST_F(EventFilterTest, EscapeAndQQuitTheEventLoop) {
    for (int k : {int(Qt::Key_Escape), int(Qt::Key_Q)}) {
        bool fallback = false;
        // The timers go with this round: a fallback left running would end a
        // later loop and write to this round's gone variables.
        QObject round;
        // A timer of 0 ms fires once exec() is running. Pressing the key before that would be
        // useless, as quitting has no effect on a loop that has not started.
        QTimer::singleShot(0, &round, [&] { EXPECT_TRUE(key(k)); });
        // Ends the loop if the key did not, so that a failure shows up as fallback being true and
        // not as a test that hangs.
        QTimer::singleShot(KtVoTest::scaledMs(10000), &round, [&] {
            fallback = true;
            qApp->quit();
        });
        qApp->exec();
        EXPECT_FALSE(fallback) << k;
    }
}

TEST_F(EventFilterTest, ContextMenuAndAboutBoxes) {
    QStringList entries;
    QObject scope;  // the timer goes with the test
    // Armed before the event is sent, because the menu is open while eventFilter() runs. The timer
    // fires inside that call, notes the entries and closes the menu, and only then can the call
    // return.
    QTimer::singleShot(50, &scope, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            // Separators have no text of their own to compare, so each is noted as "-".
            for (QAction* a : menu->actions()) entries << (a->isSeparator() ? "-" : a->text());
            menu->close();
        }
    });
    QContextMenuEvent ctx(QContextMenuEvent::Mouse, QPoint(2, 2), QPoint(20, 20));
    EXPECT_TRUE(filter->eventFilter(surface(), &ctx));
    EXPECT_EQ(entries, (QStringList{"Open", "Open Url", "-", "About", "Help", "-"}));

    // Must exist before the boxes open. What it has seen starts with the box's title, then "|",
    // then its text.
    BoxCloser closer;
    filter->about();
    filter->aboutFFmpeg();
    ASSERT_EQ(closer.seen().size(), 2);
    EXPECT_TRUE(closer.seen().at(0).startsWith("About QtAV|" + QtAV::aboutText()));
    EXPECT_TRUE(closer.seen().at(1).startsWith("About FFmpeg|FFmpeg "));
    EXPECT_TRUE(QtAV::aboutFFmpegText().contains("libavfilter "));
}

TEST_F(EventFilterTest, OpenDialogsPlayWhatIsChosen) {
    // The url box: an answer plays, an empty one does not.
    QString answer = "http://127.0.0.1:1/v.mp4";
    QTimer closer;
    closer.setInterval(20);
    // The dialog that is up: the modal one, else any visible top-level
    // dialog (a loaded machine may not have made it modal yet).
    const auto shownDialog = []() -> QDialog* {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) return modal;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) return d;
        return nullptr;
    };
    int ticks = 0;
    bool gaveUp = false;
    // openUrl() and openLocalFile() return only when their dialog is closed, so it has to be
    // answered from inside its own event loop, where this timer keeps firing.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QDialog* shown = shownDialog();
        // No dialog is up, so the count starts again: the 500 ticks of 20 ms apply to one unbroken
        // stretch of open dialogs, not to the whole test.
        if (!shown) {
            ticks = 0;
            return;
        }
        // A dialog that will not take its answer in 10 s (or a warning of its
        // own) fails the case, and from then on every dialog is turned down.
        if (gaveUp || ++ticks > 500) {
            if (!gaveUp)
                ADD_FAILURE() << "a " << shown->metaObject()->className() << " ("
                              << shown->windowTitle().toStdString() << ") did not close";
            gaveUp = true;
            shown->reject();
            return;
        }
        // The url box is accepted even when the answer is empty, so it is the filter that must
        // decline to play an empty url. The file dialog below is rejected instead, as a user who
        // cancels would do.
        if (auto* box = qobject_cast<QInputDialog*>(shown)) {
            EXPECT_EQ(box->windowTitle(), "Open an url");
            EXPECT_EQ(box->labelText(), "Url");
            box->setTextValue(answer);
            box->accept();
        } else if (auto* files = qobject_cast<QFileDialog*>(shown)) {
            EXPECT_EQ(files->windowTitle(), "Open a video");
            if (answer.isEmpty()) {
                files->reject();
            } else {
                // The whole path typed into the name box: selectFile() waits for
                // the dialog's folder model, which a loaded machine may not
                // have filled yet, and accept() then takes nothing.
                if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    name->setText(answer);
                else
                    files->selectFile(answer);
                // accept() is protected in QFileDialog but public in QDialog, hence the cast. The
                // call is virtual, so the file dialog's own version still runs.
                static_cast<QDialog*>(files)->accept();
            }
        }
    });
    closer.start();
    filter->openUrl();
    answer.clear();
    filter->openUrl();
    // Two boxes were answered but only one entry is there, so the empty answer left no trace.
    EXPECT_EQ(journal(), QStringList{"play(http://127.0.0.1:1/v.mp4)"});

    // Ctrl+O opens the file dialog; a cancelled one plays nothing.
    QtAV::TestControl::clearJournal(engine);
    const QString media = KtVoTest::tempRoot() + "/chosen.mp4";
    // A real file is created first, so that the dialog has something to find under the typed path.
    ASSERT_TRUE(writeText(media, "x"));
    answer = media;
    EXPECT_TRUE(key(Qt::Key_O, Qt::ControlModifier));
    answer.clear();
    filter->openLocalFile();
    closer.stop();
    // Unlike a drop, choosing a file records no stop() before the play.
    EXPECT_EQ(journal(), QStringList{"play(" + media + ")"});
    engine->stop();
}

TEST_F(EventFilterTest, WindowFilterDragsAndReportsFullScreen) {
    QWidget top;
    top.move(100, 100);
    auto* wf = new WindowEventFilter(&top);
    top.installEventFilter(wf);
    QSignalSpy fullscreen(wf, &WindowEventFilter::fullscreenChanged);
    // Going from one state to another without full screen on either side gives no notice. Entering
    // full screen gives one, and so does leaving it.
    top.setWindowState(Qt::WindowMaximized);
    top.setWindowState(Qt::WindowMinimized);
    EXPECT_EQ(fullscreen.count(), 0);
    top.setWindowState(Qt::WindowFullScreen);
    EXPECT_EQ(fullscreen.count(), 1);
    top.setWindowState(Qt::WindowNoState);
    EXPECT_EQ(fullscreen.count(), 2);

    // Sends one mouse event straight to the filter, which must never consume it, so that the
    // window still gets its clicks. The call goes through QObject, where eventFilter() is public.
    auto mouse = [&](QEvent::Type type, QPoint local, QPoint global, Qt::MouseButton b) {
        QMouseEvent e(type, local, global, b,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(b),
                      Qt::NoModifier);
        EXPECT_FALSE(static_cast<QObject*>(wf)->eventFilter(&top, &e));
    };
    const QPoint start = top.pos();
    // A press at the window's top-left pixel leaves a null local position: no drag.
    mouse(QEvent::MouseButtonPress, QPoint(0, 0), QPoint(100, 100), Qt::LeftButton);
    mouse(QEvent::MouseMove, QPoint(50, 50), QPoint(150, 150), Qt::NoButton);
    EXPECT_EQ(top.pos(), start);
    // Releases the button, so that nothing of this press carries over to the next case.
    mouse(QEvent::MouseButtonRelease, QPoint(50, 50), QPoint(150, 150), Qt::LeftButton);
    // A right press drags nothing either.
    mouse(QEvent::MouseButtonPress, QPoint(5, 5), QPoint(105, 105), Qt::RightButton);
    mouse(QEvent::MouseMove, QPoint(5, 5), QPoint(155, 165), Qt::NoButton);
    EXPECT_EQ(top.pos(), start);
    // The pointer goes from (105, 105) to (155, 165), so the window must move by (50, 60). The
    // moves carry no button, so the filter has to remember the press.
    mouse(QEvent::MouseButtonPress, QPoint(5, 5), QPoint(105, 105), Qt::LeftButton);
    mouse(QEvent::MouseMove, QPoint(5, 5), QPoint(155, 165), Qt::NoButton);
    EXPECT_EQ(top.pos(), start + QPoint(50, 60));
    // One pixel further right gives (51, 60) in total: the offset is counted from the press.
    // Adding the full distance to the already moved window would give 101 instead.
    mouse(QEvent::MouseMove, QPoint(5, 5), QPoint(156, 165), Qt::NoButton);
    EXPECT_EQ(top.pos(), start + QPoint(51, 60));
    mouse(QEvent::MouseButtonRelease, QPoint(5, 5), QPoint(156, 165), Qt::LeftButton);
    // After the release a move far away must leave the window where it was dropped.
    mouse(QEvent::MouseMove, QPoint(5, 5), QPoint(300, 300), Qt::NoButton);
    EXPECT_EQ(top.pos(), start + QPoint(51, 60));
    // Another object's events are left alone.
    QWidget other;
    QMouseEvent press(QEvent::MouseButtonPress, QPoint(5, 5), QPoint(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(static_cast<QObject*>(wf)->eventFilter(&other, &press));
}
