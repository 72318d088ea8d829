/*
 * Puts the check pages into one dialog over a mask and passes signals between them and the media
 * bridge. A run fills the device lists first and then starts the network, microphone and camera
 * pages through the dialog's own signals. Their results come back as bits that are gathered in
 * m_detectFlags and turned into tracking events, while requests for a bubble all share one toast
 * widget. A device change refreshes the list concerned, and a redetect stops the tests and goes
 * through the same start sequence again. Closing stops the tests before the opener is told.
 */
#include "formdevicedetect.h"

#include "climitdclickpushbutton.h"
#include "cktagoracontrol.h"
#include "formcameradetect.h"
#include "formmicrophonedetect.h"
#include "formnetworkdetect.h"
#include "formspeakerdetect.h"
#include "formtabletdetect.h"
#include "helppageparts.h"
#include "maskwidget.h"
#include "session/ktvocore.h"
#include "toastwidget.h"
#include "trackreporter.h"
#include "voclientglobal.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

constexpr int kDialogWidth = 832;
constexpr int kDialogHeight = 580;
// Fine and bad results use separate bits, each bad bit being twice its fine one: 0x01 | 0x10 |
// 0x40 = 0x51 and 0x02 | 0x20 | 0x80 = 0xA2. Success needs the whole first mask, failure any bit
// of the second.
constexpr std::uint32_t kAllFine = 0x01 | 0x10 | 0x40;
constexpr std::uint32_t kAnyBad = 0x02 | 0x20 | 0x80;

// Repeats the 832 x 580 of kDialogWidth and kDialogHeight, and the width once more for the
// separator. These numbers have to change together.
const char kDialogStyle[] =
    "FormDeviceDetect{min-width:832px;max-width:832px;min-height:580px;max-height:580px;"
    "background:#FFFFFF;}"
    "QWidget#main_widget{background:#FFFFFF;border-radius:6px;}"
    "QLabel#title_label{min-width:80px;max-width:80px;min-height:25px;max-height:25px;"
    "font-size:18px;font-weight:bold;color:#333333;}"
    "QPushButton#close_button{min-width:20px;max-width:20px;min-height:20px;max-height:20px;"
    "border:none;background:transparent;color:#999999;}"
    "QPushButton#close_button:hover{color:#666666;}"
    "QLabel#separator_label{min-width:832px;max-width:832px;min-height:1px;max-height:1px;"
    "background:#EEEEEE;}"
    "QPushButton#redetect_button,QPushButton#detected_button{min-width:110px;max-width:110px;"
    "min-height:44px;max-height:44px;border-radius:22px;font-size:16px;font-weight:bold;}"
    "QPushButton#redetect_button{border:1px solid rgba(239,76,79,1);color:rgba(239,76,79,1);"
    "background:#FFFFFF;}"
    "QPushButton#redetect_button:hover{background:#FFF5F5;}"
    "QPushButton#redetect_button:disabled{border-color:rgba(239,76,79,0.5);"
    "color:rgba(239,76,79,0.5);}"
    "QPushButton#detected_button{border:none;color:#FFFFFF;background:rgba(239,76,79,1);}"
    "QPushButton#detected_button:hover{background:rgba(224,60,63,1);}";

void trackDetect(const char* event) {
    CTrackReporter::instance()->track(QLatin1String(event), QStringLiteral("0090"));
}

// Sets neither size nor shape; the style sheet does so by object name. The two lower buttons, 44
// px high with a 22 px radius, get half-round ends that way.
QPushButton* roundButton(const QString& text, const char* objectName, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(objectName));
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

// The dialog's Qt parent is the new mask, not the widget passed in, which goes to the mask
// instead. That is why parentWidget() is cast to CMaskWidget below.
FormDeviceDetect::FormDeviceDetect(bool inClassroom, QWidget* parent)
    : QWidget(new CMaskWidget(parent, 0)), m_inClass(inClassroom) {
    setFixedSize(kDialogWidth, kDialogHeight);
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    // The visible surface is main_widget with its 6 px corners. The translucent window lets the
    // mask show through outside them.
    setAttribute(Qt::WA_TranslucentBackground);
    if (auto* mask = qobject_cast<CMaskWidget*>(parentWidget())) mask->setContentWidget(this);
    initUi();
    initConnections();
}

