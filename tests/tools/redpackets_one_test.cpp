// The red packet to one student: where the pop-up opens, what may be typed
// and sent, what the server receives and what each answer shows; and the
// praise menu as the tile uses it.
#include "redpacketstest.h"

#include "ccamerahoverpraisearrowwidget.h"
#include "core/csocketcontrol.h"
#include "cpraiseitem.h"
#include "cspecificredpackets.h"
#include "elidedlabel.h"
#include "session/ktvocore.h"
#include "sioevents.h"
#include "toastlabel.h"
#include "widgettest.h"

#include <QApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <algorithm>
#include <iterator>
#include <vector>

using namespace ClassroomTest;
using namespace ToolsTest;

namespace {

class RedPacketToOne : public RedPacketsFixture {
protected:
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<CSpecificRedPackets*>(w)) delete p;
        RedPacketsFixture::TearDown();
    }
    // A pop-up over a connected teacher's window whose state answer came.
    CSpecificRedPackets* readyPopup(int sendsLeft = 3, int maximum = 60) {
        connectedWindow();
        answer("specific_red_packet_state",
               ok(QJsonObject{{"remainAwardQuantity", sendsLeft}, {"maxCoinAmount", maximum}}));
        CSpecificRedPackets* p = CSpecificRedPackets::showPopup(
            window(), QStringLiteral("s7"), QStringLiteral("奖励小明"), QPoint(100, 100), QRect());
        EXPECT_TRUE(heard(SignalEventType::SPECIFIC_RED_PACKET_STATE_ACK));
        return p;
    }
    // The toasts shown inside a pop-up, oldest first.
    static QStringList popupToasts(QWidget* popup) {
        QStringList out;
        for (QLabel* l : popup->findChildren<QLabel*>())
            if (dynamic_cast<CToastLabel*>(l)) out << l->text();
        return out;
    }
    static CToastLabel* lastToast(QWidget* popup) {
        CToastLabel* last = nullptr;
        for (QLabel* l : popup->findChildren<QLabel*>())
            if (auto* t = dynamic_cast<CToastLabel*>(l)) last = t;
        return last;
    }
    // The awards the server received from `mark` on, each its whole argument list.
    QList<QJsonArray> awardsSince(size_t mark) {
        const size_t marker = serverMark();
        CSocketControl::instance()->handsUp();
        EXPECT_TRUE(waitServerEvent("hands_up", marker));
        QList<QJsonArray> out;
        for (const KtVoTest::SioEvent& e : KtVoTest::sioEvents(syncedRecords(), mark)) {
            const QJsonArray a = e.array();
            if (a.at(0).toString() == QLatin1String("hands_up")) break;
            if (a.at(0).toString() == QLatin1String("award_specific_red_packet")) out << a;
        }
        return out;
    }
};

}  // namespace

