/*
 * Builds the widgets that the player windows share and hands back the ones a window has to wire
 * up. No signals are connected here, so the buttons and sliders do nothing until the caller
 * connects them. The caller also supplies the layout or stack, and the widgets belong to the given
 * page or stack through Qt's parent links.
 */
#include "playerui.h"
#include "playerglyphs.h"

#include "mediaslider.h"
#include "volumeslider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace PlayerUi {

namespace {
using namespace PlayerGlyphs;
}  // namespace

ControlBar buildControlBar(QWidget* page, QHBoxLayout* layout, const QString& timeText) {
    ControlBar bar;
    bar.playButton = iconButton(QStringLiteral("play_button"), kGlyphPlay, page);
    bar.videoSlider = new CMediaSlider(page);
    bar.videoSlider->setObjectName(QStringLiteral("video_slider"));
    bar.videoSlider->setOrientation(Qt::Horizontal);
    // Only the lower end is set here; the upper end depends on the media, so it is left to the
    // caller.
    bar.videoSlider->setMinimum(0);
    bar.videoSlider->setCursor(Qt::PointingHandCursor);
    bar.timeLabel = new QLabel(timeText, page);
    bar.timeLabel->setObjectName(QStringLiteral("time_label"));
    bar.timeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A fixed width keeps the seek slider from changing size as the time text grows or shrinks.
    bar.timeLabel->setFixedWidth(75);
    bar.muteButton = iconButton(QStringLiteral("mute_button"), kGlyphSound, page);
    bar.volumeSlider = new CVolumeSlider(page);
    bar.volumeSlider->setObjectName(QStringLiteral("volume_slider"));
    bar.volumeSlider->setOrientation(Qt::Horizontal);
    bar.volumeSlider->setRange(0, 100);
    // Starts at the top of the range, in line with the sound glyph on the mute button.
    bar.volumeSlider->setSliderPosition(100);
    bar.volumeSlider->setCursor(Qt::PointingHandCursor);
    layout->addSpacing(21);
    layout->addWidget(bar.playButton);
    layout->addSpacing(14);
    layout->addWidget(bar.videoSlider);
    layout->addSpacing(14);
    layout->addWidget(bar.timeLabel);
    layout->addSpacing(20);
    layout->addWidget(bar.muteButton);
    layout->addSpacing(14);
    layout->addWidget(bar.volumeSlider);
    layout->addSpacing(15);
    return bar;
}

QPushButton* buildReplayPage(QStackedWidget* stack, const QString& errorText,
                             const QString& replayText) {
    auto* replayPage = new QWidget(stack);
    replayPage->setObjectName(QStringLiteral("replay_widget"));
    auto* replayLayout = new QVBoxLayout(replayPage);
    replayLayout->addStretch();
    auto* errorLabel = new QLabel(errorText, replayPage);
    errorLabel->setObjectName(QStringLiteral("video_error_label"));
    errorLabel->setAlignment(Qt::AlignCenter);
    replayLayout->addWidget(errorLabel);
    replayLayout->addSpacing(4);
    // Made without a parent; addLayout below places it in the page's layout, which then owns it.
    auto* replayRow = new QHBoxLayout;
    auto* replayButton = new QPushButton(replayText, replayPage);
    replayButton->setObjectName(QStringLiteral("replay_video_button"));
    replayButton->setFocusPolicy(Qt::NoFocus);
    replayButton->setCursor(Qt::PointingHandCursor);
    // The glyph is a child of the button laid over its left edge, since the button's own text uses
    // another font than the icon.
    auto* replayGlyph = new QLabel(kGlyphReplay, replayButton);
    replayGlyph->setObjectName(QStringLiteral("replay_video_label"));
    replayGlyph->setGeometry(7, 0, 20, 20);
    replayGlyph->setFont(VoClientGlobal::iconFont(kGlyphPixels));
    replayRow->addStretch();
    replayRow->addWidget(replayButton);
    replayRow->addStretch();
    replayLayout->addLayout(replayRow);
    replayLayout->addStretch();
    // Adding the page doesn't switch to it unless the stack was empty; the caller chooses when to
    // show it.
    stack->addWidget(replayPage);
    return replayButton;
}

}  // namespace PlayerUi