FormDeviceDetect::~FormDeviceDetect() {
    // Cut first, so that no device change is passed on to pages that are being deleted.
    disconnect(CKtAgoraControl::instance(), nullptr, this, nullptr);
    // The pages first, as they still hold connections to the bridge.
    delete m_microphoneDetect;
    // Deleting a child also takes it off its parent's list, so the base destructor does not delete
    // it twice. The pointers are cleared because the other methods test them before use. The
    // network and tablet pages are left to their Qt parent.
    m_microphoneDetect = nullptr;
    delete m_speakerDetect;
    m_speakerDetect = nullptr;
    delete m_cameraDetect;
    m_cameraDetect = nullptr;
}

void FormDeviceDetect::initUi() {
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("main_widget"));
    body->setAttribute(Qt::WA_StyledBackground);
    // At (0, 0) a position inside the body is also a position inside the dialog. The toast code
    // relies on this when it takes a page's pos() for its own geometry.
    body->setGeometry(0, 0, kDialogWidth, kDialogHeight);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 20, 0, 30);
    column->setSpacing(0);

    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 20, 0);
    titleRow->setSpacing(0);
    auto* title = new QLabel(tr("Device Detect"), body);
    title->setObjectName(QStringLiteral("title_label"));
    title->setAlignment(Qt::AlignCenter);
    m_closeButton = roundButton(QString(QChar(0xE653)), "close_button", body);
    VoClientGlobal::loadIconFont();
    // The close button's style rule names no font, because a style sheet font would override the
    // icon font set here.
    m_closeButton->setFont(VoClientGlobal::iconFont(16));
    titleRow->addStretch();
    titleRow->addWidget(title);
    titleRow->addStretch();
    titleRow->addWidget(m_closeButton);
    column->addLayout(titleRow);
    column->addSpacing(20);
    auto* separator = new QLabel(body);
    separator->setObjectName(QStringLiteral("separator_label"));
    column->addWidget(separator);

    auto* content = new QHBoxLayout;
    content->setContentsMargins(30, 0, 20, 0);
    content->setSpacing(0);
    auto* left = new QVBoxLayout;
    left->setContentsMargins(20, 30, 30, 30);
    m_networkDetect = new FormNetworkDetect(body);
    m_networkDetect->setObjectName(QStringLiteral("network_detect"));
    // Created without a parent, like the speaker and camera pages. The body becomes their parent
    // when the nested layouts join its own at column->addLayout(content); a page left out of the
    // layouts would stay a separate window without an owner.
    m_microphoneDetect = new FormMicrophoneDetect;
    m_microphoneDetect->setObjectName(QStringLiteral("microphone_detect"));
    m_speakerDetect = new FormSpeakerDetect;
    m_speakerDetect->setObjectName(QStringLiteral("speaker_detect"));
    left->addWidget(m_networkDetect);
    left->addSpacing(20);
    left->addWidget(m_microphoneDetect);
    left->addSpacing(50);
    left->addWidget(m_speakerDetect);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->setContentsMargins(20, 33, 30, 30);
    right->setSpacing(40);
    m_cameraDetect = new FormCameraDetect;
    m_cameraDetect->setObjectName(QStringLiteral("camera_detect"));
    right->addWidget(m_cameraDetect);
    // For a student m_tabletDetect stays null, so code that uses it has to test it first.
    if (!CKtVoCore::instance()->isSelfStudent()) {
        m_tabletDetect = new FormTabletDetect(body);
        m_tabletDetect->setObjectName(QStringLiteral("tablet_detect"));
        right->addWidget(m_tabletDetect);
    }
    right->addStretch();
    content->addLayout(left);
    content->addLayout(right);
    column->addLayout(content);
    column->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 6, 0, 0);
    buttons->setSpacing(46);
    m_redetectButton = roundButton(tr("Redetect"), "redetect_button", body);
    m_detectedButton = roundButton(tr("Detected"), "detected_button", body);
    CLimitDClickPushButton::install(m_redetectButton, 1000);
    buttons->addStretch();
    buttons->addWidget(m_redetectButton);
    buttons->addWidget(m_detectedButton);
    buttons->addStretch();
    column->addLayout(buttons);

    setStyleSheet(QString::fromLatin1(kDialogStyle));
}

