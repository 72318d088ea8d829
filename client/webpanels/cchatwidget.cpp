#include "cchatwidget.h"

#include "standincalls.h"

namespace {
constexpr const char* kClass = "CChatWidget";
}

CChatWidget::CChatWidget(int width, int height, int, QWidget* parent) : QWidget(parent) {
    resize(width, height);
}

void CChatWidget::loadUrl(const QString& url) {
    StandinCalls::stub(kClass, "loadUrl", url);
    m_url = url;
}
void CChatWidget::setLoaded() {
    StandinCalls::stub(kClass, "setLoaded");
}
void CChatWidget::releaseWebView() {
    StandinCalls::stub(kClass, "releaseWebView");
}
void CChatWidget::fitWebViewToSize() {
    StandinCalls::stub(kClass, "fitWebViewToSize");
}
void CChatWidget::sendLessonStateToJs() {
    StandinCalls::stub(kClass, "sendLessonStateToJs");
}
void CChatWidget::sendOnTableAndMicToJs(bool onTable, const QString& userIds) {
    StandinCalls::stub(kClass, "sendOnTableAndMicToJs", onTable, userIds);
}
void CChatWidget::sendChatTabActiveToJs() {
    StandinCalls::stub(kClass, "sendChatTabActiveToJs");
}
void CChatWidget::updateTheme() {
    StandinCalls::stub(kClass, "updateTheme");
}
