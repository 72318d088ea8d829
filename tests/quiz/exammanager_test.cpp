// The exam manager over the teacher's classroom: the exam window from the
// exam button to the issued paper, its placement and tabs, the self-study
// variant, the menu of an ended exam, the correcting windows' flow, bad
// input and the tear-downs.
#include "examtest.h"

#include "cclassroomexammanager.h"
#include "core/csocketcontrol.h"
#include "ccorrectingdatalistitem.h"
#include "cexamdatainfo.h"
#include "cexamdatalistitem.h"
#include "cexampaperlistitem.h"
#include "cexamprogresstip.h"
#include "cexamrecordlistitem.h"
#include "cexamrecordlistview.h"
#include "cexamsettingmenu.h"
#include "cpalettewidget.h"
#include "cstudyroommanager.h"
#include "ctipsbutton.h"
#include "ctoolpanel.h"
#include "formclassroomexam.h"
#include "formcorrectingpanel.h"
#include "formexamcorrecting.h"
#include "formexamrecord.h"
#include "formexamsetting.h"
#include "iconbutton.h"
#include "logcapture.h"
#include "session/ktvocore.h"
#include "uifeatures.h"
#include "widgettest.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QCursor>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTest>

#include <functional>

using namespace ExamTest;

namespace {

// Two types and three papers, as the demo's server lists them.
const char* kExamListAck =
    R"([{"success":true,"data":{"examTypes":[{"id":"T1","seq":10,"name":"单元测"},)"
    R"({"id":"T2","seq":20,"name":"期中"}],"examContents":[)"
    R"({"title":"第一单元","examTemplateId":3,"questionCount":10,"sumScore":100},)"
    R"({"title":"第二单元","examTemplateId":7,"questionCount":12,"sumScore":100},)"
    R"({"title":"期中模拟","examTemplateId":9,"questionCount":20,"sumScore":150}]}}])";

// Looks the text up in the panel's own translation context, so the expected toast matches with or
// without a loaded translation.
QString panelText(const char* source) {
    return QCoreApplication::translate("CToolPanel", source);
}

// Fixture for the exam manager. The manager is a singleton, so its windows and menu outlive a test
// unless they are closed. The helpers read its state and the core's exam record directly.
class ExamManager : public ExamFixture {
protected:
    void TearDown() override {
        // The manager's windows go first, while the classroom window they were opened over still
        // exists. The base class then takes down the rest.
        closeAll();
        ExamFixture::TearDown();
    }

    static CClassroomExamManager* exams() { return CClassroomExamManager::instance(); }
    static ClassroomExamInfo& exam() { return CKtVoCore::instance()->m_classroomExam; }
    // Also called between table rows to start from nothing open. It relies on the close calls
    // being silent for an absent window, and the flush lets deferred deletions finish before the
    // next step.
    static void closeAll() {
        exams()->closeClassroomExam();
        exams()->closeExamSettingMenu();
        exams()->closeExamCorrecting();
        exams()->closeCorrectingPanel();
        QuizTest::flush();
    }
    // What is open: "exam", "menu", "correcting", "panel".
    static QStringList open() {
        // The names are added in a fixed order, so a test can compare the whole list and prove in
        // one check that nothing else is open. A menu that is merely hidden still counts as open.
        QStringList out;
        if (exams()->classroomExam()) out << QStringLiteral("exam");
        if (exams()->isExamSettingMenuOpen()) out << QStringLiteral("menu");
        if (exams()->isExamCorrectingOpen()) out << QStringLiteral("correcting");
        if (exams()->isCorrectingPanelOpen()) out << QStringLiteral("panel");
        return out;
    }
    CToolPanel* toolPanel() const {
        CPaletteWidget* palette = window()->paletteWidget();
        // Null while the window has no palette, so tests assert the panel before they use it.
        return palette ? palette->toolPanel() : nullptr;
    }
    // The exam window as the classroom shows it for these types and papers.
    FormClassroomExam* showExam(const ExamSettingInfo& info = settingInfo(examTypes(2),
                                                                          {examPaper("甲", 3)})) {
        // The window's global rectangle is both the area to centre in and the limit for later
        // drags. The pointer is read after the flush, when queued work has settled.
        exams()->showClassroomExam(info, window()->globalWindowRect(), window());
        QuizTest::flush();
        return exams()->classroomExam();
    }
    static QPoint centredIn(const QRect& area, const QWidget* w) {
        // Integer halves of the spare room on each axis. A 600 by 536 window in a 1280 by 720 area
        // at the origin lands at (340, 92).
        return QPoint(area.x() + (area.width() - w->width()) / 2,
                      area.y() + (area.height() - w->height()) / 2);
    }
    int serverCount(const std::string& name, size_t from) const {
        return serverArgs(name, from).size();
    }
};

// Adds no behaviour. It only gives the display test a suite name of its own, so it can be selected
// or left out by that name.
class ExamManagerXvfb : public ExamManager {};

}  // namespace

