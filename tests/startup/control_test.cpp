// The application controller with recording services, a recording page in
// the home window, the live classroom window and the loopback service behind
// the service API and the update check.
#include "aulinmainwindow.h"
#include "clientstartup.h"
#include "clientupdate.h"
#include "core/csocketcontrol.h"
#include "coveredmsgwidget.h"
#include "devicecheckforms.h"
#include "hometest.h"
#include "httpservice.h"
#include "recordertest.h"
#include "updatewindow.h"
#include "voclientcontrol.h"
#include "voclientglobal.h"
#include "../webpanels/pagesinkrecorder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QSettings>
#include <QTimer>

#include <memory>

namespace {

// The controller is built only when a case first calls control(), so role, stored settings and the
// switches below can be set beforehand. The replaced services do no real work: most only append
// their name to m_calls, and the order of that list is what the cases compare.
class ControlFixture : public HomeTest::HomeFixture {
protected:
    void SetUp() override {
        HomeTest::HomeFixture::SetUp();
        // The live window's chat page gets a recorder, not a browser.
        WebPanelsTest::PageSinkRecorder::install();
        // The service must be up before its url() is used for the addresses below. If this fails,
        // gtest skips the case's body but still runs TearDown.
        ASSERT_TRUE(m_service.start()) << m_service.errorString().toStdString();
        CKtVoCore* core = CKtVoCore::instance();
        core->m_appConfig.urls.apiUrl = m_service.url("/vo-api");
        core->m_appConfig.urls.checkUpdateUrl = m_service.url("/update/check");
        // The live window opens its session on the loopback, where nobody answers.
        core->m_appConfig.urls.socketIoUrl = QStringLiteral("ws://127.0.0.1:9");
        // The two switches differ on purpose: with equal values, a controller reading the wrong
        // role's switch would still pass the log report cases.
        core->m_appConfig.serverConfig.setUploadTeacherLogs(true);
        core->m_appConfig.serverConfig.setUploadStudentLogs(false);

        ControlServices& s = m_services;
        // Keeps the bare pointer to the name, so only string literals, which live as long as the
        // program, may be passed in.
        const auto record = [this](const char* name) {
            return [this, name] { m_calls.append(QString::fromLatin1(name)); };
        };
        s.initLog = record("initLog");
        s.initTracking = record("initTracking");
        // The third argument is dropped, and the third field of the record stays empty.
        s.track = [this](const QString& id, const QMap<QString, QString>& params, const QString&) {
            m_events.append({id, params, QString()});
        };
        s.stopTracking = record("stopTracking");
        s.initWebView = record("initWebView");
        // Answers true from poll number m_webViewDownAfter on: with 3 the answers are false,
        // false, true. Each poll is also logged, so a poll made inside a slot would show up in
        // m_calls.
        s.uninitializeWebView = [this] {
            m_calls.append(QStringLiteral("uninitializeWebView"));
            return ++m_uninitPolls >= m_webViewDownAfter;
        };
        s.startNetworkDetection = record("startNetworkDetection");
        s.stopNetworkDetection = record("stopNetworkDetection");
        s.connectTablets = record("connectTablets");
        s.closeTablets = record("closeTablets");
        // No recorder counts as running unless a case replaces this entry.
        s.isProgramRunning = [](const QString&) { return false; };
        s.quitRecorder = record("quitRecorder");
        s.quitMediaBridge = record("quitMediaBridge");
        s.releaseImageUploads = record("releaseImageUploads");
        s.quitCrashService = record("quitCrashService");
        s.releaseBeauty = record("releaseBeauty");
        s.startLogsReport = record("startLogsReport");
        s.continueUploads = record("continueUploads");
        // Reads the member when asked, not when installed, so a case can switch it between two
        // controllers without setting the services again.
        s.isWindows7 = [this] { return m_windows7; };
        // Has to come before the first control(), since the controller starts its services while
        // it is being built. A case that edits m_services later calls setServices() again.
        CVoClientControl::setServices(s);
    }

