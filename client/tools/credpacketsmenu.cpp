/*
 * Builds the two-entry pop-up and decides what its history entry does. The constructor asks for
 * the lesson's packet list, and the answer comes back through the hub to onRedPacketsResponse,
 * which does no more than note that the list is empty. That one flag steers both the hover bubble
 * in eventFilter and the click in onBtHistoryClicked. Until an empty list has been heard, a click
 * opens the history dialog. Opening it ends the menu's interest in further answers.
 */
#include "credpacketsmenu.h"

#include "cnodataarrowwidget.h"
#include "core/csocketcontrol.h"
#include "credpacketshistorydialog.h"
#include "csendredpacketsdialog.h"
#include "records/rankrecords.h"
#include "session/ktvocore.h"
#include "toastmessage.h"
#include "trackreporter.h"

#include <QEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char kMenuSendLook[] =
    "QPushButton{border-style:solid;border-top-left-radius:4px;border-top-right-radius:4px;"
    "background-color:transparent;font-size:14px;color:rgb(138,139,142);}"
    "QPushButton:hover{color:#B40000;}";
const char kMenuHistoryLook[] =
    "QPushButton{border-style:solid;border-bottom-left-radius:4px;border-bottom-right-radius:4px;"
    "background-color:transparent;font-size:14px;color:rgb(138,139,142);}"
    "QPushButton:hover{color:#B40000;}";

QPushButton* makeMenuEntry(QWidget* parent, const QString& text, const char* name, const char* look) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(100, 40);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QLatin1String(look));
    return button;
}

}  // namespace

// With historyHidden the history button is still created and wired, so m_historyButton is never
// null for the event filter or the bubble's placing.
CRedPacketsMenu::CRedPacketsMenu(bool historyHidden, QWidget* parent) : CBasePopupWidget(parent) {
    auto* layout = new QVBoxLayout(m_mainWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_sendButton = makeMenuEntry(m_mainWidget, QStringLiteral("发红包"), "menu_send", kMenuSendLook);
    m_historyButton = makeMenuEntry(m_mainWidget, QStringLiteral("红包历史"), "menu_history", kMenuHistoryLook);
    m_historyButton->installEventFilter(this);
    layout->addWidget(m_sendButton);
    layout->addWidget(m_historyButton);
    if (historyHidden) m_historyButton->hide();
    connect(m_sendButton, &QPushButton::clicked, this, &CRedPacketsMenu::onBtSendClicked);
    connect(m_historyButton, &QPushButton::clicked, this, &CRedPacketsMenu::onBtHistoryClicked);
    // Connected before the list is asked for, so no answer can come ahead of the slot.
    connect(CRedPacketsResponseHub::instance(), &CRedPacketsResponseHub::sigRedPacketsResponse,
            this, &CRedPacketsMenu::onRedPacketsResponse);
    CSocketControl::instance()->red_packet_list();
}

CRedPacketsMenu::~CRedPacketsMenu() = default;

// Dialogs take this window as parent rather than the menu, because the menu closes right after
// opening them.
QWidget* CRedPacketsMenu::host() const {
    return parentWidget() ? parentWidget()->window() : nullptr;
}

void CRedPacketsMenu::onRedPacketsResponse(SignalEventType code, QString text, int value,
                                           RedPacketsPayload payload) {
    Q_UNUSED(text);
    if (code != SignalEventType::RED_PACKET_LIST_ACK || m_historyOpened) return;
    // The lesson's list, whoever asked; the hub frees it, only whether it is
    // empty matters here.
    const auto* packets = CRedPacketsResponseHub::payloadAs<QList<RedPacketsInfo>>(code, payload);
    // A failed answer (-1) or one without a list leaves the flag alone: not knowing counts as
    // having history.
    if (value != -1 && packets && packets->isEmpty()) m_noHistory = true;
}

bool CRedPacketsMenu::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_historyButton) {
        if (event->type() == QEvent::Enter && m_noHistory) {
            if (!m_noData) {
                m_noData = new CNoDataArrowWidget(this);
                m_noData->setObjectName(QStringLiteral("menu_no_history"));
            }
            // Global coordinates: the bubble ends 5 px left of the button and is centred on its
            // height. With the button at (500, 300) and a bubble of 120 x 30, it goes to x = 500 -
            // 5 - 120 = 375 and y = 300 + (40 - 30) / 2 = 305.
            const QPoint at = m_historyButton->mapToGlobal(QPoint(0, 0));
            m_noData->move(at.x() - 5 - m_noData->width(),
                           at.y() + (m_historyButton->height() - m_noData->height()) / 2);
            m_noData->show();
        } else if (event->type() == QEvent::Leave && m_noData) {
            m_noData->hide();
        }
    }
    return CBasePopupWidget::eventFilter(watched, event);
}

void CRedPacketsMenu::onBtSendClicked() {
    auto* dialog = new CSendRedPacketsDialog(host());
    dialog->showMsgBox();
    close();
    CTrackReporter::instance()->track(QStringLiteral("rrpack"), QStringLiteral("0090"));
}

void CRedPacketsMenu::onBtHistoryClicked() {
    const QString event = CKtVoCore::instance()->isSelfStudent() ? QStringLiteral("rrstuph")
                                                                 : QStringLiteral("rrphistory");
    // The toast path returns early, so the menu stays open and keeps listening.
    if (m_noHistory) {
        CToastMessage::showToast(QStringLiteral("暂无红包历史记录"), CToastMessage::NOTICE, host(), 3000);
        CTrackReporter::instance()->track(event, QStringLiteral("0090"));
        return;
    }
    // The history dialog reads the same list answers from the hub; from here on they are no longer
    // the menu's concern.
    m_historyOpened = true;
    disconnect(CRedPacketsResponseHub::instance(), &CRedPacketsResponseHub::sigRedPacketsResponse,
               this, &CRedPacketsMenu::onRedPacketsResponse);
    auto* dialog = new CRedPacketsHistoryDialog(host());
    dialog->showMsgBox();
    close();
    CTrackReporter::instance()->track(event, QStringLiteral("0090"));
}
