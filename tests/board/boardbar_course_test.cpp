// The board tool bar's courses and pages in a teacher's classroom: the
// course messages by type, page turns (the session written before the
// server is asked to switch), the page input and its keys, the key
// throttle, document tabs and the course list, the server's report of the
// current whiteboard, and bad input from the page, the services and the
// server.
#include "boardbartest.h"

#include "aliossuploadmanager.h"
#include "ccourseitem.h"
#include "ccoursepanel.h"
#include "core/csocketcontrol.h"
#include "logcapture.h"
#include "session/ktvocore.h"

#include <QElapsedTimer>
#include <QFocusEvent>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <functional>

using namespace BoardBarTest;
using ClassroomTest::Role;

namespace {

class BoardBarCourse : public BarFixture {
protected:
    CourseWareInfo& ware() { return CKtVoCore::instance()->m_courseWareInfo; }
    // The board command "!switch-slide" to `index` (the page less one).
    static std::string switchTo(int index) {
        return "[0,0,-1,\"!switch-slide\",[" + std::to_string(index) + "],true]";
    }
    static std::string loadOf(const char* key) {
        return std::string("[0,0,-1,\"!load-slides\",[\"") + key + "\",1,1,\"" + key +
               "\"],true]";
    }
    // The one course message sent since the last take.
    QJsonObject onlyCourse() {
        const QList<Sent> sent = takeCourse();
        EXPECT_EQ(sent.size(), 1);
        if (sent.isEmpty()) return {};
        EXPECT_EQ(sent.first().event, QStringLiteral("COURSE_EVENT"));
        return sent.last().json();
    }
    // The learning-platform course of the lesson, `pages` long.
    void orxCourse(int page, int pages) {
        OrxInfo& orx = ware().orxInfo;
        orx.coursewareHfiveId = 12;
        orx.content = QStringLiteral("c");
        orx.rawJson = QStringLiteral("{\"coursewareHfiveId\":12,\"name\":\"o\"}");
        orx.page = page;
        orx.pageNo = pages;
    }
};

QList<OSSUploadInfo> pendingUploads() {
    CUploadThread* worker = CAliOSSUploadManager::instance()->uploadThread()->worker();
    QList<OSSUploadInfo> pending;
    QMetaObject::invokeMethod(
        worker, [&pending, worker] { pending = worker->pendingUploads(); },
        Qt::BlockingQueuedConnection);
    return pending;
}

void key(QWidget* w, Qt::Key k) {
    QTest::keyClick(w, k);
}

}  // namespace