// The whole path in one run: exam button, list request, window, choice, snapshot, issue event, and
// the acknowledgement that closes the window and sets the exam id.
TEST_F(ExamManager, FromTheExamButtonToTheIssuedPaper) {
    teacherWindow();
    ASSERT_TRUE(startHttp());
    ASSERT_TRUE(toolPanel());
    // The three answers are scripted before the first click, because each one sets off the next
    // step without the test stepping in.
    snapshotReply(KtVoTest::HttpReply(200).json(QJsonObject{{"code", "0"}, {"data", QJsonObject()}}));
    ASSERT_TRUE(ackEvent("doorexam_list", kExamListAck));
    ASSERT_TRUE(ackEvent("doorexam_ready", R"([{"success":true,"data":{"examId":42}}])"));

    size_t mark = serverMark();
    toolPanel()->onBtExamClicked(true);
    ASSERT_TRUE(waitServerEvent("doorexam_list", mark));
    ASSERT_TRUE(KtVoTest::waitFor([] { return exams()->classroomExam() != nullptr; }, 5000));
    // A guarded pointer turns null when the window is deleted, which lets the end of the test tell
    // deletion from mere hiding.
    QPointer<FormClassroomExam> shown = exams()->classroomExam();
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->size(), QSize(600, 536));
    EXPECT_EQ(QuizTest::globalPos(shown), centredIn(window()->globalWindowRect(), shown));
    EXPECT_TRUE(shown->examSettingButton()->isChecked());
    EXPECT_EQ(shown->pages()->currentIndex(), 0);
    FormExamSetting* page = shown->examSetting();
    // The three papers and two types come from the scripted list answer, so these counts show that
    // the answer was parsed and handed to the page.
    ASSERT_EQ(page->paperRows().size(), 3);
    EXPECT_EQ(page->paperRows().at(2)->paperTitle(), QStringLiteral("期中模拟"));
    EXPECT_EQ(page->typeGroup()->buttons().size(), 2);

    // Sequence number 20 is the second type of the scripted list, and row 1 is its second paper,
    // with template id 7.
    choose(page, 20, 1);
    ASSERT_TRUE(page->lssueButton()->isEnabled());
    // A fresh mark, so the wait below cannot be met by an event from before the issue click.
    mark = serverMark();
    page->lssueButton()->click();
    ASSERT_TRUE(KtVoTest::waitFor([&] { return !snapshotRequests().isEmpty(); }, 5000));
    ASSERT_TRUE(waitServerEvent("doorexam_ready", mark));
    // The number 42 occurs only in the acknowledgement of doorexam_ready, so waiting for it proves
    // that the answer has been handled.
    ASSERT_TRUE(KtVoTest::waitFor([&] { return exam().examId == 42; }, 5000));
    QuizTest::flush();
    EXPECT_TRUE(shown.isNull());
    EXPECT_EQ(exams()->classroomExam(), nullptr);
    // Status 0 is an issued exam that has not started. The table in ExamButtonByState lists the
    // other values.
    EXPECT_EQ(exam().status, 0);
    EXPECT_EQ(exam().examTypeName, QStringLiteral("期中"));
    EXPECT_TRUE(coursewarePushes().contains(QStringLiteral("lssueExamPaper 42")));
}

// What the exam button does by the exam's state.
TEST_F(ExamManager, ExamButtonByState) {
    teacherWindow();
    ASSERT_TRUE(toolPanel());
    const QString running = panelText("Currently in the examination");
    const QString notClosed =
        panelText("The current exam is not closed, Please close it before starting a new exam.");
    const struct Row {
        const char* what;
        int status;
        int examId;
        bool viewing;
        QString toast;
        const char* opens;  // "menu", "list" (the request), or nothing
    } rows[] = {
        {"issued", 0, 42, false, running, nullptr},
        {"started", 1, 42, false, running, nullptr},
        {"completed", 2, 42, false, notClosed, nullptr},
        {"ended, data view open", 3, 42, true, notClosed, nullptr},
        {"ended", 3, 42, false, QString(), "menu"},
        {"no exam", -1, -1, false, QString(), "list"},
    };
    // The rows share one classroom window, so each one first closes what the last left open and
    // drops its toasts.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        closeAll();
        dropToasts();
        // The exam window is open in each row, so that its closing can be observed. The state is
        // set afterwards and therefore acts on the button, not on how the window is built.
        showExam();
        exam().status = r.status;
        exam().examId = r.examId;
        // This flag alone separates the two rows with status 3: while the data is being viewed the
        // button answers with a toast, and otherwise it opens the menu.
        exam().onReOpen = r.viewing;
        const size_t mark = serverMark();
        toolPanel()->onBtExamClicked(true);
        QuizTest::flush();
        EXPECT_EQ(toasts(), r.toast.isEmpty() ? QStringList() : QStringList{r.toast});
        // Wrapping both sides in QLatin1String compares the characters. A plain == would compare
        // the addresses of the two literals.
        const bool list = r.opens && QLatin1String(r.opens) == QLatin1String("list");
        const bool menu = r.opens && QLatin1String(r.opens) == QLatin1String("menu");
        EXPECT_EQ(exams()->isExamSettingMenuOpen(), menu);
        // The list request closes the window first; nothing else touches it.
        EXPECT_EQ(exams()->classroomExam() == nullptr, list);
        // Five of the six rows expect no request, and the barrier is what makes a count of 0
        // conclusive.
        ASSERT_TRUE(serverBarrier(mark));
        EXPECT_EQ(serverCount("doorexam_list", mark), list ? 1 : 0);
    }
}

TEST_F(ExamManager, PlacedOnceAndKeptInItsLimit) {
    teacherWindow(false);
    // A fixed area in place of the window's own rectangle, so the positions below are exact
    // numbers whatever the screen is.
    const QRect area(0, 0, 1280, 720);
    exams()->showClassroomExam(settingInfo(examTypes(1), {}), area, window());
    FormClassroomExam* shown = exams()->classroomExam();
    ASSERT_TRUE(shown);
    // Centred: (1280 - 600) / 2 = 340 and (720 - 536) / 2 = 92.
    EXPECT_EQ(QuizTest::globalPos(shown), QPoint(340, 92));
    const auto dragBy = [&](const QPoint& step) {
        // The grip lies 20 rows below the window's top, inside the strip that drags. It is worked
        // out anew on each call because the window has moved since.
        const QPoint grip = QuizTest::globalPos(shown) + QPoint(300, 20);
        QuizTest::drag(shown, grip, grip + step);
        return QuizTest::globalPos(shown);
    };
    // The left limit lets 500 of the 600 columns leave the area, so 100 stay in reach. The top
    // edge may not leave it at all, because the drag strip is there.
    EXPECT_EQ(dragBy(QPoint(-3000, -3000)), QPoint(-500, 0));
    // On the right and at the bottom 100 pixels must stay inside: 1280 - 100 = 1180 and 720 - 100
    // = 620.
    EXPECT_EQ(dragBy(QPoint(6000, 6000)), QPoint(1180, 620));
    // Below the strip nothing drags.
    const QPoint body = QuizTest::globalPos(shown) + QPoint(300, 200);
    QuizTest::drag(shown, body, body + QPoint(-100, -100));
    EXPECT_EQ(QuizTest::globalPos(shown), QPoint(1180, 620));

    // A second show hands the new info over and moves nothing.
    for (const QRect& again : {area, QRect(50, 60, 1000, 600)}) {
        // The second rectangle ends at x 1050, so the window at 1180 is outside the new limit. It
        // still stays where it is, since a limit is applied only when the window is dragged.
        SCOPED_TRACE(again.x());
        exams()->showClassroomExam(settingInfo(examTypes(3), {examPaper("乙", 8)}), again,
                                   window());
        EXPECT_EQ(exams()->classroomExam(), shown);
        EXPECT_EQ(QuizTest::globalPos(shown), QPoint(1180, 620));
        // The new contents replace the old: three types for the earlier one, and one paper where
        // there was none.
        EXPECT_EQ(shown->examSettingInfo().examTypes.size(), 3);
        EXPECT_EQ(shown->examSetting()->paperRows().size(), 1);
    }
    // The new limit holds for the next drag.
    EXPECT_EQ(dragBy(QPoint(-3000, -3000)), QPoint(50 - 500, 60));
}

