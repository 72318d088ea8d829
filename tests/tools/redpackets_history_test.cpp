// The red packets dialog's history page: the lesson's packets as time
// buttons, one page of a packet's receivers with its totals and pager, rows
// reused, the empty and failed answers and the test mode's pages.
#include "redpacketstest.h"

#include "chistoryleftbutton.h"
#include "credpacketsresultitem.h"
#include "redpacketrules.h"
#include "scrollwidget.h"
#include "session/ktvocore.h"
#include "tipswidget.h"
#include "widgettest.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

using namespace ClassroomTest;
using namespace ToolsTest;

namespace {

constexpr qint64 kAt = 1700000000000;  // a send time; its minutes are the zone's

QJsonObject packet(qint64 seq, qint64 ts, const char* type) {
    return {{"seq", seq}, {"ts", ts}, {"redPacketType", type}};
}

QJsonObject receiver(const QString& name, qint64 ts, int coins, bool best) {
    return {{"username", name}, {"grabTS", ts}, {"grabCoin", coins}, {"bestLuck", best}};
}

QJsonObject pageData(int pageNum, int totalPage, const QJsonArray& rows, int grabbed = 3,
                     int awarded = 5, int grabbedCoins = 9, int awardedCoins = 15) {
    return {{"grabStuCount", grabbed},        {"awardStuCount", awarded},
            {"grabCoinAmount", grabbedCoins}, {"awardCoinAmount", awardedCoins},
            {"pageNum", pageNum},             {"totalPage", totalPage},
            {"redPacketResults", rows}};
}

class RedPacketsHistory : public RedPacketsFixture {
protected:
    // The history page open, its list asked.
    CRedPacketsDialog* historyDialog(bool connected) {
        if (connected)
            connectedWindow();
        else
            makeWindow(Role::Teacher, Lesson::Small, false);
        CRedPacketsDialog* d = openDialog();
        child<QPushButton>(d, "history_tab")->click();
        return d;
    }
    QList<Sent> pagesAsked(size_t mark) { return sentSince(mark, QStringLiteral("red_packet_result_page")); }
    static QWidget* part(CRedPacketsDialog* d, const char* name) { return child<QWidget>(d, name); }
    static bool shown(CRedPacketsDialog* d, const char* name) {
        QWidget* w = part(d, name);
        return w && w->isVisibleTo(d);
    }
    static QStringList visibleRows(CRedPacketsDialog* d) {
        QStringList out;
        for (CRedPacketsResultItem* item : d->resultItems())
            if (item->isVisibleTo(d))
                out << item->nameLabel()->text() + QLatin1Char('|') + item->timeLabel()->text() +
                           QLatin1Char('|') + item->coinLabel()->text();
        return out;
    }
};

}  // namespace

