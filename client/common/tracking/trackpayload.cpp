/*
 * Turns queued events into the JSON text of a post. Each event becomes an object whose "ep" member
 * is itself JSON text, and inside that "event_param" is JSON text once more, so a reader has to
 * parse three times to reach a single parameter. The functions share no state and change none of
 * the events.
 */
#include "trackpayload.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

namespace {

QString compact(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// "json_int|12" -> 12, "jsonbool|false" -> false, "jsonbool|x" -> true; a
// marked value that does not split into exactly two parts is left out.
bool typedValue(const QString& text, QJsonValue* out) {
    // The marker is looked for anywhere in the value and in any case. The integer marker is tested
    // first, so a value holding both counts as an integer.
    const bool isInt = text.contains(QLatin1String("json_int"), Qt::CaseInsensitive);
    const bool isBool = !isInt && text.contains(QLatin1String("jsonbool"), Qt::CaseInsensitive);
    if (!isInt && !isBool) {
        *out = text;
        return true;
    }
    // Keeping empty parts lets "json_int|" count as two parts and give 0, as does any text that is
    // not a number; "json_int|1|2" has three and is refused.
    const QStringList parts = text.split(QLatin1Char('|'), Qt::KeepEmptyParts);
    if (parts.size() != 2) return false;
    if (isInt) {
        // 64 bits, so a number beyond int (a time in ms, say) is not lost.
        *out = parts.at(1).toLongLong();
    } else {
        *out = parts.at(1) != QLatin1String("false");
    }
    return true;
}

QString eventParamText(const TrackEvent& event) {
    // The map wins over the ready-made text. If all of its values are left out, the result is "{}"
    // and the text is still not used.
    if (!event.params().isEmpty()) {
        QJsonObject object;
        for (auto it = event.params().cbegin(); it != event.params().cend(); ++it) {
            QJsonValue value;
            if (typedValue(it.value(), &value)) object.insert(it.key(), value);
        }
        return compact(object);
    }
    if (!event.paramText().isEmpty()) return event.paramText();
    return QStringLiteral("{}");
}

QJsonObject detailObject(const TrackEvent& event) {
    const TrackEventDetail& d = event.detail();
    QJsonObject ep{
        {"channelcode", d.channelcode},
        {"device_id", d.device_id},
        {"event_code", d.event_code},
        {"cltVersion", d.cltVersion},
        {"deviceInformation", d.deviceInformation},
        {"clientSystemVersion", d.clientSystemVersion},
        {"event_id", QJsonValue::Null},
        {"event_large_type", d.event_large_type},
        {"event_time_end", QJsonValue::Null},
        {"event_time_start", QJsonValue::Null},
        {"is_vo_event", d.is_vo_event},
        {"lesson_id", d.lesson_id},
        {"class_id", d.class_id},
        {"parent_event_id", d.parent_event_id},
        {"push_source_type", d.push_source_type},
        {"role", d.role},
        {"vo_biz_type", d.vo_biz_type},
        {"vosource", d.vosource},
        {"user_id", d.user_id},
    };
    // insert() replaces an existing member, so an extension key such as "role" overrides the value
    // set above. "event_param" is inserted afterwards and therefore cannot be overridden this way.
    if (!event.extentionKey().isEmpty() && !event.extentionValue().isEmpty())
        ep.insert(event.extentionKey(), event.extentionValue());
    ep.insert(QStringLiteral("event_param"), eventParamText(event));
    return ep;
}

QJsonObject eventObject(const TrackEvent& e) {
    // The retry count is not part of the object, so a repeated post of an unchanged event yields
    // the same text.
    return QJsonObject{
        {"aid", e.aid()},
        {"appv", e.appv()},
        {"counter", e.counter()},
        {"csrc", e.csrc()},
        {"ctid", e.ctid()},
        {"did", e.did()},
        {"sid", e.sid()},
        {"eid", e.eid()},
        {"p_time", e.p_time()},
        {"pid", e.pid()},
        {"puid", e.puid()},
        {"role", e.role()},
        {"sytime", e.sytime()},
        {"tid", e.tid()},
        {"time", e.time()},
        {"tt", e.tt()},
        {"tv", e.tv()},
        {"uid", e.uid()},
        {"ep", compact(detailObject(e))},
    };
}

}  // namespace

QString buildTrackPayload(QList<TrackEventNode> nodes) {
    QJsonArray array;
    // The by-value list shares its data with the caller's; qAsConst keeps the loop from detaching
    // it and copying every node. An empty list gives "[]".
    for (const TrackEventNode& node : qAsConst(nodes)) array.append(eventObject(node.event));
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}
