#include "canswerpanel.h"

#include "quizpanelframe.h"
#include "standincalls.h"

CAnswerPanel::CAnswerPanel(QWidget* parent) : QWidget(parent) {
    QuizPanelFrame::apply(this, QSize(420, 140));
    setAttribute(Qt::WA_Hover);
    setAttribute(Qt::WA_DeleteOnClose);
}

CAnswerPanel::~CAnswerPanel() = default;

void CAnswerPanel::showQuestion(int questionIndex) {
    StandinCalls::stub("CAnswerPanel", "showQuestion", questionIndex);
}
void CAnswerPanel::saveDraft() {
    StandinCalls::stub("CAnswerPanel", "saveDraft");
}
