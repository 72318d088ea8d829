#include "devicecheckforms.h"

#include "standincalls.h"

#include <QCloseEvent>

#include <atomic>

namespace {
std::atomic<int> g_detectForms{0};
}  // namespace

FormDeviceDetect::FormDeviceDetect(bool inClassroom, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    ++g_detectForms;
    resize(600, 400);
    StandinCalls::stub("FormDeviceDetect", "FormDeviceDetect", inClassroom);
}

FormDeviceDetect::~FormDeviceDetect() {
    --g_detectForms;
}

int FormDeviceDetect::alive() {
    return g_detectForms.load();
}

void FormDeviceDetect::startDetect() {
    StandinCalls::stub("FormDeviceDetect", "startDetect");
}

void FormDeviceDetect::closeEvent(QCloseEvent* event) {
    emit sigCloseDeviceDetect();
    event->accept();
}

FormAbout::FormAbout(QWidget* parent) : QWidget(parent, Qt::Window) {
    StandinCalls::stub("FormAbout", "FormAbout");
}

void FormAbout::setUpdateState(bool updateExists) {
    StandinCalls::stub("FormAbout", "setUpdateState", updateExists);
}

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

void FormDeviceDetect::setVisible(bool visible) {
    if (!StandinCalls::keepHidden("FormDeviceDetect", visible)) QWidget::setVisible(visible);
}

void FormAbout::setVisible(bool visible) {
    if (!StandinCalls::keepHidden("FormAbout", visible)) QWidget::setVisible(visible);
}

void FormFeedbackResult::setVisible(bool visible) {
    if (!StandinCalls::keepHidden("FormFeedbackResult", visible)) QWidget::setVisible(visible);
}