// The record tab asks the server on each click, also when it is already the current tab, while the
// setting tab asks for nothing.
TEST_F(ExamManager, RecordTabAsksOnEveryClick) {
    teacherWindow();
    FormClassroomExam* shown = showExam();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(ackEvent("doorexam_record",
                         R"([{"success":true,"data":[{"examTitle":"第二单元","examId":42,)"
                         R"("examTypeName":"期中","status":"END","durationTime":600},)"
                         R"({"examTitle":"第一单元","examId":41,"status":"END","durationTime":300}]}])"));
    // The mark is taken once and kept, so the counts below add up over both clicks and the later
    // switch of tabs.
    size_t mark = serverMark();
    for (int click = 1; click <= 2; ++click) {
        shown->examRecordButton()->click();
        ASSERT_TRUE(KtVoTest::waitFor(
            [&] { return serverCount("doorexam_record", mark) == click; }, 5000));
        EXPECT_TRUE(shown->examRecordButton()->isChecked());
        EXPECT_EQ(shown->pages()->currentIndex(), 1);
    }
    // The page changes at the click, but the rows arrive with the answer and need a wait of their
    // own.
    ASSERT_TRUE(KtVoTest::waitFor(
        [&] { return shown->examRecord()->listView()->rows().size() == 2; }, 5000));
    shown->examSettingButton()->click();
    EXPECT_EQ(shown->pages()->currentIndex(), 0);
    // Gives an unwanted request time to reach the server, so that the unchanged count of 2 means
    // something.
    pump(KtVoTest::scaledMs(100));
    EXPECT_EQ(serverCount("doorexam_record", mark), 2);

    // A failed answer: the classroom's toast, the rows stay.
    ASSERT_TRUE(ackEvent("doorexam_record", R"([{"success":false,"desc":"忙"}])"));
    dropToasts();
    shown->examRecordButton()->click();
    ASSERT_TRUE(KtVoTest::waitFor([] { return !toasts().isEmpty(); }, 5000));
    // The server's desc text goes into the brackets of the classroom's own message.
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("获取考试记录失败(忙)")});
    EXPECT_EQ(shown->examRecord()->listView()->rows().size(), 2);

    // View on 42: the window closes and the courseware page opens the exam.
    QPointer<FormClassroomExam> guard = shown;
    // Row 0 is the first record of the scripted answer, exam 42, and its id returns in the
    // courseware message below.
    shown->examRecord()->listView()->rows().at(0)->viewButton()->click();
    QuizTest::flush();
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(exam().onReOpen);
    EXPECT_TRUE(coursewarePushes().contains(QStringLiteral("lssueExamPaper 42")));
}

// The self-study window has a back button in place of the tabs, heading and close button. Going
// back deletes it and opens the study task setting.
TEST_F(ExamManager, SelfStudyExamWindow) {
    teacherWindow(false);
    // Set before the window is shown, so that the window is built in its self-study form.
    CStudyRoomManager::instance()->setInSelfStudyRoomExam(true);
    const ExamSettingInfo info = settingInfo({}, {examPaper("自测", 5)});
    for (bool started : {false, true}) {
        SCOPED_TRACE(started);
        // Status 1 is a started exam and -1 is none. The status is set before the show, and each
        // pass gets a new window because the back button deletes the last one.
        exam().status = started ? 1 : -1;
        QPointer<FormClassroomExam> shown = showExam(info);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->size(), QSize(600, 440));
        EXPECT_TRUE(shown->isSelfStudy());
        // isVisibleTo asks only about the chain up to the window, so the answer does not depend on
        // the window itself being on screen.
        EXPECT_TRUE(shown->backButton()->isVisibleTo(shown));
        EXPECT_FALSE(shown->headLabel()->isVisibleTo(shown));
        EXPECT_FALSE(shown->closeButton()->isVisibleTo(shown));
        EXPECT_FALSE(shown->examSettingButton()->isVisibleTo(shown));
        EXPECT_FALSE(shown->examRecordButton()->isVisibleTo(shown));
        EXPECT_EQ(shown->examSetting()->isEnabled(), !started);
        CExamProgressTip* tip = shown->examSetting()->progressTip();
        // The tip may not exist before an exam has started. The null test makes an absent tip
        // count as not shown.
        EXPECT_EQ(tip && tip->isVisibleTo(shown), started);

        shown->backButton()->click();
        QuizTest::flush();
        EXPECT_NE(CStudyRoomManager::instance()->studyTaskSetting(), nullptr);
        CStudyRoomManager::instance()->closeStudyTaskSetting();
        EXPECT_TRUE(shown.isNull());
        EXPECT_EQ(exams()->classroomExam(), nullptr);
    }
    // Another main window: the back button does nothing.
    QPointer<FormClassroomExam> shown = showExam(info);
    ASSERT_TRUE(shown);
    QWidget other;
    // The back button acts only with the real classroom window as main window, so a plain widget
    // in its place must stop both steps.
    CKtVoCore::instance()->m_mainWindow = &other;
    shown->backButton()->click();
    QuizTest::flush();
    CKtVoCore::instance()->m_mainWindow = window();
    EXPECT_FALSE(shown.isNull());
    EXPECT_EQ(CStudyRoomManager::instance()->studyTaskSetting(), nullptr);
}

