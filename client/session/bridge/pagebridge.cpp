/*
 * Checks, logs and routes the messages between a page and the client. A page action's text goes
 * through takeData(), which measures, parses and type-checks it into a Data object, before
 * runDuty() or the widget's own handler sees it. A signalling call is checked by acceptRelay()
 * instead, and its answer returns through deliverAck(), which picks its form from the list filled
 * by rememberCallbackAction(). Refused messages end in reject(), which also decides how much of
 * the page's text may reach the log.
 */
#include "pagebridge.h"

#include "ipagesink.h"
#include "trackreporter.h"
#include "voclientglobal.h"
#include "voclientshell.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QVariant>
#include <QWidget>

#include <cmath>
#include <limits>

namespace PageBridge {

// These strings are built during static initialisation, so a static object in another source file
// must not use them while it is being constructed.
const QString kToQt = QStringLiteral("sendMessageToQt");
const QString kSocket = QStringLiteral("aulin_socket");
const QString kToJs = QStringLiteral("sendMessageToJs");

namespace {

constexpr int kLoggedDataChars = 200;

// JSON null counts as a key that is not there.
bool present(const QVariantMap& map, const char* key) {
    const auto it = map.constFind(QLatin1String(key));
    return it != map.constEnd() && it->isValid() && !it->isNull() &&
           it->userType() != QMetaType::Nullptr;
}

bool isNumber(const QVariant& v) {
    switch (v.userType()) {
        case QMetaType::Double: {
            const double d = v.toDouble();
            // The bound keeps the later cast to int in number() within range. Fractions pass: 2.5
            // is accepted, while 2147483648 is not, and neither are infinity and NaN.
            return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<int>::max();
        }
        case QMetaType::Int:
            return true;
        case QMetaType::LongLong:
            return std::llabs(v.toLongLong()) <= std::numeric_limits<int>::max();
        default:
            return false;
    }
}

// Compares the stored type without converting: the text "5" is not a Number, and the number 1 is
// not a Flag.
bool hasType(const QVariant& v, Value type) {
    switch (type) {
        case Value::Text:
            return v.userType() == QMetaType::QString;
        case Value::Flag:
            return v.userType() == QMetaType::Bool;
        case Value::Number:
            return isNumber(v);
        case Value::List:
            return v.userType() == QMetaType::QVariantList;
    }
    return false;
}

const char* typeName(Value type) {
    switch (type) {
        case Value::Text:
            return "text";
        case Value::Flag:
            return "true or false";
        case Value::Number:
            return "number";
        case Value::List:
            return "list";
    }
    return "value";
}

// The log-in handshake, and whatever names a login, a token or a password in
// its action or its data, may carry the user's credentials: such data is
// never logged.
bool loginBearing(const QString& action, const QString& data) {
    static const QRegularExpression kWords(QStringLiteral("login|token|passw|userInfo"),
                                           QRegularExpression::CaseInsensitiveOption);
    // The words match anywhere and in either case, so an action "getLoginState" or data with a key
    // "accessToken" is enough to keep the data out of the log.
    return action == QLatin1String("onLoadSuccess") || kWords.match(action).hasMatch() ||
           kWords.match(data).hasMatch();
}

}  // namespace

Data::Data(QVariantMap values, QString raw) : m_values(std::move(values)), m_raw(std::move(raw)) {}

bool Data::has(const char* key) const {
    return present(m_values, key);
}

QString Data::text(const char* key) const {
    return present(m_values, key) ? m_values.value(QLatin1String(key)).toString() : QString();
}

bool Data::flag(const char* key) const {
    return present(m_values, key) && m_values.value(QLatin1String(key)).toBool();
}

int Data::number(const char* key) const {
    // The cast drops the fraction toward zero: 2.7 reads as 2 and -2.7 as -2. The range was
    // checked by takeData() for keys the row lists as Number; other keys have had no such check.
    return present(m_values, key) ? static_cast<int>(m_values.value(QLatin1String(key)).toDouble())
                                  : 0;
}

QVariantList Data::list(const char* key) const {
    return present(m_values, key) ? m_values.value(QLatin1String(key)).toList() : QVariantList();
}

void reject(const char* owner, const QString& action, const QString& reason, const QString& data) {
    QString shown;
    // The size is tested before the pattern, so an oversized text is neither searched nor shown.
    if (!data.isEmpty() && data.size() <= kMaxDataChars && !loginBearing(action, data)) {
        // One line, however the page wrote its data.
        shown = data.left(kLoggedDataChars).simplified();
        if (data.size() > kLoggedDataChars) shown += QStringLiteral("…");
    }
    // All three texts go into one arg() call, so a "%2" inside the page's action name stays plain
    // text and is not filled in as a marker. The data is appended afterwards for the same reason.
    QString line =
        QStringLiteral("%1 page message dropped: %2 - %3")
            .arg(QLatin1String(owner), action.left(kLoggedDataChars).simplified(), reason);
    if (!shown.isEmpty()) line += QStringLiteral(" data: ") + shown;
    qWarning().noquote() << line;
}

// `out` is written only when the result is true; after a refusal it keeps its former content.
bool takeData(const char* owner, const QString& action, const QString& data,
              const std::vector<Key>& keys, bool wholeObject, Data& out) {
    // Measured before parsing, so an oversized text costs no JSON work. The log line gets the
    // length and not the data.
    if (data.size() > kMaxDataChars) {
        reject(owner, action, QStringLiteral("data of %1 characters").arg(data.size()));
        return false;
    }
    // The text goes on unparsed with an empty map: has() is false for every key, while raw() still
    // gives what the page sent. A row that needs a whole object does not take this way, so empty
    // data goes on to the parser there.
    if (!wholeObject && (keys.empty() || data.isEmpty())) {
        out = Data(QVariantMap(), data);
        return true;
    }
    QVariantMap values;
    if (!VoClientGlobal::parseJsonObject(data, values)) {
        reject(owner, action, QStringLiteral("the data is not a JSON object"), data);
        return false;
    }
    for (const Key& key : keys) {
        // A required key holding JSON null is refused as missing. An optional one may be absent or
        // null, but when it has a value its type is checked like the others. Keys the row does not
        // list stay in the map unchecked.
        if (!present(values, key.name)) {
            if (key.optional) continue;
            reject(owner, action, QStringLiteral("no \"%1\"").arg(QLatin1String(key.name)), data);
            return false;
        }
        if (!hasType(values.value(QLatin1String(key.name)), key.type)) {
            reject(owner, action,
                   QStringLiteral("\"%1\" is not a %2")
                       .arg(QLatin1String(key.name), QLatin1String(typeName(key.type))),
                   data);
            return false;
        }
    }
    out = Data(values, data);
    return true;
}

// Track and Toast pass the text on as it came, so it must have been checked beforehand, as
// runAction() does through takeData(). LoginInfo ignores the data and sends its answer only if
// there is a sink.
void runDuty(Duty duty, IPageSink* sink, const QString& data) {
    switch (duty) {
        case Duty::None:
            return;
        case Duty::LoginInfo:
            // Bare: the user's own text is the login reply with its token.
            qInfo() << "onLoadSuccess::::";
            if (sink)
                sink->sendMessageToJs(kToJs, QStringLiteral("loginInfo"),
                                      VoClientGlobal::loginInfoJson(false));
            return;
        case Duty::Track:
            CTrackReporter::instance()->trackWebEvent(data);
            return;
        case Duty::Toast:
            VoClientGlobal::showWebToast(data);
            return;
    }
}

bool acceptRelay(const char* owner, const QString& action, const QString& data) {
    if (action.isEmpty()) {
        reject(owner, action, QStringLiteral("a signalling call without an event name"), data);
        return false;
    }
    if (data.size() > kMaxDataChars) {
        reject(owner, action, QStringLiteral("data of %1 characters").arg(data.size()));
        return false;
    }
    // No data stands for a call without arguments and skips the parser, which would report an
    // error on an empty text.
    if (data.isEmpty()) return true;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(data.toUtf8(), &error);
    // The outermost value must be an array: "[]" and "[1]" pass, while "{}" is refused although it
    // is valid JSON.
    if (error.error != QJsonParseError::NoError || !doc.isArray()) {
        reject(owner, action, QStringLiteral("the arguments are not a JSON array"), data);
        return false;
    }
    return true;
}

void rememberCallbackAction(QStringList& callbackActions, const QString& action) {
    // Names are compared exactly, with case, and nothing here removes them, so a later
    // acknowledgement of the same action still finds its entry.
    if (!callbackActions.contains(action)) callbackActions.append(action);
}

void deliverAck(IPageSink* sink, const QStringList& callbackActions, const QString& event,
                const QString& json, const QString& msgId) {
    if (!sink) return;
    // The choice is made by event name, not by message: once "join" is in the list, each answer to
    // "join" goes out as a callback with its msgId. For other events the msgId is not sent.
    if (callbackActions.contains(event))
        sink->sendMessageToJsWithCallback(kSocket, event, json, msgId);
    else
        sink->sendMessageToJs(kSocket, event, json);
}

void push(IPageSink* sink, const QString& action, const QString& data) {
    if (sink) sink->sendMessageToJs(kToJs, action, data);
}

QString toJson(const QVariantMap& map) {
    // An empty map gives "{}", so the page still receives an object.
    return QString::fromUtf8(QJsonDocument::fromVariant(map).toJson(QJsonDocument::Compact));
}

void logPlace(QWidget* widget, const char* name) {
    if (!widget) return;
    static const char* const kLogged = "loggedPagePlace";
    static const char* const kLoggedOrigin = "loggedPageWindow";
    const QWidget* window = widget->window();
    const QRect place(widget->mapTo(window, QPoint(0, 0)), widget->size());
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    // The last logged place is kept in dynamic properties of the widget itself, so each widget is
    // compared with its own past and the record goes away with it.
    const QRect logged = widget->property(kLogged).toRect();
    // Both parts are compared because dragging the window changes its origin on the screen while
    // the widget's place inside it stays the same.
    if (logged == place && widget->property(kLoggedOrigin).toPoint() == origin) return;
    widget->setProperty(kLogged, place);
    widget->setProperty(kLoggedOrigin, origin);
    qInfo().noquote() << QStringLiteral("%1 page at %2,%3 %4x%5 in the window at %6,%7")
                             .arg(QLatin1String(name))
                             .arg(place.x())
                             .arg(place.y())
                             .arg(place.width())
                             .arg(place.height())
                             .arg(origin.x())
                             .arg(origin.y());
}

}  // namespace PageBridge
