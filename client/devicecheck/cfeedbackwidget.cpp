#include "cfeedbackwidget.h"

#include "standincalls.h"

#include <QCloseEvent>

CFeedbackWidget::CFeedbackWidget(QWidget* parent) : QWidget(parent, Qt::Window) {
    StandinCalls::stub("CFeedbackWidget", "CFeedbackWidget", parent);
}

void CFeedbackWidget::closeEvent(QCloseEvent* event) {
    emit sigCloseFeedBack();
    event->accept();
}

void CFeedbackWidget::setVisible(bool visible) {
    if (!StandinCalls::keepHidden("CFeedbackWidget", visible)) QWidget::setVisible(visible);
}
