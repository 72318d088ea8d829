// Relays of web-page messages to the classroom server.
#include "core/csocketcontrolimpl.h"
#include "core/messageconvert.h"
#include "core/messagereaders.h"
#include "net/logredaction.h"

#include <QDebug>

sio::message::list CSocketControlImpl::pageArguments(const QString& argsJson) {
    sio::message::list args;
    if (argsJson.isEmpty()) return args;
    const sio::message::ptr parsed = KtVoSocket::jsonTextToMessage(argsJson.toUtf8().toStdString());
    // Only an array spreads into arguments; anything else is sent without any.
    for (const sio::message::ptr& element : KtVoSocket::elements(parsed)) args.push(element);
    return args;
}

void CSocketControlImpl::whiteboardDataNoCallback(const QString& event, const QString& argsJson,
                                                  const QString& tag) {
    if (event != QLatin1String("whiteboard_data"))
        qDebug() << "socket request: whiteboardDataWhithCallback - " << event
                 << KtVoCore::redactAccessToken(argsJson) << tag;
    emitEvent(event.toUtf8().toStdString(), pageArguments(argsJson));
}
