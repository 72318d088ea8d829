/*
 * Runs the microphone check and reports its outcome. startDetect shows the loading state, starts
 * the bridge's detection and arms a one-shot timer. The first volume indication marked as the
 * user's own passes the check, and the timer settles it if none came. m_detecting marks a check as
 * still undecided, so whichever of the two comes second leaves the verdict alone. Verdicts travel
 * through updateLoadingState to onLoadingState, which turns them into sigDetectResult. After a
 * pass the bars stay live until stopDetect cuts the page off from the bridge.
 */
#include "formmicrophonedetect.h"

#include "cktagoracontrol.h"
#include "commoncombobox.h"
#include "commonlabel.h"
#include "detectpageparts.h"
#include "loadinglabel.h"
#include "session/ktvocore.h"
#include "speakerslider.h"
#include "volumewidget.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kMicTimeoutMs = 10000;
constexpr int kMicBarCount = 23;

// The rules find the widgets by object name, so a name here has to match the one set in the
// constructor; a mismatch raises no error and just leaves the widget without its style. Equal
// minimum and maximum sizes pin the page to 350 x 150.
const char kMicPageStyle[] =
    "FormMicrophoneDetect{min-width:350px;max-width:350px;min-height:150px;max-height:150px;"
    "background:#FFFFFF;}"
    "QLabel#micro_label{font-size:14px;font-weight:bold;color:#333333;}"
    "QLabel#micro_tip{font-size:14px;color:#999999;}"
    "QLabel#micro_tip:hover{color:rgb(239,76,79);}"
    "QLabel#volume_tip{font-size:12px;color:#999999;}"
    "QComboBox#micro_combo{border:1px solid #E5E5E5;border-radius:4px;padding-left:10px;"
    "font-size:14px;color:#333333;background:#FFFFFF;}"
    "QComboBox#micro_combo::drop-down{border:0px;width:24px;}"
    "QComboBox#micro_combo QAbstractItemView{border:1px solid #E5E5E5;background:#FFFFFF;"
    "outline:0px;}"
    "QComboBox#micro_combo QAbstractItemView::item{height:40px;color:#333333;}"
    "QComboBox#micro_combo QAbstractItemView::item:selected{font-weight:bold;color:#409eff;"
    "background:#F5F7FA;}";

}  // namespace

FormMicrophoneDetect::FormMicrophoneDetect(QWidget* parent) : QWidget(parent) {
    const DetectPageParts::CheckPage parts =
        DetectPageParts::checkPage(this, 10, "micro_label", "micro_tip", tr("micro bad?"));
    m_loadingLabel = parts.loading;
    m_titleLabel = parts.title;
    m_tipLabel = parts.link;
    QVBoxLayout* column = parts.column;
    m_deviceCombo = DetectPageParts::deviceCombo("micro_combo", this);
    column->addWidget(m_deviceCombo);
    column->addSpacing(15);
    auto* slider = new CSpeakerSlider(this);
    slider->setObjectName(QStringLiteral("volume_slider"));
    slider->setSliderMinimumWidth(240);
    column->addWidget(slider);
    m_volumeWidget = new CVolumeWidget(this);
    m_volumeWidget->setObjectName(QStringLiteral("volume_widget"));
    m_volumeWidget->setBarSize(6, 10);
    m_volumeWidget->setBarCount(kMicBarCount);
    column->addWidget(m_volumeWidget);
    auto* hint = new QLabel(tr("Talk to see if there are fluctuations"), this);
    hint->setObjectName(QStringLiteral("volume_tip"));
    hint->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    column->addWidget(hint);
    column->addStretch();

    setStyleSheet(QString::fromLatin1(kMicPageStyle));
    setTitle(tr("Micro"));

    // The box sends its own kind; this page's empty list is the microphone's.
    connect(m_deviceCombo, &CCommonComboBox::sigToastWidgetVisible, this,
            [this](ToastType, bool visible) {
                emit sigToastWidgetVisible(ToastType::MicrophoneNoData, visible);
            });
    connect(m_deviceCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) {
                // Qt reports index -1 when the box loses its current item, for instance when it is
                // emptied. That is no choice of a device and must not be passed on as one with an
                // empty id.
                if (index < 0) return;
                emit deviceChanged(KtGlobal::MediaType::MIC,
                                   m_deviceCombo->itemData(index).toString());
            });
    // Two different volumes pass through this page: sigUpdateVolume carries the live level to the
    // bars, sigUpdateMicVolume the input volume to the slider. It is the slider's change that is
    // written to the device.
    connect(this, &FormMicrophoneDetect::sigUpdateVolume, m_volumeWidget,
            &CVolumeWidget::onUpdateVolume);
    connect(this, &FormMicrophoneDetect::sigUpdateMicVolume, slider, &CSpeakerSlider::setVolume);
    connect(slider, &CSpeakerSlider::volumeChanged, this, [](int volume) {
        CKtAgoraControl::instance()->setDeviceVolume(KtGlobal::MediaType::MIC, volume);
    });
    // Queued: the bubble is not raised inside the label's own enter or leave event.
    connect(
        m_tipLabel, &CCommonLabel::sigMouseEnter, this,
        [this](bool in) { emit sigToastWidgetVisible(ToastType::MicrophoneTip, in); },
        Qt::QueuedConnection);
    // Sender and receiver are the same object, so the slot runs directly: when an emit of
    // updateLoadingState returns, the label has been told and any result signal has gone out.
    connect(this, &FormMicrophoneDetect::updateLoadingState, this,
            &FormMicrophoneDetect::onLoadingState);
}

