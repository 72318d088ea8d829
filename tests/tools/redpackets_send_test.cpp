// The red packets dialog's send page: which amounts may go out, the subject
// chooser, the lesson's state, what a send asks the server and what each
// answer shows, and the test mode's samples.
#include "redpacketstest.h"

#include "core/csocketcontrol.h"
#include "cpopupselectwidget.h"
#include "cselectbutton.h"
#include "session/ktvocore.h"
#include "tipswidget.h"
#include "widgettest.h"

#include <QApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace ClassroomTest;
using namespace ToolsTest;

namespace {

class RedPacketsSend : public RedPacketsFixture {
protected:
    // A dialog without a session, its answers raised by the case.
    CRedPacketsDialog* offlineDialog() {
        makeWindow(Role::Teacher, Lesson::Small, false);
        return openDialog();
    }
    static void setType(CRedPacketsDialog* d, const QString& type) {
        if (d->redPacketType() != type) d->onRedpacketTypeChanged();
    }
    static QPushButton* sendButton(CRedPacketsDialog* d) { return child<QPushButton>(d, "send_button"); }
    static void hover(QWidget* w, bool enter) {
        QEvent event(enter ? QEvent::Enter : QEvent::Leave);
        QApplication::sendEvent(w, &event);
    }
    // A connected teacher's dialog whose state and subjects have arrived.
    CRedPacketsDialog* readyDialog(int sendsLeft = 3, int maximum = 5, int students = 30) {
        connectedWindow();
        answerOpening(sendsLeft, maximum, {{"WHOLE", students}});
        CRedPacketsDialog* d = openDialog();
        EXPECT_TRUE(heard(SignalEventType::RED_PACKET_STATE_ACK));
        EXPECT_TRUE(heard(SignalEventType::WHOLE_INTERACT_SUBJECT_TARGET_USER_ACK));
        return d;
    }
    QList<Sent> awardsSince(size_t mark) { return sentSince(mark, QStringLiteral("award_red_packet")); }
};

}  // namespace

// Lucky packets are a total of at least one coin a student and at most the
// maximum each; ordinary ones what each student gets. 64 bits throughout.
TEST_F(RedPacketsSend, WhichAmountsMayGoOut) {
    CRedPacketsDialog* d = offlineDialog();
    const QString lucky = QStringLiteral("RANDOM");
    const QString ordinary = QStringLiteral("EQUALITY");
    const QString luckyTip = QStringLiteral("金额不可超过150，不可低于30");
    const QString ordinaryTip = QStringLiteral("数量不能大于5，不能小于1");
    const QString nobody = QStringLiteral("没有符合条件的学生");
    struct Row {
        QString type;
        int students;
        int maximum;
        const char* amount;
        bool valid;
        QString tip;    // shown by a send attempt; also on an allowed amount's focus
        QString total;  // ordinary packets: the total's number
    } rows[] = {
        {lucky, 30, 5, "30", true, luckyTip, ""},
        {lucky, 30, 5, "150", true, luckyTip, ""},
        {lucky, 30, 5, "29", false, luckyTip, ""},
        {lucky, 30, 5, "151", false, luckyTip, ""},
        {lucky, 30, 5, "", false, luckyTip, ""},
        {ordinary, 30, 5, "1", true, ordinaryTip, "30"},
        {ordinary, 30, 5, "5", true, ordinaryTip, "150"},
        {ordinary, 30, 5, "6", false, ordinaryTip, "180"},
        {ordinary, 30, 5, "0", false, ordinaryTip, "0"},
        {lucky, 0, 5, "0", false, nobody, ""},
        {ordinary, 0, 5, "1", false, nobody, "0"},
        // count x maximum passes an int; the amount edit's text must be one.
        {lucky, 1 << 20, 1 << 12, "1048576", true, "金额不可超过4294967296，不可低于1048576", ""},
        {lucky, 1 << 20, 1 << 12, "2147483647", true, "金额不可超过4294967296，不可低于1048576", ""},
        {lucky, 1 << 20, 1 << 12, "4294967296", false, "金额不可超过4294967296，不可低于1048576", ""},
        {ordinary, 1 << 20, 1 << 12, "4096", true, "数量不能大于4096，不能小于1", "4294967296"},
        {ordinary, 1 << 20, 1 << 12, "12345678901234", false, "数量不能大于4096，不能小于1", "0"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.type.toStdString() << " " << r.students << " x "
                                        << r.maximum << " amount " << r.amount);
        raiseOpening(3, r.maximum, {{"WHOLE", r.students}});
        setType(d, r.type);
        d->moneyEdit()->setText(QLatin1String(r.amount));
        EXPECT_EQ(sendButton(d)->isEnabled(), r.valid);
        auto* total = child<QLabel>(d, "total_label");
        EXPECT_EQ(total->isVisibleTo(d), r.type == ordinary);
        if (r.type == ordinary)
            EXPECT_TRUE(total->text().contains(QStringLiteral(">%1</span> 星豆").arg(r.total)))
                << total->text().toStdString();
        d->onBtSendClicked();
        if (r.valid) {
            EXPECT_TRUE(d->isSendInFlight());
            // No session: nothing goes out; the next row starts afresh.
            d->onRedPacketsResponse(SignalEventType::AWARD_RED_PACKET_ACK, "x", -1, nullptr);
            continue;
        }
        EXPECT_FALSE(d->isSendInFlight());
        ASSERT_TRUE(d->amountTip());
        EXPECT_TRUE(d->amountTip()->isVisible());
        EXPECT_EQ(d->amountTip()->textLabel()->text(), r.tip);
    }
}

