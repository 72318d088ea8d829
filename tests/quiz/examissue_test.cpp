// Issuing a paper from the setting page in the teacher's classroom: the
// snapshot at the loopback service, then the issue at the scripted server;
// and the self-study room's variant, which only stores the choice.
#include "examtest.h"

#include "cemptyexaminfotip.h"
#include "cexampaperlistitem.h"
#include "climitdclickpushbutton.h"
#include "cstudyroommanager.h"
#include "elidedradiobutton.h"
#include "formexamsetting.h"
#include "session/ktvocore.h"
#include "uifeatures.h"

#include <QButtonGroup>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace ExamTest;

namespace {

// Fixture for issuing from the teacher's classroom. chosenPage builds a window, an HTTP service
// and a page on each call, so a test that loops has to drop the window, toasts, pending exam and
// HTTP service before it calls again.
class ExamIssue : public ExamFixture {
protected:
    // The teacher's classroom on the server and the service API on the
    // loopback; a page with two types and two papers, type 20 and paper 7
    // chosen, 10 minutes.
    FormExamSetting* chosenPage(const QList<ExamType>& types = examTypes(2)) {
        teacherWindow();
        // A non-fatal check is needed here: gtest's ASSERT macros return without a value, which
        // does not compile in a function that returns a pointer.
        EXPECT_TRUE(startHttp());
        FormExamSetting* page =
            settingWith(settingInfo(types, {examPaper("甲", 3), examPaper("乙", 7)}));
        // The 20 is the type's sequence number and the 1 is a row index. Row 1 of the two papers
        // is the one with template id 7, which is the id the tests expect in the request.
        choose(page, 20, 1);
        return page;
    }
    // A reference to the core's live record, not a copy, so a test sees what the page has written
    // there and can clear it between rows.
    static ClassroomExamInfo& exam() { return CKtVoCore::instance()->m_classroomExam; }
};

// Fixture for the self-study variant. The page gets an empty type list, so only a paper and a
// duration can be chosen.
class ExamSelfStudy : public ExamFixture {
protected:
    // A self-study exam's page over the classroom window, the room's stored
    // choice as given.
    FormExamSetting* studyPage(const QList<ExamContent>& papers, int storedId = -1,
                               int storedSeconds = 0) {
        teacherWindow(false);
        // An id of -1 means nothing is stored, and the manager is then left untouched. The store
        // comes before the page is made and filled, so that the page finds the choice when its
        // papers arrive.
        if (storedId != -1)
            CStudyRoomManager::instance()->setStudyExamPaper(
                QStringLiteral("自习测试"), QStringLiteral("ZI_XI_CE"), storedSeconds, storedId);
        FormExamSetting* page = makeSetting(true);
        page->setExamSettingInfo(settingInfo({}, papers));
        page->setPaperList(papers);
        QuizTest::flush();
        return page;
    }
};

}  // namespace

