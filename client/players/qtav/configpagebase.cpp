/*
 * Routes apply to the page's applyFromUi(), and cancel and reset to applyToUi().
 */
#include "configpagebase.h"

ConfigPageBase::ConfigPageBase(QWidget* parent) : QWidget(parent) {}

void ConfigPageBase::apply() {
    applyFromUi();
}

void ConfigPageBase::cancel() {
    applyToUi();
}

void ConfigPageBase::reset() {
    applyToUi();
}