// Bodies as the page gets them: the orx id as text, its data the session's
// JSON as GetCourseInfo gives it, integer pages, the lesson's progress; a
// listed PDF is "PDF", after a previous page "PPT"; the draft board has no
// data and 100 pages. Each course choice is tracked.
TEST_F(BoardBarCourse, CourseBodies) {
    orxCourse(2, 5);
    ware().documents = {document("p1", "讲义.pdf", 1, 2, 12)};
    CPaletteWidget* b = openBar();
    CKtVoCore::instance()->m_courseInfo.progress = QStringLiteral("IN_LESSON");
    clearTracked();

    b->orxButton()->click();
    const QJsonObject orx = onlyCourse();
    EXPECT_EQ(orx.value("type"), QStringLiteral("orx"));
    EXPECT_EQ(orx.value("name"), QStringLiteral("ORX"));
    EXPECT_TRUE(orx.value("id").isString());
    EXPECT_EQ(orx.value("id"), QStringLiteral("12"));
    EXPECT_EQ(orx.value("data"), ware().orxInfo.rawJson);
    EXPECT_EQ(orx.value("data").toString(),
              CKtVoCore::instance()->GetCourseInfo().value("data").toString());
    EXPECT_TRUE(orx.value("page").isDouble());
    EXPECT_EQ(orx.value("page").toInt(), 2);
    EXPECT_EQ(orx.value("pageTotal").toInt(), 1) << "the bar's own orx total";
    EXPECT_EQ(orx.value("courseProgress"), QStringLiteral("IN_LESSON"));
    EXPECT_EQ(ware().whiteboardType, 0);
    EXPECT_EQ(b->pageTotalLabel()->text(), QStringLiteral("/ 5"));

    // The PDF chosen in the course list, then a page back.
    b->coursePanel()->showPanel(b->resourceButton(), nullptr, true);
    ASSERT_EQ(b->coursePanel()->rows().size(), 1);
    QSignalSpy infoUpdate(b, &CPaletteWidget::CoursewareInfoUpdate);
    b->coursePanel()->rows().first()->click();
    const QJsonObject pdf = onlyCourse();
    EXPECT_EQ(pdf.value("name"), QStringLiteral("PDF"));
    EXPECT_EQ(pdf.value("type"), QStringLiteral("pdf"));
    EXPECT_EQ(pdf.value("id"), QStringLiteral("p1"));
    EXPECT_EQ(pdf.value("data"), ware().documents.first().rawJson);
    EXPECT_EQ(pdf.value("pageTotal").toInt(), 12);
    EXPECT_EQ(infoUpdate.size(), 0) << "one document open";
    EXPECT_TRUE(ware().documents.first().current);
    EXPECT_EQ(b->orxPageTotal(), 2) << "the chosen document's page";
    b->OnLastPageClicked();
    const QJsonObject back = onlyCourse();
    EXPECT_EQ(back.value("name"), QStringLiteral("PPT"));
    EXPECT_EQ(back.value("page").toInt(), 1);

    ware().pageNo = 4;  // as signalling keeps it
    b->OnUpdateDraftPageNum(CPaletteWidget::DraftCourse, 4);
    b->draftButton()->click();
    const QJsonObject draft = onlyCourse();
    EXPECT_EQ(draft.value("name"), QStringLiteral("黑板"));
    EXPECT_EQ(draft.value("type"), QStringLiteral("draftboard"));
    EXPECT_EQ(draft.value("id"), QStringLiteral("draftboard"));
    EXPECT_FALSE(draft.contains("data"));
    EXPECT_EQ(draft.value("pageTotal").toInt(), 100);
    EXPECT_EQ(draft.value("page").toInt(), 4);
    EXPECT_FALSE(b->pageInput()->isEnabled());
    EXPECT_EQ(b->pageInput()->text(), QStringLiteral("4"));
    EXPECT_EQ(b->pageTotalLabel()->text(), QStringLiteral("/ 100"));
    // The button of the course on show does nothing.
    b->draftButton()->click();
    EXPECT_TRUE(takeCourse().isEmpty());

    const QStringList ids = trackedIds();
    EXPECT_EQ(ids.count("rsz"), 1);
    EXPECT_EQ(ids.count("rspp"), 1);
    EXPECT_EQ(ids.count("rsb"), 1);
    EXPECT_EQ(ids.count("xw_ls_zyk"), 1);
}

