#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The tutor's form when the lecturer hands the class over: one button that
// accepts. It goes (and is deleted) on the first click.
class CFormAgreeSwitchToTutor : public QWidget {
    Q_OBJECT

public:
    explicit CFormAgreeSwitchToTutor(QWidget* parent = nullptr);
    ~CFormAgreeSwitchToTutor() override;

    QLabel* titleLabel() const { return m_titleLabel; }
    QPushButton* agreeButton() const { return m_agreeButton; }

public slots:
    void onAgreeSwitchToTutor();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_titleLabel = nullptr;
    QPushButton* m_agreeButton = nullptr;
};
