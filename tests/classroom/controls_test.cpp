// The class controls: the offline refusal, the disk warning before the
// prepare box, the start, end and hand-over requests, the switch answer,
// settings, help and device check, the back button and the refresh.
#include "handlerstest.h"

#include "commontextedit.h"
#include "commontipdialog.h"
#include "cformswitchtotutor.h"
#include "cgrouproommanager.h"
#include "testgrouproom.h"
#include "core/csocketcontrol.h"
#include "core/signalpayloads.h"
#include "cpalettewidget.h"
#include "csettingwidget.h"
#include "cswitchtotutoritem.h"
#include "formhelpcenter.h"
#include "ktmessagebox.h"
#include "prepareclassmsgbox.h"
#include "session/ktvocore.h"
#include "sysinfo_probes.h"
#include "cslidemsgwidget.h"
#include "toolcontrolwidget.h"
#include "widgettest.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextLayout>

using namespace ClassroomTest;

namespace {

// Kept as UTF-8 bytes, so it goes through fromUtf8 before it is compared. Toasts are matched as a
// whole list, so any change to the app's wording fails the test.
const char kNoNetwork[] = "当前网络不可用，请检查网络设置";

// The lines a word-wrapped label shows its text in, at its font and width.
QStringList shownLines(QLabel* label) {
    // The font and contents width are read below. Polishing applies the style sheet first; without
    // it, a label not yet shown could still report the font from before styling and wrap at other
    // places.
    label->ensurePolished();
    QStringList lines;
    // QTextLayout lays out one paragraph and does not break at a newline character, so the text is
    // cut there first and each piece is wrapped on its own.
    for (const QString& paragraph : label->text().split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, label->font());
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width has to be set before the start and length are read: it fixes where this
            // line breaks, and the next createLine begins after that point.
            line.setLineWidth(label->contentsRect().width());
            lines << paragraph.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
    }
    return lines;
}

// Fixture for the class controls. It adds what leaks from one test to the next unless it is
// undone: the recording directory in the user's settings file, the faked volume list, the working
// directory and the group room state.
class ClassControls : public HandlerFixture {
protected:
    void TearDown() override {
        KtVoTest::resetGroupRoom();
        // The override holds a pointer to m_volumes, a member of this fixture, so it has to be
        // dropped before the fixture is destroyed.
        KtVoPlatform::SysInfo::setVolumesOverride(nullptr);
        // Empty means that the test did not change the directory, so there is nothing to put back.
        if (!m_oldCwd.isEmpty()) QDir::setCurrent(m_oldCwd);
        // recordOn writes this key to a settings file that outlives the test. Left there, it would
        // decide which volume a later test's disk check looks at.
        QSettings(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat)
            .remove(QStringLiteral("config/record_dir"));
        // The base teardown comes last because the lines above still use the core and the state
        // the fixture has set up.
        HandlerFixture::TearDown();
    }
    // Events the client sent from `from` on, without the group request the
    // connection makes on its own.
    std::vector<std::string> sent(size_t from) const {
        // `from` is a mark taken earlier with serverMark(), so older events do not count. The
        // order is kept: "group_allocate_status", "start_lesson" comes back as just
        // "start_lesson". Callers can therefore compare the whole list.
        std::vector<std::string> out;
        for (const std::string& e : serverEvents(from))
            if (e != "group_allocate_status") out.push_back(e);
        return out;
    }
    // Finds widgets by type, whoever owns them. It looks through child widgets as well as windows,
    // and qobject_cast also accepts subclasses of T. A widget that exists but is hidden, or has a
    // hidden parent, is left out.
    template <typename T>
    static QList<T*> visible() {
        QList<T*> out;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* t = qobject_cast<T*>(w))
                if (t->isVisible()) out.append(t);
        return out;
    }
    // Recordings go to `dir` on a volume rooted at `root` with `free` bytes.
    void recordOn(const QString& dir, const QString& root, qint64 free) {
        // Written to the settings file instead of being passed to the window, so call this before
        // the click that starts the disk check.
        QSettings(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat)
            .setValue(QStringLiteral("config/record_dir"), dir);
        KtVoPlatform::SysInfo::Volume volume;
        volume.rootPath = root;
        volume.bytesAvailable = free;
        volume.fixedDrive = true;
        // Replaces the list, so the disk check sees exactly one volume, whatever drives the
        // machine running the test has.
        m_volumes = {volume};
        KtVoPlatform::SysInfo::setVolumesOverride(&m_volumes);
    }
    // A member and not a local of recordOn, because the override keeps its address after recordOn
    // has returned.
    QList<KtVoPlatform::SysInfo::Volume> m_volumes;
    QString m_oldCwd;
};