// Five packets, the second ordinary: five time buttons with the luck mark
// but on the second, the first chosen and its page 1 asked; a packet id past
// 2^40 reaches the server whole; a second, shorter list hides the rest.
TEST_F(RedPacketsHistory, PacketsAndTheirFirstPage) {
    const qint64 big = (qint64(1) << 40) + 7;
    answer("red_packet_list",
           ok(QJsonArray{packet(11, kAt, "RANDOM"), packet(big, kAt + 60000, "EQUALITY"),
                         packet(13, kAt + 120000, "RANDOM"), packet(14, kAt + 180000, "RANDOM"),
                         packet(15, kAt + 240000, "RANDOM")}));
    answer("red_packet_result_page",
           ok(pageData(1, 1, QJsonArray{receiver("小明", kAt, 3, true)})));
    connectedWindow();
    const size_t mark = serverMark();
    CRedPacketsDialog* d = openDialog();
    child<QPushButton>(d, "history_tab")->click();
    EXPECT_TRUE(shown(d, "history_page"));
    EXPECT_FALSE(shown(d, "send_page"));
    EXPECT_TRUE(shown(d, "loading_cover"));
    ASSERT_TRUE(heard(SignalEventType::RED_PACKET_LIST_ACK));
    ASSERT_EQ(d->leftButtons().size(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        CHistoryLeftButton* b = d->leftButtons().at(i);
        EXPECT_TRUE(b->isVisibleTo(d));
        EXPECT_EQ(b->text(), RedPacketRules::timeText(kAt + i * 60000));
        EXPECT_EQ(b->text().size(), 5);
        EXPECT_EQ(b->luckMark()->isVisibleTo(b), i != 1);
        EXPECT_EQ(b->isChecked(), i == 0);
        EXPECT_EQ(b->pos(), QPoint(15, 10 + 34 * i));
    }
    ASSERT_TRUE(heard(SignalEventType::RED_PACKET_INFO_ACK));
    EXPECT_FALSE(shown(d, "loading_cover"));
    EXPECT_EQ(visibleRows(d), QStringList{"小明|" + RedPacketRules::timeText(kAt) + "|3"});
    EXPECT_FALSE(shown(d, "pager_bar"));

    // The ordinary one with its 64-bit id.
    d->leftButtons().at(1)->click();
    EXPECT_EQ(d->openPacketSeq(), big);
    ASSERT_TRUE(heard(SignalEventType::RED_PACKET_INFO_ACK, 2));
    const QList<Sent> pages = pagesAsked(mark);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages.at(0).body, (QJsonObject{{"seq", 11}, {"pageNum", 1}}));
    EXPECT_EQ(pages.at(1).body.value("seq").toDouble(), double(big));
    EXPECT_EQ(pages.at(1).body.value("pageNum"), 1);

    // Back with two packets: three buttons hidden, not deleted.
    QList<QPointer<CHistoryLeftButton>> kept;
    for (CHistoryLeftButton* b : d->leftButtons()) kept << b;
    answer("red_packet_list", ok(QJsonArray{packet(21, kAt, "RANDOM"), packet(22, kAt, "RANDOM")}));
    const size_t again = serverMark();
    child<QPushButton>(d, "send_tab")->click();
    child<QPushButton>(d, "history_tab")->click();
    ASSERT_TRUE(heard(SignalEventType::RED_PACKET_LIST_ACK, 2));
    ASSERT_EQ(d->leftButtons().size(), 5);
    for (int i = 0; i < 5; ++i) {
        ASSERT_FALSE(kept.at(i).isNull()) << i;
        EXPECT_EQ(kept.at(i)->isVisibleTo(d), i < 2) << i;
    }
    auto* column = child<CScrollWidget>(d, "left_column");
    EXPECT_EQ(column->m_contentWidget->height(), 78);
    ASSERT_TRUE(heard(SignalEventType::RED_PACKET_INFO_ACK, 3));
    const QList<Sent> reopened = pagesAsked(again);
    ASSERT_EQ(reopened.size(), 1);
    EXPECT_EQ(reopened.first().body, (QJsonObject{{"seq", 21}, {"pageNum", 1}}));
    // Every list and page the hub handed on was freed, once.
    EXPECT_EQ(hubFreed(SignalEventType::RED_PACKET_LIST_ACK), 2);
    EXPECT_EQ(hubFreed(SignalEventType::RED_PACKET_INFO_ACK), 3);
}

