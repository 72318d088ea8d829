#include "startupplan.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QSettings>
#include <QStandardPaths>

namespace StartupPlan {

QString userInfoFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/KtVoClient/config/userinfo.ini");
}

DisplaySettings readDisplaySettings(const QString& userInfoPath) {
    QSettings s(userInfoPath, QSettings::IniFormat);
    DisplaySettings d;
    d.useQtScale = s.value(QStringLiteral("app_config/use_qt_scale"), d.useQtScale).toBool();
    d.cefRenderFps = s.value(QStringLiteral("app_config/cef_render_fps"), d.cefRenderFps).toInt();
    d.renderMode = s.value(QStringLiteral("app_config/render_mode"), d.renderMode).toInt();
    d.useChromeFlags = s.value(QStringLiteral("app_config/use_chrome_flags")).toString();
    d.useSystemProxyServer =
        s.value(QStringLiteral("app_config/use_system_proxy_server")).toString();
    d.useSystemProxyLocal = s.value(QStringLiteral("app_config/use_system_proxy_local")).toString();
    d.deviceDpi = s.value(QStringLiteral("app_config/device_dpi")).toString();
    return d;
}

QString scaleText(double measuredScale, const QString& deviceDpi) {
    if (!deviceDpi.isEmpty()) return deviceDpi;
    if (measuredScale >= 2.0) return QStringLiteral("2.0");
    if (measuredScale >= 1.2) return QStringLiteral("1.2");
    return QStringLiteral("1.0");
}

bool useSystemProxy(const QString& serverValue, const QString& localValue) {
    bool use = false;
    if (!serverValue.isEmpty()) use = serverValue == QLatin1String("1");
    if (!localValue.isEmpty()) use = localValue == QLatin1String("1");
    return use;
}

QString gpuFlagList() {
    return QStringList{QStringLiteral("--args"),
                       QStringLiteral("--enable-gpu-rasterization"),
                       QStringLiteral("--enable-oop-rasterization"),
                       QStringLiteral("--enable-gpu-compositing"),
                       QStringLiteral("--enable-webgl"),
                       QStringLiteral("--ignore-gpu-blacklist"),
                       QStringLiteral("--disable-gpu-driver-bug-workarounds"),
                       QStringLiteral("--enable-viewport"),
                       QStringLiteral("--disable-renderer-accessibility"),
                       QStringLiteral("--disable-gpu-memory-buffer-compositor-resources"),
                       QStringLiteral("--no-sandbox"),
                       QStringLiteral("--disable-features=SurfaceSynchronization"),
                       QStringLiteral("--create-default-gl-context")}
        .join(QLatin1Char(' '));
}

BeforeApplication planBeforeApplication(const DisplaySettings& settings, int engine,
                                        bool openGlSufficient,
                                        const std::function<double()>& measuredScale) {
    BeforeApplication plan;
    plan.attributes = {Qt::AA_UseHighDpiPixmaps, Qt::AA_ShareOpenGLContexts,
                       Qt::AA_DontCreateNativeWidgetSiblings};
    plan.renderMode = settings.renderMode;
    if (engine == 1 && settings.useChromeFlags == QLatin1String("1")) {
        plan.chromiumFlags = gpuFlagList().toLatin1();
        plan.writeRenderModeZero = true;
        plan.renderMode = 0;
    }
    if (!openGlSufficient) plan.renderMode = 0;
    plan.useSystemProxy =
        useSystemProxy(settings.useSystemProxyServer, settings.useSystemProxyLocal);
    plan.useQtScale = settings.useQtScale;
    if (settings.useQtScale) {
        const double measured = measuredScale ? measuredScale() : 1.0;
        plan.scaleFactor = scaleText(measured, settings.deviceDpi).toLatin1();
    } else {
        plan.attributes.append(Qt::AA_EnableHighDpiScaling);
    }
    if (plan.renderMode == 1)
        plan.attributes.append(Qt::AA_UseOpenGLES);
    else if (plan.renderMode == 2)
        plan.attributes.append(Qt::AA_UseSoftwareOpenGL);
    return plan;
}

Options parseCommandLine(const QStringList& arguments, const QString& tokenFromEnvironment) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const auto option = [](const char* name, const char* description, const char* value) {
        return QCommandLineOption(QLatin1String(name), QLatin1String(description),
                                  QLatin1String(description), QLatin1String(value));
    };
    const QCommandLineOption clientType = option("client_type", "client type", "");
    const QCommandLineOption isDump = option("is_dump", "is dump", "0");
    const QCommandLineOption userId = option("user_id", "user id", "");
    const QCommandLineOption accessToken = option("access_token", "access token", "");
    const QCommandLineOption classId = option("class_id", "class id", "0");
    const QCommandLineOption lessonId = option("lesson_id", "lesson id", "0");
    const QCommandLineOption multipleOpen = option("multiple_open", "multiple open", "0");
    parser.addOptions({clientType, isDump, userId, accessToken, classId, lessonId, multipleOpen});
    // The result is not looked at: an unknown or malformed argument (--help
    // among them) changes nothing, and what was read stays read.
    parser.parse(arguments);

    Options o;
    o.studentClient = parser.value(clientType) == QLatin1String("student");
    o.crashRestart = parser.value(isDump).toInt(nullptr, 10) == 1;
    o.multipleOpen = parser.value(multipleOpen).toInt(nullptr, 10) == 1;
    o.userId = parser.value(userId);
    // Only a token given with its value replaces the one handed over: a bare
    // --access_token is as malformed as any other and changes nothing.
    const QStringList givenTokens = parser.values(accessToken);
    o.accessToken = givenTokens.isEmpty() ? tokenFromEnvironment : givenTokens.last();
    o.classId = parser.value(classId);
    o.lessonId = parser.value(lessonId);
    return o;
}

bool needsSingleInstance(const Options& options) {
    return !options.crashRestart && !options.multipleOpen;
}

}  // namespace StartupPlan
