#pragma once

#include "examwidgets.h"

class QLabel;
class QPushButton;

// The popup of the classroom's exam button once the last exam has ended: it
// names the exam's type, opens that exam's data or starts a new exam. Its
// actions only hide it; a click outside closes it and asks the tool panel
// to close too. The exam manager keeps and re-uses it. Main thread.
class CExamSettingMenu : public CDarkSettingMenu {
    Q_OBJECT

public:
    explicit CExamSettingMenu(QWidget* parent = nullptr);
    ~CExamSettingMenu() override;

    // Before every show: the last exam's type name in brackets, or nothing.
    void updateExamInfo();

    QPushButton* viewDataButton() const { return m_viewDataButton; }
    QLabel* typeNameLabel() const { return m_typeNameLabel; }
    QPushButton* retakeButton() const { return m_retakeButton; }

    void onViewDataClicked();
    void onRetakeExamClicked();

private:
    QPushButton* m_viewDataButton = nullptr;
    QLabel* m_typeNameLabel = nullptr;
    QPushButton* m_retakeButton = nullptr;
};
