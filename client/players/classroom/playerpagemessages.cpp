/*
 * Builds small JSON objects and emits them as signals of the session's main window. Nothing is
 * queued: without a fitting window the call returns false and the message is dropped.
 */
#include "playerpagemessages.h"

#include "aulinbasewindow.h"
#include "iclassroomwindow.h"
#include "session/ktvocore.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace PlayerPageMessages {

namespace {
QString compact(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}
}  // namespace

bool sendCloseEvent(const QString& mediaId, bool liveOnly) {
    // The cast gives null both when there is no main window and when it is of another class, so
    // one test covers both cases.
    auto* window = qobject_cast<CAulinBaseWindow*>(CKtVoCore::instance()->mainWindow());
    // With liveOnly false the live window is never asked for.
    if (!window || (liveOnly && !IClassroomWindow::live())) return false;
    QJsonObject message;
    message.insert(QStringLiteral("close"), QStringLiteral("true"));
    message.insert(QStringLiteral("mediaId"), mediaId);
    emit window->sigSendJsMessageToWebView(QStringLiteral("PLAYER_EVENT"), compact(message));
    return true;
}

bool sendMicroExit(const QString& target) {
    auto* window = qobject_cast<CAulinBaseWindow*>(CKtVoCore::instance()->mainWindow());
    if (!window) return false;
    // The target goes out as given, even when empty.
    QJsonObject message;
    message.insert(QStringLiteral("target"), target);
    // The micro-lesson page's own channel of the window.
    emit window->sigSendMicroVideoJsMessageToWebView(QStringLiteral("exit_micro_lesson_player"),
                                                     compact(message));
    return true;
}

}  // namespace PlayerPageMessages
