#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The small panel at the bottom right of the courseware area while a group
// room runs: a student applies to join with its button, a tutor only reads
// that the lecturer is connecting. The applied state lives in the group
// room manager; the panel shows it.
class ConnectTipPanel : public QWidget {
    Q_OBJECT

public:
    explicit ConnectTipPanel(QWidget* parent = nullptr);
    ~ConnectTipPanel() override;

    void setApplied(bool applied);

    QLabel* tutorTipLabel() const { return m_tutorTipLabel; }
    QLabel* connectTipLabel() const { return m_connectTipLabel; }
    QPushButton* joinButton() const { return m_joinButton; }

private:
    void onJoinClicked();

    QLabel* m_showLabel = nullptr;
    QLabel* m_tutorTipLabel = nullptr;
    QLabel* m_connectTipLabel = nullptr;
    QPushButton* m_joinButton = nullptr;
};
