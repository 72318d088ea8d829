// The light red-packet road: the two-entry menu and its no-data bubble, the
// send dialog with its subject counts, and the history dialog with its
// receiver rows; every payload freed once with all the red-packet windows
// open; what each does with answers a bad server gives.
#include "redpacketstest.h"

#include "cnodataarrowwidget.h"
#include "core/csocketcontrol.h"
#include "cpromptswidget.h"
#include "credpacketshistorydialog.h"
#include "credpacketsmenu.h"
#include "credpacketsuserwidget.h"
#include "cspecificredpackets.h"
#include "csendredpacketsdialog.h"
#include "messagetip.h"
#include "redpacketrules.h"
#include "session/ktvocore.h"
#include "widgettest.h"

#include <QApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTimer>

#include <functional>

using namespace ClassroomTest;
using namespace ToolsTest;

namespace {

// Far below 2^53, so it passes through a JSON number exactly; the announcement test compares
// kSentAt + 5 to the last digit.
constexpr qint64 kSentAt = 1700000000000;

// Packets are numbered from 31 and their times lie 60000 apart: packetList(3) gives 31, 32 and 33.
// The history dialog opens the first one, so its first page request names 31.
QJsonArray packetList(int n) {
    QJsonArray out;
    for (int i = 0; i < n; ++i)
        out.append(QJsonObject{{"seq", 31 + i}, {"ts", kSentAt + i * 60000}, {"redPacketType", "RANDOM"}});
    return out;
}

// Coins are the row's index plus 2, so three names get 2, 3 and 4, which differ and show up a
// swapped row. The award count and both amounts are fixed whatever the names; 2 + 3 + 4 gives the
// 9 only for three names.
QJsonObject receiversPage(const QStringList& names) {
    QJsonArray rows;
    for (int i = 0; i < names.size(); ++i)
        rows.append(QJsonObject{{"username", names.at(i)}, {"grabTS", kSentAt}, {"grabCoin", i + 2},
                                {"bestLuck", false}});
    return {{"grabStuCount", names.size()}, {"awardStuCount", 5}, {"grabCoinAmount", 9},
            {"awardCoinAmount", 15},        {"pageNum", 1},       {"totalPage", 1},
            {"redPacketResults", rows}};
}

// Adds helpers that open the light windows, with or without a server, and read them back as text.
// Widgets passed through made are deleted at teardown, so a test need not delete them itself.
class RedPacketsLight : public RedPacketsFixture {
protected:
    // A window that has already deleted itself is null in its QPointer, and deleting null does
    // nothing. The base teardown comes last because it takes down the window these widgets were
    // made with.
    void TearDown() override {
        // Closed windows go with the next event loop turn; the rest with the window.
        for (QPointer<QWidget> w : m_made) delete w.data();
        RedPacketsFixture::TearDown();
    }
    template <class T>
    T* made(T* w) {
        // Keeps a guarded pointer and hands the widget back under its own type, so a new
        // expression can be wrapped where it stands. Widgets that the menu opens are passed in as
        // well, once they are found.
        m_made << w;
        return w;
    }
    CRedPacketsMenu* openMenu(bool historyHidden = false) {
        auto* menu = made(new CRedPacketsMenu(historyHidden, window()));
        menu->show();
        return menu;
    }
    // A connected teacher's send dialog for `students`, its state answered.
    CSendRedPacketsDialog* readySend(int students = 25, int sendsLeft = 3, int maximum = 5) {
        // The student count and the prepared answer have to be in place before the dialog is made
        // and shown, as the wait below depends on the request it sends then. The answer's array
        // holds the sends left first and the maximum second.
        connectedWindow();
        CKtVoCore::instance()->m_courseInfo.stuCount = students;
        answer("red_packet_state", ok(QJsonArray{sendsLeft, maximum}));
        auto* d = made(new CSendRedPacketsDialog(window()));
        d->showMsgBox();
        // EXPECT and not ASSERT: the function returns a value, and ASSERT would need a plain
        // return. A missing answer is recorded as a failure and the caller still gets its dialog.
        EXPECT_TRUE(heard(SignalEventType::RED_PACKET_STATE_ACK));
        return d;
    }
    // Nothing answers here, so the state is raised by hand, with the maximum as text and 3 sends
    // left as the value. Later requests stay open until a test raises their answer or calls the
    // timeout slot.
    CSendRedPacketsDialog* offlineSend(int students, int maximum) {
        makeWindow(Role::Teacher, Lesson::Small, false);
        CKtVoCore::instance()->m_courseInfo.stuCount = students;
        auto* d = made(new CSendRedPacketsDialog(window()));
        d->showMsgBox();
        raise(SignalEventType::RED_PACKET_STATE_ACK, QString::number(maximum), 3);
        return d;
    }
    template <class T>
    static QList<T*> windowsOf() {
        // Searches the whole application, hidden widgets and ones waiting for deletion included.
        // An empty result therefore proves that no such window was made, while a hit does not
        // prove that it is on screen.
        QList<T*> out;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* t = qobject_cast<T*>(w)) out << t;
        return out;
    }
    static QString tipText(CMessageTip* tip) {
        return tip && tip->isVisible() ? tip->textLabel()->text() : QStringLiteral("<none>");
    }
    // Looked up by object name in the whole application, since this tip must still be found after
    // the dialog that caused it is deleted.
    static QString successTip() {
        for (CMessageTip* t : windowsOf<CMessageTip>())
            if (t->objectName() == QLatin1String("send_success_tip") && t->isVisible())
                return t->textLabel()->text();
        return QStringLiteral("<none>");
    }
    // Writes a row as name|coins|x,y, for example "小明|+2|10,40", in the order of userRows.
    // isVisibleTo asks whether the row itself is hidden inside the column, so the answer does not
    // depend on the dialog being on screen.
    static QStringList visibleRows(CRedPacketsHistoryDialog* d) {
        QStringList out;
        for (CRedPacketsUserWidget* row : d->userRows())
            if (row->isVisibleTo(d->rightColumn()))
                out << QStringLiteral("%1|%2|%3,%4")
                           .arg(row->nameLabel()->text(), row->coinsLabel()->text())
                           .arg(row->x())
                           .arg(row->y());
        return out;
    }
    QList<Sent> asked(size_t mark, const char* prefix) {
        return sentSince(mark, QLatin1String(prefix));
    }

