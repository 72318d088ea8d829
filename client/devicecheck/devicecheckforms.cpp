#include "devicecheckforms.h"

#include "chanvonpenhandler.h"
#include "crobotpenhandler.h"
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
    CRobotPenHandler::instance()->connect();
    CHanvonPenHandler::instance()->connect();
}

int CTabletManager::closeTablets() {
    CRobotPenHandler::instance()->close();
    return CHanvonPenHandler::instance()->close();
}

void CTabletManager::updateSettings() {
    CRobotPenHandler::instance()->updateSettings();
}

void FormFeedbackResult::setVisible(bool visible) {
    if (!StandinCalls::keepHidden("FormFeedbackResult", visible)) QWidget::setVisible(visible);
}
