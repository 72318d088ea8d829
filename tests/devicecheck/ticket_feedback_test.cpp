// The ticket result dialog over the loopback service (its options, rating,
// confirmation and the ticket lists it fills from, its drag by the title
// strip) and the after-lesson feedback (the send button's rule, the stars,
// the body it posts, the text limit, both ways out).
#include "helpcentertest.h"

#include "cfeedbackwidget.h"
#include "commontextedit.h"
#include "devicecheckforms.h"
#include "logcapture.h"
#include "session/ktvocore.h"
#include "toastlabel.h"
#include "widgettest.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

using namespace DeviceCheckTest;

const QString kConfirmPath = QStringLiteral("/vo-api/vo-device/workOrder/confirmTicket");
const QString kFeedbackPath = QStringLiteral("/vo-api/vo-vantis/questionnaire/postResult");

// Type and result may be left out by cases that look just at the time label.
UnconfirmTicketInfo ticket(int id, const QString& time, const QString& type = QString(),
                           const QString& result = QString()) {
    UnconfirmTicketInfo t;
    t.ticketId = id;
    t.createTime = time;
    t.categoryName = type;
    t.resultName = result;
    return t;
}

ConfirmCategoryInfo category(int id, const QString& name) {
    ConfirmCategoryInfo c;
    c.id = id;
    c.name = name;
    return c;
}

// The screen place a window logged for one of its controls ("WHO NAME at
// x,y wxh"), or an empty rectangle.
QRect loggedPlace(const KtVoTest::LogCapture& log, const QString& control) {
    // The loop runs on after a match, so the latest logged place wins when a control was logged
    // more than once. For a line ending in "option 3 at 120,-8 90x24" the result is QRect(120, -8,
    // 90, 24).
    QRect place;
    static const QRegularExpression at(QStringLiteral(" at (-?\\d+),(-?\\d+) (\\d+)x(\\d+)$"));
    for (const QString& line : log.lines()) {
        // The " at " after the name keeps "option 1" from also matching a line about "option 11".
        if (!line.contains(control + QStringLiteral(" at "))) continue;
        const QRegularExpressionMatch m = at.match(line);
        if (m.hasMatch())
            place = QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                          m.captured(4).toInt());
    }
    return place;
}

