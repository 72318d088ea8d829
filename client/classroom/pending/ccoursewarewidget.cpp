/*
 * A plain widget of the given size that logs its page calls and loads nothing, so layout code can
 * already place, resize and show it.
 */
#include "ccoursewarewidget.h"

#include <QDebug>

CCoursewareWidget::CCoursewareWidget(int width, int height, int flag, QWidget* parent)
    : QWidget(parent) {
    Q_UNUSED(flag);
    // The starting size only; callers may resize it later.
    resize(width, height);
}

void CCoursewareWidget::loadUrl(const QString& url) {
    qInfo().noquote() << "stand-in: CCoursewareWidget::loadUrl" << url;
}

void CCoursewareWidget::setLoaded() {
    qInfo().noquote() << "stand-in: CCoursewareWidget::setLoaded";
}

void CCoursewareWidget::releaseWebView() {
    qInfo().noquote() << "stand-in: CCoursewareWidget::releaseWebView";
}
