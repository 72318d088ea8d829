// One client of the two-process hand-over test: the live classroom window of
// a teacher or a tutor against the relay server. Lines on stdin drive it,
// JSON lines on stdout report what it shows.
//
//   KtVoHandOverPeer <teacher|tutor> <server url> <root folder>
//
// Commands: "switch" (the teacher confirms the switch to a tutor), "accept"
// (the tutor presses "接受"), "state" (one state line), "quit".
#include "aulinmainwindow.h"

#include "cformagreeswitchtotutor.h"
#include "cformswitchtotutor.h"
#include "cktagoracontrol.h"
#include "clientresources.h"
#include "core/csocketcontrol.h"
#include "coveredmsgwidget.h"
#include "cswitchtotutoritem.h"
#include "cswitchtotutorlistitem.h"
#include "internal/programdir.h"
#include "ktmessagebox.h"
#include "net/networkdetection.h"
#include "../../webpanels/pagesinkrecorder.h"
#include "session/ktvocore.h"
#include "toastmessage.h"
#include "trackreporter.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <unistd.h>

namespace {

void report(const QJsonObject& record) {
    const QByteArray line = QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fflush(stdout);
}

void setSession(bool teacher, const QString& url) {
    CKtVoCore* core = CKtVoCore::instance();
    core->m_loginInfo.role = QStringLiteral("TEACHER");
    KtUserInfo& self = core->m_loginInfo.selfUser;
    self.role = teacher ? QStringLiteral("TEACHER") : QStringLiteral("TUTOR");
    self.userId = teacher ? QStringLiteral("t-1") : QStringLiteral("tu-1");
    self.name = teacher ? QStringLiteral("主讲") : QStringLiteral("班主任");
    CourseInfo& course = core->m_courseInfo;
    course.classId = 77;
    course.lessonId = 4242;
    course.courseMark = 2;
    course.classType = 2;
    core->m_loginInfo.accessToken = QStringLiteral("tok-login");
    core->m_loginInfo.deviceId = QStringLiteral("dev-1");
    core->m_appConfig.demandVersion = QStringLiteral("2.3.0");
    core->m_appConfig.urls.socketIoUrl = url;
    core->m_appConfig.urls.roomUrl = QStringLiteral("http://127.0.0.1:9/room");
    core->m_appConfig.urls.chatUrl = QStringLiteral("http://127.0.0.1:9/chat");
    // The teacher's image uploads ask for credentials: on the loopback too.
    core->m_appConfig.urls.apiUrl = QStringLiteral("http://127.0.0.1:9/vo-api");
}

QJsonObject state(CAulinMainWindow* window, const QStringList& toasts) {
    QJsonObject s;
    s[QStringLiteral("ev")] = QStringLiteral("state");
    s[QStringLiteral("socket")] = window->socketState();
    s[QStringLiteral("progress")] = CKtVoCore::instance()->m_courseInfo.progress;
    CCoveredMsgWidget* cover = window->coveredMsgWidget();
    s[QStringLiteral("cover")] = cover && cover->isVisible() ? cover->type() : -1;
    CFormAgreeSwitchToTutor* agree = window->agreeSwitchForm();
    s[QStringLiteral("agreeForm")] = agree && agree->isVisible();
    QJsonArray items;
    if (CFormSwitchToTutor* form = window->switchToTutorForm()) {
        for (int row = 0; row < form->rowCount(); ++row) {
            CSwitchToTutorListItem* line = form->rowAt(row);
            for (int i = 0; line && i < line->count(); ++i)
                if (CSwitchToTutorItem* item = line->itemAt(i))
                    items.append(item->tutorId() + QLatin1Char('=') + item->status());
        }
    }
    s[QStringLiteral("items")] = items;
    QJsonArray boxes;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<CKtMessageBox*>(w) && w->isVisible()) boxes.append(w->objectName());
    s[QStringLiteral("boxes")] = boxes;
    s[QStringLiteral("toasts")] = QJsonArray::fromStringList(toasts);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <teacher|tutor> <server url> <root folder>\n", argv[0]);
        return 2;
    }
    const bool teacher = QByteArray(argv[1]) == "teacher";
    const QString url = QString::fromLocal8Bit(argv[2]);
    const QString root = QString::fromLocal8Bit(argv[3]);
    for (const char* sub : {"data", "config", "cache", "program"}) QDir(root).mkpath(sub);
    qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + "/config").toUtf8());
    qputenv("XDG_CACHE_HOME", (root + "/cache").toUtf8());
    KtVoCore::Internal::setProgramDirForTests(root + "/program");

    QApplication app(argc, argv);
    KtVoClientResources::init();
    QTranslator zh;
    if (zh.load(QStringLiteral(":/res/language/zh.qm"))) QCoreApplication::installTranslator(&zh);

    CKtVoCore* core = CKtVoCore::instance();
    core->init(false);
    CTrackReporter::instance()->init(QStringLiteral("vo-test"), QString());
    CTrackReporter::instance()->stop();  // queued only, never sent
    setSession(teacher, url);
    CNetworkDetection::instance()->pauseDetection(true);
    CNetworkDetection::instance()->setCurNetworkStatus(true);
    CSocketControl::instance();
    // No browser in the peer: its pages are recorders.
    WebPanelsTest::PageSinkRecorder::install();

    auto* window = new CAulinMainWindow;
    window->show();
    QObject::connect(window, &CAulinMainWindow::sigQuitClassroom, [](bool app, bool done, bool out) {
        report({{QStringLiteral("ev"), QStringLiteral("quit")},
                {QStringLiteral("args"), QJsonArray{app, done, out}}});
    });

    // Entering follows the group-allocation answer, whose handler comes with
    // the group-choosing area: the peer enters once the session is up.
    QTimer enter;
    enter.setInterval(20);
    QObject::connect(&enter, &QTimer::timeout, [&enter, window] {
        if (window->socketState() != SOCKET_CONNECTED) return;
        enter.stop();
        window->onEnterClassRoom();
    });
    enter.start();

    // Toasts delete themselves after their time; what they said is kept.
    QStringList toasts;
    QTimer toastWatch;
    toastWatch.setInterval(20);
    QObject::connect(&toastWatch, &QTimer::timeout, [&toasts] {
        for (QWidget* w : QApplication::allWidgets()) {
            auto* toast = qobject_cast<CToastMessage*>(w);
            if (!toast || !toast->tipText() || toast->property("seen").toBool()) continue;
            toast->setProperty("seen", true);
            toasts.append(toast->tipText()->text());
        }
    });
    toastWatch.start();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[512];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        pending.append(buffer, static_cast<int>(n));
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray command = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            if (command == "switch") {
                window->onSwitchToTutorClicked();
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->objectName() == QLatin1String("switchToTutorBox") && w->isVisible())
                        QMetaObject::invokeMethod(w, "onBtRightClicked");  // "立即切换"
            } else if (command == "accept") {
                if (CFormAgreeSwitchToTutor* form = window->agreeSwitchForm())
                    form->agreeButton()->click();
            } else if (command == "state") {
                report(state(window, toasts));
            } else if (command == "quit") {
                QCoreApplication::quit();
            }
        }
    });
    report({{QStringLiteral("ev"), QStringLiteral("ready")}});
    const int rc = app.exec();
    delete window;
    CSocketControl::instance()->quit(SocketQuitType::NETWORK_OFFLINE);
    CKtAgoraControl::instance()->quit();
    return rc;
}