// 64 bits are needed for the arithmetic on it: kGiB * 9 / 10 passes through 9663676416, which does
// not fit in 32 bits, before it becomes 966367641.
constexpr qint64 kGiB = qint64(1) << 30;

}  // namespace

TEST_F(ClassControls, OfflineControlsShowTheToastAndSendNothing) {
    makeWindow(Role::Teacher, Lesson::Small, true, true);
    window()->show();
    // Only the status handler is told of the loss; the test does not cut the connection itself.
    // The refusal must therefore come from the controls' own check of the status.
    window()->onNetworkStatusChanged(false);
    // Each row holds a pointer to a member function, so one loop can call every control on the
    // same window. A new control that must refuse offline needs only a row here.
    struct Row {
        const char* name;
        void (CAulinMainWindow::*control)();
    } rows[] = {
        {"prepare", &CAulinMainWindow::onPrepareClass},
        {"end class", &CAulinMainWindow::onBtEndClassClicked},
        {"switch to tutor", &CAulinMainWindow::onSwitchToTutorClicked},
        {"device check", &CAulinMainWindow::onBtDeviceClicked},
        {"settings", &CAulinMainWindow::onBtSettingClicked},
        {"help", &CAulinMainWindow::onBtHelpClicked},
    };
    // Taken once before the loop, so the check after it covers the requests of all rows together.
    const size_t mark = serverMark();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Cleared for each row, so the single toast expected below belongs to this control and not
        // to the one before.
        dropToasts();
        clearTracked();
        (window()->*row.control)();
        EXPECT_EQ(toasts(), QStringList{QString::fromUtf8(kNoNetwork)});
        EXPECT_TRUE(boxes().isEmpty());
        EXPECT_TRUE(visible<CPrepareClassMsgBox>().isEmpty());
        EXPECT_TRUE(visible<CSettingWidget>().isEmpty());
        // Stricter than the visibility checks above: the help centre must not even have been
        // created.
        EXPECT_EQ(window()->helpCenter(), nullptr);
        // A refused click is not tracked either, so the network check has to come before the
        // tracking call in each control.
        EXPECT_TRUE(trackedIds().isEmpty());
    }
    EXPECT_TRUE(sent(mark).empty());
}