    void TearDown() override {
        // The controller goes while the recording services are still installed, so anything its
        // destruction calls ends in m_calls and not in the real services.
        m_control.reset();
        // No reconnection of the window's session outlives the case.
        CSocketControl::instance()->quit(SocketQuitType::NETWORK_OFFLINE);
        CVoClientControl::resetServices();
        WebPanelsTest::PageSinkRecorder::uninstall();
        HomeTest::HomeFixture::TearDown();
    }

    // The argument counts only for the call that builds the controller. After control(true), a
    // plain control() returns that same direct-entry controller; after m_control.reset(), the next
    // call builds a new one.
    CVoClientControl* control(bool enterDirectly = false) {
        if (!m_control) m_control = std::make_unique<CVoClientControl>(enterDirectly);
        return m_control.get();
    }
    // Hands the window a message as its web page would, with the message name fixed and only
    // action and data varying.
    static void plainOn(CVoWindow* window, const QString& action, const QString& data) {
        window->onReceivedWebViewMessage(QStringLiteral("sendMessageToQt"), action, data);
    }
    // Calls the slot by name through the meta object, which also reaches slots that are not
    // public, and runs it before returning. An unknown name makes invokeMethod() return false and
    // fails the case, but the assertion leaves only this helper, so the case itself goes on.
    void invoke(const char* slot) { ASSERT_TRUE(QMetaObject::invokeMethod(control(), slot)); }

    // A missing key reads as false, so a false result does not prove that the flag was ever
    // written.
    static bool settingFlag(const char* key) {
        QSettings s(CKtVoCore::instance()->getLocalSettingsFilePath(), QSettings::IniFormat);
        return s.value(QLatin1String(key), false).toBool();
    }
    QStringList callsFrom(const QString& first) const {
        const int at = m_calls.indexOf(first);
        return at < 0 ? QStringList() : m_calls.mid(at);
    }
    // Labels are taken whether shown or not, buttons only if not hidden within their box.
    // isVisibleTo(box) ignores whether the box itself is on screen, so a button of a hidden box
    // still counts.
    QStringList boxTexts() const {
        QStringList texts;
        for (CKtMessageBox* box : boxes()) {
            for (QLabel* label : box->findChildren<QLabel*>()) texts.append(label->text());
            for (QPushButton* button : box->findChildren<QPushButton*>())
                if (button->isVisibleTo(box)) texts.append(button->text());
        }
        return texts;
    }

    KtVoTest::HttpService m_service;
    // Kept as a member so that a case can change single entries and install the set again.
    ControlServices m_services;
    // Null until control() builds it. Cases that loop over rows reset it at the end of each row,
    // so that every row goes through a full start.
    std::unique_ptr<CVoClientControl> m_control;
    QStringList m_calls;
    QVector<HomeTest::Tracked> m_events;
    // Runs on for the whole case; clearing m_calls does not reset it.
    int m_uninitPolls = 0;
    int m_webViewDownAfter = 1;
    bool m_windows7 = false;
};

}  // namespace

TEST_F(ControlFixture, StartsServicesInOrderAndShowsHome) {
    control();
    // Only these four are checked for order. The tablets are checked for presence alone, so their
    // place in the start may change.
    EXPECT_EQ(m_calls.mid(0, 4),
              (QStringList{"initLog", "initTracking", "initWebView", "startNetworkDetection"}));
    EXPECT_TRUE(m_calls.contains("connectTablets"));  // a teacher client
    ASSERT_NE(control()->homeWindow(), nullptr);
    EXPECT_TRUE(control()->homeWindow()->isVisible());
    EXPECT_EQ(control()->classroomWindow(), nullptr);
    ASSERT_FALSE(m_events.isEmpty());
    EXPECT_EQ(m_events.last().id, "open_app");
    EXPECT_EQ(m_events.last().params.value("client_type"), "win_t");
    // The flag is raised while the client runs and lowered by a regular quit, so finding it raised
    // at the next start means that the last run did not end properly.
    EXPECT_TRUE(settingFlag("dump_record/is_exception"));
    // The update check asks the gray release first.
    EXPECT_TRUE(m_service.waitForRequests(1));
    EXPECT_EQ(m_service.requests().first().toObject().value("path").toString(),
              "/vo-api/vo-config/config/whole/sync");
}