    // Guarded pointers, because the menu and the dialogs can delete themselves before teardown
    // gets to them.
    QList<QPointer<QWidget>> m_made;
};

}  // namespace

// A lesson without packets: hovering the history entry shows the bubble 5 px
// to its left, centred on it; a click only toasts, tracked by the role; the
// menu stays.
TEST_F(RedPacketsLight, AMenuWithoutPacketsOnlyTells) {
    connectedWindow();
    answer("red_packet_list", ok(QJsonArray{}));
    CRedPacketsMenu* menu = openMenu();
    EXPECT_EQ(menu->sendButton()->text(), QStringLiteral("发红包"));
    EXPECT_EQ(menu->historyButton()->text(), QStringLiteral("红包历史"));
    EXPECT_EQ(menu->sendButton()->size(), QSize(100, 40));
    ASSERT_TRUE(heard(SignalEventType::RED_PACKET_LIST_ACK));
    EXPECT_TRUE(menu->hasNoHistory());
    QEvent enter(QEvent::Enter);
    // sendEvent delivers the event before it returns, so the bubble can be checked straight away
    // and no real mouse is needed.
    QApplication::sendEvent(menu->historyButton(), &enter);
    CNoDataArrowWidget* bubble = menu->noDataBubble();
    ASSERT_TRUE(bubble && bubble->isVisible());
    EXPECT_EQ(bubble->textLabel()->text(), QStringLiteral("本堂课你还未发红包"));
    EXPECT_EQ(bubble->size(), QSize(160, 70));
    EXPECT_EQ(bubble->arrowPosition(), CArrowWidget::RIGHT_MIDDLE);
    const QRect button(menu->historyButton()->mapToGlobal(QPoint(0, 0)), menu->historyButton()->size());
    // Both sides are screen positions. With the bubble 160 wide its x is the button's x minus 165;
    // with a height of 70 its y is the button's centre minus 35.
    EXPECT_EQ(bubble->x() + bubble->width(), button.x() - 5);
    EXPECT_EQ(bubble->y() + bubble->height() / 2, button.y() + button.height() / 2);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(menu->historyButton(), &leave);
    EXPECT_FALSE(bubble->isVisible());

    for (const char* role : {"TEACHER", "STUDENT"}) {
        SCOPED_TRACE(role);
        // The role changes while the same menu stays open, so the menu has to read it at the
        // click; a role remembered from construction would track the wrong id in one of the two
        // passes.
        CKtVoCore::instance()->m_loginInfo.selfUser.role = QLatin1String(role);
        clearTracked();
        menu->historyButton()->click();
        EXPECT_TRUE(toasts().contains(QStringLiteral("暂无红包历史记录")));
        EXPECT_TRUE(menu->isVisible());
        EXPECT_EQ(trackedIds(), QStringList{role == QLatin1String("STUDENT") ? "rrstuph" : "rrphistory"});
    }
    EXPECT_TRUE(windowsOf<CRedPacketsHistoryDialog>().isEmpty());
}

// With packets the history entry opens the dialog and the menu closes, deaf
// from then on; the send entry opens the send dialog; the history can be
// left out.
TEST_F(RedPacketsLight, TheMenuOpensEitherDialogAndCloses) {
    connectedWindow();
    answer("red_packet_list", ok(packetList(2)));
    answer("red_packet_result_page", ok(receiversPage({"小明"})));
    // Guarded, because the menu deletes itself after closing and the test waits for this pointer
    // to become null.
    QPointer<CRedPacketsMenu> menu = openMenu();
    ASSERT_TRUE(heard(SignalEventType::RED_PACKET_LIST_ACK));
    EXPECT_FALSE(menu->hasNoHistory());
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(menu->historyButton(), &enter);
    // Not just hidden: with packets in the list, hovering does not create the bubble at all.
    EXPECT_EQ(menu->noDataBubble(), nullptr);
    clearTracked();
    menu->historyButton()->click();
    EXPECT_TRUE(menu->isHistoryOpened());
    // Closing hides the menu at once, but the object goes only when the event loop runs. In
    // between it still exists and could take an answer, which is what the empty list raised next
    // tries out.
    EXPECT_FALSE(menu->isVisible());
    // An empty list now reaches a menu that no longer listens.
    raise(SignalEventType::RED_PACKET_LIST_ACK, QString(), 0, new QList<RedPacketsInfo>());
    EXPECT_FALSE(menu->hasNoHistory());
    EXPECT_EQ(trackedIds(), QStringList{"rrphistory"});
    const QList<CRedPacketsHistoryDialog*> histories = windowsOf<CRedPacketsHistoryDialog>();
    ASSERT_EQ(histories.size(), 1);
    // The menu made this dialog, not the test, so it is registered here to be deleted at teardown.
    made(histories.first());
    EXPECT_TRUE(histories.first()->isVisible());
    // Waiting runs the event loop and with it the menu's deletion. Only then is the pointer used
    // for a second menu.
    EXPECT_TRUE(KtVoTest::waitFor([&] { return menu.isNull(); }, 5000));

    menu = openMenu();
    clearTracked();
    menu->sendButton()->click();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(trackedIds(), QStringList{"rrpack"});
    const QList<CSendRedPacketsDialog*> sends = windowsOf<CSendRedPacketsDialog>();
    ASSERT_EQ(sends.size(), 1);
    made(sends.first());
    EXPECT_TRUE(sends.first()->isVisible());

    CRedPacketsMenu* sendOnly = openMenu(true);
    EXPECT_FALSE(sendOnly->historyButton()->isVisibleTo(sendOnly));
    EXPECT_TRUE(sendOnly->sendButton()->isVisibleTo(sendOnly));
}

