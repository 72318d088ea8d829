#pragma once

#include "log/logexcerpt.h"
#include "pagebridge.h"

#include <QString>

#include <functional>
#include <vector>

class IPageSink;
class QPainter;
class QWidget;

// What the two goods pages (shop window, goods box) do alike with their
// page's requests. Main thread only.
namespace SpuPages {

// The first line of every page message; data that may hold the login text
// or a token is left out or redacted.
void logReceived(const char* owner, const QString& method, const QString& action,
                 const QString& data);
// "sigTokenExpired": the classroom window's token handling, then `window` closes.
void tokenExpired(QWidget* window, const QString& data);
// "openUrlWithBrowser": an http(s) "url" goes to the system browser.
void openUrlWithBrowser(const QString& data);
// The page's view with the goods pages' options (no loading cover), at `geometry`.
IPageSink* createView(const QString& url, QWidget* parent);
// The window's mask: what `draw` fills on a cleared bitmap of its size.
void setShape(QWidget* window, const std::function<void(QPainter&)>& draw);

// A page message, logged, then run through the window's table when it is
// the page's own request; any other method is dropped with a line.
template <class W>
void receive(W& window, const std::vector<PageBridge::Action<W>>& table, const char* owner,
             IPageSink* sink, const QString& method, const QString& action, const QString& data) {
    logReceived(owner, method, action, data);
    if (method != PageBridge::kToQt) {
        PageBridge::reject(owner, action,
                           QStringLiteral("no such method: ") + KtVoCore::logExcerpt(method), data);
        return;
    }
    PageBridge::runAction(window, table, owner, sink, action, data);
}

}  // namespace SpuPages