// With the controller's own recorder check and quit: a recorder of ours left
// running is told to quit through the link, by a teacher client only.
TEST_F(ControlFixture, TeacherStartEndsOurRunningRecorderThroughTheLink) {
    RecorderTest::ScopedTempDir tmp;
    ASSERT_FALSE(RecorderTest::installRecorder().isEmpty());
    m_services.isProgramRunning = nullptr;
    m_services.quitRecorder = nullptr;
    CVoClientControl::setServices(m_services);
    // The role has to be set before control(), because the recorder is dealt with during the
    // controller's start. Each role gets its own recorder process and its own controller.
    for (const char* role : {"STUDENT", "TEACHER"}) {
        SCOPED_TRACE(role);
        CKtVoCore::instance()->m_loginInfo.role = QString::fromLatin1(role);
        QProcess recorder;
        ASSERT_TRUE(RecorderTest::startRecorderDirectly(&recorder));
        // Waits until the recorder reports itself up, so that a quit sent by the controller does
        // not come before the recorder can take it.
        ASSERT_TRUE(KtVoTest::waitFor(
            [] { return RecorderTest::recorderLog().contains(QStringLiteral("blocks up")); },
            5000));
        control();
        const bool teacher = QByteArray(role) == "TEACHER";
        // The state is looked at first because waitForFinished() returns false for a process that
        // has already ended. For the student the wait is expected to run out in full, hence the
        // shorter limit.
        const bool ended = recorder.state() == QProcess::NotRunning ||
                           recorder.waitForFinished(KtVoTest::scaledMs(teacher ? 5000 : 1000));
        EXPECT_EQ(ended, teacher);
        if (teacher) EXPECT_EQ(recorder.exitCode(), 0);
        m_control.reset();
        // The student's recorder is still running here and must end before its QProcess goes out
        // of scope, since that destructor kills a running process. The log folder is then removed,
        // so the next role starts without this one's text.
        CKtVoOBSControl::instance()->simpleSendQuitOBSEvent();
        recorder.waitForFinished(KtVoTest::scaledMs(5000));
        QDir(KtVoTest::programDir() + QStringLiteral("/log")).removeRecursively();
    }
}

TEST_F(ControlFixture, UncleanPreviousRunIsReported) {
    const struct {
        bool dump;
        bool exception;
        const char* type;
    } rows[] = {{false, true, "exception_win"},
                {true, false, "dump_win"},
                {true, true, "dump_exception_win"},
                {false, false, nullptr}};
    for (const auto& row : rows) {
        {
            // The inner block destroys the QSettings object, which writes the values out before
            // the controller starts and reads them.
            QSettings s(CKtVoCore::instance()->getLocalSettingsFilePath(), QSettings::IniFormat);
            s.setValue("dump_record/is_dump", row.dump);
            s.setValue("dump_record/is_exception", row.exception);
        }
        m_events.clear();
        control();
        QStringList types;
        for (const HomeTest::Tracked& e : m_events)
            if (e.id == "app_exception") types.append(e.params.value("type"));
        // Comparing the whole list also catches duplicates: with both flags set there must be one
        // event, dump_exception_win, and not one for each flag.
        EXPECT_EQ(types, row.type ? QStringList{row.type} : QStringList())
            << row.dump << row.exception;
        // The start uses up the old flags: the dump flag is cleared, while the exception flag is
        // raised again on behalf of the run that has just begun.
        EXPECT_FALSE(settingFlag("dump_record/is_dump"));
        EXPECT_TRUE(settingFlag("dump_record/is_exception"));
        m_control.reset();
    }
}