TEST_F(ExamManager, MenuOfAnEndedExam) {
    teacherWindow();
    ASSERT_TRUE(toolPanel());
    exam().status = 3;
    exam().examId = 42;
    exam().examTypeName = QStringLiteral("期中");
    // The spies count from here to the end of the test, so later checks compare totals. The one
    // for closing the panel is cleared once along the way.
    QSignalSpy closePanel(Uifeatures::instance(), &Uifeatures::sigCloseToolPanel);
    QSignalSpy viewed(Uifeatures::instance(), &Uifeatures::sigViewExamInfo);
    QSignalSpy changed(CSocketControl::instance(), &CSocketControl::sigClassroomExamStatusChanged);

    // The exam button: centred on the button, its bottom 3 rows over the button's top.
    window()->paletteWidget()->showToolPanel();
    QuizTest::flush();
    toolPanel()->onBtExamClicked(true);
    CExamSettingMenu* menu = exams()->examSettingMenu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->size(), QSize(228, 148));
    EXPECT_EQ(menu->parentWidget(), window());
    QWidget* button = toolPanel()->button(CToolPanel::ClassroomExam);
    // The button's rectangle in screen coordinates, since the menu is placed on the screen and not
    // inside the panel.
    const QRect b(button->mapToGlobal(QPoint(0, 0)), button->size());
    const QRect main = window()->globalWindowRect();
    // Recomputes the expected place: half of the width difference to the left of the button, then
    // a shift if the right edge is passed. The 238 is the menu's 228 plus a gap of 10, and the
    // shift applies only where the result stays positive.
    int x = b.left() - (228 - b.width()) / 2;
    if (main.right() < x + 228 && main.right() - 238 > 0) x = main.right() - 238;
    EXPECT_EQ(menu->pos(), QPoint(x, b.top() - 148 + 3));
    EXPECT_EQ(menu->typeNameLabel()->text(), QStringLiteral("(期中)"));

    // Placement by the main window, one table.
    QWidget narrow;
    // At 200 wide the right edge is 199, and 199 - 238 is negative, so the menu keeps its centred
    // place even though it sticks out.
    narrow.setGeometry(0, 0, 200, 300);
    // Offsets in the table: a 60 wide button gives (228 - 60) / 2 = 84, a 40 wide one gives 94,
    // and the rise is 148 - 3 = 145. The row above the screen shows that the top is not limited.
    const struct Place {
        const char* what;
        QWidget* main;
        QRect button;
        QPoint at;
    } places[] = {
        {"centred", window(), QRect(main.x() + 300, main.y() + 400, 60, 40),
         QPoint(main.x() + 300 - 84, main.y() + 400 - 145)},
        {"near the right edge", window(), QRect(main.right() - 40, main.y() + 400, 60, 40),
         QPoint(main.right() - 228 - 10, main.y() + 400 - 145)},
        {"above the screen", window(), QRect(main.x() + 300, main.y() + 20, 60, 40),
         QPoint(main.x() + 300 - 84, main.y() + 20 - 145)},
        {"a window too narrow", &narrow, QRect(150, 200, 40, 40), QPoint(150 - 94, 55)},
        {"no main window", nullptr, QRect(150, 200, 40, 40), QPoint(150 - 94, 55)},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.what);
        // The old menu has to go first: a kept menu would be reused, and the check of its parent
        // needs one created under this row's main window.
        exams()->closeExamSettingMenu();
        CKtVoCore::instance()->m_mainWindow = p.main;
        exams()->showExamSettingMenu(p.button);
        ASSERT_TRUE(exams()->examSettingMenu());
        // With no main window the menu has no parent and is still shown, centred on the button.
        EXPECT_EQ(exams()->examSettingMenu()->parentWidget(), p.main);
        EXPECT_EQ(exams()->examSettingMenu()->pos(), p.at);
    }
    exams()->closeExamSettingMenu();
    CKtVoCore::instance()->m_mainWindow = window();
    // The shows and closes above may have been counted, and the checks further down need the spy
    // to start empty.
    closePanel.clear();

    // The type label by name; the same menu on every show.
    exams()->showExamSettingMenu(b);
    menu = exams()->examSettingMenu();
    for (const char* name : {"", "期中", "<b>x</b>"}) {
        exam().examTypeName = QString::fromUtf8(name);
        exams()->showExamSettingMenu(b);
        EXPECT_EQ(exams()->examSettingMenu(), menu);
        // An empty name gives an empty label, not a pair of empty brackets.
        EXPECT_EQ(menu->typeNameLabel()->text(),
                  *name ? QStringLiteral("(%1)").arg(QString::fromUtf8(name)) : QString());
    }
    // Plain text keeps a type name that looks like markup from being rendered as such. The name
    // with the b tags above must appear letter for letter.
    EXPECT_EQ(menu->typeNameLabel()->textFormat(), Qt::PlainText);

    // View Data: the exam's data, the viewing mark, the state refreshed, hidden only.
    menu->viewDataButton()->click();
    EXPECT_EQ(viewed.size(), 1);
    // The signal carries the id as a string, although the exam record holds it as a number.
    EXPECT_EQ(viewed.at(0).at(0).toString(), QStringLiteral("42"));
    EXPECT_TRUE(exam().onReOpen);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_FALSE(menu->isVisible());
    // Open means that the manager still holds the menu, not that it is on screen. The button hides
    // the menu and the manager keeps it.
    EXPECT_TRUE(exams()->isExamSettingMenuOpen());
    // Hiding the menu through its own button does not tell the tool panel to close. A click
    // outside the menu does, as the display test shows.
    EXPECT_TRUE(closePanel.isEmpty());
    EXPECT_TRUE(coursewarePushes().contains(QStringLiteral("lssueExamPaper 42")));

    // Without an exam id: the failure toast, nothing else.
    exam().onReOpen = false;
    // The status stays at ended, so the missing id alone makes the view fail.
    exam().examId = -1;
    dropToasts();
    exams()->showExamSettingMenu(b);
    menu->viewDataButton()->click();
    EXPECT_EQ(typedToasts(),
              QStringList{QStringLiteral("0:") +
                          QCoreApplication::translate("CExamSettingMenu",
                                                      "Failed to view exam data")});
    // Still the one signal from the successful view above.
    EXPECT_EQ(viewed.size(), 1);
    EXPECT_FALSE(exam().onReOpen);
    EXPECT_FALSE(menu->isVisible());

    // Retake Exam: the window closed, the list asked for.
    exam().examId = 42;
    // The window is opened only so that its closing by the retake button can be seen.
    QPointer<FormClassroomExam> shown = showExam();
    exams()->showExamSettingMenu(b);
    const size_t mark = serverMark();
    menu->retakeButton()->click();
    QuizTest::flush();
    EXPECT_TRUE(shown.isNull());
    EXPECT_FALSE(menu->isVisible());
    ASSERT_TRUE(waitServerEvent("doorexam_list", mark));
    EXPECT_TRUE(closePanel.isEmpty());

    // The manager's close forgets it; the next show makes a new one.
    exams()->closeExamSettingMenu();
    EXPECT_FALSE(exams()->isExamSettingMenuOpen());
    EXPECT_FALSE(exams()->isCursorOnExamSettingMenu());
}

