// KtVoReport: uploads the client's logs and crash dumps to object storage.
#include "ktvoreport.h"
#include "reportkey.h"
#include "reportsettings.h"
#include "requestkey.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QUrl>

#include <openssl/crypto.h>

namespace {

// The service address without query or user info, fit for the log.
QString loggableUrl(const QString& url) {
    return QUrl(url, QUrl::TolerantMode)
        .toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment);
}

QCommandLineOption valueOption(const QString& name, const QString& description) {
    return QCommandLineOption(name, description, description, QString());
}

}  // namespace

int main(int argc, char* argv[]) {
    // Before anything loads the TLS library: its exit-time cleanup is switched off.
    // Threads this program cannot join (Qt's network thread, an upload left behind)
    // may still be ending when main() returns, and that cleanup would tear the
    // library down under them and drop what their exit hooks were about to free.
    OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
    QCoreApplication app(argc, argv);
    const QString programDir = QCoreApplication::applicationDirPath();
    QDir::setCurrent(programDir);

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption appEnvironment = valueOption("app_environment", "app environment");
    const QCommandLineOption requestUrl = valueOption("request_url", "request url");
    const QCommandLineOption requestKey = valueOption("request_key", "request key");
    const QCommandLineOption classId = valueOption("class_id", "class id");
    const QCommandLineOption lessonId = valueOption("lesson_id", "lesson id");
    const QCommandLineOption userId = valueOption("user_id", "user id");
    parser.addOptions({appEnvironment, requestUrl, requestKey, classId, lessonId, userId});
    // An option not among these, or one without its value, ends the program
    // here with Qt's message and status 1, before any file is touched.
    parser.process(app);

    const QString environment = parser.value(appEnvironment);
    const QString url = parser.value(requestUrl);
    // The launcher hands the key over in the environment; the option is the fallback.
    QString key = qEnvironmentVariable(KtVoReportKey::requestKeyVariable().toLatin1().constData());
    if (key.isEmpty()) key = parser.value(requestKey);
    const QString accessToken = decodeRequestKey(
        key, KtVoReportKey::scrambleKeyFromSettings(ReportSettings::settingsFile(programDir)));
    const QString klass = parser.value(classId);
    const QString lesson = parser.value(lessonId);
    const QString user = parser.value(userId);

    qDebug() << "start report-appEnvironment:" << environment << "requestUrl:" << loggableUrl(url)
             << "classId:" << klass << "lessonId:" << lesson;
    if (url.isEmpty() || accessToken.isEmpty()) return 0;

    KtVoReport report(environment, url, accessToken, klass, lesson, user);
    return app.exec();
}