TEST_F(ControlFixture, QuitSequenceEndsOnlyOnceWebViewsAreDown) {
    m_webViewDownAfter = 3;
    control();
    // Drops the names from the start, so the list below holds the quit's calls alone.
    m_calls.clear();
    invoke("onQuitApp");
    EXPECT_EQ(control()->homeWindow(), nullptr);  // deleted at once
    // uninitializeWebView is absent from this list: the slot returns before the first poll, and
    // the polls come later, from the event loop.
    EXPECT_EQ(m_calls,
              (QStringList{"stopNetworkDetection", "quitMediaBridge", "releaseImageUploads",
                           "quitCrashService", "releaseBeauty", "startLogsReport"}));
    EXPECT_FALSE(settingFlag("dump_record/is_exception"));
    EXPECT_TRUE(control()->isQuitting());

    QEventLoop loop;
    QTimer ceiling;
    ceiling.setSingleShot(true);
    // Exit code 2 tells a timeout from the 0 of a real quit, so a quit that never comes fails the
    // check below instead of hanging the test.
    QObject::connect(&ceiling, &QTimer::timeout, &loop, [&loop] { loop.exit(2); });
    ceiling.start(KtVoTest::scaledMs(10000));
    const int code = loop.exec();  // QCoreApplication::quit() ends it with 0
    EXPECT_EQ(code, 0);
    // Two polls answered false and the third true, so the quit neither stopped polling early nor
    // polled again afterwards.
    EXPECT_EQ(m_uninitPolls, 3);
    EXPECT_FALSE(control()->isQuitting());
}

TEST_F(ControlFixture, QuitGoesOnAfterBoundedPolls) {
    // The web views are not to report down within this case, so only the limit on polls can end
    // the quit.
    m_webViewDownAfter = 1000;
    control();
    invoke("onQuitApp");
    // Makes one poll fewer than the limit. If the limit were 5, the loop would poll four times and
    // still be quitting, and the call after it would be the fifth and last. No event loop runs in
    // between, so no timer adds a poll of its own.
    for (int i = 1; i < CVoClientControl::kMaxQuitPolls; ++i) invoke("onQuitTimeout");
    EXPECT_TRUE(control()->isQuitting());
    invoke("onQuitTimeout");
    EXPECT_FALSE(control()->isQuitting());
}

TEST_F(ControlFixture, StudentLogsFollowTheirOwnSwitch) {
    CKtVoCore::instance()->m_loginInfo.role = "STUDENT";
    control();
    invoke("onQuitApp");
    // The list was not cleared after the start, so both checks cover the start and the quit
    // together.
    EXPECT_FALSE(m_calls.contains("startLogsReport"));
    EXPECT_FALSE(m_calls.contains("connectTablets"));
}

