#include "spupages.h"

#include "iclassroomwindow.h"
#include "ipagesink.h"
#include "log/logexcerpt.h"
#include "net/logredaction.h"
#include "session/ktvocore.h"
#include "voclientglobal.h"

#include <QBitmap>
#include <QDebug>
#include <QDesktopServices>
#include <QPainter>
#include <QUrl>
#include <QWidget>

namespace SpuPages {

void logReceived(const char* owner, const QString& method, const QString& action,
                 const QString& data) {
    // The log-in handshake's data is never written, a token's only redacted.
    const QString shown = action == QLatin1String("onLoadSuccess")
                              ? QString()
                              : KtVoCore::redactAccessToken(KtVoCore::logExcerpt(data));
    qInfo().noquote() << QStringLiteral("%1 webview receiveMessage:").arg(QLatin1String(owner))
                      << KtVoCore::logExcerpt(method) << KtVoCore::logExcerpt(action) << shown;
}

void tokenExpired(QWidget* window, const QString& data) {
    qWarning().noquote() << "token expired:"
                         << KtVoCore::redactAccessToken(KtVoCore::logExcerpt(data));
    IClassroomWindow* main = IClassroomWindow::current();
    if (!main) return;
    main->reportTokenExpired();
    if (window) window->close();
}

void openUrlWithBrowser(const QString& data) {
    VoClientGlobal::openPageUrlWithBrowser(data,
                                           [](const QUrl& url) { QDesktopServices::openUrl(url); });
}

IPageSink* createView(const QString& url, QWidget* parent) {
    CKtVoWebViewConfig config;
    config.holdCoverUntilShown = false;
    return createPageSink(url, parent, config);
}

void setShape(QWidget* window, const std::function<void(QPainter&)>& draw) {
    QBitmap shape(window->size());
    shape.clear();
    QPainter painter(&shape);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::color1);
    draw(painter);
    painter.end();
    window->setMask(shape);
}

}  // namespace SpuPages
