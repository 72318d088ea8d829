/*
 * Holds the parts of player window behaviour that need no knowledge of the window's class:
 * placement, conversion between slider steps and milliseconds, and display of time and volume. The
 * functions keep no state of their own and work on the widgets and player passed in. Those that
 * write back end state into sliders block the signals, so that a refresh is not mistaken for user
 * input.
 */
#include "playercontrols.h"
#include "playerglyphs.h"

#include "elidedlabel.h"
#include "mediaslider.h"
#include "playerui.h"
#include "playtime.h"
#include "voclientglobal.h"
#include "volumeslider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

namespace PlayerUi {

namespace {
using namespace PlayerGlyphs;
}  // namespace

TitleBar buildTitleBar(QWidget* window, QHBoxLayout* layout, const QString& nameText) {
    TitleBar bar;
    bar.nameLabel = new CElidedLabel(window);
    // Object names are what the window's style sheet selects by, so they must stay the same in
    // both places.
    bar.nameLabel->setObjectName(QStringLiteral("video_name_label"));
    bar.nameLabel->setAlignment(Qt::AlignCenter);
    bar.nameLabel->setText(nameText);
    bar.maxButton = iconButton(QStringLiteral("max_restore_button"), kGlyphFullSize, window);
    bar.closeButton = iconButton(QStringLiteral("close_button"), kGlyphClose, window);
    layout->addWidget(bar.nameLabel);
    layout->addWidget(bar.maxButton);
    layout->addWidget(bar.closeButton);
    return bar;
}

QRect windowRect(const QPoint& pos, bool fullSize, const QRect& limitRect,
                 const QSize& playerSize) {
    if (fullSize) return QRect(limitRect.topLeft(), limitRect.size());
    QPoint topLeft = pos;
    // A null rectangle means no limit has been set, and the position is then used as given.
    if (!limitRect.isNull())
        topLeft = VoClientGlobal::clampPosToRect(QRect(pos, playerSize), limitRect);
    return QRect(topLeft, playerSize);
}

void setGlobalGeometry(QWidget* window, const QRect& globalRect) {
    QPoint topLeft = globalRect.topLeft();
    // setGeometry expects parent coordinates for an embedded child but screen coordinates for a
    // window, so only the child case is mapped.
    if (!(window->windowFlags() & Qt::Window) && window->parentWidget())
        topLeft = window->parentWidget()->mapFromGlobal(topLeft);
    window->setGeometry(QRect(topLeft, globalRect.size()));
}

// Fractions of a pixel are cut off. In a limit of 800x600 at (100, 50), the percentages 25, 25,
// 50, 50 give 400x300 at (300, 200).
QRect relativeRect(const QRect& limitRect, double left, double top, double width, double height) {
    const int x = int(limitRect.left() + limitRect.width() * left / 100);
    const int y = int(limitRect.top() + limitRect.height() * top / 100);
    const int w = int(limitRect.width() * width / 100);
    const int h = int(limitRect.height() * height / 100);
    return QRect(QPoint(x, y), QSize(w, h));
}

int64_t sliderMs(const CMediaSlider* slider, int sliderValue) {
    const qint64 scale = CMediaSlider::valueScale();
    if (!slider || scale <= 0) return 0;
    // The scale is slider steps per millisecond: with a scale of 10, a value of 25000 is 2500 ms.
    return sliderValue / scale;
}

void followPosition(CMediaSlider* slider, int64_t position, int& sliderValue) {
    const qint64 scale = CMediaSlider::valueScale();
    // A pressed slider belongs to the user and is left alone. The comparison is in milliseconds,
    // so a difference below one does not move the handle.
    if (slider && !slider->isPressed() && scale != 0 &&
        position != slider->sliderPosition() / scale) {
        // With valueChanged blocked, no slot updates the caller's copy of the value, so it is
        // written by hand below.
        const QSignalBlocker block(slider);
        slider->setSliderPosition(int(position * scale));
        sliderValue = int(position * scale);
    }
}

void showPlayTime(QLabel* label, int64_t position, int64_t duration) {
    position = qMin(position, duration);
    const QString text = formatPlayTime(int(roundMsToSeconds(position))) + QLatin1Char('/') +
                         formatPlayTime(int(roundMsToSeconds(duration)));
    {
        const QSignalBlocker block(label);
        label->setText(text);
    }
    // Width follows the text length: the 11 characters of 00:00/05:00 give 73 px.
    label->setFixedWidth(int(text.length() * 6.7));
}

void showVolume(CBaseMediaPlayer* player, CVolumeSlider* slider, QPushButton* muteButton,
                bool mutedAtZero) {
    // Shown when there is no player: full volume, not muted.
    int volume = 100;
    bool muted = false;
    if (player) {
        player->getVolume(volume);
        player->getMute(muted);
    }
    {
        // valueChanged is wired to onChangeVolume, which must not take this refresh for a change
        // by the user.
        const QSignalBlocker block(slider);
        slider->setSliderPosition(volume);
    }
    muteButton->setText(muted || (mutedAtZero && volume == 0) ? kGlyphMuted : kGlyphSound);
}

void applyVolume(CBaseMediaPlayer* player, int value) {
    if (!player) return;
    player->setVolume(value);
    player->setMute(value == 0);
}

bool toggleMute(CBaseMediaPlayer* player) {
    bool muted = false;
    return player && player->getMute(muted) && player->setMute(!muted);
}

void hideAll(std::initializer_list<QWidget*> widgets) {
    for (QWidget* w : widgets) w->hide();
}

// Call it from the widget's own paintEvent, the place where Qt allows a QPainter on a widget.
void paintStyledBackground(QWidget* widget) {
    QStyleOption option;
    option.initFrom(widget);
    QPainter painter(widget);
    widget->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, widget);
}

}  // namespace PlayerUi