// A type switch puts the amount back: the student count for a lucky packet,
// 1 for an ordinary one, with the captions, hint and luck mark of the type.
TEST_F(RedPacketsSend, SwitchingTheTypeResetsTheAmount) {
    CRedPacketsDialog* d = offlineDialog();
    raiseOpening(3, 5, {{"WHOLE", 30}});
    EXPECT_EQ(d->moneyEdit()->text(), "30");
    struct Row {
        const char* type;
        const char* amount;
        const char* caption;
        const char* hint;
        const char* other;
        bool luckMark;
    } rows[] = {
        {"EQUALITY", "1", "每人获得", "当前为普通红包，改为", "拼手气红包", false},
        {"RANDOM", "30", "总金额", "当前为拼手气红包，改为", "普通红包", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        d->moneyEdit()->setText("17");
        child<QPushButton>(d, "type_switch")->click();
        EXPECT_EQ(d->redPacketType(), QLatin1String(r.type));
        EXPECT_EQ(d->moneyEdit()->text(), QLatin1String(r.amount));
        EXPECT_EQ(labelText(d, "amount_caption"), QString::fromUtf8(r.caption));
        EXPECT_EQ(labelText(d, "type_hint"), QString::fromUtf8(r.hint));
        EXPECT_EQ(child<QPushButton>(d, "type_switch")->text(), QString::fromUtf8(r.other));
        EXPECT_EQ(child<QLabel>(d, "luck_icon")->isVisibleTo(d), r.luckMark);
        EXPECT_TRUE(sendButton(d)->isEnabled());
    }
}

// The server lists the subjects in name order; the rows keep the table's
// order, an unknown name goes last without a text, the first row is chosen.
TEST_F(RedPacketsSend, SubjectsComeInTheTablesOrder) {
    connectedWindow();
    answerOpening(3, 5,
                  {{"WHOLE", 30}, {"EXAM_RECENT_CORRECT", 7}, {"EXAM_CORRECT_RATE_100", 5},
                   {"EXAM_CORRECT_RATE_80", 6}, {"GROUP_TOP", 2}});
    CRedPacketsDialog* d = openDialog();
    ASSERT_TRUE(heard(SignalEventType::WHOLE_INTERACT_SUBJECT_TARGET_USER_ACK));
    CPopupSelectWidget* popup = d->popup();
    QStringList rows;
    for (CSelectButton* row : popup->rows())
        rows << row->textLabel()->text() + QLatin1Char('|') + row->countLabel()->text();
    EXPECT_EQ(rows, (QStringList{"全部学生|30人", "答题准确率100%的学生|5人", "本题正确的学生|7人",
                                 "答题准确率超过80%的学生|6人", "|2人"}));
    EXPECT_TRUE(popup->rows().first()->isSelected());
    EXPECT_EQ(d->subject().subjectType, "WHOLE");
    EXPECT_EQ(child<QPushButton>(d, "subject_chooser")->text(), "30人");
    EXPECT_EQ(labelText(d, "subject_text"), "全部学生");
    EXPECT_EQ(popup->height(), 150);
    EXPECT_EQ(hubFreed(SignalEventType::WHOLE_INTERACT_SUBJECT_TARGET_USER_ACK), 1);
    EXPECT_TRUE(m_log->contains(QStringLiteral("unknown subject \"GROUP_TOP\"")));

    // The chooser opens the list 1 px under itself; a row click chooses and hides.
    auto* chooser = child<QPushButton>(d, "subject_chooser");
    d->onBtSelectTypeClicked();
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return popup->isVisible(); }));
    EXPECT_EQ(popup->pos(), chooser->mapToGlobal(QPoint(0, chooser->height() + 1)));
    QSignalSpy chosen(popup, &CPopupSelectWidget::sigRedPacketsSubjectChanged);
    popup->rows().at(2)->click();
    EXPECT_FALSE(popup->isVisible());
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(d->subject().subjectType, "EXAM_RECENT_CORRECT");
    EXPECT_EQ(d->moneyEdit()->text(), "7");
    EXPECT_EQ(labelText(d, "subject_text"), "本题正确的学生");
    for (int i = 0; i < popup->rows().size(); ++i)
        EXPECT_EQ(popup->rows().at(i)->isSelected(), i == 2) << i;
}

