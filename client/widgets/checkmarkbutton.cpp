/*
 * The mark is a child label laid over the button, and its visibility is set again at each change
 * of the checked state. Its place is counted from the right edge, so a change of the button's
 * width, the mark's size or the offset has to end in placeMark().
 */
#include "checkmarkbutton.h"

#include <QLabel>

CCheckMarkButton::CCheckMarkButton(QWidget* parent) : QPushButton(parent) {
    setCheckable(true);
    setFlat(true);
    m_markLabel = new QLabel(this);
    m_markLabel->setFixedSize(22, 22);
    m_markLabel->setStyleSheet(
        QStringLiteral("QLabel{background:transparent;border-image:url(:res/images/studyroom/"
                       "rec_model_select.png);}"));
    m_markLabel->hide();
}

CCheckMarkButton::~CCheckMarkButton() = default;

void CCheckMarkButton::setMarkSize(int width, int height) {
    m_markLabel->setFixedSize(width, height);
    placeMark();
}

void CCheckMarkButton::setMarkOffset(const QPoint& offset) {
    if (offset == m_markOffset) return;
    m_markOffset = offset;
    placeMark();
}

void CCheckMarkButton::setMarkImage(const QString& path, int radius) {
    m_markLabel->setStyleSheet(
        QStringLiteral("QLabel{background:transparent;border-image:url(%1);border-radius:%2px;}")
            .arg(path)
            .arg(radius));
}

// Reached through setChecked(), also when an exclusive group unchecks this button; a click comes
// through nextCheckState() instead, so both have to update the mark.
void CCheckMarkButton::checkStateSet() {
    QPushButton::checkStateSet();
    m_markLabel->setVisible(isChecked());
}

void CCheckMarkButton::nextCheckState() {
    QPushButton::nextCheckState();
    m_markLabel->setVisible(isChecked());
}

void CCheckMarkButton::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    placeMark();
}

void CCheckMarkButton::placeMark() {
    // A 100 px wide button with a 22 px mark and the offset (4, 6) puts the mark at x 74, y 6.
    m_markLabel->move(width() - m_markLabel->width() - m_markOffset.x(), m_markOffset.y());
}
