// The player start-up helpers: the common options and their handling,
// translations, the OpenGL choice (in child processes, since it changes
// process-wide attributes), the console handler, the file-open filter and
// the menu that stays open.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileOpenEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QResource>
#include <QSignalSpy>
#include <QTranslator>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "config.h"
#include "ktvotest.h"
#include "playercommon.h"
#include "qtavtest.h"

using namespace QtAVTest;

namespace {

// These helpers change state of the whole process: Config, the environment and the installed
// translators. The fixture puts all three back.
class PlayerCommonTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetSettings();
        // qgetenv() returns an empty array for an unset variable as well as for an empty one, so
        // whether it was set is kept separately.
        m_hadLog = qEnvironmentVariableIsSet("QTAV_LOG");
        m_log = qgetenv("QTAV_LOG");
    }
    void TearDown() override {
        // The loaded translators are children of the application. Deleting one also removes it
        // from the application, and findChildren() returns its own list, so deleting inside the
        // loop is fine.
        for (QTranslator* t : qApp->findChildren<QTranslator*>()) delete t;
        if (m_hadLog)
            qputenv("QTAV_LOG", m_log);
        else
            qunsetenv("QTAV_LOG");
        resetSettings();
    }
    bool m_hadLog = false;
    QByteArray m_log;
};

// Works on its own copy of the common options. An argument that makes the parse fail is reported
// as a test failure here, in the helper.
OptionSet parsed(std::vector<const char*> args) {
    OptionSet o = commonOptions();
    args.insert(args.begin(), "player");
    EXPECT_TRUE(o.parse(int(args.size()), args.data()));
    return o;
}

// A translation of "hello" in the context "t" made with lrelease.
bool makeQm(const QString& qmPath, const QString& text) {
    const QString ts = qmPath + ".ts";
    QDir().mkpath(QFileInfo(qmPath).absolutePath());
    if (!writeText(ts, QString("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                               "<TS version=\"2.1\" language=\"zh_CN\"><context><name>t</name>"
                               "<message><source>hello</source><translation>%1</translation>"
                               "</message></context></TS>\n")
                           .arg(text)
                           .toUtf8()))
        return false;
    const auto r = KtVoTest::runProgram("lrelease", {"-silent", ts, "-qm", qmPath});
    // Removed before the result is looked at, so a failed run leaves no source file either.
    QFile::remove(ts);
    return r.finished && r.exitCode == 0 && QFile::exists(qmPath);
}

// Stands for the player widget: an invokable play(QUrl).
class FileOpenPlayer : public QObject {
    Q_OBJECT
public:
    QList<QUrl> played;
    // Q_INVOKABLE lets it be called by name through the meta-object; the name and the QUrl
    // parameter have to match what the filter asks for.
    Q_INVOKABLE void play(QUrl url) { played << url; }
};

}  // namespace

TEST_F(PlayerCommonTest, CommonOptionsInOrderOfAdding) {
    const OptionSet o = commonOptions();
    const QStringList help = o.help().split('\n');
    ASSERT_GE(help.size(), 2);
    EXPECT_EQ(help.at(0), "Options for QtAV players");
    EXPECT_EQ(help.at(1), "common options");
    // The description and the group title take two of the 17 lines, which leaves 15 for the
    // options.
    EXPECT_EQ(help.size(), 17);
    EXPECT_EQ(o.value("width").toInt(), 800);
    EXPECT_EQ(o.value("height").toInt(), 450);
    EXPECT_EQ(o.value("vd").toString(), "cuda;vaapi;vda;dxva;cedarv;ffmpeg");
    EXPECT_EQ(o.value("decoder").toString(), "FFmpeg");
    EXPECT_EQ(o.value("logfile").toString(), "log-%1.txt");
    EXPECT_EQ(o.value("f").toString(), QString());
    EXPECT_EQ(o.option("egl").type(), Option::NoToken);
    EXPECT_EQ(o.option("gl").type(), Option::NoToken);
    EXPECT_EQ(o.option("x").description(), QString());
    // A word after a single dash is looked up as a short name, however long it is, so "-width" and
    // "-fullscreen" are found.
    const OptionSet p = parsed({"-width", "640", "--file=a.mp4", "-fullscreen"});
    EXPECT_EQ(p.value("width").toString(), "640");
    EXPECT_EQ(p.value("file").toString(), "a.mp4");
    EXPECT_TRUE(p.value("fullscreen").toBool());
    // A copy each time: the parse above left the shared set alone.
    EXPECT_EQ(commonOptions().value("width").toInt(), 800);
}