TEST_F(ControlFixture, LeavingALessonRemovesTheReEntryFile) {
    const struct { bool quitApp; } rows[] = {{false}, {true}};
    for (const auto& row : rows) {
        control();
        invoke("onEnterAulin");
        ASSERT_NE(control()->classroomWindow(), nullptr);
        EXPECT_FALSE(control()->homeWindow()->isVisible());
        // Only the file's existence matters, so it stays empty. It is made after the lesson was
        // entered, so its removal can only come from leaving.
        QFile file(VoClientGlobal::dumpInfoFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        emit control()->classroomWindow()->sigQuitClassroom(row.quitApp, false, false);
        EXPECT_TRUE(KtVoTest::waitFor(
            [] { return !QFile::exists(VoClientGlobal::dumpInfoFilePath()); }, 5000))
            << "quit app " << row.quitApp;
        EXPECT_TRUE(
            KtVoTest::waitFor([&] { return control()->classroomWindow() == nullptr; }, 5000));
        EXPECT_EQ(control()->isQuitting(), row.quitApp);
        if (!row.quitApp) EXPECT_TRUE(control()->homeWindow()->isVisible());
        m_control.reset();
    }
}

TEST_F(ControlFixture, LeavingALessonReloadsLogsOutOrTellsOfTheUpload) {
    const struct {
        bool lessonEnd;
        bool logout;
        bool recRoom;
        bool uploadRow;
        int reloads;
        bool loginPage;
        bool uploadBox;
    } rows[] = {
        {true, false, false, false, 1, false, false}, {false, true, false, false, 0, true, false},
        {true, false, true, true, 1, false, true},    {false, false, true, true, 0, false, false},
        {true, false, true, false, 1, false, false},
    };
    // The third and fourth rows differ only in how the lesson is left: both continue the uploads,
    // but only an ended lesson reloads the page and shows the box. The last row ends a lesson with
    // nothing to upload and gets the reload without the box.
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "end " << row.lessonEnd << " logout " << row.logout
                                        << " rec " << row.recRoom << " row " << row.uploadRow);
        CKtVoCore* core = CKtVoCore::instance();
        // Both values are needed before the classroom is opened; with 4 and 4 the direct entry
        // case below gets a CAulinStudyRoomWindow.
        core->m_courseInfo.courseMark = row.recRoom ? 4 : 0;
        core->m_courseInfo.grindingScenario = row.recRoom ? 4 : 0;
        control();
        // The home page has logged in.
        plainOn(control()->homeWindow(), "loginSuccess",
                R"({"accessToken":"t","data":{"uid":"u1","userType":"TEACHER"}})");
        // The login page must be gone first, or the isLoginPage() check at the end could be true
        // without any logout.
        ASSERT_TRUE(
            KtVoTest::waitFor([&] { return !control()->homeWindow()->isLoginPage(); }, 5000));
        if (row.uploadRow) {
            HomeTest::recordLessons({"L1/studyRoom"});
            control()->homeWindow()->onAddUploadItem("L1", "studyRoom", "Lesson 1");
            ASSERT_TRUE(control()->homeWindow()->hasUploadRows());
        }
        invoke("onEnterAulin");
        auto* page = static_cast<HomeTest::RecordingPage*>(control()->homeWindow()->page());
        // The login may already have reloaded the page, so the row compares the difference and not
        // the total.
        const int reloadsBefore = page->reloads();
        m_calls.clear();
        emit control()->classroomWindow()->sigQuitClassroom(false, row.lessonEnd, row.logout);
        ASSERT_TRUE(
            KtVoTest::waitFor([&] { return control()->classroomWindow() == nullptr; }, 5000));
        // The page is fetched again and the old pointer not reused, in case the window changed its
        // page while the lesson was being left.
        page = static_cast<HomeTest::RecordingPage*>(control()->homeWindow()->page());
        if (!row.logout) EXPECT_EQ(page->reloads() - reloadsBefore, row.reloads);
        EXPECT_EQ(control()->homeWindow()->isLoginPage(), row.loginPage);
        EXPECT_EQ(m_calls.contains("continueUploads"), row.uploadRow);
        EXPECT_EQ(boxTexts().contains("我知道了"), row.uploadBox)
            << boxTexts().join('|').toStdString();
        m_control.reset();
        // The uploader manager is shared by all rows. The folder is removed first and then read
        // again, so the manager forgets this row's lesson; in the other order it would load the
        // lesson once more.
        QDir(VoClientGlobal::getRecordDir()).removeRecursively();
        CUploaderManager::instance()->loadLessonFiles(VoClientGlobal::getRecordDir());
        WidgetTest::flushEvents();
    }
}