TEST_F(ClassControls, DiskWarningNamesTheDriveAndMayGoOn) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // Remembered before the change, so TearDown can go back even when a later ASSERT leaves the
    // test early.
    m_oldCwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(temp.path()));
    // Where "D:" is not a drive, this is an ordinary relative path. It is made inside the
    // temporary directory, which is why the working directory was changed first.
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("D:/rec")));  // relative here
    struct Row {
        const char* name;
        QString dir;
        QString root;
        // Free bytes against a limit of 1 GiB, which itself is still enough: 966367641 bytes warn,
        // 1073741824 do not. The last row has 0 bytes free on E but records to D, so no listed
        // volume matches and no warning comes.
        qint64 free;
        // Three cases: null expects no warning, a letter is the name shown in the text, and an
        // empty string means the volume has no drive letter and its whole root path is shown. The
        // root "d:/" must still match "D:/rec" and be shown as "D".
        const char* drive;  // null: no warning
    } rows[] = {
        {"0.9 GiB on D", QStringLiteral("D:/rec"), QStringLiteral("d:/"), kGiB * 9 / 10, "D"},
        {"1 GiB on D", QStringLiteral("D:/rec"), QStringLiteral("D:/"), kGiB, nullptr},
        {"no drive letter", temp.path(), temp.path() + QLatin1Char('/'), kGiB / 2, ""},
        {"on no volume", QStringLiteral("D:/rec"), QStringLiteral("E:/"), 0, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        makeWindow(Role::Teacher, Lesson::Small, true, true);
        window()->show();
        recordOn(row.dir, row.root, row.free);
        // Marked for each row, so the wait for "obtain_mastery" cannot be satisfied by the request
        // of an earlier row.
        const size_t mark = serverMark();
        clearTracked();
        window()->onBtPrepareClassClicked();
        const QList<CKtMessageBox*> warnings = boxes(QStringLiteral("diskSpaceBox"));
        // Without a warning the prepare box opens straight from the click, and the row ends here.
        if (!row.drive) {
            EXPECT_TRUE(warnings.isEmpty());
            EXPECT_EQ(visible<CPrepareClassMsgBox>().size(), 1);
            continue;
        }
        ASSERT_EQ(warnings.size(), 1);
        const QString drive = *row.drive ? QString::fromLatin1(row.drive) : row.root;
        EXPECT_TRUE(boxContent(warnings.first())
                        .contains(QStringLiteral("您%1盘空间不足，严重影响录制回放，请删除部分无用文件")
                                      .arg(drive)))
            << boxContent(warnings.first()).toStdString();
        EXPECT_TRUE(visible<CPrepareClassMsgBox>().isEmpty());
        // "知道了" does nothing else.
        emit warnings.first()->sigBtLeftClicked();
        EXPECT_TRUE(visible<CPrepareClassMsgBox>().isEmpty());
        // "继续上课" opens the prepare box; its confirm takes the class.
        emit warnings.first()->sigBtRightClicked();
        const QList<CPrepareClassMsgBox*> prepare = visible<CPrepareClassMsgBox>();
        ASSERT_EQ(prepare.size(), 1);
        // Counted since clearTracked, over the click, the warning and both answers: the whole way
        // to the prepare box is tracked once, not once per step.
        EXPECT_EQ(trackedCount(QStringLiteral("rtpic")), 1);
        emit prepare.first()->sigBtRightClicked();
        EXPECT_TRUE(waitServerEvent("obtain_mastery", mark));
        // Boxes left open would be found by the next row, which expects exactly one warning or
        // none, and no prepare box beside a warning.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<KtBaseMsgBox*>(w)) w->close();
    }
}

TEST_F(ClassControls, PrepareBoxTakesTheArrowHintAway) {
    makeWindow(Role::Tutor, Lesson::Small, true, true);  // no disk check for a tutor
    window()->show();
    QPointer<CPrepareClassArrowWidget> arrow = window()->prepareClassArrow();
    window()->onBtPrepareClassClicked();
    EXPECT_EQ(visible<CPrepareClassMsgBox>().size(), 1);
    EXPECT_EQ(window()->prepareClassArrow(), nullptr);
    // No volumes are faked in this test, so the machine's real disk would count if the check ran.
    // The result holds on a full disk only because the tutor skips it.
    EXPECT_TRUE(boxes(QStringLiteral("diskSpaceBox")).isEmpty());
}

TEST_F(ClassControls, StartSendsTheLessonAndForATutorTheBoard) {
    struct Row {
        Role role;
        // The complete list in sending order, compared as a whole: an extra, missing or swapped
        // event fails the row.
        std::vector<std::string> events;
        std::vector<std::string> board;
    } rows[] = {
        {Role::Teacher, {"start_lesson"}, {}},
        {Role::Tutor,
         {"start_lesson", "whiteboard_data", "whiteboard_data"},
         {R"([0,0,-1,"!load-slides",["draftboard",1,1,"draftboard"],true])",
          R"([0,0,-1,"!switch-slide",[2],true])"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.role));
        makeWindow(row.role, Lesson::Small, true, true);
        CKtVoCore::instance()->m_courseWareInfo.whiteboardType = 2;  // the draft board
        // Counted from 1 here, while the board command counts from 0: page 3 goes out as
        // "!switch-slide" with [2].
        CKtVoCore::instance()->m_courseWareInfo.pageNo = 3;
        window()->show();
        // Has to run before the button is asked for, which is why the pointer is asserted right
        // after.
        window()->onShowStartLessonWidget();
        ASSERT_TRUE(window()->startLessonButton());
        const size_t mark = serverMark();
        clearTracked();
        window()->startLessonButton()->click();
        EXPECT_TRUE(window()->startLessonButton()->isHidden());
        // Waits for at least the expected number, not the exact one, so a surplus event ends the
        // wait and then fails the comparison below instead of running into the timeout.
        ASSERT_TRUE(KtVoTest::waitFor([&] { return sent(mark).size() >= row.events.size(); }, 5000));
        EXPECT_EQ(sent(mark), row.events);
        EXPECT_EQ(trackedCount(QStringLiteral("swtotea")), 1);
        // The tutor's board: the slides of the board in use, then its page.
        EXPECT_EQ(boardCommands(mark), row.board);
    }
}

