// The self-study room and micro lessons, medals, the video PK, group
// choosing before the lesson and the after-class group rank.
#include "cmediaplayermanager.h"
#include "cmicrovideoplayerwidget.h"
#include "cpalettewidget.h"
#include "imagebutton.h"
#include "cteamclasswidget.h"
#include "cteamrankmanager.h"
#include "ctoolpanel.h"
#include "ctransitionpagewidget.h"
#include "handlertest.h"
#include "limitmoveposwidget.h"
#include "messagetip.h"
#include "specifystylebutton.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

using namespace ClassroomTest;

namespace {

// A student running the self-study room's exam.
StudyRoomModuleStatusInfo busyStudent(const char* id) {
    StudyRoomModuleStatusInfo status;
    status.userId = QString::fromLatin1(id);
    // The mode "exam" together with the status "ON" makes the group room count this student in
    // getBusyStudentSet(), which the tests read back.
    status.mode = QStringLiteral("exam");
    status.status = QStringLiteral("ON");
    return status;
}

// The tests pass events to the window's handlers through inject(), as if the server had sent them.
// A payload is made with new and given away with the event, and freedCount() tells how many the
// handlers released. The managers and the core are singletons shared by the tests, so rows reset
// or rebuild the state they depend on, while window() stands for the latest window made.
class PkGroupHandlers : public RoomHandlerFixture {
protected:
    // The window's help button, which greys out while groups or a PK cover it.
    CSpecifyStyleButton* helpButton() {
        auto* help = qobject_cast<CSpecifyStyleButton*>(window()->helpButton());
        // A failed expectation does not stop the function, so null can still be returned. The
        // callers therefore assert on the result before they use it.
        EXPECT_NE(help, nullptr);
        return help;
    }
    // The self-study starts the courseware page was told, "room micro exam".
    QStringList startsTold() const {
        QStringList out;
        for (const WebPanelsTest::SinkCall& c :
             coursewarePage()->withAction("startSelfStudyRoom")) {
            // The recorded call carries its data as JSON text, and the ids sit one level down in
            // the object named "data".
            const QJsonObject ids =
                QJsonDocument::fromJson(c.data.toUtf8()).object().value("data").toObject();
            // The fallback -9 keeps a missing or non-numeric id apart from -1, which these tests
            // send as a regular "no id". A start with room 3, no micro lesson and exam 5 reads "3
            // -1 5".
            out << QStringLiteral("%1 %2 %3")
                       .arg(ids.value("studyRoomId").toInt(-9))
                       .arg(ids.value("microLessonId").toInt(-9))
                       .arg(ids.value("studyExamId").toInt(-9));
        }
        return out;
    }
    // A window of the role with PK 9 standing in the state; a running one is
    // past its start page.
    CVideoPKManager* windowWithPk(Role role, int state,
                                  std::initializer_list<const char*> left = {}) {
        // The window comes first, then the PK is put into the wanted state, so the manager is set
        // up with this window already in place.
        offlineWindow(role);
        CVideoPKManager* pk = PkTest::pkIn(state, PkTest::pkUsers(left));
        if (state == CVideoPKManager::RUNNING) {
            pk->startPK(0);
            EXPECT_NE(pk->transitionPage(), nullptr);
            // As its timer ends it.
            if (CTransitionPageWidget* page = pk->transitionPage()) {
                // deleteLater() only schedules the deletion, so the page is still alive to emit
                // its signal on the next line.
                page->deleteLater();
                emit page->sigMovieTimeout();
            }
            // The manager takes the page's end through a queued call. Without this delivery the
            // transition would still count as running, and the check below would fail.
            QCoreApplication::sendPostedEvents(pk, QEvent::MetaCall);
            EXPECT_TRUE(pk->isTransitionDone());
        }
        // Set-up has caused calls and freed records of its own. Clearing them last lets a test
        // count from zero.
        clearCalls();
        return pk;
    }
};

// The result is owned by the caller until it is passed to inject(), whose handler frees it. Tests
// that hand it to the manager directly wrap it in a unique_ptr instead.
StartStudyRoomAck* startAck(int room, int micro, int exam) {
    auto* ack = new StartStudyRoomAck;
    ack->studyRoomId = room;
    ack->microLessonId = micro;
    ack->studyExamId = exam;
    return ack;
}

// The text of a shown message tip, wherever it sits.
bool tipShown(const QString& text) {
    // All widgets of the application are searched, so the caller needs no path to the tip.
    // Visibility is part of the test: a tip that has been hidden but not yet deleted does not
    // count.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* tip = qobject_cast<CMessageTip*>(w))
            if (tip->isVisible() && tip->textLabel() && tip->textLabel()->text() == text)
                return true;
    return false;
}

// The fixed values show whether a record was applied: type 2 comes from vsCount, the names are L
// and R, and the times 1000 and 5000. A manager that ignored the record still has type 0, its
// default name and begin time 0.
PKBasicInfo* pkBasic(int pkId, const char* state = "", const char* uiState = "") {
    auto* info = new PKBasicInfo;
    info->pkId = pkId;
    info->state = QString::fromLatin1(state);
    info->uiState = QString::fromLatin1(uiState);
    info->vsCount = 2;
    info->leftGroupName = QStringLiteral("L");
    info->rightGroupName = QStringLiteral("R");
    info->beginTime = 1000;
    info->endTime = 5000;
    return info;
}

// The left side is filled before the right, and the manager lists its users in that order: {s-1,
// s-2} and {s-3} give s-1, s-2, s-3. Set as the wholeInfo of a PKBasicInfo, the record is released
// with it.
PKWholeInfo* pkWhole(int pkId, std::initializer_list<const char*> left,
                     std::initializer_list<const char*> right) {
    auto* whole = new PKWholeInfo;
    whole->pkId = pkId;
    for (const char* id : left) {
        PKUserExtraInfo u;
        u.userId = QString::fromLatin1(id);
        whole->leftUsers.append(u);
    }
    for (const char* id : right) {
        PKUserExtraInfo u;
        u.userId = QString::fromLatin1(id);
        whole->rightUsers.append(u);
    }
    return whole;
}

}  // namespace

// A chosen task shows whether the manager took the start: its acknowledgement
// clears the choices.
TEST_F(PkGroupHandlers, StudyRoomStartAcknowledgements) {
    // The rows separate three ways to be refused: a negative value, a missing record, and a record
    // without a usable id. The first two toast the server's text "busy", the third a fixed error.
    // A single valid id among the three is enough, as the started row has no micro lesson.
    struct Row {
        const char* name;
        int value;
        bool payload;
        int room, micro, exam;
        const char* toast;
        bool started;
    } rows[] = {
        {"failed", -1, true, 3, 4, 5, "开启自习失败(busy)", false},
        {"no record", 0, false, 0, 0, 0, "开启自习失败(busy)", false},
        {"all ids missing", 0, true, -1, -1, -1, "开启自习错误", false},
        {"started", 0, true, 3, -1, 5, "开始任务", true},
    };
    CStudyRoomManager* study = CStudyRoomManager::instance();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        offlineWindow(Role::Teacher);
        clearToasts();
        // Resets the manager, which outlives the windows, so a room started by an earlier row or
        // test cannot answer for this one.
        CStudyRoomManagerTestAccess::fresh();
        StudyRoomTest::choose(true, false);
        // The spy is tied to this row's courseware widget, so it has to be made after the window
        // and before the event.
        QSignalSpy studying(window()->coursewareWidget(),
                            &CCoursewareWidget::sigSelfStudyRoomStatusChanged);
        // The task setting is opened so that a successful start has something to close; a refused
        // one must leave it open for another try.
        window()->showStudyTaskSetting(true);
        ASSERT_TRUE(study->studyTaskSetting());
        inject(SignalEventType::STUDYROOM_START_ACK, QStringLiteral("busy"), r.value,
               r.payload ? startAck(r.room, r.micro, r.exam) : nullptr);
        EXPECT_EQ(toasts(), QStringList{QString::fromUtf8(r.toast)});
        EXPECT_EQ(study->isStudyRoomStarted(), r.started);
        // Without a start the room id stays at -1. The exam id checked further down behaves
        // differently and stays at 0.
        EXPECT_EQ(study->currentStudyRoomId(), r.started ? 3 : -1);
        EXPECT_EQ(study->studyExamInfo().exist, r.started);
        EXPECT_EQ(CKtVoCore::instance()->isInSelfStudyRoom(), r.started);
        EXPECT_EQ(CKtVoCore::instance()->isSelfStudyRoomUIOpen(), r.started);
        // choose(true, false) asked for lectures and no paper. The flag survives a refusal and is
        // cleared by the accepted start.
        EXPECT_EQ(study->m_checkInfo.needMicroLesson, !r.started);
        EXPECT_EQ(startsTold(), r.started ? QStringList{"3 -1 5"} : QStringList());
        EXPECT_EQ(study->studyTaskSetting() == nullptr, r.started) << "a start closes the task setting";
        EXPECT_EQ(studying.count(), r.started ? 1 : 0);
        EXPECT_EQ(study->studyExamId(), r.started ? 5 : 0);
        // The record is released whatever the verdict, so the refused rows with a payload count
        // one as well. The row without a record has nothing to free.
        EXPECT_EQ(freedCount(SignalEventType::STUDYROOM_START_ACK), r.payload ? 1 : 0);
    }
    // A student's courseware page is not told the start.
    offlineWindow(Role::Student);
    inject(SignalEventType::STUDYROOM_START_ACK, QString(), 0, startAck(3, 4, 5));
    EXPECT_TRUE(startsTold().isEmpty());
    // The manager still takes the start on a student's side, with micro lesson 4. What differs
    // from the teacher is that the page gets no startSelfStudyRoom.
    EXPECT_EQ(study->currentMicroLessonId(), 4);
}