TEST_F(ControlFixture, DirectEntryKeepsRecordingsUntilTheHomeWindowExists) {
    CKtVoCore* core = CKtVoCore::instance();
    core->m_courseInfo.courseMark = 4;
    core->m_courseInfo.grindingScenario = 4;
    HomeTest::recordLessons({"L9/studyRoom"});
    // The classroom opens during construction, so the course values and the recorded lesson have
    // to be in place by now.
    control(true);
    EXPECT_EQ(control()->homeWindow(), nullptr);
    auto* room = qobject_cast<CAulinStudyRoomWindow*>(control()->classroomWindow());
    ASSERT_NE(room, nullptr);
    emit room->sigUploadREC("L9", "studyRoom", "Lesson 9");
    // With no home window to show it, the row waits in the controller. Leaving the lesson creates
    // the home window, which takes the row over, and the count falls from 1 to 0.
    ASSERT_TRUE(KtVoTest::waitFor([&] { return control()->pendingUploadRows() == 1; }, 5000));
    emit room->sigQuitClassroom(false, true, false);
    ASSERT_TRUE(KtVoTest::waitFor([&] { return control()->homeWindow() != nullptr; }, 5000));
    EXPECT_EQ(control()->pendingUploadRows(), 0);
    EXPECT_TRUE(control()->homeWindow()->hasUploadRows());
    EXPECT_TRUE(m_calls.contains("continueUploads"));
    EXPECT_TRUE(boxTexts().contains("我知道了"));
}

TEST_F(ControlFixture, DirectEntryOpensTheClassroomAndSkipsTheUpdate) {
    control(true);
    ASSERT_NE(control()->classroomWindow(), nullptr);
    // The live window: the session's main window, entering under its cover.
    auto* live = qobject_cast<CAulinMainWindow*>(control()->classroomWindow());
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(CKtVoCore::instance()->mainWindow(), live);
    EXPECT_EQ(live->socketState(), SOCKET_CONNECTING);
    ASSERT_NE(live->coveredMsgWidget(), nullptr);
    EXPECT_EQ(live->coveredMsgWidget()->type(), CCoveredMsgWidget::COVERED_ENTERING_CLASS);
    EXPECT_EQ(control()->homeWindow(), nullptr);
    EXPECT_EQ(control()->clientUpdate(), nullptr);
}

TEST_F(ControlFixture, SecondDesktopResizeRaisesTheSameBox) {
    control();
    invoke("onDesktopResize");
    CKtMessageBox* first = control()->resolutionTip();
    ASSERT_NE(first, nullptr);
    // Hidden by hand so that the second resize has to show it again; a box left open would pass
    // the visibility check anyway.
    first->hide();
    invoke("onDesktopResize");
    EXPECT_EQ(control()->resolutionTip(), first);
    EXPECT_TRUE(first->isVisible());
    int shown = 0;
    for (CKtMessageBox* box : boxes()) shown += box == first ? 1 : 0;
    // Together with the count of 1 below, this proves that the one box present is the first one
    // and that no second was made.
    EXPECT_EQ(boxes().size(), 1);
    EXPECT_EQ(shown, 1);
    // Its 退出 is the home window's own quit.
    emit first->sigBtRightClicked();
    EXPECT_TRUE(KtVoTest::waitFor([&] { return control()->isQuitting(); }, 5000));
}

TEST_F(ControlFixture, UpdateResultsDuringALessonChangeNothing) {
    // The update service holds its answer, so the check is still running.
    m_service.addRule(KtVoTest::HttpReply(200).hold(60000));
    control();
    ASSERT_NE(control()->clientUpdate(), nullptr);
    invoke("onEnterAulin");
    CClientUpdate* update = control()->clientUpdate();
    // The two possible outcomes, an update found and none found. Neither may open the update
    // window or drop the checker while the classroom is open.
    emit update->sigCheckUpdateResult(true, false);
    emit update->sigCheckUpdateResult(false, true);
    WidgetTest::flushEvents();
    EXPECT_EQ(control()->clientUpdate(), update);
    EXPECT_EQ(update->window(), nullptr);
    EXPECT_FALSE(control()->homeWindow()->isVisible());
    EXPECT_NE(control()->classroomWindow(), nullptr);
    m_service.release();
}

// The about dialog as the controller drives it, its update checks held at
// the loopback service; real clicks on its buttons.
class AboutControl : public ControlFixture {
protected:
    // Counts by path, because the gray release request reaches the same service and must not be
    // taken for an update check.
    int updateChecks() {
        int n = 0;
        for (const QJsonValue& r : m_service.requests())
            if (r.toObject().value("path").toString() == "/update/check") ++n;
        return n;
    }
    // Gives null when the controller opened no dialog, so callers assert on the result before
    // using it.
    FormAbout* openAbout() {
        invoke("onOpenAboutDialog");
        return control()->aboutDialog();
    }
};