// The whole class of 25: 25 packets, a total from 25 to 25 x the maximum,
// preset to 25; the sends left in the title row.
TEST_F(RedPacketsLight, TheWholeClassSetsQuantityAndRange) {
    CSendRedPacketsDialog* d = readySend(25, 3, 5);
    EXPECT_EQ(d->mainWidget()->size(), QSize(580, 285));
    // The buttons' indexes stand for fixed subjects, as these tests show: 0 is WHOLE, 1
    // EXAM_RECENT_CORRECT, 2 EXAM_CORRECT_RATE_100 and 3 EXAM_CORRECT_RATE_80.
    EXPECT_EQ(d->subject(), QStringLiteral("WHOLE"));
    EXPECT_TRUE(d->subjectButton(0)->isChecked());
    EXPECT_EQ(d->subjectButton(2)->text(), QStringLiteral("答题准确率\r\n100%"));
    EXPECT_EQ(d->quantityEdit()->text(), QStringLiteral("25"));
    // The quantity follows from the subject's student count and cannot be typed; the amount is
    // what the teacher sets.
    EXPECT_FALSE(d->quantityEdit()->isEnabled());
    EXPECT_EQ(d->quantitySuffix()->text(), QStringLiteral("25学生"));
    EXPECT_EQ(d->amountEdit()->text(), QStringLiteral("25"));
    EXPECT_EQ(d->amountMinimum(), 25);
    EXPECT_EQ(d->amountMaximum(), 125);
    EXPECT_EQ(d->remainingLabel()->text(), QStringLiteral("你还可以发3次"));
    EXPECT_TRUE(d->rightButton()->isEnabled());
    EXPECT_EQ(d->rightButton()->text(), QStringLiteral("发红包"));
    EXPECT_EQ(d->leftButton()->pos(), QPoint(316, 218));
    EXPECT_EQ(d->rightButton()->pos(), QPoint(446, 218));
    // No students: nothing to send.
    d->setTargetCount(0);
    // With nobody to send to, the preset amount drops to 0 with the count, and the button goes off
    // although 3 sends are left and the maximum is known.
    EXPECT_EQ(d->amountEdit()->text(), QStringLiteral("0"));
    EXPECT_FALSE(d->rightButton()->isEnabled());
}

// "本题正确的学生" shows 0 until its count comes, then the count and its
// range; the server is asked once per window.
TEST_F(RedPacketsLight, ASubjectsCountIsAskedOncePerWindow) {
    CSendRedPacketsDialog* d = readySend(25, 3, 5);
    // The server answers with the students themselves, not with a number; the count shown later is
    // the length of this array, 12.
    QJsonArray twelve;
    for (int i = 0; i < 12; ++i) twelve.append(QStringLiteral("s%1").arg(i));
    answer("interact_subject_target_user", ok(twelve), 300);
    const size_t mark = serverMark();
    d->subjectButton(1)->click();
    // The sends left are shown for the whole class only, so choosing another subject hides the
    // label and going back to button 0 shows it again.
    EXPECT_FALSE(d->remainingLabel()->isVisibleTo(d));
    EXPECT_EQ(d->quantityEdit()->text(), QStringLiteral("0"));
    EXPECT_FALSE(d->rightButton()->isEnabled());
    // Holds the index of the subject whose count is being asked for. 0 can mean "none" because
    // index 0, the whole class, takes its count from the course and needs no request.
    EXPECT_EQ(d->countRequestInFlight(), 1);
    ASSERT_TRUE(d->requestTimer()->isActive());
    EXPECT_EQ(d->requestTimer()->interval(), 2000);
    EXPECT_TRUE(d->requestTimer()->isSingleShot());
    // Inside the window another subject asks nothing.
    d->subjectButton(2)->click();
    EXPECT_EQ(d->subject(), QStringLiteral("EXAM_CORRECT_RATE_100"));
    ASSERT_TRUE(heard(SignalEventType::INTERACT_SUBJECT_TARGET_USER_ACK));
    // The answer goes to subject 1, which it was asked for, although subject 2 is the one chosen
    // when it arrives.
    EXPECT_EQ(d->subjectCount("EXAM_RECENT_CORRECT"), 12);
    EXPECT_EQ(d->countRequestInFlight(), 0);
    EXPECT_FALSE(d->requestTimer()->isActive());
    d->subjectButton(1)->click();
    // The stored 12 is shown at once, before the new request is answered, and gives a range from
    // 12 to 12 x 5 = 60.
    EXPECT_EQ(d->quantityEdit()->text(), QStringLiteral("12"));
    EXPECT_EQ(d->quantitySuffix()->text(), QStringLiteral("12学生"));
    EXPECT_EQ(d->amountMinimum(), 12);
    EXPECT_EQ(d->amountMaximum(), 60);
    EXPECT_TRUE(d->rightButton()->isEnabled());
    // The second click on subject 1 asked again even though its count is stored. Waiting for that
    // answer settles the total at two requests, with none for subject 2, which was chosen inside
    // the window.
    ASSERT_TRUE(heard(SignalEventType::INTERACT_SUBJECT_TARGET_USER_ACK, 2));
    const QList<Sent> asks = asked(mark, "interact_subject_target_user");
    EXPECT_EQ(asks.size(), 2);
    // The whole class again: its count and the sends left back.
    d->subjectButton(0)->click();
    EXPECT_TRUE(d->remainingLabel()->isVisibleTo(d));
    EXPECT_EQ(d->quantityEdit()->text(), QStringLiteral("25"));
}