// The totals, the page label and the pager by page; the pager's buttons ask
// for the next or previous page of the open packet.
TEST_F(RedPacketsHistory, PagesAndThePager) {
    CRedPacketsDialog* d = historyDialog(true);
    const size_t opened = serverMark();
    raise(SignalEventType::RED_PACKET_LIST_ACK, QString(), 0, newPackets(1, kAt));
    // The first page's ask is at the server before the pager's are counted.
    ASSERT_TRUE(waitServerEvent("red_packet_result_page", opened));
    struct Row {
        int page, total;
        bool pager, prev, next;
        const char* label;
    } rows[] = {
        {1, 1, false, false, false, "1/1页"}, {1, 2, true, false, true, "1/2页"},
        {1, 3, true, false, true, "1/3页"},   {2, 3, true, true, true, "2/3页"},
        {3, 3, true, true, false, "3/3页"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        raise(SignalEventType::RED_PACKET_INFO_ACK, QString(), 0, newPage(r.page, r.total, 4, kAt));
        EXPECT_EQ(shown(d, "pager_bar"), r.pager);
        EXPECT_EQ(labelText(d, "page_label"), QString::fromUtf8(r.label));
        if (!r.pager) continue;
        EXPECT_EQ(child<QPushButton>(d, "prev_page")->isEnabled(), r.prev);
        EXPECT_EQ(child<QPushButton>(d, "next_page")->isEnabled(), r.next);
    }
    EXPECT_TRUE(labelText(d, "receivers_label").contains(">2</span>/4人"));
    EXPECT_TRUE(labelText(d, "coins_label").contains("领取金额"));

    raise(SignalEventType::RED_PACKET_INFO_ACK, QString(), 0, newPage(2, 3, 4, kAt));
    const size_t mark = serverMark();
    child<QPushButton>(d, "next_page")->click();
    EXPECT_TRUE(shown(d, "loading_cover"));
    child<QPushButton>(d, "prev_page")->click();
    // Called straight on the last and the first page, the slots stay inside.
    raise(SignalEventType::RED_PACKET_INFO_ACK, QString(), 0, newPage(3, 3, 4, kAt));
    d->onBtNextPageClicked();
    raise(SignalEventType::RED_PACKET_INFO_ACK, QString(), 0, newPage(1, 3, 4, kAt));
    d->onBtPrePageClicked();
    const QList<Sent> asked = pagesAsked(mark);
    ASSERT_EQ(asked.size(), 4);
    EXPECT_EQ(asked.at(0).body, (QJsonObject{{"seq", 100}, {"pageNum", 3}}));
    EXPECT_EQ(asked.at(1).body, (QJsonObject{{"seq", 100}, {"pageNum", 1}}));
    EXPECT_EQ(asked.at(2).body, (QJsonObject{{"seq", 100}, {"pageNum", 3}}));
    EXPECT_EQ(asked.at(3).body, (QJsonObject{{"seq", 100}, {"pageNum", 1}}));
}

// Rows: the name elided to its 90 px, the best-luck mark just after it with
// "手气最佳" over it on hover; a shorter page hides the rest, kept.
TEST_F(RedPacketsHistory, ReceiverRows) {
    CRedPacketsDialog* d = historyDialog(false);
    raise(SignalEventType::RED_PACKET_LIST_ACK, QString(), 0, newPackets(1, kAt));
    RedPacketResultsPage* page = newPage(1, 1, 6, kAt);
    page->results[0].username = QStringLiteral("一个名字非常非常长的学生同学");
    page->results[0].bestLuck = true;
    raise(SignalEventType::RED_PACKET_INFO_ACK, QString(), 0, page);
    ASSERT_EQ(d->resultItems().size(), 6);
    CRedPacketsResultItem* first = d->resultItems().first();
    const QString name = first->nameLabel()->text();
    EXPECT_TRUE(name.endsWith(QChar(0x2026))) << name.toStdString();
    QFont font = first->nameLabel()->font();
    font.setPixelSize(12);
    const int width = QFontMetrics(font).horizontalAdvance(name);
    EXPECT_LE(width, 90);
    QLabel* mark = first->bestLuckMark();
    ASSERT_TRUE(mark && mark->isVisibleTo(first));
    EXPECT_EQ(mark->geometry(), QRect(10 + (90 - width) / 2 + width + 2, 7, 14, 14));
    EXPECT_EQ(d->resultItems().at(1)->bestLuckMark(), nullptr);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(d->resultItems().at(i)->pos(), QPoint(0, 28 * i));

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(mark, &enter);
    CTipsWidget* tip = first->bestLuckTip();
    ASSERT_TRUE(tip && tip->isVisible());
    EXPECT_EQ(tip->textLabel()->text(), "手气最佳");
    EXPECT_EQ(tip->geometry().bottom() + 1, mark->mapToGlobal(QPoint(0, 0)).y());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(mark, &leave);
    EXPECT_FALSE(tip->isVisible());

    QList<QPointer<CRedPacketsResultItem>> kept;
    for (CRedPacketsResultItem* item : d->resultItems()) kept << item;
    raise(SignalEventType::RED_PACKET_INFO_ACK, QString(), 0, newPage(1, 1, 2, kAt));
    EXPECT_EQ(visibleRows(d), (QStringList{"学生1|" + RedPacketRules::timeText(kAt) + "|1",
                                           "学生2|" + RedPacketRules::timeText(kAt + 60000) + "|2"}));
    for (const auto& item : kept) EXPECT_FALSE(item.isNull());
    EXPECT_FALSE(first->bestLuckMark()->isVisibleTo(first));
    EXPECT_EQ(child<CScrollWidget>(d, "receivers_list")->m_contentWidget->height(), 56);
}

// Nothing sent yet, nobody grabbed, failed answers, and answers that come
// before the page exists.
TEST_F(RedPacketsHistory, EmptyAndFailedAnswers) {
    makeWindow(Role::Teacher, Lesson::Small, false);
    CRedPacketsDialog* d = openDialog();
    raise(SignalEventType::RED_PACKET_LIST_ACK, QString(), 0, newPackets(2, kAt));
    raise(SignalEventType::RED_PACKET_INFO_ACK, QString(), 0, newPage(1, 1, 2, kAt));
    EXPECT_EQ(part(d, "history_page"), nullptr);
    EXPECT_TRUE(d->leftButtons().isEmpty());

    child<QPushButton>(d, "history_tab")->click();
    raise(SignalEventType::RED_PACKET_LIST_ACK, QString(), 0, new QList<RedPacketsInfo>());
    EXPECT_TRUE(shown(d, "no_record"));
    EXPECT_FALSE(shown(d, "history_content"));
    EXPECT_EQ(labelText(part(d, "no_record"), "nodata_text"), "暂无红包记录");

    raise(SignalEventType::RED_PACKET_LIST_ACK, QString(), 0, newPackets(1, kAt));
    raise(SignalEventType::RED_PACKET_INFO_ACK, QString(), 0, newPage(1, 1, 0, kAt));
    EXPECT_TRUE(shown(d, "no_receiver"));
    EXPECT_FALSE(shown(d, "right_content"));
    EXPECT_EQ(labelText(part(d, "no_receiver"), "nodata_text"), "暂无领取记录");

    struct Row {
        SignalEventType code;
        const char* description;
        const char* toast;
    } rows[] = {
        {SignalEventType::RED_PACKET_LIST_ACK, "list_down", "请求失败，请重新打开(list_down)"},
        {SignalEventType::RED_PACKET_LIST_ACK, "", "请求失败，请重新打开"},
        {SignalEventType::RED_PACKET_INFO_ACK, "page_down", "请求失败(page_down)"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.toast);
        part(d, "loading_cover")->show();
        raise(r.code, QLatin1String(r.description), -1);
        EXPECT_FALSE(shown(d, "loading_cover"));
        EXPECT_TRUE(toasts().contains(QString::fromUtf8(r.toast))) << toasts().join(",").toStdString();
        EXPECT_TRUE(shown(d, "no_receiver"));
    }
}

// The test mode: five lucky packets of seq 1, a first page of six with the
// totals 1000, then three-row pages one up or down, every row "dfadfadf".
TEST_F(RedPacketsHistory, TestModeSamples) {
    makeWindow(Role::Teacher, Lesson::Small, false);
    CKtVoCore::instance()->m_loginInfo.useConfigLoginForTest = true;
    CRedPacketsDialog* d = openDialog();
    d->onTestSampleTimeout();
    child<QPushButton>(d, "history_tab")->click();
    EXPECT_EQ(d->pendingSamples(), 1);
    d->onTestSampleTimeout();
    ASSERT_EQ(d->leftButtons().size(), 5);
    for (CHistoryLeftButton* b : d->leftButtons()) {
        EXPECT_EQ(b->property(CHistoryLeftButton::kSeqProperty).toLongLong(), 1);
        EXPECT_TRUE(b->luckMark()->isVisibleTo(b));
    }
    EXPECT_EQ(d->pendingSamples(), 1);
    d->onTestSampleTimeout();
    EXPECT_EQ(visibleRows(d).size(), 6);
    EXPECT_EQ(labelText(d, "page_label"), "1/3页");
    EXPECT_TRUE(labelText(d, "receivers_label").contains(">1000</span>/1000人"));
    EXPECT_TRUE(labelText(d, "coins_label").contains(">1000</span>/1000星豆"));
    for (CRedPacketsResultItem* item : d->resultItems()) {
        EXPECT_EQ(item->nameLabel()->text(), "dfadfadf");
        EXPECT_EQ(item->coinLabel()->text(), "2");
        EXPECT_TRUE(item->bestLuckMark() && item->bestLuckMark()->isVisibleTo(item));
    }
    // The sample is the page beside the current one, also where the request
    // stops at the last page (the buttons are disabled there; the slot is
    // called straight).
    struct Row {
        const char* button;  // null: the next page's slot called straight
        const char* label;
    } rows[] = {{"next_page", "2/3页"}, {"next_page", "3/3页"}, {nullptr, "4/3页"},
                {"prev_page", "3/3页"}, {"prev_page", "2/3页"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        if (r.button)
            child<QPushButton>(d, r.button)->click();
        else
            d->onBtNextPageClicked();
        EXPECT_EQ(d->pendingSamples(), 1);
        d->onTestSampleTimeout();
        EXPECT_EQ(labelText(d, "page_label"), QString::fromUtf8(r.label));
        EXPECT_EQ(visibleRows(d).size(), 3);
        EXPECT_TRUE(labelText(d, "receivers_label").contains(">0</span>/0人"));
    }
}
