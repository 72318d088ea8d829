#pragma once

#include "records/devicerecords.h"

#include <QSize>
#include <QWidget>

// Stand-in of the work-order chat panel until the device check and help area
// replaces it: a plain panel of the given size that keeps its ticket record
// and loads no page.
class FormWorkOrderChat : public QWidget {
    Q_OBJECT

public:
    FormWorkOrderChat(const WorkOrderChatInfo& info, const QSize& size, QWidget* parent = nullptr);

    const WorkOrderChatInfo& info() const { return m_info; }

private:
    WorkOrderChatInfo m_info;
};