// No subject yet, or none at all: the chooser is blank, the list 60 high,
// every amount refused with "没有符合条件的学生".
TEST_F(RedPacketsSend, NoSubjects) {
    CRedPacketsDialog* d = offlineDialog();
    for (const char* when : {"before any answer", "after an empty list"}) {
        SCOPED_TRACE(when);
        EXPECT_EQ(child<QPushButton>(d, "subject_chooser")->text(), "");
        EXPECT_EQ(d->popup()->height(), 60);
        EXPECT_TRUE(d->popup()->rows().isEmpty());
        d->moneyEdit()->setText("3");
        d->onBtSendClicked();
        ASSERT_TRUE(d->amountTip());
        EXPECT_EQ(d->amountTip()->textLabel()->text(), "没有符合条件的学生");
        raiseOpening(3, 5, {});
    }
}

// Sends left and the maximum, read once: none left turns the line red and
// keeps the button off with its tip on hover; an amount tip follows the
// edit's focus and closes on a tab switch.
TEST_F(RedPacketsSend, TheLessonsState) {
    CRedPacketsDialog* d = offlineDialog();
    QPushButton* send = sendButton(d);
    auto* remaining = child<QLabel>(d, "remaining_label");
    struct Row {
        const char* when;
        std::function<void()> bring;
        bool enabled;
        bool tip;
        const char* text;
        bool red;
    } rows[] = {
        {"before any answer", [] {}, false, true, "你还可以发0次", false},
        {"none left", [] { raiseOpening(0, 5, {{"WHOLE", 30}}); }, false, true, "你还可以发0次", true},
        {"three left", [] { raiseOpening(3, 5, {{"WHOLE", 30}}); }, true, false, "你还可以发3次", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.when);
        r.bring();
        EXPECT_EQ(send->isEnabled(), r.enabled);
        EXPECT_EQ(remaining->text(), QString::fromUtf8(r.text));
        EXPECT_EQ(remaining->styleSheet().contains("#EF4F4C"), r.red);
        hover(send, true);
        EXPECT_EQ(d->sendLimitTip() && d->sendLimitTip()->isVisible(), r.tip);
        if (r.tip) EXPECT_EQ(d->sendLimitTip()->textLabel()->text(), "本课堂发红包次数已用完");
        hover(send, false);
        EXPECT_FALSE(d->sendLimitTip() && d->sendLimitTip()->isVisible());
    }
    // Failed state and subject answers: a toast each, the state kept.
    raise(SignalEventType::RED_PACKET_STATE_ACK, "state_down", -1);
    raise(SignalEventType::WHOLE_INTERACT_SUBJECT_TARGET_USER_ACK, "", -1);
    EXPECT_TRUE(toasts().contains("请求失败，请重新打开(state_down)")) << toasts().join(",").toStdString();
    EXPECT_TRUE(toasts().contains("请求失败，请重新打开"));
    EXPECT_EQ(d->remainingTimes(), 3);
    EXPECT_EQ(d->subject().spareNumber, 30);

    // The amount tip over the edit, its bottom on the edit's top; gone with
    // the focus and on the history tab.
    d->activateWindow();
    d->moneyEdit()->setText("200");
    d->onBtSendClicked();
    CTipsWidget* tip = d->amountTip();
    ASSERT_TRUE(tip && tip->isVisible());
    const QPoint edit = d->moneyEdit()->mapToGlobal(QPoint(d->moneyEdit()->width() / 2, 0));
    EXPECT_EQ(tip->geometry().bottom() + 1, edit.y());
    EXPECT_LE(std::abs(tip->geometry().center().x() - edit.x()), 1);
    child<QPushButton>(d, "history_tab")->click();
    EXPECT_FALSE(tip->isVisible());
    child<QPushButton>(d, "send_tab")->click();
    EXPECT_TRUE(child<QWidget>(d, "send_page")->isVisible());
    EXPECT_FALSE(child<QWidget>(d, "history_page")->isVisible());
}