TEST_F(ClassControls, EndAndSwitchConfirmations) {
    makeWindow(Role::Teacher, Lesson::Small, true, true);
    window()->show();
    window()->onBtEndClassClicked();
    QList<CKtMessageBox*> end = boxes(QStringLiteral("endClassBox"));
    ASSERT_EQ(end.size(), 1);
    EXPECT_TRUE(boxContent(end.first()).contains(QStringLiteral("确定要结束当前课程？")));
    // Line breaks are taken out before comparing because the box puts its own into this text;
    // where they fall is checked separately through shownLines.
    EXPECT_TRUE(boxContent(end.first()).remove(QLatin1Char('\n')).contains(
        QStringLiteral("结束后，本节课结束且无法再次进入课堂！")));
    // Its lines end at its punctuation: no word is split, no text cut.
    EXPECT_EQ(shownLines(end.first()->contentLabel()),
              (QStringList{QStringLiteral("结束后，"), QStringLiteral("本节课结束且无法再次进入课堂！")}));
    EXPECT_EQ(WidgetTest::clippedTexts(end.first()), QStringList());
    emit end.first()->sigBtRightClicked();
    EXPECT_EQ(calls("onDetermineEndLesson").size(), 1);
    // The teacher's confirmation ends the lesson at the server.
    EXPECT_TRUE(waitServerEvent("end_lesson"));
    // Emitting the signal by hand is not a click on the button, so the test closes the box itself
    // before it goes on to the next one.
    end.first()->close();

    QPushButton* button = window()->switchToTutorButton();
    ASSERT_TRUE(button);
    // Shown by force, so that finding it hidden after the confirmation proves that the
    // confirmation hid it.
    button->show();
    // Taken after "end_lesson" has arrived; otherwise that event would count as something sent by
    // the answer "later".
    const size_t mark = serverMark();
    clearTracked();
    window()->onSwitchToTutorClicked();
    QList<CKtMessageBox*> ask = boxes(QStringLiteral("switchToTutorBox"));
    ASSERT_EQ(ask.size(), 1);
    EXPECT_TRUE(boxContent(ask.first()).contains(QStringLiteral("是否切换至班主任？")));
    emit ask.first()->sigBtLeftClicked();  // "稍后切换"
    // Checked between the two answers of the same box: after the left one nothing may have gone
    // out, and only the right one sends the request.
    EXPECT_TRUE(sent(mark).empty());
    emit ask.first()->sigBtRightClicked();  // "立即切换"
    EXPECT_TRUE(button->isHidden());
    EXPECT_TRUE(waitServerEvent("switch_to_tutor", mark));
    EXPECT_EQ(trackedCount(QStringLiteral("swtot")), 1);
}

