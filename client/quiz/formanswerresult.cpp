#include "formanswerresult.h"

#include "standincalls.h"

namespace {
constexpr const char* kAnswerResultClass = "FormAnswerResult";
}

FormAnswerResult::FormAnswerResult(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(500, 515);
}

FormAnswerResult::~FormAnswerResult() = default;

void FormAnswerResult::prepareQuestion() {
    StandinCalls::stub(kAnswerResultClass, "prepareQuestion");
}
void FormAnswerResult::setAnswerState(const AnswerState& state, bool refresh) {
    StandinCalls::stub(kAnswerResultClass, "setAnswerState", state, refresh);
}
void FormAnswerResult::showQuestionEnded() {
    StandinCalls::stub(kAnswerResultClass, "showQuestionEnded");
}
void FormAnswerResult::setTimingPaused(bool paused) {
    StandinCalls::stub(kAnswerResultClass, "setTimingPaused", paused);
}
void FormAnswerResult::setAnotherQuestionEnabled(bool enabled) {
    StandinCalls::stub(kAnswerResultClass, "setAnotherQuestionEnabled", enabled);
}
