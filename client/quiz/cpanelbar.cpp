#include "cpanelbar.h"

#include "quizpanelframe.h"
#include "standincalls.h"

CPanelBar::CPanelBar(QWidget* parent) : QWidget(parent) {
    QuizPanelFrame::apply(this, QSize(90, 27));
}

CPanelBar::~CPanelBar() = default;

void CPanelBar::setPanelState(const PanelType& state) {
    StandinCalls::stub("CPanelBar", "setPanelState", state);
}
void CPanelBar::setTitle(const QString& title) {
    StandinCalls::stub("CPanelBar", "setTitle", title);
}
