#include "updatedesktop.h"

#include <QDesktopServices>

namespace UpdateDesktop {

namespace {
std::function<bool(const QUrl&)>& opener() {
    static std::function<bool(const QUrl&)> fn;
    return fn;
}
}  // namespace

bool openUrl(const QUrl& url) {
    if (opener()) return opener()(url);
    return QDesktopServices::openUrl(url);
}

bool isWebUrl(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

void setOpenerForTests(std::function<bool(const QUrl&)> fn) {
    opener() = std::move(fn);
}

}  // namespace UpdateDesktop