// Page turns by course type: at a bound nothing is sent and the arrow looks
// disabled; a turn writes the session's page, then the server switches to
// the page less one, and the turn is tracked. No course: nothing.
TEST_F(BoardBarCourse, PageTurns) {
    CPaletteWidget* b = openBar(Role::Teacher, /*connect=*/true);
    ASSERT_NE(b, nullptr);
    struct Row {
        const char* what;
        std::function<void()> setUp;
        size_t setUpCommands;  // what the set-up itself has the server hear
        bool next;
        int index;  // the server's page, -1: nothing sent
        std::function<int()> page;  // the session's page afterwards
        const char* name;           // a document's name in the message
        bool previousLook;
        bool nextLook;
    } rows[] = {
        {"draft next at 100",
         [&] {
             b->setOrxCourseType(CPaletteWidget::DraftCourse, false);
             b->OnUpdateDraftPageNum(CPaletteWidget::DraftCourse, 100);
             ware().pageNo = 100;
         },
         0, true, -1, [&] { return b->draftPage(); }, nullptr, true, false},
        {"draft previous at 1",
         [&] {
             b->OnUpdateDraftPageNum(CPaletteWidget::DraftCourse, 1);
             ware().pageNo = 1;
         },
         0, false, -1, [&] { return ware().pageNo; }, nullptr, false, true},
        {"draft next", [] {}, 0, true, 1, [&] { return ware().pageNo; }, nullptr, true, true},
        {"orx next",
         [&] {
             orxCourse(1, 3);
             b->setOrxCourseType(CPaletteWidget::OrxCourse, false);
         },
         0, true, 1, [&] { return ware().orxInfo.page; }, nullptr, true, true},
        {"orx next to the end", [] {}, 0, true, 2, [&] { return ware().orxInfo.page; }, nullptr,
         true, false},
        {"orx next at the end", [] {}, 0, true, -1, [&] { return ware().orxInfo.page; }, nullptr,
         true, false},
        {"orx previous", [] {}, 0, false, 1, [&] { return ware().orxInfo.page; }, nullptr, true,
         true},
        {"slides next",
         [&] {
             ware().documents = {document("s1", "课件.pptx", 0, 1, 3, true, 5)};
             b->updateCurrentCourseware(0, QStringLiteral("s1"));
         },
         1, true, 1, [&] { return ware().documents.first().page; }, "PPT", true, true},
        {"pdf next",
         [&] {
             ware().documents = {document("p1", "讲义.pdf", 1, 1, 3, true, 5)};
             b->updateCurrentCourseware(0, QStringLiteral("p1"));
         },
         1, true, 1, [&] { return ware().documents.first().page; }, "PDF", true, true},
        {"pdf previous", [] {}, 0, false, 0, [&] { return ware().documents.first().page; }, "PPT",
         false, true},
        {"no course",
         [&] {
             ware().documents.clear();
             b->setOrxCourseType(CPaletteWidget::NoCourse, false);
         },
         0, true, -1, [] { return 0; }, nullptr, false, true},
    };
    int expectedPage = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const size_t before = serverMark();
        row.setUp();
        if (row.setUpCommands) ASSERT_TRUE(waitCommands(before, row.setUpCommands));
        deliver();
        takeCourse();
        clearTracked();
        const size_t mark = serverMark();
        if (row.next)
            b->OnNextPageClicked();
        else
            b->OnLastPageClicked();
        const QList<Sent> sent = takeCourse();
        EXPECT_EQ(b->previousLookEnabled(), row.previousLook);
        EXPECT_EQ(b->nextLookEnabled(), row.nextLook);
        if (row.index < 0) {
            EXPECT_TRUE(sent.isEmpty());
            EXPECT_TRUE(trackedIds().isEmpty());
            pump(KtVoTest::scaledMs(50));
            EXPECT_TRUE(commandsSince(mark).empty());
            continue;
        }
        expectedPage = row.index + 1;
        EXPECT_EQ(row.page(), expectedPage);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent.first().json().value("page").toInt(), expectedPage);
        if (row.name) EXPECT_EQ(sent.first().json().value("name"), QLatin1String(row.name));
        EXPECT_EQ(b->pageInput()->text(), QString::number(expectedPage));
        ASSERT_TRUE(waitCommands(mark, 1));
        EXPECT_EQ(commandsSince(mark), std::vector<std::string>{switchTo(row.index)});
        EXPECT_EQ(trackedIds(), QStringList{row.next ? QStringLiteral("rcpn")
                                                     : QStringLiteral("rcpp")});
    }
}

// Leaving an orx page first submits the answer the page left pending (and
// queues the question's screenshot when it asks for one).
TEST_F(BoardBarCourse, AnOrxTurnSubmitsThePendingAnswerFirst) {
    orxCourse(1, 4);
    CPaletteWidget* b = openBar(Role::Teacher, /*connect=*/true);
    b->setOrxCourseType(CPaletteWidget::OrxCourse, false);
    ware().answerReady = true;
    ware().orxAnswerData = QStringLiteral(
        "[0,0,-1,\"orxMessage\",[\"questionOperation\",{\"questionId\":\"q9\",\"role\":"
        "\"student\",\"operation\":{\"doAnswer\":true,\"tag\":\"doAnswer\"}}]]");
    ware().questionTypePending = true;
    ware().pendingQuestionType = QStringLiteral("q9");
    const int queued = pendingUploads().size();
    const size_t mark = serverMark();
    b->OnNextPageClicked();
    EXPECT_FALSE(ware().answerReady);
    ASSERT_TRUE(waitCommands(mark, 2));
    const std::vector<std::string> commands = commandsSince(mark);
    EXPECT_NE(commands.at(0).find("\"orxMessage\",[\"questionOperation\""), std::string::npos)
        << commands.at(0);
    EXPECT_NE(commands.at(0).find("\"questionId\":\"q9\""), std::string::npos);
    EXPECT_EQ(commands.at(1), switchTo(1));
    const QList<OSSUploadInfo> pending = pendingUploads();
    ASSERT_EQ(pending.size(), queued + 1);
    EXPECT_EQ(pending.last().uploadType, 3);
    EXPECT_EQ(pending.last().activityId, QStringLiteral("q9"));
    // Nothing pending: the next turn only switches.
    const size_t again = serverMark();
    b->OnNextPageClicked();
    ASSERT_TRUE(waitCommands(again, 1));
    EXPECT_EQ(commandsSince(again), std::vector<std::string>{switchTo(2)});
    EXPECT_EQ(pendingUploads().size(), queued + 1);
}

