#include "clientstartup.h"

#include "cdevicecheckopener.h"
#include "clientresources.h"
#include "clientupdate.h"
#include "coursewareplayers.h"
#include "desktop.h"
#include "ktvowebview.h"
#include "log/qbreakpadhandler.h"
#include "log/voclientcore.h"
#include "session/ktvocore.h"
#include "shellutils.h"
#include "singleinstance.h"
#include "startupplan.h"
#include "studyroomshell.h"
#include "uploadpixmaptask.h"
#include "voclientcontrol.h"
#include "voclientglobal.h"
#include "vowindow.h"
#include "webviewrectobservermanager.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFontDatabase>
#include <QIcon>
#include <QLibraryInfo>
#include <QNetworkProxyFactory>
#include <QSettings>
#include <QTranslator>
#include <QWidget>

namespace {

const QString kWindowTitle = QStringLiteral("启明学堂");

void applyFont() {
    const QStringList installed = QFontDatabase().families();
    for (const QString& family : {QStringLiteral("微软雅黑"), QStringLiteral("Microsoft YaHei"),
                                  QStringLiteral("Microsoft YaHei UI")}) {
        if (installed.contains(family, Qt::CaseInsensitive)) {
            QApplication::setFont(QFont(family, -1, -1, false));
            return;
        }
    }
}

bool raiseFirstInstanceWindow() {
    QWidget* window = findFirstInstanceWindow();
    if (!window) return false;
    window->showNormal();
    window->raise();
    window->activateWindow();
    return true;
}

}  // namespace

QIcon clientWindowIcon() {
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/res/images/appicon/ktvoclient_%1.png").arg(size),
                     QSize(size, size));
    return icon;
}

void installTranslators(QTranslator& qtTranslator, QTranslator& clientTranslator) {
    // Qt's own Chinese (standard buttons, file dialogs) first: the client's,
    // installed after it, is asked first.
    const QString qtTranslations = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    if (qtTranslator.load(QStringLiteral("qtbase_zh_CN"), qtTranslations))
        QCoreApplication::installTranslator(&qtTranslator);
    else
        qWarning() << "Qt's Chinese translation not found in" << qtTranslations;
    if (!clientTranslator.load(QStringLiteral(":/res/language/zh.qm")))
        qWarning() << "translation not loaded";
    QCoreApplication::installTranslator(&clientTranslator);
}

QWidget* findFirstInstanceWindow() {
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (!window->isVisible() || window->windowType() == Qt::Tool ||
            window->windowType() == Qt::ToolTip || window->parentWidget())
            continue;
        if (window->windowTitle() == kWindowTitle) return window;
    }
    return nullptr;
}

int runClient(int argc, char** argv) {
    // 1. Environment.
    qputenv("QT_BEARER_POLL_TIMEOUT", QByteArray::number(10000000));
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");

    // 3.-10. Display settings, the web view engine, OpenGL, proxy and scale.
    const QString userInfo = StartupPlan::userInfoFilePath();
    const StartupPlan::DisplaySettings display = StartupPlan::readDisplaySettings(userInfo);
    const int engine = int(KtVoWebView::getRendererEngine());
    KtVoWebView::setCefOsrFrameRate(display.cefRenderFps);
    const QString programPath =
        argc > 0 && argv && argv[0] ? QString::fromLocal8Bit(argv[0]) : QString();
    const bool openGlSufficient = VoClientGlobal::isOpenGLSufficient(programPath);
    const StartupPlan::BeforeApplication plan = StartupPlan::planBeforeApplication(
        display, engine, openGlSufficient, &KtVoPlatform::Desktop::systemDpiScale);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", plan.chromiumFlags);
    if (plan.writeRenderModeZero) {
        QSettings settings(userInfo, QSettings::IniFormat);
        settings.setValue(QStringLiteral("app_config/render_mode"), QStringLiteral("0"));
    }
    QNetworkProxyFactory::setUseSystemConfiguration(plan.useSystemProxy);
    VoClientGlobal::setUseQtScale(plan.useQtScale);
    if (!plan.scaleFactor.isEmpty()) {
        qputenv("QT_SCALE_FACTOR", plan.scaleFactor);
        KtVoWebView::setDeviceScaleFactor(QString::fromLatin1(plan.scaleFactor).toFloat());
    }
    for (Qt::ApplicationAttribute attribute : plan.attributes)
        QCoreApplication::setAttribute(attribute, true);

    // 11.-13. The application and its command line. The token of a crash
    // restart comes in the environment, which no child of ours inherits.
    QApplication app(argc, argv);
    const QString tokenVariable = QBreakpadHandler::accessTokenVariable();
    const QString tokenFromEnvironment = qEnvironmentVariable(tokenVariable.toLatin1().constData());
    qunsetenv(tokenVariable.toLatin1().constData());
    const StartupPlan::Options options =
        StartupPlan::parseCommandLine(QCoreApplication::arguments(), tokenFromEnvironment);
    bool enterDirectly = false;
    if (options.crashRestart)
        enterDirectly = VoClientGlobal::restoreDumpInfo(options.userId, options.accessToken,
                                                        options.classId, options.lessonId);

    // 14. One instance per user, unless a crash restart or more are asked for.
    KtVoPlatform::SingleInstance::Guard instance;
    if (StartupPlan::needsSingleInstance(options)) {
        const auto claim = instance.claim(&raiseFirstInstanceWindow, &killOtherClientProcesses);
        if (claim == KtVoPlatform::SingleInstance::Claim::FirstRaised) return 1;
    }

    // 15.-17.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    applyFont();

    // 18.-21. The core, the translation, the crash service, the clean-up.
    CKtVoCore::instance()->init(options.studentClient);
    KtVoClientResources::init();
    QApplication::setWindowIcon(clientWindowIcon());
    QTranslator qtTranslator;
    QTranslator translator;
    installTranslators(qtTranslator, translator);
    VoClientCore::startCrashService();
    VoClientGlobal::startRecordFileCleanup();

    // The home window reports its rectangle to the classroom's tool managers.
    VoWindowServices homeServices;
    homeServices.windowRectChanged = [](const QRect& rect) {
        CWebViewRectObserverManager::instance()->notifyWindowRectChanged(rect);
    };
    CVoWindow::setServices(homeServices);
    // The classroom window and the help pages make their update checks here.
    IClientUpdateCheck::setMaker(
        [](QObject* parent) -> IClientUpdateCheck* { return new CClientUpdate(parent); });
    // The session floor hands the device check, the courseware players, the
    // ticket chat's screenshot and the interaction-scene upload to their
    // features.
    CDeviceCheckOpener::install();
    CoursewarePlayers::install();
    UploadPixmapTask::install();
    VoClientGlobal::installInteractSceneUpload();

    // The start event carries the driver's OpenGL version, read here before
    // the first window: once the home page's web view has a GL context
    // current on this thread, the driver's own context cannot be made current
    // and the answer is empty (the event went out without a version). A
    // student's OpenGL check above has read it already.
    VoClientGlobal::openGLVersion();

    // 22. The controller and the event loop.
    CVoClientControl control(enterDirectly);
    return QApplication::exec();
}
