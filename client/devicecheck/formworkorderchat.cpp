#include "formworkorderchat.h"

#include "api/ktnetworkrequest.h"
#include "cworkorderchatwidget.h"
#include "standincalls.h"

FormWorkOrderChat::FormWorkOrderChat(const WorkOrderChatInfo& info, const QSize& size,
                                     QWidget* parent)
    : QWidget(parent), m_info(info) {
    resize(size);
    StandinCalls::stub("FormWorkOrderChat", "FormWorkOrderChat", info.ticketId, info.groupId,
                       info.state, size, parent);
    m_chat = new CWorkOrderChatWidget(info, QSize(size.width(), size.height() - 30), this);
    if (CKtNetworkRequest* api = CKtNetworkRequest::instance())
        connect(api, &CKtNetworkRequest::sigScreenShotAck, m_chat,
                &CWorkOrderChatWidget::onScreenShotAck);
}

// The page's browser goes before the frame does.
FormWorkOrderChat::~FormWorkOrderChat() {
    if (m_chat) m_chat->releaseWebView();
}