FormMicrophoneDetect::~FormMicrophoneDetect() {
    // Cuts the outgoing signals first, so that nothing done during the teardown reaches a
    // listener.
    disconnect(this, nullptr, nullptr, nullptr);
    if (m_timeoutTimer) {
        m_timeoutTimer->stop();
        m_timeoutTimer->disconnect();
        m_timeoutTimer->deleteLater();
        m_timeoutTimer = nullptr;
    }
}

void FormMicrophoneDetect::setDeviceList(const QMap<QString, QString>& devices) {
    DetectPageParts::fillDeviceList(m_deviceCombo, devices, KtGlobal::MediaType::MIC,
                                    "FormMicrophoneDetect");
    // Comes after the filling, since an id can be selected only once its entry is in the box.
    selectCurrentDevice();
}

void FormMicrophoneDetect::selectCurrentDevice() {
    DetectPageParts::chooseDevice(
        m_deviceCombo, CKtAgoraControl::instance()->getCurDeviceID(KtGlobal::MediaType::MIC));
}

void FormMicrophoneDetect::setTitle(const QString& text) {
    const QSignalBlocker blocker(m_titleLabel);
    m_titleLabel->setText(text);
    m_titleLabel->adjustSize();
}

void FormMicrophoneDetect::startDetect(bool bInClass) {
    // Set before the bridge starts, so that an indication arriving at once already counts.
    m_detecting = true;
    setTitle(tr("Microphone Detecting"));
    m_tipLabel->hide();
    emit updateLoadingState(LoadingState::Loading);
    emit sigUpdateVolume(0);
    CKtAgoraControl* bridge = CKtAgoraControl::instance();
    bridge->startMicrophoneDetect();
    // Unique: the dialog starts again without a stop when the devices change,
    // and each indication must reach the page once.
    connect(bridge, &CKtAgoraControl::sigAudioVolumeIndication, this,
            &FormMicrophoneDetect::onAudioVolumeIndication, Qt::UniqueConnection);
    armTimeout(bInClass);
}

// The timer and m_timeoutInClass are set up by the first call alone. After startDetect(true), a
// later startDetect(false) still times out by the in-class rule.
void FormMicrophoneDetect::armTimeout(bool bInClass) {
    if (!m_timeoutTimer) {
        m_timeoutInClass = bInClass;
        m_timeoutTimer = new QTimer(this);
        m_timeoutTimer->setInterval(kMicTimeoutMs);
        m_timeoutTimer->setSingleShot(true);
        connect(m_timeoutTimer, &QTimer::timeout, this, &FormMicrophoneDetect::onDetectTimeout);
    }
    // A restart gets the full time again: started at 0 s and once more at 6 s, the check times out
    // at 16 s, not at 10 s.
    m_timeoutTimer->stop();
    m_timeoutTimer->start();
}

void FormMicrophoneDetect::onAudioVolumeIndication(uint userId, int nVolume, bool bSelf) {
    Q_UNUSED(userId);
    // Other participants' levels say nothing about this microphone. The level itself is not
    // tested, so an own indication of 0 passes the check as well.
    if (!bSelf) return;
    emit sigUpdateVolume(DetectPageParts::boundedVolume(nVolume, 255, "FormMicrophoneDetect"));
    setTitle(tr("Micro"));
    m_tipLabel->show();
    // Later indications only refresh the bars, title and link. A pass does not stop the timer; its
    // time-out finds m_detecting false and returns.
    if (m_detecting) {
        emit updateLoadingState(LoadingState::Succeeded);
        m_detecting = false;
    }
}

void FormMicrophoneDetect::onDetectTimeout() {
    if (!m_detecting) return;
    setTitle(tr("Micro"));
    m_tipLabel->show();
    // Without an own indication the check fails, unless the in-class flag is set, the box lists a
    // device and deviceState.audio is true. Two devices in class with audio true still pass; an
    // empty box fails whatever audio says.
    LoadingState state = LoadingState::Failed;
    if (m_deviceCombo->count() > 0 && m_timeoutInClass)
        state = CKtVoCore::instance()->m_courseInfo.deviceState.audio ? LoadingState::Succeeded
                                                                      : LoadingState::Failed;
    qDebug() << "FormMicrophoneDetect: no own volume within" << kMicTimeoutMs << "ms, in class"
             << m_timeoutInClass << ", devices" << m_deviceCombo->count() << ", passed"
             << (state == LoadingState::Succeeded);
    emit updateLoadingState(state);
    // Unlike a pass, a time-out also ends the listening, so the bars no longer move afterwards.
    stopDetect();
}

void FormMicrophoneDetect::onLoadingState(LoadingState state) {
    // Loading changes the label alone; a result goes out only for the two final states.
    m_loadingLabel->onUpdateState(state);
    if (state == LoadingState::Failed)
        emit sigDetectResult(static_cast<int>(DetectResultFlag::MicrophoneBad));
    else if (state == LoadingState::Succeeded)
        emit sigDetectResult(static_cast<int>(DetectResultFlag::MicrophoneFine));
}

// Leaves the timer running: with m_detecting false its time-out does nothing, and the next start
// arms it afresh.
void FormMicrophoneDetect::stopDetect() {
    m_detecting = false;
    CKtAgoraControl* bridge = CKtAgoraControl::instance();
    // The wildcard drops every bridge signal bound to this page, so any connection added between
    // the two has to be made again in startDetect.
    disconnect(bridge, nullptr, this, nullptr);
    bridge->stopMicroPhoneDetect();
}
