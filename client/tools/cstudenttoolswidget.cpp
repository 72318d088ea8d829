#include "cstudenttoolswidget.h"

#include "standincalls.h"

namespace {
constexpr const char* kClass = "CStudentToolsWidget";
}

CStudentToolsWidget::CStudentToolsWidget(QWidget* parent) : QWidget(parent) {}

void CStudentToolsWidget::updateLessonState() {
    StandinCalls::stub(kClass, "updateLessonState");
}
void CStudentToolsWidget::showHandsUp() {
    StandinCalls::stub(kClass, "showHandsUp");
}
void CStudentToolsWidget::showHandsDown() {
    StandinCalls::stub(kClass, "showHandsDown");
}
void CStudentToolsWidget::startTimer(int seconds) {
    StandinCalls::stub(kClass, "startTimer", seconds);
}
void CStudentToolsWidget::pauseTimer(int seconds) {
    StandinCalls::stub(kClass, "pauseTimer", seconds);
}
void CStudentToolsWidget::closeTimer() {
    StandinCalls::stub(kClass, "closeTimer");
}
void CStudentToolsWidget::playTimerSound() {
    StandinCalls::stub(kClass, "playTimerSound");
}
void CStudentToolsWidget::updateTheme() {
    StandinCalls::stub(kClass, "updateTheme");
}