TEST_F(PlayerCommonTest, HelpEndsTheProcessBeforeTouchingTheLogLevel) {
    // With this style the child starts the test program afresh instead of only forking, which
    // suits a process that may already run threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in a child, so its changes to the environment do not reach this process.
    // applyCommonOptions() does not return here, so the exit function has to be registered first.
    // The pattern is matched against stderr: first the help, then "kept". If the level had been
    // applied before the help, the last line would read "debug".
    EXPECT_EXIT(
        {
            qputenv("QTAV_LOG", "kept");
            Config::instance().setLogLevel("debug");
            std::atexit([] {
                std::fprintf(stderr, "at exit QTAV_LOG=%s\n", qgetenv("QTAV_LOG").constData());
            });
            applyCommonOptions(parsed({"-h"}));
        },
        ::testing::ExitedWithCode(0), "Options for QtAV players(.|\n)*at exit QTAV_LOG=kept");
}

TEST_F(PlayerCommonTest, LogLevelFromTheOptionOrConfig) {
    qunsetenv("QTAV_LOG");
    applyCommonOptions(parsed({}));
    // With neither an option nor a stored level, the variable stays unset, not just empty.
    EXPECT_FALSE(qEnvironmentVariableIsSet("QTAV_LOG"));
    Config::instance().setLogLevel("debug");
    applyCommonOptions(parsed({}));
    EXPECT_EQ(qgetenv("QTAV_LOG"), "debug");
    // "debug" is still stored in Config, so "warning" shows that the option on the command line
    // wins.
    applyCommonOptions(parsed({"-log", "warning"}));
    EXPECT_EQ(qgetenv("QTAV_LOG"), "warning");
}

TEST_F(PlayerCommonTest, TranslationLanguage) {
    Config::instance().setLanguage("de_DE");
    // An empty argument falls back to the stored language, a given one wins over it. "System", in
    // any case and from either source, means the locale of the system.
    EXPECT_EQ(PlayerCommonDetail::translationLanguage(QString()), "de_DE");
    EXPECT_EQ(PlayerCommonDetail::translationLanguage("zh_CN"), "zh_CN");
    EXPECT_EQ(PlayerCommonDetail::translationLanguage("SYSTEM"), QLocale::system().name());
    Config::instance().setLanguage("System");
    EXPECT_EQ(PlayerCommonDetail::translationLanguage(QString()), QLocale::system().name());
    // The order is the search order: the program folder first, then the resource. The names have
    // no ".qm", since QTranslator tries that suffix itself.
    EXPECT_EQ(PlayerCommonDetail::translationCandidates("/p", "QtAV", "zh_CN"),
              (QStringList{"/p/i18n/QtAV_zh_CN", ":/i18n/QtAV_zh_CN"}));
}

TEST_F(PlayerCommonTest, TranslationFilesComeBeforeResources) {
    const QString root = KtVoTest::tempRoot();
    // The resource ":/i18n/QtAV_zh_CN", from a binary resource file.
    ASSERT_TRUE(makeQm(root + "/res/i18n/QtAV_zh_CN.qm", "from resource"));
    // The path in the .qrc is relative to that file, and with the prefix "/" it becomes
    // ":/i18n/QtAV_zh_CN.qm".
    ASSERT_TRUE(writeText(root + "/res/r.qrc",
                          "<RCC><qresource prefix=\"/\"><file>i18n/QtAV_zh_CN.qm</file>"
                          "</qresource></RCC>\n"));
    const auto rcc = KtVoTest::runProgram("/usr/lib/qt5/bin/rcc",
                                          {"-binary", root + "/res/r.qrc", "-o", root + "/r.rcc"});
    ASSERT_TRUE(rcc.finished && rcc.exitCode == 0) << rcc.err.toStdString();
    ASSERT_TRUE(QResource::registerResource(root + "/r.rcc"));

    // The program folder has no such file yet, so the search goes on to the resource.
    loadTranslations({}, "zh_CN");
    EXPECT_EQ(QCoreApplication::translate("t", "hello"), "from resource");
    // The first translator has to go, so that the second load is judged alone. Without a
    // translator, translate() returns the source text, which the next check confirms.
    for (QTranslator* t : qApp->findChildren<QTranslator*>()) delete t;
    EXPECT_EQ(QCoreApplication::translate("t", "hello"), "hello");

    // The program folder's file wins over the resource.
    ASSERT_TRUE(makeQm(KtVoTest::programDir() + "/i18n/QtAV_zh_CN.qm", "from file"));
    loadTranslations({}, "zh_CN");
    EXPECT_EQ(QCoreApplication::translate("t", "hello"), "from file");
    // Names that load from neither place leave no translator behind: QtAV loaded
    // once, "qt" and "qt_<locale>" not at all.
    EXPECT_EQ(qApp->findChildren<QTranslator*>().size(), 1);
    QResource::unregisterResource(root + "/r.rcc");
}

