#include "formcameradetect.h"

#include "cimagewidget.h"
#include "cktagoracontrol.h"
#include "commoncombobox.h"
#include "detectpageparts.h"
#include "processfunctions.h"
#include "session/ktvocore.h"

#include <QDebug>
#include <QLabel>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kCameraSwitchMs = 1200;
const QString kCompanion = QStringLiteral("yyanchor");
const QString kCompanionCamera = QStringLiteral("yy");

const char kCameraPageStyle[] =
    "FormCameraDetect{background:#FFFFFF;}"
    "QLabel#title_label{min-width:60px;max-width:60px;min-height:20px;max-height:20px;"
    "font-size:14px;font-weight:bold;color:#333333;}"
    "QComboBox#camera_combo{border:1px solid #E5E5E5;border-radius:4px;padding-left:10px;"
    "font-size:14px;color:#333333;background:#FFFFFF;combobox-popup:0;}"
    "QComboBox#camera_combo::drop-down{border:0px;width:24px;}"
    "QComboBox#camera_combo QAbstractItemView{border:1px solid #E5E5E5;background:#FFFFFF;"
    "outline:0px;}"
    "QComboBox#camera_combo QAbstractItemView::item{height:40px;color:#333333;}"
    "QComboBox#camera_combo QAbstractItemView::item:selected{font-weight:bold;color:#409eff;"
    "background:#F5F7FA;}"
    "CImageWidget#capture_widget[isStudent=true]{min-width:300px;max-width:300px;"
    "min-height:225px;max-height:225px;border:none;background:#F2F2F2;}"
    "CImageWidget#capture_widget[isStudent=false]{min-width:200px;max-width:200px;"
    "min-height:150px;max-height:150px;border:1px solid rgb(239,76,79);background:#F2F2F2;}";

}  // namespace

FormCameraDetect::FormCameraDetect(QWidget* parent) : QWidget(parent) {
    DetectPageParts::registerPageTypes();
    setAttribute(Qt::WA_StyledBackground);
    const bool student = CKtVoCore::instance()->isSelfStudent();
    setProperty("isStudent", student);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* title = new QLabel(tr("Camera"), this);
    title->setObjectName(QStringLiteral("title_label"));
    column->addWidget(title);
    m_deviceCombo = DetectPageParts::deviceCombo("camera_combo", this);
    column->addWidget(m_deviceCombo);
    m_captureWidget = new CImageWidget(this);
    m_captureWidget->setObjectName(QStringLiteral("capture_widget"));
    m_captureWidget->setAttribute(Qt::WA_StyledBackground);
    m_captureWidget->setProperty("isStudent", student);
    column->addWidget(m_captureWidget);

    m_videoWindow = new QWidget(this, Qt::FramelessWindowHint | Qt::Tool);
    m_videoWindow->setObjectName(QStringLiteral("video_window"));
    setStyleSheet(QString::fromLatin1(kCameraPageStyle));
    ensurePolished();
    m_captureWidget->ensurePolished();
    m_videoWindow->setFixedSize(m_captureWidget->minimumSize().expandedTo(QSize(1, 1)));
    m_videoWindow->hide();

    // The box sends its own kind; this page's empty list is the camera's.
    connect(m_deviceCombo, &CCommonComboBox::sigToastWidgetVisible, this,
            [this](ToastType, bool visible) {
                emit sigToastWidgetVisible(ToastType::CameraNoData, visible);
            });
    connect(m_deviceCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &FormCameraDetect::onCurrentIndexChanged);
}

FormCameraDetect::~FormCameraDetect() {
    disconnect(this, nullptr, nullptr, nullptr);
    releaseSwitchTimer();
}

void FormCameraDetect::setDeviceList(const QMap<QString, QString>& devices) {
    DetectPageParts::fillDeviceList(m_deviceCombo, devices, KtGlobal::MediaType::VIDEO,
                                    "FormCameraDetect");
    if (m_deviceCombo->count() > 0) {
        emit sigDetectResult(static_cast<int>(DetectResultFlag::CameraFound));
        selectCurrentDevice();
    } else {
        emit sigDetectResult(static_cast<int>(DetectResultFlag::CameraMissing));
    }
}

void FormCameraDetect::selectCurrentDevice() {
    DetectPageParts::chooseDevice(
        m_deviceCombo, CKtAgoraControl::instance()->getCurDeviceID(KtGlobal::MediaType::VIDEO));
}