// The window's slot frees the next ask; a count after it is shown, not kept.
TEST_F(RedPacketsLight, TheCountWindowEndsByItsSlot) {
    // Without a server no answer can end the request by itself, so the in-flight index changes
    // only by what the test does.
    CSendRedPacketsDialog* d = offlineSend(25, 5);
    d->subjectButton(1)->click();
    EXPECT_EQ(d->countRequestInFlight(), 1);
    // Choosing subject 3 while subject 1 is being asked for neither sends nor takes over the
    // window: the index stays 1.
    d->subjectButton(3)->click();
    EXPECT_EQ(d->countRequestInFlight(), 1);
    // Called directly instead of waiting the timer's 2000 ms.
    d->onRequestTimeout();
    EXPECT_EQ(d->countRequestInFlight(), 0);
    // With no request in flight there is no telling which subject this 7 belongs to. It is shown
    // for the one chosen now, but stored for neither subject 1 nor subject 3.
    raise(SignalEventType::INTERACT_SUBJECT_TARGET_USER_ACK, QString(), 7);
    EXPECT_EQ(d->quantityEdit()->text(), QStringLiteral("7"));
    EXPECT_EQ(d->subjectCount("EXAM_RECENT_CORRECT"), 0);
    EXPECT_EQ(d->subjectCount("EXAM_CORRECT_RATE_80"), 0);
    // A click on the button that is already chosen asks again now that the window is free. The 9
    // therefore has an owner and is stored for subject 3.
    d->subjectButton(3)->click();
    EXPECT_EQ(d->countRequestInFlight(), 3);
    raise(SignalEventType::INTERACT_SUBJECT_TARGET_USER_ACK, QString(), 9);
    EXPECT_EQ(d->subjectCount("EXAM_CORRECT_RATE_80"), 9);
    // A failed count: the error tip with the description.
    d->subjectButton(2)->click();
    // A value of -1 with a text is a failure, not a count: the text goes into the tip, and the
    // request is over, so another subject can be asked for at once.
    raise(SignalEventType::INTERACT_SUBJECT_TARGET_USER_ACK, QStringLiteral("no_exam"), -1);
    EXPECT_EQ(tipText(d->errorTip()), QStringLiteral("请求失败(no_exam)"));
    EXPECT_EQ(d->countRequestInFlight(), 0);
}

// An amount outside the range shows the filled tip over the edit and sends
// nothing; the tip follows the edit's focus and a press on the dialog.
TEST_F(RedPacketsLight, AnAmountOutsideTheRangeShowsTheTip) {
    CSendRedPacketsDialog* d = readySend(25, 3, 5);
    const size_t mark = serverMark();
    // One below the minimum of 25, one above the maximum of 125, and no number at all.
    for (const char* amount : {"24", "126", ""}) {
        SCOPED_TRACE(amount);
        d->amountEdit()->setText(QLatin1String(amount));
        d->rightButton()->click();
        ASSERT_TRUE(d->amountTip());
        EXPECT_TRUE(d->amountTip()->isVisible());
        EXPECT_EQ(d->amountTip()->textLabel()->text(), QStringLiteral("金额不可超过125，不可低于25"));
        EXPECT_FALSE(d->isSendInFlight());
        // Hidden by hand, so that in the next pass a visible tip can only come from that pass's
        // own click.
        d->amountTip()->hide();
    }
    EXPECT_TRUE(asked(mark, "award_red_packet").isEmpty());
    EXPECT_TRUE(d->isVisible());
    // The edit, the one control that takes focus, has it since the dialog
    // opened; a press on the dialog takes it and the tip away.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(300, 250), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    d->amountEdit()->setFocus();
    // Shown by hand: the edit already has the focus, so setFocus brings no focus event that would
    // show the tip.
    d->amountTip()->show();
    QApplication::sendEvent(d, &press);
    EXPECT_FALSE(d->amountEdit()->hasFocus());
    EXPECT_FALSE(d->amountTip()->isVisible());
    // The press took the focus away, so this time it really comes back and the tip has to appear
    // by itself.
    d->amountEdit()->setFocus();
    EXPECT_TRUE(WidgetTest::waitUntil([&] { return d->amountTip()->isVisible(); }));
    EXPECT_EQ(d->amountTip()->textLabel()->text(), QStringLiteral("金额不可超过125，不可低于25"));
    QApplication::sendEvent(d, &press);
    EXPECT_FALSE(d->amountTip()->isVisible());
}

