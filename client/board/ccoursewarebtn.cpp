/*
 * Puts a small close button inside a push button and reports its click with the id held at that
 * moment.
 */
#include "ccoursewarebtn.h"

#include "standincalls.h"

CCoursewareBtn::CCoursewareBtn(QWidget* parent)
    : QPushButton(parent), m_closeButton(new QPushButton(QStringLiteral("x"), this)) {
    connect(m_closeButton, &QPushButton::clicked, this, [this] { emit sigClose(m_strId); });
}

void CCoursewareBtn::setActiveFlag(bool active) {
    StandinCalls::stub("CCoursewareBtn", "setActiveFlag", active);
    m_bActiveFlag = active;
}
