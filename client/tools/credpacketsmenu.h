#pragma once

#include "basepopupwidget.h"
#include "credpacketsresponsehub.h"

#include <QPointer>

class CNoDataArrowWidget;
class QPushButton;

// A two-entry pop-up into red packets: "发红包" opens the light send dialog,
// "红包历史" the light history dialog, each over the classroom window. In a
// lesson without packets hovering the history entry shows a bubble and a
// click only a toast. Closing deletes it. Main thread only.
class CRedPacketsMenu : public CBasePopupWidget {
    Q_OBJECT

public:
    CRedPacketsMenu(bool historyHidden, QWidget* parent = nullptr);
    ~CRedPacketsMenu() override;

    // What tests read.
    bool isHistoryOpened() const { return m_historyOpened; }
    bool hasNoHistory() const { return m_noHistory; }
    QPushButton* sendButton() const { return m_sendButton; }
    QPushButton* historyButton() const { return m_historyButton; }
    CNoDataArrowWidget* noDataBubble() const { return m_noData; }

public slots:
    void onBtSendClicked();
    void onBtHistoryClicked();
    void onRedPacketsResponse(SignalEventType code, QString text, int value,
                              RedPacketsPayload payload);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The classroom window the dialogs open over.
    QWidget* host() const;

    bool m_historyOpened = false;
    bool m_noHistory = false;
    QPushButton* m_historyButton = nullptr;
    QPointer<CNoDataArrowWidget> m_noData;

    QPushButton* m_sendButton = nullptr;
};
