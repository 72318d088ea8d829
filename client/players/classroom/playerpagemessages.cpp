#include "playerpagemessages.h"

#include "aulinbasewindow.h"
#include "session/ktvocore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>

namespace PlayerPageMessages {

namespace {
QString compact(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}
}  // namespace

bool sendCloseEvent(const QString& mediaId, bool liveOnly) {
    QObject* main = CKtVoCore::instance()->mainWindow();
    auto* window = qobject_cast<CAulinBaseWindow*>(main);
    // The live window is asked for by name: the players sit below the classroom.
    if (!window || (liveOnly && !main->inherits("CAulinMainWindow"))) return false;
    QJsonObject message;
    message.insert(QStringLiteral("close"), QStringLiteral("true"));
    message.insert(QStringLiteral("mediaId"), mediaId);
    emit window->sigSendJsMessageToWebView(QStringLiteral("PLAYER_EVENT"), compact(message));
    return true;
}

bool sendMicroExit(const QString& target) {
    auto* window = qobject_cast<CAulinBaseWindow*>(CKtVoCore::instance()->mainWindow());
    if (!window) return false;
    QJsonObject message;
    message.insert(QStringLiteral("target"), target);
    // Reached by name: not every classroom window build declares the signal.
    return QMetaObject::invokeMethod(window, "sigSendMicroVideoJsMessageToWebView",
                                     Qt::DirectConnection,
                                     Q_ARG(QString, QStringLiteral("exit_micro_lesson_player")),
                                     Q_ARG(QString, compact(message)));
}

}  // namespace PlayerPageMessages
