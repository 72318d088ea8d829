/*
 * Shows the lesson's red packets on the left and the first page of the picked packet's receivers
 * on the right. The constructor subscribes to the response hub and asks for the list; the list's
 * answer fills the left buttons and picks the first, and each pick asks for that packet's
 * receivers. The hub's answers reach other listeners too, so m_asks records the page requests made
 * here and other pages are passed over. Buttons and rows are kept and refilled by position from
 * one answer to the next.
 */
#include "credpacketshistorydialog.h"

#include "core/csocketcontrol.h"
#include "credpacketsuserwidget.h"
#include "csendredpacketsdialog.h"
#include "messagetip.h"
#include "records/ktuserinfo.h"
#include "records/rankrecords.h"
#include "redpacketrules.h"
#include "scrollwidget.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariant>

namespace {

constexpr int kLightHistoryWidth = 450;
constexpr int kLightHistoryHeight = 285;
constexpr int kLightHistoryRowGap = 10;

const char kLightHistoryTitleLook[] = "QLabel{font-weight:600;font-size:20px;color:#333333;}";
const char kLightHistoryLineLook[] = "QLabel{background-color:#EEEEEE;}";
const char kLightHistoryTextLook[] = "QLabel{font-weight:400;font-size:14px;color:#333333;}";

}  // namespace

CRedPacketsHistoryDialog::CRedPacketsHistoryDialog(QWidget* parent)
    : KtBaseMsgBox(kLightHistoryWidth, kLightHistoryHeight, parent, true, 0, false) {
    // The two buttons of the base box have no use here: a pick on the left is the only choice
    // offered.
    m_leftButton->hide();
    m_rightButton->hide();

    auto* title = new QLabel(QStringLiteral("红包历史记录"), m_mainWidget);
    title->setObjectName(QStringLiteral("history_title"));
    title->setGeometry(20, 10, 150, 28);
    title->setStyleSheet(QLatin1String(kLightHistoryTitleLook));
    auto* across = new QLabel(m_mainWidget);
    across->setGeometry(0, 50, kLightHistoryWidth, 1);
    across->setStyleSheet(QLatin1String(kLightHistoryLineLook));
    auto* down = new QLabel(m_mainWidget);
    down->setGeometry(180, 50, 1, kLightHistoryHeight - 50);
    down->setStyleSheet(QLatin1String(kLightHistoryLineLook));

    m_left = new CScrollWidget(m_mainWidget);
    m_left->setObjectName(QStringLiteral("history_packets"));
    m_left->setGeometry(0, 50, 180, kLightHistoryHeight - 50);
    m_left->m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_right = new CScrollWidget(m_mainWidget);
    m_right->setObjectName(QStringLiteral("history_receivers"));
    // Starts at x 181, right of the 1 px line at 180, which leaves 269 px of width. It is 5 px
    // shorter than the left side.
    m_right->setGeometry(181, 50, kLightHistoryWidth - 181, kLightHistoryHeight - 55);
    m_right->m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Connected before the request goes out, so its answer cannot be missed. Qt drops the
    // connection when either object is destroyed, so the dialog need not disconnect from the hub.
    connect(CRedPacketsResponseHub::instance(), &CRedPacketsResponseHub::sigRedPacketsResponse,
            this, &CRedPacketsHistoryDialog::onRedPacketsResponse);
    CSocketControl::instance()->red_packet_list();
}

CRedPacketsHistoryDialog::~CRedPacketsHistoryDialog() = default;

// The code is tested before m_asks.take, and && stops there, so answers of other kinds leave the
// recorded asks alone. Codes other than these two are ignored.
void CRedPacketsHistoryDialog::onRedPacketsResponse(SignalEventType code, QString text, int value,
                                                    RedPacketsPayload payload) {
    // The lesson's list is the same whoever asked; a page is of the packet
    // its asker chose, so only pages this dialog asked are shown here.
    if (code == SignalEventType::RED_PACKET_LIST_ACK)
        onListAnswer(code, text, value, payload);
    else if (code == SignalEventType::RED_PACKET_INFO_ACK && m_asks.take(code))
        onPageAnswer(code, text, value, payload);
}

