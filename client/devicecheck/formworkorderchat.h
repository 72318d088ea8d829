#pragma once

#include "records/devicerecords.h"

#include <QSize>
#include <QWidget>

class CRotatableButton;
class CWorkOrderChatWidget;
class QFrame;

// The work-order chat beside the classroom: a red strip "在线帮助" with an
// arrow; a left press on it opens the chat page below, another folds it
// away. The page lives as long as the frame, so the chat keeps its state.
// Main thread only.
class FormWorkOrderChat : public QWidget {
    Q_OBJECT

public:
    FormWorkOrderChat(const WorkOrderChatInfo& info, const QSize& size, QWidget* parent = nullptr);
    ~FormWorkOrderChat() override;

    const WorkOrderChatInfo& info() const { return m_chatInfo; }
    CWorkOrderChatWidget* chatWidget() const { return m_chatWidget; }
    CRotatableButton* expandButton() const { return m_expandButton; }
    QFrame* workOrderArea() const { return m_workOrderArea; }

signals:
    // The state before the toggle: true when it was open.
    void sigExpandWorkOrderChat(bool expand);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void initUi();

    WorkOrderChatInfo m_chatInfo;
    CRotatableButton* m_expandButton = nullptr;
    QFrame* m_workOrderArea = nullptr;
    CWorkOrderChatWidget* m_chatWidget = nullptr;
    QSize m_size;
};
