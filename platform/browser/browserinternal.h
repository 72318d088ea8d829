#pragma once

// Library-wide bookkeeping shared by the views; not part of the interface.

#include <QString>
#include <QUrl>

namespace cef {
namespace Internal {

// Every browser counts from its creation to the destruction of its page.
void browserOpened();
void browserClosed();
int liveBrowsers();

// A page address fit for the log: no user information, query or fragment,
// which may carry tokens.
QString loggableUrl(const QUrl& url);

}  // namespace Internal
}  // namespace cef