TEST_F(ClassControls, SwitchAckTable) {
    // Builds the answer the server would give. The payload is made with new and handed to inject;
    // the test does not delete it. An empty tutor list stands for an answer that carries only a
    // status.
    auto ack = [](bool single, const char* status,
                  std::initializer_list<std::pair<const char*, const char*>> tutors) {
        auto* info = new TutorSwitchInfo;
        info->singleTutor = single;
        info->status = QString::fromLatin1(status);
        for (const auto& t : tutors) {
            TutorSwitchItem item;
            item.tutorId = QString::fromLatin1(t.first);
            item.tutorName = QStringLiteral("班主任") + item.tutorId;
            item.tutorStatus = QString::fromLatin1(t.second);
            info->tutorSwitchInfos.append(item);
        }
        return info;
    };

    // A single tutor took it at once: the teacher leaves for home.
    makeWindow(Role::Teacher, Lesson::Small, true, true);
    // The spy has to exist before the answer is injected, since it records only signals emitted
    // after its creation.
    QSignalSpy quit(window(), &CAulinMainWindow::sigQuitClassroom);
    inject(SignalEventType::SWITCH_TO_TUTOR_ACK, QString(), 0, ack(true, "", {}));
    ASSERT_EQ(quit.count(), 1);
    EXPECT_EQ(quit.at(0), (QVariantList{false, true, false}));

    // A tutor goes on after the lesson.
    makeWindow(Role::Tutor, Lesson::Small, true, true);
    // Set to a running lesson first, so that the value found afterwards can only come from the
    // answer.
    CKtVoCore::instance()->m_courseInfo.progress = QStringLiteral("IN_LESSON");
    size_t mark = serverMark();
    inject(SignalEventType::SWITCH_TO_TUTOR_ACK, QString(), 0, ack(true, "", {}));
    EXPECT_EQ(CKtVoCore::instance()->m_courseInfo.progress, QStringLiteral("AFTER_LESSON"));
    EXPECT_TRUE(waitServerEvent("init_connect", mark));

    // Two tutors asked: two items; a second answer updates them.
    makeWindow(Role::Teacher, Lesson::Small, true, true);
    window()->show();
    inject(SignalEventType::SWITCH_TO_TUTOR_ACK, QString(), 0,
           ack(false, "SWITCHING", {{"tu-1", "SWITCHING"}, {"tu-2", "SWITCHING"}}));
    CFormSwitchToTutor* form = window()->switchToTutorForm();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    // The button's bottom right corner on the screen. The form ends at the same x and starts 18 px
    // below: with the corner at (1200, 40) and a form 300 wide, it sits at (900, 58).
    const QPoint corner = window()->minimizeButton()->mapToGlobal(
        QPoint(window()->minimizeButton()->width(), window()->minimizeButton()->height()));
    EXPECT_EQ(form->pos(), QPoint(corner.x() - form->width(), corner.y() + 18));
    // The second answer names the tutors in the opposite order, so the items have to be matched by
    // tutor id; matching by position would give tu-1 the state of tu-2.
    inject(SignalEventType::SWITCH_TO_TUTOR_ACK, QString(), 0,
           ack(false, "SWITCHING", {{"tu-2", "SWITCHED"}, {"tu-1", "SWITCHING"}}));
    EXPECT_EQ(window()->switchToTutorForm(), form);
    // Two tutors share one row, and the update must not have appended another.
    ASSERT_EQ(form->rowCount(), 1);
    ASSERT_TRUE(form->findTutorItem(QStringLiteral("tu-1")));
    ASSERT_TRUE(form->findTutorItem(QStringLiteral("tu-2")));
    EXPECT_EQ(form->findTutorItem(QStringLiteral("tu-1"))->status(), QStringLiteral("SWITCHING"));
    EXPECT_EQ(form->findTutorItem(QStringLiteral("tu-2"))->status(), QStringLiteral("SWITCHED"));
    // One of the two is still switching, so the form does not count as finished.
    EXPECT_FALSE(form->isAllSwitched());

    // "SWITCHED": the form goes, the class stops, the closed box tells it.
    QPointer<CFormSwitchToTutor> gone = form;
    mark = serverMark();
    inject(SignalEventType::SWITCH_TO_TUTOR_ACK, QString(), 0, ack(false, "SWITCHED", {}));
    // deleteLater takes effect only when deferred deletes are processed, and no event loop is
    // running here. Without this call the QPointer could still be set although the form was
    // already given up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(gone, nullptr);
    const QList<CKtMessageBox*> closed = boxes(QStringLiteral("lessonClosedBox"));
    ASSERT_EQ(closed.size(), 1);
    EXPECT_TRUE(boxContent(closed.first()).contains(QStringLiteral("您的课程已结束，教室已自动关闭")));
    EXPECT_TRUE(waitServerEvent("normal_disconnect", mark));
}

