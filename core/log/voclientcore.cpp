#include "log/voclientcore.h"

#include "internal/programdir.h"
#include "log/qbreakpadhandler.h"
#include "session/ktvocore.h"

#include <QDebug>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include "namedevent.h"
#include "reportkey.h"

namespace {

const char kQuitCrashServerEvent[] = "KtVoClient_QuitCrashServer";

// The environment of every companion program: secrets handed down from our
// own start are not passed on.
QProcessEnvironment companionEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QBreakpadHandler::accessTokenVariable());
    env.remove(KtVoReportKey::requestKeyVariable());
    return env;
}

bool startDetached(const QString& program, const QStringList& args,
                   const QProcessEnvironment& env) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    process.setProcessEnvironment(env);
    return process.startDetached();
}

}  // namespace

namespace VoClientCore {

void startLogsReport() {
    CKtVoCore* core = CKtVoCore::instance();
    const QString program = KtVoCore::Internal::programDir() + QStringLiteral("/KtVoReport");
    QString userId = core->m_loginInfo.selfUser.userId;
    if (userId.isEmpty()) userId = core->m_loginInfo.uuid;
    const QStringList args = {
        QStringLiteral("--app_environment=") + core->m_appConfig.environment,
        QStringLiteral("--request_url=") +
            QStringLiteral("%1/vo-vantis/ossSts/getQTToken").arg(core->m_appConfig.urls.apiUrl),
        QStringLiteral("--class_id=") + QString::number(uint(core->m_courseInfo.classId)),
        QStringLiteral("--lesson_id=") + QString::number(uint(core->m_courseInfo.lessonId)),
        QStringLiteral("--user_id=") + userId,
    };
    // The scrambled token goes in the environment; the command line is public.
    QProcessEnvironment env = companionEnvironment();
    const QByteArray key = KtVoReportKey::scrambleKeyFromSettings(core->getLocalSettingsFilePath());
    const QString requestKey = KtVoReportKey::scramble(core->m_loginInfo.accessToken, key);
    if (!requestKey.isEmpty()) env.insert(KtVoReportKey::requestKeyVariable(), requestKey);
    const bool started = startDetached(program, args, env);
    qDebug() << "launch report exe :" << started;
}

void startCrashService() {
    const QString folder = KtVoCore::Internal::programDir();
    const bool started = startDetached(folder + QStringLiteral("/KtVoCrashServer"), {folder},
                                       companionEnvironment());
    qDebug() << "launch crash service exe :" << started;
}

void quitCrashService() {
    KtVoPlatform::NamedEvent::set(QString::fromLatin1(kQuitCrashServerEvent));
}

}  // namespace VoClientCore