// The page input: a digit key makes the number the input would hold when it
// lies within the pages; Return and the focus lost go to a page other than
// the current one; an empty input shows the current page again. Each way of
// turning is tracked with its type.
TEST_F(BoardBarCourse, ThePageInputAndItsKeys) {
    ware().documents = {document("d30", "长课件.pptx", 0, 12, 30, true, 5)};
    CPaletteWidget* b = openBar();
    b->updateCurrentCourseware(0, QStringLiteral("d30"));
    QLineEdit* input = b->pageInput();
    ASSERT_EQ(input->text(), QStringLiteral("12"));
    takeCourse();
    clearTracked();

    input->selectAll();
    key(input, Qt::Key_5);
    EXPECT_EQ(input->text(), QStringLiteral("5"));
    input->setText(QStringLiteral("4"));
    key(input, Qt::Key_9);
    EXPECT_EQ(input->text(), QStringLiteral("4")) << "49 is beyond 30";
    EXPECT_TRUE(takeCourse().isEmpty()) << "typing turns nothing";

    // Return on the current page: nothing.
    input->setText(QStringLiteral("12"));
    key(input, Qt::Key_Return);
    EXPECT_TRUE(takeCourse().isEmpty());
    EXPECT_TRUE(trackedIds().isEmpty());
    // Return on another: that page.
    input->setText(QStringLiteral("7"));
    key(input, Qt::Key_Enter);
    EXPECT_EQ(onlyCourse().value("page").toInt(), 7);
    EXPECT_EQ(ware().documents.first().page, 7);
    EXPECT_EQ(trackedParams("input_shuruyema"),
              (QMap<QString, QString>{{"pageNum", "7"}, {"type", "keyEnter"}}));
    clearTracked();
    // The focus lost on another page: that page.
    input->setText(QStringLiteral("9"));
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(input, &out);
    EXPECT_EQ(onlyCourse().value("page").toInt(), 9);
    EXPECT_EQ(trackedParams("input_shuruyema"),
              (QMap<QString, QString>{{"pageNum", "9"}, {"type", "FocusOut"}}));
    // The focus lost while empty: the current page is shown again.
    input->clear();
    QApplication::sendEvent(input, &out);
    EXPECT_EQ(input->text(), QStringLiteral("9"));
    EXPECT_TRUE(takeCourse().isEmpty());
    EXPECT_EQ(ware().documents.first().page, 9);
    // The arrow keys in the input turn pages.
    clearTracked();
    key(input, Qt::Key_Right);
    b->keyTimer()->stop();
    key(input, Qt::Key_Left);
    QStringList types;
    for (const ClassroomTest::Tracked& t : tracked())
        if (t.id == QLatin1String("input_shuruyema")) types << t.params.value("type");
    EXPECT_EQ(types, (QStringList{"rightKey", "leftKey"}));
    EXPECT_EQ(ware().documents.first().page, 9);
}

// Page keys are throttled: a second one within 500 ms is dropped, the arrows
// included; after the throttle a key turns again (the one real-time case).
TEST_F(BoardBarCourse, PageKeysAreThrottled) {
    CPaletteWidget* b = openBar();
    b->setOrxCourseType(CPaletteWidget::DraftCourse, false);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    b->handlePageKey(&up);
    EXPECT_FALSE(b->keyTimer()->isActive()) << "only Left and Right count";
    b->handlePageKey(&right);
    EXPECT_EQ(b->draftPage(), 2);
    EXPECT_TRUE(b->keyTimer()->isActive());
    EXPECT_EQ(b->keyTimer()->interval(), 500);
    // Within the throttle: the key and an arrow turn nothing.
    b->handlePageKey(&right);
    b->nextButton()->click();
    b->previousButton()->click();
    EXPECT_EQ(b->draftPage(), 2);
    // Past it: the next key turns.
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(KtVoTest::waitFor([b] { return !b->keyTimer()->isActive(); },
                                  KtVoTest::scaledMs(3000)));
    EXPECT_GE(clock.elapsed(), 450);
    b->nextButton()->click();
    EXPECT_EQ(b->draftPage(), 3);
    // A hidden bar turns nothing.
    b->keyTimer()->stop();
    b->hide();
    b->handlePageKey(&right);
    EXPECT_EQ(b->draftPage(), 3);
}