// Existing comments here use the signals' numbers: 147 is ANSWER_BASIC, 148 ANSWER_BASIC_UPDATE,
// 149 ANSWER_DETAIL_ACK, 150 USER_ANSWER_ACK and 151 TEACHER_CORRECTION_ACK. Basic info opens the
// list window, the student's answers swap it for the panel, and the correction's acknowledgement
// closes the panel.
TEST_F(ExamManager, CorrectingFlow) {
    teacherWindow();
    CKtVoCore* core = CKtVoCore::instance();
    // An open panel is closed first; the window centred and page 1 asked.
    exams()->showCorrectingPanel(UserAnswerInfo(), window()->globalWindowRect(), window());
    ASSERT_TRUE(exams()->isCorrectingPanelOpen());
    size_t mark = serverMark();
    // The payload is allocated here and handed over with the signal; the test does not delete it.
    // Of the three numbers the first is the submitted count and the second the corrected count, as
    // the labels checked later show.
    inject(SignalEventType::ORX_FBQUESTION_ANSWER_BASIC, QString(), 0,
           new BlankAnswerInfo(blankInfo("q-7", "填空一", false, 3, 1, 9)));
    QuizTest::flush();
    EXPECT_EQ(open(), QStringList{QStringLiteral("correcting")});
    FormExamCorrecting* correcting = exams()->examCorrecting();
    ASSERT_TRUE(correcting);
    EXPECT_EQ(QuizTest::globalPos(correcting),
              centredIn(window()->globalWindowRect(), correcting));
    EXPECT_EQ(correcting->titleLabel()->text(), QStringLiteral("填空一"));
    ASSERT_TRUE(waitServerEvent("orx_fbquestion_answer_detail", mark));
    EXPECT_EQ(serverArgs("orx_fbquestion_answer_detail", mark).at(0),
              (QJsonObject{{"questionId", "q-7"}, {"userId", "t-1"}, {"pageSize", 8},
                           {"pageNo", 1}}));

    // An empty id or title: its toast, nothing opens.
    closeAll();
    for (const BlankAnswerInfo& bad : {blankInfo("", "T", false), blankInfo("q-7", "", false)}) {
        dropToasts();
        inject(SignalEventType::ORX_FBQUESTION_ANSWER_BASIC, QString(), 0,
               new BlankAnswerInfo(bad));
        // A single toast for each bad info, so a missing field is reported once and the handling
        // ends there.
        EXPECT_EQ(toasts().size(), 1);
        EXPECT_TRUE(open().isEmpty());
    }

    // 148 while closed: nothing; while open: refreshed, page 1 asked again.
    mark = serverMark();
    inject(SignalEventType::ORX_FBQUESTION_ANSWER_BASIC_UPDATE, QString(), 0,
           new BlankAnswerInfo(blankInfo("q-7", "填空一", false, 4, 1, 9)));
    EXPECT_TRUE(open().isEmpty());
    inject(SignalEventType::ORX_FBQUESTION_ANSWER_BASIC, QString(), 0,
           new BlankAnswerInfo(blankInfo("q-7", "填空一", false, 3, 1, 9)));
    correcting = exams()->examCorrecting();
    ASSERT_TRUE(correcting);
    inject(SignalEventType::ORX_FBQUESTION_ANSWER_BASIC_UPDATE, QString(), 0,
           new BlankAnswerInfo(blankInfo("q-7", "填空一", false, 5, 2, 9)));
    // The update works on the window that is already open. A new window would lose the teacher's
    // place.
    EXPECT_EQ(exams()->examCorrecting(), correcting);
    EXPECT_EQ(correcting->submittedNum()->text(), QStringLiteral("5"));
    ASSERT_TRUE(serverBarrier(mark));
    // One request from opening the window and one from the update. The update that came while the
    // window was closed adds none.
    EXPECT_EQ(serverCount("orx_fbquestion_answer_detail", mark), 2);

    // 149: the rows.
    inject(SignalEventType::ORX_FBQUESTION_ANSWER_DETAIL_ACK, QString(), 0,
           new ExamCorrectInfo(correctPage(9, correctingRows(8))));
    // Eight rows fill one page, which matches the pageSize of 8 in the request. The ninth entry of
    // the total would be on page 2.
    ASSERT_EQ(correcting->dataInfo()->rows().size(), 8);

    // The row's button asks for the student's answers; 150 swaps the windows.
    mark = serverMark();
    correcting->dataInfo()->rows().at(0)->operateButton()->click();
    ASSERT_TRUE(waitServerEvent("orx_fbquestion_user_answer", mark));
    auto* answers = new UserAnswerInfo;
    // One answer that agrees with its reference text and one that does not, to be judged right and
    // wrong below.
    answers->answers = {blankAnswer("北京", "<p>北京</p>"), blankAnswer("上海", "<p>南京</p>")};
    inject(SignalEventType::ORX_FBQUESTION_USER_ANSWER_ACK, QString(), 0, answers);
    QuizTest::flush();
    // The list holds the panel alone, so the correcting window has been closed and not just
    // covered.
    EXPECT_EQ(open(), QStringList{QStringLiteral("panel")});
    FormCorrectingPanel* panel = exams()->correctingPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(QuizTest::globalPos(panel), centredIn(window()->globalWindowRect(), panel));
    ASSERT_EQ(panel->rows().size(), 2);

    // All judged: the correction goes to the server.
    mark = serverMark();
    // Both rows get a verdict before the button is pressed, since the correction is sent for a
    // fully judged panel.
    panel->rows().at(0)->rightButton()->click();
    panel->rows().at(1)->wrongButton()->click();
    panel->correctedButton()->click();
    ASSERT_TRUE(KtVoTest::waitFor(
        [&] { return !orxMessages(QStringLiteral("teacherCorrection"), mark).isEmpty(); }, 5000));

    // 151: the basic info asked again, the panel closed.
    mark = serverMark();
    inject(SignalEventType::ORX_FBQUESTION_TEACHER_CORRECTION_ACK);
    QuizTest::flush();
    // The correcting window does not come back by itself. It waits for the next basic info, which
    // the request checked below asks for.
    EXPECT_TRUE(open().isEmpty());
    ASSERT_TRUE(KtVoTest::waitFor(
        [&] { return !orxMessages(QStringLiteral("sendClickAnswerDetail"), mark).isEmpty(); },
        5000));

    // 147 again: a fresh window at page 1 with the new counts.
    inject(SignalEventType::ORX_FBQUESTION_ANSWER_BASIC, QString(), 0,
           new BlankAnswerInfo(blankInfo("q-7", "填空一", false, 5, 3, 9)));
    correcting = exams()->examCorrecting();
    ASSERT_TRUE(correcting);
    EXPECT_EQ(correcting->correctedNum()->text(), QStringLiteral("3"));
    EXPECT_EQ(core->m_blankCorrect.questionId, QStringLiteral("q-7"));
    // The eight rows of the earlier window are not carried over; the new one stays empty until a
    // detail answer is injected.
    EXPECT_EQ(correcting->dataInfo()->rows().size(), 0);
}

