/*
 * Turns the shared options and Config's settings into environment variables, translators and
 * application attributes, and handles log messages, file-open events and menu clicks. Config fills
 * in where the caller leaves the log level, language or OpenGL choice empty. The OpenGL step must
 * come before the application object, because Qt reads those settings while creating it; the
 * translations need that object as their parent. Log output from different threads is kept in
 * whole messages by one mutex.
 */
#include "playercommon.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileOpenEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QMutex>
#include <QMutexLocker>
#include <QTranslator>
#include <QUrl>

#include <cstdio>
#include <cstdlib>

#include "config.h"
#include "internal/programdir.h"

OptionSet commonOptions() {
    // The lambda runs once, on the first call. Returning by value gives the caller its own set, so
    // parsing arguments into it does not change this one.
    static const OptionSet options = [] {
        OptionSet o;
        o.setDescription("Options for QtAV players");
        o.setGroup("common options");
        o.add("help,h", "print this")
            .add("ao", QString(),
                 "audio output. Can be ordered combination of available backends (-ao help). "
                 "Leave empty to use the default setting. Set 'null' to disable audio.")
            .add("-egl", "Use EGL. Only works for Qt>=5.5+XCB")
            .add("-gl",
                 "OpenGL backend for Qt>=5.4(windows). can be 'desktop', 'opengles' and "
                 "'software'")
            .add("x", 0, QString())
            .add("y", 0, "y")
            .add("-width", 800, "width of player")
            .add("height", 450, "height of player")
            .add("fullscreen", "fullscreen")
            .add("decoder", "FFmpeg", "use a given decoder")
            .add("decoders,-vd", "cuda;vaapi;vda;dxva;cedarv;ffmpeg",
                 "decoder name list in priority order separated by ';'")
            .add("file,f", QString(), "file or url to play")
            .add("language", QString(),
                 "language on UI. can be 'system' and locale name e.g. zh_CN")
            .add("log", QString(),
                 "log level. can be 'off', 'fatal', 'critical', 'warning', 'debug', 'all'")
            .add("logfile", "log-%1.txt",
                 "log to file. Set empty to disable log file (-logfile '')");
        return o;
    }();
    return options;
}

void applyCommonOptions(const OptionSet& options) {
    if (options.value("help").toBool()) {
        options.print();
        std::exit(0);
    }
    // The command line wins over Config. When both are empty, a QTAV_LOG already present in the
    // environment stays as it is.
    QByteArray level = options.value("log").toString().toLocal8Bit();
    if (level.isEmpty()) level = Config::instance().logLevel().toLatin1();
    if (!level.isEmpty()) qputenv("QTAV_LOG", level);
}

namespace PlayerCommonDetail {

QString translationLanguage(const QString& language) {
    QString lang = Config::instance().language();
    if (!language.isEmpty()) lang = language;
    // Tested last so that "system" works from either source and in any letter case: an argument
    // "System" on a machine with the locale zh_CN gives "zh_CN".
    if (lang.toLower() == QLatin1String("system")) lang = QLocale::system().name();
    return lang;
}

// A file beside the program is tried before the built-in resource. With appDir "/opt/app", name
// "QtAV" and language "zh_CN" the paths are "/opt/app/i18n/QtAV_zh_CN" and ":/i18n/QtAV_zh_CN";
// QTranslator::load() tries the ".qm" suffix itself.
QStringList translationCandidates(const QString& appDir, const QString& name,
                                  const QString& language) {
    return {appDir + "/i18n/" + name + "_" + language, QString(":/i18n/%1_%2").arg(name, language)};
}

}  // namespace PlayerCommonDetail

void loadTranslations(const QStringList& names, const QString& language) {
    const QString lang = PlayerCommonDetail::translationLanguage(language);
    // Qt searches the translator installed last first, so for a text found in several files "QtAV"
    // and "qt" take precedence over the caller's names.
    QStringList all = names;
    all << "QtAV"
        << "qt";
    const QString appDir = KtVoCore::Internal::programDir();
    for (const QString& name : all) {
        auto* translator = new QTranslator(qApp);
        bool loaded = false;
        for (const QString& path : PlayerCommonDetail::translationCandidates(appDir, name, lang)) {
            if (translator->load(path)) {
                loaded = true;
                break;
            }
        }
        // installTranslator() takes no ownership; an installed translator lives on as a child of
        // qApp, while one that found no file is deleted at once.
        if (loaded)
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
    auto* qtTranslator = new QTranslator(qApp);
    if (qtTranslator->load("qt_" + QLocale::system().name()))
        QCoreApplication::installTranslator(qtTranslator);
    else
        delete qtTranslator;
}

void setOpenGLBackend(const QString& glopt, const QString& appname) {
    // The program's own file name can choose the backend. "C:\Apps\Player-Desktop.exe" becomes
    // "player-desktop" here, which selects "desktop" below whatever glopt says.
    QString name = appname.toLower();
    name.replace('\\', '/');
    name = name.mid(name.lastIndexOf('/') + 1);
    const int dot = name.lastIndexOf('.');
    // A dot in first place is not taken for the start of an extension, so such a name is not cut
    // down to nothing.
    if (dot > 0) name = name.left(dot);

    QString choice;
    // The comparison with 0 requires at least one character before the marker.
    if (name.indexOf("-desktop") > 0) {
        choice = "desktop";
    } else if (name.indexOf("-es") > 0 || name.indexOf("-angle") > 0) {
        choice = name.mid(name.indexOf("-es") + 1);
    } else if (name.indexOf("-sw") > 0 || name.indexOf("-software") > 0) {
        choice = "software";
    } else {
        choice = glopt.toLower();
    }
    // Config is asked only when neither the file name nor glopt gave a choice. Auto leaves the
    // choice empty, so no attribute is set and Qt decides for itself.
    if (choice.isEmpty()) {
        switch (Config::instance().openGLType()) {
            case Config::Desktop:
                choice = "desktop";
                break;
            case Config::OpenGLES:
                choice = "es";
                break;
            case Config::Software:
                choice = "software";
                break;
            case Config::Auto:
                break;
        }
    }
    // A bare choice gets its platform from Config: "opengles" with the platform "D3D9" becomes
    // "es_d3d9". The rewrite is also what lets "angle" and "opengles" pass the startsWith("es")
    // test below.
    if (choice == "es" || choice == "angle" || choice == "opengles")
        choice = "es_" + Config::instance().ANGLEPlatform().toLower();

    // The environment names are Windows' ANGLE switches; elsewhere Qt ignores them.
    if (choice.startsWith("es")) {
        QCoreApplication::setAttribute(Qt::AA_UseOpenGLES);
        qputenv("QT_OPENGL", "angle");
        // An ending other than these three leaves QT_ANGLE_PLATFORM untouched.
        if (choice.endsWith("d3d11"))
            qputenv("QT_ANGLE_PLATFORM", "d3d11");
        else if (choice.endsWith("d3d9"))
            qputenv("QT_ANGLE_PLATFORM", "d3d9");
        else if (choice.endsWith("warp"))
            qputenv("QT_ANGLE_PLATFORM", "warp");
    } else if (choice == "desktop") {
        QCoreApplication::setAttribute(Qt::AA_UseDesktopOpenGL);
    } else if (choice == "software") {
        QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL);
    }
}

