#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The strip that tells the teacher, once a compound question has ended, to
// publish the answers and to hide them again after the explanation. Its
// close glyph hides it. Main thread.
class FormEndAnswerTip : public QWidget {
    Q_OBJECT

public:
    explicit FormEndAnswerTip(QWidget* parent = nullptr);
    ~FormEndAnswerTip() override;

    QLabel* content() const { return m_content; }
    QPushButton* closeButton() const { return m_closeButton; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_content = nullptr;
    QPushButton* m_closeButton = nullptr;
};
