#pragma once

#include "records/devicerecords.h"

#include <QPointer>
#include <QSize>
#include <QWidget>

class CWorkOrderChatWidget;

// Stand-in of the work-order chat panel until the device check and help area
// replaces it: a plain panel of the given size that keeps its ticket record
// and holds the work-order chat page (its width, its height less 30).
class FormWorkOrderChat : public QWidget {
    Q_OBJECT

public:
    FormWorkOrderChat(const WorkOrderChatInfo& info, const QSize& size, QWidget* parent = nullptr);
    ~FormWorkOrderChat() override;

    const WorkOrderChatInfo& info() const { return m_info; }
    CWorkOrderChatWidget* chatWidget() const { return m_chat; }

private:
    WorkOrderChatInfo m_info;
    CWorkOrderChatWidget* m_chat = nullptr;  // a child
};
