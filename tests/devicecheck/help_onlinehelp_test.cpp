// The online help page inside the help centre: the description rules over
// the real editor and Submit button (the Chinese share, the built-in and the
// server's patterns, broken and huge ones), the editor's limits and the click
// guard, and the ways a description is sent: through the device-OK dialog,
// at once, or not at all without a classroom window.
#include "helpcentertest.h"

#include "climitdclickpushbutton.h"
#include "clientresources.h"
#include "commontipdialog.h"
#include "widgettest.h"

#include <QElapsedTimer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

namespace {

using namespace DeviceCheckTest;

// Both the check on the Chinese share and the built-in patterns refuse with this one text. A toast
// with other words therefore shows that a configured pattern did the refusing.
const QString kRefused = QStringLiteral("请正确描述您的问题");

PatternData pattern(const QString& text, const QString& tip) {
    PatternData p;
    p.pattern = text;
    p.patternTip = tip;
    return p;
}

// Joins the frame, the online help page and the dialog it raises. The dialogs hang under the
// classroom window and the requests are read from the fake service, so both can still be checked
// after the help centre has closed.
class HelpOnlineHelp : public HelpCenterFixture {
protected:
    // A teacher's frame moved on to online help with the device flag given.
    FormOnlineHelp* openOnlineHelp(bool deviceOk) {
        FormHelpCenter* f = openFrame();
        // The device info page's signal is emitted directly, so no device check has to run. The
        // flag decides what an accepted description does: true raises the device-OK dialog, false
        // sends at once.
        emit FrameAccess::deviceInfo(*f)->sigGotoOnlineHelp(deviceOk);
        FormOnlineHelp* page = FrameAccess::onlineHelp(*f);
        EXPECT_EQ(FrameAccess::current(*f), page);
        return page;
    }
    static void clickSubmit(FormOnlineHelp& page) {
        // A real mouse event is used because a disabled button ignores it, which the click guard
        // test relies on.
        QTest::mouseClick(OnlineAccess::submit(page), Qt::LeftButton);
    }
    QList<CCommonTipDialog*> dialogs() const {
        // A dialog that was closed but not yet deleted is still found here, so a test flushes
        // events before it expects an empty list.
        return classroom->findChildren<CCommonTipDialog*>(QStringLiteral("deviceOkDialog"));
    }
    // Waits for the count-th request, counting from 1, and returns its body. On a timeout the
    // expectation fails and an empty object comes back, so the caller's checks fail too instead of
    // reading past the end.
    QJsonObject waitAssistBody(int count = 1) {
        EXPECT_TRUE(waitFor([&] { return assistRequests().size() >= count; }, scaled(5000)));
        const QJsonArray found = assistRequests();
        if (found.size() < count) return {};
        // The recorded body is itself a string of JSON, so it is parsed a second time to reach its
        // fields.
        return QJsonDocument::fromJson(found.at(count - 1).toObject().value("body").toString().toUtf8())
            .object();
    }
};

// Reads the page as built, before any input. The texts are the untranslated English ones. The
// student's frame comes first and the teacher's replaces it, since openFrame deletes the frame
// before it.
TEST_F(HelpOnlineHelp, TheLayoutAndItsStart) {
    setRole(Role::Student);
    FormHelpCenter* f = openFrame();
    FormOnlineHelp* page = FrameAccess::onlineHelp(*f);
    EXPECT_EQ(page->size(), QSize(650, 502));
    EXPECT_TRUE(page->isDeviceOk());
    EXPECT_EQ(OnlineAccess::questionType(*page), 1);
    const struct {
        int id;
        const char* name;
        const char* text;
    } types[] = {{1, "video_button", "Video"},
                 {2, "ppt_button", "PPT"},
                 {3, "offline_caton_button", "Offline Caton"},
                 {4, "other_button", "Other Question"}};
    for (const auto& t : types) {
        SCOPED_TRACE(t.name);
        auto* b = qobject_cast<QRadioButton*>(OnlineAccess::types(*page)->button(t.id));
        // button() gives null for an id the group does not know, so the test stops here before the
        // pointer is used.
        ASSERT_TRUE(b);
        EXPECT_EQ(b->objectName(), QString::fromLatin1(t.name));
        EXPECT_EQ(b->text(), QString::fromLatin1(t.text));
        EXPECT_EQ(b->isChecked(), t.id == 1);
    }
    EXPECT_TRUE(OnlineAccess::types(*page)->exclusive());
    CCommonTextEdit* editor = OnlineAccess::editor(*page);
    EXPECT_EQ(editor->objectName(), QStringLiteral("question_edit"));
    EXPECT_EQ(editor->minLength(), 5);
    EXPECT_EQ(editor->maxLength(), 200);
    EXPECT_EQ(editor->countLabel()->text(), QStringLiteral("0/200"));
    EXPECT_FALSE(OnlineAccess::submit(*page)->isEnabled());
    // isHidden reads the button's own flag. isVisible would also be false merely because online
    // help is not yet the frame's current page.
    EXPECT_FALSE(page->findChild<QPushButton*>(QStringLiteral("back_button"))->isHidden());
    // The rounded corners: outside at the corner, inside in the middle.
    emit FrameAccess::commonQuestion(*f)->sigGotoOnlineHelp(true);
    EXPECT_FALSE(page->mask().contains(QPoint(0, 0)));
    // The middle of 650 x 502 is (325, 251).
    EXPECT_TRUE(page->mask().contains(QPoint(325, 251)));

    setRole(Role::Teacher);
    // The student's frame is deleted by this call, so page, editor and f must not be used below
    // it.
    FormHelpCenter* teachers = openFrame();
    EXPECT_TRUE(FrameAccess::onlineHelp(*teachers)
                    ->findChild<QPushButton*>(QStringLiteral("back_button"))
                    ->isHidden());
}

// Half is not enough: "问a" has 1 of 2 and "问题ab问题cd" 4 of 8, and both fail. "问问a" with 2 of 3 and
// the last row with 6 of 8 pass. The empty text counts as not Chinese.
TEST_F(HelpOnlineHelp, TheChineseShare) {
    const struct {
        const char* text;
        bool mostly;
    } rows[] = {
        {"", false}, {"问", true}, {"ab", false}, {"问a", false}, {"问问a", true},
        {"问题ab问题cd", false}, {"问题问题问题ab", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(OnlineAccess::isMostlyChinese(QString::fromUtf8(row.text)), row.mostly);
    }
}

// Each row opens a fresh page with its own configured list. A refusal shows one toast and keeps
// the help centre open; an accepted text closes it without a toast. The flag is false, so no
// dialog stands between the check and the request.
TEST_F(HelpOnlineHelp, DescriptionsAreCheckedBeforeAnythingIsSent) {
    // Four characters 2500 times and two more make 10002. The first alternative already occurs in
    // the row's text, so the pattern must refuse if it is really tried.
    const QString longAlternation = QStringLiteral("打不开|").repeated(2500) + QStringLiteral("坏了");
    ASSERT_GE(longAlternation.size(), 10000);
    // Three rows hang on small differences. "问题ab问题cd" would match the pattern "ab", yet gets the
    // general refusal, so the share is judged first. "SB" is two characters, too few for the
    // built-in pattern that wants three. In "abc摄像头…" that pattern also needs a character before
    // its three non-Chinese ones, and after "a" only "bc" is left.
    struct Row {
        const char* name;
        QString text;
        QList<PatternData> configured;
        QString toast;  // empty: accepted
    } rows[] = {
        {"a space among Chinese", "摄像头 打不开了", {}, kRefused},
        {"exactly half Chinese, before any pattern", "问题ab问题cd",
         {pattern("ab", "pattern tip")}, kRefused},
        {"three Latin letters between Chinese", "摄像头abc打不开了啊啊", {}, kRefused},
        {"three leading Latin letters", "abc摄像头打不开了啊", {}, QString()},
        {"SB in capitals", "摄像头SB打不开了", {}, kRefused},
        {"a plain description", "摄像头打不开了", {}, QString()},
        {"a configured list replaces the built-ins", "摄像头 打不开了",
         {pattern("无关", "无关的提示")}, QString()},
        {"a configured pattern refuses with its tip", "摄像头打不开了",
         {pattern("摄像头", "请不要提摄像头")}, "请不要提摄像头"},
        {"records without pattern or tip are skipped", "摄像头打不开了",
         {pattern("", "空的式子"), pattern("打不开", ""), pattern("了", "第三条")}, "第三条"},
        {"an invalid configured pattern never refuses", "摄像头打不开了",
         {pattern("(摄像头", "坏的式子")}, QString()},
        {"tried in order", "摄像头打不开了",
         {pattern("(摄像头", "坏的式子"), pattern("打不", "第二条"), pattern("摄", "第三条")},
         "第二条"},
        {"a 10,000-character pattern is tried", "摄像头打不开了",
         {pattern(longAlternation, "长式子")}, "长式子"},
    };
    int accepted = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Set before the page is opened, since each page takes its patterns from the session's
        // list; an empty list leaves the two built-in ones.
        CKtVoCore::instance()->m_workOrderPatterns = row.configured;
        FormOnlineHelp* page = openOnlineHelp(false);
        // Made anew in each round, because openOnlineHelp has just replaced the frame the last spy
        // watched.
        QSignalSpy closed(frame.data(), &FormHelpCenter::sigClose);
        typeDescription(*page, row.text);
        ASSERT_TRUE(OnlineAccess::submit(*page)->isEnabled());
        QElapsedTimer clock;
        clock.start();
        clickSubmit(*page);
        // Bounds the check itself, so that neither the huge pattern nor a broken one may hold up
        // the window.
        EXPECT_LT(clock.elapsed(), scaled(3000));
        if (row.toast.isEmpty()) {
            EXPECT_EQ(closed.size(), 1);
            EXPECT_TRUE(toasts(page).isEmpty());
            ++accepted;
        } else {
            EXPECT_EQ(toasts(page), QStringList{row.toast});
            EXPECT_EQ(closed.size(), 0);
            // What the user typed stays for another try.
            EXPECT_EQ(OnlineAccess::editor(*page)->toPlainText(), row.text);
        }
    }
    // Four rows are accepted. The wait ends as soon as that many requests are in; the flush after
    // it gives a surplus one a chance to arrive before the exact count is compared.
    EXPECT_TRUE(waitFor([&] { return assistRequests().size() >= accepted; }, scaled(5000)));
    WidgetTest::flushEvents();
    EXPECT_EQ(assistRequests().size(), accepted);
}

// The session's list is read, never changed: a second help centre uses it too.
TEST_F(HelpOnlineHelp, TheConfiguredListServesEveryHelpCentre) {
    FormOnlineHelp* builtIn = openOnlineHelp(false);
    // A copy of the list, because the page it came from is deleted when the loop opens the next
    // frame.
    const QList<PatternData> twoBuiltIns = OnlineAccess::patterns(*builtIn);
    ASSERT_EQ(twoBuiltIns.size(), 2);
    EXPECT_EQ(twoBuiltIns.at(1).pattern, QStringLiteral(".[^一-龥]{3,}."));
    EXPECT_EQ(twoBuiltIns.at(0).patternTip, kRefused);
    const QList<PatternData> configured{pattern("摄像头", "提示一")};
    CKtVoCore::instance()->m_workOrderPatterns = configured;
    // Had the first page emptied the session's list, the second would fall back to the two
    // built-in patterns and the size of 1 would fail.
    for (int i = 0; i < 2; ++i) {
        FormOnlineHelp* page = openOnlineHelp(false);
        ASSERT_EQ(OnlineAccess::patterns(*page).size(), 1);
        EXPECT_EQ(OnlineAccess::patterns(*page).first().patternTip, QStringLiteral("提示一"));
    }
    EXPECT_EQ(CKtVoCore::instance()->m_workOrderPatterns.size(), 1);
}

// One real-time case: the refusal's toast stays for its 2000 ms.
TEST_F(HelpOnlineHelp, ARefusalsToastStaysItsTime) {
    FormOnlineHelp* page = openOnlineHelp(false);
    typeDescription(*page, QStringLiteral("摄像头 打不开了"));
    clickSubmit(*page);
    ASSERT_EQ(toasts(page), QStringList{kRefused});
    // Half the toast's time has passed, so it must still show; the wait below then allows ample
    // time for it to go.
    QTest::qWait(1000);
    EXPECT_EQ(toasts(page), QStringList{kRefused});
    EXPECT_TRUE(waitFor([&] { return toasts(page).isEmpty(); }, scaled(3000)));
}

// The guard's timeout is called by hand throughout, so the test does not wait out the 1000 ms
// after each click.
TEST_F(HelpOnlineHelp, TheEditorsLimitsAndTheClickGuard) {
    FormOnlineHelp* page = openOnlineHelp(true);
    CCommonTextEdit* editor = OnlineAccess::editor(*page);
    QPushButton* submit = OnlineAccess::submit(*page);
    typeDescription(*page, QStringLiteral("摄像头打"));
    EXPECT_FALSE(submit->isEnabled());
    editor->moveCursor(QTextCursor::End);
    // The fifth character reaches the minimum of 5 and enables Submit; the backspace below returns
    // to four and disables it again.
    editor->insertPlainText(QStringLiteral("开"));
    EXPECT_EQ(editor->toPlainText().size(), 5);
    EXPECT_TRUE(submit->isEnabled());
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_FALSE(submit->isEnabled());

    typeDescription(*page, QStringLiteral("问").repeated(250));
    // The paste of 250 is cut to the first 200 characters, not refused as a whole.
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("问").repeated(200));
    EXPECT_EQ(editor->countLabel()->text(), QStringLiteral("200/200"));
    EXPECT_TRUE(submit->isEnabled());

