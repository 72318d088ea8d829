// The two AI-lesson back ends: the QtAV back end's settings file and seek
// policy against the engine's journal, its state cell; the SDK back end's
// seek threshold and state map over a real clip.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>

#include <memory>

#include "avplayer.h"
#include "cktvoagorasdkplayer.h"
#include "cktvoqtavplayer.h"
#include "cvideoplayerwidget.h"
#include "ktvotest.h"
#include "logcapture.h"
#include "mediatest.h"
#include "playersaitest.h"
#include "qtav_avplayer.h"
#include "qtav_testcontrol.h"
#include "session/ktvocore.h"

using MediaTest::media;
using PlayersAiTest::waitFor;

namespace {

// The reference leads into the core singleton, so a value set here outlives the test until
// resetSwitches() clears it.
ServerAppConfig& server() {
    return CKtVoCore::instance()->m_appConfig.serverConfig;
}

QString seekConfigFile() {
    return CKtVoCore::instance()->getExeConfigDir() + "/qtavconfig.ini";
}

// With both at 0 the server overrides nothing, and the settings file or the defaults decide.
void resetSwitches() {
    server().setSeekTimeWin(0);
    server().setMaxSeekCountWin(0);
}

// Holds one back end at a time under its own parent widget. The engine's signals are raised by
// hand and its calls read back from the journal, so the seek policy is checked without a clip
// playing.
class AiQtAvBackEnd : public ::testing::Test {
protected:
    void SetUp() override {
        resetSwitches();
        QFile::remove(seekConfigFile());
        // The gap and the count are static and would carry over from an earlier test. The switches
        // are zeroed and the file removed first, so that this load ends at 5 and 10.
        loadQtAVSeekConfig();
    }
    void TearDown() override {
        // The back end goes first, while the view under m_parent still exists. Flushing the
        // deferred deletes afterwards keeps late deletions out of the next test.
        m_back.reset();
        delete m_parent;
        m_parent = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetSwitches();
        QFile::remove(seekConfigFile());
        // Loading also writes missing keys, so a file with the defaults is left behind; SetUp()
        // removes it again.
        loadQtAVSeekConfig();
    }
    // A back end whose view has its engine, with a duration and a position
    // announced as the engine would.
    CKtVoQtAVPlayer& make(qint64 duration, qint64 position) {
        // The member is overwritten without a delete, so a second make() in one test needs a
        // TearDown() before it.
        m_parent = new QWidget;
        m_back = std::make_unique<CKtVoQtAVPlayer>("u1", m_parent);
        // The engine appears some time after construction, and the helpers below dereference it
        // unchecked.
        EXPECT_TRUE(waitFor([&] { return m_back->view()->engine() != nullptr; }));
        announce(duration, position);
        // Cleared last, so the journal holds only the calls the test itself causes.
        QtAV::TestControl::clearJournal(engine());
        return *m_back;
    }
    void announce(qint64 duration, qint64 position) {
        // A 0 is not announced at all, which leaves that value unknown to the view:
        // announce(600000, 0) gives a duration but no position.
        if (duration)
            QMetaObject::invokeMethod(engine(), "durationChanged", Qt::DirectConnection,
                                      Q_ARG(qint64, duration));
        if (position)
            QMetaObject::invokeMethod(engine(), "positionChanged", Qt::DirectConnection,
                                      Q_ARG(qint64, position));
    }
    QtAV::AVPlayer* engine() const { return m_back->view()->engine(); }
    // The prefix is escaped because the bracket in "seek(" would open a group in the pattern, and
    // anchored so that it matches only the start of an entry.
    QStringList calls(const QString& prefix) const {
        return QtAV::TestControl::journal(engine()).filter(
            QRegularExpression("^" + QRegularExpression::escape(prefix)));
    }

    QWidget* m_parent = nullptr;
    std::unique_ptr<CKtVoQtAVPlayer> m_back;
};

}  // namespace

