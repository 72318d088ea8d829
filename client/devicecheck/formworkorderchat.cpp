#include "formworkorderchat.h"

#include "standincalls.h"

FormWorkOrderChat::FormWorkOrderChat(const WorkOrderChatInfo& info, const QSize& size,
                                     QWidget* parent)
    : QWidget(parent), m_info(info) {
    resize(size);
    StandinCalls::stub("FormWorkOrderChat", "FormWorkOrderChat", info.ticketId, info.groupId,
                       info.state, size, parent);
}
