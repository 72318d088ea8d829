#include "cpublishpanel.h"

#include "quizpanelframe.h"
#include "standincalls.h"

CPublishPanel::CPublishPanel(QWidget* parent) : QWidget(parent) {
    QuizPanelFrame::apply(this, QSize(400, 150));
    setAttribute(Qt::WA_Hover);
}

CPublishPanel::~CPublishPanel() = default;

void CPublishPanel::showQuestion(int questionIndex) {
    StandinCalls::stub("CPublishPanel", "showQuestion", questionIndex);
}
