#pragma once

#include "basepopupwidget.h"

class QLabel;
class QPushButton;

// The class holder's pop-up that switches the automatic rotation of students
// onto the stage and sets its interval (15 to 100 s in steps of 5). Every
// state it shows is reported to event tracking.
class CAutoOnTablePopupWidget : public CBasePopupWidget {
    Q_OBJECT

public:
    CAutoOnTablePopupWidget(bool open, int interval, QWidget* parent = nullptr);
    ~CAutoOnTablePopupWidget() override;

    void refreshSwitch();

    int interval() const { return m_interval; }
    QPushButton* switchButton() const { return m_switch; }
    QPushButton* minusButton() const { return m_minusButton; }
    QPushButton* plusButton() const { return m_plusButton; }
    QLabel* valueLabel() const { return m_valueLabel; }
    QLabel* onKnob() const { return m_onKnob; }
    QLabel* offKnob() const { return m_offKnob; }

signals:
    void sigSetAutoOnTableOpen(bool bOpen);
    void sigSetAutoOnTableTime(int nTime);

public slots:
    void onBtOpenClicked();
    void onBtSubClicked();
    void onBtAddClicked();

private:
    void showInterval();

    int m_interval = 0;
    QPushButton* m_switch = nullptr;
    QLabel* m_onKnob = nullptr;
    QLabel* m_offKnob = nullptr;
    QPushButton* m_minusButton = nullptr;
    QPushButton* m_plusButton = nullptr;
    QLabel* m_valueLabel = nullptr;
};