void FormDeviceDetect::initConnections() {
    CKtAgoraControl* bridge = CKtAgoraControl::instance();
    // The start signals are raised by startPageDetect(). A page that is not connected here is not
    // started by a run.
    connect(this, &FormDeviceDetect::sigStartDetectNetwork, m_networkDetect,
            &FormNetworkDetect::startDetect);
    connect(m_networkDetect, &FormNetworkDetect::sigToastWidgetVisible, this,
            &FormDeviceDetect::onToastWidgetVisible);
    connect(m_networkDetect, &FormNetworkDetect::sigDetectResult, this,
            &FormDeviceDetect::onDetectReulst);
    connect(m_microphoneDetect, &FormMicrophoneDetect::sigToastWidgetVisible, this,
            &FormDeviceDetect::onToastWidgetVisible);
    // Queued: the switch runs after the page's own handler has returned.
    connect(m_microphoneDetect, &FormMicrophoneDetect::deviceChanged, bridge,
            &CKtAgoraControl::setCurDeviceWithId, Qt::QueuedConnection);
    connect(this, &FormDeviceDetect::sigStartDetectMicrophone, m_microphoneDetect,
            &FormMicrophoneDetect::startDetect);
    connect(m_microphoneDetect, &FormMicrophoneDetect::sigDetectResult, this,
            &FormDeviceDetect::onDetectReulst);
    // The speaker page has no start signal and no result connected, so m_detectFlags holds only
    // bits from the network, microphone and camera pages.
    connect(m_speakerDetect, &FormSpeakerDetect::sigToastWidgetVisible, this,
            &FormDeviceDetect::onToastWidgetVisible);
    connect(m_speakerDetect, &FormSpeakerDetect::deviceChanged, bridge,
            &CKtAgoraControl::setCurDeviceWithId, Qt::QueuedConnection);
    connect(m_cameraDetect, &FormCameraDetect::sigToastWidgetVisible, this,
            &FormDeviceDetect::onToastWidgetVisible);
    connect(m_cameraDetect, &FormCameraDetect::deviceChanged, bridge,
            &CKtAgoraControl::setCurDeviceWithId, Qt::QueuedConnection);
    connect(this, &FormDeviceDetect::sigStartDetectCamera, m_cameraDetect,
            &FormCameraDetect::startDetect);
    connect(m_cameraDetect, &FormCameraDetect::sigDetectResult, this,
            &FormDeviceDetect::onDetectReulst);
    // The bridge raises it on an engine thread; with this context it is queued.
    connect(bridge, &CKtAgoraControl::sigDeviceStateChanged, this,
            &FormDeviceDetect::onDeviceStateChanged);
    // Closing and confirming take the same path, so the tests are stopped and the results logged
    // either way.
    connect(m_closeButton, &QPushButton::clicked, this, &FormDeviceDetect::onDetectDone);
    connect(m_detectedButton, &QPushButton::clicked, this, &FormDeviceDetect::onDetectDone);
    connect(m_redetectButton, &QPushButton::clicked, this, &FormDeviceDetect::redetect);
}

// The lists go in before the checks start, so the pages start with devices to work on. If the
// engine fails, the pages are started all the same.
void FormDeviceDetect::startDetect() {
    initDetectEngine();
    startPageDetect();
}

void FormDeviceDetect::initDetectEngine() {
    // On failure no page is touched, so on a redetect the lists keep the entries they had before.
    if (!CKtAgoraControl::instance()->initAgoraSDK(QString(), false)) {
        qWarning().noquote() << "FormDeviceDetect: no media engine, the device lists stay empty";
        return;
    }
    getDeviceInfo(KtGlobal::MediaType::VIDEO);
    getDeviceInfo(KtGlobal::MediaType::MIC);
    getDeviceInfo(KtGlobal::MediaType::SPEAKER);
}

void FormDeviceDetect::startPageDetect() {
    if (m_networkDetect) emit sigStartDetectNetwork();
    if (m_microphoneDetect) emit sigStartDetectMicrophone(m_inClass);
    if (m_cameraDetect) emit sigStartDetectCamera(m_inClass);
}