TEST_F(ClassControls, SettingsHelpAndDeviceCheck) {
    makeWindow(Role::Teacher, Lesson::Small, true, true);
    window()->show();
    ASSERT_TRUE(window()->paletteWidget());
    // Two answer states on the same window: the panel shows its tips in state 0 and leaves them
    // out in state 2.
    for (int mode : {0, 2}) {
        SCOPED_TRACE(mode);
        window()->paletteWidget()->setFormAnswerStatus(static_cast<AnswerState>(mode));
        window()->onBtSettingClicked();
        const QList<CSettingWidget*> panels = visible<CSettingWidget>();
        ASSERT_EQ(panels.size(), 1);
        EXPECT_EQ(panels.first()->showTips(), mode != 2);
        QPushButton* setting = window()->settingButton();
        // The expected x is the button's last pixel column minus 151, the y 3 px past the title
        // bar's bottom(). QRect::bottom() is top + height - 1, so a bar 40 px high at 0 gives 42,
        // not 43.
        const QPoint at = window()->mapToGlobal(
            QPoint(setting->mapTo(window(), QPoint(setting->width() - 1, 0)).x() - 151,
                   window()->titleBar()->geometry().bottom() + 3));
        EXPECT_EQ(panels.first()->pos(), at);
        // Deleted so that the second pass finds one panel only, and one built for the new answer
        // state.
        delete panels.first();
    }

    // The help centre: one at a time, centred over the classroom, made again
    // with an empty form after a page asked it to close.
    window()->onBtHelpClicked();
    QPointer<FormHelpCenter> help = window()->helpCenter();
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->isVisible());
    const QRect classroom(window()->mapToGlobal(QPoint(0, 0)), window()->size());
    EXPECT_EQ(help->geometry().center(), classroom.center());
    window()->onBtHelpClicked();
    EXPECT_EQ(window()->helpCenter(), help.data());
    EXPECT_EQ(visible<FormHelpCenter>().size(), 1);
    auto* form = help->findChild<CCommonTextEdit*>(QStringLiteral("question_edit"));
    ASSERT_TRUE(form);
    form->setPlainText(QStringLiteral("摄像头打不开了"));
    QPushButton* close = nullptr;
    // Several buttons in the help centre carry this name, so the visible one is taken; clicking a
    // hidden one would test a page the user is not on.
    for (QPushButton* b : help->findChildren<QPushButton*>(QStringLiteral("close_button")))
        if (b->isVisible()) close = b;
    ASSERT_TRUE(close);
    close->click();
    // The window forgets the help centre at once, before the object itself is deleted. A click on
    // help in between therefore gets a new one and not the one on its way out.
    EXPECT_EQ(window()->helpCenter(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(help, nullptr);
    window()->onBtHelpClicked();
    ASSERT_TRUE(window()->helpCenter());
    form = window()->helpCenter()->findChild<CCommonTextEdit*>(QStringLiteral("question_edit"));
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->toPlainText().isEmpty());

    // The device check, or the process test in test mode.
    clearTracked();
    window()->onBtDeviceClicked();
    EXPECT_EQ(trackedCount(QStringLiteral("rdts")), 1);
    EXPECT_EQ(calls("openDeviceCheck"), QStringList{QStringLiteral("deviceTest, 1")});
    // Lives in the shared core, so it is put back right after the click and ahead of the checks;
    // no failing check can leave test mode on for other tests.
    CKtVoCore::instance()->m_loginInfo.useConfigLoginForTest = true;
    // Offline on purpose: in test mode the process test starts without the network check that
    // otherwise refuses this button.
    window()->onNetworkStatusChanged(false);
    dropToasts();
    window()->onBtDeviceClicked();
    CKtVoCore::instance()->m_loginInfo.useConfigLoginForTest = false;
    EXPECT_EQ(calls("startProcessTest").size(), 1);
    EXPECT_TRUE(toasts().isEmpty());

    // The submitted help question.
    window()->showSubmitQuestionTip(QStringLiteral("问题已提交"));
    CCommonTipDialog* tip = window()->findChild<CCommonTipDialog*>(QStringLiteral("submitQuestionTip"));
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->tipLabel()->text(), QStringLiteral("问题已提交"));
    EXPECT_EQ(tip->confirmButton()->text(), QStringLiteral("知道了"));
    // isVisibleTo asks whether the button would show if the tip did, so the check does not depend
    // on the tip being on the screen.
    EXPECT_FALSE(tip->cancelButton()->isVisibleTo(tip));
}

