#pragma once

#include <QString>
#include <Qt>

class QObject;

// What the stage control and the video PK reach of the classroom window
// without linking it: its invokables, found by name on the session's main
// window. Each does nothing (and warns nothing) outside a classroom.
// Main thread only.
namespace ClassroomCalls {

// Whether the object offers the slot or invokable of that signature
// ("showCenterTip(QString)").
bool offers(const QObject* object, const char* signature);
// Runs the main window's method of that name without arguments.
void call(const char* method);
// The window's centre tip.
void showCenterTip(const QString& text);
// Whether the window says the user's chat is muted on his own; false
// outside a classroom.
bool isUserChatMuted(const QString& userId);
// The window's chat-mute state for the user in his class: -1 outside a
// classroom, 1 when his chat is forbidden (everybody, the chat, his class or
// he himself muted), else 0.
int userChatState(const QString& userId, const QString& tutorId);
// Connects the signal (SIGNAL()) of `sender` to the main window's method
// (SLOT()) when the window offers it; false, with a warning, when it does not.
bool connectToWindow(QObject* sender, const char* signal, const char* method,
                     Qt::ConnectionType type = Qt::AutoConnection);

}  // namespace ClassroomCalls
