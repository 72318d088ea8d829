#pragma once

#include <QUrl>

#include <functional>

// Hands a URL to the desktop. The update opens only what it must (a web page
// or its own installer); tests replace the desktop here.
namespace UpdateDesktop {

bool openUrl(const QUrl& url);
// True for http and https URLs with a host.
bool isWebUrl(const QUrl& url);

// Test seam: the desktop that opens URLs; empty returns to the real one.
void setOpenerForTests(std::function<bool(const QUrl&)> opener);

}  // namespace UpdateDesktop