// Follows one click through its two stages: the snapshot request over HTTP, then the
// doorexam_ready event to the server. The rows vary the snapshot's answer and the kind of room,
// and check which of event, tracking record and toast results.
TEST_F(ExamIssue, SnapshotThenIssue) {
    const struct {
        const char* what;
        QJsonObject reply;
        bool rec;
        bool sent;
        bool tracked;
        const char* toast;  // or null
    } rows[] = {
        {"code 0",
         {{"code", "0"}, {"message", "ok"}, {"data", QJsonObject()}},
         false,
         true,
         true,
         nullptr},
        {"code 5 with a message",
         {{"code", "5"}, {"message", "试卷不存在"}},
         false,
         false,
         false,
         "0:试卷不存在"},
        {"code 5 without one", {{"code", "5"}}, false, false, false, "0:保存试卷快照失败。"},
        {"a recorded-lesson room", {{"code", "0"}}, true, false, true, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        FormExamSetting* page = chosenPage();
        // The room becomes a recorded-lesson one only after the page is built, so the issue has to
        // look at the room at the click or later. This row stands last because the loop does not
        // set the two course fields back itself.
        if (row.rec) {
            CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
            course.courseMark = 4;
            course.grindingScenario = 4;
            ASSERT_TRUE(CKtVoCore::instance()->isRECRoom());
        }
        snapshotReply(KtVoTest::HttpReply(200).json(row.reply));
        clearTracked();
        // Events are counted from this mark on, so those of the window's start and of earlier rows
        // do not count. The reply is scripted and the tracking list emptied before the click for
        // the same reason.
        const size_t mark = serverMark();
        KtVoTest::LogCapture log;
        ASSERT_TRUE(page->lssueButton()->isEnabled());
        page->lssueButton()->click();

        // The pending fields go first, whatever the answer.
        EXPECT_EQ(exam().selectedTypeName, QStringLiteral("类型2"));
        EXPECT_EQ(exam().examTypeId, QStringLiteral("T2"));
        // The page takes minutes and the record holds seconds: 10 * 60 = 600. The same number goes
        // out below as durationTime.
        EXPECT_EQ(exam().durationSeconds, 600);
        EXPECT_EQ(exam().examTemplateId, 7);
        ASSERT_TRUE(KtVoTest::waitFor([&] { return !snapshotRequests().isEmpty(); }, 5000));
        const QJsonArray sent = snapshotRequests();
        ASSERT_EQ(sent.size(), 1);
        const QJsonObject request = sent.at(0).toObject();
        EXPECT_EQ(request.value("method").toString(), QStringLiteral("POST"));
        // Comparing the whole query in compact form also proves that the token is its only item.
        EXPECT_EQ(
            QJsonDocument(request.value("query_items").toArray()).toJson(QJsonDocument::Compact),
            QByteArray(R"([["access_token","tok-login"]])"));
        // The recorded request keeps its body as a string, so it is parsed before the fields are
        // read. paperType carries the type's name, while the later event carries the type's id.
        const QJsonObject body =
            QJsonDocument::fromJson(request.value("body").toString().toUtf8()).object();
        EXPECT_EQ(body.value("id").toInt(), 7);
        EXPECT_EQ(body.value("paperType").toString(), QStringLiteral("类型2"));

        // Each row waits for the sign that its own path leaves: the event when issued, the toast
        // when refused. The recorded-lesson room gives neither, so the tracking record is the only
        // thing to wait for.
        if (row.sent) {
            ASSERT_TRUE(waitServerEvent("doorexam_ready", mark));
        } else if (row.toast) {
            ASSERT_TRUE(KtVoTest::waitFor([] { return !toasts().isEmpty(); }, 5000));
        } else {
            ASSERT_TRUE(KtVoTest::waitFor(
                [&] { return trackedCount(QStringLiteral("exam_Issue")) > 0; }, 5000));
        }
        // The barrier comes before the events are read, so that an empty list means that nothing
        // was sent and not that an event is still under way.
        ASSERT_TRUE(serverBarrier(mark));
        const QList<QJsonObject> issued = serverArgs("doorexam_ready", mark);
        if (row.sent) {
            // Exactly one event, compared as a whole object, so a missing field and an extra one
            // both fail.
            ASSERT_EQ(issued.size(), 1);
            EXPECT_EQ(
                issued.first(),
                (QJsonObject{{"durationTime", 600}, {"examTemplateId", 7}, {"examTypeId", "T2"}}));
        } else {
            EXPECT_TRUE(issued.isEmpty());
        }
        // Tracked and sent are separate columns because they differ in the recorded-lesson room:
        // the issue is tracked there although no event goes out.
        EXPECT_EQ(trackedCount(QStringLiteral("exam_Issue")), row.tracked ? 1 : 0);
        if (row.tracked) EXPECT_EQ(tracked().last().kind, QStringLiteral("0090"));
        EXPECT_EQ(typedToasts(),
                  row.toast ? QStringList{QString::fromUtf8(row.toast)} : QStringList());
        // A failed snapshot leaves the pending fields for the next click.
        EXPECT_EQ(exam().selectedTypeName, QStringLiteral("类型2"));
        EXPECT_EQ(exam().examTemplateId, 7);
        // Just the two refused rows log an error. The recorded-lesson row also sends nothing, but
        // it has no toast and so is left out by the second condition.
        if (!row.sent && row.toast) {
            EXPECT_EQ(
                linesWith(log.lines(), {"FormExamSetting::onSaveExamPaperSnapshotRequestFinished",
                                        "saveExamPaperSnapshot", "error : "}),
                1)
                << log.text().toStdString();
        }
        // The token travels in the request's query, so a log line that printed the full URL would
        // fail here.
        EXPECT_FALSE(log.text().contains(QStringLiteral("tok-login"))) << log.text().toStdString();
        dropWindow();
        dropToasts();
        // The rows expect the same pending values, so without this clear the next row's checks
        // could pass on what this row left behind.
        exam().clear();
        http.reset();
    }
}

TEST_F(ExamIssue, WhatStopsAnIssueBeforeItGoesOut) {
    // A type without a name cannot ask for the snapshot; one without an id
    // gets its snapshot but no issue.
    const struct {
        const char* what;
        ExamType type;
        int posts;
        const char* toast;  // an information toast before the snapshot, an error after it
        const char* pendingAfter;
    } rows[] = {
        {"no type name", examType("T2", 20, ""), 0, "1:下发试卷失败，请重新检查。", ""},
        {"no type id", examType("", 20, "类型2"), 1, "0:下发试卷失败，请重新检查。", "类型2"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The faulty type keeps sequence number 20, so chosenPage picks it. The sound type before
        // it stays unchosen.
        FormExamSetting* page = chosenPage({examType("T1", 10, "类型1"), row.type});
        snapshotReply(KtVoTest::HttpReply(200).json(QJsonObject{{"code", "0"}}));
        const size_t mark = serverMark();
        page->lssueButton()->click();
        ASSERT_TRUE(KtVoTest::waitFor([] { return !toasts().isEmpty(); }, 5000));
        EXPECT_EQ(typedToasts(), QStringList{QString::fromUtf8(row.toast)});
        // The name is checked before the request and the id after its answer, hence 0 posts in the
        // first row and 1 in the second.
        EXPECT_EQ(snapshotRequests().size(), row.posts);
        // The same order shows in the pending record: a missing name leaves it empty, while a
        // missing id is noticed when the name has already been written.
        EXPECT_EQ(exam().selectedTypeName, QString::fromUtf8(row.pendingAfter));
        ASSERT_TRUE(serverBarrier(mark));
        EXPECT_TRUE(serverArgs("doorexam_ready", mark).isEmpty());
        // A missing id stops the issue ahead of the tracking too, unlike the recorded-lesson room,
        // where the issue is still tracked.
        EXPECT_EQ(trackedCount(QStringLiteral("exam_Issue")), 0);
        dropWindow();
        dropToasts();
        exam().clear();
        http.reset();
    }
}

TEST_F(ExamIssue, AWrongDurationWritesNothing) {
    FormExamSetting* page = chosenPage();
    // One value too small, one too large and an empty field. The 10 and 30 minutes used elsewhere
    // in these tests are accepted.
    for (const char* minutes : {"4", "121", ""}) {
        SCOPED_TRACE(minutes);
        page->durationEdit()->setText(QString::fromLatin1(minutes));
        // The handler is called directly, so neither the button's enabled state nor its click
        // guard can keep the call from reaching the duration check.
        page->onLssueExamPaperClicked();
        EXPECT_EQ(typedToasts(), QStringList{QStringLiteral("0:请输入正确的考试时长")});
        EXPECT_TRUE(exam().selectedTypeName.isEmpty());
        // The values of an untouched record are -1 for the template id and 0 for the duration.
        // Finding them shows that the check runs before the first field is written.
        EXPECT_EQ(exam().examTemplateId, -1);
        EXPECT_EQ(exam().durationSeconds, 0);
        dropToasts();
    }
    // Queued work gets its turn before the request list is read, so a request posted late would
    // still be seen.
    QuizTest::flush();
    EXPECT_TRUE(snapshotRequests().isEmpty());
}

TEST_F(ExamIssue, TwoClicksWithinASecondSendOneSnapshot) {
    FormExamSetting* page = chosenPage();
    // The delay keeps the answer away until both clicks are done. Code 5 ends in a toast to wait
    // for and issues nothing, so the page can be used for another try.
    snapshotReply(KtVoTest::HttpReply(200).json(QJsonObject{{"code", "5"}}).delay(300));
    page->lssueButton()->click();
    EXPECT_FALSE(page->lssueButton()->isEnabled());
    // Qt ignores click() on a disabled button, so this press does not reach the handler.
    page->lssueButton()->click();
    ASSERT_TRUE(KtVoTest::waitFor([] { return !toasts().isEmpty(); }, 5000));
    EXPECT_EQ(snapshotRequests().size(), 1);
    // Once the guard lets go a click repeats the whole sequence.
    page->lssueButton()->findChild<CLimitDClickPushButton*>()->onTimeout();
    // The guard's timeout was called by hand, which frees the button without waiting out the
    // second.
    ASSERT_TRUE(page->lssueButton()->isEnabled());
    page->lssueButton()->click();
    ASSERT_TRUE(KtVoTest::waitFor([&] { return snapshotRequests().size() == 2; }, 5000));
}

TEST_F(ExamSelfStudy, ThePageOfASelfStudyExam) {
    FormExamSetting* page = studyPage({examPaper("甲", 3), examPaper("乙", 7)});
    EXPECT_TRUE(page->isSelfStudy());
    EXPECT_EQ(page->lssueButton()->text(), QStringLiteral("确定"));
    EXPECT_TRUE(page->lssueButton()->isVisible());
    // The duration already holds its default of 30, so the missing paper is what keeps the button
    // disabled.
    EXPECT_FALSE(page->lssueButton()->isEnabled());
    EXPECT_FALSE(page->backButton()->isVisible());
    EXPECT_EQ(page->durationEdit()->text(), QStringLiteral("30"));
    EXPECT_TRUE(page->typeGroup()->buttons().isEmpty());
    for (const char* bar : {"select_paper_label", "exam_time_label"})
        EXPECT_FALSE(page->findChild<QLabel*>(QLatin1String(bar))->isVisibleTo(page)) << bar;
    QLabel* title = page->findChild<QLabel*>(QStringLiteral("select_paper_title"));
    EXPECT_EQ(title->text(), QStringLiteral("选择一份试卷发给学生自测"));
    EXPECT_TRUE(title->property("tip").toBool());
    // No type is needed here: a paper and a duration do.
    clickRow(page->paperRows().at(0));
    EXPECT_TRUE(page->lssueButton()->isEnabled());
}

// Stored seconds come back as minutes: 1500 / 60 = 25 and 600 / 60 = 10. With nothing stored the
// default 30 stands. Paper 9 is in no row, so its duration returns but no row is chosen and the
// button stays disabled.
TEST_F(ExamSelfStudy, AStoredChoiceComesBack) {
    const struct {
        const char* what;
        int storedId;
        int seconds;
        const char* minutes;
        int selected;  // row, or -1
        bool confirm;
    } rows[] = {
        {"paper 7 for 25 minutes", 7, 1500, "25", 1, true},
        {"a paper no longer listed", 9, 600, "10", -1, false},
        {"nothing stored", -1, 0, "30", -1, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        FormExamSetting* page =
            studyPage({examPaper("甲", 3), examPaper("乙", 7)}, row.storedId, row.seconds);
        EXPECT_EQ(page->durationEdit()->text(), QString::fromLatin1(row.minutes));
        const QList<CExamPaperListItem*> items = page->paperRows();
        ASSERT_EQ(items.size(), 2);
        // A choice shows in three places that must agree: the row's own state, its radio button
        // and the list's selection.
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(items[i]->isChecked(), i == row.selected) << i;
            EXPECT_EQ(items[i]->checkButton()->isChecked(), i == row.selected) << i;
            EXPECT_EQ(page->paperList()->item(i)->isSelected(), i == row.selected) << i;
        }
        EXPECT_EQ(page->lssueButton()->isEnabled(), row.confirm);
        dropWindow();
        // The manager is a singleton, so a stored choice would last into the next row. The row
        // with nothing stored depends on this clear.
        CStudyRoomManager::instance()->clearStudyTasks();
    }
}

TEST_F(ExamSelfStudy, ConfirmStoresTheChoiceAndGoesBack) {
    FormExamSetting* page = studyPage({examPaper("甲", 3), examPaper("乙", 7)});
    // The service runs although no request is expected, so that an unwanted snapshot would be
    // recorded and fail the check at the end.
    ASSERT_TRUE(startHttp());
    QStringList hub;
    // The connection lives as long as probe. It is declared after hub and so destroyed first,
    // which keeps the lambda from writing to a dead list.
    QObject probe;
    QObject::connect(Uifeatures::instance(), &Uifeatures::sigShowClassroomExamSetting, &probe,
                     [&](bool show, ExamSettingInfo* info) {
                         hub << QStringLiteral("exam setting %1 %2").arg(show).arg(info != nullptr);
                     });
    clickRow(page->paperRows().at(1));
    page->durationEdit()->setText(QStringLiteral("30"));
    KtVoTest::LogCapture log;
    page->lssueButton()->click();

    const StudyRoomExamInfo chosen = CStudyRoomManager::instance()->studyExamInfo();
    EXPECT_EQ(chosen.paperType, QStringLiteral("自习测试"));
    EXPECT_EQ(chosen.paperName, QStringLiteral("ZI_XI_CE"));
    // 30 minutes are stored as 30 * 60 = 1800 seconds, and the log line below shows the same
    // number.
    EXPECT_EQ(chosen.paperValue, 1800);
    EXPECT_EQ(chosen.paperId, 7);
    EXPECT_TRUE(CStudyRoomManager::instance()->m_checkInfo.needExam);
    EXPECT_EQ(log.count(QStringLiteral(
                  "CStudyRoomManager::setStudyExamPaper \"自习测试\" \"ZI_XI_CE\" 1800 7")),
              1)
        << log.text().toStdString();
    EXPECT_NE(CStudyRoomManager::instance()->studyTaskSetting(), nullptr);
    CStudyRoomManager::instance()->closeStudyTaskSetting();
    // The two zeros are the show flag and whether an info came along: the page asks once to be
    // hidden and passes a null pointer.
    EXPECT_EQ(hub, QStringList{QStringLiteral("exam setting 0 0")});
    // The classroom's own exam record is not touched, and nothing goes out.
    EXPECT_TRUE(CKtVoCore::instance()->m_classroomExam.selectedTypeName.isEmpty());
    QuizTest::flush();
    EXPECT_TRUE(snapshotRequests().isEmpty());
    // A mark of 0 counts from the start of the server's record, so this covers the whole test.
    EXPECT_TRUE(serverArgs("studyexam_std_ready", 0).isEmpty());
    EXPECT_TRUE(serverArgs("doorexam_ready", 0).isEmpty());
}

TEST_F(ExamSelfStudy, WithoutPapersOnlyBack) {
    FormExamSetting* page = studyPage({});
    EXPECT_EQ(page->shownPaperPage(), page->emptyTip());
    EXPECT_FALSE(page->lssueButton()->isVisible());
    EXPECT_TRUE(page->backButton()->isVisible());
    EXPECT_TRUE(page->backButton()->isEnabled());
    EXPECT_EQ(page->backButton()->text(), QStringLiteral("返回"));
    QStringList hub;
    QObject probe;
    QObject::connect(Uifeatures::instance(), &Uifeatures::sigShowClassroomExamSetting, &probe,
                     [&](bool show, ExamSettingInfo*) { hub << QString::number(show); });
    page->backButton()->click();
    EXPECT_NE(CStudyRoomManager::instance()->studyTaskSetting(), nullptr);
    CStudyRoomManager::instance()->closeStudyTaskSetting();
    EXPECT_EQ(hub, QStringList{QStringLiteral("0")});
    EXPECT_FALSE(CStudyRoomManager::instance()->m_checkInfo.needExam);

    // Without the classroom window both steps are skipped.
    dropWindow();
    // The page is still used below, with no classroom window behind it.
    ASSERT_EQ(CKtVoCore::instance()->mainWindow(), nullptr);
    hub.clear();
    // The first click left the button guarded. Without this release the second click would be
    // ignored, and the checks below would pass without running the handler.
    page->backButton()->findChild<CLimitDClickPushButton*>()->onTimeout();
    page->backButton()->click();
    EXPECT_EQ(CStudyRoomManager::instance()->studyTaskSetting(), nullptr);
    EXPECT_TRUE(hub.isEmpty());
}