TEST_F(ClassControls, BackInADrillRoomAsksStudentsOnly) {
    struct Row {
        const char* name;
        Role role;
        bool inDrillRoom;
        // Only the student in a drill room is asked first. All rows end with the same quit signal
        // and one tracked event, so the question delays leaving but does not change it.
        bool asks;
    } rows[] = {
        {"student in a drill room", Role::Student, true, true},
        {"teacher in a drill room", Role::Teacher, true, false},
        {"student in the class", Role::Student, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        makeWindow(row.role, Lesson::Small, false);
        window()->show();
        // Kept in a singleton, not in the window, so it outlasts the row and is reset at the end
        // of the loop.
        CGroupRoomManager::instance()->setInDrillRoom(row.inDrillRoom);
        QSignalSpy quit(window(), &CAulinMainWindow::sigQuitClassroom);
        clearTracked();
        window()->onBtBackClicked();
        const QList<CKtMessageBox*> ask = boxes(QStringLiteral("leaveGroupRoomBox"));
        EXPECT_EQ(ask.size(), row.asks ? 1 : 0);
        if (row.asks) {
            EXPECT_TRUE(boxContent(ask.first()).contains(QStringLiteral("确定要退出小组教室吗？")));
            // While the question is open nothing has been emitted; only the right answer quits.
            EXPECT_EQ(quit.count(), 0);
            emit ask.first()->sigBtRightClicked();
            ask.first()->close();
        }
        ASSERT_EQ(quit.count(), 1);
        EXPECT_EQ(quit.at(0), (QVariantList{false, false, false}));
        EXPECT_EQ(trackedCount(QStringLiteral("rcrlt")), 1);
        KtVoTest::resetGroupRoom();
    }
}

TEST_F(ClassControls, RefreshStopsTheClassAndReconnectsFromTheSlot) {
    makeWindow(Role::Teacher, Lesson::Small, true, true);
    window()->show();
    const int connections = serverConnections();
    size_t mark = serverMark();
    // Without auto-connect the refresh stops the class and shows the reconnecting cover, but
    // starts no connection of its own.
    window()->onRefreshClass(false);
    EXPECT_EQ(window()->socketState(), SOCKET_RECONNECTING);
    EXPECT_EQ(coverKind(), CCoveredMsgWidget::COVERED_RECONNECTING);
    ASSERT_TRUE(KtVoTest::waitFor([&] { return !CSocketControl::instance()->isSocketOpened(); }, 5000));
    EXPECT_TRUE(quitReasons(mark).empty());  // no reason is sent
    // No timer at all and a timer that is not running are both accepted; what matters is that no
    // delayed reconnect is waiting.
    EXPECT_TRUE(!window()->refreshConnectTimer() || !window()->refreshConnectTimer()->isActive());
    // Gives an immediate reconnect the time to show up at the server. One delayed by 1500 ms would
    // not appear within 100 ms, which is why the timer is checked as well.
    pump(100);
    EXPECT_EQ(serverConnections(), connections);

    // With auto-connect the slot reconnects 1500 ms later.
    window()->onRefreshClass(true);
    QTimer* timer = window()->refreshConnectTimer();
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 1500);
    // The limit leaves room for the 1500 ms delay and for the connection itself.
    ASSERT_TRUE(KtVoTest::waitFor([&] { return serverConnections() > connections; }, 10000));
    EXPECT_FALSE(timer->isActive());
}

// The slide hint goes with a refresh and with the end of a courseware
// question; the question's end also closes the courseware's exam.
TEST_F(ClassControls, RefreshAndQuestionEndTakeTheSlideHint) {
    makeWindow(Role::Teacher, Lesson::Small, false);
    window()->show();
    window()->showSlideMsgWidget(CSlideMsgWidget::SLIDE_NETWORK_POOR);
    QPointer<QWidget> hint = window()->slideMsgWidget();
    ASSERT_NE(hint, nullptr);
    window()->onEndORXQuestion();
    EXPECT_EQ(window()->slideMsgWidget(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(hint, nullptr);
    EXPECT_EQ(coursewarePushes().count(QStringLiteral("closeORXExam ")), 1);
    // Shown a second time, because the end of the question took the first hint and the refresh
    // needs one of its own to remove.
    window()->showSlideMsgWidget(CSlideMsgWidget::SLIDE_NETWORK_POOR);
    hint = window()->slideMsgWidget();
    ASSERT_NE(hint, nullptr);
    window()->onRefreshClass(false);
    // Deferred deletes are not flushed here, unlike above: the hint must be gone by the time
    // onRefreshClass returns.
    EXPECT_EQ(hint, nullptr);
    EXPECT_EQ(window()->slideMsgWidget(), nullptr);
    EXPECT_EQ(coverKind(), CCoveredMsgWidget::COVERED_RECONNECTING);
}