// The OpenGL choice runs in a child each: it sets process-wide attributes.
TEST_F(PlayerCommonTest, OpenGLChoiceTable) {
    // This body runs as parent and as child. A child knows itself by a role such as
    // "gl:|/opt/player|es"; without the first three characters it splits into the option "", the
    // program path "/opt/player" and the stored type "es".
    if (KtVoTest::childRole().startsWith("gl:")) {
        const QStringList a = KtVoTest::childRole().mid(3).split('|');
        // The stored default is OpenGLES; an empty column means Auto.
        Config::instance().setOpenGLType(a.value(2) == "es"        ? Config::OpenGLES
                                         : a.value(2) == "desktop" ? Config::Desktop
                                                                   : Config::Auto);
        setOpenGLBackend(a.value(0), a.value(1));
        // The parent searches the child's output for this line, so its wording and the expected
        // results in the table have to change together.
        std::printf("result es=%d desktop=%d software=%d QT_OPENGL=%s QT_ANGLE_PLATFORM=%s\n",
                    int(QCoreApplication::testAttribute(Qt::AA_UseOpenGLES)),
                    int(QCoreApplication::testAttribute(Qt::AA_UseDesktopOpenGL)),
                    int(QCoreApplication::testAttribute(Qt::AA_UseSoftwareOpenGL)),
                    qgetenv("QT_OPENGL").constData(), qgetenv("QT_ANGLE_PLATFORM").constData());
        return;
    }
    struct Row {
        const char* glopt;
        const char* appname;
        const char* config;  // openGLType: "es", "desktop" or (empty) Auto
        // Compared as the start of the line. The blank after "QT_OPENGL=" matters: without it, a
        // row that expects an empty variable would also accept "angle".
        const char* result;
    };
    // A suffix of the program name comes first: "-Desktop" beats the option "software", and "-sw"
    // beats a stored "desktop". Case, extension and Windows paths do not matter, but a name that
    // is nothing except the suffix ("-desktop") does not count. The ANGLE platform may follow the
    // type, as in "es-d3d11" or "es_warp"; otherwise it is d3d9.
    const Row rows[] = {
        {"software", "C:\\Apps\\Player-Desktop.exe", "", "es=0 desktop=1 software=0 QT_OPENGL= "},
        {"", "/opt/player-es-d3d11", "",
         "es=1 desktop=0 software=0 QT_OPENGL=angle QT_ANGLE_PLATFORM=d3d11"},
        {"", "/opt/-desktop", "", "es=0 desktop=0 software=0 QT_OPENGL= "},
        {"", "/opt/player", "es",
         "es=1 desktop=0 software=0 QT_OPENGL=angle QT_ANGLE_PLATFORM=d3d9"},
        {"", "/opt/player", "", "es=0 desktop=0 software=0 QT_OPENGL= "},
        {"OpenGLES", "/opt/player.bin", "",
         "es=1 desktop=0 software=0 QT_OPENGL=angle QT_ANGLE_PLATFORM=d3d9"},
        {"", "/opt/player-sw", "desktop", "es=0 desktop=0 software=1 QT_OPENGL= "},
        {"", "/opt/player", "desktop", "es=0 desktop=1 software=0 QT_OPENGL= "},
        {"es_warp", "/opt/.player", "",
         "es=1 desktop=0 software=0 QT_OPENGL=angle QT_ANGLE_PLATFORM=warp"},
    };
    // Both variables are blanked, so settings of the machine running the tests cannot change the
    // outcome.
    QProcessEnvironment env;
    env.insert("QT_OPENGL", "");
    env.insert("QT_ANGLE_PLATFORM", "");
    // The rows are independent: their children run side by side.
    QList<KtVoTest::ChildSpec> children;
    for (const Row& r : rows)
        children.append({"PlayerCommonTest.OpenGLChoiceTable",
                         QString("gl:%1|%2|%3").arg(r.glopt, r.appname, r.config), env});
    const QList<KtVoTest::ChildResult> results = KtVoTest::runChildren(children);
    // Results are matched to rows by index, so the numbers must agree before the loop.
    ASSERT_EQ(results.size(), int(std::size(rows)));
    for (int i = 0; i < results.size(); ++i) {
        const Row& r = rows[i];
        const KtVoTest::ChildResult& child = results[i];
        ASSERT_TRUE(child.finished) << r.appname;
        EXPECT_EQ(child.exitCode, 0) << r.appname << child.err.toStdString();
        const QString out = QString::fromUtf8(child.out);
        // The child's output also holds the test framework's own lines, so the result is searched
        // for; adding 7 skips the word "result " with its blank.
        const int at = out.indexOf("result ");
        ASSERT_GE(at, 0) << r.appname << child.out.toStdString();
        EXPECT_TRUE(out.mid(at + 7).startsWith(r.result))
            << r.appname << " gave "
            << out.mid(at + 7, out.indexOf('\n', at) - at - 7).toStdString();
    }
}

