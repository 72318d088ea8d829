#include "cpalettewidget.h"

#include "standincalls.h"

#include <QKeyEvent>

namespace {
constexpr const char* kClass = "CPaletteWidget";
}

CPaletteWidget::CPaletteWidget(QWidget* parent) : QWidget(parent) {}

void CPaletteWidget::handlePageKey(QKeyEvent* event) {
    StandinCalls::stub(kClass, "handlePageKey", event ? event->key() : 0);
}
void CPaletteWidget::showToolBarGuide() {
    StandinCalls::stub(kClass, "showToolBarGuide");
}
void CPaletteWidget::closeToolBarGuide() {
    StandinCalls::stub(kClass, "closeToolBarGuide");
}
void CPaletteWidget::closeRedPacketsDialog() {
    StandinCalls::stub(kClass, "closeRedPacketsDialog");
}
void CPaletteWidget::setSelfStudying(bool studying) {
    StandinCalls::stub(kClass, "setSelfStudying", studying);
}
void CPaletteWidget::setResourceLibraryEnabled(bool enabled) {
    StandinCalls::stub(kClass, "setResourceLibraryEnabled", enabled);
}
void CPaletteWidget::setVideoPKRunning(bool running) {
    StandinCalls::stub(kClass, "setVideoPKRunning", running);
}
void CPaletteWidget::setGroupRoomConnecting(bool connecting) {
    StandinCalls::stub(kClass, "setGroupRoomConnecting", connecting);
}
void CPaletteWidget::clearAnswerToolTip() {
    StandinCalls::stub(kClass, "clearAnswerToolTip");
}
void CPaletteWidget::updateRandomSelectionTip() {
    StandinCalls::stub(kClass, "updateRandomSelectionTip");
}
void CPaletteWidget::updateCurrentCourseware(int state, const QString& id) {
    StandinCalls::stub(kClass, "updateCurrentCourseware", state, id);
}
void CPaletteWidget::setAnswerMode(int mode) {
    StandinCalls::stub(kClass, "setAnswerMode", mode);
    m_answerMode = mode;
}
void CPaletteWidget::onFormAnswerStatusChanged(QString status) {
    StandinCalls::stub(kClass, "onFormAnswerStatusChanged", status);
}
void CPaletteWidget::onUpdateAnswerBtnStatus() {
    StandinCalls::stub(kClass, "onUpdateAnswerBtnStatus");
}
void CPaletteWidget::onOrxPageNumUpdate(int pageCount) {
    StandinCalls::stub(kClass, "onOrxPageNumUpdate", pageCount);
}
void CPaletteWidget::onCoursePageChanged(int page) {
    StandinCalls::stub(kClass, "onCoursePageChanged", page);
}
void CPaletteWidget::onGetCurrentPaletteMsg() {
    StandinCalls::stub(kClass, "onGetCurrentPaletteMsg");
}
