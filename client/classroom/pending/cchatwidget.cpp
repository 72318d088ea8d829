/*
 * A plain widget that takes its size at construction and whose page calls only write to the log,
 * so it stays blank.
 */
#include "cchatwidget.h"

#include <QDebug>

CChatWidget::CChatWidget(int width, int height, int flag, QWidget* parent) : QWidget(parent) {
    Q_UNUSED(flag);
    // Only the size counts; flag changes nothing.
    resize(width, height);
}

void CChatWidget::loadUrl(const QString& url) {
    qInfo().noquote() << "stand-in: CChatWidget::loadUrl" << url;
}

void CChatWidget::setLoaded() {
    qInfo().noquote() << "stand-in: CChatWidget::setLoaded";
}

void CChatWidget::releaseWebView() {
    qInfo().noquote() << "stand-in: CChatWidget::releaseWebView";
}
