/*
 * Puts an icon, a slider and a number label in a row and keeps the number equal to the slider's
 * value. A change of the slider passes through the valueChanged handler, which updates the number
 * and then emits volumeChanged. A volume set by the program takes the quiet path through
 * setVolume, which updates both without the signal.
 */
#include "speakerslider.h"

#include "commonslider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

CSpeakerSlider::CSpeakerSlider(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    m_iconLabel = new QLabel(this);
    m_iconLabel->setObjectName(QStringLiteral("icon_label"));
    m_voiceSlider = new CCommonSlider(this);
    m_voiceSlider->setObjectName(QStringLiteral("voice_slider"));
    // The range also limits what setVolume can store, as the slider clamps values outside it.
    m_voiceSlider->setRange(0, 100);
    m_voiceSlider->setSingleStep(1);
    m_volumeLabel = new QLabel(QStringLiteral("0"), this);
    m_volumeLabel->setObjectName(QStringLiteral("volume_label"));
    layout->addWidget(m_iconLabel);
    layout->addWidget(m_voiceSlider);
    layout->addWidget(m_volumeLabel);
    layout->addStretch();

    // The rules find the children by the object names set above, so renaming one would lose its
    // look.
    setStyleSheet(QStringLiteral(
        "CSpeakerSlider{min-width:100px;max-width:340px;min-height:20px;max-height:20px;"
        "background:rgba(255, 255, 255, 1);border:none;}"
        "CSpeakerSlider QLabel#icon_label{min-width:16px;max-width:16px;min-height:16px;"
        "max-height:16px;background:white;border:none;"
        "border-image:url(\":/res/images/device_detect/sound.png\");}"
        "CSpeakerSlider QSlider#voice_slider{max-width:250px;background:white;border:none;}"
        "CSpeakerSlider QLabel#volume_label{min-width:30px;max-width:30px;min-height:18px;"
        "max-height:18px;background:white;border:none;font-size:12px;"
        "font-family:\"Microsoft YaHei\";font-weight:500;color:rgba(204,204,204,1);"
        "line-height:15px;}"));

    // Runs for every change of value, including one made directly on the slider that slider()
    // hands out; only setVolume holds it back.
    connect(m_voiceSlider, &QSlider::valueChanged, this, [this](int volume) {
        m_volumeLabel->setText(QString::number(volume));
        emit volumeChanged(volume);
    });
}

CSpeakerSlider::~CSpeakerSlider() = default;

// Blocking the slider keeps the handler from running, so the number has to be written here. For
// setVolume(130) the slider keeps 100 and the label shows "100".
void CSpeakerSlider::setVolume(int volume) {
    {
        const QSignalBlocker blocker(m_voiceSlider);
        m_voiceSlider->setValue(volume);
    }
    const QSignalBlocker blocker(m_volumeLabel);
    // The slider's value: a volume outside 0 to 100 is shown as kept.
    m_volumeLabel->setText(QString::number(m_voiceSlider->value()));
}

// The layout gives a hidden widget no room, so the slider moves to the left edge.
void CSpeakerSlider::hideIcon() { m_iconLabel->hide(); }

void CSpeakerSlider::setSliderMinimumWidth(int width) { m_voiceSlider->setMinimumWidth(width); }