// A server value above 0 beats the file, and the file beats the default. With maxGap=3 and
// maxSeekCount=2, the switches 7 and 0 give 7 and 2, while -1 and 4 give 3 and 4.
TEST_F(AiQtAvBackEnd, SeekSettingsFromTheFileAndTheServer) {
    struct Row {
        const char* file;  // null: no file
        int seekTimeWin;
        int maxSeekCountWin;
        int gap;
        int maxCount;
    };
    // The last row shows that a key that is present but unreadable or empty counts as 0 and does
    // not fall back to its default.
    const Row rows[] = {
        {nullptr, 0, 0, 5, 10},
        {"[qtav_seek_config]\nmaxGap=3\n", 0, 0, 3, 10},
        {"[qtav_seek_config]\nmaxGap=3\nmaxSeekCount=2\n", 7, 0, 7, 2},
        {"[qtav_seek_config]\nmaxGap=3\nmaxSeekCount=2\n", -1, 4, 3, 4},
        {"[qtav_seek_config]\nmaxGap=abc\nmaxSeekCount=\n", 0, 0, 0, 0},
    };
    for (const Row& row : rows) {
        QFile::remove(seekConfigFile());
        // Opening a file for writing does not create its directory.
        QDir().mkpath(CKtVoCore::instance()->getExeConfigDir());
        if (row.file) {
            // The file is closed, and so flushed, at the end of this block, before the load reads
            // it.
            QFile f(seekConfigFile());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(row.file);
        }
        server().setSeekTimeWin(row.seekTimeWin);
        server().setMaxSeekCountWin(row.maxSeekCountWin);
        loadQtAVSeekConfig();
        EXPECT_EQ(CKtVoQtAVPlayer::seekGap(), row.gap) << (row.file ? row.file : "no file");
        EXPECT_EQ(CKtVoQtAVPlayer::maxSeekCount(), row.maxCount);
        // Missing keys are written with their defaults; present ones are kept.
        QSettings written(seekConfigFile(), QSettings::IniFormat);
        EXPECT_TRUE(written.contains("qtav_seek_config/maxGap"));
        EXPECT_TRUE(written.contains("qtav_seek_config/maxSeekCount"));
        if (!row.file) {
            EXPECT_EQ(written.value("qtav_seek_config/maxGap").toInt(), 5);
            EXPECT_EQ(written.value("qtav_seek_config/maxSeekCount").toInt(), 10);
        }
    }
}

// With the default gap of 5 s, a target is refused when it lies within the gap of the position or
// of the end, or is the start. From 60000, the target 65000 is exactly 5 s away and refused, 66000
// passes. The rule needs both values: without a position even the exact end is passed on.
TEST_F(AiQtAvBackEnd, DoubtfulSeeksAreRefusedWhilePositionAndDurationAreKnown) {
    struct Row {
        qint64 duration;
        qint64 position;
        qint64 target;
        // True when the back end hands the seek to the view, which also raises seekCount().
        bool done;
    };
    const Row rows[] = {
        {600000, 60000, 62000, false},   // 2 s away
        {600000, 60000, 70000, true},    // 10 s away
        {600000, 60000, 65000, false},   // the gap's edge belongs to it
        {600000, 60000, 66000, true},    //
        {600000, 60000, 0, false},       // to the start
        {600000, 60000, 597000, false},  // 3 s before the end
        {600000, 60000, 600000, false},  // the exact end
        {600000, 0, 600000, true},       // no position yet: passed on
        {0, 0, 70000, true},             // nothing known: passed on (the view filters)
    };
    for (const Row& row : rows) {
        // A new back end for each row makes seekCount() start from 0.
        CKtVoQtAVPlayer& back = make(row.duration, row.position);
        KtVoTest::LogCapture log;
        back.seek(row.target);
        const std::string what = std::to_string(row.target) + " at " +
                                 std::to_string(row.position) + "/" + std::to_string(row.duration);
        // The literal is split because two question marks followed by an exclamation mark form a
        // trigraph, which a compiler that honours trigraphs would replace by a single character.
        EXPECT_EQ(log.count("value may error?"
                            "?!! and seek info mtime:"),
                  row.done ? 0 : 1)
            << what;
        EXPECT_EQ(log.count("CKtVoQtAVPlayer::seek, seek info mtime:"), row.done ? 1 : 0) << what;
        EXPECT_EQ(back.seekCount(), row.done ? 1 : 0) << what;
        // With no duration known the back end passes the seek on but the view may drop it, so the
        // engine's call is only expected for targets within a known duration.
        if (row.done && row.duration >= row.target && row.target > 0) {
            EXPECT_EQ(calls("seek(").size(), 1) << what;
        }
        if (!row.done) {
            EXPECT_TRUE(calls("seek(").isEmpty()) << what;
        }
        // Frees this row's back end and parent before make() overwrites them. The framework's own
        // call at the end then finds both null.
        TearDown();
    }
}

TEST_F(AiQtAvBackEnd, CarriedSeekWhileNotPlayingStartsPlaybackAndPauseDoesNothing) {
    CKtVoQtAVPlayer& back = make(0, 0);
    // The missing file gets the play call into the journal but never starts playing, which is the
    // state the rest of the test needs.
    back.play(QString::fromStdString(media().missing));
    ASSERT_EQ(calls("play(").size(), 1);
    // Makes position and duration known, so the seek to 70000 below is judged and passes at 10 s
    // away.
    announce(600000, 60000);
    ASSERT_FALSE(back.view()->isPlaying());
    QtAV::TestControl::clearJournal(engine());
    back.pause();
    EXPECT_TRUE(QtAV::TestControl::journal(engine()).isEmpty());
    back.stop();  // not playing: nothing
    EXPECT_TRUE(calls("stop(").isEmpty());
    back.seek(70000);
    const QStringList journal = QtAV::TestControl::journal(engine());
    const int seekAt = journal.indexOf("seek(70000)");
    ASSERT_GE(seekAt, 0) << journal.join(", ").toStdString();
    // The pattern runs to the end of the entry because lastIndexOf() matches whole entries. A
    // missing entry gives -1, which fails the comparison as well.
    EXPECT_GT(journal.lastIndexOf(QRegularExpression("play\\(.*")), seekAt);
    EXPECT_GT(journal.lastIndexOf("startNotifyTimer()"), seekAt);
}

