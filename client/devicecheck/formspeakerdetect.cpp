/*
 * Builds the speaker page and ties its widgets to the CKtAgoraControl singleton, which plays the
 * test sound and sets the system volume. A click on the tip arrives as a bool that starts or stops
 * the test; a stop first goes out as sigStopDetect, which resets the tip, and then reaches the
 * bridge. Volume runs both ways: sigUpdateSpeakerVolume moves the slider, and the slider's
 * volumeChanged sets the system volume. A choice in the device box leaves the page as
 * deviceChanged for the owner to act on.
 */
#include "formspeakerdetect.h"

#include "cktagoracontrol.h"
#include "commoncombobox.h"
#include "commonlabel.h"
#include "commontip.h"
#include "detectpageparts.h"
#include "speakerslider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The selectors match the class name and the object names given in the constructor; renaming
// either side alone drops the styling without an error.
const char kSpeakerPageStyle[] =
    "FormSpeakerDetect{min-width:350px;max-width:350px;min-height:140px;background:#FFFFFF;}"
    "QLabel#speaker_label{min-width:50px;max-width:50px;font-size:14px;font-weight:bold;"
    "color:#333333;}"
    "QLabel#speaker_tip_label{font-size:14px;color:#999999;}"
    "QLabel#speaker_tip_label:hover{color:rgb(239,76,79);}"
    "QComboBox#speaker_combo{border:1px solid #E5E5E5;border-radius:4px;padding-left:10px;"
    "font-size:14px;color:#333333;background:#FFFFFF;}"
    "QComboBox#speaker_combo::drop-down{border:0px;width:24px;}"
    "QComboBox#speaker_combo QAbstractItemView{border:1px solid #E5E5E5;background:#FFFFFF;"
    "outline:0px;}"
    "QComboBox#speaker_combo QAbstractItemView::item{height:40px;color:#333333;}"
    "QComboBox#speaker_combo QAbstractItemView::item:selected{font-weight:bold;color:#409eff;"
    "background:#F5F7FA;}";

}  // namespace

FormSpeakerDetect::FormSpeakerDetect(QWidget* parent) : QWidget(parent) {
    // A QWidget subclass does not paint its style-sheet background by itself; with this attribute
    // the white one appears.
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(26, 0, 0, 0);
    column->setSpacing(15);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(10);
    auto* title = new QLabel(tr("Speaker"), this);
    title->setObjectName(QStringLiteral("speaker_label"));
    auto* link = DetectPageParts::adviceLink("speaker_tip_label", tr("speaker bad?"), this);
    head->addWidget(title);
    head->addWidget(link);
    head->addStretch();
    column->addLayout(head);

    auto* tip = new CCommonTip(this);
    tip->setObjectName(QStringLiteral("speaker_detect_tip"));
    tip->setFixedSize(145, 30);
    tip->setMovieFile(QStringLiteral(":/res/images/device_detect/voice.gif"));
    tip->setIcon(QStringLiteral(":/res/images/device_detect/voice.png"));
    tip->setText(tr("click to test"));
    column->addWidget(tip);
    m_deviceCombo = DetectPageParts::deviceCombo("speaker_combo", this);
    column->addWidget(m_deviceCombo);
    auto* slider = new CSpeakerSlider(this);
    slider->setObjectName(QStringLiteral("speaker_slider"));
    slider->setFixedSize(320, 30);
    slider->setSliderMinimumWidth(240);
    column->addWidget(slider);
    column->addStretch();

    setStyleSheet(QString::fromLatin1(kSpeakerPageStyle));
    DetectPageParts::registerPageTypes();

    // Queued: the bubble is not raised inside the label's own enter or leave event.
    connect(
        link, &CCommonLabel::sigMouseEnter, this,
        [this](bool in) { emit sigToastWidgetVisible(ToastType::SpeakerTip, in); },
        Qt::QueuedConnection);
    connect(tip, &CCommonTip::sigClicked, this, [this](bool detect) {
        if (detect)
            startDetect();
        else
            stopDetect();
    });
    // The page's own signal serves as an inlet here: whoever emits it with a volume moves the
    // slider.
    connect(this, &FormSpeakerDetect::sigUpdateSpeakerVolume, slider, &CSpeakerSlider::setVolume);
    connect(slider, &CSpeakerSlider::volumeChanged, this,
            [](int volume) { CKtAgoraControl::instance()->setSystemVolume(volume); });
    // Direct: the tip is inactive before the bridge hears of the stop.
    connect(this, &FormSpeakerDetect::sigStopDetect, tip, &CCommonTip::stopMovie,
            Qt::DirectConnection);
    // The box sends its own kind; this page's empty list is the speaker's.
    connect(m_deviceCombo, &CCommonComboBox::sigToastWidgetVisible, this,
            [this](ToastType, bool visible) {
                emit sigToastWidgetVisible(ToastType::SpeakerNoData, visible);
            });
    connect(m_deviceCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) {
                // QComboBox reports -1 when it is emptied or nothing is selected; without this
                // return an empty id would go out as if it were a chosen device.
                if (index < 0) return;
                // The id is read from the item's data, since the visible text is only a name and
                // two devices may share one.
                emit deviceChanged(KtGlobal::MediaType::SPEAKER,
                                   m_deviceCombo->itemData(index).toString());
            });
}

FormSpeakerDetect::~FormSpeakerDetect() = default;

// Filling comes before choosing, because the current device can be selected only once its entry is
// in the box.
void FormSpeakerDetect::setDeviceList(const QMap<QString, QString>& devices) {
    DetectPageParts::fillDeviceList(m_deviceCombo, devices, KtGlobal::MediaType::SPEAKER,
                                    "FormSpeakerDetect");
    selectCurrentDevice();
}

// The bridge is asked anew at each refill, so the page keeps no copy of the current id that could
// go stale.
void FormSpeakerDetect::selectCurrentDevice() {
    DetectPageParts::chooseDevice(
        m_deviceCombo, CKtAgoraControl::instance()->getCurDeviceID(KtGlobal::MediaType::SPEAKER));
}

// Nothing here touches the tip, unlike stopDetect, which resets it through its signal.
void FormSpeakerDetect::startDetect() {
    CKtAgoraControl::instance()->startSpeakerDetect(
        DetectPageParts::testSoundPath("FormSpeakerDetect"));
}

// A stop that does not come from a click on the tip resets it as well: the direct connection runs
// stopMovie inside the emit, before the next line is reached.
void FormSpeakerDetect::stopDetect() {
    emit sigStopDetect();
    CKtAgoraControl::instance()->stopSpeakerDetect();
}
