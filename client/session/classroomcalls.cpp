/*
 * Reaches the session's main window through Qt's meta-object system: each call fetches the window
 * from CKtVoCore anew, asks offers whether it has the method, then invokes or connects it by name.
 * Without the window or the method the caller gets the default result: nothing done, false or -1.
 */
#include "classroomcalls.h"

#include "session/ktvocore.h"

#include <QDebug>
#include <QMetaObject>
#include <QObject>

namespace ClassroomCalls {

bool offers(const QObject* object, const char* signature) {
    if (!object) return false;
    // indexOfMethod compares normalized text, so "showCenterTip(const QString &)" has to become
    // "showCenterTip(QString)" before the lookup.
    const QByteArray normalized = QMetaObject::normalizedSignature(signature);
    return object->metaObject()->indexOfMethod(normalized.constData()) >= 0;
}

void call(const char* method) {
    QObject* main = CKtVoCore::instance()->mainWindow();
    if (offers(main, QByteArray(method).append("()").constData()))
        QMetaObject::invokeMethod(main, method, Qt::DirectConnection);
}

void showCenterTip(const QString& text) {
    QObject* main = CKtVoCore::instance()->mainWindow();
    if (offers(main, "showCenterTip(QString)"))
        QMetaObject::invokeMethod(main, "showCenterTip", Qt::DirectConnection,
                                  Q_ARG(QString, text));
}

bool isUserChatMuted(const QString& userId) {
    QObject* main = CKtVoCore::instance()->mainWindow();
    bool muted = false;
    // The direct connection finishes the method before invokeMethod returns, so muted is filled by
    // then; it stays false when nothing was invoked.
    if (offers(main, "isUserChatMuted(QString)"))
        QMetaObject::invokeMethod(main, "isUserChatMuted", Qt::DirectConnection,
                                  Q_RETURN_ARG(bool, muted), Q_ARG(QString, userId));
    return muted;
}

int userChatState(const QString& userId, const QString& tutorId) {
    QObject* main = CKtVoCore::instance()->mainWindow();
    int state = -1;
    if (offers(main, "userChatState(QString,QString)"))
        QMetaObject::invokeMethod(main, "userChatState", Qt::DirectConnection,
                                  Q_RETURN_ARG(int, state), Q_ARG(QString, userId),
                                  Q_ARG(QString, tutorId));
    return state;
}

bool connectToWindow(QObject* sender, const char* signal, const char* method,
                     Qt::ConnectionType type) {
    QObject* main = CKtVoCore::instance()->mainWindow();
    if (!main || !sender) return false;
    // SIGNAL() and SLOT() put a code digit before the signature.
    if (!offers(main, method + 1)) {
        qWarning() << "the main window has no method" << (method + 1) << "; not connected";
        return false;
    }
    // connect needs the code digit that the check above skipped, so it gets the whole method
    // string.
    return QObject::connect(sender, signal, main, method, type);
}

}  // namespace ClassroomCalls