namespace {

// Built on first use, so a message logged during static initialization already finds a constructed
// mutex.
QMutex& logMutex() {
    static QMutex mutex;
    return mutex;
}

// The player log file. Nothing opens it yet, so the handler writes the
// console only; the object is gone after static destruction, and then skipped.
struct LogFile {
    QFile file;
    ~LogFile() { alive() = false; }
    // A plain bool has no destructor, so it can still be read after ~LogFile() has run; that is
    // how logFile() knows to return null.
    static bool& alive() {
        static bool a = true;
        return a;
    }
};

LogFile* logFile() {
    static LogFile f;
    return LogFile::alive() ? &f : nullptr;
}

}  // namespace

void logMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Held until the function returns. Nothing below may log through Qt: the handler would be
    // entered again on the same thread and wait forever for this non-recursive mutex.
    QMutexLocker lock(&logMutex());
    const QByteArray text = message.toUtf8();
    LogFile* log = logFile();
    QFile* file = log && log->file.isOpen() ? &log->file : nullptr;
    const char* prefix = nullptr;
    switch (type) {
        case QtDebugMsg:
            prefix = "Debug: ";
            std::fprintf(stdout, "Debug: %s\n", text.constData());
            break;
        case QtWarningMsg:
            prefix = "Warning: ";
            std::fprintf(stdout, "Warning: %s\n", text.constData());
            break;
        case QtCriticalMsg:
            prefix = "Critical: ";
            std::fprintf(stderr, "Critical: %s\n", text.constData());
            break;
        case QtFatalMsg:
            // The file is written and flushed here because abort() neither returns nor flushes, so
            // the common code at the end is not reached.
            if (file) {
                file->write("Fatal: ");
                file->write(text + "\n");
                file->flush();
            }
            std::fprintf(stderr, "Fatal: %s\n", text.constData());
            std::fflush(stderr);
            std::abort();
        // Info messages are not printed on the console, and with prefix still null the file would
        // get the text without a tag.
        case QtInfoMsg:
            break;
    }
    if (file && prefix) file->write(prefix);
    std::fflush(stdout);
    std::fflush(stderr);
    if (file) {
        file->write(text + "\n");
        file->flush();
    }
}

// ---- AppEventFilter -----------------------------------------------------------------

AppEventFilter::AppEventFilter(QObject* player, QObject* parent)
    : QObject(parent), m_player(player) {}

bool AppEventFilter::eventFilter(QObject* watched, QEvent* event) {
    // A filter on the application also sees the events of other objects; returning false lets them
    // travel on, while true stops an event here.
    if (watched != QCoreApplication::instance()) return false;
    if (event->type() == QEvent::WinEventAct) {
        qDebug("QEvent::WinEventAct");
        return false;
    }
    if (event->type() != QEvent::FileOpen) return false;
    const QUrl url = static_cast<QFileOpenEvent*>(event)->url();
    // Calling by name lets the player be any QObject with an invokable play(QUrl). The call is
    // direct in the player's thread and queued from another. The pointer is not owned or tracked,
    // so the player must outlive this filter.
    if (m_player) QMetaObject::invokeMethod(m_player, "play", Q_ARG(QUrl, url));
    return true;
}

// ---- ClickableMenu ------------------------------------------------------------------

ClickableMenu::ClickableMenu(QWidget* parent) : QMenu(parent) {}

ClickableMenu::ClickableMenu(const QString& title, QWidget* parent) : QMenu(title, parent) {}

void ClickableMenu::mouseReleaseEvent(QMouseEvent* event) {
    QAction* action = actionAt(event->pos());
    // A release outside the items keeps QMenu's usual behaviour.
    if (!action) {
        QMenu::mouseReleaseEvent(event);
        return;
    }
    // QMenu's handler, which would close the menu, is skipped on this path. Activating the action
    // still makes the menu emit triggered(), on which PropertyEditor's flag menus rely.
    action->activate(QAction::Trigger);
}
