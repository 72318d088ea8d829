#pragma once

#include <QWidget>

class CCheckMarkButton;
class QButtonGroup;
class QLabel;
class QPushButton;

// The teacher's choice of a video PK's size, one to three students a side.
// Confirming reports the size and closes the window, which deletes itself;
// the close button only closes it. Main thread only.
class CVideoPkSelectionWidget : public QWidget {
    Q_OBJECT

public:
    explicit CVideoPkSelectionWidget(QWidget* parent = nullptr);
    ~CVideoPkSelectionWidget() override;

    int pvpCount() const { return m_pvpCount; }
    QWidget* mainWidget() const { return m_mainWidget; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* titleInfoLabel() const { return m_titleInfoLabel; }
    QPushButton* closeButton() const { return m_closeButton; }
    QButtonGroup* buttonGroup() const { return m_buttonGroup; }
    QPushButton* startButton() const { return m_startButton; }

signals:
    void sigReadyPk(int pvpCount);

private:
    void initUI();
    void initStyle();
    void onStartClicked();

    int m_pvpCount = 1;
    QWidget* m_mainWidget = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_titleInfoLabel = nullptr;
    QPushButton* m_closeButton = nullptr;
    QButtonGroup* m_buttonGroup = nullptr;
    QPushButton* m_startButton = nullptr;
};
