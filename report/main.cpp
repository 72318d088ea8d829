// KtVoReport: uploads the client's logs and crash dumps to object storage.
#include "ktvoreport.h"
#include "programoptions.h"
#include "reportkey.h"
#include "reportsettings.h"
#include "requestkey.h"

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

KtVoPlatform::ProgramOptions::Program reportProgram() {
    KtVoPlatform::ProgramOptions::Program program;
    program.name = QStringLiteral("KtVoReport");
    program.version = QStringLiteral(KTVO_VERSION);
    program.description = QStringLiteral(
        "Uploads the client's logs and crash dumps of the program folder to object storage,\n"
        "then moves each one sent into the backup folder beside it. The client starts it.");
    const auto row = [](const char* name, const char* description, const char* explanation) {
        return KtVoPlatform::ProgramOptions::valueOption(name, description, "", explanation);
    };
    program.options = {
        row("app_environment", "app environment", "server environment, the first part of the keys"),
        row("request_url", "request url",
            "the storage credentials' address (none: nothing is sent)"),
        row("request_key", "request key", "the scrambled access token (none: nothing is sent)"),
        row("class_id", "class id", "class of the lesson, may be empty"),
        row("lesson_id", "lesson id", "the lesson, may be empty"),
        row("user_id", "user id", "the user, may be empty"),
    };
    return program;
}

}  // namespace

int main(int argc, char* argv[]) {
    // --help, --version and a wrong argument end here, before any file is touched.
    const KtVoPlatform::ProgramOptions::Program program = reportProgram();
    const auto answer = KtVoPlatform::ProgramOptions::answer(
        program, KtVoPlatform::ProgramOptions::fromArgv(argc, argv));
    if (answer.exitCode >= 0) {
        KtVoPlatform::ProgramOptions::print(answer);
        return answer.exitCode;
    }
    // Before anything loads the TLS library: its exit-time cleanup is switched off.
    // Threads this program cannot join (Qt's network thread, an upload left behind)
    // may still be ending when main() returns, and that cleanup would tear the
    // library down under them and drop what their exit hooks were about to free.
    OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
    QCoreApplication app(argc, argv);
    const QString programDir = QCoreApplication::applicationDirPath();
    QDir::setCurrent(programDir);

    QCommandLineParser parser;
    KtVoPlatform::ProgramOptions::prepare(parser, program);
    parser.parse(QCoreApplication::arguments());
    const auto value = [&parser](const char* name) { return parser.value(QLatin1String(name)); };

    const QString environment = value("app_environment");
    const QString url = value("request_url");
    // The launcher hands the key over in the environment; the option is the fallback.
    QString key = qEnvironmentVariable(KtVoReportKey::requestKeyVariable().toLatin1().constData());
    if (key.isEmpty()) key = value("request_key");
    const QString accessToken = decodeRequestKey(
        key, KtVoReportKey::scrambleKeyFromSettings(ReportSettings::settingsFile(programDir)));
    const QString klass = value("class_id");
    const QString lesson = value("lesson_id");
    const QString user = value("user_id");

    qDebug() << "start report-appEnvironment:" << environment << "requestUrl:" << loggableUrl(url)
             << "classId:" << klass << "lessonId:" << lesson;
    if (url.isEmpty() || accessToken.isEmpty()) return 0;

    KtVoReport report(environment, url, accessToken, klass, lesson, user);
    return app.exec();
}