// The pop-up opens at the point, to its left past the limit's right edge and
// above it past the bottom edge; an empty limit bounds nothing.
TEST_F(RedPacketToOne, OpensBesideThePointWithinTheLimit) {
    const QSize size(244, 160);
    const QRect limit(0, 0, 1000, 600);
    struct Row {
        const char* label;
        QPoint point;
        QRect limit;
        QPoint at;
    } rows[] = {
        {"inside", {100, 100}, limit, {100, 100}},
        {"right edge exactly", {755, 100}, limit, {755, 100}},
        {"past the right", {800, 100}, limit, {556, 100}},
        {"bottom edge exactly", {100, 439}, limit, {100, 439}},
        {"past the bottom", {100, 500}, limit, {100, 340}},
        {"both", {900, 550}, limit, {656, 390}},
        {"no limit", {5000, 5000}, QRect(), {5000, 5000}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        EXPECT_EQ(CSpecificRedPackets::popupPosition(r.point, size, r.limit), r.at);
    }
    makeWindow(Role::Teacher, Lesson::Small, false);
    CSpecificRedPackets* p = CSpecificRedPackets::showPopup(window(), "s1", "奖励小明",
                                                            QPoint(900, 550), limit);
    EXPECT_EQ(p->size(), size);
    EXPECT_EQ(p->pos(), QPoint(656, 390));
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(p->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_TRUE(p->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(p->nameLabel()->text(), QStringLiteral("奖励小明"));
    EXPECT_EQ(p->coinEdit()->placeholderText(), QStringLiteral("最多可发60星豆"));
    EXPECT_EQ(p->sendButton()->text(), QStringLiteral("发送"));
    EXPECT_FALSE(p->sendButton()->isEnabled());
    EXPECT_EQ(p->closeButton()->text(), QString(QChar(0xE70C)));
}

// Typing clamps to the maximum with a toast over the edit; 0 or nothing
// clears; the button goes with an amount and sends left; the server gets the
// student's id and the amount as two arguments.
TEST_F(RedPacketToOne, TypingClampsAndASendCarriesTheStudentAndAmount) {
    CSpecificRedPackets* p = readyPopup(3, 60);
    EXPECT_EQ(p->maxCoinAmount(), 60);
    EXPECT_EQ(p->remainAwardQuantity(), 3);
    p->coinEdit()->setText(QStringLiteral("75"));
    EXPECT_EQ(p->coinEdit()->text(), QStringLiteral("60"));
    EXPECT_TRUE(popupToasts(p).contains(QStringLiteral("发送数量不得超过60")));
    CToastLabel* toast = lastToast(p);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->y() + toast->height(), p->coinEdit()->mapTo(p, QPoint(0, 0)).y());
    EXPECT_TRUE(p->sendButton()->isEnabled());
    for (const char* text : {"0", "00", ""}) {
        SCOPED_TRACE(text);
        p->coinEdit()->setText(QStringLiteral("5"));
        p->coinEdit()->setText(QLatin1String(text));
        EXPECT_TRUE(p->coinEdit()->text().isEmpty());
        EXPECT_FALSE(p->sendButton()->isEnabled());
    }
    p->coinEdit()->setText(QStringLiteral("12"));
    const size_t mark = serverMark();
    p->sendButton()->click();
    EXPECT_FALSE(p->sendButton()->isEnabled());
    const QList<QJsonArray> awards = awardsSince(mark);
    ASSERT_EQ(awards.size(), 1);
    EXPECT_EQ(awards.first(), (QJsonArray{"award_specific_red_packet", "s7", 12}));
}

// No sends left: the button stays off and hovering it says so.
TEST_F(RedPacketToOne, NoSendsLeftKeepsTheButtonOff) {
    CSpecificRedPackets* p = readyPopup(0, 60);
    p->coinEdit()->setText(QStringLiteral("5"));
    EXPECT_FALSE(p->sendButton()->isEnabled());
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(p->sendButton(), &enter);
    EXPECT_TRUE(popupToasts(p).contains(QStringLiteral("本堂课发送红包次数已用完")));
    // A failed state answer keeps 60 and one send.
    raise(SignalEventType::SPECIFIC_RED_PACKET_STATE_ACK, "boom", -1);
    EXPECT_TRUE(popupToasts(p).contains(QStringLiteral("请求失败，请重新打开")));
    EXPECT_EQ(p->remainAwardQuantity(), 0);
}

// Each refusal shows its own text, without the description, and lets the
// user send again.
TEST_F(RedPacketToOne, RefusalsShowTheirTextAndAllowAnotherSend) {
    CSpecificRedPackets* p = readyPopup(3, 60);
    // The student has left: this pop-up's own refusal.
    std::vector<Refusal> rows(std::begin(kRefusals), std::end(kRefusals));
    rows.push_back({"user_offline", "发送失败，当前学生已离线"});
    ChatSpy chat;
    for (const Refusal& r : rows) {
        SCOPED_TRACE(r.description);
        answer("award_specific_red_packet", refused(QLatin1String(r.description)));
        const int before = heardCount(SignalEventType::AWARD_SPECIFIC_RED_PACKET_ACK);
        p->coinEdit()->setText(QStringLiteral("5"));
        p->sendButton()->click();
        ASSERT_TRUE(heard(SignalEventType::AWARD_SPECIFIC_RED_PACKET_ACK, before + 1));
        EXPECT_EQ(popupToasts(p).last(), QString::fromUtf8(r.shown));
        EXPECT_TRUE(p->sendButton()->isEnabled());
        EXPECT_FALSE(p->closeTimer()->isActive());
    }
    EXPECT_TRUE(chat.redPackets().isEmpty());
}

// A success is announced once with the student's name and "SPECIFY_USER",
// toasted, tracked, and closes the pop-up through its timer. A second
// pop-up hears the same answer and does nothing with it.
TEST_F(RedPacketToOne, ASuccessIsAnnouncedOnceAndClosesThePopup) {
    CSpecificRedPackets* p = readyPopup(3, 60);
    QPointer<CSpecificRedPackets> first(p);
    // Never shown: showing would take the first one's activation, and so close it.
    QPointer<CSpecificRedPackets> second = new CSpecificRedPackets(window());
    second->setUser(QStringLiteral("s8"), QStringLiteral("奖励小红"));
    CKtVoCore::instance()->m_loginInfo.selfUser.role = QStringLiteral("TEACHER");
    CKtVoCore::instance()->m_loginInfo.selfUser.roleName = QStringLiteral("主讲老师");
    answer("award_specific_red_packet", ok(QJsonArray{1700000000123LL, 4242}));
    clearTracked();
    ChatSpy chat;
    p->coinEdit()->setText(QStringLiteral("7"));
    p->sendButton()->click();
    ASSERT_TRUE(heard(SignalEventType::AWARD_SPECIFIC_RED_PACKET_ACK));
    const QList<QJsonObject> announced = chat.redPackets();
    ASSERT_EQ(announced.size(), 1);
    EXPECT_EQ(announced.first(), (QJsonObject{{"type", "RED_PACKET"},
                                              {"firstUsername", "奖励小明"},
                                              {"redPacketSubject", "SPECIFY_USER"},
                                              {"coinAmount", 7},
                                              {"seq", 4242},
                                              {"supplyRole", "TEACHER"},
                                              {"supplyRoleName", "主讲老师"},
                                              {"ts", "1700000000123"}}));
    EXPECT_TRUE(popupToasts(p).contains(QStringLiteral("红包发送成功")));
    EXPECT_TRUE(popupToasts(second).isEmpty());
    EXPECT_EQ(trackedCount(QStringLiteral("rsrpack")), 1);
    // Nor does another pop-up's state answer free the button.
    EXPECT_FALSE(p->sendButton()->isEnabled());
    raise(SignalEventType::SPECIFIC_RED_PACKET_STATE_ACK, QStringLiteral("60"), 3);
    EXPECT_FALSE(p->sendButton()->isEnabled());
    ASSERT_TRUE(p->closeTimer()->isActive());
    EXPECT_EQ(p->closeTimer()->interval(), 2000);
    EXPECT_TRUE(p->closeTimer()->isSingleShot());
    EXPECT_FALSE(second->closeTimer()->isActive());
    QMetaObject::invokeMethod(p->closeTimer(), "timeout", Qt::DirectConnection);
    EXPECT_TRUE(KtVoTest::waitFor([&] { return first.isNull(); }, 5000));
    EXPECT_FALSE(second.isNull());
}

// Losing its window's activation closes and deletes the pop-up; so does its
// close button.
TEST_F(RedPacketToOne, DeactivationClosesAndDeletes) {
    makeWindow(Role::Teacher, Lesson::Small, false);
    QPointer<CSpecificRedPackets> p =
        CSpecificRedPackets::showPopup(window(), "s1", "奖励小明", QPoint(10, 10), QRect());
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(p, &deactivate);
    EXPECT_TRUE(KtVoTest::waitFor([&] { return p.isNull(); }, 5000));
    p = CSpecificRedPackets::showPopup(window(), "s1", "奖励小明", QPoint(10, 10), QRect());
    p->closeButton()->click();
    EXPECT_TRUE(KtVoTest::waitFor([&] { return p.isNull(); }, 5000));
}

// The praise menu as the tile keeps it: gifts left to right, each a picture
// with its Chinese name, a choice leaves it open, a deactivation only hides
// it and it shows again; an unknown kind is blank; the dark fill.
TEST_F(RedPacketToOne, ThePraiseMenuStaysForTheTile) {
    makeWindow(Role::Teacher, Lesson::Small, false);
    CCameraHoverPraiseArrowWidget menu(window());
    EXPECT_EQ(menu.size(), QSize(202, 63));
    EXPECT_EQ(menu.arrowPosition(), CArrowWidget::TOP_CENTER);
    EXPECT_EQ(menu.fillColor(), QColor(69, 69, 69));
    const QStringList names{"大拇指", "小红花", "小皇冠", "棒棒糖"};
    const QStringList pictures{"imageThumb", "imageFlower", "imageCrown", "imageCandy"};
    ASSERT_EQ(menu.items().size(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(i);
        CPraiseItem* item = menu.items().at(i);
        EXPECT_EQ(item->caption()->text(), names.at(i));
        EXPECT_TRUE(item->giftButton()->text().isEmpty());
        const QString sheet = item->giftButton()->styleSheet();
        EXPECT_TRUE(sheet.contains(":res1/images1/praise/" + pictures.at(i) + ".png"))
            << sheet.toStdString();
    }
    EXPECT_FALSE(menu.testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_TRUE(menu.closeOnDeactivate());
    QSignalSpy praise(&menu, &CCameraHoverPraiseArrowWidget::sigPraise);
    menu.show();
    for (QPushButton* b : menu.giftButtons()) b->click();
    EXPECT_TRUE(menu.isVisible());
    QStringList keys;
    for (const QList<QVariant>& call : praise) keys << call.at(0).toString();
    EXPECT_EQ(keys, (QStringList{"THUMB_UP", "FLOWER", "CROWN", "CANDY"}));
    QList<int> xs;
    for (CPraiseItem* item : menu.items()) xs << item->x();
    EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end()));
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&menu, &deactivate);
    EXPECT_FALSE(menu.isVisible());
    menu.show();
    EXPECT_TRUE(menu.isVisible());
    const QImage painted = WidgetTest::painted(&menu);
    EXPECT_GT(WidgetTest::pixelsNear(painted, QRect(QPoint(0, 0), menu.size()), QColor(69, 69, 69), 2),
              202 * 63 / 4);

    CPraiseItem blank(nullptr, 5);
    EXPECT_TRUE(blank.giftKey().isEmpty());
    EXPECT_TRUE(blank.caption()->text().isEmpty());
    EXPECT_FALSE(blank.giftButton()->styleSheet().contains("image"));
}
