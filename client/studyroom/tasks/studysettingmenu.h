#pragma once

#include <QPushButton>
#include <QWidget>

// The tool panel's menu for a self-study room that exists: view its latest
// data or study again. Made once by the manager over the main window; it
// hides after either button. Main thread.
class CStudySettingMenu : public QWidget {
    Q_OBJECT

public:
    explicit CStudySettingMenu(QWidget* parent = nullptr);

    QPushButton* viewDataButton() const { return m_viewDataButton; }
    QPushButton* reStudyButton() const { return m_reStudyButton; }

public slots:
    void onViewDataClicked();
    void onReStudyClicked();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void initUI();

    QPushButton* m_viewDataButton = nullptr;
    QPushButton* m_reStudyButton = nullptr;
};