// A sent lucky packet: the server gets the subject, "RANDOM" and the total;
// the chat one announcement; the success tip; the dialog closes a second
// later by its slot. The button stays on while the request runs.
TEST_F(RedPacketsLight, ASentPacketIsAnnouncedAndTheDialogCloses) {
    CSendRedPacketsDialog* d = readySend(25, 3, 5);
    // d is a dangling pointer once the dialog has deleted itself at the end of this test; the
    // guard turns null and can be asked.
    QPointer<CSendRedPacketsDialog> guard(d);
    // Set before the click, as the announcement carries both the role and its name.
    CKtVoCore::instance()->m_loginInfo.selfUser.role = QStringLiteral("TEACHER");
    CKtVoCore::instance()->m_loginInfo.selfUser.roleName = QStringLiteral("主讲老师");
    // The first number is the packet's time and the second its number: they come back in the
    // announcement as ts and as seq 77.
    answer("award_red_packet#1.9.0", ok(QJsonArray{kSentAt + 5, 77}));
    ChatSpy chat;
    clearTracked();
    const size_t mark = serverMark();
    d->amountEdit()->setText(QStringLiteral("40"));
    d->rightButton()->click();
    EXPECT_TRUE(d->rightButton()->isEnabled());
    EXPECT_TRUE(d->isSendInFlight());
    ASSERT_TRUE(heard(SignalEventType::AWARD_RED_PACKET_ACK));
    const QList<Sent> awards = asked(mark, "award_red_packet");
    ASSERT_EQ(awards.size(), 1);
    EXPECT_EQ(awards.first().body, (QJsonObject{{"redPacketSubject", "WHOLE"},
                                                {"coinAmount", 40},
                                                {"redPacketType", "RANDOM"}}));
    // The spy counts what went to the chat and redPackets the announcements in it. One of each
    // means that nothing else was said alongside.
    ASSERT_EQ(chat.spy->size(), 1);
    ASSERT_EQ(chat.redPackets().size(), 1);
    // The types matter as well as the values: the amount, the quantity and the time are strings
    // here and seq is a number, whereas the request to the server carries the amount 40 as a
    // number.
    EXPECT_EQ(chat.redPackets().first(),
              (QJsonObject{{"redPacketSubject", "WHOLE"},
                           {"coinAmount", "40"},
                           {"packetQuantity", "25"},
                           {"seq", 77},
                           {"supplyRole", "TEACHER"},
                           {"supplyRoleName", "主讲老师"},
                           {"ts", QString::number(kSentAt + 5)}}));
    EXPECT_EQ(successTip(), QStringLiteral(" 红包发送成功 "));
    EXPECT_EQ(trackedCount(QStringLiteral("rsrpack")), 1);
    ASSERT_TRUE(d->closeTimer()->isActive());
    EXPECT_EQ(d->closeTimer()->interval(), 1000);
    EXPECT_TRUE(d->closeTimer()->isSingleShot());
    // Fires the timer now instead of after 1000 ms. QTimer's timeout is a private signal, so it is
    // raised by name; the connected slot has run when the call returns, and the dialog is deleted
    // later by the event loop.
    QMetaObject::invokeMethod(d->closeTimer(), "timeout", Qt::DirectConnection);
    EXPECT_TRUE(KtVoTest::waitFor([&] { return guard.isNull(); }, 5000));
    // The tip outlives the dialog.
    EXPECT_EQ(successTip(), QStringLiteral(" 红包发送成功 "));
}

// Refusals go to the error tip with the server's description; the dialog
// stays. Another window's award answer is not this one's.
TEST_F(RedPacketsLight, RefusalsShowInTheErrorTip) {
    CSendRedPacketsDialog* d = readySend(25, 3, 5);
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.description);
        answer("award_red_packet#1.9.0", refused(QLatin1String(r.description)));
        // The count of answers heard grows over the whole loop. Waiting for a fixed 1 would
        // succeed at once from the second pass on and read the previous refusal's tip.
        const int before = heardCount(SignalEventType::AWARD_RED_PACKET_ACK);
        d->rightButton()->click();
        ASSERT_TRUE(heard(SignalEventType::AWARD_RED_PACKET_ACK, before + 1));
        EXPECT_EQ(tipText(d->errorTip()),
                  QStringLiteral("%1(%2)").arg(QString::fromUtf8(r.shown), QLatin1String(r.description)));
        EXPECT_EQ(d->errorTip()->topOffset(), 30);
        EXPECT_FALSE(d->errorTip()->closeOnTimeout());
        EXPECT_TRUE(d->isVisible());
        EXPECT_FALSE(d->closeTimer()->isActive());
    }
    // The last refusal has ended this dialog's request, so a successful award now belongs to
    // someone else. Taking it as its own would start the close timer.
    raise(SignalEventType::AWARD_RED_PACKET_ACK, QStringLiteral("1"), 5);
    EXPECT_FALSE(d->closeTimer()->isActive());
    // A failed state request has its own wording, which tells the user to open the dialog again; a
    // refused award does not use it here.
    raise(SignalEventType::RED_PACKET_STATE_ACK, QStringLiteral("gone"), -1);
    EXPECT_EQ(tipText(d->errorTip()), QStringLiteral("请求失败，请重新打开(gone)"));
}