void FormDeviceDetect::stopDetect() {
    if (m_speakerDetect) m_speakerDetect->stopDetect();
    if (m_cameraDetect) m_cameraDetect->stopDetect();
    if (m_microphoneDetect) m_microphoneDetect->stopDetect();
}

// Hands over the list before the volume, so the page already knows its devices when the volume
// arrives. Also runs for every device change, so it must cope with being called again at any time.
void FormDeviceDetect::getDeviceInfo(KtGlobal::MediaType type) {
    CKtAgoraControl* bridge = CKtAgoraControl::instance();
    const QMap<QString, QString> devices = bridge->getDevicesMap(type);
    switch (type) {
    case KtGlobal::MediaType::VIDEO:
        if (m_cameraDetect) m_cameraDetect->setDeviceList(devices);
        break;
    case KtGlobal::MediaType::MIC:
        if (!m_microphoneDetect) break;
        m_microphoneDetect->setDeviceList(devices);
        // Raises the page's own signal from outside, which Qt allows because signals are public.
        // Whatever is connected to it receives the value.
        emit m_microphoneDetect->sigUpdateMicVolume(bridge->getDeviceVolume(type));
        break;
    case KtGlobal::MediaType::SPEAKER:
        if (!m_speakerDetect) break;
        m_speakerDetect->setDeviceList(devices);
        // The speaker shows the system volume, while the microphone shows the volume of its
        // device.
        emit m_speakerDetect->sigUpdateSpeakerVolume(bridge->getSystemVolume());
        break;
    default:
        qDebug().noquote() << "FormDeviceDetect: no list for device kind" << static_cast<int>(type);
        break;
    }
}

// The list is renewed first, so the restarted microphone check sees the current devices. A speaker
// test is only stopped, as the user has to start it again, and for a camera the new list is all
// that happens.
void FormDeviceDetect::onDeviceStateChanged(KtGlobal::MediaType type) {
    getDeviceInfo(type);
    if (type == KtGlobal::MediaType::MIC && m_microphoneDetect)
        emit sigStartDetectMicrophone(m_inClass);
    else if (type == KtGlobal::MediaType::SPEAKER && m_speakerDetect)
        m_speakerDetect->stopDetect();
}

void FormDeviceDetect::onDetectReulst(int flag) {
    // Bits are only ever added, also across a redetect. Results 0x01, 0x20 and 0x40 give 0x61:
    // 0x20 is a bad bit, so the failure event goes out. If a redetect then brings 0x10, the flags
    // are 0x71, which contains all of 0x51, and the success event follows.
    m_detectFlags |= static_cast<std::uint32_t>(flag);
    if ((m_detectFlags & kAllFine) == kAllFine) trackDetect("dtpsucs");
    // The pending flag limits the failure event to one for the life of the dialog, however many
    // checks fail or are repeated.
    if (m_failReportPending && (m_detectFlags & kAnyBad) != 0) {
        m_failReportPending = false;
        trackDetect("dtpfail");
    }
}

