#include "chandsuptoolwidget.h"

#include "standincalls.h"

CHandsupToolWidget::CHandsupToolWidget(QWidget* parent) : QWidget(parent) {}

void CHandsupToolWidget::setHandsUpCount(int raised, int total) {
    StandinCalls::stub("CHandsupToolWidget", "setHandsUpCount", raised, total);
    m_raised = raised;
    m_total = total;
}

void CHandsupToolWidget::onMainWindowPosChange(int x, int y) {
    StandinCalls::stub("CHandsupToolWidget", "onMainWindowPosChange", x, y);
}
