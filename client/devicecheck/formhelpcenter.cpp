#include "formhelpcenter.h"

#include "standincalls.h"

#include <QCloseEvent>

FormHelpCenter::FormHelpCenter(QWidget* parent) : QWidget(parent, Qt::Window) {
    StandinCalls::stub("FormHelpCenter", "FormHelpCenter", parent);
}

void FormHelpCenter::closeEvent(QCloseEvent* event) {
    emit sigClose();
    event->accept();
}

void FormHelpCenter::setVisible(bool visible) {
    if (!StandinCalls::keepHidden("FormHelpCenter", visible)) QWidget::setVisible(visible);
}
