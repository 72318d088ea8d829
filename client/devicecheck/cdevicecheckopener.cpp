/*
 * Opens one of two device check windows, chosen by the server configuration, and cleans up after
 * either closes. install() hands the hub callbacks that lead to the single instance.
 * openDeviceDetection() notes the microphone in use and sets the core's m_videoFrameProcessing to
 * 0; onDeviceDetectionClosed() compares the microphone, informs the hub's listeners, releases the
 * window and sets the value back to 1. The ticket result form is independent of this cycle.
 */
#include "cdevicecheckopener.h"

#include "api/ktnetworkrequest.h"
#include "aulinbasewindow.h"
#include "cdevicedetectwidget.h"
#include "cktagoracontrol.h"
#include "devicecheckforms.h"
#include "formdevicedetect.h"
#include "session/ktvocore.h"
#include "uifeatures.h"

#include <QCoreApplication>
#include <QDebug>
#include <QWidget>

namespace {

// A static inside a function exists from its first use, so the source can be set at any point of
// the start-up.
std::function<QString()>& micSource() {
    static std::function<QString()> source;
    return source;
}

}  // namespace

CDeviceCheckOpener* CDeviceCheckOpener::instance() {
    static CDeviceCheckOpener opener;
    return &opener;
}

void CDeviceCheckOpener::install() {
    Uifeatures::DeviceCheckHandlers handlers;
    // The handlers capture nothing and fetch the instance when called, so they stay valid however
    // long the hub keeps them.
    handlers.openDeviceDetection = [](bool inClassroom) {
        instance()->openDeviceDetection(inClassroom);
    };
    handlers.showFeedbackResult = [](const QString& data) { instance()->showFeedbackResult(data); };
    Uifeatures::setDeviceCheckHandlers(std::move(handlers));
}

void CDeviceCheckOpener::setMicDeviceSource(std::function<QString()> source) {
    micSource() = std::move(source);
}

QString CDeviceCheckOpener::currentMicDevice() const {
    if (micSource()) return micSource()();
    return CKtAgoraControl::instance()->getCurDeviceID(KtGlobal::MediaType::MIC);
}

FormDeviceDetect* CDeviceCheckOpener::formDeviceDetect() const {
    return m_formDeviceDetect;
}

CDeviceDetectWidget* CDeviceCheckOpener::deviceDetectWidget() const {
    return m_deviceDetectWidget;
}

// Deletes at once instead of through deleteLater(), so both pointers are empty on return without
// running the event loop.
void CDeviceCheckOpener::resetForTests() {
    delete m_formDeviceDetect.data();
    m_formDeviceDetect = nullptr;
    delete m_deviceDetectWidget.data();
    m_deviceDetectWidget = nullptr;
    m_micDeviceId.clear();
    CKtVoCore::instance()->m_videoFrameProcessing = 1;
}

void CDeviceCheckOpener::openDeviceDetection(bool inClassroom) {
    CKtVoCore* core = CKtVoCore::instance();
    QWidget* parent = qobject_cast<QWidget*>(inClassroom ? core->mainWindow() : core->voWindow());
    // Without a window to open over, nothing changes: no microphone is noted and video frame
    // processing stays as it was.
    if (!parent) return;
    if (core->m_appConfig.serverConfig.getUseNewDeviceDetection()) {
        // A check that is still open is shown again instead of making a second one; it keeps the
        // parent and the inClassroom value it was made with.
        if (!m_deviceDetectWidget) {
            // The 0 is bAutoDetect: opened from here, the user picks the checks.
            m_deviceDetectWidget = new CDeviceDetectWidget(0, inClassroom, parent);
            // Queued, because the widget may emit this from within its own closeEvent(); the slot
            // then runs after that call has returned.
            connect(m_deviceDetectWidget, &CDeviceDetectWidget::sigCloseDeviceDetect, this,
                    &CDeviceCheckOpener::onDeviceDetectionClosed, Qt::QueuedConnection);
        }
        m_deviceDetectWidget->show();
    } else {
        if (!m_formDeviceDetect) {
            m_formDeviceDetect = new FormDeviceDetect(inClassroom, parent);
            connect(m_formDeviceDetect, &FormDeviceDetect::sigCloseDeviceDetect, this,
                    &CDeviceCheckOpener::onDeviceDetectionClosed);
        }
        // Centres the form over the parent: a parent at x 100, 1000 wide, and a form 600 wide give
        // 100 + 400 / 2 = 300.
        m_formDeviceDetect->move(
            parent->x() + (parent->width() - m_formDeviceDetect->width()) / 2,
            parent->y() + (parent->height() - m_formDeviceDetect->height()) / 2);
        m_formDeviceDetect->show();
        QCoreApplication::processEvents();
        m_formDeviceDetect->startDetect();
    }
    // The reference for the comparison at close. It is taken again when an open check is merely
    // shown again.
    m_micDeviceId = currentMicDevice();
    core->m_videoFrameProcessing = 0;
}

void CDeviceCheckOpener::onDeviceDetectionClosed() {
    const QString mic = currentMicDevice();
    // An empty id counts as no change, so losing the microphone during the check sends no signal
    // here.
    if (!mic.isEmpty() && mic != m_micDeviceId)
        emit Uifeatures::instance()->sigCurMicDeviceIdChanged();
    emit Uifeatures::instance()->sigCloseDeviceDetectDlg();
    if (m_formDeviceDetect) {
        // Its close signal may still be on the stack: let it unwind first.
        m_formDeviceDetect->hide();
        m_formDeviceDetect->deleteLater();
        m_formDeviceDetect = nullptr;
    }
    if (m_deviceDetectWidget) {
        // The widget's close button only emits its signal; this is what removes the window.
        m_deviceDetectWidget->deleteLater();
        m_deviceDetectWidget = nullptr;
    }
    CKtVoCore::instance()->m_videoFrameProcessing = 1;
    CTabletManager::instance()->updateSettings();
}

void CDeviceCheckOpener::showFeedbackResult(const QString& data) {
    auto* window = qobject_cast<CAulinBaseWindow*>(CKtVoCore::instance()->mainWindow());
    if (!window) return;
    bool ok = true;
    // No data stands for ticket 1. "42" gives 42, while "4x" gives 0 with a warning and the form
    // is still shown.
    const int ticketId = data.isEmpty() ? 1 : data.toInt(&ok);
    // The page's value goes on as it reads; one that is no int matches no ticket.
    if (!ok)
        qWarning().noquote() << "CDeviceCheckOpener::showFeedbackResult: ticket id is no int:"
                             << data.left(40);
    auto* form = new FormFeedbackResult(ticketId, window);
    if (CKtNetworkRequest* api = CKtNetworkRequest::instance()) api->getUnconfirmTicket();
    // Restored before its place is read, since the centring below uses the window's position and
    // size.
    if (window->isMinimized()) {
        window->showNormal();
        window->activateWindow();
    }
    const QPoint topLeft = window->mapToGlobal(QPoint(0, 0));
    form->move(topLeft.x() + (window->width() - form->width()) / 2,
               topLeft.y() + (window->height() - form->height()) / 2);
    form->show();
}
