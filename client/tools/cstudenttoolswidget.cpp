/*
 * Forwards each request, with the class and method name, to StandinCalls::stub; the widget keeps
 * no state, so calls may come in any order.
 */
#include "cstudenttoolswidget.h"

#include "standincalls.h"

namespace {
// Shared by the methods below, so their reports carry the same class name.
constexpr const char* kStudentToolsWidgetClass = "CStudentToolsWidget";
}

CStudentToolsWidget::CStudentToolsWidget(QWidget* parent) : QWidget(parent) {}

void CStudentToolsWidget::updateLessonState() {
    StandinCalls::stub(kStudentToolsWidgetClass, "updateLessonState");
}
void CStudentToolsWidget::showHandsUp() {
    StandinCalls::stub(kStudentToolsWidgetClass, "showHandsUp");
}
void CStudentToolsWidget::showHandsDown() {
    StandinCalls::stub(kStudentToolsWidgetClass, "showHandsDown");
}
// No countdown runs here: seconds is passed on unchanged as part of the report.
void CStudentToolsWidget::startTimer(int seconds) {
    StandinCalls::stub(kStudentToolsWidgetClass, "startTimer", seconds);
}
void CStudentToolsWidget::pauseTimer(int seconds) {
    StandinCalls::stub(kStudentToolsWidgetClass, "pauseTimer", seconds);
}
void CStudentToolsWidget::closeTimer() {
    StandinCalls::stub(kStudentToolsWidgetClass, "closeTimer");
}
void CStudentToolsWidget::playTimerSound() {
    StandinCalls::stub(kStudentToolsWidgetClass, "playTimerSound");
}
void CStudentToolsWidget::updateTheme() {
    StandinCalls::stub(kStudentToolsWidgetClass, "updateTheme");
}