// A send asks the server with the subject, the amount and the type; the
// success is announced once in the chat, toasted, tracked, and closes the
// dialog by its 2000 ms timer.
TEST_F(RedPacketsSend, ASentPacketIsAnnouncedOnce) {
    CRedPacketsDialog* d = readyDialog(3, 5, 30);
    CKtVoCore::instance()->m_loginInfo.selfUser.role = QStringLiteral("TEACHER");
    CKtVoCore::instance()->m_loginInfo.selfUser.roleName = QStringLiteral("主讲老师");
    answer("award_red_packet#1.9.0", ok(QJsonArray{1700000000123LL, 4242}));
    setType(d, "EQUALITY");
    d->moneyEdit()->setText("2");
    ChatSpy chat;
    const size_t mark = serverMark();
    sendButton(d)->click();
    EXPECT_FALSE(sendButton(d)->isEnabled());
    ASSERT_TRUE(heard(SignalEventType::AWARD_RED_PACKET_ACK));
    const QList<Sent> awards = awardsSince(mark);
    ASSERT_EQ(awards.size(), 1);
    EXPECT_EQ(awards.first().name, "award_red_packet#1.9.0");
    EXPECT_EQ(awards.first().body, (QJsonObject{{"redPacketSubject", "WHOLE"},
                                                {"coinAmount", 2},
                                                {"redPacketType", "EQUALITY"}}));
    const QList<QJsonObject> announced = chat.redPackets();
    ASSERT_EQ(announced.size(), 1);
    EXPECT_EQ(announced.first(), (QJsonObject{{"redPacketSubject", "WHOLE"},
                                              {"coinAmount", "2"},
                                              {"packetQuantity", "30"},
                                              {"seq", 4242},
                                              {"supplyRole", "TEACHER"},
                                              {"supplyRoleName", "主讲老师"},
                                              {"ts", "1700000000123"}}));
    // Indented, as the chat page gets it.
    EXPECT_TRUE(chat.spy->first().at(1).toString().contains("\n    \"coinAmount\": \"2\""));
    EXPECT_TRUE(KtVoTest::waitFor([&] { return chatPage()->withAction("RED_PACKET").size() == 1; }, 5000));
    EXPECT_TRUE(toasts().contains(" 红包发送成功 "));
    EXPECT_FALSE(child<QPushButton>(d, "history_tab")->isEnabled());
    EXPECT_FALSE(sendButton(d)->isEnabled());
    ASSERT_TRUE(d->closeTimer()->isActive());
    EXPECT_EQ(d->closeTimer()->interval(), 2000);
    EXPECT_TRUE(d->closeTimer()->isSingleShot());
    d->closeWindow();
    EXPECT_TRUE(KtVoTest::waitFor([&] { return m_dialog.isNull(); }, 5000));
}

