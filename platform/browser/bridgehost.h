#pragma once

// The host end of one page's bridge: the object the page's frames reach over
// the web channel. It knows which frames are up, keeps the page's waiting
// calls in the order it saw them, and turns the four bridge messages into
// hook calls and channel signals.
//
// Only its slots and its signal are visible to the page. Every message is
// checked before use: a malformed one is logged and dropped.

#include "browser_global.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

namespace cef {
namespace Internal {

KTVOBROWSER_EXPORT extern const QString kInvokeMethodNotify;
KTVOBROWSER_EXPORT extern const QString kJSInvokeCNotify;
KTVOBROWSER_EXPORT extern const QString kTriggerEventNotify;
KTVOBROWSER_EXPORT extern const QString kTriggerJSInvokeC;
// The host object's name on the page's channel (boot.js uses it too).
KTVOBROWSER_EXPORT extern const QString kHostObjectName;

// Typed entries {"type", "value"}: "null", "bool", "int", "double" (non-finite
// values as "NaN", "Infinity", "-Infinity"), "string".
KTVOBROWSER_EXPORT QJsonObject encodeEntry(const QVariant& value);
// A null QVariant for "null"; nothing for a malformed entry or another type.
KTVOBROWSER_EXPORT std::optional<QVariant> decodeEntry(const QJsonValue& entry);
// {"type": "dictionary", "value": [[key, entry], ...]} in the given order.
KTVOBROWSER_EXPORT QJsonObject encodeDictionary(const QVector<QPair<QString, QString>>& pairs);

class KTVOBROWSER_EXPORT BridgeHost : public QObject {
    Q_OBJECT

public:
    class Sink {
    public:
        virtual ~Sink() = default;
        // Whether the page may use the bridge now; asked for every message.
        virtual bool bridgeAllowed() = 0;
        virtual void bridgeInvoke(int frameId, const QString& method,
                                  const QVariantList& arguments) = 0;
        virtual void bridgeInvokeWithCallback(int frameId, int callId, const QString& name,
                                              const QString& method, const QString& param,
                                              int withoutCallback) = 0;
    };

    explicit BridgeHost(Sink* sink, QObject* parent = nullptr);

    // No more hook calls or messages; the object may still receive calls
    // until it is deleted.
    void detach();
    // The renderer is gone: every frame and waiting call with it.
    void reset();

    bool broadcastEvent(const QString& name, const QVector<QPair<QString, QString>>& data);
    bool answer(const QString& name, const QString& method, const QString& data);

    QList<int> liveFrames() const { return m_frames; }
    int waitingCalls() const { return m_waiting.size(); }

public slots:
    // The page's side of the channel.
    void postMessage(int frameId, const QString& name, const QJsonArray& entries);
    void frameCreated(int frameId, bool topFrame);
    void frameReleased(int frameId);

signals:
    // To the frame with that id; the other frames ignore it.
    void pageMessage(int frameId, const QString& name, const QJsonArray& entries);

private:
    struct WaitingCall {
        int frameId;
        QString name;
        QString method;
    };

    bool accepting();
    void dropFrame(int frameId);
    void handleInvokeMethod(int frameId, const QJsonArray& entries);
    void handleJSInvokeC(int frameId, const QJsonArray& entries);

    Sink* m_sink;
    QList<int> m_frames;
    QList<WaitingCall> m_waiting;
};

}  // namespace Internal
}  // namespace cef