void FormDeviceDetect::onToastWidgetVisible(ToastType type, bool visible) {
    // The type is not looked at here: with one shared toast, a hide request from any page closes
    // whatever is showing.
    if (!visible) {
        if (m_toastWidget) m_toastWidget->close();
        return;
    }
    // Made at first need and then reused. Each case below must therefore set text, geometry,
    // arrow, margin and alignment in full, or the bubble keeps values from the last one.
    if (!m_toastWidget) m_toastWidget = new CToastWidget(this);
    CToastWidget* toast = m_toastWidget;
    const auto advice = [toast](int offsetX, int direction) {
        if (direction == 1) {
            toast->setArrowOffset(offsetX, 0);
            toast->setTextAlignment(Qt::AlignLeft);
            toast->setContentMargin(15);
            toast->setArrowDirection(direction);
        } else {
            toast->setArrowDirection(direction);
            toast->setArrowOffset(offsetX, 0);
            toast->setContentMargin(15);
            toast->setTextAlignment(Qt::AlignLeft);
        }
    };
    // The arrow offset of 295 goes with the 325 px width that all three no-data cases use, so the
    // two have to change together.
    const auto noData = [toast]() {
        toast->setText(tr("No data"));
        toast->setArrowDirection(1);
        toast->setArrowOffset(295, 0);
        toast->setContentMargin(5);
        toast->setTextAlignment(Qt::AlignCenter);
    };
    switch (type) {
    case ToastType::NetworkTip: {
        const QPoint at = m_networkDetect->pos();
        toast->setText(
            tr("Please refer to the following reasons for poor network:\n1. It is recommended to "
               "use limited network, which is more stable than WiFi class determine the "
               "process;\n2. It is recommended to close other network videos or "
               "filesdownload tools;\n3. It is recommended to use the network of China Unicom "
               "or telecom and other large operators Network service;"));
        toast->setGeometry(at.x() + 40, at.y() + 20, 300, 200);
        advice(120, 1);
        break;
    }
    case ToastType::MicrophoneTip: {
        const QPoint at = m_microphoneDetect->pos();
        toast->setText(
            tr("There is a problem with the microphone,please refer to the following "
               "reasons:\n1.Microphone is connected and turned on;\n2. Confirm that the speaker "
               "volume has been adjusted to a large enough volume;\n3. Try to plug in the "
               "microphone again or replace the socket;\n4. Speak into the microphone when "
               "trying to test;"));
        // Lies above the page: starting 158 px higher with a height of 160, its lower edge
        // overlaps the page by 2 px. The speaker tip does the same with 118 and 120. A longer text
        // needs both numbers raised by the same amount.
        toast->setGeometry(at.x(), at.y() - 158, 300, 160);
        advice(120, 4);
        break;
    }
    case ToastType::SpeakerTip: {
        const QPoint at = m_speakerDetect->pos();
        toast->setText(
            tr("There is a problem with the microphone. You can try:\n1. Plug and unplug the "
               "loudspeaker again;\n2. Select new equipment;"));
        toast->setGeometry(at.x() + 20, at.y() - 118, 200, 120);
        advice(120, 4);
        break;
    }
    case ToastType::MicrophoneNoData: {
        const QPoint at = m_microphoneDetect->pos();
        toast->setGeometry(at.x() + 20, at.y() + 68, 325, 65);
        noData();
        break;
    }
    case ToastType::SpeakerNoData: {
        const QPoint at = m_speakerDetect->pos();
        // Measured from the page's lower edge, so it follows a change in the page's height; the
        // microphone's bubble uses a fixed 68 px from the top.
        toast->setGeometry(at.x() + 20, at.y() + m_speakerDetect->height() - 25, 325, 60);
        noData();
        break;
    }
    case ToastType::CameraNoData:
    default: {
        // A list box's own kind (0) gets the camera's place, as the other
        // lists already translate theirs.
        const QPoint at = m_cameraDetect->pos();
        toast->setGeometry(at.x() - 5, at.y() + 70, 325, 65);
        noData();
        break;
    }
    }
    toast->setArrowSize(12, 10);
    toast->show();
    // Brings the toast in front of its sibling widgets, which could otherwise cover it.
    toast->raise();
}

void FormDeviceDetect::redetect() {
    if (m_tabletDetect) m_tabletDetect->reset();
    // Stops the tests before the lists are replaced, so none is running on a device whose entry is
    // being changed. m_detectFlags is left as it is.
    stopDetect();
    initDetectEngine();
    startPageDetect();
}

void FormDeviceDetect::showEvent(QShowEvent* event) {
    // Done on showing and not in the constructor, because the layouts have given the widgets their
    // places only by then.
    QWidget::showEvent(event);
    // Where the hands-on parts lie, for a support log reader (and the demo's driver).
    HelpPageParts::logPlaces(this,
                             {QStringLiteral("capture_widget"), QStringLiteral("drawing_board"),
                              QStringLiteral("detected_button")},
                             QStringLiteral("device detect"));
}

void FormDeviceDetect::onDetectDone() {
    // Two hex digits with leading zero: flags of 0x1 are logged as 0x01, and 0x00 means that no
    // result came in.
    qInfo().noquote() << QStringLiteral("FormDeviceDetect: done, results 0x%1")
                             .arg(m_detectFlags, 2, 16, QLatin1Char('0'));
    stopDetect();
    // Must stay the last statement: the opener deletes the dialog in answer to it, so no member
    // may be used afterwards.
    emit sigCloseDeviceDetect();
}