// Each row runs act, flushes, runs check and then counts the warnings. A value out of range, an
// empty title or another question's data gives one warning that names the field and leaves the
// window usable. The long title is cut without any warning.
TEST_F(ExamManager, BadInputIsOneWarningAndChangesNoOpenWindow) {
    teacherWindow(false);
    CKtVoCore::instance()->m_blankCorrect.questionId = QStringLiteral("q-7");
    const struct Row {
        const char* what;
        const char* field;  // the warning names it; null: no warning
        // The lambdas run only in the loop below, after the shared state has been reset, so the
        // order of the rows does not matter to them.
        std::function<void()> act;
        std::function<void()> check;
    } rows[] = {
        {"exam status -5", "\"status\"",
         [&] {
             CStudyRoomManager::instance()->setInSelfStudyRoomExam(true);
             exam().status = -5;
             exams()->showClassroomExam(settingInfo({}, {examPaper("甲", 3)}),
                                        window()->globalWindowRect(), window());
         },
         [&] {
             // Taken as no exam: the page usable, no progress tip.
             FormClassroomExam* shown = exams()->classroomExam();
             // A fatal check inside a lambda leaves only the lambda, so the loop still goes on to
             // count this row's warnings.
             ASSERT_TRUE(shown);
             EXPECT_TRUE(shown->examSetting()->isEnabled());
             CExamProgressTip* tip = shown->examSetting()->progressTip();
             EXPECT_FALSE(tip && tip->isVisibleTo(shown));
         }},
        {"exam status 9", "\"status\"",
         [&] {
             CStudyRoomManager::instance()->setInSelfStudyRoomExam(true);
             exam().status = 9;
             exams()->showClassroomExam(settingInfo({}, {examPaper("甲", 3)}),
                                        window()->globalWindowRect(), window());
         },
         [&] { EXPECT_TRUE(exams()->classroomExam()->examSetting()->isEnabled()); }},
        {"a paper without its title", "\"title\"",
         [&] {
             exams()->showClassroomExam(
                 settingInfo(examTypes(1), {examPaper("甲", 3), examPaper("", 4)}),
                 window()->globalWindowRect(), window());
         },
         [&] { EXPECT_EQ(exams()->classroomExam()->examSetting()->paperRows().size(), 2); }},
        {"a 10 kB title", nullptr,
         [&] {
             // The title is 10240 characters long. It is valid input, so the row expects no
             // warning, just a shortened label.
             inject(SignalEventType::ORX_FBQUESTION_ANSWER_BASIC, QString(), 0,
                    new BlankAnswerInfo(blankInfo("q-7", QString(10240, QChar(u'题')), false)));
         },
         [&] {
             FormExamCorrecting* c = exams()->examCorrecting();
             ASSERT_TRUE(c);
             // The size that DemoDriverPlaces finds with a one-letter title, so the long one has
             // not stretched the window.
             EXPECT_EQ(c->size(), QSize(488, 428));
             EXPECT_LT(c->titleLabel()->text().size(), 100);
             EXPECT_TRUE(c->titleLabel()->text().endsWith(QChar(0x2026)));
             // The label has 480 - 40 - 24 = 416 pixels at most.
             EXPECT_LE(c->titleLabel()->sizeHint().width(), 480 - 40 - 24);
         }},
        {"148 of another question", "\"questionId\"",
         [&] {
             exams()->showExamCorrecting(blankInfo("q-7", "本题", false, 1, 1, 9),
                                         window()->globalWindowRect(), window());
             inject(SignalEventType::ORX_FBQUESTION_ANSWER_BASIC_UPDATE, QString(), 0,
                    new BlankAnswerInfo(blankInfo("q-8", "别题", false, 6, 6, 9)));
         },
         [&] {
             // The old title proves that the other question's update was dropped as a whole, and
             // the core's record must keep its question as well.
             EXPECT_EQ(exams()->examCorrecting()->titleLabel()->text(), QStringLiteral("本题"));
             EXPECT_EQ(CKtVoCore::instance()->m_blankCorrect.questionId, QStringLiteral("q-7"));
         }},
        {"149 of another question", "\"questionId\"",
         [&] {
             exams()->showExamCorrecting(blankInfo("q-7", "本题", false, 1, 1, 9),
                                         window()->globalWindowRect(), window());
             inject(SignalEventType::ORX_FBQUESTION_ANSWER_DETAIL_ACK, QString(), 0,
                    new ExamCorrectInfo(correctPage(3, correctingRows(3), "q-8")));
         },
         [&] { EXPECT_TRUE(exams()->examCorrecting()->dataInfo()->rows().isEmpty()); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        closeAll();
        CStudyRoomManager::instance()->setInSelfStudyRoomExam(false);
        // Back to no exam, so that the status set by the first two rows does not reach the later
        // ones.
        exam().status = -1;
        // The capture starts after the reset, which keeps lines logged while closing the last
        // row's windows out of the count.
        KtVoTest::LogCapture log;
        r.act();
        QuizTest::flush();
        r.check();
        int warnings = 0;
        // Only lines from the two exam forms or about a foreign question count as warnings here,
        // so other log output does not disturb the result.
        for (const QString& line : log.lines())
            if (line.contains(QLatin1String("FormClassroomExam")) ||
                line.contains(QLatin1String("FormExamSetting")) ||
                line.contains(QLatin1String("is not the corrected question")))
                ++warnings;
        EXPECT_EQ(warnings, r.field ? 1 : 0) << log.text().toStdString();
        // The quotes are part of the searched text, so the field must appear as a quoted name and
        // not merely as a word in the message.
        if (r.field) EXPECT_TRUE(log.contains(QLatin1String(r.field))) << log.text().toStdString();
    }
}

TEST_F(ExamManager, TearDownsAndAbsentWindows) {
    teacherWindow(false);
    // Every operation on an absent window is silent.
    {
        // The capture covers just this block, and any line at all fails it, not only warnings.
        KtVoTest::LogCapture log;
        exams()->closeClassroomExam();
        exams()->raiseClassroomExam();
        exams()->updateExamData(ExamRecordInfo());
        exams()->closeExamSettingMenu();
        exams()->closeExamCorrecting();
        exams()->updateExamCorrecting(ExamCorrectInfo());
        exams()->closeCorrectingPanel();
        EXPECT_TRUE(open().isEmpty());
        EXPECT_FALSE(exams()->isCursorOnExamSettingMenu());
        EXPECT_TRUE(log.lines().isEmpty()) << log.text().toStdString();
    }
    // Windows that closed themselves answer false.
    const QRect area = window()->globalWindowRect();
    exams()->showExamCorrecting(blankInfo("q-7", "T", false), area, window());
    // The window closes itself without a call to the manager, so the manager has to notice that
    // its window is gone.
    exams()->examCorrecting()->closeButton()->click();
    QuizTest::flush();
    EXPECT_FALSE(exams()->isExamCorrectingOpen());
    exams()->showClassroomExam(ExamSettingInfo(), area, window());
    QSignalSpy closeAsk(Uifeatures::instance(), &Uifeatures::sigShowClassroomExamSetting);
    exams()->classroomExam()->closeButton()->click();
    QuizTest::flush();
    // The close button goes through the hub signal, and the window asks once.
    EXPECT_EQ(closeAsk.size(), 1);
    EXPECT_EQ(exams()->classroomExam(), nullptr);

    // The class holder's PK button closes the exam window.
    CKtVoCore::instance()->m_courseInfo.progress = QStringLiteral("IN_LESSON");
    exams()->showClassroomExam(ExamSettingInfo(), area, window());
    ASSERT_TRUE(toolPanel());
    // The lesson was marked as in progress just before, and the exam window must be gone after
    // this one press.
    toolPanel()->onBtPKClicked();
    QuizTest::flush();
    EXPECT_EQ(exams()->classroomExam(), nullptr);

    // Leaving the classroom closes the three windows.
    exams()->showClassroomExam(ExamSettingInfo(), area, window());
    exams()->showExamCorrecting(blankInfo("q-7", "T", false), area, window());
    exams()->showCorrectingPanel(UserAnswerInfo(), area, window());
    // All three can be open together when shown directly through the manager. In the signal flow
    // the list and the panel replace each other.
    EXPECT_EQ(open(), (QStringList{"exam", "correcting", "panel"}));
    window()->quitClassroom(false, false);
    QuizTest::flush();
    EXPECT_TRUE(open().isEmpty());
}

// The menu as a popup on the X display: the cursor over it, a click outside
// closes it and tells the tool panel; screenshots of the window's two tabs
// and of the menu.
TEST_F(ExamManagerXvfb, WindowTabsAndMenu) {
    // The popup's mouse handling and the cursor checks need a real X display.
    KTVO_ON_X_DISPLAY();
    // The theme is set before the first window is created, because the pixel checks below depend
    // on its colours.
    CKtVoCore::instance()->initAppTheme();
    teacherWindow(false);
    FormClassroomExam* shown =
        showExam(settingInfo(examTypes(3), {examPaper("第一单元测验", 11, 20, 100),
                                            examPaper("第二单元测验", 12, 25, 99.5),
                                            examPaper("期中模拟", 13, 40, 150)}));
    ASSERT_TRUE(shown);
    choose(shown->examSetting(), 20, 1);
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return shown->isVisible(); }));
    WidgetTest::flushEvents();
    QImage shot = WidgetTest::painted(shown);
    // The dark frame inside its transparent margin and the checked tab.
    EXPECT_GT(WidgetTest::pixelsNear(shot, QRect(20, shot.height() - 60, 60, 30),
                                     QColor(69, 69, 69), 4),
              1000);
    // The picture covers the whole window, so each child's rectangle is first mapped to window
    // coordinates.
    const QRect tab(shown->examSettingButton()->mapTo(shown, QPoint(0, 0)),
                    shown->examSettingButton()->size());
    EXPECT_GT(WidgetTest::pixelsNear(shot, tab, QColor(106, 106, 106), 6), 500);
    // The pages keep their own sheets inside the window's: a dark list, no
    // white, the header bars white.
    FormExamSetting* page = shown->examSetting();
    QWidget* list = page->findChild<QWidget*>(QStringLiteral("paper_list"));
    ASSERT_TRUE(list);
    const QRect listRect(list->mapTo(shown, QPoint(0, 0)), list->size());
    // An upper limit instead of none, because the row texts themselves are light. A white list
    // background would pass 5000 pixels by far.
    EXPECT_LT(WidgetTest::pixelsNear(shot, listRect, Qt::white, 30), 5000);  // the rows' texts only
    QWidget* bar = page->findChild<QWidget*>(QStringLiteral("select_paper_label"));
    ASSERT_TRUE(bar);
    EXPECT_GT(WidgetTest::pixelsNear(shot, QRect(bar->mapTo(shown, QPoint(0, 0)), bar->size()),
                                     Qt::white, 30),
              20);
    WidgetTest::keepScreenshot(shot, QStringLiteral("exam_window_setting"));

    ExamRecordInfo records;
    records.records = {examRecord("第二单元测验", 42, "ON", 600),
                       examRecord("第一单元测验", 41, "END", 1200)};
    shown->examRecordButton()->click();
    // The records are handed straight to the manager, so the picture does not depend on an answer
    // from the server.
    exams()->updateExamData(records);
    WidgetTest::flushEvents();
    // A new picture is needed, as the earlier image does not follow the change of tab.
    shot = WidgetTest::painted(shown);
    const QRect recordTab(shown->examRecordButton()->mapTo(shown, QPoint(0, 0)),
                          shown->examRecordButton()->size());
    EXPECT_GT(WidgetTest::pixelsNear(shot, recordTab, QColor(106, 106, 106), 6), 500);
    EXPECT_EQ(shown->examRecord()->listView()->rows().size(), 2);
    WidgetTest::keepScreenshot(shot, QStringLiteral("exam_window_records"));

    exam().status = 3;
    exam().examId = 42;
    exam().examTypeName = QStringLiteral("期中");
    QSignalSpy closePanel(Uifeatures::instance(), &Uifeatures::sigCloseToolPanel);
    const QRect area = window()->globalWindowRect();
    exams()->showExamSettingMenu(QRect(area.x() + 300, area.y() + 400, 60, 40));
    CExamSettingMenu* menu = exams()->examSettingMenu();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return menu->isVisible(); }));
    WidgetTest::flushEvents();
    shot = WidgetTest::painted(menu);
    EXPECT_GT(WidgetTest::pixelsNear(shot, QRect(10, 60, 40, 10), QColor(69, 69, 69), 4), 200);
    const QRect view(menu->viewDataButton()->mapTo(menu, QPoint(0, 0)),
                     menu->viewDataButton()->size());
    // The wide tolerance of 60 also takes in the blended edge pixels of the letters, and a handful
    // of matches is enough.
    EXPECT_GT(WidgetTest::pixelsNear(shot, view, QColor(0x33, 0x92, 0xFF), 60), 10);
    // The type's name stands in its row, as high as the title beside it.
    EXPECT_EQ(menu->typeNameLabel()->height(), 22);
    EXPECT_EQ(menu->typeNameLabel()->y(), menu->viewDataButton()->y());
    WidgetTest::keepScreenshot(shot, QStringLiteral("exam_setting_menu"));

    QCursor::setPos(menu->mapToGlobal(QPoint(100, 70)));
    EXPECT_TRUE(WidgetTest::waitUntil([] { return exams()->isCursorOnExamSettingMenu(); }));
    // The menu is 228 wide, so x 100 is inside it and x 300 outside. Both checks wait because the
    // X server moves the cursor on its own time.
    QCursor::setPos(menu->mapToGlobal(QPoint(300, 70)));
    EXPECT_TRUE(WidgetTest::waitUntil([] { return !exams()->isCursorOnExamSettingMenu(); }));

    // A press outside the popup closes it: the tool panel is told, the
    // manager keeps the same menu for the next show.
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, QPoint(300, 70));
    WidgetTest::flushEvents();
    EXPECT_FALSE(menu->isVisible());
    // Exactly one signal: dismissing the popup tells the panel once, in contrast to hiding it
    // through its own buttons.
    EXPECT_EQ(closePanel.size(), 1);
    EXPECT_TRUE(exams()->isExamSettingMenuOpen());
    exams()->showExamSettingMenu(QRect(area.x() + 300, area.y() + 400, 60, 40));
    EXPECT_EQ(exams()->examSettingMenu(), menu);
}

