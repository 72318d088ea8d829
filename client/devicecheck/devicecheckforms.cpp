#include "devicecheckforms.h"

#include "standincalls.h"

FormFeedbackResult::FormFeedbackResult(int chatGroupId, QWidget* parent)
    : QWidget(parent, Qt::Window), m_chatGroupId(chatGroupId) {
    StandinCalls::stub("FormFeedbackResult", "FormFeedbackResult", chatGroupId);
}

CTabletManager* CTabletManager::instance() {
    static CTabletManager manager;
    return &manager;
}

void CTabletManager::connectTablets() {
    StandinCalls::stub("CTabletManager", "connectTablets");
}
void CTabletManager::closeTablets() {
    StandinCalls::stub("CTabletManager", "closeTablets");
}
void CTabletManager::updateSettings() {
    StandinCalls::stub("CTabletManager", "updateSettings");
}

void FormFeedbackResult::setVisible(bool visible) {
    if (!StandinCalls::keepHidden("FormFeedbackResult", visible)) QWidget::setVisible(visible);
}