    // A second click within 1000 ms does nothing: one dialog.
    auto* guard = submit->findChild<CLimitDClickPushButton*>();
    ASSERT_TRUE(guard);
    EXPECT_EQ(guard->timer().interval(), 1000);
    clickSubmit(*page);
    EXPECT_FALSE(submit->isEnabled());
    EXPECT_TRUE(guard->timer().isActive());
    // Submit is disabled by now, so this click reaches nothing.
    clickSubmit(*page);
    EXPECT_EQ(dialogs().size(), 1);
    guard->onTimeout();
    EXPECT_TRUE(submit->isEnabled());

    // The guard enables Submit again whatever the text became: a short one
    // is still not sent.
    typeDescription(*page, QStringLiteral("摄像头"));
    EXPECT_FALSE(submit->isEnabled());
    guard->onTimeout();
    ASSERT_TRUE(submit->isEnabled());
    {
        LogCapture log;
        clickSubmit(*page);
        EXPECT_TRUE(log.contains(QStringLiteral("too short")));
    }
    // Still the dialog from the first click, which was never answered; the short text added none.
    EXPECT_EQ(dialogs().size(), 1);
    // The refused click started the guard as well, so Submit has to be freed before the next one.
    guard->onTimeout();

    // Control characters are kept and said in the log; the text is still judged.
    LogCapture log;
    typeDescription(*page, QStringLiteral("摄像头\u0007打不开了啊"));
    clickSubmit(*page);
    EXPECT_TRUE(log.contains(QStringLiteral("control characters")));
}

