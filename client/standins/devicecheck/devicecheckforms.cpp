/*
 * Stands in for the device-check windows and the tablet manager with objects that do little more
 * than record their construction and calls. The two detection windows also keep a count of live
 * instances, raised in the constructor, lowered in the destructor and read through alive().
 */
#include "devicecheckforms.h"

#include "standincalls.h"

#include <QCloseEvent>

#include <atomic>

namespace {
// Counts objects, not visible windows: one that is closed but not yet deleted is still included.
std::atomic<int> g_detectWidgets{0};
std::atomic<int> g_detectForms{0};
}  // namespace

CDeviceDetectWidget::CDeviceDetectWidget(int mode, bool inClassroom, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    ++g_detectWidgets;
    resize(640, 480);
    // The flag is recorded as a digit, so mode 2 in the classroom ends in "2 1".
    StandinCalls::record(QStringLiteral("CDeviceDetectWidget::CDeviceDetectWidget %1 %2")
                             .arg(mode)
                             .arg(inClassroom));
}

CDeviceDetectWidget::~CDeviceDetectWidget() {
    --g_detectWidgets;
}

int CDeviceDetectWidget::alive() {
    return g_detectWidgets.load();
}

void CDeviceDetectWidget::closeEvent(QCloseEvent* event) {
    // Emitted before the event is accepted, so a directly connected slot runs while the window has
    // not yet been hidden. Accepting hides the window, and deletes it only if WA_DeleteOnClose is
    // set.
    emit sigCloseDeviceDetect();
    event->accept();
}

FormDeviceDetect::FormDeviceDetect(bool inClassroom, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    ++g_detectForms;
    resize(600, 400);
    StandinCalls::record(QStringLiteral("FormDeviceDetect::FormDeviceDetect %1").arg(inClassroom));
}

FormDeviceDetect::~FormDeviceDetect() {
    --g_detectForms;
}

int FormDeviceDetect::alive() {
    return g_detectForms.load();
}

void FormDeviceDetect::startDetect() {
    StandinCalls::record("FormDeviceDetect::startDetect");
}

void FormDeviceDetect::closeEvent(QCloseEvent* event) {
    // Same order as in CDeviceDetectWidget: listeners hear of the close first.
    emit sigCloseDeviceDetect();
    event->accept();
}

FormAbout::FormAbout(QWidget* parent) : QWidget(parent, Qt::Window) {
    StandinCalls::record("FormAbout::FormAbout");
}

void FormAbout::setUpdateState(bool updateExists) {
    // An available update is recorded as "FormAbout::setUpdateState 1", none as 0.
    StandinCalls::record(QStringLiteral("FormAbout::setUpdateState %1").arg(updateExists));
}

FormFeedbackResult::FormFeedbackResult(int chatGroupId, QWidget* parent)
    : QWidget(parent, Qt::Window), m_chatGroupId(chatGroupId) {
    StandinCalls::record(
        QStringLiteral("FormFeedbackResult::FormFeedbackResult %1").arg(chatGroupId));
}

CTabletManager* CTabletManager::instance() {
    // Created on the first call and shared from then on; it holds no tablet state here, so connect
    // and close can be called in any order.
    static CTabletManager manager;
    return &manager;
}

void CTabletManager::connectTablets() {
    StandinCalls::record("CTabletManager::connectTablets");
}
void CTabletManager::closeTablets() {
    StandinCalls::record("CTabletManager::closeTablets");
}
void CTabletManager::updateSettings() {
    StandinCalls::record("CTabletManager::updateSettings");
}
