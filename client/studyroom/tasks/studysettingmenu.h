#pragma once

#include "examwidgets.h"

#include <QPushButton>

// The tool panel's menu for a self-study room that exists: view its latest
// data or study again. Made once by the manager over the main window; it
// hides after either button. Main thread.
class CStudySettingMenu : public CDarkSettingMenu {
    Q_OBJECT

public:
    explicit CStudySettingMenu(QWidget* parent = nullptr);

    QPushButton* viewDataButton() const { return m_viewDataButton; }
    QPushButton* reStudyButton() const { return m_reStudyButton; }

public slots:
    void onViewDataClicked();
    void onReStudyClicked();

private:
    void initUI();

    QPushButton* m_viewDataButton = nullptr;
    QPushButton* m_reStudyButton = nullptr;
};