// The tip is made at the first failure and reused while it exists, so its settings are made once
// and only the text and description change per call.
void CRedPacketsHistoryDialog::showErrorTip(const QString& text, const QString& description) {
    if (!m_errorTip) {
        m_errorTip = new CMessageTip(this, CMessageTip::WRONG);
        m_errorTip->setObjectName(QStringLiteral("history_error_tip"));
        m_errorTip->setCloseOnTimeout(false);
        m_errorTip->setTopOffset(30);
    }
    m_errorTip->showTip(text, m_mainWidget, true, CMessageTip::WRONG, description);
}

void CRedPacketsHistoryDialog::onListAnswer(SignalEventType code, const QString& text, int value,
                                            const RedPacketsPayload& payload) {
    // -1 is the only failure: the low word of a seq past 2^31 can be negative.
    if (value == -1) {
        showErrorTip(QStringLiteral("请求失败，请重新打开"), text);
        return;
    }
    // Points into the payload, or is null when there is nothing to read as a list; in that case
    // the packets already shown stay.
    const auto* received = CRedPacketsResponseHub::payloadAs<QList<RedPacketsInfo>>(code, payload);
    if (!received) {
        RedPacketRules::logBadField(code, "data", QStringLiteral("is missing; nothing changes"));
        return;
    }
    const QList<RedPacketsInfo> packets = RedPacketRules::capped(code, "data", *received, "packets");
    QWidget* column = m_left->m_contentWidget;
    if (packets.isEmpty()) {
        if (!m_emptyLabel) {
            // On the box, not the column: the column's layout would move it.
            m_emptyLabel = new QLabel(QStringLiteral("本堂课你还未发红包"), m_mainWidget);
            m_emptyLabel->setObjectName(QStringLiteral("history_no_packet"));
            m_emptyLabel->setGeometry(10, 60, 150, 20);
            m_emptyLabel->setStyleSheet(QLatin1String(kLightHistoryTextLook));
        }
        m_emptyLabel->show();
        // Hidden, not deleted: the next list that has packets refills them.
        for (QPushButton* b : m_packetButtons) b->hide();
        column->setFixedHeight(0);
        return;
    }
    if (m_emptyLabel) m_emptyLabel->hide();
    // Made with the first list that has packets. Later lists must not connect again, or one click
    // would send several requests.
    if (!m_group) {
        m_group = new QButtonGroup(this);
        m_group->setExclusive(true);
        connect(m_group, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
                &CRedPacketsHistoryDialog::onButtonClicked);
    }
    for (int i = 0; i < packets.size(); ++i) {
        const RedPacketsInfo& packet = packets.at(i);
        QPushButton* button = nullptr;
        if (i < m_packetButtons.size()) {
            button = m_packetButtons.at(i);
        } else {
            button = new QPushButton(column);
            button->setObjectName(QStringLiteral("history_packet_%1").arg(i));
            // Each button is 36 px high with a 10 px gap: the third is at y 102, and three packets
            // make the column 148 px high.
            button->setGeometry(20, 10 + 46 * i, 140, 36);
            button->setCheckable(true);
            button->setFocusPolicy(Qt::NoFocus);
            button->setCursor(Qt::PointingHandCursor);
            button->setStyleSheet(QLatin1String(CSendRedPacketsDialog::kChoiceLook));
            m_group->addButton(button);
            m_packetButtons.append(button);
        }
        if (packet.ts <= 0)
            RedPacketRules::logBadField(code, "ts",
                                        QStringLiteral("of packet %1 is %2; shown as --:--")
                                            .arg(packet.seq)
                                            .arg(packet.ts));
        // The id travels on the button as a 64-bit value under this property name; onButtonClicked
        // reads it back by the same name, so the two must change together.
        button->setProperty("red_packets_seq", QVariant::fromValue<qint64>(packet.seq));
        button->setText(RedPacketRules::timeText(packet.ts) + QStringLiteral(" 的红包"));
        button->show();
    }
    for (int i = packets.size(); i < m_packetButtons.size(); ++i) m_packetButtons.at(i)->hide();
    column->setFixedHeight(10 + 46 * packets.size());
    // The list is not empty here, thanks to the early return above, so there is at least one
    // button to take.
    QPushButton* first = m_packetButtons.first();
    first->setChecked(true);
    // setChecked alone does not emit the group's buttonClicked, so the first packet's receivers
    // are asked for by a direct call.
    onButtonClicked(first);
}