// Maps the widget's own corner to the screen, the coordinates the log lines use, so the two
// rectangles can be compared directly.
QRect screenRect(const QWidget* w) {
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

class TicketDialog : public HelpCenterFixture {
protected:
    // The dialog goes before the fixture takes the classroom, its parent, away. If it has already
    // closed itself the QPointer is null and the delete does nothing. Categories and token sit in
    // the shared core and would leak into the next case.
    void TearDown() override {
        delete dialog;
        CKtVoCore::instance()->m_confirmCategories.clear();
        CKtVoCore::instance()->m_loginInfo.accessToken.clear();
        HelpCenterFixture::TearDown();
    }
    // The pointer is simply overwritten, so a case that opens twice must first see the earlier
    // dialog gone.
    FormFeedbackResult* open(int ticketId = 41) {
        dialog = new FormFeedbackResult(ticketId, classroom.get());
        dialog->show();
        return dialog;
    }
    // Takes the group from the first radio button found, which works as long as the options are
    // the radio buttons that come first in the dialog.
    QButtonGroup* options() const { return dialog->findChild<QRadioButton*>()->group(); }
    QPushButton* submit() const {
        return dialog->findChild<QPushButton*>(QStringLiteral("submit_button"));
    }
    CWorkOrderServiceEvaluate* rating() const {
        return dialog->findChild<CWorkOrderServiceEvaluate*>(QStringLiteral("service_evaluate"));
    }
    // The button ids of the group are the scores 1 to 5, and click() takes the same path as a
    // user's press.
    void score(int s) const { rating()->buttonGroup()->button(s)->click(); }
    // Reads the "state" property of the five score buttons from left to right.
    QStringList pictures() const {
        QStringList states;
        for (int i = 1; i <= 5; ++i)
            states << rating()->buttonGroup()->button(i)->property("state").toString();
        return states;
    }
    QString labelText(const char* name) const {
        return dialog->findChild<QLabel*>(QLatin1String(name))->text();
    }
    // The service records a request's body as text inside its own JSON, so it is parsed a second
    // time. The list covers the whole case, not just the current dialog.
    QList<QJsonObject> confirmBodies() {
        QList<QJsonObject> bodies;
        for (const QJsonValue& r : service.requests())
            if (r.toObject().value("path").toString() == kConfirmPath)
                bodies << QJsonDocument::fromJson(r.toObject().value("body").toString().toUtf8())
                              .object();
        return bodies;
    }
    // A QPointer because the dialog deletes itself after an answer or a close; the cases wait for
    // it to turn null.
    QPointer<FormFeedbackResult> dialog;
};

TEST_F(TicketDialog, TheOptionsComeFromTheCategoriesOrTheBuiltInFour) {
    struct Row {
        QList<ConfirmCategoryInfo> categories;
        QList<int> ids;
        QStringList names;
        QStringList texts;
    } rows[] = {
        {{},
         {1, 2, 3, 5},
         {"solved_option", "external_option", "unsolved_option", "unsolved_button"},
         {QCoreApplication::translate("FormFeedbackResult", "Solved")}},
        {{category(7, "远程解决"), category(9, "<b>markup</b>")},
         {7, 9},
         {"option_item", "option_item"},
         {"远程解决", "<b>markup</b>"}},
    };
    for (const Row& row : rows) {
        CKtVoCore::instance()->m_confirmCategories = row.categories;
        open();
        QList<int> ids;
        QStringList names, texts;
        for (QAbstractButton* b : options()->buttons()) {
            ids << options()->id(b);
            names << b->objectName();
            texts << b->text();
        }
        EXPECT_EQ(ids, row.ids);
        EXPECT_EQ(names, row.names);
        for (int i = 0; i < row.texts.size(); ++i) EXPECT_EQ(texts[i], row.texts[i]);
        // The first option is chosen from the start, yet Submit stays off because a score is still
        // wanted.
        EXPECT_EQ(options()->checkedId(), row.ids.first());
        EXPECT_FALSE(submit()->isEnabled());
        delete dialog;
    }
    // Thousands of categories still make a dialog.
    QList<ConfirmCategoryInfo> many;
    for (int i = 0; i < 2000; ++i) many << category(i + 1, QString::number(i));
    CKtVoCore::instance()->m_confirmCategories = many;
    open();
    EXPECT_EQ(options()->buttons().size(), 2000);
    EXPECT_EQ(options()->checkedId(), 1);
}

TEST_F(TicketDialog, TheFirstScoreEnablesSubmitAndThePicturesFollowIt) {
    open();
    // Choosing an option alone must not enable Submit, nor touch the score pictures.
    options()->button(3)->click();
    EXPECT_FALSE(submit()->isEnabled()) << "no score yet";
    EXPECT_EQ(pictures(), (QStringList{"no", "no", "no", "no", "no"}));
    // One word, set by the score, fills the pictures up to it and the others read "no". The order
    // is deliberate: going from 4 to 3 turns the fourth picture back to "no" and changes the first
    // three from "okay" to "good".
    const struct {
        int score;
        QStringList states;
    } rows[] = {
        {1, {"bad", "no", "no", "no", "no"}},
        {4, {"okay", "okay", "okay", "okay", "no"}},
        {3, {"good", "good", "good", "no", "no"}},
        {5, {"great", "great", "great", "great", "great"}},
    };
    for (const auto& row : rows) {
        score(row.score);
        EXPECT_TRUE(submit()->isEnabled());
        EXPECT_EQ(rating()->score(), row.score);
        EXPECT_EQ(pictures(), row.states) << row.score;
    }
}

// Shown, the dialog logs where its options, scores, Submit and close button
// are: what a support log reader, and the demo's driver, clicks.
TEST_F(TicketDialog, ItLogsWhereItsControlsShow) {
    // Capturing starts before the dialog is opened, since the places are logged as it is shown.
    KtVoTest::LogCapture log;
    open();
    WidgetTest::flushEvents();
    // No categories are set here, so these are the ids of the built-in four.
    for (int id : {1, 2, 3, 5})
        EXPECT_EQ(loggedPlace(log, QStringLiteral("ticket dialog option %1").arg(id)),
                  screenRect(options()->button(id)))
            << id;
    for (int s = 1; s <= 5; ++s)
        EXPECT_EQ(loggedPlace(log, QStringLiteral("ticket dialog score %1").arg(s)),
                  screenRect(rating()->buttonGroup()->button(s)))
            << s;
    EXPECT_EQ(loggedPlace(log, QStringLiteral("ticket dialog submit_button")),
              screenRect(submit()));
    EXPECT_FALSE(loggedPlace(log, QStringLiteral("ticket dialog close_button")).isEmpty());
}

TEST_F(TicketDialog, TheConfirmationCarriesTheChoiceAndEndsTheDialog) {
    // A recognisable token, so that the check on the error log below can tell if it was written
    // there.
    CKtVoCore::instance()->m_loginInfo.accessToken = QStringLiteral("tok-Secret-9");
    // Success: the body, the dialog gone, the toast over the classroom.
    ASSERT_TRUE(service.addRule(KtVoTest::HttpMatch().path(kConfirmPath),
                                KtVoTest::HttpReply(200).json(QJsonObject{{"code", "0"}}), 1));
    open(41);
    // Option 5, score 4 and ticket 41 all differ, so a mix-up of the three fields in the body
    // would show.
    options()->button(5)->click();
    score(4);
    submit()->click();
    // The dialog ends itself when the answer arrives, not when Submit is clicked.
    ASSERT_TRUE(waitFor([&] { return dialog.isNull(); }, scaled(5000)));
    ASSERT_EQ(confirmBodies().size(), 1);
    const QJsonObject body = confirmBodies().first();
    EXPECT_EQ(body.value("answerId").toInt(), 5);
    EXPECT_EQ(body.value("score").toInt(), 4);
    EXPECT_EQ(body.value("ticketId").toInt(), 41);
    EXPECT_EQ(toasts(classroom.get()),
              QStringList{QCoreApplication::translate("FormFeedbackResult", "Submit success")});
    WidgetTest::flushEvents();

    // An error (the service writes its code as text): gone, no toast, one line without the token.
    ASSERT_TRUE(service.addRule(
        KtVoTest::HttpMatch().path(kConfirmPath),
        KtVoTest::HttpReply(200).json(QJsonObject{{"code", "7"}, {"message", "ticket closed"}}),
        1));
    // Clears away the toast of the first part, so a toast found after the error can come just from
    // the second dialog. findChildren returns a list of its own, so deleting inside the loop does
    // not disturb it.
    for (QLabel* label : classroom->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (dynamic_cast<CToastLabel*>(label)) delete label;
    {
        KtVoTest::LogCapture log;
        open(42);
        score(2);
        submit()->click();
        ASSERT_TRUE(waitFor([&] { return dialog.isNull(); }, scaled(5000)));
        EXPECT_TRUE(toasts(classroom.get()).isEmpty());
        EXPECT_EQ(log.count("FormFeedbackResult::onRequestConfirmTicketFinished"), 1)
            << log.text().toStdString();
        EXPECT_TRUE(log.contains("ticket closed"));
        EXPECT_FALSE(log.text().contains("tok-Secret-9"));
    }

    // Closed while the answer is held: the late answer reaches nothing.
    ASSERT_TRUE(service.addRule(KtVoTest::HttpMatch().path(kConfirmPath),
                                KtVoTest::HttpReply(200).json(QJsonObject{{"code", "0"}}).hold()));
    open(43);
    score(5);
    submit()->click();
    // Third request of the case, after those for tickets 41 and 42. The wait makes sure the
    // request has reached the service before the dialog is closed.
    ASSERT_TRUE(waitFor([&] { return confirmBodies().size() == 3; }, scaled(5000)));
    dialog->findChild<QPushButton*>(QStringLiteral("close_button"))->click();
    WidgetTest::flushEvents();
    EXPECT_TRUE(dialog.isNull());
    ASSERT_TRUE(service.release());
    WidgetTest::flushEvents();
    // Gives the released answer time to arrive; a handler still tied to the deleted dialog would
    // show up here as a crash or a toast.
    QTest::qWait(100);
    EXPECT_TRUE(toasts(classroom.get()).isEmpty());
}

TEST_F(TicketDialog, TheTicketListsFillTheLabels) {
    // A list without the dialog's ticket leaves the label empty. With two entries for ticket 41
    // the first one counts, and the space and line break around its time are trimmed. A dialog for
    // -1 takes nothing, even from a ticket whose id is also -1.
    const struct {
        int dialogId;
        QList<UnconfirmTicketInfo> list;
        const char* time;
    } rows[] = {
        {41, {ticket(40, "a")}, ""},
        {41, {ticket(41, "  first \n", " 声音 ", "<i>已处理</i> "), ticket(41, "second")}, "first"},
        {-1, {ticket(-1, "never")}, ""},
    };
    for (const auto& row : rows) {
        open(row.dialogId);
        // The signal is emitted directly instead of through a request. The slot has run by the
        // time emit returns, so the labels can be read at once.
        emit api->sigUnconfirmTickets(row.list);
        EXPECT_EQ(labelText("create_time"), QString::fromUtf8(row.time));
        delete dialog;
    }
    open(41);
    emit api->sigUnconfirmTickets({ticket(41, "t1", " 声音 ", "<i>已处理</i> ")});
    EXPECT_EQ(labelText("question_type_info"), QStringLiteral("声音"));
    // The tags must appear as typed text: the service's words go into a plain-text label and are
    // not rendered as markup.
    EXPECT_EQ(labelText("handle_result_info"), QStringLiteral("<i>已处理</i>"));
    EXPECT_EQ(dialog->findChild<QLabel*>("handle_result_info")->textFormat(), Qt::PlainText);
    // A later list fills again; an empty one or a big one without it changes nothing.
    emit api->sigUnconfirmTickets({ticket(41, "t2")});
    EXPECT_EQ(labelText("create_time"), QStringLiteral("t2"));
    emit api->sigUnconfirmTickets({});
    QList<UnconfirmTicketInfo> many;
    // The ids run from 1000 to 5999, so ticket 41 is not among them and the label has to keep
    // "t2".
    for (int i = 0; i < 5000; ++i) many << ticket(1000 + i, "x");
    emit api->sigUnconfirmTickets(many);
    EXPECT_EQ(labelText("create_time"), QStringLiteral("t2"));
}

// The service's list that is no array: logged by the request layer, and the
// dialog keeps what it shows.
TEST_F(TicketDialog, AListThatIsNoArrayIsLoggedAndChangesNothing) {
    ASSERT_TRUE(service.addRule(
        KtVoTest::HttpMatch().path(
            QStringLiteral("/vo-api/vo-device/workOrder/getUnconfirmTicket")),
        KtVoTest::HttpReply(200).json(QJsonObject{{"code", 0}, {"data", QJsonObject{{"a", 1}}}})));
    open(41);
    // Fills the label first, so that a list wrongly taken as empty or cleared would be noticed.
    emit api->sigUnconfirmTickets({ticket(41, "kept")});
    KtVoTest::LogCapture log;
    api->getUnconfirmTicket();
    // The log line shows that the answer has been handled; before it the unchanged label would
    // prove nothing.
    ASSERT_TRUE(
        waitFor([&] { return log.contains("onRequestGetUnconfirmTicketFinished"); }, scaled(5000)));
    EXPECT_EQ(labelText("create_time"), QStringLiteral("kept"));
}

TEST_F(TicketDialog, TheTitleStripDragsTheDialog) {
    open();
    dialog->move(100, 100);
    const QPoint start = dialog->pos();
    // The events are built by hand, with the local point and the matching screen point, so the
    // drag does not depend on the real cursor.
    const auto press = [&](QPoint at) {
        QMouseEvent e(QEvent::MouseButtonPress, at, dialog->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dialog, &e);
    };
    // A move names no button of its own but reports the left one as held. The screen point is
    // worked out from where the dialog is at that moment.
    const auto moveTo = [&](QPoint at) {
        QMouseEvent e(QEvent::MouseMove, at, dialog->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(dialog, &e);
    };
    const auto release = [&] {
        QMouseEvent e(QEvent::MouseButtonRelease, QPoint(), QPoint(), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(dialog, &e);
    };
    press(QPoint(30, 20));
    // With the dialog at 100,100 the cursor is now at 160,145 on the screen. Taking off the press
    // point 30,20 puts the corner at 130,125, which is start plus 30,25.
    moveTo(QPoint(60, 45));
    EXPECT_EQ(dialog->pos(), start + QPoint(30, 25)) << "the press point follows the cursor";
    release();
    const QPoint moved = dialog->pos();
    // 200 pixels down is outside the title strip, so this press must not begin a drag and the move
    // after it changes nothing.
    press(QPoint(30, 200));
    moveTo(QPoint(90, 260));
    EXPECT_EQ(dialog->pos(), moved) << "below the strip";
    release();
}

// --- After-lesson feedback ---

class Feedback : public HelpCenterFixture {
protected:
    // The base fixture comes first because it makes the classroom the widget is placed in.
    void SetUp() override {
        HelpCenterFixture::SetUp();
        feedback = new CFeedbackWidget(classroom.get());
        feedback->show();
    }
    void TearDown() override {
        delete feedback;
        HelpCenterFixture::TearDown();
    }
    // Rows come in the order findChildren gives them, the order of the form; i must be 0 to 4, as
    // the index goes straight into the list.
    CStarScoreWidget* row(int i) const { return feedback->findChildren<CStarScoreWidget*>()[i]; }
    void rate(int i, int stars) const { row(i)->starGroup()->button(stars)->click(); }
    QPushButton* send() const {
        return feedback->findChild<QPushButton*>(QStringLiteral("send_button"));
    }
    CCommonTextEdit* text() const {
        return feedback->findChild<CCommonTextEdit*>(QStringLiteral("text_edit"));
    }
    // Picks the feedback posts from the recorded requests and parses their bodies, which are
    // stored as text.
    QList<QJsonObject> posted() {
        QList<QJsonObject> bodies;
        for (const QJsonValue& r : service.requests())
            if (r.toObject().value("path").toString() == kFeedbackPath)
                bodies << QJsonDocument::fromJson(r.toObject().value("body").toString().toUtf8())
                              .object();
        return bodies;
    }
    QPointer<CFeedbackWidget> feedback;
};

TEST_F(Feedback, SendNeedsEveryRowAndSomeText) {
    const struct {
        int rows;
        const char* text;
        bool enabled;
    } cases[] = {{4, "很好", false}, {5, "", false}, {5, " ", true}, {5, "", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The old widget has to be gone before its successor is made, so its deletion is carried
        // out by the flush here.
        feedback->deleteLater();
        WidgetTest::flushEvents();
        feedback = new CFeedbackWidget(classroom.get());
        for (int i = 0; i < c.rows; ++i) rate(i, 3);
        text()->setPlainText(QString::fromUtf8(c.text));
        EXPECT_EQ(send()->isEnabled(), c.enabled);
    }
    // Deleting the one space turns it off again.
    for (int i = 0; i < 5; ++i) rate(i, 1);
    text()->setPlainText(QStringLiteral(" "));
    EXPECT_TRUE(send()->isEnabled());
    text()->clear();
    EXPECT_FALSE(send()->isEnabled());
}

TEST_F(Feedback, ItLogsWhereItsStarsAndButtonsShow) {
    KtVoTest::LogCapture log;
    // SetUp has already shown the widget, before the capture began. Hiding and showing it again
    // makes it log its places once more.
    feedback->hide();
    feedback->show();
    WidgetTest::flushEvents();
    for (int i = 0; i < 5; ++i) {
        for (int s = 1; s <= 5; ++s)
            EXPECT_EQ(loggedPlace(log, QStringLiteral("feedback %1 star %2")
                                           .arg(row(i)->objectName())
                                           .arg(s)),
                      screenRect(row(i)->starGroup()->button(s)))
                << i << " " << s;
    }
    EXPECT_EQ(loggedPlace(log, QStringLiteral("feedback text_edit")), screenRect(text()));
    EXPECT_EQ(loggedPlace(log, QStringLiteral("feedback send_button")), screenRect(send()));
}

TEST_F(Feedback, TheLastStarClickedHolds) {
    // Going down from 4 to 2 must turn stars 3 and 4 off again, not just leave the higher score
    // standing.
    rate(2, 4);
    rate(2, 2);
    EXPECT_EQ(row(2)->score(), 2);
    QStringList states;
    for (int i = 1; i <= 5; ++i)
        states << row(2)->starGroup()->button(i)->property("state").toString();
    EXPECT_EQ(states, (QStringList{"yes", "yes", "no", "no", "no"}));
    EXPECT_EQ(row(2)->evaluateLabel()->text(),
              QCoreApplication::translate("CStarScoreWidget", "Not Good"));
    // The row's object name is also the key its score is posted under.
    EXPECT_EQ(row(0)->objectName(), QStringLiteral("teacherEvolution"));
}

TEST_F(Feedback, SendingPostsTheScoresAndTheTextAsTyped) {
    // The spy keeps its own count, so it can still be read once the widget has deleted itself.
    QSignalSpy closed(feedback.data(), &CFeedbackWidget::sigCloseFeedBack);
    // Gives the rows 5, 4, 3, 2 and 1, so two scores posted under each other's key would be
    // noticed.
    for (int i = 0; i < 5; ++i) rate(i, 5 - i);
    text()->setPlainText(QStringLiteral("  声音 <b>小</b> "));
    send()->click();
    EXPECT_EQ(closed.size(), 1);
    WidgetTest::flushEvents();
    EXPECT_TRUE(feedback.isNull());
    // The post must outlive the widget, which is already deleted when the request is looked for.
    ASSERT_TRUE(waitFor([&] { return posted().size() == 1; }, scaled(5000)));
    const QJsonObject body = posted().first();
    EXPECT_EQ(body.value("teacherEvolution").toInt(), 5);
    EXPECT_EQ(body.value("lessonInteractive").toInt(), 4);
    EXPECT_EQ(body.value("functionFeeling").toInt(), 3);
    EXPECT_EQ(body.value("uiEvolution").toInt(), 2);
    EXPECT_EQ(body.value("smoothly").toInt(), 1);
    EXPECT_EQ(body.value("suggestions").toString(), QStringLiteral("  声音 <b>小</b> "));
}

TEST_F(Feedback, APasteIsCutAt500AndCloseSendsNothing) {
    KtVoTest::LogCapture log;
    text()->setFocus();
    // 600 characters against a limit of 500: the first 500 are kept, the counter shows the full
    // mark and the cut is logged.
    QApplication::clipboard()->setText(QString(600, QChar('a')));
    text()->paste();
    EXPECT_EQ(text()->toPlainText().size(), 500);
    EXPECT_EQ(text()->countLabel()->text(), QStringLiteral("500/500"));
    EXPECT_TRUE(log.contains("cut to 500"));

    QSignalSpy closed(feedback.data(), &CFeedbackWidget::sigCloseFeedBack);
    feedback->findChild<QPushButton*>(QStringLiteral("close_button"))->click();
    EXPECT_EQ(closed.size(), 1);
    WidgetTest::flushEvents();
    EXPECT_TRUE(feedback.isNull());
    // Time for a request sent by mistake to reach the service; without the wait an empty list
    // would say little.
    QTest::qWait(100);
    EXPECT_TRUE(posted().isEmpty());
}

}  // namespace