void FormCameraDetect::startDetect(bool bInClass) {
    if (!m_captureWidget) return;
    CKtAgoraControl* bridge = CKtAgoraControl::instance();
    const QString camera = bridge->getCurCameraName();
    if (camera.contains(kCompanionCamera, Qt::CaseInsensitive)) {
        // The companion's own camera: it must keep running to feed it.
        if (!isProcessRunning(kCompanion)) selectCameraContaining(kCompanionCamera);
        startNativePreview();
        return;
    }
    if (bInClass && bridge->isBroadCastRole()) {
        // The lesson already captures the camera: show its own frames.
        if (m_videoWindow) {
            m_videoWindow->deleteLater();
            m_videoWindow = nullptr;
        }
        connect(bridge, &CKtAgoraControl::sigAgoraImageRender, this,
                &FormCameraDetect::onImageRender, Qt::UniqueConnection);
        return;
    }
    endCompanion("the camera test");
    startNativePreview();
}

void FormCameraDetect::endCompanion(const char* before) {
    if (!isProcessRunning(kCompanion)) return;
    qInfo().noquote() << "FormCameraDetect: ending" << kCompanion << "before"
                      << QLatin1String(before);
    const int code = killProcessByName(kCompanion);
    // Nothing to tell the user: the preview goes on either way.
    if (code != 0)
        qWarning().noquote() << "FormCameraDetect: could not end" << kCompanion << "code" << code;
}

void FormCameraDetect::startNativePreview() {
    QWidget* target = m_videoWindow ? m_videoWindow : static_cast<QWidget*>(m_captureWidget);
    CKtAgoraControl::instance()->startCameraDetect(reinterpret_cast<void*>(target->winId()));
}

void FormCameraDetect::onImageRender(uint uid, QImage image) {
    if (!m_captureWidget || !CKtVoCore::instance()->isSelf(QString::number(uid))) return;
    m_captureWidget->setImage(image);
}

void FormCameraDetect::selectCameraContaining(const QString& text) {
    for (int i = 0; i < m_deviceCombo->count(); ++i) {
        const QString id = m_deviceCombo->itemData(i).toString();
        if (!id.contains(text, Qt::CaseInsensitive)) continue;
        {
            const QSignalBlocker blocker(m_deviceCombo);
            m_deviceCombo->setCurrentIndex(i);
        }
        CKtAgoraControl::instance()->setCurDeviceWithId(KtGlobal::MediaType::VIDEO, id);
    }
}

void FormCameraDetect::onCurrentIndexChanged(int index) {
    if (!m_deviceCombo || index < 0) return;
    endCompanion("a camera switch");
    scheduleCameraSwitch(m_deviceCombo->itemData(index).toString());
}

void FormCameraDetect::scheduleCameraSwitch(const QString& id) {
    m_pendingCameraId = id;
    if (!m_switchTimer) {
        m_switchTimer = new QTimer(this);
        m_switchTimer->setInterval(kCameraSwitchMs);
        m_switchTimer->setSingleShot(true);
        connect(m_switchTimer, &QTimer::timeout, this, &FormCameraDetect::onSwitchTimeout);
    }
    m_switchTimer->stop();
    m_switchTimer->start();
}

void FormCameraDetect::onSwitchTimeout() {
    const QString id = m_pendingCameraId;
    emit deviceChanged(KtGlobal::MediaType::VIDEO, id);
    releaseSwitchTimer();
    m_pendingCameraId.clear();
}

void FormCameraDetect::releaseSwitchTimer() {
    if (!m_switchTimer) return;
    m_switchTimer->stop();
    m_switchTimer->disconnect();
    m_switchTimer->deleteLater();
    m_switchTimer = nullptr;
}

void FormCameraDetect::stopDetect() {
    CKtAgoraControl* bridge = CKtAgoraControl::instance();
    disconnect(bridge, nullptr, this, nullptr);
    bridge->stopCameraDetect();
}

void FormCameraDetect::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_videoWindow || !m_captureWidget) return;
    m_videoWindow->setFixedSize(m_captureWidget->size());
    m_videoWindow->move(m_captureWidget->mapToGlobal(QPoint(0, 0)));
    m_videoWindow->show();
}
