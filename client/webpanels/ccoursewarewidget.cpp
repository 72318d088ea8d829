#include "ccoursewarewidget.h"

#include "standincalls.h"

namespace {
constexpr const char* kCoursewareWidgetClass = "CCoursewareWidget";
}

CCoursewareWidget::CCoursewareWidget(int width, int height, int, QWidget* parent)
    : QWidget(parent) {
    resize(width, height);
}

void CCoursewareWidget::loadUrl(const QString& url) {
    StandinCalls::stub(kCoursewareWidgetClass, "loadUrl", url);
    m_url = url;
}
void CCoursewareWidget::releaseWebView() {
    StandinCalls::stub(kCoursewareWidgetClass, "releaseWebView");
}
void CCoursewareWidget::setWebViewVisible(bool visible) {
    StandinCalls::stub(kCoursewareWidgetClass, "setWebViewVisible", visible);
}
void CCoursewareWidget::sendLessonStateToJs() {
    StandinCalls::stub(kCoursewareWidgetClass, "sendLessonStateToJs");
}
void CCoursewareWidget::sendIssueExamPaperToJs(const QString& examId) {
    StandinCalls::stub(kCoursewareWidgetClass, "sendIssueExamPaperToJs", examId);
}
void CCoursewareWidget::sendCloseExamToJs() {
    StandinCalls::stub(kCoursewareWidgetClass, "sendCloseExamToJs");
}
void CCoursewareWidget::sendStartSelfStudyRoomToJs(int first, int second, int third) {
    StandinCalls::stub(kCoursewareWidgetClass, "sendStartSelfStudyRoomToJs", first, second, third);
}
void CCoursewareWidget::updateTheme() {
    StandinCalls::stub(kCoursewareWidgetClass, "updateTheme");
}
void CCoursewareWidget::onSendPaletteMessage(QString type, QString data) {
    StandinCalls::stub(kCoursewareWidgetClass, "onSendPaletteMessage", type, data);
}
void CCoursewareWidget::onSendJsMessageToWebView(QString eventType, QString data) {
    StandinCalls::stub(kCoursewareWidgetClass, "onSendJsMessageToWebView", eventType, data);
}