TEST_F(HelpOnlineHelp, TheDeviceOkDialogSendsOrCloses) {
    // A configured list that does not match replaces the built-in patterns, which would refuse the
    // three letters between Chinese in the text below. Its 9 Chinese characters of 14 still pass
    // the share.
    CKtVoCore::instance()->m_workOrderPatterns = {pattern("无关", "无关的提示")};
    const QString typed = QStringLiteral(" 摄像头ABC打不开了啊啊 ");
    KtVoClientResources::init();
    // Cancel goes first because recorded requests and replies pile up over the rounds. After a
    // Submit, the check that nothing was sent yet could not hold in the second round.
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "Submit" : "Cancel");
        FormOnlineHelp* page = openOnlineHelp(true);
        QSignalSpy closed(frame.data(), &FormHelpCenter::sigClose);
        OnlineAccess::types(*page)->button(2)->click();
        // The second choice replaces the first, so the body must carry 3.
        OnlineAccess::types(*page)->button(3)->click();
        typeDescription(*page, typed);
        // Drops the events recorded so far, so that those read after the answer stem from Submit
        // or Cancel alone.
        takeTrackEvents();
        clickSubmit(*page);
        ASSERT_EQ(dialogs().size(), 1);
        CCommonTipDialog* dialog = dialogs().first();
        EXPECT_TRUE(dialog->isVisible());
        const QRect area(classroom->mapToGlobal(QPoint(0, 0)), classroom->size());
        // Two pixels are allowed for the rounding of the two centres.
        EXPECT_LE((dialog->geometry().center() - area.center()).manhattanLength(), 2);
        EXPECT_EQ(dialog->tipLabel()->text(),
                  QStringLiteral("The system detects that your device is OK. You can try to reenter."));
        EXPECT_EQ(dialog->confirmButton()->text(), QStringLiteral("Submit"));
        const QString picture = QStringLiteral(":/res/images/help_center/device_ok.png");
        EXPECT_TRUE(dialog->tipPixmap()->styleSheet().contains(picture));
        EXPECT_FALSE(QImage(picture).isNull());
        EXPECT_EQ(closed.size(), 0);
        EXPECT_TRUE(assistRequests().isEmpty());
        if (confirm)
            dialog->confirmButton()->click();
        else
            dialog->cancelButton()->click();
        EXPECT_EQ(closed.size(), 1);
        WidgetTest::flushEvents();
        EXPECT_TRUE(dialogs().isEmpty());
        if (confirm) {
            const QJsonObject body = waitAssistBody();
            EXPECT_EQ(body.value("question").toInt(), 3);
            // The spaces at both ends must arrive too: the text is sent as typed, not trimmed.
            EXPECT_EQ(body.value("questionDesc").toString(), typed);
            EXPECT_EQ(eventIds(takeTrackEvents()), QStringList{"rcodc"});
            EXPECT_TRUE(waitFor([&] { return classroom->replies.size() == 1; }, scaled(5000)));
            EXPECT_EQ(classroom->replies.value(0).code, 0);
        } else {
            WidgetTest::flushEvents();
            EXPECT_TRUE(assistRequests().isEmpty());
            EXPECT_TRUE(takeTrackEvents().isEmpty());
        }
    }
}