// Document tabs and the course list: closing the only open document shows
// documents with nothing to announce; the document button takes the one
// opened last (the self tutor its phase's own); two open documents tell the
// classroom.
TEST_F(BoardBarCourse, DocumentsOpenedAndClosed) {
    ware().documents = {document("a", "a.pptx", 0, 1, 3), document("b", "b.pdf", 1, 2, 4),
                        document("c", "c.pptx", 0, 1, 2)};
    CPaletteWidget* b = openBar(Role::Teacher, /*connect=*/true);
    // Opened as a tab: announced and loaded for the room.
    size_t mark = serverMark();
    b->updateCurrentCourseware(0, QStringLiteral("b"));
    EXPECT_EQ(onlyCourse().value("id"), QStringLiteral("b"));
    EXPECT_EQ(b->coursePanel()->currentCourseWare().lesHash, QStringLiteral("b"));
    EXPECT_EQ(b->pageInput()->text(), QStringLiteral("2"));
    EXPECT_TRUE(waitServerEvent("whiteboard_data", mark));
    ASSERT_TRUE(waitCommands(mark, 1));
    EXPECT_EQ(commandsSince(mark).front(), loadOf("b"));
    // The only open one closed: documents on show, nothing announced.
    b->setOrxCourseType(CPaletteWidget::DraftCourse, false);
    takeCourse();
    deliver();
    mark = serverMark();
    b->updateCurrentCourseware(1, QStringLiteral("b"));
    EXPECT_EQ(b->orxCourseType(), CPaletteWidget::DocumentCourse);
    EXPECT_EQ(ware().whiteboardType, 1);
    EXPECT_TRUE(takeCourse().isEmpty());
    pump(KtVoTest::scaledMs(100));
    EXPECT_TRUE(commandsSince(mark).empty());

    // The document button: the one opened last.
    b->setOrxCourseType(CPaletteWidget::DraftCourse, false);
    ware().documents[0].current = true;
    ware().documents[0].currentTime = 50;
    ware().documents[2].current = true;
    ware().documents[2].currentTime = 90;
    takeCourse();
    b->documentButton()->click();
    EXPECT_EQ(onlyCourse().value("id"), QStringLiteral("c"));
    // None open: the first becomes so.
    for (CourseWareForTeacher& d : ware().documents) d.current = false;
    b->setOrxCourseType(CPaletteWidget::DraftCourse, false);
    takeCourse();
    b->documentButton()->click();
    EXPECT_EQ(onlyCourse().value("id"), QStringLiteral("a"));
    EXPECT_TRUE(ware().documents[0].current);
    EXPECT_GT(ware().documents[0].currentTime, 0);
    // Clicked again on documents: nothing.
    b->documentButton()->click();
    EXPECT_TRUE(takeCourse().isEmpty());

    // Two open through the course list: the classroom hears of it.
    QSignalSpy infoUpdate(b, &CPaletteWidget::CoursewareInfoUpdate);
    b->coursePanel()->showPanel(b->resourceButton(), nullptr, true);
    b->coursePanel()->rows().at(1)->click();
    EXPECT_EQ(infoUpdate.size(), 1);
    EXPECT_TRUE(ware().documents[1].current);
}

TEST_F(BoardBarCourse, TheSelfTutorsPhaseDocuments) {
    struct Row {
        const char* progress;
        const char* pre;
        const char* after;
        const char* shown;  // null: nothing
    } rows[] = {
        {"PRE_LESSON", "pre", "post", "pre"},
        {"AFTER_LESSON", "pre", "post", "post"},
        {"PRE_LESSON", "", "post", nullptr},
        {"AFTER_LESSON", "pre", "", nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.progress << " " << r.pre << " " << r.after);
        ware() = CourseWareInfo();
        ware().beforeClassDoc = document(r.pre, "pre.pdf", 1, 1, 2);
        ware().afterClassDoc = document(r.after, "post.pptx", 0, 1, 2);
        ware().documents = {document("lesson", "lesson.pptx", 0, 1, 2, true, 9)};
        CKtVoCore::instance()->m_courseInfo.progress = QLatin1String(r.progress);
        CPaletteWidget* b = openBar(Role::Tutor);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->orxButton()->isHidden()) << "no orx course for the self tutor";
        b->documentButton()->click();
        const QList<Sent> sent = takeCourse();
        if (!r.shown) {
            EXPECT_TRUE(sent.isEmpty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent.first().json().value("id"), QLatin1String(r.shown));
    }
}