// Micro lectures and a paper are chosen and the lectures were asked for once
// (micro lesson 3): a ready answer moves on to the paper, any other clears
// what was prepared and keeps the choices.
TEST_F(PkGroupHandlers, MicroLessonReadyAndReopen) {
    offlineWindow(Role::Teacher);
    CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    course.courseMark = 4;
    course.grindingScenario = 5;  // a self-study room
    ASSERT_TRUE(CKtVoCore::instance()->isSelfStudyRoom());
    CStudyRoomManager* study = CStudyRoomManager::instance();
    struct Row {
        const char* name;
        int value;
        // Any other number becomes the microLessonId, so -1 is sent as a real record with an
        // invalid id. That row gets the error toast, while the row without a record gets the
        // failure toast with the server's text.
        int id;  // 0: no payload
        const char* toast;
        bool ready;
    } rows[] = {
        {"ready", 0, 8, nullptr, true},
        {"failed", -1, 8, "微课准备失败(x)", false},
        {"no record", 0, 0, "微课准备失败(x)", false},
        {"invalid id", 0, -1, "微课准备错误", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        clearToasts();
        CStudyRoomManagerTestAccess::fresh();
        StudyRoomTest::choose(true, true);
        // Must follow fresh() and choose(), or the reset would wipe it. It leaves micro lesson 3
        // as the one asked for, different from the 8 in the answers, so the checks can tell which
        // id is held.
        study->setMicroLectureReady(true, 3);
        QSignalSpy paper(study, &CStudyRoomManager::sigPrepareSelfStudyExam);
        MicroLessonReadyInfo* info = nullptr;
        if (r.id) {
            info = new MicroLessonReadyInfo;
            info->microLessonId = r.id;
        }
        inject(SignalEventType::MICROLESSON_READY_ACK, QStringLiteral("x"), r.value, info);
        EXPECT_EQ(toasts(), r.toast ? QStringList{QString::fromUtf8(r.toast)} : QStringList());
        // A ready answer moves the preparation on by asking for the exam paper. After a refusal
        // that request must not go out.
        EXPECT_EQ(paper.count(), r.ready ? 1 : 0);
        EXPECT_EQ(CStudyRoomManagerTestAccess::prepareInfo().microLessonReady, r.ready);
        // In the ready row 8 replaces the 3 set above. In the other rows 3 stays, although
        // microLessonReady is false again.
        EXPECT_EQ(CStudyRoomManagerTestAccess::startInfo().microLessonId, r.ready ? 8 : 3);
        EXPECT_TRUE(study->m_checkInfo.needMicroLesson);
        EXPECT_TRUE(study->m_checkInfo.needExam);
    }
    // Room 6 with its students' screen closed.
    const std::unique_ptr<StartStudyRoomAck> started(startAck(6, 1, -1));
    // The record goes straight to the manager and not through inject(), so no handler frees it and
    // the unique_ptr keeps ownership.
    study->applyStudyRoomStart(started.get());
    study->endStudyRoomUI(6);
    clearToasts();
    // A record without any id counts as a failed reopening: it is toasted and leaves the screen of
    // room 6 closed.
    inject(SignalEventType::STUDYROOM_REOPEN_ACK, QString(), 0, startAck(-1, -1, -1));
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("重新打开自习失败")});
    EXPECT_TRUE(study->isStudyRoomUIEnded());
    clearCalls();
    CPaletteWidget* palette = window()->paletteWidget();
    ASSERT_NE(palette, nullptr);
    // Made after the failed answer, so the two signals counted at the end belong to the answers
    // for rooms 7 and 6.
    QSignalSpy buttons(palette, &CPaletteWidget::sigUpdateBtStatus);
    // Another room's answer leaves this one's screen closed.
    inject(SignalEventType::STUDYROOM_REOPEN_ACK, QString(), 0, startAck(7, 1, -1));
    EXPECT_TRUE(study->isStudyRoomUIEnded());
    EXPECT_FALSE(CKtVoCore::instance()->isSelfStudyRoomUIOpen());
    inject(SignalEventType::STUDYROOM_REOPEN_ACK, QString(), 0, startAck(6, 1, -1));
    // The id 6 matches the manager's current room, so this answer opens the screen; with 7 just
    // before, both the manager and the core still had it closed.
    EXPECT_TRUE(study->isStudyRoomUIOpen());
    EXPECT_TRUE(CKtVoCore::instance()->isSelfStudyRoomUIOpen());
    // The page is told either answer; only this room's screen opens.
    EXPECT_EQ(startsTold(), (QStringList{"7 1 -1", "6 1 -1"}));
    EXPECT_EQ(buttons.count(), 2);
}

