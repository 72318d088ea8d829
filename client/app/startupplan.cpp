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

KtVoPlatform::ProgramOptions::Program clientProgram() {
    KtVoPlatform::ProgramOptions::Program program;
    program.name = QStringLiteral("KtVoClient");
    program.version = QStringLiteral(KTVO_VERSION);
    program.description = QStringLiteral(
        "The classroom client: the home window, where you sign in and enter a "
        "lesson.");
    using KtVoPlatform::ProgramOptions::valueOption;
    program.options = {
        valueOption("client_type", "client type", "",
                    "\"student\" starts a student client, any other value a teacher client"),
        valueOption("is_dump", "is dump", "0", "1: the restart after a crash (with the ids below)"),
        valueOption("user_id", "user id", "", "user of the lesson to enter again"),
        valueOption("access_token", "access token", "",
                    "that user's token (a crash restart passes it in the environment)"),
        valueOption("class_id", "class id", "0", "class of that lesson"),
        valueOption("lesson_id", "lesson id", "0", "that lesson"),
        valueOption("multiple_open", "multiple open", "0",
                    "1: start beside a client already running"),
    };
    return program;
}

KtVoPlatform::ProgramOptions::Answer checkCommandLine(const QStringList& arguments) {
    using namespace KtVoPlatform::ProgramOptions;
    return answer(clientProgram(), withoutQtGuiOptions(arguments));
}

Options parseCommandLine(const QStringList& arguments, const QString& tokenFromEnvironment) {
    QCommandLineParser parser;
    KtVoPlatform::ProgramOptions::prepare(parser, clientProgram());
    parser.parse(arguments);  // unknown or malformed ones change nothing: the start refused them

    const auto value = [&parser](const char* name) { return parser.value(QLatin1String(name)); };
    Options o;
    o.studentClient = value("client_type") == QLatin1String("student");
    o.crashRestart = value("is_dump").toInt(nullptr, 10) == 1;
    o.multipleOpen = value("multiple_open").toInt(nullptr, 10) == 1;
    o.userId = value("user_id");
    o.accessToken =
        parser.isSet(QStringLiteral("access_token")) ? value("access_token") : tokenFromEnvironment;
    o.classId = value("class_id");
    o.lessonId = value("lesson_id");
    return o;
}

bool needsSingleInstance(const Options& options) {
    return !options.crashRestart && !options.multipleOpen;
}

}  // namespace StartupPlan
