/*
 * Keeps a small child dot on a push button; setActive stores the state, colours and shows the dot
 * or hides it, then repaints the button.
 */
#include "answerformbtn.h"

#include "croundbutton.h"

AnswerFormBtn::AnswerFormBtn(QWidget* parent) : QPushButton(parent), m_dot(new CRoundButton(this)) {
    m_dot->setFixedSize(5, 5);
    m_dot->move(4, 10);
    // Hidden at the start, in step with m_bActive being false.
    m_dot->hide();
}

void AnswerFormBtn::setActive(bool active) {
    m_bActive = active;
    if (active) {
        m_dot->setColor(QStringLiteral("#7fff00"));
        m_dot->show();
    } else {
        m_dot->hide();
    }
    update();
}

// The standard push-button control; the indicator child draws itself.
void AnswerFormBtn::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
}
