// QtWebEngine reads its switches when the application object comes up, which
// the shared test main creates: set them before main runs.
#include <QCoreApplication>
#include <QtGlobal>

namespace {

const bool kWebEngineSwitches = [] {
    // Tests run as root, where Chromium's sandbox cannot start.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // No GPU here, and no traffic but the test pages' own on the loopback.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
            "--disable-gpu --disable-background-networking --disable-component-update "
            "--no-proxy-server");
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") qputenv("QT_QUICK_BACKEND", "software");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

}  // namespace