// Packets as "hh:mm 的红包" buttons 46 px apart, the first chosen and its
// page 1 asked; receivers from y 40, cut names; none; rows reused; failures.
TEST_F(RedPacketsLight, TheHistoryDialogShowsPacketsAndReceivers) {
    connectedWindow();
    answer("red_packet_list", ok(packetList(3)));
    answer("red_packet_result_page",
           ok(receiversPage({"小明", "一二三四五六七八九十十一", "小红"})));
    const size_t mark = serverMark();
    auto* d = made(new CRedPacketsHistoryDialog(window()));
    d->showMsgBox();
    ASSERT_TRUE(heard(SignalEventType::RED_PACKET_LIST_ACK));
    EXPECT_EQ(d->mainWidget()->size(), QSize(450, 285));
    EXPECT_FALSE(d->rightButton()->isVisibleTo(d));
    EXPECT_FALSE(d->leftButton()->isVisibleTo(d));
    ASSERT_EQ(d->packetButtons().size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QPushButton* b = d->packetButtons().at(i);
        EXPECT_EQ(b->text(), RedPacketRules::timeText(kSentAt + i * 60000) + QStringLiteral(" 的红包"));
        // Button i sits at 10 + 46 x i, so the third is at 102. The column's content height of 148
        // follows the same sum for three buttons.
        EXPECT_EQ(b->geometry(), QRect(20, 10 + 46 * i, 140, 36));
        EXPECT_EQ(b->isChecked(), i == 0);
        // The packet's number travels with its button as a property, which ties a button to its
        // packet independently of its place in the column.
        EXPECT_EQ(b->property("red_packets_seq").toLongLong(), 31 + i);
    }
    EXPECT_EQ(d->leftColumn()->m_contentWidget->height(), 10 + 46 * 3);
    ASSERT_TRUE(heard(SignalEventType::RED_PACKET_INFO_ACK));
    const QList<Sent> pages = asked(mark, "red_packet_result_page");
    ASSERT_EQ(pages.size(), 1);
    // No button was clicked: the arrival of the list alone chooses the first packet and asks for
    // its page.
    EXPECT_EQ(pages.first().body, (QJsonObject{{"seq", 31}, {"pageNum", 1}}));
    EXPECT_TRUE(d->rightColumn()->isVisibleTo(d));
    EXPECT_EQ(d->receiversTitle()->text(), QStringLiteral("红包领取情况:"));
    // Rows start at 40 and lie 38 apart: 40, 78, 116. The twelve-character name is cut to its
    // first ten with "..." after them.
    EXPECT_EQ(visibleRows(d), (QStringList{"小明|+2|10,40", "一二三四五六七八九十...|+3|10,78",
                                           "小红|+4|10,116"}));
    CRedPacketsUserWidget* row = d->userRows().first();
    EXPECT_EQ(row->size(), QSize(242, 28));
    EXPECT_FALSE(row->headLabel()->pixmap(Qt::ReturnByValue).isNull());
    // 40 above the rows plus 3 x 38 for the rows themselves.
    EXPECT_EQ(d->rightColumn()->m_contentWidget->height(), 154);

    // None grabbed: the title says so and the rows hide, kept.
    const QList<CRedPacketsUserWidget*> kept = d->userRows();
    answer("red_packet_result_page", ok(receiversPage({})));
    d->packetButtons().at(1)->click();
    // Hidden from the click until the answer comes, so the previous packet's receivers do not
    // stand under the newly chosen button.
    EXPECT_FALSE(d->rightColumn()->isVisibleTo(d));
    ASSERT_TRUE(heard(SignalEventType::RED_PACKET_INFO_ACK, 2));
    EXPECT_EQ(d->receiversTitle()->text(), QStringLiteral("暂无人领取红包"));
    EXPECT_TRUE(visibleRows(d).isEmpty());
    answer("red_packet_result_page", ok(receiversPage({"阿强", "阿珍"})));
    d->packetButtons().at(2)->click();
    ASSERT_TRUE(heard(SignalEventType::RED_PACKET_INFO_ACK, 3));
    // Refilled rows return to the first positions, 40 and 78, and the third stays hidden; its old
    // name must not show up here.
    EXPECT_EQ(visibleRows(d), (QStringList{"阿强|+2|10,40", "阿珍|+3|10,78"}));
    EXPECT_EQ(d->userRows(), kept);

    answer("red_packet_result_page", refused(QStringLiteral("no_packet")));
    d->packetButtons().at(0)->click();
    ASSERT_TRUE(heard(SignalEventType::RED_PACKET_INFO_ACK, 4));
    EXPECT_EQ(tipText(d->errorTip()), QStringLiteral("请求失败(no_packet)"));
    EXPECT_EQ(d->errorTip()->tipType(), CMessageTip::WRONG);
}

// An empty or failed list.
TEST_F(RedPacketsLight, TheHistoryDialogWithoutPackets) {
    makeWindow(Role::Teacher, Lesson::Small, false);
    auto* d = made(new CRedPacketsHistoryDialog(window()));
    d->showMsgBox();
    // A value of -1 marks the failure, and the text is the reason the tip shows in brackets.
    raise(SignalEventType::RED_PACKET_LIST_ACK, QStringLiteral("down"), -1);
    EXPECT_EQ(tipText(d->errorTip()), QStringLiteral("请求失败，请重新打开(down)"));
    // A page nobody here asked for is another packet's: not shown.
    raise(SignalEventType::RED_PACKET_INFO_ACK, QString(), 0, newPage(1, 1, 2, kSentAt));
    // The title is made only when a page is accepted, so null shows that the page was dropped
    // altogether and not merely shown empty.
    EXPECT_EQ(d->receiversTitle(), nullptr);
    EXPECT_TRUE(d->userRows().isEmpty());
    // The list is handed over with the answer and the hub frees it, so the test neither keeps nor
    // deletes it.
    raise(SignalEventType::RED_PACKET_LIST_ACK, QString(), 0, new QList<RedPacketsInfo>());
    ASSERT_TRUE(d->emptyLabel());
    EXPECT_EQ(d->emptyLabel()->text(), QStringLiteral("本堂课你还未发红包"));
    EXPECT_EQ(d->emptyLabel()->geometry(), QRect(10, 60, 150, 20));
    EXPECT_TRUE(d->emptyLabel()->isVisibleTo(d));
    EXPECT_TRUE(d->packetButtons().isEmpty());
    // Packets after all: the label goes.
    raise(SignalEventType::RED_PACKET_LIST_ACK, QString(), 0, newPackets(1, kSentAt));
    EXPECT_FALSE(d->emptyLabel()->isVisibleTo(d));
    EXPECT_EQ(d->packetButtons().size(), 1);
}