// The server's report of the current whiteboard: an orx course is announced
// with the bar's old total, which it stores afterwards; the document the
// server shows is the one announced; a tutor outside the lesson has no
// library; a teacher whose lesson has no orx content loses the orx button;
// a board the class still awaits is loaded and switched at the server.
TEST_F(BoardBarCourse, TheCurrentWhiteboardReport) {
    orxCourse(3, 8);
    ware().documents = {document("x", "x.pptx", 0, 2, 5), document("y", "y.pptx", 0, 4, 6, true, 3)};
    CPaletteWidget* b = openBar(Role::Teacher, /*connect=*/true);
    CSocketControl* socket = CSocketControl::instance();

    emit socket->sigGetSliderPangeNum(CPaletteWidget::OrxCourse, 8);
    deliver();
    const QJsonObject orx = onlyCourse();
    EXPECT_EQ(orx.value("pageTotal").toInt(), 1);
    EXPECT_EQ(b->orxPageTotal(), 8);
    EXPECT_EQ(b->orxCourseType(), CPaletteWidget::OrxCourse);
    EXPECT_EQ(b->pageInput()->text(), QStringLiteral("3"));

    emit socket->sigGetSliderPangeNum(CPaletteWidget::DocumentCourse, 4);
    deliver();
    EXPECT_EQ(onlyCourse().value("id"), QStringLiteral("y"));
    EXPECT_EQ(b->pageInput()->text(), QStringLiteral("4"));
    EXPECT_EQ(b->pageTotalLabel()->text(), QStringLiteral("/ 6"));

    emit socket->sigGetSliderPangeNum(CPaletteWidget::DraftCourse, 7);
    deliver();
    takeCourse();
    EXPECT_EQ(b->draftPage(), 7);
    EXPECT_TRUE(b->previousLookEnabled());

    // No orx content once the resources are in: the button goes, told once.
    ware().orxInfo.content.clear();
    ware().resourcesLoaded = true;
    QSignalSpy empty(b, &CPaletteWidget::sigOrxEmpty);
    emit socket->sigGetSliderPangeNum(CPaletteWidget::DraftCourse, 7);
    deliver();
    EXPECT_EQ(empty.size(), 1);
    EXPECT_TRUE(b->orxButton()->isHidden());
    emit socket->sigGetSliderPangeNum(CPaletteWidget::DraftCourse, 7);
    deliver();
    EXPECT_EQ(empty.size(), 1);

    // A board the class awaits: loaded and switched, and no longer awaited
    // (signalling keeps the draft page it reports).
    ware().pageSwitchPending = true;
    ware().pageNo = 7;
    const size_t mark = serverMark();
    emit socket->sigGetSliderPangeNum(CPaletteWidget::DraftCourse, 7);
    deliver();
    EXPECT_FALSE(ware().pageSwitchPending);
    ASSERT_TRUE(waitCommands(mark, 2));
    const std::vector<std::string> commands = commandsSince(mark);
    EXPECT_EQ(commands.at(0), loadOf("draftboard"));
    EXPECT_EQ(commands.at(1), switchTo(6));
    // The library follows the study room: open while none runs.
    EXPECT_TRUE(b->resourceButton()->isEnabled());
    EXPECT_FALSE(b->resourceButton()->isHidden());
}

TEST_F(BoardBarCourse, NoLibraryForATutorOutsideTheLesson) {
    ware().documents = {document("x", "x.pptx", 0, 1, 5)};
    for (const char* progress : {"PRE_LESSON", "AFTER_LESSON", "IN_LESSON"}) {
        SCOPED_TRACE(progress);
        CKtVoCore::instance()->m_courseInfo.progress = QLatin1String(progress);
        CPaletteWidget* b = openBar(Role::Tutor);
        emit CSocketControl::instance()->sigGetSliderPangeNum(CPaletteWidget::DraftCourse, 1);
        deliver();
        EXPECT_EQ(b->resourceButton()->isHidden(), QLatin1String(progress) != "IN_LESSON");
    }
}

