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
