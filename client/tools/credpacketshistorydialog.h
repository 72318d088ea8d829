#pragma once

#include "credpacketsresponsehub.h"
#include "ktbasemsgbox.h"
#include "messagetip.h"

#include <QList>
#include <QPointer>

class CRedPacketsUserWidget;
class CScrollWidget;
class QAbstractButton;
class QButtonGroup;
class QLabel;
class QPushButton;

// The light red packets history: this lesson's packets on the left ("hh:mm
// 的红包"), the receivers of the chosen one on the right. It asks through
// CSocketControl and reads the lesson's list from the hub, and the receiver
// pages it asked for. Closing
// deletes it. Main thread only.
class CRedPacketsHistoryDialog : public KtBaseMsgBox {
    Q_OBJECT

public:
    explicit CRedPacketsHistoryDialog(QWidget* parent = nullptr);
    ~CRedPacketsHistoryDialog() override;

    // What tests read.
    QList<QPushButton*> packetButtons() const { return m_packetButtons; }
    const QList<CRedPacketsUserWidget*>& userRows() const { return m_userRows; }
    CScrollWidget* leftColumn() const { return m_left; }
    CScrollWidget* rightColumn() const { return m_right; }
    QLabel* receiversTitle() const { return m_receiversTitle; }
    QLabel* emptyLabel() const { return m_emptyLabel; }
    CMessageTip* errorTip() const { return m_errorTip; }

public slots:
    void onRedPacketsResponse(SignalEventType code, QString text, int value,
                              RedPacketsPayload payload);
    void onButtonClicked(QAbstractButton* button);

private:
    void onListAnswer(SignalEventType code, const QString& text, int value,
                      const RedPacketsPayload& payload);
    void onPageAnswer(SignalEventType code, const QString& text, int value,
                      const RedPacketsPayload& payload);
    void showErrorTip(const QString& text, const QString& description);

    QButtonGroup* m_group = nullptr;
    CScrollWidget* m_left = nullptr;
    CScrollWidget* m_right = nullptr;
    QPointer<CMessageTip> m_errorTip;
    QLabel* m_receiversTitle = nullptr;
    QList<CRedPacketsUserWidget*> m_userRows;

    QList<QPushButton*> m_packetButtons;
    QLabel* m_emptyLabel = nullptr;
    RedPacketAsks m_asks;
};