// The tracking event of a success, with its kind.
TEST_F(RedPacketsSend, ASuccessIsTracked) {
    CRedPacketsDialog* d = readyDialog();
    answer("award_red_packet#1.9.0", ok(QJsonArray{1, 2}));
    clearTracked();
    sendButton(d)->click();
    ASSERT_TRUE(heard(SignalEventType::AWARD_RED_PACKET_ACK));
    const QList<Tracked> events = tracked();
    int found = 0;
    for (const Tracked& t : events)
        if (t.id == QLatin1String("rsrpack")) {
            ++found;
            EXPECT_EQ(t.kind, "0090");
        }
    EXPECT_EQ(found, 1);
}

// A refused send shows the refusal's own words, without the description,
// announces nothing and gives the button back.
TEST_F(RedPacketsSend, RefusalsAtTheServer) {
    CRedPacketsDialog* d = readyDialog();
    ChatSpy chat;
    int answers = 0;
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.description);
        answer("award_red_packet#1.9.0", refused(QLatin1String(r.description)));
        ASSERT_TRUE(sendButton(d)->isEnabled());
        sendButton(d)->click();
        EXPECT_FALSE(sendButton(d)->isEnabled());
        ASSERT_TRUE(heard(SignalEventType::AWARD_RED_PACKET_ACK, ++answers));
        EXPECT_TRUE(toasts().contains(QString::fromUtf8(r.shown))) << toasts().join(",").toStdString();
        for (const QString& t : toasts()) EXPECT_FALSE(t.contains(QLatin1String(r.description)));
        EXPECT_TRUE(sendButton(d)->isEnabled());
        EXPECT_TRUE(child<QPushButton>(d, "history_tab")->isEnabled());
        EXPECT_FALSE(d->closeTimer()->isActive());
    }
    EXPECT_TRUE(chat.redPackets().isEmpty());
}

// An award answer belongs to the window whose send is out: another open one
// ignores it, and a window gone before its answer is not touched.
TEST_F(RedPacketsSend, AnAwardAnswerReachesOnlyItsSender) {
    CRedPacketsDialog* sender = readyDialog();
    QPointer<CRedPacketsDialog> other = new CRedPacketsDialog(window());
    other->showMsgBox();
    ASSERT_TRUE(heard(SignalEventType::RED_PACKET_STATE_ACK, 2));
    ASSERT_TRUE(heard(SignalEventType::WHOLE_INTERACT_SUBJECT_TARGET_USER_ACK, 2));
    answer("award_red_packet#1.9.0", ok(QJsonArray{5, 6}));
    ChatSpy chat;
    sendButton(sender)->click();
    ASSERT_TRUE(heard(SignalEventType::AWARD_RED_PACKET_ACK));
    EXPECT_EQ(chat.redPackets().size(), 1);
    EXPECT_TRUE(sender->closeTimer()->isActive());
    EXPECT_FALSE(other->closeTimer()->isActive());
    EXPECT_TRUE(child<QPushButton>(other, "history_tab")->isEnabled());
    EXPECT_TRUE(sendButton(other)->isEnabled());

    // The other one sends and goes before its answer.
    answer("award_red_packet#1.9.0", ok(QJsonArray{7, 8}), 300);
    sendButton(other)->click();
    delete other.data();
    ASSERT_TRUE(heard(SignalEventType::AWARD_RED_PACKET_ACK, 2));
    EXPECT_EQ(chat.redPackets().size(), 1);
}