TEST_F(PlayerCommonTest, HandlerWritesConsoleLinesButNoneForInfo) {
    const QMessageLogContext context;
    struct Row {
        QtMsgType type;
        const char* out;
        const char* err;
    };
    // The bytes c3 a4 are one letter in UTF-8 and must come out unchanged. Debug and warning lines
    // go to stdout, critical ones to stderr, and info lines nowhere.
    const Row rows[] = {
        {QtDebugMsg, "Debug: m\xc3\xa4\n", ""},
        {QtWarningMsg, "Warning: m\xc3\xa4\n", ""},
        {QtCriticalMsg, "", "Critical: m\xc3\xa4\n"},
        {QtInfoMsg, "", ""},
    };
    for (const Row& r : rows) {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        logMessageHandler(r.type, context, QString::fromUtf8("m\xc3\xa4"));
        const std::string out = ::testing::internal::GetCapturedStdout();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(out, r.out) << int(r.type);
        EXPECT_EQ(err, r.err) << int(r.type);
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A fatal message ends the process, so this call runs in a child of its own.
    EXPECT_DEATH(logMessageHandler(QtFatalMsg, context, "gone"), "Fatal: gone");
}

TEST_F(PlayerCommonTest, FileOpenEventsGoToThePlayer) {
    FileOpenPlayer player;
    AppEventFilter withPlayer(&player);
    AppEventFilter without(nullptr);
    QFileOpenEvent open(QUrl::fromLocalFile("/m/a b.mp4"));
    // True means that the event is consumed. Without a player, the filter still consumes it and
    // plays nothing.
    EXPECT_TRUE(withPlayer.eventFilter(qApp, &open));
    EXPECT_EQ(player.played, QList<QUrl>{QUrl::fromLocalFile("/m/a b.mp4")});
    EXPECT_TRUE(without.eventFilter(qApp, &open));
    // Other receivers and other events pass on.
    QObject other;
    EXPECT_FALSE(withPlayer.eventFilter(&other, &open));
    // Any type other than FileOpen would do here.
    QEvent act(QEvent::WinEventAct);
    EXPECT_FALSE(withPlayer.eventFilter(qApp, &act));
    EXPECT_EQ(player.played.size(), 1);
    // Installed on the application, a sent request reaches the player too.
    qApp->installEventFilter(&withPlayer);
    QFileOpenEvent again(QUrl("http://127.0.0.1:1/b.mp4"));
    QCoreApplication::sendEvent(qApp, &again);
    qApp->removeEventFilter(&withPlayer);
    // One URL from the direct call and one through the installed filter; sendEvent() returns only
    // after the filter has run.
    EXPECT_EQ(player.played.size(), 2);
}

TEST_F(PlayerCommonTest, ClickableMenuTogglesAndStaysOpen) {
    ClickableMenu menu("flags");
    QAction* a = menu.addAction("a");
    a->setCheckable(true);
    menu.addAction("b")->setCheckable(true);
    QSignalSpy triggered(&menu, &QMenu::triggered);
    menu.popup(QPoint(10, 10));
    // The menu has to be shown before actionGeometry() is used to aim at an item.
    ASSERT_TRUE(KtVoTest::waitFor([&] { return menu.isVisible(); }, 5000));
    const QPoint at = menu.actionGeometry(a).center();
    QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&menu, &release);
    EXPECT_TRUE(a->isChecked());
    // An ordinary QMenu closes once an item is triggered; here it stays open, so several flags can
    // be switched in one go.
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(triggered.count(), 1);
    QApplication::sendEvent(&menu, &release);
    EXPECT_FALSE(a->isChecked());
    EXPECT_TRUE(menu.isVisible());
    // A release where no item lies is the ordinary menu's: nothing is triggered.
    QMouseEvent outside(QEvent::MouseButtonRelease, QPoint(-50, -50), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&menu, &outside);
    // Three releases were sent, but only the two on the item count.
    EXPECT_EQ(triggered.count(), 2);
    EXPECT_FALSE(a->isChecked());
    menu.close();
}

#include "playercommon_test.moc"