// A receiver row: the cut name, the coins, the default head until its own
// picture comes, scaled to 24 x 24; a row with an avatar asks at 36 x 36.
TEST_F(RedPacketsLight, AReceiverRowShowsItsUser) {
    KtUserInfo user;
    user.userId = QStringLiteral("u1");
    user.name = QStringLiteral("一二三四五六七八九十");
    user.coinCount = 6;
    CRedPacketsUserWidget row(user);
    EXPECT_EQ(row.userId(), QStringLiteral("u1"));
    // Exactly ten characters stay whole; the eleven letters below are the shortest kind of name
    // that is cut.
    EXPECT_EQ(row.nameLabel()->text(), QStringLiteral("一二三四五六七八九十"));
    EXPECT_EQ(row.coinsLabel()->text(), QStringLiteral("+6"));
    EXPECT_EQ(CRedPacketsUserWidget::shownName(QStringLiteral("abcdefghijk")), QStringLiteral("abcdefghij..."));
    QPixmap big(64, 64);
    big.fill(Qt::red);
    row.setHeadPicture(big);
    EXPECT_EQ(row.headLabel()->pixmap(Qt::ReturnByValue).size(), QSize(24, 24));
    // Works on the row it is given, so it is declared after the row and is therefore destroyed
    // before it.
    CRedPacketsUserWidget::CPictureManage observer(&row);
    EXPECT_EQ(observer.pictureSize(), QSize(36, 36));
    QPixmap blue(36, 36);
    blue.fill(Qt::blue);
    observer.onPictureLoaded(QSharedPointer<QPixmap>::create(blue));
    // The picture is one flat colour, so scaling leaves it unchanged, and any pixel inside the 24
    // x 24 head would do for the comparison.
    EXPECT_EQ(row.headLabel()->pixmap(Qt::ReturnByValue).toImage().pixelColor(5, 5), QColor(Qt::blue));
    // Refilled: the default head back.
    row.setUserInfo(user);
    // The user is the same as before, yet the loaded picture is dropped. Rows are reused for other
    // receivers, and one that kept its picture would show the wrong face until the new one came.
    EXPECT_NE(row.headLabel()->pixmap(Qt::ReturnByValue).toImage().pixelColor(5, 5), QColor(Qt::blue));
}

// The prompt bubble's text and the no-data bubble's look.
TEST_F(RedPacketsLight, TheWhiteBubbles) {
    CPromptsWidget prompt;
    prompt.setText(QStringLiteral("提示"));
    EXPECT_EQ(prompt.textLabel()->text(), QStringLiteral("提示"));
    EXPECT_EQ(prompt.arrowPosition(), CArrowWidget::BOTTOM_CENTER);
    EXPECT_EQ(prompt.fillColor(), QColor(255, 255, 255));
    EXPECT_EQ(prompt.shadowSize(), 0);
    CNoDataArrowWidget none;
    EXPECT_EQ(none.fillColor(), QColor(255, 255, 255));
    // Centred in the 160 x 70 bubble: 20 + 120 + 20 across and 10 + 50 + 10 down.
    EXPECT_EQ(none.textLabel()->geometry(), QRect(20, 10, 120, 50));
    EXPECT_TRUE(none.textLabel()->wordWrap());
}

// With the red packets dialog on its history page, the menu, the send
// dialog, the history dialog and a pop-up open, every payload is freed once.
TEST_F(RedPacketsLight, EveryPayloadIsFreedOnceWithAllWindowsOpen) {
    makeWindow(Role::Teacher, Lesson::Small, false);
    CRedPacketsDialog* dialog = openDialog();
    dialog->onBtSwitchHistoryClicked();
    // This menu and the three windows after it are made but not shown. They take the answers below
    // all the same, so listening does not wait for them to be visible.
    CRedPacketsMenu* menu = made(new CRedPacketsMenu(false, window()));
    auto* send = made(new CSendRedPacketsDialog(window()));
    auto* history = made(new CRedPacketsHistoryDialog(window()));
    auto* popup = made(new CSpecificRedPackets(window()));
    // Cleared after the windows are made, so the counts below cover just the answers raised from
    // here on.
    m_hubFreed.clear();
    raise(SignalEventType::RED_PACKET_LIST_ACK, QString(), 0, newPackets(2, kSentAt));
    raise(SignalEventType::RED_PACKET_INFO_ACK, QString(), 0, newPage(1, 1, 2, kSentAt));
    raise(SignalEventType::WHOLE_INTERACT_SUBJECT_TARGET_USER_ACK, QString(), 0,
          newSubjects({{"WHOLE", 3}}));
    // The two state answers carry no payload, only a text and a number. They use different codes,
    // so the send dialog takes 5 as its maximum and the pop-up takes 40.
    raise(SignalEventType::RED_PACKET_STATE_ACK, QStringLiteral("5"), 3);
    raise(SignalEventType::SPECIFIC_RED_PACKET_STATE_ACK, QStringLiteral("40"), 2);
    // Lets deliveries that are still queued finish; the frees are counted after the last holder
    // could have let go.
    WidgetTest::flushEvents();
    EXPECT_EQ(hubFreed(SignalEventType::RED_PACKET_LIST_ACK), 1);
    EXPECT_EQ(hubFreed(SignalEventType::RED_PACKET_INFO_ACK), 1);
    EXPECT_EQ(hubFreed(SignalEventType::WHOLE_INTERACT_SUBJECT_TARGET_USER_ACK), 1);
    // Each window that asked read them.
    EXPECT_EQ(dialog->leftButtons().size(), 2);
    EXPECT_EQ(history->packetButtons().size(), 2);
    EXPECT_EQ(menu->hasNoHistory(), false);
    EXPECT_EQ(history->userRows().size(), 2);
    EXPECT_EQ(send->maxCoinPerStudent(), 5);
    EXPECT_EQ(popup->maxCoinAmount(), 40);
}

