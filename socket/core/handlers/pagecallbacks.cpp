// Page request callbacks: the acknowledgement of a web page's own request goes
// back to the page as (event name, first argument as compact JSON, callback id).
#include "core/csocketcontrol.h"
#include "core/csocketcontrolimpl.h"
#include "core/messageconvert.h"
#include "core/messagereaders.h"
#include "core/sessionthread.h"
#include "net/logredaction.h"
#include "session/ktvocore.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

using namespace KtVoSocket;

namespace {

// The first argument as compact JSON (empty for anything but an object or
// array); false when the acknowledgement has no argument.
bool firstAsJson(const sio::message::list& ack, QString& json) {
    // Must come before front(), which is undefined on an empty vector. The callers stop on false,
    // so the page then gets no answer for its callback id.
    if (ack.empty()) return false;
    messageToJsonDocumentText(json, ack.messages().front());
    return true;
}

}  // namespace

// The event name and callback id are those given with the request; they go back unchanged so that
// the page can match the answer to it.
void CSocketControlImpl::on_whiteboard_data_callback_ack(const sio::message::list& ack,
                                                         const QString& event,
                                                         const QString& callbackId) {
    QString json;
    if (!firstAsJson(ack, json)) return;
    emitOnSession(&CSocketControl::sigWhiteboardDataAck, event, json, callbackId);
}

// The page gets the whole answer in either case. A refusal additionally raises a code, while a
// success raises none.
void CSocketControlImpl::on_chat_message_callback_ack(const sio::message::list& ack,
                                                      const QString& event,
                                                      const QString& callbackId) {
    QString json;
    if (!firstAsJson(ack, json)) return;
    emitOnSession(&CSocketControl::sigChatMessageAck, event, json, callbackId);
    // front() is valid here because firstAsJson has returned true for the same answer.
    const sio::message::ptr reply = ack.messages().front();
    // Only an object can report a refusal. For success false and desc "muted", the page first gets
    // the full JSON, then CHAT_MESSAGE_ACK is raised with "muted" and -1.
    if (isObject(reply) && !readBool(reply, "success")) {
        const QString desc = readString(reply, "desc");
        qDebug() << "ChatMessage Ack-"
                 << "error:" << desc;
        raiseCode(SignalEventType::CHAT_MESSAGE_ACK, desc, -1, nullptr);
    }
}

void CSocketControlImpl::on_little_blackboard_data_callback_ack(const sio::message::list& ack,
                                                                const QString& event,
                                                                const QString& callbackId) {
    QString json;
    if (!firstAsJson(ack, json)) return;
    qDebug() << "== back from socket ===blackboard" << event << json << callbackId;
    emitOnSession(&CSocketControl::sigLittleBlackBoardAck, event, json, callbackId);
}

void CSocketControlImpl::on_set_spu_list_callback_ack(const sio::message::list& ack,
                                                      const QString& event,
                                                      const QString& callbackId) {
    QString json;
    if (!firstAsJson(ack, json)) return;
    emitOnSession(&CSocketControl::sigSetSpuListAck, event, json, callbackId);
}

// The id is not taken from the answer but comes with the call. It finds the recorded picture and
// is written into the data for the page.
void CSocketControlImpl::on_chat_screenshot_ack(const sio::message::list& ack, const QString& id) {
    qDebug() << "==back from socket id is:" << id;
    if (ack.empty()) return;
    QString text;
    // The detour through text turns the server's message into a Qt JSON object, which can then be
    // extended with the local fields.
    messageToJsonText(text, ack.messages().front());
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    qDebug() << "==back from socket" << doc;
    // Text that does not parse gives a null document and also ends here. The recorded picture then
    // stays in the list, and no signal goes out.
    if (!doc.isObject()) return;
    const QJsonObject answer = doc.object();
    // A missing "success", or one that is not a boolean, reads as false, so the picture is kept as
    // a failed one.
    const bool success = answer.value(QLatin1String("success")).toBool();
    // Without a "data" object this is an empty one, and the page still gets the id, the result and
    // the picture fields.
    QJsonObject data = answer.value(QLatin1String("data")).toObject();
    // insert() replaces a key that already exists, so the local values win over any of the same
    // name from the server.
    data.insert(QStringLiteral("id"), id);
    data.insert(QStringLiteral("success"), success);

    // The picture as the chat widget recorded it; a failed one stays listed
    // so the page can send it again. The list is the session thread's.
    inSession([id, success, data]() mutable {
        // These defaults reach the page when no recorded picture has this id: an empty address and
        // a size of 0 by 0.
        QString url;
        int width = 0;
        int height = 0;
        QList<ScreenshotImageInfo>& images = CKtVoCore::instance()->m_screenshotImages;
        for (int i = 0; i < images.size(); ++i) {
            if (images.at(i).imageId != id) continue;
            url = images.at(i).imageUrl;
            width = images.at(i).width;
            height = images.at(i).height;
            // The fields are copied out first, because removeAt() destroys the entry. The loop
            // ends right after it, so the shifted indexes do no harm, and only the first match is
            // handled.
            if (success) images.removeAt(i);
            break;
        }
        // The log gets the address with its access token redacted; the page gets it in full below.
        qDebug() << "==screenshot callback:width,height,url" << width << height
                 << KtVoCore::redactAccessToken(url);
        data.insert(QStringLiteral("imageUrl"), url);
        data.insert(QStringLiteral("width"), width);
        data.insert(QStringLiteral("height"), height);

        // The event name goes out twice, as the signal's first argument and as "name" inside the
        // JSON, with the extended data beside it.
        QJsonObject result;
        result.insert(QStringLiteral("name"), QStringLiteral("chatScreenShot_done"));
        result.insert(QStringLiteral("data"), data);
        Q_EMIT CSocketControl::instance()->sigScreenshot(
            QStringLiteral("chatScreenShot_done"),
            QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Compact)));
    });
}