// The state is worked out from the view: 1 while neither position nor duration is known, even if
// the view is already opening, 2 once a duration has arrived, 3 after the engine has started, and
// 0 when the view is gone.
TEST_F(AiQtAvBackEnd, StateCellFollowsTheView) {
    CKtVoQtAVPlayer& back = make(0, 0);
    EXPECT_EQ(back.getState(), 1);  // idle, nothing known
    back.play(QString::fromStdString(media().missing));
    EXPECT_EQ(back.view()->status(), 1);
    EXPECT_EQ(back.getState(), 1);  // opening, but no position or duration yet
    announce(600000, 0);
    EXPECT_EQ(back.getState(), 2);
    QMetaObject::invokeMethod(engine(), "started", Qt::DirectConnection);
    EXPECT_EQ(back.getState(), 3);
    // The tile goes: the view with it, and the cell says so.
    delete m_parent;
    m_parent = nullptr;
    EXPECT_EQ(back.view(), nullptr);
    EXPECT_EQ(back.getState(), 0);
    // The back end outlives its view here, so each of these calls has to cope with a null view.
    back.seek(70000);
    back.play("x.mp4");
    back.setPlayerVisible(true);
    back.resizePlayer(10, 10);
    back.setPlayerGeometry(0, 0, 10, 10);
    back.updateView();
    EXPECT_EQ(back.getState(), 0);
}

TEST_F(AiQtAvBackEnd, ViewWithoutParentGoesWithTheBackEnd) {
    auto back = std::make_unique<CKtVoQtAVPlayer>("u2", nullptr);
    // The guarded pointer turns null when the view is destroyed, so the deletion can be watched
    // without touching freed memory.
    QPointer<AvPlayer> view = back->view();
    ASSERT_TRUE(waitFor([&] { return view->engine() != nullptr; }));
    KtVoTest::LogCapture log;
    back.reset();
    EXPECT_EQ(log.count("has no parent, call deleteLater here."), 1);
    // The view is deleted through deleteLater(), so it goes only once events are processed.
    ASSERT_TRUE(waitFor([&] { return view.isNull(); }));
}

// ---- SDK back end ---------------------------------------------------------------------

namespace {

// Keeps several back ends alive under one parent, since the seek threshold is shared by all
// instances and a newer one changes it for the older.
class AiSdkBackEnd : public ::testing::Test {
protected:
    void SetUp() override { resetSwitches(); }
    void TearDown() override {
        m_backs.clear();
        delete m_parent;
        m_parent = nullptr;
        // The predicate succeeds on its first pass; its work is to flush the deferred deletes.
        ASSERT_TRUE(waitFor([] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return true;
        }));
        resetSwitches();
    }
    // The reference stays valid when later calls grow the vector, because the vector holds only
    // pointers to the back ends.
    CKtVoAgoraSdkPlayer& make() {
        if (!m_parent) m_parent = new QWidget;
        m_backs.push_back(std::make_unique<CKtVoAgoraSdkPlayer>("u1", m_parent));
        return *m_backs.back();
    }
    // Opened and paused, so the position stands still.
    bool openPaused(CKtVoAgoraSdkPlayer& back) {
        back.play(QString::fromStdString(PlayersAiTest::longMp4()));
        if (!waitFor([&] { return back.getState() == 2; }, 20000)) return false;
        int64_t duration = 0;
        if (!waitFor([&] { return back.view()->getDuration(duration) && duration > 0; }))
            return false;
        // The window starts playback a moment after the open.
        if (!waitFor([&] { return back.view()->getPlayerState() == 3; })) return false;
        // Sent only after state 3 was seen, so the delayed start cannot undo the pause.
        back.pause();
        return waitFor([&] { return back.view()->getPlayerState() == 4; });
    }
    static qint64 position(CKtVoAgoraSdkPlayer& back) {
        int64_t p = 0;
        back.view()->getPosition(p);
        return p;
    }

    QWidget* m_parent = nullptr;
    std::vector<std::unique_ptr<CKtVoAgoraSdkPlayer>> m_backs;
};

}  // namespace