TEST_F(PkGroupHandlers, CurrentStudyRoomAsksForItsState) {
    // Unlike most tests here this one uses a connected window, because it checks the requests that
    // arrive at the server.
    makeWindow(Role::Student, Lesson::Small, true, true);
    CStudyRoomManager* study = CStudyRoomManager::instance();
    CKtVoCore* core = CKtVoCore::instance();
    // An earlier room and a student in its exam: the report replaces both.
    const std::unique_ptr<StartStudyRoomAck> earlier(startAck(9, -1, -1));
    study->applyStudyRoomStart(earlier.get());
    // A leftover of room 9 that would be wrong in room 31. The report has to clear it along with
    // the room.
    study->setStudentInExam(true);
    QSignalSpy told(window()->coursewareWidget(),
                    &CCoursewareWidget::sigSelfStudyRoomStatusChanged);
    // A busy student the room change forgets.
    CGroupRoomManager::instance()->updateStudyModuleStatus({busyStudent("s-8")});
    clearCalls();
    auto* room = new CurrentStudyRoomInfo(StudyRoomTest::reportedRoom(31, "START", "UI_OPEN"));
    room->microLesson.update(12);
    // Marks the place in the server's records before the event, so earlier traffic from connecting
    // is left out of the comparison. The mark is used again for the total at the end.
    const size_t mark = serverMark();
    inject(SignalEventType::CURRENT_STUDY_ROOM, QString(), 0, room);
    EXPECT_TRUE(CGroupRoomManager::instance()->getBusyStudentSet().isEmpty());
    EXPECT_EQ(study->currentStudyRoomId(), 31);
    EXPECT_TRUE(study->isStudyRoomStarted());
    EXPECT_EQ(study->currentMicroLessonId(), 12);
    EXPECT_FALSE(study->isStudentInExam());
    EXPECT_TRUE(core->isInSelfStudyRoom());
    EXPECT_TRUE(core->isSelfStudyRoomUIOpen());
    // The change is told in two signals. The second carries true, so the widget ends up knowing
    // that a self-study room is on.
    ASSERT_EQ(told.count(), 2);
    EXPECT_TRUE(told.at(1).at(0).toBool());
    // The requests travel over a connection, so the test polls until two have arrived or the time
    // is up. The exact comparison afterwards also fixes their order: the status list before the
    // basic information.
    EXPECT_TRUE(KtVoTest::waitFor(
        [&] { return StudyRoomTest::studyRequests(syncedRecords(), mark).size() >= 2; },
        KtVoTest::scaledMs(5000)));
    EXPECT_EQ(StudyRoomTest::studyRequests(syncedRecords(), mark),
              (std::vector<std::string>{"studyroom_status_list {\"studyRoomId\":31}",
                                        "studyroom_get_basic_info {\"studyRoomId\":31}"}));
    EXPECT_EQ(freedCount(SignalEventType::CURRENT_STUDY_ROOM), 1);

    // A busy student the room change forgets.
    CGroupRoomManager::instance()->updateStudyModuleStatus({busyStudent("s-8")});
    clearCalls();
    told.clear();
    // This event has no payload. It must undo what the report set up: the manager's room, both
    // flags in the core and the busy students, told to the page in one signal carrying false.
    inject(SignalEventType::CURRENT_STUDY_ROOM_NONE);
    EXPECT_TRUE(CGroupRoomManager::instance()->getBusyStudentSet().isEmpty());
    EXPECT_FALSE(study->hasCurrentStudyRoom());
    EXPECT_FALSE(core->isInSelfStudyRoom());
    EXPECT_FALSE(core->isSelfStudyRoomUIOpen());
    ASSERT_EQ(told.count(), 1);
    EXPECT_FALSE(told.at(0).at(0).toBool());
    // The basic information comes as the event's text, not as a payload, and is kept exactly as
    // received.
    inject(SignalEventType::STUDYROOM_GET_BASIC_INFO_ACK, QStringLiteral("{\"a\":1}"));
    EXPECT_EQ(study->studyRoomBasicInfo(), QStringLiteral("{\"a\":1}"));
    // The start event asks for the room's basic information; the micro
    // lesson the players read is the event's.
    const size_t started = serverMark();
    inject(SignalEventType::STUDYROOM_START, QString(), 0, startAck(44, 5, -1));
    EXPECT_EQ(study->currentStudyRoomId(), 44);
    EXPECT_EQ(study->currentMicroLessonId(), 5);
    EXPECT_TRUE(KtVoTest::waitFor(
        [&] { return !StudyRoomTest::studyRequests(syncedRecords(), started).empty(); },
        KtVoTest::scaledMs(5000)));
    // A start asks for the basic information alone. The report of room 31 also asked for the
    // status list, so the two events must not share one set of requests.
    EXPECT_EQ(StudyRoomTest::studyRequests(syncedRecords(), started),
              std::vector<std::string>{"studyroom_get_basic_info {\"studyRoomId\":44}"});
    // The report of no room asked for nothing.
    EXPECT_EQ(StudyRoomTest::studyRequests(syncedRecords(), mark).size(), 3u);
}

// The tool panel's study-room button goes by the manager's room.
TEST_F(PkGroupHandlers, StudyRoomButtonFollowsTheRoom) {
    offlineWindow(Role::Teacher);
    CPaletteWidget* palette = window()->paletteWidget();
    ASSERT_NE(palette, nullptr);
    CToolPanel* panel = palette->toolPanel();
    ASSERT_NE(panel, nullptr);
    CStudyRoomManager* study = CStudyRoomManager::instance();
    // The panel decides by the room's id, status and screen state together. An id of 0 counts as
    // no room even when the status says START, and the mixed spellings in the rows show that upper
    // and lower case do not matter.
    struct Row {
        const char* name;
        int id;
        const char* status;
        const char* ui;
        bool microLesson;
        const char* opened;  // "task" (the task setting), "menu" (the setting menu), or none
        const char* toast;
    } rows[] = {
        {"no room", -1, "", "", false, "task", nullptr},
        {"id 0", 0, "START", "UI_OPEN", false, "task", nullptr},
        {"ended free study", 8, "close", "ui_end", false, "task", nullptr},
        {"ended with lectures", 8, "CLOSE", "UI_END", true, "menu", nullptr},
        {"running", 8, "Start", "UI_OPEN", false, nullptr, "当前正在自习中"},
        {"closed, screen open", 8, "CLOSE", "ui_open", false, nullptr,
         "当前任务未关闭，请关闭后再开始新的任务"},
        {"running, screen ended", 8, "START", "UI_END", false, nullptr, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        study->closeStudyTaskSetting();
        study->closeStudySettingMenu();
        // Closing may leave a window waiting for its deferred delete. Running the deletions here
        // keeps the row before from being taken for this row's result.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        study->reset();
        CurrentStudyRoomInfo room = StudyRoomTest::reportedRoom(r.id, r.status, r.ui);
        // The lectures decide what an ended room opens: with a micro lesson the setting menu,
        // without one the task setting, as the two "ended" rows show.
        if (r.microLesson) room.microLesson.update(4);
        study->applyStudyRoomInfo(&room);
        clearCalls();
        clearToasts();
        panel->onBtSelfStudyRoomClicked();
        // A null entry becomes an empty text that equals neither "task" nor "menu", so both window
        // checks expect nothing to be open.
        const QString opened = QString::fromLatin1(r.opened ? r.opened : "");
        EXPECT_EQ(study->studyTaskSetting() != nullptr, opened == QLatin1String("task"));
        EXPECT_EQ(study->studySettingMenu() != nullptr && study->studySettingMenu()->isVisible(),
                  opened == QLatin1String("menu"));
        // The last row expects neither a window nor a toast: a running room whose screen has ended
        // is handled without a word to the teacher.
        EXPECT_EQ(toasts(), r.toast ? QStringList{QString::fromUtf8(r.toast)} : QStringList());
    }
}

TEST_F(PkGroupHandlers, CommodityRefreshUpdatesOrAppends) {
    offlineWindow(Role::Student);
    auto* list = new QList<VirtualCommodity>;
    VirtualCommodity known;
    known.userId = QStringLiteral("u1");
    known.portraitWidgetImg = QStringLiteral("frame-a");
    known.medalName = QStringLiteral("gold");
    known.medalImg = QStringLiteral("gold.png");
    list->append(known);
    inject(SignalEventType::VIRTUAL_COMMODITY_LIST_ACK, QString(), 0, list);
    // A reference to the core's own list and not a copy, so the later checks see what the refresh
    // events did to it.
    QList<VirtualCommodity>& kept = CKtVoCore::instance()->m_virtualCommodities;
    ASSERT_EQ(kept.size(), 1);

    // The medal's image name is built from the medal's name, so one argument sets both and a
    // change of one without the other shows.
    auto refresh = [](const char* user, QStringList types, const char* frame, const char* medal) {
        RefreshVirtualCommodity r;
        r.commodityTypes = types;
        r.commodity.userId = QString::fromLatin1(user);
        r.commodity.portraitWidgetImg = QString::fromLatin1(frame);
        r.commodity.medalName = QString::fromLatin1(medal);
        r.commodity.medalImg = QString::fromLatin1(medal) + QStringLiteral(".png");
        return r;
    };
    // The entry for u1 names both types, the one for u9 just the medal. The first tests which type
    // is applied, the second what happens to a user who is not in the list yet.
    auto* changes = new QList<RefreshVirtualCommodity>{
        refresh("u1", {QStringLiteral("PORTRAIT_WIDGET"), QStringLiteral("MEDAL")}, "frame-b",
                "silver"),
        refresh("u9", {QStringLiteral("MEDAL")}, "frame-9", "bronze"),
    };
    inject(SignalEventType::REFRESH_VIRTUAL_COMMODITY, QString(), 0, changes);
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].portraitWidgetImg, QStringLiteral("frame-b"));
    EXPECT_EQ(kept[0].medalName, QStringLiteral("gold"));  // the frame change wins
    // The unknown user is appended behind u1, so the order of those already known does not change.
    EXPECT_EQ(kept[1].userId, QStringLiteral("u9"));
    EXPECT_EQ(kept[1].medalName, QStringLiteral("bronze"));

    // The first change names the medal, so silver is taken and frame-c is ignored. The second
    // differs in case and matches no type, so neither iron nor frame-d arrives and frame-b stands.
    changes = new QList<RefreshVirtualCommodity>{
        refresh("u1", {QStringLiteral("MEDAL")}, "frame-c", "silver"),
        refresh("u1", {QStringLiteral("medal")}, "frame-d", "iron"),  // types are exact
    };
    inject(SignalEventType::REFRESH_VIRTUAL_COMMODITY, QString(), 0, changes);
    EXPECT_EQ(kept[0].portraitWidgetImg, QStringLiteral("frame-b"));
    EXPECT_EQ(kept[0].medalName, QStringLiteral("silver"));
    EXPECT_EQ(kept[0].medalImg, QStringLiteral("silver.png"));
}

