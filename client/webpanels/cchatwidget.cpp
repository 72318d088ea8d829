#include "cchatwidget.h"

#include "standincalls.h"

namespace {
constexpr const char* kChatWidgetClass = "CChatWidget";
}

CChatWidget::CChatWidget(int width, int height, int, QWidget* parent) : QWidget(parent) {
    resize(width, height);
}

void CChatWidget::loadUrl(const QString& url) {
    StandinCalls::stub(kChatWidgetClass, "loadUrl", url);
    m_url = url;
}
void CChatWidget::setLoaded() {
    StandinCalls::stub(kChatWidgetClass, "setLoaded");
}
void CChatWidget::releaseWebView() {
    StandinCalls::stub(kChatWidgetClass, "releaseWebView");
}
void CChatWidget::fitWebViewToSize() {
    StandinCalls::stub(kChatWidgetClass, "fitWebViewToSize");
}
void CChatWidget::sendLessonStateToJs() {
    StandinCalls::stub(kChatWidgetClass, "sendLessonStateToJs");
}
void CChatWidget::sendOnTableAndMicToJs(bool onTable, const QString& userIds) {
    StandinCalls::stub(kChatWidgetClass, "sendOnTableAndMicToJs", onTable, userIds);
}
void CChatWidget::sendChatTabActiveToJs() {
    StandinCalls::stub(kChatWidgetClass, "sendChatTabActiveToJs");
}
void CChatWidget::updateTheme() {
    StandinCalls::stub(kChatWidgetClass, "updateTheme");
}