void CRedPacketsHistoryDialog::onButtonClicked(QAbstractButton* button) {
    if (!button) return;
    // Recorded before the request, because onRedPacketsResponse drops a page that has no recorded
    // ask.
    m_asks.ask(SignalEventType::RED_PACKET_INFO_ACK);
    CSocketControl::instance()->red_packet_info(button->property("red_packets_seq").toLongLong(), 1);
    // Keeps the receivers of the former packet from standing beside the newly picked one. Only
    // onPageAnswer shows the right side again, and only for a readable answer, so after a failure
    // it stays hidden.
    m_right->hide();
}

void CRedPacketsHistoryDialog::onPageAnswer(SignalEventType code, const QString& text, int value,
                                            const RedPacketsPayload& payload) {
    if (value == -1) {
        showErrorTip(QStringLiteral("请求失败"), text);
        return;
    }
    const auto* received = CRedPacketsResponseHub::payloadAs<RedPacketResultsPage>(code, payload);
    if (!received) {
        RedPacketRules::logBadField(code, "data", QStringLiteral("is missing; nothing changes"));
        return;
    }
    const QList<RedPacketResults> results =
        RedPacketRules::capped(code, "redPacketResults", received->results, "rows");
    QWidget* column = m_right->m_contentWidget;
    if (!m_receiversTitle) {
        m_receiversTitle = new QLabel(column);
        m_receiversTitle->setObjectName(QStringLiteral("history_receivers_title"));
        m_receiversTitle->setGeometry(10, 10, 150, 20);
        m_receiversTitle->setStyleSheet(QLatin1String(kLightHistoryTextLook));
    }
    // The one label serves as heading and as the notice for a packet without receivers; in the
    // latter case no rows follow and the column is 40 px high.
    m_receiversTitle->setText(results.isEmpty() ? QStringLiteral("暂无人领取红包")
                                                : QStringLiteral("红包领取情况:"));
    // Rows begin at y 40, below the title that ends at 30. Each further one is placed by the real
    // height of the row before it: with rows 30 px high they would stand at 40, 80 and 120.
    int y = 40;
    for (int i = 0; i < results.size(); ++i) {
        const RedPacketResults& result = results.at(i);
        if (result.username.isEmpty())
            RedPacketRules::logBadField(code, "username",
                                        QStringLiteral("of row %1 is empty; shown empty").arg(i));
        // The page knows names and coins only: no id, no avatar.
        KtUserInfo user;
        user.name = result.username;
        user.coinCount = result.grabCoin;
        CRedPacketsUserWidget* row = nullptr;
        if (i < m_userRows.size()) {
            row = m_userRows.at(i);
            row->setUserInfo(user);
        } else {
            row = new CRedPacketsUserWidget(user, column);
            m_userRows.append(row);
        }
        // Reused rows are moved as well, since a row above may have changed its height.
        row->move(10, y);
        row->show();
        y += row->height() + kLightHistoryRowGap;
    }
    for (int i = results.size(); i < m_userRows.size(); ++i) m_userRows.at(i)->hide();
    // y already includes the gap after the last row, which leaves a 10 px margin at the bottom.
    column->setFixedHeight(y);
    m_right->show();
    // The scroll area outlives the picks, so the offset left from a longer list is reset.
    m_right->m_scrollArea->verticalScrollBar()->setValue(0);
}