// A bad server, one row a case: one line naming the code or the field, the
// last good state kept, sending off while no maximum is known, nothing sent.
TEST_F(RedPacketsLight, BadAnswersAreLoggedAndChangeNothingUnsafe) {
    connectedWindow();
    // Set before the send dialog is made, as its preset subject is the whole class.
    CKtVoCore::instance()->m_courseInfo.stuCount = 4;
    // Taken before the three windows exist, so the check at the end covers their opening as well
    // as the cases.
    const size_t mark = serverMark();
    auto* popup = made(new CSpecificRedPackets(window()));
    popup->setUser("s1", "奖励小明");
    auto* send = made(new CSendRedPacketsDialog(window()));
    auto* history = made(new CRedPacketsHistoryDialog(window()));
    // act causes the bad input, logged is a part of the expected line, and check reads the windows
    // afterwards. An empty logged means that the log is not looked at.
    struct Row {
        const char* label;
        std::function<void()> act;
        const char* logged;
        std::function<void()> check;
    };
    // The cases share the three windows and run in order, so each starts from the state the one
    // before it left. "83 good again", for instance, shows recovery only because an unreadable
    // maximum came just before it.
    const std::vector<Row> rows = {
        {"83 count below 0",
         [] { raise(SignalEventType::SPECIFIC_RED_PACKET_STATE_ACK, "30", -5); },
         "red packets answer 83 (SPECIFIC_RED_PACKET_STATE_ACK): field remainAwardQuantity is -5",
         [&] {
             // -5 is read as 0 sends left. An amount of 5 is well within the maximum of 30, so the
             // missing sends are what keep the button off.
             EXPECT_EQ(popup->remainAwardQuantity(), 0);
             popup->coinEdit()->setText("5");
             EXPECT_FALSE(popup->sendButton()->isEnabled());
         }},
        {"83 maximum no number",
         [] { raise(SignalEventType::SPECIFIC_RED_PACKET_STATE_ACK, "lots", 2); },
         "field maxCoinAmount is \"lots\", no number",
         [&] {
             // The earlier maximum of 30 is not used any further, and 2 sends left do not help:
             // without a known maximum no amount can be checked.
             EXPECT_FALSE(popup->isMaximumKnown());
             popup->coinEdit()->setText("6");
             EXPECT_FALSE(popup->sendButton()->isEnabled());
             // Calls the slot directly, past the disabled button, to show that the slot itself
             // refuses as well.
             popup->onBtSendClicked();
             EXPECT_EQ(popup->sendsInFlight(), 0);
         }},
        {"83 good again",
         [] { raise(SignalEventType::SPECIFIC_RED_PACKET_STATE_ACK, "30", 2); },
         "",
         [&] {
             EXPECT_TRUE(popup->isMaximumKnown());
             EXPECT_EQ(popup->maxCoinAmount(), 30);
         }},
        {"amount of 30 digits",
         [&] {
             // insert has QLineEdit validate the result before taking it, as for typed or pasted
             // text. The 31-digit result is refused as a whole, so the edit keeps "1" and not a
             // shortened number.
             popup->coinEdit()->setText("1");
             popup->coinEdit()->insert(QStringLiteral("1").repeated(30));
         },
         "red packets amount edit coinNumEdit: refused",
         [&] { EXPECT_EQ(popup->coinEdit()->text(), QStringLiteral("1")); }},
        {"pasted letters",
         [&] {
             // The log names the whole text that would have resulted, "7abc", and not just the
             // inserted part.
             popup->coinEdit()->setText("7");
             popup->coinEdit()->insert(QStringLiteral("abc"));
         },
         "red packets amount edit coinNumEdit: refused \"7abc\"",
         [&] { EXPECT_EQ(popup->coinEdit()->text(), QStringLiteral("7")); }},
        {"82 maximum no number",
         [] { raise(SignalEventType::RED_PACKET_STATE_ACK, "x", 3); },
         "red packets answer 82 (RED_PACKET_STATE_ACK): field data[1] is \"x\", no number",
         [&] {
             EXPECT_FALSE(send->rightButton()->isEnabled());
             // Again past the disabled button: with no maximum, the slot must not start a request
             // either.
             send->onBtRightClicked();
             EXPECT_FALSE(send->isSendInFlight());
         }},
        {"84 count below 0",
         [&] {
             // Chooses subject 1 first, so that the count which follows is an answer to its
             // request and would be stored for it.
             send->subjectButton(1)->click();
             raise(SignalEventType::INTERACT_SUBJECT_TARGET_USER_ACK, QString(), -3);
         },
         "red packets answer 84 (INTERACT_SUBJECT_TARGET_USER_ACK): field data is -3",
         [&] {
             EXPECT_EQ(send->subjectCount("EXAM_RECENT_CORRECT"), 0);
             EXPECT_EQ(send->quantityEdit()->text(), QStringLiteral("0"));
         }},
        {"send amount of letters",
         [&] { send->amountEdit()->insert(QStringLiteral("zz")); },
         "red packets amount edit send_amount: refused",
         [&] { EXPECT_EQ(send->amountEdit()->text(), QStringLiteral("0")); }},
        {"81 rows without a name",
         [&] {
             // The list comes first because the history dialog drops a page it has not asked for;
             // opening the new list's first packet makes that request.
             raise(SignalEventType::RED_PACKET_LIST_ACK, QString(), 0, newPackets(1, kSentAt));
             RedPacketResultsPage* page = newPage(1, 1, 2, kSentAt);
             // Rows are counted from 0 in the log line, so this second row is "row 1". The first
             // row stays good, and both must still be shown.
             page->results[1].username.clear();
             raise(SignalEventType::RED_PACKET_INFO_ACK, QString(), 0, page);
         },
         "red packets answer 81 (RED_PACKET_INFO_ACK): field username of row 1 is empty",
         [&] {
             ASSERT_EQ(history->userRows().size(), 2);
             EXPECT_TRUE(history->userRows().at(1)->nameLabel()->text().isEmpty());
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        // The same text may already be in the log from the windows' opening or an earlier case, so
        // the check is for exactly one more line and not for its presence.
        const int before = *r.logged ? m_log->count(QLatin1String(r.logged)) : 0;
        r.act();
        if (*r.logged) EXPECT_EQ(m_log->count(QLatin1String(r.logged)), before + 1) << m_log->text().toStdString();
        r.check();
    }
    // Looks back over all the cases, including the two that called a send slot directly: no award
    // request may have reached the server.
    EXPECT_TRUE(asked(mark, "award_").isEmpty());
}