TEST_F(AboutControl, WithoutAHomeWindowNothingOpens) {
    control(true);
    ASSERT_EQ(control()->homeWindow(), nullptr);
    invoke("onOpenAboutDialog");
    EXPECT_EQ(control()->aboutDialog(), nullptr);
}

TEST_F(AboutControl, OpeningShowsOneDialogOverHomeAndChecksEachTime) {
    m_service.addRule(KtVoTest::HttpReply(200).hold(60000));
    control();
    // The start may already have sent a check of its own, so the case counts from here.
    const int before = updateChecks();
    FormAbout* about = openAbout();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    // There is one widget between the dialog and the home window, hence the two steps up.
    EXPECT_EQ(about->parentWidget()->parentWidget(), control()->homeWindow());
    // The centres are compared in screen coordinates, since the two widgets' own positions are
    // relative to different parents.
    const QRect home(control()->homeWindow()->mapToGlobal(QPoint(0, 0)),
                     control()->homeWindow()->size());
    EXPECT_EQ(QRect(about->mapToGlobal(QPoint(0, 0)), about->size()).center(), home.center());
    ASSERT_TRUE(KtVoTest::waitFor([&] { return updateChecks() == before + 1; }, 5000));
    // The second opening returns the same dialog but still sends a new check, although the first
    // one is still waiting for its answer.
    EXPECT_EQ(openAbout(), about);
    ASSERT_TRUE(KtVoTest::waitFor([&] { return updateChecks() == before + 2; }, 5000));
    EXPECT_EQ(about->updateLabel()->text(), "正在检查更新...");
    // The checker's result turns the notice.
    emit control()->clientUpdate()->sigCheckUpdateResult(false, true);
    EXPECT_EQ(about->updateLabel()->text(), "当前已是最新版本");
    m_service.release();
}

TEST_F(AboutControl, AResultDuringALessonLeavesTheDialog) {
    m_service.addRule(KtVoTest::HttpReply(200).hold(60000));
    control();
    FormAbout* about = openAbout();
    ASSERT_NE(about, nullptr);
    invoke("onEnterAulin");
    ASSERT_NE(control()->classroomWindow(), nullptr);
    // The same result outside a lesson brings up the update button, as the next case shows. Here
    // the text stays at checking and the button stays hidden.
    emit control()->clientUpdate()->sigCheckUpdateResult(true, false);
    EXPECT_EQ(about->updateLabel()->text(), "正在检查更新...");
    EXPECT_TRUE(about->updateButton()->isHidden());
    m_service.release();
}

// Each button's own click ends in the dialog's deletion, inside the click.
TEST_F(AboutControl, RealClicksCloseOrStartTheUpdate) {
    m_service.addRule(KtVoTest::HttpReply(200).hold(60000));
    control();
    // A QPointer turns null when the dialog is deleted, where a plain pointer would dangle and
    // could not be tested.
    QPointer<FormAbout> about = openAbout();
    ASSERT_TRUE(about);
    QTest::mouseClick(about->closeButton(), Qt::LeftButton);
    EXPECT_EQ(control()->aboutDialog(), nullptr);
    // Closing the dialog also drops the checker, so opening it again has to create a new one.
    EXPECT_EQ(control()->clientUpdate(), nullptr);
    WidgetTest::flushEvents();
    EXPECT_TRUE(about.isNull());

    about = openAbout();
    ASSERT_TRUE(about);
    ASSERT_NE(control()->clientUpdate(), nullptr);
    emit control()->clientUpdate()->sigCheckUpdateResult(true, false);
    ASSERT_TRUE(about->updateButton()->isVisible());
    QTest::mouseClick(about->updateButton(), Qt::LeftButton);
    WidgetTest::flushEvents();
    EXPECT_TRUE(about.isNull());
    EXPECT_EQ(control()->aboutDialog(), nullptr);
    // Unlike closing, the update button keeps the checker alive, because the checker owns the way
    // to the update window that must now be visible.
    ASSERT_NE(control()->clientUpdate(), nullptr);
    ASSERT_NE(control()->clientUpdate()->window(), nullptr);
    EXPECT_TRUE(control()->clientUpdate()->window()->isVisible());
    m_service.release();
}

