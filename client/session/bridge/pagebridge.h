#pragma once

#include "ipagesink.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

class QWidget;

#include <vector>

// The bridge that every classroom page widget (chat, courseware, little
// blackboard, work-order chat) follows: its page's own requests arrive as
// "sendMessageToQt" actions, signalling calls as "aulin_socket" ones, and
// acknowledgements go back as callback answers for the actions the page once
// sent with a callback, as plain messages otherwise. Each widget keeps its own
// table of actions; this is the mechanism under all of them. Main thread.
namespace PageBridge {

extern const QString kToQt;    // "sendMessageToQt": the page's own requests
extern const QString kSocket;  // "aulin_socket": signalling, both ways
extern const QString kToJs;    // "sendMessageToJs": what the client pushes

// Page data above this many characters is dropped unread.
constexpr int kMaxDataChars = 1 << 20;

// The type an action expects under a key.
enum class Value { Text, Flag, Number, List };

// A key of an action's data; a non-empty data object must carry every key
// that is not optional.
struct Key {
    const char* name;
    Value type;
    bool optional = false;
};

// The data of one page message once checked against its action's keys: a
// key that is not there (no data at all, or an optional key) reads as "",
// false or 0.
class Data {
public:
    Data() = default;
    Data(QVariantMap values, QString raw);

    // The key is there (and not null).
    bool has(const char* key) const;
    QString text(const char* key) const;
    bool flag(const char* key) const;
    int number(const char* key) const;
    QVariantList list(const char* key) const;
    // The data text as the page sent it.
    const QString& raw() const { return m_raw; }

private:
    QVariantMap m_values;
    QString m_raw;
};

// What the bridge does itself for a row, the same on every page.
enum class Duty {
    None,
    LoginInfo,  // "onLoadSuccess": answer with "loginInfo"
    Track,      // "track": the data is a tracking event
    Toast,      // "toastMsg": the data is a tip to show
};

// One row of a page's "sendMessageToQt" table: the first row whose name
// matches runs. With keys, the data must be empty or a JSON object with the
// listed keys in their types; a duty's data, and that of a row marked
// objectData, must be a JSON object; other rows ignore their data.
template <class W>
struct Action {
    const char* name;
    Qt::CaseSensitivity match;
    std::vector<Key> keys;
    Duty duty;
    void (W::*run)(const Data& data);
    bool objectData = false;
};

// Checks a message's data for a row. False, after one log line that names
// the action and the reason, when the message must be dropped.
bool takeData(const char* owner, const QString& action, const QString& data,
              const std::vector<Key>& keys, bool wholeObject, Data& out);

// The common duties of a row.
void runDuty(Duty duty, IPageSink* sink, const QString& data);

// The one log line of a dropped page message; the data, cut short, is left
// out for the log-in handshake and anything that names a login or token.
void reject(const char* owner, const QString& action, const QString& reason,
            const QString& data = QString());

// Ties a page widget to its page's three signals: its slots
// onReceivedWebViewMessage, onReceivedWebViewMessageWithCallback and onLoadEnd.
template <class W>
void connectPage(IPageSink* sink, W* widget) {
    QObject::connect(sink, &IPageSink::sigReceivedWebViewMessage, widget,
                     &W::onReceivedWebViewMessage);
    QObject::connect(sink, &IPageSink::sigReceivedWebViewMessageWithCallback, widget,
                     &W::onReceivedWebViewMessageWithCallback);
    QObject::connect(sink, &IPageSink::sigLoadEnd, widget, &W::onLoadEnd);
}

// Runs a "sendMessageToQt" action through the widget's table.
template <class W>
void runAction(W& widget, const std::vector<Action<W>>& table, const char* owner, IPageSink* sink,
               const QString& action, const QString& data) {
    for (const Action<W>& row : table) {
        if (action.compare(QLatin1String(row.name), row.match) != 0) continue;
        const bool wholeObject =
            row.objectData || row.duty == Duty::Track || row.duty == Duty::Toast;
        Data values;
        if (!takeData(owner, action, data, row.keys, wholeObject, values)) return;
        if (row.duty != Duty::None) runDuty(row.duty, sink, data);
        if (row.run) (widget.*row.run)(values);
        return;
    }
    reject(owner, action, QStringLiteral("no such action"), data);
}

// A signalling call of the page may go to the server: a non-empty event name
// and data that is empty or a JSON array of the event's arguments.
bool acceptRelay(const char* owner, const QString& action, const QString& data);

// Every action the page sent with a callback, once.
void rememberCallbackAction(QStringList& callbackActions, const QString& action);

// An acknowledgement of a relayed call: a callback answer when the page sent
// that action with a callback, a plain "aulin_socket" message otherwise.
void deliverAck(IPageSink* sink, const QStringList& callbackActions, const QString& event,
                const QString& json, const QString& msgId);

// Pushes an action with data under "sendMessageToJs"; nothing without a sink.
void push(IPageSink* sink, const QString& action, const QString& data);

// Compact JSON text of a map.
QString toJson(const QVariantMap& map);

// One log line each time a page widget takes a new place in its window
// ("NAME page at x,y wxh in the window at X,Y", the window's own place on
// the screen last): the demo's driver clicks into the page from it, as a
// person would.
void logPlace(QWidget* widget, const char* name);

}  // namespace PageBridge