// No type is clicked, so the one checked at the start, 1, is sent.
TEST_F(HelpOnlineHelp, AFailedCheckSendsAtOnceAsTypeOne) {
    FormOnlineHelp* page = openOnlineHelp(false);
    QSignalSpy closed(frame.data(), &FormHelpCenter::sigClose);
    typeDescription(*page, QStringLiteral("摄像头打不开了"));
    takeTrackEvents();
    clickSubmit(*page);
    EXPECT_TRUE(dialogs().isEmpty());
    EXPECT_EQ(closed.size(), 1);
    const QJsonObject body = waitAssistBody();
    EXPECT_EQ(body.value("question").toInt(), 1);
    EXPECT_EQ(body.value("questionDesc").toString(), QStringLiteral("摄像头打不开了"));
    EXPECT_EQ(eventIds(takeTrackEvents()), QStringList{"rcodc"});
    const QJsonObject request = assistRequests().first().toObject();
    EXPECT_EQ(request.value("method").toString(), QStringLiteral("POST"));
}

TEST_F(HelpOnlineHelp, WithoutAClassroomWindowNothingIsSent) {
    for (bool deviceOk : {true, false}) {
        SCOPED_TRACE(deviceOk);
        FormOnlineHelp* page = openOnlineHelp(deviceOk);
        QSignalSpy closed(frame.data(), &FormHelpCenter::sigClose);
        typeDescription(*page, QStringLiteral("摄像头打不开了"));
        // Only the session's pointer is cleared, and only after the page is open. The window
        // itself lives on as the frame's parent, so dialogs() can still search it.
        dropClassroom();
        takeTrackEvents();
        LogCapture log;
        clickSubmit(*page);
        EXPECT_EQ(closed.size(), 1);
        EXPECT_TRUE(dialogs().isEmpty());
        EXPECT_TRUE(log.contains(QStringLiteral("no classroom window")));
        // Put back so that the next round opens its page with a classroom window again.
        CKtVoCore::instance()->m_mainWindow = classroom.get();
    }
    WidgetTest::flushEvents();
    // Requests are kept over both rounds, so this covers the dialog way and the direct one.
    EXPECT_TRUE(assistRequests().isEmpty());
    EXPECT_TRUE(takeTrackEvents().isEmpty());
}

}  // namespace
