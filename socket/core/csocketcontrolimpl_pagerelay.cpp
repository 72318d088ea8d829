// Relays of web-page messages to the classroom server.
#include "core/csocketcontrol.h"
#include "core/csocketcontrolimpl.h"
#include "core/messageconvert.h"
#include "core/messagereaders.h"
#include "core/sessionthread.h"
#include "net/logredaction.h"

#include <QDebug>

// Turns the page's JSON text into the argument list of one emit. The text [{"x":1},"b"] gives two
// arguments, an object and a string, so a page that wants to send a single object has to wrap it
// in an array. Empty text gives an empty list, and the event still goes out.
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
    // Strokes of the board itself are left out of the log; the other events are logged with the
    // access token redacted. The redaction touches the log only, and the server gets the text as
    // the page wrote it.
    if (event != QLatin1String("whiteboard_data"))
        qDebug() << "socket request: whiteboardDataWhithCallback - " << event
                 << KtVoCore::redactAccessToken(argsJson) << tag;
    emitEvent(event.toUtf8().toStdString(), pageArguments(argsJson));
}

void CSocketControlImpl::whiteboardDataWhithCallback(const QString& event, const QString& argsJson,
                                                     const QString& callbackId) {
    if (event != QLatin1String("whiteboard_data"))
        qDebug() << "socket request: whiteboardDataWhithCallback - " << event
                 << KtVoCore::redactAccessToken(argsJson) << callbackId;
    // The acknowledgement arrives after this method has returned, so the lambda holds its own
    // copies of the event name and callback id. The id lets the handler match the reply to the
    // page call that caused it.
    emitEvent(event.toUtf8().toStdString(), pageArguments(argsJson),
              [this, event, callbackId](const sio::message::list& ack) {
                  on_whiteboard_data_callback_ack(ack, event, callbackId);
              });
}

void CSocketControlImpl::chatMessageWhithCallback(const QString& event, const QString& argsJson,
                                                  const QString& callbackId) {
    emitEvent(event.toUtf8().toStdString(), pageArguments(argsJson),
              [this, event, callbackId](const sio::message::list& ack) {
                  on_chat_message_callback_ack(ack, event, callbackId);
              });
}

void CSocketControlImpl::littleBlackBoardDataWhithCallback(const QString& event,
                                                           const QString& argsJson,
                                                           const QString& callbackId) {
    qDebug() << "== littleBlackBoardDataWhithCallback :" << event
             << KtVoCore::redactAccessToken(argsJson) << callbackId;
    emitEvent(event.toUtf8().toStdString(), pageArguments(argsJson),
              [this, event, callbackId](const sio::message::list& ack) {
                  on_little_blackboard_data_callback_ack(ack, event, callbackId);
              });
}

void CSocketControlImpl::setSpuListCallback(const QString& event, const QString& argsJson,
                                            const QString& callbackId) {
    qDebug() << "socket request: setSpuListCallback - " << event
             << KtVoCore::redactAccessToken(argsJson);
    // Parsed once and used twice: for the local update below and for the emit that follows it.
    const sio::message::list args = pageArguments(argsJson);
    // The goods window follows the page's own list at once, before the server answers.
    for (const sio::message::ptr& arg : args.messages()) {
        // Arguments without the key raise nothing but are still sent. Each argument that has it
        // raises the full sequence in this order: window switched on, the list, window shown. Two
        // such arguments would run it twice.
        if (!KtVoSocket::hasKey(arg, "spuIds")) continue;
        KtVoSocket::raiseCode(SignalEventType::SPU_WINDOW_SWITCH, QString(), 1, nullptr);
        // The list is handed over with the SPU_LIST code and not used here afterwards.
        auto* ids = new QStringList();
        parseSpuIds(arg, *ids);
        KtVoSocket::raiseCode(SignalEventType::SPU_LIST, QString(), 0, ids);
        KtVoSocket::raiseCode(SignalEventType::SPU_WINDOW_SHOW, QString(), 0, nullptr);
    }
    emitEvent(event.toUtf8().toStdString(), args,
              [this, event, callbackId](const sio::message::list& ack) {
                  on_set_spu_list_callback_ack(ack, event, callbackId);
              });
}

void CSocketControlImpl::chatScreenshotWhithCallback(const QString& event, const QString& argsJson,
                                                     QString callbackId) {
    // Unlike the other relays, the reply handler gets only the callback id, so the event name is
    // not captured.
    emitEvent(event.toUtf8().toStdString(), pageArguments(argsJson),
              [this, callbackId](const sio::message::list& ack) {
                  on_chat_screenshot_ack(ack, callbackId);
              });
}