// The test mode answers its own requests 3000 ms later, each request still
// going out: the state "5" with no sends left and the four subjects, then a
// send's success.
TEST_F(RedPacketsSend, TestModeSamples) {
    connectedWindow();
    CKtVoCore::instance()->m_loginInfo.useConfigLoginForTest = true;
    const size_t mark = serverMark();
    CRedPacketsDialog* d = openDialog();
    EXPECT_EQ(d->pendingSamples(), 1);
    int armed = 0;
    for (QTimer* t : d->findChildren<QTimer*>())
        if (t->isActive() && t->interval() == 3000 && t->isSingleShot()) ++armed;
    EXPECT_EQ(armed, 1);
    d->onTestSampleTimeout();
    EXPECT_EQ(d->pendingSamples(), 0);
    EXPECT_EQ(d->remainingTimes(), 0);
    EXPECT_EQ(d->maxCoinPerStudent(), 5);
    QStringList rows;
    for (CSelectButton* row : d->popup()->rows())
        rows << row->textLabel()->text() + QLatin1Char('|') + row->countLabel()->text();
    EXPECT_EQ(rows, (QStringList{"全部学生|90人", "本题正确的学生|80人", "答题准确率100%的学生|80人",
                                 "答题准确率超过80%的学生|80人"}));
    EXPECT_EQ(d->moneyEdit()->text(), "90");
    ChatSpy chat;
    d->onBtSendClicked();
    EXPECT_EQ(d->pendingSamples(), 1);
    d->onTestSampleTimeout();
    ASSERT_EQ(chat.redPackets().size(), 1);
    EXPECT_EQ(chat.redPackets().first().value("seq"), 0);
    EXPECT_EQ(chat.redPackets().first().value("ts"), "0");
    EXPECT_TRUE(d->closeTimer()->isActive());
    // The requests went out as well.
    QStringList names;
    for (const Sent& s : sentSince(mark, QString())) names << s.name;
    EXPECT_TRUE(names.contains("red_packet_state"));
    EXPECT_TRUE(names.contains("whole_interact_subject_target_user"));
    EXPECT_TRUE(names.contains("award_red_packet#1.9.0"));
}

// Made over the classroom window as the tool panel makes it, the dialog asks
// for the state and the subjects at once.
TEST_F(RedPacketsSend, OpeningAsksTheStateAndTheSubjects) {
    connectedWindow();
    const size_t mark = serverMark();
    CRedPacketsDialog* d = new CRedPacketsDialog(window());
    m_dialog = d;
    EXPECT_EQ(d->parentWidget(), window());
    EXPECT_EQ(d->mainWidget()->size(), QSize(480, 400));
    EXPECT_TRUE(d->isMovable());
    EXPECT_FALSE(d->rightButton()->isVisibleTo(d));
    EXPECT_FALSE(d->leftButton()->isVisibleTo(d));
    EXPECT_EQ(d->closeButton()->pos(), QPoint(420, 15));
    QStringList names;
    for (const Sent& s : sentSince(mark, QString())) names << s.name;
    EXPECT_EQ(names, (QStringList{"red_packet_state", "whole_interact_subject_target_user"}));
    EXPECT_TRUE(child<QPushButton>(d, "send_tab")->isChecked());
    EXPECT_FALSE(child<QPushButton>(d, "history_tab")->isChecked());
}

// Closing deletes the dialog, once.
TEST_F(RedPacketsSend, ClosingDeletesTheDialog) {
    QPointer<CRedPacketsDialog> d = offlineDialog();
    ASSERT_TRUE(d);
    QSignalSpy destroyed(d.data(), &QObject::destroyed);
    d->closeWindow();
    EXPECT_TRUE(KtVoTest::waitFor([&] { return d.isNull(); }, 5000));
    EXPECT_EQ(destroyed.size(), 1);
}
