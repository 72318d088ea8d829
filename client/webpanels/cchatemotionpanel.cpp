#include "cchatemotionpanel.h"

#include "standincalls.h"

CChatEmotionPanel::CChatEmotionPanel(QWidget* parent) : QWidget(parent) {}

void CChatEmotionPanel::requestMineEmotion() {
    StandinCalls::stub("CChatEmotionPanel", "requestMineEmotion");
}