TEST_F(PkGroupHandlers, RecordsOfAnOldPkChangeNothing) {
    makeWindow(Role::Teacher, Lesson::Small, true, true);
    CVideoPKManager* pk = CVideoPKManager::instance();
    const size_t mark = serverMark();
    // The event carries the PK's id in its value, without a payload. From here on 7 is the current
    // PK, and its basic information is asked for.
    inject(SignalEventType::CURRENT_PK, QString(), 7);
    EXPECT_EQ(pk->getPKId(), 7);
    EXPECT_TRUE(waitServerEvent("pk_basic_info", mark));
    const size_t old = serverMark();
    // Five kinds of record for PK 6 follow while 7 is current. Each would change the state, the
    // windows or the users if the id were not compared first.
    inject(SignalEventType::PK_BASIC_INFO_ACK, QString(), 0, pkBasic(6, "READY"));
    inject(SignalEventType::PK_START, QString(), 0, pkBasic(6, "BEGIN"));
    inject(SignalEventType::PK_END, QString(), 0, pkBasic(6, "CLOSE"));
    inject(SignalEventType::PK_RESULT_INFO_ACK, QString(), 0, pkBasic(6, "CLOSE", "UI_OPEN"));
    inject(SignalEventType::PK_ADD_USER, QString(), 0, pkWhole(6, {"s-1"}, {}));
    EXPECT_EQ(pk->getPKState(), CVideoPKManager::IDLE);
    EXPECT_EQ(pk->getPKType(), 0);
    EXPECT_EQ(pk->dispatcher(), nullptr);
    EXPECT_EQ(pk->resultWidget(), nullptr);
    EXPECT_EQ(pk->leftGroupName(), QStringLiteral("A组"));
    EXPECT_EQ(pk->beginTime(), 0);
    // Ignored records still have to be released: the five payloads for PK 6 are freed, and
    // CURRENT_PK brought none.
    EXPECT_EQ(freedTotal(), 5);

    // The same kind of record with the matching id is applied, so the id alone was the reason for
    // refusing the others.
    inject(SignalEventType::PK_BASIC_INFO_ACK, QString(), 0, pkBasic(7, "READY"));
    EXPECT_EQ(pk->getPKState(), CVideoPKManager::READY);
    EXPECT_EQ(pk->getPKType(), 2);
    EXPECT_NE(pk->dispatcher(), nullptr);
    EXPECT_EQ(pk->leftGroupName(), QStringLiteral("L"));
    EXPECT_EQ(pk->rightGroupName(), QStringLiteral("R"));
    EXPECT_EQ(pk->beginTime(), 1000);
    EXPECT_EQ(pk->endTime(), 5000);
    EXPECT_TRUE(waitServerEvent("pk_users_info", old));
    // Waiting for pk_users_info first gives the loop a list to look through. A PK that is merely
    // ready must not ask for a result.
    for (const std::string& e : serverEvents(old)) EXPECT_NE(e, "pk_result_info");
}

TEST_F(PkGroupHandlers, ReadyStartAndEndOfAPk) {
    offlineWindow(Role::Teacher);
    CVideoPKManager* pk = CVideoPKManager::instance();
    const UIMessage& ui = CKtVoCore::instance()->m_uiMessage;
    CPaletteWidget* palette = window()->paletteWidget();
    ASSERT_NE(palette, nullptr);

    // The state and type are those of a teacher waiting for the answer, so the refusal has
    // something to take back: IDLE and type 0 afterwards, with the server's text as a tip.
    pk->setPKState(CVideoPKManager::PREPARING);
    pk->setPKType(2);
    inject(SignalEventType::PK_READY_ACK, QStringLiteral("人数不足"), -1);
    EXPECT_EQ(pk->getPKState(), CVideoPKManager::IDLE);
    EXPECT_EQ(pk->getPKType(), 0);
    EXPECT_TRUE(tipShown(QStringLiteral("人数不足")));
    clearCalls();
    // A width the bar never gives its Tool Bar button: it is told of the PK.
    palette->toolBarButton()->setMaximumWidth(99);
    inject(SignalEventType::PK_READY, QString(), 0, pkBasic(9));
    EXPECT_EQ(pk->getPKId(), 9);
    EXPECT_EQ(pk->getPKState(), CVideoPKManager::READY);
    EXPECT_EQ(pk->getPKType(), 2);
    ASSERT_NE(pk->dispatcher(), nullptr);
    EXPECT_EQ(pk->dispatcher()->pkType(), 2);
    // While the PK is ready the page stands at tilesTop. The end of the PK must take it back to
    // boardTop, which is checked further down.
    EXPECT_EQ(window()->coursewareWidget()->pos(), QPoint(ui.boardLeft, ui.tilesTop));
    // Either width differs from the 99 set above, so the check fails if the palette did nothing.
    // The expected one is 74 in PK mode and 54 otherwise.
    EXPECT_EQ(palette->toolBarButton()->maximumWidth(), pk->isPKMode() ? 74 : 54);

    // The start hands over both sides; the nested record goes with the payload.
    PKBasicInfo* start = pkBasic(9, "BEGIN");
    start->wholeInfo = pkWhole(9, {"s-1", "s-2"}, {"s-3"});
    inject(SignalEventType::PK_START_ACK, QString(), 0, start);
    EXPECT_EQ(pk->getPKState(), CVideoPKManager::RUNNING);
    EXPECT_EQ(pk->getPKUserIds(), (QStringList{"s-1", "s-2", "s-3"}));
    EXPECT_NE(pk->transitionPage(), nullptr);
    EXPECT_EQ(pk->beginTime(), 1000);
    // One release is counted for the start record; the user record inside it goes along and is not
    // counted by itself.
    EXPECT_EQ(freedCount(SignalEventType::PK_START_ACK), 1);
    // Coins are matched by user id. The two values differ, so a mix-up between the seats of s-1
    // and s-2 would show.
    inject(SignalEventType::REFRESH_USER_COIN, QString(), 0,
           new SignalUserIntMap{{QStringLiteral("s-1"), 3}, {QStringLiteral("s-2"), 5}});
    EXPECT_EQ(PkTest::pkSeat(QStringLiteral("s-1"))->userInfo().coinCount, 3);
    EXPECT_EQ(PkTest::pkSeat(QStringLiteral("s-2"))->userInfo().coinCount, 5);

    // Ended: the page goes back under the title bar and the result is asked for.
    inject(SignalEventType::PK_END, QString(), 0, pkBasic(9, "CLOSE"));
    // The state already changes to RESULT_SHOWN when the PK ends, and the dispatcher is gone,
    // although the result itself has not arrived yet.
    EXPECT_EQ(pk->getPKState(), CVideoPKManager::RESULT_SHOWN);
    EXPECT_EQ(pk->dispatcher(), nullptr);
    EXPECT_EQ(window()->coursewareWidget()->pos(), QPoint(ui.boardLeft, ui.boardTop));

    // The result page closes back to no PK.
    CSpecifyStyleButton* help = helpButton();
    ASSERT_NE(help, nullptr);
    // The button is greyed by hand, so the last check proves that closing the result page turns it
    // on again.
    help->setInactive(true);
    inject(SignalEventType::PK_RESULT_PAGE_CLOSE, QString(), 0, new bool(true));
    EXPECT_EQ(pk->getPKState(), CVideoPKManager::IDLE);
    // The id returns to -1, the value for no PK, so a late record of PK 9 no longer matches the
    // current one.
    EXPECT_EQ(pk->getPKId(), -1);
    EXPECT_TRUE(help->isActive());
}

