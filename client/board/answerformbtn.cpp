/*
 * Shows a small dot on a push button while it is active, and keeps that dot in the top right
 * corner at each resize.
 */
#include "answerformbtn.h"

#include "standincalls.h"

#include <QLabel>

namespace {
constexpr int kDotSize = 5;
}

AnswerFormBtn::AnswerFormBtn(QWidget* parent) : QPushButton(parent), m_dot(new QLabel(this)) {
    m_dot->setFixedSize(kDotSize, kDotSize);
    m_dot->setStyleSheet(QStringLiteral("background-color: #7fff00;"));
    m_dot->hide();
}

void AnswerFormBtn::setActive(bool active) {
    StandinCalls::stub("AnswerFormBtn", "setActive", active);
    m_bActive = active;
    m_dot->setVisible(active);
}

void AnswerFormBtn::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    // At a width of 80 the dot starts at 73, leaving 2 pixels to its right.
    m_dot->move(width() - kDotSize - 2, 2);
}
