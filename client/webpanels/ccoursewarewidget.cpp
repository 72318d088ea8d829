#include "ccoursewarewidget.h"

#include "standincalls.h"

namespace {
constexpr const char* kClass = "CCoursewareWidget";
}

CCoursewareWidget::CCoursewareWidget(int width, int height, int, QWidget* parent)
    : QWidget(parent) {
    resize(width, height);
}

void CCoursewareWidget::loadUrl(const QString& url) {
    StandinCalls::stub(kClass, "loadUrl", url);
    m_url = url;
}
void CCoursewareWidget::releaseWebView() {
    StandinCalls::stub(kClass, "releaseWebView");
}
void CCoursewareWidget::setWebViewVisible(bool visible) {
    StandinCalls::stub(kClass, "setWebViewVisible", visible);
}
void CCoursewareWidget::sendLessonStateToJs() {
    StandinCalls::stub(kClass, "sendLessonStateToJs");
}
void CCoursewareWidget::sendIssueExamPaperToJs(const QString& examId) {
    StandinCalls::stub(kClass, "sendIssueExamPaperToJs", examId);
}
void CCoursewareWidget::sendCloseExamToJs() {
    StandinCalls::stub(kClass, "sendCloseExamToJs");
}
void CCoursewareWidget::sendStartSelfStudyRoomToJs(int first, int second, int third) {
    StandinCalls::stub(kClass, "sendStartSelfStudyRoomToJs", first, second, third);
}
void CCoursewareWidget::updateTheme() {
    StandinCalls::stub(kClass, "updateTheme");
}
void CCoursewareWidget::onSendPaletteMessage(QString type, QString data) {
    StandinCalls::stub(kClass, "onSendPaletteMessage", type, data);
}
void CCoursewareWidget::onSendJsMessageToWebView(QString eventType, QString data) {
    StandinCalls::stub(kClass, "onSendJsMessageToWebView", eventType, data);
}