// Where the demo's driver clicks (demo/scenes.py), in the window: the tabs,
// the second type and paper, the issue button, the first correcting row's
// button.
TEST_F(ExamManager, DemoDriverPlaces) {
    teacherWindow(false);
    FormClassroomExam* shown = showExam(
        settingInfo(examTypes(2), {examPaper("甲", 1), examPaper("乙", 2), examPaper("丙", 3)}));
    ASSERT_TRUE(shown);
    FormExamSetting* page = shown->examSetting();
    // Maps a point of the window into the widget and tests it against the widget's own rectangle.
    // It tells where a widget lies, not whether something covers it.
    const auto at = [](QWidget* w, QWidget* window, const QPoint& p) {
        return w->rect().contains(w->mapFrom(window, p));
    };
    EXPECT_TRUE(at(shown->examSettingButton(), shown, QPoint(253, 95)));
    EXPECT_TRUE(at(shown->examRecordButton(), shown, QPoint(347, 95)));
    // The type buttons follow each other at 88 pixels, so the points are x 37 and 125.
    for (int k : {0, 1}) EXPECT_TRUE(at(page->typeGroup()->buttons().at(k), shown,
                                        QPoint(37 + 88 * k, 142))) << k;
    // The paper rows are 39 pixels apart: y 225, 264 and 303. A change of row height moves the
    // later points off their rows first.
    for (int i : {0, 1, 2}) EXPECT_TRUE(at(page->paperRows().at(i), shown,
                                           QPoint(510, 225 + 39 * i))) << i;
    EXPECT_TRUE(at(page->lssueButton(), shown, QPoint(300, 484)));

    exams()->showExamCorrecting(blankInfo("q-7", "T", false, 1, 1, 9),
                                window()->globalWindowRect(), window());
    FormExamCorrecting* correcting = exams()->examCorrecting();
    // The rows are fed in directly, since the button's place can be checked only when a first row
    // exists.
    correcting->updateCorrectInfo(correctPage(9, correctingRows(8)));
    QuizTest::flush();
    // The point below holds for this window size only, so the size is checked first.
    EXPECT_EQ(correcting->size(), QSize(488, 428));
    EXPECT_TRUE(at(correcting->dataInfo()->rows().at(0)->operateButton(), correcting,
                   QPoint(398, 156)));
}
