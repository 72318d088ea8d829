#pragma once

#include <QPushButton>

class QLabel;

// Stand-in of the answer-form button until the board and screenshot area
// replaces it: a push button with a 5 x 5 #7fff00 dot at its top right that
// shows only while the button is active.
class AnswerFormBtn : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(bool m_bActive READ isActive WRITE setActive)

public:
    explicit AnswerFormBtn(QWidget* parent = nullptr);

    void setActive(bool active);
    bool isActive() const { return m_bActive; }
    QLabel* dot() const { return m_dot; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool m_bActive = false;
    QLabel* m_dot = nullptr;
};
