#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

#include <functional>

// What main() decides before and just after the application object exists,
// as plain functions of the settings, the command line and the machine.
namespace StartupPlan {

// The display keys of "app_config" in the per-user "userinfo.ini".
struct DisplaySettings {
    bool useQtScale = true;
    int cefRenderFps = 0;
    int renderMode = 1;
    QString useChromeFlags;
    QString useSystemProxyServer;
    QString useSystemProxyLocal;
    QString deviceDpi;
};
// Defaults for a missing file or key.
DisplaySettings readDisplaySettings(const QString& userInfoPath);
// The per-user settings file, found the way the core finds it.
QString userInfoFilePath();

// "2.0", "1.2" or "1.0" from the measured scale; a non-empty device_dpi wins.
QString scaleText(double measuredScale, const QString& deviceDpi);
// The server value first, then a non-empty local value; both compared with "1".
bool useSystemProxy(const QString& serverValue, const QString& localValue);
// The Chromium switches of the QtWebEngine engine with use_chrome_flags "1".
QString gpuFlagList();

// Everything set before the application object exists.
struct BeforeApplication {
    QByteArray chromiumFlags = "--no-sandbox";
    bool writeRenderModeZero = false;  // app_config/render_mode = "0"
    int renderMode = 1;
    bool useSystemProxy = false;
    bool useQtScale = true;
    QByteArray scaleFactor;                      // QT_SCALE_FACTOR; empty: not set
    QList<Qt::ApplicationAttribute> attributes;  // switched on, in order
};
// `engine` is the web view library's engine (0 browser library, 1
// QtWebEngine); `openGlSufficient` the OpenGL check; `measuredScale` the
// system DPI scale (read only with use_qt_scale).
BeforeApplication planBeforeApplication(const DisplaySettings& settings, int engine,
                                        bool openGlSufficient,
                                        const std::function<double()>& measuredScale);

// The command line, with the access token of a crash restart.
struct Options {
    bool studentClient = false;
    bool crashRestart = false;
    bool multipleOpen = false;
    QString userId;
    QString accessToken;
    QString classId;
    QString lessonId;
};
// `arguments` as QCoreApplication::arguments(); parse errors change nothing.
// A given --access_token wins over `tokenFromEnvironment`.
Options parseCommandLine(const QStringList& arguments, const QString& tokenFromEnvironment);
// Only a plain start keeps the client to one instance.
bool needsSingleInstance(const Options& options);

}  // namespace StartupPlan