// Who stands in the PK: the stage follows every user record of the PK, the
// groups only while it runs, the progress only once it has begun and only
// for the users' information; the teacher sees the record's tip.
TEST_F(PkGroupHandlers, PkUsersMoveTheStageAndTheGroups) {
    // members tells whether the record's users become the PK's users, progress whether the coins
    // reach the side panels. The stage is checked in all rows and therefore needs no column.
    struct Row {
        const char* name;
        Role role;
        SignalEventType code;
        int state;
        bool members;
        bool progress;
    } rows[] = {
        {"added, ack", Role::Teacher, SignalEventType::PK_ADD_USER_ACK, CVideoPKManager::RUNNING,
         true, false},
        {"added", Role::Teacher, SignalEventType::PK_ADD_USER, CVideoPKManager::READY, true, false},
        {"removed, ack", Role::Teacher, SignalEventType::PK_REMOVE_USER_ACK, CVideoPKManager::READY,
         true, false},
        {"removed", Role::Student, SignalEventType::PK_REMOVE_USER, CVideoPKManager::RUNNING, true,
         false},
        {"users", Role::Teacher, SignalEventType::PK_USERS_INFO_ACK, CVideoPKManager::RUNNING, true,
         true},
        {"users, not begun", Role::Teacher, SignalEventType::PK_USERS_INFO_ACK,
         CVideoPKManager::READY, true, false},
        {"refreshed users", Role::Student, SignalEventType::PK_REFRESH_USERS_INFO_ACK,
         CVideoPKManager::RUNNING, true, false},
        {"no PK running", Role::Teacher, SignalEventType::PK_USERS_INFO_ACK,
         CVideoPKManager::RESULT_SHOWN, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CVideoPKManager* pk = windowWithPk(r.role, r.state);
        // windowWithPk() has already cleared its own traces; from here the release counted below
        // is the one for this row's record.
        clearCalls();
        // Both players sit in the group room as well.
        QList<DrillRoomSeatInfo> seated;
        for (const char* id : {"s-1", "s-3"}) {
            DrillRoomSeatInfo seat;
            seat.seatName = QString::fromLatin1(id);
            seat.occupied = true;
            seat.userInfo.userId = QString::fromLatin1(id);
            seated.append(seat);
        }
        // The group room gets the same two people as the PK, since the stage mark is read from its
        // seats. Without them the loop over the seats would check nothing.
        CGroupRoomManager::instance()->setSeatInfoList(seated);
        PKWholeInfo* whole = pkWhole(9, {"s-1"}, {"s-3"});
        whole->failTips = QStringLiteral("对方小组人数不足");
        // Progress is what was won since the start: 4 coins less the initial 1 give the "3"
        // expected on the left panel. Where progress is not taken the label stays at "0".
        whole->leftUsers[0].coinCount = 4;
        whole->leftUsers[0].initCoinCount = 1;
        inject(r.code, QString(), 0, whole);
        // Both seats are marked in all rows, even the one where no PK is running and the user list
        // stays empty.
        for (const CGroupRoomStudentItemInfo& seat : CGroupRoomManager::instance()->seats())
            EXPECT_TRUE(seat.user->onTable) << seat.seatName.toStdString();
        EXPECT_EQ(pk->getPKUserIds(), r.members ? (QStringList{"s-1", "s-3"}) : QStringList());
        // The dispatcher may be missing, as it is once a PK has ended, so its label is read only
        // when there is one.
        if (pk->dispatcher())
            EXPECT_EQ(pk->dispatcher()->panel(true)->coinLabel()->text(),
                      r.progress ? QStringLiteral("3") : QStringLiteral("0"));
        EXPECT_EQ(tipShown(QStringLiteral("对方小组人数不足")), r.role == Role::Teacher);
        EXPECT_EQ(freedCount(r.code), 1);
        // The manager outlives the row's window, so the PK is reset before the next row sets up
        // its own.
        pk->resetPK();
    }
    // Once the PK has begun its own students lose the help button, with the
    // users' information only.
    for (SignalEventType code :
         {SignalEventType::PK_USERS_INFO_ACK, SignalEventType::PK_REFRESH_USERS_INFO_ACK}) {
        SCOPED_TRACE(static_cast<int>(code));
        CVideoPKManager* pk = windowWithPk(Role::Student, CVideoPKManager::RUNNING);
        CSpecifyStyleButton* help = helpButton();
        ASSERT_NE(help, nullptr);
        inject(code, QString(), 0, pkWhole(9, {"s-1"}, {"s-3"}));
        // The student of this fixture is s-1, who stands on the left side of the record. Both
        // events take the users, so being in the PK is not what tells them apart.
        EXPECT_TRUE(pk->isSelfInPK());
        // PK_USERS_INFO_ACK greys the button, while PK_REFRESH_USERS_INFO_ACK brings the same
        // users and leaves it active.
        EXPECT_EQ(help->isActive(), code != SignalEventType::PK_USERS_INFO_ACK);
        pk->resetPK();
    }
}

// The PK's result: shown once the result page is up; a student among the
// PK's users has the help button greyed out, others keep it.
TEST_F(PkGroupHandlers, PkResultShowsTheSidesAndGreysHelpForItsStudents) {
    // Three things decide the outcome: a value of 0, a record whose PK is closed with its page
    // open, and whether s-1 is among the users. The teacher's row has s-1 on the left too, but the
    // role keeps the button active.
    struct Row {
        const char* name;
        Role role;
        int value;
        const char* state;
        std::initializer_list<const char*> left;
        bool shown;
        bool helpActive;
    } rows[] = {
        {"own student", Role::Student, 0, "CLOSE", {"s-1", "s-2"}, true, false},
        {"other students", Role::Student, 0, "CLOSE", {"s-2"}, true, true},
        {"teacher", Role::Teacher, 0, "CLOSE", {"s-1"}, true, true},
        {"page not up", Role::Student, 0, "BEGIN", {"s-1"}, false, true},
        {"failed", Role::Student, -1, "CLOSE", {"s-1"}, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CVideoPKManager* pk = windowWithPk(r.role, CVideoPKManager::RESULT_SHOWN);
        CSpecifyStyleButton* help = helpButton();
        ASSERT_NE(help, nullptr);
        // The screen state is open in all rows, so "page not up" depends on the state "BEGIN"
        // alone.
        PKBasicInfo* result = pkBasic(9, r.state, "UI_OPEN");
        result->wholeInfo = pkWhole(9, r.left, {"s-7"});
        inject(SignalEventType::PK_RESULT_INFO_ACK, QString(), r.value, result);
        EXPECT_EQ(pk->resultWidget() != nullptr, r.shown);
        if (pk->resultWidget()) {
            const QWidget* area = window()->coursewareWidget();
            // The result covers exactly the courseware area and is a child of the window, so it
            // lies over the page and goes with the window.
            EXPECT_EQ(pk->resultWidget()->geometry(), area->geometry());
            EXPECT_EQ(pk->resultWidget()->parentWidget(), window());
        }
        EXPECT_EQ(help->isActive(), r.helpActive);
        // An accepted answer sets the times even when the result page is not up, so the condition
        // is the value and not r.shown.
        if (r.value == 0) {
            EXPECT_EQ(pk->beginTime(), 1000);
            EXPECT_EQ(pk->endTime(), 5000);
        }
        EXPECT_EQ(freedCount(SignalEventType::PK_RESULT_INFO_ACK), 1);
        pk->resetPK();
    }
}

// The end and the result-page close by their acknowledgements too; coins
// come one user or a chunk at a time.
TEST_F(PkGroupHandlers, PkEndResultCloseAndCoinAcknowledgements) {
    CVideoPKManager* pk = windowWithPk(Role::Teacher, CVideoPKManager::RUNNING);
    const UIMessage& ui = CKtVoCore::instance()->m_uiMessage;
    // Moves the page to its PK place first; otherwise the check for boardTop would pass without
    // the acknowledgement doing anything.
    window()->moveCoursewarePage(true);
    inject(SignalEventType::PK_END_ACK, QString(), 0, pkBasic(9, "CLOSE"));
    EXPECT_EQ(pk->dispatcher(), nullptr);
    EXPECT_EQ(window()->coursewareWidget()->pos(), QPoint(ui.boardLeft, ui.boardTop));

    // A failed close, or one without its record, keeps the result page.
    PKBasicInfo* result = pkBasic(9, "CLOSE", "UI_OPEN");
    result->wholeInfo = pkWhole(9, {"s-1"}, {"s-2"});
    inject(SignalEventType::PK_RESULT_INFO_ACK, QString(), 0, result);
    ASSERT_NE(pk->resultWidget(), nullptr);
    // The refusal has a true flag in its payload and must still be ignored, because the value is
    // checked before the flag. The second event has a good value but no record.
    inject(SignalEventType::PK_RESULT_PAGE_CLOSE_ACK, QStringLiteral("x"), -1, new bool(true));
    inject(SignalEventType::PK_RESULT_PAGE_CLOSE_ACK);
    EXPECT_NE(pk->resultWidget(), nullptr);
    EXPECT_EQ(pk->getPKState(), CVideoPKManager::RESULT_SHOWN);
    // Without the flag the page stays where it is.
    window()->moveCoursewarePage(true);
    // The flag decides about the page alone. With false the result goes and the state returns to
    // IDLE, while the page keeps the tilesTop set just above.
    inject(SignalEventType::PK_RESULT_PAGE_CLOSE_ACK, QString(), 0, new bool(false));
    EXPECT_EQ(pk->resultWidget(), nullptr);
    EXPECT_EQ(pk->getPKState(), CVideoPKManager::IDLE);
    EXPECT_EQ(window()->coursewareWidget()->pos(), QPoint(ui.boardLeft, ui.tilesTop));
    // Two payloads came with the close events, the refused one and the false one; the event
    // without a record adds nothing to the count.
    EXPECT_EQ(freedCount(SignalEventType::PK_RESULT_PAGE_CLOSE_ACK), 2);

    pk = windowWithPk(Role::Teacher, CVideoPKManager::RUNNING, {"s-4"});
    inject(SignalEventType::REFRESH_USER_COIN_CHUNK, QString(), 0,
           new SignalUserIntMap{{QStringLiteral("s-4"), 1}});
    // A chunk without a payload must be survived and must not reset the seat, which still shows 1
    // coin afterwards.
    inject(SignalEventType::REFRESH_USER_COIN_CHUNK);
    EXPECT_EQ(PkTest::pkSeat(QStringLiteral("s-4"))->userInfo().coinCount, 1);
}

// The other study-room events reach the study room and the group room.
TEST_F(PkGroupHandlers, StudyRoomStartAndModuleStates) {
    offlineWindow(Role::Student);
    // The window has no connection here, so the request for the basic information is looked for in
    // the log and not at a server.
    KtVoTest::LogCapture log;
    inject(SignalEventType::STUDYROOM_START, QString(), 0, startAck(3, 4, 5));
    CStudyRoomManager* study = CStudyRoomManager::instance();
    EXPECT_EQ(study->currentStudyRoomId(), 3);
    EXPECT_EQ(study->currentMicroLessonId(), 4);
    EXPECT_EQ(study->studyExamInfo().id, 5);
    EXPECT_EQ(study->studyExamId(), 5);
    EXPECT_TRUE(log.contains(QStringLiteral("studyroomGetBasicInfo")));
    // Without its record the event changes nothing.
    inject(SignalEventType::STUDYROOM_START);
    EXPECT_EQ(study->currentStudyRoomId(), 3);
    EXPECT_TRUE(study->isStudyRoomStarted());

    for (SignalEventType code :
         {SignalEventType::STUDYROOM_STATUS_LIST_ACK, SignalEventType::STUDYROOM_STATUS_CHANGE,
          SignalEventType::STUDYROOM_STATUS_CHANGE_CHUNK}) {
        SCOPED_TRACE(static_cast<int>(code));
        clearCalls();
        // The busy students are emptied for each event, so the set found below cannot come from
        // the code before.
        KtVoTest::resetGroupRoom();
        inject(code, QString(), 0,
               new QList<StudyRoomModuleStatusInfo>{busyStudent("s-5"), busyStudent("s-6")});
        // The same event again without a list must leave the two students as they are. It also
        // brings nothing to free, hence the count of one.
        inject(code);
        EXPECT_EQ(CGroupRoomManager::instance()->getBusyStudentSet(),
                  (QSet<QString>{QStringLiteral("s-5"), QStringLiteral("s-6")}));
        EXPECT_EQ(freedCount(code), 1);
    }
}

// The micro lesson's list and its viewing reports reach an open micro
// lesson player: a refused report is tried again, a counted one ends that.
TEST_F(PkGroupHandlers, MicroLessonListAndReportsReachTheOpenPlayer) {
    offlineWindow(Role::Student);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Nothing open: both are taken and change nothing.
    inject(SignalEventType::MICROLESSON_GET_BASIC_INFO_ACK, QString(), 0,
           new QList<StartStudyMicroUserVideo>);
    // With no player open there is nobody to take the report. The event must pass without creating
    // a player or failing.
    inject(SignalEventType::MICROLESSON_VIEW_ACC_ACK, QString(), 0);

    CMediaPlayerManager* players = CMediaPlayerManager::instance();
    MediaInfo info;
    info.mediaId = QStringLiteral("41");
    info.mediaUrl = dir.filePath(QStringLiteral("micro-41.mp4"));  // not there: opens all the same
    info.spareNumber = 2;
    players->openMicroVideo(info, QRect(0, 0, 800, 450), QRect(0, 0, 1920, 1080), window());
    auto* player = players->microVideoPlayer();
    ASSERT_NE(player, nullptr);
    // The player knows just its own video until the list arrives, so there is no next one to
    // offer.
    EXPECT_EQ(player->nextVideo(), nullptr);
    StartStudyMicroUserVideo first;
    first.videoId = QStringLiteral("41");
    StartStudyMicroUserVideo second;
    second.videoId = QStringLiteral("42");
    // The player finds its place by id: it plays 41, so the entry behind it, 42, becomes the next
    // video.
    inject(SignalEventType::MICROLESSON_GET_BASIC_INFO_ACK, QString(), 0,
           new QList<StartStudyMicroUserVideo>{first, second});
    ASSERT_NE(player->nextVideo(), nullptr);
    EXPECT_EQ(player->nextVideo()->videoId, QStringLiteral("42"));

    // The value tells the verdict: 0 is a refused report and starts the retry timer, 1 a counted
    // one and stops it.
    inject(SignalEventType::MICROLESSON_VIEW_ACC_ACK, QString(), 0);
    ASSERT_NE(player->retryTimer(), nullptr) << "a refused report is tried again";
    EXPECT_TRUE(player->retryTimer()->isActive());
    inject(SignalEventType::MICROLESSON_VIEW_ACC_ACK, QString(), 1);
    EXPECT_FALSE(player->retryTimer()->isActive());
    EXPECT_EQ(player->watchedSeconds(), 0);
    players->closeMicroVideo();
    // Both lists are counted, the empty one sent before a player was open as well as the one the
    // player used.
    EXPECT_EQ(freedCount(SignalEventType::MICROLESSON_GET_BASIC_INFO_ACK), 2);
}

// Group choosing reaches the manual choosing window, or the system
// allocation window where the row names it; nothing without a window.
TEST_F(PkGroupHandlers, GroupChoosingReachesTheOpenWindow) {
    enum Window { None, Manual, System };
    // lines holds what the window shows before and after the event, so a row proves the starting
    // point as well as the change.
    struct Row {
        const char* name;
        Window window;
        SignalEventType code;
        // A function and not a ready record, because the handler frees what it is given. Each
        // record is made at the moment its row is injected.
        std::function<void*()> payload;
        QStringList lines;
    };
    ChooseAllocatedGroupInfo choice;
    choice.userId = QStringLiteral("s-1");
    choice.allocatedGroupSeq = 2;
    // Seats are counted from 1: index 2 is the second seat of the team, as "2:s-1,s-1" shows after
    // the choice.
    choice.allocatedGroupSeatIndex = 2;
    CancelAllocatedGroupInfo cancel;
    cancel.userId = QStringLiteral("s-1");
    cancel.cancelAllocatedGroupSeq = 2;
    auto chosen = [&] { return new ChooseAllocatedGroupInfo(choice); };
    auto cancelled = [&] { return new CancelAllocatedGroupInfo(cancel); };
    auto group = [] {
        auto* g = new StudentGroup;
        g->seq = 4;
        g->students.append(new KtUserInfo(user("s-8")));
        return static_cast<void*>(g);
    };
    // What the open window shows: every team as "seq:seat,seat", or the
    // system window's one team.
    auto shown = [this](Window w) {
        QStringList out;
        QList<CTeamClassListItemInfo> teams;
        if (w == Manual && window()->teamClassWidget())
            teams = window()->teamClassWidget()->teamList()->infoList();
        else if (w == System && window()->systemTeamClassWidget())
            teams = {window()->systemTeamClassWidget()->teamRecord()};
        for (const CTeamClassListItemInfo& t : teams) {
            QStringList ids;
            // A free seat has an empty user id, so the commas show the capacity: a team of two
            // with one student reads "2:s-1," and an empty one "2:,".
            for (const CTeamClassHeadItemInfo& m : t.members) ids << m.userId;
            out << QString::number(t.groupSeq) + ':' + ids.join(',');
        }
        return out.join(' ');
    };
    // A choice fills the named seat and does not clear the student's former one, hence s-1 twice.
    // In the chunk s-1 takes seat 2 and s-2 then replaces the s-1 on seat 1, giving "2:s-2,s-1".
    // The system window ignores a choice but follows a cancellation.
    const Row rows[] = {
        {"assigned", Manual, SignalEventType::ADD_ALLOCATED_GROUP, group,
         {"2:s-1,", "2:s-1, 4:s-8,"}},
        {"assigned, no window", None, SignalEventType::ADD_ALLOCATED_GROUP, group, {"", ""}},
        {"chosen", Manual, SignalEventType::CHOOSE_ALLOCATED_GROUP, [&] { return chosen(); },
         {"2:s-1,", "2:s-1,s-1"}},
        {"chosen, chunk", Manual, SignalEventType::CHOOSE_ALLOCATED_GROUP_CHUNK,
         [&] {
             ChooseAllocatedGroupInfo other = choice;
             other.userId = QStringLiteral("s-2");
             other.allocatedGroupSeatIndex = 1;
             return new QList<ChooseAllocatedGroupInfo>{choice, other};
         },
         {"2:s-1,", "2:s-2,s-1"}},
        {"chosen, system window", System, SignalEventType::CHOOSE_ALLOCATED_GROUP,
         [&] { return chosen(); }, {"2:s-1,", "2:s-1,"}},
        {"cancelled", Manual, SignalEventType::CANCEL_ALLOCATED_GROUP, [&] { return cancelled(); },
         {"2:s-1,", "2:,"}},
        {"cancelled, system window", System, SignalEventType::CANCEL_ALLOCATED_GROUP,
         [&] { return cancelled(); }, {"2:s-1,", "2:,"}},
        {"cancelled, chunk", System, SignalEventType::CANCEL_ALLOCATED_GROUP_CHUNK,
         [&] {
             return new QList<CancelAllocatedGroupInfo>{cancel};
         },
         {"2:s-1,", "2:,"}},
        {"confirmed", Manual, SignalEventType::CONFIRM_ALLOCATED_GROUP_ACK,
         [] { return nullptr; }, {"2:s-1,", "2:s-1,"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        offlineWindow(Role::Student);
        // The window is opened the way the server does it, by the allocation status, so the row
        // starts from the same data path as a real choice.
        if (r.window != None) {
            auto* status = new GroupAllocateStatusInfo;
            status->showGroupPanel = true;
            status->openManualChooseGroup = r.window == Manual;
            status->groupStudentCapacity = 2;
            StudentGroup two;
            two.seq = 2;
            two.students.append(new KtUserInfo(user("s-1")));
            // The copy in the list keeps the pointers to the users made above. That is why the
            // selected group gets new ones on the next statement: the two groups must not share
            // users that are released with the record.
            status->allocatedStudentGroups = {two};
            // The selected group has users of its own, as the reader makes them.
            two.students = {new KtUserInfo(user("s-1"))};
            status->selectedStudentGroup = two;
            inject(SignalEventType::GROUP_ALLOCATE_STATUS_ACK, QString(), 0, status);
        }
        EXPECT_EQ(shown(r.window), r.lines.value(0));
        inject(r.code, QString(), 0, r.payload());
        // The confirmation has a null payload and must leave the window's teams as they were.
        EXPECT_EQ(shown(r.window), r.lines.value(1));
    }
}

TEST_F(PkGroupHandlers, NoPkLeftResetsOnlyARunningOne) {
    offlineWindow(Role::Teacher);
    CSpecifyStyleButton* help = helpButton();
    ASSERT_NE(help, nullptr);
    help->setInactive(true);
    // No PK is set at this point, so the event must not touch the greyed help button.
    inject(SignalEventType::CURRENT_PK_NONE);
    EXPECT_FALSE(help->isActive());
    CVideoPKManager* pk = CVideoPKManager::instance();
    // An id and a type are enough for the manager to count as having a PK. The same event now
    // resets it to -1 and 0 and turns the button on again.
    pk->setPKId(4);
    pk->setPKType(2);
    inject(SignalEventType::CURRENT_PK_NONE);
    EXPECT_EQ(pk->getPKId(), -1);
    EXPECT_EQ(pk->getPKType(), 0);
    EXPECT_TRUE(help->isActive());
}

TEST_F(PkGroupHandlers, AllocationStatusShowsTheChoosingWindowOrEnters) {
    // A window opens only for a value of 0 with a record that asks for the panel; the manual flag
    // then picks which one. In the remaining cases the student enters the class, even after a
    // failed request whose record asks for manual choosing.
    struct Row {
        const char* name;
        int value;
        bool payload;
        bool panel;
        bool manual;
        bool entered;  // init-connect sent
    } rows[] = {
        {"request failed", 1, true, true, true, true},
        {"no panel", 0, true, false, false, true},
        {"no allocation record", 0, false, false, false, true},
        {"manual choosing", 0, true, true, true, false},
        {"system allocation", 0, true, true, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        offlineWindow(Role::Student);
        CSpecifyStyleButton* help = helpButton();
        ASSERT_NE(help, nullptr);
        // The entering cover is put up first, so a cover kind of -1 afterwards proves that the
        // answer took it away, whichever way the row goes.
        window()->showCoveredMsgWidget(CCoveredMsgWidget::COVERED_ENTERING_CLASS, QString());
        GroupAllocateStatusInfo* status = nullptr;
        if (r.payload) {
            status = new GroupAllocateStatusInfo;
            status->showGroupPanel = r.panel;
            status->openManualChooseGroup = r.manual;
            status->groupStudentCapacity = 4;
        }
        inject(SignalEventType::GROUP_ALLOCATE_STATUS_ACK, QString(), r.value, status);
        EXPECT_EQ(initConnectSent(), r.entered);
        EXPECT_EQ(coverKind(), -1);
        const bool shown = !r.entered;
        // The two windows exclude each other, and neither may exist when the student enters
        // directly.
        EXPECT_EQ(window()->teamClassWidget() != nullptr, shown && r.manual);
        EXPECT_EQ(window()->systemTeamClassWidget() != nullptr, shown && !r.manual);
        // The choosing window covers the help button, which is greyed for as long as choosing
        // lasts.
        EXPECT_EQ(help->isActive(), !shown);
        if (shown) {
            QWidget* w = r.manual ? static_cast<QWidget*>(window()->teamClassWidget())
                                  : window()->systemTeamClassWidget();
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(w->geometry(), window()->rect());
        }
        // The record's 4 is stored whenever the request succeeded, also in the row that opens no
        // panel. A failed request or a missing record leaves the default of 6.
        EXPECT_EQ(CKtVoCore::instance()->m_groupStudentCapacity,
                  r.payload && r.value == 0 ? 4 : 6);
        // The capacity lives in the core and outlasts the window, so the default is put back for
        // the next row and the tests that follow.
        CKtVoCore::instance()->m_groupStudentCapacity = 6;
    }
}

TEST_F(PkGroupHandlers, ChoosingRefusalsAndCapacity) {
    offlineWindow(Role::Student);
    // Two codes are translated into a text for the student, any other text is shown as it came, as
    // the third row does, and an empty one gives no toast.
    struct Row {
        const char* text;
        const char* toast;
    } rows[] = {
        {"manual_choose_group_closed", "手动选择分组阶段已结束"},
        {"choose_allocated_group_member_exceed", "选择目标小组人数已满"},
        {"小组已锁定", "小组已锁定"},
        {"", nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        clearToasts();
        inject(SignalEventType::CHOOSE_ALLOCATED_GROUP_ACK, QString::fromUtf8(r.text), 1);
        EXPECT_EQ(toasts(), r.toast ? QStringList{QString::fromUtf8(r.toast)} : QStringList());
    }
    // 0 keeps the stored capacity; a positive one replaces it.
    inject(SignalEventType::UPDATE_GROUP_CONFIG, QString(), 0);
    EXPECT_EQ(CKtVoCore::instance()->m_groupStudentCapacity, 6);
    inject(SignalEventType::UPDATE_GROUP_CONFIG, QString(), 8);
    EXPECT_EQ(CKtVoCore::instance()->m_groupStudentCapacity, 8);
    CKtVoCore::instance()->m_groupStudentCapacity = 6;

    // The end of manual choosing enters the classroom.
    EXPECT_FALSE(initConnectSent());
    // Checked right before and right after, since the window made at the start has sent no
    // init-connect until this event.
    inject(SignalEventType::CLOSE_MANUAL_CHOOSE_GROUP);
    EXPECT_TRUE(initConnectSent());
    // The events of this test carry a text or a number and no payload, so the handlers have
    // nothing to release.
    EXPECT_EQ(freedTotal(), 0);
}

// The open choosing window and the list hear every new capacity, 0 too;
// only a positive one is stored.
TEST_F(PkGroupHandlers, NewCapacityReachesTheOpenChoosingWindow) {
    struct Row {
        const char* name;
        bool panel, manual;
        int capacity;
        // For a capacity of 0 the window is told but keeps its 6 seats, as the stored value does.
        // With 8 the seats and the stored value both become 8.
        int seats;  // of the open window's team after the event; -1: no window
        int stored;
    } rows[] = {
        {"manual, 0", true, true, 0, 6, 6},
        {"manual, 8", true, true, 8, 8, 8},
        {"system, 0", true, false, 0, 6, 6},
        {"system, 7", true, false, 7, 7, 7},
        {"no window", false, false, 3, -1, 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        offlineWindow(Role::Student);
        CKtVoCore::instance()->m_groupStudentCapacity = 6;
        if (r.panel) {
            auto* status = new GroupAllocateStatusInfo;
            status->showGroupPanel = true;
            status->openManualChooseGroup = r.manual;
            status->groupStudentCapacity = 6;
            // The team has no students, so the number of its members is the number of seats and
            // nothing else.
            StudentGroup team;
            team.seq = 1;
            status->allocatedStudentGroups = {team};
            status->selectedStudentGroup = team;
            inject(SignalEventType::GROUP_ALLOCATE_STATUS_ACK, QString(), 0, status);
        }
        // One student in one group: the row's free seats follow the capacity.
        CStudentListWidget* list = giveStudentList({user("s-1")});
        ASSERT_TRUE(list);
        // The list needs a size and a layout before it has group rows. The assertion that follows
        // protects the first() used on them later.
        list->resize(250, 400);
        list->layoutGroups(0);
        ASSERT_FALSE(list->groupRows().isEmpty());
        clearCalls();
        inject(SignalEventType::UPDATE_GROUP_CONFIG, QString(), r.capacity);
        EXPECT_EQ(CKtVoCore::instance()->m_groupStudentCapacity, r.stored);
        // Stays at -1 when neither window is open, which is the value the "no window" row expects.
        int seats = -1;
        if (CTeamClassWidget* team = window()->teamClassWidget())
            seats = team->teamList()->infoList().value(0).members.size();
        else if (CSystemTeamClassWidget* system = window()->systemTeamClassWidget())
            seats = system->teamRecord().members.size();
        EXPECT_EQ(seats, r.seats);
        int freeSeats = 0;
        for (QLabel* seat : list->groupRows().first()->seatLabels())
            if (!seat->isHidden()) ++freeSeats;
        // One of the seats is taken by s-1: a capacity of 8 leaves 7 free seats, and the ignored 0
        // leaves 5 of the stored 6.
        EXPECT_EQ(freeSeats, r.stored - 1) << "the small lesson's rows were laid out again";
    }
    CKtVoCore::instance()->m_groupStudentCapacity = 6;
}

TEST_F(PkGroupHandlers, JoinedUsersReachTheListAndTheLecturer) {
    offlineWindow(Role::Student);
    CStudentListWidget* list = giveStudentList({user("s-2"), user("s-3")});
    ASSERT_TRUE(list);
    auto* joined = new JoinAllocatedGroupInfo;
    // The role decides where a joined user goes: a tutor becomes the course's tutor, and the
    // group's new name reaches the list as well.
    joined->user = user("tu-5", "TUTOR");
    joined->groupAliasName = QStringLiteral("一组");
    inject(SignalEventType::JOIN_USER_GROUP, QString(), 0, joined);
    EXPECT_EQ(CKtVoCore::instance()->m_courseInfo.tutor.userId, QStringLiteral("tu-5"));
    EXPECT_EQ(list->groups().first().aliasName, QStringLiteral("一组"));
    // The first record moves a user and has no name, the second brings a name and no user, so the
    // two effects of a chunk can be checked apart.
    JoinAllocatedGroupInfo first, second;
    first.user = user("s-3");
    // The id "-1" stands for nobody ahead, so s-3 moves to the front, before s-2, who was listed
    // first.
    first.confirmAllocatedGroupAheadUserId = QStringLiteral("-1");
    second.groupAliasName = QStringLiteral("二组");
    auto* many = new QList<JoinAllocatedGroupInfo>{first, second};
    inject(SignalEventType::JOIN_USER_GROUP_CHUNK, QString(), 0, many);
    EXPECT_EQ(list->groups().first().aliasName, QStringLiteral("二组"));
    EXPECT_EQ(list->groups().first().students.first()->userId, QStringLiteral("s-3"));
    EXPECT_EQ(freedCount(SignalEventType::JOIN_USER_GROUP_CHUNK), 1);
}

TEST_F(PkGroupHandlers, GroupRankEndsAStudentsClassOnly) {
    CTeamRankManager* manager = CTeamRankManager::instance();
    for (Role role : {Role::Teacher, Role::Tutor, Role::Student}) {
        SCOPED_TRACE(static_cast<int>(role));
        offlineWindow(role);
        auto* rank = new rankData;
        pkGroupInfo a, b;
        a.groupName = QStringLiteral("一组");
        b.groupName = QStringLiteral("二组");
        // The two inner lists are made with new like the record itself, but they pass to the
        // manager, while the record stays with the window. That is why a single release is counted
        // below.
        rank->rankGroups = new QList<pkGroupInfo>{a, b};
        rank->myUserGroupRanks = new QList<userGroupInfo>{userGroupInfo()};
        inject(SignalEventType::PKGROUP_RANK_ACK, QString(), 0, rank);
        const bool student = role == Role::Student;
        // The same answer ends the lesson for a student and leaves teacher and tutor in class,
        // without a rank window.
        EXPECT_EQ(window()->lessonCompleted(), student);
        // The manager took both lists; the window freed the record only.
        EXPECT_EQ(manager->isShowing(), student);
        EXPECT_EQ(manager->pkGroupWindow() != nullptr, student);
        EXPECT_EQ(freedCount(SignalEventType::PKGROUP_RANK_ACK), 1);
        // Closing goes through the button as a user would do it. For the teacher and the tutor
        // there is no window to click, and isShowing() is false already.
        if (CTeamRankWidget* pk = manager->pkGroupWindow()) pk->closeButton()->click();
        EXPECT_FALSE(manager->isShowing());
        pump(0);
    }
}