// Many SDK states fall together on 1, 2 and 5, and codes such as 99 and -1 end at 1. Playing (3)
// and paused (4) both give 2, which is why openPaused() asks the view for its own state.
TEST_F(AiSdkBackEnd, StateMap) {
    const std::pair<int, int> rows[] = {{0, 1},  {1, 2},  {2, 2},  {3, 2},  {4, 2},   {5, 2},
                                        {6, 2},  {7, 1},  {50, 2}, {51, 1}, {52, 2},  {53, 2},
                                        {54, 5}, {55, 5}, {56, 1}, {99, 1}, {100, 5}, {-1, 1}};
    for (const auto& row : rows)
        EXPECT_EQ(CKtVoAgoraSdkPlayer::mapSdkState(row.first), row.second) << row.first;
}

// The threshold is taken over when a back end is built, hence the make() in each row. Values of 0
// or below give 5; a positive one is used as it is, even when smaller than 5.
TEST_F(AiSdkBackEnd, ThresholdIsSharedAndFollowsTheServer) {
    const std::pair<int, int> rows[] = {{0, 5}, {-1, 5}, {8, 8}, {3, 3}};
    for (const auto& row : rows) {
        server().setSeekTimeWin(row.first);
        make();
        EXPECT_EQ(CKtVoAgoraSdkPlayer::seekThreshold(), row.second) << row.first;
    }
}

TEST_F(AiSdkBackEnd, SeekRulesOverARealClip) {
    CKtVoAgoraSdkPlayer& back = make();
    EXPECT_EQ(back.getState(), 1);
    EXPECT_FALSE(back.view()->testAttribute(Qt::WA_DeleteOnClose));
    // A seek that passes the rules emits this signal and a refused one does not, so the count
    // tells them apart.
    QSignalSpy seeks(back.view(), &CVideoPlayerWidget::sigSeekMediaPlayer);
    back.seek(12000);  // no duration yet: dropped
    EXPECT_EQ(seeks.count(), 0);
    ASSERT_TRUE(openPaused(back));
    int64_t duration = 0;
    back.view()->getDuration(duration);
    // With more than 20 s, a target 6 s past a position below 9 s stays over 5 s from the end, so
    // only the distance from the position matters.
    ASSERT_GT(duration, 20000);

    struct Row {
        qint64 away;  // from the position, or below 0: this far before the end
        bool done;
    };
    // The distance counts in full seconds: 5900 ms is taken as 5 s and refused at threshold 5,
    // while 6000 ms passes further down.
    const Row refused[] = {{4000, false}, {5900, false}, {-4000, false}};
    for (const Row& row : refused) {
        const qint64 p = position(back);
        // A negative value counts back from the end: -4000 gives duration - 4000.
        back.seek(row.away >= 0 ? p + row.away : duration + row.away);
        EXPECT_EQ(seeks.count(), 0) << row.away;
    }
    // A newer instance's threshold applies to the older one too.
    server().setSeekTimeWin(8);
    // Only the constructor's effect on the shared threshold is wanted. 7 s would pass at 5 but is
    // refused at 8.
    make();
    back.seek(position(back) + 7000);
    EXPECT_EQ(seeks.count(), 0);
    server().setSeekTimeWin(0);
    // Building another instance with the switch at 0 brings the threshold back to 5.
    make();
    KtVoTest::LogCapture log;
    const qint64 target = position(back) + 6000;
    back.seek(target);
    ASSERT_EQ(seeks.count(), 1);
    EXPECT_EQ(seeks.at(0).at(0).value<int64_t>(), target);
    EXPECT_EQ(log.count("into CKtVoAgoraSdkPlayer::seek"), 1);
    EXPECT_EQ(log.count(",need seek: true"), 1);
    // The SDK carries it out.
    EXPECT_TRUE(waitFor([&] { return std::llabs(position(back) - target) < 1500; }));
}

TEST_F(AiSdkBackEnd, GoneViewMakesEveryOperationANoOp) {
    CKtVoAgoraSdkPlayer& back = make();
    back.play(QString::fromStdString(media().mp4));
    // Waits for the clip to be open, so the view is deleted with a live player in it.
    ASSERT_TRUE(waitFor([&] { return back.getState() == 2; }, 20000));
    delete m_parent;
    m_parent = nullptr;
    EXPECT_EQ(back.view(), nullptr);
    // A missing view reads as 1 here, whereas the QtAV back end reports 0.
    EXPECT_EQ(back.getState(), 1);
    back.play("x.mp4");
    back.pause();
    back.stop();
    back.seek(90000);
    back.setMute(true);
    back.setPlayerVisible(true);
    back.resizePlayer(1, 1);
    back.setPlayerGeometry(0, 0, 1, 1);
    EXPECT_EQ(back.getState(), 1);
}