// Bad input from the page, the services, the input and the server: one log
// line naming its source, no page outside the course written or sent, the
// bar keeping its course.
TEST_F(BoardBarCourse, BadInput) {
    ware().documents = {document("d3", "d3.pptx", 0, 2, 3, true, 4)};
    CPaletteWidget* b = openBar(Role::Teacher, /*connect=*/true);
    const size_t opened = serverMark();
    b->updateCurrentCourseware(0, QStringLiteral("d3"));
    // The document's own board request reaches the server before any row
    // looks for requests of its own.
    ASSERT_TRUE(waitCommands(opened, 1));
    deliver();
    struct Row {
        const char* what;
        std::function<void()> send;
        const char* logged;
        bool announced;  // a message still goes (counted as one page)
    } rows[] = {
        {"page beyond the document", [&] { b->onCoursePageChanged(9); },
         "courware page num invalid, page: 9", false},
        {"page 0 from the page", [&] { b->onCoursePageChanged(0); },
         "courware page num invalid, page: 0", false},
        {"negative page", [&] { b->onCoursePageChanged(-3); },
         "courware page num invalid, page: -3", false},
        {"letters typed",
         [&] { QTest::keyClick(b->pageInput(), 'a'); },
         "takes digits only", false},
        {"twelve digits confirmed",
         [&] {
             b->pageInput()->setText(QStringLiteral("123456789012"));
             key(b->pageInput(), Qt::Key_Return);
         },
         "holds 123456789012 , no page number", false},
        {"course type 7 from the server",
         [&] { emit CSocketControl::instance()->sigGetSliderPangeNum(7, 1); },
         "signalling reports course type 7", false},
        {"draft page 150 from the server",
         [&] { emit CSocketControl::instance()->sigGetSliderPangeNum(2, 150); },
         "draft board page 150", false},
        {"draft page 0 reported",
         [&] { emit CSocketControl::instance()->slgUpdateDraftPageNum(2, 0); },
         "draft board page 0", false},
        {"a document of another kind",
         [&] {
             b->coursePanel()->currentCourseWare().docType = 7;
             b->setOrxCourseType(CPaletteWidget::DocumentCourse, false);
         },
         "of kind 7 is not shown", false},
        {"a page total of 0 from the service",
         [&] {
             b->coursePanel()->currentCourseWare().docType = 0;
             b->coursePanel()->currentCourseWare().pageTotal = 0;
             b->setOrxCourseType(CPaletteWidget::DocumentCourse, false);
         },
         "a page total of 0 ; counted as 1", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        deliver();
        takeCourse();
        const int page = ware().documents.first().page;
        const size_t mark = serverMark();
        KtVoTest::LogCapture log;
        row.send();
        deliver();
        EXPECT_EQ(log.count(QLatin1String(row.logged)), 1) << log.text().toStdString();
        EXPECT_EQ(b->orxCourseType(), CPaletteWidget::DocumentCourse);
        EXPECT_EQ(ware().documents.first().page, page);
        const QList<Sent> sent = takeCourse();
        if (row.announced) {
            ASSERT_EQ(sent.size(), 1);
            EXPECT_EQ(sent.first().json().value("pageTotal").toInt(), 1);
        } else {
            EXPECT_TRUE(sent.isEmpty());
            pump(KtVoTest::scaledMs(50));
            EXPECT_TRUE(commandsSince(mark).empty());
        }
    }
    // The page's orx total below 1 counts as one page.
    orxCourse(1, 0);
    b->setOrxCourseType(CPaletteWidget::OrxCourse, false);
    takeCourse();
    KtVoTest::LogCapture log;
    b->onOrxPageNumUpdate(0);
    EXPECT_EQ(log.count(QStringLiteral("orx page total of 0")), 1) << log.text().toStdString();
    EXPECT_EQ(b->orxPageTotal(), 1);
    EXPECT_EQ(b->pageTotalLabel()->text(), QStringLiteral("/ 1"));
    b->OnNextPageClicked();
    EXPECT_EQ(ware().orxInfo.page, 1);
}