TEST_F(ControlFixture, Windows7ReminderOnlyForTeachersOnWindows7) {
    const struct {
        bool windows7;
        bool teacher;
        const char* text;
        const char* button;
    } rows[] = {
        {true, true, R"({"type":1,"content":"请升级系统"})", "知道了"},
        {true, true, R"({"type":2,"content":"请升级系统"})", "退出"},
        {false, true, R"({"type":1,"content":"请升级系统"})", nullptr},
        {true, false, R"({"type":1,"content":"请升级系统"})", nullptr},
        {true, true, R"({"type":3,"content":"请升级系统"})", nullptr},
        {true, true, R"({"type":1,"content":""})", nullptr},
        {true, true, R"({"content":"请升级系统"})", nullptr},
        {true, true, R"([1,2])", nullptr},
        {true, true, "not json", nullptr},
        {true, true, "", nullptr},
    };
    // Type 1 gives a box with 知道了 and type 2 one with 退出. An unknown or missing type, empty
    // content, a JSON array, text that is not JSON and an empty reply all give no box, and neither
    // does a student or another system.
    for (const auto& row : rows) {
        m_windows7 = row.windows7;
        CKtVoCore::instance()->m_loginInfo.role = row.teacher ? "TEACHER" : "STUDENT";
        control();
        // Called directly because invoke() passes no arguments.
        ASSERT_TRUE(QMetaObject::invokeMethod(control(), "onWin7Remind",
                                              Q_ARG(QByteArray, QByteArray(row.text))));
        QStringList buttons;
        for (CKtMessageBox* box : boxes())
            for (QPushButton* b : box->findChildren<QPushButton*>())
                if (b->isVisibleTo(box)) buttons.append(b->text());
        if (row.button)
            EXPECT_TRUE(buttons.contains(row.button))
                << row.text << buttons.join('|').toStdString();
        else
            EXPECT_TRUE(boxes().isEmpty()) << row.text;
        m_control.reset();
        // Lets pending deletions run, so that a box from this row is not counted in the next.
        WidgetTest::flushEvents();
    }
}

TEST_F(ControlFixture, FirstInstanceWindowIsTheVisibleClientWindow) {
    const struct {
        const char* title;
        Qt::WindowType type;
        bool shown;
        bool found;
    } rows[] = {{"启明学堂", Qt::Window, true, true},
                {"启明学堂", Qt::Window, false, false},
                {"启明学堂", Qt::Tool, true, false},
                {"启明学堂 ", Qt::Window, true, false},
                {"其他", Qt::Window, true, false}};
    // No controller is built here, so there is no home window to be found instead. The fourth
    // title differs from the first by one trailing blank, which shows that the title must match
    // exactly.
    for (const auto& row : rows) {
        // Lives for one row only, so a matching window is gone before the next row searches.
        QWidget window(nullptr, row.type);
        window.setWindowTitle(QString::fromUtf8(row.title));
        window.setVisible(row.shown);
        EXPECT_EQ(findFirstInstanceWindow() == &window, row.found) << row.title << row.type;
    }
}

TEST_F(ControlFixture, SecondQuitWhileQuittingChangesNothing) {
    control();
    invoke("onQuitApp");
    // A copy of everything called so far, start included. No event loop runs before the
    // comparison, so the second quit alone could lengthen the list.
    const QStringList first = m_calls;
    invoke("onQuitApp");  // a second "close", or the Windows 7 box's button
    EXPECT_EQ(m_calls, first);
    EXPECT_TRUE(control()->isQuitting());
}
